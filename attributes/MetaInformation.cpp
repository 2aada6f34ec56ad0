// File meta information group: the 128-byte preamble, "DICM" and group 0002,
// written and read in explicit VR little endian whatever the data set uses,
// and the check of the group's elements.

#include <cstring>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "attributes/MetaGroupTable.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "attributes/AttributeDictionary.h"
#include "core/TransferSyntaxTable.h"

namespace ZORVA {

namespace {

// Byte order of the data set after the meta group: big endian for the one
// big-endian syntax, little endian for the others and for unknown texts.
int EndianOf(const DcsString& strSyntax)
{
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strSyntax);
    return pSyntax && pSyntax->bBigEndian ? 1 : 0;
}

// Element number of a row of the meta group table.
std::uint16_t ElementOf(const MetaElementRule& rule) { return static_cast<std::uint16_t>(rule.nKey & 0xFFFF); }

// The dictionary's VR text for a tag, "--" when it does not know the tag.
DcsString DictionaryVR(const Tag& tag, AttributeManager& manager)
{
    DcsString strVR;
    if (!DictionaryLookupVR(tag, strVR, &manager) || strVR.GetLength() != 2) strVR = "--";
    return strVR;
}

// The group length value: a 16-bit length (explicit VR), then length / 4 values; extra
// bytes of a length that is not a multiple of 4 are skipped.
bool ReadGroupLengthValue(AttributeUnsignedInt32Bit& attribute, IFile& file)
{
    std::uint16_t nLength = 0;
    if (!file.Read(nLength)) return false;
    if (!file.HasBytesLeft(nLength)) return false;
    const std::uint32_t nCount = nLength / 4u;
    Array1D<unsigned int>& values = attribute.GetValueArray();
    values.FreeMemory();
    if (nCount > 0 && (!values.SetSize(nCount, false) || !file.Read(values.GetBuffer(), nCount))) return false;
    char extra[4];
    return file.Read(extra, nLength - nCount * 4u);
}

void SetStatusIfClear(AttributeManager::ImplAttributeManager& impl, std::uint32_t nStatus)
{
    if (impl.GetMetaInformationStatus() == 0) impl.SetMetaInformationStatus(nStatus);
}

} // namespace

// ---------------------------------------------------------------- public forms

bool AttributeManager::WriteMetaInformation(IFile& file, ErrorLog& errorlog)
{
    return m_pImpl->WriteMetaInformation(file, errorlog, *this);
}

bool AttributeManager::ReadMetaInformation(IFile& file, ErrorLog& errorlog)
{
    return m_pImpl->ReadMetaInformation(file, errorlog, *this);
}

// ---------------------------------------------------------------- byte order

bool AttributeManager::ImplAttributeManager::SetByteOrderFromTransferSyntax(IFile& file)
{
    if (!m_pOwner) return false;
    const DcsString strSyntax = m_pOwner->GetTransferSyntax();
    if (strSyntax.IsEmpty()) return false;
    file.SetEndian(EndianOf(strSyntax));
    return true;
}

// ---------------------------------------------------------------- check

bool AttributeManager::ImplAttributeManager::CheckMetaInformation(ErrorLog& errorlog, AttributeManager& manager,
                                                                  std::uint16_t& nNumberPassed)
{
    std::uint16_t nCount = 0;
    bool bResult = true;
    AttributeMap::const_iterator it = m_mapAttributes.begin();
    const AttributeMap::const_iterator itEnd = m_mapAttributes.end();

    // Required elements, in table order.
    for (std::uint32_t i = 0; i < kRequiredMetaElementCount; ++i) {
        const MetaElementRule& rule = kMetaElementRules[i];
        const Tag tagExpected(0x0002, ElementOf(rule));
        const std::uint32_t nExpected = AttributeKey(tagExpected);
        if (it == itEnd || it->first != nExpected) {
            errorlog.AddError(DictionaryVR(tagExpected, manager), tagExpected, DcsString(rule.pMissingMessage));
            const bool bVersionSkipped =
                ElementOf(rule) == 0x0004 && it != itEnd && it->first == kMetaElementRules[i + 1].nKey;
            if (!bVersionSkipped) bResult = false;
            continue;
        }
        const AttributeCommon* pAttribute = it->second.m_pAttribute;
        if (pAttribute) {
            const DcsString strVR = DictionaryVR(tagExpected, manager);
            if (rule.bExactlyOneValue && pAttribute->GetNumberOfValues() != 1) {
                errorlog.AddError(strVR, tagExpected, DcsString("Attribute must have 1 value."));
                bResult = false;
            }
            if (rule.bTwoBytes && pAttribute->GetSizeInBytes() != 2) {
                errorlog.AddError(strVR, tagExpected, DcsString("Attribute must be 2 bytes in length."));
                bResult = false;
            }
            if (ElementOf(rule) == 0x0004) {
                const AttributeString* pVersion = dynamic_cast<const AttributeString*>(pAttribute);
                const DcsString strCS("CS");
                if (!pVersion) {
                    errorlog.AddError(strCS, tagExpected, DcsString("Failed to get meta info's DICOS Version"));
                    bResult = false;
                } else if (!pVersion->GetImpl() || pVersion->GetSize() != 1) {
                    errorlog.AddError(strCS, tagExpected, DcsString("Meta info's DICOS Version must have 1 value"));
                    bResult = false;
                } else {
                    const DcsString& strVersion = *(*pVersion)[0];
                    if (!(strVersion == "V02A") && !(strVersion == "V03")) {
                        DcsString strMessage;
                        FormatString(strMessage, "Invalid meta info DICOS Version: %s",
                                     strVersion.Get() ? strVersion.Get() : "");
                        errorlog.AddError(strCS, tagExpected, strMessage);
                        bResult = false;
                    }
                }
            }
        } else {
            errorlog.AddError(DictionaryVR(tagExpected, manager), tagExpected, DcsString(rule.pMissingMessage));
            bResult = false;
        }
        ++nCount;
        ++it;
    }

    // Optional elements: whatever group 0002 element follows.
    bool bPrivateCreator = false;
    bool bPrivateInfo = false;
    for (; it != itEnd && (it->first >> 16) == 0x0002; ++it) {
        const Tag tag = TagFromKey(it->first);
        const std::uint16_t nElement = tag.GetElement();
        const AttributeCommon* pAttribute = it->second.m_pAttribute;
        const std::uint32_t nValues = pAttribute ? pAttribute->GetNumberOfValues() : 0;
        const MetaElementRule* pRule = FindMetaElementRule(it->first);
        const bool bOptional = pRule && !pRule->bRequired;
        if (bOptional && pRule->bExactlyOneValue && nValues != 1) {
            errorlog.AddError(DictionaryVR(tag, manager), tag, DcsString("Attribute must have 1 value."));
            bResult = false;
        } else if (bOptional) {
            if (nValues > 1) {
                errorlog.AddError(DictionaryVR(tag, manager), tag, DcsString("Attribute must have no more than 1 value."));
                bResult = false;
            } else {
                ++nCount;
                if (nElement == 0x0100) bPrivateCreator = true;
                if (nElement == 0x0102) bPrivateInfo = true;
            }
        } else {
            DcsString strVR = pAttribute ? pAttribute->GetVR() : DcsString("");
            if (strVR.IsEmpty()) strVR = "--";
            errorlog.AddError(strVR, tag, DcsString("Unknown attribute present with meta data."));
            bResult = false;
        }
    }

    if (bPrivateInfo && !bPrivateCreator) {
        const Tag tag(0x0002, 0x0100);
        errorlog.AddError(DictionaryVR(tag, manager), tag,
                          DcsString("Attribute missing when tag (0x0002, 0x0102) is present."));
        bResult = false;
    }
    if (bPrivateCreator && !bPrivateInfo) {
        const Tag tag(0x0002, 0x0102);
        errorlog.AddError(DictionaryVR(tag, manager), tag,
                          DcsString("Missing required conditional tag. Must be present if tag (0x0002, 0x0100) is present."));
        bResult = false;
    }
    nNumberPassed = nCount;
    return bResult;
}

// ---------------------------------------------------------------- writing

bool AttributeManager::ImplAttributeManager::WriteMetaInformation(IFile& file, ErrorLog& errorlog,
                                                                  AttributeManager& manager)
{
    SetMetaInformation();
    file.SetEndian(0);

    static const char s_Blank[128] = {0};
    bool bHead = file.Write(s_Blank, 128, "blank 128 bytes");
    if (bHead) bHead = file.Write("DICM", 4, "DICM");
    const std::uint64_t nAfterPrefix = file.GetCurrentPosition();

    if (m_mapAttributes.empty()) return false;
    AttributeUnsignedInt32Bit* pLength = dynamic_cast<AttributeUnsignedInt32Bit*>(m_mapAttributes.begin()->second.m_pAttribute);
    if (!pLength) {
        AttributeUnsignedInt32Bit length;
        length.SetTag(0x0002, 0x0000);
        length.SetValue(0u);
        manager.AddAttribute(length);
        pLength = dynamic_cast<AttributeUnsignedInt32Bit*>(m_mapAttributes.begin()->second.m_pAttribute);
        if (!pLength) return false;
    }

    std::uint16_t nPassed = 0;
    if (!CheckMetaInformation(errorlog, manager, nPassed)) return false;

    if (pLength->GetSize() != 1) pLength->SetValue(0u);

    bool bResult = bHead;
    if (bResult) bResult = pLength->Write(file, errorlog, true);
    const std::uint64_t nAfterLength = file.GetCurrentPosition();

    AttributeMap::iterator it = m_mapAttributes.begin();
    ++it;
    for (std::uint32_t i = 1; bResult && i < nPassed && it != m_mapAttributes.end(); ++i, ++it) {
        AttributeCommon* pAttribute = it->second.m_pAttribute;
        if (!pAttribute) {
            bResult = false;
        } else if (AttributeOther* pOther = dynamic_cast<AttributeOther*>(pAttribute)) {
            bResult = pOther->Write(file, errorlog, true, manager);
        } else {
            bResult = pAttribute->Write(file, errorlog, true);
        }
    }
    if (!bResult) {
        errorlog.AddError(DcsString("Failed to write DICOS meta information"));
        return false;
    }

    const std::uint64_t nEnd = file.GetCurrentPosition();
    const std::uint64_t nLength = nEnd - nAfterLength;
    if (nLength > 0xFFFFFFFEull) {
        errorlog.AddError(pLength->GetVR(), pLength->GetTag(), DcsString("Meta data is too large"));
        return false;
    }
    file.SeekFromBeginning(static_cast<std::int64_t>(nAfterPrefix));
    pLength->SetValue(static_cast<unsigned int>(nLength));
    const bool bPatched = pLength->Write(file, errorlog, true);
    file.SeekFromBeginning(static_cast<std::int64_t>(nEnd));
    SetByteOrderFromTransferSyntax(file);
    return bPatched;
}

// ---------------------------------------------------------------- reading

bool AttributeManager::ImplAttributeManager::ReadMetaInformation(IFile& file, ErrorLog& errorlog,
                                                                 AttributeManager& manager)
{
    manager.FreeMemory();
    file.SetEndian(0);
    file.SeekFromBeginning(128);

    bool bResult = true;
    const Tag tagLength(0x0002, 0x0000);
    const DcsString strUL("UL");

    char prefix[4] = {0, 0, 0, 0};
    if (!file.Read(prefix, 4) || std::memcmp(prefix, "DICM", 4) != 0) {
        errorlog.AddError(DcsString("Missing DICM prefix"));
        m_nMetaInformationStatus = 3;
        bResult = false;
    }

    AttributeHeader header;
    if (!header.ReadHeader(file, errorlog, true, &manager)) {
        SetStatusIfClear(*this, 2);
        bResult = false;
    }
    if (header.GetTag() != tagLength || header.GetVR() != "UL") {
        errorlog.AddError(strUL, tagLength, DcsString("Meta data length missing"));
        SetStatusIfClear(*this, 2);
        bResult = false;
    }

    AttributeUnsignedInt32Bit* pLength = new AttributeUnsignedInt32Bit();
    pLength->SetTag(tagLength);
    if (!ReadGroupLengthValue(*pLength, file)) bResult = false;
    std::uint64_t nGroupLength = 0;
    if (pLength->GetSize() != 1) {
        errorlog.AddError(strUL, tagLength,
                          DcsString(pLength->GetSize() == 0
                                        ? "File Meta Information Group Length must have 1 value. No value present."
                                        : "File Meta Information Group Length must have 1 value. More than 1 value found."));
        SetStatusIfClear(*this, 2);
        bResult = false;
    }
    if (pLength->GetSize() > 0) nGroupLength = (*pLength)[0];
    StoreOwned(AttributeKey(tagLength), pLength, true);

    // The group's elements; a failed element does not stop the loop, which is bounded by
    // the size of the meta tag table.
    const std::uint64_t nStart = file.GetCurrentPosition();
    std::uint64_t nRead = 0;
    for (int nElements = 0; nRead < nGroupLength && nElements < 11; ++nElements) {
        const std::uint64_t nBefore = file.GetCurrentPosition();
        if (!manager.ReadElement(file, errorlog, true, manager)) bResult = false;
        const std::uint64_t nAfter = file.GetCurrentPosition();
        if (nAfter == nBefore) break; // nothing more can be read
        nRead = nAfter - nStart;
    }
    if (nRead != nGroupLength) {
        errorlog.AddError(strUL, tagLength, DcsString("File Meta Information Group Length value does not match the length read"));
        bResult = false;
    }
    if (!bResult) {
        SetStatusIfClear(*this, 2);
    } else {
        std::uint16_t nPassed = 0;
        bResult = CheckMetaInformation(errorlog, manager, nPassed);
        if (!bResult) m_nMetaInformationStatus = 4;
    }

    const DcsString strSyntax = manager.GetTransferSyntax();
    if (strSyntax.IsEmpty()) return false;
    file.SetEndian(EndianOf(strSyntax));
    return bResult;
}

} // namespace ZORVA
