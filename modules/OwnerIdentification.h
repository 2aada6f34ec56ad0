// One identification of an owner as handed out by the owner identification: coding
// scheme designator, code value and code meaning, each held as a short string.
#ifndef ZORVA_MODULES_OWNERIDENTIFICATION_H
#define ZORVA_MODULES_OWNERIDENTIFICATION_H

#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class OwnerIdentification {
public:
    class ImplOwnerIdentification;

    OwnerIdentification();
    OwnerIdentification(const OwnerIdentification& identification);
    OwnerIdentification& operator=(const OwnerIdentification& identification);
    virtual ~OwnerIdentification();

    bool operator==(const OwnerIdentification& identification) const;
    bool operator!=(const OwnerIdentification& identification) const;

    // Each stores only a value that passes its own check.
    bool SetSchemeDesignator(const DcsShortString& strDesignator);
    bool SetCodeValue(const DcsShortString& strValue);
    bool SetCodeMeaning(const DcsLongString& strMeaning);
    // All three, only when all three pass their checks.
    bool Set(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strMeaning);

    DcsShortString GetSchemeDesignator() const;
    DcsShortString GetCodeValue() const;
    DcsShortString GetCodeMeaning() const;

private:
    ImplHolder<ImplOwnerIdentification> m_pImpl;
};

}  // namespace ZORVA

#endif
