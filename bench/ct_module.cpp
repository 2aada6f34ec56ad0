// CTModule's Read and Write of a 512 x 512 x 400 uint16 CT object (one file of
// 200 MiB of pixels, 400 per-frame functional group items) beside DicosFile::Read
// and DicosFile::Write of the same data set alone, from and to a file and a
// memory buffer. DicosFile reads into a manager set as the aggregate sets its own
// (pixel data moved out on read) and writes the manager the file read gave. The
// user-level CT beside them: read into sections, without a memory manager and with
// a counting one (alloc_MB: the pixel memory asked for through it), and built from a caller's Volume
// by reference (AddSection with DOES_NOT_OWN_SLICES) and written.
//
// Every measured operation runs in a child process of its own (fork), so that
// time and memory are those of one fresh process doing it once. Counters:
// extra_MB, the child's largest peak resident size (VmHWM) above its resident size
// just before the operation; cpu_ms, the fewest CPU milliseconds (user and system)
// of the operation, steadier than the wall time on a loaded machine; pixel_MB, the
// pixel data. A read that holds one copy of the pixels peaks near pixel_MB; an
// aggregate that copied the pixels between DicosFile's manager and the CT image
// would peak near twice that, and a write that copied them into its scratch
// manager would add pixel_MB over DicosFile::Write's figure. The file is made once
// under $ZORVA_CT_MODULE_DIR (default /tmp/zorva_ct_module) and kept for later
// runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/IMemoryManager.h"
#include "memory/Volume.h"
#include "modality/aggregates/CTModule.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CommonImageDescription.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"
#include "userapi/CT.h"

#include "BenchCT.h"
#include "BenchChild.h"

using namespace ZORVA;

namespace {

using BenchCT::kFrames;
using BenchCT::kPixelBytes;
using BenchCT::kSide;
using BenchCT::StatusKB;
using namespace BenchChild;

std::string Folder()
{
    const char* p = std::getenv("ZORVA_CT_MODULE_DIR");
    return p && *p ? std::string(p) : std::string("/tmp/zorva_ct_module");
}

const char* Text(const DcsString& s) { return s.Get() ? s.Get() : ""; }

std::string SourcePath() { return Folder() + "/ct_512x512x400.dcs"; }
std::string OutputPath() { return Folder() + "/out_" + std::to_string(::getpid()) + ".dcs"; }

// ---------------------------------------------------------------- the file

CommonImageDescription VolumeDescription()
{
    CommonImageDescription description;
    description.SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
    description.SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
    description.SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    return description;
}

// A valid CT object of the phantom's 400 slices, written through CTModule.
bool MakeFile()
{
    CTModule ct;
    ObjectOfInspectionModule::IdInfo id;
    id.SetID(DcsLongString("BAG-0001"));
    id.SetIDAssigningAuthority(DcsLongString("ZORVA"));
    id.SetIDType(ObjectOfInspectionModule::IdInfo::enumRFID);
    ct.GetObjectOfInspectionModule().SetIdInfo(id);
    ct.GetObjectOfInspectionModule().SetOOIType(ObjectOfInspectionModule::enumTypeBaggage);
    GeneralScanModule& scan = ct.GetGeneralScanModule();
    scan.SetScanInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.33.1"));
    scan.SetScanDateAndTime(DcsDate("20261214"), DcsTime("090000"));
    scan.SetScanType(GeneralScanModule::enumOperational);
    scan.SetScanID(DcsShortString("SCAN-1"));
    GeneralEquipmentModule& equipment = ct.GetGeneralEquipmentModule();
    equipment.SetManufacturer(DcsLongString("Zorva Labs"));
    equipment.SetMachineLocation(DcsLongString("Lane 1"));
    equipment.SetMachineAddress(DcsShortText("1 Terminal Road"));
    equipment.SetMachineID(DcsShortString("M-1"));
    equipment.SetModelName(DcsLongString("Z-100"));
    equipment.SetSerialNumber(DcsLongString("SN-1"));
    equipment.SetSoftwareVersion(DcsLongString("1.0"));
    equipment.SetCalibrationDateAndTime(DcsDate("20261201"), DcsTime("080000"));
    SopCommonModule& sop = ct.GetSopCommonModule();
    sop.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.33.2"));
    sop.SetSopInstanceCreationDateAndTime(DcsDate("20261214"), DcsTime("090100"));
    sop.SetDicosVersion(SopCommonModule::enumV03);

    CTTypes::CTSeries& series = ct.GetSeries();
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.33.3"));
    series.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("090000"));
    series.SetAcquisitionStatus(GeneralSeriesModule::enumSuccessful);
    series.SetDataType(CTTypes::CTSeries::enumCDI);
    ct.GetFrameOfReference().SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.33.4"));

    typedef CTTypes::CTImage Image;
    Image& image = ct.GetImage();
    image.SetImageInfo(kSide, kSide, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    image.SetImageType(Image::enumOriginal, ImageCharacteristics::enumHighEnergy, Image::enumVolume, Image::enumNone);
    image.SetCommonImageDescription(VolumeDescription());
    image.SetBurnedInAnnotation(false);
    image.SetImageOrigin(ImageCommon::enumMachine);
    image.SetCoordinateSystem(ImageCommon::enumLHS);
    image.SetAcquisitionDateTime(DcsDateTime(DcsDate("20261214"), DcsTime("090000")));
    image.SetAcquisitionDuration(12.0);
    {
        Array3DLarge<unsigned short> frames;
        if (!frames.Allocate(kSide, kSide, kFrames))
            return false;
        for (std::uint32_t f = 0; f < kFrames; ++f)
            BenchCT::FillSlice(frames.GetSlice(f)->GetBuffer(), f);
        image.SetPixelData(frames);
    }

    CTTypes::CTMultiframeFunctionalGroups& groups = ct.GetMultiframeFunctionalGroups();
    groups.SetNumberOfFrames(kFrames);
    groups.SetInstanceNumber(1);
    groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("090100"));
    CTTypes::CTMultiframeFunctionalGroupMacros shared;
    shared.AllocatePixelMeasurement();
    shared.GetPixelMeasurement()->SetPixelSpacing(0.8f, 0.8f);
    shared.GetPixelMeasurement()->SetSliceThickness(1.0f);
    shared.AllocatePlaneOrientation();
    shared.GetPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    shared.AllocateCTImageFrameType();
    shared.GetCTImageFrameType()->SetFrameType(Image::enumOriginal, ImageCharacteristics::enumHighEnergy,
                                               Image::enumVolume, Image::enumNone);
    shared.GetCTImageFrameType()->SetCommonImageDescription(VolumeDescription());
    shared.AllocateCTPixelValueTransformation();
    shared.GetCTPixelValueTransformation()->SetRescaleSlope(1.0f);
    shared.GetCTPixelValueTransformation()->SetRescaleIntercept(-1024.0f);
    shared.GetCTPixelValueTransformation()->SetRescaleType(DcsLongString("HU"));
    shared.AllocateCTXRayDetails();
    shared.GetCTXRayDetails()->SetKVP(140.0f);
    shared.GetCTXRayDetails()->SetFocalSpotSize(0.5f);
    shared.GetCTXRayDetails()->SetFilterType(CTTypes::CTXRayDetails::enumFlat);
    shared.GetCTXRayDetails()->SetFilterMaterial(CTTypes::CTXRayDetails::enumCopper);
    groups.SetSharedFunctionalGroups(shared);
    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros>& perFrame = groups.GetPerFrameFunctionalGroups();
    perFrame.SetSize(kFrames, false);
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        perFrame[f].AllocatePlanePosition();
        perFrame[f].GetPlanePosition()->SetImagePosition(-204.8f, -204.8f, float(f));
    }

    ErrorLog log;
    if (!ct.Write(Filename(SourcePath()), DicosFile::enumLittleEndianExplicit, log)) {
        std::fprintf(stderr, "CT file not written:\n%s\n", Text(log.GetErrorLog()));
        return false;
    }
    return true;
}

bool EnsureFile()
{
    static bool bReady = false;
    if (bReady)
        return true;
    ::mkdir(Folder().c_str(), 0755);
    struct stat st;
    if (::stat(SourcePath().c_str(), &st) == 0 && st.st_size > std::int64_t(kPixelBytes)) {
        bReady = true;
        return true;
    }
    static bool bTried = false;
    if (!bTried) {
        bTried = true;
        bReady = InChild([] { return MakeFile() ? 0.0 : -1.0; }).bOk;
    }
    return bReady;
}

// ---------------------------------------------------------------- the operations

// The manager as the aggregate's reads set their scratch manager.
void ReadingManager(AttributeManager& manager) { manager.SetMoveDataOnRead(true); }

bool LoadBuffer(MemoryBuffer& buffer)
{
    std::ifstream in(SourcePath(), std::ios::binary | std::ios::ate);
    const std::streamoff nSize = in.tellg();
    if (nSize <= 0 || !buffer.GrowTo(std::uint64_t(nSize)))
        return false;
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(buffer.GetData()), nSize));
}

// A user-level CT with the values of the file's, over the caller's volume by
// reference.
bool MakeUserCT(CT& ct, Volume& vol)
{
    ct.Initialize(ObjectOfInspectionModule::enumTypeBaggage, ImageCharacteristics::enumHighEnergy,
                  CTTypes::CTImage::enumVolume, ImagePixelMacro::enumMonochrome2);
    ct.SetOOIID(DcsLongString("BAG-0001"));
    ct.SetScanType(GeneralScanModule::enumOperational);
    ct.SetImageAcquisitionDuration(12.0);
    ct.SetInstanceNumber(1);
    ct.GenerateFrameOfReferenceUID();
    Section* pSection = ct.AddSection(vol, MemoryPolicy::DOES_NOT_OWN_SLICES, Array3DLargeBase::EARLY_OUT);
    if (!pSection)
        return false;
    pSection->SetSpacingInMM(0.8f, 0.8f, 1.0f);
    pSection->SetPositionInMM(-204.8f, -204.8f, 0.0f);
    pSection->SetRescaleIntercept(-1024.0f);
    pSection->SetRescaleType(DcsLongString("HU"));
    pSection->SetKVP(140.0f);
    return true;
}

enum Operation {
    kDicosFileReadFile,
    kCTModuleReadFile,
    kDicosFileReadBuffer,
    kCTModuleReadBuffer,
    kDicosFileWriteFile,
    kCTModuleWriteFile,
    kDicosFileWriteBuffer,
    kCTModuleWriteBuffer,
    kCTReadFile,
    kCTReadFileCounted,
    kCTWriteFile
};

double Run(Operation nOperation)
{
    ErrorLog log;
    double t0 = 0;
    bool bOk = false;
    switch (nOperation) {
    case kDicosFileReadFile: {
        AttributeManager manager;
        ReadingManager(manager);
        MarkBase();
        t0 = Now();
        bOk = DicosFile::Read(Filename(SourcePath()), log, manager, false, false);
        break;
    }
    case kCTModuleReadFile: {
        CTModule ct;
        MarkBase();
        t0 = Now();
        bOk = ct.Read(Filename(SourcePath()), log, nullptr);
        break;
    }
    case kDicosFileReadBuffer: {
        MemoryBuffer buffer;
        if (!LoadBuffer(buffer))
            return -1;
        AttributeManager manager;
        ReadingManager(manager);
        MarkBase();
        t0 = Now();
        bOk = DicosFile::Read(buffer, log, manager, false, false);
        break;
    }
    case kCTModuleReadBuffer: {
        MemoryBuffer buffer;
        if (!LoadBuffer(buffer))
            return -1;
        CTModule ct;
        MarkBase();
        t0 = Now();
        bOk = ct.Read(buffer, log, nullptr);
        break;
    }
    case kDicosFileWriteFile:
    case kDicosFileWriteBuffer: {
        AttributeManager manager;
        ReadingManager(manager);
        if (!DicosFile::Read(Filename(SourcePath()), log, manager, false, false))
            return -1;
        MemoryBuffer buffer;
        const std::string strOut = OutputPath();
        MarkBase();
        t0 = Now();
        bOk = nOperation == kDicosFileWriteFile
                  ? DicosFile::Write(Filename(strOut), log, manager, DicosFile::enumLittleEndianExplicit)
                  : DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit);
        const double t1 = Now();
        std::remove(strOut.c_str());
        return bOk ? t1 - t0 : -1;
    }
    case kCTReadFile:
    case kCTReadFileCounted: {
        CT ct;
        CountingManager manager;
        MarkBase();
        t0 = Now();
        bOk = ct.Read(Filename(SourcePath()), log, nOperation == kCTReadFileCounted ? &manager : nullptr) &&
              ct.GetNumberOfSections() == 1 && ct.GetSectionByIndex(0)->GetDepth() == int(kFrames);
        g_dAllocMB = double(manager.m_nBytes) / (1024.0 * 1024.0);
        break;
    }
    case kCTWriteFile: {
        Volume vol;
        if (!vol.Allocate(ImageDataBase::enumUnsigned16Bit, kSide, kSide, kFrames))
            return -1;
        for (std::uint32_t f = 0; f < kFrames; ++f)
            BenchCT::FillSlice(vol.GetUnsigned16()->GetSlice(f)->GetBuffer(), f);
        const std::string strOut = OutputPath();
        MarkBase();
        t0 = Now();
        CT ct;
        bOk = MakeUserCT(ct, vol) && ct.Write(Filename(strOut), log, DicosFile::enumLittleEndianExplicit);
        const double t1 = Now();
        std::remove(strOut.c_str());
        if (!bOk)
            std::fprintf(stderr, "CT write failed:\n%s\n", Text(log.GetErrorLog()));
        return bOk ? t1 - t0 : -1;
    }
    case kCTModuleWriteFile:
    case kCTModuleWriteBuffer: {
        CTModule ct;
        if (!ct.Read(Filename(SourcePath()), log, nullptr))
            return -1;
        MemoryBuffer buffer;
        const std::string strOut = OutputPath();
        MarkBase();
        t0 = Now();
        bOk = nOperation == kCTModuleWriteFile
                  ? ct.Write(Filename(strOut), DicosFile::enumLittleEndianExplicit, log)
                  : ct.Write(buffer, DicosFile::enumLittleEndianExplicit, log);
        const double t1 = Now();
        std::remove(strOut.c_str());
        return bOk ? t1 - t0 : -1;
    }
    }
    const double t1 = Now();
    if (!bOk)
        std::fprintf(stderr, "operation %d failed:\n%s\n", int(nOperation), Text(log.GetErrorLog()));
    return bOk ? t1 - t0 : -1;
}

void BM_Operation(benchmark::State& state, Operation nOperation)
{
    if (!EnsureFile()) {
        state.SkipWithError("the CT file could not be made");
        return;
    }
    double dPeak = 0;
    double dCpuMin = 0;
    double dAllocMB = 0;
    for (auto _ : state) {
        const Sample s = InChild([nOperation] { return Run(nOperation); });
        if (!s.bOk) {
            state.SkipWithError("the operation failed");
            return;
        }
        state.SetIterationTime(s.dSeconds);
        if (s.dExtraMB > dPeak)
            dPeak = s.dExtraMB;
        if (dCpuMin == 0 || s.dCpuSeconds < dCpuMin)
            dCpuMin = s.dCpuSeconds;
        dAllocMB = s.dAllocMB;
    }
    state.counters["extra_MB"] = dPeak;
    state.counters["cpu_ms"] = dCpuMin * 1000.0;
    state.counters["pixel_MB"] = double(kPixelBytes) / (1024.0 * 1024.0);
    if (nOperation == kCTReadFileCounted)
        state.counters["alloc_MB"] = dAllocMB;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixelBytes));
}

}  // namespace

BENCHMARK_CAPTURE(BM_Operation, DicosFileReadFile, kDicosFileReadFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTModuleReadFile, kCTModuleReadFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, DicosFileReadBuffer, kDicosFileReadBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTModuleReadBuffer, kCTModuleReadBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, DicosFileWriteFile, kDicosFileWriteFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTModuleWriteFile, kCTModuleWriteFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, DicosFileWriteBuffer, kDicosFileWriteBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTModuleWriteBuffer, kCTModuleWriteBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTReadFile, kCTReadFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTReadFileCounted, kCTReadFileCounted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Operation, CTWriteFile, kCTWriteFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
