// The coding-scheme and context-group part of every coded entry: Coding Scheme
// Designator (0008,0102), Coding Scheme Version (0008,0103), Context Identifier
// (0008,010F), Mapping Resource (0008,0105), Context Group Version (0008,0106),
// Context Group Extension Flag (0008,010B), Context Group Local Version (0008,0107)
// and Context Group Extension Creator UID (0008,010D). CodeSequence and
// ExtendedCodeSequence add the code itself; the fixed-context entries pin these
// values through the virtual setters and FreeMemory.
//
// The reads read over what the entry holds (an absent attribute keeps its value) and
// judge conditions on the values held at that moment; every operation returns true
// when it added no error to the log.
#ifndef ZORVA_MODULES_CODESEQUENCECOMMON_H
#define ZORVA_MODULES_CODESEQUENCECOMMON_H

#include "core/DcsDateTime.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class CodeSequenceCommon {
public:
    // Int-valued: a number outside the list is kept as it is given.
    enum EXTENSION_FLAG : int { enumUnknownExtensionFlag = 0, enumNotExtended = 1, enumExtended = 2 };

    class ImplCodeSequenceCommon;

    // Every value empty, the flag enumUnknownExtensionFlag.
    CodeSequenceCommon();
    CodeSequenceCommon(const CodeSequenceCommon& entry);
    CodeSequenceCommon& operator=(const CodeSequenceCommon& entry);
    virtual ~CodeSequenceCommon();

    // Every value equal (exact texts, equal date-times, equal flag numbers).
    bool operator==(const CodeSequenceCommon& entry) const;
    bool operator!=(const CodeSequenceCommon& entry) const;

    // Module operations (the common part alone).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
    // The check with manager and log, on a scratch manager and log.
    virtual bool IsValid();
    // Back to the state of the default constructor.
    virtual void FreeMemory();
    virtual bool IsEmpty() const;
    // Stores a non-empty value that passes the SH check.
    virtual bool SetSchemeDesignator(const DcsShortString& strDesignator);
    // Stores a value that passes the CS check (an empty one empties the identifier).
    virtual bool SetContextID(const DcsCodeString& strContextID);

    // All three only when all three pass their checks (an empty version fails).
    bool SetContextID(const DcsCodeString& strContextID, const DcsCodeString& strMappingResource,
                      const DcsDateTime& dtGroupVersion);
    // Empties the identifier; mapping resource and group version stay.
    bool DeleteContextID();

    DcsShortString GetSchemeDesignator() const;
    // The setters below store a value that passes its own check (an empty text passes;
    // an empty date-time does not).
    bool SetSchemeVersion(const DcsShortString& strVersion);
    DcsShortString GetSchemeVersion() const;
    DcsCodeString GetContextID() const;
    bool SetMappingResource(const DcsCodeString& strMappingResource);
    DcsCodeString GetMappingResource() const;
    bool SetGroupVersion(const DcsDateTime& dtVersion);
    DcsDateTime GetGroupVersion() const;
    // Stored without a range check.
    bool SetExtensionFlag(EXTENSION_FLAG nFlag);
    EXTENSION_FLAG GetExtensionFlag() const;
    // "Y", "N", or "" for any other number.
    DcsCodeString GetExtensionFlagText() const;
    bool SetGroupLocalVersion(const DcsDateTime& dtVersion);
    DcsDateTime GetGroupLocalVersion() const;
    bool SetExtensionCreatorUID(const DcsUniqueIdentifier& strUID);
    DcsUniqueIdentifier GetExtensionCreatorUID() const;

protected:
    // The common part of the reads, the write and the check of every coded entry; each
    // true when it added no error (the write: when every step stored its value).
    bool ReadCommon(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    bool WriteCommon(AttributeManager& manager, ErrorLog& errorlog) const;
    bool CheckCommon(ErrorLog& errorlog) const;
    void FreeCommon();
    bool IsCommonEmpty() const;
    bool IsCommonEqual(const CodeSequenceCommon& entry) const;

private:
    ImplHolder<ImplCodeSequenceCommon> m_pCommon;
};

}  // namespace ZORVA

#endif
