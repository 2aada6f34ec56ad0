// One item of a threat detection report's list of referenced potential threat
// objects: the Potential Threat Object ID (4010,1010, US) and the TDR instances that
// refer to it, Referenced TDR Instance Sequence (4010,1077). The item's value class:
// construction, copies, comparison, release and accessors; the referenced potential
// threat object module reads and writes the attributes.
//
// The list of references always starts with one element, which the first-reference
// accessors address; a list emptied by its owner makes them answer false (the value
// forms) or restore the element (the reference form).
#ifndef ZORVA_MODULES_REFERENCEDPTOITEM_H
#define ZORVA_MODULES_REFERENCEDPTOITEM_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "modules/SopInstanceReference.h"

namespace ZORVA {
namespace TDRTypes {

// The module's class; the module operations join the item when the threat
// detection report modules are built.
class ReferencedPotentialThreatObject {
public:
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

        // The first reference of the list; false when the list is empty.
        bool SetReferencedTDRInstance(const SopInstanceReference& reference);
        bool GetReferencedTDRInstance(SopInstanceReference& reference) const;
        // The first reference itself (restored when the list was emptied).
        SopInstanceReference& GetReferencedTDRInstance();
        // The first reference itself; an empty reference when the list is empty.
        const SopInstanceReference& GetReferencedTDRInstance() const;

        // The whole list, as the module that reads the items fills it.
        Array1D<SopInstanceReference>& GetReferencedTDRInstances();
        const Array1D<SopInstanceReference>& GetReferencedTDRInstances() const;

    private:
        ImplHolder<ImplPTOItem> m_pImpl;
    };
};

}  // namespace TDRTypes
}  // namespace ZORVA

#endif
