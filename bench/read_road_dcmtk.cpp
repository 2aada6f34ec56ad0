// The read road end to end: DicosFile::Read of a 512 x 512 x 400 uint16 CT file
// in seven transfer syntaxes (explicit VR LE, implicit VR LE, explicit VR big
// endian, deflated, JPEG lossless, RLE, JPEG 2000 lossless) beside DCMTK
// (DcmFileFormat::loadFile and the decoded pixel array) and pydicom (dcmread +
// pixel_array, in a /usr/bin/python3 subprocess, bench/read_road_pydicom.py) in
// the same run. DCMTK has no JPEG 2000 decoder: the JPEG 2000 file is read by
// DCMTK and its frames decoded one after the other by OpenJPEG (what a DCMTK
// JPEG 2000 plug-in does). The compressed files are read by the toolkit with the
// codec pool at hardware concurrency (Toolkit_) and with one thread (Toolkit1_).
//
// The copying limit (Limit_ReadFile): read(2) of the whole file into fresh memory
// mapped in huge pages before the read (2 MiB aligned, MADV_HUGEPAGE, one
// MADV_POPULATE_WRITE), then one pass over the pixels (a sum of the words).
//
// Every toolkit and DCMTK read runs in a child process of its own (fork), so the
// time is that of a process reading the file once (fresh memory, page faults
// included, as an application pays them) and the peak memory is that child's
// VmHWM above its VmRSS before the read. The files are made once, in a child,
// under $ZORVA_READ_ROAD_DIR (default /tmp/zorva_read_road) and kept for later
// runs. Counters: min_ms (fastest read), extra_MB (largest peak above the base),
// file_MB, pixel_MB (decoded pixels) and bound_MB = file_MB + pixel_MB.
// "Memory" readers time a read from bytes already in memory (DicosFile::Read of
// a MemoryBuffer, DCMTK's DcmInputBufferStream); their extra_MB excludes them.
// bench/read_road.sh runs this program and prints the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"

#include "BenchCT.h"
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <fcntl.h>
#include <openjpeg.h>

#include "bench/OpenJpegMemorySource.h"
#include <sys/mman.h>
#include <thread>

#include "core/ThreadPool.h"

using namespace ZORVA;

namespace {

using BenchCT::FillSlice;
using BenchCT::kFrames;
using BenchCT::kPixelBytes;
using BenchCT::kSide;
using BenchCT::StatusKB;

enum Syntax { kExplicit = 0, kImplicit, kBigEndian, kDeflated, kJpeg, kRle, kJ2k, kSyntaxCount };
const char* const kNames[kSyntaxCount] = {"ct_explicit_le.dcs", "ct_implicit_le.dcs",   "ct_big_endian.dcs",
                                          "ct_deflated.dcs",    "ct_jpeg_lossless.dcs", "ct_rle.dcs",
                                          "ct_jpeg2000.dcs"};

std::string Folder()
{
    const char* p = std::getenv("ZORVA_READ_ROAD_DIR");
    return p && *p ? std::string(p) : std::string("/tmp/zorva_read_road");
}

std::string PathOf(Syntax n) { return Folder() + "/" + kNames[n]; }

std::uint64_t FileSize(const std::string& strPath)
{
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

// ---------------------------------------------------------------- child processes

struct Sample
{
    bool bOk = false;
    double dSeconds = 0;
    double dExtraMB = 0;
};

// Runs fn in a child process; fn returns the seconds of the timed part or a
// negative value on failure. The child's peak above its resident size at the
// start of the timed part comes back too (fn calls MarkBase() just before it).
std::uint64_t g_nBaseKB = 0;
void MarkBase()
{
    std::ofstream("/proc/self/clear_refs") << "5"; // peak := current resident size
    g_nBaseKB = StatusKB("VmRSS:");
}

template <typename F>
Sample InChild(F fn)
{
    Sample s;
    int fds[2];
    if (::pipe(fds) != 0) return s;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return s;
    if (pid == 0) {
        ::close(fds[0]);
        g_nBaseKB = StatusKB("VmRSS:");
        const double d = fn();
        const std::uint64_t nPeak = StatusKB("VmHWM:");
        double out[2] = {d, double(nPeak > g_nBaseKB ? nPeak - g_nBaseKB : 0) / 1024.0};
        if (::write(fds[1], out, sizeof out) != ssize_t(sizeof out)) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    double in[2] = {-1, 0};
    const bool bRead = ::read(fds[0], in, sizeof in) == ssize_t(sizeof in);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    s.bOk = bRead && WIFEXITED(status) && WEXITSTATUS(status) == 0 && in[0] >= 0;
    s.dSeconds = in[0];
    s.dExtraMB = in[1];
    return s;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---------------------------------------------------------------- the files

bool RunTool(const std::string& strCommand)
{
    const std::string s = "timeout 600 " + strCommand + " >/dev/null 2>&1";
    return std::system(s.c_str()) == 0;
}

bool MakeToolkitFiles()
{
    AttributeManager m;
    BenchCT::AddCT(m, "1.2.840.10008.5.1.4.1.1.501.2.1", // DICOS CT Image Storage
                   "1.2.826.0.1.3680043.2.1125.1.78");
    BenchCT::AddString(m, 0x4010, 0x103A, "V03", AttributeString::enumCS);
    const struct
    {
        Syntax n;
        DicosFile::TRANSFER_SYNTAX ts;
    } writes[] = {{kExplicit, DicosFile::enumLittleEndianExplicit},
                  {kImplicit, DicosFile::enumLittleEndianImplicit},
                  {kJpeg, DicosFile::enumLosslessJPEG},
                  {kRle, DicosFile::enumLosslessRLE}};
    for (const auto& w : writes) {
        ErrorLog log;
        if (!DicosFile::Write(Filename(PathOf(w.n)), log, m, w.ts)) {
            std::fprintf(stderr, "writing %s failed: %s\n", kNames[w.n], ToUTF8(log.GetErrorLog()).c_str());
            return false;
        }
    }
    return true;
}

// The JPEG 2000 file: every phantom slice coded losslessly by opj_compress (four
// at a time), the codestreams put into the explicit little-endian file's data set
// as encapsulated frames by DCMTK.
bool MakeJpeg2000File()
{
    char folder[] = "/tmp/zorva-read-road-j2k-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return false;
    const std::string strFolder = folder;
    std::vector<std::uint16_t> slice(std::size_t(kSide) * kSide);
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        FillSlice(slice.data(), f);
        std::ofstream out(strFolder + "/" + std::to_string(f) + ".rawl", std::ios::binary);
        out.write(reinterpret_cast<const char*>(slice.data()), std::streamsize(slice.size() * 2));
    }
    const std::string strSide = std::to_string(kSide);
    const bool bCoded = RunTool("sh -c 'cd " + strFolder + " && ls *.rawl | xargs -P 4 -I{} opj_compress -i {} -o {}.j2k -F " +
                                strSide + "," + strSide + ",1,16,u'");
    bool bOk = bCoded;
    DcmFileFormat ff;
    bOk = bOk && ff.loadFile(PathOf(kExplicit).c_str()).good();
    DcmDataset* pData = bOk ? ff.getDataset() : nullptr;
    DcmPixelSequence* pSequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    pSequence->insert(new DcmPixelItem(DcmTag(DCM_PixelItemTag))); // empty offset table
    for (std::uint32_t f = 0; bOk && f < kFrames; ++f) {
        std::ifstream in(strFolder + "/" + std::to_string(f) + ".rawl.j2k", std::ios::binary);
        std::vector<Uint8> code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (code.empty()) bOk = false;
        if (code.size() % 2) code.push_back(0);
        DcmPixelItem* pItem = new DcmPixelItem(DcmTag(DCM_PixelItemTag));
        pItem->putUint8Array(code.data(), Uint32(code.size()));
        pSequence->insert(pItem);
    }
    DcmPixelData* pPixel = nullptr;
    DcmElement* pElement = nullptr;
    if (bOk && pData->findAndGetElement(DCM_PixelData, pElement).good())
        pPixel = dynamic_cast<DcmPixelData*>(pElement);
    if (bOk && pPixel) {
        pPixel->putOriginalRepresentation(EXS_JPEG2000LosslessOnly, nullptr, pSequence);
        pSequence = nullptr;
        bOk = ff.saveFile(PathOf(kJ2k).c_str(), EXS_JPEG2000LosslessOnly).good();
    } else {
        bOk = false;
    }
    delete pSequence;
    RunTool("rm -rf '" + strFolder + "'");
    return bOk;
}

// Makes the missing files: four by the toolkit, big endian and deflated by
// DCMTK's dcmconv from the explicit little-endian file, JPEG 2000 from slices
// coded by opj_compress.
bool EnsureFiles()
{
    static int nState = 0; // 0: not checked, 1: ready, 2: failed
    if (nState) return nState == 1;
    nState = 2;
    ::mkdir(Folder().c_str(), 0755);
    bool bMissing = false;
    for (int i = 0; i < kJ2k; ++i) bMissing = bMissing || FileSize(PathOf(Syntax(i))) == 0;
    if (bMissing) {
        std::fprintf(stderr, "making the CT files in %s ...\n", Folder().c_str());
        const Sample s = InChild([] { return MakeToolkitFiles() ? 0.0 : -1.0; });
        if (!s.bOk) return false;
        const std::string strIn = PathOf(kExplicit);
        if (!RunTool("dcmconv +tb '" + strIn + "' '" + PathOf(kBigEndian) + "'")) return false;
        if (!RunTool("dcmconv +td '" + strIn + "' '" + PathOf(kDeflated) + "'")) return false;
    }
    if (FileSize(PathOf(kJ2k)) == 0) {
        std::fprintf(stderr, "making the JPEG 2000 file in %s ...\n", Folder().c_str());
        const Sample j = InChild([] { return MakeJpeg2000File() ? 0.0 : -1.0; });
        if (!j.bOk) return false;
    }
    nState = 1;
    return true;
}

// ---------------------------------------------------------------- readers

// The decoded pixels must be the written ones (checked after the timed part).
bool SamePixels(AttributeManager& m)
{
    const AttributePixelData* p = nullptr;
    m.FindAttribute(p);
    if (!p || !p->GetUnsigned16() || p->GetUnsigned16()->GetSize() != kFrames) return false;
    std::vector<std::uint16_t> expected(std::size_t(kSide) * kSide);
    for (std::uint32_t f : {0u, 1u, kFrames / 2, kFrames - 1}) {
        FillSlice(expected.data(), f);
        if (std::memcmp(p->GetUnsigned16()->GetSlice(f)->GetBuffer(), expected.data(), expected.size() * 2) != 0)
            return false;
    }
    return true;
}

// DicosFile::Read of the file; touches the first and last slice. The codec pool
// at hardware concurrency.
double ToolkitReadFile(Syntax n)
{
    SetCodecThreadCount(0);
    MarkBase();
    const double t0 = Now();
    AttributeManager m;
    ErrorLog log;
    if (!DicosFile::Read(Filename(PathOf(n)), log, m)) {
        std::fprintf(stderr, "%s\n", ToUTF8(log.GetErrorLog()).c_str());
        return -1;
    }
    const AttributePixelData* p = nullptr;
    m.FindAttribute(p);
    if (!p || !p->GetUnsigned16() || p->GetUnsigned16()->GetSize() != kFrames) return -1;
    benchmark::DoNotOptimize(p->GetUnsigned16()->GetSlice(kFrames - 1)->GetBuffer()[0]);
    const double d = Now() - t0;
    return SamePixels(m) ? d : -1;
}

// The same with frames decoded one after the other on the calling thread.
double ToolkitReadFile1(Syntax n)
{
    SetCodecThreadCount(1);
    MarkBase();
    const double t0 = Now();
    AttributeManager m;
    ErrorLog log;
    if (!DicosFile::Read(Filename(PathOf(n)), log, m)) {
        std::fprintf(stderr, "%s\n", ToUTF8(log.GetErrorLog()).c_str());
        return -1;
    }
    const double d = Now() - t0;
    return SamePixels(m) ? d : -1;
}

// The copying limit: the file's bytes by read(2) into fresh memory mapped in huge
// pages, then one pass over the pixels.
double LimitReadFile(Syntax n)
{
    MarkBase();
    const double t0 = Now();
    const int fd = ::open(PathOf(n).c_str(), O_RDONLY);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    const std::size_t nSize = std::size_t(st.st_size);
    const std::size_t nHuge = 2u << 20;
    const std::size_t nRounded = (nSize + nHuge - 1) & ~(nHuge - 1);
    void* pMap = ::mmap(nullptr, nRounded + nHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMap == MAP_FAILED) return -1;
    unsigned char* p = reinterpret_cast<unsigned char*>((std::uintptr_t(pMap) + nHuge - 1) & ~std::uintptr_t(nHuge - 1));
    ::madvise(p, nRounded, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(p, nRounded, MADV_POPULATE_WRITE);
#endif
    std::size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t r = ::read(fd, p + nDone, nSize - nDone);
        if (r <= 0) return -1;
        nDone += std::size_t(r);
    }
    ::close(fd);
    // The pixels are the last kPixelBytes of the file in these syntaxes.
    const std::uint16_t* pPixels = reinterpret_cast<const std::uint16_t*>(p + nSize - kPixelBytes);
    std::uint64_t nSum = 0;
    for (std::size_t i = 0; i < kPixelBytes / 2; ++i) nSum += pPixels[i];
    benchmark::DoNotOptimize(nSum);
    const double d = Now() - t0;
    ::munmap(pMap, nRounded + nHuge);
    return d;
}

double ToolkitReadMemory(Syntax n)
{
    const std::string strPath = PathOf(n);
    MemoryBuffer bytes;
    {
        std::ifstream in(strPath, std::ios::binary);
        const std::uint64_t nSize = FileSize(strPath);
        if (!bytes.GrowTo(nSize) || !in.read(reinterpret_cast<char*>(bytes.GetData()), std::streamsize(nSize)))
            return -1;
    }
    MarkBase();
    const double t0 = Now();
    AttributeManager m;
    ErrorLog log;
    if (!DicosFile::Read(bytes, log, m)) {
        std::fprintf(stderr, "%s\n", ToUTF8(log.GetErrorLog()).c_str());
        return -1;
    }
    const AttributePixelData* p = nullptr;
    m.FindAttribute(p);
    if (!p || !p->GetUnsigned16() || p->GetUnsigned16()->GetSize() != kFrames) return -1;
    benchmark::DoNotOptimize(p->GetUnsigned16()->GetSlice(kFrames - 1)->GetBuffer()[0]);
    const double d = Now() - t0;
    return SamePixels(m) ? d : -1;
}

// DCMTK's decoders take the frame count as a string or signed value; a DICOS
// file carries Number of Frames as US, which they cannot read: it is given to
// them as IS (outside the timed part it would be the same few microseconds).
void DcmtkNumberOfFramesAsIS(DcmDataset& ds)
{
    Uint16 nFrames = 0;
    if (ds.findAndGetUint16(DCM_NumberOfFrames, nFrames).good())
        ds.putAndInsertString(DCM_NumberOfFrames, std::to_string(nFrames).c_str());
}

bool DcmtkPixels(DcmDataset& ds)
{
    static bool bRegistered = false;
    if (!bRegistered) {
        DJDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
        bRegistered = true;
    }
    const E_TransferSyntax xfer = ds.getOriginalXfer();
    if (xfer == EXS_JPEGProcess14SV1 || xfer == EXS_RLELossless) {
        DcmtkNumberOfFramesAsIS(ds);
        if (ds.chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad()) return false;
    }
    const Uint16* p = nullptr;
    unsigned long nCount = 0;
    if (ds.findAndGetUint16Array(DCM_PixelData, p, &nCount).bad() || !p) return false;
    if (nCount * 2 != kPixelBytes) return false;
    benchmark::DoNotOptimize(p[nCount - 1]);
    return true;
}


// One codestream into 16-bit samples at pOut.
bool OpenJpegDecode(const Uint8* pCode, std::size_t nCode, std::uint16_t* pOut, std::size_t nPixels)
{
    opj_codec_t* pCodec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(pCodec, &parameters);
    MemorySource source{pCode, nCode, 0};
    opj_stream_t* pStream = OpenMemoryStream(source);
    opj_image_t* pImage = nullptr;
    bool bOk = opj_read_header(pStream, pCodec, &pImage) && opj_decode(pCodec, pStream, pImage) &&
               opj_end_decompress(pCodec, pStream) && pImage->numcomps == 1 &&
               std::size_t(pImage->comps[0].w) * pImage->comps[0].h == nPixels;
    if (bOk)
        for (std::size_t i = 0; i < nPixels; ++i) pOut[i] = static_cast<std::uint16_t>(pImage->comps[0].data[i]);
    if (pImage) opj_image_destroy(pImage);
    opj_stream_destroy(pStream);
    opj_destroy_codec(pCodec);
    return bOk;
}

// DCMTK reads the file; OpenJPEG decodes its frames one after the other.
double DcmtkOpenJpegReadFile(Syntax n)
{
    MarkBase();
    const double t0 = Now();
    DcmFileFormat ff;
    if (ff.loadFile(PathOf(n).c_str()).bad()) return -1;
    DcmElement* pElement = nullptr;
    if (ff.getDataset()->findAndGetElement(DCM_PixelData, pElement).bad()) return -1;
    DcmPixelData* pPixel = dynamic_cast<DcmPixelData*>(pElement);
    DcmPixelSequence* pSequence = nullptr;
    E_TransferSyntax xfer = EXS_Unknown;
    const DcmRepresentationParameter* pParam = nullptr;
    if (!pPixel) return -1;
    pPixel->getOriginalRepresentationKey(xfer, pParam);
    if (pPixel->getEncapsulatedRepresentation(xfer, pParam, pSequence).bad() || !pSequence) return -1;
    const std::size_t nSlice = std::size_t(kSide) * kSide;
    std::vector<std::uint16_t> pixels(nSlice * kFrames);
    if (pSequence->card() != kFrames + 1) return -1;
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        DcmPixelItem* pItem = nullptr;
        Uint8* pCode = nullptr;
        if (pSequence->getItem(pItem, f + 1).bad() || pItem->getUint8Array(pCode).bad()) return -1;
        if (!OpenJpegDecode(pCode, pItem->getLength(), pixels.data() + f * nSlice, nSlice)) return -1;
    }
    benchmark::DoNotOptimize(pixels.back());
    const double d = Now() - t0;
    std::vector<std::uint16_t> expected(nSlice);
    FillSlice(expected.data(), kFrames - 1);
    return std::memcmp(expected.data(), pixels.data() + (kFrames - 1) * nSlice, nSlice * 2) == 0 ? d : -1;
}

double DcmtkReadFile(Syntax n)
{
    if (n == kJ2k) return DcmtkOpenJpegReadFile(n);
    MarkBase();
    const double t0 = Now();
    DcmFileFormat ff;
    if (ff.loadFile(PathOf(n).c_str()).bad() || !DcmtkPixels(*ff.getDataset())) return -1;
    return Now() - t0;
}

double DcmtkReadMemory(Syntax n)
{
    const std::string strPath = PathOf(n);
    const std::uint64_t nSize = FileSize(strPath);
    std::vector<char> bytes(nSize);
    {
        std::ifstream in(strPath, std::ios::binary);
        if (!in.read(bytes.data(), std::streamsize(nSize))) return -1;
    }
    MarkBase();
    const double t0 = Now();
    DcmInputBufferStream in;
    in.setBuffer(bytes.data(), offile_off_t(nSize));
    in.setEos();
    DcmFileFormat ff;
    ff.transferInit();
    const OFCondition c = ff.read(in);
    ff.transferEnd();
    if (c.bad() || !DcmtkPixels(*ff.getDataset())) return -1;
    return Now() - t0;
}

// ---------------------------------------------------------------- benchmarks

void Report(benchmark::State& state, Syntax n, double dMin, double dExtra)
{
    const double dFile = double(FileSize(PathOf(n))) / (1024.0 * 1024.0);
    const double dPixels = double(kPixelBytes) / (1024.0 * 1024.0);
    state.counters["min_ms"] = dMin * 1000.0;
    state.counters["extra_MB"] = dExtra;
    state.counters["file_MB"] = dFile;
    state.counters["pixel_MB"] = dPixels;
    state.counters["bound_MB"] = dFile + dPixels;
    state.SetLabel(kNames[n]);
}

template <double (*Reader)(Syntax)>
void BM_Read(benchmark::State& state)
{
    const Syntax n = Syntax(state.range(0));
    if (!EnsureFiles()) {
        state.SkipWithError("could not make the CT files");
        return;
    }
    double dMin = 1e30, dExtra = 0;
    for (auto _ : state) {
        const Sample s = InChild([n] { return Reader(n); });
        if (!s.bOk) {
            state.SkipWithError("read failed");
            return;
        }
        state.SetIterationTime(s.dSeconds);
        dMin = std::min(dMin, s.dSeconds);
        dExtra = std::max(dExtra, s.dExtraMB);
    }
    Report(state, n, dMin, dExtra);
}

void BM_Pydicom_ReadFile(benchmark::State& state)
{
    const Syntax n = Syntax(state.range(0));
    if (!EnsureFiles()) {
        state.SkipWithError("could not make the CT files");
        return;
    }
    std::string strScript = __FILE__;
    strScript = strScript.substr(0, strScript.find_last_of('/') + 1) + "read_road_pydicom.py";
    const int nRepeats = n >= kDeflated ? 2 : 4;
    const std::string strCommand = "timeout 900 /usr/bin/python3 '" + strScript + "' '" + PathOf(n) + "' " +
                                   std::to_string(nRepeats) + " 2>&1";
    for (auto _ : state) {
        std::FILE* pipe = ::popen(strCommand.c_str(), "r");
        char line[512] = {0};
        const bool bLine = pipe && std::fgets(line, sizeof line, pipe);
        if (pipe) ::pclose(pipe);
        double dSeconds = 0, dExtraKB = 0;
        if (!bLine || std::sscanf(line, "ok %lf %lf", &dSeconds, &dExtraKB) != 2) {
            line[std::strcspn(line, "\n")] = 0;
            state.SkipWithError(bLine ? line : "pydicom did not answer");
            return;
        }
        state.SetIterationTime(dSeconds);
        Report(state, n, dSeconds, dExtraKB / 1024.0);
    }
}

#define ZORVA_NATIVE ->Arg(kExplicit)->Arg(kImplicit)->Arg(kBigEndian)
#define ZORVA_PACKED ->Arg(kDeflated)->Arg(kJpeg)->Arg(kRle)
#define ZORVA_CODED ->Arg(kJpeg)->Arg(kRle)->Arg(kJ2k)
#define ZORVA_RUN(n) ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(n)
BENCHMARK_TEMPLATE(BM_Read, LimitReadFile)->Name("Limit_ReadFile") ZORVA_NATIVE ZORVA_RUN(7);
BENCHMARK_TEMPLATE(BM_Read, ToolkitReadFile)->Name("Toolkit_ReadFile") ZORVA_NATIVE ZORVA_RUN(7);
BENCHMARK_TEMPLATE(BM_Read, DcmtkReadFile)->Name("Dcmtk_ReadFile") ZORVA_NATIVE ZORVA_RUN(7);
BENCHMARK(BM_Pydicom_ReadFile)->Name("Pydicom_ReadFile") ZORVA_NATIVE ZORVA_RUN(1);
BENCHMARK_TEMPLATE(BM_Read, ToolkitReadFile)->Name("Toolkit_ReadFile") ZORVA_PACKED->Arg(kJ2k) ZORVA_RUN(3);
BENCHMARK_TEMPLATE(BM_Read, ToolkitReadFile1)->Name("Toolkit1_ReadFile") ZORVA_CODED ZORVA_RUN(3);
BENCHMARK_TEMPLATE(BM_Read, DcmtkReadFile)->Name("Dcmtk_ReadFile") ZORVA_PACKED->Arg(kJ2k) ZORVA_RUN(3);
BENCHMARK(BM_Pydicom_ReadFile)->Name("Pydicom_ReadFile") ZORVA_PACKED ZORVA_RUN(1);
BENCHMARK_TEMPLATE(BM_Read, ToolkitReadMemory)->Name("Toolkit_ReadMemory") ZORVA_NATIVE ZORVA_RUN(7);
BENCHMARK_TEMPLATE(BM_Read, DcmtkReadMemory)->Name("Dcmtk_ReadMemory") ZORVA_NATIVE ZORVA_RUN(7);

} // namespace
