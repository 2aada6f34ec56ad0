// The DX series module: the General Series module and the Presentation Intent Type,
// whose text, comparison and release are one field of a table; its read (a required
// value whose absence the lenient read forgives), write and check are written by hand.
#include "modality/dx/DXSeries.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modality/PresentationIntentText.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace DXTypes {

class DXSeries::ImplDXSeries {
public:
    DcsCodeString m_strPresentationIntent;  // (0008,0068)
};

namespace {

using namespace ModuleFields;
typedef DXSeries::ImplDXSeries Impl;

const Tag kIntentTag(0x0008, 0x0068);
const Tag kModalityTag(0x0008, 0x0060);

void LogIntent(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("CS"), kIntentTag, DcsString(pText));
}

bool ValidateIntent(const Impl& record, ErrorLog& errorlog)
{
    return PresentationIntentText::Validate(record.m_strPresentationIntent, errorlog);
}

// Read and written by hand; the table holds the comparison, release and check.
constexpr FieldOf<Impl, DcsCodeString> kIntent(
    &Impl::m_strPresentationIntent,
    {0x0008, 0x0068, "Presentation Intent Type", "CS", enumType1, enumReadNone, enumWriteNone, enumValidateValue,
     {"Missing required attribute Presentation Intent Type", "Presentation Intent Type must have 1 value",
      "Unable to save Presentation Intent Type to manager", "Presentation Intent Type must be valid",
      "Presentation Intent Type is invalid"}},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateIntent});

constexpr const Field<Impl>* kFields[] = {&kIntent};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

DXSeries::DXSeries()
{
    GeneralSeriesModule::SetModality(enumDX);
}

DXSeries::DXSeries(const DXSeries& series) : GeneralSeriesModule(series), m_pImpl(series.m_pImpl)
{
    GeneralSeriesModule::SetModality(enumDX);
}

DXSeries::~DXSeries() = default;

DXSeries& DXSeries::operator=(const DXSeries& series)
{
    if (this == &series)
        return *this;
    GeneralSeriesModule::operator=(series);
    m_pImpl = series.m_pImpl;
    return *this;
}

bool DXSeries::operator==(const DXSeries& series) const
{
    return GeneralSeriesModule::operator==(series) && kTable.Equal(*m_pImpl, *series.m_pImpl);
}

bool DXSeries::operator!=(const DXSeries& series) const
{
    return !(*this == series);
}

void DXSeries::FreeMemory()
{
    GeneralSeriesModule::FreeMemory();
    kTable.Free(*m_pImpl);
    GeneralSeriesModule::SetModality(enumDX);
}

bool DXSeries::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::SetAttributes(manager, errorlog))
        return false;
    kTable.Free(*m_pImpl);
    return ReadPresentationIntent(manager, errorlog, true);
}

bool DXSeries::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::UpdateAttributes(manager, errorlog))
        return false;
    return ReadPresentationIntent(manager, errorlog, false);
}

// One value is taken as it stands (IsValid judges it). Absent: an error when strict.
// No value: nothing when lenient, a count error when strict. Several: a count error,
// the text kept; only the strict read fails on it.
bool DXSeries::ReadPresentationIntent(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(kIntentTag, pAttribute, false) || !pAttribute) {
        if (!bStrict)
            return true;
        LogIntent(errorlog, "Missing required attribute Presentation Intent Type");
        return false;
    }
    const uint32_t nCount = pAttribute->GetSize();
    if (nCount == 0 && !bStrict)
        return true;
    if (nCount == 1) {
        DcsString strValue;
        pAttribute->GetValue(strValue);
        m_pImpl->m_strPresentationIntent = DcsCodeString(strValue);
        return true;
    }
    LogIntent(errorlog, "Presentation Intent Type must have 1 value");
    return !bStrict;
}

bool DXSeries::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::GetAttributes(manager, errorlog))
        return false;
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(kIntentTag, pAttribute, true, false) || !pAttribute) {
        LogIntent(errorlog, "Unable to save Presentation Intent Type to manager");
        return false;
    }
    if (!pAttribute->SetValue(m_pImpl->m_strPresentationIntent)) {
        LogIntent(errorlog, "Presentation Intent Type must be valid");
        return false;
    }
    return true;
}

bool DXSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = GeneralSeriesModule::IsValid(manager, errorlog);
    bValid = kTable.Validate(*m_pImpl, errorlog).NoNewErrors() && bValid;
    if (GetModality() != enumDX) {
        errorlog.AddError(DcsString("CS"), kModalityTag, DcsString("Modality must be DX"));
        bValid = false;
    }
    return bValid;
}

bool DXSeries::SetModality(MODALITY /*nModality*/)
{
    return GeneralSeriesModule::SetModality(enumDX);
}

bool DXSeries::SetPresentationIntentType(PRESENTATION_INTENT_TYPE nType)
{
    const DcsString strText = PresentationIntentTypeToText(nType);
    if (strText.IsEmpty())
        return false;
    m_pImpl->m_strPresentationIntent = DcsCodeString(strText);
    return true;
}

DXSeries::PRESENTATION_INTENT_TYPE DXSeries::GetPresentationIntentType() const
{
    return PresentationIntentTypeFromText(m_pImpl->m_strPresentationIntent);
}

DcsString DXSeries::GetPresentationIntentTypeAsString() const
{
    return DcsString(m_pImpl->m_strPresentationIntent);
}

DcsString DXSeries::PresentationIntentTypeToText(PRESENTATION_INTENT_TYPE nType)
{
    return PresentationIntentText::FromCode(nType);
}

DXSeries::PRESENTATION_INTENT_TYPE DXSeries::PresentationIntentTypeFromText(const DcsString& strType)
{
    return static_cast<PRESENTATION_INTENT_TYPE>(PresentationIntentText::ToCode(strType));
}

}  // namespace DXTypes
}  // namespace ZORVA
