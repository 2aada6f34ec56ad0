// The read-back of the test programs' writes (tests/support/WriteReadBack.h): each
// write that succeeds is read back, and a stream its read refuses fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "FileTestData.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"
#include "support/WriteReadBack.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace ReadBackTest {

// A small data set written to a buffer, its "DICM" then broken: the read refuses it.
void WriteThenBreak()
{
    AttributeManager manager;
    BuildCTDataSet(manager, 4, 2, 1);
    MemoryBuffer buffer;
    const ZorvaTest::ReadBackDeferred deferred;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    ASSERT_GT(buffer.GetSize(), 132u);
    std::memcpy(buffer.GetData() + 128, "DICX", 4);
}

}  // namespace ReadBackTest

TEST(WriteReadBack, EveryWriteIsReadBack)
{
    ScratchFolder folder;
    AttributeManager manager;
    BuildCTDataSet(manager, 4, 2, 1);
    ErrorLog log;
    const unsigned long nBefore = ZorvaTest::ReadBackCount();
    ASSERT_TRUE(DicosFile::Write(folder.File("a.dcs"), log, manager, DicosFile::enumLosslessRLE)) << Errors(log);
    MemoryBuffer buffer;
    ASSERT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianImplicit)) << Errors(log);
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ASSERT_TRUE(memfile.Write("prefix", 6));
    ASSERT_TRUE(DicosFile::Write(memfile, log, manager, DicosFile::enumLosslessJPEG)) << Errors(log);
    ASSERT_TRUE(manager.WriteFile(folder.File("b.dcs"), log)) << Errors(log);
    MemoryFile network;
    ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(network, log, manager, DicosFile::enumLittleEndianImplicit))
        << Errors(log);
    EXPECT_EQ(ZorvaTest::ReadBackCount() - nBefore, 5u);

    // Not while exempt; when deferred, once the guard ends.
    {
        const ZorvaTest::ReadBackExempt exempt;
        ASSERT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    }
    EXPECT_EQ(ZorvaTest::ReadBackCount() - nBefore, 5u);
    {
        const ZorvaTest::ReadBackDeferred deferred;
        ASSERT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
        EXPECT_EQ(ZorvaTest::ReadBackCount() - nBefore, 5u);
    }
    EXPECT_EQ(ZorvaTest::ReadBackCount() - nBefore, 6u);
}

TEST(WriteReadBack, RefusedStreamFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(ReadBackTest::WriteThenBreak(), "DicosFile::Write to a buffer wrote what its read refuses");
}
