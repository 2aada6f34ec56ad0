// The per-frame functional groups of a CT volume: one Per-frame Functional Groups
// Sequence item per frame, each carrying the plane position, plane orientation and
// pixel measures macros, beside the module's frame count. Reading, writing,
// validating and copying them is measured for 1,000, 2,500 and 5,000 frames and
// reported as the time per frame ("per_frame", in microseconds); equal figures across the
// three sizes show that the work per frame does not grow with the frame count. The
// heap allocations per frame ("allocs_per_frame", counted by replacing the global
// operator new) give the same answer without the noise of the clock.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/Array1D.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/MultiframeFunctionalGroupsBase.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"

#include "bench/CountingNew.h"

using namespace ZORVA;

namespace {

const TagInfo kPerFrame(Tag(0x5200, 0x9230), "Per-frame Functional Groups Sequence", "SQ");
const TagInfo kFrameType(Tag(0x0018, 0x9329), "Image Frame Type Sequence", "SQ");

// The macros of one per-frame item.
struct FrameMacros {
    PlanePosition position;
    PlaneOrientation orientation;
    PixelMeasurement measures;

    bool SetAttributes(AttributeManager& item, ErrorLog& log)
    {
        const bool bPosition = position.SetAttributes(item, log);
        const bool bOrientation = orientation.SetAttributes(item, log);
        const bool bMeasures = measures.SetAttributes(item, log);
        return bPosition && bOrientation && bMeasures;
    }
    bool GetAttributes(AttributeManager& item, ErrorLog& log)
    {
        const bool bPosition = position.GetAttributes(item, log);
        const bool bOrientation = orientation.GetAttributes(item, log);
        const bool bMeasures = measures.GetAttributes(item, log);
        return bPosition && bOrientation && bMeasures;
    }
    bool IsValid(AttributeManager& item, ErrorLog& log)
    {
        const bool bPosition = position.IsValid(item, log);
        const bool bOrientation = orientation.IsValid(item, log);
        const bool bMeasures = measures.IsValid(item, log);
        return bPosition && bOrientation && bMeasures;
    }
    bool operator==(const FrameMacros& other) const
    {
        return position == other.position && orientation == other.orientation && measures == other.measures;
    }
};

// The module's own values and one macro set per frame.
struct FunctionalGroups {
    MultiframeFunctionalGroupsBase base;
    Array1D<FrameMacros> frames;

    bool operator==(const FunctionalGroups& other) const { return base == other.base && frames == other.frames; }
};

FunctionalGroups MakeGroups(uint16_t nFrames)
{
    FunctionalGroups groups;
    groups.base.SetInstanceNumber(1);
    groups.base.SetContentDateAndTime(DcsDate("20240102"), DcsTime("101500"));
    groups.base.SetNumberOfFrames(nFrames);
    groups.frames.SetSize(nFrames, false);
    for (uint32_t i = 0; i < nFrames; ++i) {
        FrameMacros& frame = groups.frames[i];
        frame.position.SetImagePosition(-120.5f, -120.5f, 0.625f * static_cast<float>(i));
        frame.orientation.SetImageOrientation(1, 0, 0, 0, 1, 0);
        frame.measures.SetPixelSpacing(0.48828125f, 0.48828125f);
        frame.measures.SetSliceThickness(0.625f);
    }
    return groups;
}

bool Write(const FunctionalGroups& groups, AttributeManager& manager, ErrorLog& log)
{
    const bool bBase = const_cast<MultiframeFunctionalGroupsBase&>(groups.base).GetAttributes(manager, log);
    return SetAttributeSequence(groups.frames, kPerFrame, manager, log) && bBase;
}

bool Read(FunctionalGroups& groups, AttributeManager& manager, ErrorLog& log)
{
    if (!groups.base.SetAttributes(manager, log))
        return false;
    AttributeSequence* pSequence = nullptr;
    return GetAttributeSequence(pSequence, groups.frames, kPerFrame, manager, nullptr, log, true) &&
           groups.frames.GetSize() == groups.base.GetNumberOfFrames();
}

// Walks the items in order beside the frames, so that each macro is checked against
// the item it stands in (the Image Frame Type Sequence decides what is required).
bool Validate(FunctionalGroups& groups, AttributeManager& manager, ErrorLog& log)
{
    bool bValid = groups.base.IsValid(manager, log);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kPerFrame.GetTag(), pSequence, false) || !pSequence ||
        pSequence->GetNumberOfItems() != groups.frames.GetSize())
        return false;
    uint32_t i = 0;
    for (AttributeSequence::ItemHandle h = pSequence->Begin(); h != pSequence->End(); ++h, ++i)
        bValid = groups.frames[i].IsValid(**h, log) && bValid;
    return bValid;
}

// The written data set, each item also holding an Image Frame Type Sequence that
// makes every macro required, as a CT volume's items do.
void MakeDataSet(uint16_t nFrames, AttributeManager& manager)
{
    ErrorLog log;
    Write(MakeGroups(nFrames), manager, log);
    AttributeSequence* pSequence = nullptr;
    manager.FindAttribute(kPerFrame.GetTag(), pSequence, false);
    for (AttributeSequence::ItemHandle h = pSequence->Begin(); h != pSequence->End(); ++h) {
        AttributeSequence* pFrameType = nullptr;
        (*h)->FindOrCreateAttribute(kFrameType.GetTag(), pFrameType, true, false);
        pFrameType->Allocate(1, *h);
        AttributeManager& item = *(*pFrameType)[0];
        AttributeString* pType = nullptr;
        item.FindOrCreateAttribute(Tag(0x0008, 0x9007), pType, true, false);
        Array1D<DcsCodeString> type;
        for (const char* p : {"ORIGINAL", "PRIMARY", "VOLUME", "NONE"})
            type.Add(DcsCodeString(p));
        pType->SetValue(type);
        AttributeString* pVolumetric = nullptr;
        item.FindOrCreateAttribute(Tag(0x0008, 0x9206), pVolumetric, true, false);
        pVolumetric->SetValue(DcsCodeString("VOLUME"));
    }
}

// Counts the allocations of the timed work of one iteration.
class AllocationCount {
public:
    void Start() { m_nBefore = CountingNew::Allocations(); }
    void Stop() { m_nTotal += CountingNew::Allocations() - m_nBefore; }
    unsigned long long Total() const { return m_nTotal; }

private:
    unsigned long long m_nBefore = 0;
    unsigned long long m_nTotal = 0;
};

void Report(benchmark::State& state, uint32_t nFrames, const AllocationCount& allocations)
{
    const double nDone = double(state.iterations()) * nFrames;
    state.counters["allocs_per_frame"] = double(allocations.Total()) / nDone;
    // Seconds per frame, printed with its SI prefix (u: microseconds).
    state.counters["per_frame"] = benchmark::Counter(nDone, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(nDone));
}

}  // namespace

static void BM_FunctionalGroupsWrite(benchmark::State& state)
{
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    AllocationCount allocations;
    const FunctionalGroups groups = MakeGroups(nFrames);
    for (auto _ : state) {
        state.PauseTiming();  // making and releasing the manager is not the write
        std::unique_ptr<AttributeManager> pManager(new AttributeManager);
        ErrorLog log;
        state.ResumeTiming();
        allocations.Start();
        if (!Write(groups, *pManager, log))
            state.SkipWithError("write failed");
        allocations.Stop();
        state.PauseTiming();
        pManager.reset();
        state.ResumeTiming();
    }
    Report(state, nFrames, allocations);
}
BENCHMARK(BM_FunctionalGroupsWrite)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_FunctionalGroupsRead(benchmark::State& state)
{
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    AllocationCount allocations;
    AttributeManager manager;
    MakeDataSet(nFrames, manager);
    for (auto _ : state) {
        allocations.Start();
        FunctionalGroups groups;
        ErrorLog log;
        if (!Read(groups, manager, log))
            state.SkipWithError("read failed");
        allocations.Stop();
        state.PauseTiming();
        groups.frames.FreeMemory();
        state.ResumeTiming();
    }
    Report(state, nFrames, allocations);
}
BENCHMARK(BM_FunctionalGroupsRead)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_FunctionalGroupsValidate(benchmark::State& state)
{
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    AllocationCount allocations;
    AttributeManager manager;
    MakeDataSet(nFrames, manager);
    FunctionalGroups groups;
    {
        ErrorLog log;
        if (!Read(groups, manager, log))
            state.SkipWithError("setup failed");
    }
    for (auto _ : state) {
        allocations.Start();
        ErrorLog log;
        if (!Validate(groups, manager, log))
            state.SkipWithError("validation failed");
        allocations.Stop();
    }
    Report(state, nFrames, allocations);
}
BENCHMARK(BM_FunctionalGroupsValidate)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A copy of the module values and frames, compared with the original.
static void BM_FunctionalGroupsCopy(benchmark::State& state)
{
    const uint16_t nFrames = static_cast<uint16_t>(state.range(0));
    AllocationCount allocations;
    const FunctionalGroups groups = MakeGroups(nFrames);
    for (auto _ : state) {
        allocations.Start();
        FunctionalGroups copy(groups);
        if (!(copy == groups))
            state.SkipWithError("copy differs");
        allocations.Stop();
        state.PauseTiming();
        copy.frames.FreeMemory();
        state.ResumeTiming();
    }
    Report(state, nFrames, allocations);
}
BENCHMARK(BM_FunctionalGroupsCopy)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
