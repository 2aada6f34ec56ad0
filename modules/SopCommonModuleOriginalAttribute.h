// One item of the Original Attributes Sequence (0400,0561) of the SOP common module:
// where the previous values came from (0400,0564), when (0400,0562) and by which
// system (0400,0563) the attributes were modified and why (0400,0565, "COERCE" or
// "CORRECT"), and the previous values themselves in the single item of the Modified
// Attributes Sequence (0400,0550), at the positions they had in the instance.
//
// Ownership of modified attributes is never shared: the item keeps its own copies.
// AddModifiedAttribute and SetModifiedAttributes copy what they are given (the caller
// keeps and frees its attributes); GetModifiedAttributes hands out read-only views
// into the item, valid until the item's modified attributes change, which the caller
// must not free.
#ifndef ZORVA_MODULES_SOPCOMMONMODULEORIGINALATTRIBUTE_H
#define ZORVA_MODULES_SOPCOMMONMODULEORIGINALATTRIBUTE_H

#include "modules/SopCommonModule.h"

#include "core/DcsDateTime.h"
#include "core/Tag.h"

namespace ZORVA {

class AttributeCommon;
class AttributeSequence;

class SopCommonModule::OriginalAttribute {
public:
    enum MODIFICATION_REASON : int32_t { enumUnknownModificationReason = 0, enumCoerce = 1, enumCorrect = 2 };

    // One modified attribute in the flattened view: the tags of the nested sequences
    // from the Modified Attributes Sequence's item down to the data set that holds it
    // (outermost first; empty for an attribute of the item itself), and the attribute.
    struct ModifiedAttributeEntry {
        Array1D<Tag> path;
        const AttributeCommon* attribute = nullptr;
    };

    class ImplOriginalAttribute;

    // Empty values, reason 0, a Modified Attributes Sequence with one empty item.
    OriginalAttribute();
    OriginalAttribute(const OriginalAttribute& attribute);
    ~OriginalAttribute();
    OriginalAttribute& operator=(const OriginalAttribute& attribute);

    // Every value and the whole Modified Attributes Sequence.
    bool operator==(const OriginalAttribute& attribute) const;
    bool operator!=(const OriginalAttribute& attribute) const;

    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);     // strict read
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);  // lenient read
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);     // write
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);          // the manager is not used
    bool IsValid();                                                        // on a scratch log

    // Setters store a value that passes its own check and return that result.
    bool SetSourceOfPreviousValues(const DcsCodeString& strSource);
    DcsCodeString GetSourceOfPreviousValues() const;
    DcsCodeString& GetSourceOfPreviousValuesRef();
    bool SetAttributeModificationDateTime(const DcsDateTime& dateTime);
    DcsDateTime GetAttributeModificationDateTime() const;
    bool SetModifyingSystem(const DcsLongString& strSystem);
    DcsLongString GetModifyingSystem() const;
    // Stored without a check.
    bool SetAttributeModificationReason(MODIFICATION_REASON nReason);
    MODIFICATION_REASON GetAttributeModificationReason() const;
    // "COERCE", "CORRECT"; empty for any other value.
    DcsString GetAttributeModificationReasonAsText() const;

    // Stores a copy of the entry's attribute at the entry's path, walking every nested
    // sequence through its first item (created when missing); an attribute already
    // held under the tag there is replaced. False when a tag of the path holds an
    // attribute that is not a sequence, or the attribute cannot be copied.
    bool AddModifiedAttribute(const ModifiedAttributeEntry& entry);
    bool AddModifiedAttribute(const Array1D<Tag>& path, const AttributeCommon& attribute);
    // Removes every modified attribute, then adds every entry (all are tried); true
    // when every entry was added.
    bool SetModifiedAttributes(const Array1D<ModifiedAttributeEntry>& vEntries);
    // Appends one read-only entry per attribute held (sequences are walked, every item
    // in order); false, with the sequence left out, for a nested sequence without
    // items, and false without any item.
    bool GetModifiedAttributes(Array1D<ModifiedAttributeEntry>& vEntries) const;
    // Removes every item of the Modified Attributes Sequence.
    bool DeleteModifiedAttributes();
    // The Modified Attributes Sequence itself, read-only.
    const AttributeSequence& GetModifiedAttributesSequence() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplOriginalAttribute> m_pImpl;
};

}  // namespace ZORVA

#endif
