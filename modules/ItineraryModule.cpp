// Itinerary module and its route segments. The values move through the attribute
// access templates; the coded values, their conditions and messages are by hand.
#include "modules/ItineraryModule.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

typedef ItineraryModule::ItineraryRouteSegment Segment;

class ItineraryModule::ItineraryRouteSegment::ItineraryRouteSegmentImpl {
public:
    DcsShortString m_strRouteID;
    INBOUND_ARRIVAL_TYPE m_nInboundArrivalType = enumUnknownInboundArrivalType;
    DcsShortString m_strRouteSegmentID;
    DcsShortString m_strCarrierID;
    DcsShortString m_strBoardingPassID;
    DcsShortString m_strStartLocationID;
    DcsShortString m_strEndLocationID;
    LOCATION_ID_TYPE m_nLocationIDType = enumUnknownLocationIDType;
    DcsDateTime m_dtStartTime;
    DcsDateTime m_dtEndTime;
    DcsShortString m_strAssignedLocation;
    INTERNATIONAL_ROUTE_SEGMENT m_nInternationalRouteSegment = enumUnknownInternationalRouteSegment;
};

class ItineraryModule::ItineraryModuleImpl {
public:
    DcsLongString m_strItineraryID;
    ITINERARY_ID_TYPE m_nItineraryIDType = enumUnknownItineraryIDType;
    DcsLongString m_strItineraryIDAssigningAuthority;
    Array1D<ItineraryRouteSegment> m_vRouteSegments;
};

namespace {

// The coded attributes and the sequence as the look-ups and messages name them.
const TagInfo kItineraryIDType(Tag(0x4010, 0x1052), "Itinerary ID Type", "SH");
const TagInfo kRouteSegments(Tag(0x4010, 0x100A), "Route Segment Sequence", "SQ");
const TagInfo kRouteAuthority(Tag(0x4010, 0x1055), "Route Segment Sequence Route ID Assigning Authority", "SH");
const TagInfo kInboundArrivalType(Tag(0x4010, 0x1056), "Inbound Arrival Type", "CS");
const TagInfo kCarrierAuthority(Tag(0x4010, 0x1059), "Carrier ID Assigning Authority", "CS");
const TagInfo kLocationIDType(Tag(0x4010, 0x1020), "Route Segment Location ID Type", "CS");
const TagInfo kInternational(Tag(0x4010, 0x1028), "International Route Segment", "CS");

// The plain values on field tables: Type 3, read when present, written when set
// (not empty and valid), checked by their type; the coded values and the conditions
// that tie them to these are by hand.
namespace MF = ModuleFields;
typedef Segment::ItineraryRouteSegmentImpl SegmentImpl;
typedef ItineraryModule::ItineraryModuleImpl ModuleImpl;

constexpr MF::FieldSpec Optional(uint16_t nElement, const char* pName, const char* pVR)
{
    return {0x4010, nElement, pName, pVR, MF::enumType3, MF::enumReadValue, MF::enumWriteTemplateIfValid,
            MF::enumValidateByType, {}};
}

constexpr MF::FieldOf<SegmentImpl, DcsShortString> kRouteIDField(&SegmentImpl::m_strRouteID,
                                                                 Optional(0x1054, "Route Segment Sequence Route ID", "SH"));
constexpr MF::FieldOf<SegmentImpl, DcsShortString> kRouteSegmentIDField(&SegmentImpl::m_strRouteSegmentID,
                                                                        Optional(0x1007, "Route Segment ID", "SH"));
constexpr MF::FieldOf<SegmentImpl, DcsShortString> kCarrierIDField(&SegmentImpl::m_strCarrierID,
                                                                   Optional(0x1058, "Carrier ID", "SH"));
constexpr MF::FieldOf<SegmentImpl, DcsShortString> kBoardingPassIDField(&SegmentImpl::m_strBoardingPassID,
                                                                        Optional(0x101A, "Boarding Pass ID", "SH"));
constexpr MF::FieldOf<SegmentImpl, DcsShortString> kStartLocationField(
    &SegmentImpl::m_strStartLocationID, Optional(0x101E, "Route Segment Start Location ID", "SH"));
constexpr MF::FieldOf<SegmentImpl, DcsShortString> kEndLocationField(
    &SegmentImpl::m_strEndLocationID, Optional(0x101F, "Route Segment End Location ID", "SH"));
constexpr MF::FieldOf<SegmentImpl, DcsDateTime> kStartTimeField(&SegmentImpl::m_dtStartTime,
                                                                Optional(0x1025, "Route Segment Start Time", "DT"));
constexpr MF::FieldOf<SegmentImpl, DcsDateTime> kEndTimeField(&SegmentImpl::m_dtEndTime,
                                                              Optional(0x1026, "Route Segment End Time", "DT"));
constexpr MF::FieldOf<SegmentImpl, DcsShortString> kAssignedLocationField(&SegmentImpl::m_strAssignedLocation,
                                                                          Optional(0x102A, "Assigned Location", "SH"));
constexpr const MF::Field<SegmentImpl>* kSegmentFields[] = {
    &kRouteIDField,      &kRouteSegmentIDField, &kCarrierIDField, &kBoardingPassIDField,  &kStartLocationField,
    &kEndLocationField,  &kStartTimeField,      &kEndTimeField,   &kAssignedLocationField};
constexpr MF::FieldTable<SegmentImpl> kSegmentTable(kSegmentFields);

constexpr MF::FieldOf<ModuleImpl, DcsLongString> kItineraryIDField(&ModuleImpl::m_strItineraryID,
                                                                   Optional(0x1051, "Itinerary ID", "LO"));
constexpr MF::FieldOf<ModuleImpl, DcsLongString> kItineraryAuthorityField(
    &ModuleImpl::m_strItineraryIDAssigningAuthority, Optional(0x1053, "Itinerary ID Assigning Authority", "LO"));
constexpr const MF::Field<ModuleImpl>* kModuleFields[] = {&kItineraryIDField, &kItineraryAuthorityField};
constexpr MF::FieldTable<ModuleImpl> kModuleTable(kModuleFields);

const char* const kIATA = "IATA";
const char* const kICAO = "ICAO";

// The texts of codes 1, 2, ... of an enumeration.
const char* const kItineraryIDTypes[] = {"CARRIER", "AGENT"};
const char* const kArrivalTypes[] = {"ROAD", "AIR", "RAIL_METRO"};
const char* const kLocationIDTypes[] = {"IATA", "ICAO"};
const char* const kInternationalFlags[] = {"YES", "NO"};

template <size_t N>
const char* CodeText(const char* const (&texts)[N], int nCode)
{
    return nCode >= 1 && static_cast<size_t>(nCode) <= N ? texts[nCode - 1] : "";
}

// The code of a text (1, 2, ...), 0 when it is none of them.
template <size_t N>
int CodeOf(const char* const (&texts)[N], const DcsString& text)
{
    for (size_t i = 0; i < N; ++i)
        if (text == texts[i])
            return static_cast<int>(i + 1);
    return 0;
}

void LogError(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& message)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(message.c_str()));
}

std::string Text(const DcsString& value)
{
    return AttributeAccessDetail::ValueText(value);
}

// Set: not empty and passing the check of its value class.
bool IsSet(const DcsString& value)
{
    return !value.IsEmpty() && value.IsValid();
}

// The attribute of a coded value (also when it fails its own check); absence is
// reported only when the value is required.
AttributeString* FindCoded(const TagInfo& tagInfo, AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    AttributeString* pAttribute = nullptr;
    FindValidAttribute<AttributeString>(tagInfo, manager, pAttribute, bRequired ? tagInfo.GetName() : nullptr,
                                        errorlog);
    return pAttribute;
}

const DcsString* OnlyValue(const AttributeString* pAttribute)
{
    return pAttribute && pAttribute->GetSize() == 1 ? (*pAttribute)[0] : nullptr;
}

void WriteCode(const char* pText, const TagInfo& tagInfo, AttributeManager& manager, ErrorLog& errorlog)
{
    if (*pText)
        SetAttributeValue<DcsCodeString>(DcsCodeString(pText), tagInfo, manager, tagInfo.GetName(), errorlog);
}

template <class T>
bool SetChecked(T& target, const T& value)
{
    if (!value.IsValid())
        return false;
    target = value;
    return true;
}

// Rebuilds a list with n fresh elements when its size differs; false when that fails.
template <class T>
bool Resize(Array1D<T>& list, uint64_t nItems)
{
    if (nItems > UINT32_MAX)
        return false;
    if (list.GetSize() == nItems)
        return true;
    list.FreeMemory();
    return nItems == 0 || list.SetSize(static_cast<uint32_t>(nItems), false);
}

}  // namespace

// ---- Route segment ---------------------------------------------------------------------

Segment::ItineraryRouteSegment() = default;
Segment::ItineraryRouteSegment(const ItineraryRouteSegment& segment) = default;
Segment::~ItineraryRouteSegment() = default;

Segment& Segment::operator=(const ItineraryRouteSegment& segment)
{
    if (this != &segment)
        m_pImpl = segment.m_pImpl;
    return *this;
}

bool Segment::operator==(const ItineraryRouteSegment& segment) const
{
    const ItineraryRouteSegmentImpl& a = *m_pImpl;
    const ItineraryRouteSegmentImpl& b = *segment.m_pImpl;
    return kSegmentTable.Equal(a, b) && a.m_nInboundArrivalType == b.m_nInboundArrivalType &&
           a.m_nLocationIDType == b.m_nLocationIDType &&
           a.m_nInternationalRouteSegment == b.m_nInternationalRouteSegment;
}

bool Segment::operator!=(const ItineraryRouteSegment& segment) const
{
    return !(*this == segment);
}

void Segment::FreeMemory()
{
    ImplHolder<ItineraryRouteSegmentImpl> fresh;
    m_pImpl.Swap(fresh);
}

Segment::ItineraryRouteSegmentImpl* Segment::GetImpl()
{
    return m_pImpl.Get();
}

const Segment::ItineraryRouteSegmentImpl* Segment::GetImpl() const
{
    return m_pImpl.Get();
}

bool Segment::HasImpl() const
{
    return m_pImpl.Get() != nullptr;
}

bool Segment::SetRouteID(const DcsShortString& strID)
{
    return SetChecked(m_pImpl->m_strRouteID, strID);
}
DcsShortString Segment::GetRouteID() const
{
    return m_pImpl->m_strRouteID;
}
void Segment::DeleteRouteID()
{
    m_pImpl->m_strRouteID.FreeMemory();
}
bool Segment::SetRouteIDAssigningAuthority()
{
    return true;
}
DcsString Segment::GetRouteIDAssigningAuthority() const
{
    return DcsString(kIATA);
}
bool Segment::SetInboundArrivalType(INBOUND_ARRIVAL_TYPE nType)
{
    if (static_cast<unsigned>(nType) > enumRailMetro)
        return false;
    m_pImpl->m_nInboundArrivalType = nType;
    return true;
}
Segment::INBOUND_ARRIVAL_TYPE Segment::GetInboundArrivalType() const
{
    return m_pImpl->m_nInboundArrivalType;
}
DcsCodeString Segment::GetInboundArrivalTypeAsString() const
{
    return DcsCodeString(CodeText(kArrivalTypes, m_pImpl->m_nInboundArrivalType));
}
void Segment::DeleteInboundArrivalType()
{
    m_pImpl->m_nInboundArrivalType = enumUnknownInboundArrivalType;
}
bool Segment::SetRouteSegmentID(const DcsShortString& strID)
{
    return SetChecked(m_pImpl->m_strRouteSegmentID, strID);
}
DcsShortString Segment::GetRouteSegmentID() const
{
    return m_pImpl->m_strRouteSegmentID;
}
void Segment::DeleteRouteSegmentID()
{
    m_pImpl->m_strRouteSegmentID.FreeMemory();
}
bool Segment::SetCarrierID(const DcsShortString& strID)
{
    return SetChecked(m_pImpl->m_strCarrierID, strID);
}
DcsShortString Segment::GetCarrierID() const
{
    return m_pImpl->m_strCarrierID;
}
void Segment::DeleteCarrierID()
{
    m_pImpl->m_strCarrierID.FreeMemory();
}
bool Segment::SetCarrierIDAssigningAuthority()
{
    return true;
}
DcsString Segment::GetCarrierIDAssigningAuthority() const
{
    return DcsString(kICAO);
}
bool Segment::SetBoardingPassID(const DcsShortString& strID)
{
    return SetChecked(m_pImpl->m_strBoardingPassID, strID);
}
DcsShortString Segment::GetBoardingPassID() const
{
    return m_pImpl->m_strBoardingPassID;
}
void Segment::DeleteBoardingPassID()
{
    m_pImpl->m_strBoardingPassID.FreeMemory();
}
bool Segment::SetRouteSegmentStartLocationID(const DcsShortString& strID)
{
    return SetChecked(m_pImpl->m_strStartLocationID, strID);
}
DcsShortString Segment::GetRouteSegmentStartLocationID() const
{
    return m_pImpl->m_strStartLocationID;
}
void Segment::DeleteRouteSegmentStartLocationID()
{
    m_pImpl->m_strStartLocationID.FreeMemory();
}
bool Segment::SetRouteSegmentEndLocationID(const DcsShortString& strID)
{
    return SetChecked(m_pImpl->m_strEndLocationID, strID);
}
DcsShortString Segment::GetRouteSegmentEndLocationID() const
{
    return m_pImpl->m_strEndLocationID;
}
void Segment::DeleteRouteSegmentEndLocationID()
{
    m_pImpl->m_strEndLocationID.FreeMemory();
}
bool Segment::SetRouteSegmentLocationIDType(LOCATION_ID_TYPE nType)
{
    if (static_cast<unsigned>(nType) > enumICAO)
        return false;
    m_pImpl->m_nLocationIDType = nType;
    return true;
}
Segment::LOCATION_ID_TYPE Segment::GetRouteSegmentLocationIDType() const
{
    return m_pImpl->m_nLocationIDType;
}
DcsString Segment::GetRouteSegmentLocationIDTypeAsString() const
{
    return DcsString(CodeText(kLocationIDTypes, m_pImpl->m_nLocationIDType));
}
bool Segment::SetRouteSegmentStartTime(const DcsDateTime& dtTime)
{
    return SetChecked(m_pImpl->m_dtStartTime, dtTime);
}
DcsDateTime Segment::GetRouteSegmentStartTime() const
{
    return m_pImpl->m_dtStartTime;
}
void Segment::DeleteRouteSegmentStartTime()
{
    m_pImpl->m_dtStartTime.FreeMemory();
}
bool Segment::SetRouteSegmentEndTime(const DcsDateTime& dtTime)
{
    return SetChecked(m_pImpl->m_dtEndTime, dtTime);
}
DcsDateTime Segment::GetRouteSegmentEndTime() const
{
    return m_pImpl->m_dtEndTime;
}
void Segment::DeleteRouteSegmentEndTime()
{
    m_pImpl->m_dtEndTime.FreeMemory();
}
bool Segment::SetAssignedLocation(const DcsShortString& strLocation)
{
    return SetChecked(m_pImpl->m_strAssignedLocation, strLocation);
}
DcsShortString Segment::GetAssignedLocation() const
{
    return m_pImpl->m_strAssignedLocation;
}
void Segment::DeleteAssignedLocation()
{
    m_pImpl->m_strAssignedLocation.FreeMemory();
}
bool Segment::SetInternationalRouteSegment(INTERNATIONAL_ROUTE_SEGMENT nFlag)
{
    if (static_cast<unsigned>(nFlag) > enumNo)
        return false;
    m_pImpl->m_nInternationalRouteSegment = nFlag;
    return true;
}
Segment::INTERNATIONAL_ROUTE_SEGMENT Segment::GetInternationalRouteSegment() const
{
    return m_pImpl->m_nInternationalRouteSegment;
}
DcsCodeString Segment::GetInternationalRouteSegmentAsString() const
{
    return DcsCodeString(CodeText(kInternationalFlags, m_pImpl->m_nInternationalRouteSegment));
}

bool Segment::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool Segment::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool Segment::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ItineraryRouteSegmentImpl& impl = *m_pImpl;

    // The plain values first: the conditions below depend on them.
    kSegmentTable.Read(impl, manager, errorlog, bStrict);
    {
        const bool bRequired = bStrict && IsSet(impl.m_strRouteID);
        const AttributeString* pAuthority = FindCoded(kRouteAuthority, manager, errorlog, bRequired);
        const DcsString* pValue = OnlyValue(pAuthority);
        if (pValue && !(*pValue == kIATA))
            LogError(errorlog, kRouteAuthority,
                     FormatString("Itinerary Module Route Segment Sequence 'Route ID Assigning Authority' must be "
                                  "'IATA' Value=%s",
                                  Text(*pValue).c_str()));
        if (bRequired && !pAuthority)
            LogError(errorlog, kRouteAuthority,
                     "Itinerary Module Route Segment Sequence needs Route ID Assigning Authority if Route ID exists.");
    }
    if (const DcsString* pValue = OnlyValue(FindCoded(kInboundArrivalType, manager, errorlog, false))) {
        const int nCode = CodeOf(kArrivalTypes, *pValue);
        impl.m_nInboundArrivalType = static_cast<INBOUND_ARRIVAL_TYPE>(nCode);
        if (nCode == 0 && !pValue->IsEmpty())
            LogError(errorlog, kInboundArrivalType,
                     FormatString("Itinerary Module Route Segment Sequence invalid 'Inbound Arrival Type' Value=%s. "
                                  "Type set to invalid value.",
                                  Text(*pValue).c_str()));
    }
    {
        const bool bRequired = bStrict && IsSet(impl.m_strCarrierID);
        const AttributeString* pAuthority = FindCoded(kCarrierAuthority, manager, errorlog, bRequired);
        const DcsString* pValue = OnlyValue(pAuthority);
        if (pValue && !(*pValue == kICAO))
            LogError(errorlog, kCarrierAuthority,
                     FormatString("Itinerary Module Route Segment Sequence 'Carrier ID Assigning Authority' must be "
                                  "'ICAO' Value=%s",
                                  Text(*pValue).c_str()));
        if (bRequired && !pAuthority)
            LogError(errorlog, kCarrierAuthority,
                     FormatString("Itinerary Module Route Segment Sequence 'Carrier ID Assigning Authority' required "
                                  "if Carrier ID exists. Carrier ID Value=%s",
                                  Text(impl.m_strCarrierID).c_str()));
    }
    {
        const bool bRequired = bStrict && (IsSet(impl.m_strStartLocationID) || IsSet(impl.m_strEndLocationID));
        const AttributeString* pType = FindCoded(kLocationIDType, manager, errorlog, bRequired);
        const DcsString* pFirst = pType ? AttributeAccessDetail::FirstValue(*pType) : nullptr;
        if (pFirst) {
            const int nCode = CodeOf(kLocationIDTypes, *pFirst);
            if (nCode != 0 || pFirst->IsEmpty())
                impl.m_nLocationIDType = static_cast<LOCATION_ID_TYPE>(nCode);
            else
                LogError(errorlog, kLocationIDType,
                         FormatString("Itinerary Module Route Segment Sequence fetched invalid 'Route Segment Location "
                                      "ID Type' Value=%s",
                                      Text(*pFirst).c_str()));
        } else if (bRequired) {
            LogError(errorlog, kLocationIDType,
                     "Itinerary Module Route Segment Sequence 'Route Segment Location ID Type' required if Start "
                     "Location or End Location exists");
        }
    }
    {
        const bool bRequired = bStrict && IsSet(impl.m_strStartLocationID);
        const AttributeString* pFlag = FindCoded(kInternational, manager, errorlog, bRequired);
        if (const DcsString* pValue = OnlyValue(pFlag)) {
            const int nCode = CodeOf(kInternationalFlags, *pValue);
            impl.m_nInternationalRouteSegment = static_cast<INTERNATIONAL_ROUTE_SEGMENT>(nCode);
            if (nCode == 0 && !pValue->IsEmpty())
                LogError(errorlog, kInternational,
                         FormatString("Itinerary Module Route Segment Sequence invalid 'International Route Segment' "
                                      "Value=%s. Type set to invalid value.",
                                      Text(*pValue).c_str()));
        }
        if (bRequired && !pFlag)
            LogError(errorlog, kInternational,
                     "Itinerary Module Route Segment Sequence 'International Route Segment' required if Start "
                     "Location ID exists.");
    }
    return errorlog.NumErrors() == nErrors;
}

bool Segment::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const ItineraryRouteSegmentImpl& impl = *m_pImpl;
    kSegmentTable.Write(impl, manager, errorlog);
    if (IsSet(impl.m_strRouteID))
        WriteCode(kIATA, kRouteAuthority, manager, errorlog);
    WriteCode(CodeText(kArrivalTypes, impl.m_nInboundArrivalType), kInboundArrivalType, manager, errorlog);
    if (IsSet(impl.m_strCarrierID))
        WriteCode(kICAO, kCarrierAuthority, manager, errorlog);
    if (IsSet(impl.m_strStartLocationID) || IsSet(impl.m_strEndLocationID)) {
        if (impl.m_nLocationIDType == enumUnknownLocationIDType)
            LogError(errorlog, kLocationIDType,
                     "Itinerary Module Route Segment Sequence requires 'Route Segment Location ID Type'");
        else
            WriteCode(CodeText(kLocationIDTypes, impl.m_nLocationIDType), kLocationIDType, manager, errorlog);
    }
    if (IsSet(impl.m_strStartLocationID)) {
        if (impl.m_nInternationalRouteSegment == enumUnknownInternationalRouteSegment)
            LogError(errorlog, kInternational,
                     "Itinerary Module Route Segment Sequence 'International Route Segment' required if 'Route "
                     "Segment Start Location ID' exists");
        else
            WriteCode(CodeText(kInternationalFlags, impl.m_nInternationalRouteSegment), kInternational, manager,
                      errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

bool Segment::IsValid(AttributeManager&, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const ItineraryRouteSegmentImpl& impl = *m_pImpl;
    kSegmentTable.Validate(impl, errorlog);
    if ((IsSet(impl.m_strStartLocationID) || IsSet(impl.m_strEndLocationID)) &&
        impl.m_nLocationIDType == enumUnknownLocationIDType)
        LogError(errorlog, kLocationIDType,
                 "Itinerary Module Route Segment Sequence cannot have unset 'Route Segment Location ID Type' if Route "
                 "Segment Start/End are given");
    if (IsSet(impl.m_strStartLocationID) && impl.m_nInternationalRouteSegment == enumUnknownInternationalRouteSegment)
        LogError(errorlog, kInternational,
                 "Itinerary Module Route Segment Sequence needs 'International Route Segment' if 'Route Segment "
                 "Start Location' is given");
    return errorlog.NumErrors() == nErrors;
}

// ---- Module ------------------------------------------------------------------------------

ItineraryModule::ItineraryModule() = default;
ItineraryModule::ItineraryModule(const ItineraryModule& module) = default;
ItineraryModule::~ItineraryModule() = default;

ItineraryModule& ItineraryModule::operator=(const ItineraryModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool ItineraryModule::operator==(const ItineraryModule& module) const
{
    const ItineraryModuleImpl& a = *m_pImpl;
    const ItineraryModuleImpl& b = *module.m_pImpl;
    if (!kModuleTable.Equal(a, b) || a.m_nItineraryIDType != b.m_nItineraryIDType ||
        a.m_vRouteSegments.GetSize() != b.m_vRouteSegments.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vRouteSegments.GetSize(); ++i)
        if (a.m_vRouteSegments[i] != b.m_vRouteSegments[i])
            return false;
    return true;
}

bool ItineraryModule::operator!=(const ItineraryModule& module) const
{
    return !(*this == module);
}

void ItineraryModule::FreeMemory()
{
    ImplHolder<ItineraryModuleImpl> fresh;
    m_pImpl.Swap(fresh);
}

ItineraryModule::ItineraryModuleImpl* ItineraryModule::GetImpl()
{
    return m_pImpl.Get();
}

const ItineraryModule::ItineraryModuleImpl* ItineraryModule::GetImpl() const
{
    return m_pImpl.Get();
}

bool ItineraryModule::SetItineraryID(const DcsLongString& strID)
{
    return SetChecked(m_pImpl->m_strItineraryID, strID);
}
DcsLongString ItineraryModule::GetItineraryID() const
{
    return m_pImpl->m_strItineraryID;
}
void ItineraryModule::DeleteItineraryID()
{
    m_pImpl->m_strItineraryID.FreeMemory();
}
bool ItineraryModule::SetItineraryIDType(ITINERARY_ID_TYPE nType)
{
    m_pImpl->m_nItineraryIDType = nType;
    return true;
}
ItineraryModule::ITINERARY_ID_TYPE ItineraryModule::GetItineraryIDType() const
{
    return m_pImpl->m_nItineraryIDType;
}
DcsString ItineraryModule::GetItineraryIDTypeAsString() const
{
    return GetItineraryIDTypeAsString(m_pImpl->m_nItineraryIDType);
}
DcsString ItineraryModule::GetItineraryIDTypeAsString(ITINERARY_ID_TYPE nType)
{
    return DcsString(CodeText(kItineraryIDTypes, nType));
}
void ItineraryModule::DeleteItineraryIDType()
{
    m_pImpl->m_nItineraryIDType = enumUnknownItineraryIDType;
}
bool ItineraryModule::SetItineraryIDAssigningAuthority(const DcsLongString& strAuthority)
{
    return SetChecked(m_pImpl->m_strItineraryIDAssigningAuthority, strAuthority);
}
DcsLongString ItineraryModule::GetItineraryIDAssigningAuthority() const
{
    return m_pImpl->m_strItineraryIDAssigningAuthority;
}
void ItineraryModule::DeleteItineraryIDAssigningAuthority()
{
    m_pImpl->m_strItineraryIDAssigningAuthority.FreeMemory();
}

Array1D<ItineraryModule::ItineraryRouteSegment>& ItineraryModule::GetRouteSegments()
{
    return m_pImpl->m_vRouteSegments;
}

const Array1D<ItineraryModule::ItineraryRouteSegment>* ItineraryModule::GetRouteSegmentsPtr() const
{
    return &m_pImpl->m_vRouteSegments;
}

bool ItineraryModule::GetRouteSegments(Array1D<ItineraryRouteSegment>& vSegments) const
{
    if (&vSegments != &m_pImpl->m_vRouteSegments)
        vSegments = m_pImpl->m_vRouteSegments;
    return true;
}

bool ItineraryModule::SetRouteSegments(const Array1D<ItineraryRouteSegment>& vSegments)
{
    if (&vSegments != &m_pImpl->m_vRouteSegments)
        m_pImpl->m_vRouteSegments = vSegments;
    return true;
}

void ItineraryModule::DeleteRouteSegments()
{
    m_pImpl->m_vRouteSegments.FreeMemory();
}

bool ItineraryModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool ItineraryModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ItineraryModule::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ItineraryModuleImpl& impl = *m_pImpl;
    kModuleTable.Read(impl, manager, errorlog, bStrict);
    {
        // Read as every optional value is: an attribute without value is warned about and
        // one that fails its own check is an error; either leaves the held code. Only a
        // value read decides.
        AttributeString* pAttribute = nullptr;
        DcsShortString strType;
        if (GetAttributeValue<DcsShortString>(pAttribute, strType, kItineraryIDType, manager, nullptr, errorlog, false,
                                              false) == enumAttributeRead) {
            impl.m_nItineraryIDType = static_cast<ITINERARY_ID_TYPE>(CodeOf(kItineraryIDTypes, strType));
            if (impl.m_nItineraryIDType == enumUnknownItineraryIDType)
                LogError(errorlog, kItineraryIDType,
                         FormatString("Itinerary Module invalid Itinerary ID Type must be one of 'CARRIER/AGENT' "
                                      "Value=%s",
                                      Text(strType).c_str()));
        }
    }

    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kRouteSegments.GetTag(), pSequence, false) || !pSequence)
        return errorlog.NumErrors() == nErrors;
    if (!pSequence->IsValid())
        errorlog.AddError(pSequence->GetVR(), kRouteSegments.GetTag(),
                          DcsString(FormatString("%s attribute fails IsValid", kRouteSegments.GetName()).c_str()));
    if (!Resize(impl.m_vRouteSegments, pSequence->GetNumberOfItems())) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kRouteSegments.GetTag());
    for (uint32_t i = 0; i < impl.m_vRouteSegments.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem)
            continue;
        if (bStrict)
            impl.m_vRouteSegments[i].SetAttributes(*pItem, errorlog);
        else
            impl.m_vRouteSegments[i].UpdateAttributes(*pItem, errorlog);
    }
    return errorlog.NumErrors() == nErrors;
}

bool ItineraryModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ItineraryModuleImpl& impl = *m_pImpl;
    kModuleTable.Write(impl, manager, errorlog);
    WriteCode(CodeText(kItineraryIDTypes, impl.m_nItineraryIDType), kItineraryIDType, manager, errorlog);
    if (impl.m_vRouteSegments.GetSize() > 0)
        SetAttributeSequence<ItineraryRouteSegment>(impl.m_vRouteSegments, kRouteSegments, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ItineraryModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ItineraryModuleImpl& impl = *m_pImpl;
    kModuleTable.Validate(impl, errorlog);
    ErrorLogPathScope path(errorlog, kRouteSegments.GetTag());
    for (uint32_t i = 0; i < impl.m_vRouteSegments.GetSize(); ++i)
        impl.m_vRouteSegments[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

}  // namespace ZORVA
