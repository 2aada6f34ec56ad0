// Buffered and inflating input, including a deflated data set made by DCMTK.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "StreamTestUtil.h"
#include "ZlibTestUtil.h"
#include "core/BufferedInput.h"
#include "core/File.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using streamtest::Load;
using streamtest::RawDeflate;
using streamtest::ScratchFolder;

TEST(BufferedInputTest, PullsInPiecesOfTheReadAhead) {
    const std::vector<unsigned char> v = streamtest::TestBytes(20000);
    MemoryFile source;
    Load(source, v);
    BufferedInput input(&source, 8192);
    EXPECT_EQ(input.GetFilename().GetFullPath(), "BufferedInput::BufferedInput()");
    unsigned char ab[5000];
    ASSERT_TRUE(input.Read(ab, 4));
    EXPECT_EQ(input.GetSize(), 8192u);
    EXPECT_EQ(source.GetCurrentPosition(), 8192u);
    ASSERT_TRUE(input.Read(ab, 5000));
    ASSERT_TRUE(input.Read(ab, 5000));  // crosses 8192
    EXPECT_EQ(input.GetSize(), 16384u);
    EXPECT_EQ(std::memcmp(ab, v.data() + 5004, 5000), 0);
    std::vector<unsigned char> vRest(20000 - 10004);
    ASSERT_TRUE(input.Read(vRest.data(), vRest.size()));
    EXPECT_EQ(std::memcmp(vRest.data(), v.data() + 10004, vRest.size()), 0);
    EXPECT_FALSE(input.Read(ab, 1));
    EXPECT_TRUE(input.CompressByBlock(source, 10) == false);
    MemoryFile dest;
    EXPECT_FALSE(input.Compress(dest));
}

TEST(BufferedInputTest, WithoutSourcePrepareSucceedsAndTheReadFails) {
    BufferedInput input(nullptr, 16);
    EXPECT_TRUE(input.PrepareBuffer(100));
    unsigned char c;
    EXPECT_FALSE(input.Read(&c, 1));
}

TEST(BufferedInputTest, InflatesFromTheRawPosition) {
    const std::string strText = "The quick brown fox jumps over the lazy dog. The quick brown fox again.";
    const std::vector<unsigned char> vDeflated =
        RawDeflate(std::vector<unsigned char>(strText.begin(), strText.end()));
    std::vector<unsigned char> vStream = {'H', 'D', 'R', '!'};
    vStream.insert(vStream.end(), vDeflated.begin(), vDeflated.end());
    MemoryFile source;
    Load(source, vStream);
    BufferedInput input(&source, 8192);
    char acHeader[4];
    ASSERT_TRUE(input.Read(acHeader, 4));
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    EXPECT_TRUE(input.IsInflating());
    EXPECT_EQ(input.GetCurrentPosition(), 4u);
    std::string strOut(strText.size(), '\0');
    ASSERT_TRUE(input.Read(&strOut[0], 10));
    EXPECT_EQ(input.GetCurrentPosition(), 14u);
    unsigned short n = 0;
    ASSERT_TRUE(input.Peek(&n, 2));
    EXPECT_EQ(input.GetCurrentPosition(), 14u);
    ASSERT_TRUE(input.Read(&strOut[10], strText.size() - 10));
    EXPECT_EQ(strOut, strText);
    EXPECT_EQ(input.GetSize(), 4 + strText.size());
    EXPECT_TRUE(input.IsEOF());
    char c;
    EXPECT_FALSE(input.Read(&c, 1));  // past the end of the deflate stream
    ASSERT_TRUE(input.SeekFromBeginning(8));
    ASSERT_TRUE(input.Read(&c, 1));
    EXPECT_EQ(c, strText[4]);
    EXPECT_FALSE(input.SeekFromBeginning(2));  // raw bytes before the inflation are not inflated data
}

TEST(BufferedInputTest, TurnedOnFirstOverAPositionedSourceInBothByteOrders) {
    // A large data set so that input is pulled and output grows many times.
    std::vector<unsigned char> vData(3u << 20);
    for (size_t i = 0; i < vData.size(); ++i) vData[i] = static_cast<unsigned char>((i * 7) ^ (i >> 11));
    const std::vector<unsigned char> vDeflated = RawDeflate(vData);
    std::vector<unsigned char> vFile(300, 0xEE);  // a prefix the stream does not see
    vFile.insert(vFile.end(), vDeflated.begin(), vDeflated.end());
    for (int32_t nEndian : {0, 1}) {
        MemoryFile source;
        Load(source, vFile);
        ASSERT_TRUE(source.SeekFromBeginning(300));
        BufferedInput input(&source, 8192);
        input.SetEndian(nEndian);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        std::vector<unsigned short> vWords(vData.size() / 2);
        for (size_t i = 0; i < vWords.size(); i += 4096)
            ASSERT_TRUE(input.Read(&vWords[i], std::min<size_t>(4096, vWords.size() - i))) << i;
        for (size_t i = 0; i < vWords.size(); i += 997) {
            unsigned short nExpected = static_cast<unsigned short>(vData[2 * i] | (vData[2 * i + 1] << 8));
            if (nEndian != 0) nExpected = static_cast<unsigned short>((nExpected >> 8) | (nExpected << 8));
            ASSERT_EQ(vWords[i], nExpected) << i;
        }
        EXPECT_EQ(input.GetCurrentPosition(), vData.size());
        EXPECT_EQ(input.GetSize(), vData.size());
        EXPECT_TRUE(input.IsEOF());
    }
}

TEST(BufferedInputTest, InflatedOutputIsCapped) {
    // 64 MiB of zeros, deflated in pieces by zlib with the settings of MemoryFile::Deflate (the same bytes).
    const std::vector<unsigned char>& vBomb = ZorvaTest::RawDeflateZeros(64u << 20);
    ASSERT_LT(vBomb.size(), 100000u);
    MemoryFile source;
    Load(source, vBomb);
    BufferedInput input(&source, 8192);
    input.SetInflateLimit(4u << 20);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    std::vector<unsigned char> vChunk(1u << 20);
    int nRead = 0;
    while (nRead < 100 && input.Read(vChunk.data(), vChunk.size())) ++nRead;
    EXPECT_EQ(nRead, 4);
    EXPECT_TRUE(input.IsInflateLimitReached());
    EXPECT_LE(input.GetSize(), (4u << 20) + 1);
}

TEST(BufferedInputTest, CorruptAndTruncatedDeflateFails) {
    const std::vector<unsigned char> vData = streamtest::TestBytes(50000, 2);
    std::vector<unsigned char> vDeflated = RawDeflate(vData);
    std::vector<unsigned char> vCut(vDeflated.begin(), vDeflated.begin() + vDeflated.size() / 2);
    std::vector<unsigned char> vBad = vDeflated;
    for (size_t i = 10; i < vBad.size(); i += 50) vBad[i] ^= 0xA5;
    for (const auto& vCase : {vCut, vBad}) {
        MemoryFile source;
        Load(source, vCase);
        BufferedInput input(&source, 1024);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        std::vector<unsigned char> vOut(vData.size());
        EXPECT_FALSE(input.Read(vOut.data(), vOut.size()));
        EXPECT_LT(input.GetSize(), vData.size());
    }
}

TEST(BufferedInputTest, DeflatedDataSetFromDcmconvInflatesToTheToolsBytes) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    std::string strOutput;
    ASSERT_EQ(streamtest::RunCommand(streamtest::Peer("deflated-dicom " + scratch.Path()) + " 2>&1", &strOutput), 0)
        << strOutput;
    const std::vector<unsigned char> vExpected = streamtest::ReadWholeFile(scratch / "expected.bin");
    const std::vector<unsigned char> vMetaEnd = streamtest::ReadWholeFile(scratch / "meta_end.txt");
    const uint64_t nMetaEnd = std::strtoull(std::string(vMetaEnd.begin(), vMetaEnd.end()).c_str(), nullptr, 10);
    ASSERT_GT(vExpected.size(), 10000u);

    // As the file reader does it: the whole file in a memory file, positioned
    // after the meta group, inflation turned on at once.
    File file;
    ASSERT_TRUE(file.OpenReading(Filename(scratch / "deflated.dcm")));
    MemoryFile whole;
    ASSERT_TRUE(whole.OpenReadingWriting("whole"));
    ASSERT_TRUE(whole.ReadFrom(file, file.GetSize()));
    ASSERT_TRUE(whole.SeekFromBeginning(static_cast<int64_t>(nMetaEnd)));
    BufferedInput input(&whole, 8192);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    std::vector<unsigned char> vGot;
    unsigned char c;
    while (vGot.size() < vExpected.size() + 10 && input.Read(&c, 1)) vGot.push_back(c);
    EXPECT_EQ(vGot, vExpected);
    EXPECT_EQ(input.GetSize(), vExpected.size());
    EXPECT_TRUE(input.IsEOF());
}
