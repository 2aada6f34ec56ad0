// One manager reused for the data sets of a network association: each read follows the
// transfer syntax it is given, whatever the manager read before.
#include <gtest/gtest.h>

#include <map>

#include "FileTestData.h"
#include "attributes/AttributeManager.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

const std::uint16_t kReuseColumns = 32, kReuseRows = 16, kReuseFrames = 3;

TEST(NetworkRead, OneManagerReadsDataSetsOfChangingSyntaxes)
{
    const DicosFile::TRANSFER_SYNTAX order[] = {
        DicosFile::enumLosslessRLE,           DicosFile::enumLittleEndianExplicit, DicosFile::enumLosslessRLE,
        DicosFile::enumLittleEndianImplicit,  DicosFile::enumLosslessJPEG,         DicosFile::enumLosslessRLE,
        DicosFile::enumLittleEndianExplicitExtended, DicosFile::enumLittleEndianExplicit,
    };
    // One data set written for the network in each syntax, by one manager in turn.
    AttributeManager expected;
    BuildCTDataSet(expected, kReuseColumns, kReuseRows, kReuseFrames);
    std::map<int, std::vector<unsigned char>> streams;
    for (DicosFile::TRANSFER_SYNTAX nSyntax : order) {
        if (streams.count(nSyntax)) continue;
        ErrorLog log;
        MemoryFile memfile;
        ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(memfile, log, expected, nSyntax)) << Errors(log);
        streams[nSyntax].assign(memfile.GetBuffer(), memfile.GetBuffer() + memfile.GetSize());
    }
    AttributeManager manager;  // not emptied between the reads, as a network read adds to it
    int nRead = 0;
    for (DicosFile::TRANSFER_SYNTAX nSyntax : order) {
        DcsUniqueIdentifier uid;
        ASSERT_TRUE(DicosFile::GetTransferSyntaxUID(nSyntax, uid));
        SCOPED_TRACE(std::string("read ") + std::to_string(++nRead) + " in " + uid.Get());
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        const std::vector<unsigned char>& bytes = streams[nSyntax];
        ASSERT_TRUE(memfile.Write(bytes.data(), bytes.size()));
        memfile.SeekToBeginning();
        ErrorLog log;
        ASSERT_TRUE(DicosFile::ReadForNetworkProtocol(memfile, log, manager, uid)) << Errors(log);
        EXPECT_EQ(log.NumErrors(), 0) << Errors(log);
        EXPECT_EQ(CompareDataSets(expected, manager), "");
        EXPECT_TRUE(PixelsMatchCT(manager, kReuseColumns, kReuseRows, kReuseFrames));
        // The syntax was lent for the read only: the manager claims none afterwards.
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
        EXPECT_EQ(std::string(manager.GetTransferSyntax().Get() ? manager.GetTransferSyntax().Get() : ""), "");
    }
}

}  // namespace
