// libFuzzer harness: DecodeJPEG16Bit on one frame. The first bytes give the
// expected Columns, Rows and Samples per Pixel (see FuzzCodec.h).
#include "FuzzCodec.h"
#include "dicosfile/codecs/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace ZORVA;
    if (nSize < Fuzz::kHeaderSize) return 0;
    const Fuzz::ImageDescription d = Fuzz::DescribeImage(pData);
    if (Fuzz::ImageTooLarge(d, 2)) return -1;
    MemoryBuffer in;
    Fuzz::LoadFrame(in, pData + Fuzz::kHeaderSize, nSize - Fuzz::kHeaderSize);
    MemoryBuffer out;
    std::uint32_t nWidth = d.nColumns, nHeight = d.nRows, nSamples = d.nSamples;
    DecodeJPEG16Bit(in, static_cast<std::uint32_t>(in.GetSize()), out, nWidth, nHeight, nSamples, nullptr);
    std::uint32_t nPrecision = 0;
    GetJPEGSamplePrecision(nPrecision, in.GetData(), in.GetSize());
    return 0;
}
