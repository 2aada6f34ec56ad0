// pydicom as the independent peer of the user-level TDR: a report with baggage and
// person PTOs written by the toolkit reads in pydicom with its threat items, counts,
// SOP class and references; reports pydicom makes in DICOS V03 and V02A read to the
// values pydicom set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "TDRTestUtil.h"

using namespace ZORVA;
using namespace UserTest;

namespace tdr_peer_test {

typedef TDRTypes::AssessmentSequence::AssessmentItem Assessment;

std::string RunTDRPeer(const std::string& strArguments)
{
    int nStatus = 0;
    const std::string strCommand =
        std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR + "/tests/userapi/tdr/tdr_peer.py " + strArguments;
    const std::string strOutput = ModulesTest::RunCommand(strCommand, nStatus);
    EXPECT_EQ(nStatus, 0) << strCommand << "\n" << strOutput;
    return strOutput;
}

bool HasPeerLine(const std::string& strOutput, const std::string& strLine)
{
    return ("\n" + strOutput).find("\n" + strLine + "\n") != std::string::npos;
}

}  // namespace tdr_peer_test

using namespace tdr_peer_test;

namespace tdr_peer_test {

// A person PTO a machine report accepts: a region, a reference to an AIT image, an
// anomaly locator, processing times and one assessment.
void AddPersonPTO(TDR& tdr, int nID, Assessment::ASSESSMENT_FLAG nFlag)
{
    tdr.AddPotentialThreatObject(nID, TDR::enumThreatTypePerson, 1);
    tdr.SetThreatRegionOfInterest(nID, Point3D<float>(0, 0, 0), Point3D<float>(2, 2, 1), Bitmap(2, 2, 1), 0);
    tdr.AddReferencedInstance(nID, DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.2.1"),
                              DcsUniqueIdentifier(("1.2.826.0.1.3680043.2.1125.47." + std::to_string(nID)).c_str()),
                              0);
    tdr.AddAnomalyLocatorIndicator(nID, Point3D<float>(1, 2, 3), 0);
    tdr.SetPTOProcessingTime(nID, TDRTest::DateTimeOf("20261214", "101500"),
                             TDRTest::DateTimeOf("20261214", "101501"), 2.0f);
    tdr.AddPTOAssessment(nID, nFlag, Assessment::enumAnomaly, Assessment::enumShield, DcsLongText(""), 0.9f);
}

}  // namespace tdr_peer_test

TEST(TDRPeer, PydicomReadsTheReportsWritten)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // A baggage report: the PTO of MakeValidTDR and one more.
    TDR baggage;
    TDRTest::MakeValidTDR(baggage);
    TDRTest::AddBaggagePTO(baggage, 300, 1, "1.2.826.0.1.3680043.2.1125.47.8", Assessment::enumNoThreat);
    // A person report: two person PTOs, one alarming.
    TDR person;
    TDRTest::MakeValidTDR(person);
    person.SetOOIType(ObjectOfInspectionModule::enumTypePerson);
    person.DeleteAllPTOs();
    person.DeleteReferencedSopInstances();
    AddPersonPTO(person, 12, Assessment::enumHighThreat);
    AddPersonPTO(person, 5, Assessment::enumUnknown);
    struct Case {
        const char* pName;
        TDR* pTDR;
        std::vector<std::string> lines;
        std::vector<std::string> order;
    };
    const std::string strRoot = "1.2.826.0.1.3680043.2.1125.47.";
    const std::vector<Case> cases = {
        {"baggage",
         &baggage,
         {"sop_class=1.2.840.10008.5.1.4.1.1.501.3", "tdr_type=MACHINE", "alarm=ALARM", "total=2", "alarms=1",
          "instance=3", "pto=1 baggage reps=1 flags=THREAT", "pto=300 baggage reps=1 flags=NO_THREAT",
          "pto_ref=1 " + strRoot + "9.1.1", "pto_ref=300 " + strRoot + "8.300.1", "mass=1 120.5",
          "ref=" + strRoot + "9.1.1", "ref=" + strRoot + "8.300.1"},
         {"pto=1 ", "pto=300 "}},
        {"person",
         &person,
         {"sop_class=1.2.840.10008.5.1.4.1.1.501.3", "alarm=ALARM", "total=2", "alarms=1",
          "pto=5 person reps=1 flags=UNKNOWN", "pto=12 person reps=1 flags=HIGH_THREAT", "pto_ref=12 " + strRoot + "12",
          "ref=" + strRoot + "5", "ref=" + strRoot + "12"},
         {"pto=5 ", "pto=12 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const std::string strPath = folder.Path() + c.pName + ".dcs";
        ErrorLog log;
        ASSERT_TRUE(c.pTDR->Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
        const std::string strOutput = RunTDRPeer("dump " + strPath);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(HasPeerLine(strOutput, line)) << line << "\n" << strOutput;
        // The items in ascending PTO ID order.
        EXPECT_LT(strOutput.find(c.order[0]), strOutput.find(c.order[1])) << strOutput;
    }
}

TEST(TDRPeer, PydicomMadeReportsReadToTheSameValues)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    TDR source;
    TDRTest::MakeValidTDR(source);
    TDRTest::AddBaggagePTO(source, 2, 1, "1.2.826.0.1.3680043.2.1125.47.8", Assessment::enumThreat);
    const std::string strSource = folder.Path() + "source.dcs";
    ErrorLog sourceLog;
    ASSERT_TRUE(source.Write(Filename(strSource), sourceLog, DicosFile::enumLittleEndianExplicit))
        << Text(sourceLog.GetErrorLog());
    for (const std::string strVersion : {"V03", "V02A"}) {
        SCOPED_TRACE(strVersion);
        const std::string strMade = folder.Path() + "made" + strVersion + ".dcs";
        RunTDRPeer("make " + strVersion + " " + strSource + " " + strMade);
        TDR tdr;
        ErrorLog log;
        ASSERT_TRUE(tdr.Read(Filename(strMade), log, nullptr)) << Text(log.GetErrorLog());
        EXPECT_EQ(tdr.GetInstanceNumber(), 11);
        EXPECT_EQ(tdr.GetAlarmDecision(), TDRTypes::ThreatDetectionReport::enumClear);
        EXPECT_EQ(tdr.GetNumPTOs(), 2);
        EXPECT_EQ(tdr.GetNumAlarmObjects(), 0);
        Array1D<unsigned short> vIds;
        ASSERT_TRUE(tdr.GetPTOIds(vIds));
        ASSERT_EQ(vIds.GetSize(), 2u);
        EXPECT_EQ(vIds[0], 21);
        EXPECT_EQ(vIds[1], 34);
        EXPECT_EQ(tdr.GetBaggagePTOMass(21, 0), 250.0f);
        EXPECT_EQ(tdr.GetBaggagePTOMass(34, 0), 99.5f);
        EXPECT_EQ(tdr.GetBaggagePTODensity(34, 0), 1.5f);
        EXPECT_EQ(tdr.GetPTOAssessmentFlag(21, 0), Assessment::enumNoThreat);
        EXPECT_EQ(Text(tdr.GetPTOAssessmentDescription(34, 0)), "made by pydicom");
        EXPECT_FLOAT_EQ(tdr.GetPTOAssessmentProbability(34, 0), 0.25f);
        DcsDateTime start, end;
        float fTime = 0;
        EXPECT_TRUE(tdr.GetPTOProcessingTime(21, start, end, fTime));
        EXPECT_FLOAT_EQ(fTime, 12.5f);
        Array1D<SopInstanceReference> vReferences;
        EXPECT_TRUE(tdr.GetReferencedInstances(34, vReferences, 0));
        ASSERT_EQ(vReferences.GetSize(), 1u);
        EXPECT_EQ(Text(vReferences[0].GetReferencedSopInstanceUID()), "1.2.826.0.1.3680043.2.1125.47.8.2.1");
    }
}
