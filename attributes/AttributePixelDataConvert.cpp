// Copies between the OB/OW pixel data attribute and typed arrays or 8-bit
// colour buffers, and the unpacking of packed samples.

#include <cstring>
#include <new>

#include "attributes/AttributePixelDataImpl.h"
#include "core/ErrorLog.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

namespace {

template <typename T> struct PixelTraits;
template <> struct PixelTraits<signed char>
{
    static const ImageDataBase::IMAGE_DATA_TYPE nType = ImageDataBase::enumSigned8Bit;
    static const std::uint16_t nBits = 8;
    static const bool bUnsigned = false;
};
template <> struct PixelTraits<unsigned char>
{
    static const ImageDataBase::IMAGE_DATA_TYPE nType = ImageDataBase::enumUnsigned8Bit;
    static const std::uint16_t nBits = 8;
    static const bool bUnsigned = true;
};
template <> struct PixelTraits<short>
{
    static const ImageDataBase::IMAGE_DATA_TYPE nType = ImageDataBase::enumSigned16Bit;
    static const std::uint16_t nBits = 16;
    static const bool bUnsigned = false;
};
template <> struct PixelTraits<unsigned short>
{
    static const ImageDataBase::IMAGE_DATA_TYPE nType = ImageDataBase::enumUnsigned16Bit;
    static const std::uint16_t nBits = 16;
    static const bool bUnsigned = true;
};

template <typename T> Array3DLarge<T>* Storage(Volume& v);
template <> Array3DLarge<signed char>* Storage(Volume& v) { return v.GetSigned8(); }
template <> Array3DLarge<unsigned char>* Storage(Volume& v) { return v.GetUnsigned8(); }
template <> Array3DLarge<short>* Storage(Volume& v) { return v.GetSigned16(); }
template <> Array3DLarge<unsigned short>* Storage(Volume& v) { return v.GetUnsigned16(); }

template <typename T> const Array3DLarge<T>* Storage(const Volume& v);
template <> const Array3DLarge<signed char>* Storage(const Volume& v) { return v.GetSigned8(); }
template <> const Array3DLarge<unsigned char>* Storage(const Volume& v) { return v.GetUnsigned8(); }
template <> const Array3DLarge<short>* Storage(const Volume& v) { return v.GetSigned16(); }
template <> const Array3DLarge<unsigned short>* Storage(const Volume& v) { return v.GetUnsigned16(); }

// Copies up to nCount samples of src into dst, widening 8-bit samples (sign- or zero-extended
// by the source type).
template <typename D, typename S>
void Widen(D* pDst, const S* pSrc, std::uint64_t nCount)
{
    for (std::uint64_t i = 0; i < nCount; ++i) pDst[i] = static_cast<D>(pSrc[i]);
}

std::uint64_t SliceElements(const void* pSlice, std::uint32_t w, std::uint32_t h)
{
    return pSlice ? std::uint64_t(w) * h : 0;
}

// Widens slice f of 8-bit storage into pDst (at most nWanted samples); false when
// the storage has no such slice or the slice has no pixels.
template <typename D, typename S>
bool WidenSlice(D* pDst, const Array3DLarge<S>* pStorage, std::uint32_t f, std::uint64_t nWanted)
{
    const Array2D<S>* pSlice = pStorage ? pStorage->GetSlice(f) : nullptr;
    if (!pSlice || !pSlice->GetBuffer()) return false;
    const std::uint64_t n = SliceElements(pSlice, pSlice->GetWidth(), pSlice->GetHeight());
    if (pDst) Widen(pDst, pSlice->GetBuffer(), n < nWanted ? n : nWanted);
    return true;
}

} // namespace

template <typename T>
bool ImplPixel::SetPixelData2D(const Array2D<T>& img, ErrorLog& errorlog)
{
    typedef PixelTraits<T> Tr;
    if (!CheckPixelLayout(img.GetWidth(), img.GetHeight(), 1, 1, 0, DcsString(Tr::nBits == 8 ? "OB" : "OW"),
                          AttributePixelData::GetPixelDataTag(), errorlog)) {
        Reset();
        return false;
    }
    m_strVR = Tr::nBits == 8 ? "OB" : "OW";
    m_nBitsAllocated = m_nBitsStored = Tr::nBits;
    m_nHighBit = Tr::nBits - 1;
    m_bUnsigned = Tr::bUnsigned;
    m_nColumns = static_cast<std::uint16_t>(img.GetWidth());
    m_nRows = static_cast<std::uint16_t>(img.GetHeight());
    m_nNumberOfFrames = 1;
    m_nSamplesPerPixel = 1;
    m_nPlanarConfiguration = 0;
    m_Volume.FreeMemory();
    // The copy is the attribute's own: its slice owns its pixels.
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_Volume.Allocate(Tr::nType, img.GetWidth(), img.GetHeight(), 1);
    Array3DLarge<T>* pStorage = Storage<T>(m_Volume);
    Array2D<T>* pSlice = pStorage ? pStorage->GetSlice(0) : nullptr;
    const std::uint64_t nCount = std::uint64_t(img.GetWidth()) * img.GetHeight();
    if (pSlice && pSlice->GetBuffer() && img.GetBuffer() && nCount > 0 &&
        SliceElements(pSlice, pSlice->GetWidth(), pSlice->GetHeight()) >= nCount)
        std::memcpy(pSlice->GetBuffer(), img.GetBuffer(), nCount * sizeof(T));
    return true;
}

template <typename T>
bool ImplPixel::SetPixelData3D(const Array3DLarge<T>& vol, ErrorLog& errorlog)
{
    typedef PixelTraits<T> Tr;
    if (!CheckPixelLayout(vol.GetWidth(), vol.GetHeight(), vol.GetDepth(), 1, 0,
                          DcsString(Tr::nBits == 8 ? "OB" : "OW"), AttributePixelData::GetPixelDataTag(), errorlog)) {
        if (Storage<T>(m_Volume) != &vol) Reset();
        return false;
    }
    m_strVR = Tr::nBits == 8 ? "OB" : "OW";
    m_nBitsAllocated = m_nBitsStored = Tr::nBits;
    m_nHighBit = Tr::nBits - 1;
    m_bUnsigned = Tr::bUnsigned;
    m_nColumns = static_cast<std::uint16_t>(vol.GetWidth());
    m_nRows = static_cast<std::uint16_t>(vol.GetHeight());
    m_nNumberOfFrames = vol.GetDepth();
    m_nSamplesPerPixel = 1;
    m_nPlanarConfiguration = 0;
    if (Storage<T>(m_Volume) == &vol) return true; // the attribute's own pixels
    m_Volume.FreeMemory();
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_Volume = vol;
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    return true;
}

template <typename T>
bool ImplPixel::GetPixelData2D(Array2D<T>& img) const
{
    typedef PixelTraits<T> Tr;
    img.FreeMemory();
    if (m_nSamplesPerPixel > 1 || m_Volume.GetDepth() <= 0) return false;
    if (m_bUnsigned != Tr::bUnsigned) return false;
    if (Tr::nBits == 8) {
        if (m_nBitsAllocated != 8) return false;
        const Array3DLarge<T>* pStorage = Storage<T>(m_Volume);
        const Array2D<T>* pSlice = pStorage ? pStorage->GetSlice(0) : nullptr;
        if (!pSlice) return false;
        img = *pSlice;
        return true;
    }
    if (m_nBitsAllocated != 8 && m_nBitsAllocated != 16) return false;
    if (!img.SetSize(m_nColumns, m_nRows)) return false;
    const std::uint64_t nWanted = std::uint64_t(m_nColumns) * m_nRows;
    if (m_nBitsAllocated == 16) {
        const Array3DLarge<T>* pStorage = Storage<T>(m_Volume);
        const Array2D<T>* pSlice = pStorage ? pStorage->GetSlice(0) : nullptr;
        if (!pSlice) return false;
        const std::uint64_t n = SliceElements(pSlice->GetBuffer(), pSlice->GetWidth(), pSlice->GetHeight());
        if (img.GetBuffer() && pSlice->GetBuffer())
            std::memcpy(img.GetBuffer(), pSlice->GetBuffer(), (n < nWanted ? n : nWanted) * sizeof(T));
        return true;
    }
    // A slice object without pixels widens nothing but still counts as present.
    if (Tr::bUnsigned) {
        const Array3DLarge<unsigned char>* pStorage = m_Volume.GetUnsigned8();
        if (!pStorage || !pStorage->GetSlice(0)) return false;
        WidenSlice(img.GetBuffer(), pStorage, 0, nWanted);
    } else {
        const Array3DLarge<signed char>* pStorage = m_Volume.GetSigned8();
        if (!pStorage || !pStorage->GetSlice(0)) return false;
        WidenSlice(img.GetBuffer(), pStorage, 0, nWanted);
    }
    return true;
}

template <typename T>
bool ImplPixel::GetPixelData3D(Array3DLarge<T>& vol) const
{
    typedef PixelTraits<T> Tr;
    vol.FreeMemory();
    if (m_nSamplesPerPixel > 1 || m_Volume.GetDepth() <= 0) return false;
    if (m_bUnsigned != Tr::bUnsigned) return false;
    if (Tr::nBits == 8) {
        if (m_nBitsAllocated != 8) return false;
        const Array3DLarge<T>* pStorage = Storage<T>(m_Volume);
        if (!pStorage) return false;
        vol = *pStorage;
        return true;
    }
    if (m_nBitsAllocated == 16) {
        const Array3DLarge<T>* pStorage = Storage<T>(m_Volume);
        if (!pStorage) return false;
        vol = *pStorage;
        return true;
    }
    if (m_nBitsAllocated != 8) return false;
    if (!vol.Allocate(m_nColumns, m_nRows, m_nNumberOfFrames)) return false;
    const std::uint64_t nWanted = std::uint64_t(m_nColumns) * m_nRows;
    for (std::uint32_t f = 0; f < vol.GetDepth(); ++f) {
        Array2D<T>* pDst = vol.GetSlice(f);
        if (!pDst || !pDst->GetBuffer()) continue;
        if (Tr::bUnsigned)
            WidenSlice(pDst->GetBuffer(), m_Volume.GetUnsigned8(), f, nWanted);
        else
            WidenSlice(pDst->GetBuffer(), m_Volume.GetSigned8(), f, nWanted);
    }
    return true;
}

#define ZORVA_PIXEL_INSTANTIATE(T)                                                 \
    template bool ImplPixel::SetPixelData2D<T>(const Array2D<T>&, ErrorLog&);     \
    template bool ImplPixel::SetPixelData3D<T>(const Array3DLarge<T>&, ErrorLog&); \
    template bool ImplPixel::GetPixelData2D<T>(Array2D<T>&) const;                \
    template bool ImplPixel::GetPixelData3D<T>(Array3DLarge<T>&) const;
ZORVA_PIXEL_INSTANTIATE(signed char)
ZORVA_PIXEL_INSTANTIATE(unsigned char)
ZORVA_PIXEL_INSTANTIATE(short)
ZORVA_PIXEL_INSTANTIATE(unsigned short)
#undef ZORVA_PIXEL_INSTANTIATE

// ---------------------------------------------------------------- colour buffers

namespace {

// An owning copy of a buffer's bytes, handed to the volume as one slice.
bool AppendCopy(Volume& vol, const MemoryBuffer& buf, std::uint32_t nWidth, std::uint32_t nHeight)
{
    MemoryBuffer copy;
    copy.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (buf.GetSize() > 0) {
        if (!copy.GrowTo(buf.GetSize())) return false;
        std::memcpy(copy.GetData(), buf.GetData(), buf.GetSize());
    }
    return vol.AddSlice(copy, nWidth, nHeight);
}

} // namespace

bool ImplPixel::SetColour(const MemoryBuffer& buf, std::uint16_t nColumns, std::uint16_t nRows,
                          std::uint16_t nPlanarConfiguration, std::uint32_t nSamples)
{
    Reset();
    if (nColumns == 0 || nRows == 0 || nPlanarConfiguration > 1) return false;
    if (buf.GetSize() != std::uint64_t(nRows) * nColumns * nSamples) return false;
    m_nRows = nRows;
    m_nColumns = nColumns;
    m_nNumberOfFrames = 1;
    m_nSamplesPerPixel = nSamples;
    m_nPlanarConfiguration = nPlanarConfiguration;
    m_strVR = "OB";
    m_bUnsigned = true;
    m_nBitsAllocated = m_nBitsStored = 8;
    m_nHighBit = 7;
    if (!m_Volume.Allocate(ImageDataBase::enumUnsigned8Bit) ||
        !AppendCopy(m_Volume, buf, std::uint32_t(nColumns) * nSamples, nRows)) {
        Reset();
        return false;
    }
    return true;
}

bool ImplPixel::SetColour(const Array1D<MemoryBuffer>& bufs, std::uint16_t nColumns, std::uint16_t nRows,
                          std::uint16_t nPlanarConfiguration, std::uint32_t nSamples)
{
    Reset();
    if (nColumns == 0 || nRows == 0 || nPlanarConfiguration > 1) return false;
    m_nRows = nRows;
    m_nColumns = nColumns;
    m_nSamplesPerPixel = nSamples;
    m_nPlanarConfiguration = nPlanarConfiguration;
    m_strVR = "OB";
    m_bUnsigned = true;
    m_nBitsAllocated = m_nBitsStored = 8;
    m_nHighBit = 7;
    const std::uint32_t nBuffers = bufs.GetSize();
    std::uint32_t nWidth = 0;
    if (nPlanarConfiguration == 1) {
        if (nBuffers % nSamples != 0) return false;
        m_nNumberOfFrames = nBuffers / nSamples;
        nWidth = nColumns;
    } else {
        m_nNumberOfFrames = nBuffers;
        nWidth = std::uint32_t(nColumns) * nSamples;
    }
    // Number of Frames is a 16-bit value: more frames cannot be described.
    if (m_nNumberOfFrames > 0xFFFF) {
        Reset();
        return false;
    }
    if (nBuffers == 0) return true;
    if (!m_Volume.Allocate(ImageDataBase::enumUnsigned8Bit)) {
        Reset();
        return false;
    }
    const std::uint64_t nSliceSize = std::uint64_t(nWidth) * nRows;
    for (std::uint32_t i = 0; i < nBuffers; ++i) {
        if (bufs[i].GetSize() != nSliceSize || !AppendCopy(m_Volume, bufs[i], nWidth, nRows)) {
            Reset();
            return false;
        }
    }
    return true;
}

bool ImplPixel::GetColour(MemoryBuffer& buf, std::uint16_t& nColumns, std::uint16_t& nRows,
                          std::uint16_t& nPlanarConfiguration, std::uint32_t nSamples) const
{
    if (m_nSamplesPerPixel != nSamples || m_nBitsAllocated != 8) return false;
    const Array3DLarge<unsigned char>* pStorage = m_Volume.GetUnsigned8();
    if (!pStorage || pStorage->GetDepth() == 0) return false;
    nColumns = m_nColumns;
    nRows = m_nRows;
    nPlanarConfiguration = m_nPlanarConfiguration;
    const std::uint64_t nWanted = std::uint64_t(m_nColumns) * m_nRows * nSamples;
    buf.FreeMemory();
    if (nWanted == 0) return true;
    if (!buf.GrowTo(nWanted)) return false;
    // The frame's bytes: one slice (interleaved, or one slice holding the planes) or the
    // frame's plane slices one after another; only bytes inside the slices are read.
    std::uint64_t nCopied = 0;
    for (std::uint32_t i = 0; i < pStorage->GetDepth() && nCopied < nWanted; ++i) {
        const Array2D<unsigned char>* pSlice = pStorage->GetSlice(i);
        if (!pSlice || !pSlice->GetBuffer()) break;
        const std::uint64_t n = std::uint64_t(pSlice->GetWidth()) * pSlice->GetHeight();
        const std::uint64_t nTake = n < nWanted - nCopied ? n : nWanted - nCopied;
        std::memcpy(buf.GetData() + nCopied, pSlice->GetBuffer(), nTake);
        nCopied += nTake;
    }
    if (nCopied != nWanted) {
        buf.FreeMemory();
        return false;
    }
    return true;
}

bool ImplPixel::GetColour(Array1D<MemoryBuffer>& bufs, std::uint16_t& nColumns, std::uint16_t& nRows,
                          std::uint16_t& nPlanarConfiguration, std::uint32_t nSamples) const
{
    if (m_nSamplesPerPixel != nSamples || m_nBitsAllocated != 8) return false;
    const Array3DLarge<unsigned char>* pStorage = m_Volume.GetUnsigned8();
    if (!pStorage || m_nNumberOfFrames == 0) return false;
    nColumns = m_nColumns;
    nRows = m_nRows;
    nPlanarConfiguration = m_nPlanarConfiguration;
    const std::uint64_t nCount64 =
        m_nPlanarConfiguration == 1 ? std::uint64_t(m_nNumberOfFrames) * nSamples : m_nNumberOfFrames;
    if (nCount64 > 0xFFFFFFFFull) return false;
    const std::uint32_t nCount = static_cast<std::uint32_t>(nCount64);
    if (bufs.GetSize() != nCount && !bufs.SetSize(nCount, false)) return false;
    const std::uint32_t nSlices = pStorage->GetDepth() < nCount ? pStorage->GetDepth() : nCount;
    for (std::uint32_t i = 0; i < nSlices; ++i) {
        const Array2D<unsigned char>* pSlice = pStorage->GetSlice(i);
        MemoryBuffer& b = bufs[i];
        b.FreeMemory();
        if (!pSlice || !pSlice->GetBuffer()) continue;
        const std::uint64_t n = std::uint64_t(pSlice->GetWidth()) * pSlice->GetHeight();
        if (n == 0 || !b.GrowTo(n)) continue;
        std::memcpy(b.GetData(), pSlice->GetBuffer(), n);
    }
    return true;
}

// ---------------------------------------------------------------- packed samples

void ImplPixel::UnpackBits(MemoryBuffer& dst, const MemoryBuffer& src, std::uint64_t nCount)
{
    if (src.GetSize() == 0 || !src.GetData()) return;
    if (dst.GetSize() != nCount * 2) dst.GrowTo(nCount * 2);
    if (dst.GetSize() < nCount * 2 || !dst.GetData()) return;

    std::uint32_t nMask = 0x00FF;
    switch (m_nBitsAllocated) {
    case 16: nMask = 0xFFFF; break;
    case 14: nMask = 0x3FFF; break;
    case 12: nMask = 0x0FFF; break;
    case 10: nMask = 0x03FF; break;
    default: break;
    }
    std::uint16_t nFill = 0;
    if (!m_bUnsigned) {
        switch (m_nBitsStored) {
        case 14: nFill = 0xC000; break;
        case 12: nFill = 0xF000; break;
        case 10: nFill = 0xFC00; break;
        case 8: nFill = 0xFF00; break;
        case 6: nFill = 0xFFC0; break;
        case 4: nFill = 0xFFF0; break;
        case 2: nFill = 0xFFFC; break;
        default: break;
        }
    }
    const int nShift = int(m_nHighBit) + 1 - int(m_nBitsStored);
    const unsigned nShiftBits = nShift > 0 && nShift < 32 ? unsigned(nShift) : 0u;
    const unsigned nSignBit = m_nBitsStored >= 1 && m_nBitsStored <= 32 ? unsigned(m_nBitsStored - 1) : 0u;
    const std::uint64_t nBitsPerSample = m_nBitsAllocated;
    const unsigned char* pSrc = src.GetData();
    const std::uint64_t nSrcSize = src.GetSize();
    unsigned char* pDst = dst.GetData();
    for (std::uint64_t i = 0; i < nCount; ++i) {
        const std::uint64_t p = i * nBitsPerSample;
        const std::uint64_t k = p / 8;
        const unsigned r = static_cast<unsigned>(p % 8);
        std::uint32_t nWord = 0;
        if (k + 3 < nSrcSize)
            nWord = std::uint32_t(pSrc[k]) | (std::uint32_t(pSrc[k + 1]) << 8) | (std::uint32_t(pSrc[k + 2]) << 16) |
                    (std::uint32_t(pSrc[k + 3]) << 24);
        else if (k + 1 < nSrcSize)
            nWord = std::uint32_t(pSrc[k]) | (std::uint32_t(pSrc[k + 1]) << 8);
        else if (k < nSrcSize)
            nWord = pSrc[k]; // the last byte alone: nothing beyond the source is read
        std::uint16_t v = static_cast<std::uint16_t>(((nWord >> r) & nMask) >> nShiftBits);
        if ((v >> nSignBit) != 0) v = static_cast<std::uint16_t>(v | nFill);
        std::memcpy(pDst + 2 * i, &v, 2);
    }
    m_nBitsAllocated = 16;
    m_nBitsStored = 16;
    m_nHighBit = 15;
}

bool ImplPixel::ConvertPackedData(MemoryBuffer& dst, MemoryBuffer& src)
{
    if (m_nBitsAllocated == 8 || (m_nBitsAllocated == 16 && m_nBitsStored == 16) || m_nBitsAllocated == 0) {
        MemoryBuffer::Move(dst, src);
        return true;
    }
    const std::uint64_t nCount = src.GetSize() * 8 / m_nBitsAllocated;
    if (dst.GetSize() != nCount * 2) dst.GrowTo(nCount * 2);
    UnpackBits(dst, src, nCount);
    return true;
}

// ---------------------------------------------------------------- attribute members

#define ZORVA_PIXEL_FORWARD(T)                                                                    \
    bool AttributePixelData::SetPixelData(const Array3DLarge<T>& v)                              \
    {                                                                                             \
        ErrorLog errorlog;                                                                        \
        return m_pImpl && m_pImpl->SetPixelData3D(v, errorlog);                                   \
    }                                                                                             \
    bool AttributePixelData::SetPixelData(const Array2D<T>& v)                                   \
    {                                                                                             \
        ErrorLog errorlog;                                                                        \
        return m_pImpl && m_pImpl->SetPixelData2D(v, errorlog);                                   \
    }                                                                                             \
    bool AttributePixelData::SetPixelData(const Array3DLarge<T>& v, ErrorLog& errorlog)          \
    {                                                                                             \
        return m_pImpl && m_pImpl->SetPixelData3D(v, errorlog);                                   \
    }                                                                                             \
    bool AttributePixelData::SetPixelData(const Array2D<T>& v, ErrorLog& errorlog)               \
    {                                                                                             \
        return m_pImpl && m_pImpl->SetPixelData2D(v, errorlog);                                   \
    }                                                                                             \
    bool AttributePixelData::GetPixelData(Array3DLarge<T>& v) const                             \
    {                                                                                             \
        if (!m_pImpl) return false;                                                               \
        return m_pImpl->GetPixelData3D(v);                                                        \
    }                                                                                             \
    bool AttributePixelData::GetPixelData(Array2D<T>& v) const                                  \
    {                                                                                             \
        if (!m_pImpl) return false;                                                               \
        return m_pImpl->GetPixelData2D(v);                                                        \
    }
ZORVA_PIXEL_FORWARD(unsigned char)
ZORVA_PIXEL_FORWARD(signed char)
ZORVA_PIXEL_FORWARD(unsigned short)
ZORVA_PIXEL_FORWARD(short)
#undef ZORVA_PIXEL_FORWARD

bool AttributePixelData::SetPixelData3Samples(const MemoryBuffer& buf, std::uint16_t c, std::uint16_t r, std::uint16_t p)
{
    return m_pImpl && m_pImpl->SetColour(buf, c, r, p, 3);
}
bool AttributePixelData::SetPixelData4Samples(const MemoryBuffer& buf, std::uint16_t c, std::uint16_t r, std::uint16_t p)
{
    return m_pImpl && m_pImpl->SetColour(buf, c, r, p, 4);
}
bool AttributePixelData::SetPixelData3Samples(const Array1D<MemoryBuffer>& bufs, std::uint16_t c, std::uint16_t r,
                                              std::uint16_t p)
{
    return m_pImpl && m_pImpl->SetColour(bufs, c, r, p, 3);
}
bool AttributePixelData::SetPixelData4Samples(const Array1D<MemoryBuffer>& bufs, std::uint16_t c, std::uint16_t r,
                                              std::uint16_t p)
{
    return m_pImpl && m_pImpl->SetColour(bufs, c, r, p, 4);
}
bool AttributePixelData::GetPixelData3Samples(MemoryBuffer& buf, std::uint16_t& c, std::uint16_t& r, std::uint16_t& p) const
{
    return m_pImpl && m_pImpl->GetColour(buf, c, r, p, 3);
}
bool AttributePixelData::GetPixelData4Samples(MemoryBuffer& buf, std::uint16_t& c, std::uint16_t& r, std::uint16_t& p) const
{
    return m_pImpl && m_pImpl->GetColour(buf, c, r, p, 4);
}
bool AttributePixelData::GetPixelData3Samples(Array1D<MemoryBuffer>& bufs, std::uint16_t& c, std::uint16_t& r,
                                              std::uint16_t& p) const
{
    return m_pImpl && m_pImpl->GetColour(bufs, c, r, p, 3);
}
bool AttributePixelData::GetPixelData4Samples(Array1D<MemoryBuffer>& bufs, std::uint16_t& c, std::uint16_t& r,
                                              std::uint16_t& p) const
{
    return m_pImpl && m_pImpl->GetColour(bufs, c, r, p, 4);
}

} // namespace ZORVA
