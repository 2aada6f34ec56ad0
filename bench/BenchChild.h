// What the benchmarks that fork share: every measured operation runs in a child
// process of its own, so that time and memory are those of one fresh process doing
// it once. The child's operation calls MarkBase() just before the measured part and
// returns its seconds (negative on failure); InChild gives them back with the
// child's peak resident size above its size at MarkBase (extra_MB), its CPU seconds
// since then, and g_dAllocMB as the operation left it (the pixel memory asked for
// through a CountingManager, in MiB).
#ifndef ZORVA_BENCH_BENCHCHILD_H
#define ZORVA_BENCH_BENCHCHILD_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "memory/Array3DLarge.h"
#include "memory/IMemoryManager.h"

#include "BenchCT.h"

namespace BenchChild {

using BenchCT::StatusKB;

inline double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The process's CPU seconds (user and system), steadier than the wall time on a
// loaded machine.
inline double CpuNow()
{
    timespec ts;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline std::uint64_t g_nBaseKB = 0;
inline double g_dCpuStart = 0;

// Resets the peak to the current resident size just before the measured part.
inline void MarkBase()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    g_nBaseKB = StatusKB("VmRSS:");
    g_dCpuStart = CpuNow();
}

struct Sample {
    bool bOk = false;
    double dSeconds = 0;
    double dExtraMB = 0;
    double dCpuSeconds = 0;
    double dAllocMB = 0;
    double dCount = 0;
};

// The pixel memory an operation asked for through its memory manager, in MiB.
inline double g_dAllocMB = 0;
// A count the operation reports (the servers that stored a data set, ...).
inline double g_dCount = 0;

// Runs fn in a child; fn calls MarkBase() before the measured part and returns its
// seconds, or a negative value on failure.
template <typename F>
Sample InChild(F fn)
{
    Sample s;
    int fds[2];
    if (::pipe(fds) != 0)
        return s;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return s;
    if (pid == 0) {
        ::close(fds[0]);
        g_nBaseKB = StatusKB("VmRSS:");
        const double d = fn();
        const double dCpu = CpuNow() - g_dCpuStart;
        const std::uint64_t nPeak = StatusKB("VmHWM:");
        const double out[5] = {d, double(nPeak > g_nBaseKB ? nPeak - g_nBaseKB : 0) / 1024.0, dCpu, g_dAllocMB,
                               g_dCount};
        if (::write(fds[1], out, sizeof out) != ssize_t(sizeof out))
            ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    double in[5] = {-1, 0, 0, 0, 0};
    const bool bRead = ::read(fds[0], in, sizeof in) == ssize_t(sizeof in);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    s.bOk = bRead && WIFEXITED(status) && WEXITSTATUS(status) == 0 && in[0] >= 0;
    s.dSeconds = in[0];
    s.dExtraMB = in[1];
    s.dCpuSeconds = in[2];
    s.dAllocMB = in[3];
    s.dCount = in[4];
    return s;
}

// Counts the bytes of the slices asked for and declines, so that the toolkit
// allocates them as it would without a manager.
class CountingManager : public ZORVA::IMemoryManager {
public:
    bool OnAllocate(ZORVA::MemoryBuffer& /*mb*/, std::uint64_t nSize) override
    {
        m_nBytes += nSize;
        return false;
    }
    bool OnDeallocate(ZORVA::MemoryBuffer& /*mb*/) override { return false; }
    ZORVA::MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return ZORVA::MemoryBuffer::enumPolicy_OwnsData; }
    std::uint64_t m_nBytes = 0;
};

}  // namespace BenchChild

#endif  // ZORVA_BENCH_BENCHCHILD_H
