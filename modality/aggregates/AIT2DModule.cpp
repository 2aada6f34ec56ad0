#include "modality/aggregates/AIT2DModule.h"

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace AggregateDetail {

struct AIT2DModuleParts {
    // The five always-present modules with the four flagged ones between them.
    static auto List()
    {
        return std::make_tuple(Part(&AIT2DModuleParts::m_Series),
                               Part(&AIT2DModuleParts::m_Criteria),
                               Part(&AIT2DModuleParts::m_FrameOfReference, HasFrameOfReference),
                               Part(&AIT2DModuleParts::m_Image),
                               Part(&AIT2DModuleParts::m_FunctionalGroups),
                               Part(&AIT2DModuleParts::m_Overlay, HasOverlayGroup),
                               Part(&AIT2DModuleParts::m_Histogram, HasImageHistogram),
                               Part(&AIT2DModuleParts::m_AcquisitionContext),
                               Part(&AIT2DModuleParts::m_TipImage, HasTipImage));
    }

    AIT2DTypes::AIT2DSeries m_Series;
    InspectionSelectionCriteria m_Criteria;
    Flagged<FrameOfReferenceModule> m_FrameOfReference;
    AIT2DTypes::AIT2DImage m_Image;
    AIT2DTypes::AIT2DFunctionalGroupMacros m_FunctionalGroups;
    Flagged<OverlayPlaneModule> m_Overlay;
    Flagged<ImageHistogramModule> m_Histogram;
    AcquisitionContextSequence m_AcquisitionContext;
    Flagged<TipImage> m_TipImage;
};

}  // namespace AggregateDetail

class AIT2DModule::AIT2DModuleImpl : public AggregateDetail::PartsRecord<AggregateDetail::AIT2DModuleParts> {};

namespace {

const AggregateDetail::PixelFormatSopClasses kAIT2DSopClasses = {GetAIT2D, GetAIT2D32Bit, GetAIT2D64Bit,
                                                                 GetAIT2D32BitFloat};

void StorePlainUID(SopCommonModule& sopCommon) { sopCommon.SetSopClassUID(DcsUniqueIdentifier(GetAIT2D())); }

}  // namespace

AIT2DModule::AIT2DModule() { StorePlainUID(GetSopCommonModule()); }

AIT2DModule::AIT2DModule(const AIT2DModule& module)
    : ScannerCommon(module), AggregateOperations<AIT2DModule, true, true>(), m_pImpl(module.m_pImpl)
{
}

AIT2DModule::~AIT2DModule() { m_pImpl->FreeMemory(); }

AIT2DModule& AIT2DModule::operator=(const AIT2DModule& module)
{
    if (this == &module)
        return *this;
    ScannerCommon::operator=(module);
    m_pImpl = module.m_pImpl;
    return *this;
}

bool AIT2DModule::operator==(const AIT2DModule& module) const
{
    return ScannerCommon::operator==(module) && *m_pImpl == *module.m_pImpl;
}

bool AIT2DModule::operator!=(const AIT2DModule& module) const { return !(*this == module); }

bool AIT2DModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const int nErrors = errorlog.NumErrors();
    const bool bBase = ScannerCommon::SetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, true);
    return bBase && bPart && errorlog.NumErrors() == nErrors;
}

bool AIT2DModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    SelectSopClassUIDForWrite();
    const bool bBase = ScannerCommon::GetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Write(manager, errorlog);
    return bBase && bPart && errorlog.NumErrors() == nErrors;
}

bool AIT2DModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const bool bBase = ScannerCommon::UpdateAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, false);
    return bBase && bPart && errorlog.NumErrors() == nErrors;
}

bool AIT2DModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    bool bResult = ScannerCommon::IsValid(manager, errorlog);
    bResult = m_pImpl->Validate(manager, errorlog) && bResult;
    bResult = AggregateDetail::CheckSopClassUID(GetSopCommonModule(), IsAIT2DSopClassUID,
                                                "SOP Class UID must be for AIT 2D: %s", errorlog) &&
              bResult;
    return bResult && errorlog.NumErrors() == nErrors;
}

bool AIT2DModule::SetSopCommon(const SopCommonModule& module)
{
    ScannerCommon::SetSopCommon(module);
    StorePlainUID(GetSopCommonModule());
    return true;
}

void AIT2DModule::FreeMemory()
{
    ScannerCommon::FreeMemory();
    StorePlainUID(GetSopCommonModule());
    m_pImpl->FreeMemory();
}

bool AIT2DModule::GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return AggregateDetail::GetValidated(*this, manager, errorlog);
}

bool AIT2DModule::SelectSopClassUID(SopCommonModule& sopCommon, const AIT2DTypes::AIT2DImage& image)
{
    return AggregateDetail::SelectByPixelFormat(sopCommon, image, kAIT2DSopClasses);
}

bool AIT2DModule::SelectSopClassUIDForWrite() { return SelectSopClassUID(GetSopCommonModule(), m_pImpl->m_Image); }

#define ZORVA_AIT2D_OPTIONAL(NAME, TYPE, MEMBER)                                                              \
    bool AIT2DModule::Set##NAME(const TYPE& module)                                                          \
    {                                                                                                        \
        m_pImpl->MEMBER.module = module;                                                                     \
        m_pImpl->MEMBER.bPresent = true;                                                                     \
        return true;                                                                                         \
    }                                                                                                        \
    bool AIT2DModule::Get##NAME(TYPE& module) const                                                          \
    {                                                                                                        \
        if (!m_pImpl->MEMBER.bPresent)                                                                       \
            return false;                                                                                    \
        module = m_pImpl->MEMBER.module;                                                                     \
        return true;                                                                                         \
    }                                                                                                        \
    TYPE* AIT2DModule::Get##NAME() { return m_pImpl->MEMBER.Get(); }                                         \
    const TYPE* AIT2DModule::Get##NAME() const { return m_pImpl->MEMBER.Get(); }                             \
    void AIT2DModule::Allocate##NAME() { m_pImpl->MEMBER.bPresent = true; }                                  \
    void AIT2DModule::Delete##NAME() { m_pImpl->MEMBER.Delete(); }

ZORVA_AGGREGATE_MEMBER(AIT2DModule, Series, AIT2DTypes::AIT2DSeries, m_Series)
ZORVA_AGGREGATE_MEMBER(AIT2DModule, InspectionSelectionCriteria, InspectionSelectionCriteria, m_Criteria)
ZORVA_AGGREGATE_MEMBER(AIT2DModule, Image, AIT2DTypes::AIT2DImage, m_Image)
ZORVA_AGGREGATE_MEMBER(AIT2DModule, FunctionalGroupMacros, AIT2DTypes::AIT2DFunctionalGroupMacros,
                       m_FunctionalGroups)
ZORVA_AGGREGATE_MEMBER(AIT2DModule, AcquisitionContext, AcquisitionContextSequence, m_AcquisitionContext)
ZORVA_AIT2D_OPTIONAL(FrameOfReference, FrameOfReferenceModule, m_FrameOfReference)
ZORVA_AIT2D_OPTIONAL(Overlay, OverlayPlaneModule, m_Overlay)
ZORVA_AIT2D_OPTIONAL(ImageHistogram, ImageHistogramModule, m_Histogram)
ZORVA_AIT2D_OPTIONAL(TipImage, TipImage, m_TipImage)

#undef ZORVA_AIT2D_OPTIONAL

AIT2DTypes::AIT2DSeries& AIT2DModule::GetSeriesModule() { return m_pImpl->m_Series; }
const AIT2DTypes::AIT2DSeries& AIT2DModule::GetSeriesModule() const { return m_pImpl->m_Series; }

// The server's allocator: the callback when one is set, else plain construction.
AIT2DModule* Utils::APIAllocators::AllocateAIT2DModule() const
{
    return AllocateDetail::Allocate<AIT2DModule>(m_pfnAIT2DModule, AllocateDetail::Construct<AIT2DModule>);
}

}  // namespace ZORVA
