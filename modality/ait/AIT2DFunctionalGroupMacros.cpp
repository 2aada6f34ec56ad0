// The AIT2D functional-group macros: the four macros visited in order, the mapping's
// presence kept beside them.
#include "modality/ait/AIT2DFunctionalGroupMacros.h"

#include "core/ErrorLog.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlanePosition.h"
#include "modules/RealWorldValueMappingSequence.h"

namespace ZORVA {
namespace AIT2DTypes {

class AIT2DFunctionalGroupMacros::ImplAIT2DFunctionalGroupMacros {
public:
    PixelMeasurement m_pixelMeasurement;
    PlanePosition m_planePosition;
    AitPlaneOrientation m_planeOrientation;
    bool m_bHasRealWorldValueMapping = false;
    RealWorldValueMappingSequence m_realWorldValueMapping;
};

AIT2DFunctionalGroupMacros::AIT2DFunctionalGroupMacros() = default;
AIT2DFunctionalGroupMacros::AIT2DFunctionalGroupMacros(const AIT2DFunctionalGroupMacros& macros) = default;
AIT2DFunctionalGroupMacros::~AIT2DFunctionalGroupMacros() = default;

AIT2DFunctionalGroupMacros& AIT2DFunctionalGroupMacros::operator=(const AIT2DFunctionalGroupMacros& macros)
{
    if (this != &macros) {
        m_pImpl->m_pixelMeasurement = macros.m_pImpl->m_pixelMeasurement;
        m_pImpl->m_planePosition = macros.m_pImpl->m_planePosition;
        m_pImpl->m_planeOrientation = macros.m_pImpl->m_planeOrientation;
        m_pImpl->m_bHasRealWorldValueMapping = macros.m_pImpl->m_bHasRealWorldValueMapping;
        m_pImpl->m_realWorldValueMapping = macros.m_pImpl->m_realWorldValueMapping;
    }
    return *this;
}

bool AIT2DFunctionalGroupMacros::operator==(const AIT2DFunctionalGroupMacros& macros) const
{
    const ImplAIT2DFunctionalGroupMacros& a = *m_pImpl;
    const ImplAIT2DFunctionalGroupMacros& b = *macros.m_pImpl;
    return a.m_pixelMeasurement == b.m_pixelMeasurement && a.m_planePosition == b.m_planePosition &&
           a.m_planeOrientation == b.m_planeOrientation &&
           a.m_bHasRealWorldValueMapping == b.m_bHasRealWorldValueMapping &&
           a.m_realWorldValueMapping == b.m_realWorldValueMapping;
}

bool AIT2DFunctionalGroupMacros::operator!=(const AIT2DFunctionalGroupMacros& macros) const
{
    return !(*this == macros);
}

void AIT2DFunctionalGroupMacros::FreeMemory()
{
    m_pImpl = ImplHolder<ImplAIT2DFunctionalGroupMacros>();
}

bool AIT2DFunctionalGroupMacros::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool AIT2DFunctionalGroupMacros::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AIT2DFunctionalGroupMacros::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplAIT2DFunctionalGroupMacros& impl = *m_pImpl;
    const bool bMeasurement = bStrict ? impl.m_pixelMeasurement.SetAttributes(manager, errorlog)
                                      : impl.m_pixelMeasurement.UpdateAttributes(manager, errorlog);
    const bool bPosition = bStrict ? impl.m_planePosition.SetAttributes(manager, errorlog)
                                   : impl.m_planePosition.UpdateAttributes(manager, errorlog);
    const bool bOrientation = bStrict ? impl.m_planeOrientation.SetAttributes(manager, errorlog)
                                      : impl.m_planeOrientation.UpdateAttributes(manager, errorlog);
    const int nErrors = errorlog.NumErrors();
    if (bStrict)
        impl.m_realWorldValueMapping.SetAttributes(manager, errorlog);
    else
        impl.m_realWorldValueMapping.UpdateAttributes(manager, errorlog);
    const bool bMapping = errorlog.NumErrors() == nErrors;
    // A mapping that holds items is kept (and written, and checked) even when its
    // read found faults: dropping it would lose the values silently.
    impl.m_bHasRealWorldValueMapping = impl.m_realWorldValueMapping.GetRealWorldValueItems().GetSize() != 0;
    return bMeasurement && bPosition && bOrientation && bMapping;
}

bool AIT2DFunctionalGroupMacros::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplAIT2DFunctionalGroupMacros& impl = *m_pImpl;
    impl.m_pixelMeasurement.GetAttributes(manager, errorlog);
    impl.m_planePosition.GetAttributes(manager, errorlog);
    impl.m_planeOrientation.GetAttributes(manager, errorlog);
    if (impl.m_bHasRealWorldValueMapping)
        impl.m_realWorldValueMapping.GetAttributes(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool AIT2DFunctionalGroupMacros::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplAIT2DFunctionalGroupMacros& impl = *m_pImpl;
    impl.m_pixelMeasurement.IsValid(manager, errorlog);
    impl.m_planePosition.IsValid(manager, errorlog);
    impl.m_planeOrientation.IsValid(manager, errorlog);
    if (impl.m_bHasRealWorldValueMapping)
        impl.m_realWorldValueMapping.IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool AIT2DFunctionalGroupMacros::SetPixelMeasurement(const PixelMeasurement& measurement)
{
    m_pImpl->m_pixelMeasurement = measurement;
    return true;
}

bool AIT2DFunctionalGroupMacros::GetPixelMeasurement(PixelMeasurement& measurement) const
{
    measurement = m_pImpl->m_pixelMeasurement;
    return true;
}

PixelMeasurement* AIT2DFunctionalGroupMacros::GetPixelMeasurement()
{
    return &m_pImpl->m_pixelMeasurement;
}

const PixelMeasurement* AIT2DFunctionalGroupMacros::GetPixelMeasurement() const
{
    return &m_pImpl->m_pixelMeasurement;
}

bool AIT2DFunctionalGroupMacros::SetPlanePosition(const PlanePosition& position)
{
    m_pImpl->m_planePosition = position;
    return true;
}

bool AIT2DFunctionalGroupMacros::GetPlanePosition(PlanePosition& position) const
{
    position = m_pImpl->m_planePosition;
    return true;
}

PlanePosition* AIT2DFunctionalGroupMacros::GetPlanePosition()
{
    return &m_pImpl->m_planePosition;
}

const PlanePosition* AIT2DFunctionalGroupMacros::GetPlanePosition() const
{
    return &m_pImpl->m_planePosition;
}

bool AIT2DFunctionalGroupMacros::SetPlaneOrientation(const AitPlaneOrientation& orientation)
{
    m_pImpl->m_planeOrientation = orientation;
    return true;
}

bool AIT2DFunctionalGroupMacros::GetPlaneOrientation(AitPlaneOrientation& orientation) const
{
    orientation = m_pImpl->m_planeOrientation;
    return true;
}

AitPlaneOrientation* AIT2DFunctionalGroupMacros::GetPlaneOrientation()
{
    return &m_pImpl->m_planeOrientation;
}

const AitPlaneOrientation* AIT2DFunctionalGroupMacros::GetPlaneOrientation() const
{
    return &m_pImpl->m_planeOrientation;
}

bool AIT2DFunctionalGroupMacros::SetRealWorldValueMapping(const RealWorldValueMappingSequence& mapping)
{
    m_pImpl->m_realWorldValueMapping = mapping;
    m_pImpl->m_bHasRealWorldValueMapping = true;
    return true;
}

bool AIT2DFunctionalGroupMacros::GetRealWorldValueMapping(RealWorldValueMappingSequence& mapping) const
{
    if (m_pImpl->m_bHasRealWorldValueMapping)
        mapping = m_pImpl->m_realWorldValueMapping;
    return m_pImpl->m_bHasRealWorldValueMapping;
}

RealWorldValueMappingSequence* AIT2DFunctionalGroupMacros::GetRealWorldValueMapping()
{
    m_pImpl->m_bHasRealWorldValueMapping = true;
    return &m_pImpl->m_realWorldValueMapping;
}

const RealWorldValueMappingSequence* AIT2DFunctionalGroupMacros::GetRealWorldValueMapping() const
{
    return &m_pImpl->m_realWorldValueMapping;
}

void AIT2DFunctionalGroupMacros::DeleteRealWorldValueMapping()
{
    m_pImpl->m_bHasRealWorldValueMapping = false;
    m_pImpl->m_realWorldValueMapping.FreeMemory();
}

bool AIT2DFunctionalGroupMacros::HasRealWorldValueMapping() const
{
    return m_pImpl->m_bHasRealWorldValueMapping;
}

}  // namespace AIT2DTypes
}  // namespace ZORVA
