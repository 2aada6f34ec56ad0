#ifndef ZORVA_MEMORY_VOLUMEIMPL_H
#define ZORVA_MEMORY_VOLUMEIMPL_H

// Internal to the memory classes: the implementation record of Volume and its typed
// storage. Not part of the public interface.

#include <cstdint>
#include <type_traits>

#include "memory/Array3DLarge.h"
#include "memory/Volume.h"

namespace ZORVA {

/// Element type code of T.
template <typename T> struct VolumeTypeCode;
template <> struct VolumeTypeCode<signed char> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumSigned8Bit; };
template <> struct VolumeTypeCode<unsigned char> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumUnsigned8Bit; };
template <> struct VolumeTypeCode<short> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumSigned16Bit; };
template <> struct VolumeTypeCode<unsigned short> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumUnsigned16Bit; };
template <> struct VolumeTypeCode<int> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumSigned32Bit; };
template <> struct VolumeTypeCode<unsigned int> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumUnsigned32Bit; };
template <> struct VolumeTypeCode<long> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumSigned64Bit; };
template <> struct VolumeTypeCode<unsigned long> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumUnsigned64Bit; };
template <> struct VolumeTypeCode<float> { static constexpr ImageDataBase::IMAGE_DATA_TYPE value = ImageDataBase::enumFloat; };

/// Calls f(T*) with a null pointer of the element type that nDataType names; false
/// for a code outside 0..8.
template <typename F>
bool DispatchDataType(ImageDataBase::IMAGE_DATA_TYPE nDataType, F&& f)
{
    switch (nDataType)
    {
    case ImageDataBase::enumSigned8Bit: f(static_cast<signed char*>(nullptr)); return true;
    case ImageDataBase::enumUnsigned8Bit: f(static_cast<unsigned char*>(nullptr)); return true;
    case ImageDataBase::enumSigned16Bit: f(static_cast<short*>(nullptr)); return true;
    case ImageDataBase::enumUnsigned16Bit: f(static_cast<unsigned short*>(nullptr)); return true;
    case ImageDataBase::enumSigned32Bit: f(static_cast<int*>(nullptr)); return true;
    case ImageDataBase::enumUnsigned32Bit: f(static_cast<unsigned int*>(nullptr)); return true;
    case ImageDataBase::enumSigned64Bit: f(static_cast<long*>(nullptr)); return true;
    case ImageDataBase::enumUnsigned64Bit: f(static_cast<unsigned long*>(nullptr)); return true;
    case ImageDataBase::enumFloat: f(static_cast<float*>(nullptr)); return true;
    default: return false;
    }
}

class Volume::VolumeImpl
{
public:
    /// Type-independent interface of the typed storage.
    class IVolumeBase
    {
    public:
        virtual ~IVolumeBase() {}
        /// Deletes every slice; slice memory the storage does not own goes back to
        /// pMemoryManager when one is given.
        virtual void DeleteSlices(IMemoryManager* pMemoryManager) = 0;
        /// Sizes the storage by its policy; slice memory it does not own goes back to
        /// pMemoryManager first when the size changes. False when slice memory is missing.
        virtual bool Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth,
                              IMemoryManager* pMemoryManager) = 0;
        /// Stores the policy in the slices. Slice memory that is copied because the
        /// storage becomes owning goes back to pMemoryManager when one is given.
        virtual void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy,
                                     IMemoryManager* pMemoryManager) = 0;
        virtual MemoryPolicy::VOLUME_MEMORY_POLICY GetMemoryPolicy() const = 0;
        virtual std::int32_t GetWidth() const = 0;
        virtual std::int32_t GetHeight() const = 0;
        virtual std::int32_t GetDepth() const = 0;
        virtual std::int32_t GetSliceSize() const = 0;
        virtual std::int32_t GetSliceSizeInBytes() const = 0;
        virtual std::uint64_t GetSizeInBytes() const = 0;
        virtual std::int32_t GetCapacity() const = 0;
        virtual bool Allocate(const ImagePixelMacro& macro) = 0;
        /// Releases every slice, handing slice memory it does not own to the manager.
        virtual void FreeMemory(IMemoryManager* pMemoryManager) = 0;
    };

    template <typename T>
    class VolumeType : public IVolumeBase
    {
    public:
        explicit VolumeType(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);
        ~VolumeType() override;

        void DeleteSlices(IMemoryManager* pMemoryManager) override;
        bool Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth,
                      IMemoryManager* pMemoryManager) override;
        void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy,
                             IMemoryManager* pMemoryManager) override;
        MemoryPolicy::VOLUME_MEMORY_POLICY GetMemoryPolicy() const override;
        std::int32_t GetWidth() const override;
        std::int32_t GetHeight() const override;
        std::int32_t GetDepth() const override;
        std::int32_t GetSliceSize() const override;
        std::int32_t GetSliceSizeInBytes() const override;
        std::uint64_t GetSizeInBytes() const override;
        std::int32_t GetCapacity() const override;
        bool Allocate(const ImagePixelMacro& macro) override;
        void FreeMemory(IMemoryManager* pMemoryManager) override;

        Array3DLarge<T> m_vArray;

        /// Hands the memory of every slice that does not own it to the manager.
        void ReturnBorrowedSlices(IMemoryManager* pMemoryManager);
    };

    VolumeImpl(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);
    ~VolumeImpl();
    // Holds storage by pointer: the owner copies it, never the holder.
    VolumeImpl(const VolumeImpl&) = delete;
    VolumeImpl& operator=(const VolumeImpl&) = delete;

    /// The storage as VolumeType<T>, or null for another type or no storage.
    template <typename T>
    VolumeType<T>* GetTyped() const
    {
        if (m_nDataType != VolumeTypeCode<T>::value || !m_pVolume)
            return nullptr;
        return dynamic_cast<VolumeType<T>*>(m_pVolume);
    }
    template <typename T>
    Array3DLarge<T>* GetArray() const
    {
        VolumeType<T>* p = GetTyped<T>();
        return p ? &p->m_vArray : nullptr;
    }

    /// Makes (or empties) the storage of type T.
    template <typename T>
    bool Allocate();
    bool Allocate(IMAGE_DATA_TYPE nDataType);
    /// Releases the storage (through the memory manager when one is set).
    void FreeMemory();
    /// Deletes the storage object without touching type bookkeeping beforehand;
    /// borrowed slice memory goes back to the manager.
    void DeleteStorage();

    bool CopyFrom(const VolumeImpl& src);

    template <typename T>
    bool AddSliceTyped(Array2D<T>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy);
    template <typename T>
    bool AddSlicesTyped(Array3DLarge<T>& vSource, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy,
                        VolumeImpl* pSourceImpl);
    template <typename T>
    bool CopySlicesTyped(std::uint32_t nStart, std::uint32_t nEnd, const VolumeImpl& src);
    template <typename T>
    bool CopySlicesAt(std::uint32_t nDstStart, const VolumeImpl& src);

    void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);

    IMAGE_DATA_TYPE m_nDataType;
    MemoryPolicy::VOLUME_MEMORY_POLICY m_nMemoryPolicy;
    IVolumeBase* m_pVolume;
    IMemoryManager* m_pMemoryManager;
};

extern template class Volume::VolumeImpl::VolumeType<signed char>;
extern template class Volume::VolumeImpl::VolumeType<unsigned char>;
extern template class Volume::VolumeImpl::VolumeType<short>;
extern template class Volume::VolumeImpl::VolumeType<unsigned short>;
extern template class Volume::VolumeImpl::VolumeType<int>;
extern template class Volume::VolumeImpl::VolumeType<unsigned int>;
extern template class Volume::VolumeImpl::VolumeType<long>;
extern template class Volume::VolumeImpl::VolumeType<unsigned long>;
extern template class Volume::VolumeImpl::VolumeType<float>;

} // namespace ZORVA

#endif
