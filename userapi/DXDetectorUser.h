// The detector values of a user-level DX object: type and configuration,
// identification, calibration, exposure counters, binning, manufacturer, nominal
// flag, temperature, sensitivity, element size and spacing, low- and high-energy
// detectors and the energy bin, from the DX Detector module.
//
// A new mix-in holds an empty module. Read, Write, copies, comparison and FreeMemory
// (every value released): see ModuleUser.
#ifndef ZORVA_USERAPI_DXDETECTORUSER_H
#define ZORVA_USERAPI_DXDETECTORUSER_H

#include "core/DcsNumeric.h"
#include "modality/dx/DXDetector.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

// A number stored as its DS or IS text: Get gives 0 when absent, GetAsString the text.
#define ZORVA_DX_DETECTOR_NUMBER(Entry, Stem, Type, Target)                                \
    Entry(bool, Set##Stem, (Type value), (value), , Set##Target)                           \
    Entry(Type, Get##Stem, (), (), const, Get##Target)                                     \
    Entry(DcsString, Get##Stem##AsString, (), (), const, Get##Target##AsString)            \
    Entry(void, Delete##Stem, (), (), , Delete##Target)
// A text, date or time stored as given: Get gives a copy, Delete releases it.
#define ZORVA_DX_DETECTOR_TEXT(Entry, Stem, Type, Result, Target)                          \
    Entry(bool, Set##Stem, (const Type& value), (value), , Set##Target)                    \
    Entry(Result, Get##Stem, (), (), const, Get##Target)                                   \
    Entry(void, Delete##Stem, (), (), , Delete##Target)
// A pair of numbers: Get sets both to 0 first and is false when a value is empty.
#define ZORVA_DX_DETECTOR_PAIR(Entry, Stem)                                                            \
    Entry(bool, Set##Stem, (float fValue1, float fValue2), (fValue1, fValue2), , Set##Stem)            \
    Entry(bool, Get##Stem, (float& fValue1, float& fValue2), (fValue1, fValue2), const, Get##Stem)     \
    Entry(void, Delete##Stem, (), (), , Delete##Stem)
// An integer with a presence flag: Set flags it present, Delete sets 0 and clears it.
#define ZORVA_DX_DETECTOR_FLAGGED(Entry, Stem)                           \
    Entry(bool, Set##Stem, (int nValue), (nValue), , Set##Stem)          \
    Entry(int, Get##Stem, (), (), const, Get##Stem)                      \
    Entry(bool, Has##Stem, (), (), const, Has##Stem)                     \
    Entry(void, Delete##Stem, (), (), , Delete##Stem)

// Enumeration setters refuse numbers outside their list (false, value kept); Has of
// the type and the configuration tells whether a text is stored. Get of Bin Number
// gives -1 when it is absent, the other energies 0. The reference forms of the
// calibration data give the mix-in's own bytes. The nominal flag is stored "YES" or
// "NO"; its Get is true for "YES" only.
#define ZORVA_DX_DETECTOR_USER_FORWARDS(X)                                                                          \
    X(bool, SetDetectorType, (DXTypes::DXDetector::DETECTOR_TYPE nType), (nType), , SetDetectorType)                \
    X(DXTypes::DXDetector::DETECTOR_TYPE, GetDetectorType, (), (), const, GetDetectorType)                          \
    X(DcsString, GetDetectorTypeAsString, (), (), const, GetDetectorTypeAsString)                                   \
    X(bool, HasDetectorType, (), (), const, HasDetectorType)                                                        \
    X(void, DeleteDetectorType, (), (), , DeleteDetectorType)                                                       \
    X(bool, SetDetectorConfiguration, (DXTypes::DXDetector::DETECTOR_CONFIGURATION nConfiguration),                 \
      (nConfiguration), , SetDetectorConfiguration)                                                                 \
    X(DXTypes::DXDetector::DETECTOR_CONFIGURATION, GetDetectorConfiguration, (), (), const,                         \
      GetDetectorConfiguration)                                                                                     \
    X(DcsString, GetDetectorConfigurationAsString, (), (), const, GetDetectorConfigurationAsString)                 \
    X(bool, HasDetectorConfiguration, (), (), const, HasDetectorConfiguration)                                      \
    X(void, DeleteDetectorConfiguration, (), (), , DeleteDetectorConfiguration)                                     \
    ZORVA_DX_DETECTOR_TEXT(X, DetectorDescription, DcsLongText, DcsString, DetectorDescription)                                \
    ZORVA_DX_DETECTOR_TEXT(X, DetectorMode, DcsLongText, DcsString, DetectorMode)                                              \
    ZORVA_DX_DETECTOR_TEXT(X, DetectorID, DcsShortString, DcsString, DetectorID)                                               \
    ZORVA_DX_DETECTOR_TEXT(X, CalibrationDate, DcsDate, DcsDate, DateOfLastDetectorCalibration)                              \
    ZORVA_DX_DETECTOR_TEXT(X, CalibrationTime, DcsTime, DcsTime, TimeOfLastDetectorCalibration)                              \
    X(bool, SetDetectorCalibrationData, (const Array1D<unsigned char>& vData), (vData), , SetDetectorCalibrationData) \
    X(bool, GetDetectorCalibrationData, (Array1D<unsigned char> & vData), (vData), const,                           \
      GetDetectorCalibrationData)                                                                                   \
    X(Array1D<unsigned char>&, GetDetectorCalibrationData, (), (), , GetDetectorCalibrationData)                    \
    X(const Array1D<unsigned char>&, GetDetectorCalibrationData, (), (), const, GetDetectorCalibrationData)         \
    X(void, DeleteDetectorCalibrationData, (), (), , DeleteDetectorCalibrationData)                                 \
    ZORVA_DX_DETECTOR_NUMBER(X, ExposuresSinceCalibration, int, ExposuresOnDetectorSinceLastCalibration)            \
    ZORVA_DX_DETECTOR_NUMBER(X, ExposuresSinceManufactured, int, ExposuresOnDetectorSinceManufactured)              \
    ZORVA_DX_DETECTOR_NUMBER(X, TimeSinceExposure, float, DetectorTimeSinceLastExposure)                            \
    ZORVA_DX_DETECTOR_PAIR(X, DetectorBinning)                                                                      \
    ZORVA_DX_DETECTOR_TEXT(X, DetectorManufacturerName, DcsLongString, DcsString, DetectorManufacturerName)                    \
    ZORVA_DX_DETECTOR_TEXT(X, DetectorManufacturerModel, DcsLongString, DcsString, DetectorManufacturerModelName)              \
    X(bool, SetDetectorNominalFlag, (bool bNominal), (bNominal), , SetDetectorConditionsNominalFlag)                \
    X(bool, GetDetectorNominalFlag, (), (), const, GetDetectorConditionsNominalFlag)                                \
    X(DcsString, GetDetectorNominalFlagAsString, (), (), const, GetDetectorConditionsNominalFlagAsString)           \
    X(void, DeleteDetectorNominalFlag, (), (), , DeleteDetectorConditionsNominalFlag)                               \
    ZORVA_DX_DETECTOR_NUMBER(X, DetectorTemperature, float, DetectorTemperature)                                    \
    ZORVA_DX_DETECTOR_NUMBER(X, Sensitivity, float, Sensitivity)                                                    \
    ZORVA_DX_DETECTOR_PAIR(X, DetectorElementPhysicalSize)                                                          \
    ZORVA_DX_DETECTOR_PAIR(X, DetectorElementSpacing)                                                               \
    X(bool, SetLowEnergyDetectors, (DXTypes::DXDetector::ENERGY_DETECTOR_TYPE nType), (nType), ,                    \
      SetLowEnergyDetectors)                                                                                        \
    X(DXTypes::DXDetector::ENERGY_DETECTOR_TYPE, GetLowEnergyDetectors, (), (), const, GetLowEnergyDetectors)       \
    X(DcsString, GetLowEnergyDetectorsAsString, (), (), const, GetLowEnergyDetectorsAsString)                       \
    X(void, DeleteLowEnergyDetectors, (), (), , DeleteLowEnergyDetectors)                                           \
    X(bool, SetHighEnergyDetectors, (DXTypes::DXDetector::ENERGY_DETECTOR_TYPE nType), (nType), ,                   \
      SetHighEnergyDetectors)                                                                                       \
    X(DXTypes::DXDetector::ENERGY_DETECTOR_TYPE, GetHighEnergyDetectors, (), (), const, GetHighEnergyDetectors)     \
    X(DcsString, GetHighEnergyDetectorsAsString, (), (), const, GetHighEnergyDetectorsAsString)                     \
    X(void, DeleteHighEnergyDetectors, (), (), , DeleteHighEnergyDetectors)                                         \
    ZORVA_DX_DETECTOR_FLAGGED(X, BinNumber)                                                                         \
    ZORVA_DX_DETECTOR_FLAGGED(X, HigherEnergy)                                                                      \
    ZORVA_DX_DETECTOR_FLAGGED(X, LowerEnergy)                                                                       \
    ZORVA_DX_DETECTOR_FLAGGED(X, EnergyResolution)

class DXDetectorUser : public ModuleUser<DXTypes::DXDetector> {
public:
    typedef DXTypes::DXDetector DXDetectorUserImpl;

    virtual ~DXDetectorUser() = default;

    ZORVA_DX_DETECTOR_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)

    // The pairs from decimal texts: false, nothing changed, when a text is empty or
    // fails the DS check.
    bool SetDetectorBinning(const DcsDecimal& strValue1, const DcsDecimal& strValue2);
    bool SetDetectorElementPhysicalSize(const DcsDecimal& strValue1, const DcsDecimal& strValue2);
    bool SetDetectorElementSpacing(const DcsDecimal& strValue1, const DcsDecimal& strValue2);
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_DXDETECTORUSER_H
