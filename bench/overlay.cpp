// Overlay planes of 4096 x 4096 (2 MiB of bits): a whole plane written into a manager,
// read back by the module and copied, and every pixel set and tested one by one.
#include <benchmark/benchmark.h>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/OverlayPlaneModule.h"

using namespace ZORVA;

namespace {

const uint16_t kSize = 4096;
const int64_t kPixels = int64_t(kSize) * kSize;

// A module with one plane of a fixed pattern.
OverlayPlaneModule Module()
{
    OverlayPlaneModule module;
    OverlayPlaneModule::Plane* p = module.AddPlane();
    p->SetSize(kSize, kSize);
    p->SetOverlayType(OverlayPlaneModule::Plane::enumGraphics);
    p->SetOverlayOrigin(1, 1);
    for (uint16_t r = 0; r < kSize; r += 3)
        for (uint16_t c = r % 5; c < kSize; c += 7)
            p->SetPixel(r, c, true);
    return module;
}

void BM_OverlayWritePlane(benchmark::State& state)
{
    OverlayPlaneModule module = Module();
    for (auto _ : state) {
        AttributeManager manager;
        ErrorLog log;
        if (!module.GetAttributes(manager, log))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(manager);
    }
    state.SetBytesProcessed(state.iterations() * kPixels / 8);
}
BENCHMARK(BM_OverlayWritePlane)->Unit(benchmark::kMillisecond);

void BM_OverlayReadPlane(benchmark::State& state)
{
    OverlayPlaneModule module = Module();
    AttributeManager manager;
    ErrorLog log;
    module.GetAttributes(manager, log);
    for (auto _ : state) {
        OverlayPlaneModule read;
        if (!read.SetAttributes(manager, log))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * kPixels / 8);
}
BENCHMARK(BM_OverlayReadPlane)->Unit(benchmark::kMillisecond);

void BM_OverlaySetEveryPixel(benchmark::State& state)
{
    OverlayPlaneModule module = Module();
    OverlayPlaneModule::Plane* p = module.GetPlane(0);
    for (auto _ : state) {
        for (uint16_t r = 0; r < kSize; ++r)
            for (uint16_t c = 0; c < kSize; ++c)
                p->SetPixel(r, c, ((r ^ c) & 1) != 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_OverlaySetEveryPixel)->Unit(benchmark::kMillisecond);

void BM_OverlayTestEveryPixel(benchmark::State& state)
{
    const OverlayPlaneModule module = Module();
    const OverlayPlaneModule::Plane* p = module.GetPlane(0);
    for (auto _ : state) {
        int64_t nSet = 0;
        for (uint16_t r = 0; r < kSize; ++r)
            for (uint16_t c = 0; c < kSize; ++c)
                nSet += p->IsPixelSet(r, c);
        benchmark::DoNotOptimize(nSet);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_OverlayTestEveryPixel)->Unit(benchmark::kMillisecond);

// The module copied whole (as the aggregates copy it in).
void BM_OverlayCopyModule(benchmark::State& state)
{
    const OverlayPlaneModule module = Module();
    for (auto _ : state) {
        OverlayPlaneModule copy(module);
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * kPixels / 8);
}
BENCHMARK(BM_OverlayCopyModule)->Unit(benchmark::kMillisecond);

}  // namespace
