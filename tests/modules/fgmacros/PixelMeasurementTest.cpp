// The Pixel Measures macro and its mix-in: the Volumetric Properties rule in both
// reads and in the check, the decimal-string rule of the write, and the values.
#include <gtest/gtest.h>

#include "FgMacrosTestUtil.h"
#include "modules/PixelMeasurement.h"
#include "modules/PixelMeasurementUser.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

Node Measures(std::vector<Node> item)
{
    return SQ(0x0028, 0x9110, {std::move(item)});
}
Node Spacing(std::vector<std::string> v)
{
    return E(0x0028, 0x0030, "DS", std::move(v));
}
Node Thickness(std::vector<std::string> v)
{
    return E(0x0018, 0x0050, "DS", std::move(v));
}
Node Volumetric(const char* p)
{
    return FrameType({}, {p});
}

std::vector<std::string> Texts(const PixelMeasurement& m)
{
    return {Text(m.GetRowSpacingAsString()), Text(m.GetColumnSpacingAsString()), Text(m.GetSliceThicknessAsString())};
}

struct PixelMeasurementReadCase {
    const char* pName;
    std::vector<Node> data;
    bool bStrictResult;
    bool bLenientResult;
    std::vector<std::string> strictErrors;
    std::vector<std::string> lenientErrors;
    std::vector<std::string> strictTexts;  // the lenient read starts from 9, 9, 9
    std::vector<std::string> lenientTexts;
};

}  // namespace

TEST(PixelMeasurement, Reads)
{
    const std::vector<std::string> k999 = {"9", "9", "9"};
    const std::vector<std::string> kNone = {"", "", ""};
    const PixelMeasurementReadCase cases[] = {
        {"empty item, no rule", {Measures({})}, true, true, {}, {}, kNone, k999},
        {"complete", {Volumetric("VOLUME"), Measures({Spacing({"0.5", "0.6"}), Thickness({"2"})})}, true, true, {}, {},
            {"0.5", "0.6", "2"}, {"0.5", "0.6", "2"}},
        {"VOLUME without thickness", {Volumetric("VOLUME"), Measures({Spacing({"0.5", "0.6"})})}, false, true,
            {"Missing required attribute Slice Thickness"}, {}, {"0.5", "0.6", ""}, {"0.5", "0.6", "9"}},
        {"VOLUME without spacing", {Volumetric("VOLUME"), Measures({Thickness({"2"})})}, false, true,
            {"Missing required attribute Pixel Spacing"}, {}, kNone, {"9", "9", "2"}},
        {"SAMPLED with thickness only", {Volumetric("SAMPLED"), Measures({Thickness({"2"})})}, true, true, {}, {},
            {"", "", "2"}, {"9", "9", "2"}},
        {"SAMPLED without thickness", {Volumetric("SAMPLED"), Measures({})}, false, true,
            {"Missing required attribute Slice Thickness"}, {}, kNone, k999},
        {"DISTORTED, empty item", {Volumetric("DISTORTED"), Measures({})}, true, true, {}, {}, kNone, k999},
        {"MIXED needs spacing only", {Volumetric("MIXED"), Measures({Thickness({"2"})})}, false, true,
            {"Missing required attribute Pixel Spacing"}, {}, kNone, {"9", "9", "2"}},
        {"MIXED with spacing", {Volumetric("MIXED"), Measures({Spacing({"1", "1"})})}, true, true, {}, {},
            {"1", "1", ""}, {"1", "1", "9"}},
        {"volumetric with two values", {FrameType({}, {"VOLUME", "SAMPLED"}), Measures({})}, true, true,
            {"Volumetric Properties must have 1 value (Pixel Measurement conditional check)"},
            {"Volumetric Properties must have 1 value (Pixel Measurement conditional check)"}, kNone, k999},
        {"three spacings", {Measures({Spacing({"1", "2", "3"})})}, true, true, {"Pixel Spacing must have 2 values"},
            {"Pixel Spacing must have 2 values"}, kNone, k999},
        {"two thicknesses", {Measures({Thickness({"1", "2"})})}, true, true, {"Slice Thickness must have 1 value"},
            {"Slice Thickness must have 1 value"}, kNone, k999},
        {"no sequence", {}, false, false, {"Missing required attribute Pixel Measurement Sequence"}, {}, kNone, k999},
        {"two items", {SQ(0x0028, 0x9110, {{}, {}})}, false, false, {"Pixel Measurement Sequence must have 1 item"},
            {"Pixel Measurement Sequence must have 1 item"}, kNone, k999},
        {"texts taken as they are", {Measures({Spacing({"a", "b"}), Thickness({"c"})})}, true, true, {}, {},
            {"a", "b", "c"}, {"a", "b", "c"}},
    };
    for (const PixelMeasurementReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Build(manager, c.data);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            PixelMeasurement m;
            m.SetPixelSpacing(9, 9);
            m.SetSliceThickness(9);
            ErrorLog log;
            const bool bResult = bStrict ? m.SetAttributes(manager, log) : m.UpdateAttributes(manager, log);
            // A count error on an attribute that is not required does not fail the read.
            EXPECT_EQ(bResult, bStrict ? c.bStrictResult : c.bLenientResult) << Joined(log);
            EXPECT_EQ(Messages(log), bStrict ? c.strictErrors : c.lenientErrors) << Joined(log);
            EXPECT_EQ(Texts(m), bStrict ? c.strictTexts : c.lenientTexts);
        }
    }
}

TEST(PixelMeasurement, ConditionMessageCarriesTheFrameTypePath)
{
    AttributeManager manager;
    Build(manager, {FrameType({}, {"VOLUME", "SAMPLED"}), Measures({})});
    PixelMeasurement m;
    ErrorLog log;
    m.UpdateAttributes(manager, log);
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_TRUE(Contains(Errors(log)[0], "[Path: SQ (0018, 9329)")) << Errors(log)[0];
}

TEST(PixelMeasurement, Checks)
{
    struct Case {
        const char* pName;
        const char* pVolumetric;   // null: no Image Frame Type Sequence
        std::vector<Node> source;  // read leniently into the macro
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"nothing set, no rule", nullptr, {}, {}},
        {"VOLUME, nothing set", "VOLUME", {},
            {"Row and column spacing are required", "Row spacing is invalid", "Column spacing is invalid",
                "Slice Thickness is required", "Slice Thickness is invalid"}},
        {"VOLUME, complete", "VOLUME", {Measures({Spacing({"1", "2"}), Thickness({"3"})})}, {}},
        {"spacing not decimal strings", nullptr, {Measures({Spacing({"1", "x"})})}, {"Column spacing is invalid"}},
        {"thickness not a decimal string, SAMPLED", "SAMPLED", {Measures({Thickness({"thick"})})},
            {"Slice Thickness is invalid"}},
        {"DISTORTED, thickness not a decimal string", "DISTORTED", {Measures({Thickness({"1,5"})})},
            {"Slice Thickness is invalid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Build(source, c.source);
        PixelMeasurement m;
        ErrorLog setup;
        m.UpdateAttributes(source, setup);
        AttributeManager manager;
        if (c.pVolumetric)
            Build(manager, {Volumetric(c.pVolumetric)});
        ErrorLog log;
        EXPECT_EQ(m.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Messages(log), c.errors) << Joined(log);
        for (const std::string& line : Errors(log))
            EXPECT_TRUE(Contains(line, "[Path: SQ (0028, 9110)")) << line;
    }
}

TEST(PixelMeasurement, Writes)
{
    struct Case {
        const char* pName;
        std::vector<Node> source;  // read leniently into the macro
        bool bResult;
        std::string item;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"nothing set", {}, true, "", {}},
        {"complete", {Measures({Spacing({"0.5", "2"}), Thickness({"1.25"})})}, true,
            "(0018,0050) DS 1.25|(0028,0030) DS 0.5\\2", {}},
        {"thickness only", {Measures({Thickness({"1"})})}, true, "(0018,0050) DS 1", {}},
        {"spacing not decimal strings", {Measures({Spacing({"0.5", "wide"}), Thickness({"1"})})}, false, "",
            {"Pixel Spacing must have 2 valid DcsDecimal values to be written"}},
        {"thickness not a decimal string", {Measures({Spacing({"0.5", "2"}), Thickness({"thin"})})}, false,
            "(0028,0030) DS 0.5\\2", {"Slice Thickness is invalid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Build(source, c.source);
        PixelMeasurement m;
        ErrorLog log;
        m.UpdateAttributes(source, log);
        AttributeManager manager;
        EXPECT_EQ(m.GetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Messages(log), c.errors) << Joined(log);
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0028, 0x9110), pSequence, false));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_EQ(Dump(*(*pSequence)[0]), c.item);
        if (c.bResult) {
            PixelMeasurement back;
            EXPECT_TRUE(back.SetAttributes(manager, log));
            EXPECT_TRUE(back == m);
        }
    }
}

TEST(PixelMeasurement, ValuesAndMixIn)
{
    PixelMeasurement m;
    EXPECT_EQ(m.GetRowSpacing(), 0);
    EXPECT_TRUE(m.SetPixelSpacing(0.5f, 2));
    EXPECT_TRUE(m.SetSliceThickness(1.25f));
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"5.000000e-01", "2", "1.250000e+00"}));
    EXPECT_EQ(m.GetRowSpacing(), 0.5f);
    EXPECT_EQ(m.GetColumnSpacing(), 2);
    EXPECT_EQ(m.GetSliceThickness(), 1.25f);

    PixelMeasurementUser user;
    ErrorLog log;
    EXPECT_TRUE(user.Read(m, log));
    EXPECT_EQ(user.GetSliceThickness(), 1.25f);
    EXPECT_EQ(Text(user.GetRowSpacingAsString()), "5.000000e-01");
    PixelMeasurementUser other(user);
    EXPECT_TRUE(other == user);
    other.SetPixelSpacing(1, 1);
    EXPECT_TRUE(other != user);
    EXPECT_EQ(other.GetColumnSpacing(), 1);
    EXPECT_EQ(Text(other.GetColumnSpacingAsString()), "1");
    EXPECT_EQ(Text(other.GetSliceThicknessAsString()), "1.250000e+00");
    PixelMeasurement module;
    EXPECT_TRUE(other.Write(module, log));
    EXPECT_EQ(module.GetRowSpacing(), 1);
    other = user;
    EXPECT_TRUE(other == user);
    other.SetSliceThickness(3);
    EXPECT_EQ(other.GetSliceThickness(), 3);
    other.FreeMemory();
    EXPECT_EQ(other.GetRowSpacing(), 0);
    EXPECT_EQ(log.NumErrors(), 0);

    PixelMeasurement copy(m);
    EXPECT_TRUE(copy == m);
    copy.FreeMemory();
    EXPECT_TRUE(copy != m);
    copy = m;
    EXPECT_FALSE(copy != m);
}
