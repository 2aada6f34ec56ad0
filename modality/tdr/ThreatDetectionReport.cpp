// The report level of a threat detection report. Every value carries an enumeration
// or a condition on another value, so the reads, the write and the check are written
// out here over the attribute access templates.
#include "modality/tdr/ThreatDetectionReport.h"

#include <cmath>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"
#include "modules/DicosVersionIsV02OrV02A.h"

namespace ZORVA {
namespace TDRTypes {

typedef ThreatDetectionReport Report;
typedef Report::OperatorIdentification Operator;
typedef IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE EncodingType;

class Report::OperatorIdentification::ImplOperatorIdentification {
public:
    EncodingType m_nEncodingType = IdentificationEncodingType::enumUnknownIdentificationEncodingType;
};

class Report::ImplThreatDetectionReport {
public:
    TDR_TYPE m_nTDRType = enumUnknownTDRType;
    OperatorIdentification m_operator;
    double m_fImageScale = 0.0;
    DcsDateTime m_alarmDecisionTime;
    ALARM_DECISION m_nAlarmDecision = enumUnknownAlarmDecision;
    ABORT_FLAG m_nAbortFlag = enumUnknownAbortFlag;
    ABORT_REASON m_nAbortReason = enumUnknownAbortReason;
    Array1D<DcsLongString> m_vAlgorithm;
    uint16_t m_nTotalObjects = 0;
    uint16_t m_nAlarmObjects = 0;
    float m_fTotalProcessingTime = 0.0f;
};

namespace {

const TagInfo kTDRType(Tag(0x4010, 0x1027), "TDR Type", "CS");
const TagInfo kOperatorSequence(Tag(0x0008, 0x1072), "Operator Identification Sequence", "SQ");
const TagInfo kImageScale(Tag(0x4010, 0x1075), "Image Scale Representation", "FD");
const TagInfo kAlarmDecisionTime(Tag(0x4010, 0x102B), "Alarm Decision Time", "DT");
const TagInfo kAlarmDecision(Tag(0x4010, 0x1031), "Alarm Decision", "CS");
const TagInfo kAbortFlag(Tag(0x4010, 0x1024), "Abort Flag", "CS");
const TagInfo kAbortReason(Tag(0x4010, 0x1021), "Abort Reason", "CS");
const TagInfo kAlgorithm(Tag(0x4010, 0x1029), "Threat Detection Algorithm And Version", "LO");
const TagInfo kTotalObjects(Tag(0x4010, 0x1033), "Number of Total Objects", "US");
const TagInfo kAlarmObjects(Tag(0x4010, 0x1034), "Number of Alarm Objects", "US");
const TagInfo kProcessingTime(Tag(0x4010, 0x1069), "Total Processing Time", "FL");
const TagInfo kPersonCodes(Tag(0x0040, 0x1101), "Person Identification Code Sequence", "SQ");
const TagInfo kCodeMeaning(Tag(0x0008, 0x0104), "Code Meaning", "LO");
const Tag kOOIType(0x4010, 0x1042);

const char* const kTDRTypeTexts[] = {"", "MACHINE", "OPERATOR", "GROUND TRUTH", "AGGREGATE", "MOD_AGGREGATE",
                                     "UNDEFINED"};
const char* const kAlarmDecisionTexts[] = {"UNKNOWN", "ALARM", "CLEAR"};
const char* const kAbortFlagTexts[] = {"", "ABORT", "SUCCESS"};
const char* const kAbortReasonTexts[] = {"",        "OVERSIZE_BAG",   "CLIPPED_BAG",    "INCOMPLETE_SCAN",
                                         "FAILED_RECON", "TIMEOUT",   "NOT_REVIEWED",   "UNKNOWN_DATATYPE",
                                         "USER_INTERRUPT", "OUT_OF_BOUNDS"};

template <size_t N>
const char* TextOf(const char* const (&texts)[N], int nCode)
{
    return nCode >= 0 && static_cast<size_t>(nCode) < N ? texts[nCode] : "";
}

template <size_t N>
bool InTable(const char* const (&)[N], int nCode)
{
    return nCode >= 0 && static_cast<size_t>(nCode) < N;
}

// The code of the first table text equal to the text ignoring letter case, from
// nFirst on; -1 when none is.
template <size_t N>
int CodeOf(const char* const (&texts)[N], const DcsString& strText, int nFirst)
{
    for (size_t i = static_cast<size_t>(nFirst); i < N; ++i)
        if (strText.IsEqualIgnoreCase(texts[i]))
            return static_cast<int>(i);
    return -1;
}

void LogError(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& message)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(message.c_str()));
}

std::string ShortestNumber(double fValue)
{
    return FormatString("%g", fValue);
}

// The first value of a text attribute found in this manager, also one that failed
// its own check (the access template has reported that); null without a value.
const DcsString* FindFirstValue(const TagInfo& tagInfo, AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    AttributeString* pAttribute = nullptr;
    FindValidAttribute<AttributeString>(tagInfo, manager, pAttribute, bRequired ? tagInfo.GetName() : nullptr,
                                        errorlog);
    return pAttribute ? AttributeAccessDetail::FirstValue(*pAttribute) : nullptr;
}

// OOI Type (4010,1042) of the data set is PERSON, ignoring letter case.
bool IsPersonInspection(AttributeManager& manager)
{
    AttributeString* pType = nullptr;
    if (!manager.FindAttribute(kOOIType, pType, true) || !pType)
        return false;
    const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pType);
    return pFirst && pFirst->IsEqualIgnoreCase("PERSON");
}

}  // namespace

// ---- OperatorIdentification ---------------------------------------------------------

Operator::OperatorIdentification() : PersonIdentificationMacro(2) {}
Operator::OperatorIdentification(const OperatorIdentification& identification) = default;
Operator::~OperatorIdentification() = default;

Operator& Operator::operator=(const OperatorIdentification& identification)
{
    if (this != &identification) {
        PersonIdentificationMacro::operator=(identification);
        m_pOperatorImpl = identification.m_pOperatorImpl;
    }
    return *this;
}

bool Operator::operator==(const OperatorIdentification& identification) const
{
    return PersonIdentificationMacro::operator==(identification) &&
           m_pOperatorImpl->m_nEncodingType == identification.m_pOperatorImpl->m_nEncodingType;
}

bool Operator::operator!=(const OperatorIdentification& identification) const
{
    return !(*this == identification);
}

Operator::ImplOperatorIdentification* Operator::GetImpl()
{
    return m_pOperatorImpl.Get();
}

const Operator::ImplOperatorIdentification* Operator::GetImpl() const
{
    return m_pOperatorImpl.Get();
}

void Operator::FreeMemory()
{
    PersonIdentificationMacro::FreeMemory();
    m_pOperatorImpl->m_nEncodingType = IdentificationEncodingType::enumUnknownIdentificationEncodingType;
}

bool Operator::SetPersonIdentificationCodeSequence(const Array1D<CodeSequence>&)
{
    return false;
}

EncodingType Operator::GetEncodingType() const
{
    return m_pOperatorImpl->m_nEncodingType;
}

bool Operator::SetIdentification(const DcsShortString& strId, const DcsShortString& strIssuer,
                                 const DcsPersonName& name, EncodingType nType)
{
    m_pOperatorImpl->m_nEncodingType = nType;
    CodeSequence* pId = GetPersonIdentificationCode(0);
    CodeSequence* pType = GetPersonIdentificationCode(1);
    if (!pId || !pType)
        return false;
    pId->SetCodeValue(strId);
    pId->SetSchemeDesignator(strIssuer);
    DcsString strName;
    name.Get(strName);
    pId->SetCodeMeaning(DcsLongString(strName));
    *pType = IdentificationEncodingType(nType);
    SetOrganizationName(DcsLongString(strIssuer));
    CodeSequence organization;
    organization.SetCodeValue(DcsShortString("ORG"));
    organization.SetSchemeDesignator(DcsShortString("DICOS"));
    organization.SetCodeMeaning(DcsLongString(strIssuer));
    SetOrganizationCodeSequence(organization);
    return true;
}

bool Operator::GetIdentification(DcsString& strId, DcsString& strIssuer, DcsString& strName,
                                 EncodingType& nType) const
{
    const CodeSequence* pId = GetPersonIdentificationCode(0);
    if (!pId)
        return false;
    strId = pId->GetCodeValue();
    strIssuer = pId->GetSchemeDesignator();
    strName = pId->GetCodeMeaning();
    nType = m_pOperatorImpl->m_nEncodingType;
    return true;
}

bool Operator::GetIdentificationCodes(CodeSequence& id, CodeSequence& type) const
{
    const CodeSequence* pId = GetPersonIdentificationCode(0);
    const CodeSequence* pType = GetPersonIdentificationCode(1);
    if (!pId || !pType)
        return false;
    id = *pId;
    type = *pType;
    return true;
}

bool Operator::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool Operator::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool Operator::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kOperatorSequence.GetTag());
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kOperatorSequence.GetTag(), pSequence, false) || !pSequence) {
        if (!bStrict)
            return true;
        LogError(errorlog, kOperatorSequence, "Threat Detection Report unable to find Operator Identification Sequence");
        return false;
    }
    const uint64_t nItems = pSequence->GetNumberOfItems();
    AttributeManager* pItem = nItems == 1 ? (*pSequence)[0] : nullptr;
    if (!pItem) {
        LogError(errorlog, kOperatorSequence,
                 FormatString("Threat Detection Report 'Operator Identification Sequence' can only have 1 item. Num "
                              "Items=%d",
                              static_cast<int>(nItems)));
        return false;
    }
    if (bStrict)
        PersonIdentificationMacro::SetAttributes(*pItem, errorlog);
    else
        PersonIdentificationMacro::UpdateAttributes(*pItem, errorlog);

    const CodeSequence* pType = GetPersonIdentificationCode(1);
    if (pType) {
        m_pOperatorImpl->m_nEncodingType = IdentificationEncodingType::GetEncodingType(*pType);
        if (m_pOperatorImpl->m_nEncodingType == IdentificationEncodingType::enumUnknownIdentificationEncodingType)
            errorlog.AddWarning(DcsString(kPersonCodes.GetVR()), kPersonCodes.GetTag(),
                                DcsString(FormatString("Threat Detection Report 'Operator Identification Sequence' "
                                                       "Person Id type is not CID=DCS4. Code Value=%s Code Meaning=%s",
                                                       AttributeAccessDetail::ValueText(pType->GetCodeValue()).c_str(),
                                                       AttributeAccessDetail::ValueText(pType->GetCodeMeaning()).c_str())
                                              .c_str()));
    } else {
        LogError(errorlog, kPersonCodes,
                 "Threat Detection Report 'Operator Identification Sequence' is missing second Item in 'Person "
                 "Identification Code Sequence' for ID Type");
    }
    return errorlog.NumErrors() == nErrors;
}

bool Operator::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kOperatorSequence.GetTag());
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kOperatorSequence.GetTag(), pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(1, manager) || !(*pSequence)[0]) {
        LogError(errorlog, kOperatorSequence, "Threat Detection Report Operator Identification unable to create sequence");
        return false;
    }
    PersonIdentificationMacro::GetAttributes(*(*pSequence)[0], errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool Operator::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kOperatorSequence.GetTag());
    const EncodingType nType = m_pOperatorImpl->m_nEncodingType;
    if (nType == IdentificationEncodingType::enumUnknownIdentificationEncodingType)
        LogError(errorlog, kCodeMeaning,
                 "Threat Detection Report 'Operator Identification Sequence' Identification Encoding must be a valid "
                 "Context ID=DCS4 Encoding Type");
    PersonIdentificationMacro::IsValid(manager, errorlog);
    const CodeSequence* pType = GetPersonIdentificationCode(1);
    if (pType)
        IdentificationEncodingType::IsValidEncodingType(*pType, nType, manager, errorlog);
    else
        LogError(errorlog, kPersonCodes,
                 "Threat Detection Report 'Operator Identification Sequence' is missing second Item in 'Person "
                 "Identification Code Sequence' for ID Type");
    return errorlog.NumErrors() == nErrors;
}

// ---- ThreatDetectionReport ----------------------------------------------------------

Report::ThreatDetectionReport() = default;
Report::ThreatDetectionReport(const ThreatDetectionReport& report) = default;
Report::~ThreatDetectionReport() = default;

Report& Report::operator=(const ThreatDetectionReport& report)
{
    if (this != &report)
        m_pImpl = report.m_pImpl;
    return *this;
}

bool Report::operator==(const ThreatDetectionReport& report) const
{
    const ImplThreatDetectionReport& a = *m_pImpl;
    const ImplThreatDetectionReport& b = *report.m_pImpl;
    return a.m_nTDRType == b.m_nTDRType && a.m_operator == b.m_operator && a.m_fImageScale == b.m_fImageScale &&
           a.m_alarmDecisionTime == b.m_alarmDecisionTime && a.m_nAlarmDecision == b.m_nAlarmDecision &&
           a.m_nAbortFlag == b.m_nAbortFlag && a.m_nAbortReason == b.m_nAbortReason &&
           a.m_vAlgorithm == b.m_vAlgorithm && a.m_nTotalObjects == b.m_nTotalObjects &&
           a.m_nAlarmObjects == b.m_nAlarmObjects && a.m_fTotalProcessingTime == b.m_fTotalProcessingTime;
}

bool Report::operator!=(const ThreatDetectionReport& report) const
{
    return !(*this == report);
}

void Report::FreeMemory()
{
    ImplHolder<ImplThreatDetectionReport> fresh;
    m_pImpl.Swap(fresh);
}

Report::ImplThreatDetectionReport* Report::GetImpl()
{
    return m_pImpl.Get();
}

const Report::ImplThreatDetectionReport* Report::GetImpl() const
{
    return m_pImpl.Get();
}

bool Report::SetTDRType(TDR_TYPE nType)
{
    if (!InTable(kTDRTypeTexts, nType))
        return false;
    m_pImpl->m_nTDRType = nType;
    return true;
}

Report::TDR_TYPE Report::GetTDRType() const
{
    return m_pImpl->m_nTDRType;
}

DcsString Report::GetTDRTypeAsString() const
{
    return DcsString(TextOf(kTDRTypeTexts, m_pImpl->m_nTDRType));
}

bool Report::SetOperatorIdentification(const DcsShortString& strId, const DcsShortString& strIssuer,
                                       const DcsPersonName& name, EncodingType nType)
{
    return m_pImpl->m_operator.SetIdentification(strId, strIssuer, name, nType);
}

bool Report::SetOperatorIdentification(const OperatorIdentification& identification)
{
    if (&identification != &m_pImpl->m_operator)
        m_pImpl->m_operator = identification;
    return true;
}

bool Report::GetOperatorIdentification(OperatorIdentification& identification) const
{
    if (&identification != &m_pImpl->m_operator)
        identification = m_pImpl->m_operator;
    return true;
}

Report::OperatorIdentification* Report::GetOperatorIdentification()
{
    return &m_pImpl->m_operator;
}

const Report::OperatorIdentification* Report::GetOperatorIdentification() const
{
    return &m_pImpl->m_operator;
}

bool Report::SetImageScaleRepresentation(double fScale)
{
    m_pImpl->m_fImageScale = fScale;
    return true;
}

double Report::GetImageScaleRepresentation() const
{
    return m_pImpl->m_fImageScale;
}

bool Report::SetAlarmDecisionDateTime(const DcsDateTime& dateTime)
{
    m_pImpl->m_alarmDecisionTime = dateTime;
    return true;
}

bool Report::SetAlarmDecisionDateTime(const DcsDate& date, const DcsTime& time, int16_t nUtcOffset)
{
    return m_pImpl->m_alarmDecisionTime.Set(date, time, nUtcOffset);
}

DcsDateTime Report::GetAlarmDecisionDateTime() const
{
    return m_pImpl->m_alarmDecisionTime;
}

bool Report::GetAlarmDecisionDateTime(DcsDateTime& dateTime) const
{
    dateTime = m_pImpl->m_alarmDecisionTime;
    return true;
}

bool Report::GetAlarmDecisionDateTime(DcsDate& date, DcsTime& time, int16_t& nUtcOffset) const
{
    return m_pImpl->m_alarmDecisionTime.Get(date, time, nUtcOffset);
}

bool Report::SetAlarmDecision(ALARM_DECISION nDecision)
{
    if (!InTable(kAlarmDecisionTexts, nDecision))
        return false;
    m_pImpl->m_nAlarmDecision = nDecision;
    return true;
}

Report::ALARM_DECISION Report::GetAlarmDecision() const
{
    return m_pImpl->m_nAlarmDecision;
}

DcsString Report::GetAlarmDecisionAsString() const
{
    return DcsString(TextOf(kAlarmDecisionTexts, m_pImpl->m_nAlarmDecision));
}

bool Report::SetAbortFlag(ABORT_FLAG nFlag)
{
    if (!InTable(kAbortFlagTexts, nFlag))
        return false;
    m_pImpl->m_nAbortFlag = nFlag;
    return true;
}

Report::ABORT_FLAG Report::GetAbortFlag() const
{
    return m_pImpl->m_nAbortFlag;
}

bool Report::SetAbortReason(ABORT_REASON nReason)
{
    if (!InTable(kAbortReasonTexts, nReason))
        return false;
    m_pImpl->m_nAbortReason = nReason;
    return true;
}

Report::ABORT_REASON Report::GetAbortReason() const
{
    return m_pImpl->m_nAbortReason;
}

DcsString Report::GetAbortReasonAsString() const
{
    return DcsString(TextOf(kAbortReasonTexts, m_pImpl->m_nAbortReason));
}

bool Report::SetThreatDetectionAlgorithmAndVersion(const DcsLongString& strManufacturer,
                                                   const DcsLongString& strVersion,
                                                   const Array1D<DcsLongString>& vParameters)
{
    Array1D<DcsLongString> vValues;
    vValues.Add(strManufacturer);
    vValues.Add(strVersion);
    for (uint32_t i = 0; i < vParameters.GetSize(); ++i)
        vValues.Add(vParameters[i]);
    m_pImpl->m_vAlgorithm = vValues;
    return true;
}

bool Report::GetThreatDetectionAlgorithmAndVersion(DcsString& strManufacturer, DcsString& strVersion,
                                                   Array1D<DcsString>& vParameters) const
{
    const Array1D<DcsLongString>& vValues = m_pImpl->m_vAlgorithm;
    if (vValues.GetSize() < 2)
        return false;
    strManufacturer = vValues[0];
    strVersion = vValues[1];
    vParameters.FreeMemory();
    for (uint32_t i = 2; i < vValues.GetSize(); ++i)
        vParameters.Add(DcsString(vValues[i]));
    return true;
}

void Report::DeleteThreatDetectionAlgorithmAndVersion()
{
    m_pImpl->m_vAlgorithm.FreeMemory();
}

bool Report::SetNumberOfTotalObjects(uint16_t nObjects)
{
    m_pImpl->m_nTotalObjects = nObjects;
    return true;
}

uint16_t Report::GetNumberOfTotalObjects() const
{
    return m_pImpl->m_nTotalObjects;
}

bool Report::SetNumberOfAlarmObjects(uint16_t nObjects)
{
    m_pImpl->m_nAlarmObjects = nObjects;
    return true;
}

uint16_t Report::GetNumberOfAlarmObjects() const
{
    return m_pImpl->m_nAlarmObjects;
}

bool Report::SetTotalProcessingTime(float fTime)
{
    if (!(fTime >= 0.0f))
        return false;
    m_pImpl->m_fTotalProcessingTime = fTime;
    return true;
}

float Report::GetTotalProcessingTime() const
{
    return m_pImpl->m_fTotalProcessingTime;
}

void Report::DeleteTotalProcessingTime()
{
    m_pImpl->m_fTotalProcessingTime = 0.0f;
}

bool Report::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool Report::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool Report::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ImplThreatDetectionReport& impl = *m_pImpl;

    bool bOldVersion = false;
    if (bStrict) {
        DcsString strVersion;
        if (!GetDicosVersion(manager, strVersion, errorlog))
            return false;
        bOldVersion = DicosVersionIsV02OrV02A(strVersion);
    }

    AttributeString* pType = nullptr;
    if (FindValidAttribute<AttributeString>(kTDRType, manager, pType, bStrict ? kTDRType.GetName() : nullptr,
                                            errorlog) &&
        pType) {
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pType);
        if (!pFirst) {
            LogError(errorlog, kTDRType, "Threat Detection Report 'TDR Type' attribute cannot have 0 size");
        } else {
            DcsString strType = *pFirst;
            if (bOldVersion && strType == "TRUTH") {
                strType = DcsString(kTDRTypeTexts[enumGroundTruth]);
                errorlog.AddWarning(DcsString(kTDRType.GetVR()), kTDRType.GetTag(),
                                    DcsString("TDR Type TRUTH removed in V03, updated to GROUND TRUTH"));
            }
            const int nCode = strType.IsEqualIgnoreCase("ATR") ? int(enumMachine) : CodeOf(kTDRTypeTexts, strType, 1);
            impl.m_nTDRType = nCode > 0 ? static_cast<TDR_TYPE>(nCode) : enumUnknownTDRType;
            if (nCode <= 0)
                LogError(errorlog, kTDRType,
                         FormatString("Threat Detection Report invalid TDR Type Value=%s",
                                      AttributeAccessDetail::ValueText(*pFirst).c_str()));
        }
    }

    if (impl.m_nTDRType == enumOperator) {
        if (bStrict)
            impl.m_operator.SetAttributes(manager, errorlog);
        else
            impl.m_operator.UpdateAttributes(manager, errorlog);
    }

    const bool bScaleRequired = bStrict &&
                                (impl.m_nTDRType == enumMachine || impl.m_nTDRType == enumGroundTruth) &&
                                IsPersonInspection(manager);
    AttributeDouble* pScale = nullptr;
    GetAttributeValue<double>(pScale, impl.m_fImageScale, kImageScale, manager, nullptr, errorlog, bScaleRequired,
                              false);

    AttributeString* pTime = nullptr;
    if (GetAttributeValue<DcsDateTime>(pTime, impl.m_alarmDecisionTime, kAlarmDecisionTime, manager, nullptr,
                                       errorlog, bStrict, false) == enumAttributeInvalid &&
        pTime) {
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pTime);
        errorlog.AddError(DcsString(FormatString("Alarm Decision Time Bad Value: %s",
                                                 pFirst ? AttributeAccessDetail::ValueText(*pFirst).c_str() : "")
                                        .c_str()));
    }

    if (const DcsString* pDecision = FindFirstValue(kAlarmDecision, manager, errorlog, bStrict)) {
        const int nCode = CodeOf(kAlarmDecisionTexts, *pDecision, 0);
        if (nCode >= 0)
            impl.m_nAlarmDecision = static_cast<ALARM_DECISION>(nCode);
    }
    if (const DcsString* pFlag = FindFirstValue(kAbortFlag, manager, errorlog, bStrict)) {
        const int nCode = CodeOf(kAbortFlagTexts, *pFlag, 1);
        impl.m_nAbortFlag = nCode > 0 ? static_cast<ABORT_FLAG>(nCode) : enumUnknownAbortFlag;
    }
    if (const DcsString* pReason =
            FindFirstValue(kAbortReason, manager, errorlog, bStrict && impl.m_nAbortFlag == enumAbort)) {
        const int nCode = CodeOf(kAbortReasonTexts, *pReason, 1);
        if (nCode > 0)
            impl.m_nAbortReason = static_cast<ABORT_REASON>(nCode);
    }

    AttributeString* pAlgorithm = nullptr;
    GetAttributeValue<Array1D<DcsLongString>>(pAlgorithm, impl.m_vAlgorithm, kAlgorithm, manager, nullptr, errorlog,
                                              bStrict && impl.m_nTDRType == enumMachine, false);

    AttributeUnsignedInt16Bit* pCount = nullptr;
    GetAttributeValue<uint16_t>(pCount, impl.m_nTotalObjects, kTotalObjects, manager, nullptr, errorlog, bStrict,
                                false);
    GetAttributeValue<uint16_t>(pCount, impl.m_nAlarmObjects, kAlarmObjects, manager, nullptr, errorlog,
                                bStrict && impl.m_nAlarmDecision == enumAlarm, false);

    // Total Processing Time is required by the lenient read too.
    AttributeFloat* pProcessingTime = nullptr;
    GetAttributeValue<float>(pProcessingTime, impl.m_fTotalProcessingTime, kProcessingTime, manager, nullptr,
                             errorlog, true, false);
    if (impl.m_fTotalProcessingTime < 0.0f)
        LogError(errorlog, kProcessingTime,
                 "Threat Detection Report invalid 'Total Processing Time' < 0.0f Value=" +
                     ShortestNumber(impl.m_fTotalProcessingTime));
    return errorlog.NumErrors() == nErrors;
}

bool Report::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplThreatDetectionReport& impl = *m_pImpl;

    SetAttributeValue<DcsCodeString>(DcsCodeString(TextOf(kTDRTypeTexts, impl.m_nTDRType)), kTDRType, manager,
                                     kTDRType.GetName(), errorlog);
    if (impl.m_nTDRType == enumOperator)
        impl.m_operator.GetAttributes(manager, errorlog);
    if (impl.m_fImageScale > 0.0)
        SetAttributeValue<double>(impl.m_fImageScale, kImageScale, manager, kImageScale.GetName(), errorlog);
    SetAttributeValue<DcsDateTime>(impl.m_alarmDecisionTime, kAlarmDecisionTime, manager,
                                   kAlarmDecisionTime.GetName(), errorlog);
    SetAttributeValue<DcsCodeString>(DcsCodeString(TextOf(kAlarmDecisionTexts, impl.m_nAlarmDecision)),
                                     kAlarmDecision, manager, kAlarmDecision.GetName(), errorlog);
    SetAttributeValue<DcsCodeString>(DcsCodeString(TextOf(kAbortFlagTexts, impl.m_nAbortFlag)), kAbortFlag, manager,
                                     kAbortFlag.GetName(), errorlog);
    if (impl.m_nAbortReason != enumUnknownAbortReason)
        SetAttributeValue<DcsCodeString>(DcsCodeString(TextOf(kAbortReasonTexts, impl.m_nAbortReason)), kAbortReason,
                                         manager, kAbortReason.GetName(), errorlog);
    if (impl.m_vAlgorithm.GetSize() > 0)
        SetAttributeValue<Array1D<DcsLongString>>(impl.m_vAlgorithm, kAlgorithm, manager, kAlgorithm.GetName(),
                                                  errorlog);
    SetAttributeValue<uint16_t>(impl.m_nTotalObjects, kTotalObjects, manager, kTotalObjects.GetName(), errorlog);
    SetAttributeValue<uint16_t>(impl.m_nAlarmObjects, kAlarmObjects, manager, kAlarmObjects.GetName(), errorlog);
    if (impl.m_fTotalProcessingTime >= 0.0f)
        SetAttributeValue<float>(impl.m_fTotalProcessingTime, kProcessingTime, manager, kProcessingTime.GetName(),
                                 errorlog);
    else  // also a value that is not a number
        LogError(errorlog, kProcessingTime, "Threat Detection Report invalid 'Total Processing Time' < 0.0f");
    return errorlog.NumErrors() == nErrors;
}

bool Report::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplThreatDetectionReport& impl = *m_pImpl;

    if (impl.m_nTDRType == enumUnknownTDRType)
        LogError(errorlog, kTDRType, "Threat Detection Report 'TDR Type' cannot be set to an invalid value");
    if (impl.m_nTDRType == enumOperator)
        impl.m_operator.IsValid(manager, errorlog);
    if ((impl.m_nTDRType == enumMachine || impl.m_nTDRType == enumGroundTruth) && IsPersonInspection(manager) &&
        !(impl.m_fImageScale > 0.0))
        LogError(errorlog, kImageScale,
                 "Threat Detection Report 'Image Scale Representation' must be greater than 0 if OOI Type = PERSON "
                 "and TDR Type = \"MACHINE\" or \"GROUND TRUTH\"");
    if (!impl.m_alarmDecisionTime.IsValid()) {
        DcsString strText;
        impl.m_alarmDecisionTime.Get(strText);
        LogError(errorlog, kAlarmDecisionTime,
                 FormatString("Threat Detection Report 'Alarm Decision Time' is not valid. Value=%s",
                              AttributeAccessDetail::ValueText(strText).c_str()));
    }
    if (impl.m_nAbortFlag == enumUnknownAbortFlag)
        LogError(errorlog, kAbortFlag, "Threat Detection Report 'Abort Flag' cannot be set to an invalid value.");
    else if (impl.m_nAbortFlag == enumAbort && impl.m_nAbortReason == enumUnknownAbortReason)
        LogError(errorlog, kAbortReason, "Threat Detection Report Abort Reason is required if Abort Flag=ABORT");
    if (impl.m_nTDRType == enumMachine && impl.m_vAlgorithm.GetSize() == 0) {
        LogError(errorlog, kAlgorithm,
                 "Threat Detection Report 'Threat Detection Algorithm and Version' required if TDR Type=MACHINE");
    } else {
        const ATTRIBUTE_TYPE nType = impl.m_nTDRType == enumMachine ? enumType1 : enumType1C;
        for (uint32_t i = 0; i < impl.m_vAlgorithm.GetSize(); ++i)
            ValidateAttributeValue(impl.m_vAlgorithm[i], nType, kAlgorithm, errorlog);
    }
    if (impl.m_nAlarmDecision == enumAlarm && impl.m_nAlarmObjects > impl.m_nTotalObjects)
        LogError(errorlog, kAlarmObjects,
                 FormatString("Threat Detection Report Number of Alarm Objects(%d) cannot be > Number Of Total "
                              "Objects(%d)",
                              static_cast<int>(impl.m_nAlarmObjects), static_cast<int>(impl.m_nTotalObjects)));
    if (impl.m_fTotalProcessingTime < 0.0f)
        LogError(errorlog, kProcessingTime, "Threat Detection Report invalid 'Total Processing Time' < 0.0f");
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
