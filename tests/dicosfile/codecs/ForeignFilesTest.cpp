// Whole files of other writers (DCMTK, OpenJPEG, pydicom): the colour and sign of their
// pixels follow the data set, JP2-wrapped frames and undefined-length UN sequences are
// read, refusals name their cause, and what the toolkit writes back is read by pydicom
// with the description and pixels the toolkit holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CodecTestTools.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/codecs/Codecs.h"
#include "memory/Volume.h"

using namespace ZORVA;
using CodecTest::Bytes;

namespace foreign_files_test {
namespace {

const std::string g_foreignScript = std::string(ZORVA_SOURCE_DIR) + "/tests/dicosfile/codecs/foreign_files.py";

std::string LogText(ErrorLog& log)
{
    const DcsString text = log.GetErrorLog();
    return text.Get() ? text.Get() : "";
}

std::string StringValue(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement)
{
    AttributeString* p = nullptr;
    DcsString value;
    if (!manager.FindAttribute(Tag(nGroup, nElement), p) || !p || !p->GetValue(value)) return "<absent>";
    value.TrimTrailingSpaces();
    return ToUTF8(value);
}

bool SetTransferSyntax(AttributeManager& manager, const char* pUid)
{
    AttributeString* p = nullptr;
    return manager.FindAttribute(Tag(0x0002, 0x0010), p) && p && p->SetValue(DcsString(pUid));
}

// The pixels the toolkit holds, frame after frame (pixel-interleaved slices).
Bytes HeldPixels(AttributeManager& manager)
{
    Bytes bytes;
    const AttributePixelData* pPixel = nullptr;
    if (!manager.FindAttribute(pPixel) || !pPixel || !pPixel->GetVolume()) return bytes;
    const Volume& volume = *pPixel->GetVolume();
    for (std::int32_t i = 0; i < volume.GetDepth(); ++i) {
        MemoryBufferConst slice;
        if (!volume.GetSliceAsBuffer(slice, static_cast<std::uint32_t>(i))) return Bytes();
        bytes.insert(bytes.end(), slice.GetData(), slice.GetData() + slice.GetSize());
    }
    return bytes;
}

} // namespace

class ForeignFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = CodecTest::MakeTempFolder();
        ASSERT_FALSE(s_folder.empty());
        s_bReady = CodecTest::RunCommand(std::string(ZORVA_PYTHON) + " " + g_foreignScript + " make " + s_folder + " > " +
                                             s_folder + "/make.log 2>&1",
                                         300) == 0;
    }
    static void TearDownTestSuite() { CodecTest::RemoveFolder(s_folder); }
    void SetUp() override { ASSERT_TRUE(s_bReady) << "fixture generation failed, see " << s_folder << "/make.log"; }

    static std::string Path(const std::string& name) { return s_folder + "/" + name; }

    static bool Read(const std::string& name, AttributeManager& manager, ErrorLog& log)
    {
        return manager.ReadFile(Filename(Path(name + ".dcm")), log);
    }

    // Runs many checks of the script in one process; answers the output of each ("OK" or
    // "FAIL ..."), or "script failed" for the checks the script did not answer.
    static std::vector<std::string> CheckAll(const std::vector<std::string>& checks)
    {
        static int nBatch = 0;
        const std::string jobs = Path("checks" + std::to_string(nBatch++) + ".txt");
        std::string text;
        for (const std::string& check : checks) text += check + "\n";
        std::vector<std::string> results;
        if (!CodecTest::WriteFile(jobs, text.data(), text.size())) return std::vector<std::string>(checks.size(), "script failed");
        int nStatus = -1;
        const std::string output = CodecTest::RunCommandOutput(
            std::string(ZORVA_PYTHON) + " " + g_foreignScript + " batch " + jobs + " 2>/dev/null", nStatus, 300);
        std::size_t at = 0;
        while (at < output.size() && results.size() < checks.size()) {
            const std::size_t end = output.find('\n', at);
            if (end == std::string::npos) break;
            results.push_back(output.substr(at, end + 1 - at));
            at = end + 1;
        }
        results.resize(checks.size(), "script failed");
        return results;
    }

    static std::string s_folder;
    static bool s_bReady;
};

std::string ForeignFiles::s_folder;
bool ForeignFiles::s_bReady = false;

// JPEG: Photometric Interpretation decides whether YCbCr becomes RGB (lossy and lossless
// alike), and a converted image is described as RGB. JPEG 2000: Pixel Representation and
// Bits Stored decide the sign of the values; JP2-wrapped frames decode. Each decodes to the
// pixels pydicom decodes; written back (native and JPEG lossless), pydicom reads the
// description and pixels the toolkit holds.
TEST_F(ForeignFiles, PixelsFollowTheDataSetAndSurviveAWrite)
{
    struct Case
    {
        const char* name;
        const char* photometricAfterRead;
        bool bLosslessWrite; // also written as JPEG lossless
    };
    const Case cases[] = {
        {"jpeg_ybr_full_422", "RGB", true},       // YCbCr with 4:2:2 subsampling, JFIF
        {"jpeg_ybr_full", "RGB", true},           // YCbCr 4:4:4, JFIF
        {"jpeg_ybr_full_lossless", "RGB", true},  // lossless YCbCr: converted as DCMTK does
        {"jpeg_rgb_marked", "RGB", true},         // RGB with an Adobe marker
        {"jpeg_rgb_unmarked", "RGB", true},       // RGB, neither JFIF nor Adobe marker
        {"jpeg_rgb_lossless", "RGB", true},       // lossless RGB, no marker
        {"j2k_unsigned_codestream_signed_pixels", "MONOCHROME2", false},
        {"jp2_rgb", "RGB", true},
        {"jp2_grey12", "MONOCHROME2", false},
    };
    // Every file is written first; one script run checks them all, each result asserted under its case.
    std::vector<std::string> traces, checks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(Read(c.name, manager, log)) << LogText(log);
        Bytes reference;
        ASSERT_TRUE(CodecTest::ReadFile(Path(std::string(c.name) + ".ref"), reference));
        const Bytes held = HeldPixels(manager);
        ASSERT_EQ(held.size(), reference.size());
        EXPECT_TRUE(held == reference) << "the pixels differ from pydicom's";
        EXPECT_EQ(StringValue(manager, 0x0028, 0x0004), c.photometricAfterRead);

        ASSERT_TRUE(CodecTest::WriteFile(Path(std::string(c.name) + "_held.raw"), held.data(), held.size()));
        std::vector<const char*> syntaxes = {"1.2.840.10008.1.2.1"};
        if (c.bLosslessWrite) syntaxes.push_back("1.2.840.10008.1.2.4.70");
        for (const char* pSyntax : syntaxes) {
            SCOPED_TRACE(pSyntax);
            ASSERT_TRUE(SetTransferSyntax(manager, pSyntax));
            const std::string written = Path(std::string(c.name) + "_" + pSyntax + ".dcs");
            ErrorLog writeLog;
            ASSERT_TRUE(manager.WriteFile(Filename(written), writeLog)) << LogText(writeLog);
            traces.push_back(std::string(c.name) + " " + pSyntax);
            checks.push_back("check " + written + " " + c.photometricAfterRead + " " +
                             Path(std::string(c.name) + "_held.raw"));
        }
    }
    const std::vector<std::string> results = CheckAll(checks);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(traces[i]);
        EXPECT_EQ(results[i], "OK\n");
    }
}

// What the toolkit cannot decode is refused with the reason, not as a failed decode.
TEST_F(ForeignFiles, RefusalsNameTheirCause)
{
    struct Case
    {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"jpegls_lossless", "JPEG-LS pixel data (transfer syntax 1.2.840.10008.1.2.4.80) is not supported"},
        {"jpegls_near_lossless", "JPEG-LS pixel data (transfer syntax 1.2.840.10008.1.2.4.81) is not supported"},
        {"native_ybr_full_422", "YBR_FULL_422 is subsampled (Y1 Y2 Cb Cr for each pair of pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_FALSE(Read(c.name, manager, log));
        const std::string text = LogText(log);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find("Failed to decompress pixel data"), std::string::npos) << text;
    }
}

// A UN element of undefined length (a private sequence of another writer) is read as the
// sequence it holds, in explicit and implicit VR files; it is written back as a sequence
// that pydicom and the toolkit read again.
TEST_F(ForeignFiles, UndefinedLengthUnknownIsKeptAsASequence)
{
    const std::pair<const char*, const char*> expected[] = {{"A1", "first item"}, {"B22", "second"}};
    auto checkSequence = [&](AttributeManager& manager) {
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0009, 0x1001), pSequence) && pSequence);
        ASSERT_EQ(pSequence->GetNumberOfItems(), 2u);
        for (std::uint64_t i = 0; i < 2; ++i) {
            AttributeSequence::SequenceItem* pItem = (*pSequence)[i];
            ASSERT_NE(pItem, nullptr);
            EXPECT_EQ(StringValue(*pItem, 0x0008, 0x0100), expected[i].first);
            EXPECT_EQ(StringValue(*pItem, 0x0008, 0x0104), expected[i].second);
        }
        EXPECT_EQ(StringValue(manager, 0x0010, 0x0010), "After^Sequence");
    };
    std::vector<std::string> traces, checks;
    for (const char* name : {"un_sequence_explicit", "un_sequence_implicit"}) {
        SCOPED_TRACE(name);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(Read(name, manager, log)) << LogText(log);
        checkSequence(manager);
        for (const char* pSyntax : {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2"}) {
            SCOPED_TRACE(pSyntax);
            ASSERT_TRUE(SetTransferSyntax(manager, pSyntax));
            const std::string written = Path(std::string(name) + "_" + pSyntax + ".dcs");
            ErrorLog writeLog;
            ASSERT_TRUE(manager.WriteFile(Filename(written), writeLog)) << LogText(writeLog);
            traces.push_back(std::string(name) + " " + pSyntax);
            checks.push_back("checkseq " + written);
            AttributeManager again;
            ErrorLog againLog;
            ASSERT_TRUE(again.ReadFile(Filename(written), againLog)) << LogText(againLog);
            checkSequence(again);
        }
    }
    // pydicom reads every written file in one script run.
    const std::vector<std::string> results = CheckAll(checks);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(traces[i]);
        EXPECT_EQ(results[i], "OK\n");
    }
}

// A JP2 file is checked box by box and by the codestream in its codestream box before
// the library sees it; what the codestream checks refuse stays refused inside a JP2 file.
TEST_F(ForeignFiles, Jp2BoxesAndTheirCodestreamAreChecked)
{
    Bytes jp2;
    ASSERT_TRUE(CodecTest::ReadFile(Path("jp2_rgb.jp2"), jp2));
    Bytes reference;
    ASSERT_TRUE(CodecTest::ReadFile(Path("jp2_rgb.ref"), reference));
    const std::uint16_t nColumns = 19, nRows = 21;
    // The codestream box and the codestream's own start.
    std::size_t nBox = 0;
    for (std::size_t i = 0; i + 8 <= jp2.size(); ++i)
        if (jp2[i + 4] == 'j' && jp2[i + 5] == 'p' && jp2[i + 6] == '2' && jp2[i + 7] == 'c') {
            nBox = i;
            break;
        }
    ASSERT_GT(nBox, 0u);
    const std::size_t nCodestream = nBox + 8;
    ASSERT_EQ(jp2[nCodestream], 0xFF);
    ASSERT_EQ(jp2[nCodestream + 1], 0x4F);

    auto decode = [&](const Bytes& bytes, MemoryBuffer& out) {
        MemoryBuffer in;
        CodecTest::ToBuffer(bytes, in);
        return DecodeJPEG2000(in, static_cast<std::uint32_t>(bytes.size()), out, nColumns, nRows, 3, false, 8, nullptr);
    };
    MemoryBuffer out;
    ASSERT_TRUE(decode(jp2, out));
    EXPECT_EQ(CodecTest::FromBuffer(out, reference.size()), reference);

    struct Damage
    {
        const char* name;
        std::size_t nAt;
        Bytes bytes; // written over the data at nAt
    };
    const Damage damages[] = {
        {"first box longer than the data", 12, {0x7F, 0x00, 0x00, 0x14}},
        {"codestream box longer than the data", nBox, {0x7F, 0x00, 0x00, 0x00}},
        {"codestream box shorter than its header", nBox, {0x00, 0x00, 0x00, 0x04}},
        {"codestream without SIZ", nCodestream + 3, {0x52}},
        {"high-throughput capability bit in Rsiz", nCodestream + 6, {0x40}},
        {"codestream of another width", nCodestream + 11, {static_cast<std::uint8_t>(nColumns + 1)}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes damaged = jp2;
        ASSERT_LE(d.nAt + d.bytes.size(), damaged.size());
        std::copy(d.bytes.begin(), d.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(d.nAt));
        EXPECT_FALSE(decode(damaged, out));
    }
    // No codestream box at all.
    Bytes cut(jp2.begin(), jp2.begin() + static_cast<std::ptrdiff_t>(nBox));
    EXPECT_FALSE(decode(cut, out));
}

} // namespace foreign_files_test
