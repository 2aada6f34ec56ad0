// The three X-ray modules against independent peers: what they write through
// DicosFile::Write (explicit VR little endian) is read by pydicom with the expected
// tags, VRs and values and parsed by dcmdump; a data set pydicom writes with every
// attribute reads back into equal modules.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "XRayTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modality/dx/XRayEquipmentModule.h"
#include "modality/dx/XRayFiltration.h"
#include "modality/dx/XRayGeneration.h"

using namespace ZORVA;
using namespace XRayTest;
using namespace ModulesTest;

namespace {

const char* const kDX = "1.2.840.10008.5.1.4.1.1.501.2.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.28.1";

// Every attribute of the three modules, as they write them.
const std::vector<Elem>& ModuleElements()
{
    static const std::vector<Elem> elements = {
        {0x0018, 0x0060, "DS", {"120"}},
        {0x0018, 0x1005, "LO", {"GEN-7"}},
        {0x0018, 0x1153, "IS", {"375"}},
        {0x0018, 0x1156, "CS", {"CONST POTENTIAL"}},
        {0x0018, 0x1160, "SH", {"WEDGE"}},
        {0x0018, 0x1190, "DS", {"0.6", "1.2", "2"}},
        {0x0018, 0x1191, "CS", {"TUNGSTEN"}},
        {0x0018, 0x7050, "CS", {"ALUMINUM", "COPPER"}},
        {0x0018, 0x7052, "DS", {"0.5", "1"}},
        {0x0018, 0x7054, "DS", {"2.5"}},
        {0x0018, 0x7060, "CS", {"AUTOMATIC"}},
        {0x0018, 0x7062, "LT", {"Photo-timed, two fields"}},
        {0x0018, 0x7064, "CS", {"NORMAL"}},
        {0x0018, 0x7065, "DS", {"3"}},
        {0x0018, 0x8150, "DS", {"1500"}},
        {0x0018, 0x8151, "DS", {"250"}},
        {0x0020, 0x0032, "DS", {"-10.5", "2", "300"}},
        {0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"}},
        {0x4300, 0x0902, "FL", {"60"}},
        {0x4300, 0x0904, "CS", {"GRATING"}},
        {0x4300, 0x0906, "ST", {"Gold, 5 um"}},
        {0x4300, 0x0908, "FL", {"0.25"}},
        {0x4300, 0x0910, "CS", {"OTHER"}},
        {0x4300, 0x0912, "FL", {"1.5"}},
        {0x4300, 0x0914, "CS", {"GRATING"}},
        {0x4300, 0x0918, "FL", {"4.5"}},
        {0x4300, 0x0920, "FL", {"2.25"}},
        {0x4300, 0x0922, "FL", {"3.75"}},
        {0x4300, 0x0924, "FL", {"0.5"}},
        {0x4300, 0x0926, "FL", {"100", "200"}},
        {0x4300, 0x0928, "FL", {"0.125", "0.25"}},
        {0x4300, 0x0930, "FL", {"110", "210"}},
        {0x4300, 0x0932, "FL", {"1", "2", "3"}},
        {0x4300, 0x0934, "FL", {"120", "220"}},
        {0x4300, 0x0936, "FL", {"4", "5", "6"}},
        {0x4300, 0x0938, "CS", {"MODIFIED FFT"}},
        {0x4300, 0x0940, "CS", {"FFT"}},
    };
    return elements;
}

std::vector<Elem> ObjectElements()
{
    return {{0x0008, 0x0016, "UI", {kDX}}, {0x0008, 0x0018, "UI", {kInstance}}, {0x4010, 0x103A, "CS", {"V03"}}};
}

// The line pydicom prints: FL values as Python's repr of the number.
std::string ExpectedLine(Elem e)
{
    if (e.strVR == "FL")
        for (std::string& value : e.values)
            if (value.find('.') == std::string::npos)
                value += ".0";
    return PeerLine(e);
}

}  // namespace

TEST(XRayPeer, PydicomAndDcmdumpReadWhatTheModulesWriteAndTheModulesReadWhatPydicomWrites)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // The modules, read strictly from the element table.
    AttributeManager source = Manager(Join(ModuleElements(), ObjectElements()));
    DXTypes::XRayGeneration generation;
    DXTypes::XRayFiltration filtration;
    XRayEquipmentModule equipment;
    ErrorLog log;
    ASSERT_TRUE(generation.SetAttributes(source, log));
    ASSERT_TRUE(filtration.SetAttributes(source, log));
    ASSERT_TRUE(equipment.SetAttributes(source, log));
    ASSERT_EQ(log.NumErrors(), 0) << Text(log.GetError(0));

    const std::string strOurs = folder.Path() + "ours.dcs";
    {
        AttributeManager manager = Manager(ObjectElements());
        ASSERT_TRUE(generation.GetAttributes(manager, log));
        ASSERT_TRUE(filtration.GetAttributes(manager, log));
        ASSERT_TRUE(equipment.GetAttributes(manager, log));
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetError(0));
    }

    std::vector<std::string> elements;
    for (const Elem& e : Join(ModuleElements(), ObjectElements()))
        elements.push_back(JsonElement(e));
    const std::string strPeer = folder.Path() + "peer.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder, {ReadJob(strOurs), WriteJob(strPeer, false, kDX, kInstance, elements)}, strAll);
    ASSERT_EQ(out.size(), 2u);

    // pydicom reads our file with the modules' VRs and values.
    for (const Elem& e : ModuleElements())
        EXPECT_TRUE(HasLine(out[0], ExpectedLine(e))) << ExpectedLine(e) << "\n" << strAll;

    // dcmdump parses it too and sees the group 4300 numbers as FL.
    int nStatus = 0;
    const std::string strDump = RunCommand("dcmdump " + strOurs, nStatus);
    EXPECT_EQ(nStatus, 0) << strDump;
    EXPECT_NE(strDump.find("(4300,0932) FL 1\\2\\3"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("(0020,0037) DS [1\\0\\0\\0\\1\\0]"), std::string::npos) << strDump;
    EXPECT_EQ(strDump.find("E: "), std::string::npos) << strDump;

    // pydicom's file reads back into equal modules.
    AttributeManager back;
    ErrorLog readLog;
    ASSERT_TRUE(DicosFile::Read(Filename(strPeer), readLog, back)) << Text(readLog.GetError(0)) << strAll;
    DXTypes::XRayGeneration generationBack;
    DXTypes::XRayFiltration filtrationBack;
    XRayEquipmentModule equipmentBack;
    EXPECT_TRUE(generationBack.SetAttributes(back, readLog));
    EXPECT_TRUE(filtrationBack.SetAttributes(back, readLog));
    EXPECT_TRUE(equipmentBack.SetAttributes(back, readLog));
    EXPECT_EQ(Errors(readLog), std::vector<std::string>());
    EXPECT_TRUE(generationBack == generation);
    EXPECT_TRUE(filtrationBack == filtration);
    EXPECT_TRUE(equipmentBack == equipment);
    EXPECT_EQ(Text(generationBack.GetKVPAsString()), "120");
    EXPECT_EQ(equipmentBack.GetDarkImageReconstructionVoxelSizeThird(), 6.0f);
}
