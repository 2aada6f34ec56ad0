#include "core/BufferedInput.h"

#include <zlib.h>

#include <cstring>

namespace ZORVA {

namespace {
const uint64_t kZlibChunk = 0x40000000ULL;  // 1 GiB per inflate call
const uint64_t kMinOutputRoom = 0x10000ULL;
const uint64_t kMaxRawStep = 0x100000ULL;  // 1 MiB of raw input per pull while inflating
// Reads of at least this many bytes inflate straight into the reader's memory.
const uint64_t kDirectRead = 0x8000ULL;
// The first room a growing read asks for (all of it for a smaller count).
const uint64_t kFirstRoom = 0x200000ULL;
// Deflate expands at most this many times; the inflate state may hold a few more
// bytes' worth (its bit buffer and a pending match).
const uint64_t kMaxRatio = 1032;
const uint64_t kHeldByState = 0x4000ULL;
uInt Chunk(uint64_t n) { return static_cast<uInt>(n < kZlibChunk ? n : kZlibChunk); }
uint64_t Max(uint64_t a, uint64_t b) { return a > b ? a : b; }
uint64_t Min(uint64_t a, uint64_t b) { return a < b ? a : b; }
}  // namespace

BufferedInput::BufferedInput(IFile* pSource, uint64_t nReadAhead)
    : m_pSource(pSource),
      m_nReadAhead(nReadAhead),
      m_bInflating(false),
      m_pStream(new z_stream),
      m_bStreamReady(false),
      m_nInputBase(0),
      m_nDropped(0),
      m_bStreamEnded(false),
      m_bLimitReached(false),
      m_nFailure(enumFailureNone) {
    std::memset(m_pStream, 0, sizeof(z_stream));
    Open(Filename("BufferedInput::BufferedInput()"), enumModeRead);
}

BufferedInput::~BufferedInput() {
    BufferedInput::Close();
    if (m_bStreamReady) inflateEnd(static_cast<z_stream*>(m_pStream));
    delete static_cast<z_stream*>(m_pStream);
}

void BufferedInput::EndInflation() {
    if (m_bInflating) {
        m_nInputBase = 0;
        m_nDropped = 0;
    }
    m_bInflating = false;
    m_bStreamEnded = false;
    m_nFailure = enumFailureNone;
    m_strDetail.clear();
}

void BufferedInput::Fail(Failure nFailure, const char* pDetail) {
    if (m_nFailure != enumFailureNone) return;
    m_nFailure = nFailure;
    m_strDetail = pDetail != nullptr ? pDetail : "";
}

std::string BufferedInput::GetFailureText() const {
    switch (m_nFailure) {
        case enumFailureNone: return std::string();
        case enumFailureCorrupt:
            return "Deflated data is corrupt" + (m_strDetail.empty() ? std::string() : " (" + m_strDetail + ")");
        case enumFailureCutShort: return "Deflated data ends before the end of its deflate stream";
        case enumFailureSource: return "Unable to read more deflated data from the stream";
        case enumFailureLimit:
            return "Inflated data exceeds the size limit of " + std::to_string(GetInflateLimit()) + " bytes";
        case enumFailureMemory: return "Unable to make room for the inflated data";
    }
    return std::string();
}

bool BufferedInput::Open(const Filename& filename, int32_t nMode) { return MemoryFile::Open(filename, nMode); }

bool BufferedInput::Close() {
    EndInflation();
    return MemoryFile::Close();
}

bool BufferedInput::CompressByBlock(MemoryFile&, uint64_t) { return false; }
bool BufferedInput::DecompressByBlock(MemoryFile&) { return false; }
bool BufferedInput::Compress(MemoryFile&) { return false; }
bool BufferedInput::Uncompress(MemoryFile&, int32_t) { return false; }

bool BufferedInput::ReadMoreInput(uint64_t nWanted) {
    if (m_pSource == nullptr) return false;
    const uint64_t nSourcePosition = m_pSource->GetCurrentPosition();
    const uint64_t nSourceSize = m_pSource->GetSize();
    if (nSourcePosition >= nSourceSize || nWanted == 0) return false;
    const uint64_t k = Min(nSourceSize - nSourcePosition, nWanted);
    // Append at the raw end; the raw cursor stays where it is.
    uint64_t nEnd = GetData() != nullptr ? ContentSize() : 0;
    const uint64_t nCapacity = MemoryBuffer::GetSize();
    if (nCapacity < nEnd + k && m_bInflating && m_nCursor > 0 && m_nCursor <= nEnd && OwnsData()) {
        // Inflating, the raw bytes before the cursor have been consumed and are never read
        // again: make room by moving the rest to the front instead of growing.
        std::memmove(GetData(), GetData() + m_nCursor, nEnd - m_nCursor);
        nEnd -= m_nCursor;
        m_nEnd = nEnd;
        m_nCursor = 0;
    }
    if (nCapacity < nEnd + k) {
        if (!OwnsData()) return false;
        if (!GrowToSafe(Max(nEnd + k, 2 * nCapacity))) return false;
    }
    if (!m_pSource->CanRead()) return false;
    m_pSource->SetAccessMode(enumAccessRead);
    if (!m_pSource->Read(static_cast<void*>(GetData() + nEnd), k)) {
        m_pSource->SeekFromBeginning(static_cast<int64_t>(nSourcePosition));
        return false;
    }
    if (!m_bCursor) {
        m_bCursor = true;
        m_nCursor = 0;
    }
    m_nEnd = nEnd + k;
    return true;
}

bool BufferedInput::TurnOnZlibDecompression(uint64_t nCount) {
    EndInflation();
    if (nCount > 0) MemoryFile::Seek(-static_cast<int64_t>(Min(nCount, INT64_MAX)), 2);
    m_bInflating = true;
    m_nInputBase = MemoryFile::GetCurrentPosition();
    m_nDropped = 0;
    m_bStreamEnded = false;
    m_nFailure = enumFailureNone;
    m_strDetail.clear();
    m_bLimitReached = false;
    m_output.Close();
    bool bResult = m_output.Open(Filename("TurnOnZlibDecompression"), enumModeReadWrite);
    if (bResult) {
        const uint64_t nAvailable = MemoryFile::GetSize() - m_nInputBase;
        const uint64_t nRoom = Min(Max(2 * nAvailable, kMinOutputRoom), GetInflateLimit() + 1);
        bResult = m_output.Reserve(nRoom);
    }
    // One inflate state serves every inflation of this input: made the first time,
    // reset after.
    z_stream* pStream = static_cast<z_stream*>(m_pStream);
    if (m_bStreamReady && inflateReset(pStream) != Z_OK) {
        inflateEnd(pStream);
        m_bStreamReady = false;
    }
    if (!m_bStreamReady) {
        std::memset(pStream, 0, sizeof(z_stream));
        if (inflateInit2(pStream, -15) != Z_OK) {
            m_bInflating = false;
            return false;
        }
        m_bStreamReady = true;
    }
    return bResult;
}

bool BufferedInput::MakeOutputRoom(uint64_t nCount) {
    const uint64_t nContent = m_output.GetSize();
    const uint64_t nCapacity = m_output.GetCapacity();
    if (nCapacity > nContent) return true;
    const uint64_t nLimit = GetInflateLimit();
    const uint64_t nTotal = m_nDropped + nContent;
    if (nTotal > nLimit) {
        m_bLimitReached = true;
        return false;
    }
    // Grow by doubling, never past one byte beyond the limit. The request itself does not
    // size the block: a count taken from the data (an element length) or "to the end"
    // would reserve memory for bytes that may never inflate; the caller's loop grows
    // again while the output keeps coming.
    uint64_t nWanted = Max(2 * nCapacity, kMinOutputRoom);
    const uint64_t nCap = nLimit + 1 - m_nDropped;
    if (nWanted > nCap) nWanted = nCap;
    if (nWanted > nCapacity && m_output.Reserve(nWanted)) return true;
    // Growth failed: drop the bytes already read from the front of the output.
    const uint64_t nRead = m_output.GetCurrentPosition();
    if (nRead == 0) {
        if (nWanted <= nCapacity) m_bLimitReached = true;
        return false;
    }
    DiscardConsumed();
    return !HasFailed();
}

bool BufferedInput::PullRawInput(uint64_t nWanted) {
    // Raw input in bounded steps: the count is in inflated bytes.
    if (ReadMoreInput(Max(m_nReadAhead, Min(nWanted, kMaxRawStep)))) return true;
    // The deflate stream has not ended: a source at its end has cut it short.
    const bool bSourceEnded = m_pSource == nullptr || m_pSource->GetCurrentPosition() >= m_pSource->GetSize();
    Fail(bSourceEnded ? enumFailureCutShort : enumFailureSource);
    return false;
}

uint64_t BufferedInput::InflateStep(unsigned char* pOut, uint64_t nRoom, bool bIntoOutput) {
    const uint64_t nLimit = GetInflateLimit();
    const uint64_t nContent = m_output.GetSize();
    if (m_nDropped + nContent > nLimit) {
        m_bLimitReached = true;
        Fail(enumFailureLimit);
        return 0;
    }
    // One byte past the limit reveals an overrun.
    nRoom = Min(nRoom, nLimit + 1 - m_nDropped - nContent);
    z_stream* pStream = static_cast<z_stream*>(m_pStream);
    const uint64_t nRawEnd = GetData() != nullptr ? ContentSize() : 0;
    pStream->next_in = GetData() + m_nCursor;
    pStream->avail_in = Chunk(nRawEnd - m_nCursor);
    pStream->next_out = pOut;
    pStream->avail_out = Chunk(nRoom);
    const uInt nInBefore = pStream->avail_in;
    const uInt nOutBefore = pStream->avail_out;
    const int nRet = inflate(pStream, Z_NO_FLUSH);
    const uint64_t nConsumed = nInBefore - pStream->avail_in;
    const uint64_t nProduced = nOutBefore - pStream->avail_out;
    m_nCursor += nConsumed;
    if (!bIntoOutput) {
        m_nDropped += nProduced;
    } else if (nProduced > 0 && !m_output.Resize(nContent + nProduced)) {
        Fail(enumFailureMemory);
        return 0;
    }
    if (m_nDropped + m_output.GetSize() > nLimit) {
        m_bLimitReached = true;
        Fail(enumFailureLimit);
    } else if (nRet == Z_STREAM_END) {
        m_bStreamEnded = true;
    } else if (nRet != Z_OK && nRet != Z_BUF_ERROR) {
        // The bytes inflated before the damage stay readable.
        Fail(nRet == Z_MEM_ERROR ? enumFailureMemory : enumFailureCorrupt, pStream->msg);
    } else if (nConsumed == 0 && nProduced == 0 && pStream->avail_in != 0 && pStream->avail_out != 0) {
        Fail(enumFailureCorrupt, "no progress");  // with both input and room: a broken stream
    }
    return nProduced;
}

bool BufferedInput::PrepareBuffer(uint64_t nCount) {
    if (!m_bInflating) {
        const uint64_t nEnd = GetData() != nullptr ? ContentSize() : 0;
        const uint64_t nPosition = MemoryFile::GetCurrentPosition();
        if (nPosition <= nEnd && nEnd - nPosition >= nCount) return true;
        if (m_pSource == nullptr) return true;  // the read then fails by itself
        return ReadMoreInput(Max(m_nReadAhead, nCount));
    }
    for (;;) {
        const uint64_t nUnread = m_output.GetSize() - m_output.GetCurrentPosition();
        if (nUnread >= nCount) return true;
        if (m_bStreamEnded || HasFailed()) return false;
        const uint64_t nRawEnd = GetData() != nullptr ? ContentSize() : 0;
        if (m_nCursor >= nRawEnd) {
            if (!PullRawInput(nCount - nUnread)) return false;
            continue;
        }
        if (!MakeOutputRoom(nCount - nUnread)) {
            Fail(m_bLimitReached ? enumFailureLimit : enumFailureMemory);
            return false;
        }
        const uint64_t nContent = m_output.GetSize();
        InflateStep(m_output.GetBuffer() + nContent, m_output.GetCapacity() - nContent, true);
    }
}

bool BufferedInput::Read(void* pDest, uint64_t nCount) {
    if (!PrepareBuffer(nCount)) return false;
    if (m_bInflating) return m_output.Read(pDest, nCount);
    return MemoryFile::Read(pDest, nCount);
}

uint64_t BufferedInput::TakeBuffered(unsigned char* pDest) {
    const uint64_t nPosition = m_output.GetCurrentPosition();
    const uint64_t nContent = m_output.GetSize();
    const uint64_t nBuffered = nContent - nPosition;
    if (nBuffered > 0) std::memcpy(pDest, m_output.GetBuffer() + nPosition, nBuffered);
    m_nDropped += nContent;
    m_output.Resize(0);
    m_output.SeekToBeginning();
    return nBuffered;
}

uint64_t BufferedInput::InflateDirect(unsigned char* pDest, uint64_t nDone, uint64_t nCount) {
    while (nDone < nCount && !m_bStreamEnded && !HasFailed()) {
        const uint64_t nRawEnd = GetData() != nullptr ? ContentSize() : 0;
        if (m_nCursor >= nRawEnd) {
            if (!PullRawInput(nCount - nDone)) break;
            continue;
        }
        nDone += InflateStep(pDest + nDone, nCount - nDone, false);
    }
    return nDone;
}

void BufferedInput::PutBack(const unsigned char* pDest, uint64_t nDone) {
    // The bytes go back into the output, unread, and the position stays.
    m_nDropped -= nDone;
    if (!m_output.Reserve(nDone) || !m_output.Resize(nDone) || !m_output.SeekToBeginning()) {
        Fail(enumFailureMemory);
        return;
    }
    if (nDone > 0) std::memcpy(m_output.GetBuffer(), pDest, nDone);
}

bool BufferedInput::ReadAndDiscard(void* pDest, uint64_t nCount) {
    if (!m_bInflating || nCount < kDirectRead || pDest == nullptr) return IFile::ReadAndDiscard(pDest, nCount);
    const uint64_t nPosition = m_output.GetCurrentPosition();
    const uint64_t nContent = m_output.GetSize();
    if (nContent - nPosition >= nCount) return IFile::ReadAndDiscard(pDest, nCount);
    // The bytes inflated ahead are copied and the whole output is dropped; the rest
    // is inflated straight into the destination.
    unsigned char* p = static_cast<unsigned char*>(pDest);
    const uint64_t nDone = InflateDirect(p, TakeBuffered(p), nCount);
    if (nDone == nCount) return true;
    PutBack(p, nDone);
    return false;
}

bool BufferedInput::ReadGrowing(IReadRoom& room, uint64_t nCount) {
    if (!m_bInflating) return IFile::ReadGrowing(room, nCount);
    if (nCount == 0) return true;
    if (!MayHaveBytesLeft(nCount)) return false;
    const uint64_t nBuffered = m_output.GetSize() - m_output.GetCurrentPosition();
    // Bytes already here, or few: all the room at once.
    if (nBuffered >= nCount || nCount <= kFirstRoom) {
        unsigned char* p = room.MakeRoom(nCount);
        return p != nullptr && ReadAndDiscard(p, nCount);
    }
    uint64_t nRoom = Max(kFirstRoom, nBuffered);
    unsigned char* p = room.MakeRoom(nRoom);
    if (p == nullptr) return false;
    uint64_t nDone = TakeBuffered(p);
    for (;;) {
        nDone = InflateDirect(p, nDone, nRoom);
        if (nDone < nRoom || nRoom == nCount) break;
        // The room is full: at most double it, so that it never outgrows the bytes by
        // more than twice.
        nRoom = nRoom <= nCount / 2 ? 2 * nRoom : nCount;
        unsigned char* pMore = room.MakeRoom(nRoom);
        if (pMore == nullptr) break;  // the bytes so far are still at p
        p = pMore;
    }
    if (nDone == nCount) return true;
    PutBack(p, nDone);
    return false;
}

uint64_t BufferedInput::GetCurrentPosition() {
    if (!m_bInflating) return MemoryFile::GetCurrentPosition();
    return m_nInputBase + m_nDropped + m_output.GetCurrentPosition();
}

uint64_t BufferedInput::GetSize() {
    if (!m_bInflating) return MemoryFile::GetSize();
    PrepareBuffer(UINT64_MAX);  // inflate to the end of the stream
    return m_nInputBase + m_nDropped + m_output.GetSize();
}

bool BufferedInput::HasBytesLeft(uint64_t nCount) {
    if (!m_bInflating) return MemoryFile::HasBytesLeft(nCount);
    if (m_output.GetSize() - m_output.GetCurrentPosition() >= nCount) return true;
    const uint64_t nRead = m_nDropped + m_output.GetCurrentPosition();
    const uint64_t nLimit = GetInflateLimit();
    if (nRead > nLimit || nCount > nLimit - nRead) return false;  // never readable
    PrepareBuffer(nCount);
    return m_output.GetSize() - m_output.GetCurrentPosition() >= nCount;
}

uint64_t BufferedInput::RawBytesLeft() {
    const uint64_t nRawEnd = GetData() != nullptr ? ContentSize() : 0;
    uint64_t nLeft = m_nCursor < nRawEnd ? nRawEnd - m_nCursor : 0;
    if (m_pSource != nullptr) {
        const uint64_t nSourcePosition = m_pSource->GetCurrentPosition();
        const uint64_t nSourceSize = m_pSource->GetSize();
        if (nSourcePosition < nSourceSize) nLeft += nSourceSize - nSourcePosition;
    }
    return nLeft;
}

bool BufferedInput::MayHaveBytesLeft(uint64_t nCount) {
    if (!m_bInflating) return HasBytesLeft(nCount);
    const uint64_t nUnread = m_output.GetSize() - m_output.GetCurrentPosition();
    if (nUnread >= nCount) return true;
    const uint64_t nRead = m_nDropped + m_output.GetCurrentPosition();
    const uint64_t nLimit = GetInflateLimit();
    if (nRead > nLimit || nCount > nLimit - nRead) return false;  // never readable
    if (m_bStreamEnded || HasFailed()) return false;               // nothing more comes
    const uint64_t nRaw = RawBytesLeft();
    if (nRaw > (UINT64_MAX - kHeldByState) / kMaxRatio) return true;
    return nCount - nUnread <= nRaw * kMaxRatio + kHeldByState;
}

bool BufferedInput::IsAtEnd() {
    if (!m_bInflating) return MemoryFile::IsAtEnd();
    if (m_output.GetSize() > m_output.GetCurrentPosition()) return false;
    PrepareBuffer(1);
    return m_output.GetSize() <= m_output.GetCurrentPosition();
}

void BufferedInput::DiscardConsumed() {
    if (!m_bInflating) return;
    const uint64_t nRead = m_output.GetCurrentPosition();
    if (nRead == 0) return;
    const uint64_t nUnread = m_output.GetSize() - nRead;
    unsigned char* pData = m_output.GetBuffer();
    if (nUnread > 0) std::memmove(pData, pData + nRead, nUnread);
    m_nDropped += nRead;
    if (!m_output.Resize(nUnread) || !m_output.SeekToBeginning()) Fail(enumFailureMemory);
}

bool BufferedInput::IsEOF() {
    if (!m_bInflating) return MemoryFile::IsEOF();
    if (m_output.GetSize() > m_output.GetCurrentPosition()) return false;
    return !PrepareBuffer(1);
}

bool BufferedInput::Seek(int64_t nOffset, int32_t nOrigin) {
    if (!m_bInflating) return MemoryFile::Seek(nOffset, nOrigin);
    int64_t nBase;
    switch (nOrigin) {
        case 0: nBase = 0; break;
        case 1: nBase = static_cast<int64_t>(GetSize()); break;
        case 2: nBase = static_cast<int64_t>(GetCurrentPosition()); break;
        default: return false;
    }
    if ((nOffset > 0 && nBase > INT64_MAX - nOffset) || nBase + nOffset < 0) return false;
    const uint64_t nTarget = static_cast<uint64_t>(nBase + nOffset);
    // Inflated bytes that were dropped, and raw bytes before the inflation, are gone.
    if (nTarget < m_nInputBase + m_nDropped) return false;
    const uint64_t nRelative = nTarget - m_nInputBase - m_nDropped;
    const uint64_t nPosition = m_output.GetCurrentPosition();
    if (nRelative > nPosition) PrepareBuffer(nRelative - nPosition);
    if (nRelative > m_output.GetSize()) {
        m_output.SeekToEnd();
        return false;
    }
    return m_output.SeekFromBeginning(static_cast<int64_t>(nRelative));
}

}  // namespace ZORVA
