// The non-template parts of the attribute access templates: path scopes, the fixed
// single- and two-value look-ups, and the message helpers.
#include "modules/AttributeAccess.h"

#include <cstdio>

#include "dicosfile/Dictionary.h"

namespace ZORVA {

ErrorLogPathScope::ErrorLogPathScope(ErrorLog& errorlog, const Tag& tag)
    : m_pErrorLog(errorlog.PushPath(tag) ? &errorlog : nullptr)
{
}

ErrorLogPathScope::ErrorLogPathScope(ErrorLog* pErrorLog) : m_pErrorLog(pErrorLog) {}

ErrorLogPathScope::~ErrorLogPathScope()
{
    if (m_pErrorLog)
        m_pErrorLog->PopPath();
}

namespace AttributeAccessDetail {

const char* NameOf(const char* pName, const TagInfo& tagInfo)
{
    if (pName)
        return pName;
    return tagInfo.GetName() ? tagInfo.GetName() : "";
}

std::string NameOrTag(const char* pName, const Tag& tag)
{
    if (pName)
        return pName;
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "(%.4X,%.4X)", unsigned(tag.GetGroup()), unsigned(tag.GetElement()));
    return buffer;
}

DcsString DictionaryVR(const Tag& tag, AttributeManager& manager)
{
    DcsString strVR;
    if (!LookupVR(tag, strVR, &manager))
        strVR = "";
    return strVR;
}

void LogError(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pFormat, const char* pArgument)
{
    DcsString message;
    FormatString(message, pFormat, pArgument ? pArgument : "");
    errorlog.AddError(vr, tag, message);
}

void LogWarning(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pFormat,
                const char* pArgument)
{
    DcsString message;
    FormatString(message, pFormat, pArgument ? pArgument : "");
    errorlog.AddWarning(vr, tag, message);
}

void LogText(ErrorLog& errorlog, const DcsString& vr, const Tag& tag, const char* pText)
{
    errorlog.AddError(vr, tag, DcsString(pText ? pText : ""));
}

std::string ValueText(const DcsString& value)
{
    if (!value.Get())
        return "__NULL__";
    return ToUTF8(value);
}

const DcsString* FirstValue(const AttributeString& attribute)
{
    return attribute.GetSize() > 0 ? attribute[0] : nullptr;
}

}  // namespace AttributeAccessDetail

namespace {

// The look-up of both fetches: false when absent (the not-found text logged when
// required) or held by another class (always logged).
bool FetchText(const Tag& tag, const DcsString& strVR, AttributeString*& pAttribute, AttributeManager& manager,
               ErrorLog& errorlog, bool bRequired, const char* pNotFound)
{
    using namespace AttributeAccessDetail;
    if (Find(manager, tag, pAttribute, false))
        return true;
    if (bRequired || manager.HasAttribute(tag))
        LogText(errorlog, strVR, tag, pNotFound);
    return false;
}

}  // namespace

bool FetchAttributeWithOneValue(const Tag& tag, const DcsString& strVR, AttributeString*& pAttribute,
                                AttributeManager& manager, ErrorLog& errorlog, bool bRequired, const char* pNotFound,
                                const char* pCountText, bool bAllowEmpty)
{
    if (!FetchText(tag, strVR, pAttribute, manager, errorlog, bRequired, pNotFound))
        return false;
    const uint32_t nValues = pAttribute->GetNumberOfValues();
    if (nValues == 1 || (nValues == 0 && bAllowEmpty))
        return true;
    if (nValues != 0 || bRequired)
        AttributeAccessDetail::LogText(errorlog, strVR, tag, pCountText);
    return false;
}

bool FetchAttributeWithTwoValues(const Tag& tag, const DcsString& strVR, AttributeString*& pAttribute,
                                 AttributeManager& manager, ErrorLog& errorlog, const char* pNotFound,
                                 const char* pCountText)
{
    if (!FetchText(tag, strVR, pAttribute, manager, errorlog, false, pNotFound))
        return false;
    const uint32_t nValues = pAttribute->GetNumberOfValues();
    if (nValues == 2)
        return true;
    if (nValues != 0)
        AttributeAccessDetail::LogText(errorlog, strVR, tag, pCountText);
    return false;
}

}  // namespace ZORVA
