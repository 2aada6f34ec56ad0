// Typed storage behind Volume.

#include "memory/VolumeImpl.h"

#include "memory/IMemoryManager.h"
#include "memory/ImagePixelMacroBridge.h"
#include "memory/MemoryBuffer.h"

#include <vector>

namespace ZORVA {

template <typename T>
Volume::VolumeImpl::VolumeType<T>::VolumeType(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
{
    // Store the policy without touching slices (there are none yet).
    m_vArray.SetMemoryPolicy(nMemoryPolicy);
}

template <typename T>
Volume::VolumeImpl::VolumeType<T>::~VolumeType()
{
}

template <typename T>
void Volume::VolumeImpl::VolumeType<T>::ReturnBorrowedSlices(IMemoryManager* pMemoryManager)
{
    if (!pMemoryManager)
        return;
    MemoryBuffer mbScratch;
    mbScratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    const std::uint32_t nDepth = m_vArray.GetDepth();
    for (std::uint32_t i = 0; i < nDepth; ++i)
    {
        Array2D<T>* pSlice = m_vArray.GetSlice(i);
        if (!pSlice || pSlice->OwnsData() || !pSlice->GetBuffer())
            continue;
        mbScratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        mbScratch.SetBuffer(pSlice->GetBuffer(), pSlice->GetSizeInBytes());
        pMemoryManager->Deallocate(mbScratch);
    }
    // Forget whatever the scratch buffer still refers to without freeing it.
    mbScratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mbScratch.FreeMemory();
}

template <typename T>
void Volume::VolumeImpl::VolumeType<T>::DeleteSlices(IMemoryManager* pMemoryManager)
{
    ReturnBorrowedSlices(pMemoryManager);
    m_vArray.DeleteSlices();
}

template <typename T>
bool Volume::VolumeImpl::VolumeType<T>::Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth,
                                                  IMemoryManager* pMemoryManager)
{
    if (nWidth == m_vArray.GetWidth() && nHeight == m_vArray.GetHeight() && nDepth == m_vArray.GetDepth())
        return true;
    const MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy = m_vArray.GetMemoryPolicy();
    if (!MemoryPolicy::IsValid(nPolicy))
        return false; // nothing happens under an unknown policy
    ReturnBorrowedSlices(pMemoryManager);
    return m_vArray.Allocate(nWidth, nHeight, nDepth);
}

template <typename T>
void Volume::VolumeImpl::VolumeType<T>::SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy,
                                                         IMemoryManager* pMemoryManager)
{
    if (nMemoryPolicy != MemoryPolicy::OWNS_SLICES || !pMemoryManager)
    {
        m_vArray.SetMemoryPolicy(nMemoryPolicy);
        return;
    }
    // Becoming owning copies the slices that borrow their pixels; the blocks they
    // borrowed from the manager then go back to it.
    struct Borrowed
    {
        std::uint32_t nIndex;
        T* pPixels;
        std::uint32_t nBytes;
    };
    std::vector<Borrowed> vBorrowed;
    try
    {
        for (std::uint32_t i = 0; i < m_vArray.GetDepth(); ++i)
        {
            Array2D<T>* pSlice = m_vArray.GetSlice(i);
            if (pSlice && !pSlice->OwnsData() && pSlice->GetBuffer())
                vBorrowed.push_back({i, pSlice->GetBuffer(), pSlice->GetSizeInBytes()});
        }
    }
    catch (...)
    {
        vBorrowed.clear(); // no room for the list: the blocks stay with the manager
    }
    m_vArray.SetMemoryPolicy(nMemoryPolicy);

    MemoryBuffer mbScratch;
    for (const Borrowed& b : vBorrowed)
    {
        Array2D<T>* pSlice = m_vArray.GetSlice(b.nIndex);
        if (!pSlice || pSlice->GetBuffer() == b.pPixels)
            continue; // not copied: the slice still refers to the block
        mbScratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        mbScratch.SetBuffer(b.pPixels, b.nBytes);
        pMemoryManager->Deallocate(mbScratch);
    }
    mbScratch.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mbScratch.FreeMemory();
}

template <typename T>
MemoryPolicy::VOLUME_MEMORY_POLICY Volume::VolumeImpl::VolumeType<T>::GetMemoryPolicy() const
{
    return m_vArray.GetMemoryPolicy();
}

template <typename T>
std::int32_t Volume::VolumeImpl::VolumeType<T>::GetWidth() const
{
    return static_cast<std::int32_t>(m_vArray.GetWidth());
}

template <typename T>
std::int32_t Volume::VolumeImpl::VolumeType<T>::GetHeight() const
{
    return static_cast<std::int32_t>(m_vArray.GetHeight());
}

template <typename T>
std::int32_t Volume::VolumeImpl::VolumeType<T>::GetDepth() const
{
    return static_cast<std::int32_t>(m_vArray.GetDepth());
}

template <typename T>
std::int32_t Volume::VolumeImpl::VolumeType<T>::GetSliceSize() const
{
    return static_cast<std::int32_t>(m_vArray.GetWidth() * m_vArray.GetHeight());
}

template <typename T>
std::int32_t Volume::VolumeImpl::VolumeType<T>::GetSliceSizeInBytes() const
{
    return static_cast<std::int32_t>(m_vArray.GetWidth() * m_vArray.GetHeight() * static_cast<std::uint32_t>(sizeof(T)));
}

template <typename T>
std::uint64_t Volume::VolumeImpl::VolumeType<T>::GetSizeInBytes() const
{
    return static_cast<std::uint64_t>(m_vArray.GetWidth()) * m_vArray.GetHeight() * m_vArray.GetDepth() * sizeof(T);
}

template <typename T>
std::int32_t Volume::VolumeImpl::VolumeType<T>::GetCapacity() const
{
    return static_cast<std::int32_t>(m_vArray.GetCapacity());
}

template <typename T>
bool Volume::VolumeImpl::VolumeType<T>::Allocate(const ImagePixelMacro& macro)
{
    return GetImagePixelMacroBridge().GetPixelData(macro, m_vArray);
}

template <typename T>
void Volume::VolumeImpl::VolumeType<T>::FreeMemory(IMemoryManager* pMemoryManager)
{
    ReturnBorrowedSlices(pMemoryManager);
    m_vArray.FreeMemory();
}

template class Volume::VolumeImpl::VolumeType<signed char>;
template class Volume::VolumeImpl::VolumeType<unsigned char>;
template class Volume::VolumeImpl::VolumeType<short>;
template class Volume::VolumeImpl::VolumeType<unsigned short>;
template class Volume::VolumeImpl::VolumeType<int>;
template class Volume::VolumeImpl::VolumeType<unsigned int>;
template class Volume::VolumeImpl::VolumeType<long>;
template class Volume::VolumeImpl::VolumeType<unsigned long>;
template class Volume::VolumeImpl::VolumeType<float>;

} // namespace ZORVA
