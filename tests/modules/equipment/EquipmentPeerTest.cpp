// The equipment and common instance reference modules against pydicom: what they
// write through DicosFile::Write reads in pydicom with the same VRs and values, and a
// data set pydicom writes (explicit and implicit VR) reads back into equal modules.
// The implicit files take their VRs from the dictionary (SH for Hold Mode, Show Mode and
// Bar Code Type, which the module writes as CS, LO and LO), and their values read back
// whole, a Show Mode longer than SH allows included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "EquipmentTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/CommonInstanceReferenceModule.h"

using namespace ZORVA;
using namespace EquipmentTest;

namespace {

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.7.1";

// Every equipment attribute, as the module writes it.
const std::vector<Elem>& EquipmentElements()
{
    static const std::vector<Elem> elements = {
        {0x0008, 0x0070, "LO", {"Zorva"}},
        {0x0008, 0x0080, "LO", {"Hall 2"}},
        {0x0008, 0x0081, "ST", {"1 Dock Road"}},
        {0x0008, 0x1010, "SH", {"M1", "M2"}},
        {0x0008, 0x1040, "LO", {"Bay 4"}},
        {0x0008, 0x1090, "LO", {"ZX-9"}},
        {0x0018, 0x1000, "LO", {"SN-77"}},
        {0x0018, 0x1008, "LO", {"G1"}},
        {0x0018, 0x1020, "LO", {"4.1", "4.2"}},
        {0x0018, 0x1050, "DS", {"2.500000e+00"}},
        {0x0018, 0x1200, "DA", {"20260101", "20260102"}},
        {0x0018, 0x1201, "TM", {"101500", "111500"}},
        {0x0028, 0x0120, "SS", {"-5"}},
        {0x0060, 0x7012, "US", {"4"}},
        {0x0060, 0x7014, "SS", {"-2"}},
        {0x0060, 0x7016, "SS", {"3"}},
        {0x0060, 0x7018, "CS", {"AUTOMATIC"}},
        {0x0060, 0x7020, "CS", {"UNKNOWN"}},
        {0x0060, 0x7022, "CS", {"NO"}},
        {0x0060, 0x7024, "CS", {"SCAN"}},
        {0x0060, 0x7026, "LO", {"fast, held at the exit"}},
        {0x0060, 0x7028, "CS", {"MACHINE"}},
        {0x0060, 0x7030, "US", {"30"}},
        {0x0060, 0x7032, "FL", {"2.5"}},
        {0x0060, 0x7034, "LO", {"P1", "P2"}},
        {0x0060, 0x7036, "LO", {"QR"}},
        {0x0060, 0x7038, "LO", {"10.0.0.1:104", "10.0.0.2:11112"}},
        {0x4010, 0x1008, "CS", {"ROTATING"}},
    };
    return elements;
}

// What makes the data set an object: SOP class and instance, DICOS version, and the
// Pixel Representation that makes the dictionary read (0028,0120) as SS.
std::vector<Elem> ObjectElements()
{
    return {SopClass(kCT16), {0x0008, 0x0018, "UI", {kInstance}}, {0x0028, 0x0103, "US", {"1"}},
            {0x4010, 0x103A, "CS", {"V03"}}};
}

ReferencedSeriesSequence SeriesList(const std::string& uid)
{
    ReferencedSeriesSequence::ReferencedSeries series;
    series.SetSeriesInstanceUID(DcsUniqueIdentifier(uid.c_str()));
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT16));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier((uid + ".1").c_str()));
    series.GetReferencedInstances().Add(reference);
    ReferencedSeriesSequence sequence;
    sequence.GetReferencedSeries().Add(series);
    return sequence;
}

CommonInstanceReferenceModule References()
{
    CommonInstanceReferenceModule m;
    m.SetReferencedSeries(SeriesList("1.1"));
    Array1D<CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan> scans(1);
    scans[0].SetReferencedScanInstanceUID(DcsUniqueIdentifier("2.1"));
    scans[0].SetReferencedSeries(SeriesList("2.1.1"));
    m.SetReferencedSeriesFromOtherScans(scans);
    return m;
}

// The series list of one UID as write-job JSON and as the lines pydicom prints.
std::string SeriesJson(const std::string& uid)
{
    const std::string reference = "[" + JsonElement({0x0008, 0x1150, "UI", {kCT16}}) + ", " +
                                  JsonElement({0x0008, 0x1155, "UI", {uid + ".1"}}) + "]";
    return JsonSequence(0x0008, 0x1115,
                        {{JsonElement({0x0020, 0x000E, "UI", {uid}}), "[\"0008114A\", \"SQ\", [" + reference + "]]"}});
}

std::vector<std::string> SeriesLines(const std::string& prefix, const std::string& uid)
{
    return {prefix + "00081115 SQ 1", prefix + "00081115/0/0008114A SQ 1",
            prefix + "00081115/0/0008114A/0/00081150 UI " + kCT16,
            prefix + "00081115/0/0008114A/0/00081155 UI " + uid + ".1", prefix + "00081115/0/0020000E UI " + uid};
}

// The two modules read strictly out of a file.
void ReadModules(const std::string& strPath, GEM& equipment, CommonInstanceReferenceModule& references,
                 AttributeManager& manager)
{
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Read(Filename(strPath), log, manager)) << Text(log.GetError(0));
    EXPECT_TRUE(equipment.SetAttributes(manager, log)) << Text(log.GetError(0));
    EXPECT_TRUE(references.SetAttributes(manager, log)) << Text(log.GetError(0));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
}

}  // namespace

TEST(EquipmentPeer, PydicomReadsWhatTheModulesWriteAndWritesWhatTheyRead)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // The modules: equipment read from the element table, references built.
    AttributeManager source;
    Fill(source, Join(EquipmentElements(), ObjectElements()));
    GEM equipment;
    ErrorLog log;
    ASSERT_TRUE(equipment.SetAttributes(source, log)) << Text(log.GetError(0));
    const CommonInstanceReferenceModule references = References();

    // Our files: explicit VR for pydicom, implicit VR for our own dictionary.
    const std::string strOursExplicit = folder.Path() + "ours_explicit.dcs";
    const std::string strOursImplicit = folder.Path() + "ours_implicit.dcs";
    for (const auto& [strPath, nSyntax] :
         {std::make_pair(strOursExplicit, DicosFile::enumLittleEndianExplicit),
          std::make_pair(strOursImplicit, DicosFile::enumLittleEndianImplicit)}) {
        AttributeManager manager;
        Fill(manager, ObjectElements());
        ASSERT_TRUE(equipment.GetAttributes(manager, log)) << Text(log.GetError(0));
        ASSERT_TRUE(CommonInstanceReferenceModule(references).GetAttributes(manager, log)) << Text(log.GetError(0));
        ASSERT_TRUE(DicosFile::Write(Filename(strPath), log, manager, nSyntax)) << Text(log.GetError(0));
    }

    // pydicom's files, from the same table.
    std::vector<std::string> elements;
    for (const Elem& e : Join(EquipmentElements(), ObjectElements()))
        elements.push_back(JsonElement(e));
    elements.push_back(SeriesJson("1.1"));
    elements.push_back(JsonSequence(0x0008, 0x1200, {{JsonElement({0x0020, 0x000D, "UI", {"2.1"}}), SeriesJson("2.1.1")}}));
    const std::string strPeerExplicit = folder.Path() + "peer_explicit.dcs";
    const std::string strPeerImplicit = folder.Path() + "peer_implicit.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder,
                {ReadJob(strOursExplicit), WriteJob(strPeerExplicit, false, kCT16, kInstance, elements),
                 WriteJob(strPeerImplicit, true, kCT16, kInstance, elements)},
                strAll);

    // pydicom reads our file with the module's VRs and values.
    std::vector<std::string> expected;
    for (const Elem& e : EquipmentElements())
        expected.push_back(PeerLine(e));
    for (const std::string& line : SeriesLines("", "1.1"))
        expected.push_back(line);
    expected.push_back("00081200 SQ 1");
    expected.push_back("00081200/0/0020000D UI 2.1");
    for (const std::string& line : SeriesLines("00081200/0/", "2.1.1"))
        expected.push_back(line);
    for (const std::string& line : expected)
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;

    // pydicom's files and our implicit one read back into equal modules; the implicit
    // ones take their VRs from the dictionary.
    for (const std::string& strPath : {strPeerExplicit, strPeerImplicit, strOursImplicit}) {
        SCOPED_TRACE(strPath);
        GEM equipmentBack;
        CommonInstanceReferenceModule referencesBack;
        AttributeManager manager;
        ReadModules(strPath, equipmentBack, referencesBack, manager);
        EXPECT_TRUE(equipmentBack == equipment) << Describe(equipmentBack) << "\n" << Describe(equipment);
        EXPECT_TRUE(referencesBack == references);
        const bool bImplicit = strPath != strPeerExplicit;
        for (const Elem& e : EquipmentElements()) {
            DcsString vr;
            EXPECT_TRUE(manager.GetAttributeVR(Tag(e.nGroup, e.nElement), vr));
            const bool bDictionarySH = e.nGroup == 0x0060 && (e.nElement == 0x7022 || e.nElement == 0x7026 ||
                                                               e.nElement == 0x7036);
            EXPECT_EQ(Text(vr), bImplicit && bDictionarySH ? "SH" : e.strVR) << PeerLine(e);
        }
    }
}
