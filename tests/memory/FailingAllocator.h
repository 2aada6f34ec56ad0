#ifndef ZORVA_TESTS_MEMORY_FAILINGALLOCATOR_H
#define ZORVA_TESTS_MEMORY_FAILINGALLOCATOR_H

#include <cstddef>

// The test program replaces the global allocation functions (on top of malloc and
// free) so that tests can make the non-throwing allocations of at least a given size
// fail, the way an exhausted heap would.
namespace FailingAllocator {

void SetLimit(std::size_t nFailAtOrAbove);
void ClearLimit();

class ScopedLimit
{
public:
    explicit ScopedLimit(std::size_t nFailAtOrAbove) { SetLimit(nFailAtOrAbove); }
    ~ScopedLimit() { ClearLimit(); }
};

// The same for the throwing allocations (plain new and new[]): those of at least the
// given size throw std::bad_alloc. Keep test assertions outside such a scope.
void SetThrowingLimit(std::size_t nFailAtOrAbove);
void ClearThrowingLimit();

class ScopedThrowingLimit
{
public:
    explicit ScopedThrowingLimit(std::size_t nFailAtOrAbove) { SetThrowingLimit(nFailAtOrAbove); }
    ~ScopedThrowingLimit() { ClearThrowingLimit(); }
};

} // namespace FailingAllocator

#endif
