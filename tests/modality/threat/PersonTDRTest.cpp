// Person representations: indicators read strictly and leniently, the indicator and
// body-zone sequences of an item, the module's machine-report rule (the report's TDR
// Type only), write, check, copies and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThreatTestUtil.h"
#include "modality/tdr/PersonTDR.h"
#include "modules/AttributeAccess.h"

using namespace ZORVA;
using namespace ThreatTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace person_tdr_test {
namespace {

typedef TDRTypes::PersonSpecificTDR Module;
typedef Module::PTORepresentationSequenceItem Item;
typedef Module::AnomalyLocatorIndicator Indicator;

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.31.3";

AitBodyZones Zone(const char* pValue, const char* pMeaning)
{
    AitBodyZones zone;
    zone.SetCodeValue(DcsShortString(pValue));
    zone.SetCodeMeaning(DcsLongString(pMeaning));
    return zone;
}

struct Report {
    AttributeManager top;
    AttributeManager* pThreat = nullptr;
    explicit Report(const std::vector<std::string>& tdrType)
    {
        Put(top, {0x4010, 0x1042, "CS", {"PERSON"}});
        Put(top, {0x4010, 0x103A, "CS", {"V03"}});
        pThreat = &ThreatItem(top, tdrType);
    }
    // A representation with a reference, the given indicator items (none: no sequence
    // when bIndicators is false) and nZones body zones.
    AttributeManager& Representation(const std::vector<std::vector<Elem>>& indicators, bool bIndicators, int nZones)
    {
        AttributeManager& item = SeqItem(AddSequence(*pThreat, 0x4010, 0x1037, {{}}), 0);
        AddSequence(item, 0x0008, 0x114A, {{{0x0008, 0x1150, "UI", {kAIT}}, {0x0008, 0x1155, "UI", {kInstance}}}});
        if (bIndicators)
            AddSequence(item, 0x4010, 0x1079, indicators);
        if (nZones >= 0) {
            Array1D<AitBodyZones> zones;
            for (int i = 0; i < nZones; ++i)
                zones.Add(Zone(i ? "BZ02" : "BZ01", i ? "Left arm" : "Head"));
            ErrorLog log;
            SetAttributeSequence(zones, TagInfo(Tag(0x4010, 0x107B), "PTO Region Sequence", "SQ"), item, log);
        }
        return item;
    }
};

std::string Describe(const Item& item)
{
    std::string s;
    const Array1D<Indicator>& indicators = item.GetAnomalyLocatorIndicators();
    for (uint32_t i = 0; i < indicators.GetSize(); ++i) {
        Indicator copy(indicators[i]);
        s += (i ? ";" : "") + (copy.HasIndicator()
                                   ? NumberText(copy.GetIndicator().x) + "," + NumberText(copy.GetIndicator().z)
                                   : std::string("-"));
    }
    return s + "|" + std::to_string(item.GetBodyZones().GetSize());
}

const std::vector<Elem> kPoint = {{0x4010, 0x107A, "FL", {"1", "2", "3"}}};

}  // namespace

TEST(PersonSpecificTDR, ItemReadTable)
{
    struct Case {
        const char* pName;
        std::vector<std::vector<Elem>> indicators;
        bool bIndicators;
        int nZones;
        bool bStrict;
        bool bResult;
        std::string described;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"one indicator, two zones", {kPoint}, true, 2, true, true, "1,3|2", {}},
        {"no indicator sequence, strict",
         {},
         false,
         -1,
         true,
         false,
         "|0",
         {E("Missing required attribute Anomaly Locator Indicator Sequence")}},
        {"no indicator sequence, lenient", {}, false, -1, false, true, "|0", {}},
        {"empty indicator sequence, strict",
         {},
         true,
         -1,
         true,
         false,
         "|0",
         {E("Anomaly Locator Indicator Sequence must have at least 1 item")}},
        {"empty indicator sequence, lenient",
         {},
         true,
         -1,
         false,
         false,
         "|0",
         {E("Anomaly Locator Indicator Sequence must have at least 1 item")}},
        {"indicator of two values, strict",
         {{{0x4010, 0x107A, "FL", {"1", "2"}}}},
         true,
         -1,
         true,
         false,
         "-|0",
         {E("Anomaly Locator Indicator must have 3 values")}},
        {"indicator of two values, lenient",
         {{{0x4010, 0x107A, "FL", {"1", "2"}}}},
         true,
         -1,
         false,
         false,
         "-|0",
         {E("Anomaly Locator Indicator must have 3 values")}},
        {"indicator without value, strict",
         {{{0x4010, 0x107A, "FL", {}}}},
         true,
         -1,
         true,
         false,
         "-|0",
         {E("Anomaly Locator Indicator must have 3 values")}},
        {"indicator without value, lenient", {{{0x4010, 0x107A, "FL", {}}}}, true, -1, false, true, "-|0", {}},
        {"item without indicator, strict",
         {{}},
         true,
         -1,
         true,
         false,
         "-|0",
         {E("Missing required attribute Anomaly Locator Indicator")}},
        {"empty region sequence is accepted", {kPoint}, true, 0, true, true, "1,3|0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report({"MACHINE"});
        AttributeManager& representation = report.Representation(c.indicators, c.bIndicators, c.nZones);
        Item item;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? item.SetAttributes(representation, log) : item.UpdateAttributes(representation, log),
                  c.bResult);
        EXPECT_EQ(Describe(item), c.described);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
        EXPECT_EQ(log.GetPathDepth(), 0u);
        for (const std::string& line : Errors(log))
            EXPECT_NE(line.find("SQ (4010, 1037)"), std::string::npos) << line;
    }

    // Lenient reads keep what the data set does not replace; another count rebuilds.
    Report report({"MACHINE"});
    AttributeManager& representation = report.Representation({{{0x4010, 0x107A, "FL", {}}}}, true, 3);
    Item item;
    Array1D<Indicator> indicators;
    indicators.Add(Indicator(7, 8, 9));
    item.SetAnomalyLocatorIndicators(indicators);
    Array1D<AitBodyZones> zones;
    zones.Add(Zone("BZ09", "Foot"));
    zones.Add(Zone("BZ09", "Foot"));
    item.SetBodyZones(zones);
    ErrorLog log;
    EXPECT_TRUE(item.UpdateAttributes(representation, log)) << Joined(Errors(log));
    EXPECT_EQ(Describe(item), "7,9|3");
    EXPECT_EQ(Text(item.GetBodyZones()[2].GetCodeMeaning()), "Left arm");
}

TEST(PersonSpecificTDR, ModuleReadsOnTheReportsTDRType)
{
    struct Case {
        const char* pName;
        std::vector<std::string> reportType;  // empty: none
        const char* pItemType;                // the threat item's own (4010,1027); null: none
        bool bSequence;
        bool bResult;
        uint32_t nRead;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"machine report without the sequence",
         {"MACHINE"},
         nullptr,
         false,
         false,
         0,
         {E("Missing required attribute PTO Representation Sequence")}},
        {"operator report without it", {"OPERATOR"}, nullptr, false, true, 0, {}},
        {"an item's Originating TDR Type never decides",
         {"MACHINE"},
         "OPERATOR",
         false,
         false,
         0,
         {E("Missing required attribute PTO Representation Sequence")}},
        {"nor the other way round", {"OPERATOR"}, "MACHINE", false, true, 0, {}},
        // The module's and the item's look-ups each log the missing TDR Type.
        {"no TDR Type fails the read",
         {},
         nullptr,
         true,
         false,
         1,
         {E("Missing required attribute TDR Type"), E("Missing required attribute TDR Type")}},
        {"machine report with one representation", {"MACHINE"}, nullptr, true, true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report(c.reportType);
        if (c.pItemType)
            Put(*report.pThreat, {0x4010, 0x1027, "CS", {c.pItemType}});
        if (c.bSequence)
            report.Representation({kPoint}, true, 1);
        Module module;
        ErrorLog log;
        EXPECT_EQ(module.SetAttributes(*report.pThreat, log), c.bResult);
        EXPECT_EQ(module.GetPTORepresentationSequence().GetSize(), c.nRead);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
        // The check always wants one representation (and the TDR Type).
        ErrorLog checkLog;
        EXPECT_EQ(module.IsValid(*report.pThreat, checkLog), c.nRead != 0 && c.bResult) << Joined(Errors(checkLog));
        if (c.nRead == 0) {
            EXPECT_EQ(ErrorTexts(checkLog),
                      std::vector<std::string>{E("PTO Representation Sequence must have at least 1 item")});
        }
    }
}

// A present sequence without items empties the list on either read, with no error; an
// absent one leaves a lenient read's list as it was.
TEST(PersonSpecificTDR, ModuleReadOfASequenceWithoutItems)
{
    struct Case {
        const char* pName;
        bool bSequence;
        bool bStrict;
        uint32_t nAfter;
    };
    const Case cases[] = {
        {"lenient, no sequence", false, false, 1},
        {"lenient, no items", true, false, 0},
        {"strict, no items", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report({"MACHINE"});
        if (c.bSequence)
            AddSequence(*report.pThreat, 0x4010, 0x1037, {});
        Module module;
        module.GetPTORepresentationSequence().Add(Item());
        ErrorLog log;
        EXPECT_TRUE(c.bStrict ? module.SetAttributes(*report.pThreat, log) : module.UpdateAttributes(*report.pThreat, log));
        EXPECT_EQ(module.GetPTORepresentationSequence().GetSize(), c.nAfter);
        EXPECT_EQ(ErrorTexts(log), std::vector<std::string>{}) << Joined(Errors(log));
    }
}

TEST(PersonSpecificTDR, WriteCheckCopyAndCompare)
{
    // Indicators compare within 1e-5.
    EXPECT_TRUE(Indicator(1, 2, 3) == Indicator(1.000005f, 2, 3));
    EXPECT_TRUE(Indicator(1, 2, 3) != Indicator(1.0001f, 2, 3));
    EXPECT_TRUE(Indicator() == Indicator());
    EXPECT_TRUE(Indicator() != Indicator(0, 0, 0));
    Indicator handed;
    handed.GetIndicator().y = 4;
    EXPECT_TRUE(handed.HasIndicator());

    // An unset indicator is not written and fails the check; no indicators: none written.
    Report report({"OPERATOR"});
    Item item;
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kAIT));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(kInstance));
    Array1D<SopInstanceReference> references;
    references.Add(reference);
    item.SetSopInstanceReferences(references);
    ErrorLog log;
    EXPECT_FALSE(item.IsValid(*report.pThreat, log));
    EXPECT_EQ(ErrorTexts(log),
              std::vector<std::string>{E("Anomaly Locator Indicator Sequence must have at least 1 item")});
    AttributeManager& out = SeqItem(AddSequence(*report.pThreat, 0x4010, 0x1037, {{}}), 0);
    ErrorLog writeLog;
    EXPECT_TRUE(item.GetAttributes(out, writeLog));
    EXPECT_FALSE(out.HasAttribute(Tag(0x4010, 0x1079)));
    EXPECT_FALSE(out.HasAttribute(Tag(0x4010, 0x107B)));

    Array1D<Indicator> indicators(2);
    indicators[0].SetIndicator(1, 2, 3);
    item.SetAnomalyLocatorIndicators(indicators);
    ErrorLog unsetLog;
    EXPECT_FALSE(item.IsValid(*report.pThreat, unsetLog));
    EXPECT_EQ(ErrorTexts(unsetLog), std::vector<std::string>{E("Anomaly Locator Indicator is required")});
    EXPECT_NE(Errors(unsetLog)[0].find("SQ (4010, 1079)"), std::string::npos);

    indicators[1].SetIndicator(4, 5, 6);
    item.SetAnomalyLocatorIndicators(indicators);
    Array1D<AitBodyZones> zones;
    zones.Add(Zone("BZ01", "Head"));
    item.SetBodyZones(zones);
    EXPECT_TRUE(item.HasBodyZones());
    Module module;
    module.GetPTORepresentationSequence().Add(item);
    ASSERT_TRUE(module.GetAttributes(*report.pThreat, writeLog)) << Joined(Errors(writeLog));
    Module back;
    ASSERT_TRUE(back.SetAttributes(*report.pThreat, writeLog)) << Joined(Errors(writeLog));
    EXPECT_TRUE(back == module);
    EXPECT_TRUE(back.IsValid(*report.pThreat, writeLog)) << Joined(Errors(writeLog));

    Module copy(back);
    EXPECT_TRUE(copy == back);
    copy.GetPTORepresentationSequence()[0].DeleteBodyZones();
    EXPECT_TRUE(copy != back);
    copy = back;
    EXPECT_TRUE(copy == back);
    copy.GetPTORepresentationSequence()[0].GetAnomalyLocatorIndicators()[1].SetIndicator(4, 5, 7);
    EXPECT_TRUE(copy != back);
}

}  // namespace person_tdr_test
