#include "modality/aggregates/AIT3DModule.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateRules.h"
#include "modality/aggregates/MultiframeOptionals.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

class AIT3DModule::AIT3DModuleImpl {
public:
    AIT3DModuleImpl() {}
    AIT3DModuleImpl(const AIT3DModuleImpl& other) { *this = other; }
    // Releases this record, then copies the source's modules.
    AIT3DModuleImpl& operator=(const AIT3DModuleImpl& other)
    {
        if (this == &other)
            return *this;
        FreeMemory();
        m_Series = other.m_Series;
        m_Criteria = other.m_Criteria;
        m_FrameOfReference = other.m_FrameOfReference;
        m_FunctionalGroups = other.m_FunctionalGroups;
        m_AcquisitionContext = other.m_AcquisitionContext;
        m_Image = other.m_Image;
        m_Optionals = other.m_Optionals;
        return *this;
    }
    bool operator==(const AIT3DModuleImpl& other) const
    {
        return m_Series == other.m_Series && m_Criteria == other.m_Criteria &&
               m_FrameOfReference == other.m_FrameOfReference && m_FunctionalGroups == other.m_FunctionalGroups &&
               m_AcquisitionContext == other.m_AcquisitionContext && m_Image == other.m_Image &&
               m_Optionals == other.m_Optionals;
    }

    void FreeMemory()
    {
        m_Series.FreeMemory();
        m_Criteria.FreeMemory();
        m_FrameOfReference.FreeMemory();
        m_FunctionalGroups.FreeMemory();
        m_AcquisitionContext.FreeMemory();
        m_Image.FreeMemory();
        m_Optionals.FreeMemory();
    }

    // The strict read starts from a released record; the lenient one reads over it.
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        if (bStrict)
            FreeMemory();
        auto read = [&](auto& module) {
            return bStrict ? module.SetAttributes(manager, errorlog) : module.UpdateAttributes(manager, errorlog);
        };
        bool bResult = read(m_Series);
        bResult = read(m_Criteria) && bResult;
        bResult = read(m_FrameOfReference) && bResult;
        bResult = read(m_FunctionalGroups) && bResult;
        bResult = read(m_AcquisitionContext) && bResult;
        bResult = read(m_Image) && bResult;
        m_Optionals.Read(manager, errorlog, bStrict, bResult);
        return bResult;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.GetAttributes(manager, errorlog);
        bResult = m_Criteria.GetAttributes(manager, errorlog) && bResult;
        bResult = m_FrameOfReference.GetAttributes(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.GetAttributes(manager, errorlog) && bResult;
        bResult = m_AcquisitionContext.GetAttributes(manager, errorlog) && bResult;
        bResult = m_Image.GetAttributes(manager, errorlog) && bResult;
        return m_Optionals.Write(manager, errorlog, bResult);
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.IsValid(manager, errorlog);
        bResult = m_Criteria.IsValid(manager, errorlog) && bResult;
        bResult = m_FrameOfReference.IsValid(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.IsValid(manager, errorlog) && bResult;
        bResult = m_AcquisitionContext.IsValid(manager, errorlog) && bResult;
        bResult = m_Image.IsValid(manager, errorlog) && bResult;
        bResult = AggregateDetail::CheckFramesOfPixelData(m_FunctionalGroups.GetNumberOfFrames(), m_Image, errorlog) &&
                  bResult;
        return m_Optionals.Validate(manager, errorlog, bResult);
    }

    AIT3DTypes::AIT3DSeries m_Series;
    InspectionSelectionCriteria m_Criteria;
    FrameOfReferenceModule m_FrameOfReference;
    AIT3DTypes::AIT3DMultiframeFunctionalGroups m_FunctionalGroups;
    AcquisitionContextSequence m_AcquisitionContext;
    AIT3DTypes::AIT3DImage m_Image;
    AggregateDetail::MultiframeOptionals m_Optionals;
};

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
ZORVA_AGGREGATE_MULTIFRAME_OPTIONALS(AIT3DModule, m_Optionals)

// The server's allocator: the callback when one is set, else plain construction.
AIT3DModule* Utils::APIAllocators::AllocateAIT3DModule() const
{
    return AllocateDetail::Allocate<AIT3DModule>(m_pfnAIT3DModule, AllocateDetail::Construct<AIT3DModule>);
}

}  // namespace ZORVA
