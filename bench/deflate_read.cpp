// Reading the 512 x 512 x 400 uint16 CT in the deflated explicit VR little endian
// syntax, beside the same CT in explicit VR little endian and beside zlib's own
// raw inflate of the same deflate stream (the file read into memory and inflated
// in one call into fresh memory of the data set's size: the floor of any reader).
//
// The files are made once under $ZORVA_DEFLATE_BENCH_DIR (default
// /tmp/zorva_deflate_bench): the native file by DicosFile::Write, the deflated
// one from it by DCMTK's `dcmconv +td` (zlib's default level). Counters per
// read: allocs_per_frame and alloc_MiB_per_frame count the allocations of
// 64 KiB and more made by operator new (the slices, and any buffer the inflated
// bytes pass through), so a buffer that holds each frame before it is copied
// into its slice shows up beside the slices themselves.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

#include "BenchCT.h"

#include "bench/CountingNew.h"

using namespace ZORVA;

namespace {

std::string Folder()
{
    const char* p = std::getenv("ZORVA_DEFLATE_BENCH_DIR");
    return std::string(p && *p ? p : "/tmp/zorva_deflate_bench") + "/";
}

std::string NativePath() { return Folder() + "ct_explicit_le.dcs"; }
std::string DeflatedPath() { return Folder() + "ct_deflated.dcs"; }

bool Exists(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 && st.st_size > 0;
}

// The whole file by read(2) into fresh memory.
std::vector<unsigned char> ReadAll(const std::string& strPath)
{
    std::vector<unsigned char> v;
    const int fd = ::open(strPath.c_str(), O_RDONLY);
    if (fd < 0) return v;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        v.resize(static_cast<std::size_t>(st.st_size));
        std::size_t nAt = 0;
        while (nAt < v.size()) {
            const ssize_t n = ::read(fd, v.data() + nAt, v.size() - nAt);
            if (n <= 0) break;
            nAt += static_cast<std::size_t>(n);
        }
        v.resize(nAt);
    }
    ::close(fd);
    return v;
}

bool MakeFiles()
{
    static const bool bMade = [] {
        std::system(("mkdir -p " + Folder()).c_str());
        if (!Exists(NativePath())) {
            AttributeManager m;
            BenchCT::AddCT(m, "1.2.840.10008.5.1.4.1.1.501.1", "1.2.826.0.1.3680043.10.1085.99.1");
            BenchCT::AddString(m, 0x4010, 0x103A, "V03", AttributeString::enumCS);
            ErrorLog log;
            if (!DicosFile::Write(Filename(NativePath()), log, m, DicosFile::enumLittleEndianExplicit)) return false;
        }
        if (!Exists(DeflatedPath()) &&
            std::system(("dcmconv +td " + NativePath() + " " + DeflatedPath()).c_str()) != 0)
            return false;
        return Exists(DeflatedPath());
    }();
    return bMade;
}

// Where the deflate stream of a deflated file starts: after the meta group.
std::size_t DataSetOffset(const std::vector<unsigned char>& v)
{
    // 128-byte preamble, "DICM", then (0002,0000) UL: tag, "UL", length 4, value.
    std::uint32_t nGroup = 0;
    std::memcpy(&nGroup, v.data() + 132 + 8, 4);
    return 132 + 12 + nGroup;
}

void Count(benchmark::State& state, std::uint64_t nAllocs, std::uint64_t nBytes)
{
    const double nReads = double(state.iterations());
    state.counters["allocs_per_frame"] = double(nAllocs) / nReads / BenchCT::kFrames;
    state.counters["alloc_MiB_per_frame"] = double(nBytes) / nReads / BenchCT::kFrames / (1 << 20);
}

void ReadFile(benchmark::State& state, const std::string& strPath)
{
    if (!MakeFiles()) {
        state.SkipWithError("could not make the files (is dcmconv installed?)");
        return;
    }
    std::uint64_t nAllocs = 0, nBytes = 0;
    for (auto _ : state) {
        const std::uint64_t nA = CountingNew::LargeAllocations(), nB = CountingNew::LargeBytes();
        AttributeManager m;
        ErrorLog log;
        if (!DicosFile::Read(Filename(strPath), log, m)) {
            state.SkipWithError(ToUTF8(log.GetErrorLog()).c_str());
            return;
        }
        nAllocs += CountingNew::LargeAllocations() - nA;
        nBytes += CountingNew::LargeBytes() - nB;
        benchmark::DoNotOptimize(m);
    }
    Count(state, nAllocs, nBytes);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(BenchCT::kPixelBytes));
}

void BM_ReadExplicitLE(benchmark::State& state) { ReadFile(state, NativePath()); }
void BM_ReadDeflated(benchmark::State& state) { ReadFile(state, DeflatedPath()); }

// zlib alone: the deflated file read into memory, then its deflate stream inflated
// in one call into fresh memory of the data set's size.
void BM_RawInflate(benchmark::State& state)
{
    if (!MakeFiles()) {
        state.SkipWithError("could not make the files (is dcmconv installed?)");
        return;
    }
    const std::vector<unsigned char> vNative = ReadAll(NativePath());
    const std::uint64_t nDataSet = vNative.size() - DataSetOffset(vNative);
    for (auto _ : state) {
        std::vector<unsigned char> vFile = ReadAll(DeflatedPath());
        const std::size_t nAt = DataSetOffset(vFile);
        std::unique_ptr<unsigned char[]> pOut(new unsigned char[nDataSet + 1]);
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = vFile.data() + nAt;
        z.avail_in = static_cast<uInt>(vFile.size() - nAt);
        z.next_out = pOut.get();
        z.avail_out = static_cast<uInt>(nDataSet + 1);
        const int nRet = inflate(&z, Z_FINISH);
        const std::uint64_t nOut = z.total_out;
        inflateEnd(&z);
        if (nRet != Z_STREAM_END || nOut != nDataSet) {
            state.SkipWithError("the deflate stream does not inflate to the native data set");
            return;
        }
        benchmark::DoNotOptimize(pOut.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(BenchCT::kPixelBytes));
}

}  // namespace

BENCHMARK(BM_ReadExplicitLE)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_ReadDeflated)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(false);
