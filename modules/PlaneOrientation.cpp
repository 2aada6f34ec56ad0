// The Plane Orientation macro: one sequence item with six decimal strings.
#include "modules/PlaneOrientation.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/FunctionalGroupItems.h"
#include "modules/PlaneMacroCondition.h"

namespace ZORVA {

class PlaneOrientation::PlaneOrientationImpl {
public:
    // Row X, Y, Z, then column X, Y, Z: Image Orientation values 1 to 6.
    DcsDecimal m_values[6];
};

namespace {

const Tag kSequence(0x0020, 0x9116);     // Plane Orientation Sequence
const Tag kOrientation(0x0020, 0x0037);  // Image Orientation
const uint32_t kCount = 6;

}  // namespace

PlaneOrientation::PlaneOrientation() = default;

PlaneOrientation::PlaneOrientation(const PlaneOrientation& orientation) = default;

PlaneOrientation::~PlaneOrientation() = default;

PlaneOrientation& PlaneOrientation::operator=(const PlaneOrientation& orientation)
{
    if (this != &orientation)
        *m_pImpl = *orientation.m_pImpl;
    return *this;
}

bool PlaneOrientation::operator==(const PlaneOrientation& orientation) const
{
    for (uint32_t i = 0; i < kCount; ++i)
        if (!(static_cast<const DcsString&>(m_pImpl->m_values[i]) == orientation.m_pImpl->m_values[i]))
            return false;
    return true;
}

bool PlaneOrientation::operator!=(const PlaneOrientation& orientation) const
{
    return !(*this == orientation);
}

void PlaneOrientation::FreeMemory()
{
    for (DcsDecimal& value : m_pImpl->m_values)
        value.FreeMemory();
}

bool PlaneOrientation::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadAttributes(manager, errorlog, true);
}

bool PlaneOrientation::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadAttributes(manager, errorlog, false);
}

bool PlaneOrientation::IsRequired(AttributeManager& manager, ErrorLog& errorlog)
{
    return IsPlaneMacroRequired(
        manager, errorlog, "Image Frame Type Sequence must have one item (Plane Orientation conditional check)");
}

bool PlaneOrientation::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const bool bRequired = IsRequired(manager, errorlog);
    AttributeManager* pItem = FunctionalGroupItems::FindSingleItem(manager, errorlog, kSequence, bStrict,
        "Missing required attribute Plane Orientation Sequence", "Plane Orientation Sequence must have 1 item");
    if (!pItem)
        return false;
    ErrorLogPathScope path(errorlog, kSequence);
    if (!pItem->HasAttribute(kOrientation)) {
        if (bStrict && bRequired) {
            errorlog.AddError(
                DcsString("Missing Required Plane Orientation Attribute when setting Plane Orientation Sequence"));
            return false;
        }
        return true;
    }
    AttributeString* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(kOrientation, DcsString("DS"), kCount, pAttribute, *pItem, errorlog,
            bStrict, "Missing required attribute Image Orientation", "Image Orientation must have 6 values", false,
            false, false))
        return false;
    for (uint32_t i = 0; i < kCount; ++i) {
        if (!FunctionalGroupItems::IsUsableDecimal((*pAttribute)[i])) {
            errorlog.AddError(
                DcsString("Invalid Plane Orientation component found setting Plane Orientation Sequence"));
            return false;
        }
    }
    for (uint32_t i = 0; i < kCount; ++i)
        m_pImpl->m_values[i] = *(*pAttribute)[i];
    return true;
}

bool PlaneOrientation::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return FunctionalGroupItems::WriteSingleItemDecimals(manager, errorlog, kSequence, kOrientation, m_pImpl->m_values,
        kCount, "Unable to save Plane Orientation Sequence to manager",
        "Plane Orientation must have 6 valid DcsDecimal values to be written",
        "Unable to save Plane Orientation to manager");
}

bool PlaneOrientation::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bRequired = IsRequired(manager, errorlog);
    const DcsDecimal* pValues = m_pImpl->m_values;
    if (!bRequired && FunctionalGroupItems::CountSet(pValues, kCount) == 0)
        return true;
    if (FunctionalGroupItems::AllSetAndValid(pValues, kCount))
        return true;
    static const char* const kLabels[kCount] = {" RowX=", " RowY=", " RowZ=", " ColX=", " ColY=", " ColZ="};
    std::string message = "Plane Orientation must have valid DcsDecimal values. Required=";
    message += bRequired ? "true" : "false";
    for (uint32_t i = 0; i < kCount; ++i) {
        message += kLabels[i];
        if (pValues[i].Get())
            message.append(pValues[i].Get(), pValues[i].GetLength());
    }
    ErrorLogPathScope path(errorlog, kSequence);
    errorlog.AddError(DcsString("DS"), kOrientation, DcsString(message.c_str()));
    return false;
}

bool PlaneOrientation::SetImageOrientation(float fDirectionCosinesRowX, float fDirectionCosinesRowY,
    float fDirectionCosinesRowZ, float fDirectionCosinesColumnX, float fDirectionCosinesColumnY,
    float fDirectionCosinesColumnZ)
{
    const float values[kCount] = {fDirectionCosinesRowX, fDirectionCosinesRowY, fDirectionCosinesRowZ,
        fDirectionCosinesColumnX, fDirectionCosinesColumnY, fDirectionCosinesColumnZ};
    for (uint32_t i = 0; i < kCount; ++i)
        m_pImpl->m_values[i] = values[i];
    return true;
}

bool PlaneOrientation::GetImageOrientation(float& fDirectionCosinesRowX, float& fDirectionCosinesRowY,
    float& fDirectionCosinesRowZ, float& fDirectionCosinesColumnX, float& fDirectionCosinesColumnY,
    float& fDirectionCosinesColumnZ) const
{
    float* const outputs[kCount] = {&fDirectionCosinesRowX, &fDirectionCosinesRowY, &fDirectionCosinesRowZ,
        &fDirectionCosinesColumnX, &fDirectionCosinesColumnY, &fDirectionCosinesColumnZ};
    for (uint32_t i = 0; i < kCount; ++i)
        if (!m_pImpl->m_values[i].Get(*outputs[i]))
            return false;
    return true;
}

bool PlaneOrientation::GetImageOrientation(DcsDecimal& strDirectionCosinesRowX, DcsDecimal& strDirectionCosinesRowY,
    DcsDecimal& strDirectionCosinesRowZ, DcsDecimal& strDirectionCosinesColumnX, DcsDecimal& strDirectionCosinesColumnY,
    DcsDecimal& strDirectionCosinesColumnZ) const
{
    DcsDecimal* const outputs[kCount] = {&strDirectionCosinesRowX, &strDirectionCosinesRowY, &strDirectionCosinesRowZ,
        &strDirectionCosinesColumnX, &strDirectionCosinesColumnY, &strDirectionCosinesColumnZ};
    for (uint32_t i = 0; i < kCount; ++i)
        *outputs[i] = m_pImpl->m_values[i];
    return true;
}

bool PlaneOrientation::GetImageOrientation(Vector3D<float>& row, Vector3D<float>& column) const
{
    float* const outputs[kCount] = {&row.x, &row.y, &row.z, &column.x, &column.y, &column.z};
    bool bAll = true;
    for (uint32_t i = 0; i < kCount; ++i)
        bAll = m_pImpl->m_values[i].Get(*outputs[i]) && bAll;
    return bAll;
}

}  // namespace ZORVA
