// IODCommon: its record, the one table of the values it moves into and out of the
// modules, and the accessors listed in the header.
#include "userapi/IODCommon.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "attributes/AttributeManager.h"
#include "core/DcsDateTime.h"
#include "core/Utils.h"
#include "modules/CodeSequence.h"
#include "modules/CommonInstanceReferenceModule.h"
#include "modules/GeneralEquipmentModule.h"
#include "modules/ReferencedSeriesSequence.h"
#include "modules/SopClassUID.h"
#include "modules/SopCommonModule.h"
#include "modules/SopInstanceReference.h"
#include "userapi/UserNetworkSend.h"

namespace ZORVA {

typedef ObjectOfInspectionModule::IdInfo IdInfo;

// The record. The values of the header's accessor lists are members named after their
// stems; the others follow. Every value gets its default from FreeValues (the table
// below), which the constructor runs.
class IODCommon::IODCommonImpl {
public:
    IODCommonImpl();

#define ZORVA_IOD_MEMBER_VALIDATED(Stem, Type) Type m_str##Stem;
    ZORVA_IOD_COMMON_VALIDATED_TEXTS(ZORVA_IOD_MEMBER_VALIDATED)
#undef ZORVA_IOD_MEMBER_VALIDATED
#define ZORVA_IOD_MEMBER_ENUMERATION(Stem, Type, nFirst, nLast) Type m_n##Stem = static_cast<Type>(0);
    ZORVA_IOD_COMMON_ENUMERATIONS(ZORVA_IOD_MEMBER_ENUMERATION)
#undef ZORVA_IOD_MEMBER_ENUMERATION
#define ZORVA_IOD_MEMBER_DATE_TIME(Stem) \
    DcsDate m_date##Stem;                \
    DcsTime m_time##Stem;
    ZORVA_IOD_COMMON_DATE_TIMES(ZORVA_IOD_MEMBER_DATE_TIME)
#undef ZORVA_IOD_MEMBER_DATE_TIME
#define ZORVA_IOD_MEMBER_OPTIONAL_NUMBER(Stem, Type, Result) \
    Type m_n##Stem = 0;                                       \
    bool m_bHas##Stem = false;
    ZORVA_IOD_COMMON_OPTIONAL_NUMBERS(ZORVA_IOD_MEMBER_OPTIONAL_NUMBER)
#undef ZORVA_IOD_MEMBER_OPTIONAL_NUMBER
#define ZORVA_IOD_MEMBER_OPTIONAL_TEXT(Stem, bValidated) \
    DcsLongString m_str##Stem;                            \
    bool m_bHas##Stem = false;
    ZORVA_IOD_COMMON_OPTIONAL_TEXTS(ZORVA_IOD_MEMBER_OPTIONAL_TEXT)
#undef ZORVA_IOD_MEMBER_OPTIONAL_TEXT
#define ZORVA_IOD_MEMBER_NONEMPTY_TEXT(Stem) DcsLongString m_str##Stem;
    ZORVA_IOD_COMMON_NONEMPTY_TEXTS(ZORVA_IOD_MEMBER_NONEMPTY_TEXT)
#undef ZORVA_IOD_MEMBER_NONEMPTY_TEXT
#define ZORVA_IOD_MEMBER_PRESENCE(Stem) bool m_bHas##Stem = false;
    ZORVA_IOD_COMMON_PRESENCES(ZORVA_IOD_MEMBER_PRESENCE)
#undef ZORVA_IOD_MEMBER_PRESENCE

    ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER m_nOOIGender = ObjectOfInspectionModule::enumGenderUnknown;
    float m_fOOIMass = 0.0f;
    std::vector<IdInfo> m_vOtherOOIIDs;
    CodeSequence m_AlgorithmRoutingCode;
    DcsLongText m_strOOITypeDescriptor;
    float m_fOOISize[3] = {0.0f, 0.0f, 0.0f};
    DcsInteger m_strSeriesNumber;
    bool m_bHasSeriesNumber = false;
    Array1D<DcsLongString> m_vPrinterNames;
    Array1D<DcsLongString> m_vScannerIPAndPorts;
    DcsUniqueIdentifier m_strSopInstanceUID;

    std::vector<ReferencedSopInstance> m_vReferencedSopInstances;
    bool m_bHasReferencedSopInstances = false;
    // The held pairs by their letter-case-free key, so that an added pair is looked up,
    // not searched for: it covers the first m_nIndexedReferences pairs of the list, and
    // whatever replaces the list resets it.
    std::unordered_set<std::string> m_referenceKeys;
    size_t m_nIndexedReferences = 0;
    std::string m_strSourceFilename;
    Array1D<ReferencedSeriesAndInstances> m_vReferencedSeries;
    bool m_bHasReferencedSeries = false;
    Array1D<OtherScansReferencedInstances> m_vOtherScansReferencedInstances;
    bool m_bHasOtherScansReferencedInstances = false;
};

typedef IODCommon::IODCommonImpl Impl;

namespace {

// ---- The modules a read takes the values from and a write puts them into ------------

// The modules of a read (Const: taken as const) or of a write, from the aggregate's
// common part and its modality series module.
template <bool Const>
struct ModuleSet {
    template <class T>
    using Ref = typename std::conditional<Const, const T&, T&>::type;

    template <class CommonPart, class SeriesModule>
    ModuleSet(CommonPart& common, SeriesModule& series)
        : Ooi(common.GetObjectOfInspectionModule()),
          Id(Ooi.GetIdInfo()),
          Scan(common.GetGeneralScanModule()),
          Series(series),
          Equipment(common.GetGeneralEquipmentModule()),
          Sop(common.GetSopCommonModule()),
          Reference(common.GetCommonInstanceReferenceModule())
    {
    }

    Ref<ObjectOfInspectionModule> Ooi;
    Ref<IdInfo> Id;
    Ref<GeneralScanModule> Scan;
    Ref<GeneralSeriesModule> Series;
    Ref<GeneralEquipmentModule> Equipment;
    Ref<SopCommonModule> Sop;
    Ref<CommonInstanceReferenceModule> Reference;
};
typedef ModuleSet<true> Sources;
typedef ModuleSet<false> Targets;

// The module classes under the names the table uses (Module##Class).
typedef ObjectOfInspectionModule OoiClass;
typedef IdInfo IdClass;
typedef GeneralScanModule ScanClass;
typedef GeneralSeriesModule SeriesClass;
typedef GeneralEquipmentModule EquipmentClass;
typedef SopCommonModule SopClass;

// A module setter through a member pointer: the value converted to its parameter; a
// setter without a result accepts every value.
template <class Module, class Result, class Param, class Value>
bool CallSetter(Module& module, Result (Module::*pSet)(Param), const Value& value)
{
    typedef typename std::decay<Param>::type Argument;
    if constexpr (std::is_void<Result>::value) {
        (module.*pSet)(static_cast<Argument>(value));
        return true;
    } else {
        return (module.*pSet)(static_cast<Argument>(value));
    }
}

// The date and time pair of each module.
void ReadDateTime(const GeneralScanModule& m, DcsDate& date, DcsTime& time)
{
    date = m.GetScanDate();
    time = m.GetScanTime();
}
void ReadDateTime(const GeneralSeriesModule& m, DcsDate& date, DcsTime& time)
{
    date = m.GetSeriesDate();
    time = m.GetSeriesTime();
}
void ReadDateTime(const GeneralEquipmentModule& m, DcsDate& date, DcsTime& time)
{
    date.FreeMemory();
    time.FreeMemory();
    m.GetCalibrationDateAndTime(date, time);
}
void ReadDateTime(const SopCommonModule& m, DcsDate& date, DcsTime& time)
{
    date = m.GetSopInstanceCreationDate();
    time = m.GetSopInstanceCreationTime();
}
bool WriteDateTime(GeneralScanModule& m, const DcsDate& date, const DcsTime& time)
{
    return m.SetScanDateAndTime(date, time);
}
bool WriteDateTime(GeneralSeriesModule& m, const DcsDate& date, const DcsTime& time)
{
    return m.SetSeriesDateAndTime(date, time);
}
bool WriteDateTime(GeneralEquipmentModule& m, const DcsDate& date, const DcsTime& time)
{
    return m.SetCalibrationDateAndTime(date, time);
}
bool WriteDateTime(SopCommonModule& m, const DcsDate& date, const DcsTime& time)
{
    return m.SetSopInstanceCreationDateAndTime(date, time);
}

// The rule of the date-and-time setters: the date, then the time, non-empty and valid.
bool DateTimeAcceptable(const DcsDate& date, const DcsTime& time)
{
    return !date.IsEmpty() && date.IsValid() && !time.IsEmpty() && time.IsValid();
}

bool PresentEqual(bool bA, bool bB, bool bValuesEqual)
{
    return bA == bB && (!bA || bValuesEqual);
}

// ---- How a refused value is reported ----------------------------------------------------

enum REPORT { enumSilent, enumError, enumErrorText, enumErrorNumber, enumErrorLengthText, enumWarningText };

void Report(ErrorLog& errorlog, REPORT nReport, const char* pFormat, const DcsString& text)
{
    DcsString message;
    const char* pText = text.Get() ? text.Get() : "";
    switch (nReport) {
    case enumSilent:
        return;
    case enumError:
        errorlog.AddError(DcsString(pFormat));
        return;
    case enumErrorLengthText:
        FormatString(message, pFormat, static_cast<int>(text.GetLength()), pText);
        errorlog.AddError(message);
        return;
    case enumWarningText:
        FormatString(message, pFormat, pText);
        errorlog.AddWarning(message);
        return;
    case enumErrorText:
    case enumErrorNumber:
        FormatString(message, pFormat, pText);
        errorlog.AddError(message);
        return;
    }
}

void Report(ErrorLog& errorlog, REPORT nReport, const char* pFormat, long long nValue)
{
    if (nReport == enumErrorNumber) {
        DcsString message;
        FormatString(message, pFormat, static_cast<int>(nValue));
        errorlog.AddError(message);
    } else if (nReport != enumSilent) {
        errorlog.AddError(DcsString(pFormat));
    }
}

// A value whose refusal is reported passes its own VR rules too (some module setters
// store what they are given unchecked); one whose refusal is silent goes to the setter.
bool Checked(REPORT nReport, const DcsString& value)
{
    return nReport == enumSilent || value.IsValid();
}

template <class T>
void ReportValue(ErrorLog& errorlog, REPORT nReport, const char* pFormat, const T& value)
{
    if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
        Report(errorlog, nReport, pFormat, static_cast<long long>(value));
    else
        Report(errorlog, nReport, pFormat, static_cast<const DcsString&>(value));
}

// ---- Values that no kind of the table fits: free, equal, read and write by hand ---------

void FreeOOIMass(Impl& r) { r.m_fOOIMass = 0.0f; }
bool EqualOOIMass(const Impl& a, const Impl& b) { return a.m_fOOIMass == b.m_fOOIMass; }
void ReadOOIMass(Impl& r, const Sources& s) { r.m_fOOIMass = s.Ooi.GetOOIMass(); }
void WriteOOIMass(const Impl& r, Targets& t, ErrorLog& errorlog)
{
    if (r.m_fOOIMass > 0.0f && !t.Ooi.SetOOIMass(r.m_fOOIMass)) {
        DcsString message;
        FormatString(message, "OOI Mass is invalid %f", static_cast<double>(r.m_fOOIMass));
        errorlog.AddError(message);
    }
}

void FreeOtherOOIIDs(Impl& r) { r.m_vOtherOOIIDs.clear(); }
bool EqualOtherOOIIDs(const Impl& a, const Impl& b) { return a.m_vOtherOOIIDs == b.m_vOtherOOIIDs; }
void ReadOtherOOIIDs(Impl& r, const Sources& s)
{
    const Array1D<IdInfo>& ids = s.Ooi.GetOtherOOIIDs();
    r.m_vOtherOOIIDs.assign(ids.GetBuffer(), ids.GetBuffer() + ids.GetSize());
}
void WriteOtherOOIIDs(const Impl& r, Targets& t, ErrorLog& /*errorlog*/)
{
    if (r.m_vOtherOOIIDs.empty())
        return;
    Array1D<IdInfo> ids(static_cast<uint32_t>(r.m_vOtherOOIIDs.size()));
    for (uint32_t i = 0; i < ids.GetSize(); ++i)
        ids[i] = r.m_vOtherOOIIDs[i];
    t.Ooi.SetOtherOOIIDs(ids);
}

void FreeAlgorithmRoutingCode(Impl& r) { r.m_AlgorithmRoutingCode.FreeMemory(); }
bool EqualAlgorithmRoutingCode(const Impl& a, const Impl& b)
{
    return a.m_AlgorithmRoutingCode == b.m_AlgorithmRoutingCode;
}
void ReadAlgorithmRoutingCode(Impl& r, const Sources& s)
{
    if (!s.Ooi.GetAlgorithmRoutingCode(r.m_AlgorithmRoutingCode))
        r.m_AlgorithmRoutingCode.FreeMemory();
}
void WriteAlgorithmRoutingCode(const Impl& r, Targets& t, ErrorLog& /*errorlog*/)
{
    CodeSequence code(r.m_AlgorithmRoutingCode);
    if (code.IsValid() && !code.IsEmpty())
        t.Ooi.SetAlgorithmRoutingCode(code);
}

void FreeOOISize(Impl& r) { std::fill(r.m_fOOISize, r.m_fOOISize + 3, 0.0f); }
bool EqualOOISize(const Impl& a, const Impl& b) { return std::equal(a.m_fOOISize, a.m_fOOISize + 3, b.m_fOOISize); }
void ReadOOISize(Impl& r, const Sources& s)
{
    if (!s.Ooi.GetOOISize(r.m_fOOISize[0], r.m_fOOISize[1], r.m_fOOISize[2]))
        FreeOOISize(r);
}
void WriteOOISize(const Impl& r, Targets& t, ErrorLog& /*errorlog*/)
{
    if (r.m_fOOISize[0] > 0.0f && r.m_fOOISize[1] > 0.0f && r.m_fOOISize[2] > 0.0f)
        t.Ooi.SetOOISize(r.m_fOOISize[0], r.m_fOOISize[1], r.m_fOOISize[2]);
}

// The referenced SOP instances: kept by FreeMemory, left out of the comparison.
void FreeReferencedSopInstances(Impl& /*r*/) {}
bool EqualReferencedSopInstances(const Impl& /*a*/, const Impl& /*b*/) { return true; }
void ReadReferencedSopInstances(Impl& r, const Sources& s)
{
    r.m_bHasReferencedSopInstances = s.Scan.HasReferencedScans();
    if (!r.m_bHasReferencedSopInstances)
        return;
    Array1D<SopInstanceReference> references;
    s.Scan.GetReferencedScans(references);
    r.m_vReferencedSopInstances.resize(references.GetSize());
    r.m_referenceKeys.clear();
    r.m_nIndexedReferences = 0;
    for (uint32_t i = 0; i < references.GetSize(); ++i) {
        r.m_vReferencedSopInstances[i].m_strSopInstanceUID = references[i].GetReferencedSopInstanceUID();
        r.m_vReferencedSopInstances[i].m_strSopClassUID = references[i].GetReferencedSopClassUID();
    }
}
void WriteReferencedSopInstances(const Impl& r, Targets& t, ErrorLog& errorlog)
{
    if (!r.m_bHasReferencedSopInstances) {
        t.Scan.DeleteReferencedScans();
        return;
    }
    Array1D<SopInstanceReference>& references = t.Scan.GetReferencedScans();
    const uint32_t nCount = static_cast<uint32_t>(r.m_vReferencedSopInstances.size());
    if (references.GetSize() != nCount) {
        references.FreeMemory();
        references.SetSize(nCount, false);
    }
    for (uint32_t i = 0; i < references.GetSize(); ++i) {
        const IODCommon::ReferencedSopInstance& instance = r.m_vReferencedSopInstances[i];
        references[i].SetReferencedSopInstanceUID(instance.m_strSopInstanceUID);
        references[i].SetReferencedSopClassUID(instance.m_strSopClassUID);
        AttributeManager scratch;
        ErrorLog scratchLog;
        if (references[i].IsValid(scratch, scratchLog))
            continue;
        DcsString message;
        FormatString(message, "Invalid Referenced SOP Instance (SOP Instance UID = %s, SOP Class UID = %s)",
                     instance.m_strSopInstanceUID.Get() ? instance.m_strSopInstanceUID.Get() : "",
                     instance.m_strSopClassUID.Get() ? instance.m_strSopClassUID.Get() : "");
        errorlog.AddError(message);
        const DcsString scratchText = scratchLog.GetErrorLog();
        FormatString(message, "%s", scratchText.Get() ? scratchText.Get() : "");
        errorlog.AddError(message);
    }
}

// The referenced series and the other scans' references: kept by FreeMemory, left out
// of the comparison.
void FreeReferences(Impl& /*r*/) {}
bool EqualReferences(const Impl& /*a*/, const Impl& /*b*/) { return true; }
void ReadReferences(Impl& r, const Sources& s)
{
    const ReferencedSeriesSequence* pSeries = s.Reference.GetReferencedSeries();
    if (!pSeries) {
        r.m_bHasReferencedSeries = false;
        r.m_bHasOtherScansReferencedInstances = false;
        return;
    }
    r.m_bHasReferencedSeries = pSeries->GetReferencedSeries().GetSize() > 0;
    if (r.m_bHasReferencedSeries)
        CopyFromReferencedSeriesSequence(*pSeries, r.m_vReferencedSeries);
    const Array1D<CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan>& scans =
        s.Reference.GetReferencedSeriesFromOtherScans();
    r.m_bHasOtherScansReferencedInstances = scans.GetSize() > 0;
    if (!r.m_bHasOtherScansReferencedInstances)
        return;
    r.m_vOtherScansReferencedInstances.FreeMemory();
    if (!r.m_vOtherScansReferencedInstances.SetSize(scans.GetSize(), false))
        return;
    for (uint32_t i = 0; i < scans.GetSize(); ++i) {
        r.m_vOtherScansReferencedInstances[i].m_strScanInstanceUID = scans[i].GetReferencedScanInstanceUID();
        CopyFromReferencedSeriesSequence(scans[i].GetReferencedSeries(),
                                         r.m_vOtherScansReferencedInstances[i].m_vReferencedSeries);
    }
}
void WriteReferences(const Impl& r, Targets& t, ErrorLog& /*errorlog*/)
{
    if (r.m_bHasReferencedSeries) {
        ReferencedSeriesSequence sequence;
        CopyToReferencedSeriesSequence(r.m_vReferencedSeries, sequence);
        t.Reference.SetReferencedSeries(sequence);
    }
    if (r.m_bHasOtherScansReferencedInstances) {
        const Array1D<IODCommon::OtherScansReferencedInstances>& others = r.m_vOtherScansReferencedInstances;
        Array1D<CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan> scans(others.GetSize());
        for (uint32_t i = 0; i < scans.GetSize(); ++i) {
            scans[i].SetReferencedScanInstanceUID(others[i].m_strScanInstanceUID);
            CopyToReferencedSeriesSequence(others[i].m_vReferencedSeries, scans[i].GetReferencedSeries());
        }
        t.Reference.SetReferencedSeriesFromOtherScans(scans);
    }
}

// ---- The table --------------------------------------------------------------------------
// Every value the record moves into and out of the modules, in the order WriteToModules
// writes them (the order of the reads does not matter: they cannot fail). The stems name
// the record's members (m_str<Stem>, m_n<Stem>, m_bHas<Stem>, m_date<Stem>, ...) and the
// module's accessors (Set<ModuleStem>, Get<ModuleStem>, Has<ModuleStem>,
// Delete<ModuleStem>). Kinds and their columns:
//   TEXT(Stem, Module, ModuleStem, Free, When, Report, Message)
//       a text value. Free: UNKNOWN ("unknown"), EMPTY, UID (a new one). Written ALWAYS,
//       when NOT_EMPTY, or when VALID_NOT_EMPTY (passes its own check and is not empty);
//       the step fails when the module refuses the value or, for a step that reports,
//       when the value fails its own VR rules (Checked).
//   FLAGGED(Stem, Module, ModuleStem, Param, Presence, Absent, Report, Message)
//       an optional text with a presence flag (cleared by FreeMemory, the value kept),
//       written as Param when present (held to Param's VR rules when reported, as TEXT).
//       Presence read: HAS (the module's Has) or
//       NOT_EMPTY. Absent: DELETE (from the module) or KEEP (what the module holds).
//   DATE_TIME(Stem, Module, Report, Message)
//       a date and time (today and now when freed); the step fails when either is
//       empty or invalid or the module refuses them.
//   CODE(Stem, Module, ModuleStem, Default, ZeroAs, Report, Message)
//       an enumeration, written always; a 0 read is stored as ZeroAs.
//   OPTIONAL(Stem, Module, ModuleStem, Absent, Report, Message)
//       a number with a presence flag (cleared by FreeMemory), written when present.
//   LIST(Stem, Module, ModuleStem, Message)
//       a list of LO texts (emptied when freed), written when not empty.
//   CUSTOM(Name)
//       by hand: Free<Name>, Equal<Name>, Read<Name>, Write<Name> above.
#define ZORVA_IOD_COMMON_VALUES(X)                                                                                  \
    X(OPTIONAL, SeriesView, Series, SeriesView, DELETE, enumSilent, nullptr)                                        \
    X(FLAGGED, SeriesViewDescription, Series, SeriesViewDescription, DcsLongString, HAS, DELETE, enumSilent,       \
      nullptr)                                                                                                      \
    X(OPTIONAL, SeriesEnergy, Series, SeriesEnergy, DELETE, enumSilent, nullptr)                                    \
    X(FLAGGED, SeriesEnergyDescription, Series, SeriesEnergyDescription, DcsLongString, HAS, DELETE, enumSilent,   \
      nullptr)                                                                                                      \
    X(CODE, SeriesAcquisitionStatus, Series, AcquisitionStatus, GeneralSeriesModule::enumSuccessful, 0,            \
      enumError, "Acquisition Status is invalid")                                                                   \
    X(DATE_TIME, Series, Series, enumError, "Series Date and Time are invalid")                                     \
    X(TEXT, SeriesInstanceUID, Series, SeriesInstanceUID, UID, ALWAYS, enumError, "Series Instance UID is invalid") \
    X(FLAGGED, SeriesNumber, Series, SeriesNumber, DcsInteger, HAS, DELETE, enumSilent, nullptr)                    \
    X(TEXT, ScanID, Scan, ScanID, UNKNOWN, ALWAYS, enumErrorLengthText,                                             \
      "Scan ID is invalid. Length %d Val: %s. Check DICOS Short String attribute restrictions.")                    \
    X(TEXT, ScanDescription, Scan, ScanDescription, EMPTY, NOT_EMPTY, enumError,                                    \
      "Scan Description is invalid. Length must <= 64 and contain no control chars except for ESC.")                \
    X(TEXT, ScanInstanceUID, Scan, ScanInstanceUID, UID, ALWAYS, enumError, "Scan Instance UID is invalid")         \
    X(DATE_TIME, ScanStart, Scan, enumError, "Scan Date and Time are invalid")                                      \
    X(CODE, ScanType, Scan, ScanType, GeneralScanModule::enumOperational, 0, enumError, "Scan Type is invalid")     \
    X(OPTIONAL, NumberOfViewsInScan, Scan, NumberOfViews, DELETE, enumSilent, nullptr)                              \
    X(OPTIONAL, NumberOfEnergiesInScan, Scan, NumberOfEnergies, DELETE, enumSilent, nullptr)                        \
    X(CUSTOM, ReferencedSopInstances)                                                                               \
    X(DATE_TIME, DeviceCalibration, Equipment, enumError, "Calibration Date and Time are invalid")                  \
    X(TEXT, DeviceSerialNumber, Equipment, SerialNumber, UNKNOWN, ALWAYS, enumError,                                \
      "Device Serial Number is invalid")                                                                            \
    X(TEXT, MachineAddress, Equipment, MachineAddress, UNKNOWN, ALWAYS, enumError, "Machine Address is invalid")    \
    X(TEXT, MachineLocation, Equipment, MachineLocation, UNKNOWN, ALWAYS, enumError, "Machine Location is invalid") \
    X(TEXT, MachineSubLocation, Equipment, SubLocation, EMPTY, ALWAYS, enumWarningText,                             \
      "Machine Sub Location (Optional Attribute) is invalid %s. Check DICOS LO Attribute restrictions.")            \
    X(TEXT, MachineID, Equipment, MachineID, UNKNOWN, ALWAYS, enumError, "Machine ID is invalid")                   \
    X(TEXT, DeviceManufacturer, Equipment, Manufacturer, UNKNOWN, ALWAYS, enumError,                                \
      "Device Manufacturer is invalid")                                                                             \
    X(TEXT, DeviceManufacturerModelName, Equipment, ModelName, UNKNOWN, ALWAYS, enumError,                          \
      "Device Manufacturer Model Name is invalid")                                                                  \
    X(TEXT, DeviceSoftwareVersion, Equipment, SoftwareVersion, UNKNOWN, ALWAYS, enumError,                          \
      "Device Software Version is invalid")                                                                         \
    X(OPTIONAL, ClusterID, Equipment, ClusterID, KEEP, enumSilent, nullptr)                                         \
    X(OPTIONAL, BagRawPath, Equipment, BagRawPath, KEEP, enumSilent, nullptr)                                       \
    X(OPTIONAL, BagImagePath, Equipment, BagImagePath, KEEP, enumSilent, nullptr)                                   \
    X(OPTIONAL, FeedMode, Equipment, FeedMode, KEEP, enumError, "Feed Mode is invalid")                             \
    X(OPTIONAL, DataCollectionMode, Equipment, DataCollectionMode, KEEP, enumError,                                 \
      "Data Collection Mode is invalid")                                                                            \
    X(OPTIONAL, HoldMode, Equipment, HoldMode, KEEP, enumError, "Hold Mode is invalid")                             \
    X(OPTIONAL, OperationMode, Equipment, OperationMode, KEEP, enumError, "Operation Mode is invalid")              \
    X(TEXT, ShowMode, Equipment, ShowMode, EMPTY, NOT_EMPTY, enumError, "Show Mode is invalid")                     \
    X(OPTIONAL, TimeoutMode, Equipment, TimeoutMode, KEEP, enumError, "Timeout Mode is invalid")                    \
    X(OPTIONAL, OperatorTimeout, Equipment, OperatorTimeout, KEEP, enumSilent, nullptr)                             \
    X(OPTIONAL, MachineTimeout, Equipment, MachineTimeout, KEEP, enumSilent, nullptr)                               \
    X(LIST, PrinterNames, Equipment, PrinterNames, "Printer Names are invalid")                                     \
    X(TEXT, BarCodeType, Equipment, BarCodeType, EMPTY, NOT_EMPTY, enumError, "Bar Code Type is invalid")           \
    X(LIST, ScannerIPAndPorts, Equipment, ScannerIPAndPorts, "Scanner IP and Port list is invalid")                 \
    X(DATE_TIME, SopInstanceCreation, Sop, enumError, "SOP Instance Creation Date and Time are invalid")            \
    X(TEXT, SopInstanceUID, Sop, SopInstanceUID, UID, ALWAYS, enumErrorText, "SOP Instance UID is invalid %s")      \
    X(TEXT, OOIID, Id, ID, UNKNOWN, ALWAYS, enumError, "OOI ID is invalid")                                         \
    X(TEXT, OOIIDAssigningAuthority, Id, IDAssigningAuthority, UNKNOWN, ALWAYS, enumError,                          \
      "OOI ID Assigning Authority is invalid")                                                                      \
    X(CODE, OOIIDType, Id, IDType, IdInfo::enumText, 0, enumError, "OOI ID Type is invalid")                        \
    X(CODE, OOIType, Ooi, OOIType, ObjectOfInspectionModule::enumUnknownObjectOfInspectionType, 0, enumError,       \
      "OOI Type is invalid")                                                                                        \
    X(CODE, OOIGender, Ooi, Gender, ObjectOfInspectionModule::enumGenderUnknown,                                    \
      ObjectOfInspectionModule::enumGenderUnknown, enumErrorNumber, "OOI Gender is invalid %d")                     \
    X(FLAGGED, BagDescription, Ooi, BagDescription, DcsLongText, NOT_EMPTY, KEEP, enumErrorText,                   \
      "Bag Description is invalid %s")                                                                              \
    X(CUSTOM, OOIMass)                                                                                              \
    X(CUSTOM, OtherOOIIDs)                                                                                          \
    X(CUSTOM, AlgorithmRoutingCode)                                                                                 \
    X(TEXT, OOITypeDescriptor, Ooi, OOITypeDescriptor, EMPTY, VALID_NOT_EMPTY, enumSilent, nullptr)                 \
    X(CUSTOM, OOISize)                                                                                              \
    X(CUSTOM, References)

// Each operation dispatches on the kind.
#define ZORVA_IOD_DISPATCH_FREE(Kind, ...) ZORVA_IOD_FREE_##Kind(__VA_ARGS__)
#define ZORVA_IOD_DISPATCH_EQUAL(Kind, ...) ZORVA_IOD_EQUAL_##Kind(__VA_ARGS__)
#define ZORVA_IOD_DISPATCH_READ(Kind, ...) ZORVA_IOD_READ_##Kind(__VA_ARGS__)
#define ZORVA_IOD_DISPATCH_WRITE(Kind, ...) ZORVA_IOD_WRITE_##Kind(__VA_ARGS__)

// Free (r: the record).
#define ZORVA_IOD_FREE_TEXT(Stem, Module, MStem, Free, When, Rep, Msg) ZORVA_IOD_FREE_AS_##Free(r.m_str##Stem);
#define ZORVA_IOD_FREE_AS_UNKNOWN(value) value = "unknown"
#define ZORVA_IOD_FREE_AS_EMPTY(value) value.FreeMemory()
#define ZORVA_IOD_FREE_AS_UID(value) value = DcsUniqueIdentifier::CreateGUID()
#define ZORVA_IOD_FREE_FLAGGED(Stem, Module, MStem, Param, Presence, Absent, Rep, Msg) r.m_bHas##Stem = false;
#define ZORVA_IOD_FREE_DATE_TIME(Stem, Module, Rep, Msg) \
    r.m_date##Stem = DcsDate::Today();                   \
    r.m_time##Stem = DcsTime::Now();
#define ZORVA_IOD_FREE_CODE(Stem, Module, MStem, Default, ZeroAs, Rep, Msg) r.m_n##Stem = Default;
#define ZORVA_IOD_FREE_OPTIONAL(Stem, Module, MStem, Absent, Rep, Msg) r.m_bHas##Stem = false;
#define ZORVA_IOD_FREE_LIST(Stem, Module, MStem, Msg) r.m_v##Stem.FreeMemory();
#define ZORVA_IOD_FREE_CUSTOM(Name) Free##Name(r);

// Equal (a, b: the records); the first difference returns false.
#define ZORVA_IOD_EQUAL_TEXT(Stem, Module, MStem, Free, When, Rep, Msg) \
    if (a.m_str##Stem != b.m_str##Stem)                                 \
        return false;
#define ZORVA_IOD_EQUAL_FLAGGED(Stem, Module, MStem, Param, Presence, Absent, Rep, Msg)                   \
    if (!PresentEqual(a.m_bHas##Stem, b.m_bHas##Stem, a.m_str##Stem == b.m_str##Stem))                     \
        return false;
#define ZORVA_IOD_EQUAL_DATE_TIME(Stem, Module, Rep, Msg)                          \
    if (a.m_date##Stem != b.m_date##Stem || a.m_time##Stem != b.m_time##Stem)      \
        return false;
#define ZORVA_IOD_EQUAL_CODE(Stem, Module, MStem, Default, ZeroAs, Rep, Msg) \
    if (a.m_n##Stem != b.m_n##Stem)                                           \
        return false;
#define ZORVA_IOD_EQUAL_OPTIONAL(Stem, Module, MStem, Absent, Rep, Msg)                   \
    if (!PresentEqual(a.m_bHas##Stem, b.m_bHas##Stem, a.m_n##Stem == b.m_n##Stem))         \
        return false;
#define ZORVA_IOD_EQUAL_LIST(Stem, Module, MStem, Msg) \
    if (a.m_v##Stem != b.m_v##Stem)                    \
        return false;
#define ZORVA_IOD_EQUAL_CUSTOM(Name) \
    if (!Equal##Name(a, b))          \
        return false;

// Read (r: the record, s: the source modules).
#define ZORVA_IOD_READ_TEXT(Stem, Module, MStem, Free, When, Rep, Msg) r.m_str##Stem = s.Module.Get##MStem();
#define ZORVA_IOD_READ_FLAGGED(Stem, Module, MStem, Param, Presence, Absent, Rep, Msg) \
    ZORVA_IOD_READ_PRESENCE_##Presence(Stem, s.Module, MStem)
#define ZORVA_IOD_READ_PRESENCE_HAS(Stem, module, MStem)                      \
    r.m_bHas##Stem = module.Has##MStem();                                     \
    r.m_str##Stem = r.m_bHas##Stem ? DcsString(module.Get##MStem()) : DcsString();
#define ZORVA_IOD_READ_PRESENCE_NOT_EMPTY(Stem, module, MStem) \
    r.m_str##Stem = module.Get##MStem();                       \
    r.m_bHas##Stem = !r.m_str##Stem.IsEmpty();
#define ZORVA_IOD_READ_DATE_TIME(Stem, Module, Rep, Msg) ReadDateTime(s.Module, r.m_date##Stem, r.m_time##Stem);
#define ZORVA_IOD_READ_CODE(Stem, Module, MStem, Default, ZeroAs, Rep, Msg)          \
    r.m_n##Stem = static_cast<decltype(r.m_n##Stem)>(s.Module.Get##MStem());         \
    if (r.m_n##Stem == 0)                                                            \
        r.m_n##Stem = static_cast<decltype(r.m_n##Stem)>(ZeroAs);
#define ZORVA_IOD_READ_OPTIONAL(Stem, Module, MStem, Absent, Rep, Msg)                                           \
    r.m_bHas##Stem = s.Module.Has##MStem();                                                                      \
    r.m_n##Stem = r.m_bHas##Stem ? static_cast<decltype(r.m_n##Stem)>(s.Module.Get##MStem()) : decltype(r.m_n##Stem)();
#define ZORVA_IOD_READ_LIST(Stem, Module, MStem, Msg) r.m_v##Stem = s.Module.Get##MStem();
#define ZORVA_IOD_READ_CUSTOM(Name) Read##Name(r, s);

// Write (r: the record, t: the target modules, errorlog).
#define ZORVA_IOD_WRITE_TEXT(Stem, Module, MStem, Free, When, Rep, Msg)                                   \
    if (ZORVA_IOD_WHEN_##When(r.m_str##Stem) &&                                                             \
        !(Checked(Rep, r.m_str##Stem) && t.Module.Set##MStem(r.m_str##Stem)))                               \
        ReportValue(errorlog, Rep, Msg, r.m_str##Stem);
#define ZORVA_IOD_WHEN_ALWAYS(value) true
#define ZORVA_IOD_WHEN_NOT_EMPTY(value) !value.IsEmpty()
#define ZORVA_IOD_WHEN_VALID_NOT_EMPTY(value) (value.IsValid() && !value.IsEmpty())
#define ZORVA_IOD_WRITE_FLAGGED(Stem, Module, MStem, Param, Presence, Absent, Rep, Msg) \
    if (!r.m_bHas##Stem) {                                                              \
        ZORVA_IOD_ABSENT_##Absent(t.Module, MStem)                                      \
    } else if (!(Checked(Rep, Param(r.m_str##Stem)) && t.Module.Set##MStem(Param(r.m_str##Stem)))) { \
        ReportValue(errorlog, Rep, Msg, r.m_str##Stem);                                 \
    }
#define ZORVA_IOD_ABSENT_DELETE(module, MStem) module.Delete##MStem();
#define ZORVA_IOD_ABSENT_KEEP(module, MStem)
#define ZORVA_IOD_WRITE_DATE_TIME(Stem, Module, Rep, Msg)                                         \
    if (!(DateTimeAcceptable(r.m_date##Stem, r.m_time##Stem) &&                                   \
          WriteDateTime(t.Module, r.m_date##Stem, r.m_time##Stem)))                               \
        ReportValue(errorlog, Rep, Msg, DcsString());
#define ZORVA_IOD_WRITE_CODE(Stem, Module, MStem, Default, ZeroAs, Rep, Msg) \
    if (!CallSetter(t.Module, &Module##Class::Set##MStem, r.m_n##Stem))     \
        ReportValue(errorlog, Rep, Msg, r.m_n##Stem);
#define ZORVA_IOD_WRITE_OPTIONAL(Stem, Module, MStem, Absent, Rep, Msg)        \
    if (!r.m_bHas##Stem) {                                                     \
        ZORVA_IOD_ABSENT_##Absent(t.Module, MStem)                             \
    } else if (!CallSetter(t.Module, &Module##Class::Set##MStem, r.m_n##Stem)) { \
        ReportValue(errorlog, Rep, Msg, r.m_n##Stem);                          \
    }
#define ZORVA_IOD_WRITE_LIST(Stem, Module, MStem, Msg)                        \
    if (r.m_v##Stem.GetSize() > 0 && !t.Module.Set##MStem(r.m_v##Stem))       \
        errorlog.AddError(DcsString(Msg));
#define ZORVA_IOD_WRITE_CUSTOM(Name) Write##Name(r, t, errorlog);

void FreeValues(Impl& r)
{
    ZORVA_IOD_COMMON_VALUES(ZORVA_IOD_DISPATCH_FREE)
    r.m_bHasOOIOwner = false;
    r.m_bHasItinerary = false;
}

bool EqualValues(const Impl& a, const Impl& b)
{
    ZORVA_IOD_COMMON_VALUES(ZORVA_IOD_DISPATCH_EQUAL)
    return true;
}

void ReadValues(Impl& r, const Sources& s)
{
    ZORVA_IOD_COMMON_VALUES(ZORVA_IOD_DISPATCH_READ)
}

void WriteValues(const Impl& r, Targets& t, ErrorLog& errorlog)
{
    ZORVA_IOD_COMMON_VALUES(ZORVA_IOD_DISPATCH_WRITE)
}

// The referenced SOP class tests of ReferencedSopInstance::GetModality, in their order.
struct ModalityTest {
    bool (*pfnIs)(const DcsString&);
    IODCommon::MODALITY nModality;
};
bool IsDXSopClassUID(const DcsString& strUID)
{
    return IsDXProcessingSopClassUID(strUID) || IsDXPresentationSopClassUID(strUID);
}
constexpr ModalityTest kModalityTests[] = {
    {IsCTSopClassUID, IODCommon::enumCT},           {IsTDRSopClassUID, IODCommon::enumTDR},
    {IsAIT2DSopClassUID, IODCommon::enumAIT2D},     {IsAIT3DSopClassUID, IODCommon::enumAIT3D},
    {IsDXSopClassUID, IODCommon::enumDX},           {IsQRSopClassUID, IODCommon::enumQR},
    {IsCTBranch8SopClassUID, IODCommon::enumCTBranch8}, {IsBranch11SopClassUID, IODCommon::enumBranch11},
    {IsCTBranch7SopClassUID, IODCommon::enumCTBranch7}};

}  // namespace

IODCommon::IODCommonImpl::IODCommonImpl()
{
    FreeValues(*this);
}

// ---- Reference types ------------------------------------------------------------------

bool IODCommon::ReferencedSopInstance::operator==(const ReferencedSopInstance& instance) const
{
    return m_strSopInstanceUID == instance.m_strSopInstanceUID && m_strSopClassUID == instance.m_strSopClassUID;
}

IODCommon::MODALITY IODCommon::ReferencedSopInstance::GetModality() const
{
    for (const ModalityTest& test : kModalityTests)
        if (test.pfnIs(m_strSopClassUID))
            return test.nModality;
    return enumUnknownModality;
}

bool IODCommon::ReferencedSeriesAndInstances::operator==(const ReferencedSeriesAndInstances& series) const
{
    return m_strSeriesInstanceUID == series.m_strSeriesInstanceUID &&
           m_vReferencedSopInstances == series.m_vReferencedSopInstances;
}

bool IODCommon::OtherScansReferencedInstances::operator==(const OtherScansReferencedInstances& scan) const
{
    return m_strScanInstanceUID == scan.m_strScanInstanceUID && m_vReferencedSeries == scan.m_vReferencedSeries;
}

bool CopyToReferencedSeriesSequence(const Array1D<IODCommon::ReferencedSeriesAndInstances>& vSeries,
                                    ReferencedSeriesSequence& sequence)
{
    sequence.FreeMemory();
    Array1D<ReferencedSeriesSequence::ReferencedSeries>& items = sequence.GetReferencedSeries();
    for (uint32_t i = 0; i < vSeries.GetSize(); ++i) {
        const IODCommon::ReferencedSeriesAndInstances& series = vSeries[i];
        ReferencedSeriesSequence::ReferencedSeries item;
        item.SetSeriesInstanceUID(series.m_strSeriesInstanceUID);
        Array1D<SopInstanceReference>& references = item.GetReferencedInstances();
        references.SetSize(series.m_vReferencedSopInstances.GetSize(), false);
        for (uint32_t j = 0; j < references.GetSize(); ++j) {
            references[j].SetReferencedSopInstanceUID(series.m_vReferencedSopInstances[j].m_strSopInstanceUID);
            references[j].SetReferencedSopClassUID(series.m_vReferencedSopInstances[j].m_strSopClassUID);
        }
        items.Add(item);
    }
    return true;
}

bool CopyFromReferencedSeriesSequence(const ReferencedSeriesSequence& sequence,
                                      Array1D<IODCommon::ReferencedSeriesAndInstances>& vSeries)
{
    vSeries.FreeMemory();
    const Array1D<ReferencedSeriesSequence::ReferencedSeries>& items = sequence.GetReferencedSeries();
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        IODCommon::ReferencedSeriesAndInstances series;
        series.m_strSeriesInstanceUID = items[i].GetSeriesInstanceUID();
        const Array1D<SopInstanceReference>& references = items[i].GetReferencedInstances();
        for (uint32_t j = 0; j < references.GetSize(); ++j)
            series.m_vReferencedSopInstances.Add(IODCommon::ReferencedSopInstance(
                references[j].GetReferencedSopInstanceUID(), references[j].GetReferencedSopClassUID()));
        vSeries.Add(series);
    }
    return true;
}

// ---- Life cycle -------------------------------------------------------------------------

IODCommon::IODCommon() = default;
IODCommon::IODCommon(const IODCommon& object) = default;
IODCommon::~IODCommon() = default;

IODCommon& IODCommon::operator=(const IODCommon& object)
{
    if (this != &object)
        *m_pImpl = *object.m_pImpl;
    ObjectOfInspectionOwnerUser::operator=(object);
    if (object.m_pImpl->m_bHasItinerary)
        ItineraryUser::operator=(object);
    return *this;
}

bool IODCommon::operator==(const IODCommon& object) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *object.m_pImpl;
    if (!EqualValues(a, b) || a.m_bHasOOIOwner != b.m_bHasOOIOwner || a.m_bHasItinerary != b.m_bHasItinerary)
        return false;
    if (a.m_bHasOOIOwner && ObjectOfInspectionOwnerUser::operator!=(object))
        return false;
    return !a.m_bHasItinerary || ItineraryUser::operator==(object);
}

bool IODCommon::operator!=(const IODCommon& object) const
{
    return !(*this == object);
}

void IODCommon::ResetRecord()
{
    FreeValues(*m_pImpl);
}

void IODCommon::FreeMemory()
{
    ObjectOfInspectionOwnerUser::FreeMemory();
    ItineraryUser::FreeMemory();
    ResetRecord();
}

void IODCommon::Initialize(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType)
{
    FreeMemory();
    ResetRecord();
    m_pImpl->m_nOOIType = nOOIType;
}

// ---- The user-level interface -----------------------------------------------------------

bool IODCommon::Read(const DicosFileListing::SopInstance& /*sopinstance*/,
                     Array1D<std::pair<Filename, ErrorLog> >& /*vErrorlogs*/, IMemoryManager* /*pMemMgr*/)
{
    return false;
}

bool IODCommon::Write(const Filename& /*filenameBase*/, Array1D<std::pair<Filename, ErrorLog> >& /*vErrorlogs*/,
                      DicosFile::TRANSFER_SYNTAX /*nTransferSyntax*/)
{
    return false;
}

bool IODCommon::SendOverNetwork(int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                                const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog,
                                const DcsString& dsUserID, const DcsString& dsPasscode)
{
    return SendToHost(*this, nPort, dsIP, aeSrcAppName, aeDstAppName, errorlog, dsUserID, dsPasscode);
}

bool IODCommon::SendOverNetwork(Network::DcsClient& /*dclient*/, ErrorLog& errorlog)
{
    UserNetworkSend::Require(errorlog);
    return false;
}

int IODCommon::SendOverNetwork(Network::DcsClientManager& /*clientManager*/, ErrorLog& errorlog,
                               std::vector<ClientMetrics>& /*vSendTimes*/)
{
    UserNetworkSend::Require(errorlog);
    return 0;
}

bool IODCommon::SendToHost(IODCommon& object, int nPort, const DcsString& dsIP,
                           const DcsApplicationEntity& aeSrcAppName, const DcsApplicationEntity& aeDstAppName,
                           ErrorLog& errorlog, const DcsString& dsUserID, const DcsString& dsPasscode)
{
    const UserNetworkSend* pSend = UserNetworkSend::Require(errorlog);
    return pSend &&
           pSend->SendToHost(object, nPort, dsIP, aeSrcAppName, aeDstAppName, errorlog, dsUserID, dsPasscode);
}

bool IODCommon::Validate(ErrorLog& errorlog)
{
    ScannerCommon common;
    GeneralSeriesModule series;
    return WriteToModules(common, series, errorlog);
}

const char* const IODCommon::kNoSopClassUID =
    "No SOP Class UID fits the pixel data (Bits Allocated must be 8, 16, 32 or 64)";

bool IODCommon::HookResult(bool bResult, ErrorLog& errorlog, const char* pMessage)
{
    if (!bResult && pMessage)
        errorlog.AddError(DcsString(pMessage));
    return bResult;
}

// ---- Module transfer ----------------------------------------------------------------------

bool IODCommon::ReadFromModules(const ScannerCommon& common, const GeneralSeriesModule& series, ErrorLog& errorlog)
{
    Impl& r = *m_pImpl;
    ReadValues(r, Sources(common, series));
    bool bResult = true;
    const OOIOwnerModule* pOwner = common.GetOOIOwnerModule();
    r.m_bHasOOIOwner = pOwner != nullptr;
    if (pOwner)
        bResult = ObjectOfInspectionOwnerUser::Read(*pOwner, errorlog) && bResult;
    const ItineraryModule* pItinerary = common.GetItineraryModule();
    r.m_bHasItinerary = pItinerary != nullptr;
    if (pItinerary)
        bResult = ItineraryUser::Read(*pItinerary, errorlog) && bResult;
    return bResult;
}

bool IODCommon::WriteToModules(ScannerCommon& common, GeneralSeriesModule& series, ErrorLog& errorlog) const
{
    const int nErrors = errorlog.NumErrors();
    Targets targets(common, series);
    const Impl& r = *m_pImpl;
    WriteValues(r, targets, errorlog);
    bool bResult = errorlog.NumErrors() == nErrors;
    if (r.m_bHasOOIOwner) {
        common.AllocateOOIOwnerModule();
        bResult = ObjectOfInspectionOwnerUser::Write(*common.GetOOIOwnerModule(), errorlog) && bResult;
    }
    if (r.m_bHasItinerary) {
        common.AllocateItineraryModule();
        bResult = ItineraryUser::Write(*common.GetItineraryModule(), errorlog) && bResult;
    }
    return bResult;
}

// ---- Values -------------------------------------------------------------------------------

#define ZORVA_IOD_COMMON_DEFINE_VALIDATED(Stem, Type)  \
    bool IODCommon::Set##Stem(const Type& value)       \
    {                                                  \
        if (!value.IsValid())                          \
            return false;                              \
        m_pImpl->m_str##Stem = value;                  \
        return true;                                   \
    }                                                  \
    const Type& IODCommon::Get##Stem() const { return m_pImpl->m_str##Stem; }
ZORVA_IOD_COMMON_VALIDATED_TEXTS(ZORVA_IOD_COMMON_DEFINE_VALIDATED)
#undef ZORVA_IOD_COMMON_DEFINE_VALIDATED

#define ZORVA_IOD_COMMON_DEFINE_ENUMERATION(Stem, Type, nFirst, nLast) \
    bool IODCommon::Set##Stem(Type nValue)                             \
    {                                                                  \
        const bool bAccepted = nValue >= (nFirst) && nValue <= (nLast);\
        m_pImpl->m_n##Stem = bAccepted ? nValue : static_cast<Type>(0); \
        return bAccepted;                                              \
    }                                                                  \
    Type IODCommon::Get##Stem() const { return m_pImpl->m_n##Stem; }
ZORVA_IOD_COMMON_ENUMERATIONS(ZORVA_IOD_COMMON_DEFINE_ENUMERATION)
#undef ZORVA_IOD_COMMON_DEFINE_ENUMERATION

#define ZORVA_IOD_COMMON_DEFINE_DATE_TIME(Stem)                                             \
    bool IODCommon::Set##Stem##DateAndTime(const DcsDate& date, const DcsTime& time)        \
    {                                                                                       \
        if (!DateTimeAcceptable(date, time))                                                \
            return false;                                                                   \
        m_pImpl->m_date##Stem = date;                                                       \
        m_pImpl->m_time##Stem = time;                                                       \
        return true;                                                                        \
    }                                                                                       \
    const DcsDate& IODCommon::Get##Stem##Date() const { return m_pImpl->m_date##Stem; }    \
    const DcsTime& IODCommon::Get##Stem##Time() const { return m_pImpl->m_time##Stem; }
ZORVA_IOD_COMMON_DATE_TIMES(ZORVA_IOD_COMMON_DEFINE_DATE_TIME)
#undef ZORVA_IOD_COMMON_DEFINE_DATE_TIME

#define ZORVA_IOD_COMMON_DEFINE_OPTIONAL_NUMBER(Stem, Type, Result)                         \
    Result IODCommon::Set##Stem(Type nValue)                                                \
    {                                                                                       \
        m_pImpl->m_n##Stem = nValue;                                                        \
        m_pImpl->m_bHas##Stem = true;                                                       \
        return static_cast<Result>(true);                                                   \
    }                                                                                       \
    Type IODCommon::Get##Stem() const { return m_pImpl->m_bHas##Stem ? m_pImpl->m_n##Stem : Type(); } \
    bool IODCommon::Has##Stem() const { return m_pImpl->m_bHas##Stem; }                   \
    void IODCommon::Delete##Stem() { m_pImpl->m_bHas##Stem = false; }
ZORVA_IOD_COMMON_OPTIONAL_NUMBERS(ZORVA_IOD_COMMON_DEFINE_OPTIONAL_NUMBER)
#undef ZORVA_IOD_COMMON_DEFINE_OPTIONAL_NUMBER

#define ZORVA_IOD_COMMON_DEFINE_OPTIONAL_TEXT(Stem, bValidated)                             \
    bool IODCommon::Set##Stem(const DcsLongString& strValue)                                \
    {                                                                                       \
        if ((bValidated) && !strValue.IsValid())                                            \
            return false;                                                                   \
        m_pImpl->m_str##Stem = strValue;                                                    \
        m_pImpl->m_bHas##Stem = true;                                                       \
        return true;                                                                        \
    }                                                                                       \
    DcsString IODCommon::Get##Stem() const                                                  \
    {                                                                                       \
        return m_pImpl->m_bHas##Stem ? DcsString(m_pImpl->m_str##Stem) : DcsString();       \
    }                                                                                       \
    bool IODCommon::Has##Stem() const { return m_pImpl->m_bHas##Stem; }                   \
    void IODCommon::Delete##Stem() { m_pImpl->m_bHas##Stem = false; }
ZORVA_IOD_COMMON_OPTIONAL_TEXTS(ZORVA_IOD_COMMON_DEFINE_OPTIONAL_TEXT)
#undef ZORVA_IOD_COMMON_DEFINE_OPTIONAL_TEXT

#define ZORVA_IOD_COMMON_DEFINE_NONEMPTY_TEXT(Stem)                                         \
    bool IODCommon::Set##Stem(const DcsString& strValue)                                    \
    {                                                                                       \
        m_pImpl->m_str##Stem = strValue;                                                    \
        return true;                                                                        \
    }                                                                                       \
    DcsString IODCommon::Get##Stem() const { return m_pImpl->m_str##Stem; }                \
    bool IODCommon::Has##Stem() const { return !m_pImpl->m_str##Stem.IsEmpty(); }         \
    void IODCommon::Delete##Stem() { m_pImpl->m_str##Stem.FreeMemory(); }
ZORVA_IOD_COMMON_NONEMPTY_TEXTS(ZORVA_IOD_COMMON_DEFINE_NONEMPTY_TEXT)
#undef ZORVA_IOD_COMMON_DEFINE_NONEMPTY_TEXT

#define ZORVA_IOD_COMMON_DEFINE_PRESENCE(Stem)                          \
    void IODCommon::Enable##Stem() { m_pImpl->m_bHas##Stem = true; }    \
    void IODCommon::Disable##Stem() { m_pImpl->m_bHas##Stem = false; }  \
    bool IODCommon::Has##Stem() const { return m_pImpl->m_bHas##Stem; }
ZORVA_IOD_COMMON_PRESENCES(ZORVA_IOD_COMMON_DEFINE_PRESENCE)
#undef ZORVA_IOD_COMMON_DEFINE_PRESENCE

bool IODCommon::SetOOIGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender)
{
    m_pImpl->m_nOOIGender = nGender;
    return true;
}

ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER IODCommon::GetOOIGender() const
{
    return m_pImpl->m_nOOIGender;
}

bool IODCommon::SetOOIMass(float fMass)
{
    if (!(fMass >= 0.0f))
        return false;
    m_pImpl->m_fOOIMass = fMass;
    return true;
}

float IODCommon::GetOOIMass() const { return m_pImpl->m_fOOIMass; }
bool IODCommon::HasOOIMass() const { return m_pImpl->m_fOOIMass > 0.0f; }
void IODCommon::DeleteOOIMass() { m_pImpl->m_fOOIMass = 0.0f; }

bool IODCommon::AddOtherOOIID(const DcsLongString& strID, const DcsLongString& strAssigningAuthority,
                              IdInfo::OBJECT_OF_INSPECTION_ID_TYPE nType)
{
    if (!strID.IsValid() || !strAssigningAuthority.IsValid())
        return false;
    IdInfo info;
    info.SetID(strID);
    info.SetIDAssigningAuthority(strAssigningAuthority);
    info.SetIDType(nType);
    m_pImpl->m_vOtherOOIIDs.push_back(info);
    return true;
}

bool IODCommon::GetOtherOOIID(uint32_t nIndex, IdInfo& info) const
{
    if (nIndex >= m_pImpl->m_vOtherOOIIDs.size())
        return false;
    info = m_pImpl->m_vOtherOOIIDs[nIndex];
    return true;
}

bool IODCommon::GetOtherOOIIDs(std::vector<IdInfo>& vInfos) const
{
    vInfos = m_pImpl->m_vOtherOOIIDs;
    return true;
}

uint32_t IODCommon::GetNumberOfOtherOOIIDs() const
{
    return static_cast<uint32_t>(m_pImpl->m_vOtherOOIIDs.size());
}

void IODCommon::DeleteOtherOOIIDs()
{
    m_pImpl->m_vOtherOOIIDs.clear();
}

void IODCommon::RemoveOtherOOIID(const DcsString& strID)
{
    std::vector<IdInfo>& ids = m_pImpl->m_vOtherOOIIDs;
    for (std::vector<IdInfo>::iterator it = ids.begin(); it != ids.end(); ++it) {
        if (it->GetID() == strID) {
            ids.erase(it);
            return;
        }
    }
}

bool IODCommon::SetAlgorithmRoutingCode(const DcsShortString& strCodeValue,
                                        const DcsShortString& strCodingSchemeDesignator,
                                        const DcsLongString& strCodeMeaning)
{
    if (!strCodeValue.IsValid() || !strCodingSchemeDesignator.IsValid() || !strCodeMeaning.IsValid())
        return false;
    CodeSequence& code = m_pImpl->m_AlgorithmRoutingCode;
    code.SetCodeValue(strCodeValue);
    code.SetSchemeDesignator(strCodingSchemeDesignator);
    code.SetCodeMeaning(strCodeMeaning);
    return true;
}

bool IODCommon::GetAlgorithmRoutingCode(AlgorithmRoutingCode& code) const
{
    const CodeSequence& held = m_pImpl->m_AlgorithmRoutingCode;
    code.m_strCodeValue = held.GetCodeValue();
    code.m_strCodingSchemeDesignator = held.GetSchemeDesignator();
    code.m_strCodeMeaning = held.GetCodeMeaning();
    return true;
}

void IODCommon::DeleteAlgorithmRoutingCode()
{
    m_pImpl->m_AlgorithmRoutingCode.FreeMemory();
}

bool IODCommon::SetOOITypeDescriptor(const DcsLongText& strDescriptor)
{
    if (!strDescriptor.IsValid())
        return false;
    m_pImpl->m_strOOITypeDescriptor = strDescriptor;
    return true;
}

bool IODCommon::GetOOITypeDescriptor(DcsLongText& strDescriptor) const
{
    strDescriptor = m_pImpl->m_strOOITypeDescriptor;
    return true;
}

DcsLongText IODCommon::GetOOITypeDescriptor() const
{
    return m_pImpl->m_strOOITypeDescriptor;
}

void IODCommon::DeleteOOITypeDescriptor()
{
    m_pImpl->m_strOOITypeDescriptor.FreeMemory();
}

bool IODCommon::SetOOISize(float fLength, float fWidth, float fHeight)
{
    if (!(fLength >= 0.0f && fWidth >= 0.0f && fHeight >= 0.0f))
        return false;
    m_pImpl->m_fOOISize[0] = fLength;
    m_pImpl->m_fOOISize[1] = fWidth;
    m_pImpl->m_fOOISize[2] = fHeight;
    return true;
}

bool IODCommon::GetOOISize(float& fLength, float& fWidth, float& fHeight) const
{
    fLength = m_pImpl->m_fOOISize[0];
    fWidth = m_pImpl->m_fOOISize[1];
    fHeight = m_pImpl->m_fOOISize[2];
    return true;
}

void IODCommon::DeleteOOISize()
{
    FreeOOISize(*m_pImpl);
}

void IODCommon::SetSeriesNumber(const DcsInteger& nNumber)
{
    m_pImpl->m_strSeriesNumber = nNumber;
    m_pImpl->m_bHasSeriesNumber = true;
}

DcsInteger IODCommon::GetSeriesNumber() const
{
    return m_pImpl->m_bHasSeriesNumber ? m_pImpl->m_strSeriesNumber : DcsInteger();
}

bool IODCommon::HasSeriesNumber() const { return m_pImpl->m_bHasSeriesNumber; }
void IODCommon::DeleteSeriesNumber() { m_pImpl->m_bHasSeriesNumber = false; }

bool IODCommon::AddPrinterName(const DcsLongString& strName)
{
    return strName.IsValid() && m_pImpl->m_vPrinterNames.Add(strName);
}

Array1D<DcsLongString>& IODCommon::GetPrinterNames() { return m_pImpl->m_vPrinterNames; }
const Array1D<DcsLongString>& IODCommon::GetPrinterNames() const { return m_pImpl->m_vPrinterNames; }
bool IODCommon::HasPrinterNames() const { return m_pImpl->m_vPrinterNames.GetSize() > 0; }
void IODCommon::DeletePrinterNames() { m_pImpl->m_vPrinterNames.FreeMemory(); }

bool IODCommon::SetScannerIPAndPorts(const Array1D<DcsLongString>& vEntries)
{
    if (vEntries.GetSize() == 0)
        return false;
    m_pImpl->m_vScannerIPAndPorts = vEntries;
    return true;
}

bool IODCommon::AddScannerIPAndPort(const DcsLongString& strIP, const DcsLongString& strPort)
{
    if (!strIP.IsValid() || !strPort.IsValid())
        return false;
    DcsLongString entry(strIP);
    entry += DcsString(":");
    entry += strPort;
    return m_pImpl->m_vScannerIPAndPorts.Add(entry);
}

bool IODCommon::SetScannerIPAndPort(const DcsLongString& strIP, const DcsLongString& strPort)
{
    if (!strIP.IsValid() || !strPort.IsValid())
        return false;
    m_pImpl->m_vScannerIPAndPorts.FreeMemory();
    return AddScannerIPAndPort(strIP, strPort);
}

const Array1D<DcsLongString>& IODCommon::GetScannerIPAndPorts() const
{
    return m_pImpl->m_vScannerIPAndPorts;
}

namespace {

// The first entry split at ":" into exactly two non-empty parts; false otherwise.
bool SplitFirstEntry(const Array1D<DcsLongString>& vEntries, std::vector<DcsString>& vParts)
{
    if (vEntries.GetSize() == 0)
        return false;
    SplitString(vEntries[0], vParts, ':');
    return vParts.size() == 2 && !vParts[0].IsEmpty() && !vParts[1].IsEmpty();
}

}  // namespace

DcsString IODCommon::GetScannerIP() const
{
    std::vector<DcsString> vParts;
    return SplitFirstEntry(m_pImpl->m_vScannerIPAndPorts, vParts) ? vParts[0] : DcsString();
}

DcsString IODCommon::GetScannerPort() const
{
    std::vector<DcsString> vParts;
    return SplitFirstEntry(m_pImpl->m_vScannerIPAndPorts, vParts) ? vParts[1] : DcsString();
}

bool IODCommon::HasScannerIPAndPorts() const { return m_pImpl->m_vScannerIPAndPorts.GetSize() > 0; }
void IODCommon::DeleteScannerIPAndPorts() { m_pImpl->m_vScannerIPAndPorts.FreeMemory(); }

bool IODCommon::SetSopInstanceUID(const DcsUniqueIdentifier& strUID)
{
    if (strUID.IsEmpty() || !strUID.IsValid())
        return false;
    m_pImpl->m_strSopInstanceUID = strUID;
    return true;
}

const DcsUniqueIdentifier& IODCommon::GetSopInstanceUID() const
{
    return m_pImpl->m_strSopInstanceUID;
}

void IODCommon::GenerateScanInstanceUID() { m_pImpl->m_strScanInstanceUID = DcsUniqueIdentifier::CreateGUID(); }
void IODCommon::GenerateSeriesInstanceUID() { m_pImpl->m_strSeriesInstanceUID = DcsUniqueIdentifier::CreateGUID(); }
void IODCommon::GenerateSopInstanceUID() { m_pImpl->m_strSopInstanceUID = DcsUniqueIdentifier::CreateGUID(); }

void IODCommon::SetSourceFilename(const std::string& strFilename) { m_pImpl->m_strSourceFilename = strFilename; }
std::string IODCommon::GetSourceFilename() const { return m_pImpl->m_strSourceFilename; }

// ---- References ---------------------------------------------------------------------------

namespace {

// A pair's key: both texts in lower case, apart.
std::string ReferenceKey(const DcsString& strSopInstanceUID, const DcsString& strSopClassUID)
{
    std::string key;
    for (const DcsString* pText : {&strSopInstanceUID, &strSopClassUID}) {
        for (const char* p = pText->Get(); p && *p; ++p)
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        key += '\n';
    }
    return key;
}

}  // namespace

bool IODCommon::AddReferencedSopInstance(const DcsUniqueIdentifier& strSopInstanceUID,
                                         const DcsUniqueIdentifier& strSopClassUID)
{
    Impl& r = *m_pImpl;
    r.m_bHasReferencedSopInstances = true;
    if (r.m_nIndexedReferences > r.m_vReferencedSopInstances.size()) {
        r.m_referenceKeys.clear();
        r.m_nIndexedReferences = 0;
    }
    for (; r.m_nIndexedReferences < r.m_vReferencedSopInstances.size(); ++r.m_nIndexedReferences) {
        const ReferencedSopInstance& held = r.m_vReferencedSopInstances[r.m_nIndexedReferences];
        r.m_referenceKeys.insert(ReferenceKey(held.m_strSopInstanceUID, held.m_strSopClassUID));
    }
    if (!r.m_referenceKeys.insert(ReferenceKey(strSopInstanceUID, strSopClassUID)).second)
        return true;
    r.m_vReferencedSopInstances.push_back(ReferencedSopInstance(strSopInstanceUID, strSopClassUID));
    r.m_nIndexedReferences = r.m_vReferencedSopInstances.size();
    return true;
}

namespace {

void CopyReferencedUIDs(const Impl& r, DcsUniqueIdentifier IODCommon::ReferencedSopInstance::*pUID,
                        Array1D<DcsUniqueIdentifier>& vUIDs)
{
    vUIDs.FreeMemory();
    if (!r.m_bHasReferencedSopInstances)
        return;
    for (const IODCommon::ReferencedSopInstance& instance : r.m_vReferencedSopInstances)
        vUIDs.Add(instance.*pUID);
}

}  // namespace

void IODCommon::GetReferencedSopInstanceUIDs(Array1D<DcsUniqueIdentifier>& vUIDs) const
{
    CopyReferencedUIDs(*m_pImpl, &ReferencedSopInstance::m_strSopInstanceUID, vUIDs);
}

void IODCommon::GetReferencedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vUIDs) const
{
    CopyReferencedUIDs(*m_pImpl, &ReferencedSopInstance::m_strSopClassUID, vUIDs);
}

bool IODCommon::HasReferencedSopInstances() const { return m_pImpl->m_bHasReferencedSopInstances; }

void IODCommon::DeleteReferencedSopInstances()
{
    m_pImpl->m_bHasReferencedSopInstances = false;
    m_pImpl->m_vReferencedSopInstances.clear();
    m_pImpl->m_referenceKeys.clear();
    m_pImpl->m_nIndexedReferences = 0;
}

void IODCommon::GetReferencedSeries(Array1D<ReferencedSeriesAndInstances>& vSeries) const
{
    vSeries.FreeMemory();
    if (m_pImpl->m_bHasReferencedSeries)
        vSeries = m_pImpl->m_vReferencedSeries;
}

void IODCommon::GetOtherScansReferencedInstances(Array1D<OtherScansReferencedInstances>& vScans) const
{
    vScans.FreeMemory();
    if (m_pImpl->m_bHasOtherScansReferencedInstances)
        vScans = m_pImpl->m_vOtherScansReferencedInstances;
}

IODCommon::IODCommonImpl* IODCommon::GetImpl() { return m_pImpl.Get(); }
const IODCommon::IODCommonImpl* IODCommon::GetImpl() const { return m_pImpl.Get(); }

}  // namespace ZORVA
