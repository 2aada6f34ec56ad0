// The AIT plane orientation macro: PlaneOrientation and the PRCS to RCS vectors.
#include "modules/AitPlaneOrientation.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/FunctionalGroupItems.h"

namespace ZORVA {

class AitPlaneOrientation::AitPlaneOrientationImpl {
public:
    Array1D<DcsDecimal> m_vPRCSToRCS;  // (4010,107E): none, or six values
};

namespace {

const Tag kPRCS(0x4010, 0x107E);
const uint32_t kCount = 6;

void LogPRCS(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("DS"), kPRCS, DcsString(pText));
}

}  // namespace

AitPlaneOrientation::AitPlaneOrientation() = default;

AitPlaneOrientation::AitPlaneOrientation(const AitPlaneOrientation& orientation) = default;

AitPlaneOrientation::~AitPlaneOrientation()
{
    m_pAitImpl->m_vPRCSToRCS.FreeMemory();
}

AitPlaneOrientation& AitPlaneOrientation::operator=(const AitPlaneOrientation& orientation)
{
    if (this != &orientation) {
        PlaneOrientation::operator=(orientation);
        m_pAitImpl->m_vPRCSToRCS = orientation.m_pAitImpl->m_vPRCSToRCS;
    }
    return *this;
}

bool AitPlaneOrientation::operator==(const AitPlaneOrientation& orientation) const
{
    if (!PlaneOrientation::operator==(orientation))
        return false;
    const Array1D<DcsDecimal>& a = m_pAitImpl->m_vPRCSToRCS;
    const Array1D<DcsDecimal>& b = orientation.m_pAitImpl->m_vPRCSToRCS;
    if (a.GetSize() != b.GetSize())
        return false;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        if (!(static_cast<const DcsString&>(a[i]) == b[i]))
            return false;
    return true;
}

bool AitPlaneOrientation::operator!=(const AitPlaneOrientation& orientation) const
{
    return !(*this == orientation);
}

void AitPlaneOrientation::FreeMemory()
{
    PlaneOrientation::FreeMemory();
    m_pAitImpl->m_vPRCSToRCS.FreeMemory();
}

bool AitPlaneOrientation::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bOrientation = PlaneOrientation::SetAttributes(manager, errorlog);
    m_pAitImpl->m_vPRCSToRCS.FreeMemory();
    const bool bPRCS = ReadPRCS(manager, errorlog);
    return bOrientation && bPRCS;
}

bool AitPlaneOrientation::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bOrientation = PlaneOrientation::UpdateAttributes(manager, errorlog);
    const bool bPRCS = ReadPRCS(manager, errorlog);
    return bOrientation && bPRCS;
}

bool AitPlaneOrientation::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bOrientation = PlaneOrientation::GetAttributes(manager, errorlog);
    const bool bPRCS = WritePRCS(manager, errorlog);
    return bOrientation && bPRCS;
}

bool AitPlaneOrientation::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bOrientation = PlaneOrientation::IsValid(manager, errorlog);
    const bool bPRCS = ValidatePRCS(errorlog);
    return bOrientation && bPRCS;
}

bool AitPlaneOrientation::ReadPRCS(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(kPRCS, pAttribute, false) || !pAttribute || pAttribute->GetSize() == 0)
        return true;
    if (pAttribute->GetSize() != kCount) {
        LogPRCS(errorlog, "PRCS to RCS Orientation must have 6 values");
        return true;
    }
    for (uint32_t i = 0; i < kCount; ++i) {
        if (!FunctionalGroupItems::IsUsableDecimal((*pAttribute)[i])) {
            errorlog.AddError(
                DcsString("Invalid PRCS to RCS Orientation component found setting AIT Plane Orientation Sequence"));
            return false;
        }
    }
    Array1D<DcsDecimal>& values = m_pAitImpl->m_vPRCSToRCS;
    if (values.GetSize() != kCount && !values.SetSize(kCount, false)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    for (uint32_t i = 0; i < kCount; ++i)
        values[i] = *(*pAttribute)[i];
    return true;
}

bool AitPlaneOrientation::WritePRCS(AttributeManager& manager, ErrorLog& errorlog)
{
    const Array1D<DcsDecimal>& values = m_pAitImpl->m_vPRCSToRCS;
    if (values.GetSize() == 0)
        return true;
    if (values.GetSize() != kCount || !FunctionalGroupItems::AllSetAndValid(values.GetBuffer(), kCount)) {
        LogPRCS(errorlog, "PRCS to RCS Orientation is invalid. Must be valid DcsDecimal strings.");
        return false;
    }
    if (!FunctionalGroupItems::WriteDecimals(manager, kPRCS, values.GetBuffer(), kCount)) {
        LogPRCS(errorlog, "Unable to save PRCS to RCS Orientation");
        return false;
    }
    return true;
}

bool AitPlaneOrientation::ValidatePRCS(ErrorLog& errorlog)
{
    const Array1D<DcsDecimal>& values = m_pAitImpl->m_vPRCSToRCS;
    if (values.GetSize() == 0)
        return true;
    if (values.GetSize() != kCount) {
        LogPRCS(errorlog, "PRCS to RCS Orientation must have 6 values");
        return false;
    }
    if (!FunctionalGroupItems::AllSetAndValid(values.GetBuffer(), kCount)) {
        LogPRCS(errorlog, "PRCS to RCS Orientation is invalid. Must be valid DcsDecimal strings.");
        return false;
    }
    return true;
}

bool AitPlaneOrientation::SetPRCSToRCSOrientation(
    float fRowX, float fRowY, float fRowZ, float fColumnX, float fColumnY, float fColumnZ)
{
    Array1D<DcsDecimal>& values = m_pAitImpl->m_vPRCSToRCS;
    if (values.GetSize() != kCount && !values.SetSize(kCount, false))
        return false;  // no values to write into: the array stays empty
    const float inputs[kCount] = {fRowX, fRowY, fRowZ, fColumnX, fColumnY, fColumnZ};
    for (uint32_t i = 0; i < kCount; ++i)
        values[i] = inputs[i];
    return true;
}

bool AitPlaneOrientation::GetPRCSToRCSOrientation(
    float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY, float& fColumnZ) const
{
    const Array1D<DcsDecimal>& values = m_pAitImpl->m_vPRCSToRCS;
    if (values.GetSize() != kCount)
        return false;
    float* const outputs[kCount] = {&fRowX, &fRowY, &fRowZ, &fColumnX, &fColumnY, &fColumnZ};
    for (uint32_t i = 0; i < kCount; ++i)
        if (!values[i].Get(*outputs[i]))
            return false;
    return true;
}

bool AitPlaneOrientation::GetPRCSToRCSOrientation(DcsDecimal& strRowX, DcsDecimal& strRowY, DcsDecimal& strRowZ,
    DcsDecimal& strColumnX, DcsDecimal& strColumnY, DcsDecimal& strColumnZ) const
{
    const Array1D<DcsDecimal>& values = m_pAitImpl->m_vPRCSToRCS;
    if (values.GetSize() != kCount)
        return false;
    DcsDecimal* const outputs[kCount] = {&strRowX, &strRowY, &strRowZ, &strColumnX, &strColumnY, &strColumnZ};
    for (uint32_t i = 0; i < kCount; ++i)
        *outputs[i] = values[i];
    return true;
}

bool AitPlaneOrientation::GetPRCSToRCSOrientation(Vector3D<float>& first, Vector3D<float>& second) const
{
    return GetPRCSToRCSOrientation(first.x, first.y, first.z, second.x, second.y, second.z);
}

}  // namespace ZORVA
