// Every module an aggregate holds takes part in its copy, assignment, comparison
// and release: each module of a filled aggregate survives a copy and an
// assignment, an aggregate that differs from it in that module alone compares
// unequal, and FreeMemory returns the module to that of a new aggregate. A module
// left out of the aggregate's list of parts fails here even where a round trip
// through a data set, which skips it on both sides, would pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AIT3DModuleTestUtil.h"
#include "AggregateTestUtil.h"
#include "CTModuleTestUtil.h"
#include "modality/aggregates/AggregateParts.h"

using namespace AggregateTest;

namespace {

// One module of aggregate A, reached through its access form (null when absent).
template <class A>
struct Probe {
    std::string strName;
    std::function<bool(A&, A&)> same;     // both absent, or both present and equal
    std::function<bool(A&)> holdsValue;   // present and unlike a default module
    std::function<void(A&)> makeDefault;  // a present module becomes a default one
};

template <class A, class T>
Probe<A> MakeProbe(const char* pName, std::function<T*(A&)> access)
{
    Probe<A> probe;
    probe.strName = pName;
    probe.same = [access](A& a, A& b) {
        T* pA = access(a);
        T* pB = access(b);
        return (!pA || !pB) ? !pA && !pB : *pA == *pB;
    };
    probe.holdsValue = [access](A& a) {
        T* p = access(a);
        return p && !(*p == T());
    };
    probe.makeDefault = [access](A& a) { *access(a) = T(); };
    return probe;
}

// An always-present module, by its reference access form.
template <class A, class B, class T>
Probe<A> Held(const char* pName, T& (B::*pfnAccess)())
{
    return MakeProbe<A, T>(pName, [pfnAccess](A& a) { return &(a.*pfnAccess)(); });
}

// An optional module, by its pointer access form.
template <class A, class B, class T>
Probe<A> Optional(const char* pName, T* (B::*pfnAccess)())
{
    return MakeProbe<A, T>(pName, [pfnAccess](A& a) { return (a.*pfnAccess)(); });
}

// The modules of ScannerCommon; the filled aggregate has to hold the optional ones.
template <class A>
std::vector<Probe<A>> CommonProbes()
{
    return {Held<A>("object of inspection", &ScannerCommon::GetObjectOfInspectionModule),
            Held<A>("general scan", &ScannerCommon::GetGeneralScanModule),
            Held<A>("general equipment", &ScannerCommon::GetGeneralEquipmentModule),
            Held<A>("SOP common", &ScannerCommon::GetSopCommonModule),
            Held<A>("common instance reference", &ScannerCommon::GetCommonInstanceReferenceModule),
            Optional<A>("OOI owner", &ScannerCommon::GetOOIOwnerModule),
            Optional<A>("itinerary", &ScannerCommon::GetItineraryModule)};
}

// Gives the ScannerCommon modules that the valid objects leave empty a value.
void FillCommonRest(ScannerCommon& common)
{
    common.GetCommonInstanceReferenceModule().GetReferencedSeriesFromOtherScans().Add(
        CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan());
    common.AllocateOOIOwnerModule();
    common.GetOOIOwnerModule()->SetOOIOwnerType(OOIOwnerModule::enumOwnerPerson);
    common.AllocateItineraryModule();
    common.GetItineraryModule()->SetItineraryID(DcsLongString("IT-1"));
}

void FillAcquisitionContext(AcquisitionContextSequence& context)
{
    context.SetAcquisitionContextDescription(DcsShortText("belt"));
}

template <class A>
void ExpectEveryModuleTakesPart(A& full, std::vector<Probe<A>> probes)
{
    FillCommonRest(full);
    const std::vector<Probe<A>> common = CommonProbes<A>();
    probes.insert(probes.begin(), common.begin(), common.end());
    A fresh = ReleasedState<A>();
    for (const Probe<A>& probe : probes) {
        SCOPED_TRACE(probe.strName);
        ASSERT_TRUE(probe.holdsValue(full)) << "the filled aggregate leaves the module empty";

        A copy(full);
        EXPECT_TRUE(probe.same(copy, full)) << "copy";
        A assigned;
        assigned = full;
        EXPECT_TRUE(probe.same(assigned, full)) << "assignment";

        A other(full);
        probe.makeDefault(other);
        EXPECT_FALSE(other == full) << "comparison";
        EXPECT_TRUE(other != full) << "comparison";

        A released(full);
        released.FreeMemory();
        EXPECT_TRUE(probe.same(released, fresh)) << "release";
    }
}

TEST(AggregateParts, CT)
{
    CTModule ct = ValidCT();
    ct.GetXRayEquipment().SetEffectiveEnergy(120.0f);
    FillAcquisitionContext(ct.GetAcquisitionContext());
    ct.SetMultiframeDimension(Dimension());
    ct.SetTipImage(Tip("threats"));
    ExpectEveryModuleTakesPart<CTModule>(
        ct, {Held<CTModule>("series", &CTModule::GetSeries),
             Held<CTModule>("frame of reference", &CTModule::GetFrameOfReference),
             Held<CTModule>("image", &CTModule::GetImage),
             Held<CTModule>("X-ray equipment", &CTModule::GetXRayEquipment),
             Held<CTModule>("functional groups", &CTModule::GetMultiframeFunctionalGroups),
             Held<CTModule>("acquisition context", &CTModule::GetAcquisitionContext),
             Optional<CTModule>("multiframe dimension", &CTModule::GetMultiframeDimension),
             Optional<CTModule>("TIP image", &CTModule::GetTipImage)});
}

TEST(AggregateParts, AIT3D)
{
    AIT3DModule ait = ValidAIT3DWithOptional();
    FillAcquisitionContext(ait.GetAcquisitionContext());
    ExpectEveryModuleTakesPart<AIT3DModule>(
        ait, {Held<AIT3DModule>("series", &AIT3DModule::GetSeries),
              Held<AIT3DModule>("inspection selection criteria", &AIT3DModule::GetInspectionSelectionCriteria),
              Held<AIT3DModule>("frame of reference", &AIT3DModule::GetFrameOfReference),
              Held<AIT3DModule>("functional groups", &AIT3DModule::GetMultiframeFunctionalGroups),
              Held<AIT3DModule>("acquisition context", &AIT3DModule::GetAcquisitionContext),
              Held<AIT3DModule>("image", &AIT3DModule::GetImage),
              Optional<AIT3DModule>("multiframe dimension", &AIT3DModule::GetMultiframeDimension),
              Optional<AIT3DModule>("TIP image", &AIT3DModule::GetTipImage)});
}

TEST(AggregateParts, AIT2D)
{
    AIT2DModule ait = ValidAIT2D();
    FillAcquisitionContext(ait.GetAcquisitionContext());
    FrameOfReferenceModule frame;
    frame.SetPositionReferenceIndicator(DcsLongString("PORTAL"));
    ait.SetFrameOfReference(frame);
    ait.AllocateOverlay();
    ait.GetOverlay()->AddPlane()->SetSize(2, 3);
    ait.AllocateImageHistogram();
    ait.GetImageHistogram()->GetHistogramSequence().Add(ImageHistogramModule::HistogramSequenceItem());
    ait.SetTipImage(Tip("threats"));
    ExpectEveryModuleTakesPart<AIT2DModule>(
        ait, {Held<AIT2DModule>("series", &AIT2DModule::GetSeries),
              Held<AIT2DModule>("inspection selection criteria", &AIT2DModule::GetInspectionSelectionCriteria),
              Optional<AIT2DModule>("frame of reference", &AIT2DModule::GetFrameOfReference),
              Held<AIT2DModule>("image", &AIT2DModule::GetImage),
              Held<AIT2DModule>("functional groups", &AIT2DModule::GetFunctionalGroupMacros),
              Optional<AIT2DModule>("overlay", &AIT2DModule::GetOverlay),
              Optional<AIT2DModule>("histogram", &AIT2DModule::GetImageHistogram),
              Held<AIT2DModule>("acquisition context", &AIT2DModule::GetAcquisitionContext),
              Optional<AIT2DModule>("TIP image", &AIT2DModule::GetTipImage)});
}

TEST(AggregateParts, DX)
{
    DXModule dx = ValidDX();
    FillAcquisitionContext(dx.GetAcquisitionContext());
    dx.GetXRayEquipment().SetEffectiveEnergy(120.0f);
    dx.AllocateFrameOfReference();
    dx.GetFrameOfReference()->SetPositionReferenceIndicator(DcsLongString("BELT"));
    dx.AllocatePositioning();
    dx.GetPositioning()->SetBeltHeight(0.5f);
    dx.AllocateXRayFiltration();
    dx.GetXRayFiltration()->SetFilterType(DXTypes::XRayFiltration::enumWedge);
    dx.AllocateImageHistogram();
    dx.GetImageHistogram()->GetHistogramSequence().Add(ImageHistogramModule::HistogramSequenceItem());
    dx.AllocateOverlay();
    dx.GetOverlay()->AddPlane()->SetSize(2, 3);
    dx.SetTipImage(Tip("threats"));
    dx.AllocateBasicPixelSpacingCalibration();
    dx.GetBasicPixelSpacingCalibration()->SetPixelSpacing(0.5f, 0.25f);
    ExpectEveryModuleTakesPart<DXModule>(
        dx, {Held<DXModule>("series", &DXModule::GetSeries), Held<DXModule>("image", &DXModule::GetImage),
             Held<DXModule>("detector", &DXModule::GetDetector),
             Held<DXModule>("X-ray generation", &DXModule::GetXRayGeneration),
             Held<DXModule>("acquisition context", &DXModule::GetAcquisitionContext),
             Held<DXModule>("X-ray equipment", &DXModule::GetXRayEquipment),
             Optional<DXModule>("frame of reference", &DXModule::GetFrameOfReference),
             Optional<DXModule>("positioning", &DXModule::GetPositioning),
             Optional<DXModule>("filtration", &DXModule::GetXRayFiltration),
             Optional<DXModule>("histogram", &DXModule::GetImageHistogram),
             Optional<DXModule>("overlay", &DXModule::GetOverlay),
             Optional<DXModule>("TIP image", &DXModule::GetTipImage),
             Optional<DXModule>("pixel spacing calibration", &DXModule::GetBasicPixelSpacingCalibration)});
}

TEST(AggregateParts, TDR)
{
    TDRModule tdr = ValidTDR();
    tdr.GetAdditionalInspectionSelectionCriteria().SetAdditionalInspectionSelectionCriteria(
        TDRTypes::AdditionalInspectionSelectionCriteria::enumRandom);
    tdr.GetThreatSequence().GetThreatItems().Add(TDRTypes::ThreatSequence::ThreatItem());
    ExpectEveryModuleTakesPart<TDRModule>(
        tdr, {Held<TDRModule>("series", &TDRModule::GetSeries),
              Held<TDRModule>("frame of reference", &TDRModule::GetFrameOfReference),
              Held<TDRModule>("general report", &TDRModule::GetGeneralReport),
              Held<TDRModule>("report", &TDRModule::GetThreatDetectionReport),
              Held<TDRModule>("additional criteria", &TDRModule::GetAdditionalInspectionSelectionCriteria),
              Held<TDRModule>("threats", &TDRModule::GetThreatSequence)});
}

TEST(AggregateParts, QR)
{
    QRModule qr = ValidQR();
    FillAcquisitionContext(qr.GetAcquisitionContext());
    qr.SetTipImage(Tip("threats"));
    ExpectEveryModuleTakesPart<QRModule>(
        qr, {Held<QRModule>("series", &QRModule::GetSeries),
             Held<QRModule>("inspection selection criteria", &QRModule::GetInspectionSelectionCriteria),
             Held<QRModule>("measurements", &QRModule::GetMeasurements),
             Held<QRModule>("acquisition context", &QRModule::GetAcquisitionContext),
             Optional<QRModule>("TIP image", &QRModule::GetTipImage)});
}

}  // namespace

// An optional member held under a presence flag is compared whatever its flag: two
// members that differ only in values kept under a clear flag are unequal.
TEST(AggregateParts, FlaggedMembersCompareWhateverTheirFlags)
{
    using AggregateDetail::Flagged;
    Flagged<FrameOfReferenceModule> a, b;
    EXPECT_TRUE(a == b);
    ASSERT_TRUE(b.module.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.3")));
    EXPECT_FALSE(a == b);
    b.bPresent = true;
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    a.bPresent = false;
    EXPECT_FALSE(a == b);
}
