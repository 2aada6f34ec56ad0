// Large reads from an inflating input go straight into the reader's memory: the
// output buffer holds no more than the small reads' look-ahead, a short or damaged
// stream fails the read and leaves its bytes readable, and the bound query answers
// without inflating anything.

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "StreamTestUtil.h"
#include "ZlibTestUtil.h"
#include "core/BufferedInput.h"
#include "core/MemoryFile.h"
#include "core/PixelBlock.h"
#include "core/ReadRoom.h"

using namespace ZORVA;
using streamtest::Load;

namespace {

// Compressible bytes that are not all alike: runs of a slowly changing value.
std::vector<unsigned char> Pixels(size_t n) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i >> 9) * 13 + ((i & 511) < 7 ? i : 0));
    return v;
}

const uint64_t kSmallRoom = 256u << 10;  // what the output buffer may hold besides the large reads

}  // namespace

TEST(DirectRead, LargeReadsInflateStraightIntoTheReader) {
    const uint64_t nTotal = 9u << 20;
    const std::vector<unsigned char> vData = Pixels(static_cast<size_t>(nTotal));
    MemoryFile source;
    Load(source, ZorvaTest::RawDeflate(vData));
    BufferedInput input(&source, 8192);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));

    // Small reads (element headers) and large ones (values, frames) in turn.
    const uint64_t kSteps[] = {12, 1u << 20, 3, 1, 2u << 20, 40000, 8, 32768, UINT64_MAX};  // the last: the rest
    std::vector<unsigned char> vBack(static_cast<size_t>(nTotal));
    uint64_t nAt = 0;
    for (const uint64_t nStep : kSteps) {
        const uint64_t n = nStep < nTotal - nAt ? nStep : nTotal - nAt;
        ASSERT_TRUE(input.MayHaveBytesLeft(n)) << nAt;
        ASSERT_TRUE(input.ReadAndDiscard(vBack.data() + nAt, n)) << nAt;
        nAt += n;
        ASSERT_EQ(input.GetCurrentPosition(), nAt);
        // A large read never went through the output buffer, which never grew to its size.
        ASSERT_LE(input.GetOutputCapacity(), kSmallRoom) << "after " << n << " bytes at " << nAt;
        // Nothing was inflated beyond the read's end but the small reads' look-ahead.
        ASSERT_LE(input.GetInflatedSize(), nAt + kSmallRoom);
    }
    ASSERT_EQ(nAt, nTotal);
    EXPECT_TRUE(vBack == vData);
    EXPECT_TRUE(input.IsAtEnd());
    EXPECT_FALSE(input.HasFailed());
    // Read bytes were discarded: seeking back to them fails.
    EXPECT_FALSE(input.SeekFromBeginning(0));
}

TEST(DirectRead, ShortOrDamagedStreamsFailTheReadAndKeepTheirBytes) {
    const std::vector<unsigned char> vData = Pixels(3u << 20);
    const std::vector<unsigned char> vWhole = ZorvaTest::RawDeflate(vData);
    const std::vector<unsigned char> vShort = ZorvaTest::RawDeflate(
        std::vector<unsigned char>(vData.begin(), vData.begin() + (2u << 20) + 999));
    std::vector<unsigned char> vCut(vWhole.begin(), vWhole.begin() + vWhole.size() * 2 / 3);
    // Two thirds of the data up to a full flush, then a block of the reserved type.
    std::vector<unsigned char> vCorrupt(vData.size() + 1024);
    {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        z.next_in = const_cast<Bytef*>(vData.data());
        z.avail_in = static_cast<uInt>(vData.size() * 2 / 3);
        z.next_out = vCorrupt.data();
        z.avail_out = static_cast<uInt>(vCorrupt.size());
        deflate(&z, Z_FULL_FLUSH);
        vCorrupt.resize(vCorrupt.size() - z.avail_out);
        deflateEnd(&z);
        vCorrupt.push_back(0x06);
        vCorrupt.insert(vCorrupt.end(), 64, 0x55);
    }

    const struct {
        const char* pName;
        const std::vector<unsigned char>& vDeflated;
        uint64_t nLimit;         // 0: the default
        const char* pFailure;    // nullptr: the stream ends normally, only short
    } cases[] = {
        {"ends normally, short of the read", vShort, 0, nullptr},
        {"cut short", vCut, 0, "Deflated data ends before the end of its deflate stream"},
        {"corrupt", vCorrupt, 0, "Deflated data is corrupt (invalid block type)"},
        {"past the inflate limit", vWhole, (2u << 20) + 4096, "Inflated data exceeds the size limit of 2101248 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryFile source;
        Load(source, c.vDeflated);
        BufferedInput input(&source, 8192);
        if (c.nLimit) input.SetInflateLimit(c.nLimit);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        std::vector<unsigned char> vBack(vData.size());
        const uint64_t nFirst = 1u << 20;
        ASSERT_TRUE(input.ReadAndDiscard(vBack.data(), nFirst));
        // The second read asks for all the rest: the stream cannot give it.
        EXPECT_FALSE(input.ReadAndDiscard(vBack.data() + nFirst, vData.size() - nFirst));
        EXPECT_EQ(input.GetCurrentPosition(), nFirst);
        EXPECT_EQ(input.HasFailed(), c.pFailure != nullptr);
        if (c.pFailure) { EXPECT_EQ(input.GetFailureText().find(c.pFailure), 0u) << input.GetFailureText(); }
        // What did inflate is still there to read, and is the data's.
        const uint64_t nLeft = input.GetSize() - nFirst;
        ASSERT_GT(nLeft, 0u);
        ASSERT_LT(nLeft, vData.size() - nFirst);
        std::vector<unsigned char> vRest(static_cast<size_t>(nLeft));
        ASSERT_TRUE(input.ReadAndDiscard(vRest.data(), nLeft));
        EXPECT_EQ(0, std::memcmp(vRest.data(), vData.data() + nFirst, static_cast<size_t>(nLeft)));
        EXPECT_EQ(0, std::memcmp(vBack.data(), vData.data(), static_cast<size_t>(nFirst)));
        EXPECT_TRUE(input.IsAtEnd());
        unsigned char c1 = 0;
        EXPECT_FALSE(input.ReadAndDiscard(&c1, 1));
    }
}

TEST(DirectRead, BoundQueryInflatesNothing) {
    const std::vector<unsigned char> vZeros(8u << 20, 0);
    const std::vector<unsigned char> vBomb = ZorvaTest::RawDeflate(vZeros);  // about 8 KiB
    std::vector<unsigned char> vNoise(4000);
    uint32_t nState = 12345;
    for (unsigned char& c : vNoise) c = static_cast<unsigned char>((nState = nState * 1103515245u + 12345u) >> 24);
    const std::vector<unsigned char> vSmall = ZorvaTest::RawDeflate(vNoise);  // about 4 KiB of raw input
    const uint64_t nSmallMost = vSmall.size() * 1032ull + 0x4000;
    const uint64_t nBombMost = vBomb.size() * 1032ull + 0x4000;

    const struct {
        const char* pName;
        const std::vector<unsigned char>& vDeflated;
        uint64_t nLimit;
        uint64_t nCount;
        bool bMay;
    } cases[] = {
        {"bomb, all of it", vBomb, 0, vZeros.size(), true},
        {"bomb, as much as its input can give", vBomb, 0, nBombMost, true},
        {"bomb, more than its input can give", vBomb, 0, nBombMost + 1, false},
        {"bomb, past the limit", vBomb, 4u << 20, (4u << 20) + 1, false},
        {"bomb, up to the limit", vBomb, 4u << 20, 4u << 20, true},
        {"any count past 64 bits of room", vBomb, 0, UINT64_MAX, false},
        {"small stream, as much as its input can give", vSmall, 0, nSmallMost, true},
        {"small stream, more than its input can give", vSmall, 0, nSmallMost + 1, false},
        {"small stream, a 4 GiB frame", vSmall, UINT64_MAX / 2, 4ull << 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryFile source;
        Load(source, c.vDeflated);
        BufferedInput input(&source, 8192);
        if (c.nLimit) input.SetInflateLimit(c.nLimit);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        EXPECT_EQ(input.MayHaveBytesLeft(c.nCount), c.bMay);
        EXPECT_EQ(input.GetInflatedSize(), 0u);
        EXPECT_FALSE(input.HasFailed());
    }

    // Once the stream has ended, the answer is exact.
    MemoryFile source;
    Load(source, vSmall);
    BufferedInput input(&source, 8192);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    EXPECT_TRUE(input.HasBytesLeft(vNoise.size()));
    EXPECT_TRUE(input.IsInflateStreamEnded());
    EXPECT_TRUE(input.MayHaveBytesLeft(vNoise.size()));
    EXPECT_FALSE(input.MayHaveBytesLeft(vNoise.size() + 1));

    // A stream that holds its bytes answers exactly.
    MemoryFile plain;
    Load(plain, vNoise);
    EXPECT_TRUE(plain.MayHaveBytesLeft(vNoise.size()));
    EXPECT_FALSE(plain.MayHaveBytesLeft(vNoise.size() + 1));
}

TEST(DirectRead, OneInflateStateServesStreamAfterStream) {
    // The same input inflates several streams in a row, whether the one before ended,
    // was left half read or failed: each new inflation starts from a clean state.
    const std::vector<unsigned char> vA = Pixels(1u << 20);
    std::vector<unsigned char> vB = Pixels(700000);
    for (unsigned char& c : vB) c = static_cast<unsigned char>(c ^ 0x5A);
    std::vector<unsigned char> vCut = ZorvaTest::RawDeflate(vA);
    vCut.resize(vCut.size() / 2);
    const struct {
        std::vector<unsigned char> vDeflated;
        const std::vector<unsigned char>* pData;  // nullptr: damaged
        bool bReadAll;
    } streams[] = {
        {ZorvaTest::RawDeflate(vA), &vA, true},  {ZorvaTest::RawDeflate(vB), &vB, false},
        {vCut, nullptr, true},                   {ZorvaTest::RawDeflate(vB), &vB, true},
        {ZorvaTest::RawDeflate(vA, 1), &vA, true},
    };
    MemoryFile source;
    BufferedInput input(&source, 8192);
    int nStream = 0;
    for (const auto& s : streams) {
        SCOPED_TRACE(nStream++);
        input.Close();
        ASSERT_TRUE(input.Open(Filename("next"), IFile::enumModeRead));
        Load(source, s.vDeflated);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        if (!s.pData) {
            std::vector<unsigned char> v(vA.size());
            EXPECT_FALSE(input.ReadAndDiscard(v.data(), v.size()));
            EXPECT_TRUE(input.HasFailed());
            continue;
        }
        const size_t n = s.bReadAll ? s.pData->size() : s.pData->size() / 3;
        std::vector<unsigned char> v(n);
        ASSERT_TRUE(input.ReadAndDiscard(v.data(), n));
        EXPECT_EQ(0, std::memcmp(v.data(), s.pData->data(), n));
        EXPECT_EQ(input.IsAtEnd(), s.bReadAll);
        EXPECT_FALSE(input.HasFailed());
    }
}

namespace {

// Memory made as a growing read asks for it: counts the requests and checks each
// against the bytes the input had inflated for the read when it came.
class RecordingRoom : public IReadRoom {
public:
    RecordingRoom(BufferedInput& input) : m_input(input), m_nBase(input.GetCurrentPosition()) {}
    unsigned char* MakeRoom(uint64_t nSize) override {
        EXPECT_GE(nSize, m_vBytes.size());
        const uint64_t nInflated = m_input.GetInflatedSize() - m_nBase;
        if (nSize > (2u << 20)) { EXPECT_LE(nSize, 2 * nInflated) << "room ahead of the bytes"; }
        m_vBytes.resize(static_cast<size_t>(nSize));
        ++m_nRequests;
        return m_vBytes.data();
    }
    std::vector<unsigned char> m_vBytes;
    int m_nRequests = 0;

private:
    BufferedInput& m_input;
    uint64_t m_nBase;
};

}  // namespace

// A growing read asks for its room in steps that at most double the bytes inflated
// for it (2 MiB at first), so a count the stream does not hold never has its memory
// made; a read that comes up short puts its bytes back.
TEST(DirectRead, GrowingReadsMakeRoomAsTheBytesArrive) {
    const std::vector<unsigned char> vData = Pixels(9u << 20);
    std::vector<unsigned char> vNoise(256u << 10);
    uint32_t nState = 777;
    for (unsigned char& c : vNoise) c = static_cast<unsigned char>((nState = nState * 1103515245u + 12345u) >> 24);
    const std::vector<unsigned char> vDeflated = ZorvaTest::RawDeflate(vData);
    const std::vector<unsigned char> vNoiseDeflated = ZorvaTest::RawDeflate(vNoise);
    const std::vector<unsigned char> vCut(vDeflated.begin(), vDeflated.begin() + vDeflated.size() / 2);
    const struct {
        const char* pName;
        const std::vector<unsigned char>& vStream;
        const std::vector<unsigned char>& vContent;
        uint64_t nCount;
        bool bRead;
        bool bFailed;  // the stream failed (cut short)
        int nMostRequests;
    } cases[] = {
        {"9 MiB, all there", vDeflated, vData, vData.size(), true, false, 5},
        {"a small value, at once", vDeflated, vData, 100000, true, false, 1},
        {"192 MiB claimed, 256 KiB there", vNoiseDeflated, vNoise, 192u << 20, false, false, 1},
        {"9 MiB claimed, the stream cut in the middle", vCut, vData, vData.size(), false, true, 4},
        {"more than the input can inflate to", vNoiseDeflated, vNoise, 1ull << 30, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryFile source;
        Load(source, c.vStream);
        BufferedInput input(&source, 8192);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        // A small read first leaves look-ahead in the output buffer.
        unsigned char head[12];
        ASSERT_TRUE(input.Read(head, sizeof(head)));
        RecordingRoom room(input);
        const uint64_t nCount = c.nCount - sizeof(head);
        EXPECT_EQ(input.ReadGrowing(room, nCount), c.bRead);
        EXPECT_LE(room.m_nRequests, c.nMostRequests);
        EXPECT_EQ(input.HasFailed(), c.bFailed);
        if (c.bRead) {
            EXPECT_EQ(input.GetCurrentPosition(), c.nCount);
            EXPECT_TRUE(std::equal(room.m_vBytes.begin(), room.m_vBytes.end(), c.vContent.begin() + sizeof(head)));
            continue;
        }
        // Short: the position stays, and what the stream held is still readable.
        EXPECT_EQ(input.GetCurrentPosition(), sizeof(head));
        const uint64_t nHeld = c.bFailed ? input.GetInflatedSize() - sizeof(head) : c.vContent.size() - sizeof(head);
        std::vector<unsigned char> vRest(static_cast<size_t>(nHeld));
        ASSERT_TRUE(input.Read(vRest.data(), nHeld));
        EXPECT_TRUE(std::equal(vRest.begin(), vRest.end(), c.vContent.begin() + sizeof(head)));
    }
}

// The buffer's room: a large count lives in a growable block that follows the bytes
// and moves with its pages; the buffer owns it afterwards and gives it back once.
TEST(DirectRead, BufferRoomGrowsWithTheBytesAndHandsTheBlockOver) {
    const std::vector<unsigned char> vData = Pixels(11u << 20);
    const uint64_t nBlocksBefore = PixelBlock::GetLiveCount();
    for (const bool bComplete : {true, false}) {
        SCOPED_TRACE(bComplete ? "complete" : "cut short");
        std::vector<unsigned char> vStream = ZorvaTest::RawDeflate(vData);
        if (!bComplete) vStream.resize(vStream.size() * 3 / 4);
        MemoryFile source;
        Load(source, vStream);
        BufferedInput input(&source, 8192);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        MemoryBuffer buffer;
        {
            BufferReadRoom room(buffer, vData.size());
            const bool bRead = input.ReadGrowing(room, vData.size()) && room.Finish();
            EXPECT_EQ(bRead, bComplete);
            EXPECT_FALSE(room.IsRefused());
        }
        if (bComplete) {
            ASSERT_EQ(buffer.GetSize(), vData.size());
            EXPECT_TRUE(buffer.OwnsData());
            EXPECT_EQ(std::memcmp(buffer.GetData(), vData.data(), vData.size()), 0);
            EXPECT_EQ(PixelBlock::GetLiveCount(), nBlocksBefore + 1);
        } else {
            EXPECT_EQ(buffer.GetData(), nullptr);
            EXPECT_TRUE(input.HasFailed());
        }
        buffer.FreeMemory();
        EXPECT_EQ(PixelBlock::GetLiveCount(), nBlocksBefore);
    }
}
