// The report level of a threat detection report: strict and lenient reads over the
// type, decision and abort rules, the version conversion, write, check, setters,
// copy and comparison, and the operator identification.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ReportTestUtil.h"
#include "attributes/Attributes.h"
#include "modality/tdr/ThreatDetectionReport.h"

using namespace ZORVA;
using ModulesTest::Elem;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::Text;
using ModulesTest::Warnings;
using ReportTest::Contains;
using ReportTest::Joined;
typedef TDRTypes::ThreatDetectionReport Report;
typedef Report::OperatorIdentification Operator;

namespace {

// A complete report of the given type, with DICOS Version.
std::vector<Elem> Base(const char* pVersion, const char* pType)
{
    std::vector<Elem> v = {{0x4010, 0x1027, "CS", {pType}},
                           {0x4010, 0x102B, "DT", {"20240101120000"}},
                           {0x4010, 0x1031, "CS", {"CLEAR"}},
                           {0x4010, 0x1024, "CS", {"SUCCESS"}},
                           {0x4010, 0x1029, "LO", {"Zorva Labs", "2.1"}},
                           {0x4010, 0x1033, "US", {"3"}},
                           {0x4010, 0x1069, "FL", {"12.5"}}};
    if (pVersion)
        v.push_back({0x4010, 0x103A, "CS", {pVersion}});
    return v;
}

// The base with elements replaced (same tag) or added; an element whose VR is "-"
// removes the tag.
std::vector<Elem> With(std::vector<Elem> base, const std::vector<Elem>& changes)
{
    for (const Elem& c : changes) {
        bool bFound = false;
        for (size_t i = 0; i < base.size() && !bFound; ++i) {
            if (base[i].nGroup == c.nGroup && base[i].nElement == c.nElement) {
                bFound = true;
                if (c.strVR == "-")
                    base.erase(base.begin() + static_cast<long>(i));
                else
                    base[i] = c;
            }
        }
        if (!bFound && c.strVR != "-")
            base.push_back(c);
    }
    return base;
}

Elem Without(uint16_t nGroup, uint16_t nElement)
{
    return {nGroup, nElement, "-", {}};
}

}  // namespace

TEST(ThreatDetectionReportTest, Reads)
{
    struct Row {
        const char* pName;
        std::vector<Elem> elements;
        bool bStrict;
        bool bResult;
        int nType;
        int nDecision;
        int nFlag;
        int nReason;
        std::vector<std::string> errors;    // each held by one error line
        std::vector<std::string> warnings;  // each held by one warning line
    };
    const std::vector<Row> rows = {
        {"machine report", Base("V03", "MACHINE"), true, true, 1, 2, 2, 0, {}, {}},
        {"ATR is a machine report", Base("V03", "ATR"), true, true, 1, 2, 2, 0, {}, {}},
        {"ground truth", Base("V03", "GROUND TRUTH"), true, true, 3, 2, 2, 0, {}, {}},
        {"mod aggregate", Base("V03", "MOD_AGGREGATE"), true, true, 5, 2, 2, 0, {}, {}},
        {"TRUTH in V02", Base("V02", "TRUTH"), true, true, 3, 2, 2, 0, {},
         {"TDR Type TRUTH removed in V03, updated to GROUND TRUTH"}},
        {"TRUTH in V02A", Base("V02A", "TRUTH"), true, true, 3, 2, 2, 0, {},
         {"TDR Type TRUTH removed in V03, updated to GROUND TRUTH"}},
        {"TRUTH in V03", Base("V03", "TRUTH"), true, false, 0, 2, 2, 0,
         {"Threat Detection Report invalid TDR Type Value=TRUTH"}, {}},
        {"TRUTH in a lenient read", Base("V02", "TRUTH"), false, false, 0, 2, 2, 0,
         {"Threat Detection Report invalid TDR Type Value=TRUTH"}, {}},
        {"no DICOS Version", Base(nullptr, "MACHINE"), true, false, 0, 0, 0, 0,
         {"Missing required attribute DICOS Version"}, {}},
        {"TDR Type without value", With(Base("V03", "MACHINE"), {{0x4010, 0x1027, "CS", {}}}), true, false, 0, 2, 2,
         0, {"Threat Detection Report 'TDR Type' attribute cannot have 0 size"}, {}},
        {"TDR Type absent", With(Base("V03", "MACHINE"), {Without(0x4010, 0x1027)}), true, false, 0, 2, 2, 0,
         {"TDR Type attribute was not found"}, {}},
        {"alarm decision UNKNOWN",
         With(Base("V03", "MACHINE"), {{0x4010, 0x1031, "CS", {"UNKNOWN"}}}), true, true, 1, 0, 2, 0, {}, {}},
        {"alarm with alarm objects",
         With(Base("V03", "MACHINE"), {{0x4010, 0x1031, "CS", {"ALARM"}}, {0x4010, 0x1034, "US", {"2"}}}), true,
         true, 1, 1, 2, 0, {}, {}},
        {"alarm without alarm objects", With(Base("V03", "MACHINE"), {{0x4010, 0x1031, "CS", {"ALARM"}}}), true,
         false, 1, 1, 2, 0, {"Number of Alarm Objects required attribute not found"}, {}},
        {"abort flag other text", With(Base("V03", "MACHINE"), {{0x4010, 0x1024, "CS", {"MAYBE"}}}), true, true, 1, 2,
         0, 0, {}, {}},
        {"abort without reason", With(Base("V03", "MACHINE"), {{0x4010, 0x1024, "CS", {"ABORT"}}}), true, false, 1,
         2, 1, 0, {"Abort Reason attribute was not found"}, {}},
        {"abort with reason",
         With(Base("V03", "MACHINE"), {{0x4010, 0x1024, "CS", {"ABORT"}}, {0x4010, 0x1021, "CS", {"OUT_OF_BOUNDS"}}}),
         true, true, 1, 2, 1, 9, {}, {}},
        {"unknown abort reason text",
         With(Base("V03", "MACHINE"), {{0x4010, 0x1024, "CS", {"ABORT"}}, {0x4010, 0x1021, "CS", {"BORED"}}}), true,
         true, 1, 2, 1, 0, {}, {}},
        {"machine without algorithm", With(Base("V03", "MACHINE"), {Without(0x4010, 0x1029)}), true, false, 1, 2, 2,
         0, {"Threat Detection Algorithm And Version required attribute not found"}, {}},
        {"operator without algorithm", With(Base("V03", "AGGREGATE"), {Without(0x4010, 0x1029)}), true, true, 4, 2,
         2, 0, {}, {}},
        {"machine person without scale", With(Base("V03", "MACHINE"), {{0x4010, 0x1042, "CS", {"PERSON"}}}), true,
         false, 1, 2, 2, 0, {"Image Scale Representation required attribute not found"}, {}},
        {"machine person with scale",
         With(Base("V03", "MACHINE"), {{0x4010, 0x1042, "CS", {"PERSON"}}, {0x4010, 0x1075, "FD", {"0.5"}}}), true,
         true, 1, 2, 2, 0, {}, {}},
        {"aggregate person without scale", With(Base("V03", "AGGREGATE"), {{0x4010, 0x1042, "CS", {"PERSON"}}}),
         true, true, 4, 2, 2, 0, {}, {}},
        {"negative processing time", With(Base("V03", "MACHINE"), {{0x4010, 0x1069, "FL", {"-1.5"}}}), true, false,
         1, 2, 2, 0, {"Threat Detection Report invalid 'Total Processing Time' < 0.0f Value=-1.5"}, {}},
        {"bad alarm decision time", With(Base("V03", "MACHINE"), {{0x4010, 0x102B, "DT", {"2024x"}}}), true, false,
         1, 2, 2, 0, {"Alarm Decision Time IsValid Failed", "Alarm Decision Time Bad Value: 2024x"}, {}},
        {"operator without sequence, strict", Base("V03", "OPERATOR"), true, false, 2, 2, 2, 0,
         {"Threat Detection Report unable to find Operator Identification Sequence"}, {}},
        {"operator without sequence, lenient", Base("V03", "OPERATOR"), false, true, 2, 2, 2, 0, {}, {}},
        {"empty data set, lenient", {}, false, false, 0, 0, 0, 0, {"Total Processing Time required attribute not found"},
         {}},
        {"processing time alone, lenient", {{0x4010, 0x1069, "FL", {"3"}}}, false, true, 0, 0, 0, 0, {}, {}},
        {"empty data set, strict", {{0x4010, 0x103A, "CS", {"V03"}}}, true, false, 0, 0, 0, 0,
         {"TDR Type attribute was not found", "Alarm Decision Time required attribute not found",
          "Alarm Decision attribute was not found", "Abort Flag attribute was not found",
          "Number of Total Objects required attribute not found",
          "Total Processing Time required attribute not found"},
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pName);
        AttributeManager manager;
        Fill(manager, r.elements);
        Report report;
        ErrorLog log;
        EXPECT_EQ(r.bStrict ? report.SetAttributes(manager, log) : report.UpdateAttributes(manager, log), r.bResult);
        EXPECT_EQ(report.GetTDRType(), r.nType);
        EXPECT_EQ(report.GetAlarmDecision(), r.nDecision);
        EXPECT_EQ(report.GetAbortFlag(), r.nFlag);
        EXPECT_EQ(report.GetAbortReason(), r.nReason);
        EXPECT_EQ(Errors(log).size(), r.errors.size()) << Joined(Errors(log));
        for (const std::string& e : r.errors)
            EXPECT_TRUE(Contains(Errors(log), e)) << e << "\n" << Joined(Errors(log));
        EXPECT_EQ(Warnings(log).size(), r.warnings.size()) << Joined(Warnings(log));
        for (const std::string& w : r.warnings)
            EXPECT_TRUE(Contains(Warnings(log), w)) << w << "\n" << Joined(Warnings(log));
    }
}

TEST(ThreatDetectionReportTest, ReadValuesAndLenientKeepsWhatIsHeld)
{
    AttributeManager manager;
    Fill(manager, With(Base("V03", "MACHINE"), {{0x4010, 0x1029, "LO", {"Maker", "1.0", "p1", "p2"}},
                                                {0x4010, 0x1075, "FD", {"0.25"}},
                                                {0x4010, 0x1034, "US", {"1"}}}));
    Report report;
    ErrorLog log;
    ASSERT_TRUE(report.SetAttributes(manager, log)) << Joined(Errors(log));
    DcsString maker, version;
    Array1D<DcsString> parameters;
    ASSERT_TRUE(report.GetThreatDetectionAlgorithmAndVersion(maker, version, parameters));
    EXPECT_EQ(Text(maker), "Maker");
    EXPECT_EQ(Text(version), "1.0");
    ASSERT_EQ(parameters.GetSize(), 2u);
    EXPECT_EQ(Text(parameters[1]), "p2");
    EXPECT_EQ(report.GetImageScaleRepresentation(), 0.25);
    EXPECT_EQ(report.GetNumberOfTotalObjects(), 3);
    EXPECT_EQ(report.GetNumberOfAlarmObjects(), 1);
    EXPECT_EQ(report.GetTotalProcessingTime(), 12.5f);
    DcsDate date;
    DcsTime time;
    int16_t nOffset = 0;
    EXPECT_TRUE(report.GetAlarmDecisionDateTime(date, time, nOffset));
    EXPECT_EQ(Text(date), "20240101");

    // A lenient read of a data set that holds only a new decision and the processing
    // time (required by both reads) keeps the rest.
    AttributeManager partial;
    Fill(partial, {{0x4010, 0x1031, "CS", {"ALARM"}}, {0x4010, 0x1069, "FL", {"20"}}});
    ErrorLog lenient;
    EXPECT_TRUE(report.UpdateAttributes(partial, lenient)) << Joined(Errors(lenient));
    EXPECT_EQ(report.GetAlarmDecision(), Report::enumAlarm);
    EXPECT_EQ(report.GetTDRType(), Report::enumMachine);
    EXPECT_EQ(report.GetTotalProcessingTime(), 20.0f);
    EXPECT_EQ(report.GetNumberOfTotalObjects(), 3);

    // A strict read starts from the defaults: without DICOS Version nothing is left.
    AttributeManager noVersion;
    Fill(noVersion, Base(nullptr, "MACHINE"));
    ErrorLog strict;
    EXPECT_FALSE(report.SetAttributes(noVersion, strict));
    EXPECT_TRUE(report == Report());

    // One algorithm value: the accessor refuses, the check accepts.
    Report single;
    AttributeManager one;
    Fill(one, With(Base("V03", "MACHINE"), {{0x4010, 0x1029, "LO", {"Maker"}}}));
    ErrorLog singleLog;
    EXPECT_TRUE(single.SetAttributes(one, singleLog)) << Joined(Errors(singleLog));
    EXPECT_FALSE(single.GetThreatDetectionAlgorithmAndVersion(maker, version, parameters));
    ErrorLog singleCheck;
    EXPECT_TRUE(single.IsValid(one, singleCheck)) << Joined(Errors(singleCheck));
}

TEST(ThreatDetectionReportTest, Validation)
{
    // A valid machine report, then one change per row.
    auto valid = [] {
        Report r;
        r.SetTDRType(Report::enumMachine);
        DcsDateTime when;
        when.Set(DcsString("20240101120000"));
        r.SetAlarmDecisionDateTime(when);
        r.SetAlarmDecision(Report::enumClear);
        r.SetAbortFlag(Report::enumSuccess);
        r.SetThreatDetectionAlgorithmAndVersion(DcsLongString("Maker"), DcsLongString("1"), Array1D<DcsLongString>());
        r.SetNumberOfTotalObjects(2);
        return r;
    };
    struct Row {
        const char* pName;
        void (*change)(Report&);
        bool bPerson;
        std::vector<std::string> errors;
    };
    const std::vector<Row> rows = {
        {"valid", [](Report&) {}, false, {}},
        {"type 0", [](Report& r) { r.SetTDRType(Report::enumUnknownTDRType); }, false,
         {"Threat Detection Report 'TDR Type' cannot be set to an invalid value"}},
        {"person without scale", [](Report&) {}, true,
         {"Threat Detection Report 'Image Scale Representation' must be greater than 0 if OOI Type = PERSON and TDR "
          "Type = \"MACHINE\" or \"GROUND TRUTH\""}},
        {"person with scale", [](Report& r) { r.SetImageScaleRepresentation(0.5); }, true, {}},
        {"ground truth person", [](Report& r) { r.SetTDRType(Report::enumGroundTruth); }, true,
         {"must be greater than 0 if OOI Type = PERSON"}},
        {"no decision time", [](Report& r) { r.SetAlarmDecisionDateTime(DcsDateTime()); }, false,
         {"Threat Detection Report 'Alarm Decision Time' is not valid. Value="}},
        {"abort flag 0", [](Report& r) { r.SetAbortFlag(Report::enumUnknownAbortFlag); }, false,
         {"Threat Detection Report 'Abort Flag' cannot be set to an invalid value."}},
        {"abort without reason", [](Report& r) { r.SetAbortFlag(Report::enumAbort); }, false,
         {"Threat Detection Report Abort Reason is required if Abort Flag=ABORT"}},
        {"abort with reason",
         [](Report& r) {
             r.SetAbortFlag(Report::enumAbort);
             r.SetAbortReason(Report::enumTimeout);
         },
         false, {}},
        {"machine without algorithm", [](Report& r) { r.DeleteThreatDetectionAlgorithmAndVersion(); }, false,
         {"Threat Detection Report 'Threat Detection Algorithm and Version' required if TDR Type=MACHINE"}},
        {"aggregate without algorithm",
         [](Report& r) {
             r.SetTDRType(Report::enumAggregate);
             r.DeleteThreatDetectionAlgorithmAndVersion();
         },
         false, {}},
        {"empty algorithm value",
         [](Report& r) {
             r.SetThreatDetectionAlgorithmAndVersion(DcsLongString("Maker"), DcsLongString(""),
                                                     Array1D<DcsLongString>());
         },
         false, {"Mandatory attribute(Type=1): Threat Detection Algorithm And Version is not valid. Value="}},
        {"alarm objects above total with ALARM",
         [](Report& r) {
             r.SetAlarmDecision(Report::enumAlarm);
             r.SetNumberOfAlarmObjects(3);
         },
         false, {"Threat Detection Report Number of Alarm Objects(3) cannot be > Number Of Total Objects(2)"}},
        {"alarm objects above total with CLEAR", [](Report& r) { r.SetNumberOfAlarmObjects(3); }, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pName);
        Report report = valid();
        r.change(report);
        AttributeManager manager;
        if (r.bPerson)
            Fill(manager, {{0x4010, 0x1042, "CS", {"person"}}});
        ErrorLog log;
        EXPECT_EQ(report.IsValid(manager, log), r.errors.empty());
        EXPECT_EQ(Errors(log).size(), r.errors.size()) << Joined(Errors(log));
        for (const std::string& e : r.errors)
            EXPECT_TRUE(Contains(Errors(log), e)) << e << "\n" << Joined(Errors(log));
    }
}

TEST(ThreatDetectionReportTest, WriteAndRoundTrip)
{
    Report report;
    ASSERT_TRUE(report.SetTDRType(Report::enumGroundTruth));
    ASSERT_TRUE(report.SetAlarmDecisionDateTime(DcsDate("20240305"), DcsTime("101112"), 0));
    ASSERT_TRUE(report.SetAlarmDecision(Report::enumUnknownAlarmDecision));
    ASSERT_TRUE(report.SetAbortFlag(Report::enumAbort));
    ASSERT_TRUE(report.SetAbortReason(Report::enumClippedBag));
    Array1D<DcsLongString> parameters;
    parameters.Add(DcsLongString("fast"));
    ASSERT_TRUE(report.SetThreatDetectionAlgorithmAndVersion(DcsLongString("Maker"), DcsLongString("3.2"), parameters));
    report.SetNumberOfTotalObjects(4);
    report.SetNumberOfAlarmObjects(1);
    ASSERT_TRUE(report.SetTotalProcessingTime(250.5f));
    report.SetImageScaleRepresentation(0.0);  // not written

    AttributeManager manager;
    Fill(manager, {{0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    ASSERT_TRUE(report.GetAttributes(manager, log)) << Joined(Errors(log));
    EXPECT_EQ(ModulesTest::Dump(manager),
              "(4010,1021) CS CLIPPED_BAG|(4010,1024) CS ABORT|(4010,1027) CS GROUND TRUTH|"
              "(4010,1029) LO Maker\\3.2\\fast|(4010,102B) DT 20240305101112+0000|(4010,1031) CS UNKNOWN|"
              "(4010,1033) US 4|(4010,1034) US 1|(4010,103A) CS V03|(4010,1069) FL 250.5");
    Report back;
    ErrorLog readLog;
    EXPECT_TRUE(back.SetAttributes(manager, readLog)) << Joined(Errors(readLog));
    EXPECT_TRUE(back == report);
    EXPECT_FALSE(back != report);

    // A type 0 and a flag 0 are written as empty values; the check rejects them.
    Report empty;
    AttributeManager emptyManager;
    ErrorLog emptyLog;
    EXPECT_FALSE(empty.GetAttributes(emptyManager, emptyLog));  // the unset decision time is refused
    EXPECT_TRUE(Contains(Errors(emptyLog), "SetAttributeValue failed to find or create Alarm Decision Time"))
        << Joined(Errors(emptyLog));
    EXPECT_EQ(emptyLog.NumErrors(), 1) << Joined(Errors(emptyLog));
    const std::string dump = ModulesTest::Dump(emptyManager);
    EXPECT_NE(dump.find("(4010,1027) CS |"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(4010,1024) CS |"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(4010,1031) CS UNKNOWN"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("(4010,1021)"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("(4010,1029)"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("(4010,1075)"), std::string::npos) << dump;

    // A negative processing time (only through the record) is left out and reported.
    Report negative = report;
    AttributeManager source;
    Fill(source, With(Base("V03", "MACHINE"), {{0x4010, 0x1069, "FL", {"-2"}}}));
    ErrorLog negativeRead;
    negative.SetAttributes(source, negativeRead);
    EXPECT_EQ(negative.GetTotalProcessingTime(), -2.0f);
    AttributeManager out;
    ErrorLog negativeLog;
    EXPECT_FALSE(negative.GetAttributes(out, negativeLog));
    EXPECT_TRUE(Contains(Errors(negativeLog), "Threat Detection Report invalid 'Total Processing Time' < 0.0f"));
    EXPECT_EQ(ModulesTest::Dump(out).find("(4010,1069)"), std::string::npos);
    ErrorLog negativeCheck;
    EXPECT_FALSE(negative.IsValid(out, negativeCheck));
    EXPECT_TRUE(Contains(Errors(negativeCheck), "Threat Detection Report invalid 'Total Processing Time' < 0.0f"));
}

TEST(ThreatDetectionReportTest, SettersAndTexts)
{
    Report report;
    // Every table value is taken and has its text; numbers past the tables, and
    // negative ones, are refused and change nothing.
    const char* const types[] = {"", "MACHINE", "OPERATOR", "GROUND TRUTH", "AGGREGATE", "MOD_AGGREGATE", "UNDEFINED"};
    for (int n = 0; n <= 6; ++n) {
        ASSERT_TRUE(report.SetTDRType(static_cast<Report::TDR_TYPE>(n)));
        EXPECT_EQ(Text(report.GetTDRTypeAsString()), types[n]);
    }
    const char* const decisions[] = {"UNKNOWN", "ALARM", "CLEAR"};
    for (int n = 0; n <= 2; ++n) {
        ASSERT_TRUE(report.SetAlarmDecision(static_cast<Report::ALARM_DECISION>(n)));
        EXPECT_EQ(Text(report.GetAlarmDecisionAsString()), decisions[n]);
    }
    const char* const reasons[] = {"",        "OVERSIZE_BAG",     "CLIPPED_BAG",    "INCOMPLETE_SCAN", "FAILED_RECON",
                                   "TIMEOUT", "NOT_REVIEWED",     "UNKNOWN_DATATYPE", "USER_INTERRUPT", "OUT_OF_BOUNDS"};
    for (int n = 0; n <= 9; ++n) {
        ASSERT_TRUE(report.SetAbortReason(static_cast<Report::ABORT_REASON>(n)));
        EXPECT_EQ(Text(report.GetAbortReasonAsString()), reasons[n]);
    }
    for (int n = 0; n <= 2; ++n)
        ASSERT_TRUE(report.SetAbortFlag(static_cast<Report::ABORT_FLAG>(n)));

    const Report before = report;
    for (int n : {-1, 13, 2147483647}) {
        EXPECT_FALSE(report.SetTDRType(static_cast<Report::TDR_TYPE>(n))) << n;
        EXPECT_FALSE(report.SetAlarmDecision(static_cast<Report::ALARM_DECISION>(n))) << n;
        EXPECT_FALSE(report.SetAbortFlag(static_cast<Report::ABORT_FLAG>(n))) << n;
        EXPECT_FALSE(report.SetAbortReason(static_cast<Report::ABORT_REASON>(n))) << n;
    }
    EXPECT_FALSE(report.SetTDRType(static_cast<Report::TDR_TYPE>(7)));
    EXPECT_FALSE(report.SetAlarmDecision(static_cast<Report::ALARM_DECISION>(3)));
    EXPECT_FALSE(report.SetAbortFlag(static_cast<Report::ABORT_FLAG>(3)));
    EXPECT_FALSE(report.SetAbortReason(static_cast<Report::ABORT_REASON>(10)));
    EXPECT_TRUE(report == before);

    EXPECT_FALSE(report.SetTotalProcessingTime(-1.0f));
    EXPECT_FALSE(report.SetTotalProcessingTime(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(report.SetTotalProcessingTime(0.0f));
    EXPECT_TRUE(report == before);
    EXPECT_TRUE(report.SetTotalProcessingTime(3.0f));
    EXPECT_TRUE(report != before);
    report.DeleteTotalProcessingTime();
    EXPECT_TRUE(report == before);

    // Floating values compare exactly: a NaN image scale never equals.
    Report a, b;
    a.SetImageScaleRepresentation(std::nan(""));
    b.SetImageScaleRepresentation(std::nan(""));
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a != b);
    a.SetImageScaleRepresentation(1.0);
    b.SetImageScaleRepresentation(1.0 + 1e-12);
    EXPECT_TRUE(a != b);
    Report c(a);
    EXPECT_TRUE(c == a);
    c.FreeMemory();
    EXPECT_TRUE(c == Report());
}

TEST(ThreatDetectionReportTest, OperatorIdentification)
{
    Report report;
    report.SetTDRType(Report::enumOperator);
    ASSERT_TRUE(report.SetOperatorIdentification(DcsShortString("OP-7"), DcsShortString("TSA"),
                                                 DcsPersonName("Doe^Jane"),
                                                 IdentificationEncodingType::enumEncodingBarcode));
    DcsDateTime when;
    when.Set(DcsString("20240101120000"));
    report.SetAlarmDecisionDateTime(when);
    report.SetAbortFlag(Report::enumSuccess);
    DcsString id, issuer, name;
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType = IdentificationEncodingType::enumEncodingText;
    ASSERT_TRUE(report.GetOperatorIdentification()->GetIdentification(id, issuer, name, nType));
    EXPECT_EQ(Text(id), "OP-7");
    EXPECT_EQ(Text(issuer), "TSA");
    EXPECT_EQ(Text(name), "Doe^Jane");
    EXPECT_EQ(nType, IdentificationEncodingType::enumEncodingBarcode);
    EXPECT_EQ(Text(report.GetOperatorIdentification()->GetOrganizationName()), "TSA");
    CodeSequence idCode, typeCode;
    ASSERT_TRUE(report.GetOperatorIdentification()->GetIdentificationCodes(idCode, typeCode));
    EXPECT_EQ(Text(typeCode.GetCodeValue()), "100003");
    EXPECT_EQ(Text(typeCode.GetCodeMeaning()), "Barcode");
    EXPECT_EQ(Text(typeCode.GetContextID()), "DCS4");

    AttributeManager manager;
    Fill(manager, {{0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    ASSERT_TRUE(report.GetAttributes(manager, log)) << Joined(Errors(log));
    ErrorLog check;
    EXPECT_TRUE(report.IsValid(manager, check)) << Joined(Errors(check));
    Report back;
    ErrorLog readLog;
    EXPECT_TRUE(back.SetAttributes(manager, readLog)) << Joined(Errors(readLog));
    EXPECT_TRUE(back == report);
    EXPECT_EQ(back.GetOperatorIdentification()->GetEncodingType(), IdentificationEncodingType::enumEncodingBarcode);

    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindAttribute(Tag(0x0008, 0x1072), pSequence));
    AttributeManager& item = *(*pSequence)[0];
    AttributeSequence* pCodes = nullptr;
    ASSERT_TRUE(item.FindAttribute(Tag(0x0040, 0x1101), pCodes));
    ASSERT_EQ(pCodes->GetNumberOfItems(), 2u);

    // A second code that names no encoding type: the read warns, the type is 0 and the
    // check reports it.
    {
        AttributeManager& second = *(*pCodes)[1];
        Fill(second, {{0x0008, 0x0100, "SH", {"999"}}, {0x0008, 0x0104, "LO", {"Retina"}}});
        Report other;
        ErrorLog otherLog;
        other.SetAttributes(manager, otherLog);
        EXPECT_TRUE(Contains(Warnings(otherLog),
                             "Threat Detection Report 'Operator Identification Sequence' Person Id type is not "
                             "CID=DCS4. Code Value=999 Code Meaning=Retina"))
            << Joined(Warnings(otherLog));
        EXPECT_EQ(other.GetOperatorIdentification()->GetEncodingType(), 0);
        ErrorLog otherCheck;
        EXPECT_FALSE(other.IsValid(manager, otherCheck));
        EXPECT_TRUE(Contains(Errors(otherCheck),
                             "Threat Detection Report 'Operator Identification Sequence' Identification Encoding "
                             "must be a valid Context ID=DCS4 Encoding Type"))
            << Joined(Errors(otherCheck));
    }
    // One code item only: the read and the check report the missing second item.
    {
        AttributeManager one;
        Fill(one, {{0x4010, 0x103A, "CS", {"V03"}}});
        Report single = report;
        single.GetOperatorIdentification()->DeletePersonIdentificationCode(1);
        ErrorLog writeLog;
        single.GetAttributes(one, writeLog);
        Report readBack;
        ErrorLog oneLog;
        EXPECT_FALSE(readBack.SetAttributes(one, oneLog));
        const char* pMissing = "Threat Detection Report 'Operator Identification Sequence' is missing second Item in "
                               "'Person Identification Code Sequence' for ID Type";
        EXPECT_TRUE(Contains(Errors(oneLog), pMissing)) << Joined(Errors(oneLog));
        ErrorLog oneCheck;
        EXPECT_FALSE(single.IsValid(one, oneCheck));
        EXPECT_TRUE(Contains(Errors(oneCheck), pMissing)) << Joined(Errors(oneCheck));
    }
    // Two items in the Operator Identification Sequence are refused.
    {
        AttributeSequence two(*pSequence);
        two.AppendItem(&manager);
        manager.AddAttribute(two);
        Report twoItems;
        ErrorLog twoLog;
        EXPECT_FALSE(twoItems.SetAttributes(manager, twoLog));
        EXPECT_TRUE(Contains(Errors(twoLog), "Threat Detection Report 'Operator Identification Sequence' can only "
                                             "have 1 item. Num Items=2"))
            << Joined(Errors(twoLog));
    }

    // The operator's setters.
    Operator op;
    EXPECT_FALSE(op.SetPersonIdentificationCodeSequence(Array1D<CodeSequence>()));
    op.FreeMemory();
    EXPECT_FALSE(op.SetIdentification(DcsShortString("X"), DcsShortString("Y"), DcsPersonName("Z"),
                                      IdentificationEncodingType::enumEncodingRFID));
    EXPECT_EQ(op.GetEncodingType(), IdentificationEncodingType::enumEncodingRFID);
    EXPECT_FALSE(op.GetIdentification(id, issuer, name, nType));
    Report emptied;
    emptied.GetOperatorIdentification()->FreeMemory();
    EXPECT_FALSE(emptied.SetOperatorIdentification(DcsShortString("X"), DcsShortString("Y"), DcsPersonName("Z"),
                                                   IdentificationEncodingType::enumEncodingMRP));
    EXPECT_EQ(emptied.GetOperatorIdentification()->GetEncodingType(), IdentificationEncodingType::enumEncodingMRP);
    Operator copy;
    ASSERT_TRUE(report.GetOperatorIdentification(copy));
    EXPECT_TRUE(copy == *report.GetOperatorIdentification());
    EXPECT_TRUE(emptied.SetOperatorIdentification(copy));
    EXPECT_TRUE(*emptied.GetOperatorIdentification() == copy);
    EXPECT_TRUE(emptied.SetOperatorIdentification(*emptied.GetOperatorIdentification()));
    copy.SetIdentification(DcsShortString("OP-7"), DcsShortString("TSA"), DcsPersonName("Doe^Jane"),
                           IdentificationEncodingType::enumEncodingPIV);
    EXPECT_TRUE(copy != *report.GetOperatorIdentification());
}
