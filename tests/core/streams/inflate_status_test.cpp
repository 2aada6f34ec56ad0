// The inflating input tells a deflate stream that ended from one that failed: after
// corrupt data, or a source that ends before the end of the deflate stream, the
// bytes inflated so far stay readable and the stream is at its end, but HasFailed
// says the rest is lost and GetFailureText why.

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "StreamTestUtil.h"
#include "ZlibTestUtil.h"
#include "core/BufferedInput.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using streamtest::Load;

namespace {

// Raw deflate of the head ended by a full flush (a byte boundary, no final block).
std::vector<unsigned char> DeflateFlushed(const std::vector<unsigned char>& vHead) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(vHead.size() + 256);
    z.next_in = const_cast<Bytef*>(vHead.data());
    z.avail_in = static_cast<uInt>(vHead.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

TEST(InflateStatus, FailedStreamIsToldFromAnEndedOne) {
    const std::vector<unsigned char> vHead = streamtest::TestBytes(30000, 3);
    const std::vector<unsigned char> vFlushed = DeflateFlushed(vHead);
    const std::vector<unsigned char> vWhole = ZorvaTest::RawDeflate(vHead);
    std::vector<unsigned char> vCorrupt = vFlushed;
    vCorrupt.push_back(0x06);  // a block of the reserved type 11
    vCorrupt.insert(vCorrupt.end(), 64, 0x55);
    std::vector<unsigned char> vCutInBlock(vWhole.begin(), vWhole.begin() + vWhole.size() / 2);

    const struct {
        const char* pName;
        std::vector<unsigned char> vDeflated;
        size_t nReadable;       // bytes inflated before the stream stops
        const char* pFailure;   // nullptr: ends normally
    } cases[] = {
        {"whole stream", vWhole, vHead.size(), nullptr},
        {"empty final block after the head", [&] {
             std::vector<unsigned char> v = vFlushed;
             v.push_back(0x03);  // BFINAL 1, fixed codes, end of block
             v.push_back(0x00);
             return v;
         }(), vHead.size(), nullptr},
        {"cut at a flush, without the final block", vFlushed, vHead.size(),
         "Deflated data ends before the end of its deflate stream"},
        {"corrupt block after a flush", vCorrupt, vHead.size(), "Deflated data is corrupt (invalid block type)"},
        {"cut inside a block", vCutInBlock, 0, "Deflated data ends before the end of its deflate stream"},
        {"no deflate data at all", std::vector<unsigned char>(), 0,
         "Deflated data ends before the end of its deflate stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryFile source;
        Load(source, c.vDeflated);
        BufferedInput input(&source, 1024);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        EXPECT_FALSE(input.HasFailed());
        std::vector<unsigned char> vGot;
        unsigned char ab[700];
        while (!input.IsAtEnd()) {
            const size_t n = input.HasBytesLeft(sizeof(ab)) ? sizeof(ab) : 1;
            if (!input.Read(ab, n)) break;
            vGot.insert(vGot.end(), ab, ab + n);
        }
        EXPECT_TRUE(input.IsAtEnd());
        if (c.nReadable > 0) {
            EXPECT_EQ(vGot, vHead);  // every byte before the damage
        }
        EXPECT_EQ(input.HasFailed(), c.pFailure != nullptr);
        EXPECT_EQ(input.GetFailureText(), c.pFailure ? c.pFailure : "");
        EXPECT_EQ(input.IsInflateStreamEnded(), c.pFailure == nullptr);
        // A new inflation starts without the old failure.
        input.TurnOnZlibDecompression(0);
        EXPECT_FALSE(input.HasFailed());
    }
}

TEST(InflateStatus, LimitAndPlainStreams) {
    // Output past the inflate limit is a failure too.
    const std::vector<unsigned char> vZeros(1u << 20, 0);
    MemoryFile source;
    Load(source, ZorvaTest::RawDeflate(vZeros));
    BufferedInput input(&source, 8192);
    input.SetInflateLimit(4096);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    std::vector<unsigned char> vChunk(1024);
    while (input.Read(vChunk.data(), vChunk.size())) {
    }
    EXPECT_TRUE(input.IsInflateLimitReached());
    EXPECT_TRUE(input.HasFailed());
    EXPECT_EQ(input.GetFailureText(), "Inflated data exceeds the size limit of 4096 bytes");

    // Streams read as they are never fail: their end is the end.
    MemoryFile plain;
    Load(plain, vZeros);
    BufferedInput buffered(&plain, 8192);
    std::vector<unsigned char> vAll(vZeros.size());
    ASSERT_TRUE(buffered.Read(vAll.data(), vAll.size()));
    EXPECT_TRUE(buffered.IsAtEnd());
    EXPECT_FALSE(buffered.HasFailed());
    EXPECT_FALSE(plain.HasFailed());
    EXPECT_TRUE(plain.GetFailureText().empty());
}
