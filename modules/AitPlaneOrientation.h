// The plane orientation macro of the AIT objects: the Plane Orientation Sequence of
// PlaneOrientation plus the PRCS to RCS orientation vectors (4010,107E), six decimal
// strings forming two vectors, optional, standing beside the sequence in the same
// manager (not inside its item).
//
// Each module operation runs the PlaneOrientation part first and the PRCS part in
// any case; true only when both succeeded. The vectors are unset (no value) or six
// values; the read takes six valid decimal strings or nothing, the write and the
// check want all six set and valid.
#ifndef ZORVA_MODULES_AITPLANEORIENTATION_H
#define ZORVA_MODULES_AITPLANEORIENTATION_H

#include "core/Array1D.h"
#include "core/DcsNumeric.h"
#include "core/ImplHolder.h"
#include "memory/Point3D.h"
#include "modules/PlaneOrientation.h"

namespace ZORVA {

class AitPlaneOrientation : public PlaneOrientation {
public:
    class AitPlaneOrientationImpl;

    // The PlaneOrientation values unset and no PRCS values.
    AitPlaneOrientation();
    AitPlaneOrientation(const AitPlaneOrientation& orientation);
    ~AitPlaneOrientation() override;
    AitPlaneOrientation& operator=(const AitPlaneOrientation& orientation);
    // The orientations equal, and the PRCS values equal in number and text.
    bool operator==(const AitPlaneOrientation& orientation) const;
    bool operator!=(const AitPlaneOrientation& orientation) const;

    // PlaneOrientation's strict read; then the PRCS values released and read.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // PlaneOrientation's lenient read; then the PRCS values read over what is held.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Everything unset.
    void FreeMemory();

    // The six values from floats (first vector X, Y, Z, second vector X, Y, Z).
    bool SetPRCSToRCSOrientation(float fRowX, float fRowY, float fRowZ, float fColumnX, float fColumnY, float fColumnZ);
    // False unless six values are held; converts in order, stopping at an unset one.
    bool GetPRCSToRCSOrientation(
        float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY, float& fColumnZ) const;
    // False unless six values are held; the texts as they are.
    bool GetPRCSToRCSOrientation(DcsDecimal& strRowX, DcsDecimal& strRowY, DcsDecimal& strRowZ, DcsDecimal& strColumnX,
        DcsDecimal& strColumnY, DcsDecimal& strColumnZ) const;
    // False unless six values are held; stops at an unset one.
    bool GetPRCSToRCSOrientation(Vector3D<float>& first, Vector3D<float>& second) const;

private:
    bool ReadPRCS(AttributeManager& manager, ErrorLog& errorlog);
    bool WritePRCS(AttributeManager& manager, ErrorLog& errorlog);
    bool ValidatePRCS(ErrorLog& errorlog);

    ImplHolder<AitPlaneOrientationImpl> m_pAitImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_AITPLANEORIENTATION_H
