// ExtendedCodeSequence on its field table: Extended Code Value and Extended Code Meaning.
#include "modules/ExtendedCodeSequence.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class ExtendedCodeSequence::ImplExtendedCodeSequence {
public:
    DcsLongString m_strCodeValue;  // (0008,0101)
    DcsLongText m_strCodeMeaning;  // (0008,0108)
};

namespace {

using namespace ModuleFields;
typedef ExtendedCodeSequence::ImplExtendedCodeSequence Impl;

constexpr FieldOf<Impl, DcsLongString> kCodeValue(
    &Impl::m_strCodeValue,
    {0x0008, 0x0101, "Extended Code Value", "LO", enumType1, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "ExtendedCodeSequence::CodeValue", nullptr, "ExtendedCodeSequence: Code Value is required."}});
constexpr FieldOf<Impl, DcsLongText> kCodeMeaning(
    &Impl::m_strCodeMeaning,
    {0x0008, 0x0108, "Extended Code Meaning", "LT", enumType1, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "ExtendedCodeSequence::CodeMeaning", nullptr,
      "ExtendedCodeSequence: Code Meaning is required."}});
constexpr const Field<Impl>* kFields[] = {&kCodeValue, &kCodeMeaning};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

ExtendedCodeSequence::ExtendedCodeSequence() = default;
ExtendedCodeSequence::ExtendedCodeSequence(const ExtendedCodeSequence& entry) = default;
ExtendedCodeSequence& ExtendedCodeSequence::operator=(const ExtendedCodeSequence& entry) = default;
ExtendedCodeSequence::~ExtendedCodeSequence() = default;

bool ExtendedCodeSequence::operator==(const ExtendedCodeSequence& entry) const
{
    return IsCommonEqual(entry) && kTable.Equal(*m_pCode, *entry.m_pCode);
}

bool ExtendedCodeSequence::operator!=(const ExtendedCodeSequence& entry) const
{
    return !(*this == entry);
}

bool ExtendedCodeSequence::ReadCode(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Read(*m_pCode, manager, errorlog, bStrict);
    ReadCommon(manager, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool ExtendedCodeSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCode(manager, errorlog, true);
}

bool ExtendedCodeSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCode(manager, errorlog, false);
}

bool ExtendedCodeSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Write(*m_pCode, manager, errorlog);
    WriteCommon(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ExtendedCodeSequence::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Validate(*m_pCode, errorlog);
    CheckCommon(errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool ExtendedCodeSequence::IsValid()
{
    AttributeManager manager;
    ErrorLog errorlog;
    return IsValid(manager, errorlog);
}

void ExtendedCodeSequence::FreeMemory()
{
    FreeCommon();
    kTable.Free(*m_pCode);
}

bool ExtendedCodeSequence::IsEmpty() const
{
    return IsCommonEmpty() && kTable.IsEmpty(*m_pCode);
}

bool ExtendedCodeSequence::SetCodeValue(const DcsLongString& strCodeValue)
{
    if (!strCodeValue.IsValid())
        return false;
    m_pCode->m_strCodeValue = strCodeValue;
    return true;
}

bool ExtendedCodeSequence::SetCodeMeaning(const DcsLongText& strCodeMeaning)
{
    if (!strCodeMeaning.IsValid())
        return false;
    m_pCode->m_strCodeMeaning = strCodeMeaning;
    return true;
}

DcsLongString ExtendedCodeSequence::GetCodeValue() const
{
    return m_pCode->m_strCodeValue;
}

DcsLongText ExtendedCodeSequence::GetCodeMeaning() const
{
    return m_pCode->m_strCodeMeaning;
}

}  // namespace ZORVA
