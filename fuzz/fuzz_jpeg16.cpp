// libFuzzer harness: DecodeJPEG16Bit on one frame. The first bytes give the
// expected Columns, Rows and Samples per Pixel (see FuzzCodec.h).
#include "FuzzCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    return ZORVA::Fuzz::RunJpegDecoder(&ZORVA::DecodeJPEG16Bit, pData, nSize);
}
