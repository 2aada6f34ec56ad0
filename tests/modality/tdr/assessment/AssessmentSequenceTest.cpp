// The assessments of one threat: strict and lenient reads over the machine-report
// condition, the category texts of older versions, the setters' tables, the write,
// the check, copies and comparison.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TdrTestUtil.h"
#include "modality/tdr/AssessmentSequence.h"

using namespace ZORVA;
using namespace TdrTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace assessment_sequence_test {
namespace {

typedef TDRTypes::AssessmentSequence Module;
typedef TDRTypes::AssessmentSequence::AssessmentItem Item;

const Elem kCategory{0x4010, 0x1012, "CS", {"EXPLOSIVE"}};
const Elem kAbility{0x4010, 0x1014, "CS", {"SHIELD"}};
const Elem kFlag{0x4010, 0x1015, "CS", {"HIGH_THREAT"}};

std::string Describe(const Item& item)
{
    std::string s = Text(item.GetThreatCategoryAsString()) + "|" + Text(item.GetAbilityAssessmentAsString()) + "|" +
                    Text(item.GetAssessmentFlagAsString()) + "|" + Text(item.GetThreatCategoryDescription()) + "|";
    return s + (item.GetAssessmentProbability() < 0 ? "-" : NumberText(item.GetAssessmentProbability()));
}

std::string Describe(const Module& module)
{
    std::string s;
    for (uint32_t i = 0; i < module.GetAssessments().GetSize(); ++i)
        s += (i ? ";" : "") + Describe(module.GetAssessments()[i]);
    return s;
}

}  // namespace

TEST(AssessmentSequence, ItemReadTable)
{
    struct Case {
        const char* pName;
        std::vector<std::string> tdrType;  // top level; empty: absent
        std::vector<Elem> item;
        bool bStrict;
        bool bResult;
        std::string described;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"machine report, complete item", {"MACHINE"}, {kCategory, kAbility, kFlag}, true, true,
         "EXPLOSIVE|SHIELD|HIGH_THREAT||-", {}, {}},
        {"machine report needs the category", {"MACHINE"}, {kAbility, kFlag}, true, false, "|SHIELD|HIGH_THREAT||-",
         {E("Missing required attribute Threat Category")}, {}},
        {"operator report does not", {"OPERATOR"}, {kAbility, kFlag}, true, true, "|SHIELD|HIGH_THREAT||-", {}, {}},
        {"report without TDR Type does not", {}, {kAbility, kFlag}, true, true, "|SHIELD|HIGH_THREAT||-", {}, {}},
        {"nor one whose TDR Type has two values", {"MACHINE", "OPERATOR"}, {kAbility, kFlag}, true, true,
         "|SHIELD|HIGH_THREAT||-", {}, {}},
        {"nor an ATR report", {"ATR"}, {kAbility, kFlag}, true, true, "|SHIELD|HIGH_THREAT||-", {}, {}},
        {"lenient read requires nothing", {"MACHINE"}, {}, false, true, "||||-", {}, {}},
        {"strict read requires ability and flag", {"OPERATOR"}, {kCategory}, true, false, "EXPLOSIVE||||-",
         {E("Missing required attribute Ability Assessment"), E("Missing required attribute Assessment Flag")}, {}},
        {"two values of a required text", {"OPERATOR"}, {kCategory, {0x4010, 0x1014, "CS", {"SHIELD", "SHIELD"}}, kFlag},
         true, false, "EXPLOSIVE||HIGH_THREAT||-", {E("Ability Assessment must have 1 value")}, {}},
        {"empty required text", {"OPERATOR"}, {kCategory, kAbility, {0x4010, 0x1015, "CS", {}}}, true, false,
         "EXPLOSIVE|SHIELD|||-", {E("Assessment Flag must have 1 value")}, {}},
        {"empty optional text is silent", {"OPERATOR"}, {kAbility, kFlag, {0x4010, 0x1013, "LT", {}}}, true, true,
         "|SHIELD|HIGH_THREAT||-", {}, {}},
        {"two descriptions do not fail the read", {"OPERATOR"},
         {kAbility, kFlag, {0x4010, 0x1013, "LT", {"a", "b"}}}, true, true, "|SHIELD|HIGH_THREAT||-",
         {E("Threat Category Description must have 1 value")}, {}},
        {"description and probability", {"OPERATOR"},
         {kAbility, kFlag, {0x4010, 0x1013, "LT", {"in the lining"}}, {0x4010, 0x1016, "FL", {"0.25"}}}, true, true,
         "|SHIELD|HIGH_THREAT|in the lining|0.25", {}, {}},
        {"probability out of range is stored", {"OPERATOR"}, {kAbility, kFlag, {0x4010, 0x1016, "FL", {"1.5"}}},
         true, true, "|SHIELD|HIGH_THREAT||1.5", {}, {}},
        {"two probabilities: error, read succeeds", {"OPERATOR"},
         {kAbility, kFlag, {0x4010, 0x1016, "FL", {"0.1", "0.2"}}}, true, true, "|SHIELD|HIGH_THREAT||-",
         {E("Assessment Probability must have 1 value")}, {}},
        {"WEAPON becomes PI", {"MACHINE"}, {{0x4010, 0x1012, "CS", {"WEAPON"}}, kAbility, kFlag}, true, true,
         "PI|SHIELD|HIGH_THREAT||-", {}, {W("Threat Category WEAPON removed in V02A, setting to PROHIBITED ITEM")}},
        {"lenient read converts too", {"MACHINE"}, {{0x4010, 0x1012, "CS", {"EMERGING 3"}}}, false, true,
         "OTHER||||-", {}, {W("Threat Category EMERGING 3 removed in V03, setting to OTHER")}},
        {"text outside the list is kept", {"MACHINE"}, {{0x4010, 0x1012, "CS", {"DRONE PART"}}, kAbility, kFlag}, true,
         true, "DRONE PART|SHIELD|HIGH_THREAT||-", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager top;
        AttributeManager& threat = ThreatItem(top, c.tdrType);
        AddSequence(threat, 0x4010, 0x1038, {c.item});
        Module module;
        module.GetAssessments().SetSize(1, false);  // a lenient read updates this item in place
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(threat, log) : module.UpdateAttributes(threat, log);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Describe(module), c.described);
        EXPECT_EQ(ErrorTexts(log), c.errors);
        EXPECT_EQ(WarningTexts(log), c.warnings);
    }
}

// The machine-report condition only reads: it takes a const manager (an item of a
// const report answers with the report's TDR Type) and marks nothing as used.
static_assert(std::is_same<decltype(TDRTypes::IsMachineTDR(std::declval<const AttributeManager&>())), bool>::value,
              "IsMachineTDR takes a const manager");

TEST(AssessmentSequence, MachineConditionReadsAConstTree)
{
    const struct {
        std::vector<std::string> tdrType;
        bool bMachine;
    } cases[] = {{{"MACHINE"}, true}, {{"OPERATOR"}, false}, {{}, false}, {{"MACHINE", "OPERATOR"}, false},
                 {{"machine"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tdrType.empty() ? std::string("no TDR Type") : c.tdrType[0]);
        AttributeManager top;
        const AttributeManager& threat = ThreatItem(top, c.tdrType);
        const AttributeManager& constTop = top;
        const std::uint64_t nUsed = top.GetNumberOfAttributes(false, AttributeManager::enumSelectUsed);
        EXPECT_EQ(TDRTypes::IsMachineTDR(threat), c.bMachine);
        EXPECT_EQ(TDRTypes::IsMachineTDR(constTop), c.bMachine);
        EXPECT_EQ(top.GetNumberOfAttributes(false, AttributeManager::enumSelectUsed), nUsed);
    }
}

TEST(AssessmentSequence, CategoryTextsOfOlderVersions)
{
    struct Case {
        const char* pRead;
        const char* pStored;
        const char* pWarning;  // null: none
        Item::THREAT_CATEGORY nCategory;
    };
    const char* const kV02A = "Threat Category %s removed in V02A, setting to PROHIBITED ITEM";
    const char* const kV03 = "Threat Category %s removed in V03, setting to OTHER";
    const Case cases[] = {
        {"LIQUID", "PI", kV02A, Item::enumProhibitedItem},
        {"WEAPON", "PI", kV02A, Item::enumProhibitedItem},
        {"EMERGING 1", "OTHER", kV03, Item::enumOther},
        {"EMERGING 4", "OTHER", kV03, Item::enumOther},
        {"3D PRINTED PI", "OTHER", kV03, Item::enumOther},
        {"AMMUNITION PI", "OTHER", kV03, Item::enumOther},
        {"BATTERIES PI", "OTHER", kV03, Item::enumOther},
        {"BLUNTS PI", "OTHER", kV03, Item::enumOther},
        {"GRENADE PI", "OTHER", kV03, Item::enumOther},
        {"SHARPS PI", "OTHER", kV03, Item::enumOther},
        {"WEAPONS PI", "OTHER", kV03, Item::enumOther},
        {"PHARMACEUTICAL PI", "PHARMACEUTICAL", "Updated PHARMACEUTICAL PI to PHARMACEUTICAL",
         Item::enumPharmaceutical},
        {"OTHER PI", "OTHER", "Updated OTHER PI to OTHER", Item::enumOther},
        {"PROHIBITED ITEM", "PI", "Updated PROHIBITED ITEM to PI", Item::enumProhibitedItem},
        {"EXPLOSIVE", "EXPLOSIVE", nullptr, Item::enumExplosive},
        {"PI", "PI", nullptr, Item::enumProhibitedItem},
        {"CONTRABAND", "CONTRABAND", nullptr, Item::enumContraband},
        {"ANOMALY", "ANOMALY", nullptr, Item::enumAnomaly},
        {"LAPTOP", "LAPTOP", nullptr, Item::enumLaptop},
        {"PHARMACEUTICAL", "PHARMACEUTICAL", nullptr, Item::enumPharmaceutical},
        {"Weapon", "Weapon", nullptr, Item::enumUnknownThreatCategory},  // exact comparison
        {"WEAPON ", "WEAPON ", nullptr, Item::enumUnknownThreatCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pRead);
        ErrorLog log;
        EXPECT_EQ(Text(TDRTypes::NormalizeThreatCategory(DcsString(c.pRead), log)), c.pStored);
        std::vector<std::string> warnings;
        if (c.pWarning) {
            std::string text(c.pWarning);
            const size_t n = text.find("%s");
            if (n != std::string::npos)
                text.replace(n, 2, c.pRead);
            warnings.push_back(W(text));
        }
        EXPECT_EQ(WarningTexts(log), warnings);
        EXPECT_EQ(log.NumErrors(), 0);
        if (c.pWarning) {
            EXPECT_NE(Warnings(log)[0].find("CS (4010, 1012)"), std::string::npos) << Warnings(log)[0];
        }

        // Read from a data set and written back as the stored text.
        AttributeManager top;
        AttributeManager& threat = ThreatItem(top, {"MACHINE"});
        AddSequence(threat, 0x4010, 0x1038, {{{0x4010, 0x1012, "CS", {c.pRead}}, kAbility, kFlag}});
        Module module;
        EXPECT_TRUE(module.SetAttributes(threat, log));
        ASSERT_EQ(module.GetAssessments().GetSize(), 1u);
        EXPECT_EQ(module.GetAssessments()[0].GetThreatCategory(), c.nCategory);
        if (c.nCategory == Item::enumUnknownThreatCategory)
            continue;
        AttributeManager out;
        EXPECT_TRUE(module.GetAttributes(out, log));
        AttributeSequence* pWritten = nullptr;
        ASSERT_TRUE(out.FindAttribute(Tag(0x4010, 0x1038), pWritten, false));
        const std::string prefix = "(4010,1012) CS " + std::string(c.pStored) + "|";
        EXPECT_EQ(Dump(SeqItem(pWritten, 0)).rfind(prefix, 0), 0u) << Dump(SeqItem(pWritten, 0));
    }
}

TEST(AssessmentSequence, SettersRefuseValuesOutsideTheirTables)
{
    Item item;
    ASSERT_TRUE(item.SetThreatCategory(Item::enumLaptop));
    ASSERT_TRUE(item.SetAbilityAssessment(Item::enumNoInterference));
    ASSERT_TRUE(item.SetAssessmentFlag(Item::enumUnknown));
    ASSERT_TRUE(item.SetAssessmentProbability(0.5f));
    const std::string before = Describe(item);
    EXPECT_EQ(before, "LAPTOP|NO_INTERFERENCE|UNKNOWN||0.5");
    for (int n : {INT_MIN, -1, 0, 8, INT_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(item.SetThreatCategory(static_cast<Item::THREAT_CATEGORY>(n)));
        EXPECT_FALSE(item.SetAbilityAssessment(static_cast<Item::ABILITY_ASSESSMENT>(n == 8 ? 3 : n)));
        EXPECT_FALSE(item.SetAssessmentFlag(static_cast<Item::ASSESSMENT_FLAG>(n == 8 ? 5 : n)));
        EXPECT_EQ(Describe(item), before);
    }
    for (float f : {-0.0001f, 1.0001f, -1.0f}) {
        EXPECT_FALSE(item.SetAssessmentProbability(f));
        EXPECT_EQ(Describe(item), before);
    }
    EXPECT_TRUE(item.SetAssessmentProbability(1.0f));
    EXPECT_TRUE(item.SetAssessmentProbability(0.0f));
    EXPECT_EQ(item.GetAssessmentProbability(), 0.0f);
    item.DeleteAssessmentProbability();
    EXPECT_EQ(item.GetAssessmentProbability(), -1.0f);

    // Every value of each table round-trips through its text.
    const char* const kCategories[] = {"", "EXPLOSIVE", "PI", "CONTRABAND", "ANOMALY", "LAPTOP", "OTHER",
                                       "PHARMACEUTICAL"};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_TRUE(item.SetThreatCategory(static_cast<Item::THREAT_CATEGORY>(n)));
        EXPECT_EQ(Text(item.GetThreatCategoryAsString()), kCategories[n]);
        EXPECT_EQ(item.GetThreatCategory(), n);
    }
    const char* const kFlags[] = {"", "HIGH_THREAT", "THREAT", "NO_THREAT", "UNKNOWN"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(item.SetAssessmentFlag(static_cast<Item::ASSESSMENT_FLAG>(n)));
        EXPECT_EQ(Text(item.GetAssessmentFlagAsString()), kFlags[n]);
        EXPECT_EQ(item.GetAssessmentFlag(), n);
    }
    EXPECT_TRUE(item.SetAbilityAssessment(Item::enumShield));
    EXPECT_EQ(Text(item.GetAbilityAssessmentAsString()), "SHIELD");
    EXPECT_EQ(item.GetAbilityAssessment(), Item::enumShield);
}

TEST(AssessmentSequence, SequenceReadsAndWrites)
{
    struct Case {
        const char* pName;
        int nItems;  // -1: no Assessment Sequence
        bool bStrict;
        bool bResult;
        std::string described;  // the module held two items before
        std::vector<std::string> errors;
    };
    const std::string kHeld = "PI|SHIELD|THREAT|old|0.5;ANOMALY|SHIELD|THREAT||-";
    const Case cases[] = {
        {"absent, strict", -1, true, false, "", {E("Missing required attribute Assessment Sequence")}},
        {"absent, lenient", -1, false, true, kHeld, {}},
        {"no items, strict", 0, true, false, "", {E("Assessment Sequence must have at least 1 item")}},
        {"no items, lenient", 0, false, false, kHeld, {E("Assessment Sequence must have at least 1 item")}},
        {"two items, lenient: updated in place", 2, false, true,
         "EXPLOSIVE|NO_INTERFERENCE|THREAT|old|0.5;EXPLOSIVE|NO_INTERFERENCE|THREAT||-", {}},
        {"three items, lenient: rebuilt", 3, false, true,
         "EXPLOSIVE|NO_INTERFERENCE|||-;EXPLOSIVE|NO_INTERFERENCE|||-;EXPLOSIVE|NO_INTERFERENCE|||-", {}},
        {"two items, strict: emptied first", 2, true, false,
         "EXPLOSIVE|NO_INTERFERENCE|||-;EXPLOSIVE|NO_INTERFERENCE|||-",
         {E("Missing required attribute Assessment Flag"), E("Missing required attribute Assessment Flag")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager top;
        AttributeManager& threat = ThreatItem(top, {"OPERATOR"});
        if (c.nItems >= 0)
            AddSequence(threat, 0x4010, 0x1038,
                        std::vector<std::vector<Elem>>(c.nItems, {{0x4010, 0x1012, "CS", {"EXPLOSIVE"}},
                                                                   {0x4010, 0x1014, "CS", {"NO_INTERFERENCE"}}}));
        Module module;
        Item first;
        first.SetThreatCategory(Item::enumProhibitedItem);
        first.SetAbilityAssessment(Item::enumShield);
        first.SetAssessmentFlag(Item::enumThreat);
        first.SetThreatCategoryDescription(DcsLongText("old"));
        first.SetAssessmentProbability(0.5f);
        Item second;
        second.SetThreatCategory(Item::enumAnomaly);
        second.SetAbilityAssessment(Item::enumShield);
        second.SetAssessmentFlag(Item::enumThreat);
        ASSERT_TRUE(module.AddAssessment(first));
        ASSERT_TRUE(module.AddAssessment(second));
        ASSERT_EQ(Describe(module), kHeld);
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(threat, log) : module.UpdateAttributes(threat, log);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Describe(module), c.described);
        EXPECT_EQ(ErrorTexts(log), c.errors);
    }
}

TEST(AssessmentSequence, WriteValidateAndPath)
{
    Module module;
    Item item;
    item.SetThreatCategory(Item::enumContraband);
    item.SetAbilityAssessment(Item::enumNoInterference);
    item.SetAssessmentFlag(Item::enumNoThreat);
    item.SetThreatCategoryDescription(DcsLongText("three packets"));
    item.SetAssessmentProbability(0.75f);
    module.AddAssessment(item);
    module.AddAssessment(Item());

    AttributeManager out;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(out, log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(out.FindAttribute(Tag(0x4010, 0x1038), pSequence, false));
    ASSERT_EQ(pSequence->GetNumberOfItems(), 2u);
    EXPECT_EQ(Dump(SeqItem(pSequence, 0)),
              "(4010,1012) CS CONTRABAND|(4010,1013) LT three packets|(4010,1014) CS NO_INTERFERENCE|"
              "(4010,1015) CS NO_THREAT|(4010,1016) FL 0.75");
    EXPECT_EQ(Dump(SeqItem(pSequence, 1)), "");  // nothing for empty values
    EXPECT_EQ(log.NumErrors(), 0);

    // The second item lacks ability and flag; its category is required only in a
    // machine report. Errors carry the sequence path.
    for (const char* pType : {"MACHINE", "OPERATOR"}) {
        SCOPED_TRACE(pType);
        AttributeManager top;
        AttributeManager& threat = ThreatItem(top, {pType});
        ErrorLog check;
        EXPECT_FALSE(module.IsValid(threat, check));
        std::vector<std::string> expected;
        if (std::string(pType) == "MACHINE")
            expected.push_back(E("Threat Category is required"));
        expected.push_back(E("Ability Assessment is required"));
        expected.push_back(E("Assessment Flag is required"));
        EXPECT_EQ(ErrorTexts(check), expected);
        EXPECT_EQ(Errors(check).back(), "Error: Assessment Flag is required [Path: SQ (4010, 1038) -> CS (4010, 1015)]");
    }

    // Texts that fail their value checks, and a probability out of range.
    Item bad;
    bad.SetAssessmentFlag(Item::enumThreat);
    bad.SetAbilityAssessment(Item::enumShield);
    AttributeManager top;
    AttributeManager& threat = ThreatItem(top, {"MACHINE"});
    AddSequence(threat, 0x4010, 0x1038,
                {{{0x4010, 0x1012, "CS", {"DRONE PART"}}, kAbility, {0x4010, 0x1015, "CS", {"UNKNOWN"}},
                  {0x4010, 0x1016, "FL", {"1.5"}}}});
    Module read;
    EXPECT_TRUE(read.SetAttributes(threat, log));
    ErrorLog check;
    EXPECT_FALSE(read.IsValid(threat, check));
    EXPECT_EQ(ErrorTexts(check), std::vector<std::string>{E("Assessment Probability is invalid")});
    EXPECT_EQ(read.GetAssessments()[0].GetThreatCategory(), Item::enumUnknownThreatCategory);

    // Lower-case category and flag: kept when read, refused by the check and by the write.
    AttributeManager top2;
    AttributeManager& threat2 = ThreatItem(top2, {"OPERATOR"});
    AddSequence(threat2, 0x4010, 0x1038,
                {{{0x4010, 0x1012, "CS", {"weapon"}}, kAbility, {0x4010, 0x1015, "CS", {"threat"}}}});
    Module lower;
    ErrorLog readLog;
    EXPECT_TRUE(lower.SetAttributes(threat2, readLog));
    EXPECT_EQ(readLog.NumWarnings(), 0);
    EXPECT_EQ(Text(lower.GetAssessments()[0].GetThreatCategoryAsString()), "weapon");
    ErrorLog lowerCheck;
    EXPECT_FALSE(lower.IsValid(threat2, lowerCheck));
    EXPECT_EQ(ErrorTexts(lowerCheck),
              (std::vector<std::string>{E("Threat Category is invalid"), E("Assessment Flag is invalid")}));
    AttributeManager lowerOut;
    ErrorLog writeLog;
    EXPECT_FALSE(lower.GetAttributes(lowerOut, writeLog));
    EXPECT_EQ(ErrorTexts(writeLog),
              (std::vector<std::string>{E("Threat Category is invalid"), E("Assessment Flag is invalid")}));

    // An empty module writes nothing and fails the check.
    Module empty;
    AttributeManager emptyOut;
    ErrorLog emptyLog;
    EXPECT_TRUE(empty.GetAttributes(emptyOut, emptyLog));
    EXPECT_EQ(Dump(emptyOut), "");
    EXPECT_FALSE(empty.IsValid(emptyOut, emptyLog));
    EXPECT_EQ(Errors(emptyLog), std::vector<std::string>{"Error: Assessment Sequence is required [SQ (4010, 1038)]"});
}

TEST(AssessmentSequence, CopiesAndComparison)
{
    Item a;
    a.SetThreatCategory(Item::enumExplosive);
    a.SetAbilityAssessment(Item::enumShield);
    a.SetAssessmentFlag(Item::enumThreat);
    a.SetAssessmentProbability(0.5f);
    struct Case {
        float fProbability;  // < 0: none
        bool bEqual;
    };
    const Case cases[] = {{0.5f, true}, {0.500009f, true}, {0.50002f, false}, {-1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fProbability);
        Item b(a);
        if (c.fProbability < 0)
            b.DeleteAssessmentProbability();
        else
            b.SetAssessmentProbability(c.fProbability);
        EXPECT_EQ(a == b, c.bEqual);
        EXPECT_EQ(a != b, !c.bEqual);
    }
    Item b(a);
    b.SetThreatCategoryDescription(DcsLongText("x"));
    EXPECT_TRUE(a != b);

    // An item without probability assigned over one with: none afterwards.
    Item none;
    Item target(a);
    target = none;
    EXPECT_EQ(target.GetAssessmentProbability(), -1.0f);
    EXPECT_TRUE(target == none);

    // Module copies are deep; sizes and order count.
    Module m1;
    m1.AddAssessment(a);
    m1.AddAssessment(none);
    Module m2(m1);
    EXPECT_TRUE(m1 == m2);
    m2.GetAssessments()[1].SetAssessmentFlag(Item::enumUnknown);
    EXPECT_TRUE(m1 != m2);
    EXPECT_EQ(m1.GetAssessments()[1].GetAssessmentFlag(), Item::enumUnknownAssessmentFlag);
    m2 = m1;
    EXPECT_TRUE(m1 == m2);
    Module reversed;
    reversed.AddAssessment(none);
    reversed.AddAssessment(a);
    EXPECT_TRUE(m1 != reversed);
    Array1D<Item> items;
    EXPECT_TRUE(m1.GetAssessments(items));
    EXPECT_EQ(items.GetSize(), 2u);
    EXPECT_TRUE(reversed.SetAssessments(items));
    EXPECT_TRUE(m1 == reversed);
    m1.FreeMemory();
    EXPECT_EQ(m1.GetAssessments().GetSize(), 0u);
}

TEST(AssessmentSequence, AppendGrowsByHalf)
{
    Module module;
    const uint32_t kCapacities[] = {3, 3, 3, 4, 6, 6, 9};
    Item item;
    for (uint32_t n = 0; n < 7; ++n) {
        item.SetAssessmentProbability(static_cast<float>(n) / 10.0f);
        ASSERT_TRUE(module.AddAssessment(item));
        EXPECT_EQ(module.GetAssessments().GetSize(), n + 1);
        EXPECT_EQ(module.GetAssessments().GetCapacity(), kCapacities[n]) << n;
    }
    for (uint32_t n = 0; n < 7; ++n)
        EXPECT_FLOAT_EQ(module.GetAssessments()[n].GetAssessmentProbability(), static_cast<float>(n) / 10.0f);
}

}  // namespace assessment_sequence_test
