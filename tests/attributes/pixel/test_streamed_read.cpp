// Native Pixel Data in a deflated data set: frames are read one at a time from
// the inflating input, which holds little more than a frame of inflated bytes;
// a stream that ends early fails at the first frame it lacks.

#include <algorithm>
#include <cstring>

#include "PixelTestTools.h"
#include "attributes/AttributePixelDataImpl.h"
#include "core/BufferedInput.h"
#include "memory/Volume.h"
#include "ZlibTestUtil.h"

using namespace ZORVA;
using namespace PixelTest;

TEST(PixelStreamedRead, FramesComeFromAnInflatingInputOneAtATime)
{
    struct Case
    {
        const char* pName;
        std::uint16_t nBits, nRows, nColumns, nSamples, nPlanar;
        int nFrames;
        std::uint64_t nPresent; // value bytes in the stream (the rest is missing)
        bool bOk;
        const char* pMessage;
    };
    const std::uint64_t k16 = 256u * 256u * 2u * 48u;
    const Case cases[] = {
        {"16-bit, 48 frames", 16, 256, 256, 1, 0, 48, k16, true, ""},
        {"8-bit RGB planar, 20 frames", 8, 200, 300, 3, 1, 20, 200u * 300u * 3u * 20u, true, ""},
        {"8-bit odd, padded", 8, 3, 5, 1, 0, 3, 46, true, ""},
        {"16-bit, stream ends in frame 30", 16, 256, 256, 1, 0, 48, 256u * 256u * 2u * 29u + 1000u, false,
         "Pixel data length (6291456) exceeds the bytes left in the stream (3802088)"},
        {"16-bit, stream ends before the data", 16, 256, 256, 1, 0, 48, 0, false,
         "Pixel data length (6291456) exceeds the bytes left in the stream (0)"},
        // A 4 GiB frame announced by a 1 KiB stream: refused before any room is made.
        {"16-bit 46340 x 46340, 1 KiB present", 16, 46340, 46340, 1, 0, 1, 1024, false,
         "Pixel data length (4294791200) exceeds the bytes left in the stream (1024)"},
    };
    for (const Case& c : cases) {
        Description d;
        d.nBitsAllocated = d.nBitsStored = c.nBits;
        d.nHighBit = c.nBits - 1;
        d.nRows = c.nRows;
        d.nColumns = c.nColumns;
        d.nSamples = c.nSamples;
        d.nPlanar = c.nPlanar;
        d.nFrames = c.nFrames;
        d.pSyntax = kDeflated;
        AttributeManager manager;
        Describe(manager, d);
        CheckingManager memory(MemoryBuffer::enumPolicy_DoesNotOwnData);
        manager.SetMemoryManager(&memory);

        std::uint64_t nLength = std::uint64_t(c.nRows) * c.nColumns * c.nSamples * (c.nBits / 8) * c.nFrames;
        const std::uint64_t nValue = nLength + (nLength % 2);
        // The bytes present in the stream (the pad byte, when there is one, is 0).
        std::vector<unsigned char> vValue(static_cast<std::size_t>(std::min(c.nPresent, nValue)));
        for (std::size_t i = 0; i < vValue.size(); ++i) vValue[i] = static_cast<unsigned char>((i * 7) ^ (i >> 11));
        if (vValue.size() > nLength) vValue.back() = 0;
        std::vector<unsigned char> v = ExplicitHeader(c.nBits == 8 ? "OB" : "OW");
        Put32(v, static_cast<std::uint32_t>(nValue));
        PutBytes(v, vValue);

        MemoryFile source;
        ZorvaTest::StreamFrom(source, ZorvaTest::RawDeflate(v));
        BufferedInput input(&source, 8192);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0)) << c.pName;
        AttributePixelData pixel;
        ErrorLog log;
        EXPECT_EQ(pixel.ReadWithVRCheck(input, log, true, &manager), c.bOk) << c.pName << ": " << Messages(log);
        // Never more than a few frames' worth of inflated bytes held at once, nor more
        // than the stream has.
        const std::uint64_t nFrame = std::uint64_t(c.nRows) * c.nColumns * c.nSamples * (c.nBits / 8);
        EXPECT_LE(input.GetOutputCapacity(), std::max<std::uint64_t>(4 * std::min(nFrame, c.nPresent), 1u << 20))
            << c.pName;
        if (!c.bOk) {
            EXPECT_NE(Messages(log).find(c.pMessage), std::string::npos) << c.pName << ": " << Messages(log);
            // Room only for the frames the stream holds.
            EXPECT_LE(std::uint64_t(memory.m_nAllocated), c.nPresent / nFrame) << c.pName;
            continue;
        }
        EXPECT_EQ(log.NumErrors(), 0) << c.pName;
        EXPECT_TRUE(input.IsAtEnd()) << c.pName;
        const Volume* pVol = pixel.GetVolume();
        ASSERT_NE(pVol, nullptr) << c.pName;
        const int nSlices = c.nPlanar ? c.nFrames * c.nSamples : c.nFrames;
        ASSERT_EQ(pVol->GetDepth(), nSlices) << c.pName;
        std::vector<unsigned char> vBack;
        for (int i = 0; i < nSlices; ++i) PutBytes(vBack, SliceBytes(*pVol, i));
        vValue.resize(static_cast<std::size_t>(nLength));
        EXPECT_TRUE(vBack == vValue) << c.pName;
    }
}

// Without a memory manager the slices are the toolkit's own: each frame is inflated
// straight into its slice (the input's output buffer never grows to a frame), and
// samples stored in fewer bits than allocated straight into the one buffer they are
// unpacked from. A short or damaged stream still fails with its reason.
TEST(PixelStreamedRead, FramesInflateStraightIntoToolkitSlices)
{
    struct Case
    {
        const char* pName;
        std::uint16_t nBits, nStored, nRows, nColumns, nSamples;
        int nFrames;
        std::uint64_t nPresent; // value bytes in the stream (UINT64_MAX: all)
        int nDamage;            // 0 none, 1 deflate stream cut inside the value, 2 corrupt inside it
        const char* pMessage;   // nullptr: the read succeeds
    };
    const std::uint64_t kFrame = 512u * 512u * 2u;
    const Case cases[] = {
        {"16-bit 512 x 512, 8 frames", 16, 16, 512, 512, 1, 8, UINT64_MAX, 0, nullptr},
        {"12 of 16 bits, 512 x 512, 4 frames", 16, 12, 512, 512, 1, 4, UINT64_MAX, 0, nullptr},
        {"8-bit RGB 300 x 200, 5 frames", 8, 8, 200, 300, 3, 5, UINT64_MAX, 0, nullptr},
        {"stream ends in frame 5", 16, 16, 512, 512, 1, 8, 4 * kFrame + 777, 0,
         "Pixel data length (4194304) exceeds the bytes left in the stream (2097929)"},
        {"12 of 16 bits, stream ends early", 16, 12, 512, 512, 1, 4, 3 * kFrame, 0,
         "Pixel data length (2097152) exceeds the bytes left in the stream (1572864)"},
        {"deflate stream cut in frame 3", 16, 16, 512, 512, 1, 8, UINT64_MAX, 1,
         "Deflated data ends before the end of its deflate stream"},
        {"corrupt deflate data in frame 5", 16, 16, 512, 512, 1, 8, UINT64_MAX, 2,
         "Deflated data is corrupt (invalid block type)"},
        {"16-bit 46340 x 46340, 1 KiB present", 16, 16, 46340, 46340, 1, 1, 1024, 0,
         "Pixel data length (4294791200) exceeds the bytes left in the stream (1024)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Description d;
        d.nBitsAllocated = c.nBits;
        d.nBitsStored = c.nStored;
        d.nHighBit = c.nStored - 1;
        d.nRows = c.nRows;
        d.nColumns = c.nColumns;
        d.nSamples = c.nSamples;
        d.nFrames = c.nFrames;
        d.pSyntax = kDeflated;
        AttributeManager manager;
        Describe(manager, d);

        const std::uint64_t nFrame = std::uint64_t(c.nRows) * c.nColumns * c.nSamples * (c.nBits / 8);
        const std::uint64_t nLength = nFrame * c.nFrames;
        std::vector<unsigned char> vValue(static_cast<std::size_t>(std::min(c.nPresent, nLength)));
        for (std::size_t i = 0; i < vValue.size(); ++i) vValue[i] = static_cast<unsigned char>((i >> 10) + (i % 3));
        if (c.nStored == 12)
            for (std::size_t i = 1; i < vValue.size(); i += 2) vValue[i] &= 0x0F;
        std::vector<unsigned char> v = ExplicitHeader(c.nBits == 8 ? "OB" : "OW");
        Put32(v, static_cast<std::uint32_t>(nLength));
        PutBytes(v, vValue);
        std::vector<unsigned char> vDeflated = ZorvaTest::RawDeflate(v);
        if (c.nDamage == 1) vDeflated.resize(vDeflated.size() * 5 / 16);
        if (c.nDamage == 2) {
            // The first half deflated up to a full flush, then a block of the reserved type.
            z_stream z{};
            ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
            vDeflated.assign(v.size() + 1024, 0);
            z.next_in = v.data();
            z.avail_in = static_cast<uInt>(v.size() / 2);
            z.next_out = vDeflated.data();
            z.avail_out = static_cast<uInt>(vDeflated.size());
            deflate(&z, Z_FULL_FLUSH);
            vDeflated.resize(vDeflated.size() - z.avail_out);
            deflateEnd(&z);
            vDeflated.push_back(0x06);
            vDeflated.insert(vDeflated.end(), 64, 0x55);
        }

        MemoryFile source;
        ZorvaTest::StreamFrom(source, vDeflated);
        BufferedInput input(&source, 8192);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        AttributePixelData pixel;
        ErrorLog log;
        EXPECT_EQ(pixel.ReadWithVRCheck(input, log, true, &manager), c.pMessage == nullptr) << Messages(log);
        if (c.pMessage) {
            EXPECT_NE(Messages(log).find(c.pMessage), std::string::npos) << Messages(log);
            continue;
        }
        EXPECT_EQ(log.NumErrors(), 0);
        EXPECT_TRUE(input.IsAtEnd());
        // The output buffer held the small reads' look-ahead, never a frame (a failed
        // read puts back what it inflated, to be read or measured).
        EXPECT_LE(input.GetOutputCapacity(), 256u << 10);
        const Volume* pVol = pixel.GetVolume();
        ASSERT_NE(pVol, nullptr);
        ASSERT_EQ(pVol->GetDepth(), c.nFrames);
        std::vector<unsigned char> vBack;
        for (int i = 0; i < c.nFrames; ++i) PutBytes(vBack, SliceBytes(*pVol, i));
        EXPECT_TRUE(vBack == vValue);
    }
}
