// The codec table the file layer installs: the codec answering for each transfer
// syntax, frames through the PixelCodec interface, and the answers the pixel data
// reader turns into its messages.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/TransferSyntaxTable.h"
#include "dicosfile/codecs/Codecs.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelDescription.h"

using namespace ZORVA;

namespace {

// The codec name each family is decoded by; null: none (native data, JPEG-LS).
const char* ExpectedCodec(TransferSyntaxCodec nFamily)
{
    switch (nFamily) {
    case TransferSyntaxCodec::JPEG: return "JPEG";
    case TransferSyntaxCodec::RLE: return "RLE";
    case TransferSyntaxCodec::JPEG2000:
    case TransferSyntaxCodec::JPIP: return "JPEG 2000";
    default: return nullptr;
    }
}

PixelDescription Describe(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples, std::uint16_t nBits)
{
    PixelDescription d;
    d.nColumns = nColumns;
    d.nRows = nRows;
    d.nSamplesPerPixel = nSamples;
    d.nBitsAllocated = d.nBitsStored = nBits;
    d.nHighBit = static_cast<std::uint16_t>(nBits - 1);
    return d;
}

MemoryBuffer Pattern(const PixelDescription& d, int nSeed)
{
    MemoryBuffer b;
    b.GrowTo(d.FrameSize());
    for (std::uint64_t i = 0; i < b.GetSize(); ++i) b.GetData()[i] = static_cast<unsigned char>(i * 37 + nSeed);
    return b;
}

} // namespace

TEST(PixelCodecRegistry, OneCodecForEachEncapsulatedSyntax)
{
    const PixelCodecTable& toolkit = ToolkitPixelCodecs();
    // The file layer installed the same table when the program started.
    EXPECT_EQ(GetPixelCodecs().ppCodecs, toolkit.ppCodecs);
    const PixelCodecTable none;
    for (std::uint32_t i = 0; i < TransferSyntaxInfo::Count(); ++i) {
        const TransferSyntaxInfo& row = TransferSyntaxInfo::Table()[i];
        SCOPED_TRACE(row.name);
        const PixelCodec* pCodec = toolkit.Find(row);
        const char* pExpected = ExpectedCodec(row.codec);
        if (!pExpected) {
            EXPECT_EQ(pCodec, nullptr);
        } else {
            ASSERT_NE(pCodec, nullptr);
            EXPECT_STREQ(pCodec->GetName(), pExpected);
        }
        EXPECT_EQ(none.Find(row), nullptr);
    }
}

// Every encapsulated syntax a stream can be written in encodes through its codec, and
// the frame decodes back through the same codec, 8-bit colour and 16-bit grey alike.
TEST(PixelCodecRegistry, WritableSyntaxesRoundTripThroughTheInterface)
{
    int nWritable = 0;
    for (std::uint32_t i = 0; i < TransferSyntaxInfo::Count(); ++i) {
        const TransferSyntaxInfo& row = TransferSyntaxInfo::Table()[i];
        if (!row.bWritable || !row.IsEncapsulated()) continue;
        ++nWritable;
        const PixelCodec* pCodec = ToolkitPixelCodecs().Find(row);
        ASSERT_NE(pCodec, nullptr) << row.name;
        for (const PixelDescription& d : {Describe(7, 5, 1, 16), Describe(6, 3, 3, 8)}) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(d.nBitsAllocated) + " bits");
            const MemoryBuffer frame = Pattern(d, int(i));
            MemoryBuffer encoded;
            ASSERT_TRUE(pCodec->EncodeFrame(frame, d, encoded));
            ASSERT_GT(encoded.GetSize(), 0u);
            EXPECT_TRUE(pCodec->StartsFrame(encoded.GetData(), encoded.GetSize()));
            PixelFrameDecode io;
            io.nWidth = d.nColumns;
            io.nHeight = d.nRows;
            io.nSamples = d.nSamplesPerPixel;
            MemoryBuffer decoded;
            ASSERT_EQ(pCodec->DecodeFrame(encoded, encoded.GetSize(), d, io, decoded), PixelFrameStatus::Ok);
            EXPECT_EQ(io.nWidth, d.nColumns);
            EXPECT_EQ(io.nHeight, d.nRows);
            EXPECT_EQ(io.nSamples, d.nSamplesPerPixel);
            ASSERT_GE(decoded.GetSize(), d.FrameSize());
            EXPECT_EQ(std::memcmp(decoded.GetData(), frame.GetData(), d.FrameSize()), 0);
            // A byte count beyond the buffer is refused, not read.
            EXPECT_EQ(pCodec->DecodeFrame(encoded, encoded.GetSize() + 1, d, io, decoded), PixelFrameStatus::Failed);
        }
    }
    EXPECT_EQ(nWritable, 2); // JPEG lossless (first-order prediction) and RLE
}

// The JPEG codec's answers that the reader turns into messages: a sample precision that
// does not fit Bits Allocated, and a codestream of more rows than the image.
TEST(PixelCodecRegistry, JpegAnswersPrecisionAndRows)
{
    const PixelCodec* pJpeg = ToolkitPixelCodecs().Find(TransferSyntaxCodec::JPEG);
    ASSERT_NE(pJpeg, nullptr);
    const PixelDescription d16 = Describe(4, 6, 1, 16);
    MemoryBuffer encoded;
    ASSERT_TRUE(pJpeg->EncodeFrame(Pattern(d16, 3), d16, encoded));

    MemoryBuffer decoded;
    PixelFrameDecode io;
    EXPECT_EQ(pJpeg->DecodeFrame(encoded, encoded.GetSize(), Describe(4, 6, 1, 8), io, decoded),
              PixelFrameStatus::Precision);
    EXPECT_EQ(io.nPrecision, 16u);

    PixelFrameDecode part;
    part.bPartialRows = true;
    part.nWidth = 4;
    part.nSamples = 1;
    EXPECT_EQ(pJpeg->DecodeFrame(encoded, encoded.GetSize(), Describe(4, 3, 1, 16), part, decoded),
              PixelFrameStatus::TooManyRows);
    EXPECT_EQ(part.nHeight, 6u);
    // Part of a frame's rows is decoded as it stands.
    PixelFrameDecode whole;
    whole.bPartialRows = true;
    whole.nWidth = 4;
    whole.nSamples = 1;
    EXPECT_EQ(pJpeg->DecodeFrame(encoded, encoded.GetSize(), Describe(4, 12, 1, 16), whole, decoded),
              PixelFrameStatus::Ok);
    EXPECT_EQ(whole.nHeight, 6u);
}

TEST(PixelCodecRegistry, CodestreamStarts)
{
    const PixelCodecTable& toolkit = ToolkitPixelCodecs();
    const unsigned char soi[] = {0xFF, 0xD8, 0xFF, 0xC3};
    const unsigned char soc[] = {0xFF, 0x4F, 0xFF, 0x51, 0x00};
    const unsigned char jp2[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D};
    const unsigned char data[] = {0x12, 0xFF, 0xD8, 0x00};
    struct Case
    {
        TransferSyntaxCodec nFamily;
        const unsigned char* p;
        std::uint64_t n;
        bool bStarts;
    } cases[] = {
        {TransferSyntaxCodec::JPEG, soi, sizeof soi, true},      {TransferSyntaxCodec::JPEG, soi, 1, false},
        {TransferSyntaxCodec::JPEG, data, sizeof data, false},   {TransferSyntaxCodec::JPEG, soc, sizeof soc, false},
        {TransferSyntaxCodec::JPEG2000, soc, sizeof soc, true},  {TransferSyntaxCodec::JPEG2000, soc, 3, false},
        {TransferSyntaxCodec::JPEG2000, jp2, sizeof jp2, true},  {TransferSyntaxCodec::JPEG2000, jp2, 7, false},
        {TransferSyntaxCodec::JPEG2000, soi, sizeof soi, false}, {TransferSyntaxCodec::RLE, data, sizeof data, true},
    };
    for (const Case& c : cases) {
        const PixelCodec* pCodec = toolkit.Find(c.nFamily);
        ASSERT_NE(pCodec, nullptr);
        EXPECT_EQ(pCodec->StartsFrame(c.p, c.n), c.bStarts) << pCodec->GetName() << " " << c.n;
    }
}
