// The CT image module: strict and lenient reads over a table of data sets, write,
// validation, the setters' refusals, the reference lists, copying and comparison.
#include <gtest/gtest.h>

#include <climits>

#include "../CtTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "memory/Array2D.h"
#include "modality/ct/CTImage.h"
#include "modules/CodeSequence.h"
#include "modules/CommonImageDescription.h"
#include "modules/HierarchicalSopInstanceReference.h"
#include "modules/IconImage.h"

using namespace ZORVA;
using namespace CtTest;
using CTTypes::CTImage;
using ModulesTest::Put;

namespace {

const std::vector<std::string> kOriginal = {"ORIGINAL", "HIGH ENERGY", "VOLUME", "NONE"};

// A CT image data set that reads and validates without a message.
std::vector<Elem> Valid()
{
    return {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}},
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
            {0x0008, 0x0008, "CS", kOriginal},
            {0x0008, 0x9205, "CS", {"MONOCHROME"}},
            {0x0008, 0x9206, "CS", {"VOLUME"}},
            {0x0008, 0x9207, "CS", {"NONE"}},
            {0x0028, 0x0301, "CS", {"NO"}},
            {0x2050, 0x0020, "CS", {"IDENTITY"}},
            {0x0008, 0x002A, "DT", {"20261214061500"}},
            {0x0018, 0x9073, "FD", {"2.5"}},
            {0x0020, 0x0012, "IS", {"3"}},
            {0x0020, 0x4000, "LT", {"first scan"}}};
}

std::vector<int> Codes(const CTImage& image)
{
    CTImage::PIXEL_DATA_CHARACTERISTICS n1;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2;
    CTImage::IMAGE_FLAVOR n3;
    CTImage::DERIVED_PIXEL_CONTRAST n4;
    if (!image.GetImageType(n1, n2, n3, n4))
        return {};
    return {int(n1), int(n2), int(n3), int(n4)};
}

// A valid scan reference with one series and one instance.
HierarchicalSopInstanceReference Reference(const char* pScan)
{
    HierarchicalSeriesReference::SopInstanceReferenceSequenceItem item;
    item.SetSopInstanceReference(DcsUniqueIdentifier(ModulesTest::DicosUID("501.1").c_str()),
                                 DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.25.31"));
    HierarchicalSeriesReference series;
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.25.32"));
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


}  // namespace

TEST(CTImage, ReadsTable)
{
    const std::string kNeeds = "CT Image Type Attribute needs 4 values but only has ";
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::vector<std::string> strictWarnings;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::vector<int> codes;  // after the strict read
    };
    const std::vector<Case> cases = {
        {"valid", Valid(), true, {}, {}, true, {}, {1, 1, 2, 9}},
        {"three Image Type values",
         With(Valid(), {0x0008, 0x0008, "CS", {"ORIGINAL", "HIGH ENERGY", "VOLUME"}}),
         false,
         {Err(kNeeds + "3", "CS", 0x0008, 0x0008)},
         {},
         false,
         {Err(kNeeds + "3", "CS", 0x0008, 0x0008)},
         {0, 0, 0, 0}},
        {"five Image Type values",
         With(Valid(), {0x0008, 0x0008, "CS", {"ORIGINAL", "HIGH ENERGY", "VOLUME", "NONE", "NONE"}}),
         false,
         {Err(kNeeds + "5", "CS", 0x0008, 0x0008)},
         {},
         false,
         {Err(kNeeds + "5", "CS", 0x0008, 0x0008)},
         {0, 0, 0, 0}},
        {"unknown flavor",
         With(Valid(), {0x0008, 0x0008, "CS", {"DERIVED", "MU", "SLICE", "MEDIAN"}}),
         true,
         {},
         {},
         true,
         {},
         {2, 10, 0, 12}},
        {"no Image Type",
         Without(Valid(), 0x0008, 0x0008),
         false,
         {Err("Image Type attribute was not found", "CS", 0x0008, 0x0008)},
         {},
         true,
         {},
         {0, 0, 0, 0}},
        {"basis material without its sequence",
         With(Valid(), {0x0008, 0x0008, "CS", {"ORIGINAL", "BASIS_MATERIAL_1", "VOLUME", "NONE"}}),
         false,
         {Err("Basis Materials Code Sequence attribute was not found", "SQ", 0x4010, 0x1045)},
         {},
         true,
         {},
         {1, 4, 2, 9}},
        {"Burned in Annotation MAYBE", With(Valid(), {0x0028, 0x0301, "CS", {"MAYBE"}}), true, {}, {}, true, {},
         {1, 1, 2, 9}},
        {"Burned in Annotation in lower case",
         With(Valid(), {0x0028, 0x0301, "CS", {"yes"}}),
         false,
         {Err("Burned in Annotation IsValid Failed", "CS", 0x0028, 0x0301)},
         {},
         false,
         {Err("Burned in Annotation IsValid Failed", "CS", 0x0028, 0x0301)},
         {1, 1, 2, 9}},
        {"no Burned in Annotation",
         Without(Valid(), 0x0028, 0x0301),
         false,
         {Err("Burned in Annotation required attribute not found", "CS", 0x0028, 0x0301)},
         {},
         true,
         {},
         {1, 1, 2, 9}},
        {"DERIVED without acquisition date-time",
         Without(With(Valid(), {0x0008, 0x0008, "CS", {"DERIVED", "MU", "VOLUME", "ADDITION"}}), 0x0008, 0x002A),
         true,
         {},
         {},
         true,
         {},
         {2, 10, 2, 1}},
        {"DERIVED with an empty acquisition date-time",
         With(With(Valid(), {0x0008, 0x0008, "CS", {"DERIVED", "MU", "VOLUME", "ADDITION"}}),
              {0x0008, 0x002A, "DT", {}}),
         true,
         {},
         {Warn("Acquisition Date Time optional attribute has VM=0", "DT", 0x0008, 0x002A)},
         true,
         {},
         {2, 10, 2, 1}},
        {"MIXED without acquisition date-time",
         Without(With(Valid(), {0x0008, 0x0008, "CS", {"MIXED", "MU", "VOLUME", "NONE"}}), 0x0008, 0x002A),
         false,
         {Err("Acquisition Date Time required attribute not found", "DT", 0x0008, 0x002A)},
         {},
         true,
         {},
         {3, 10, 2, 9}},
        {"ORIGINAL with an empty acquisition date-time", With(Valid(), {0x0008, 0x002A, "DT", {}}), true, {}, {},
         true, {}, {1, 1, 2, 9}},
        {"empty Acquisition Number",
         With(Valid(), {0x0020, 0x0012, "IS", {}}),
         true,
         {},
         {Warn("Acquisition Number optional attribute has VM=0", "IS", 0x0020, 0x0012)},
         true,
         {},
         {1, 1, 2, 9}},
        {"Acquisition Number abc",
         With(Valid(), {0x0020, 0x0012, "IS", {"abc"}}),
         false,
         {Err("Acquisition Number IsValid Failed", "IS", 0x0020, 0x0012),
          Err("Acquisition Number string could not be converted to integer Value=", "IS", 0x0020, 0x0012)},
         {},
         false,
         {Err("Acquisition Number IsValid Failed", "IS", 0x0020, 0x0012),
          Err("Acquisition Number string could not be converted to integer Value=", "IS", 0x0020, 0x0012)},
         {1, 1, 2, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(c.elements);
        CTImage strict;
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Warnings(log), c.strictWarnings);
        EXPECT_EQ(Codes(strict), c.codes);

        CTImage lenient;
        ASSERT_TRUE(lenient.SetImageType(CTImage::enumDerived, ImageCharacteristics::enumLowEnergy,
                                         CTImage::enumProjection, CTImage::enumMaximum));
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        const bool bKept = c.codes == std::vector<int>({0, 0, 0, 0});
        EXPECT_EQ(Codes(lenient), bKept ? std::vector<int>({2, 2, 1, 4}) : c.codes);
    }
}

TEST(CTImage, ReadValuesWriteAndValidate)
{
    AttributeManager manager = ImageManager(Valid());
    CTImage image;
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(manager, log));
    EXPECT_TRUE(image.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(image.GetAcquisitionNumber(), 3);
    EXPECT_EQ(image.GetAcquisitionDuration(), 2.5);
    EXPECT_EQ(Text(image.GetAcquisitionDateTimeAsString()), "20261214061500");
    EXPECT_EQ(Text(image.GetImageComments()), "first scan");
    EXPECT_FALSE(image.GetBurnedInAnnotation());
    EXPECT_EQ(image.GetCoordinateSystem(), ImageCommon::enumLHS);

    AttributeManager target;
    EXPECT_TRUE(image.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    for (const Elem& e : Valid()) {
        if (e.strVR == "UI" || e.strVR == "US" || e.strVR == "FD" || e.nGroup == 0x4010)
            continue;
        std::string vr;
        EXPECT_EQ(Values(target, e.nGroup, e.nElement, &vr), e.values) << e.nElement;
        EXPECT_EQ(vr, e.strVR);
    }
    CTImage back;
    Put(target, {0x4010, 0x103A, "CS", {"V03"}});
    Put(target, {0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}});
    EXPECT_TRUE(back.SetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_TRUE(back == image);

    // Values read from the file that the write replaces.
    AttributeManager odd =
        ImageManager(With(With(Valid(), {0x0028, 0x0301, "CS", {"MAYBE"}}), {0x2050, 0x0020, "CS", {"INVERSE"}}));
    CTImage oddImage;
    ErrorLog oddLog;
    ASSERT_TRUE(oddImage.SetAttributes(odd, oddLog));
    EXPECT_FALSE(oddImage.IsValid(odd, oddLog));
    EXPECT_EQ(Errors(oddLog),
              (std::vector<std::string>{Err("Burned In Annotation String must be YES/NO Value=MAYBE", "CS", 0x0028, 0x0301),
                                        Err("Presentation LUT Shape must be IDENTITY Value=INVERSE", "CS", 0x2050, 0x0020)}));
    EXPECT_EQ(Text(oddImage.GetPresentationLUTShape()), "IDENTITY");
    AttributeManager oddTarget;
    ErrorLog writeLog;
    EXPECT_TRUE(oddImage.GetAttributes(oddTarget, writeLog));
    EXPECT_EQ(Values(oddTarget, 0x0028, 0x0301), std::vector<std::string>{"NO"});
    EXPECT_EQ(Values(oddTarget, 0x2050, 0x0020), std::vector<std::string>{"IDENTITY"});
}

TEST(CTImage, ValidateTable)
{
    const char* const kDerivedPixelContrast = "Pixel Data Characteristics='ORIGINAL' must have 'Derived Pixel Contrast='NONE";
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"ORIGINAL with ADDITION",
         With(Valid(), {0x0008, 0x0008, "CS", {"ORIGINAL", "HIGH ENERGY", "VOLUME", "ADDITION"}}),
         {Err(kDerivedPixelContrast, "CS", 0x0008, 0x0008)}},
        {"ORIGINAL with MPR",
         With(Valid(), {0x0008, 0x9207, "CS", {"MPR"}}),
         {Err("Pixel Data Characteristics='ORIGINAL' must have Volume Calculation Technique=NONE Value is MPR", "CS",
              0x0008, 0x9207)}},
        {"unknown texts",
         With(Valid(), {0x0008, 0x0008, "CS", {"PRIMARY", "HIGH", "SLICE", "SOME"}}),
         {Err("Image Type Pixel Data Characteristics cannot be enumUnknown", "CS", 0x0008, 0x0008),
          Err("Image Type OOI Image Characteristics cannot be enumUnknown", "CS", 0x0008, 0x0008),
          Err("Image Type Image Flavor cannot be enumUnknown", "CS", 0x0008, 0x0008),
          Err("Image Type Derived Pixel Contrast cannot be enumUnknown", "CS", 0x0008, 0x0008)}},
        {"ORIGINAL with duration 0",
         With(Valid(), {0x0018, 0x9073, "FD", {"0"}}),
         {Err("Acquisition Duration in seconds must be > 0 for Image Type Value 1 = (ORIGINAL or MIXED). Value=0.000000",
              "FD", 0x0018, 0x9073)}},
        {"DERIVED with duration 0 and no date-time",
         Without(With(With(Valid(), {0x0018, 0x9073, "FD", {"0"}}),
                      {0x0008, 0x0008, "CS", {"DERIVED", "MU", "VOLUME", "ADDITION"}}),
                 0x0008, 0x002A),
         {}},
        {"ORIGINAL with an empty date-time",
         With(Valid(), {0x0008, 0x002A, "DT", {}}),
         {Err("Conditional attribute(Type=1C): Acquisition Date Time is not valid. Value=", "DT", 0x0008, 0x002A)}},
        {"Referenced Image Sequence without evidence",
         With(Valid(), {0x0008, 0x1140, "UI", {}}),
         {ItemErr("Referenced Image Evidence Sequence cannot have 0 items when Referenced Image Sequence is present.",
                  0x0008, 0x9092, "SQ", 0x0008, 0x9092)}},
        {"comments of 10241 characters",
         With(Valid(), {0x0020, 0x4000, "LT", {std::string(10241, 'c')}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(c.elements);
        CTImage image;
        ErrorLog readLog;
        image.UpdateAttributes(manager, readLog);
        ErrorLog log;
        EXPECT_EQ(image.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(CTImage, SettersRefuseValuesOutsideTheirRanges)
{
    struct Codes4 {
        int n1, n2, n3, n4;
    };
    std::vector<Codes4> refused;
    for (int n : {-1, 13, INT_MAX}) {
        refused.push_back({n, 1, 2, 1});
        refused.push_back({2, n, 2, 1});
        refused.push_back({2, 1, n, 1});
        refused.push_back({2, 1, 2, n});
    }
    refused.push_back({4, 1, 2, 1});
    refused.push_back({2, 12, 2, 1});
    refused.push_back({2, 1, 3, 1});
    refused.push_back({1, 1, 2, 1});  // ORIGINAL with ADDITION
    for (const Codes4& c : refused) {
        SCOPED_TRACE(::testing::Message() << c.n1 << " " << c.n2 << " " << c.n3 << " " << c.n4);
        CTImage image;
        ASSERT_TRUE(image.SetImageType(CTImage::enumOriginal, ImageCharacteristics::enumMu, CTImage::enumProjection,
                                       CTImage::enumNone));
        EXPECT_FALSE(image.SetImageType(static_cast<CTImage::PIXEL_DATA_CHARACTERISTICS>(c.n1),
                                        static_cast<ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS>(c.n2),
                                        static_cast<CTImage::IMAGE_FLAVOR>(c.n3),
                                        static_cast<CTImage::DERIVED_PIXEL_CONTRAST>(c.n4)));
        EXPECT_EQ(Codes(image), (std::vector<int>{1, 10, 1, 9}));
    }
    CTImage image;
    EXPECT_TRUE(image.SetImageType(CTImage::enumDerived, ImageCharacteristics::enumHighEnergy, CTImage::enumVolume,
                                   CTImage::enumAddition));
    EXPECT_TRUE(image.SetImageType(CTImage::enumMixed, ImageCharacteristics::enumMultiEnergy, CTImage::enumVolume,
                                   CTImage::enumMedian));
    DcsString s1, s2, s3, s4;
    EXPECT_TRUE(image.GetImageType(s1, s2, s3, s4));
    EXPECT_EQ(Text(s1) + "|" + Text(s2) + "|" + Text(s3) + "|" + Text(s4), "MIXED|MULTI ENERGY|VOLUME|MEDIAN");

    for (int n : {-1, 0, 2, 3, 13, 65535}) {
        EXPECT_FALSE(image.SetSamplesPerPixel(static_cast<uint16_t>(n)));
    }
    EXPECT_TRUE(image.SetSamplesPerPixel(1));
    for (int n : {-1, 0, 3, 4, 13, INT_MAX}) {
        EXPECT_FALSE(image.SetPhotometricInterpretation(static_cast<ImagePixelMacro::PHOTOMETRIC_INTERPRETATION>(n)));
    }
    EXPECT_TRUE(image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1));
    EXPECT_EQ(image.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome1);

    for (int n : {-2, -13, INT_MIN}) {
        EXPECT_FALSE(image.SetAcquisitionNumber(n));
    }
    EXPECT_EQ(image.GetAcquisitionNumber(), -1);
    EXPECT_TRUE(image.SetAcquisitionNumber(INT_MAX));
    EXPECT_EQ(Text(image.GetAcquisitionNumberAsString()), "2147483647");
    image.DeleteAcquisitionNumber();
    EXPECT_EQ(image.GetAcquisitionNumber(), -1);
    EXPECT_FALSE(image.SetAcquisitionDuration(-0.5));
    EXPECT_TRUE(image.SetAcquisitionDuration(0.0));
    DcsDateTime invalid;
    invalid.Set(DcsString("2026"));
    EXPECT_TRUE(image.SetAcquisitionDateTime(invalid) == invalid.IsValid());
    EXPECT_FALSE(image.SetImageComments(DcsLongText(std::string(10241, 'c').c_str())));
    EXPECT_TRUE(image.SetImageComments(DcsLongText("ok")));
    EXPECT_FALSE(image.SetBasisMaterialsCodeSequence(CodeSequence()));
    CommonImageDescription description;
    EXPECT_FALSE(image.SetCommonImageDescription(description));
    description.SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    description.SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    description.SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    EXPECT_TRUE(image.SetCommonImageDescription(description));
    EXPECT_TRUE(image.GetCommonImageDescription() == description);
    EXPECT_TRUE(image.SetBurnedInAnnotation(true));
    EXPECT_TRUE(image.GetBurnedInAnnotation());
}

TEST(CTImage, AcquisitionNumberWriteAndReferences)
{
    // One present but empty makes the number unset, also in a lenient read.
    AttributeManager emptyNumber = ImageManager(With(Valid(), {0x0020, 0x0012, "IS", {}}));
    CTImage numbered;
    ASSERT_TRUE(numbered.SetAcquisitionNumber(5));
    ErrorLog numberLog;
    EXPECT_TRUE(numbered.UpdateAttributes(emptyNumber, numberLog));
    EXPECT_EQ(numbered.GetAcquisitionNumber(), -1);
    EXPECT_EQ(Errors(numberLog), std::vector<std::string>());

    // Written when not negative.
    for (int n : {-1, 0, 7}) {
        SCOPED_TRACE(n);
        CTImage image;
        ASSERT_TRUE(image.SetAcquisitionNumber(n));
        AttributeManager target;
        ErrorLog log;
        image.GetAttributes(target, log);
        EXPECT_EQ(Values(target, 0x0020, 0x0012),
                  n < 0 ? std::vector<std::string>() : std::vector<std::string>{std::to_string(n)});
    }

    // Only valid references are kept.
    Array1D<HierarchicalSopInstanceReference> references;
    references.Add(Reference("1.2.826.0.1.3680043.2.1125.25.41"));
    HierarchicalSopInstanceReference invalid = Reference("1.2.826.0.1.3680043.2.1125.25.42");
    invalid.GetReferencedSeries().Add(HierarchicalSeriesReference());  // a series without its UID
    ASSERT_FALSE(invalid.IsValid());
    references.Add(invalid);
    references.Add(Reference("1.2.826.0.1.3680043.2.1125.25.43"));
    CTImage image;
    EXPECT_FALSE(image.SetReferencedRawDataSequence(references));
    ASSERT_EQ(image.GetReferencedRawDataSequence().GetSize(), 2u);
    EXPECT_EQ(Text(image.GetReferencedRawDataSequence()[1].GetScanInstanceUID()), "1.2.826.0.1.3680043.2.1125.25.43");
    EXPECT_TRUE(image.SetReferencedImageEvidenceSequence(Array1D<HierarchicalSopInstanceReference>()));
    EXPECT_TRUE(image.AddReferencedImageEvidence(Reference("1.2.826.0.1.3680043.2.1125.25.44")));
    EXPECT_FALSE(image.AddSourceImageEvidence(invalid));
    EXPECT_TRUE(image.AddSourceImageEvidence(Reference("1.2.826.0.1.3680043.2.1125.25.45")));
    EXPECT_TRUE(image.AddReferencedPresentationState(Reference("1.2.826.0.1.3680043.2.1125.25.46")));

    // Written one item per reference and read back.
    AttributeManager source = ImageManager(Valid());
    ErrorLog log;
    CTImage full;
    ASSERT_TRUE(full.SetAttributes(source, log));
    full.SetReferencedRawDataSequence(image.GetReferencedRawDataSequence());
    full.SetReferencedImageEvidenceSequence(image.GetReferencedImageEvidenceSequence());
    full.SetSourceImageEvidenceSequence(image.GetSourceImageEvidenceSequence());
    full.SetReferencedPresentationStateSequence(image.GetReferencedPresentationStateSequence());
    AttributeManager target;
    EXPECT_TRUE(full.GetAttributes(target, log));
    EXPECT_EQ(ItemCount(target, 0x0008, 0x9121), 2u);
    EXPECT_EQ(ItemCount(target, 0x0008, 0x9092), 1u);
    EXPECT_EQ(ItemCount(target, 0x0008, 0x9154), 1u);
    EXPECT_EQ(ItemCount(target, 0x0008, 0x9237), 1u);
    Put(target, {0x4010, 0x103A, "CS", {"V03"}});
    Put(target, {0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}});
    Put(target, {0x0008, 0x1140, "UI", {}});
    CTImage back;
    EXPECT_TRUE(back.SetAttributes(target, log));
    EXPECT_TRUE(back.IsValid(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_TRUE(back == full);
    back.DeleteReferencedImageEvidenceSequence();
    EXPECT_TRUE(back != full);
    ErrorLog validateLog;
    EXPECT_FALSE(back.IsValid(target, validateLog));
}

TEST(CTImage, CopyCompareAndFree)
{
    AttributeManager manager = ImageManager(Valid());
    CTImage a;
    ErrorLog log;
    ASSERT_TRUE(a.SetAttributes(manager, log));
    CTImage b(a);
    EXPECT_TRUE(a == b);
    b.SetAcquisitionDuration(3.0);
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    b.SetCoordinateSystem(ImageCommon::enumRHS);
    EXPECT_TRUE(a != b);
    b = a;
    b.SetImageComments(DcsLongText("other"));
    EXPECT_FALSE(a == b);

    // Through the image common base the whole image is freed.
    ImageCommon& common = b;
    common.FreeMemory();
    EXPECT_TRUE(b == CTImage());
    EXPECT_EQ(Codes(b), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Text(b.GetImageComments()), "");
    EXPECT_EQ(b.GetAcquisitionNumber(), -1);
    EXPECT_EQ(b.GetSamplesPerPixel(), 1);
}

TEST(CTImage, BasisMaterialsCodeSequence)
{
    const std::vector<Elem> code = {{0x0008, 0x0100, "SH", {"113101"}},
                                    {0x0008, 0x0102, "SH", {"DCM"}},
                                    {0x0008, 0x0104, "LO", {"Water"}}};
    const std::vector<Elem> basis =
        With(Valid(), {0x0008, 0x0008, "CS", {"DERIVED", "BASIS_MATERIAL_2", "VOLUME", "SUBTRACTION"}});
    struct Case {
        const char* pName;
        size_t nItems;
        bool bRead;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"one item", 1, true, {}, {}},
        {"two items",
         2,
         true,
         {},
         {Warn("Basis Materials Code Sequence can only have a single item. ", "SQ", 0x4010, 0x1045)}},
        {"no item", 0, false, {Err("Basis Materials Code Sequence cannot have 0 items.", "SQ", 0x4010, 0x1045)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = ImageManager(basis);
        AddSequence(manager, 0x4010, 0x1045, std::vector<std::vector<Elem>>(c.nItems, code));
        CTImage image;
        ErrorLog log;
        EXPECT_EQ(image.SetAttributes(manager, log), c.bRead);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Text(image.GetBasisMaterialsCodeSequence()->GetCodeValue()), c.nItems ? "113101" : "");

        // Written as one item when valid; required for the basis-material images.
        AttributeManager target;
        ErrorLog writeLog;
        EXPECT_EQ(image.GetAttributes(target, writeLog), c.nItems != 0);
        EXPECT_EQ(ItemCount(target, 0x4010, 0x1045), c.nItems ? 1u : 0u);
        if (!c.nItems) {
            EXPECT_EQ(Errors(writeLog),
                      std::vector<std::string>{Err("Basis Materials Code Sequence is required for OOI Image "
                                                   "Type=(enumBasisMaterial_1,enumBasisMaterial_2)",
                                                   "SQ", 0x4010, 0x1045)});
        }
        ErrorLog validateLog;
        EXPECT_EQ(image.IsValid(manager, validateLog), c.nItems != 0);
        if (!c.nItems) {
            ASSERT_FALSE(Errors(validateLog).empty());
            EXPECT_EQ(Errors(validateLog).back(),
                      Err("Mandatory attribute(Type=1): Basis Materials Code Sequence is not valid.", "SQ", 0x4010,
                          0x1045));
        }
    }
}

TEST(CTImage, AcquisitionDateTimeWrite)
{
    struct Case {
        const char* pName;
        CTImage::PIXEL_DATA_CHARACTERISTICS nPixelData;
        const char* pDateTime;  // "" leaves it empty
        bool bWritten;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases = {
        {"ORIGINAL, set", CTImage::enumOriginal, "20261214061500", true, {"20261214061500"}},
        {"ORIGINAL, empty", CTImage::enumOriginal, "", true, {""}},
        {"MIXED, empty", CTImage::enumMixed, "", true, {""}},
        {"DERIVED, empty", CTImage::enumDerived, "", false, {}},
        {"DERIVED, set", CTImage::enumDerived, "20261214", true, {"20261214"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTImage image;
        ASSERT_TRUE(image.SetImageType(c.nPixelData, ImageCharacteristics::enumHighEnergy, CTImage::enumVolume,
                                       c.nPixelData == CTImage::enumDerived ? CTImage::enumAddition : CTImage::enumNone));
        if (*c.pDateTime) {
            DcsDateTime dateTime;
            ASSERT_TRUE(dateTime.Set(DcsString(c.pDateTime)));
            ASSERT_TRUE(image.SetAcquisitionDateTime(dateTime));
        }
        AttributeManager target;
        ErrorLog log;
        image.GetAttributes(target, log);
        for (const std::string& line : Errors(log))
            EXPECT_EQ(line.find("Acquisition"), std::string::npos) << line;
        EXPECT_EQ(target.HasAttribute(Tag(0x0008, 0x002A)), c.bWritten);
        std::string vr;
        const std::vector<std::string> values = Values(target, 0x0008, 0x002A, &vr);
        if (!c.values.empty() && !c.values[0].empty()) {
            EXPECT_EQ(values, c.values);
        } else {
            EXPECT_TRUE(values.empty() || values == std::vector<std::string>{""});
        }
        if (c.bWritten) {
            EXPECT_EQ(vr, "DT");
        }
        EXPECT_TRUE(target.HasAttribute(Tag(0x0018, 0x9073)));
    }
}

namespace {

// A 2 x 2 icon of 8-bit samples.
IconImage Icon(unsigned char nValue)
{
    IconImage icon;
    EXPECT_TRUE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2));
    Array2D<unsigned char> pixels;
    pixels.SetSize(2, 2);
    pixels.Zero(nValue);
    EXPECT_TRUE(icon.SetPixelData(pixels));
    return icon;
}

}  // namespace

TEST(CTImage, IconImage)
{
    AttributeManager source = ImageManager(Valid());
    CTImage image;
    ErrorLog log;
    ASSERT_TRUE(image.SetAttributes(source, log));
    EXPECT_FALSE(image.GetIconImage());
    IconImage icon;
    EXPECT_FALSE(image.GetIconImage(icon));
    ASSERT_TRUE(image.SetIconImage(Icon(9)));
    ASSERT_TRUE(image.SetIconImage(Icon(5)));  // still one icon
    ASSERT_TRUE(image.GetIconImage(icon));
    EXPECT_TRUE(icon == Icon(5));
    EXPECT_TRUE(image.IsValid(source, log));

    // Written as one item, the icon nested inside it.
    AttributeManager target;
    EXPECT_TRUE(image.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    ASSERT_EQ(ItemCount(target, 0x0088, 0x0200), 1u);
    AttributeManager* pItem = Item(target, 0x0088, 0x0200);
    ASSERT_TRUE(pItem);
    ASSERT_EQ(ItemCount(*pItem, 0x0088, 0x0200), 1u);
    EXPECT_TRUE(Item(*pItem, 0x0088, 0x0200)->HasAttribute(Tag(0x7FE0, 0x0010)));

    // Three items: the first is read, one is written back.
    AttributeManager three = ImageManager(Valid());
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(three.FindOrCreateAttribute(Tag(0x0088, 0x0200), pSequence, true, false));
    ASSERT_TRUE(pSequence->Allocate(3, &three));
    for (unsigned char n = 0; n < 3; ++n) {
        IconImage item = Icon(static_cast<unsigned char>(n + 1));
        ASSERT_TRUE(item.GetAttributes(*(*pSequence)[n], log));
    }
    CTImage fromThree;
    EXPECT_TRUE(fromThree.SetAttributes(three, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    ASSERT_TRUE(fromThree.GetIconImage());
    EXPECT_TRUE(*fromThree.GetIconImage() == Icon(1));
    AttributeManager again;
    EXPECT_TRUE(fromThree.GetAttributes(again, log));
    EXPECT_EQ(ItemCount(again, 0x0088, 0x0200), 1u);

    // Read back, the icon compares equal; deleting it makes the images differ.
    Put(target, {0x4010, 0x103A, "CS", {"V03"}});
    Put(target, {0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}});
    CTImage back;
    EXPECT_TRUE(back.SetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_TRUE(back == image);
    CTImage copy(back);
    EXPECT_TRUE(copy == image);
    copy.DeleteIconImage();
    EXPECT_TRUE(copy != image);
    EXPECT_TRUE(back.GetIconImage());

    // An empty sequence is an error.
    AttributeManager none = ImageManager(Valid());
    AddSequence(none, 0x0088, 0x0200, {});
    CTImage empty;
    ErrorLog emptyLog;
    EXPECT_FALSE(empty.SetAttributes(none, emptyLog));
    EXPECT_EQ(Errors(emptyLog), std::vector<std::string>{Err("Icon Image Sequence cannot contain 0 items.", "SQ", 0x0088,
                                                             0x0200)});
}
