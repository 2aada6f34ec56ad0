// Shared helpers of the codec harnesses: the image description is taken from the
// first bytes of the input, the rest is the compressed frame.
#ifndef ZORVA_FUZZ_FUZZCODEC_H
#define ZORVA_FUZZ_FUZZCODEC_H

#include "dicosfile/codecs/Codecs.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "memory/MemoryBuffer.h"

namespace ZORVA {
namespace Fuzz {

// Bytes of the image description in front of the frame.
constexpr std::size_t kHeaderSize = 6;

// Largest decoded image a harness asks for (bytes); bigger descriptions are
// skipped so that an honest allocation of the caller's size stays in bounds.
constexpr std::uint64_t kMaxImageBytes = 64ull << 20;

struct ImageDescription
{
    std::uint16_t nColumns = 0;
    std::uint16_t nRows = 0;
    std::uint32_t nSamples = 1;
    bool bSigned = false;
    std::uint32_t nPrecision = 8;  // Bits Allocated
};

// Byte 0-1 Columns, 2-3 Rows (little endian), 4 Samples per Pixel (1, 3 or 4 by
// its low bits, else the raw value), 5 bit 7 signed, bits 0-4 + 1 Bits Allocated.
inline ImageDescription DescribeImage(const std::uint8_t* pData)
{
    ImageDescription d;
    d.nColumns = static_cast<std::uint16_t>(pData[0] | (pData[1] << 8));
    d.nRows = static_cast<std::uint16_t>(pData[2] | (pData[3] << 8));
    static const std::uint32_t kSamples[4] = {1, 3, 4, 2};
    d.nSamples = (pData[4] & 0x80) ? pData[4] & 0x7F : kSamples[pData[4] & 3];
    d.bSigned = (pData[5] & 0x80) != 0;
    d.nPrecision = (pData[5] & 0x1F) + 1;
    return d;
}

// The decoders' callers always pass the image size of the data set (a zero size
// means "do not check" to the JPEG decoders and is never passed by the pixel-data
// reader), so an empty description is skipped as well.
inline bool ImageTooLarge(const ImageDescription& d, std::uint32_t nBytesPerSample)
{
    if (d.nColumns == 0 || d.nRows == 0 || d.nSamples == 0) return true;
    const std::uint64_t n = std::uint64_t(d.nColumns) * d.nRows * d.nSamples * nBytesPerSample;
    return n > kMaxImageBytes;
}

// An owning copy of the frame bytes with exactly their size, so that every
// overread shows as a heap-buffer-overflow.
inline void LoadFrame(MemoryBuffer& buffer, const std::uint8_t* pData, std::size_t nSize)
{
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (nSize == 0) return;
    buffer.GrowTo(nSize);
    std::memcpy(buffer.GetData(), pData, nSize);
}

// One JPEG frame through one of the three decoders (8, 12 or 16 bits), then the
// marker scan over the same bytes.
using JpegDecoder = bool (*)(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint32_t&,
                             std::uint32_t&, std::uint32_t&, IMemoryManager*);

inline int RunJpegDecoder(JpegDecoder decode, const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < kHeaderSize) return 0;
    const ImageDescription d = DescribeImage(pData);
    if (ImageTooLarge(d, 2)) return -1;
    MemoryBuffer in;
    LoadFrame(in, pData + kHeaderSize, nSize - kHeaderSize);
    MemoryBuffer out;
    std::uint32_t nWidth = d.nColumns, nHeight = d.nRows, nSamples = d.nSamples;
    decode(in, static_cast<std::uint32_t>(in.GetSize()), out, nWidth, nHeight, nSamples, nullptr);
    std::uint32_t nPrecision = 0;
    GetJPEGSamplePrecision(nPrecision, in.GetData(), in.GetSize());
    return 0;
}

}  // namespace Fuzz
}  // namespace ZORVA

#endif
