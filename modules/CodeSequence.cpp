// CodeSequence on its field table: Code Value and Code Meaning.
#include "modules/CodeSequence.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class CodeSequence::ImplCodeSequence {
public:
    DcsShortString m_strCodeValue;   // (0008,0100)
    DcsLongString m_strCodeMeaning;  // (0008,0104)
};

namespace {

using namespace ModuleFields;
typedef CodeSequence::ImplCodeSequence Impl;

constexpr FieldOf<Impl, DcsShortString> kCodeValue(
    &Impl::m_strCodeValue,
    {0x0008, 0x0100, "Code Value", "SH", enumType1, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "CodeSequence::CodeValue", nullptr, "CodeSequence: Code Value (VR=SH) is invalid or empty [%s]"}});
constexpr FieldOf<Impl, DcsLongString> kCodeMeaning(
    &Impl::m_strCodeMeaning,
    {0x0008, 0x0104, "Code Meaning", "LO", enumType1, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "CodeSequence::CodeMeaning", nullptr,
      "CodeSequence: Code Meaning (VR=LO) is invalid or empty [%s]"}});
constexpr const Field<Impl>* kFields[] = {&kCodeValue, &kCodeMeaning};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

CodeSequence::CodeSequence() = default;
CodeSequence::CodeSequence(const CodeSequence& entry) = default;
CodeSequence& CodeSequence::operator=(const CodeSequence& entry) = default;
CodeSequence::~CodeSequence() = default;

bool CodeSequence::operator==(const CodeSequence& entry) const
{
    return IsCommonEqual(entry) && kTable.Equal(*m_pCode, *entry.m_pCode);
}

bool CodeSequence::operator!=(const CodeSequence& entry) const
{
    return !(*this == entry);
}

bool CodeSequence::ReadCode(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Read(*m_pCode, manager, errorlog, bStrict);
    ReadCommon(manager, errorlog, bStrict);
    return errorlog.NumErrors() == nErrors;
}

bool CodeSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCode(manager, errorlog, true);
}

bool CodeSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadCode(manager, errorlog, false);
}

bool CodeSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Write(*m_pCode, manager, errorlog);
    WriteCommon(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool CodeSequence::GetAttributes(AttributeSequence& sequence, ErrorLog& errorlog)
{
    if (sequence.GetNumberOfItems() != 1 && !sequence.Allocate(1, nullptr))
        return false;
    AttributeManager* pItem = sequence[0];
    return pItem && GetAttributes(*pItem, errorlog);
}

bool CodeSequence::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Validate(*m_pCode, errorlog);
    CheckCommon(errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool CodeSequence::IsValid()
{
    AttributeManager manager;
    ErrorLog errorlog;
    return IsValid(manager, errorlog);
}

void CodeSequence::FreeMemory()
{
    FreeCommon();
    kTable.Free(*m_pCode);
}

bool CodeSequence::IsEmpty() const
{
    return IsCommonEmpty() && kTable.IsEmpty(*m_pCode);
}

bool CodeSequence::SetCodeValue(const DcsShortString& strCodeValue)
{
    if (!strCodeValue.IsValid())
        return false;
    m_pCode->m_strCodeValue = strCodeValue;
    return true;
}

bool CodeSequence::SetCodeMeaning(const DcsLongString& strCodeMeaning)
{
    if (!strCodeMeaning.IsValid())
        return false;
    m_pCode->m_strCodeMeaning = strCodeMeaning;
    return true;
}

DcsShortString CodeSequence::GetCodeValue() const
{
    return m_pCode->m_strCodeValue;
}

DcsLongString CodeSequence::GetCodeMeaning() const
{
    return m_pCode->m_strCodeMeaning;
}

}  // namespace ZORVA
