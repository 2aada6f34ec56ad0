// The DX positioning module: where the object of inspection lies during a DX
// acquisition. Belt Speed (0018,9309, FD) and Belt Height (4010,1062, FL), both
// required, and the optional Detector Geometry Sequence (4010,0004). The numbers are
// kept exactly as set or read, without unit conversion.
#ifndef ZORVA_MODALITY_DX_DXPOSITIONING_H
#define ZORVA_MODALITY_DX_DXPOSITIONING_H

#include "core/ImplHolder.h"
#include "modality/dx/DetectorGeometry.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace DXTypes {

class DXPositioning {
public:
    class ImplDXPositioning;

    // Speed and height 0, no detector geometry.
    DXPositioning();
    DXPositioning(const DXPositioning& positioning);
    virtual ~DXPositioning();

    // Copies speed, height, the geometry and whether it is present.
    DXPositioning& operator=(const DXPositioning& positioning);
    // Speeds within 1e-8, heights within 1e-5 (a NaN equals nothing), and either no
    // geometry in both or equal geometries in both.
    bool operator==(const DXPositioning& positioning) const;
    bool operator!=(const DXPositioning& positioning) const;

    // Speed and height 0, no geometry.
    void FreeMemory();

    // Strict read from the data set: the values are reset first; Belt Speed and Belt
    // Height must hold one value each; a Detector Geometry Sequence, when present, is
    // read strictly. Every step runs; false when one failed.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes Belt Speed and Belt Height (also when never set, as 0) and the geometry
    // when present; false when a value could not be stored (logged).
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: takes the values the data set holds and keeps the others. A wrong
    // value count is logged but does not fail; a geometry that fails to read does.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The geometry's check when one is present; the belt values are not checked.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetBeltSpeed(double dSpeed);
    double GetBeltSpeed() const;
    bool SetBeltHeight(float fHeight);
    float GetBeltHeight() const;

    // Stores a copy and makes the geometry present.
    bool SetDetectorGeometry(const DetectorGeometry& geometry);
    // A copy of the geometry; false when none is present.
    bool GetDetectorGeometry(DetectorGeometry& geometry) const;
    // The held geometry for editing; makes it present (an empty present geometry fails
    // IsValid). The record is not part of the object's constness, so the const form
    // does the same.
    DetectorGeometry& GetDetectorGeometry();
    DetectorGeometry& GetDetectorGeometry() const;
    bool HasDetectorGeometry() const;
    // No geometry any more; its items are deleted.
    void DeleteDetectorGeometry();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplDXPositioning> m_pImpl;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_DXPOSITIONING_H
