// Reference to one SOP instance by class and instance UID.
#include "modules/SopInstanceReference.h"

#include <cstdint>
#include <new>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {

class SopInstanceReference::ImplSopInstanceReference {
public:
    DcsUniqueIdentifier m_strReferencedSopClassUID;     // (0008,1150)
    DcsUniqueIdentifier m_strReferencedSopInstanceUID;  // (0008,1155)
};

namespace {

// Everything that is said about one of the two UIDs (constant data only, so that
// nothing here waits for static initialisation).
struct UIDField {
    uint16_t nElement;      // group 0x0008
    const char* pMissing;   // strict read, attribute absent
    const char* pNotSaved;  // write failed
    const char* pNoValue;   // validation, empty
    const char* pInvalid;   // validation, not well formed
};

const UIDField kClassField = {0x1150, "Missing required attribute Referenced SOP Class UID",
                              "Unable to save Referenced SOP Class UID in manager",
                              "Referenced SOP class UID must have a value", "Referenced SOP class UID must be valid"};
const UIDField kInstanceField = {
    0x1155, "Missing required attribute Referenced SOP Instance UID",
    "Unable to save Referenced SOP Instance UID in manager", "Referenced SOP instance UID must have a value",
    "Referenced SOP instance UID must be valid"};

void LogUI(ErrorLog& errorlog, const UIDField& field, const char* pMessage)
{
    errorlog.AddError(DcsString("UI"), 0x0008, field.nElement, DcsString(pMessage));
}

// Reads one UID. Present: the first value's 8-bit text replaces the stored UID (no
// value, or an attribute of another class, gives an empty UID). Absent: the stored
// UID stays and, for a strict read, an error is logged. True when present.
bool ReadUID(AttributeManager& manager, ErrorLog& errorlog, const UIDField& field, bool bStrict,
             DcsUniqueIdentifier& strUID)
{
    const Tag tag(0x0008, field.nElement);
    if (!manager.HasAttribute(tag)) {
        if (bStrict)
            LogUI(errorlog, field, field.pMissing);
        return false;
    }
    DcsUniqueIdentifier strNew;
    AttributeString* pAttribute = nullptr;
    if (manager.FindAttribute(tag, pAttribute, false) && pAttribute && pAttribute->GetSize() > 0) {
        const DcsString* pValue = (*pAttribute)[0];
        if (pValue && pValue->Get())
            strNew = pValue->Get();  // wide-only text gives an empty UID
    }
    strUID = strNew;
    return true;
}

// Writes one UID when it passes the UI check; otherwise logs and leaves the tag alone.
bool WriteUID(AttributeManager& manager, ErrorLog& errorlog, const UIDField& field,
              const DcsUniqueIdentifier& strUID)
{
    if (strUID.IsValid()) {
        AttributeString* pAttribute = nullptr;
        if (manager.FindOrCreateAttribute(Tag(0x0008, field.nElement), pAttribute, true, false) && pAttribute &&
            pAttribute->SetValue(strUID))
            return true;
    }
    LogUI(errorlog, field, field.pNotSaved);
    return false;
}

bool ValidateUID(ErrorLog& errorlog, const UIDField& field, const DcsUniqueIdentifier& strUID)
{
    if (strUID.IsEmpty()) {
        LogUI(errorlog, field, field.pNoValue);
        return false;
    }
    if (!strUID.IsValid()) {
        LogUI(errorlog, field, field.pInvalid);
        return false;
    }
    return true;
}

}  // namespace

SopInstanceReference::SopInstanceReference() : m_pImpl(new (std::nothrow) ImplSopInstanceReference) {}

SopInstanceReference::SopInstanceReference(const SopInstanceReference& reference)
    : m_pImpl(new (std::nothrow) ImplSopInstanceReference)
{
    if (m_pImpl && reference.m_pImpl)
        *m_pImpl = *reference.m_pImpl;
}

SopInstanceReference::~SopInstanceReference()
{
    delete m_pImpl;
}

SopInstanceReference& SopInstanceReference::operator=(const SopInstanceReference& reference)
{
    if (this != &reference && m_pImpl && reference.m_pImpl) {
        m_pImpl->m_strReferencedSopClassUID = reference.m_pImpl->m_strReferencedSopClassUID;
        m_pImpl->m_strReferencedSopInstanceUID = reference.m_pImpl->m_strReferencedSopInstanceUID;
    }
    return *this;
}

bool SopInstanceReference::operator==(const SopInstanceReference& reference) const
{
    if (!m_pImpl || !reference.m_pImpl)
        return false;
    return m_pImpl->m_strReferencedSopClassUID == reference.m_pImpl->m_strReferencedSopClassUID &&
           m_pImpl->m_strReferencedSopInstanceUID == reference.m_pImpl->m_strReferencedSopInstanceUID;
}

bool SopInstanceReference::operator!=(const SopInstanceReference& reference) const
{
    if (!m_pImpl || !reference.m_pImpl)
        return false;
    return !(*this == reference);
}

void SopInstanceReference::FreeMemory()
{
    if (!m_pImpl)
        return;
    m_pImpl->m_strReferencedSopClassUID.FreeMemory();
    m_pImpl->m_strReferencedSopInstanceUID.FreeMemory();
}

bool SopInstanceReference::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl)
        return false;
    const bool bClass = ReadUID(manager, errorlog, kClassField, true, m_pImpl->m_strReferencedSopClassUID);
    const bool bInstance =
        ReadUID(manager, errorlog, kInstanceField, true, m_pImpl->m_strReferencedSopInstanceUID);
    return bClass && bInstance;
}

bool SopInstanceReference::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl)
        return false;
    const bool bClass = WriteUID(manager, errorlog, kClassField, m_pImpl->m_strReferencedSopClassUID);
    const bool bInstance = WriteUID(manager, errorlog, kInstanceField, m_pImpl->m_strReferencedSopInstanceUID);
    return bClass && bInstance;
}

bool SopInstanceReference::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!m_pImpl)
        return false;
    ReadUID(manager, errorlog, kClassField, false, m_pImpl->m_strReferencedSopClassUID);
    ReadUID(manager, errorlog, kInstanceField, false, m_pImpl->m_strReferencedSopInstanceUID);
    return true;
}

bool SopInstanceReference::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    if (!m_pImpl)
        return false;
    const bool bClass = ValidateUID(errorlog, kClassField, m_pImpl->m_strReferencedSopClassUID);
    const bool bInstance = ValidateUID(errorlog, kInstanceField, m_pImpl->m_strReferencedSopInstanceUID);
    return bClass && bInstance;
}

bool SopInstanceReference::SetReferencedSopClassUID(const DcsUniqueIdentifier& strUID)
{
    if (!m_pImpl)
        return false;
    m_pImpl->m_strReferencedSopClassUID = strUID;
    return true;
}

DcsString SopInstanceReference::GetReferencedSopClassUID() const
{
    return m_pImpl ? DcsString(m_pImpl->m_strReferencedSopClassUID) : DcsString();
}

bool SopInstanceReference::SetReferencedSopInstanceUID(const DcsUniqueIdentifier& strUID)
{
    if (!m_pImpl)
        return false;
    m_pImpl->m_strReferencedSopInstanceUID = strUID;
    return true;
}

DcsString SopInstanceReference::GetReferencedSopInstanceUID() const
{
    return m_pImpl ? DcsString(m_pImpl->m_strReferencedSopInstanceUID) : DcsString();
}

}  // namespace ZORVA
