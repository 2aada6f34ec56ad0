// The DX Detector module of a DX object: the detector's type, configuration,
// identification, calibration, exposure counters, binning, element size and spacing,
// temperature and sensitivity, and the energy-bin data (bin number, higher and lower
// energy, energy resolution, the kinds of the low- and high-energy detectors).
//
// Values are held as their DICOS texts (the enumerations are views on them); the four
// energy integers carry a presence flag. A strict read of V02 or V02A data converts
// what changed in V03: a Bin Number held as SS, energies held as ST texts, and the
// detector configurations "SLOT" and "AREA"; every conversion is a warning.
//
// Results: the reads are false when they added an error (a strict read without the
// DICOS version reads nothing); the write is false when an attribute could not be had
// or refused its value; IsValid is false when a check failed (the manager is not used).
#ifndef ZORVA_MODALITY_DX_DXDETECTOR_H
#define ZORVA_MODALITY_DX_DXDETECTOR_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace DXTypes {

class DXDetector {
public:
    class ImplDXDetector;

    enum DETECTOR_TYPE : int {
        enumUnknownDetectorType = 0,
        enumDirect = 1,        // "DIRECT"
        enumScintillator = 2,  // "SCINTILLATOR"
        enumOther = 3          // "OTHER"
    };
    enum DETECTOR_CONFIGURATION : int {
        enumUnknownDetectorConfiguration = 0,
        enumUnknown = 1,        // "UNKNOWN"
        enumSandwich = 2,       // "SANDWICH"
        enumSideBySide = 3,     // "SIDE BY SIDE"
        enumCheckerboard = 4,   // "CHECKERBOARD"
        enumMonoenergetic = 5   // "MONOENERGETIC"
    };
    enum ENERGY_DETECTOR_TYPE : int {
        enumUnknownEnergyDetectorType = 0,
        enumIntegrating = 1,     // "INTEGRATING"
        enumPhotonCounting = 2   // "PHOTON_COUNTING"
    };

    DXDetector();
    DXDetector(const DXDetector& detector);
    virtual ~DXDetector();
    DXDetector& operator=(const DXDetector& detector);

    // Every text exactly, the calibration bytes, each energy absent on both sides or
    // present on both with the same number.
    bool operator==(const DXDetector& detector) const;
    bool operator!=(const DXDetector& detector) const;

    // Every text empty, no calibration bytes, the energies absent.
    void FreeMemory();

    // FreeMemory, then the read with Detector Type required and the V02/V02A
    // conversions (the DICOS version is read first; without it the detector stays empty).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Detector Type always (without a value when empty); every other value when set.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements, without the version and its conversions; only
    // what the manager holds changes.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Each text that is set must be valid for its VR, the coded ones one of their texts.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Enumerated setters refuse a number outside their table (false, text unchanged).
    bool SetDetectorType(DETECTOR_TYPE nType);
    DETECTOR_TYPE GetDetectorType() const;
    DcsString GetDetectorTypeAsString() const;
    bool HasDetectorType() const;
    void DeleteDetectorType();

    bool SetDetectorConfiguration(DETECTOR_CONFIGURATION nConfiguration);
    DETECTOR_CONFIGURATION GetDetectorConfiguration() const;
    DcsString GetDetectorConfigurationAsString() const;
    bool HasDetectorConfiguration() const;
    void DeleteDetectorConfiguration();

    bool SetDetectorDescription(const DcsString& strDescription);
    DcsString GetDetectorDescription() const;
    void DeleteDetectorDescription();

    bool SetDetectorMode(const DcsString& strMode);
    DcsString GetDetectorMode() const;
    void DeleteDetectorMode();

    bool SetDetectorID(const DcsString& strID);
    DcsString GetDetectorID() const;
    void DeleteDetectorID();

    bool SetDateOfLastDetectorCalibration(const DcsDate& date);
    DcsDate GetDateOfLastDetectorCalibration() const;
    void DeleteDateOfLastDetectorCalibration();

    bool SetTimeOfLastDetectorCalibration(const DcsTime& time);
    DcsTime GetTimeOfLastDetectorCalibration() const;
    void DeleteTimeOfLastDetectorCalibration();

    bool SetDetectorCalibrationData(const Array1D<unsigned char>& vData);
    bool GetDetectorCalibrationData(Array1D<unsigned char>& vData) const;
    Array1D<unsigned char>& GetDetectorCalibrationData();
    const Array1D<unsigned char>& GetDetectorCalibrationData() const;
    void DeleteDetectorCalibrationData();

    bool SetExposuresOnDetectorSinceLastCalibration(int nExposures);
    int GetExposuresOnDetectorSinceLastCalibration() const;
    DcsString GetExposuresOnDetectorSinceLastCalibrationAsString() const;
    void DeleteExposuresOnDetectorSinceLastCalibration();

    bool SetExposuresOnDetectorSinceManufactured(int nExposures);
    int GetExposuresOnDetectorSinceManufactured() const;
    DcsString GetExposuresOnDetectorSinceManufacturedAsString() const;
    void DeleteExposuresOnDetectorSinceManufactured();

    bool SetDetectorTimeSinceLastExposure(float fTime);
    float GetDetectorTimeSinceLastExposure() const;
    DcsString GetDetectorTimeSinceLastExposureAsString() const;
    void DeleteDetectorTimeSinceLastExposure();

    // Pairs: the float form gives both 0 and false when value 1 has no number;
    // otherwise the conversion result of value 2. The text form copies both, true.
    bool SetDetectorBinning(float fValue1, float fValue2);
    bool GetDetectorBinning(float& fValue1, float& fValue2) const;
    bool GetDetectorBinning(DcsString& strValue1, DcsString& strValue2) const;
    void DeleteDetectorBinning();

    bool SetDetectorManufacturerName(const DcsString& strName);
    DcsString GetDetectorManufacturerName() const;
    void DeleteDetectorManufacturerName();

    bool SetDetectorManufacturerModelName(const DcsString& strName);
    DcsString GetDetectorManufacturerModelName() const;
    void DeleteDetectorManufacturerModelName();

    // Stores "YES" or "NO"; the getter is true only for "YES".
    bool SetDetectorConditionsNominalFlag(bool bNominal);
    bool GetDetectorConditionsNominalFlag() const;
    DcsString GetDetectorConditionsNominalFlagAsString() const;
    void DeleteDetectorConditionsNominalFlag();

    bool SetDetectorTemperature(float fTemperature);
    float GetDetectorTemperature() const;
    DcsString GetDetectorTemperatureAsString() const;
    void DeleteDetectorTemperature();

    bool SetSensitivity(float fSensitivity);
    float GetSensitivity() const;
    DcsString GetSensitivityAsString() const;
    void DeleteSensitivity();

    bool SetDetectorElementPhysicalSize(float fValue1, float fValue2);
    bool GetDetectorElementPhysicalSize(float& fValue1, float& fValue2) const;
    bool GetDetectorElementPhysicalSize(DcsString& strValue1, DcsString& strValue2) const;
    void DeleteDetectorElementPhysicalSize();

    bool SetDetectorElementSpacing(float fValue1, float fValue2);
    bool GetDetectorElementSpacing(float& fValue1, float& fValue2) const;
    bool GetDetectorElementSpacing(DcsString& strValue1, DcsString& strValue2) const;
    void DeleteDetectorElementSpacing();

    bool SetLowEnergyDetectors(ENERGY_DETECTOR_TYPE nType);
    ENERGY_DETECTOR_TYPE GetLowEnergyDetectors() const;
    DcsString GetLowEnergyDetectorsAsString() const;
    void DeleteLowEnergyDetectors();

    bool SetHighEnergyDetectors(ENERGY_DETECTOR_TYPE nType);
    ENERGY_DETECTOR_TYPE GetHighEnergyDetectors() const;
    DcsString GetHighEnergyDetectorsAsString() const;
    void DeleteHighEnergyDetectors();

    // -1 when absent.
    bool SetBinNumber(int nBinNumber);
    int GetBinNumber() const;
    bool HasBinNumber() const;
    void DeleteBinNumber();

    // 0 when absent.
    bool SetHigherEnergy(int nEnergy);
    int GetHigherEnergy() const;
    bool HasHigherEnergy() const;
    void DeleteHigherEnergy();

    bool SetLowerEnergy(int nEnergy);
    int GetLowerEnergy() const;
    bool HasLowerEnergy() const;
    void DeleteLowerEnergy();

    bool SetEnergyResolution(int nResolution);
    int GetEnergyResolution() const;
    bool HasEnergyResolution() const;
    void DeleteEnergyResolution();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bOld);

    ImplHolder<ImplDXDetector> m_pImpl;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_DXDETECTOR_H
