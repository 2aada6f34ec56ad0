// The "bytes left" and "at the end" queries: exact on every stream, and on an
// inflating input answered by inflating no further than the question needs.

#include <gtest/gtest.h>

#include <cstdint>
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

namespace {

// At each position of a 10-byte stream: the exact count left answers true, one more false.
void CheckTenByteStream(IFile& file, const std::string& strWhat) {
    for (const uint64_t nPosition : {0u, 4u, 9u, 10u}) {
        ASSERT_TRUE(file.SeekFromBeginning(static_cast<int64_t>(nPosition))) << strWhat;
        const uint64_t nLeft = 10 - nPosition;
        EXPECT_TRUE(file.HasBytesLeft(0)) << strWhat << " at " << nPosition;
        EXPECT_TRUE(file.HasBytesLeft(nLeft)) << strWhat << " at " << nPosition;
        EXPECT_FALSE(file.HasBytesLeft(nLeft + 1)) << strWhat << " at " << nPosition;
        EXPECT_FALSE(file.HasBytesLeft(UINT64_MAX)) << strWhat << " at " << nPosition;
        EXPECT_EQ(file.IsAtEnd(), nLeft == 0) << strWhat << " at " << nPosition;
        EXPECT_EQ(file.GetCurrentPosition(), nPosition) << strWhat;
    }
}

}  // namespace

TEST(BytesLeftTest, MemoryFileAndFileAnswerFromTheirSize) {
    const std::vector<unsigned char> v = streamtest::TestBytes(10);
    MemoryFile memory;
    Load(memory, v);
    CheckTenByteStream(memory, "MemoryFile");

    ScratchFolder scratch;
    ASSERT_TRUE(streamtest::WriteWholeFile(scratch / "ten.bin", v));
    File file;
    ASSERT_TRUE(file.OpenReading(Filename(scratch / "ten.bin")));
    CheckTenByteStream(file, "File");

    MemoryFile empty;
    ASSERT_TRUE(empty.OpenReadingWriting("empty"));
    EXPECT_TRUE(empty.IsAtEnd());
    EXPECT_TRUE(empty.HasBytesLeft(0));
    EXPECT_FALSE(empty.HasBytesLeft(1));
}

TEST(BytesLeftTest, InflatingInputInflatesOnlyWhatIsAsked) {
    const uint64_t nTotal = 8u << 20;
    const std::vector<unsigned char> vData = streamtest::TestBytes(static_cast<size_t>(nTotal), 3);
    // Mostly repeated bytes, so that the raw stream is far smaller than the data.
    std::vector<unsigned char> vMixed(vData.begin(), vData.begin() + 4096);
    vMixed.resize(static_cast<size_t>(nTotal), 0);
    const std::vector<unsigned char> vDeflated = RawDeflate(vMixed);
    ASSERT_LT(vDeflated.size(), 64u << 10);
    MemoryFile source;
    Load(source, vDeflated);
    BufferedInput input(&source, 4096);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    EXPECT_EQ(input.GetInflatedSize(), 0u);

    EXPECT_FALSE(input.IsAtEnd());
    EXPECT_TRUE(input.HasBytesLeft(100));
    EXPECT_GE(input.GetInflatedSize(), 100u);
    EXPECT_LE(input.GetInflatedSize(), 1u << 20);  // far from the 8 MiB of the whole stream
    EXPECT_EQ(input.GetCurrentPosition(), 0u);

    EXPECT_TRUE(input.HasBytesLeft(2u << 20));
    EXPECT_GE(input.GetInflatedSize(), 2u << 20);
    EXPECT_LT(input.GetInflatedSize(), nTotal);
    EXPECT_FALSE(input.IsInflateStreamEnded());

    // Exact at the end of the stream, false one byte past it.
    EXPECT_TRUE(input.HasBytesLeft(nTotal));
    EXPECT_FALSE(input.HasBytesLeft(nTotal + 1));
    EXPECT_EQ(input.GetInflatedSize(), nTotal);

    std::vector<unsigned char> vBack(static_cast<size_t>(nTotal));
    ASSERT_TRUE(input.Read(vBack.data(), nTotal - 1));
    EXPECT_FALSE(input.IsAtEnd());
    EXPECT_TRUE(input.HasBytesLeft(1));
    EXPECT_FALSE(input.HasBytesLeft(2));
    ASSERT_TRUE(input.Read(vBack.data() + nTotal - 1, 1));
    EXPECT_TRUE(vBack == vMixed);
    EXPECT_TRUE(input.IsAtEnd());
    EXPECT_TRUE(input.HasBytesLeft(0));
    EXPECT_FALSE(input.HasBytesLeft(1));
    EXPECT_EQ(input.GetSize(), nTotal);
    EXPECT_FALSE(input.IsInflateLimitReached());
}

TEST(BytesLeftTest, InflatingInputRefusesCountsBeyondTheLimitWithoutInflating) {
    // 64 MiB of zeros, deflated in pieces by zlib with the settings of MemoryFile::Deflate (the same bytes).
    const std::vector<unsigned char>& vBomb = ZorvaTest::RawDeflateZeros(64u << 20);
    MemoryFile source;
    Load(source, vBomb);
    BufferedInput input(&source, 8192);
    input.SetInflateLimit(4u << 20);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    EXPECT_FALSE(input.HasBytesLeft((4u << 20) + 1));
    EXPECT_FALSE(input.HasBytesLeft(0xFFFFFFF0u));
    EXPECT_FALSE(input.HasBytesLeft(UINT64_MAX));
    EXPECT_EQ(input.GetInflatedSize(), 0u);
    EXPECT_FALSE(input.IsInflateLimitReached());

    // Within the limit the bytes are there; the end query inflates one byte at most.
    EXPECT_TRUE(input.HasBytesLeft(1u << 20));
    const uint64_t nInflated = input.GetInflatedSize();
    EXPECT_LE(nInflated, 2u << 20);
    std::vector<unsigned char> vChunk(1u << 20);
    ASSERT_TRUE(input.Read(vChunk.data(), vChunk.size()));
    EXPECT_FALSE(input.IsAtEnd());
    EXPECT_LE(input.GetInflatedSize(), 2u << 20);
    EXPECT_FALSE(input.HasBytesLeft((3u << 20) + 1));  // position + count passes the limit
    EXPECT_FALSE(input.IsInflateLimitReached());
}

TEST(BytesLeftTest, InputNotInflatingAnswersFromTheBufferedBytes) {
    const std::vector<unsigned char> v = streamtest::TestBytes(10);
    MemoryFile source;
    Load(source, v);
    BufferedInput input(&source, 64);
    unsigned char c = 0;
    ASSERT_TRUE(input.Read(&c, 1));  // pulls the whole 10-byte source
    EXPECT_TRUE(input.HasBytesLeft(9));
    EXPECT_FALSE(input.HasBytesLeft(10));
    EXPECT_FALSE(input.IsAtEnd());
    unsigned char ab[9];
    ASSERT_TRUE(input.Read(ab, 9));
    EXPECT_TRUE(input.IsAtEnd());
}

TEST(BytesLeftTest, InflatingKeepsOnlyUnconsumedRawInput) {
    // Incompressible data: the raw stream is as large as the inflated one.
    const uint64_t nTotal = 12u << 20;
    std::vector<unsigned char> vData(static_cast<size_t>(nTotal));
    uint64_t nState = 0x9E3779B97F4A7C15ull;
    for (unsigned char& c : vData) {
        nState = nState * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<unsigned char>(nState >> 56);
    }
    const std::vector<unsigned char> vDeflated = RawDeflate(vData);
    ASSERT_GT(vDeflated.size(), 8u << 20);
    std::vector<unsigned char> vFile(100, 0x11);  // bytes read before the inflation starts
    vFile.insert(vFile.end(), vDeflated.begin(), vDeflated.end());
    MemoryFile source;
    Load(source, vFile);
    BufferedInput input(&source, 8192);
    std::vector<unsigned char> vHead(100);
    ASSERT_TRUE(input.Read(vHead.data(), vHead.size()));
    ASSERT_TRUE(input.TurnOnZlibDecompression(8192 - 100));
    ASSERT_EQ(input.GetCurrentPosition(), 100u);
    std::vector<unsigned char> vBack(static_cast<size_t>(nTotal));
    // A large request, then small ones: both see the same bytes.
    ASSERT_TRUE(input.HasBytesLeft(nTotal - 1000));
    ASSERT_TRUE(input.Read(vBack.data(), nTotal - 1000));
    for (uint64_t i = nTotal - 1000; i < nTotal; i += 10) ASSERT_TRUE(input.Read(vBack.data() + i, 10));
    EXPECT_TRUE(vBack == vData);
    EXPECT_TRUE(input.IsAtEnd());
    EXPECT_EQ(input.GetCurrentPosition(), 100u + nTotal);
    // The raw buffer holds a few steps of input, not the whole deflated stream.
    EXPECT_LT(input.MemoryBuffer::GetSize(), 4u << 20);
    EXPECT_EQ(source.GetCurrentPosition(), vFile.size());
}

TEST(BytesLeftTest, DiscardConsumedFreesReadOutputOnlyWhileInflating) {
    const uint64_t nTotal = 6u << 20;
    std::vector<unsigned char> vData(static_cast<size_t>(nTotal));
    for (uint64_t i = 0; i < nTotal; ++i) vData[i] = static_cast<unsigned char>((i * 31) ^ (i >> 9));
    const std::vector<unsigned char> vDeflated = RawDeflate(vData);
    MemoryFile source;
    Load(source, vDeflated);
    BufferedInput input(&source, 8192);
    EXPECT_FALSE(input.IsProducedOnDemand());
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    EXPECT_TRUE(input.IsProducedOnDemand());
    // Read in 256 KiB blocks, discarding after each: positions run on, the held
    // output stays near one block and the bytes are those of the stream.
    const uint64_t nBlock = 256u << 10;
    std::vector<unsigned char> vBack(static_cast<size_t>(nTotal));
    for (uint64_t i = 0; i < nTotal; i += nBlock) {
        input.DiscardConsumed();
        ASSERT_EQ(input.GetCurrentPosition(), i);
        ASSERT_TRUE(input.Read(vBack.data() + i, nBlock));
        ASSERT_LE(input.GetOutputCapacity(), 4 * nBlock) << "at " << i;
    }
    EXPECT_TRUE(vBack == vData);
    EXPECT_TRUE(input.IsAtEnd());
    // Discarded bytes can no longer be sought to; the rest of the stream can.
    EXPECT_FALSE(input.SeekFromBeginning(0));
    EXPECT_TRUE(input.SeekFromBeginning(static_cast<int64_t>(nTotal - 10)));
    unsigned char ab[10];
    ASSERT_TRUE(input.Read(ab, 10));
    EXPECT_EQ(0, std::memcmp(ab, vData.data() + nTotal - 10, 10));

    // A stream that keeps its bytes ignores the call.
    MemoryFile plain;
    Load(plain, vData);
    ASSERT_TRUE(plain.Read(ab, 10));
    plain.DiscardConsumed();
    EXPECT_FALSE(plain.IsProducedOnDemand());
    EXPECT_TRUE(plain.SeekFromBeginning(0));
    ASSERT_TRUE(plain.Read(ab, 10));
    EXPECT_EQ(0, std::memcmp(ab, vData.data(), 10));
}
