#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "attributes/AttributeManagerImpl.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

void MarkUsed(AttributeManager& m, std::uint16_t g, std::uint16_t e)
{
    AttributeCommon* p = nullptr;
    m.FindAttribute(Tag(g, e), p);
}

// A manager with one attribute of every class.
void FillEveryClass(AttributeManager& m)
{
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
    m.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    m.AddAttribute(MakeNumbers<AttributeSignedInt16Bit, short>(0x0028, 0x0106, {-4}));
    AddUS(m, 0x0028, 0x0010, 2);
    m.AddAttribute(MakeNumbers<AttributeSignedInt32Bit, int>(0x0018, 0x6020, {-70000}));
    m.AddAttribute(MakeNumbers<AttributeUnsignedInt32Bit, unsigned int>(0x0018, 0x6022, {70000}));
    m.AddAttribute(MakeNumbers<AttributeSignedInt64Bit, long>(0x0018, 0x6030, {-(1L << 40)}));
    m.AddAttribute(MakeNumbers<AttributeUnsignedInt64Bit, unsigned long>(0x0018, 0x6032, {1UL << 40}));
    m.AddAttribute(MakeNumbers<AttributeFloat, float>(0x0018, 0x9306, {1.5f}));
    m.AddAttribute(MakeNumbers<AttributeDouble, double>(0x0018, 0x9307, {2.25}));
    AttributeTag at;
    at.SetTag(0x0020, 0x9165);
    at.SetValue(Tag(0x0008, 0x0016));
    m.AddAttribute(at);
    AttributeOther ob;
    ob.SetTag(0x0009, 0x1001);
    Array1D<unsigned char> bytes(3);
    bytes[0] = 1;
    bytes[1] = 2;
    bytes[2] = 3;
    ob.SetValue(bytes);
    m.AddAttribute(ob);
    AttributeUnknown un;
    un.SetTag(0x0011, 0x1001);
    MemoryBuffer b;
    b.GrowTo(4);
    for (int i = 0; i < 4; ++i) b[i] = 0;
    un.SetValue(b);
    m.AddAttribute(un);
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(2);
    AddUS(*seq[0], 0x0028, 0x0011, 1);
    AddUS(*seq[1], 0x0028, 0x0011, 2);
    m.AddAttribute(seq);
    AttributePixelData pixels;
    pixels.AllocateUnsigned16(2, 2, 1, 1, 0);
    pixels.GetUnsigned16()->GetSlice(0)->Zero(0);
    (*pixels.GetUnsigned16()->GetSlice(0)).At(1, 1) = 77;
    m.AddAttribute(pixels);
    AttributePixelData32Bit p32;
    p32.AllocateSigned(2, 1, 1, 1, 0);
    p32.GetSigned32()->GetSlice(0)->Zero(0);
    m.AddAttribute(p32);
    AttributePixelData64Bit p64;
    p64.AllocateUnsigned(1, 1, 1, 1, 0);
    p64.GetUnsigned64()->GetSlice(0)->Zero(0);
    m.AddAttribute(p64);
    AttributePixelData32BitFloat pf;
    pf.Allocate(1, 2, 1, 1, 0);
    pf.GetFloat()->GetSlice(0)->Zero(0.0f);
    m.AddAttribute(pf);
}

} // namespace

TEST(ManagerCopyTest, DeepCopyCoversEveryClass)
{
    AttributeManager m;
    FillEveryClass(m);
    const std::uint64_t nCount = m.GetNumberOfAttributes(false, AttributeManager::enumSelectAll);
    MarkUsed(m, 0x0008, 0x0060);

    AttributeManager copy(m);
    EXPECT_EQ(copy.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), nCount);
    EXPECT_TRUE(copy == m);
    EXPECT_FALSE(IsUsed(copy, 0x0008, 0x0060));

    AttributeManager assigned;
    AddUS(assigned, 0x0099, 0x0001, 1);
    assigned = m;
    EXPECT_TRUE(assigned == m);
    EXPECT_FALSE(assigned.HasAttribute(0x0099, 0x0001));

    AttributeManager target;
    ASSERT_TRUE(m.CopyAttributes(AttributeManager::enumSelectAll, target));
    EXPECT_TRUE(target == m);

    // Copies own their pixels and items: changing the copy leaves the source alone.
    AttributePixelData* pPixels = nullptr;
    ASSERT_TRUE(copy.FindAttribute(pPixels));
    pPixels->GetUnsigned16()->GetSlice(0)->At(1, 1) = 5;
    EXPECT_FALSE(copy == m);
    AttributePixelData* pSource = nullptr;
    ASSERT_TRUE(m.FindAttribute(pSource));
    EXPECT_EQ(pSource->GetUnsigned16()->GetSlice(0)->At(1, 1), 77);
    EXPECT_NE(pPixels->GetUnsigned16()->GetSlice(0)->GetBuffer(), pSource->GetUnsigned16()->GetSlice(0)->GetBuffer());

    AttributeSequence* pSeq = nullptr;
    ASSERT_TRUE(assigned.FindAttribute(Tag(0x0040, 0xA730), pSeq));
    EXPECT_EQ((*pSeq)[0]->GetParent(), &assigned);
}

TEST(ManagerCopyTest, ComparisonFindsEveryDifference)
{
    AttributeManager a, b;
    FillEveryClass(a);
    FillEveryClass(b);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    AttributeManager extra(b);
    AddUS(extra, 0x0009, 0x0002, 1);
    EXPECT_FALSE(a == extra);

    AttributeManager c(b);
    Array1D<DcsString> v(2);
    v[0] = "A";
    v[1] = "B";
    AttributeString s1;
    s1.SetValue(v, AttributeString::enumCS);
    s1.SetTag(0x0008, 0x0008);
    AttributeManager d(c);
    c.AddAttribute(s1);
    v[1] = "B ";
    s1.SetValue(v, AttributeString::enumCS);
    d.AddAttribute(s1);
    EXPECT_FALSE(c == d);

    // Every wide class and 64-bit integer takes part in the comparison.
    struct Change {
        const char* name;
        void (*apply)(AttributeManager&);
    } changes[] = {
        {"SD", [](AttributeManager& m) { m.AddAttribute(MakeNumbers<AttributeSignedInt64Bit, long>(0x0018, 0x6030, {1})); }},
        {"UD", [](AttributeManager& m) { m.AddAttribute(MakeNumbers<AttributeUnsignedInt64Bit, unsigned long>(0x0018, 0x6032, {1})); }},
        {"OL", [](AttributeManager& m) {
             AttributePixelData32Bit* p = nullptr;
             m.FindAttribute(p);
             p->GetSigned32()->GetSlice(0)->At(0, 0) = 9;
         }},
        {"OD", [](AttributeManager& m) {
             AttributePixelData64Bit* p = nullptr;
             m.FindAttribute(p);
             p->GetUnsigned64()->GetSlice(0)->At(0, 0) = 9;
         }},
        {"OF", [](AttributeManager& m) {
             AttributePixelData32BitFloat* p = nullptr;
             m.FindAttribute(p);
             p->GetFloat()->GetSlice(0)->At(0, 1) = 9.0f;
         }},
        {"SQ", [](AttributeManager& m) {
             AttributeSequence* p = nullptr;
             m.FindAttribute(Tag(0x0040, 0xA730), p);
             AddUS(*(*p)[1], 0x0028, 0x0011, 3);
         }},
        {"UN", [](AttributeManager& m) {
             AttributeUnknown* p = nullptr;
             m.FindAttribute(Tag(0x0011, 0x1001), p);
             p->GetBuffer()[0] = 1;
         }},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.name);
        AttributeManager x(a);
        EXPECT_TRUE(x == a);
        ch.apply(x);
        EXPECT_FALSE(x == a);
        EXPECT_TRUE(x != a);
    }
}

// A typed set that the value refuses leaves an attribute without VR text and without
// values in the manager; it takes part in copies and comparison as its class and values.
TEST(ManagerCopyTest, AttributeWithoutVRComparesByClassAndValues)
{
    auto withoutVR = [](AttributeManager& m, std::uint16_t nElement) {
        AttributeString* p = nullptr;
        ASSERT_TRUE(m.FindOrCreateAttribute(Tag(0x4010, nElement), p, true));
        EXPECT_FALSE(p->SetValue(DcsDateTime()));
        EXPECT_TRUE(p->GetVR().IsEmpty());
    };
    AttributeManager a, b;
    for (AttributeManager* p : {&a, &b}) {
        AddUS(*p, 0x0028, 0x0010, 2);
        withoutVR(*p, 0x102B);
    }
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    AttributeManager copy(a);
    EXPECT_TRUE(copy == a);
    AttributeManager assigned;
    assigned = a;
    EXPECT_TRUE(assigned == a);

    AttributeManager differentValue;
    AddUS(differentValue, 0x0028, 0x0010, 3);
    withoutVR(differentValue, 0x102B);
    EXPECT_FALSE(differentValue == a);
    EXPECT_TRUE(differentValue != a);

    AttributeManager otherTag;
    AddUS(otherTag, 0x0028, 0x0010, 2);
    withoutVR(otherTag, 0x102C);
    EXPECT_FALSE(otherTag == a);

    // Without VR, another class is another attribute.
    AttributeManager otherClass;
    AddUS(otherClass, 0x0028, 0x0010, 2);
    AttributeOther* pOther = nullptr;
    ASSERT_TRUE(otherClass.FindOrCreateAttribute(Tag(0x4010, 0x102B), pOther, true));
    ASSERT_TRUE(pOther->GetVR().IsEmpty());
    EXPECT_FALSE(otherClass == a);
    EXPECT_FALSE(a == otherClass);
}

TEST(ManagerCopyTest, SelectiveCopyOfUnusedAttributes)
{
    AttributeManager m;
    FillEveryClass(m);
    m.AddAttribute(MakeString(0x0002, 0x0002, "1.2", AttributeString::enumUI));
    MarkUsed(m, 0x0008, 0x0060);
    AttributeManager out;
    ASSERT_TRUE(m.CopyAttributes(AttributeManager::enumSelectUnused, out));
    EXPECT_FALSE(out.HasAttribute(0x0008, 0x0060));
    EXPECT_FALSE(out.HasAttribute(0x0002, 0x0010)); // file meta elements are left out
    EXPECT_FALSE(out.HasAttribute(0x0002, 0x0002));
    for (auto ge : {std::make_pair(0x0018, 0x6030), std::make_pair(0x0018, 0x6032), std::make_pair(0x7FE0, 0x0010),
                    std::make_pair(0x7FE0, 0x0011), std::make_pair(0x7FE0, 0x0012), std::make_pair(0x7FE0, 0x0013),
                    std::make_pair(0x0009, 0x1001), std::make_pair(0x0011, 0x1001), std::make_pair(0x0020, 0x9165)}) {
        EXPECT_TRUE(out.HasAttribute(ge.first, ge.second)) << std::hex << ge.first << "," << ge.second;
        EXPECT_FALSE(IsUsed(out, ge.first, ge.second));
    }
}

TEST(ManagerCopyTest, SelectiveCopyOfSequences)
{
    // Three items, only the second holds an unused attribute.
    AttributeManager m;
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(3);
    for (std::uint64_t i = 0; i < 3; ++i) AddUS(*seq[i], 0x0028, 0x0010, static_cast<unsigned short>(i));
    m.AddAttribute(seq);
    AttributeSequence* p = nullptr;
    m.FindAttribute(Tag(0x0040, 0xA730), p); // the sequence itself is used now
    MarkUsed(*(*p)[0], 0x0028, 0x0010);
    MarkUsed(*(*p)[2], 0x0028, 0x0010);
    AttributeManager out;
    m.CopyAttributes(AttributeManager::enumSelectUnused, out);
    AttributeSequence* q = nullptr;
    ASSERT_TRUE(out.FindAttribute(Tag(0x0040, 0xA730), q));
    ASSERT_EQ(q->GetNumberOfItems(), 1u);
    AttributeUnsignedInt16Bit* pValue = nullptr;
    ASSERT_TRUE((*q)[0]->FindAttribute(Tag(0x0028, 0x0010), pValue));
    EXPECT_EQ((*pValue)[0], 1);
    EXPECT_EQ((*q)[0]->GetParent(), &out);

    // All items used: the used sequence is left out.
    MarkUsed(*(*p)[1], 0x0028, 0x0010);
    AttributeManager out2;
    m.CopyAttributes(AttributeManager::enumSelectUnused, out2);
    EXPECT_FALSE(out2.HasAttribute(0x0040, 0xA730));

    // ...while an unused sequence whose items are all used stays, empty.
    AttributeManager m3;
    AttributeSequence s3;
    s3.SetTag(0x0040, 0xA730);
    s3.Allocate(1);
    AddUS(*s3[0], 0x0028, 0x0010, 1);
    m3.AddAttribute(s3);
    AttributeSequence* p3 = nullptr;
    ASSERT_TRUE(m3.FindAttribute(Tag(0x0040, 0xA730), p3));
    MarkUsed(*(*p3)[0], 0x0028, 0x0010);
    m3.GetImpl()->GetAttributes()[AttributeKey(0x0040, 0xA730)].m_bUsed = false;
    AddUS(m3, 0x0010, 0x0010, 1);
    AttributeManager out3;
    m3.CopyAttributes(AttributeManager::enumSelectUnused, out3);
    ASSERT_TRUE(out3.FindAttribute(Tag(0x0040, 0xA730), q));
    EXPECT_EQ(q->GetNumberOfItems(), 0u);
}

TEST(ManagerLayoutTest, LayoutAndCounting)
{
    AttributeManager a, b;
    EXPECT_TRUE(a.HasSameLayout(b));
    FillEveryClass(a);
    AttributeManager c(a);
    AddUS(c, 0x0028, 0x0010, 999);
    c.AddAttribute(MakeString(0x0008, 0x0060, "MR", AttributeString::enumCS));
    EXPECT_TRUE(a.HasSameLayout(c));
    AttributeSequence* p = nullptr;
    c.FindAttribute(Tag(0x0040, 0xA730), p);
    p->DeleteItem(1);
    EXPECT_FALSE(a.HasSameLayout(c));

    AttributeManager m;
    AddUS(m, 0x0010, 0x0010, 1);
    AddUS(m, 0x0010, 0x0020, 1);
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(2);
    for (std::uint64_t i = 0; i < 2; ++i)
        for (std::uint16_t e = 1; e <= 4; ++e) AddUS(*seq[i], 0x0028, e, 1);
    m.AddAttribute(seq);
    EXPECT_EQ(m.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 3u);
    EXPECT_EQ(m.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 16u);
    EXPECT_EQ(m.GetNumberOfAttributes(false, AttributeManager::enumSelectUsed), 0u);
    EXPECT_EQ(m.GetNumberOfAttributes(true, AttributeManager::enumSelectUsed), 0u);
}

TEST(SequenceTest, NewSequenceAndAddItem)
{
    AttributeSequence seq;
    EXPECT_EQ(seq.GetNumberOfItems(), 0u);
    EXPECT_EQ(Text(seq.GetVR()), "SQ");
    EXPECT_EQ(seq.GetNumberOfValues(), 1u);
    EXPECT_EQ(seq.GetSizeInBytes(), 0u);
    EXPECT_TRUE(seq.Begin() == seq.End());

    AttributeManager first;
    first.AddAttribute(MakeString(0x0008, 0x0100, "A", AttributeString::enumSH));
    EXPECT_TRUE(seq.AddItem(first));
    AttributeManager sameShape;
    sameShape.AddAttribute(MakeString(0x0008, 0x0100, "other", AttributeString::enumSH));
    EXPECT_TRUE(seq.AddItem(sameShape));

    AttributeManager more(first);
    more.AddAttribute(MakeString(0x0008, 0x0102, "B", AttributeString::enumSH));
    EXPECT_FALSE(seq.AddItem(more));
    AttributeManager twoValues;
    Array1D<DcsString> v(2);
    v[0] = "A";
    v[1] = "B";
    AttributeString two;
    two.SetValue(v, AttributeString::enumSH);
    two.SetTag(0x0008, 0x0100);
    twoValues.AddAttribute(two);
    EXPECT_FALSE(seq.AddItem(twoValues));
    EXPECT_EQ(seq.GetNumberOfItems(), 2u);
}

TEST(SequenceTest, AllocateDeleteAndIndex)
{
    AttributeManager parent;
    AttributeSequence seq;
    ASSERT_TRUE(seq.Allocate(3, &parent));
    for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(seq[i]->GetParent(), &parent);
    EXPECT_TRUE(seq[0]->IsSequenceItem());

    for (std::uint64_t i = 0; i < 3; ++i) AddUS(*seq[i], 0x0028, 0x0010, static_cast<unsigned short>(i));
    EXPECT_TRUE(seq.DeleteItem(2));
    AttributeManager next;
    AddUS(next, 0x0028, 0x0010, 9);
    EXPECT_TRUE(seq.AddItem(next));
    ASSERT_EQ(seq.GetNumberOfItems(), 3u);
    const unsigned short expected[] = {0, 1, 9};
    for (std::uint64_t i = 0; i < 3; ++i) {
        AttributeUnsignedInt16Bit* p = nullptr;
        ASSERT_TRUE(seq[i]->FindAttribute(Tag(0x0028, 0x0010), p));
        EXPECT_EQ((*p)[0], expected[i]);
    }
    // Backwards, by handle, and a handle that is not in the list.
    for (std::uint64_t i = 3; i-- > 0;) EXPECT_NE(seq[i], nullptr);
    AttributeSequence::ItemHandle h = seq.Begin();
    ++h;
    EXPECT_TRUE(seq.DeleteItem(h));
    EXPECT_EQ(seq.GetNumberOfItems(), 2u);
    AttributeSequence other;
    other.Allocate(1);
    EXPECT_FALSE(seq.DeleteItem(other.Begin()));
    EXPECT_FALSE(AttributeSequence().DeleteItem(0));

    ASSERT_TRUE(seq.Allocate(0, nullptr));
    EXPECT_EQ(seq.GetNumberOfItems(), 0u);

    EXPECT_EQ(AttributeSequence::GetItemTag(), Tag(0xFFFE, 0xE000));
    EXPECT_EQ(AttributeSequence::GetItemDelimiterTag(), Tag(0xFFFE, 0xE00D));
    EXPECT_EQ(AttributeSequence::GetSequenceDelimiterTag(), Tag(0xFFFE, 0xE0DD));
}

TEST(SequenceTest, CopiesAndEquality)
{
    AttributeManager parent;
    AttributeSequence a;
    a.SetTag(0x0040, 0xA730);
    a.Allocate(2, &parent);
    AddUS(*a[0], 0x0028, 0x0010, 1);
    AddUS(*a[1], 0x0028, 0x0010, 2);
    AttributeSequence copy(a);
    EXPECT_EQ(copy[0]->GetParent(), nullptr);
    EXPECT_TRUE(copy == a);

    AttributeSequence swapped;
    swapped.SetTag(0x0040, 0xA730);
    swapped.Allocate(2);
    AddUS(*swapped[0], 0x0028, 0x0010, 2);
    AddUS(*swapped[1], 0x0028, 0x0010, 1);
    EXPECT_FALSE(swapped == a);
    EXPECT_TRUE(swapped != a);

    AttributeSequence e1, e2;
    e1.SetTag(1, 1);
    e2.SetTag(1, 1);
    EXPECT_TRUE(e1 == e2);

    AttributeManager m;
    m.AddAttribute(a);
    AttributeSequence out;
    ASSERT_TRUE(m.GetAttribute(Tag(0x0040, 0xA730), out));
    EXPECT_EQ(out.GetNumberOfItems(), 2u);
    EXPECT_EQ(out[0]->GetParent(), nullptr);
}

TEST(SequenceTest, IndexedLoopOverManyItemsIsLinear)
{
    AttributeSequence seq;
    const std::uint64_t n = 200000;
    ASSERT_TRUE(seq.Allocate(n));
    std::uint64_t nFound = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        if (seq[i]) ++nFound;
    for (std::uint64_t i = n; i-- > 0;)
        if (seq[i]) ++nFound;
    EXPECT_EQ(nFound, 2 * n);
}

// Deleting items through their handles costs constant time each: 100,000 items are deleted
// every second one going forward, then the rest going backward (a scan of the list per
// deletion would take minutes here).
TEST(SequenceTest, DeletingManyItemsByHandleIsLinear)
{
    const std::uint64_t n = 100000;
    AttributeSequence seq;
    ASSERT_TRUE(seq.Allocate(n));
    std::vector<AttributeSequence::ItemHandle> handles;
    std::uint64_t i = 0;
    for (AttributeSequence::ItemHandle h = seq.Begin(); h != seq.End(); ++h, ++i) {
        AddUS(**h, 0x0028, 0x0010, static_cast<unsigned short>(i));
        handles.push_back(h);
    }
    ASSERT_EQ(handles.size(), n);
    for (i = 1; i < n; i += 2) ASSERT_TRUE(seq.DeleteItem(handles[i])) << i;
    ASSERT_EQ(seq.GetNumberOfItems(), n / 2);
    // A handle already deleted, and one of another sequence, are refused without change.
    EXPECT_FALSE(seq.DeleteItem(handles[1]));
    AttributeSequence other;
    other.Allocate(1);
    EXPECT_FALSE(seq.DeleteItem(other.Begin()));
    ASSERT_EQ(seq.GetNumberOfItems(), n / 2);
    i = 0;
    for (AttributeSequence::ItemHandle h = seq.Begin(); h != seq.End(); ++h, i += 2) {
        AttributeUnsignedInt16Bit* p = nullptr;
        ASSERT_TRUE(h->FindAttribute(Tag(0x0028, 0x0010), p));
        ASSERT_EQ((*p)[0], static_cast<unsigned short>(i));
    }
    for (i = n; i >= 2; i -= 2) ASSERT_TRUE(seq.DeleteItem(handles[i - 2])) << i;
    EXPECT_EQ(seq.GetNumberOfItems(), 0u);
    EXPECT_TRUE(seq.Begin() == seq.End());
    // The emptied sequence takes items again.
    ASSERT_NE(seq.AppendItem(), nullptr);
    EXPECT_EQ(seq.GetNumberOfItems(), 1u);
}

// The selective copy visits each level of a deeply nested tree once. The tree is a chain
// of 1,000 sequences with 100 items each (100,000 items): recounting every subtree at
// every level would visit ~10^8 attributes.
TEST(ManagerCopyTest, SelectiveCopyOfADeepTreeIsLinear)
{
    const int kDepth = 1000;
    const int kItems = 100;
    AttributeManager m;
    AttributeManager* pLevel = &m;
    for (int d = 0; d < kDepth; ++d) {
        AddUS(*pLevel, 0x0028, 0x0010, static_cast<unsigned short>(d));
        MarkUsed(*pLevel, 0x0028, 0x0010);
        AttributeSequence* pSeq = nullptr;
        ASSERT_TRUE(pLevel->FindOrCreateAttribute(Tag(0x0040, 0xA730), pSeq, true));
        AttributeManager* pNext = nullptr;
        for (int k = 0; k < kItems; ++k) {
            AttributeSequence::SequenceItem* pItem = pSeq->AppendItem(pLevel);
            ASSERT_NE(pItem, nullptr);
            if (k == 0) {
                pNext = pItem; // continues the chain
                continue;
            }
            AddUS(*pItem, 0x0028, 0x0011, static_cast<unsigned short>(k));
            if (k % 2 == 0) MarkUsed(*pItem, 0x0028, 0x0011); // odd items keep an unused attribute
        }
        pLevel = pNext;
    }
    ASSERT_EQ(m.GetNumberOfAttributes(true, AttributeManager::enumSelectUnused),
              std::uint64_t(kDepth) * (1 + (2 * kItems + 1) + kItems / 2)); // sequence, its items, odd US

    AttributeManager out;
    ASSERT_TRUE(m.CopyAttributes(AttributeManager::enumSelectUnused, out));
    // Each level keeps the chain item (but the last level, whose chain item is empty) and
    // the 50 odd items; the used US is left out.
    AttributeManager* pOut = &out;
    for (int d = 0; d < kDepth; ++d) {
        const bool bLast = d == kDepth - 1;
        ASSERT_FALSE(pOut->HasAttribute(0x0028, 0x0010)) << d;
        AttributeSequence* pSeq = nullptr;
        ASSERT_TRUE(pOut->FindAttribute(Tag(0x0040, 0xA730), pSeq)) << d;
        ASSERT_EQ(pSeq->GetNumberOfItems(), std::uint64_t((bLast ? 0 : 1) + kItems / 2)) << d;
        AttributeSequence::SequenceItem* pFirstOdd = (*pSeq)[bLast ? 0 : 1];
        AttributeUnsignedInt16Bit* p = nullptr;
        ASSERT_TRUE(pFirstOdd->FindAttribute(Tag(0x0028, 0x0011), p)) << d;
        EXPECT_EQ((*p)[0], 1);
        EXPECT_EQ(pFirstOdd->GetParent(), pOut);
        if (!bLast) pOut = (*pSeq)[0];
    }
}
