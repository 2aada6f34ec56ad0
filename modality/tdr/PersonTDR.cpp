// The person representations of a threat item.
#include "modality/tdr/PersonTDR.h"

#include <cmath>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeUtils.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"
#include "modules/ItemLists.h"

namespace ZORVA {
namespace TDRTypes {

typedef PersonSpecificTDR::AnomalyLocatorIndicator Indicator;
typedef PersonSpecificTDR::PTORepresentationSequenceItem PersonItem;

class Indicator::ImplAnomalyLocatorIndicator {
public:
    Point3D<float> m_point;
    bool m_bHasValue = false;
};

class PersonItem::ImplPTORepresentationSequenceItem {
public:
    Array1D<Indicator> m_vIndicators;  // (4010,1079)
    Array1D<AitBodyZones> m_vZones;    // (4010,107B)
};

namespace {

const Tag kRepresentationTag(0x4010, 0x1037);
const Tag kIndicatorSequenceTag(0x4010, 0x1079);
const Tag kIndicatorTag(0x4010, 0x107A);
const Tag kRegionSequenceTag(0x4010, 0x107B);

const float kTolerance = 1e-5f;

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// Copies a list element by element: a list of another size is rebuilt with that many
// default elements first. False when the new elements cannot be made.
template <class T>
bool CopyList(Array1D<T>& target, const Array1D<T>& source)
{
    if (&target == &source)
        return true;
    if (target.GetSize() != source.GetSize()) {
        target.FreeMemory();
        if (source.GetSize() != 0 && !target.SetSize(source.GetSize(), false))
            return false;
    }
    for (uint32_t i = 0; i < source.GetSize(); ++i)
        target[i] = source[i];
    return true;
}

// Finds a sequence of the item (this manager only); false when absent.
AttributeSequence* FindSequence(AttributeManager& manager, const Tag& tag, bool bRequired, const char* pMissing,
                                const char* pCount, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(tag, DcsString("SQ"), 1, pSequence, manager, errorlog, bRequired,
                                                 pMissing, pCount, true, false, true))
        return nullptr;
    return pSequence;
}

}  // namespace

// ---- Indicator ---------------------------------------------------------------------------

Indicator::AnomalyLocatorIndicator() = default;

Indicator::AnomalyLocatorIndicator(float x, float y, float z)
{
    SetIndicator(x, y, z);
}

Indicator::AnomalyLocatorIndicator(const Point3D<float>& point)
{
    SetIndicator(point.x, point.y, point.z);
}

Indicator::AnomalyLocatorIndicator(const AnomalyLocatorIndicator& indicator) = default;

Indicator::~AnomalyLocatorIndicator() = default;

Indicator& Indicator::operator=(const AnomalyLocatorIndicator& indicator)
{
    if (this != &indicator)
        *m_pImpl = *indicator.m_pImpl;
    return *this;
}

bool Indicator::operator==(const AnomalyLocatorIndicator& indicator) const
{
    const ImplAnomalyLocatorIndicator& a = *m_pImpl;
    const ImplAnomalyLocatorIndicator& b = *indicator.m_pImpl;
    if (a.m_bHasValue != b.m_bHasValue)
        return false;
    if (!a.m_bHasValue)
        return true;
    return std::fabs(a.m_point.x - b.m_point.x) <= kTolerance && std::fabs(a.m_point.y - b.m_point.y) <= kTolerance &&
           std::fabs(a.m_point.z - b.m_point.z) <= kTolerance;
}

bool Indicator::operator!=(const AnomalyLocatorIndicator& indicator) const
{
    return !(*this == indicator);
}

void Indicator::FreeMemory()
{
    *m_pImpl = ImplAnomalyLocatorIndicator();
}

bool Indicator::SetIndicator(float x, float y, float z)
{
    m_pImpl->m_point.Set(x, y, z);
    m_pImpl->m_bHasValue = true;
    return true;
}

Point3D<float>& Indicator::GetIndicator()
{
    m_pImpl->m_bHasValue = true;
    return m_pImpl->m_point;
}

bool Indicator::HasIndicator() const
{
    return m_pImpl->m_bHasValue;
}

bool Indicator::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    if (bStrict)
        FreeMemory();
    AttributeFloat* pPoint = nullptr;
    if (!manager.FindAttribute(kIndicatorTag, pPoint, false) || !pPoint) {
        if (!bStrict)
            return true;
        AddError(errorlog, "FL", kIndicatorTag, "Missing required attribute Anomaly Locator Indicator");
        return false;
    }
    const uint32_t nValues = pPoint->GetNumberOfValues();
    if (nValues == 0 && !bStrict)
        return true;
    Array1D<float> values;
    if (nValues == 3 && pPoint->GetValue(values) && values.GetSize() == 3) {
        SetIndicator(values[0], values[1], values[2]);
        return true;
    }
    AddError(errorlog, "FL", kIndicatorTag, "Anomaly Locator Indicator must have 3 values");
    return !bStrict;
}

bool Indicator::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool Indicator::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool Indicator::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl->m_bHasValue)
        return true;
    AttributeFloat* pPoint = nullptr;
    if (!manager.FindOrCreateAttribute(kIndicatorTag, pPoint, true, false) || !pPoint) {
        AddError(errorlog, "FL", kIndicatorTag, "Unable to save Anomaly Locator Indicator");
        return true;
    }
    Array1D<float> values(3);
    if (values.GetSize() == 3) {
        values[0] = m_pImpl->m_point.x;
        values[1] = m_pImpl->m_point.y;
        values[2] = m_pImpl->m_point.z;
    }
    if (values.GetSize() != 3 || !pPoint->SetValue(values))
        AddError(errorlog, "FL", kIndicatorTag, "Anomaly Locator Indicator is invalid");
    return true;
}

bool Indicator::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    if (m_pImpl->m_bHasValue)
        return true;
    AddError(errorlog, "FL", kIndicatorTag, "Anomaly Locator Indicator is required");
    return false;
}

// ---- Representation item ---------------------------------------------------------------

PersonItem::PTORepresentationSequenceItem() = default;

PersonItem::PTORepresentationSequenceItem(const PTORepresentationSequenceItem& item) : CommonSpecificTDR()
{
    *this = item;
}

PersonItem::~PTORepresentationSequenceItem() = default;

PersonItem& PersonItem::operator=(const PTORepresentationSequenceItem& item)
{
    if (this == &item)
        return *this;
    CommonSpecificTDR::operator=(item);
    CopyList(m_pPerson->m_vIndicators, item.m_pPerson->m_vIndicators);
    CopyList(m_pPerson->m_vZones, item.m_pPerson->m_vZones);
    return *this;
}

bool PersonItem::operator==(const PTORepresentationSequenceItem& item) const
{
    if (!CommonSpecificTDR::operator==(item))
        return false;
    const ImplPTORepresentationSequenceItem& a = *m_pPerson;
    const ImplPTORepresentationSequenceItem& b = *item.m_pPerson;
    if (a.m_vIndicators.GetSize() != b.m_vIndicators.GetSize() || a.m_vZones.GetSize() != b.m_vZones.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vIndicators.GetSize(); ++i)
        if (!(a.m_vIndicators[i] == b.m_vIndicators[i]))
            return false;
    for (uint32_t i = 0; i < a.m_vZones.GetSize(); ++i)
        if (!(a.m_vZones[i] == b.m_vZones[i]))
            return false;
    return true;
}

bool PersonItem::operator!=(const PTORepresentationSequenceItem& item) const
{
    return !(*this == item);
}

void PersonItem::FreeMemory()
{
    CommonSpecificTDR::FreeMemory();
    m_pPerson->m_vIndicators.FreeMemory();
    m_pPerson->m_vZones.FreeMemory();
}

bool PersonItem::ReadPerson(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplPTORepresentationSequenceItem& impl = *m_pPerson;
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kRepresentationTag);
    AttributeSequence* pIndicators = FindSequence(manager, kIndicatorSequenceTag, bStrict,
                                                  "Missing required attribute Anomaly Locator Indicator Sequence",
                                                  "Anomaly Locator Indicator Sequence must have a VM of 1", errorlog);
    if (pIndicators) {
        const uint64_t nItems = pIndicators->GetNumberOfItems();
        if (nItems == 0) {
            AddError(errorlog, "SQ", kIndicatorSequenceTag,
                     "Anomaly Locator Indicator Sequence must have at least 1 item");
        } else {
            ErrorLogPathScope indicatorPath(errorlog, kIndicatorSequenceTag);
            ItemLists::ReadItems(*pIndicators, impl.m_vIndicators, errorlog, bStrict);
        }
    }
    AttributeSequence* pRegions =
        FindSequence(manager, kRegionSequenceTag, false, "Missing optional attribute PTO Region Sequence",
                     "PTO Region Sequence must have a VM of 1", errorlog);
    if (pRegions && pRegions->GetNumberOfItems() != 0) {
        ErrorLogPathScope regionPath(errorlog, kRegionSequenceTag);
        ItemLists::ReadItems(*pRegions, impl.m_vZones, errorlog, bStrict);
    }
    return errorlog.NumErrors() == nErrors;
}

bool PersonItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    FreeMemory();
    ReadCommon(manager, errorlog, true);
    ReadPerson(manager, errorlog, true);
    return errorlog.NumErrors() == nErrors;
}

bool PersonItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ReadCommon(manager, errorlog, false);
    ReadPerson(manager, errorlog, false);
    return errorlog.NumErrors() == nErrors;
}

bool PersonItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    CommonSpecificTDR::GetAttributes(manager, errorlog);
    ImplPTORepresentationSequenceItem& impl = *m_pPerson;
    if (impl.m_vIndicators.GetSize() != 0) {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(kIndicatorSequenceTag, pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(impl.m_vIndicators.GetSize(), &manager)) {
            AddError(errorlog, "SQ", kIndicatorSequenceTag, "Unable to save Anomaly Locator Indicator Sequence");
        } else {
            ErrorLogPathScope path(errorlog, kIndicatorSequenceTag);
            for (uint32_t i = 0; i < impl.m_vIndicators.GetSize(); ++i)
                if (AttributeManager* pItem = (*pSequence)[i])
                    impl.m_vIndicators[i].GetAttributes(*pItem, errorlog);
        }
    }
    if (impl.m_vZones.GetSize() != 0) {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(kRegionSequenceTag, pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(impl.m_vZones.GetSize(), &manager)) {
            AddError(errorlog, "SQ", kRegionSequenceTag, "Unable to save PTO Region Sequence");
        } else {
            ErrorLogPathScope path(errorlog, kRegionSequenceTag);
            for (uint32_t i = 0; i < impl.m_vZones.GetSize(); ++i)
                if (AttributeManager* pItem = (*pSequence)[i])
                    impl.m_vZones[i].GetAttributes(*pItem, errorlog);
        }
    }
    return errorlog.NumErrors() == nErrors;
}

bool PersonItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    CommonSpecificTDR::IsValid(manager, errorlog);
    ImplPTORepresentationSequenceItem& impl = *m_pPerson;
    if (impl.m_vIndicators.GetSize() != 0) {
        ErrorLogPathScope path(errorlog, kIndicatorSequenceTag);
        for (uint32_t i = 0; i < impl.m_vIndicators.GetSize(); ++i)
            impl.m_vIndicators[i].IsValid(manager, errorlog);
    } else {
        AddError(errorlog, "SQ", kIndicatorSequenceTag, "Anomaly Locator Indicator Sequence must have at least 1 item");
    }
    if (impl.m_vZones.GetSize() != 0) {
        ErrorLogPathScope path(errorlog, kRegionSequenceTag);
        for (uint32_t i = 0; i < impl.m_vZones.GetSize(); ++i)
            impl.m_vZones[i].IsValid(manager, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

bool PersonItem::SetAnomalyLocatorIndicators(const Array1D<Indicator>& indicators)
{
    CopyList(m_pPerson->m_vIndicators, indicators);
    return true;
}

bool PersonItem::GetAnomalyLocatorIndicators(Array1D<Indicator>& indicators) const
{
    CopyList(indicators, m_pPerson->m_vIndicators);
    return true;
}

Array1D<Indicator>& PersonItem::GetAnomalyLocatorIndicators()
{
    return m_pPerson->m_vIndicators;
}

const Array1D<Indicator>& PersonItem::GetAnomalyLocatorIndicators() const
{
    return m_pPerson->m_vIndicators;
}

bool PersonItem::SetBodyZones(const Array1D<AitBodyZones>& zones)
{
    CopyList(m_pPerson->m_vZones, zones);
    return true;
}

bool PersonItem::GetBodyZones(Array1D<AitBodyZones>& zones) const
{
    CopyList(zones, m_pPerson->m_vZones);
    return true;
}

Array1D<AitBodyZones>& PersonItem::GetBodyZones()
{
    return m_pPerson->m_vZones;
}

const Array1D<AitBodyZones>& PersonItem::GetBodyZones() const
{
    return m_pPerson->m_vZones;
}

bool PersonItem::HasBodyZones() const
{
    return m_pPerson->m_vZones.GetSize() != 0;
}

void PersonItem::DeleteBodyZones()
{
    m_pPerson->m_vZones.FreeMemory();
}

// ---- Module ----------------------------------------------------------------------------

PersonSpecificTDR::PersonSpecificTDR() = default;

PersonSpecificTDR::PersonSpecificTDR(const PersonSpecificTDR& module) : m_pItems()
{
    CopyList(*m_pItems, *module.m_pItems);
}

PersonSpecificTDR::~PersonSpecificTDR() = default;

PersonSpecificTDR& PersonSpecificTDR::operator=(const PersonSpecificTDR& module)
{
    if (this != &module)
        CopyList(*m_pItems, *module.m_pItems);
    return *this;
}

bool PersonSpecificTDR::operator==(const PersonSpecificTDR& module) const
{
    return ModalityLists::ListsEqual(*m_pItems, *module.m_pItems);
}

bool PersonSpecificTDR::operator!=(const PersonSpecificTDR& module) const
{
    return !(*this == module);
}

void PersonSpecificTDR::FreeMemory()
{
    m_pItems->FreeMemory();
}

Array1D<PersonItem>& PersonSpecificTDR::GetPTORepresentationSequence()
{
    return *m_pItems;
}

const Array1D<PersonItem>& PersonSpecificTDR::GetPTORepresentationSequence() const
{
    return *m_pItems;
}

bool PersonSpecificTDR::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    // Only the report's TDR Type decides; a missing or multi-valued one is logged and
    // fails the strict read.
    const bool bRequired = bStrict && AttributeUtils::IsTDRTypeMachine(manager, errorlog);
    AttributeSequence* pSequence =
        FindSequence(manager, kRepresentationTag, bRequired, "Missing required attribute PTO Representation Sequence",
                     "PTO Representation Sequence must have a VM of 1", errorlog);
    if (!pSequence)
        return errorlog.NumErrors() == nErrors;
    // Each item reads under its own (4010,1037) path entry; a sequence without items
    // leaves the list empty.
    ItemLists::ReadItems(*pSequence, *m_pItems, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool PersonSpecificTDR::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool PersonSpecificTDR::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool PersonSpecificTDR::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ItemLists::WriteSequence(manager, kRepresentationTag, *m_pItems, errorlog,
                             "Unable to save PTO Representation Sequence");
    return errorlog.NumErrors() == nErrors;
}

bool PersonSpecificTDR::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Array1D<PersonItem>& items = *m_pItems;
    if (items.GetSize() == 0) {
        AddError(errorlog, "SQ", kRepresentationTag, "PTO Representation Sequence must have at least 1 item");
        return false;
    }
    ErrorLogPathScope path(errorlog, kRepresentationTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        items[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
