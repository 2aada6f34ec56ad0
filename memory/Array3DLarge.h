#ifndef ZORVA_MEMORY_ARRAY3DLARGE_H
#define ZORVA_MEMORY_ARRAY3DLARGE_H

#include <cstdint>

#include "memory/Array1D.h"
#include "memory/Array2D.h"
#include "memory/Array3DLargeBase.h"
#include "memory/MemoryPolicy.h"

namespace ZORVA {

/// A three-dimensional array held as a list of separately allocated Array2D<T> slices
/// of one width and height. The array owns the slice objects; its memory policy says
/// whether the slices own their pixel buffers.
template <typename T>
class Array3DLarge : public Array1D<Array2D<T>*>, public Array3DLargeBase
{
public:
    /// Cursor over the slice list, walking forwards or backwards.
    class Iterator
    {
    public:
        /// An iterator at the end (index -1), bound to no array.
        Iterator();
        /// An iterator at index 0 of vArray with the given direction.
        explicit Iterator(Array3DLarge& vArray, ITERATION_DIRECTION nDirection = ITERATION_DIRECTION_FORWARD);
        Iterator(const Iterator& it) = default;
        Iterator& operator=(const Iterator& it) = default;
        virtual ~Iterator();

        /// Places the iterator at index 0 of vArray, forward.
        void InitBegin(Array3DLarge& vArray);

        Iterator& operator++();
        Iterator& operator--();
        Iterator& operator+=(std::int32_t n);
        Iterator& operator-=(std::int32_t n);
        /// The slice at the position, or null.
        Array2D<T>* operator*() const;
        /// Compares the indices only.
        bool operator==(const Iterator& it) const { return m_nIndex == it.m_nIndex; }
        bool operator!=(const Iterator& it) const { return m_nIndex != it.m_nIndex; }

        std::int32_t GetIndex() const { return m_nIndex; }
        ITERATION_DIRECTION GetDirection() const { return m_nDirection; }
        Array3DLarge* GetArray() const { return m_pArray; }

    protected:
        void MoveBy(std::int64_t nSteps);

        std::int32_t m_nIndex;
        Array3DLarge* m_pArray;
        Array2D<T>** m_ppEntry;
        ITERATION_DIRECTION m_nDirection;
    };

    Array3DLarge();
    Array3DLarge(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth,
                 MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);
    Array3DLarge(const Array3DLarge& vol);
    ~Array3DLarge() override;

    Array3DLarge& operator=(const Array3DLarge& vol);
    bool operator==(const Array3DLarge& vol) const;
    bool operator!=(const Array3DLarge& vol) const;

    /// Sizes the array according to its memory policy. Under OWNS_SLICES every slice
    /// gets fresh pixels; under DOES_NOT_OWN_SLICES only room for nDepth slices is made.
    /// False when a slice could not be allocated (the array is then left empty) or the
    /// size is not supported.
    bool Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth);

    /// Appends a slice with fresh pixels; null when width or height is 0.
    Array2D<T>* AddSlice(std::uint32_t nWidth, std::uint32_t nHeight);
    /// Appends a slice laid over pSlice, which holds nWidth x nHeight elements. Under
    /// OWNS_SLICES the buffer passes to the array. Null when refused; the buffer then
    /// stays the caller's.
    Array2D<T>* AddSlice(T* pSlice, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Appends a slice sharing the pixels of pNewSlice (ownership moves under OWNS_SLICES).
    bool AddSlice(Array2D<T>* pNewSlice, ADD_SLICE_FAILURE_POLICY nFailurePolicy = EARLY_OUT,
                  const T* pfFillValue = nullptr);
    /// AddSlice for every slice of an iterator range.
    bool AddSlices(const Iterator& itStart, const Iterator& itEnd, ADD_SLICE_FAILURE_POLICY nFailurePolicy,
                   const T* pfFillValue);

    /// Appends the slice object itself; on success the array owns the object (its
    /// pixels stay as its flag says). The slice must have the array's size (an array
    /// without size takes the slice's). False, nothing changed, otherwise.
    bool TakeSlice(Array2D<T>* pSlice);

    /// True when every slice has the array's width and height and the slices lie in
    /// one pixel block, slice i at pFirst + i x nStride bytes, so that the array is
    /// also one (depth, height, width) array in place. False (nothing set) otherwise,
    /// for instance for slices added one by one.
    bool GetPixelBlock(const void*& pFirst, std::uint64_t& nStride) const;

    Array2D<T>* GetSlice(std::uint32_t nD) const;
    Array2D<T>* operator[](std::uint32_t n) const { return GetSlice(n); }

    /// Stores the policy. Switching to OWNS_SLICES gives every slice that borrows its
    /// pixels a private copy of them; switching to DOES_NOT_OWN_SLICES leaves the
    /// pixels the array already owns with the array, so every block keeps one owner.
    void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemPolicy);
    MemoryPolicy::VOLUME_MEMORY_POLICY GetMemoryPolicy() const { return m_nMemoryPolicy; }
    bool OwnsSlices() const { return m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES; }

    void Zero(const T& zero);

    std::uint32_t GetWidth() const { return m_nWidth; }
    std::uint32_t GetHeight() const { return m_nHeight; }
    std::uint32_t GetDepth() const { return this->GetSize(); }
    /// Number of debug slices added under ADD_DEBUG_SLICE.
    std::uint32_t GetNumDebugSlices() const { return m_vDebugSlices.GetSize(); }

    /// Deletes every slice; width, height, policy and the room in the slice list stay.
    void DeleteSlices();

    void FreeMemory() override;
    /// width x height x depth x element size, modulo 2^32.
    std::uint32_t GetSizeInBytes() const override;

    Iterator Begin() { return Iterator(*this); }
    Iterator End() const { return Iterator(); }

protected:
    void DeleteAllSlices();
    /// Fills the first nDepth (null) entries of the slice list with slices of the
    /// array's width and height whose pixels lie in one block at a fixed stride.
    bool CreateSlicesInOneBlock(std::uint32_t nDepth);
    bool AppendSlice(Array2D<T>* pSlice);
    bool AddDebugSlice(const T* pfFillValue);

    std::uint32_t m_nWidth;
    std::uint32_t m_nHeight;
    MemoryPolicy::VOLUME_MEMORY_POLICY m_nMemoryPolicy;
    Array1D<Array2D<T>*> m_vDebugSlices;
};

extern template class Array3DLarge<signed char>;
extern template class Array3DLarge<unsigned char>;
extern template class Array3DLarge<short>;
extern template class Array3DLarge<unsigned short>;
extern template class Array3DLarge<int>;
extern template class Array3DLarge<unsigned int>;
extern template class Array3DLarge<long>;
extern template class Array3DLarge<unsigned long>;
extern template class Array3DLarge<float>;

} // namespace ZORVA

#endif
