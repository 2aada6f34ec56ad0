// One contributing-equipment item: the purpose code by hand, every other member on
// a field table.
#include "modules/SopCommonModuleContributingEquipment.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class SopCommonModule::ContributingEquipment::ImplContributingEquipment {
public:
    PurposeOfReferenceContributingEquipment m_purpose;  // (0040,A170)
    DcsLongString m_strManufacturer;                    // (0008,0070)
    DcsLongString m_strMachineLocation;                 // (0008,0080)
    DcsShortText m_strMachineAddress;                   // (0008,0081)
    DcsShortString m_strMachineID;                      // (0008,1010)
    DcsLongString m_strMachineSubLocation;              // (0008,1040)
    DcsLongString m_strModelName;                       // (0008,1090)
    DcsLongString m_strSerialNumber;                    // (0018,1000)
    Array1D<DcsLongString> m_vSoftwareVersions;         // (0018,1020)
    float m_fSpatialResolution = 0.0f;                  // (0018,1050), DS
    Array1D<DcsDate> m_vCalibrationDates;               // (0018,1200), paired by index with
    Array1D<DcsTime> m_vCalibrationTimes;               // (0018,1201)
    DcsDateTime m_dtContribution;                       // (0018,A002)
    DcsShortText m_strContributionDescription;          // (0018,A003)
};

namespace {

namespace MF = ModuleFields;
typedef SopCommonModule::ContributingEquipment::ImplContributingEquipment Impl;

const Tag kPurposeTag(0x0040, 0xA170);
const char* const kPurposeName = "Purpose of Reference Code Sequence";

// The spatial resolution: a float member moved as decimal text.
struct DecimalFromFloat {
    typedef DcsDecimal ReadAs;
    typedef DcsDecimal WriteAs;
    static void Load(const DcsDecimal& wire, float& held)
    {
        float fValue = 0.0f;
        if (wire.Get(fValue))
            held = fValue;
    }
    static void Save(const float& held, DcsDecimal& wire) { wire = DcsDecimal(held); }
};

bool ResolutionWritten(const Impl& impl)
{
    return impl.m_fSpatialResolution > 0.0f;
}

bool CalibrationWritten(const Impl& impl)
{
    return impl.m_vCalibrationDates.GetSize() != 0 &&
           impl.m_vCalibrationDates.GetSize() == impl.m_vCalibrationTimes.GetSize();
}

bool CheckResolution(const Impl& impl, ErrorLog& errorlog)
{
    if (!(impl.m_fSpatialResolution < 0.0f))
        return true;
    DcsString message;
    FormatString(message, "Conditional attribute(Type=3): %s is < 0.0. Value=%f", "Spatial Resolution",
                 static_cast<double>(impl.m_fSpatialResolution));
    errorlog.AddError(DcsString("DS"), Tag(0x0018, 0x1050), message);
    return false;
}

constexpr MF::FieldHooks<Impl> kWhenResolution = {nullptr, nullptr, nullptr, false, &ResolutionWritten,
                                                  &CheckResolution};
constexpr MF::FieldHooks<Impl> kWhenCalibration = {nullptr, nullptr, nullptr, false, &CalibrationWritten, nullptr};

// Reads take the value of each attribute (warning for an empty optional one); writes
// write Types 1 and 2 always and the others when not empty and valid; checks are the
// attribute-type checks.
#define ZORVA_CE_FIELD(name, type, member, group, element, text, vr, attrType, write, hooks)             \
    constexpr MF::FieldOf<Impl, type> name(&Impl::member,                                                 \
                                           {group, element, text, vr, attrType, MF::enumReadValue, write, \
                                            MF::enumValidateByType, {}},                           \
                                           hooks)

ZORVA_CE_FIELD(kManufacturer, DcsLongString, m_strManufacturer, 0x0008, 0x0070, "Manufacturer", "LO", MF::enumType1,
               MF::enumWriteTemplate, {});
ZORVA_CE_FIELD(kMachineLocation, DcsLongString, m_strMachineLocation, 0x0008, 0x0080, "Machine Location", "LO",
               MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_CE_FIELD(kMachineAddress, DcsShortText, m_strMachineAddress, 0x0008, 0x0081, "Machine Address", "ST",
               MF::enumType2, MF::enumWriteTemplate, {});
ZORVA_CE_FIELD(kMachineID, DcsShortString, m_strMachineID, 0x0008, 0x1010, "Machine ID", "SH", MF::enumType1,
               MF::enumWriteTemplate, {});
ZORVA_CE_FIELD(kMachineSubLocation, DcsLongString, m_strMachineSubLocation, 0x0008, 0x1040, "Machine Sub-Location",
               "LO", MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_CE_FIELD(kModelName, DcsLongString, m_strModelName, 0x0008, 0x1090, "Manufacturer's Model Name", "LO",
               MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_CE_FIELD(kSerialNumber, DcsLongString, m_strSerialNumber, 0x0018, 0x1000, "Device Serial Number", "LO",
               MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_CE_FIELD(kSoftwareVersions, Array1D<DcsLongString>, m_vSoftwareVersions, 0x0018, 0x1020, "Software Versions",
               "LO", MF::enumType3, MF::enumWriteDirect, {});
constexpr MF::FieldOf<Impl, float, DecimalFromFloat> kSpatialResolution(
    &Impl::m_fSpatialResolution,
    {0x0018, 0x1050, "Spatial Resolution", "DS", MF::enumType3, MF::enumReadValue, MF::enumWriteDirect,
     MF::enumValidateNone, {}},
    kWhenResolution);
ZORVA_CE_FIELD(kCalibrationDates, Array1D<DcsDate>, m_vCalibrationDates, 0x0018, 0x1200, "Date of Calibration", "DA",
               MF::enumType3, MF::enumWriteDirect, kWhenCalibration);
ZORVA_CE_FIELD(kCalibrationTimes, Array1D<DcsTime>, m_vCalibrationTimes, 0x0018, 0x1201, "Time of Calibration", "TM",
               MF::enumType3, MF::enumWriteDirect, kWhenCalibration);
ZORVA_CE_FIELD(kContributionDateTime, DcsDateTime, m_dtContribution, 0x0018, 0xA002, "Contribution DateTime", "DT",
               MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_CE_FIELD(kContributionDescription, DcsShortText, m_strContributionDescription, 0x0018, 0xA003,
               "Contribution Description", "ST", MF::enumType3, MF::enumWriteTemplateIfValid, {});

#undef ZORVA_CE_FIELD

// Reads and writes in the order of the record.
constexpr const MF::Field<Impl>* kFields[] = {
    &kManufacturer, &kMachineLocation,  &kMachineAddress,   &kMachineID,        &kMachineSubLocation,
    &kModelName,    &kSerialNumber,     &kSoftwareVersions, &kSpatialResolution, &kCalibrationDates,
    &kCalibrationTimes, &kContributionDateTime, &kContributionDescription};
constexpr MF::FieldTable<Impl> kTable(kFields);

// The checks run in their own order: the mandatory values first.
constexpr const MF::Field<Impl>* kCheckOrder[] = {
    &kManufacturer, &kMachineAddress,   &kMachineID,         &kMachineSubLocation, &kMachineLocation,
    &kModelName,    &kSerialNumber,     &kSoftwareVersions,  &kSpatialResolution,  &kCalibrationDates,
    &kCalibrationTimes, &kContributionDateTime, &kContributionDescription};
constexpr MF::FieldTable<Impl> kCheckTable(kCheckOrder);

}  // namespace

SopCommonModule::ContributingEquipment::ContributingEquipment() = default;

SopCommonModule::ContributingEquipment::ContributingEquipment(const ContributingEquipment& equipment) = default;

SopCommonModule::ContributingEquipment::~ContributingEquipment() = default;

SopCommonModule::ContributingEquipment& SopCommonModule::ContributingEquipment::operator=(
    const ContributingEquipment& equipment)
{
    if (this != &equipment)
        m_pImpl = equipment.m_pImpl;
    return *this;
}

bool SopCommonModule::ContributingEquipment::operator==(const ContributingEquipment& equipment) const
{
    return m_pImpl->m_purpose == equipment.m_pImpl->m_purpose && kTable.Equal(*m_pImpl, *equipment.m_pImpl);
}

bool SopCommonModule::ContributingEquipment::operator!=(const ContributingEquipment& equipment) const
{
    return !(*this == equipment);
}

bool SopCommonModule::ContributingEquipment::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool SopCommonModule::ContributingEquipment::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool SopCommonModule::ContributingEquipment::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (FindValidAttribute<AttributeSequence>(
            kPurposeTag, manager, pSequence,
            bStrict ? "SOPCommonModule: Purpose of Reference Code Sequence is required" : nullptr, errorlog)) {
        ErrorLogPathScope path(errorlog, kPurposeTag);
        if (pSequence->GetNumberOfItems() == 0)
            errorlog.AddError(DcsString("SQ"), kPurposeTag,
                              DcsString("SOPCommonModule: Purpose of Reference Code Sequence is empty"));
        else if (AttributeManager* pItem = (*pSequence)[0])
            m_pImpl->m_purpose.SetAttributes(*pItem, errorlog);
    }
    kTable.Read(*m_pImpl, manager, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::ContributingEquipment::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    {
        ErrorLogPathScope path(errorlog, kPurposeTag);
        SetAttributeSequenceItem(m_pImpl->m_purpose, TagInfo(kPurposeTag, kPurposeName, "SQ"), manager, kPurposeName,
                                 errorlog);
    }
    kTable.Write(*m_pImpl, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::ContributingEquipment::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    {
        ErrorLogPathScope path(errorlog, kPurposeTag);
        m_pImpl->m_purpose.IsValid(manager, errorlog);
    }
    kCheckTable.Validate(*m_pImpl, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::ContributingEquipment::IsValid()
{
    AttributeManager manager;
    ErrorLog errorlog;
    return IsValid(manager, errorlog);
}

bool SopCommonModule::ContributingEquipment::SetPurposeOfReference(
    const PurposeOfReferenceContributingEquipment& purpose)
{
    PurposeOfReferenceContributingEquipment checked(purpose);
    AttributeManager manager;
    ErrorLog errorlog;
    if (!checked.IsValid(manager, errorlog))
        return false;
    m_pImpl->m_purpose = purpose;
    return true;
}

bool SopCommonModule::ContributingEquipment::GetPurposeOfReference(
    PurposeOfReferenceContributingEquipment& purpose) const
{
    purpose = m_pImpl->m_purpose;
    return true;
}

PurposeOfReferenceContributingEquipment& SopCommonModule::ContributingEquipment::GetPurposeOfReference()
{
    return m_pImpl->m_purpose;
}

namespace {

template <class T>
bool StoreValid(T& member, const T& value)
{
    if (!value.IsValid())
        return false;
    member = value;
    return true;
}

}  // namespace

#define ZORVA_CE_TEXT(Name, Type, member)                                                                  \
    bool SopCommonModule::ContributingEquipment::Set##Name(const Type& value)                             \
    {                                                                                                      \
        return StoreValid(m_pImpl->member, value);                                                         \
    }                                                                                                      \
    Type SopCommonModule::ContributingEquipment::Get##Name() const { return m_pImpl->member; }
#define ZORVA_CE_DELETE(Name, member)                 \
    bool SopCommonModule::ContributingEquipment::Delete##Name() \
    {                                                 \
        m_pImpl->member.FreeMemory();                 \
        return true;                                  \
    }

ZORVA_CE_TEXT(Manufacturer, DcsLongString, m_strManufacturer)
ZORVA_CE_TEXT(MachineLocation, DcsLongString, m_strMachineLocation)
ZORVA_CE_DELETE(MachineLocation, m_strMachineLocation)
ZORVA_CE_TEXT(MachineAddress, DcsShortText, m_strMachineAddress)
ZORVA_CE_TEXT(MachineID, DcsShortString, m_strMachineID)
ZORVA_CE_TEXT(MachineSubLocation, DcsLongString, m_strMachineSubLocation)
ZORVA_CE_DELETE(MachineSubLocation, m_strMachineSubLocation)
ZORVA_CE_TEXT(ManufacturerModelName, DcsLongString, m_strModelName)
ZORVA_CE_DELETE(ManufacturerModelName, m_strModelName)
ZORVA_CE_TEXT(DeviceSerialNumber, DcsLongString, m_strSerialNumber)
ZORVA_CE_DELETE(DeviceSerialNumber, m_strSerialNumber)
ZORVA_CE_TEXT(ContributionDateTime, DcsDateTime, m_dtContribution)
ZORVA_CE_DELETE(ContributionDateTime, m_dtContribution)
ZORVA_CE_TEXT(ContributionDescription, DcsShortText, m_strContributionDescription)
ZORVA_CE_DELETE(ContributionDescription, m_strContributionDescription)
ZORVA_CE_DELETE(SoftwareVersions, m_vSoftwareVersions)

#undef ZORVA_CE_TEXT
#undef ZORVA_CE_DELETE

bool SopCommonModule::ContributingEquipment::SetSoftwareVersions(const Array1D<DcsLongString>& vVersions)
{
    for (uint32_t i = 0; i < vVersions.GetSize(); ++i)
        if (!vVersions[i].IsValid())
            return false;
    if (&vVersions != &m_pImpl->m_vSoftwareVersions)
        m_pImpl->m_vSoftwareVersions = vVersions;
    return true;
}

bool SopCommonModule::ContributingEquipment::GetSoftwareVersions(Array1D<DcsString>& vVersions) const
{
    const Array1D<DcsLongString>& versions = m_pImpl->m_vSoftwareVersions;
    vVersions.FreeMemory();
    if (versions.GetSize() != 0 && !vVersions.SetSize(versions.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < versions.GetSize(); ++i)
        vVersions[i] = versions[i];
    return true;
}

Array1D<DcsLongString>& SopCommonModule::ContributingEquipment::GetSoftwareVersions()
{
    return m_pImpl->m_vSoftwareVersions;
}

bool SopCommonModule::ContributingEquipment::SetSpatialResolution(float fResolution)
{
    if (!(fResolution > 0.0f))
        return false;  // also refuses NaN
    m_pImpl->m_fSpatialResolution = fResolution;
    return true;
}

float SopCommonModule::ContributingEquipment::GetSpatialResolution() const
{
    return m_pImpl->m_fSpatialResolution;
}

bool SopCommonModule::ContributingEquipment::GetSpatialResolution(DcsDecimal& strResolution) const
{
    strResolution = DcsDecimal(m_pImpl->m_fSpatialResolution);
    return true;
}

bool SopCommonModule::ContributingEquipment::DeleteSpatialResolution()
{
    m_pImpl->m_fSpatialResolution = 0.0f;
    return true;
}

bool SopCommonModule::ContributingEquipment::SetCalibrationDateAndTime(const Array1D<DcsDate>& vDates,
                                                                        const Array1D<DcsTime>& vTimes)
{
    if (vDates.GetSize() != vTimes.GetSize())
        return false;
    for (uint32_t i = 0; i < vDates.GetSize(); ++i)
        if (!vDates[i].IsValid() || !vTimes[i].IsValid())
            return false;
    if (&vDates != &m_pImpl->m_vCalibrationDates)
        m_pImpl->m_vCalibrationDates = vDates;
    if (&vTimes != &m_pImpl->m_vCalibrationTimes)
        m_pImpl->m_vCalibrationTimes = vTimes;
    return true;
}

bool SopCommonModule::ContributingEquipment::GetCalibrationDateAndTime(Array1D<DcsDate>& vDates,
                                                                        Array1D<DcsTime>& vTimes) const
{
    if (&vDates != &m_pImpl->m_vCalibrationDates)
        vDates = m_pImpl->m_vCalibrationDates;
    if (&vTimes != &m_pImpl->m_vCalibrationTimes)
        vTimes = m_pImpl->m_vCalibrationTimes;
    return true;
}

Array1D<DcsDate>& SopCommonModule::ContributingEquipment::GetCalibrationDates()
{
    return m_pImpl->m_vCalibrationDates;
}

Array1D<DcsTime>& SopCommonModule::ContributingEquipment::GetCalibrationTimes()
{
    return m_pImpl->m_vCalibrationTimes;
}

bool SopCommonModule::ContributingEquipment::DeleteCalibrationDateAndTime()
{
    m_pImpl->m_vCalibrationDates.FreeMemory();
    m_pImpl->m_vCalibrationTimes.FreeMemory();
    return true;
}

}  // namespace ZORVA
