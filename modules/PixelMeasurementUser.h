// The mix-in through which a user-level object holds one pixel measurement and
// copies it to and from the module's macro (Read and Write copy the values; the log
// is not written).
#ifndef ZORVA_MODULES_PIXELMEASUREMENTUSER_H
#define ZORVA_MODULES_PIXELMEASUREMENTUSER_H

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class ErrorLog;
class PixelMeasurement;

class PixelMeasurementUser {
public:
    class PixelMeasurementUserImpl;

    PixelMeasurementUser();
    PixelMeasurementUser(const PixelMeasurementUser& user);
    virtual ~PixelMeasurementUser();
    PixelMeasurementUser& operator=(const PixelMeasurementUser& user);
    bool operator==(const PixelMeasurementUser& user) const;
    bool operator!=(const PixelMeasurementUser& user) const;

    void FreeMemory();
    // The module's values into the mix-in; true.
    bool Read(const PixelMeasurement& measurement, ErrorLog& errorlog);
    // The mix-in's values into the module; true.
    bool Write(PixelMeasurement& measurement, ErrorLog& errorlog) const;

    bool SetPixelSpacing(float fRowSpacing, float fColumnSpacing);
    bool SetSliceThickness(float fSliceThickness);
    float GetRowSpacing() const;
    float GetColumnSpacing() const;
    float GetSliceThickness() const;
    DcsString GetRowSpacingAsString() const;
    DcsString GetColumnSpacingAsString() const;
    DcsString GetSliceThicknessAsString() const;

private:
    ImplHolder<PixelMeasurementUserImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PIXELMEASUREMENTUSER_H
