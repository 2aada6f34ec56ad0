// Pixel Data and its description from other writers: compressed frames read with the
// JPEG colour rule of Photometric Interpretation (and the description brought in line
// with the decoded pixels), and the pixel data the reader refuses with the reason named.

#include <cinttypes>

#include "attributes/AttributeManager.h"
#include "attributes/DataSetPipeline.h"
#include "attributes/AttributePixelDataImpl.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/TransferSyntaxTable.h"

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

namespace {

const Tag g_tagPixelColour(0x7FE0, 0x0010);
// YBR_FULL and YBR_FULL_422: the JPEG components are YCbCr.
bool IsFullRangeYbr(const DcsString& strValue) { return strValue == "YBR_FULL" || strValue == "YBR_FULL_422"; }

} // namespace

AttributeString* ImplPixel::FindPhotometric(AttributeManager& manager, DcsString& strValue)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(Tag(0x0028, 0x0004), pAttribute) || !pAttribute) return nullptr;
    if (!pAttribute->GetValue(strValue)) return nullptr;
    strValue.TrimTrailingSpaces();
    return pAttribute;
}

bool ImplPixel::ReadCompressed(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, AttributeManager& manager,
                               const PixelDescription& description, const PixelCodec& codec)
{
    DecoderSet decoders;
    decoders.pCodec = &codec;
    // Without a Photometric Interpretation the frame's markers decide, as before.
    if (description.bHasPhotometric)
        decoders.nJpegColour = IsFullRangeYbr(description.strPhotometric) ? enumJpegColourYbrToRgb : enumJpegColourAsCoded;
    bool bConverted = false;
    decoders.pJpegConvertedToRgb = &bConverted;
    decoders.strTransferSyntax = manager.GetTransferSyntax();
    const DataSetReadContext* pContext = ActiveReadContext(manager);
    decoders.bFramesAsDeclared = pContext && pContext->bFramesAsDeclared;
    if (!ReadEncapsulated(file, nLength, errorlog, decoders, ReadMemoryManager(manager))) return false;
    // The pixels are RGB now: so is their description (written back, it must not claim
    // YCbCr over RGB values).
    DcsString strPhotometric;
    AttributeString* pPhotometric = bConverted ? FindPhotometric(manager, strPhotometric) : nullptr;
    if (pPhotometric && !(strPhotometric == "RGB")) pPhotometric->SetValue(DcsString("RGB"));
    return true;
}

bool ImplPixel::CheckReadable(const DcsString& strTransferSyntax, bool bNative, std::uint64_t nLength,
                              ErrorLog& errorlog, const PixelDescription& description)
{
    DcsString strMessage;
    if (!bNative) {
        const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strTransferSyntax);
        if (pSyntax && pSyntax->codec == TransferSyntaxCodec::JPEGLS) {
            FormatString(strMessage, "JPEG-LS pixel data (transfer syntax %s) is not supported",
                         ToUTF8(strTransferSyntax).c_str());
            errorlog.AddError(m_strVR, g_tagPixelColour, strMessage);
            return false;
        }
        return true;
    }

    // Native YBR_FULL_422 keeps one Cb and one Cr for each pair of pixels (Y1 Y2 Cb Cr):
    // two samples per pixel where the volume holds three. Data of the full three-sample
    // size is read as it stands.
    if (!description.bHasPhotometric || !(description.strPhotometric == "YBR_FULL_422") || m_nSamplesPerPixel != 3)
        return true;
    const std::uint64_t nFull = std::uint64_t(m_nNumberOfFrames) * FrameSize();
    if (nLength == nFull || nLength == nFull + 1) return true;
    FormatString(strMessage,
                 "Native pixel data with Photometric Interpretation YBR_FULL_422 is subsampled (Y1 Y2 Cb Cr for "
                 "each pair of pixels, two samples per pixel, %" PRIu64 " bytes): this layout is not supported",
                 nLength);
    // Inside a sequence item the element is skipped (the native reader warns once more).
    if (errorlog.GetPathDepth() != 0) {
        errorlog.AddWarning(m_strVR, g_tagPixelColour, strMessage);
        return true;
    }
    errorlog.AddError(m_strVR, g_tagPixelColour, strMessage);
    return false;
}

} // namespace ZORVA
