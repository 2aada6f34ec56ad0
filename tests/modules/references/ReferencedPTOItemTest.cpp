// TDRTypes::ReferencedPotentialThreatObject::PTOItem: the first reference kept from
// construction on, deep copies, comparison and release.
#include <gtest/gtest.h>

#include <string>

#include "../ModulesTestUtil.h"
#include "core/DcsUniqueIdentifier.h"
#include "modules/ReferencedPTOItem.h"

namespace referenced_pto_item_test {

using namespace ZORVA;
using ModulesTest::Text;

namespace {

typedef TDRTypes::ReferencedPotentialThreatObject::PTOItem PTOItem;

SopInstanceReference Reference(const char* pClass, const char* pInstance)
{
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(pClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    return reference;
}

std::string Describe(const PTOItem& item)
{
    std::string s = std::to_string(item.GetPotentialThreatObjectID()) + ":";
    const Array1D<SopInstanceReference>& references = item.GetReferencedTDRInstances();
    for (uint32_t i = 0; i < references.GetSize(); ++i)
        s += (i ? "," : "") + Text(references[i].GetReferencedSopClassUID()) + "/" +
             Text(references[i].GetReferencedSopInstanceUID());
    return s;
}

}  // namespace

TEST(PTOItem, NewItemHoldsOneEmptyReference)
{
    PTOItem item;
    EXPECT_EQ(Describe(item), "0:/");
    SopInstanceReference reference = Reference("1.2", "3.4");
    EXPECT_TRUE(item.GetReferencedTDRInstance(reference));
    EXPECT_EQ(Text(reference.GetReferencedSopClassUID()), "");
    EXPECT_EQ(Text(reference.GetReferencedSopInstanceUID()), "");
    EXPECT_EQ(item.GetReferencedTDRInstances().GetSize(), 1u);
    EXPECT_EQ(item.GetReferencedTDRInstances().GetCapacity(), 1u);
}

TEST(PTOItem, AccessorsAndRelease)
{
    PTOItem item;
    EXPECT_TRUE(item.SetPotentialThreatObjectID(65535));
    EXPECT_EQ(item.GetPotentialThreatObjectID(), 65535);
    EXPECT_TRUE(item.SetReferencedTDRInstance(Reference("1.2.840.10008.5.1.4.1.1.501.3", "1.9")));
    EXPECT_EQ(Describe(item), "65535:1.2.840.10008.5.1.4.1.1.501.3/1.9");
    item.GetPotentialThreatObjectIDRef() = 7;
    item.GetReferencedTDRInstance().SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.8"));
    EXPECT_EQ(Describe(item), "7:1.2.840.10008.5.1.4.1.1.501.3/1.8");

    item.GetReferencedTDRInstances().Add(Reference("1.3", "1.4"));
    item.FreeMemory();
    EXPECT_EQ(Describe(item), "0:/");
    EXPECT_TRUE(item == PTOItem());
}

TEST(PTOItem, EmptiedListAnswersWithoutLeavingIt)
{
    // A module may rebuild the list with as many references as it reads, none included.
    PTOItem item;
    item.GetReferencedTDRInstances().FreeMemory();
    SopInstanceReference reference;
    EXPECT_FALSE(item.GetReferencedTDRInstance(reference));
    const PTOItem& constItem = item;
    EXPECT_EQ(Text(constItem.GetReferencedTDRInstance().GetReferencedSopInstanceUID()), "");
    EXPECT_EQ(item.GetReferencedTDRInstances().GetSize(), 0u);
    // The reference form restores the first element.
    item.GetReferencedTDRInstance().SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.5"));
    EXPECT_EQ(Describe(item), "0:/1.5");
    // The setter appends the reference to an emptied list.
    item.GetReferencedTDRInstances().FreeMemory();
    EXPECT_TRUE(item.SetReferencedTDRInstance(Reference("1.2", "1.3")));
    EXPECT_EQ(Describe(item), "0:1.2/1.3");
    EXPECT_TRUE(item.GetReferencedTDRInstance(reference));
    EXPECT_EQ(Text(reference.GetReferencedSopInstanceUID()), "1.3");
}

TEST(PTOItem, CopiesAreDeepAndCompareByContent)
{
    PTOItem source;
    source.SetPotentialThreatObjectID(3);
    source.SetReferencedTDRInstance(Reference("1.2", "1.2.1"));
    source.GetReferencedTDRInstances().Add(Reference("1.2", "1.2.2"));
    source.GetReferencedTDRInstances().Add(Reference("1.2", "1.2.3"));

    PTOItem copy(source);
    EXPECT_EQ(Describe(copy), "3:1.2/1.2.1,1.2/1.2.2,1.2/1.2.3");
    EXPECT_TRUE(copy == source);
    copy.GetReferencedTDRInstances()[2].SetReferencedSopClassUID(DcsUniqueIdentifier("1.3"));
    EXPECT_TRUE(copy != source);
    EXPECT_EQ(Describe(source), "3:1.2/1.2.1,1.2/1.2.2,1.2/1.2.3");

    PTOItem assigned;
    assigned = source;
    EXPECT_TRUE(assigned == source);
    const auto& self = assigned;  // clang warns on a plain "assigned = assigned"
    assigned = self;
    EXPECT_TRUE(assigned == source);

    // What the comparison must see.
    PTOItem a, b;
    EXPECT_TRUE(a == b);
    b.SetPotentialThreatObjectID(1);
    EXPECT_FALSE(a == b);
    b.SetPotentialThreatObjectID(0);
    b.SetReferencedTDRInstance(Reference("1.2", ""));
    EXPECT_TRUE(a != b);
    b.SetReferencedTDRInstance(SopInstanceReference());
    b.GetReferencedTDRInstances().Add(SopInstanceReference());
    EXPECT_TRUE(a != b);
}

}  // namespace referenced_pto_item_test
