// The assessments, referenced threat objects and QR measurements against pydicom:
// what DicosFile::Write stores (explicit VR little endian) reads in pydicom with the
// nesting, VRs and values expected, and data sets pydicom writes (V02A and V03) read
// back into the same values.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "TdrTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modality/qr/QRMeasurements.h"
#include "modality/tdr/AssessmentSequence.h"
#include "modules/PeerUtil.h"
#include "modules/ReferencedPTOItem.h"

using namespace ZORVA;
using namespace TdrTest;

namespace {

typedef TDRTypes::AssessmentSequence Assessments;
typedef Assessments::AssessmentItem Assessment;
typedef TDRTypes::ReferencedPotentialThreatObject PTOs;

const char* const kQR = "1.2.840.10008.5.1.4.1.1.501.6";
const char* const kTDRInstance = "1.2.826.0.1.3680043.2.1125.30.1";
const char* const kQRInstance = "1.2.826.0.1.3680043.2.1125.30.2";
const char* const kOtherTDR = "1.2.826.0.1.3680043.2.1125.30.9";

std::vector<Elem> TopLevel(const char* pClass, const char* pInstance, const char* pVersion)
{
    return {{0x0008, 0x0016, "UI", {pClass}}, {0x0008, 0x0018, "UI", {pInstance}}, {0x4010, 0x103A, "CS", {pVersion}}};
}

Assessments MakeAssessments()
{
    Assessments module;
    Assessment a;
    a.SetThreatCategory(Assessment::enumExplosive);
    a.SetAbilityAssessment(Assessment::enumShield);
    a.SetAssessmentFlag(Assessment::enumHighThreat);
    a.SetThreatCategoryDescription(DcsLongText("sheet in the lining"));
    a.SetAssessmentProbability(0.75f);
    Assessment b;
    b.SetThreatCategory(Assessment::enumPharmaceutical);
    b.SetAbilityAssessment(Assessment::enumNoInterference);
    b.SetAssessmentFlag(Assessment::enumNoThreat);
    module.AddAssessment(a);
    module.AddAssessment(b);
    return module;
}

PTOs MakePTOs()
{
    PTOs module;
    PTOs::PTOItem item;
    item.SetPotentialThreatObjectID(5);
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kTDR));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(kOtherTDR));
    item.SetReferencedTDRInstance(reference);
    Array1D<PTOs::PTOItem> items;
    items.Add(item);
    module.SetReferencedPTOs(items);
    return module;
}

QRTypes::QRMeasurements MakeQR()
{
    QRTypes::QRMeasurements module;
    module.SetInstanceNumber(3);
    module.SetContentDateAndTime(DcsDate("20261214"), DcsTime("041500"));
    QRTypes::QRMeasurements::MeasurementsItem m;
    ChemicalCodeSequence material;
    material.SetInChI(DcsLongString(kKey), DcsString(kInChI));
    m.SetTargetMaterial(material);
    m.SetSignalToNoiseRatio(12.5f);
    m.SetSignalToNoiseRatioThreshold(3.25);
    Array1D<Point3D<float>> points;
    points.Add(Point3D<float>(0.5f, 1.0f, 1.5f));
    points.Add(Point3D<float>(2.0f, 2.5f, 3.0f));
    m.SetBoundingPolygon(points);
    module.GetMeasurements().Add(m);
    return module;
}

std::vector<std::string> Json(const std::vector<Elem>& elements)
{
    std::vector<std::string> out;
    for (const Elem& e : elements)
        out.push_back(JsonElement(e));
    return out;
}

}  // namespace

TEST(AssessmentPeer, PydicomReadsWhatTheModulesWriteAndWritesWhatTheyRead)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    ErrorLog log;

    // Our files: a TDR whose threat item holds both modules, and a QR.
    AttributeManager tdr;
    Fill(tdr, TopLevel(kTDR, kTDRInstance, "V03"));
    AttributeManager& threat = ThreatItem(tdr, {"MACHINE"});
    ASSERT_TRUE(MakeAssessments().GetAttributes(threat, log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(MakePTOs().GetAttributes(threat, log)) << Text(log.GetErrorLog());
    const std::string strTDR = folder.Path() + "ours_tdr.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(strTDR.c_str()), log, tdr, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetErrorLog());
    AttributeManager qr;
    Fill(qr, TopLevel(kQR, kQRInstance, "V03"));
    ASSERT_TRUE(MakeQR().GetAttributes(qr, log)) << Text(log.GetErrorLog());
    const std::string strQR = folder.Path() + "ours_qr.dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(strQR.c_str()), log, qr, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetErrorLog());

    // pydicom's files: the same content, the V02A one with a category of that version.
    struct Made {
        const char* pVersion;
        const char* pCategory;  // of the first assessment
        Assessment::THREAT_CATEGORY nCategory;  // as it reads back
    };
    const Made made[] = {{"V02A", "PROHIBITED ITEM", Assessment::enumProhibitedItem},
                         {"V03", "EXPLOSIVE", Assessment::enumExplosive}};
    std::vector<std::string> jobs = {ReadJob(strTDR), ReadJob(strQR)};
    for (const Made& m : made) {
        const std::vector<std::string> first =
            Json({{0x4010, 0x1012, "CS", {m.pCategory}},
                  {0x4010, 0x1013, "LT", {"sheet in the lining"}},
                  {0x4010, 0x1014, "CS", {"SHIELD"}},
                  {0x4010, 0x1015, "CS", {"HIGH_THREAT"}},
                  {0x4010, 0x1016, "FL", {"0.75"}}});
        const std::vector<std::string> second = Json({{0x4010, 0x1012, "CS", {"PHARMACEUTICAL"}},
                                                      {0x4010, 0x1014, "CS", {"NO_INTERFERENCE"}},
                                                      {0x4010, 0x1015, "CS", {"NO_THREAT"}}});
        const std::string references = JsonSequence(
            0x4010, 0x1077, {Json({{0x0008, 0x1150, "UI", {kTDR}}, {0x0008, 0x1155, "UI", {kOtherTDR}}})});
        std::vector<std::string> pto = Json({{0x4010, 0x1010, "US", {"5"}}});
        pto.push_back(references);
        const std::vector<std::string> threatItem = {JsonSequence(0x4010, 0x1038, {first, second}),
                                                     JsonSequence(0x4010, 0x1076, {pto})};
        std::vector<std::string> elements = Json(TopLevel(kTDR, kTDRInstance, m.pVersion));
        elements.push_back(JsonElement({0x4010, 0x1027, "CS", {"MACHINE"}}));
        elements.push_back(JsonSequence(0x4010, 0x1011, {threatItem}));
        jobs.push_back(WriteJob(folder.Path() + m.pVersion + "_tdr.dcs", false, kTDR, kTDRInstance, elements));

        std::vector<std::string> material;
        {
            // The target material as the chemical code writes it.
            AttributeManager item;
            ChemicalCodeSequence code;
            code.SetInChI(DcsLongString(kKey), DcsString(kInChI));
            ErrorLog codeLog;
            code.GetAttributes(item, codeLog);
            Array1D<AttributeManager::AttributeListEntry> list;
            item.GetAttributeList(list, false);
            for (uint32_t i = 0; i < list.GetSize(); ++i) {
                AttributeString* pText = dynamic_cast<AttributeString*>(list[i].m_pAttribute);
                if (!pText)
                    continue;
                Elem e{list[i].m_Tag.GetGroup(), list[i].m_Tag.GetElement(), Text(list[i].m_strVR), {}};
                for (uint32_t v = 0; v < pText->GetSize(); ++v)
                    e.values.push_back(Text(*(*pText)[v]));
                material.push_back(JsonElement(e));
            }
        }
        std::vector<std::string> measurement = {JsonSequence(0x4010, 0x1072, {material})};
        for (const std::string& e : Json({{0x0022, 0x0155, "FL", {"12.5"}},
                                          {0x4010, 0x1073, "FD", {"3.25"}},
                                          {0x4010, 0x101D, "FL", {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}}}))
            measurement.push_back(e);
        std::vector<std::string> qrElements = Json(TopLevel(kQR, kQRInstance, m.pVersion));
        for (const std::string& e : Json({{0x0020, 0x0013, "IS", {"3"}},
                                          {0x0008, 0x0023, "DA", {"20261214"}},
                                          {0x0008, 0x0033, "TM", {"041500"}}}))
            qrElements.push_back(e);
        qrElements.push_back(JsonSequence(0x4010, 0x1071, {measurement}));
        jobs.push_back(WriteJob(folder.Path() + m.pVersion + "_qr.dcs", false, kQR, kQRInstance, qrElements));
    }

    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, jobs, strAll);
    ASSERT_EQ(out.size(), jobs.size());

    // Our TDR: nesting, VRs and values.
    const std::vector<std::string> tdrLines = {
        "40101011 SQ 1",
        "40101011/0/40101038 SQ 2",
        "40101011/0/40101038/0/40101012 CS EXPLOSIVE",
        "40101011/0/40101038/0/40101013 LT sheet in the lining",
        "40101011/0/40101038/0/40101014 CS SHIELD",
        "40101011/0/40101038/0/40101015 CS HIGH_THREAT",
        "40101011/0/40101038/0/40101016 FL 0.75",
        "40101011/0/40101038/1/40101012 CS PHARMACEUTICAL",
        "40101011/0/40101038/1/40101015 CS NO_THREAT",
        "40101011/0/40101076 SQ 1",
        "40101011/0/40101076/0/40101010 US 5",
        "40101011/0/40101076/0/40101077 SQ 1",
        std::string("40101011/0/40101076/0/40101077/0/00081150 UI ") + kTDR,
        std::string("40101011/0/40101076/0/40101077/0/00081155 UI ") + kOtherTDR,
    };
    for (const std::string& line : tdrLines)
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;
    // Our QR.
    const std::vector<std::string> qrLines = {
        "00200013 IS 3",
        "00080023 DA 20261214",
        "00080033 TM 041500",
        "40101071 SQ 1",
        "40101071/0/40101072 SQ 1",
        std::string("40101071/0/40101072/0/00080101 LO ") + kKey,
        "40101071/0/00220155 FL 12.5",
        "40101071/0/40101073 FD 3.25",
        "40101071/0/4010101D FL 0.5\\1.0\\1.5\\2.0\\2.5\\3.0",
    };
    for (const std::string& line : qrLines)
        EXPECT_TRUE(HasLine(out[1], line)) << line << "\n" << strAll;

    // pydicom's files read back to the same values.
    for (size_t n = 0; n < std::size(made); ++n) {
        SCOPED_TRACE(made[n].pVersion);
        AttributeManager readTDR;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename((folder.Path() + made[n].pVersion + "_tdr.dcs").c_str()), readLog,
                                    readTDR))
            << Text(readLog.GetErrorLog()) << "\n" << strAll;
        AttributeSequence* pThreats = nullptr;
        ASSERT_TRUE(readTDR.FindAttribute(Tag(0x4010, 0x1011), pThreats, false));
        AttributeManager& item = SeqItem(pThreats, 0);
        Assessments assessments;
        EXPECT_TRUE(assessments.SetAttributes(item, readLog)) << Text(readLog.GetErrorLog());
        Assessments expected = MakeAssessments();
        expected.GetAssessments()[0].SetThreatCategory(made[n].nCategory);
        EXPECT_TRUE(assessments == expected);
        EXPECT_EQ(readLog.NumWarnings(), n == 0 ? 1 : 0);  // PROHIBITED ITEM updated to PI
        EXPECT_TRUE(assessments.IsValid(item, readLog)) << Text(readLog.GetErrorLog());
        PTOs ptos;
        EXPECT_TRUE(ptos.SetAttributes(item, readLog)) << Text(readLog.GetErrorLog());
        EXPECT_TRUE(ptos == MakePTOs());
        EXPECT_TRUE(ptos.IsValid(item, readLog)) << Text(readLog.GetErrorLog());

        AttributeManager readQR;
        ASSERT_TRUE(DicosFile::Read(Filename((folder.Path() + made[n].pVersion + "_qr.dcs").c_str()), readLog,
                                    readQR))
            << Text(readLog.GetErrorLog()) << "\n" << strAll;
        QRTypes::QRMeasurements measurements;
        EXPECT_TRUE(measurements.SetAttributes(readQR, readLog)) << Text(readLog.GetErrorLog());
        EXPECT_TRUE(measurements == MakeQR());
        EXPECT_TRUE(measurements.IsValid(readQR, readLog)) << Text(readLog.GetErrorLog());
        EXPECT_EQ(readLog.NumErrors(), 0) << Text(readLog.GetErrorLog());
    }
}
