// The CT X-ray details item: reads whose requirements follow the Frame Type of the
// functional group item, write, validation, the setters' refusals, the focal spot
// size forms, copying and comparison.
#include <gtest/gtest.h>

#include <climits>

#include "FrameTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/ct/CTXRayDetails.h"

using namespace ZORVA;
using namespace CtTest;
using CTTypes::CTXRayDetails;

namespace {

enum FRAME { enumNoFrameType, enumOriginalFrame, enumDerivedFrame, enumThreeValues, enumTwoItems, enumNoFrameTypeValue };

const std::vector<Elem>& FullItem()
{
    static const std::vector<Elem> elements = {{0x0018, 0x0060, "DS", {"120"}},
                                               {0x0018, 0x1190, "DS", {"0.5", "1.2"}},
                                               {0x0018, 0x1160, "SH", {"WEDGE"}},
                                               {0x0018, 0x7050, "CS", {"ALUMINUM", "COPPER"}}};
    return elements;
}

// A functional group item: the frame type as asked, then the X-ray details items.
AttributeManager DetailsGroup(FRAME nFrame, const std::vector<std::vector<Elem>>& items, bool bSequence = true)
{
    AttributeManager group;
    switch (nFrame) {
    case enumOriginalFrame:
        AddFrameType(group, Original());
        break;
    case enumDerivedFrame:
        AddFrameType(group, Derived());
        break;
    case enumThreeValues:
        AddFrameType(group, {"ORIGINAL", "HIGH ENERGY", "VOLUME"});
        break;
    case enumTwoItems:
        AddSequence(group, 0x0018, 0x9329, {{{0x0008, 0x9007, "CS", Original()}}, {}});
        break;
    case enumNoFrameTypeValue:
        AddFrameType(group, {}, false);
        break;
    case enumNoFrameType:
        break;
    }
    if (bSequence)
        AddSequence(group, 0x0018, 0x9325, items);
    return group;
}

std::string ItemErr9325(const std::string& text, const char* pVR, uint16_t nElement)
{
    return ItemErr(text, 0x0018, 0x9325, pVR, 0x0018, nElement);
}

}  // namespace

TEST(CTXRayDetails, ReadsTable)
{
    const std::string kMissingKVP = ItemErr9325("Missing required attribute KVP", "DS", 0x0060);
    const std::string kMissingFocal = ItemErr9325("Missing required attribute Focal Spot Size", "DS", 0x1190);
    const std::string kMissingType = ItemErr9325("Missing required attribute Filter Type", "SH", 0x1160);
    const std::string kMissingMaterial = ItemErr9325("Missing required attribute Filter Material", "CS", 0x7050);
    const std::string kFocalCount = ItemErr9325("Focal Spot Size must have 1 or 2 values", "DS", 0x1190);
    const std::string kMaterialCount = ItemErr9325("Filter Material must have at least 1 value", "CS", 0x7050);
    const std::string kOneItem = Err("CT X-Ray Details Sequence must have 1 item", "SQ", 0x0018, 0x9325);
    struct Case {
        const char* pName;
        FRAME nFrame;
        std::vector<std::vector<Elem>> items;
        bool bSequence;
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
    };
    const std::vector<Case> cases = {
        {"empty item, no frame type", enumNoFrameType, {{}}, true, true, {}, true, {}},
        {"empty item, DERIVED", enumDerivedFrame, {{}}, true, true, {}, true, {}},
        {"empty item, ORIGINAL",
         enumOriginalFrame,
         {{}},
         true,
         false,
         {kMissingKVP, kMissingFocal, kMissingType, kMissingMaterial},
         true,
         {}},
        {"ORIGINAL, filter NONE without materials",
         enumOriginalFrame,
         {{{0x0018, 0x0060, "DS", {"120"}}, {0x0018, 0x1190, "DS", {"0.5"}}, {0x0018, 0x1160, "SH", {"NONE"}}}},
         true,
         true,
         {},
         true,
         {}},
        {"ORIGINAL, full", enumOriginalFrame, {FullItem()}, true, true, {}, true, {}},
        {"ORIGINAL with three Frame Type values",
         enumThreeValues,
         {{}},
         true,
         true,
         {Err("Frame Type must have 4 values", "CS", 0x0008, 0x9007)},
         true,
         {Err("Frame Type must have 4 values", "CS", 0x0008, 0x9007)}},
        {"frame type sequence with two items",
         enumTwoItems,
         {{}},
         true,
         true,
         {Err("CT Image Frame Type Sequence must have one item", "SQ", 0x0018, 0x9329)},
         true,
         {Err("CT Image Frame Type Sequence must have one item", "SQ", 0x0018, 0x9329)}},
        {"frame type item without Frame Type",
         enumNoFrameTypeValue,
         {{}},
         true,
         true,
         {Err("Frame Type not found", "CS", 0x0008, 0x9007)},
         true,
         {Err("Frame Type not found", "CS", 0x0008, 0x9007)}},
        {"three focal spot sizes, ORIGINAL",
         enumOriginalFrame,
         {With(FullItem(), {0x0018, 0x1190, "DS", {"0.5", "1.2", "2"}})},
         true,
         false,
         {kFocalCount},
         true,
         {kFocalCount}},
        {"three focal spot sizes, DERIVED",
         enumDerivedFrame,
         {With(FullItem(), {0x0018, 0x1190, "DS", {"0.5", "1.2", "2"}})},
         true,
         true,
         {kFocalCount},
         true,
         {kFocalCount}},
        {"KVP with two values, DERIVED",
         enumDerivedFrame,
         {With(FullItem(), {0x0018, 0x0060, "DS", {"120", "140"}})},
         true,
         true,
         {ItemErr9325("KVP must have 1 value", "DS", 0x0060)},
         true,
         {ItemErr9325("KVP must have 1 value", "DS", 0x0060)}},
        {"materials without values, DERIVED",
         enumDerivedFrame,
         {With(FullItem(), {0x0018, 0x7050, "CS", {}})},
         true,
         true,
         {kMaterialCount},
         true,
         {kMaterialCount}},
        {"no sequence",
         enumOriginalFrame,
         {},
         false,
         false,
         {Err("Missing required attribute CT X-Ray Details Sequence", "SQ", 0x0018, 0x9325)},
         true,
         {}},
        {"two items", enumNoFrameType, {FullItem(), FullItem()}, true, false, {kOneItem}, false, {kOneItem}},
        {"no item", enumNoFrameType, {}, true, false, {kOneItem}, false, {kOneItem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group = DetailsGroup(c.nFrame, c.items, c.bSequence);
        CTXRayDetails strict;
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(group, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        CTXRayDetails lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(group, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
    }
}

TEST(CTXRayDetails, ReadValuesAndLenientOverlay)
{
    AttributeManager group = DetailsGroup(enumOriginalFrame, {FullItem()});
    CTXRayDetails details;
    ErrorLog log;
    ASSERT_TRUE(details.SetAttributes(group, log));
    EXPECT_EQ(details.GetKVP(), 120.0f);
    EXPECT_EQ(Text(details.GetKVPAsString()), "120");
    EXPECT_TRUE(details.HasTwoFocalSpotSizes());
    float fSmall = 0;
    float fLarge = 0;
    EXPECT_TRUE(details.GetFocalSpotSizes(fSmall, fLarge));
    EXPECT_FLOAT_EQ(fSmall, 0.5f);
    EXPECT_FLOAT_EQ(fLarge, 1.2f);
    EXPECT_EQ(details.GetFilterType(), CTXRayDetails::enumWedge);
    Array1D<CTXRayDetails::FILTER_MATERIAL> materials;
    EXPECT_TRUE(details.GetFilterMaterials(materials));
    ASSERT_EQ(materials.GetSize(), 2u);
    EXPECT_EQ(materials[0], CTXRayDetails::enumAluminum);
    EXPECT_EQ(materials[1], CTXRayDetails::enumCopper);

    // A lenient read of one focal spot size clears the second; absent values stay.
    AttributeManager one = DetailsGroup(enumNoFrameType, {{{0x0018, 0x1190, "DS", {"0.8"}}}});
    EXPECT_TRUE(details.UpdateAttributes(one, log));
    EXPECT_TRUE(details.HasOneFocalSpotSize());
    EXPECT_FALSE(details.HasTwoFocalSpotSizes());
    EXPECT_FLOAT_EQ(details.GetFocalSpotSize(), 0.8f);
    EXPECT_EQ(Text(details.GetKVPAsString()), "120");
    EXPECT_EQ(details.GetFilterMaterialsAsString().GetSize(), 2u);
    EXPECT_EQ(Errors(log), std::vector<std::string>());

    // A strict read empties first.
    AttributeManager empty = DetailsGroup(enumNoFrameType, {{}});
    EXPECT_TRUE(details.SetAttributes(empty, log));
    EXPECT_EQ(Text(details.GetKVPAsString()), "");
    EXPECT_FALSE(details.HasOneFocalSpotSize());
    EXPECT_EQ(details.GetFilterMaterialsAsString().GetSize(), 0u);
}

TEST(CTXRayDetails, WriteTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> item;
        bool bWritten;
        std::vector<std::string> errors;
        std::vector<Elem> expected;  // the attributes of the written item with their VRs
    };
    const std::vector<Case> cases = {
        {"full", FullItem(), true, {}, FullItem()},
        {"nothing", {}, true, {}, {}},
        {"one focal spot size",
         {{0x0018, 0x1190, "DS", {"0.5"}}},
         true,
         {},
         {{0x0018, 0x1190, "DS", {"0.5"}}}},
        // Sizes and materials are written as held; a refused KVP is reported.
        {"KVP abc",
         {{0x0018, 0x0060, "DS", {"abc"}}, {0x0018, 0x7050, "CS", {"lead"}}},
         false,
         {ItemErr9325("KVP is invalid", "DS", 0x0060)},
         {{0x0018, 0x7050, "CS", {"lead"}}}},
        {"filter type of 17 characters",
         {{0x0018, 0x1160, "SH", {"ABCDEFGHIJKLMNOPQ"}}},
         false,
         {ItemErr9325("Filter Type is invalid", "SH", 0x1160)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = DetailsGroup(enumNoFrameType, {c.item});
        CTXRayDetails details;
        ErrorLog readLog;
        ASSERT_TRUE(details.SetAttributes(source, readLog));
        AttributeManager group;
        ErrorLog log;
        EXPECT_EQ(details.GetAttributes(group, log), c.bWritten);
        EXPECT_EQ(Errors(log), c.errors);
        ASSERT_EQ(ItemCount(group, 0x0018, 0x9325), 1u);
        AttributeManager* pItem = Item(group, 0x0018, 0x9325);
        ASSERT_TRUE(pItem);
        size_t nWithValues = 0;
        for (const Elem& e : c.expected) {
            std::string vr;
            EXPECT_EQ(Values(*pItem, e.nGroup, e.nElement, &vr), e.values);
            EXPECT_EQ(vr, e.strVR);
            ++nWithValues;
        }
        if (c.bWritten) {
            EXPECT_EQ(pItem->GetNumberOfAttributes(false, AttributeManager::enumSelectAll), nWithValues);
        }
    }
}

TEST(CTXRayDetails, ValidateTable)
{
    const std::string kMaterialRequired =
        "Filter Material is required is Frame Type is ORIGINAL and Filter Type is not NONE. Filter Type=";
    struct Case {
        const char* pName;
        FRAME nFrame;
        std::vector<Elem> item;
        bool bValid;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"empty, not ORIGINAL", enumDerivedFrame, {}, true, {}},
        {"empty, no frame type", enumNoFrameType, {}, true, {}},
        {"empty, ORIGINAL",
         enumOriginalFrame,
         {},
         false,
         {Err("KVP is required", "DS", 0x0018, 0x0060), Err("Focal Spot Size is required", "DS", 0x0018, 0x1190),
          Err("Filter Type is required", "SH", 0x0018, 0x1160), Err(kMaterialRequired, "CS", 0x0018, 0x7050)}},
        {"full, ORIGINAL", enumOriginalFrame, FullItem(), true, {}},
        {"WEDGE without materials, ORIGINAL",
         enumOriginalFrame,
         Without(FullItem(), 0x0018, 0x7050),
         false,
         {Err(kMaterialRequired + "WEDGE", "CS", 0x0018, 0x7050)}},
        {"NONE without materials, ORIGINAL",
         enumOriginalFrame,
         With(Without(FullItem(), 0x0018, 0x7050), {0x0018, 0x1160, "SH", {"NONE"}}),
         true,
         {}},
        {"unknown filter type, ORIGINAL",
         enumOriginalFrame,
         With(FullItem(), {0x0018, 0x1160, "SH", {"STRIP"}}),
         false,
         {Err("Filter Type is required", "SH", 0x0018, 0x1160)}},
        {"copper and tin, DERIVED",
         enumDerivedFrame,
         With(FullItem(), {0x0018, 0x7050, "CS", {"COPPER", "TIN"}}),
         false,
         {}},
        {"three Frame Type values",
         enumThreeValues,
         {},
         true,
         {Err("Frame Type must have 4 values", "CS", 0x0008, 0x9007)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group = DetailsGroup(c.nFrame, {c.item});
        CTXRayDetails details;
        ErrorLog readLog;
        details.UpdateAttributes(group, readLog);
        ErrorLog log;
        EXPECT_EQ(details.IsValid(group, log), c.bValid);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(CTXRayDetails, SettersAndConversions)
{
    for (int n : {-1, 0, 7, 9, 13, INT_MAX}) {
        SCOPED_TRACE(n);
        CTXRayDetails details;
        ASSERT_TRUE(details.SetFilterType(CTXRayDetails::enumFlat));
        ASSERT_TRUE(details.SetFilterMaterial(CTXRayDetails::enumCopper));
        EXPECT_FALSE(details.SetFilterType(static_cast<CTXRayDetails::FILTER_TYPE>(n)));
        EXPECT_EQ(Text(details.GetFilterTypeAsString()), "FLAT");
        if (n != 7) {
            EXPECT_FALSE(details.SetFilterMaterial(static_cast<CTXRayDetails::FILTER_MATERIAL>(n)));
            Array1D<CTXRayDetails::FILTER_MATERIAL> materials;
            materials.Add(CTXRayDetails::enumLead);
            materials.Add(static_cast<CTXRayDetails::FILTER_MATERIAL>(n));
            EXPECT_FALSE(details.SetFilterMaterials(materials));
            // Every element is checked before the list changes.
            ASSERT_EQ(details.GetFilterMaterialsAsString().GetSize(), 1u);
            EXPECT_EQ(Text(details.GetFilterMaterialsAsString()[0]), "COPPER");
            EXPECT_EQ(Text(CTXRayDetails::FilterMaterialToText(static_cast<CTXRayDetails::FILTER_MATERIAL>(n))), "");
        }
        EXPECT_EQ(Text(CTXRayDetails::FilterTypeToText(static_cast<CTXRayDetails::FILTER_TYPE>(n))), "");
    }
    const char* const kTypes[] = {"WEDGE", "BUTTERFLY", "MULTIPLE", "FLAT", "SHAPED", "NONE"};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(Text(CTXRayDetails::FilterTypeToText(static_cast<CTXRayDetails::FILTER_TYPE>(n))), kTypes[n - 1]);
        EXPECT_EQ(CTXRayDetails::FilterTypeFromText(DcsString(kTypes[n - 1])), n);
    }
    const char* const kMaterials[] = {"MOLYBDENUM", "ALUMINUM", "COPPER", "RHODIUM",
                                      "NIOBIUM",    "EUROPIUM", "LEAD",   "MIXED"};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Text(CTXRayDetails::FilterMaterialToText(static_cast<CTXRayDetails::FILTER_MATERIAL>(n))),
                  kMaterials[n - 1]);
        EXPECT_EQ(CTXRayDetails::FilterMaterialFromText(DcsString(kMaterials[n - 1])), n);
    }
    EXPECT_EQ(CTXRayDetails::FilterTypeFromText(DcsString("wedge")), CTXRayDetails::enumUnknownFilterType);
    EXPECT_FALSE(CTXRayDetails::IsValidFilterMaterial(DcsString("")));

    CTXRayDetails details;
    Array1D<CTXRayDetails::FILTER_MATERIAL> materials;
    materials.Add(CTXRayDetails::enumMolybdenum);
    materials.Add(static_cast<CTXRayDetails::FILTER_MATERIAL>(9));
    EXPECT_FALSE(details.SetFilterMaterials(materials));
    EXPECT_EQ(details.GetFilterMaterialsAsString().GetSize(), 0u);
    EXPECT_TRUE(details.SetFilterMaterial(CTXRayDetails::enumLead));
    ASSERT_EQ(details.GetFilterMaterialsAsString().GetSize(), 1u);
    EXPECT_EQ(Text(details.GetFilterMaterialsAsString()[0]), "LEAD");
    EXPECT_TRUE(details.SetFilterMaterials(Array1D<CTXRayDetails::FILTER_MATERIAL>()));
    EXPECT_EQ(details.GetFilterMaterialsAsString().GetSize(), 0u);

    // Focal spot sizes: two, then one.
    EXPECT_TRUE(details.SetFocalSpotSizes(0.5f, 1.2f));
    EXPECT_TRUE(details.HasTwoFocalSpotSizes());
    DcsString strSmall;
    DcsString strLarge;
    EXPECT_TRUE(details.GetFocalSpotSizes(strSmall, strLarge));
    EXPECT_EQ(Text(strSmall), "5.000000e-01");
    EXPECT_TRUE(details.SetFocalSpotSize(0.8f));
    EXPECT_TRUE(details.HasOneFocalSpotSize());
    EXPECT_FALSE(details.HasTwoFocalSpotSizes());
    EXPECT_FALSE(details.GetFocalSpotSizes(strSmall, strLarge));
    EXPECT_EQ(Text(strLarge), "");
    float fSmall = 1;
    float fLarge = 1;
    EXPECT_FALSE(details.GetFocalSpotSizes(fSmall, fLarge));
    EXPECT_EQ(fSmall, 0.0f);
    EXPECT_EQ(fLarge, 0.0f);
    details.DeleteFocalSpotSize();
    EXPECT_FALSE(details.HasOneFocalSpotSize());
    EXPECT_TRUE(details.SetKVP(140.0f));
    EXPECT_EQ(Text(details.GetKVPAsString()), "140");
    details.DeleteKVP();
    EXPECT_EQ(details.GetKVP(), 0.0f);

    // Stored texts outside the table convert to 0.
    AttributeManager group = DetailsGroup(enumNoFrameType, {{{0x0018, 0x7050, "CS", {"COPPER", "TIN"}}}});
    ErrorLog log;
    ASSERT_TRUE(details.SetAttributes(group, log));
    Array1D<CTXRayDetails::FILTER_MATERIAL> got;
    EXPECT_TRUE(details.GetFilterMaterials(got));
    ASSERT_EQ(got.GetSize(), 2u);
    EXPECT_EQ(got[0], CTXRayDetails::enumCopper);
    EXPECT_EQ(got[1], CTXRayDetails::enumUnknownFilterMaterial);
}

TEST(CTXRayDetails, CopyAndCompare)
{
    AttributeManager group = DetailsGroup(enumOriginalFrame, {FullItem()});
    CTXRayDetails a;
    ErrorLog log;
    ASSERT_TRUE(a.SetAttributes(group, log));
    CTXRayDetails b(a);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.DeleteFilterMaterials();
    EXPECT_TRUE(a != b);
    EXPECT_EQ(a.GetFilterMaterialsAsString().GetSize(), 2u);
    b = a;
    EXPECT_TRUE(a == b);
    b.SetFocalSpotSize(0.5f);
    EXPECT_FALSE(a == b);  // the second size differs
    CTXRayDetails c;
    c = a;
    c.SetFilterMaterial(CTXRayDetails::enumAluminum);
    EXPECT_FALSE(a == c);  // list lengths differ
    EXPECT_TRUE(CTXRayDetails() == CTXRayDetails());
}
