// Frames compressed by DCMTK and OpenJPEG decode to the pixels those tools decode, and
// frames compressed here decode with DCMTK and pydicom to the original pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "CodecTestTools.h"
#include "dicosfile/codecs/Codecs.h"

using namespace ZORVA;
using CodecTest::Bytes;

namespace interop_test {
namespace {

const std::string g_fixtureScript = std::string(ZORVA_SOURCE_DIR) + "/tests/dicosfile/codecs/codec_fixtures.py";

} // namespace

struct ExternalCase
{
    std::string name, codec, frameFile, referenceFile;
    std::uint32_t nColumns = 0, nRows = 0, nSamples = 0, nBitsAllocated = 0;
    bool bSigned = false;
};

class ExternalFrames : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = CodecTest::MakeTempFolder();
        ASSERT_FALSE(s_folder.empty());
        const int nStatus = CodecTest::RunCommand(std::string(ZORVA_PYTHON) + " " + g_fixtureScript + " external " + s_folder +
                                                  " > " + s_folder + "/external.log 2>&1", 300);
        s_bReady = (nStatus == 0);
        std::ifstream manifest(s_folder + "/manifest.txt");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            ExternalCase c;
            int nSigned = 0;
            if (fields >> c.name >> c.codec >> c.frameFile >> c.referenceFile >> c.nColumns >> c.nRows >> c.nSamples >>
                c.nBitsAllocated >> nSigned) {
                c.bSigned = nSigned != 0;
                s_cases[c.name] = c;
            }
        }
    }
    static void TearDownTestSuite()
    {
        CodecTest::RemoveFolder(s_folder);
        s_cases.clear();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_bReady) << "fixture generation failed, see " << s_folder << "/external.log";
    }

    static const ExternalCase& Case(const std::string& name)
    {
        static ExternalCase none;
        auto it = s_cases.find(name);
        EXPECT_NE(it, s_cases.end()) << name;
        return it == s_cases.end() ? none : it->second;
    }
    static Bytes Load(const std::string& file)
    {
        Bytes bytes;
        EXPECT_TRUE(CodecTest::ReadFile(s_folder + "/" + file, bytes)) << file;
        return bytes;
    }
    // Decodes a case the way the frame reader does; answers the decoder's result.
    static bool DecodeCase(const ExternalCase& c, const Bytes& frame, MemoryBuffer& out)
    {
        MemoryBuffer in;
        CodecTest::ToBuffer(frame, in);
        const std::uint32_t nSize = static_cast<std::uint32_t>(frame.size());
        if (c.codec == "rle")
            return DecodeRLE(in, nSize, out, static_cast<std::uint16_t>(c.nColumns), static_cast<std::uint16_t>(c.nRows),
                             c.nSamples, c.bSigned, c.nBitsAllocated, nullptr);
        if (c.codec == "j2k")
            return DecodeJPEG2000(in, nSize, out, static_cast<std::uint16_t>(c.nColumns),
                                  static_cast<std::uint16_t>(c.nRows), c.nSamples, c.bSigned, c.nBitsAllocated, nullptr);
        std::uint32_t nPrecision = c.nBitsAllocated;
        GetJPEGSamplePrecision(nPrecision, frame.data(), frame.size());
        std::uint32_t w = c.nColumns, h = c.nRows, n = c.nSamples;
        bool bOk;
        if (nPrecision <= 8)
            bOk = DecodeJPEG8Bit(in, nSize, out, w, h, n, nullptr);
        else if (nPrecision <= 12)
            bOk = DecodeJPEG12Bit(in, nSize, out, w, h, n, nullptr);
        else
            bOk = DecodeJPEG16Bit(in, nSize, out, w, h, n, nullptr);
        if (bOk) {
            EXPECT_EQ(w, c.nColumns);
            EXPECT_EQ(h, c.nRows);
            EXPECT_EQ(n, c.nSamples);
        }
        return bOk;
    }

    static std::string s_folder;
    static bool s_bReady;
    static std::map<std::string, ExternalCase> s_cases;
};

std::string ExternalFrames::s_folder;
bool ExternalFrames::s_bReady = false;
std::map<std::string, ExternalCase> ExternalFrames::s_cases;

TEST_F(ExternalFrames, DecodeToThePixelsTheirToolsDecode)
{
    EXPECT_EQ(s_cases.size(), 25u);
    for (const auto& entry : s_cases) {
        const ExternalCase& c = entry.second;
        SCOPED_TRACE(c.name);
        const Bytes frame = Load(c.frameFile);
        const Bytes reference = Load(c.referenceFile);
        ASSERT_EQ(reference.size(),
                  static_cast<std::size_t>(c.nColumns) * c.nRows * c.nSamples * (c.nBitsAllocated / 8));
        MemoryBuffer out;
        ASSERT_TRUE(DecodeCase(c, frame, out));
        EXPECT_EQ(CodecTest::FromBuffer(out, reference.size()), reference);
    }
}

TEST_F(ExternalFrames, JpegPrecisionsSelectTheBuild)
{
    const std::pair<const char*, std::uint32_t> expected[] = {
        {"jpeg_ll_8_grey", 8},        {"jpeg_ll_12_pseudo", 12},   {"jpeg_ll_12_grey", 16},
        {"jpeg_ll_16_grey", 16},
        {"jpeg_baseline_8_rgb", 8},   {"jpeg_extended_12_grey", 12}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.first);
        const Bytes frame = Load(Case(e.first).frameFile);
        std::uint32_t nPrecision = 0;
        EXPECT_TRUE(GetJPEGSamplePrecision(nPrecision, frame.data(), frame.size()));
        EXPECT_EQ(nPrecision, e.second);
    }
}

TEST_F(ExternalFrames, TruncatedFramesFail)
{
    for (const char* name : {"jpeg_baseline_8_grey", "jpeg_extended_12_grey", "jpeg_ll_12_pseudo", "rle_16_rgb",
                             "j2k_16u", "j2k_12u_lossy"}) {
        SCOPED_TRACE(name);
        const ExternalCase& c = Case(name);
        Bytes frame = Load(c.frameFile);
        frame.resize(frame.size() * 2 / 3);
        MemoryBuffer out;
        EXPECT_FALSE(DecodeCase(c, frame, out));
    }
}

TEST_F(ExternalFrames, Jpeg2000ChecksTheCodestreamAgainstTheImage)
{
    const ExternalCase& rgb = Case("j2k_8u_rgb");
    const ExternalCase& grey12 = Case("j2k_12u");
    MemoryBuffer in, out;
    const Bytes rgbFrame = Load(rgb.frameFile);
    const Bytes greyFrame = Load(grey12.frameFile);

    struct Probe
    {
        const char* name;
        const Bytes* frame;
        std::uint16_t nColumns, nRows;
        std::uint32_t nSamples, nBits;
    };
    const auto c16 = static_cast<std::uint16_t>(rgb.nColumns), r16 = static_cast<std::uint16_t>(rgb.nRows);
    const auto gc = static_cast<std::uint16_t>(grey12.nColumns), gr = static_cast<std::uint16_t>(grey12.nRows);
    const Probe probes[] = {
        {"three components, one expected", &rgbFrame, c16, r16, 1, 8},
        {"three components, four expected", &rgbFrame, c16, r16, 4, 8},
        {"other width", &rgbFrame, static_cast<std::uint16_t>(c16 + 1), r16, 3, 8},
        {"other height", &rgbFrame, c16, static_cast<std::uint16_t>(r16 - 1), 3, 8},
        {"12-bit codestream into 8-bit cells", &greyFrame, gc, gr, 1, 8},
        {"12-bit codestream, 32 bits allocated", &greyFrame, gc, gr, 1, 32},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        CodecTest::ToBuffer(*p.frame, in);
        CodecTest::CountingManager manager(MemoryBuffer::enumPolicy_OwnsData);
        MemoryBuffer untouched;
        untouched.GrowTo(5);
        unsigned char* pBefore = untouched.GetData();
        EXPECT_FALSE(DecodeJPEG2000(in, static_cast<std::uint32_t>(in.GetSize()), untouched, p.nColumns, p.nRows,
                                    p.nSamples, false, p.nBits, &manager));
        EXPECT_EQ(manager.m_nAllocations, 0);
        EXPECT_EQ(untouched.GetData(), pBefore);
    }

    // A damaged image and size marker is refused before the library decodes anything.
    for (std::size_t at : {std::size_t(0), std::size_t(3), std::size_t(5), std::size_t(11), std::size_t(15),
                           std::size_t(41), std::size_t(42), std::size_t(43)}) {
        SCOPED_TRACE("SIZ byte " + std::to_string(at));
        Bytes damaged = rgbFrame;
        damaged[at] ^= 0x40;
        CodecTest::ToBuffer(damaged, in);
        EXPECT_FALSE(DecodeJPEG2000(in, static_cast<std::uint32_t>(in.GetSize()), out, c16, r16, 3, false, 8, nullptr));
    }

    // Not a codestream: false, output untouched. Empty input: true.
    CodecTest::ToBuffer(CodecTest::RandomBytes(300, 5), in);
    out.GrowTo(5);
    unsigned char* pBefore = out.GetData();
    EXPECT_FALSE(DecodeJPEG2000(in, 300, out, 10, 10, 1, false, 8, nullptr));
    EXPECT_EQ(out.GetData(), pBefore);
    MemoryBuffer empty;
    EXPECT_TRUE(DecodeJPEG2000(empty, 0, out, 10, 10, 1, false, 8, nullptr));
    EXPECT_EQ(out.GetData(), pBefore);

    // The same 12-bit codestream in 16-bit cells, through a memory manager.
    CodecTest::ToBuffer(greyFrame, in);
    CodecTest::CountingManager manager(MemoryBuffer::enumPolicy_DoesNotOwnData);
    MemoryBuffer managed;
    ASSERT_TRUE(DecodeJPEG2000(in, static_cast<std::uint32_t>(in.GetSize()), managed, gc, gr, 1, false, 16, &manager));
    EXPECT_EQ(manager.m_nAllocations, 1);
    EXPECT_FALSE(managed.OwnsData());
    EXPECT_EQ(CodecTest::FromBuffer(managed, static_cast<std::uint64_t>(gc) * gr * 2), Load(grey12.referenceFile));
}

TEST_F(ExternalFrames, Jpeg2000SampleValuesFollowTheDataSet)
{
    // Signed cells: the values of an unsigned codestream are Bits Stored-bit two's
    // complement numbers (as pydicom and GDCM read them). Unsigned cells: the values of a
    // signed codestream are clamped to the cell (negative values become 0).
    struct Probe
    {
        const char* name;
        bool bSigned;
        std::uint32_t nBitsAllocated, nBitsStored;
    };
    const Probe probes[] = {
        {"j2k_8u", true, 8, 8},     // 8-bit unsigned into signed bytes: above 127 wraps
        {"j2k_12u", true, 16, 12},  // 12 bits stored: 2048 and above are negative
        {"j2k_16u", true, 16, 0},   // 0: Bits Stored is Bits Allocated
        {"j2k_8s", false, 8, 8},    // signed codestream into unsigned bytes: clamped
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        const ExternalCase& c = Case(p.name);
        const Bytes frame = Load(c.frameFile);
        const Bytes reference = Load(c.referenceFile);
        MemoryBuffer in, out;
        CodecTest::ToBuffer(frame, in);
        ASSERT_TRUE(DecodeJPEG2000BitsStored(in, static_cast<std::uint32_t>(frame.size()), out,
                                             static_cast<std::uint16_t>(c.nColumns),
                                             static_cast<std::uint16_t>(c.nRows), 1, p.bSigned, p.nBitsAllocated,
                                             p.nBitsStored, nullptr));
        const std::uint32_t nStored = p.nBitsStored == 0 ? p.nBitsAllocated : p.nBitsStored;
        bool bSawChange = false;
        const std::size_t nCount = reference.size() / (p.nBitsAllocated / 8);
        for (std::size_t i = 0; i < nCount; ++i) {
            std::int32_t nCoded, nDecoded;
            if (p.nBitsAllocated == 8) {
                nCoded = c.bSigned ? std::int32_t(std::int8_t(reference[i])) : std::int32_t(reference[i]);
                nDecoded = p.bSigned ? std::int32_t(std::int8_t(out[i])) : std::int32_t(out[i]);
            } else {
                const std::uint32_t nWord = reference[2 * i] | (std::uint32_t(reference[2 * i + 1]) << 8);
                const std::uint32_t nOut = out[2 * i] | (std::uint32_t(out[2 * i + 1]) << 8);
                nCoded = c.bSigned ? std::int32_t(std::int16_t(nWord)) : std::int32_t(nWord);
                nDecoded = p.bSigned ? std::int32_t(std::int16_t(nOut)) : std::int32_t(nOut);
            }
            std::int32_t nExpected = nCoded;
            if (p.bSigned && nCoded >= (std::int32_t(1) << (nStored - 1))) nExpected = nCoded - (std::int32_t(1) << nStored);
            if (!p.bSigned && nCoded < 0) nExpected = 0;
            bSawChange = bSawChange || nExpected != nCoded;
            ASSERT_EQ(nDecoded, nExpected) << i;
        }
        EXPECT_TRUE(bSawChange);
    }
}

TEST_F(ExternalFrames, DamagedFramesNeverCrash)
{
    // Random corruption of foreign frames ends in true or false, never in a fault.
    std::mt19937 rng(7);
    for (const char* name : {"j2k_8u_rgb", "j2k_12u_lossy", "jpeg_baseline_8_rgb", "jpeg_extended_12_grey",
                             "jpeg_ll_12_pseudo", "rle_16_rgb"}) {
        SCOPED_TRACE(name);
        const ExternalCase& c = Case(name);
        const Bytes valid = Load(c.frameFile);
        ASSERT_FALSE(valid.empty());
        for (int nRound = 0; nRound < 120; ++nRound) {
            Bytes bytes = valid;
            const int nFlips = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < nFlips; ++i)
                bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            if (rng() % 4 == 0)
                bytes.resize(1 + rng() % bytes.size());
            MemoryBuffer out;
            if (DecodeCase(c, bytes, out)) {
                EXPECT_GE(out.GetSize(),
                          static_cast<std::uint64_t>(c.nColumns) * c.nRows * c.nSamples * (c.nBitsAllocated / 8));
            }
        }
    }
}

TEST(ToolkitFrames, DecodeWithDcmtkAndPydicomToTheOriginalPixels)
{
    struct Case
    {
        const char* name;
        const char* codec;
        std::uint16_t nColumns, nRows;
        std::uint32_t nSamples, nBitsAllocated, nBitsStored;
        bool bSigned, bNoise;
    };
    const Case cases[] = {
        {"jpeg_8_grey", "jpeg", 45, 31, 1, 8, 8, false, true},
        {"jpeg_8_rgb", "jpeg", 27, 22, 3, 8, 8, false, false},
        {"jpeg_16_grey", "jpeg", 33, 40, 1, 16, 16, false, true},
        {"jpeg_16_grey_12_stored", "jpeg", 32, 32, 1, 16, 12, false, false},
        {"jpeg_16_signed", "jpeg", 24, 18, 1, 16, 16, true, true},
        {"jpeg_16_rgb", "jpeg", 19, 21, 3, 16, 16, false, false},
        {"rle_8_grey", "rle", 41, 29, 1, 8, 8, false, false},
        {"rle_8_rgb", "rle", 23, 17, 3, 8, 8, false, true},
        {"rle_16_grey", "rle", 64, 48, 1, 16, 16, false, false},
        {"rle_16_signed", "rle", 30, 20, 1, 16, 16, true, true},
        {"rle_16_rgb", "rle", 25, 19, 3, 16, 16, false, false},
        {"rle_16_rgb_noise", "rle", 18, 14, 3, 16, 16, false, true},
        {"rle_32_grey", "rle", 21, 13, 1, 32, 32, false, true},
    };
    const std::string folder = CodecTest::MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    std::ofstream manifest(folder + "/manifest.txt");
    std::uint32_t nSeed = 50;
    for (const Case& c : cases) {
        const std::uint32_t nBytes = c.nBitsAllocated / 8;
        const std::size_t nSize = static_cast<std::size_t>(c.nColumns) * c.nRows * c.nSamples * nBytes;
        Bytes samples;
        if (nBytes == 2 && !c.bNoise) {
            samples = CodecTest::GradientSamples16(c.nColumns, c.nRows, c.nSamples, nSeed++,
                                                   (1u << c.nBitsStored) - 1);
        } else if (c.bNoise) {
            samples = CodecTest::RandomBytes(nSize, nSeed++);
        } else {
            samples.resize(nSize);
            for (std::size_t i = 0; i < nSize; ++i)
                samples[i] = static_cast<std::uint8_t>((i / 5) % 200);
        }
        MemoryBuffer frame, coded;
        CodecTest::ToBuffer(samples, frame);
        bool bOk;
        if (std::strcmp(c.codec, "rle") == 0)
            bOk = EncodeRLE(frame, c.nColumns, c.nRows, c.nSamples, nBytes, coded);
        else if (nBytes == 1)
            bOk = EncodeJPEGLossless8Bit(frame, c.nColumns, c.nRows, c.nSamples, coded);
        else
            bOk = EncodeJPEGLossless16Bit(frame, c.nColumns, c.nRows, c.nSamples, coded);
        ASSERT_TRUE(bOk) << c.name;
        // Fragments are padded to even length by the writer; do the same.
        Bytes stream = CodecTest::FromBuffer(coded, coded.GetSize());
        if (stream.size() % 2)
            stream.push_back(0);
        const std::string name = c.name;
        ASSERT_TRUE(CodecTest::WriteFile(folder + "/" + name + ".frame", stream.data(), stream.size()));
        ASSERT_TRUE(CodecTest::WriteFile(folder + "/" + name + ".orig", samples.data(), samples.size()));
        manifest << name << ' ' << c.codec << ' ' << name << ".frame " << name << ".orig " << c.nColumns << ' '
                 << c.nRows << ' ' << c.nSamples << ' ' << c.nBitsAllocated << ' ' << c.nBitsStored << ' '
                 << (c.bSigned ? 1 : 0) << '\n';
    }
    manifest.close();

    int nStatus = -1;
    const std::string output = CodecTest::RunCommandOutput(
        std::string(ZORVA_PYTHON) + " " + g_fixtureScript + " verify " + folder + "/manifest.txt 2>&1", nStatus, 300);
    EXPECT_EQ(nStatus, 0) << output;
    for (const Case& c : cases)
        EXPECT_NE(output.find(std::string("OK ") + c.name + "\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("FAIL"), std::string::npos) << output;
    CodecTest::RemoveFolder(folder);
}

} // namespace interop_test
