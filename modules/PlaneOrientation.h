// The Plane Orientation functional-group macro: the Plane Orientation Sequence
// (0020,9116) with one item carrying Image Orientation (0020,0037), six decimal
// strings, the direction cosines of the first row and of the first column of a frame.
//
// The manager each operation takes is the functional-group item holding the
// sequence; whether the macro is required follows the item's Image Frame Type
// Sequence (PlaneMacroCondition.h). Values are kept as decimal-string text, as read
// or as formatted from a float; a value without text is unset. A macro with nothing
// set is written as a sequence with one empty item; a partly set or invalid one is
// not written and fails the write with a message.
#ifndef ZORVA_MODULES_PLANEORIENTATION_H
#define ZORVA_MODULES_PLANEORIENTATION_H

#include "core/DcsNumeric.h"
#include "core/ImplHolder.h"
#include "memory/Point3D.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class PlaneOrientation {
public:
    class PlaneOrientationImpl;

    // Six unset values.
    PlaneOrientation();
    PlaneOrientation(const PlaneOrientation& orientation);
    virtual ~PlaneOrientation();
    PlaneOrientation& operator=(const PlaneOrientation& orientation);
    // All six texts equal.
    bool operator==(const PlaneOrientation& orientation) const;
    bool operator!=(const PlaneOrientation& orientation) const;

    // Releases the six values, then the strict read.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with its one item; false with a message when some but not all six
    // values are set, or a set one is not a valid decimal string.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read over the current values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Required: all six set and valid. Not required: none set, or all six valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // All six unset.
    void FreeMemory();

    // The six values from floats ("%g" for whole numbers, else "%.6e").
    bool SetImageOrientation(float fDirectionCosinesRowX, float fDirectionCosinesRowY, float fDirectionCosinesRowZ,
        float fDirectionCosinesColumnX, float fDirectionCosinesColumnY, float fDirectionCosinesColumnZ);
    // Converts in order and stops at the first unset value (false; the earlier
    // outputs written, the later ones untouched).
    bool GetImageOrientation(float& fDirectionCosinesRowX, float& fDirectionCosinesRowY, float& fDirectionCosinesRowZ,
        float& fDirectionCosinesColumnX, float& fDirectionCosinesColumnY, float& fDirectionCosinesColumnZ) const;
    // The six texts as they are, unset ones included.
    bool GetImageOrientation(DcsDecimal& strDirectionCosinesRowX, DcsDecimal& strDirectionCosinesRowY,
        DcsDecimal& strDirectionCosinesRowZ, DcsDecimal& strDirectionCosinesColumnX,
        DcsDecimal& strDirectionCosinesColumnY, DcsDecimal& strDirectionCosinesColumnZ) const;
    // Row and column vectors; every conversion is tried, true when all six converted.
    bool GetImageOrientation(Vector3D<float>& row, Vector3D<float>& column) const;

protected:
    // The read both SetAttributes (bStrict) and UpdateAttributes run.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    // Whether the item's Image Frame Type Sequence requires the macro.
    bool IsRequired(AttributeManager& manager, ErrorLog& errorlog);

private:
    ImplHolder<PlaneOrientationImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PLANEORIENTATION_H
