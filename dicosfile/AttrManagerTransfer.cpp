// UploadToAttrManager / DownloadFromAttrManager for sequences and strings.
#include "dicosfile/AttrManagerTransfer.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

namespace {

const char* const kMandatoryInvalidTag = "UploadToAttrManager: Mandatory Attribute has invalid tag";
const char* const kOptionalInvalidTag = "UploadToAttrManager: Optional Attribute has invalid tag";
const char* const kMandatoryNoValue = "UploadToAttrManager: Mandatory Attribute has VM=0";
const char* const kMandatoryInvalid = "UploadToAttrManager: Mandatory Attribute fails IsValid";
const char* const kOptionalInvalid = "UploadToAttrManager: Optional Attribute fails IsValid";
const char* const kMandatoryRefused = "UploadToAttrManager: Unable to upload mandatory attribute";

void LogAtUnsetTag(ErrorLog& errorlog, bool bError, const DcsString& vr, const char* message)
{
    if (bError)
        errorlog.AddError(vr, 0xFFFF, 0xFFFF, DcsString(message));
    else
        errorlog.AddWarning(vr, 0xFFFF, 0xFFFF, DcsString(message));
}

// Stores a copy and reports a refused mandatory store.
template <typename T>
bool Store(AttributeManager& manager, bool bMandatory, const T& attribute, ErrorLog& errorlog)
{
    if (manager.AddAttribute(attribute))
        return true;
    if (bMandatory)
        errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString(kMandatoryRefused));
    return false;
}

void LogMissingMandatory(ErrorLog& errorlog, const DcsString& vr, uint16_t nGroup, uint16_t nElement,
                         const char* pContext)
{
    DcsString message;
    FormatString(message, "%s: Unable to find mandatory attribute.", pContext ? pContext : "");
    ErrorLog::Error item;
    item.SetTag(vr, nGroup, nElement);
    item.SetMessage(message);
    errorlog.AddError(item);
}

}  // namespace

template <>
bool UploadToAttrManager<AttributeSequence>(AttributeManager& manager, bool bMandatory,
                                            const AttributeSequence& attribute, ErrorLog& errorlog)
{
    if (!attribute.IsTagValid()) {
        LogAtUnsetTag(errorlog, bMandatory, attribute.GetVR(), bMandatory ? kMandatoryInvalidTag : kOptionalInvalidTag);
        return false;
    }
    return Store(manager, bMandatory, attribute, errorlog);
}

template <>
bool UploadToAttrManager<AttributeString>(AttributeManager& manager, bool bMandatory,
                                          const AttributeString& attribute, ErrorLog& errorlog)
{
    if (bMandatory) {
        if (!attribute.IsTagValid()) {
            LogAtUnsetTag(errorlog, true, attribute.GetVR(), kMandatoryInvalidTag);
            return false;
        }
        if (attribute.GetNumberOfValues() == 0) {
            errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString(kMandatoryNoValue));
            return false;
        }
        if (!attribute.IsValid()) {
            errorlog.AddError(attribute.GetVR(), attribute.GetTag(), DcsString(kMandatoryInvalid));
            return false;
        }
        return Store(manager, true, attribute, errorlog);
    }
    if (attribute.GetNumberOfValues() == 0)
        return true;  // an empty optional attribute is not written
    if (!attribute.IsTagValid()) {
        LogAtUnsetTag(errorlog, false, attribute.GetVR(), kOptionalInvalidTag);
        return false;
    }
    if (!attribute.IsValid()) {
        errorlog.AddWarning(attribute.GetVR(), attribute.GetTag(), DcsString(kOptionalInvalid));
        return false;
    }
    return Store(manager, false, attribute, errorlog);
}

template <>
bool DownloadFromAttrManager<AttributeSequence>(uint16_t nGroup, uint16_t nElement, bool bMandatory,
                                                AttributeManager& manager, AttributeSequence& target,
                                                const char* pContext, ErrorLog& errorlog)
{
    // One copy of the items, straight into the target.
    const AttributeSequence* pFound = nullptr;
    if (manager.FindAttribute(nGroup, nElement, pFound, false) && pFound) {
        if (pFound != &target)
            target = *pFound;
        target.SetTag(Tag(nGroup, nElement));
        return true;
    }
    if (bMandatory)
        LogMissingMandatory(errorlog, target.GetVR(), nGroup, nElement, pContext);
    return false;
}

template <>
bool DownloadFromAttrManager<AttributeString>(uint16_t nGroup, uint16_t nElement, bool bMandatory,
                                              AttributeManager& manager, AttributeString& target,
                                              const char* pContext, ErrorLog& errorlog)
{
    const AttributeString* pFound = nullptr;
    if (!manager.FindAttribute(nGroup, nElement, pFound, false) || !pFound) {
        if (bMandatory)
            LogMissingMandatory(errorlog, target.GetVR(), nGroup, nElement, pContext);
        return false;
    }
    if (!pFound->IsValid()) {
        DcsString message;
        FormatString(message, "%s: Fetched attribute fails IsValid().", pContext ? pContext : "");
        errorlog.AddError(pFound->GetVR(), Tag(nGroup, nElement), message);
        return false;
    }
    target = *pFound;
    target.SetTag(Tag(nGroup, nElement));
    return true;
}

}  // namespace ZORVA
