// The AIT3D functional groups on the shared groups record; the AIT3D part is only that
// each module operation runs its own part also when the base's fails, and that the AIT
// 3D frame type decides where a shared item and a frame's item are checked together.
#include "modality/ait/AIT3DMultiframeFunctionalGroups.h"

#include "modality/FunctionalGroupsRecord.h"

namespace ZORVA {
namespace AIT3DTypes {

class AIT3DMultiframeFunctionalGroups::ImplAIT3DMultiframeFunctionalGroups
    : public FunctionalGroupsRecord<AIT3DMultiframeFunctionalGroupMacros> {
};

namespace {

bool HasFrameType(AIT3DMultiframeFunctionalGroupMacros& item)
{
    return item.GetAIT3DImageFrameType() != nullptr;
}

}  // namespace

AIT3DMultiframeFunctionalGroups::AIT3DMultiframeFunctionalGroups() = default;

AIT3DMultiframeFunctionalGroups::AIT3DMultiframeFunctionalGroups(const AIT3DMultiframeFunctionalGroups& groups) =
    default;

AIT3DMultiframeFunctionalGroups::~AIT3DMultiframeFunctionalGroups() = default;

AIT3DMultiframeFunctionalGroups& AIT3DMultiframeFunctionalGroups::operator=(
    const AIT3DMultiframeFunctionalGroups& groups)
{
    if (this != &groups) {
        MultiframeFunctionalGroupsBase::operator=(groups);
        *m_pGroups = *groups.m_pGroups;
    }
    return *this;
}

bool AIT3DMultiframeFunctionalGroups::operator==(const AIT3DMultiframeFunctionalGroups& groups) const
{
    return MultiframeFunctionalGroupsBase::operator==(groups) && m_pGroups->Equals(*groups.m_pGroups);
}

bool AIT3DMultiframeFunctionalGroups::operator!=(const AIT3DMultiframeFunctionalGroups& groups) const
{
    return !(*this == groups);
}

void AIT3DMultiframeFunctionalGroups::FreeMemory()
{
    MultiframeFunctionalGroupsBase::FreeMemory();
    m_pGroups->FreeMemory();
}

bool AIT3DMultiframeFunctionalGroups::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = MultiframeFunctionalGroupsBase::SetAttributes(manager, errorlog);
    m_pGroups->FreeMemory();
    return m_pGroups->Read(manager, errorlog, true, GetNumberOfFrames()) && bBase;
}

bool AIT3DMultiframeFunctionalGroups::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = MultiframeFunctionalGroupsBase::UpdateAttributes(manager, errorlog);
    return m_pGroups->Read(manager, errorlog, false, GetNumberOfFrames()) && bBase;
}

bool AIT3DMultiframeFunctionalGroups::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = MultiframeFunctionalGroupsBase::GetAttributes(manager, errorlog);
    return m_pGroups->Write(manager, errorlog, GetNumberOfFrames()) && bBase;
}

bool AIT3DMultiframeFunctionalGroups::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = MultiframeFunctionalGroupsBase::IsValid(manager, errorlog);
    return m_pGroups->Validate(manager, errorlog, GetNumberOfFrames(), &HasFrameType) && bBase;
}

bool AIT3DMultiframeFunctionalGroups::SetSharedFunctionalGroups(const AIT3DMultiframeFunctionalGroupMacros& shared)
{
    return m_pGroups->SetShared(shared);
}

bool AIT3DMultiframeFunctionalGroups::GetSharedFunctionalGroups(AIT3DMultiframeFunctionalGroupMacros& shared) const
{
    return m_pGroups->GetShared(shared);
}

AIT3DMultiframeFunctionalGroupMacros* AIT3DMultiframeFunctionalGroups::GetSharedFunctionalGroups()
{
    return m_pGroups->m_pShared.get();
}

const AIT3DMultiframeFunctionalGroupMacros* AIT3DMultiframeFunctionalGroups::GetSharedFunctionalGroups() const
{
    return m_pGroups->m_pShared.get();
}

void AIT3DMultiframeFunctionalGroups::AllocateSharedFunctionalGroups()
{
    m_pGroups->AllocateShared();
}

void AIT3DMultiframeFunctionalGroups::DeleteSharedFunctionalGroups()
{
    m_pGroups->DeleteShared();
}

bool AIT3DMultiframeFunctionalGroups::SetPerFrameFunctionalGroups(
    const Array1D<AIT3DMultiframeFunctionalGroupMacros>& perFrame)
{
    return m_pGroups->SetPerFrame(perFrame);
}

bool AIT3DMultiframeFunctionalGroups::GetPerFrameFunctionalGroups(
    Array1D<AIT3DMultiframeFunctionalGroupMacros>& perFrame) const
{
    return m_pGroups->GetPerFrame(perFrame);
}

Array1D<AIT3DMultiframeFunctionalGroupMacros>& AIT3DMultiframeFunctionalGroups::GetPerFrameFunctionalGroups()
{
    return m_pGroups->m_perFrame;
}

const Array1D<AIT3DMultiframeFunctionalGroupMacros>&
AIT3DMultiframeFunctionalGroups::GetPerFrameFunctionalGroups() const
{
    return m_pGroups->m_perFrame;
}

void AIT3DMultiframeFunctionalGroups::DeletePerFrameFunctionalGroups()
{
    m_pGroups->m_perFrame.FreeMemory();
}

}  // namespace AIT3DTypes
}  // namespace ZORVA
