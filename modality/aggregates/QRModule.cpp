#include "modality/aggregates/QRModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

class QRModule::QRModuleImpl : public AggregateDetail::PartsRecord<QRModuleImpl> {
public:
    QRModuleImpl() = default;
    QRModuleImpl(const QRModuleImpl& other) : PartsRecord() { AssignFrom(other); }
    QRModuleImpl& operator=(const QRModuleImpl& other)
    {
        AssignFrom(other);
        return *this;
    }

    // The four always-present modules, then the TIP image when the object has one.
    static auto Parts()
    {
        using namespace AggregateDetail;
        return std::make_tuple(Part(&QRModuleImpl::m_Series), Part(&QRModuleImpl::m_Criteria),
                               Part(&QRModuleImpl::m_Measurements), Part(&QRModuleImpl::m_AcquisitionContext),
                               Part(&QRModuleImpl::m_pTipImage, HasTipImage));
    }

    QRTypes::QRSeries m_Series;
    InspectionSelectionCriteria m_Criteria;
    QRTypes::QRMeasurements m_Measurements;
    AcquisitionContextSequence m_AcquisitionContext;
    std::unique_ptr<TipImage> m_pTipImage;
};

QRModule::QRModule() { GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(GetQR())); }

QRModule::QRModule(const QRModule& module)
    : ScannerCommon(module), AggregateOperations<QRModule, false, true>(), m_pImpl(module.m_pImpl)
{
}

QRModule::~QRModule() { m_pImpl->FreeMemory(); }

QRModule& QRModule::operator=(const QRModule& module)
{
    if (this == &module)
        return *this;
    ScannerCommon::operator=(module);
    *m_pImpl = *module.m_pImpl;
    return *this;
}

bool QRModule::operator==(const QRModule& module) const
{
    return ScannerCommon::operator==(module) && *m_pImpl == *module.m_pImpl;
}

bool QRModule::operator!=(const QRModule& module) const { return !(*this == module); }

bool QRModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    if (!ScannerCommon::SetAttributes(manager, errorlog))
        return false;
    return m_pImpl->Read(manager, errorlog, true);
}

bool QRModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ScannerCommon::GetAttributes(manager, errorlog))
        return false;
    return m_pImpl->Write(manager, errorlog);
}

bool QRModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!ScannerCommon::UpdateAttributes(manager, errorlog))
        return false;
    return m_pImpl->Read(manager, errorlog, false);
}

bool QRModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = ScannerCommon::IsValid(manager, errorlog);
    bResult = m_pImpl->Validate(manager, errorlog) && bResult;
    if (GetSopCommonModule().GetSopClassUID() != GetQR()) {
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016), DcsString("SOP Class UID must be QR"));
        bResult = false;
    }
    return bResult;
}

void QRModule::FreeMemory()
{
    ScannerCommon::FreeMemory();
    m_pImpl->FreeMemory();
    GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(GetQR()));
}

bool QRModule::GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    manager.FreeMemory();
    if (!GetAttributes(manager, errorlog) || !IsValid(manager, errorlog)) {
        manager.FreeMemory();
        return false;
    }
    return true;
}

bool QRModule::SetSeries(const QRTypes::QRSeries& series)
{
    m_pImpl->m_Series = series;
    return true;
}
bool QRModule::GetSeries(QRTypes::QRSeries& series) const
{
    series = m_pImpl->m_Series;
    return true;
}
QRTypes::QRSeries& QRModule::GetSeries() { return m_pImpl->m_Series; }
const QRTypes::QRSeries& QRModule::GetSeries() const { return m_pImpl->m_Series; }

bool QRModule::SetInspectionSelectionCriteria(const InspectionSelectionCriteria& criteria)
{
    m_pImpl->m_Criteria = criteria;
    return true;
}
bool QRModule::GetInspectionSelectionCriteria(InspectionSelectionCriteria& criteria) const
{
    criteria = m_pImpl->m_Criteria;
    return true;
}
InspectionSelectionCriteria& QRModule::GetInspectionSelectionCriteria() { return m_pImpl->m_Criteria; }
const InspectionSelectionCriteria& QRModule::GetInspectionSelectionCriteria() const { return m_pImpl->m_Criteria; }

bool QRModule::SetMeasurements(const QRTypes::QRMeasurements& measurements)
{
    m_pImpl->m_Measurements = measurements;
    return true;
}
bool QRModule::GetMeasurements(QRTypes::QRMeasurements& measurements) const
{
    measurements = m_pImpl->m_Measurements;
    return true;
}
QRTypes::QRMeasurements& QRModule::GetMeasurements() { return m_pImpl->m_Measurements; }
const QRTypes::QRMeasurements& QRModule::GetMeasurements() const { return m_pImpl->m_Measurements; }

bool QRModule::SetAcquisitionContext(const AcquisitionContextSequence& context)
{
    m_pImpl->m_AcquisitionContext = context;
    return true;
}
bool QRModule::GetAcquisitionContext(AcquisitionContextSequence& context) const
{
    context = m_pImpl->m_AcquisitionContext;
    return true;
}
AcquisitionContextSequence& QRModule::GetAcquisitionContext() { return m_pImpl->m_AcquisitionContext; }
const AcquisitionContextSequence& QRModule::GetAcquisitionContext() const { return m_pImpl->m_AcquisitionContext; }

bool QRModule::SetTipImage(const TipImage& tip)
{
    *AggregateDetail::OptionalGet(m_pImpl->m_pTipImage, true) = tip;
    return true;
}
bool QRModule::GetTipImage(TipImage& tip) const
{
    if (!m_pImpl->m_pTipImage)
        return false;
    tip = *m_pImpl->m_pTipImage;
    return true;
}
TipImage* QRModule::GetTipImage() { return m_pImpl->m_pTipImage.get(); }
const TipImage* QRModule::GetTipImage() const { return m_pImpl->m_pTipImage.get(); }
void QRModule::AllocateTipImage() { AggregateDetail::OptionalGet(m_pImpl->m_pTipImage, true); }
void QRModule::DeleteTipImage() { m_pImpl->m_pTipImage.reset(); }

// The server's allocator: the callback when one is set, else plain construction.
QRModule* Utils::APIAllocators::AllocateQRModule() const
{
    return AllocateDetail::Allocate<QRModule>(m_pfnQRModule, AllocateDetail::Construct<QRModule>);
}

}  // namespace ZORVA
