// The CT pixel value transformation item: reads, write (with the zero-slope warning),
// validation, the decimal texts of the setters, copying and comparison.
#include <gtest/gtest.h>

#include "FrameTestUtil.h"
#include "core/ErrorLog.h"
#include "modality/ct/CTPixelValueTransformation.h"

using namespace ZORVA;
using namespace CtTest;
using CTTypes::CTPixelValueTransformation;

namespace {

const std::vector<Elem>& HU()
{
    static const std::vector<Elem> elements = {{0x0028, 0x1053, "DS", {"1"}},
                                               {0x0028, 0x1052, "DS", {"-1024"}},
                                               {0x0028, 0x1054, "LO", {"HU"}}};
    return elements;
}

AttributeManager TransformationGroup(const std::vector<std::vector<Elem>>& items, bool bSequence = true)
{
    AttributeManager group;
    if (bSequence)
        AddSequence(group, 0x0028, 0x9145, items);
    return group;
}

std::string ItemErr9145(const std::string& text, const char* pVR, uint16_t nElement)
{
    return ItemErr(text, 0x0028, 0x9145, pVR, 0x0028, nElement);
}

const char* const kZero = "Rescale Slope is zero. Data will be zero when Rescale Slope is applied. Rescale Slope";

}  // namespace

TEST(CTPixelValueTransformation, ReadsTable)
{
    const std::string kOneItem = Err("Pixel Value Transformation Sequence must have 1 item", "SQ", 0x0028, 0x9145);
    struct Case {
        const char* pName;
        std::vector<std::vector<Elem>> items;
        bool bSequence;
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        const char* pType;  // after the lenient read over the type "OLD"
    };
    const std::vector<Case> cases = {
        {"HU", {HU()}, true, true, {}, true, {}, "HU"},
        {"without type",
         {Without(HU(), 0x0028, 0x1054)},
         true,
         false,
         {ItemErr9145("Missing required attribute Rescale Type", "LO", 0x1054)},
         true,
         {},
         "OLD"},
        {"empty item",
         {{}},
         true,
         false,
         {ItemErr9145("Missing required attribute Rescale Slope", "DS", 0x1053),
          ItemErr9145("Missing required attribute Rescale Intercept", "DS", 0x1052),
          ItemErr9145("Missing required attribute Rescale Type", "LO", 0x1054)},
         true,
         {},
         "OLD"},
        {"slope with two values",
         {With(HU(), {0x0028, 0x1053, "DS", {"1", "2"}})},
         true,
         false,
         {ItemErr9145("Rescale Slope must have 1 value", "DS", 0x1053)},
         true,
         {ItemErr9145("Rescale Slope must have 1 value", "DS", 0x1053)},
         "HU"},
        {"empty intercept",
         {With(HU(), {0x0028, 0x1052, "DS", {}})},
         true,
         false,
         {ItemErr9145("Rescale Intercept must have 1 value", "DS", 0x1052)},
         true,
         {},
         "HU"},
        {"no sequence",
         {},
         false,
         false,
         {Err("Missing required attribute Pixel Value Transformation Sequence", "SQ", 0x0028, 0x9145)},
         false,
         {},
         "OLD"},
        {"two items", {HU(), HU()}, true, false, {kOneItem}, false, {kOneItem}, "OLD"},
        {"no item", {}, true, false, {kOneItem}, false, {kOneItem}, "OLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group = TransformationGroup(c.items, c.bSequence);
        CTPixelValueTransformation strict;
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(group, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        CTPixelValueTransformation lenient;
        lenient.SetRescaleType(DcsLongString("OLD"));
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(group, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Text(lenient.GetRescaleType()), c.pType);
    }

    AttributeManager group = TransformationGroup({HU()});
    CTPixelValueTransformation transformation;
    ErrorLog log;
    ASSERT_TRUE(transformation.SetAttributes(group, log));
    EXPECT_EQ(transformation.GetRescaleSlope(), 1.0f);
    EXPECT_EQ(transformation.GetRescaleIntercept(), -1024.0f);
    EXPECT_EQ(Text(transformation.GetRescaleInterceptAsString()), "-1024");
    EXPECT_TRUE(transformation.IsValid(group, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(Warnings(log), std::vector<std::string>());
}

TEST(CTPixelValueTransformation, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> item;
        std::vector<std::string> writeWarnings;
        bool bValid;
        std::vector<std::string> validateErrors;
        std::vector<std::string> validateWarnings;
    };
    auto zero = [](const char* pSeparator, const char* pSlope) {
        return ItemLine("Warning", std::string(kZero) + pSeparator + pSlope, 0x0028, 0x9145, "DS", 0x0028, 0x1053);
    };
    const std::vector<Case> cases = {
        {"HU", HU(), {}, true, {}, {}},
        {"slope 0", With(HU(), {0x0028, 0x1053, "DS", {"0"}}), {zero(": ", "0")}, true, {}, {zero(" : ", "0")}},
        {"slope 0.000001",
         With(HU(), {0x0028, 0x1053, "DS", {"0.000001"}}),
         {zero(": ", "0.000001")},
         true,
         {},
         {zero(" : ", "0.000001")}},
        {"slope -0.00001",
         With(HU(), {0x0028, 0x1053, "DS", {"-0.00001"}}),
         {zero(": ", "-0.00001")},
         true,
         {},
         {zero(" : ", "-0.00001")}},
        {"slope 0.00002", With(HU(), {0x0028, 0x1053, "DS", {"0.00002"}}), {}, true, {}, {}},
        {"slope abc",
         With(HU(), {0x0028, 0x1053, "DS", {"abc"}}),
         {zero(": ", "abc")},
         false,
         {ItemErr9145("Rescale Slope is invalid. Rescale Slope : abc", "DS", 0x1053)},
         {}},
        {"intercept 1..2 and a type of 65 characters",
         With(With(HU(), {0x0028, 0x1052, "DS", {"1..2"}}), {0x0028, 0x1054, "LO", {std::string(65, 'A')}}),
         {},
         false,
         {ItemErr9145("Rescale Intercept is invalid", "DS", 0x1052), ItemErr9145("Rescale Type is invalid", "LO", 0x1054)},
         {}},
        {"nothing",
         {},
         {},
         false,
         {ItemErr9145("Rescale Slope is invalid. Rescale Slope : ", "DS", 0x1053),
          ItemErr9145("Rescale Intercept is invalid", "DS", 0x1052), ItemErr9145("Rescale Type is invalid", "LO", 0x1054)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = TransformationGroup({c.item});
        CTPixelValueTransformation transformation;
        ErrorLog readLog;
        transformation.UpdateAttributes(source, readLog);
        AttributeManager group;
        ErrorLog log;
        EXPECT_TRUE(transformation.GetAttributes(group, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(Warnings(log), c.writeWarnings);
        ASSERT_EQ(ItemCount(group, 0x0028, 0x9145), 1u);
        AttributeManager* pItem = Item(group, 0x0028, 0x9145);
        ASSERT_TRUE(pItem);
        EXPECT_EQ(pItem->GetNumberOfAttributes(false, AttributeManager::enumSelectAll), c.item.size());
        for (const Elem& e : c.item) {
            std::string vr;
            EXPECT_EQ(Values(*pItem, e.nGroup, e.nElement, &vr), e.values);
            EXPECT_EQ(vr, e.strVR);
        }
        ErrorLog validateLog;
        EXPECT_EQ(transformation.IsValid(source, validateLog), c.bValid);
        EXPECT_EQ(Errors(validateLog), c.validateErrors);
        EXPECT_EQ(Warnings(validateLog), c.validateWarnings);
    }
}

TEST(CTPixelValueTransformation, SettersCopyAndCompare)
{
    CTPixelValueTransformation a;
    EXPECT_TRUE(a.SetRescaleSlope(2.5f));
    EXPECT_EQ(Text(a.GetRescaleSlopeAsString()), "2.500000e+00");
    EXPECT_TRUE(a.SetRescaleSlope(2.0f));
    EXPECT_EQ(Text(a.GetRescaleSlopeAsString()), "2");
    EXPECT_TRUE(a.SetRescaleIntercept(-1024.0f));
    EXPECT_TRUE(a.SetRescaleType(DcsLongString("HU")));
    EXPECT_EQ(a.GetRescaleSlope(), 2.0f);
    EXPECT_EQ(a.GetRescaleIntercept(), -1024.0f);

    CTPixelValueTransformation b(a);
    EXPECT_TRUE(a == b);
    b.SetRescaleType(DcsLongString("MU"));
    EXPECT_TRUE(a != b);
    EXPECT_EQ(Text(a.GetRescaleType()), "HU");
    b = a;
    EXPECT_TRUE(a == b);
    b.FreeMemory();
    EXPECT_EQ(b.GetRescaleSlope(), 0.0f);
    EXPECT_EQ(Text(b.GetRescaleSlopeAsString()), "");
    EXPECT_TRUE(b == CTPixelValueTransformation());
}
