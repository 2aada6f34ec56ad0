// Image2D: typed two-dimensional pixel image.

#include "memory/Image2D.h"

#include <new>
#include <type_traits>

#include "memory/Array2D.h"
#include "memory/IMemoryManager.h"
#include "memory/ImagePixelMacroBridge.h"
#include "memory/MemoryBuffer.h"
#include "memory/PixelRescale.h"
#include "memory/Volume.h"
#include "memory/VolumeImpl.h"

namespace ZORVA {

namespace {

/// Hands a block the image does not own back to the memory manager. The buffer that
/// carries it never frees the block itself, whatever the manager answers.
void HandBackToManager(IMemoryManager* pMemoryManager, const void* pPixels, std::uint64_t nBytes)
{
    if (!pMemoryManager || !pPixels)
        return;
    MemoryBuffer mb;
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mb.SetBuffer(static_cast<unsigned char*>(const_cast<void*>(pPixels)), nBytes);
    pMemoryManager->Deallocate(mb);
    mb.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    mb.FreeMemory();
}

} // namespace

class Image2D::Image2DImpl
{
public:
    class IImage2DBase
    {
    public:
        virtual ~IImage2DBase() {}
        virtual void SetSize(std::uint32_t nWidth, std::uint32_t nHeight) = 0;
        virtual void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy) = 0;
        virtual std::uint32_t GetWidth() const = 0;
        virtual std::uint32_t GetHeight() const = 0;
        virtual std::uint32_t GetSize() const = 0;
        virtual std::uint32_t GetSizeInBytes() const = 0;
        virtual std::uint32_t GetBitsPerPixel() const = 0;
        virtual std::uint32_t GetBitsStoredPerPixel() const = 0;
        virtual std::uint32_t GetHighBit() const = 0;
        virtual bool Set(const ImagePixelMacro& macro) = 0;
        virtual void ReleaseToMemoryManager(IMemoryManager* pMemoryManager) = 0;
        virtual void ApplyRescale(float fSlope, float fIntercept) = 0;
        virtual const void* GetPixels() const = 0;
    };

    template <typename T>
    class Image2DType : public IImage2DBase
    {
    public:
        explicit Image2DType(MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy)
        {
            m_vArray.SetOwnsData(nPolicy == MemoryPolicy::OWNS_DATA);
        }
        void SetSize(std::uint32_t nWidth, std::uint32_t nHeight) override { m_vArray.SetSize(nWidth, nHeight); }
        void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy) override
        {
            if (nPolicy != MemoryPolicy::OWNS_DATA || m_vArray.OwnsData())
                return; // pixels the image owns stay its own
            if (!m_vArray.GetBuffer())
            {
                m_vArray.SetOwnsData(true);
                return;
            }
            // An owning image over someone else's pixels takes a private copy of them
            // (also of none: a borrowed address is never released here).
            Array2D<T> vCopy;
            vCopy = m_vArray;
            if (vCopy.GetWidth() == m_vArray.GetWidth() && vCopy.GetHeight() == m_vArray.GetHeight())
                m_vArray.MoveData(vCopy);
        }
        std::uint32_t GetWidth() const override { return m_vArray.GetWidth(); }
        std::uint32_t GetHeight() const override { return m_vArray.GetHeight(); }
        std::uint32_t GetSize() const override { return m_vArray.GetWidth() * m_vArray.GetHeight(); }
        std::uint32_t GetSizeInBytes() const override { return m_vArray.GetSizeInBytes(); }
        std::uint32_t GetBitsPerPixel() const override { return 8u * static_cast<std::uint32_t>(sizeof(T)); }
        std::uint32_t GetBitsStoredPerPixel() const override { return GetBitsPerPixel(); }
        std::uint32_t GetHighBit() const override { return GetBitsStoredPerPixel() - 1; }
        bool Set(const ImagePixelMacro& macro) override { return GetImagePixelMacroBridge().GetPixelData(macro, m_vArray); }
        void ReleaseToMemoryManager(IMemoryManager* pMemoryManager) override
        {
            if (!pMemoryManager || m_vArray.OwnsData() || !m_vArray.GetBuffer())
                return;
            HandBackToManager(pMemoryManager, m_vArray.GetBuffer(), m_vArray.GetSizeInBytes());
        }
        void ApplyRescale(float fSlope, float fIntercept) override
        {
            if (m_vArray.GetBuffer())
                PixelRescale::Apply(m_vArray.GetBuffer(),
                                    static_cast<std::size_t>(m_vArray.GetWidth()) * m_vArray.GetHeight(), fSlope,
                                    fIntercept);
        }
        const void* GetPixels() const override { return m_vArray.GetBuffer(); }

        Array2D<T> m_vArray;
    };

    explicit Image2DImpl(MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy)
        : m_nDataType(enumUndefinedDataType), m_nMemoryPolicy(nPolicy), m_pImage(nullptr), m_pMemoryManager(nullptr)
    {
    }
    ~Image2DImpl() { ReleaseStorage(); }
    // Holds storage by pointer: the owner copies it, never the holder.
    Image2DImpl(const Image2DImpl&) = delete;
    Image2DImpl& operator=(const Image2DImpl&) = delete;

    template <typename T>
    Array2D<T>* GetArray() const
    {
        if (m_nDataType != VolumeTypeCode<T>::value || !m_pImage)
            return nullptr;
        Image2DType<T>* p = dynamic_cast<Image2DType<T>*>(m_pImage);
        return p ? &p->m_vArray : nullptr;
    }

    /// Gives unowned pixels back to the manager, then deletes the storage.
    void ReleaseStorage()
    {
        if (m_pImage)
        {
            m_pImage->ReleaseToMemoryManager(m_pMemoryManager);
            delete m_pImage;
            m_pImage = nullptr;
        }
        m_nDataType = enumUndefinedDataType;
    }

    /// Empties the array (0 x 0, no pixels); the image keeps its type. Pixels the array
    /// owns are deleted; others are forgotten, so hand them back first.
    void EmptyArray()
    {
        DispatchDataType(m_nDataType, [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // FreeMemory keeps the address of pixels the array does not own; an overlay
            // of nothing forgets it too, so nothing of it is handed back later.
            if (Array2D<T>* pArray = GetArray<T>())
                pArray->SetOverlay(nullptr, 0, 0);
        });
    }

    template <typename T>
    bool Allocate()
    {
        if (m_nDataType == VolumeTypeCode<T>::value && m_pImage)
            return true;
        ReleaseStorage();
        Image2DType<T>* pNew = new (std::nothrow) Image2DType<T>(m_nMemoryPolicy);
        if (!pNew)
            return false;
        m_pImage = pNew;
        m_nDataType = VolumeTypeCode<T>::value;
        return true;
    }

    bool Allocate(IMAGE_DATA_TYPE nDataType)
    {
        bool bResult = false;
        if (!DispatchDataType(nDataType, [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                bResult = Allocate<T>();
            }))
        {
            ReleaseStorage();
            return false;
        }
        return bResult;
    }

    /// Before pixels are assigned into the array of type T: when the assignment will
    /// replace pixels that came from the manager (another size), they go back first.
    template <typename T>
    void PrepareAssign(std::uint32_t nWidth, std::uint32_t nHeight)
    {
        Array2D<T>* pArray = GetArray<T>();
        if (pArray && m_pImage && (pArray->GetWidth() != nWidth || pArray->GetHeight() != nHeight))
            m_pImage->ReleaseToMemoryManager(m_pMemoryManager);
    }

    void CopyFrom(const Image2DImpl& src)
    {
        m_nMemoryPolicy = src.m_nMemoryPolicy;
        if (src.m_nDataType == enumUndefinedDataType || !src.m_pImage)
        {
            ReleaseStorage();
            return;
        }
        DispatchDataType(src.m_nDataType, [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            const Array2D<T>* pSrc = src.GetArray<T>();
            if (!pSrc || !Allocate<T>())
                return;
            PrepareAssign<T>(pSrc->GetWidth(), pSrc->GetHeight());
            Array2D<T>* pDst = GetArray<T>();
            if (pDst)
                *pDst = *pSrc;
        });
    }

    IMAGE_DATA_TYPE m_nDataType;
    MemoryPolicy::VOLUME_MEMORY_POLICY m_nMemoryPolicy;
    IImage2DBase* m_pImage;
    IMemoryManager* m_pMemoryManager;
};

// ---------------------------------------------------------------------------

Image2D::Image2D(IMAGE_DATA_TYPE nDataType, MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
    : m_pImpl(std::in_place, nMemoryPolicy)
{
    if (nDataType != enumUndefinedDataType)
        m_pImpl->Allocate(nDataType);
}

// The record holds the pixel storage: a copy gets a record of its own that copies it.
Image2D::Image2D(const Image2D& imgSrc)
    : m_pImpl(std::in_place, MemoryPolicy::OWNS_DATA)
{
    m_pImpl->CopyFrom(*imgSrc.m_pImpl);
}

Image2D::~Image2D() = default;

Image2D& Image2D::operator=(const Image2D& imgSrc)
{
    if (&imgSrc == this)
        return *this;
    m_pImpl->CopyFrom(*imgSrc.m_pImpl);
    return *this;
}

#define ZORVA_IMAGE2D_TYPED(T, NAME)                                                                       \
    Image2D& Image2D::operator=(const Array2D<T>& vSrc)                                                    \
    {                                                                                                      \
        if (m_pImpl->GetArray<T>() == &vSrc)                                                               \
            return *this;                                                                                  \
        if (!m_pImpl->Allocate<T>())                                                                       \
            return *this;                                                                                  \
        m_pImpl->PrepareAssign<T>(vSrc.GetWidth(), vSrc.GetHeight());                                      \
        Array2D<T>* pDst = m_pImpl->GetArray<T>();                                                         \
        if (pDst)                                                                                          \
            *pDst = vSrc;                                                                                  \
        return *this;                                                                                      \
    }                                                                                                      \
    bool Image2D::operator==(const Array2D<T>& v) const                                                    \
    {                                                                                                      \
        const Array2D<T>* p = m_pImpl->GetArray<T>();                                                      \
        return p && *p == v;                                                                               \
    }                                                                                                      \
    bool Image2D::operator!=(const Array2D<T>& v) const { return !(*this == v); }                          \
    Array2D<T>* Image2D::NAME() { return m_pImpl->GetArray<T>(); }                                         \
    const Array2D<T>* Image2D::NAME() const { return m_pImpl->GetArray<T>(); }

ZORVA_IMAGE2D_TYPED(signed char, GetSigned8)
ZORVA_IMAGE2D_TYPED(unsigned char, GetUnsigned8)
ZORVA_IMAGE2D_TYPED(short, GetSigned16)
ZORVA_IMAGE2D_TYPED(unsigned short, GetUnsigned16)
ZORVA_IMAGE2D_TYPED(int, GetSigned32)
ZORVA_IMAGE2D_TYPED(unsigned int, GetUnsigned32)
ZORVA_IMAGE2D_TYPED(long, GetSigned64)
ZORVA_IMAGE2D_TYPED(unsigned long, GetUnsigned64)
ZORVA_IMAGE2D_TYPED(float, GetFloat)
#undef ZORVA_IMAGE2D_TYPED

bool Image2D::operator==(const Image2D& img) const
{
    if (m_pImpl->m_nDataType != img.m_pImpl->m_nDataType)
        return false;
    if (!m_pImpl->m_pImage && !img.m_pImpl->m_pImage)
        return true;
    bool bResult = false;
    DispatchDataType(m_pImpl->m_nDataType, [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const Array2D<T>* pA = m_pImpl->GetArray<T>();
        const Array2D<T>* pB = img.m_pImpl->GetArray<T>();
        bResult = pA && pB && *pA == *pB;
    });
    return bResult;
}

bool Image2D::operator!=(const Image2D& img) const
{
    return !(*this == img);
}

void Image2D::FreeMemory()
{
    m_pImpl->ReleaseStorage();
}

void Image2D::SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy)
{
    if (!MemoryPolicy::IsValid(nMemoryPolicy))
        return;
    m_pImpl->m_nMemoryPolicy = nMemoryPolicy;
    Image2DImpl::IImage2DBase* pImage = m_pImpl->m_pImage;
    if (!pImage)
        return;
    // Becoming owning copies pixels the image only borrowed; a block borrowed from
    // the memory manager then goes back to it.
    const void* pOld = pImage->GetPixels();
    const std::uint32_t nOldBytes = pImage->GetSizeInBytes();
    pImage->SetMemoryPolicy(nMemoryPolicy);
    if (pOld && pImage->GetPixels() != pOld)
        HandBackToManager(m_pImpl->m_pMemoryManager, pOld, nOldBytes);
}

MemoryPolicy::VOLUME_MEMORY_POLICY Image2D::GetMemoryPolicy() const
{
    return m_pImpl->m_nMemoryPolicy;
}

void Image2D::SetMemoryManager(IMemoryManager* pMemManager)
{
    m_pImpl->m_pMemoryManager = pMemManager;
}

IMemoryManager* Image2D::GetMemoryManager() const
{
    return m_pImpl->m_pMemoryManager;
}

bool Image2D::Allocate(IMAGE_DATA_TYPE nDataType)
{
    return m_pImpl->Allocate(nDataType);
}

bool Image2D::Allocate(IMAGE_DATA_TYPE nDataType, std::uint32_t nWidth, std::uint32_t nHeight)
{
    if (!Allocate(nDataType))
        return false;
    return SetSize(nWidth, nHeight);
}

bool Image2D::SetSize(std::uint32_t nWidth, std::uint32_t nHeight)
{
    if (!m_pImpl->m_pImage)
        return false;
    IMemoryManager* pManager = m_pImpl->m_pMemoryManager;
    if (pManager && (nWidth != m_pImpl->m_pImage->GetWidth() || nHeight != m_pImpl->m_pImage->GetHeight()))
        m_pImpl->m_pImage->ReleaseToMemoryManager(pManager); // the resize lets the old pixels go
    m_pImpl->m_pImage->SetSize(nWidth, nHeight);
    return true;
}

bool Image2D::ApplyRescale(float fSlope, float fIntercept)
{
    if (!m_pImpl->m_pImage || m_pImpl->m_nDataType == enumUndefinedDataType)
        return false;
    m_pImpl->m_pImage->ApplyRescale(fSlope, fIntercept);
    return true;
}

ImageDataBase::IMAGE_DATA_TYPE Image2D::GetImageDataType() const
{
    return m_pImpl->m_nDataType;
}

bool Image2D::Set(ImagePixelModule& ipm, bool bMoveData)
{
    ImagePixelMacroBridge& bridge = GetImagePixelMacroBridge();
    ImagePixelMacro* pMacro = bridge.ToMacro(ipm);
    if (!pMacro)
        return false;

    if (bMoveData)
    {
        // A macro without pixel data would move nothing: the image keeps its own and the
        // call fails, as a copy from it does.
        if (HeldPixelDataType(*pMacro) == enumUndefinedDataType)
            return false;
        Volume vol(enumUndefinedDataType, MemoryPolicy::OWNS_SLICES);
        if (!bridge.MovePixelData(*pMacro, vol))
            return false;

        // The old pixels go back to the manager they came from before the new
        // manager takes its place.
        m_pImpl->ReleaseStorage();
        m_pImpl->m_pMemoryManager = vol.GetMemoryManager();

        bool bResult = false;
        // Take the single slice's storage without copying.
        DispatchDataType(vol.GetImageDataType(), [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            Array3DLarge<T>* pArray = nullptr;
            if constexpr (std::is_same<T, signed char>::value) pArray = vol.GetSigned8();
            else if constexpr (std::is_same<T, unsigned char>::value) pArray = vol.GetUnsigned8();
            else if constexpr (std::is_same<T, short>::value) pArray = vol.GetSigned16();
            else if constexpr (std::is_same<T, unsigned short>::value) pArray = vol.GetUnsigned16();
            else if constexpr (std::is_same<T, int>::value) pArray = vol.GetSigned32();
            else if constexpr (std::is_same<T, unsigned int>::value) pArray = vol.GetUnsigned32();
            else if constexpr (std::is_same<T, long>::value) pArray = vol.GetSigned64();
            else if constexpr (std::is_same<T, unsigned long>::value) pArray = vol.GetUnsigned64();
            else pArray = vol.GetFloat();
            if (!pArray || pArray->GetDepth() != 1 || !pArray->GetSlice(0))
                return;
            if (!m_pImpl->Allocate<T>())
                return;
            Array2D<T>* pDst = m_pImpl->GetArray<T>();
            if (!pDst)
                return;
            Array2D<T>* pSlice = pArray->GetSlice(0);
            pDst->MoveData(*pSlice);
            m_pImpl->m_nMemoryPolicy = pDst->OwnsData() ? MemoryPolicy::OWNS_DATA : MemoryPolicy::DOES_NOT_OWN_DATA;
            bResult = true;
        });
        if (bResult)
            vol.SetMemoryManager(nullptr); // nothing of the manager's is left in it
        // Otherwise the volume keeps its manager, so that slices it does not own go
        // back to that manager when it is destroyed.
        return bResult;
    }

    const IMAGE_DATA_TYPE nHeldType = HeldPixelDataType(*pMacro);
    if (m_pImpl->m_nDataType == enumUndefinedDataType || !m_pImpl->m_pImage)
    {
        if (nHeldType == enumUndefinedDataType || !m_pImpl->Allocate(nHeldType) || !m_pImpl->m_pImage)
            return false;
    }
    else
    {
        // A module without pixel data copies nothing: the image keeps its pixels.
        if (nHeldType == enumUndefinedDataType)
            return false;
        // The copy replaces the pixels: unowned ones go back to their manager, and the
        // array is emptied with them before the module is asked. The module empties only
        // an 8- or 16-bit array itself, and leaves an array of another element type than
        // its pixels untouched; an array kept over a block already given back would be
        // read, written by a copy of the same size, and given back again when freed.
        m_pImpl->m_pImage->ReleaseToMemoryManager(m_pImpl->m_pMemoryManager);
        m_pImpl->EmptyArray();
    }
    return m_pImpl->m_pImage->Set(*pMacro);
}

bool Image2D::Move(Image2D& imgSrc)
{
    m_pImpl->ReleaseStorage();
    if (this == &imgSrc)
    {
        // Moving an image into itself releases its pixels and its manager.
        m_pImpl->m_pMemoryManager = nullptr;
        return true;
    }

    // The storage changes hands as it is: the pixels keep their one owner.
    Image2DImpl* pSrc = imgSrc.m_pImpl.Get();
    const MemoryPolicy::VOLUME_MEMORY_POLICY nPolicy = pSrc->m_nMemoryPolicy;
    Image2DImpl::IImage2DBase* pImage = pSrc->m_pImage;
    const IMAGE_DATA_TYPE nType = pSrc->m_nDataType;
    IMemoryManager* pManager = pSrc->m_pMemoryManager;

    pSrc->m_pImage = nullptr;
    pSrc->m_nDataType = enumUndefinedDataType;
    pSrc->m_pMemoryManager = nullptr;
    pSrc->m_nMemoryPolicy = MemoryPolicy::DOES_NOT_OWN_DATA;

    m_pImpl->m_pImage = pImage;
    m_pImpl->m_nDataType = pImage ? nType : enumUndefinedDataType;
    m_pImpl->m_pMemoryManager = pManager;
    if (MemoryPolicy::IsValid(nPolicy))
        m_pImpl->m_nMemoryPolicy = nPolicy;
    return true;
}

bool Image2D::GetAsBuffer(MemoryBufferConst& mbImage) const
{
    if (!m_pImpl->m_pImage || m_pImpl->m_nDataType == enumUndefinedDataType)
        return false;
    mbImage.SetBuffer(m_pImpl->m_pImage->GetPixels(), m_pImpl->m_pImage->GetSizeInBytes());
    return true;
}

#define ZORVA_IMAGE2D_QUERY(NAME)                                                              \
    std::uint32_t Image2D::NAME() const                                                        \
    {                                                                                          \
        return (m_pImpl->m_pImage) ? m_pImpl->m_pImage->NAME() : std::uint32_t(0);             \
    }
ZORVA_IMAGE2D_QUERY(GetBitsPerPixel)
ZORVA_IMAGE2D_QUERY(GetBitsStoredPerPixel)
ZORVA_IMAGE2D_QUERY(GetHighBit)
ZORVA_IMAGE2D_QUERY(GetWidth)
ZORVA_IMAGE2D_QUERY(GetHeight)
ZORVA_IMAGE2D_QUERY(GetSize)
ZORVA_IMAGE2D_QUERY(GetSizeInBytes)
#undef ZORVA_IMAGE2D_QUERY

} // namespace ZORVA
