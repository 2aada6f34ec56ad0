// Compressed Pixel Data reading: single images, fragments, regrouping, frame
// count repair, malformed items and dimension checks.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "PixelTestTools.h"
#include "attributes/AttributePixelDataImpl.h"
#include "core/ThreadPool.h"
#include "dicosfile/codecs/Codecs.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

MemoryBuffer Frame16(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples, int nSeed)
{
    MemoryBuffer b;
    b.GrowTo(std::uint64_t(nColumns) * nRows * nSamples * 2);
    for (std::uint64_t i = 0; i < b.GetSize() / 2; ++i) {
        const std::uint16_t v = static_cast<std::uint16_t>(i * 977 + nSeed * 4099);
        std::memcpy(b.GetData() + 2 * i, &v, 2);
    }
    return b;
}

std::vector<unsigned char> Bytes(const MemoryBuffer& b) { return std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetSize()); }

std::vector<unsigned char> Rle(const MemoryBuffer& frame, std::uint16_t c, std::uint16_t r, std::uint32_t s)
{
    MemoryBuffer out;
    EXPECT_TRUE(EncodeRLE(frame, c, r, s, 2, out));
    return Bytes(out);
}

std::vector<unsigned char> Jpeg(const MemoryBuffer& frame, std::uint16_t c, std::uint16_t r, std::uint32_t s)
{
    MemoryBuffer out;
    EXPECT_TRUE(EncodeJPEGLossless16Bit(frame, c, r, s, out));
    return Bytes(out);
}

// A JPEG 2000 codestream (or a JP2 file) of a 16-bit frame made by OpenJPEG's
// opj_compress (bounded subprocess) in strDir; empty when the tool fails.
std::vector<unsigned char> J2k(const MemoryBuffer& frame, std::uint16_t c, std::uint16_t r, const std::string& strDir,
                               int nIndex, bool bJp2 = false)
{
    // PGM with 16-bit big-endian samples.
    std::string pgm = "P5\n" + std::to_string(c) + " " + std::to_string(r) + "\n65535\n";
    for (std::uint64_t i = 0; i < frame.GetSize(); i += 2) {
        pgm.push_back(static_cast<char>(frame.GetData()[i + 1]));
        pgm.push_back(static_cast<char>(frame.GetData()[i]));
    }
    const std::string strIn = strDir + "/f" + std::to_string(nIndex) + ".pgm";
    const std::string strOut = strDir + "/f" + std::to_string(nIndex) + (bJp2 ? ".jp2" : ".j2k");
    std::vector<unsigned char> code;
    FILE* pFile = std::fopen(strIn.c_str(), "wb");
    if (!pFile) return code;
    std::fwrite(pgm.data(), 1, pgm.size(), pFile);
    std::fclose(pFile);
    if (std::system(("timeout 60 opj_compress -i " + strIn + " -o " + strOut + " -n 1 > /dev/null 2>&1").c_str()) != 0)
        return code;
    pFile = std::fopen(strOut.c_str(), "rb");
    if (!pFile) return code;
    int ch;
    while ((ch = std::fgetc(pFile)) != EOF) code.push_back(static_cast<unsigned char>(ch));
    std::fclose(pFile);
    return code;
}

// Encapsulated value: header, undefined length, empty offset table, the items, the delimiter.
std::vector<unsigned char> Encapsulated(const std::vector<std::vector<unsigned char>>& items, bool bDelimiter = true,
                                        std::uint16_t nItemElement = 0xE000)
{
    std::vector<unsigned char> v = ExplicitHeader("OB");
    Put32(v, 0xFFFFFFFF);
    Put16(v, 0xFFFE);
    Put16(v, 0xE000);
    Put32(v, 0);
    for (std::vector<unsigned char> item : items) {
        if (item.size() % 2) item.push_back(0);
        Put16(v, 0xFFFE);
        Put16(v, nItemElement);
        Put32(v, std::uint32_t(item.size()));
        PutBytes(v, item);
    }
    if (bDelimiter) {
        Put16(v, 0xFFFE);
        Put16(v, 0xE0DD);
        Put32(v, 0);
    }
    return v;
}

struct Read
{
    bool bOk;
    std::string strLog;
    int nErrors, nWarnings;
};

Read ReadPixel(AttributeManager& manager, AttributePixelData& pixel, const std::vector<unsigned char>& bytes)
{
    MemoryFile file;
    ZorvaTest::StreamFrom(file, bytes);
    ErrorLog log;
    Read r;
    r.bOk = pixel.ReadWithVRCheck(file, log, true, &manager);
    r.strLog = Messages(log);
    r.nErrors = log.NumErrors();
    r.nWarnings = log.NumWarnings();
    return r;
}

Description Desc16(const char* pSyntax, std::uint16_t c, std::uint16_t r, int nFrames, std::uint16_t s = 1,
                   std::uint16_t p = 0)
{
    Description d;
    d.pSyntax = pSyntax;
    d.nColumns = c;
    d.nRows = r;
    d.nFrames = nFrames;
    d.nSamples = s;
    d.nPlanar = p;
    return d;
}

} // namespace

TEST(PixelCompressedRead, RleThreeFramesInThreeFragments)
{
    AttributeManager m;
    Describe(m, Desc16(kRle, 6, 4, 3));
    std::vector<std::vector<unsigned char>> items;
    std::vector<MemoryBuffer> frames;
    for (int f = 0; f < 3; ++f) {
        frames.push_back(Frame16(6, 4, 1, f));
        items.push_back(Rle(frames.back(), 6, 4, 1));
    }
    AttributePixelData pixel;
    const Read r = ReadPixel(m, pixel, Encapsulated(items));
    ASSERT_TRUE(r.bOk) << r.strLog;
    EXPECT_EQ(r.nErrors + r.nWarnings, 0) << r.strLog;
    ASSERT_EQ(pixel.GetVolume()->GetDepth(), 3);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(SliceBytes(*pixel.GetVolume(), f), Bytes(frames[f]));
}

TEST(PixelCompressedRead, RgbPlanarRleIsSplitIntoPlanes)
{
    AttributeManager m;
    Describe(m, Desc16(kRle, 3, 2, 1, 3, 1));
    const MemoryBuffer frame = Frame16(3, 2, 3, 7); // interleaved
    AttributePixelData pixel;
    const Read r = ReadPixel(m, pixel, Encapsulated({Rle(frame, 3, 2, 3)}));
    ASSERT_TRUE(r.bOk) << r.strLog;
    ASSERT_EQ(pixel.GetVolume()->GetDepth(), 3);
    const std::uint16_t* pIn = reinterpret_cast<const std::uint16_t*>(frame.GetData());
    for (int s = 0; s < 3; ++s) {
        const std::vector<unsigned char> plane = SliceBytes(*pixel.GetVolume(), s);
        for (int i = 0; i < 6; ++i) {
            std::uint16_t v;
            std::memcpy(&v, &plane[2 * i], 2);
            EXPECT_EQ(v, pIn[i * 3 + s]);
        }
    }
}

TEST(PixelCompressedRead, JpegFramesSplitIntoHalvesAreRegrouped)
{
    AttributeManager m;
    Describe(m, Desc16(kJpeg, 8, 6, 2));
    std::vector<std::vector<unsigned char>> items;
    std::vector<unsigned char> expected;
    for (int f = 0; f < 2; ++f) {
        const MemoryBuffer whole = Frame16(8, 6, 1, f + 3);
        PutBytes(expected, Bytes(whole));
        for (int h = 0; h < 2; ++h) {
            MemoryBuffer half;
            half.GrowTo(8 * 3 * 2);
            std::memcpy(half.GetData(), whole.GetData() + h * 8 * 3 * 2, 8 * 3 * 2);
            items.push_back(Jpeg(half, 8, 3, 1));
        }
    }
    AttributePixelData pixel;
    const Read r = ReadPixel(m, pixel, Encapsulated(items));
    ASSERT_TRUE(r.bOk) << r.strLog;
    ASSERT_EQ(pixel.GetVolume()->GetDepth(), 2);
    std::vector<unsigned char> all = SliceBytes(*pixel.GetVolume(), 0);
    PutBytes(all, SliceBytes(*pixel.GetVolume(), 1));
    EXPECT_EQ(all, expected);
}

// One codestream split across several items (as other toolkits write long frames).
TEST(PixelCompressedRead, JpegCodestreamAcrossItems)
{
    AttributeManager m;
    Describe(m, Desc16(kJpeg, 8, 6, 2));
    std::vector<std::vector<unsigned char>> items;
    std::vector<unsigned char> expected;
    for (int f = 0; f < 2; ++f) {
        const MemoryBuffer frame = Frame16(8, 6, 1, f);
        PutBytes(expected, Bytes(frame));
        std::vector<unsigned char> code = Jpeg(frame, 8, 6, 1);
        if (code.size() % 2) code.push_back(0);
        const std::size_t nHalf = (code.size() / 4) * 2;
        items.emplace_back(code.begin(), code.begin() + nHalf);
        items.emplace_back(code.begin() + nHalf, code.end());
    }
    AttributePixelData pixel;
    const Read r = ReadPixel(m, pixel, Encapsulated(items));
    ASSERT_TRUE(r.bOk) << r.strLog;
    std::vector<unsigned char> all = SliceBytes(*pixel.GetVolume(), 0);
    PutBytes(all, SliceBytes(*pixel.GetVolume(), 1));
    EXPECT_EQ(all, expected);
}

// The items joined into a frame are that frame's codestream. What follows its end marker
// in the item that holds it is the writer's (0x00 or 0xFF padding, a JP2 box) and is not
// examined, as other readers do not; an item that begins after the end holds no byte of
// the codestream: more than padding there fails the read with a message that names the
// frame, whether it is a following frame whose start marker was damaged or garbage after
// the last frame. RLE joins no items: there such an item is a frame of its own that does
// not decode. Each row is read with one decoding thread and with several.
TEST(PixelCompressedRead, BytesAfterTheCodestreamTable)
{
    enum Coding { JPEG, RLE, J2K, JP2 };
    struct Syntax
    {
        const char* pName;
        const char* pUid;
        Coding nCoding;
    };
    std::vector<Syntax> syntaxes = {{"JPEG", kJpeg, JPEG}, {"RLE", kRle, RLE}};
    if (std::system("command -v opj_compress > /dev/null 2>&1") == 0) {
        syntaxes.push_back({"JPEG 2000", "1.2.840.10008.1.2.4.90", J2K});
        syntaxes.push_back({"JPEG 2000 in JP2 files", "1.2.840.10008.1.2.4.90", JP2});
    }
    char dir[] = "/tmp/zorva_pixel_tail_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const unsigned nThreadsBefore = GetCodecThreadCountSetting();
    typedef std::vector<unsigned char> Item;
    // An item of bytes; the items of odd length get a zero byte when they are encapsulated.
    const auto join = [](Item a, const Item& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    for (const Syntax& syntax : syntaxes) {
        const char* pSyntax = syntax.pUid;
        std::vector<Item> codes;
        std::vector<unsigned char> expected;
        std::uint64_t nPadding = 0; // after the first codestream, in its item
        for (int f = 0; f < 3; ++f) {
            const MemoryBuffer frame = Frame16(8, 6, 1, f);
            PutBytes(expected, Bytes(frame));
            codes.push_back(syntax.nCoding == JPEG  ? Jpeg(frame, 8, 6, 1)
                            : syntax.nCoding == RLE ? Rle(frame, 8, 6, 1)
                                                    : J2k(frame, 8, 6, dir, f, syntax.nCoding == JP2));
            ASSERT_FALSE(codes.back().empty());
            if (f == 0) nPadding = codes.back().size() % 2;
        }
        const bool bJoins = syntax.nCoding != RLE;
        Item damaged = codes[1];
        if (damaged.size() % 2) damaged.push_back(0);
        *std::find_if(damaged.begin(), damaged.end(), [](unsigned char b) { return b != 0; }) = 0; // the start
        // As many writers pad: one 0xFF fill byte after an odd-length codestream, two after
        // an even one here.
        std::vector<Item> ffPadded, withBox, split;
        const Item box = {0, 0, 0, 11, 'f', 'r', 'e', 'e', 'x', 'y', 'z'}; // a JP2 'free' box
        for (const Item& code : codes) {
            ffPadded.push_back(join(code, Item(code.size() % 2 ? 1 : 2, 0xFF)));
            withBox.push_back(join(code, box));
            // The codestream in two items (split at an even offset), the last one padded with 0xFF.
            const std::size_t nHalf = (code.size() / 4) * 2;
            split.emplace_back(code.begin(), code.begin() + nHalf);
            split.push_back(join(Item(code.begin() + nHalf, code.end()), Item(1 + code.size() % 2, 0xFF)));
        }
        struct Case
        {
            const char* pName;
            std::vector<Item> items;
            int nFrames;
            std::uint64_t nAfter; // bytes after frame 1's codestream (0: the read succeeds)
            bool bJoiningOnly;    // a row for the codecs that join items
        };
        const Case cases[] = {
            {"the middle frame's start marker damaged", {codes[0], damaged, codes[2]}, 3, nPadding + damaged.size(),
             false},
            {"a 40-byte garbage item after the frame", {codes[0], Item(40, 0x55)}, 1, nPadding + 40, false},
            {"zero padding after the codestream", {join(codes[0], Item(4, 0)), codes[1], codes[2]}, 3, 0, false},
            {"0xFF padding after each codestream", ffPadded, 3, 0, false},
            {"a JP2 box after each codestream in its item", withBox, 3, 0, false},
            {"each codestream in two items, the last padded with 0xFF", split, 3, 0, true},
            {"an item of 0x00 and 0xFF bytes after the first frame",
             {codes[0], Item{0xFF, 0x00, 0xFF, 0xFF}, codes[1], codes[2]}, 3, 0, true},
            {"an item of 0xFF bytes and one other after the frame", {codes[0], Item{0xFF, 0xFF, 0x01, 0xFF}}, 1,
             nPadding + 4, true},
        };
        for (const Case& c : cases) {
            if (c.bJoiningOnly && !bJoins) continue;
            for (unsigned nThreads : {1u, 4u}) {
                SCOPED_TRACE(std::string(syntax.pName) + ": " + c.pName + ", " + std::to_string(nThreads) +
                             " decoding threads");
                SetCodecThreadCount(nThreads);
                AttributeManager m;
                Describe(m, Desc16(pSyntax, 8, 6, c.nFrames));
                AttributePixelData pixel;
                const Read r = ReadPixel(m, pixel, Encapsulated(c.items));
                if (c.nAfter == 0) {
                    ASSERT_TRUE(r.bOk) << r.strLog;
                    EXPECT_EQ(r.nErrors + r.nWarnings, 0) << r.strLog;
                    ASSERT_EQ(pixel.GetVolume()->GetDepth(), 3);
                    std::vector<unsigned char> all;
                    for (int f = 0; f < 3; ++f) PutBytes(all, SliceBytes(*pixel.GetVolume(), f));
                    EXPECT_EQ(all, expected);
                    continue;
                }
                EXPECT_FALSE(r.bOk) << r.strLog;
                EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
                const std::string strMessage =
                    bJoins ? "Frame 1 of the encapsulated pixel data holds " + std::to_string(c.nAfter) +
                                 " bytes after the end of its codestream"
                           : std::string("Failed to decompress pixel data");
                EXPECT_NE(r.strLog.find(strMessage), std::string::npos) << r.strLog;
            }
        }
    }
    SetCodecThreadCount(nThreadsBefore);
    std::filesystem::remove_all(dir);
}

TEST(PixelCompressedRead, FrameCountTable)
{
    struct Case
    {
        const char* pName;
        int nDeclared;
        int nHalfFrames; // decoded halves of 6 x 4 frames (each half 6 x 2)
        bool bOk;
        int nSlices;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"4 found, 2 declared", 2, 8, true, 4,
         {"Number of frames found (4) does not match number of frames attribute (2)"}},
        {"2.5 frames", 2, 5, false, 0,
         {"Expected image height 4 does not match actual image height 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, Desc16(kRle, 6, 4, c.nDeclared));
        std::vector<std::vector<unsigned char>> items;
        for (int i = 0; i < c.nHalfFrames / 2; ++i) items.push_back(Rle(Frame16(6, 4, 1, i), 6, 4, 1));
        if (c.nHalfFrames % 2) {
            // Half a frame more: an RLE frame of 6 x 2 cannot count as one frame of 6 x 4,
            // so use JPEG for the fractional case instead.
            Describe(m, Desc16(kJpeg, 6, 4, c.nDeclared));
            items.clear();
            for (int i = 0; i < c.nHalfFrames; ++i) items.push_back(Jpeg(Frame16(6, 2, 1, i), 6, 2, 1));
        }
        AttributePixelData pixel;
        const Read r = ReadPixel(m, pixel, Encapsulated(items));
        EXPECT_EQ(r.bOk, c.bOk) << r.strLog;
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), c.nSlices);
        for (const std::string& s : c.messages) EXPECT_NE(r.strLog.find(s), std::string::npos) << r.strLog;
    }
}

// Fragment heights that do not add up to whole frames, and a fragment taller than a frame.
TEST(PixelCompressedRead, FragmentHeightTable)
{
    struct Case
    {
        const char* pName;
        std::vector<std::uint16_t> heights; // rows of each JPEG fragment; frames are 6 x 4
        const char* pMessage;
    };
    const Case cases[] = {
        {"4 + 4 + 2 rows", {4, 4, 2}, "Expected image height 4 does not match actual image height 10"},
        {"a fragment of two frames", {4, 8}, "Expected image height 4 does not match actual image height 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, Desc16(kJpeg, 6, 4, 2));
        std::vector<std::vector<unsigned char>> items;
        for (std::size_t i = 0; i < c.heights.size(); ++i)
            items.push_back(Jpeg(Frame16(6, c.heights[i], 1, int(i)), 6, c.heights[i], 1));
        AttributePixelData pixel;
        const Read r = ReadPixel(m, pixel, Encapsulated(items));
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find(c.pMessage), std::string::npos) << r.strLog;
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
    }
}

TEST(PixelCompressedRead, MalformedTable)
{
    const MemoryBuffer f0 = Frame16(6, 4, 1, 0);
    struct Case
    {
        const char* pName;
        std::vector<unsigned char> bytes;
        const char* pSyntax;
        bool bOk;
        const char* pMessage;
    };
    std::vector<unsigned char> truncated = Encapsulated({Rle(f0, 6, 4, 1)});
    truncated.resize(truncated.size() - 20);
    std::vector<unsigned char> hugeItem = Encapsulated({});
    hugeItem.resize(hugeItem.size() - 8);
    Put16(hugeItem, 0xFFFE);
    Put16(hugeItem, 0xE000);
    Put32(hugeItem, 0xFFFFFFF0u);
    std::vector<unsigned char> hugeTable = ExplicitHeader("OB");
    Put32(hugeTable, 0xFFFFFFFF);
    Put16(hugeTable, 0xFFFE);
    Put16(hugeTable, 0xE000);
    Put32(hugeTable, 0x7FFFFFF0u);
    std::vector<unsigned char> garbage = Encapsulated({std::vector<unsigned char>(40, 0x55)});
    std::vector<unsigned char> single = ExplicitHeader("OB");
    const std::vector<unsigned char> code = Rle(f0, 6, 4, 1);
    Put32(single, std::uint32_t(code.size() + 100)); // beyond the stream
    PutBytes(single, code);
    const Case cases[] = {
        {"wrong item tag", Encapsulated({Rle(f0, 6, 4, 1)}, true, 0xE00D), kRle, false,
         "Expected sequence item header tag not found H-Tag[FFFEd,E000d] T[FFFEd,E00Dd]"},
        {"no delimiter at the end", Encapsulated({Rle(f0, 6, 4, 1)}, false), kRle, true, ""},
        {"truncated fragment", truncated, kRle, false, "exceeds the bytes left"},
        {"item beyond the stream", hugeItem, kRle, false, "exceeds the bytes left"},
        {"offset table beyond the stream", hugeTable, kRle, false, "exceeds the bytes left"},
        {"undecodable fragment", garbage, kJpeg, false, "Failed to decompress pixel data"},
        {"single image beyond the stream", single, kRle, false, "exceeds the bytes left"},
        // An empty value is no refusal: zero frames, with the frame-count warning.
        {"no fragments", Encapsulated({}), kRle, true, "Number of frames found (0) does not match number of frames "
                                                       "attribute (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, Desc16(c.pSyntax, 6, 4, 1));
        AttributePixelData pixel;
        const Read r = ReadPixel(m, pixel, c.bytes);
        EXPECT_EQ(r.bOk, c.bOk) << r.strLog;
        if (*c.pMessage) {
            EXPECT_NE(r.strLog.find(c.pMessage), std::string::npos) << r.strLog;
        }
        if (!c.bOk) {
            EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
        }
    }
}

// Encapsulated pixel data that ends before any fragment (the delimiter in place of the offset
// table, or right after it) holds zero frames: a warning, not a refusal, and the stream stands
// after the delimiter.
TEST(PixelCompressedRead, DelimiterBeforeAnyFragmentIsZeroFrames)
{
    std::vector<unsigned char> noTable = ExplicitHeader("OB");
    Put32(noTable, 0xFFFFFFFF);
    Put16(noTable, 0xFFFE);
    Put16(noTable, 0xE0DD);
    Put32(noTable, 0);
    struct Case
    {
        const char* pName;
        std::vector<unsigned char> bytes;
        const char* pSyntax;
        int nDeclared;
        int nWarnings;
    };
    const Case cases[] = {
        {"delimiter first, RLE", noTable, kRle, 3, 1},
        {"delimiter first, JPEG", noTable, kJpeg, 1, 1},
        {"delimiter after the offset table", Encapsulated({}), kJpeg, 2, 1},
        {"delimiter first, no frames declared", noTable, kRle, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, Desc16(c.pSyntax, 6, 4, c.nDeclared));
        std::vector<unsigned char> bytes = c.bytes;
        Put32(bytes, 0x12345678); // bytes of whatever follows the element
        MemoryFile file;
        ZorvaTest::StreamFrom(file, bytes);
        ErrorLog log;
        AttributePixelData pixel;
        ASSERT_TRUE(pixel.ReadWithVRCheck(file, log, true, &m)) << Messages(log);
        EXPECT_EQ(log.NumErrors(), 0) << Messages(log);
        EXPECT_EQ(log.NumWarnings(), c.nWarnings) << Messages(log);
        if (c.nWarnings) {
            const std::string strWarning = "Number of frames found (0) does not match number of frames attribute (" +
                                           std::to_string(c.nDeclared) + "). Updating pixel data to use number of "
                                                                         "frames found.";
            EXPECT_NE(Messages(log).find(strWarning), std::string::npos) << Messages(log);
        }
        EXPECT_EQ(pixel.GetNumberOfFrames(), 0u);
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
        EXPECT_EQ(pixel.GetColumns(), 6);
        EXPECT_EQ(file.GetCurrentPosition(), file.GetSize() - 4);
    }
}

// Decoded width, height and samples are checked against the description before anything is stored.
TEST(PixelCompressedRead, DimensionMismatchTable)
{
    struct Case
    {
        const char* pName;
        std::uint16_t nColumns, nRows, nSamples; // of the encoded image; described: 6 x 4 x 1
        bool bEncapsulated;
        const char* pMessage;
    };
    const Case cases[] = {
        {"single image taller", 6, 5, 1, false, "Image dimensions do not match the expected dimensions"},
        {"single image narrower", 5, 4, 1, false, "Image dimensions do not match the expected dimensions"},
        {"single image RGB", 6, 4, 3, false, "samples per pixel"},
        {"fragment narrower", 5, 4, 1, true, "Image width not consistent (width of all frames must be equal)"},
        {"fragment RGB", 6, 4, 3, true, "Image samples per pixel not consistent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        Describe(m, Desc16(kJpeg, 6, 4, 1));
        const std::vector<unsigned char> code = Jpeg(Frame16(c.nColumns, c.nRows, c.nSamples, 1), c.nColumns, c.nRows, c.nSamples);
        std::vector<unsigned char> bytes;
        if (c.bEncapsulated) {
            bytes = Encapsulated({code});
        } else {
            bytes = ExplicitHeader("OB");
            std::vector<unsigned char> even = code;
            if (even.size() % 2) even.push_back(0);
            Put32(bytes, std::uint32_t(even.size()));
            PutBytes(bytes, even);
        }
        AttributePixelData pixel;
        const Read r = ReadPixel(m, pixel, bytes);
        EXPECT_FALSE(r.bOk);
        EXPECT_NE(r.strLog.find(c.pMessage), std::string::npos) << r.strLog;
        EXPECT_EQ(pixel.GetVolume()->GetDepth(), 0);
    }
}

// One compressed image of a defined length is one item: what follows its codestream there
// (0xFF or zero padding, anything a writer left) is not examined, as in an item of
// encapsulated data.
TEST(PixelCompressedRead, SingleImageOfDefinedLength)
{
    const MemoryBuffer frame = Frame16(6, 4, 1, 9);
    const std::vector<unsigned char> code = Jpeg(frame, 6, 4, 1);
    const std::vector<std::vector<unsigned char>> tails = {{}, {0xFF}, {0xFF, 0xFF}, std::vector<unsigned char>(40, 0x55)};
    for (const std::vector<unsigned char>& tail : tails) {
        SCOPED_TRACE(std::to_string(tail.size()) + " bytes after the codestream");
        AttributeManager m;
        Describe(m, Desc16(kJpeg, 6, 4, 1));
        std::vector<unsigned char> value = code;
        PutBytes(value, tail);
        if (value.size() % 2) value.push_back(0);
        std::vector<unsigned char> bytes = ExplicitHeader("OB");
        Put32(bytes, std::uint32_t(value.size()));
        PutBytes(bytes, value);
        AttributePixelData pixel;
        const Read r = ReadPixel(m, pixel, bytes);
        ASSERT_TRUE(r.bOk) << r.strLog;
        EXPECT_EQ(r.nErrors + r.nWarnings, 0) << r.strLog;
        EXPECT_EQ(SliceBytes(*pixel.GetVolume(), 0), Bytes(frame));
    }
}

// Inside a sequence item a defined length is native data, whatever the syntax.
TEST(PixelCompressedRead, DefinedLengthInItemIsNative)
{
    ItemManager item;
    Describe(item, Desc16(kJpeg, 2, 2, 1));
    std::vector<unsigned char> bytes = ExplicitHeader("OW");
    Put32(bytes, 8);
    PutBytes(bytes, {1, 0, 2, 0, 3, 0, 4, 0});
    AttributePixelData pixel;
    const Read r = ReadPixel(item, pixel, bytes);
    ASSERT_TRUE(r.bOk) << r.strLog;
    EXPECT_EQ(pixel.GetUnsigned16()->GetSlice(0)->GetBuffer()[3], 4);
}

// Decoded frames become slices from the memory manager; every borrowed block comes back.
TEST(PixelCompressedRead, MemoryManagerTable)
{
    const MemoryBuffer::MEMORY_POLICY policies[] = {MemoryBuffer::enumPolicy_DoesNotOwnData,
                                                     MemoryBuffer::enumPolicy_OwnsData};
    for (MemoryBuffer::MEMORY_POLICY nPolicy : policies)
        for (int nDecline : {-1, 1})
            for (std::uint16_t nPlanar : {0, 1})
                for (const char* pSyntax : {kRle, kJpeg}) {
                    SCOPED_TRACE(std::to_string(nPolicy) + " decline " + std::to_string(nDecline) + " planar " +
                                 std::to_string(nPlanar) + " " + pSyntax);
                    CheckingManager mm(nPolicy, nDecline);
                    {
                        AttributeManager m;
                        m.SetMemoryManager(&mm);
                        Describe(m, Desc16(pSyntax, 4, 3, 3, 3, nPlanar));
                        std::vector<std::vector<unsigned char>> items;
                        std::vector<MemoryBuffer> frames;
                        for (int f = 0; f < 3; ++f) {
                            frames.push_back(Frame16(4, 3, 3, f));
                            items.push_back(std::string(pSyntax) == kRle ? Rle(frames.back(), 4, 3, 3)
                                                                          : Jpeg(frames.back(), 4, 3, 3));
                        }
                        AttributePixelData pixel;
                        const Read r = ReadPixel(m, pixel, Encapsulated(items));
                        ASSERT_TRUE(r.bOk) << r.strLog;
                        ASSERT_EQ(pixel.GetVolume()->GetDepth(), nPlanar ? 9 : 3);
                        if (!nPlanar) {
                            for (int f = 0; f < 3; ++f) EXPECT_EQ(SliceBytes(*pixel.GetVolume(), f), Bytes(frames[f]));
                        }
                        AttributePixelData moved;
                        moved.MoveData(pixel);
                    }
                    EXPECT_TRUE(mm.m_Live.empty()) << mm.m_Live.size() << " blocks not given back";
                }
}

// Damaged streams (bytes changed, cut short) never crash, overread or store a frame of the
// wrong size: either the read fails or every slice has the described size.
TEST(PixelCompressedRead, DamagedStreams)
{
    std::uint32_t nSeed = 12345;
    auto next = [&nSeed]() {
        nSeed = nSeed * 1664525u + 1013904223u;
        return nSeed >> 8;
    };
    for (const char* pSyntax : {kRle, kJpeg}) {
        std::vector<std::vector<unsigned char>> items;
        for (int f = 0; f < 2; ++f) {
            const MemoryBuffer frame = Frame16(12, 8, 1, f);
            items.push_back(std::string(pSyntax) == kRle ? Rle(frame, 12, 8, 1) : Jpeg(frame, 12, 8, 1));
        }
        const std::vector<unsigned char> good = Encapsulated(items);
        for (int n = 0; n < 400; ++n) {
            std::vector<unsigned char> bytes = good;
            const int nChanges = 1 + int(next() % 4);
            for (int k = 0; k < nChanges; ++k) bytes[12 + next() % (bytes.size() - 12)] = static_cast<unsigned char>(next());
            if (n % 5 == 0) bytes.resize(12 + next() % (bytes.size() - 12));
            AttributeManager m;
            Describe(m, Desc16(pSyntax, 12, 8, 2));
            AttributePixelData pixel;
            const Read r = ReadPixel(m, pixel, bytes);
            if (!r.bOk) continue;
            const Volume& vol = *pixel.GetVolume();
            for (int s = 0; s < vol.GetDepth(); ++s) EXPECT_EQ(SliceBytes(vol, s).size(), 12u * 8u * 2u);
        }
    }
}

// JPEG 2000 codestreams made by OpenJPEG's opj_compress (bounded subprocess): two frames,
// the second split across two items.
TEST(PixelCompressedRead, Jpeg2000FromOpenJpeg)
{
    if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress missing";
    char dir[] = "/tmp/zorva_pixel_j2k_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string strDir = dir;
    std::vector<std::vector<unsigned char>> items;
    std::vector<unsigned char> expected;
    for (int f = 0; f < 2; ++f) {
        const MemoryBuffer frame = Frame16(8, 6, 1, f + 1);
        PutBytes(expected, Bytes(frame));
        std::vector<unsigned char> code = J2k(frame, 8, 6, strDir, f);
        ASSERT_FALSE(code.empty());
        if (code.size() % 2) code.push_back(0);
        if (f == 0) {
            items.push_back(code);
        } else {
            const std::size_t nHalf = (code.size() / 4) * 2;
            items.emplace_back(code.begin(), code.begin() + nHalf);
            items.emplace_back(code.begin() + nHalf, code.end());
        }
    }
    std::filesystem::remove_all(strDir);
    AttributeManager m;
    Describe(m, Desc16("1.2.840.10008.1.2.4.90", 8, 6, 2));
    AttributePixelData pixel;
    const Read r = ReadPixel(m, pixel, Encapsulated(items));
    ASSERT_TRUE(r.bOk) << r.strLog;
    ASSERT_EQ(pixel.GetVolume()->GetDepth(), 2);
    std::vector<unsigned char> all = SliceBytes(*pixel.GetVolume(), 0);
    PutBytes(all, SliceBytes(*pixel.GetVolume(), 1));
    EXPECT_EQ(all, expected);
}

// The Basic Offset Table is checked against the items but does not decide the frames:
// a table of each frame or of each fragment reads without a message, one that points
// inside an item is reported and the frames are still found from the codestreams.
TEST(PixelCompressedRead, OffsetTableTable)
{
    std::vector<std::vector<unsigned char>> items;
    std::vector<unsigned char> expected;
    std::vector<std::uint32_t> frameOffsets, fragmentOffsets;
    std::uint32_t nOffset = 0;
    for (int f = 0; f < 2; ++f) {
        const MemoryBuffer frame = Frame16(8, 6, 1, f + 11);
        PutBytes(expected, Bytes(frame));
        std::vector<unsigned char> code = Jpeg(frame, 8, 6, 1);
        if (code.size() % 2) code.push_back(0);
        const std::size_t nHalf = (code.size() / 4) * 2;
        frameOffsets.push_back(nOffset);
        items.emplace_back(code.begin(), code.begin() + nHalf);
        items.emplace_back(code.begin() + nHalf, code.end());
        for (std::size_t i = items.size() - 2; i < items.size(); ++i) {
            fragmentOffsets.push_back(nOffset);
            nOffset += 8u + std::uint32_t(items[i].size());
        }
    }
    struct Case
    {
        const char* pName;
        std::vector<std::uint32_t> offsets;
        int nWarnings;
    } cases[] = {
        {"each frame", frameOffsets, 0},
        {"each fragment", fragmentOffsets, 0},
        {"inside an item", {0, 12}, 1},
        {"past the items", {0, nOffset}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        std::vector<unsigned char> v = Encapsulated(items);
        // The empty table item follows the element header and the undefined length.
        const std::size_t nTable = ExplicitHeader("OB").size() + 4;
        std::vector<unsigned char> table;
        for (std::uint32_t n : c.offsets) Put32(table, n);
        v[nTable + 4] = static_cast<unsigned char>(table.size());
        v.insert(v.begin() + nTable + 8, table.begin(), table.end());
        AttributeManager m;
        Describe(m, Desc16(kJpeg, 8, 6, 2));
        AttributePixelData pixel;
        const Read r = ReadPixel(m, pixel, v);
        ASSERT_TRUE(r.bOk) << r.strLog;
        EXPECT_EQ(r.nErrors, 0) << r.strLog;
        EXPECT_EQ(r.nWarnings, c.nWarnings) << r.strLog;
        if (c.nWarnings) {
            EXPECT_NE(r.strLog.find("Basic offset table does not match"), std::string::npos) << r.strLog;
        }
        ASSERT_EQ(pixel.GetVolume()->GetDepth(), 2);
        std::vector<unsigned char> all = SliceBytes(*pixel.GetVolume(), 0);
        PutBytes(all, SliceBytes(*pixel.GetVolume(), 1));
        EXPECT_EQ(all, expected);
    }
}
