// The common part of coded entries, on two field tables over one record: the reads
// take the values in one order, the write and the check in another.
#include "modules/CodeSequenceCommon.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class CodeSequenceCommon::ImplCodeSequenceCommon {
public:
    DcsShortString m_strSchemeDesignator;     // (0008,0102)
    DcsShortString m_strSchemeVersion;        // (0008,0103)
    DcsCodeString m_strContextID;             // (0008,010F)
    DcsCodeString m_strMappingResource;       // (0008,0105)
    DcsDateTime m_dtGroupVersion;             // (0008,0106)
    EXTENSION_FLAG m_nExtensionFlag = enumUnknownExtensionFlag;  // (0008,010B)
    DcsDateTime m_dtGroupLocalVersion;        // (0008,0107)
    DcsUniqueIdentifier m_strExtensionCreator;  // (0008,010D)
};

namespace {

using namespace ModuleFields;
typedef CodeSequenceCommon::ImplCodeSequenceCommon Impl;

// A context identifier counts as set when it is not empty and a valid code string.
bool ContextSet(const Impl& record)
{
    return !record.m_strContextID.IsEmpty() && record.m_strContextID.IsValid();
}

bool Extended(const Impl& record)
{
    return record.m_nExtensionFlag == CodeSequenceCommon::enumExtended;
}

std::string ContextText(const Impl& record)
{
    return AttributeAccessDetail::ValueText(record.m_strContextID);
}

// The flag travels as "Y" or "N"; any other text reads as not set.
struct ExtensionFlagText {
    typedef DcsCodeString ReadAs;
    typedef DcsCodeString WriteAs;
    static void Load(const DcsCodeString& text, CodeSequenceCommon::EXTENSION_FLAG& nFlag)
    {
        if (text == "Y")
            nFlag = CodeSequenceCommon::enumExtended;
        else if (text == "N")
            nFlag = CodeSequenceCommon::enumNotExtended;
        else
            nFlag = CodeSequenceCommon::enumUnknownExtensionFlag;
    }
    static void Save(const CodeSequenceCommon::EXTENSION_FLAG& nFlag, DcsCodeString& text)
    {
        text = nFlag == CodeSequenceCommon::enumExtended ? "Y" : nFlag == CodeSequenceCommon::enumNotExtended ? "N" : "";
    }
};

constexpr FieldHooks<Impl> kWhenContext = {nullptr, &ContextSet, &ContextText, false};
constexpr FieldHooks<Impl> kWhenExtended = {nullptr, &Extended, nullptr, false};

constexpr FieldOf<Impl, DcsShortString> kSchemeDesignator(
    &Impl::m_strSchemeDesignator,
    {0x0008, 0x0102, "Scheme Designator", "SH", enumType1, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "CodeSequence::SchemeDesignator", nullptr, "CodeSequence: Scheme Designator is required."}});
constexpr FieldOf<Impl, DcsShortString> kSchemeVersion(
    &Impl::m_strSchemeVersion,
    {0x0008, 0x0103, "Scheme Version", "SH", enumType3, enumReadValue, enumWriteReplace, enumValidateNone, {}});
constexpr FieldOf<Impl, DcsCodeString> kContextIDRead(
    &Impl::m_strContextID,
    {0x0008, 0x010F, "Context Identifier", "CS", enumType3, enumReadValue, enumWriteNone, enumValidateNone, {}});
constexpr FieldOf<Impl, DcsCodeString> kMappingResource(
    &Impl::m_strMappingResource,
    {0x0008, 0x0105, "Mapping Resource", "CS", enumType1C, enumReadValue, enumWriteReplace, enumValidateNotEmpty,
     {nullptr, nullptr, "CodeSequence::MappingResource", nullptr,
      "CodeSequence: Mapping Resource is required if Context ID is given. CID=%s"}},
    kWhenContext);
constexpr FieldOf<Impl, DcsDateTime, DateTimeFromText> kGroupVersion(
    &Impl::m_dtGroupVersion,
    {0x0008, 0x0106, "Group Version", "DT", enumType1C, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "CodeSequence::GroupVersion", nullptr,
      "CodeSequence: Context Group Version is required if Context ID is given. CID=%s"}},
    kWhenContext);
// Written last of the three, only when the context identifier is set and nothing failed.
constexpr FieldOf<Impl, DcsCodeString> kContextIDWrite(
    &Impl::m_strContextID,
    {0x0008, 0x010F, "Context Identifier", "CS", enumType1C, enumReadNone, enumWriteReplace, enumValidateNone,
     {nullptr, nullptr, "CodeSequence::ContextID"}},
    {nullptr, &ContextSet, nullptr, true});
constexpr FieldOf<Impl, CodeSequenceCommon::EXTENSION_FLAG, ExtensionFlagText> kExtensionFlagRead(
    &Impl::m_nExtensionFlag,
    {0x0008, 0x010B, "Extension Flag", "CS", enumType3, enumReadValue, enumWriteNone, enumValidateNone, {}});
constexpr FieldOf<Impl, DcsDateTime, DateTimeFromText> kGroupLocalVersion(
    &Impl::m_dtGroupLocalVersion,
    {0x0008, 0x0107, "Group Local Version", "DT", enumType1C, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "CodeSequence::GroupLocalVersion", nullptr,
      "CodeSequence: Group Local Version is required if Extension Flag is YES"}},
    kWhenExtended);
constexpr FieldOf<Impl, DcsUniqueIdentifier> kExtensionCreator(
    &Impl::m_strExtensionCreator,
    {0x0008, 0x010D, "Extension Creator", "UI", enumType1C, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "CodeSequence::ExtentionCreatorUID", nullptr,
      "CodeSequence: Extension Creator is required if Extension Flag is YES"}},
    kWhenExtended);
// "Y", written only when the local version and the creator were written and nothing failed.
constexpr FieldOf<Impl, CodeSequenceCommon::EXTENSION_FLAG, ExtensionFlagText> kExtensionFlagWrite(
    &Impl::m_nExtensionFlag,
    {0x0008, 0x010B, "Extension Flag", "CS", enumType1C, enumReadNone, enumWriteReplace, enumValidateNone,
     {nullptr, nullptr, "CodeSequence::ExtensionFlag"}},
    {nullptr, &Extended, nullptr, true});

// Reads, comparison, release and emptiness: every value once, in reading order.
constexpr const Field<Impl>* kReadFields[] = {&kSchemeDesignator, &kSchemeVersion, &kContextIDRead,
                                              &kMappingResource,  &kGroupVersion,  &kExtensionFlagRead,
                                              &kGroupLocalVersion, &kExtensionCreator};
constexpr FieldTable<Impl> kReadTable(kReadFields);
// Write and check.
constexpr const Field<Impl>* kWriteFields[] = {&kSchemeDesignator,  &kSchemeVersion,    &kMappingResource,
                                               &kGroupVersion,      &kContextIDWrite,   &kGroupLocalVersion,
                                               &kExtensionCreator, &kExtensionFlagWrite};
constexpr FieldTable<Impl> kWriteTable(kWriteFields);

}  // namespace

CodeSequenceCommon::CodeSequenceCommon() = default;
CodeSequenceCommon::CodeSequenceCommon(const CodeSequenceCommon& entry) = default;
CodeSequenceCommon& CodeSequenceCommon::operator=(const CodeSequenceCommon& entry) = default;
CodeSequenceCommon::~CodeSequenceCommon() = default;

bool CodeSequenceCommon::operator==(const CodeSequenceCommon& entry) const
{
    return IsCommonEqual(entry);
}

bool CodeSequenceCommon::operator!=(const CodeSequenceCommon& entry) const
{
    return !(*this == entry);
}

bool CodeSequenceCommon::ReadCommon(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    return static_cast<bool>(kReadTable.Read(*m_pCommon, manager, errorlog, bStrict));
}

bool CodeSequenceCommon::WriteCommon(AttributeManager& manager, ErrorLog& errorlog) const
{
    return kWriteTable.Write(*m_pCommon, manager, errorlog).AllFieldsOk();
}

bool CodeSequenceCommon::CheckCommon(ErrorLog& errorlog) const
{
    return static_cast<bool>(kWriteTable.Validate(*m_pCommon, errorlog));
}

void CodeSequenceCommon::FreeCommon()
{
    kReadTable.Free(*m_pCommon);
}

bool CodeSequenceCommon::IsCommonEmpty() const
{
    return kReadTable.IsEmpty(*m_pCommon);
}

bool CodeSequenceCommon::IsCommonEqual(const CodeSequenceCommon& entry) const
{
    return kReadTable.Equal(*m_pCommon, *entry.m_pCommon);
}

bool CodeSequenceCommon::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCommon(manager, errorlog, true);
}

bool CodeSequenceCommon::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return WriteCommon(manager, errorlog);
}

bool CodeSequenceCommon::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCommon(manager, errorlog, false);
}

bool CodeSequenceCommon::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return CheckCommon(errorlog);
}

bool CodeSequenceCommon::IsValid()
{
    AttributeManager manager;
    ErrorLog errorlog;
    return IsValid(manager, errorlog);
}

void CodeSequenceCommon::FreeMemory()
{
    FreeCommon();
}

bool CodeSequenceCommon::IsEmpty() const
{
    return IsCommonEmpty();
}

bool CodeSequenceCommon::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    if (strDesignator.IsEmpty() || !strDesignator.IsValid())
        return false;
    m_pCommon->m_strSchemeDesignator = strDesignator;
    return true;
}

bool CodeSequenceCommon::SetContextID(const DcsCodeString& strContextID)
{
    if (!strContextID.IsValid())
        return false;
    m_pCommon->m_strContextID = strContextID;
    return true;
}

bool CodeSequenceCommon::SetContextID(const DcsCodeString& strContextID, const DcsCodeString& strMappingResource,
                                      const DcsDateTime& dtGroupVersion)
{
    if (!strContextID.IsValid() || !strMappingResource.IsValid() || !dtGroupVersion.IsValid())
        return false;
    m_pCommon->m_strContextID = strContextID;
    m_pCommon->m_strMappingResource = strMappingResource;
    m_pCommon->m_dtGroupVersion = dtGroupVersion;
    return true;
}

bool CodeSequenceCommon::DeleteContextID()
{
    m_pCommon->m_strContextID.FreeMemory();
    return true;
}

DcsShortString CodeSequenceCommon::GetSchemeDesignator() const
{
    return m_pCommon->m_strSchemeDesignator;
}

bool CodeSequenceCommon::SetSchemeVersion(const DcsShortString& strVersion)
{
    if (!strVersion.IsValid())
        return false;
    m_pCommon->m_strSchemeVersion = strVersion;
    return true;
}

DcsShortString CodeSequenceCommon::GetSchemeVersion() const
{
    return m_pCommon->m_strSchemeVersion;
}

DcsCodeString CodeSequenceCommon::GetContextID() const
{
    return m_pCommon->m_strContextID;
}

bool CodeSequenceCommon::SetMappingResource(const DcsCodeString& strMappingResource)
{
    if (!strMappingResource.IsValid())
        return false;
    m_pCommon->m_strMappingResource = strMappingResource;
    return true;
}

DcsCodeString CodeSequenceCommon::GetMappingResource() const
{
    return m_pCommon->m_strMappingResource;
}

bool CodeSequenceCommon::SetGroupVersion(const DcsDateTime& dtVersion)
{
    if (!dtVersion.IsValid())
        return false;
    m_pCommon->m_dtGroupVersion = dtVersion;
    return true;
}

DcsDateTime CodeSequenceCommon::GetGroupVersion() const
{
    return m_pCommon->m_dtGroupVersion;
}

bool CodeSequenceCommon::SetExtensionFlag(EXTENSION_FLAG nFlag)
{
    m_pCommon->m_nExtensionFlag = nFlag;
    return true;
}

CodeSequenceCommon::EXTENSION_FLAG CodeSequenceCommon::GetExtensionFlag() const
{
    return m_pCommon->m_nExtensionFlag;
}

DcsCodeString CodeSequenceCommon::GetExtensionFlagText() const
{
    DcsCodeString text;
    ExtensionFlagText::Save(m_pCommon->m_nExtensionFlag, text);
    return text;
}

bool CodeSequenceCommon::SetGroupLocalVersion(const DcsDateTime& dtVersion)
{
    if (!dtVersion.IsValid())
        return false;
    m_pCommon->m_dtGroupLocalVersion = dtVersion;
    return true;
}

DcsDateTime CodeSequenceCommon::GetGroupLocalVersion() const
{
    return m_pCommon->m_dtGroupLocalVersion;
}

bool CodeSequenceCommon::SetExtensionCreatorUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pCommon->m_strExtensionCreator = strUID;
    return true;
}

DcsUniqueIdentifier CodeSequenceCommon::GetExtensionCreatorUID() const
{
    return m_pCommon->m_strExtensionCreator;
}

}  // namespace ZORVA
