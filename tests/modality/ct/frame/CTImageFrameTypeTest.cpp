// The CT image frame type item: reads, write, validation, the four-value setter and
// its refusals, the basis materials, copying and comparison.
#include <gtest/gtest.h>

#include <climits>

#include "FrameTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/ct/CTImageFrameType.h"
#include "modules/CodeSequence.h"
#include "modules/CommonImageDescription.h"

using namespace ZORVA;
using namespace CtTest;
using CTTypes::CTImage;
using CTTypes::CTImageFrameType;

namespace {

std::vector<Elem> FrameItem(const std::vector<std::string>& values)
{
    return Join(Description(), {{0x0008, 0x9007, "CS", values}});
}

AttributeManager FrameTypeGroup(const std::vector<std::vector<Elem>>& items, bool bSequence = true)
{
    AttributeManager group;
    if (bSequence)
        AddSequence(group, 0x0018, 0x9329, items);
    return group;
}

// A group whose frame type item also holds a Basis Materials Code Sequence.
AttributeManager GroupWithBasis(size_t nBasisItems)
{
    AttributeManager group = FrameTypeGroup({FrameItem(Original())});
    AttributeManager* pItem = Item(group, 0x0018, 0x9329);
    std::vector<std::vector<Elem>> items(nBasisItems, BasisCode());
    if (pItem)
        AddSequence(*pItem, 0x4010, 0x1045, items);
    return group;
}

struct Codes {
    CTImage::PIXEL_DATA_CHARACTERISTICS n1 = CTImage::enumUnknownPixelDataCharacteristics;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2 = ImageCharacteristics::enumUnknownOOIImageCharacteristics;
    CTImage::IMAGE_FLAVOR n3 = CTImage::enumUnknownImageFlavor;
    CTImage::DERIVED_PIXEL_CONTRAST n4 = CTImage::enumUnknownDerivedPixelContrast;
};

std::vector<int> CodesOf(const CTImageFrameType& frameType)
{
    Codes c;
    if (!frameType.GetFrameType(c.n1, c.n2, c.n3, c.n4))
        return {};
    return {int(c.n1), int(c.n2), int(c.n3), int(c.n4)};
}

}  // namespace

TEST(CTImageFrameType, ReadsTable)
{
    const std::string kOneItem = Err("CT Image Frame Type Sequence must have 1 item", "SQ", 0x0018, 0x9329);
    const std::string kFourValues = ItemErr("Frame Type must have 4 values", 0x0018, 0x9329, "CS", 0x0008, 0x9007);
    struct Case {
        const char* pName;
        std::vector<std::vector<Elem>> items;
        bool bSequence;
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::vector<int> codes;  // after the strict read
    };
    const std::vector<Case> cases = {
        {"ORIGINAL", {FrameItem(Original())}, true, true, {}, true, {}, {1, 1, 2, 9}},
        {"DERIVED", {FrameItem(Derived())}, true, true, {}, true, {}, {2, 1, 2, 1}},
        {"MIXED contrast",
         {FrameItem({"DERIVED", "MU", "PROJECTION", "MIXED"})},
         true,
         true,
         {},
         true,
         {},
         {2, 10, 1, 0}},
        {"MIXED pixel data", {FrameItem({"MIXED", "MU", "PROJECTION", "NONE"})}, true, true, {}, true, {}, {0, 10, 1, 9}},
        {"three values",
         {FrameItem({"ORIGINAL", "HIGH ENERGY", "VOLUME"})},
         true,
         false,
         {kFourValues},
         true,
         {kFourValues},
         {}},
        {"Frame Type without values",
         {FrameItem({})},
         true,
         false,
         {kFourValues},
         true,
         {},
         {}},
        {"no Frame Type",
         {Description()},
         true,
         false,
         {ItemErr("Missing required attribute Frame Type", 0x0018, 0x9329, "CS", 0x0008, 0x9007)},
         true,
         {},
         {}},
        {"no sequence",
         {},
         false,
         false,
         {Err("Missing required attribute CT Image Frame Type Sequence", "SQ", 0x0018, 0x9329)},
         true,
         {},
         {}},
        {"two items", {FrameItem(Original()), FrameItem(Original())}, true, false, {kOneItem}, false, {kOneItem}, {}},
        {"no item", {}, true, false, {kOneItem}, false, {kOneItem}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group = FrameTypeGroup(c.items, c.bSequence);
        CTImageFrameType strict;
        ASSERT_TRUE(strict.SetFrameType(CTImage::enumDerived, ImageCharacteristics::enumLowEnergy,
                                        CTImage::enumProjection, CTImage::enumMaximum));
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(group, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(CodesOf(strict), c.codes);

        // The lenient read keeps what it does not find (and a miscounted Frame Type).
        CTImageFrameType lenient;
        ASSERT_TRUE(lenient.SetFrameType(CTImage::enumDerived, ImageCharacteristics::enumLowEnergy,
                                         CTImage::enumProjection, CTImage::enumMaximum));
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(group, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(CodesOf(lenient), c.codes.empty() ? std::vector<int>({2, 2, 1, 4}) : c.codes);
    }
}

TEST(CTImageFrameType, BasisMaterials)
{
    for (size_t nItems : {0u, 1u, 2u}) {
        SCOPED_TRACE(nItems);
        AttributeManager group = GroupWithBasis(nItems);
        CTImageFrameType frameType;
        ErrorLog log;
        EXPECT_TRUE(frameType.SetAttributes(group, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(frameType.GetBasisMaterialsCodeSequence() != nullptr, nItems == 1);
        if (nItems == 1) {
            EXPECT_EQ(Text(frameType.GetBasisMaterialsCodeSequence()->GetCodeValue()), "113101");
        }
    }

    // Copies are independent; one with and one without basis materials differ.
    AttributeManager group = GroupWithBasis(1);
    CTImageFrameType a;
    ErrorLog log;
    ASSERT_TRUE(a.SetAttributes(group, log));
    CTImageFrameType b(a);
    EXPECT_TRUE(a == b);
    b.DeleteBasisMaterialsCodeSequence();
    EXPECT_TRUE(a.GetBasisMaterialsCodeSequence());
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    b.GetBasisMaterialsCodeSequence()->SetCodeValue(DcsShortString("113102"));
    EXPECT_TRUE(a != b);
    EXPECT_EQ(Text(a.GetBasisMaterialsCodeSequence()->GetCodeValue()), "113101");
    CodeSequence copy;
    EXPECT_TRUE(b.GetBasisMaterialsCodeSequence(copy));
    EXPECT_EQ(Text(copy.GetCodeValue()), "113102");
    CTImageFrameType none;
    EXPECT_FALSE(none.GetBasisMaterialsCodeSequence(copy));
    none.AllocateBasisMaterialsCodeSequence();
    ASSERT_TRUE(none.GetBasisMaterialsCodeSequence());
    EXPECT_TRUE(none.GetBasisMaterialsCodeSequence()->IsEmpty());
    EXPECT_TRUE(none.SetBasisMaterialsCodeSequence(copy));
    EXPECT_EQ(Text(none.GetBasisMaterialsCodeSequence()->GetCodeValue()), "113102");
}

TEST(CTImageFrameType, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        AttributeManager group;
        std::vector<std::string> validateErrors;
        size_t nBasisItems;
    };
    std::vector<Case> cases;
    cases.push_back({"ORIGINAL with basis materials", GroupWithBasis(1), {}, 1});
    cases.push_back({"DERIVED", FrameTypeGroup({FrameItem(Derived())}), {}, 0});
    cases.push_back({"MIXED contrast",
                     FrameTypeGroup({FrameItem({"DERIVED", "MU", "PROJECTION", "MIXED"})}),
                     {Err("Frame Type is invalid", "CS", 0x0008, 0x9007)},
                     0});
    cases.push_back({"lower-case flavor",
                     FrameTypeGroup({FrameItem({"ORIGINAL", "MU", "volume", "NONE"})}),
                     {Err("Frame Type is invalid", "CS", 0x0008, 0x9007)},
                     0});
    cases.push_back({"unknown OOI text",
                     FrameTypeGroup({FrameItem({"ORIGINAL", "HIGH", "VOLUME", "NONE"})}),
                     {Err("Frame Type is invalid", "CS", 0x0008, 0x9007)},
                     0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTImageFrameType frameType;
        ErrorLog readLog;
        ASSERT_TRUE(frameType.SetAttributes(c.group, readLog));
        AttributeManager group;
        ErrorLog log;
        EXPECT_TRUE(frameType.GetAttributes(group, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        AttributeManager* pSource = Item(c.group, 0x0018, 0x9329);
        AttributeManager* pItem = Item(group, 0x0018, 0x9329);
        ASSERT_TRUE(pSource && pItem);
        for (const Elem& e : FrameItem({})) {
            std::string vr;
            EXPECT_EQ(Values(*pItem, e.nGroup, e.nElement, &vr), Values(*pSource, e.nGroup, e.nElement));
            EXPECT_EQ(vr, "CS");
        }
        EXPECT_EQ(ItemCount(*pItem, 0x4010, 0x1045), c.nBasisItems);
        // What was written reads back into an equal object.
        CTImageFrameType back;
        EXPECT_TRUE(back.SetAttributes(group, log));
        EXPECT_TRUE(back == frameType);
        ErrorLog validateLog;
        EXPECT_EQ(frameType.IsValid(group, validateLog), c.validateErrors.empty());
        EXPECT_EQ(Errors(validateLog), c.validateErrors);
    }

    // An object without values writes one item without Frame Type, silently, and
    // fails the check.
    CTImageFrameType empty;
    AttributeManager group;
    ErrorLog log;
    EXPECT_TRUE(empty.GetAttributes(group, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    ASSERT_EQ(ItemCount(group, 0x0018, 0x9329), 1u);
    EXPECT_FALSE(Item(group, 0x0018, 0x9329)->HasAttribute(Tag(0x0008, 0x9007)));
    EXPECT_FALSE(empty.IsValid(group, log));
    ASSERT_FALSE(Errors(log).empty());
    EXPECT_EQ(Errors(log)[0], Err("Frame Type is required", "CS", 0x0008, 0x9007));
}

TEST(CTImageFrameType, SetFrameTypeRefusesCodesOutsideItsTables)
{
    const Codes kGood = {CTImage::enumOriginal, ImageCharacteristics::enumHighEnergy, CTImage::enumVolume,
                         CTImage::enumNone};
    std::vector<Codes> refused;
    for (int n : {-1, 0, 13, INT_MAX}) {
        Codes c = kGood;
        c.n1 = static_cast<CTImage::PIXEL_DATA_CHARACTERISTICS>(n);
        refused.push_back(c);
        c = kGood;
        c.n2 = static_cast<ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS>(n);
        refused.push_back(c);
        c = kGood;
        c.n3 = static_cast<CTImage::IMAGE_FLAVOR>(n);
        refused.push_back(c);
        c = kGood;
        c.n4 = static_cast<CTImage::DERIVED_PIXEL_CONTRAST>(n);
        refused.push_back(c);
    }
    Codes c = kGood;
    c.n1 = CTImage::enumMixed;  // the image's code, not a frame type's
    refused.push_back(c);
    c = kGood;
    c.n3 = static_cast<CTImage::IMAGE_FLAVOR>(3);
    refused.push_back(c);
    for (int n : {10, 11, 12}) {
        c = kGood;
        c.n4 = static_cast<CTImage::DERIVED_PIXEL_CONTRAST>(n);
        refused.push_back(c);
    }
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        CTImageFrameType frameType;
        ASSERT_TRUE(frameType.SetFrameType(CTImage::enumDerived, ImageCharacteristics::enumMu, CTImage::enumProjection,
                                           CTImage::enumSubtraction));
        EXPECT_FALSE(frameType.SetFrameType(refused[i].n1, refused[i].n2, refused[i].n3, refused[i].n4));
        EXPECT_EQ(CodesOf(frameType), (std::vector<int>{2, 10, 1, 8}));
    }
    CTImageFrameType frameType;
    EXPECT_EQ(CodesOf(frameType), std::vector<int>());
    EXPECT_TRUE(frameType.SetFrameType(kGood.n1, kGood.n2, kGood.n3, kGood.n4));
    DcsString s1, s2, s3, s4;
    EXPECT_TRUE(frameType.GetFrameType(s1, s2, s3, s4));
    EXPECT_EQ(Text(s1) + "|" + Text(s2) + "|" + Text(s3) + "|" + Text(s4), "ORIGINAL|HIGH ENERGY|VOLUME|NONE");

    // The description is held by value.
    CommonImageDescription description;
    ASSERT_TRUE(description.SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome));
    EXPECT_TRUE(frameType.SetCommonImageDescription(description));
    CommonImageDescription got;
    EXPECT_TRUE(frameType.GetCommonImageDescription(got));
    EXPECT_TRUE(got == description);
    EXPECT_EQ(frameType.GetCommonImageDescription()->GetPixelPresentation(),
              CommonImageDescription::enumPresentationMonochrome);
    frameType.FreeMemory();
    EXPECT_EQ(CodesOf(frameType), std::vector<int>());
    EXPECT_EQ(frameType.GetCommonImageDescription()->GetPixelPresentation(),
              CommonImageDescription::enumUnknownPixelPresentation);
}
