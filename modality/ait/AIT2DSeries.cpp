// The AIT2D series module: the General Series module and the Presentation Intent
// Type on a one-field table; its check against the two texts is written by hand.
#include "modality/ait/AIT2DSeries.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modality/PresentationIntentText.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace AIT2DTypes {

namespace {

using namespace ModuleFields;
typedef AIT2DSeries::PresentationIntent Record;

// Not empty, a valid CS text and one of the two texts.
bool ValidateIntent(const Record& record, ErrorLog& errorlog)
{
    return PresentationIntentText::Validate(record.m_strPresentationIntentType, errorlog);
}

constexpr FieldOf<Record, DcsCodeString> kIntent(
    &Record::m_strPresentationIntentType,
    {0x0008, 0x0068, "Presentation Intent Type", "CS", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Presentation Intent Type", "Presentation Intent Type must have 1 value",
      "Unable to save Presentation Intent Type to manager", "Presentation Intent Type must be valid"}},
    {nullptr, nullptr, nullptr, false, nullptr, ValidateIntent});

constexpr const Field<Record>* kFields[] = {&kIntent};
constexpr FieldTable<Record> kTable(kFields);

}  // namespace

AIT2DSeries::AIT2DSeries()
{
    GeneralSeriesModule::SetModality(enumAIT);
}

AIT2DSeries::AIT2DSeries(const AIT2DSeries& series) : GeneralSeriesModule(series), m_pIntent(series.m_pIntent)
{
    GeneralSeriesModule::SetModality(enumAIT);
}

AIT2DSeries::~AIT2DSeries() = default;

AIT2DSeries& AIT2DSeries::operator=(const AIT2DSeries& series)
{
    if (this == &series)
        return *this;
    GeneralSeriesModule::operator=(series);
    m_pIntent = series.m_pIntent;
    return *this;
}

bool AIT2DSeries::operator==(const AIT2DSeries& series) const
{
    return GeneralSeriesModule::operator==(series) && kTable.Equal(*m_pIntent, *series.m_pIntent);
}

bool AIT2DSeries::operator!=(const AIT2DSeries& series) const
{
    return !(*this == series);
}

void AIT2DSeries::FreeMemory()
{
    GeneralSeriesModule::FreeMemory();
    kTable.Free(*m_pIntent);
    GeneralSeriesModule::SetModality(enumAIT);
}

bool AIT2DSeries::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::SetAttributes(manager, errorlog))
        return false;
    kTable.Free(*m_pIntent);
    return ReadPresentationIntentType(manager, errorlog, true);
}

bool AIT2DSeries::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::UpdateAttributes(manager, errorlog))
        return false;
    return ReadPresentationIntentType(manager, errorlog, false);
}

// Exactly one value is taken, unchecked. The strict read fails on an absent attribute
// or a wrong count; the lenient read reports a wrong count and still succeeds.
bool AIT2DSeries::ReadPresentationIntentType(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const bool bRead = kTable.Read(*m_pIntent, manager, errorlog, bStrict).NoNewErrors();
    return bRead || !bStrict;
}

bool AIT2DSeries::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!GeneralSeriesModule::GetAttributes(manager, errorlog))
        return false;
    return kTable.Write(*m_pIntent, manager, errorlog).NoNewErrors();
}

bool AIT2DSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bValid = GeneralSeriesModule::IsValid(manager, errorlog);
    bValid = kTable.Validate(*m_pIntent, errorlog).NoNewErrors() && bValid;
    if (GetModality() != enumAIT) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0060), DcsString("Modality must be AIT"));
        bValid = false;
    }
    return bValid;
}

bool AIT2DSeries::SetModality(MODALITY /*nModality*/)
{
    return GeneralSeriesModule::SetModality(enumAIT);
}

bool AIT2DSeries::SetPresentationIntentType(PRESENTATION_INTENT_TYPE nType)
{
    if (!IsValidPresentationIntentType(nType))
        return false;
    m_pIntent->m_strPresentationIntentType = DcsCodeString(PresentationIntentTypeToText(nType));
    return true;
}

AIT2DSeries::PRESENTATION_INTENT_TYPE AIT2DSeries::GetPresentationIntentType() const
{
    return PresentationIntentTypeFromText(m_pIntent->m_strPresentationIntentType);
}

DcsString AIT2DSeries::GetPresentationIntentTypeAsString() const
{
    return DcsString(m_pIntent->m_strPresentationIntentType);
}

DcsString AIT2DSeries::PresentationIntentTypeToText(PRESENTATION_INTENT_TYPE nType)
{
    return PresentationIntentText::FromCode(nType);
}

AIT2DSeries::PRESENTATION_INTENT_TYPE AIT2DSeries::PresentationIntentTypeFromText(const DcsString& strType)
{
    return static_cast<PRESENTATION_INTENT_TYPE>(PresentationIntentText::ToCode(strType));
}

bool AIT2DSeries::IsValidPresentationIntentType(PRESENTATION_INTENT_TYPE nType)
{
    return nType == enumPresentation || nType == enumProcessing;
}

bool AIT2DSeries::IsValidPresentationIntentType(const DcsString& strType)
{
    return PresentationIntentTypeFromText(strType) != enumUnknownPresentationIntentType;
}

}  // namespace AIT2DTypes
}  // namespace ZORVA
