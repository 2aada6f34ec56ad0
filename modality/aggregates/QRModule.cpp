#include "modality/aggregates/QRModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace AggregateDetail {

struct QRModuleParts {
    // The four always-present modules, then the TIP image when the object has one.
    static auto List()
    {
        return std::make_tuple(Part(&QRModuleParts::m_Series),
                               Part(&QRModuleParts::m_Criteria),
                               Part(&QRModuleParts::m_Measurements),
                               Part(&QRModuleParts::m_AcquisitionContext),
                               Part(&QRModuleParts::m_pTipImage, HasTipImage));
    }

    QRTypes::QRSeries m_Series;
    InspectionSelectionCriteria m_Criteria;
    QRTypes::QRMeasurements m_Measurements;
    AcquisitionContextSequence m_AcquisitionContext;
    std::unique_ptr<TipImage> m_pTipImage;
};

}  // namespace AggregateDetail

class QRModule::QRModuleImpl : public AggregateDetail::PartsRecord<AggregateDetail::QRModuleParts> {};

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
    return AggregateDetail::GetValidated(*this, manager, errorlog);
}

ZORVA_AGGREGATE_MEMBER(QRModule, Series, QRTypes::QRSeries, m_Series)
ZORVA_AGGREGATE_MEMBER(QRModule, InspectionSelectionCriteria, InspectionSelectionCriteria, m_Criteria)
ZORVA_AGGREGATE_MEMBER(QRModule, Measurements, QRTypes::QRMeasurements, m_Measurements)
ZORVA_AGGREGATE_MEMBER(QRModule, AcquisitionContext, AcquisitionContextSequence, m_AcquisitionContext)
ZORVA_AGGREGATE_OPTIONAL(QRModule, TipImage, TipImage, m_pTipImage)

// The server's allocator: the callback when one is set, else plain construction.
QRModule* Utils::APIAllocators::AllocateQRModule() const
{
    return AllocateDetail::Allocate<QRModule>(m_pfnQRModule, AllocateDetail::Construct<QRModule>);
}

}  // namespace ZORVA
