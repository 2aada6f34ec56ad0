// The flattened attribute listing and the overlay grouping of a manager.

#include "attributes/AttributeManagerImpl.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ValueRepresentation.h"

namespace ZORVA {

namespace {

bool AppendEntry(Array1D<AttributeManager::AttributeListEntry>& vList, const Tag& tag, const DcsString& vr,
                 AttributeCommon* pAttribute)
{
    AttributeManager::AttributeListEntry entry;
    entry.m_Tag = tag;
    entry.m_strVR = vr;
    entry.m_pAttribute = pAttribute;
    return vList.Add(entry);
}

template <class C>
C* Cast(AttributeCommon* p)
{
    return dynamic_cast<C*>(p);
}

} // namespace

bool AttributeManager::ImplAttributeManager::GetAttributeList(Array1D<AttributeListEntry>& vList,
                                                              bool bIncludeSequenceContents, bool bAppend)
{
    if (!bAppend) vList.FreeMemory();
    const DcsString strEmpty("");
    for (AttributeMap::iterator it = m_mapAttributes.begin(); it != m_mapAttributes.end(); ++it) {
        AttributeCommon* p = it->second.m_pAttribute;
        const DcsString vr = p ? p->GetVR() : DcsString("");
        AppendEntry(vList, TagFromKey(it->first), vr, p);
        if (!bIncludeSequenceContents || VRFromText(vr) != VR::SQ) continue;
        AttributeSequence* pSeq = dynamic_cast<AttributeSequence*>(p);
        if (!pSeq) return false;
        for (AttributeSequence::ItemHandle h = pSeq->Begin(); h != pSeq->End(); ++h) {
            AppendEntry(vList, AttributeSequence::GetItemTag(), strEmpty, pSeq);
            if (*h) (*h)->GetImpl()->GetAttributeList(vList, true, true);
            AppendEntry(vList, AttributeSequence::GetItemDelimiterTag(), strEmpty, pSeq);
        }
        AppendEntry(vList, AttributeSequence::GetSequenceDelimiterTag(), strEmpty, pSeq);
    }
    return true;
}

bool AttributeManager::ImplAttributeManager::GetOverlays(Array1D<OverlayAttributes>& vOverlays)
{
    vOverlays.FreeMemory();
    for (AttributeMap::iterator it = m_mapAttributes.lower_bound(AttributeKey(0x6000, 0x0000));
         it != m_mapAttributes.end(); ++it) {
        const std::uint16_t nGroup = static_cast<std::uint16_t>(it->first >> 16);
        const std::uint16_t nElement = static_cast<std::uint16_t>(it->first & 0xFFFF);
        if (nGroup >= 0x6100) break;
        if (nGroup & 1) continue;
        if (vOverlays.GetSize() == 0 || vOverlays[vOverlays.GetSize() - 1].m_nGroup != nGroup) {
            OverlayAttributes record;
            record.m_nGroup = nGroup;
            if (!vOverlays.Add(record)) return false;
        }
        OverlayAttributes& r = vOverlays[vOverlays.GetSize() - 1];
        AttributeCommon* p = it->second.m_pAttribute;
        switch (nElement) {
        case 0x0010: r.m_pRows = Cast<AttributeUnsignedInt16Bit>(p); break;
        case 0x0011: r.m_pColumns = Cast<AttributeUnsignedInt16Bit>(p); break;
        case 0x0040: r.m_pType = Cast<AttributeString>(p); break;
        case 0x0050: r.m_pOrigin = Cast<AttributeSignedInt16Bit>(p); break;
        case 0x0100: r.m_pBitsAllocated = Cast<AttributeUnsignedInt16Bit>(p); break;
        case 0x0102: r.m_pBitPosition = Cast<AttributeUnsignedInt16Bit>(p); break;
        case 0x3000: r.m_pData = Cast<AttributeOther>(p); break;
        case 0x0022: r.m_pDescription = Cast<AttributeString>(p); break;
        case 0x0045: r.m_pSubtype = Cast<AttributeString>(p); break;
        case 0x1500: r.m_pLabel = Cast<AttributeString>(p); break;
        case 0x1301: r.m_pROIArea = Cast<AttributeString>(p); break;
        case 0x1302: r.m_pROIMean = Cast<AttributeString>(p); break;
        case 0x1303: r.m_pROIStandardDeviation = Cast<AttributeString>(p); break;
        default: continue; // not an overlay element: used flag untouched
        }
        it->second.m_bUsed = true;
    }
    return vOverlays.GetSize() > 0;
}

} // namespace ZORVA
