#include "core/MemoryFile.h"

#include <cstring>
#include <memory>
#include <new>

namespace ZORVA {

namespace {
const uint64_t kCompareChunk = 0x1000000ULL;  // 16 MiB per comparison chunk
}

// ---------------------------------------------------------------- IMemoryFile

bool IMemoryFile::OpenReading(const std::string& strName) { return Open(Filename(strName), enumModeRead); }
bool IMemoryFile::OpenWriting(const std::string& strName) { return Open(Filename(strName), enumModeWrite); }
bool IMemoryFile::OpenReadingWriting(const std::string& strName) {
    return Open(Filename(strName), enumModeReadWrite);
}

int32_t IMemoryFile::Compare(IFile& file) {
    const uint64_t nSize = GetSize();
    const uint64_t nOtherSize = file.GetSize();
    if (nSize < nOtherSize) return -1;
    if (nSize > nOtherSize) return 1;
    const uint64_t nPosition = GetCurrentPosition();
    const uint64_t nOtherPosition = file.GetCurrentPosition();
    SeekToBeginning();
    file.SeekToBeginning();
    int32_t nResult = 0;
    if (nSize > 0) {
        const uint64_t nBlock = nSize < kCompareChunk ? nSize : kCompareChunk;
        std::unique_ptr<unsigned char[]> pA(new (std::nothrow) unsigned char[nBlock]);
        std::unique_ptr<unsigned char[]> pB(new (std::nothrow) unsigned char[nBlock]);
        if (!pA || !pB) {
            nResult = 1;  // cannot tell them equal
        } else {
            uint64_t nLeft = nSize;
            while (nLeft > 0 && nResult == 0) {
                const uint64_t nChunk = nLeft < nBlock ? nLeft : nBlock;
                if (!Read(static_cast<void*>(pA.get()), nChunk) || !file.Read(static_cast<void*>(pB.get()), nChunk)) {
                    nResult = 1;
                    break;
                }
                nResult = std::memcmp(pA.get(), pB.get(), nChunk);
                nLeft -= nChunk;
            }
        }
    }
    SeekFromBeginning(static_cast<int64_t>(nPosition));
    file.SeekFromBeginning(static_cast<int64_t>(nOtherPosition));
    return nResult;
}

// ----------------------------------------------------------------- MemoryFile

MemoryFile::MemoryFile()
    : m_bCursor(false), m_nCursor(0), m_nEnd(0), m_bEOF(false), m_nInflateLimit(kDefaultInflateLimit) {}

MemoryFile::MemoryFile(const MemoryFile& file)
    : IMemoryFile(),
      MemoryBuffer(file),
      m_bCursor(file.m_bCursor),
      m_nCursor(file.m_nCursor),
      m_nEnd(file.m_nEnd),
      m_bEOF(file.m_bEOF),
      m_nInflateLimit(file.m_nInflateLimit) {
    IFile::operator=(file);
}

MemoryFile& MemoryFile::operator=(const MemoryFile& file) {
    if (this == &file) return *this;
    IFile::operator=(file);
    // A copy of the bytes in a buffer of the source's size.
    MemoryBuffer::FreeMemory();
    MemoryBuffer::SetMemoryPolicy(enumPolicy_OwnsData);
    MemoryBuffer::operator=(static_cast<const MemoryBuffer&>(file));
    m_bCursor = file.m_bCursor;
    m_nCursor = file.m_nCursor;
    m_nEnd = file.m_nEnd;
    m_bEOF = file.m_bEOF;
    m_nInflateLimit = file.m_nInflateLimit;
    return *this;
}

MemoryFile::~MemoryFile() { MemoryFile::Close(); }

bool MemoryFile::Open(const Filename& filename, int32_t nMode) {
    bool bResult = IFile::Open(filename, nMode);
    if (bResult) {
        m_bCursor = false;
        m_nCursor = 0;
        m_nEnd = 0;
        m_bEOF = false;
    }
    return bResult;
}

bool MemoryFile::Open(const std::string& strName, int32_t nMode) { return Open(Filename(strName), nMode); }

bool MemoryFile::Close() {
    MemoryBuffer::FreeMemory();
    m_bCursor = false;
    m_nCursor = 0;
    m_nEnd = 0;
    m_bEOF = false;
    return IFile::Close();
}

uint64_t MemoryFile::GetCurrentPosition() { return (m_bCursor && GetData() != nullptr) ? m_nCursor : 0; }

bool MemoryFile::IsEOF() { return (!m_bCursor || GetData() == nullptr) ? true : m_bEOF; }

uint64_t MemoryFile::GetSize() { return GetData() != nullptr ? ContentSize() : 0; }

uint64_t MemoryFile::GetCapacity() const { return MemoryBuffer::GetSize(); }

bool MemoryFile::Reserve(uint64_t nCapacity) {
    if (m_nOpenMode == 0) return false;
    const uint64_t nOld = MemoryBuffer::GetSize();
    if (nOld >= nCapacity) return true;
    if (!OwnsData()) return false;
    const bool bHadCursor = m_bCursor && GetData() != nullptr;
    const uint64_t nOldPosition = bHadCursor ? m_nCursor : 0;
    const uint64_t nOldContent = GetData() != nullptr ? ContentSize() : 0;
    if (!GrowToSafe(nCapacity)) return false;
    m_bCursor = true;
    m_nCursor = bHadCursor ? (nOldPosition < nCapacity ? nOldPosition : nCapacity) : 0;
    if (CanWrite())
        m_nEnd = bHadCursor ? (nOldContent < nCapacity ? nOldContent : nCapacity) : 0;
    else
        m_nEnd = nCapacity;  // open for reading only: the whole capacity is readable
    return true;
}

bool MemoryFile::Resize(uint64_t nSize) {
    if (!Reserve(nSize)) return false;
    m_nEnd = nSize;
    if (GetData() != nullptr) m_bCursor = true;
    return true;
}

bool MemoryFile::Write(const void* pSource, uint64_t nCount) {
    const uint64_t nPosition = GetCurrentPosition();
    const uint64_t kMaxSize = UINT64_MAX / 4;
    if (nPosition > kMaxSize || nCount > kMaxSize - nPosition) return false;
    const uint64_t nNeeded = nPosition + nCount;
    const uint64_t nCapacity = MemoryBuffer::GetSize();
    const unsigned char* pIn = static_cast<const unsigned char*>(pSource);
    if (nCapacity < nNeeded) {
        // Bytes that come from this file's own buffer are found again at the same
        // offset after the growth, which keeps the old bytes.
        const unsigned char* pOld = GetData();
        const uintptr_t nOld = reinterpret_cast<uintptr_t>(pOld);
        const uintptr_t nIn = reinterpret_cast<uintptr_t>(pIn);
        const bool bOwnBytes = pOld != nullptr && nCount > 0 && nIn >= nOld && nIn - nOld < nCapacity;
        const uint64_t nSourceOffset = bOwnBytes ? static_cast<uint64_t>(nIn - nOld) : 0;
        if (bOwnBytes && nCount > nCapacity - nSourceOffset) return false;  // runs past the buffer
        const uint64_t nGrow = 2 * nNeeded > 2 * nCapacity ? 2 * nNeeded : 2 * nCapacity;
        if (!Reserve(nGrow)) return false;
        if (!Resize(nNeeded)) return false;
        if (bOwnBytes) pIn = GetData() + nSourceOffset;
    }
    unsigned char* pData = GetData();
    if (pData == nullptr) return nCount == 0;
    // The source may overlap the destination (a copy within the file's own bytes).
    if (nCount > 0) std::memmove(pData + nPosition, pIn, nCount);
    m_bCursor = true;
    m_nCursor = nPosition + nCount;
    m_bEOF = false;
    if (m_nEnd < m_nCursor) m_nEnd = m_nCursor;
    return true;
}

bool MemoryFile::Read(void* pDest, uint64_t nCount) {
    const unsigned char* pData = GetData();
    const uint64_t nEnd = ContentSize();
    const uint64_t nPosition = m_bCursor ? m_nCursor : 0;
    if (pData == nullptr || nPosition >= nEnd || nEnd - nPosition < nCount) {
        m_bEOF = true;
        return false;
    }
    std::memcpy(pDest, pData + nPosition, nCount);
    m_bCursor = true;
    m_nCursor = nPosition + nCount;
    return true;
}

bool MemoryFile::Seek(int64_t nOffset, int32_t nOrigin) {
    if (GetData() == nullptr) {
        if (nOffset < 0) return false;
        if (nOffset == 0) return true;
        if (!Reserve(static_cast<uint64_t>(nOffset))) return false;
    }
    const int64_t nContent = static_cast<int64_t>(ContentSize());
    const int64_t nPosition = static_cast<int64_t>(GetCurrentPosition());
    int64_t nBase;
    switch (nOrigin) {
        case 0: nBase = 0; break;
        case 1: nBase = nContent; break;
        case 2: nBase = nPosition; break;
        default: return false;
    }
    if ((nOffset > 0 && nBase > INT64_MAX - nOffset) || (nOffset < 0 && nBase < INT64_MIN - nOffset)) {
        m_bEOF = false;
        return false;
    }
    const int64_t nTarget = nBase + nOffset;
    if (nTarget < 0) {
        m_bEOF = false;
        return false;
    }
    if (nTarget > nContent) {
        m_bCursor = true;
        m_nCursor = static_cast<uint64_t>(nContent);
        m_bEOF = true;
        return false;
    }
    m_bCursor = true;
    m_nCursor = static_cast<uint64_t>(nTarget);
    m_bEOF = false;
    return Reserve(static_cast<uint64_t>(nTarget));
}

bool MemoryFile::WriteTo(IFile& file) {
    return file.Write(GetData(), GetSize(), "block Data");
}

bool MemoryFile::ReadFrom(IFile& file, uint64_t nCount) {
    // The count must be available in the source before anything is allocated.
    const uint64_t nSourceSize = file.GetSize();
    const uint64_t nSourcePosition = file.GetCurrentPosition();
    if (nSourcePosition > nSourceSize || nCount > nSourceSize - nSourcePosition) return false;
    if (!Resize(nCount)) return false;
    if (nCount == 0) return true;
    return file.Read(GetData(), nCount);
}

bool MemoryFile::IsEqual(const MemoryFile& file) const {
    const uint64_t nSize = GetData() != nullptr ? ContentSize() : 0;
    const uint64_t nOther = file.GetData() != nullptr ? file.ContentSize() : 0;
    if (nSize != nOther) return false;
    if (nSize == 0) return true;
    return std::memcmp(GetData(), file.GetData(), nSize) == 0;
}

bool MemoryFile::IsNotEqual(const MemoryFile& file) const { return !IsEqual(file); }

bool MemoryFile::SetBuffer(void* pBuffer, uint64_t nSize) {
    MemoryBuffer::SetBuffer(pBuffer, nSize);
    m_bCursor = true;
    m_nCursor = 0;
    m_nEnd = GetData() != nullptr ? nSize : 0;
    m_bEOF = false;
    return true;
}

bool MemoryFile::TakeBuffer(MemoryBuffer& buffer) {
    const uint64_t nSize = buffer.GetSize();
    MemoryBuffer::Move(*this, buffer);
    m_bCursor = true;
    m_nCursor = 0;
    m_nEnd = GetData() != nullptr ? nSize : 0;
    m_bEOF = false;
    return true;
}

bool MemoryFile::ReleaseBuffer(MemoryBuffer& buffer, bool bExactSize) {
    const uint64_t nContent = GetData() != nullptr ? ContentSize() : 0;
    if (bExactSize && nContent != MemoryBuffer::GetSize() && OwnsData()) {
        if (!buffer.GrowTo(nContent)) return false;
        if (nContent > 0) std::memcpy(buffer.GetData(), GetData(), nContent);
    } else {
        MemoryBuffer::Move(buffer, *this);
    }
    MemoryBuffer::FreeMemory();
    m_bCursor = false;
    m_nCursor = 0;
    m_nEnd = 0;
    m_bEOF = false;
    return true;
}

bool MemoryFile::MoveTo(MemoryFile& file) {
    if (&file == this) return true;
    const MEMORY_POLICY nPolicy = MemoryBuffer::GetMemoryPolicy();
    MemoryBuffer::Move(file, *this);
    file.m_bCursor = m_bCursor;
    file.m_nCursor = m_nCursor;
    file.m_nEnd = m_nEnd;
    file.m_bEOF = m_bEOF;
    MemoryBuffer::SetMemoryPolicy(nPolicy);
    m_bCursor = false;
    m_nCursor = 0;
    m_nEnd = 0;
    m_bEOF = false;
    return true;
}

bool MemoryFile::SetFromBuffers(const std::vector<MemoryBuffer*>& vBuffers, bool bReleaseSources) {
    uint64_t nTotal = 0;
    for (MemoryBuffer* pBuffer : vBuffers) {
        if (pBuffer == nullptr) return false;
        if (pBuffer->GetSize() > UINT64_MAX - nTotal) return false;
        nTotal += pBuffer->GetSize();
    }
    if (nTotal == 0) {
        MemoryBuffer::FreeMemory();
        m_bCursor = false;
        m_nCursor = 0;
        m_nEnd = 0;
        m_bEOF = false;
        return true;
    }
    if (!GrowTo(nTotal)) {
        MemoryBuffer::FreeMemory();
        m_bCursor = false;
        m_nCursor = 0;
        m_nEnd = 0;
        m_bEOF = false;
        return false;
    }
    uint64_t nOffset = 0;
    for (MemoryBuffer* pBuffer : vBuffers) {
        const uint64_t n = pBuffer->GetSize();
        if (n > 0) std::memcpy(GetData() + nOffset, pBuffer->GetData(), n);
        nOffset += n;
        if (bReleaseSources) pBuffer->FreeMemory();
    }
    m_bCursor = true;
    m_nCursor = 0;
    m_nEnd = nTotal;
    m_bEOF = false;
    return true;
}

}  // namespace ZORVA
