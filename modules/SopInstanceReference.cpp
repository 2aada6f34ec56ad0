// Reference to one SOP instance by class and instance UID, on a field table.
#include "modules/SopInstanceReference.h"

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class SopInstanceReference::ImplSopInstanceReference {
public:
    DcsUniqueIdentifier m_strReferencedSopClassUID;     // (0008,1150)
    DcsUniqueIdentifier m_strReferencedSopInstanceUID;  // (0008,1155)
};

namespace {

using namespace ModuleFields;
typedef SopInstanceReference::ImplSopInstanceReference Impl;

// Both UIDs: read as whatever the item holds under the tag (no check there), written
// only when they pass the UI check (an empty UID passes), validated as non-empty UIDs.
constexpr FieldOf<Impl, DcsUniqueIdentifier> kClassUID(
    &Impl::m_strReferencedSopClassUID,
    {0x0008, 0x1150, "Referenced SOP Class UID", "UI", enumType1, enumReadPresent, enumWriteChecked,
     enumValidateValue,
     {"Missing required attribute Referenced SOP Class UID", nullptr,
      "Unable to save Referenced SOP Class UID in manager", nullptr, "Referenced SOP class UID must have a value",
      "Referenced SOP class UID must be valid"}});
constexpr FieldOf<Impl, DcsUniqueIdentifier> kInstanceUID(
    &Impl::m_strReferencedSopInstanceUID,
    {0x0008, 0x1155, "Referenced SOP Instance UID", "UI", enumType1, enumReadPresent, enumWriteChecked,
     enumValidateValue,
     {"Missing required attribute Referenced SOP Instance UID", nullptr,
      "Unable to save Referenced SOP Instance UID in manager", nullptr,
      "Referenced SOP instance UID must have a value", "Referenced SOP instance UID must be valid"}});
constexpr const Field<Impl>* kFields[] = {&kClassUID, &kInstanceUID};
constexpr FieldTable<Impl> kTable(kFields);

}  // namespace

SopInstanceReference::SopInstanceReference() = default;

SopInstanceReference::SopInstanceReference(const SopInstanceReference& reference) = default;

SopInstanceReference::~SopInstanceReference() = default;

SopInstanceReference& SopInstanceReference::operator=(const SopInstanceReference& reference)
{
    if (this != &reference)
        m_pImpl = reference.m_pImpl;
    return *this;
}

bool SopInstanceReference::operator==(const SopInstanceReference& reference) const
{
    return kTable.Equal(*m_pImpl, *reference.m_pImpl);
}

bool SopInstanceReference::operator!=(const SopInstanceReference& reference) const
{
    return !(*this == reference);
}

void SopInstanceReference::FreeMemory()
{
    kTable.Free(*m_pImpl);
}

bool SopInstanceReference::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Read(*m_pImpl, manager, errorlog, true).AllFieldsOk();
}

bool SopInstanceReference::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return kTable.Write(*m_pImpl, manager, errorlog).AllFieldsOk();
}

bool SopInstanceReference::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    kTable.Read(*m_pImpl, manager, errorlog, false);
    return true;
}

bool SopInstanceReference::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    return kTable.Validate(*m_pImpl, errorlog).AllFieldsOk();
}

bool SopInstanceReference::SetReferencedSopClassUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strReferencedSopClassUID = strUID;
    return true;
}

DcsString SopInstanceReference::GetReferencedSopClassUID() const
{
    return DcsString(m_pImpl->m_strReferencedSopClassUID);
}

bool SopInstanceReference::SetReferencedSopInstanceUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strReferencedSopInstanceUID = strUID;
    return true;
}

DcsString SopInstanceReference::GetReferencedSopInstanceUID() const
{
    return DcsString(m_pImpl->m_strReferencedSopInstanceUID);
}

}  // namespace ZORVA
