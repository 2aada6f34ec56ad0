// Data set writer and transfer syntax selection: accepted syntaxes, VR form
// per syntax, the meta-group skip, sequence layout, round trips through every
// writable uncompressed form, and ReadStream (including deflated data sets).

#include <gtest/gtest.h>
#include <zlib.h>

#include "SampleDataSet.h"
#include "ZlibTestUtil.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {

// Offset of the first data set byte of a stream written by WriteStream.
std::size_t DataSetOffset(const std::vector<std::uint8_t>& v)
{
    const std::uint32_t n = std::uint32_t(v[140]) | (std::uint32_t(v[141]) << 8) | (std::uint32_t(v[142]) << 16) |
                            (std::uint32_t(v[143]) << 24);
    return 144 + n;
}

std::vector<std::uint8_t> Tail(const std::vector<std::uint8_t>& v, std::size_t nFrom)
{
    return std::vector<std::uint8_t>(v.begin() + static_cast<std::ptrdiff_t>(nFrom), v.end());
}


} // namespace

TEST(WriteStream, TransferSyntaxChecks)
{
    const struct
    {
        const char* pName;
        std::vector<const char*> vSyntax; // empty: absent
        const char* pMessage;
    } cases[] = {
        {"absent", {}, "Transfer syntax not found"},
        {"two values", {"1.2.840.10008.1.2", "1.2.840.10008.1.2.1"}, "Transfer syntax must have VM = 1"},
        {"big endian", {"1.2.840.10008.1.2.2"}, "Transfer syntax not supported for writing: 1.2.840.10008.1.2.2"},
        {"JPEG 2000", {"1.2.840.10008.1.2.4.90"}, "Transfer syntax not supported for writing: 1.2.840.10008.1.2.4.90"},
        {"deflated", {"1.2.840.10008.1.2.1.99"}, "Transfer syntax not supported for writing: 1.2.840.10008.1.2.1.99"},
    };
    for (const auto& c : cases) {
        AttributeManager m;
        BuildSample(m, false);
        if (!c.vSyntax.empty()) {
            Array1D<DcsString> v(static_cast<std::uint32_t>(c.vSyntax.size()));
            for (std::uint32_t i = 0; i < v.GetSize(); ++i) v[i] = c.vSyntax[i];
            AttributeString a;
            a.SetTag(0x0002, 0x0010);
            a.SetValue(v, AttributeString::enumUI);
            m.AddAttribute(a);
        }
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        EXPECT_FALSE(m.WriteStream(file, log)) << c.pName;
        EXPECT_TRUE(LogHas(log, c.pMessage)) << c.pName << "\n" << LogText(log);
        EXPECT_TRUE(LogHas(log, "UI (0002, 0010)")) << c.pName;
        EXPECT_EQ(file.GetSize(), 0u) << c.pName;
    }
}

TEST(WriteStream, VRFormFollowsTheSyntax)
{
    const struct
    {
        const char* pSyntax;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"1.2.840.10008.1.2", {0x10, 0, 0x10, 0, 4, 0, 0, 0, 'A', '^', 'B', ' '}},
        {"1.2.840.10008.1.2.1", {0x10, 0, 0x10, 0, 'P', 'N', 4, 0, 'A', '^', 'B', ' '}},
        {"1.2.840.10008.1.2.1.64", {0x10, 0, 0x10, 0, 'P', 'N', 4, 0, 'A', '^', 'B', ' '}},
    };
    for (const auto& c : cases) {
        AttributeManager m;
        AddMetaBasics(m, c.pSyntax);
        m.AddAttribute(Str(0x0010, 0x0010, "A^B", AttributeString::enumPN));
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        ASSERT_TRUE(m.WriteStream(file, log)) << c.pSyntax << LogText(log);
        const std::vector<std::uint8_t> v = AllBytes(file);
        EXPECT_EQ(Tail(v, DataSetOffset(v)), c.expected) << c.pSyntax;
    }
}

TEST(WriteDataSet, SkipsOnlyTheLeadingMetaGroup)
{
    AttributeManager m;
    AddMetaBasics(m, "1.2.840.10008.1.2.1");
    m.AddAttribute(Num<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {1}));
    {
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        ASSERT_TRUE(m.WriteDataSet(file, log, true)) << LogText(log);
        EXPECT_EQ(AllBytes(file), (std::vector<std::uint8_t>{0x28, 0, 0x10, 0, 'U', 'S', 2, 0, 1, 0}));
    }
    {
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        ASSERT_TRUE(m.WriteElements(file, log, true));
        const std::vector<std::uint8_t> v = AllBytes(file);
        ASSERT_GT(v.size(), 10u);
        EXPECT_EQ(v[0], 0x02); // (0002,0002) first
        EXPECT_EQ(v[2], 0x02);
    }
    {
        // A group 0000 element sorts first: nothing is skipped.
        m.AddAttribute(Num<AttributeUnsignedInt16Bit, unsigned short>(0x0000, 0x0100, {1}));
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        ASSERT_TRUE(m.WriteDataSet(file, log, true));
        AttributeManager back;
        file.SeekToBeginning();
        ASSERT_TRUE(back.ReadDataSet(file, log, true)) << LogText(log);
        EXPECT_TRUE(back.HasAttribute(0x0002, 0x0010));
    }
}

TEST(WriteDataSet, SequenceLayout)
{
    const struct
    {
        const char* pName;
        bool bExplicitVR;
        int nItems;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"empty sequence, explicit", true, 0,
         {0x08, 0, 0x15, 0x11, 'S', 'Q', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0}},
        {"empty sequence, implicit", false, 0,
         {0x08, 0, 0x15, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0}},
        {"one empty item, explicit", true, 1,
         {0x08, 0, 0x15, 0x11, 'S', 'Q', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFE, 0xFF, 0x0D, 0xE0, 0, 0, 0, 0, 0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        AttributeManager m;
        m.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
        AttributeSequence s;
        s.SetTag(0x0008, 0x1115);
        for (int i = 0; i < c.nItems; ++i) s.AppendItem();
        m.AddAttribute(s);
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        ASSERT_TRUE(m.WriteDataSet(file, log, c.bExplicitVR)) << c.pName << LogText(log);
        EXPECT_EQ(AllBytes(file), c.expected) << c.pName;
    }
}

TEST(WriteDataSet, ImplicitUnlimitedTextHasThePlainLength)
{
    AttributeManager m;
    m.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2", AttributeString::enumUI));
    m.AddAttribute(Str(0x0040, 0xA160, "abc", AttributeString::enumUT));
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    ASSERT_TRUE(m.WriteDataSet(file, log, false));
    EXPECT_EQ(AllBytes(file), (std::vector<std::uint8_t>{0x40, 0, 0x60, 0xA1, 4, 0, 0, 0, 'a', 'b', 'c', ' '}));
}

TEST(WriteDataSet, ErrorInsideAnItemStopsTheWriting)
{
    AttributeManager m;
    m.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
    AttributeSequence s;
    s.SetTag(0x0008, 0x1115);
    std::string strLong(70000, 'x');
    s.AppendItem()->AddAttribute(Str(0x0008, 0x1030, strLong.c_str(), AttributeString::enumLO));
    m.AddAttribute(s);
    m.AddAttribute(Str(0x0010, 0x0010, "After", AttributeString::enumPN));
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    EXPECT_FALSE(m.WriteDataSet(file, log, true));
    EXPECT_TRUE(LogHas(log, "Path: SQ (0008, 1115)")) << LogText(log);
    EXPECT_EQ(log.GetPathDepth(), 0u);
    const std::vector<std::uint8_t> v = AllBytes(file);
    const std::string strBytes(v.begin(), v.end());
    EXPECT_EQ(strBytes.find("After"), std::string::npos);
}

TEST(WriteDataSet, ItemsTakeTheTransferSyntaxOfTheirParent)
{
    AttributeManager m;
    BuildSample(m, false);
    AddMetaBasics(m, "1.2.840.10008.1.2");
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    ASSERT_TRUE(m.WriteStream(file, log)) << LogText(log);
    AttributeSequence* s = nullptr;
    ASSERT_TRUE(m.FindAttribute(0x0040, 0xA730, s));
    EXPECT_EQ(Utf8((*s)[0]->GetImpl()->GetTransferSyntaxText()), "1.2.840.10008.1.2");
}

// ---------------------------------------------------------------- round trips

TEST(RoundTrip, EveryWritableUncompressedForm)
{
    const struct
    {
        const char* pSyntax;
        bool bExplicitOnly;
    } cases[] = {
        {"1.2.840.10008.1.2.1", true},
        {"1.2.840.10008.1.2.1.64", true},
        {"1.2.840.10008.1.2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pSyntax);
        AttributeManager m;
        BuildSample(m, c.bExplicitOnly, c.bExplicitOnly);
        AddMetaBasics(m, c.pSyntax);
        MemoryFile file;
        OpenEmpty(file);
        ErrorLog log;
        ASSERT_TRUE(m.WriteStream(file, log)) << LogText(log);
        file.SeekToBeginning();
        AttributeManager back;
        ErrorLog log2;
        ASSERT_TRUE(back.ReadStream(file, log2)) << LogText(log2);
        EXPECT_EQ(log2.NumErrors(), 0) << LogText(log2);
        EXPECT_TRUE(back == m);
        EXPECT_EQ(Utf8(back.GetTransferSyntax()), c.pSyntax);
        // Written again, the bytes are the same.
        MemoryFile again;
        OpenEmpty(again);
        ASSERT_TRUE(back.WriteStream(again, log2));
        EXPECT_EQ(AllBytes(again), AllBytes(file));
    }
}

TEST(RoundTrip, BigEndianDataSet)
{
    AttributeManager m;
    BuildSample(m, true, true);
    m.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2.2", AttributeString::enumUI));
    MemoryFile file;
    OpenEmpty(file, 1);
    ErrorLog log;
    ASSERT_TRUE(m.WriteDataSet(file, log, true)) << LogText(log);
    file.SeekToBeginning();
    AttributeManager back;
    back.AddAttribute(Str(0x0002, 0x0010, "1.2.840.10008.1.2.2", AttributeString::enumUI));
    ASSERT_TRUE(back.ReadDataSet(file, log, true)) << LogText(log);
    EXPECT_TRUE(back == m);
}

TEST(ReadStream, RefusesUnknownSyntaxes)
{
    const struct
    {
        const char* pSyntax;
        const char* pMessage;
    } cases[] = {
        {"1.2.3.4", "Transfer syntax not supported for reading"},
        {"1.2.840.10008.1.2.4.100", "Transfer syntax not supported for reading"},
    };
    for (const auto& c : cases) {
        MemoryFile file;
        Load(file, MetaGroup(c.pSyntax).Vector());
        AttributeManager m;
        ErrorLog log;
        EXPECT_FALSE(m.ReadStream(file, log)) << c.pSyntax;
        EXPECT_TRUE(LogHas(log, c.pMessage)) << LogText(log);
    }
}

TEST(ReadStream, DeflatedDataSet)
{
    AttributeManager m;
    BuildSample(m, true, true);
    AddMetaBasics(m, "1.2.840.10008.1.2.1");
    MemoryFile plain;
    OpenEmpty(plain);
    ErrorLog log;
    ASSERT_TRUE(m.WriteStream(plain, log)) << LogText(log);

    // Same meta group with the deflated syntax, then the raw-deflated data set.
    const std::vector<std::uint8_t> v = AllBytes(plain);
    const std::vector<std::uint8_t> dataset = Tail(v, DataSetOffset(v));
    Bytes stream = MetaGroup("1.2.840.10008.1.2.1.99");
    stream.Raw(ZorvaTest::RawDeflate(dataset));
    MemoryFile file;
    Load(file, stream.Vector());
    AttributeManager back;
    ErrorLog log2;
    ASSERT_TRUE(back.ReadStream(file, log2)) << LogText(log2);
    EXPECT_EQ(StringOf(back, 0x0010, 0x0010), "Doe^John");
    AttributeSequence* s = nullptr;
    ASSERT_TRUE(back.FindAttribute(0x0040, 0xA730, s));
    EXPECT_EQ(s->GetNumberOfItems(), 2u);
    back.DeleteAttributesByMask(0x0002, 0xFFFF, 0, 0, false);
    m.DeleteAttributesByMask(0x0002, 0xFFFF, 0, 0, false);
    EXPECT_TRUE(back == m);

    // A damaged deflate stream fails without a crash.
    std::vector<std::uint8_t> bad = stream.Vector();
    for (std::size_t i = bad.size() / 2; i < bad.size(); ++i) bad[i] ^= 0x5A;
    MemoryFile badFile;
    Load(badFile, bad);
    AttributeManager m3;
    ErrorLog log3;
    EXPECT_FALSE(m3.ReadStream(badFile, log3));
}

TEST(WriteStream, ExtendedSyntaxUses64BitOtherLengthsOutsideTheMetaGroup)
{
    AttributeManager m;
    AddMetaBasics(m, "1.2.840.10008.1.2.1.64");
    m.AddAttribute(Other(0x0042, 0x0011, AttributeOther::enumOB, {1, 2}));
    MemoryFile file;
    OpenEmpty(file);
    ErrorLog log;
    ASSERT_TRUE(m.WriteStream(file, log)) << LogText(log);
    const std::vector<std::uint8_t> v = AllBytes(file);
    // (0002,0001) OB keeps the 4-byte length.
    const std::vector<std::uint8_t> meta = {0x02, 0, 0x01, 0, 'O', 'B', 0, 0, 2, 0, 0, 0, 0, 1};
    EXPECT_TRUE(std::equal(meta.begin(), meta.end(), v.begin() + 144));
    EXPECT_EQ(Tail(v, DataSetOffset(v)),
              (std::vector<std::uint8_t>{0x42, 0, 0x11, 0, 'O', 'B', 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    file.SeekToBeginning();
    AttributeManager back;
    ASSERT_TRUE(back.ReadStream(file, log)) << LogText(log);
    EXPECT_TRUE(back == m);
}
