// Threat sequences through the module layer: reports of 250 to 1,000 baggage PTOs
// without masks, and of 50 PTOs each with a 10 MB region-of-interest mask, written into
// a data set and read back. Reported per PTO: time, and the large allocations (1 MB and
// more) that carried a mask, which show each mask copied at most once per direction.
// The program replaces the global operator new to count those allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modality/tdr/ThreatSequence.h"

#define ZORVA_COUNTING_LARGE (1u << 20)
#include "bench/CountingNew.h"

using namespace ZORVA;

namespace {

typedef TDRTypes::ThreatSequence Sequence;
typedef Sequence::ThreatItem Item;
typedef TDRTypes::BaggageSpecificTDR Baggage;

// 1000 x 1000 x 80 voxels: 10,000,000 bytes.
const float kExtents[3] = {1000.0f, 1000.0f, 80.0f};

Sequence MakeSequence(int nPTOs, bool bMasks)
{
    Baggage::PTORepresentationSequenceItem representation;
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.31.20"));
    Array1D<SopInstanceReference> references;
    references.Add(reference);
    representation.SetSopInstanceReferences(references);
    representation.SetMass(1000);
    representation.SetDensity(1.5f);
    if (bMasks) {
        representation.GetThreatROI().SetBase(0, 0, 0);
        representation.GetThreatROI().SetExtents(kExtents[0], kExtents[1], kExtents[2]);
        representation.GetThreatROI().GetBitmap().SetDims(1000, 1000, 80, false);
    }
    Baggage baggage;
    baggage.GetPTORepresentationSequence().Add(representation);
    TDRTypes::AssessmentSequence::AssessmentItem assessment;
    assessment.SetAbilityAssessment(TDRTypes::AssessmentSequence::AssessmentItem::enumShield);
    assessment.SetAssessmentFlag(TDRTypes::AssessmentSequence::AssessmentItem::enumThreat);
    Sequence sequence;
    Array1D<Item>& items = sequence.GetThreatItems();
    items.SetSize(static_cast<uint32_t>(nPTOs), false);
    DcsDateTime start;
    start.Set(DcsString("20261214061500"));
    for (int i = 0; i < nPTOs; ++i) {
        Item& item = items[static_cast<uint32_t>(i)];
        item.SetPotentialThreatObjectID(static_cast<unsigned short>(i + 1));
        item.SetProcessingStartTime(start);
        item.SetProcessingEndTime(start);
        item.SetTotalProcessingTimeInMS(10);
        item.SetBaggageSpecificTDR(baggage);
        item.GetAssessment().AddAssessment(assessment);
    }
    return sequence;
}

void Top(AttributeManager& top)
{
    const struct {
        uint16_t nElement;
        const char* pValue;
    } values[] = {{0x103A, "V03"}, {0x1027, "OPERATOR"}, {0x1031, "ALARM"}, {0x1042, "BAGGAGE"}};
    for (const auto& v : values) {
        AttributeString* p = nullptr;
        if (top.FindOrCreateAttribute(Tag(0x4010, v.nElement), p, true, false) && p)
            p->SetValue(DcsCodeString(v.pValue));
    }
}

void Write(benchmark::State& state, bool bMasks)
{
    const int nPTOs = static_cast<int>(state.range(0));
    Sequence sequence = MakeSequence(nPTOs, bMasks);
    unsigned long long nLarge = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            AttributeManager top;
            Top(top);
            ErrorLog log;
            state.ResumeTiming();
            const unsigned long long nBefore = CountingNew::LargeAllocations();
            if (!sequence.GetAttributes(top, log)) {
                state.SkipWithError("write failed");
                break;
            }
            nLarge += CountingNew::LargeAllocations() - nBefore;
            state.PauseTiming();
        }  // the data set is released outside the timing
        state.ResumeTiming();
    }
    state.SetComplexityN(nPTOs);
    state.counters["ptos"] = nPTOs;
    state.counters["mask_copies_per_pto"] =
        static_cast<double>(nLarge) / static_cast<double>(state.iterations()) / static_cast<double>(nPTOs);
    state.counters["time_per_pto"] = benchmark::Counter(static_cast<double>(nPTOs) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Read(benchmark::State& state, bool bMasks)
{
    const int nPTOs = static_cast<int>(state.range(0));
    AttributeManager top;
    Top(top);
    {
        Sequence sequence = MakeSequence(nPTOs, bMasks);
        ErrorLog log;
        sequence.GetAttributes(top, log);
    }
    unsigned long long nLarge = 0;
    for (auto _ : state) {
        Sequence sequence;
        ErrorLog log;
        const unsigned long long nBefore = CountingNew::LargeAllocations();
        if (!sequence.SetAttributes(top, log)) {
            state.SkipWithError("read failed");
            break;
        }
        nLarge += CountingNew::LargeAllocations() - nBefore;
        state.PauseTiming();
        sequence.FreeMemory();  // released outside the timing
        state.ResumeTiming();
    }
    state.SetComplexityN(nPTOs);
    state.counters["ptos"] = nPTOs;
    state.counters["mask_copies_per_pto"] =
        static_cast<double>(nLarge) / static_cast<double>(state.iterations()) / static_cast<double>(nPTOs);
    state.counters["time_per_pto"] = benchmark::Counter(static_cast<double>(nPTOs) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WriteWithoutMasks(benchmark::State& state)
{
    Write(state, false);
}
void BM_ReadWithoutMasks(benchmark::State& state)
{
    Read(state, false);
}
void BM_WriteWith10MBMasks(benchmark::State& state)
{
    Write(state, true);
}
void BM_ReadWith10MBMasks(benchmark::State& state)
{
    Read(state, true);
}

}  // namespace

BENCHMARK(BM_WriteWithoutMasks)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithoutMasks)->Arg(250)->Arg(500)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWith10MBMasks)->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWith10MBMasks)->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);
