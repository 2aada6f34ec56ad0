// Frame codecs on 512 x 512 16-bit frames: JPEG lossless and RLE encode and decode,
// JPEG 2000 decode (the codestream is made once with OpenJPEG's opj_compress).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <openjpeg.h>

#include "bench/OpenJpegMemorySource.h"

#include "dicosfile/codecs/Codecs.h"

using namespace ZORVA;

namespace {

const std::uint16_t kSide = 512;

// A CT-like slice: a bright disc with structure and noise on a dark background, 12 bits.
const std::vector<std::uint16_t>& Slice()
{
    static std::vector<std::uint16_t> samples = [] {
        std::vector<std::uint16_t> s(static_cast<std::size_t>(kSide) * kSide);
        std::mt19937 rng(42);
        std::normal_distribution<double> noise(0.0, 12.0);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double dx = x - 256.0, dy = y - 256.0;
                const double r = std::sqrt(dx * dx + dy * dy);
                double v = r < 220 ? 1000.0 + 300.0 * std::sin(x / 23.0) * std::cos(y / 31.0) : 24.0;
                if (r < 60)
                    v += 1500.0;
                v += noise(rng);
                s[static_cast<std::size_t>(y) * kSide + x] = static_cast<std::uint16_t>(v < 0 ? 0 : (v > 4095 ? 4095 : v));
            }
        }
        return s;
    }();
    return samples;
}

void FrameBuffer(MemoryBuffer& frame)
{
    const auto& s = Slice();
    frame.GrowTo(s.size() * 2);
    std::memcpy(frame.GetData(), s.data(), s.size() * 2);
}

void BM_JpegLosslessEncode16(benchmark::State& state)
{
    MemoryBuffer frame, out;
    FrameBuffer(frame);
    for (auto _ : state) {
        if (!EncodeJPEGLossless16Bit(frame, kSide, kSide, 1, out))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * frame.GetSize());
    state.counters["ratio"] = static_cast<double>(frame.GetSize()) / static_cast<double>(out.GetSize());
}
BENCHMARK(BM_JpegLosslessEncode16)->Unit(benchmark::kMillisecond);

void BM_JpegLosslessDecode16(benchmark::State& state)
{
    MemoryBuffer frame, coded, out;
    FrameBuffer(frame);
    if (!EncodeJPEGLossless16Bit(frame, kSide, kSide, 1, coded)) {
        state.SkipWithError("encode failed");
        return;
    }
    for (auto _ : state) {
        std::uint32_t w = kSide, h = kSide, n = 1;
        if (!DecodeJPEG16Bit(coded, static_cast<std::uint32_t>(coded.GetSize()), out, w, h, n, nullptr))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * frame.GetSize());
}
BENCHMARK(BM_JpegLosslessDecode16)->Unit(benchmark::kMillisecond);

void BM_RleEncode16(benchmark::State& state)
{
    MemoryBuffer frame, out;
    FrameBuffer(frame);
    for (auto _ : state) {
        if (!EncodeRLE(frame, kSide, kSide, 1, 2, out))
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * frame.GetSize());
    state.counters["ratio"] = static_cast<double>(frame.GetSize()) / static_cast<double>(out.GetSize());
}
BENCHMARK(BM_RleEncode16)->Unit(benchmark::kMillisecond);

void BM_RleDecode16(benchmark::State& state)
{
    MemoryBuffer frame, coded, out;
    FrameBuffer(frame);
    if (!EncodeRLE(frame, kSide, kSide, 1, 2, coded)) {
        state.SkipWithError("encode failed");
        return;
    }
    for (auto _ : state) {
        if (!DecodeRLE(coded, static_cast<std::uint32_t>(coded.GetSize()), out, kSide, kSide, 1, false, 16, nullptr))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * frame.GetSize());
}
BENCHMARK(BM_RleDecode16)->Unit(benchmark::kMillisecond);

// The slice as a lossless J2K codestream, made by opj_compress in a temp folder.
bool MakeCodestream(std::vector<unsigned char>& codestream)
{
    char folder[] = "/tmp/zorva-bench-codecs-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return false;
    const std::string raw = std::string(folder) + "/slice.rawl", j2k = std::string(folder) + "/slice.j2k";
    {
        std::ofstream file(raw, std::ios::binary);
        file.write(reinterpret_cast<const char*>(Slice().data()), static_cast<std::streamsize>(Slice().size() * 2));
    }
    const std::string command = "timeout 60 opj_compress -i " + raw + " -o " + j2k + " -F 512,512,1,12,u > /dev/null 2>&1";
    const bool bOk = std::system(command.c_str()) == 0;
    if (bOk) {
        std::ifstream file(j2k, std::ios::binary);
        codestream.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(raw.c_str());
    std::remove(j2k.c_str());
    std::remove(folder);
    return bOk && !codestream.empty();
}

void BM_Jpeg2000Decode16(benchmark::State& state)
{
    std::vector<unsigned char> codestream;
    if (!MakeCodestream(codestream)) {
        state.SkipWithError("opj_compress is not available");
        return;
    }
    MemoryBuffer coded, out;
    coded.GrowTo(codestream.size());
    std::memcpy(coded.GetData(), codestream.data(), codestream.size());
    for (auto _ : state) {
        if (!DecodeJPEG2000(coded, static_cast<std::uint32_t>(codestream.size()), out, kSide, kSide, 1, false, 16,
                            nullptr))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide * 2);
}
BENCHMARK(BM_Jpeg2000Decode16)->Unit(benchmark::kMillisecond);

// The same codestream through OpenJPEG's own interface, to 16-bit samples: the
// reference for the toolkit's decoder, which adds its checks and the layout.

bool OpenJpegDecode(const std::vector<unsigned char>& codestream, std::vector<std::uint16_t>& pixels)
{
    opj_codec_t* pCodec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(pCodec, &parameters);
    MemorySource source{codestream.data(), codestream.size(), 0};
    opj_stream_t* pStream = OpenMemoryStream(source);
    opj_image_t* pImage = nullptr;
    bool bOk = opj_read_header(pStream, pCodec, &pImage) && opj_decode(pCodec, pStream, pImage) &&
               opj_end_decompress(pCodec, pStream) && pImage->numcomps == 1;
    if (bOk) {
        const std::size_t n = std::size_t(pImage->comps[0].w) * pImage->comps[0].h;
        pixels.resize(n);
        for (std::size_t i = 0; i < n; ++i) pixels[i] = static_cast<std::uint16_t>(pImage->comps[0].data[i]);
    }
    if (pImage) opj_image_destroy(pImage);
    opj_stream_destroy(pStream);
    opj_destroy_codec(pCodec);
    return bOk;
}

void BM_Jpeg2000DecodeOpenJpeg16(benchmark::State& state)
{
    std::vector<unsigned char> codestream;
    if (!MakeCodestream(codestream)) {
        state.SkipWithError("opj_compress is not available");
        return;
    }
    std::vector<std::uint16_t> pixels;
    for (auto _ : state) {
        if (!OpenJpegDecode(codestream, pixels)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide * 2);
}
BENCHMARK(BM_Jpeg2000DecodeOpenJpeg16)->Unit(benchmark::kMillisecond);

} // namespace
