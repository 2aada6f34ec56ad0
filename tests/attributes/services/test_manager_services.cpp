// Descriptor-keyed look-ups, adoption and removal of the attribute manager, the
// descriptor form of SetTag and the by-reference parent of AttributeSequence::Allocate.

#include <gtest/gtest.h>

#include "attributes/TestHelpers.h"
#include "attributes/AttributeManagerImpl.h"

using namespace ZORVA;
using namespace ZorvaTest;

namespace {

const TagInfo kModality(Tag(0x0008, 0x0060), "Modality", "CS");
const TagInfo kRows(Tag(0x0028, 0x0010), "Rows", "US");
const TagInfo kAbsent(Tag(0x0010, 0x0010), "Patient's Name", "PN");
const TagInfo kSequence(Tag(0x0008, 0x1115), "Referenced Series Sequence", "SQ");

bool IsUsed(AttributeManager& m, const Tag& tag)
{
    auto& map = m.GetImpl()->GetAttributes();
    auto it = map.find(AttributeKey(tag));
    return it != map.end() && it->second.m_bUsed;
}

// A top-level data set with one item in (0008,1115); the item knows the top level.
struct Tree
{
    AttributeManager root;
    AttributeManager* item = nullptr;
    Tree()
    {
        AttributeSequence* pSeq = nullptr;
        root.FindOrCreateAttribute(Tag(0x0040, 0xA170), pSeq, true);
        pSeq->Allocate(1, root);
        item = (*pSeq)[0];
    }
};

// Another class than C, stored under the same tag to test class mismatches.
template <class C> struct Other { typedef AttributeSequence type; };
template <> struct Other<AttributeSequence> { typedef AttributeString type; };

// The look-up paths of one class through its descriptor forms.
template <class C>
void CheckClass(const char* pName)
{
    SCOPED_TRACE(pName);
    const TagInfo info(Tag(0x0009, 0x0010), pName, "");
    const bool bRootSearch = !std::is_same<C, AttributeSequence>::value;

    // Absent: false, null pointers, nothing created.
    {
        AttributeManager m;
        C copy;
        C* p = &copy;
        const C* pc = &copy;
        EXPECT_FALSE(m.FindAttribute(info, p, true));
        EXPECT_EQ(p, nullptr);
        EXPECT_FALSE(m.FindAttribute(info, pc, true));
        EXPECT_EQ(pc, nullptr);
        EXPECT_FALSE(m.GetAttribute(info, copy, true));
        EXPECT_FALSE(m.FindOrCreateAttribute(info, p, false, true));
        EXPECT_EQ(p, nullptr);
        EXPECT_FALSE(m.HasAttribute(info.GetTag()));
    }
    // Created, then found in this manager and flagged as used.
    {
        AttributeManager m;
        C* pNew = nullptr;
        ASSERT_TRUE(m.FindOrCreateAttribute(info, pNew, true));
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pNew->GetTag(), info.GetTag());
        EXPECT_FALSE(IsUsed(m, info.GetTag()));
        C* p = nullptr;
        const C* pc = nullptr;
        EXPECT_TRUE(m.FindAttribute(info, p));
        EXPECT_EQ(p, pNew);
        EXPECT_TRUE(IsUsed(m, info.GetTag()));
        EXPECT_TRUE(m.FindAttribute(info, pc));
        EXPECT_EQ(pc, pNew);
        C* pAgain = nullptr;
        EXPECT_TRUE(m.FindOrCreateAttribute(info, pAgain, true));
        EXPECT_EQ(pAgain, pNew);
        C copy;
        EXPECT_TRUE(m.GetAttribute(info, copy));
        EXPECT_EQ(copy.GetTag(), info.GetTag());
    }
    // Held by another class: false everywhere, the held attribute untouched.
    {
        AttributeManager m;
        typename Other<C>::type* pHeld = nullptr;
        ASSERT_TRUE(m.FindOrCreateAttribute(info.GetTag(), pHeld, true));
        C* p = nullptr;
        C copy;
        EXPECT_FALSE(m.FindAttribute(info, p));
        EXPECT_EQ(p, nullptr);
        EXPECT_FALSE(m.GetAttribute(info, copy));
        EXPECT_FALSE(m.FindOrCreateAttribute(info, p, true));
        EXPECT_EQ(p, nullptr);
        typename Other<C>::type* pStill = nullptr;
        EXPECT_TRUE(m.FindAttribute(info.GetTag(), pStill));
        EXPECT_EQ(pStill, pHeld);
    }
    // From a sequence item: the top level is searched only when asked, and never
    // for a sequence.
    {
        Tree t;
        C* pTop = nullptr;
        ASSERT_TRUE(t.root.FindOrCreateAttribute(info.GetTag(), pTop, true));
        C* p = nullptr;
        const C* pc = nullptr;
        C copy;
        EXPECT_FALSE(t.item->FindAttribute(info, p, false));
        EXPECT_EQ(t.item->FindAttribute(info, p, true), bRootSearch);
        EXPECT_EQ(p, bRootSearch ? pTop : nullptr);
        EXPECT_EQ(t.item->FindAttribute(info, pc, true), bRootSearch);
        EXPECT_EQ(t.item->GetAttribute(info, copy, true), bRootSearch);
        EXPECT_EQ(t.item->FindOrCreateAttribute(info, p, false, true), bRootSearch);
        EXPECT_FALSE(t.item->HasAttribute(info.GetTag()));
        // With creation the item gets its own attribute when the top level is not used.
        EXPECT_TRUE(t.item->FindOrCreateAttribute(info, p, true, false));
        EXPECT_NE(p, pTop);
        EXPECT_TRUE(t.item->HasAttribute(info.GetTag()));
    }
}

} // namespace

TEST(ManagerServicesTest, DescriptorLookUpsOfEveryClass)
{
    CheckClass<AttributeString>("AttributeString");
    CheckClass<AttributeSignedInt16Bit>("AttributeSignedInt16Bit");
    CheckClass<AttributeUnsignedInt16Bit>("AttributeUnsignedInt16Bit");
    CheckClass<AttributeSignedInt32Bit>("AttributeSignedInt32Bit");
    CheckClass<AttributeUnsignedInt32Bit>("AttributeUnsignedInt32Bit");
    CheckClass<AttributeSignedInt64Bit>("AttributeSignedInt64Bit");
    CheckClass<AttributeUnsignedInt64Bit>("AttributeUnsignedInt64Bit");
    CheckClass<AttributeFloat>("AttributeFloat");
    CheckClass<AttributeDouble>("AttributeDouble");
    CheckClass<AttributeTag>("AttributeTag");
    CheckClass<AttributeOther>("AttributeOther");
    CheckClass<AttributeUnknown>("AttributeUnknown");
    CheckClass<AttributeSequence>("AttributeSequence");
}

TEST(ManagerServicesTest, DescriptorGetCopiesValuesAndItems)
{
    AttributeManager m;
    m.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    m.AddAttribute(MakeNumbers<AttributeUnsignedInt16Bit, unsigned short>(0x0028, 0x0010, {512}));
    AttributeSequence* pSeq = nullptr;
    ASSERT_TRUE(m.FindOrCreateAttribute(kSequence, pSeq, true));
    pSeq->Allocate(2, m);
    (*pSeq)[1]->AddAttribute(MakeString(0x0020, 0x000E, "1.2.3", AttributeString::enumUI));

    AttributeString modality;
    ASSERT_TRUE(m.GetAttribute(kModality, modality));
    EXPECT_EQ(modality.GetTag(), kModality.GetTag());
    EXPECT_EQ(Text(modality.GetVR()), "CS");
    ASSERT_EQ(modality.GetSize(), 1u);
    EXPECT_EQ(Text(*modality[0]), "CT");
    EXPECT_TRUE(IsUsed(m, kModality.GetTag()));

    AttributeUnsignedInt16Bit rows;
    unsigned short nRows = 0;
    ASSERT_TRUE(m.GetAttribute(kRows, rows));
    EXPECT_TRUE(rows.GetValue(nRows));
    EXPECT_EQ(nRows, 512);

    AttributeSequence copy;
    ASSERT_TRUE(m.GetAttribute(kSequence, copy));
    ASSERT_EQ(copy.GetNumberOfItems(), 2u);
    EXPECT_EQ(copy[0]->GetParent(), nullptr);
    EXPECT_TRUE(copy[1]->HasAttribute(Tag(0x0020, 0x000E)));

    // Modality held as text: a numeric copy of it is refused.
    AttributeUnsignedInt16Bit wrong;
    EXPECT_FALSE(m.GetAttribute(kModality, wrong));
}

TEST(ManagerServicesTest, AdoptAttribute)
{
    struct Case
    {
        const char* pName;
        bool bEmptyVR;       // the adopted attribute has no VR text
        bool bHeldBefore;    // (0008,0060) already held (a string "CT")
        bool bExpected;
    };
    const Case cases[] = {
        {"inserted", false, false, true},
        {"replaces the held attribute", false, true, true},
        {"empty VR refused", true, false, false},
        {"empty VR refused, held one kept", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        if (c.bHeldBefore) m.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
        AttributeString* p = new AttributeString();
        p->SetTag(kModality.GetTag());
        if (!c.bEmptyVR) p->SetValue(DcsCodeString(L"MR"));
        const bool bResult = m.AdoptAttribute(p);
        EXPECT_EQ(bResult, c.bExpected);
        AttributeString* pHeld = nullptr;
        const bool bFound = m.FindAttribute(kModality, pHeld);
        if (bResult) {
            ASSERT_TRUE(bFound);
            EXPECT_EQ(pHeld, p);
            EXPECT_EQ(Text(*(*pHeld)[0]), "MR");
        } else {
            EXPECT_EQ(bFound, c.bHeldBefore);
            EXPECT_NE(pHeld, p);
            if (bFound) {
                EXPECT_EQ(Text(*(*pHeld)[0]), "CT");
            }
            delete p; // refused: still the caller's
        }
    }

    AttributeManager m;
    EXPECT_FALSE(m.AdoptAttribute(nullptr));

    // Adopting the held object again changes nothing; an attribute of another class
    // under the same tag is replaced.
    AttributeUnsignedInt16Bit* pRows = new AttributeUnsignedInt16Bit();
    pRows->SetTag(kRows.GetTag());
    pRows->SetValue(static_cast<unsigned short>(7));
    ASSERT_TRUE(m.AdoptAttribute(pRows));
    EXPECT_TRUE(m.AdoptAttribute(pRows));
    AttributeUnsignedInt16Bit* pFound = nullptr;
    EXPECT_TRUE(m.FindAttribute(kRows, pFound));
    EXPECT_EQ(pFound, pRows);
    AttributeString* pText = new AttributeString(DcsString("7"), AttributeString::enumIS);
    pText->SetTag(kRows.GetTag());
    ASSERT_TRUE(m.AdoptAttribute(pText));
    EXPECT_FALSE(m.FindAttribute(kRows, pFound));
    AttributeString* pTextFound = nullptr;
    EXPECT_TRUE(m.FindAttribute(kRows, pTextFound));
    EXPECT_EQ(pTextFound, pText);

    // An attribute held by reference belongs to its caller: adoption unlinks it.
    AttributeFloat byReference;
    byReference.SetTag(0x0018, 0x0050);
    ASSERT_TRUE(m.AddAttributeByReference(&byReference));
    AttributeFloat* pAdopted = new AttributeFloat();
    pAdopted->SetTag(0x0018, 0x0050);
    ASSERT_TRUE(m.AdoptAttribute(pAdopted));
    AttributeFloat* pFloat = nullptr;
    EXPECT_TRUE(m.FindAttribute(Tag(0x0018, 0x0050), pFloat));
    EXPECT_EQ(pFloat, pAdopted);
    EXPECT_EQ(byReference.GetTag(), Tag(0x0018, 0x0050)); // still alive
}

TEST(ManagerServicesTest, DeleteByDescriptor)
{
    struct Case
    {
        const char* pName;
        bool bInRoot;
        bool bInItem;
        bool bSearchRoot;
        bool bRootAfter;
        bool bItemAfter;
    };
    const Case cases[] = {
        {"item's own attribute", true, true, true, true, false},
        {"item's own attribute, no root search", true, true, false, true, false},
        {"absent from the item, top level searched", true, false, true, false, false},
        {"absent from the item, top level not searched", true, false, false, true, false},
        {"absent everywhere", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Tree t;
        if (c.bInRoot) t.root.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
        if (c.bInItem) t.item->AddAttribute(MakeString(0x0008, 0x0060, "DX", AttributeString::enumCS));
        EXPECT_TRUE(t.item->DeleteAttribute(kModality, c.bSearchRoot));
        EXPECT_EQ(t.root.HasAttribute(kModality.GetTag()), c.bRootAfter);
        EXPECT_EQ(t.item->HasAttribute(kModality.GetTag()), c.bItemAfter);
    }

    // A top-level manager with the root flag removes its own attribute.
    AttributeManager m;
    m.AddAttribute(MakeString(0x0008, 0x0060, "CT", AttributeString::enumCS));
    EXPECT_TRUE(m.DeleteAttribute(kModality, true));
    EXPECT_FALSE(m.HasAttribute(kModality.GetTag()));

    // Held by reference: unlinked, not deleted.
    AttributeFloat byReference;
    byReference.SetTag(0x0018, 0x0050);
    ASSERT_TRUE(m.AddAttributeByReference(&byReference));
    EXPECT_TRUE(m.DeleteAttribute(TagInfo(Tag(0x0018, 0x0050), "Slice Thickness", "DS"), false));
    EXPECT_FALSE(m.HasAttribute(Tag(0x0018, 0x0050)));
    EXPECT_EQ(byReference.GetTag(), Tag(0x0018, 0x0050));
}

TEST(ManagerServicesTest, SetTagFromDescriptor)
{
    struct Case
    {
        const char* pName;
        AttributeCommon* pAttribute;
        TagInfo info;
        bool bExpected;
        Tag tagAfter;
        const char* pVRAfter;
    };
    AttributeString text(DcsString("CT"), AttributeString::enumCS);
    AttributeString keepsVR(DcsString("CT"), AttributeString::enumCS);
    AttributeString emptyVR(DcsString("CT"), AttributeString::enumCS);
    AttributeOther other;
    AttributeOther otherCompound;
    AttributeUnknown unknown;
    AttributeHeader header;
    AttributeUnsignedInt16Bit rows;
    AttributeSequence sequence;
    AttributePixelData pixels;
    AttributePixelData32Bit wide;
    const Case cases[] = {
        {"string takes tag and VR", &text, TagInfo(Tag(0x0008, 0x0070), "Manufacturer", "LO"), true,
         Tag(0x0008, 0x0070), "LO"},
        {"compound VR leaves the VR", &keepsVR, TagInfo(Tag(0x0028, 0x0106), "Smallest", "US or SS"), true,
         Tag(0x0028, 0x0106), "CS"},
        {"empty VR leaves the VR", &emptyVR, TagInfo(Tag(0x0008, 0x0060), "Modality", ""), true,
         Tag(0x0008, 0x0060), "CS"},
        {"other-byte takes the VR", &other, TagInfo(Tag(0x6000, 0x3000), "Overlay Data", "OW"), true,
         Tag(0x6000, 0x3000), "OW"},
        {"other-byte keeps its VR for OB/OW", &otherCompound, TagInfo(Tag(0x6000, 0x3000), "Overlay", "OB/OW"),
         true, Tag(0x6000, 0x3000), ""},
        {"unknown takes the VR", &unknown, TagInfo(Tag(0x0009, 0x1001), "Private", "UN"), true,
         Tag(0x0009, 0x1001), "UN"},
        {"header takes the VR", &header, TagInfo(Tag(0x0010, 0x0010), "Patient's Name", "PN"), true,
         Tag(0x0010, 0x0010), "PN"},
        {"numeric keeps its fixed VR", &rows, TagInfo(Tag(0x0028, 0x0010), "Rows", "SS"), true,
         Tag(0x0028, 0x0010), "US"},
        {"sequence", &sequence, kSequence, true, kSequence.GetTag(), "SQ"},
        {"pixel data keeps its tag", &pixels, kRows, true, Tag(0x7FE0, 0x0010), nullptr},
        {"wide pixel data refuses", &wide, kRows, false, Tag(0x7FE0, 0x0011), "OL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::uint32_t nValuesBefore = c.pAttribute->GetNumberOfValues();
        const DcsString strVRBefore = c.pAttribute->GetVR();
        EXPECT_EQ(c.pAttribute->SetTag(c.info), c.bExpected);
        EXPECT_EQ(c.pAttribute->GetTag(), c.tagAfter);
        if (c.pVRAfter)
            EXPECT_EQ(Text(c.pAttribute->GetVR()), c.pVRAfter);
        else
            EXPECT_EQ(Text(c.pAttribute->GetVR()), Text(strVRBefore));
        EXPECT_EQ(c.pAttribute->GetNumberOfValues(), nValuesBefore);
    }
    EXPECT_EQ(Text(*text[0]), "CT");
}

TEST(ManagerServicesTest, SequenceAllocateWithParentReference)
{
    AttributeManager parent;
    AttributeSequence sequence;
    ASSERT_TRUE(sequence.Allocate(3, parent));
    ASSERT_EQ(sequence.GetNumberOfItems(), 3u);
    for (std::uint64_t i = 0; i < 3; ++i) EXPECT_EQ(sequence[i]->GetParent(), &parent);
    ASSERT_TRUE(sequence.Allocate(0, parent));
    EXPECT_EQ(sequence.GetNumberOfItems(), 0u);
}
