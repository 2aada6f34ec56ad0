// The physical spacing of the pixels of a DX image and how it was calibrated:
// Pixel Spacing Calibration Type (0028,0A02, CS, only "GEOMETRY"), Pixel Spacing
// (0028,0030, DS, row and column spacing) and Pixel Spacing Calibration Description
// (0028,0A04, LO). Each part is optional with a presence flag of its own; a type
// asks for the spacing and the spacing for the description.
#ifndef ZORVA_MODULES_BASICPIXELSPACINGCALIBRATIONMACRO_H
#define ZORVA_MODULES_BASICPIXELSPACINGCALIBRATIONMACRO_H

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class BasicPixelSpacingCalibrationMacro {
public:
    class ImplBasicPixelSpacingCalibration;

    // All three parts absent.
    BasicPixelSpacingCalibrationMacro();
    BasicPixelSpacingCalibrationMacro(const BasicPixelSpacingCalibrationMacro& macro);
    virtual ~BasicPixelSpacingCalibrationMacro();

    BasicPixelSpacingCalibrationMacro& operator=(const BasicPixelSpacingCalibrationMacro& macro);
    // Same parts present; present type and description equal exactly, present
    // spacings within 1e-5 per number.
    bool operator==(const BasicPixelSpacingCalibrationMacro& macro) const;
    bool operator!=(const BasicPixelSpacingCalibrationMacro& macro) const;

    // All parts absent, both texts emptied.
    virtual void FreeMemory();
    // FreeMemory, then the read with the conditions applied: a type found requires the
    // spacing, a spacing found requires the description. False when the read logged an
    // error or a spacing value did not parse.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the parts that are present; every part is tried, the result collects the
    // failures.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Takes the parts the manager holds (nothing required; a part the manager lacks or
    // holds with a wrong count becomes absent). False only when a spacing value did not
    // parse.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The type must be "GEOMETRY", the presence rules must hold, and a present
    // description must be valid and not empty.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    void SetPixelSpacingCalibrationTypeGeometry();
    bool HasPixelSpacingCalibrationType() const;
    DcsString GetPixelSpacingCalibrationType() const;
    void DeletePixelSpacingCalibrationType();

    // Any numbers are accepted.
    void SetPixelSpacing(float fRowSpacing, float fColumnSpacing);
    // False, outputs untouched, when absent.
    bool GetPixelSpacing(float& fRowSpacing, float& fColumnSpacing) const;
    bool HasPixelSpacing() const;
    float GetPixelSpacingRow() const;     // 0 when absent
    float GetPixelSpacingColumn() const;  // 0 when absent
    void DeletePixelSpacing();

    // False, nothing stored, for an invalid or empty text.
    bool SetPixelSpacingCalibrationDescription(const DcsLongString& strDescription);
    DcsLongString GetPixelSpacingCalibrationDescription() const;
    void DeletePixelSpacingCalibrationDescription();

protected:
    ImplHolder<ImplBasicPixelSpacingCalibration> m_pImpl;
};

}  // namespace ZORVA

#endif
