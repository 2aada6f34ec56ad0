// Pixel data against independent implementations (pydicom, DCMTK), both ways,
// through whole data sets in files. The helper script runs as a bounded
// subprocess, once per test for all its files (a batch of jobs with a result
// line per job, asserted per case); the tests skip when the tools are missing.

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "attributes/pixel/PixelTestTools.h"
#include "attributes/AttributePixelDataImpl.h"
#include "core/File.h"
#include "core/Filename.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

struct Spec
{
    std::uint16_t nRows, nColumns;
    std::uint32_t nFrames;
    std::uint16_t nSamples, nPlanar, nBits;
    bool bSigned;
    std::uint16_t nStored = 0; // 0: all bits allocated

    std::string Text() const
    {
        std::ostringstream s;
        s << nRows << "," << nColumns << "," << nFrames << "," << nSamples << "," << nPlanar << "," << nBits << ","
          << (bSigned ? 1 : 0);
        if (nStored) s << "," << nStored;
        return s.str();
    }
    // The same formula as pixel_interop.py, as raw bits.
    std::uint16_t Value(std::uint32_t f, std::uint32_t r, std::uint32_t c, std::uint32_t s) const
    {
        const std::int64_t base = std::int64_t(f) * 97 + r * 13 + c * 7 + s * 51;
        if (nBits == 8) return static_cast<std::uint16_t>(base & 0xFF);
        const std::uint32_t v = static_cast<std::uint32_t>((base * 257 + f * 3) & 0xFFFF);
        return static_cast<std::uint16_t>(nStored && nStored < 16 ? v & ((1u << nStored) - 1) : v);
    }
};

std::string& TempDirName()
{
    static std::string strDir;
    return strDir;
}

std::string TempDir()
{
    std::string& strDir = TempDirName();
    if (strDir.empty()) {
        char name[] = "/tmp/zorva_pixel_XXXXXX";
        const char* p = mkdtemp(name);
        strDir = p ? p : "";
    }
    return strDir;
}

// Removes the scratch folder of the run.
class ScratchCleanup : public ::testing::Environment
{
public:
    void TearDown() override
    {
        const std::string& strDir = TempDirName();
        std::error_code ec;
        if (strDir.rfind("/tmp/zorva_pixel_", 0) == 0) std::filesystem::remove_all(strDir, ec);
    }
};
::testing::Environment* const g_pCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// Runs a command with a time bound; the output lands in strOutput.
int RunCommand(const std::string& strCommand, std::string& strOutput)
{
    const std::string strLog = TempDir() + "/cmd.log";
    const int n = std::system(("timeout 300 " + strCommand + " > " + strLog + " 2>&1").c_str());
    std::ifstream in(strLog);
    std::stringstream ss;
    ss << in.rdbuf();
    strOutput = ss.str();
    return n;
}

bool ToolsPresent()
{
    static const bool bPresent = [] {
        std::string out;
        return RunCommand(std::string(ZORVA_PYTHON) + " -c \"import pydicom, numpy\"", out) == 0 &&
               RunCommand("dcmdump --version", out) == 0 && RunCommand("dcmcjpeg --version", out) == 0 &&
               RunCommand("which opj_compress", out) == 0;
    }();
    return bPresent;
}

std::string Script() { return std::string(ZORVA_SOURCE_DIR) + "/tests/attributes/pixel/interop/pixel_interop.py"; }

// Runs the helper's commands ("make ...", "decode ...", "check ...") in one process. Gives one
// result line per job ("OK" or "FAIL <message>"); false (and the output in strOutput) when the
// helper itself fails or does not answer every job.
bool RunBatch(const std::vector<std::string>& jobs, std::vector<std::string>& results, std::string& strOutput)
{
    static int nBatch = 0;
    const std::string strBase = TempDir() + "/batch" + std::to_string(nBatch++);
    {
        std::ofstream out(strBase + ".jobs");
        for (const std::string& strJob : jobs) out << strJob << "\n";
        if (!out) return false;
    }
    const int n = RunCommand(std::string(ZORVA_PYTHON) + " " + Script() + " batch " + strBase + ".jobs " + strBase +
                                 ".results",
                             strOutput);
    results.clear();
    std::ifstream in(strBase + ".results");
    for (std::string strLine; std::getline(in, strLine);) results.push_back(strLine);
    return n == 0 && results.size() == jobs.size();
}

// The result line of one job, asserted by the case that made it.
#define EXPECT_JOB_OK(strResult) EXPECT_EQ(strResult, "OK")
#define ASSERT_JOB_OK(strResult) ASSERT_EQ(strResult, "OK")

// Runs the batch and expects every job to succeed, each reported under its case name.
void ExpectEveryJobOk(const std::vector<std::string>& jobs, const std::vector<std::string>& names)
{
    std::vector<std::string> results;
    std::string out;
    ASSERT_TRUE(RunBatch(jobs, results, out)) << out;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_JOB_OK(results[i]);
    }
}

template <typename T>
void FillTyped(Volume& vol, const Spec& s)
{
    for (std::uint32_t f = 0; f < s.nFrames; ++f)
        for (std::uint32_t smp = 0; smp < s.nSamples; ++smp)
            for (std::uint32_t r = 0; r < s.nRows; ++r)
                for (std::uint32_t c = 0; c < s.nColumns; ++c) {
                    MemoryBufferConst view;
                    std::uint64_t nIndex;
                    if (s.nPlanar && s.nSamples > 1) {
                        vol.GetSliceAsBuffer(view, f * s.nSamples + smp);
                        nIndex = std::uint64_t(r) * s.nColumns + c;
                    } else {
                        vol.GetSliceAsBuffer(view, f);
                        nIndex = (std::uint64_t(r) * s.nColumns + c) * s.nSamples + smp;
                    }
                    T v = static_cast<T>(s.Value(f, r, c, smp));
                    std::memcpy(const_cast<unsigned char*>(view.GetData()) + nIndex * sizeof(T), &v, sizeof(T));
                }
}

void Build(AttributeManager& m, const Spec& s, const char* pSyntax)
{
    using ZorvaTest::MakeString;
    Description d;
    d.nBitsAllocated = s.nBits;
    d.nBitsStored = s.nStored ? s.nStored : s.nBits;
    d.nHighBit = d.nBitsStored - 1;
    d.nPixelRepresentation = s.bSigned ? 1 : 0;
    d.nRows = s.nRows;
    d.nColumns = s.nColumns;
    d.nFrames = int(s.nFrames);
    d.nSamples = s.nSamples;
    d.nPlanar = s.nPlanar;
    d.pSyntax = pSyntax;
    Describe(m, d);
    m.AddAttribute(MakeString(0x0002, 0x0002, "1.2.840.10008.5.1.4.1.1.7", AttributeString::enumUI));
    m.AddAttribute(MakeString(0x0002, 0x0003, "1.2.826.0.1.3680043.2.1125.1.42", AttributeString::enumUI));
    m.AddAttribute(MakeString(0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.7", AttributeString::enumUI));
    m.AddAttribute(MakeString(0x0008, 0x0018, "1.2.826.0.1.3680043.2.1125.1.42", AttributeString::enumUI));
    m.AddAttribute(MakeString(0x0008, 0x0060, "OT", AttributeString::enumCS));
    m.AddAttribute(MakeString(0x0028, 0x0004, s.nSamples == 3 ? "RGB" : "MONOCHROME2", AttributeString::enumCS));
    AttributePixelData pixel;
    bool bOk = false;
    if (s.nBits == 8)
        bOk = s.bSigned ? pixel.AllocateSigned8(s.nColumns, s.nRows, s.nFrames, s.nSamples, s.nPlanar)
                        : pixel.AllocateUnsigned8(s.nColumns, s.nRows, s.nFrames, s.nSamples, s.nPlanar);
    else
        bOk = s.bSigned ? pixel.AllocateSigned16(s.nColumns, s.nRows, s.nFrames, s.nSamples, s.nPlanar)
                        : pixel.AllocateUnsigned16(s.nColumns, s.nRows, s.nFrames, s.nSamples, s.nPlanar);
    ASSERT_TRUE(bOk);
    if (s.nBits == 8)
        FillTyped<std::uint8_t>(*pixel.GetVolume(), s);
    else
        FillTyped<std::uint16_t>(*pixel.GetVolume(), s);
    ASSERT_TRUE(m.AddAttribute(pixel));
}

// Writes the data set in the syntax: WriteFile for the writable ones, the meta group and a
// big-endian data set by hand for explicit VR big endian.
bool WriteIn(AttributeManager& m, const std::string& strPath, const char* pSyntax, ErrorLog& log)
{
    if (std::string(pSyntax) != "1.2.840.10008.1.2.2") return m.WriteFile(Filename(strPath), log);
    File file;
    if (!file.Open(Filename(strPath), 2)) return false;
    if (!m.WriteMetaInformation(file, log)) return false;
    file.SetEndian(1);
    return m.WriteDataSet(file, log, true);
}

const Spec kSpecs[] = {
    {5, 7, 1, 1, 0, 8, false},  {6, 9, 3, 1, 0, 8, true},    {4, 6, 2, 1, 0, 16, false}, {7, 5, 1, 1, 0, 16, true},
    {4, 5, 2, 3, 0, 8, false},  {4, 5, 2, 3, 1, 8, false},   {3, 7, 2, 3, 0, 16, false}, {3, 7, 3, 3, 1, 16, true},
    {64, 80, 2, 1, 0, 16, true}, // frames large enough for split JPEG fragments (over 1 kB each)
    {8, 9, 2, 1, 0, 16, false, 12}, // 12 bits stored: a 12-bit JPEG under Bits Allocated 16
};

} // namespace

// Written by the toolkit, read by pydicom and DCMTK.
TEST(PixelInterop, ToolkitWritesOthersRead)
{
    if (!ToolsPresent()) GTEST_SKIP() << "pydicom, DCMTK or OpenJPEG missing";
    const char* syntaxes[] = {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2", "1.2.840.10008.1.2.2",
                              "1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.5"};
    std::vector<std::string> names, jobs;
    for (const char* pSyntax : syntaxes)
        for (const Spec& s : kSpecs) {
            names.push_back(std::string(pSyntax) + " " + s.Text());
            SCOPED_TRACE(names.back());
            AttributeManager m;
            Build(m, s, pSyntax);
            const std::string strPath = TempDir() + "/w" + std::to_string(jobs.size()) + ".dcs";
            ErrorLog log;
            ASSERT_TRUE(WriteIn(m, strPath, pSyntax, log)) << Messages(log);
            jobs.push_back("check " + strPath + " " + s.Text());
        }
    ExpectEveryJobOk(jobs, names);
}

// Written by pydicom, transcoded by DCMTK (or coded by OpenJPEG), read by the toolkit. The
// "ff" transcodes end each frame's codestream with 0xFF fill bytes, as many writers pad their
// items ("fsff": the frame split into items of 1 KiB, the last one padded).
TEST(PixelInterop, OthersWriteToolkitReads)
{
    if (!ToolsPresent()) GTEST_SKIP() << "pydicom, DCMTK or OpenJPEG missing";
    const char* transcodes[] = {"te", "ti", "tb", "td", "jpeg", "jpegfs", "rle", "jpegff", "jpegfsff", "j2kff", "j2kfsff"};
    struct Case
    {
        const char* pTranscode;
        Spec s;
        std::string strPath;
    };
    std::vector<Case> cases;
    std::vector<std::string> jobs;
    for (const char* pTranscode : transcodes)
        for (const Spec& s : kSpecs) {
            // dcmcjpeg's true-lossless encoder codes the bytes of a planar (planar configuration 1) frame as if
            // they were pixel-interleaved and writes planar configuration 0; its own dcmdjpeg does not give the
            // original pixels back either, so that input is not a fixture for us.
            if (std::string(pTranscode).rfind("jpeg", 0) == 0 && s.nSamples > 1 && s.nPlanar == 1) continue;
            // Frames split into items of 1 KiB: only frames that are larger hold more than one.
            const std::string strTranscode = pTranscode;
            if (strTranscode.size() > 4 && strTranscode.compare(strTranscode.size() - 4, 4, "fsff") == 0 &&
                std::uint64_t(s.nRows) * s.nColumns * s.nSamples * (s.nBits / 8) <= 4096)
                continue;
            const std::string strPath = TempDir() + "/r" + std::to_string(cases.size()) + ".dcm";
            cases.push_back({pTranscode, s, strPath});
            jobs.push_back("make " + strPath + " " + s.Text() + " " + pTranscode);
        }
    std::vector<std::string> results;
    std::string out;
    ASSERT_TRUE(RunBatch(jobs, results, out)) << out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const char* pTranscode = cases[i].pTranscode;
        const Spec& s = cases[i].s;
        const std::string& strPath = cases[i].strPath;
        {
            SCOPED_TRACE(std::string(pTranscode) + " " + s.Text());
            ASSERT_JOB_OK(results[i]);
            AttributeManager m;
            ErrorLog log;
            ASSERT_TRUE(m.ReadFile(Filename(strPath), log)) << Messages(log);
            const AttributePixelData* pPixel = nullptr;
            ASSERT_TRUE(m.FindAttribute(pPixel) && pPixel) << Messages(log);
            EXPECT_EQ(pPixel->GetNumberOfFrames(), s.nFrames);
            EXPECT_EQ(pPixel->GetSamplesPerPixel(), s.nSamples);
            EXPECT_EQ(pPixel->IsUnsigned(), !s.bSigned);
            // DCMTK's JPEG encoder hands colour frames on pixel-interleaved (planar configuration 0).
            Spec expected = s;
            expected.nPlanar = pPixel->GetPlanarConfiguration();
            AttributeManager reference;
            Build(reference, expected, "1.2.840.10008.1.2.1");
            const AttributePixelData* pReference = nullptr;
            ASSERT_TRUE(reference.FindAttribute(pReference) && pReference);
            EXPECT_TRUE(*pPixel->GetVolume() == *pReference->GetVolume()) << pTranscode;
        }
    }
}

// Lossy JPEG (8-bit baseline, 12-bit extended) made by dcmcjpeg: the toolkit decodes the
// frames to the pixels dcmdjpeg decodes (both read back by the toolkit).
TEST(PixelInterop, LossyJpegMatchesDcmdjpeg)
{
    if (!ToolsPresent()) GTEST_SKIP() << "pydicom, DCMTK or OpenJPEG missing";
    struct Case
    {
        Spec s;
        const char* pTranscode;
    };
    const Case cases[] = {{{16, 24, 3, 1, 0, 8, false}, "jpeg8"}, {{16, 24, 2, 1, 0, 16, false, 12}, "jpeg12"}};
    const std::size_t nCases = sizeof(cases) / sizeof(cases[0]);
    auto path = [](std::size_t i) { return TempDir() + "/l" + std::to_string(i) + ".dcm"; };
    auto nativePath = [](std::size_t i) { return TempDir() + "/l" + std::to_string(i) + "_native.dcm"; };
    // Two batches: every file is made before dcmdjpeg decodes it.
    std::vector<std::string> makes, decodes, made, decoded;
    for (std::size_t i = 0; i < nCases; ++i) {
        makes.push_back("make " + path(i) + " " + cases[i].s.Text() + " " + cases[i].pTranscode);
        decodes.push_back("decode " + path(i) + " " + nativePath(i));
    }
    std::string out;
    ASSERT_TRUE(RunBatch(makes, made, out)) << out;
    ASSERT_TRUE(RunBatch(decodes, decoded, out)) << out;
    for (std::size_t n = 0; n < nCases; ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.pTranscode);
        const std::string strPath = path(n);
        const std::string strNative = nativePath(n);
        ASSERT_JOB_OK(made[n]);
        ASSERT_JOB_OK(decoded[n]);
        AttributeManager compressed, native;
        ErrorLog log;
        ASSERT_TRUE(compressed.ReadFile(Filename(strPath), log)) << Messages(log);
        ASSERT_TRUE(native.ReadFile(Filename(strNative), log)) << Messages(log);
        const AttributePixelData* pCompressed = nullptr;
        const AttributePixelData* pNative = nullptr;
        ASSERT_TRUE(compressed.FindAttribute(pCompressed) && pCompressed) << Messages(log);
        ASSERT_TRUE(native.FindAttribute(pNative) && pNative) << Messages(log);
        EXPECT_EQ(pCompressed->GetVolume()->GetDepth(), int(c.s.nFrames));
        EXPECT_TRUE(*pCompressed->GetVolume() == *pNative->GetVolume());
    }
}

// An icon image in a sequence item (native in the item, or compressed there by dcmcjpeg and
// dcmcrle, which compress icons too) is read inside the item.
TEST(PixelInterop, IconImageInSequenceItem)
{
    if (!ToolsPresent()) GTEST_SKIP() << "pydicom, DCMTK or OpenJPEG missing";
    const Spec s = {8, 8, 2, 1, 0, 16, false};
    const char* transcodes[] = {"te", "ti", "tb", "jpeg", "rle"};
    std::vector<std::string> jobs, results;
    for (std::size_t i = 0; i < sizeof(transcodes) / sizeof(transcodes[0]); ++i)
        jobs.push_back("make " + TempDir() + "/i" + std::to_string(i) + ".dcm " + s.Text() + " " + transcodes[i] +
                       " icon");
    std::string out;
    ASSERT_TRUE(RunBatch(jobs, results, out)) << out;
    for (std::size_t n = 0; n < jobs.size(); ++n) {
        const char* pTranscode = transcodes[n];
        SCOPED_TRACE(pTranscode);
        const std::string strPath = TempDir() + "/i" + std::to_string(n) + ".dcm";
        ASSERT_JOB_OK(results[n]);
        AttributeManager m;
        ErrorLog log;
        ASSERT_TRUE(m.ReadFile(Filename(strPath), log)) << Messages(log);
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(m.FindAttribute(Tag(0x0088, 0x0200), pSequence) && pSequence) << Messages(log);
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        AttributeSequence::SequenceItem* pItem = (*pSequence)[0];
        ASSERT_TRUE(pItem);
        const AttributePixelData* pIcon = nullptr;
        ASSERT_TRUE(pItem->FindAttribute(pIcon) && pIcon) << Messages(log);
        ASSERT_TRUE(pIcon->GetUnsigned8());
        ASSERT_EQ(pIcon->GetVolume()->GetDepth(), 1);
        const std::vector<unsigned char> bytes = SliceBytes(*pIcon->GetVolume(), 0);
        ASSERT_EQ(bytes.size(), 16u);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], i);
        const AttributePixelData* pPixel = nullptr;
        ASSERT_TRUE(m.FindAttribute(pPixel) && pPixel);
        EXPECT_EQ(pPixel->GetNumberOfFrames(), 2u);
    }
}

// RGB pixel data given as colour buffers (one buffer holding a planar frame, or one buffer
// per plane or per frame), written JPEG lossless and RLE by the toolkit, decoded by
// dcmdjpeg, dcmdrle and pydicom to the same pixels.
TEST(PixelInterop, ColourBuffersWrittenCompressedDecodeElsewhere)
{
    if (!ToolsPresent()) GTEST_SKIP() << "pydicom, DCMTK or OpenJPEG missing";
    struct Case
    {
        const char* pName;
        Spec s;
        bool bOneBuffer;
    };
    const Case cases[] = {
        {"one buffer, planar", {6, 5, 1, 3, 1, 8, false}, true},
        {"one buffer, interleaved", {6, 5, 1, 3, 0, 8, false}, true},
        {"a buffer per plane", {4, 7, 2, 3, 1, 8, false}, false},
    };
    std::vector<std::string> names, jobs;
    for (const Case& c : cases)
        for (const char* pSyntax : {"1.2.840.10008.1.2.4.70", "1.2.840.10008.1.2.5"}) {
            names.push_back(std::string(c.pName) + " " + pSyntax);
            SCOPED_TRACE(names.back());
            const Spec& s = c.s;
            AttributeManager m;
            Build(m, s, pSyntax); // the description; its pixels are replaced below
            const std::uint32_t nPerFrame = s.nPlanar ? 3 : 1;
            const std::uint64_t nBufferSize = std::uint64_t(s.nRows) * s.nColumns * (s.nPlanar ? 1 : 3);
            Array1D<MemoryBuffer> bufs;
            ASSERT_TRUE(bufs.SetSize(s.nFrames * nPerFrame, false));
            for (std::uint32_t f = 0; f < s.nFrames; ++f)
                for (std::uint32_t b = 0; b < nPerFrame; ++b) {
                    MemoryBuffer& buf = bufs[f * nPerFrame + b];
                    ASSERT_TRUE(buf.GrowTo(nBufferSize));
                    for (std::uint32_t r = 0; r < s.nRows; ++r)
                        for (std::uint32_t col = 0; col < s.nColumns; ++col)
                            for (std::uint32_t smp = 0; smp < 3; ++smp) {
                                if (s.nPlanar && smp != b) continue;
                                const std::uint64_t i = s.nPlanar ? std::uint64_t(r) * s.nColumns + col
                                                                  : (std::uint64_t(r) * s.nColumns + col) * 3 + smp;
                                buf.GetData()[i] = static_cast<unsigned char>(s.Value(f, r, col, smp));
                            }
                }
            AttributePixelData pixel;
            if (c.bOneBuffer) {
                // A planar frame in one buffer: its three planes one after another.
                MemoryBuffer frame;
                ASSERT_TRUE(frame.GrowTo(std::uint64_t(s.nRows) * s.nColumns * 3));
                std::uint64_t at = 0;
                for (std::uint32_t b = 0; b < bufs.GetSize(); ++b) {
                    std::memcpy(frame.GetData() + at, bufs[b].GetData(), bufs[b].GetSize());
                    at += bufs[b].GetSize();
                }
                ASSERT_TRUE(pixel.SetPixelData3Samples(frame, s.nColumns, s.nRows, s.nPlanar));
            } else {
                ASSERT_TRUE(pixel.SetPixelData3Samples(bufs, s.nColumns, s.nRows, s.nPlanar));
            }
            ASSERT_TRUE(m.AddAttribute(pixel));
            const std::string strPath = TempDir() + "/c" + std::to_string(jobs.size()) + ".dcs";
            ErrorLog log;
            ASSERT_TRUE(WriteIn(m, strPath, pSyntax, log)) << Messages(log);
            jobs.push_back("check " + strPath + " " + s.Text());
        }
    ExpectEveryJobOk(jobs, names);
}
