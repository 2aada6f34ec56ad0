// TDR: the potential threat objects (PTOs), their threat items, assessments and
// representations, and the two counts that follow them.
#include <new>

#include "userapi/TDRImpl.h"

namespace ZORVA {

namespace {

typedef TDR::TDRImpl Impl;
typedef TDRTypes::ThreatSequence::ThreatItem Item;
typedef TDRTypes::CommonSpecificTDR CommonRep;
typedef TDRTypes::BaggageSpecificTDR::PTORepresentationSequenceItem BaggageRep;
typedef TDRTypes::PersonSpecificTDR::PTORepresentationSequenceItem PersonRep;
typedef TDRTypes::AssessmentSequence::AssessmentItem Assessment;

// The element at an index's low 16 bits; null beyond the end.
template <class T>
T* At(Array1D<T>& vItems, int nIndex)
{
    const std::uint16_t n = static_cast<std::uint16_t>(nIndex);
    return n < vItems.GetSize() ? &vItems[n] : nullptr;
}

// The map holds its items through owning pointers: a const record still reaches them,
// so one set of lookups serves the getters and the setters.
Item* ItemOf(const Impl& r, int nPTOIdentifier)
{
    const Impl::PTOEntry* pEntry = r.Find(nPTOIdentifier);
    return pEntry ? pEntry->m_pItem.get() : nullptr;
}

// The representation of the list the item's flags choose.
CommonRep* RepByFlags(const Impl& r, int nPTOIdentifier, int nRepresentation)
{
    Item* pItem = ItemOf(r, nPTOIdentifier);
    if (!pItem)
        return nullptr;
    if (pItem->HasBaggageSpecificTDR())
        return At(pItem->GetBaggageSpecificTDR().GetPTORepresentationSequence(), nRepresentation);
    if (pItem->HasPersonSpecificTDR())
        return At(pItem->GetPersonSpecificTDR().GetPTORepresentationSequence(), nRepresentation);
    return nullptr;
}

BaggageRep* Baggage(const Impl& r, int nPTOIdentifier, int nRepresentation)
{
    const Impl::PTOEntry* pEntry = r.Find(nPTOIdentifier);
    if (!pEntry || pEntry->m_nThreatType != TDR::enumThreatTypeBaggage)
        return nullptr;
    return At(pEntry->m_pItem->GetBaggageSpecificTDR().GetPTORepresentationSequence(), nRepresentation);
}

PersonRep* Person(const Impl& r, int nPTOIdentifier, int nRepresentation)
{
    const Impl::PTOEntry* pEntry = r.Find(nPTOIdentifier);
    if (!pEntry || pEntry->m_nThreatType != TDR::enumThreatTypePerson)
        return nullptr;
    return At(pEntry->m_pItem->GetPersonSpecificTDR().GetPTORepresentationSequence(), nRepresentation);
}

// The representation of the list the stored type chooses.
CommonRep* RepByType(const Impl& r, int nPTOIdentifier, int nRepresentation)
{
    if (BaggageRep* pBaggage = Baggage(r, nPTOIdentifier, nRepresentation))
        return pBaggage;
    return Person(r, nPTOIdentifier, nRepresentation);
}

Assessment* AssessmentOf(const Impl& r, int nPTOIdentifier, int nAssessment)
{
    Item* pItem = ItemOf(r, nPTOIdentifier);
    return pItem ? At(pItem->GetAssessment().GetAssessments(), nAssessment) : nullptr;
}

// Assessment 0 of the PTO with the smallest identifier.
Assessment* FirstAssessment(const Impl& r)
{
    return r.m_mapPTOs.empty() ? nullptr : AssessmentOf(r, r.m_mapPTOs.begin()->first, 0);
}

// Whether the object was found and holds the value that has() tests.
template <class T, class Has>
bool Holds(const T* p, Has has)
{
    return p && (p->*has)();
}

// del() on the object found; whether one was.
template <class T, class Delete>
bool Drop(T* p, Delete del)
{
    if (p)
        (p->*del)();
    return p != nullptr;
}

// An assessment of the values, each set that the item accepts (a description only when
// not empty, a probability only when not negative); false when one was refused.
bool BuildAssessment(Assessment& assessment, Assessment::ASSESSMENT_FLAG nFlag, Assessment::THREAT_CATEGORY nCategory,
                     Assessment::ABILITY_ASSESSMENT nAbility, const DcsLongText& strDescription, float fProbability)
{
    bool bAll = assessment.SetAssessmentFlag(nFlag);
    bAll = assessment.SetThreatCategory(nCategory) && bAll;
    bAll = assessment.SetAbilityAssessment(nAbility) && bAll;
    if (!strDescription.IsEmpty())
        bAll = strDescription.IsValid() && assessment.SetThreatCategoryDescription(strDescription) && bAll;
    if (fProbability >= 0.0f)
        bAll = assessment.SetAssessmentProbability(fProbability) && bAll;
    return bAll;
}

Point3D<float> CenterOf(const CommonRep* pRep, float fDefault)
{
    Point3D<float> center(fDefault, fDefault, fDefault);
    if (pRep)
        pRep->GetCenterOfPTO(center.x, center.y, center.z);
    return center;
}

}  // namespace

// ---- The map and the counts ---------------------------------------------------------------

Impl::PTOEntry* Impl::Find(int nPTOIdentifier)
{
    auto it = m_mapPTOs.find(static_cast<std::uint16_t>(nPTOIdentifier));
    return it == m_mapPTOs.end() ? nullptr : &it->second;
}

const Impl::PTOEntry* Impl::Find(int nPTOIdentifier) const
{
    auto it = m_mapPTOs.find(static_cast<std::uint16_t>(nPTOIdentifier));
    return it == m_mapPTOs.end() ? nullptr : &it->second;
}

Item* Impl::Item(int nPTOIdentifier) { return ItemOf(*this, nPTOIdentifier); }
const Item* Impl::Item(int nPTOIdentifier) const { return ItemOf(*this, nPTOIdentifier); }

bool Impl::IsAlarming(const ThreatItem& item)
{
    const Array1D<Assessment>& vAssessments = item.GetAssessment().GetAssessments();
    for (std::uint32_t i = 0; i < vAssessments.GetSize(); ++i) {
        const Assessment::ASSESSMENT_FLAG nFlag = vAssessments[i].GetAssessmentFlag();
        if (nFlag == Assessment::enumHighThreat || nFlag == Assessment::enumThreat)
            return true;
    }
    return false;
}

void Impl::StoreCounts()
{
    m_nNumPTOs = static_cast<std::uint16_t>(m_mapPTOs.size());
    m_nNumAlarmObjects = static_cast<std::uint16_t>(m_nAlarming);
}

void Impl::CountAlarming()
{
    m_nAlarming = 0;
    for (const auto& pto : m_mapPTOs)
        m_nAlarming += IsAlarming(*pto.second.m_pItem) ? 1 : 0;
}

void Impl::DeleteAll()
{
    m_mapPTOs.clear();
    m_nAlarming = 0;
    StoreCounts();
}

bool Impl::Delete(int nPTOIdentifier)
{
    auto it = m_mapPTOs.find(static_cast<std::uint16_t>(nPTOIdentifier));
    if (it == m_mapPTOs.end())
        return false;
    m_nAlarming -= IsAlarming(*it->second.m_pItem) ? 1 : 0;
    m_mapPTOs.erase(it);
    StoreCounts();
    return true;
}

// ---- The PTO set ----------------------------------------------------------------------------

bool TDR::AddPotentialThreatObject(int PTOIdentifier, ThreatType threatType, int nNumPTORepresentations)
{
    const std::uint16_t nRepresentations = static_cast<std::uint16_t>(nNumPTORepresentations);
    if (nRepresentations == 0)
        return false;
    if (m_pTDRImpl->Find(PTOIdentifier))
        return true;
    // The item is complete before the entry exists: every entry owns an item.
    try {
        std::unique_ptr<TDRImpl::ThreatItem> pItem(new TDRImpl::ThreatItem());
        const std::uint16_t nID = static_cast<std::uint16_t>(PTOIdentifier);
        pItem->SetPotentialThreatObjectID(nID);
        bool bSized = false;
        if (threatType == enumThreatTypeBaggage) {
            pItem->SetHasBaggageSpecificTDR(true);
            bSized = pItem->GetBaggageSpecificTDR().GetPTORepresentationSequence().SetSize(nRepresentations, false);
        } else {
            pItem->SetHasPersonSpecificTDR(true);
            bSized = pItem->GetPersonSpecificTDR().GetPTORepresentationSequence().SetSize(nRepresentations, false);
        }
        if (!bSized)
            return false;
        TDRImpl::PTOEntry& entry = m_pTDRImpl->m_mapPTOs[nID];
        entry.m_nThreatType = threatType;
        entry.m_pItem = std::move(pItem);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_pTDRImpl->StoreCounts();
    return true;
}

bool TDR::DeletePotentialThreatObject(int PTOIdentifier) { return m_pTDRImpl->Delete(PTOIdentifier); }

void TDR::DeleteAllPTOs() { m_pTDRImpl->DeleteAll(); }

bool TDR::HasPTO(int PTOIdentifier) const { return m_pTDRImpl->Find(PTOIdentifier) != nullptr; }

bool TDR::GetPTOIds(Array1D<unsigned short>& vPTOIds) const
{
    const std::uint32_t nSize = static_cast<std::uint32_t>(m_pTDRImpl->m_mapPTOs.size());
    if (vPTOIds.GetSize() != nSize && !vPTOIds.SetSize(nSize, false))
        return false;
    std::uint32_t i = 0;
    for (const auto& pto : m_pTDRImpl->m_mapPTOs)
        vPTOIds[i++] = pto.first;
    return true;
}

unsigned short TDR::GetNumPTORepresentations(int PTOIdentifier) const
{
    const TDRImpl::ThreatItem* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (!pItem)
        return 0;
    if (pItem->HasBaggageSpecificTDR())
        return static_cast<unsigned short>(pItem->GetBaggageSpecificTDR().GetPTORepresentationSequence().GetSize());
    if (pItem->HasPersonSpecificTDR())
        return static_cast<unsigned short>(pItem->GetPersonSpecificTDR().GetPTORepresentationSequence().GetSize());
    return 0;
}

TDR::ThreatType TDR::GetThreatType(int PTOIdentifier) const
{
    const TDRImpl::ThreatItem* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (!pItem)
        return enumThreatTypeUnknown;
    if (pItem->HasBaggageSpecificTDR())
        return enumThreatTypeBaggage;
    return pItem->HasPersonSpecificTDR() ? enumThreatTypePerson : enumThreatTypeUnknown;
}

// ---- Values of the threat item ------------------------------------------------------------

bool TDR::SetPTOOriginatingTDRType(int PTOIdentifier, TDRTypes::ThreatDetectionReport::TDR_TYPE tdrType)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return pItem && pItem->SetOriginatingTDRType(static_cast<Item::ORIGINATING_TDR_TYPE>(tdrType));
}

TDRTypes::ThreatDetectionReport::TDR_TYPE TDR::GetPTOOriginatingTDRType(int PTOIdentifier) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return static_cast<TDRTypes::ThreatDetectionReport::TDR_TYPE>(pItem ? int(pItem->GetOriginatingTDRType()) : -1);
}

bool TDR::HasPTOOriginatingTDRType(int PTOIdentifier) const
{
    return Holds(m_pTDRImpl->Item(PTOIdentifier), &Item::HasOriginatingTDRType);
}

bool TDR::DeletePTOOriginatingTDRType(int PTOIdentifier)
{
    return Drop(m_pTDRImpl->Item(PTOIdentifier), &Item::DeleteOriginatingTDRType);
}

bool TDR::HasReferencedPTOs(int PTOIdentifier) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return pItem && pItem->GetReferencedPotentialThreatObject().GetReferencedPTOs().GetSize() > 0;
}

bool TDR::DeleteReferencedPTOs(int PTOIdentifier)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (pItem)
        pItem->GetReferencedPotentialThreatObject().FreeMemory();
    return pItem != nullptr;
}

bool TDR::SetReferencedPTOs(int PTOIdentifier, const Array1D<ReferencedPTO>& vReferencedPTOs)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (!pItem)
        return false;
    Array1D<TDRTypes::ReferencedPotentialThreatObject::PTOItem> vItems;
    if (!vItems.SetSize(vReferencedPTOs.GetSize(), false))
        return false;
    for (std::uint32_t i = 0; i < vReferencedPTOs.GetSize(); ++i) {
        SopInstanceReference reference;
        if (!vItems[i].SetPotentialThreatObjectID(vReferencedPTOs[i].m_nPTOIdentifier) ||
            !reference.SetReferencedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.3")) ||
            !reference.SetReferencedSopInstanceUID(vReferencedPTOs[i].m_strTDRSopInstanceUID) ||
            !vItems[i].SetReferencedTDRInstance(reference))
            return false;
    }
    TDRTypes::ReferencedPotentialThreatObject referenced;
    return referenced.SetReferencedPTOs(vItems) && pItem->SetReferencedPotentialThreatObject(referenced);
}

bool TDR::GetReferencedPTOs(int PTOIdentifier, Array1D<ReferencedPTO>& vReferencedPTOs) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (!pItem)
        return false;
    vReferencedPTOs.FreeMemory();
    const auto& vItems = pItem->GetReferencedPotentialThreatObject().GetReferencedPTOs();
    for (std::uint32_t i = 0; i < vItems.GetSize(); ++i) {
        ReferencedPTO pto;
        pto.m_nPTOIdentifier = vItems[i].GetPotentialThreatObjectID();
        pto.m_strTDRSopInstanceUID = DcsUniqueIdentifier(vItems[i].GetReferencedTDRInstance().GetReferencedSopInstanceUID());
        vReferencedPTOs.Add(pto);
    }
    return true;
}

bool TDR::SetSignalGenerationSoftwareVersions(int PTOIdentifier, const Array1D<DcsLongString>& versions)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (pItem)
        pItem->GetSignalGenerationSoftwareVersions() = versions;
    return pItem != nullptr;
}

bool TDR::GetSignalGenerationSoftwareVersions(int PTOIdentifier, Array1D<DcsLongString>& versions) const
{
    versions.FreeMemory();
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (pItem)
        versions = pItem->GetSignalGenerationSoftwareVersions();
    return pItem != nullptr;
}

bool TDR::HasSignalGenerationSoftwareVersions(int PTOIdentifier) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return pItem && pItem->GetSignalGenerationSoftwareVersions().GetSize() > 0;
}

bool TDR::DeleteSignalGenerationSoftwareVersions(int PTOIdentifier)
{
    return Drop(m_pTDRImpl->Item(PTOIdentifier), &Item::DeleteSignalGenerationSoftwareVersions);
}

bool TDR::SetDynamicScreeningFlag(int PTOIdentifier, int flag)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return pItem && pItem->SetDynamicScreeningFlag(static_cast<Item::DYNAMIC_SCREENING_FLAG>(flag));
}

int TDR::GetDynamicScreeningFlag(int PTOIdentifier) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return pItem && pItem->HasDynamicScreeningFlag() ? int(pItem->GetDynamicScreeningFlag()) : 0;
}

bool TDR::HasDynamicScreeningFlag(int PTOIdentifier) const
{
    return Holds(m_pTDRImpl->Item(PTOIdentifier), &Item::HasDynamicScreeningFlag);
}

bool TDR::DeleteDynamicScreeningFlag(int PTOIdentifier)
{
    return Drop(m_pTDRImpl->Item(PTOIdentifier), &Item::DeleteDynamicScreeningFlag);
}

// ---- Processing times -----------------------------------------------------------------------

bool TDR::SetProcessingStartTime(int PTOIdentifier, const DcsDateTime& startTime)
{
    Item* pItem = startTime.IsValid() ? m_pTDRImpl->Item(PTOIdentifier) : nullptr;
    if (pItem)
        pItem->SetProcessingStartTime(startTime);
    return pItem != nullptr;
}

bool TDR::SetProcessingEndTime(int PTOIdentifier, const DcsDateTime& endTime)
{
    Item* pItem = endTime.IsValid() ? m_pTDRImpl->Item(PTOIdentifier) : nullptr;
    if (pItem)
        pItem->SetProcessingEndTime(endTime);
    return pItem != nullptr;
}

bool TDR::GetProcessingStartTime(int PTOIdentifier, DcsDateTime& startTime) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (pItem)
        startTime = pItem->GetProcessingStartTime();
    return pItem != nullptr;
}

bool TDR::GetProcessingEndTime(int PTOIdentifier, DcsDateTime& endTime) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (pItem)
        endTime = pItem->GetProcessingEndTime();
    return pItem != nullptr;
}

bool TDR::SetPTOProcessingTime(int PTOIdentifier, const DcsDateTime& startTime, const DcsDateTime& endTime,
                               float processingTime)
{
    if (!startTime.IsValid() || !endTime.IsValid())
        return false;
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    return pItem && pItem->SetProcessingStartTime(startTime) && pItem->SetProcessingEndTime(endTime) &&
           pItem->SetTotalProcessingTimeInMS(processingTime);
}

bool TDR::GetPTOProcessingTime(int PTOIdentifier, DcsDateTime& startTime, DcsDateTime& endTime,
                               float& processingTime) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (!pItem)
        return false;
    startTime = pItem->GetProcessingStartTime();
    endTime = pItem->GetProcessingEndTime();
    processingTime = pItem->GetTotalProcessingTimeInMS();
    return true;
}

// ---- Assessments ------------------------------------------------------------------------------

bool TDR::AddPTOAssessment(int PTOIdentifier, Assessment::ASSESSMENT_FLAG assessmentFlag,
                           Assessment::THREAT_CATEGORY threatCategory, Assessment::ABILITY_ASSESSMENT ability,
                           const DcsLongText& threatDescription, float assessmentProbability)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    Assessment assessment;
    if (!pItem ||
        !BuildAssessment(assessment, assessmentFlag, threatCategory, ability, threatDescription, assessmentProbability))
        return false;
    return m_pTDRImpl->ChangeAssessments(*pItem, [&] { return pItem->GetAssessment().AddAssessment(assessment); });
}

bool TDR::SetPTOAssessment(int PTOIdentifier, Assessment::ASSESSMENT_FLAG assessmentFlag,
                           Assessment::THREAT_CATEGORY threatCategory, Assessment::ABILITY_ASSESSMENT ability,
                           const DcsLongText& threatDescription, float assessmentProbability)
{
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (!pItem)
        return false;
    // Refused values stay unset; the PTO has this one assessment all the same.
    Assessment assessment;
    BuildAssessment(assessment, assessmentFlag, threatCategory, ability, threatDescription, assessmentProbability);
    m_pTDRImpl->ChangeAssessments(*pItem, [&] {
        pItem->GetAssessment().FreeMemory();
        return pItem->GetAssessment().AddAssessment(assessment);
    });
    return true;
}

bool TDR::GetPTOAssessments(int PTOIdentifier, Array1D<Assessment>& vAssessments) const
{
    const Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    if (pItem)
        vAssessments = pItem->GetAssessment().GetAssessments();
    return pItem != nullptr;
}

void TDR::DeleteAssessments(int PTOIdentifier)
{
    if (Item* pItem = m_pTDRImpl->Item(PTOIdentifier))
        m_pTDRImpl->ChangeAssessments(*pItem, [&] {
            pItem->GetAssessment().FreeMemory();
            return true;
        });
}

// One value of an assessment, by index or the first of the PTO with the smallest
// identifier, or the failure value: X(Stem, Type, the item's getter, failure value).
// The probability's failure value is -1.0, "no probability": 1.0 is a probability an
// assessment may hold (a certain threat), so a missing PTO or assessment would read as
// one.
#define ZORVA_TDR_ASSESSMENT_VALUES(X)                                                                         \
    X(Flag, Assessment::ASSESSMENT_FLAG, GetAssessmentFlag, Assessment::enumUnknownAssessmentFlag)             \
    X(ThreatCategory, Assessment::THREAT_CATEGORY, GetThreatCategory, Assessment::enumUnknownThreatCategory)   \
    X(Ability, Assessment::ABILITY_ASSESSMENT, GetAbilityAssessment, Assessment::enumUnknownAbilityAssessment) \
    X(Probability, float, GetAssessmentProbability, -1.0f)                                                     \
    X(Description, DcsLongText, GetThreatCategoryDescription, DcsLongText())

#define ZORVA_TDR_DEFINE_ASSESSMENT_VALUE(Stem, Type, Getter, failure)                     \
    Type TDR::GetPTOAssessment##Stem(int PTOIdentifier, int nAssessment) const             \
    {                                                                                      \
        const Assessment* p = AssessmentOf(*m_pTDRImpl, PTOIdentifier, nAssessment);       \
        return p ? Type(p->Getter()) : failure;                                            \
    }                                                                                      \
    Type TDR::GetPTOAssessment##Stem() const                                               \
    {                                                                                      \
        const Assessment* p = FirstAssessment(*m_pTDRImpl);                                \
        return p ? Type(p->Getter()) : failure;                                            \
    }
ZORVA_TDR_ASSESSMENT_VALUES(ZORVA_TDR_DEFINE_ASSESSMENT_VALUE)
#undef ZORVA_TDR_DEFINE_ASSESSMENT_VALUE
#undef ZORVA_TDR_ASSESSMENT_VALUES

// ---- Representations --------------------------------------------------------------------------

bool TDR::SetThreatBoundingPolygon(int PTOIdentifier, const Array1D<Point3D<float>>& controlPoints,
                                   int nRepresentation)
{
    CommonRep* pRep = RepByFlags(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (pRep)
        pRep->SetBoundingPolygon(controlPoints);
    return pRep != nullptr;
}

bool TDR::GetThreatBoundingPolygon(int PTOIdentifier, Array1D<Point3D<float>>& controlPoints,
                                   int nRepresentation) const
{
    controlPoints.FreeMemory();
    const CommonRep* pRep = RepByFlags(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    return pRep && pRep->GetBoundingPolygon(controlPoints);
}

bool TDR::SetThreatRegionOfInterest(int PTOIdentifier, const Point3D<float>& ptoBase, const Point3D<float>& ptoExtents,
                                    const Bitmap& ptoMask, int nRepresentation)
{
    CommonRep* pRep = RepByFlags(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep)
        return false;
    CommonRep::ThreatROI& roi = pRep->GetThreatROI();
    roi.SetBase(ptoBase.x, ptoBase.y, ptoBase.z);
    roi.SetExtents(ptoExtents.x, ptoExtents.y, ptoExtents.z);
    roi.SetBitmap(ptoMask);
    return true;
}

bool TDR::GetThreatRegionOfInterest(int PTOIdentifier, Point3D<float>& PTOBase, Point3D<float>& PTOExtents,
                                    Bitmap& bitmap, int nRepresentation) const
{
    const CommonRep* pRep = RepByType(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep)
        return false;
    const CommonRep::ThreatROI& roi = pRep->GetThreatROI();
    return roi.GetBase(PTOBase.x, PTOBase.y, PTOBase.z) && roi.GetExtents(PTOExtents.x, PTOExtents.y, PTOExtents.z) &&
           roi.GetBitmap(bitmap);
}

bool TDR::GetReferencedInstances(int PTOIdentifier, Array1D<SopInstanceReference>& vReferencedInstances,
                                 int nRepresentation) const
{
    const CommonRep* pRep = RepByType(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (pRep)
        vReferencedInstances = pRep->GetSopInstanceReferences();
    return pRep != nullptr;
}

bool TDR::AddReferencedInstance(int PTOIdentifier, const DcsUniqueIdentifier& sopClassUID,
                                const DcsUniqueIdentifier& sopInstanceUID, int nRepresentation)
{
    const TDRImpl::PTOEntry* pEntry = m_pTDRImpl->Find(PTOIdentifier);
    if (!pEntry || !sopClassUID.IsValid() || !sopInstanceUID.IsValid())
        return false;
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(sopClassUID);
    reference.SetReferencedSopInstanceUID(sopInstanceUID);
    if (pEntry->m_nThreatType == enumThreatTypeBaggage || pEntry->m_nThreatType == enumThreatTypePerson) {
        CommonRep* pRep = RepByType(*m_pTDRImpl, PTOIdentifier, nRepresentation);
        if (!pRep || !pRep->GetSopInstanceReferences().Add(reference))
            return false;
    }
    return AddReferencedSopInstance(sopInstanceUID, sopClassUID);
}

void TDR::UpdateReferencedSopInstances()
{
    std::map<DcsString, DcsString> mapInstances;
    auto collect = [&mapInstances](const CommonRep& rep) {
        const Array1D<SopInstanceReference>& vReferences = rep.GetSopInstanceReferences();
        for (std::uint32_t i = 0; i < vReferences.GetSize(); ++i)
            mapInstances[vReferences[i].GetReferencedSopInstanceUID()] = vReferences[i].GetReferencedSopClassUID();
    };
    for (const auto& pto : m_pTDRImpl->m_mapPTOs) {
        const Item& item = *pto.second.m_pItem;
        const auto& vBaggage = item.GetBaggageSpecificTDR().GetPTORepresentationSequence();
        for (std::uint32_t i = 0; i < vBaggage.GetSize(); ++i)
            collect(vBaggage[i]);
        const auto& vPerson = item.GetPersonSpecificTDR().GetPTORepresentationSequence();
        for (std::uint32_t i = 0; i < vPerson.GetSize(); ++i)
            collect(vPerson[i]);
    }
    DeleteReferencedSopInstances();
    for (const auto& instance : mapInstances)
        AddReferencedSopInstance(DcsUniqueIdentifier(instance.first), DcsUniqueIdentifier(instance.second));
}

// ---- Baggage representation values ------------------------------------------------------------

// Set, Has and Delete of a float; a refused value clears what was stored.
#define ZORVA_TDR_DEFINE_BAGGAGE_FLOAT_ACCESS(Stem)                                               \
    bool TDR::SetBaggagePTO##Stem(int PTOIdentifier, float fValue, int nRepresentation)          \
    {                                                                                            \
        BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);                 \
        if (!pRep)                                                                               \
            return false;                                                                        \
        if (pRep->Set##Stem(fValue))                                                             \
            return true;                                                                         \
        pRep->Delete##Stem();                                                                    \
        return false;                                                                            \
    }                                                                                            \
    bool TDR::HasBaggagePTO##Stem(int PTOIdentifier, int nRepresentation) const                  \
    {                                                                                            \
        return Holds(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::Has##Stem); \
    }                                                                                            \
    bool TDR::DeleteBaggagePTO##Stem(int PTOIdentifier, int nRepresentation)                     \
    {                                                                                            \
        return Drop(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::Delete##Stem); \
    }
#define ZORVA_TDR_DEFINE_BAGGAGE_FLOAT(Stem, fFailure)                                           \
    ZORVA_TDR_DEFINE_BAGGAGE_FLOAT_ACCESS(Stem)                                                  \
    float TDR::GetBaggagePTO##Stem(int PTOIdentifier, int nRepresentation) const                 \
    {                                                                                            \
        const BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);           \
        return pRep ? (pRep->Has##Stem() ? pRep->Get##Stem() : 0.0f) : fFailure;                 \
    }
ZORVA_TDR_BAGGAGE_FLOATS(ZORVA_TDR_DEFINE_BAGGAGE_FLOAT)
ZORVA_TDR_DEFINE_BAGGAGE_FLOAT_ACCESS(ZEffective)
#undef ZORVA_TDR_DEFINE_BAGGAGE_FLOAT
#undef ZORVA_TDR_DEFINE_BAGGAGE_FLOAT_ACCESS

bool TDR::GetBaggagePTOZEffective(int PTOIdentifier, float& zEffective, int nRepresentation) const
{
    const BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep)
        return false;
    zEffective = pRep->HasZEffective() ? pRep->GetZEffective() : 0.0f;
    return zEffective > 0.00001f || zEffective < -0.00001f;
}

bool TDR::SetBaggagePTODetails(int PTOIdentifier, float PTOMassInGrams, float PTODensityInGramsPerCC,
                               int nRepresentation)
{
    return SetBaggagePTOMass(PTOIdentifier, PTOMassInGrams, nRepresentation) &&
           SetBaggagePTODensity(PTOIdentifier, PTODensityInGramsPerCC, nRepresentation);
}

bool TDR::GetBaggagePTODetails(int PTOIdentifier, float& PTOMass, float& PTODensity, int nRepresentation) const
{
    const BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep || !pRep->HasMass() || !pRep->HasDensity())
        return false;
    PTOMass = pRep->GetMass();
    PTODensity = pRep->GetDensity();
    return true;
}





bool TDR::SetBaggagePTOCenterOfMass(int PTOIdentifier, const Point3D<float>& center, int nRepresentation)
{
    BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    return pRep && pRep->SetCenterOfMass(center.x, center.y, center.z);
}

Point3D<float> TDR::GetBaggagePTOCenterOfMass(int PTOIdentifier, int nRepresentation) const
{
    Point3D<float> center(-1.0f, -1.0f, -1.0f);
    if (const BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation))
        pRep->GetCenterOfMass(center.x, center.y, center.z);
    return center;
}

bool TDR::HasBaggagePTOCenterOfMass(int PTOIdentifier, int nRepresentation) const
{
    return Holds(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::HasCenterOfMass);
}

bool TDR::DeleteBaggagePTOCenterOfMass(int PTOIdentifier, int nRepresentation)
{
    return Drop(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::DeleteCenterOfMass);
}

// The two resolution methods and their aggregated-method texts:
// X(Stem, text's stem, item's text stem)
#define ZORVA_TDR_BAGGAGE_RESOLUTIONS(X)                                                      \
    X(BoundingBoxResolution, BoundingBoxAggregatedMethod, AggregatedMethodForBoundingBox)     \
    X(ROIResolution, ROIResolutionAggregatedMethod, AggregatedMethodOfROIResolution)

#define ZORVA_TDR_DEFINE_BAGGAGE_RESOLUTION(Stem, TextName, TextStem)                                  \
    bool TDR::SetBaggagePTO##Stem(int PTOIdentifier, int nMethod, int nRepresentation)                   \
    {                                                                                                    \
        BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);                         \
        return pRep && pRep->Set##Stem(static_cast<BaggageRep::RESOLUTION_METHOD>(nMethod));             \
    }                                                                                                    \
    int TDR::GetBaggagePTO##Stem(int PTOIdentifier, int nRepresentation) const                           \
    {                                                                                                    \
        const BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);                   \
        return pRep && pRep->Has##Stem() ? int(pRep->Get##Stem())                                        \
                                         : int(TDRTypes::BaggageSpecificTDR::enumUnknownResolutionMethod); \
    }                                                                                                    \
    bool TDR::HasBaggagePTO##Stem(int PTOIdentifier, int nRepresentation) const                          \
    {                                                                                                    \
        return Holds(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::Has##Stem);      \
    }                                                                                                    \
    void TDR::DeleteBaggagePTO##Stem(int PTOIdentifier, int nRepresentation)                             \
    {                                                                                                    \
        Drop(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::Delete##Stem);           \
    }                                                                                                    \
    bool TDR::SetBaggagePTO##TextName(int PTOIdentifier, const DcsLongText& strMethod, int nRepresentation) \
    {                                                                                                    \
        BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);                         \
        return pRep && pRep->Set##TextStem(strMethod);                                                   \
    }                                                                                                    \
    DcsLongText TDR::GetBaggagePTO##TextName(int PTOIdentifier, int nRepresentation) const               \
    {                                                                                                    \
        const BaggageRep* pRep = Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation);                   \
        return pRep && pRep->Has##TextStem() ? pRep->Get##TextStem() : DcsLongText();                    \
    }                                                                                                    \
    bool TDR::HasBaggagePTO##TextName(int PTOIdentifier, int nRepresentation) const                      \
    {                                                                                                    \
        return Holds(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::Has##TextStem);  \
    }                                                                                                    \
    void TDR::DeleteBaggagePTO##TextName(int PTOIdentifier, int nRepresentation)                         \
    {                                                                                                    \
        Drop(Baggage(*m_pTDRImpl, PTOIdentifier, nRepresentation), &BaggageRep::Delete##TextStem);       \
    }
ZORVA_TDR_BAGGAGE_RESOLUTIONS(ZORVA_TDR_DEFINE_BAGGAGE_RESOLUTION)
#undef ZORVA_TDR_DEFINE_BAGGAGE_RESOLUTION
#undef ZORVA_TDR_BAGGAGE_RESOLUTIONS

// ---- Location description and centre of either kind ------------------------------------------

// X(Kind, lookup, centre when failing or absent)
#define ZORVA_TDR_REPRESENTATION_KINDS(X) X(Baggage, Baggage, -1.0f) X(Person, Person, 0.0f)

#define ZORVA_TDR_DEFINE_LOCATION(Kind, Lookup, fCenter)                                                            \
    bool TDR::Set##Kind##PTOLocationDescription(int PTOIdentifier, const DcsShortText& dsDescription,         \
                                                int nRepresentation)                                          \
    {                                                                                                         \
        CommonRep* pRep = Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation);                                \
        return pRep && pRep->SetPTOLocationDescription(dsDescription);                                        \
    }                                                                                                         \
    DcsString TDR::Get##Kind##PTOLocationDescription(int PTOIdentifier, int nRepresentation) const            \
    {                                                                                                         \
        const CommonRep* pRep = Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation);                          \
        return pRep ? DcsString(pRep->GetPTOLocationDescription()) : DcsString();                             \
    }                                                                                                         \
    bool TDR::Has##Kind##PTOLocationDescription(int PTOIdentifier, int nRepresentation) const                 \
    {                                                                                                         \
        return Holds(Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation), &CommonRep::HasPTOLocationDescription); \
    }                                                                                                         \
    bool TDR::Delete##Kind##PTOLocationDescription(int PTOIdentifier, int nRepresentation)                    \
    {                                                                                                         \
        return Drop(Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation), &CommonRep::DeletePTOLocationDescription); \
    }                                                                                                         \
    bool TDR::Set##Kind##PTOCenter(int PTOIdentifier, const Point3D<float>& center, int nRepresentation)      \
    {                                                                                                         \
        CommonRep* pRep = Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation);                                \
        return pRep && pRep->SetCenterOfPTO(center.x, center.y, center.z);                                    \
    }                                                                                                         \
    Point3D<float> TDR::Get##Kind##PTOCenter(int PTOIdentifier, int nRepresentation) const                    \
    {                                                                                                         \
        return CenterOf(Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation), fCenter);                        \
    }                                                                                                         \
    bool TDR::Has##Kind##PTOCenter(int PTOIdentifier, int nRepresentation) const                              \
    {                                                                                                         \
        return Holds(Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation), &CommonRep::HasCenterOfPTO);        \
    }                                                                                                         \
    bool TDR::Delete##Kind##PTOCenter(int PTOIdentifier, int nRepresentation)                                 \
    {                                                                                                         \
        return Drop(Lookup(*m_pTDRImpl, PTOIdentifier, nRepresentation), &CommonRep::DeleteCenterOfPTO);      \
    }
ZORVA_TDR_REPRESENTATION_KINDS(ZORVA_TDR_DEFINE_LOCATION)
#undef ZORVA_TDR_DEFINE_LOCATION
#undef ZORVA_TDR_REPRESENTATION_KINDS

// ---- Person representation values -------------------------------------------------------------

bool TDR::GetPersonPTOLocationDescription(int PTOIdentifier, DcsShortText& dsDescription, int nRepresentation) const
{
    const PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (pRep)
        dsDescription = pRep->GetPTOLocationDescription();
    return pRep != nullptr;
}





bool TDR::SetPersonPTODetails(int PTOIdentifier, const DcsShortText& dsDescription, const Point3D<float>& center,
                              int nRepresentation)
{
    // The item's person list whatever the type: empty for a baggage PTO.
    Item* pItem = m_pTDRImpl->Item(PTOIdentifier);
    PersonRep* pRep = pItem ? At(pItem->GetPersonSpecificTDR().GetPTORepresentationSequence(), nRepresentation)
                            : nullptr;
    if (!pRep)
        return false;
    pRep->SetCenterOfPTO(center.x, center.y, center.z);
    pRep->SetPTOLocationDescription(dsDescription);
    return true;
}

bool TDR::GetPersonPTODetails(int PTOIdentifier, DcsShortText& dsDescription, Point3D<float>& center,
                              int nRepresentation) const
{
    const PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep)
        return false;
    dsDescription = pRep->GetPTOLocationDescription();
    pRep->GetCenterOfPTO(center.x, center.y, center.z);
    return true;
}

bool TDR::AddAnomalyLocatorIndicators(int PTOIdentifier, const Array1D<Point3D<float>>& vPoints, int nRepresentation)
{
    PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep)
        return false;
    auto& vIndicators = pRep->GetAnomalyLocatorIndicators();
    for (std::uint32_t i = 0; i < vPoints.GetSize(); ++i)
        vIndicators.Add(TDRTypes::PersonSpecificTDR::AnomalyLocatorIndicator(vPoints[i]));
    return true;
}

bool TDR::AddAnomalyLocatorIndicator(int PTOIdentifier, const Point3D<float>& point, int nRepresentation)
{
    PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (pRep)
        pRep->GetAnomalyLocatorIndicators().Add(TDRTypes::PersonSpecificTDR::AnomalyLocatorIndicator(point));
    return pRep != nullptr;
}

bool TDR::GetAnomalyLocatorIndicators(int PTOIdentifier, Array1D<Point3D<float>>& vPoints, int nRepresentation) const
{
    PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (!pRep || pRep->GetAnomalyLocatorIndicators().GetSize() == 0)
        return false;
    auto& vIndicators = pRep->GetAnomalyLocatorIndicators();
    if (vPoints.GetSize() != vIndicators.GetSize()) {
        if (!vPoints.SetSize(vIndicators.GetSize(), false))
            return false;
        vPoints.Zero(Point3D<float>());
    }
    for (std::uint32_t i = 0; i < vIndicators.GetSize(); ++i) {
        // Copied, so that reading gives no indicator a value it did not have.
        TDRTypes::PersonSpecificTDR::AnomalyLocatorIndicator indicator(vIndicators[i]);
        vPoints[i] = indicator.GetIndicator();
    }
    return true;
}

bool TDR::HasAnomalyLocatorIndicators(int PTOIdentifier, int nRepresentation) const
{
    const PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    return pRep && pRep->GetAnomalyLocatorIndicators().GetSize() > 0;
}

bool TDR::DeleteAnomalyLocatorIndicators(int PTOIdentifier, int nRepresentation)
{
    PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    if (pRep)
        pRep->GetAnomalyLocatorIndicators().FreeMemory();
    return pRep != nullptr;
}

bool TDR::SetPTORegions(int PTOIdentifier, const Array1D<AitBodyZones>& regions, int nRepresentation)
{
    PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    return pRep && pRep->SetBodyZones(regions);
}

bool TDR::GetPTORegions(int PTOIdentifier, Array1D<AitBodyZones>& regions, int nRepresentation) const
{
    const PersonRep* pRep = Person(*m_pTDRImpl, PTOIdentifier, nRepresentation);
    return pRep && pRep->GetBodyZones(regions);
}

bool TDR::HasPTORegions(int PTOIdentifier, int nRepresentation) const
{
    return Holds(Person(*m_pTDRImpl, PTOIdentifier, nRepresentation), &PersonRep::HasBodyZones);
}

bool TDR::DeletePTORegions(int PTOIdentifier, int nRepresentation)
{
    return Drop(Person(*m_pTDRImpl, PTOIdentifier, nRepresentation), &PersonRep::DeleteBodyZones);
}

}  // namespace ZORVA
