// The fallback rule shared by the allocators of Utils::APIAllocators, which are
// defined in the layers of the classes they construct.
#ifndef ZORVA_CORE_UTILSALLOCATE_H
#define ZORVA_CORE_UTILSALLOCATE_H

namespace ZORVA {
namespace Utils {
namespace AllocateDetail {

// Plain construction; null when allocation or construction throws.
template <typename T>
T* Construct()
{
    try {
        return new T();
    } catch (...) {
        return nullptr;
    }
}

// Fallback for a class whose constructor is not available yet.
template <typename T>
T* NotAvailable()
{
    return nullptr;
}

// Calls the callback when it is set; a callback that throws falls back on
// plain construction, one that returns null yields null.
template <typename T, typename PFN, typename FALLBACK>
T* Allocate(PFN pfn, FALLBACK fallback)
{
    if (pfn != nullptr) {
        try {
            return pfn();
        } catch (...) {
        }
    }
    return fallback();
}

}  // namespace AllocateDetail
}  // namespace Utils
}  // namespace ZORVA

#endif
