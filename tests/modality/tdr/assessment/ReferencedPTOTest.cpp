// The referenced potential threat objects of one threat: the sequence read into the
// list it holds, the strict item read, the write of empty lists and ID 0, the check
// of every reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TdrTestUtil.h"
#include "modules/ReferencedPTOItem.h"

using namespace ZORVA;
using namespace TdrTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace referenced_pto_test {
namespace {

typedef TDRTypes::ReferencedPotentialThreatObject Module;
typedef Module::PTOItem PTOItem;

std::vector<Elem> Reference(const char* pInstance)
{
    return {{0x0008, 0x1150, "UI", {kTDR}}, {0x0008, 0x1155, "UI", {pInstance}}};
}

std::string Describe(const Module& module)
{
    std::string s;
    const Array1D<PTOItem>& items = module.GetReferencedPTOs();
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        s += (i ? ";" : "") + std::to_string(items[i].GetPotentialThreatObjectID()) + ":";
        const Array1D<SopInstanceReference>& refs = items[i].GetReferencedTDRInstances();
        for (uint32_t r = 0; r < refs.GetSize(); ++r)
            s += (r ? "," : "") + Text(refs[r].GetReferencedSopInstanceUID());
    }
    return s;
}

PTOItem MakeItem(uint16_t nID, const char* pInstance)
{
    PTOItem item;
    item.SetPotentialThreatObjectID(nID);
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kTDR));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    item.SetReferencedTDRInstance(reference);
    return item;
}

}  // namespace

TEST(ReferencedPTO, ReadTable)
{
    struct PTO {
        std::vector<Elem> elements;  // of the PTO item
        int nReferences;             // -1: no Referenced TDR Instance Sequence
    };
    struct Case {
        const char* pName;
        int nSequence;  // -1: absent; else the first n of the PTOs below
        std::vector<PTO> ptos;
        bool bResult;
        std::string described;  // the module held three items before
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const std::string kHeld = "7:1.7;8:1.8;9:1.9";
    const Elem kID5{0x4010, 0x1010, "US", {"5"}};
    const Elem kID6{0x4010, 0x1010, "US", {"6"}};
    const Case cases[] = {
        {"absent: the items stay", -1, {}, true, kHeld, {}, {}},
        {"no items: a warning, the items stay", 0, {}, true, kHeld, {},
         {W("Referenced PTO Sequence optional sequence attribute has no items")}},
        {"two items, the second without ID", 2, {{{kID5}, 1}, {{}, 1}}, false, "5:1.2.0;0:1.2.0",
         {E("Potential Threat Object ID required attribute not found"),
          E("Error in sequence item 1 for attribute Referenced PTO Sequence")},
         {}},
        {"three items read in place", 3, {{{kID5}, 1}, {{kID6}, 2}, {{kID5}, 1}}, true, "5:1.2.0;6:1.2.0,1.2.1;5:1.2.0",
         {}, {}},
        {"references present without items: emptied, no message", 1, {{{kID5}, 0}}, true, "5:", {}, {}},
        {"references absent: required", 1, {{{kID5}, -1}}, false, "5:",
         {E("Referenced TDR Instance Sequence required sequence attribute not found"),
          E("Error in sequence item 0 for attribute Referenced PTO Sequence")},
         {}},
        {"empty ID", 1, {{{{0x4010, 0x1010, "US", {}}}, 1}}, false, "0:1.2.0",
         {E("Potential Threat Object ID required attribute must not be empty. Type 1 and 1C attributes must have "
            "non-NULL data."),
          E("Error in sequence item 0 for attribute Referenced PTO Sequence")},
         {}},
    };
    for (bool bUpdate : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pName) + (bUpdate ? " (lenient)" : " (strict)"));
            AttributeManager top;
            AttributeManager& threat = ThreatItem(top, {"MACHINE"});
            if (c.nSequence >= 0) {
                std::vector<std::vector<Elem>> items;
                for (int i = 0; i < c.nSequence; ++i)
                    items.push_back(c.ptos[i].elements);
                AttributeSequence* pSequence = AddSequence(threat, 0x4010, 0x1076, items);
                for (int i = 0; i < c.nSequence; ++i) {
                    if (c.ptos[i].nReferences < 0)
                        continue;
                    std::vector<std::vector<Elem>> refs;
                    for (int r = 0; r < c.ptos[i].nReferences; ++r)
                        refs.push_back(Reference(("1.2." + std::to_string(r)).c_str()));
                    AddSequence(SeqItem(pSequence, i), 0x4010, 0x1077, refs);
                }
            }
            Module module;
            Array1D<PTOItem> held;
            held.Add(MakeItem(7, "1.7"));
            held.Add(MakeItem(8, "1.8"));
            held.Add(MakeItem(9, "1.9"));
            ASSERT_TRUE(module.SetReferencedPTOs(held));
            ErrorLog log;
            const bool bResult = bUpdate ? module.UpdateAttributes(threat, log) : module.SetAttributes(threat, log);
            EXPECT_EQ(bResult, c.bResult);
            EXPECT_EQ(Describe(module), c.described);
            EXPECT_EQ(ErrorTexts(log), c.errors);
            EXPECT_EQ(WarningTexts(log), c.warnings);
        }
    }
}

TEST(ReferencedPTO, ItemReadsLenientlyOnItsOwn)
{
    // The item's own lenient read: nothing required; references without items warn.
    AttributeManager item;
    AddSequence(item, 0x4010, 0x1077, {});
    PTOItem pto = MakeItem(4, "1.4");
    ErrorLog log;
    EXPECT_TRUE(pto.UpdateAttributes(item, log));
    EXPECT_EQ(pto.GetPotentialThreatObjectID(), 4);
    EXPECT_EQ(pto.GetReferencedTDRInstances().GetSize(), 1u);
    EXPECT_EQ(WarningTexts(log),
              std::vector<std::string>{W("Referenced TDR Instance Sequence optional sequence attribute has no items")});
    ErrorLog strict;
    EXPECT_FALSE(pto.SetAttributes(item, strict));  // ID absent and required
    EXPECT_EQ(ErrorTexts(strict).size(), 1u);
}

TEST(ReferencedPTO, WriteAndCheck)
{
    Module module;
    AttributeManager out;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(out, log));
    EXPECT_EQ(Dump(out), "");  // empty list: no sequence
    EXPECT_TRUE(module.IsValid(out, log));

    PTOItem zero = MakeItem(0, "1.2.3");
    PTOItem noReferences = MakeItem(12, "1.2.4");
    noReferences.GetReferencedTDRInstances().FreeMemory();
    Array1D<PTOItem> items;
    items.Add(zero);
    items.Add(noReferences);
    module.SetReferencedPTOs(items);
    EXPECT_TRUE(module.GetAttributes(out, log));
    EXPECT_EQ(log.NumErrors(), 0);
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(out.FindAttribute(Tag(0x4010, 0x1076), pSequence, false));
    ASSERT_EQ(pSequence->GetNumberOfItems(), 2u);
    EXPECT_EQ(Dump(SeqItem(pSequence, 0)), "(4010,1010) US 0|(4010,1077) SQ ");
    AttributeSequence* pReferences = nullptr;
    ASSERT_TRUE(SeqItem(pSequence, 0).FindAttribute(Tag(0x4010, 0x1077), pReferences, false));
    ASSERT_EQ(pReferences->GetNumberOfItems(), 1u);
    EXPECT_EQ(Dump(SeqItem(pReferences, 0)), std::string("(0008,1150) UI ") + kTDR + "|(0008,1155) UI 1.2.3");
    ASSERT_TRUE(SeqItem(pSequence, 1).FindAttribute(Tag(0x4010, 0x1077), pReferences, false));
    EXPECT_EQ(pReferences->GetNumberOfItems(), 0u);  // written without items

    // Read back: equal.
    Module back;
    EXPECT_TRUE(back.SetAttributes(out, log));
    EXPECT_TRUE(back == module);

    // The check covers every reference, under both sequence paths.
    PTOItem two = MakeItem(3, "1.2.5");
    two.GetReferencedTDRInstances().Add(SopInstanceReference());
    Array1D<PTOItem> checked;
    checked.Add(two);
    module.SetReferencedPTOs(checked);
    ErrorLog check;
    EXPECT_FALSE(module.IsValid(out, check));
    ASSERT_EQ(check.NumErrors(), 2);
    EXPECT_EQ(Errors(check)[0],
              "Error: Referenced SOP class UID must have a value [Path: SQ (4010, 1076) -> SQ (4010, 1077) -> UI "
              "(0008, 1150)]");
}

TEST(ReferencedPTO, CopiesComparisonAndFirstReference)
{
    PTOItem a = MakeItem(2, "1.2.9");
    PTOItem b = MakeItem(2, "1.2.9");
    EXPECT_TRUE(a == b);
    b.GetReferencedTDRInstances().Add(SopInstanceReference());
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);

    Module m1;
    Array1D<PTOItem> items;
    items.Add(a);
    m1.SetReferencedPTOs(items);
    Module m2(m1);
    EXPECT_TRUE(m1 == m2);
    m2.GetReferencedPTOs()[0].SetPotentialThreatObjectID(3);
    EXPECT_TRUE(m1 != m2);
    m2 = Module();  // clearing by assigning an empty module
    EXPECT_EQ(m2.GetReferencedPTOs().GetSize(), 0u);
    Array1D<PTOItem> out;
    EXPECT_TRUE(m1.GetReferencedPTOs(out));
    EXPECT_EQ(out.GetSize(), 1u);
    EXPECT_TRUE(out[0] == a);
    m1.FreeMemory();
    EXPECT_EQ(m1.GetReferencedPTOs().GetSize(), 0u);
}

}  // namespace referenced_pto_test
