#pragma once
// Read-only memory stream that pulls its bytes on demand from another stream
// and can switch to delivering the raw-deflate inflation of the rest of it.

#include <cstdint>
#include <string>

#include "core/MemoryFile.h"

namespace ZORVA {

// The MemoryFile part is the raw buffer: everything pulled from the source
// (while inflating, only the raw bytes not yet consumed by the inflation).
// Once inflation is on, reads, positions, sizes and seeks refer to the logical
// stream: the raw bytes before the point where inflation began, followed by the
// inflated bytes. Inflated output is bounded by GetInflateLimit (2 GiB by
// default); beyond it reads fail and IsInflateLimitReached tells why.
//
// The inflation fails (HasFailed, with GetFailureText) when the deflate data is
// corrupt, when the source ends before the end of the deflate stream, when the
// output would pass the limit, or when no room can be made for it. The bytes
// inflated before the failure stay readable; the stream then ends there, and
// only HasFailed tells that end from the end of a complete deflate stream.
class BufferedInput : public MemoryFile {
public:
    using IFile::Read;
    using IFile::Write;
    using MemoryFile::Open;

    // pSource is not owned and may be null; nReadAhead is the least number of
    // bytes pulled from the source at once.
    BufferedInput(IFile* pSource, uint64_t nReadAhead);
    ~BufferedInput() override;

    bool Open(const Filename& filename, int32_t nMode) override;
    bool Close() override;
    bool Seek(int64_t nOffset, int32_t nOrigin) override;
    uint64_t GetCurrentPosition() override;
    bool IsEOF() override;
    // Inflating: the logical size, which inflates the rest of the stream first.
    uint64_t GetSize() override;
    // Inflating: these inflate only as far as position + nCount (or one byte), and a
    // count that would pass the inflate limit is refused without inflating anything.
    bool HasBytesLeft(uint64_t nCount) override;
    // Inflating: never inflates. False when the count passes the inflate limit, when
    // the stream has ended or failed short of it, or when the raw input left cannot
    // inflate to it (deflate expands at most 1032 times).
    bool MayHaveBytesLeft(uint64_t nCount) override;
    bool IsAtEnd() override;
    // True while inflating.
    bool IsProducedOnDemand() override { return m_bInflating; }
    // Inflating: drops the inflated bytes before the position (they count in
    // positions still, but can no longer be sought to).
    void DiscardConsumed() override;
    bool Read(void* pDest, uint64_t nCount) override;
    // Inflating, a large count: the bytes already inflated are copied, the rest is
    // inflated straight into pDest (never through the output buffer).
    bool ReadAndDiscard(void* pDest, uint64_t nCount) override;
    // Inflating: MayHaveBytesLeft first, then the bytes already inflated and the rest
    // inflated straight into the room, which is asked for in steps (at most twice
    // the bytes inflated for the read, and 2 MiB). A short or corrupt stream puts
    // the bytes back, unread, as ReadAndDiscard does.
    bool ReadGrowing(IReadRoom& room, uint64_t nCount) override;

    bool CompressByBlock(MemoryFile& destination, uint64_t nBlockSize) override;
    bool DecompressByBlock(MemoryFile& destination) override;
    bool Compress(MemoryFile& destination) override;
    bool Uncompress(MemoryFile& destination, int32_t nExpectedSize) override;

    // Steps back nCount raw bytes and inflates raw deflate from there on.
    virtual bool TurnOnZlibDecompression(uint64_t nCount);
    // Makes nCount bytes available to the next read.
    virtual bool PrepareBuffer(uint64_t nCount);

    // Appends up to nWanted more bytes of the source to the raw buffer.
    bool ReadMoreInput(uint64_t nWanted);

    bool IsInflating() const { return m_bInflating; }
    // True once the inflated output would have passed the inflate limit.
    bool IsInflateLimitReached() const { return m_bLimitReached; }
    // True once the deflate stream has ended.
    bool IsInflateStreamEnded() const { return m_bStreamEnded; }
    // True once the inflation has failed (see above); never for a stream read as is.
    bool HasFailed() const override { return m_nFailure != enumFailureNone; }
    std::string GetFailureText() const override;
    // Room held for inflated bytes (0 when not inflating).
    uint64_t GetOutputCapacity() const { return m_bInflating ? m_output.GetCapacity() : 0; }
    // Bytes inflated so far (0 when not inflating).
    uint64_t GetInflatedSize() { return m_bInflating ? m_nDropped + m_output.GetSize() : 0; }

private:
    enum Failure {
        enumFailureNone,
        enumFailureCorrupt,      // inflate reported damaged data
        enumFailureCutShort,     // the source ended before the end of the deflate stream
        enumFailureSource,       // the source could not deliver more bytes
        enumFailureLimit,        // the output would pass the inflate limit
        enumFailureMemory        // no room for the output
    };
    void EndInflation();
    // Records the first failure; later ones do not replace it.
    void Fail(Failure nFailure, const char* pDetail = nullptr);
    // Gives the output at least one byte of room; false when it cannot.
    bool MakeOutputRoom(uint64_t nCount);
    // Pulls raw input for nWanted more inflated bytes; records the failure when the
    // source has none.
    bool PullRawInput(uint64_t nWanted);
    // One inflate call from the raw input (some must be there) into nRoom bytes at
    // pOut: the end of the output buffer (bIntoOutput) or a reader's memory, whose
    // bytes count as dropped. Records the end of the stream or its failure; gives
    // the bytes produced.
    uint64_t InflateStep(unsigned char* pOut, uint64_t nRoom, bool bIntoOutput);
    // Raw bytes not yet given to the inflation: buffered and still in the source.
    uint64_t RawBytesLeft();
    // Inflates into pDest from nDone up to nCount (the output buffer empty); gives
    // the bytes there then. Stops early at the end of the stream or on a failure.
    uint64_t InflateDirect(unsigned char* pDest, uint64_t nDone, uint64_t nCount);
    // Gives back the nDone bytes at pDest as the unread output after a short read.
    void PutBack(const unsigned char* pDest, uint64_t nDone);
    // Copies the unread output to pDest and drops the whole output; gives its size.
    uint64_t TakeBuffered(unsigned char* pDest);

    IFile* m_pSource;
    uint64_t m_nReadAhead;
    bool m_bInflating;
    MemoryFile m_output;
    void* m_pStream;      // the zlib inflate state, made once and reset for each inflation
    bool m_bStreamReady;  // m_pStream has been initialised
    uint64_t m_nInputBase;
    uint64_t m_nDropped;
    bool m_bStreamEnded;
    bool m_bLimitReached;
    Failure m_nFailure;
    std::string m_strDetail;  // zlib's message for a corrupt stream
};

}  // namespace ZORVA
