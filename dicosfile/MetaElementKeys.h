// The file meta element list shared by the meta-group checks: tag keys
// (group << 16 | element) in ascending order; the first RequiredMetaElementKeyCount
// are required, each reported with its MissingMetaElementMessages text when absent.
// Constant data, usable at any time from any thread. A view of the meta group
// table of the attribute layer (attributes/MetaGroupTable.h).
#ifndef ZORVA_DICOSFILE_METAELEMENTKEYS_H
#define ZORVA_DICOSFILE_METAELEMENTKEYS_H

#include <cstdint>

#include "attributes/MetaGroupTable.h"

namespace ZORVA {

inline constexpr uint16_t MetaElementKeyCount = kMetaElementCount;
inline constexpr uint16_t RequiredMetaElementKeyCount = kRequiredMetaElementCount;

inline constexpr uint32_t MetaElementKeys[MetaElementKeyCount] = {
    kMetaElementRules[0].nKey,
    kMetaElementRules[1].nKey,
    kMetaElementRules[2].nKey,
    kMetaElementRules[3].nKey,
    kMetaElementRules[4].nKey,
    kMetaElementRules[5].nKey,
    kMetaElementRules[6].nKey,
    kMetaElementRules[7].nKey,
    kMetaElementRules[8].nKey,
    kMetaElementRules[9].nKey,
    kMetaElementRules[10].nKey,
};

inline constexpr const char* MissingMetaElementMessages[RequiredMetaElementKeyCount] = {
    kMetaElementRules[0].pMissingMessage,
    kMetaElementRules[1].pMissingMessage,
    kMetaElementRules[2].pMissingMessage,
    kMetaElementRules[3].pMissingMessage,
    kMetaElementRules[4].pMissingMessage,
    kMetaElementRules[5].pMissingMessage,
    kMetaElementRules[6].pMissingMessage,
};

// The implementation class UID written into (0002,0012) by every manager.
inline constexpr const char* ImplementationClassUID = "589819685.55210.17349.165143.11411818077180154";

}  // namespace ZORVA

#endif
