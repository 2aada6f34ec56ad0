// The conversions between a TDR and its aggregate: the valid report read back equal; the
// messages of the write's checks, which Validate logs alike (TDR type, machine regions
// and references with and without a representation index, ALARM without PTOs,
// inspection methods), and of the read's (counts, image scale, repeated PTO
// identifiers, the algorithm of a machine report); the wrappers of the file and buffer
// writes; and a report read and written again giving the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "TDRTestUtil.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using namespace UserTest;

namespace tdr_conversion_test {

typedef TDRTypes::ThreatDetectionReport Report;
typedef TDRTypes::AssessmentSequence::AssessmentItem Assessment;

const std::string kPrefix = "TDR (User-Level API)";

bool WriteMemory(TDR& tdr, MemoryFile& memfile, ErrorLog& log)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = tdr.Write(memfile, log, DicosFile::enumLittleEndianExplicit);
    memfile.SeekToBeginning();
    return bWritten;
}

// The aggregate of the valid report, as a read gives it.
void ValidModule(TDRModule& module)
{
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    MemoryFile memfile;
    ErrorLog log;
    ASSERT_TRUE(WriteMemory(tdr, memfile, log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(module.Read(memfile, log)) << Text(log.GetErrorLog());
}

std::string ZeroRegion(const char* pWhere) { return "Error: " + kPrefix + ": Threat Region of Interest cannot have zero dimension slice with TDR Type=MACHINE, " + pWhere; }
std::string NoReference(const char* pWhere)
{
    return "Error: " + kPrefix +
           ": a Referenced Instance to a DICOS object containing the PTO is required. See TDR::AddReferencedInstance(). " +
           pWhere;
}

std::string Bytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tdr_conversion_test

using namespace tdr_conversion_test;

TEST(TDRConversion, TheValidReportReadsBackEqual)
{
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    TDRTest::AddBaggagePTO(tdr, 5, 2, "1.2.3", Assessment::enumNoThreat);
    ErrorLog log;
    MemoryFile memfile;
    ASSERT_TRUE(WriteMemory(tdr, memfile, log)) << Text(log.GetErrorLog());
    TDR read;
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(read == tdr);
    EXPECT_EQ(log.NumWarnings(), 0) << Text(log.GetErrorLog());
}

TEST(TDRConversion, TheWriteReportsEveryProblem)
{
    struct Case {
        const char* pName;
        std::function<void(TDR&)> change;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"valid", [](TDR&) {}, {}},
        {"TDR type 0 (no machine checks either)",
         [](TDR& t) {
             t.SetTDRType(Report::enumUnknownTDRType);
             t.AddPotentialThreatObject(2, TDR::enumThreatTypeBaggage, 1);
         },
         {"Error: " + kPrefix + " unable to set TDR Type"}},
        {"machine PTO of one bare representation",
         [](TDR& t) { t.AddPotentialThreatObject(2, TDR::enumThreatTypeBaggage, 1); },
         {ZeroRegion("TDR Instance Number=3, Threat Number=2"), NoReference("TDR Instance Number=3, Threat Number=2")}},
        {"machine PTO of two bare representations",
         [](TDR& t) { t.AddPotentialThreatObject(2, TDR::enumThreatTypePerson, 2); },
         {ZeroRegion("PTO Representation Index=0, TDR Instance Number=3, Threat Number=2"),
          NoReference("PTO Representation Index=0 TDR Instance Number=3, Threat Number=2"),
          ZeroRegion("PTO Representation Index=1, TDR Instance Number=3, Threat Number=2"),
          NoReference("PTO Representation Index=1 TDR Instance Number=3, Threat Number=2")}},
        {"x extent 1e-5 counts as zero",
         [](TDR& t) {
             t.SetThreatRegionOfInterest(1, Point3D<float>(0, 0, 0), Point3D<float>(1e-5f, 3, 2), Bitmap(1, 3, 2), 0);
         },
         {ZeroRegion("TDR Instance Number=3, Threat Number=1")}},
        {"ALARM without PTOs", [](TDR& t) { t.DeleteAllPTOs(); },
         {"Error: " + kPrefix + " Alarm Decision set to ALARM but no PTOs exist."}},
        {"inspection method code too long",
         [](TDR& t) {
             Array1D<TDR::AdditionalInspectionData> vMethods(1);
             vMethods[0].m_strMethod = DcsShortString("METHOD-OF-17-CHRS");
             vMethods[0].m_strDescription = DcsLongString("swab");
             t.SetAdditionalInspectionCriteria(true, TDRTypes::AdditionalInspectionSelectionCriteria::enumRandom,
                                               vMethods);
         },
         {"Error: Invalid Method \"METHOD-OF-17-CHRS\""}},
        {"inspection method texts too long",
         [](TDR& t) {
             t.SetAdditionalInspectionCriteria(true, TDRTypes::AdditionalInspectionSelectionCriteria::enumRandom,
                                               DcsShortString("METHOD-OF-17-CHR"), DcsLongString(std::string(65, 'd').c_str()));
         },
         {"Error: Invalid Method Description \"" + std::string(65, 'd') + "\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TDR tdr;
        TDRTest::MakeValidTDR(tdr);
        c.change(tdr);
        ErrorLog log;
        MemoryFile memfile;
        EXPECT_EQ(WriteMemory(tdr, memfile, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        // Validate logs what the write logs: the aggregate's own checks run only on an
        // aggregate built without errors.
        ErrorLog validateLog;
        EXPECT_EQ(tdr.Validate(validateLog), c.errors.empty());
        EXPECT_EQ(Errors(validateLog), c.errors);
    }

    // A y extent just above 1e-5 and a zero z extent pass.
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    Bitmap mask(1, 1, 1);
    tdr.SetThreatRegionOfInterest(1, Point3D<float>(0, 0, 0), Point3D<float>(1, 0.00002f, 0), mask, 0);
    ErrorLog log;
    MemoryFile memfile;
    WriteMemory(tdr, memfile, log);
    for (const std::string& line : Errors(log))
        EXPECT_EQ(line.find("zero dimension"), std::string::npos) << line;
}

TEST(TDRConversion, TheWrappersOfTheFileAndBufferWrites)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    TDR tdr;
    const std::string strPath = folder.Path() + "unknown.dcs";
    ErrorLog log;
    EXPECT_FALSE(tdr.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(Errors(log).back(), "Error: TDR unable to write TDR to file");
    EXPECT_NE(::access(strPath.c_str(), F_OK), 0);

    TDRTest::MakeValidTDR(tdr);
    MemoryBuffer buffer;
    ErrorLog bufferLog;
    ASSERT_TRUE(tdr.Write(buffer, bufferLog, DicosFile::enumLittleEndianExplicit)) << Text(bufferLog.GetErrorLog());
    EXPECT_GT(buffer.GetSize(), 0u);
    tdr.SetTDRType(Report::enumUnknownTDRType);
    EXPECT_FALSE(tdr.Write(buffer, bufferLog, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(buffer.GetSize(), 0u);  // emptied whatever the outcome
    EXPECT_EQ(Errors(bufferLog).back(), "Error: TDR unable to write TDR to MemoryBuffer");

    // A failed read of a file names it.
    TDR read;
    ErrorLog readLog;
    EXPECT_FALSE(read.Read(Filename(folder.Path() + "missing.dcs"), readLog, nullptr));
    EXPECT_EQ(Errors(readLog).back(), "Error: TDR unable to read file");
}

TEST(TDRConversion, TheReadReportsEveryProblemAndKeepsTheValues)
{
    struct Case {
        const char* pName;
        std::function<void(TDRModule&)> change;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::function<void(const TDR&)> check;
    };
    const std::string strMismatch = "Warning: " + kPrefix + " number of PTOs in Threat Sequence does not match number set in TDR.";
    const std::vector<Case> cases = {
        {"valid", [](TDRModule&) {}, {}, {}, [](const TDR& t) { EXPECT_EQ(t.GetNumAlarmObjects(), 1); }},
        {"more PTOs in the report than in the sequence",
         [](TDRModule& m) { m.GetThreatDetectionReport().SetNumberOfTotalObjects(2); },
         {},
         {strMismatch},
         [](const TDR& t) {
             EXPECT_EQ(t.GetNumPTOs(), 2);  // as the report says
             EXPECT_TRUE(t.HasPTO(1));
         }},
        {"more alarm objects than PTOs",
         [](TDRModule& m) { m.GetThreatDetectionReport().SetNumberOfAlarmObjects(5); },
         {"Error: " + kPrefix + " Number of Alarm Object cannot be > Number of PTOs."},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetNumAlarmObjects(), 5); }},
        {"ALARM without PTOs", [](TDRModule& m) { m.GetThreatSequence().FreeMemory(); },
         {"Error: " + kPrefix + " Alarm Decision set to ALARM but no PTOs exist."},
         {strMismatch},
         [](const TDR& t) { EXPECT_FALSE(t.HasPTO(1)); }},
        // The image scale is required only in a machine or ground-truth report about a
        // person; elsewhere 0 is a report without one.
        {"image scale 0 about baggage",
         [](TDRModule& m) { m.GetThreatDetectionReport().SetImageScaleRepresentation(0.0); },
         {},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetImageScaleRepresentation(), 0.0); }},
        {"negative image scale",
         [](TDRModule& m) { m.GetThreatDetectionReport().SetImageScaleRepresentation(-0.5); },
         {"Error: " + kPrefix + " image scale cannot be <= 0.0"},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetImageScaleRepresentation(), -0.5); }},
        {"image scale 0 in a machine report about a person",
         [](TDRModule& m) {
             m.GetObjectOfInspectionModule().SetOOIType(ObjectOfInspectionModule::enumTypePerson);
             m.GetThreatDetectionReport().SetImageScaleRepresentation(0.0);
         },
         {"Error: " + kPrefix + " image scale cannot be <= 0.0"},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetImageScaleRepresentation(), 0.0); }},
        {"image scale 0 in a ground-truth report about a person",
         [](TDRModule& m) {
             m.GetObjectOfInspectionModule().SetOOIType(ObjectOfInspectionModule::enumTypePerson);
             m.GetThreatDetectionReport().SetTDRType(Report::enumGroundTruth);
             m.GetThreatDetectionReport().SetImageScaleRepresentation(0.0);
         },
         {"Error: " + kPrefix + " image scale cannot be <= 0.0"},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetImageScaleRepresentation(), 0.0); }},
        {"image scale 0 in an aggregate report about a person",
         [](TDRModule& m) {
             m.GetObjectOfInspectionModule().SetOOIType(ObjectOfInspectionModule::enumTypePerson);
             m.GetThreatDetectionReport().SetTDRType(Report::enumAggregate);
             m.GetThreatDetectionReport().SetImageScaleRepresentation(0.0);
         },
         {},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetImageScaleRepresentation(), 0.0); }},
        {"TDR type 0",
         [](TDRModule& m) { m.GetThreatDetectionReport().SetTDRType(Report::enumUnknownTDRType); },
         {"Error: " + kPrefix + " TDR Type is invalid."},
         {},
         [](const TDR& t) { EXPECT_EQ(t.GetTDRType(), Report::enumUnknownTDRType); }},
        {"machine report without algorithm",
         [](TDRModule& m) { m.GetThreatDetectionReport().DeleteThreatDetectionAlgorithmAndVersion(); },
         {"Error: " + kPrefix + " unable to read Threat Detection Algorithm and Version required when TDR Type is MACHINE"},
         {},
         [](const TDR& t) {
             DcsLongString m, v;
             Array1D<DcsLongString> p;
             t.GetATRInfo(m, v, p);
             EXPECT_EQ(p.GetSize(), 0u);
             EXPECT_EQ(Text(m), "unknown");
         }},
        {"content date and time invalid",
         [](TDRModule& m) { m.GetGeneralReport().SetContentDateAndTime(DcsDate("2026-12-14"), DcsTime("25")); },
         {"Error: " + kPrefix + " General Report Content Date is invalid",
          "Error: " + kPrefix + " General Report Content Time is invalid"},
         {},
         [](const TDR& t) { EXPECT_EQ(Text(t.GetContentDate()), "2026-12-14"); }},
        {"operator report without operator",
         [](TDRModule& m) {
             m.GetThreatDetectionReport().SetTDRType(Report::enumOperator);
             m.GetThreatDetectionReport().GetOperatorIdentification()->FreeMemory();
         },
         {"Error: " + kPrefix + " unable to read Operator Information",
          "Error: " + kPrefix + " unable to read Operator Identification information when TDR Type is OPERATOR"},
         {},
         [](const TDR& t) {
             EXPECT_EQ(t.GetTDRType(), Report::enumOperator);
             DcsLongString id, issuer;
             DcsPersonName name("Kept^Not");
             IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType;
             t.GetOperatorTDR(id, issuer, name, nType);
             DcsString text("not emptied");
             name.Get(text);
             EXPECT_EQ(Text(text), "");
         }},
        {"additional inspection of criteria 0",
         [](TDRModule& m) { m.GetAdditionalInspectionSelectionCriteria().SetAdditionalScreeningPerformed(true); },
         {"Error: " + kPrefix + " has unknown Additional Inspection Selection Criteria"},
         {},
         [](const TDR&) {}},
        {"a PTO identifier twice: the later item is kept",
         [](TDRModule& m) {
             Array1D<TDRTypes::ThreatSequence::ThreatItem>& vItems = m.GetThreatSequence().GetThreatItems();
             TDRTypes::ThreatSequence::ThreatItem later(vItems[0]);
             later.GetBaggageSpecificTDR().GetPTORepresentationSequence()[0].SetMass(7.0f);
             later.GetAssessment().FreeMemory();
             vItems.Add(later);
         },
         {},
         {strMismatch, "Warning: " + kPrefix + " PTO ID 1 occurs more than once in Threat Sequence; the later item is kept."},
         [](const TDR& t) {
             EXPECT_EQ(t.GetBaggagePTOMass(1, 0), 7.0f);
             EXPECT_EQ(t.GetNumAlarmObjects(), 1);  // as read
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TDRModule module;
        ValidModule(module);
        c.change(module);
        TDR tdr;
        ErrorLog log;
        EXPECT_EQ(tdr.Initialize(module, log, false), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        c.check(tdr);
    }
}

TEST(TDRConversion, CountsReadFromAReportAreWrittenAsReadUntilTheNextChange)
{
    TDRModule module;
    ValidModule(module);
    module.GetThreatDetectionReport().SetNumberOfAlarmObjects(5);
    TDR tdr;
    ErrorLog log;
    EXPECT_FALSE(tdr.Initialize(module, log, true));
    ErrorLog writeLog;
    MemoryFile memfile;
    EXPECT_FALSE(WriteMemory(tdr, memfile, writeLog));
    EXPECT_EQ(Errors(writeLog), std::vector<std::string>{"Error: " + kPrefix +
                                                          " Number of Alarm Objects cannot be greater than the "
                                                          "Number of PTOs"});
    // A change of the PTOs counts them again.
    tdr.DeleteAssessments(1);
    EXPECT_EQ(tdr.GetNumAlarmObjects(), 0);
    EXPECT_EQ(tdr.GetNumPTOs(), 1);
}

TEST(TDRConversion, AnOperatorReportKeepsItsOperator)
{
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    tdr.SetTDRType(Report::enumOperator);
    ASSERT_TRUE(tdr.SetOperatorTDR(DcsLongString("OP-7"), DcsLongString("TSA"), DcsPersonName("Doe^Jane"),
                                   IdentificationEncodingType::enumEncodingBarcode));
    ErrorLog log;
    MemoryFile memfile;
    ASSERT_TRUE(WriteMemory(tdr, memfile, log)) << Text(log.GetErrorLog());
    TDR read;
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    DcsLongString id, issuer;
    DcsPersonName name;
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType;
    ASSERT_TRUE(read.GetOperatorTDR(id, issuer, name, nType));
    DcsString strName;
    name.Get(strName);
    EXPECT_EQ(Text(id), "OP-7");
    EXPECT_EQ(Text(issuer), "TSA");
    EXPECT_EQ(Text(strName), "Doe^Jane");
    EXPECT_EQ(nType, IdentificationEncodingType::enumEncodingBarcode);
    EXPECT_TRUE(read == tdr);
}

TEST(TDRConversion, AReportReadAndWrittenAgainGivesTheSameBytes)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    TDRTest::AddBaggagePTO(tdr, 4, 2, "1.2.826.0.1.3680043.2.1125.47.8", Assessment::enumHighThreat);
    tdr.SetBaggagePTOZEffective(4, 8.5f, 1);
    tdr.SetBaggagePTOBoundingBoxResolution(4, 1, 0);
    tdr.SetBaggagePTOROIResolution(4, 0, 0);
    tdr.SetAbortFlag(Report::enumSuccess, Report::enumTimeout);  // the reason is not written
    tdr.SetAdditionalInspectionCriteria(true, TDRTypes::AdditionalInspectionSelectionCriteria::enumAll,
                                        DcsShortString("ETD"), DcsLongString("trace"));
    const std::string strFirst = folder.Path() + "first.dcs", strSecond = folder.Path() + "second.dcs";
    ErrorLog log;
    ASSERT_TRUE(tdr.Write(Filename(strFirst), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
    TDR read;
    ASSERT_TRUE(read.Read(Filename(strFirst), log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_EQ(read.GetAbortReason(), Report::enumUnknownAbortReason);
    EXPECT_EQ(read.GetNumPTOs(), 2);
    EXPECT_EQ(read.GetNumAlarmObjects(), 2);
    ASSERT_TRUE(read.Write(Filename(strSecond), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
    const std::string first = Bytes(strFirst);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == Bytes(strSecond));
    EXPECT_EQ(log.NumWarnings(), 0) << Text(log.GetErrorLog());
}
