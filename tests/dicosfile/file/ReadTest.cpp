// The read entry points on hand-made streams: transfer syntaxes, the version
// rule, header-only reads, network data sets and every way a read can fail.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "FileTestData.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"
#include "support/FifoRelease.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

const char* const kVersionFile = "Unsupported DICOS version. Supports 'V02', 'V02A', and 'V3' only.";
const char* const kVersionMemory = "Unsupported DICOS version.  Supports 'V02', 'V02A', and 'V03' only.";
const char* const kVersionBuffer = "Unsupported DICOS version.  Supports 'V02', 'V02A', and 'V3' only.";
const char* const kTransferSyntaxRefused = "Transfer syntax not supported for reading";

// Puts bytes into a memory file open for reading, positioned at 0.
void Load(MemoryFile& memfile, const std::vector<unsigned char>& bytes)
{
    memfile.OpenReadingWriting(std::string());
    if (!bytes.empty()) memfile.Write(bytes.data(), bytes.size());
    memfile.SeekToBeginning();
}

void LoadBuffer(MemoryBuffer& buffer, const std::vector<unsigned char>& bytes)
{
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    buffer.GrowTo(bytes.size());
    if (!bytes.empty()) std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
}

// ---- Functions that need no stream -----------------------------------------------------

TEST(TransferSyntaxUID, MapsTheFiveWritableSyntaxes)
{
    const struct
    {
        int nValue;
        const char* pUID;  // null: refused
    } cases[] = {
        {0, "1.2.840.10008.1.2.1"}, {1, "1.2.840.10008.1.2.1.64"}, {2, "1.2.840.10008.1.2"},
        {3, "1.2.840.10008.1.2.4.70"}, {4, "1.2.840.10008.1.2.5"}, {5, nullptr}, {-1, nullptr}, {1000, nullptr},
    };
    for (const auto& c : cases) {
        DcsUniqueIdentifier uid("9.9.9");
        const bool bResult = DicosFile::GetTransferSyntaxUID(static_cast<DicosFile::TRANSFER_SYNTAX>(c.nValue), uid);
        EXPECT_EQ(bResult, c.pUID != nullptr) << c.nValue;
        EXPECT_EQ(std::string(uid.Get() ? uid.Get() : ""), c.pUID ? c.pUID : "") << c.nValue;
    }
}

TEST(AcceptedDicosVersion, OnlyTheThreeKnownTextsOfThisDataSet)
{
    const struct
    {
        const char* pVersion;  // null: no attribute
        bool bAccepted;
    } cases[] = {
        {"V02", true}, {"V02A", true}, {"V03", true}, {"V3", false}, {"v03", false}, {"V03 ", false},
        {"", false},   {nullptr, false},
    };
    for (const auto& c : cases) {
        AttributeManager manager;
        if (c.pVersion) {
            AttributeString version(DcsString(c.pVersion), AttributeString::enumCS);
            version.SetTag(Tag(0x4010, 0x103A));
            manager.AddAttribute(version);
        }
        EXPECT_EQ(HasAcceptedDicosVersion(manager), c.bAccepted) << (c.pVersion ? c.pVersion : "(none)");
    }
    // The meta version alone does not count.
    AttributeManager metaOnly;
    AttributeString meta(DcsString("V03"), AttributeString::enumCS);
    meta.SetTag(Tag(0x0002, 0x0004));
    metaOnly.AddAttribute(meta);
    EXPECT_FALSE(HasAcceptedDicosVersion(metaOnly));
}

TEST(ReadFailures, MissingFileReportsPathAndSystemError)
{
    ScratchFolder folder;
    const Filename name = folder.File("absent.dcs");
    for (bool bHeaderOnly : {false, true}) {
        ErrorLog log;
        AttributeManager manager;
        AttributeString junk(DcsString("X"), AttributeString::enumCS);
        junk.SetTag(Tag(0x0008, 0x0060));
        manager.AddAttribute(junk);
        EXPECT_FALSE(DicosFile::Read(name, log, manager, bHeaderOnly, false));
        ASSERT_EQ(log.NumErrors(), 1);
        EXPECT_TRUE(HasError(log, "Unable to open Dicos File for reading " + folder.Path() +
                                      "absent.dcs. Errno: No such file or directory"))
            << Errors(log);
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0008, 0x0060)));  // emptied first
    }
    ErrorLog log;
    AttributeManager manager;
    EXPECT_FALSE(DicosFile::ReadHeaderBlockwise(name, log, manager));
    EXPECT_TRUE(HasError(log, "Unable to open Dicom File for reading " + folder.Path() + "absent.dcs. Errno: "))
        << Errors(log);
}

// A folder, a FIFO or a device in place of a file is refused at its opening, by every
// read of a named file, with the reason; none blocks (a FIFO without a writer would
// block its opening for ever, and its reads).
TEST(ReadFailures, NoRegularFileInPlaceOfAFile)
{
    ScratchFolder folder;
    const std::string strFifo = folder.Path() + "fifo.dcs";
    ASSERT_TRUE(FifoTest::MakeFifo(strFifo));
    const struct Case {
        std::string strPath;
        const char* pReason;
    } cases[] = {
        {folder.Path() + ".", "Is a directory"},
        {strFifo, "Not a regular file"},
        {"/dev/null", "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        const Filename name(c.strPath);
        std::vector<std::string> vLogs;
        const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(10), {strFifo}, [&] {
            for (bool bHeaderOnly : {false, true}) {
                ErrorLog log;
                AttributeManager manager;
                EXPECT_FALSE(DicosFile::Read(name, log, manager, bHeaderOnly, false));
                vLogs.push_back(Errors(log));
            }
            ErrorLog blockLog;
            AttributeManager manager;
            EXPECT_FALSE(DicosFile::ReadHeaderBlockwise(name, blockLog, manager));
            vLogs.push_back(Errors(blockLog));
            for (bool bUseBlockFile : {false, true}) {
                ErrorLog log;
                EXPECT_FALSE(manager.ReadFile(name, log, bUseBlockFile));
                vLogs.push_back(Errors(log));
            }
        });
        EXPECT_TRUE(bInTime) << "a read blocked";
        // One error each, the first three with the reason.
        const std::string strReason = ". Errno: " + std::string(c.pReason) + "\n";
        const std::string vExpected[] = {"Unable to open Dicos File for reading " + c.strPath + strReason,
                                         "Unable to open Dicos File for reading " + c.strPath + strReason,
                                         "Unable to open Dicom File for reading " + c.strPath + strReason,
                                         "Unable to open file \"" + c.strPath + "\"\n",
                                         "Unable to open file \"" + c.strPath + "\"\n"};
        ASSERT_EQ(vLogs.size(), 5u);
        for (std::size_t i = 0; i < vLogs.size(); ++i) {
            const std::size_t nAt = vLogs[i].find(vExpected[i]);
            EXPECT_TRUE(nAt != std::string::npos && nAt + vExpected[i].size() == vLogs[i].size()) << i << ": " << vLogs[i];
        }
    }
}

TEST(ReadFailures, MemoryFileNotOpenForReading)
{
    const std::vector<unsigned char> stream = MakeStream(StreamSpec());
    MemoryFile closed;
    MemoryFile writeOnly;
    writeOnly.OpenWriting(std::string());
    writeOnly.Write(stream.data(), stream.size());
    for (MemoryFile* pFile : {&closed, &writeOnly}) {
        ErrorLog log;
        AttributeManager manager;
        EXPECT_FALSE(DicosFile::Read(*pFile, log, manager));
        EXPECT_TRUE(HasError(log, "Memory file must be open for reading. Call MemoryFile::OpenReading() or "
                                  "MemoryFile::OpenReadingWriting()."))
            << Errors(log);
        ErrorLog netLog;
        EXPECT_FALSE(DicosFile::ReadForNetworkProtocol(*pFile, netLog, manager, DcsString("1.2.840.10008.1.2.1")));
        EXPECT_TRUE(HasError(netLog, "DicosFile::ReadForNetworkProtocol - MemoryFile::CanRead() is false"));
    }
}

TEST(ReadFailures, NetworkReadRefusesUnknownSyntaxAndKeepsTheManager)
{
    MemoryFile memfile;
    Load(memfile, std::vector<unsigned char>(16, 0));
    AttributeManager manager;
    AttributeString modality(DcsString("CT"), AttributeString::enumCS);
    modality.SetTag(Tag(0x0008, 0x0060));
    manager.AddAttribute(modality);
    for (const char* pUID : {"1.2.840.10008.1.2.4.100", "", "1.2.840.10008.1.2.1 "}) {
        ErrorLog log;
        EXPECT_FALSE(DicosFile::ReadForNetworkProtocol(memfile, log, manager, DcsString(pUID)));
        EXPECT_TRUE(HasError(log, std::string("Transfer syntax \"") + pUID + "\" not supported")) << Errors(log);
        EXPECT_EQ(StringValue(manager, 0x0008, 0x0060), "CT");
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
    }
}

// The last-error text belongs to the thread whose file operation failed.
TEST(LastError, IsPerThreadAndResetByTheTextAccessors)
{
    SetLastError(2);
    EXPECT_EQ(GetLastErrorNumber(), 2);
    int nOtherThread = -1;
    std::string strOtherThread = "unset";
    std::thread([&] {
        nOtherThread = GetLastErrorNumber();
        strOtherThread = GetLastErrorBuffer();
    }).join();
    EXPECT_EQ(nOtherThread, 0);
    EXPECT_EQ(strOtherThread, "");
    EXPECT_EQ(std::string(GetLastErrorText().Get()), "No such file or directory");
    EXPECT_EQ(GetLastErrorNumber(), 0);
    EXPECT_EQ(std::string(GetLastErrorBuffer()), "No such file or directory");

    // A failed open fills the calling thread's text.
    ScratchFolder folder;
    ErrorLog log;
    AttributeManager manager;
    DicosFile::Read(folder.File("none.dcs"), log, manager);
    EXPECT_EQ(std::string(GetLastErrorBuffer()), "No such file or directory");
}

// ---- Hand-made streams -------------------------------------------------------------------

struct SyntaxCase
{
    const char* pUID;
    const char* pName;
};

void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.pName; }

class ReadSyntax : public testing::TestWithParam<SyntaxCase>
{
};

// Explicit and implicit VR, big endian and deflated streams read to the same
// attributes and pixels, from a file, a memory file and a buffer.
TEST_P(ReadSyntax, ReadsTheHandMadeDataSet)
{
    StreamSpec spec;
    spec.strTransferSyntax = GetParam().pUID;
    const std::vector<unsigned char> stream = MakeStream(spec);
    ScratchFolder folder;
    WriteBytes(folder.Path() + "in.dcs", stream);

    for (int nMedium = 0; nMedium < 3; ++nMedium) {
        SCOPED_TRACE(nMedium);
        ErrorLog log;
        AttributeManager manager;
        bool bResult = false;
        if (nMedium == 0) {
            bResult = DicosFile::Read(folder.File("in.dcs"), log, manager);
        } else if (nMedium == 1) {
            MemoryFile memfile;
            Load(memfile, stream);
            bResult = DicosFile::Read(memfile, log, manager);
        } else {
            MemoryBuffer buffer;
            LoadBuffer(buffer, stream);
            bResult = DicosFile::Read(buffer, log, manager);
            ASSERT_EQ(buffer.GetSize(), stream.size());
            EXPECT_EQ(std::memcmp(buffer.GetData(), stream.data(), stream.size()), 0);
        }
        ASSERT_TRUE(bResult) << Errors(log);
        EXPECT_EQ(StringValue(manager, 0x0002, 0x0010), GetParam().pUID);
        EXPECT_EQ(StringValue(manager, 0x0008, 0x0060), "CT");
        EXPECT_EQ(StringValue(manager, 0x0010, 0x0020), "OOI-7");
        EXPECT_EQ(StringValue(manager, 0x4010, 0x103A), "V03");
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0028, 0x9110), pSequence, false));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_EQ(StringValue(*(*pSequence)[0], 0x0018, 0x0050), "2.5");
        AttributePixelData* pPixels = nullptr;
        ASSERT_TRUE(manager.FindAttribute(pPixels));
        const Array3DLarge<unsigned short>* pVolume = pPixels->GetUnsigned16();
        ASSERT_TRUE(pVolume != nullptr);
        ASSERT_EQ(pVolume->GetDepth(), 2u);
        const std::vector<std::uint16_t> expected = SmallPixels();
        for (std::uint32_t z = 0; z < 2; ++z)
            EXPECT_EQ(std::memcmp(pVolume->GetSlice(z)->GetBuffer(), expected.data() + z * 12, 24), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Syntaxes, ReadSyntax,
    testing::Values(SyntaxCase{"1.2.840.10008.1.2.1", "ExplicitLittleEndian"},
                    SyntaxCase{"1.2.840.10008.1.2", "ImplicitLittleEndian"},
                    SyntaxCase{"1.2.840.10008.1.2.2", "ExplicitBigEndian"},
                    SyntaxCase{"1.2.840.10008.1.2.1.99", "DeflatedExplicitLittleEndian"}),
    [](const testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.pName); });

// Every way a stream can be refused, from each medium, with the messages that
// belong to it and none of the later steps' messages.
struct FailureCase
{
    const char* pName;
    StreamSpec spec;
    std::size_t nKeep;                // bytes kept (kWhole: all)
    const char* pExpected;            // expected error text (null: any error)
    bool bTransferSyntaxMessage;      // the transfer-syntax refusal appears
    bool bVersionMessages;            // the version rule's messages appear
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.pName; }

const std::size_t kWhole = static_cast<std::size_t>(-1);

std::vector<FailureCase> FailureCases()
{
    std::vector<FailureCase> v;
    StreamSpec s;
    s.bGoodPrefix = false;
    v.push_back({"BadPrefix", s, kWhole, "Missing DICM prefix", false, false});
    v.push_back({"Empty", StreamSpec(), 0, nullptr, false, false});
    v.push_back({"PreambleOnly", StreamSpec(), 100, nullptr, false, false});
    v.push_back({"InsideMetaGroup", StreamSpec(), 150, nullptr, false, false});
    s = StreamSpec();
    s.strTransferSyntax = "1.2.840.10008.1.2.4.100";  // MPEG2: not among the 32
    v.push_back({"UnknownSyntax", s, kWhole, kTransferSyntaxRefused, true, false});
    s = StreamSpec();
    s.strMetaVersion = "V02";  // the meta check accepts V02A and V03 only
    v.push_back({"MetaVersionV02", s, kWhole, "Invalid meta info DICOS Version", false, false});
    s = StreamSpec();
    s.strDicosVersion = "";
    v.push_back({"MissingVersion", s, kWhole, nullptr, false, true});
    s = StreamSpec();
    s.strDicosVersion = "V3";
    v.push_back({"VersionV3", s, kWhole, nullptr, false, true});
    return v;
}

class ReadFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(ReadFailure, RefusedWithItsOwnMessages)
{
    const FailureCase& c = GetParam();
    std::vector<unsigned char> stream = MakeStream(c.spec);
    if (c.nKeep != kWhole) stream.resize(c.nKeep);
    ScratchFolder folder;
    WriteBytes(folder.Path() + "bad.dcs", stream);

    for (int nMedium = 0; nMedium < 3; ++nMedium) {
        SCOPED_TRACE(nMedium);
        ErrorLog log;
        AttributeManager manager;
        bool bResult = true;
        const char* pVersionMessage = kVersionFile;
        if (nMedium == 0) {
            bResult = DicosFile::Read(folder.File("bad.dcs"), log, manager);
        } else if (nMedium == 1) {
            MemoryFile memfile;
            Load(memfile, stream);
            bResult = DicosFile::Read(memfile, log, manager);
            pVersionMessage = kVersionMemory;
        } else {
            MemoryBuffer buffer;
            LoadBuffer(buffer, stream);
            bResult = DicosFile::Read(buffer, log, manager);
            pVersionMessage = kVersionBuffer;
            ASSERT_EQ(buffer.GetSize(), stream.size());
            EXPECT_TRUE(stream.empty() || std::memcmp(buffer.GetData(), stream.data(), stream.size()) == 0);
        }
        EXPECT_FALSE(bResult);
        EXPECT_GT(log.NumErrors(), 0);
        if (c.pExpected) {
            EXPECT_TRUE(HasError(log, c.pExpected)) << Errors(log);
        }
        EXPECT_EQ(HasError(log, kTransferSyntaxRefused), c.bTransferSyntaxMessage) << Errors(log);
        EXPECT_EQ(HasError(log, "Unsupported DICOS version"), c.bVersionMessages) << Errors(log);
        if (c.bVersionMessages) {
            EXPECT_TRUE(HasError(log, pVersionMessage)) << Errors(log);
            // A buffer read reports twice: the memory-file wording, then its own.
            EXPECT_EQ(CountErrors(log, "Unsupported DICOS version"), nMedium == 2 ? 2 : 1) << Errors(log);
            if (nMedium == 2) {
                EXPECT_TRUE(HasError(log, kVersionMemory)) << Errors(log);
            }
            // Everything was read nonetheless.
            EXPECT_EQ(StringValue(manager, 0x0008, 0x0060), "CT");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, ReadFailure, testing::ValuesIn(FailureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.pName);
                         });

// Cutting a stream anywhere gives false with a message or, at an element
// boundary, a shorter data set; never a crash. Cuts inside the meta group or
// inside the pixel data always fail.
TEST(ReadTruncated, EveryCutIsHandled)
{
    for (const char* pUID : {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2", "1.2.840.10008.1.2.1.99"}) {
        StreamSpec spec;
        spec.strTransferSyntax = pUID;
        const std::vector<unsigned char> whole = MakeStream(spec);
        const std::size_t nMetaEnd = 144 + (whole[140] | (whole[141] << 8) | (whole[142] << 16) | (whole[143] << 24));
        const bool bDeflated = std::string(pUID) == "1.2.840.10008.1.2.1.99";
        for (std::size_t n = 0; n < whole.size(); n += (n < 400 ? 7 : 1)) {
            std::vector<unsigned char> cut(whole.begin(), whole.begin() + n);
            MemoryFile memfile;
            Load(memfile, cut);
            ErrorLog log;
            AttributeManager manager;
            const bool bResult = DicosFile::Read(memfile, log, manager, false, true);
            if (!bResult) {
                EXPECT_GT(log.NumErrors(), 0) << pUID << " cut at " << n;
            }
            if (n < nMetaEnd || (!bDeflated && n > whole.size() - 48)) {
                EXPECT_FALSE(bResult) << pUID << " cut at " << n;
            }
        }
    }
}

TEST(ReadVersionRule, SkipFlagAndAcceptedVersions)
{
    const struct
    {
        const char* pVersion;
        bool bSkip;
        bool bExpected;
    } cases[] = {
        {"", true, true}, {"", false, false}, {"V02", false, true}, {"V02A", false, true},
        {"V03", false, true}, {"V3", true, true}, {"V3", false, false},
    };
    for (const auto& c : cases) {
        StreamSpec spec;
        spec.strDicosVersion = c.pVersion;
        MemoryFile memfile;
        Load(memfile, MakeStream(spec));
        ErrorLog log;
        AttributeManager manager;
        EXPECT_EQ(DicosFile::Read(memfile, log, manager, false, c.bSkip), c.bExpected)
            << c.pVersion << " skip " << c.bSkip << "\n" << Errors(log);
    }
}

// Syntaxes that are read but never written pass the transfer-syntax check.
TEST(ReadHeaderOnly, ReadableSyntaxWithoutPixelDecoding)
{
    StreamSpec spec;
    spec.strTransferSyntax = "1.2.840.10008.1.2.4.80";  // JPEG-LS lossless
    const std::vector<unsigned char> stream = MakeStream(spec);
    ScratchFolder folder;
    WriteBytes(folder.Path() + "ls.dcs", stream);
    ErrorLog log;
    AttributeManager manager;
    ASSERT_TRUE(DicosFile::Read(folder.File("ls.dcs"), log, manager, true, false)) << Errors(log);
    EXPECT_FALSE(HasError(log, kTransferSyntaxRefused));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x7FE0, 0x0010)));
    EXPECT_EQ(StringValue(manager, 0x4010, 0x103A), "V03");

    MemoryFile memfile;
    Load(memfile, stream);
    AttributeManager viaHeader;
    ASSERT_TRUE(DicosFile::ReadHeader(memfile, log, viaHeader)) << Errors(log);
    EXPECT_FALSE(viaHeader.HasAttribute(Tag(0x7FE0, 0x0010)));
    EXPECT_EQ(StringValue(viaHeader, 0x0010, 0x0020), "OOI-7");
}

// A header-only read of a file does not depend on the bytes after the header:
// a file whose pixel data runs past its end still gives its header.
TEST(ReadHeaderOnly, FileWithDamagedPixelDataStillGivesItsHeader)
{
    std::vector<unsigned char> stream = MakeStream(StreamSpec());
    stream.resize(stream.size() - 20);  // cut into the pixel data
    ScratchFolder folder;
    WriteBytes(folder.Path() + "cut.dcs", stream);
    ErrorLog log;
    AttributeManager manager;
    EXPECT_TRUE(DicosFile::Read(folder.File("cut.dcs"), log, manager, true, false)) << Errors(log);
    EXPECT_EQ(StringValue(manager, 0x0008, 0x0060), "CT");
    AttributeManager whole;
    EXPECT_FALSE(DicosFile::Read(folder.File("cut.dcs"), log, whole, false, false));
}

// A header-only read touches only the head of a file: a sparse 6 GiB file whose
// pixel data would not fit in memory gives its header at once.
TEST(ReadHeaderOnly, HugeFileIsNotLoaded)
{
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "huge.dcs";
    WriteBytes(strPath, MakeStream(StreamSpec()));
    std::error_code ec;
    std::filesystem::resize_file(strPath, 6ull << 30, ec);
    if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
    const auto start = std::chrono::steady_clock::now();
    ErrorLog log;
    AttributeManager manager;
    EXPECT_TRUE(DicosFile::Read(Filename(strPath), log, manager, true, false)) << Errors(log);
    AttributeManager blockwise;
    EXPECT_TRUE(DicosFile::ReadHeaderBlockwise(Filename(strPath), log, blockwise)) << Errors(log);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_EQ(StringValue(manager, 0x0010, 0x0020), "OOI-7");
    EXPECT_EQ(StringValue(blockwise, 0x0010, 0x0020), "OOI-7");
}

// The network read adds to the manager, overwrites and then removes its two
// temporary meta attributes, and decodes as V03.
TEST(ReadNetwork, AddsToTheManagerAndRemovesItsMetaAttributes)
{
    StreamSpec spec;
    const std::vector<unsigned char> stream = MakeStream(spec);
    // The bare data set starts after the meta group: find the group length.
    const std::uint32_t nMetaLength = stream[140] | (stream[141] << 8) | (stream[142] << 16) | (stream[143] << 24);
    const std::vector<unsigned char> dataSet(stream.begin() + 144 + nMetaLength, stream.end());

    for (bool bTruncated : {false, true}) {
        MemoryFile memfile;
        Load(memfile, bTruncated ? std::vector<unsigned char>(dataSet.begin(), dataSet.end() - 10) : dataSet);
        AttributeManager manager;
        for (auto tv : {std::make_pair(Tag(0x0002, 0x0010), "1.2.840.10008.1.2"),
                        std::make_pair(Tag(0x0002, 0x0004), "V02A"), std::make_pair(Tag(0x0020, 0x0013), "9")}) {
            AttributeString a(DcsString(tv.second), AttributeString::enumCS);
            a.SetTag(tv.first);
            manager.AddAttribute(a);
        }
        ErrorLog log;
        EXPECT_EQ(DicosFile::ReadForNetworkProtocol(memfile, log, manager, DcsString("1.2.840.10008.1.2.1")),
                  !bTruncated)
            << Errors(log);
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0004)));
        EXPECT_EQ(StringValue(manager, 0x0020, 0x0013), "9");
        EXPECT_EQ(StringValue(manager, 0x0008, 0x0060), "CT");
    }
}

}  // namespace
