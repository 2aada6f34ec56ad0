// Identification encoding types (context group DCS4).
#include "modules/IdentificationEncodingType.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

namespace {

const char* const kContextID = "DCS4";
const char* const kScheme = "DCS";

struct EncodingRow {
    const char* pCodeValue;
    const char* pCodeMeaning;
};

// Rows 1 to 5; 0 and every other number have an empty code.
const EncodingRow kRows[] = {{"", ""},
                             {"100001", "Text Encoding"},
                             {"100002", "RFID"},
                             {"100003", "Barcode"},
                             {"100004", "MRP"},
                             {"100005", "PIV"}};
const int kLastRow = 5;

const EncodingRow& RowOf(int nType)
{
    return (nType >= 1 && nType <= kLastRow) ? kRows[nType] : kRows[0];
}

void LogMismatch(ErrorLog& errorlog, const char* pVR, uint16_t nElement, const char* pFormat, const DcsString& held,
                 const char* pExpected)
{
    DcsString message;
    FormatString(message, pFormat, AttributeAccessDetail::ValueText(held).c_str(), pExpected);
    errorlog.AddError(DcsString(pVR), Tag(0x0008, nElement), message);
}

}  // namespace

IdentificationEncodingType::IdentificationEncodingType() : m_nType(enumUnknownIdentificationEncodingType)
{
    CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
}

IdentificationEncodingType::IdentificationEncodingType(IDENTIFICATION_ENCODING_TYPE nType)
    : m_nType(enumUnknownIdentificationEncodingType)
{
    SetEncodingType(nType);
}

IdentificationEncodingType::IdentificationEncodingType(const IdentificationEncodingType& entry)
    : CodeSequence(entry), m_nType(enumUnknownIdentificationEncodingType)
{
}

IdentificationEncodingType& IdentificationEncodingType::operator=(const IdentificationEncodingType& entry)
{
    CodeSequence::operator=(entry);
    return *this;
}

IdentificationEncodingType::~IdentificationEncodingType() = default;

bool IdentificationEncodingType::SetEncodingType(IDENTIFICATION_ENCODING_TYPE nType)
{
    m_nType = nType;
    SetContextID(DcsCodeString(kContextID));
    SetSchemeDesignator(DcsShortString(kScheme));
    SetMappingResource(DcsCodeString("DICOS"));
    SetGroupVersion(DcsDateTime(DcsDate("19700101"), DcsTime("000000.000000")));
    const EncodingRow& row = RowOf(nType);
    CodeSequence::SetCodeValue(DcsShortString(row.pCodeValue));
    CodeSequence::SetCodeMeaning(DcsLongString(row.pCodeMeaning));
    return true;
}

DcsLongString IdentificationEncodingType::GetEncodingTypeMeaning() const
{
    return DcsLongString(RowOf(m_nType).pCodeMeaning);
}

bool IdentificationEncodingType::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    CodeSequenceCommon::SetSchemeDesignator(DcsShortString(kScheme));
    return strDesignator != kScheme;
}

bool IdentificationEncodingType::SetContextID(const DcsCodeString& strContextID)
{
    CodeSequenceCommon::SetContextID(DcsCodeString(kContextID));
    return strContextID != kContextID;
}

bool IdentificationEncodingType::SetCodeValue(const DcsShortString& strCodeValue)
{
    for (int i = 1; i <= kLastRow; ++i)
        if (strCodeValue == kRows[i].pCodeValue)
            return CodeSequence::SetCodeValue(strCodeValue);
    return false;
}

bool IdentificationEncodingType::SetCodeMeaning(const DcsLongString& strCodeMeaning)
{
    for (int i = 1; i <= kLastRow; ++i)
        if (strCodeMeaning == kRows[i].pCodeMeaning)
            return CodeSequence::SetCodeMeaning(strCodeMeaning);
    return false;
}

IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE IdentificationEncodingType::GetEncodingType(
    const CodeSequence& entry)
{
    const DcsShortString strValue = entry.GetCodeValue();
    const DcsLongString strMeaning = entry.GetCodeMeaning();
    for (int i = 1; i <= kLastRow; ++i)
        if (strValue == kRows[i].pCodeValue && strMeaning == kRows[i].pCodeMeaning)
            return static_cast<IDENTIFICATION_ENCODING_TYPE>(i);
    return enumUnknownIdentificationEncodingType;
}

bool IdentificationEncodingType::IsValidEncodingType(const CodeSequence& entry, IDENTIFICATION_ENCODING_TYPE nExpected,
                                                     AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const DcsShortString strScheme = entry.GetSchemeDesignator();
    if (strScheme != kScheme)
        LogMismatch(errorlog, "SH", 0x0102, "Scheme Designator for Context ID DCS4 must be 'DCS' Value=%s", strScheme,
                    "");
    const DcsCodeString strContextID = entry.GetContextID();
    if (strContextID != kContextID)
        LogMismatch(errorlog, "CS", 0x010F,
                    "Context ID for 'CID DCS4 Identification Encoding Type' must be 'DCS4' Value=%s", strContextID, "");
    const EncodingRow& expected = RowOf(nExpected);
    const DcsShortString strValue = entry.GetCodeValue();
    if (strValue != expected.pCodeValue)
        LogMismatch(errorlog, "SH", 0x0100, "Identification Encoding Type 'Code Value' mismatch Value=%s Expected=%s",
                    strValue, expected.pCodeValue);
    const DcsLongString strMeaning = entry.GetCodeMeaning();
    if (strMeaning != expected.pCodeMeaning)
        LogMismatch(errorlog, "LO", 0x0104,
                    "Identification Encoding Type 'Code Meaning' mismatch Value=%s Expected=%s", strMeaning,
                    expected.pCodeMeaning);
    return errorlog.NumErrors() == nErrors;
}

bool IdentificationEncodingType::ReadEncodingType(AttributeManager& manager, ErrorLog& errorlog,
                                                  IDENTIFICATION_ENCODING_TYPE& nType)
{
    const int nErrors = errorlog.NumErrors();
    SetAttributes(manager, errorlog);
    nType = GetEncodingType(*this);
    return errorlog.NumErrors() == nErrors;
}

}  // namespace ZORVA
