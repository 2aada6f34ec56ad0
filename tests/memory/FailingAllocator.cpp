#include "FailingAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_nFailAtOrAbove{SIZE_MAX};
std::atomic<std::size_t> g_nThrowAtOrAbove{SIZE_MAX};

void* Allocate(std::size_t n)
{
    return std::malloc(n == 0 ? 1 : n);
}

void* AllocateOrThrow(std::size_t n)
{
    if (n >= g_nThrowAtOrAbove.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    void* p = Allocate(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* AllocateNothrow(std::size_t n)
{
    if (n >= g_nFailAtOrAbove.load(std::memory_order_relaxed))
        return nullptr;
    return Allocate(n);
}
} // namespace

namespace FailingAllocator {
void SetLimit(std::size_t nFailAtOrAbove)
{
    g_nFailAtOrAbove.store(nFailAtOrAbove);
}
void ClearLimit()
{
    g_nFailAtOrAbove.store(SIZE_MAX);
}
void SetThrowingLimit(std::size_t nFailAtOrAbove)
{
    g_nThrowAtOrAbove.store(nFailAtOrAbove);
}
void ClearThrowingLimit()
{
    g_nThrowAtOrAbove.store(SIZE_MAX);
}
} // namespace FailingAllocator

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateNothrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateNothrow(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
