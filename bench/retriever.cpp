// The retriever's user level over one CT instance of three files of about 200 MiB
// of pixels each (512 x 512, 510 x 510 and 508 x 508 uint16 slices, 400 of each),
// beside CT::Read of each file alone; and over the CT instances of a listing of 20
// objects of inspection, one small file each (64 x 64 x 16 uint16), beside CT::Read of
// each of those files (goal: the retriever at most the time of the reads).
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

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "memory/Array3DLarge.h"
#include "memory/IMemoryManager.h"
#include "retriever/DicosDataRetriever.h"
#include "userapi/CT.h"

#include "BenchChild.h"

using namespace ZORVA;
using namespace BenchChild;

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
std::string SmallFolder() { return Folder() + "/small/"; }
std::string SmallPath(int i) { return SmallFolder() + "ooi" + std::to_string(i) + ".dcs"; }
const int kSmallObjects = 20;
const std::uint32_t kSmallSide = 64, kSmallDepth = 16;
std::string FilePath(int i) { return Folder() + "/ct000" + std::to_string(i) + ".dcs"; }

const char* Text(const DcsString& s) { return s.Get() ? s.Get() : ""; }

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

// One small CT per object of inspection, one file each.
bool MakeSmallFiles()
{
    for (int i = 0; i < kSmallObjects; ++i) {
        CT ct;
        ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                      CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
        ct.SetOOIID(DcsLongString(("BAG-S" + std::to_string(i)).c_str()));
        ct.SetImageAcquisitionDuration(1.0);
        ct.SetInstanceNumber(1);
        ct.GenerateFrameOfReferenceUID();
        Array3DLarge<unsigned short> frames(kSmallSide, kSmallSide, kSmallDepth, MemoryPolicy::OWNS_SLICES);
        for (std::uint32_t f = 0; f < kSmallDepth; ++f) {
            unsigned short* p = frames.GetSlice(f)->GetBuffer();
            for (std::uint32_t k = 0; k < kSmallSide * kSmallSide; ++k)
                p[k] = static_cast<unsigned short>((k + f * 7 + i) & 0x0FFF);
        }
        Section* pSection = ct.AddSection(frames, MemoryPolicy::OWNS_SLICES, Array3DLargeBase::EARLY_OUT);
        if (!pSection)
            return false;
        pSection->SetSpacingInMM(0.8f, 0.8f, 1.0f);
        pSection->SetPositionInMM(0.0f, 0.0f, 0.0f);
        ErrorLog log;
        if (!ct.Write(Filename(SmallPath(i)), log, DicosFile::enumLittleEndianExplicit)) {
            std::fprintf(stderr, "%s\n", Text(log.GetErrorLog()));
            return false;
        }
    }
    return true;
}

bool EnsureSmallFiles()
{
    static int nReady = -1;
    if (nReady >= 0)
        return nReady == 1;
    ::mkdir(Folder().c_str(), 0755);
    ::mkdir(SmallFolder().c_str(), 0755);
    struct stat st;
    nReady = ::stat(SmallPath(kSmallObjects - 1).c_str(), &st) == 0 ||
                     InChild([] { return MakeSmallFiles() ? 0.0 : -1.0; }).bOk
                 ? 1
                 : 0;
    return nReady == 1;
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

// Counts the CTs delivered.
class CountingCallback : public IRetrieveCallback {
public:
    using IRetrieveCallback::OnRetrieveDicosFile;
    void OnRetrieveFileError(const Filename&, ErrorLog&) override { ++m_nErrors; }
    void OnRetrieveSopInstanceError(const DicosFileListing::Series::SopInstanceFiles&, ErrorLog&) override { ++m_nErrors; }
    void OnRetrieveDicosFile(Utils::DicosData<CT>& data, ErrorLog&) override
    {
        if (data.m_pData && data.m_pData->GetNumberOfSections() == 1)
            ++m_nCTs;
    }
    int m_nCTs = 0;
    int m_nErrors = 0;
};

enum Operation { kRetrieveInstance, kCTReadEach, kRetrieveSmallListing, kCTReadEachSmall };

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
    } else if (nOperation == kRetrieveSmallListing) {
        DicosFileListing listing;
        Array1D<std::pair<Filename, ErrorLog> > errors;
        listing.FindDicosFiles(::ZORVA::Folder(SmallFolder()), false, errors);
        CountingCallback callback;
        DicosDataRetriever retriever;
        retriever.SetCallback(&callback);
        retriever.SetMemoryManager(&memory);
        MarkBase();
        t0 = Now();
        bOk = retriever.Retrieve(listing) && callback.m_nCTs == kSmallObjects && callback.m_nErrors == 0;
    } else if (nOperation == kCTReadEachSmall) {
        MarkBase();
        t0 = Now();
        bOk = true;
        for (int i = 0; i < kSmallObjects && bOk; ++i) {
            CT ct;
            ErrorLog log;
            bOk = ct.Read(Filename(SmallPath(i)), log, &memory) && ct.GetNumberOfSections() == 1;
        }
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
    const bool bSmall = nOperation == kRetrieveSmallListing || nOperation == kCTReadEachSmall;
    if (bSmall ? !EnsureSmallFiles() : !EnsureFiles()) {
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
    state.counters["pixel_MB"] = bSmall ? double(kSmallObjects) * kSmallSide * kSmallSide * kSmallDepth * 2 / (1024.0 * 1024.0)
                                        : PixelMB();
}

}  // namespace

// The whole instance in one CT through the retriever (peak: the instance), and the
// three files each read alone into a CT deleted before the next (peak: one file).
BENCHMARK_CAPTURE(BM_Operation, RetrieveCTInstance, kRetrieveInstance)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Operation, CTReadEachFile, kCTReadEach)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
// The CT instances of a listing of 20 small files, and each file read alone.
BENCHMARK_CAPTURE(BM_Operation, RetrieveSmallListing, kRetrieveSmallListing)->UseManualTime()->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Operation, CTReadEachSmallFile, kCTReadEachSmall)->UseManualTime()->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
