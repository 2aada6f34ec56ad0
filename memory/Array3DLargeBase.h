#ifndef ZORVA_MEMORY_ARRAY3DLARGEBASE_H
#define ZORVA_MEMORY_ARRAY3DLARGEBASE_H

#include <cstdint>

namespace ZORVA {

/// Holds the enumeration that says what adding a slice of the wrong size does.
class Array3DLargeBase
{
public:
    enum ADD_SLICE_FAILURE_POLICY : std::uint32_t
    {
        EARLY_OUT = 0,         ///< stop and report failure
        SKIP_AND_CONTINUE = 1, ///< skip the slice, report failure, go on
        ADD_DEBUG_SLICE = 2    ///< add a placeholder slice of the array's size instead
    };
};

} // namespace ZORVA

#endif
