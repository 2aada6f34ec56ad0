// Round trips of a CT-like multi-frame data set through every writable transfer
// syntax and every medium (file, MemoryFile, MemoryBuffer).
#include <gtest/gtest.h>

#include <cstring>

#include "FileTestData.h"
#include "attributes/AttributeString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

const std::uint16_t kColumns = 64, kRows = 64, kFrames = 8;

enum Medium { enumFile, enumMemoryFile, enumMemoryBuffer };

struct RoundTripCase
{
    DicosFile::TRANSFER_SYNTAX nSyntax;
    const char* pUID;
    Medium nMedium;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.pUID << " medium " << c.nMedium; }

std::string CaseName(const testing::TestParamInfo<RoundTripCase>& info)
{
    static const char* const syntaxes[] = {"ExplicitLE", "ExplicitLEExtended", "ImplicitLE", "JpegLossless", "Rle"};
    static const char* const media[] = {"File", "MemoryFile", "MemoryBuffer"};
    return std::string(syntaxes[info.param.nSyntax]) + "_" + media[info.param.nMedium];
}

std::vector<RoundTripCase> AllCases()
{
    const RoundTripCase syntaxes[] = {
        {DicosFile::enumLittleEndianExplicit, "1.2.840.10008.1.2.1", enumFile},
        {DicosFile::enumLittleEndianExplicitExtended, "1.2.840.10008.1.2.1.64", enumFile},
        {DicosFile::enumLittleEndianImplicit, "1.2.840.10008.1.2", enumFile},
        {DicosFile::enumLosslessJPEG, "1.2.840.10008.1.2.4.70", enumFile},
        {DicosFile::enumLosslessRLE, "1.2.840.10008.1.2.5", enumFile},
    };
    std::vector<RoundTripCase> v;
    for (const RoundTripCase& c : syntaxes)
        for (Medium m : {enumFile, enumMemoryFile, enumMemoryBuffer}) v.push_back({c.nSyntax, c.pUID, m});
    return v;
}

class RoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(RoundTrip, AttributesAndPixelsSurvive)
{
    const RoundTripCase& c = GetParam();
    AttributeManager original;
    BuildCTDataSet(original, kColumns, kRows, kFrames);
    ASSERT_TRUE(PixelsMatchCT(original, kColumns, kRows, kFrames));

    ErrorLog log;
    AttributeManager readBack;
    ScratchFolder folder;
    bool bWritten = false, bRead = false;
    switch (c.nMedium) {
    case enumFile: {
        const Filename name = folder.File("ct.dcs");
        bWritten = DicosFile::Write(name, log, original, c.nSyntax);
        bRead = bWritten && DicosFile::Read(name, log, readBack);
        break;
    }
    case enumMemoryFile: {
        MemoryFile memfile;
        ASSERT_TRUE(memfile.OpenReadingWriting(std::string()));
        bWritten = DicosFile::Write(memfile, log, original, c.nSyntax);
        EXPECT_EQ(memfile.GetCurrentPosition(), memfile.GetSize());
        memfile.SeekToBeginning();
        bRead = bWritten && DicosFile::Read(memfile, log, readBack);
        break;
    }
    case enumMemoryBuffer: {
        MemoryBuffer buffer;
        bWritten = DicosFile::Write(buffer, log, original, c.nSyntax);
        EXPECT_EQ(buffer.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
        const std::vector<unsigned char> before(buffer.GetData(), buffer.GetData() + buffer.GetSize());
        bRead = bWritten && DicosFile::Read(buffer, log, readBack);
        // The buffer has its bytes back.
        ASSERT_EQ(buffer.GetSize(), before.size());
        EXPECT_TRUE(before.empty() || std::memcmp(buffer.GetData(), before.data(), before.size()) == 0);
        break;
    }
    }
    ASSERT_TRUE(bWritten) << Errors(log);
    ASSERT_TRUE(bRead) << Errors(log);
    EXPECT_EQ(log.NumErrors(), 0) << Errors(log);

    // The meta attributes the write put into the manager, and those read back.
    for (AttributeManager* pManager : {&original, &readBack}) {
        EXPECT_EQ(StringValue(*pManager, 0x0002, 0x0002), kCTImageSopClass);
        EXPECT_EQ(StringValue(*pManager, 0x0002, 0x0003), StringValue(original, 0x0008, 0x0018));
        EXPECT_EQ(StringValue(*pManager, 0x0002, 0x0010), c.pUID);
    }
    EXPECT_EQ(StringValue(readBack, 0x0002, 0x0004), "V03");
    EXPECT_EQ(CompareDataSets(original, readBack), "");
    EXPECT_TRUE(PixelsMatchCT(readBack, kColumns, kRows, kFrames));
}

INSTANTIATE_TEST_SUITE_P(EveryWritableSyntax, RoundTrip, testing::ValuesIn(AllCases()), CaseName);

// The three media carry the same bytes for the same data set and syntax.
TEST(RoundTripMedia, FileMemoryFileAndBufferHoldTheSameStream)
{
    AttributeManager manager;
    BuildCTDataSet(manager, 16, 8, 2);
    ScratchFolder folder;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Write(folder.File("a.dcs"), log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ASSERT_TRUE(DicosFile::Write(memfile, log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    MemoryBuffer buffer;
    ASSERT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);

    const std::vector<unsigned char> fileBytes = ReadBytes(folder.Path() + "a.dcs");
    ASSERT_EQ(fileBytes.size(), memfile.GetSize());
    ASSERT_EQ(fileBytes.size(), buffer.GetSize());
    EXPECT_EQ(std::memcmp(fileBytes.data(), memfile.GetBuffer(), fileBytes.size()), 0);
    EXPECT_EQ(std::memcmp(fileBytes.data(), buffer.GetData(), fileBytes.size()), 0);
    ASSERT_GT(fileBytes.size(), 132u);
    EXPECT_EQ(std::string(fileBytes.begin() + 128, fileBytes.begin() + 132), "DICM");
}

// Network data sets: a bare data set in each writable syntax reads back into a
// manager, and neither side keeps (0002,0010) or (0002,0004).
TEST(RoundTripNetwork, BareDataSetInEverySyntax)
{
    const DicosFile::TRANSFER_SYNTAX syntaxes[] = {DicosFile::enumLittleEndianExplicit,
                                                   DicosFile::enumLittleEndianExplicitExtended,
                                                   DicosFile::enumLittleEndianImplicit, DicosFile::enumLosslessJPEG,
                                                   DicosFile::enumLosslessRLE};
    for (DicosFile::TRANSFER_SYNTAX nSyntax : syntaxes) {
        SCOPED_TRACE(nSyntax);
        AttributeManager original;
        BuildCTDataSet(original, 32, 16, 3);
        // A (0002,0010) held before the call is replaced for the write and then removed.
        AttributeString stale(DcsString("1.2.840.10008.1.2.2"), AttributeString::enumUI);
        stale.SetTag(Tag(0x0002, 0x0010));
        original.AddAttribute(stale);
        ErrorLog log;
        MemoryFile memfile;  // not open: the write opens it
        ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(memfile, log, original, nSyntax)) << Errors(log);
        EXPECT_FALSE(original.HasAttribute(Tag(0x0002, 0x0010)));
        ASSERT_GT(memfile.GetSize(), 8u);
        // A bare data set starts with its first element, not with a preamble.
        EXPECT_EQ(memfile.GetBuffer()[0], 0x08);

        DcsUniqueIdentifier uid;
        ASSERT_TRUE(DicosFile::GetTransferSyntaxUID(nSyntax, uid));
        memfile.SeekToBeginning();
        AttributeManager readBack;
        ASSERT_TRUE(DicosFile::ReadForNetworkProtocol(memfile, log, readBack, uid)) << Errors(log);
        EXPECT_FALSE(readBack.HasAttribute(Tag(0x0002, 0x0010)));
        EXPECT_FALSE(readBack.HasAttribute(Tag(0x0002, 0x0004)));
        EXPECT_EQ(CompareDataSets(original, readBack), "");
        EXPECT_TRUE(PixelsMatchCT(readBack, 32, 16, 3));
    }
}

// A header-only read of a written CT file yields everything but the pixel data.
TEST(RoundTripHeader, HeaderOnlyReadsStopBeforePixelData)
{
    AttributeManager original;
    BuildCTDataSet(original, kColumns, kRows, kFrames);
    ScratchFolder folder;
    ErrorLog log;
    const Filename name = folder.File("ct.dcs");
    ASSERT_TRUE(DicosFile::Write(name, log, original, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    original.DeletePixelData();

    AttributeManager header;
    ASSERT_TRUE(DicosFile::Read(name, log, header, true, false)) << Errors(log);
    EXPECT_FALSE(header.HasAttribute(Tag(0x7FE0, 0x0010)));
    EXPECT_EQ(CompareDataSets(original, header), "");

    AttributeManager blockwise;
    ASSERT_TRUE(DicosFile::ReadHeaderBlockwise(name, log, blockwise)) << Errors(log);
    EXPECT_EQ(CompareDataSets(original, blockwise), "");
}

}  // namespace
