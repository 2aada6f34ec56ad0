#ifndef ZORVA_BENCH_COUNTINGNEW_H
#define ZORVA_BENCH_COUNTINGNEW_H

// Replaces the program's global operator new and delete by malloc and free that count
// what is allocated: every allocation, and apart those of ZORVA_COUNTING_LARGE bytes or
// more (64 KiB unless the includer defines it first) with their bytes. Include it in
// exactly one file of a program (a benchmark, or a test that counts allocations).

#include <atomic>
#include <cstdlib>
#include <new>

#ifndef ZORVA_COUNTING_LARGE
#define ZORVA_COUNTING_LARGE (64u << 10)
#endif

namespace CountingNew {

inline std::atomic<unsigned long long> g_nAllocations{0};
inline std::atomic<unsigned long long> g_nLarge{0};
inline std::atomic<unsigned long long> g_nLargeBytes{0};

// Counts of the program so far.
inline unsigned long long Allocations() { return g_nAllocations.load(std::memory_order_relaxed); }
inline unsigned long long LargeAllocations() { return g_nLarge.load(std::memory_order_relaxed); }
inline unsigned long long LargeBytes() { return g_nLargeBytes.load(std::memory_order_relaxed); }

inline void* Allocate(std::size_t nSize)
{
    g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    if (nSize >= ZORVA_COUNTING_LARGE) {
        g_nLarge.fetch_add(1, std::memory_order_relaxed);
        g_nLargeBytes.fetch_add(nSize, std::memory_order_relaxed);
    }
    return std::malloc(nSize ? nSize : 1);
}

}  // namespace CountingNew

// Every allocation and release of the program goes through malloc and free here; the
// compiler's pairing check does not see that the two sides are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t nSize)
{
    if (void* p = CountingNew::Allocate(nSize))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t nSize)
{
    if (void* p = CountingNew::Allocate(nSize))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept { return CountingNew::Allocate(nSize); }
void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept { return CountingNew::Allocate(nSize); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif  // ZORVA_BENCH_COUNTINGNEW_H
