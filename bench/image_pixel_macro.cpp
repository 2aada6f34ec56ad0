// Pixel data through the image pixel macro without copies: sharing a volume
// (SetPixelData), moving it in (MovePixelData) and out (ExtractPixelData), and the
// strict read from a manager that moves data on read. Volumes of 512 x 512 16-bit
// slices from 16 MiB to 512 MiB; the time per operation should not grow with the size.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "memory/Volume.h"
#include "modules/ImagePixelMacro.h"
#include "modules/ImagePixelMacroImpl.h"

using namespace ZORVA;

namespace {

const std::uint32_t kSide = 512;
const std::uint32_t kSliceBytes = kSide * kSide * 2;

std::uint32_t SlicesFor(std::int64_t nMiB) { return static_cast<std::uint32_t>((nMiB << 20) / kSliceBytes); }

bool MakeVolume(Volume& vol, std::int64_t nMiB)
{
    return vol.Allocate(ImageDataBase::enumUnsigned16Bit, kSide, kSide, SlicesFor(nMiB));
}

void Report(benchmark::State& state)
{
    state.counters["MiB"] = static_cast<double>(state.range(0));
    state.counters["slices"] = static_cast<double>(SlicesFor(state.range(0)));
}

void BM_SetPixelDataVolume(benchmark::State& state)
{
    Volume vol;
    if (!MakeVolume(vol, state.range(0))) {
        state.SkipWithError("allocation failed");
        return;
    }
    ImagePixelMacro macro;
    for (auto _ : state) {
        const bool bShared = macro.SetPixelData(vol, 1, ImagePixelMacro::enumColorByPixel);
        benchmark::DoNotOptimize(bShared);
        macro.DeletePixelData();
    }
    Report(state);
}

void BM_MovePixelData(benchmark::State& state)
{
    Volume vol;
    if (!MakeVolume(vol, state.range(0))) {
        state.SkipWithError("allocation failed");
        return;
    }
    ImagePixelMacro macro;
    for (auto _ : state) {
        const bool bMoved = macro.MovePixelData(vol, 1, ImagePixelMacro::enumColorByPixel);
        benchmark::DoNotOptimize(bMoved);
        state.PauseTiming();
        macro.ExtractPixelData(vol);
        state.ResumeTiming();
    }
    Report(state);
}

void BM_ExtractPixelData(benchmark::State& state)
{
    Volume vol;
    if (!MakeVolume(vol, state.range(0))) {
        state.SkipWithError("allocation failed");
        return;
    }
    ImagePixelMacro macro;
    for (auto _ : state) {
        state.PauseTiming();
        macro.MovePixelData(vol, 1, ImagePixelMacro::enumColorByPixel);
        state.ResumeTiming();
        const bool bExtracted = macro.ExtractPixelData(vol);
        benchmark::DoNotOptimize(bExtracted);
    }
    Report(state);
}

void AddUS(AttributeManager& manager, std::uint16_t nElement, unsigned short nValue)
{
    AttributeUnsignedInt16Bit attribute;
    attribute.SetTag(Tag(0x0028, nElement));
    attribute.SetValue(nValue);
    manager.AddAttribute(attribute);
}

void BM_MovingStrictRead(benchmark::State& state)
{
    Volume vol;
    if (!MakeVolume(vol, state.range(0))) {
        state.SkipWithError("allocation failed");
        return;
    }
    AttributeManager manager;
    manager.SetMoveDataOnRead(true);
    AttributeString sopClass;
    sopClass.SetTag(Tag(0x0008, 0x0016));
    sopClass.SetValue(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.1"));
    manager.AddAttribute(sopClass);
    AttributeString photometric;
    photometric.SetTag(Tag(0x0028, 0x0004));
    photometric.SetValue(DcsCodeString("MONOCHROME2"));
    manager.AddAttribute(photometric);
    AddUS(manager, 0x0002, 1);
    AddUS(manager, 0x0010, kSide);
    AddUS(manager, 0x0011, kSide);
    AddUS(manager, 0x0100, 16);
    AddUS(manager, 0x0101, 16);
    AddUS(manager, 0x0102, 15);
    AddUS(manager, 0x0103, 0);
    AttributePixelData* pPixel = nullptr;
    if (!manager.FindOrCreateAttribute(pPixel, true) || !pPixel || !pPixel->MovePixelData(vol, 1, 0)) {
        state.SkipWithError("pixel data not set");
        return;
    }
    ImagePixelMacro macro;
    ErrorLog log;
    for (auto _ : state) {
        const bool bRead = macro.SetAttributes(manager, log);
        benchmark::DoNotOptimize(bRead);
        state.PauseTiming();
        if (!bRead || !macro.GetImpl()->m_pPixel8) {
            state.SkipWithError("strict read failed");
            break;
        }
        pPixel->MoveData(*macro.GetImpl()->m_pPixel8); // back into the manager, no copy
        state.ResumeTiming();
    }
    Report(state);
}

} // namespace

BENCHMARK(BM_SetPixelDataVolume)->RangeMultiplier(2)->Range(16, 512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovePixelData)->RangeMultiplier(2)->Range(16, 512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtractPixelData)->RangeMultiplier(2)->Range(16, 512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingStrictRead)->RangeMultiplier(2)->Range(16, 512)->Unit(benchmark::kMicrosecond);
