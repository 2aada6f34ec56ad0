// The non-template parts of the module field tables: messages and value texts.
#include "modules/ModuleFields.h"

#include <cstring>

#include "dicosfile/AttributeHelpers.h"

namespace ZORVA {
namespace ModuleFields {

static_assert(int(enumType1) == int(ZORVA::enumType1) && int(enumType1C) == int(ZORVA::enumType1C) &&
                  int(enumType2) == int(ZORVA::enumType2) && int(enumType2C) == int(ZORVA::enumType2C) &&
                  int(enumType3) == int(ZORVA::enumType3),
              "field types number as the attribute types");

namespace Detail {

std::string ValueOps<DcsDateTime>::Text(const DcsDateTime& value)
{
    DcsString text;
    if (!value.Get(text))
        return std::string();
    return AttributeAccessDetail::ValueText(text);
}

bool ValueOps<DcsPersonName>::IsEmpty(const DcsPersonName& value)
{
    DcsString text;
    return !value.Get(text) || text.IsEmpty();
}

std::string ValueOps<DcsPersonName>::Text(const DcsPersonName& value)
{
    DcsString text;
    if (!value.Get(text))
        return std::string();
    return AttributeAccessDetail::ValueText(text);
}

void LogFieldText(ErrorLog& errorlog, const FieldSpec& spec, const char* pText)
{
    errorlog.AddError(DcsString(spec.pVR), spec.nGroup, spec.nElement, DcsString(pText ? pText : ""));
}

void LogFieldFormat(ErrorLog& errorlog, const FieldSpec& spec, const char* pFormat, const std::string& argument)
{
    if (!pFormat) {
        LogFieldText(errorlog, spec, spec.pName);
        return;
    }
    DcsString message;
    FormatString(message, pFormat, argument.c_str());
    errorlog.AddError(DcsString(spec.pVR), spec.nGroup, spec.nElement, message);
}

bool ReadPresentText(AttributeManager& manager, const Tag& tag, DcsString& text)
{
    if (!manager.HasAttribute(tag))
        return false;
    text = "";
    AttributeString* pAttribute = nullptr;
    if (manager.FindAttribute(tag, pAttribute, false) && pAttribute && pAttribute->GetSize() > 0) {
        const DcsString* pValue = (*pAttribute)[0];
        if (pValue && pValue->Get())
            text = pValue->Get();  // a value held as wide text gives an empty text
    }
    return true;
}

bool ReadFirstValueText(AttributeManager& manager, const Tag& tag, DcsString& text)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindAttribute(tag, pAttribute, false) || !pAttribute)
        return false;
    if (pAttribute->GetSize() == 0)
        text.FreeMemory();
    else
        pAttribute->GetValue(text);  // a value that cannot be copied is not reported
    return true;
}

bool WriteUncheckedText(AttributeManager& manager, const Tag& tag, const char* pVR, const DcsString& text)
{
    for (int nVR = AttributeString::enumAE; nVR <= AttributeString::enumUT; ++nVR) {
        const char* pText = AttributeString::ImplAttributeString::GetVRText(static_cast<AttributeString::STRING_VR>(nVR));
        if (!pVR || !pText || std::strcmp(pVR, pText) != 0)
            continue;
        AttributeString* pAttribute = nullptr;
        return manager.FindOrCreateAttribute(tag, pAttribute, true, false) && pAttribute &&
               pAttribute->SetValue(text, static_cast<AttributeString::STRING_VR>(nVR));
    }
    return false;  // no text VR
}

namespace {
TagInfo SpecTagInfo(const FieldSpec& spec)
{
    return TagInfo(Tag(spec.nGroup, spec.nElement), spec.pName, spec.pVR);
}
ATTRIBUTE_TYPE AttributeType(const FieldSpec& spec)
{
    return static_cast<ATTRIBUTE_TYPE>(static_cast<int>(spec.nType));  // the same five codes in the same order
}
}  // namespace

bool ValidateByType(const DcsString& value, const FieldSpec& spec, ErrorLog& errorlog)
{
    return ValidateAttributeValue(value, AttributeType(spec), SpecTagInfo(spec), errorlog);
}

bool ValidateByType(const DcsDateTime& value, const FieldSpec& spec, ErrorLog& errorlog)
{
    return ValidateAttributeValue(value, AttributeType(spec), SpecTagInfo(spec), errorlog);
}

}  // namespace Detail
}  // namespace ModuleFields
}  // namespace ZORVA
