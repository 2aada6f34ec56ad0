// AIT3DModule: the trigger table of its optional modules, what a strict read
// releases and an update keeps, the SOP class table and rule, FreeMemory, copy,
// assignment and comparison with and without optional modules, the accessors,
// GetValidatedAttributes and the allocator.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AIT3DModuleTestUtil.h"
#include "core/MemoryBuffer.h"
#include "core/Utils.h"
#include "dicosfile/DicosFile.h"

using namespace AggregateTest;

namespace {

// What GetAttributes writes for the aggregate (on a copy, so the source keeps its
// SOP Class UID).
AttributeManager Written(const AIT3DModule& ait)
{
    AIT3DModule copy(ait);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(copy.GetAttributes(manager, log)) << Text(log.GetErrorLog());
    return manager;
}

// Counts the calls of IsValid; its write fails when bFailWrite is set.
class CountingAIT3D : public AIT3DModule {
public:
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override
    {
        const bool bWritten = AIT3DModule::GetAttributes(manager, errorlog);
        return bWritten && !m_bFailWrite;
    }
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override
    {
        ++m_nIsValid;
        return AIT3DModule::IsValid(manager, errorlog);
    }
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override
    {
        ++m_nSetAttributes;
        return AIT3DModule::SetAttributes(manager, errorlog);
    }
    bool m_bFailWrite = false;
    int m_nIsValid = 0;
    int m_nSetAttributes = 0;
};

}  // namespace

TEST(AIT3DModule, ValidObjectWritesAndValidates)
{
    AIT3DModule ait = ValidAIT3DWithOptional();
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(ait.GetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(ait.IsValid(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    AIT3DModule back;
    EXPECT_TRUE(back.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(back, ait);
}

TEST(AIT3DModule, TriggerTable)
{
    enum { kDimension, kTip, kNone };
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> add;
        std::vector<int> modules;
        const char* pStrictError;  // what fails the strict read of a triggered module, or null
    };
    const char* const kNoOrganization = "Missing required attribute Dimension Organization Sequence";
    const Case cases[] = {
        {"nothing", [](AttributeManager&) {}, {}, nullptr},
        {"Dimension Organization Sequence", [](AttributeManager& m) { AddEmptySequence(m, 0x0020, 0x9221, 0); },
         {kDimension}, "Missing required attribute Dimension Index Sequence"},
        {"Dimension Index Sequence only", [](AttributeManager& m) { AddEmptySequence(m, 0x0020, 0x9222, 0); },
         {kDimension}, kNoOrganization},
        {"both dimension sequences",
         [](AttributeManager& m) {
             AddEmptySequence(m, 0x0020, 0x9221, 0);
             AddEmptySequence(m, 0x0020, 0x9222, 0);
         },
         {kDimension}, nullptr},
        {"TIP Type", [](AttributeManager& m) { AddText(m, 0x4010, 0x1039, "CS", "FTI"); }, {kTip}, nullptr},
        {"TIP attributes without TIP Type",
         [](AttributeManager& m) {
             AddText(m, 0x4010, 0x2041, "ST", "library");
             AddText(m, 0x4010, 0x2045, "ST", "image 7");
         },
         {}, nullptr},
        {"TIP Type and Dimension Index Sequence",
         [](AttributeManager& m) {
             AddEmptySequence(m, 0x0020, 0x9222, 0);
             AddText(m, 0x4010, 0x1039, "CS", "CTI");
         },
         {kDimension, kTip}, kNoOrganization},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            AttributeManager manager = Written(ValidAIT3D());
            c.add(manager);
            AIT3DModule ait;
            ErrorLog log;
            const bool bRead = bStrict ? ait.SetAttributes(manager, log) : ait.UpdateAttributes(manager, log);
            // A triggered module is read and its result counts.
            const bool bFails = bStrict && c.pStrictError;
            EXPECT_EQ(bRead, !bFails) << Text(log.GetErrorLog());
            if (bFails) {
                EXPECT_TRUE(Contains(Errors(log), c.pStrictError)) << Text(log.GetErrorLog());
            }
            const bool present[] = {ait.GetMultiframeDimension() != nullptr, ait.GetTipImage() != nullptr};
            for (int i = 0; i < kNone; ++i)
                EXPECT_EQ(present[i], std::find(c.modules.begin(), c.modules.end(), i) != c.modules.end())
                    << "module " << i;
            // The always-present modules are read whatever the optional ones do.
            EXPECT_EQ(ait.GetImage(), ValidAIT3D().GetImage());
        }
    }
}

TEST(AIT3DModule, StrictReadStartsReleasedUpdateKeeps)
{
    const AttributeManager withOptional = Written(ValidAIT3DWithOptional());
    const AttributeManager without = Written(ValidAIT3D());

    AIT3DModule ait;
    ErrorLog log;
    AttributeManager manager(withOptional);
    ASSERT_TRUE(ait.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(ait, ValidAIT3DWithOptional());

    // The update finds no trigger: both optional modules keep their values.
    manager = without;
    EXPECT_TRUE(ait.UpdateAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(ait, ValidAIT3DWithOptional());

    // The strict read releases them, and the itinerary an earlier object had.
    ait.AllocateItineraryModule();
    manager = without;
    EXPECT_TRUE(ait.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(ait.GetTipImage(), nullptr);
    EXPECT_EQ(ait.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(ait.GetItineraryModule(), nullptr);
    EXPECT_EQ(ait, ValidAIT3D());

    // The read of the SOP Class UID from the data set: a branch UID stays until a
    // write selects the UID of the pixel format.
    manager = without;
    AddText(manager, 0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.501.10.1");
    EXPECT_TRUE(ait.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), "1.2.840.10008.5.1.4.1.1.501.10.1");
    AttributeManager rewritten;
    ait.GetAttributes(rewritten, log);
    EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), kAIT3D);

    // A failing base part does not stop the AIT3D part.
    manager = without;
    manager.DeleteAttribute(Tag(0x0008, 0x0018));
    AIT3DModule partial;
    ErrorLog partialLog;
    EXPECT_FALSE(partial.SetAttributes(manager, partialLog));
    EXPECT_TRUE(Contains(Errors(partialLog), "(0008, 0018)")) << Text(partialLog.GetErrorLog());
    EXPECT_EQ(partial.GetImage(), ValidAIT3D().GetImage());
    EXPECT_EQ(partial.GetMultiframeFunctionalGroups(), ValidAIT3D().GetMultiframeFunctionalGroups());

    // A bad value of the AIT3D part fails the update too; the base part is updated.
    manager = without;
    AddText(manager, 0x2050, 0x0020, "CS", "INVERSE");
    AddText(manager, 0x0008, 0x0070, "LO", "Other Labs");
    AIT3DModule updated = ValidAIT3D();
    ErrorLog updateLog;
    EXPECT_FALSE(updated.UpdateAttributes(manager, updateLog));
    EXPECT_TRUE(Contains(Errors(updateLog), "Presentation LUT Shape must be set to")) << Text(updateLog.GetErrorLog());
    EXPECT_EQ(Text(updated.GetGeneralEquipmentModule().GetManufacturer()), "Other Labs");

    // A failing AIT3D part fails the read; the base part is read all the same.
    manager = without;
    manager.DeleteAttribute(Tag(0x5200, 0x9230));
    AIT3DModule noFrames;
    ErrorLog noFramesLog;
    EXPECT_FALSE(noFrames.SetAttributes(manager, noFramesLog));
    EXPECT_EQ(noFrames.GetGeneralEquipmentModule(), ValidAIT3D().GetGeneralEquipmentModule());
}

TEST(AIT3DModule, SopClassTable)
{
    const char* const kEarlier = "1.2.840.10008.5.1.4.1.1.501.10.1";
    struct Case {
        const char* pName;
        AIT3DTypes::AIT3DImage image;
        bool bSelected;
        const char* pUID;
    };
    const Case cases[] = {
        {"8", AIT3DImageOf<unsigned char>(), true, kAIT3D},
        {"16", AIT3DImageOf<unsigned short>(), true, kAIT3D},
        {"signed 16", AIT3DImageOf<short>(), true, kAIT3D},
        {"32", AIT3DImageOf<unsigned int>(), true, "1.2.840.10008.5.1.4.1.1.501.5.1"},
        {"64", AIT3DImageOf<unsigned long>(), true, "1.2.840.10008.5.1.4.1.1.501.5.2"},
        {"float", AIT3DImageOf<float>(), true, "1.2.840.10008.5.1.4.1.1.501.5.3"},
        {"12 keeps the UID", AIT3DImageOf<unsigned short>(12), false, kEarlier},
        {"24 keeps the UID", AIT3DImageOf<unsigned int>(24), false, kEarlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        SopCommonModule sop;
        sop.SetSopClassUID(DcsUniqueIdentifier(kEarlier));
        EXPECT_EQ(AIT3DModule::SelectSopClassUID(sop, c.image), c.bSelected);
        EXPECT_EQ(Text(sop.GetSopClassUID()), c.pUID);

        AIT3DModule ait = ValidAIT3D();
        ait.SetImage(c.image);
        ait.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kEarlier));
        AttributeManager manager;
        ErrorLog log;
        ait.GetAttributes(manager, log);
        EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), c.pUID);
        AttributeManager validated;
        ait.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kEarlier));
        ait.GetValidatedAttributes(validated, log);
        EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), c.pUID);
        if (!c.bSelected) {
            // Every module is written all the same, but the object is not encoded.
            for (const Tag& tag : {Tag(0x0008, 0x0016), Tag(0x0020, 0x000E), Tag(0x0020, 0x0052),
                                   Tag(0x5200, 0x9229), Tag(0x4010, 0x1070)})
                EXPECT_TRUE(manager.HasAttribute(tag)) << tag.GetGroup() << "," << tag.GetElement();
            MemoryBuffer buffer;
            ErrorLog writeLog;
            EXPECT_FALSE(ait.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
            EXPECT_EQ(buffer.GetSize(), 0u);
        } else {
            // The object of each pixel format is encoded and reads back with its UID.
            MemoryBuffer buffer;
            ErrorLog writeLog;
            ASSERT_TRUE(ait.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog))
                << Text(writeLog.GetErrorLog());
            AIT3DModule back;
            EXPECT_TRUE(back.Read(buffer, writeLog, nullptr)) << Text(writeLog.GetErrorLog());
            EXPECT_EQ(Text(back.GetSopCommonModule().GetSopClassUID()), c.pUID);
            EXPECT_EQ(back, ait);
        }
    }
}

TEST(AIT3DModule, SopClassRule)
{
    struct Case {
        const char* pUID;
        bool bValid;
    };
    const Case cases[] = {
        {kAIT3D, true},
        {"1.2.840.10008.5.1.4.1.1.501.5.1", true},
        {"1.2.840.10008.5.1.4.1.1.501.5.2", true},
        {"1.2.840.10008.5.1.4.1.1.501.5.3", true},
        {"1.2.840.10008.5.1.4.1.1.501.10.1", true},
        {"1.2.840.10008.5.1.4.1.1.501.10.2", true},
        {"1.2.840.10008.5.1.4.1.1.501.10.3", true},
        {kCT, false},
        {kAIT2D, false},
        {"1.2.840.10008.5.1.4.1.1.501.5.4", false},
        {"", false},
    };
    const AIT3DModule valid = ValidAIT3D();
    const AttributeManager written = Written(valid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pUID);
        AIT3DModule ait(valid);
        ait.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(c.pUID));
        AttributeManager manager(written);
        ErrorLog log;
        EXPECT_EQ(ait.IsValid(manager, log), c.bValid) << Text(log.GetErrorLog());
        const std::vector<std::string> errors = Errors(log);
        EXPECT_EQ(Contains(errors, std::string("SOP Class UID must be for AIT 3D: ") + c.pUID) &&
                      Contains(errors, "UI (0008, 0016)"),
                  !c.bValid)
            << Text(log.GetErrorLog());
        if (!c.bValid && *c.pUID) {
            EXPECT_EQ(log.NumErrors(), 1) << Text(log.GetErrorLog());
        }
    }
}

TEST(AIT3DModule, FreeMemoryAndNewState)
{
    AIT3DModule ait = ValidAIT3DWithOptional();
    ait.AllocateOOIOwnerModule();
    ait.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(kCT));
    ait.FreeMemory();
    EXPECT_EQ(ait, AIT3DModule());
    EXPECT_EQ(Text(ait.GetSopCommonModule().GetSopClassUID()), kAIT3D);
    EXPECT_EQ(ait.GetTipImage(), nullptr);
    EXPECT_EQ(ait.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(ait.GetOOIOwnerModule(), nullptr);
    EXPECT_EQ(ait.GetImage(), AIT3DTypes::AIT3DImage());
    EXPECT_EQ(Text(AIT3DModule().GetSopCommonModule().GetSopClassUID()), kAIT3D);
}

TEST(AIT3DModule, CopyAssignmentAndComparison)
{
    const AIT3DModule plain = ValidAIT3D();
    const AIT3DModule full = ValidAIT3DWithOptional();
    AIT3DModule defaultTip = ValidAIT3D();
    defaultTip.AllocateTipImage();
    AIT3DModule defaultDimension = ValidAIT3D();
    defaultDimension.AllocateMultiframeDimension();
    AIT3DModule otherTip = full;
    otherTip.GetTipImage()->SetImageType(TipImage::enumCTI);
    AIT3DModule otherFrames = plain;
    otherFrames.GetMultiframeFunctionalGroups().SetInstanceNumber(4);
    AIT3DModule otherCommon = plain;
    otherCommon.GetGeneralScanModule().SetScanID(DcsShortString("SCAN-8"));
    struct Case {
        const char* pName;
        const AIT3DModule& a;
        const AIT3DModule& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", plain, ValidAIT3D(), true},
        {"same with optional modules", full, ValidAIT3DWithOptional(), true},
        {"default TIP image against none", defaultTip, plain, false},
        {"default dimension against none", defaultDimension, plain, false},
        {"different TIP images", otherTip, full, false},
        {"different functional groups", otherFrames, plain, false},
        {"different base part", otherCommon, plain, false},
        {"new against valid", AIT3DModule(), plain, false},
        {"copy of the full", AIT3DModule(full), full, true},
        {"copy of the plain", AIT3DModule(plain), plain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.b == c.a, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }

    // A copy is deep: changing it leaves the source alone.
    AIT3DModule copy(full);
    copy.GetTipImage()->SetLibraryName(DcsShortText("other"));
    copy.GetImage().SetAITDeviceType(AIT3DTypes::AIT3DImage::enumTHZ);
    EXPECT_EQ(full, ValidAIT3DWithOptional());

    // Assignment takes exactly the source's modules.
    AIT3DModule target(full);
    target = plain;
    EXPECT_EQ(target.GetTipImage(), nullptr);
    EXPECT_EQ(target.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(target, plain);
    target = full;
    ASSERT_NE(target.GetTipImage(), nullptr);
    EXPECT_EQ(target, full);
    AIT3DModule& self = target;
    target = self;
    EXPECT_EQ(target, full);
}

TEST(AIT3DModule, Accessors)
{
    AIT3DModule ait = ValidAIT3D();
    TipImage tip;
    tip.SetImageType(TipImage::enumCTI);
    TipImage untouched = tip;

    // Copy out of an absent module: false, the argument untouched; access is null.
    EXPECT_FALSE(ait.GetTipImage(untouched));
    EXPECT_EQ(untouched, tip);
    MultiframeDimensionModule dimension;
    EXPECT_FALSE(ait.GetMultiframeDimension(dimension));
    EXPECT_EQ(static_cast<const AIT3DModule&>(ait).GetTipImage(), nullptr);
    ait.DeleteTipImage();  // nothing to delete
    EXPECT_EQ(ait, ValidAIT3D());

    // Copy in creates; Allocate leaves a present module alone; Delete removes.
    EXPECT_TRUE(ait.SetTipImage(tip));
    ait.AllocateTipImage();
    TipImage out;
    EXPECT_TRUE(ait.GetTipImage(out));
    EXPECT_EQ(out, tip);
    ait.DeleteTipImage();
    EXPECT_EQ(ait.GetTipImage(), nullptr);
    ait.AllocateMultiframeDimension();
    ASSERT_NE(ait.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(*ait.GetMultiframeDimension(), MultiframeDimensionModule());
    ait.DeleteMultiframeDimension();
    EXPECT_EQ(ait, ValidAIT3D());

    // The always-present modules: copy in, copy out and access reach the same module.
    AIT3DTypes::AIT3DSeries series;
    EXPECT_TRUE(ait.GetSeries(series));
    EXPECT_EQ(&ait.GetSeries(), &static_cast<const AIT3DModule&>(ait).GetSeries());
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.3.4"));
    EXPECT_TRUE(ait.SetSeries(series));
    EXPECT_EQ(ait.GetSeries(), series);
    FrameOfReferenceModule frame;
    EXPECT_TRUE(ait.GetFrameOfReference(frame));
    EXPECT_EQ(frame, ValidAIT3D().GetFrameOfReference());
    AIT3DTypes::AIT3DMultiframeFunctionalGroups groups;
    EXPECT_TRUE(ait.GetMultiframeFunctionalGroups(groups));
    EXPECT_EQ(groups, AIT3DGroups());
    InspectionSelectionCriteria criteria;
    EXPECT_TRUE(ait.GetInspectionSelectionCriteria(criteria));
    EXPECT_TRUE(ait.SetInspectionSelectionCriteria(InspectionSelectionCriteria()));
    EXPECT_EQ(ait.GetInspectionSelectionCriteria(), InspectionSelectionCriteria());
    AcquisitionContextSequence context;
    EXPECT_TRUE(ait.GetAcquisitionContext(context));
    EXPECT_TRUE(ait.SetAcquisitionContext(context));
    AIT3DTypes::AIT3DImage image;
    EXPECT_TRUE(ait.GetImage(image));
    EXPECT_EQ(image, AIT3DImageOf<unsigned short>());
}

TEST(AIT3DModule, GetValidatedAttributesAndReadFromManager)
{
    // Valid: the manager is emptied first and then holds the written object.
    AIT3DModule valid = ValidAIT3DWithOptional();
    AttributeManager manager;
    AddText(manager, 0x0009, 0x0010, "LO", "EARLIER");
    ErrorLog log;
    EXPECT_TRUE(valid.GetValidatedAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0009, 0x0010)));
    for (const Tag& tag : {Tag(0x0008, 0x0016), Tag(0x4010, 0x1039), Tag(0x0020, 0x9222), Tag(0x7FE0, 0x0010)})
        EXPECT_TRUE(manager.HasAttribute(tag)) << tag.GetGroup() << "," << tag.GetElement();

    // Invalid: false, the manager empty.
    AIT3DModule invalid(valid);
    invalid.GetFrameOfReference().FreeMemory();
    ErrorLog invalidLog;
    EXPECT_FALSE(invalid.GetValidatedAttributes(manager, invalidLog));
    EXPECT_EQ(manager.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
    EXPECT_TRUE(Contains(Errors(invalidLog), "(0020, 0052)")) << Text(invalidLog.GetErrorLog());

    // A failing write: IsValid does not run, the manager is empty.
    CountingAIT3D failing;
    static_cast<AIT3DModule&>(failing) = valid;
    failing.m_bFailWrite = true;
    EXPECT_FALSE(failing.GetValidatedAttributes(manager, log));
    EXPECT_EQ(failing.m_nIsValid, 0);
    EXPECT_EQ(manager.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
    failing.m_bFailWrite = false;
    EXPECT_TRUE(failing.GetValidatedAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(failing.m_nIsValid, 1);

    // Read from a filled manager runs the virtual read and releases nothing on failure.
    CountingAIT3D read;
    EXPECT_TRUE(read.Read(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(read.m_nSetAttributes, 1);
    EXPECT_EQ(static_cast<AIT3DModule&>(read), valid);
    manager.DeleteAttribute(Tag(0x0008, 0x0018));
    AIT3DModule partial;
    ErrorLog partialLog;
    EXPECT_FALSE(partial.Read(manager, partialLog));
    EXPECT_NE(partial.GetTipImage(), nullptr);
}

TEST(AIT3DModule, Allocator)
{
    Utils::APIAllocators allocators;
    AIT3DModule* pAIT = allocators.AllocateAIT3DModule();
    ASSERT_NE(pAIT, nullptr);
    EXPECT_EQ(*pAIT, AIT3DModule());
    delete pAIT;

    // The callback's object when one is set; one that throws falls back on plain
    // construction.
    Utils::APIAllocators withCallback;
    withCallback.m_pfnAIT3DModule = []() {
        AIT3DModule* p = new AIT3DModule();
        p->AllocateTipImage();
        return p;
    };
    pAIT = withCallback.AllocateAIT3DModule();
    ASSERT_NE(pAIT, nullptr);
    EXPECT_NE(pAIT->GetTipImage(), nullptr);
    delete pAIT;

    Utils::APIAllocators throwing;
    throwing.m_pfnAIT3DModule = []() -> AIT3DModule* { throw 1; };
    pAIT = throwing.AllocateAIT3DModule();
    ASSERT_NE(pAIT, nullptr);
    delete pAIT;
}
