// The DX object's own values: the defaults, the rules of the accessors (as tables of
// refused and accepted values), the presentation LUT shape that follows the photometric
// interpretation, the window lists, the VOI LUT descriptor, equality, FreeMemory and the
// SOP class table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../iodcommon/UserObjectTestUtil.h"
#include "DXTestUtil.h"
#include "userapi/DXImpl.h"

using namespace ZORVA;
using namespace UserTest;

namespace dx_values_test {

Array1D<float> FloatList(std::initializer_list<float> values)
{
    Array1D<float> v;
    v.SetSize(std::uint32_t(values.size()), false);
    std::uint32_t i = 0;
    for (float f : values)
        v[i++] = f;
    return v;
}

}  // namespace dx_values_test

using namespace dx_values_test;

TEST(DXValues, ANewDXHoldsTheDefaults)
{
    const DX dx;
    EXPECT_EQ(dx.GetPresentationIntentType(), DXTypes::DXSeries::enumProcessing);
    ImageType::PIXEL_DATA_CHARACTERISTICS nPixel = ImageType::enumUnknownPixelDataCharacteristics;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOI = ImageCharacteristics::enumUnknownOOIImageCharacteristics;
    EXPECT_TRUE(dx.GetImageType(nPixel, nOOI));
    EXPECT_EQ(nPixel, ImageType::enumOriginal);
    EXPECT_EQ(nOOI, ImageCharacteristics::enumIntensity);
    EXPECT_EQ(dx.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
    EXPECT_EQ(dx.GetPresentationLUTShape(), GeneralImageModule::enumIdentity);
    EXPECT_EQ(Text(dx.GetRescaleType()), "HU");
    int nVertical = 0, nHorizontal = 0;
    EXPECT_TRUE(dx.GetPixelAspectRatio(nVertical, nHorizontal));
    EXPECT_EQ(nVertical, 1);
    EXPECT_EQ(nHorizontal, 1);
    EXPECT_EQ(dx.GetInstanceNumber(), 0);
    EXPECT_FALSE(dx.HasFrameOfReference());
    float fCenter = 1, fWidth = 1;
    EXPECT_FALSE(dx.GetWindowCenterAndWidth(fCenter, fWidth));
    EXPECT_EQ(fCenter, 0.0f);
    EXPECT_EQ(fWidth, 0.0f);
    EXPECT_EQ(dx.GetXRayData().GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(dx.GetCoordinateSystem(), ImageCommon::enumLHS);
    EXPECT_EQ(dx.GetImageOrigin(), ImageCommon::enumMachine);
    EXPECT_EQ(Text(dx.GetContentDate()), Text(DcsDate::Today()));
    EXPECT_FALSE(dx.GetContentTime().IsEmpty());
    EXPECT_EQ(dx.GetModality(), IODCommon::enumDX);
    EXPECT_EQ(Text(dx.GetSopClassUID()), "");
    EXPECT_FALSE(dx.HasAcquisitionNumber());
    EXPECT_FALSE(dx.HasImageAcquisitionDateAndTime());
    EXPECT_EQ(dx.GetImageAcquisitionDuration(), 0.0);
    EXPECT_FALSE(dx.HasBurnedInAnnotation());
    EXPECT_FALSE(dx.HasReportedPixelSpacing());
    EXPECT_FALSE(dx.HasPixelSpacing());
    EXPECT_EQ(dx.GetPixelIntensityRelationship(), DXTypes::DXImage::enumLin);
    EXPECT_EQ(dx.GetPixelIntensityRelationshipSign(), DXTypes::DXImage::enumPlusOne);
}

// Each setter with a value it refuses (false, the value before kept) and one it takes.
TEST(DXValues, SettersRefuseOutOfRangeValues)
{
    struct Case {
        std::string strName;
        std::function<bool(DX&)> set;
        std::function<std::string(const DX&)> get;
        bool bAccepted;
        std::string strAfter;
    };
    auto intent = [](const DX& d) { return std::to_string(d.GetPresentationIntentType()); };
    auto imageType = [](const DX& d) {
        return std::to_string(d.GetPixelDataCharacteristics()) + "/" + std::to_string(d.GetOOIImageCharacteristics());
    };
    auto photometric = [](const DX& d) {
        return std::to_string(d.GetPhotometricInterpretation()) + "/" + std::to_string(d.GetPresentationLUTShape());
    };
    auto aspect = [](const DX& d) {
        return std::to_string(d.GetPixelAspectRatioVertical()) + ":" + std::to_string(d.GetPixelAspectRatioHorizontal());
    };
    auto reported = [](const DX& d) {
        return std::to_string(d.HasReportedPixelSpacing()) + "/" + std::to_string(d.GetReportedPixelSpacingFirst());
    };
    auto duration = [](const DX& d) { return std::to_string(d.GetImageAcquisitionDuration()); };
    const std::vector<Case> cases = {
        {"intent 0", [](DX& d) { return d.SetPresentationIntentType(DX::PRESENTATION_INTENT_TYPE(0)); }, intent,
         false, "2"},
        {"intent 3", [](DX& d) { return d.SetPresentationIntentType(DX::PRESENTATION_INTENT_TYPE(3)); }, intent,
         false, "2"},
        {"intent 1", [](DX& d) { return d.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation); }, intent,
         true, "1"},
        {"image type 3",
         [](DX& d) {
             return d.SetImageType(ImageType::PIXEL_DATA_CHARACTERISTICS(3), ImageCharacteristics::enumIntensity);
         },
         imageType, false, "1/9"},
        {"image type 2 and 200",
         [](DX& d) {
             return d.SetImageType(ImageType::enumDerived, ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS(200));
         },
         imageType, true, "2/200"},
        {"RGB", [](DX& d) { return d.SetPhotometricInterpretation(ImagePixelMacro::enumRGB); }, photometric, false,
         "2/1"},
        {"MONOCHROME1", [](DX& d) { return d.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1); },
         photometric, true, "1/2"},
        {"relationship 3",
         [](DX& d) { return d.SetPixelIntensityRelationship(DX::PIXEL_INTENSITY_RELATIONSHIP(3)); },
         [](const DX& d) { return std::to_string(d.GetPixelIntensityRelationship()); }, false, "1"},
        {"sign 0", [](DX& d) { return d.SetPixelIntensityRelationshipSign(DX::PIXEL_INTENSITY_RELATIONSHIP_SIGN(0)); },
         [](const DX& d) { return std::to_string(d.GetPixelIntensityRelationshipSign()); }, false, "1"},
        {"empty rescale type", [](DX& d) { return d.SetRescaleType(DcsLongString("")); },
         [](const DX& d) { return Text(d.GetRescaleType()); }, false, "HU"},
        {"duration 0", [](DX& d) { return d.SetImageAcquisitionDuration(0); }, duration, false, "0.000000"},
        {"duration -1", [](DX& d) { return d.SetImageAcquisitionDuration(-1); }, duration, false, "0.000000"},
        {"duration 2.5", [](DX& d) { return d.SetImageAcquisitionDuration(2.5); }, duration, true, "2.500000"},
        {"reported spacing -0.1", [](DX& d) { return d.SetReportedPixelSpacing(-0.1f, 1); }, reported, false,
         "0/0.000000"},
        {"reported spacing 0 and 1", [](DX& d) { return d.SetReportedPixelSpacing(0, 1); }, reported, true,
         "1/0.000000"},
        {"aspect 0 and 1", [](DX& d) { return d.SetPixelAspectRatio(0, 1); }, aspect, false, "1:1"},
        {"aspect 2 and 3", [](DX& d) { return d.SetPixelAspectRatio(2, 3); }, aspect, true, "2:3"},
        {"content time empty", [](DX& d) { return d.SetContentDateAndTime(DcsDate("20200101"), DcsTime()); },
         [](const DX& d) { return std::to_string(Text(d.GetContentDate()) == Text(DcsDate::Today())); }, false, "1"},
        {"derivation description of 1025 characters",
         [](DX& d) { return d.SetDerivationDescription(DcsShortText(std::string(1025, 'a').c_str())); },
         [](const DX& d) { return std::to_string(d.HasDerivationDescription()); }, false, "0"},
        {"explanation of 65 characters",
         [](DX& d) { return d.SetWindowCenterAndWidthExplanation(DcsLongString(std::string(65, 'a').c_str())); },
         [](const DX& d) {
             Array1D<DcsLongString> v;
             return std::to_string(d.GetWindowCenterAndWidthExplanation(v));
         },
         false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        DX dx;
        EXPECT_EQ(c.set(dx), c.bAccepted);
        EXPECT_EQ(c.get(dx), c.strAfter);
    }
}

// The acquisition date and time set from a date and a time keep the UTC offset the held
// value carries (a range's start offset; +0000 is an offset too); a refused date or
// time leaves the held value as it was.
TEST(DXValues, AcquisitionDateAndTimeKeepTheHeldOffset)
{
    struct Case {
        const char* pName;
        const char* pHeld;  // null: never set
        const char* pDate;
        bool bAccepted;
        const char* pAfter;
    };
    const Case cases[] = {
        {"with an offset", "20261214101500+0530", "20261215", true, "20261215111500+0530"},
        {"with a negative offset", "20261214101500-0500", "20261215", true, "20261215111500-0500"},
        {"with offset zero", "20261214101500+0000", "20261215", true, "20261215111500+0000"},
        {"without an offset", "20261214101500", "20261215", true, "20261215111500"},
        {"never set", nullptr, "20261215", true, "20261215111500"},
        {"a range with offsets", "20261214+0100-20261220+0200", "20261215", true, "20261215111500+0100"},
        {"a range without offsets", "20261214-20261220", "20261215", true, "20261215111500"},
        {"a refused date", "20261214101500+0530", "20261315", false, "20261214101500+0530"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DX dx;
        if (c.pHeld) {
            DcsDateTime held;
            ASSERT_TRUE(held.Set(DcsString(c.pHeld)));
            ASSERT_TRUE(dx.SetImageAcquisitionDateAndTime(held));
        }
        EXPECT_EQ(dx.SetImageAcquisitionDateAndTime(DcsDate(c.pDate), DcsTime("111500")), c.bAccepted);
        EXPECT_EQ(Text(dx.GetImageAcquisitionDateAndTime().Get()), c.pAfter);
        EXPECT_EQ(dx.HasImageAcquisitionDateAndTime(), c.pHeld || c.bAccepted);
    }
}

// The shape follows MONOCHROME1 and MONOCHROME2 whatever is asked; PALETTE COLOR takes
// any shape. Initialize with enumeration values derives it too.
TEST(DXValues, ThePresentationLUTShapeFollowsThePhotometricInterpretation)
{
    struct Case {
        ImagePixelMacro::PHOTOMETRIC_INTERPRETATION nPI;
        GeneralImageModule::PRESENTATION_LUT_SHAPE nAsked;
        bool bResult;
        GeneralImageModule::PRESENTATION_LUT_SHAPE nHeld;
    };
    const Case cases[] = {
        {ImagePixelMacro::enumMonochrome1, GeneralImageModule::enumIdentity, false, GeneralImageModule::enumInverse},
        {ImagePixelMacro::enumMonochrome1, GeneralImageModule::enumInverse, true, GeneralImageModule::enumInverse},
        {ImagePixelMacro::enumMonochrome2, GeneralImageModule::enumInverse, false, GeneralImageModule::enumIdentity},
        {ImagePixelMacro::enumPaletteColor, GeneralImageModule::enumUnknownPresentationLutShape, true,
         GeneralImageModule::enumUnknownPresentationLutShape},
        {ImagePixelMacro::enumPaletteColor, GeneralImageModule::enumInverse, true, GeneralImageModule::enumInverse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPI) + " " + std::to_string(c.nAsked));
        DX dx;
        ASSERT_TRUE(dx.SetPhotometricInterpretation(c.nPI));
        EXPECT_EQ(dx.SetPresentationLUTShape(c.nAsked), c.bResult);
        EXPECT_EQ(dx.GetPresentationLUTShape(), c.nHeld);
    }
    for (const auto nPI : {ImagePixelMacro::enumMonochrome1, ImagePixelMacro::enumMonochrome2}) {
        DX made(ObjectOfInspectionModule::enumTypeBaggage, DXTypes::DXSeries::enumPresentation,
                ImageType::enumOriginal, nPI);
        DX initialized;
        initialized.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1);
        initialized.Initialize(ObjectOfInspectionModule::enumTypeBaggage, DXTypes::DXSeries::enumPresentation,
                               ImageType::enumDerived, nPI);
        const auto nShape =
            nPI == ImagePixelMacro::enumMonochrome1 ? GeneralImageModule::enumInverse : GeneralImageModule::enumIdentity;
        EXPECT_EQ(made.GetPresentationLUTShape(), nShape);
        EXPECT_EQ(initialized.GetPresentationLUTShape(), nShape);
        EXPECT_EQ(initialized.GetPixelDataCharacteristics(), ImageType::enumDerived);
        EXPECT_EQ(initialized.GetOOIType(), ObjectOfInspectionModule::enumTypeBaggage);
        EXPECT_EQ(made.GetImageOrigin(), ImageCommon::enumMachine);
    }
}

TEST(DXValues, WindowLists)
{
    DX dx;
    ASSERT_TRUE(dx.SetWindowCenterAndWidth(FloatList({1, 2, 3}), FloatList({10, 20, 30})));
    // Lists of different lengths: refused, the old lists kept.
    EXPECT_FALSE(dx.SetWindowCenterAndWidth(FloatList({5, 6}), FloatList({50, 60, 70})));
    Array1D<float> vCenters, vWidths;
    EXPECT_TRUE(dx.GetWindowCenterAndWidth(vCenters, vWidths));
    EXPECT_TRUE(vCenters == FloatList({1, 2, 3}));
    // One pair replaces only the first.
    EXPECT_TRUE(dx.SetWindowCenterAndWidth(40.0f, 400.0f));
    dx.GetWindowCenterAndWidth(vCenters, vWidths);
    EXPECT_TRUE(vCenters == FloatList({40, 2, 3}));
    EXPECT_TRUE(vWidths == FloatList({400, 20, 30}));
    float fCenter = 0, fWidth = 0;
    EXPECT_TRUE(dx.GetWindowCenterAndWidth(fCenter, fWidth));
    EXPECT_EQ(fCenter, 40.0f);
    EXPECT_EQ(fWidth, 400.0f);
    // Two empty lists empty both.
    EXPECT_TRUE(dx.SetWindowCenterAndWidth(Array1D<float>(), Array1D<float>()));
    EXPECT_FALSE(dx.GetWindowCenterAndWidth(fCenter, fWidth));
    // One pair into empty lists makes one entry in each.
    EXPECT_TRUE(dx.SetWindowCenterAndWidth(7.0f, 70.0f));
    dx.GetWindowCenterAndWidth(vCenters, vWidths);
    EXPECT_TRUE(vCenters == FloatList({7}));
    EXPECT_TRUE(vWidths == FloatList({70}));

    // Centers without widths (only the record can hold them): the pair never goes into
    // an empty width list.
    DX lopsided;
    lopsided.GetImpl()->m_vWindowCenters = FloatList({1, 2});
    EXPECT_TRUE(lopsided.SetWindowCenterAndWidth(40.0f, 400.0f));
    EXPECT_TRUE(lopsided.GetImpl()->m_vWindowCenters == FloatList({40, 2}));
    EXPECT_TRUE(lopsided.GetImpl()->m_vWindowWidths == FloatList({400}));

    // The single explanation: an empty list becomes one entry, then entry 0 is replaced.
    DX explained;
    ASSERT_TRUE(explained.SetWindowCenterAndWidthExplanation(DcsLongString("soft")));
    Array1D<DcsLongString> vTexts;
    vTexts.SetSize(2, false);
    vTexts[0] = DcsLongString("a");
    vTexts[1] = DcsLongString("b");
    ASSERT_TRUE(explained.SetWindowCenterAndWidthExplanation(vTexts));
    ASSERT_TRUE(explained.SetWindowCenterAndWidthExplanation(DcsLongString("hard")));
    Array1D<DcsLongString> vRead;
    ASSERT_TRUE(explained.GetWindowCenterAndWidthExplanation(vRead));
    ASSERT_EQ(vRead.GetSize(), 2u);
    EXPECT_EQ(Text(vRead[0]), "hard");
    EXPECT_EQ(Text(vRead[1]), "b");
    EXPECT_TRUE(explained.DeleteWindowCenterAndWidthExplanation());
    EXPECT_FALSE(explained.GetWindowCenterAndWidthExplanation(vRead));
}

// The descriptor's number of entries is the length in 16 bits (65536 described as 0);
// a longer table is refused and leaves the item as it was.
TEST(DXValues, LUTDataAndDescriptor)
{
    struct Case {
        std::uint32_t nEntries;
        bool bResult;
        std::uint16_t nDescribed;
    };
    const Case cases[] = {{4096, true, 4096}, {65536, true, 0}, {65537, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEntries);
        DX dx;
        std::uint16_t nEntries = 0, nFirst = 0, nBits = 0;
        EXPECT_FALSE(dx.GetLUTDescriptor(nEntries, nFirst, nBits));
        EXPECT_FALSE(dx.SetFirstValueMapped(std::uint16_t(3)));
        EXPECT_FALSE(dx.SetLUTExplanation(DcsLongString("none")));
        EXPECT_EQ(Text(dx.GetLUTExplanation()), "");
        Array1D<unsigned short> vSmall;
        vSmall.SetSize(4, false);
        ASSERT_TRUE(dx.SetLUTData(vSmall, std::uint16_t(0), 16));
        Array1D<unsigned short> vData;
        ASSERT_TRUE(vData.SetSize(c.nEntries, false));
        for (std::uint32_t i = 0; i < c.nEntries; ++i)
            vData[i] = static_cast<unsigned short>(i);
        EXPECT_EQ(dx.SetLUTData(vData, std::uint16_t(10), 16), c.bResult);
        ASSERT_TRUE(dx.GetLUTDescriptor(nEntries, nFirst, nBits));
        EXPECT_EQ(nEntries, c.nDescribed);
        EXPECT_EQ(nFirst, c.bResult ? 10 : 0);
        EXPECT_EQ(nBits, 16);
        Array1D<unsigned short> vRead;
        ASSERT_TRUE(dx.GetLUTData(vRead));
        EXPECT_EQ(vRead.GetSize(), c.bResult ? c.nEntries : 4u);
        EXPECT_EQ(dx.GetVoiLutItems().GetSize(), 1u);
    }
    // The signed forms.
    DX dx;
    Array1D<short> vSigned;
    vSigned.SetSize(3, false);
    vSigned[2] = -5;
    ASSERT_TRUE(dx.SetLUTData(vSigned, std::int16_t(-100), 12));
    std::uint16_t nEntries = 0, nBits = 0;
    std::int16_t nFirst = 0;
    ASSERT_TRUE(dx.GetLUTDescriptor(nEntries, nFirst, nBits));
    EXPECT_EQ(nEntries, 3);
    EXPECT_EQ(nFirst, -100);
    EXPECT_TRUE(dx.SetFirstValueMapped(std::int16_t(-7)));
    EXPECT_TRUE(dx.GetFirstValueMapped(nFirst));
    EXPECT_EQ(nFirst, -7);
    Array1D<short> vRead;
    ASSERT_TRUE(dx.GetLUTData(vRead));
    EXPECT_EQ(vRead[2], -5);
    EXPECT_TRUE(dx.SetLUTExplanation(DcsLongString("curve")));
    EXPECT_EQ(Text(dx.GetLUTExplanation()), "curve");
    dx.DeleteLUTExplanation();
    EXPECT_EQ(Text(dx.GetLUTExplanation()), "");
}

TEST(DXValues, EqualityIgnoresTheDescriptiveTexts)
{
    DX a, b;
    DXTest::MakeValidDX(a);
    b = a;
    EXPECT_TRUE(a == b);
    b.SetDerivationDescription(DcsShortText("sharpened"));
    b.SetAcquisitionDeviceProcessingCode(DcsLongString("CODE"));
    EXPECT_TRUE(a == b);
    a.SetReportedPixelSpacing(0.1f, 0.2f);
    b.SetReportedPixelSpacing(0.100005f, 0.2f);
    EXPECT_TRUE(a == b);
    b.SetReportedPixelSpacing(0.1001f, 0.2f);
    EXPECT_FALSE(a == b);
    b.SetReportedPixelSpacing(0.1f, 0.2f);
    // The frame of reference counts only when both use one; the flag itself always.
    b.UseFrameOfReference();
    EXPECT_TRUE(a != b);
    a.UseFrameOfReference();
    EXPECT_TRUE(a == b);
    b.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.3"));
    EXPECT_FALSE(a == b);
    a.DeleteFrameOfReference();
    b.DeleteFrameOfReference();
    EXPECT_TRUE(a == b);
    // Optional values compare their presence, then their value.
    a.SetAcquisitionNumber(4);
    EXPECT_FALSE(a == b);
    b.SetAcquisitionNumber(5);
    EXPECT_FALSE(a == b);
    b.SetAcquisitionNumber(4);
    EXPECT_TRUE(a == b);
    b.GetRedLUT().SetSize(2, false);
    EXPECT_FALSE(a == b);
    DX copy(b);
    EXPECT_TRUE(copy == b);
}

TEST(DXValues, FreeMemoryRestoresEveryDefault)
{
    DX dx;
    DXTest::MakeValidDX(dx);
    const DcsUniqueIdentifier oldFrame = dx.GetFrameOfReferenceUID();
    dx.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation);
    dx.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1);
    dx.SetWindowCenterAndWidth(4, 5);
    dx.SetBurnedInAnnotation(true);
    dx.SetPixelSpacing(1, 2, DcsLongString("Geometry"));
    dx.SetContentDateAndTime(DcsDate("20000101"), DcsTime("101010"));
    dx.SetImageOrigin(ImageCommon::enumSynthetic);
    dx.SetImagePosition(5, 5, 5);
    dx.UseFrameOfReference();
    dx.GetBlueLUT().SetSize(3, false);
    dx.FreeMemory();
    DX fresh;
    // The content time has microseconds: the two were taken apart.
    fresh.SetContentDateAndTime(dx.GetContentDate(), dx.GetContentTime());
    // The shared values take new UIDs; every part of the DX's own is as new.
    EXPECT_TRUE(*dx.GetImpl() == *fresh.GetImpl());
    EXPECT_TRUE(static_cast<const ScanCommon&>(dx) == fresh);
    EXPECT_TRUE(static_cast<const XRayGenerationUser&>(dx) == fresh);
    EXPECT_TRUE(static_cast<const ImageCommonUser&>(dx) == fresh);
    EXPECT_TRUE(static_cast<const DXDetectorUser&>(dx) == fresh);
    EXPECT_TRUE(static_cast<const AcquisitionContextUser&>(dx) == fresh);
    EXPECT_FALSE(dx.GetFrameOfReferenceUID() == oldFrame);
    EXPECT_FALSE(dx.GetFrameOfReferenceUID().IsEmpty());
    EXPECT_EQ(dx.GetPresentationLUTShape(), GeneralImageModule::enumIdentity);
    EXPECT_EQ(Text(dx.GetContentDate()), Text(DcsDate::Today()));
    EXPECT_EQ(dx.GetImageOrigin(), ImageCommon::enumMachine);
    EXPECT_EQ(dx.GetXRayData().GetImageDataType(), ImageDataBase::enumUndefinedDataType);
    EXPECT_EQ(dx.GetBlueLUT().GetSize(), 0u);
    EXPECT_FALSE(dx.HasPixelSpacing());
}

TEST(DXValues, SopClassFromIntentAndPixelType)
{
    struct Case {
        ImageDataBase::IMAGE_DATA_TYPE nType;
        std::string strPresentation;
        std::string strProcessing;
    };
    const std::string strBase = "1.2.840.10008.5.1.4.1.1.501.2.";
    const Case cases[] = {
        {ImageDataBase::enumUndefinedDataType, "", ""},
        {ImageDataBase::enumUnsigned8Bit, strBase + "1", strBase + "2"},
        {ImageDataBase::enumSigned8Bit, strBase + "1", strBase + "2"},
        {ImageDataBase::enumUnsigned16Bit, strBase + "1", strBase + "2"},
        {ImageDataBase::enumSigned16Bit, strBase + "1", strBase + "2"},
        {ImageDataBase::enumUnsigned32Bit, strBase + "1.1", strBase + "2.1"},
        {ImageDataBase::enumSigned32Bit, strBase + "1.1", strBase + "2.1"},
        {ImageDataBase::enumUnsigned64Bit, strBase + "1.2", strBase + "2.2"},
        {ImageDataBase::enumSigned64Bit, strBase + "1.2", strBase + "2.2"},
        {ImageDataBase::enumFloat, strBase + "1.3", strBase + "2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        DX dx;
        if (c.nType != ImageDataBase::enumUndefinedDataType) {
            ASSERT_TRUE(dx.GetXRayData().Allocate(c.nType, 2, 2));
        }
        EXPECT_EQ(Text(dx.GetSopClassUID()), c.strProcessing);
        dx.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation);
        EXPECT_EQ(Text(dx.GetSopClassUID()), c.strPresentation);
        dx.GetImpl()->m_nPresentationIntent = DXTypes::DXSeries::enumUnknownPresentationIntentType;
        EXPECT_EQ(Text(dx.GetSopClassUID()), "");
    }
}
