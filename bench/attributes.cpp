// Attribute manager: building, finding, copying and comparing managers of many
// elements and sequences of many items; moving a large pixel attribute.

#include <benchmark/benchmark.h>

#include "attributes/Attributes.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"

using namespace ZORVA;

namespace {

// n elements: alternating one-value strings and one-value US attributes in even groups.
void BuildManager(AttributeManager& m, std::int64_t n)
{
    AttributeString s(DcsString("VALUE"), AttributeString::enumLO);
    AttributeUnsignedInt16Bit u;
    u.SetValue(static_cast<unsigned short>(7));
    for (std::int64_t i = 0; i < n; ++i) {
        const std::uint16_t g = static_cast<std::uint16_t>(0x1000 + 2 * (i / 0x8000));
        const std::uint16_t e = static_cast<std::uint16_t>(i % 0x8000);
        if (i & 1) {
            u.SetTag(g, e);
            m.AddAttribute(u);
        } else {
            s.SetTag(g, e);
            m.AddAttribute(s);
        }
    }
}

// A sequence of n items of two attributes each, in a manager.
void BuildSequence(AttributeManager& m, std::int64_t n)
{
    AttributeSequence seq;
    seq.SetTag(0x0040, 0xA730);
    m.AddAttribute(seq);
    AttributeSequence* p = nullptr;
    m.FindAttribute(Tag(0x0040, 0xA730), p);
    AttributeString code(DcsString("CODE"), AttributeString::enumSH);
    code.SetTag(0x0008, 0x0100);
    AttributeUnsignedInt16Bit u;
    u.SetValue(static_cast<unsigned short>(1));
    u.SetTag(0x0028, 0x0010);
    for (std::int64_t i = 0; i < n; ++i) {
        AttributeSequence::SequenceItem* pItem = p->AppendItem(&m);
        pItem->AddAttribute(code);
        pItem->AddAttribute(u);
    }
}

void BM_BuildManager(benchmark::State& state)
{
    for (auto _ : state) {
        AttributeManager m;
        BuildManager(m, state.range(0));
        benchmark::DoNotOptimize(m.GetImpl());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildManager)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);

void BM_FindInManager(benchmark::State& state)
{
    AttributeManager m;
    BuildManager(m, state.range(0));
    for (auto _ : state) {
        std::int64_t nFound = 0;
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            AttributeCommon* p = nullptr;
            const std::uint16_t g = static_cast<std::uint16_t>(0x1000 + 2 * (i / 0x8000));
            if (m.FindAttribute(g, static_cast<std::uint16_t>(i % 0x8000), p)) ++nFound;
        }
        benchmark::DoNotOptimize(nFound);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindInManager)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);

void BM_CopyManager(benchmark::State& state)
{
    AttributeManager m;
    BuildManager(m, state.range(0));
    for (auto _ : state) {
        AttributeManager copy(m);
        benchmark::DoNotOptimize(copy.GetImpl());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyManager)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);

void BM_CompareManager(benchmark::State& state)
{
    AttributeManager m;
    BuildManager(m, state.range(0));
    AttributeManager copy(m);
    for (auto _ : state) benchmark::DoNotOptimize(m == copy);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CompareManager)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN);

void BM_BuildSequence(benchmark::State& state)
{
    for (auto _ : state) {
        AttributeManager m;
        BuildSequence(m, state.range(0));
        benchmark::DoNotOptimize(m.GetImpl());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildSequence)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);

// A loop over the items by index, as the modules write it.
void BM_IndexSequence(benchmark::State& state)
{
    AttributeManager m;
    BuildSequence(m, state.range(0));
    AttributeSequence* p = nullptr;
    m.FindAttribute(Tag(0x0040, 0xA730), p);
    for (auto _ : state) {
        std::uint64_t nFound = 0;
        for (std::uint64_t i = 0; i < p->GetNumberOfItems(); ++i) {
            AttributeString* pCode = nullptr;
            if ((*p)[i]->FindAttribute(Tag(0x0008, 0x0100), pCode)) ++nFound;
        }
        benchmark::DoNotOptimize(nFound);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IndexSequence)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);

void BM_CopyCompareSequence(benchmark::State& state)
{
    AttributeManager m;
    BuildSequence(m, state.range(0));
    for (auto _ : state) {
        AttributeManager copy(m);
        benchmark::DoNotOptimize(copy == m);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyCompareSequence)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN);

// 256 MiB of 16-bit pixels moved between a volume, two attributes and back: no pixel copy.
void BM_MovePixelData256MiB(benchmark::State& state)
{
    Volume vol(ImageDataBase::enumUnsigned16Bit);
    vol.Allocate(ImageDataBase::enumUnsigned16Bit, 1024, 1024, 128); // 128 slices of 2 MiB
    AttributePixelData a, b;
    for (auto _ : state) {
        a.MovePixelData(vol, 1, 0);
        b.MoveData(a);
        b.MovePixelDataTo(vol);
    }
    state.counters["MiB"] = static_cast<double>(vol.GetSizeInBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MovePixelData256MiB);

// For scale: one deep copy of the same attribute.
void BM_CopyPixelData256MiB(benchmark::State& state)
{
    AttributePixelData a;
    a.AllocateUnsigned16(1024, 1024, 128, 1, 0);
    for (auto _ : state) {
        AttributePixelData copy(a);
        benchmark::DoNotOptimize(copy.GetSizeInBytes());
    }
}
BENCHMARK(BM_CopyPixelData256MiB)->Iterations(3);

} // namespace
