// DXModule: the trigger table of its seven optional modules (the overlay groups
// 601E and 601F included), the SOP class table of intent and pixel format, the
// three SOP Class UID messages, the release before a strict read, copy,
// assignment and comparison with and without optional modules.
#include <gtest/gtest.h>

#include <functional>

#include "AggregateTestUtil.h"
#include "core/MemoryBuffer.h"
#include "core/Utils.h"
#include "dicosfile/DicosFile.h"

using namespace AggregateTest;

namespace {

void Written(const DXModule& dx, AttributeManager& manager)
{
    DXModule copy(dx);
    ErrorLog log;
    copy.GetAttributes(manager, log);
}

template <class T>
DXTypes::DXImage DXImageOf(uint16_t nBits)
{
    DXTypes::DXImage image;
    image.SetImageInfo(2, 2, nBits, nBits, nBits - 1, ImagePixelMacro::enumUnsignedInteger);
    if (nBits != sizeof(T) * 8)
        return image;  // Bits Allocated of no pixel format
    Array2D<T> pixels;
    pixels.SetSize(2, 2);
    pixels.Zero(T(1));
    image.SetPixelData(pixels);
    return image;
}

}  // namespace

TEST(DXModule, TriggerTable)
{
    enum { kFrame, kPositioning, kFiltration, kHistogram, kOverlay, kTip, kCalibration, kNone };
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> add;
        int nModule;
    };
    const Case cases[] = {
        {"nothing", [](AttributeManager&) {}, kNone},
        {"Frame Of Reference UID", [](AttributeManager& m) { AddText(m, 0x0020, 0x0052, "UI", "1.2.3"); }, kFrame},
        {"Position Reference Indicator", [](AttributeManager& m) { AddText(m, 0x0020, 0x1040, "LO", "X"); }, kFrame},
        {"Belt Speed", [](AttributeManager& m) { ModulesTest::Put(m, {0x0018, 0x9309, "FD", {"1.5"}}); }, kPositioning},
        {"Belt Height", [](AttributeManager& m) { ModulesTest::Put(m, {0x4010, 0x1062, "FL", {"1.5"}}); }, kPositioning},
        {"Detector Geometry Sequence only", [](AttributeManager& m) { AddEmptySequence(m, 0x4010, 0x0004, 1); },
         kPositioning},
        {"XRay Filtration Type", [](AttributeManager& m) { AddText(m, 0x0018, 0x1160, "SH", "FLAT"); }, kFiltration},
        {"XRay Filtration Material", [](AttributeManager& m) { AddText(m, 0x0018, 0x7050, "CS", "COPPER"); },
         kFiltration},
        {"XRay Filtration Thickness Min", [](AttributeManager& m) { AddText(m, 0x0018, 0x7052, "DS", "1"); },
         kFiltration},
        {"XRay Filtration Thickness Max", [](AttributeManager& m) { AddText(m, 0x0018, 0x7054, "DS", "2"); },
         kFiltration},
        {"Histogram Sequence", [](AttributeManager& m) { AddEmptySequence(m, 0x0060, 0x3000, 1); }, kHistogram},
        {"overlay group 6000", [](AttributeManager& m) { ModulesTest::Put(m, {0x6000, 0x0010, "US", {"2"}}); },
         kOverlay},
        {"overlay group 601E", [](AttributeManager& m) { ModulesTest::Put(m, {0x601E, 0x0010, "US", {"2"}}); },
         kOverlay},
        {"group 601F only", [](AttributeManager& m) { ModulesTest::Put(m, {0x601F, 0x0010, "US", {"2"}}); }, kNone},
        {"TIP Type", [](AttributeManager& m) { AddText(m, 0x4010, 0x1039, "CS", "FTI"); }, kTip},
        {"TIP Library Name only", [](AttributeManager& m) { AddText(m, 0x4010, 0x2041, "ST", "L"); }, kNone},
        {"Pixel Spacing Calibration Type", [](AttributeManager& m) { AddText(m, 0x0028, 0x0A02, "CS", "GEOMETRY"); },
         kCalibration},
        {"Pixel Spacing only", [](AttributeManager& m) { AddText(m, 0x0028, 0x0030, "DS", "1"); }, kCalibration},
        {"Pixel Spacing Calibration Description",
         [](AttributeManager& m) { AddText(m, 0x0028, 0x0A04, "LO", "D"); }, kCalibration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (bool bStrict : {true, false}) {
            AttributeManager manager;
            Written(ValidDX(), manager);
            c.add(manager);
            DXModule dx;
            ErrorLog log;
            if (bStrict)
                dx.SetAttributes(manager, log);
            else
                dx.UpdateAttributes(manager, log);
            const bool present[] = {dx.GetFrameOfReference() != nullptr, dx.GetPositioning() != nullptr,
                                    dx.GetXRayFiltration() != nullptr,   dx.GetImageHistogram() != nullptr,
                                    dx.GetOverlay() != nullptr,          dx.GetTipImage() != nullptr,
                                    dx.GetBasicPixelSpacingCalibration() != nullptr};
            for (int i = 0; i < kNone; ++i)
                EXPECT_EQ(present[i], i == c.nModule) << "module " << i;
        }
    }
}

TEST(DXModule, StrictReadStartsReleasedUpdateKeeps)
{
    AttributeManager withFiltration;
    Written(ValidDX(), withFiltration);
    AddText(withFiltration, 0x0018, 0x1160, "SH", "FLAT");
    AttributeManager without;
    Written(ValidDX(), without);
    DXModule dx;
    ErrorLog log;
    dx.SetAttributes(withFiltration, log);
    ASSERT_NE(dx.GetXRayFiltration(), nullptr);
    const DXTypes::XRayFiltration first = *dx.GetXRayFiltration();
    ErrorLog updateLog;
    EXPECT_TRUE(dx.UpdateAttributes(without, updateLog)) << Text(updateLog.GetErrorLog());
    ASSERT_NE(dx.GetXRayFiltration(), nullptr);
    EXPECT_EQ(*dx.GetXRayFiltration(), first);
    ErrorLog readLog;
    EXPECT_TRUE(dx.SetAttributes(without, readLog)) << Text(readLog.GetErrorLog());
    EXPECT_EQ(dx.GetXRayFiltration(), nullptr);
    EXPECT_EQ(dx, ValidDX());
}

TEST(DXModule, SopClassTable)
{
    typedef DXTypes::DXSeries Series;
    struct Case {
        const char* pName;
        DXTypes::DXImage image;
        Series::PRESENTATION_INTENT_TYPE nIntent;
        bool bSelected;
        const char* pUID;
    };
    const Case cases[] = {
        {"8 presentation", DXImageOf<unsigned char>(8), Series::enumPresentation, true, "1.2.840.10008.5.1.4.1.1.501.2.1"},
        {"16 processing", DXImageOf<unsigned short>(16), Series::enumProcessing, true,
         "1.2.840.10008.5.1.4.1.1.501.2.2"},
        {"16 unknown intent", DXImageOf<unsigned short>(16), Series::enumUnknownPresentationIntentType, true,
         "1.2.840.10008.5.1.4.1.1.501.2.2"},
        {"32 presentation", DXImageOf<unsigned int>(32), Series::enumPresentation, true,
         "1.2.840.10008.5.1.4.1.1.501.2.1.1"},
        {"32 processing", DXImageOf<unsigned int>(32), Series::enumProcessing, true,
         "1.2.840.10008.5.1.4.1.1.501.2.2.1"},
        {"64 presentation", DXImageOf<unsigned long>(64), Series::enumPresentation, true,
         "1.2.840.10008.5.1.4.1.1.501.2.1.2"},
        {"64 processing", DXImageOf<unsigned long>(64), Series::enumProcessing, true,
         "1.2.840.10008.5.1.4.1.1.501.2.2.2"},
        {"float presentation", DXImageOf<float>(32), Series::enumPresentation, true,
         "1.2.840.10008.5.1.4.1.1.501.2.1.3"},
        {"float processing", DXImageOf<float>(32), Series::enumProcessing, true, "1.2.840.10008.5.1.4.1.1.501.2.2.3"},
        {"12 bits keeps the UID", DXImageOf<unsigned short>(12), Series::enumPresentation, false, "1.2.3.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        SopCommonModule sop;
        sop.SetSopClassUID(DcsUniqueIdentifier("1.2.3.4"));
        EXPECT_EQ(DXModule::SelectSopClassUID(sop, c.image, c.nIntent), c.bSelected);
        EXPECT_EQ(Text(sop.GetSopClassUID()), c.pUID);

        // GetAttributes selects the same and still writes every module.
        DXModule dx = ValidDX();
        dx.SetImage(c.image);
        dx.GetSeries().SetPresentationIntentType(c.nIntent);
        dx.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier("1.2.3.4"));
        AttributeManager manager;
        ErrorLog log;
        dx.GetAttributes(manager, log);
        EXPECT_EQ(Text(dx.GetSopCommonModule().GetSopClassUID()), c.pUID);
        EXPECT_TRUE(manager.HasAttribute(Tag(0x0018, 0x7004)));  // the detector
        // A write counts the selection: 12 bits encode nothing.
        if (!c.bSelected) {
            MemoryBuffer buffer;
            ErrorLog writeLog;
            EXPECT_FALSE(dx.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog));
            EXPECT_EQ(buffer.GetSize(), 0u);
        }
    }
}

TEST(DXModule, SopClassMessages)
{
    typedef DXTypes::DXSeries Series;
    const std::string kNotDX = "SOP Class UID must be for DX: ";
    const std::string kPresentation =
        "Presentation Intent Type does not match DX SOP Class UID.  Both must be presentation.";
    const std::string kProcessing =
        "Presentation Intent Type does not match DX SOP Class UID.  Both must be processing.";
    struct Case {
        const char* pUID;
        Series::PRESENTATION_INTENT_TYPE nIntent;
        std::string strError;  // empty: valid
        const char* pTag;
    };
    const Case cases[] = {
        {kDXPresentation, Series::enumPresentation, "", ""},
        {kDXProcessing, Series::enumProcessing, "", ""},
        {"1.2.840.10008.5.1.4.1.1.501.2.2.3", Series::enumProcessing, "", ""},
        {kDXPresentation, Series::enumProcessing, kPresentation, "CS (0008, 0068)"},
        {kDXProcessing, Series::enumPresentation, kProcessing, "CS (0008, 0068)"},
        {kDXProcessing, Series::enumUnknownPresentationIntentType, kProcessing, "CS (0008, 0068)"},
        {kCT, Series::enumPresentation, kNotDX + kCT, "UI (0008, 0016)"},
        {"", Series::enumPresentation, kNotDX, "UI (0008, 0016)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pUID);
        DXModule dx = ValidDX();
        AttributeManager manager;
        ErrorLog writeLog;
        dx.GetAttributes(manager, writeLog);
        if (c.nIntent == Series::enumUnknownPresentationIntentType) {
            dx.GetSeries().FreeMemory();  // the setter refuses the unknown value
            FillSeries(dx.GetSeries());
        } else {
            dx.GetSeries().SetPresentationIntentType(c.nIntent);
        }
        if (*c.pUID)
            dx.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(c.pUID));
        else
            dx.GetSopCommonModule().FreeMemory();
        ErrorLog log;
        const bool bValid = dx.IsValid(manager, log);
        const std::vector<std::string> errors = Errors(log);
        EXPECT_EQ(bValid, c.strError.empty()) << Joined(errors);
        if (!c.strError.empty()) {
            bool bFound = false;
            for (const std::string& e : errors)
                bFound = bFound || (e.find(c.pTag) != std::string::npos && e.find(c.strError) != std::string::npos);
            EXPECT_TRUE(bFound) << Joined(errors);
            // At most one of the three.
            int nCount = 0;
            for (const std::string& e : errors)
                nCount += e.find("DX SOP Class UID") != std::string::npos || e.find(kNotDX) != std::string::npos;
            EXPECT_EQ(nCount, 1) << Joined(errors);
        }
    }

    // A new DXModule has no SOP Class UID; FreeMemory leaves it empty.
    DXModule fresh;
    EXPECT_EQ(Text(fresh.GetSopCommonModule().GetSopClassUID()), "");
    DXModule released = ValidDX();
    released.FreeMemory();
    EXPECT_EQ(Text(released.GetSopCommonModule().GetSopClassUID()), "");
    EXPECT_EQ(released, ReleasedState<DXModule>());
    EXPECT_NE(released, DXModule());
    released.SetForPresentation();
    EXPECT_EQ(Text(released.GetSopCommonModule().GetSopClassUID()), kDXPresentation);
    EXPECT_EQ(released.GetSeries().GetPresentationIntentType(), Series::enumPresentation);
}

TEST(DXModule, CopyAssignmentAndComparison)
{
    const DXModule plain = ValidDX();
    DXModule withFiltration = ValidDX();
    withFiltration.AllocateXRayFiltration();
    DXModule withTip = ValidDX();
    withTip.AllocateTipImage();
    struct Case {
        const char* pName;
        const DXModule& a;
        const DXModule& b;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", plain, ValidDX(), true},
        {"default filtration against none", withFiltration, plain, false},
        {"none against default filtration", plain, withFiltration, false},
        {"filtration against TIP", withFiltration, withTip, false},
        {"new against valid", DXModule(), plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }
    DXModule copy(withFiltration);
    EXPECT_EQ(copy, withFiltration);
    EXPECT_NE(copy.GetXRayFiltration(), withFiltration.GetXRayFiltration());
    DXModule target(withFiltration);
    target = plain;
    EXPECT_EQ(target.GetXRayFiltration(), nullptr);
    EXPECT_EQ(target, plain);
    DXModule& self = target;
    target.AllocateOverlay();
    target = self;
    EXPECT_NE(target.GetOverlay(), nullptr);

    DXTypes::XRayFiltration filtration;
    EXPECT_FALSE(plain.GetXRayFiltration(filtration));
    EXPECT_TRUE(withFiltration.GetXRayFiltration(filtration));
    DXModule set = ValidDX();
    EXPECT_TRUE(set.SetXRayFiltration(filtration));
    EXPECT_EQ(set, withFiltration);

    Utils::APIAllocators allocators;
    DXModule* pDX = allocators.AllocateDXModule();
    ASSERT_NE(pDX, nullptr);
    EXPECT_EQ(*pDX, DXModule());
    delete pDX;
}

// A Pixel Data Provider URL given empty is no URL: nothing is written for it and
// the object reads back as written; a real URL is kept.
TEST(DXModule, EmptyPixelDataProviderURLIsNoURL)
{
    struct Case {
        const char* pName;
        const char* pURL;
        bool bHasURL;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"spaces only", "   ", false},
        {"a URL", "http://pixels.example/dx/1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DXModule dx = ValidDX();
        DXTypes::DXImage& image = dx.GetImage();
        image.DeletePixelData();
        ASSERT_TRUE(image.SetImageInfo(DcsUnlimitedText(c.pURL), 3, 5, 16, 16, 15));
        EXPECT_EQ(image.HasPixelDataProviderURL(), c.bHasURL);
        Array2D<unsigned short> pixels;
        pixels.SetSize(5, 3);
        pixels.Zero(7);
        ASSERT_TRUE(image.SetPixelData(pixels));

        AttributeManager manager;
        Written(dx, manager);
        EXPECT_EQ(manager.HasAttribute(Tag(0x0028, 0x7FE0)), c.bHasURL);
        MemoryBuffer buffer;
        ErrorLog writeLog;
        ASSERT_TRUE(dx.Write(buffer, DicosFile::enumLittleEndianExplicit, writeLog)) << Text(writeLog.GetErrorLog());
        DXModule back;
        ErrorLog readLog;
        ASSERT_TRUE(back.Read(buffer, readLog, nullptr)) << Text(readLog.GetErrorLog());
        EXPECT_EQ(back.GetImage().HasPixelDataProviderURL(), c.bHasURL);
        EXPECT_EQ(Text(back.GetImage().GetPixelDataProviderURL()), c.bHasURL ? c.pURL : "");
    }
}
