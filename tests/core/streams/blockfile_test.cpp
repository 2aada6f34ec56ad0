// Block-loaded files.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "StreamTestUtil.h"
#include "core/MemoryBlockFile.h"

using namespace ZORVA;
using streamtest::ScratchFolder;

namespace {

template <typename BlockFile>
void CheckCommonBehaviour(const std::string& strPath, const std::vector<unsigned char>& v) {
    BlockFile file(4096);
    EXPECT_FALSE(file.Open(Filename(strPath), 2));
    EXPECT_FALSE(file.Open(Filename(strPath), 3));
    ASSERT_TRUE(file.OpenReading(strPath));
    EXPECT_EQ(file.GetSize(), 10000u);
    EXPECT_TRUE(file.IsMemoryFile());
    std::vector<unsigned char> vBuf(5000);
    ASSERT_TRUE(file.Read(vBuf.data(), 5000));
    EXPECT_EQ(std::memcmp(vBuf.data(), v.data(), 5000), 0);
    EXPECT_EQ(file.GetCurrentPosition(), 5000u);
    EXPECT_EQ(file.GetLoadedBlockCount(), 2u);
    ASSERT_TRUE(file.Seek(-10, 1));
    EXPECT_EQ(file.GetCurrentPosition(), 9990u);
    EXPECT_EQ(file.GetLoadedBlockCount(), 3u);
    ASSERT_TRUE(file.Read(vBuf.data(), 10));
    EXPECT_EQ(std::memcmp(vBuf.data(), v.data() + 9990, 10), 0);
    ASSERT_TRUE(file.Seek(-50, 0));
    EXPECT_EQ(file.GetCurrentPosition(), 0u);
    unsigned int n = 0;
    ASSERT_TRUE(file.Read(n));
    unsigned int nExpected;
    std::memcpy(&nExpected, v.data(), 4);
    EXPECT_EQ(n, nExpected);
    EXPECT_FALSE(file.Write(n));
    EXPECT_FALSE(file.Resize(5));
    ASSERT_TRUE(file.SeekToEnd());
    EXPECT_TRUE(file.IsEOF());
    EXPECT_FALSE(file.Read(vBuf.data(), 1));
    ASSERT_TRUE(file.SeekFromBeginning(9999));
    EXPECT_FALSE(file.IsEOF());
    EXPECT_FALSE(file.Read(vBuf.data(), 2));  // only one byte remains
}

}  // namespace

TEST(MemoryBlockFileTest, BothMethodsReadAndSeek) {
    ScratchFolder scratch;
    const std::vector<unsigned char> v = streamtest::TestBytes(10000, 4);
    const std::string strPath = scratch / "data.bin";
    ASSERT_TRUE(streamtest::WriteWholeFile(strPath, v));
    CheckCommonBehaviour<MemoryBlockFile_MethodB>(strPath, v);
    CheckCommonBehaviour<MemoryBlockFile_MethodA>(strPath, v);

    MemoryBlockFile_MethodB file(4096);
    ASSERT_TRUE(file.OpenReading(strPath));
    EXPECT_EQ(file.GetLoadedBlockCount(), 1u);
    ASSERT_TRUE(file.SeekToEnd());
    EXPECT_EQ(file.GetBlockLength(0), 4096u);
    EXPECT_EQ(file.GetBlockLength(2), 1808u);
}

TEST(MemoryBlockFileTest, EmptyFilesBlockSizeZeroAndExactMultiples) {
    ScratchFolder scratch;
    const std::string strEmpty = scratch / "empty";
    ASSERT_TRUE(streamtest::WriteWholeFile(strEmpty, {}));
    MemoryBlockFile_MethodB b(16);
    EXPECT_FALSE(b.OpenReading(strEmpty));
    EXPECT_EQ(b.GetOpenMode(), 0);
    MemoryBlockFile_MethodA a(16);
    EXPECT_TRUE(a.OpenReading(strEmpty));
    EXPECT_FALSE(b.OpenReading(scratch / "missing"));

    const std::string strSmall = scratch / "small";
    ASSERT_TRUE(streamtest::WriteWholeFile(strSmall, {1, 2, 3, 4, 5, 6, 7, 8}));
    MemoryBlockFile_MethodB one(0);
    EXPECT_EQ(one.GetBlockSize(), 1u);
    ASSERT_TRUE(one.OpenReading(strSmall));
    unsigned char ab[8];
    ASSERT_TRUE(one.Read(ab, 8));
    EXPECT_EQ(ab[7], 8);
    MemoryBlockFile_MethodB four(4);  // the size is a multiple of the block size
    ASSERT_TRUE(four.OpenReading(strSmall));
    ASSERT_TRUE(four.SeekToEnd());
    EXPECT_EQ(four.GetCurrentPosition(), 8u);
    ASSERT_TRUE(four.SeekFromBeginning(4));
    ASSERT_TRUE(four.Read(ab, 4));
    EXPECT_EQ(ab[0], 5);
    MemoryBlockFile_MethodA fourA(4);
    ASSERT_TRUE(fourA.OpenReading(strSmall));
    ASSERT_TRUE(fourA.Read(ab, 4));
    EXPECT_EQ(fourA.GetCurrentPosition(), 4u);
    ASSERT_TRUE(fourA.Read(ab, 4));
    EXPECT_TRUE(fourA.IsEOF());
}
