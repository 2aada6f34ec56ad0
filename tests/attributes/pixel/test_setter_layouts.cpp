// The pixel data setters: sizes that the 16-bit Rows, Columns and Number of Frames
// cannot describe are refused with a reason; every layout the setters produce is
// written in every writable syntax and read back to the same pixels.

#include <cstring>
#include <functional>

#include "PixelTestTools.h"
#include "ZlibTestUtil.h"
#include "attributes/AttributePixelDataImpl.h"
#include "attributes/AttributePixelDataWide.h"
#include "core/BufferedInput.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

struct SizeCase
{
    const char* pName;
    std::uint32_t nWidth, nHeight, nDepth; // of the volume
    std::uint16_t nSamples, nPlanar;
    const char* pMessage;                  // empty: accepted
    std::uint32_t nColumns, nFrames;       // expected when accepted
};

// Small volumes (at most 256 KiB of pixels) at and beyond the 16-bit limits.
const SizeCase kSizes[] = {
    {"65535 columns", 65535, 1, 1, 1, 0, "", 65535, 1},
    {"65536 columns", 65536, 1, 1, 1, 0, "Pixel data Columns (65536) exceeds the maximum of 65535", 0, 0},
    {"65536 rows", 1, 65536, 1, 1, 0, "Pixel data Rows (65536) exceeds the maximum of 65535", 0, 0},
    {"65536 frames of 1 x 1", 1, 1, 65536, 1, 0, "Pixel data Number of Frames (65536) exceeds the maximum of 65535", 0, 0},
    {"RGB 65535 columns", 196605, 1, 1, 3, 0, "", 65535, 1},
    {"RGB 65536 columns", 196608, 1, 1, 3, 0, "Pixel data Columns (65536) exceeds the maximum of 65535", 0, 0},
    {"RGB planar 65536 columns", 65536, 1, 3, 3, 1, "Pixel data Columns (65536) exceeds the maximum of 65535", 0, 0},
    {"RGB planar 30000 frames", 1, 1, 90000, 3, 1, "", 1, 30000},
    {"RGB planar 65536 frames", 1, 1, 196608, 3, 1,
     "Pixel data Number of Frames (65536) exceeds the maximum of 65535", 0, 0},
    {"width not whole pixels", 10, 2, 1, 3, 0, "Pixel data width (10) is not a multiple of the samples per pixel (3)", 0, 0},
    // Planes beyond the last whole frame are not described (whole frames are counted).
    {"planes not whole frames", 2, 2, 4, 3, 1, "", 2, 1},
};

// Runs one setter over the size table; the attribute type supplies the getters.
template <typename A>
void CheckSizes(ImageDataBase::IMAGE_DATA_TYPE nType, bool bReference)
{
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(std::string(c.pName) + (bReference ? " by reference" : " moved"));
        Volume vol;
        ASSERT_TRUE(vol.Allocate(nType, c.nWidth, c.nHeight, c.nDepth));
        ASSERT_EQ(std::uint32_t(vol.GetDepth()), c.nDepth);
        A pixel;
        ErrorLog log;
        const bool bOk = bReference ? pixel.SetPixelDataByReference(vol, c.nSamples, c.nPlanar, log)
                                    : pixel.MovePixelData(vol, c.nSamples, c.nPlanar, log);
        if (!*c.pMessage) {
            ASSERT_TRUE(bOk) << Messages(log);
            EXPECT_EQ(log.NumErrors(), 0);
            EXPECT_EQ(pixel.GetColumns(), c.nColumns);
            EXPECT_EQ(pixel.GetRows(), c.nHeight);
            EXPECT_EQ(std::uint32_t(pixel.GetNumberOfFrames()), c.nFrames);
            continue;
        }
        EXPECT_FALSE(bOk);
        EXPECT_NE(Messages(log).find(c.pMessage), std::string::npos) << Messages(log);
        // Nothing taken: the attribute is empty and the volume keeps its slices.
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
        EXPECT_EQ(pixel.GetColumns(), 0);
        EXPECT_EQ(std::uint32_t(vol.GetDepth()), c.nDepth);
        // The form without a log refuses alike.
        A quiet;
        EXPECT_FALSE(bReference ? quiet.SetPixelDataByReference(vol, c.nSamples, c.nPlanar)
                                : quiet.MovePixelData(vol, c.nSamples, c.nPlanar));
    }
}

} // namespace

TEST(PixelSetterSizes, VolumesBeyondTheDescriptionAreRefused)
{
    CheckSizes<AttributePixelData>(ImageDataBase::enumUnsigned8Bit, false);
    CheckSizes<AttributePixelData>(ImageDataBase::enumUnsigned8Bit, true);
    CheckSizes<AttributePixelData32Bit>(ImageDataBase::enumUnsigned32Bit, false);
    CheckSizes<AttributePixelData32Bit>(ImageDataBase::enumSigned32Bit, true);
}

TEST(PixelSetterSizes, ArraysAndAllocationBeyondTheDescriptionAreRefused)
{
    {
        Array2D<unsigned char> wide;
        ASSERT_TRUE(wide.SetSize(65536, 1));
        AttributePixelData pixel;
        ASSERT_TRUE(pixel.AllocateUnsigned8(2, 2, 1, 1, 0));
        ErrorLog log;
        EXPECT_FALSE(pixel.SetPixelData(wide, log));
        EXPECT_NE(Messages(log).find("Pixel data Columns (65536) exceeds the maximum of 65535"), std::string::npos)
            << Messages(log);
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0); // the earlier pixels are not left behind
        EXPECT_FALSE(pixel.SetPixelData(wide));
    }
    {
        Array2D<short> tall;
        ASSERT_TRUE(tall.SetSize(1, 65536));
        AttributePixelData pixel;
        ErrorLog log;
        EXPECT_FALSE(pixel.SetPixelData(tall, log));
        EXPECT_NE(Messages(log).find("Pixel data Rows (65536)"), std::string::npos) << Messages(log);
    }
    {
        Array3DLarge<unsigned short> deep;
        ASSERT_TRUE(deep.Allocate(1, 1, 65536));
        AttributePixelData pixel;
        ErrorLog log;
        EXPECT_FALSE(pixel.SetPixelData(deep, log));
        EXPECT_NE(Messages(log).find("Pixel data Number of Frames (65536)"), std::string::npos) << Messages(log);
        Array3DLarge<unsigned short> fits;
        ASSERT_TRUE(fits.Allocate(65535, 1, 1));
        EXPECT_TRUE(pixel.SetPixelData(fits, log)) << Messages(log);
        EXPECT_EQ(pixel.GetColumns(), 65535);
    }
    {
        // One colour buffer per frame (or per plane): 65536 frames cannot be described, nor a planar
        // configuration of 2.
        auto buffers = [](std::uint32_t n, std::uint64_t nBytes) {
            Array1D<MemoryBuffer> v;
            EXPECT_TRUE(v.SetSize(n, false));
            for (std::uint32_t i = 0; i < v.GetSize(); ++i) EXPECT_TRUE(v[i].GrowTo(nBytes));
            return v;
        };
        AttributePixelData colour;
        EXPECT_FALSE(colour.SetPixelData3Samples(buffers(65536, 3), 1, 1, 0));
        EXPECT_EQ(colour.GetVolume()->GetDepth(), 0);
        EXPECT_FALSE(colour.SetPixelData3Samples(buffers(3 * 65536, 1), 1, 1, 1));
        EXPECT_TRUE(colour.SetPixelData3Samples(buffers(3 * 65535, 1), 1, 1, 1));
        EXPECT_EQ(colour.GetNumberOfFrames(), 65535u);
        const Array1D<MemoryBuffer> one = buffers(1, 3);
        EXPECT_FALSE(colour.SetPixelData3Samples(one, 1, 1, 2));
        EXPECT_FALSE(colour.SetPixelData3Samples(one[0], 1, 1, 2));
    }
    // Allocation takes 16-bit columns and rows; the frame count is checked.
    AttributePixelData pixel;
    EXPECT_FALSE(pixel.AllocateUnsigned8(1, 1, 65536, 1, 0));
    EXPECT_TRUE(pixel.AllocateUnsigned8(1, 1, 65535, 1, 0));
    AttributePixelData64Bit wide;
    EXPECT_FALSE(wide.AllocateUnsigned(1, 1, 65536, 1, 0));
    EXPECT_TRUE(wide.AllocateUnsigned(1, 1, 30000, 3, 1));
    EXPECT_EQ(wide.GetNumberOfFrames(), 30000);
}

namespace {

// The pixel bytes of a volume, slices one after another.
std::vector<unsigned char> VolumeBytes(const Volume& vol)
{
    std::vector<unsigned char> v;
    for (int i = 0; i < vol.GetDepth(); ++i) PutBytes(v, SliceBytes(vol, std::uint32_t(i)));
    return v;
}

void Fill(unsigned char* p, std::uint64_t n, int nSeed)
{
    for (std::uint64_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>((i * 37 + nSeed * 11 + (i >> 7)) & 0xFF);
}

void FillVolume(Volume& vol)
{
    for (int s = 0; s < vol.GetDepth(); ++s) {
        MemoryBufferConst view;
        ASSERT_TRUE(vol.GetSliceAsBuffer(view, std::uint32_t(s)));
        Fill(const_cast<unsigned char*>(view.GetData()), view.GetSize(), s);
    }
}

MemoryBuffer Buffer(std::uint64_t nSize, int nSeed)
{
    MemoryBuffer b;
    b.GrowTo(nSize);
    Fill(b.GetData(), nSize, nSeed);
    return b;
}

struct Setter
{
    const char* pName;
    std::function<bool(AttributePixelData&, Volume& keep)> fill; // keep: a volume referred to
};

// One case per setter and layout: 8 and 16 bits, 1 and 3 samples, planar 0 and 1.
std::vector<Setter> Setters()
{
    auto fromVolume = [](ImageDataBase::IMAGE_DATA_TYPE nType, std::uint32_t w, std::uint32_t h, std::uint32_t d,
                         std::uint16_t s, std::uint16_t p, bool bReference) {
        return [=](AttributePixelData& pixel, Volume& keep) {
            ErrorLog log;
            if (!keep.Allocate(nType, w, h, d)) return false;
            FillVolume(keep);
            if (bReference) return pixel.SetPixelDataByReference(keep, s, p, log);
            Volume moved;
            moved = keep;
            return pixel.MovePixelData(moved, s, p, log);
        };
    };
    auto allocated = [](int nType, std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p) {
        return [=](AttributePixelData& pixel, Volume&) {
            const bool bOk = nType == 1 ? pixel.AllocateUnsigned8(c, r, f, s, p) : pixel.AllocateSigned16(c, r, f, s, p);
            if (bOk) FillVolume(*pixel.GetVolume());
            return bOk;
        };
    };
    auto colourOne = [](std::uint16_t c, std::uint16_t r, std::uint16_t p) {
        return [=](AttributePixelData& pixel, Volume&) {
            return pixel.SetPixelData3Samples(Buffer(std::uint64_t(c) * r * 3, 1), c, r, p);
        };
    };
    auto colourMany = [](std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t p) {
        return [=](AttributePixelData& pixel, Volume&) {
            const std::uint32_t n = p ? f * 3 : f;
            Array1D<MemoryBuffer> bufs;
            if (!bufs.SetSize(n, false)) return false;
            for (std::uint32_t i = 0; i < n; ++i) bufs[i] = Buffer(p ? std::uint64_t(c) * r : std::uint64_t(c) * r * 3, int(i));
            return pixel.SetPixelData3Samples(bufs, c, r, p);
        };
    };
    return {
        {"Allocate 8-bit grey", allocated(1, 7, 5, 2, 1, 0)},
        {"Allocate 16-bit RGB interleaved", allocated(2, 5, 4, 2, 3, 0)},
        {"Allocate 16-bit RGB planar", allocated(2, 5, 4, 2, 3, 1)},
        {"MovePixelData 16-bit grey", fromVolume(ImageDataBase::enumUnsigned16Bit, 6, 3, 2, 1, 0, false)},
        {"MovePixelData 8-bit RGB planar", fromVolume(ImageDataBase::enumUnsigned8Bit, 5, 3, 6, 3, 1, false)},
        {"SetPixelDataByReference 16-bit RGB interleaved",
         fromVolume(ImageDataBase::enumSigned16Bit, 15, 3, 2, 3, 0, true)},
        {"SetPixelDataByReference 8-bit RGB planar", fromVolume(ImageDataBase::enumUnsigned8Bit, 4, 4, 3, 3, 1, true)},
        {"SetPixelData Array3DLarge 16-bit",
         [](AttributePixelData& pixel, Volume&) {
             Array3DLarge<unsigned short> a;
             if (!a.Allocate(9, 4, 3)) return false;
             for (std::uint32_t f = 0; f < 3; ++f) Fill(reinterpret_cast<unsigned char*>(a.GetSlice(f)->GetBuffer()), 9 * 4 * 2, int(f));
             return pixel.SetPixelData(a);
         }},
        {"SetPixelData Array2D 8-bit signed",
         [](AttributePixelData& pixel, Volume&) {
             Array2D<signed char> a;
             if (!a.SetSize(7, 3)) return false;
             Fill(reinterpret_cast<unsigned char*>(a.GetBuffer()), 21, 5);
             return pixel.SetPixelData(a);
         }},
        {"SetPixelData3Samples one buffer interleaved", colourOne(6, 5, 0)},
        {"SetPixelData3Samples one buffer planar", colourOne(6, 5, 1)},
        {"SetPixelData3Samples buffers interleaved", colourMany(4, 3, 2, 0)},
        {"SetPixelData3Samples buffers planar", colourMany(4, 3, 2, 1)},
    };
}

// Writes the element in the syntax and reads it back (a deflated data set is written
// explicit little endian and deflated, the way a deflated file holds it).
bool RoundTrip(AttributePixelData& pixel, const char* pSyntax, AttributePixelData& back, std::string& strLog)
{
    const std::string ts = pSyntax;
    const bool bDeflated = ts == kDeflated;
    const bool bBig = ts == kBigEndian;
    const bool bExplicit = ts != kImplicit;
    AttributeManager writer;
    Describe(writer, DescriptionOf(pixel, bDeflated ? kExplicit : pSyntax));
    MemoryFile file;
    ZorvaTest::OpenStream(file, bBig ? 1 : 0);
    ErrorLog log;
    if (!pixel.Write(file, log, bExplicit, writer)) {
        strLog = "write: " + Messages(log);
        return false;
    }
    AttributeManager reader;
    Describe(reader, DescriptionOf(pixel, pSyntax));
    bool bRead = false;
    if (bDeflated) {
        MemoryFile source;
        ZorvaTest::StreamFrom(source, ZorvaTest::RawDeflate(ZorvaTest::StreamBytes(file)));
        BufferedInput input(&source, 8192);
        bRead = input.TurnOnZlibDecompression(0) && back.ReadWithVRCheck(input, log, true, &reader) && input.IsAtEnd();
    } else {
        file.SeekToBeginning();
        bRead = back.ReadWithVRCheck(file, log, bExplicit, &reader) && file.GetCurrentPosition() == file.GetSize();
    }
    strLog = Messages(log);
    return bRead && log.NumErrors() == 0 && log.NumWarnings() == 0;
}

} // namespace

TEST(PixelSetterLayouts, EveryLayoutIsWrittenInEverySyntax)
{
    const char* syntaxes[] = {kImplicit, kExplicit, kExtended, kBigEndian, kDeflated, kJpeg, kRle};
    for (const Setter& setter : Setters())
        for (const char* pSyntax : syntaxes) {
            SCOPED_TRACE(std::string(setter.pName) + " in " + pSyntax);
            AttributePixelData pixel;
            Volume keep;
            ASSERT_TRUE(setter.fill(pixel, keep));
            const std::vector<unsigned char> expected = VolumeBytes(*pixel.GetVolume());
            ASSERT_FALSE(expected.empty());
            AttributePixelData back;
            std::string strLog;
            ASSERT_TRUE(RoundTrip(pixel, pSyntax, back, strLog)) << strLog;
            EXPECT_EQ(back.GetColumns(), pixel.GetColumns());
            EXPECT_EQ(back.GetRows(), pixel.GetRows());
            EXPECT_EQ(back.GetNumberOfFrames(), pixel.GetNumberOfFrames());
            EXPECT_EQ(back.GetSamplesPerPixel(), pixel.GetSamplesPerPixel());
            EXPECT_EQ(back.GetPlanarConfiguration(), pixel.GetPlanarConfiguration());
            EXPECT_EQ(back.GetBitsAllocated(), pixel.GetBitsAllocated());
            EXPECT_EQ(back.IsUnsigned(), pixel.IsUnsigned());
            EXPECT_TRUE(VolumeBytes(*back.GetVolume()) == expected);
        }
}

// A description that disagrees with the volume (as a caller may leave it by changing the
// implementation's fields) is refused in every syntax, with the reason, before a pixel is
// written: a native value would otherwise be read back as other frames.
TEST(PixelSetterLayouts, DescriptionThatDisagreesIsRefused)
{
    struct Change
    {
        const char* pName;
        std::function<void(AttributePixelData::ImplAttributePixelData&)> apply;
    };
    const Change changes[] = {
        {"one frame more", [](AttributePixelData::ImplAttributePixelData& i) { ++i.m_nNumberOfFrames; }},
        {"one column less", [](AttributePixelData::ImplAttributePixelData& i) { --i.m_nColumns; }},
        {"RGB instead of grey", [](AttributePixelData::ImplAttributePixelData& i) { i.m_nSamplesPerPixel = 3; }},
    };
    for (const Change& change : changes)
        for (const char* pSyntax : {kExplicit, kImplicit, kExtended, kBigEndian, kJpeg, kRle}) {
            SCOPED_TRACE(std::string(change.pName) + " in " + pSyntax);
            AttributePixelData pixel;
            ASSERT_TRUE(pixel.AllocateUnsigned16(4, 3, 2, 1, 0));
            FillVolume(*pixel.GetVolume());
            change.apply(*pixel.GetImpl());
            AttributeManager owner;
            Describe(owner, DescriptionOf(pixel, pSyntax));
            MemoryFile file;
            ZorvaTest::OpenStream(file, std::string(pSyntax) == kBigEndian ? 1 : 0);
            ErrorLog log;
            EXPECT_FALSE(pixel.Write(file, log, std::string(pSyntax) != kImplicit, owner));
            EXPECT_NE(Messages(log).find("Pixel data volume does not match its description"), std::string::npos)
                << Messages(log);
            EXPECT_LE(file.GetSize(), 12u); // no pixel written
        }
}
