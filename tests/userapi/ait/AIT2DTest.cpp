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

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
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
    // FreeMemory keeps the plane position; Initialize with codes starts from (0, 0, 0).
    person.SetPlanePosition(1, 2, 3);
    person.FreeMemory();
    ASSERT_TRUE(person.GetPlanePosition(x, y, z));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
    ASSERT_TRUE(person.Initialize(ObjectOfInspectionModule::enumTypeBaggage, 2, 1, ImagePixelMacro::enumMonochrome2));
    ASSERT_TRUE(person.GetPlanePosition(x, y, z));
    EXPECT_EQ(x + y + z, 0.0f);
    ASSERT_TRUE(person.GetPlaneOrientation(row, column));
    EXPECT_TRUE(row == Vector3D<float>(1, 0, 0));
    // Initialize stores the photometric interpretation as given; the write refuses it.
    AIT2D rgb;
    MakeValidAIT2D(rgb);
    ASSERT_TRUE(rgb.Initialize(ObjectOfInspectionModule::enumTypeBaggage, 2, 1, ImagePixelMacro::enumRGB));
    EXPECT_EQ(rgb.GetPhotometricInterpretation(), ImagePixelMacro::enumRGB);
    ErrorLog log;
    EXPECT_FALSE(rgb.Validate(log));
    // An undefined device type is named by its (empty) defined term.
    AIT2D device;
    MakeValidAIT2D(device);
    device.SetDeviceType(77);
    ErrorLog deviceLog;
    EXPECT_FALSE(device.Validate(deviceLog));
    EXPECT_TRUE(HasErrorText(deviceLog, "AIT2D Device Type is invalid Value=")) << deviceLog.GetErrorLog().Get();
    EXPECT_FALSE(HasErrorText(deviceLog, "Value=77"));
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
        // PALETTE COLOR stores any shape, while the getter follows the photometric
        // interpretation alone.
        {ImagePixelMacro::enumPaletteColor, 2, true, 1}, {ImagePixelMacro::enumPaletteColor, 1, true, 1},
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

// The presentation LUT shape is the image's own: no photometric interpretation writes
// it into the file, and the image read back reports the shape of its interpretation.
TEST(AIT2DWriteTest, NoPresentationLUTShapeIsWritten)
{
    struct Case {
        ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI;
        int nShape;
    };
    const Case cases[] = {{ImagePixelMacro::enumMonochrome1, GeneralImageModule::enumInverse},
                          {ImagePixelMacro::enumMonochrome2, GeneralImageModule::enumIdentity},
                          {ImagePixelMacro::enumPaletteColor, GeneralImageModule::enumIdentity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.nPI));
        AIT2D ait;
        MakeValidAIT2D(ait);
        ASSERT_TRUE(ait.SetPhotometricInterpretation(c.nPI));
        for (Array1D<unsigned char>* pTable : {&ait.GetRedLUT(), &ait.GetGreenLUT(), &ait.GetBlueLUT()})
            pTable->SetSize(256, false);
        AIT2DModule module;
        ErrorLog log;
        ASSERT_TRUE(WriteToMemoryAndRead(ait, module, log)) << log.GetErrorLog().Get();
        EXPECT_EQ(module.GetImage().GetPresentationLUTShape(), GeneralImageModule::enumUnknownPresentationLutShape);
        AIT2D read;
        ASSERT_TRUE(read.Initialize(module, log, false)) << log.GetErrorLog().Get();
        EXPECT_EQ(read.GetPresentationLUTShape(), c.nShape);
    }
}

// Both orientation setters refuse a cosine above 0.1 alone: obtuse and opposite
// directions and zero vectors are stored.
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
        {"95 degrees", Vector3D<float>(-std::cos(f85), std::sin(f85), 0), true},
        {"opposite", Vector3D<float>(-1, 0, 0), true},
        {"near opposite", Vector3D<float>(-1, 0.05f, 0), true},
        {"zero vector", Vector3D<float>(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        AIT2D ait;
        EXPECT_EQ(ait.SetPlaneOrientation(Vector3D<float>(1, 0, 0), c.column), c.bAccepted) << c.pName;
        EXPECT_EQ(ait.SetPRCSToRCSOrientation(Vector3D<float>(1, 0, 0), c.column), c.bAccepted) << c.pName;
        Vector3D<float> row(0, 0, 0), column(0, 0, 0);
        ait.GetPlaneOrientation(row, column);
        EXPECT_TRUE(column == (c.bAccepted ? c.column : Vector3D<float>(0, 1, 0))) << c.pName;
    }
}

TEST(AIT2DValuesTest, SpacingAndVoiLutData)
{
    AIT2D ait;
    EXPECT_FALSE(ait.SetRowSpacing(-0.5f));
    EXPECT_TRUE(ait.SetPixelSpacing(0, 0));
    Array1D<unsigned short> vData;
    vData.SetSize(65536, false);
    ASSERT_TRUE(ait.SetLUTData(vData, uint16_t(0), uint16_t(16)));
    uint16_t nEntries = 1, nFirst = 1, nBits = 0;
    ASSERT_TRUE(ait.GetLUTDescriptor(nEntries, nFirst, nBits));
    EXPECT_EQ(nEntries, 0);
    EXPECT_EQ(nBits, 16);
    Array1D<unsigned short> vTooMany;
    vTooMany.SetSize(65537, false);
    EXPECT_FALSE(ait.SetLUTData(vTooMany, uint16_t(0), uint16_t(16)));
    Array1D<unsigned short> vOut;
    ASSERT_TRUE(ait.GetLUTData(vOut));
    EXPECT_EQ(vOut.GetSize(), 65536u);
}

// A window is written only when both values are above 0; a deleted window is 0 and 0,
// so it is not written (the smallest positive float there would make the write fail:
// the VOI LUT refuses a width below 1).
TEST(AIT2DWriteTest, WindowTable)
{
    struct Case {
        float fCenter, fWidth;
        bool bDelete;
        bool bWritten;
        float fWrittenCenter, fWrittenWidth;
    };
    const Case cases[] = {{40, 100, false, true, 40, 100},
                          {0, 100, false, false, 0, 0},
                          {40, 0, false, false, 0, 0},
                          {40, 100, true, false, 0, 0}};
    for (const Case& c : cases) {
        AIT2D ait;
        MakeValidAIT2D(ait);
        ait.SetPresentationIntentType(1);  // a VOI LUT is written for presentation only
        ait.SetWindowCenterAndWidth(c.fCenter, c.fWidth);
        if (c.bDelete) {
            ASSERT_TRUE(ait.DeleteWindowCenterAndWidth());
            float fCenter = 0, fWidth = 0;
            ait.GetWindowCenterAndWidth(fCenter, fWidth);
            EXPECT_EQ(fCenter, 0.0f);
            EXPECT_EQ(fWidth, 0.0f);
        }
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
        ASSERT_TRUE(pVoiLut && pVoiLut->GetWindowCenterAndWidth(fCenter, fWidth))
            << c.fCenter << "/" << c.fWidth << (c.bDelete ? " deleted" : "");
        EXPECT_FLOAT_EQ(fCenter, c.fWrittenCenter);
        EXPECT_FLOAT_EQ(fWidth, c.fWrittenWidth);
        AIT2D read;
        ErrorLog readLog;
        ASSERT_TRUE(read.Initialize(module, readLog, false)) << readLog.GetErrorLog().Get();
        float fReadCenter = 0, fReadWidth = 0;
        read.GetWindowCenterAndWidth(fReadCenter, fReadWidth);
        EXPECT_FLOAT_EQ(fReadCenter, c.fWrittenCenter);
        EXPECT_FLOAT_EQ(fReadWidth, c.fWrittenWidth);
    }
}

// The VOI LUT forms of both signednesses act on the first item: the data of either
// element type with a first value of either sign, the first value set and read in
// both forms, the descriptor with a signed first value; without an item all are false.
TEST(AIT2DValuesTest, VoiLutFirstValueForms)
{
    AIT2D empty;
    uint16_t nFirst = 7;
    int16_t nSignedFirst = 7;
    EXPECT_FALSE(empty.SetFirstValueMapped(uint16_t(3)));
    EXPECT_FALSE(empty.SetFirstValueMapped(int16_t(-3)));
    EXPECT_FALSE(empty.GetFirstValueMapped(nFirst));
    EXPECT_FALSE(empty.GetFirstValueMapped(nSignedFirst));
    uint16_t nEntries = 0, nBits = 0;
    EXPECT_FALSE(empty.GetLUTDescriptor(nEntries, nSignedFirst, nBits));

    Array1D<unsigned short> vUnsigned;
    vUnsigned.SetSize(3, false);
    Array1D<short> vSigned;
    vSigned.SetSize(5, false);
    for (uint32_t i = 0; i < 5; ++i)
        vSigned[i] = short(-100 + int(i));

    AIT2D ait;
    ASSERT_TRUE(ait.SetLUTData(vUnsigned, int16_t(-20), uint16_t(12)));
    ASSERT_TRUE(ait.GetLUTDescriptor(nEntries, nSignedFirst, nBits));
    EXPECT_EQ(nEntries, 3);
    EXPECT_EQ(nSignedFirst, -20);
    EXPECT_EQ(nBits, 12);
    ASSERT_TRUE(ait.GetFirstValueMapped(nSignedFirst));
    EXPECT_EQ(nSignedFirst, -20);

    ASSERT_TRUE(ait.SetLUTData(vSigned, uint16_t(40000), uint16_t(16)));
    ASSERT_TRUE(ait.GetLUTDescriptor(nEntries, nFirst, nBits));
    EXPECT_EQ(nEntries, 5);
    EXPECT_EQ(nFirst, 40000);
    Array1D<short> vOut;
    ASSERT_TRUE(ait.GetLUTData(vOut));
    ASSERT_EQ(vOut.GetSize(), 5u);
    EXPECT_EQ(vOut[4], -96);

    ASSERT_TRUE(ait.SetFirstValueMapped(int16_t(-5)));
    ASSERT_TRUE(ait.GetFirstValueMapped(nSignedFirst));
    EXPECT_EQ(nSignedFirst, -5);
    ASSERT_TRUE(ait.SetFirstValueMapped(uint16_t(9)));
    ASSERT_TRUE(ait.GetFirstValueMapped(nFirst));
    EXPECT_EQ(nFirst, 9);
    ASSERT_EQ(ait.GetVoiLutItems().GetSize(), 1u);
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

// A data set that cannot be read leaves the object as it was; one that can replaces it
// whole (a value the new image lacks is not carried over from the earlier one).
TEST(AIT2DWriteTest, AFailedReadKeepsTheObject)
{
    AIT2D ait;
    MakeValidAIT2D(ait, 7);
    ait.SetInstanceNumber(42);
    ait.AllocateFrameOfReference();
    MemoryFile garbage;
    garbage.OpenReadingWriting(std::string());
    const char bytes[] = "not a DICOS stream at all";
    garbage.Write(bytes, sizeof(bytes));
    garbage.SeekToBeginning();
    ErrorLog log;
    EXPECT_FALSE(ait.Read(garbage, log, nullptr));
    EXPECT_GT(log.NumErrors(), 0);
    EXPECT_EQ(ait.GetInstanceNumber(), 42);
    EXPECT_TRUE(ait.HasFrameOfReference());
    EXPECT_EQ(ait.GetPixelData().GetUnsigned16()->GetBuffer()[0], 7);
}

// Burned In Annotation without a value (which the file reader refuses, but an
// aggregate built or changed in code may hold) reads as not burned in, with the error
// that the flag could not be had.
TEST(AIT2DWriteTest, BurnedInAnnotationMissing)
{
    AIT2D ait;
    MakeValidAIT2D(ait);
    ait.SetBurnedInAnnotation(true);
    AIT2DModule module;
    ErrorLog log;
    ASSERT_TRUE(WriteToMemoryAndRead(ait, module, log)) << log.GetErrorLog().Get();
    AttributeManager manager;
    AttributeString burned(DcsString(""), AttributeString::enumCS);
    burned.SetTag(0x0028, 0x0301);
    ASSERT_TRUE(manager.AddAttribute(burned));
    module.GetImage().GeneralImageModule::UpdateAttributes(manager, log);
    ASSERT_TRUE(module.GetImage().GetBurnedInAnnotation().IsEmpty());

    AIT2D read;
    ErrorLog readLog;
    EXPECT_FALSE(read.Initialize(module, readLog, false));
    EXPECT_TRUE(HasErrorText(readLog, "AIT2D unable to get Burned in Annotation Flag")) << readLog.GetErrorLog().Get();
    EXPECT_FALSE(read.HasBurnedInAnnotation());
    EXPECT_EQ(readLog.NumErrors(), 1) << readLog.GetErrorLog().Get();
}
