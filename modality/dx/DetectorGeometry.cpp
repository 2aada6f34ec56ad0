// Detector Geometry Sequence: the items' values on a field table; the sequence
// itself (at least one item, items kept by a lenient read of the same count) by hand.
#include "modality/dx/DetectorGeometry.h"

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/DcsNumeric.h"
#include "core/ErrorLog.h"
#include "modules/ItemLists.h"
#include "modules/ModuleFields.h"

namespace ZORVA {
namespace DXTypes {

class DetectorGeometry::GeometryItem::ImplGeometryItem {
public:
    DcsDecimal m_strDistance;  // (0018,1110)
    bool m_bHasDistance = false;
    Array1D<float> m_vSourceOrientation;  // (4010,1060)
    bool m_bHasSourceOrientation = false;
    Array1D<float> m_vSourcePosition;  // (4010,1061)
    bool m_bHasSourcePosition = false;
};

namespace {

using namespace ModuleFields;
typedef DetectorGeometry::GeometryItem::ImplGeometryItem Impl;

const uint16_t kSequenceGroup = 0x4010;
const uint16_t kSequenceElement = 0x0004;
const char* const kNoItems = "Detector Geometry Sequence must have at least 1 item";

// All three optional: read when present with the right number of values (the DS text
// unchecked), written when present; a distance text that is no valid DS is logged as
// invalid and left out.
constexpr FieldOf<Impl, DcsDecimal> kDistance(
    &Impl::m_strDistance,
    {0x0018, 0x1110, "Distance Source to Detector", "DS", enumType3, enumReadOneValue, enumWriteValueIfValid,
     enumValidateValue,
     {nullptr, "Distance To Detector must have 1 value", "Unable to save Distance To Detector",
      "Distance To Detector is invalid", nullptr, "Distance To Detector is invalid"}},
    {&Impl::m_bHasDistance});
constexpr FieldOf<Impl, Array1D<float>> kSourceOrientation(
    &Impl::m_vSourceOrientation,
    {0x4010, 0x1060, "Source Orientation", "FL", enumType3, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {"Missing attribute Source Orientation", "Source Orientation must have 3 values",
      "Unable to save Source Orientation", "Source Orientation is invalid"},
     3},
    {&Impl::m_bHasSourceOrientation});
constexpr FieldOf<Impl, Array1D<float>> kSourcePosition(
    &Impl::m_vSourcePosition,
    {0x4010, 0x1061, "Source Position", "FL", enumType3, enumReadCheckVM, enumWriteValue, enumValidateNone,
     {"Missing attribute Source Position", "Source Position must have 3 values", "Unable to save Source Position",
      "Source Position is invalid"},
     3},
    {&Impl::m_bHasSourcePosition});
constexpr const Field<Impl>* kFields[] = {&kDistance, &kSourceOrientation, &kSourcePosition};
constexpr FieldTable<Impl> kTable(kFields);

// Three values into an array of exactly three (reallocated only when its size differs).
bool SetThree(Array1D<float>& values, bool& bPresent, float fValue1, float fValue2, float fValue3)
{
    if (values.GetSize() != 3 && !values.SetSize(3, false)) {
        values.FreeMemory();
        bPresent = false;
        return false;
    }
    values[0] = fValue1;
    values[1] = fValue2;
    values[2] = fValue3;
    bPresent = true;
    return true;
}

bool GetThree(const Array1D<float>& values, bool bPresent, float& fValue1, float& fValue2, float& fValue3)
{
    if (!bPresent || values.GetSize() != 3)
        return false;
    fValue1 = values[0];
    fValue2 = values[1];
    fValue3 = values[2];
    return true;
}

void LogSequenceError(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("SQ"), Tag(kSequenceGroup, kSequenceElement), DcsString(pText));
}

}  // namespace

// ---- GeometryItem ---------------------------------------------------------------------

DetectorGeometry::GeometryItem::GeometryItem() = default;

DetectorGeometry::GeometryItem::GeometryItem(const GeometryItem& item) = default;

DetectorGeometry::GeometryItem::~GeometryItem() = default;

DetectorGeometry::GeometryItem& DetectorGeometry::GeometryItem::operator=(const GeometryItem& item)
{
    if (this != &item)
        m_pImpl = item.m_pImpl;
    return *this;
}

bool DetectorGeometry::GeometryItem::operator==(const GeometryItem& item) const
{
    return kTable.Equal(*m_pImpl, *item.m_pImpl);
}

bool DetectorGeometry::GeometryItem::operator!=(const GeometryItem& item) const
{
    return !(*this == item);
}

void DetectorGeometry::GeometryItem::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool DetectorGeometry::GeometryItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    kTable.Read(*m_pImpl, manager, errorlog, true);
    return true;  // read errors are reported in the log only
}

bool DetectorGeometry::GeometryItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    kTable.Read(*m_pImpl, manager, errorlog, false);
    return true;
}

bool DetectorGeometry::GeometryItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).AllFieldsOk();
}

bool DetectorGeometry::GeometryItem::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).AllFieldsOk();
}

bool DetectorGeometry::GeometryItem::SetDistanceSourceToDetector(float fDistance)
{
    m_pImpl->m_strDistance = fDistance;
    m_pImpl->m_bHasDistance = true;
    return true;
}

float DetectorGeometry::GeometryItem::GetDistanceSourceToDetector() const
{
    float fDistance = 0;
    if (!m_pImpl->m_bHasDistance || m_pImpl->m_strDistance.IsEmpty() || !m_pImpl->m_strDistance.Get(fDistance))
        return 0;
    return fDistance;
}

DcsString DetectorGeometry::GeometryItem::GetDistanceSourceToDetectorAsString() const
{
    if (!m_pImpl->m_bHasDistance)
        return DcsString();
    return DcsString(m_pImpl->m_strDistance);
}

bool DetectorGeometry::GeometryItem::HasDistanceSourceToDetector() const
{
    return m_pImpl->m_bHasDistance;
}

void DetectorGeometry::GeometryItem::DeleteDistanceSourceToDetector()
{
    kDistance.Free(*m_pImpl);
}

bool DetectorGeometry::GeometryItem::SetSourceOrientation(float fValue1, float fValue2, float fValue3)
{
    return SetThree(m_pImpl->m_vSourceOrientation, m_pImpl->m_bHasSourceOrientation, fValue1, fValue2, fValue3);
}

bool DetectorGeometry::GeometryItem::GetSourceOrientation(float& fValue1, float& fValue2, float& fValue3) const
{
    return GetThree(m_pImpl->m_vSourceOrientation, m_pImpl->m_bHasSourceOrientation, fValue1, fValue2, fValue3);
}

bool DetectorGeometry::GeometryItem::HasSourceOrientation() const
{
    return m_pImpl->m_bHasSourceOrientation;
}

void DetectorGeometry::GeometryItem::DeleteSourceOrientation()
{
    kSourceOrientation.Free(*m_pImpl);
}

bool DetectorGeometry::GeometryItem::SetSourcePosition(float fValue1, float fValue2, float fValue3)
{
    return SetThree(m_pImpl->m_vSourcePosition, m_pImpl->m_bHasSourcePosition, fValue1, fValue2, fValue3);
}

bool DetectorGeometry::GeometryItem::GetSourcePosition(float& fValue1, float& fValue2, float& fValue3) const
{
    return GetThree(m_pImpl->m_vSourcePosition, m_pImpl->m_bHasSourcePosition, fValue1, fValue2, fValue3);
}

bool DetectorGeometry::GeometryItem::HasSourcePosition() const
{
    return m_pImpl->m_bHasSourcePosition;
}

void DetectorGeometry::GeometryItem::DeleteSourcePosition()
{
    kSourcePosition.Free(*m_pImpl);
}

// ---- DetectorGeometry -----------------------------------------------------------------

DetectorGeometry::DetectorGeometry() = default;

DetectorGeometry::DetectorGeometry(const DetectorGeometry& geometry) = default;

DetectorGeometry::~DetectorGeometry() = default;

DetectorGeometry& DetectorGeometry::operator=(const DetectorGeometry& geometry)
{
    *m_pItems = *geometry.m_pItems;  // the array copies its items in place when the counts agree
    return *this;
}

bool DetectorGeometry::operator==(const DetectorGeometry& geometry) const
{
    const Array1D<GeometryItem>& mine = *m_pItems;
    const Array1D<GeometryItem>& other = *geometry.m_pItems;
    if (mine.GetSize() != other.GetSize())
        return false;
    for (uint32_t i = 0; i < mine.GetSize(); ++i)
        if (!(mine[i] == other[i]))
            return false;
    return true;
}

bool DetectorGeometry::operator!=(const DetectorGeometry& geometry) const
{
    return !(*this == geometry);
}

void DetectorGeometry::FreeMemory()
{
    m_pItems->FreeMemory();
}

bool DetectorGeometry::ReadSequence(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const Tag tag(kSequenceGroup, kSequenceElement);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(tag, pSequence, false) || !pSequence)
        return true;  // optional
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        LogSequenceError(errorlog, kNoItems);
        return false;
    }
    ErrorLogPathScope path(errorlog, tag);
    return ItemLists::ReadItems(*pSequence, *m_pItems, errorlog, bStrict);
}

bool DetectorGeometry::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadSequence(manager, errorlog, true);
}

bool DetectorGeometry::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadSequence(manager, errorlog, false);
}

bool DetectorGeometry::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const Array1D<GeometryItem>& items = *m_pItems;
    if (items.GetSize() == 0)
        return true;  // no empty sequence is written
    const Tag tag(kSequenceGroup, kSequenceElement);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence) {
        LogSequenceError(errorlog, "Unable to save Detector Geometry Sequence");
        return false;
    }
    if (!pSequence->Allocate(items.GetSize(), manager)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    bool bResult = true;
    ErrorLogPathScope path(errorlog, tag);
    AttributeSequence::ItemHandle handle = pSequence->Begin();
    for (uint32_t i = 0; i < items.GetSize() && *handle; ++i, ++handle)
        bResult = (*m_pItems)[i].GetAttributes(**handle, errorlog) && bResult;
    return bResult;
}

bool DetectorGeometry::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<GeometryItem>& items = *m_pItems;
    // A geometry without items fails without a message: the read that found the
    // empty sequence has reported it.
    if (items.GetSize() == 0)
        return false;
    bool bResult = true;
    ErrorLogPathScope path(errorlog, Tag(kSequenceGroup, kSequenceElement));
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        bResult = items[i].IsValid(manager, errorlog) && bResult;
    return bResult;
}

Array1D<DetectorGeometry::GeometryItem>& DetectorGeometry::GetGeometryItems()
{
    return *m_pItems;
}

const Array1D<DetectorGeometry::GeometryItem>& DetectorGeometry::GetGeometryItems() const
{
    return *m_pItems;
}

bool DetectorGeometry::GetGeometryItems(Array1D<GeometryItem>& items) const
{
    items = *m_pItems;
    return true;
}

bool DetectorGeometry::SetGeometryItems(const Array1D<GeometryItem>& items)
{
    *m_pItems = items;
    return true;
}

}  // namespace DXTypes
}  // namespace ZORVA
