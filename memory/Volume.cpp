// Volume: element-type dispatch, allocation, memory policy and manager, copying,
// moving and comparison.

#include "memory/Volume.h"

#include <new>

#include "memory/IMemoryManager.h"
#include "memory/ImagePixelMacroBridge.h"
#include "memory/VolumeImpl.h"

namespace ZORVA {

// ---------------------------------------------------------------------------
// VolumeImpl

Volume::VolumeImpl::VolumeImpl(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
    : m_nDataType(enumUndefinedDataType), m_nMemoryPolicy(nMemoryPolicy), m_pVolume(nullptr), m_pMemoryManager(nullptr)
{
}

Volume::VolumeImpl::~VolumeImpl()
{
    FreeMemory();
}

void Volume::VolumeImpl::DeleteStorage()
{
    if (m_pVolume)
    {
        m_pVolume->FreeMemory(m_pMemoryManager);
        delete m_pVolume;
        m_pVolume = nullptr;
    }
    m_nDataType = enumUndefinedDataType;
}

void Volume::VolumeImpl::FreeMemory()
{
    DeleteStorage();
}

template <typename T>
bool Volume::VolumeImpl::Allocate()
{
    if (m_nDataType == VolumeTypeCode<T>::value && m_pVolume)
    {
        m_pVolume->DeleteSlices(m_pMemoryManager);
        return true;
    }
    DeleteStorage();
    VolumeType<T>* pNew = new (std::nothrow) VolumeType<T>(m_nMemoryPolicy);
    if (!pNew)
        return false;
    m_pVolume = pNew;
    m_nDataType = VolumeTypeCode<T>::value;
    return true;
}

bool Volume::VolumeImpl::Allocate(IMAGE_DATA_TYPE nDataType)
{
    bool bResult = false;
    if (!DispatchDataType(nDataType, [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            bResult = Allocate<T>();
        }))
    {
        FreeMemory();
        return false;
    }
    return bResult;
}

bool Volume::VolumeImpl::CopyFrom(const VolumeImpl& src)
{
    if (&src == this)
        return true;
    m_nMemoryPolicy = src.m_nMemoryPolicy;
    if (src.m_nDataType == enumUndefinedDataType || !src.m_pVolume)
    {
        FreeMemory();
        return false;
    }
    bool bResult = false;
    DispatchDataType(src.m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pSrc = src.GetArray<T>();
        if (!pSrc || !Allocate<T>())
            return;
        Array3DLarge<T>* pDst = GetArray<T>();
        if (!pDst)
            return;
        *pDst = *pSrc;
        bResult = pDst->GetDepth() == pSrc->GetDepth();
    });
    return bResult;
}

void Volume::VolumeImpl::SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
{
    if (!MemoryPolicy::IsValid(nMemoryPolicy))
        return;
    m_nMemoryPolicy = nMemoryPolicy;
    if (m_pVolume)
        m_pVolume->SetMemoryPolicy(nMemoryPolicy, m_pMemoryManager);
}

#define ZORVA_VOLUME_INSTANTIATE_ALLOCATE(T) template bool Volume::VolumeImpl::Allocate<T>();
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(signed char)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(unsigned char)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(short)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(unsigned short)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(int)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(unsigned int)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(long)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(unsigned long)
ZORVA_VOLUME_INSTANTIATE_ALLOCATE(float)
#undef ZORVA_VOLUME_INSTANTIATE_ALLOCATE

// ---------------------------------------------------------------------------
// Construction, copying, moving

Volume::Volume(IMAGE_DATA_TYPE nDataType, MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
    : m_pImpl(std::in_place, nMemoryPolicy)
{
    if (nDataType != enumUndefinedDataType)
        m_pImpl->Allocate(nDataType);
}

// The record holds the slice storage: a copy gets a record of its own that copies it.
Volume::Volume(const Volume& vSrc)
    : m_pImpl(std::in_place, vSrc.m_pImpl->m_nMemoryPolicy)
{
    if (vSrc.m_pImpl->m_pVolume)
        m_pImpl->CopyFrom(*vSrc.m_pImpl);
}

Volume::~Volume() = default;

Volume& Volume::operator=(const Volume& vSrc)
{
    if (&vSrc == this)
        return *this;
    m_pImpl->CopyFrom(*vSrc.m_pImpl);
    return *this;
}

namespace {

template <typename T>
void AssignArray(Volume::VolumeImpl* pImpl, const Array3DLarge<T>& vSrc)
{
    if (pImpl->GetArray<T>() == &vSrc)
        return; // the volume's own array
    if (!pImpl->template Allocate<T>())
        return;
    Array3DLarge<T>* pDst = pImpl->GetArray<T>();
    if (pDst)
        *pDst = vSrc;
}

} // namespace

#define ZORVA_VOLUME_TYPED(T, NAME)                                                          \
    Volume& Volume::operator=(const Array3DLarge<T>& vSrc)                                   \
    {                                                                                        \
        AssignArray<T>(m_pImpl.Get(), vSrc);                                                 \
        return *this;                                                                        \
    }                                                                                        \
    Array3DLarge<T>* Volume::NAME() { return m_pImpl->GetArray<T>(); }                       \
    const Array3DLarge<T>* Volume::NAME() const                                              \
    {                                                                                        \
        return m_pImpl->GetArray<T>();                                                       \
    }                                                                                        \
    bool Volume::operator==(const Array3DLarge<T>& vol) const                                \
    {                                                                                        \
        const Array3DLarge<T>* pArray = m_pImpl->GetArray<T>();                              \
        return pArray && *pArray == vol;                                                     \
    }                                                                                        \
    bool Volume::operator!=(const Array3DLarge<T>& vol) const { return !(*this == vol); }

ZORVA_VOLUME_TYPED(signed char, GetSigned8)
ZORVA_VOLUME_TYPED(unsigned char, GetUnsigned8)
ZORVA_VOLUME_TYPED(short, GetSigned16)
ZORVA_VOLUME_TYPED(unsigned short, GetUnsigned16)
ZORVA_VOLUME_TYPED(int, GetSigned32)
ZORVA_VOLUME_TYPED(unsigned int, GetUnsigned32)
ZORVA_VOLUME_TYPED(long, GetSigned64)
ZORVA_VOLUME_TYPED(unsigned long, GetUnsigned64)
ZORVA_VOLUME_TYPED(float, GetFloat)
#undef ZORVA_VOLUME_TYPED

bool Volume::Move(Volume& vSrc)
{
    m_pImpl->FreeMemory();
    if (this == &vSrc)
    {
        // Moving a volume into itself releases its slices and its manager.
        m_pImpl->m_pMemoryManager = nullptr;
        return true;
    }

    // The storage changes hands as it is: every slice keeps its own ownership flag,
    // so no pixel is copied and no block changes its owner.
    VolumeImpl* pSrc = vSrc.m_pImpl.Get();
    const MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy = pSrc->m_nMemoryPolicy;
    VolumeImpl::IVolumeBase* pStorage = pSrc->m_pVolume;
    const IMAGE_DATA_TYPE nType = pSrc->m_nDataType;
    IMemoryManager* pManager = pSrc->m_pMemoryManager;

    pSrc->m_pVolume = nullptr;
    pSrc->m_nDataType = enumUndefinedDataType;
    pSrc->m_pMemoryManager = nullptr;
    pSrc->m_nMemoryPolicy = MemoryPolicy::DOES_NOT_OWN_SLICES;

    m_pImpl->m_pVolume = pStorage;
    m_pImpl->m_nDataType = pStorage ? nType : enumUndefinedDataType;
    m_pImpl->m_pMemoryManager = pManager;
    m_pImpl->m_nMemoryPolicy = nPolicy;
    return true;
}

bool Volume::Move(ImagePixelMacro& macro, bool bRequireOwnedSlices)
{
    ImagePixelMacroBridge& bridge = GetImagePixelMacroBridge();
    if (bRequireOwnedSlices && !bridge.PixelDataOwnsSlices(macro))
        return false;
    return bridge.MovePixelData(macro, *this);
}

// ---------------------------------------------------------------------------
// Allocation

bool Volume::Allocate(IMAGE_DATA_TYPE nDataType)
{
    return m_pImpl->Allocate(nDataType);
}

bool Volume::Allocate(IMAGE_DATA_TYPE nDataType, std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth)
{
    if (!Allocate(nDataType))
        return false;
    return Allocate(nWidth, nHeight, nDepth);
}

bool Volume::Allocate(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth)
{
    if (!m_pImpl->m_pVolume || m_pImpl->m_nDataType == enumUndefinedDataType)
        return false;
    if (m_pImpl->m_pVolume->Allocate(nWidth, nHeight, nDepth, m_pImpl->m_pMemoryManager))
        return true;
    // Under an unknown policy the storage sized nothing: the volume stays as it was.
    if (!MemoryPolicy::IsValid(m_pImpl->m_pVolume->GetMemoryPolicy()))
        return false;
    // Slice memory could not be had (or the size is not supported): no half volume.
    m_pImpl->m_pVolume->DeleteSlices(m_pImpl->m_pMemoryManager);
    return false;
}

bool Volume::Allocate(ImagePixelMacro& macro, bool bReference)
{
    ImagePixelMacroBridge& bridge = GetImagePixelMacroBridge();
    if (bReference)
        return bridge.ReferencePixelData(macro, *this);

    m_pImpl->SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    if (!m_pImpl->m_pVolume || m_pImpl->m_nDataType == enumUndefinedDataType)
    {
        const IMAGE_DATA_TYPE nType = HeldPixelDataType(macro);
        if (nType == enumUndefinedDataType || !m_pImpl->Allocate(nType) || !m_pImpl->m_pVolume)
            return false;
    }
    return m_pImpl->m_pVolume->Allocate(macro);
}

void Volume::FreeMemory()
{
    m_pImpl->FreeMemory();
}

void Volume::DeleteSlices()
{
    if (m_pImpl->m_pVolume)
        m_pImpl->m_pVolume->DeleteSlices(m_pImpl->m_pMemoryManager);
}

ImageDataBase::IMAGE_DATA_TYPE Volume::GetImageDataType() const
{
    return m_pImpl->m_nDataType;
}

// ---------------------------------------------------------------------------
// Policy and manager

void Volume::SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
{
    m_pImpl->SetMemoryPolicy(nMemoryPolicy);
}

MemoryPolicy::VOLUME_MEMORY_POLICY Volume::GetMemoryPolicy() const
{
    return m_pImpl->m_nMemoryPolicy;
}

void Volume::SetMemoryManager(IMemoryManager* pMemoryManager)
{
    m_pImpl->m_pMemoryManager = pMemoryManager;
}

IMemoryManager* Volume::GetMemoryManager() const
{
    return m_pImpl->m_pMemoryManager;
}

// ---------------------------------------------------------------------------
// Dimensions

#define ZORVA_VOLUME_DIM(TYPE, NAME)                                                   \
    TYPE Volume::NAME() const                                                          \
    {                                                                                  \
        return (m_pImpl->m_pVolume) ? m_pImpl->m_pVolume->NAME() : TYPE(0);            \
    }
ZORVA_VOLUME_DIM(std::int32_t, GetWidth)
ZORVA_VOLUME_DIM(std::int32_t, GetHeight)
ZORVA_VOLUME_DIM(std::int32_t, GetDepth)
ZORVA_VOLUME_DIM(std::int32_t, GetSliceSize)
ZORVA_VOLUME_DIM(std::int32_t, GetSliceSizeInBytes)
ZORVA_VOLUME_DIM(std::uint64_t, GetSizeInBytes)
ZORVA_VOLUME_DIM(std::int32_t, GetCapacity)
#undef ZORVA_VOLUME_DIM

// ---------------------------------------------------------------------------
// Comparison

bool Volume::operator==(const Volume& vol) const
{
    if (m_pImpl->m_nDataType != vol.m_pImpl->m_nDataType)
        return false;
    if (m_pImpl->m_nDataType == enumUndefinedDataType)
        return true;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array3DLarge<T>* pA = m_pImpl->GetArray<T>();
        const Array3DLarge<T>* pB = vol.m_pImpl->GetArray<T>();
        bResult = pA && pB && *pA == *pB;
    });
    return bResult;
}

bool Volume::operator!=(const Volume& vol) const
{
    return !(*this == vol);
}

} // namespace ZORVA
