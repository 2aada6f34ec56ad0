// The regression corpus: inputs that once crashed, hung or misbehaved under the
// fuzzers, and hand-made hostile inputs (tests/data/corpus/, written by
// fuzz/make_hostile.py). Each is read through the entry point that met it and
// must give false with an error message - nothing else (no crash, no hang, no
// sanitizer report). The valid streams of valid/ are also cut at every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "dicosfile/codecs/Codecs.h"
#include "memory/MemoryBuffer.h"
#include "modality/tdr/ThreatSequence.h"

using namespace ZORVA;

namespace {

const std::string kCorpus = std::string(ZORVA_TEST_DATA_DIR) + "/corpus/";
const char* const kExplicit = "1.2.840.10008.1.2.1";
const char* const kImplicit = "1.2.840.10008.1.2";

std::vector<unsigned char> ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of a corpus folder, sorted.
std::vector<std::string> Files(const std::string& strFolder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus + strFolder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Name(const std::string& strPath) { return std::filesystem::path(strPath).filename().string(); }

struct Outcome
{
    bool bResult = false;
    bool bMessage = false;
    std::string strLog;
};

// DicosFile::Read of a buffer holding exactly the bytes (owned, exact size).
Outcome ReadBuffer(const unsigned char* pData, std::size_t nSize, bool bHeaderOnly = false)
{
    MemoryBuffer buffer;
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (nSize > 0) {
        buffer.GrowTo(nSize);
        std::memcpy(buffer.GetData(), pData, nSize);
    }
    ErrorLog errorlog;
    AttributeManager manager;
    Outcome outcome;
    outcome.bResult = DicosFile::Read(buffer, errorlog, manager, bHeaderOnly, false);
    outcome.bMessage = errorlog.HasErrors();
    outcome.strLog = errorlog.GetErrorLog().Get() ? errorlog.GetErrorLog().Get() : "";
    return outcome;
}

// DicosFile::ReadForNetworkProtocol of a memory file lending exactly the bytes.
Outcome ReadNetwork(const unsigned char* pData, std::size_t nSize, const char* pTransferSyntax)
{
    std::vector<unsigned char> copy(pData, pData + nSize);
    MemoryFile memfile;
    memfile.OpenReading(std::string());
    memfile.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    memfile.SetBuffer(copy.empty() ? nullptr : copy.data(), copy.size());
    ErrorLog errorlog;
    AttributeManager manager;
    Outcome outcome;
    outcome.bResult = DicosFile::ReadForNetworkProtocol(memfile, errorlog, manager, DcsString(pTransferSyntax));
    outcome.bMessage = errorlog.HasErrors();
    outcome.strLog = errorlog.GetErrorLog().Get() ? errorlog.GetErrorLog().Get() : "";
    return outcome;
}

bool ReaderAvailable(const Outcome& outcome) { return outcome.strLog.find("is not available") == std::string::npos; }

// ---- Top-level element boundaries of a little-endian stream ----------------------------

bool IsLongVR(const unsigned char* p)
{
    static const char* const kLong[] = {"OB", "OW", "OF", "OD", "OL", "OV", "SQ", "UT", "UN", "UC", "UR", "SV", "UV"};
    for (const char* v : kLong)
        if (p[0] == v[0] && p[1] == v[1]) return true;
    return false;
}

std::uint32_t U16(const std::vector<unsigned char>& b, std::size_t n) { return b[n] | (b[n + 1] << 8); }
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t n) { return U16(b, n) | (U16(b, n + 2) << 16); }

// Skips one element (or item / delimiter) at nPos; false when the stream is not as expected.
bool SkipElement(const std::vector<unsigned char>& b, std::size_t& nPos, bool bExplicit, int nDepth);

// Skips the content of an undefined-length sequence or item up to and including its delimiter.
bool SkipUndefined(const std::vector<unsigned char>& b, std::size_t& nPos, bool bExplicit, int nDepth,
                   std::uint32_t nDelimiter)
{
    while (nPos + 8 <= b.size()) {
        if (U16(b, nPos) == 0xFFFE && U16(b, nPos + 2) == nDelimiter) {
            nPos += 8;
            return true;
        }
        if (!SkipElement(b, nPos, bExplicit, nDepth + 1)) return false;
    }
    return false;
}

bool SkipElement(const std::vector<unsigned char>& b, std::size_t& nPos, bool bExplicit, int nDepth)
{
    if (nDepth > 64 || nPos + 8 > b.size()) return false;
    const std::uint32_t nGroup = U16(b, nPos);
    const std::uint32_t nElement = U16(b, nPos + 2);
    if (nGroup == 0xFFFE) {  // item
        const std::uint32_t nLength = U32(b, nPos + 4);
        nPos += 8;
        if (nElement != 0xE000) return false;
        if (nLength == 0xFFFFFFFF) return SkipUndefined(b, nPos, bExplicit, nDepth, 0xE00D);
        nPos += nLength;
        return nPos <= b.size();
    }
    std::uint32_t nLength = 0;
    bool bSequence = false;
    const bool bElementExplicit = bExplicit || nGroup == 2;
    if (bElementExplicit) {
        bSequence = b[nPos + 4] == 'S' && b[nPos + 5] == 'Q';
        if (IsLongVR(&b[nPos + 4])) {
            if (nPos + 12 > b.size()) return false;
            nLength = U32(b, nPos + 8);
            nPos += 12;
        } else {
            nLength = U16(b, nPos + 6);
            nPos += 8;
        }
    } else {
        nLength = U32(b, nPos + 4);
        nPos += 8;
        bSequence = nLength == 0xFFFFFFFF;
    }
    if (nLength == 0xFFFFFFFF) {
        if (!bSequence) return false;
        return SkipUndefined(b, nPos, bExplicit, nDepth, 0xE0DD);
    }
    nPos += nLength;
    return nPos <= b.size();
}

// Offsets at which a top-level element (of the meta group or the data set) ends.
std::vector<std::size_t> TopLevelBoundaries(const std::vector<unsigned char>& b, std::size_t nStart, bool bExplicit)
{
    std::vector<std::size_t> ends;
    std::size_t nPos = nStart;
    while (nPos < b.size()) {
        if (!SkipElement(b, nPos, bExplicit, 0)) {
            ADD_FAILURE() << "the valid stream does not walk at " << nPos;
            break;
        }
        ends.push_back(nPos);
    }
    return ends;
}

// ---- The corpus ---------------------------------------------------------------------

TEST(Corpus, StreamsFailWithAMessage)
{
    const std::vector<std::string> files = Files("read");
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(Name(path));
        const std::vector<unsigned char> bytes = ReadBytes(path);
        const Outcome outcome = ReadBuffer(bytes.data(), bytes.size());
        EXPECT_FALSE(outcome.bResult);
        EXPECT_TRUE(outcome.bMessage);
        // The same stream from a file on disk.
        ErrorLog errorlog;
        AttributeManager manager;
        EXPECT_FALSE(DicosFile::Read(Filename(path), errorlog, manager, false, false));
        EXPECT_TRUE(errorlog.HasErrors());
    }
}

// Threat reports that are sound files but whose region-of-interest mask does not fit
// its extents (NaN, infinite, negative or huge extents, too few or too many bytes):
// the threat sequence refuses the mask with a message and keeps none.
TEST(Corpus, ThreatROIMasksAreRefused)
{
    const std::vector<std::string> files = Files("threat_roi");
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(Name(path));
        ErrorLog errorlog;
        AttributeManager manager;
        ASSERT_TRUE(DicosFile::Read(Filename(path), errorlog, manager, false, false)) << errorlog.GetErrorLog().Get();
        TDRTypes::ThreatSequence sequence;
        EXPECT_FALSE(sequence.SetAttributes(manager, errorlog));
        const std::string strLog = errorlog.GetErrorLog().Get() ? errorlog.GetErrorLog().Get() : "";
        EXPECT_NE(strLog.find("Threat ROI"), std::string::npos) << strLog;
        ASSERT_EQ(sequence.GetNumberOfThreatItems(), 1u);
        const TDRTypes::BaggageSpecificTDR& baggage = sequence.GetThreatItems()[0].GetBaggageSpecificTDR();
        ASSERT_EQ(baggage.GetPTORepresentationSequence().GetSize(), 1u);
        EXPECT_TRUE(baggage.GetPTORepresentationSequence()[0].GetThreatROI().IsBitmapEmpty());
        sequence.IsValid(manager, errorlog);
    }
}

TEST(Corpus, NetworkDataSetsFailWithAMessage)
{
    const struct
    {
        const char* pFolder;
        const char* pTransferSyntax;
    } folders[] = {{"network_explicit", kExplicit}, {"network_implicit", kImplicit}};
    for (const auto& f : folders) {
        const std::vector<std::string> files = Files(f.pFolder);
        ASSERT_FALSE(files.empty()) << f.pFolder;
        for (const std::string& path : files) {
            SCOPED_TRACE(std::string(f.pFolder) + "/" + Name(path));
            const std::vector<unsigned char> bytes = ReadBytes(path);
            const Outcome outcome = ReadNetwork(bytes.data(), bytes.size(), f.pTransferSyntax);
            EXPECT_FALSE(outcome.bResult);
            EXPECT_TRUE(outcome.bMessage);
        }
    }
}

// Codec frames carry the image description of fuzz/FuzzCodec.h in their first 6 bytes:
// Columns, Rows (little endian), a Samples per Pixel code, signedness and Bits Allocated.
TEST(Corpus, CodecFramesAreRefused)
{
    const char* const kFolders[] = {"jpeg8", "jpeg12", "jpeg16", "rle", "j2k"};
    int nFiles = 0;
    for (const char* pFolder : kFolders) {
        for (const std::string& path : Files(pFolder)) {
            SCOPED_TRACE(std::string(pFolder) + "/" + Name(path));
            const std::vector<unsigned char> bytes = ReadBytes(path);
            ASSERT_GT(bytes.size(), 6u);
            ++nFiles;
            const std::uint16_t nColumns = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
            const std::uint16_t nRows = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
            static const std::uint32_t kSamples[4] = {1, 3, 4, 2};
            const std::uint32_t nSamples = (bytes[4] & 0x80) ? bytes[4] & 0x7F : kSamples[bytes[4] & 3];
            const bool bSigned = (bytes[5] & 0x80) != 0;
            const std::uint32_t nPrecision = (bytes[5] & 0x1F) + 1;
            MemoryBuffer in;
            in.GrowTo(bytes.size() - 6);
            std::memcpy(in.GetData(), bytes.data() + 6, bytes.size() - 6);
            const std::uint32_t nSize = static_cast<std::uint32_t>(in.GetSize());
            MemoryBuffer out;
            std::uint32_t nWidth = nColumns, nHeight = nRows, nSamplesInOut = nSamples;
            bool bResult = true;
            const std::string folder(pFolder);
            if (folder == "jpeg8")
                bResult = DecodeJPEG8Bit(in, nSize, out, nWidth, nHeight, nSamplesInOut, nullptr);
            else if (folder == "jpeg12")
                bResult = DecodeJPEG12Bit(in, nSize, out, nWidth, nHeight, nSamplesInOut, nullptr);
            else if (folder == "jpeg16")
                bResult = DecodeJPEG16Bit(in, nSize, out, nWidth, nHeight, nSamplesInOut, nullptr);
            else if (folder == "rle")
                bResult = DecodeRLE(in, nSize, out, nColumns, nRows, nSamples, bSigned, nPrecision, nullptr);
            else
                bResult = DecodeJPEG2000(in, nSize, out, nColumns, nRows, nSamples, bSigned, nPrecision, nullptr);
            EXPECT_FALSE(bResult);
        }
    }
    EXPECT_GT(nFiles, 0);
}

// ---- Every cut of the valid streams ------------------------------------------------

class CutStreams : public ::testing::TestWithParam<const char*>
{
};

// A stream cut anywhere reads false with a message; only a cut at the end of a top-level
// element may read true (it is a shorter, complete stream).
TEST_P(CutStreams, EveryCutFailsWithAMessageOrEndsAnElement)
{
    const std::string name = GetParam();
    const std::vector<unsigned char> bytes = ReadBytes(kCorpus + "valid/" + name);
    ASSERT_FALSE(bytes.empty());
    const bool bWhole = name.size() > 4 && name.substr(name.size() - 4) == ".dcs";
    const bool bExplicit = name.find("explicit") != std::string::npos;
    const char* pSyntax = bExplicit ? kExplicit : kImplicit;

    const Outcome whole = bWhole ? ReadBuffer(bytes.data(), bytes.size()) : ReadNetwork(bytes.data(), bytes.size(), pSyntax);
    if (!ReaderAvailable(whole)) GTEST_SKIP() << "the data set reader is not available yet";
    EXPECT_TRUE(whole.bResult) << whole.strLog;

    // Explicit meta group: walk it explicitly, then the data set in its own encoding.
    const std::vector<std::size_t> ends = TopLevelBoundaries(bytes, bWhole ? 132 : 0, bExplicit);
    for (std::size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        const Outcome outcome =
            bWhole ? ReadBuffer(bytes.data(), nCut) : ReadNetwork(bytes.data(), nCut, pSyntax);
        const bool bBoundary = nCut == 0 || std::find(ends.begin(), ends.end(), nCut) != ends.end();
        if (outcome.bResult) {
            EXPECT_TRUE(bBoundary) << "cut at " << nCut << " read true";
        } else {
            EXPECT_TRUE(outcome.bMessage) << "cut at " << nCut << " failed without a message";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Valid, CutStreams,
                         ::testing::Values("ct_explicit_le.dcs", "ct_implicit_le.dcs", "ct_explicit_le.ds",
                                           "ct_implicit_le.ds"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string s = info.param;
                             std::replace(s.begin(), s.end(), '.', '_');
                             return s;
                         });

}  // namespace
