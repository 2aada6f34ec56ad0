// libFuzzer harness: DecodeRLE on one frame. The first bytes give Columns, Rows,
// Samples per Pixel, signedness and Bits Allocated (see FuzzCodec.h).
#include "FuzzCodec.h"
#include "dicosfile/codecs/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    using namespace ZORVA;
    if (nSize < Fuzz::kHeaderSize) return 0;
    const Fuzz::ImageDescription d = Fuzz::DescribeImage(pData);
    if (Fuzz::ImageTooLarge(d, 4)) return -1;
    MemoryBuffer in;
    Fuzz::LoadFrame(in, pData + Fuzz::kHeaderSize, nSize - Fuzz::kHeaderSize);
    MemoryBuffer out;
    DecodeRLE(in, static_cast<std::uint32_t>(in.GetSize()), out, d.nColumns, d.nRows, d.nSamples, d.bSigned,
              d.nPrecision, nullptr);
    return 0;
}
