// The CT-like data set shared by the file-layer benchmarks: 512 x 512 x 400
// uint16 frames of a phantom, with the attributes the pixel reader needs.
#ifndef ZORVA_BENCH_BENCHCT_H
#define ZORVA_BENCH_BENCHCT_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/Attributes.h"

namespace BenchCT {

const std::uint16_t kSide = 512;
const std::uint32_t kFrames = 400;
const std::uint64_t kPixelBytes = std::uint64_t(kSide) * kSide * kFrames * 2;

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline std::uint64_t StatusKB(const char* pKey)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(pKey, 0) == 0) return std::strtoull(line.c_str() + std::strlen(pKey), nullptr, 10);
    return 0;
}

// CT-like slice f: a disc with structure and noise on a dark background, 12 bits.
inline void FillSlice(std::uint16_t* p, std::uint32_t f)
{
    std::mt19937 rng(f + 1);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - 256.0, dy = y - 256.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            double v = r < 220 ? 1000.0 + 300.0 * std::sin((x + f) / 23.0) * std::cos(y / 31.0) : 24.0;
            if (r < 60) v += 1500.0;
            v += noise(rng);
            p[std::size_t(y) * kSide + x] = static_cast<std::uint16_t>(v < 0 ? 0 : (v > 4095 ? 4095 : v));
        }
}

inline void AddString(ZORVA::AttributeManager& m, std::uint16_t g, std::uint16_t e, const char* v,
                      ZORVA::AttributeString::STRING_VR vr)
{
    ZORVA::AttributeString* a = new ZORVA::AttributeString(ZORVA::DcsString(v), vr);
    a->SetTag(g, e);
    m.AddAttribute(a);
}

// Adds SOP class and instance, modality, the image pixel description (Number of
// Frames as US, as DICOS data sets carry it) and the phantom's pixel data.
inline void AddCT(ZORVA::AttributeManager& m, const char* pSopClass, const char* pSopInstance)
{
    using namespace ZORVA;
    auto us = [&](std::uint16_t e, unsigned short v) {
        Array1D<unsigned short> values(1);
        values[0] = v;
        AttributeUnsignedInt16Bit* a = new AttributeUnsignedInt16Bit(values);
        a->SetTag(0x0028, e);
        m.AddAttribute(a);
    };
    AddString(m, 0x0008, 0x0016, pSopClass, AttributeString::enumUI);
    AddString(m, 0x0008, 0x0018, pSopInstance, AttributeString::enumUI);
    AddString(m, 0x0008, 0x0060, "CT", AttributeString::enumCS);
    AddString(m, 0x0028, 0x0004, "MONOCHROME2", AttributeString::enumCS);
    us(0x0008, kFrames);
    us(0x0002, 1);
    us(0x0010, kSide);
    us(0x0011, kSide);
    us(0x0100, 16);
    us(0x0101, 16);
    us(0x0102, 15);
    us(0x0103, 0);
    AttributePixelData* pPixel = new AttributePixelData();
    pPixel->AllocateUnsigned16(kSide, kSide, kFrames, 1, 0);
    for (std::uint32_t f = 0; f < kFrames; ++f) FillSlice(pPixel->GetUnsigned16()->GetSlice(f)->GetBuffer(), f);
    m.AddAttribute(pPixel);
}

}  // namespace BenchCT

#endif
