// The report-level modules written through DicosFile::Write in explicit VR little
// endian and read by pydicom (nesting, VRs, values), and pydicom-made V02A and V03
// data sets read back by the modules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestUtil.h"
#include "attributes/Attributes.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modality/tdr/AdditionalSelectionCriteria.h"
#include "modality/tdr/ThreatDetectionReport.h"
#include "modules/PeerUtil.h"

using namespace ZORVA;
using namespace ModulesTest;
using ReportTest::Joined;
typedef TDRTypes::ThreatDetectionReport Report;
typedef TDRTypes::AdditionalInspectionSelectionCriteria Criteria;

namespace {

const char* const kTDRSopClass = "1.2.840.10008.5.1.4.1.1.501.3";

Report OperatorReport()
{
    Report report;
    report.SetTDRType(Report::enumOperator);
    report.SetOperatorIdentification(DcsShortString("OP-7"), DcsShortString("TSA"), DcsPersonName("Doe^Jane"),
                                     IdentificationEncodingType::enumEncodingRFID);
    report.SetImageScaleRepresentation(0.125);
    report.SetAlarmDecisionDateTime(DcsDate("20240305"), DcsTime("101112"), 0);
    report.SetAlarmDecision(Report::enumAlarm);
    report.SetAbortFlag(Report::enumSuccess);
    Array1D<DcsLongString> parameters;
    parameters.Add(DcsLongString("sensitivity=high"));
    report.SetThreatDetectionAlgorithmAndVersion(DcsLongString("Zorva Labs"), DcsLongString("4.0"), parameters);
    report.SetNumberOfTotalObjects(5);
    report.SetNumberOfAlarmObjects(2);
    report.SetTotalProcessingTime(1234.5f);
    return report;
}

Criteria RandomCriteria()
{
    Criteria criteria;
    criteria.SetAdditionalScreeningPerformed(true);
    criteria.SetAdditionalInspectionSelectionCriteria(Criteria::enumRandom);
    Array1D<AitSecondaryInspectionCodeSequence> methods;
    for (const char* p : {"HS", "ETD"}) {
        AitSecondaryInspectionCodeSequence code;
        code.SetCodeValue(DcsShortString(p));
        code.SetCodeMeaning(DcsLongString("Method"));
        methods.Add(code);
    }
    criteria.SetAdditionalInspectionMethodSequence(methods);
    return criteria;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return HasLine(lines, line);
}

}  // namespace

TEST(ReportPeerTest, PydicomReadsWrittenModulesAndModulesReadPydicomData)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // Written by the modules.
    const std::string strWritten = folder.Path() + "report.dcs";
    {
        AttributeManager manager;
        Fill(manager, {{0x0008, 0x0016, "UI", {kTDRSopClass}},
                       {0x0008, 0x0018, "UI", {"1.2.826.0.1.3680043.2.1125.30.1"}},
                       {0x4010, 0x103A, "CS", {"V03"}}});
        Report report = OperatorReport();
        Criteria criteria = RandomCriteria();
        ErrorLog log;
        ASSERT_TRUE(report.GetAttributes(manager, log)) << Joined(Errors(log));
        ASSERT_TRUE(criteria.GetAttributes(manager, log)) << Joined(Errors(log));
        ASSERT_TRUE(DicosFile::Write(Filename(strWritten.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << Joined(Errors(log));
    }

    // Made by pydicom: a V02A report whose TDR Type is the older TRUTH, and a V03 one.
    auto reportElements = [](const char* pVersion, const char* pType) {
        return std::vector<std::string>{
            JsonElement({0x4010, 0x103A, "CS", {pVersion}}),
            JsonElement({0x4010, 0x1027, "CS", {pType}}),
            JsonElement({0x4010, 0x1075, "FD", {"0.5"}}),
            JsonElement({0x4010, 0x102B, "DT", {"20240305101112"}}),
            JsonElement({0x4010, 0x1031, "CS", {"CLEAR"}}),
            JsonElement({0x4010, 0x1024, "CS", {"ABORT"}}),
            JsonElement({0x4010, 0x1021, "CS", {"TIMEOUT"}}),
            JsonElement({0x4010, 0x1029, "LO", {"Maker", "1.2"}}),
            JsonElement({0x4010, 0x1033, "US", {"7"}}),
            JsonElement({0x4010, 0x1034, "US", {"0"}}),
            JsonElement({0x4010, 0x1069, "FL", {"33.25"}}),
            JsonElement({0x4010, 0x1042, "CS", {"PERSON"}}),
            JsonElement({0x4010, 0x106D, "CS", {"YES"}}),
            JsonElement({0x4010, 0x106E, "CS", {"THREAT_LEVEL"}}),
            JsonSequence(0x4010, 0x106F,
                         {{JsonElement({0x0008, 0x0100, "SH", {"HS"}}), JsonElement({0x0008, 0x0102, "SH", {"TSA"}}),
                           JsonElement({0x0008, 0x0104, "LO", {"Hand search"}}),
                           JsonElement({0x0008, 0x0105, "CS", {"DCMR"}}),
                           JsonElement({0x0008, 0x0106, "DT", {"00010101000000.000000"}}),
                           JsonElement({0x0008, 0x010F, "CS", {"DCS3"}})}})};
    };
    const std::string strV02A = folder.Path() + "v02a.dcs", strV03 = folder.Path() + "v03.dcs";
    const std::vector<std::string> jobs = {
        ReadJob(strWritten),
        WriteJob(strV02A, false, kTDRSopClass, "1.2.826.0.1.3680043.2.1125.30.2", reportElements("V02A", "TRUTH")),
        WriteJob(strV03, false, kTDRSopClass, "1.2.826.0.1.3680043.2.1125.30.3",
                 reportElements("V03", "GROUND TRUTH"))};
    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, jobs, strAll);
    ASSERT_EQ(out.size(), 3u);

    {
        SCOPED_TRACE("pydicom's view of the written modules");
        const std::vector<std::string> expected = {
            "transfer_syntax=1.2.840.10008.1.2.1",
            "00081072 SQ 1",
            "00081072/0/00080080 LO TSA",
            "00081072/0/00080082 SQ 1",
            "00081072/0/00080082/0/00080100 SH ORG",
            "00081072/0/00080082/0/00080102 SH DICOS",
            "00081072/0/00080082/0/00080104 LO TSA",
            "00081072/0/00401101 SQ 2",
            "00081072/0/00401101/0/00080100 SH OP-7",
            "00081072/0/00401101/0/00080102 SH TSA",
            "00081072/0/00401101/0/00080104 LO Doe^Jane",
            "00081072/0/00401101/1/00080100 SH 100002",
            "00081072/0/00401101/1/00080104 LO RFID",
            "00081072/0/00401101/1/0008010F CS DCS4",
            "40101024 CS SUCCESS",
            "40101027 CS OPERATOR",
            "40101029 LO Zorva Labs\\4.0\\sensitivity=high",
            "4010102B DT 20240305101112+0000",
            "40101031 CS ALARM",
            "40101033 US 5",
            "40101034 US 2",
            "40101069 FL 1234.5",
            "4010106D CS YES",
            "4010106E CS RANDOM",
            "4010106F SQ 2",
            "4010106F/0/00080100 SH HS",
            "4010106F/1/00080100 SH ETD",
            "4010106F/1/0008010F CS DCS3",
            "4010106F/1/00080105 CS DCMR",
            "40101075 FD 0.125",
        };
        for (const std::string& line : expected)
            EXPECT_TRUE(Has(out[0], line)) << line << "\n" << strAll;
        for (const std::string& line : out[0])
            EXPECT_NE(line.rfind("40101021", 0), 0u) << line;  // abort reason 0 is not written
    }
    ASSERT_TRUE(Has(out[1], "wrote " + strV02A)) << strAll;
    ASSERT_TRUE(Has(out[2], "wrote " + strV03)) << strAll;

    // The modules' view of what pydicom made: the same values in both versions.
    for (const std::string& strPath : {strV02A, strV03}) {
        SCOPED_TRACE(strPath);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(strPath.c_str()), log, manager)) << Joined(Errors(log));
        Report report;
        ErrorLog readLog;
        EXPECT_TRUE(report.SetAttributes(manager, readLog)) << Joined(Errors(readLog));
        EXPECT_EQ(readLog.NumWarnings(), strPath == strV02A ? 1 : 0) << Joined(Warnings(readLog));
        EXPECT_EQ(report.GetTDRType(), Report::enumGroundTruth);
        EXPECT_EQ(report.GetImageScaleRepresentation(), 0.5);
        EXPECT_EQ(report.GetAlarmDecision(), Report::enumClear);
        EXPECT_EQ(report.GetAbortFlag(), Report::enumAbort);
        EXPECT_EQ(report.GetAbortReason(), Report::enumTimeout);
        DcsString maker, version;
        Array1D<DcsString> parameters;
        EXPECT_TRUE(report.GetThreatDetectionAlgorithmAndVersion(maker, version, parameters));
        EXPECT_EQ(Text(maker), "Maker");
        EXPECT_EQ(Text(version), "1.2");
        EXPECT_EQ(report.GetNumberOfTotalObjects(), 7);
        EXPECT_EQ(report.GetNumberOfAlarmObjects(), 0);
        EXPECT_EQ(report.GetTotalProcessingTime(), 33.25f);
        DcsDate date;
        DcsTime time;
        int16_t nOffset = 0;
        EXPECT_TRUE(report.GetAlarmDecisionDateTime(date, time, nOffset));
        EXPECT_EQ(Text(date), "20240305");
        ErrorLog check;
        EXPECT_TRUE(report.IsValid(manager, check)) << Joined(Errors(check));

        Criteria criteria;
        ErrorLog criteriaLog;
        EXPECT_TRUE(criteria.SetAttributes(manager, criteriaLog)) << Joined(Errors(criteriaLog));
        EXPECT_TRUE(criteria.GetAdditionalScreeningPerformed());
        EXPECT_EQ(criteria.GetAdditionalInspectionSelectionCriteria(), Criteria::enumThreatLevel);
        Array1D<AitSecondaryInspectionCodeSequence> methods;
        criteria.GetAdditionalInspectionMethodSequence(methods);
        ASSERT_EQ(methods.GetSize(), 1u);
        EXPECT_EQ(Text(methods[0].GetCodeValue()), "HS");
        EXPECT_EQ(Text(methods[0].GetCodeMeaning()), "Hand search");
    }

    // What the modules wrote reads back to the same modules.
    {
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(strWritten.c_str()), log, manager)) << Joined(Errors(log));
        Report report;
        EXPECT_TRUE(report.SetAttributes(manager, log)) << Joined(Errors(log));
        EXPECT_TRUE(report == OperatorReport());
        Criteria criteria;
        EXPECT_TRUE(criteria.SetAttributes(manager, log)) << Joined(Errors(log));
        EXPECT_TRUE(criteria == RandomCriteria());
    }
}
