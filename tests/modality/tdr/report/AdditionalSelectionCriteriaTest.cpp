// Additional inspection selection criteria: strict and lenient reads, the RANDOM +
// MACHINE rule wherever TDR Type stands, write, check, copy and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestUtil.h"
#include "attributes/Attributes.h"
#include "modality/tdr/AdditionalSelectionCriteria.h"

using namespace ZORVA;
using ModulesTest::Elem;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::Warnings;
using ReportTest::Contains;
using ReportTest::Joined;
typedef TDRTypes::AdditionalInspectionSelectionCriteria Criteria;

namespace {

const char* const kMethodsRequiredRead =
    "Additional Inspection Selection Criteria 'Inspection Method Sequence' required if 'Inspection Selection "
    "Criteria'=RANDOM and 'TDR Type'=MACHINE";
const char* const kMethodsRequiredCheck =
    "Additional Inspection Method Sequence required if 'Inspection Selection Criteria'=RANDOM and 'TDR "
    "Type'=MACHINE";
const char* const kInvalidCriteria =
    "Additional Inspection Selection Criteria invalid value for 'Additional Inspection Selection Criteria' Value=%s "
    "must be one of RANDOM/BEHAVIORAL/ALL";

std::string InvalidCriteria(const std::string& value)
{
    std::string s = kInvalidCriteria;
    return s.replace(s.find("%s"), 2, value);
}

Array1D<AitSecondaryInspectionCodeSequence> Methods(int n)
{
    Array1D<AitSecondaryInspectionCodeSequence> v;
    for (int i = 0; i < n; ++i) {
        AitSecondaryInspectionCodeSequence code;
        code.SetCodeValue(DcsShortString(("M" + std::to_string(i)).c_str()));
        code.SetCodeMeaning(DcsLongString("Hand search"));
        v.Add(code);
    }
    return v;
}

// Adds a method sequence of n items written by the module itself.
void AddMethods(AttributeManager& manager, int n)
{
    Criteria writer;
    writer.SetAdditionalInspectionMethodSequence(Methods(n));
    ErrorLog log;
    AttributeManager scratch;
    ASSERT_TRUE(writer.GetAttributes(scratch, log)) << Joined(Errors(log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(scratch.FindAttribute(Tag(0x4010, 0x106F), pSequence));
    manager.AddAttribute(*pSequence);
}

}  // namespace

TEST(AdditionalInspectionSelectionCriteriaTest, Reads)
{
    struct Row {
        const char* pName;
        std::vector<Elem> elements;
        int nMethods;          // method items in the data set (-1: a sequence without items)
        bool bStrict;
        bool bResult;
        bool bPerformed;
        int nCriteria;
        int nHeldMethods;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const std::vector<Row> rows = {
        {"yes and random with methods", {{0x4010, 0x106D, "CS", {"YES"}}, {0x4010, 0x106E, "CS", {"RANDOM"}}}, 2,
         true, true, true, 1, 2, {}, {}},
        {"no", {{0x4010, 0x106D, "CS", {"NO"}}}, 0, true, true, false, 0, 0, {}, {}},
        {"every criterion text", {{0x4010, 0x106D, "CS", {"YES"}}, {0x4010, 0x106E, "CS", {"THREAT_LEVEL"}}}, 0,
         true, true, true, 6, 0, {}, {}},
        {"owner risk", {{0x4010, 0x106D, "CS", {"YES"}}, {0x4010, 0x106E, "CS", {"OWNER_RISK"}}}, 0, true, true,
         true, 4, 0, {}, {}},
        {"lower-case yes is read but fails the CS check",
         {{0x4010, 0x106D, "CS", {"yes"}}, {0x4010, 0x106E, "CS", {"flight_risk"}}}, 0, true, false, true, 5, 0,
         {"Additional Screening Performed IsValid Failed", "Additional Inspection Selection Criteria IsValid Failed"},
         {}},
        {"TRUE is no flag text",
         {{0x4010, 0x106D, "CS", {"TRUE"}}}, 0, true, false, false, 0, 0,
         {"Additional Inspection Selection Criteria invalid value for 'Additional Screening Performed' Value=TRUE"},
         {}},
        {"flag absent, strict", {}, 0, true, false, false, 0, 0, {"required attribute not found"}, {}},
        {"flag absent, lenient", {}, 0, false, true, false, 0, 0, {}, {}},
        {"performed without criterion, strict", {{0x4010, 0x106D, "CS", {"YES"}}}, 0, true, false, true, 0, 0,
         {"Additional Inspection Selection Criteria required if 'Additional Screening Performed'=TRUE"}, {}},
        {"performed without criterion, lenient", {{0x4010, 0x106D, "CS", {"YES"}}}, 0, false, true, true, 0, 0, {},
         {}},
        {"criterion OTHER", {{0x4010, 0x106D, "CS", {"YES"}}, {0x4010, 0x106E, "CS", {"OTHER"}}}, 0, true, false,
         true, 0, 0, {InvalidCriteria("OTHER")}, {}},
        {"criterion present without value",
         {{0x4010, 0x106D, "CS", {"YES"}}, {0x4010, 0x106E, "CS", {}}}, 0, true, false, true, 0, 0,
         {InvalidCriteria("")}, {"optional attribute has VM=0"}},
        {"method sequence without items", {{0x4010, 0x106D, "CS", {"NO"}}}, -1, true, true, false, 0, 0, {},
         {"optional sequence attribute has no items"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pName);
        AttributeManager manager;
        Fill(manager, r.elements);
        if (r.nMethods > 0) {
            AddMethods(manager, r.nMethods);
        } else if (r.nMethods < 0) {
            AttributeSequence empty;
            empty.SetTag(Tag(0x4010, 0x106F));
            manager.AddAttribute(empty);
        }
        Criteria criteria;
        ErrorLog log;
        EXPECT_EQ(r.bStrict ? criteria.SetAttributes(manager, log) : criteria.UpdateAttributes(manager, log),
                  r.bResult);
        EXPECT_EQ(criteria.GetAdditionalScreeningPerformed(), r.bPerformed);
        EXPECT_EQ(criteria.GetAdditionalInspectionSelectionCriteria(), r.nCriteria);
        Array1D<AitSecondaryInspectionCodeSequence> methods;
        criteria.GetAdditionalInspectionMethodSequence(methods);
        EXPECT_EQ(methods.GetSize(), static_cast<uint32_t>(r.nHeldMethods));
        EXPECT_EQ(Errors(log).size(), r.errors.size()) << Joined(Errors(log));
        for (const std::string& e : r.errors)
            EXPECT_TRUE(Contains(Errors(log), e)) << e << "\n" << Joined(Errors(log));
        EXPECT_EQ(Warnings(log).size(), r.warnings.size()) << Joined(Warnings(log));
        for (const std::string& w : r.warnings)
            EXPECT_TRUE(Contains(Warnings(log), w)) << w << "\n" << Joined(Warnings(log));
    }
}

TEST(AdditionalInspectionSelectionCriteriaTest, ReadsIntoOrFromEmpty)
{
    // The strict read starts empty; the lenient read keeps what the data set lacks,
    // and an unknown criterion text keeps the criterion held.
    AttributeManager manager;
    Fill(manager, {{0x4010, 0x106D, "CS", {"NO"}}, {0x4010, 0x106E, "CS", {"SOMETIMES"}}});
    for (bool bStrict : {true, false}) {
        Criteria criteria;
        criteria.SetAdditionalScreeningPerformed(true);
        criteria.SetAdditionalInspectionSelectionCriteria(Criteria::enumBehavioral);
        criteria.SetAdditionalInspectionMethodSequence(Methods(2));
        ErrorLog log;
        EXPECT_FALSE(bStrict ? criteria.SetAttributes(manager, log) : criteria.UpdateAttributes(manager, log));
        EXPECT_FALSE(criteria.GetAdditionalScreeningPerformed());
        EXPECT_EQ(criteria.GetAdditionalInspectionSelectionCriteria(), bStrict ? 0 : 2) << bStrict;
        Array1D<AitSecondaryInspectionCodeSequence> methods;
        criteria.GetAdditionalInspectionMethodSequence(methods);
        EXPECT_EQ(methods.GetSize(), bStrict ? 0u : 2u);
        EXPECT_TRUE(Contains(Errors(log), InvalidCriteria("SOMETIMES")));
    }
}

TEST(AdditionalInspectionSelectionCriteriaTest, RandomNeedsMethodsInMachineReports)
{
    // Where TDR Type stands and what it says decides whether RANDOM without methods is
    // an error, in the strict read and in the check alike; the lenient read never asks.
    enum Where { kTop, kItemOnly, kModuleInItem };
    struct Row {
        const char* pTDRType;  // null: none
        Where where;
        bool bError;
    } const rows[] = {
        {"MACHINE", kTop, true},
        {"ATR", kTop, false},
        {"machine", kTop, false},
        {"OPERATOR", kTop, false},
        {nullptr, kTop, false},
        {"MACHINE", kItemOnly, false},      // a threat item's Originating TDR Type
        {"MACHINE", kModuleInItem, true},   // read from an item: the report's TDR Type
        {"OPERATOR", kModuleInItem, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pTDRType ? r.pTDRType : "(none)") + " at " + std::to_string(r.where));
        AttributeManager top;
        AttributeSequence sequence;
        sequence.SetTag(Tag(0x4010, 0x1038));
        AttributeManager* pItem = sequence.AppendItem(&top);
        const std::vector<Elem> module = {{0x4010, 0x106D, "CS", {"YES"}}, {0x4010, 0x106E, "CS", {"RANDOM"}}};
        AttributeManager& moduleManager = r.where == kModuleInItem ? *pItem : top;
        Fill(moduleManager, module);
        if (r.pTDRType)
            Fill(r.where == kItemOnly ? *pItem : top, {{0x4010, 0x1027, "CS", {r.pTDRType}}});
        Criteria criteria;
        ErrorLog log;
        EXPECT_EQ(criteria.SetAttributes(moduleManager, log), !r.bError);
        EXPECT_EQ(Contains(Errors(log), kMethodsRequiredRead), r.bError) << Joined(Errors(log));
        EXPECT_EQ(criteria.GetAdditionalInspectionSelectionCriteria(), Criteria::enumRandom);
        ErrorLog lenient;
        EXPECT_TRUE(criteria.UpdateAttributes(moduleManager, lenient));
        ErrorLog check;
        EXPECT_EQ(criteria.IsValid(moduleManager, check), !r.bError);
        EXPECT_EQ(Contains(Errors(check), kMethodsRequiredCheck), r.bError) << Joined(Errors(check));
        EXPECT_EQ(check.NumErrors(), r.bError ? 1 : 0);
        // With a method the rule holds.
        criteria.SetAdditionalInspectionMethodSequence(Methods(1));
        ErrorLog withMethod;
        EXPECT_TRUE(criteria.IsValid(moduleManager, withMethod)) << Joined(Errors(withMethod));
    }
}

TEST(AdditionalInspectionSelectionCriteriaTest, WriteCheckAndSetters)
{
    struct Row {
        bool bPerformed;
        int nCriteria;
        int nMethods;
        std::string dump;  // what the write leaves (sequence items not shown)
        bool bValid;
    } const rows[] = {
        {false, 0, 0, "(4010,106D) CS NO", true},
        {true, 0, 0, "(4010,106D) CS YES", false},
        {true, 3, 0, "(4010,106D) CS YES|(4010,106E) CS ALL", true},
        {true, 5, 2, "(4010,106D) CS YES|(4010,106E) CS FLIGHT_RISK|(4010,106F) SQ ", true},
        {false, 2, 0, "(4010,106D) CS NO|(4010,106E) CS BEHAVIORAL", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dump);
        Criteria criteria;
        EXPECT_TRUE(criteria.SetAdditionalScreeningPerformed(r.bPerformed));
        EXPECT_TRUE(criteria.SetAdditionalInspectionSelectionCriteria(
            static_cast<Criteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA>(r.nCriteria)));
        criteria.SetAdditionalInspectionMethodSequence(Methods(r.nMethods));
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(criteria.GetAttributes(manager, log)) << Joined(Errors(log));
        EXPECT_EQ(ModulesTest::Dump(manager), r.dump);
        ErrorLog check;
        EXPECT_EQ(criteria.IsValid(manager, check), r.bValid);
        if (!r.bValid) {
            EXPECT_TRUE(Contains(Errors(check),
                                 "Additional Inspection Selection Criteria cannot be set to an invalid value when "
                                 "Additional Screening Performed is true."));
        }
        // What was written reads back equal.
        Criteria back;
        ErrorLog readLog;
        back.SetAttributes(manager, readLog);
        EXPECT_TRUE(back == criteria) << Joined(Errors(readLog));
        EXPECT_FALSE(back != criteria);
    }

    // The setter refuses numbers outside its table and keeps the criterion.
    Criteria criteria;
    ASSERT_TRUE(criteria.SetAdditionalInspectionSelectionCriteria(Criteria::enumAll));
    for (int n : {-1, 7, 13, 2147483647}) {
        EXPECT_FALSE(criteria.SetAdditionalInspectionSelectionCriteria(
            static_cast<Criteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA>(n)))
            << n;
        EXPECT_EQ(criteria.GetAdditionalInspectionSelectionCriteria(), Criteria::enumAll);
    }
    const char* const texts[] = {"", "RANDOM", "BEHAVIORAL", "ALL", "OWNER_RISK", "FLIGHT_RISK", "THREAT_LEVEL"};
    for (int n = 0; n <= 6; ++n) {
        ASSERT_TRUE(criteria.SetAdditionalInspectionSelectionCriteria(
            static_cast<Criteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA>(n)));
        EXPECT_EQ(ModulesTest::Text(criteria.GetAdditionalInspectionSelectionCriteriaAsString()), texts[n]);
    }
    criteria.DeleteAdditionalInspectionSelectionCriteria();
    EXPECT_EQ(criteria.GetAdditionalInspectionSelectionCriteria(), 0);
    EXPECT_EQ(ModulesTest::Text(criteria.GetAdditionalScreeningPerformedAsString()), "NO");

    // Copies are deep and compare by every value.
    Criteria a;
    a.SetAdditionalScreeningPerformed(true);
    a.SetAdditionalInspectionSelectionCriteria(Criteria::enumRandom);
    a.SetAdditionalInspectionMethodSequence(Methods(2));
    Criteria b(a);
    EXPECT_TRUE(a == b);
    Array1D<AitSecondaryInspectionCodeSequence> other = Methods(2);
    other[1].SetCodeValue(DcsShortString("X"));
    b.SetAdditionalInspectionMethodSequence(other);
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    b.DeleteAdditionalInspectionMethodSequence();
    EXPECT_TRUE(a != b);
    Criteria c;
    c = a;
    c.SetAdditionalScreeningPerformed(false);
    EXPECT_TRUE(a != c);
    c.FreeMemory();
    EXPECT_TRUE(c == Criteria());
}
