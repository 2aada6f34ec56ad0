// Attribute-type validation and the shared attribute helpers.
#include "dicosfile/AttributeHelpers.h"

#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "dicosfile/Dictionary.h"

namespace ZORVA {

namespace {

const char* NameOf(const TagInfo& attribute)
{
    return attribute.GetName() ? attribute.GetName() : "";
}

const char* VROf(const TagInfo& attribute)
{
    return attribute.GetVR() ? attribute.GetVR() : "";
}

}  // namespace

bool ValidateAttributeValue(const DcsString& value, ATTRIBUTE_TYPE nType, const TagInfo& attribute,
                            ErrorLog& errorlog)
{
    const bool bEmpty = value.IsEmpty();
    const char* format = nullptr;
    switch (nType) {
    case enumType1:
        if (!bEmpty && value.IsValid())
            return true;
        format = "Mandatory attribute(Type=1): %s is not valid. Value=%s";
        break;
    case enumType1C:
        if (!bEmpty && value.IsValid())
            return true;
        format = "Conditional attribute(Type=1C): %s is not valid. Value=%s";
        break;
    case enumType2:
        if (bEmpty || value.IsValid())
            return true;
        format = "Mandatory attribute(Type=2): %s is not valid. Value=%s";
        break;
    case enumType2C:
        if (bEmpty || value.IsValid())
            return true;
        format = "Conditional attribute(Type=2C): %s is not valid. Value=%s";
        break;
    case enumType3:
        if (bEmpty || value.IsValid())
            return true;
        format = "Optional attribute(Type=3): %s is not empty and not valid. Value=%s";
        break;
    default:
        return true;
    }
    const char* text = value.Get();
    DcsString message;
    FormatString(message, format, NameOf(attribute), text ? text : "__NULL__");
    errorlog.AddError(DcsString(VROf(attribute)), attribute.GetTag(), message);
    return false;
}

bool ValidateAttributeValue(const DcsDateTime& value, ATTRIBUTE_TYPE nType, const TagInfo& attribute,
                            ErrorLog& errorlog)
{
    DcsString text;
    value.Get(text);
    return ValidateAttributeValue(text, nType, attribute, errorlog);
}

bool GetDicosVersion(AttributeManager& manager, DcsString& strVersion, ErrorLog& errorlog)
{
    const Tag tag(0x4010, 0x103A);
    AttributeString* pVersion = nullptr;
    if (!manager.FindAttribute(tag, pVersion, true) || !pVersion) {
        errorlog.AddError(DcsString("CS"), tag, DcsString("Missing required attribute DICOS Version"));
        return false;
    }
    if (pVersion->GetNumberOfValues() != 1) {
        errorlog.AddError(DcsString("CS"), tag, DcsString("DICOS Version must have 1 value"));
        return false;
    }
    const DcsString* pValue = (*pVersion)[0];
    if (!pValue)
        return false;
    strVersion = *pValue;
    return true;
}

bool FindPixelRepresentation(AttributeManager& manager, AttributeUnsignedInt16Bit& pixelRepresentation,
                             const char* pMessage, ErrorLog& errorlog)
{
    if (manager.GetAttribute(Tag(0x0028, 0x0103), pixelRepresentation, true))
        return true;
    errorlog.AddError(pixelRepresentation.GetVR(), 0x0028, 0x0103,
                      DcsString(pMessage ? pMessage : "Unable to find mandatory Pixel Representation Attribute"));
    return false;
}

bool SetUSorSSAttributeValue(AttributeManager& manager, uint16_t nValue, const Tag& tag, bool bSigned)
{
    if (bSigned) {
        AttributeSignedInt16Bit attribute;
        attribute.SetTag(tag);
        attribute.SetValue(static_cast<short>(nValue));
        manager.AddAttribute(attribute);
    } else {
        AttributeUnsignedInt16Bit attribute;
        attribute.SetTag(tag);
        attribute.SetValue(static_cast<unsigned short>(nValue));
        manager.AddAttribute(attribute);
    }
    return true;
}

int GetUSorSSAttributeValue(const Tag& tag, AttributeManager& manager, uint16_t& nValue, const char* pMessage,
                            ErrorLog& errorlog)
{
    AttributeUnsignedInt16Bit* pUnsigned = nullptr;
    if (manager.FindAttribute(tag, pUnsigned, true) && pUnsigned) {
        unsigned short value = 0;
        if (pUnsigned->GetValue(value))
            nValue = value;
        return 1;
    }
    AttributeSignedInt16Bit* pSigned = nullptr;
    if (manager.FindAttribute(tag, pSigned, true) && pSigned) {
        short value = 0;
        if (pSigned->GetValue(value))
            nValue = static_cast<uint16_t>(value);
        return 2;
    }
    if (pMessage)
        errorlog.AddError(DcsString(AttributeSignedInt16Bit::GetClassVR()), tag, DcsString(pMessage));
    return 0;
}

void LogSequenceNotWritten(const TagInfo& attribute, AttributeManager& manager, const char* pName,
                           ErrorLog& errorlog)
{
    if (!pName)
        return;
    DcsString vr;
    LookupVR(attribute.GetTag(), vr, &manager);
    DcsString message;
    FormatString(message, "Failed to find or create %s", pName);
    errorlog.AddError(vr, attribute.GetTag(), message);
}

}  // namespace ZORVA
