// Encapsulated frames decoded and encoded on the codec thread pool: a 512 x 512 x N
// uint16 CT phantom in JPEG lossless, RLE (decode and encode) and JPEG 2000 (decode),
// with one thread and with the pool at hardware concurrency. Times are per volume.
// ZORVA_BENCH_FRAMES sets the frame count (default 400).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "memory/Array3DLarge.h"
#include "memory/Volume.h"
#include "BenchCT.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributePixelData.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "core/ThreadPool.h"

using namespace ZORVA;

namespace {

const char* const kRle = "1.2.840.10008.1.2.5";
const char* const kJpeg = "1.2.840.10008.1.2.4.70";
const char* const kJ2k = "1.2.840.10008.1.2.4.90";

std::uint32_t Frames()
{
    const char* p = std::getenv("ZORVA_BENCH_FRAMES");
    const long n = p ? std::strtol(p, nullptr, 10) : 0;
    return n > 0 ? std::uint32_t(n) : BenchCT::kFrames;
}

void Describe(AttributeManager& m, const char* pSyntax)
{
    auto us = [&](std::uint16_t e, unsigned short v) {
        Array1D<unsigned short> values(1);
        values[0] = v;
        AttributeUnsignedInt16Bit* a = new AttributeUnsignedInt16Bit(values);
        a->SetTag(0x0028, e);
        m.AddAttribute(a);
    };
    BenchCT::AddString(m, 0x0002, 0x0010, pSyntax, AttributeString::enumUI);
    BenchCT::AddString(m, 0x0028, 0x0008, std::to_string(Frames()).c_str(), AttributeString::enumIS);
    us(0x0002, 1);
    us(0x0010, BenchCT::kSide);
    us(0x0011, BenchCT::kSide);
    us(0x0100, 16);
    us(0x0101, 16);
    us(0x0102, 15);
    us(0x0103, 0);
}

AttributePixelData& Phantom()
{
    static AttributePixelData pixel;
    static bool bMade = false;
    if (!bMade) {
        pixel.AllocateUnsigned16(BenchCT::kSide, BenchCT::kSide, Frames(), 1, 0);
        for (std::uint32_t f = 0; f < Frames(); ++f) {
            MemoryBufferConst view;
            pixel.GetVolume()->GetSliceAsBuffer(view, f);
            BenchCT::FillSlice(reinterpret_cast<std::uint16_t*>(const_cast<unsigned char*>(view.GetData())), f);
        }
        bMade = true;
    }
    return pixel;
}

bool WriteStream(const char* pSyntax, MemoryFile& file)
{
    AttributeManager m;
    Describe(m, pSyntax);
    ErrorLog log;
    file.OpenReadingWriting(std::string());
    file.SetEndian(0);
    return Phantom().Write(file, log, true, m);
}

std::vector<unsigned char> Encoded(const char* pSyntax)
{
    MemoryFile file;
    SetCodecThreadCount(0);
    if (!WriteStream(pSyntax, file)) return {};
    std::vector<unsigned char> v(file.GetSize());
    file.SeekToBeginning();
    file.Read(v.data(), v.size());
    return v;
}

// One slice as a lossless J2K codestream (opj_compress in a temp folder), repeated for
// every frame of an encapsulated value.
std::vector<unsigned char> Jpeg2000Stream()
{
    char folder[] = "/tmp/zorva-bench-parallel-XXXXXX";
    if (mkdtemp(folder) == nullptr) return {};
    std::vector<std::uint16_t> slice(std::size_t(BenchCT::kSide) * BenchCT::kSide);
    BenchCT::FillSlice(slice.data(), 0);
    const std::string raw = std::string(folder) + "/slice.rawl", j2k = std::string(folder) + "/slice.j2k";
    {
        std::ofstream file(raw, std::ios::binary);
        file.write(reinterpret_cast<const char*>(slice.data()), std::streamsize(slice.size() * 2));
    }
    const std::string command =
        "timeout 60 opj_compress -i " + raw + " -o " + j2k + " -F 512,512,1,12,u > /dev/null 2>&1";
    std::vector<unsigned char> code;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(j2k, std::ios::binary);
        code.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(raw.c_str());
    std::remove(j2k.c_str());
    std::remove(folder);
    if (code.empty()) return {};
    if (code.size() % 2) code.push_back(0);
    std::vector<unsigned char> v;
    auto put16 = [&](std::uint16_t x) { v.push_back(x & 0xFF); v.push_back(x >> 8); };
    auto put32 = [&](std::uint32_t x) { put16(x & 0xFFFF); put16(x >> 16); };
    put16(0x7FE0); put16(0x0010); v.push_back('O'); v.push_back('B'); put16(0);
    put32(0xFFFFFFFF);
    put16(0xFFFE); put16(0xE000); put32(0);
    for (std::uint32_t f = 0; f < Frames(); ++f) {
        put16(0xFFFE); put16(0xE000); put32(std::uint32_t(code.size()));
        v.insert(v.end(), code.begin(), code.end());
    }
    put16(0xFFFE); put16(0xE0DD); put32(0);
    return v;
}

const std::vector<unsigned char>& Stream(const char* pSyntax)
{
    static std::vector<unsigned char> rle, jpeg, j2k;
    std::vector<unsigned char>& v = pSyntax == kRle ? rle : (pSyntax == kJpeg ? jpeg : j2k);
    if (v.empty()) v = pSyntax == kJ2k ? Jpeg2000Stream() : Encoded(pSyntax);
    return v;
}

unsigned Threads(const benchmark::State& state)
{
    return state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency()) : unsigned(state.range(0));
}

void Decode(benchmark::State& state, const char* pSyntax)
{
    const std::vector<unsigned char>& stream = Stream(pSyntax);
    if (stream.empty()) {
        state.SkipWithError("no encoded stream (opj_compress missing?)");
        return;
    }
    SetCodecThreadCount(Threads(state));
    MemoryFile file;
    file.OpenReadingWriting(std::string());
    file.SetEndian(0);
    file.Write(stream.data(), stream.size());
    for (auto _ : state) {
        AttributeManager m;
        Describe(m, pSyntax);
        file.SeekToBeginning();
        ErrorLog log;
        AttributePixelData back;
        if (!back.ReadWithVRCheck(file, log, true, &m)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back.GetVolume());
    }
    state.counters["threads"] = Threads(state);
    SetCodecThreadCount(0);
}

void Encode(benchmark::State& state, const char* pSyntax)
{
    Phantom();
    SetCodecThreadCount(Threads(state));
    for (auto _ : state) {
        MemoryFile file;
        if (!WriteStream(pSyntax, file)) state.SkipWithError("write failed");
        benchmark::DoNotOptimize(file.GetSize());
    }
    state.counters["threads"] = Threads(state);
    SetCodecThreadCount(0);
}

void BM_JpegLosslessDecode(benchmark::State& s) { Decode(s, kJpeg); }
void BM_RleDecode(benchmark::State& s) { Decode(s, kRle); }
void BM_Jpeg2000Decode(benchmark::State& s) { Decode(s, kJ2k); }
void BM_JpegLosslessEncode(benchmark::State& s) { Encode(s, kJpeg); }
void BM_RleEncode(benchmark::State& s) { Encode(s, kRle); }

} // namespace

// Argument: pool size (0 = hardware concurrency).
BENCHMARK(BM_JpegLosslessDecode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RleDecode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Jpeg2000Decode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_JpegLosslessEncode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RleEncode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
