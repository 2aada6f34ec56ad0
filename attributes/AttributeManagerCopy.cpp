// Deep and selective copies of a manager, deep equality, layout comparison
// and attribute counting.

#include <new>
#include <typeinfo>
#include <vector>

#include "attributes/AttributeFactory.h"
#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "attributes/AttributeDictionary.h"

namespace ZORVA {

namespace {

typedef AttributeManager::ImplAttributeManager ImplManager;

const std::uint32_t g_nPixelDataKey = 0x7FE00010u;
const std::uint32_t g_nPixelData32Key = 0x7FE00011u;
const std::uint32_t g_nPixelData64Key = 0x7FE00012u;
const std::uint32_t g_nPixelDataFloatKey = 0x7FE00013u;

template <class C>
AttributeCommon* CloneAs(const AttributeCommon* pSource)
{
    const C* p = dynamic_cast<const C*>(pSource);
    if (!p) return nullptr;
    return new (std::nothrow) C(*p);
}

// The classes an attribute whose VR text names no class can be of. A typed set that its
// value refuses leaves such an attribute in the manager (a string attribute without VR
// text and without values). Leaving it out of copies and calling it unequal to its twin
// made a manager differ from its own copy, so it is copied and compared as the class it
// is of: same class, same values.
template <class... C>
struct ClassList {};
typedef ClassList<AttributeString, AttributeSignedInt16Bit, AttributeUnsignedInt16Bit, AttributeSignedInt32Bit,
                  AttributeUnsignedInt32Bit, AttributeSignedInt64Bit, AttributeUnsignedInt64Bit, AttributeFloat,
                  AttributeDouble, AttributeTag, AttributeOther, AttributeUnknown>
    ClassesWithoutVR;

AttributeCommon* CloneByClass(const AttributeCommon&, ClassList<>) { return nullptr; }

template <class C, class... R>
AttributeCommon* CloneByClass(const AttributeCommon& source, ClassList<C, R...>)
{
    if (typeid(source) == typeid(C)) return new (std::nothrow) C(static_cast<const C&>(source));
    return CloneByClass(source, ClassList<R...>());
}

bool EqualByClass(const AttributeCommon&, const AttributeCommon&, ClassList<>) { return false; }

template <class C, class... R>
bool EqualByClass(const AttributeCommon& a, const AttributeCommon& b, ClassList<C, R...>)
{
    if (typeid(a) == typeid(C))
        return typeid(b) == typeid(C) && static_cast<const C&>(a) == static_cast<const C&>(b);
    return EqualByClass(a, b, ClassList<R...>());
}

// The copy named by the key or the VR text; null when the source is not of that class.
// A VR text that names no class copies the attribute as the class it is of.
AttributeCommon* CloneForCopy(std::uint32_t nKey, const AttributeCommon* pSource, const DcsString& vr)
{
    if (!pSource) return nullptr;
    if (nKey == g_nPixelDataKey) return CloneAs<AttributePixelData>(pSource);
    if (nKey == g_nPixelData32Key && dynamic_cast<const AttributePixelData32Bit*>(pSource))
        return CloneAs<AttributePixelData32Bit>(pSource);
    if (nKey == g_nPixelData64Key && dynamic_cast<const AttributePixelData64Bit*>(pSource))
        return CloneAs<AttributePixelData64Bit>(pSource);
    if (nKey == g_nPixelDataFloatKey && dynamic_cast<const AttributePixelData32BitFloat*>(pSource))
        return CloneAs<AttributePixelData32BitFloat>(pSource);
    const VR nVR = VRFromText(vr);
    if (!FindAttributeFactory(nVR)) return CloneByClass(*pSource, ClassesWithoutVR());
    return CloneAttribute(nVR, pSource);
}

template <class C>
bool EqualAs(const AttributeCommon* a, const AttributeCommon* b)
{
    const C* pa = dynamic_cast<const C*>(a);
    const C* pb = dynamic_cast<const C*>(b);
    if (!pa || !pb) return false;
    return *pa == *pb;
}

bool AttributesEqual(std::uint32_t nKey, const AttributeCommon* a, const AttributeCommon* b, const DcsString& vr)
{
    if (nKey == g_nPixelDataKey) return EqualAs<AttributePixelData>(a, b);
    if (nKey == g_nPixelData32Key) return EqualAs<AttributePixelData32Bit>(a, b);
    if (nKey == g_nPixelData64Key) return EqualAs<AttributePixelData64Bit>(a, b);
    if (nKey == g_nPixelDataFloatKey) return EqualAs<AttributePixelData32BitFloat>(a, b);
    const VR nVR = VRFromText(vr);
    if (!FindAttributeFactory(nVR)) return a && b && EqualByClass(*a, *b, ClassesWithoutVR());
    return AttributesEqualByVR(nVR, a, b);
}

bool IsMetaElement(std::uint32_t nKey)
{
    switch (nKey) {
    case 0x00020000u: case 0x00020001u: case 0x00020002u: case 0x00020003u: case 0x00020004u:
    case 0x00020010u: case 0x00020012u: case 0x00020013u: case 0x00020016u: case 0x00020100u:
    case 0x00020102u:
        return true;
    default:
        return false;
    }
}

} // namespace

bool AttributeManager::ImplAttributeManager::IsOtherVR(const DcsString& vr)
{
    return ZORVA::IsOtherVR(VRFromText(vr));
}

bool AttributeManager::ImplAttributeManager::IsStringVR(const DcsString& vr)
{
    return ZORVA::IsStringVR(VRFromText(vr));
}

bool AttributeManager::ImplAttributeManager::IsSelected(std::uint32_t nKey, const AttributeEntry& entry,
                                                        ATTRIBUTE_SELECTION nSelection) const
{
    switch (nSelection) {
    case enumSelectAll: return true;
    case enumSelectUsed: return entry.m_bUsed;
    case enumSelectUnused: return !entry.m_bUsed;
    case enumSelectNonDicos: return !DictionaryKnowsTag(TagFromKey(nKey), m_pOwner);
    default: return false;
    }
}

void AttributeManager::ImplAttributeManager::CopyFrom(const ImplAttributeManager& source)
{
    if (this == &source) return;
    FreeMemory();
    m_mapReferencedAttributes = source.m_mapReferencedAttributes;
    AttributeMap::iterator itHint = m_mapAttributes.end();
    for (AttributeMap::const_iterator it = source.m_mapAttributes.begin(); it != source.m_mapAttributes.end(); ++it) {
        const AttributeCommon* pSource = it->second.m_pAttribute;
        if (!pSource) continue;
        AttributeCommon* pCopy = nullptr;
        if (IsReferenced(it->first)) {
            pCopy = const_cast<AttributeCommon*>(pSource); // shared, still not owned
        } else {
            const DcsString vr = pSource->GetVR();
            pCopy = CloneForCopy(it->first, pSource, vr);
            if (AttributeSequence* pSeq = dynamic_cast<AttributeSequence*>(pCopy)) SetSequenceItemsParent(*pSeq);
        }
        if (!pCopy) continue;
        itHint = m_mapAttributes.insert(itHint, std::make_pair(it->first, AttributeEntry(pCopy, false)));
    }
    // A referenced key whose attribute could not be inserted must not stay in the reference map.
    for (ReferenceMap::iterator it = m_mapReferencedAttributes.begin(); it != m_mapReferencedAttributes.end();) {
        if (m_mapAttributes.count(it->first) == 0)
            it = m_mapReferencedAttributes.erase(it);
        else
            ++it;
    }
}

namespace {

// Whether an entry adds to the count of GetNumberOfAttributes at its own level.
bool CountsAtItsLevel(const AttributeEntry& entry, AttributeManager::ATTRIBUTE_SELECTION nSelection)
{
    if (nSelection == AttributeManager::enumSelectUsed) return entry.m_bUsed;
    if (nSelection == AttributeManager::enumSelectUnused) return !entry.m_bUsed;
    return true;
}

// Whether a sequence adds to the recursive count of the manager holding it (its items'
// contents, or itself when selected), for a sequence the copy does not descend into.
bool SequenceCounts(const ImplManager& holder, std::uint32_t nKey, const AttributeEntry& entry,
                    const AttributeSequence& sequence, AttributeManager::ATTRIBUTE_SELECTION nSelection)
{
    if (holder.IsSelected(nKey, entry, nSelection)) return true;
    for (AttributeSequence::ConstItemHandle h = sequence.Begin(); h != sequence.End(); ++h)
        if (*h && (*h)->GetImpl()->GetNumberOfAttributes(true, nSelection) != 0) return true;
    return false;
}

// What a look at the manager's own entries tells about its recursive count: it counts when
// an own entry counts; it counts nothing when none does and none is a sequence; otherwise
// only its sequences can tell.
enum LevelCount { enumCounts, enumCountsNothing, enumAskSequences };

LevelCount LookAtOwnEntries(const ImplManager& manager, AttributeManager::ATTRIBUTE_SELECTION nSelection)
{
    bool bSequence = false;
    const ImplManager::AttributeMap& m = manager.GetAttributes();
    for (ImplManager::AttributeMap::const_iterator it = m.begin(); it != m.end(); ++it) {
        if (CountsAtItsLevel(it->second, nSelection)) return enumCounts;
        if (dynamic_cast<const AttributeSequence*>(it->second.m_pAttribute)) bSequence = true;
    }
    return bSequence ? enumAskSequences : enumCountsNothing;
}

// One level of the selective copy from source into target. Returns whether the source
// counts any attribute with recursion under the selection (GetNumberOfAttributes is not
// 0), learnt on the same walk: the copy decides about an item after copying it instead of
// counting its subtree first, so every level is visited once and the copy stays linear in
// the size of the tree, however deep it is nested.
bool CopySelectedLevel(ImplManager& target, const ImplManager& source, AttributeManager::ATTRIBUTE_SELECTION nSelection)
{
    bool bCounts = false;
    ImplManager::AttributeMap& mapTarget = target.GetAttributes();
    const ImplManager::AttributeMap& mapSource = source.GetAttributes();
    for (ImplManager::AttributeMap::const_iterator it = mapSource.begin(); it != mapSource.end(); ++it) {
        if (CountsAtItsLevel(it->second, nSelection)) bCounts = true;
        const AttributeCommon* pSource = it->second.m_pAttribute;
        if (!pSource) continue;
        const DcsString vr = pSource->GetVR();
        const AttributeSequence* pSourceSeq =
            (VRFromText(vr) == VR::SQ) ? dynamic_cast<const AttributeSequence*>(pSource) : nullptr;
        const bool bSelected = source.IsSelected(it->first, it->second, nSelection);
        if (IsMetaElement(it->first) || (pSourceSeq && mapTarget.count(it->first) != 0)) {
            // Not copied (a meta element, or a sequence the target keeps its own of); it
            // still counts.
            if (pSourceSeq && !bCounts) bCounts = SequenceCounts(source, it->first, it->second, *pSourceSeq, nSelection);
            continue;
        }
        if (pSourceSeq) {
            if (bSelected) bCounts = true;
            AttributeSequence* pSeq = new (std::nothrow) AttributeSequence();
            if (!pSeq) {
                if (!bCounts) bCounts = SequenceCounts(source, it->first, it->second, *pSourceSeq, nSelection);
                continue;
            }
            pSeq->SetTag(pSource->GetTag());
            mapTarget.insert(std::make_pair(it->first, AttributeEntry(pSeq, it->second.m_bUsed)));
            std::uint64_t nAppended = 0;
            for (AttributeSequence::ConstItemHandle h = pSourceSeq->Begin(); h != pSourceSeq->End(); ++h) {
                const AttributeSequence::SequenceItem* pItem = *h;
                if (!pItem) continue;
                // Every source item that counts gets a target item of its own. An item that
                // counts nothing is mostly seen as such from its own entries; else it is
                // copied and its target item is removed again (the last one, so that costs
                // constant time).
                if (LookAtOwnEntries(*pItem->GetImpl(), nSelection) == enumCountsNothing) continue;
                AttributeSequence::SequenceItem* pNewItem = pSeq->AppendItem(target.GetOwner());
                if (!pNewItem) {
                    if (!bCounts) bCounts = pItem->GetImpl()->GetNumberOfAttributes(true, nSelection) != 0;
                    continue;
                }
                if (CopySelectedLevel(*pNewItem->GetImpl(), *pItem->GetImpl(), nSelection)) {
                    ++nAppended;
                    bCounts = true;
                } else {
                    pSeq->DeleteItem(pSeq->GetNumberOfItems() - 1);
                }
            }
            if (nAppended == 0 && !bSelected) target.Erase(it->first);
            continue;
        }
        if (!bSelected) continue;
        if (mapTarget.count(it->first) != 0) continue;
        AttributeCommon* pCopy = CloneForCopy(it->first, pSource, vr);
        if (!pCopy) continue;
        mapTarget.insert(std::make_pair(it->first, AttributeEntry(pCopy, it->second.m_bUsed)));
    }
    return bCounts;
}

} // namespace

void AttributeManager::ImplAttributeManager::CopySelected(const ImplAttributeManager& source,
                                                          ATTRIBUTE_SELECTION nSelection)
{
    if (this == &source) return;
    // A source that counts nothing under the selection adds nothing, so no count is taken
    // beforehand: the walk itself leaves the target as it was in that case.
    CopySelectedLevel(*this, source, nSelection);
}

bool AttributeManager::ImplAttributeManager::IsEqual(const ImplAttributeManager& other) const
{
    if (m_mapAttributes.size() != other.m_mapAttributes.size()) return false;
    AttributeMap::const_iterator a = m_mapAttributes.begin();
    AttributeMap::const_iterator b = other.m_mapAttributes.begin();
    for (; a != m_mapAttributes.end(); ++a, ++b) {
        if (a->first != b->first) return false;
        if (!a->second.m_pAttribute || !b->second.m_pAttribute) return false;
        const DcsString vrA = a->second.m_pAttribute->GetVR();
        if (vrA != b->second.m_pAttribute->GetVR()) return false;
        if (!AttributesEqual(a->first, a->second.m_pAttribute, b->second.m_pAttribute, vrA)) return false;
    }
    return true;
}

bool AttributeManager::ImplAttributeManager::HasSameLayout(const ImplAttributeManager& other) const
{
    if (m_mapAttributes.size() != other.m_mapAttributes.size()) return false;
    AttributeMap::const_iterator a = m_mapAttributes.begin();
    AttributeMap::const_iterator b = other.m_mapAttributes.begin();
    for (; a != m_mapAttributes.end(); ++a, ++b) {
        if (a->first != b->first) return false;
        const AttributeCommon* pA = a->second.m_pAttribute;
        const AttributeCommon* pB = b->second.m_pAttribute;
        if (!pA || !pB) return false;
        const DcsString vr = pA->GetVR();
        if (vr != pB->GetVR()) return false;
        if (pA->GetNumberOfValues() != pB->GetNumberOfValues()) return false;
        if (VRFromText(vr) != VR::SQ) continue;
        const AttributeSequence* sA = dynamic_cast<const AttributeSequence*>(pA);
        const AttributeSequence* sB = dynamic_cast<const AttributeSequence*>(pB);
        if (!sA || !sB) return false;
        if (sA->GetNumberOfItems() != sB->GetNumberOfItems()) return false;
        AttributeSequence::ConstItemHandle hA = sA->Begin();
        AttributeSequence::ConstItemHandle hB = sB->Begin();
        for (; hA != sA->End() && hB != sB->End(); ++hA, ++hB) {
            const AttributeSequence::SequenceItem* iA = *hA;
            const AttributeSequence::SequenceItem* iB = *hB;
            if (!iA || !iB) return false;
            if (!iA->GetImpl()->HasSameLayout(*iB->GetImpl())) return false;
        }
    }
    return true;
}

std::uint64_t AttributeManager::ImplAttributeManager::GetNumberOfAttributes(bool bRecurse,
                                                                            ATTRIBUTE_SELECTION nSelection) const
{
    std::uint64_t nCount = 0;
    if (nSelection == enumSelectUsed || nSelection == enumSelectUnused) {
        const bool bWanted = nSelection == enumSelectUsed;
        for (AttributeMap::const_iterator it = m_mapAttributes.begin(); it != m_mapAttributes.end(); ++it)
            if (it->second.m_bUsed == bWanted) ++nCount;
    } else {
        nCount = m_mapAttributes.size();
    }
    if (!bRecurse) return nCount;
    for (AttributeMap::const_iterator it = m_mapAttributes.begin(); it != m_mapAttributes.end(); ++it) {
        const AttributeCommon* p = it->second.m_pAttribute;
        if (!p || VRFromText(p->GetVR()) != VR::SQ) continue;
        const AttributeSequence* pSeq = dynamic_cast<const AttributeSequence*>(p);
        if (!pSeq) continue;
        for (AttributeSequence::ConstItemHandle h = pSeq->Begin(); h != pSeq->End(); ++h)
            if (*h) nCount += (*h)->GetImpl()->GetNumberOfAttributes(true, nSelection);
        if (IsSelected(it->first, it->second, nSelection)) nCount += 2 * pSeq->GetNumberOfItems() + 1;
    }
    return nCount;
}

} // namespace ZORVA
