// The DX Detector module. Its texts are described once in a table (tag, VR, message
// name, member, value count, coded texts) that the reads, the write, the check, the
// comparison and the release run over; the energy integers, the calibration bytes and
// the conversions of V02 and V02A data are written by hand.
#include "modality/dx/DXDetector.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "core/DcsNumeric.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modality/dx/DXValueLists.h"
#include "modules/AttributeAccess.h"
#include "modules/DicosVersionIsV02OrV02A.h"

namespace ZORVA {
namespace DXTypes {

// An optional signed 32-bit number.
struct DetectorEnergy {
    int32_t nValue = 0;
    bool bPresent = false;

    void Set(int32_t n)
    {
        nValue = n;
        bPresent = true;
    }
    void Clear()
    {
        nValue = 0;
        bPresent = false;
    }
    bool operator==(const DetectorEnergy& other) const
    {
        return bPresent == other.bPresent && (!bPresent || nValue == other.nValue);
    }
};

class DXDetector::ImplDXDetector {
public:
    DcsCodeString m_strDetectorType;             // (0018,7004)
    DcsCodeString m_strDetectorConfiguration;    // (0018,7005)
    DcsLongText m_strDetectorDescription;        // (0018,7006)
    DcsLongText m_strDetectorMode;               // (0018,7008)
    DcsShortString m_strDetectorID;              // (0018,700A)
    DcsDate m_dateLastCalibration;               // (0018,700C)
    DcsTime m_timeLastCalibration;               // (0018,700E)
    Array1D<unsigned char> m_vCalibrationData;   // (4010,106C)
    DcsInteger m_strExposuresSinceCalibration;   // (0018,7010)
    DcsInteger m_strExposuresSinceManufactured;  // (0018,7011)
    DcsDecimal m_strTimeSinceExposure;           // (0018,7012)
    DcsDecimal m_aBinning[2];                    // (0018,701A)
    DcsLongString m_strManufacturerName;         // (0018,702A)
    DcsLongString m_strManufacturerModel;        // (0018,702B)
    DcsCodeString m_strNominalFlag;              // (0018,7000)
    DcsDecimal m_strTemperature;                 // (0018,7001)
    DcsDecimal m_strSensitivity;                 // (0018,6000)
    DcsDecimal m_aElementPhysicalSize[2];        // (0018,7020)
    DcsDecimal m_aElementSpacing[2];             // (0018,7022)
    DcsCodeString m_strLowEnergyDetectors;       // (4010,0001)
    DcsCodeString m_strHighEnergyDetectors;      // (4010,0002)
    DetectorEnergy m_binNumber;                  // (4010,0003)
    DetectorEnergy m_higherEnergy;               // (4010,0007)
    DetectorEnergy m_lowerEnergy;                // (4010,0005)
    DetectorEnergy m_energyResolution;           // (4010,0006)
};

namespace {

typedef DXDetector::ImplDXDetector Impl;

constexpr const char* kTypes[] = {"DIRECT", "SCINTILLATOR", "OTHER", nullptr};
constexpr const char* kConfigurations[] = {"UNKNOWN", "SANDWICH", "SIDE BY SIDE", "CHECKERBOARD", "MONOENERGETIC",
                                           nullptr};
constexpr const char* kEnergyDetectors[] = {"INTEGRATING", "PHOTON_COUNTING", nullptr};
constexpr const char* kFlags[] = {"YES", "NO", nullptr};

// One text attribute of the detector: a single value, or a pair of values held in a
// two-element member.
struct TextField {
    uint16_t nGroup;
    uint16_t nElement;
    const char* pName;  // the name its messages use
    const char* pVR;
    AttributeString::STRING_VR nVR;
    uint32_t nCount;                          // 1, or 2 for a pair
    DcsString* (*pValue)(Impl&, uint32_t);    // value 0 or 1
    const char* const* ppCoded;               // the texts it must hold, or null
    const char* pNotCoded;                    // the message when it holds another

    Tag GetTag() const { return Tag(nGroup, nElement); }
    const DcsString& Value(const Impl& record, uint32_t n) const
    {
        return *pValue(const_cast<Impl&>(record), n);
    }
};

template <class V, V Impl::*pMember>
DcsString* One(Impl& record, uint32_t)
{
    return &(record.*pMember);
}

template <DcsDecimal (Impl::*pMember)[2]>
DcsString* Two(Impl& record, uint32_t n)
{
    return &(record.*pMember)[n];
}

typedef AttributeString S;

// In the order the attributes are read, written and checked.
constexpr TextField kTextFields[] = {
    {0x0018, 0x7004, "Detector Type", "CS", S::enumCS, 1, One<DcsCodeString, &Impl::m_strDetectorType>, kTypes,
     "Detector Type must be DIRECT or SCINTILLATOR"},
    {0x0018, 0x7005, "Detector Configuration", "CS", S::enumCS, 1,
     One<DcsCodeString, &Impl::m_strDetectorConfiguration>, kConfigurations, "Detector Configuration must be valid"},
    {0x0018, 0x7006, "Detector Description", "LT", S::enumLT, 1, One<DcsLongText, &Impl::m_strDetectorDescription>,
     nullptr, nullptr},
    {0x0018, 0x7008, "Detector Mode", "LT", S::enumLT, 1, One<DcsLongText, &Impl::m_strDetectorMode>, nullptr,
     nullptr},
    {0x0018, 0x700A, "Detector ID", "SH", S::enumSH, 1, One<DcsShortString, &Impl::m_strDetectorID>, nullptr, nullptr},
    {0x0018, 0x700C, "Date of Last Detector Calibration", "DA", S::enumDA, 1,
     One<DcsDate, &Impl::m_dateLastCalibration>, nullptr, nullptr},
    {0x0018, 0x700E, "Time of Last Detector Calibration", "TM", S::enumTM, 1,
     One<DcsTime, &Impl::m_timeLastCalibration>, nullptr, nullptr},
    {0x0018, 0x7010, "Exposures on Detector Since Last Calibration", "IS", S::enumIS, 1,
     One<DcsInteger, &Impl::m_strExposuresSinceCalibration>, nullptr, nullptr},
    {0x0018, 0x7011, "Exposures on Detector Since Manufactured", "IS", S::enumIS, 1,
     One<DcsInteger, &Impl::m_strExposuresSinceManufactured>, nullptr, nullptr},
    {0x0018, 0x7012, "Detector Time Since Last Exposure", "DS", S::enumDS, 1,
     One<DcsDecimal, &Impl::m_strTimeSinceExposure>, nullptr, nullptr},
    {0x0018, 0x701A, "Detector Binning", "DS", S::enumDS, 2, Two<&Impl::m_aBinning>, nullptr, nullptr},
    {0x0018, 0x702A, "Detector Manufacturer Name", "LO", S::enumLO, 1,
     One<DcsLongString, &Impl::m_strManufacturerName>, nullptr, nullptr},
    {0x0018, 0x702B, "Detector Manufacturer's Model Name", "LO", S::enumLO, 1,
     One<DcsLongString, &Impl::m_strManufacturerModel>, nullptr, nullptr},
    {0x0018, 0x7000, "Detector Conditions Nominal Flag", "CS", S::enumCS, 1,
     One<DcsCodeString, &Impl::m_strNominalFlag>, kFlags, "Detector Conditions Nominal Flag must either be YES or NO"},
    {0x0018, 0x7001, "Detector Temperature", "DS", S::enumDS, 1, One<DcsDecimal, &Impl::m_strTemperature>, nullptr,
     nullptr},
    {0x0018, 0x6000, "Detector Sensitivity", "DS", S::enumDS, 1, One<DcsDecimal, &Impl::m_strSensitivity>, nullptr,
     nullptr},
    {0x0018, 0x7020, "Detector Element Physical Size", "DS", S::enumDS, 2, Two<&Impl::m_aElementPhysicalSize>,
     nullptr, nullptr},
    {0x0018, 0x7022, "Detector Element Spacing", "DS", S::enumDS, 2, Two<&Impl::m_aElementSpacing>, nullptr, nullptr},
    {0x4010, 0x0001, "Low Energy Detectors", "CS", S::enumCS, 1, One<DcsCodeString, &Impl::m_strLowEnergyDetectors>,
     kEnergyDetectors, "Low Energy Detectors must either be INTEGRATING or PHOTON_COUNTING"},
    {0x4010, 0x0002, "High Energy Detectors", "CS", S::enumCS, 1,
     One<DcsCodeString, &Impl::m_strHighEnergyDetectors>, kEnergyDetectors,
     "High Energy Detectors must either be INTEGRATING or PHOTON_COUNTING"},
};
constexpr size_t kCalibrationDataAfter = 6;  // read and written after the calibration time

// The four energy integers, in the order they are read and written.
struct EnergyField {
    uint16_t nElement;  // group 4010
    const char* pName;
    DetectorEnergy Impl::*pMember;
    Tag GetTag() const { return Tag(0x4010, nElement); }
};
constexpr EnergyField kEnergyFields[] = {
    {0x0003, "Bin Number", &Impl::m_binNumber},
    {0x0007, "Higher Energy", &Impl::m_higherEnergy},
    {0x0005, "Lower Energy", &Impl::m_lowerEnergy},
    {0x0006, "Energy Resolution", &Impl::m_energyResolution},
};

const Tag kCalibrationDataTag(0x4010, 0x106C);

void Log(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& text)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(text.c_str()));
}

void Warn(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& text)
{
    errorlog.AddWarning(DcsString(pVR), tag, DcsString(text.c_str()));
}

std::string Named(const char* pName, const char* pText)
{
    return std::string(pName) + pText;
}

// A whole number in 32 bits, spaces around it allowed.
bool WholeNumber(const DcsString& text, int32_t& nValue)
{
    if (text.IsEmpty() || !text.Get())
        return false;
    std::string s(text.Get(), text.GetLength());
    const size_t nFirst = s.find_first_not_of(' ');
    const size_t nLast = s.find_last_not_of(' ');
    if (nFirst == std::string::npos)
        return false;
    s = s.substr(nFirst, nLast - nFirst + 1);
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    errno = 0;
    const long long n = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || n < INT32_MIN || n > INT32_MAX)
        return false;
    nValue = static_cast<int32_t>(n);
    return true;
}

// The V03 form: one SL value.
void ReadEnergySL(Impl& record, const EnergyField& field, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSignedInt32Bit* pAttribute = nullptr;
    if (FindAttributeCheckVM<AttributeSignedInt32Bit>(field.GetTag(), DcsString("SL"), 1, pAttribute, manager,
                                                      errorlog, false, "", Named(field.pName, " must have 1 value").c_str(),
                                                      false, false, false) &&
        pAttribute)
        (record.*field.pMember).Set((*pAttribute)[0]);
}

// The V02/V02A forms: Bin Number as SS, the energies as ST texts. An attribute already
// held in the V03 form is read as in V03 data.
void ReadEnergyOld(Impl& record, const EnergyField& field, AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag tag = field.GetTag();
    if (field.nElement == 0x0003) {
        AttributeSignedInt16Bit* pShort = nullptr;
        if (!manager.FindAttribute(tag, pShort, false) || !pShort) {
            ReadEnergySL(record, field, manager, errorlog);
            return;
        }
        const uint32_t nCount = pShort->GetSize();
        if (nCount == 0)
            return;
        if (nCount != 1) {
            Log(errorlog, "SS", tag, "Bin Number must have 1 value");
            return;
        }
        record.m_binNumber.Set(static_cast<int32_t>((*pShort)[0]));
        Warn(errorlog, "SL", tag, "Bin number VR changed from SS to SL in DICOS V03. Value converted to SL.");
        return;
    }
    AttributeString* pText = nullptr;
    if (!manager.FindAttribute(tag, pText, false) || !pText) {
        ReadEnergySL(record, field, manager, errorlog);
        return;
    }
    if (!FindAttributeCheckVM<AttributeString>(tag, DcsString("ST"), 1, pText, manager, errorlog, false, "",
                                               Named(field.pName, " must have 1 value").c_str(), false, false, false))
        return;
    DcsString strValue;
    pText->GetValue(strValue);
    int32_t nValue = 0;
    if (WholeNumber(strValue, nValue)) {
        (record.*field.pMember).Set(nValue);
        Warn(errorlog, "SL", tag, Named(field.pName, " VR changed from ST to SL in DICOS V03. Value converted to SL."));
    } else {
        Warn(errorlog, "SL", tag,
             Named(field.pName, " VR changed from ST to SL in DICOS V03. Please update value manually."));
    }
}

void ReadText(Impl& record, const TextField& field, AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const Tag tag = field.GetTag();
    const DcsString strVR(field.pVR);
    const bool bDetectorType = field.nElement == 0x7004 && field.nGroup == 0x0018;
    const std::string missing = bDetectorType ? std::string("Missing required attribute Detector Type")
                                              : Named("Missing attribute ", field.pName);
    AttributeString* pAttribute = nullptr;
    if (field.nCount == 2) {
        if (!FetchAttributeWithTwoValues(tag, strVR, pAttribute, manager, errorlog, missing.c_str(),
                                         Named(field.pName, " must have 2 values").c_str()) ||
            !pAttribute)
            return;
    } else {
        const std::string count = bDetectorType ? std::string("Detector Type must have 0 or 1 value")
                                                : Named(field.pName, " must have 1 value");
        if (!FetchAttributeWithOneValue(tag, strVR, pAttribute, manager, errorlog, bStrict && bDetectorType,
                                        missing.c_str(), count.c_str(), bDetectorType) ||
            !pAttribute)
            return;
    }
    for (uint32_t n = 0; n < field.nCount && n < pAttribute->GetSize(); ++n)
        *field.pValue(record, n) = *(*pAttribute)[n];
}

void ReadCalibrationData(Impl& record, AttributeManager& manager, ErrorLog& errorlog)
{
    if (!manager.HasAttribute(kCalibrationDataTag))
        return;
    AttributeOther* pAttribute = nullptr;
    if (!manager.FindAttribute(kCalibrationDataTag, pAttribute, false) || !pAttribute) {
        Log(errorlog, "OB", kCalibrationDataTag, "Missing attribute Detector Calibration Data");
        return;
    }
    const uint32_t nCount = pAttribute->GetNumberOfValues();
    if (nCount == 0)
        return;
    if (nCount != 1) {
        Log(errorlog, "OB", kCalibrationDataTag, "Detector Calibration Data must have 1 value");
        return;
    }
    if (!pAttribute->IsOB()) {
        Log(errorlog, "OB", kCalibrationDataTag, "Detector Calibration Data must have a VR of OB");
        return;
    }
    if (!pAttribute->GetValue(record.m_vCalibrationData))
        record.m_vCalibrationData.FreeMemory();
}

bool WriteText(const Impl& record, const TextField& field, AttributeManager& manager, ErrorLog& errorlog)
{
    const Tag tag = field.GetTag();
    const bool bDetectorType = field.nElement == 0x7004 && field.nGroup == 0x0018;
    for (uint32_t n = 0; n < field.nCount; ++n)
        if (!bDetectorType && field.Value(record, n).IsEmpty())
            return true;  // not set (a pair needs both values)
    for (uint32_t n = 0; n < field.nCount; ++n) {
        const DcsString& value = field.Value(record, n);
        if (!value.IsEmpty() && !value.IsValid()) {
            Log(errorlog, field.pVR, tag, Named(field.pName, " is invalid"));
            return false;
        }
    }
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        Log(errorlog, field.pVR, tag, Named("Unable to save ", field.pName));
        return false;
    }
    if (field.Value(record, 0).IsEmpty())
        return pAttribute->Allocate(0, field.nVR);  // Detector Type without a value
    Array1D<DcsString> values;
    for (uint32_t n = 0; n < field.nCount; ++n)
        values.Add(field.Value(record, n));
    return pAttribute->SetValue(values, field.nVR);
}

bool WriteCalibrationData(const Impl& record, AttributeManager& manager, ErrorLog& errorlog)
{
    if (record.m_vCalibrationData.GetSize() == 0)
        return true;
    AttributeOther* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(kCalibrationDataTag, pAttribute, true, false) || !pAttribute) {
        Log(errorlog, "OB", kCalibrationDataTag, "Unable to save Detector Calibration Data");
        return false;
    }
    if (!pAttribute->SetValue(record.m_vCalibrationData)) {
        Log(errorlog, "OB", kCalibrationDataTag, "Detector Calibration Data is invalid");
        return false;
    }
    return true;
}

bool ValidateText(const Impl& record, const TextField& field, ErrorLog& errorlog)
{
    bool bValid = true;
    for (uint32_t n = 0; n < field.nCount; ++n) {
        const DcsString& value = field.Value(record, n);
        if (value.IsEmpty() || value.IsValid())
            continue;
        const char* pSuffix = field.nCount == 1 ? " is invalid" : (n == 0 ? " value 1 is invalid" : " value 2 is invalid");
        Log(errorlog, field.pVR, field.GetTag(), Named(field.pName, pSuffix));
        bValid = false;
    }
    const DcsString& value = field.Value(record, 0);
    if (field.ppCoded && !value.IsEmpty() && DXValueLists::CodedValue(field.ppCoded, value) == 0) {
        Log(errorlog, field.pVR, field.GetTag(), field.pNotCoded);
        bValid = false;
    }
    return bValid;
}

void SetPair(DcsDecimal (&pair)[2], float fValue1, float fValue2)
{
    pair[0] = DcsDecimal(fValue1);
    pair[1] = DcsDecimal(fValue2);
}

bool GetPair(const DcsDecimal (&pair)[2], float& fValue1, float& fValue2)
{
    fValue1 = 0.0f;
    fValue2 = 0.0f;
    if (pair[0].IsEmpty() || !pair[0].Get(fValue1)) {
        fValue1 = 0.0f;
        return false;
    }
    if (pair[1].IsEmpty())
        return false;
    return pair[1].Get(fValue2);
}

bool GetPair(const DcsDecimal (&pair)[2], DcsString& strValue1, DcsString& strValue2)
{
    strValue1 = pair[0];
    strValue2 = pair[1];
    return true;
}

float FloatOf(const DcsDecimal& value)
{
    return DXValueLists::ToFloat(value);
}

int IntOf(const DcsInteger& value)
{
    int32_t n = 0;
    if (value.IsEmpty() || !value.Get(n))
        return 0;
    return n;
}

}  // namespace

DXDetector::DXDetector() = default;
DXDetector::DXDetector(const DXDetector& detector) = default;
DXDetector::~DXDetector() = default;

DXDetector& DXDetector::operator=(const DXDetector& detector)
{
    if (this != &detector)
        m_pImpl = detector.m_pImpl;
    return *this;
}

bool DXDetector::operator==(const DXDetector& detector) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *detector.m_pImpl;
    for (size_t i = 0; i < sizeof(kTextFields) / sizeof(kTextFields[0]); ++i)
        for (uint32_t n = 0; n < kTextFields[i].nCount; ++n)
            if (kTextFields[i].Value(a, n) != kTextFields[i].Value(b, n))
                return false;
    if (a.m_vCalibrationData.GetSize() != b.m_vCalibrationData.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vCalibrationData.GetSize(); ++i)
        if (a.m_vCalibrationData[i] != b.m_vCalibrationData[i])
            return false;
    return a.m_binNumber == b.m_binNumber && a.m_energyResolution == b.m_energyResolution &&
           a.m_higherEnergy == b.m_higherEnergy && a.m_lowerEnergy == b.m_lowerEnergy;
}

bool DXDetector::operator!=(const DXDetector& detector) const
{
    return !(*this == detector);
}

void DXDetector::FreeMemory()
{
    Impl& record = *m_pImpl;
    for (const TextField& field : kTextFields)
        for (uint32_t n = 0; n < field.nCount; ++n)
            field.pValue(record, n)->FreeMemory();
    record.m_vCalibrationData.FreeMemory();
    for (const EnergyField& field : kEnergyFields)
        (record.*field.pMember).Clear();
}

bool DXDetector::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    // Emptied first: a read that stops at a missing version keeps nothing of the
    // previous object.
    FreeMemory();
    DcsString strVersion;
    if (!GetDicosVersion(manager, strVersion, errorlog))
        return false;
    return Read(manager, errorlog, true, DicosVersionIsV02OrV02A(strVersion));
}

bool DXDetector::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false, false);
}

// The energies, then the texts in table order with the calibration bytes after the
// calibration time; old data (strict reads only) converts what changed in V03.
bool DXDetector::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bOld)
{
    const int nErrors = errorlog.NumErrors();
    Impl& record = *m_pImpl;
    for (const EnergyField& field : kEnergyFields) {
        if (bOld)
            ReadEnergyOld(record, field, manager, errorlog);
        else
            ReadEnergySL(record, field, manager, errorlog);
    }
    for (size_t i = 0; i < sizeof(kTextFields) / sizeof(kTextFields[0]); ++i) {
        const TextField& field = kTextFields[i];
        ReadText(record, field, manager, errorlog, bStrict);
        if (bOld && field.nElement == 0x7005 && field.nGroup == 0x0018 &&
            (record.m_strDetectorConfiguration == "SLOT" || record.m_strDetectorConfiguration == "AREA")) {
            DcsString message;
            FormatString(message, "Detector Configuration %s removed in V03, updated to UNKNOWN",
                         record.m_strDetectorConfiguration.Get());
            record.m_strDetectorConfiguration = "UNKNOWN";
            errorlog.AddWarning(message);
        }
        if (i == kCalibrationDataAfter)
            ReadCalibrationData(record, manager, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

bool DXDetector::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const Impl& record = *m_pImpl;
    bool bResult = true;
    for (const EnergyField& field : kEnergyFields) {
        const DetectorEnergy& energy = record.*field.pMember;
        if (!energy.bPresent)
            continue;
        AttributeSignedInt32Bit* pAttribute = nullptr;
        if (!manager.FindOrCreateAttribute(field.GetTag(), pAttribute, true, false) || !pAttribute) {
            Log(errorlog, "SL", field.GetTag(), Named("Unable to save ", field.pName));
            bResult = false;
            continue;
        }
        pAttribute->SetValue(energy.nValue);
    }
    for (size_t i = 0; i < sizeof(kTextFields) / sizeof(kTextFields[0]); ++i) {
        bResult = WriteText(record, kTextFields[i], manager, errorlog) && bResult;
        if (i == kCalibrationDataAfter)
            bResult = WriteCalibrationData(record, manager, errorlog) && bResult;
    }
    return bResult;
}

bool DXDetector::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    bool bValid = true;
    for (const TextField& field : kTextFields)
        bValid = ValidateText(*m_pImpl, field, errorlog) && bValid;
    return bValid;
}

// ---- Accessors --------------------------------------------------------------------

#define ZORVA_DX_CODED(Name, Enum, Member, Table)                                   \
    bool DXDetector::Set##Name(Enum nValue)                                         \
    {                                                                               \
        if (!DXValueLists::IsCoded(Table, nValue))                                  \
            return false;                                                           \
        m_pImpl->Member = DcsCodeString(DXValueLists::CodedText(Table, nValue));    \
        return true;                                                                \
    }                                                                               \
    DXDetector::Enum DXDetector::Get##Name() const                                  \
    {                                                                               \
        return static_cast<Enum>(DXValueLists::CodedValue(Table, m_pImpl->Member)); \
    }                                                                               \
    DcsString DXDetector::Get##Name##AsString() const                               \
    {                                                                               \
        return DcsString(m_pImpl->Member);                                          \
    }                                                                               \
    void DXDetector::Delete##Name()                                                 \
    {                                                                               \
        m_pImpl->Member.FreeMemory();                                               \
    }

ZORVA_DX_CODED(DetectorType, DETECTOR_TYPE, m_strDetectorType, kTypes)
ZORVA_DX_CODED(DetectorConfiguration, DETECTOR_CONFIGURATION, m_strDetectorConfiguration, kConfigurations)
ZORVA_DX_CODED(LowEnergyDetectors, ENERGY_DETECTOR_TYPE, m_strLowEnergyDetectors, kEnergyDetectors)
ZORVA_DX_CODED(HighEnergyDetectors, ENERGY_DETECTOR_TYPE, m_strHighEnergyDetectors, kEnergyDetectors)

bool DXDetector::HasDetectorType() const
{
    return !m_pImpl->m_strDetectorType.IsEmpty();
}

bool DXDetector::HasDetectorConfiguration() const
{
    return !m_pImpl->m_strDetectorConfiguration.IsEmpty();
}

#define ZORVA_DX_TEXT(Name, Type, ArgType, Member)  \
    bool DXDetector::Set##Name(const ArgType& value) \
    {                                               \
        m_pImpl->Member = Type(value);              \
        return true;                                \
    }                                               \
    ArgType DXDetector::Get##Name() const           \
    {                                               \
        return ArgType(m_pImpl->Member);            \
    }                                               \
    void DXDetector::Delete##Name()                 \
    {                                               \
        m_pImpl->Member.FreeMemory();               \
    }

ZORVA_DX_TEXT(DetectorDescription, DcsLongText, DcsString, m_strDetectorDescription)
ZORVA_DX_TEXT(DetectorMode, DcsLongText, DcsString, m_strDetectorMode)
ZORVA_DX_TEXT(DetectorID, DcsShortString, DcsString, m_strDetectorID)
ZORVA_DX_TEXT(DateOfLastDetectorCalibration, DcsDate, DcsDate, m_dateLastCalibration)
ZORVA_DX_TEXT(TimeOfLastDetectorCalibration, DcsTime, DcsTime, m_timeLastCalibration)
ZORVA_DX_TEXT(DetectorManufacturerName, DcsLongString, DcsString, m_strManufacturerName)
ZORVA_DX_TEXT(DetectorManufacturerModelName, DcsLongString, DcsString, m_strManufacturerModel)

bool DXDetector::SetDetectorCalibrationData(const Array1D<unsigned char>& vData)
{
    m_pImpl->m_vCalibrationData = vData;
    return m_pImpl->m_vCalibrationData.GetSize() == vData.GetSize();
}

bool DXDetector::GetDetectorCalibrationData(Array1D<unsigned char>& vData) const
{
    vData = m_pImpl->m_vCalibrationData;
    return vData.GetSize() == m_pImpl->m_vCalibrationData.GetSize();
}

Array1D<unsigned char>& DXDetector::GetDetectorCalibrationData()
{
    return m_pImpl->m_vCalibrationData;
}

const Array1D<unsigned char>& DXDetector::GetDetectorCalibrationData() const
{
    return m_pImpl->m_vCalibrationData;
}

void DXDetector::DeleteDetectorCalibrationData()
{
    m_pImpl->m_vCalibrationData.FreeMemory();
}

#define ZORVA_DX_NUMBER(Name, Type, Member, ValueClass, Of) \
    bool DXDetector::Set##Name(Type value)                  \
    {                                                       \
        m_pImpl->Member = ValueClass(value);                \
        return true;                                        \
    }                                                       \
    Type DXDetector::Get##Name() const                      \
    {                                                       \
        return Of(m_pImpl->Member);                         \
    }                                                       \
    DcsString DXDetector::Get##Name##AsString() const       \
    {                                                       \
        return DcsString(m_pImpl->Member);                  \
    }                                                       \
    void DXDetector::Delete##Name()                         \
    {                                                       \
        m_pImpl->Member.FreeMemory();                       \
    }

ZORVA_DX_NUMBER(ExposuresOnDetectorSinceLastCalibration, int, m_strExposuresSinceCalibration, DcsInteger, IntOf)
ZORVA_DX_NUMBER(ExposuresOnDetectorSinceManufactured, int, m_strExposuresSinceManufactured, DcsInteger, IntOf)
ZORVA_DX_NUMBER(DetectorTimeSinceLastExposure, float, m_strTimeSinceExposure, DcsDecimal, FloatOf)
ZORVA_DX_NUMBER(DetectorTemperature, float, m_strTemperature, DcsDecimal, FloatOf)
ZORVA_DX_NUMBER(Sensitivity, float, m_strSensitivity, DcsDecimal, FloatOf)

#define ZORVA_DX_PAIR(Name, Member)                                                 \
    bool DXDetector::Set##Name(float fValue1, float fValue2)                        \
    {                                                                               \
        SetPair(m_pImpl->Member, fValue1, fValue2);                                 \
        return true;                                                                \
    }                                                                               \
    bool DXDetector::Get##Name(float& fValue1, float& fValue2) const                \
    {                                                                               \
        return GetPair(m_pImpl->Member, fValue1, fValue2);                          \
    }                                                                               \
    bool DXDetector::Get##Name(DcsString& strValue1, DcsString& strValue2) const    \
    {                                                                               \
        return GetPair(m_pImpl->Member, strValue1, strValue2);                      \
    }                                                                               \
    void DXDetector::Delete##Name()                                                 \
    {                                                                               \
        m_pImpl->Member[0].FreeMemory();                                            \
        m_pImpl->Member[1].FreeMemory();                                            \
    }

ZORVA_DX_PAIR(DetectorBinning, m_aBinning)
ZORVA_DX_PAIR(DetectorElementPhysicalSize, m_aElementPhysicalSize)
ZORVA_DX_PAIR(DetectorElementSpacing, m_aElementSpacing)

bool DXDetector::SetDetectorConditionsNominalFlag(bool bNominal)
{
    m_pImpl->m_strNominalFlag = DcsCodeString(bNominal ? "YES" : "NO");
    return true;
}

bool DXDetector::GetDetectorConditionsNominalFlag() const
{
    return m_pImpl->m_strNominalFlag == "YES";
}

DcsString DXDetector::GetDetectorConditionsNominalFlagAsString() const
{
    return DcsString(m_pImpl->m_strNominalFlag);
}

void DXDetector::DeleteDetectorConditionsNominalFlag()
{
    m_pImpl->m_strNominalFlag.FreeMemory();
}

#define ZORVA_DX_ENERGY(Name, Member, Absent)       \
    bool DXDetector::Set##Name(int nValue)          \
    {                                               \
        m_pImpl->Member.Set(nValue);                \
        return true;                                \
    }                                               \
    int DXDetector::Get##Name() const               \
    {                                               \
        return m_pImpl->Member.bPresent ? m_pImpl->Member.nValue : (Absent); \
    }                                               \
    bool DXDetector::Has##Name() const              \
    {                                               \
        return m_pImpl->Member.bPresent;            \
    }                                               \
    void DXDetector::Delete##Name()                 \
    {                                               \
        m_pImpl->Member.Clear();                    \
    }

ZORVA_DX_ENERGY(BinNumber, m_binNumber, -1)
ZORVA_DX_ENERGY(HigherEnergy, m_higherEnergy, 0)
ZORVA_DX_ENERGY(LowerEnergy, m_lowerEnergy, 0)
ZORVA_DX_ENERGY(EnergyResolution, m_energyResolution, 0)

}  // namespace DXTypes
}  // namespace ZORVA
