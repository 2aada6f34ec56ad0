// The AIT3D functional group item and groups where they differ from the CT ones: the
// macros and their order, the AIT plane orientation found by its PRCS vectors alone,
// the "Missing required module" checks, the pair check without a Frame Type rule, and
// group operations that run their own part also when the base's fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CtfgTestUtil.h"
#include "modality/ait/AIT3DImageFrameType.h"
#include "modality/ait/AIT3DMultiframeFunctionalGroupMacros.h"
#include "modality/ait/AIT3DMultiframeFunctionalGroups.h"
#include "modality/ct/CTMultiframeFunctionalGroups.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/FrameVoiLut.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"

using namespace ZORVA;
using namespace CtfgTest;
using AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros;
using AIT3DTypes::AIT3DMultiframeFunctionalGroups;

namespace {

// The macros an item holds: M pixel measures, C frame content, P plane position, A AIT
// plane orientation, I referenced image, G derivation image, V frame VOI LUT, W real
// world value mapping, F frame type, L pixel intensity relationship LUT; "-" for none.
std::string AitHeld(const AIT3DMultiframeFunctionalGroupMacros* pItem)
{
    if (!pItem)
        return "-";
    std::string s;
    if (pItem->GetPixelMeasurement()) s += 'M';
    if (pItem->GetFrameContent()) s += 'C';
    if (pItem->GetPlanePosition()) s += 'P';
    if (pItem->GetAitPlaneOrientation()) s += 'A';
    if (pItem->GetReferencedImage()) s += 'I';
    if (pItem->GetDerivationImage()) s += 'G';
    if (pItem->GetFrameVoiLut()) s += 'V';
    if (pItem->GetRealWorldValueMapping()) s += 'W';
    if (pItem->GetAIT3DImageFrameType()) s += 'F';
    if (pItem->GetPixelIntensityRelationshipLut()) s += 'L';
    return s;
}

AIT3DMultiframeFunctionalGroupMacros ReadAitItem(const std::string& letters)
{
    AttributeManager manager;
    AddAitMacros(manager, letters);
    AIT3DMultiframeFunctionalGroupMacros item;
    ErrorLog log;
    EXPECT_TRUE(item.SetAttributes(manager, log)) << letters << ": " << Text(log.GetErrorLog());
    return item;
}

AttributeManager AitDataSet(const char* pFrames, const Seq& shared, const Seq& perFrame)
{
    AttributeManager manager;
    AddModuleValues(manager, pFrames);
    if (shared.bPresent)
        AddGroups(manager, 0x9229, shared.items, true);
    if (perFrame.bPresent)
        AddGroups(manager, 0x9230, perFrame.items, true);
    return manager;
}

std::vector<std::string> AitFrames(const AIT3DMultiframeFunctionalGroups& groups)
{
    std::vector<std::string> out;
    const Array1D<AIT3DMultiframeFunctionalGroupMacros>& frames = groups.GetPerFrameFunctionalGroups();
    for (uint32_t i = 0; i < frames.GetSize(); ++i)
        out.push_back(AitHeld(&frames[i]));
    return out;
}

}  // namespace

TEST(AIT3DItem, ReadFindsEachMacroByItsTagAndThePlaneOrientationByItsVectorsToo)
{
    struct Case {
        const char* pName;
        std::string letters;
        std::string held;
    };
    const std::vector<Case> cases = {
        {"nothing", "", ""},
        {"a complete frame", "MPAF", "MPAF"},
        {"every macro the letters name", "LVFAPM", "MPAVFL"},
        {"the PRCS vectors alone", "B", "A"},
        {"the intensity LUT alone", "L", "L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        AddAitMacros(manager, c.letters);
        AIT3DMultiframeFunctionalGroupMacros item;
        ErrorLog log;
        item.SetAttributes(manager, log);
        EXPECT_EQ(AitHeld(&item), c.held);
        // The lenient read over an item holding a frame VOI LUT keeps it.
        AIT3DMultiframeFunctionalGroupMacros lenient = ReadAitItem("V");
        ErrorLog lenientLog;
        lenient.UpdateAttributes(manager, lenientLog);
        EXPECT_TRUE(lenient.GetFrameVoiLut());
        EXPECT_EQ(AitHeld(&lenient).size(), c.held.size() + (c.held.find('V') == std::string::npos ? 1 : 0));
    }
    // The vectors alone are read by the AIT plane orientation.
    AttributeManager manager;
    AddAitMacros(manager, "B");
    AIT3DMultiframeFunctionalGroupMacros item;
    ErrorLog log;
    item.UpdateAttributes(manager, log);
    ASSERT_TRUE(item.GetAitPlaneOrientation());
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    EXPECT_TRUE(item.GetAitPlaneOrientation()->GetPRCSToRCSOrientation(x1, y1, z1, x2, y2, z2));
    EXPECT_FLOAT_EQ(x1, 1.0f);
    EXPECT_FLOAT_EQ(y2, 1.0f);
}

TEST(AIT3DItem, ChecksOfOneItemAndOfAPair)
{
    // One item: the four required macros, named in this order.
    {
        AIT3DMultiframeFunctionalGroupMacros item;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_FALSE(item.IsValid(manager, log));
        EXPECT_EQ(Errors(log), (std::vector<std::string>{Alone("Missing required module Pixel Measurement"),
                                                         Alone("Missing required module Plane Position"),
                                                         Alone("Missing required module AIT Plane Orientation"),
                                                         Alone("Missing required module AIT 3D Image Frame Type")}));
    }
    for (const std::string letters : {"MPAF", "MPAFLV"}) {
        SCOPED_TRACE(letters);
        AIT3DMultiframeFunctionalGroupMacros item = ReadAitItem(letters);
        AttributeManager manager;
        AddAitMacros(manager, letters);
        ErrorLog log;
        EXPECT_TRUE(item.IsValid(manager, log));
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    }

    struct Case {
        const char* pName;
        std::string shared;
        std::string perFrame;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"shared values, per-frame position", "MAF", "P", {}},
        {"the frame type in both", "MAF", "PF", {Alone("AIT 3D Image Frame Type failed IsOnlyOneNullAndValid")}},
        {"the intensity LUT in both is accepted", "MAFL", "PL", {}},
        {"the intensity LUT in one", "MAF", "PL", {}},
        {"nothing anywhere",
         "",
         "",
         {Alone("Pixel Measurement failed IsOnlyOneNullAndValid"), Alone("Plane Position failed IsOnlyOneNullAndValid"),
          Alone("AIT Plane Orientation failed IsOnlyOneNullAndValid"),
          Alone("AIT 3D Image Frame Type failed IsOnlyOneNullAndValid")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const AIT3DMultiframeFunctionalGroupMacros shared = ReadAitItem(c.shared);
        const AIT3DMultiframeFunctionalGroupMacros perFrame = ReadAitItem(c.perFrame);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(shared.IsOnlyOneNullAndValid(perFrame, manager, log), c.expected.empty());
        EXPECT_EQ(Errors(log), c.expected);
    }
}

TEST(AIT3DItem, WriteCopyAndComparison)
{
    // Only the intensity LUT: only its sequence is written.
    AIT3DMultiframeFunctionalGroupMacros lut = ReadAitItem("L");
    AttributeManager written;
    ErrorLog log;
    ASSERT_TRUE(lut.GetAttributes(written, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(written.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 1u);
    EXPECT_TRUE(written.HasAttribute(Tag(0x0028, 0x9422)));

    AIT3DMultiframeFunctionalGroupMacros b = ReadAitItem("MPAFL");
    AIT3DMultiframeFunctionalGroupMacros a = ReadAitItem("V");
    a = b;
    EXPECT_TRUE(a == b);
    b.DeletePixelIntensityRelationshipLut();
    EXPECT_TRUE(a != b);
    EXPECT_EQ(AitHeld(&a), "MPAFL");
    const AIT3DMultiframeFunctionalGroupMacros c(a);
    EXPECT_TRUE(c == a);

    // The full item written and read back.
    AttributeManager full;
    ASSERT_TRUE(a.GetAttributes(full, log)) << Text(log.GetErrorLog());
    AIT3DMultiframeFunctionalGroupMacros back;
    ASSERT_TRUE(back.SetAttributes(full, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(back == a);

    AitPlaneOrientation orientation;
    orientation.SetPRCSToRCSOrientation(0, 1, 0, 0, 0, 1);
    AIT3DMultiframeFunctionalGroupMacros item;
    EXPECT_FALSE(item.GetAitPlaneOrientation(orientation));
    EXPECT_TRUE(item.SetAitPlaneOrientation(orientation));
    AitPlaneOrientation copy;
    EXPECT_TRUE(item.GetAitPlaneOrientation(copy));
    EXPECT_TRUE(copy == orientation);
    item.AllocateAIT3DImageFrameType();
    EXPECT_EQ(AitHeld(&item), "AF");
    item.DeleteAitPlaneOrientation();
    item.DeleteAitPlaneOrientation();
    EXPECT_EQ(AitHeld(&item), "F");
}

TEST(AIT3DGroups, ReadWriteAndCheckRunTheGroupPartAlsoWhenTheBaseFails)
{
    // A complete volume reads, checks and writes back.
    {
        AttributeManager manager = AitDataSet("2", Items({"MAF"}), Items({"P", "P"}));
        AIT3DMultiframeFunctionalGroups groups;
        ErrorLog log;
        ASSERT_TRUE(groups.SetAttributes(manager, log)) << Text(log.GetErrorLog());
        EXPECT_EQ(AitHeld(groups.GetSharedFunctionalGroups()), "MAF");
        EXPECT_EQ(AitFrames(groups), (std::vector<std::string>{"P", "P"}));
        EXPECT_TRUE(groups.IsValid(manager, log)) << Text(log.GetErrorLog());
        AttributeManager written;
        ASSERT_TRUE(groups.GetAttributes(written, log)) << Text(log.GetErrorLog());
        AIT3DMultiframeFunctionalGroups back;
        ASSERT_TRUE(back.SetAttributes(written, log)) << Text(log.GetErrorLog());
        EXPECT_TRUE(back == groups);
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());

        // The frame type held by both items: checked under the shared sequence.
        AttributeManager twice = AitDataSet("2", Items({"MAF"}), Items({"P", "PF"}));
        AIT3DMultiframeFunctionalGroups twiceGroups;
        twiceGroups.SetAttributes(twice, log);
        ErrorLog checkLog;
        EXPECT_FALSE(twiceGroups.IsValid(twice, checkLog));
        EXPECT_EQ(Errors(checkLog), (std::vector<std::string>{AloneIn(
                                        "AIT 3D Image Frame Type failed IsOnlyOneNullAndValid", 0x5200, 0x9229)}));
    }

    // Without Number of Frames the base's read fails; the groups are read all the same.
    {
        AttributeManager manager = AitDataSet(nullptr, Items({"MAF"}), Items({"P", "P"}));
        AIT3DMultiframeFunctionalGroups groups;
        ErrorLog log;
        EXPECT_FALSE(groups.SetAttributes(manager, log));
        const std::string missing = Err("Missing required attribute Number of Frames", "US", 0x0028, 0x0008);
        EXPECT_EQ(Errors(log), (std::vector<std::string>{missing, missing}));  // the base's and the groups' look-up
        EXPECT_EQ(AitHeld(groups.GetSharedFunctionalGroups()), "MAF");
        EXPECT_EQ(AitFrames(groups), (std::vector<std::string>{"P", "P"}));

        // The CT groups stop at the base's failure.
        CTTypes::CTMultiframeFunctionalGroups ct;
        ErrorLog ctLog;
        EXPECT_FALSE(ct.SetAttributes(manager, ctLog));
        EXPECT_EQ(Errors(ctLog), (std::vector<std::string>{missing}));
        EXPECT_EQ(ct.GetSharedFunctionalGroups(), nullptr);
    }

    // Number of Frames unset: the base's check fails and the AIT3D groups add theirs,
    // where the CT groups stop.
    {
        AIT3DMultiframeFunctionalGroups groups;
        groups.SetInstanceNumber(1);
        groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("071500"));
        AttributeManager manager;
        ErrorLog log;
        EXPECT_FALSE(groups.IsValid(manager, log));
        EXPECT_EQ(Errors(log), (std::vector<std::string>{
                                   Err("Number of Frames must be set", "US", 0x0028, 0x0008),
                                   Err("Multiframe Functional Groups: Number of frames must be greater than 0", "US",
                                       0x0028, 0x0008)}));
        CTTypes::CTMultiframeFunctionalGroups ct;
        ct.SetInstanceNumber(1);
        ct.SetContentDateAndTime(DcsDate("20261214"), DcsTime("071500"));
        ErrorLog ctLog;
        EXPECT_FALSE(ct.IsValid(manager, ctLog));
        EXPECT_EQ(Errors(ctLog), (std::vector<std::string>{Err("Number of Frames must be set", "US", 0x0028, 0x0008)}));
    }

    // A frame count the frames do not match: the write refuses, the check reports it.
    {
        AIT3DMultiframeFunctionalGroups groups;
        groups.SetInstanceNumber(1);
        groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("071500"));
        groups.SetNumberOfFrames(3);
        groups.AllocateSharedFunctionalGroups();
        Array1D<AIT3DMultiframeFunctionalGroupMacros> frames(2);
        groups.SetPerFrameFunctionalGroups(frames);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_FALSE(groups.GetAttributes(manager, log));
        EXPECT_FALSE(manager.HasAttribute(Tag(0x5200, 0x9230)));
        EXPECT_EQ(Errors(log), (std::vector<std::string>{Err(kMismatch, "SQ", 0x5200, 0x9230)}));
        ErrorLog checkLog;
        EXPECT_FALSE(groups.IsValid(manager, checkLog));
        ASSERT_GT(checkLog.NumErrors(), 0);
        EXPECT_EQ(Errors(checkLog)[0], Err(kMismatch, "SQ", 0x5200, 0x9230));
    }
}
