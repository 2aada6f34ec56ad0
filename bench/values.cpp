// Hot value paths the file reader hits per element.
#include <benchmark/benchmark.h>

#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"

using namespace ZORVA;

namespace {

struct Sample {
    const char* vr;
    const char* text;
};

const Sample kSamples[] = {
    {"AE", "STORE_SCP"}, {"CS", "ORIGINAL"}, {"SH", "Scanner 7"}, {"LO", "Baggage screening station"},
    {"DS", "-1.2345e-03"}, {"IS", "  -42 "}, {"UI", "1.2.840.10008.5.1.4.1.1.501.1"}, {"DA", "20240307"},
    {"TM", "103000.123456"}, {"AS", "045Y"},
};

template <typename T>
bool MakeAndValidate(const char* text) {
    T value(text);
    return value.IsValid();
}

bool Validate(int idx, const char* text) {
    switch (idx) {
        case 0: return MakeAndValidate<DcsApplicationEntity>(text);
        case 1: return MakeAndValidate<DcsCodeString>(text);
        case 2: return MakeAndValidate<DcsShortString>(text);
        case 3: return MakeAndValidate<DcsLongString>(text);
        case 4: return MakeAndValidate<DcsDecimal>(text);
        case 5: return MakeAndValidate<DcsInteger>(text);
        case 6: return MakeAndValidate<DcsUniqueIdentifier>(text);
        case 7: return MakeAndValidate<DcsDate>(text);
        case 8: return MakeAndValidate<DcsTime>(text);
        default: return MakeAndValidate<DcsAge>(text);
    }
}

}  // namespace

static void BM_DcsStringConstruct(benchmark::State& state) {
    const char* text = kSamples[state.range(0)].text;
    for (auto _ : state) {
        DcsString s(text);
        benchmark::DoNotOptimize(s.GetLength());
    }
    state.SetLabel(kSamples[state.range(0)].vr);
}
BENCHMARK(BM_DcsStringConstruct)->DenseRange(0, 9);

static void BM_ConstructAndIsValid(benchmark::State& state) {
    const int idx = int(state.range(0));
    const char* text = kSamples[idx].text;
    for (auto _ : state) benchmark::DoNotOptimize(Validate(idx, text));
    state.SetLabel(kSamples[idx].vr);
}
BENCHMARK(BM_ConstructAndIsValid)->DenseRange(0, 9);

static void BM_DecimalToFloat(benchmark::State& state) {
    const DcsDecimal ds("-1.2345e-03");
    float f = 0;
    for (auto _ : state) {
        ds.Get(f);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_DecimalToFloat);

static void BM_IntegerToInt(benchmark::State& state) {
    const DcsInteger is("  -42 ");
    int32_t n = 0;
    for (auto _ : state) {
        is.Get(n);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_IntegerToInt);

static void BM_FloatToDecimal(benchmark::State& state) {
    float f = 0.125f;
    for (auto _ : state) {
        DcsDecimal ds(f);
        benchmark::DoNotOptimize(ds.GetLength());
        f += 1.0f;
    }
}
BENCHMARK(BM_FloatToDecimal);

static void BM_ErrorLogAddMessage(benchmark::State& state) {
    ErrorLog log;
    const DcsString message("AttributeManager::Read - value does not match its VR");
    for (auto _ : state) {
        log.AddError(message);
        if (log.NumErrors() >= 100000) {
            state.PauseTiming();
            log.FreeMemory();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ErrorLogAddMessage);

static void BM_ErrorLogAddTagInPath(benchmark::State& state) {
    ErrorLog log;
    log.PushPath(0x0040, 0xA730);
    log.PushPath(0x0008, 0x1115);
    const DcsString vr("UI"), message("Invalid value");
    const Tag tag(0x0020, 0x000E);
    for (auto _ : state) {
        log.AddWarning(vr, tag, message);
        if (log.NumWarnings() >= 100000) {
            state.PauseTiming();
            log.FreeMemory();
            log.PushPath(0x0040, 0xA730);
            log.PushPath(0x0008, 0x1115);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ErrorLogAddTagInPath);
