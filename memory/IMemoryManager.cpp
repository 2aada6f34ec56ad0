#include "memory/IMemoryManager.h"

#include "core/PixelBlock.h"

namespace ZORVA {

bool IMemoryManager::Allocate(MemoryBuffer& mb, std::uint64_t nSizeInBytes)
{
    // A block the buffer already owns must not be forgotten when the hook installs its
    // own block (SetBuffer under a non-owning policy would only drop it): detach it
    // first and decide its fate after the hook has run.
    unsigned char* pOwned = nullptr;
    std::uint64_t nOwnedSize = 0;
    if (mb.OwnsData() && mb.GetData())
    {
        pOwned = mb.GetData();
        nOwnedSize = mb.GetSize();
        mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        mb.FreeMemory();
    }

    mb.SetMemoryPolicy(OnGetSliceMemoryPolicy());
    bool bAccepted = OnAllocate(mb, nSizeInBytes);
    if (bAccepted)
    {
        mb.SetMemoryPolicy(OnGetSliceMemoryPolicy());
        if (nSizeInBytes > 0 && (!mb.GetData() || mb.GetSize() < nSizeInBytes))
        {
            // The hook claimed success without a large enough block: hand back what it
            // left and fall back to the toolkit's own allocation.
            if (mb.GetData())
                Deallocate(mb);
            bAccepted = false;
        }
    }

    if (bAccepted)
    {
        PixelBlock::Release(pOwned);
        return true;
    }

    // Declined: whatever the buffer still refers to now (a borrowed block from before
    // the call, or something the hook left behind) is not ours and is only forgotten.
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mb.FreeMemory();
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (pOwned)
        mb.SetBuffer(pOwned, nOwnedSize);
    return mb.GrowTo(nSizeInBytes);
}

bool IMemoryManager::Deallocate(MemoryBuffer& mb)
{
    if (!OnDeallocate(mb))
    {
        mb.FreeMemory();
        return true;
    }
    // The manager took the block back: the buffer only forgets it.
    const MemoryBuffer::MEMORY_POLICY nPolicy = mb.GetMemoryPolicy();
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mb.FreeMemory();
    mb.SetMemoryPolicy(nPolicy);
    return true;
}

MemoryBuffer::MEMORY_POLICY IMemoryManager::GetSliceMemoryPolicy()
{
    const std::uint32_t nValue = static_cast<std::uint32_t>(OnGetSliceMemoryPolicy());
    return nValue == 0 ? MemoryBuffer::enumPolicy_DoesNotOwnData : MemoryBuffer::enumPolicy_OwnsData;
}

} // namespace ZORVA
