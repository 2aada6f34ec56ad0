// Sequence reading: defined and undefined lengths of sequences and items,
// delimiters, nesting (parents, transfer syntax, depth limit), paths in
// messages, malformed items, and linear cost in the number of items.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

#include "StreamTestUtil.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {

const std::uint32_t kUndefined = 0xFFFFFFFFu;

Bytes Item(const Bytes& elements) { return Bytes().Tag(0xFFFE, 0xE000).U32(static_cast<std::uint32_t>(elements.Size())).Append(elements); }
Bytes ItemUndefined(const Bytes& elements, std::uint32_t nDelimiterLength = 0)
{
    return Bytes().Tag(0xFFFE, 0xE000).U32(kUndefined).Append(elements).Tag(0xFFFE, 0xE00D).U32(nDelimiterLength);
}
// Explicit VR SQ element of undefined length.
Bytes SequenceUndefined(std::uint16_t g, std::uint16_t e, const Bytes& items, std::uint32_t nDelimiterLength = 0)
{
    return Bytes().Tag(g, e).Text("SQ").U16(0).U32(kUndefined).Append(items).Tag(0xFFFE, 0xE0DD).U32(nDelimiterLength);
}

AttributeSequence* FindSequence(AttributeManager& m, std::uint16_t g, std::uint16_t e)
{
    AttributeSequence* p = nullptr;
    return m.FindAttribute(g, e, p) ? p : nullptr;
}

struct SequenceCase
{
    const char* pName;
    Bytes bytes;
    bool bResult;
    std::function<void(AttributeManager&, ErrorLog&)> check;
};

} // namespace

TEST(SequenceReader, Table)
{
    const Bytes name = Bytes().ShortText(0x0010, 0x0010, "PN", "AB");
    std::vector<SequenceCase> cases = {
        {"defined length 0", Bytes().Long(0x0008, 0x1115, "SQ", Bytes()), true,
         [](AttributeManager& m, ErrorLog&) {
             ASSERT_TRUE(FindSequence(m, 0x0008, 0x1115));
             EXPECT_EQ(FindSequence(m, 0x0008, 0x1115)->GetNumberOfItems(), 0u);
         }},
        {"undefined length, delimiter at once", SequenceUndefined(0x0008, 0x1115, Bytes()), true,
         [](AttributeManager& m, ErrorLog&) { EXPECT_EQ(FindSequence(m, 0x0008, 0x1115)->GetNumberOfItems(), 0u); }},
        {"item of length 0", Bytes().Long(0x0008, 0x1115, "SQ", Item(Bytes())), true,
         [](AttributeManager& m, ErrorLog&) {
             AttributeSequence* p = FindSequence(m, 0x0008, 0x1115);
             ASSERT_EQ(p->GetNumberOfItems(), 1u);
             EXPECT_EQ((*p)[0]->GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 0u);
         }},
        {"defined and undefined items, delimiter lengths ignored",
         SequenceUndefined(0x0008, 0x1115, Bytes().Append(Item(name)).Append(ItemUndefined(name, 77)), 99)
             .ShortText(0x0010, 0x0020, "LO", "after"),
         true,
         [](AttributeManager& m, ErrorLog&) {
             AttributeSequence* p = FindSequence(m, 0x0008, 0x1115);
             ASSERT_EQ(p->GetNumberOfItems(), 2u);
             EXPECT_EQ(StringOf(*(*p)[1], 0x0010, 0x0010), "AB");
             EXPECT_EQ(StringOf(m, 0x0010, 0x0020), "after");
         }},
        {"item whose element runs past its length",
         Bytes().Long(0x0008, 0x1115, "SQ",
                      Bytes().Tag(0xFFFE, 0xE000).U32(4).ShortText(0x0010, 0x0010, "PN", "AB")),
         false,
         [](AttributeManager& m, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "Size of sequence object does not match the specified size"));
             EXPECT_FALSE(m.HasAttribute(0x0008, 0x1115));
         }},
        {"sequence delimiter inside a defined length",
         Bytes().Long(0x0008, 0x1115, "SQ", Bytes().Tag(0xFFFE, 0xE0DD).U32(0)), false,
         [](AttributeManager&, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "Unknown tag found.  Expected a sequence item header tag (0xFFFE, 0xE000)"));
         }},
        {"undefined-length sequence reaching the end is cut short",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(kUndefined).Append(Item(name)), false,
         [](AttributeManager& m, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "End of stream reached inside a sequence of undefined length"));
             EXPECT_FALSE(m.HasAttribute(0x0008, 0x1115));
         }},
        {"undefined-length sequence ending right after its length",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(kUndefined), false,
         [](AttributeManager&, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "End of stream reached inside a sequence of undefined length"));
         }},
        {"sequence delimiter without its length",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(kUndefined).Append(Item(name)).Tag(0xFFFE, 0xE0DD), false,
         [](AttributeManager&, ErrorLog& log) { EXPECT_TRUE(LogHas(log, "Sequence delimitation item is cut short")); }},
        {"item delimiter without its length",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(kUndefined).Tag(0xFFFE, 0xE000).U32(kUndefined).Append(name)
             .Tag(0xFFFE, 0xE00D),
         false,
         [](AttributeManager&, ErrorLog& log) { EXPECT_TRUE(LogHas(log, "Item delimitation item is cut short")); }},
        {"undefined-length item reaching the end",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(kUndefined).Tag(0xFFFE, 0xE000).U32(kUndefined).Append(name),
         false,
         [](AttributeManager&, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "End of file reached while searching for the sequence object delimiter"));
         }},
        {"sequence length beyond the stream",
         Bytes().Tag(0x0008, 0x1115).Text("SQ").U16(0).U32(0x7FFFFFF0u).Append(Item(name)), false,
         [](AttributeManager&, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "Sequence length exceeds the bytes left in the stream"));
         }},
        {"item length beyond the stream",
         SequenceUndefined(0x0008, 0x1115, Bytes().Tag(0xFFFE, 0xE000).U32(0x7FFFFFF0u)), false,
         [](AttributeManager&, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "Item length exceeds the bytes left in the stream"));
         }},
        {"element error inside an item carries the path",
         Bytes()
             .ShortText(0x0010, 0x0010, "PN", "AA")
             .Append(SequenceUndefined(0x0008, 0x1115, ItemUndefined(Bytes().ShortText(0x0010, 0x0020, "ZZ", "x")))),
         false,
         [](AttributeManager& m, ErrorLog& log) {
             EXPECT_TRUE(LogHas(log, "Invalid VR (ZZ) for tag (0x0010, 0x0020)"));
             EXPECT_TRUE(LogHas(log, "Path: SQ (0008, 1115)")) << LogText(log);
             EXPECT_EQ(log.GetPathDepth(), 0u);
             EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA");
             EXPECT_FALSE(m.HasAttribute(0x0008, 0x1115));
         }},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryFile file;
        Load(file, c.bytes.Vector());
        AttributeManager m;
        ErrorLog log;
        EXPECT_EQ(m.ReadDataSet(file, log, true), c.bResult) << LogText(log);
        c.check(m, log);
    }
}

TEST(SequenceReader, ImplicitVRSequencesAndItems)
{
    // (0008,1115) SQ of undefined length in implicit VR with one defined-length item.
    const Bytes item = Item(Bytes().Implicit(0x0020, 0x000E, Bytes().Text(std::string("1.2.3.4\0", 8))));
    const Bytes b = Bytes().Tag(0x0008, 0x1115).U32(kUndefined).Append(item).Tag(0xFFFE, 0xE0DD).U32(0);
    MemoryFile file;
    Load(file, b.Vector());
    AttributeManager m;
    ErrorLog log;
    ASSERT_TRUE(m.ReadDataSet(file, log, false)) << LogText(log);
    AttributeSequence* p = FindSequence(m, 0x0008, 0x1115);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNumberOfItems(), 1u);
    EXPECT_EQ(StringOf(*(*p)[0], 0x0020, 0x000E), "1.2.3.4");
}

TEST(SequenceReader, NestedItemsKnowTheirParentsAndTransferSyntax)
{
    const Bytes level3 = SequenceUndefined(0x0040, 0xA730, ItemUndefined(Bytes().Long(0x0040, 0xA160, "UT", Bytes().Text("deep"))));
    const Bytes level2 = SequenceUndefined(0x0040, 0xA730, Item(level3));
    const Bytes level1 = SequenceUndefined(0x0040, 0xA730, ItemUndefined(level2));
    MemoryFile file;
    Load(file, level1.Vector());
    AttributeManager m;
    m.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
    ErrorLog log;
    ASSERT_TRUE(m.ReadDataSet(file, log, true)) << LogText(log);
    AttributeSequence* s1 = FindSequence(m, 0x0040, 0xA730);
    ASSERT_TRUE(s1 && s1->GetNumberOfItems() == 1);
    AttributeManager* i1 = (*s1)[0];
    AttributeSequence* s2 = FindSequence(*i1, 0x0040, 0xA730);
    ASSERT_TRUE(s2 && s2->GetNumberOfItems() == 1);
    AttributeManager* i2 = (*s2)[0];
    AttributeSequence* s3 = FindSequence(*i2, 0x0040, 0xA730);
    ASSERT_TRUE(s3 && s3->GetNumberOfItems() == 1);
    AttributeManager* i3 = (*s3)[0];
    EXPECT_EQ(i1->GetParent(), &m);
    EXPECT_EQ(i2->GetParent(), i1);
    EXPECT_EQ(i3->GetParent(), i2);
    EXPECT_EQ(StringOf(*i3, 0x0040, 0xA160), "deep");
    for (AttributeManager* p : {i1, i2, i3}) EXPECT_EQ(Utf8(p->GetImpl()->GetTransferSyntaxText()), "1.2.840.10008.1.2.1");
}

TEST(SequenceReader, NestingDepthLimit)
{
    auto nested = [](int nDepth) {
        Bytes inner = Bytes().ShortText(0x0010, 0x0010, "PN", "X");
        for (int i = 0; i < nDepth; ++i) inner = SequenceUndefined(0x0040, 0xA730, ItemUndefined(inner));
        return inner;
    };
    {
        MemoryFile file;
        Load(file, nested(64).Vector());
        AttributeManager m;
        ErrorLog log;
        EXPECT_TRUE(m.ReadDataSet(file, log, true)) << LogText(log);
    }
    {
        MemoryFile file;
        Load(file, nested(65).Vector());
        AttributeManager m;
        ErrorLog log;
        EXPECT_FALSE(m.ReadDataSet(file, log, true));
        EXPECT_TRUE(LogHas(log, "Sequences are nested more than 64 levels deep"));
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
    {
        // A hostile stream of 100000 nested sequence headers ends at the limit.
        Bytes b;
        for (int i = 0; i < 100000; ++i) b.Tag(0x0040, 0xA730).Text("SQ").U16(0).U32(kUndefined).Tag(0xFFFE, 0xE000).U32(kUndefined);
        MemoryFile file;
        Load(file, b.Vector());
        AttributeManager m;
        ErrorLog log;
        EXPECT_FALSE(m.ReadDataSet(file, log, true));
        EXPECT_TRUE(LogHas(log, "Sequences are nested more than 64 levels deep"));
    }
}

TEST(SequenceReader, ReadItemWithHeader)
{
    AttributeManager parent;
    parent.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2", AttributeString::enumUI));
    {
        MemoryFile file;
        Load(file, Item(Bytes().Implicit(0x0010, 0x0010, Bytes().Text("AB"))).Vector());
        AttributeSequence::SequenceItem item;
        ErrorLog log;
        ASSERT_TRUE(parent.ReadItemWithHeader(item, file, log, false, &parent)) << LogText(log);
        EXPECT_EQ(StringOf(item, 0x0010, 0x0010), "AB");
        EXPECT_EQ(Utf8(item.GetImpl()->GetTransferSyntaxText()), "1.2.840.10008.1.2");
    }
    {
        MemoryFile file;
        Load(file, Bytes().Implicit(0x0010, 0x0010, Bytes().Text("AB")).Vector());
        AttributeSequence::SequenceItem item;
        ErrorLog log;
        EXPECT_FALSE(parent.ReadItemWithHeader(item, file, log, false, &parent));
        EXPECT_TRUE(LogHas(log, "Missing sequence object header tag"));
    }
}

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

TEST(SequenceReader, ManyItemsCostLinearTime)
{
    // The heap keeps what the runs free: otherwise it gives the larger runs' memory back
    // to the system and takes it again page by page on the next run, while the smaller
    // runs fit in what it keeps, and the page faults, not the reading, decide the ratio.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    auto timeFor = [](int nItems) {
        Bytes items;
        const Bytes item = ItemUndefined(Bytes().ShortText(0x0010, 0x0010, "PN", "AB").Short(0x0028, 0x0010, "US", Bytes().U16(1)));
        for (int i = 0; i < nItems; ++i) items.Append(item);
        const Bytes b = SequenceUndefined(0x0008, 0x1115, items);
        MemoryFile file;
        Load(file, b.Vector());
        AttributeManager m;
        ErrorLog log;
        // The thread's own CPU time: time spent waiting for a core on a busy machine
        // does not count.
        const double t0 = ThreadCpuSeconds();
        EXPECT_TRUE(m.ReadDataSet(file, log, true));
        const double t1 = ThreadCpuSeconds();
        EXPECT_EQ(FindSequence(m, 0x0008, 0x1115)->GetNumberOfItems(), std::uint64_t(nItems));
        return t1 - t0;
    };
    // The best of five runs of each size, so that a busy machine does not decide.
    auto bestOf = [&](int nItems) {
        double t = timeFor(nItems);
        for (int i = 0; i < 4; ++i) t = std::min(t, timeFor(nItems));
        return t;
    };
    timeFor(2000); // warm-up
    const double tSmall = bestOf(10000);
    const double tLarge = bestOf(40000);
    // Linear: about 4 times; quadratic would be about 16 times.
    EXPECT_LT(tLarge, tSmall * 10 + 0.05) << tSmall << " " << tLarge;
}
