// The Frame of Reference module: Frame Of Reference UID (0020,0052, UI, Type 1), which
// ties an object's spatial coordinates to one frame of reference, and Position
// Reference Indicator (0020,1040, LO, Type 2), the part of the scanned object the
// coordinates are measured from.
//
// The bool results of the reads, the write and the check are true when the operation
// added no error to the log (warnings do not count).
#ifndef ZORVA_MODULES_FRAMEOFREFERENCEMODULE_H
#define ZORVA_MODULES_FRAMEOFREFERENCEMODULE_H

#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class FrameOfReferenceModule {
public:
    class ImplFrameOfReference;

    // Both values empty.
    FrameOfReferenceModule();
    FrameOfReferenceModule(const FrameOfReferenceModule& module);
    ~FrameOfReferenceModule();
    FrameOfReferenceModule& operator=(const FrameOfReferenceModule& module);

    // Exact texts of both values.
    bool operator==(const FrameOfReferenceModule& module) const;
    bool operator!=(const FrameOfReferenceModule& module) const;

    // Empties both values.
    void FreeMemory();
    // Strict read: both attributes required; nothing is emptied first, a value whose
    // attribute is absent or unreadable keeps what it held. A present indicator
    // without value empties the indicator.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: takes what is present, requires nothing.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes both attributes, also when empty; nothing is checked first.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The UID as Type 1, the indicator as Type 2; the manager is not used.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Store a value that passes its own check; false and nothing changed otherwise.
    bool SetFrameOfReferenceUID(const DcsUniqueIdentifier& strUID);
    DcsUniqueIdentifier GetFrameOfReferenceUID() const;
    bool SetPositionReferenceIndicator(const DcsLongString& strIndicator);
    DcsString GetPositionReferenceIndicator() const;

    ImplFrameOfReference* GetImpl();
    const ImplFrameOfReference* GetImpl() const;

private:
    ImplHolder<ImplFrameOfReference> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_FRAMEOFREFERENCEMODULE_H
