// Byte-stream throughput: typed array reads and writes of 256 MiB through a
// memory file in host and swapped byte order against a plain memcpy of the
// same bytes, and element-sized reads through a file against a memory file.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/MemoryFile.h"

using namespace ZORVA;

namespace {

const uint64_t kBytes = 256ull << 20;
const uint64_t kCount = kBytes / sizeof(unsigned short);

std::vector<unsigned short>& Source() {
    static std::vector<unsigned short> v = [] {
        std::vector<unsigned short> vData(kCount);
        for (uint64_t i = 0; i < kCount; ++i) vData[i] = static_cast<unsigned short>(i * 2654435761u);
        return vData;
    }();
    return v;
}

void BM_Memcpy256MiB(benchmark::State& state) {
    std::vector<unsigned short>& vSource = Source();
    std::vector<unsigned short> vTarget(kCount);
    for (auto _ : state) {
        std::memcpy(vTarget.data(), vSource.data(), kBytes);
        benchmark::DoNotOptimize(vTarget.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_Memcpy256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: host order, 1: swapped order.
void BM_MemoryFileWriteArray256MiB(benchmark::State& state) {
    std::vector<unsigned short>& vSource = Source();
    MemoryFile file;
    file.OpenWriting("bench");
    file.SetEndian(static_cast<int32_t>(state.range(0)));
    file.Reserve(kBytes);
    for (auto _ : state) {
        file.SeekToBeginning();
        if (!file.Write(vSource.data(), kCount)) state.SkipWithError("write failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemoryFileWriteArray256MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryFileReadArray256MiB(benchmark::State& state) {
    std::vector<unsigned short>& vSource = Source();
    MemoryFile file;
    file.OpenReadingWriting("bench");
    file.Write(vSource.data(), kCount);
    file.SetEndian(static_cast<int32_t>(state.range(0)));
    std::vector<unsigned short> vTarget(kCount);
    for (auto _ : state) {
        file.SeekToBeginning();
        if (!file.Read(vTarget.data(), kCount)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(vTarget.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemoryFileReadArray256MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Element-by-element reads of 4 Mi 16-bit values.
const uint64_t kElements = 4ull << 20;

std::string ElementFile() {
    static std::string strPath = [] {
        char acTemplate[] = "/tmp/zorva_bench_streams_XXXXXX";
        int fd = mkstemp(acTemplate);
        if (fd >= 0) {
            std::vector<unsigned short> v(kElements);
            for (uint64_t i = 0; i < kElements; ++i) v[i] = static_cast<unsigned short>(i);
            if (write(fd, v.data(), v.size() * 2) != static_cast<ssize_t>(v.size() * 2)) acTemplate[0] = '\0';
            close(fd);
        }
        std::string s = acTemplate;
        atexit([] { unlink(ElementFile().c_str()); });
        return s;
    }();
    return strPath;
}

void ReadElements(benchmark::State& state, IFile& file) {
    for (auto _ : state) {
        file.SeekToBeginning();
        uint64_t nSum = 0;
        unsigned short n = 0;
        for (uint64_t i = 0; i < kElements; ++i) {
            if (!file.Read(n)) {
                state.SkipWithError("element read failed");
                break;
            }
            nSum += n;
        }
        benchmark::DoNotOptimize(nSum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kElements * 2));
}

void BM_FileElementReads(benchmark::State& state) {
    File file;
    if (!file.OpenReading(Filename(ElementFile()))) {
        state.SkipWithError("cannot open the element file");
        return;
    }
    ReadElements(state, file);
}
BENCHMARK(BM_FileElementReads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemoryFileElementReads(benchmark::State& state) {
    File file;
    MemoryFile memory;
    if (!file.OpenReading(Filename(ElementFile())) || !memory.OpenReadingWriting("m") ||
        !memory.ReadFrom(file, file.GetSize())) {
        state.SkipWithError("cannot load the element file");
        return;
    }
    ReadElements(state, memory);
}
BENCHMARK(BM_MemoryFileElementReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
