// Sections built from many frames: two CT aggregates of one instance whose frames
// interleave along z (the first holds the even planes, the second the odd ones, each
// in falling order), read into one CT with CT::Initialize, which groups the frames by
// plane, sorts each group once and cuts it into runs (n log n). Frames of 1 x 1
// pixels, so that the building itself is measured; frames_per_s is the rate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/ErrorLog.h"
#include "memory/Array3DLarge.h"
#include "modality/aggregates/CTModule.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"
#include "userapi/CT.h"

using namespace ZORVA;

namespace {

// Frames of one aggregate: nFrames planes at z = 2 i + nParity, in falling order.
void Fill(CTModule& module, std::uint32_t nFrames, std::uint32_t nParity)
{
    Array3DLarge<unsigned short> frames;
    frames.Allocate(1, 1, nFrames);
    for (std::uint32_t f = 0; f < nFrames; ++f)
        frames.GetSlice(f)->GetBuffer()[0] = static_cast<unsigned short>(f);
    module.GetImage().SetImageInfo(1, 1, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    module.GetImage().SetPixelData(frames);
    module.GetImage().SetImageOrigin(ImageCommon::enumMachine);
    module.GetImage().SetCoordinateSystem(ImageCommon::enumLHS);
    CTTypes::CTMultiframeFunctionalGroups& groups = module.GetMultiframeFunctionalGroups();
    groups.SetNumberOfFrames(static_cast<std::uint16_t>(nFrames));
    CTTypes::CTMultiframeFunctionalGroupMacros shared;
    shared.AllocatePixelMeasurement();
    shared.GetPixelMeasurement()->SetPixelSpacing(1.0f, 1.0f);
    shared.GetPixelMeasurement()->SetSliceThickness(1.0f);
    shared.AllocatePlaneOrientation();
    shared.GetPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    groups.SetSharedFunctionalGroups(shared);
    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros>& perFrame = groups.GetPerFrameFunctionalGroups();
    perFrame.SetSize(nFrames, false);
    for (std::uint32_t f = 0; f < nFrames; ++f) {
        perFrame[f].AllocatePlanePosition();
        perFrame[f].GetPlanePosition()->SetImagePosition(0.0f, 0.0f, float(2 * (nFrames - 1 - f) + nParity));
    }
}

void BM_SectionsFromFrames(benchmark::State& state)
{
    const std::uint32_t nFrames = std::uint32_t(state.range(0));
    std::uint32_t nSections = 0, nDepth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CTModule even, odd;
        Fill(even, nFrames / 2, 0);
        Fill(odd, nFrames - nFrames / 2, 1);
        std::vector<CTModule*> vSeries = {&even, &odd};
        CT ct;
        ErrorLog log;
        state.ResumeTiming();
        const bool bBuilt = ct.Initialize(vSeries, log, true);
        state.PauseTiming();
        if (!bBuilt) {
            state.SkipWithError("the sections could not be built");
            return;
        }
        nSections = ct.GetNumberOfSections();
        nDepth = nSections ? std::uint32_t(ct.GetSectionByIndex(0)->GetDepth()) : 0;
        state.ResumeTiming();
    }
    state.counters["sections"] = nSections;
    state.counters["depth"] = nDepth;
    state.counters["frames_per_s"] =
        benchmark::Counter(double(nFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SectionsFromFrames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
