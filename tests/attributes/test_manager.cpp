#include <gtest/gtest.h>

#include "TestHelpers.h"
#include "attributes/AttributeManagerImpl.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

std::vector<std::uint32_t> Keys(AttributeManager& m)
{
    std::vector<std::uint32_t> v;
    for (auto& e : m.GetImpl()->GetAttributes()) v.push_back(e.first);
    return v;
}

} // namespace

TEST(AttributeManagerTest, KeyOrder)
{
    AttributeManager m;
    m.AddAttribute(MakeString(0x0008, 0x0018, "1.2", AttributeString::enumUI));
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2.1", AttributeString::enumUI));
    AddUS(m, 0xFFFE, 0xE000, 1);
    AddUS(m, 0x8000, 0x0001, 1);
    EXPECT_EQ(Keys(m), (std::vector<std::uint32_t>{0x00020010u, 0x00080018u, 0x80000001u, 0xFFFEE000u}));
}

TEST(AttributeManagerTest, LookUpsAndUsedFlags)
{
    AttributeManager m;
    AddUS(m, 0x0028, 0x0010, 512);
    EXPECT_FALSE(IsUsed(m, 0x0028, 0x0010));
    DcsString vr;
    EXPECT_TRUE(m.GetAttributeVR(Tag(0x0028, 0x0010), vr));
    EXPECT_EQ(Text(vr), "US");
    EXPECT_FALSE(IsUsed(m, 0x0028, 0x0010));

    AttributeString* pString = reinterpret_cast<AttributeString*>(1);
    EXPECT_FALSE(m.FindAttribute(Tag(0x0028, 0x0010), pString));
    EXPECT_EQ(pString, nullptr);
    EXPECT_TRUE(IsUsed(m, 0x0028, 0x0010));

    AttributeString* pCreated = nullptr;
    EXPECT_FALSE(m.FindOrCreateAttribute(Tag(0x0028, 0x0010), pCreated, true));
    EXPECT_EQ(pCreated, nullptr);
    EXPECT_EQ(m.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 1u);

    AttributeUnsignedInt16Bit copy;
    EXPECT_TRUE(m.GetAttribute(0x0028, 0x0010, copy));
    EXPECT_EQ(copy[0], 512);
    AttributeString other;
    EXPECT_FALSE(m.GetAttribute(Tag(0x0028, 0x0010), other));

    ASSERT_TRUE(m.FindOrCreateAttribute(Tag(0x0010, 0x0010), pCreated, true));
    EXPECT_EQ(pCreated->GetTag(), Tag(0x0010, 0x0010));
    EXPECT_FALSE(IsUsed(m, 0x0010, 0x0010));

    EXPECT_TRUE(m.HasAttribute(0x0010, 0x0010));
    EXPECT_TRUE(m.DeleteAttribute(Tag(0x0099, 0x0001)));
}

TEST(AttributeManagerTest, SearchRootReachesTheOutermostManager)
{
    AttributeManager top;
    AddUS(top, 0x0028, 0x0002, 3);
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    ASSERT_TRUE(top.AddAttribute(seq));
    AttributeSequence* pSeq = nullptr;
    ASSERT_TRUE(top.FindAttribute(Tag(0x0040, 0xA730), pSeq));
    AttributeSequence::SequenceItem* pItem = pSeq->AppendItem(&top);
    AddUS(*pItem, 0x0028, 0x0002, 7); // shadows the top-level one in the first level
    AttributeSequence inner;
    inner.SetTag(0x0040, 0xA731);
    ASSERT_TRUE(pItem->AddAttribute(inner));
    AttributeSequence* pInner = nullptr;
    ASSERT_TRUE(pItem->FindAttribute(Tag(0x0040, 0xA731), pInner));
    AttributeSequence::SequenceItem* pDeep = pInner->AppendItem(pItem);
    EXPECT_EQ(pDeep->GetParent(), pItem);

    AttributeUnsignedInt16Bit* p = nullptr;
    EXPECT_FALSE(pDeep->FindAttribute(Tag(0x0028, 0x0002), p));
    ASSERT_TRUE(pDeep->FindAttribute(Tag(0x0028, 0x0002), p, true));
    EXPECT_EQ((*p)[0], 3); // the outermost manager, not the parent
    AttributeManager lone;
    EXPECT_FALSE(lone.FindAttribute(Tag(0x0028, 0x0002), p, true));

    // Identifying getters look only in the manager itself.
    top.SetScanInstanceUID(DcsString("1.2.3"));
    DcsString uid;
    EXPECT_FALSE(pDeep->GetScanInstanceUID(uid));
}

TEST(AttributeManagerTest, AddAttributeVariants)
{
    AttributeManager m;
    AttributeString a = MakeString(0x0010, 0x0010, "A", AttributeString::enumPN);
    ASSERT_TRUE(m.AddAttribute(a));
    AttributeString* p = nullptr;
    m.FindAttribute(Tag(0x0010, 0x0010), p);
    EXPECT_TRUE(m.AddAttribute(*p)); // the manager's own object
    EXPECT_TRUE(IsUsed(m, 0x0010, 0x0010));
    AttributeString b = MakeString(0x0010, 0x0010, "B", AttributeString::enumPN);
    EXPECT_TRUE(m.AddAttribute(b));
    EXPECT_EQ(Text(*(*p)[0]), "B");
    EXPECT_TRUE(IsUsed(m, 0x0010, 0x0010)); // used flag left as it was

    AttributeString noVR;
    noVR.SetTag(0x0010, 0x0020);
    EXPECT_FALSE(m.AddAttribute(noVR));
    EXPECT_FALSE(m.AddAttribute(MakeNumbers<AttributeSignedInt16Bit, short>(0x0010, 0x0010, {1})));

    AttributePixelData pixels;
    AddUS(m, 0x7FE0, 0x0010, 1);
    EXPECT_FALSE(m.AddAttribute(pixels));

    // Ownership: an owned pointer replaces an owned attribute.
    AttributeTag* pTag = new AttributeTag();
    pTag->SetTag(0x0020, 0x5000);
    EXPECT_TRUE(m.AddAttribute(static_cast<AttributeCommon*>(pTag)));
    AttributeTag* pTag2 = new AttributeTag();
    pTag2->SetTag(0x0020, 0x5000);
    EXPECT_TRUE(m.AddAttribute(static_cast<AttributeCommon*>(pTag2)));
    AttributeOther* pNoVR = new AttributeOther();
    pNoVR->SetTag(0x0009, 0x0001);
    EXPECT_FALSE(m.AddAttribute(static_cast<AttributeCommon*>(pNoVR)));
    delete pNoVR;
}

TEST(AttributeManagerTest, AddByReferenceNeverOwns)
{
    AttributeManager m;
    AttributeString owned = MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS);
    m.AddAttribute(owned);
    AttributeString mine = MakeString(0x0008, 0x0060, "MR", AttributeString::enumCS);
    EXPECT_FALSE(m.AddAttributeByReference(&mine));
    EXPECT_TRUE(m.IsAddingByReference());

    AttributeString ref1 = MakeString(0x0008, 0x0070, "first", AttributeString::enumLO);
    AttributeString ref2 = MakeString(0x0008, 0x0070, "second", AttributeString::enumLO);
    EXPECT_TRUE(m.AddAttributeByReference(&ref1));
    EXPECT_TRUE(m.AddAttributeByReference(&ref2));
    AttributeString* p = nullptr;
    ASSERT_TRUE(m.FindAttribute(Tag(0x0008, 0x0070), p));
    EXPECT_EQ(p, &ref1);

    // Copies share referenced attributes and never delete them.
    {
        AttributeManager copy(m);
        AttributeString* q = nullptr;
        ASSERT_TRUE(copy.FindAttribute(Tag(0x0008, 0x0070), q));
        EXPECT_EQ(q, &ref1);
        AttributeManager assigned;
        assigned = m;
        AttributeManager item;
        m.CopyAttributes(AttributeManager::enumSelectAll, item);
    }
    EXPECT_TRUE(m.DeleteAttribute(Tag(0x0008, 0x0070)));
    EXPECT_EQ(Text(*ref1[0]), "first");

    // An owning add over a referenced key unlinks the caller's attribute.
    m.AddAttributeByReference(&ref1);
    AttributeString* pOwned = new AttributeString(MakeString(0x0008, 0x0070, "own", AttributeString::enumLO));
    EXPECT_TRUE(m.AddAttribute(static_cast<AttributeCommon*>(pOwned)));
    EXPECT_EQ(Text(*ref1[0]), "first");
    EXPECT_TRUE(m.DeleteAttribute(Tag(0x0008, 0x0070))); // deletes pOwned

    m.AddAttributeByReference(&ref1);
    m.FreeMemory();
    EXPECT_EQ(Text(*ref1[0]), "first");
    EXPECT_FALSE(m.IsAddingByReference());

    m.AddAttributeByReference(&ref1);
    m.AddAttributeByReference(&ref2 == &ref1 ? &ref2 : &mine);
    EXPECT_TRUE(m.DeleteAttributesByReference());
    EXPECT_EQ(m.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 0u);
    m.AddAttributeByReference(&ref1);
    EXPECT_TRUE(m.DeleteAttributeByReference(0x0008, 0x0070));
    EXPECT_FALSE(m.HasAttribute(0x0008, 0x0070));
}

TEST(AttributeManagerTest, FreeMemoryKeepsSettings)
{
    AttributeManager m;
    struct Dummy : IMemoryManager {
        bool OnAllocate(MemoryBuffer&, std::uint64_t) override { return false; }
        bool OnDeallocate(MemoryBuffer&) override { return false; }
        MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_OwnsData; }
    } mm;
    m.SetMemoryManager(&mm);
    m.SetMoveDataOnRead(true);
    m.SetAddByReference(true);
    m.AddAttribute(MakeString(0x0002, 0x0010, "1.2.840.10008.1.2", AttributeString::enumUI));
    EXPECT_EQ(Text(m.GetTransferSyntax()), "1.2.840.10008.1.2");
    EXPECT_TRUE(IsUsed(m, 0x0002, 0x0010));
    m.GetImpl()->SetMetaInformationStatus(3);
    m.FreeMemory();
    EXPECT_EQ(m.GetMemoryManager(), &mm);
    EXPECT_TRUE(m.IsMovingDataOnRead());
    EXPECT_FALSE(m.IsAddingByReference());
    EXPECT_EQ(m.GetMetaInformationStatus(), 0u);
    EXPECT_EQ(Text(m.GetTransferSyntax()), "");

    Array1D<DcsString> two(2);
    two[0] = "1.2.840.10008.1.2";
    two[1] = "1.2.840.10008.1.2.1";
    AttributeString ts;
    ts.SetValue(two, AttributeString::enumUI);
    ts.SetTag(0x0002, 0x0010);
    m.AddAttribute(ts);
    EXPECT_EQ(Text(m.GetTransferSyntax()), "");
}

TEST(AttributeManagerTest, DeletionsAndOverlayTest)
{
    AttributeManager m;
    AddUS(m, 0x0009, 0x0010, 1);
    AddUS(m, 0x0010, 0x0010, 1);
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(1);
    AddUS(*seq[0], 0x0011, 0x0001, 1);
    AddUS(*seq[0], 0x0012, 0x0001, 1);
    m.AddAttribute(seq);
    EXPECT_TRUE(m.DeletePrivateAttributes());
    EXPECT_FALSE(m.HasAttribute(0x0009, 0x0010));
    AttributeSequence* p = nullptr;
    ASSERT_TRUE(m.FindAttribute(Tag(0x0040, 0xA730), p));
    EXPECT_FALSE((*p)[0]->HasAttribute(0x0011, 0x0001));
    EXPECT_TRUE((*p)[0]->HasAttribute(0x0012, 0x0001));

    AttributeManager g;
    for (std::uint16_t e : {0x0010, 0x0011, 0x3000}) AddUS(g, 0x6000, e, 1);
    AddUS(g, 0x6001, 0x0010, 1);
    AddUS(g, 0x6002, 0x0010, 1);
    AddUS(g, 0x7FE0, 0x0010, 1);
    EXPECT_TRUE(g.DeleteAttributesByMask(0x6000, 0xFF00, 0x0010, 0xFFFF, false));
    EXPECT_FALSE(g.HasAttribute(0x6000, 0x0010));
    EXPECT_FALSE(g.HasAttribute(0x6002, 0x0010));
    EXPECT_TRUE(g.HasAttribute(0x6001, 0x0010));
    EXPECT_TRUE(g.HasAttribute(0x6000, 0x0011));
    EXPECT_TRUE(g.HasOverlayGroup());

    AttributeManager h;
    AddUS(h, 0x6020, 0x0010, 1);
    AddUS(h, 0x7FE0, 0x0010, 1);
    EXPECT_FALSE(h.HasOverlayGroup());
    AttributeManager k;
    AttributeOther data;
    data.SetTag(0x6000, 0x3000);
    Array1D<unsigned char> bytes(2);
    data.SetValue(bytes);
    k.AddAttribute(data);
    EXPECT_TRUE(k.HasOverlayGroup());
    EXPECT_TRUE(k.DeletePixelData());
}

TEST(AttributeManagerTest, HasNoValues)
{
    AttributeManager m;
    EXPECT_TRUE(m.HasNoValues());
    AttributeString empty;
    empty.Allocate(0, AttributeString::enumLO);
    empty.SetTag(0x0010, 0x0010);
    m.AddAttribute(empty);
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(2);
    m.AddAttribute(seq);
    EXPECT_TRUE(m.HasNoValues());
    AttributeSequence* p = nullptr;
    m.FindAttribute(Tag(0x0040, 0xA730), p);
    AddUS(*(*p)[1], 0x0028, 0x0010, 4);
    EXPECT_FALSE(m.HasNoValues());
}

TEST(AttributeManagerTest, IdentifyingShortcuts)
{
    AttributeManager m;
    Array1D<DcsString> two(2);
    two[0] = "1.1";
    two[1] = "2.2";
    AttributeString sop;
    sop.SetValue(two, AttributeString::enumUI);
    sop.SetTag(0x0008, 0x0016);
    m.AddAttribute(sop);
    DcsString uid;
    EXPECT_TRUE(m.GetSopClassUID(uid));
    EXPECT_EQ(Text(uid), "1.1");

    AttributeManager other;
    AddUS(other, 0x0008, 0x0016, 1);
    EXPECT_FALSE(other.GetSopClassUID(uid));

    AttributeString inst;
    inst.Allocate(0, AttributeString::enumUI);
    inst.SetTag(0x0008, 0x0018);
    m.AddAttribute(inst);
    uid = "unchanged";
    EXPECT_FALSE(m.GetSopInstanceUID(uid));
    EXPECT_EQ(Text(uid), "unchanged");

    EXPECT_TRUE(m.SetScanInstanceUID(DcsString("1.2.3.4")));
    EXPECT_TRUE(m.GetScanInstanceUID(uid));
    EXPECT_EQ(Text(uid), "1.2.3.4");
    DcsString vr;
    m.GetAttributeVR(Tag(0x0020, 0x000D), vr);
    EXPECT_EQ(Text(vr), "UI");

    const std::string longID(70, 'x');
    EXPECT_TRUE(m.SetOOIID(DcsString(longID.c_str())));
    AttributeString* pID = nullptr;
    ASSERT_TRUE(m.FindAttribute(Tag(0x0010, 0x0020), pID));
    EXPECT_FALSE(pID->IsValid());

    m.SetScanDescription(DcsString("first"));
    m.SetScanDescription(DcsString("second"));
    AttributeString* pDesc = nullptr;
    ASSERT_TRUE(m.FindAttribute(Tag(0x0008, 0x1030), pDesc));
    EXPECT_EQ(pDesc->GetSize(), 1u);
    EXPECT_EQ(Text(*(*pDesc)[0]), "second");
    EXPECT_FALSE(m.GetSeriesInstanceUID(uid));
}

TEST(AttributeListingTest, FlattensSequences)
{
    AttributeManager m;
    m.AddAttribute(MakeString(0x0008, 0x0016, "1.2", AttributeString::enumUI));
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    seq.Allocate(2);
    AddUS(*seq[0], 0x0028, 0x0010, 1);
    AddUS(*seq[1], 0x0028, 0x0010, 2);
    m.AddAttribute(seq);
    AttributePixelData pixels;
    m.AddAttribute(pixels);

    Array1D<AttributeManager::AttributeListEntry> list;
    ASSERT_TRUE(m.GetAttributeList(list, true));
    const std::vector<Tag> expected = {Tag(0x0008, 0x0016), Tag(0x0040, 0xA730), Tag(0xFFFE, 0xE000),
                                       Tag(0x0028, 0x0010), Tag(0xFFFE, 0xE00D), Tag(0xFFFE, 0xE000),
                                       Tag(0x0028, 0x0010), Tag(0xFFFE, 0xE00D), Tag(0xFFFE, 0xE0DD),
                                       Tag(0x7FE0, 0x0010)};
    ASSERT_EQ(list.GetSize(), expected.size());
    for (std::uint32_t i = 0; i < list.GetSize(); ++i) EXPECT_EQ(list[i].m_Tag, expected[i]) << i;
    EXPECT_EQ(Text(list[1].m_strVR), "SQ");
    EXPECT_EQ(Text(list[2].m_strVR), "");
    ASSERT_TRUE(m.GetAttributeList(list, false));
    EXPECT_EQ(list.GetSize(), 3u);

    AttributeManager e;
    AttributeSequence empty;
    empty.SetTag(0x0040, 0xA730);
    e.AddAttribute(empty);
    ASSERT_TRUE(e.GetAttributeList(list, true));
    ASSERT_EQ(list.GetSize(), 2u);
    EXPECT_EQ(list[1].m_Tag, Tag(0xFFFE, 0xE0DD));

    // An "SQ" attribute that is not a sequence stops the listing.
    AttributeManager bad;
    AttributeHeader* pFake = new AttributeHeader();
    pFake->SetTag(0x0040, 0xA730);
    pFake->SetVR(DcsString("SQ"));
    ASSERT_TRUE(bad.AddAttribute(static_cast<AttributeCommon*>(pFake)));
    EXPECT_FALSE(bad.GetAttributeList(list, true));
    EXPECT_EQ(list.GetSize(), 1u);
}

TEST(AttributeListingTest, OverlayGroups)
{
    AttributeManager m;
    AddUS(m, 0x6000, 0x0010, 4);
    AddUS(m, 0x6000, 0x0011, 5);
    AttributeOther data;
    data.SetTag(0x6000, 0x3000);
    Array1D<unsigned char> bytes(2);
    data.SetValue(bytes);
    m.AddAttribute(data);
    AddUS(m, 0x6002, 0x0010, 6);
    AddUS(m, 0x6001, 0x0010, 7);
    m.AddAttribute(MakeNumbers<AttributeSignedInt16Bit, short>(0x6004, 0x0010, {1}));

    Array1D<AttributeManager::OverlayAttributes> list;
    ASSERT_TRUE(m.GetOverlays(list));
    ASSERT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(list[0].m_nGroup, 0x6000);
    ASSERT_NE(list[0].m_pRows, nullptr);
    EXPECT_EQ((*list[0].m_pRows)[0], 4);
    EXPECT_NE(list[0].m_pColumns, nullptr);
    EXPECT_NE(list[0].m_pData, nullptr);
    EXPECT_EQ(list[0].m_pType, nullptr);
    EXPECT_EQ(list[1].m_nGroup, 0x6002);
    EXPECT_NE(list[1].m_pRows, nullptr);
    EXPECT_EQ(list[2].m_pRows, nullptr); // held in another class
    for (auto ge : {std::make_pair(0x6000, 0x0010), std::make_pair(0x6000, 0x0011), std::make_pair(0x6000, 0x3000),
                    std::make_pair(0x6002, 0x0010), std::make_pair(0x6004, 0x0010)})
        EXPECT_TRUE(IsUsed(m, ge.first, ge.second));
    EXPECT_FALSE(IsUsed(m, 0x6001, 0x0010));

    AttributeManager none;
    AddUS(none, 0x7FE0, 0x0010, 1);
    EXPECT_FALSE(none.GetOverlays(list));
    EXPECT_EQ(list.GetSize(), 0u);
}

// The transfer syntax a manager reports is always that of the (0002,0010) it holds, however
// that attribute was replaced, changed or removed; without one, it is the text the stream
// code set (or none).
TEST(AttributeManagerTest, TransferSyntaxFollowsItsAttribute)
{
    const char* const kRle = "1.2.840.10008.1.2.5";
    const char* const kExplicit = "1.2.840.10008.1.2.1";
    const char* const kImplicit = "1.2.840.10008.1.2";
    AttributeManager m;
    m.AddAttribute(MakeString(0x0002, 0x0010, kRle, AttributeString::enumUI));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kRle);

    // Deleted: nothing is reported any more; added again with another value: that value.
    m.DeleteAttribute(0x0002, 0x0010);
    EXPECT_EQ(Text(m.GetTransferSyntax()), "");
    m.AddAttribute(MakeString(0x0002, 0x0010, kExplicit, AttributeString::enumUI));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kExplicit);

    // Replaced in place, changed through a pointer, replaced by another object.
    m.AddAttribute(MakeString(0x0002, 0x0010, kImplicit, AttributeString::enumUI));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kImplicit);
    AttributeString* p = nullptr;
    ASSERT_TRUE(m.FindAttribute(Tag(0x0002, 0x0010), p));
    p->SetValue(DcsString(kRle));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kRle);
    ASSERT_TRUE(m.AddAttribute(new AttributeString(MakeString(0x0002, 0x0010, kExplicit, AttributeString::enumUI))));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kExplicit);

    // Held by reference and unlinked; removed by a mask.
    m.DeleteAttribute(0x0002, 0x0010);
    AttributeString held = MakeString(0x0002, 0x0010, kRle, AttributeString::enumUI);
    ASSERT_TRUE(m.AddAttributeByReference(&held));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kRle);
    m.DeleteAttributeByReference(0x0002, 0x0010);
    EXPECT_EQ(Text(m.GetTransferSyntax()), "");
    m.AddAttribute(MakeString(0x0002, 0x0010, kRle, AttributeString::enumUI));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kRle);
    m.DeleteAttributesByMask(0x0002, 0xFFFF, 0x0000, 0x0000, false);
    EXPECT_EQ(Text(m.GetTransferSyntax()), "");

    // Without the attribute, the text set for the manager is reported (as for an item).
    m.GetImpl()->SetTransferSyntaxText(DcsString(kImplicit));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kImplicit);
    m.AddAttribute(MakeString(0x0002, 0x0010, kExplicit, AttributeString::enumUI));
    EXPECT_EQ(Text(m.GetTransferSyntax()), kExplicit);
}

namespace {

// A manager whose sequence (0040,A730) has two items; the first holds (0008,0060) and a
// nested sequence (0008,1115) with one item holding (0028,0010).
void BuildNested(AttributeManager& m)
{
    AddUS(m, 0x0010, 0x0010, 7);
    AttributeSequence* pOuter = nullptr;
    ASSERT_TRUE(m.FindOrCreateAttribute(Tag(0x0040, 0xA730), pOuter, true));
    AttributeSequence::SequenceItem* pFirst = pOuter->AppendItem(&m);
    pOuter->AppendItem(&m);
    pFirst->AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    AttributeSequence* pInner = nullptr;
    ASSERT_TRUE(pFirst->FindOrCreateAttribute(Tag(0x0008, 0x1115), pInner, true));
    AddUS(*pInner->AppendItem(pFirst), 0x0028, 0x0010, 3);
}

AttributeSequence::SequenceItem* FirstItem(AttributeManager& m)
{
    AttributeSequence* p = nullptr;
    if (!m.FindAttribute(Tag(0x0040, 0xA730), p) || p->GetNumberOfItems() == 0) return nullptr;
    return (*p)[0];
}

} // namespace

// Assigning to a manager a manager that lies inside it (an item of one of its sequences),
// or inside which it lies, copies the source before anything is freed.
TEST(AttributeManagerTest, AssignmentFromInsideTheTarget)
{
    AttributeManager expectedItem;
    {
        AttributeManager m;
        BuildNested(m);
        expectedItem = *FirstItem(m);
    }
    ASSERT_EQ(expectedItem.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 2u);

    const int kOperations = 4;
    for (int nOperation = 0; nOperation < kOperations; ++nOperation) {
        SCOPED_TRACE(nOperation);
        AttributeManager m;
        BuildNested(m);
        AttributeSequence::SequenceItem* pItem = FirstItem(m);
        ASSERT_NE(pItem, nullptr);
        switch (nOperation) {
        case 0: m = *pItem; break;
        case 1: {
            // An item assigned from an item of its own nested sequence.
            AttributeSequence* pInner = nullptr;
            ASSERT_TRUE(pItem->FindAttribute(Tag(0x0008, 0x1115), pInner));
            *pItem = *(*pInner)[0];
            EXPECT_EQ(pItem->GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 1u);
            AttributeUnsignedInt16Bit* pValue = nullptr;
            ASSERT_TRUE(pItem->FindAttribute(Tag(0x0028, 0x0010), pValue));
            EXPECT_EQ((*pValue)[0], 3);
            EXPECT_EQ(pItem->GetParent(), &m);
            continue;
        }
        case 2: ASSERT_TRUE(pItem->CopyAttributes(AttributeManager::enumSelectAll, m)); break;
        default: {
            // A sequence assigned from a sequence inside one of its own items.
            AttributeSequence* pOuter = nullptr;
            ASSERT_TRUE(m.FindAttribute(Tag(0x0040, 0xA730), pOuter));
            AttributeSequence* pInner = nullptr;
            ASSERT_TRUE(pItem->FindAttribute(Tag(0x0008, 0x1115), pInner));
            *pOuter = *pInner;
            ASSERT_EQ(pOuter->GetNumberOfItems(), 1u);
            AttributeUnsignedInt16Bit* pValue = nullptr;
            ASSERT_TRUE((*pOuter)[0]->FindAttribute(Tag(0x0028, 0x0010), pValue));
            EXPECT_EQ((*pValue)[0], 3);
            continue;
        }
        }
        EXPECT_TRUE(m == expectedItem);
        EXPECT_FALSE(m.HasAttribute(0x0010, 0x0010));
        AttributeSequence* pInner = nullptr;
        ASSERT_TRUE(m.FindAttribute(Tag(0x0008, 0x1115), pInner));
        ASSERT_EQ(pInner->GetNumberOfItems(), 1u);
        EXPECT_EQ((*pInner)[0]->GetParent(), &m);
    }

    // The other way round: an item given the manager that holds it receives the manager
    // as it was before the assignment.
    AttributeManager m;
    BuildNested(m);
    AttributeManager before(m);
    AttributeSequence::SequenceItem* pItem = FirstItem(m);
    *pItem = m;
    EXPECT_TRUE(*static_cast<AttributeManager*>(pItem) == before);
    EXPECT_EQ(pItem->GetParent(), &m);
}
