// The write road end to end: a 512 x 512 x 400 uint16 CT file (200 MiB of
// pixels) read by DicosFile::Read and written back by DicosFile::Write into a
// tmpfs folder, beside DCMTK's command-line tools doing the same work in the
// same run: explicit VR little endian against `dcmconv +te`, RLE against
// `dcmcrle`, JPEG lossless (first-order prediction) against `dcmcjpeg +e1`.
//
// Each run is a child process of its own (the toolkit's a fork of this program,
// DCMTK's a fork + exec of the tool), timed from fork to exit by the parent:
// wall time, CPU time (user + system, which the load of other processes on
// the machine disturbs less) and peak resident size (the child's ru_maxrss;
// for the toolkit the fork's share of this program's few MiB is included).
// Counters: min_ms (fastest wall time), min_cpu_ms, peak_MB (largest peak),
// pixel_MB; bench/write_road.sh prints the ratios. The input file is made once
// under $ZORVA_WRITE_ROAD_DIR (default /dev/shm/zorva_write_road), with Number
// of Frames as IS so that DCMTK's encoders see all 400 frames. Benchmarks are
// not run by CI.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "memory/Array3DLarge.h"

#include "BenchCT.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/ThreadPool.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;

namespace {

using BenchCT::kFrames;
using BenchCT::kPixelBytes;

std::string Folder()
{
    const char* p = std::getenv("ZORVA_WRITE_ROAD_DIR");
    return p && *p ? std::string(p) : std::string("/dev/shm/zorva_write_road");
}

std::string InputPath() { return Folder() + "/ct_explicit_le.dcs"; }
std::string OutputPath(const char* pWho) { return Folder() + "/out_" + std::string(pWho) + ".dcs"; }

std::uint64_t FileSize(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Sample {
    bool bOk = false;
    double dWall = 0;
    double dCpu = 0;
    double dPeakMB = 0;
};

// Runs the child (fn returns its exit status), timed by the parent.
template <typename F>
Sample InChild(F fn)
{
    Sample s;
    std::fflush(nullptr);
    const double t0 = Now();
    const pid_t pid = ::fork();
    if (pid < 0) return s;
    if (pid == 0) ::_exit(fn());
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return s;
    s.dWall = Now() - t0;
    s.bOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    s.dCpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    s.dPeakMB = double(usage.ru_maxrss) / 1024.0;
    return s;
}

bool EnsureInput()
{
    static int nState = 0;  // 0: not checked, 1: ready, 2: failed
    if (nState) return nState == 1;
    nState = 2;
    ::mkdir(Folder().c_str(), 0755);
    if (FileSize(InputPath()) < kPixelBytes) {
        const Sample s = InChild([] {
            AttributeManager m;
            BenchCT::AddCT(m, "1.2.840.10008.5.1.4.1.1.501.2.1", "1.2.826.0.1.3680043.2.1125.1.79");
            BenchCT::AddString(m, 0x4010, 0x103A, "V03", AttributeString::enumCS);
            // Number of Frames as IS: DCMTK's encoders read the frame count as a number string.
            m.DeleteAttribute(Tag(0x0028, 0x0008));
            BenchCT::AddString(m, 0x0028, 0x0008, "400", AttributeString::enumIS);
            ErrorLog log;
            return DicosFile::Write(Filename(InputPath()), log, m, DicosFile::enumLittleEndianExplicit) ? 0 : 1;
        });
        if (!s.bOk) return false;
    }
    nState = 1;
    return true;
}

// The toolkit: read the CT, write it in the syntax.
int ToolkitReadWrite(DicosFile::TRANSFER_SYNTAX nSyntax, const char* pWho)
{
    // ZORVA_CODEC_THREADS=n sets the codec pool (default: hardware concurrency).
    if (const char* p = std::getenv("ZORVA_CODEC_THREADS")) SetCodecThreadCount(unsigned(std::atoi(p)));
    const double t0 = Now();
    AttributeManager m;
    ErrorLog log;
    if (!DicosFile::Read(Filename(InputPath()), log, m)) {
        std::fprintf(stderr, "%s\n", ToUTF8(log.GetErrorLog()).c_str());
        return 1;
    }
    const double t1 = Now();
    if (!DicosFile::Write(Filename(OutputPath(pWho)), log, m, nSyntax)) {
        std::fprintf(stderr, "%s\n", ToUTF8(log.GetErrorLog()).c_str());
        return 1;
    }
    // ZORVA_WRITE_ROAD_SPLIT=1 tells the read and the write apart.
    if (std::getenv("ZORVA_WRITE_ROAD_SPLIT"))
        std::fprintf(stderr, "%s: read %.1f ms, write %.1f ms\n", pWho, (t1 - t0) * 1e3, (Now() - t1) * 1e3);
    return 0;
}

int RunTool(const char* pTool, const char* pOption, const char* pWho)
{
    const std::string strIn = InputPath(), strOut = OutputPath(pWho);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 3;
    if (pOption)
        ::execlp(pTool, pTool, pOption, strIn.c_str(), strOut.c_str(), static_cast<char*>(nullptr));
    else
        ::execlp(pTool, pTool, strIn.c_str(), strOut.c_str(), static_cast<char*>(nullptr));
    return 2;
}

struct Road {
    const char* pWho;
    bool bToolkit;
    DicosFile::TRANSFER_SYNTAX nSyntax;
    const char* pTool;
    const char* pOption;
};

const Road g_roads[] = {
    {"toolkit_explicit", true, DicosFile::enumLittleEndianExplicit, nullptr, nullptr},
    {"dcmconv_te", false, DicosFile::enumLittleEndianExplicit, "dcmconv", "+te"},
    {"toolkit_rle", true, DicosFile::enumLosslessRLE, nullptr, nullptr},
    {"dcmcrle", false, DicosFile::enumLosslessRLE, "dcmcrle", nullptr},
    {"toolkit_jpeg", true, DicosFile::enumLosslessJPEG, nullptr, nullptr},
    {"dcmcjpeg_e1", false, DicosFile::enumLosslessJPEG, "dcmcjpeg", "+e1"},
};

void BM_ReadWrite(benchmark::State& state)
{
    const Road& road = g_roads[state.range(0)];
    if (!EnsureInput()) {
        state.SkipWithError("could not make the CT file");
        return;
    }
    double dWall = 1e30, dCpu = 1e30, dPeak = 0;
    for (auto _ : state) {
        const Sample s = InChild([&] {
            return road.bToolkit ? ToolkitReadWrite(road.nSyntax, road.pWho)
                                 : RunTool(road.pTool, road.pOption, road.pWho);
        });
        if (!s.bOk) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(s.dWall);
        dWall = std::min(dWall, s.dWall);
        dCpu = std::min(dCpu, s.dCpu);
        dPeak = std::max(dPeak, s.dPeakMB);
    }
    state.counters["min_ms"] = dWall * 1000.0;
    state.counters["min_cpu_ms"] = dCpu * 1000.0;
    state.counters["peak_MB"] = dPeak;
    state.counters["pixel_MB"] = double(kPixelBytes) / (1024.0 * 1024.0);
    state.counters["out_MB"] = double(FileSize(OutputPath(road.pWho))) / (1024.0 * 1024.0);
    state.SetLabel(road.pWho);
    ::unlink(OutputPath(road.pWho).c_str());
}

BENCHMARK(BM_ReadWrite)->DenseRange(0, 5)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
