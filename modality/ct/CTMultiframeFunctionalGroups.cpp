// The CT functional groups on the shared groups record; the CT part is only that each
// module operation stops when the base's fails, and that the CT frame type decides
// where a shared item and a frame's item are checked together.
#include "modality/ct/CTMultiframeFunctionalGroups.h"

#include "modality/FunctionalGroupsRecord.h"

namespace ZORVA {
namespace CTTypes {

class CTMultiframeFunctionalGroups::ImplCTMultiframeFunctionalGroups
    : public FunctionalGroupsRecord<CTMultiframeFunctionalGroupMacros> {
};

namespace {

bool HasFrameType(CTMultiframeFunctionalGroupMacros& item)
{
    return item.GetCTImageFrameType() != nullptr;
}

}  // namespace

CTMultiframeFunctionalGroups::CTMultiframeFunctionalGroups() = default;

CTMultiframeFunctionalGroups::CTMultiframeFunctionalGroups(const CTMultiframeFunctionalGroups& groups) = default;

CTMultiframeFunctionalGroups::~CTMultiframeFunctionalGroups() = default;

CTMultiframeFunctionalGroups& CTMultiframeFunctionalGroups::operator=(const CTMultiframeFunctionalGroups& groups)
{
    if (this != &groups) {
        MultiframeFunctionalGroupsBase::operator=(groups);
        *m_pGroups = *groups.m_pGroups;
    }
    return *this;
}

bool CTMultiframeFunctionalGroups::operator==(const CTMultiframeFunctionalGroups& groups) const
{
    return MultiframeFunctionalGroupsBase::operator==(groups) && m_pGroups->Equals(*groups.m_pGroups);
}

bool CTMultiframeFunctionalGroups::operator!=(const CTMultiframeFunctionalGroups& groups) const
{
    return !(*this == groups);
}

void CTMultiframeFunctionalGroups::FreeMemory()
{
    MultiframeFunctionalGroupsBase::FreeMemory();
    m_pGroups->FreeMemory();
}

bool CTMultiframeFunctionalGroups::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!MultiframeFunctionalGroupsBase::SetAttributes(manager, errorlog))
        return false;
    m_pGroups->FreeMemory();
    return m_pGroups->Read(manager, errorlog, true, GetNumberOfFrames());
}

bool CTMultiframeFunctionalGroups::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!MultiframeFunctionalGroupsBase::UpdateAttributes(manager, errorlog))
        return false;
    return m_pGroups->Read(manager, errorlog, false, GetNumberOfFrames());
}

bool CTMultiframeFunctionalGroups::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!MultiframeFunctionalGroupsBase::GetAttributes(manager, errorlog))
        return false;
    return m_pGroups->Write(manager, errorlog, GetNumberOfFrames());
}

bool CTMultiframeFunctionalGroups::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!MultiframeFunctionalGroupsBase::IsValid(manager, errorlog))
        return false;
    return m_pGroups->Validate(manager, errorlog, GetNumberOfFrames(), &HasFrameType);
}

bool CTMultiframeFunctionalGroups::SetSharedFunctionalGroups(const CTMultiframeFunctionalGroupMacros& shared)
{
    return m_pGroups->SetShared(shared);
}

bool CTMultiframeFunctionalGroups::GetSharedFunctionalGroups(CTMultiframeFunctionalGroupMacros& shared) const
{
    return m_pGroups->GetShared(shared);
}

CTMultiframeFunctionalGroupMacros* CTMultiframeFunctionalGroups::GetSharedFunctionalGroups()
{
    return m_pGroups->m_pShared.get();
}

const CTMultiframeFunctionalGroupMacros* CTMultiframeFunctionalGroups::GetSharedFunctionalGroups() const
{
    return m_pGroups->m_pShared.get();
}

void CTMultiframeFunctionalGroups::AllocateSharedFunctionalGroups()
{
    m_pGroups->AllocateShared();
}

void CTMultiframeFunctionalGroups::DeleteSharedFunctionalGroups()
{
    m_pGroups->DeleteShared();
}

bool CTMultiframeFunctionalGroups::SetPerFrameFunctionalGroups(
    const Array1D<CTMultiframeFunctionalGroupMacros>& perFrame)
{
    return m_pGroups->SetPerFrame(perFrame);
}

bool CTMultiframeFunctionalGroups::GetPerFrameFunctionalGroups(
    Array1D<CTMultiframeFunctionalGroupMacros>& perFrame) const
{
    return m_pGroups->GetPerFrame(perFrame);
}

Array1D<CTMultiframeFunctionalGroupMacros>& CTMultiframeFunctionalGroups::GetPerFrameFunctionalGroups()
{
    return m_pGroups->m_perFrame;
}

const Array1D<CTMultiframeFunctionalGroupMacros>& CTMultiframeFunctionalGroups::GetPerFrameFunctionalGroups() const
{
    return m_pGroups->m_perFrame;
}

void CTMultiframeFunctionalGroups::DeletePerFrameFunctionalGroups()
{
    m_pGroups->m_perFrame.FreeMemory();
}

}  // namespace CTTypes
}  // namespace ZORVA
