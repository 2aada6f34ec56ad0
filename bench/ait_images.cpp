// The user-level AIT images written and read: a 4096 x 4096 uint16 AIT2D (the image's
// pixels go to the aggregate by reference, no copy before encoding; a read moves the
// buffer out of the aggregate) and a 512 x 512 x 200 uint16 AIT3D built from a
// caller's volume by reference, as the CT's benchmark does. Reports the pixel bytes per
// second and the peak resident set (VmHWM) after each run: a peak near the pixel size
// shows that no road copies the pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "core/ErrorLog.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
// After the array headers its phantom uses.
#include "BenchCT.h"

using namespace ZORVA;

namespace {

const std::uint32_t k2DSide = 4096;
const std::uint32_t k3DFrames = 200;

std::string BenchPath(const char* pName)
{
    return "/tmp/zorva_bench_ait_" + std::to_string(::getpid()) + "_" + pName;
}

template <class Object>
void SetShared(Object& ait)
{
    ait.SetScanInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.21"));
    ait.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.22"));
    ait.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.23"));
    ait.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.45.24"));
    ait.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("101700"));
    ait.SetScanStartDateAndTime(DcsDate("20261214"), DcsTime("101000"));
    ait.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("101100"));
    ait.SetDeviceCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    ait.SetContentDateAndTime(DcsDate("20261214"), DcsTime("101600"));
}

void MakeAIT2D(AIT2D& ait)
{
    ait.Initialize(ObjectOfInspectionModule::enumTypeBaggage, 1, 2, ImagePixelMacro::enumMonochrome2);
    SetShared(ait);
    ait.SetPixelSpacing(1.0f, 1.0f);
    Image2D& image = ait.GetPixelData();
    image.Allocate(ImageDataBase::enumUnsigned16Bit, k2DSide, k2DSide);
    std::uint16_t* p = image.GetUnsigned16()->GetBuffer();
    for (std::uint32_t i = 0; i < k2DSide * k2DSide; ++i)
        p[i] = static_cast<std::uint16_t>((i * 7 + i / k2DSide) & 0xFFF);
}

void Report(benchmark::State& state, double fBytes)
{
    state.SetBytesProcessed(std::int64_t(fBytes) * std::int64_t(state.iterations()));
    state.counters["peak_RSS_MB"] = double(BenchCT::StatusKB("VmHWM:")) / 1024.0;
}

void BM_AIT2DWrite(benchmark::State& state)
{
    AIT2D ait;
    MakeAIT2D(ait);
    const std::string strPath = BenchPath("2d.dcs");
    for (auto _ : state) {
        ErrorLog log;
        if (!ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) {
            state.SkipWithError(log.GetErrorLog().Get());
            return;
        }
    }
    Report(state, double(k2DSide) * k2DSide * 2);
    std::remove(strPath.c_str());
}

void BM_AIT2DRead(benchmark::State& state)
{
    const std::string strPath = BenchPath("2dread.dcs");
    {
        AIT2D ait;
        MakeAIT2D(ait);
        ErrorLog log;
        if (!ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) {
            state.SkipWithError(log.GetErrorLog().Get());
            return;
        }
    }
    for (auto _ : state) {
        AIT2D ait;
        ErrorLog log;
        if (!ait.Read(Filename(strPath), log, nullptr) || ait.GetPixelData().GetWidth() != k2DSide) {
            state.SkipWithError("the AIT2D could not be read");
            return;
        }
    }
    Report(state, double(k2DSide) * k2DSide * 2);
    std::remove(strPath.c_str());
}

// The caller's volume: the CT phantom's slices.
void MakeVolume(Volume& vol)
{
    vol.Allocate(ImageDataBase::enumUnsigned16Bit, BenchCT::kSide, BenchCT::kSide, k3DFrames);
    for (std::uint32_t f = 0; f < k3DFrames; ++f)
        BenchCT::FillSlice(vol.GetUnsigned16()->GetSlice(f)->GetBuffer(), f);
}

bool MakeAIT3D(AIT3D& ait, Volume& vol)
{
    ait.Initialize(ObjectOfInspectionModule::enumTypeBaggage);
    SetShared(ait);
    ait.SetImageAcquisitionDateAndTime(DcsDate("20261214"), DcsTime("101500"));
    SectionAIT* pSection = ait.AddSection(vol, MemoryPolicy::DOES_NOT_OWN_SLICES, Array3DLargeBase::EARLY_OUT);
    if (!pSection)
        return false;
    pSection->SetSpacingInMM(1.0f, 1.0f, 1.0f);
    pSection->SetSliceThickness(1.0f);
    return true;
}

void BM_AIT3DWrite(benchmark::State& state)
{
    Volume vol;
    MakeVolume(vol);
    AIT3D ait;
    if (!MakeAIT3D(ait, vol)) {
        state.SkipWithError("the section could not be added");
        return;
    }
    const std::string strPath = BenchPath("3d.dcs");
    for (auto _ : state) {
        ErrorLog log;
        if (!ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) {
            state.SkipWithError(log.GetErrorLog().Get());
            return;
        }
    }
    Report(state, double(BenchCT::kSide) * BenchCT::kSide * k3DFrames * 2);
    std::remove(strPath.c_str());
}

void BM_AIT3DRead(benchmark::State& state)
{
    const std::string strPath = BenchPath("3dread.dcs");
    {
        Volume vol;
        MakeVolume(vol);
        AIT3D ait;
        ErrorLog log;
        if (!MakeAIT3D(ait, vol) || !ait.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) {
            state.SkipWithError("the AIT3D could not be written");
            return;
        }
    }
    for (auto _ : state) {
        AIT3D ait;
        ErrorLog log;
        if (!ait.Read(Filename(strPath), log, nullptr) || ait.GetNumberOfSections() != 1) {
            state.SkipWithError("the AIT3D could not be read");
            return;
        }
    }
    Report(state, double(BenchCT::kSide) * BenchCT::kSide * k3DFrames * 2);
    std::remove(strPath.c_str());
}

}  // namespace

BENCHMARK(BM_AIT2DWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AIT2DRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AIT3DWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AIT3DRead)->Unit(benchmark::kMillisecond)->Iterations(3);
