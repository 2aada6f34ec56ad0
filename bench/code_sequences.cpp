// Coded entries through the sequence templates: 10,000 CodeSequence items written
// into a sequence and read back, reported as time and heap allocations per item.
// The program replaces the global operator new to count allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/CodeSequence.h"

#include "bench/CountingNew.h"

using namespace ZORVA;

namespace {

const uint32_t kItems = 10000;
const TagInfo kSequence(Tag(0x0040, 0xA043), "Concept Name Code Sequence", "SQ");

// Entries with a context group, as most modules carry them.
Array1D<CodeSequence> Entries()
{
    Array1D<CodeSequence> entries(kItems);
    DcsDateTime version;
    version.Set(DcsString("20020904"));
    for (uint32_t i = 0; i < kItems; ++i) {
        entries[i].SetCodeValue(DcsShortString(i % 2 ? "121311" : "T1"));
        entries[i].SetCodeMeaning(DcsLongString("Localizer"));
        entries[i].SetSchemeDesignator(DcsShortString("DCM"));
        entries[i].SetContextID(DcsCodeString("7201"), DcsCodeString("DCMR"), version);
    }
    return entries;
}

void Report(benchmark::State& state, unsigned long long nAllocations)
{
    const double nDone = double(state.iterations()) * kItems;
    state.counters["per_item"] =
        benchmark::Counter(nDone, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_item"] = double(nAllocations) / nDone;
    state.SetItemsProcessed(static_cast<int64_t>(nDone));
}

}  // namespace

static void BM_CodeSequenceWrite(benchmark::State& state)
{
    const Array1D<CodeSequence> entries = Entries();
    unsigned long long nAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();  // making and releasing the manager is not the write
        std::unique_ptr<AttributeManager> pManager(new AttributeManager);
        ErrorLog log;
        state.ResumeTiming();
        const unsigned long long nBefore = CountingNew::Allocations();
        const bool b = SetAttributeSequence(entries, kSequence, *pManager, log);
        nAllocations += CountingNew::Allocations() - nBefore;
        if (!b)
            state.SkipWithError("write failed");
        state.PauseTiming();
        pManager.reset();
        state.ResumeTiming();
    }
    Report(state, nAllocations);
}
BENCHMARK(BM_CodeSequenceWrite)->Unit(benchmark::kMillisecond);

static void BM_CodeSequenceRead(benchmark::State& state)
{
    AttributeManager manager;
    {
        ErrorLog log;
        if (!SetAttributeSequence(Entries(), kSequence, manager, log))
            state.SkipWithError("setup failed");
    }
    unsigned long long nAllocations = 0;
    for (auto _ : state) {
        Array1D<CodeSequence> read;
        ErrorLog log;
        AttributeSequence* pSequence = nullptr;
        const unsigned long long nBefore = CountingNew::Allocations();
        const bool b = GetAttributeSequence(pSequence, read, kSequence, manager, nullptr, log, true);
        nAllocations += CountingNew::Allocations() - nBefore;
        if (!b || read.GetSize() != kItems)
            state.SkipWithError("read failed");
        state.PauseTiming();
        read.FreeMemory();
        state.ResumeTiming();
    }
    Report(state, nAllocations);
}
BENCHMARK(BM_CodeSequenceRead)->Unit(benchmark::kMillisecond);
