// Reading the Pixel Data element (7FE0,0010): element header, image description
// and native (uncompressed) frames.

#include <cinttypes>
#include <cstring>

#include "attributes/AttributeManager.h"
#include "attributes/DataSetPipeline.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributePixelDataImpl.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/ReadRoom.h"
#include "core/TransferSyntaxTable.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"
#include "memory/PixelCodecs.h"

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

namespace {

const Tag g_tagPixelData(0x7FE0, 0x0010);

bool IsPixelVR(const DcsString& strVR) { return strVR == "OB" || strVR == "OW"; }

// a x b, or UINT64_MAX when the product does not fit.
std::uint64_t MulSat(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t r = 0;
    return __builtin_mul_overflow(a, b, &r) ? UINT64_MAX : r;
}

// Reads one US value of the manager. 0: absent, 1: without value, 2: found.
int FindUS(AttributeManager& manager, std::uint16_t nElement, std::uint16_t& nValue)
{
    AttributeUnsignedInt16Bit* p = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, nElement), p) || !p) return 0;
    if (p->GetSize() == 0) return 1;
    nValue = (*p)[0];
    return 2;
}

// FindUS for one value of the pixel description that logs its own two texts
// when the value is absent or empty. True when the value was found.
bool ReadDescriptionUS(AttributeManager& manager, std::uint16_t nElement, std::uint16_t& nValue, ErrorLog& errorlog,
                       const DcsString& strVR, const char* pMissing, const char* pEmpty)
{
    switch (FindUS(manager, nElement, nValue)) {
    case 0: errorlog.AddError(strVR, g_tagPixelData, DcsString(pMissing)); return false;
    case 1: errorlog.AddError(strVR, g_tagPixelData, DcsString(pEmpty)); return false;
    default: return true;
    }
}

} // namespace

// ---------------------------------------------------------------- element header

bool AttributePixelData::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    FreeMemory();
    AttributeHeader header;
    if (!header.ReadHeader(file, errorlog, bExplicitVR, pManager)) return false;
    DcsString strVR = header.GetVRText();
    // In implicit VR the VR is not in the stream: the description decides it later.
    if (!bExplicitVR && !IsPixelVR(strVR)) strVR = "OB";
    if (m_pImpl) m_pImpl->m_strVR = strVR;
    if (header.GetTag() != GetTag()) {
        errorlog.AddError(strVR, GetTag(), DcsString("Tag does not match expected pixel data tag"));
        return false;
    }
    if (!IsPixelVR(strVR)) {
        errorlog.AddError(strVR, GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    bool bReserved = true;
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        bReserved = file.Read(nReserved);
    }
    if (!m_pImpl) {
        errorlog.AddError(strVR, GetTag(), DcsString("Pixel data implementation not allocated"));
        return false;
    }
    if (!bReserved) return false;
    if (!pManager) {
        errorlog.AddError(strVR, GetTag(), DcsString("Could not find transfer syntax"));
        return false;
    }
    return m_pImpl->ReadValue(file, errorlog, *pManager);
}

bool AttributePixelData::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                        const AttributeHeader& header, AttributeManager& manager)
{
    DcsString strVR = header.GetVRText();
    if (!bExplicitVR && !IsPixelVR(strVR)) strVR = "OB";
    if (header.GetTag() != GetTag()) {
        errorlog.AddError(strVR, GetTag(), DcsString("Tag does not match expected pixel data tag"));
        return false;
    }
    if (!IsPixelVR(strVR)) {
        errorlog.AddError(strVR, GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    if (!m_pImpl) {
        errorlog.AddError(strVR, GetTag(), DcsString("Pixel data implementation not allocated"));
        return false;
    }
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
    }
    m_pImpl->m_strVR = strVR;
    return m_pImpl->ReadValue(file, errorlog, manager);
}

// ---------------------------------------------------------------- description

bool ImplPixel::ReadDescription(AttributeManager& manager, ErrorLog& errorlog, PixelDescription& description)
{
    const DcsString strOB("OB");
    std::uint16_t nValue = 0;
    switch (FindUS(manager, 0x0100, nValue)) {
    case 0: errorlog.AddError(strOB, g_tagPixelData, DcsString("Could not find bits allocated (0x0028, 0x0100)")); break;
    case 1:
        errorlog.AddError(strOB, g_tagPixelData,
                          DcsString("Bits allocated (0x0028, 0x0100) could not be fetched. Attribute has no data (VM=0)."));
        break;
    default:
        description.nBitsAllocated = nValue;
        if (description.nBitsAllocated % 2 != 0)
            errorlog.AddError(strOB, g_tagPixelData,
                              DcsString("Bits allocated (0x0020, 0x0100) must be an even number with the range [8, 16]"));
        if (description.nBitsAllocated < 8 || description.nBitsAllocated > 16)
            errorlog.AddError(strOB, g_tagPixelData,
                              DcsString("Bits allocated (0x0020, 0x0100) must be within the range [8, 16]"));
        break;
    }
    m_strVR = description.nBitsAllocated < 9 ? "OB" : "OW";

    if (ReadDescriptionUS(manager, 0x0101, nValue, errorlog, m_strVR, "Could not find bits stored (0x0028, 0x0101)",
                          "Bits stored (0x0020, 0x0101) could not be fetched. Attribute has no data (VM=0)."))
        description.nBitsStored = nValue;
    if (ReadDescriptionUS(manager, 0x0102, nValue, errorlog, m_strVR, "Could not find high bit (0x0028, 0x0102)",
                          "High bit (0x0028,0x0102) could not be fetched. Attribute has no data (VM=0)."))
        description.nHighBit = nValue;
    switch (FindUS(manager, 0x0103, nValue)) {
    case 0:
        errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not find pixel representation (0x0028, 0x0103)"));
        description.bUnsigned = true;
        break;
    case 1:
        errorlog.AddError(
            m_strVR, g_tagPixelData,
            DcsString("Pixel representation (0x0020, 0x0103) could not be fetched. Attribute has no data (VM=0)."));
        SetDescription(description);
        return false;
    default: description.bUnsigned = nValue == 0; break;
    }
    description.nNumberOfFrames = 1;
    unsigned short nFrames = 0;
    if (AttributeUtils::GetNumberOfFrames(manager, errorlog, nFrames, false)) description.nNumberOfFrames = nFrames;

    if (ReadDescriptionUS(manager, 0x0010, nValue, errorlog, m_strVR, "Could not find number of rows (0x0028, 0x0010)",
                          "Number of rows (0x0028,0x0010) could not be fetched. Attribute has no data (VM=0)."))
        description.nRows = nValue;
    if (ReadDescriptionUS(manager, 0x0011, nValue, errorlog, m_strVR,
                          "Could not find number of columns (0x0028, 0x0011)",
                          "Number of columns (0x0028,0x0011) could not be fetched. Attribute has no data (VM=0)."))
        description.nColumns = nValue;
    switch (FindUS(manager, 0x0002, nValue)) {
    case 0:
        errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not find samples per pixel (0x0028, 0x0002)."));
        break;
    case 1:
        errorlog.AddError(
            m_strVR, g_tagPixelData,
            DcsString("Samples Per Pixel (0x0028,0x0002) could not be fetched. Attribute has no data (VM=0)."));
        break;
    default:
        description.nSamplesPerPixel = nValue;
        description.nPlanarConfiguration = 0;
        if (description.nSamplesPerPixel > 1) {
            switch (FindUS(manager, 0x0006, nValue)) {
            case 0:
                errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Planar configuration (0x0028, 0x0006) not found."));
                break;
            case 1:
                errorlog.AddError(m_strVR, g_tagPixelData,
                                  DcsString("Planar configuration (0x0028, 0x0006) has no data."));
                break;
            default: description.nPlanarConfiguration = nValue; break;
            }
        }
        break;
    }
    DcsString strPhotometric;
    if (FindPhotometric(manager, strPhotometric)) {
        description.bHasPhotometric = true;
        description.strPhotometric = strPhotometric;
    }
    SetDescription(description);
    return true;
}

PixelDescription ImplPixel::Description() const
{
    PixelDescription description;
    description.nRows = m_nRows;
    description.nColumns = m_nColumns;
    description.nSamplesPerPixel = m_nSamplesPerPixel;
    description.nBitsAllocated = m_nBitsAllocated;
    description.nBitsStored = m_nBitsStored;
    description.nHighBit = m_nHighBit;
    description.bUnsigned = m_bUnsigned;
    description.nPlanarConfiguration = m_nPlanarConfiguration;
    description.nNumberOfFrames = m_nNumberOfFrames;
    return description;
}

void ImplPixel::SetDescription(const PixelDescription& description)
{
    m_nRows = description.nRows;
    m_nColumns = description.nColumns;
    m_nSamplesPerPixel = description.nSamplesPerPixel;
    m_nBitsAllocated = description.nBitsAllocated;
    m_nBitsStored = description.nBitsStored;
    m_nHighBit = description.nHighBit;
    m_bUnsigned = description.bUnsigned;
    m_nPlanarConfiguration = description.nPlanarConfiguration;
    m_nNumberOfFrames = description.nNumberOfFrames;
}

// ---------------------------------------------------------------- value

bool ImplPixel::ReadValue(IFile& file, ErrorLog& errorlog, AttributeManager& manager)
{
    const int nErrorsBefore = errorlog.NumErrors();
    DcsString strMessage;

    const DcsString strTS = manager.GetTransferSyntax();
    if (strTS.IsEmpty()) {
        errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not find transfer syntax"));
        return false;
    }

    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strTS);
    std::uint64_t nLength = 0;
    bool bLength = false;
    if (pSyntax && pSyntax->bLength64) {
        bLength = file.Read(nLength);
    } else {
        std::uint32_t n32 = 0;
        bLength = file.Read(n32);
        nLength = n32;
    }
    if (!bLength) {
        FormatString(strMessage, "Could not read size in bytes from file %s", file.GetFilename().GetFullPath().c_str());
        errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
    }

    PixelDescription description = Description();
    if (!ReadDescription(manager, errorlog, description)) return false;
    if (errorlog.NumErrors() != nErrorsBefore) return false;
    const DataSetReadContext* pContext = ActiveReadContext(manager);
    unsigned short nDeclared = 0;
    if (pContext && pContext->bFramesAsDeclared && manager.HasAttribute(Tag(0x0028, 0x0008)) &&
        !AttributeUtils::GetNumberOfFrames(manager, errorlog, nDeclared, false)) {
        errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Number of Frames (0x0028, 0x0008) is not a frame count"));
        return false;
    }

    const ImageDataBase::IMAGE_DATA_TYPE nType =
        m_bUnsigned ? (m_nBitsAllocated == 8 ? ImageDataBase::enumUnsigned8Bit : ImageDataBase::enumUnsigned16Bit)
                    : (m_nBitsAllocated == 8 ? ImageDataBase::enumSigned8Bit : ImageDataBase::enumSigned16Bit);
    m_Volume.FreeMemory();
    m_pAsRead.reset();
    if (!m_Volume.Allocate(nType)) {
        errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Failed to allocate the pixel volume"));
        return false;
    }
    IMemoryManager* pMemMgr = ReadMemoryManager(manager);
    const bool bNative = (pSyntax && !pSyntax->IsEncapsulated()) || (manager.IsSequenceItem() && nLength != 0xFFFFFFFFull);
    if (!CheckReadable(strTS, bNative, nLength, errorlog, description)) return false;
    if (bNative) return ReadNativeFrames(file, nLength, errorlog, pMemMgr);
    const PixelCodec* pCodec = pSyntax ? GetPixelCodecs().Find(*pSyntax) : nullptr;
    if (pCodec) return ReadCompressed(file, nLength, errorlog, manager, description, *pCodec);
    FormatString(strMessage, "Unsupported Transfer Syntax encountered %s", ToUTF8(strTS).c_str());
    errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
    return false;
}

// ---------------------------------------------------------------- native frames

bool ImplPixel::ReadNativeFrames(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    DcsString strMessage;
    const std::uint64_t nStreamFrameSize = MulSat(m_nBitsAllocated, SamplesPerFrame()) / 8;
    const std::uint64_t nExpected = MulSat(m_nNumberOfFrames, nStreamFrameSize);
    const bool bPadded = nExpected % 2 == 1 && nExpected != UINT64_MAX && nLength == nExpected + 1;
    const bool bDirect = m_nBitsAllocated == m_nBitsStored && (m_nBitsAllocated == 8 || m_nBitsAllocated == 16);
    // A stream that inflates on demand is not asked for the whole element up front:
    // that would inflate and hold it all before its frames are copied. It is read
    // one frame at a time instead, each inflated straight into its slice after a
    // bound check that inflates nothing (a short stream fails in the frame it lacks).
    // Slices from a memory manager are asked for only once the stream holds the
    // frame: that frame is inflated ahead, then copied.
    const bool bOnDemand = file.IsProducedOnDemand();
    const bool bStreamed = bDirect && (nLength == nExpected || bPadded) && bOnDemand;
    const std::uint64_t nStart = file.GetCurrentPosition();
    const auto reportShort = [&]() {
        // A stream that failed (corrupt or cut-short deflate data) says why itself.
        if (AttributeUtils::ReportStreamFailure(file, errorlog)) return false;
        const std::uint64_t nSize = file.GetSize();
        const std::uint64_t nLeft = nStart < nSize ? nSize - nStart : 0;
        FormatString(strMessage, "Pixel data length (%" PRIu64 ") exceeds the bytes left in the stream (%" PRIu64 ")",
                     nLength, nLeft);
        errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
        return false;
    };
    // Packed samples in an inflating stream are inflated straight into one buffer.
    const bool bWhole = !bDirect && (nLength == nExpected || bPadded) && bOnDemand;
    if (!bStreamed && !(bWhole ? file.MayHaveBytesLeft(nLength) : file.HasBytesLeft(nLength))) return reportShort();
    if (nLength != nExpected && !bPadded) {
        const char* pFormat = "Size of data to read (%" PRIu64 ") does not match expected size (%" PRIu64
                              "). Width = %d, Height = %d, Bits = %d.";
        FormatString(strMessage, pFormat, nLength, nExpected, int(m_nColumns), int(m_nRows), int(m_nBitsAllocated));
        if (errorlog.GetPathDepth() == 0) {
            errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
            return false;
        }
        strMessage += DcsString(" Skipping data.");
        errorlog.AddWarning(m_strVR, g_tagPixelData, strMessage);
        return file.SeekFromCurrent(static_cast<std::int64_t>(nLength));
    }

    PixelSliceSink sink(m_Volume, pMemMgr);
    const bool bSwap = file.GetEndian() != 0 && m_strVR == "OW";
    bool bResult = true;
    if (bDirect) {
        const bool bPlanar = IsPlanar();
        const std::uint64_t nBlocks = bPlanar ? std::uint64_t(m_nNumberOfFrames) * m_nSamplesPerPixel : m_nNumberOfFrames;
        const std::uint64_t nBlockSize = bPlanar ? PlaneSize() : FrameSize();
        const std::uint32_t nWidth = bPlanar ? m_nColumns : std::uint32_t(m_nColumns) * m_nSamplesPerPixel;
        // The slices of the whole element in one block. A stream that inflates on demand
        // has not shown its bytes yet: the block's memory is then mapped as the frames
        // arrive, never ahead of them (the slices are handed to the volume at the end;
        // where there is no such block they are allocated one by one).
        bool bGrowing = false;
        if (nBlocks <= 0xFFFFFFFFull && nBlockSize > 0) {
            if (!bStreamed)
                sink.ReserveParts(nBlockSize, static_cast<std::uint32_t>(nBlocks));
            else
                bGrowing = sink.ReservePartsGrowing(nBlockSize, static_cast<std::uint32_t>(nBlocks));
        }
        for (std::uint64_t i = 0; i < nBlocks && nBlockSize > 0; ++i) {
            if (bStreamed) {
                file.DiscardConsumed();
                const bool bHeld =
                    sink.GetManager() ? file.HasBytesLeft(nBlockSize) : file.MayHaveBytesLeft(nBlockSize);
                if (!bHeld) return reportShort();
            }
            if (bGrowing) {
                PartReadRoom room(sink.GetParts(), static_cast<std::uint32_t>(i));
                if (!file.ReadGrowing(room, nBlockSize)) {
                    if (!room.IsRefused()) return reportShort();
                    FormatString(strMessage, "Could not allocate a pixel data slice of %" PRIu64 " bytes", nBlockSize);
                    errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
                    return false;
                }
                if (bSwap) SwapWords16(sink.GetParts().Room(static_cast<std::uint32_t>(i), nBlockSize), nBlockSize / 2);
                continue;
            }
            MemoryBuffer block;
            if (!sink.NewBlock(block, nBlockSize)) {
                FormatString(strMessage, "Could not allocate a pixel data slice of %" PRIu64 " bytes", nBlockSize);
                errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
                return false;
            }
            const bool bRead = bStreamed ? file.ReadAndDiscard(block.GetData(), nBlockSize)
                                         : file.Read(block.GetData(), nBlockSize);
            if (!bRead) {
                if (!block.OwnsData() && sink.GetManager()) sink.GetManager()->Deallocate(block);
                if (bStreamed) return reportShort();
                errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not read the pixel data"));
                return false;
            }
            if (bSwap) SwapWords16(block.GetData(), nBlockSize / 2);
            if (!sink.Append(block, nWidth, m_nRows)) {
                errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not add a pixel data slice"));
                return false;
            }
        }
        // Every frame is in: the parts go to the volume.
        for (std::uint64_t i = 0; bGrowing && i < nBlocks; ++i) {
            MemoryBuffer block;
            if (!sink.NewBlock(block, nBlockSize) || !sink.Append(block, nWidth, m_nRows)) {
                errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not add a pixel data slice"));
                return false;
            }
        }
        if (bPadded) {
            unsigned char nPad = 0;
            bResult = file.Read(&nPad, 1);
        }
        if (bStreamed) file.DiscardConsumed();
        return bResult;
    }

    // Packed samples, or fewer bits stored than allocated: through one buffer (from an
    // inflating stream made as the bytes arrive).
    MemoryBuffer raw;
    const auto reportRoom = [&]() {
        FormatString(strMessage, "Could not allocate a pixel data buffer of %" PRIu64 " bytes", nLength);
        errorlog.AddError(m_strVR, g_tagPixelData, strMessage);
        return false;
    };
    if (bWhole && nLength > 0) {
        BufferReadRoom room(raw, nLength);
        if (!file.ReadGrowing(room, nLength)) return room.IsRefused() ? reportRoom() : reportShort();
        if (!room.Finish()) return reportRoom();
    } else {
        if (nLength > 0 && !raw.GrowTo(nLength)) return reportRoom();
        if (nLength > 0 && !file.Read(raw.GetData(), nLength)) {
            errorlog.AddError(m_strVR, g_tagPixelData, DcsString("Could not read the pixel data"));
            return false;
        }
    }
    if (bSwap) SwapWords16(raw.GetData(), nLength / 2);
    MemoryBuffer converted;
    ConvertPackedData(converted, raw);
    return StoreFrames(converted, errorlog, sink);
}

} // namespace ZORVA
