// A 4096 x 4096 16-bit DX image written into and read from a memory file through the
// user-level DX, beside the same work done by its DXModule aggregate alone. The DX hands
// its pixels to a fresh aggregate by reference (no copy before the encoding) and takes
// the decoded pixels out of it by a move, so each DX road should cost what the
// aggregate's costs plus the mapping of a few dozen values. Reported in MB/s of pixel
// data beside memcpy of the same 32 MiB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "memory/Array2D.h"
#include "userapi/DX.h"

using namespace ZORVA;

namespace {

const std::uint32_t kSide = 4096;
const std::int64_t kImageBytes = std::int64_t(kSide) * kSide * 2;

void Report(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * kImageBytes); }

// A baggage DX for processing with the values its aggregate requires.
void MakeDX(DX& dx)
{
    dx.Initialize(ObjectOfInspectionModule::enumTypeBaggage, DXTypes::DXSeries::enumProcessing, ImageType::enumOriginal,
                  ImagePixelMacro::enumMonochrome2);
    const std::string strRoot = "1.2.826.0.1.3680043.2.1125.46.9";
    dx.SetScanInstanceUID(DcsUniqueIdentifier((strRoot + ".1").c_str()));
    dx.SetSeriesInstanceUID(DcsUniqueIdentifier((strRoot + ".2").c_str()));
    dx.SetSopInstanceUID(DcsUniqueIdentifier((strRoot + ".3").c_str()));
    dx.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    dx.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    dx.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    dx.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    dx.SetDetectorType(DXTypes::DXDetector::enumScintillator);
    dx.SetDetectorConfiguration(DXTypes::DXDetector::enumSideBySide);
    dx.SetKVP(160.0f);
    dx.SetXRayTubeCurrent(2.5f);
    Array2D<unsigned short>* pPixels = nullptr;
    if (dx.GetXRayData().Allocate(ImageDataBase::enumUnsigned16Bit, kSide, kSide))
        pPixels = dx.GetXRayData().GetUnsigned16();
    if (!pPixels)
        return;
    unsigned short* p = pPixels->GetBuffer();
    for (std::uint32_t i = 0; i < kSide * kSide; ++i)
        p[i] = static_cast<unsigned short>(i * 2654435761u >> 16);
}

bool WriteDX(DX& dx, MemoryFile& memfile, ErrorLog& log)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = dx.Write(memfile, log, DicosFile::enumLittleEndianExplicit);
    memfile.SeekToBeginning();
    return bWritten;
}

bool WriteModule(DXModule& module, MemoryFile& memfile, ErrorLog& log)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = module.Write(memfile, DicosFile::enumLittleEndianExplicit, log);
    memfile.SeekToBeginning();
    return bWritten;
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<unsigned char> source(kImageBytes, 7), target(kImageBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kImageBytes);
        benchmark::ClobberMemory();
    }
    Report(state);
}

// Each iteration writes into a new memory file through write(memfile, log).
template <class Write>
void TimeWrites(benchmark::State& state, Write write)
{
    for (auto _ : state) {
        MemoryFile out;
        ErrorLog log;
        if (!write(out, log)) {
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(out.GetSize());
    }
    Report(state);
}

void BM_DXModuleWrite(benchmark::State& state)
{
    DX dx;
    MakeDX(dx);
    MemoryFile memfile;
    ErrorLog log;
    DXModule module;
    if (!WriteDX(dx, memfile, log) || !module.Read(memfile, log, nullptr)) {
        state.SkipWithError("setup failed");
        return;
    }
    TimeWrites(state, [&module](MemoryFile& out, ErrorLog& writeLog) { return WriteModule(module, out, writeLog); });
}

void BM_DXWrite(benchmark::State& state)
{
    DX dx;
    MakeDX(dx);
    TimeWrites(state, [&dx](MemoryFile& out, ErrorLog& writeLog) { return WriteDX(dx, out, writeLog); });
}

// Each iteration reads the DX file in memfile through read(memfile, log); false when
// the file could not be written first.
template <class Read>
bool TimeReads(benchmark::State& state, const DX& dx, Read read)
{
    DX source(dx);
    MemoryFile memfile;
    ErrorLog log;
    if (!WriteDX(source, memfile, log)) {
        state.SkipWithError("setup failed");
        return false;
    }
    for (auto _ : state) {
        memfile.SeekToBeginning();
        ErrorLog readLog;
        if (!read(memfile, readLog)) {
            state.SkipWithError("read failed");
            return false;
        }
    }
    Report(state);
    return true;
}

void BM_DXModuleRead(benchmark::State& state)
{
    DX dx;
    MakeDX(dx);
    TimeReads(state, dx, [](MemoryFile& memfile, ErrorLog& log) {
        DXModule module;
        const bool bRead = module.Read(memfile, log, nullptr);
        benchmark::DoNotOptimize(&module);
        return bRead;
    });
}

void BM_DXRead(benchmark::State& state)
{
    DX dx;
    MakeDX(dx);
    DX read;
    const bool bTimed = TimeReads(state, dx, [&read](MemoryFile& memfile, ErrorLog& log) {
        const bool bRead = read.Read(memfile, log, nullptr);
        benchmark::DoNotOptimize(read.GetXRayData().GetUnsigned16());
        return bRead;
    });
    if (bTimed && !(read.GetXRayData() == dx.GetXRayData()))
        state.SkipWithError("pixels differ after the round trip");
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXModuleWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXModuleRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXRead)->Unit(benchmark::kMillisecond);
