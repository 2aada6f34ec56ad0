#ifndef ZORVA_MEMORY_IMEMORYMANAGER_H
#define ZORVA_MEMORY_IMEMORYMANAGER_H

#include <cstdint>

#include "memory/MemoryBuffer.h"

namespace ZORVA {

/// Application hook that supplies the memory pixel slices live in.
///
/// The application owns the manager and keeps it alive while any volume or image
/// refers to it. The toolkit never deletes a manager through this interface, which is
/// why the destructor is protected and not virtual.
class IMemoryManager
{
public:
    /// Put a block of at least nSizeInBytesToAllocate bytes into mbAllocate and return
    /// true, or return false to decline (the toolkit then allocates the block itself).
    virtual bool OnAllocate(MemoryBuffer& mbAllocate, std::uint64_t nSizeInBytesToAllocate) = 0;
    /// Take back a block this manager handed out and return true, or return false.
    virtual bool OnDeallocate(MemoryBuffer& mbDeallocate) = 0;
    /// enumPolicy_DoesNotOwnData when the manager keeps ownership of its blocks,
    /// enumPolicy_OwnsData when the receiver deletes them with delete[].
    virtual MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() = 0;

    /// Fills mb with a block of at least nSizeInBytes bytes, from the manager or, when it
    /// declines, from the toolkit. False only when no block could be had.
    bool Allocate(MemoryBuffer& mb, std::uint64_t nSizeInBytes);
    /// Gives the block of mb back to the manager (or frees it by mb's own policy when the
    /// manager declines). The buffer ends empty. Always true.
    bool Deallocate(MemoryBuffer& mb);
    /// The policy of the blocks this manager hands out (0 or 1).
    MemoryBuffer::MEMORY_POLICY GetSliceMemoryPolicy();

protected:
    IMemoryManager() = default;
    IMemoryManager(const IMemoryManager&) = default;
    IMemoryManager& operator=(const IMemoryManager&) = default;
    ~IMemoryManager() = default;
};

} // namespace ZORVA

#endif
