// The non-template parts of the module field tables: messages and value texts.
#include "modules/ModuleFields.h"

#include "core/ValueRepresentation.h"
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
    AttributeString::STRING_VR nVR;
    switch (VRFromText(pVR)) {
    case VR::AE: nVR = AttributeString::enumAE; break;
    case VR::AS: nVR = AttributeString::enumAS; break;
    case VR::CS: nVR = AttributeString::enumCS; break;
    case VR::DA: nVR = AttributeString::enumDA; break;
    case VR::DS: nVR = AttributeString::enumDS; break;
    case VR::DT: nVR = AttributeString::enumDT; break;
    case VR::IS: nVR = AttributeString::enumIS; break;
    case VR::LO: nVR = AttributeString::enumLO; break;
    case VR::LT: nVR = AttributeString::enumLT; break;
    case VR::PN: nVR = AttributeString::enumPN; break;
    case VR::SH: nVR = AttributeString::enumSH; break;
    case VR::ST: nVR = AttributeString::enumST; break;
    case VR::TM: nVR = AttributeString::enumTM; break;
    case VR::UI: nVR = AttributeString::enumUI; break;
    case VR::UT: nVR = AttributeString::enumUT; break;
    default: return false;  // no text VR
    }
    AttributeString* pAttribute = nullptr;
    return manager.FindOrCreateAttribute(tag, pAttribute, true, false) && pAttribute &&
           pAttribute->SetValue(text, nVR);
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
