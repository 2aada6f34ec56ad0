// Deflated data sets are parsed as they inflate: a false length fails at its
// element without inflating the rest of the stream, and a whole data set reads
// to its end without asking for the stream's size.

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "StreamTestUtil.h"
#include "core/BufferedInput.h"
#include "ZlibTestUtil.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {

// Raw deflate (level 6) of head followed by nZeros zero bytes. The zeros are the same for every
// case, so their deflated form is made once: the head's part ends with a full flush (byte
// aligned, no history carried over), after which the zeros' own stream follows as a plain
// continuation. It inflates to exactly head + zeros, as one deflate of the whole would.
std::vector<std::uint8_t> DeflateWithZeroTail(const std::vector<std::uint8_t>& head, std::uint64_t nZeros)
{
    auto deflateChunks = [](z_stream& z, const std::uint8_t* pIn, std::size_t nIn, int nFlush,
                            std::vector<std::uint8_t>& out) {
        z.next_in = const_cast<Bytef*>(pIn);
        z.avail_in = static_cast<uInt>(nIn);
        std::uint8_t chunk[1 << 16];
        do {
            z.next_out = chunk;
            z.avail_out = sizeof(chunk);
            deflate(&z, nFlush);
            out.insert(out.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
        } while (z.avail_out == 0 || z.avail_in != 0);
    };
    static std::uint64_t s_nTailZeros = 0;
    static std::vector<std::uint8_t> s_tail;
    if (s_tail.empty() || s_nTailZeros != nZeros) {
        s_tail.clear();
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        const std::vector<std::uint8_t> zeros(1 << 20, 0);
        for (std::uint64_t nLeft = nZeros; nLeft;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(nLeft, zeros.size()));
            deflateChunks(z, zeros.data(), n, Z_NO_FLUSH, s_tail);
            nLeft -= n;
        }
        deflateChunks(z, nullptr, 0, Z_FINISH, s_tail);
        deflateEnd(&z);
        s_nTailZeros = nZeros;
    }
    std::vector<std::uint8_t> out;
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    deflateChunks(z, head.data(), head.size(), Z_FULL_FLUSH, out);
    deflateEnd(&z);
    out.insert(out.end(), s_tail.begin(), s_tail.end());
    return out;
}


Bytes Leading()
{
    Bytes b;
    b.ShortText(0x0008, 0x0060, "CS", "CT");
    b.ShortText(0x0010, 0x0010, "PN", "Doe^John");
    return b;
}

} // namespace

TEST(DeflatedDataSet, FalseLengthFailsWithoutInflatingTheRest)
{
    const std::uint64_t kTail = 64u << 20; // zeros after the false length: a deflate bomb
    const struct
    {
        const char* pName;
        Bytes head;              // the element up to its false length
        std::uint64_t nLimit;    // inflate limit of the input (0: default)
        const char* pMessage;
    } cases[] = {
        {"OB beyond any limit", Bytes().Tag(0x0042, 0x0011).Text("OB").U16(0).U32(0xFFFFFF00u), 0,
         "Unable to read the element value: the stream is damaged or ends early [OB (0042, 0011)]"},
        {"UT beyond the limit", Bytes().Tag(0x0008, 0x0119).Text("UT").U16(0).U32(16u << 20), 8u << 20,
         "Unable to read the element value: the stream is damaged or ends early [UT (0008, 0119)]"},
        {"SQ beyond the limit", Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(32u << 20), 8u << 20,
         "Sequence length exceeds the bytes left in the stream"},
        {"item beyond the limit",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(0xFFFFFFFFu).Tag(0xFFFE, 0xE000).U32(0xFFFFFF00u), 0,
         "Item length exceeds the bytes left in the stream"},
    };
    for (const auto& c : cases) {
        Bytes plain = Leading();
        plain.Append(c.head);
        const std::vector<std::uint8_t> vDeflated = DeflateWithZeroTail(plain.Vector(), kTail);
        MemoryFile source;
        Load(source, vDeflated);
        BufferedInput input(&source, 8192);
        if (c.nLimit) input.SetInflateLimit(c.nLimit);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0)) << c.pName;
        AttributeManager m;
        ErrorLog log;
        EXPECT_FALSE(m.ReadDataSet(input, log, true)) << c.pName;
        EXPECT_TRUE(LogHas(log, c.pMessage)) << c.pName << ": " << LogText(log);
        EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Doe^John") << c.pName;
        // Only the first read-ahead's worth of the 64 MiB has been inflated.
        EXPECT_LT(input.GetInflatedSize(), 4u << 20) << c.pName;
        EXPECT_FALSE(input.IsInflateLimitReached()) << c.pName;
    }
}

TEST(DeflatedDataSet, ReadsToTheEndOfTheStream)
{
    // Leading elements, a sequence of undefined length and a long OB, in both VR forms.
    Bytes item;
    item.ShortText(0x0008, 0x0100, "SH", "CODE01");
    std::vector<std::uint8_t> vOB(3u << 20);
    for (std::size_t i = 0; i < vOB.size(); ++i) vOB[i] = static_cast<std::uint8_t>(i * 7 / 3);
    Bytes plain = Leading();
    plain.Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(0xFFFFFFFFu);
    plain.Tag(0xFFFE, 0xE000).U32(static_cast<std::uint32_t>(item.Size())).Append(item);
    plain.Tag(0xFFFE, 0xE0DD).U32(0);
    plain.Long(0x0042, 0x0011, "OB", Bytes().Raw(vOB));
    plain.ShortText(0x0020, 0x0013, "IS", "7 ");
    const std::vector<std::uint8_t> vDeflated = ZorvaTest::RawDeflate(plain.Vector());
    MemoryFile source;
    Load(source, vDeflated);
    BufferedInput input(&source, 8192);
    ASSERT_TRUE(input.TurnOnZlibDecompression(0));
    AttributeManager m;
    ErrorLog log;
    ASSERT_TRUE(m.ReadDataSet(input, log, true)) << LogText(log);
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Doe^John");
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(m.FindAttribute(0x0008, 0x1115, pSequence));
    EXPECT_EQ(pSequence->GetNumberOfItems(), 1u);
    AttributeOther* pOB = nullptr;
    ASSERT_TRUE(m.FindAttribute(0x0042, 0x0011, pOB));
    ASSERT_EQ(pOB->GetSizeInBytes(), vOB.size());
    EXPECT_EQ(StringOf(m, 0x0020, 0x0013), "7");
    EXPECT_TRUE(input.IsAtEnd());
    EXPECT_EQ(input.GetInflatedSize(), plain.Size());
}


// A sequence or item of defined length is not inflated ahead of its elements: a large
// value inside it is inflated straight into its own memory (the input's output buffer
// stays small). One that claims more than the stream holds still fails with its message.
TEST(DeflatedDataSet, SequencesAreInflatedAsTheirElementsAreRead)
{
    std::vector<std::uint8_t> vOB(6u << 20);
    for (std::size_t i = 0; i < vOB.size(); ++i) vOB[i] = static_cast<std::uint8_t>((i >> 11) * 5 + i % 3);
    Bytes item;
    item.ShortText(0x0008, 0x0100, "SH", "CODE01");
    item.Long(0x0042, 0x0011, "OB", Bytes().Raw(vOB));
    Bytes definedItem;
    definedItem.Tag(0xFFFE, 0xE000).U32(static_cast<std::uint32_t>(item.Size())).Append(item);
    const Bytes undefinedEnd = Bytes().Tag(0xFFFE, 0xE0DD).U32(0);
    Bytes definedSequence, undefinedSequence, itemTooLong, sequenceTooLong;
    definedSequence.Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(static_cast<std::uint32_t>(definedItem.Size()));
    definedSequence.Append(definedItem);
    undefinedSequence.Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(0xFFFFFFFFu).Append(definedItem).Append(undefinedEnd);
    // Claims 64 bytes more than there are: the stream ends inside them.
    itemTooLong.Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(0xFFFFFFFFu);
    itemTooLong.Tag(0xFFFE, 0xE000).U32(static_cast<std::uint32_t>(item.Size() + 64)).Append(item);
    sequenceTooLong.Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(static_cast<std::uint32_t>(definedItem.Size() + 64));
    sequenceTooLong.Append(definedItem);
    const struct
    {
        const char* pName;
        const Bytes& sequence;
        const char* pMessage;  // null: reads
    } cases[] = {
        {"sequence and item of defined length", definedSequence, nullptr},
        {"item of defined length in a sequence of undefined length", undefinedSequence, nullptr},
        {"item longer than the stream", itemTooLong, "Item length exceeds the bytes left in the stream"},
        {"sequence longer than the stream", sequenceTooLong, "Sequence length exceeds the bytes left in the stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        Bytes plain = Leading();
        plain.Append(c.sequence);
        const std::vector<std::uint8_t> vDeflated = ZorvaTest::RawDeflate(plain.Vector());
        MemoryFile source;
        Load(source, vDeflated);
        BufferedInput input(&source, 8192);
        ASSERT_TRUE(input.TurnOnZlibDecompression(0));
        AttributeManager m;
        ErrorLog log;
        const bool bRead = m.ReadDataSet(input, log, true);
        EXPECT_LT(input.GetOutputCapacity(), 1u << 20);
        if (c.pMessage) {
            EXPECT_FALSE(bRead);
            EXPECT_TRUE(LogHas(log, c.pMessage)) << LogText(log);
            continue;
        }
        ASSERT_TRUE(bRead) << LogText(log);
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(m.FindAttribute(0x0008, 0x1115, pSequence));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        AttributeOther* pOB = nullptr;
        ASSERT_TRUE((*pSequence)[0]->FindAttribute(0x0042, 0x0011, pOB));
        ASSERT_EQ(pOB->GetSizeInBytes(), vOB.size());
        Array1D<unsigned char> values;
        ASSERT_TRUE(pOB->GetValue(values));
        EXPECT_EQ(std::memcmp(values.GetBuffer(), vOB.data(), vOB.size()), 0);
    }
}
