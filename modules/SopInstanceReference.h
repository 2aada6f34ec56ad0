// A reference to one stored object: Referenced SOP Class UID (0008,1150) and
// Referenced SOP Instance UID (0008,1155), both UI. The item type of the
// referenced-instance lists of the information object definitions; classes
// that add members (frame or segment numbers) derive from it and call these
// operations from their overrides.
#ifndef ZORVA_MODULES_SOPINSTANCEREFERENCE_H
#define ZORVA_MODULES_SOPINSTANCEREFERENCE_H

#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class SopInstanceReference {
public:
    class ImplSopInstanceReference;

    // Two empty UIDs.
    SopInstanceReference();
    // An own record with both UIDs copied.
    SopInstanceReference(const SopInstanceReference& reference);
    virtual ~SopInstanceReference();

    // Copies both UIDs; does nothing on self-assignment.
    SopInstanceReference& operator=(const SopInstanceReference& reference);
    // Exact equality of both UID texts.
    bool operator==(const SopInstanceReference& reference) const;
    // Negation of ==.
    bool operator!=(const SopInstanceReference& reference) const;

    // Module operations.
    // Empties both UIDs; the object stays usable.
    virtual void FreeMemory();
    // Strict read of both UIDs from the manager (normally one sequence item). A missing
    // attribute is an error and leaves its stored UID unchanged; the stored values are not
    // released first. True when both attributes were present, with or without a value.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes both UIDs (an empty UID as an empty attribute). A UID that fails the UI check
    // is not written and logged; true when both were stored.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: takes the UIDs that are present, logs nothing; always true.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Both UIDs must be present and well formed; every violation is logged.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // The setters store the value as given, without a check.
    bool SetReferencedSopClassUID(const DcsUniqueIdentifier& strUID);
    DcsString GetReferencedSopClassUID() const;
    bool SetReferencedSopInstanceUID(const DcsUniqueIdentifier& strUID);
    DcsString GetReferencedSopInstanceUID() const;

protected:
    ImplHolder<ImplSopInstanceReference> m_pImpl;
};

}  // namespace ZORVA

#endif
