// Wide pixel data (OL, OD, OF) read from a stream: description checks, the
// element length against the description and the stream, layouts.

#include <cstring>

#include "PixelTestTools.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributePixelDataWideImpl.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

struct Wide
{
    const char* pVR;
    std::uint16_t nElement;
    int nBits;
    bool b64Length;
    bool bReserved;
};
const Wide kOL = {"OL", 0x0011, 32, false, true};
const Wide kOD = {"OD", 0x0012, 64, true, false};
const Wide kOF = {"OF", 0x0013, 32, false, true};

std::vector<unsigned char> WideElement(const Wide& w, std::uint64_t nLength, std::size_t nValueBytes, bool b64 = false)
{
    std::vector<unsigned char> v;
    Put16(v, 0x7FE0);
    Put16(v, w.nElement);
    v.push_back(w.pVR[0]);
    v.push_back(w.pVR[1]);
    if (w.bReserved) Put16(v, 0);
    if (w.b64Length || b64)
        Put64(v, nLength);
    else
        Put32(v, static_cast<std::uint32_t>(nLength));
    for (std::size_t i = 0; i < nValueBytes; ++i) v.push_back(static_cast<unsigned char>(i * 3 + 1));
    return v;
}

template <class A>
bool ReadWide(A& attribute, AttributeManager& m, const std::vector<unsigned char>& bytes, std::string& strLog,
              std::uint64_t* pPosition = nullptr, int nPath = 0, int* pWarnings = nullptr)
{
    MemoryFile file;
    ZorvaTest::StreamFrom(file, bytes);
    ErrorLog log;
    for (int i = 0; i < nPath; ++i) log.PushPath(Tag(0x0040, 0x0100));
    const bool b = attribute.ReadWithVRCheck(file, log, true, &m);
    strLog = Messages(log);
    if (pPosition) *pPosition = file.GetCurrentPosition();
    if (pWarnings) *pWarnings = log.NumWarnings();
    return b;
}

Description WideDesc(int nBits, std::uint16_t c, std::uint16_t r, int f, std::uint16_t s = 1, std::uint16_t p = 0,
                     const char* pSyntax = "1.2.840.10008.1.2.1")
{
    Description d;
    d.nBitsAllocated = d.nBitsStored = static_cast<std::uint16_t>(nBits);
    d.nHighBit = static_cast<std::uint16_t>(nBits - 1);
    d.nColumns = c;
    d.nRows = r;
    d.nFrames = f;
    d.nSamples = s;
    d.nPlanar = p;
    d.pSyntax = pSyntax;
    return d;
}

} // namespace

TEST(PixelWideRead, LayoutTable)
{
    struct Case
    {
        const char* pName;
        std::uint16_t nSamples, nPlanar;
        int nFrames;
        int nWidth, nHeight, nDepth;
    };
    const Case cases[] = {
        {"rgb planar", 3, 1, 2, 10, 20, 6},
        {"rgb interleaved", 3, 0, 2, 30, 20, 2},
        {"no number of frames", 1, 0, -1, 10, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, WideDesc(64, 10, 20, c.nFrames, c.nSamples, c.nPlanar));
        const std::size_t n = std::size_t(c.nWidth) * c.nHeight * c.nDepth * 8;
        AttributePixelData64Bit od;
        std::string strLog;
        ASSERT_TRUE(ReadWide(od, m, WideElement(kOD, n, n), strLog)) << strLog;
        EXPECT_EQ(od.GetVolume()->GetWidth(), c.nWidth);
        EXPECT_EQ(od.GetVolume()->GetHeight(), c.nHeight);
        EXPECT_EQ(od.GetVolume()->GetDepth(), c.nDepth);
    }
}

TEST(PixelWideRead, DescriptionErrorTable)
{
    struct Case
    {
        const char* pName;
        Wide w;
        Description d;
        const char* pSyntax;
        std::vector<std::string> messages;
    };
    Description noStored = WideDesc(64, 2, 2, 1);
    const Case cases[] = {
        {"16 bits into OD", kOD, WideDesc(16, 2, 2, 1), "1.2.840.10008.1.2.1", {"Bits allocated (0x0020, 0x0100) must be 64"}},
        {"no bits stored", kOD, noStored, "1.2.840.10008.1.2.1",
         {"Could not find bits stored (0x0028, 0x0101)", "Packed data not supported for 64 bit pixel data"}},
        {"two samples", kOL, WideDesc(32, 10, 20, 2, 2, 0), "1.2.840.10008.1.2.1",
         {"Failed to allocated volume. Dims (10, 20, 2), Samples Per Pixel = 2, Planar Configuration = 0"}},
        {"JPEG syntax", kOF, WideDesc(32, 2, 2, 1), "1.2.840.10008.1.2.4.70",
         {"Only uncompressed data transfer syntaxes supported for 32 bit pixel data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Description d = c.d;
        d.pSyntax = c.pSyntax;
        Describe(m, d);
        if (std::string(c.pName) == "no bits stored") m.DeleteAttribute(0x0028, 0x0101);
        const std::size_t n = std::size_t(d.nColumns) * d.nRows * std::max(d.nFrames, 1) * d.nSamples * (c.w.nBits / 8);
        std::string strLog;
        bool bOk = false;
        if (c.w.nElement == 0x0011) {
            AttributePixelData32Bit a;
            bOk = ReadWide(a, m, WideElement(c.w, n, n), strLog);
        } else if (c.w.nElement == 0x0012) {
            AttributePixelData64Bit a;
            bOk = ReadWide(a, m, WideElement(c.w, n, n), strLog);
        } else {
            AttributePixelData32BitFloat a;
            bOk = ReadWide(a, m, WideElement(c.w, n, n), strLog);
        }
        EXPECT_FALSE(bOk);
        for (const std::string& s : c.messages) EXPECT_NE(strLog.find(s), std::string::npos) << strLog;
    }
}

// The element length must be Rows x Columns x Frames x Samples x bytes, and in the stream.
TEST(PixelWideRead, LengthTable)
{
    struct Case
    {
        const char* pName;
        std::uint64_t nLength;
        std::size_t nValueBytes;
        int nPath;
        bool bOk;
        bool bPositionAtEnd;
        const char* pMessage;
    };
    const std::uint64_t nRight = 4 * 3 * 2 * 4; // 4 x 3, 2 frames, OL
    const Case cases[] = {
        {"exact", nRight, nRight, 0, true, true, ""},
        {"too short at top level", nRight - 4, nRight - 4, 0, false, true, "does not match expected size (96)"},
        {"too long in a sequence", nRight + 8, nRight + 8, 1, true, true, "Skipping data."},
        {"beyond the stream", 0xFFFFFFF0u, nRight, 0, false, false, "exceeds the bytes left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, WideDesc(32, 4, 3, 2));
        AttributePixelData32Bit ol;
        std::string strLog;
        std::uint64_t nPos = 0;
        const std::vector<unsigned char> bytes = WideElement(kOL, c.nLength, c.nValueBytes);
        EXPECT_EQ(ReadWide(ol, m, bytes, strLog, &nPos, c.nPath), c.bOk) << strLog;
        if (c.bPositionAtEnd) { EXPECT_EQ(nPos, bytes.size()); }
        if (*c.pMessage) {
            EXPECT_NE(strLog.find(c.pMessage), std::string::npos) << strLog;
        }
        if (std::string(c.pName) != "exact") {
            EXPECT_EQ(ol.GetVolume()->GetDepth(), 0);
        }
    }
}

TEST(PixelWideRead, ExtendedSyntaxUses64BitLength)
{
    AttributeManager m;
    Describe(m, WideDesc(32, 2, 2, 1, 1, 0, "1.2.840.10008.1.2.1.64"));
    AttributePixelData32BitFloat of;
    std::string strLog;
    ASSERT_TRUE(ReadWide(of, m, WideElement(kOF, 16, 16, true), strLog)) << strLog;
    EXPECT_EQ(of.GetVolume()->GetDepth(), 1);
}

// Write and read back in explicit VR little and big endian.
TEST(PixelWideRead, RoundTripByteOrders)
{
    for (int nEndian : {0, 1}) {
        SCOPED_TRACE(nEndian);
        const char* pSyntax = nEndian ? "1.2.840.10008.1.2.2" : "1.2.840.10008.1.2.1";
        AttributePixelData32Bit ol;
        ASSERT_TRUE(ol.AllocateSigned(3, 2, 2, 1, 0));
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < 6; ++i) ol.GetSigned32()->GetSlice(s)->GetBuffer()[i] = -100000 * (i + 1) + s;
        AttributeManager m;
        Description d = WideDesc(32, 3, 2, 2, 1, 0, pSyntax);
        d.nPixelRepresentation = 1;
        Describe(m, d);
        MemoryFile file;
        ZorvaTest::OpenStream(file, nEndian);
        ErrorLog log;
        ASSERT_TRUE(ol.Write(file, log, true, m)) << Messages(log);
        file.SeekToBeginning();
        AttributePixelData32Bit back;
        ASSERT_TRUE(back.ReadWithVRCheck(file, log, true, &m)) << Messages(log);
        EXPECT_TRUE(back == ol);
    }
}
