// The DX image: strict and lenient reads over a table of data sets with each DICOS
// version (the V02 Image Type conversion), the VOI LUT strictness rule, the write,
// validation with the MONOCHROME1/INVERSE coupling, the refused pixel data overloads
// and the image type operations a DX image narrows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DxImageTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "modality/dx/DXImage.h"

using namespace ZORVA;
using namespace CtTest;
using namespace DxTest;
using DXTypes::DXImage;

namespace {

std::vector<std::string> ImageTypeOf(const DXImage& image)
{
    DcsString s1, s2;
    image.GetImageType(s1, s2);
    std::vector<std::string> values = {Text(s1), Text(s2)};
    for (const DcsString& s : {image.GetImageTypeValue3(), image.GetImageTypeValue4(), image.GetImageTypeValue5()})
        if (!s.IsEmpty())
            values.push_back(Text(s));
    return values;
}

}  // namespace

TEST(DXImage, ReadsTable)
{
    struct Case {
        const char* pName;
        Elem change;
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::vector<std::string> warnings;  // of the strict read
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::vector<std::string> imageType;  // after the strict read
    };
    const std::vector<std::string> kHigh = {"ORIGINAL", "HIGH ENERGY"};
    const std::vector<Case> cases = {
        {"valid", {0x0008, 0x0068, "CS", {"FOR PROCESSING"}}, true, {}, {}, true, {}, kHigh},
        {"five values",
         {0x0008, 0x0008, "CS", {"DERIVED", "LOW ENERGY", "A", "B", "C"}},
         true, {}, {}, true, {}, {"DERIVED", "LOW ENERGY", "A", "B", "C"}},
        {"six values kept",
         {0x0008, 0x0008, "CS", {"DERIVED", "LOW ENERGY", "A", "B", "C", "D"}},
         true, {}, {}, true, {}, {"DERIVED", "LOW ENERGY", "A", "B", "C"}},
        {"one value",
         {0x0008, 0x0008, "CS", {"ORIGINAL"}},
         false, {Err("Image Type must have at least 2 values", "CS", 0x0008, 0x0008)}, {},
         true, {Err("Image Type must have at least 2 values", "CS", 0x0008, 0x0008)}, {"", ""}},
        {"no image type",
         {0x0008, 0x0008, "", {}},
         false, {Err("Missing required attribute Image Type", "CS", 0x0008, 0x0008)}, {}, true, {}, {"", ""}},
        {"no relationship",
         {0x0028, 0x1040, "", {}},
         false, {Err("Missing required attribute Pixel Intensity Relationship", "CS", 0x0028, 0x1040)}, {}, true, {},
         kHigh},
        {"relationship two values",
         {0x0028, 0x1040, "CS", {"LIN", "LOG"}},
         false, {Err("Pixel Intensity Relationship must have 1 value", "CS", 0x0028, 0x1040)}, {},
         true, {Err("Pixel Intensity Relationship must have 1 value", "CS", 0x0028, 0x1040)}, kHigh},
        {"no sign",
         {0x0028, 0x1041, "", {}},
         false, {Err("Missing required attribute Pixel Intensity Sign", "SS", 0x0028, 0x1041)}, {}, true, {}, kHigh},
        {"sign without value",
         {0x0028, 0x1041, "SS", {}},
         false, {Err("Pixel Intensity Sign must have 1 value", "SS", 0x0028, 0x1041)}, {}, true, {}, kHigh},
        {"no rescale type",
         {0x0028, 0x1054, "", {}},
         false, {Err("Missing required attribute Rescale Type", "LO", 0x0028, 0x1054)}, {}, true, {}, kHigh},
        {"description two values",
         {0x0018, 0x1400, "LO", {"a", "b"}},
         false, {Err("Acquisition Device Processing Description must have 1 value", "LO", 0x0018, 0x1400)}, {},
         true, {Err("Acquisition Device Processing Description must have 1 value", "LO", 0x0018, 0x1400)}, kHigh},
        {"calibration image two values",
         {0x0050, 0x0004, "CS", {"YES", "NO"}},
         false, {Err("Calibration Image must have 1 value", "CS", 0x0050, 0x0004)}, {},
         true, {Err("Calibration Image must have 1 value", "CS", 0x0050, 0x0004)}, kHigh},
        {"reported spacing three values",
         {0x0060, 0x0026, "FL", {"1", "2", "3"}},
         false, {Err("Reported Pixel Spacing must have 2 values", "FL", 0x0060, 0x0026)}, {},
         true, {Err("Reported Pixel Spacing must have 2 values", "FL", 0x0060, 0x0026)}, kHigh},
        {"slope 1.000001", {0x0028, 0x1053, "DS", {"1.000001"}}, true, {}, {}, true, {}, kHigh},
        {"slope 1.0001",
         {0x0028, 0x1053, "DS", {"1.0001"}},
         false, {Err("Rescale Slope must be 1", "DS", 0x0028, 0x1053)}, {},
         false, {Err("Rescale Slope must be 1", "DS", 0x0028, 0x1053)}, kHigh},
        {"slope text",
         {0x0028, 0x1053, "DS", {"one"}},
         false, {Err("Rescale Slope must be 1", "DS", 0x0028, 0x1053)}, {},
         false, {Err("Rescale Slope must be 1", "DS", 0x0028, 0x1053)}, kHigh},
        {"no slope",
         {0x0028, 0x1053, "", {}},
         false, {Err("Missing required attribute Rescale Slope", "DS", 0x0028, 0x1053)}, {}, true, {}, kHigh},
        {"intercept -0.000005", {0x0028, 0x1052, "DS", {"-0.000005"}}, true, {}, {}, true, {}, kHigh},
        {"intercept 0.5",
         {0x0028, 0x1052, "DS", {"0.5"}},
         false, {Err("Rescale Intercept must be 0", "DS", 0x0028, 0x1052)}, {},
         false, {Err("Rescale Intercept must be 0", "DS", 0x0028, 0x1052)}, kHigh},
        {"intercept two values",
         {0x0028, 0x1052, "DS", {"0", "0"}},
         false, {Err("Rescale Intercept must have 1 value", "DS", 0x0028, 0x1052)}, {},
         true, {Err("Rescale Intercept must have 1 value", "DS", 0x0028, 0x1052)}, kHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(Changed(ValidImage(), c.change));
        DXImage image;
        ErrorLog log;
        EXPECT_EQ(image.SetAttributes(manager, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(ImageTypeOf(image), c.imageType);

        DXImage lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
    }
}

TEST(DXImage, VersionConversionsTable)
{
    // The V02 conversion is silent: the module adds no warning.
    struct Case {
        const char* pVersion;
        std::vector<std::string> read;
        std::vector<std::string> stored;
        bool bValid;
    };
    const std::vector<Case> cases = {
        {"V02", {"ORIGINAL", "PRIMARY"}, {"ORIGINAL", "INTENSITY"}, true},
        {"V02", {"DERIVED", "SECONDARY", "X", "Y", "Z"}, {"DERIVED", "INTENSITY"}, true},
        {"V02", {"ORIGINAL"}, {"", "INTENSITY"}, false},
        {"V02A", {"ORIGINAL", "PRIMARY", "X"}, {"ORIGINAL", "PRIMARY", "X"}, true},
        {"V03", {"ORIGINAL", "LOW ENERGY"}, {"ORIGINAL", "LOW ENERGY"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pVersion) + " " + std::to_string(c.read.size()));
        AttributeManager manager = ImageManager(Changed(ValidImage(c.pVersion), {0x0008, 0x0008, "CS", c.read}));
        DXImage image;
        ErrorLog log;
        image.SetAttributes(manager, log);
        EXPECT_EQ(Warnings(log), std::vector<std::string>());
        EXPECT_EQ(ImageTypeOf(image), c.stored);
        ErrorLog validation;
        image.IsValid(manager, validation);
        const std::vector<std::string> errors = Errors(validation);
        const bool bImageTypeError =
            std::find(errors.begin(), errors.end(), Err("Image Type is invalid", "CS", 0x0008, 0x0008)) !=
            errors.end();
        EXPECT_EQ(bImageTypeError, !c.bValid);

        // The written Image Type is the stored one.
        AttributeManager written;
        ErrorLog writeLog;
        image.GetAttributes(written, writeLog);
        AttributeString* pImageType = nullptr;
        ASSERT_TRUE(written.FindAttribute(Tag(0x0008, 0x0008), pImageType, false) && pImageType);
        std::vector<std::string> values;
        for (uint32_t i = 0; i < pImageType->GetSize(); ++i)
            values.push_back(Text(*(*pImageType)[i]));
        EXPECT_EQ(values, c.stored);
        if (c.stored.size() == 2 && c.stored[1] == "INTENSITY" && !c.stored[0].empty()) {
            ImageType::PIXEL_DATA_CHARACTERISTICS n1;
            ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2;
            EXPECT_TRUE(image.GetImageType(n1, n2));
            EXPECT_EQ(n2, ImageCharacteristics::enumIntensity);
        }
    }

    // Without DICOS Version nothing is read and nothing changes.
    std::vector<Elem> noVersion = Changed(ValidImage(), {0x4010, 0x103A, "", {}});
    AttributeManager manager = ImageManager(noVersion);
    DXImage image;
    ASSERT_TRUE(image.SetImageType(ImageType::enumDerived, ImageCharacteristics::enumMu));
    ErrorLog log;
    EXPECT_FALSE(image.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{Err("Unable to find DICOS version", "CS", 0x4010, 0x103A)});
    EXPECT_EQ(ImageTypeOf(image), (std::vector<std::string>{"DERIVED", "MU"}));
    AttributeManager two = ImageManager(Changed(ValidImage(), {0x4010, 0x103A, "CS", {"V03", "V02"}}));
    ErrorLog twoLog;
    EXPECT_FALSE(image.SetAttributes(two, twoLog));
    EXPECT_EQ(Errors(twoLog), std::vector<std::string>{Err("DICOS version must have 1 value", "CS", 0x4010, 0x103A)});
}

TEST(DXImage, VoiLutStrictOnlyForPresentationWithoutWindowCenter)
{
    struct Case {
        const char* pName;
        const char* pIntent;
        bool bWindow;
        bool bStrictVoiLut;
    };
    const std::vector<Case> cases = {
        {"presentation", "FOR PRESENTATION", false, true},
        {"presentation with window", "FOR PRESENTATION", true, false},
        {"processing", "FOR PROCESSING", false, false},
        {"lower case", "for presentation", false, false},
    };
    // The strict VOI LUT read without any VOI LUT attribute gives errors; the lenient none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        std::vector<Elem> elements = Changed(ValidImage(), {0x0008, 0x0068, "CS", {c.pIntent}});
        if (c.bWindow) {
            elements.push_back({0x0028, 0x1050, "DS", {"100"}});
            elements.push_back({0x0028, 0x1051, "DS", {"50"}});
        }
        AttributeManager manager = ImageManager(elements);
        DXImage image;
        ErrorLog log;
        const bool bRead = image.SetAttributes(manager, log);
        EXPECT_EQ(bRead, !c.bStrictVoiLut);
        EXPECT_EQ(log.NumErrors() > 0, c.bStrictVoiLut);
        ErrorLog lenient;
        DXImage updated;
        EXPECT_TRUE(updated.UpdateAttributes(manager, lenient));
        EXPECT_EQ(lenient.NumErrors(), 0);
        // IsValid checks the VOI LUT under the same rule.
        ErrorLog validation;
        DXImage valid;
        valid.UpdateAttributes(manager, validation);
        ErrorLog check;
        valid.IsValid(manager, check);
        ErrorLog voiCheck;
        VoiLut voi;
        voi.IsValid(manager, voiCheck);
        if (!c.bStrictVoiLut || voiCheck.NumErrors() == 0)
            continue;
        EXPECT_GE(check.NumErrors(), voiCheck.NumErrors());
    }
}

TEST(DXImage, WriteTable)
{
    DXImage image;
    ASSERT_TRUE(image.SetImageType(ImageType::enumOriginal, ImageCharacteristics::enumHighEnergy));
    ASSERT_TRUE(image.SetReportedPixelSpacing(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(image.GetReportedColumnSpacing(), 0.5f);
    EXPECT_FLOAT_EQ(image.GetReportedRowSpacing(), 0.25f);
    ASSERT_TRUE(image.SetRescaleType(DcsLongString("US")));
    ASSERT_TRUE(image.SetCalibrationImage(false));
    ASSERT_TRUE(image.SetAcquisitionDeviceProcessingCode(DcsLongString("P1")));
    AttributeManager written;
    ErrorLog log;
    image.GetAttributes(written, log);
    const std::string dump = ModulesTest::Dump(written);
    for (const char* pLine : {"(0008,0008) CS ORIGINAL\\HIGH ENERGY", "(0060,0026) FL 0.25\\0.5",
                              "(0028,1041) SS 0", "(0028,1053) DS 1", "(0028,1052) DS 0",
                              "(0028,1054) LO US", "(0050,0004) CS NO", "(0018,1401) LO P1"})
        EXPECT_NE(dump.find(pLine), std::string::npos) << pLine << " in " << dump;
    EXPECT_EQ(dump.find("(0028,1040)"), std::string::npos);
    EXPECT_EQ(dump.find("(0018,1400)"), std::string::npos);
    EXPECT_EQ(dump.find("(0028,1050)"), std::string::npos);

    // A sign never set is written as 0 and reported.
    ErrorLog validation;
    EXPECT_FALSE(image.IsValid(written, validation));
    const std::vector<std::string> errors = Errors(validation);
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        Err("Pixel Intensity Relationship is invalid", "SS", 0x0028, 0x1041)),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        Err("Pixel Intensity Relationship is invalid", "CS", 0x0028, 0x1040)),
              errors.end());

    // A value its attribute refuses fails the write with the attribute's message.
    DXImage bad;
    ASSERT_TRUE(bad.SetRescaleType(DcsLongString(std::string(70, 'A').c_str())));
    AttributeManager badWritten;
    ErrorLog badLog;
    EXPECT_FALSE(bad.GetAttributes(badWritten, badLog));
    const std::vector<std::string> badErrors = Errors(badLog);
    EXPECT_NE(std::find(badErrors.begin(), badErrors.end(), Err("Rescale Type is invalid", "LO", 0x0028, 0x1054)),
              badErrors.end());

    // Written and read back.
    AttributeManager source = ImageManager(ValidImage());
    DXImage read;
    ErrorLog readLog;
    ASSERT_TRUE(read.SetAttributes(source, readLog));
    ASSERT_TRUE(read.SetReportedPixelSpacing(0.5f, 0.25f));
    AttributeManager target = ImageManager({{0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.2.1"}},
                                            {0x4010, 0x103A, "CS", {"V03"}},
                                            {0x0008, 0x0068, "CS", {"FOR PROCESSING"}}});
    EXPECT_TRUE(read.GetAttributes(target, readLog));
    DXImage back;
    EXPECT_TRUE(back.SetAttributes(target, readLog));
    EXPECT_EQ(Errors(readLog), std::vector<std::string>{});
    EXPECT_TRUE(back == read);
}

TEST(DXImage, ValidationAndPhotometricCoupling)
{
    AttributeManager manager = ImageManager(ValidImage());
    DXImage image;
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(manager, log));
    EXPECT_TRUE(image.IsValid(manager, log));
    EXPECT_EQ(log.NumErrors(), 0);

    const std::string kInverse = "Presentation LUT Shape must be INVERSE when Photometric Interpretation is MONOCHROME1";
    const std::string kIdentity =
        "Presentation LUT Shape must be IDENTITY when Photometric Interpretation is MONOCHROME2";
    EXPECT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1));
    EXPECT_EQ(image.GetPresentationLUTShape(), GeneralImageModule::enumInverse);
    EXPECT_TRUE(image.IsValid(manager, log));
    ASSERT_TRUE(image.SetPresentationLUTShape(GeneralImageModule::enumIdentity));
    ErrorLog m1;
    EXPECT_FALSE(image.IsValid(manager, m1));
    EXPECT_EQ(Errors(m1), std::vector<std::string>{Err(kInverse, "CS", 0x2050, 0x0020)});

    EXPECT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2));
    EXPECT_EQ(image.GetPresentationLUTShape(), GeneralImageModule::enumIdentity);
    ASSERT_TRUE(image.SetPresentationLUTShape(GeneralImageModule::enumInverse));
    ErrorLog m2;
    EXPECT_FALSE(image.IsValid(manager, m2));
    EXPECT_EQ(Errors(m2), std::vector<std::string>{Err(kIdentity, "CS", 0x2050, 0x0020)});

    // PALETTE COLOR leaves the shape and accepts either.
    EXPECT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor));
    EXPECT_EQ(image.GetPresentationLUTShape(), GeneralImageModule::enumInverse);

    // Other interpretations are refused and change nothing.
    for (int n : {0, 4, 10, 11, -1})
        EXPECT_FALSE(image.SetPhotometricInterpretation(static_cast<ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(n)));
    EXPECT_EQ(image.GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
    EXPECT_EQ(image.GetPresentationLUTShape(), GeneralImageModule::enumInverse);

    // Samples Per Pixel stays 1.
    EXPECT_TRUE(image.SetSamplesPerPixel(3));
    EXPECT_EQ(image.GetSamplesPerPixel(), 1);

    // A fresh image fails at least on the four DX checks.
    DXImage fresh;
    ErrorLog freshLog;
    EXPECT_FALSE(fresh.IsValid(manager, freshLog));
    const std::vector<std::string> errors = Errors(freshLog);
    for (const std::string& line :
         {Err("Image Type is invalid", "CS", 0x0008, 0x0008),
          Err("Pixel Intensity Relationship is invalid", "CS", 0x0028, 0x1040),
          Err("Pixel Intensity Relationship is invalid", "SS", 0x0028, 0x1041),
          Err("Rescale Type is invalid", "LO", 0x0028, 0x1054),
          Err("Presentation LUT Shape is required", "CS", 0x2050, 0x0020),
          Err("Photometric Interpretation must be MONOCHROME1, MONOCHROME2, or PALETTE COLOR", "CS", 0x0028,
              0x0004)})
        EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;

    DXImage calibration;
    calibration.UpdateAttributes(manager, freshLog);
    AttributeManager bad = ImageManager(Changed(ValidImage(), {0x0050, 0x0004, "CS", {"MAYBE"}}));
    ErrorLog badLog;
    DXImage badImage;
    ASSERT_TRUE(badImage.SetAttributes(bad, badLog));
    EXPECT_FALSE(badImage.IsValid(bad, badLog));
    EXPECT_EQ(Errors(badLog), std::vector<std::string>{Err("Calibration Image is invalid", "CS", 0x0050, 0x0004)});
}

TEST(DXImage, RefusedPixelOverloads)
{
    DXImage image;
    ASSERT_TRUE(image.SetImageInfo(DcsUnlimitedText("http://pixels.example/dx/1"), 2, 3, 16, 12, 11));
    EXPECT_TRUE(image.HasPixelDataProviderURL());
    EXPECT_EQ(image.GetSamplesPerPixel(), 1);
    EXPECT_EQ(image.GetPixelRepresentation(), ImagePixelMacro::enumUnsignedInteger);
    Array2D<unsigned short> pixels;
    pixels.SetSize(3, 2);
    pixels.Zero(9);
    ASSERT_TRUE(image.SetPixelData(pixels));

    ImagePixelMacro& macro = image;  // the refusals hold through the base too
    {
        Array2D<signed char> a;
        a.SetSize(3, 2);
        Array2D<short> b;
        b.SetSize(3, 2);
        Array2D<int> c;
        c.SetSize(3, 2);
        Array2D<long> d;
        d.SetSize(3, 2);
        Array3DLarge<unsigned char> e;
        Array3DLarge<signed char> f;
        Array3DLarge<unsigned short> g;
        Array3DLarge<short> h;
        Array3DLarge<unsigned int> i;
        Array3DLarge<int> j;
        Array3DLarge<unsigned long> k;
        Array3DLarge<long> l;
        Array3DLarge<float> m;
        EXPECT_FALSE(macro.SetPixelData(a));
        EXPECT_FALSE(macro.SetPixelData(b));
        EXPECT_FALSE(macro.SetPixelData(c));
        EXPECT_FALSE(macro.SetPixelData(d));
        EXPECT_FALSE(macro.SetPixelData(e));
        EXPECT_FALSE(macro.SetPixelData(f));
        EXPECT_FALSE(macro.SetPixelData(g));
        EXPECT_FALSE(macro.SetPixelData(h));
        EXPECT_FALSE(macro.SetPixelData(i));
        EXPECT_FALSE(macro.SetPixelData(j));
        EXPECT_FALSE(macro.SetPixelData(k));
        EXPECT_FALSE(macro.SetPixelData(l));
        EXPECT_FALSE(macro.SetPixelData(m));
        EXPECT_FALSE(macro.GetPixelData(a));
        EXPECT_FALSE(macro.GetPixelData(b));
        EXPECT_FALSE(macro.GetPixelData(c));
        EXPECT_FALSE(macro.GetPixelData(d));
        EXPECT_FALSE(macro.GetPixelData(e));
        EXPECT_FALSE(macro.GetPixelData(f));
        EXPECT_FALSE(macro.GetPixelData(g));
        EXPECT_FALSE(macro.GetPixelData(h));
        EXPECT_FALSE(macro.GetPixelData(i));
        EXPECT_FALSE(macro.GetPixelData(j));
        EXPECT_FALSE(macro.GetPixelData(k));
        EXPECT_FALSE(macro.GetPixelData(l));
        EXPECT_FALSE(macro.GetPixelData(m));
    }
    Array2D<unsigned short> out;
    ASSERT_TRUE(image.GetPixelData(out));
    ASSERT_EQ(out.GetWidth(), 3u);
    ASSERT_EQ(out.GetHeight(), 2u);
    EXPECT_EQ(out.GetBuffer()[5], 9);

    // The accepted overloads: unsigned 8-bit and float single frames.
    DXImage bytes;
    Array2D<unsigned char> b8;
    b8.SetSize(2, 2);
    b8.Zero(200);
    EXPECT_TRUE(bytes.SetPixelData(b8));
    Array2D<unsigned char> b8out;
    EXPECT_TRUE(bytes.GetPixelData(b8out));
    EXPECT_EQ(b8out.GetBuffer()[3], 200);
    DXImage floats;
    Array2D<float> f32;
    f32.SetSize(2, 1);
    f32.Zero(1.5f);
    EXPECT_TRUE(floats.SetPixelData(f32));
}

TEST(DXImage, ImageTypeOperations)
{
    DXImage image;
    // An unknown OOI characteristics stores an empty value 2 and returns false.
    EXPECT_FALSE(image.SetImageType(ImageType::enumOriginal,
                                    static_cast<ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS>(12)));
    EXPECT_EQ(ImageTypeOf(image), (std::vector<std::string>{"ORIGINAL", ""}));
    AttributeManager none;
    ErrorLog log;
    image.IsValid(none, log);
    const std::vector<std::string> errors = Errors(log);
    EXPECT_EQ(std::find(errors.begin(), errors.end(), Err("Image Type is invalid", "CS", 0x0008, 0x0008)),
              errors.end());

    EXPECT_TRUE(image.SetImageType(ImageType::enumDerived, ImageCharacteristics::enumZ_Effective,
                                   DcsCodeString("A"), DcsCodeString(""), DcsCodeString("C")));
    EXPECT_EQ(ImageTypeOf(image), (std::vector<std::string>{"DERIVED", "Z_EFFECTIVE", "A", "C"}));
    EXPECT_FALSE(image.SetImageType(ImageType::enumOriginal, ImageCharacteristics::enumMu, DcsCodeString("lower"),
                                    DcsCodeString("B"), DcsCodeString("C")));
    EXPECT_EQ(image.GetDXPixelDataCharacteristics(), ImageType::enumDerived);
    EXPECT_EQ(image.GetOOIImageCharacteristics(), ImageCharacteristics::enumZ_Effective);

    // Through the general image module: texts come from the DX list, the general setters refuse.
    GeneralImageModule& general = image;
    DcsString s1, s2;
    EXPECT_TRUE(general.GetImageType(s1, s2));
    EXPECT_EQ(Text(s1), "DERIVED");
    EXPECT_EQ(Text(s2), "Z_EFFECTIVE");
    EXPECT_FALSE(general.SetImageType(ImageType::enumOriginal));
    EXPECT_FALSE(general.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
    ImageType::PIXEL_DATA_CHARACTERISTICS n1 = ImageType::enumOriginal;
    ImageType::IMAGE_CHARACTERISTICS n2 = ImageType::enumPrimary;
    EXPECT_FALSE(general.GetImageType(n1, n2));
    EXPECT_EQ(general.GetPixelDataCharacteristics(), ImageType::enumUnknownPixelDataCharacteristics);
    EXPECT_EQ(Text(general.GetPixelDataCharacteristicsAsString()), "");
    general.DeleteImageType();
    EXPECT_FALSE(image.GetImageType(s1, s2));
}

TEST(DXImage, CopyCompareAndFree)
{
    AttributeManager manager = ImageManager(ValidImage());
    DXImage image;
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(manager, log));
    DXImage copy(image);
    EXPECT_TRUE(copy == image);
    ASSERT_TRUE(copy.SetReportedPixelSpacing(1.0f, 2.0f));
    EXPECT_TRUE(copy != image);
    DXImage assigned;
    assigned = copy;
    EXPECT_TRUE(assigned == copy);

    DXImage nan;
    ASSERT_TRUE(nan.SetReportedPixelSpacing(std::numeric_limits<float>::quiet_NaN(), 1.0f));
    DXImage nanCopy(nan);
    EXPECT_FALSE(nanCopy == nan);

    // FreeMemory leaves Image Origin and Coordinate System at the image common
    // module's released values, not at the constructor's.
    image.FreeMemory();
    EXPECT_EQ(image.GetImageOrigin(), 0);
    EXPECT_EQ(image.GetCoordinateSystem(), 0);
    EXPECT_EQ(image.GetSamplesPerPixel(), 1);
    EXPECT_EQ(image.GetPixelIntensityRelationship(), DXImage::enumUnknownPixelIntensityRelationship);
    EXPECT_FALSE(image.HasReportedPixelSpacing());
    DXImage fresh;
    EXPECT_EQ(fresh.GetImageOrigin(), ImageCommon::enumMachine);
    EXPECT_EQ(fresh.GetCoordinateSystem(), ImageCommon::enumLHS);

    // Setters refuse numbers outside their tables.
    for (int n : {0, 3, -1})
        EXPECT_FALSE(fresh.SetPixelIntensityRelationship(static_cast<DXImage::PIXEL_INTENSITY_RELATIONSHIP>(n)));
    for (int n : {0, 3, -1})
        EXPECT_FALSE(
            fresh.SetPixelIntensityRelationshipSign(static_cast<DXImage::PIXEL_INTENSITY_RELATIONSHIP_SIGN>(n)));
    EXPECT_TRUE(fresh.SetPixelIntensityRelationshipSign(DXImage::enumMinusOne));
    EXPECT_EQ(fresh.GetPixelIntensityRelationshipSignAsNumber(), -1);
    EXPECT_EQ(Text(fresh.GetRescaleSlopeAsString()), "1");
    EXPECT_EQ(Text(fresh.GetRescaleInterceptAsString()), "0");
}

TEST(DXImage, WriteFailsWhenAnAttributeCannotBeHad)
{
    AttributeManager source = ImageManager(Changed(Changed(Changed(ValidImage(), {0x0018, 0x1400, "LO", {"desc"}}),
                                                           {0x0018, 0x1401, "LO", {"code"}}),
                                                   {0x0050, 0x0004, "CS", {"YES"}}));
    source.AddAttribute(*[] {
        static AttributeFloat spacing;
        spacing.SetTag(Tag(0x0060, 0x0026));
        Array1D<float> values;
        values.Add(0.25f);
        values.Add(0.5f);
        spacing.SetValue(values);
        return &spacing;
    }());
    DXImage image;
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(source, log)) << Text(log.GetError(0));
    struct Case {
        uint16_t nGroup, nElement;
        std::string error;
    };
    const std::vector<Case> cases = {
        {0x0008, 0x0008, Err("Unable to save Image Type to manager", "CS", 0x0008, 0x0008)},
        {0x0028, 0x1040, Err("Unable to save Pixel Intensity Relationship to manager", "CS", 0x0028, 0x1040)},
        {0x0028, 0x1041, Err("Missing required attribute Pixel Intensity Sign to manager", "SS", 0x0028, 0x1041)},
        {0x0028, 0x1054, Err("Missing required attribute Rescale Type to manager", "LO", 0x0028, 0x1054)},
        {0x0018, 0x1400,
         Err("Unable to find Acquisition Device Processing Description to manager", "LO", 0x0018, 0x1400)},
        {0x0018, 0x1401, Err("Unable to find Acquisition Device Processing Code to manager", "LO", 0x0018, 0x1401)},
        {0x0050, 0x0004, Err("Unable to find Calibration Image to manager", "CS", 0x0050, 0x0004)},
        {0x0060, 0x0026, Err("Unable to find Reported Pixel Spacing to manager", "FL", 0x0060, 0x0026)},
        {0x0028, 0x1053, Err("Missing required attribute Rescale Slope to manager", "DS", 0x0028, 0x1053)},
        {0x0028, 0x1052, Err("Missing required attribute Rescale Intercept to manager", "DS", 0x0028, 0x1052)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Another attribute class already holds the tag.
        AttributeManager target = Manager({{c.nGroup, c.nElement, c.nElement == 0x0026 ? "SS" : "US", {"1"}}});
        ErrorLog writeLog;
        EXPECT_FALSE(image.GetAttributes(target, writeLog));
        EXPECT_EQ(Errors(writeLog), std::vector<std::string>{c.error});
    }

    // A lenient read of a manager without any DX attribute changes nothing.
    DXImage copy(image);
    AttributeManager empty;
    ErrorLog emptyLog;
    EXPECT_TRUE(copy.UpdateAttributes(empty, emptyLog));
    EXPECT_EQ(emptyLog.NumErrors(), 0);
    EXPECT_TRUE(copy == image);
}
