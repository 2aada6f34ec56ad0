// The file listing's folder search (DicosFileListing::FindDicosFiles, subfolders
// included) over trees of DICOS files, beside two peers over the same trees in the
// same run: a DCMTK walk (every regular file below the folder loaded with
// loadFileUntilTag up to the pixel data, grouped by OOI ID (Patient ID), Scan, Series,
// SOP Class and SOP Instance UID) and the pydicom grouping of the listing's peer test
// (bench/listing_pydicom.py: dcmread(stop_before_pixels=True) of every candidate,
// grouped the same way).
//
// Trees, made once below $ZORVA_LISTING_BENCH_DIR (default /tmp/zorva_listing_bench)
// and removed when the program ends unless ZORVA_LISTING_BENCH_KEEP is set:
//   small_10k    10,000 files of about 3 KB (a header and 2 KB of pixel data), one
//                SOP instance each, 1,000 per folder, 10 per series, 100 per scan and
//                1,000 per object of inspection
//   small_50k    the same with 50,000 files
//   small_100k   the same with 100,000 files
//   mixed        1,000 such files beside 20 files of 200 MiB of pixel data (in big/)
//   big          the 20 files of 200 MiB alone (mixed/big)
// Every search runs in a child process of its own (fork, so the tree walk starts
// from the same page cache for both readers; the files are read warm). With
// ZORVA_LISTING_BENCH_COLD set, the small trees are also searched cold: the page
// cache is written back and dropped (sync, 3 into /proc/sys/vm/drop_caches) before
// each run of either side; those rows are left out when the process may not drop
// the cache. Counters:
// files_per_s (files grouped per second of the walk and grouping, timed inside the
// process), cpu_us_per_file (the user and system time of that run per file, over all
// its threads; not for pydicom), bytes_read_per_file (rchar of /proc/self/io over the
// search, divided by the files), start_MB and peak_MB (resident size before the search
// and the peak of the process), files; the peer rows add toolkit_x, the toolkit's
// files per second divided by the peer's on the same tree (goals: at least 2 beside
// DCMTK, at least 5 beside pydicom). Benchmarks are not run by CI.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "memory/Array3DLarge.h"

#include "BenchCT.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"
#include "listing/DicosFileListing.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>

using namespace ZORVA;

namespace {

struct Tree {
    const char* pName;
    std::uint32_t nSmall;
    std::uint32_t nBig;
    const char* pSearched;  // for a tree made by another: the folder searched, below the root
};

const Tree g_trees[] = {
    {"small_10k", 10000, 0, ""},
    {"small_50k", 50000, 0, ""},
    {"small_100k", 100000, 0, ""},
    {"mixed", 1000, 20, ""},
    {"big", 0, 0, "mixed/big/"},
};

const std::uint64_t kSmallPixelBytes = 2048;
const std::uint64_t kBigPixelBytes = 200ull << 20;

std::string BenchRoot()
{
    const char* p = std::getenv("ZORVA_LISTING_BENCH_DIR");
    return p && *p ? std::string(p) : std::string("/tmp/zorva_listing_bench");
}

// Removes the trees when the program ends (unless asked to keep them).
struct Cleanup {
    bool bMade = false;
    ~Cleanup()
    {
        if (bMade && !std::getenv("ZORVA_LISTING_BENCH_KEEP")) {
            std::error_code error;
            std::filesystem::remove_all(BenchRoot(), error);
        }
    }
} g_cleanup;

std::uint64_t ProcIO(const char* pKey)
{
    std::ifstream in("/proc/self/io");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(pKey, 0) == 0) return std::strtoull(line.c_str() + std::strlen(pKey), nullptr, 10);
    return 0;
}

// The header of file i of a tree (explicit VR little endian, without pixel data).
std::vector<unsigned char> HeaderBytes(const std::string& strTree, std::uint32_t i)
{
    const std::string strOOI = "OOI-" + std::to_string(i / 1000);
    const std::string strRoot = "1.2.826.0.1.3680043.9.7." + std::to_string(strTree.size()) + ".";
    const std::string strScan = strRoot + std::to_string(i / 100);
    const std::string strSeries = strScan + "." + std::to_string(i / 10);
    const std::string strInstance = strSeries + "." + std::to_string(i);
    AttributeManager m;
    BenchCT::AddString(m, 0x0008, 0x0008, "ORIGINAL\\PRIMARY\\VOLUME\\NONE", AttributeString::enumCS);
    BenchCT::AddString(m, 0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.501.1", AttributeString::enumUI);
    BenchCT::AddString(m, 0x0008, 0x0018, strInstance.c_str(), AttributeString::enumUI);
    BenchCT::AddString(m, 0x0008, 0x0020, "20240305", AttributeString::enumDA);
    BenchCT::AddString(m, 0x0008, 0x0021, "20240305", AttributeString::enumDA);
    BenchCT::AddString(m, 0x0008, 0x0030, "093005", AttributeString::enumTM);
    BenchCT::AddString(m, 0x0008, 0x0031, "093006", AttributeString::enumTM);
    BenchCT::AddString(m, 0x0008, 0x0060, "CT", AttributeString::enumCS);
    BenchCT::AddString(m, 0x0008, 0x1030, "bench scan", AttributeString::enumLO);
    BenchCT::AddString(m, 0x0008, 0x103E, "bench series", AttributeString::enumLO);
    BenchCT::AddString(m, 0x0010, 0x0020, strOOI.c_str(), AttributeString::enumLO);
    BenchCT::AddString(m, 0x0020, 0x000D, strScan.c_str(), AttributeString::enumUI);
    BenchCT::AddString(m, 0x0020, 0x000E, strSeries.c_str(), AttributeString::enumUI);
    BenchCT::AddString(m, 0x0020, 0x0010, "SCAN", AttributeString::enumSH);
    BenchCT::AddString(m, 0x4010, 0x1042, "BAGGAGE", AttributeString::enumCS);
    BenchCT::AddString(m, 0x4010, 0x103A, "V03", AttributeString::enumCS);
    ErrorLog log;
    MemoryBuffer buffer;
    if (!DicosFile::Write(buffer, log, m, DicosFile::enumLittleEndianExplicit)) return {};
    return std::vector<unsigned char>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// Writes the header and a Pixel Data element (OW, explicit VR) of nPixelBytes.
bool WriteDicos(const std::string& strPath, const std::vector<unsigned char>& header, std::uint64_t nPixelBytes)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (!pFile) return false;
    const std::uint32_t nLength = static_cast<std::uint32_t>(nPixelBytes);
    const unsigned char element[12] = {0xE0, 0x7F, 0x10, 0x00, 'O', 'W', 0, 0,
                                       static_cast<unsigned char>(nLength), static_cast<unsigned char>(nLength >> 8),
                                       static_cast<unsigned char>(nLength >> 16),
                                       static_cast<unsigned char>(nLength >> 24)};
    bool bOk = !header.empty() && std::fwrite(header.data(), 1, header.size(), pFile) == header.size() &&
               std::fwrite(element, 1, sizeof(element), pFile) == sizeof(element);
    static std::vector<unsigned char> chunk;
    if (chunk.empty()) {
        chunk.resize(8u << 20);
        for (std::size_t k = 0; k < chunk.size(); ++k) chunk[k] = static_cast<unsigned char>(k * 7 + (k >> 11));
    }
    for (std::uint64_t nLeft = nPixelBytes; bOk && nLeft > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(nLeft, chunk.size()));
        bOk = std::fwrite(chunk.data(), 1, n, pFile) == n;
        nLeft -= n;
    }
    return std::fclose(pFile) == 0 && bOk;
}

// Makes the tree once; the folder searched, or empty when it cannot be made.
std::string EnsureTree(const Tree& tree, std::string& strError)
{
    if (tree.nSmall == 0 && tree.nBig == 0) {
        for (const Tree& other : g_trees)
            if (other.nSmall + other.nBig > 0 && std::string(tree.pSearched).rfind(other.pName, 0) == 0 &&
                EnsureTree(other, strError).empty())
                return std::string();
        return BenchRoot() + "/" + tree.pSearched;
    }
    const std::string strTree = BenchRoot() + "/" + tree.pName + "/";
    const std::string strDone = strTree + ".complete";
    if (std::filesystem::exists(strDone)) return strTree;
    std::error_code error;
    std::filesystem::remove_all(strTree, error);
    std::filesystem::create_directories(strTree, error);
    g_cleanup.bMade = true;
    struct statvfs fs {};
    const std::uint64_t nNeeded = tree.nBig * kBigPixelBytes + std::uint64_t(tree.nSmall) * 8192 + (1ull << 30);
    if (::statvfs(strTree.c_str(), &fs) != 0 || std::uint64_t(fs.f_bavail) * fs.f_frsize < nNeeded) {
        strError = "not enough free disk space for the tree";
        return std::string();
    }
    for (std::uint32_t i = 0; i < tree.nSmall; ++i) {
        const std::string strFolder = strTree + "d" + std::to_string(i / 1000) + "/";
        if (i % 1000 == 0) std::filesystem::create_directories(strFolder, error);
        char name[32];
        std::snprintf(name, sizeof(name), "f%06u.dcs", i);
        if (!WriteDicos(strFolder + name, HeaderBytes(tree.pName, i), kSmallPixelBytes)) {
            strError = "could not write the small files";
            return std::string();
        }
    }
    if (tree.nBig > 0) std::filesystem::create_directories(strTree + "big/", error);
    for (std::uint32_t i = 0; i < tree.nBig; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "big/b%02u.dcs", i);
        if (!WriteDicos(strTree + name, HeaderBytes(tree.pName, 900000 + i), kBigPixelBytes)) {
            strError = "could not write the large files";
            return std::string();
        }
    }
    std::ofstream(strDone) << "made\n";
    return strTree;
}

struct Result {
    bool bOk = false;
    double dSeconds = 0;
    double dCpuSeconds = 0;     // user and system time of the search (not for pydicom)
    std::uint64_t nFiles = 0;   // grouped
    std::uint64_t nFailed = 0;  // failed, for a check
    std::uint64_t nRead = 0;    // bytes read by the process over the search
    double dStartMB = 0;
    double dPeakMB = 0;
};

// The user and system time of the process so far.
double CpuSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The DCMTK walk: the regular .dcs files below the folder in directory order, each loaded
// up to the pixel data and grouped by OOI ID, Scan, Series, SOP Class and SOP Instance
// UID; the files grouped, and the files that failed.
void WalkDcmtk(const std::string& strFolder, std::uint64_t& nFiles, std::uint64_t& nFailed)
{
    typedef std::map<std::string, std::map<std::string, std::string> > Series;  // class -> instance -> path
    std::map<std::string, std::map<std::string, std::map<std::string, Series> > > groups;
    OFLog::configure(OFLogger::ERROR_LOG_LEVEL);  // no warning per file at the pixel data
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(strFolder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".dcs") continue;
        const std::string strPath = it->path().string();
        DcmFileFormat file;
        if (file.loadFileUntilTag(strPath.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_autoDetect,
                                  DCM_PixelData).bad()) {
            ++nFailed;
            continue;
        }
        DcmDataset* pData = file.getDataset();
        OFString ooi, scan, series, sopClass, instance;
        if (pData->findAndGetOFString(DCM_PatientID, ooi).bad() ||
            pData->findAndGetOFString(DCM_StudyInstanceUID, scan).bad() ||
            pData->findAndGetOFString(DCM_SeriesInstanceUID, series).bad() ||
            pData->findAndGetOFString(DCM_SOPClassUID, sopClass).bad() ||
            pData->findAndGetOFString(DCM_SOPInstanceUID, instance).bad()) {
            ++nFailed;
            continue;
        }
        groups[ooi.c_str()][scan.c_str()][series.c_str()][sopClass.c_str()][instance.c_str()] = strPath;
        ++nFiles;
    }
}

// One search in a child (the toolkit's, or the DCMTK walk); the child writes its
// result into a pipe.
Result RunInChild(const std::string& strFolder, bool bDcmtk)
{
    Result r;
    int fds[2];
    if (::pipe(fds) != 0) return r;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::close(fds[0]);
        Result c;
        c.dStartMB = double(BenchCT::StatusKB("VmRSS:")) / 1024.0;
        const std::uint64_t nRead0 = ProcIO("rchar:");
        const double dCpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        if (bDcmtk) {
            WalkDcmtk(strFolder, c.nFiles, c.nFailed);
        } else {
            DicosFileListing listing;
            Array1D<std::pair<Filename, ErrorLog> > errors;
            listing.FindDicosFiles(Folder(strFolder), true, errors);
            c.nFiles = listing.GetNumberOfFiles();
            c.nFailed = errors.GetSize();
        }
        c.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        c.dCpuSeconds = CpuSeconds() - dCpu0;
        c.nRead = ProcIO("rchar:") - nRead0;
        c.dPeakMB = double(BenchCT::StatusKB("VmHWM:")) / 1024.0;
        c.bOk = true;
        const bool bWritten = ::write(fds[1], &c, sizeof(c)) == static_cast<ssize_t>(sizeof(c));
        ::_exit(bWritten ? 0 : 1);
    }
    ::close(fds[1]);
    const bool bRead = ::read(fds[0], &r, sizeof(r)) == static_cast<ssize_t>(sizeof(r));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!bRead || !WIFEXITED(status) || WEXITSTATUS(status) != 0) r.bOk = false;
    return r;
}

// The pydicom grouping in a child process; its one output line parsed.
Result RunPydicom(const std::string& strFolder)
{
    Result r;
    const std::string strCommand = "/usr/bin/python3 " + std::string(ZORVA_BENCH_SOURCE_DIR) +
                                   "/listing_pydicom.py '" + strFolder + "' 2>&1";
    std::FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (!pPipe) return r;
    std::string strOutput;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pPipe)) strOutput += buffer;
    if (::pclose(pPipe) != 0) {
        std::fprintf(stderr, "%s\n", strOutput.c_str());
        return r;
    }
    unsigned long long nFiles = 0, nGrouped = 0, nFailed = 0, nRchar = 0, nStart = 0, nPeak = 0;
    double dSeconds = 0;
    if (std::sscanf(strOutput.c_str(), "files=%llu grouped=%llu failed=%llu seconds=%lf rchar=%llu start_kb=%llu peak_kb=%llu",
                    &nFiles, &nGrouped, &nFailed, &dSeconds, &nRchar, &nStart, &nPeak) != 7)
        return r;
    r.bOk = true;
    r.dSeconds = dSeconds;
    r.nFiles = nGrouped;
    r.nFailed = nFailed;
    r.nRead = nRchar;
    r.dStartMB = double(nStart) / 1024.0;
    r.dPeakMB = double(nPeak) / 1024.0;
    return r;
}

// Writes dirty pages back and drops the page cache, dentries and inodes; false when
// the process may not.
bool DropCaches()
{
    ::sync();
    std::FILE* pFile = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!pFile) return false;
    const bool bWritten = std::fputs("3\n", pFile) >= 0;
    return std::fclose(pFile) == 0 && bWritten;
}

std::map<std::pair<int, bool>, double> g_toolkitFilesPerSecond;  // by tree and cold

// range(0): the tree; range(1): 0 the toolkit, 1 pydicom, 2 the DCMTK walk; range(2):
// 1 for a cold page cache before each run.
void BM_FindDicosFiles(benchmark::State& state)
{
    const int nTree = static_cast<int>(state.range(0));
    const int nReader = static_cast<int>(state.range(1));
    const bool bCold = state.range(2) != 0;
    const bool bPeer = nReader != 0;
    static const char* const names[] = {" toolkit", " pydicom", " dcmtk"};
    const Tree& tree = g_trees[nTree];
    std::string strError;
    const std::string strFolder = EnsureTree(tree, strError);
    if (strFolder.empty()) {
        state.SkipWithError(strError.c_str());
        return;
    }
    Result best;
    for (auto _ : state) {
        if (bCold && !DropCaches()) {
            state.SkipWithError("the page cache cannot be dropped");
            return;
        }
        const Result r = nReader == 1 ? RunPydicom(strFolder) : RunInChild(strFolder, nReader == 2);
        if (!r.bOk || r.nFiles == 0 || r.nFailed != 0) {
            state.SkipWithError("the search failed");
            return;
        }
        state.SetIterationTime(r.dSeconds);
        if (!best.bOk || r.dSeconds < best.dSeconds) best = r;
        best.dPeakMB = std::max(best.dPeakMB, r.dPeakMB);
    }
    const double dFilesPerSecond = double(best.nFiles) / best.dSeconds;
    state.counters["files"] = double(best.nFiles);
    state.counters["files_per_s"] = dFilesPerSecond;
    if (nReader != 1) state.counters["cpu_us_per_file"] = best.dCpuSeconds * 1e6 / double(best.nFiles);
    state.counters["bytes_read_per_file"] = double(best.nRead) / double(best.nFiles);
    state.counters["start_MB"] = best.dStartMB;
    state.counters["peak_MB"] = best.dPeakMB;
    const std::pair<int, bool> key(nTree, bCold);
    if (bPeer) {
        if (g_toolkitFilesPerSecond.count(key)) state.counters["toolkit_x"] = g_toolkitFilesPerSecond[key] / dFilesPerSecond;
    } else {
        g_toolkitFilesPerSecond[key] = dFilesPerSecond;
    }
    state.SetLabel(std::string(tree.pName) + names[nReader] + (bCold ? " cold" : ""));
}

// Warm: the toolkit and DCMTK three times per tree, pydicom once on 50,000 files
// (about half a minute), not on 100,000, and three times elsewhere.
BENCHMARK(BM_FindDicosFiles)->Args({0, 0, 0})->Args({0, 2, 0})->Args({0, 1, 0})->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDicosFiles)->Args({1, 0, 0})->Args({1, 2, 0})->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDicosFiles)->Args({1, 1, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDicosFiles)->Args({2, 0, 0})->Args({2, 2, 0})->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDicosFiles)->Args({3, 0, 0})->Args({3, 2, 0})->Args({3, 1, 0})->Args({4, 0, 0})->Args({4, 2, 0})
    ->Args({4, 1, 0})->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Cold: the toolkit and DCMTK three times on each tree of small files, when asked and
// permitted.
const bool g_bColdRegistered = [] {
    if (!std::getenv("ZORVA_LISTING_BENCH_COLD") || ::access("/proc/sys/vm/drop_caches", W_OK) != 0) return false;
    for (int nTree = 0; nTree < 3; ++nTree)
        benchmark::RegisterBenchmark("BM_FindDicosFiles", BM_FindDicosFiles)
            ->Args({nTree, 0, 1})->Args({nTree, 2, 1})->Iterations(3)->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
