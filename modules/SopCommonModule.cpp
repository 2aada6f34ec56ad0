// The SOP common module: the single-valued attributes on a field table; the DICOS
// version, the timezone, the instance status and the two item sequences by hand.
#include "modules/SopCommonModule.h"

#include <cstdlib>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/DicosVersionText.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class SopCommonModule::ImplSopCommonModule {
public:
    DcsUniqueIdentifier m_strSopClassUID;                  // (0008,0016)
    DcsUniqueIdentifier m_strSopInstanceUID;               // (0008,0018)
    DcsDate m_creationDate;                                // (0008,0012)
    DcsTime m_creationTime;                                // (0008,0013)
    Array1D<DcsCodeString> m_vSpecificCharacterSet;        // (0008,0005), one term per value
    DcsUniqueIdentifier m_strInstanceCreatorUID;           // (0008,0014)
    DcsUniqueIdentifier m_strRelatedGeneralSopClassUID;    // (0008,001A)
    DcsUniqueIdentifier m_strOriginalSpecializedSopClassUID;  // (0008,001B)
    SopCommonModule::DICOS_VERSION m_nDicosVersion = SopCommonModule::enumV03;  // (4010,103A)
    DcsString m_strDicosVersion = GetCurrentDicosVersion();                      // the text last read
    int32_t m_nTimezoneOffset = 0;                         // (0008,0201), seconds east of UTC; 0: none
    Array1D<SopCommonModule::ContributingEquipment> m_vContributingEquipment;    // (0018,A001)
    SopCommonModule::INSTANCE_STATUS m_nStatus = SopCommonModule::enumUnknownInstanceStatus;  // (0100,0410)
    Array1D<SopCommonModule::OriginalAttribute> m_vOriginalAttributes;           // (0400,0561)
};

namespace {

namespace MF = ModuleFields;
typedef SopCommonModule::ImplSopCommonModule Impl;

const Tag kCharacterSetTag(0x0008, 0x0005);
const Tag kTimezoneTag(0x0008, 0x0201);
const Tag kContributingEquipmentTag(0x0018, 0xA001);
const Tag kInstanceStatusTag(0x0100, 0x0410);
const Tag kOriginalAttributesTag(0x0400, 0x0561);
const Tag kDicosVersionTag(0x4010, 0x103A);
const int32_t kOneDay = 86400;

// The term of each SPECIFIC_CHARACTER_SET member, in member order (also the search
// order from term to member, which starts at member 1).
const char* const kCharacterSetTerms[] = {
    "",                "",                "ISO_IR 100",      "ISO_IR 101",      "ISO_IR 109",      "ISO_IR 110",
    "ISO_IR 148",      "ISO_IR 144",      "ISO_IR 127",      "ISO_IR 126",      "ISO_IR 138",      "ISO_IR 13",
    "ISO_IR 166",      "ISO 2022 IR 6",   "ISO 2022 IR 100", "ISO 2022 IR 101", "ISO 2022 IR 109", "ISO 2022 IR 110",
    "ISO 2022 IR 148", "ISO 2022 IR 144", "ISO 2022 IR 127", "ISO 2022 IR 126", "ISO 2022 IR 138", "ISO 2022 IR 13",
    "ISO 2022 IR 166", "ISO 2022 IR 87",  "ISO 2022 IR 159", "ISO 2022 IR 149"};
const int kCharacterSetCount = int(sizeof(kCharacterSetTerms) / sizeof(kCharacterSetTerms[0]));

SopCommonModule::SPECIFIC_CHARACTER_SET CharacterSetOf(const DcsString& term)
{
    for (int n = 1; n < kCharacterSetCount; ++n)
        if (term == kCharacterSetTerms[n])
            return static_cast<SopCommonModule::SPECIFIC_CHARACTER_SET>(n);
    return SopCommonModule::enumUnknownSpecificCharacterSet;
}

bool CheckCharacterSets(const Impl& impl, ErrorLog& errorlog)
{
    bool bValid = true;
    const Array1D<DcsCodeString>& terms = impl.m_vSpecificCharacterSet;
    for (uint32_t i = 0; i < terms.GetSize(); ++i) {
        if (CharacterSetOf(terms[i]) != SopCommonModule::enumUnknownSpecificCharacterSet)
            continue;
        DcsString message;
        FormatString(message, "SopCommonModule Invalid Specific Character Set Value=%s",
                     AttributeAccessDetail::ValueText(terms[i]).c_str());
        errorlog.AddError(DcsString("CS"), kCharacterSetTag, message);
        bValid = false;
    }
    return bValid;
}

constexpr MF::FieldHooks<Impl> kCharacterSetHooks = {nullptr, nullptr, nullptr, false, nullptr, &CheckCharacterSets};

// Reads take each value (required ones only when strict); writes write the mandatory
// values always and the optional UIDs when they are valid; checks are by attribute type.
#define ZORVA_SOP_FIELD(name, type, member, element, text, vr, attrType, write, hooks)                  \
    constexpr MF::FieldOf<Impl, type> name(&Impl::member,                                               \
                                           {0x0008, element, text, vr, attrType, MF::enumReadValue, write, \
                                            MF::enumValidateByType, {}},                         \
                                           hooks)

ZORVA_SOP_FIELD(kSopClassUID, DcsUniqueIdentifier, m_strSopClassUID, 0x0016, "SOP Class UID", "UI", MF::enumType1,
                MF::enumWriteTemplate, {});
ZORVA_SOP_FIELD(kSopInstanceUID, DcsUniqueIdentifier, m_strSopInstanceUID, 0x0018, "SOP Instance UID", "UI",
                MF::enumType1, MF::enumWriteTemplate, {});
ZORVA_SOP_FIELD(kSpecificCharacterSet, Array1D<DcsCodeString>, m_vSpecificCharacterSet, 0x0005,
                "Specific Character Set", "CS", MF::enumType3, MF::enumWriteTemplate, kCharacterSetHooks);
// The date is DA, as the dictionary answers for (0008,0012); its messages carry that VR.
ZORVA_SOP_FIELD(kCreationDate, DcsDate, m_creationDate, 0x0012, "Instance Creation Date", "DA", MF::enumType1,
                MF::enumWriteTemplate, {});
ZORVA_SOP_FIELD(kCreationTime, DcsTime, m_creationTime, 0x0013, "Instance Creation Time", "TM", MF::enumType1,
                MF::enumWriteTemplate, {});
ZORVA_SOP_FIELD(kInstanceCreatorUID, DcsUniqueIdentifier, m_strInstanceCreatorUID, 0x0014, "Instance Creator UID",
                "UI", MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_SOP_FIELD(kRelatedGeneralSopClassUID, DcsUniqueIdentifier, m_strRelatedGeneralSopClassUID, 0x001A,
                "Related General SOP Class UID", "UI", MF::enumType3, MF::enumWriteTemplateIfValid, {});
ZORVA_SOP_FIELD(kOriginalSpecializedSopClassUID, DcsUniqueIdentifier, m_strOriginalSpecializedSopClassUID, 0x001B,
                "Original Specialized SOP Class UID", "UI", MF::enumType3, MF::enumWriteTemplateIfValid, {});

#undef ZORVA_SOP_FIELD

constexpr const MF::Field<Impl>* kFields[] = {
    &kSopClassUID,        &kSopInstanceUID,      &kSpecificCharacterSet,           &kCreationDate,
    &kCreationTime,       &kInstanceCreatorUID,  &kRelatedGeneralSopClassUID,      &kOriginalSpecializedSopClassUID};
constexpr MF::FieldTable<Impl> kTable(kFields);

SopCommonModule::DICOS_VERSION VersionOf(const DcsString& strVersion)
{
    if (strVersion == GetDicosVersionV02())
        return SopCommonModule::enumV02;
    if (strVersion == GetDicosVersionV02A())
        return SopCommonModule::enumV02A;
    if (strVersion == GetDicosVersionV03())
        return SopCommonModule::enumV03;
    return SopCommonModule::enumUnknownDicosVersion;
}

const char* StatusText(SopCommonModule::INSTANCE_STATUS nStatus)
{
    switch (nStatus) {
    case SopCommonModule::enumStatusNotSpecified: return "NS";
    case SopCommonModule::enumStatusOriginal: return "OR";
    case SopCommonModule::enumStatusAuthorizedOriginal: return "AO";
    case SopCommonModule::enumStatusAuthorizedCopy: return "AC";
    default: return "";
    }
}

// "+HHMM" or "-HHMM" of an offset in seconds; leftover seconds are dropped.
DcsString TimezoneText(int32_t nSeconds)
{
    const long long nMagnitude = std::llabs(static_cast<long long>(nSeconds));
    DcsString text;
    FormatString(text, "%s%02d%02d", nSeconds < 0 ? "-" : "+", static_cast<int>(nMagnitude / 3600),
                 static_cast<int>((nMagnitude % 3600) / 60));
    return text;
}

// Parses "+HHMM" / "-HHMM"; false for any other form.
bool ParseTimezone(const DcsString& text, int32_t& nSeconds)
{
    const char* p = text.Get();
    if (!p || text.GetLength() != 5 || (p[0] != '+' && p[0] != '-'))
        return false;
    for (int i = 1; i < 5; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    const int32_t nHours = (p[1] - '0') * 10 + (p[2] - '0');
    const int32_t nMinutes = (p[3] - '0') * 10 + (p[4] - '0');
    nSeconds = (p[0] == '-' ? -1 : 1) * (nHours * 3600 + nMinutes * 60);
    return true;
}

// Reads every item of a present sequence into a fresh list of items (strict item
// reads); an absent sequence, or another attribute under its tag, keeps the list.
template <class T>
void ReadItems(AttributeManager& manager, const Tag& tag, Array1D<T>& items, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    FindValidAttribute<AttributeSequence>(tag, manager, pSequence, nullptr, errorlog);
    if (!pSequence)
        return;
    ErrorLogPathScope path(errorlog, tag);
    items.FreeMemory();
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0)
        return;
    if (nItems > UINT32_MAX || !items.SetSize(static_cast<uint32_t>(nItems), false)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return;
    }
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        if (AttributeManager* pItem = (*pSequence)[i])
            items[i].SetAttributes(*pItem, errorlog);
}

// Writes the items into a sequence made with exactly as many items; a sequence that
// cannot be made is left out without a message.
template <class T>
void WriteItems(AttributeManager& manager, const Tag& tag, Array1D<T>& items, ErrorLog& errorlog)
{
    if (items.GetSize() == 0)
        return;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(items.GetSize(), &manager))
        return;
    ErrorLogPathScope path(errorlog, tag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        if (AttributeManager* pItem = (*pSequence)[i])
            items[i].GetAttributes(*pItem, errorlog);
}

template <class T>
void CheckItems(AttributeManager& manager, const Tag& tag, Array1D<T>& items, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, tag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        items[i].IsValid(manager, errorlog);
}

// A list replaced only when every item passes its own check.
template <class T>
bool SetCheckedItems(Array1D<T>& stored, const Array1D<T>& items)
{
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        T item(items[i]);
        if (!item.IsValid())
            return false;
    }
    if (&stored != &items)
        stored = items;
    return true;
}

}  // namespace

SopCommonModule::SopCommonModule() = default;

SopCommonModule::SopCommonModule(const SopCommonModule& module) = default;

SopCommonModule::~SopCommonModule() = default;

SopCommonModule& SopCommonModule::operator=(const SopCommonModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool SopCommonModule::operator==(const SopCommonModule& module) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *module.m_pImpl;
    return kTable.Equal(a, b) && a.m_nDicosVersion == b.m_nDicosVersion &&
           a.m_nTimezoneOffset == b.m_nTimezoneOffset &&
           a.m_vContributingEquipment == b.m_vContributingEquipment && a.m_nStatus == b.m_nStatus &&
           a.m_vOriginalAttributes == b.m_vOriginalAttributes;
}

bool SopCommonModule::operator!=(const SopCommonModule& module) const
{
    return !(*this == module);
}

bool SopCommonModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool SopCommonModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool SopCommonModule::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    kTable.Read(impl, manager, errorlog, bStrict);

    // The version member follows the version text, read or kept.
    AttributeString* pAttribute = nullptr;
    GetAttributeValue<DcsString>(pAttribute, impl.m_strDicosVersion, TagInfo(kDicosVersionTag, "DICOS Version", "CS"),
                                 manager, nullptr, errorlog, bStrict, false);
    impl.m_nDicosVersion = VersionOf(impl.m_strDicosVersion);

    DcsShortString timezone;
    GetAttributeValue<DcsShortString>(pAttribute, timezone,
                                      TagInfo(kTimezoneTag, "Timezone Offset From UTC", "SH"), manager, nullptr,
                                      errorlog, false, false);
    if (!timezone.IsEmpty() && timezone.IsValid()) {
        int32_t nSeconds = 0;
        if (ParseTimezone(timezone, nSeconds)) {
            impl.m_nTimezoneOffset = nSeconds;
        } else {
            DcsString message;
            FormatString(message, "SopCommonModule Invalid Timezone Offset From UTC Value=%s",
                         AttributeAccessDetail::ValueText(timezone).c_str());
            errorlog.AddError(DcsString("SH"), kTimezoneTag, message);
        }
    }

    ReadItems(manager, kContributingEquipmentTag, impl.m_vContributingEquipment, errorlog);

    DcsCodeString status;
    const int nStatus = GetAttributeValue<DcsCodeString>(
        pAttribute, status, TagInfo(kInstanceStatusTag, "SOP Instance Status", "CS"), manager, nullptr, errorlog,
        false, false);
    if (nStatus == enumAttributeRead && !status.IsEmpty() && status.IsValid()) {
        int n = enumStatusNotSpecified;
        while (n <= enumStatusAuthorizedCopy && !(status == StatusText(static_cast<INSTANCE_STATUS>(n))))
            ++n;
        if (n <= enumStatusAuthorizedCopy) {
            impl.m_nStatus = static_cast<INSTANCE_STATUS>(n);
        } else {
            DcsString message;
            FormatString(message, "SopCommonModule invalid Instance Status %s",
                         AttributeAccessDetail::ValueText(status).c_str());
            errorlog.AddError(DcsString("CS"), kInstanceStatusTag, message);
        }
    }

    ReadItems(manager, kOriginalAttributesTag, impl.m_vOriginalAttributes, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    kTable.Write(impl, manager, errorlog);
    // Always the version this toolkit writes, whatever was read.
    SetAttributeValue<DcsCodeString>(DcsCodeString(GetCurrentDicosVersion()), kDicosVersionTag, manager,
                                     "DICOS Version", errorlog);
    if (impl.m_nTimezoneOffset != 0) {
        const DcsShortString timezone(TimezoneText(impl.m_nTimezoneOffset));
        if (!timezone.IsEmpty() && timezone.IsValid())
            SetAttributeValue<DcsShortString>(timezone, kTimezoneTag, manager, "Timezone Offset From UTC", errorlog);
    }
    WriteItems(manager, kContributingEquipmentTag, impl.m_vContributingEquipment, errorlog);
    if (impl.m_nStatus != enumUnknownInstanceStatus)
        SetAttributeValue<DcsCodeString>(DcsCodeString(StatusText(impl.m_nStatus)), kInstanceStatusTag, manager,
                                         "SOP Instance Status", errorlog);
    WriteItems(manager, kOriginalAttributesTag, impl.m_vOriginalAttributes, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    kTable.Validate(impl, errorlog);
    if (impl.m_nDicosVersion < enumV02 || impl.m_nDicosVersion > enumV03) {
        DcsString message;
        FormatString(message, "SopCommonModule %s has bad value Value=%s", "DICOS Version",
                     AttributeAccessDetail::ValueText(impl.m_strDicosVersion).c_str());
        errorlog.AddError(DcsString("CS"), kDicosVersionTag, message);
    }
    if (std::llabs(static_cast<long long>(impl.m_nTimezoneOffset)) > kOneDay) {
        DcsString message;
        FormatString(message, "SopCommonModule Timezone Offset From UTC must be < 1 day %d",
                     static_cast<int>(impl.m_nTimezoneOffset));
        errorlog.AddError(DcsString("SH"), kTimezoneTag, message);
    }
    CheckItems(manager, kContributingEquipmentTag, impl.m_vContributingEquipment, errorlog);
    CheckItems(manager, kOriginalAttributesTag, impl.m_vOriginalAttributes, errorlog);
    return errorlog.NumErrors() == nErrors;
}

void SopCommonModule::FreeMemory()
{
    Impl& impl = *m_pImpl;
    kTable.Free(impl);
    impl.m_nDicosVersion = enumV03;
    impl.m_strDicosVersion = GetCurrentDicosVersion();
    impl.m_nTimezoneOffset = 0;
    impl.m_vContributingEquipment.FreeMemory();
    impl.m_nStatus = enumUnknownInstanceStatus;
    impl.m_vOriginalAttributes.FreeMemory();
}

bool SopCommonModule::SetSopClassUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strSopClassUID = strUID;
    return true;
}

DcsString SopCommonModule::GetSopClassUID() const
{
    return DcsString(m_pImpl->m_strSopClassUID);
}

DcsUniqueIdentifier& SopCommonModule::GetSopClassUIDRef()
{
    return m_pImpl->m_strSopClassUID;
}

bool SopCommonModule::SetSopInstanceUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strSopInstanceUID = strUID;
    return true;
}

DcsString SopCommonModule::GetSopInstanceUID() const
{
    return DcsString(m_pImpl->m_strSopInstanceUID);
}

bool SopCommonModule::SetSpecificCharacterSet(const Array1D<SPECIFIC_CHARACTER_SET>& vCharacterSets)
{
    Array1D<DcsCodeString> terms;
    for (uint32_t i = 0; i < vCharacterSets.GetSize(); ++i) {
        const int n = static_cast<int>(vCharacterSets[i]);
        if (n < 0 || n >= kCharacterSetCount || !terms.Add(DcsCodeString(kCharacterSetTerms[n])))
            return false;  // not a member of the enumeration
    }
    m_pImpl->m_vSpecificCharacterSet = terms;
    return true;
}

bool SopCommonModule::GetSpecificCharacterSet(Array1D<SPECIFIC_CHARACTER_SET>& vCharacterSets) const
{
    const Array1D<DcsCodeString>& terms = m_pImpl->m_vSpecificCharacterSet;
    vCharacterSets.FreeMemory();
    if (terms.GetSize() != 0 && !vCharacterSets.SetSize(terms.GetSize(), false))
        return false;
    for (uint32_t i = 0; i < terms.GetSize(); ++i)
        vCharacterSets[i] = CharacterSetOf(terms[i]);
    return true;
}

bool SopCommonModule::GetSpecificCharacterSet(Array1D<DcsCodeString>& vCharacterSets) const
{
    if (&vCharacterSets != &m_pImpl->m_vSpecificCharacterSet)
        vCharacterSets = m_pImpl->m_vSpecificCharacterSet;
    return true;
}

Array1D<DcsCodeString>& SopCommonModule::GetSpecificCharacterSet()
{
    return m_pImpl->m_vSpecificCharacterSet;
}

bool SopCommonModule::DeleteSpecificCharacterSet()
{
    m_pImpl->m_vSpecificCharacterSet.FreeMemory();
    return true;
}

bool SopCommonModule::SetSopInstanceCreationDateAndTime(const DcsDate& date, const DcsTime& time)
{
    if (!date.IsValid() || !time.IsValid())
        return false;
    m_pImpl->m_creationDate = date;
    m_pImpl->m_creationTime = time;
    return true;
}

DcsDate SopCommonModule::GetSopInstanceCreationDate() const
{
    return m_pImpl->m_creationDate;
}

DcsTime SopCommonModule::GetSopInstanceCreationTime() const
{
    return m_pImpl->m_creationTime;
}

#define ZORVA_SOP_UID(Name, member)                                         \
    bool SopCommonModule::Set##Name(const DcsUniqueIdentifier& strUID)      \
    {                                                                       \
        if (!strUID.IsValid())                                              \
            return false;                                                   \
        m_pImpl->member = strUID;                                           \
        return true;                                                        \
    }                                                                       \
    DcsString SopCommonModule::Get##Name() const { return DcsString(m_pImpl->member); } \
    bool SopCommonModule::Delete##Name()                                    \
    {                                                                       \
        m_pImpl->member.FreeMemory();                                       \
        return true;                                                        \
    }

ZORVA_SOP_UID(InstanceCreatorUID, m_strInstanceCreatorUID)
ZORVA_SOP_UID(RelatedGeneralSopClassUID, m_strRelatedGeneralSopClassUID)
ZORVA_SOP_UID(OriginalSpecializedSopClassUID, m_strOriginalSpecializedSopClassUID)

#undef ZORVA_SOP_UID

bool SopCommonModule::SetDicosVersion(DICOS_VERSION nVersion)
{
    if (nVersion == enumUnknownDicosVersion)
        return false;
    m_pImpl->m_nDicosVersion = nVersion;
    return true;
}

SopCommonModule::DICOS_VERSION SopCommonModule::GetDicosVersion() const
{
    return m_pImpl->m_nDicosVersion;
}

DcsString SopCommonModule::GetDicosVersionAsText() const
{
    switch (m_pImpl->m_nDicosVersion) {
    case enumV02: return GetDicosVersionV02();
    case enumV02A: return GetDicosVersionV02A();
    case enumV03: return GetDicosVersionV03();
    default: break;
    }
    return m_pImpl->m_nDicosVersion > enumV03 ? GetCurrentDicosVersion() : DcsString("");
}

bool SopCommonModule::SetTimezoneOffsetFromUTC(int32_t nSeconds)
{
    if (std::llabs(static_cast<long long>(nSeconds)) > kOneDay)
        return false;
    m_pImpl->m_nTimezoneOffset = nSeconds;
    return true;
}

int32_t SopCommonModule::GetTimezoneOffsetFromUTC() const
{
    return m_pImpl->m_nTimezoneOffset;
}

DcsString SopCommonModule::GetTimezoneOffsetFromUTCAsText() const
{
    return TimezoneText(m_pImpl->m_nTimezoneOffset);
}

bool SopCommonModule::DeleteTimezoneOffsetFromUTC()
{
    m_pImpl->m_nTimezoneOffset = 0;
    return true;
}

bool SopCommonModule::SetContributingEquipment(const Array1D<ContributingEquipment>& vEquipment)
{
    return SetCheckedItems(m_pImpl->m_vContributingEquipment, vEquipment);
}

bool SopCommonModule::GetContributingEquipment(Array1D<ContributingEquipment>& vEquipment) const
{
    if (&vEquipment != &m_pImpl->m_vContributingEquipment)
        vEquipment = m_pImpl->m_vContributingEquipment;
    return true;
}

Array1D<SopCommonModule::ContributingEquipment>& SopCommonModule::GetContributingEquipment()
{
    return m_pImpl->m_vContributingEquipment;
}

bool SopCommonModule::DeleteContributingEquipment()
{
    m_pImpl->m_vContributingEquipment.FreeMemory();
    return true;
}

bool SopCommonModule::SetSopInstanceStatus(INSTANCE_STATUS nStatus)
{
    m_pImpl->m_nStatus = nStatus;
    return true;
}

SopCommonModule::INSTANCE_STATUS SopCommonModule::GetSopInstanceStatus() const
{
    return m_pImpl->m_nStatus;
}

DcsString SopCommonModule::GetSopInstanceStatusAsText() const
{
    return DcsString(StatusText(m_pImpl->m_nStatus));
}

bool SopCommonModule::DeleteSopInstanceStatus()
{
    m_pImpl->m_nStatus = enumUnknownInstanceStatus;
    return true;
}

bool SopCommonModule::SetOriginalAttributes(const Array1D<OriginalAttribute>& vAttributes)
{
    return SetCheckedItems(m_pImpl->m_vOriginalAttributes, vAttributes);
}

bool SopCommonModule::GetOriginalAttributes(Array1D<OriginalAttribute>& vAttributes) const
{
    if (&vAttributes != &m_pImpl->m_vOriginalAttributes)
        vAttributes = m_pImpl->m_vOriginalAttributes;
    return true;
}

Array1D<SopCommonModule::OriginalAttribute>& SopCommonModule::GetOriginalAttributes()
{
    return m_pImpl->m_vOriginalAttributes;
}

bool SopCommonModule::DeleteOriginalAttributes()
{
    m_pImpl->m_vOriginalAttributes.FreeMemory();
    return true;
}

}  // namespace ZORVA
