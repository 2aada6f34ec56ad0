// The pixel data of ImagePixelMacro: the array slots (copies), the volume operations
// (sharing, moving, viewing, extracting; no pixel is copied) and the predicates.
#include <cstring>
#include <new>

#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/Volume.h"
#include "modules/ImagePixelMacroImpl.h"

namespace ZORVA {

namespace {

typedef ImagePixelMacro::ImplImagePixelMacro Record;

// Bits and representation that installing pixel data of an element type writes.
struct ElementInfo
{
    std::uint16_t nBits;
    std::uint16_t nRepresentation;
};

ElementInfo InfoOf(ImageDataBase::IMAGE_DATA_TYPE nType)
{
    switch (nType) {
    case ImageDataBase::enumSigned8Bit: return {8, 1};
    case ImageDataBase::enumUnsigned8Bit: return {8, 0};
    case ImageDataBase::enumSigned16Bit: return {16, 1};
    case ImageDataBase::enumUnsigned16Bit: return {16, 0};
    case ImageDataBase::enumSigned32Bit: return {32, 1};
    case ImageDataBase::enumUnsigned32Bit: return {32, 0};
    case ImageDataBase::enumSigned64Bit: return {64, 1};
    case ImageDataBase::enumUnsigned64Bit: return {64, 0};
    case ImageDataBase::enumFloat: return {32, 1};
    default: return {0, 0};
    }
}

template <typename T> struct TypeOf;
template <> struct TypeOf<signed char> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumSigned8Bit; };
template <> struct TypeOf<unsigned char> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumUnsigned8Bit; };
template <> struct TypeOf<short> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumSigned16Bit; };
template <> struct TypeOf<unsigned short> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumUnsigned16Bit; };
template <> struct TypeOf<int> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumSigned32Bit; };
template <> struct TypeOf<unsigned int> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumUnsigned32Bit; };
template <> struct TypeOf<long> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumSigned64Bit; };
template <> struct TypeOf<unsigned long> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumUnsigned64Bit; };
template <> struct TypeOf<float> { static constexpr ImageDataBase::IMAGE_DATA_TYPE k = ImageDataBase::enumFloat; };

// The description values that installed pixel data imply.
void Describe(Record& r, ImageDataBase::IMAGE_DATA_TYPE nType, std::uint32_t nRows, std::uint32_t nColumns)
{
    const ElementInfo info = InfoOf(nType);
    r.m_nRows = static_cast<std::uint16_t>(nRows);
    r.m_nColumns = static_cast<std::uint16_t>(nColumns);
    r.m_nBitsAllocated = info.nBits;
    r.m_nHighBit = static_cast<std::uint16_t>(info.nBits - 1);
    r.m_nBitsStored = info.nBits;
    r.m_nPixelRepresentation = info.nRepresentation;
}

// Replaces the pixel data with a filled holder: the old holders go only now, after the
// new one holds its data.
void Install(Record& r, std::unique_ptr<AttributePixelData> p) { r.DeletePixelHolders(); r.m_pPixel8 = std::move(p); }
void Install(Record& r, std::unique_ptr<AttributePixelData32Bit> p) { r.DeletePixelHolders(); r.m_pPixel32 = std::move(p); }
void Install(Record& r, std::unique_ptr<AttributePixelData64Bit> p) { r.DeletePixelHolders(); r.m_pPixel64 = std::move(p); }
void Install(Record& r, std::unique_ptr<AttributePixelData32BitFloat> p) { r.DeletePixelHolders(); r.m_pPixelFloat = std::move(p); }

// The wide holder class and its typed storage for an element type.
template <typename T> struct Wide;
template <> struct Wide<int>
{
    typedef AttributePixelData32Bit Attr;
    static bool Allocate(Attr& a, std::uint16_t c, std::uint16_t r, std::uint32_t f) { return a.AllocateSigned(c, r, f, 1, 0); }
    static Array3DLarge<int>* Storage(Attr& a) { return a.GetSigned32(); }
    static const Array3DLarge<int>* Storage(const Attr& a) { return a.IsSigned() ? a.GetSigned32() : nullptr; }
    static constexpr std::unique_ptr<Attr> Record::*kHolder = &Record::m_pPixel32;
};
template <> struct Wide<unsigned int>
{
    typedef AttributePixelData32Bit Attr;
    static bool Allocate(Attr& a, std::uint16_t c, std::uint16_t r, std::uint32_t f) { return a.AllocateUnsigned(c, r, f, 1, 0); }
    static Array3DLarge<unsigned int>* Storage(Attr& a) { return a.GetUnsigned32(); }
    static const Array3DLarge<unsigned int>* Storage(const Attr& a) { return a.IsUnsigned() ? a.GetUnsigned32() : nullptr; }
    static constexpr std::unique_ptr<Attr> Record::*kHolder = &Record::m_pPixel32;
};
template <> struct Wide<long>
{
    typedef AttributePixelData64Bit Attr;
    static bool Allocate(Attr& a, std::uint16_t c, std::uint16_t r, std::uint32_t f) { return a.AllocateSigned(c, r, f, 1, 0); }
    static Array3DLarge<long>* Storage(Attr& a) { return a.GetSigned64(); }
    static const Array3DLarge<long>* Storage(const Attr& a) { return a.IsSigned() ? a.GetSigned64() : nullptr; }
    static constexpr std::unique_ptr<Attr> Record::*kHolder = &Record::m_pPixel64;
};
template <> struct Wide<unsigned long>
{
    typedef AttributePixelData64Bit Attr;
    static bool Allocate(Attr& a, std::uint16_t c, std::uint16_t r, std::uint32_t f) { return a.AllocateUnsigned(c, r, f, 1, 0); }
    static Array3DLarge<unsigned long>* Storage(Attr& a) { return a.GetUnsigned64(); }
    static const Array3DLarge<unsigned long>* Storage(const Attr& a) { return a.IsUnsigned() ? a.GetUnsigned64() : nullptr; }
    static constexpr std::unique_ptr<Attr> Record::*kHolder = &Record::m_pPixel64;
};
template <> struct Wide<float>
{
    typedef AttributePixelData32BitFloat Attr;
    static bool Allocate(Attr& a, std::uint16_t c, std::uint16_t r, std::uint32_t f) { return a.Allocate(c, r, f, 1, 0); }
    static Array3DLarge<float>* Storage(Attr& a) { return a.GetFloat(); }
    static const Array3DLarge<float>* Storage(const Attr& a) { return a.GetFloat(); }
    static constexpr std::unique_ptr<Attr> Record::*kHolder = &Record::m_pPixelFloat;
};

template <typename T> void CopySlice(Array2D<T>& dst, const Array2D<T>& src)
{
    const std::uint32_t nWidth = src.GetWidth() < dst.GetWidth() ? src.GetWidth() : dst.GetWidth();
    const std::uint32_t nHeight = src.GetHeight() < dst.GetHeight() ? src.GetHeight() : dst.GetHeight();
    if (!src.GetBuffer() || !dst.GetBuffer()) return;
    for (std::uint32_t j = 0; j < nHeight; ++j) std::memcpy(&dst.At(0, j), &src.At(0, j), nWidth * sizeof(T));
}

// Rows, Columns and Number of Frames are 16-bit values: an array wider, higher or deeper
// than 65535 would be described cut to 16 bits (and the wide holders take their sizes as
// 16-bit values), so it is refused. An empty array is the holder's to take or refuse.
bool FitsDescription(std::uint32_t nWidth, std::uint32_t nHeight, std::uint32_t nDepth)
{
    return nWidth <= 0xFFFF && nHeight <= 0xFFFF && nDepth <= 0xFFFF;
}

template <typename T> bool SetWide2D(Record& r, const Array2D<T>& src)
{
    typedef typename Wide<T>::Attr Attr;
    if (!FitsDescription(src.GetWidth(), src.GetHeight(), 1)) return false;
    std::unique_ptr<Attr> p(new (std::nothrow) Attr());
    if (!p || !Wide<T>::Allocate(*p, static_cast<std::uint16_t>(src.GetWidth()),
                                 static_cast<std::uint16_t>(src.GetHeight()), 1))
        return false;
    Array3DLarge<T>* pStorage = Wide<T>::Storage(*p);
    Array2D<T>* pSlice = pStorage ? pStorage->GetSlice(0) : nullptr;
    if (!pSlice) return false;
    CopySlice(*pSlice, src);
    Install(r, std::move(p));
    Describe(r, TypeOf<T>::k, src.GetHeight(), src.GetWidth());
    r.m_nSamplesPerPixel = 1;
    return true;
}

template <typename T> bool SetWide3D(Record& r, const Array3DLarge<T>& src)
{
    typedef typename Wide<T>::Attr Attr;
    if (!FitsDescription(src.GetWidth(), src.GetHeight(), src.GetDepth())) return false;
    std::unique_ptr<Attr> p(new (std::nothrow) Attr());
    if (!p || !Wide<T>::Allocate(*p, static_cast<std::uint16_t>(src.GetWidth()),
                                 static_cast<std::uint16_t>(src.GetHeight()), src.GetDepth()))
        return false;
    Array3DLarge<T>* pStorage = Wide<T>::Storage(*p);
    if (!pStorage || pStorage->GetDepth() != src.GetDepth()) return false;
    for (std::uint32_t f = 0; f < src.GetDepth(); ++f) {
        Array2D<T>* pDst = pStorage->GetSlice(f);
        const Array2D<T>* pSrc = src.GetSlice(f);
        if (!pDst) return false;
        if (pSrc) CopySlice(*pDst, *pSrc);
    }
    Install(r, std::move(p));
    Describe(r, TypeOf<T>::k, src.GetHeight(), src.GetWidth());
    r.m_nSamplesPerPixel = 1;
    return true;
}

template <typename T> bool SetNarrow2D(Record& r, const Array2D<T>& src)
{
    if (!FitsDescription(src.GetWidth(), src.GetHeight(), 1)) return false;
    std::unique_ptr<AttributePixelData> p(new (std::nothrow) AttributePixelData());
    if (!p || !p->SetPixelData(src)) return false;
    Install(r, std::move(p));
    Describe(r, TypeOf<T>::k, src.GetHeight(), src.GetWidth());
    r.m_nSamplesPerPixel = 1;
    return true;
}

template <typename T> bool SetNarrow3D(Record& r, const Array3DLarge<T>& src)
{
    if (!FitsDescription(src.GetWidth(), src.GetHeight(), src.GetDepth())) return false;
    std::unique_ptr<AttributePixelData> p(new (std::nothrow) AttributePixelData());
    if (!p || !p->SetPixelData(src)) return false;
    Install(r, std::move(p));
    Describe(r, TypeOf<T>::k, src.GetHeight(), src.GetWidth());
    r.m_nSamplesPerPixel = 1;
    return true;
}

template <typename T> bool GetNarrow(const Record& r, T& dst)
{
    return r.m_pPixel8 && r.m_pPixel8->GetPixelData(dst);
}

template <typename T> bool GetWide2D(const Record& r, Array2D<T>& dst)
{
    const auto& pHolder = r.*Wide<T>::kHolder;
    if (!pHolder) return false;
    const Array3DLarge<T>* pStorage = Wide<T>::Storage(*pHolder);
    if (!pStorage) return false;
    const Array2D<T>* pSlice = pStorage->GetSlice(0);
    if (pSlice) dst = *pSlice;
    return true;
}

template <typename T> bool GetWide3D(const Record& r, Array3DLarge<T>& dst)
{
    const auto& pHolder = r.*Wide<T>::kHolder;
    if (!pHolder) return false;
    const Array3DLarge<T>* pStorage = Wide<T>::Storage(*pHolder);
    if (!pStorage) return false;
    dst = *pStorage;
    return true;
}

// A new holder of the volume's kind takes the volume's slices (shared or moved).
template <class Attr>
bool TakeVolume(Record& r, Volume& vol, std::uint16_t nSamples, std::uint16_t nPlanar, bool bMove)
{
    std::unique_ptr<Attr> p(new (std::nothrow) Attr());
    if (!p) return false;
    const bool bResult =
        bMove ? p->MovePixelData(vol, nSamples, nPlanar) : p->SetPixelDataByReference(vol, nSamples, nPlanar);
    if (!bResult) return false;
    Install(r, std::move(p));
    return true;
}

bool SetFromVolume(Record& r, Volume& vol, std::uint16_t nSamples, ImagePixelMacro::PLANAR_CONFIGURATION nPlanar,
                   bool bMove)
{
    if (nPlanar != ImagePixelMacro::enumColorByPixel && nPlanar != ImagePixelMacro::enumColorByPlane) return false;
    if (nSamples != 1 && nSamples != 3 && nSamples != 4) return false;
    const std::uint32_t nWidth = static_cast<std::uint32_t>(vol.GetWidth());
    const std::uint32_t nHeight = static_cast<std::uint32_t>(vol.GetHeight());
    const std::uint16_t nPlanarValue = nPlanar == ImagePixelMacro::enumColorByPlane ? 1 : 0;
    if (nPlanarValue == 0 && nWidth % nSamples != 0) return false;
    const std::uint32_t nColumns = nPlanarValue == 0 ? nWidth / nSamples : nWidth;
    const ImageDataBase::IMAGE_DATA_TYPE nType = vol.GetImageDataType();
    // A move from a volume that does not own its slices shares them.
    const bool bTake = bMove && vol.GetMemoryPolicy() == MemoryPolicy::OWNS_SLICES;
    bool bResult = false;
    switch (nType) {
    case ImageDataBase::enumSigned8Bit:
    case ImageDataBase::enumUnsigned8Bit:
    case ImageDataBase::enumSigned16Bit:
    case ImageDataBase::enumUnsigned16Bit:
        bResult = TakeVolume<AttributePixelData>(r, vol, nSamples, nPlanarValue, bTake);
        break;
    case ImageDataBase::enumSigned32Bit:
    case ImageDataBase::enumUnsigned32Bit:
        bResult = TakeVolume<AttributePixelData32Bit>(r, vol, nSamples, nPlanarValue, bTake);
        break;
    case ImageDataBase::enumSigned64Bit:
    case ImageDataBase::enumUnsigned64Bit:
        bResult = TakeVolume<AttributePixelData64Bit>(r, vol, nSamples, nPlanarValue, bTake);
        break;
    case ImageDataBase::enumFloat:
        bResult = TakeVolume<AttributePixelData32BitFloat>(r, vol, nSamples, nPlanarValue, bTake);
        break;
    default: return false;
    }
    if (!bResult) return false;
    Describe(r, nType, nHeight, nColumns);
    r.m_nSamplesPerPixel = nSamples;
    r.m_nPlanarConfiguration = nPlanarValue;
    return true;
}

} // namespace

// ---------------------------------------------------------------- array slots

bool ImagePixelMacro::SetPixelData(const Array2D<unsigned char>& v) { return SetNarrow2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<signed char>& v) { return SetNarrow2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<unsigned char>& v) { return SetNarrow3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<signed char>& v) { return SetNarrow3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<unsigned short>& v) { return SetNarrow2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<short>& v) { return SetNarrow2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<unsigned short>& v) { return SetNarrow3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<short>& v) { return SetNarrow3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<unsigned int>& v) { return SetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<int>& v) { return SetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<unsigned int>& v) { return SetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<int>& v) { return SetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<unsigned long>& v) { return SetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<long>& v) { return SetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<unsigned long>& v) { return SetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<long>& v) { return SetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array2D<float>& v) { return SetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::SetPixelData(const Array3DLarge<float>& v) { return SetWide3D(*m_pImpl, v); }

bool ImagePixelMacro::GetPixelData(Array2D<unsigned char>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<signed char>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<unsigned char>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<signed char>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<unsigned short>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<short>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<unsigned short>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<short>& v) const { return GetNarrow(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<unsigned int>& v) const { return GetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<int>& v) const { return GetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<unsigned int>& v) const { return GetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<int>& v) const { return GetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<unsigned long>& v) const { return GetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<long>& v) const { return GetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<unsigned long>& v) const { return GetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<long>& v) const { return GetWide3D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array2D<float>& v) const { return GetWide2D(*m_pImpl, v); }
bool ImagePixelMacro::GetPixelData(Array3DLarge<float>& v) const { return GetWide3D(*m_pImpl, v); }

// ---------------------------------------------------------------- volumes

bool ImagePixelMacro::SetPixelData(Volume& vol, std::uint16_t nSamplesPerPixel,
                                   PLANAR_CONFIGURATION nPlanarConfiguration)
{
    return SetFromVolume(*m_pImpl, vol, nSamplesPerPixel, nPlanarConfiguration, false);
}

bool ImagePixelMacro::MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel,
                                    PLANAR_CONFIGURATION nPlanarConfiguration)
{
    if (!SetFromVolume(*m_pImpl, vol, nSamplesPerPixel, nPlanarConfiguration, true)) return false;
    vol.FreeMemory();
    return true;
}

bool ImagePixelMacro::GetPixelData(Volume& vol)
{
    Record& r = *m_pImpl;
    if (r.m_pPixel8) return r.m_pPixel8->GetPixelDataByReference(vol);
    if (r.m_pPixel32) return r.m_pPixel32->GetPixelDataByReference(vol);
    if (r.m_pPixel64) return r.m_pPixel64->GetPixelDataByReference(vol);
    if (r.m_pPixelFloat) return r.m_pPixelFloat->GetPixelDataByReference(vol);
    vol.FreeMemory();
    vol.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
    return false;
}

bool ImagePixelMacro::ExtractPixelData(Volume& vol)
{
    Record& r = *m_pImpl;
    if (r.m_pPixel8)
        r.m_pPixel8->MovePixelDataTo(vol);
    else if (r.m_pPixel32)
        r.m_pPixel32->MovePixelDataTo(vol);
    else if (r.m_pPixel64)
        r.m_pPixel64->MovePixelDataTo(vol);
    else if (r.m_pPixelFloat)
        r.m_pPixelFloat->MovePixelDataTo(vol);
    DeletePixelData();
    return true;
}

bool ImagePixelMacro::OwnsPixelData() const
{
    const Record& r = *m_pImpl;
    if (r.m_pPixel8) return r.m_pPixel8->OwnsPixelData();
    if (r.m_pPixel32) return r.m_pPixel32->OwnsPixelData();
    if (r.m_pPixel64) return r.m_pPixel64->OwnsPixelData();
    if (r.m_pPixelFloat) return r.m_pPixelFloat->OwnsPixelData();
    return true;
}

std::uint32_t ImagePixelMacro::GetNumberOfFrames() const
{
    const Record& r = *m_pImpl;
    if (r.m_pPixel8) return r.m_pPixel8->GetNumberOfFrames();
    if (r.m_pPixel32) return r.m_pPixel32->GetNumberOfFrames();
    if (r.m_pPixel64) return r.m_pPixel64->GetNumberOfFrames();
    if (r.m_pPixelFloat) return r.m_pPixelFloat->GetNumberOfFrames();
    return 0;
}

void ImagePixelMacro::DeletePixelData()
{
    Record& r = *m_pImpl;
    r.DeletePixelHolders();
    r.m_nRows = r.m_nColumns = 0;
    r.m_nBitsAllocated = 8;
    r.m_nHighBit = 7;
    r.m_nBitsStored = 8;
    r.m_nSamplesPerPixel = 1;
}

// ---------------------------------------------------------------- predicates

bool ImagePixelMacro::HasUnsigned8BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 8 && r.m_pPixel8 && r.m_pPixel8->Is8Bit() && r.m_pPixel8->IsUnsigned();
}
bool ImagePixelMacro::HasSigned8BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 8 && r.m_pPixel8 && r.m_pPixel8->Is8Bit() && !r.m_pPixel8->IsUnsigned();
}
bool ImagePixelMacro::HasUnsigned16BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 16 && r.m_pPixel8 && r.m_pPixel8->Is16Bit() && r.m_pPixel8->IsUnsigned();
}
bool ImagePixelMacro::HasSigned16BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 16 && r.m_pPixel8 && r.m_pPixel8->Is16Bit() && !r.m_pPixel8->IsUnsigned();
}
bool ImagePixelMacro::HasUnsigned32BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 32 && r.m_pPixel32 && r.m_pPixel32->IsUnsigned();
}
bool ImagePixelMacro::HasSigned32BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 32 && r.m_pPixel32 && !r.m_pPixel32->IsUnsigned();
}
bool ImagePixelMacro::HasUnsigned64BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 64 && r.m_pPixel64 && r.m_pPixel64->IsUnsigned();
}
bool ImagePixelMacro::HasSigned64BitPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 64 && r.m_pPixel64 && !r.m_pPixel64->IsUnsigned();
}
bool ImagePixelMacro::HasFloatPixelData() const
{
    const Record& r = *m_pImpl;
    return r.m_nBitsAllocated == 32 && r.m_pPixelFloat != nullptr;
}

} // namespace ZORVA
