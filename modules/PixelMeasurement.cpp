// The Pixel Measures macro: one sequence item with the spacing and the thickness.
#include "modules/PixelMeasurement.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/FunctionalGroupItems.h"

namespace ZORVA {

class PixelMeasurement::PixelMeasurementImpl {
public:
    DcsDecimal m_values[3];  // row spacing, column spacing, slice thickness
};

namespace {

const Tag kSequence(0x0028, 0x9110);    // Pixel Measures Sequence
const Tag kSpacing(0x0028, 0x0030);     // Pixel Spacing
const Tag kThickness(0x0018, 0x0050);   // Slice Thickness
const Tag kFrameType(0x0018, 0x9329);   // Image Frame Type Sequence
const Tag kVolumetric(0x0008, 0x9206);  // Volumetric Properties
enum { kRow = 0, kColumn = 1, kSlice = 2 };

struct Requirement {
    bool bSpacing = false;
    bool bThickness = false;
};

Requirement RequirementOf(const DcsString* pVolumetric)
{
    Requirement r;
    if (!pVolumetric)
        return r;
    if (*pVolumetric == "VOLUME") {
        r.bSpacing = r.bThickness = true;
    } else if (*pVolumetric == "SAMPLED") {
        r.bThickness = true;
    } else if (*pVolumetric != "DISTORTED") {
        r.bSpacing = true;
    }
    return r;
}

// A value passes: it has text and is a decimal string.
bool Passes(const DcsDecimal& value)
{
    return !value.IsEmpty() && value.IsValid();
}

void LogSpacing(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("DS"), kSpacing, DcsString(pText));
}

void LogThickness(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("DS"), kThickness, DcsString(pText));
}

}  // namespace

PixelMeasurement::PixelMeasurement() = default;

PixelMeasurement::PixelMeasurement(const PixelMeasurement& measurement) = default;

PixelMeasurement::~PixelMeasurement() = default;

PixelMeasurement& PixelMeasurement::operator=(const PixelMeasurement& measurement)
{
    if (this != &measurement)
        *m_pImpl = *measurement.m_pImpl;
    return *this;
}

bool PixelMeasurement::operator==(const PixelMeasurement& measurement) const
{
    for (uint32_t i = 0; i < 3; ++i)
        if (!(static_cast<const DcsString&>(m_pImpl->m_values[i]) == measurement.m_pImpl->m_values[i]))
            return false;
    return true;
}

bool PixelMeasurement::operator!=(const PixelMeasurement& measurement) const
{
    return !(*this == measurement);
}

void PixelMeasurement::FreeMemory()
{
    for (DcsDecimal& value : m_pImpl->m_values)
        value.FreeMemory();
}

bool PixelMeasurement::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool PixelMeasurement::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool PixelMeasurement::FindVolumetricProperties(
    AttributeManager& manager, ErrorLog& errorlog, AttributeString*& pAttribute)
{
    pAttribute = nullptr;
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kFrameType, DcsString("SQ"), 1, pSequence, manager, errorlog, false,
            "Missing required attribute Image Frame Type Sequence", "Image Frame Type Sequence must have 1 item", false,
            false, false))
        return false;
    if (pSequence->GetNumberOfItems() == 0)
        return false;
    AttributeManager* pItem = (*pSequence)[0];
    if (!pItem)
        return false;
    ErrorLogPathScope path(errorlog, kFrameType);
    return FindAttributeCheckVM<AttributeString>(kVolumetric, DcsString("CS"), 1, pAttribute, *pItem, errorlog, false,
        "Missing required attribute Volumetric Properties",
        "Volumetric Properties must have 1 value (Pixel Measurement "
        "conditional check)",
        false, false, false);
}

bool PixelMeasurement::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeString* pVolumetric = nullptr;
    const Requirement rule =
        RequirementOf(FindVolumetricProperties(manager, errorlog, pVolumetric) ? (*pVolumetric)[0] : nullptr);

    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kSequence, DcsString("SQ"), 1, pSequence, manager, errorlog, bStrict,
            "Missing required attribute Pixel Measurement Sequence", "Pixel Measurement Sequence must have 1 item",
            false, false, false))
        return false;
    if (pSequence->GetNumberOfItems() != 1) {
        errorlog.AddError(DcsString("SQ"), kSequence, DcsString("Pixel Measurement Sequence must have 1 item"));
        return false;
    }
    AttributeManager* pItem = (*pSequence)[0];
    if (!pItem)
        return false;
    ErrorLogPathScope path(errorlog, kSequence);

    const bool bSpacingRequired = bStrict && rule.bSpacing;
    AttributeString* pSpacing = nullptr;
    if (FindAttributeCheckVM<AttributeString>(kSpacing, DcsString("DS"), 2, pSpacing, *pItem, errorlog,
            bSpacingRequired, "Missing required attribute Pixel Spacing", "Pixel Spacing must have 2 values", false,
            false, false)) {
        m_pImpl->m_values[kRow] = *(*pSpacing)[0];
        m_pImpl->m_values[kColumn] = *(*pSpacing)[1];
    } else if (bSpacingRequired) {
        return false;
    }

    const bool bThicknessRequired = bStrict && rule.bThickness;
    AttributeString* pThickness = nullptr;
    if (FindAttributeCheckVM<AttributeString>(kThickness, DcsString("DS"), 1, pThickness, *pItem, errorlog,
            bThicknessRequired, "Missing required attribute Slice Thickness", "Slice Thickness must have 1 value",
            false, false, false)) {
        m_pImpl->m_values[kSlice] = *(*pThickness)[0];
    } else if (bThicknessRequired) {
        return false;
    }
    return true;
}

bool PixelMeasurement::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeManager* pItem = FunctionalGroupItems::MakeSingleItem(manager, kSequence);
    if (!pItem) {
        errorlog.AddError(
            DcsString("SQ"), kSequence, DcsString("Unable to save Pixel Measurement Sequence to manager"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kSequence);
    const DcsDecimal* pValues = m_pImpl->m_values;
    const uint32_t nSpacings = FunctionalGroupItems::CountSet(pValues, 2);
    if (nSpacings != 0) {
        if (nSpacings != 2 || !FunctionalGroupItems::AllSetAndValid(pValues, 2)) {
            LogSpacing(errorlog, "Pixel Spacing must have 2 valid DcsDecimal values to be written");
            return false;
        }
        if (!FunctionalGroupItems::WriteDecimals(*pItem, kSpacing, pValues, 2)) {
            LogSpacing(errorlog, "Unable to save Pixel Spacing to manager");
            return false;
        }
    }
    const DcsDecimal& thickness = pValues[kSlice];
    if (!thickness.IsEmpty()) {
        if (!thickness.IsValid()) {
            LogThickness(errorlog, "Slice Thickness is invalid");
            return false;
        }
        if (!FunctionalGroupItems::WriteDecimals(*pItem, kThickness, &thickness, 1)) {
            LogThickness(errorlog, "Unable to save Slice Thickness to manager");
            return false;
        }
    }
    return true;
}

bool PixelMeasurement::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pVolumetric = nullptr;
    const Requirement rule =
        RequirementOf(FindVolumetricProperties(manager, errorlog, pVolumetric) ? (*pVolumetric)[0] : nullptr);
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kSequence);
    const DcsDecimal& row = m_pImpl->m_values[kRow];
    const DcsDecimal& column = m_pImpl->m_values[kColumn];
    const DcsDecimal& thickness = m_pImpl->m_values[kSlice];
    if (rule.bSpacing) {
        if (row.IsEmpty() || column.IsEmpty())
            LogSpacing(errorlog, "Row and column spacing are required");
        if (!Passes(row))
            LogSpacing(errorlog, "Row spacing is invalid");
        if (!Passes(column))
            LogSpacing(errorlog, "Column spacing is invalid");
    } else if (row.IsEmpty() != column.IsEmpty()) {
        LogSpacing(errorlog, "Row and column spacing must both contain values");
        if (!row.IsEmpty() && !Passes(row))
            LogSpacing(errorlog, "Row spacing is invalid");
        if (!column.IsEmpty() && !Passes(column))
            LogSpacing(errorlog, "Column spacing is invalid");
    } else if (!row.IsEmpty()) {
        if (!Passes(row))
            LogSpacing(errorlog, "Row spacing is invalid");
        if (!Passes(column))
            LogSpacing(errorlog, "Column spacing is invalid");
    }
    if (rule.bThickness) {
        if (thickness.IsEmpty())
            LogThickness(errorlog, "Slice Thickness is required");
        if (!Passes(thickness))
            LogThickness(errorlog, "Slice Thickness is invalid");
    } else if (!thickness.IsEmpty() && !Passes(thickness)) {
        LogThickness(errorlog, "Slice Thickness is invalid");
    }
    return errorlog.NumErrors() == nErrors;
}

bool PixelMeasurement::SetPixelSpacing(float fRowSpacing, float fColumnSpacing)
{
    m_pImpl->m_values[kRow] = fRowSpacing;
    m_pImpl->m_values[kColumn] = fColumnSpacing;
    return true;
}

bool PixelMeasurement::SetSliceThickness(float fSliceThickness)
{
    m_pImpl->m_values[kSlice] = fSliceThickness;
    return true;
}

namespace {
float AsFloat(const DcsDecimal& value)
{
    float f = 0;
    if (!value.GetAsFloat(f))
        return 0;
    return f;
}
}  // namespace

float PixelMeasurement::GetRowSpacing() const
{
    return AsFloat(m_pImpl->m_values[kRow]);
}

float PixelMeasurement::GetColumnSpacing() const
{
    return AsFloat(m_pImpl->m_values[kColumn]);
}

float PixelMeasurement::GetSliceThickness() const
{
    return AsFloat(m_pImpl->m_values[kSlice]);
}

DcsString PixelMeasurement::GetRowSpacingAsString() const
{
    return m_pImpl->m_values[kRow];
}

DcsString PixelMeasurement::GetColumnSpacingAsString() const
{
    return m_pImpl->m_values[kColumn];
}

DcsString PixelMeasurement::GetSliceThicknessAsString() const
{
    return m_pImpl->m_values[kSlice];
}

}  // namespace ZORVA
