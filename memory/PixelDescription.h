// The description of a pixel data value: the image pixel attributes of group 0028
// that say how its bytes are laid out. The pixel data reader reads them once from the
// data set into this struct; every later step (parsing the encapsulation, decoding or
// encoding a frame, cutting frames into slices) takes it instead of looking them up.
#ifndef ZORVA_MEMORY_PIXELDESCRIPTION_H
#define ZORVA_MEMORY_PIXELDESCRIPTION_H

#include <cstdint>

#include "core/DcsString.h"

namespace ZORVA {

struct PixelDescription
{
    std::uint16_t nRows = 0;                ///< (0028,0010)
    std::uint16_t nColumns = 0;             ///< (0028,0011)
    std::uint32_t nSamplesPerPixel = 0;     ///< (0028,0002)
    std::uint16_t nBitsAllocated = 0;       ///< (0028,0100)
    std::uint16_t nBitsStored = 0;          ///< (0028,0101)
    std::uint16_t nHighBit = 0;             ///< (0028,0102)
    bool bUnsigned = true;                  ///< (0028,0103) is 0
    std::uint16_t nPlanarConfiguration = 0; ///< (0028,0006); 0 with one sample per pixel
    std::uint32_t nNumberOfFrames = 1;      ///< (0028,0008); 1 when absent
    bool bHasPhotometric = false;           ///< (0028,0004) present with a value
    DcsString strPhotometric;               ///< its first value without trailing spaces

    // Terms of the slice layout (64-bit; a decoded sample is 1 byte up to 8 bits, else 2).
    std::uint64_t SamplesPerFrame() const { return std::uint64_t(nColumns) * nRows * nSamplesPerPixel; }
    std::uint32_t BytesPerSample() const { return nBitsAllocated == 8 ? 1u : 2u; }
    std::uint64_t FrameSize() const { return SamplesPerFrame() * BytesPerSample(); }
    std::uint64_t PlaneSize() const { return std::uint64_t(nColumns) * nRows * BytesPerSample(); }
    bool IsPlanar() const { return nSamplesPerPixel > 1 && nPlanarConfiguration != 0; }
    /// Whole 8- or 16-bit samples with every allocated bit stored: decoded or read bytes
    /// are the slices' bytes as they stand.
    bool IsDirect() const { return nBitsAllocated == nBitsStored && (nBitsAllocated == 8 || nBitsAllocated == 16); }
};

} // namespace ZORVA

#endif
