#include "modality/aggregates/CTModule.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateRules.h"
#include "modality/aggregates/MultiframeOptionals.h"
#include "modules/SetCTSopClassUID.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

class CTModule::CTModuleImpl {
public:
    CTModuleImpl() {}
    CTModuleImpl(const CTModuleImpl& other) { *this = other; }
    // The target is released first, so that its pixel data is gone before the
    // source's is copied.
    CTModuleImpl& operator=(const CTModuleImpl& other)
    {
        if (this == &other)
            return *this;
        FreeMemory();
        m_Series = other.m_Series;
        m_FrameOfReference = other.m_FrameOfReference;
        m_Image = other.m_Image;
        m_Equipment = other.m_Equipment;
        m_FunctionalGroups = other.m_FunctionalGroups;
        m_AcquisitionContext = other.m_AcquisitionContext;
        m_Optionals = other.m_Optionals;
        return *this;
    }
    bool operator==(const CTModuleImpl& other) const
    {
        return m_Series == other.m_Series && m_FrameOfReference == other.m_FrameOfReference &&
               m_Image == other.m_Image && m_Equipment == other.m_Equipment &&
               m_FunctionalGroups == other.m_FunctionalGroups && m_AcquisitionContext == other.m_AcquisitionContext &&
               m_Optionals == other.m_Optionals;
    }

    void FreeMemory()
    {
        m_Series.FreeMemory();
        m_FrameOfReference.FreeMemory();
        m_Image.FreeMemory();
        m_Equipment.FreeMemory();
        m_FunctionalGroups.FreeMemory();
        m_AcquisitionContext.FreeMemory();
        m_Optionals.FreeMemory();
    }

    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        bool bResult = true;
        if (bStrict) {
            bResult = m_Series.SetAttributes(manager, errorlog) && bResult;
            bResult = m_FrameOfReference.SetAttributes(manager, errorlog) && bResult;
            bResult = m_Image.SetAttributes(manager, errorlog) && bResult;
            bResult = m_Equipment.SetAttributes(manager, errorlog) && bResult;
            bResult = m_FunctionalGroups.SetAttributes(manager, errorlog) && bResult;
            bResult = m_AcquisitionContext.SetAttributes(manager, errorlog) && bResult;
        } else {
            bResult = m_Series.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_FrameOfReference.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_Image.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_Equipment.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_FunctionalGroups.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_AcquisitionContext.UpdateAttributes(manager, errorlog) && bResult;
        }
        m_Optionals.Read(manager, errorlog, bStrict, bResult);
        return bResult;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.GetAttributes(manager, errorlog);
        bResult = m_FrameOfReference.GetAttributes(manager, errorlog) && bResult;
        bResult = m_Image.GetAttributes(manager, errorlog) && bResult;
        bResult = m_Equipment.GetAttributes(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.GetAttributes(manager, errorlog) && bResult;
        bResult = m_AcquisitionContext.GetAttributes(manager, errorlog) && bResult;
        return m_Optionals.Write(manager, errorlog, bResult);
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.IsValid(manager, errorlog);
        bResult = m_FrameOfReference.IsValid(manager, errorlog) && bResult;
        bResult = m_Image.IsValid(manager, errorlog) && bResult;
        bResult = AggregateDetail::CheckFramesOfPixelData(m_FunctionalGroups.GetNumberOfFrames(), m_Image, errorlog) &&
                  bResult;
        bResult = m_Equipment.IsValid(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.IsValid(manager, errorlog) && bResult;
        bResult = m_AcquisitionContext.IsValid(manager, errorlog) && bResult;
        return m_Optionals.Validate(manager, errorlog, bResult);
    }

    CTTypes::CTSeries m_Series;
    FrameOfReferenceModule m_FrameOfReference;
    CTTypes::CTImage m_Image;
    XRayEquipmentModule m_Equipment;
    CTTypes::CTMultiframeFunctionalGroups m_FunctionalGroups;
    AcquisitionContextSequence m_AcquisitionContext;
    AggregateDetail::MultiframeOptionals m_Optionals;
};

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
ZORVA_AGGREGATE_MULTIFRAME_OPTIONALS(CTModule, m_Optionals)

// The server's allocator: the callback when one is set, else plain construction.
CTModule* Utils::APIAllocators::AllocateCTModule() const
{
    return AllocateDetail::Allocate<CTModule>(m_pfnCTModule, AllocateDetail::Construct<CTModule>);
}

}  // namespace ZORVA
