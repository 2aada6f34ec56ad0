// Library-independent parts of the JPEG adapter.
#include "dicosfile/codecs/JpegBackend.h"

#include <cstdlib>

namespace ZORVA {
namespace JpegBackend {

void InitDecodeRequest(DecodeRequest& request)
{
    request.pData = nullptr;
    request.nSize = 0;
    request.nExpectedWidth = 0;
    request.nExpectedHeight = 0;
    request.nExpectedComponents = 0;
    request.pfnAllocate = nullptr;
    request.pAllocateContext = nullptr;
    request.nColourRule = kColourDefault;
    request.bHeaderRead = false;
    request.nWidth = 0;
    request.nHeight = 0;
    request.nComponents = 0;
    request.nPrecision = 0;
    request.bLossless = false;
    request.bConvertedToRgb = false;
    request.nEnd = 0;
}

void InitEncodeRequest(EncodeRequest& request)
{
    request.pSamples = nullptr;
    request.nWidth = 0;
    request.nHeight = 0;
    request.nComponents = 0;
    request.pStream = nullptr;
    request.nStreamSize = 0;
}

void FreeStream(EncodeRequest& request)
{
    std::free(request.pStream);
    request.pStream = nullptr;
    request.nStreamSize = 0;
}

} // namespace JpegBackend
} // namespace ZORVA
