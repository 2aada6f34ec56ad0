#include "attributes/AttributePixelData.h"

#include <new>

#include "attributes/AttributePixelDataImpl.h"
#include "core/ErrorLog.h"
#include "memory/Array3DLarge.h"

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

// ---------------------------------------------------------------- implementation

ImplPixel::ImplAttributePixelData()
    : m_Volume(ImageDataBase::enumUndefinedDataType, MemoryPolicy::OWNS_SLICES), m_strVR("OB"), m_nBitsAllocated(0),
      m_nBitsStored(0), m_nHighBit(0), m_nColumns(0), m_nRows(0), m_nNumberOfFrames(0), m_nSamplesPerPixel(0),
      m_nPlanarConfiguration(0), m_bUnsigned(true)
{
}

ImplPixel::ImplAttributePixelData(const ImplAttributePixelData& impl)
    : m_Volume(ImageDataBase::enumUndefinedDataType, MemoryPolicy::OWNS_SLICES), m_strVR("OB"), m_nBitsAllocated(0),
      m_nBitsStored(0), m_nHighBit(0), m_nColumns(0), m_nRows(0), m_nNumberOfFrames(0), m_nSamplesPerPixel(0),
      m_nPlanarConfiguration(0), m_bUnsigned(true)
{
    *this = impl;
}

ImplPixel& ImplPixel::operator=(const ImplAttributePixelData& impl)
{
    if (this == &impl) return *this;
    CopyDescription(impl);
    m_Volume = impl.m_Volume;
    if (impl.m_Volume.GetImageDataType() == ImageDataBase::enumUndefinedDataType) m_Volume.FreeMemory();
    // The copy has slices of its own, whatever the source's policy.
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    return *this;
}

ImplPixel::~ImplAttributePixelData() { Reset(); }

void ImplPixel::CopyDescription(const ImplAttributePixelData& impl)
{
    m_strVR = impl.m_strVR;
    m_nBitsAllocated = impl.m_nBitsAllocated;
    m_nBitsStored = impl.m_nBitsStored;
    m_nHighBit = impl.m_nHighBit;
    m_nColumns = impl.m_nColumns;
    m_nRows = impl.m_nRows;
    m_nNumberOfFrames = impl.m_nNumberOfFrames;
    m_nSamplesPerPixel = impl.m_nSamplesPerPixel;
    m_nPlanarConfiguration = impl.m_nPlanarConfiguration;
    m_bUnsigned = impl.m_bUnsigned;
    m_pAsRead = impl.m_pAsRead;
}

void ImplPixel::Reset()
{
    m_Volume.FreeMemory();
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_strVR = "OB";
    m_nBitsAllocated = m_nBitsStored = m_nHighBit = 0;
    m_nColumns = m_nRows = 0;
    m_nNumberOfFrames = 0;
    m_nSamplesPerPixel = 0;
    m_nPlanarConfiguration = 0;
    m_bUnsigned = true;
    m_pAsRead.reset();
}

const FramesAsRead* ImplPixel::GetFramesAsRead(const DcsString& strTransferSyntax) const
{
    const FramesAsRead* p = m_pAsRead.get();
    if (!p || !(p->strTransferSyntax == strTransferSyntax) || p->vFrames.size() != m_nNumberOfFrames ||
        p->nRows != m_nRows || p->nColumns != m_nColumns || p->nBitsAllocated != m_nBitsAllocated ||
        p->nBitsStored != m_nBitsStored || p->nHighBit != m_nHighBit || p->bUnsigned != m_bUnsigned ||
        m_nSamplesPerPixel != 1)
        return nullptr;
    return p;
}

namespace {

bool ValidLayout(std::uint32_t nSamplesPerPixel, std::uint32_t nPlanarConfiguration)
{
    return (nSamplesPerPixel == 1 || nSamplesPerPixel == 3 || nSamplesPerPixel == 4) && nPlanarConfiguration <= 1;
}

} // namespace

bool CheckPixelLayout(std::uint64_t nWidth, std::uint64_t nHeight, std::uint64_t nDepth, std::uint32_t nSamplesPerPixel,
                      std::uint16_t nPlanarConfiguration, const DcsString& strVR, const Tag& tag, ErrorLog& errorlog)
{
    const std::uint64_t nMax = 0xFFFF;
    const std::uint64_t nSamples = nSamplesPerPixel ? nSamplesPerPixel : 1;
    const bool bPlanar = nPlanarConfiguration == 1 && nSamples > 1;
    DcsString strMessage;
    bool bResult = true;
    if (!bPlanar && nWidth % nSamples != 0) {
        FormatString(strMessage, "Pixel data width (%llu) is not a multiple of the samples per pixel (%llu)",
                     static_cast<unsigned long long>(nWidth), static_cast<unsigned long long>(nSamples));
        errorlog.AddError(strVR, tag, strMessage);
        bResult = false;
    }
    const std::uint64_t nColumns = bPlanar ? nWidth : nWidth / nSamples;
    const std::uint64_t nFrames = bPlanar ? nDepth / nSamples : nDepth;
    const struct
    {
        const char* pName;
        std::uint64_t nValue;
    } sizes[] = {{"Columns", nColumns}, {"Rows", nHeight}, {"Number of Frames", nFrames}};
    for (const auto& size : sizes) {
        if (size.nValue <= nMax) continue;
        FormatString(strMessage, "Pixel data %s (%llu) exceeds the maximum of 65535", size.pName,
                     static_cast<unsigned long long>(size.nValue));
        errorlog.AddError(strVR, tag, strMessage);
        bResult = false;
    }
    return bResult;
}

bool ImplPixel::Allocate(ImageDataBase::IMAGE_DATA_TYPE nType, std::uint16_t nColumns, std::uint16_t nRows,
                         std::uint32_t nFrames, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration)
{
    Reset();
    if (nColumns == 0 || nRows == 0 || nFrames == 0 || nFrames > 0xFFFF) return false;
    if (!ValidLayout(nSamplesPerPixel, nPlanarConfiguration)) return false;
    std::uint16_t nBits = 0;
    switch (nType) {
    case ImageDataBase::enumSigned8Bit:
    case ImageDataBase::enumUnsigned8Bit: nBits = 8; m_strVR = "OB"; break;
    case ImageDataBase::enumSigned16Bit:
    case ImageDataBase::enumUnsigned16Bit: nBits = 16; m_strVR = "OW"; break;
    default: return false;
    }
    const std::uint64_t nWidth = nPlanarConfiguration == 1 ? nColumns : std::uint64_t(nColumns) * nSamplesPerPixel;
    const std::uint64_t nDepth = nPlanarConfiguration == 1 ? std::uint64_t(nFrames) * nSamplesPerPixel : nFrames;
    if (nDepth > 0x7FFFFFFFull) {
        Reset();
        return false;
    }
    m_nColumns = nColumns;
    m_nRows = nRows;
    m_nNumberOfFrames = nFrames;
    m_nSamplesPerPixel = nSamplesPerPixel;
    m_nPlanarConfiguration = nPlanarConfiguration;
    m_bUnsigned = nType == ImageDataBase::enumUnsigned8Bit || nType == ImageDataBase::enumUnsigned16Bit;
    m_nBitsAllocated = m_nBitsStored = nBits;
    m_nHighBit = nBits - 1;
    if (!m_Volume.Allocate(nType, static_cast<std::uint32_t>(nWidth), nRows, static_cast<std::uint32_t>(nDepth))) {
        Reset();
        return false;
    }
    // A volume that could not create every slice is not a filled attribute.
    if (static_cast<std::uint64_t>(m_Volume.GetDepth()) != nDepth) {
        Reset();
        return false;
    }
    return true;
}

bool ImplPixel::MoveData(ImplAttributePixelData& src)
{
    if (&src == this) return true;
    Reset();
    m_Volume.Move(src.m_Volume);
    CopyDescription(src);
    src.Reset();
    return true;
}

bool ImplPixel::SetFromVolume(Volume& vol, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration,
                              bool bReference, ErrorLog& errorlog)
{
    if (&vol == &m_Volume) return false;
    Reset();
    m_Volume.SetMemoryManager(nullptr);
    if (!ValidLayout(nSamplesPerPixel, nPlanarConfiguration)) {
        DcsString strMessage;
        FormatString(strMessage, "Pixel data with %u samples per pixel and planar configuration %u is not supported",
                     unsigned(nSamplesPerPixel), unsigned(nPlanarConfiguration));
        errorlog.AddError(m_strVR, AttributePixelData::GetPixelDataTag(), strMessage);
        return false;
    }
    if (!CheckPixelLayout(static_cast<std::uint32_t>(vol.GetWidth()), static_cast<std::uint32_t>(vol.GetHeight()),
                          static_cast<std::uint32_t>(vol.GetDepth()), nSamplesPerPixel, nPlanarConfiguration,
                          DcsString(vol.GetImageDataType() == ImageDataBase::enumSigned16Bit ||
                                            vol.GetImageDataType() == ImageDataBase::enumUnsigned16Bit
                                        ? "OW"
                                        : "OB"),
                          AttributePixelData::GetPixelDataTag(), errorlog))
        return false;
    const ImageDataBase::IMAGE_DATA_TYPE nType = vol.GetImageDataType();
    switch (nType) {
    case ImageDataBase::enumSigned8Bit: m_strVR = "OB"; m_nBitsAllocated = 8; m_bUnsigned = false; break;
    case ImageDataBase::enumUnsigned8Bit: m_strVR = "OB"; m_nBitsAllocated = 8; m_bUnsigned = true; break;
    case ImageDataBase::enumSigned16Bit: m_strVR = "OW"; m_nBitsAllocated = 16; m_bUnsigned = false; break;
    case ImageDataBase::enumUnsigned16Bit: m_strVR = "OW"; m_nBitsAllocated = 16; m_bUnsigned = true; break;
    default:
        errorlog.AddError(m_strVR, AttributePixelData::GetPixelDataTag(),
                          DcsString("Pixel data volume must hold 8- or 16-bit samples"));
        Reset();
        return false;
    }
    m_nHighBit = m_nBitsAllocated - 1;
    m_nBitsStored = m_nHighBit + 1;
    m_nSamplesPerPixel = nSamplesPerPixel;
    m_nPlanarConfiguration = nPlanarConfiguration;
    const std::uint32_t nWidth = static_cast<std::uint32_t>(vol.GetWidth());
    const std::uint32_t nHeight = static_cast<std::uint32_t>(vol.GetHeight());
    const std::uint32_t nDepth = static_cast<std::uint32_t>(vol.GetDepth());
    m_nRows = static_cast<std::uint16_t>(nHeight);
    if (nPlanarConfiguration == 1) {
        m_nColumns = static_cast<std::uint16_t>(nWidth);
        m_nNumberOfFrames = nDepth / nSamplesPerPixel;
    } else {
        m_nColumns = static_cast<std::uint16_t>(nWidth / nSamplesPerPixel);
        m_nNumberOfFrames = nDepth;
    }
    if (bReference) {
        m_Volume.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
        m_Volume.AddSlices(vol, Array3DLargeBase::EARLY_OUT);
        return true;
    }
    m_Volume.Move(vol);
    return true;
}

bool ImplPixel::MovePixelDataTo(Volume& vol)
{
    if (&vol == &m_Volume) return true;
    vol.Move(m_Volume);
    Reset();
    return true;
}

bool ImplPixel::GetPixelDataByReference(Volume& vol)
{
    if (&vol == &m_Volume) return false;
    // Freed before the manager is cleared, so that slices it lent go back to it.
    vol.FreeMemory();
    vol.SetMemoryManager(nullptr);
    vol.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);
    return vol.AddSlices(m_Volume, Array3DLargeBase::EARLY_OUT);
}

bool ImplPixel::IsEqual(const ImplAttributePixelData& other) const
{
    if (m_nBitsAllocated != other.m_nBitsAllocated || m_nBitsStored != other.m_nBitsStored ||
        m_nHighBit != other.m_nHighBit || m_nColumns != other.m_nColumns || m_nRows != other.m_nRows ||
        m_nNumberOfFrames != other.m_nNumberOfFrames || m_nSamplesPerPixel != other.m_nSamplesPerPixel ||
        m_nPlanarConfiguration != other.m_nPlanarConfiguration || m_bUnsigned != other.m_bUnsigned)
        return false;
    if (m_strVR != other.m_strVR) return false;
    // Volumes without data are not pixel data to compare: two such attributes differ.
    if (m_Volume.GetImageDataType() == ImageDataBase::enumUndefinedDataType ||
        other.m_Volume.GetImageDataType() == ImageDataBase::enumUndefinedDataType)
        return false;
    return !(m_Volume != other.m_Volume);
}

// ---------------------------------------------------------------- attribute

AttributePixelData::AttributePixelData()
    : AttributeCommon(Tag(0x7FE0, 0x0010)), m_pImpl(new (std::nothrow) ImplAttributePixelData())
{
}

AttributePixelData::AttributePixelData(const AttributePixelData& attribute)
    : AttributeCommon(Tag(0x7FE0, 0x0010)), m_pImpl(new (std::nothrow) ImplAttributePixelData())
{
    if (m_pImpl && attribute.m_pImpl) *m_pImpl = *attribute.m_pImpl;
}

AttributePixelData& AttributePixelData::operator=(const AttributePixelData& attribute)
{
    if (this == &attribute || !m_pImpl || !attribute.m_pImpl || m_pImpl == attribute.m_pImpl) return *this;
    *m_pImpl = *attribute.m_pImpl;
    return *this;
}

AttributePixelData::~AttributePixelData()
{
    delete m_pImpl;
    m_pImpl = nullptr;
}

Tag AttributePixelData::GetPixelDataTag() { return Tag(0x7FE0, 0x0010); }

std::uint16_t AttributePixelData::GetColumns() const { return m_pImpl ? m_pImpl->m_nColumns : 0; }
std::uint16_t AttributePixelData::GetRows() const { return m_pImpl ? m_pImpl->m_nRows : 0; }
std::uint32_t AttributePixelData::GetNumberOfFrames() const { return m_pImpl ? m_pImpl->m_nNumberOfFrames : 0; }
std::uint32_t AttributePixelData::GetSamplesPerPixel() const { return m_pImpl ? m_pImpl->m_nSamplesPerPixel : 0; }
std::uint16_t AttributePixelData::GetPlanarConfiguration() const { return m_pImpl ? m_pImpl->m_nPlanarConfiguration : 0; }
std::uint16_t AttributePixelData::GetBitsAllocated() const { return m_pImpl ? m_pImpl->m_nBitsAllocated : 0; }
std::uint16_t AttributePixelData::GetBitsStored() const { return m_pImpl ? m_pImpl->m_nBitsStored : 0; }
std::uint16_t AttributePixelData::GetHighBit() const { return m_pImpl ? m_pImpl->m_nHighBit : 0; }
bool AttributePixelData::IsUnsigned() const { return m_pImpl && m_pImpl->m_bUnsigned; }
bool AttributePixelData::Is8Bit() const { return m_pImpl && m_pImpl->m_nBitsAllocated == 8; }
bool AttributePixelData::Is16Bit() const { return m_pImpl && m_pImpl->m_nBitsAllocated == 16; }
bool AttributePixelData::OwnsPixelData() const
{
    return !m_pImpl || m_pImpl->m_Volume.GetMemoryPolicy() == MemoryPolicy::OWNS_SLICES;
}

Array3DLarge<unsigned char>* AttributePixelData::GetUnsigned8() { return m_pImpl ? m_pImpl->m_Volume.GetUnsigned8() : nullptr; }
const Array3DLarge<unsigned char>* AttributePixelData::GetUnsigned8() const { return m_pImpl ? m_pImpl->m_Volume.GetUnsigned8() : nullptr; }
Array3DLarge<signed char>* AttributePixelData::GetSigned8() { return m_pImpl ? m_pImpl->m_Volume.GetSigned8() : nullptr; }
const Array3DLarge<signed char>* AttributePixelData::GetSigned8() const { return m_pImpl ? m_pImpl->m_Volume.GetSigned8() : nullptr; }
Array3DLarge<unsigned short>* AttributePixelData::GetUnsigned16() { return m_pImpl ? m_pImpl->m_Volume.GetUnsigned16() : nullptr; }
const Array3DLarge<unsigned short>* AttributePixelData::GetUnsigned16() const { return m_pImpl ? m_pImpl->m_Volume.GetUnsigned16() : nullptr; }
Array3DLarge<short>* AttributePixelData::GetSigned16() { return m_pImpl ? m_pImpl->m_Volume.GetSigned16() : nullptr; }
const Array3DLarge<short>* AttributePixelData::GetSigned16() const { return m_pImpl ? m_pImpl->m_Volume.GetSigned16() : nullptr; }
Volume* AttributePixelData::GetVolume() { return m_pImpl ? &m_pImpl->m_Volume : nullptr; }
const Volume* AttributePixelData::GetVolume() const { return m_pImpl ? &m_pImpl->m_Volume : nullptr; }

bool AttributePixelData::AllocateUnsigned8(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p)
{
    return m_pImpl && m_pImpl->Allocate(ImageDataBase::enumUnsigned8Bit, c, r, f, s, p);
}
bool AttributePixelData::AllocateSigned8(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p)
{
    return m_pImpl && m_pImpl->Allocate(ImageDataBase::enumSigned8Bit, c, r, f, s, p);
}
bool AttributePixelData::AllocateUnsigned16(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p)
{
    return m_pImpl && m_pImpl->Allocate(ImageDataBase::enumUnsigned16Bit, c, r, f, s, p);
}
bool AttributePixelData::AllocateSigned16(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p)
{
    return m_pImpl && m_pImpl->Allocate(ImageDataBase::enumSigned16Bit, c, r, f, s, p);
}

bool AttributePixelData::MoveData(AttributePixelData& src)
{
    if (!m_pImpl || !src.m_pImpl) return false;
    return m_pImpl->MoveData(*src.m_pImpl);
}

bool AttributePixelData::MoveDataTo(AttributePixelData& dst)
{
    if (!m_pImpl || !dst.m_pImpl) return false;
    return dst.m_pImpl->MoveData(*m_pImpl);
}

bool AttributePixelData::MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration)
{
    ErrorLog errorlog;
    return MovePixelData(vol, nSamplesPerPixel, nPlanarConfiguration, errorlog);
}

bool AttributePixelData::MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration,
                                       ErrorLog& errorlog)
{
    return m_pImpl && m_pImpl->SetFromVolume(vol, nSamplesPerPixel, nPlanarConfiguration, false, errorlog);
}

bool AttributePixelData::SetPixelDataByReference(Volume& vol, std::uint16_t nSamplesPerPixel,
                                                 std::uint16_t nPlanarConfiguration)
{
    ErrorLog errorlog;
    return SetPixelDataByReference(vol, nSamplesPerPixel, nPlanarConfiguration, errorlog);
}

bool AttributePixelData::SetPixelDataByReference(Volume& vol, std::uint16_t nSamplesPerPixel,
                                                 std::uint16_t nPlanarConfiguration, ErrorLog& errorlog)
{
    return m_pImpl && m_pImpl->SetFromVolume(vol, nSamplesPerPixel, nPlanarConfiguration, true, errorlog);
}

bool AttributePixelData::MovePixelDataTo(Volume& vol) { return m_pImpl && m_pImpl->MovePixelDataTo(vol); }

bool AttributePixelData::GetPixelDataByReference(Volume& vol) { return m_pImpl && m_pImpl->GetPixelDataByReference(vol); }

AttributePixelData::ImplAttributePixelData* AttributePixelData::GetImpl() { return m_pImpl; }
const AttributePixelData::ImplAttributePixelData* AttributePixelData::GetImpl() const { return m_pImpl; }

void AttributePixelData::FreeMemory()
{
    if (m_pImpl) m_pImpl->Reset();
}

bool AttributePixelData::SetTag(const Tag&) { return true; }
bool AttributePixelData::SetTag(std::uint16_t, std::uint16_t) { return true; }
void AttributePixelData::ResetTag() {}
DcsString AttributePixelData::GetVR() const { return m_pImpl ? DcsString(m_pImpl->m_strVR) : DcsString("OB"); }
std::uint32_t AttributePixelData::GetNumberOfValues() const { return 1; }
std::uint64_t AttributePixelData::GetSizeInBytes() const { return m_pImpl ? m_pImpl->GetSizeInBytes() : 0; }
bool AttributePixelData::Write(IFile&, ErrorLog&, bool) const { return false; }

bool AttributePixelData::operator==(const AttributePixelData& attribute) const
{
    if (!AttributeCommon::operator==(attribute)) return false;
    if (!m_pImpl || !attribute.m_pImpl) return false;
    return m_pImpl->IsEqual(*attribute.m_pImpl);
}

bool AttributePixelData::operator!=(const AttributePixelData& attribute) const { return !(*this == attribute); }

} // namespace ZORVA
