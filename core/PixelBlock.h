#ifndef ZORVA_CORE_PIXELBLOCK_H
#define ZORVA_CORE_PIXELBLOCK_H

// One block of pixel memory cut into equally sized parts at a fixed stride: the
// slices of a volume that the toolkit allocates whole live in one such block, so
// that the volume is also one (depth, height, width) array and its pages are
// mapped in one go.
//
// Each part carries one reference to its block. A part is handed around as a plain
// pointer, with the owner flags the slices, arrays and memory buffers already use;
// whoever holds a part as its owner releases it with PixelBlock::Release (which
// the owners' own release paths call), and the block goes back to the system with
// its last reference. A pointer that is no part of a block is released with
// delete[], as before.

#include <atomic>
#include <cstdint>

namespace ZORVA {

class PixelBlock
{
public:
    /// Bytes from one part to the next for parts of nPartSize bytes (rounded up to
    /// 64 bytes; 0 when the rounding overflows).
    static std::uint64_t Stride(std::uint64_t nPartSize);

    /// A block of nCount parts of nPartSize bytes, part i at the result plus
    /// i x Stride(nPartSize). Every page is mapped before the call returns (in huge
    /// pages where the system offers them, a fault each, without holding up other
    /// threads' mappings; the values are zero). The block holds
    /// nCount references, one per part. Null when nPartSize or nCount is 0 or the
    /// memory cannot be had.
    static unsigned char* Allocate(std::uint64_t nPartSize, std::uint32_t nCount);
    /// Allocate, with the pages mapped only when bPrefault is set (otherwise they
    /// are mapped as they are first written).
    static unsigned char* Allocate(std::uint64_t nPartSize, std::uint32_t nCount, bool bPrefault);

    /// A block like Allocate(nPartSize, nCount, false) whose memory is mapped only as
    /// far as Grow asks, at first for (at least) nFirstBytes from its start. Its
    /// parts beyond the mapped bytes are not to be touched. Null where the system
    /// offers no such mapping or refuses it.
    static unsigned char* AllocateGrowable(std::uint64_t nPartSize, std::uint32_t nCount, std::uint64_t nFirstBytes);
    /// Maps at least nBytes from the start of the growable block at pBase (never
    /// beyond its last part), at least doubling the mapped bytes when it grows: the
    /// block may move, its bytes moved with their pages (not copied). Only while
    /// every part of the block is still with the caller. Gives the block's start
    /// and its mapped bytes (nMapped); null, the block left as it was, when the
    /// system refuses or pBase is no growable block.
    static unsigned char* Grow(unsigned char* pBase, std::uint64_t nBytes, std::uint64_t& nMapped);

    /// Drops the reference of the part p when p lies in a block and returns true
    /// (the block is released with its last reference); false, nothing done, when p
    /// is in no block.
    static bool ReleaseIfPart(const void* p);
    /// ReleaseIfPart, and delete[] of anything else (allocated as an array of bytes
    /// or of a trivially destructible type).
    static void Release(unsigned char* p);

    /// Adds a reference to the block that holds p; false when p is in no block.
    static bool AddReference(const void* p);
    /// The block that holds p: its first byte and its size in bytes (from the first
    /// part to the end of the last). False when p is in no block.
    static bool Find(const void* p, const unsigned char*& pBase, std::uint64_t& nSize);

    /// Blocks allocated and not yet released, in this process.
    static std::uint64_t GetLiveCount();
};

class MemoryBuffer;

/// The parts of one block on their way to their owners: part i goes into a memory
/// buffer that then owns it (its one reference of the block); parts never handed
/// out are released with the holder. Different parts may be taken from different
/// threads at once; one part only from one thread.
class PixelBlockParts
{
public:
    PixelBlockParts() = default;
    ~PixelBlockParts();
    PixelBlockParts(const PixelBlockParts&) = delete;
    PixelBlockParts& operator=(const PixelBlockParts&) = delete;

    /// A block of nCount parts of nPartSize bytes (PixelBlock::Allocate); parts held
    /// before are released. False, nothing held, when the block cannot be had.
    bool Reserve(std::uint64_t nPartSize, std::uint32_t nCount, bool bPrefault);
    /// Reserve for parts written whole right after they are taken, in order: the
    /// block's pages are mapped a few MiB at a time as the parts that reach them are
    /// taken (or given Room), not all up front. The memory is then cleared just before
    /// it is written, and other threads that map or unmap memory meanwhile are not
    /// held up for as long as a whole block takes to clear. A part taken out of order
    /// is mapped as it is written. False, nothing held, when the block cannot be had.
    bool ReserveMappedAsTaken(std::uint64_t nPartSize, std::uint32_t nCount);
    /// Reserve, with the block's memory mapped only as Room asks for it (at first
    /// nFirstBytes): the memory then follows the bytes written into it. A block of
    /// a few MiB is had whole (its pages mapped as written). False, nothing held,
    /// where no growable block can be had.
    bool ReserveGrowing(std::uint64_t nPartSize, std::uint32_t nCount, std::uint64_t nFirstBytes);
    /// Part i with (at least) its first nBytes mapped, for writing before the part is
    /// taken; null when the part is not here, nBytes passes its size, or the room
    /// cannot be had. While no part has been taken a growing block may move (the
    /// bytes written before move with it): earlier pointers are then stale.
    unsigned char* Room(std::uint32_t i, std::uint64_t nBytes);
    /// Puts part i into mb (emptied first, then owning the part, its size the part's)
    /// when part i is still here and nSize is at most the part's size; false, mb
    /// untouched, otherwise.
    bool Take(std::uint32_t i, MemoryBuffer& mb, std::uint64_t nSize);
    /// Releases every part not handed out.
    void ReleaseRest();

    std::uint32_t GetCount() const { return m_nCount; }
    std::uint64_t GetPartSize() const { return m_nPartSize; }

private:
    // Takes a block reserved for nCount parts and its taken flags.
    void Adopt(unsigned char* pFirst, unsigned char* pTaken, std::uint64_t nPartSize, std::uint32_t nCount,
               bool bGrowing, std::uint64_t nMapped);
    // A block reserved to be mapped as taken: maps the pages of part i's stretch.
    void MapPart(std::uint32_t i);

    unsigned char* m_pFirst = nullptr;
    std::uint64_t m_nPartSize = 0;
    std::uint64_t m_nStride = 0;
    std::uint32_t m_nCount = 0;
    unsigned char* m_pTaken = nullptr; // one flag per part
    std::atomic<std::uint32_t> m_nTaken{0}; // parts may be taken from several threads at once
    bool m_bGrowing = false;    // mapped only as far as m_nMapped
    std::uint64_t m_nMapped = 0;
    bool m_bMapOnTake = false;  // pages mapped as the parts are taken (ReserveMappedAsTaken)
};

} // namespace ZORVA

#endif
