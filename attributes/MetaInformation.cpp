// File meta information group: the 128-byte preamble, "DICM" and group 0002,
// written and read in explicit VR little endian whatever the data set uses,
// and the check of the group's elements.

#include <cstring>

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "attributes/MetaGroupCheck.h"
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

bool CheckMetaGroup(const AttributeManager::ImplAttributeManager& impl, ErrorLog& errorlog,
                    AttributeManager& manager, const MetaGroupCheckOptions& options, std::uint16_t& nNumberPassed)
{
    typedef AttributeManager::ImplAttributeManager::AttributeMap AttributeMap;
    const AttributeMap& attributes = impl.GetAttributes();
    AttributeMap::const_iterator itGroupEnd = attributes.begin();
    while (itGroupEnd != attributes.end() && (itGroupEnd->first >> 16) == 0x0002) ++itGroupEnd;

    // The element of a required row: the one at the cursor when walking in order,
    // the one of that tag in the leading group otherwise; null when absent.
    AttributeMap::const_iterator itCursor = attributes.begin();
    const auto locate = [&](std::uint32_t nKey) -> const AttributeCommon* {
        if (options.bWalkInOrder)
            return itCursor != itGroupEnd && itCursor->first == nKey ? itCursor->second.m_pAttribute : nullptr;
        const AttributeMap::const_iterator it = attributes.find(nKey);
        return it != attributes.end() && (nKey >> 16) == 0x0002 ? it->second.m_pAttribute : nullptr;
    };
    const auto report = [&](const DcsString& strVR, const Tag& tag, const char* pMessage) {
        errorlog.AddError(strVR, tag, DcsString(pMessage));
    };

    std::uint16_t nCount = 0;
    bool bResult = true;

    // Required elements, in table order.
    for (std::uint32_t i = 0; i < kRequiredMetaElementCount; ++i) {
        const MetaElementRule& rule = kMetaElementRules[i];
        const Tag tag(0x0002, ElementOf(rule));
        const AttributeCommon* pAttribute = locate(rule.nKey);
        if (!pAttribute) {
            // The DICOS version may be left out before the element of the next row.
            const bool bExcused =
                rule.bDicosVersion && i + 1 < kMetaElementCount && locate(kMetaElementRules[i + 1].nKey) != nullptr;
            if (!bExcused || options.bDicosVersion) report(DictionaryVR(tag, manager), tag, rule.pMissingMessage);
            if (!bExcused) bResult = false;
            continue;
        }
        if (rule.bExactlyOneValue && pAttribute->GetNumberOfValues() != 1) {
            report(DictionaryVR(tag, manager), tag, "Attribute must have 1 value.");
            bResult = false;
        }
        if (rule.bTwoBytes) {
            const AttributeOther* pOther = options.bHeldLength ? dynamic_cast<const AttributeOther*>(pAttribute) : nullptr;
            const std::uint64_t nBytes = pOther ? pOther->GetBuffer().GetSize() : pAttribute->GetSizeInBytes();
            if (nBytes != 2) {
                report(DictionaryVR(tag, manager), tag, "Attribute must be 2 bytes in length.");
                bResult = false;
            }
        }
        if (rule.bDicosVersion && options.bDicosVersion) {
            const AttributeString* pVersion = dynamic_cast<const AttributeString*>(pAttribute);
            const DcsString strCS("CS");
            if (!pVersion) {
                report(strCS, tag, "Failed to get meta info's DICOS Version");
                bResult = false;
            } else if (pVersion->GetSize() != 1) {
                report(strCS, tag, "Meta info's DICOS Version must have 1 value");
                bResult = false;
            } else {
                const DcsString& strVersion = *(*pVersion)[0];
                if (!(strVersion == "V02A") && !(strVersion == "V03")) {
                    DcsString strMessage;
                    FormatString(strMessage, "Invalid meta info DICOS Version: %s",
                                 strVersion.Get() ? strVersion.Get() : "");
                    errorlog.AddError(strCS, tag, strMessage);
                    bResult = false;
                }
            }
        }
        ++nCount;
        if (options.bWalkInOrder) ++itCursor;
    }

    // Optional elements: the rest of the group when walking, else every group 0002
    // element that is not a required one.
    bool bPrivateCreator = false;
    bool bPrivateInfo = false;
    for (AttributeMap::const_iterator it = options.bWalkInOrder ? itCursor : attributes.begin(); it != itGroupEnd;
         ++it) {
        const MetaElementRule* pRule = FindMetaElementRule(it->first);
        if (!options.bWalkInOrder && pRule && pRule->bRequired) continue;
        const Tag tag = TagFromKey(it->first);
        const AttributeCommon* pAttribute = it->second.m_pAttribute;
        const bool bOptional = pRule && !pRule->bRequired;
        const bool bAccepted =
            pAttribute && (bOptional || (options.bAcceptKnownElements && DictionaryKnowsTag(tag, &manager)));
        if (!bAccepted) {
            DcsString strVR = pAttribute ? pAttribute->GetVR() : DcsString("");
            if (strVR.IsEmpty()) strVR = "--";
            report(strVR, tag, "Unknown attribute present with meta data.");
            bResult = false;
            continue;
        }
        const std::uint32_t nValues = pAttribute->GetNumberOfValues();
        const bool bExactlyOne = bOptional && pRule->bExactlyOneValue;
        if (bExactlyOne && nValues != 1) {
            report(DictionaryVR(tag, manager), tag, "Attribute must have 1 value.");
            bResult = false;
        } else if (!bExactlyOne && nValues > 1) {
            report(DictionaryVR(tag, manager), tag, "Attribute must have no more than 1 value.");
            bResult = false;
        } else {
            ++nCount;
            if (it->first == 0x00020100u) bPrivateCreator = true;
            if (it->first == 0x00020102u) bPrivateInfo = true;
        }
    }

    // Private information needs its creator and the other way round.
    if (bPrivateInfo && !bPrivateCreator) {
        const Tag tag(0x0002, 0x0100);
        report(DictionaryVR(tag, manager), tag, "Attribute missing when tag (0x0002, 0x0102) is present.");
        bResult = false;
    } else if (bPrivateCreator && !bPrivateInfo) {
        const Tag tag(0x0002, 0x0102);
        report(DictionaryVR(tag, manager), tag,
               "Missing required conditional tag. Must be present if tag (0x0002, 0x0100) is present.");
        bResult = false;
    }
    nNumberPassed = nCount;
    return bResult;
}

bool AttributeManager::ImplAttributeManager::CheckMetaInformation(ErrorLog& errorlog, AttributeManager& manager,
                                                                  std::uint16_t& nNumberPassed)
{
    return CheckMetaGroup(*this, errorlog, manager, kDicosMetaGroupCheck, nNumberPassed);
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
