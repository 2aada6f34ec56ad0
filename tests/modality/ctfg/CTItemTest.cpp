// The CT functional group item: which macros a read finds by tag, the checks of one
// item and of a shared item with a frame's item (with the Frame Type taken from the
// items or, failing that, from the manager), the write, copy and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CtfgTestUtil.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTMultiframeFunctionalGroupMacros.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/DerivationImageSequence.h"
#include "modules/FrameContentMacro.h"
#include "modules/FrameVoiLut.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"
#include "modules/RealWorldValueMappingSequence.h"
#include "modules/ReferencedImageSequence.h"

using namespace ZORVA;
using namespace CtfgTest;
using CTTypes::CTMultiframeFunctionalGroupMacros;

namespace {

// The macros an item holds, one letter each in the record's order: M pixel measures, C
// frame content, P plane position, O plane orientation, I referenced image, G
// derivation image, V frame VOI LUT, W real world value mapping, T frame type, X X-ray
// details, R rescale.
std::string Held(const CTMultiframeFunctionalGroupMacros& item)
{
    std::string s;
    if (item.GetPixelMeasurement()) s += 'M';
    if (item.GetFrameContent()) s += 'C';
    if (item.GetPlanePosition()) s += 'P';
    if (item.GetPlaneOrientation()) s += 'O';
    if (item.GetReferencedImage()) s += 'I';
    if (item.GetDerivationImage()) s += 'G';
    if (item.GetFrameVoiLut()) s += 'V';
    if (item.GetRealWorldValueMapping()) s += 'W';
    if (item.GetCTImageFrameType()) s += 'T';
    if (item.GetCTXRayDetails()) s += 'X';
    if (item.GetCTPixelValueTransformation()) s += 'R';
    return s;
}

CTMultiframeFunctionalGroupMacros ReadItem(const std::string& letters)
{
    AttributeManager manager;
    AddMacros(manager, letters);
    CTMultiframeFunctionalGroupMacros item;
    ErrorLog log;
    EXPECT_TRUE(item.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    return item;
}

const char* const kPrefix = "CT Multiframe Functional Group Macros: ";

// The lines of the pair check: its own "failed" lines exactly, and every expected line in
// order among all lines (the macros' own checks may add theirs in between).
void ExpectPairLines(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    std::vector<std::string> failed;
    for (const std::string& line : lines)
        if (line.find("failed IsOnlyOneNullAndValid") != std::string::npos)
            failed.push_back(line);
    std::vector<std::string> expectedFailed;
    for (const std::string& line : expected)
        if (line.find("failed IsOnlyOneNullAndValid") != std::string::npos)
            expectedFailed.push_back(line);
    EXPECT_EQ(failed, expectedFailed);
    size_t nAt = 0;
    for (const std::string& line : lines)
        if (nAt < expected.size() && line == expected[nAt])
            ++nAt;
    EXPECT_EQ(nAt, expected.size()) << "missing or out of order: " << (nAt < expected.size() ? expected[nAt] : "");
}

}  // namespace

TEST(CTItem, ReadFindsEachMacroByItsTagAlone)
{
    struct Case {
        const char* pName;
        std::string letters;         // macros added as sequences
        std::vector<Elem> elements;  // further elements of the item
        std::string held;            // after the strict read
        bool bResult;
    };
    const std::vector<Case> cases = {
        {"nothing", "", {}, "", true},
        {"a complete ORIGINAL frame", "MPOTRX", {}, "MPOTXR", true},
        {"the frame VOI LUT alone", "V", {}, "V", true},
        {"an unrelated attribute", "", {{0x0020, 0x0032, "DS", {"1", "2", "3"}}}, "", true},
        // Any attribute with the tag counts: the macro is made and its own read fails.
        {"the pixel measures tag as a text", "", {{0x0028, 0x9110, "CS", {"X"}}}, "M", false},
        {"the rescale tag as a text", "MP", {{0x0028, 0x9145, "LO", {"HU"}}}, "MPR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        AddMacros(manager, c.letters);
        Fill(manager, c.elements);
        CTMultiframeFunctionalGroupMacros item;
        ErrorLog log;
        EXPECT_EQ(item.SetAttributes(manager, log), c.bResult) << Text(log.GetErrorLog());
        EXPECT_EQ(Held(item), c.held);
        EXPECT_EQ(log.NumErrors() == 0, c.bResult) << Text(log.GetErrorLog());
        // The lenient read finds the same macros in a new item.
        CTMultiframeFunctionalGroupMacros lenient;
        ErrorLog lenientLog;
        lenient.UpdateAttributes(manager, lenientLog);
        EXPECT_EQ(Held(lenient), c.held);
    }
}

TEST(CTItem, StrictReadReplacesTheMacrosAndLenientReadKeepsTheAbsentOnes)
{
    AttributeManager full;
    AddMacros(full, "MPOTRX");
    AttributeManager onlyMeasures;
    AddSequence(onlyMeasures, 0x0028, 0x9110,
                {{{0x0028, 0x0030, "DS", {"0.25", "0.25"}}, {0x0018, 0x0050, "DS", {"2"}}}});
    ErrorLog log;

    CTMultiframeFunctionalGroupMacros strict;
    ASSERT_TRUE(strict.SetAttributes(full, log));
    ASSERT_TRUE(strict.SetAttributes(onlyMeasures, log));
    EXPECT_EQ(Held(strict), "M");

    CTMultiframeFunctionalGroupMacros lenient;
    ASSERT_TRUE(lenient.SetAttributes(full, log));
    const CTTypes::CTPixelValueTransformation* pRescale = lenient.GetCTPixelValueTransformation();
    ASSERT_TRUE(lenient.UpdateAttributes(onlyMeasures, log));
    EXPECT_EQ(Held(lenient), "MPOTXR");
    EXPECT_EQ(lenient.GetCTPixelValueTransformation(), pRescale);  // kept as it was
    EXPECT_FLOAT_EQ(lenient.GetPixelMeasurement()->GetRowSpacing(), 0.25f);
    EXPECT_FLOAT_EQ(lenient.GetPixelMeasurement()->GetSliceThickness(), 2.0f);
    EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
}

TEST(CTItem, IsValidAsksForTheRequiredMacrosAndForXRayDetailsOnlyUnderAnOriginalFrameType)
{
    const std::string xray = Alone(std::string(kPrefix) + "CT X-Ray Details is required");
    struct Case {
        const char* pName;
        std::string letters;
        std::vector<std::string> expected;  // the item's own messages, in order
        bool bResult;
    };
    const std::vector<Case> cases = {
        {"a new item",
         "",
         {Alone(std::string(kPrefix) + "Pixel Measurement is required"),
          Alone(std::string(kPrefix) + "Plane Position is required"),
          Alone(std::string(kPrefix) + "Plane Orientation is required"),
          Alone(std::string(kPrefix) + "CT Image Frame Type is required"),
          Alone(std::string(kPrefix) + "CT Pixel Value Transformation is required")},
         false},
        {"ORIGINAL without X-ray details", "MPOTR", {xray}, false},
        {"ORIGINAL with X-ray details", "MPOTRX", {}, true},
        {"DERIVED without X-ray details", "MPODR", {}, true},
        {"no frame type: the X-ray details are not asked for",
         "MPOR",
         {Alone(std::string(kPrefix) + "CT Image Frame Type is required")},
         false},
        {"a frame VOI LUT beside a complete frame", "MPOTRXV", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTMultiframeFunctionalGroupMacros item = ReadItem(c.letters);
        AttributeManager manager;
        AddMacros(manager, c.letters);
        ErrorLog log;
        EXPECT_EQ(item.IsValid(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.expected);
    }

    // A frame type without values does not ask for the X-ray details (its own check fails).
    AttributeManager manager;
    AddMacros(manager, "MPOR");
    AddFrameType(manager, {}, false);
    CTMultiframeFunctionalGroupMacros item;
    ErrorLog log;
    item.SetAttributes(manager, log);
    ASSERT_TRUE(item.GetCTImageFrameType());
    ErrorLog checkLog;
    EXPECT_FALSE(item.IsValid(manager, checkLog));
    EXPECT_GT(checkLog.NumErrors(), 0);
    for (const std::string& line : Errors(checkLog))
        EXPECT_EQ(line.find("X-Ray"), std::string::npos) << line;
}

TEST(CTItem, IsOnlyOneNullAndValidWantsEachRequiredMacroInExactlyOneItem)
{
    const std::string strMeasures = Alone("Pixel Measurement failed IsOnlyOneNullAndValid");
    const std::string strXRay = Alone("CT X-Ray Details failed IsOnlyOneNullAndValid");
    const std::string strFrameType = Alone("CT Image Frame Type failed IsOnlyOneNullAndValid");
    const std::string strPosition = Alone("Plane Position failed IsOnlyOneNullAndValid");
    struct Case {
        const char* pName;
        std::string shared;
        std::string perFrame;
        std::vector<std::vector<Elem>> managerFrameType;  // the manager's Image Frame Type Sequence items
        std::vector<std::string> expected;
        bool bResult;
    };
    const std::vector<Elem> original = {{0x0008, 0x9007, "CS", Original()}};
    const std::vector<Elem> derived = {{0x0008, 0x9007, "CS", Derived()}};
    const std::vector<Case> cases = {
        {"shared values and per-frame position", "MOTRX", "P", {}, {}, true},
        {"pixel measures in both", "MOTRX", "MP", {}, {strMeasures}, false},
        {"a frame VOI LUT in both is not looked at", "MOTRXV", "PV", {}, {}, true},
        {"neither holds the plane position", "MOTRX", "", {}, {strPosition}, false},
        {"DERIVED in the shared item: no X-ray details needed", "MODR", "P", {}, {}, true},
        {"ORIGINAL in the shared item: X-ray details needed", "MOTR", "P", {}, {strXRay}, false},
        {"ORIGINAL in the frame's item, X-ray details shared", "MOR", "PTX", {}, {}, true},
        {"X-ray details in both under ORIGINAL", "MOTRX", "PX", {}, {strXRay}, false},
        {"X-ray details in both under DERIVED are not examined", "MODRX", "PX", {}, {}, true},
        {"no frame type anywhere", "MOR", "P", {}, {strFrameType}, false},
        {"the manager's frame type ORIGINAL", "MOR", "P", {original}, {strXRay, strFrameType}, false},
        {"the manager's frame type DERIVED", "MOR", "P", {derived}, {strFrameType}, false},
        {"the manager's frame type sequence with two items",
         "MOR",
         "P",
         {original, original},
         {Err("CT Image Frame Type Sequence must have one item", "SQ", 0x0018, 0x9329), strFrameType},
         false},
        {"the manager's frame type without Frame Type",
         "MOR",
         "P",
         {{{0x0008, 0x9206, "CS", {"VOLUME"}}}},
         {Err("Frame Type not found", "CS", 0x0008, 0x9007), strFrameType},
         false},
        {"the manager's Frame Type with three values",
         "MOR",
         "P",
         {{{0x0008, 0x9007, "CS", {"ORIGINAL", "HIGH ENERGY", "VOLUME"}}}},
         {Err("Frame Type must have 4 values", "CS", 0x0008, 0x9007), strFrameType},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const CTMultiframeFunctionalGroupMacros shared = ReadItem(c.shared);
        const CTMultiframeFunctionalGroupMacros perFrame = ReadItem(c.perFrame);
        AttributeManager manager;
        if (!c.managerFrameType.empty())
            AddSequence(manager, 0x0018, 0x9329, c.managerFrameType);
        ErrorLog log;
        EXPECT_EQ(shared.IsOnlyOneNullAndValid(perFrame, manager, log), c.bResult);
        ExpectPairLines(Errors(log), c.expected);
        if (c.managerFrameType.empty()) {
            EXPECT_EQ(Errors(log), c.expected);
        }
    }
}

TEST(CTItem, WriteGivesBackWhatWasRead)
{
    // An item without macros writes nothing.
    {
        CTMultiframeFunctionalGroupMacros item;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(item.GetAttributes(manager, log));
        EXPECT_EQ(manager.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 0u);
    }
    for (const std::string letters : {"V", "MPOTRX", "MODRV"}) {
        SCOPED_TRACE(letters);
        CTMultiframeFunctionalGroupMacros item = ReadItem(letters);
        AttributeManager written;
        ErrorLog log;
        ASSERT_TRUE(item.GetAttributes(written, log)) << Text(log.GetErrorLog());
        EXPECT_EQ(written.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), letters.size());
        CTMultiframeFunctionalGroupMacros back;
        ASSERT_TRUE(back.SetAttributes(written, log)) << Text(log.GetErrorLog());
        EXPECT_TRUE(back == item);
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }
}

TEST(CTItem, CopiesAreDeepAndTheAccessorsWorkOnOneSlotEach)
{
    CTMultiframeFunctionalGroupMacros b = ReadItem("MPOTRX");
    CTMultiframeFunctionalGroupMacros a = ReadItem("V");
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(Held(a), "MPOTXR");
    EXPECT_NE(a.GetPixelMeasurement(), b.GetPixelMeasurement());
    b.DeleteCTXRayDetails();
    EXPECT_TRUE(a != b);
    EXPECT_EQ(Held(a), "MPOTXR");
    EXPECT_EQ(Held(b), "MPOTR");
    const CTMultiframeFunctionalGroupMacros c(a);
    EXPECT_TRUE(c == a);
    const auto& self = a;  // clang warns on a plain "a = a"
    a = self; // self-assignment keeps everything
    EXPECT_TRUE(c == a);

    // A value change inside one macro makes the items unequal.
    a.GetPixelMeasurement()->SetSliceThickness(3.0f);
    EXPECT_TRUE(a != c);

    // Set, Get into a copy, Allocate, Delete.
    PixelMeasurement x;
    x.SetPixelSpacing(0.3f, 0.4f);
    CTMultiframeFunctionalGroupMacros item;
    PixelMeasurement y;
    y.SetSliceThickness(9.0f);
    EXPECT_FALSE(item.GetPixelMeasurement(y));  // absent: the argument is untouched
    EXPECT_FLOAT_EQ(y.GetSliceThickness(), 9.0f);
    EXPECT_TRUE(item.SetPixelMeasurement(x));
    EXPECT_TRUE(item.GetPixelMeasurement(y));
    EXPECT_TRUE(y == x);
    item.DeletePlanePosition();  // absent: nothing
    EXPECT_EQ(Held(item), "M");
    item.AllocatePixelMeasurement();  // held: unchanged
    EXPECT_TRUE(*item.GetPixelMeasurement() == x);
    item.AllocateCTXRayDetails();
    ASSERT_TRUE(item.GetCTXRayDetails());
    item.GetCTXRayDetails()->SetKVP(80.0f);
    EXPECT_EQ(Held(item), "MX");
    item.FreeMemory();
    EXPECT_EQ(Held(item), "");
}
