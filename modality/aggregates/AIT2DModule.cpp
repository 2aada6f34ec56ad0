#include "modality/aggregates/AIT2DModule.h"

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateMembers.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace {

// An optional member held by value under a presence flag.
template <class T>
struct Flagged {
    bool bPresent = false;
    T module;

    bool operator==(const Flagged& other) const
    {
        if (bPresent != other.bPresent)
            return false;
        return !bPresent || module == other.module;
    }
    void Delete()
    {
        bPresent = false;
        module.FreeMemory();
    }
    T* Get() { return bPresent ? &module : nullptr; }
    const T* Get() const { return bPresent ? &module : nullptr; }

    // Read when triggered: marked present, read, result and-ed in.
    void Read(bool bTriggered, AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool& bResult)
    {
        if (!bTriggered)
            return;
        bPresent = true;
        bResult = (bStrict ? module.SetAttributes(manager, errorlog) : module.UpdateAttributes(manager, errorlog)) &&
                  bResult;
    }
    void Write(AttributeManager& manager, ErrorLog& errorlog, bool& bResult)
    {
        if (bPresent)
            bResult = module.GetAttributes(manager, errorlog) && bResult;
    }
    void Validate(AttributeManager& manager, ErrorLog& errorlog, bool& bResult)
    {
        if (bPresent)
            bResult = module.IsValid(manager, errorlog) && bResult;
    }
};

}  // namespace

class AIT2DModule::AIT2DModuleImpl {
public:
    bool operator==(const AIT2DModuleImpl& other) const
    {
        return m_Series == other.m_Series && m_Criteria == other.m_Criteria &&
               m_FrameOfReference == other.m_FrameOfReference && m_Image == other.m_Image &&
               m_FunctionalGroups == other.m_FunctionalGroups && m_Overlay == other.m_Overlay &&
               m_Histogram == other.m_Histogram && m_AcquisitionContext == other.m_AcquisitionContext &&
               m_TipImage == other.m_TipImage;
    }

    void FreeMemory()
    {
        m_Series.FreeMemory();
        m_Criteria.FreeMemory();
        m_FrameOfReference.Delete();
        m_Image.FreeMemory();
        m_FunctionalGroups.FreeMemory();
        m_Overlay.Delete();
        m_Histogram.Delete();
        m_AcquisitionContext.FreeMemory();
        m_TipImage.Delete();
    }

    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        using AggregateDetail::HasAnyOf;
        bool bResult = true;
        if (bStrict) {
            bResult = m_Series.SetAttributes(manager, errorlog) && bResult;
            bResult = m_Criteria.SetAttributes(manager, errorlog) && bResult;
        } else {
            bResult = m_Series.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_Criteria.UpdateAttributes(manager, errorlog) && bResult;
        }
        m_FrameOfReference.Read(HasAnyOf(manager, {Tag(0x0020, 0x0052), Tag(0x0020, 0x1040)}), manager, errorlog,
                                bStrict, bResult);
        if (bStrict) {
            bResult = m_Image.SetAttributes(manager, errorlog) && bResult;
            bResult = m_FunctionalGroups.SetAttributes(manager, errorlog) && bResult;
        } else {
            bResult = m_Image.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_FunctionalGroups.UpdateAttributes(manager, errorlog) && bResult;
        }
        m_Overlay.Read(manager.HasOverlayGroup(), manager, errorlog, bStrict, bResult);
        m_Histogram.Read(manager.HasAttribute(Tag(0x0060, 0x3000)), manager, errorlog, bStrict, bResult);
        if (bStrict)
            bResult = m_AcquisitionContext.SetAttributes(manager, errorlog) && bResult;
        else
            bResult = m_AcquisitionContext.UpdateAttributes(manager, errorlog) && bResult;
        m_TipImage.Read(manager.HasAttribute(Tag(0x4010, 0x1039)), manager, errorlog, bStrict, bResult);
        return bResult;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.GetAttributes(manager, errorlog);
        bResult = m_Criteria.GetAttributes(manager, errorlog) && bResult;
        m_FrameOfReference.Write(manager, errorlog, bResult);
        bResult = m_Image.GetAttributes(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.GetAttributes(manager, errorlog) && bResult;
        m_Overlay.Write(manager, errorlog, bResult);
        m_Histogram.Write(manager, errorlog, bResult);
        bResult = m_AcquisitionContext.GetAttributes(manager, errorlog) && bResult;
        m_TipImage.Write(manager, errorlog, bResult);
        return bResult;
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.IsValid(manager, errorlog);
        bResult = m_Criteria.IsValid(manager, errorlog) && bResult;
        m_FrameOfReference.Validate(manager, errorlog, bResult);
        bResult = m_Image.IsValid(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.IsValid(manager, errorlog) && bResult;
        m_Overlay.Validate(manager, errorlog, bResult);
        m_Histogram.Validate(manager, errorlog, bResult);
        bResult = m_AcquisitionContext.IsValid(manager, errorlog) && bResult;
        m_TipImage.Validate(manager, errorlog, bResult);
        return bResult;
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
