// Data set reader: element headers, the choice of the attribute class for an
// element, the numeric value reader, and the element loops over a stream.

#include <string>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributePixelDataWideImpl.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/MemoryFile.h"
#include "core/ValueRepresentation.h"

namespace ZORVA {

namespace {

// Consumes n bytes (n is small: the remainder of a numeric value).
bool SkipBytes(IFile& file, std::uint64_t n)
{
    char buffer[16];
    while (n > 0) {
        const std::uint64_t nChunk = n < sizeof(buffer) ? n : sizeof(buffer);
        if (!file.Read(buffer, nChunk)) return false;
        n -= nChunk;
    }
    return true;
}

// Numeric element value: a 16-bit (explicit VR) or 32-bit (implicit VR) length, then
// length / size values. A length that is not a multiple of the value size has its
// extra bytes skipped, so the next element is read from its own start.
template <class C>
bool ReadNumericValue(C& attribute, IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header)
{
    typedef typename C::ValueType T;
    attribute.SetTag(header.GetTag());
    std::uint64_t nLength = 0;
    if (bExplicitVR) {
        std::uint16_t n = 0;
        if (!file.Read(n)) return false;
        nLength = n;
    } else {
        std::uint32_t n = 0;
        if (!file.Read(n)) return false;
        nLength = n;
    }
    if (!file.HasBytesLeft(nLength)) {
        errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString("Value length exceeds the bytes left in the stream"));
        return false;
    }
    const std::uint64_t nCount = nLength / sizeof(T);
    Array1D<T>& values = attribute.GetValueArray();
    if (values.GetSize() != nCount) {
        values.FreeMemory();
        if (nCount > 0 && (!values.SetSize(static_cast<std::uint32_t>(nCount), false) || !values.GetBuffer())) {
            errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString("Unable to allocate the values"));
            return false;
        }
    }
    if (nCount > 0 && !file.Read(values.GetBuffer(), nCount)) return false;
    const std::uint64_t nExtra = nLength - nCount * sizeof(T);
    if (nExtra > 0) {
        errorlog.AddWarning(attribute.GetVR(), attribute.GetTag(),
                            DcsString("Value length is not a multiple of the value size; the extra bytes are skipped"));
        if (!SkipBytes(file, nExtra)) return false;
    }
    return true;
}

template <class C>
AttributeCommon* CreateAndReadNumeric(IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header)
{
    C* pAttribute = new C();
    if (!ReadNumericValue(*pAttribute, file, errorlog, bExplicitVR, header)) {
        delete pAttribute;
        return nullptr;
    }
    return pAttribute;
}

// UT in implicit VR has the plain 4-byte length of every implicit element. Streams that
// carry a 2-byte zero field before a 4-byte length are still understood: that form is
// taken only when the plain reading cannot be right.
bool ReadImplicitUnlimitedText(AttributeString& attribute, IFile& file, ErrorLog& errorlog,
                               const AttributeHeader& header)
{
    attribute.FreeMemory();
    attribute.SetTag(header.GetTag());
    AttributeString::ImplAttributeString* pImpl = attribute.GetImpl();
    pImpl->m_strVR = "UT";
    std::uint32_t nField = 0;
    if (!file.Read(nField)) return false;
    std::uint64_t nLength = nField;
    if ((nField & 0xFFFFu) == 0 && !file.HasBytesLeft(nLength) && file.HasBytesLeft(2)) {
        // 0x0000 reserved, then the first half of a 32-bit length: re-read the length.
        std::uint16_t nHigh = 0;
        if (!file.Read(nHigh)) return false;
        nLength = (std::uint64_t(nHigh) << 16) | (nField >> 16);
    }
    if (!file.HasBytesLeft(nLength)) {
        errorlog.AddError(DcsString("UT"), header.GetTag(), DcsString("Value length exceeds the bytes left in the stream"));
        return false;
    }
    if (nLength == 0) return true;
    std::string strText(static_cast<std::size_t>(nLength), '\0');
    if (!file.Read(&strText[0], nLength)) return false;
    const std::size_t nZero = strText.find('\0');
    if (nZero != std::string::npos) strText.resize(nZero);
    if (!pImpl->m_vValues.SetSize(1, false)) return false;
    pImpl->m_vValues[0] = strText.c_str();
    pImpl->m_vValues[0].TrimTrailingSpaces();
    return true;
}

// Number of Frames (0028,0008) in implicit VR. The DICOS dictionary gives it US in V02A
// and V03 data sets, but a DICOM tool writes the IS text DICOM defines ("16", "400 ").
// Where the dictionary says US (bDictionaryUS), a value made only of digits and spaces is
// that text, whatever its length; any other value is the binary US form. Where it says
// IS (no DICOS version told it otherwise: a DICOM tool re-encoding a DICOS file drops the
// meta group's version), a two-byte value that is not digits and spaces is the binary US
// the DICOS writer put there. The value is read once and then parsed as what it is.
AttributeCommon* ReadImplicitNumberOfFrames(IFile& file, ErrorLog& errorlog, const AttributeHeader& header,
                                            bool bDictionaryUS)
{
    std::uint32_t nLength = 0;
    if (!file.Read(nLength)) return nullptr;
    if (!file.HasBytesLeft(nLength)) {
        errorlog.AddError(header.GetVRText(), header.GetTag(),
                          DcsString("Value length exceeds the bytes left in the stream"));
        return nullptr;
    }
    std::string strValue(static_cast<std::size_t>(nLength), '\0');
    if (nLength > 0 && !file.Read(&strValue[0], nLength)) return nullptr;
    const bool bDigitText = strValue.find_first_not_of("0123456789 ") == std::string::npos;
    const bool bText = bDictionaryUS ? bDigitText && strValue.find_first_of("0123456789") != std::string::npos
                                     : bDigitText || nLength != 2;

    MemoryFile value;
    if (!value.OpenReadingWriting(std::string())) return nullptr;
    file.CopySettingsTo(value);
    value.SetAccessMode(IFile::enumAccessWrite);
    if (!value.Write(nLength) || (nLength > 0 && !value.Write(strValue.data(), nLength)) || !value.SeekToBeginning())
        return nullptr;
    value.SetAccessMode(IFile::enumAccessRead);
    AttributeHeader headerAs(header);
    if (!bText) return CreateAndReadNumeric<AttributeUnsignedInt16Bit>(value, errorlog, false, headerAs);
    headerAs.SetVR(DcsString("IS"));
    AttributeString* pText = new AttributeString();
    if (!pText->ReadWithHeader(value, errorlog, false, headerAs)) {
        delete pText;
        return nullptr;
    }
    return pText;
}

bool IsBeyond(const Tag& tag, const Tag& tagStop)
{
    return tag.GetGroup() > tagStop.GetGroup() ||
           (tag.GetGroup() == tagStop.GetGroup() && tag.GetElement() > tagStop.GetElement());
}

// A value reader that failed without saying why met a damaged or truncated stream.
// A stream that failed (a corrupt deflate stream, say) also gives its own reason.
void ReportSilentFailure(IFile& file, ErrorLog& errorlog, int nErrorsBefore, const AttributeHeader& header)
{
    if (errorlog.NumErrors() == nErrorsBefore)
        errorlog.AddError(header.GetVRText(), header.GetTag(),
                          DcsString("Unable to read the element value: the stream is damaged or ends early"));
    AttributeUtils::ReportStreamFailure(file, errorlog);
}

// The same for an element header (tag and VR).
bool HeaderFailed(IFile& file, ErrorLog& errorlog, int nErrorsBefore)
{
    if (errorlog.NumErrors() == nErrorsBefore && !file.HasFailed())
        errorlog.AddError(DcsString("Unable to read an element header: the stream ends early"));
    AttributeUtils::ReportStreamFailure(file, errorlog);
    return false;
}

// The end of a data set's element loop: a normal end, or a stream that failed there.
bool EndOfDataSet(IFile& file, ErrorLog& errorlog) { return !AttributeUtils::ReportStreamFailure(file, errorlog); }

bool IsPixelDataKey(std::uint32_t nKey) { return nKey >= 0x7FE00010u && nKey <= 0x7FE00013u; }

// Bits Allocated (0028,0100) of the data set is 32: Pixel Data (7FE0,0010) then holds
// 32-bit samples, as DICOM writers store them.
bool HoldsSamplesOf32Bits(AttributeManager& manager)
{
    AttributeUnsignedInt16Bit* p = nullptr;
    return manager.FindAttribute(Tag(0x0028, 0x0100), p) && p && p->GetSize() == 1 && (*p)[0] == 32;
}

} // namespace

// ---------------------------------------------------------------- element value

bool AttributeManager::ReadElementValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                        const AttributeHeader& header, AttributeManager& manager)
{
    const Tag& tag = header.GetTag();
    const std::uint32_t nKey = AttributeKey(tag);
    std::uint32_t nStoreKey = nKey;
    const DcsString& strVR = header.GetVRText();

    AttributeCommon* pAttribute = nullptr;
    bool bRead = false;
    bool bMatched = true;
    const int nErrorsBefore = errorlog.NumErrors();

    if (IsPixelDataKey(nKey)) {
        if (nKey == 0x7FE00010u && HoldsSamplesOf32Bits(manager)) {
            // Kept as the toolkit keeps 32-bit samples, under that holder's own tag.
            AttributePixelData32Bit* p = new AttributePixelData32Bit();
            bRead = ReadPixelDataOf32BitSamples(*p, file, errorlog, bExplicitVR, header, manager);
            pAttribute = p;
            nStoreKey = AttributeKey(AttributePixelData32Bit::GetPixelDataTag());
        } else if (nKey == 0x7FE00010u) {
            AttributePixelData* p = new AttributePixelData();
            bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header, manager);
            pAttribute = p;
        } else if (nKey == 0x7FE00011u) {
            AttributePixelData32Bit* p = new AttributePixelData32Bit();
            bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header, manager);
            pAttribute = p;
        } else if (nKey == 0x7FE00012u) {
            AttributePixelData64Bit* p = new AttributePixelData64Bit();
            bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header, manager);
            pAttribute = p;
        } else {
            AttributePixelData32BitFloat* p = new AttributePixelData32BitFloat();
            bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header, manager);
            pAttribute = p;
        }
    } else {
        const VR nCode = VRFromText(strVR);
        // UN of undefined length holds a sequence in implicit VR little endian: read and kept as one.
        const bool bUnknownSequence =
            nCode == VR::UN && AttributeSequence::IsUnknownOfUndefinedLength(file, bExplicitVR);
        // UN in implicit VR holding OD with the 8-byte length the toolkit writes it with:
        // read as the OD it is.
        const bool bUnknownOtherDouble = nCode == VR::UN && !bUnknownSequence &&
                                         AttributeOther::IsUnknownOfOtherDoubleForm(file, bExplicitVR, &manager);
        switch (bUnknownSequence ? VR::SQ : bUnknownOtherDouble ? VR::OD : nCode) {
        case VR::AE: case VR::AS: case VR::CS: case VR::DA:
        case VR::DS: case VR::DT: case VR::IS: case VR::LO:
        case VR::LT: case VR::PN: case VR::SH: case VR::ST:
        case VR::TM: case VR::UI: case VR::UT: {
            if (!bExplicitVR && nKey == 0x00280008u && nCode == VR::IS) {
                pAttribute = ReadImplicitNumberOfFrames(file, errorlog, header, false);
                bRead = pAttribute != nullptr;
                break;
            }
            AttributeString* p = new AttributeString();
            if (!bExplicitVR && nCode == VR::UT)
                bRead = ReadImplicitUnlimitedText(*p, file, errorlog, header);
            else
                bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header);
            pAttribute = p;
            break;
        }
        case VR::AT: {
            AttributeTag* p = new AttributeTag();
            bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header);
            pAttribute = p;
            break;
        }
        case VR::FL:
            pAttribute = CreateAndReadNumeric<AttributeFloat>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::FD:
            pAttribute = CreateAndReadNumeric<AttributeDouble>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::OB: case VR::OW: case VR::OL: case VR::OD:
        case VR::OF: {
            AttributeOther* p = new AttributeOther();
            if (bUnknownOtherDouble) {
                AttributeHeader other(header);
                other.SetVR(DcsString("OD"));
                bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, other, &manager);
            } else {
                bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header, &manager);
            }
            pAttribute = p;
            break;
        }
        case VR::SD:
            pAttribute = CreateAndReadNumeric<AttributeSignedInt64Bit>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::SL:
            pAttribute = CreateAndReadNumeric<AttributeSignedInt32Bit>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::SQ: {
            AttributeSequence* p = new AttributeSequence();
            if (!(bUnknownSequence ? p->ReadUnknownWithHeader(file, errorlog, bExplicitVR, header, manager)
                                   : p->ReadWithHeader(file, errorlog, bExplicitVR, header, manager))) {
                delete p;
                ReportSilentFailure(file, errorlog, nErrorsBefore, header);
                return false;
            }
            // The first sequence of a tag stays.
            ImplAttributeManager::AttributeMap& attributes = m_pImpl->GetAttributes();
            if (attributes.find(nKey) != attributes.end()) {
                delete p;
                return true;
            }
            attributes.insert(std::make_pair(nKey, AttributeEntry(p, false)));
            p->SetItemsParent(this);
            return true;
        }
        case VR::SS:
            pAttribute = CreateAndReadNumeric<AttributeSignedInt16Bit>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::UD:
            pAttribute = CreateAndReadNumeric<AttributeUnsignedInt64Bit>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::UL:
            pAttribute = CreateAndReadNumeric<AttributeUnsignedInt32Bit>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        case VR::UN: {
            AttributeUnknown* p = new AttributeUnknown();
            bRead = p->ReadWithHeader(file, errorlog, bExplicitVR, header);
            pAttribute = p;
            break;
        }
        case VR::US:
            if (!bExplicitVR && nKey == 0x00280008u)
                pAttribute = ReadImplicitNumberOfFrames(file, errorlog, header, true);
            else
                pAttribute = CreateAndReadNumeric<AttributeUnsignedInt16Bit>(file, errorlog, bExplicitVR, header);
            bRead = pAttribute != nullptr;
            break;
        default:
            bMatched = false;
            break;
        }
    }

    if (!bMatched) {
        DcsString strMessage;
        if (strVR.IsEmpty())
            FormatString(strMessage, "Empty VR for tag (0x%04X, 0x%04X)", tag.GetGroup(), tag.GetElement());
        else
            FormatString(strMessage, "Invalid VR (%s) for tag (0x%04X, 0x%04X)", ToUTF8(strVR).c_str(), tag.GetGroup(),
                         tag.GetElement());
        errorlog.AddError(strMessage);
        return false;
    }
    if (!bRead) {
        delete pAttribute;
        ReportSilentFailure(file, errorlog, nErrorsBefore, header);
        return false;
    }
    return m_pImpl->StoreOwned(nStoreKey, pAttribute, true);
}

// ---------------------------------------------------------------- single elements

bool AttributeManager::ReadElement(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager)
{
    AttributeHeader header;
    const int nErrors = errorlog.NumErrors();
    if (!header.ReadHeader(file, errorlog, bExplicitVR, &manager)) return HeaderFailed(file, errorlog, nErrors);
    return ReadElementValue(file, errorlog, bExplicitVR, header, manager);
}

bool AttributeManager::ReadElementWithTag(IFile& file, ErrorLog& errorlog, const Tag& tag, bool bExplicitVR,
                                          AttributeManager& manager)
{
    AttributeHeader header;
    const int nErrors = errorlog.NumErrors();
    if (!header.ReadHeader(file, errorlog, tag, bExplicitVR, &manager)) return HeaderFailed(file, errorlog, nErrors);
    return ReadElementValue(file, errorlog, bExplicitVR, header, manager);
}

bool AttributeManager::ReadElementUpToTag(const Tag& tagStop, IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                          AttributeManager& manager, bool& bStopped)
{
    bStopped = false;
    AttributeHeader header;
    const int nErrors = errorlog.NumErrors();
    if (!header.ReadHeader(file, errorlog, bExplicitVR, &manager)) return HeaderFailed(file, errorlog, nErrors);
    if (IsBeyond(header.GetTag(), tagStop)) {
        bStopped = true;
        return true;
    }
    return ReadElementValue(file, errorlog, bExplicitVR, header, manager);
}

// ---------------------------------------------------------------- element loops

bool AttributeManager::ReadDataSet(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    while (!file.IsAtEnd()) {
        AttributeHeader header;
        const int nErrors = errorlog.NumErrors();
        if (!header.ReadHeader(file, errorlog, bExplicitVR, this)) return HeaderFailed(file, errorlog, nErrors);
        if (!ReadElementValue(file, errorlog, bExplicitVR, header, *this)) return false;
    }
    return EndOfDataSet(file, errorlog);
}

bool AttributeManager::ReadDataSetWithoutPixelData(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    while (!file.IsAtEnd()) {
        AttributeHeader header;
        const int nErrors = errorlog.NumErrors();
        if (!header.ReadHeader(file, errorlog, bExplicitVR, this)) return HeaderFailed(file, errorlog, nErrors);
        if (IsPixelDataKey(AttributeKey(header.GetTag()))) return true;
        if (!ReadElementValue(file, errorlog, bExplicitVR, header, *this)) return false;
    }
    return EndOfDataSet(file, errorlog);
}

bool AttributeManager::ReadDataSetUpToTag(const Tag& tagStop, IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    while (!file.IsAtEnd()) {
        AttributeHeader header;
        const int nErrors = errorlog.NumErrors();
        if (!header.ReadHeader(file, errorlog, bExplicitVR, this)) return HeaderFailed(file, errorlog, nErrors);
        if (IsBeyond(header.GetTag(), tagStop)) return true;
        if (!ReadElementValue(file, errorlog, bExplicitVR, header, *this)) return false;
    }
    return EndOfDataSet(file, errorlog);
}

} // namespace ZORVA
