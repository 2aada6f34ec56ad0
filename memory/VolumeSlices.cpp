// Volume: adding, copying and combining slices, slice views and rescaling.

#include "memory/Volume.h"

#include "core/PixelBlock.h"

#include <cstring>
#include <new>

#include "memory/Array1D.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"
#include "memory/PixelRescale.h"
#include "memory/VolumeImpl.h"

namespace ZORVA {

// ---------------------------------------------------------------------------
// Typed members of the implementation record

template <typename T>
Array2D<T>* Volume::AddSlice()
{
    Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
    if (!pArray)
        return nullptr;
    return pArray->AddSlice(pArray->GetWidth(), pArray->GetHeight());
}

template <typename T>
bool Volume::VolumeImpl::AddSliceTyped(Array2D<T>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)
{
    if (!pSlice)
        return false;
    if (m_nDataType == enumUndefinedDataType)
    {
        if (!Allocate<T>())
            return false;
    }
    else
    {
        if (!m_pVolume)
            return false;
        if (m_pVolume->GetDepth() > 0 &&
            (static_cast<std::int64_t>(pSlice->GetWidth()) != m_pVolume->GetWidth() ||
             static_cast<std::int64_t>(pSlice->GetHeight()) != m_pVolume->GetHeight()))
            return false;
    }
    Array3DLarge<T>* pArray = GetArray<T>();
    if (!pArray)
        return false;
    const T zero = T(0);
    return pArray->AddSlice(pSlice, nFailurePolicy, &zero);
}

template <typename T>
bool Volume::VolumeImpl::AddSlicesTyped(Array3DLarge<T>& vSource, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy,
                                        VolumeImpl* pSourceImpl)
{
    if (pSourceImpl == this || &vSource == GetArray<T>())
        return false; // a volume is never its own source
    if (m_nDataType == enumUndefinedDataType)
    {
        if (!Allocate<T>())
            return false;
    }
    else
    {
        if (!m_pVolume)
            return false;
        if (m_pVolume->GetDepth() > 0 &&
            (static_cast<std::int64_t>(vSource.GetWidth()) != m_pVolume->GetWidth() ||
             static_cast<std::int64_t>(vSource.GetHeight()) != m_pVolume->GetHeight()))
            return false;
    }
    Array3DLarge<T>* pArray = GetArray<T>();
    if (!pArray)
        return false;

    // Room for every slice at once: the list grows once, not step by step.
    const std::uint64_t nWanted = static_cast<std::uint64_t>(pArray->GetDepth()) + vSource.GetDepth();
    if (nWanted > pArray->GetCapacity() && nWanted <= 0xFFFFFFFFull)
        pArray->Reserve(static_cast<std::uint32_t>(nWanted)); // on failure Add grows as it goes

    bool bResult = true;
    for (std::uint32_t i = 0; i < vSource.GetDepth(); ++i)
        bResult = pArray->AddSlice(vSource.GetSlice(i), nFailurePolicy, nullptr) && bResult;
    if (!bResult)
        return false;

    if (pArray->OwnsSlices() && vSource.OwnsSlices())
    {
        // The pixels were taken over: the source gives up ownership.
        if (pSourceImpl)
            pSourceImpl->SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
        else
            vSource.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
    }
    else if (m_nMemoryPolicy != MemoryPolicy::DOES_NOT_OWN_SLICES)
    {
        SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
    }
    return true;
}

template <typename T>
bool Volume::VolumeImpl::CopySlicesTyped(std::uint32_t nStart, std::uint32_t nEnd, const VolumeImpl& src)
{
    const Array3DLarge<T>* pSrc = src.GetArray<T>();
    if (!pSrc || nEnd < nStart || nEnd >= pSrc->GetDepth())
        return false;
    if (!Allocate<T>() || !m_pVolume)
        return false;
    Array3DLarge<T>* pDst = GetArray<T>();
    if (!pDst)
        return false;
    const std::uint32_t nCount = nEnd - nStart + 1;
    if (!m_pVolume->Allocate(pSrc->GetWidth(), pSrc->GetHeight(), nCount, m_pMemoryManager) ||
        pDst->GetDepth() < nCount)
    {
        m_pVolume->DeleteSlices(m_pMemoryManager);
        return false;
    }
    const std::size_t nBytes = static_cast<std::size_t>(pSrc->GetWidth()) * pSrc->GetHeight() * sizeof(T);
    for (std::uint32_t k = 0; k < nCount; ++k)
    {
        const Array2D<T>* pS = pSrc->GetSlice(nStart + k);
        Array2D<T>* pD = pDst->GetSlice(k);
        if (nBytes == 0)
            continue;
        if (!pS || !pD || !pS->GetBuffer() || !pD->GetBuffer())
            return false;
        std::memcpy(pD->GetBuffer(), pS->GetBuffer(), nBytes);
    }
    return true;
}

template <typename T>
bool Volume::VolumeImpl::CopySlicesAt(std::uint32_t nDstStart, const VolumeImpl& src)
{
    Array3DLarge<T>* pDst = GetArray<T>();
    const Array3DLarge<T>* pSrc = src.GetArray<T>();
    if (!pDst || !pSrc)
        return false;
    if (static_cast<std::uint64_t>(nDstStart) + pSrc->GetDepth() > pDst->GetDepth())
        return false;
    if (pSrc->GetWidth() != pDst->GetWidth() || pSrc->GetHeight() != pDst->GetHeight())
        return false;
    const std::size_t nBytes = static_cast<std::size_t>(pSrc->GetWidth()) * pSrc->GetHeight() * sizeof(T);
    bool bResult = true;
    for (std::uint32_t k = 0; k < pSrc->GetDepth(); ++k)
    {
        const Array2D<T>* pS = pSrc->GetSlice(k);
        Array2D<T>* pD = pDst->GetSlice(nDstStart + k);
        if (nBytes == 0)
            continue;
        if (!pS || !pD || !pS->GetBuffer() || !pD->GetBuffer() || pD->GetSizeInBytes() < nBytes ||
            pS->GetSizeInBytes() < nBytes)
        {
            bResult = false;
            continue;
        }
        std::memcpy(pD->GetBuffer(), pS->GetBuffer(), nBytes);
    }
    return bResult;
}

// ---------------------------------------------------------------------------
// Adding slices

#define ZORVA_VOLUME_ADDSLICE(T)                                                                                \
    bool Volume::AddSlice(Array2D<T>* pSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)        \
    {                                                                                                           \
        return m_pImpl->AddSliceTyped<T>(pSlice, nFailurePolicy);                                               \
    }                                                                                                           \
    bool Volume::AddSlices(Array3DLarge<T>& vSrc3D, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)  \
    {                                                                                                           \
        return m_pImpl->AddSlicesTyped<T>(vSrc3D, nFailurePolicy, nullptr);                                     \
    }                                                                                                           \
    template Array2D<T>* Volume::AddSlice<T>();

ZORVA_VOLUME_ADDSLICE(signed char)
ZORVA_VOLUME_ADDSLICE(unsigned char)
ZORVA_VOLUME_ADDSLICE(short)
ZORVA_VOLUME_ADDSLICE(unsigned short)
ZORVA_VOLUME_ADDSLICE(int)
ZORVA_VOLUME_ADDSLICE(unsigned int)
ZORVA_VOLUME_ADDSLICE(long)
ZORVA_VOLUME_ADDSLICE(unsigned long)
ZORVA_VOLUME_ADDSLICE(float)
#undef ZORVA_VOLUME_ADDSLICE

bool Volume::AddSlice(const Volume& vSrc, std::uint32_t nSlice, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)
{
    if (vSrc.m_pImpl->m_nDataType == enumUndefinedDataType || !vSrc.m_pImpl->m_pVolume)
        return false;
    if (nSlice >= static_cast<std::uint32_t>(vSrc.m_pImpl->m_pVolume->GetDepth()))
        return false;
    bool bResult = false;
    DispatchDataType(vSrc.m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pSrc = vSrc.m_pImpl->GetArray<T>();
        if (pSrc)
            bResult = m_pImpl->AddSliceTyped<T>(pSrc->GetSlice(nSlice), nFailurePolicy);
    });
    return bResult;
}

bool Volume::AddSlice(MemoryBuffer& membuf, std::uint32_t nWidth, std::uint32_t nHeight)
{
    const bool bOwning = m_pImpl->m_nMemoryPolicy == MemoryPolicy::OWNS_SLICES;
    if (bOwning && !membuf.OwnsData())
        return false;
    if (m_pImpl->m_nDataType == enumUndefinedDataType || !m_pImpl->m_pVolume)
        return false;
    if (m_pImpl->m_pVolume->GetDepth() > 0 &&
        (static_cast<std::int64_t>(nWidth) != m_pImpl->m_pVolume->GetWidth() ||
         static_cast<std::int64_t>(nHeight) != m_pImpl->m_pVolume->GetHeight()))
        return false;
    if (nWidth == 0 || nHeight == 0 || !membuf.GetData())
        return false;

    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
        if (!pArray || !Array2D<T>::IsSizeSupported(nWidth, nHeight))
            return;
        // Never lay a slice over a buffer smaller than the slice.
        const std::uint64_t nNeeded = static_cast<std::uint64_t>(nWidth) * nHeight * sizeof(T);
        if (membuf.GetSize() < nNeeded)
            return;
        T* pPixels = reinterpret_cast<T*>(membuf.GetData());

        if (!bOwning)
        {
            Array2D<T>* pSlice = pArray->AddSlice(pPixels, nWidth, nHeight);
            if (!pSlice)
                return;
            if (pSlice->OwnsData())
            {
                // The array's own policy makes the slice an owner: it may only own
                // what the buffer gives up.
                if (membuf.OwnsData())
                    membuf.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
                else
                    pSlice->SetOwnsData(false);
            }
            bResult = true;
            return;
        }

        if (!pArray->OwnsSlices())
            return;
        if (!(pArray->GetWidth() == 0 && pArray->GetHeight() == 0) &&
            (pArray->GetWidth() != nWidth || pArray->GetHeight() != nHeight))
            return;
        Array2D<T>* pSlice = new (std::nothrow) Array2D<T>();
        if (!pSlice)
            return;
        try
        {
            pSlice->MoveData(pPixels, nWidth, nHeight);
        }
        catch (...)
        {
            delete pSlice; // MoveData left the pixels with the buffer
            return;
        }
        if (!pArray->TakeSlice(pSlice))
        {
            pSlice->SetOwnsData(false);
            delete pSlice;
            return;
        }
        membuf.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        bResult = true;
    });
    return bResult;
}

bool Volume::AddSlices(Volume& vSrc, Array3DLargeBase::ADD_SLICE_FAILURE_POLICY nFailurePolicy)
{
    if (&vSrc == this)
        return false;
    if (vSrc.m_pImpl->m_nDataType == enumUndefinedDataType || !vSrc.m_pImpl->m_pVolume)
        return false;
    bool bResult = false;
    DispatchDataType(vSrc.m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pSrc = vSrc.m_pImpl->GetArray<T>();
        if (pSrc)
            bResult = m_pImpl->AddSlicesTyped<T>(*pSrc, nFailurePolicy, vSrc.m_pImpl.Get());
    });
    return bResult;
}

// ---------------------------------------------------------------------------
// Copying slices

bool Volume::CopySlice(const Volume& vSrc, std::uint32_t nSrcSlice, std::uint32_t nDstSlice)
{
    if (!m_pImpl->m_pVolume || !vSrc.m_pImpl->m_pVolume)
        return false;
    if (m_pImpl->m_nDataType != vSrc.m_pImpl->m_nDataType || m_pImpl->m_nDataType == enumUndefinedDataType)
        return false;
    if (nDstSlice >= static_cast<std::uint32_t>(m_pImpl->m_pVolume->GetDepth()) ||
        nSrcSlice >= static_cast<std::uint32_t>(vSrc.m_pImpl->m_pVolume->GetDepth()))
        return false;
    if (m_pImpl->m_pVolume->GetWidth() != vSrc.m_pImpl->m_pVolume->GetWidth() ||
        m_pImpl->m_pVolume->GetHeight() != vSrc.m_pImpl->m_pVolume->GetHeight())
        return false;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pDst = m_pImpl->GetArray<T>();
        const Array3DLarge<T>* pSrc = vSrc.m_pImpl->GetArray<T>();
        if (!pDst || !pSrc)
            return;
        Array2D<T>* pD = pDst->GetSlice(nDstSlice);
        const Array2D<T>* pS = pSrc->GetSlice(nSrcSlice);
        if (!pD || !pS)
            return;
        const std::uint32_t nBytes = pS->GetSizeInBytes();
        if (pD->GetSizeInBytes() != nBytes)
            return;
        if (nBytes > 0)
        {
            if (!pD->GetBuffer() || !pS->GetBuffer())
                return;
            if (pD->GetBuffer() != pS->GetBuffer())
                std::memmove(pD->GetBuffer(), pS->GetBuffer(), nBytes);
        }
        bResult = true;
    });
    return bResult;
}

bool Volume::CopySlices(std::uint32_t nStart, std::uint32_t nEnd, const Volume& vSrc)
{
    // Everything is checked before this volume is emptied.
    if (&vSrc == this)
        return false;
    const VolumeImpl& src = *vSrc.m_pImpl;
    if (src.m_nDataType == enumUndefinedDataType || !src.m_pVolume)
        return false;
    if (nEnd < nStart || nEnd >= static_cast<std::uint32_t>(src.m_pVolume->GetDepth()))
        return false;

    // The copy needs slices of its own, which only an owning storage creates.
    MemoryPolicy::VOLUME_MEMORY_POLICY nEffective = m_pImpl->m_nMemoryPolicy;
    if (m_pImpl->m_nDataType == src.m_nDataType && m_pImpl->m_pVolume)
        nEffective = m_pImpl->m_pVolume->GetMemoryPolicy();
    if (nEffective != MemoryPolicy::OWNS_SLICES)
        return false;

    bool bResult = false;
    bool bSourceComplete = true;
    DispatchDataType(src.m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pSrc = src.GetArray<T>();
        if (!pSrc)
        {
            bSourceComplete = false;
            return;
        }
        if (static_cast<std::uint64_t>(pSrc->GetWidth()) * pSrc->GetHeight() > 0)
        {
            for (std::uint32_t i = nStart; i <= nEnd; ++i)
            {
                const Array2D<T>* pS = pSrc->GetSlice(i);
                if (!pS || !pS->GetBuffer() || pS->GetWidth() != pSrc->GetWidth() ||
                    pS->GetHeight() != pSrc->GetHeight())
                {
                    bSourceComplete = false;
                    return;
                }
            }
        }
        bResult = m_pImpl->CopySlicesTyped<T>(nStart, nEnd, src);
    });
    return bSourceComplete && bResult;
}

// ---------------------------------------------------------------------------
// Combining volumes

bool Volume::Combine(const Array1D<Volume*>& vVolumes, bool bReference)
{
    return CombineImpl(vVolumes.GetBuffer(), vVolumes.GetSize(), bReference);
}

bool Volume::Combine(const Array1D<Volume>& vVolumes, bool bReference)
{
    const std::uint32_t nCount = vVolumes.GetSize();
    if (nCount == 0)
        return CombineImpl(nullptr, 0, bReference);
    Volume** ppVolumes = new (std::nothrow) Volume*[nCount];
    if (!ppVolumes)
        return false;
    for (std::uint32_t i = 0; i < nCount; ++i)
        ppVolumes[i] = const_cast<Volume*>(&vVolumes[i]);
    const bool bResult = CombineImpl(ppVolumes, nCount, bReference);
    delete[] ppVolumes;
    return bResult;
}

bool Volume::CombineImpl(Volume* const* ppVolumes, std::uint32_t nCount, bool bReference)
{
    if (nCount == 0)
    {
        FreeMemory();
        return true;
    }

    // Check the whole list before this volume is released.
    const Volume* pFirst = ppVolumes[0];
    if (!pFirst)
        return false;
    const IMAGE_DATA_TYPE nType = pFirst->GetImageDataType();
    const std::int32_t nWidth = pFirst->GetWidth();
    const std::int32_t nHeight = pFirst->GetHeight();
    std::uint64_t nTotalDepth = 0;
    for (std::uint32_t i = 0; i < nCount; ++i)
    {
        const Volume* pVol = ppVolumes[i];
        if (!pVol || pVol == this)
            return false;
        if (pVol->GetImageDataType() != nType)
            return false;
        if (!pVol->m_pImpl->m_pVolume)
        {
            if (nWidth != 0 || nHeight != 0)
                return false;
        }
        else if (pVol->GetWidth() != nWidth || pVol->GetHeight() != nHeight)
        {
            return false;
        }
        nTotalDepth += static_cast<std::uint32_t>(pVol->GetDepth());
    }
    if (nType == enumUndefinedDataType || nTotalDepth > 0xFFFFFFFFull)
        return false;

    FreeMemory();
    if (!m_pImpl->Allocate(nType) || !m_pImpl->m_pVolume)
        return false;

    bool bResult = true;
    if (bReference)
    {
        m_pImpl->SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
        for (std::uint32_t i = 0; i < nCount; ++i)
            bResult = AddSlices(*ppVolumes[i], Array3DLargeBase::EARLY_OUT) && bResult;
        return bResult;
    }

    if (!m_pImpl->m_pVolume->Allocate(static_cast<std::uint32_t>(nWidth), static_cast<std::uint32_t>(nHeight),
                                      static_cast<std::uint32_t>(nTotalDepth), m_pImpl->m_pMemoryManager))
        bResult = false;
    std::uint32_t nOffset = 0;
    for (std::uint32_t i = 0; i < nCount; ++i)
    {
        const VolumeImpl& src = *ppVolumes[i]->m_pImpl;
        DispatchDataType(nType, [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if (src.m_pVolume)
                bResult = m_pImpl->CopySlicesAt<T>(nOffset, src) && bResult;
        });
        nOffset += static_cast<std::uint32_t>(ppVolumes[i]->GetDepth());
    }
    return bResult;
}

// ---------------------------------------------------------------------------
// Views and rescaling

bool Volume::GetSliceAsBuffer(MemoryBufferConst& mbSlice, std::uint32_t nSlice) const
{
    if (!m_pImpl->m_pVolume)
        return false;
    if (nSlice >= static_cast<std::uint32_t>(m_pImpl->m_pVolume->GetDepth()))
        return false;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
        const Array2D<T>* pSlice = pArray ? pArray->GetSlice(nSlice) : nullptr;
        if (!pSlice)
            return;
        mbSlice.FreeMemory();
        mbSlice.SetBuffer(pSlice->GetBuffer(), pSlice->GetSizeInBytes());
        bResult = true;
    });
    return bResult;
}

bool Volume::GetPixelBlock(const void*& pFirst, std::uint64_t& nStride) const
{
    if (!m_pImpl->m_pVolume)
        return false;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
        bResult = pArray && pArray->GetPixelBlock(pFirst, nStride);
    });
    return bResult;
}

bool Volume::ApplyRescale(float fSlope, float fIntercept)
{
    if (!m_pImpl->m_pVolume)
        return false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();
        if (!pArray)
            return;
        for (std::uint32_t i = 0; i < pArray->GetDepth(); ++i)
        {
            Array2D<T>* pSlice = pArray->GetSlice(i);
            if (!pSlice || !pSlice->GetBuffer())
                continue;
            PixelRescale::Apply(pSlice->GetBuffer(),
                                static_cast<std::size_t>(pSlice->GetWidth()) * pSlice->GetHeight(), fSlope,
                                fIntercept);
        }
    });
    return true;
}

} // namespace ZORVA
