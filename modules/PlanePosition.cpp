// The Plane Position macro: one sequence item with three decimal strings.
#include "modules/PlanePosition.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/FunctionalGroupItems.h"
#include "modules/PlaneMacroCondition.h"

namespace ZORVA {

class PlanePosition::PlanePositionImpl {
public:
    DcsDecimal m_values[3];  // X, Y, Z: Image Position values 1 to 3
};

namespace {

const Tag kSequence(0x0020, 0x9113);  // Plane Position Sequence
const Tag kPosition(0x0020, 0x0032);  // Image Position
const uint32_t kCount = 3;

}  // namespace

PlanePosition::PlanePosition() = default;

PlanePosition::PlanePosition(const PlanePosition& position) = default;

PlanePosition::~PlanePosition() = default;

PlanePosition& PlanePosition::operator=(const PlanePosition& position)
{
    if (this != &position)
        *m_pImpl = *position.m_pImpl;
    return *this;
}

bool PlanePosition::operator==(const PlanePosition& position) const
{
    for (uint32_t i = 0; i < kCount; ++i)
        if (!(static_cast<const DcsString&>(m_pImpl->m_values[i]) == position.m_pImpl->m_values[i]))
            return false;
    return true;
}

bool PlanePosition::operator!=(const PlanePosition& position) const
{
    return !(*this == position);
}

void PlanePosition::FreeMemory()
{
    for (DcsDecimal& value : m_pImpl->m_values)
        value.FreeMemory();
}

bool PlanePosition::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool PlanePosition::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool PlanePosition::IsRequired(AttributeManager& manager, ErrorLog& errorlog)
{
    return IsPlaneMacroRequired(
        manager, errorlog, "Image Frame Type Sequence must have one item (Plane Position conditional check)");
}

bool PlanePosition::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const bool bRequired = IsRequired(manager, errorlog);
    AttributeManager* pItem = FunctionalGroupItems::FindSingleItem(manager, errorlog, kSequence, bStrict,
        "Missing required attribute Plane Position Sequence", "Plane Position Sequence must have 1 item");
    if (!pItem)
        return false;
    ErrorLogPathScope path(errorlog, kSequence);
    AttributeString* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(kPosition, DcsString("DS"), kCount, pAttribute, *pItem, errorlog,
            bStrict && bRequired, "Missing required attribute Plane Position", "Plane Position must have 3 values",
            false, false, false))
        return !bStrict;
    for (uint32_t i = 0; i < kCount; ++i) {
        const DcsString* pValue = (*pAttribute)[i];
        m_pImpl->m_values[i] = pValue ? *pValue : DcsString();
    }
    return true;
}

bool PlanePosition::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return FunctionalGroupItems::WriteSingleItemDecimals(manager, errorlog, kSequence, kPosition, m_pImpl->m_values,
        kCount, "Unable to save Plane Position Sequence to manager",
        "Plane Position must have 3 valid DcsDecimal values to be written",
        "Unable to save Plane Position to manager");
}

bool PlanePosition::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bRequired = IsRequired(manager, errorlog);
    const DcsDecimal* pValues = m_pImpl->m_values;
    if (!bRequired && FunctionalGroupItems::CountSet(pValues, kCount) == 0)
        return true;
    if (FunctionalGroupItems::AllSetAndValid(pValues, kCount))
        return true;
    ErrorLogPathScope path(errorlog, kSequence);
    errorlog.AddError(DcsString("DS"), kPosition, DcsString("Plane Position must have valid values"));
    return false;
}

bool PlanePosition::SetImagePosition(float fX, float fY, float fZ)
{
    m_pImpl->m_values[0] = fX;
    m_pImpl->m_values[1] = fY;
    m_pImpl->m_values[2] = fZ;
    return true;
}

bool PlanePosition::GetImagePosition(float& fX, float& fY, float& fZ) const
{
    return m_pImpl->m_values[0].Get(fX) && m_pImpl->m_values[1].Get(fY) && m_pImpl->m_values[2].Get(fZ);
}

bool PlanePosition::GetImagePosition(DcsDecimal& strX, DcsDecimal& strY, DcsDecimal& strZ) const
{
    strX = m_pImpl->m_values[0];
    strY = m_pImpl->m_values[1];
    strZ = m_pImpl->m_values[2];
    return true;
}

}  // namespace ZORVA
