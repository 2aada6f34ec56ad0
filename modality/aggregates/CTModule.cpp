#include "modality/aggregates/CTModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateMembers.h"
#include "modules/SetCTSopClassUID.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

using AggregateDetail::CopyOptional;
using AggregateDetail::HasAnyOf;
using AggregateDetail::OptionalEqual;
using AggregateDetail::OptionalGet;
using AggregateDetail::ReadOptional;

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
        CopyOptional(m_pDimension, other.m_pDimension);
        m_AcquisitionContext = other.m_AcquisitionContext;
        CopyOptional(m_pTipImage, other.m_pTipImage);
        return *this;
    }
    bool operator==(const CTModuleImpl& other) const
    {
        return m_Series == other.m_Series && m_FrameOfReference == other.m_FrameOfReference &&
               m_Image == other.m_Image && m_Equipment == other.m_Equipment &&
               m_FunctionalGroups == other.m_FunctionalGroups && OptionalEqual(m_pDimension, other.m_pDimension) &&
               m_AcquisitionContext == other.m_AcquisitionContext && OptionalEqual(m_pTipImage, other.m_pTipImage);
    }

    void FreeMemory()
    {
        m_Series.FreeMemory();
        m_FrameOfReference.FreeMemory();
        m_Image.FreeMemory();
        m_Equipment.FreeMemory();
        m_FunctionalGroups.FreeMemory();
        m_AcquisitionContext.FreeMemory();
        m_pDimension.reset();
        m_pTipImage.reset();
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
        ReadOptional(m_pDimension, HasAnyOf(manager, {Tag(0x0020, 0x9221), Tag(0x0020, 0x9222)}), manager, errorlog,
                     bStrict, bResult);
        ReadOptional(m_pTipImage, manager.HasAttribute(Tag(0x4010, 0x1039)), manager, errorlog, bStrict, bResult);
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
        if (m_pDimension)
            bResult = m_pDimension->GetAttributes(manager, errorlog) && bResult;
        if (m_pTipImage)
            bResult = m_pTipImage->GetAttributes(manager, errorlog) && bResult;
        return bResult;
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.IsValid(manager, errorlog);
        bResult = m_FrameOfReference.IsValid(manager, errorlog) && bResult;
        bResult = m_Image.IsValid(manager, errorlog) && bResult;
        bResult = m_Equipment.IsValid(manager, errorlog) && bResult;
        bResult = m_FunctionalGroups.IsValid(manager, errorlog) && bResult;
        bResult = m_AcquisitionContext.IsValid(manager, errorlog) && bResult;
        if (m_pDimension)
            bResult = m_pDimension->IsValid(manager, errorlog) && bResult;
        if (m_pTipImage)
            bResult = m_pTipImage->IsValid(manager, errorlog) && bResult;
        return bResult;
    }

    CTTypes::CTSeries m_Series;
    FrameOfReferenceModule m_FrameOfReference;
    CTTypes::CTImage m_Image;
    XRayEquipmentModule m_Equipment;
    CTTypes::CTMultiframeFunctionalGroups m_FunctionalGroups;
    std::unique_ptr<MultiframeDimensionModule> m_pDimension;
    AcquisitionContextSequence m_AcquisitionContext;
    std::unique_ptr<TipImage> m_pTipImage;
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
    const DcsString strUID = GetSopCommonModule().GetSopClassUID();
    if (!IsCTSopClassUID(strUID)) {
        DcsString strMessage;
        FormatString(strMessage, "SOP Class UID must be for CT: %s", strUID.Get() ? strUID.Get() : "");
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016), strMessage);
        bResult = false;
    }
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
    manager.FreeMemory();
    if (!GetAttributes(manager, errorlog) || !IsValid(manager, errorlog)) {
        manager.FreeMemory();
        return false;
    }
    return true;
}

bool CTModule::SelectSopClassUIDForWrite()
{
    return SetCTSopClassUID(GetSopCommonModule(), m_pImpl->m_Image, m_pImpl->m_Series.GetDataType());
}

#define ZORVA_CT_MEMBER(NAME, TYPE, MEMBER)                                                                   \
    bool CTModule::Set##NAME(const TYPE& module)                                                             \
    {                                                                                                        \
        m_pImpl->MEMBER = module;                                                                            \
        return true;                                                                                         \
    }                                                                                                        \
    bool CTModule::Get##NAME(TYPE& module) const                                                             \
    {                                                                                                        \
        module = m_pImpl->MEMBER;                                                                            \
        return true;                                                                                         \
    }                                                                                                        \
    TYPE& CTModule::Get##NAME() { return m_pImpl->MEMBER; }                                                  \
    const TYPE& CTModule::Get##NAME() const { return m_pImpl->MEMBER; }

#define ZORVA_CT_OPTIONAL(NAME, TYPE, MEMBER)                                                                 \
    bool CTModule::Set##NAME(const TYPE& module)                                                             \
    {                                                                                                        \
        *OptionalGet(m_pImpl->MEMBER, true) = module;                                                        \
        return true;                                                                                         \
    }                                                                                                        \
    bool CTModule::Get##NAME(TYPE& module) const                                                             \
    {                                                                                                        \
        if (!m_pImpl->MEMBER)                                                                                \
            return false;                                                                                    \
        module = *m_pImpl->MEMBER;                                                                           \
        return true;                                                                                         \
    }                                                                                                        \
    TYPE* CTModule::Get##NAME() { return m_pImpl->MEMBER.get(); }                                            \
    const TYPE* CTModule::Get##NAME() const { return m_pImpl->MEMBER.get(); }                                \
    void CTModule::Allocate##NAME() { OptionalGet(m_pImpl->MEMBER, true); }                                  \
    void CTModule::Delete##NAME() { m_pImpl->MEMBER.reset(); }

ZORVA_CT_MEMBER(Series, CTTypes::CTSeries, m_Series)
ZORVA_CT_MEMBER(FrameOfReference, FrameOfReferenceModule, m_FrameOfReference)
ZORVA_CT_MEMBER(XRayEquipment, XRayEquipmentModule, m_Equipment)
ZORVA_CT_MEMBER(Image, CTTypes::CTImage, m_Image)
ZORVA_CT_MEMBER(MultiframeFunctionalGroups, CTTypes::CTMultiframeFunctionalGroups, m_FunctionalGroups)
ZORVA_CT_MEMBER(AcquisitionContext, AcquisitionContextSequence, m_AcquisitionContext)
ZORVA_CT_OPTIONAL(MultiframeDimension, MultiframeDimensionModule, m_pDimension)
ZORVA_CT_OPTIONAL(TipImage, TipImage, m_pTipImage)

#undef ZORVA_CT_MEMBER
#undef ZORVA_CT_OPTIONAL

// The server's allocator: the callback when one is set, else plain construction.
CTModule* Utils::APIAllocators::AllocateCTModule() const
{
    return AllocateDetail::Allocate<CTModule>(m_pfnCTModule, AllocateDetail::Construct<CTModule>);
}

}  // namespace ZORVA
