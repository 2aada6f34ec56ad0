// Four explicit VR little endian CT files of 200 MiB of pixels each (512 x 512 x 400
// uint16), each read with CT::Read: one after another in one thread, by four threads
// at once (one file each), and by four processes at once (one file each). Each run is
// a fresh child process (page faults included, as an application pays them). Counter
// x_sequential: the time of the sequential reads divided by this run's (goal for the
// threads: at least 1.0, near the processes'). The files are made once under
// $ZORVA_PARALLEL_READS_DIR (default /tmp/zorva_parallel_reads) and kept.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "memory/Array3DLarge.h"
#include "userapi/CT.h"

#include "BenchChild.h"

using namespace ZORVA;
using namespace BenchChild;

namespace {

const int kFiles = 4;
const std::uint32_t kSide = 512, kDepth = 400;

std::string Dir()
{
    const char* p = std::getenv("ZORVA_PARALLEL_READS_DIR");
    return p && *p ? std::string(p) : std::string("/tmp/zorva_parallel_reads");
}

std::string PathOf(int i) { return Dir() + "/ct" + std::to_string(i) + ".dcs"; }

bool MakeFile(int i)
{
    CT ct;
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetOOIID(DcsLongString(("BAG-P" + std::to_string(i)).c_str()));
    ct.SetImageAcquisitionDuration(1.0);
    ct.SetInstanceNumber(1);
    ct.GenerateFrameOfReferenceUID();
    Array3DLarge<unsigned short> frames(kSide, kSide, kDepth, MemoryPolicy::OWNS_SLICES);
    for (std::uint32_t f = 0; f < kDepth; ++f) {
        unsigned short* p = frames.GetSlice(f)->GetBuffer();
        for (std::uint32_t k = 0; k < kSide * kSide; ++k)
            p[k] = static_cast<unsigned short>((k + f * 7 + i * 1000) & 0x0FFF);
    }
    Section* pSection = ct.AddSection(frames, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
    if (!pSection)
        return false;
    pSection->SetSpacingInMM(0.8f, 0.8f, 1.0f);
    ErrorLog log;
    if (!ct.Write(Filename(PathOf(i)), log, DicosFile::enumLittleEndianExplicit)) {
        std::fprintf(stderr, "%s\n", log.GetErrorLog().Get() ? log.GetErrorLog().Get() : "");
        return false;
    }
    return true;
}

bool EnsureFiles()
{
    static int nReady = -1;
    if (nReady >= 0)
        return nReady == 1;
    ::mkdir(Dir().c_str(), 0755);
    bool bOk = true;
    for (int i = 0; i < kFiles && bOk; ++i) {
        struct stat st;
        if (::stat(PathOf(i).c_str(), &st) == 0 && st.st_size > 200 * 1024 * 1024)
            continue;
        bOk = InChild([i] { return MakeFile(i) ? 0.0 : -1.0; }).bOk;
    }
    nReady = bOk ? 1 : 0;
    return bOk;
}

bool ReadOne(int i)
{
    CT ct;
    ErrorLog log;
    return ct.Read(Filename(PathOf(i)), log, nullptr) && ct.GetNumberOfSections() == 1;
}

enum Mode { kSequential, kThreads, kProcesses };

double Run(Mode nMode)
{
    MarkBase();
    const double t0 = Now();
    bool bOk = true;
    if (nMode == kSequential) {
        for (int i = 0; i < kFiles && bOk; ++i)
            bOk = ReadOne(i);
    } else if (nMode == kThreads) {
        std::atomic<int> nGood(0);
        std::vector<std::thread> threads;
        for (int i = 0; i < kFiles; ++i)
            threads.emplace_back([i, &nGood] {
                if (ReadOne(i))
                    ++nGood;
            });
        for (std::thread& t : threads)
            t.join();
        bOk = nGood == kFiles;
    } else {
        std::vector<pid_t> children;
        for (int i = 0; i < kFiles; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0)
                ::_exit(ReadOne(i) ? 0 : 1);
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            bOk = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && bOk;
        }
    }
    const double t1 = Now();
    return bOk ? t1 - t0 : -1;
}

double g_dSequential = 0;

void BM_Reads(benchmark::State& state, Mode nMode)
{
    if (!EnsureFiles()) {
        state.SkipWithError("the CT files could not be made");
        return;
    }
    double dBest = 0;
    for (auto _ : state) {
        const Sample s = InChild([nMode] { return Run(nMode); });
        if (!s.bOk) {
            state.SkipWithError("a read failed");
            return;
        }
        state.SetIterationTime(s.dSeconds);
        dBest = dBest == 0 || s.dSeconds < dBest ? s.dSeconds : dBest;
    }
    if (nMode == kSequential)
        g_dSequential = dBest;
    else if (g_dSequential > 0)
        state.counters["x_sequential"] = g_dSequential / dBest;
    state.counters["MB_per_s"] = double(kFiles) * kSide * kSide * kDepth * 2 / (1024.0 * 1024.0) / dBest;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Reads, Sequential, kSequential)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reads, FourThreads, kThreads)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Reads, FourProcesses, kProcesses)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
