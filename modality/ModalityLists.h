#pragma once
// Value and item lists of the modality modules: sizing and element-by-element comparison.

#include <cstdint>

#include "core/Array1D.h"

namespace ZORVA {
namespace ModalityLists {

// Makes the list exactly n long, keeping its buffer when it already is; false (list
// empty) when it cannot be allocated.
template <class T>
bool SizeList(Array1D<T>& values, uint32_t nSize)
{
    if (values.GetSize() == nSize)
        return true;
    values.FreeMemory();
    if (nSize != 0 && !values.SetSize(nSize, false)) {
        values.FreeMemory();
        return false;
    }
    return true;
}

// Same size and each pair of elements the same by same(a[i], b[i]).
template <class T, class Same>
bool ListsEqual(const Array1D<T>& a, const Array1D<T>& b, Same same)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

// Same size and each element equal by its operator== (so a NaN is never equal).
template <class T>
bool ListsEqual(const Array1D<T>& a, const Array1D<T>& b)
{
    return ListsEqual(a, b, [](const T& x, const T& y) { return x == y; });
}

}  // namespace ModalityLists
}  // namespace ZORVA
