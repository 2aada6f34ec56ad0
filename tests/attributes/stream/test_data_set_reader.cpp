// Data set reader: the class chosen per element, storage rules, the loop
// variants, and hostile or malformed element streams.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "SampleDataSet.h"

using namespace ZORVA;
using namespace StreamTest;

namespace {

enum LOOP
{
    enumAll,
    enumWithoutPixels,
    enumUpTo00100020
};

struct ReaderCase
{
    const char* pName;
    Bytes bytes;
    bool bExplicitVR;
    LOOP nLoop;
    bool bResult;
    std::function<void(AttributeManager&, ErrorLog&, MemoryFile&)> check;
};

bool RunCase(const ReaderCase& c, AttributeManager& m, ErrorLog& log, MemoryFile& file)
{
    Load(file, c.bytes.Vector(), c.bytes.IsBigEndian() ? 1 : 0);
    switch (c.nLoop) {
    case enumWithoutPixels: return m.ReadDataSetWithoutPixelData(file, log, c.bExplicitVR);
    case enumUpTo00100020: return m.ReadDataSetUpToTag(Tag(0x0010, 0x0020), file, log, c.bExplicitVR);
    default: return m.ReadDataSet(file, log, c.bExplicitVR);
    }
}

template <class C>
C* Find(AttributeManager& m, std::uint16_t g, std::uint16_t e)
{
    C* p = nullptr;
    return m.FindAttribute(g, e, p) ? p : nullptr;
}

} // namespace

TEST(DataSetReader, Table)
{
    std::vector<ReaderCase> cases;

    cases.push_back({"every class, explicit VR little endian",
                     Bytes()
                         .ShortText(0x0008, 0x0016, "UI", std::string("1.2.3\0", 6))
                         .ShortText(0x0010, 0x0010, "PN", "Doe^John")
                         .Short(0x0018, 0x0050, "FL", Bytes().U32(0x3F800000))
                         .Short(0x0018, 0x0088, "FD", Bytes().U64(0x4000000000000000ull))
                         .Short(0x0020, 0x0013, "SS", Bytes().U16(0xFFFE))
                         .Short(0x0028, 0x0010, "US", Bytes().U16(512).U16(7))
                         .Short(0x0028, 0x1000, "SL", Bytes().U32(0xFFFFFFFF))
                         .Short(0x0028, 0x1001, "UL", Bytes().U32(70000))
                         .Short(0x0028, 0x1002, "SD", Bytes().U64(0xFFFFFFFFFFFFFFFFull))
                         .Short(0x0028, 0x1003, "UD", Bytes().U64(5))
                         .Short(0x0028, 0x1004, "AT", Bytes().U16(0x0010).U16(0x0020))
                         .Long(0x0029, 0x0010, "UN", Bytes().U8(1).U8(2))
                         .Long(0x0042, 0x0011, "OB", Bytes().U8(9).U8(8)),
                     true, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         EXPECT_EQ(StringOf(m, 0x0008, 0x0016), "1.2.3");
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Doe^John");
                         ASSERT_TRUE(Find<AttributeFloat>(m, 0x0018, 0x0050));
                         EXPECT_EQ((*Find<AttributeFloat>(m, 0x0018, 0x0050))[0], 1.0f);
                         EXPECT_EQ((*Find<AttributeDouble>(m, 0x0018, 0x0088))[0], 2.0);
                         EXPECT_EQ((*Find<AttributeSignedInt16Bit>(m, 0x0020, 0x0013))[0], -2);
                         ASSERT_EQ(Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010)->GetSize(), 2u);
                         EXPECT_EQ((*Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010))[1], 7);
                         EXPECT_EQ((*Find<AttributeSignedInt32Bit>(m, 0x0028, 0x1000))[0], -1);
                         EXPECT_EQ((*Find<AttributeUnsignedInt32Bit>(m, 0x0028, 0x1001))[0], 70000u);
                         EXPECT_EQ((*Find<AttributeSignedInt64Bit>(m, 0x0028, 0x1002))[0], -1);
                         EXPECT_EQ((*Find<AttributeUnsignedInt64Bit>(m, 0x0028, 0x1003))[0], 5u);
                         ASSERT_TRUE(Find<AttributeTag>(m, 0x0028, 0x1004));
                         ASSERT_TRUE(Find<AttributeUnknown>(m, 0x0029, 0x0010));
                         ASSERT_TRUE(Find<AttributeOther>(m, 0x0042, 0x0011));
                         EXPECT_EQ(Utf8(Find<AttributeOther>(m, 0x0042, 0x0011)->GetVR()), "OB");
                     }});

    cases.push_back({"values in big endian",
                     Bytes(true)
                         .Short(0x0028, 0x0010, "US", Bytes(true).U16(0x0102))
                         .Short(0x0028, 0x1001, "UL", Bytes(true).U32(0x01020304))
                         .Long(0x0042, 0x0011, "OW", Bytes(true).U16(0x0A0B)),
                     true, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         EXPECT_EQ((*Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010))[0], 0x0102);
                         EXPECT_EQ((*Find<AttributeUnsignedInt32Bit>(m, 0x0028, 0x1001))[0], 0x01020304u);
                         AttributeOther* p = Find<AttributeOther>(m, 0x0042, 0x0011);
                         ASSERT_TRUE(p && p->GetImpl());
                         Array1D<unsigned short> v;
                         // OW words are converted to host order.
                         const MemoryBuffer& b = p->GetImpl()->m_Buffer;
                         ASSERT_EQ(b.GetSize(), 2u);
                         EXPECT_EQ(b.GetData()[0] | (b.GetData()[1] << 8), 0x0A0B);
                     }});

    cases.push_back({"implicit VR from the dictionary",
                     Bytes()
                         .Implicit(0x0010, 0x0010, Bytes().Text("Doe^Jane"))
                         .Implicit(0x0028, 0x0010, Bytes().U16(64))
                         .Implicit(0x0029, 0x1010, Bytes().U32(0x11223344)),
                     false, enumAll, true,
                     [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Doe^Jane");
                         EXPECT_EQ((*Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010))[0], 64);
                         EXPECT_TRUE(Find<AttributeUnknown>(m, 0x0029, 0x1010));
                         EXPECT_TRUE(LogHas(log, "VR is UN"));
                         EXPECT_TRUE(LogHas(log, "Private tag"));
                         EXPECT_EQ(log.NumErrors(), 0);
                     }});

    cases.push_back({"implicit VR, unknown public tag is read as UN and the reading goes on",
                     Bytes()
                         .Implicit(0x0010, 0x0010, Bytes().Text("AB"))
                         .Implicit(0x0006, 0x0006, Bytes().Text("CD"))
                         .Implicit(0x0010, 0x0020, Bytes().Text("EF")),
                     false, enumAll, true,
                     [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                         EXPECT_TRUE(LogHas(log, "VR is UN"));
                         EXPECT_EQ(log.NumErrors(), 0);
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AB");
                         const AttributeUnknown* pUnknown = Find<AttributeUnknown>(m, 0x0006, 0x0006);
                         ASSERT_TRUE(pUnknown);
                         EXPECT_EQ(pUnknown->GetSizeInBytes(), 2u);
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0020), "EF");
                     }});

    cases.push_back({"zero-length elements keep their class and no values",
                     Bytes()
                         .Short(0x0010, 0x0010, "PN", Bytes())
                         .Short(0x0028, 0x0010, "US", Bytes())
                         .Long(0x0042, 0x0011, "OB", Bytes()),
                     true, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         ASSERT_TRUE(Find<AttributeString>(m, 0x0010, 0x0010));
                         EXPECT_EQ(Find<AttributeString>(m, 0x0010, 0x0010)->GetSize(), 0u);
                         ASSERT_TRUE(Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010));
                         EXPECT_EQ(Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010)->GetSize(), 0u);
                         ASSERT_TRUE(Find<AttributeOther>(m, 0x0042, 0x0011));
                         EXPECT_EQ(Find<AttributeOther>(m, 0x0042, 0x0011)->GetSizeInBytes(), 0u);
                     }});

    cases.push_back({"duplicate element: the second stays",
                     Bytes().ShortText(0x0010, 0x0010, "PN", "AA").ShortText(0x0010, 0x0010, "PN", "BB"),
                     true, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "BB"); }});

    {
        Bytes seqA = Bytes().Tag(0xFFFE, 0xE000).U32(10).ShortText(0x0010, 0x0010, "PN", "AA");
        Bytes seqB = Bytes().Tag(0xFFFE, 0xE000).U32(10).ShortText(0x0010, 0x0010, "PN", "BB");
        cases.push_back({"duplicate sequence: the first stays",
                         Bytes().Long(0x0008, 0x1115, "SQ", seqA).Long(0x0008, 0x1115, "SQ", seqB), true, enumAll,
                         true, [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                             AttributeSequence* p = Find<AttributeSequence>(m, 0x0008, 0x1115);
                             ASSERT_TRUE(p);
                             ASSERT_EQ(p->GetNumberOfItems(), 1u);
                             EXPECT_EQ(StringOf(*(*p)[0], 0x0010, 0x0010), "AA");
                         }});
    }

    cases.push_back({"invalid VR letters end the reading",
                     Bytes().ShortText(0x0010, 0x0010, "PN", "AA").ShortText(0x0010, 0x0020, "ZZ", "BB"), true,
                     enumAll, false,
                     [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                         EXPECT_TRUE(LogHas(log, "Invalid VR (ZZ) for tag (0x0010, 0x0020)")) << LogText(log);
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA");
                         EXPECT_FALSE(m.HasAttribute(0x0010, 0x0020));
                     }});

    cases.push_back({"two zero VR bytes are an empty VR",
                     Bytes().ShortText(0x0010, 0x0010, "PN", "AA").Tag(0xFFFE, 0xE0DD).U32(0), true, enumAll, false,
                     [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                         EXPECT_TRUE(LogHas(log, "Empty VR for tag (0xFFFE, 0xE0DD)")) << LogText(log);
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA");
                     }});
    cases.push_back({"the VR text ends at a zero byte",
                     Bytes().Tag(0x0010, 0x0020).U8('A').U8(0).U16(0), true, enumAll, false,
                     [](AttributeManager&, ErrorLog& log, MemoryFile&) {
                         EXPECT_TRUE(LogHas(log, "Invalid VR (A) for tag (0x0010, 0x0020)")) << LogText(log);
                     }});
    cases.push_back({"a VR of a letter and a control byte is named in hex",
                     Bytes().Tag(0x0010, 0x0020).U8('A').U8(0x01).U16(0), true, enumAll, false,
                     [](AttributeManager&, ErrorLog& log, MemoryFile&) {
                         EXPECT_TRUE(LogHas(log, "Invalid VR (0x41 0x01) for tag (0x0010, 0x0020)")) << LogText(log);
                     }});

    {
        // UN of undefined length: a sequence in implicit VR little endian (an item of
        // undefined length, one of defined length), whatever the stream's syntax.
        const Bytes first = Bytes().Implicit(0x0008, 0x0100, Bytes().Text("A1"));
        const Bytes second = Bytes().Implicit(0x0008, 0x0100, Bytes().Text("B22 "));
        const Bytes items = Bytes()
                                .Tag(0xFFFE, 0xE000).U32(0xFFFFFFFFu).Append(first).Tag(0xFFFE, 0xE00D).U32(0)
                                .Tag(0xFFFE, 0xE000).U32(static_cast<std::uint32_t>(second.Size())).Append(second)
                                .Tag(0xFFFE, 0xE0DD).U32(0);
        const auto check = [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
            AttributeSequence* p = Find<AttributeSequence>(m, 0x0009, 0x1001);
            ASSERT_TRUE(p) << LogText(log);
            EXPECT_EQ(p->GetVR(), DcsString("SQ"));
            ASSERT_EQ(p->GetNumberOfItems(), 2u);
            EXPECT_EQ(StringOf(*(*p)[0], 0x0008, 0x0100), "A1");
            EXPECT_EQ(StringOf(*(*p)[1], 0x0008, 0x0100), "B22");
            EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA");
        };
        cases.push_back({"UN of undefined length in explicit VR little endian is a sequence",
                         Bytes().Tag(0x0009, 0x1001).Text("UN").U16(0).U32(0xFFFFFFFFu).Append(items)
                             .ShortText(0x0010, 0x0010, "PN", "AA"),
                         true, enumAll, true, check});
        cases.push_back({"UN of undefined length in explicit VR big endian is a little-endian sequence",
                         Bytes(true).Tag(0x0009, 0x1001).Text("UN").U16(0).U32(0xFFFFFFFFu).Append(items)
                             .ShortText(0x0010, 0x0010, "PN", "AA"),
                         true, enumAll, true, check});
        cases.push_back({"private element of undefined length in implicit VR is a sequence",
                         Bytes().Tag(0x0009, 0x1001).U32(0xFFFFFFFFu).Append(items)
                             .Implicit(0x0010, 0x0010, Bytes().Text("AA")),
                         false, enumAll, true, check});
        cases.push_back({"UN of undefined length that holds no items fails",
                         Bytes().Tag(0x0009, 0x1001).Text("UN").U16(0).U32(0xFFFFFFFFu).U32(0x12345678).U32(0),
                         true, enumAll, false, [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                             EXPECT_TRUE(LogHas(log, "Expected a sequence item header tag")) << LogText(log);
                             EXPECT_FALSE(m.HasAttribute(0x0009, 0x1001));
                         }});
    }

    cases.push_back({"numeric length not a multiple of the value size keeps the next element",
                     Bytes()
                         .Short(0x0028, 0x0010, "US", Bytes().U16(1).U16(2).U8(0xEE))
                         .ShortText(0x0010, 0x0010, "PN", "Next"),
                     true, enumAll, true,
                     [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                         ASSERT_TRUE(Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010));
                         EXPECT_EQ(Find<AttributeUnsignedInt16Bit>(m, 0x0028, 0x0010)->GetSize(), 2u);
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Next");
                         EXPECT_EQ(log.NumWarnings(), 1);
                     }});

    cases.push_back({"implicit VR: the numeric remainder is skipped too",
                     Bytes()
                         .Implicit(0x0028, 0x9001, Bytes().U32(9).U16(0xAAAA))
                         .Implicit(0x0010, 0x0010, Bytes().Text("Next")),
                     false, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         EXPECT_EQ(Find<AttributeUnsignedInt32Bit>(m, 0x0028, 0x9001)->GetSize(), 1u);
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "Next");
                     }});

    cases.push_back({"without pixel data: stops after the pixel tag and VR",
                     Bytes()
                         .ShortText(0x0010, 0x0010, "PN", "AA")
                         .Long(0x7FE0, 0x0010, "OB", Bytes().U8(1).U8(2)),
                     true, enumWithoutPixels, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile& file) {
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA");
                         EXPECT_FALSE(m.HasAttribute(0x7FE0, 0x0010));
                         EXPECT_EQ(file.GetCurrentPosition(), 10u + 6u);
                     }});

    cases.push_back({"up to a tag: stops after the header of the next one",
                     Bytes()
                         .ShortText(0x0010, 0x0010, "PN", "AA")
                         .ShortText(0x0010, 0x0020, "LO", "ID")
                         .ShortText(0x0010, 0x0030, "DA", "20200101"),
                     true, enumUpTo00100020, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile& file) {
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0020), "ID");
                         EXPECT_FALSE(m.HasAttribute(0x0010, 0x0030));
                         EXPECT_EQ(file.GetCurrentPosition(), 10u + 10u + 6u);
                     }});

    cases.push_back({"implicit VR UT with a plain 4-byte length",
                     Bytes().Implicit(0x0040, 0xA160, Bytes().Text("a\\b ")).Implicit(0x0010, 0x0010, Bytes().Text("PN")),
                     false, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         AttributeString* p = Find<AttributeString>(m, 0x0040, 0xA160);
                         ASSERT_TRUE(p);
                         EXPECT_EQ(Utf8(p->GetVR()), "UT");
                         ASSERT_EQ(p->GetSize(), 1u);
                         EXPECT_EQ(Utf8(*(*p)[0]), "a\\b");
                         EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "PN");
                     }});

    cases.push_back({"implicit VR UT with a zero field before the length is still understood",
                     Bytes().Tag(0x0040, 0xA160).U16(0).U32(4).Text("text"), false, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         EXPECT_EQ(StringOf(m, 0x0040, 0xA160), "text");
                     }});

    // Hostile lengths: nothing is allocated beyond what the stream holds.
    cases.push_back({"string length beyond the stream",
                     Bytes().Tag(0x0010, 0x0010).Text("LT").U16(0xFFF0).Text("abc"), true, enumAll, false,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_FALSE(m.HasAttribute(0x0010, 0x0010)); }});
    cases.push_back({"numeric length beyond the stream (implicit)",
                     Bytes().Tag(0x0028, 0x9001).U32(0xFFFFFFF0u).U32(1), false, enumAll, false,
                     [](AttributeManager& m, ErrorLog& log, MemoryFile&) {
                         EXPECT_FALSE(m.HasAttribute(0x0028, 0x9001));
                         EXPECT_TRUE(LogHas(log, "Value length exceeds the bytes left in the stream"));
                     }});
    cases.push_back({"OB length beyond the stream",
                     Bytes().Tag(0x0042, 0x0011).Text("OB").U16(0).U32(0xFFFFFFF0u).U32(1), true, enumAll, false,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_FALSE(m.HasAttribute(0x0042, 0x0011)); }});
    cases.push_back({"UN length beyond the stream",
                     Bytes().Tag(0x0029, 0x0010).Text("UN").U16(0).U32(0x7FFFFFF0u).U32(1), true, enumAll, false,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_FALSE(m.HasAttribute(0x0029, 0x0010)); }});
    cases.push_back({"AT length beyond the stream",
                     Bytes().Tag(0x0028, 0x1004).Text("AT").U16(0xFFFC).U32(1), true, enumAll, false,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_FALSE(m.HasAttribute(0x0028, 0x1004)); }});
    cases.push_back({"truncated tag", Bytes().ShortText(0x0010, 0x0010, "PN", "AA").U16(0x0010), true, enumAll, false,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA"); }});
    cases.push_back({"truncated VR", Bytes().Tag(0x0011, 0x0010).U8('L'), true, enumAll, false,
                     [](AttributeManager&, ErrorLog& log, MemoryFile&) { EXPECT_TRUE(LogHas(log, "Private tag")); }});
    cases.push_back({"element ending at the end of the stream", Bytes().Short(0x0028, 0x0010, "US", Bytes().U16(3)),
                     true, enumAll, true,
                     [](AttributeManager& m, ErrorLog&, MemoryFile&) { EXPECT_TRUE(m.HasAttribute(0x0028, 0x0010)); }});
    cases.push_back({"empty stream", Bytes(), true, enumAll, true, [](AttributeManager& m, ErrorLog&, MemoryFile&) {
                         EXPECT_EQ(m.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 0u);
                     }});

    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        ErrorLog log;
        MemoryFile file;
        EXPECT_EQ(RunCase(c, m, log, file), c.bResult) << LogText(log);
        c.check(m, log, file);
    }
}

TEST(DataSetReader, ReadElementUpToTagSetsTheStopFlag)
{
    const Bytes b = Bytes().ShortText(0x0010, 0x0010, "PN", "AA").ShortText(0x0010, 0x0030, "DA", "20200101");
    MemoryFile file;
    Load(file, b.Vector());
    AttributeManager m;
    ErrorLog log;
    bool bStopped = true;
    ASSERT_TRUE(m.ReadElementUpToTag(Tag(0x0010, 0x0020), file, log, true, m, bStopped));
    EXPECT_FALSE(bStopped);
    ASSERT_TRUE(m.ReadElementUpToTag(Tag(0x0010, 0x0020), file, log, true, m, bStopped));
    EXPECT_TRUE(bStopped);
    EXPECT_FALSE(m.HasAttribute(0x0010, 0x0030));
}

TEST(DataSetReader, ReadElementValueRefusesAnEmptyVR)
{
    MemoryFile file;
    Load(file, Bytes().U16(0).Vector());
    AttributeManager m;
    ErrorLog log;
    AttributeHeader header;
    header.SetTag(Tag(0x0010, 0x0010));
    EXPECT_FALSE(m.ReadElementValue(file, log, true, header, m));
    EXPECT_TRUE(LogHas(log, "Empty VR for tag (0x0010, 0x0010)"));
    EXPECT_EQ(file.GetCurrentPosition(), 0u);
}

TEST(DataSetReader, StoredAttributesAreUnused)
{
    MemoryFile file;
    Load(file, Bytes().ShortText(0x0010, 0x0010, "PN", "AA").Vector());
    AttributeManager m;
    AttributeString* p = nullptr;
    m.AddAttribute(Str(0x0010, 0x0010, "Old", AttributeString::enumPN));
    ASSERT_TRUE(m.FindAttribute(0x0010, 0x0010, p)); // marks it used
    ErrorLog log;
    ASSERT_TRUE(m.ReadDataSet(file, log, true));
    EXPECT_EQ(m.GetNumberOfAttributes(false, AttributeManager::enumSelectUnused), 1u);
    EXPECT_EQ(StringOf(m, 0x0010, 0x0010), "AA");
}

// ---------------------------------------------------------------- damaged streams

namespace {

std::vector<std::uint8_t> SampleDataSetBytes(bool bExplicitVR, int nEndian)
{
    AttributeManager m;
    BuildSample(m, bExplicitVR, bExplicitVR);
    m.AddAttribute(Str(0x0002, 0x0010, bExplicitVR ? "1.2.840.10008.1.2.1" : "1.2.840.10008.1.2",
                       AttributeString::enumUI));
    MemoryFile file;
    OpenEmpty(file, nEndian);
    ErrorLog log;
    EXPECT_TRUE(m.WriteDataSet(file, log, bExplicitVR)) << LogText(log);
    return AllBytes(file);
}

} // namespace

TEST(DataSetReaderDamage, EveryCutFailsWithAMessageUnlessItEndsATopLevelElement)
{
    const struct
    {
        bool bExplicitVR;
        int nEndian;
    } forms[] = {{true, 0}, {false, 0}, {true, 1}};
    for (const auto& f : forms) {
        const std::vector<std::uint8_t> whole = SampleDataSetBytes(f.bExplicitVR, f.nEndian);
        // Where the top-level elements end.
        std::set<std::size_t> ends;
        {
            MemoryFile file;
            Load(file, whole, f.nEndian);
            AttributeManager m;
            ErrorLog log;
            while (file.GetCurrentPosition() < file.GetSize()) {
                ASSERT_TRUE(m.ReadElement(file, log, f.bExplicitVR, m)) << LogText(log);
                ends.insert(static_cast<std::size_t>(file.GetCurrentPosition()));
            }
        }
        for (std::size_t n = 1; n < whole.size(); ++n) {
            MemoryFile file;
            Load(file, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), f.nEndian);
            AttributeManager m;
            ErrorLog log;
            const bool bRead = m.ReadDataSet(file, log, f.bExplicitVR);
            ASSERT_EQ(bRead, ends.count(n) == 1) << "cut at " << n << "\n" << LogText(log);
            if (!bRead) {
                ASSERT_GT(log.NumErrors(), 0) << "cut at " << n;
            }
        }
    }
}

TEST(DataSetReaderDamage, CorruptedBytesNeverCrash)
{
    const std::vector<std::uint8_t> whole = SampleDataSetBytes(true, 0);
    std::mt19937 random(12345);
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> v = whole;
        const int nFlips = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < nFlips; ++k) v[random() % v.size()] = static_cast<std::uint8_t>(random());
        MemoryFile file;
        Load(file, v);
        AttributeManager m;
        ErrorLog log;
        if (!m.ReadDataSet(file, log, (i & 1) == 0)) {
            EXPECT_GT(log.NumErrors(), 0) << i;
        }
    }
}
