// pydicom and the DCMTK tools as the independent peers of the user-level DX: the files
// the toolkit writes are read by pydicom and dcmdump with the expected values and
// pixels; the same files compressed by dcmcjpeg, dcmcrle and opj_compress read to the
// same pixels; files pydicom edits read with the expected messages; and a file read and
// written again is the same file, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "DXTestUtil.h"

using namespace ZORVA;
using namespace UserTest;

namespace dx_peer_test {

std::string DXPeerScript() { return std::string(ZORVA_SOURCE_DIR) + "/tests/userapi/dx/dx_peer.py"; }

std::string RunDXPeerCommand(const std::string& strCommand)
{
    int nStatus = 0;
    const std::string strOutput = ModulesTest::RunCommand(strCommand, nStatus);
    EXPECT_EQ(nStatus, 0) << strCommand << "\n" << strOutput;
    return strOutput;
}

std::string RunDXPeer(const std::string& strArguments)
{
    return RunDXPeerCommand(std::string(ZORVA_PYTHON) + " " + DXPeerScript() + " " + strArguments);
}

bool HasDXLine(const std::string& strOutput, const std::string& strLine)
{
    return ("\n" + strOutput).find("\n" + strLine + "\n") != std::string::npos;
}

bool PeersAvailable()
{
    return ModulesTest::PydicomAvailable("pydicom,numpy") &&
           std::system("command -v dcmdump dcmcjpeg dcmcrle opj_compress >/dev/null 2>&1") == 0;
}

// "pixels=" as the script prints a 6 x 5 pattern of the type.
std::string PatternLine(const std::string& strType, int nFirst, int nStep)
{
    std::string strLine = "pixels=" + strType + ":6x5:";
    for (int i = 0; i < 30; ++i)
        strLine += (i ? "," : "") + std::to_string(nFirst + i * nStep);
    return strLine;
}

std::string FileBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A DX of 6 x 5 pixels of T (value 7 i + 3) with windows, a VOI LUT, pixel spacing and
// burned in annotation.
template <class T>
void MakePeerDX(DX& dx, ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI)
{
    DXTest::MakeValidDX<T>(dx);
    Image2D image;
    image = DXTest::PatternPixels<T>(6, 5, T(3), T(7));
    dx.SetXRayData(image);
    dx.SetPhotometricInterpretation(nPI);
    dx.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation);
    dx.SetWindowCenterAndWidth(40.0f, 400.0f);
    Array1D<unsigned short> vLUT;
    vLUT.SetSize(4096, false);
    for (std::uint32_t i = 0; i < 4096; ++i)
        vLUT[i] = static_cast<unsigned short>(i * 3);
    dx.SetLUTData(vLUT, std::uint16_t(0), 16);
    dx.SetPixelSpacing(0.75f, 0.125f, DcsLongString("Geometry"));
    dx.SetBurnedInAnnotation(true);
    if (nPI == ImagePixelMacro::enumPaletteColor) {
        for (Array1D<unsigned char>* pTable : {&dx.GetRedLUT(), &dx.GetGreenLUT(), &dx.GetBlueLUT()}) {
            pTable->SetSize(256, false);
            for (std::uint32_t i = 0; i < 256; ++i)
                (*pTable)[i] = static_cast<unsigned char>(i);
        }
        dx.GetGreenLUT()[100] = 7;
    }
}

TEST(DXPeerTest, PydicomAndDcmdumpReadTheWrittenDX)
{
    if (!PeersAvailable())
        GTEST_SKIP() << "pydicom, numpy and the DCMTK and OpenJPEG tools are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    struct Case {
        std::string strName;
        bool b8Bit;
        ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI;
        std::string strPhotometric;
        std::string strShape;
    };
    const Case cases[] = {{"mono1-8", true, ImagePixelMacro::enumMonochrome1, "MONOCHROME1", "INVERSE"},
                          {"mono2-16", false, ImagePixelMacro::enumMonochrome2, "MONOCHROME2", "IDENTITY"},
                          {"palette-16", false, ImagePixelMacro::enumPaletteColor, "PALETTE COLOR", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        DX dx;
        if (c.b8Bit)
            MakePeerDX<unsigned char>(dx, c.nPI);
        else
            MakePeerDX<unsigned short>(dx, c.nPI);
        const std::string strPath = folder.Path() + c.strName + ".dcs";
        ErrorLog log;
        ASSERT_TRUE(dx.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
        const std::string strOutput = RunDXPeer("check " + strPath);
        EXPECT_TRUE(HasDXLine(strOutput, "sop_class=1.2.840.10008.5.1.4.1.1.501.2.1")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "intent=FOR PRESENTATION")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "photometric=" + c.strPhotometric)) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "window=40/400")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "voi_descriptor=4096\\0\\16")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "voi_data=0,3,6,9")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "pixel_spacing=0.125\\0.75")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, "burned_in=YES")) << strOutput;
        EXPECT_TRUE(HasDXLine(strOutput, PatternLine(c.b8Bit ? "uint8" : "uint16", 3, 7))) << strOutput;
        if (c.strShape.empty()) {
            EXPECT_TRUE(HasDXLine(strOutput, "red_descriptor=256\\0\\8")) << strOutput;
            EXPECT_TRUE(HasDXLine(strOutput, "red=256:100")) << strOutput;
            EXPECT_TRUE(HasDXLine(strOutput, "green=256:7")) << strOutput;
            EXPECT_TRUE(HasDXLine(strOutput, "blue_descriptor=256\\0\\8")) << strOutput;
        } else {
            EXPECT_TRUE(HasDXLine(strOutput, "lut_shape=" + c.strShape)) << strOutput;
            EXPECT_EQ(strOutput.find("red="), std::string::npos) << strOutput;
        }

        const std::string strDump = RunDXPeerCommand("dcmdump -Un " + strPath);
        for (const std::string& strElement :
             {std::string("(0008,0016) UI [1.2.840.10008.5.1.4.1.1.501.2.1]"),
              std::string("(0008,0068) CS [FOR PRESENTATION]"), "(0028,0004) CS [" + c.strPhotometric + "]",
              std::string("(0028,0030) DS [1.250000e-01\\7.500000e-01]"), std::string("(0028,0301) CS [YES]"),
              std::string("(0028,3010) SQ"), std::string("(0028,3002) US 4096\\0\\16"),
              std::string("(0028,1050) DS [40]"), std::string("(0028,1051) DS [400]")}) {
            EXPECT_NE(strDump.find(strElement), std::string::npos) << strElement << "\n" << strDump;
        }
        if (!c.strShape.empty()) {
            EXPECT_NE(strDump.find("(2050,0020) CS [" + c.strShape + "]"), std::string::npos) << strDump;
        }
    }
}

// The toolkit's files compressed by dcmcjpeg (lossless, first-order prediction),
// dcmcrle and opj_compress (JPEG 2000 lossless) read to the pixels written.
TEST(DXPeerTest, CompressedFixturesReadToTheSamePixels)
{
    if (!PeersAvailable())
        GTEST_SKIP() << "pydicom, numpy and the DCMTK and OpenJPEG tools are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    for (const bool b8Bit : {true, false}) {
        SCOPED_TRACE(b8Bit ? "8 bits" : "16 bits");
        DX dx;
        if (b8Bit)
            MakePeerDX<unsigned char>(dx, ImagePixelMacro::enumMonochrome2);
        else
            MakePeerDX<unsigned short>(dx, ImagePixelMacro::enumMonochrome2);
        const std::string strSource = folder.Path() + "source.dcs";
        ErrorLog log;
        ASSERT_TRUE(dx.Write(Filename(strSource), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
        RunDXPeerCommand("dcmcjpeg +e1 " + strSource + " " + folder.Path() + "jpeg.dcs");
        RunDXPeerCommand("dcmcrle " + strSource + " " + folder.Path() + "rle.dcs");
        RunDXPeer("j2k " + strSource + " " + folder.Path() + "j2k.dcs opj_compress");
        for (const char* pName : {"jpeg.dcs", "rle.dcs", "j2k.dcs"}) {
            SCOPED_TRACE(pName);
            DX read;
            ErrorLog readLog;
            ASSERT_TRUE(read.Read(Filename(folder.Path() + pName), readLog, nullptr)) << Text(readLog.GetErrorLog());
            EXPECT_TRUE(read.GetXRayData() == dx.GetXRayData());
            EXPECT_EQ(read.GetXRayData().GetImageDataType(), dx.GetXRayData().GetImageDataType());
            float fCenter = 0, fWidth = 0;
            EXPECT_TRUE(read.GetWindowCenterAndWidth(fCenter, fWidth));
            EXPECT_EQ(fWidth, 400.0f);
        }
    }
}

// Files pydicom edits: palettes of 65536 entries (descriptor count 0) read without a
// message; a red table shorter than its descriptor reads as the table holds it (the
// palette module warns); a calibration description without pixel spacing is an error.
TEST(DXPeerTest, PydicomEditedFilesReadWithTheirMessages)
{
    if (!PeersAvailable())
        GTEST_SKIP() << "pydicom, numpy and the DCMTK and OpenJPEG tools are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DX dx;
    MakePeerDX<unsigned short>(dx, ImagePixelMacro::enumMonochrome2);
    const std::string strSource = folder.Path() + "source.dcs";
    ErrorLog log;
    ASSERT_TRUE(dx.Write(Filename(strSource), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
    struct Case {
        std::string strVariant;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"palette65536", {}},
        {"red255", {}},
        {"spacingdesc", {"Pixel Spacing must be present if Pixel Spacing Calibration Description is present"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strVariant);
        const std::string strEdited = folder.Path() + c.strVariant + ".dcs";
        RunDXPeer("edit " + strSource + " " + strEdited + " " + c.strVariant);
        DX read;
        ErrorLog readLog;
        EXPECT_EQ(read.Read(Filename(strEdited), readLog, nullptr), c.errors.empty()) << Text(readLog.GetErrorLog());
        std::vector<std::string> expected;
        for (const std::string& m : c.errors)
            expected.push_back(ErrorLine(m));
        EXPECT_EQ(Errors(readLog), expected) << Text(readLog.GetErrorLog());
        EXPECT_TRUE(read.GetXRayData() == dx.GetXRayData());
        if (c.strVariant == "palette65536") {
            EXPECT_EQ(read.GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
            EXPECT_EQ(read.GetRedLUT().GetSize(), 65536u);
            EXPECT_EQ(read.GetBlueLUT()[300], 300 % 256);
        }
        if (c.strVariant == "red255") {
            EXPECT_EQ(read.GetRedLUT().GetSize(), 255u);
            EXPECT_EQ(read.GetGreenLUT().GetSize(), 256u);
            EXPECT_EQ(readLog.NumWarnings(), 1) << Text(readLog.GetErrorLog());
        }
        if (c.strVariant == "spacingdesc") {
            EXPECT_FALSE(read.HasPixelSpacing());
            EXPECT_EQ(Text(read.GetPixelSpacingCalibrationDescription()), "Geometry");
        }
    }
}

// A file the toolkit wrote, read and written again: the same bytes.
TEST(DXPeerTest, AFileReadAndWrittenAgainIsTheSameFile)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    for (const auto nPI : {ImagePixelMacro::enumMonochrome1, ImagePixelMacro::enumPaletteColor}) {
        SCOPED_TRACE(nPI);
        DX dx;
        MakePeerDX<unsigned short>(dx, nPI);
        dx.SetDerivationDescription(DcsShortText("unsharp mask"));
        dx.SetAcquisitionNumber(3);
        dx.SetReportedPixelSpacing(0.5f, 0.25f);
        dx.UseFrameOfReference();
        const std::string strFirst = folder.Path() + "first.dcs", strSecond = folder.Path() + "second.dcs";
        ErrorLog log;
        ASSERT_TRUE(dx.Write(Filename(strFirst), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
        DX read;
        ASSERT_TRUE(read.Read(Filename(strFirst), log, nullptr)) << Text(log.GetErrorLog());
        ASSERT_TRUE(read.Write(Filename(strSecond), log, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
        const std::string strBytes = FileBytes(strFirst);
        EXPECT_FALSE(strBytes.empty());
        EXPECT_TRUE(strBytes == FileBytes(strSecond));
    }
}

}  // namespace dx_peer_test
