// The CT series module: the General Series module and the SDI/CDI Data Type, whose
// write, comparison and release run on a field table; its read (with its own
// messages) and its check against the two texts are written by hand.
#include "modality/ct/CTSeries.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace CTTypes {

namespace {

using namespace ModuleFields;
typedef CTSeries::SdiCdiDataType Record;

const Tag kDataTypeTag(0x4010, 0x0012);
const char* const kSDI = "SDI";
const char* const kCDI = "CDI";

bool IsDataTypeText(const DcsString& str)
{
    return str == kSDI || str == kCDI;
}

bool ValidateDataType(const Record& record, ErrorLog& errorlog)
{
    if (IsDataTypeText(record.m_strDataType))
        return true;
    errorlog.AddError(DcsString("CS"), kDataTypeTag, DcsString("SDI/CDI Data Type is invalid"));
    return false;
}

constexpr FieldOf<Record, DcsCodeString> kDataType(
    &Record::m_strDataType,
    {0x4010, 0x0012, "SDI/CDI Data Type", "CS", enumType3, enumReadNone, enumWriteValue, enumValidateValue,
     {nullptr, nullptr, "Unable to save SDI/CDI Data Type to manager", "SDI/CDI Data type must be valid"}},
    {&Record::m_bPresent, nullptr, nullptr, false, nullptr, ValidateDataType});

constexpr const Field<Record>* kFields[] = {&kDataType};
constexpr FieldTable<Record> kTable(kFields);

}  // namespace

void CTSeries::SdiCdiDataType::Clear()
{
    kTable.Free(*this);
}

bool CTSeries::SdiCdiDataType::operator==(const SdiCdiDataType& other) const
{
    return kTable.Equal(*this, other);
}

CTSeries::CTSeries()
{
    GeneralSeriesModule::SetModality(enumCT);
}

CTSeries::CTSeries(const CTSeries& series) : GeneralSeriesModule(series), m_pDataType(series.m_pDataType)
{
    GeneralSeriesModule::SetModality(enumCT);
}

CTSeries::~CTSeries() = default;

CTSeries& CTSeries::operator=(const CTSeries& series)
{
    if (this == &series)
        return *this;
    GeneralSeriesModule::operator=(series);
    m_pDataType = series.m_pDataType;
    return *this;
}

bool CTSeries::operator==(const CTSeries& series) const
{
    return GeneralSeriesModule::operator==(series) && *m_pDataType == *series.m_pDataType;
}

bool CTSeries::operator!=(const CTSeries& series) const
{
    return !(*this == series);
}

void CTSeries::FreeMemory()
{
    GeneralSeriesModule::FreeMemory();
    m_pDataType->Clear();
    GeneralSeriesModule::SetModality(enumCT);
}

bool CTSeries::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::SetAttributes(manager, errorlog))
        return false;
    m_pDataType->Clear();
    return ReadDataType(manager, errorlog);
}

bool CTSeries::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::UpdateAttributes(manager, errorlog))
        return false;
    return ReadDataType(manager, errorlog);
}

// The same steps for both reads: an absent attribute leaves the record as it is; a
// present one must pass its VR check, hold a value and be "SDI" or "CDI", else the
// data type ends up absent.
bool CTSeries::ReadDataType(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(kDataTypeTag, pAttribute, false) || !pAttribute)
        return true;
    if (!pAttribute->IsValid()) {
        DcsString message;
        FormatString(message, "%s attribute fails IsValid", "SDI/CDI Data Type");
        errorlog.AddError(pAttribute->GetVR(), kDataTypeTag, message);
        return false;
    }
    SdiCdiDataType& record = *m_pDataType;
    record.m_bPresent = true;
    DcsString strValue;
    if (!pAttribute->GetValue(strValue)) {
        strValue.FreeMemory();
        record.m_bPresent = false;
        errorlog.AddError(DcsString("CS"), kDataTypeTag,
                          DcsString("CT Series Module SDI/CDI Data Type is present but empty"));
    }
    record.m_strDataType = DcsCodeString(strValue);
    if (!IsDataTypeText(record.m_strDataType)) {
        record.m_bPresent = false;
        DcsString message;
        FormatString(message, "CT Series Module SDI/CDI Data Type is not SDI or CDI Value=%s",
                     record.m_strDataType.Get());
        errorlog.AddError(DcsString("CS"), kDataTypeTag, message);
        record.m_strDataType.FreeMemory();
    }
    return errorlog.NumErrors() == nErrors;
}

bool CTSeries::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::GetAttributes(manager, errorlog))
        return false;
    return kTable.Write(*m_pDataType, manager, errorlog).NoNewErrors();
}

bool CTSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = GeneralSeriesModule::IsValid(manager, errorlog);
    bValid = kTable.Validate(*m_pDataType, errorlog).NoNewErrors() && bValid;
    if (GetModality() != enumCT) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0060), DcsString("Modality must be CT"));
        bValid = false;
    }
    return bValid;
}

bool CTSeries::SetModality(MODALITY nModality)
{
    if (nModality != enumCT)
        return false;
    return GeneralSeriesModule::SetModality(nModality);
}

bool CTSeries::SetDataType(SDI_CDI_DATA_TYPE nDataType)
{
    if (!IsValidSdiCdiDataType(nDataType))
        return false;
    m_pDataType->m_strDataType = DcsCodeString(SdiCdiDataTypeToText(nDataType));
    m_pDataType->m_bPresent = true;
    return true;
}

CTSeries::SDI_CDI_DATA_TYPE CTSeries::GetDataType() const
{
    if (!m_pDataType->m_bPresent)
        return enumUnknownSdiCdiDataType;
    return SdiCdiDataTypeFromText(m_pDataType->m_strDataType);
}

bool CTSeries::HasDataType() const
{
    return m_pDataType->m_bPresent;
}

void CTSeries::DeleteDataType()
{
    m_pDataType->Clear();
}

DcsString CTSeries::GetDataTypeAsString() const
{
    return DcsString(m_pDataType->m_strDataType);
}

CTSeries::SdiCdiDataType* CTSeries::GetDataTypeValue()
{
    return m_pDataType.Get();
}

const CTSeries::SdiCdiDataType* CTSeries::GetDataTypeValue() const
{
    return m_pDataType.Get();
}

DcsString CTSeries::SdiCdiDataTypeToText(SDI_CDI_DATA_TYPE nDataType)
{
    switch (nDataType) {
    case enumCDI:
        return DcsString(kCDI);
    case enumSDI:
        return DcsString(kSDI);
    default:
        return DcsString("");
    }
}

CTSeries::SDI_CDI_DATA_TYPE CTSeries::SdiCdiDataTypeFromText(const DcsString& strDataType)
{
    if (strDataType == kCDI)
        return enumCDI;
    if (strDataType == kSDI)
        return enumSDI;
    return enumUnknownSdiCdiDataType;
}

bool CTSeries::IsValidSdiCdiDataType(SDI_CDI_DATA_TYPE nDataType)
{
    return nDataType == enumCDI || nDataType == enumSDI;
}

bool CTSeries::IsValidSdiCdiDataType(const DcsString& strDataType)
{
    return IsDataTypeText(strDataType);
}

}  // namespace CTTypes
}  // namespace ZORVA
