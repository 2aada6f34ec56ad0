// The file meta element list shared by the meta-group checks: tag keys
// (group << 16 | element) in ascending order; the first RequiredMetaElementKeyCount
// are required, each reported with its MissingMetaElementMessages text when absent.
// Constant data, usable at any time from any thread.
#ifndef ZORVA_DICOSFILE_METAELEMENTKEYS_H
#define ZORVA_DICOSFILE_METAELEMENTKEYS_H

#include <cstdint>

namespace ZORVA {

inline constexpr uint16_t MetaElementKeyCount = 11;
inline constexpr uint16_t RequiredMetaElementKeyCount = 7;

inline constexpr uint32_t MetaElementKeys[MetaElementKeyCount] = {
    0x00020000,  // "Meta Data Length"
    0x00020001,  // "Meta Info Version"
    0x00020002,  // "Meta SOP Class UID"
    0x00020003,  // "Meta SOP Instance UID"
    0x00020004,  // "Meta DICOS Version"
    0x00020010,  // "Transfer Syntax"
    0x00020012,  // "Implementation UID"
    0x00020013,  // "Implementation Version" (optional from here on)
    0x00020016,  // "Meta Source Application Title"
    0x00020100,  // "Private Creator UID"
    0x00020102,  // "Private Info"
};

inline constexpr const char* MissingMetaElementMessages[RequiredMetaElementKeyCount] = {
    "Missing required attribute Meta Data Length",
    "Missing required attribute Meta Info Version",
    "Missing required attribute meta info's SOP Class UID",
    "Missing required attribute meta info's SOP Instance UID",
    "Missing required attribute meta info's DICOS Version",
    "Missing required attribute meta info's Transfer Syntax",
    "Missing required attribute meta info's Implementation UID",
};

// The implementation class UID written into (0002,0012) by every manager.
inline constexpr const char* ImplementationClassUID = "589819685.55210.17349.165143.11411818077180154";

}  // namespace ZORVA

#endif
