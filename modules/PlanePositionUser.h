// The mix-in through which a user-level object holds one plane position and copies
// it to and from the module's macro (Read and Write copy the values; the log is not
// written).
#ifndef ZORVA_MODULES_PLANEPOSITIONUSER_H
#define ZORVA_MODULES_PLANEPOSITIONUSER_H

#include "core/DcsNumeric.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class ErrorLog;
class PlanePosition;

class PlanePositionUser {
public:
    class PlanePositionUserImpl;

    PlanePositionUser();
    PlanePositionUser(const PlanePositionUser& user);
    virtual ~PlanePositionUser();
    PlanePositionUser& operator=(const PlanePositionUser& user);
    bool operator==(const PlanePositionUser& user) const;
    bool operator!=(const PlanePositionUser& user) const;

    void FreeMemory();
    // The module's values into the mix-in; true.
    bool Read(const PlanePosition& position, ErrorLog& errorlog);
    // The mix-in's values into the module; true.
    bool Write(PlanePosition& position, ErrorLog& errorlog) const;

    bool SetImagePosition(float fX, float fY, float fZ);
    bool GetImagePosition(float& fX, float& fY, float& fZ) const;
    bool GetImagePosition(DcsDecimal& strX, DcsDecimal& strY, DcsDecimal& strZ) const;

private:
    ImplHolder<PlanePositionUserImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PLANEPOSITIONUSER_H
