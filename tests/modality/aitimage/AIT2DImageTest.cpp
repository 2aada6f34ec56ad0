// The AIT2D image module: strict and lenient reads over a table of data sets (device,
// relationship and sign texts, Calibration Image, the two-valued Image Type), the VOI
// LUT found through the top-level Presentation Intent Type, the write of a fresh and
// of a filled image, validation, the refused pixel overloads and SetImageType, the
// setters' ranges, copying and comparison.
#include <gtest/gtest.h>

#include "../ct/CtTestUtil.h"
#include "AitTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "modality/ait/AIT2DImage.h"
#include "modules/VoiLut.h"

using namespace ZORVA;
using namespace CtTest;
using AIT2DTypes::AIT2DImage;

namespace {

// An AIT2D image data set that reads and validates without a message.
std::vector<Elem> Valid2D()
{
    return {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.5")}},
            {0x4010, 0x103A, "CS", {"V03"}},
            {0x0028, 0x0002, "US", {"1"}},
            {0x0028, 0x0004, "CS", {"MONOCHROME2"}},
            {0x0028, 0x0010, "US", {"2"}},
            {0x0028, 0x0011, "US", {"2"}},
            {0x0028, 0x0100, "US", {"16"}},
            {0x0028, 0x0101, "US", {"16"}},
            {0x0028, 0x0102, "US", {"15"}},
            {0x0028, 0x0103, "US", {"0"}},
            {0x0020, 0x0013, "IS", {"7"}},
            {0x0008, 0x0023, "DA", {"20261214"}},
            {0x0008, 0x0033, "TM", {"061500"}},
            {0x0028, 0x0301, "CS", {"NO"}},
            {0x0028, 0x2110, "CS", {"00"}},
            {0x0008, 0x2108, "CS", {"LHS"}},
            {0x0008, 0x0118, "CS", {"MACHINE"}},
            {0x4010, 0x1070, "CS", {"ACTIVE_MMW"}},
            {0x0028, 0x1040, "CS", {"LIN"}},
            {0x0028, 0x1041, "SS", {"-1"}},
            {0x0050, 0x0004, "CS", {"NO"}},
            {0x0008, 0x0008, "CS", {"ORIGINAL", "CNT_AMP"}}};
}

struct Own {
    int nDevice, nRelationship, nSign, nValue1, nValue2;
    bool bCalibration;
    bool operator==(const Own& o) const
    {
        return nDevice == o.nDevice && nRelationship == o.nRelationship && nSign == o.nSign && nValue1 == o.nValue1 &&
               nValue2 == o.nValue2 && bCalibration == o.bCalibration;
    }
};

std::ostream& operator<<(std::ostream& out, const Own& o)
{
    return out << o.nDevice << "," << o.nRelationship << "," << o.nSign << "," << o.nValue1 << "," << o.nValue2 << ","
               << o.bCalibration;
}

Own Values(const AIT2DImage& image)
{
    return {image.GetAITDeviceType(),          image.GetPixelIntensityRelationship(),
            image.GetPixelIntensityRelationshipSign(), image.GetPixelDataCharacteristics(),
            image.GetImageCharacteristics(),   image.GetCalibrationImage()};
}

std::string OwnErr(const char* pText, const char* pVR, uint16_t g, uint16_t e)
{
    return Err(pText, pVR, g, e);
}

// Only the lines that name the own values of the AIT2D image.
std::vector<std::string> OwnLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> own;
    for (const std::string& line : lines)
        if (line.find("AIT 2D") != std::string::npos || line.find("Image Type") != std::string::npos ||
            line.find("AIT Device") != std::string::npos || line.find("Pixel Intensity") != std::string::npos ||
            line.find("Calibration") != std::string::npos || line.find("Acquisition Device") != std::string::npos)
            own.push_back(line);
    return own;
}

const Own kValid = {2, 1, 2, 1, 2, false};

}  // namespace

TEST(AIT2DImage, ReadsTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::vector<std::string> strictErrors;  // own lines only
        std::vector<std::string> lenientErrors;
        std::vector<std::string> warnings;
        Own values;  // after the strict read
        std::vector<std::string> lenientWarnings = {};
    };
    // An empty coded value draws the attribute templates' message (an error when the
    // read requires the attribute, else a warning) besides the module's own.
    const std::string kDeviceEmpty = OwnErr(
        "AIT Device type required attribute must not be empty. Type 1 and 1C attributes must have non-NULL data.",
        "CS", 0x4010, 0x1070);
    const std::string kRelationshipEmpty =
        OwnErr("Pixel Intensity Relationship required attribute must not be empty. Type 1 and 1C attributes must "
               "have non-NULL data.",
               "CS", 0x0028, 0x1040);
    const std::vector<Case> cases = {
        {"valid", Valid2D(), {}, {}, {}, kValid},
        {"device in lower case", With(Valid2D(), {0x4010, 0x1070, "CS", {"active_mmw"}}), {}, {}, {}, kValid},
        {"device with a blank",
         With(Valid2D(), {0x4010, 0x1070, "CS", {"ACTIVE MMW"}}),
         {OwnErr("AIT 2D Image 'AIT Device Type' is invalid. Value=ACTIVE MMW", "CS", 0x4010, 0x1070)},
         {OwnErr("AIT 2D Image 'AIT Device Type' is invalid. Value=ACTIVE MMW", "CS", 0x4010, 0x1070)},
         {},
         {0, 1, 2, 1, 2, false}},
        {"device THZ is 5", With(Valid2D(), {0x4010, 0x1070, "CS", {"THZ"}}), {}, {}, {}, {5, 1, 2, 1, 2, false}},
        {"device without a value",
         With(Valid2D(), {0x4010, 0x1070, "CS", {}}),
         {kDeviceEmpty, OwnErr("AIT 2D Image 'AIT Device Type' cannot have VM=0", "CS", 0x4010, 0x1070)},
         {OwnErr("AIT 2D Image 'AIT Device Type' cannot have VM=0", "CS", 0x4010, 0x1070)},
         {},
         {0, 1, 2, 1, 2, false},
         {Warn("AIT Device type optional attribute has VM=0", "CS", 0x4010, 0x1070)}},
        {"relationship without a value",
         With(Valid2D(), {0x0028, 0x1040, "CS", {}}),
         {kRelationshipEmpty,
          OwnErr("AIT 2D Image 'Pixel Intensity Relationship' cannot have VM=0", "CS", 0x0028, 0x1040)},
         {OwnErr("AIT 2D Image 'Pixel Intensity Relationship' cannot have VM=0", "CS", 0x0028, 0x1040)},
         {},
         {2, 0, 2, 1, 2, false},
         {Warn("Pixel Intensity Relationship optional attribute has VM=0", "CS", 0x0028, 0x1040)}},
        {"Calibration Image without a value",
         With(Valid2D(), {0x0050, 0x0004, "CS", {}}),
         {OwnErr("AIT 2D Image 'Calibration Image' cannot have VM=0", "CS", 0x0050, 0x0004)},
         {OwnErr("AIT 2D Image 'Calibration Image' cannot have VM=0", "CS", 0x0050, 0x0004)},
         {Warn("Calibration Image optional attribute has VM=0", "CS", 0x0050, 0x0004)},
         kValid,
         {Warn("Calibration Image optional attribute has VM=0", "CS", 0x0050, 0x0004)}},
        {"no device",
         Without(Valid2D(), 0x4010, 0x1070),
         {OwnErr("AIT Device type required attribute not found", "CS", 0x4010, 0x1070)},
         {},
         {},
         {0, 1, 2, 1, 2, false}},
        {"relationship log", With(Valid2D(), {0x0028, 0x1040, "CS", {"log"}}), {}, {}, {}, {2, 2, 2, 1, 2, false}},
        {"relationship EXP",
         With(Valid2D(), {0x0028, 0x1040, "CS", {"EXP"}}),
         {OwnErr("AIT 2D Image 'Pixel Intensity Relationship' must be one of [LIN,LOG]. Value=EXP", "CS", 0x0028,
                 0x1040)},
         {OwnErr("AIT 2D Image 'Pixel Intensity Relationship' must be one of [LIN,LOG]. Value=EXP", "CS", 0x0028,
                 0x1040)},
         {},
         {2, 0, 2, 1, 2, false}},
        {"sign 1", With(Valid2D(), {0x0028, 0x1041, "SS", {"1"}}), {}, {}, {}, {2, 1, 1, 1, 2, false}},
        {"sign 2",
         With(Valid2D(), {0x0028, 0x1041, "SS", {"2"}}),
         {OwnErr("AIT 2D Image 'Pixel Intensity Relationship Sign' must be one of [1,-1]. Value=2", "SS", 0x0028,
                 0x1041)},
         {OwnErr("AIT 2D Image 'Pixel Intensity Relationship Sign' must be one of [1,-1]. Value=2", "SS", 0x0028,
                 0x1041)},
         {},
         {2, 1, 0, 1, 2, false}},
        {"no sign",
         Without(Valid2D(), 0x0028, 0x1041),
         {OwnErr("Pixel Intensity Relationship Sign required attribute not found", "SS", 0x0028, 0x1041)},
         {},
         {},
         {2, 1, 0, 1, 2, false}},
        {"Calibration Image YES", With(Valid2D(), {0x0050, 0x0004, "CS", {"YES"}}), {}, {}, {}, {2, 1, 2, 1, 2, true}},
        {"Calibration Image yes",
         With(Valid2D(), {0x0050, 0x0004, "CS", {"yes"}}),
         {OwnErr("AIT 2D Image 'Calibration Image' must be one of [YES,NO]. Value=yes", "CS", 0x0050, 0x0004)},
         {OwnErr("AIT 2D Image 'Calibration Image' must be one of [YES,NO]. Value=yes", "CS", 0x0050, 0x0004)},
         {},
         kValid},
        {"single Image Type value",
         With(Valid2D(), {0x0008, 0x0008, "CS", {"DERIVED"}}),
         {OwnErr("Image Type must have at least 2 values", "CS", 0x0008, 0x0008)},
         {OwnErr("Image Type must have at least 2 values", "CS", 0x0008, 0x0008)},
         {},
         {2, 1, 2, 0, 0, false}},
        {"no Image Type",
         Without(Valid2D(), 0x0008, 0x0008),
         {OwnErr("Image Type is required", "CS", 0x0008, 0x0008)},
         {},
         {},
         {2, 1, 2, 0, 0, false}},
        {"ORIGINAL and an empty value 2", With(Valid2D(), {0x0008, 0x0008, "CS", {"ORIGINAL", ""}}), {}, {}, {},
         {2, 1, 2, 1, 1, false}},
        {"unknown value 2",
         With(Valid2D(), {0x0008, 0x0008, "CS", {"DERIVED", "PRIMARY"}}),
         {},
         {},
         {Warn("Image Characteristics, Image Type value 2, updated to NULL", "CS", 0x0008, 0x0008)},
         {2, 1, 2, 2, 1, false},
         {Warn("Image Characteristics, Image Type value 2, updated to NULL", "CS", 0x0008, 0x0008)}},
        {"value 1 MIXED",
         With(Valid2D(), {0x0008, 0x0008, "CS", {"MIXED", "CNT_AMP"}}),
         {OwnErr("Pixel Data Characteristics, Image Type value 1, is invalid \"MIXED\"", "CS", 0x0008, 0x0008)},
         {OwnErr("Pixel Data Characteristics, Image Type value 1, is invalid \"MIXED\"", "CS", 0x0008, 0x0008)},
         {},
         {2, 1, 2, 0, 2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(c.elements);
        AIT2DImage strict;
        ErrorLog strictLog;
        const bool bStrict = strict.SetAttributes(manager, strictLog);
        EXPECT_EQ(bStrict, strictLog.NumErrors() == 0);
        EXPECT_EQ(OwnLines(Errors(strictLog)), c.strictErrors) << AitTest::Lines(Errors(strictLog));
        EXPECT_EQ(c.strictErrors.empty(), strictLog.NumErrors() == 0) << AitTest::Lines(Errors(strictLog));
        EXPECT_EQ(OwnLines(Warnings(strictLog)), c.warnings);
        EXPECT_EQ(Values(strict), c.values);

        AIT2DImage lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(OwnLines(Errors(lenientLog)), c.lenientErrors);
        EXPECT_EQ(OwnLines(Warnings(lenientLog)), c.lenientWarnings);
    }
}

TEST(AIT2DImage, StrictReadFreesOwnValues)
{
    AIT2DImage image;
    ASSERT_TRUE(image.SetCalibrationImage(true));
    ASSERT_TRUE(image.SetAcquisitionDeviceProcessingCode(DcsLongString("old")));
    AttributeManager manager = ImageManager(Valid2D());
    ErrorLog log;
    EXPECT_TRUE(image.SetAttributes(manager, log)) << AitTest::Lines(Errors(log));
    EXPECT_FALSE(image.HasAcquisitionDeviceProcessingCode());
    EXPECT_EQ(Values(image), kValid);
    // The lenient read keeps what the data set does not hold.
    image.SetAcquisitionDeviceProcessingCode(DcsLongString("kept"));
    EXPECT_TRUE(image.UpdateAttributes(manager, log));
    EXPECT_EQ(Text(image.GetAcquisitionDeviceProcessingCode()), "kept");
}

TEST(AIT2DImage, VoiLutOnlyForPresentation)
{
    // The Presentation Intent Type lies in the top-level manager; the image is read
    // from a sequence item below it.
    struct Case {
        const char* pIntent;
        bool bVoi;
    };
    for (const Case& c : {Case{"FOR PRESENTATION", true}, Case{"FOR PROCESSING", false}}) {
        SCOPED_TRACE(c.pIntent);
        AttributeManager root = Manager({{0x0008, 0x0068, "CS", {c.pIntent}}});
        AddSequence(root, 0x0040, 0xA730, {{}});
        AttributeManager* pItem = Item(root, 0x0040, 0xA730);
        ASSERT_NE(pItem, nullptr);
        Fill(*pItem, Join(Valid2D(), {{0x0028, 0x1050, "DS", {"40"}}, {0x0028, 0x1051, "DS", {"400"}}}));

        AIT2DImage image;
        ErrorLog log;
        image.SetAttributes(*pItem, log);
        float fCenter = 0, fWidth = 0;
        EXPECT_EQ(image.GetVoiLut()->GetWindowCenterAndWidth(fCenter, fWidth), c.bVoi);

        // Write: the window only for presentation.
        AIT2DImage writer;
        writer.GetVoiLut()->SetWindowCenterAndWidth(100.0f, 1000.0f);
        AttributeManager outRoot = Manager({{0x0008, 0x0068, "CS", {c.pIntent}}});
        AddSequence(outRoot, 0x0040, 0xA730, {{}});
        ErrorLog writeLog;
        writer.GetAttributes(*Item(outRoot, 0x0040, 0xA730), writeLog);
        EXPECT_EQ(Item(outRoot, 0x0040, 0xA730)->HasAttribute(Tag(0x0028, 0x1050)), c.bVoi);

        // Validate: an empty VOI LUT is reported only for presentation.
        AIT2DImage empty;
        ErrorLog withVoi;
        ErrorLog plain;
        empty.IsValid(*Item(outRoot, 0x0040, 0xA730), withVoi);
        AttributeManager none;
        empty.IsValid(none, plain);
        EXPECT_EQ(withVoi.NumErrors() > plain.NumErrors(), c.bVoi);
    }
}

TEST(AIT2DImage, FreshImageWrite)
{
    AIT2DImage image;
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(image.GetAttributes(manager, log));
    const std::vector<std::string> errors = Errors(log);
    EXPECT_TRUE(AitTest::HasLine(errors, Err("AIT 2D Image 'Pixel Intensity Relationship' invalid in GetAttributes.",
                                                 "SS", 0x0028, 0x1041)))
        << AitTest::Lines(errors);
    std::string vr;
    EXPECT_EQ(CtTest::Values(manager, 0x4010, 0x1070, &vr), std::vector<std::string>{""});
    EXPECT_EQ(vr, "CS");
    EXPECT_TRUE(manager.HasAttribute(Tag(0x0028, 0x1040)));
    EXPECT_EQ(CtTest::Values(manager, 0x0050, 0x0004), std::vector<std::string>{"NO"});
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0008, 0x0008)));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0028, 0x1041)));

    ErrorLog validLog;
    EXPECT_FALSE(image.IsValid(manager, validLog));
    const std::vector<std::string> lines = Errors(validLog);
    for (const std::string& expected :
         {Err("Pixel Data Characteristics, Image Type value 1, is required", "CS", 0x0008, 0x0008),
          Err("Image Characteristics, Image Type value 2, is invalid", "CS", 0x0008, 0x0008),
          Err("AIT 2D Image 'AIT Device Type' is not valid.", "CS", 0x4010, 0x1070),
          Err("AIT 2D Image 'Pixel Intensity Relationship' is not valid.", "CS", 0x0028, 0x1040),
          Err("AIT 2D Image 'Pixel Intensity Relationship Sign' is not valid.", "SS", 0x0028, 0x1041)})
        EXPECT_TRUE(AitTest::HasLine(lines, expected)) << expected << "\n" << AitTest::Lines(lines);
}

TEST(AIT2DImage, WritesAndReadsBack)
{
    AIT2DImage image;
    ASSERT_TRUE(image.SetAITDeviceType(AIT2DImage::enumWTActiveMMW));
    ASSERT_TRUE(image.SetPixelIntensityRelationship(AIT2DImage::enumLog));
    ASSERT_TRUE(image.SetPixelIntensityRelationshipSign(AIT2DImage::enumPlusOne));
    ASSERT_TRUE(image.SetPixelDataCharacteristics(ImageType::enumDerived));
    ASSERT_TRUE(image.SetImageCharacteristics(enumEmptyAITImageCharacteristics));
    ASSERT_TRUE(image.SetAcquisitionDeviceProcessingDescription(DcsLongString("denoised")));
    ASSERT_TRUE(image.SetCalibrationImage(true));
    ASSERT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1));
    Array2D<unsigned short> pixels;
    pixels.SetSize(2, 2);
    pixels.Zero(3);
    ASSERT_TRUE(image.SetPixelData(pixels));
    image.SetImageOrigin(ImageCommon::enumMachine);
    image.SetCoordinateSystem(ImageCommon::enumLHS);

    AttributeManager manager = Manager({{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.5")}},
                                        {0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    image.GetAttributes(manager, log);
    EXPECT_EQ(OwnLines(Errors(log)), std::vector<std::string>{});
    EXPECT_EQ(CtTest::Values(manager, 0x4010, 0x1070), std::vector<std::string>{"WT_ACTIVE_MMW"});
    EXPECT_EQ(CtTest::Values(manager, 0x0028, 0x1040), std::vector<std::string>{"LOG"});
    EXPECT_EQ(CtTest::Values(manager, 0x0008, 0x0008), (std::vector<std::string>{"DERIVED", ""}));
    EXPECT_EQ(CtTest::Values(manager, 0x0050, 0x0004), std::vector<std::string>{"YES"});
    EXPECT_EQ(CtTest::Values(manager, 0x0018, 0x1400), std::vector<std::string>{"denoised"});

    AIT2DImage back;
    ErrorLog readLog;
    back.UpdateAttributes(manager, readLog);
    EXPECT_EQ(OwnLines(Errors(readLog)), std::vector<std::string>{});
    EXPECT_EQ(Values(back), Values(image));
    EXPECT_EQ(Text(back.GetAcquisitionDeviceProcessingDescription()), "denoised");
    Array2D<unsigned short> out;
    EXPECT_TRUE(back.GetPixelData(out));
}

TEST(AIT2DImage, RefusedOperations)
{
    AIT2DImage image;
    EXPECT_FALSE(image.SetPixelData(Array2D<short>()));
    EXPECT_FALSE(image.SetPixelData(Array2D<signed char>()));
    EXPECT_FALSE(image.SetPixelData(Array2D<int>()));
    EXPECT_FALSE(image.SetPixelData(Array2D<long>()));
    EXPECT_FALSE(image.SetPixelData(Array3DLarge<unsigned short>()));
    EXPECT_FALSE(image.SetPixelData(Array3DLarge<float>()));
    Array3DLarge<unsigned char> volume;
    EXPECT_FALSE(image.GetPixelData(volume));
    Array2D<unsigned short> pixels;
    pixels.SetSize(3, 2);
    pixels.Zero(1);
    EXPECT_TRUE(image.SetPixelData(pixels));
    Array2D<short> signedOut;
    EXPECT_FALSE(image.GetPixelData(signedOut));

    // SetImageType through the general image module refuses and changes nothing.
    ASSERT_TRUE(image.SetPixelDataCharacteristics(ImageType::enumOriginal));
    GeneralImageModule& general = image;
    EXPECT_FALSE(general.SetImageType(ImageType::enumDerived));
    EXPECT_FALSE(general.SetImageType(ImageType::enumDerived, ImageType::enumSecondary));
    EXPECT_EQ(image.GetPixelDataCharacteristics(), ImageType::enumOriginal);

    EXPECT_FALSE(image.SetSamplesPerPixel(3));
    EXPECT_EQ(image.GetSamplesPerPixel(), 1);
    EXPECT_TRUE(image.SetSamplesPerPixel(1));
    EXPECT_FALSE(image.SetPhotometricInterpretation(ImagePixelMacro::enumRGB));

    // Ranges of the setters: 0 stays accepted; -1, the next number and 2^31-1 refused.
    EXPECT_TRUE(image.SetAITDeviceType(AIT2DImage::enumTHZ));
    for (int n : {-1, 10, 2147483647})
        EXPECT_FALSE(image.SetAITDeviceType(static_cast<AIT2DImage::AIT_DEVICE_TYPE>(n))) << n;
    EXPECT_EQ(image.GetAITDeviceType(), AIT2DImage::enumTHZ);
    EXPECT_TRUE(image.SetAITDeviceType(AIT2DImage::enumUnknownAitDeviceType));
    for (int n : {-1, 3, 2147483647}) {
        EXPECT_FALSE(image.SetPixelIntensityRelationship(static_cast<AIT2DImage::PIXEL_INTENSITY_RELATIONSHIP>(n)));
        EXPECT_FALSE(
            image.SetPixelIntensityRelationshipSign(static_cast<AIT2DImage::PIXEL_INTENSITY_RELATIONSHIP_SIGN>(n)));
    }
    EXPECT_TRUE(image.SetPixelIntensityRelationshipSign(AIT2DImage::enumMinusOne));
    EXPECT_EQ(Text(image.GetPixelIntensityRelationshipSignAsString()), "-1");
    EXPECT_FALSE(image.SetPixelDataCharacteristics(static_cast<ImageType::PIXEL_DATA_CHARACTERISTICS>(3)));
    EXPECT_FALSE(image.SetImageCharacteristics(static_cast<AIT_IMAGE_CHARACTERISTICS>(4)));
    EXPECT_FALSE(image.SetImageCharacteristics(enumUnknownAITImageCharacteristics));
    EXPECT_FALSE(image.SetAcquisitionDeviceProcessingDescription(DcsLongString(std::string(80, 'x').c_str())));

    EXPECT_EQ(Text(AIT2DTypes::AITDeviceTypeToString(AIT2DImage::enumHDActiveMMW)), "HD_ACTIVE_MMW");
    EXPECT_EQ(Text(AIT2DTypes::AITDeviceTypeToString(static_cast<AIT2DImage::AIT_DEVICE_TYPE>(10))), "");
    EXPECT_EQ(Text(AIT2DTypes::CalibrationImageToString(false)), "NO");
}

TEST(AIT2DImage, CopyCompareFree)
{
    AttributeManager manager = ImageManager(Valid2D());
    AIT2DImage image;
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(manager, log)) << AitTest::Lines(Errors(log));
    AIT2DImage copy(image);
    EXPECT_TRUE(copy == image);
    copy.SetCalibrationImage(true);
    EXPECT_TRUE(copy != image);
    copy = image;
    EXPECT_TRUE(copy == image);
    copy.GetVoiLut()->SetWindowCenterAndWidth(1.0f, 2.0f);
    EXPECT_TRUE(copy != image);
    copy.FreeMemory();
    EXPECT_TRUE(copy == AIT2DImage());
    EXPECT_EQ(copy.GetSamplesPerPixel(), 1);
    EXPECT_EQ(Values(copy), (Own{0, 0, 0, 0, 0, false}));
}
