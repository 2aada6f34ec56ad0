// Writing Pixel Data in every writable layout and reading it back; the byte layout
// of native and encapsulated values; refusals before anything is written.

#include <cstring>

#include "PixelTestTools.h"
#include "attributes/AttributePixelDataImpl.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/PixelCodecs.h"
#include "core/DummyFile.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

// Fills every slice with a pattern that differs per slice, sample and pixel.
void FillPattern(Volume& vol)
{
    for (int s = 0; s < vol.GetDepth(); ++s) {
        MemoryBufferConst view;
        ASSERT_TRUE(vol.GetSliceAsBuffer(view, s));
        unsigned char* p = const_cast<unsigned char*>(view.GetData());
        for (std::uint64_t i = 0; i < view.GetSize(); ++i) p[i] = static_cast<unsigned char>((i * 7 + s * 31 + (i >> 8)) & 0xFF);
    }
}

bool Allocate(AttributePixelData& pixel, int nType, std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s,
              std::uint16_t p)
{
    switch (nType) {
    case 0: return pixel.AllocateSigned8(c, r, f, s, p);
    case 1: return pixel.AllocateUnsigned8(c, r, f, s, p);
    case 2: return pixel.AllocateSigned16(c, r, f, s, p);
    default: return pixel.AllocateUnsigned16(c, r, f, s, p);
    }
}

} // namespace

TEST(PixelWrite, RoundTripTable)
{
    const char* syntaxes[] = {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2", "1.2.840.10008.1.2.1.64",
                              "1.2.840.10008.1.2.2", "1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.5"};
    struct Layout
    {
        std::uint16_t nSamples, nPlanar;
        std::uint32_t nFrames;
        std::uint16_t nColumns, nRows;
    };
    const Layout layouts[] = {{1, 0, 1, 7, 5}, {1, 0, 3, 16, 9}, {3, 0, 2, 5, 4}, {3, 1, 2, 5, 4}};
    for (const char* pSyntax : syntaxes)
        for (int nType = 0; nType < 4; ++nType)
            for (const Layout& l : layouts) {
                SCOPED_TRACE(std::string(pSyntax) + " type " + std::to_string(nType) + " samples " +
                             std::to_string(l.nSamples) + " planar " + std::to_string(l.nPlanar) + " frames " +
                             std::to_string(l.nFrames));
                AttributePixelData pixel;
                ASSERT_TRUE(Allocate(pixel, nType, l.nColumns, l.nRows, l.nFrames, l.nSamples, l.nPlanar));
                FillPattern(*pixel.GetVolume());
                AttributeManager owner;
                Describe(owner, DescriptionOf(pixel, pSyntax));
                const bool bBig = std::string(pSyntax) == "1.2.840.10008.1.2.2";
                const bool bExplicit = std::string(pSyntax) != "1.2.840.10008.1.2";
                MemoryFile file;
                ZorvaTest::OpenStream(file, bBig ? 1 : 0);
                ErrorLog log;
                ASSERT_TRUE(pixel.Write(file, log, bExplicit, owner)) << Messages(log);
                EXPECT_EQ(file.GetSize() % 2, 0u);
                file.SeekToBeginning();
                AttributePixelData back;
                ASSERT_TRUE(back.ReadWithVRCheck(file, log, bExplicit, &owner)) << Messages(log);
                EXPECT_EQ(log.NumErrors(), 0) << Messages(log);
                EXPECT_EQ(log.NumWarnings(), 0) << Messages(log);
                EXPECT_EQ(file.GetCurrentPosition(), file.GetSize());
                EXPECT_TRUE(back == pixel);
            }
}

TEST(PixelWrite, NativeOddSizeIsPadded)
{
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.AllocateUnsigned8(5, 1, 1, 1, 0));
    AttributeManager owner;
    Describe(owner, DescriptionOf(pixel, "1.2.840.10008.1.2.1"));
    MemoryFile file;
    ZorvaTest::OpenStream(file);
    ErrorLog log;
    ASSERT_TRUE(pixel.Write(file, log, true, owner));
    const std::vector<unsigned char> bytes = ZorvaTest::StreamBytes(file);
    ASSERT_EQ(bytes.size(), 12u + 6u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 6), "OB");
    EXPECT_EQ(bytes[8], 6);
    EXPECT_EQ(bytes.back(), 0);
}

TEST(PixelWrite, EncapsulatedLayout)
{
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.AllocateUnsigned16(4, 3, 2, 1, 0));
    FillPattern(*pixel.GetVolume());
    AttributeManager owner;
    Describe(owner, DescriptionOf(pixel, "1.2.840.10008.1.2.5"));
    MemoryFile file;
    ZorvaTest::OpenStream(file);
    ErrorLog log;
    ASSERT_TRUE(pixel.Write(file, log, true, owner)) << Messages(log);
    const std::vector<unsigned char> b = ZorvaTest::StreamBytes(file);
    // Header with VR OB, undefined length, empty offset table.
    const std::vector<unsigned char> head = {0xE0, 0x7F, 0x10, 0x00, 'O', 'B', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFE, 0xFF, 0x00, 0xE0, 0, 0, 0, 0};
    ASSERT_GT(b.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
    // Two items of even length, then the delimiter.
    std::size_t at = head.size();
    for (int f = 0; f < 2; ++f) {
        ASSERT_LE(at + 8, b.size());
        EXPECT_EQ(b[at], 0xFE);
        EXPECT_EQ(b[at + 2], 0x00);
        EXPECT_EQ(b[at + 3], 0xE0);
        std::uint32_t n;
        std::memcpy(&n, &b[at + 4], 4);
        EXPECT_EQ(n % 2, 0u);
        // RLE header: 2 segments (high and low byte of one sample).
        EXPECT_EQ(b[at + 8], 2);
        at += 8 + n;
    }
    const std::vector<unsigned char> tail = {0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0};
    ASSERT_EQ(b.size(), at + 8);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), b.begin() + at));
}

TEST(PixelWrite, RefusalsTable)
{
    struct Case
    {
        const char* pName;
        const char* pSyntax;
        std::uint16_t nSamples;
        std::uint16_t nForceBits; // 0: keep
        const char* pMessage;
    };
    const Case cases[] = {
        {"4 samples RLE", "1.2.840.10008.1.2.5", 4, 0, "Pixel data compression only supports 1 or 3 samples per pixel"},
        {"12 bits JPEG", "1.2.840.10008.1.2.4.70", 1, 12, "Pixel data must be 8bit or 16bit"},
        {"JPEG 2000", "1.2.840.10008.1.2.4.90", 1, 0, "Unsupported compressed transfer syntax. Must be JPEG or RLE."},
        {"no syntax", "", 1, 0, "Transfer syntax not supported for writing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributePixelData pixel;
        ASSERT_TRUE(pixel.AllocateUnsigned16(4, 4, 1, c.nSamples, 0));
        if (c.nForceBits) pixel.GetImpl()->m_nBitsAllocated = c.nForceBits;
        AttributeManager owner;
        if (*c.pSyntax) Describe(owner, DescriptionOf(pixel, c.pSyntax));
        MemoryFile file;
        ZorvaTest::OpenStream(file);
        ErrorLog log;
        EXPECT_FALSE(pixel.Write(file, log, true, owner));
        EXPECT_NE(Messages(log).find(c.pMessage), std::string::npos) << Messages(log);
        // Nothing beyond the element header and, at most, the length was written: no item.
        EXPECT_LE(file.GetSize(), 12u);
    }
}

// A volume that does not hold the frames its description promises is refused, not overread.
TEST(PixelWrite, EncapsulatedVolumeMismatch)
{
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.AllocateUnsigned16(4, 4, 2, 1, 0));
    pixel.GetImpl()->m_nNumberOfFrames = 3;
    AttributeManager owner;
    Describe(owner, DescriptionOf(pixel, "1.2.840.10008.1.2.4.70"));
    MemoryFile file;
    ZorvaTest::OpenStream(file);
    ErrorLog log;
    EXPECT_FALSE(pixel.Write(file, log, true, owner));
    EXPECT_NE(Messages(log).find("does not match its description"), std::string::npos);
}

// Native pixel data above 0xFFFFFFFE bytes: refused with a 32-bit length, written with a
// 64-bit length in the extended syntax. The 4 GB volume refers to one 32 MB block many times.
TEST(PixelWrite, FourGigabyteLimit)
{
    const std::uint32_t nSide = 4096, nSlices = 129; // 129 x 32 MB > 4 GB
    MemoryBuffer block;
    ASSERT_TRUE(block.GrowTo(std::uint64_t(nSide) * nSide * 2));
    std::memset(block.GetData(), 0, block.GetSize());
    Volume vol(ImageDataBase::enumUndefinedDataType, MemoryPolicy::DOES_NOT_OWN_SLICES);
    ASSERT_TRUE(vol.Allocate(ImageDataBase::enumUnsigned16Bit));
    for (std::uint32_t i = 0; i < nSlices; ++i) {
        MemoryBuffer view;
        view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        view.SetBuffer(block.GetData(), block.GetSize());
        ASSERT_TRUE(vol.AddSlice(view, nSide, nSide));
    }
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.SetPixelDataByReference(vol, 1, 0));
    const std::uint64_t nSize = pixel.GetSizeInBytes();
    ASSERT_GT(nSize, 0xFFFFFFFEull);
    struct Case
    {
        const char* pSyntax;
        bool bOk;
        const char* pMessage;
    };
    const Case cases[] = {
        {"1.2.840.10008.1.2.1", false, "does not support pixel data larger than 4GB"},
        {"1.2.840.10008.1.2", false, "does not support pixel data larger than 4GB"},
        {"1.2.840.10008.1.2.2", false, "Size of data exceeds maximum 0xFFFFFFFE bytes, try using compression"},
        {"1.2.840.10008.1.2.1.64", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pSyntax);
        AttributeManager owner;
        Describe(owner, DescriptionOf(pixel, c.pSyntax));
        DummyFile sink;
        ASSERT_TRUE(sink.OpenWriting("sink"));
        ErrorLog log;
        EXPECT_EQ(pixel.Write(sink, log, std::string(c.pSyntax) != "1.2.840.10008.1.2", owner), c.bOk) << Messages(log);
        if (c.bOk) {
            EXPECT_EQ(sink.GetSize(), 8u + 8u + nSize); // tag, VR, reserved, 64-bit length, pixels
        } else {
            EXPECT_NE(Messages(log).find(c.pMessage), std::string::npos) << Messages(log);
            EXPECT_LE(sink.GetSize(), 12u); // no pixel written
        }
    }
}

// The attribute layer reaches the codecs through the table the file layer installs at
// start-up: installed, an RLE frame is written and read back; with the refusing table,
// writing and reading fail with a message instead of passing bytes through.
TEST(PixelCodecTable, InstalledAtStartUpAndRefusingWithout)
{
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.AllocateUnsigned16(4, 3, 2, 1, 0));
    FillPattern(*pixel.GetVolume());
    AttributeManager owner;
    Describe(owner, DescriptionOf(pixel, "1.2.840.10008.1.2.5"));
    MemoryFile file;
    ZorvaTest::OpenStream(file);
    ErrorLog log;
    ASSERT_TRUE(pixel.Write(file, log, true, owner)) << Messages(log);
    const std::vector<unsigned char> encoded = ZorvaTest::StreamBytes(file);

    const PixelCodecTable& installed = GetPixelCodecs();
    SetPixelCodecs(nullptr);
    {
        MemoryFile refused;
        ZorvaTest::OpenStream(refused);
        ErrorLog refusal;
        EXPECT_FALSE(pixel.Write(refused, refusal, true, owner));
        EXPECT_FALSE(Messages(refusal).empty());

        MemoryFile in;
        ZorvaTest::OpenStream(in);
        ASSERT_TRUE(in.Write(encoded.data(), encoded.size()));
        ASSERT_TRUE(in.SeekToBeginning());
        AttributeManager reader;
        Describe(reader, DescriptionOf(pixel, "1.2.840.10008.1.2.5"));
        ErrorLog readLog;
        EXPECT_FALSE(reader.ReadDataSet(in, readLog, true));
        EXPECT_FALSE(Messages(readLog).empty());
    }
    SetPixelCodecs(&installed);

    MemoryFile in;
    ZorvaTest::OpenStream(in);
    ASSERT_TRUE(in.Write(encoded.data(), encoded.size()));
    ASSERT_TRUE(in.SeekToBeginning());
    AttributeManager reader;
    Describe(reader, DescriptionOf(pixel, "1.2.840.10008.1.2.5"));
    ErrorLog readLog;
    ASSERT_TRUE(reader.ReadDataSet(in, readLog, true)) << Messages(readLog);
    const AttributePixelData* pRead = nullptr;
    ASSERT_TRUE(reader.FindAttribute(pRead) && pRead);
    EXPECT_TRUE(*pRead->GetVolume() == *pixel.GetVolume());
}
