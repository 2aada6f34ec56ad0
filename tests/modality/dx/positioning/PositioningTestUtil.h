// Data sets of the positioning tests: the Detector Geometry Sequence as a list of
// items, each a list of elements; and the sequence a module wrote, dumped item by item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../../modules/ModuleDataSet.h"
#include "attributes/AttributeSequence.h"
#include "modality/dx/DetectorGeometry.h"

namespace PositioningTest {

using namespace ModulesTest;

// The error of a Detector Geometry Sequence without items.
const char* const kNoItems = "Error: Detector Geometry Sequence must have at least 1 item [SQ (4010, 0004)]";

using ZORVA::DXTypes::DetectorGeometry;
typedef DetectorGeometry::GeometryItem GeometryItem;
typedef std::vector<std::vector<Elem>> Items;

const uint16_t kSequenceGroup = 0x4010;
const uint16_t kSequenceElement = 0x0004;

// The Detector Geometry Sequence with these items (none: a sequence without items).
inline void PutGeometry(ZORVA::AttributeManager& manager, const Items& items)
{
    ZORVA::AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(ZORVA::Tag(kSequenceGroup, kSequenceElement), pSequence, true, false))
        return;
    pSequence->Allocate(items.size(), manager);
    for (size_t i = 0; i < items.size(); ++i)
        Fill(*(*pSequence)[i], items[i]);
}

// The sequence's items as Dump gives each, or {"absent"} without the sequence.
inline std::vector<std::string> DumpGeometry(ZORVA::AttributeManager& manager)
{
    ZORVA::AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(ZORVA::Tag(kSequenceGroup, kSequenceElement), pSequence, false))
        return {"absent"};
    std::vector<std::string> items;
    for (uint64_t i = 0; i < pSequence->GetNumberOfItems(); ++i)
        items.push_back(Dump(*(*pSequence)[i]));
    return items;
}

// The elements of one item.
inline Elem Distance(const std::string& text) { return {0x0018, 0x1110, "DS", {text}}; }
inline Elem Orientation(std::vector<std::string> values) { return {0x4010, 0x1060, "FL", values}; }
inline Elem Position(std::vector<std::string> values) { return {0x4010, 0x1061, "FL", values}; }

// The values of an item in one line: "d=<text> o=a,b,c p=a,b,c", "-" for an absent one.
inline std::string Describe(const GeometryItem& item)
{
    std::string s = "d=" + (item.HasDistanceSourceToDetector() ? Text(item.GetDistanceSourceToDetectorAsString())
                                                                : std::string("-"));
    float a = 0, b = 0, c = 0;
    s += " o=";
    s += item.GetSourceOrientation(a, b, c) ? NumberText(a) + "," + NumberText(b) + "," + NumberText(c)
                                            : (item.HasSourceOrientation() ? "?" : "-");
    s += " p=";
    s += item.GetSourcePosition(a, b, c) ? NumberText(a) + "," + NumberText(b) + "," + NumberText(c)
                                         : (item.HasSourcePosition() ? "?" : "-");
    return s;
}

inline std::vector<std::string> Describe(const DetectorGeometry& geometry)
{
    std::vector<std::string> items;
    const ZORVA::Array1D<GeometryItem>& all = geometry.GetGeometryItems();
    for (uint32_t i = 0; i < all.GetSize(); ++i)
        items.push_back(Describe(all[i]));
    return items;
}

// An item with every attribute set.
inline GeometryItem FullItem(float fDistance, float fOrientation, float fPosition)
{
    GeometryItem item;
    item.SetDistanceSourceToDetector(fDistance);
    item.SetSourceOrientation(0, 0, fOrientation);
    item.SetSourcePosition(fPosition, -fPosition, 2 * fPosition);
    return item;
}

inline DetectorGeometry GeometryOf(const std::vector<GeometryItem>& items)
{
    DetectorGeometry geometry;
    for (const GeometryItem& item : items)
        geometry.GetGeometryItems().Add(item);
    return geometry;
}

}  // namespace PositioningTest
