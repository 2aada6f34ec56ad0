// The threat sequence and its items: reads over the alarm rule, Originating TDR Type,
// dynamic screening flag, versions and the V02/V02A time fallbacks, the choice of
// baggage or person data; lenient reads; write; the check with MOD_AGGREGATE; setters;
// copies and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThreatTestUtil.h"
#include "modality/tdr/ThreatSequence.h"

using namespace ZORVA;
using namespace ThreatTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace threat_sequence_test {
namespace {

typedef TDRTypes::ThreatSequence Sequence;
typedef Sequence::ThreatItem Item;

const Elem kID{0x4010, 0x1010, "US", {"7"}};
const Elem kStart{0x4010, 0x1080, "DT", {"20261214061500"}};
const Elem kEnd{0x4010, 0x1081, "DT", {"20261214061502"}};
const Elem kTotal{0x4010, 0x1082, "FL", {"2000"}};

std::vector<Elem> Complete(std::vector<Elem> extra = {})
{
    return Join({kID, kStart, kEnd, kTotal}, extra);
}

// A report: top-level elements and the items of its Threat Sequence (each with one
// assessment); no sequence when bSequence is false.
struct Report {
    AttributeManager top;
    AttributeSequence* pThreats = nullptr;
    Report(const std::vector<Elem>& topLevel, const std::vector<std::vector<Elem>>& items, bool bSequence = true)
    {
        Fill(top, topLevel);
        if (!bSequence)
            return;
        pThreats = AddSequence(top, 0x4010, 0x1011, items);
        for (size_t i = 0; i < items.size(); ++i)
            AddSequence(SeqItem(pThreats, static_cast<uint32_t>(i)), 0x4010, 0x1038,
                        {{{0x4010, 0x1012, "CS", {"EXPLOSIVE"}},
                          {0x4010, 0x1014, "CS", {"SHIELD"}},
                          {0x4010, 0x1015, "CS", {"THREAT"}}}});
    }
};

std::vector<Elem> Top(const std::string& alarm, const std::string& tdrType, const std::string& ooi,
                      const std::string& version)
{
    std::vector<Elem> elements;
    if (!alarm.empty())
        elements.push_back({0x4010, 0x1031, "CS", {alarm}});
    if (!tdrType.empty())
        elements.push_back({0x4010, 0x1027, "CS", {tdrType}});
    if (!ooi.empty())
        elements.push_back({0x4010, 0x1042, "CS", {ooi}});
    if (!version.empty())
        elements.push_back({0x4010, 0x103A, "CS", {version}});
    return elements;
}

std::string Describe(const Item& item)
{
    return std::to_string(item.GetPotentialThreatObjectID()) + "|" + Text(item.GetOriginatingTDRTypeAsString()) + "|" +
           Text(item.GetDynamicScreeningFlagAsString()) + "|" + Text(item.GetProcessingStartTime().Get()) + "|" +
           Text(item.GetProcessingEndTime().Get()) + "|" + NumberText(item.GetTotalProcessingTimeInMS()) + "|" +
           (item.HasBaggageSpecificTDR() ? "B" : "") + (item.HasPersonSpecificTDR() ? "P" : "");
}

std::string Describe(const Sequence& sequence)
{
    std::string s;
    for (uint32_t i = 0; i < sequence.GetNumberOfThreatItems(); ++i)
        s += (i ? ";" : "") + Describe(sequence.GetThreatItems()[i]);
    return s;
}

const std::string kFull = "7|||20261214061500|20261214061502|2000|B";

}  // namespace

TEST(ThreatSequence, StrictReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> top;
        std::vector<std::vector<Elem>> items;
        bool bSequence;
        bool bResult;
        std::string described;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const std::vector<Elem> kOperator = Top("ALARM", "OPERATOR", "BAGGAGE", "V03");
    const std::vector<Elem> kContent = {{0x0008, 0x0023, "DA", {"20261213"}}, {0x0008, 0x0033, "TM", {"101500"}}};
    const Case cases[] = {
        {"complete item", kOperator, {Complete()}, true, true, kFull, {}, {}},
        {"CLEAR report without a sequence", Top("CLEAR", "OPERATOR", "BAGGAGE", "V03"), {}, false, true, "", {}, {}},
        {"no Alarm Decision never requires it", Top("", "OPERATOR", "BAGGAGE", "V03"), {}, false, true, "", {}, {}},
        {"alarm in lower case requires it",
         Top("alarm", "OPERATOR", "BAGGAGE", "V03"),
         {},
         false,
         false,
         "",
         {E("Threat Sequence is empty (0 Threat Items) or could not be found.")},
         {}},
        {"ALARM with an empty sequence",
         kOperator,
         {},
         true,
         false,
         "",
         {E("Threat Sequence is empty (0 Threat Items) or could not be found.")},
         {}},
        {"AGGREGATE is no originating type",
         kOperator,
         {Complete({{0x4010, 0x1027, "CS", {"AGGREGATE"}}})},
         true,
         false,
         kFull,
         {E("TDR IOD Sequence Module attempting to set Originating TDR Type when it is not needed. PTOId=0 "
            "Originating TDR Type=AGGREGATE")},
         {}},
        {"GROUND TRUTH is",
         Top("ALARM", "MOD_AGGREGATE", "BAGGAGE", "V03"),
         {Complete({{0x4010, 0x1027, "CS", {"GROUND TRUTH"}}})},
         true,
         true,
         "7|GROUND TRUTH||20261214061500|20261214061502|2000|B",
         {},
         {}},
        {"flag in lower case stored as the table's text",
         kOperator,
         {Complete({{0x0060, 0x7010, "CS", {"stip"}}})},
         true,
         true,
         "7||STIP|20261214061500|20261214061502|2000|B",
         {},
         {W("Dynamic Screening Flag stip updated to STIP")}},
        {"unknown flag",
         kOperator,
         {Complete({{0x0060, 0x7010, "CS", {"TRAIN"}}})},
         true,
         false,
         kFull,
         {E("TDR IOD Sequence Module attempting to unknown Dynamic Screening Flag PTOId=7 Dynamic Screening "
            "Flag=TRAIN")},
         {}},
        {"two flags",
         kOperator,
         {Complete({{0x0060, 0x7010, "CS", {"BHS", "NONE"}}})},
         true,
         false,
         kFull,
         {E("Dynamic Screening Flag must have a VM of 1")},
         {}},
        {"missing identifier and times in V03",
         kOperator,
         {{}},
         true,
         false,
         "0|||||0|B",
         {E("Potential Threat Object ID required attribute not found"),
          E("Missing required attribute Start Time of Processing"),
          E("Missing required attribute End Time of Processing"),
          E("Missing required attribute Total Processing Time")},
         {}},
        {"bad start time",
         kOperator,
         {Complete({{0x4010, 0x1080, "DT", {"2026-12-14"}}})},
         true,
         false,
         "7||||20261214061502|2000|B",
         {E("Start Time of Processing is invalid: \"2026-12-14\"")},
         {}},
        {"V02A takes the report's content date and time",
         Join(Top("ALARM", "OPERATOR", "BAGGAGE", "V02A"), kContent),
         {{kID, kTotal}},
         true,
         true,
         "7|||20261213101500|20261213101500|2000|B",
         {},
         {}},
        {"V02A without content date and time",
         Top("ALARM", "OPERATOR", "BAGGAGE", "V02A"),
         {{kID, kTotal}},
         true,
         false,
         "7|||||2000|B",
         {E("Missing required attribute General Report Content Date"),
          E("MIssing required attribute General Report Content Time"),
          E("Missing required attribute General Report Content Date"),
          E("MIssing required attribute General Report Content Time")},
         {}},
        {"V03 ignores the older total time",
         kOperator,
         {{kID, kStart, kEnd, {0x4010, 0x1069, "FL", {"55"}}}},
         true,
         false,
         "7|||20261214061500|20261214061502|0|B",
         {E("Missing required attribute Total Processing Time")},
         {}},
        {"V02 takes the older total time",
         Top("ALARM", "OPERATOR", "BAGGAGE", "V02"),
         {{kID, kStart, kEnd, {0x4010, 0x1069, "FL", {"55"}}}},
         true,
         true,
         "7|||20261214061500|20261214061502|55|B",
         {},
         {}},
        {"V02 without either total",
         Top("ALARM", "OPERATOR", "BAGGAGE", "V02"),
         {{kID, kStart, kEnd}},
         true,
         true,
         "7|||20261214061500|20261214061502|0|B",
         {},
         {}},
        {"no DICOS Version stops before the times",
         Top("ALARM", "OPERATOR", "BAGGAGE", ""),
         {Complete()},
         true,
         false,
         "7|||||0|B",
         {E("Missing required attribute DICOS Version")},
         {}},
        {"person report",
         Top("ALARM", "OPERATOR", "PERSON", "V03"),
         {Complete()},
         true,
         true,
         "7|||20261214061500|20261214061502|2000|P",
         {},
         {}},
        {"cargo report reads neither",
         Top("ALARM", "OPERATOR", "CARGO", "V03"),
         {Complete()},
         true,
         true,
         "7|||20261214061500|20261214061502|2000|",
         {},
         {}},
        {"no OOI Type: baggage tried quietly",
         Top("ALARM", "OPERATOR", "", "V03"),
         {Complete()},
         true,
         true,
         kFull,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Report report(c.top, c.items, c.bSequence);
        Sequence sequence;
        ErrorLog log;
        EXPECT_EQ(sequence.SetAttributes(report.top, log), c.bResult);
        EXPECT_EQ(Describe(sequence), c.described);
        EXPECT_EQ(ErrorTexts(log), c.errors) << Joined(Errors(log));
        EXPECT_EQ(WarningTexts(log), c.warnings);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        for (const std::string& line : Errors(log)) {
            const bool bPath = line.find("Path: SQ (4010, 1011)") != std::string::npos;
            EXPECT_EQ(bPath, c.bSequence && !c.items.empty()) << line;
        }
    }
}

TEST(ThreatSequence, LenientReads)
{
    Report report(Top("ALARM", "OPERATOR", "BAGGAGE", "V03"),
                  {Complete({{0x0060, 0x7010, "CS", {"BHS"}}}), Complete()});
    Sequence sequence;
    ErrorLog log;
    ASSERT_TRUE(sequence.SetAttributes(report.top, log)) << Joined(Errors(log));
    // As many items: kept, values the data set does not carry stay.
    sequence.GetThreatItems()[1].SetDynamicScreeningFlag(Item::enumDynamicScreeningNone);
    sequence.GetThreatItems()[1].SetOriginatingTDRType(Item::enumOriginatingOperator);
    EXPECT_TRUE(sequence.UpdateAttributes(report.top, log)) << Joined(Errors(log));
    EXPECT_EQ(Text(sequence.GetThreatItems()[1].GetDynamicScreeningFlagAsString()), "NONE");
    EXPECT_EQ(Text(sequence.GetThreatItems()[0].GetDynamicScreeningFlagAsString()), "BHS");

    // An unknown Originating TDR Type is reported with the identifier held before.
    Put(SeqItem(report.pThreats, 1), {0x4010, 0x1027, "CS", {"TRUTH"}});
    ErrorLog unknown;
    EXPECT_FALSE(sequence.UpdateAttributes(report.top, unknown));
    EXPECT_EQ(ErrorTexts(unknown),
              std::vector<std::string>{
                  E("TDR IOD Sequence Module unknown Originating TDR Type in UpdateAttributes PTOId=7 Originating TDR "
                    "Type=TRUTH")});
    EXPECT_EQ(Text(sequence.GetThreatItems()[1].GetOriginatingTDRTypeAsString()), "OPERATOR");

    // Another number of items: every item is new; nothing is required.
    Report one(Top("ALARM", "OPERATOR", "BAGGAGE", ""), {{{0x4010, 0x1082, "FL", {"1", "2"}}}});
    ErrorLog lenient;
    EXPECT_FALSE(sequence.UpdateAttributes(one.top, lenient));
    EXPECT_EQ(ErrorTexts(lenient), std::vector<std::string>{E("Total Proccesing Time must have 1 value")});
    EXPECT_EQ(Describe(sequence), "0|||||0|B");
    // A missing sequence leaves the list.
    Report none(Top("ALARM", "OPERATOR", "BAGGAGE", ""), {}, false);
    ErrorLog missing;
    EXPECT_FALSE(sequence.UpdateAttributes(none.top, missing));
    EXPECT_EQ(sequence.GetNumberOfThreatItems(), 1u);
}

TEST(ThreatSequence, WriteAndValidate)
{
    // A CLEAR report without items writes an empty sequence.
    {
        AttributeManager top;
        Fill(top, Top("CLEAR", "OPERATOR", "BAGGAGE", "V03"));
        Sequence empty;
        ErrorLog log;
        EXPECT_TRUE(empty.GetAttributes(top, log));
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(top.FindAttribute(Tag(0x4010, 0x1011), pSequence, false));
        EXPECT_EQ(pSequence->GetNumberOfItems(), 0u);
        EXPECT_TRUE(empty.IsValid(top, log));
        Put(top, {0x4010, 0x1031, "CS", {"ALARM"}});
        EXPECT_FALSE(empty.IsValid(top, log));
        EXPECT_EQ(Errors(log).back(),
                  "Error: Threat Sequence does not have any Threat Items. [Path: SQ (4010, 1011) -> SQ (4010, 1011)]");
    }

    // Read, write back, read again: the same values; AGGREGATE is not written.
    Report report(Top("ALARM", "OPERATOR", "BAGGAGE", "V03"),
                  {Complete({{0x0060, 0x7010, "CS", {"stip"}},
                             {0x0060, 0x7008, "LO", {"scanner 1.2", "detector 7"}},
                             {0x4010, 0x1027, "CS", {"AGGREGATE"}}})});
    Sequence sequence;
    ErrorLog log;
    sequence.SetAttributes(report.top, log);
    AttributeManager out;
    Fill(out, Top("ALARM", "OPERATOR", "BAGGAGE", "V03"));
    ErrorLog writeLog;
    ASSERT_TRUE(sequence.GetAttributes(out, writeLog)) << Joined(Errors(writeLog));
    AttributeSequence* pWritten = nullptr;
    ASSERT_TRUE(out.FindAttribute(Tag(0x4010, 0x1011), pWritten, false));
    AttributeManager& item = SeqItem(pWritten, 0);
    EXPECT_FALSE(item.HasAttribute(Tag(0x4010, 0x1027)));
    const std::string dump = Dump(item);
    for (const char* pPart : {"(0060,7008) LO scanner 1.2\\detector 7", "(0060,7010) CS STIP", "(4010,1010) US 7",
                              "(4010,1080) DT 20261214061500", "(4010,1082) FL 2000", "(4010,1038) SQ"})
        EXPECT_NE(dump.find(pPart), std::string::npos) << pPart << "\n" << dump;
    Sequence back;
    ErrorLog backLog;
    EXPECT_TRUE(back.SetAttributes(out, backLog)) << Joined(Errors(backLog));
    EXPECT_TRUE(back == sequence);
    EXPECT_EQ(back.GetThreatItems()[0].GetDynamicScreeningFlag(), Item::enumDynamicScreeningSTIP);

    // MOD_AGGREGATE: an item without Originating TDR Type is reported by the item and by
    // the sequence; MACHINE: an item with one likewise.
    struct Check {
        const char* pTDRType;
        Item::ORIGINATING_TDR_TYPE nOriginating;  // 0: none
        std::vector<std::string> errors;
    };
    const Check checks[] = {
        {"MOD_AGGREGATE",
         static_cast<Item::ORIGINATING_TDR_TYPE>(0),
         {E("TDR IOD Threat Sequence Module with TDR Type MOD_AGGREGATE requires valid Originating TDR Type. PTO ID = "
            "7, Originating TDR Type = "),
          E("Threat Sequence Item does not have valid required Originating TDR Type. PTO ID = 7, Originating TDR "
            "Type = ")}},
        {"MOD_AGGREGATE", Item::enumOriginatingMachine, {}},
        {"MACHINE",
         Item::enumOriginatingOperator,
         {E("Originating TDR Type only allowed with TDR Type MOD_AGGREGATE. PTO ID = 7, Originating TDR Type = "
            "OPERATOR"),
          E("Threat Sequence Item must not have Originating TDR Type. PTO ID = 7, Originating TDR Type = OPERATOR")}},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.pTDRType);
        AttributeManager top;
        Fill(top, Top("ALARM", c.pTDRType, "CARGO", "V03"));
        Sequence s(back);
        Item& threat = s.GetThreatItems()[0];
        threat.DeleteOriginatingTDRType();
        threat.DeleteBaggageSpecificTDR();  // a cargo report needs neither
        threat.SetOriginatingTDRType(c.nOriginating);
        threat.GetAssessment().GetAssessments()[0].SetThreatCategory(
            TDRTypes::AssessmentSequence::AssessmentItem::enumExplosive);
        ErrorLog checkLog;
        EXPECT_EQ(s.IsValid(top, checkLog), c.errors.empty());
        EXPECT_EQ(ErrorTexts(checkLog), c.errors) << Joined(Errors(checkLog));
    }

    // Item checks: times, flag, the representation the OOI Type needs.
    AttributeManager top;
    Fill(top, Top("ALARM", "OPERATOR", "PERSON", "V03"));
    Item bare;
    bare.SetPotentialThreatObjectID(3);
    ErrorLog bareLog;
    EXPECT_FALSE(bare.IsValid(top, bareLog));
    EXPECT_EQ(ErrorTexts(bareLog),
              (std::vector<std::string>{
                  E("TDR Threat Sequence Item requires Start Processing Time. See "
                    "ThreatItem::SetProcessingStartTime(...) PTOId=3"),
                  E("TDR Threat Sequence Item requires End Processing Time. See ThreatItem::SetProcessingEndTime(...) "
                    "PTOId=3"),
                  E("Assessment Sequence is required"),
                  E("TDR IOD Threat Sequence Module missing Person Specific TDR when OOI Type=Person")}));
}

TEST(ThreatSequence, AccessorsCopiesAndComparison)
{
    Item item;
    EXPECT_FALSE(item.SetTotalProcessingTimeInMS(-0.5f));
    EXPECT_TRUE(item.SetTotalProcessingTimeInMS(0));
    EXPECT_FALSE(item.SetProcessingStartTime(DcsDateTime()));
    EXPECT_FALSE(item.SetOriginatingTDRType(static_cast<Item::ORIGINATING_TDR_TYPE>(0)));
    EXPECT_FALSE(item.SetOriginatingTDRType(static_cast<Item::ORIGINATING_TDR_TYPE>(5)));
    EXPECT_EQ(item.GetOriginatingTDRType(), Item::enumUnknownOriginatingTDRType);
    EXPECT_TRUE(item.SetOriginatingTDRType(Item::enumOriginatingGroundTruth));
    EXPECT_EQ(Text(item.GetOriginatingTDRTypeAsString()), "GROUND TRUTH");
    // A value outside the table is stored as an empty flag, present, that validation reports.
    for (int n : {-1, 0, 5, 7}) {
        SCOPED_TRACE(n);
        Item other;
        ASSERT_TRUE(other.SetPotentialThreatObjectID(12));
        ASSERT_TRUE(other.SetDynamicScreeningFlag(Item::enumDynamicScreeningBHS));
        EXPECT_TRUE(other.SetDynamicScreeningFlag(static_cast<Item::DYNAMIC_SCREENING_FLAG>(n)));
        EXPECT_TRUE(other.HasDynamicScreeningFlag());
        EXPECT_EQ(Text(other.GetDynamicScreeningFlagAsString()), "");
        EXPECT_EQ(other.GetDynamicScreeningFlag(), Item::enumUnknownDynamicScreeningFlag);
        AttributeManager unused;
        ErrorLog log;
        EXPECT_FALSE(other.IsValid(unused, log));
        EXPECT_NE(Joined(Errors(log)).find("Invalid Dynamic Screening Flag. PTO ID = 12"), std::string::npos)
            << Joined(Errors(log));
    }
    EXPECT_TRUE(item.SetDynamicScreeningFlag(Item::enumDynamicScreeningOther));
    EXPECT_EQ(item.GetDynamicScreeningFlag(), Item::enumDynamicScreeningOther);
    item.DeleteDynamicScreeningFlag();
    EXPECT_EQ(Text(item.GetDynamicScreeningFlagAsString()), "");
    for (int i = 0; i < 5; ++i)
        item.AddSignalGenerationSoftwareVersion(DcsLongString(std::to_string(i).c_str()));
    EXPECT_EQ(item.GetSignalGenerationSoftwareVersions().GetSize(), 5u);
    EXPECT_EQ(Text(item.GetSignalGenerationSoftwareVersions()[4]), "4");

    // The representation flags exclude each other.
    item.SetHasBaggageSpecificTDR(true);
    item.SetPersonSpecificTDR(TDRTypes::PersonSpecificTDR());
    EXPECT_FALSE(item.HasBaggageSpecificTDR());
    EXPECT_TRUE(item.HasPersonSpecificTDR());

    // Totals within 1e-5; presence flags compared both ways.
    Item a, b;
    a.SetTotalProcessingTimeInMS(1.0f);
    b.SetTotalProcessingTimeInMS(1.000005f);
    EXPECT_TRUE(a == b);
    b.SetTotalProcessingTimeInMS(1.0001f);
    EXPECT_TRUE(a != b);
    b = a;
    TDRTypes::BaggageSpecificTDR baggage;
    baggage.GetPTORepresentationSequence().Add(TDRTypes::BaggageSpecificTDR::PTORepresentationSequenceItem());
    b.SetBaggageSpecificTDR(baggage);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b != a);
    a.SetHasBaggageSpecificTDR(true);
    EXPECT_TRUE(a != b);  // the data behind the set flags differ
    a.SetBaggageSpecificTDR(baggage);
    EXPECT_TRUE(a == b);
    b.GetPersonSpecificTDR().GetPTORepresentationSequence().Add(
        TDRTypes::PersonSpecificTDR::PTORepresentationSequenceItem());
    EXPECT_TRUE(a == b);  // data behind a cleared flag are not compared

    Sequence s1, s2;
    s1.GetThreatItems().Add(a);
    EXPECT_TRUE(s1 != s2);
    s2 = s1;
    EXPECT_TRUE(s1 == s2);
    Sequence s3(s1);
    EXPECT_TRUE(s3 == s1);
    Array1D<Item> items;
    EXPECT_TRUE(s3.GetThreatItems(items));
    EXPECT_EQ(items.GetSize(), 1u);
    s3.FreeMemory();
    EXPECT_EQ(s3.GetNumberOfThreatItems(), 0u);
    EXPECT_TRUE(s3.SetThreatItems(items));
    EXPECT_TRUE(s3 == s1);
}

}  // namespace threat_sequence_test
