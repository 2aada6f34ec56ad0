// The Detector Geometry Sequence (4010,0004) of the DX positioning module: one item
// per geometry entry, each with three optional values, Distance Source to Detector
// (0018,1110, DS), Source Orientation (4010,1060, FL, three values) and Source
// Position (4010,1061, FL, three values). The values are kept as read or set; nothing
// is converted.
#ifndef ZORVA_MODALITY_DX_DETECTORGEOMETRY_H
#define ZORVA_MODALITY_DX_DETECTORGEOMETRY_H

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace DXTypes {

class DetectorGeometry {
public:
    // One item of the sequence. Each of its three attributes is absent until it is set
    // or read; only present ones are written, compared by value and answered by the
    // getters.
    class GeometryItem {
    public:
        class ImplGeometryItem;

        // All three attributes absent.
        GeometryItem();
        GeometryItem(const GeometryItem& item);
        ~GeometryItem();

        // Copies all three attributes with their presence.
        GeometryItem& operator=(const GeometryItem& item);
        // Equal when every attribute is absent in both or present in both with the same
        // value: the same DS text for the distance, the same floats (compared exactly, a
        // NaN equals nothing) for the orientation and the position.
        bool operator==(const GeometryItem& item) const;
        bool operator!=(const GeometryItem& item) const;

        // All three attributes absent.
        void FreeMemory();

        // Strict read of one sequence item: FreeMemory, then the attributes the item
        // holds. A wrong value count is logged and the value left out; always true.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // The same read without emptying first: absent attributes keep their values.
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the present attributes into the item; false when one could not be
        // stored (logged).
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // A present distance must be a valid DS text ("Distance To Detector is invalid").
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

        // The distance is held as DS text: the float is stored in its decimal text form.
        bool SetDistanceSourceToDetector(float fDistance);
        // The text as a number; 0 when absent or empty (and for text that is no number).
        float GetDistanceSourceToDetector() const;
        // The DS text when present, else an empty text.
        DcsString GetDistanceSourceToDetectorAsString() const;
        bool HasDistanceSourceToDetector() const;
        void DeleteDistanceSourceToDetector();

        // Three values, in argument order; false only when no storage can be had.
        bool SetSourceOrientation(float fValue1, float fValue2, float fValue3);
        // False when absent or not three values.
        bool GetSourceOrientation(float& fValue1, float& fValue2, float& fValue3) const;
        bool HasSourceOrientation() const;
        void DeleteSourceOrientation();

        bool SetSourcePosition(float fValue1, float fValue2, float fValue3);
        bool GetSourcePosition(float& fValue1, float& fValue2, float& fValue3) const;
        bool HasSourcePosition() const;
        void DeleteSourcePosition();

    private:
        ImplHolder<ImplGeometryItem> m_pImpl;
    };

    // No items.
    DetectorGeometry();
    DetectorGeometry(const DetectorGeometry& geometry);
    virtual ~DetectorGeometry();

    // The other geometry's items, copied.
    DetectorGeometry& operator=(const DetectorGeometry& geometry);
    // The same number of items, equal in order (two empty geometries are equal).
    bool operator==(const DetectorGeometry& geometry) const;
    bool operator!=(const DetectorGeometry& geometry) const;

    // Deletes every item.
    void FreeMemory();

    // Strict read of the sequence from the manager (not from the top-level one): the
    // items are deleted first, then one is read per sequence item. An absent sequence
    // leaves the geometry empty and gives true; a sequence without items is an error.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence with one item per geometry item; nothing when there is none.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: the items are rebuilt only when the sequence holds another number
    // of them; otherwise each keeps the attributes its sequence item lacks.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // At least one item (none: false without a message), and every item valid, each
    // invalid item logged.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // The items themselves, for editing or reading.
    Array1D<GeometryItem>& GetGeometryItems();
    const Array1D<GeometryItem>& GetGeometryItems() const;
    // Copies of the items into the caller's array.
    bool GetGeometryItems(Array1D<GeometryItem>& items) const;
    // The items replaced by copies of the caller's.
    bool SetGeometryItems(const Array1D<GeometryItem>& items);

private:
    bool ReadSequence(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<Array1D<GeometryItem>> m_pItems;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_DETECTORGEOMETRY_H
