// Native Pixel Data reading: layouts, packed samples, byte order, length rules,
// description errors and slice memory.

#include <cstring>

#include "PixelTestTools.h"
#include "attributes/AttributePixelDataImpl.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

struct ReadResult
{
    bool bOk = false;
    std::string strLog;
    int nErrors = 0;
    int nWarnings = 0;
    std::uint64_t nPosition = 0;
};

// Reads one explicit VR little endian element (header + 32-bit length + value) into pixel.
ReadResult ReadElement(AttributeManager& manager, AttributePixelData& pixel, const std::vector<unsigned char>& bytes,
                       bool bExplicit = true, int nEndian = 0, int nPathDepth = 0)
{
    MemoryFile file;
    ZorvaTest::StreamFrom(file, bytes, nEndian);
    ErrorLog log;
    for (int i = 0; i < nPathDepth; ++i) log.PushPath(Tag(0x0040, 0x0100));
    ReadResult r;
    r.bOk = pixel.ReadWithVRCheck(file, log, bExplicit, &manager);
    r.strLog = Messages(log);
    r.nErrors = log.NumErrors();
    r.nWarnings = log.NumWarnings();
    r.nPosition = file.GetCurrentPosition();
    return r;
}

std::vector<unsigned char> Element(const char* pVR, const std::vector<unsigned char>& value, std::uint32_t nLength,
                                   bool bBig = false)
{
    std::vector<unsigned char> v = ExplicitHeader(pVR, bBig);
    Put32(v, nLength, bBig);
    PutBytes(v, value);
    return v;
}

std::vector<unsigned char> Ramp(std::size_t n, unsigned char nStart = 1)
{
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(nStart + i);
    return v;
}

} // namespace

// Layouts: element type, VR, slice count and slice size for each description.
TEST(PixelNativeRead, LayoutTable)
{
    struct Case
    {
        const char* pName;
        Description d;
        ImageDataBase::IMAGE_DATA_TYPE nType;
        const char* pVR;
        int nSlices, nWidth, nHeight;
    };
    auto D = [](std::uint16_t bits, std::uint16_t rep, std::uint16_t rows, std::uint16_t cols, int frames,
                std::uint16_t samples, std::uint16_t planar) {
        Description d;
        d.nBitsAllocated = d.nBitsStored = bits;
        d.nHighBit = bits - 1;
        d.nPixelRepresentation = rep;
        d.nRows = rows;
        d.nColumns = cols;
        d.nFrames = frames;
        d.nSamples = samples;
        d.nPlanar = planar;
        return d;
    };
    const Case cases[] = {
        {"u8 mono 3 frames", D(8, 0, 2, 4, 3, 1, 0), ImageDataBase::enumUnsigned8Bit, "OB", 3, 4, 2},
        {"s8 mono", D(8, 1, 2, 4, 1, 1, 0), ImageDataBase::enumSigned8Bit, "OB", 1, 4, 2},
        {"s16 rgb planar 2 frames", D(16, 1, 3, 5, 2, 3, 1), ImageDataBase::enumSigned16Bit, "OW", 6, 5, 3},
        {"u16 rgb interleaved 2 frames", D(16, 0, 3, 5, 2, 3, 0), ImageDataBase::enumUnsigned16Bit, "OW", 2, 15, 3},
        {"u8 rgba interleaved", D(8, 0, 2, 2, 1, 4, 0), ImageDataBase::enumUnsigned8Bit, "OB", 1, 8, 2},
        {"no number of frames", D(16, 0, 2, 2, -1, 1, 0), ImageDataBase::enumUnsigned16Bit, "OW", 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Describe(manager, c.d);
        const int nFrames = c.d.nFrames < 0 ? 1 : c.d.nFrames;
        const std::size_t nBytes = std::size_t(c.d.nRows) * c.d.nColumns * c.d.nSamples * nFrames * (c.d.nBitsAllocated / 8);
        const std::vector<unsigned char> value = Ramp(nBytes);
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OW", value, std::uint32_t(nBytes)));
        ASSERT_TRUE(r.bOk) << r.strLog;
        const Volume* pVol = pixel.GetVolume();
        EXPECT_EQ(pVol->GetImageDataType(), c.nType);
        EXPECT_EQ(ZorvaTest::Text(pixel.GetVR()), c.pVR);
        EXPECT_EQ(pVol->GetDepth(), c.nSlices);
        EXPECT_EQ(pVol->GetWidth(), c.nWidth);
        EXPECT_EQ(pVol->GetHeight(), c.nHeight);
        EXPECT_EQ(pixel.GetNumberOfFrames(), std::uint32_t(nFrames));
        // The slices hold the stream's bytes in order.
        std::vector<unsigned char> all;
        for (int i = 0; i < pVol->GetDepth(); ++i) PutBytes(all, SliceBytes(*pVol, i));
        EXPECT_EQ(all, value);
        EXPECT_EQ(r.nPosition, 12 + nBytes);
    }
}

// Packed and partial-bit samples become whole 16-bit values.
TEST(PixelNativeRead, UnpackingTable)
{
    struct Case
    {
        const char* pName;
        std::uint16_t nAllocated, nStored, nHigh, nRep, nColumns;
        std::vector<unsigned char> stream;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        // Ten 12-bit samples in 15 bytes: pairs (0x001, 0x002) ... packed little-endian.
        {"12 of 12 unsigned", 12, 12, 11, 0, 10,
         {0x01, 0x20, 0x00, 0x03, 0x40, 0x00, 0x05, 0x60, 0x00, 0x07, 0x80, 0x00, 0xFF, 0xFF, 0xFF},
         {1, 2, 3, 4, 5, 6, 7, 8, 0xFFF, 0xFFF}},
        {"12 of 12 signed", 12, 12, 11, 1, 2, {0xFF, 0x0F, 0x00}, {0xFFFF, 0x0000}},
        {"16 stored 12 high 11 signed", 16, 12, 11, 1, 2, {0x00, 0x08, 0xFF, 0x07}, {0xF800, 0x07FF}},
        {"16 stored 12 high 11 unsigned keeps upper bits", 16, 12, 11, 0, 2, {0x23, 0xF1, 0x00, 0x00}, {0xF123, 0}},
        {"16 stored 12 high 15 unsigned shifts", 16, 12, 15, 0, 2, {0x23, 0xF1, 0x00, 0x00}, {0x0F12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Description d;
        d.nBitsAllocated = c.nAllocated;
        d.nBitsStored = c.nStored;
        d.nHighBit = c.nHigh;
        d.nPixelRepresentation = c.nRep;
        d.nRows = 1;
        d.nColumns = c.nColumns;
        AttributeManager manager;
        Describe(manager, d);
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OW", c.stream, std::uint32_t(c.stream.size())));
        ASSERT_TRUE(r.bOk) << r.strLog;
        EXPECT_EQ(pixel.GetBitsAllocated(), 16);
        EXPECT_EQ(pixel.GetBitsStored(), 16);
        EXPECT_EQ(pixel.GetHighBit(), 15);
        const std::vector<unsigned char> slice = SliceBytes(*pixel.GetVolume(), 0);
        ASSERT_EQ(slice.size(), c.expected.size() * 2);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            std::uint16_t v;
            std::memcpy(&v, &slice[2 * i], 2);
            EXPECT_EQ(v, c.expected[i]) << "sample " << i;
        }
    }
}

TEST(PixelNativeRead, BigEndianWordsAreSwapped)
{
    Description d;
    d.pSyntax = "1.2.840.10008.1.2.2";
    d.nRows = 1;
    d.nColumns = 2;
    AttributeManager manager;
    Describe(manager, d);
    AttributePixelData pixel;
    const ReadResult r =
        ReadElement(manager, pixel, Element("OW", {0x12, 0x34, 0xAB, 0xCD}, 4, true), true, /*big endian*/ 1);
    ASSERT_TRUE(r.bOk) << r.strLog;
    const Array3DLarge<unsigned short>* p = pixel.GetUnsigned16();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetSlice(0)->GetBuffer()[0], 0x1234);
    EXPECT_EQ(p->GetSlice(0)->GetBuffer()[1], 0xABCD);
}

TEST(PixelNativeRead, ImplicitVRAndPadByte)
{
    Description d;
    d.pSyntax = "1.2.840.10008.1.2";
    d.nBitsAllocated = d.nBitsStored = 8;
    d.nHighBit = 7;
    d.nRows = d.nColumns = 3;
    AttributeManager manager;
    Describe(manager, d);
    std::vector<unsigned char> bytes;
    Put16(bytes, 0x7FE0);
    Put16(bytes, 0x0010);
    Put32(bytes, 10);
    PutBytes(bytes, Ramp(9));
    bytes.push_back(0);    // pad byte
    bytes.push_back(0xEE); // next element starts here
    AttributePixelData pixel;
    const ReadResult r = ReadElement(manager, pixel, bytes, /*explicit*/ false);
    ASSERT_TRUE(r.bOk) << r.strLog;
    EXPECT_EQ(r.nPosition, bytes.size() - 1);
    EXPECT_EQ(pixel.GetVolume()->GetDepth(), 1);
    EXPECT_EQ(SliceBytes(*pixel.GetVolume(), 0), Ramp(9));
    EXPECT_EQ(ZorvaTest::Text(pixel.GetVR()), "OB");
}

// Lengths that disagree with the description.
TEST(PixelNativeRead, LengthRules)
{
    Description d; // 16-bit, 3 x 2, one frame: 12 bytes
    d.nRows = 6;
    d.nColumns = 8; // 96 bytes
    {
        AttributeManager manager;
        Describe(manager, d);
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OW", Ramp(100), 100));
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find("Size of data to read (100) does not match expected size (96)"), std::string::npos)
            << r.strLog;
    }
    {
        ItemManager item;
        Describe(item, d);
        AttributePixelData pixel;
        std::vector<unsigned char> bytes = Element("OW", Ramp(100), 100);
        const ReadResult r = ReadElement(item, pixel, bytes, true, 0, /*inside a sequence*/ 1);
        EXPECT_TRUE(r.bOk) << r.strLog;
        EXPECT_EQ(r.nWarnings, 1);
        EXPECT_NE(r.strLog.find("Skipping data."), std::string::npos) << r.strLog;
        EXPECT_EQ(r.nPosition, bytes.size());
    }
    {
        // A length beyond the stream is refused before anything is allocated.
        AttributeManager manager;
        Describe(manager, d);
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OW", Ramp(10), 0xFFFFFFF0u));
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find("exceeds the bytes left"), std::string::npos) << r.strLog;
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
    }
    {
        // A huge description (65535 x 65535 x 65535 frames) with a tiny value: a mismatch, no allocation.
        Description big;
        big.nRows = big.nColumns = 65535;
        big.nFrames = 65535;
        big.nSamples = 4;
        AttributeManager manager;
        Describe(manager, big);
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OW", Ramp(8), 8));
        EXPECT_FALSE(r.bOk);
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
    }
}

TEST(PixelNativeRead, DescriptionErrors)
{
    struct Case
    {
        const char* pName;
        int nBitsAllocated; // -1: absent
        bool bDropSamples;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"bits 24", 24, false, {"Bits allocated (0x0020, 0x0100) must be within the range [8, 16]"}},
        {"bits 9", 9, false, {"Bits allocated (0x0020, 0x0100) must be an even number with the range [8, 16]"}},
        {"bits 17", 17, false,
         {"must be an even number with the range [8, 16]", "must be within the range [8, 16]"}},
        {"bits absent", -1, false, {"Could not find bits allocated (0x0028, 0x0100)"}},
        {"samples absent", 16, true, {"Could not find samples per pixel (0x0028, 0x0002)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Description d;
        AttributeManager manager;
        Describe(manager, d);
        if (c.nBitsAllocated < 0)
            manager.DeleteAttribute(0x0028, 0x0100);
        else
            manager.AddAttribute(ZorvaTest::MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(
                0x0028, 0x0100, {static_cast<unsigned short>(c.nBitsAllocated)}));
        if (c.bDropSamples) manager.DeleteAttribute(0x0028, 0x0002);
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OW", Ramp(12), 12));
        EXPECT_FALSE(r.bOk);
        EXPECT_EQ(r.nErrors, int(c.messages.size())) << r.strLog;
        std::size_t nAt = 0;
        for (const std::string& m : c.messages) {
            const std::size_t nFound = r.strLog.find(m, nAt);
            EXPECT_NE(nFound, std::string::npos) << m << "\n" << r.strLog;
            nAt = nFound == std::string::npos ? nAt : nFound;
        }
    }
}

TEST(PixelNativeRead, HeaderErrors)
{
    Description d;
    AttributeManager manager;
    Describe(manager, d);
    {
        AttributePixelData pixel;
        std::vector<unsigned char> v = ExplicitHeader("OW", false, 0x0011);
        Put32(v, 12);
        PutBytes(v, Ramp(12));
        const ReadResult r = ReadElement(manager, pixel, v);
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find("Tag does not match expected pixel data tag"), std::string::npos);
    }
    {
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, Element("OF", Ramp(12), 12));
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find("VR Mismatch"), std::string::npos);
    }
    {
        AttributeManager bare; // no transfer syntax
        AttributePixelData pixel;
        const ReadResult r = ReadElement(bare, pixel, Element("OW", Ramp(12), 12));
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find("Could not find transfer syntax"), std::string::npos);
    }
}

// Truncated streams at every byte: false, never a crash or overread.
TEST(PixelNativeRead, TruncatedAnywhere)
{
    Description d;
    d.nFrames = 2;
    AttributeManager manager;
    Describe(manager, d);
    const std::vector<unsigned char> full = Element("OW", Ramp(24), 24);
    for (std::size_t n = 0; n < full.size(); ++n) {
        AttributePixelData pixel;
        const ReadResult r = ReadElement(manager, pixel, std::vector<unsigned char>(full.begin(), full.begin() + n));
        EXPECT_FALSE(r.bOk) << n;
    }
}

// Slice memory from the manager's IMemoryManager.
TEST(PixelNativeRead, MemoryManagerTable)
{
    struct Case
    {
        const char* pName;
        MemoryBuffer::MEMORY_POLICY nPolicy;
        int nDeclineFrom;
        bool bOwns;
        bool bManagerKept;
    };
    const Case cases[] = {
        {"borrowed blocks", MemoryBuffer::enumPolicy_DoesNotOwnData, -1, false, true},
        {"given blocks", MemoryBuffer::enumPolicy_OwnsData, -1, true, true},
        {"borrowed, declined after one", MemoryBuffer::enumPolicy_DoesNotOwnData, 1, true, false},
        {"given, declined", MemoryBuffer::enumPolicy_OwnsData, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CheckingManager mm(c.nPolicy, c.nDeclineFrom);
        {
            Description d;
            d.nFrames = 3;
            AttributeManager manager;
            manager.SetMemoryManager(&mm);
            Describe(manager, d);
            AttributePixelData pixel;
            const std::vector<unsigned char> value = Ramp(36);
            const ReadResult r = ReadElement(manager, pixel, Element("OW", value, 36));
            ASSERT_TRUE(r.bOk) << r.strLog;
            EXPECT_EQ(pixel.OwnsPixelData(), c.bOwns);
            EXPECT_EQ(pixel.GetVolume()->GetMemoryManager() == &mm, c.bManagerKept);
            std::vector<unsigned char> all;
            for (int i = 0; i < 3; ++i) PutBytes(all, SliceBytes(*pixel.GetVolume(), i));
            EXPECT_EQ(all, value);
            // Handed on with MoveData and MovePixelDataTo, the blocks travel with the manager.
            const int nReturnedByRead = mm.m_nReturned; // a switch to own memory gives blocks back
            AttributePixelData second;
            ASSERT_TRUE(second.MoveData(pixel));
            Volume vol;
            second.MovePixelDataTo(vol);
            EXPECT_EQ(vol.GetDepth(), 3);
            EXPECT_EQ(vol.GetMemoryManager() == &mm, c.bManagerKept);
            EXPECT_EQ(vol.GetMemoryPolicy() == MemoryPolicy::OWNS_SLICES, c.bOwns);
            pixel.FreeMemory();
            second.FreeMemory();
            EXPECT_EQ(mm.m_nReturned, nReturnedByRead) << "emptied attributes must hand nothing back";
            vol.FreeMemory();
            if (!c.bOwns) {
                EXPECT_EQ(mm.m_nReturned, 3);
            }
        }
        EXPECT_TRUE(mm.m_Live.empty()) << "blocks not given back";
    }
}
