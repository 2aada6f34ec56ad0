// Element reader: tags and VRs, whole numeric elements, string and tag values,
// other-byte and unknown values.

#include <algorithm>
#include <cstring>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/ReadRoom.h"
#include "attributes/AttributeDictionary.h"
#include "core/TransferSyntaxTable.h"
#include "core/ValueRepresentation.h"

namespace ZORVA {

namespace {

bool ReadLength(IFile& file, bool bLong, std::uint64_t& nLength)
{
    if (bLong) {
        std::uint32_t n = 0;
        if (!file.Read(n)) return false;
        nLength = n;
        return true;
    }
    std::uint16_t n = 0;
    if (!file.Read(n)) return false;
    nLength = n;
    return true;
}

// Finds the item delimitation tag (FFFE,E00D) that ends a value of undefined length
// starting at nStart (the position): the first pair of 16-bit words, at even offsets
// from the start, that reads FFFE E00D in the stream's byte order. The words are
// compared as raw bytes in blocks read with one call each (the blocks grow, so a short
// value costs a short read). On success nValueLength is the offset of the tag and the
// stream stands after it; false when the stream ends first.
bool FindItemDelimiter(IFile& file, std::uint64_t nStart, std::uint64_t& nValueLength)
{
    const bool bSwap = file.IsSwapping();
    const std::uint16_t nGroup = bSwap ? __builtin_bswap16(std::uint16_t(0xFFFE)) : std::uint16_t(0xFFFE);
    const std::uint16_t nElement = bSwap ? __builtin_bswap16(std::uint16_t(0xE00D)) : std::uint16_t(0xE00D);
    unsigned char block[4096];
    std::uint64_t nBlock = 256;
    std::uint64_t nScanned = 0; // bytes of the value in the blocks before this one
    bool bAfterGroup = false;   // the word before this block's first is FFFE
    for (;;) {
        // Near the end of the stream the block shrinks to what is left (a last odd byte
        // is no word).
        while (nBlock >= 2 && !file.HasBytesLeft(nBlock)) nBlock /= 2;
        if (nBlock < 2 || !file.Read(block, nBlock)) return false;
        for (std::uint64_t i = 0; i < nBlock; i += 2) {
            std::uint16_t nWord;
            std::memcpy(&nWord, block + i, 2);
            if (bAfterGroup && nWord == nElement) {
                nValueLength = nScanned + i - 2;
                return file.SeekFromBeginning(static_cast<std::int64_t>(nStart + nValueLength + 4));
            }
            bAfterGroup = nWord == nGroup;
        }
        nScanned += nBlock;
        if (nBlock < sizeof(block)) nBlock *= 2;
    }
}

void SwapElements(unsigned char* p, std::uint64_t nSize, std::uint64_t nWidth)
{
    for (std::uint64_t i = 0; i + nWidth <= nSize; i += nWidth) std::reverse(p + i, p + i + nWidth);
}

// The length of a UT element in implicit VR: the plain 4-byte length that follows the tag
// of every implicit element. Streams of an earlier form carry a 2-byte zero field before a
// 4-byte length; that form is taken only where it alone can be meant: the first four bytes
// read as a length have zero low bytes and claim more than the stream holds.
bool ReadImplicitUnlimitedTextLength(IFile& file, std::uint64_t& nLength)
{
    std::uint32_t nField = 0;
    if (!file.Read(nField)) return false;
    nLength = nField;
    if ((nField & 0xFFFFu) == 0 && !file.HasBytesLeft(nLength) && file.HasBytesLeft(2)) {
        // 0x0000 reserved, then the low half of the 32-bit length: read its high half.
        std::uint16_t nHigh = 0;
        if (!file.Read(nHigh)) return false;
        nLength = (std::uint64_t(nHigh) << 16) | (nField >> 16);
    }
    return true;
}

// A 16- or 32-bit field of bytes peeked from the stream, in the stream's byte order.
std::uint16_t Field16(const unsigned char* p, bool bSwap)
{
    std::uint16_t n = 0;
    std::memcpy(&n, p, 2);
    return bSwap ? __builtin_bswap16(n) : n;
}

std::uint32_t Field32(const unsigned char* p, bool bSwap)
{
    std::uint32_t n = 0;
    std::memcpy(&n, p, 4);
    return bSwap ? __builtin_bswap32(n) : n;
}

// Whether the stream, nOffset bytes after the position, holds that many bytes and then
// starts an element: an item or delimitation tag; in explicit VR an element of a data set
// group with a VR the toolkit reads and a length that fits the stream (checked without
// reading the value); in implicit VR an element of a data set group whose VR the reader
// finds (a tag the dictionary knows, or a private one) and whose length is undefined or
// fits the stream, and when bNextToo (the header tells less without its VR) is followed
// by such an element again or ends the stream; or ends there, when bEndCounts. bFollows
// gives the answer; false when the position could not be put back.
bool FollowedByElement(IFile& file, std::uint64_t nOffset, bool bEndCounts, bool bExplicitVR, bool bNextToo,
                       AttributeManager* pManager, bool& bFollows)
{
    bFollows = false;
    if (!file.HasBytesLeft(nOffset)) return true;
    if (!file.HasBytesLeft(nOffset + 1)) {
        bFollows = bEndCounts;
        return true;
    }
    unsigned char header[12] = {};
    const std::uint64_t nHeader = bExplicitVR && file.HasBytesLeft(nOffset + 12) ? 12 : 8;
    if (!file.HasBytesLeft(nOffset + nHeader)) return true;
    const std::uint64_t nStart = file.GetCurrentPosition();
    const bool bRead = file.SeekFromBeginning(static_cast<std::int64_t>(nStart + nOffset)) && file.Read(header, nHeader);
    if (!file.SeekFromBeginning(static_cast<std::int64_t>(nStart))) return false;
    if (!bRead) return true;
    const bool bSwap = file.IsSwapping();
    const std::uint16_t nGroup = Field16(header, bSwap);
    const std::uint16_t nElement = Field16(header + 2, bSwap);
    if (nGroup == 0xFFFE) {
        const std::uint32_t nLength = Field32(header + 4, bSwap);
        bFollows = nElement == 0xE000 || ((nElement == 0xE00D || nElement == 0xE0DD) && nLength == 0);
        return true;
    }
    if (nGroup < 0x0008) return true;
    if (!bExplicitVR) {
        const Tag next(nGroup, nElement);
        const std::uint32_t nLength = Field32(header + 4, bSwap);
        if (!next.IsPrivate() && !DictionaryKnowsTag(next, pManager)) return true;
        if (nLength != 0xFFFFFFFFu && bNextToo)
            return FollowedByElement(file, nOffset + 8 + nLength, true, false, false, pManager, bFollows);
        bFollows = nLength == 0xFFFFFFFFu || file.MayHaveBytesLeft(nOffset + 8 + nLength);
        return true;
    }
    switch (GetVRProperties(VRFromBytes(char(header[4]), char(header[5]))).explicitLength) {
    case VRLengthForm::Short: bFollows = file.MayHaveBytesLeft(nOffset + 8 + Field16(header + 6, bSwap)); break;
    case VRLengthForm::Reserved32:
        if (nHeader == 12 && Field16(header + 6, bSwap) == 0) {
            const std::uint32_t nLength = Field32(header + 8, bSwap);
            bFollows = nLength == 0xFFFFFFFFu || file.MayHaveBytesLeft(nOffset + 12 + nLength);
        }
        break;
    case VRLengthForm::Long64: bFollows = true; break;
    default: break;  // not a VR
    }
    return true;
}

// Whether the length of the OD value at the position is in the form of DICOM writers
// (bDicom). The toolkit writes an 8-byte length right after the VR (in explicit VR) or
// the tag (in implicit VR). DICOM writers, outside the syntax of 64-bit lengths, write
// two reserved bytes and a 4-byte length in explicit VR, a 4-byte length in implicit VR:
// that form is taken where the two bytes are zero, the 4-byte length fits the stream and
// the value is followed by an element (in implicit VR by two), or ends the stream and is
// not empty (the first six bytes of an 8-byte length below 65536 in big endian, or the
// first four of one in little endian, read as an empty value in that form: a stream cut
// there is not taken for a whole one). False when the position could not be put back.
bool IsDicomOtherDoubleLength(IFile& file, bool bExplicitVR, AttributeManager* pManager, bool& bDicom)
{
    bDicom = false;
    const std::uint64_t nField = bExplicitVR ? 6 : 4;
    unsigned char field[6] = {};
    if (!file.HasBytesLeft(nField) || !file.Peek(field, nField)) return true;
    if (bExplicitVR && Field16(field, file.IsSwapping()) != 0) return true;
    const std::uint32_t nShort = Field32(field + nField - 4, file.IsSwapping());
    return FollowedByElement(file, nField + std::uint64_t(nShort), nShort > 0, bExplicitVR, true, pManager, bDicom);
}

// The length of an OD value, the stream standing after it: the form of DICOM writers
// where IsDicomOtherDoubleLength takes it, else the toolkit's 8-byte length.
bool ReadOtherDoubleLength(IFile& file, bool bExplicitVR, bool bLength64Syntax, AttributeManager* pManager,
                           std::uint64_t& nLength)
{
    bool bDicom = false;
    if (!bLength64Syntax && !IsDicomOtherDoubleLength(file, bExplicitVR, pManager, bDicom)) return false;
    if (!bDicom) return file.Read(nLength);
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
    }
    std::uint32_t nShort = 0;
    if (!file.Read(nShort)) return false;
    nLength = nShort;
    return true;
}

bool IsStringVRText(const DcsString& vr) { return IsStringVR(VRFromText(vr)); }

bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// The text of the two VR bytes of an explicit VR header, up to the first zero byte (two
// zero bytes give an empty VR). When a byte before it does not print, both bytes are
// given in hex, as "0x41 0x01": a control byte of the input never reaches the log.
DcsString VRText(const char* pBytes)
{
    const size_t nLength = pBytes[0] == 0 ? 0 : (pBytes[1] == 0 ? 1 : 2);
    bool bPrintable = true;
    for (size_t i = 0; i < nLength; ++i)
        bPrintable = bPrintable && IsPrintable(pBytes[i]);
    if (bPrintable) return DcsString(std::string(pBytes, nLength).c_str());
    DcsString strText;
    FormatString(strText, "0x%02X 0x%02X", unsigned(static_cast<unsigned char>(pBytes[0])),
                 unsigned(static_cast<unsigned char>(pBytes[1])));
    return strText;
}

} // namespace

// ---------------------------------------------------------------- tag and VR

bool AttributeCommon::ReadVR(IFile& file, ErrorLog& errorlog, DcsString& strVR, bool bExplicitVR,
                             AttributeManager* pManager)
{
    bool bResult = false;
    if (bExplicitVR) {
        char vr[3] = {0, 0, 0};
        bResult = file.Read(vr, 2);
        if (bResult) strVR = VRText(vr);
    } else if (DictionaryLookupVR(m_tag, strVR, pManager)) {
        bResult = true;
    } else {
        // A tag the dictionary does not know, private or public (a newer attribute, or
        // one written from an explicit VR data set), keeps its bytes as UN: the stream
        // stays readable, and a write in explicit VR gives it back with VR UN.
        strVR = "UN";
        errorlog.AddWarning(DcsString("UN"), m_tag, DcsString("VR is UN"));
        bResult = true;
    }
    if (m_tag.IsPrivate()) errorlog.AddWarning(GetVR(), m_tag, DcsString("Private tag"));
    return bResult;
}

bool AttributeCommon::Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, DcsString& strVR,
                           AttributeManager* pManager)
{
    Tag tag;
    const bool bTag = tag.Read(file);
    SetTag(tag);
    if (!bTag) return false;
    return ReadVR(file, errorlog, strVR, bExplicitVR, pManager);
}

bool AttributeCommon::ReadWithTag(IFile& file, ErrorLog& errorlog, const Tag& tag, DcsString& strVR,
                                  bool bExplicitVR, AttributeManager* pManager)
{
    SetTag(tag);
    return ReadVR(file, errorlog, strVR, bExplicitVR, pManager);
}

bool AttributeHeader::Read(IFile& file, ErrorLog& errorlog, bool bExplicitVR, DcsString& strVR,
                           AttributeManager* pManager)
{
    if (!ReadHeader(file, errorlog, bExplicitVR, pManager)) return false;
    strVR = m_strVR;
    return true;
}

bool AttributeHeader::ReadHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    Tag tag;
    const bool bTag = tag.Read(file);
    SetTag(tag);
    if (!bTag) return false;
    return ReadVR(file, errorlog, m_strVR, bExplicitVR, pManager);
}

bool AttributeHeader::ReadHeader(IFile& file, ErrorLog& errorlog, const Tag& tag, bool bExplicitVR,
                                 AttributeManager* pManager)
{
    SetTag(tag);
    return ReadVR(file, errorlog, m_strVR, bExplicitVR, pManager);
}

// ---------------------------------------------------------------- numeric elements

namespace {

template <class C>
bool ReadNumericValues(C& attribute, IFile& file, bool bExplicitVR)
{
    typedef typename C::ValueType T;
    std::uint64_t nLength = 0;
    if (!ReadLength(file, !bExplicitVR, nLength)) return false;
    const std::uint64_t nCount = nLength / sizeof(T);
    // The values must be in the stream before room is made for them.
    if (!file.HasBytesLeft(nCount * sizeof(T))) return false;
    Array1D<T>& values = attribute.GetValueArray();
    if (values.GetSize() != nCount) {
        values.FreeMemory();
        if (nCount > 0 && !values.SetSize(static_cast<std::uint32_t>(nCount), false)) return false;
    }
    if (nCount == 0) return true;
    return file.Read(values.GetBuffer(), nCount);
}

} // namespace

#define ZORVA_DEFINE_NUMERIC_READ(ClassName)                                                        \
    bool ClassName::ReadElement(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager) \
    {                                                                                              \
        Tag tag;                                                                                   \
        const bool bTag = tag.Read(file);                                                          \
        SetTag(tag);                                                                               \
        if (!bTag) return false;                                                                   \
        DcsString strVR;                                                                           \
        if (!ReadVR(file, errorlog, strVR, bExplicitVR, pManager)) return false;                  \
        return ReadNumericValues(*this, file, bExplicitVR);                                        \
    }                                                                                              \
    bool ClassName::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,             \
                                   const AttributeHeader& header)                                  \
    {                                                                                              \
        SetTag(header.GetTag());                                                                   \
        return ReadNumericValues(*this, file, bExplicitVR);                                        \
    }

ZORVA_DEFINE_NUMERIC_READ(AttributeSignedInt16Bit)
ZORVA_DEFINE_NUMERIC_READ(AttributeUnsignedInt16Bit)
ZORVA_DEFINE_NUMERIC_READ(AttributeSignedInt32Bit)
ZORVA_DEFINE_NUMERIC_READ(AttributeUnsignedInt32Bit)
ZORVA_DEFINE_NUMERIC_READ(AttributeSignedInt64Bit)
ZORVA_DEFINE_NUMERIC_READ(AttributeUnsignedInt64Bit)
ZORVA_DEFINE_NUMERIC_READ(AttributeFloat)
ZORVA_DEFINE_NUMERIC_READ(AttributeDouble)

// ---------------------------------------------------------------- strings

bool AttributeString::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    FreeMemory();
    if (!AttributeCommon::Read(file, errorlog, bExplicitVR, m_pImpl->m_strVR, pManager)) return false;
    if (!IsStringVRText(m_pImpl->m_strVR)) {
        errorlog.AddError(m_pImpl->m_strVR, GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR);
}

bool AttributeString::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header)
{
    FreeMemory();
    if (!SetTag(header.GetTag())) return false;
    m_pImpl->m_strVR = header.GetVR();
    if (!IsStringVRText(m_pImpl->m_strVR)) {
        errorlog.AddError(m_pImpl->m_strVR, GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR);
}

bool AttributeString::ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    std::uint64_t nLength = 0;
    const VR nVR = VRFromText(m_pImpl->m_strVR);
    if (nVR == VR::UT && !bExplicitVR) {
        if (!ReadImplicitUnlimitedTextLength(file, nLength)) return false;
    } else if (bExplicitVR && GetVRProperties(nVR).explicitLength == VRLengthForm::Reserved32) {
        // Explicit VR: a 2-byte reserved field, then a 4-byte length.
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
        if (!ReadLength(file, true, nLength)) return false;
    } else if (!ReadLength(file, !bExplicitVR, nLength)) {
        return false;
    }
    m_pImpl->m_vValues.FreeMemory();
    if (nLength == 0) return true;
    if (!file.HasBytesLeft(nLength)) return false;
    // The text, ended by a zero; a short one (most are) on the stack.
    char local[256];
    std::string strLong;
    char* pText = local;
    if (nLength >= sizeof(local)) {
        strLong.resize(static_cast<std::size_t>(nLength));
        pText = &strLong[0];
    }
    if (!file.Read(pText, nLength)) return false;
    pText[nLength] = '\0';
    // The text ends at its first zero.
    const std::size_t nSize = std::strlen(pText);

    if (m_pImpl->IsTextVR()) {
        if (!m_pImpl->m_vValues.SetSize(1, false)) return false;
        m_pImpl->m_vValues[0] = pText;
        m_pImpl->m_vValues[0].TrimTrailingSpaces();
        return true;
    }
    const std::uint64_t nValues = std::uint64_t(std::count(pText, pText + nSize, '\\')) + 1;
    if (!m_pImpl->m_vValues.SetSize(static_cast<std::uint32_t>(nValues), false)) return false;
    const bool bLeading = m_pImpl->TrimsLeadingSpaces();
    std::size_t nStart = 0;
    for (std::uint32_t i = 0; i < nValues; ++i) {
        std::size_t nEnd = nSize;
        if (i + 1 < nValues) {
            const void* pSeparator = std::memchr(pText + nStart, '\\', nSize - nStart);
            if (pSeparator != nullptr) nEnd = static_cast<std::size_t>(static_cast<const char*>(pSeparator) - pText);
        }
        // Each value is taken where it lies, its separator ended in place.
        if (nEnd < nSize) pText[nEnd] = '\0';
        DcsString& value = m_pImpl->m_vValues[i];
        value = pText + nStart;
        value.TrimTrailingSpaces();
        if (bLeading) value.TrimLeadingSpaces();
        nStart = nEnd + 1;
    }
    return true;
}

// ---------------------------------------------------------------- tags

bool AttributeTag::ImplAttributeTag::ReadValue(IFile& file, std::uint32_t nValues)
{
    // A count far beyond what the stream holds is refused before anything is allocated.
    if (nValues > 16384 && !file.HasBytesLeft(std::uint64_t(nValues) * 4)) return false;
    if (m_vValues.GetSize() != nValues) {
        m_vValues.FreeMemory();
        if (nValues > 0 && !m_vValues.SetSize(nValues, false)) return false;
    }
    std::uint16_t nGroup = 0xFFFF, nElement = 0xFFFF;
    bool bResult = true;
    for (std::uint32_t i = 0; i < nValues; ++i) {
        if (bResult) bResult = file.Read(nGroup) && file.Read(nElement);
        m_vValues[i].Set(nGroup, nElement);
    }
    return bResult;
}

bool AttributeTag::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    FreeMemory();
    DcsString strVR;
    if (!AttributeCommon::Read(file, errorlog, bExplicitVR, strVR, pManager)) return false;
    if (strVR != "AT") {
        errorlog.AddError(DcsString("AT"), GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR);
}

bool AttributeTag::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header)
{
    FreeMemory();
    SetTag(header.GetTag());
    if (header.GetVR() != "AT") {
        errorlog.AddError(DcsString("AT"), GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR);
}

bool AttributeTag::ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    std::uint64_t nLength = 0;
    const bool bLength = ReadLength(file, !bExplicitVR, nLength);
    if (nLength % 4 != 0) {
        errorlog.AddError(DcsString("AT"), GetTag(), DcsString("Data size does not match the expected size"));
        return false;
    }
    if (!bLength) return false;
    if (!file.HasBytesLeft(nLength)) return false;
    return m_pImpl->ReadValue(file, static_cast<std::uint32_t>(nLength / 4));
}

// ---------------------------------------------------------------- other-byte values

bool AttributeOther::ImplAttributeOther::ReadValue(IFile& file, std::uint64_t nLength)
{
    m_Buffer.FreeMemory();
    if (nLength == 0) return true;
    // An inflating stream is not made to inflate the value ahead of its memory:
    // the value is inflated straight into it, and the memory is made as the bytes
    // arrive (a length the stream does not hold never has its memory made).
    BufferReadRoom room(m_Buffer, nLength);
    if (!file.ReadGrowing(room, nLength) || !room.Finish()) {
        m_Buffer.FreeMemory();
        return false;
    }
    if (file.GetEndian() != 0) {
        const std::uint64_t nWidth = GetVRProperties(VRFromText(m_strVR)).fixedSize;
        if (IsOtherVR() && nWidth > 1) SwapElements(m_Buffer.GetData(), m_Buffer.GetSize(), nWidth);
    }
    return true;
}

bool AttributeOther::ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    if (!m_pImpl->IsOtherVR()) {
        errorlog.AddError(m_pImpl->m_strVR, GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    const std::uint16_t nGroup = GetTag().GetGroup();
    const bool bLength64Syntax =
        nGroup != 0x0000 && nGroup != 0x0002 && pManager &&
        IsTransferSyntax(pManager->GetTransferSyntax(), TransferSyntaxId::LittleEndianExplicitExtended);
    std::uint64_t nLength = 0;
    // OD: an 8-byte length and no reserved field as the toolkit writes it, or the
    // 4-byte length of DICOM writers (after the reserved field in explicit VR).
    if (GetVRProperties(VRFromText(m_pImpl->m_strVR)).explicitLength == VRLengthForm::Long64) {
        if (!ReadOtherDoubleLength(file, bExplicitVR, bLength64Syntax, pManager, nLength)) return false;
        return m_pImpl->ReadValue(file, nLength);
    }
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        if (!file.Read(nReserved)) return false;
    }
    if (bLength64Syntax) {
        if (!file.Read(nLength)) return false;
    } else {
        std::uint32_t n = 0;
        if (!file.Read(n)) return false;
        nLength = n;
    }
    return m_pImpl->ReadValue(file, nLength);
}

bool AttributeOther::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header,
                                    AttributeManager* pManager)
{
    FreeMemory();
    SetTag(header.GetTag());
    m_pImpl->m_strVR = header.GetVR();
    return ReadValue(file, errorlog, bExplicitVR, pManager);
}

bool AttributeOther::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    FreeMemory();
    if (!AttributeCommon::Read(file, errorlog, bExplicitVR, m_pImpl->m_strVR, pManager)) return false;
    return ReadValue(file, errorlog, bExplicitVR, pManager);
}

bool AttributeOther::IsUnknownOfOtherDoubleForm(IFile& file, bool bExplicitVR, AttributeManager* pManager)
{
    // The 8-byte length must fit the stream with an element (or the end) after the value,
    // where the 4-byte length of DICOM writers is not taken.
    unsigned char field[8] = {};
    if (bExplicitVR || !file.HasBytesLeft(8) || !file.Peek(field, 8)) return false;
    std::uint64_t nLength = 0;
    std::memcpy(&nLength, field, 8);
    if (file.IsSwapping()) nLength = __builtin_bswap64(nLength);
    bool bFollows = false;
    if (nLength > 0xFFFFFFFFFFFFFFF0ull || !FollowedByElement(file, 8 + nLength, true, false, false, pManager, bFollows) ||
        !bFollows)
        return false;
    bool bDicom = false;
    return IsDicomOtherDoubleLength(file, false, pManager, bDicom) && !bDicom;
}

// ---------------------------------------------------------------- unknown values

bool AttributeUnknown::ImplAttributeUnknown::ReadValue(IFile& file, std::uint64_t nLength)
{
    m_Buffer.FreeMemory();
    if (nLength == 0) return true;
    if (!file.HasBytesLeft(nLength)) return false;
    if (!m_Buffer.GrowTo(nLength)) return false;
    return file.Read(m_Buffer.GetData(), nLength);
}

bool AttributeUnknown::ReadValue(IFile& file, ErrorLog& errorlog, bool bExplicitVR)
{
    bool bResult = true;
    if (bExplicitVR) {
        std::uint16_t nReserved = 0;
        bResult = file.Read(nReserved);
    }
    std::uint32_t nLength = 0;
    if (bResult) bResult = file.Read(nLength);
    if (bResult && nLength != 0xFFFFFFFFu) {
        // The length against the whole stream: longer than position + bytes left.
        const std::uint64_t nPos = file.GetCurrentPosition();
        if (nLength > nPos && !file.HasBytesLeft(nLength - nPos)) {
            errorlog.AddError(DcsString("UN"), GetTag(), DcsString("Size of tag is larger than size of file"));
            return false;
        }
        bResult = m_pImpl->ReadValue(file, nLength);
    } else if (bResult) {
        // Undefined length: the value ends at the item delimitation tag (FFFE,E00D).
        const std::uint64_t nStart = file.GetCurrentPosition();
        std::uint64_t nValueLength = 0;
        if (!FindItemDelimiter(file, nStart, nValueLength)) {
            errorlog.AddError(DcsString("UN"), GetTag(),
                              DcsString("Delimiter tag (0xFFFE, 0xE00D) not found for attribute with undefined length"));
            return false;
        }
        std::uint32_t nDelimiterLength = 0;
        const bool bDelimiterLength = file.Read(nDelimiterLength);
        const std::uint64_t nAfter = file.GetCurrentPosition();
        file.SeekFromBeginning(static_cast<std::int64_t>(nStart));
        bResult = bDelimiterLength && m_pImpl->ReadValue(file, nValueLength);
        file.SeekFromBeginning(static_cast<std::int64_t>(nAfter));
    }
    errorlog.AddWarning(DcsString("UN"), GetTag(), DcsString("Unknown attribute"));
    return bResult;
}

bool AttributeUnknown::ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR, const AttributeHeader& header)
{
    FreeMemory();
    SetTag(header.GetTag());
    if (header.GetVR() != "UN") {
        errorlog.AddError(DcsString("UN"), GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR);
}

bool AttributeUnknown::ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager* pManager)
{
    FreeMemory();
    DcsString strVR;
    if (!AttributeCommon::Read(file, errorlog, bExplicitVR, strVR, pManager)) return false;
    if (strVR != "UN") {
        errorlog.AddError(DcsString("UN"), GetTag(), DcsString("VR Mismatch"));
        return false;
    }
    return ReadValue(file, errorlog, bExplicitVR);
}

} // namespace ZORVA
