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

} // namespace FailingAllocator

#endif
