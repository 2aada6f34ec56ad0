#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>

#include "TestHelpers.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

// Every class whose tag starts unset.
std::vector<std::unique_ptr<AttributeCommon>> UnsetTagAttributes()
{
    std::vector<std::unique_ptr<AttributeCommon>> v;
    v.emplace_back(new AttributeHeader());
    v.emplace_back(new AttributeSignedInt16Bit());
    v.emplace_back(new AttributeUnsignedInt16Bit());
    v.emplace_back(new AttributeSignedInt32Bit());
    v.emplace_back(new AttributeUnsignedInt32Bit());
    v.emplace_back(new AttributeSignedInt64Bit());
    v.emplace_back(new AttributeUnsignedInt64Bit());
    v.emplace_back(new AttributeFloat());
    v.emplace_back(new AttributeDouble());
    v.emplace_back(new AttributeTag());
    v.emplace_back(new AttributeOther());
    v.emplace_back(new AttributeUnknown());
    return v;
}

} // namespace

TEST(AttributeCommonTest, NewAttributesHaveUnsetTagUntilSet)
{
    for (auto& p : UnsetTagAttributes()) {
        SCOPED_TRACE(Text(p->GetVR()));
        EXPECT_EQ(p->GetTag(), Tag(0xFFFF, 0xFFFF));
        EXPECT_FALSE(p->IsTagValid());
        EXPECT_FALSE(p->IsValid());
        EXPECT_TRUE(p->SetTag(0x0010, 0x0010));
        EXPECT_TRUE(p->IsTagValid());
        EXPECT_TRUE(p->IsValid());
        p->ResetTag();
        EXPECT_FALSE(p->IsTagValid());
        EXPECT_TRUE(p->SetTag(Tag(0x0010, 0xFFFF)));
        EXPECT_FALSE(p->IsTagValid());
        EXPECT_TRUE(p->SetTag(Tag(0xFFFF, 0x0010)));
        EXPECT_FALSE(p->IsTagValid());
    }
    AttributeSequence seq;
    EXPECT_TRUE(seq.IsValid());
    EXPECT_FALSE(seq.IsTagValid());
}

TEST(AttributeCommonTest, VRCountAndSizePerClass)
{
    struct Row {
        std::unique_ptr<AttributeCommon> p;
        const char* vr;
        std::uint32_t count;
        std::uint64_t size;
    };
    std::vector<Row> rows;
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeHeader()), "", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeSignedInt16Bit()), "SS", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeUnsignedInt16Bit()), "US", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeSignedInt32Bit()), "SL", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeUnsignedInt32Bit()), "UL", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeSignedInt64Bit()), "SD", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeUnsignedInt64Bit()), "UD", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeFloat()), "FL", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeDouble()), "FD", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeTag()), "AT", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeOther()), "", 1, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeUnknown()), "UN", 1, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeSequence()), "SQ", 1, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributeString()), "", 0, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributePixelData()), "OB", 1, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributePixelData32Bit()), "OL", 1, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributePixelData64Bit()), "OD", 1, 0});
    rows.push_back({std::unique_ptr<AttributeCommon>(new AttributePixelData32BitFloat()), "OF", 1, 0});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vr);
        EXPECT_EQ(Text(r.p->GetVR()), r.vr);
        EXPECT_EQ(r.p->GetNumberOfValues(), r.count);
        EXPECT_EQ(r.p->GetSizeInBytes(), r.size);
    }
}

TEST(AttributeCommonTest, SizesOfValues)
{
    AttributeSignedInt64Bit sd = MakeNumbers<AttributeSignedInt64Bit, long>(1, 2, {1, 2, 3});
    EXPECT_EQ(sd.GetSizeInBytes(), 24u);
    EXPECT_EQ(Text(sd.GetVR()), "SD");
    AttributeUnsignedInt64Bit ud = MakeNumbers<AttributeUnsignedInt64Bit, unsigned long>(1, 2, {1, 2, 3});
    EXPECT_EQ(ud.GetSizeInBytes(), 24u);
    EXPECT_EQ(Text(ud.GetVR()), "UD");

    struct S {
        std::vector<const char*> values;
        std::uint64_t size;
    } cases[] = {{{"AB", "C"}, 4}, {{"AB", "CD"}, 6}, {{"ABC"}, 4}, {{}, 0}, {{""}, 0}};
    for (const S& c : cases) {
        Array1D<DcsString> v(static_cast<std::uint32_t>(c.values.size()));
        for (std::uint32_t i = 0; i < v.GetSize(); ++i) v[i] = c.values[i];
        AttributeString a;
        a.SetValue(v, AttributeString::enumLO);
        EXPECT_EQ(a.GetSizeInBytes(), c.size);
    }

    MemoryBuffer three;
    three.GrowTo(3);
    AttributeOther ob;
    ASSERT_TRUE(ob.SetValue(three, AttributeOther::enumOB));
    EXPECT_EQ(ob.GetSizeInBytes(), 4u);
    AttributeUnknown un;
    un.GetBuffer().GrowTo(3);
    EXPECT_EQ(un.GetSizeInBytes(), 3u);
}

TEST(AttributeCommonTest, HeaderAndComparison)
{
    AttributeHeader header;
    ErrorLog log;
    MemoryFile file;
    OpenStream(file);
    EXPECT_FALSE(header.Write(file, log, true));
    EXPECT_EQ(file.GetSize(), 0u);

    header.SetTag(0x0010, 0x0020);
    header.SetVR(DcsString("LO"));
    std::unique_ptr<AttributeHeader> pSource(new AttributeHeader(header));
    AttributeHeader copy(*pSource);
    pSource.reset();
    EXPECT_EQ(Text(copy.GetVR()), "LO");
    EXPECT_TRUE(copy == header);

    AttributeSignedInt16Bit ss;
    AttributeUnsignedInt16Bit us;
    ss.SetTag(0x0028, 0x0106);
    us.SetTag(0x0028, 0x0106);
    EXPECT_FALSE(static_cast<const AttributeCommon&>(ss) == static_cast<const AttributeCommon&>(us));

    std::ostringstream os;
    os << static_cast<const AttributeCommon&>(us);
    EXPECT_EQ(os.str(), "{ Tag:(40,262) VR: US }");
}

TEST(NumericAttributeTest, ValuesAllocateAndSet)
{
    AttributeUnsignedInt16Bit a;
    unsigned short v = 99;
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_FALSE(a.GetValue(v));
    EXPECT_EQ(v, 99);

    ASSERT_TRUE(a.Allocate(3));
    EXPECT_EQ(a.GetSize(), 3u);
    ASSERT_TRUE(a.Allocate(5));
    EXPECT_EQ(a.GetSize(), 5u);
    ASSERT_TRUE(a.Allocate(0));
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetValueArray().GetBuffer(), nullptr);

    a.Allocate(4);
    ASSERT_TRUE(a.SetValue(static_cast<unsigned short>(7)));
    EXPECT_EQ(a.GetSize(), 1u);
    const unsigned short* pStorage = a.GetValueArray().GetBuffer();
    ASSERT_TRUE(a.SetValue(static_cast<unsigned short>(9)));
    EXPECT_EQ(a.GetValueArray().GetBuffer(), pStorage);
    EXPECT_EQ(a[0], 9);

    a = MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(1, 1, {4, 5});
    v = 77;
    EXPECT_FALSE(a.GetValue(2, v));
    EXPECT_EQ(v, 77);
    EXPECT_TRUE(a.GetValue(1, v));
    EXPECT_EQ(v, 5);

    const auto& self = a;  // clang warns on a plain "a = a"
    a = self; // self-assignment
    EXPECT_EQ(a.GetSize(), 2u);
    EXPECT_EQ(a[1], 5);
}

TEST(NumericAttributeTest, MoveValuesWithoutCopy)
{
    AttributeSignedInt32Bit a = MakeNumbers<AttributeSignedInt32Bit, int>(1, 1, {1, 2, 3});
    const int* pStorage = a.GetValueArray().GetBuffer();
    Array1D<int> target(2);
    ASSERT_TRUE(a.MoveValueTo(target));
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.GetValueArray().GetBuffer(), nullptr);
    EXPECT_EQ(target.GetSize(), 3u);
    EXPECT_EQ(target.GetBuffer(), pStorage);
    ASSERT_TRUE(a.MoveValueFrom(target));
    EXPECT_EQ(target.GetSize(), 0u);
    EXPECT_EQ(target.GetBuffer(), nullptr);
    EXPECT_EQ(a.GetSize(), 3u);
    EXPECT_EQ(a.GetValueArray().GetBuffer(), pStorage);

    // Borrowed storage stays the caller's.
    int borrowed[2] = {8, 9};
    Array1D<int> overlay;
    overlay.SetOverlay(borrowed, 2);
    ASSERT_TRUE(a.MoveValueFrom(overlay));
    EXPECT_EQ(a[1], 9);
    a.FreeMemory();
    EXPECT_EQ(borrowed[0], 8);
}

TEST(NumericAttributeTest, EqualityComparesBytes)
{
    AttributeFloat zero = MakeNumbers<AttributeFloat, float>(1, 1, {0.0f});
    AttributeFloat negZero = MakeNumbers<AttributeFloat, float>(1, 1, {-0.0f});
    EXPECT_FALSE(zero == negZero);
    EXPECT_TRUE(zero != negZero);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    AttributeFloat nan1 = MakeNumbers<AttributeFloat, float>(1, 1, {fNaN});
    AttributeFloat nan2 = MakeNumbers<AttributeFloat, float>(1, 1, {fNaN});
    EXPECT_TRUE(nan1 == nan2);

    AttributeSignedInt16Bit a, b;
    a.SetTag(1, 1);
    b.SetTag(1, 1);
    EXPECT_TRUE(a == b); // both empty
    b.SetTag(1, 2);
    EXPECT_FALSE(a == b);
    AttributeSignedInt16Bit c = MakeNumbers<AttributeSignedInt16Bit, short>(1, 1, {1});
    EXPECT_FALSE(a == c);
}
