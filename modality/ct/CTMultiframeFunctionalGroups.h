// The functional groups of a multi-frame CT image: the multi-frame functional groups
// module's values (base class), at most one shared functional group item, whose macros
// apply to every frame, and one item per frame.
//
// The reads map the Shared (5200,9229) and Per-Frame (5200,9230) Functional Groups
// Sequences to the items (a shared sequence of several items is read from its first,
// with a warning; one without items is no shared group), the write builds both
// sequences, and the check requires each required macro of a frame in exactly one of
// the shared item and the frame's item. Every module operation runs the base's first and
// stops when it fails. The per-frame array's size should be Number of Frames: when it
// is not empty and differs, the write and the check fail with a message.
#ifndef ZORVA_MODALITY_CT_CTMULTIFRAMEFUNCTIONALGROUPS_H
#define ZORVA_MODALITY_CT_CTMULTIFRAMEFUNCTIONALGROUPS_H

#include "core/Array1D.h"
#include "core/ImplHolder.h"
#include "modality/ct/CTMultiframeFunctionalGroupMacros.h"
#include "modules/MultiframeFunctionalGroupsBase.h"

namespace ZORVA {
namespace CTTypes {

class CTMultiframeFunctionalGroups : public MultiframeFunctionalGroupsBase {
public:
    class ImplCTMultiframeFunctionalGroups;

    // No shared item, no frames.
    CTMultiframeFunctionalGroups();
    CTMultiframeFunctionalGroups(const CTMultiframeFunctionalGroups& groups);
    ~CTMultiframeFunctionalGroups() override;
    CTMultiframeFunctionalGroups& operator=(const CTMultiframeFunctionalGroups& groups);
    // The base values, the frames pairwise, the shared items (both absent or equal).
    bool operator==(const CTMultiframeFunctionalGroups& groups) const;
    bool operator!=(const CTMultiframeFunctionalGroups& groups) const;

    // The base's values, the shared item and the frames released.
    void FreeMemory();

    // The base's strict read; then the shared item and the frames released and read,
    // both sequences required.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's write, then the shared sequence (no item without a shared group) and,
    // for Number of Frames above 0, the per-frame sequence of that many items (empty
    // when there are no frames). Frames with neither a shared group nor per-frame items
    // fail the write at once with a message: no item is made.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's lenient read; then what the sequences hold is read over the items. A
    // data set stating Number of Frames above 0 that leaves no group at all (no shared
    // group, no per-frame item) fails it with a message.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The base's check, then the groups with the sequence items of the manager.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Creates the shared item when absent and assigns the argument to it.
    bool SetSharedFunctionalGroups(const CTMultiframeFunctionalGroupMacros& shared);
    // False when there is no shared item.
    bool GetSharedFunctionalGroups(CTMultiframeFunctionalGroupMacros& shared) const;
    // Null when there is no shared item.
    CTMultiframeFunctionalGroupMacros* GetSharedFunctionalGroups();
    const CTMultiframeFunctionalGroupMacros* GetSharedFunctionalGroups() const;
    // An empty shared item when there is none; an existing one is kept.
    void AllocateSharedFunctionalGroups();
    void DeleteSharedFunctionalGroups();

    // The frames become a copy of the argument (element i is frame i + 1).
    bool SetPerFrameFunctionalGroups(const Array1D<CTMultiframeFunctionalGroupMacros>& perFrame);
    // The argument becomes a copy of the frames.
    bool GetPerFrameFunctionalGroups(Array1D<CTMultiframeFunctionalGroupMacros>& perFrame) const;
    Array1D<CTMultiframeFunctionalGroupMacros>& GetPerFrameFunctionalGroups();
    const Array1D<CTMultiframeFunctionalGroupMacros>& GetPerFrameFunctionalGroups() const;
    // No frames.
    void DeletePerFrameFunctionalGroups();

private:
    ImplHolder<ImplCTMultiframeFunctionalGroups> m_pGroups;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTMULTIFRAMEFUNCTIONALGROUPS_H
