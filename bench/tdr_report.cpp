// The user-level TDR with many potential threat objects: 1,000 and 10,000 baggage PTOs,
// each with one representation (region, reference, mass, density), processing times
// and three assessments, added to a report, written to memory and read back. Reported
// per PTO: time, which stays flat as the report grows (the alarm count is kept per
// change, the PTO map is searched, the threat sequence is filled once).
#include <benchmark/benchmark.h>

#include <string>

#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "userapi/TDR.h"

using namespace ZORVA;

namespace {

typedef TDRTypes::AssessmentSequence::AssessmentItem Assessment;

DcsDateTime DateTime(const char* pTime)
{
    DcsDateTime dateTime;
    dateTime.Set(DcsDate("20261214"), DcsTime(pTime));
    return dateTime;
}

void AddPTOs(TDR& tdr, int nPTOs)
{
    const Bitmap mask(4, 3, 2);
    const DcsUniqueIdentifier ct("1.2.840.10008.5.1.4.1.1.501.1");
    const DcsDateTime start = DateTime("101500"), end = DateTime("101501");
    const Assessment::ASSESSMENT_FLAG flags[3] = {Assessment::enumNoThreat, Assessment::enumThreat,
                                                  Assessment::enumUnknown};
    for (int i = 1; i <= nPTOs; ++i) {
        tdr.AddPotentialThreatObject(i, TDR::enumThreatTypeBaggage, 1);
        tdr.SetThreatRegionOfInterest(i, Point3D<float>(1, 2, 3), Point3D<float>(4, 3, 2), mask, 0);
        const std::string strUID = "1.2.826.0.1.3680043.2.1125.47.9." + std::to_string(i);
        tdr.AddReferencedInstance(i, ct, DcsUniqueIdentifier(strUID.c_str()), 0);
        tdr.SetBaggagePTODetails(i, 120.5f, 1.25f, 0);
        tdr.SetPTOProcessingTime(i, start, end, 1.0f);
        for (Assessment::ASSESSMENT_FLAG nFlag : flags)
            tdr.AddPTOAssessment(i, nFlag, Assessment::enumExplosive, Assessment::enumShield, DcsLongText(""), 0.5f);
    }
}

void MakeReport(TDR& tdr, int nPTOs)
{
    tdr.Initialize(DcsLongString("BAG"), ObjectOfInspectionModule::IdInfo::enumText, DcsLongString("Port"),
                   ObjectOfInspectionModule::enumTypeBaggage, TDRTypes::ThreatDetectionReport::enumMachine, 1);
    tdr.SetTDRTypeATR(DcsLongString("Zorva"), DcsLongString("1"), Array1D<DcsLongString>());
    tdr.SetImageScaleRepresentation(1.0);
    tdr.SetAlarmDecision(TDRTypes::ThreatDetectionReport::enumAlarm);
    AddPTOs(tdr, nPTOs);
}

void PerPTO(benchmark::State& state, int nPTOs)
{
    state.SetComplexityN(nPTOs);
    state.counters["ptos"] = nPTOs;
    state.counters["time_per_pto"] = benchmark::Counter(static_cast<double>(nPTOs) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddPTOs(benchmark::State& state)
{
    const int nPTOs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TDR tdr;
        AddPTOs(tdr, nPTOs);
        if (tdr.GetNumAlarmObjects() != nPTOs) {
            state.SkipWithError("wrong alarm count");
            break;
        }
        state.PauseTiming();
        tdr.DeleteAllPTOs();  // released outside the timing
        state.ResumeTiming();
    }
    PerPTO(state, nPTOs);
}

void BM_Write(benchmark::State& state)
{
    const int nPTOs = static_cast<int>(state.range(0));
    TDR tdr;
    MakeReport(tdr, nPTOs);
    for (auto _ : state) {
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        if (!tdr.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    PerPTO(state, nPTOs);
}

void BM_Read(benchmark::State& state)
{
    const int nPTOs = static_cast<int>(state.range(0));
    MemoryFile memfile;
    {
        TDR tdr;
        MakeReport(tdr, nPTOs);
        memfile.OpenReadingWriting(std::string());
        ErrorLog log;
        if (!tdr.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) {
            state.SkipWithError("write failed");
            return;
        }
    }
    for (auto _ : state) {
        memfile.SeekToBeginning();
        TDR tdr;
        ErrorLog log;
        if (!tdr.Read(memfile, log, nullptr) || tdr.GetNumPTOs() != nPTOs) {
            state.SkipWithError("read failed");
            break;
        }
    }
    PerPTO(state, nPTOs);
}

}  // namespace

BENCHMARK(BM_AddPTOs)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
