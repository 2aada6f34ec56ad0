// Volume of 512 x 512 x 1000 unsigned 16-bit pixels (500 MiB): allocating, copying,
// moving, iterating and rescaling it, against memcpy of the same bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"

using ZORVA::ImageDataBase;
using ZORVA::Volume;

namespace {

constexpr std::uint32_t kWidth = 512;
constexpr std::uint32_t kHeight = 512;
constexpr std::uint32_t kDepth = 1000;
constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight * kDepth * sizeof(unsigned short);

void Touch(Volume& v, unsigned short nValue)
{
    for (Volume::SliceIterator it = v.Begin(); it != v.End(); ++it)
        it.AsUnsigned16()->Zero(nValue);
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<unsigned char> src(kBytes, 1), dst(kBytes, 0);
    for (auto _ : state)
    {
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_Allocate(benchmark::State& state)
{
    for (auto _ : state)
    {
        Volume v;
        benchmark::DoNotOptimize(v.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth));
        v.FreeMemory();
    }
    SetBytes(state);
}

// Allocating and writing every pixel once, which is what a reader pays.
void BM_AllocateAndFill(benchmark::State& state)
{
    for (auto _ : state)
    {
        Volume v;
        v.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth);
        Touch(v, 3);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_Copy(benchmark::State& state)
{
    Volume src;
    src.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth);
    Touch(src, 7);
    Volume dst;
    dst = src; // the first copy allocates; the loop copies into equal-sized slices
    for (auto _ : state)
    {
        dst = src;
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_Move(benchmark::State& state)
{
    Volume a, b;
    a.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth);
    Touch(a, 1);
    for (auto _ : state)
    {
        b.Move(a);
        a.Move(b);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
    SetBytes(state);
}

void BM_IterateSum(benchmark::State& state)
{
    Volume v;
    v.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth);
    Touch(v, 2);
    for (auto _ : state)
    {
        std::uint64_t nSum = 0;
        for (Volume::SliceIterator it = v.Begin(); it != v.End(); ++it)
        {
            const unsigned short* p = it.AsUnsigned16()->GetBuffer();
            for (std::size_t i = 0; i < std::size_t(kWidth) * kHeight; ++i)
                nSum += p[i];
        }
        benchmark::DoNotOptimize(nSum);
    }
    SetBytes(state);
}

void BM_IterateSlicesOnly(benchmark::State& state)
{
    Volume v;
    v.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth);
    for (auto _ : state)
    {
        int n = 0;
        for (Volume::SliceIterator it = v.Begin(); it != v.End(); ++it)
            n += it.AsUnsigned16() != nullptr;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kDepth);
}

void BM_ApplyRescale(benchmark::State& state)
{
    Volume v;
    v.Allocate(ImageDataBase::enumUnsigned16Bit, kWidth, kHeight, kDepth);
    Touch(v, 1000);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(v.ApplyRescale(1.0f, 0.0f));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Allocate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllocateAndFill)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Move)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IterateSum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IterateSlicesOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ApplyRescale)->Unit(benchmark::kMillisecond)->UseRealTime();
