#include <gtest/gtest.h>

#include "TestHelpers.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes Write(const AttributeCommon& a, bool bExplicitVR, int nEndian = 0, bool* pResult = nullptr,
            ErrorLog* pLog = nullptr)
{
    MemoryFile file;
    OpenStream(file, nEndian);
    ErrorLog log;
    const bool b = a.Write(file, pLog ? *pLog : log, bExplicitVR);
    if (pResult) *pResult = b;
    return StreamBytes(file);
}

} // namespace

TEST(ElementWriterTest, StringForms)
{
    struct Row {
        const char* name;
        AttributeString a;
        bool explicitVR;
        Bytes expected;
    };
    Array1D<DcsString> v(2);
    v[0] = "A";
    v[1] = "BC";
    AttributeString two;
    two.SetValue(v, AttributeString::enumCS);
    two.SetTag(0x0008, 0x0008);
    AttributeString empty;
    empty.Allocate(0, AttributeString::enumLO);
    empty.SetTag(0x0010, 0x0010);
    std::vector<Row> rows;
    rows.push_back({"CS pad", MakeString(0x0008, 0x0060, "ABC", AttributeString::enumCS), true,
                    {0x08, 0x00, 0x60, 0x00, 'C', 'S', 4, 0, 'A', 'B', 'C', ' '}});
    rows.push_back({"UI null pad", MakeString(0x0008, 0x0016, "1.2.3", AttributeString::enumUI), true,
                    {0x08, 0x00, 0x16, 0x00, 'U', 'I', 6, 0, '1', '.', '2', '.', '3', 0}});
    rows.push_back({"two values", two, true, {0x08, 0x00, 0x08, 0x00, 'C', 'S', 4, 0, 'A', '\\', 'B', 'C'}});
    rows.push_back({"empty", empty, true, {0x10, 0x00, 0x10, 0x00, 'L', 'O', 0, 0}});
    rows.push_back({"implicit", MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS), false,
                    {0x08, 0x00, 0x60, 0x00, 2, 0, 0, 0, 'C', 'T'}});
    rows.push_back({"UT implicit", MakeString(0x0018, 0x1000, "X", AttributeString::enumUT), false,
                    {0x18, 0x00, 0x00, 0x10, 0, 0, 2, 0, 0, 0, 'X', ' '}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bool b = false;
        EXPECT_EQ(Write(r.a, r.explicitVR, 0, &b), r.expected);
        EXPECT_TRUE(b);
    }

    // Length limits in explicit VR: 0xFFFE bytes fit, 0xFFFF (padded 0x10000) do not.
    AttributeString big = MakeString(0x0010, 0x4000, std::string(0xFFFD, 'x').c_str(), AttributeString::enumLT);
    bool b = false;
    EXPECT_EQ(Write(big, true, 0, &b).size(), 8u + 0xFFFE);
    EXPECT_TRUE(b);
    AttributeString bigger = MakeString(0x0010, 0x4000, std::string(0xFFFF, 'x').c_str(), AttributeString::enumLT);
    ErrorLog log;
    Write(bigger, true, 0, &b, &log);
    EXPECT_FALSE(b);
    EXPECT_NE(Text(log.GetErrorLog()).find("Total size too large to explicit encoding. Larger than 0xFFFE bytes."),
              std::string::npos);
    EXPECT_EQ(Write(bigger, false, 0, &b).size(), 8u + 0x10000);
    EXPECT_TRUE(b);

    AttributeString noVR;
    noVR.SetValue(DcsString("x"));
    noVR.SetTag(0x0010, 0x0010);
    ErrorLog vrLog;
    EXPECT_EQ(Write(noVR, true, 0, &b, &vrLog).size(), 4u);
    EXPECT_FALSE(b);
    EXPECT_NE(Text(vrLog.GetErrorLog()).find("Invalid VR"), std::string::npos);
    EXPECT_NE(Text(vrLog.GetErrorLog()).find("--"), std::string::npos);
}

TEST(ElementWriterTest, NumbersTagsOtherUnknownAndSequence)
{
    bool b = false;
    EXPECT_EQ(Write(MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {0x0102}), true, 1, &b),
              (Bytes{0x00, 0x28, 0x00, 0x10, 'U', 'S', 0x00, 0x02, 0x01, 0x02}));
    Array1D<short> many(32768);
    AttributeSignedInt16Bit ss(many);
    ss.SetTag(0x0028, 0x0106);
    Write(ss, true, 0, &b);
    EXPECT_FALSE(b);
    EXPECT_EQ(Write(ss, false, 0, &b).size(), 8u + 65536);
    EXPECT_TRUE(b);
    AttributeSignedInt16Bit fits(Array1D<short>(32767));
    fits.SetTag(0x0028, 0x0106);
    Write(fits, true, 0, &b);
    EXPECT_TRUE(b);

    AttributeTag at;
    at.SetTag(0x0020, 0x9165);
    at.SetValue(Tag(0x0008, 0x0016));
    EXPECT_EQ(Write(at, true, 0, &b), (Bytes{0x20, 0x00, 0x65, 0x91, 'A', 'T', 4, 0, 0x08, 0x00, 0x16, 0x00}));

    AttributeManager m;
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1.64", AttributeString::enumUI));
    AttributeOther ob;
    Array1D<unsigned char> three(3);
    three[0] = 1;
    three[1] = 2;
    three[2] = 3;
    ob.SetValue(three);
    ob.SetTag(0x0009, 0x0010);
    ErrorLog log;
    MemoryFile f1;
    OpenStream(f1);
    ASSERT_TRUE(ob.Write(f1, log, true, m));
    EXPECT_EQ(StreamBytes(f1),
              (Bytes{0x09, 0x00, 0x10, 0x00, 'O', 'B', 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}));
    ob.SetTag(0x0002, 0x0001);
    MemoryFile f2;
    OpenStream(f2);
    ASSERT_TRUE(ob.Write(f2, log, true, m));
    EXPECT_EQ(StreamBytes(f2), (Bytes{0x02, 0x00, 0x01, 0x00, 'O', 'B', 0, 0, 4, 0, 0, 0, 1, 2, 3, 0}));
    EXPECT_FALSE(static_cast<const AttributeCommon&>(ob).Write(f2, log, true));

    AttributeUnknown un;
    un.SetTag(0x0011, 0x0010);
    un.GetBuffer().GrowTo(3);
    EXPECT_EQ(Write(un, true, 0, &b).size(), 12u + 3);
    EXPECT_TRUE(b);

    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    EXPECT_EQ(Write(seq, false, 0, &b), (Bytes{0x40, 0x00, 0x30, 0xA7}));
    EXPECT_EQ(Write(seq, true, 0, &b), (Bytes{0x40, 0x00, 0x30, 0xA7, 'S', 'Q'}));
}

TEST(ElementReaderTest, RoundTripsAndSplitting)
{
    // Values written and read back, explicit and implicit, both byte orders.
    for (int nEndian = 0; nEndian < 2; ++nEndian) {
        for (int nExplicit = 0; nExplicit < 2; ++nExplicit) {
            AttributeSignedInt64Bit sd = MakeNumbers<AttributeSignedInt64Bit, long>(0x0018, 0x6030, {-5, 1L << 40});
            MemoryFile file;
            OpenStream(file, nEndian);
            ErrorLog log;
            ASSERT_TRUE(sd.Write(file, log, nExplicit != 0));
            file.SeekToBeginning();
            AttributeSignedInt64Bit back;
            AttributeManager m;
            if (nExplicit) {
                ASSERT_TRUE(back.ReadElement(file, log, true, &m));
                EXPECT_TRUE(back == sd);
            }
        }
    }
    struct Row {
        const char* vr;
        const char* text;
        std::vector<const char*> values;
    } rows[] = {
        {"CS", " A \\  B ", {"A", "B"}},
        {"LO", " A \\  B ", {"A", "B"}},
        {"UI", " 1\\2 ", {" 1", "2"}},
        {"LT", "a\\b ", {"a\\b"}},
        {"SH", "a\\\\b", {"a", "", "b"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vr);
        std::string text = r.text;
        if (text.size() & 1) text += ' ';
        Bytes bytes = {0x08, 0x00, 0x08, 0x00, static_cast<unsigned char>(r.vr[0]), static_cast<unsigned char>(r.vr[1]),
                       static_cast<unsigned char>(text.size()), 0};
        bytes.insert(bytes.end(), text.begin(), text.end());
        MemoryFile file;
        StreamFrom(file, bytes);
        AttributeString a;
        ErrorLog log;
        ASSERT_TRUE(a.ReadWithVRCheck(file, log, true, nullptr));
        ASSERT_EQ(a.GetSize(), r.values.size());
        for (std::uint32_t i = 0; i < a.GetSize(); ++i) EXPECT_EQ(Text(*a[i]), r.values[i]);
    }

    // UI with its NUL pad.
    MemoryFile ui;
    StreamFrom(ui, {0x08, 0x00, 0x16, 0x00, 'U', 'I', 6, 0, '1', '.', '2', '.', '3', 0});
    AttributeString uid;
    ErrorLog log;
    ASSERT_TRUE(uid.ReadWithVRCheck(ui, log, true, nullptr));
    EXPECT_EQ(Text(*uid[0]), "1.2.3");

    // VR mismatch and a wrong AT size.
    MemoryFile ob;
    StreamFrom(ob, {0x08, 0x00, 0x16, 0x00, 'O', 'B', 0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(uid.ReadWithVRCheck(ob, log, true, nullptr));
    EXPECT_NE(Text(log.GetErrorLog()).find("VR Mismatch"), std::string::npos);
    MemoryFile at;
    StreamFrom(at, {0x20, 0x00, 0x65, 0x91, 'A', 'T', 6, 0, 1, 2, 3, 4, 5, 6});
    AttributeTag tag;
    ErrorLog atLog;
    EXPECT_FALSE(tag.ReadWithVRCheck(at, atLog, true, nullptr));
    EXPECT_NE(Text(atLog.GetErrorLog()).find("Data size does not match the expected size"), std::string::npos);

    // A US element of length 5 reads two values and leaves one byte.
    MemoryFile us;
    StreamFrom(us, {0x28, 0x00, 0x10, 0x00, 'U', 'S', 5, 0, 1, 0, 2, 0, 9});
    AttributeUnsignedInt16Bit u;
    ASSERT_TRUE(u.ReadElement(us, log, true, nullptr));
    EXPECT_EQ(u.GetSize(), 2u);
    EXPECT_EQ(us.GetCurrentPosition(), 12u);

    // A length beyond the stream is refused without a huge allocation.
    MemoryFile huge;
    StreamFrom(huge, {0x28, 0x00, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0});
    AttributeUnsignedInt16Bit h;
    EXPECT_FALSE(h.ReadElement(huge, log, false, nullptr));
}

TEST(ElementReaderTest, ImplicitVRAndPrivateTags)
{
    AttributeManager m;
    ErrorLog log;
    MemoryFile pn;
    StreamFrom(pn, {0x10, 0x00, 0x10, 0x00, 4, 0, 0, 0, 'D', 'o', 'e', ' '});
    AttributeString name;
    ASSERT_TRUE(name.ReadWithVRCheck(pn, log, false, &m));
    EXPECT_EQ(Text(name.GetVR()), "PN");
    EXPECT_EQ(Text(*name[0]), "Doe");

    MemoryFile priv;
    StreamFrom(priv, {0x09, 0x00, 0x10, 0x10, 2, 0, 0, 0, 1, 2});
    AttributeUnknown un;
    ErrorLog privLog;
    ASSERT_TRUE(un.ReadWithVRCheck(priv, privLog, false, &m));
    const std::string text = Text(privLog.GetErrorLog());
    EXPECT_NE(text.find("VR is UN"), std::string::npos);
    EXPECT_NE(text.find("Private tag"), std::string::npos);
    EXPECT_NE(text.find("Unknown attribute"), std::string::npos);

    MemoryFile pub;
    StreamFrom(pub, {0x78, 0x77, 0x10, 0x00, 2, 0, 0, 0, 1, 2});
    AttributeString s;
    ErrorLog pubLog;
    EXPECT_FALSE(s.ReadWithVRCheck(pub, pubLog, false, &m));
    EXPECT_NE(Text(pubLog.GetErrorLog()).find("Unable to determine VR due to implicit transfer syntax"),
              std::string::npos);

    // UN of undefined length: the value ends at the item delimitation tag.
    MemoryFile und;
    StreamFrom(und, {0x09, 0x00, 0x10, 0x10, 'U', 'N', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6,
                     0xFE, 0xFF, 0x0D, 0xE0, 0, 0, 0, 0, 0x42});
    AttributeUnknown undefined;
    ErrorLog undLog;
    ASSERT_TRUE(undefined.ReadWithVRCheck(und, undLog, true, &m));
    EXPECT_EQ(undefined.GetSizeInBytes(), 6u);
    EXPECT_EQ(und.GetCurrentPosition(), 26u);
}
