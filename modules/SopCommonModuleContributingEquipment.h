// One item of the Contributing Equipment Sequence (0018,A001) of the SOP common
// module: the purpose of the reference (0040,A170), the manufacturer, machine and
// software of the equipment, its spatial resolution (0018,1050, DS), its calibration
// dates and times (pairs by index), and when and how it contributed.
//
// The reads read over the stored values (an absent attribute keeps its member); the
// strict read requires the purpose code, the manufacturer, the machine address (which
// may be empty) and the machine ID. Reads, the write and the check return true when
// they added no error to the log.
#ifndef ZORVA_MODULES_SOPCOMMONMODULECONTRIBUTINGEQUIPMENT_H
#define ZORVA_MODULES_SOPCOMMONMODULECONTRIBUTINGEQUIPMENT_H

#include "modules/SopCommonModule.h"

#include "core/DcsDateTime.h"
#include "core/DcsNumeric.h"
#include "modules/PurposeOfReferenceContributingEquipment.h"

namespace ZORVA {

class SopCommonModule::ContributingEquipment {
public:
    class ImplContributingEquipment;

    // Every member empty, spatial resolution 0.
    ContributingEquipment();
    ContributingEquipment(const ContributingEquipment& equipment);
    ~ContributingEquipment();
    ContributingEquipment& operator=(const ContributingEquipment& equipment);

    // Member by member (a NaN resolution equals nothing).
    bool operator==(const ContributingEquipment& equipment) const;
    bool operator!=(const ContributingEquipment& equipment) const;

    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);     // strict read
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);  // lenient read
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);     // write
    // The manager is only handed to the purpose code's check.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
    // The same check on a scratch manager and log.
    bool IsValid();

    // Setters store a value that passes its own check and return that result; a
    // refused value leaves the member unchanged. Deletes empty the member.
    bool SetPurposeOfReference(const PurposeOfReferenceContributingEquipment& purpose);
    bool GetPurposeOfReference(PurposeOfReferenceContributingEquipment& purpose) const;
    PurposeOfReferenceContributingEquipment& GetPurposeOfReference();

    bool SetManufacturer(const DcsLongString& strManufacturer);
    DcsLongString GetManufacturer() const;
    bool SetMachineLocation(const DcsLongString& strLocation);
    DcsLongString GetMachineLocation() const;
    bool DeleteMachineLocation();
    bool SetMachineAddress(const DcsShortText& strAddress);
    DcsShortText GetMachineAddress() const;
    bool SetMachineID(const DcsShortString& strID);
    DcsShortString GetMachineID() const;
    bool SetMachineSubLocation(const DcsLongString& strSubLocation);
    DcsLongString GetMachineSubLocation() const;
    bool DeleteMachineSubLocation();
    bool SetManufacturerModelName(const DcsLongString& strModelName);
    DcsLongString GetManufacturerModelName() const;
    bool DeleteManufacturerModelName();
    bool SetDeviceSerialNumber(const DcsLongString& strSerialNumber);
    DcsLongString GetDeviceSerialNumber() const;
    bool DeleteDeviceSerialNumber();

    // The whole array when every element is valid.
    bool SetSoftwareVersions(const Array1D<DcsLongString>& vVersions);
    bool GetSoftwareVersions(Array1D<DcsString>& vVersions) const;
    Array1D<DcsLongString>& GetSoftwareVersions();
    bool DeleteSoftwareVersions();

    // Millimetres; refuses values less than or equal to 0.
    bool SetSpatialResolution(float fResolution);
    float GetSpatialResolution() const;
    // The value as DS text.
    bool GetSpatialResolution(DcsDecimal& strResolution) const;
    bool DeleteSpatialResolution();

    // Arrays of equal length whose every date and time is valid.
    bool SetCalibrationDateAndTime(const Array1D<DcsDate>& vDates, const Array1D<DcsTime>& vTimes);
    bool GetCalibrationDateAndTime(Array1D<DcsDate>& vDates, Array1D<DcsTime>& vTimes) const;
    Array1D<DcsDate>& GetCalibrationDates();
    Array1D<DcsTime>& GetCalibrationTimes();
    bool DeleteCalibrationDateAndTime();

    bool SetContributionDateTime(const DcsDateTime& dateTime);
    DcsDateTime GetContributionDateTime() const;
    bool DeleteContributionDateTime();
    bool SetContributionDescription(const DcsShortText& strDescription);
    DcsShortText GetContributionDescription() const;
    bool DeleteContributionDescription();

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplContributingEquipment> m_pImpl;
};

}  // namespace ZORVA

#endif
