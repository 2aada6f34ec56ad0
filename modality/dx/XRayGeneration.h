// The X-Ray Generation module of a DX object: the generator settings of the exposure
// that produced the image (KVP, tube current, exposure time and exposure, exposure
// control, phototimer, focal spots, anode target, rectification, generator ID) with
// the image position and orientation.
//
// KVP, Image Orientation (6 values), Image Position (3 values) and X-Ray Tube Current
// are required; every other value is optional. Values are held as their DICOS texts:
// numeric setters store the decimal text, numeric getters convert it back, coded
// values convert to their enumerations only in the getters.
//
// Results: the strict read is false when a required attribute is absent, empty or
// miscounted (a miscounted optional one is logged and skipped); the lenient read
// requires nothing. The write is false when it logged an error (an attribute that
// cannot be had, or a value its attribute refuses). IsValid is false when a check
// failed; the manager is not used.
#ifndef ZORVA_MODALITY_DX_XRAYGENERATION_H
#define ZORVA_MODALITY_DX_XRAYGENERATION_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsNumeric.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "memory/Point3D.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace DXTypes {

class XRayGeneration {
public:
    class XRayGenerationImpl;

    enum EXPOSURE_CONTROL_MODE : int {
        enumUnknownExposureControlMode = 0,
        enumManual = 1,     // "MANUAL"
        enumAutomatic = 2,  // "AUTOMATIC"
    };
    enum EXPOSURE_STATUS : int {
        enumUnknownExposureStatus = 0,
        enumNormal = 1,   // "NORMAL"
        enumAborted = 2,  // "ABORTED"
    };
    enum ANODE_TARGET_MATERIAL : int {
        enumUnknownAnodeTargetMaterial = 0,
        enumTungsten = 1,    // "TUNGSTEN"
        enumMolybdenum = 2,  // "MOLYBDENUM"
        enumRhodium = 3,     // "RHODIUM"
    };
    enum RECTIFICATION_TYPE : int {
        enumUnknownRectificationType = 0,
        enumSinglePhase = 1,     // "SINGLE PHASE"
        enumThreePhase = 2,      // "THREE PHASE"
        enumConstPotential = 3,  // "CONST POTENTIAL"
    };

    // Every value empty, every list of length 0.
    XRayGeneration();
    XRayGeneration(const XRayGeneration& module);
    virtual ~XRayGeneration();
    XRayGeneration& operator=(const XRayGeneration& module);

    // The fourteen values in order; texts compared exactly (KVP "120" differs from "120.0").
    bool operator==(const XRayGeneration& module) const;
    bool operator!=(const XRayGeneration& module) const;

    // Empties every value and every list.
    void FreeMemory();

    // Strict read: frees every value first, then reads; the four required attributes decide the result.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes every value that is not empty.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: takes what is present and well-formed, keeps the rest.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Checks every value against its VR and the required ones for presence.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    bool SetKVP(float fKVP);
    float GetKVP() const;
    DcsString GetKVPAsString() const;

    // Row direction cosines x, y, z, then column direction cosines x, y, z.
    bool SetImageOrientation(float fDirectionCosinesRowX, float fDirectionCosinesRowY, float fDirectionCosinesRowZ,
                             float fDirectionCosinesColumnX, float fDirectionCosinesColumnY,
                             float fDirectionCosinesColumnZ);
    bool SetImageOrientation(const Vector3D<float>& ptRowOrientation, const Vector3D<float>& ptColumnOrientation);
    // False, outputs untouched, unless the orientation has exactly 6 values.
    bool GetImageOrientation(float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY,
                             float& fColumnZ) const;
    bool GetImageOrientation(DcsString& strRowX, DcsString& strRowY, DcsString& strRowZ, DcsString& strColumnX,
                             DcsString& strColumnY, DcsString& strColumnZ) const;
    bool GetRowOrientation(float& fX, float& fY, float& fZ) const;
    bool GetColumnOrientation(float& fX, float& fY, float& fZ) const;
    // (0, 0, 0) unless the orientation has exactly 6 values.
    Vector3D<float> GetRowOrientation() const;
    Vector3D<float> GetColumnOrientation() const;

    bool SetImagePosition(float fX, float fY, float fZ);
    bool SetImagePosition(const Point3D<float>& pos);
    // False (or (0, 0, 0)) unless the position has exactly 3 values.
    bool GetImagePosition(float& fX, float& fY, float& fZ) const;
    bool GetImagePosition(DcsString& strX, DcsString& strY, DcsString& strZ) const;
    Point3D<float> GetImagePosition() const;

    bool SetXRayTubeCurrent(float fCurrent);
    float GetXRayTubeCurrent() const;
    DcsString GetXRayTubeCurrentAsString() const;

    bool SetExposureTime(float fExposureTime);
    float GetExposureTime() const;
    DcsString GetExposureTimeAsString() const;
    void DeleteExposureTime();

    bool SetExposure(int32_t nExposure);
    int32_t GetExposure() const;
    DcsString GetExposureAsString() const;
    void DeleteExposure();

    // Enumeration setters refuse a number outside their table (false, value unchanged).
    bool SetExposureControlMode(EXPOSURE_CONTROL_MODE nMode);
    EXPOSURE_CONTROL_MODE GetExposureControlMode() const;
    DcsString GetExposureControlModeAsString() const;
    void DeleteExposureControlMode();

    bool SetExposureControlModeDescription(const DcsLongText& strDescription);
    DcsString GetExposureControlModeDescription() const;
    void DeleteExposureControlModeDescription();

    bool SetExposureStatus(EXPOSURE_STATUS nStatus);
    EXPOSURE_STATUS GetExposureStatus() const;
    DcsString GetExposureStatusAsString() const;
    void DeleteExposureStatus();

    bool SetPhotoTimerSetting(float fSetting);
    float GetPhotoTimerSetting() const;
    DcsString GetPhotoTimerSettingAsString() const;
    void DeletePhotoTimerSetting();

    // Any number of sizes; an empty array empties the list.
    bool SetFocalSpotSizes(const Array1D<float>& vSizes);
    bool GetFocalSpotSizes(Array1D<float>& vSizes) const;
    bool GetFocalSpotSizes(Array1D<DcsString>& vSizes) const;
    void DeleteFocalSpotSizes();

    bool SetAnodeTargetMaterial(ANODE_TARGET_MATERIAL nMaterial);
    ANODE_TARGET_MATERIAL GetAnodeTargetMaterial() const;
    DcsString GetAnodeTargetMaterialAsString() const;
    void DeleteAnodeTargetMaterial();

    bool SetRectificationType(RECTIFICATION_TYPE nType);
    RECTIFICATION_TYPE GetRectificationType() const;
    DcsString GetRectificationTypeAsString() const;
    void DeleteRectificationType();

    bool SetGeneratorID(const DcsLongString& strID);
    DcsString GetGeneratorID() const;
    void DeleteGeneratorID();

    XRayGenerationImpl* GetImpl();
    const XRayGenerationImpl* GetImpl() const;

private:
    ImplHolder<XRayGenerationImpl> m_pImpl;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_XRAYGENERATION_H
