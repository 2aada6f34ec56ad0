// The AIT3D image frame type: strict and lenient reads over a table of items, the
// per-value validation, SetFrameType's refusals, the getters on an empty frame type,
// the write, copying and comparison.
#include <gtest/gtest.h>

#include "../ct/CtTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/ait/AIT3DImageFrameType.h"
#include "modules/CommonImageDescription.h"

using namespace ZORVA;
using namespace CtTest;
using AIT3DTypes::AIT3DImage;
using AIT3DTypes::AIT3DImageFrameType;

namespace {

const std::vector<Elem> kDescription = {{0x0008, 0x9205, "CS", {"MONOCHROME"}},
                                        {0x0008, 0x9206, "CS", {"VOLUME"}},
                                        {0x0008, 0x9207, "CS", {"NONE"}}};

std::vector<Elem> FrameTypeItem(const std::vector<std::string>& frameType)
{
    return Join({{0x0008, 0x9007, "CS", frameType}}, kDescription);
}

std::vector<int> Codes(const AIT3DImageFrameType& frameType)
{
    return {frameType.GetPixelDataCharacteristics(), frameType.GetImageCharacteristics(), frameType.GetImageFlavor(),
            frameType.GetDerivedPixelContrast()};
}

std::string SqErr(const std::string& text)
{
    return Err(text, "SQ", 0x0018, 0x9329);
}

std::string FtErr(const std::string& text)
{
    return ItemErr(text, 0x0018, 0x9329, "CS", 0x0008, 0x9007);
}

}  // namespace

TEST(AIT3DImageFrameType, ReadsTable)
{
    struct Case {
        const char* pName;
        std::vector<std::vector<Elem>> items;  // none: no sequence
        bool bSequence;
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::vector<int> codes;  // after the strict read
    };
    const std::vector<Case> cases = {
        {"valid with empty value 2", {FrameTypeItem({"DERIVED", "", "VOLUME", "SUBTRACTION"})}, true, true, {}, true, {},
         {2, 1, 2, 8}},
        {"CNT_AMP projection", {FrameTypeItem({"ORIGINAL", "CNT_AMP", "PROJECTION", "NONE"})}, true, true, {}, true, {},
         {1, 2, 1, 9}},
        {"MIXED is not a frame value", {FrameTypeItem({"MIXED", "CNT_AMP", "ORIGINAL", "MIXED"})}, true, true, {}, true, {},
         {0, 2, 0, 0}},
        {"no sequence", {}, false, false, {SqErr("Missing required attribute AIT 3D Image Frame Type Sequence")},
         true, {}, {0, 0, 0, 0}},
        {"two items",
         {FrameTypeItem({"DERIVED", "", "VOLUME", "NONE"}), FrameTypeItem({"DERIVED", "", "VOLUME", "NONE"})},
         true,
         false,
         {SqErr("AIT 3D Image Frame Type Sequence must have 1 item")},
         false,
         {SqErr("AIT 3D Image Frame Type Sequence must have 1 item")},
         {0, 0, 0, 0}},
        {"no Frame Type", {kDescription}, true, false, {FtErr("Missing required attribute Frame Type")}, true, {},
         {0, 0, 0, 0}},
        {"three Frame Type values",
         {FrameTypeItem({"DERIVED", "", "VOLUME"})},
         true,
         false,
         {FtErr("Frame Type must have 4 values")},
         true,
         {FtErr("Frame Type must have 4 values")},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.bSequence)
            AddSequence(manager, 0x0018, 0x9329, c.items);
        AIT3DImageFrameType strict;
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.bStrict);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Codes(strict), c.codes);

        AIT3DImageFrameType lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
    }
}

TEST(AIT3DImageFrameType, MissingFrameTypeStillReadsDescription)
{
    AttributeManager manager;
    AddSequence(manager, 0x0018, 0x9329, {kDescription});
    AIT3DImageFrameType frameType;
    ErrorLog log;
    EXPECT_FALSE(frameType.SetAttributes(manager, log));
    EXPECT_EQ(frameType.GetCommonImageDescription()->GetPixelPresentationAsString(), DcsString("MONOCHROME"));
}

TEST(AIT3DImageFrameType, ValidatesEachValue)
{
    struct Case {
        std::vector<std::string> values;
        std::vector<std::string> errors;
    };
    const std::string v1 = "Frame Type value 1 (Pixel Data Characteristics) is invalid";
    const std::string v2 = "Frame Type value 2 (Image Charcteristics) is invalid";
    const std::string v3 = "Frame Type value 3 (Image Flavor) is invalid";
    const std::string v4 = "Frame Type value 4 (Derived Pixel Contrast) is invalid";
    const std::vector<Case> cases = {
        {{"DERIVED", "", "VOLUME", "SUBTRACTION"}, {}},
        {{"MIXED", "CNT_AMP", "ORIGINAL", "MIXED"}, {FtErr(v1), FtErr(v3), FtErr(v4)}},
        {{"ORIGINAL", "HIGH ENERGY", "VOLUME", "NONE"}, {FtErr(v2)}},
        {{}, {FtErr("Frame Type is required")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.empty() ? std::string("none") : c.values[0]);
        AttributeManager manager;
        AddSequence(manager, 0x0018, 0x9329, {c.values.empty() ? kDescription : FrameTypeItem(c.values)});
        AIT3DImageFrameType frameType;
        ErrorLog readLog;
        frameType.UpdateAttributes(manager, readLog);
        ErrorLog log;
        EXPECT_EQ(frameType.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(AIT3DImageFrameType, SetFrameTypeRules)
{
    AIT3DImageFrameType frameType;
    // Value 2 may be any code: 7 stores the empty text.
    EXPECT_TRUE(frameType.SetFrameType(AIT3DImage::enumDerived, static_cast<AIT_IMAGE_CHARACTERISTICS>(7),
                                       AIT3DImage::enumVolume, AIT3DImage::enumNone));
    DcsString s1, s2, s3, s4;
    ASSERT_TRUE(frameType.GetFrameType(s1, s2, s3, s4));
    EXPECT_EQ(Text(s1), "DERIVED");
    EXPECT_EQ(Text(s2), "");
    EXPECT_EQ(frameType.GetImageCharacteristics(), enumEmptyAITImageCharacteristics);
    // Refused: the image's MIXED values, codes outside the tables; nothing changes.
    const AIT3DImageFrameType before(frameType);
    EXPECT_FALSE(frameType.SetFrameType(AIT3DImage::enumDerived, enumCNT_AMP, AIT3DImage::enumVolume,
                                        AIT3DImage::enumMixedContrast));
    EXPECT_FALSE(frameType.SetFrameType(AIT3DImage::enumMixed, enumCNT_AMP, AIT3DImage::enumVolume,
                                        AIT3DImage::enumNone));
    EXPECT_FALSE(frameType.SetFrameType(AIT3DImage::enumOriginal, enumCNT_AMP,
                                        static_cast<AIT3DImage::IMAGE_FLAVOR>(-1), AIT3DImage::enumNone));
    EXPECT_FALSE(frameType.SetFrameType(AIT3DImage::enumOriginal, enumCNT_AMP, AIT3DImage::enumVolume,
                                        static_cast<AIT3DImage::DERIVED_PIXEL_CONTRAST>(2147483647)));
    EXPECT_TRUE(frameType == before);
    EXPECT_TRUE(frameType.SetFrameType(AIT3DImage::enumOriginal, enumCNT_CPX_AMP, AIT3DImage::enumProjection,
                                       AIT3DImage::enumAddition));
    EXPECT_EQ(Codes(frameType), (std::vector<int>{1, 3, 1, 1}));
}

TEST(AIT3DImageFrameType, EmptyFrameTypeGetters)
{
    const AIT3DImageFrameType frameType;
    EXPECT_EQ(Codes(frameType), (std::vector<int>{0, 0, 0, 0}));
    AIT3DImage::PIXEL_DATA_CHARACTERISTICS n1 = AIT3DImage::enumMixed;
    AIT_IMAGE_CHARACTERISTICS n2 = enumCNT_AMP;
    AIT3DImage::IMAGE_FLAVOR n3 = AIT3DImage::enumVolume;
    AIT3DImage::DERIVED_PIXEL_CONTRAST n4 = AIT3DImage::enumMasked;
    EXPECT_FALSE(frameType.GetFrameType(n1, n2, n3, n4));
    EXPECT_EQ(n1, AIT3DImage::enumMixed);
    EXPECT_EQ(n4, AIT3DImage::enumMasked);
    DcsString s1("x"), s2, s3, s4;
    EXPECT_FALSE(frameType.GetFrameType(s1, s2, s3, s4));
    EXPECT_EQ(Text(s1), "x");
}

TEST(AIT3DImageFrameType, WritesOneItemAndReadsBack)
{
    AIT3DImageFrameType frameType;
    ASSERT_TRUE(frameType.SetFrameType(AIT3DImage::enumDerived, enumEmptyAITImageCharacteristics,
                                       AIT3DImage::enumVolume, AIT3DImage::enumSubtraction));
    frameType.GetCommonImageDescription()->SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    frameType.GetCommonImageDescription()->SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    frameType.GetCommonImageDescription()->SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(frameType.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{});
    ASSERT_EQ(ItemCount(manager, 0x0018, 0x9329), 1u);
    AttributeManager* pItem = Item(manager, 0x0018, 0x9329);
    std::string vr;
    EXPECT_EQ(Values(*pItem, 0x0008, 0x9007, &vr), (std::vector<std::string>{"DERIVED", "", "VOLUME", "SUBTRACTION"}));
    EXPECT_EQ(vr, "CS");

    AIT3DImageFrameType back;
    EXPECT_TRUE(back.SetAttributes(manager, log));
    EXPECT_TRUE(back == frameType);
    EXPECT_TRUE(back.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{});

    // A different pixel presentation alone makes them unequal.
    back.GetCommonImageDescription()->SetPixelPresentation(CommonImageDescription::enumPresentationColor);
    EXPECT_TRUE(back != frameType);
    back = frameType;
    EXPECT_TRUE(back == frameType);
    frameType.FreeMemory();
    EXPECT_EQ(Codes(frameType), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(back != frameType);
}

TEST(AIT3DImageFrameType, WriteFailsWhenTheFrameTypeIsRefused)
{
    // A value read as it stood that breaks the CS rules is not written silently.
    AttributeManager manager;
    AddSequence(manager, 0x0018, 0x9329, {FrameTypeItem({"derived", "", "VOLUME", "NONE"})});
    AIT3DImageFrameType frameType;
    ErrorLog log;
    frameType.UpdateAttributes(manager, log);
    AttributeManager out;
    ErrorLog writeLog;
    EXPECT_FALSE(frameType.GetAttributes(out, writeLog));
    EXPECT_EQ(Errors(writeLog), std::vector<std::string>{FtErr("Frame Type is invalid")});
}
