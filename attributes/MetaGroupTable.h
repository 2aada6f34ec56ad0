// The file meta group table: the group 0002 elements a meta group may hold, in
// ascending tag order, with the rules both meta-group checks apply (the DICOS
// manager's and the plain-DICOM manager's). The first kRequiredMetaElementCount
// rows are required, each reported with its missing message when absent.
// Constant data, usable at any time from any thread.
#ifndef ZORVA_ATTRIBUTES_METAGROUPTABLE_H
#define ZORVA_ATTRIBUTES_METAGROUPTABLE_H

#include <cstdint>

namespace ZORVA {

struct MetaElementRule {
    std::uint32_t nKey;           // group << 16 | element
    bool bRequired;               // must be present
    const char* pMissingMessage;  // error text of an absent required element
    bool bExactlyOneValue;        // one value ("Attribute must have 1 value."); else at most one
    bool bTwoBytes;               // the value is exactly two bytes long
};

inline constexpr std::uint16_t kMetaElementCount = 11;
inline constexpr std::uint16_t kRequiredMetaElementCount = 7;

inline constexpr MetaElementRule kMetaElementRules[kMetaElementCount] = {
    {0x00020000, true, "Missing required attribute Meta Data Length", true, false},
    {0x00020001, true, "Missing required attribute Meta Info Version", true, true},
    {0x00020002, true, "Missing required attribute meta info's SOP Class UID", true, false},
    {0x00020003, true, "Missing required attribute meta info's SOP Instance UID", true, false},
    {0x00020004, true, "Missing required attribute meta info's DICOS Version", true, false},
    {0x00020010, true, "Missing required attribute meta info's Transfer Syntax", true, false},
    {0x00020012, true, "Missing required attribute meta info's Implementation UID", true, false},
    {0x00020013, false, nullptr, false, false},  // Implementation Version
    {0x00020016, false, nullptr, false, false},  // Source Application Entity Title
    {0x00020100, false, nullptr, false, false},  // Private Information Creator UID
    {0x00020102, false, nullptr, true, false},   // Private Information
};

// The rule of a group 0002 key, or null for an element outside the table.
inline const MetaElementRule* FindMetaElementRule(std::uint32_t nKey)
{
    for (const MetaElementRule& rule : kMetaElementRules)
        if (rule.nKey == nKey) return &rule;
    return nullptr;
}

}  // namespace ZORVA

#endif
