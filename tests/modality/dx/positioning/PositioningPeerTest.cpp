// The positioning module against pydicom and dcmdump: what it writes through
// DicosFile::Write reads in pydicom with the expected tags, VRs and values, and data
// sets pydicom writes (explicit and implicit VR) read back into an equal module. The
// implicit files also show that the dictionary gives the module's tags its VRs.
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>
#include <string>
#include <vector>

#include "../../../modules/PeerUtil.h"
#include "PositioningTestUtil.h"
#include "modality/dx/DXPositioning.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace PositioningTest;
using ZORVA::DXTypes::DXPositioning;

namespace {

const std::string kDXProcessing = DicosUID("501.2.2");
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.28.1";

std::vector<Elem> ObjectElements()
{
    return {{0x0008, 0x0016, "UI", {kDXProcessing}},
            {0x0008, 0x0018, "UI", {kInstance}},
            {0x4010, 0x103A, "CS", {"V03"}}};
}

// Every attribute of the module: two geometry items, the first with all three values.
DXPositioning Module()
{
    DXPositioning positioning;
    positioning.SetBeltSpeed(12.25);
    positioning.SetBeltHeight(-0.5f);
    GeometryItem first;
    first.SetDistanceSourceToDetector(1500);
    first.SetSourceOrientation(0, 0.5f, 1);
    first.SetSourcePosition(10.5f, -20.25f, 30);
    GeometryItem second;
    second.SetDistanceSourceToDetector(0.75f);
    positioning.SetDetectorGeometry(GeometryOf({first, second}));
    return positioning;
}

// The lines module_peer.py prints for Module().
const std::vector<std::string>& ModuleLines()
{
    static const std::vector<std::string> lines = {
        "00189309 FD 12.25",
        "40100004 SQ 2",
        "40100004/0/00181110 DS 1500",
        "40100004/0/40101060 FL 0.0\\0.5\\1.0",
        "40100004/0/40101061 FL 10.5\\-20.25\\30.0",
        "40100004/1/00181110 DS 7.500000e-01",
        "40101062 FL -0.5",
    };
    return lines;
}

// The same module as a write job.
std::vector<std::string> ModuleJson()
{
    std::vector<std::string> elements;
    for (const Elem& e : ObjectElements())
        elements.push_back(JsonElement(e));
    elements.push_back(JsonElement({0x0018, 0x9309, "FD", {"12.25"}}));
    elements.push_back(JsonElement({0x4010, 0x1062, "FL", {"-0.5"}}));
    elements.push_back(JsonSequence(
        0x4010, 0x0004,
        {{JsonElement(Distance("1500")), JsonElement(Orientation({"0", "0.5", "1"})),
          JsonElement(Position({"10.5", "-20.25", "30"}))},
         {JsonElement(Distance("7.500000e-01"))}}));
    return elements;
}

}  // namespace

TEST(PositioningPeer, PydicomAndDcmdumpReadWhatTheModuleWritesAndPydicomsFilesReadBack)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const DXPositioning module = Module();

    // Our files: explicit VR for the peers, implicit VR for our own dictionary.
    const std::string strOursExplicit = folder.Path() + "ours_explicit.dcs";
    const std::string strOursImplicit = folder.Path() + "ours_implicit.dcs";
    ErrorLog log;
    for (const auto& [strPath, nSyntax] : {std::make_pair(strOursExplicit, DicosFile::enumLittleEndianExplicit),
                                           std::make_pair(strOursImplicit, DicosFile::enumLittleEndianImplicit)}) {
        AttributeManager manager;
        Fill(manager, ObjectElements());
        ASSERT_TRUE(DXPositioning(module).GetAttributes(manager, log)) << Text(log.GetError(0));
        ASSERT_TRUE(DicosFile::Write(Filename(strPath), log, manager, nSyntax)) << Text(log.GetError(0));
    }

    const std::string strPeerExplicit = folder.Path() + "peer_explicit.dcs";
    const std::string strPeerImplicit = folder.Path() + "peer_implicit.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder,
                {ReadJob(strOursExplicit), WriteJob(strPeerExplicit, false, kDXProcessing, kInstance, ModuleJson()),
                 WriteJob(strPeerImplicit, true, kDXProcessing, kInstance, ModuleJson()), ReadJob(strOursImplicit)},
                strAll);
    ASSERT_EQ(out.size(), 4u);

    // pydicom reads both our files with the module's tags, VRs and values, the sequence
    // items in order and nothing else of the module.
    for (size_t nJob : {size_t(0), size_t(3)}) {
        SCOPED_TRACE(nJob);
        EXPECT_FALSE(out[nJob].empty()) << strAll;
        if (!out[nJob].empty()) {
            EXPECT_EQ(out[nJob][0],
                      nJob == 0 ? "transfer_syntax=1.2.840.10008.1.2.1" : "transfer_syntax=1.2.840.10008.1.2")
                << strAll;
        }
        std::vector<std::string> moduleLines;
        for (const std::string& line : out[nJob])
            if (line.rfind("00189309", 0) == 0 || line.rfind("40100004", 0) == 0 || line.rfind("4010106", 0) == 0)
                moduleLines.push_back(line);
        EXPECT_EQ(moduleLines, ModuleLines()) << strAll;
    }

    // dcmdump, a second peer, parses our explicit file and finds the module's elements.
    int nStatus = -1;
    const std::string strDump = RunCommand("dcmdump " + strOursExplicit, nStatus);
    EXPECT_EQ(nStatus, 0) << strDump;
    for (const char* pText : {"(0018,9309) FD 12.25", "(4010,0004) SQ", "(0018,1110) DS [1500]",
                              "(4010,1060) FL 0\\0.5\\1", "(4010,1061) FL 10.5\\-20.25\\30",
                              "(0018,1110) DS [7.500000e-01]", "(4010,1062) FL -0.5"})
        EXPECT_NE(strDump.find(pText), std::string::npos) << pText << "\n" << strDump;

    // pydicom's files and our implicit one read back into an equal module, strictly and
    // without a message; the implicit ones take their VRs from the dictionary.
    for (const std::string& strPath : {strPeerExplicit, strPeerImplicit, strOursImplicit}) {
        SCOPED_TRACE(strPath);
        AttributeManager manager;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename(strPath), readLog, manager)) << Text(readLog.GetError(0));
        DXPositioning back;
        EXPECT_TRUE(back.SetAttributes(manager, readLog));
        EXPECT_TRUE(back.IsValid(manager, readLog));
        EXPECT_EQ(Errors(readLog), std::vector<std::string>());
        EXPECT_TRUE(back == module);
        DetectorGeometry geometry;
        ASSERT_TRUE(back.GetDetectorGeometry(geometry));
        EXPECT_EQ(PositioningTest::Describe(geometry),
                  (std::vector<std::string>{"d=1500 o=0,0.5,1 p=10.5,-20.25,30", "d=7.500000e-01 o=- p=-"}));
        for (const auto& [nGroup, nElement, pVR] : {std::make_tuple(0x0018, 0x9309, "FD"),
                                                    std::make_tuple(0x4010, 0x1062, "FL"),
                                                    std::make_tuple(0x4010, 0x0004, "SQ")}) {
            DcsString vr;
            EXPECT_TRUE(manager.GetAttributeVR(Tag(uint16_t(nGroup), uint16_t(nElement)), vr));
            EXPECT_EQ(Text(vr), pVR);
        }
    }
}
