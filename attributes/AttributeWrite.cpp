// Element writer: every attribute class writes itself as one data element
// (tag, VR letters in explicit VR, length field, value), and the value
// codecs of the tag, other-byte and unknown value holders.

#include <cstring>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "core/TransferSyntaxTable.h"
#include "core/ValueRepresentation.h"

namespace ZORVA {

namespace {

bool WriteReserved(IFile& file)
{
    const std::uint16_t nReserved = 0;
    return file.Write(nReserved, "Reserved Bytes");
}

// Copies nBytes (a multiple of N) reversing the bytes of every element of N bytes.
template <typename U>
void SwapCopy(unsigned char* pDest, const unsigned char* pSource, std::uint64_t nBytes)
{
    for (std::uint64_t i = 0; i < nBytes; i += sizeof(U)) {
        U v;
        std::memcpy(&v, pSource + i, sizeof(U));
        if (sizeof(U) == 2) v = static_cast<U>(__builtin_bswap16(static_cast<std::uint16_t>(v)));
        if (sizeof(U) == 4) v = static_cast<U>(__builtin_bswap32(static_cast<std::uint32_t>(v)));
        if (sizeof(U) == 8) v = static_cast<U>(__builtin_bswap64(static_cast<std::uint64_t>(v)));
        std::memcpy(pDest + i, &v, sizeof(U));
    }
}

// Writes a big-endian other-byte value: the elements of nWidth (2, 4 or 8) bytes with
// their bytes reversed, swapped a block at a time into a bounded buffer and written in
// one call per block. Bytes after the last whole element follow as they are and an odd
// size gets its pad byte, so that as many bytes are written as the length field says
// (the reader swaps whole elements only, too).
bool WriteSwapped(IFile& file, const unsigned char* pData, std::uint64_t nSize, std::uint64_t nWidth)
{
    const std::uint64_t kBlock = 64 * 1024; // a multiple of every width
    const std::uint64_t nWhole = nSize - nSize % nWidth;
    std::vector<unsigned char> vBlock(nWhole < kBlock ? nWhole : kBlock);
    for (std::uint64_t nDone = 0; nDone < nWhole;) {
        const std::uint64_t n = nWhole - nDone < kBlock ? nWhole - nDone : kBlock;
        switch (nWidth) {
        case 2: SwapCopy<std::uint16_t>(vBlock.data(), pData + nDone, n); break;
        case 4: SwapCopy<std::uint32_t>(vBlock.data(), pData + nDone, n); break;
        case 8: SwapCopy<std::uint64_t>(vBlock.data(), pData + nDone, n); break;
        default: return false;
        }
        if (!file.Write(vBlock.data(), n, std::string())) return false;
        nDone += n;
    }
    if (nSize > nWhole && !file.Write(pData + nWhole, nSize - nWhole, std::string())) return false;
    if (nSize & 1) {
        const unsigned char cPad = 0;
        return file.Write(cPad, std::string());
    }
    return true;
}

// Bytes of one value of an other-byte VR; 0 for any other text.
std::uint64_t OtherElementWidth(const DcsString& vr)
{
    const VR nVR = VRFromText(vr);
    return IsOtherVR(nVR) ? GetVRProperties(nVR).fixedSize : 0;
}

} // namespace

bool AttributeCommon::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const
{
    return WriteTagAndVR(file, errorlog, bExplicitVR);
}

bool AttributeCommon::WriteTagAndVR(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const
{
    const bool bTag = m_tag.Write(file);
    if (!bExplicitVR) return bTag;
    const DcsString vr = GetVR();
    if (vr.GetLength() != 2 || vr.IsWideString()) {
        errorlog.AddError(vr, m_tag, DcsString("Invalid VR"));
        return false;
    }
    if (!bTag) return false;
    return file.Write(vr.Get(), 2, "VR");
}

// ---------------------------------------------------------------- numeric values

#define ZORVA_DEFINE_NUMERIC_WRITE(ClassName)                                                      \
    bool ClassName::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const                \
    {                                                                                             \
        if (!WriteTagAndVR(file, errorlog, bExplicitVR)) return false;                            \
        const std::uint64_t nSize = GetSizeInBytes();                                             \
        if (bExplicitVR) {                                                                        \
            if (nSize > 0xFFFF) {                                                                 \
                errorlog.AddError(GetVR(), GetTag(),                                              \
                                  DcsString("Total size too large to explicit encoding. Larger than 0xFFFF bytes.")); \
                return false;                                                                     \
            }                                                                                     \
            const std::uint16_t nLength = static_cast<std::uint16_t>(nSize);                      \
            if (!file.Write(nLength, "Length in bytes")) return false;                            \
        } else {                                                                                  \
            if (nSize > 0xFFFFFFFFull) {                                                          \
                errorlog.AddError(GetVR(), GetTag(), DcsString("Total size larger than 0xFFFFFFFF bytes.")); \
                return false;                                                                     \
            }                                                                                     \
            const std::uint32_t nLength = static_cast<std::uint32_t>(nSize);                      \
            if (!file.Write(nLength, "Length in bytes")) return false;                            \
        }                                                                                         \
        if (GetSize() == 0) return true;                                                          \
        return file.Write(GetValueArray().GetBuffer(), GetSize(), "Array");                       \
    }

ZORVA_DEFINE_NUMERIC_WRITE(AttributeSignedInt16Bit)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeUnsignedInt16Bit)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeSignedInt32Bit)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeUnsignedInt32Bit)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeSignedInt64Bit)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeUnsignedInt64Bit)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeFloat)
ZORVA_DEFINE_NUMERIC_WRITE(AttributeDouble)

// ---------------------------------------------------------------- strings

bool AttributeString::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const
{
    if (!WriteTagAndVR(file, errorlog, bExplicitVR)) return false;
    const DcsString& vr = m_pImpl->m_strVR;
    const Array1D<DcsString>& values = m_pImpl->m_vValues;
    // Every value is written as its 8-bit text (wide values converted to UTF-8), and the
    // length counts exactly those bytes.
    std::vector<std::string> vParts(values.GetSize());
    std::uint64_t nJoined = values.GetSize() > 0 ? values.GetSize() - 1 : 0;
    for (std::uint32_t i = 0; i < values.GetSize(); ++i) {
        vParts[i] = values[i].IsWideString() ? ToUTF8(values[i]) : std::string(values[i].Get() ? values[i].Get() : "");
        nJoined += vParts[i].size();
    }
    const bool bOdd = (nJoined & 1) != 0;
    const std::uint64_t nSize = nJoined + (bOdd ? 1 : 0);
    // UT has a 4-byte length; in explicit VR a 2-byte reserved field stands before it,
    // in implicit VR the length follows the tag as for every element. Reserved bytes in
    // implicit VR would be read by every other reader as part of the length, and the
    // rest of the data set misread from there.
    const VRProperties& properties = GetVRProperties(VRFromText(vr));
    const bool bLongLength = properties.explicitLength == VRLengthForm::Reserved32;
    if (bLongLength && bExplicitVR) {
        if (!WriteReserved(file)) return false;
    }
    if (!bLongLength && bExplicitVR) {
        if (nSize > 0xFFFE) {
            errorlog.AddError(vr, GetTag(),
                              DcsString("Total size too large to explicit encoding. Larger than 0xFFFE bytes."));
            return false;
        }
        const std::uint16_t nLength = static_cast<std::uint16_t>(nSize);
        if (!file.Write(nLength, "Length in bytes")) return false;
    } else {
        if (nSize > 0xFFFFFFFEull) {
            errorlog.AddError(vr, GetTag(), DcsString("Total size larger than 0xFFFFFFFE bytes."));
            return false;
        }
        const std::uint32_t nLength = static_cast<std::uint32_t>(nSize);
        if (!file.Write(nLength, "Length in bytes")) return false;
    }
    if (values.GetSize() == 0) return true;
    for (std::uint32_t i = 0; i < values.GetSize(); ++i) {
        if (i) {
            const char cDelimiter = '\\';
            if (!file.Write(cDelimiter, "Delimiter")) return false;
        }
        if (!vParts[i].empty() && !file.Write(vParts[i].data(), vParts[i].size(), "String")) return false;
    }
    if (bOdd) {
        if (properties.valueClass == VRClass::String && properties.padding == '\0') {
            const char cPad = 0;
            return file.Write(cPad, "Null padding");
        }
        const char cPad = ' ';
        return file.Write(cPad, "Space padding");
    }
    return true;
}

// ---------------------------------------------------------------- tags

bool AttributeTag::ImplAttributeTag::WriteValue(IFile& file) const
{
    for (std::uint32_t i = 0; i < m_vValues.GetSize(); ++i)
        if (!m_vValues[i].Write(file)) return false;
    return true;
}

bool AttributeTag::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const
{
    if (!WriteTagAndVR(file, errorlog, bExplicitVR)) return false;
    const std::uint64_t nSize = m_pImpl->GetSizeInBytes();
    bool bLength = false;
    if (bExplicitVR) {
        // More than 16383 tags do not fit the 16-bit length field.
        if (nSize > 0xFFFF) {
            errorlog.AddError(GetVR(), GetTag(),
                              DcsString("Total size too large to explicit encoding. Larger than 0xFFFF bytes."));
            return false;
        }
        const std::uint16_t nLength = static_cast<std::uint16_t>(nSize);
        bLength = file.Write(nLength, "Length in bytes");
    } else {
        if (nSize > 0xFFFFFFFFull) {
            errorlog.AddError(GetVR(), GetTag(), DcsString("Total size larger than 0xFFFFFFFF bytes."));
            return false;
        }
        const std::uint32_t nLength = static_cast<std::uint32_t>(nSize);
        bLength = file.Write(nLength, "Length in bytes");
    }
    if (!bLength) return false;
    return m_pImpl->WriteValue(file);
}

// ---------------------------------------------------------------- other-byte values

bool AttributeOther::ImplAttributeOther::WriteValue(IFile& file) const
{
    const std::uint64_t nSize = m_Buffer.GetSize();
    const std::uint64_t nWidth = file.GetEndian() != 0 ? OtherElementWidth(m_strVR) : 1;
    if (nWidth != 1) {
        if (nWidth == 0) return false;
        return WriteSwapped(file, m_Buffer.GetData(), nSize, nWidth);
    }
    if (nSize > 0 && !file.Write(m_Buffer.GetData(), nSize, std::string())) return false;
    if (nSize & 1) {
        const unsigned char cPad = 0;
        return file.Write(cPad, std::string());
    }
    return true;
}

bool AttributeOther::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager) const
{
    if (!WriteTagAndVR(file, errorlog, bExplicitVR)) return false;
    const DcsString& vr = m_pImpl->m_strVR;
    // OD carries an 8-byte length and no reserved field.
    const bool bOD = GetVRProperties(VRFromText(vr)).explicitLength == VRLengthForm::Long64;
    bool bReserved = true;
    if (bExplicitVR && !bOD) bReserved = WriteReserved(file);
    bool bLength64 = bOD;
    const std::uint16_t nGroup = GetTag().GetGroup();
    if (!bOD && nGroup != 0x0000 && nGroup != 0x0002)
        bLength64 = IsTransferSyntax(manager.GetTransferSyntax(), TransferSyntaxId::LittleEndianExplicitExtended);
    const std::uint64_t nSize = m_pImpl->GetPaddedSize();
    if (bLength64) {
        if (nSize > 0xFFFFFFFFFFFFFFF8ull) {
            errorlog.AddError(vr, GetTag(), DcsString("Total size larger than 0xFFFFFFFFFFFFFFF8 bytes."));
            return false;
        }
    } else if (nSize > 0xFFFFFFFEull) {
        errorlog.AddError(vr, GetTag(), DcsString("Total size larger than 0xFFFFFFFE bytes."));
        return false;
    }
    if (!bReserved) return false;
    bool bLength = false;
    if (bLength64) {
        const std::uint64_t nLength = nSize;
        bLength = file.Write(nLength, "Length in bytes");
    } else {
        const std::uint32_t nLength = static_cast<std::uint32_t>(nSize);
        bLength = file.Write(nLength, "Length in bytes");
    }
    if (!bLength) return false;
    return m_pImpl->WriteValue(file);
}

// ---------------------------------------------------------------- unknown values

bool AttributeUnknown::ImplAttributeUnknown::WriteValue(IFile& file) const
{
    if (m_Buffer.GetSize() == 0) return true;
    return file.Write(m_Buffer.GetData(), m_Buffer.GetSize(), "Memory Buffer");
}

bool AttributeUnknown::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const
{
    if (!WriteTagAndVR(file, errorlog, bExplicitVR)) return false;
    bool bReserved = true;
    if (bExplicitVR) bReserved = WriteReserved(file);
    const std::uint64_t nSize = m_pImpl->GetSize();
    if (nSize <= 0xFFFFFFFEull) {
        if (!bReserved) return false;
        const std::uint32_t nLength = static_cast<std::uint32_t>(nSize);
        if (!file.Write(nLength, "Size of buffer")) return false;
        return m_pImpl->WriteValue(file);
    }
    errorlog.AddWarning(DcsString("UN"), GetTag(),
                        DcsString("Attribute is using undefined length and delimiter tag.  This will result in slower loading time."));
    bool bResult = bReserved;
    if (bResult) {
        const std::uint32_t nLength = 0xFFFFFFFFu;
        bResult = file.Write(nLength, "Size of buffer");
    }
    if (bResult) bResult = m_pImpl->WriteValue(file);
    const bool bDelimiter = AttributeSequence::GetItemDelimiterTag().Write(file);
    if (!bResult) return false;
    if (!bDelimiter) return false;
    const std::uint32_t nZero = 0;
    return file.Write(nZero, "Size In Bytes");
}

} // namespace ZORVA
