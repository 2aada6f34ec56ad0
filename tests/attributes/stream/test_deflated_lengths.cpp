// Deflated data sets are parsed as they inflate: a false length fails at its
// element without inflating the rest of the stream, and a whole data set reads
// to its end without asking for the stream's size.

#include <gtest/gtest.h>

#include <zlib.h>

#include "StreamTestUtil.h"
#include "core/BufferedInput.h"
#include "ZlibTestUtil.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {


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
        std::vector<std::uint8_t> v = plain.Vector();
        v.resize(v.size() + kTail, 0);
        const std::vector<std::uint8_t> vDeflated = ZorvaTest::RawDeflate(v);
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

