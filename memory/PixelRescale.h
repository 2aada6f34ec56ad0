#ifndef ZORVA_MEMORY_PIXELRESCALE_H
#define ZORVA_MEMORY_PIXELRESCALE_H

// Internal to the memory classes: in-place linear rescaling of a pixel block.

#include <cstddef>

namespace ZORVA {
namespace PixelRescale {

/// Every element v of p[0..n) becomes v x fSlope + fIntercept, saturated to T's range.
/// 8- and 16-bit elements and floats are computed in single precision, 32- and 64-bit
/// integers in double precision. A NaN result gives 0 for integer types.
/// Instantiated for the nine element types.
template <typename T>
void Apply(T* p, std::size_t n, float fSlope, float fIntercept);

} // namespace PixelRescale
} // namespace ZORVA

#endif
