// AIT2DModule: the trigger table of its flagged members (overlay groups 601E and
// 601F included), the lenient read's presence rule, the SOP class table and rule,
// SetSopCommon, the histogram setter, copy, assignment and comparison with and
// without optional members.
#include <gtest/gtest.h>

#include <functional>

#include "AggregateTestUtil.h"
#include "core/MemoryBuffer.h"
#include "core/Utils.h"
#include "dicosfile/DicosFile.h"

using namespace AggregateTest;

namespace {

void Written(const AIT2DModule& ait, AttributeManager& manager)
{
    AIT2DModule copy(ait);
    ErrorLog log;
    copy.GetAttributes(manager, log);
}

template <class T>
AIT2DTypes::AIT2DImage AIT2DImageOf(uint16_t nBits)
{
    AIT2DTypes::AIT2DImage image;
    image.SetImageInfo(2, 2, nBits, nBits, nBits - 1, ImagePixelMacro::enumUnsignedInteger);
    if (nBits != sizeof(T) * 8)
        return image;
    Array2D<T> pixels;
    pixels.SetSize(2, 2);
    pixels.Zero(T(1));
    image.SetPixelData(pixels);
    return image;
}

}  // namespace

TEST(AIT2DModule, TriggerTable)
{
    enum { kFrame, kOverlay, kHistogram, kTip, kNone };
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> add;
        int nModule;
    };
    const Case cases[] = {
        {"nothing", [](AttributeManager&) {}, kNone},
        {"Frame Of Reference UID", [](AttributeManager& m) { AddText(m, 0x0020, 0x0052, "UI", "1.2.3"); }, kFrame},
        {"Position Reference Indicator", [](AttributeManager& m) { AddText(m, 0x0020, 0x1040, "LO", "X"); }, kFrame},
        {"overlay group 6000", [](AttributeManager& m) { ModulesTest::Put(m, {0x6000, 0x0010, "US", {"2"}}); },
         kOverlay},
        {"overlay group 601E", [](AttributeManager& m) { ModulesTest::Put(m, {0x601E, 0x0010, "US", {"2"}}); },
         kOverlay},
        {"group 601F only", [](AttributeManager& m) { ModulesTest::Put(m, {0x601F, 0x0010, "US", {"2"}}); }, kNone},
        {"group 6020 only", [](AttributeManager& m) { ModulesTest::Put(m, {0x6020, 0x0010, "US", {"2"}}); }, kNone},
        {"Histogram Sequence", [](AttributeManager& m) { AddEmptySequence(m, 0x0060, 0x3000, 1); }, kHistogram},
        {"TIP Type", [](AttributeManager& m) { AddText(m, 0x4010, 0x1039, "CS", "FTI"); }, kTip},
        {"TIP Library Name only", [](AttributeManager& m) { AddText(m, 0x4010, 0x2041, "ST", "L"); }, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            AttributeManager manager;
            Written(ValidAIT2D(), manager);
            c.add(manager);
            AIT2DModule ait;
            ErrorLog log;
            if (bStrict)
                ait.SetAttributes(manager, log);
            else
                ait.UpdateAttributes(manager, log);
            const bool present[] = {ait.GetFrameOfReference() != nullptr, ait.GetOverlay() != nullptr,
                                    ait.GetImageHistogram() != nullptr, ait.GetTipImage() != nullptr};
            for (int i = 0; i < kNone; ++i)
                EXPECT_EQ(present[i], i == c.nModule) << "member " << i;
        }
    }
}

TEST(AIT2DModule, ReadsStartReleasedUpdatesKeep)
{
    AttributeManager withTip;
    Written(ValidAIT2D(), withTip);
    AddText(withTip, 0x4010, 0x1039, "CS", "FTI");
    AttributeManager without;
    Written(ValidAIT2D(), without);
    AIT2DModule ait;
    ErrorLog log;
    EXPECT_TRUE(ait.SetAttributes(withTip, log)) << Text(log.GetErrorLog());
    ASSERT_NE(ait.GetTipImage(), nullptr);
    EXPECT_TRUE(ait.UpdateAttributes(without, log)) << Text(log.GetErrorLog());
    EXPECT_NE(ait.GetTipImage(), nullptr);  // no trigger: member and flag unchanged
    EXPECT_TRUE(ait.SetAttributes(without, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(ait.GetTipImage(), nullptr);
    EXPECT_EQ(ait, ValidAIT2D());

    // A member that fails without logging fails the read: the functional groups
    // without their macros.
    AttributeManager noMacros;
    AIT2DModule withoutMacros = ValidAIT2D();
    withoutMacros.SetFunctionalGroupMacros(AIT2DTypes::AIT2DFunctionalGroupMacros());
    Written(withoutMacros, noMacros);
    AIT2DModule partial;
    ErrorLog partialLog;
    EXPECT_FALSE(partial.SetAttributes(noMacros, partialLog));
    AIT2DTypes::AIT2DFunctionalGroupMacros macros;
    ErrorLog macrosLog;
    EXPECT_FALSE(macros.SetAttributes(noMacros, macrosLog));
    EXPECT_EQ(macrosLog.NumErrors(), 0);
    EXPECT_EQ(partialLog.NumErrors(), 0);
}

TEST(AIT2DModule, SopClassTable)
{
    struct Case {
        const char* pName;
        AIT2DTypes::AIT2DImage image;
        bool bSelected;
        const char* pUID;
    };
    const Case cases[] = {
        {"8", AIT2DImageOf<unsigned char>(8), true, "1.2.840.10008.5.1.4.1.1.501.4"},
        {"16", AIT2DImageOf<unsigned short>(16), true, "1.2.840.10008.5.1.4.1.1.501.4"},
        {"32", AIT2DImageOf<unsigned int>(32), true, "1.2.840.10008.5.1.4.1.1.501.4.1"},
        {"64", AIT2DImageOf<unsigned long>(64), true, "1.2.840.10008.5.1.4.1.1.501.4.2"},
        {"float", AIT2DImageOf<float>(32), true, "1.2.840.10008.5.1.4.1.1.501.4.3"},
        {"12 keeps the UID", AIT2DImageOf<unsigned short>(12), false, "1.2.840.10008.5.1.4.1.1.501.9.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        SopCommonModule sop;
        sop.SetSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.9.1"));
        EXPECT_EQ(AIT2DModule::SelectSopClassUID(sop, c.image), c.bSelected);
        EXPECT_EQ(Text(sop.GetSopClassUID()), c.pUID);
        AIT2DModule ait = ValidAIT2D();
        ait.SetImage(c.image);
        ait.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.9.1"));
        AttributeManager manager;
        ErrorLog log;
        ait.GetAttributes(manager, log);
        EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), c.pUID);
        if (!c.bSelected) {
            // The selection's failure stops the write: a 12-bit AIT2D is not encoded.
            MemoryBuffer buffer;
            ErrorLog writeLog;
            EXPECT_FALSE(ait.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
            EXPECT_EQ(buffer.GetSize(), 0u);
        }
    }
}

TEST(AIT2DModule, SopClassRuleAndSetSopCommon)
{
    struct Case {
        const char* pUID;
        bool bValid;
    };
    for (const Case& c : {Case{kAIT2D, true}, Case{"1.2.840.10008.5.1.4.1.1.501.9.1", true}, Case{kCT, false},
                          Case{"1.2.840.10008.5.1.4.1.1.501.5", false}}) {
        SCOPED_TRACE(c.pUID);
        AIT2DModule ait = ValidAIT2D();
        AttributeManager manager;
        ErrorLog writeLog;
        ait.GetAttributes(manager, writeLog);
        ait.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(c.pUID));
        ErrorLog log;
        EXPECT_EQ(ait.IsValid(manager, log), c.bValid) << Text(log.GetErrorLog());
        EXPECT_EQ(Contains(Errors(log), "UI (0008, 0016)") &&
                      Contains(Errors(log), std::string("SOP Class UID must be for AIT 2D: ") + c.pUID),
                  !c.bValid)
            << Text(log.GetErrorLog());
    }
    // SetSopCommon keeps the instance values and stores the plain AIT 2D UID.
    SopCommonModule sop = ValidAIT2D().GetSopCommonModule();
    sop.SetSopClassUID(DcsUniqueIdentifier(kCT));
    AIT2DModule ait;
    EXPECT_TRUE(ait.SetSopCommon(sop));
    EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), kAIT2D);
    EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopInstanceUID()), "1.2.826.0.1.3680043.2.1125.32.40");
    // FreeMemory: the plain UID, no optional member.
    ait.AllocateTipImage();
    ait.FreeMemory();
    EXPECT_EQ(ait, AIT2DModule());
    EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), kAIT2D);
}

TEST(AIT2DModule, AccessorsCopyAssignmentAndComparison)
{
    // The histogram setter marks it present.
    AIT2DModule ait = ValidAIT2D();
    ImageHistogramModule histogram;
    ImageHistogramModule out;
    EXPECT_FALSE(ait.GetImageHistogram(out));
    EXPECT_TRUE(ait.SetImageHistogram(histogram));
    EXPECT_TRUE(ait.GetImageHistogram(out));
    EXPECT_NE(ait.GetImageHistogram(), nullptr);
    ait.DeleteImageHistogram();
    EXPECT_EQ(ait.GetImageHistogram(), nullptr);

    // Delete clears the flag and the values: equal to one that never had it.
    AIT2DModule withFrame = ValidAIT2D();
    FrameOfReferenceModule frame;
    frame.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.3"));
    EXPECT_TRUE(withFrame.SetFrameOfReference(frame));
    AIT2DModule deleted(withFrame);
    deleted.DeleteFrameOfReference();
    EXPECT_EQ(deleted, ValidAIT2D());
    deleted.AllocateFrameOfReference();
    ASSERT_NE(deleted.GetFrameOfReference(), nullptr);
    EXPECT_EQ(*deleted.GetFrameOfReference(), FrameOfReferenceModule());

    const AIT2DModule plain = ValidAIT2D();
    AIT2DModule withOverlay = ValidAIT2D();
    withOverlay.AllocateOverlay();
    struct Case {
        const char* pName;
        const AIT2DModule& a;
        const AIT2DModule& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", plain, ValidAIT2D(), true},
        {"default overlay against none", withOverlay, plain, false},
        {"frame against none", withFrame, plain, false},
        {"frame against frame", withFrame, AIT2DModule(withFrame), true},
        {"new against valid", AIT2DModule(), plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }
    AIT2DModule target(withFrame);
    target = plain;
    EXPECT_EQ(target.GetFrameOfReference(), nullptr);
    EXPECT_EQ(target, plain);
    AIT2DModule& self = target;
    target.AllocateTipImage();
    target = self;
    EXPECT_NE(target.GetTipImage(), nullptr);

    // Read from a filled manager runs the virtual read.
    AttributeManager manager;
    Written(ValidAIT2D(), manager);
    AIT2DModule read;
    ErrorLog log;
    EXPECT_TRUE(read.Read(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(read, ValidAIT2D());

    Utils::APIAllocators allocators;
    AIT2DModule* pAIT = allocators.AllocateAIT2DModule();
    ASSERT_NE(pAIT, nullptr);
    EXPECT_EQ(*pAIT, AIT2DModule());
    delete pAIT;
}

// The image's Pixel Data Provider URL and Pixel Padding Range Limit go with FreeMemory
// and with a strict read that fails: the next write does not bring them back.
TEST(AIT2DModule, FreedModuleWritesNoOldURLOrPaddingLimit)
{
    const Tag kURL(0x0028, 0x7FE0);
    const Tag kLimit16(0x0028, 0x0121);
    struct Case {
        const char* pName;
        std::function<void(AIT2DModule&)> release;
    };
    const Case cases[] = {
        {"FreeMemory", [](AIT2DModule& ait) { ait.FreeMemory(); }},
        {"failed strict read",
         [](AIT2DModule& ait) {
             AttributeManager empty;
             ErrorLog log;
             EXPECT_FALSE(ait.SetAttributes(empty, log));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AIT2DModule ait = ValidAIT2D();
        ait.SetImage(AIT2DTypes::AIT2DImage());  // a provider URL stands for pixel data the image does not hold
        ASSERT_TRUE(ait.GetImage().SetPixelDataProviderURL(DcsUnlimitedText("http://127.0.0.1/pixels"), 1, 2, 3, 16,
                                                           16, 15, ImagePixelMacro::enumUnsignedInteger));
        ASSERT_TRUE(ait.GetImage().SetPixelPaddingRangeLimit(std::uint16_t(5)));
        AttributeManager before;
        Written(ait, before);
        ASSERT_TRUE(before.HasAttribute(kURL));
        ASSERT_TRUE(before.HasAttribute(kLimit16));

        c.release(ait);
        EXPECT_FALSE(ait.GetImage().HasPixelDataProviderURL());
        EXPECT_FALSE(ait.GetImage().HasPixelPaddingRangeLimit16Bit());
        AttributeManager after;
        Written(ait, after);
        EXPECT_FALSE(after.HasAttribute(kURL));
        EXPECT_FALSE(after.HasAttribute(kLimit16));
    }
}
