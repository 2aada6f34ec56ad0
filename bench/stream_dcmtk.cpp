// Reading and writing a 512 x 512 x 400 uint16 multi-frame data set (explicit VR
// little endian, explicit VR big endian, implicit VR little endian) to and from
// memory and disk, beside the same work by DCMTK (DcmFileFormat and the pixel
// array) in the same run; then JPEG lossless and RLE of 512 x 512 16-bit frames
// beside DCMTK's codecs. Counters: MB/s of pixel data, peak_MB (process peak
// resident memory during the iteration) and extra_MB (peak above the memory
// resident before it).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/codecs/Codecs.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"

#include "BenchCT.h"
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>

using namespace ZORVA;

namespace {

using BenchCT::FillSlice;
using BenchCT::kFrames;
using BenchCT::kPixelBytes;
using BenchCT::kSide;
using BenchCT::StatusKB;

const char* const kSopClass = "1.2.840.10008.5.1.4.1.1.2";
const char* const kSopInstance = "1.2.826.0.1.3680043.2.1125.1.77";

// ---------------------------------------------------------------- memory counters

struct PeakMeter
{
    std::uint64_t nBaseKB = 0;
    void Start()
    {
        std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the current resident size
        nBaseKB = StatusKB("VmRSS:");
    }
    void Report(benchmark::State& state)
    {
        const std::uint64_t nPeak = StatusKB("VmHWM:");
        state.counters["peak_MB"] = double(nPeak) / 1024.0;
        state.counters["extra_MB"] = double(nPeak > nBaseKB ? nPeak - nBaseKB : 0) / 1024.0;
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixelBytes));
    }
};

// ---------------------------------------------------------------- data

enum Syntax { kExplicit = 0, kBigEndian = 1, kImplicit = 2 };
const char* const kUIDs[] = {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2.2", "1.2.840.10008.1.2"};
const E_TransferSyntax kDcmtkSyntax[] = {EXS_LittleEndianExplicit, EXS_BigEndianExplicit, EXS_LittleEndianImplicit};

std::string TempPath(const char* pName)
{
    return std::string("/tmp/zorva_bench_") + std::to_string(getpid()) + "_" + pName;
}

// The toolkit's data set, built once (the pixel data attribute is moved in, not copied).
AttributeManager& ToolkitDataSet(Syntax nSyntax)
{
    static std::unique_ptr<AttributeManager> pManager;
    if (!pManager) {
        pManager.reset(new AttributeManager());
        AttributeManager& m = *pManager;
        BenchCT::AddString(m, 0x0002, 0x0002, kSopClass, AttributeString::enumUI);
        BenchCT::AddString(m, 0x0002, 0x0003, kSopInstance, AttributeString::enumUI);
        BenchCT::AddCT(m, kSopClass, kSopInstance);
    }
    {
        AttributeString* a = new AttributeString(DcsString(kUIDs[nSyntax]), AttributeString::enumUI);
        a->SetTag(0x0002, 0x0010);
        pManager->AddAttribute(a);
    }
    return *pManager;
}

bool ToolkitWrite(AttributeManager& m, IFile& file, Syntax nSyntax, ErrorLog& log)
{
    if (nSyntax != kBigEndian) return m.WriteStream(file, log);
    if (!m.WriteMetaInformation(file, log)) return false;
    file.SetEndian(1);
    return m.WriteDataSet(file, log, true);
}

// The toolkit's stream of the data set, made once per syntax.
MemoryFile& ToolkitStream(Syntax nSyntax)
{
    static std::unique_ptr<MemoryFile> streams[3];
    if (!streams[nSyntax]) {
        streams[nSyntax].reset(new MemoryFile());
        MemoryFile& mf = *streams[nSyntax];
        mf.OpenReadingWriting(std::string());
        ErrorLog log;
        if (!ToolkitWrite(ToolkitDataSet(nSyntax), mf, nSyntax, log)) std::fprintf(stderr, "%s\n", ToUTF8(log.GetErrorLog()).c_str());
    }
    return *streams[nSyntax];
}

// DCMTK's data set, built once.
DcmFileFormat& DcmtkDataSet()
{
    static std::unique_ptr<DcmFileFormat> pFile;
    if (!pFile) {
        pFile.reset(new DcmFileFormat());
        DcmDataset* ds = pFile->getDataset();
        ds->putAndInsertString(DCM_SOPClassUID, kSopClass);
        ds->putAndInsertString(DCM_SOPInstanceUID, kSopInstance);
        ds->putAndInsertString(DCM_Modality, "CT");
        ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        ds->putAndInsertString(DCM_NumberOfFrames, "400");
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds->putAndInsertUint16(DCM_Rows, kSide);
        ds->putAndInsertUint16(DCM_Columns, kSide);
        ds->putAndInsertUint16(DCM_BitsAllocated, 16);
        ds->putAndInsertUint16(DCM_BitsStored, 16);
        ds->putAndInsertUint16(DCM_HighBit, 15);
        ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
        std::vector<std::uint16_t> pixels(std::size_t(kSide) * kSide * kFrames);
        for (std::uint32_t f = 0; f < kFrames; ++f) FillSlice(&pixels[std::size_t(f) * kSide * kSide], f);
        ds->putAndInsertUint16Array(DCM_PixelData, pixels.data(), unsigned(pixels.size()));
    }
    return *pFile;
}

bool DcmtkWriteMemory(DcmFileFormat& ff, std::vector<unsigned char>& buffer, Syntax nSyntax, std::uint64_t& nLength)
{
    DcmOutputBufferStream out(buffer.data(), buffer.size());
    ff.transferInit();
    const OFCondition c = ff.write(out, kDcmtkSyntax[nSyntax], EET_ExplicitLength, nullptr);
    ff.transferEnd();
    nLength = out.tell();
    return c.good();
}

std::vector<unsigned char>& DcmtkStream(Syntax nSyntax, std::uint64_t& nLength)
{
    static std::vector<unsigned char> streams[3];
    static std::uint64_t lengths[3];
    if (streams[nSyntax].empty()) {
        streams[nSyntax].resize(kPixelBytes + (1 << 20));
        DcmtkWriteMemory(DcmtkDataSet(), streams[nSyntax], nSyntax, lengths[nSyntax]);
    }
    nLength = lengths[nSyntax];
    return streams[nSyntax];
}

// ---------------------------------------------------------------- whole data sets

void BM_Toolkit_WriteMemory(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    AttributeManager& m = ToolkitDataSet(nSyntax);
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        MemoryFile mf;
        mf.OpenReadingWriting(std::string());
        mf.Reserve(kPixelBytes + (1 << 20));
        ErrorLog log;
        if (!ToolkitWrite(m, mf, nSyntax, log)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(mf.GetSize());
    }
    meter.Report(state);
}

void BM_Dcmtk_WriteMemory(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    DcmFileFormat& ff = DcmtkDataSet();
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        std::vector<unsigned char> buffer(kPixelBytes + (1 << 20));
        std::uint64_t n = 0;
        if (!DcmtkWriteMemory(ff, buffer, nSyntax, n)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(n);
    }
    meter.Report(state);
}

void BM_Toolkit_ReadMemory(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    MemoryFile& mf = ToolkitStream(nSyntax);
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        mf.SeekToBeginning();
        AttributeManager m;
        ErrorLog log;
        if (!m.ReadStream(mf, log)) state.SkipWithError(ToUTF8(log.GetErrorLog()).c_str());
        const AttributePixelData* p = nullptr;
        m.FindAttribute(p);
        benchmark::DoNotOptimize(p && p->GetUnsigned16() ? p->GetUnsigned16()->GetSlice(0)->GetBuffer() : nullptr);
    }
    meter.Report(state);
}

void BM_Dcmtk_ReadMemory(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    std::uint64_t nLength = 0;
    std::vector<unsigned char>& bytes = DcmtkStream(nSyntax, nLength);
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        DcmInputBufferStream in;
        in.setBuffer(bytes.data(), offile_off_t(nLength));
        in.setEos();
        DcmFileFormat ff;
        ff.transferInit();
        const OFCondition c = ff.read(in);
        ff.transferEnd();
        const Uint16* p = nullptr;
        if (c.bad() || ff.getDataset()->findAndGetUint16Array(DCM_PixelData, p).bad()) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(p);
    }
    meter.Report(state);
}

void BM_Toolkit_WriteDisk(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    AttributeManager& m = ToolkitDataSet(nSyntax);
    const std::string strPath = TempPath("toolkit.dcs");
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        ErrorLog log;
        bool bOk = false;
        if (nSyntax != kBigEndian) {
            bOk = m.WriteFile(Filename(strPath), log);
        } else {
            File file;
            bOk = file.Open(Filename(strPath), 2) && ToolkitWrite(m, file, nSyntax, log);
        }
        if (!bOk) state.SkipWithError("write failed");
    }
    meter.Report(state);
    std::remove(strPath.c_str());
}

void BM_Dcmtk_WriteDisk(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    DcmFileFormat& ff = DcmtkDataSet();
    const std::string strPath = TempPath("dcmtk.dcm");
    PeakMeter meter;
    meter.Start();
    for (auto _ : state)
        if (ff.saveFile(strPath.c_str(), kDcmtkSyntax[nSyntax]).bad()) state.SkipWithError("write failed");
    meter.Report(state);
    std::remove(strPath.c_str());
}

void BM_Toolkit_ReadDisk(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    const std::string strPath = TempPath("toolkit_in.dcs");
    {
        MemoryFile& mf = ToolkitStream(nSyntax);
        std::ofstream out(strPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(mf.GetData()), std::streamsize(mf.GetSize()));
    }
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        AttributeManager m;
        ErrorLog log;
        if (!m.ReadFile(Filename(strPath), log)) state.SkipWithError(ToUTF8(log.GetErrorLog()).c_str());
        const AttributePixelData* p = nullptr;
        m.FindAttribute(p);
        benchmark::DoNotOptimize(p);
    }
    meter.Report(state);
    std::remove(strPath.c_str());
}

void BM_Dcmtk_ReadDisk(benchmark::State& state)
{
    const Syntax nSyntax = Syntax(state.range(0));
    const std::string strPath = TempPath("dcmtk_in.dcm");
    DcmtkDataSet().saveFile(strPath.c_str(), kDcmtkSyntax[nSyntax]);
    PeakMeter meter;
    meter.Start();
    for (auto _ : state) {
        DcmFileFormat ff;
        const Uint16* p = nullptr;
        if (ff.loadFile(strPath.c_str()).bad() || ff.getDataset()->findAndGetUint16Array(DCM_PixelData, p).bad())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(p);
    }
    meter.Report(state);
    std::remove(strPath.c_str());
}

#define ZORVA_SYNTAXES ->Arg(kExplicit)->Arg(kBigEndian)->Arg(kImplicit)->Unit(benchmark::kMillisecond)->Iterations(3)
BENCHMARK(BM_Toolkit_WriteMemory) ZORVA_SYNTAXES;
BENCHMARK(BM_Dcmtk_WriteMemory) ZORVA_SYNTAXES;
BENCHMARK(BM_Toolkit_ReadMemory) ZORVA_SYNTAXES;
BENCHMARK(BM_Dcmtk_ReadMemory) ZORVA_SYNTAXES;
BENCHMARK(BM_Toolkit_WriteDisk) ZORVA_SYNTAXES;
BENCHMARK(BM_Dcmtk_WriteDisk) ZORVA_SYNTAXES;
BENCHMARK(BM_Toolkit_ReadDisk) ZORVA_SYNTAXES;
BENCHMARK(BM_Dcmtk_ReadDisk) ZORVA_SYNTAXES;

// ---------------------------------------------------------------- frame codecs

MemoryBuffer& Frame()
{
    static MemoryBuffer frame;
    if (frame.GetSize() == 0) {
        frame.GrowTo(std::uint64_t(kSide) * kSide * 2);
        FillSlice(reinterpret_cast<std::uint16_t*>(frame.GetData()), 7);
    }
    return frame;
}

void BM_Toolkit_EncodeFrame(benchmark::State& state)
{
    const bool bJpeg = state.range(0) == 0;
    MemoryBuffer out;
    for (auto _ : state) {
        const bool bOk = bJpeg ? EncodeJPEGLossless16Bit(Frame(), kSide, kSide, 1, out)
                               : EncodeRLE(Frame(), kSide, kSide, 1, 2, out);
        if (!bOk) state.SkipWithError("encode failed");
    }
    state.counters["ratio"] = double(Frame().GetSize()) / double(out.GetSize() ? out.GetSize() : 1);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Frame().GetSize()));
}

void BM_Toolkit_DecodeFrame(benchmark::State& state)
{
    const bool bJpeg = state.range(0) == 0;
    MemoryBuffer code;
    if (bJpeg)
        EncodeJPEGLossless16Bit(Frame(), kSide, kSide, 1, code);
    else
        EncodeRLE(Frame(), kSide, kSide, 1, 2, code);
    MemoryBuffer out;
    for (auto _ : state) {
        std::uint32_t w = kSide, h = kSide, s = 1;
        const bool bOk = bJpeg ? DecodeJPEG16Bit(code, std::uint32_t(code.GetSize()), out, w, h, s, nullptr)
                               : DecodeRLE(code, std::uint32_t(code.GetSize()), out, kSide, kSide, 1, false, 16, nullptr);
        if (!bOk || std::memcmp(out.GetData(), Frame().GetData(), Frame().GetSize()) != 0)
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Frame().GetSize()));
}

// One-frame DCMTK data set in its native representation.
std::unique_ptr<DcmDataset> DcmtkFrame()
{
    std::unique_ptr<DcmDataset> ds(new DcmDataset());
    ds->putAndInsertString(DCM_SOPClassUID, kSopClass);
    ds->putAndInsertString(DCM_SOPInstanceUID, kSopInstance);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertUint16(DCM_Rows, kSide);
    ds->putAndInsertUint16(DCM_Columns, kSide);
    ds->putAndInsertUint16(DCM_BitsAllocated, 16);
    ds->putAndInsertUint16(DCM_BitsStored, 16);
    ds->putAndInsertUint16(DCM_HighBit, 15);
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(Frame().GetData()), kSide * kSide);
    return ds;
}

struct DcmtkCodecs
{
    DcmtkCodecs()
    {
        DJEncoderRegistration::registerCodecs();
        DJDecoderRegistration::registerCodecs();
        DcmRLEEncoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
    }
};

bool DcmtkCompress(DcmDataset& ds, bool bJpeg)
{
    static DcmtkCodecs codecs;
    if (bJpeg) {
        DJ_RPLossless rp(1, 0);
        return ds.chooseRepresentation(EXS_JPEGProcess14SV1, &rp).good() && ds.canWriteXfer(EXS_JPEGProcess14SV1);
    }
    DcmRLERepresentationParameter rp;
    return ds.chooseRepresentation(EXS_RLELossless, &rp).good() && ds.canWriteXfer(EXS_RLELossless);
}

void BM_Dcmtk_EncodeFrame(benchmark::State& state)
{
    const bool bJpeg = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DcmDataset> ds = DcmtkFrame();
        state.ResumeTiming();
        if (!DcmtkCompress(*ds, bJpeg)) state.SkipWithError("encode failed");
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Frame().GetSize()));
}

void BM_Dcmtk_DecodeFrame(benchmark::State& state)
{
    const bool bJpeg = state.range(0) == 0;
    std::unique_ptr<DcmDataset> compressed = DcmtkFrame();
    DcmtkCompress(*compressed, bJpeg);
    compressed->removeAllButCurrentRepresentations();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DcmDataset> ds(new DcmDataset(*compressed));
        state.ResumeTiming();
        const Uint16* p = nullptr;
        if (ds->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad() ||
            ds->findAndGetUint16Array(DCM_PixelData, p).bad() || !p)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(p);
        state.PauseTiming();
        ds.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Frame().GetSize()));
}

BENCHMARK(BM_Toolkit_EncodeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dcmtk_EncodeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Toolkit_DecodeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dcmtk_DecodeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
