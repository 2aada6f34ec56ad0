// The general equipment module: the scanner's maker, place, identity, software,
// gantry, calibration and Pixel Padding Value (in one of four widths), and the DICOS
// operating values of group 0060 (cluster ID, bag paths, feed, data collection,
// hold, operation, show and timeout modes, time-outs, bar code type, printers and
// scanner address entries "IP:port").
//
// The nine mandatory texts (Manufacturer, Machine Location, Machine Address, Machine
// ID, Model Name, Serial Number, Software Versions, Calibration Date and Time) are
// whole attributes tagged from construction on and always written; the optional
// texts (SubLocation, Gantry ID, Gantry Type, Spatial Resolution) are present while
// their tag is set; every other value has a presence flag. The four Pixel Padding
// Value widths exclude one another.
#ifndef ZORVA_MODULES_GENERALEQUIPMENTMODULE_H
#define ZORVA_MODULES_GENERALEQUIPMENTMODULE_H

#include <cstdint>

#include "core/DcsDate.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class GeneralEquipmentModule {
public:
    class ImplGeneralEquipmentModule;

    enum GANTRY_TYPE { enumUnknownGantryType = 0, enumRotating = 1, enumStationary = 2 };
    enum FEED_MODE { enumUnknownFeedMode = 0, enumFeedManual = 1, enumFeedAutomatic = 2, enumFeedOther = 3 };
    enum DATA_COLLECTION_MODE {
        enumUnknownDataCollectionMode = 0,
        enumDataCollectionYes = 1,
        enumDataCollectionNo = 2,
        enumDataCollectionUnknown = 3
    };
    enum HOLD_MODE { enumUnknownHoldMode = 0, enumHoldYes = 1, enumHoldNo = 2 };
    enum OPERATION_MODE { enumUnknownOperationMode = 0, enumOperationScan = 1, enumOperationOther = 2 };
    enum TIMEOUT_MODE {
        enumUnknownTimeoutMode = 0,
        enumTimeoutOperator = 1,
        enumTimeoutMachine = 2,
        enumTimeoutOther = 3
    };

    GeneralEquipmentModule();
    GeneralEquipmentModule(const GeneralEquipmentModule& module);
    ~GeneralEquipmentModule();

    GeneralEquipmentModule& operator=(const GeneralEquipmentModule& module);
    // Every text attribute, every present value and every presence flag equal.
    bool operator==(const GeneralEquipmentModule& module) const;
    bool operator!=(const GeneralEquipmentModule& module) const;

    // A fresh record: nothing present, the mandatory tags set.
    void FreeMemory();
    // FreeMemory, then the strict read; false at once without a SOP Class UID.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the values; true when no error was logged.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The lenient read: changes only the values the manager holds.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Checks the values and, with the data set's SOP Class UID, Pixel Representation
    // and Photometric Interpretation, the Pixel Padding Value.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // ---- Texts: every setter checks its argument first (false, nothing changed) ------
    bool SetManufacturer(const DcsLongString& strManufacturer);
    DcsString GetManufacturer() const;
    bool SetMachineLocation(const DcsLongString& strLocation);
    DcsString GetMachineLocation() const;
    bool SetMachineAddress(const DcsShortText& strAddress);
    DcsString GetMachineAddress() const;
    bool SetMachineID(const DcsShortString& strID);
    bool SetMachineIDs(const Array1D<DcsShortString>& vIDs);
    DcsString GetMachineID() const;
    bool GetMachineIDs(Array1D<DcsShortString>& vIDs) const;
    bool SetSubLocation(const DcsLongString& strSubLocation);
    DcsString GetSubLocation() const;
    bool DeleteSubLocation();
    bool SetModelName(const DcsLongString& strModelName);
    DcsString GetModelName() const;
    bool SetSerialNumber(const DcsLongString& strSerialNumber);
    DcsString GetSerialNumber() const;
    bool SetSoftwareVersion(const DcsLongString& strVersion);
    bool SetSoftwareVersions(const Array1D<DcsLongString>& vVersions);
    DcsString GetSoftwareVersion() const;
    bool GetSoftwareVersions(Array1D<DcsString>& vVersions) const;
    bool SetGantryID(const DcsLongString& strGantryID);
    DcsString GetGantryID() const;
    bool DeleteGantryID();
    // "ROTATING" for 1, "STATIONARY" for 2, an empty text otherwise.
    bool SetGantryType(GANTRY_TYPE nType);
    GANTRY_TYPE GetGantryType() const;
    DcsString GetGantryTypeAsString() const;
    bool DeleteGantryType();
    // False, nothing changed, for 0 or a negative number.
    bool SetSpatialResolution(float fResolution);
    float GetSpatialResolution() const;
    DcsString GetSpatialResolutionAsString() const;
    bool DeleteSpatialResolution();
    bool SetCalibrationDateAndTime(const DcsDate& date, const DcsTime& time);
    bool SetCalibrationDatesAndTimes(const Array1D<DcsDate>& vDates, const Array1D<DcsTime>& vTimes);
    bool GetCalibrationDateAndTime(DcsDate& date, DcsTime& time) const;
    bool GetCalibrationDatesAndTimes(Array1D<DcsDate>& vDates, Array1D<DcsTime>& vTimes) const;

    // ---- Pixel Padding Value: setting one width makes the other three absent ---------
    bool SetPixelPaddingValue(unsigned short nValue);
    bool SetPixelPaddingValue(short nValue);
    bool SetPixelPaddingValue(unsigned int nValue);
    bool SetPixelPaddingValue(int nValue);
    bool SetPixelPaddingValue(unsigned long nValue);
    bool SetPixelPaddingValue(long nValue);
    bool SetPixelPaddingValue(float fValue);
    // True only for the width and signedness held.
    bool GetPixelPaddingValue(unsigned short& nValue) const;
    bool GetPixelPaddingValue(short& nValue) const;
    bool GetPixelPaddingValue(unsigned int& nValue) const;
    bool GetPixelPaddingValue(int& nValue) const;
    bool GetPixelPaddingValue(unsigned long& nValue) const;
    bool GetPixelPaddingValue(long& nValue) const;
    bool GetPixelPaddingValue(float& fValue) const;
    bool DeletePixelPaddingValue();

    // ---- Group 0060 -------------------------------------------------------------------
    void SetClusterID(uint16_t nClusterID);
    uint16_t GetClusterID() const;
    bool HasClusterID() const;
    void DeleteClusterID();
    void SetBagRawPath(int16_t nPath);
    int16_t GetBagRawPath() const;
    bool HasBagRawPath() const;
    void DeleteBagRawPath();
    void SetBagImagePath(int16_t nPath);
    int16_t GetBagImagePath() const;
    bool HasBagImagePath() const;
    void DeleteBagImagePath();

    bool SetFeedMode(FEED_MODE nMode);
    FEED_MODE GetFeedMode() const;
    DcsString GetFeedModeAsString() const;
    bool HasFeedMode() const;
    void DeleteFeedMode();
    bool SetDataCollectionMode(DATA_COLLECTION_MODE nMode);
    DATA_COLLECTION_MODE GetDataCollectionMode() const;
    DcsString GetDataCollectionModeAsString() const;
    bool HasDataCollectionMode() const;
    void DeleteDataCollectionMode();
    bool SetHoldMode(HOLD_MODE nMode);
    HOLD_MODE GetHoldMode() const;
    DcsString GetHoldModeAsString() const;
    bool HasHoldMode() const;
    void DeleteHoldMode();
    bool SetOperationMode(OPERATION_MODE nMode);
    OPERATION_MODE GetOperationMode() const;
    DcsString GetOperationModeAsString() const;
    bool HasOperationMode() const;
    void DeleteOperationMode();
    bool SetShowMode(const DcsLongString& strMode);
    DcsLongString GetShowMode() const;
    bool HasShowMode() const;
    void DeleteShowMode();
    bool SetTimeoutMode(TIMEOUT_MODE nMode);
    TIMEOUT_MODE GetTimeoutMode() const;
    DcsString GetTimeoutModeAsString() const;
    bool HasTimeoutMode() const;
    void DeleteTimeoutMode();

    bool SetOperatorTimeout(uint16_t nTimeout);
    uint16_t GetOperatorTimeout() const;
    bool HasOperatorTimeout() const;
    void DeleteOperatorTimeout();
    // Present only for a number >= 0.
    void SetMachineTimeout(float fTimeout);
    float GetMachineTimeout() const;
    bool HasMachineTimeout() const;
    void DeleteMachineTimeout();

    bool SetBarCodeType(const DcsLongString& strType);
    DcsLongString GetBarCodeType() const;
    bool HasBarCodeType() const;
    void DeleteBarCodeType();

    // A refused name or entry leaves the list as it was.
    bool SetPrinterName(const DcsLongString& strName);
    bool SetPrinterNames(const Array1D<DcsLongString>& vNames);
    bool AddPrinterName(const DcsLongString& strName);
    DcsLongString GetPrinterName() const;
    const Array1D<DcsLongString>& GetPrinterNames() const;
    bool HasPrinterName() const;
    void DeletePrinterName();

    bool SetScannerIPAndPorts(const Array1D<DcsLongString>& vEntries);
    bool AddScannerIPAndPort(const DcsLongString& strIP, const DcsString& strPort);
    bool SetScannerIPAndPort(const DcsLongString& strIP, const DcsString& strPort);
    DcsLongString GetScannerIPAndPort() const;
    const Array1D<DcsLongString>& GetScannerIPAndPorts() const;
    DcsString GetScannerIP() const;
    DcsString GetScannerPort() const;
    bool HasScannerIPAndPort() const;
    void DeleteScannerIPAndPort();

    // The record itself.
    ImplGeneralEquipmentModule* GetImpl();
    const ImplGeneralEquipmentModule* GetImpl() const;

private:
    ImplHolder<ImplGeneralEquipmentModule> m_pImpl;
};

}  // namespace ZORVA

#endif
