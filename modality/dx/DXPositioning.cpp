// DX positioning: the belt values on a field table; the optional geometry, its
// presence and the comparison with tolerances by hand.
#include "modality/dx/DXPositioning.h"

#include <cmath>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace DXTypes {

class DXPositioning::ImplDXPositioning {
public:
    double m_dBeltSpeed = 0;  // (0018,9309)
    float m_fBeltHeight = 0;  // (4010,1062)
    DetectorGeometry m_detectorGeometry;  // (4010,0004)
    bool m_bHasDetectorGeometry = false;
};

namespace {

using namespace ModuleFields;
typedef DXPositioning::ImplDXPositioning Impl;

// Both required with exactly one value (a lenient read logs a wrong count but keeps
// the old value); always written.
constexpr FieldOf<Impl, double> kBeltSpeed(
    &Impl::m_dBeltSpeed,
    {0x0018, 0x9309, "Belt Speed", "FD", enumType1, enumReadOneValue, enumWriteValue, enumValidateNone,
     {"Missing required attribute Belt Speed", "Belt Speed must have 1 value", "Unable to save Belt Speed",
      "Belt Speed is invalid"}});
constexpr FieldOf<Impl, float> kBeltHeight(
    &Impl::m_fBeltHeight,
    {0x4010, 0x1062, "Belt Height", "FL", enumType1, enumReadOneValue, enumWriteValue, enumValidateNone,
     {"Missing required attribute Belt Height", "Belt Height must have 1 value", "Unable to save Belt Height",
      "Belt Height is invalid"}});
constexpr const Field<Impl>* kFields[] = {&kBeltSpeed, &kBeltHeight};
constexpr FieldTable<Impl> kTable(kFields);

const Tag kDetectorGeometrySequence(0x4010, 0x0004);

}  // namespace

DXPositioning::DXPositioning() = default;

DXPositioning::DXPositioning(const DXPositioning& positioning) = default;

DXPositioning::~DXPositioning() = default;

DXPositioning& DXPositioning::operator=(const DXPositioning& positioning)
{
    if (this != &positioning)
        m_pImpl = positioning.m_pImpl;
    return *this;
}

bool DXPositioning::operator==(const DXPositioning& positioning) const
{
    const Impl& mine = *m_pImpl;
    const Impl& other = *positioning.m_pImpl;
    // Written as "not within" so that a NaN makes them differ.
    if (!(std::fabs(mine.m_dBeltSpeed - other.m_dBeltSpeed) <= 1e-8))
        return false;
    if (!(std::fabs(mine.m_fBeltHeight - other.m_fBeltHeight) <= 1e-5f))
        return false;
    if (mine.m_bHasDetectorGeometry != other.m_bHasDetectorGeometry)
        return false;
    return !mine.m_bHasDetectorGeometry || mine.m_detectorGeometry == other.m_detectorGeometry;
}

bool DXPositioning::operator!=(const DXPositioning& positioning) const
{
    return !(*this == positioning);
}

void DXPositioning::FreeMemory()
{
    kTable.Free(*m_pImpl);
    DeleteDetectorGeometry();
}

bool DXPositioning::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& record = *m_pImpl;
    // A lenient read logs a wrong count without failing.
    bool bResult = kTable.Read(record, manager, errorlog, bStrict).AllFieldsOk() || !bStrict;
    AttributeSequence* pSequence = nullptr;
    if (manager.FindAttribute(kDetectorGeometrySequence, pSequence, false) && pSequence) {
        record.m_bHasDetectorGeometry = true;
        const bool bGeometry = bStrict ? record.m_detectorGeometry.SetAttributes(manager, errorlog)
                                       : record.m_detectorGeometry.UpdateAttributes(manager, errorlog);
        bResult = bGeometry && bResult;
    }
    return bResult;
}

bool DXPositioning::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool DXPositioning::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool DXPositioning::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& record = *m_pImpl;
    bool bResult = kTable.Write(record, manager, errorlog).AllFieldsOk();
    if (record.m_bHasDetectorGeometry)
        bResult = record.m_detectorGeometry.GetAttributes(manager, errorlog) && bResult;
    return bResult;
}

bool DXPositioning::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl->m_bHasDetectorGeometry)
        return true;
    return m_pImpl->m_detectorGeometry.IsValid(manager, errorlog);
}

bool DXPositioning::SetBeltSpeed(double dSpeed)
{
    m_pImpl->m_dBeltSpeed = dSpeed;
    return true;
}

double DXPositioning::GetBeltSpeed() const
{
    return m_pImpl->m_dBeltSpeed;
}

bool DXPositioning::SetBeltHeight(float fHeight)
{
    m_pImpl->m_fBeltHeight = fHeight;
    return true;
}

float DXPositioning::GetBeltHeight() const
{
    return m_pImpl->m_fBeltHeight;
}

bool DXPositioning::SetDetectorGeometry(const DetectorGeometry& geometry)
{
    m_pImpl->m_detectorGeometry = geometry;
    m_pImpl->m_bHasDetectorGeometry = true;
    return true;
}

bool DXPositioning::GetDetectorGeometry(DetectorGeometry& geometry) const
{
    if (!m_pImpl->m_bHasDetectorGeometry)
        return false;
    geometry = m_pImpl->m_detectorGeometry;
    return true;
}

DetectorGeometry& DXPositioning::GetDetectorGeometry()
{
    m_pImpl->m_bHasDetectorGeometry = true;
    return m_pImpl->m_detectorGeometry;
}

DetectorGeometry& DXPositioning::GetDetectorGeometry() const
{
    Impl& record = const_cast<Impl&>(*m_pImpl);
    record.m_bHasDetectorGeometry = true;
    return record.m_detectorGeometry;
}

bool DXPositioning::HasDetectorGeometry() const
{
    return m_pImpl->m_bHasDetectorGeometry;
}

void DXPositioning::DeleteDetectorGeometry()
{
    m_pImpl->m_bHasDetectorGeometry = false;
    m_pImpl->m_detectorGeometry.FreeMemory();
}

}  // namespace DXTypes
}  // namespace ZORVA
