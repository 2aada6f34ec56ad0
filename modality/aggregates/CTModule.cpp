#include "modality/aggregates/CTModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modality/aggregates/AggregateRules.h"
#include "modality/ct/SetCTSopClassUID.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace AggregateDetail {

struct CTModuleParts {
    // The six always-present modules, then the multiframe dimension and the TIP
    // image when the object has them; validation checks the frame count of the
    // pixel data after the image.
    static auto List()
    {
        return std::make_tuple(Part(&CTModuleParts::m_Series),
                               Part(&CTModuleParts::m_FrameOfReference),
                               Part(&CTModuleParts::m_Image),
                               ValidationStep(&CheckFramesOfRecord<CTModuleParts>),
                               Part(&CTModuleParts::m_Equipment),
                               Part(&CTModuleParts::m_FunctionalGroups),
                               Part(&CTModuleParts::m_AcquisitionContext),
                               Part(&CTModuleParts::m_pDimension, HasMultiframeDimension),
                               Part(&CTModuleParts::m_pTipImage, HasTipImage));
    }

    CTTypes::CTSeries m_Series;
    FrameOfReferenceModule m_FrameOfReference;
    CTTypes::CTImage m_Image;
    XRayEquipmentModule m_Equipment;
    CTTypes::CTMultiframeFunctionalGroups m_FunctionalGroups;
    AcquisitionContextSequence m_AcquisitionContext;
    std::unique_ptr<MultiframeDimensionModule> m_pDimension;
    std::unique_ptr<TipImage> m_pTipImage;
};

}  // namespace AggregateDetail

class CTModule::CTModuleImpl : public AggregateDetail::PartsRecord<AggregateDetail::CTModuleParts> {};

namespace {

void StorePlainUID(SopCommonModule& sopCommon) { sopCommon.SetSopClassUID(DcsUniqueIdentifier(GetCT())); }

}  // namespace

CTModule::CTModule() { StorePlainUID(GetSopCommonModule()); }

CTModule::CTModule(const CTModule& module)
    : ScannerCommon(module), AggregateOperations<CTModule, true, true>(), m_pImpl(module.m_pImpl)
{
}

CTModule::~CTModule() {}

CTModule& CTModule::operator=(const CTModule& module)
{
    if (this == &module)
        return *this;
    FreeMemory();
    ScannerCommon::operator=(module);
    *m_pImpl = *module.m_pImpl;
    return *this;
}

bool CTModule::operator==(const CTModule& module) const
{
    return ScannerCommon::operator==(module) && *m_pImpl == *module.m_pImpl;
}

bool CTModule::operator!=(const CTModule& module) const { return !(*this == module); }

bool CTModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const bool bBase = ScannerCommon::SetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, true);
    return bBase && bPart;
}

bool CTModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    SelectSopClassUIDForWrite();
    const bool bBase = ScannerCommon::GetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Write(manager, errorlog);
    return bBase && bPart;
}

bool CTModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::UpdateAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, false);
    return bBase && bPart;
}

bool CTModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = ScannerCommon::IsValid(manager, errorlog);
    bResult = m_pImpl->Validate(manager, errorlog) && bResult;
    bResult = AggregateDetail::CheckSopClassUID(GetSopCommonModule(), IsCTSopClassUID,
                                                "SOP Class UID must be for CT: %s", errorlog) &&
              bResult;
    return bResult;
}

void CTModule::FreeMemory()
{
    ScannerCommon::FreeMemory();
    m_pImpl->FreeMemory();
    StorePlainUID(GetSopCommonModule());
}

bool CTModule::GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return AggregateDetail::GetValidated(*this, manager, errorlog);
}

bool CTModule::SelectSopClassUIDForWrite()
{
    return SetCTSopClassUID(GetSopCommonModule(), m_pImpl->m_Image, m_pImpl->m_Series.GetDataType());
}

ZORVA_AGGREGATE_MEMBER(CTModule, Series, CTTypes::CTSeries, m_Series)
ZORVA_AGGREGATE_MEMBER(CTModule, FrameOfReference, FrameOfReferenceModule, m_FrameOfReference)
ZORVA_AGGREGATE_MEMBER(CTModule, XRayEquipment, XRayEquipmentModule, m_Equipment)
ZORVA_AGGREGATE_MEMBER(CTModule, Image, CTTypes::CTImage, m_Image)
ZORVA_AGGREGATE_MEMBER(CTModule, MultiframeFunctionalGroups, CTTypes::CTMultiframeFunctionalGroups, m_FunctionalGroups)
ZORVA_AGGREGATE_MEMBER(CTModule, AcquisitionContext, AcquisitionContextSequence, m_AcquisitionContext)
ZORVA_AGGREGATE_OPTIONAL(CTModule, MultiframeDimension, MultiframeDimensionModule, m_pDimension)
ZORVA_AGGREGATE_OPTIONAL(CTModule, TipImage, TipImage, m_pTipImage)

// The server's allocator: the callback when one is set, else plain construction.
CTModule* Utils::APIAllocators::AllocateCTModule() const
{
    return AllocateDetail::Allocate<CTModule>(m_pfnCTModule, AllocateDetail::Construct<CTModule>);
}

}  // namespace ZORVA
