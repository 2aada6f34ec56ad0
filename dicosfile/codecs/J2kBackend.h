#ifndef ZORVA_DICOSFILE_CODECS_J2KBACKEND_H
#define ZORVA_DICOSFILE_CODECS_J2KBACKEND_H

// Thin adapter over the JPEG 2000 library. Swapping the backend means reimplementing
// Decode only.

#include <cstdint>

namespace ZORVA {
namespace J2kBackend {

/// Supplies the output block of nBytes bytes; null refuses.
typedef unsigned char* (*OutputAllocator)(void* pContext, std::uint64_t nBytes);

struct DecodeRequest
{
    // Input: a raw J2K codestream or a JP2 file, and the image it must hold.
    const unsigned char* pData;
    std::uint64_t nSize;
    std::uint32_t nWidth;
    std::uint32_t nHeight;
    std::uint32_t nComponents;
    std::uint32_t nMaxPrecision;   ///< every component has at most this many bits
    std::uint32_t nBytesPerSample; ///< output cell: 1 or 2
    bool bSigned;                  ///< output cells are signed
    std::uint32_t nBitsStored;     ///< signed output: an unsigned component's values are
                                   ///< nBitsStored-bit two's complement (0: nMaxPrecision)
    OutputAllocator pfnAllocate;
    void* pAllocateContext;
    // Output.
    std::uint64_t nEnd;            ///< after a decode: the bytes up to and including the
                                   ///< codestream's EOC marker (nSize when none is found)
};

/// Decodes the codestream (of a JP2 file: the one in its contiguous codestream box, the
/// components as coded), checks it against the request (component count, full-size
/// components, precision) before the library allocates the image, then writes all
/// components interleaved, each value clamped to the range of the output cell. The
/// allocator is called only after the image was decoded without error.
bool Decode(DecodeRequest& request);

/// True when the data start with the JP2 signature box.
bool IsJp2File(const unsigned char* pData, std::uint64_t nSize);

} // namespace J2kBackend
} // namespace ZORVA

#endif
