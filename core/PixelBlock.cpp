#include "core/PixelBlock.h"

#include "core/MemoryBuffer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ZORVA {

namespace {

const std::uint64_t kAlign = 64;
const std::uint64_t kHugePage = 2u * 1024 * 1024;

struct Block
{
    unsigned char* pBase = nullptr; // first part
    std::uint64_t nSize = 0;        // stride x count
    void* pMap = nullptr;           // the mapping (huge-page path) or null
    std::uint64_t nMapSize = 0;
    unsigned char* pHeap = nullptr; // the heap block (ordinary path) or null
    std::uint64_t nFullSize = 0;    // a growable block: stride x count (nSize is what is mapped of it)
    std::uint64_t nReferences = 0;  // under the registry's lock
};

// Blocks by the address of their first byte. Only pointers that may be parts are
// looked up once a block exists; without a live block a release costs one load.
struct Registry
{
    std::mutex lock;
    std::map<std::uintptr_t, Block*> blocks;
    std::atomic<std::uint64_t> nLive{0};
};

Registry& GetRegistry()
{
    static Registry* pRegistry = new Registry(); // never destroyed: releases may run at exit
    return *pRegistry;
}

// The block holding p, or null; the caller holds the lock.
Block* FindLocked(Registry& reg, const void* p)
{
    const std::uintptr_t n = reinterpret_cast<std::uintptr_t>(p);
    auto it = reg.blocks.upper_bound(n);
    if (it == reg.blocks.begin())
        return nullptr;
    --it;
    Block* pBlock = it->second;
    if (n - it->first >= pBlock->nSize)
        return nullptr;
    return pBlock;
}

void FreeBlock(Block* pBlock)
{
#if defined(__linux__)
    if (pBlock->pMap)
        ::munmap(pBlock->pMap, pBlock->nMapSize);
    else
#endif
        delete[] pBlock->pHeap;
    delete pBlock;
}

// Puts the block in the registry; false (the block freed) when it cannot be.
bool Register(Block* pBlock)
{
    Registry& reg = GetRegistry();
    try
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        reg.blocks.emplace(reinterpret_cast<std::uintptr_t>(pBlock->pBase), pBlock);
        reg.nLive.fetch_add(1, std::memory_order_release);
    }
    catch (...)
    {
        FreeBlock(pBlock);
        return false;
    }
    return true;
}

#if defined(__linux__)
// Whether the system gives transparent huge pages to a mapping advised for them.
bool HugePagesOffered()
{
    static const bool bOffered = [] {
        std::FILE* pFile = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
        if (!pFile)
            return false;
        char text[128] = {};
        const std::size_t nRead = std::fread(text, 1, sizeof text - 1, pFile);
        std::fclose(pFile);
        return nRead > 0 && std::strstr(text, "[never]") == nullptr;
    }();
    return bOffered;
}

// Maps the pages of [p, p + nSize) for writing; p lies on a huge-page boundary of a
// mapping advised for huge pages and the range ends within that mapping. Nothing is
// changed in the bytes. The mapping must not hold the process's address-space lock
// for long: while one thread clears a large block under it, every other thread that
// maps, unmaps or protects memory (a thread's heap growing, for one) waits, and every
// thread that asks for the lock after them. So where the system offers huge pages, a
// write that changes nothing into each huge page maps it in one page fault, which
// locks only this mapping (a page the system could not give as a huge page leaves the
// rest of its stretch to fault in as it is written); otherwise the pages are asked for
// a few MiB per call, as 4 KiB faults one by one cost much more.
void MapForWriting(unsigned char* p, std::uint64_t nSize)
{
    if (HugePagesOffered())
    {
        for (std::uint64_t i = 0; i < nSize; i += kHugePage)
            __atomic_fetch_or(p + i, static_cast<unsigned char>(0), __ATOMIC_RELAXED);
        return;
    }
    bool bPopulated = false;
#if defined(MADV_POPULATE_WRITE)
    const std::uint64_t kStep = 2 * kHugePage;
    bPopulated = true;
    for (std::uint64_t nDone = 0; nDone < nSize && bPopulated; nDone += kStep)
    {
        const std::uint64_t nPiece = nSize - nDone < kStep ? nSize - nDone : kStep;
        const std::uint64_t nWhole = (nPiece + 4095) & ~std::uint64_t(4095);
        bPopulated = ::madvise(p + nDone, nWhole, MADV_POPULATE_WRITE) == 0;
    }
#endif
    if (!bPopulated)
    {
        // Older systems: one touch per page maps it.
        const long nPage = ::sysconf(_SC_PAGESIZE);
        const std::uint64_t nStep = nPage > 0 ? static_cast<std::uint64_t>(nPage) : 4096;
        for (std::uint64_t i = 0; i < nSize; i += nStep)
            __atomic_fetch_or(p + i, static_cast<unsigned char>(0), __ATOMIC_RELAXED);
    }
}

// A mapping of nSize bytes starting on a 2 MiB boundary, advised for transparent
// huge pages and mapped in one call; null when the system refuses the mapping.
unsigned char* MapHuge(std::uint64_t nSize, bool bPrefault, void*& pMap, std::uint64_t& nMapSize)
{
    const std::uint64_t nRounded = (nSize + kHugePage - 1) & ~(kHugePage - 1);
    const std::uint64_t nReserve = nRounded + kHugePage;
    void* p = ::mmap(nullptr, nReserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const std::uintptr_t nStart = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t nAligned = (nStart + kHugePage - 1) & ~(kHugePage - 1);
    // Give back the unaligned head and the tail beyond the rounded size.
    if (nAligned > nStart)
        ::munmap(p, nAligned - nStart);
    const std::uintptr_t nEnd = nStart + nReserve;
    if (nEnd > nAligned + nRounded)
        ::munmap(reinterpret_cast<void*>(nAligned + nRounded), nEnd - (nAligned + nRounded));
    unsigned char* pBase = reinterpret_cast<unsigned char*>(nAligned);
    pMap = pBase;
    nMapSize = nRounded;
#if defined(MADV_HUGEPAGE)
    ::madvise(pBase, nRounded, MADV_HUGEPAGE); // only advice: ignored where unknown
#endif
    if (bPrefault)
        MapForWriting(pBase, nRounded);
    return pBase;
}
#endif

} // namespace

std::uint64_t PixelBlock::Stride(std::uint64_t nPartSize)
{
    if (nPartSize > UINT64_MAX - (kAlign - 1))
        return 0;
    return (nPartSize + kAlign - 1) & ~(kAlign - 1);
}

unsigned char* PixelBlock::Allocate(std::uint64_t nPartSize, std::uint32_t nCount)
{
    return Allocate(nPartSize, nCount, true);
}

unsigned char* PixelBlock::Allocate(std::uint64_t nPartSize, std::uint32_t nCount, bool bPrefault)
{
    if (nPartSize == 0 || nCount == 0)
        return nullptr;
    const std::uint64_t nStride = Stride(nPartSize);
    if (nStride == 0 || nStride > (static_cast<std::uint64_t>(PTRDIFF_MAX) - kHugePage) / nCount)
        return nullptr;
    const std::uint64_t nSize = nStride * nCount;

    Block* pBlock = new (std::nothrow) Block();
    if (!pBlock)
        return nullptr;
    unsigned char* pBase = nullptr;
#if defined(__linux__)
    if (nSize >= kHugePage)
        pBase = MapHuge(nSize, bPrefault, pBlock->pMap, pBlock->nMapSize);
#endif
    if (!pBase)
    {
        // Small volumes (and systems without the mapping) take an ordinary aligned block.
        // A large block the system would not map is not asked of the heap either: the
        // caller then allocates its parts one by one.
#if defined(__linux__)
        if (nSize >= kHugePage)
        {
            delete pBlock;
            return nullptr;
        }
#endif
        // (Through the replaceable array allocation, as the slices' own blocks.)
        pBlock->pMap = nullptr;
        pBlock->pHeap = new (std::nothrow) unsigned char[static_cast<std::size_t>(nSize + kAlign - 1)];
        if (!pBlock->pHeap)
        {
            delete pBlock;
            return nullptr;
        }
        pBase = reinterpret_cast<unsigned char*>((reinterpret_cast<std::uintptr_t>(pBlock->pHeap) + kAlign - 1) &
                                                 ~static_cast<std::uintptr_t>(kAlign - 1));
        std::memset(pBase, 0, static_cast<std::size_t>(nSize));
    }
    pBlock->pBase = pBase;
    pBlock->nSize = nSize;
    pBlock->nReferences = nCount;
    return Register(pBlock) ? pBase : nullptr;
}

#if defined(__linux__)
namespace {

// nSize rounded up to whole huge pages.
std::uint64_t RoundToHugePages(std::uint64_t nSize)
{
    return (nSize + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace
#endif

unsigned char* PixelBlock::AllocateGrowable(std::uint64_t nPartSize, std::uint32_t nCount, std::uint64_t nFirstBytes)
{
#if defined(__linux__) && defined(MREMAP_MAYMOVE) && defined(MREMAP_FIXED)
    if (nPartSize == 0 || nCount == 0)
        return nullptr;
    const std::uint64_t nStride = Stride(nPartSize);
    if (nStride == 0 || nStride > (static_cast<std::uint64_t>(PTRDIFF_MAX) - kHugePage) / nCount)
        return nullptr;
    const std::uint64_t nFull = nStride * nCount;
    std::uint64_t nFirst = nFirstBytes < nFull ? nFirstBytes : nFull;
    if (nFirst == 0)
        nFirst = 1;
    Block* pBlock = new (std::nothrow) Block();
    if (!pBlock)
        return nullptr;
    unsigned char* pBase = MapHuge(RoundToHugePages(nFirst), false, pBlock->pMap, pBlock->nMapSize);
    if (!pBase)
    {
        delete pBlock;
        return nullptr;
    }
    pBlock->pBase = pBase;
    pBlock->nFullSize = nFull;
    pBlock->nSize = pBlock->nMapSize < nFull ? pBlock->nMapSize : nFull;
    pBlock->nReferences = nCount;
    return Register(pBlock) ? pBase : nullptr;
#else
    (void)nPartSize;
    (void)nCount;
    (void)nFirstBytes;
    return nullptr;
#endif
}

unsigned char* PixelBlock::Grow(unsigned char* pBase, std::uint64_t nBytes, std::uint64_t& nMapped)
{
    nMapped = 0;
#if defined(__linux__) && defined(MREMAP_MAYMOVE) && defined(MREMAP_FIXED)
    if (!pBase)
        return nullptr;
    Registry& reg = GetRegistry();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.blocks.find(reinterpret_cast<std::uintptr_t>(pBase));
    if (it == reg.blocks.end() || it->second->nFullSize == 0 || !it->second->pMap)
        return nullptr;
    Block* pBlock = it->second;
    if (nBytes > pBlock->nFullSize)
        return nullptr;
    if (nBytes <= pBlock->nSize)
    {
        nMapped = pBlock->nSize;
        return pBase;
    }
    // At least double, so that a block grown in small steps moves only a few times.
    std::uint64_t nWanted = pBlock->nMapSize < pBlock->nFullSize / 2 ? 2 * pBlock->nMapSize : pBlock->nFullSize;
    if (nWanted < nBytes)
        nWanted = nBytes;
    const std::uint64_t nNewMap = RoundToHugePages(nWanted);
    // In place when the addresses behind the mapping are free; otherwise the pages
    // move to a fresh range that starts on a huge-page boundary (the page tables
    // move, the bytes are not copied).
    void* pNew = ::mremap(pBlock->pMap, pBlock->nMapSize, nNewMap, 0);
    if (pNew == MAP_FAILED)
    {
        const std::uint64_t nReserve = nNewMap + kHugePage;
        void* pRange = ::mmap(nullptr, nReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (pRange == MAP_FAILED)
            return nullptr;
        const std::uintptr_t nStart = reinterpret_cast<std::uintptr_t>(pRange);
        const std::uintptr_t nAligned = (nStart + kHugePage - 1) & ~(kHugePage - 1);
        if (nAligned > nStart)
            ::munmap(pRange, nAligned - nStart);
        if (nStart + nReserve > nAligned + nNewMap)
            ::munmap(reinterpret_cast<void*>(nAligned + nNewMap), nStart + nReserve - (nAligned + nNewMap));
        pNew = ::mremap(pBlock->pMap, pBlock->nMapSize, nNewMap, MREMAP_MAYMOVE | MREMAP_FIXED,
                        reinterpret_cast<void*>(nAligned));
        if (pNew == MAP_FAILED)
        {
            ::munmap(reinterpret_cast<void*>(nAligned), nNewMap);
            return nullptr;
        }
    }
#if defined(MADV_HUGEPAGE)
    ::madvise(pNew, nNewMap, MADV_HUGEPAGE); // only advice
#endif
    unsigned char* pNewBase = static_cast<unsigned char*>(pNew);
    if (pNewBase != pBase)
    {
        // The registry's entry moves with the block (its node is reused: nothing is
        // allocated, so nothing can fail once the pages have moved).
        auto node = reg.blocks.extract(it);
        node.key() = reinterpret_cast<std::uintptr_t>(pNewBase);
        reg.blocks.insert(std::move(node));
    }
    pBlock->pMap = pNew;
    pBlock->pBase = pNewBase;
    pBlock->nMapSize = nNewMap;
    pBlock->nSize = nNewMap < pBlock->nFullSize ? nNewMap : pBlock->nFullSize;
    nMapped = pBlock->nSize;
    return pNewBase;
#else
    (void)pBase;
    (void)nBytes;
    return nullptr;
#endif
}

bool PixelBlock::ReleaseIfPart(const void* p)
{
    if (!p)
        return false;
    Registry& reg = GetRegistry();
    if (reg.nLive.load(std::memory_order_acquire) == 0)
        return false;
    Block* pFree = nullptr;
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        Block* pBlock = FindLocked(reg, p);
        if (!pBlock)
            return false;
        if (--pBlock->nReferences == 0)
        {
            reg.blocks.erase(reinterpret_cast<std::uintptr_t>(pBlock->pBase));
            reg.nLive.fetch_sub(1, std::memory_order_release);
            pFree = pBlock;
        }
    }
    if (pFree)
        FreeBlock(pFree);
    return true;
}

void PixelBlock::Release(unsigned char* p)
{
    if (!p)
        return;
    if (!ReleaseIfPart(p))
        delete[] p;
}

bool PixelBlock::AddReference(const void* p)
{
    if (!p)
        return false;
    Registry& reg = GetRegistry();
    if (reg.nLive.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> guard(reg.lock);
    Block* pBlock = FindLocked(reg, p);
    if (!pBlock)
        return false;
    ++pBlock->nReferences;
    return true;
}

bool PixelBlock::Find(const void* p, const unsigned char*& pBase, std::uint64_t& nSize)
{
    if (!p)
        return false;
    Registry& reg = GetRegistry();
    if (reg.nLive.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> guard(reg.lock);
    Block* pBlock = FindLocked(reg, p);
    if (!pBlock)
        return false;
    pBase = pBlock->pBase;
    nSize = pBlock->nSize;
    return true;
}

std::uint64_t PixelBlock::GetLiveCount()
{
    return GetRegistry().nLive.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------

PixelBlockParts::~PixelBlockParts()
{
    ReleaseRest();
}

bool PixelBlockParts::Reserve(std::uint64_t nPartSize, std::uint32_t nCount, bool bPrefault)
{
    ReleaseRest();
    unsigned char* pTaken = new (std::nothrow) unsigned char[nCount > 0 ? nCount : 1]();
    if (!pTaken)
        return false;
    unsigned char* pFirst = PixelBlock::Allocate(nPartSize, nCount, bPrefault);
    if (!pFirst)
    {
        delete[] pTaken;
        return false;
    }
    Adopt(pFirst, pTaken, nPartSize, nCount, false, PixelBlock::Stride(nPartSize) * nCount);
    return true;
}

bool PixelBlockParts::ReserveMappedAsTaken(std::uint64_t nPartSize, std::uint32_t nCount)
{
#if defined(__linux__)
    // A block below one huge page comes from the heap, cleared whole anyway.
    const std::uint64_t nStride = PixelBlock::Stride(nPartSize);
    const bool bLarge = nCount > 0 && nStride != 0 && nStride >= kHugePage / nCount;
    if (!Reserve(nPartSize, nCount, !bLarge))
        return false;
    m_bMapOnTake = bLarge;
    return true;
#else
    return Reserve(nPartSize, nCount, true);
#endif
}

void PixelBlockParts::MapPart(std::uint32_t i)
{
#if defined(__linux__)
    // The block is cut into stretches of one huge page from its first byte (which
    // starts one); a stretch is mapped with the part in which it starts, so that
    // parts taken in order map each stretch once, ahead of the writes into it.
    const std::uint64_t nSize = m_nStride * m_nCount;
    const std::uint64_t nStart = i * m_nStride;
    const std::uint64_t nEnd = nStart + m_nPartSize;
    const std::uint64_t nFirst = (nStart + kHugePage - 1) & ~(kHugePage - 1);
    if (nFirst >= nEnd || nFirst >= nSize)
        return;
    const std::uint64_t nLast = ((nEnd - 1) & ~(kHugePage - 1)) + kHugePage; // end of the last stretch begun
    const std::uint64_t nStop = nLast < nSize ? nLast : nSize; // (the mapping ends on a huge page)
    MapForWriting(m_pFirst + nFirst, nStop - nFirst);
#else
    (void)i;
#endif
}

void PixelBlockParts::Adopt(unsigned char* pFirst, unsigned char* pTaken, std::uint64_t nPartSize,
                            std::uint32_t nCount, bool bGrowing, std::uint64_t nMapped)
{
    m_pFirst = pFirst;
    m_pTaken = pTaken;
    m_nPartSize = nPartSize;
    m_nStride = PixelBlock::Stride(nPartSize);
    m_nCount = nCount;
    m_bGrowing = bGrowing;
    m_nMapped = nMapped;
}

bool PixelBlockParts::ReserveGrowing(std::uint64_t nPartSize, std::uint32_t nCount, std::uint64_t nFirstBytes)
{
    // Up to this size the block is had whole (its pages still mapped as they are written).
    const std::uint64_t kWhole = 0x400000ull;
    const std::uint64_t nStride = PixelBlock::Stride(nPartSize);
    if (nCount > 0 && nStride != 0 && nStride <= kWhole / nCount)
        return Reserve(nPartSize, nCount, false);
    ReleaseRest();
    unsigned char* pTaken = new (std::nothrow) unsigned char[nCount > 0 ? nCount : 1]();
    if (!pTaken)
        return false;
    unsigned char* pFirst = PixelBlock::AllocateGrowable(nPartSize, nCount, nFirstBytes);
    std::uint64_t nMapped = 0;
    if (pFirst && !PixelBlock::Grow(pFirst, 1, nMapped))
        pFirst = nullptr; // (cannot happen: the first bytes are mapped)
    if (!pFirst)
    {
        delete[] pTaken;
        return false;
    }
    Adopt(pFirst, pTaken, nPartSize, nCount, true, nMapped);
    return true;
}

unsigned char* PixelBlockParts::Room(std::uint32_t i, std::uint64_t nBytes)
{
    if (!m_pFirst || i >= m_nCount || m_pTaken[i] || nBytes > m_nPartSize)
        return nullptr;
    if (m_bMapOnTake)
        MapPart(i);
    const std::uint64_t nEnd = i * m_nStride + nBytes;
    if (m_bGrowing && nEnd > m_nMapped)
    {
        // A block some part of which has been handed out must stay where it is.
        if (m_nTaken.load(std::memory_order_relaxed) > 0)
            return nullptr;
        std::uint64_t nMapped = 0;
        unsigned char* pFirst = PixelBlock::Grow(m_pFirst, nEnd, nMapped);
        if (!pFirst)
            return nullptr;
        m_pFirst = pFirst;
        m_nMapped = nMapped;
    }
    return m_pFirst + i * m_nStride;
}

bool PixelBlockParts::Take(std::uint32_t i, MemoryBuffer& mb, std::uint64_t nSize)
{
    if (!m_pFirst || i >= m_nCount || m_pTaken[i] || nSize > m_nPartSize)
        return false;
    if (m_bGrowing && !Room(i, m_nPartSize))
        return false;
    if (m_bMapOnTake)
        MapPart(i);
    m_pTaken[i] = 1;
    m_nTaken.fetch_add(1, std::memory_order_relaxed);
    mb.FreeMemory();
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    mb.SetBuffer(m_pFirst + i * m_nStride, m_nPartSize);
    return true;
}

void PixelBlockParts::ReleaseRest()
{
    // Each part still here holds one reference; the first byte finds the block also
    // for parts beyond what a growing block has mapped. The block goes with the last
    // reference, which is the last release here unless some part was handed out.
    for (std::uint32_t i = 0; m_pFirst && i < m_nCount; ++i)
        if (!m_pTaken[i])
            PixelBlock::ReleaseIfPart(m_pFirst);
    delete[] m_pTaken;
    m_pTaken = nullptr;
    m_pFirst = nullptr;
    m_nPartSize = 0;
    m_nStride = 0;
    m_nCount = 0;
    m_nTaken.store(0, std::memory_order_relaxed);
    m_bGrowing = false;
    m_nMapped = 0;
    m_bMapOnTake = false;
}

} // namespace ZORVA
