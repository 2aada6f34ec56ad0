// The threat sequence of a threat detection report and its items.
#include "modality/tdr/ThreatSequence.h"

#include <cmath>
#include <string>

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "dicosfile/AttributeHelpers.h"
#include "modality/ModalityLists.h"
#include "modules/AttributeAccess.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/ItemLists.h"

namespace ZORVA {
namespace TDRTypes {

typedef ThreatSequence::ThreatItem ThreatItem;

class ThreatItem::ImplThreatItem {
public:
    DcsCodeString m_strOriginatingTDRType;       // (4010,1027)
    unsigned short m_nPTOID = 0;                 // (4010,1010)
    ReferencedPotentialThreatObject m_ptos;      // (4010,1076)
    AssessmentSequence m_assessments;            // (4010,1038)
    Array1D<DcsLongString> m_vSoftwareVersions;  // (0060,7008)
    DcsCodeString m_strDynamicScreeningFlag;     // (0060,7010)
    bool m_bHasDynamicScreeningFlag = false;
    DcsDateTime m_startTime;    // (4010,1080)
    DcsDateTime m_endTime;      // (4010,1081)
    float m_fTotalTime = 0.0f;  // (4010,1082)
    bool m_bHasBaggage = false;
    BaggageSpecificTDR m_baggage;  // (4010,1037) of baggage
    bool m_bHasPerson = false;
    PersonSpecificTDR m_person;  // (4010,1037) of a person
};

namespace {

typedef ThreatItem::ImplThreatItem Impl;

const Tag kThreatSequenceTag(0x4010, 0x1011);
const Tag kOriginatingTDRTypeTag(0x4010, 0x1027);
const Tag kTDRTypeTag(0x4010, 0x1027);
const Tag kPTOIDTag(0x4010, 0x1010);
const Tag kSoftwareVersionsTag(0x0060, 0x7008);
const Tag kDynamicScreeningFlagTag(0x0060, 0x7010);
const Tag kStartTimeTag(0x4010, 0x1080);
const Tag kEndTimeTag(0x4010, 0x1081);
const Tag kTotalTimeTag(0x4010, 0x1082);
const Tag kOldTotalTimeTag(0x4010, 0x1069);
const Tag kAlarmDecisionTag(0x4010, 0x1031);
const Tag kOOITypeTag(0x4010, 0x1042);
const Tag kContentDateTag(0x0008, 0x0023);
const Tag kContentTimeTag(0x0008, 0x0033);

const char* const kOriginatingTexts[] = {"MACHINE", "OPERATOR", "GROUND TRUTH", "UNDEFINED"};  // 1 to 4
const char* const kFlagTexts[] = {"BHS", "STIP", "OTHER", "NONE"};                             // 1 to 4

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const std::string& text)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(text.c_str()));
}

void AddError(ErrorLog& errorlog, const std::string& text)
{
    errorlog.AddError(DcsString(text.c_str()));
}

std::string Narrow(const DcsString& text)
{
    const char* p = text.Get();
    return p ? std::string(p) : std::string();
}

int OriginatingOfText(const DcsString& text)
{
    for (int i = 0; i < 4; ++i)
        if (text == kOriginatingTexts[i])
            return i + 1;
    return -1;
}

bool IsValidOriginating(const DcsString& text)
{
    return OriginatingOfText(text) > 0;
}

int FlagOfText(const DcsString& text)
{
    for (int i = 0; i < 4; ++i)
        if (text.IsEqualIgnoreCase(kFlagTexts[i]))
            return i + 1;
    return 0;
}

// The first value of a text attribute of this manager only, compared ignoring case.
bool FirstValueIs(AttributeManager& manager, const Tag& tag, const char* pText)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(tag, pAttribute, false) || !pAttribute || pAttribute->GetSize() == 0)
        return false;
    const DcsString* pFirst = (*pAttribute)[0];
    return pFirst && pFirst->IsEqualIgnoreCase(pText);
}

bool IsAlarm(AttributeManager& dataSet)
{
    return FirstValueIs(dataSet, kAlarmDecisionTag, "ALARM");
}

bool IsModAggregate(AttributeManager& dataSet)
{
    return FirstValueIs(dataSet, kTDRTypeTag, "MOD_AGGREGATE");
}

// The OOI Type of the report (searched up to the top level): its first value, or
// null when absent or without values.
const DcsString* OOIType(AttributeManager& manager)
{
    AttributeString* pType = nullptr;
    if (!manager.FindAttribute(kOOITypeTag, pType, true) || !pType || pType->GetSize() == 0)
        return nullptr;
    return (*pType)[0];
}

// The single text of a look-up, or null.
const DcsString* FindOne(AttributeManager& manager, const Tag& tag, const char* pVR, ErrorLog& errorlog, bool bRequired,
                         const char* pMissing, const char* pCount, bool bSearchRoot = false)
{
    AttributeString* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(tag, DcsString(pVR), 1, pAttribute, manager, errorlog, bRequired,
                                               pMissing, pCount, false, bSearchRoot, false) ||
        !pAttribute || pAttribute->GetSize() == 0)
        return nullptr;
    return (*pAttribute)[0];
}

// One float of a look-up; false when not found.
bool FindOneFloat(AttributeManager& manager, const Tag& tag, ErrorLog& errorlog, bool bRequired, const char* pMissing,
                  const char* pCount, float& fValue)
{
    AttributeFloat* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeFloat>(tag, DcsString("FL"), 1, pAttribute, manager, errorlog, bRequired,
                                              pMissing, pCount, false, false, false) ||
        !pAttribute)
        return false;
    return pAttribute->GetValue(fValue);
}

struct TimeTexts {
    const Tag& tag;
    const char* pMissing;
    const char* pCount;
    const char* pInvalid;
};

const TimeTexts kStartTexts{kStartTimeTag, "Missing required attribute Start Time of Processing",
                            "Start Time of Processing must have 1 value", "Start Time of Processing is invalid: "};
const TimeTexts kEndTexts{kEndTimeTag, "Missing required attribute End Time of Processing",
                          "End Time of Processing must have 1 value", "End Time of Processing is invalid: "};

// The report's Content Date and Time, for V02 and V02A items without their own times.
void ReadContentDateTime(AttributeManager& manager, ErrorLog& errorlog, DcsDateTime& target)
{
    bool bValid = true;
    DcsDate date;
    const DcsString* pDate = FindOne(manager, kContentDateTag, "DA", errorlog, true,
                                     "Missing required attribute General Report Content Date",
                                     "General Report Content Date must have 1 value", true);
    if (pDate) {
        date = DcsDate(*pDate);
        if (!date.IsValid()) {
            AddError(errorlog, "DA", kContentDateTag,
                     "General Report Content Date is invalid: \"" + Narrow(*pDate) + "\"");
            bValid = false;
        }
    } else {
        bValid = false;
    }
    DcsTime time;
    const DcsString* pTime = FindOne(manager, kContentTimeTag, "TM", errorlog, true,
                                     "MIssing required attribute General Report Content Time",
                                     "General Report Content Time must have 1 value", true);
    if (pTime) {
        time = DcsTime(*pTime);
        if (!time.IsValid()) {
            AddError(errorlog, "TM", kContentTimeTag,
                     "General Report Content Time is invalid: \"" + Narrow(*pTime) + "\"");
            bValid = false;
        }
    } else {
        bValid = false;
    }
    if (bValid) {
        DcsDateTime dateTime;
        if (dateTime.Set(date, time))
            target = dateTime;
    }
}

void ReadTime(AttributeManager& manager, ErrorLog& errorlog, const TimeTexts& texts, bool bRequired, bool bFallback,
              DcsDateTime& target)
{
    const DcsString* pText = FindOne(manager, texts.tag, "DT", errorlog, bRequired, texts.pMissing, texts.pCount);
    if (pText) {
        DcsDateTime dateTime;
        if (dateTime.Set(*pText))
            target = dateTime;
        else
            AddError(errorlog, "DT", texts.tag, std::string(texts.pInvalid) + "\"" + Narrow(*pText) + "\"");
    } else if (bFallback) {
        ReadContentDateTime(manager, errorlog, target);
    }
}

template <class V>
void WriteText(AttributeManager& manager, const Tag& tag, const char* pVR, const V& value, ErrorLog& errorlog,
               const char* pUnableToSave, const char* pInvalid)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute)
        AddError(errorlog, pVR, tag, pUnableToSave);
    else if (!pAttribute->SetValue(value))
        AddError(errorlog, pVR, tag, pInvalid);
}

}  // namespace

// ---- Item --------------------------------------------------------------------------------

ThreatItem::ThreatItem() = default;

ThreatItem::ThreatItem(const ThreatItem& item) = default;

ThreatItem::~ThreatItem() = default;

ThreatItem& ThreatItem::operator=(const ThreatItem& item)
{
    if (this != &item)
        *m_pImpl = *item.m_pImpl;
    return *this;
}

bool ThreatItem::operator==(const ThreatItem& item) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *item.m_pImpl;
    if (!(static_cast<const DcsString&>(a.m_strOriginatingTDRType) ==
          static_cast<const DcsString&>(b.m_strOriginatingTDRType)) ||
        a.m_nPTOID != b.m_nPTOID || a.m_ptos != b.m_ptos || a.m_assessments != b.m_assessments ||
        !(a.m_startTime == b.m_startTime) || !(a.m_endTime == b.m_endTime) ||
        !(std::fabs(a.m_fTotalTime - b.m_fTotalTime) <= 1e-5f))
        return false;
    if (a.m_vSoftwareVersions.GetSize() != b.m_vSoftwareVersions.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vSoftwareVersions.GetSize(); ++i)
        if (!(static_cast<const DcsString&>(a.m_vSoftwareVersions[i]) ==
              static_cast<const DcsString&>(b.m_vSoftwareVersions[i])))
            return false;
    if (a.m_bHasDynamicScreeningFlag != b.m_bHasDynamicScreeningFlag)
        return false;
    if (a.m_bHasDynamicScreeningFlag && !(static_cast<const DcsString&>(a.m_strDynamicScreeningFlag) ==
                                          static_cast<const DcsString&>(b.m_strDynamicScreeningFlag)))
        return false;
    if (a.m_bHasBaggage != b.m_bHasBaggage || a.m_bHasPerson != b.m_bHasPerson)
        return false;
    if (a.m_bHasBaggage && a.m_baggage != b.m_baggage)
        return false;
    return !a.m_bHasPerson || a.m_person == b.m_person;
}

bool ThreatItem::operator!=(const ThreatItem& item) const
{
    return !(*this == item);
}

void ThreatItem::FreeMemory()
{
    *m_pImpl = Impl();
}

void ThreatItem::ReadRepresentations(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    auto readBaggage = [&](ErrorLog& log) {
        const int n = log.NumErrors();
        bStrict ? impl.m_baggage.SetAttributes(manager, log) : impl.m_baggage.UpdateAttributes(manager, log);
        return log.NumErrors() == n;
    };
    auto readPerson = [&](ErrorLog& log) {
        const int n = log.NumErrors();
        bStrict ? impl.m_person.SetAttributes(manager, log) : impl.m_person.UpdateAttributes(manager, log);
        return log.NumErrors() == n;
    };
    const DcsString* pType = OOIType(manager);
    if (pType) {
        if (*pType == "BAGGAGE") {
            impl.m_bHasBaggage = readBaggage(errorlog);
            impl.m_bHasPerson = false;
        } else if (*pType == "PERSON") {
            impl.m_bHasPerson = readPerson(errorlog);
            impl.m_bHasBaggage = false;
        }
        return;
    }
    // No OOI Type: baggage data are tried quietly first.
    ErrorLog probe;
    impl.m_bHasBaggage = readBaggage(probe);
    if (impl.m_bHasBaggage)
        impl.m_bHasPerson = false;
    else
        impl.m_bHasPerson = readPerson(errorlog);
}

void ThreatItem::ReadTimes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict, bool bOldVersion)
{
    Impl& impl = *m_pImpl;
    const bool bRequired = bStrict && !bOldVersion;
    const bool bFallback = bStrict && bOldVersion;
    ReadTime(manager, errorlog, kStartTexts, bRequired, bFallback, impl.m_startTime);
    ReadTime(manager, errorlog, kEndTexts, bRequired, bFallback, impl.m_endTime);
    float fTotal = 0.0f;
    if (FindOneFloat(manager, kTotalTimeTag, errorlog, bRequired, "Missing required attribute Total Processing Time",
                     bStrict ? "Total Processing Time must have 1 value" : "Total Proccesing Time must have 1 value",
                     fTotal)) {
        impl.m_fTotalTime = fTotal;
    } else if (bFallback) {
        impl.m_fTotalTime =
            FindOneFloat(manager, kOldTotalTimeTag, errorlog, false, "Missing optional attribute Total Processing Time",
                         "Total Processing Time must have 1 value", fTotal)
                ? fTotal
                : 0.0f;
    }
}

// Set and Update read the same attributes; Set requires the object ID, clears a missing flag and checks the
// DICOS version before the times, Update leaves what it does not find.
bool ThreatItem::ReadItem(AttributeManager& manager, ErrorLog& errorlog, bool bSet)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    const unsigned short nIDBefore = impl.m_nPTOID;

    AttributeString* pAttribute = nullptr;
    DcsCodeString strOriginating;
    if (GetAttributeValue<DcsCodeString>(pAttribute, strOriginating,
                                         TagInfo(kOriginatingTDRTypeTag, "Originating TDR Type", "CS"), manager,
                                         nullptr, errorlog, false, false) == enumAttributeRead &&
        !strOriginating.IsEmpty()) {
        if (IsValidOriginating(strOriginating))
            impl.m_strOriginatingTDRType = strOriginating;
        else
            AddError(errorlog,
                     FormatString(bSet ? "TDR IOD Sequence Module attempting to set Originating TDR Type when it "
                                         "is not needed. PTOId=%u Originating TDR Type="
                                       : "TDR IOD Sequence Module unknown Originating TDR Type in UpdateAttributes "
                                         "PTOId=%u Originating TDR Type=",
                                  static_cast<unsigned>(nIDBefore)) +
                         Narrow(strOriginating));
    }

    AttributeUnsignedInt16Bit* pID = nullptr;
    GetAttributeValue<unsigned short>(pID, impl.m_nPTOID, TagInfo(kPTOIDTag, "Potential Threat Object ID", "US"),
                                      manager, nullptr, errorlog, bSet, false);

    if (bSet) {
        impl.m_ptos.SetAttributes(manager, errorlog);
        impl.m_assessments.SetAttributes(manager, errorlog);
    } else {
        impl.m_ptos.UpdateAttributes(manager, errorlog);
        impl.m_assessments.UpdateAttributes(manager, errorlog);
    }

    AttributeString* pVersions = nullptr;
    if (FindAttributeCheckVM<AttributeString>(kSoftwareVersionsTag, DcsString("LO"), 1, pVersions, manager, errorlog,
                                              false, "Missing attribute Signal Generation Software Versions",
                                              "Signal Generation Software Versions must have a VM of at least 1", true,
                                              false, false) &&
        pVersions)
        AttributeAccessDetail::ValueTraits<Array1D<DcsLongString>>::Take(*pVersions, impl.m_vSoftwareVersions);

    const DcsString* pFlag =
        FindOne(manager, kDynamicScreeningFlagTag, "CS", errorlog, false, "Missing attribute Dynamic Screening Flag",
                "Dynamic Screening Flag must have a VM of 1");
    if (pFlag) {
        const int nFlag = FlagOfText(*pFlag);
        if (nFlag > 0) {
            // Stored as the table's text, so that it is written back in that form.
            if (!(*pFlag == kFlagTexts[nFlag - 1]))
                errorlog.AddWarning(DcsString("CS"), kDynamicScreeningFlagTag,
                                    DcsString(FormatString("Dynamic Screening Flag %s updated to %s",
                                                           Narrow(*pFlag).c_str(), kFlagTexts[nFlag - 1])
                                                  .c_str()));
            impl.m_strDynamicScreeningFlag = DcsCodeString(kFlagTexts[nFlag - 1]);
            impl.m_bHasDynamicScreeningFlag = true;
        } else {
            impl.m_strDynamicScreeningFlag.FreeMemory();
            impl.m_bHasDynamicScreeningFlag = false;
            AddError(errorlog, FormatString("TDR IOD Sequence Module attempting to unknown Dynamic Screening Flag "
                                            "PTOId=%u Dynamic Screening Flag=",
                                            static_cast<unsigned>(impl.m_nPTOID)) +
                                   Narrow(*pFlag));
        }
    } else if (bSet) {
        impl.m_strDynamicScreeningFlag.FreeMemory();
        impl.m_bHasDynamicScreeningFlag = false;
    }

    ReadRepresentations(manager, errorlog, bSet);

    bool bOldVersion = false;
    if (bSet) {
        DcsString strVersion;
        if (!GetDicosVersion(manager, strVersion, errorlog))
            return false;
        bOldVersion = DicosVersionIsV02OrV02A(strVersion);
    }
    ReadTimes(manager, errorlog, bSet, bOldVersion);
    return errorlog.NumErrors() == nErrors;
}

bool ThreatItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadItem(manager, errorlog, true);
}

bool ThreatItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadItem(manager, errorlog, false);
}

bool ThreatItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    if (IsValidOriginating(impl.m_strOriginatingTDRType))
        SetAttributeValue<DcsCodeString>(impl.m_strOriginatingTDRType, kOriginatingTDRTypeTag, manager,
                                         "Originating TDR Type", errorlog);
    SetAttributeValue<unsigned short>(impl.m_nPTOID, kPTOIDTag, manager, "Potential Threat Object ID", errorlog);
    impl.m_ptos.GetAttributes(manager, errorlog);
    impl.m_assessments.GetAttributes(manager, errorlog);
    if (impl.m_vSoftwareVersions.GetSize() != 0)
        WriteText(manager, kSoftwareVersionsTag, "LO", impl.m_vSoftwareVersions, errorlog,
                  "Signal Generation Software Versions unable to save to attribute manager",
                  "Signal Generation Software Versions is invalid");
    if (impl.m_bHasDynamicScreeningFlag)
        WriteText(manager, kDynamicScreeningFlagTag, "CS", impl.m_strDynamicScreeningFlag, errorlog,
                  "Dynamic Screening Flag unable to save to attribute manager", "Dynamic Screening Flag is invalid");
    if (impl.m_bHasBaggage)
        impl.m_baggage.GetAttributes(manager, errorlog);
    if (impl.m_bHasPerson)
        impl.m_person.GetAttributes(manager, errorlog);
    if (!impl.m_startTime.IsEmpty())
        WriteText(manager, kStartTimeTag, "DT", impl.m_startTime, errorlog, "Unable to save Start Time of Processing",
                  "Start time for analyzing PTO is invalid");
    if (!impl.m_endTime.IsEmpty())
        WriteText(manager, kEndTimeTag, "DT", impl.m_endTime, errorlog, "Unable to save End Time of Processing",
                  "End Time for analyzing PTO is invalid");
    AttributeFloat* pTotal = nullptr;
    if (!manager.FindOrCreateAttribute(kTotalTimeTag, pTotal, true, false) || !pTotal)
        AddError(errorlog, "FL", kTotalTimeTag, "Unable to save Total Processing Time");
    else if (!pTotal->SetValue(impl.m_fTotalTime))
        AddError(errorlog, "FL", kTotalTimeTag, "Total Time for analyzing Threat Item PTO in milliseconds is invalid");
    return errorlog.NumErrors() == nErrors;
}

bool ThreatItem::IsValid(AttributeManager& dataSet, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    const unsigned nID = impl.m_nPTOID;
    if (!impl.m_startTime.IsValid())
        AddError(errorlog, FormatString("TDR Threat Sequence Item requires Start Processing Time. See "
                                        "ThreatItem::SetProcessingStartTime(...) PTOId=%u",
                                        nID));
    if (!impl.m_endTime.IsValid())
        AddError(errorlog, FormatString("TDR Threat Sequence Item requires End Processing Time. See "
                                        "ThreatItem::SetProcessingEndTime(...) PTOId=%u",
                                        nID));
    const std::string strOriginating = Narrow(impl.m_strOriginatingTDRType);
    if (IsModAggregate(dataSet)) {
        if (!IsValidOriginating(impl.m_strOriginatingTDRType))
            AddError(errorlog, FormatString("TDR IOD Threat Sequence Module with TDR Type MOD_AGGREGATE requires valid "
                                            "Originating TDR Type. PTO ID = %u, Originating TDR Type = ",
                                            nID) +
                                   strOriginating);
    } else if (!impl.m_strOriginatingTDRType.IsEmpty()) {
        AddError(errorlog, FormatString("Originating TDR Type only allowed with TDR Type MOD_AGGREGATE. PTO ID = %u, "
                                        "Originating TDR Type = ",
                                        nID) +
                               strOriginating);
    }
    impl.m_ptos.IsValid(dataSet, errorlog);
    impl.m_assessments.IsValid(dataSet, errorlog);
    for (uint32_t i = 0; i < impl.m_vSoftwareVersions.GetSize(); ++i)
        if (!impl.m_vSoftwareVersions[i].IsValid())
            AddError(errorlog, "LO", kSoftwareVersionsTag,
                     "Signal Generation Software Versions: Invalid value = " + Narrow(impl.m_vSoftwareVersions[i]));
    if (impl.m_bHasDynamicScreeningFlag && FlagOfText(impl.m_strDynamicScreeningFlag) == 0)
        AddError(errorlog, FormatString("Invalid Dynamic Screening Flag. PTO ID = %u", nID));
    if (const DcsString* pType = OOIType(dataSet)) {
        if (*pType == "BAGGAGE" && !impl.m_bHasBaggage)
            AddError(errorlog, "TDR IOD Threat Sequence Module missing Baggage Specific TDR when OOI Type=Baggage");
        else if (*pType == "PERSON" && !impl.m_bHasPerson)
            AddError(errorlog, "TDR IOD Threat Sequence Module missing Person Specific TDR when OOI Type=Person");
    }
    if (impl.m_bHasBaggage)
        impl.m_baggage.IsValid(dataSet, errorlog);
    if (impl.m_bHasPerson)
        impl.m_person.IsValid(dataSet, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ThreatItem::SetOriginatingTDRType(ORIGINATING_TDR_TYPE nType)
{
    const int n = static_cast<int>(nType);
    if (n < 1 || n > 4)
        return false;
    m_pImpl->m_strOriginatingTDRType = DcsCodeString(kOriginatingTexts[n - 1]);
    return true;
}

ThreatItem::ORIGINATING_TDR_TYPE ThreatItem::GetOriginatingTDRType() const
{
    return static_cast<ORIGINATING_TDR_TYPE>(OriginatingOfText(m_pImpl->m_strOriginatingTDRType));
}

DcsCodeString ThreatItem::GetOriginatingTDRTypeAsString() const
{
    return m_pImpl->m_strOriginatingTDRType;
}

bool ThreatItem::HasOriginatingTDRType() const
{
    return !m_pImpl->m_strOriginatingTDRType.IsEmpty();
}

void ThreatItem::DeleteOriginatingTDRType()
{
    m_pImpl->m_strOriginatingTDRType.FreeMemory();
}

bool ThreatItem::SetPotentialThreatObjectID(unsigned short nID)
{
    m_pImpl->m_nPTOID = nID;
    return true;
}

unsigned short ThreatItem::GetPotentialThreatObjectID() const
{
    return m_pImpl->m_nPTOID;
}

bool ThreatItem::SetProcessingStartTime(const DcsDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return false;
    m_pImpl->m_startTime = dateTime;
    return true;
}

bool ThreatItem::SetProcessingEndTime(const DcsDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return false;
    m_pImpl->m_endTime = dateTime;
    return true;
}

DcsDateTime ThreatItem::GetProcessingStartTime() const
{
    return m_pImpl->m_startTime;
}

DcsDateTime ThreatItem::GetProcessingEndTime() const
{
    return m_pImpl->m_endTime;
}

bool ThreatItem::SetTotalProcessingTimeInMS(float fTime)
{
    if (!(fTime >= 0.0f))
        return false;
    m_pImpl->m_fTotalTime = fTime;
    return true;
}

float ThreatItem::GetTotalProcessingTimeInMS() const
{
    return m_pImpl->m_fTotalTime;
}

bool ThreatItem::SetReferencedPotentialThreatObject(const ReferencedPotentialThreatObject& ptos)
{
    m_pImpl->m_ptos = ptos;
    return true;
}

bool ThreatItem::GetReferencedPotentialThreatObject(ReferencedPotentialThreatObject& ptos) const
{
    ptos = m_pImpl->m_ptos;
    return true;
}

ReferencedPotentialThreatObject& ThreatItem::GetReferencedPotentialThreatObject()
{
    return m_pImpl->m_ptos;
}

const ReferencedPotentialThreatObject& ThreatItem::GetReferencedPotentialThreatObject() const
{
    return m_pImpl->m_ptos;
}

bool ThreatItem::SetAssessment(const AssessmentSequence& assessments)
{
    m_pImpl->m_assessments = assessments;
    return true;
}

bool ThreatItem::GetAssessment(AssessmentSequence& assessments) const
{
    assessments = m_pImpl->m_assessments;
    return true;
}

AssessmentSequence& ThreatItem::GetAssessment()
{
    return m_pImpl->m_assessments;
}

const AssessmentSequence& ThreatItem::GetAssessment() const
{
    return m_pImpl->m_assessments;
}

Array1D<DcsLongString>& ThreatItem::GetSignalGenerationSoftwareVersions()
{
    return m_pImpl->m_vSoftwareVersions;
}

const Array1D<DcsLongString>& ThreatItem::GetSignalGenerationSoftwareVersions() const
{
    return m_pImpl->m_vSoftwareVersions;
}

void ThreatItem::AddSignalGenerationSoftwareVersion(const DcsLongString& strVersion)
{
    Array1D<DcsLongString>& versions = m_pImpl->m_vSoftwareVersions;
    if (versions.GetSize() >= versions.GetCapacity()) {
        const uint32_t m = versions.GetSize() > 2 ? versions.GetSize() : 2;
        if (!versions.Reserve(m + m / 2))
            return;
    }
    versions.Add(strVersion);
}

bool ThreatItem::HasSignalGenerationSoftwareVersions() const
{
    return m_pImpl->m_vSoftwareVersions.GetSize() != 0;
}

void ThreatItem::DeleteSignalGenerationSoftwareVersions()
{
    m_pImpl->m_vSoftwareVersions.FreeMemory();
}

// A value outside 1 to 4 stores an empty text, present, which validation reports.
bool ThreatItem::SetDynamicScreeningFlag(DYNAMIC_SCREENING_FLAG nFlag)
{
    const int n = static_cast<int>(nFlag);
    m_pImpl->m_strDynamicScreeningFlag = (n >= 1 && n <= 4) ? DcsCodeString(kFlagTexts[n - 1]) : DcsCodeString();
    m_pImpl->m_bHasDynamicScreeningFlag = true;
    return true;
}

ThreatItem::DYNAMIC_SCREENING_FLAG ThreatItem::GetDynamicScreeningFlag() const
{
    return static_cast<DYNAMIC_SCREENING_FLAG>(FlagOfText(m_pImpl->m_strDynamicScreeningFlag));
}

DcsString ThreatItem::GetDynamicScreeningFlagAsString() const
{
    return m_pImpl->m_bHasDynamicScreeningFlag ? DcsString(m_pImpl->m_strDynamicScreeningFlag) : DcsString("");
}

bool ThreatItem::HasDynamicScreeningFlag() const
{
    return m_pImpl->m_bHasDynamicScreeningFlag;
}

void ThreatItem::DeleteDynamicScreeningFlag()
{
    m_pImpl->m_bHasDynamicScreeningFlag = false;
    m_pImpl->m_strDynamicScreeningFlag.FreeMemory();
}

bool ThreatItem::SetHasBaggageSpecificTDR(bool bHas)
{
    m_pImpl->m_bHasBaggage = bHas;
    if (bHas)
        m_pImpl->m_bHasPerson = false;
    return true;
}

bool ThreatItem::SetBaggageSpecificTDR(const BaggageSpecificTDR& baggage)
{
    m_pImpl->m_baggage = baggage;
    return SetHasBaggageSpecificTDR(true);
}

bool ThreatItem::GetBaggageSpecificTDR(BaggageSpecificTDR& baggage) const
{
    baggage = m_pImpl->m_baggage;
    return true;
}

BaggageSpecificTDR& ThreatItem::GetBaggageSpecificTDR()
{
    return m_pImpl->m_baggage;
}

const BaggageSpecificTDR& ThreatItem::GetBaggageSpecificTDR() const
{
    return m_pImpl->m_baggage;
}

bool ThreatItem::HasBaggageSpecificTDR() const
{
    return m_pImpl->m_bHasBaggage;
}

void ThreatItem::DeleteBaggageSpecificTDR()
{
    m_pImpl->m_bHasBaggage = false;
    m_pImpl->m_baggage.FreeMemory();
}

bool ThreatItem::SetHasPersonSpecificTDR(bool bHas)
{
    m_pImpl->m_bHasPerson = bHas;
    if (bHas)
        m_pImpl->m_bHasBaggage = false;
    return true;
}

bool ThreatItem::SetPersonSpecificTDR(const PersonSpecificTDR& person)
{
    m_pImpl->m_person = person;
    return SetHasPersonSpecificTDR(true);
}

bool ThreatItem::GetPersonSpecificTDR(PersonSpecificTDR& person) const
{
    person = m_pImpl->m_person;
    return true;
}

PersonSpecificTDR& ThreatItem::GetPersonSpecificTDR()
{
    return m_pImpl->m_person;
}

const PersonSpecificTDR& ThreatItem::GetPersonSpecificTDR() const
{
    return m_pImpl->m_person;
}

bool ThreatItem::HasPersonSpecificTDR() const
{
    return m_pImpl->m_bHasPerson;
}

void ThreatItem::DeletePersonSpecificTDR()
{
    m_pImpl->m_bHasPerson = false;
    m_pImpl->m_person.FreeMemory();
}

// ---- Sequence ----------------------------------------------------------------------------

ThreatSequence::ThreatSequence() = default;

ThreatSequence::ThreatSequence(const ThreatSequence& sequence) = default;

ThreatSequence::~ThreatSequence() = default;

ThreatSequence& ThreatSequence::operator=(const ThreatSequence& sequence)
{
    if (this != &sequence)
        *m_pItems = *sequence.m_pItems;
    return *this;
}

bool ThreatSequence::operator==(const ThreatSequence& sequence) const
{
    return ModalityLists::ListsEqual(*m_pItems, *sequence.m_pItems);
}

bool ThreatSequence::operator!=(const ThreatSequence& sequence) const
{
    return !(*this == sequence);
}

void ThreatSequence::FreeMemory()
{
    m_pItems->FreeMemory();
}

Array1D<ThreatItem>& ThreatSequence::GetThreatItems()
{
    return *m_pItems;
}

const Array1D<ThreatItem>& ThreatSequence::GetThreatItems() const
{
    return *m_pItems;
}

unsigned int ThreatSequence::GetNumberOfThreatItems() const
{
    return m_pItems->GetSize();
}

bool ThreatSequence::SetThreatItems(const Array1D<ThreatItem>& items)
{
    *m_pItems = items;
    return m_pItems->GetSize() == items.GetSize();
}

bool ThreatSequence::GetThreatItems(Array1D<ThreatItem>& items) const
{
    items = *m_pItems;
    return items.GetSize() == m_pItems->GetSize();
}

bool ThreatSequence::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    const bool bAlarm = IsAlarm(manager);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kThreatSequenceTag, pSequence, false) || !pSequence ||
        pSequence->GetNumberOfItems() == 0) {
        if (bAlarm)
            AddError(errorlog, "SQ", kThreatSequenceTag,
                     "Threat Sequence is empty (0 Threat Items) or could not be found.");
        return errorlog.NumErrors() == nErrors;
    }
    ErrorLogPathScope path(errorlog, kThreatSequenceTag);
    ItemLists::ReadItems(*pSequence, *m_pItems, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool ThreatSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool ThreatSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ThreatSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const bool bAlarm = IsAlarm(manager);
    Array1D<ThreatItem>& items = *m_pItems;
    AttributeSequence* pSequence = ItemLists::MakeSequence(manager, kThreatSequenceTag, items.GetSize());
    if (!pSequence) {
        if (bAlarm || items.GetSize() != 0)
            AddError(errorlog, "SQ", kThreatSequenceTag, "Threat Sequence could not be created.");
        return errorlog.NumErrors() == nErrors;
    }
    ItemLists::WriteItems(*pSequence, kThreatSequenceTag, items, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ThreatSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kThreatSequenceTag);
    Array1D<ThreatItem>& items = *m_pItems;
    if (items.GetSize() == 0) {
        if (IsAlarm(manager))
            AddError(errorlog, "SQ", kThreatSequenceTag, "Threat Sequence does not have any Threat Items.");
        return errorlog.NumErrors() == nErrors;
    }
    const bool bModAggregate = IsModAggregate(manager);
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        ThreatItem& item = items[i];
        item.IsValid(manager, errorlog);
        const DcsCodeString strOriginating = item.GetOriginatingTDRTypeAsString();
        const unsigned nID = item.GetPotentialThreatObjectID();
        if (bModAggregate) {
            if (!IsValidOriginating(strOriginating))
                AddError(errorlog,
                         FormatString("Threat Sequence Item does not have valid required Originating TDR Type. "
                                      "PTO ID = %u, Originating TDR Type = ",
                                      nID) +
                             Narrow(strOriginating));
        } else if (!strOriginating.IsEmpty()) {
            AddError(errorlog, FormatString("Threat Sequence Item must not have Originating TDR Type. PTO ID = %u, "
                                            "Originating TDR Type = ",
                                            nID) +
                                   Narrow(strOriginating));
        }
    }
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
