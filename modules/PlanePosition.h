// The Plane Position functional-group macro: the Plane Position Sequence (0020,9113)
// with one item carrying Image Position (0020,0032), three decimal strings, the X, Y
// and Z coordinates of the frame in millimetres.
//
// Read from the functional-group item holding the sequence; required under the same
// Image Frame Type condition as the plane orientation (PlaneMacroCondition.h). The
// read copies the three texts as they are; the check and the write apply the
// decimal-string rule. Nothing set writes a sequence with one empty item; a partly
// set or invalid position fails the write with a message.
#ifndef ZORVA_MODULES_PLANEPOSITION_H
#define ZORVA_MODULES_PLANEPOSITION_H

#include "core/DcsNumeric.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class PlanePosition {
public:
    class PlanePositionImpl;

    // Three unset values.
    PlanePosition();
    PlanePosition(const PlanePosition& position);
    virtual ~PlanePosition();
    PlanePosition& operator=(const PlanePosition& position);
    // All three texts equal.
    bool operator==(const PlanePosition& position) const;
    bool operator!=(const PlanePosition& position) const;

    // Releases the values, then the strict read.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with its one item.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read over the current values.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Required: all three set and valid. Not required: none set, or all three valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // All three unset.
    void FreeMemory();

    // The three values from floats ("%g" for whole numbers, else "%.6e").
    bool SetImagePosition(float fX, float fY, float fZ);
    // Converts X, Y, Z in order and stops at the first unset one (false).
    bool GetImagePosition(float& fX, float& fY, float& fZ) const;
    // The three texts as they are.
    bool GetImagePosition(DcsDecimal& strX, DcsDecimal& strY, DcsDecimal& strZ) const;

protected:
    // The read both SetAttributes (bStrict) and UpdateAttributes run.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    // Whether the item's Image Frame Type Sequence requires the macro.
    bool IsRequired(AttributeManager& manager, ErrorLog& errorlog);

private:
    ImplHolder<PlanePositionImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PLANEPOSITION_H
