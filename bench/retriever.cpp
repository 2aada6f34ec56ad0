// The retriever's user level over one CT instance of three files of about 200 MiB
// of pixels each (512 x 512, 510 x 510 and 508 x 508 uint16 slices, 400 of each),
// beside CT::Read of each file alone.
//
// Every measured operation runs in a child process of its own (fork). Counters:
// extra_MB, the child's peak resident size (VmHWM) above its resident size just
// before the operation; alloc_MB, the pixel memory asked for through a counting
// IMemoryManager; pixel_MB, the pixel data of what was read. The retriever moves
// the pixels from each file's manager into its aggregate and from the aggregates
// into the CT: alloc_MB equals pixel_MB (each slice allocated once) and the peak
// stays near one instance (pixel_MB), where a copy on the way would add another.
// The files are made once under $ZORVA_RETRIEVER_DIR (default /tmp/zorva_retriever)
// and kept for later runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "listing/retriever/DicosDataRetriever.h"
#include "memory/Array3DLarge.h"
#include "memory/IMemoryManager.h"
#include "userapi/CT.h"

#include "BenchCT.h"

using namespace ZORVA;

namespace {

const std::uint32_t kSides[3] = {512, 510, 508};
const std::uint32_t kDepth = 400;

double PixelMB()
{
    double d = 0;
    for (std::uint32_t nSide : kSides)
        d += double(nSide) * nSide * kDepth * 2;
    return d / (1024.0 * 1024.0);
}

std::string Folder()
{
    const char* p = std::getenv("ZORVA_RETRIEVER_DIR");
    return p && *p ? std::string(p) : std::string("/tmp/zorva_retriever");
}

std::string BasePath() { return Folder() + "/ct.dcs"; }
std::string FilePath(int i) { return Folder() + "/ct000" + std::to_string(i) + ".dcs"; }

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

const char* Text(const DcsString& s) { return s.Get() ? s.Get() : ""; }

std::uint64_t g_nBaseKB = 0;
double g_dAllocMB = 0;

void MarkBase()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    g_nBaseKB = BenchCT::StatusKB("VmRSS:");
}

struct Sample {
    bool bOk = false;
    double dSeconds = 0;
    double dExtraMB = 0;
    double dAllocMB = 0;
};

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
        g_nBaseKB = BenchCT::StatusKB("VmRSS:");
        const double d = fn();
        const std::uint64_t nPeak = BenchCT::StatusKB("VmHWM:");
        const double out[3] = {d, double(nPeak > g_nBaseKB ? nPeak - g_nBaseKB : 0) / 1024.0, g_dAllocMB};
        if (::write(fds[1], out, sizeof out) != ssize_t(sizeof out))
            ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    double in[3] = {-1, 0, 0};
    const bool bRead = ::read(fds[0], in, sizeof in) == ssize_t(sizeof in);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    s.bOk = bRead && WIFEXITED(status) && WEXITSTATUS(status) == 0 && in[0] >= 0;
    s.dSeconds = in[0];
    s.dExtraMB = in[1];
    s.dAllocMB = in[2];
    return s;
}

// The CT of three sections, one per slice size: three files.
bool MakeFiles()
{
    CT ct;
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetOOIID(DcsLongString("BAG-0001"));
    ct.SetImageAcquisitionDuration(12.0);
    ct.SetInstanceNumber(1);
    ct.GenerateFrameOfReferenceUID();
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t nSide = kSides[i];
        Array3DLarge<unsigned short> frames(nSide, nSide, kDepth, MemoryPolicy::OWNS_SLICES);
        for (std::uint32_t f = 0; f < kDepth; ++f) {
            unsigned short* p = frames.GetSlice(f)->GetBuffer();
            for (std::uint32_t k = 0; k < nSide * nSide; ++k)
                p[k] = static_cast<unsigned short>((k + f * 7 + i * 1000) & 0x0FFF);
        }
        Section* pSection = ct.AddSection(frames, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
        if (!pSection)
            return false;
        pSection->SetSpacingInMM(0.8f, 0.8f, 1.0f);
        pSection->SetPositionInMM(-204.8f, -204.8f, float(i * kDepth));
        pSection->SetRescaleIntercept(-1024.0f);
        pSection->SetRescaleType(DcsLongString("HU"));
    }
    Array1D<std::pair<Filename, ErrorLog> > vLogs;
    if (!ct.Write(Filename(BasePath()), vLogs, DicosFile::enumLittleEndianExplicit)) {
        for (std::uint32_t i = 0; i < vLogs.GetSize(); ++i)
            std::fprintf(stderr, "%s:\n%s\n", vLogs[i].first.GetFullPath().c_str(),
                         Text(vLogs[i].second.GetErrorLog()));
        return false;
    }
    return true;
}

bool EnsureFiles()
{
    static int nReady = -1;
    if (nReady >= 0)
        return nReady == 1;
    ::mkdir(Folder().c_str(), 0755);
    struct stat st;
    bool bThere = true;
    for (int i = 0; i < 3; ++i)
        bThere = bThere && ::stat(FilePath(i).c_str(), &st) == 0 && st.st_size > 190 * 1024 * 1024;
    nReady = bThere || InChild([] { return MakeFiles() ? 0.0 : -1.0; }).bOk ? 1 : 0;
    return nReady == 1;
}

class CountingManager : public IMemoryManager {
public:
    bool OnAllocate(MemoryBuffer& /*mb*/, std::uint64_t nSize) override
    {
        m_nBytes += nSize;
        return false;
    }
    bool OnDeallocate(MemoryBuffer& /*mb*/) override { return false; }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_OwnsData; }
    std::uint64_t m_nBytes = 0;
};

// Checks the CT delivered and counts it.
class CheckingCallback : public IRetrieveCallback {
public:
    using IRetrieveCallback::OnRetrieveDicosFile;
    void OnRetrieveFileError(const Filename&, ErrorLog& errorlog) override { Report(errorlog); }
    void OnRetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles&, ErrorLog& errorlog) override
    {
        Report(errorlog);
    }
    void OnRetrieveDicosFile(Utils::DicosData<CT>& data, ErrorLog&) override
    {
        m_bGood = data.m_pData && data.m_pData->GetNumberOfSections() == 3 && data.m_vAttributeManagers.GetSize() == 3;
    }
    bool m_bGood = false;

private:
    static void Report(ErrorLog& errorlog) { std::fprintf(stderr, "%s\n", Text(errorlog.GetErrorLog())); }
};

enum Operation { kRetrieveInstance, kCTReadEach };

double Run(Operation nOperation)
{
    CountingManager memory;
    double t0 = 0;
    bool bOk = false;
    if (nOperation == kRetrieveInstance) {
        DicosFileListing::Series::SopInstanceFiles instance;
        for (int i = 0; i < 3; ++i)
            instance.m_arrayFilenames.Add(Filename(FilePath(i)));
        instance.m_dsSopClassUID = "1.2.840.10008.5.1.4.1.1.501.1";
        CheckingCallback callback;
        DicosDataRetriever retriever;
        retriever.SetCallback(&callback);
        retriever.SetMemoryManager(&memory);
        MarkBase();
        t0 = Now();
        bOk = retriever.Retrieve(instance) && callback.m_bGood;
    } else {
        MarkBase();
        t0 = Now();
        bOk = true;
        for (int i = 0; i < 3 && bOk; ++i) {
            CT ct;
            ErrorLog log;
            bOk = ct.Read(Filename(FilePath(i)), log, &memory) && ct.GetNumberOfSections() == 1;
            if (!bOk)
                std::fprintf(stderr, "%s\n", Text(log.GetErrorLog()));
        }
    }
    const double t1 = Now();
    g_dAllocMB = double(memory.m_nBytes) / (1024.0 * 1024.0);
    return bOk ? t1 - t0 : -1;
}

void BM_Operation(benchmark::State& state, Operation nOperation)
{
    if (!EnsureFiles()) {
        state.SkipWithError("the CT files could not be made");
        return;
    }
    double dPeak = 0;
    double dAllocMB = 0;
    for (auto _ : state) {
        const Sample s = InChild([nOperation] { return Run(nOperation); });
        if (!s.bOk) {
            state.SkipWithError("the operation failed");
            return;
        }
        state.SetIterationTime(s.dSeconds);
        dPeak = s.dExtraMB > dPeak ? s.dExtraMB : dPeak;
        dAllocMB = s.dAllocMB;
    }
    state.counters["extra_MB"] = dPeak;
    state.counters["alloc_MB"] = dAllocMB;
    state.counters["pixel_MB"] = PixelMB();
}

}  // namespace

// The whole instance in one CT through the retriever (peak: the instance), and the
// three files each read alone into a CT deleted before the next (peak: one file).
BENCHMARK_CAPTURE(BM_Operation, RetrieveCTInstance, kRetrieveInstance)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Operation, CTReadEachFile, kCTReadEach)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
