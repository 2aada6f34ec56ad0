#ifndef ZORVA_DICOSFILE_CODECS_JPEGBACKEND_H
#define ZORVA_DICOSFILE_CODECS_JPEGBACKEND_H

// Thin adapter over the JPEG library builds (8, 12 and 16-bit samples). Everything here
// is plain data and plain functions: the library reports errors by a non-local jump back
// into these functions, so no object with a destructor may live in the frames it jumps
// over. Swapping the JPEG backend means reimplementing these functions only.

#include <cstdint>

namespace ZORVA {
namespace JpegBackend {

/// Supplies the output block of nBytes bytes; null refuses. Called at most once, after
/// the frame header was checked and before the first scanline is decoded.
typedef unsigned char* (*OutputAllocator)(void* pContext, std::uint64_t nBytes);

struct DecodeRequest
{
    // Input.
    const unsigned char* pData;
    std::uint64_t nSize;
    std::uint32_t nExpectedWidth;      ///< 0: not checked
    std::uint32_t nExpectedHeight;     ///< 0: not checked
    std::uint32_t nExpectedComponents; ///< 0: not checked
    OutputAllocator pfnAllocate;
    void* pAllocateContext;
    int nColourRule;              ///< kColourDefault, kColourAsCoded or kColourYbrToRgb
    // Output.
    bool bHeaderRead;             ///< the frame header was read; the fields below are set
    std::uint32_t nWidth;
    std::uint32_t nHeight;
    std::uint32_t nComponents;
    std::uint32_t nPrecision;
    bool bLossless;
    bool bConvertedToRgb;         ///< YCbCr components were converted to RGB
    std::uint64_t nEnd;           ///< after a decode: the bytes read, up to and including the
                                  ///< end-of-image marker (nSize when the data end without one)
};

/// Colour rules of a three-component frame (DecodeRequest::nColourRule).
enum
{
    kColourDefault = 0,  ///< lossless: as coded; lossy: the library reads the markers
    kColourAsCoded = 1,  ///< no colour conversion
    kColourYbrToRgb = 2  ///< the components are YCbCr: converted to RGB
};

struct EncodeRequest
{
    // Input: rows of nWidth x nComponents samples (1 or 2 bytes each), back to back.
    const unsigned char* pSamples;
    std::uint32_t nWidth;
    std::uint32_t nHeight;
    std::uint32_t nComponents;
    // Output: the stream in a block from malloc (release with FreeStream).
    unsigned char* pStream;
    std::uint64_t nStreamSize;
};

/// Decodes one frame into the block from pfnAllocate: 1-byte samples for Decode8,
/// 2-byte samples for Decode12 and Decode16. False on any library error, on a header
/// that differs from the expected size, on a component count other than 1, 3 or 4 and on
/// a frame whose entropy-coded data ends early.
bool Decode8(DecodeRequest& request);
bool Decode12(DecodeRequest& request);
bool Decode16(DecodeRequest& request);

/// Lossless (predictor 1, point transform 0) compression of 1 or 3 components, coded as
/// greyscale or RGB without a colour transform; 8-bit and 16-bit sample builds.
bool EncodeLossless8(EncodeRequest& request);
bool EncodeLossless16(EncodeRequest& request);

/// Releases the stream of a successful encode.
void FreeStream(EncodeRequest& request);

void InitDecodeRequest(DecodeRequest& request);
void InitEncodeRequest(EncodeRequest& request);

} // namespace JpegBackend
} // namespace ZORVA

#endif
