// The Plane Orientation macro: reads under the Image Frame Type condition, the write
// of empty, complete and partly set macros, the check and the value conversions.
#include <gtest/gtest.h>

#include <limits>

#include "FgMacrosTestUtil.h"
#include "modules/PlaneOrientation.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

Node Orientation(std::vector<std::string> values)
{
    return SQ(0x0020, 0x9116, {{E(0x0020, 0x0037, "DS", std::move(values))}});
}
Node EmptyOrientationItem()
{
    return SQ(0x0020, 0x9116, {{}});
}
const std::vector<std::string> kSix = {"1", "0", "0", "0", "1", "0"};
const char* const kPath = "[Path: SQ (0020, 9116)";

struct PlaneOrientationReadCase {
    const char* pName;
    std::vector<Node> data;
    bool bStrictResult;
    bool bLenientResult;
    std::vector<std::string> strictErrors;
    std::vector<std::string> lenientErrors;
    bool bStored;  // the six values of kSix taken by both reads
};

}  // namespace

TEST(PlaneOrientation, Reads)
{
    const PlaneOrientationReadCase cases[] = {
        {"complete", {Orientation(kSix)}, true, true, {}, {}, true},
        {"no sequence, not required", {FrameType({"DERIVED", "A", "B", "C"}, {"VOLUME"})}, false, false,
            {"Missing required attribute Plane Orientation Sequence"}, {}, false},
        {"empty item, required", {FrameType({"ORIGINAL", "A", "B", "C"}, {"VOLUME"}), EmptyOrientationItem()}, false,
            true, {"Missing Required Plane Orientation Attribute when setting Plane Orientation Sequence"}, {}, false},
        {"empty item, derived", {FrameType({"DERIVED", "A", "B", "C"}, {"VOLUME"}), EmptyOrientationItem()}, true, true,
            {}, {}, false},
        {"empty item, distorted", {FrameType({"ORIGINAL", "A", "B", "C"}, {"DISTORTED"}), EmptyOrientationItem()}, true,
            true, {}, {}, false},
        {"empty item, no frame type", {EmptyOrientationItem()}, true, true, {}, {}, false},
        {"five values", {Orientation({"1", "0", "0", "0", "1"})}, false, false,
            {"Image Orientation must have 6 values"}, {"Image Orientation must have 6 values"}, false},
        {"no values", {Orientation({})}, false, false, {"Image Orientation must have 6 values"}, {}, false},
        {"not a number", {Orientation({"1", "0", "abc", "0", "1", "0"})}, false, false,
            {"Invalid Plane Orientation component found setting Plane Orientation Sequence"},
            {"Invalid Plane Orientation component found setting Plane Orientation Sequence"}, false},
        {"an empty value", {Orientation({"1", "0", "", "0", "1", "0"})}, false, false,
            {"Invalid Plane Orientation component found setting Plane Orientation Sequence"},
            {"Invalid Plane Orientation component found setting Plane Orientation Sequence"}, false},
        {"two items", {SQ(0x0020, 0x9116, {{}, {}})}, false, false, {"Plane Orientation Sequence must have 1 item"},
            {"Plane Orientation Sequence must have 1 item"}, false},
        {"frame type with two items", {SQ(0x0018, 0x9329, {{}, {}}), Orientation(kSix)}, true, true,
            {"Image Frame Type Sequence must have one item (Plane Orientation conditional check)"},
            {"Image Frame Type Sequence must have one item (Plane Orientation conditional check)"}, true},
        {"frame type with three values", {FrameType({"ORIGINAL", "A", "B"}, {"VOLUME"}), Orientation(kSix)}, true, true,
            {"Frame Type must have 4 values"}, {"Frame Type must have 4 values"}, true},
        {"volumetric properties with two values",
            {FrameType({"ORIGINAL", "A", "B", "C"}, {"VOLUME", "SAMPLED"}), Orientation(kSix)}, true, true,
            {"Volumetric Properties must have 1 value"}, {"Volumetric Properties must have 1 value"}, true},
    };
    for (const PlaneOrientationReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Build(manager, c.data);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            PlaneOrientation orientation;
            orientation.SetImageOrientation(0, 0, 1, 0, 1, 0);
            const PlaneOrientation before(orientation);
            ErrorLog log;
            const bool bResult =
                bStrict ? orientation.SetAttributes(manager, log) : orientation.UpdateAttributes(manager, log);
            // A caller's later message carries no path left over by the read.
            log.AddError(DcsString("after"));
            EXPECT_EQ(Errors(log).back(), "Error: after");
            std::vector<std::string> messages = Messages(log);
            messages.pop_back();
            EXPECT_EQ(bResult, bStrict ? c.bStrictResult : c.bLenientResult) << Joined(log);
            EXPECT_EQ(messages, bStrict ? c.strictErrors : c.lenientErrors) << Joined(log);
            DcsDecimal v[6];
            orientation.GetImageOrientation(v[0], v[1], v[2], v[3], v[4], v[5]);
            if (c.bStored) {
                for (int i = 0; i < 6; ++i)
                    EXPECT_EQ(Text(v[i]), kSix[i]);
            } else if (bStrict) {
                for (int i = 0; i < 6; ++i)
                    EXPECT_EQ(Text(v[i]), "");  // released first
            } else {
                EXPECT_TRUE(orientation == before);
            }
        }
    }
}

TEST(PlaneOrientation, MessagesInsideTheItemCarryTheSequencePath)
{
    AttributeManager manager;
    Build(manager, {FrameType({"ORIGINAL", "A", "B", "C"}, {"VOLUME"}), EmptyOrientationItem()});
    PlaneOrientation orientation;
    ErrorLog log;
    EXPECT_FALSE(orientation.SetAttributes(manager, log));
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_TRUE(Contains(Errors(log)[0], kPath)) << Errors(log)[0];
}

TEST(PlaneOrientation, WritesChecksAndConverts)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* pName;
        bool bSet;
        float values[6];
        bool bWrite;
        std::string item;  // the written item
        std::vector<std::string> writeErrors;
        bool bValidNotRequired;
        bool bValidRequired;
    };
    const Case cases[] = {
        {"nothing set", false, {}, true, "", {}, true, false},
        {"complete", true, {1, 0, 0, 0, 0.5f, -1}, true, "(0020,0037) DS 1\\0\\0\\0\\5.000000e-01\\-1", {}, true, true},
        // Setters and reads only ever fill all six; a float that is no number gives
        // a text that is no decimal string.
        {"not a number", true, {1, 0, 0, 0, fNaN, 0}, false, "",
            {"Plane Orientation must have 6 valid DcsDecimal values to be written"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        PlaneOrientation orientation;
        if (c.bSet)
            orientation.SetImageOrientation(
                c.values[0], c.values[1], c.values[2], c.values[3], c.values[4], c.values[5]);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(orientation.GetAttributes(manager, log), c.bWrite);
        EXPECT_EQ(Messages(log), c.writeErrors);
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0020, 0x9116), pSequence, false));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_EQ(Dump(*(*pSequence)[0]), c.item);

        AttributeManager notRequired;
        ErrorLog checkLog;
        EXPECT_EQ(orientation.IsValid(notRequired, checkLog), c.bValidNotRequired);
        AttributeManager required;
        Build(required, {FrameType({"ORIGINAL", "A", "B", "C"}, {"VOLUME"})});
        EXPECT_EQ(orientation.IsValid(required, checkLog), c.bValidRequired);
        for (const std::string& line : Errors(checkLog))
            EXPECT_TRUE(Contains(line, kPath)) << line;
        if (c.bWrite && c.bSet) {
            PlaneOrientation back;
            EXPECT_TRUE(back.SetAttributes(manager, log));
            EXPECT_TRUE(back == orientation);
        }
    }

    // The check's message lists the six texts.
    PlaneOrientation unset;
    AttributeManager required;
    Build(required, {FrameType({"ORIGINAL", "A", "B", "C"}, {"VOLUME"})});
    ErrorLog log;
    EXPECT_FALSE(unset.IsValid(required, log));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Plane Orientation must have valid DcsDecimal values. "
                                                      "Required=true RowX= RowY= RowZ= ColX= ColY= ColZ="});
    PlaneOrientation bad;
    bad.SetImageOrientation(1, 0, 0, fNaN, 1, 0);
    AttributeManager notRequired;
    ErrorLog log2;
    EXPECT_FALSE(bad.IsValid(notRequired, log2));
    ASSERT_EQ(log2.NumErrors(), 1);
    EXPECT_TRUE(Contains(Messages(log2)[0], "Required=false RowX=1 RowY=0 RowZ=0 ColX=nan ColY=1 ColZ=0"))
        << Messages(log2)[0];
}

TEST(PlaneOrientation, Conversions)
{
    PlaneOrientation orientation;
    float f[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(orientation.GetImageOrientation(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_EQ(f[0], 9);
    Vector3D<float> row(0, 0, 0), column(0, 0, 0);
    EXPECT_FALSE(orientation.GetImageOrientation(row, column));

    AttributeManager manager;
    Build(manager, {Orientation({"1", "0", "0", "0", "1", "0"})});
    ErrorLog log;
    ASSERT_TRUE(orientation.SetAttributes(manager, log));
    EXPECT_TRUE(orientation.GetImageOrientation(row, column));
    EXPECT_TRUE(row == Vector3D<float>(1, 0, 0));
    EXPECT_TRUE(column == Vector3D<float>(0, 1, 0));
    EXPECT_TRUE(orientation.GetImageOrientation(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_EQ(f[4], 1);

    PlaneOrientation copy(orientation);
    EXPECT_TRUE(copy == orientation);
    copy.FreeMemory();
    EXPECT_TRUE(copy != orientation);
    EXPECT_TRUE(copy == PlaneOrientation());
    copy = orientation;
    EXPECT_FALSE(copy != orientation);
}
