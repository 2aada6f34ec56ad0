// The AIT3D image module: strict and lenient reads over a table of data sets, the
// Image Type value 2 warning, the ORIGINAL/MIXED acquisition rule, the Presentation
// LUT Shape, the reference lists with their path entries, validation, the setters'
// refusals, the values' accessors, copying and comparison.
#include <gtest/gtest.h>

#include <cmath>

#include "../ct/CtTestUtil.h"
#include "AitTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "memory/Array2D.h"
#include "modality/ait/AIT3DImage.h"
#include "modules/CommonImageDescription.h"
#include "modules/HierarchicalSopInstanceReference.h"

using namespace ZORVA;
using namespace CtTest;
using AIT3DTypes::AIT3DImage;

namespace {

const std::vector<std::string> kOriginal = {"ORIGINAL", "CNT_AMP", "VOLUME", "NONE"};

// An AIT3D image data set that reads and validates without a message.
std::vector<Elem> Valid3D()
{
    return {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.4")}},
            {0x4010, 0x103A, "CS", {"V03"}},
            {0x0028, 0x0002, "US", {"1"}},
            {0x0028, 0x0004, "CS", {"MONOCHROME2"}},
            {0x0028, 0x0010, "US", {"2"}},
            {0x0028, 0x0011, "US", {"2"}},
            {0x0028, 0x0100, "US", {"16"}},
            {0x0028, 0x0101, "US", {"16"}},
            {0x0028, 0x0102, "US", {"15"}},
            {0x0028, 0x0103, "US", {"0"}},
            {0x0008, 0x2108, "CS", {"LHS"}},
            {0x0008, 0x0118, "CS", {"MACHINE"}},
            {0x2050, 0x0020, "CS", {"IDENTITY"}},
            {0x0008, 0x0008, "CS", kOriginal},
            {0x4010, 0x1070, "CS", {"THZ"}},
            {0x0008, 0x9205, "CS", {"MONOCHROME"}},
            {0x0008, 0x9206, "CS", {"VOLUME"}},
            {0x0008, 0x9207, "CS", {"NONE"}},
            {0x0008, 0x002A, "DT", {"20261214061500"}},
            {0x0018, 0x9073, "FD", {"2.5"}},
            {0x0020, 0x0012, "IS", {"3"}},
            {0x0020, 0x4000, "LT", {"first scan"}}};
}

std::vector<int> Codes(const AIT3DImage& image)
{
    AIT3DImage::PIXEL_DATA_CHARACTERISTICS n1;
    AIT_IMAGE_CHARACTERISTICS n2;
    AIT3DImage::IMAGE_FLAVOR n3;
    AIT3DImage::DERIVED_PIXEL_CONTRAST n4;
    image.GetImageType(n1, n2, n3, n4);
    return {n1, n2, n3, n4};
}

std::vector<std::string> Texts(const AIT3DImage& image)
{
    DcsString s[4];
    if (!image.GetImageType(s[0], s[1], s[2], s[3]))
        return {};
    return {Text(s[0]), Text(s[1]), Text(s[2]), Text(s[3])};
}

// A valid scan reference with one series and one instance.
HierarchicalSopInstanceReference Reference(const char* pScan)
{
    HierarchicalSeriesReference::SopInstanceReferenceSequenceItem item;
    item.SetSopInstanceReference(DcsUniqueIdentifier(ModulesTest::DicosUID("501.4").c_str()),
                                 DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.26.31"));
    HierarchicalSeriesReference series;
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.26.32"));
    Array1D<HierarchicalSeriesReference::SopInstanceReferenceSequenceItem> items;
    items.Add(item);
    series.SetReferencedSopInstances(items);
    Array1D<DcsApplicationEntity> titles;
    titles.Add(DcsApplicationEntity("ARCHIVE"));
    series.SetRetrieveAETitle(titles);
    HierarchicalSopInstanceReference scan;
    scan.SetScanInstanceUID(DcsUniqueIdentifier(pScan));
    Array1D<HierarchicalSeriesReference> list;
    list.Add(series);
    scan.SetReferencedSeries(list);
    return scan;
}

const char* const kValue2Warning = "Image Characteristics, Image Type value 2, updated to NULL";

}  // namespace

TEST(AIT3DImage, ReadsTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::vector<std::string> warnings;  // both reads
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::vector<std::string> texts;  // after the strict read
    };
    const std::vector<Case> cases = {
        {"valid", Valid3D(), true, {}, {}, true, {}, kOriginal},
        {"MIXED CNT_AMP VOLUME MIXED",
         With(Valid3D(), {0x0008, 0x0008, "CS", {"MIXED", "CNT_AMP", "VOLUME", "MIXED"}}),
         true, {}, {}, true, {},
         {"MIXED", "CNT_AMP", "VOLUME", "MIXED"}},
        {"no Presentation LUT Shape",
         Without(Valid3D(), 0x2050, 0x0020),
         false, {Err("Missing required attribute Presentation LUT Shape", "CS", 0x2050, 0x0020)}, {}, true, {},
         kOriginal},
        {"Presentation LUT Shape INVERSE",
         With(Valid3D(), {0x2050, 0x0020, "CS", {"INVERSE"}}),
         false, {Err("Presentation LUT Shape must be set to \"IDENTITY\"", "CS", 0x2050, 0x0020)}, {}, false,
         {Err("Presentation LUT Shape must be set to \"IDENTITY\"", "CS", 0x2050, 0x0020)}, kOriginal},
        {"unknown value 2 emptied",
         With(Valid3D(), {0x0008, 0x0008, "CS", {"ORIGINAL", "HIGH ENERGY", "VOLUME", "NONE"}}),
         true, {}, {Warn(kValue2Warning, "CS", 0x0008, 0x0008)}, true, {},
         {"ORIGINAL", "", "VOLUME", "NONE"}},
        {"three Image Type values",
         With(Valid3D(), {0x0008, 0x0008, "CS", {"ORIGINAL", "CNT_AMP", "VOLUME"}}),
         false, {Err("Image Type must have 4 values", "CS", 0x0008, 0x0008)}, {}, true,
         {Err("Image Type must have 4 values", "CS", 0x0008, 0x0008)}, {}},
        {"no AIT Device Type",
         Without(Valid3D(), 0x4010, 0x1070),
         false, {Err("Missing required attribute AIT Device Type", "CS", 0x4010, 0x1070)}, {}, true, {}, kOriginal},
        {"DERIVED without acquisition values",
         Without(Without(With(Valid3D(), {0x0008, 0x0008, "CS", {"DERIVED", "", "VOLUME", "ADDITION"}}), 0x0008,
                         0x002A),
                 0x0018, 0x9073),
         true, {}, {}, true, {}, {"DERIVED", "", "VOLUME", "ADDITION"}},
        {"MIXED without acquisition values",
         Without(Without(With(Valid3D(), {0x0008, 0x0008, "CS", {"MIXED", "", "VOLUME", "NONE"}}), 0x0008, 0x002A),
                 0x0018, 0x9073),
         false,
         {Err("Missing required attribute Acquisition DateTime", "DT", 0x0008, 0x002A),
          Err("Missing required attribute Acquisition Duration", "FD", 0x0018, 0x9073)},
         {}, true, {}, {"MIXED", "", "VOLUME", "NONE"}},
        {"DERIVED with an empty duration",
         With(With(Valid3D(), {0x0008, 0x0008, "CS", {"DERIVED", "", "VOLUME", "NONE"}}), {0x0018, 0x9073, "FD", {}}),
         true, {}, {}, true, {}, {"DERIVED", "", "VOLUME", "NONE"}},
        {"ORIGINAL with an empty duration",
         With(Valid3D(), {0x0018, 0x9073, "FD", {}}),
         false, {Err("Acquisition Duration must have 1 value", "FD", 0x0018, 0x9073)}, {}, true, {}, kOriginal},
        {"unparsable date-time",
         With(Valid3D(), {0x0008, 0x002A, "DT", {"2026121X"}}),
         false, {Err("Acquisition DateTime is invalid: \"2026121X\"", "DT", 0x0008, 0x002A)}, {}, false,
         {Err("Acquisition DateTime is invalid: \"2026121X\"", "DT", 0x0008, 0x002A)}, kOriginal},
        {"two Acquisition Numbers",
         With(Valid3D(), {0x0020, 0x0012, "IS", {"3", "4"}}),
         false, {Err("Acquisition Number must have 1 value", "IS", 0x0020, 0x0012)}, {}, true,
         {Err("Acquisition Number must have 1 value", "IS", 0x0020, 0x0012)}, kOriginal},
        {"device XBS (checked only by IsValid)", With(Valid3D(), {0x4010, 0x1070, "CS", {"XBS"}}), true, {}, {}, true,
         {}, kOriginal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(c.elements);
        AIT3DImage strict;
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.bStrict);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Warnings(strictLog), c.warnings);
        EXPECT_EQ(Texts(strict), c.texts);

        AIT3DImage lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Warnings(lenientLog), c.warnings);
    }
}

TEST(AIT3DImage, ValidationTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"valid", Valid3D(), {}},
        {"value 2 emptied by the read is accepted",
         With(Valid3D(), {0x0008, 0x0008, "CS", {"ORIGINAL", "HIGH ENERGY", "VOLUME", "NONE"}}), {}},
        {"three Image Type values",
         With(Valid3D(), {0x0008, 0x0008, "CS", {"ORIGINAL", "CNT_AMP", "VOLUME"}}),
         {Err("Image Type is required and must have 4 values", "CS", 0x0008, 0x0008)}},
        {"every value wrong",
         With(Valid3D(), {0x0008, 0x0008, "CS", {"PRIMARY", "", "SLICE", "MEDIAN"}}),
         {Err("Image Type Value 1 Pixel Data Characteristics is invalid", "CS", 0x0008, 0x0008),
          Err("Image Type Value 3 Image Flavor is invalid", "CS", 0x0008, 0x0008),
          Err("Image Type Value 4 Pixel Contrast is invalid", "CS", 0x0008, 0x0008)}},
        {"device XBS", With(Valid3D(), {0x4010, 0x1070, "CS", {"XBS"}}),
         {Err("AIT Device Type is invalid", "CS", 0x4010, 0x1070)}},
        {"no device", Without(Valid3D(), 0x4010, 0x1070),
         {Err("AIT Device Type is required", "CS", 0x4010, 0x1070)}},
        {"MIXED without acquisition values",
         Without(Without(With(Valid3D(), {0x0008, 0x0008, "CS", {"MIXED", "", "VOLUME", "NONE"}}), 0x0008, 0x002A),
                 0x0018, 0x9073),
         {Err("Acquisition DateTime is required", "DT", 0x0008, 0x002A),
          Err("Acquisition Duration is required", "FD", 0x0018, 0x9073)}},
        {"RGB", With(Valid3D(), {0x0028, 0x0004, "CS", {"RGB"}}),
         {Err("Photometric Interpretation must be MONOCHROME1, MONOCHROME2, or PALETTE COLOR", "CS", 0x0028,
              0x0004)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(c.elements);
        AIT3DImage image;
        ErrorLog readLog;
        image.UpdateAttributes(manager, readLog);
        ErrorLog log;
        const bool bValid = image.IsValid(manager, log);
        std::vector<std::string> errors = Errors(log);
        // Only the lines of the own values and the pixel checks of this class.
        std::vector<std::string> own;
        for (const std::string& line : errors)
            if (line.find("Image Type") != std::string::npos || line.find("AIT Device") != std::string::npos ||
                line.find("Acquisition") != std::string::npos ||
                line.find("Photometric Interpretation must be MONO") != std::string::npos)
                own.push_back(line);
        EXPECT_EQ(own, c.errors);
        if (c.errors.empty())
            EXPECT_TRUE(bValid) << AitTest::Lines(errors);
        else
            EXPECT_FALSE(bValid);
    }
}

TEST(AIT3DImage, ReferenceSequencesCarryTheirPath)
{
    // An item without its Scan Instance UID fails the item's strict read under the
    // entry of its own sequence.
    const uint16_t elements[] = {0x9121, 0x9092, 0x9154, 0x9237};
    for (uint16_t nElement : elements) {
        SCOPED_TRACE(nElement);
        AttributeManager manager = ImageManager(Valid3D());
        AddSequence(manager, 0x0008, nElement, {{{0x0020, 0x000D, "UI", {"1.2.3"}}}});
        AIT3DImage image;
        ErrorLog log;
        EXPECT_FALSE(image.SetAttributes(manager, log));
        ASSERT_GE(log.NumErrors(), 1);
        char path[40];
        std::snprintf(path, sizeof(path), "[Path: SQ (0008, %.4X)", unsigned(nElement));
        for (const std::string& line : Errors(log))
            EXPECT_NE(line.find(path), std::string::npos) << line;
    }
}

TEST(AIT3DImage, WritesAndReadsBack)
{
    AIT3DImage image;
    ASSERT_TRUE(image.SetImageType(AIT3DImage::enumOriginal, enumCNT_CPX_AMP, AIT3DImage::enumVolume,
                                   AIT3DImage::enumNone));
    ASSERT_TRUE(image.SetAITDeviceType(AIT3DImage::enumActiveMMW));
    ASSERT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2));
    Array2D<unsigned short> pixels;
    pixels.SetSize(2, 2);
    pixels.Zero(9);
    ASSERT_TRUE(image.SetPixelData(pixels));
    image.SetImageOrigin(ImageCommon::enumMachine);
    image.SetCoordinateSystem(ImageCommon::enumLHS);
    image.GetCommonImageDescription()->SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    image.GetCommonImageDescription()->SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    image.GetCommonImageDescription()->SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    DcsDateTime dt;
    ASSERT_TRUE(dt.Set(DcsString("20261214061500")));
    image.SetAcquisitionDateTime(dt);
    image.SetAcquisitionDuration(1.25);
    image.SetAcquisitionNumber(0);
    image.SetImageComments(DcsLongText("comments"));
    Array1D<HierarchicalSopInstanceReference> references;
    references.Add(Reference("1.2.826.0.1.3680043.2.1125.26.40"));
    image.SetSourceImageEvidenceSequence(references);

    AttributeManager manager = Manager({{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.4")}},
                                        {0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    EXPECT_TRUE(image.GetAttributes(manager, log)) << AitTest::Lines(Errors(log));
    EXPECT_EQ(Values(manager, 0x2050, 0x0020), std::vector<std::string>{"IDENTITY"});
    EXPECT_EQ(Values(manager, 0x0008, 0x0008), (std::vector<std::string>{"ORIGINAL", "CNT_CPX_AMP", "VOLUME", "NONE"}));
    EXPECT_EQ(Values(manager, 0x4010, 0x1070), std::vector<std::string>{"ACTIVE_MMW"});
    EXPECT_EQ(Values(manager, 0x0020, 0x0012), std::vector<std::string>{"0"});
    EXPECT_EQ(ItemCount(manager, 0x0008, 0x9154), 1u);
    EXPECT_EQ(ItemCount(manager, 0x0008, 0x9121), 0u);

    AIT3DImage back;
    EXPECT_TRUE(back.SetAttributes(manager, log)) << AitTest::Lines(Errors(log));
    EXPECT_TRUE(back == image);
    EXPECT_TRUE(back.IsValid(manager, log)) << AitTest::Lines(Errors(log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(back.GetAcquisitionDuration(), 1.25);
    EXPECT_EQ(back.GetAITDeviceType(), AIT3DImage::enumActiveMMW);
}

TEST(AIT3DImage, SettersRefuse)
{
    AIT3DImage image;
    EXPECT_FALSE(image.SetAITDeviceType(static_cast<AIT3DImage::AIT_DEVICE_TYPE>(4)));
    EXPECT_FALSE(image.SetAITDeviceType(static_cast<AIT3DImage::AIT_DEVICE_TYPE>(-1)));
    EXPECT_FALSE(image.SetAITDeviceType(AIT3DImage::enumUnknownAitDeviceType));
    EXPECT_EQ(Text(image.GetAITDeviceTypeAsString()), "");
    ASSERT_TRUE(image.SetImageType(AIT3DImage::enumDerived, enumEmptyAITImageCharacteristics,
                                   AIT3DImage::enumProjection, AIT3DImage::enumMixedContrast));
    EXPECT_EQ(Texts(image), (std::vector<std::string>{"DERIVED", "", "PROJECTION", "MIXED"}));
    EXPECT_FALSE(image.SetImageType(AIT3DImage::enumDerived, enumCNT_AMP, AIT3DImage::enumVolume,
                                    static_cast<AIT3DImage::DERIVED_PIXEL_CONTRAST>(11)));
    EXPECT_FALSE(image.SetImageType(static_cast<AIT3DImage::PIXEL_DATA_CHARACTERISTICS>(-1), enumCNT_AMP,
                                    AIT3DImage::enumVolume, AIT3DImage::enumNone));
    EXPECT_FALSE(image.SetImageType(AIT3DImage::enumOriginal, enumCNT_AMP,
                                    static_cast<AIT3DImage::IMAGE_FLAVOR>(2147483647), AIT3DImage::enumNone));
    EXPECT_EQ(Texts(image), (std::vector<std::string>{"DERIVED", "", "PROJECTION", "MIXED"}));
    // Value 2 is not checked: every code but CNT_AMP and CNT_CPX_AMP stores the empty text.
    for (int n : {-1, 0, 1, 4, 2147483647}) {
        ASSERT_TRUE(image.SetImageType(AIT3DImage::enumDerived, enumCNT_AMP, AIT3DImage::enumVolume,
                                       AIT3DImage::enumNone));
        EXPECT_TRUE(image.SetImageType(AIT3DImage::enumOriginal, static_cast<AIT_IMAGE_CHARACTERISTICS>(n),
                                       AIT3DImage::enumVolume, AIT3DImage::enumNone))
            << n;
        EXPECT_EQ(Texts(image), (std::vector<std::string>{"ORIGINAL", "", "VOLUME", "NONE"})) << n;
    }

    EXPECT_TRUE(image.SetSamplesPerPixel(3));
    EXPECT_EQ(image.GetSamplesPerPixel(), 1);
    EXPECT_FALSE(image.SetPhotometricInterpretation(ImagePixelMacro::enumRGB));
    EXPECT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor));
}

TEST(AIT3DImage, ValueAccessors)
{
    AIT3DImage image;
    // Empty Image Type: codes all 0, texts untouched.
    AIT3DImage::PIXEL_DATA_CHARACTERISTICS n1 = AIT3DImage::enumMixed;
    AIT_IMAGE_CHARACTERISTICS n2 = enumCNT_AMP;
    AIT3DImage::IMAGE_FLAVOR n3 = AIT3DImage::enumVolume;
    AIT3DImage::DERIVED_PIXEL_CONTRAST n4 = AIT3DImage::enumNone;
    EXPECT_FALSE(image.GetImageType(n1, n2, n3, n4));
    EXPECT_EQ(std::vector<int>({n1, n2, n3, n4}), std::vector<int>({0, 0, 0, 0}));
    DcsString s1("kept"), s2, s3, s4;
    EXPECT_FALSE(image.GetImageType(s1, s2, s3, s4));
    EXPECT_EQ(Text(s1), "kept");

    EXPECT_EQ(image.GetAcquisitionNumber(), -1);
    EXPECT_FALSE(image.HasAcquisitionNumber());
    EXPECT_EQ(image.GetAcquisitionDuration(), 0.0);
    image.SetAcquisitionNumber(5);
    image.DeleteAcquisitionNumber();
    EXPECT_EQ(image.GetAcquisitionNumber(), 5);
    EXPECT_FALSE(image.HasAcquisitionNumber());
    // The number behind an absent Acquisition Number still counts in comparisons.
    AIT3DImage other;
    EXPECT_TRUE(image != other);
    other.SetAcquisitionNumber(5);
    other.DeleteAcquisitionNumber();
    EXPECT_TRUE(image == other);

    // Assigning an image without a duration removes the duration.
    image.SetAcquisitionDuration(2.0);
    EXPECT_TRUE(image != other);
    AIT3DImage withNaN(image);
    withNaN.SetAcquisitionDuration(std::nan(""));
    EXPECT_TRUE(withNaN != withNaN);
    image = other;
    EXPECT_EQ(image.GetAcquisitionDuration(), 0.0);
    EXPECT_TRUE(image == other);

    // A list given its own storage stays as it is.
    Array1D<HierarchicalSopInstanceReference> references;
    references.Add(Reference("1.2.826.0.1.3680043.2.1125.26.41"));
    references.Add(Reference("1.2.826.0.1.3680043.2.1125.26.42"));
    image.SetReferencedRawDataSequence(references);
    image.SetReferencedRawDataSequence(*image.GetReferencedRawDataSequence());
    Array1D<HierarchicalSopInstanceReference> out;
    EXPECT_TRUE(image.GetReferencedRawDataSequence(out));
    ASSERT_EQ(out.GetSize(), 2u);
    EXPECT_TRUE(out[1] == references[1]);

    // The device texts.
    AttributeManager manager = ImageManager(With(Valid3D(), {0x4010, 0x1070, "CS", {"ACTIVE_IR"}}));
    ErrorLog log;
    image.UpdateAttributes(manager, log);
    EXPECT_EQ(image.GetAITDeviceType(), AIT3DImage::enumUnknownAitDeviceType);
    EXPECT_EQ(Text(image.GetAITDeviceTypeAsString()), "ACTIVE_IR");
    AttributeManager mixed =
        ImageManager(With(Valid3D(), {0x0008, 0x0008, "CS", {"MIXED", "CNT_AMP", "VOLUME", "MIXED"}}));
    image.UpdateAttributes(mixed, log);
    EXPECT_EQ(Codes(image), (std::vector<int>{3, 2, 2, 10}));
    EXPECT_EQ(image.GetAITDeviceType(), AIT3DImage::enumTHZ);

    // FreeMemory: everything empty again.
    image.FreeMemory();
    EXPECT_FALSE(image.HasAcquisitionNumber());
    EXPECT_EQ(Texts(image), std::vector<std::string>{});
    EXPECT_EQ(Text(image.GetAITDeviceTypeAsString()), "");
    EXPECT_EQ(image.GetReferencedRawDataSequence()->GetSize(), 0u);
    EXPECT_EQ(Text(image.GetImageComments()), "");
    EXPECT_TRUE(image.GetAcquisitionDateTime().IsEmpty());
    EXPECT_EQ(image.GetSamplesPerPixel(), 1);
}

TEST(AIT3DImage, StrictReadStartsFromNothing)
{
    AIT3DImage image;
    image.SetAcquisitionNumber(9);
    image.SetImageComments(DcsLongText("old"));
    AttributeManager manager = ImageManager(Without(Without(Valid3D(), 0x0020, 0x0012), 0x0020, 0x4000));
    ErrorLog log;
    EXPECT_TRUE(image.SetAttributes(manager, log)) << AitTest::Lines(Errors(log));
    EXPECT_FALSE(image.HasAcquisitionNumber());
    EXPECT_EQ(Text(image.GetImageComments()), "");
}

TEST(AIT3DImage, WriteFailsWhenAValueIsRefused)
{
    // Comments longer than LT allows cannot be stored: the write says so and fails.
    AIT3DImage image;
    AttributeManager source = ImageManager(Valid3D());
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(source, log));
    image.SetImageComments(DcsLongText(std::string(10241, 'c').c_str()));
    AttributeManager manager;
    ErrorLog writeLog;
    EXPECT_FALSE(image.GetAttributes(manager, writeLog));
    EXPECT_TRUE(AitTest::HasLine(Errors(writeLog), Err("Image Comments is invalid", "LT", 0x0020, 0x4000)))
        << AitTest::Lines(Errors(writeLog));
}
