#include "core/MemoryBlockFile.h"

#include <cstring>
#include <new>

namespace ZORVA {

namespace {

// The clamped target of a seek; false for an unknown origin.
bool SeekTarget(int64_t nOffset, int32_t nOrigin, uint64_t nPosition, uint64_t nTotal, uint64_t& nTarget) {
    int64_t nBase;
    switch (nOrigin) {
        case 0: nBase = 0; break;
        case 1: nBase = static_cast<int64_t>(nTotal); break;
        case 2: nBase = static_cast<int64_t>(nPosition); break;
        default: return false;
    }
    int64_t nValue;
    if (__builtin_add_overflow(nBase, nOffset, &nValue)) nValue = nOffset < 0 ? 0 : INT64_MAX;
    if (nValue < 0) nValue = 0;
    nTarget = static_cast<uint64_t>(nValue) > nTotal ? nTotal : static_cast<uint64_t>(nValue);
    return true;
}

uint64_t BlocksFor(uint64_t nBytes, uint64_t nBlockSize) {
    return nBytes / nBlockSize + (nBytes % nBlockSize != 0 ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------- Method B

MemoryBlockFile_MethodB::MemoryBlockFile_MethodB(uint64_t nBlockSize)
    : m_nTotalSize(0), m_nBlockSize(nBlockSize == 0 ? 1 : nBlockSize), m_nPosition(0), m_bEOF(false) {}

MemoryBlockFile_MethodB::~MemoryBlockFile_MethodB() { MemoryBlockFile_MethodB::Close(); }

uint64_t MemoryBlockFile_MethodB::GetBlockLength(uint64_t nIndex) const {
    if (nIndex >= m_vBlocks.size()) return 0;
    const uint64_t nStart = nIndex * m_nBlockSize;
    return m_nTotalSize - nStart < m_nBlockSize ? m_nTotalSize - nStart : m_nBlockSize;
}

bool MemoryBlockFile_MethodB::OpenReading(const std::string& strName) {
    return Open(Filename(strName), enumModeRead);
}

bool MemoryBlockFile_MethodB::Open(const Filename& filename, int32_t nMode) {
    if (nMode != enumModeRead) return false;
    Close();
    if (!IFile::Open(filename, nMode)) return false;
    if (!m_file.OpenReading(filename)) {
        Close();
        return false;
    }
    m_nTotalSize = m_file.GetSize();
    if (m_nTotalSize == 0 || !LoadBlocks(1)) {
        Close();
        return false;
    }
    m_nPosition = 0;
    return true;
}

bool MemoryBlockFile_MethodB::Close() {
    IFile::Close();
    m_file.Close();
    m_vBlocks.clear();
    m_nTotalSize = 0;
    m_nPosition = 0;
    m_bEOF = false;
    return true;
}

bool MemoryBlockFile_MethodB::LoadBlocks(uint64_t p) {
    const uint64_t nWanted = BlocksFor(p < m_nTotalSize ? p : m_nTotalSize, m_nBlockSize);
    while (m_vBlocks.size() < nWanted) {
        const uint64_t nStart = m_vBlocks.size() * m_nBlockSize;
        const uint64_t nLength = m_nTotalSize - nStart < m_nBlockSize ? m_nTotalSize - nStart : m_nBlockSize;
        std::unique_ptr<unsigned char[]> pBlock(new (std::nothrow) unsigned char[nLength]);
        if (!pBlock) return false;
        // Blocks load as a prefix: the disk file is read sequentially, each byte once.
        if (!m_file.Read(static_cast<void*>(pBlock.get()), nLength)) return false;
        m_vBlocks.push_back(std::move(pBlock));
    }
    return true;
}

bool MemoryBlockFile_MethodB::Seek(int64_t nOffset, int32_t nOrigin) {
    if (m_nOpenMode == 0) return false;
    uint64_t nTarget = 0;
    if (!SeekTarget(nOffset, nOrigin, m_nPosition, m_nTotalSize, nTarget)) return false;
    if (!LoadBlocks(nTarget)) return false;
    m_nPosition = nTarget;
    m_bEOF = nTarget == m_nTotalSize;
    return true;
}

bool MemoryBlockFile_MethodB::Read(void* pDest, uint64_t nCount) {
    if (m_bEOF || m_nOpenMode == 0) return false;
    unsigned char* pOut = static_cast<unsigned char*>(pDest);
    while (nCount > 0) {
        if (m_nPosition >= m_nTotalSize) {
            m_bEOF = true;
            return false;
        }
        if (!LoadBlocks(m_nPosition + 1)) return false;
        const uint64_t nBlock = m_nPosition / m_nBlockSize;
        const uint64_t nOffset = m_nPosition % m_nBlockSize;
        const uint64_t nLeft = GetBlockLength(nBlock) - nOffset;
        const uint64_t n = nCount < nLeft ? nCount : nLeft;
        std::memcpy(pOut, m_vBlocks[nBlock].get() + nOffset, n);
        pOut += n;
        nCount -= n;
        m_nPosition += n;
    }
    return true;
}

// ---------------------------------------------------------------- Method A

MemoryBlockFile_MethodA::MemoryBlockFile_MethodA(uint64_t nBlockSize)
    : m_nTotalSize(0), m_nBlockSize(nBlockSize == 0 ? 1 : nBlockSize), m_nPosition(0), m_bEOF(false) {}

MemoryBlockFile_MethodA::~MemoryBlockFile_MethodA() { MemoryBlockFile_MethodA::Close(); }

bool MemoryBlockFile_MethodA::OpenReading(const std::string& strName) {
    return Open(Filename(strName), enumModeRead);
}

void MemoryBlockFile_MethodA::FreeBlocks() {
    for (MemoryBuffer* pBlock : m_vBlocks) delete pBlock;
    m_vBlocks.clear();
}

bool MemoryBlockFile_MethodA::Open(const Filename& filename, int32_t nMode) {
    if (nMode != enumModeRead) return false;
    Close();
    if (!IFile::Open(filename, nMode)) return false;
    if (!m_file.OpenReading(filename)) {
        Close();
        return false;
    }
    m_nTotalSize = m_file.GetSize();
    m_nPosition = 0;
    return true;
}

bool MemoryBlockFile_MethodA::Close() {
    IFile::Close();
    m_file.Close();
    FreeBlocks();
    m_nTotalSize = 0;
    m_nPosition = 0;
    m_bEOF = false;
    return true;
}

bool MemoryBlockFile_MethodA::LoadThrough(uint64_t p) {
    if (p > m_nTotalSize) return false;
    const uint64_t nWanted = BlocksFor(p, m_nBlockSize);
    while (m_vBlocks.size() < nWanted) {
        const uint64_t nStart = m_vBlocks.size() * m_nBlockSize;
        const uint64_t nLength = m_nTotalSize - nStart < m_nBlockSize ? m_nTotalSize - nStart : m_nBlockSize;
        MemoryBuffer* pBlock = new (std::nothrow) MemoryBuffer();
        if (pBlock == nullptr) return false;
        if (!pBlock->GrowTo(nLength) || !m_file.Read(static_cast<void*>(pBlock->GetData()), nLength)) {
            delete pBlock;
            return false;
        }
        m_vBlocks.push_back(pBlock);
    }
    return true;
}

bool MemoryBlockFile_MethodA::Seek(int64_t nOffset, int32_t nOrigin) {
    if (m_nOpenMode == 0) return false;
    uint64_t nTarget = 0;
    if (!SeekTarget(nOffset, nOrigin, m_nPosition, m_nTotalSize, nTarget)) return false;
    if (!LoadThrough(nTarget)) return false;
    m_nPosition = nTarget;
    m_bEOF = nTarget == m_nTotalSize;
    return true;
}

bool MemoryBlockFile_MethodA::Read(void* pDest, uint64_t nCount) {
    if (m_bEOF || m_nOpenMode == 0) return false;
    if (nCount > m_nTotalSize - m_nPosition || !LoadThrough(m_nPosition + nCount)) return false;
    unsigned char* pOut = static_cast<unsigned char*>(pDest);
    while (nCount > 0) {
        const uint64_t nBlock = m_nPosition / m_nBlockSize;
        const uint64_t nOffset = m_nPosition % m_nBlockSize;
        MemoryBuffer* pBlock = m_vBlocks[nBlock];
        const uint64_t nLeft = pBlock->GetSize() - nOffset;
        const uint64_t n = nCount < nLeft ? nCount : nLeft;
        std::memcpy(pOut, pBlock->GetData() + nOffset, n);
        pOut += n;
        nCount -= n;
        m_nPosition += n;
    }
    if (m_nPosition == m_nTotalSize) m_bEOF = true;
    return true;
}

}  // namespace ZORVA
