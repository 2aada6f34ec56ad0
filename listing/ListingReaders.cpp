// The listing's header readers and the record of a file's identifying values.
#include "listing/ListingReaders.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/DcsDate.h"
#include "core/ErrorLog.h"
#include "listing/ListingImpl.h"

namespace ZORVA {

namespace {

// The string attribute of the tag in the manager itself, or null.
const AttributeString* FindText(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement)
{
    const AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(Tag(nGroup, nElement), pAttribute, false))
        return nullptr;
    return pAttribute;
}

bool ReadText(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue)
{
    const AttributeString* pAttribute = FindText(manager, nGroup, nElement);
    return pAttribute != nullptr && pAttribute->GetValue(dsValue);
}

// Sets the text "%d<c>%d<c>%d" of the three numbers (each as a signed int) without
// going through printf: the listing formats two dates and two times per file.
void FormatThree(DcsString& dsValue, std::uint32_t n0, std::uint32_t n1, std::uint32_t n2, char cSeparator)
{
    char text[3 * 12];
    char* p = text;
    const std::uint32_t numbers[3] = {n0, n1, n2};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            *p++ = cSeparator;
        const int nSigned = static_cast<int>(numbers[i]);
        // The magnitude as unsigned, so that INT_MIN is written too.
        std::uint32_t nMagnitude = nSigned < 0 ? 0u - static_cast<std::uint32_t>(nSigned) : static_cast<std::uint32_t>(nSigned);
        if (nSigned < 0)
            *p++ = '-';
        char digits[10];
        int nDigits = 0;
        do {
            digits[nDigits++] = static_cast<char>('0' + nMagnitude % 10);
            nMagnitude /= 10;
        } while (nMagnitude != 0);
        while (nDigits > 0)
            *p++ = digits[--nDigits];
    }
    *p = '\0';
    dsValue = text;
}

}  // namespace

namespace ListingDetail {

bool ReadMandatoryText(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue,
                       DcsString* pMessage)
{
    const bool bID = nGroup == 0x0010;
    const AttributeString* pAttribute = FindText(manager, nGroup, nElement);
    if (pAttribute == nullptr) {
        if (pMessage)
            *pMessage = bID ? "Unable to find Object of Inspection(OOI) ID (0x0010,0x0020)"
                            : "Unable to find Object of Inspection(OOI) Type (0x4010,0x1042)";
        return false;
    }
    if (pAttribute->GetValue(dsValue) && dsValue.GetLength() > 0)
        return true;
    if (pMessage)
        FormatString(*pMessage,
                     "Unable to get mandatory attribute Object of Inspection(OOI) %s. String cannot have 0 length. "
                     "Strings Found=%d",
                     bID ? "ID" : "Type", static_cast<int>(pAttribute->GetNumberOfValues()));
    return false;
}

void ReadFileAttributes(AttributeManager& manager, FileAttributes& a)
{
    a.m_ooiID.m_bRead = ReadMandatoryText(manager, 0x0010, 0x0020, a.m_ooiID.m_dsValue, &a.m_dsOOIIDError);
    a.m_ooiType.m_bRead = ReadMandatoryText(manager, 0x4010, 0x1042, a.m_ooiType.m_dsValue, &a.m_dsOOITypeError);
    a.m_scanUID.m_bRead = ReadScanInstanceUID(manager, a.m_scanUID.m_dsValue);
    a.m_scanID.m_bRead = ReadScanID(manager, a.m_scanID.m_dsValue);
    a.m_scanDescription.m_bRead = ReadScanDescription(manager, a.m_scanDescription.m_dsValue);
    a.m_scanDate.m_bRead = ReadScanDate(manager, a.m_scanDate.m_dsValue);
    a.m_scanTime.m_bRead = ReadScanTime(manager, a.m_scanTime.m_dsValue);
    a.m_seriesUID.m_bRead = ReadSeriesInstanceUID(manager, a.m_seriesUID.m_dsValue);
    a.m_seriesDescription.m_bRead = ReadSeriesDescription(manager, a.m_seriesDescription.m_dsValue);
    a.m_seriesDate.m_bRead = ReadSeriesDate(manager, a.m_seriesDate.m_dsValue);
    a.m_seriesTime.m_bRead = ReadSeriesTime(manager, a.m_seriesTime.m_dsValue);
    a.m_sopClassUID.m_bRead = ReadSopClassUID(manager, a.m_sopClassUID.m_dsValue);
    a.m_sopInstanceUID.m_bRead = ReadSopInstanceUID(manager, a.m_sopInstanceUID.m_dsValue);
    a.m_dsImageType = ReadImageType(manager);
}

}  // namespace ListingDetail

bool ReadScanDescription(AttributeManager& manager, DcsString& dsValue)
{
    return ReadText(manager, 0x0008, 0x1030, dsValue);
}

bool ReadScanInstanceUID(AttributeManager& manager, DcsString& dsValue)
{
    return ReadText(manager, 0x0020, 0x000D, dsValue);
}

bool ReadScanID(AttributeManager& manager, DcsString& dsValue) { return ReadText(manager, 0x0020, 0x0010, dsValue); }

bool ReadSeriesInstanceUID(AttributeManager& manager, DcsString& dsValue)
{
    return ReadText(manager, 0x0020, 0x000E, dsValue);
}

bool ReadSeriesDescription(AttributeManager& manager, DcsString& dsValue)
{
    return ReadText(manager, 0x0008, 0x103E, dsValue);
}

bool ReadSopClassUID(AttributeManager& manager, DcsString& dsValue)
{
    return ReadText(manager, 0x0008, 0x0016, dsValue);
}

bool ReadSopInstanceUID(AttributeManager& manager, DcsString& dsValue)
{
    return ReadText(manager, 0x0008, 0x0018, dsValue);
}

namespace {

bool ReadMandatory(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue,
                   ErrorLog* pErrorLog)
{
    DcsString message;
    if (ListingDetail::ReadMandatoryText(manager, nGroup, nElement, dsValue, &message))
        return true;
    if (pErrorLog)
        pErrorLog->AddError(message);
    return false;
}

}  // namespace

bool ReadOOIID(AttributeManager& manager, DcsString& dsValue, ErrorLog* pErrorLog)
{
    return ReadMandatory(manager, 0x0010, 0x0020, dsValue, pErrorLog);
}

bool ReadOOIType(AttributeManager& manager, DcsString& dsValue, ErrorLog* pErrorLog)
{
    return ReadMandatory(manager, 0x4010, 0x1042, dsValue, pErrorLog);
}

bool ReadDate(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue)
{
    DcsString text;
    if (!ReadText(manager, nGroup, nElement, text))
        return false;
    const DcsDate date(text);
    std::uint32_t nYear = 0, nMonth = 0, nDay = 0;
    if (!date.Get(nYear, nMonth, nDay))
        return false;
    FormatThree(dsValue, nYear, nMonth, nDay, '-');
    return true;
}

bool ReadTime(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement, DcsString& dsValue)
{
    DcsString text;
    if (!ReadText(manager, nGroup, nElement, text))
        return false;
    const DcsTime time(text);
    std::uint32_t nHour = 0, nMinute = 0, nSecond = 0, nFraction = 0;
    if (!time.Get(nHour, nMinute, nSecond, nFraction))
        return false;
    FormatThree(dsValue, nHour, nMinute, nSecond, ':');
    return true;
}

bool ReadScanDate(AttributeManager& manager, DcsString& dsValue) { return ReadDate(manager, 0x0008, 0x0020, dsValue); }

bool ReadSeriesDate(AttributeManager& manager, DcsString& dsValue)
{
    return ReadDate(manager, 0x0008, 0x0021, dsValue);
}

bool ReadScanTime(AttributeManager& manager, DcsString& dsValue) { return ReadTime(manager, 0x0008, 0x0030, dsValue); }

bool ReadSeriesTime(AttributeManager& manager, DcsString& dsValue)
{
    return ReadTime(manager, 0x0008, 0x0031, dsValue);
}

DcsString ReadImageType(AttributeManager& manager)
{
    const AttributeString* pAttribute = FindText(manager, 0x0008, 0x0008);
    if (pAttribute != nullptr && pAttribute->GetSize() >= 2) {
        const DcsString* pValue = (*pAttribute)[1];
        if (pValue != nullptr)
            return *pValue;
    }
    return DcsString("");
}

}  // namespace ZORVA
