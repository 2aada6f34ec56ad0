// A 4096 x 4096 16-bit DX image through the DX image module: set from an array, written
// with DicosFile::Write into a memory buffer (explicit VR little endian), read back
// from the buffer, read by the module and taken out into an array again. Each
// direction is measured whole and reported in MB/s of pixel data beside memcpy of the
// same 32 MiB, so that the cost can be read as a number of image copies: one copy in
// (the array into the module) plus the encoding, one copy out (the module into the
// array) after the decoding.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "modality/dx/DXImage.h"

using namespace ZORVA;

namespace {

const std::uint32_t kSide = 4096;
const std::int64_t kImageBytes = std::int64_t(kSide) * kSide * 2;

void Fill(Array2D<unsigned short>& pixels)
{
    pixels.SetSize(kSide, kSide);
    unsigned short* p = pixels.GetBuffer();
    for (std::uint32_t i = 0; i < kSide * kSide; ++i)
        p[i] = static_cast<unsigned short>(i * 2654435761u >> 16);
}

void AddText(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, const DcsString& value,
             AttributeString::STRING_VR nVR)
{
    AttributeString attribute;
    attribute.SetTag(Tag(nGroup, nElement));
    attribute.SetValue(value, nVR);
    manager.AddAttribute(attribute);
}

void ObjectAttributes(AttributeManager& manager)
{
    AddText(manager, 0x0008, 0x0016, DcsString("1.2.840.10008.5.1.4.1.1.501.2.1"), AttributeString::enumUI);
    AddText(manager, 0x0008, 0x0018, DcsString("1.2.826.0.1.3680043.2.1125.29.9"), AttributeString::enumUI);
    AddText(manager, 0x4010, 0x103A, DcsString("V03"), AttributeString::enumCS);
    AddText(manager, 0x0008, 0x0068, DcsString("FOR PROCESSING"), AttributeString::enumCS);
}

bool Describe(DXTypes::DXImage& image)
{
    return image.SetImageInfo(kSide, kSide, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger) &&
           image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2) &&
           image.SetImageType(ImageType::enumOriginal, ImageCharacteristics::enumHighEnergy) &&
           image.SetPixelIntensityRelationship(DXTypes::DXImage::enumLin) &&
           image.SetPixelIntensityRelationshipSign(DXTypes::DXImage::enumPlusOne) &&
           image.SetRescaleType(DcsLongString("US"));
}

// Array -> module (the one copy in) -> manager (by reference) -> buffer (the encoding).
bool WriteImage(const Array2D<unsigned short>& pixels, MemoryBuffer& buffer, ErrorLog& log)
{
    DXTypes::DXImage image;
    if (!Describe(image) || !image.SetPixelData(pixels))
        return false;
    AttributeManager manager;  // destroyed before the image whose pixel data it references
    manager.SetAddByReference(true);
    ObjectAttributes(manager);
    return image.GetAttributes(manager, log) &&
           DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit);
}

// Buffer -> manager (the decoding) -> module (moved) -> array (the one copy out).
bool ReadImage(MemoryBuffer& buffer, Array2D<unsigned short>& pixels, ErrorLog& log)
{
    AttributeManager manager;
    manager.SetMoveDataOnRead(true);
    if (!DicosFile::Read(buffer, log, manager))
        return false;
    DXTypes::DXImage image;
    // The lenient read: the benchmark's data set holds the DX image module only.
    return image.UpdateAttributes(manager, log) && image.GetPixelData(pixels);
}

void Report(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * kImageBytes);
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

void BM_DXImageWriteToBuffer(benchmark::State& state)
{
    Array2D<unsigned short> pixels;
    Fill(pixels);
    for (auto _ : state) {
        MemoryBuffer buffer;
        ErrorLog log;
        if (!WriteImage(pixels, buffer, log)) {
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.GetSize());
    }
    Report(state);
}

void BM_DXImageReadFromBuffer(benchmark::State& state)
{
    Array2D<unsigned short> pixels;
    Fill(pixels);
    MemoryBuffer buffer;
    ErrorLog log;
    if (!WriteImage(pixels, buffer, log)) {
        state.SkipWithError("write failed");
        return;
    }
    Array2D<unsigned short> out;
    for (auto _ : state) {
        ErrorLog readLog;
        if (!ReadImage(buffer, out, readLog)) {
            static std::string strError;
            strError = "read failed: " + std::string(readLog.NumErrors() ? readLog.GetError(0).Get() : "");
            state.SkipWithError(strError.c_str());
            return;
        }
        benchmark::DoNotOptimize(out.GetBuffer());
    }
    if (out.GetWidth() != kSide || out.GetHeight() != kSide ||
        std::memcmp(out.GetBuffer(), pixels.GetBuffer(), kImageBytes) != 0)
        state.SkipWithError("pixels differ after the round trip");
    Report(state);
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXImageWriteToBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DXImageReadFromBuffer)->Unit(benchmark::kMillisecond);
