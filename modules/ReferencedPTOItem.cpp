// The referenced potential threat object module and its item.
#include "modules/ReferencedPTOItem.h"

#include "modules/AttributeAccess.h"

namespace ZORVA {
namespace TDRTypes {

class ReferencedPotentialThreatObject::PTOItem::ImplPTOItem {
public:
    ImplPTOItem() { m_vReferences.SetSize(1, false); }  // a failed allocation leaves the list empty

    uint16_t m_nPotentialThreatObjectID = 0;        // (4010,1010)
    Array1D<SopInstanceReference> m_vReferences;     // (4010,1077)
};

typedef ReferencedPotentialThreatObject::PTOItem PTOItem;

namespace {

const TagInfo kReferencedPTOSequence(Tag(0x4010, 0x1076), "Referenced PTO Sequence", "SQ");
const TagInfo kPotentialThreatObjectID(Tag(0x4010, 0x1010), "Potential Threat Object ID", "US");
const TagInfo kReferencedTDRInstanceSequence(Tag(0x4010, 0x1077), "Referenced TDR Instance Sequence", "SQ");

}  // namespace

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
    return m_pImpl->m_nPotentialThreatObjectID == item.m_pImpl->m_nPotentialThreatObjectID &&
           m_pImpl->m_vReferences == item.m_pImpl->m_vReferences;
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
        return m_pImpl->m_vReferences.Add(reference);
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

bool PTOItem::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    AttributeUnsignedInt16Bit* pID = nullptr;
    uint16_t nID = 0;
    if (GetAttributeValue<uint16_t>(pID, nID, kPotentialThreatObjectID, manager, nullptr, errorlog, bStrict, false) ==
        enumAttributeRead)
        m_pImpl->m_nPotentialThreatObjectID = nID;
    // The references are read strictly whatever the mode of the item's read.
    AttributeSequence* pSequence = nullptr;
    GetAttributeSequence<SopInstanceReference>(pSequence, m_pImpl->m_vReferences, kReferencedTDRInstanceSequence,
                                               manager, nullptr, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool PTOItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool PTOItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool PTOItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    SetAttributeValue<uint16_t>(m_pImpl->m_nPotentialThreatObjectID, kPotentialThreatObjectID, manager,
                                kPotentialThreatObjectID.GetName(), errorlog);
    SetAttributeSequence<SopInstanceReference>(m_pImpl->m_vReferences, kReferencedTDRInstanceSequence, manager,
                                               errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool PTOItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kReferencedTDRInstanceSequence.GetTag());
    Array1D<SopInstanceReference>& references = m_pImpl->m_vReferences;
    for (uint32_t i = 0; i < references.GetSize(); ++i)
        references[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

// ---- The module ---------------------------------------------------------------------

ReferencedPotentialThreatObject::ReferencedPotentialThreatObject() = default;

ReferencedPotentialThreatObject::ReferencedPotentialThreatObject(const ReferencedPotentialThreatObject& module) =
    default;

ReferencedPotentialThreatObject::~ReferencedPotentialThreatObject() = default;

ReferencedPotentialThreatObject& ReferencedPotentialThreatObject::operator=(
    const ReferencedPotentialThreatObject& module)
{
    if (this != &module)
        *m_pItems = *module.m_pItems;
    return *this;
}

bool ReferencedPotentialThreatObject::operator==(const ReferencedPotentialThreatObject& module) const
{
    return *m_pItems == *module.m_pItems;
}

bool ReferencedPotentialThreatObject::operator!=(const ReferencedPotentialThreatObject& module) const
{
    return !(*this == module);
}

void ReferencedPotentialThreatObject::FreeMemory()
{
    m_pItems = ImplHolder<Array1D<PTOItem>>();
}

bool ReferencedPotentialThreatObject::SetReferencedPTOs(const Array1D<PTOItem>& items)
{
    *m_pItems = items;
    return true;
}

bool ReferencedPotentialThreatObject::GetReferencedPTOs(Array1D<PTOItem>& items) const
{
    items = *m_pItems;
    return true;
}

Array1D<PTOItem>& ReferencedPotentialThreatObject::GetReferencedPTOs()
{
    return *m_pItems;
}

const Array1D<PTOItem>& ReferencedPotentialThreatObject::GetReferencedPTOs() const
{
    return *m_pItems;
}

bool ReferencedPotentialThreatObject::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    return GetAttributeSequence<PTOItem>(pSequence, *m_pItems, kReferencedPTOSequence, manager, nullptr, errorlog,
                                         false);
}

bool ReferencedPotentialThreatObject::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return SetAttributes(manager, errorlog);
}

bool ReferencedPotentialThreatObject::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (m_pItems->GetSize() == 0)
        return true;
    return SetAttributeSequence<PTOItem>(*m_pItems, kReferencedPTOSequence, manager, errorlog);
}

bool ReferencedPotentialThreatObject::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kReferencedPTOSequence.GetTag());
    for (uint32_t i = 0; i < m_pItems->GetSize(); ++i)
        (*m_pItems)[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
