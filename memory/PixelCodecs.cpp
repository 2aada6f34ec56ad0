// The codec table of the pixel data layer and its refusing default.
#include "memory/PixelCodecs.h"

#include <atomic>

namespace ZORVA {

namespace {

bool NoJpegDecoder(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint32_t&, std::uint32_t&, std::uint32_t&,
                   IMemoryManager*, JPEG_COLOUR_RULE, bool& bConverted)
{
    bConverted = false;
    return false;
}
bool NoPrecisionScan(std::uint32_t&, const std::uint8_t*, std::uint64_t) { return false; }
bool NoImageDecoder(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint16_t, std::uint16_t, std::uint32_t,
                    bool, std::uint32_t, IMemoryManager*)
{
    return false;
}
bool NoJpeg2000Decoder(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint16_t, std::uint16_t, std::uint32_t,
                       bool, std::uint32_t, std::uint32_t, IMemoryManager*)
{
    return false;
}
bool NoJpegEncoder(const MemoryBuffer&, std::uint16_t, std::uint16_t, std::uint32_t, MemoryBuffer&) { return false; }
bool NoRleEncoder(const MemoryBuffer&, std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t, MemoryBuffer&)
{
    return false;
}

const PixelCodecTable g_NoCodecs = {NoJpegDecoder,     NoJpegDecoder,  NoJpegDecoder, NoPrecisionScan,
                                    NoImageDecoder,    NoJpeg2000Decoder, NoImageDecoder, NoJpegEncoder,
                                    NoJpegEncoder,     NoRleEncoder};

std::atomic<const PixelCodecTable*> g_pCodecs{&g_NoCodecs};

} // namespace

const PixelCodecTable& GetPixelCodecs() { return *g_pCodecs.load(std::memory_order_acquire); }

void SetPixelCodecs(const PixelCodecTable* pTable)
{
    g_pCodecs.store(pTable ? pTable : &g_NoCodecs, std::memory_order_release);
}

} // namespace ZORVA
