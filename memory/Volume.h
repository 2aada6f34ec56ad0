#ifndef ZORVA_MEMORY_VOLUME_H
#define ZORVA_MEMORY_VOLUME_H

#include <cstdint>

#include "core/ImplHolder.h"
#include "memory/Array3DLargeBase.h"
#include "memory/ImageDataBase.h"
#include "memory/MemoryPolicy.h"

namespace ZORVA {

class IFile;
class IMemoryManager;
class ImagePixelMacro;
class MemoryBuffer;
class MemoryBufferConst;
template <typename T> class Array1D;
template <typename T> class Array2D;
template <typename T> class Array3DLarge;

/// Three-dimensional pixel store: a stack of equally sized slices of one of the nine
/// element types, chosen at run time. The memory policy says whether the volume owns
/// the pixels of its slices or refers to memory owned elsewhere; an optional memory
/// manager takes back the slice memory the volume does not own when it is freed.
///
/// Include "memory/Array3DLarge.h" to use the typed getters.
class Volume : public ImageDataBase
{
public:
    /// Walks the slices of a volume without knowing the element type in advance.
    class SliceIterator
    {
    public:
        SliceIterator();
        explicit SliceIterator(Volume& vol);
        SliceIterator(const SliceIterator& it);
        ~SliceIterator();
        SliceIterator& operator=(const SliceIterator& it);

        /// Places the iterator at the first slice of vol; false (iterator unchanged)
        /// when vol is undefined.
        bool InitBegin(Volume& vol);

        IMAGE_DATA_TYPE GetVolumeDataType() const;
        /// The current index; -1 at the end and without position.
        std::int32_t GetCurrentSlice() const;

        Array2D<signed char>* AsSigned8();
        Array2D<unsigned char>* AsUnsigned8();
        Array2D<short>* AsSigned16();
        Array2D<unsigned short>* AsUnsigned16();
        Array2D<int>* AsSigned32();
        Array2D<unsigned int>* AsUnsigned32();
        Array2D<long>* AsSigned64();
        Array2D<unsigned long>* AsUnsigned64();
        Array2D<float>* AsFloat();
        const Array2D<signed char>* AsSigned8() const;
        const Array2D<unsigned char>* AsUnsigned8() const;
        const Array2D<short>* AsSigned16() const;
        const Array2D<unsigned short>* AsUnsigned16() const;
        const Array2D<int>* AsSigned32() const;
        const Array2D<unsigned int>* AsUnsigned32() const;
        const Array2D<long>* AsSigned64() const;
        const Array2D<unsigned long>* AsUnsigned64() const;
        const Array2D<float>* AsFloat() const;

        SliceIterator& operator++();
        SliceIterator& operator--();
        /// Postfix forms: a copy moved by one slice; this iterator stays in place.
        SliceIterator operator++(int) const;
        SliceIterator operator--(int) const;
        SliceIterator& operator+=(std::int32_t n);
        SliceIterator& operator-=(std::int32_t n);
        SliceIterator operator+(std::int32_t n) const;
        SliceIterator operator-(std::int32_t n) const;
        bool operator==(const SliceIterator& it) const;
        bool operator!=(const SliceIterator& it) const;

        class SliceIteratorImpl;

    private:
        ImplHolder<SliceIteratorImpl> m_pImpl;
    };

    Volume(IMAGE_DATA_TYPE nDataType = enumUndefinedDataType,
           MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy = MemoryPolicy::OWNS_SLICES);
    Volume(const Volume& vSrc);
    ~Volume();

    /// Deep copy of the contents and the memory policy; the memory manager is kept.
    Volume& operator=(const Volume& vSrc);
    Volume& operator=(const Array3DLarge<signed char>& vSrc);
    Volume& operator=(const Array3DLarge<unsigned char>& vSrc);
    Volume& operator=(const Array3DLarge<short>& vSrc);
    Volume& operator=(const Array3DLarge<unsigned short>& vSrc);
    Volume& operator=(const Array3DLarge<int>& vSrc);
    Volume& operator=(const Array3DLarge<unsigned int>& vSrc);
    Volume& operator=(const Array3DLarge<long>& vSrc);
    Volume& operator=(const Array3DLarge<unsigned long>& vSrc);
    Volume& operator=(const Array3DLarge<float>& vSrc);

    /// Takes over vSrc's storage, type, memory manager and policy without copying.
    bool Move(Volume& vSrc);
    /// Takes over the pixel data of an image pixel macro; false when bRequireOwnedSlices
    /// is set and the macro's frames do not own their memory. A macro without pixel data
    /// gives true and leaves this volume as it is: a caller that needs pixels checks
    /// HeldPixelDataType (memory/ImagePixelMacroBridge.h) first.
    bool Move(ImagePixelMacro& macro, bool bRequireOwnedSlices);

    bool Allocate(IMAGE_DATA_TYPE nDataType);
    /// False also when the slice memory cannot be had (the volume keeps its type and
    /// has no slices then).
    bool Allocate(IMAGE_DATA_TYPE nDataType, std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth);
    /// False also when the slice memory cannot be had (no slices then), and under an
    /// unknown memory policy, which leaves size and slices as they were.
    bool Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth);
    bool Allocate(ImagePixelMacro& macro, bool bReference);

    void FreeMemory();
    void DeleteSlices();
    IMAGE_DATA_TYPE GetImageDataType() const;

    void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);
    MemoryPolicy::VOLUME_MEMORY_POLICY GetMemoryPolicy() const;
    void SetMemoryManager(IMemoryManager* pMemoryManager);
    IMemoryManager* GetMemoryManager() const;

    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    std::int32_t GetDepth() const;
    std::int32_t GetSliceSize() const;
    std::int32_t GetSliceSizeInBytes() const;
    std::uint64_t GetSizeInBytes() const;
    std::int32_t GetCapacity() const;

    Array3DLarge<signed char>* GetSigned8();
    Array3DLarge<unsigned char>* GetUnsigned8();
    Array3DLarge<short>* GetSigned16();
    Array3DLarge<unsigned short>* GetUnsigned16();
    Array3DLarge<int>* GetSigned32();
    Array3DLarge<unsigned int>* GetUnsigned32();
    Array3DLarge<long>* GetSigned64();
    Array3DLarge<unsigned long>* GetUnsigned64();
    Array3DLarge<float>* GetFloat();
    const Array3DLarge<signed char>* GetSigned8() const;
    const Array3DLarge<unsigned char>* GetUnsigned8() const;
    const Array3DLarge<short>* GetSigned16() const;
    const Array3DLarge<unsigned short>* GetUnsigned16() const;
    const Array3DLarge<int>* GetSigned32() const;
    const Array3DLarge<unsigned int>* GetUnsigned32() const;
    const Array3DLarge<long>* GetSigned64() const;
    const Array3DLarge<unsigned long>* GetUnsigned64() const;
    const Array3DLarge<float>* GetFloat() const;
    // Second spelling of the unsigned getters.
    Array3DLarge<unsigned char>* GetUnSigned8() { return GetUnsigned8(); }
    Array3DLarge<unsigned short>* GetUnSigned16() { return GetUnsigned16(); }
    Array3DLarge<unsigned int>* GetUnSigned32() { return GetUnsigned32(); }
    Array3DLarge<unsigned long>* GetUnSigned64() { return GetUnsigned64(); }
    const Array3DLarge<unsigned char>* GetUnSigned8() const { return GetUnsigned8(); }
    const Array3DLarge<unsigned short>* GetUnSigned16() const { return GetUnsigned16(); }
    const Array3DLarge<unsigned int>* GetUnSigned32() const { return GetUnsigned32(); }
    const Array3DLarge<unsigned long>* GetUnSigned64() const { return GetUnsigned64(); }

    SliceIterator Begin();
    SliceIterator End();

    bool operator==(const Volume& vol) const;
    bool operator!=(const Volume& vol) const;
    bool operator==(const Array3DLarge<signed char>& vol) const;
    bool operator==(const Array3DLarge<unsigned char>& vol) const;
    bool operator==(const Array3DLarge<short>& vol) const;
    bool operator==(const Array3DLarge<unsigned short>& vol) const;
    bool operator==(const Array3DLarge<int>& vol) const;
    bool operator==(const Array3DLarge<unsigned int>& vol) const;
    bool operator==(const Array3DLarge<long>& vol) const;
    bool operator==(const Array3DLarge<unsigned long>& vol) const;
    bool operator==(const Array3DLarge<float>& vol) const;
    bool operator!=(const Array3DLarge<signed char>& vol) const;
    bool operator!=(const Array3DLarge<unsigned char>& vol) const;
    bool operator!=(const Array3DLarge<short>& vol) const;
    bool operator!=(const Array3DLarge<unsigned short>& vol) const;
    bool operator!=(const Array3DLarge<int>& vol) const;
    bool operator!=(const Array3DLarge<unsigned int>& vol) const;
    bool operator!=(const Array3DLarge<long>& vol) const;
    bool operator!=(const Array3DLarge<unsigned long>& vol) const;
    bool operator!=(const Array3DLarge<float>& vol) const;

    // --- Slice operations -------------------------------------------------------

    /// Appends one slice sharing pSlice's pixels (ownership moves when both own).
    bool AddSlice(Array2D<signed char>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<unsigned char>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<short>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<unsigned short>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<int>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<unsigned int>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<long>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<unsigned long>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlice(Array2D<float>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    /// Appends slice nSlice of vSrc.
    bool AddSlice(const Volume& vSrc, std::uint32_t nSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    /// Appends one slice whose pixels are the buffer's memory (taken over under
    /// OWNS_SLICES, referred to otherwise). The buffer must hold at least
    /// nWidth x nHeight elements of the volume's type, else the call fails.
    bool AddSlice(MemoryBuffer& membuf, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Appends a new slice of the volume's width and height (T must be the volume's
    /// type). Instantiated for the nine element types.
    template <typename T>
    Array2D<T>* AddSlice();

    bool AddSlices(Array3DLarge<signed char>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<unsigned char>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<short>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<unsigned short>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<int>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<unsigned int>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<long>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<unsigned long>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Array3DLarge<float>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    bool AddSlices(Volume& vSrc, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);

    bool CopySlice(const Volume& vSrc, std::uint32_t nSrcSlice, std::uint32_t nDstSlice);
    /// Replaces this volume by a copy of slices nStart..nEnd (inclusive) of vSrc.
    bool CopySlices(std::uint32_t nStart, std::uint32_t nEnd, const Volume& vSrc);
    bool Combine(const Array1D<Volume*>& vVolumes, bool bReference);
    bool Combine(const Array1D<Volume>& vVolumes, bool bReference);

    /// Points the view at slice nSlice's pixels (no copy).
    bool GetSliceAsBuffer(MemoryBufferConst& mbSlice, std::uint32_t nSlice) const;

    /// True when the pixels of every slice lie in one block of the toolkit's own
    /// (PixelBlock) in slice order at a fixed stride: slice i starts nStride bytes
    /// after slice i - 1, so the volume is also one (depth, height, width) array
    /// starting at pFirst. False (nothing set) otherwise, for instance for slices
    /// added one by one or from a memory manager.
    bool GetPixelBlock(const void*& pFirst, std::uint64_t& nStride) const;

    bool Write(IFile& file) const;
    bool Read(IFile& file);

    /// Every element v becomes v x fSlope + fIntercept, saturated to the element
    /// type's range (single precision for 8- and 16-bit and float elements, double
    /// precision for 32- and 64-bit integers; NaN gives 0).
    bool ApplyRescale(float fSlope, float fIntercept);

    class VolumeImpl;

private:
    bool CombineImpl(Volume* const* ppVolumes, std::uint32_t nCount, bool bReference);

    ImplHolder<VolumeImpl> m_pImpl;
};

} // namespace ZORVA

#endif
