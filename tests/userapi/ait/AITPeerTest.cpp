// pydicom as the independent peer of the user-level AIT3D and AIT2D: files pydicom makes
// (per-frame groups with PRCS orientation and a pixel intensity relationship LUT; a
// palette image with a window, a VOI LUT, a histogram and a frame of reference of its
// UID only) read to the expected values, and the toolkit's files are read by pydicom
// with the expected attributes.
#include <gtest/gtest.h>

#include <string>

#include "../../modules/PeerUtil.h"
#include "AIT2DTestUtil.h"
#include "AIT3DTestUtil.h"

using namespace ZORVA;

namespace ait_peer_test {

std::string AITPeerScript() { return std::string(ZORVA_SOURCE_DIR) + "/tests/userapi/ait/ait_peer.py"; }

std::string RunAITPeer(const std::string& strArguments)
{
    int nStatus = 0;
    const std::string strCommand = std::string(ZORVA_PYTHON) + " " + AITPeerScript() + " " + strArguments;
    const std::string strOutput = ModulesTest::RunCommand(strCommand, nStatus);
    EXPECT_EQ(nStatus, 0) << strCommand << "\n" << strOutput;
    return strOutput;
}

bool HasLine(const std::string& strOutput, const std::string& strLine)
{
    return ("\n" + strOutput).find("\n" + strLine + "\n") != std::string::npos;
}

TEST(AITPeerTest, PydicomMadeAIT3DReadsIntoOneSection)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strSource = folder.Path() + "source3d.dcs", strMade = folder.Path() + "made3d.dcs";
    {
        AIT3D ait;
        AIT3DTest::MakeValidAIT3D(ait);
        SectionAIT* pSection = AIT3DTest::AddPatternSection(ait, 6, 5, 3, 0.0f);
        ASSERT_NE(pSection, nullptr);
        pSection->SetSpacingInMM(0.25f, 0.5f, 2.0f);
        ErrorLog log;
        ASSERT_TRUE(ait.Write(Filename(strSource), log, DicosFile::enumLittleEndianExplicit))
            << log.GetErrorLog().Get();
    }
    RunAITPeer("make3d " + strSource + " " + strMade);
    AIT3D ait;
    ErrorLog log;
    ASSERT_TRUE(ait.Read(Filename(strMade), log, nullptr)) << log.GetErrorLog().Get();
    ASSERT_EQ(ait.GetNumberOfSections(), 1);
    const SectionAIT& section = *ait.GetSectionByIndex(0);
    EXPECT_EQ(section.GetDepth(), 4);
    EXPECT_EQ(section.GetWidth(), 6);
    EXPECT_NEAR(section.GetSliceSpacing(), 3.0f, 1e-4);
    EXPECT_FLOAT_EQ(section.GetPositionZ(), 10.0f);
    EXPECT_FLOAT_EQ(section.GetColumnSpacing(), 0.25f);
    EXPECT_FLOAT_EQ(section.GetRowSpacing(), 0.5f);
    Vector3D<float> row(0, 0, 0), column(0, 0, 0);
    ASSERT_TRUE(section.GetPRCSToRCSOrientation(row, column));
    EXPECT_TRUE(row == Vector3D<float>(0, 1, 0));
    EXPECT_TRUE(column == Vector3D<float>(-1, 0, 0));
    EXPECT_EQ(section.GetPixelData().GetUnsigned16()->GetSlice(3)->GetBuffer()[6 * 4 + 5], 300 + 24 + 5);
    EXPECT_TRUE(ait.IsPixelIntensityRelationshipLUTEnabled());
    Array1D<PixelIntensityRelationshipLUTInfo> vLUTs;
    ASSERT_TRUE(ait.GetPixelIntensityRelationshipLUT(vLUTs));
    EXPECT_EQ(vLUTs.GetSize(), 1u);
}

TEST(AITPeerTest, PydicomReadsTheAIT3DWritten)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    AIT3D ait;
    AIT3DTest::MakeValidAIT3D(ait);
    SectionAIT* pSection = AIT3DTest::AddPatternSection(ait, 4, 3, 3, 10.0f);
    ASSERT_NE(pSection, nullptr);
    pSection->SetSlicingDirection(false);
    const std::string strPath = folder.Path() + "written3d.dcs";
    ErrorLog log;
    ASSERT_TRUE(ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();
    const std::string strOutput = RunAITPeer("check " + strPath);
    EXPECT_TRUE(HasLine(strOutput, "photometric=MONOCHROME2")) << strOutput;
    EXPECT_TRUE(HasLine(strOutput, "sop_class=1.2.840.10008.5.1.4.1.1.501.5")) << strOutput;
    EXPECT_TRUE(HasLine(strOutput, "frame=0 position=0\\0\\10")) << strOutput;
    EXPECT_TRUE(HasLine(strOutput, "frame=2 position=0\\0\\6")) << strOutput;
}

TEST(AITPeerTest, PydicomMadeAIT2DReadsWithItsTables)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strSource = folder.Path() + "source2d.dcs", strMade = folder.Path() + "made2d.dcs";
    {
        AIT2D ait;
        AIT2DTest::MakeValidAIT2D(ait);
        ErrorLog log;
        ASSERT_TRUE(ait.Write(Filename(strSource), log, DicosFile::enumLittleEndianExplicit))
            << log.GetErrorLog().Get();
    }
    RunAITPeer("make2d " + strSource + " " + strMade);
    AIT2D ait;
    ErrorLog log;
    ASSERT_TRUE(ait.Read(Filename(strMade), log, nullptr)) << log.GetErrorLog().Get();
    EXPECT_EQ(ait.GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
    EXPECT_EQ(ait.GetPresentationIntentType(), 1);
    ASSERT_EQ(ait.GetRedLUT().GetSize(), 256u);
    EXPECT_EQ(ait.GetRedLUT()[200], 200);
    EXPECT_EQ(ait.GetGreenLUT()[200], 55);
    EXPECT_EQ(ait.GetBlueLUT()[200], 100);
    float fCenter = 0, fWidth = 0;
    ait.GetWindowCenterAndWidth(fCenter, fWidth);
    EXPECT_FLOAT_EQ(fCenter, 40.0f);
    EXPECT_FLOAT_EQ(fWidth, 100.0f);
    Array1D<unsigned short> vLUT;
    ASSERT_TRUE(ait.GetLUTData(vLUT));
    ASSERT_EQ(vLUT.GetSize(), 4u);
    EXPECT_EQ(vLUT[3], 4);
    EXPECT_EQ(ait.GetHistogramSequence().GetSize(), 1u);
    EXPECT_TRUE(ait.HasFrameOfReference());
    EXPECT_STREQ(ait.GetFrameOfReferenceUID().Get(), "1.2.826.0.1.3680043.2.1125.45.99");
    EXPECT_EQ(ait.GetPixelData().GetUnsigned16()->GetBuffer()[29], 29);
}

TEST(AITPeerTest, PydicomReadsTheAIT2DWritten)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    struct Case {
        ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI;
        std::string strPhotometric;
        bool bPalettes;
    };
    const Case cases[] = {{ImagePixelMacro::enumMonochrome1, "MONOCHROME1", false},
                          {ImagePixelMacro::enumMonochrome2, "MONOCHROME2", false},
                          {ImagePixelMacro::enumPaletteColor, "PALETTE COLOR", true}};
    for (const Case& c : cases) {
        AIT2D ait;
        AIT2DTest::MakeValidAIT2D(ait);
        ASSERT_TRUE(ait.SetPhotometricInterpretation(c.nPI));
        ait.SetPresentationIntentType(1);
        ait.SetWindowCenterAndWidth(40, 100);
        Array1D<unsigned short> vLUT;
        vLUT.SetSize(4, false);
        for (uint32_t i = 0; i < 4; ++i)
            vLUT[i] = static_cast<unsigned short>(i + 1);
        ait.SetLUTData(vLUT, uint16_t(0), uint16_t(16));
        for (Array1D<unsigned char>* pTable : {&ait.GetRedLUT(), &ait.GetGreenLUT(), &ait.GetBlueLUT()}) {
            pTable->SetSize(256, false);
            for (uint32_t i = 0; i < 256; ++i)
                (*pTable)[i] = static_cast<unsigned char>(i);
        }
        const std::string strPath = folder.Path() + "written2d.dcs";
        ErrorLog log;
        ASSERT_TRUE(ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit))
            << c.strPhotometric << log.GetErrorLog().Get();
        const std::string strOutput = RunAITPeer("check " + strPath);
        EXPECT_TRUE(HasLine(strOutput, "photometric=" + c.strPhotometric)) << strOutput;
        EXPECT_TRUE(HasLine(strOutput, "window=40/100")) << strOutput;
        EXPECT_TRUE(HasLine(strOutput, "voi_entries=4")) << strOutput;
        // No photometric interpretation writes a presentation LUT shape.
        EXPECT_EQ(strOutput.find("lut_shape="), std::string::npos) << strOutput;
        if (c.bPalettes) {
            EXPECT_TRUE(HasLine(strOutput, "red=256:200")) << strOutput;
            EXPECT_TRUE(HasLine(strOutput, "blue=256:200")) << strOutput;
        } else {
            EXPECT_EQ(strOutput.find("red="), std::string::npos) << strOutput;
        }
    }
}

}  // namespace ait_peer_test

namespace ait_peer_test {

// Values the toolkit refuses or reads in a form of their own: an Image Type of three
// values (the file is refused), palettes of 65536 entries (descriptor count 0), a window
// width of 0 (logged, stored as 0, every later value still read).
TEST(AITPeerTest, PydicomMadeEdgeValues)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strSource3D = folder.Path() + "edge3d.dcs", strSource2D = folder.Path() + "edge2d.dcs";
    {
        AIT3D ait3d;
        AIT3DTest::MakeValidAIT3D(ait3d);
        ait3d.SetAITDeviceType(3);
        AIT3DTest::AddPatternSection(ait3d, 6, 5, 3, 0.0f);
        AIT2D ait2d;
        AIT2DTest::MakeValidAIT2D(ait2d);
        ErrorLog log;
        ASSERT_TRUE(ait3d.Write(Filename(strSource3D), log, DicosFile::enumLittleEndianExplicit))
            << log.GetErrorLog().Get();
        ASSERT_TRUE(ait2d.Write(Filename(strSource2D), log, DicosFile::enumLittleEndianExplicit))
            << log.GetErrorLog().Get();
    }
    {
        RunAITPeer("make3d " + strSource3D + " " + folder.Path() + "three.dcs threetype");
        AIT3D ait;
        ErrorLog log;
        // The aggregate refuses the file: the AIT3D stays as it was.
        EXPECT_FALSE(ait.Read(Filename(folder.Path() + "three.dcs"), log, nullptr));
        EXPECT_NE(std::string(log.GetErrorLog().Get()).find("Image Type must have 4 values"), std::string::npos)
            << log.GetErrorLog().Get();
        EXPECT_EQ(ait.GetNumberOfSections(), 0);
        EXPECT_EQ(ait.GetPixelContrast(), 9);
    }
    {
        RunAITPeer("make2d " + strSource2D + " " + folder.Path() + "full.dcs full");
        AIT2D ait;
        ErrorLog log;
        ASSERT_TRUE(ait.Read(Filename(folder.Path() + "full.dcs"), log, nullptr)) << log.GetErrorLog().Get();
        EXPECT_EQ(ait.GetRedLUT().GetSize(), 65536u);
        EXPECT_EQ(ait.GetGreenLUT()[300], 255 - 44);
    }
    {
        RunAITPeer("make2d " + strSource2D + " " + folder.Path() + "width0.dcs width0");
        AIT2D ait;
        ErrorLog log;
        EXPECT_FALSE(ait.Read(Filename(folder.Path() + "width0.dcs"), log, nullptr));
        EXPECT_NE(std::string(log.GetErrorLog().Get()).find("AIT2D LUT Window Width cannot be < 0"), std::string::npos)
            << log.GetErrorLog().Get();
        float fCenter = 0, fWidth = 1;
        ait.GetWindowCenterAndWidth(fCenter, fWidth);
        EXPECT_FLOAT_EQ(fCenter, 40.0f);
        EXPECT_FLOAT_EQ(fWidth, 0.0f);
        EXPECT_EQ(ait.GetRedLUT().GetSize(), 256u);  // later values still read
    }
}

}  // namespace ait_peer_test
