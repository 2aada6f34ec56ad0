// The mix-in through which the user-level AIT2D holds one AIT plane orientation and
// copies it to and from the module's macro (Read and Write copy the values; the log
// is not written). Its destructor is virtual: the user-level class derives from it.
#ifndef ZORVA_MODULES_AITPLANEORIENTATIONUSER_H
#define ZORVA_MODULES_AITPLANEORIENTATIONUSER_H

#include "core/DcsNumeric.h"
#include "core/ImplHolder.h"
#include "memory/Point3D.h"

namespace ZORVA {

class AitPlaneOrientation;
class ErrorLog;

class AitPlaneOrientationUser {
public:
    class AitPlaneOrientationUserImpl;

    AitPlaneOrientationUser();
    AitPlaneOrientationUser(const AitPlaneOrientationUser& user);
    virtual ~AitPlaneOrientationUser();
    AitPlaneOrientationUser& operator=(const AitPlaneOrientationUser& user);
    bool operator==(const AitPlaneOrientationUser& user) const;
    bool operator!=(const AitPlaneOrientationUser& user) const;

    void FreeMemory();
    // The module's values (orientation and PRCS vectors) into the mix-in; true.
    bool Read(const AitPlaneOrientation& orientation, ErrorLog& errorlog);
    // The mix-in's values into the module; true.
    bool Write(AitPlaneOrientation& orientation, ErrorLog& errorlog) const;

    bool SetImageOrientation(float fDirectionCosinesRowX, float fDirectionCosinesRowY, float fDirectionCosinesRowZ,
        float fDirectionCosinesColumnX, float fDirectionCosinesColumnY, float fDirectionCosinesColumnZ);
    bool GetImageOrientation(float& fDirectionCosinesRowX, float& fDirectionCosinesRowY, float& fDirectionCosinesRowZ,
        float& fDirectionCosinesColumnX, float& fDirectionCosinesColumnY, float& fDirectionCosinesColumnZ) const;
    bool GetImageOrientation(DcsDecimal& strDirectionCosinesRowX, DcsDecimal& strDirectionCosinesRowY,
        DcsDecimal& strDirectionCosinesRowZ, DcsDecimal& strDirectionCosinesColumnX,
        DcsDecimal& strDirectionCosinesColumnY, DcsDecimal& strDirectionCosinesColumnZ) const;
    bool GetImageOrientation(Vector3D<float>& row, Vector3D<float>& column) const;

    bool SetPRCSToRCSOrientation(float fRowX, float fRowY, float fRowZ, float fColumnX, float fColumnY, float fColumnZ);
    bool GetPRCSToRCSOrientation(
        float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY, float& fColumnZ) const;
    bool GetPRCSToRCSOrientation(DcsDecimal& strRowX, DcsDecimal& strRowY, DcsDecimal& strRowZ, DcsDecimal& strColumnX,
        DcsDecimal& strColumnY, DcsDecimal& strColumnZ) const;
    bool GetPRCSToRCSOrientation(Vector3D<float>& first, Vector3D<float>& second) const;

private:
    ImplHolder<AitPlaneOrientationUserImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_AITPLANEORIENTATIONUSER_H
