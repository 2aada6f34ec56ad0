// The codec table of the pixel data layer and its empty default.
#include "memory/PixelCodecs.h"

#include <atomic>

namespace ZORVA {

namespace {

const PixelCodecTable g_NoCodecs;

std::atomic<const PixelCodecTable*> g_pCodecs{&g_NoCodecs};

} // namespace

const PixelCodec* PixelCodecTable::Find(TransferSyntaxCodec nFamily) const
{
    if (nFamily == TransferSyntaxCodec::None || !ppCodecs) return nullptr;
    for (std::size_t i = 0; i < nCount; ++i)
        if (ppCodecs[i] && ppCodecs[i]->Handles(nFamily)) return ppCodecs[i];
    return nullptr;
}

const PixelCodecTable& GetPixelCodecs() { return *g_pCodecs.load(std::memory_order_acquire); }

void SetPixelCodecs(const PixelCodecTable* pTable)
{
    g_pCodecs.store(pTable ? pTable : &g_NoCodecs, std::memory_order_release);
}

} // namespace ZORVA
