// The positioning values of a user-level DX object: belt speed, belt height and the
// detector geometry sequence, from the DX Positioning module.
//
// A new mix-in holds an empty module (speed and height 0, no geometry). Read, Write,
// copies, comparison and FreeMemory: see ModuleUser.
#ifndef ZORVA_USERAPI_DXPOSITIONINGUSER_H
#define ZORVA_USERAPI_DXPOSITIONINGUSER_H

#include "modality/dx/DXPositioning.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// Speed and height are kept as given. SetDetectorGeometry stores a copy and flags the
// geometry present; the copying Get is false (the argument untouched) when it is
// absent; the reference forms give the mix-in's own geometry for editing in place and
// flag it present; Delete empties it and flags it absent.
#define ZORVA_DX_POSITIONING_USER_FORWARDS(X)                                                                      \
    X(bool, SetBeltSpeed, (double dSpeed), (dSpeed), , SetBeltSpeed)                                               \
    X(double, GetBeltSpeed, (), (), const, GetBeltSpeed)                                                           \
    X(bool, SetBeltHeight, (float fHeight), (fHeight), , SetBeltHeight)                                            \
    X(float, GetBeltHeight, (), (), const, GetBeltHeight)                                                          \
    X(bool, SetDetectorGeometry, (const DXTypes::DetectorGeometry& geometry), (geometry), , SetDetectorGeometry)   \
    X(bool, GetDetectorGeometry, (DXTypes::DetectorGeometry & geometry), (geometry), const, GetDetectorGeometry)   \
    X(DXTypes::DetectorGeometry&, GetDetectorGeometry, (), (), , GetDetectorGeometry)                              \
    X(const DXTypes::DetectorGeometry&, GetDetectorGeometry, (), (), const, GetDetectorGeometry)                   \
    X(bool, HasDetectorGeometry, (), (), const, HasDetectorGeometry)                                               \
    X(void, DeleteDetectorGeometry, (), (), , DeleteDetectorGeometry)

class DXPositioningUser : public ModuleUser<DXTypes::DXPositioning> {
public:
    typedef DXTypes::DXPositioning DXPositioningUserImpl;

    virtual ~DXPositioningUser() = default;

    ZORVA_DX_POSITIONING_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // The module's check against a scratch data set and log, both discarded (the
    // caller's log is not touched): whether the optional module is worth writing.
    bool IsDXPositioningValid() const;
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_DXPOSITIONINGUSER_H
