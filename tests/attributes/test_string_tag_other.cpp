#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestHelpers.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

Array1D<DcsString> Strings(std::initializer_list<const char*> values)
{
    Array1D<DcsString> v(static_cast<std::uint32_t>(values.size()));
    std::uint32_t i = 0;
    for (const char* p : values) v[i++] = p;
    return v;
}

} // namespace

TEST(AttributeStringTest, TypedSetterRejectsInvalidAndEmpties)
{
    AttributeString a = MakeString(0x0008, 0x0020, "20240101", AttributeString::enumDA);
    EXPECT_EQ(a.GetSize(), 1u);
    EXPECT_FALSE(a.SetValue(DcsDate("2024-13-45")));
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(Text(a.GetVR()), "");

    EXPECT_TRUE(a.SetValue(DcsDate("20240131")));
    EXPECT_EQ(Text(a.GetVR()), "DA");
    EXPECT_TRUE(a.IsValid());
}

TEST(AttributeStringTest, ArraySetters)
{
    AttributeString a;
    Array1D<DcsDate> none;
    EXPECT_TRUE(a.SetValue(none));
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(Text(a.GetVR()), "DA");

    Array1D<DcsDate> dates(3);
    dates[0] = "20240101";
    dates[1] = "20240102";
    dates[2] = "notadate";
    EXPECT_FALSE(a.SetValue(dates));
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(Text(a.GetVR()), "");

    dates[2] = "20240103";
    EXPECT_TRUE(a.SetValue(dates));
    EXPECT_EQ(a.GetSize(), 3u);
    EXPECT_EQ(Text(*a[2]), "20240103");
}

TEST(AttributeStringTest, PersonNameAndDateTimeStoreComposedText)
{
    AttributeString a;
    DcsPersonName name;
    name.Set(DcsString("Doe^John"));
    ASSERT_TRUE(a.SetValue(name));
    EXPECT_EQ(Text(a.GetVR()), "PN");
    EXPECT_EQ(Text(*a[0]), "Doe^John");

    DcsDateTime dt;
    ASSERT_TRUE(dt.Set(DcsString("20240101120000+0100")));
    ASSERT_TRUE(a.SetValue(dt));
    EXPECT_EQ(Text(a.GetVR()), "DT");
    DcsString composed;
    dt.Get(composed);
    EXPECT_EQ(Text(*a[0]), Text(composed));
    EXPECT_NE(Text(*a[0]).find("+0100"), std::string::npos);
}

TEST(AttributeStringTest, UntypedSettersAndCodes)
{
    AttributeString a;
    EXPECT_TRUE(a.SetValue(DcsString("x"), static_cast<AttributeString::STRING_VR>(99)));
    EXPECT_EQ(a.GetSize(), 1u);
    EXPECT_EQ(Text(a.GetVR()), "");
    EXPECT_FALSE(a.IsValid());

    EXPECT_TRUE(a.Allocate(3, AttributeString::enumLO));
    EXPECT_EQ(a.GetSize(), 3u);
    EXPECT_EQ(Text(a.GetVR()), "LO");
    EXPECT_TRUE(a.IsValid()); // empty values of LO
    EXPECT_TRUE(a.Allocate(5, static_cast<AttributeString::STRING_VR>(99)));
    EXPECT_EQ(a.GetSize(), 3u);
    EXPECT_EQ(Text(a.GetVR()), "");

    Array1D<DcsString> five = Strings({"A", "B", "C", "D", "E"});
    const DcsString* pStorage = five.GetBuffer();
    EXPECT_TRUE(a.MoveValueFrom(five, AttributeString::enumCS));
    EXPECT_EQ(five.GetSize(), 0u);
    EXPECT_EQ(five.GetBuffer(), nullptr);
    EXPECT_EQ(a.GetSize(), 5u);
    EXPECT_EQ(a.GetValueArray().GetBuffer(), pStorage);
    EXPECT_EQ(Text(a.GetVR()), "CS");

    EXPECT_TRUE(a.SetValue(a.GetValueArray(), AttributeString::enumSH));
    EXPECT_EQ(a.GetSize(), 5u);
    EXPECT_EQ(Text(*a[4]), "E");
    EXPECT_EQ(Text(a.GetVR()), "SH");

    Array1D<DcsString> out;
    EXPECT_TRUE(a.MoveValueTo(out));
    EXPECT_EQ(out.GetSize(), 5u);
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(Text(a.GetVR()), "SH");

    DcsString first("keep");
    EXPECT_FALSE(a.GetValue(first));
    EXPECT_EQ(Text(first), "keep");
}

TEST(AttributeStringTest, LengthRulesAndPredicates)
{
    struct Row {
        std::vector<const char*> values;
        AttributeString::STRING_VR vr;
        std::uint64_t joined;
        std::uint64_t padded;
        bool spacePad;
        bool nullPad;
    } rows[] = {
        {{"AB", "C"}, AttributeString::enumLO, 4, 4, false, false},
        {{"AB", "CD"}, AttributeString::enumLO, 5, 6, true, false},
        {{"AB", "CD"}, AttributeString::enumUI, 5, 6, false, true},
        {{""}, AttributeString::enumLO, 0, 0, false, false},
        {{}, AttributeString::enumLO, 0, 0, false, false},
    };
    for (const Row& r : rows) {
        Array1D<DcsString> v(static_cast<std::uint32_t>(r.values.size()));
        for (std::uint32_t i = 0; i < v.GetSize(); ++i) v[i] = r.values[i];
        AttributeString a;
        a.SetValue(v, r.vr);
        const AttributeString::ImplAttributeString* p = a.GetImpl();
        EXPECT_EQ(p->GetJoinedLength(), r.joined);
        EXPECT_EQ(p->GetPaddedLength(), r.padded);
        EXPECT_EQ(p->NeedsSpacePad(), r.spacePad);
        EXPECT_EQ(p->NeedsNullPad(), r.nullPad);
    }
    AttributeString wide;
    wide.SetValue(DcsString(L"abc"), AttributeString::enumLO);
    EXPECT_EQ(wide.GetImpl()->GetJoinedLength(), 12u);

    AttributeString::ImplAttributeString impl;
    const char* trims[] = {"AE", "CS", "DA", "DS", "DT", "IS", "LO", "PN", "SH", "TM"};
    const char* keeps[] = {"AS", "UI", "LT", "ST", "UT"};
    for (const char* vr : trims) {
        impl.m_strVR = vr;
        EXPECT_TRUE(impl.TrimsLeadingSpaces()) << vr;
    }
    for (const char* vr : keeps) {
        impl.m_strVR = vr;
        EXPECT_FALSE(impl.TrimsLeadingSpaces()) << vr;
    }
    impl.m_strVR = "ST";
    EXPECT_TRUE(impl.IsTextVR());
    impl.m_strVR = "SH";
    EXPECT_FALSE(impl.IsTextVR());
}

TEST(AttributeStringTest, EqualityIsOrderedAndExact)
{
    AttributeString a, b;
    a.SetValue(Strings({"A", "B"}), AttributeString::enumCS);
    b.SetValue(Strings({"B", "A"}), AttributeString::enumCS);
    a.SetTag(1, 1);
    b.SetTag(1, 1);
    EXPECT_FALSE(a == b);
    b.SetValue(Strings({"A", "B "}), AttributeString::enumCS);
    EXPECT_TRUE(a != b);
    b.SetValue(Strings({"A", "B"}), AttributeString::enumCS);
    EXPECT_TRUE(a == b);
}

TEST(AttributeTagTest, ValuesAndCodec)
{
    AttributeTag a;
    EXPECT_EQ(Text(a.GetVR()), "AT");
    ASSERT_TRUE(a.Allocate(3));
    EXPECT_EQ(a.GetSize(), 3u);
    EXPECT_EQ(a.GetSizeInBytes(), 12u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(*a[i], Tag(0xFFFF, 0xFFFF));
    a.FreeMemory();
    EXPECT_EQ(Text(a.GetVR()), "AT");

    Array1D<Tag> two(2);
    two[0] = Tag(0x0008, 0x0016);
    two[1] = Tag(0x0020, 0x000D);
    Array1D<Tag> copy(two);
    ASSERT_TRUE(a.MoveValueFrom(two));
    EXPECT_EQ(two.GetSize(), 0u);
    EXPECT_EQ(a.GetSize(), 2u);

    const std::vector<unsigned char> little = {0x08, 0x00, 0x16, 0x00, 0x20, 0x00, 0x0D, 0x00};
    const std::vector<unsigned char> big = {0x00, 0x08, 0x00, 0x16, 0x00, 0x20, 0x00, 0x0D};
    for (int nEndian = 0; nEndian < 2; ++nEndian) {
        MemoryFile file;
        OpenStream(file, nEndian);
        ASSERT_TRUE(a.GetImpl()->WriteValue(file));
        EXPECT_EQ(StreamBytes(file), nEndian ? big : little);
    }

    MemoryFile file;
    StreamFrom(file, {0x08, 0x00, 0x16, 0x00, 0x20, 0x00});
    AttributeTag b;
    EXPECT_FALSE(b.GetImpl()->ReadValue(file, 3));
    EXPECT_EQ(b.GetSize(), 3u);
    EXPECT_EQ(*b[0], Tag(0x0008, 0x0016));
}

TEST(AttributeOtherTest, TypedSettersAndGetters)
{
    AttributeOther a;
    EXPECT_EQ(Text(a.GetVR()), "");
    EXPECT_EQ(a.GetNumberOfValues(), 1u);
    EXPECT_EQ(a.GetSizeInBytes(), 0u);
    EXPECT_EQ(a.GetVRType(), AttributeOther::enumOB);
    EXPECT_FALSE(a.IsOB());

    Array1D<short> three(3);
    three[0] = 1;
    three[1] = -2;
    three[2] = 300;
    ASSERT_TRUE(a.SetValue(three));
    EXPECT_EQ(Text(a.GetVR()), "OW");
    EXPECT_EQ(a.GetBuffer().GetSize(), 6u);
    EXPECT_EQ(std::memcmp(a.GetBuffer().GetData(), three.GetBuffer(), 6), 0);
    Array1D<unsigned short> back;
    ASSERT_TRUE(a.GetValue(back));
    ASSERT_EQ(back.GetSize(), 3u);
    EXPECT_EQ(back[2], 300);
    EXPECT_EQ(static_cast<short>(back[1]), -2);
    Array1D<int> wrong;
    EXPECT_FALSE(a.GetValue(wrong));
    Array1D<unsigned char> bytes;
    EXPECT_TRUE(a.GetValue(bytes));
    EXPECT_EQ(bytes.GetSize(), 6u);

    Array1D<float> floats(1);
    floats[0] = 1.5f;
    a.SetValue(floats);
    EXPECT_TRUE(a.IsOF());
    EXPECT_FALSE(a.GetValue(bytes));
}

TEST(AttributeOtherTest, BufferSettersFollowTheSizeRule)
{
    MemoryBuffer seven;
    seven.GrowTo(7);
    AttributeOther a;
    EXPECT_FALSE(a.SetValue(seven, AttributeOther::enumOW));
    EXPECT_EQ(Text(a.GetVR()), "OW");
    EXPECT_EQ(a.GetBuffer().GetSize(), 0u);
    EXPECT_TRUE(a.SetValue(seven, AttributeOther::enumOB));
    EXPECT_EQ(a.GetSizeInBytes(), 8u);
    EXPECT_FALSE(a.SetValue(seven, static_cast<AttributeOther::OTHER_VR>(7)));
    EXPECT_EQ(Text(a.GetVR()), "");
    EXPECT_EQ(a.GetBuffer().GetSize(), 0u);

    MemoryBuffer twelve;
    twelve.GrowTo(12);
    EXPECT_FALSE(a.MoveValueFrom(twelve, AttributeOther::enumOD));
    EXPECT_EQ(twelve.GetSize(), 12u);
    const unsigned char* pBytes = twelve.GetData();
    EXPECT_TRUE(a.MoveValueFrom(twelve, AttributeOther::enumOL));
    EXPECT_EQ(twelve.GetSize(), 0u);
    EXPECT_EQ(a.GetBuffer().GetData(), pBytes);

    AttributeOther b;
    EXPECT_TRUE(b.MoveValueFrom(a));
    EXPECT_EQ(Text(a.GetVR()), "OL");
    EXPECT_EQ(a.GetBuffer().GetSize(), 0u);
    EXPECT_EQ(b.GetBuffer().GetData(), pBytes);
    MemoryBuffer out;
    EXPECT_TRUE(b.GetValue(out));
    EXPECT_EQ(out.GetSize(), 12u);
    EXPECT_NE(out.GetData(), pBytes);
}

TEST(AttributeOtherTest, ValueCodecByteOrder)
{
    MemoryBuffer four;
    four.GrowTo(4);
    for (int i = 0; i < 4; ++i) four[i] = static_cast<unsigned char>(i + 1);
    AttributeOther ow;
    ow.SetValue(four, AttributeOther::enumOW);
    struct Row {
        int endian;
        std::vector<unsigned char> bytes;
    } rows[] = {{1, {0x02, 0x01, 0x04, 0x03}}, {0, {0x01, 0x02, 0x03, 0x04}}};
    for (const Row& r : rows) {
        MemoryFile file;
        OpenStream(file, r.endian);
        ASSERT_TRUE(ow.GetImpl()->WriteValue(file));
        EXPECT_EQ(StreamBytes(file), r.bytes);
    }
    MemoryBuffer three;
    three.GrowTo(3);
    for (int i = 0; i < 3; ++i) three[i] = static_cast<unsigned char>(0xA0 + i);
    AttributeOther ob;
    ob.SetValue(three, AttributeOther::enumOB);
    MemoryFile file;
    OpenStream(file, 1);
    ASSERT_TRUE(ob.GetImpl()->WriteValue(file));
    EXPECT_EQ(StreamBytes(file), (std::vector<unsigned char>{0xA0, 0xA1, 0xA2, 0x00}));

    AttributeOther empty;
    MemoryFile file2;
    OpenStream(file2, 1);
    empty.GetImpl()->GetBuffer().GrowTo(2);
    EXPECT_FALSE(empty.GetImpl()->WriteValue(file2));

    const std::vector<unsigned char> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    AttributeOther od;
    od.GetImpl()->SetVR(AttributeOther::enumOD);
    MemoryFile in;
    StreamFrom(in, eight, 1);
    ASSERT_TRUE(od.GetImpl()->ReadValue(in, 8));
    EXPECT_EQ(std::vector<unsigned char>(od.GetBuffer().GetData(), od.GetBuffer().GetData() + 8),
              (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
    AttributeOther ob2;
    ob2.GetImpl()->SetVR(AttributeOther::enumOB);
    MemoryFile in2;
    StreamFrom(in2, eight, 1);
    ASSERT_TRUE(ob2.GetImpl()->ReadValue(in2, 8));
    EXPECT_EQ(std::vector<unsigned char>(ob2.GetBuffer().GetData(), ob2.GetBuffer().GetData() + 8), eight);
}

// Big-endian values of every width, long enough to be swapped in several blocks, and
// sizes that are no multiple of the width (as read from a stream that had them): the
// value field holds the elements byte-reversed, any bytes after the last whole element
// as they are and the pad byte, exactly as many bytes as the length field announces, and
// it reads back to the same bytes.
TEST(AttributeOtherTest, BigEndianValuesOfAnySizeWriteTheirWholeLength)
{
    struct Row {
        AttributeOther::OTHER_VR vr;
        std::uint64_t width;
        std::uint64_t size;
    } rows[] = {
        {AttributeOther::enumOW, 2, 2 * 300001},  {AttributeOther::enumOL, 4, 4 * 40000},
        {AttributeOther::enumOF, 4, 4 * 16385},   {AttributeOther::enumOD, 8, 8 * 70001},
        {AttributeOther::enumOW, 2, 5},           {AttributeOther::enumOF, 4, 6},
        {AttributeOther::enumOD, 8, 8 * 9000 + 3}, {AttributeOther::enumOW, 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "-byte elements, " + std::to_string(r.size) + " bytes");
        std::vector<unsigned char> value(r.size);
        for (std::uint64_t i = 0; i < r.size; ++i) value[i] = static_cast<unsigned char>(i * 31 + i / 251);
        std::vector<unsigned char> expected = value;
        const std::uint64_t nWhole = r.size - r.size % r.width;
        for (std::uint64_t i = 0; i < nWhole; i += r.width)
            std::reverse(expected.begin() + i, expected.begin() + i + r.width);
        if (r.size & 1) expected.push_back(0);

        AttributeOther a;
        a.GetImpl()->SetVR(r.vr);
        if (r.size) {
            a.GetBuffer().GrowTo(r.size);
            std::memcpy(a.GetBuffer().GetData(), value.data(), r.size);
        }
        MemoryFile file;
        OpenStream(file, 1);
        ASSERT_TRUE(a.GetImpl()->WriteValue(file));
        ASSERT_EQ(a.GetSizeInBytes(), expected.size());
        EXPECT_TRUE(StreamBytes(file) == expected);

        AttributeOther back;
        back.GetImpl()->SetVR(r.vr);
        file.SeekToBeginning();
        ASSERT_TRUE(back.GetImpl()->ReadValue(file, r.size));
        ASSERT_EQ(back.GetBuffer().GetSize(), r.size);
        EXPECT_TRUE(r.size == 0 || std::memcmp(back.GetBuffer().GetData(), value.data(), r.size) == 0);
    }
}

TEST(AttributeUnknownTest, OddValuesArePaddedOnSet)
{
    MemoryBuffer five;
    five.GrowTo(5);
    for (int i = 0; i < 5; ++i) five[i] = 0x11;
    AttributeUnknown un;
    ASSERT_TRUE(un.SetValue(five));
    EXPECT_EQ(un.GetSizeInBytes(), 6u);
    EXPECT_EQ(un.GetBuffer()[5], 0);
    un.FreeMemory();
    EXPECT_EQ(Text(un.GetVR()), "UN");
    EXPECT_EQ(un.GetSizeInBytes(), 0u);

    AttributeUnknown a, b;
    a.SetTag(9, 1);
    b.SetTag(9, 1);
    a.SetValue(five);
    b.SetValue(five);
    EXPECT_TRUE(a == b);
    b.GetBuffer()[2] = 0x12;
    EXPECT_FALSE(a == b);
    MemoryBuffer six;
    six.GrowTo(8);
    b.SetValue(six);
    EXPECT_FALSE(a == b);
}

TEST(AttributeStringTest, IndexPastTheValuesGivesNull)
{
    AttributeString empty;
    EXPECT_EQ(empty[0], nullptr);
    const AttributeString two = MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS);
    ASSERT_NE(two[0], nullptr);
    EXPECT_EQ(Text(*two[0]), "CT");
    EXPECT_EQ(two[1], nullptr);
}

TEST(AttributeTagTest, IndexPastTheValuesGivesNull)
{
    AttributeTag empty;
    EXPECT_EQ(empty[0], nullptr);
}
