// The CT multi-frame functional groups as a CT read and write meets them: one
// Per-Frame Functional Groups Sequence item per frame, each holding six macros (pixel
// measures, plane position, plane orientation, CT image frame type, X-ray details and
// rescale). Reading, validating, writing and copying the groups is measured for 1,000,
// 10,000 and 65,535 frames, reported per frame as time ("per_frame"), heap allocations
// ("allocs_per_frame") and page faults ("faults_per_frame"); equal figures across the
// sizes show that the work per frame does not grow with the frame count. The program
// replaces the global operator new to count allocations.
//
// A write of 65,535 frames builds several hundred megabytes of small blocks, and where
// that memory comes from costs more than the work done in it: a page the heap takes
// from the system is faulted in and zeroed by the kernel (tens of microseconds a page on
// a virtual machine). The heap keeps freed memory below a threshold and gives back
// what is above it, so left to itself it would keep the 1,000-frame trees and return
// the larger ones, and the comparison across sizes would measure its threshold. Each
// road is therefore run in two settled states of the heap, the second argument:
//   0 "reused": the heap keeps what it frees (as in a process that reads and writes
//     volume after volume); after one warm-up run no size takes new memory;
//   1 "fresh": all free memory goes back to the system before every run (as in a
//     program that writes one volume and exits); every size pays its page faults.
// Both should be flat across the sizes; faults_per_frame tells them apart.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "attributes/AttributeManager.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTMultiframeFunctionalGroups.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"

#include "bench/CountingNew.h"

using namespace ZORVA;
using CTTypes::CTMultiframeFunctionalGroupMacros;
using CTTypes::CTMultiframeFunctionalGroups;

namespace {

unsigned long long Allocations()
{
    return CountingNew::Allocations();
}

// The page faults of the process so far: each one is a page of memory the heap takes
// from the system for the first time (or again, after giving it back).
unsigned long long PageFaults()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<unsigned long long>(usage.ru_minflt + usage.ru_majflt);
}

// Allocations and page faults of the measured steps.
struct Tally {
    unsigned long long nAllocations = 0;
    unsigned long long nFaults = 0;
    unsigned long long nAllocationsBefore = 0;
    unsigned long long nFaultsBefore = 0;
    void Start()
    {
        nAllocationsBefore = Allocations();
        nFaultsBefore = PageFaults();
    }
    void Stop()
    {
        nAllocations += Allocations() - nAllocationsBefore;
        nFaults += PageFaults() - nFaultsBefore;
    }
};

// One frame's six macros.
void FillFrame(CTMultiframeFunctionalGroupMacros& frame, uint32_t i)
{
    frame.AllocatePixelMeasurement();
    frame.GetPixelMeasurement()->SetPixelSpacing(0.48828125f, 0.48828125f);
    frame.GetPixelMeasurement()->SetSliceThickness(0.625f);
    frame.AllocatePlanePosition();
    frame.GetPlanePosition()->SetImagePosition(-125.0f, -125.0f, 0.625f * static_cast<float>(i));
    frame.AllocatePlaneOrientation();
    frame.GetPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    frame.AllocateCTImageFrameType();
    CTTypes::CTImageFrameType& frameType = *frame.GetCTImageFrameType();
    frameType.SetFrameType(CTTypes::CTImage::enumOriginal, ImageCharacteristics::enumHighEnergy,
                           CTTypes::CTImage::enumVolume, CTTypes::CTImage::enumNone);
    frameType.GetCommonImageDescription()->SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    frameType.GetCommonImageDescription()->SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    frameType.GetCommonImageDescription()->SetVolumeBasedCalculationTechnique(
        CommonImageDescription::enumTechniqueNone);
    frame.AllocateCTXRayDetails();
    frame.GetCTXRayDetails()->SetKVP(140.0f);
    frame.GetCTXRayDetails()->SetFocalSpotSize(1.2f);
    frame.GetCTXRayDetails()->SetFilterType(CTTypes::CTXRayDetails::enumFlat);
    frame.GetCTXRayDetails()->SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
    frame.AllocateCTPixelValueTransformation();
    frame.GetCTPixelValueTransformation()->SetRescaleIntercept(-1024.0f);
    frame.GetCTPixelValueTransformation()->SetRescaleSlope(1.0f);
    frame.GetCTPixelValueTransformation()->SetRescaleType(DcsLongString("HU"));
}

std::unique_ptr<CTMultiframeFunctionalGroups> MakeGroups(uint16_t nFrames)
{
    std::unique_ptr<CTMultiframeFunctionalGroups> pGroups(new CTMultiframeFunctionalGroups);
    pGroups->SetInstanceNumber(1);
    pGroups->SetContentDateAndTime(DcsDate("20261214"), DcsTime("080000"));
    pGroups->SetNumberOfFrames(nFrames);
    Array1D<CTMultiframeFunctionalGroupMacros>& frames = pGroups->GetPerFrameFunctionalGroups();
    frames.SetSize(nFrames, false);
    for (uint32_t i = 0; i < nFrames; ++i)
        FillFrame(frames[i], i);
    return pGroups;
}

void Report(benchmark::State& state, uint32_t nFrames, const Tally& tally)
{
    const double nDone = double(state.iterations()) * nFrames;
    // Seconds per frame, printed with its SI prefix (u: microseconds).
    state.counters["per_frame"] = benchmark::Counter(nDone, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(tally.nAllocations) / nDone;
    state.counters["faults_per_frame"] = double(tally.nFaults) / nDone;
    state.SetItemsProcessed(static_cast<int64_t>(nDone));
}

// The heap state of the second argument, set when a benchmark starts.
enum HeapState { kReused = 0, kFresh = 1 };

HeapState SetHeap(benchmark::State& state)
{
    const HeapState heap = static_cast<HeapState>(state.range(1));
    // glibc's default threshold is 128 KiB (raised by the heap as large blocks come and go).
    mallopt(M_TRIM_THRESHOLD, heap == kReused ? (1 << 30) : (128 << 10));
    malloc_trim(0);
    state.SetLabel(heap == kReused ? "reused" : "fresh");
    return heap;
}

// Called before each run with the timing paused: in the fresh state every free page
// goes back to the system.
void BeforeRun(HeapState heap)
{
    if (heap == kFresh)
        malloc_trim(0);
}

void BothHeaps(benchmark::internal::Benchmark* b)
{
    for (int heap : {kReused, kFresh})
        for (int nFrames : {1000, 10000, 65535})
            b->Args({nFrames, heap});
    b->Unit(benchmark::kMillisecond);
}

// For a road that allocates nothing, where the two states are the same.
void ReusedHeap(benchmark::internal::Benchmark* b)
{
    for (int nFrames : {1000, 10000, 65535})
        b->Args({nFrames, kReused});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

static void BM_CTGroupsWrite(benchmark::State& state)
{
    const HeapState heap = SetHeap(state);
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    std::unique_ptr<CTMultiframeFunctionalGroups> pGroups = MakeGroups(nFrames);
    {
        AttributeManager warmUp;
        ErrorLog log;
        pGroups->GetAttributes(warmUp, log);
    }
    Tally tally;
    for (auto _ : state) {
        state.PauseTiming();  // making and releasing the manager is not the write
        BeforeRun(heap);
        std::unique_ptr<AttributeManager> pManager(new AttributeManager);
        ErrorLog log;
        state.ResumeTiming();
        tally.Start();
        const bool b = pGroups->GetAttributes(*pManager, log);
        tally.Stop();
        if (!b)
            state.SkipWithError("write failed");
        state.PauseTiming();
        pManager.reset();
        state.ResumeTiming();
    }
    Report(state, nFrames, tally);
}
BENCHMARK(BM_CTGroupsWrite)->Apply(BothHeaps);

static void BM_CTGroupsRead(benchmark::State& state)
{
    const HeapState heap = SetHeap(state);
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    AttributeManager manager;
    {
        ErrorLog log;
        if (!MakeGroups(nFrames)->GetAttributes(manager, log))
            state.SkipWithError("setup failed");
        CTMultiframeFunctionalGroups warmUp;
        warmUp.SetAttributes(manager, log);
    }
    Tally tally;
    for (auto _ : state) {
        state.PauseTiming();
        BeforeRun(heap);
        std::unique_ptr<CTMultiframeFunctionalGroups> pGroups(new CTMultiframeFunctionalGroups);
        ErrorLog log;
        state.ResumeTiming();
        tally.Start();
        const bool b = pGroups->SetAttributes(manager, log);
        tally.Stop();
        if (!b || pGroups->GetPerFrameFunctionalGroups().GetSize() != nFrames)
            state.SkipWithError("read failed");
        state.PauseTiming();
        pGroups.reset();
        state.ResumeTiming();
    }
    Report(state, nFrames, tally);
}
BENCHMARK(BM_CTGroupsRead)->Apply(BothHeaps);

// Each frame checked with its own item (there is no shared group).
static void BM_CTGroupsValidate(benchmark::State& state)
{
    SetHeap(state);
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    std::unique_ptr<CTMultiframeFunctionalGroups> pGroups = MakeGroups(nFrames);
    AttributeManager manager;
    {
        ErrorLog log;
        if (!pGroups->GetAttributes(manager, log) || !pGroups->IsValid(manager, log))
            state.SkipWithError("setup failed");
    }
    Tally tally;
    for (auto _ : state) {
        ErrorLog log;
        tally.Start();
        const bool b = pGroups->IsValid(manager, log);
        tally.Stop();
        if (!b)
            state.SkipWithError("validation failed");
    }
    Report(state, nFrames, tally);
}
BENCHMARK(BM_CTGroupsValidate)->Apply(ReusedHeap);

// A copy of the groups, compared with the original.
static void BM_CTGroupsCopy(benchmark::State& state)
{
    const HeapState heap = SetHeap(state);
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    std::unique_ptr<CTMultiframeFunctionalGroups> pGroups = MakeGroups(nFrames);
    CTMultiframeFunctionalGroups(*pGroups).FreeMemory();  // warm-up
    Tally tally;
    for (auto _ : state) {
        state.PauseTiming();
        BeforeRun(heap);
        state.ResumeTiming();
        tally.Start();
        std::unique_ptr<CTMultiframeFunctionalGroups> pCopy(new CTMultiframeFunctionalGroups(*pGroups));
        const bool b = *pCopy == *pGroups;
        tally.Stop();
        if (!b)
            state.SkipWithError("copy differs");
        state.PauseTiming();
        pCopy.reset();
        state.ResumeTiming();
    }
    Report(state, nFrames, tally);
}
BENCHMARK(BM_CTGroupsCopy)->Apply(BothHeaps);
