#include "modality/aggregates/AIT3DModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace AggregateDetail {

struct AIT3DModuleParts {
    // The six always-present modules, then the multiframe dimension and the TIP
    // image when the object has them; validation checks the frame count of the
    // pixel data after the image.
    static auto List()
    {
        return std::make_tuple(Part(&AIT3DModuleParts::m_Series),
                               Part(&AIT3DModuleParts::m_Criteria),
                               Part(&AIT3DModuleParts::m_FrameOfReference),
                               Part(&AIT3DModuleParts::m_FunctionalGroups),
                               Part(&AIT3DModuleParts::m_AcquisitionContext),
                               Part(&AIT3DModuleParts::m_Image),
                               ValidationStep(&CheckFramesOfRecord<AIT3DModuleParts>),
                               Part(&AIT3DModuleParts::m_pDimension, HasMultiframeDimension),
                               Part(&AIT3DModuleParts::m_pTipImage, HasTipImage));
    }

    AIT3DTypes::AIT3DSeries m_Series;
    InspectionSelectionCriteria m_Criteria;
    FrameOfReferenceModule m_FrameOfReference;
    AIT3DTypes::AIT3DMultiframeFunctionalGroups m_FunctionalGroups;
    AcquisitionContextSequence m_AcquisitionContext;
    AIT3DTypes::AIT3DImage m_Image;
    std::unique_ptr<MultiframeDimensionModule> m_pDimension;
    std::unique_ptr<TipImage> m_pTipImage;
};

}  // namespace AggregateDetail

class AIT3DModule::AIT3DModuleImpl : public AggregateDetail::PartsRecord<AggregateDetail::AIT3DModuleParts> {};

namespace {

const AggregateDetail::PixelFormatSopClasses kAIT3DSopClasses = {GetAIT3D, GetAIT3D32Bit, GetAIT3D64Bit,
                                                                 GetAIT3D32BitFloat};

void StorePlainUID(SopCommonModule& sopCommon) { sopCommon.SetSopClassUID(DcsUniqueIdentifier(GetAIT3D())); }

}  // namespace

AIT3DModule::AIT3DModule() { StorePlainUID(GetSopCommonModule()); }

AIT3DModule::AIT3DModule(const AIT3DModule& module)
    : ScannerCommon(module), AggregateOperations<AIT3DModule, true, true>(), m_pImpl(module.m_pImpl)
{
}

AIT3DModule::~AIT3DModule() {}

AIT3DModule& AIT3DModule::operator=(const AIT3DModule& module)
{
    if (this == &module)
        return *this;
    ScannerCommon::operator=(module);
    *m_pImpl = *module.m_pImpl;
    return *this;
}

bool AIT3DModule::operator==(const AIT3DModule& module) const
{
    return ScannerCommon::operator==(module) && *m_pImpl == *module.m_pImpl;
}

bool AIT3DModule::operator!=(const AIT3DModule& module) const { return !(*this == module); }

bool AIT3DModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const bool bBase = ScannerCommon::SetAttributes(manager, errorlog);
    // The strict read of the AIT3D part starts from a released record.
    m_pImpl->FreeMemory();
    const bool bPart = m_pImpl->Read(manager, errorlog, true);
    return bBase && bPart;
}

bool AIT3DModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    SelectSopClassUIDForWrite();
    const bool bBase = ScannerCommon::GetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Write(manager, errorlog);
    return bBase && bPart;
}

bool AIT3DModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::UpdateAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, false);
    return bBase && bPart;
}

bool AIT3DModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = ScannerCommon::IsValid(manager, errorlog);
    bResult = m_pImpl->Validate(manager, errorlog) && bResult;
    bResult = AggregateDetail::CheckSopClassUID(GetSopCommonModule(), IsAIT3DSopClassUID,
                                                "SOP Class UID must be for AIT 3D: %s", errorlog) &&
              bResult;
    return bResult;
}

void AIT3DModule::FreeMemory()
{
    ScannerCommon::FreeMemory();
    m_pImpl->FreeMemory();
    StorePlainUID(GetSopCommonModule());
}

bool AIT3DModule::GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return AggregateDetail::GetValidated(*this, manager, errorlog);
}

bool AIT3DModule::SelectSopClassUID(SopCommonModule& sopCommon, const AIT3DTypes::AIT3DImage& image)
{
    return AggregateDetail::SelectByPixelFormat(sopCommon, image, kAIT3DSopClasses);
}

bool AIT3DModule::SelectSopClassUIDForWrite() { return SelectSopClassUID(GetSopCommonModule(), m_pImpl->m_Image); }

ZORVA_AGGREGATE_MEMBER(AIT3DModule, Series, AIT3DTypes::AIT3DSeries, m_Series)
ZORVA_AGGREGATE_MEMBER(AIT3DModule, InspectionSelectionCriteria, InspectionSelectionCriteria, m_Criteria)
ZORVA_AGGREGATE_MEMBER(AIT3DModule, FrameOfReference, FrameOfReferenceModule, m_FrameOfReference)
ZORVA_AGGREGATE_MEMBER(AIT3DModule, MultiframeFunctionalGroups, AIT3DTypes::AIT3DMultiframeFunctionalGroups,
                       m_FunctionalGroups)
ZORVA_AGGREGATE_MEMBER(AIT3DModule, AcquisitionContext, AcquisitionContextSequence, m_AcquisitionContext)
ZORVA_AGGREGATE_MEMBER(AIT3DModule, Image, AIT3DTypes::AIT3DImage, m_Image)
ZORVA_AGGREGATE_OPTIONAL(AIT3DModule, MultiframeDimension, MultiframeDimensionModule, m_pDimension)
ZORVA_AGGREGATE_OPTIONAL(AIT3DModule, TipImage, TipImage, m_pTipImage)

// The server's allocator: the callback when one is set, else plain construction.
AIT3DModule* Utils::APIAllocators::AllocateAIT3DModule() const
{
    return AllocateDetail::Allocate<AIT3DModule>(m_pfnAIT3DModule, AllocateDetail::Construct<AIT3DModule>);
}

}  // namespace ZORVA
