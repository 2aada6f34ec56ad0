#ifndef ZORVA_MEMORY_MEMORYPOLICY_H
#define ZORVA_MEMORY_MEMORYPOLICY_H

#include <cstdint>

namespace ZORVA {

namespace MemoryPolicy {

/// Whether the slices of a volume (or the pixels of an image) own their pixel buffers.
/// Signed 32-bit: the unknown policy is -1.
enum VOLUME_MEMORY_POLICY : std::int32_t
{
    MEMORY_POLICY_UNKNOWN = -1,
    DOES_NOT_OWN_SLICES = 0,
    OWNS_SLICES = 1,
    DOES_NOT_OWN_DATA = 0,
    OWNS_DATA = 1
};

/// True for 0 and 1 only (compared as unsigned, so every negative value is invalid).
inline bool IsValid(VOLUME_MEMORY_POLICY nPolicy)
{
    return static_cast<std::uint32_t>(nPolicy) <= 1u;
}

} // namespace MemoryPolicy

/// Direction of the slice iterators (signed 32-bit).
enum ITERATION_DIRECTION : std::int32_t
{
    ITERATION_DIRECTION_FORWARD = 0,
    ITERATION_DIRECTION_BACKWARD = 1,
    ITERATION_END = 2
};

} // namespace ZORVA

#endif
