// Inspection selection criteria: the criteria text, the methods and the rule that a
// random selection in a machine report needs a method.
#include <gtest/gtest.h>

#include "ItineraryTestUtil.h"
#include "modules/SelectionCriteriaModule.h"

using namespace ZORVA;
using namespace ItineraryTest;

namespace {

typedef InspectionSelectionCriteria ISC;

const char* const kNotFound = "Error: Inspection Selection Criteria attribute was not found [CS (4010, 107C)]";
const char* const kRequiredWhenRandom =
    "Inspection Selection Criteria 'Secondary Inspection Method' is required when Selection Criteria=RANDOM and TDR "
    "Type=MACHINE";

const Attr kMachine = {0x4010, 0x1027, "CS", {"MACHINE"}};

// A module holding ALL with one method, the state the lenient reads start from.
ISC Held()
{
    ISC criteria;
    criteria.SetInspectionSelectionCriteria(ISC::enumAll);
    AttributeManager item;
    Fill(item, InspectionCode("H1", "Held"));
    Array1D<AitSecondaryInspectionCodeSequence> methods(1);
    ErrorLog log;
    methods[0].SetAttributes(item, log);
    criteria.SetSecondaryInspectionMethod(methods);
    return criteria;
}

std::string Methods(const ISC& criteria)
{
    std::string s;
    const Array1D<AitSecondaryInspectionCodeSequence>& methods = criteria.GetSecondaryInspectionMethod();
    for (uint32_t i = 0; i < methods.GetSize(); ++i)
        s += (i ? "," : "") + Text(methods[i].GetCodeValue());
    return s;
}

}  // namespace

TEST(InspectionSelectionCriteria, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> data;
        std::vector<std::vector<Attr>> methods;  // items of (4010,107D); none: no sequence
        bool bSequence;
        bool bStrict;
        std::vector<std::string> strictErrors;
        int nStrictCode;
        std::string strStrictMethods;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        int nLenientCode;
        std::string strLenientMethods;
        std::vector<std::string> warnings;  // of either read
    };
    const std::string bad =
        "Error: Inspection Selection Criteria Module bad 'Inspection Selection Criteria' must be RANDOM/BEHAVIORAL/ALL "
        "Value=random [CS (4010, 107C)]";
    const Case cases[] = {
        {"behavioral with two methods", {{0x4010, 0x107C, "CS", {"BEHAVIORAL"}}},
         {InspectionCode("T1", "Pat down"), InspectionCode("T2", "Swab")}, true, true, {}, 2, "T1,T2", true, {}, 2,
         "T1,T2", {}},
        {"no criteria: strict fails, lenient keeps", {}, {}, false, false, {kNotFound}, 0, "", true, {}, 3, "H1", {}},
        {"random in a machine report without methods", {{0x4010, 0x107C, "CS", {"RANDOM"}}, kMachine}, {}, false,
         false, {"Error: Secondary Inspection Method required sequence attribute not found [SQ (4010, 107D)]"}, 1, "",
         true, {}, 1, "H1", {}},
        {"random in a ground truth report needs no method",
         {{0x4010, 0x107C, "CS", {"RANDOM"}}, {0x4010, 0x1027, "CS", {"GROUND TRUTH"}}}, {}, false, true, {}, 1, "",
         true, {}, 1, "H1", {}},
        {"random without TDR Type needs no method", {{0x4010, 0x107C, "CS", {"RANDOM"}}}, {}, false, true, {}, 1, "",
         true, {}, 1, "H1", {}},
        {"lower-case criteria: not a valid CS, examined all the same",
         {{0x4010, 0x107C, "CS", {"random"}}, kMachine}, {}, false, false,
         {"Error: Inspection Selection Criteria attribute fails IsValid [CS (4010, 107C)]", bad}, 0, "", false,
         {"Error: (4010,107C) attribute fails IsValid [CS (4010, 107C)]", bad}, 0, "H1", {}},
        {"criteria without value", {{0x4010, 0x107C, "CS", {}}}, {}, false, false,
         {"Error: Inspection Selection Criteria Module 'Inspection Selection Criteria' cannot be empty. [CS (4010, "
          "107C)]"},
         0, "", false,
         {"Error: Inspection Selection Criteria Module 'Inspection Selection Criteria' cannot be empty. [CS (4010, "
          "107C)]"},
         3, "H1", {}},
        {"further criteria values are ignored", {{0x4010, 0x107C, "CS", {"ALL", "RANDOM"}}, kMachine}, {}, false, true,
         {}, 3, "", true, {}, 3, "H1", {}},
        {"method sequence without items", {{0x4010, 0x107C, "CS", {"ALL"}}}, {}, true, true, {}, 3, "", true, {}, 3,
         "H1",
         {"Warning: Secondary Inspection Method optional sequence attribute has no items [SQ (4010, 107D)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.data);
        if (c.bSequence || !c.methods.empty())
            AddSequence(manager, 0x4010, 0x107D, c.methods);

        ISC strict = Held();
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(strict.GetInspectionSelectionCriteria(), c.nStrictCode);
        EXPECT_EQ(Methods(strict), c.strStrictMethods);

        ISC lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Warnings(lenientLog), c.warnings);
        EXPECT_EQ(lenient.GetInspectionSelectionCriteria(), c.nLenientCode);
        EXPECT_EQ(Methods(lenient), c.strLenientMethods);
    }
}

// The TDR Type of the data set applies to criteria read from, written into or checked
// against one of its sequence items.
TEST(InspectionSelectionCriteria, TDRTypeOfTheTopLevelDataSet)
{
    AttributeManager top;
    Fill(top, {kMachine});
    AttributeSequence* pSequence = AddSequence(top, 0x0040, 0x0555, {{{0x4010, 0x107C, "CS", {"RANDOM"}}}, {}});
    AttributeManager& readItem = *(*pSequence)[0];
    AttributeManager& writeItem = *(*pSequence)[1];

    ISC criteria;
    ErrorLog log;
    EXPECT_FALSE(criteria.SetAttributes(readItem, log));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{
                  "Error: Secondary Inspection Method required sequence attribute not found [SQ (4010, 107D)]"});

    ErrorLog writeLog;
    EXPECT_FALSE(criteria.GetAttributes(writeItem, writeLog));
    EXPECT_EQ(Errors(writeLog), std::vector<std::string>{Err(kRequiredWhenRandom, "SQ", 0x4010, 0x107D)});
    EXPECT_EQ(Content(writeItem, 0x4010, 0x107C), "CS RANDOM");
    EXPECT_EQ(Content(writeItem, 0x4010, 0x107D), "-");

    ErrorLog checkLog;
    EXPECT_FALSE(criteria.IsValid(readItem, checkLog));
    EXPECT_EQ(Errors(checkLog), std::vector<std::string>{Err(kRequiredWhenRandom, "SQ", 0x4010, 0x107D)});

    // Without a machine report nothing is required.
    AttributeManager empty;
    ErrorLog emptyLog;
    EXPECT_TRUE(criteria.GetAttributes(empty, emptyLog));
    EXPECT_TRUE(criteria.IsValid(empty, emptyLog));
    EXPECT_EQ(Errors(emptyLog), std::vector<std::string>{});
}

TEST(InspectionSelectionCriteria, WriteReadBack)
{
    ISC criteria = Held();
    criteria.SetInspectionSelectionCriteria(ISC::enumRandom);
    AttributeManager manager;
    Fill(manager, {kMachine});
    ErrorLog log;
    ASSERT_TRUE(criteria.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
    ASSERT_TRUE(criteria.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_EQ(Content(manager, 0x4010, 0x107C), "CS RANDOM");
    EXPECT_EQ(Content(manager, 0x4010, 0x107D), "SQ <1 items>");

    ISC back;
    EXPECT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == criteria);
    EXPECT_FALSE(back != criteria);
    back.GetSecondaryInspectionMethod()[0].SetCodeValue(DcsShortString("Other"));
    EXPECT_FALSE(back == criteria);

    // A module without methods writes no sequence.
    ISC bare;
    bare.SetInspectionSelectionCriteria(ISC::enumBehavioral);
    AttributeManager bareManager;
    EXPECT_TRUE(bare.GetAttributes(bareManager, log));
    EXPECT_EQ(Content(bareManager, 0x4010, 0x107C), "CS BEHAVIORAL");
    EXPECT_EQ(Content(bareManager, 0x4010, 0x107D), "-");
}

TEST(InspectionSelectionCriteria, CodesOutsideTheListAreRefused)
{
    struct Case {
        int nCode;
        bool bAccepted;
        const char* pText;
    };
    const Case cases[] = {{0, true, ""},        {1, true, "RANDOM"}, {2, true, "BEHAVIORAL"},
                          {3, true, "ALL"},     {4, false, "ALL"},   {7, false, "ALL"},
                          {-1, false, "ALL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCode);
        ISC criteria;
        criteria.SetInspectionSelectionCriteria(ISC::enumAll);
        EXPECT_EQ(criteria.SetInspectionSelectionCriteria(static_cast<ISC::INSPECTION_SELECTION_CRITERIA>(c.nCode)),
                  c.bAccepted);
        EXPECT_EQ(Text(criteria.GetInspectionSelectionCriteriaAsString()), c.pText);
    }
}

TEST(InspectionSelectionCriteria, Validation)
{
    const std::string unknown = Err(
        "Inspection Selection Criteria Module 'Inspection Selection Criteria' cannot be unknown", "CS", 0x4010, 0x107C);

    ISC none;
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{unknown});

    ISC random;
    random.SetInspectionSelectionCriteria(ISC::enumRandom);
    EXPECT_TRUE(random.IsValid());  // the argument-less check ignores the TDR Type

    // One bad method out of two: its own messages, then one line for the sequence,
    // all under the sequence's path.
    ISC twoMethods = Held();
    Array1D<AitSecondaryInspectionCodeSequence>& methods = twoMethods.GetSecondaryInspectionMethod();
    Array1D<AitSecondaryInspectionCodeSequence> copy(2);
    copy[0] = methods[0];
    copy[1] = methods[0];
    copy[1].SetCodeValue(DcsShortString(""));
    twoMethods.SetSecondaryInspectionMethod(copy);
    EXPECT_FALSE(twoMethods.IsValid());
    ErrorLog methodLog;
    EXPECT_FALSE(twoMethods.IsValid(manager, methodLog));
    const std::vector<std::string> errors = Errors(methodLog);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), ItemErr("Conditional attribute(Type=1C): Secondary Inspection Method is not valid.",
                                     0x4010, 0x107D, "SQ", 0x4010, 0x107D));
    for (const std::string& line : errors)
        EXPECT_NE(line.find("[Path: SQ (4010, 107D)"), std::string::npos) << line;
    EXPECT_EQ(methodLog.GetPathDepth(), 0u);
}

TEST(InspectionSelectionCriteria, CopyAndFree)
{
    ISC held = Held();
    ISC copy(held);
    EXPECT_TRUE(copy == held);
    ISC assigned;
    assigned = held;
    EXPECT_TRUE(assigned == held);
    assigned.DeleteSecondaryInspectionMethod();
    EXPECT_FALSE(assigned == held);
    EXPECT_EQ(held.GetSecondaryInspectionMethod().GetSize(), 1u);  // the copy is deep
    assigned.FreeMemory();
    EXPECT_TRUE(assigned == ISC());
}

// A machine report is told by the first value of the top-level TDR Type alone, exactly
// "MACHINE"; a sequence item's own (4010,1027) (an Originating TDR Type) does not count.
TEST(InspectionSelectionCriteria, MachineReportOnlyFromTheTopLevelTDRType)
{
    struct Case {
        const char* pTop;   // top-level TDR Type, nullptr: none
        const char* pItem;  // the item's own (4010,1027), nullptr: none
        bool bRequired;
    };
    const Case cases[] = {
        {"MACHINE", nullptr, true},  {"ATR", nullptr, false},         {"OPERATOR", "MACHINE", false},
        {nullptr, "MACHINE", false}, {"MACHINE", "OPERATOR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pTop ? c.pTop : "-") + "/" + (c.pItem ? c.pItem : "-"));
        AttributeManager top;
        if (c.pTop)
            Fill(top, {{0x4010, 0x1027, "CS", {c.pTop}}});
        std::vector<Attr> item = {{0x4010, 0x107C, "CS", {"RANDOM"}}};
        if (c.pItem)
            item.push_back({0x4010, 0x1027, "CS", {c.pItem}});
        AttributeSequence* pSequence = AddSequence(top, 0x0040, 0x0555, {item});
        AttributeManager& readItem = *(*pSequence)[0];

        ISC criteria;
        ErrorLog log;
        EXPECT_EQ(criteria.SetAttributes(readItem, log), !c.bRequired);
        ErrorLog checkLog;
        EXPECT_EQ(criteria.IsValid(readItem, checkLog), !c.bRequired);
        EXPECT_EQ(Errors(checkLog), c.bRequired ? std::vector<std::string>{Err(kRequiredWhenRandom, "SQ", 0x4010,
                                                                               0x107D)}
                                                : std::vector<std::string>{});
    }
}
