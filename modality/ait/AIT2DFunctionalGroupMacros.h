// The functional-group macros of an AIT2D object, held once for its single image: the
// pixel measures, the plane position, the AIT plane orientation and an optional real
// world value mapping, read, written and validated as one group. Each macro reads and
// writes its own attributes; the group adds none.
//
// The mapping is present after SetRealWorldValueMapping, after the non-const pointer
// accessor (so that a caller filling it in place gets it written) and after a read
// that leaves it holding items; it is written and validated only when present.
//
// Results: a read is true when the three macros and the mapping read without error;
// the write and IsValid are true when they added no error.
#ifndef ZORVA_MODALITY_AIT_AIT2DFUNCTIONALGROUPMACROS_H
#define ZORVA_MODALITY_AIT_AIT2DFUNCTIONALGROUPMACROS_H

#include "core/ImplHolder.h"

namespace ZORVA {

class AitPlaneOrientation;
class AttributeManager;
class ErrorLog;
class PixelMeasurement;
class PlanePosition;
class RealWorldValueMappingSequence;

namespace AIT2DTypes {

class AIT2DFunctionalGroupMacros {
public:
    class ImplAIT2DFunctionalGroupMacros;

    AIT2DFunctionalGroupMacros();
    AIT2DFunctionalGroupMacros(const AIT2DFunctionalGroupMacros& macros);
    ~AIT2DFunctionalGroupMacros();
    AIT2DFunctionalGroupMacros& operator=(const AIT2DFunctionalGroupMacros& macros);
    // Every macro, the presence flag and the mapping (also when absent) equal.
    bool operator==(const AIT2DFunctionalGroupMacros& macros) const;
    bool operator!=(const AIT2DFunctionalGroupMacros& macros) const;

    // Default macros, no mapping.
    void FreeMemory();

    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetPixelMeasurement(const PixelMeasurement& measurement);
    bool GetPixelMeasurement(PixelMeasurement& measurement) const;
    PixelMeasurement* GetPixelMeasurement();
    const PixelMeasurement* GetPixelMeasurement() const;

    bool SetPlanePosition(const PlanePosition& position);
    bool GetPlanePosition(PlanePosition& position) const;
    PlanePosition* GetPlanePosition();
    const PlanePosition* GetPlanePosition() const;

    bool SetPlaneOrientation(const AitPlaneOrientation& orientation);
    bool GetPlaneOrientation(AitPlaneOrientation& orientation) const;
    AitPlaneOrientation* GetPlaneOrientation();
    const AitPlaneOrientation* GetPlaneOrientation() const;

    // Marks the mapping present.
    bool SetRealWorldValueMapping(const RealWorldValueMappingSequence& mapping);
    // Copies only when present; the presence.
    bool GetRealWorldValueMapping(RealWorldValueMappingSequence& mapping) const;
    // Marks the mapping present.
    RealWorldValueMappingSequence* GetRealWorldValueMapping();
    const RealWorldValueMappingSequence* GetRealWorldValueMapping() const;
    // Not present, no items.
    void DeleteRealWorldValueMapping();
    bool HasRealWorldValueMapping() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplAIT2DFunctionalGroupMacros> m_pImpl;
};

}  // namespace AIT2DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT2DFUNCTIONALGROUPMACROS_H
