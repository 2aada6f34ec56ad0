// The basic pixel spacing calibration macro: type and description on a field table,
// the two spacing numbers and the presence rules by hand.
#include "modules/BasicPixelSpacingCalibrationMacro.h"

#include <cmath>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class BasicPixelSpacingCalibrationMacro::ImplBasicPixelSpacingCalibration {
public:
    bool m_bHasType = false;
    DcsCodeString m_strType;  // (0028,0A02)
    bool m_bHasSpacing = false;
    float m_fRowSpacing = 0.0f;     // (0028,0030) first value
    float m_fColumnSpacing = 0.0f;  // (0028,0030) second value
    bool m_bHasDescription = false;
    DcsLongString m_strDescription;  // (0028,0A04)
};

namespace {

using namespace ModuleFields;
typedef BasicPixelSpacingCalibrationMacro::ImplBasicPixelSpacingCalibration Impl;

const char* const kGeometry = "GEOMETRY";

// The type and the description: one value each; the description is required (1C)
// when a spacing was found. A failed find or create is silent; a refused value logs
// the is-invalid text.
constexpr FieldOf<Impl, DcsCodeString> kType(
    &Impl::m_strType,
    {0x0028, 0x0A02, "Pixel Spacing Calibration Type", "CS", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute Pixel Spacing Calibration Type", "Pixel Spacing Calibration Type must have 1 value",
      nullptr, "Pixel Spacing Calibration Type is invalid",
      "Pixel Spacing Calibration Type can only be set to the enumeration \"%s\""}},
    {&Impl::m_bHasType});
constexpr FieldOf<Impl, DcsLongString> kDescription(
    &Impl::m_strDescription,
    {0x0028, 0x0A04, "Pixel Spacing Calibration Description", "LO", enumType1C, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {"Missing required attribute Pixel Spacing Calibration Description",
      "Pixel Spacing Calibration Description must have 1 value", nullptr,
      "Pixel Spacing Calibration Description is invalid", "Pixel Spacing Calibration Description must not be empty",
      "Pixel Spacing Calibration Description is invalid"}},
    {&Impl::m_bHasDescription});
constexpr const Field<Impl>* kFields[] = {&kType, &kDescription};
constexpr FieldTable<Impl> kTable(kFields);

// Pixel Spacing: two DS values, required (1C) when a type was found.
const Tag kSpacingTag(0x0028, 0x0030);
const char* const kSpacingMissing = "Missing required attribute Pixel Spacing";
const char* const kSpacingCount = "Pixel Spacing must have 2 value";
const char* const kSpacingRequired = "Pixel Spacing is required since Pixel Spacing Calibration is set";
const char* const kDescriptionRequired = "Pixel Spacing Calibration Description is required since Pixel Spacing is set";

void LogAt(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& text)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(text.c_str()));
}

// The read: bStrict applies the conditions. Each part that is missing or has the wrong
// value count is left absent, also by the lenient read (so an update never joins a held
// part to new ones). Returns false when a spacing value did not parse.
bool Read(Impl& record, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    kType.Free(record);
    kType.Read(record, manager, errorlog, false);

    bool bParsed = true;
    record.m_bHasSpacing = false;  // the numbers stay, counted as absent
    AttributeString* pSpacing = nullptr;
    const bool bSpacingRequired = bStrict && record.m_bHasType;
    if (FindAttributeCheckVM<AttributeString>(kSpacingTag, DcsString("DS"), 2, pSpacing, manager, errorlog,
                                              bSpacingRequired, kSpacingMissing, kSpacingCount, false, false,
                                              false)) {
        float fRow = record.m_fRowSpacing, fColumn = record.m_fColumnSpacing;
        const DcsString* pRow = (*pSpacing)[0];
        const DcsString* pColumn = (*pSpacing)[1];
        bParsed = pRow && DcsDecimal(*pRow).Get(fRow) && pColumn && DcsDecimal(*pColumn).Get(fColumn);
        record.m_fRowSpacing = fRow;
        record.m_fColumnSpacing = fColumn;
        record.m_bHasSpacing = true;
    }

    // Type 1C: required exactly when the strict read found a spacing.
    kDescription.Free(record);
    kDescription.Read(record, manager, errorlog, bStrict && record.m_bHasSpacing);
    return bParsed;
}

}  // namespace

BasicPixelSpacingCalibrationMacro::BasicPixelSpacingCalibrationMacro() = default;

BasicPixelSpacingCalibrationMacro::BasicPixelSpacingCalibrationMacro(const BasicPixelSpacingCalibrationMacro& macro) =
    default;

BasicPixelSpacingCalibrationMacro::~BasicPixelSpacingCalibrationMacro() = default;

BasicPixelSpacingCalibrationMacro& BasicPixelSpacingCalibrationMacro::operator=(
    const BasicPixelSpacingCalibrationMacro& macro)
{
    if (this != &macro)
        m_pImpl = macro.m_pImpl;
    return *this;
}

bool BasicPixelSpacingCalibrationMacro::operator==(const BasicPixelSpacingCalibrationMacro& macro) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *macro.m_pImpl;
    if (!kTable.Equal(a, b) || a.m_bHasSpacing != b.m_bHasSpacing)
        return false;
    if (!a.m_bHasSpacing)
        return true;
    return std::fabs(a.m_fRowSpacing - b.m_fRowSpacing) <= 0.00001f &&
           std::fabs(a.m_fColumnSpacing - b.m_fColumnSpacing) <= 0.00001f;
}

bool BasicPixelSpacingCalibrationMacro::operator!=(const BasicPixelSpacingCalibrationMacro& macro) const
{
    return !(*this == macro);
}

void BasicPixelSpacingCalibrationMacro::FreeMemory()
{
    kTable.Free(*m_pImpl);
    m_pImpl->m_bHasSpacing = false;  // the numbers stay, counted as absent
}

bool BasicPixelSpacingCalibrationMacro::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const int nErrors = errorlog.NumErrors();
    const bool bParsed = Read(*m_pImpl, manager, errorlog, true);
    return bParsed && errorlog.NumErrors() == nErrors;
}

bool BasicPixelSpacingCalibrationMacro::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& record = *m_pImpl;
    bool bResult = true;
    if (record.m_bHasType && !kType.Write(record, manager, errorlog))
        bResult = false;
    if (record.m_bHasSpacing) {
        AttributeString* pSpacing = nullptr;
        if (!manager.FindOrCreateAttribute(kSpacingTag, pSpacing, true, false) || !pSpacing ||
            !pSpacing->Allocate(2, AttributeString::enumDS)) {
            bResult = false;
        } else {
            *(*pSpacing)[0] = DcsDecimal(record.m_fRowSpacing);
            *(*pSpacing)[1] = DcsDecimal(record.m_fColumnSpacing);
        }
    }
    if (record.m_bHasDescription && !kDescription.Write(record, manager, errorlog))
        bResult = false;
    return bResult;
}

bool BasicPixelSpacingCalibrationMacro::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(*m_pImpl, manager, errorlog, false);
}

bool BasicPixelSpacingCalibrationMacro::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const Impl& record = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    const FieldSpec& type = kType.Spec();
    const FieldSpec& description = kDescription.Spec();
    if (record.m_bHasType && (!record.m_strType.IsValid() || record.m_strType != kGeometry))
        Detail::LogFieldFormat(errorlog, type, type.texts.pMustHaveValue, kGeometry);
    if (record.m_bHasSpacing && !record.m_bHasDescription) {
        Detail::LogFieldText(errorlog, description, kDescriptionRequired);
        return false;
    }
    if (!record.m_bHasSpacing && record.m_bHasType) {
        LogAt(errorlog, "DS", kSpacingTag, kSpacingRequired);
        if (!record.m_bHasDescription)
            return false;
    }
    if (record.m_bHasDescription) {
        if (!record.m_strDescription.IsValid())
            Detail::LogFieldText(errorlog, description, description.texts.pMustBeValid);
        else if (record.m_strDescription.IsEmpty())
            Detail::LogFieldText(errorlog, description, description.texts.pMustHaveValue);
    }
    return errorlog.NumErrors() == nErrors;
}

void BasicPixelSpacingCalibrationMacro::SetPixelSpacingCalibrationTypeGeometry()
{
    m_pImpl->m_bHasType = true;
    m_pImpl->m_strType = DcsCodeString(kGeometry);
}

bool BasicPixelSpacingCalibrationMacro::HasPixelSpacingCalibrationType() const
{
    return m_pImpl->m_bHasType;
}

DcsString BasicPixelSpacingCalibrationMacro::GetPixelSpacingCalibrationType() const
{
    return m_pImpl->m_bHasType ? DcsString(m_pImpl->m_strType) : DcsString();
}

void BasicPixelSpacingCalibrationMacro::DeletePixelSpacingCalibrationType()
{
    kType.Free(*m_pImpl);
}

void BasicPixelSpacingCalibrationMacro::SetPixelSpacing(float fRowSpacing, float fColumnSpacing)
{
    m_pImpl->m_bHasSpacing = true;
    m_pImpl->m_fRowSpacing = fRowSpacing;
    m_pImpl->m_fColumnSpacing = fColumnSpacing;
}

bool BasicPixelSpacingCalibrationMacro::GetPixelSpacing(float& fRowSpacing, float& fColumnSpacing) const
{
    if (!m_pImpl->m_bHasSpacing)
        return false;
    fRowSpacing = m_pImpl->m_fRowSpacing;
    fColumnSpacing = m_pImpl->m_fColumnSpacing;
    return true;
}

bool BasicPixelSpacingCalibrationMacro::HasPixelSpacing() const
{
    return m_pImpl->m_bHasSpacing;
}

float BasicPixelSpacingCalibrationMacro::GetPixelSpacingRow() const
{
    return m_pImpl->m_bHasSpacing ? m_pImpl->m_fRowSpacing : 0.0f;
}

float BasicPixelSpacingCalibrationMacro::GetPixelSpacingColumn() const
{
    return m_pImpl->m_bHasSpacing ? m_pImpl->m_fColumnSpacing : 0.0f;
}

void BasicPixelSpacingCalibrationMacro::DeletePixelSpacing()
{
    m_pImpl->m_bHasSpacing = false;
}

bool BasicPixelSpacingCalibrationMacro::SetPixelSpacingCalibrationDescription(const DcsLongString& strDescription)
{
    if (!strDescription.IsValid() || strDescription.IsEmpty())
        return false;
    m_pImpl->m_bHasDescription = true;
    m_pImpl->m_strDescription = strDescription;
    return true;
}

DcsLongString BasicPixelSpacingCalibrationMacro::GetPixelSpacingCalibrationDescription() const
{
    return m_pImpl->m_bHasDescription ? m_pImpl->m_strDescription : DcsLongString();
}

void BasicPixelSpacingCalibrationMacro::DeletePixelSpacingCalibrationDescription()
{
    kDescription.Free(*m_pImpl);
}

}  // namespace ZORVA
