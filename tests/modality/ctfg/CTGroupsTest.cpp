// The CT multi-frame functional groups: the reads of the two sequences (item counts,
// Number of Frames, empty items), the write (with and without frames, a frame count
// that disagrees), the check (shared only, frames only, both), copy and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CtfgTestUtil.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTMultiframeFunctionalGroups.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/FrameVoiLut.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"

using namespace ZORVA;
using namespace CtfgTest;
using CTTypes::CTMultiframeFunctionalGroupMacros;
using CTTypes::CTMultiframeFunctionalGroups;

namespace {

AttributeManager DataSet(const char* pFrames, const Seq& shared, const Seq& perFrame)
{
    AttributeManager manager;
    AddModuleValues(manager, pFrames);
    if (shared.bPresent)
        AddGroups(manager, 0x9229, shared.items);
    if (perFrame.bPresent)
        AddGroups(manager, 0x9230, perFrame.items);
    return manager;
}

// The letters of the macros an item holds (a subset of CtfgTestUtil's letters, in a
// fixed order), "-" for no item.
std::string Held(const CTMultiframeFunctionalGroupMacros* pItem)
{
    if (!pItem)
        return "-";
    std::string s;
    if (pItem->GetPixelMeasurement()) s += 'M';
    if (pItem->GetPlanePosition()) s += 'P';
    if (pItem->GetPlaneOrientation()) s += 'O';
    if (pItem->GetCTImageFrameType()) s += 'T';
    if (pItem->GetCTPixelValueTransformation()) s += 'R';
    if (pItem->GetCTXRayDetails()) s += 'X';
    if (pItem->GetFrameVoiLut()) s += 'V';
    return s;
}

std::vector<std::string> Frames(const CTMultiframeFunctionalGroups& groups)
{
    std::vector<std::string> out;
    const Array1D<CTMultiframeFunctionalGroupMacros>& frames = groups.GetPerFrameFunctionalGroups();
    for (uint32_t i = 0; i < frames.GetSize(); ++i)
        out.push_back(Held(&frames[i]));
    return out;
}

// A complete volume of three frames: shared values, per-frame positions.
AttributeManager ThreeFrames()
{
    return DataSet("3", Items({"MOTRX"}), Items({"P", "P", "P"}));
}

}  // namespace

TEST(CTGroups, ReadsMapTheSequencesToTheItems)
{
    struct Case {
        const char* pName;
        bool bStrict;
        const char* pFrames;
        Seq shared;
        Seq perFrame;
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::string shared_held;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases = {
        {"a complete volume", true, "3", Items({"MOTRX"}), Items({"P", "P", "P"}), true, {}, {}, "MOTRX",
         {"P", "P", "P"}},
        {"no shared sequence", true, "2", kAbsent, Items({"MOTRXP", "MOTRXP"}), false,
         {Err("Missing required attribute Shared Functional Groups Sequence", "SQ", 0x5200, 0x9229)}, {}, "-",
         {"MPOTRX", "MPOTRX"}},
        {"no per-frame sequence", true, "2", Items({"MOTRX"}), kAbsent, false,
         {Err("Missing required attribute Per-Frame Functional Groups Sequence", "SQ", 0x5200, 0x9230)}, {},
         "MOTRX", {}},
        {"lenient, neither sequence nor frame count", false, nullptr, kAbsent, kAbsent, true, {}, {}, "-", {}},
        {"lenient, a frame count and neither sequence", false, "2", kAbsent, kAbsent, false,
         {Err(kNoGroups, "SQ", 0x5200, 0x9230)}, {}, "-", {}},
        {"lenient, a frame count and only empty per-frame items", false, "2", kAbsent, Items({"", ""}), false,
         {Err(kNoGroups, "SQ", 0x5200, 0x9230)}, {}, "-", {}},
        {"lenient, no shared sequence", false, "1", kAbsent, Items({"P"}), true, {}, {}, "-", {"P"}},
        {"two shared items: the first is read", true, "1", Items({"MOTRX", "V"}), Items({"P"}), true, {},
         {Warn("Shared Functional Groups Sequence must have a VM of 1", "SQ", 0x5200, 0x9229)}, "MOTRX", {"P"}},
        {"a shared sequence without items is no shared group", true, "1", Items({}), Items({"MOTRXP"}), true, {}, {},
         "-", {"MPOTRX"}},
        {"a per-frame sequence without items", true, "1", Items({"MOTRX"}), Items({}), false,
         {Err(kMismatch, "SQ", 0x5200, 0x9230),
          Err("Per-Frame Functional Groups Sequence must have at least 1 item", "SQ", 0x5200, 0x9230)},
         {}, "MOTRX", {}},
        {"only empty per-frame items", true, "2", Items({"MOTRX"}), Items({"", ""}), true, {}, {}, "MOTRX", {}},
        {"an empty item among others is skipped", true, "3", Items({"MOTRX"}), Items({"P", "", "P"}), true, {}, {},
         "MOTRX", {"P", "", "P"}},
        {"three frames, two items", true, "3", Items({"MOTRX"}), Items({"P", "P"}), false,
         {Err(kMismatch, "SQ", 0x5200, 0x9230)}, {}, "MOTRX", {"P", "P"}},
        {"Number of Frames missing: the base read fails first", true, nullptr, Items({"MOTRX"}), Items({"P"}), false,
         {Err("Missing required attribute Number of Frames", "US", 0x0028, 0x0008)}, {}, "-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = DataSet(c.pFrames, c.shared, c.perFrame);
        CTMultiframeFunctionalGroups groups;
        ErrorLog log;
        const bool bResult = c.bStrict ? groups.SetAttributes(manager, log) : groups.UpdateAttributes(manager, log);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Held(groups.GetSharedFunctionalGroups()), c.shared_held);
        EXPECT_EQ(Frames(groups), c.frames);
    }
}

TEST(CTGroups, MessagesOfAnItemCarryTheSequencePath)
{
    AttributeManager manager = DataSet("2", Items({"MOTRX"}), Items({"P", "P"}));
    AttributeManager* pFrame = Item(manager, 0x5200, 0x9230, 1);
    ASSERT_TRUE(pFrame);
    Fill(*pFrame, {{0x0028, 0x9145, "LO", {"HU"}}});  // the rescale tag held by a text
    CTMultiframeFunctionalGroups groups;
    ErrorLog log;
    EXPECT_FALSE(groups.SetAttributes(manager, log));
    ASSERT_GT(log.NumErrors(), 0);
    for (const std::string& line : Errors(log))
        EXPECT_NE(line.find("[Path: SQ (5200, 9230) -> "), std::string::npos) << line;
    EXPECT_EQ(Frames(groups), (std::vector<std::string>{"P", "PR"}));
}

TEST(CTGroups, LenientReadUpdatesTheFramesInPlace)
{
    AttributeManager volume = ThreeFrames();
    CTMultiframeFunctionalGroups groups;
    ErrorLog log;
    ASSERT_TRUE(groups.SetAttributes(volume, log));
    const CTMultiframeFunctionalGroupMacros* pFirst = &groups.GetPerFrameFunctionalGroups()[0];
    AttributeManager update = DataSet("3", Items({"V"}), Items({"V", "V", "V"}));
    ASSERT_TRUE(groups.UpdateAttributes(update, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(&groups.GetPerFrameFunctionalGroups()[0], pFirst);
    EXPECT_EQ(Frames(groups), (std::vector<std::string>{"PV", "PV", "PV"}));
    EXPECT_EQ(Held(groups.GetSharedFunctionalGroups()), "MOTRXV");
    // A strict read starts over.
    ASSERT_TRUE(groups.SetAttributes(update, log));
    EXPECT_EQ(Frames(groups), (std::vector<std::string>{"V", "V", "V"}));
    EXPECT_EQ(Held(groups.GetSharedFunctionalGroups()), "V");
}

TEST(CTGroups, WriteBuildsBothSequencesFromTheFrameCount)
{
    struct Case {
        const char* pName;
        uint16_t nFrames;
        bool bShared;
        uint32_t nPerFrame;  // frames held, each a plane position
        bool bResult;
        std::vector<std::string> errors;
        uint64_t nSharedItems;
        bool bPerFrameSequence;
        uint64_t nPerFrameItems;
    };
    const std::vector<Case> cases = {
        {"no frames, no shared group", 0, false, 0, true, {}, 0, false, 0},
        {"no frames, a shared group", 0, true, 0, true, {}, 1, false, 0},
        {"three frames, only a shared group: three empty items", 3, true, 0, true, {}, 1, true, 3},
        {"three frames held", 3, true, 3, true, {}, 1, true, 3},
        {"three frames, two held", 3, true, 2, false, {Err(kMismatch, "SQ", 0x5200, 0x9230)}, 1, false, 0},
        {"three frames, no group at all: refused, no item made", 3, false, 0, false,
         {Err(kNoGroups, "SQ", 0x5200, 0x9230)}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTMultiframeFunctionalGroups groups;
        groups.SetInstanceNumber(1);
        groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("071500"));
        groups.SetNumberOfFrames(c.nFrames);
        if (c.bShared) {
            groups.AllocateSharedFunctionalGroups();
            groups.GetSharedFunctionalGroups()->AllocatePixelMeasurement();
            groups.GetSharedFunctionalGroups()->GetPixelMeasurement()->SetPixelSpacing(0.5f, 0.5f);
        }
        Array1D<CTMultiframeFunctionalGroupMacros> frames(c.nPerFrame);
        for (uint32_t i = 0; i < c.nPerFrame; ++i) {
            frames[i].AllocatePlanePosition();
            frames[i].GetPlanePosition()->SetImagePosition(0, 0, static_cast<float>(i));
        }
        ASSERT_TRUE(groups.SetPerFrameFunctionalGroups(frames));
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(groups.GetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_TRUE(manager.HasAttribute(Tag(0x5200, 0x9229)));
        EXPECT_EQ(ItemCount(manager, 0x5200, 0x9229), c.nSharedItems);
        EXPECT_EQ(manager.HasAttribute(Tag(0x5200, 0x9230)), c.bPerFrameSequence);
        EXPECT_EQ(ItemCount(manager, 0x5200, 0x9230), c.nPerFrameItems);
        if (c.nPerFrame == c.nFrames && c.nFrames > 0) {
            // Each frame in its own item, in order.
            for (uint32_t i = 0; i < c.nFrames; ++i) {
                AttributeManager* pItem = Item(manager, 0x5200, 0x9230, i);
                ASSERT_TRUE(pItem);
                AttributeManager* pPosition = Item(*pItem, 0x0020, 0x9113);
                ASSERT_TRUE(pPosition);
                EXPECT_EQ(Values(*pPosition, 0x0020, 0x0032)[2], std::to_string(i));
            }
            CTMultiframeFunctionalGroups back;
            ASSERT_TRUE(back.SetAttributes(manager, log)) << Text(log.GetErrorLog());
            EXPECT_TRUE(back == groups);
        }
    }
}

TEST(CTGroups, IsValidChecksTheFramesWithTheSharedItem)
{
    struct Case {
        const char* pName;
        const char* pFrames;
        Seq shared;
        Seq perFrame;
        bool bResult;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"a complete volume", "3", Items({"MOTRX"}), Items({"P", "P", "P"}), true, {}},
        {"shared group only", "2", Items({"MPOTRX"}), kAbsent, true, {}},
        {"per-frame groups only", "2", kAbsent, Items({"MPOTRX", "MPOTRX"}), true, {}},
        {"a frame lacks its position, frames only", "2", kAbsent, Items({"MPOTRX", "MOTRX"}), false,
         {AloneIn("CT Multiframe Functional Group Macros: Plane Position is required", 0x5200, 0x9230)}},
        {"pixel measures twice: checked under the shared sequence (shared frame type)", "2", Items({"MOTRX"}),
         Items({"P", "PM"}), false,
         {AloneIn("Pixel Measurement failed IsOnlyOneNullAndValid", 0x5200, 0x9229)}},
        {"the frame type per frame: checked under the per-frame sequence", "2", Items({"MORX"}),
         Items({"PT", "PTM"}), false, {AloneIn("Pixel Measurement failed IsOnlyOneNullAndValid", 0x5200, 0x9230)}},
        {"X-ray details missing under ORIGINAL", "1", Items({"MOTR"}), Items({"P"}), false,
         {AloneIn("CT X-Ray Details failed IsOnlyOneNullAndValid", 0x5200, 0x9229)}},
        {"no groups at all", "2", Items({}), kAbsent, false,
         {Err("Shared Functional Groups Sequence is required since Per-Frame Functional Groups Sequence is not set",
              "SQ", 0x5200, 0x9229),
          Err("Per-Frame Functional Groups Sequence is required since Shared Functional Groups Sequence is not set",
              "SQ", 0x5200, 0x9230)}},
        {"Number of Frames 0", "0", Items({"MOTRX"}), kAbsent, false,
         {Err("Multiframe Functional Groups: Number of frames must be greater than 0", "US", 0x0028, 0x0008)}},
        {"three frames, two items", "3", Items({"MOTRX"}), Items({"P", "P"}), false,
         {Err(kMismatch, "SQ", 0x5200, 0x9230)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = DataSet(c.pFrames, c.shared, c.perFrame);
        CTMultiframeFunctionalGroups groups;
        ErrorLog readLog;
        groups.UpdateAttributes(manager, readLog);
        ErrorLog log;
        EXPECT_EQ(groups.IsValid(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
    }

    // The CT groups stop when the base's check fails (no Instance Number here): no group
    // message, although there are no groups either.
    AttributeManager volume = DataSet("2", kAbsent, kAbsent);
    CTMultiframeFunctionalGroups groups;
    groups.SetNumberOfFrames(2);
    ErrorLog log;
    EXPECT_FALSE(groups.IsValid(volume, log));
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_EQ(Errors(log)[0].find("Functional Groups Sequence"), std::string::npos) << Errors(log)[0];
}

TEST(CTGroups, CopiesAreDeepAndComparisonCoversEveryPart)
{
    AttributeManager volume = ThreeFrames();
    CTMultiframeFunctionalGroups b;
    ErrorLog log;
    ASSERT_TRUE(b.SetAttributes(volume, log));
    CTMultiframeFunctionalGroups a;
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.GetSharedFunctionalGroups(), b.GetSharedFunctionalGroups());
    const CTMultiframeFunctionalGroups c(b);
    EXPECT_TRUE(c == b);

    b.GetSharedFunctionalGroups()->DeleteCTXRayDetails();
    EXPECT_TRUE(a != b);
    EXPECT_EQ(Held(a.GetSharedFunctionalGroups()), "MOTRX");
    b = c;
    EXPECT_TRUE(b == c);
    b.GetPerFrameFunctionalGroups()[2].AllocateFrameVoiLut();
    EXPECT_TRUE(b != c);
    b = c;
    b.DeleteSharedFunctionalGroups();
    EXPECT_TRUE(b != c);
    CTMultiframeFunctionalGroupMacros untouched;
    untouched.AllocateFrameVoiLut();
    EXPECT_FALSE(b.GetSharedFunctionalGroups(untouched));
    EXPECT_TRUE(untouched.GetFrameVoiLut());
    b = c;
    b.SetNumberOfFrames(4);  // a base value
    EXPECT_TRUE(b != c);

    // The copying getter leaves the object's own frames as they are.
    Array1D<CTMultiframeFunctionalGroupMacros> frames;
    ASSERT_TRUE(a.GetPerFrameFunctionalGroups(frames));
    ASSERT_EQ(frames.GetSize(), 3u);
    frames[0].DeletePlanePosition();
    EXPECT_EQ(Frames(a), (std::vector<std::string>{"P", "P", "P"}));
    EXPECT_TRUE(a.SetPerFrameFunctionalGroups(a.GetPerFrameFunctionalGroups()));  // its own array: unchanged
    EXPECT_TRUE(a == c);
    ASSERT_TRUE(a.SetPerFrameFunctionalGroups(frames));
    EXPECT_EQ(Frames(a), (std::vector<std::string>{"", "P", "P"}));
    a.DeletePerFrameFunctionalGroups();
    EXPECT_EQ(Frames(a).size(), 0u);

    CTMultiframeFunctionalGroupMacros shared;
    EXPECT_TRUE(c.GetSharedFunctionalGroups(shared));
    EXPECT_TRUE(shared == *c.GetSharedFunctionalGroups());
    a.FreeMemory();
    EXPECT_EQ(a.GetSharedFunctionalGroups(), nullptr);
    EXPECT_EQ(a.GetNumberOfFrames(), 0);
    EXPECT_TRUE(a.SetSharedFunctionalGroups(shared));
    EXPECT_TRUE(*a.GetSharedFunctionalGroups() == shared);
}

TEST(CTGroups, NumberOfFramesAbove65535IsRefused)
{
    AttributeManager manager;
    Fill(manager, {{0x0020, 0x0013, "IS", {"1"}},
                   {0x0008, 0x0023, "DA", {"20261214"}},
                   {0x0008, 0x0033, "TM", {"071500"}},
                   {0x0028, 0x0008, "IS", {"70000"}}});
    AddGroups(manager, 0x9229, {"MOTRX"});
    AddGroups(manager, 0x9230, {"P"});
    CTMultiframeFunctionalGroups groups;
    ErrorLog log;
    EXPECT_FALSE(groups.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{Err(
                               "Number of Frames must be a whole number from 0 to 65535 Value=70000", "IS", 0x0028,
                               0x0008)}));
    EXPECT_EQ(groups.GetNumberOfFrames(), 0);
    EXPECT_EQ(Frames(groups).size(), 0u);
}
