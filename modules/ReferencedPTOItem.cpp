// The referenced PTO item's value class.
#include "modules/ReferencedPTOItem.h"

namespace ZORVA {
namespace TDRTypes {

class ReferencedPotentialThreatObject::PTOItem::ImplPTOItem {
public:
    ImplPTOItem() { m_vReferences.SetSize(1, false); }  // a failed allocation leaves the list empty

    uint16_t m_nPotentialThreatObjectID = 0;        // (4010,1010)
    Array1D<SopInstanceReference> m_vReferences;     // (4010,1077)
};

typedef ReferencedPotentialThreatObject::PTOItem PTOItem;

PTOItem::PTOItem() = default;

PTOItem::PTOItem(const PTOItem& item) = default;

PTOItem::~PTOItem() = default;

PTOItem& PTOItem::operator=(const PTOItem& item)
{
    if (this != &item) {
        m_pImpl->m_nPotentialThreatObjectID = item.m_pImpl->m_nPotentialThreatObjectID;
        m_pImpl->m_vReferences = item.m_pImpl->m_vReferences;
    }
    return *this;
}

bool PTOItem::operator==(const PTOItem& item) const
{
    const Array1D<SopInstanceReference>& mine = m_pImpl->m_vReferences;
    const Array1D<SopInstanceReference>& theirs = item.m_pImpl->m_vReferences;
    if (m_pImpl->m_nPotentialThreatObjectID != item.m_pImpl->m_nPotentialThreatObjectID ||
        mine.GetSize() != theirs.GetSize())
        return false;
    for (uint32_t i = 0; i < mine.GetSize(); ++i)
        if (mine[i] != theirs[i])
            return false;
    return true;
}

bool PTOItem::operator!=(const PTOItem& item) const
{
    return !(*this == item);
}

void PTOItem::FreeMemory()
{
    m_pImpl = ImplHolder<ImplPTOItem>();
}

bool PTOItem::SetPotentialThreatObjectID(uint16_t nID)
{
    m_pImpl->m_nPotentialThreatObjectID = nID;
    return true;
}

uint16_t PTOItem::GetPotentialThreatObjectID() const
{
    return m_pImpl->m_nPotentialThreatObjectID;
}

uint16_t& PTOItem::GetPotentialThreatObjectIDRef()
{
    return m_pImpl->m_nPotentialThreatObjectID;
}

const uint16_t& PTOItem::GetPotentialThreatObjectIDRef() const
{
    return m_pImpl->m_nPotentialThreatObjectID;
}

bool PTOItem::SetReferencedTDRInstance(const SopInstanceReference& reference)
{
    if (m_pImpl->m_vReferences.GetSize() == 0)
        return false;
    m_pImpl->m_vReferences[0] = reference;
    return true;
}

bool PTOItem::GetReferencedTDRInstance(SopInstanceReference& reference) const
{
    if (m_pImpl->m_vReferences.GetSize() == 0)
        return false;
    reference = m_pImpl->m_vReferences[0];
    return true;
}

SopInstanceReference& PTOItem::GetReferencedTDRInstance()
{
    Array1D<SopInstanceReference>& references = m_pImpl->m_vReferences;
    if (references.GetSize() == 0 && !references.SetSize(1, false)) {
        static SopInstanceReference spare;  // out of memory: a scratch element, never part of the list
        spare = SopInstanceReference();
        return spare;
    }
    return references[0];
}

const SopInstanceReference& PTOItem::GetReferencedTDRInstance() const
{
    static const SopInstanceReference empty;
    return m_pImpl->m_vReferences.GetSize() == 0 ? empty : m_pImpl->m_vReferences[0];
}

Array1D<SopInstanceReference>& PTOItem::GetReferencedTDRInstances()
{
    return m_pImpl->m_vReferences;
}

const Array1D<SopInstanceReference>& PTOItem::GetReferencedTDRInstances() const
{
    return m_pImpl->m_vReferences;
}

}  // namespace TDRTypes
}  // namespace ZORVA
