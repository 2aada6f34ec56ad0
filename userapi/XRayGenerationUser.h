// The X-ray generation values of a user-level DX object: the generator settings of the
// exposure (KVP, tube current, exposure time and exposure, exposure control,
// phototimer, focal spots, anode target, rectification, generator ID) with the image
// orientation and position, from the X-Ray Generation module.
//
// A new mix-in holds an empty module. Read, Write, copies, comparison and FreeMemory
// (every value released): see ModuleUser.
#ifndef ZORVA_USERAPI_XRAYGENERATIONUSER_H
#define ZORVA_USERAPI_XRAYGENERATIONUSER_H

#include "modality/dx/XRayGeneration.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// Numbers are stored as their DS or IS text and read back as numbers (0 when absent).
// The orientation holds six values (row x, y, z, then column x, y, z), the position
// three: their setters store exactly that many, their getters answer false, or
// (0, 0, 0), for any other count. Enumeration setters refuse numbers outside their
// list (false, value kept); the AsString getters give the stored text. Focal spot
// sizes: any number of values.
#define ZORVA_XRAY_GENERATION_USER_FORWARDS(X)                                                                     \
    X(bool, SetKVP, (float fKVP), (fKVP), , SetKVP)                                                                \
    X(float, GetKVP, (), (), const, GetKVP)                                                                        \
    X(bool, SetImageOrientation,                                                                                   \
      (float fRowX, float fRowY, float fRowZ, float fColumnX, float fColumnY, float fColumnZ),                     \
      (fRowX, fRowY, fRowZ, fColumnX, fColumnY, fColumnZ), , SetImageOrientation)                                  \
    X(bool, SetImageOrientation, (const Vector3D<float>& ptRow, const Vector3D<float>& ptColumn),                  \
      (ptRow, ptColumn), , SetImageOrientation)                                                                    \
    X(bool, GetImageOrientation,                                                                                   \
      (float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY, float& fColumnZ),               \
      (fRowX, fRowY, fRowZ, fColumnX, fColumnY, fColumnZ), const, GetImageOrientation)                             \
    X(bool, GetRowOrientation, (float& fX, float& fY, float& fZ), (fX, fY, fZ), const, GetRowOrientation)          \
    X(Vector3D<float>, GetRowOrientation, (), (), const, GetRowOrientation)                                        \
    X(bool, GetColumnOrientation, (float& fX, float& fY, float& fZ), (fX, fY, fZ), const, GetColumnOrientation)    \
    X(Vector3D<float>, GetColumnOrientation, (), (), const, GetColumnOrientation)                                  \
    X(bool, SetImagePosition, (float fX, float fY, float fZ), (fX, fY, fZ), , SetImagePosition)                    \
    X(bool, SetImagePosition, (const Point3D<float>& ptPosition), (ptPosition), , SetImagePosition)                \
    X(bool, GetImagePosition, (float& fX, float& fY, float& fZ), (fX, fY, fZ), const, GetImagePosition)            \
    X(Point3D<float>, GetImagePosition, (), (), const, GetImagePosition)                                           \
    X(bool, SetXRayTubeCurrent, (float fCurrent), (fCurrent), , SetXRayTubeCurrent)                                \
    X(float, GetXRayTubeCurrent, (), (), const, GetXRayTubeCurrent)                                                \
    X(bool, SetExposureTime, (float fTime), (fTime), , SetExposureTime)                                            \
    X(float, GetExposureTime, (), (), const, GetExposureTime)                                                      \
    X(void, DeleteExposureTime, (), (), , DeleteExposureTime)                                                      \
    X(bool, SetExposure, (int nExposure), (nExposure), , SetExposure)                                              \
    X(int, GetExposure, (), (), const, GetExposure)                                                                \
    X(void, DeleteExposure, (), (), , DeleteExposure)                                                              \
    X(bool, SetExposureControlMode, (DXTypes::XRayGeneration::EXPOSURE_CONTROL_MODE nMode), (nMode), ,             \
      SetExposureControlMode)                                                                                      \
    X(DXTypes::XRayGeneration::EXPOSURE_CONTROL_MODE, GetExposureControlMode, (), (), const,                       \
      GetExposureControlMode)                                                                                      \
    X(DcsString, GetExposureControlModeAsString, (), (), const, GetExposureControlModeAsString)                    \
    X(void, DeleteExposureControlMode, (), (), , DeleteExposureControlMode)                                        \
    X(bool, SetExposureControlModeDescription, (const DcsLongText& strDescription), (strDescription), ,            \
      SetExposureControlModeDescription)                                                                           \
    X(DcsString, GetExposureControlModeDescription, (), (), const, GetExposureControlModeDescription)              \
    X(void, DeleteExposureControlModeDescription, (), (), , DeleteExposureControlModeDescription)                  \
    X(bool, SetExposureStatus, (DXTypes::XRayGeneration::EXPOSURE_STATUS nStatus), (nStatus), , SetExposureStatus) \
    X(DXTypes::XRayGeneration::EXPOSURE_STATUS, GetExposureStatus, (), (), const, GetExposureStatus)               \
    X(DcsString, GetExposureStatusAsString, (), (), const, GetExposureStatusAsString)                              \
    X(void, DeleteExposureStatus, (), (), , DeleteExposureStatus)                                                  \
    X(bool, SetPhototimerSetting, (float fSetting), (fSetting), , SetPhotoTimerSetting)                            \
    X(float, GetPhototimerSetting, (), (), const, GetPhotoTimerSetting)                                            \
    X(void, DeletePhototimerSetting, (), (), , DeletePhotoTimerSetting)                                            \
    X(bool, SetFocalSpotSize, (const Array1D<float>& vSizes), (vSizes), , SetFocalSpotSizes)                       \
    X(bool, GetFocalSpotSize, (Array1D<float> & vSizes), (vSizes), const, GetFocalSpotSizes)                       \
    X(void, DeleteFocalSpotSize, (), (), , DeleteFocalSpotSizes)                                                   \
    X(bool, SetAnodeTargetMaterial, (DXTypes::XRayGeneration::ANODE_TARGET_MATERIAL nMaterial), (nMaterial), ,     \
      SetAnodeTargetMaterial)                                                                                      \
    X(DXTypes::XRayGeneration::ANODE_TARGET_MATERIAL, GetAnodeTargetMaterial, (), (), const,                       \
      GetAnodeTargetMaterial)                                                                                      \
    X(DcsString, GetAnodeTargetMaterialAsString, (), (), const, GetAnodeTargetMaterialAsString)                    \
    X(void, DeleteAnodeTargetMaterial, (), (), , DeleteAnodeTargetMaterial)                                        \
    X(bool, SetRectificationType, (DXTypes::XRayGeneration::RECTIFICATION_TYPE nType), (nType), ,                  \
      SetRectificationType)                                                                                        \
    X(DXTypes::XRayGeneration::RECTIFICATION_TYPE, GetRectificationType, (), (), const, GetRectificationType)      \
    X(DcsString, GetRectificationTypeAsString, (), (), const, GetRectificationTypeAsString)                        \
    X(void, DeleteRectificationType, (), (), , DeleteRectificationType)                                            \
    X(bool, SetGeneratorID, (const DcsLongString& strID), (strID), , SetGeneratorID)                               \
    X(DcsString, GetGeneratorID, (), (), const, GetGeneratorID)                                                    \
    X(void, DeleteGeneratorID, (), (), , DeleteGeneratorID)

class XRayGenerationUser : public VirtualModuleUser<DXTypes::XRayGeneration> {
public:
    typedef DXTypes::XRayGeneration XRayGenerationUserImpl;

    ZORVA_XRAY_GENERATION_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_XRAYGENERATIONUSER_H
