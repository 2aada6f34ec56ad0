// AIT2D: the presentation LUT shape, orientation, window, VOI LUT and palette rules,
// and the write and read of the image (pixels, frame of reference, bytes again).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/MemoryFile.h"
#include "memory/Array2D.h"
#include "modules/VoiLut.h"
#include "AIT2DTestUtil.h"
#include "userapi/AIT2D.h"

using namespace ZORVA;

namespace AIT2DTestCases {

std::string AIT2DTempPath(const std::string& strName)
{
    return ::testing::TempDir() + "zorva_ait2d_" + std::to_string(::getpid()) + "_" + strName;
}

std::vector<char> AIT2DFileBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HasErrorText(const ErrorLog& log, const std::string& strText)
{
    for (int i = 0; i < log.NumErrors(); ++i) {
        const DcsString line = log.GetError(uint32_t(i));
        if (line.Get() && std::string(line.Get()).find(strText) != std::string::npos)
            return true;
    }
    return false;
}

bool WriteToMemoryAndRead(AIT2D& ait, AIT2DModule& module, ErrorLog& log)
{
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    if (!ait.Write(memfile, log, DicosFile::enumLittleEndianExplicit))
        return false;
    memfile.SeekToBeginning();
    return module.Read(memfile, log, nullptr);
}

}  // namespace AIT2DTestCases

using namespace AIT2DTestCases;
using AIT2DTest::MakeValidAIT2D;

TEST(AIT2DValuesTest, Defaults)
{
    AIT2D ait;
    EXPECT_EQ(ait.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
    EXPECT_EQ(ait.GetPresentationLUTShape(), 1);
    EXPECT_EQ(ait.GetPresentationIntentType(), 2);
    EXPECT_EQ(ait.GetModality(), IODCommon::enumAIT2D);
    EXPECT_TRUE(ait.GetContentDate().IsValid());
    EXPECT_FALSE(ait.GetContentDate().IsEmpty());
    Vector3D<float> row(0, 0, 0), column(0, 0, 0);
    ASSERT_TRUE(ait.GetPlaneOrientation(row, column));
    EXPECT_TRUE(row == Vector3D<float>(1, 0, 0));
    EXPECT_TRUE(column == Vector3D<float>(0, 1, 0));
    float x = 1, y = 1, z = 1;
    ASSERT_TRUE(ait.GetPlanePosition(x, y, z));
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_STREQ(ait.GetSopClassUID().Get(), "");
    // A person's AIT2D carries the gender.
    AIT2D person(ObjectOfInspectionModule::enumGenderMale, 2, 1, ImagePixelMacro::enumMonochrome1);
    EXPECT_EQ(person.GetOOIType(), ObjectOfInspectionModule::enumTypePerson);
    EXPECT_EQ(person.GetOOIGender(), ObjectOfInspectionModule::enumGenderMale);
    EXPECT_EQ(person.GetPresentationLUTShape(), 2);
    // FreeMemory resets the plane position too.
    person.SetPlanePosition(1, 2, 3);
    person.FreeMemory();
    ASSERT_TRUE(person.GetPlanePosition(x, y, z));
    EXPECT_EQ(x + y + z, 0.0f);
}

// The presentation LUT shape of each photometric interpretation.
TEST(AIT2DValuesTest, PresentationLUTShapeRules)
{
    struct Case {
        ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI;
        int nShape;
        bool bResult;
        int nGot;
    };
    const Case cases[] = {
        {ImagePixelMacro::enumMonochrome1, 1, false, 2}, {ImagePixelMacro::enumMonochrome1, 2, true, 2},
        {ImagePixelMacro::enumMonochrome2, 2, false, 1}, {ImagePixelMacro::enumMonochrome2, 1, true, 1},
        {ImagePixelMacro::enumPaletteColor, 2, true, 2}, {ImagePixelMacro::enumPaletteColor, 1, true, 1},
    };
    for (const Case& c : cases) {
        AIT2D ait;
        ASSERT_TRUE(ait.SetPhotometricInterpretation(c.nPI));
        EXPECT_EQ(ait.SetPresentationLUTShape(c.nShape), c.bResult) << int(c.nPI) << " " << c.nShape;
        EXPECT_EQ(ait.GetPresentationLUTShape(), c.nGot) << int(c.nPI) << " " << c.nShape;
    }
    AIT2D ait;
    EXPECT_FALSE(ait.SetPhotometricInterpretation(ImagePixelMacro::enumRGB));
    EXPECT_EQ(ait.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
}

// Both orientation setters: within 0.1 of perpendicular, neither vector shorter than 1e-5.
TEST(AIT2DValuesTest, OrientationTable)
{
    const float f84 = 84.0f * 3.14159265f / 180.0f, f85 = 85.0f * 3.14159265f / 180.0f;
    struct Case {
        const char* pName;
        Vector3D<float> column;
        bool bAccepted;
    };
    const Case cases[] = {
        {"perpendicular", Vector3D<float>(0, 1, 0), true},
        {"85 degrees", Vector3D<float>(std::cos(f85), std::sin(f85), 0), true},
        {"84 degrees", Vector3D<float>(std::cos(f84), std::sin(f84), 0), false},
        {"45 degrees", Vector3D<float>(1, 1, 0), false},
        {"opposite", Vector3D<float>(-1, 0, 0), false},
        {"near opposite", Vector3D<float>(-1, 0.05f, 0), false},
        {"zero vector", Vector3D<float>(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        AIT2D ait;
        EXPECT_EQ(ait.SetPlaneOrientation(Vector3D<float>(1, 0, 0), c.column), c.bAccepted) << c.pName;
        EXPECT_EQ(ait.SetPRCSToRCSOrientation(Vector3D<float>(1, 0, 0), c.column), c.bAccepted) << c.pName;
        Vector3D<float> row(0, 0, 0), column(0, 0, 0);
        ait.GetPlaneOrientation(row, column);
        if (!c.bAccepted) {
            EXPECT_TRUE(column == Vector3D<float>(0, 1, 0)) << c.pName << ": unchanged";
        }
    }
}

TEST(AIT2DValuesTest, SpacingAndVoiLutData)
{
    AIT2D ait;
    EXPECT_FALSE(ait.SetRowSpacing(-0.5f));
    EXPECT_TRUE(ait.SetPixelSpacing(0, 0));
    Array1D<unsigned short> vData;
    vData.SetSize(65536, false);
    ASSERT_TRUE(ait.SetLUTData(vData, 0, 16));
    uint16_t nEntries = 1, nFirst = 1, nBits = 0;
    ASSERT_TRUE(ait.GetLUTDescriptor(nEntries, nFirst, nBits));
    EXPECT_EQ(nEntries, 0);
    EXPECT_EQ(nBits, 16);
    Array1D<unsigned short> vTooMany;
    vTooMany.SetSize(65537, false);
    EXPECT_FALSE(ait.SetLUTData(vTooMany, 0, 16));
    Array1D<unsigned short> vOut;
    ASSERT_TRUE(ait.GetLUTData(vOut));
    EXPECT_EQ(vOut.GetSize(), 65536u);
}

// A window is written only when both values are above 0.
TEST(AIT2DWriteTest, WindowTable)
{
    struct Case {
        float fCenter, fWidth;
        bool bDelete;
        bool bWritten;
    };
    const Case cases[] = {{40, 100, false, true}, {0, 100, false, false}, {40, 0, false, false}, {40, 100, true, false}};
    for (const Case& c : cases) {
        AIT2D ait;
        MakeValidAIT2D(ait);
        ait.SetPresentationIntentType(1);  // a VOI LUT is written for presentation only
        ait.SetWindowCenterAndWidth(c.fCenter, c.fWidth);
        if (c.bDelete)
            ait.DeleteWindowCenterAndWidth();
        AIT2DModule module;
        ErrorLog log;
        // An image for presentation needs its window: without one the aggregate refuses it.
        const bool bEncoded = WriteToMemoryAndRead(ait, module, log);
        EXPECT_EQ(bEncoded, c.bWritten) << log.GetErrorLog().Get();
        if (!c.bWritten) {
            EXPECT_TRUE(HasErrorText(log, "Window Center(Size=0) and Width(Size=0) are needed"))
                << log.GetErrorLog().Get();
            continue;
        }
        float fCenter = 0, fWidth = 0;
        const VoiLut* pVoiLut = module.GetImage().GetVoiLut();
        const bool bWindow = pVoiLut && pVoiLut->GetWindowCenterAndWidth(fCenter, fWidth);
        EXPECT_EQ(bWindow, c.bWritten) << c.fCenter << "/" << c.fWidth << (c.bDelete ? " deleted" : "");
        if (c.bWritten) {
            EXPECT_FLOAT_EQ(fCenter, c.fCenter);
            EXPECT_FLOAT_EQ(fWidth, c.fWidth);
            AIT2D read;
            ErrorLog readLog;
            ASSERT_TRUE(read.Initialize(module, readLog, false)) << readLog.GetErrorLog().Get();
            float fReadCenter = 0, fReadWidth = 0;
            read.GetWindowCenterAndWidth(fReadCenter, fReadWidth);
            EXPECT_FLOAT_EQ(fReadCenter, 40.0f);
            EXPECT_FLOAT_EQ(fReadWidth, 100.0f);
        }
    }
}

TEST(AIT2DWriteTest, PaletteTable)
{
    struct Case {
        const char* pName;
        uint32_t nRed, nGreen, nBlue;
        std::vector<std::string> vErrors;
    };
    const Case cases[] = {
        {"three of 256", 256, 256, 256, {}},
        {"blue short", 256, 256, 255, {"Red, green, and blue LUT sizes do not match"}},
        {"all empty", 0, 0, 0, {"Red LUT has not entries", "Green LUT has not entries", "Blue LUT has not entries"}},
    };
    for (const Case& c : cases) {
        AIT2D ait;
        MakeValidAIT2D(ait);
        ASSERT_TRUE(ait.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor));
        ait.GetRedLUT().SetSize(c.nRed, false);
        ait.GetGreenLUT().SetSize(c.nGreen, false);
        ait.GetBlueLUT().SetSize(c.nBlue, false);
        for (uint32_t i = 0; i < c.nRed; ++i)
            ait.GetRedLUT()[i] = static_cast<unsigned char>(i);
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        const bool bWritten = ait.Write(memfile, log, DicosFile::enumLittleEndianExplicit);
        EXPECT_EQ(bWritten, c.vErrors.empty()) << c.pName << ": " << log.GetErrorLog().Get();
        for (const std::string& strError : c.vErrors) {
            EXPECT_TRUE(HasErrorText(log, strError)) << c.pName << ": " << strError;
        }
        if (bWritten) {
            memfile.SeekToBeginning();
            AIT2D read;
            ErrorLog readLog;
            ASSERT_TRUE(read.Read(memfile, readLog, nullptr)) << readLog.GetErrorLog().Get();
            EXPECT_EQ(read.GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
            ASSERT_EQ(read.GetRedLUT().GetSize(), 256u);
            EXPECT_EQ(read.GetRedLUT()[200], 200);
            EXPECT_EQ(read.GetBlueLUT().GetSize(), 256u);
        }
    }
}

TEST(AIT2DWriteTest, SignedPixelDataIsRefused)
{
    AIT2D ait;
    MakeValidAIT2D(ait);
    Array2D<short> pixels(4, 4);
    Image2D image;
    image = pixels;
    ait.SetPixelData(image);
    EXPECT_STREQ(ait.GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.4");
    const std::string strPath = AIT2DTempPath("signed.dcs");
    ErrorLog log;
    EXPECT_FALSE(ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit));
    EXPECT_TRUE(HasErrorText(log, "AIT 2D does not support signed integer pixel data"));
    EXPECT_TRUE(HasErrorText(log, "Failed to write AIT2D to file"));
    EXPECT_NE(::access(strPath.c_str(), F_OK), 0);
}

// The pixels and values come back; the file read is written again to the same bytes; a
// file without frame of reference read after one with it leaves none.
TEST(AIT2DWriteTest, WriteReadAndFrameOfReference)
{
    AIT2D ait;
    MakeValidAIT2D(ait, 100);
    ait.AllocateFrameOfReference();
    ait.SetBurnedInAnnotation(true);
    ait.SetDerivationDescription(DcsShortText("Derived here"));
    const std::string strWith = AIT2DTempPath("with.dcs"), strAgain = AIT2DTempPath("again.dcs");
    ErrorLog log;
    ASSERT_TRUE(ait.Write(Filename(strWith), log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();

    AIT2D read;
    ASSERT_TRUE(read.Read(Filename(strWith), log, nullptr)) << log.GetErrorLog().Get();
    EXPECT_TRUE(read.HasFrameOfReference());
    EXPECT_TRUE(read.HasBurnedInAnnotation());
    EXPECT_TRUE(read.HasDerivationDescription());
    ASSERT_EQ(read.GetPixelData().GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_EQ(read.GetPixelData().GetWidth(), 6u);
    EXPECT_EQ(read.GetPixelData().GetUnsigned16()->GetBuffer()[29], 129);
    float fRow = 0, fColumn = 0;
    read.GetPixelSpacing(fRow, fColumn);
    EXPECT_FLOAT_EQ(fRow, 0.5f);
    EXPECT_FLOAT_EQ(fColumn, 0.25f);
    ASSERT_TRUE(read.Write(Filename(strAgain), log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();
    EXPECT_EQ(AIT2DFileBytes(strAgain), AIT2DFileBytes(strWith));

    AIT2D without;
    MakeValidAIT2D(without);
    const std::string strWithout = AIT2DTempPath("without.dcs");
    ASSERT_TRUE(without.Write(Filename(strWithout), log, DicosFile::enumLittleEndianExplicit))
        << log.GetErrorLog().Get();
    ASSERT_TRUE(read.Read(Filename(strWithout), log, nullptr)) << log.GetErrorLog().Get();
    EXPECT_FALSE(read.HasFrameOfReference());
    EXPECT_FALSE(read.HasBurnedInAnnotation());
    for (const std::string& s : {strWith, strAgain, strWithout})
        std::remove(s.c_str());
}
