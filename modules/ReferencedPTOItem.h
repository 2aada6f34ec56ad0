// One item of a threat detection report's list of referenced potential threat
// objects: the Potential Threat Object ID (4010,1010, US) and the TDR instances that
// refer to it, Referenced TDR Instance Sequence (4010,1077). The item's value class:
// construction, copies, comparison, release and accessors; the referenced potential
// threat object module reads and writes the attributes.
//
// The list of references always starts with one element, which the first-reference
// accessors address; on a list emptied by a read or by its owner the setter appends the
// reference, the copy-out answers false and the non-const reference form appends a
// default element first.
//
// ReferencedPotentialThreatObject is the module: the Referenced PTO Sequence (4010,1076)
// of one threat item, one PTOItem per sequence item.
#ifndef ZORVA_MODULES_REFERENCEDPTOITEM_H
#define ZORVA_MODULES_REFERENCEDPTOITEM_H

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {
namespace TDRTypes {

class ReferencedPotentialThreatObject {
public:
    class PTOItem;

    // An empty list.
    ReferencedPotentialThreatObject();
    ReferencedPotentialThreatObject(const ReferencedPotentialThreatObject& module);
    ~ReferencedPotentialThreatObject();
    ReferencedPotentialThreatObject& operator=(const ReferencedPotentialThreatObject& module);

    // Same number of items, pairwise equal in order.
    bool operator==(const ReferencedPotentialThreatObject& module) const;
    bool operator!=(const ReferencedPotentialThreatObject& module) const;

    // Replaces the list by an empty one.
    void FreeMemory();

    bool SetReferencedPTOs(const Array1D<PTOItem>& items);
    bool GetReferencedPTOs(Array1D<PTOItem>& items) const;
    Array1D<PTOItem>& GetReferencedPTOs();
    const Array1D<PTOItem>& GetReferencedPTOs() const;

    // Reads the optional Referenced PTO Sequence; neither read empties the list first,
    // and every item is read strictly. True when no error was added.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence (nothing for an empty list). True when no error was added.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Validates every item under the sequence's path; an empty list passes.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    class PTOItem {
    public:
        class ImplPTOItem;

        // ID 0 and one empty reference.
        PTOItem();
        PTOItem(const PTOItem& item);
        ~PTOItem();
        PTOItem& operator=(const PTOItem& item);

        // Equal IDs and equal references, pairwise in order.
        bool operator==(const PTOItem& item) const;
        bool operator!=(const PTOItem& item) const;

        // Back to the state of the default constructor.
        void FreeMemory();

        bool SetPotentialThreatObjectID(uint16_t nID);
        uint16_t GetPotentialThreatObjectID() const;
        uint16_t& GetPotentialThreatObjectIDRef();
        const uint16_t& GetPotentialThreatObjectIDRef() const;

        // The first reference of the list; the setter appends it to an empty list, the
        // copy-out gives false on an empty list.
        bool SetReferencedTDRInstance(const SopInstanceReference& reference);
        bool GetReferencedTDRInstance(SopInstanceReference& reference) const;
        // The first reference itself (a default one appended to an empty list).
        SopInstanceReference& GetReferencedTDRInstance();
        // The first reference itself; an empty reference when the list is empty.
        const SopInstanceReference& GetReferencedTDRInstance() const;

        // The whole list, as the module that reads the items fills it.
        Array1D<SopInstanceReference>& GetReferencedTDRInstances();
        const Array1D<SopInstanceReference>& GetReferencedTDRInstances() const;

        // Strict read (ID required and non-empty, Referenced TDR Instance Sequence
        // required) and lenient read of one sequence item; neither empties the record
        // first. True when no error was added.
        bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Writes the ID (always) and the references (an empty list as a sequence
        // without items). True when no error was added.
        bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
        // Validates every reference under the path of (4010,1077).
        bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    private:
        bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

        ImplHolder<ImplPTOItem> m_pImpl;
    };

private:
    ImplHolder<Array1D<PTOItem>> m_pItems;
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
