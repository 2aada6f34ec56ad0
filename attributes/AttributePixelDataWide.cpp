// Pixel data attributes with 32-bit, 64-bit and float samples.

#include "attributes/AttributePixelDataWide.h"

#include <cstring>
#include <new>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/DataSetPipeline.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributePixelDataImpl.h"
#include "attributes/AttributePixelDataWideImpl.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/PixelBlock.h"
#include "core/ReadRoom.h"
#include "core/TransferSyntaxTable.h"
#include "core/ValueRepresentation.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelDescription.h"
#include "memory/PixelEncapsulation.h"

namespace ZORVA {

namespace {

// Native pixel data in the syntax (RLE too: wide data is always stored native).
bool IsNativeOrRLE(const TransferSyntaxInfo* pSyntax)
{
    return pSyntax && (pSyntax->IsNative() || pSyntax->codec == TransferSyntaxCodec::RLE);
}

bool IsBigEndian(const TransferSyntaxInfo* pSyntax) { return pSyntax && pSyntax->bBigEndian; }

bool HasLength64(const TransferSyntaxInfo* pSyntax) { return pSyntax && pSyntax->bLength64; }

template <typename T> Array3DLarge<T>* WideStorage(Volume& v);
template <> Array3DLarge<int>* WideStorage(Volume& v) { return v.GetSigned32(); }
template <> Array3DLarge<unsigned int>* WideStorage(Volume& v) { return v.GetUnsigned32(); }
template <> Array3DLarge<long>* WideStorage(Volume& v) { return v.GetSigned64(); }
template <> Array3DLarge<unsigned long>* WideStorage(Volume& v) { return v.GetUnsigned64(); }
template <> Array3DLarge<float>* WideStorage(Volume& v) { return v.GetFloat(); }

template <typename T>
bool WriteSlices(IFile& file, Array3DLarge<T>* pStorage)
{
    if (!pStorage) return false;
    for (std::uint32_t i = 0; i < pStorage->GetDepth(); ++i) {
        const Array2D<T>* pSlice = pStorage->GetSlice(i);
        if (!pSlice) return false;
        const std::uint64_t n = std::uint64_t(pSlice->GetWidth()) * pSlice->GetHeight();
        if (n == 0) continue;
        if (!pSlice->GetBuffer() || !file.Write(pSlice->GetBuffer(), n, std::string())) return false;
    }
    return true;
}

template <typename T>
bool ReadSlices(IFile& file, Array3DLarge<T>* pStorage)
{
    if (!pStorage) return false;
    for (std::uint32_t i = 0; i < pStorage->GetDepth(); ++i) {
        Array2D<T>* pSlice = pStorage->GetSlice(i);
        if (!pSlice) return false;
        const std::uint64_t n = std::uint64_t(pSlice->GetWidth()) * pSlice->GetHeight();
        if (n == 0) continue;
        if (!pSlice->GetBuffer() || !file.Read(pSlice->GetBuffer(), n)) return false;
    }
    return true;
}

// The storage of a two-type family: the signed one when the volume holds it, else the unsigned one.
template <typename S, typename U>
class WideImpl : public ImplAttributePixelDataBase
{
public:
    WideImpl(const Tag& tag, const char* pVR, std::uint32_t nBits, ImageDataBase::IMAGE_DATA_TYPE nSigned,
             ImageDataBase::IMAGE_DATA_TYPE nUnsigned)
        : ImplAttributePixelDataBase(tag, DcsString(pVR), nBits, nSigned, nUnsigned)
    {
    }
    bool WriteData(IFile& file) override
    {
        if (Array3DLarge<S>* p = WideStorage<S>(m_Volume)) return WriteSlices(file, p);
        return WriteSlices(file, WideStorage<U>(m_Volume));
    }
    bool WriteDataBigEndian(IFile& file) override { return WriteData(file); }
    bool ReadData(IFile& file) override
    {
        if (Array3DLarge<S>* p = WideStorage<S>(m_Volume)) return ReadSlices(file, p);
        return ReadSlices(file, WideStorage<U>(m_Volume));
    }
    bool ReadDataBigEndian(IFile& file) override { return ReadData(file); }
    std::uint32_t GetBytesPerElement() const override { return sizeof(S); }
};

bool ValidLayout(std::uint32_t nSamples, std::uint32_t nPlanar)
{
    return (nSamples == 1 || nSamples == 3 || nSamples == 4) && nPlanar <= 1;
}

} // namespace

// ---------------------------------------------------------------- ImplAttributePixelDataBase

ImplAttributePixelDataBase::ImplAttributePixelDataBase(const Tag& tag, const DcsString& strVR,
                                                       std::uint32_t nBitsAllocated,
                                                       ImageDataBase::IMAGE_DATA_TYPE nSignedType,
                                                       ImageDataBase::IMAGE_DATA_TYPE nUnsignedType)
    : m_Volume(ImageDataBase::enumUndefinedDataType, MemoryPolicy::OWNS_SLICES), m_nSamplesPerPixel(1),
      m_nPlanarConfiguration(0), m_strVR(strVR), m_nBitsAllocated(nBitsAllocated), m_nSignedType(nSignedType),
      m_nUnsignedType(nUnsignedType), m_Tag(tag)
{
    m_Volume.Allocate(nUnsignedType);
}

ImplAttributePixelDataBase::~ImplAttributePixelDataBase() {}

void ImplAttributePixelDataBase::FreeMemory()
{
    m_Volume.FreeMemory();
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_nSamplesPerPixel = 1;
    m_nPlanarConfiguration = 0;
}

std::uint64_t ImplAttributePixelDataBase::GetSizeInBytes() const
{
    return std::uint64_t(m_Volume.GetWidth()) * std::uint64_t(m_Volume.GetHeight()) * (m_nBitsAllocated / 8) *
           std::uint64_t(m_Volume.GetDepth());
}

std::uint16_t ImplAttributePixelDataBase::GetColumns() const
{
    if (m_nSamplesPerPixel == 1 || m_nPlanarConfiguration == 1) return static_cast<std::uint16_t>(m_Volume.GetWidth());
    if (m_nSamplesPerPixel == 0) return 0;
    // Whole pixels first, then the 16-bit count (the setters refuse more than 65535 columns).
    const std::uint32_t nWidth = m_Volume.GetWidth() > 0 ? static_cast<std::uint32_t>(m_Volume.GetWidth()) : 0;
    return static_cast<std::uint16_t>(nWidth / m_nSamplesPerPixel);
}

std::uint16_t ImplAttributePixelDataBase::GetRows() const { return static_cast<std::uint16_t>(m_Volume.GetHeight()); }

std::uint16_t ImplAttributePixelDataBase::GetNumberOfFrames() const
{
    // Whole frames first, then the 16-bit count (the setters refuse more than 65535 frames).
    const std::uint32_t nDepth = m_Volume.GetDepth() > 0 ? static_cast<std::uint32_t>(m_Volume.GetDepth()) : 0;
    if (m_nSamplesPerPixel <= 1 || m_nPlanarConfiguration == 0) return static_cast<std::uint16_t>(nDepth);
    return static_cast<std::uint16_t>(nDepth / m_nSamplesPerPixel);
}

void ImplAttributePixelDataBase::CopyFrom(const ImplAttributePixelDataBase& impl)
{
    if (this == &impl) return;
    m_Volume = impl.m_Volume;
    if (impl.m_Volume.GetImageDataType() == ImageDataBase::enumUndefinedDataType) m_Volume.FreeMemory();
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES); // the copy's slices are its own
    m_nSamplesPerPixel = impl.m_nSamplesPerPixel;
    m_nPlanarConfiguration = impl.m_nPlanarConfiguration;
}

bool ImplAttributePixelDataBase::Allocate(ImageDataBase::IMAGE_DATA_TYPE nType, std::uint16_t nColumns,
                                          std::uint16_t nRows, std::uint32_t nFrames, std::uint32_t nSamplesPerPixel,
                                          std::uint16_t nPlanarConfiguration, IMemoryManager* pMemoryManager)
{
    if (!ValidLayout(nSamplesPerPixel, nPlanarConfiguration) || nFrames > 0xFFFF) return false;
    m_nSamplesPerPixel = nSamplesPerPixel;
    m_nPlanarConfiguration = nPlanarConfiguration;
    const std::uint64_t nWidth = nPlanarConfiguration == 0 ? std::uint64_t(nColumns) * nSamplesPerPixel : nColumns;
    const std::uint64_t nDepth = nPlanarConfiguration == 1 ? std::uint64_t(nFrames) * nSamplesPerPixel : nFrames;
    if (nDepth > 0x7FFFFFFFull) return false;
    if (pMemoryManager) {
        // Slices from the caller's allocator. A block the manager declined is the toolkit's own:
        // a volume that does not own its slices cannot hold it, so then the whole volume is
        // allocated by the toolkit instead and the manager's blocks go back to it.
        const bool bOwns = pMemoryManager->GetSliceMemoryPolicy() != MemoryBuffer::enumPolicy_DoesNotOwnData;
        m_Volume.FreeMemory();
        m_Volume.SetMemoryManager(pMemoryManager);
        m_Volume.SetMemoryPolicy(bOwns ? MemoryPolicy::OWNS_SLICES : MemoryPolicy::DOES_NOT_OWN_SLICES);
        if (!m_Volume.Allocate(nType)) return false;
        const std::uint64_t nBytes = nWidth * nRows * GetBytesPerElement();
        bool bDeclined = false;
        for (std::uint64_t i = 0; i < nDepth; ++i) {
            MemoryBuffer block;
            if (!pMemoryManager->Allocate(block, nBytes)) return false;
            if (!bOwns && block.OwnsData()) {
                bDeclined = true;
                break;
            }
            if (!m_Volume.AddSlice(block, static_cast<std::uint32_t>(nWidth), nRows)) {
                if (!bOwns) pMemoryManager->Deallocate(block);
                return false;
            }
        }
        if (!bDeclined) return true;
        m_Volume.FreeMemory(); // hands the blocks taken so far back to the manager
    }
    m_Volume.FreeMemory();
    m_Volume.SetMemoryManager(nullptr);
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    if (!m_Volume.Allocate(nType, static_cast<std::uint32_t>(nWidth), nRows, static_cast<std::uint32_t>(nDepth)))
        return false;
    return static_cast<std::uint64_t>(m_Volume.GetDepth()) == nDepth;
}

bool ImplAttributePixelDataBase::ReadDescription(AttributeManager& manager, ErrorLog& errorlog, WideDescription& d)
{
    const int nErrorsBefore = errorlog.NumErrors();
    DcsString strMessage;
    // Bits Allocated and Bits Stored must both be the holder's width (0 when unread).
    std::uint32_t nBitsValue = 0;
    AttributeUnsignedInt16Bit* p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0100), p) || !p)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find bits allocated (0x0028, 0x0100)"));
    else if (p->GetSize() == 0)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Bits allocated (0x0028, 0x0100) has no data."));
    else
        nBitsValue = (*p)[0];
    if (nBitsValue != m_nBitsAllocated) {
        FormatString(strMessage, "Bits allocated (0x0020, 0x0100) must be %d", int(m_nBitsAllocated));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
    }
    nBitsValue = 0;
    p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0101), p) || !p)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find bits stored (0x0028, 0x0101)"));
    else if (p->GetSize() == 0)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Bits stored (0x0020, 0x0101) has no data."));
    else
        nBitsValue = (*p)[0];
    if (nBitsValue != m_nBitsAllocated) {
        FormatString(strMessage, "Packed data not supported for %d bit pixel data", int(m_nBitsAllocated));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
    }
    std::uint16_t nPixelRepresentation = 0;
    p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0103), p) || !p) {
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find pixel representation (0x0028, 0x0103)"));
    } else if (p->GetSize() == 0) {
        errorlog.AddError(m_strVR, m_Tag, DcsString("Pixel representation (0x0020, 0x0103) has no data."));
        return false;
    } else {
        nPixelRepresentation = (*p)[0];
    }
    d.nType = nPixelRepresentation == 0 ? m_nUnsignedType : m_nSignedType;
    unsigned short nFrames = 0;
    if (!AttributeUtils::GetNumberOfFrames(manager, errorlog, nFrames, false)) nFrames = 1;
    d.nFrames = nFrames;
    d.nRows = d.nColumns = 0;
    p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0010), p) || !p)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find number of rows (0x0028, 0x0010)"));
    else if (p->GetSize() == 0)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Number of rows (0x0028,0x0010) has no data."));
    else
        d.nRows = (*p)[0];
    p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0011), p) || !p)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find number of columns (0x0028, 0x0011)"));
    else if (p->GetSize() == 0)
        errorlog.AddError(m_strVR, m_Tag, DcsString("Number of columns (0x0028,0x0011) has no data."));
    else
        d.nColumns = (*p)[0];
    d.nSamples = 1;
    d.nPlanar = 0;
    p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0002), p) || !p) {
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find samples per pixel (0x0028, 0x0002)."));
    } else if (p->GetSize() == 0) {
        errorlog.AddError(m_strVR, m_Tag, DcsString("Samples Per Pixel (0x0028,0x0002) has no data"));
    } else {
        d.nSamples = (*p)[0];
        m_nSamplesPerPixel = d.nSamples;
        m_nPlanarConfiguration = 0;
        if (d.nSamples > 1) {
            AttributeUnsignedInt16Bit* pPlanar = nullptr;
            if (!manager.FindAttribute(Tag(0x0028, 0x0006), pPlanar) || !pPlanar)
                errorlog.AddError(m_strVR, m_Tag, DcsString("Planar configuration (0x0028, 0x0006) not found."));
            else if (pPlanar->GetSize() == 0)
                errorlog.AddError(m_strVR, m_Tag, DcsString("Planar configuration (0x0028, 0x0006) has no data."));
            else
                d.nPlanar = (*pPlanar)[0];
        }
    }
    return errorlog.NumErrors() == nErrorsBefore;
}

bool ImplAttributePixelDataBase::ReadValue(IFile& file, ErrorLog& errorlog, AttributeManager& manager,
                                           bool bForce64BitLength)
{
    DcsString strMessage;
    const DcsString strTS = manager.GetTransferSyntax();
    if (strTS.IsEmpty()) {
        errorlog.AddError(m_strVR, m_Tag, DcsString("Could not find transfer syntax (0x0002, 0x0010)"));
        return false;
    }
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strTS);
    bool bLength = false;
    std::uint64_t nLength = 0;
    if (bForce64BitLength || HasLength64(pSyntax)) {
        bLength = file.Read(nLength);
    } else {
        std::uint32_t n = 0;
        bLength = file.Read(n);
        nLength = n;
    }
    if (!bLength) {
        FormatString(strMessage, "Could not read size in bytes from file %s",
                     file.GetFilename().GetFullPath().c_str());
        errorlog.AddError(m_strVR, m_Tag, strMessage);
    }
    WideDescription d;
    if (!ReadDescription(manager, errorlog, d) || !bLength) return false;
    const std::uint16_t nColumns = d.nColumns, nRows = d.nRows, nPlanar = d.nPlanar;
    const std::uint32_t nFrames = d.nFrames, nSamples = d.nSamples;

    // A deflated data set holds its pixel data native, inflated with the rest of it.
    const bool bNative = IsNativeOrRLE(pSyntax) || (pSyntax && pSyntax->bDeflated);
    if (!bNative) {
        FormatString(strMessage, "Only uncompressed data transfer syntaxes supported for %d bit pixel data",
                     int(m_nBitsAllocated));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
        return false;
    }
    // The element's length must be what the description gives, and the bytes must be in
    // the stream, before room is made for them.
    std::uint64_t nNeeded = 0;
    const bool bOverflow = __builtin_mul_overflow(std::uint64_t(nColumns) * nRows, std::uint64_t(nFrames), &nNeeded) ||
                           __builtin_mul_overflow(nNeeded, std::uint64_t(nSamples), &nNeeded) ||
                           __builtin_mul_overflow(nNeeded, std::uint64_t(m_nBitsAllocated / 8), &nNeeded);
    // A stream that inflates on demand is not asked to inflate the element ahead (it
    // would be held whole, then copied): the slices are inflated straight into their
    // memory, which is made as they arrive.
    const bool bOnDemand = file.IsProducedOnDemand() && file.GetEndian() == 0 && !bOverflow && nLength == nNeeded &&
                           !ReadMemoryManager(manager) && ValidLayout(nSamples, nPlanar);
    if (!(bOnDemand ? file.MayHaveBytesLeft(nLength) : file.HasBytesLeft(nLength))) {
        // A stream that failed (corrupt or cut-short deflate data) says why itself.
        if (AttributeUtils::ReportStreamFailure(file, errorlog)) return false;
        // The count in the message may inflate the rest of a deflated stream: errors only.
        const std::uint64_t nPos = file.GetCurrentPosition();
        const std::uint64_t nSize = file.GetSize();
        const std::uint64_t nLeft = nPos < nSize ? nSize - nPos : 0;
        FormatString(strMessage, "Pixel data length (%llu) exceeds the bytes left in the stream (%llu)",
                     static_cast<unsigned long long>(nLength), static_cast<unsigned long long>(nLeft));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
        return false;
    }
    if (bOverflow || nLength != nNeeded) {
        FormatString(strMessage,
                     "Size of data to read (%llu) does not match expected size (%llu). Width = %d, Height = %d, Bits = %d.",
                     static_cast<unsigned long long>(nLength),
                     static_cast<unsigned long long>(bOverflow ? ~0ull : nNeeded), int(nColumns), int(nRows),
                     int(m_nBitsAllocated));
        // The element is stepped over, so that the stream stands at the next element.
        const bool bSkipped = file.SeekFromCurrent(static_cast<std::int64_t>(nLength));
        if (errorlog.GetPathDepth() == 0 || !bSkipped) {
            errorlog.AddError(m_strVR, m_Tag, strMessage);
            return false;
        }
        strMessage += DcsString(" Skipping data.");
        errorlog.AddWarning(m_strVR, m_Tag, strMessage);
        return true;
    }
    const ImageDataBase::IMAGE_DATA_TYPE nType = d.nType;
    if (bOnDemand) return ReadInflating(file, errorlog, nType, nColumns, nRows, nFrames, nSamples, nPlanar, nLength);
    if (!Allocate(nType, nColumns, nRows, nFrames, nSamples, nPlanar, ReadMemoryManager(manager))) {
        FormatString(strMessage,
                     "Failed to allocated volume. Dims (%d, %d, %d), Samples Per Pixel = %d, Planar Configuration = %d",
                     int(nColumns), int(nRows), int(nFrames), int(nSamples), int(nPlanar));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
        return false;
    }
    if (bNative) return IsBigEndian(pSyntax) ? ReadDataBigEndian(file) : ReadData(file);
    FormatString(strMessage, "Only uncompressed data transfer syntaxes supported for %d bit pixel data",
                 int(m_nBitsAllocated));
    errorlog.AddError(m_strVR, m_Tag, strMessage);
    return false;
}

bool ImplAttributePixelDataBase::ReadInflating(IFile& file, ErrorLog& errorlog, ImageDataBase::IMAGE_DATA_TYPE nType,
                                               std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                                               std::uint32_t nSamples, std::uint16_t nPlanar, std::uint64_t nLength)
{
    DcsString strMessage;
    m_Volume.FreeMemory();
    m_Volume.SetMemoryManager(nullptr);
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_nSamplesPerPixel = nSamples;
    m_nPlanarConfiguration = nPlanar;
    const std::uint32_t nWidth = nPlanar == 0 ? std::uint32_t(nColumns) * nSamples : nColumns;
    const std::uint32_t nDepth = nPlanar == 1 ? nFrames * nSamples : nFrames;
    const std::uint64_t nSliceBytes = std::uint64_t(nWidth) * nRows * GetBytesPerElement();
    if (!m_Volume.Allocate(nType)) return false;
    if (nSliceBytes == 0 || nDepth == 0) return nLength == 0;
    // The slices in one block, mapped as they arrive, handed to the volume at the end;
    // where there is no such block, one by one.
    PixelBlockParts parts;
    const bool bBlock = parts.ReserveGrowing(nSliceBytes, nDepth, 0);
    std::vector<MemoryBuffer> slices(bBlock ? 0 : nDepth);
    for (std::uint32_t i = 0; i < nDepth; ++i) {
        file.DiscardConsumed();
        bool bRefused = false;
        bool bRead = false;
        if (bBlock) {
            PartReadRoom room(parts, i);
            bRead = file.ReadGrowing(room, nSliceBytes);
            bRefused = room.IsRefused();
        } else {
            BufferReadRoom room(slices[i], nSliceBytes);
            bRead = file.ReadGrowing(room, nSliceBytes) && room.Finish();
            bRefused = room.IsRefused();
        }
        if (bRead) continue;
        if (bRefused) {
            FormatString(strMessage, "Could not allocate a pixel data slice of %llu bytes",
                         static_cast<unsigned long long>(nSliceBytes));
        } else {
            if (AttributeUtils::ReportStreamFailure(file, errorlog)) return false;
            FormatString(strMessage, "Pixel data length (%llu) exceeds the bytes left in the stream",
                         static_cast<unsigned long long>(nLength));
        }
        errorlog.AddError(m_strVR, m_Tag, strMessage);
        m_Volume.FreeMemory();
        return false;
    }
    for (std::uint32_t i = 0; i < nDepth; ++i) {
        MemoryBuffer block;
        MemoryBuffer& slice = bBlock ? block : slices[i];
        if ((bBlock && !parts.Take(i, block, nSliceBytes)) || !m_Volume.AddSlice(slice, nWidth, nRows)) {
            errorlog.AddError(m_strVR, m_Tag, DcsString("Could not add a pixel data slice"));
            m_Volume.FreeMemory();
            return false;
        }
    }
    file.DiscardConsumed();
    return true;
}

bool ImplAttributePixelDataBase::ReadEncapsulated(IFile& file, ErrorLog& errorlog, AttributeManager& manager,
                                                   const PixelCodec& codec)
{
    DcsString strMessage;
    WideDescription d;
    if (!ReadDescription(manager, errorlog, d)) return false;
    if (!ValidLayout(d.nSamples, d.nPlanar)) {
        FormatString(strMessage, "Pixel data with %u samples per pixel and planar configuration %u is not supported",
                     unsigned(d.nSamples), unsigned(d.nPlanar));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
        return false;
    }
    m_Volume.FreeMemory();
    m_Volume.SetMemoryManager(nullptr);
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_nSamplesPerPixel = d.nSamples;
    m_nPlanarConfiguration = d.nPlanar;
    if (!m_Volume.Allocate(d.nType)) {
        errorlog.AddError(m_strVR, m_Tag, DcsString("Failed to allocate the pixel volume"));
        return false;
    }
    PixelDescription description;
    description.nRows = d.nRows;
    description.nColumns = d.nColumns;
    description.nSamplesPerPixel = d.nSamples;
    description.nBitsAllocated = static_cast<std::uint16_t>(m_nBitsAllocated);
    description.nBitsStored = static_cast<std::uint16_t>(m_nBitsAllocated);
    description.nHighBit = static_cast<std::uint16_t>(m_nBitsAllocated - 1);
    description.bUnsigned = d.nType == m_nUnsignedType;
    description.nPlanarConfiguration = d.nPlanar;
    description.nNumberOfFrames = d.nFrames;
    const std::uint64_t nBytes = GetBytesPerElement();
    const std::uint64_t nPixels = std::uint64_t(d.nColumns) * d.nRows;
    const std::uint64_t nFrameBytes = nPixels * d.nSamples * nBytes;

    // Each frame decoded (pixel-interleaved samples), then kept as one slice, or as one
    // slice a sample when the planes are stored apart.
    EncapsulatedFrameReader reader(file, codec, errorlog, m_strVR);
    bool bEnded = false;
    if (!reader.ReadOffsetTable(bEnded)) return false;
    std::uint32_t nFound = 0;
    const MemoryBuffer* pCompressed = nullptr;
    std::uint64_t nCompressed = 0;
    while (!bEnded && reader.Next(pCompressed, nCompressed)) {
        if (nFound == d.nFrames) {
            ++nFound;
            break;
        }
        MemoryBuffer decoded;
        PixelFrameDecode frame;
        frame.nWidth = d.nColumns;
        frame.nHeight = d.nRows;
        frame.nSamples = d.nSamples;
        frame.pFragmentStarts = reader.GetFragmentStarts().data();
        frame.nFragmentStarts = reader.GetFragmentStarts().size();
        const bool bDecoded = nCompressed <= 0xFFFFFFFEull &&
                              codec.DecodeFrame(*pCompressed, nCompressed, description, frame, decoded) ==
                                  PixelFrameStatus::Ok &&
                              decoded.GetSize() >= nFrameBytes && decoded.OwnsData();
        if (!bDecoded || nFrameBytes == 0) {
            FormatString(strMessage, "Failed to decompress frame %u of the pixel data", unsigned(nFound + 1));
            errorlog.AddError(m_strVR, m_Tag, strMessage);
            return false;
        }
        bool bAdded = true;
        if (d.nPlanar == 0) {
            bAdded = m_Volume.AddSlice(decoded, d.nColumns * d.nSamples, d.nRows);
        } else {
            for (std::uint32_t nSample = 0; bAdded && nSample < d.nSamples; ++nSample) {
                MemoryBuffer plane;
                bAdded = plane.GrowTo(nPixels * nBytes);
                const unsigned char* pFrom = decoded.GetData() + nSample * nBytes;
                unsigned char* pTo = bAdded ? plane.GetData() : nullptr;
                for (std::uint64_t i = 0; bAdded && i < nPixels; ++i, pFrom += d.nSamples * nBytes, pTo += nBytes)
                    std::memcpy(pTo, pFrom, nBytes);
                bAdded = bAdded && m_Volume.AddSlice(plane, d.nColumns, d.nRows);
            }
        }
        if (!bAdded) {
            errorlog.AddError(m_strVR, m_Tag, DcsString("Could not add a pixel data slice"));
            return false;
        }
        ++nFound;
    }
    if (reader.Failed()) return false;
    if (nFound != d.nFrames) {
        FormatString(strMessage, "Number of frames found (%s%u) does not match number of frames attribute (%u)",
                     nFound > d.nFrames ? "more than " : "", unsigned(nFound > d.nFrames ? d.nFrames : nFound),
                     unsigned(d.nFrames));
        errorlog.AddError(m_strVR, m_Tag, strMessage);
        return false;
    }
    return true;
}

bool ReadPixelDataOf32BitSamples(AttributePixelData32Bit& attribute, IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 const AttributeHeader& header, AttributeManager& manager)
{
    const Tag tagPixelData(0x7FE0, 0x0010);
    DcsString strVR = header.GetVRText();
    // In implicit VR the VR is the dictionary's (OB or OW): the description decides.
    if (!bExplicitVR) strVR = "OW";
    if (strVR != "OW" && strVR != "OB") {
        errorlog.AddError(strVR, tagPixelData, DcsString("VR Mismatch"));
        return false;
    }
    ImplAttributePixelDataBase* pImpl = attribute.GetImpl();
    if (!pImpl) {
        errorlog.AddError(strVR, tagPixelData, DcsString("Pixel data implementation not allocated"));
        return false;
    }
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
    }
    // The messages name the element read; the holder keeps its own tag and VR.
    const Tag tagHolder = pImpl->m_Tag;
    const DcsString strHolderVR = pImpl->m_strVR;
    pImpl->m_Tag = tagPixelData;
    pImpl->m_strVR = strVR;
    bool bRead = false;
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(manager.GetTransferSyntax());
    unsigned char length[4] = {0, 0, 0, 0};
    const bool bUndefined = pSyntax && pSyntax->IsEncapsulated() && file.HasBytesLeft(4) && file.Peek(length, 4) &&
                            length[0] == 0xFF && length[1] == 0xFF && length[2] == 0xFF && length[3] == 0xFF;
    if (!bUndefined) {
        // Native samples (in an RLE syntax too, where the toolkit writes them so).
        bRead = pImpl->ReadValue(file, errorlog, manager, false);
    } else {
        const PixelCodec* pCodec = GetPixelCodecs().Find(*pSyntax);
        if (pSyntax->codec != TransferSyntaxCodec::RLE || !pCodec) {
            DcsString strMessage;
            FormatString(strMessage, "Only uncompressed and RLE transfer syntaxes supported for %u bit pixel data",
                         unsigned(pImpl->m_nBitsAllocated));
            errorlog.AddError(strVR, tagPixelData, strMessage);
        } else {
            bRead = file.Read(length, 4) && pImpl->ReadEncapsulated(file, errorlog, manager, *pCodec);
        }
    }
    pImpl->m_Tag = tagHolder;
    pImpl->m_strVR = strHolderVR;
    return bRead;
}

// ---------------------------------------------------------------- the three classes

namespace {

bool WriteWide(const AttributeCommon& attribute, ImplAttributePixelDataBase* pImpl, IFile& file, ErrorLog& errorlog,
               bool bExplicitVR, AttributeManager& manager)
{
    if (!pImpl) return false;
    const DcsString strTS = manager.GetTransferSyntax();
    const std::uint64_t nSize = pImpl->GetSizeInBytes();
    const DcsString& vr = pImpl->m_strVR;
    const bool bOD = GetVRProperties(VRFromText(vr)).explicitLength == VRLengthForm::Long64;
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strTS);
    const bool bExtended = HasLength64(pSyntax);
    if (bOD || bExtended) {
        if (nSize > 0xFFFFFFFFFFFFFFF2ull) {
            errorlog.AddError(vr, attribute.GetTag(), DcsString("Pixel Data is too large in size"));
            return false;
        }
    } else if (nSize > 0xFFFFFFFEull) {
        errorlog.AddError(vr, attribute.GetTag(),
                          DcsString("Selected transfer syntax does not support pixel data larger than 4GB (Try using "
                                    "Little Endian Explicit Extended)"));
        return false;
    }
    if (!attribute.WriteTagAndVR(file, errorlog, bExplicitVR)) return false;
    bool bReserved = true;
    if (!bOD && bExplicitVR) {
        const std::uint16_t nReserved = 0;
        bReserved = file.Write(nReserved, "Reserved Bytes");
    }
    // OD and OL are also written, uncompressed, under RLE lossless (the toolkit's reader
    // takes a defined-length wide element there as native samples); OF is not.
    const bool bOL = vr == "OL";
    const bool bAccepted =
        pSyntax && (pSyntax->IsNative() || ((bOD || bOL) && pSyntax->codec == TransferSyntaxCodec::RLE));
    if (!bAccepted) {
        DcsString strMessage;
        FormatString(strMessage, "Use uncompressed transfer syntax for writing %d bit pixel data",
                     int(pImpl->m_nBitsAllocated));
        errorlog.AddError(vr, attribute.GetTag(), strMessage);
        return false;
    }
    if (!bReserved) return false;
    bool bLength = false;
    if (bOD || bExtended) {
        const std::uint64_t nLength = nSize;
        bLength = file.Write(nLength, "Size");
    } else {
        const std::uint32_t nLength = static_cast<std::uint32_t>(nSize);
        bLength = file.Write(nLength, "Size");
    }
    if (!bLength) return false;
    return IsBigEndian(pSyntax) ? pImpl->WriteDataBigEndian(file) : pImpl->WriteData(file);
}

bool ReadWideWithHeader(const AttributeCommon& attribute, ImplAttributePixelDataBase* pImpl, IFile& file,
                        ErrorLog& errorlog, bool bExplicitVR, const Tag& tag, const DcsString& strHeaderVR,
                        const DcsString& strClassVR, bool bFromHeader, AttributeManager& manager)
{
    if (tag != attribute.GetTag()) {
        errorlog.AddError(bFromHeader ? strClassVR : strHeaderVR, attribute.GetTag(),
                          DcsString("Tag does not match expected pixel data tag"));
        return false;
    }
    if (strHeaderVR != strClassVR) {
        DcsString strMessage;
        FormatString(strMessage, "VR must be %s", ToUTF8(strClassVR).c_str());
        errorlog.AddError(strHeaderVR, attribute.GetTag(), strMessage);
        return false;
    }
    if (!pImpl) {
        errorlog.AddError(strClassVR, attribute.GetTag(), DcsString("Pixel data implementation not allocated"));
        return false;
    }
    const bool bOD = GetVRProperties(VRFromText(strClassVR)).explicitLength == VRLengthForm::Long64;
    if (!bOD && bExplicitVR) {
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
    }
    return pImpl->ReadValue(file, errorlog, manager, bOD);
}

// The checks of the wide volume setters: layout, element type and the 16-bit description.
bool AcceptWideVolume(const ImplAttributePixelDataBase& impl, const Volume& vol, std::uint16_t nSamples,
                      std::uint16_t nPlanar, ErrorLog& errorlog)
{
    DcsString strMessage;
    if (!ValidLayout(nSamples, nPlanar)) {
        FormatString(strMessage, "Pixel data with %u samples per pixel and planar configuration %u is not supported",
                     unsigned(nSamples), unsigned(nPlanar));
        errorlog.AddError(impl.m_strVR, impl.m_Tag, strMessage);
        return false;
    }
    if (!impl.IsAcceptedType(vol.GetImageDataType())) {
        FormatString(strMessage, "Pixel data volume must hold %u-bit samples", unsigned(impl.m_nBitsAllocated));
        errorlog.AddError(impl.m_strVR, impl.m_Tag, strMessage);
        return false;
    }
    return CheckPixelLayout(static_cast<std::uint32_t>(vol.GetWidth()), static_cast<std::uint32_t>(vol.GetHeight()),
                            static_cast<std::uint32_t>(vol.GetDepth()), nSamples, nPlanar, impl.m_strVR, impl.m_Tag,
                            errorlog);
}

} // namespace

#define ZORVA_DEFINE_WIDE_PIXEL(ClassName, G, E, VRText, Bits, SignedType, UnsignedType, S, U)                 \
    class ClassName::ImplAttributePixelData : public WideImpl<S, U>                                           \
    {                                                                                                          \
    public:                                                                                                    \
        ImplAttributePixelData() : WideImpl<S, U>(Tag(G, E), VRText, Bits, SignedType, UnsignedType) {}        \
    };                                                                                                         \
    ClassName::ClassName() : AttributeCommon(Tag(G, E)), m_pImpl(new (std::nothrow) ImplAttributePixelData()) {} \
    ClassName::ClassName(const ClassName& attribute)                                                           \
        : AttributeCommon(Tag(G, E)), m_pImpl(new (std::nothrow) ImplAttributePixelData())                     \
    {                                                                                                          \
        if (m_pImpl && attribute.m_pImpl) m_pImpl->CopyFrom(*attribute.m_pImpl);                               \
    }                                                                                                          \
    ClassName& ClassName::operator=(const ClassName& attribute)                                                \
    {                                                                                                          \
        if (this != &attribute && m_pImpl && attribute.m_pImpl) m_pImpl->CopyFrom(*attribute.m_pImpl);         \
        return *this;                                                                                          \
    }                                                                                                          \
    ClassName::~ClassName()                                                                                    \
    {                                                                                                          \
        delete m_pImpl;                                                                                        \
        m_pImpl = nullptr;                                                                                     \
    }                                                                                                          \
    Tag ClassName::GetPixelDataTag() { return Tag(G, E); }                                                     \
    std::uint16_t ClassName::GetColumns() const { return m_pImpl ? m_pImpl->GetColumns() : 0; }                \
    std::uint16_t ClassName::GetRows() const { return m_pImpl ? m_pImpl->GetRows() : 0; }                      \
    std::uint16_t ClassName::GetNumberOfFrames() const { return m_pImpl ? m_pImpl->GetNumberOfFrames() : 0; }  \
    std::uint32_t ClassName::GetSamplesPerPixel() const { return m_pImpl ? m_pImpl->m_nSamplesPerPixel : 0; }  \
    std::uint16_t ClassName::GetPlanarConfiguration() const                                                    \
    {                                                                                                          \
        return m_pImpl ? m_pImpl->m_nPlanarConfiguration : 0;                                                  \
    }                                                                                                          \
    bool ClassName::OwnsPixelData() const                                                                      \
    {                                                                                                          \
        return !m_pImpl || m_pImpl->m_Volume.GetMemoryPolicy() == MemoryPolicy::OWNS_SLICES;                   \
    }                                                                                                          \
    Volume* ClassName::GetVolume() { return m_pImpl ? &m_pImpl->m_Volume : nullptr; }                          \
    const Volume* ClassName::GetVolume() const { return m_pImpl ? &m_pImpl->m_Volume : nullptr; }              \
    bool ClassName::MoveData(ClassName& src)                                                                   \
    {                                                                                                          \
        if (!m_pImpl || !src.m_pImpl) return false;                                                            \
        if (&src == this) return true;                                                                         \
        m_pImpl->FreeMemory();                                                                                 \
        m_pImpl->m_nPlanarConfiguration = src.m_pImpl->m_nPlanarConfiguration;                                 \
        m_pImpl->m_nSamplesPerPixel = src.m_pImpl->m_nSamplesPerPixel;                                         \
        m_pImpl->m_Volume.Move(src.m_pImpl->m_Volume);                                                         \
        src.m_pImpl->FreeMemory();                                                                             \
        return true;                                                                                           \
    }                                                                                                          \
    bool ClassName::MoveDataTo(ClassName& dst) { return dst.MoveData(*this); }                                 \
    bool ClassName::MovePixelData(Volume& vol, std::uint16_t nSamples, std::uint16_t nPlanar)                 \
    {                                                                                                          \
        ErrorLog errorlog;                                                                                     \
        return MovePixelData(vol, nSamples, nPlanar, errorlog);                                                \
    }                                                                                                          \
    bool ClassName::MovePixelData(Volume& vol, std::uint16_t nSamples, std::uint16_t nPlanar, ErrorLog& errorlog) \
    {                                                                                                          \
        if (!m_pImpl || &vol == &m_pImpl->m_Volume) return false;                                              \
        m_pImpl->FreeMemory();                                                                                 \
        if (!AcceptWideVolume(*m_pImpl, vol, nSamples, nPlanar, errorlog)) return false;                       \
        m_pImpl->m_nSamplesPerPixel = nSamples;                                                                \
        m_pImpl->m_nPlanarConfiguration = nPlanar;                                                             \
        return m_pImpl->m_Volume.Move(vol);                                                                    \
    }                                                                                                          \
    bool ClassName::SetPixelDataByReference(Volume& vol, std::uint16_t nSamples, std::uint16_t nPlanar)       \
    {                                                                                                          \
        ErrorLog errorlog;                                                                                     \
        return SetPixelDataByReference(vol, nSamples, nPlanar, errorlog);                                      \
    }                                                                                                          \
    bool ClassName::SetPixelDataByReference(Volume& vol, std::uint16_t nSamples, std::uint16_t nPlanar,       \
                                            ErrorLog& errorlog)                                                \
    {                                                                                                          \
        if (!m_pImpl || &vol == &m_pImpl->m_Volume) return false;                                              \
        if (!AcceptWideVolume(*m_pImpl, vol, nSamples, nPlanar, errorlog)) return false;                       \
        /* Freed before the manager is cleared, so that slices it lent go back to it; */                       \
        /* kept, it would be handed vol's slices, another owner's, when emptied. */                            \
        m_pImpl->m_Volume.FreeMemory();                                                                        \
        m_pImpl->m_Volume.SetMemoryManager(nullptr);                                                           \
        m_pImpl->m_Volume.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);                                  \
        m_pImpl->m_nSamplesPerPixel = nSamples;                                                                \
        m_pImpl->m_nPlanarConfiguration = nPlanar;                                                             \
        return m_pImpl->m_Volume.AddSlices(vol, Array3DLargeBase::EARLY_OUT);                                  \
    }                                                                                                          \
    bool ClassName::MovePixelDataTo(Volume& vol)                                                               \
    {                                                                                                          \
        if (!m_pImpl) return false;                                                                            \
        if (&vol == &m_pImpl->m_Volume) return true;                                                           \
        vol.Move(m_pImpl->m_Volume);                                                                           \
        m_pImpl->FreeMemory();                                                                                 \
        return true;                                                                                           \
    }                                                                                                          \
    bool ClassName::GetPixelDataByReference(Volume& vol)                                                       \
    {                                                                                                          \
        if (!m_pImpl || &vol == &m_pImpl->m_Volume) return false;                                              \
        /* Freed before the manager is cleared, so that slices it lent go back to it; */                       \
        /* kept, it would be handed the attribute's slices when vol is emptied. */                             \
        vol.FreeMemory();                                                                                      \
        vol.SetMemoryManager(nullptr);                                                                         \
        vol.SetMemoryPolicy(MemoryPolicy::DOES_NOT_OWN_SLICES);                                                \
        vol.AddSlices(m_pImpl->m_Volume, Array3DLargeBase::EARLY_OUT);                                         \
        return true;                                                                                           \
    }                                                                                                          \
    ImplAttributePixelDataBase* ClassName::GetImpl() { return m_pImpl; }                                      \
    const ImplAttributePixelDataBase* ClassName::GetImpl() const { return m_pImpl; }                          \
    void ClassName::FreeMemory()                                                                               \
    {                                                                                                          \
        if (m_pImpl) m_pImpl->FreeMemory();                                                                    \
    }                                                                                                          \
    bool ClassName::SetTag(const Tag&) { return false; }                                                       \
    bool ClassName::SetTag(std::uint16_t, std::uint16_t) { return false; }                                     \
    void ClassName::ResetTag() {}                                                                              \
    DcsString ClassName::GetVR() const { return m_pImpl ? DcsString(m_pImpl->m_strVR) : DcsString(VRText); }  \
    std::uint32_t ClassName::GetNumberOfValues() const { return 1; }                                           \
    std::uint64_t ClassName::GetSizeInBytes() const { return m_pImpl ? m_pImpl->GetSizeInBytes() : 0; }       \
    bool ClassName::Write(IFile&, ErrorLog&, bool) const { return false; }                                     \
    bool ClassName::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager) const  \
    {                                                                                                          \
        return WriteWide(*this, m_pImpl, file, errorlog, bExplicitVR, manager);                                \
    }                                                                                                          \
    bool ClassName::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,                          \
                                   const AttributeHeader& header, AttributeManager& manager)                   \
    {                                                                                                          \
        return ReadWideWithHeader(*this, m_pImpl, file, errorlog, bExplicitVR, header.GetTag(), header.GetVR(), \
                                  DcsString(VRText), true, manager);                                           \
    }                                                                                                          \
    bool ClassName::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager) \
    {                                                                                                          \
        FreeMemory();                                                                                          \
        AttributeHeader header;                                                                                \
        if (!header.ReadHeader(file, errorlog, bExplicitVR, pManager)) return false;                           \
        if (!pManager) return false;                                                                           \
        return ReadWideWithHeader(*this, m_pImpl, file, errorlog, bExplicitVR, header.GetTag(), header.GetVR(), \
                                  DcsString(VRText), false, *pManager);                                        \
    }                                                                                                          \
    bool ClassName::operator==(const ClassName& attribute) const                                               \
    {                                                                                                          \
        if (!AttributeCommon::operator==(attribute)) return false;                                             \
        if (!m_pImpl || !attribute.m_pImpl) return false;                                                      \
        return m_pImpl->m_Volume == attribute.m_pImpl->m_Volume &&                                             \
               m_pImpl->m_nSamplesPerPixel == attribute.m_pImpl->m_nSamplesPerPixel &&                         \
               m_pImpl->m_nPlanarConfiguration == attribute.m_pImpl->m_nPlanarConfiguration;                   \
    }                                                                                                          \
    bool ClassName::operator!=(const ClassName& attribute) const { return !(*this == attribute); }

ZORVA_DEFINE_WIDE_PIXEL(AttributePixelData32Bit, 0x7FE0, 0x0011, "OL", 32, ImageDataBase::enumSigned32Bit,
                        ImageDataBase::enumUnsigned32Bit, int, unsigned int)
ZORVA_DEFINE_WIDE_PIXEL(AttributePixelData64Bit, 0x7FE0, 0x0012, "OD", 64, ImageDataBase::enumSigned64Bit,
                        ImageDataBase::enumUnsigned64Bit, long, unsigned long)
ZORVA_DEFINE_WIDE_PIXEL(AttributePixelData32BitFloat, 0x7FE0, 0x0013, "OF", 32, ImageDataBase::enumFloat,
                        ImageDataBase::enumFloat, float, float)

#define ZORVA_DEFINE_WIDE_SIGNED(ClassName, S, U, GetS, GetU)                                                  \
    bool ClassName::IsSigned() const                                                                           \
    {                                                                                                          \
        return m_pImpl && m_pImpl->m_Volume.GetImageDataType() == m_pImpl->m_nSignedType;                      \
    }                                                                                                          \
    bool ClassName::IsUnsigned() const                                                                         \
    {                                                                                                          \
        return m_pImpl && m_pImpl->m_Volume.GetImageDataType() == m_pImpl->m_nUnsignedType;                    \
    }                                                                                                          \
    bool ClassName::AllocateSigned(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p) \
    {                                                                                                          \
        return m_pImpl && m_pImpl->Allocate(m_pImpl->m_nSignedType, c, r, f, s, p, nullptr);                   \
    }                                                                                                          \
    bool ClassName::AllocateUnsigned(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s, std::uint16_t p) \
    {                                                                                                          \
        return m_pImpl && m_pImpl->Allocate(m_pImpl->m_nUnsignedType, c, r, f, s, p, nullptr);                 \
    }                                                                                                          \
    Array3DLarge<S>* ClassName::GetS() { return m_pImpl ? m_pImpl->m_Volume.GetS() : nullptr; }               \
    const Array3DLarge<S>* ClassName::GetS() const { return m_pImpl ? m_pImpl->m_Volume.GetS() : nullptr; }   \
    Array3DLarge<U>* ClassName::GetU() { return m_pImpl ? m_pImpl->m_Volume.GetU() : nullptr; }               \
    const Array3DLarge<U>* ClassName::GetU() const { return m_pImpl ? m_pImpl->m_Volume.GetU() : nullptr; }

ZORVA_DEFINE_WIDE_SIGNED(AttributePixelData32Bit, int, unsigned int, GetSigned32, GetUnsigned32)
ZORVA_DEFINE_WIDE_SIGNED(AttributePixelData64Bit, long, unsigned long, GetSigned64, GetUnsigned64)

bool AttributePixelData32BitFloat::Allocate(std::uint16_t c, std::uint16_t r, std::uint32_t f, std::uint16_t s,
                                            std::uint16_t p)
{
    return m_pImpl && m_pImpl->Allocate(ImageDataBase::enumFloat, c, r, f, s, p, nullptr);
}
Array3DLarge<float>* AttributePixelData32BitFloat::GetFloat() { return m_pImpl ? m_pImpl->m_Volume.GetFloat() : nullptr; }
const Array3DLarge<float>* AttributePixelData32BitFloat::GetFloat() const
{
    return m_pImpl ? m_pImpl->m_Volume.GetFloat() : nullptr;
}

} // namespace ZORVA
