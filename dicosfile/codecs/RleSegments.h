#ifndef ZORVA_DICOSFILE_CODECS_RLESEGMENTS_H
#define ZORVA_DICOSFILE_CODECS_RLESEGMENTS_H

// Building blocks of the RLE Lossless codec: the 64-byte frame header, byte planes and
// the PackBits-style coding of one plane (one segment).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "memory/MemoryBuffer.h"

namespace ZORVA {
namespace Rle {

/// The frame header: number of segments (1 to 15) and 15 segment offsets from the start
/// of the frame, all unsigned 32-bit little-endian.
class RLEHeader
{
public:
    RLEHeader();

    bool SetNumberOfSegments(std::uint32_t nSegments); ///< 1 to 15
    std::uint32_t GetNumberOfSegments() const;
    bool SetSegmentOffset(std::uint32_t nIndex, std::uint32_t nOffset); ///< index 0 to 14
    std::uint32_t GetSegmentOffset(std::uint32_t nIndex) const;         ///< 0 above 14
    static std::uint32_t GetHeaderSize() { return 64; }

    /// Writes the 64 header bytes.
    void Write(std::uint8_t* pDest) const;
    /// Reads the 64 header bytes as they stand (the caller checks them).
    void Read(const std::uint8_t* pSource);

private:
    std::uint32_t m_nSegments;
    std::uint32_t m_offsets[15];
};

/// One run of a coded plane.
struct RLERun
{
    RLERun() : nStart(0), nCount(0), bReplicate(false) {}
    RLERun(std::uint64_t start, std::uint32_t count, bool replicate)
        : nStart(start), nCount(static_cast<std::uint8_t>(count)), bReplicate(replicate) {}

    /// 2 for a replicate run, count + 1 for a literal run.
    std::uint32_t GetEncodedSize() const;
    /// Writes the control byte and the run's bytes; answers the byte after them.
    std::uint8_t* Write(const std::uint8_t* pPlane, std::uint8_t* pDest) const;
    /// The number of bytes the run covers (1 to 128; 128 is stored as 0).
    std::uint32_t GetLength() const { return nCount == 0 ? 128u : nCount; }

    std::uint64_t nStart;
    std::uint8_t nCount; ///< bytes covered; 128 wraps to 0
    bool bReplicate;
};

/// Control byte of a replicate run of nCount bytes (2 to 128): 1 - nCount.
bool MakeReplicateControlByte(std::uint32_t nCount, std::uint8_t& nControl);
/// Control byte of a literal run of nCount bytes (1 to 128): nCount - 1.
bool MakeLiteralControlByte(std::uint32_t nCount, std::uint8_t& nControl);
/// Bytes produced by a control byte: byte + 1 for 0..127 (literal), 257 - byte for
/// 129..255 (replicate); 0 for 128, which produces nothing.
std::uint32_t ParseControlByte(std::uint8_t nControl);

/// The plane (segment index) of byte nByte (0: least significant) of sample nSample:
/// sample by sample, and within a sample its most significant byte first, so 16-bit RGB
/// runs R high, R low, G high, G low, B high, B low.
std::uint32_t PlaneIndex(std::uint32_t nSample, std::uint32_t nByte, std::uint32_t nBytesPerSample);

/// Reorders pixel-interleaved little-endian samples into S x B byte planes of nPixels
/// bytes, in PlaneIndex order.
void SplitBytePlanes(const std::uint8_t* pSamples, std::uint64_t nPixels, std::uint32_t nSamples,
                     std::uint32_t nBytesPerSample, std::uint8_t* pPlanes);
/// The inverse of SplitBytePlanes.
void MergeBytePlanes(const std::uint8_t* pPlanes, std::uint64_t nPixels, std::uint32_t nSamples,
                     std::uint32_t nBytesPerSample, std::uint8_t* pSamples);

/// Adds the coded size of a plane to nAccumulator.
void MeasureRLESegment(const std::uint8_t* pPlane, std::uint64_t nSize, std::uint64_t& nAccumulator);
/// Writes the coding of a plane at pCursor and advances it.
void WriteRLESegment(const std::uint8_t* pPlane, std::uint64_t nSize, std::uint8_t*& pCursor);
/// The coded size of a plane.
std::uint64_t GetRLESegmentSize(const std::uint8_t* pPlane, std::uint64_t nSize);
/// Codes a plane at the start of output (grown when smaller); answers the coded size,
/// 0 for an empty plane or when the output cannot grow.
std::uint64_t EncodeRLESegment(const std::uint8_t* pPlane, std::uint64_t nSize, MemoryBuffer& output);
/// Appends the runs of a plane's coding to runs.
void FindRLERuns(const std::uint8_t* pPlane, std::uint64_t nSize, std::vector<RLERun>& runs);
/// The runs of a plane's coding.
std::vector<RLERun> GetRLERuns(const std::uint8_t* pPlane, std::uint64_t nSize);

/// Decodes one segment starting at nOffset of the frame into nPixels bytes written every
/// nStride bytes from pDest (pDest null: only checks). False when the segment reads past
/// the frame before it produced nPixels bytes. A last run that goes beyond nPixels is cut
/// at nPixels (trailing padding of the segment is never read).
bool DecodeRLESegment(const std::uint8_t* pFrame, std::uint64_t nFrameSize, std::uint64_t nOffset,
                      std::uint64_t nPixels, std::uint8_t* pDest, std::uint64_t nStride);

} // namespace Rle
} // namespace ZORVA

#endif
