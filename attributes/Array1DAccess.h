#ifndef ZORVA_ATTRIBUTES_ARRAY1DACCESS_H
#define ZORVA_ATTRIBUTES_ARRAY1DACCESS_H

// Hands the storage of one Array1D to another without copying an element:
// the four fields (buffer, size, capacity, ownership) change hands directly.

#include "memory/Array1D.h"

namespace ZORVA {
namespace AttributeDetail {

template <typename T>
class Array1DAccess : public Array1D<T>
{
public:
    /// dst releases its own storage (virtual FreeMemory), then takes src's; src ends empty.
    static void MoveStorage(Array1D<T>& dst, Array1D<T>& src)
    {
        if (&dst == &src) return;
        T* Array1D<T>::*pBuffer = &Array1DAccess::m_pBuffer;
        std::uint32_t Array1D<T>::*pSize = &Array1DAccess::m_nSize;
        std::uint32_t Array1D<T>::*pCapacity = &Array1DAccess::m_nCapacity;
        bool Array1D<T>::*pOwns = &Array1DAccess::m_bOwnsBuffer;
        dst.FreeMemory();
        dst.*pBuffer = src.*pBuffer;
        dst.*pSize = src.*pSize;
        dst.*pCapacity = src.*pCapacity;
        dst.*pOwns = src.*pOwns;
        src.*pBuffer = nullptr;
        src.*pSize = 0;
        src.*pCapacity = 0;
        src.*pOwns = false;
    }

    /// True when the array owns its storage.
    static bool OwnsStorage(const Array1D<T>& a)
    {
        bool Array1D<T>::*pOwns = &Array1DAccess::m_bOwnsBuffer;
        return a.*pOwns;
    }
};

template <typename T>
inline void MoveArrayStorage(Array1D<T>& dst, Array1D<T>& src)
{
    Array1DAccess<T>::MoveStorage(dst, src);
}

/// Makes dst a copy of src (nothing when both are the same array); on failure dst is empty.
template <typename T>
inline void AssignArray(Array1D<T>& dst, const Array1D<T>& src)
{
    if (&dst == &src) return;
    dst = src;
}

} // namespace AttributeDetail
} // namespace ZORVA

#endif
