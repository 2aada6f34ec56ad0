// The file meta group table: the group 0002 elements a meta group may hold, in
// ascending tag order, with the rules the meta-group check applies for the
// DICOS manager and the plain-DICOM manager (which differ only in the options
// below). The first kRequiredMetaElementCount rows are required, each reported
// with its missing message when absent.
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
    bool bDicosVersion;           // the DICOS version: see MetaGroupCheckOptions::bDicosVersion
};

inline constexpr std::uint16_t kMetaElementCount = 11;
inline constexpr std::uint16_t kRequiredMetaElementCount = 7;

inline constexpr MetaElementRule kMetaElementRules[kMetaElementCount] = {
    {0x00020000, true, "Missing required attribute Meta Data Length", true, false, false},
    {0x00020001, true, "Missing required attribute Meta Info Version", true, true, false},
    {0x00020002, true, "Missing required attribute meta info's SOP Class UID", true, false, false},
    {0x00020003, true, "Missing required attribute meta info's SOP Instance UID", true, false, false},
    {0x00020004, true, "Missing required attribute meta info's DICOS Version", true, false, true},
    {0x00020010, true, "Missing required attribute meta info's Transfer Syntax", true, false, false},
    {0x00020012, true, "Missing required attribute meta info's Implementation UID", true, false, false},
    {0x00020013, false, nullptr, false, false, false},  // Implementation Version
    {0x00020016, false, nullptr, false, false, false},  // Source Application Entity Title
    {0x00020100, false, nullptr, false, false, false},  // Private Information Creator UID
    {0x00020102, false, nullptr, true, false, false},   // Private Information
};

// How a kind of data set applies the table: the one meta-group check
// (CheckMetaGroup, attributes/MetaGroupCheck.h) serves the DICOS manager and
// the plain-DICOM manager with these switches.
struct MetaGroupCheckOptions {
    // Walk the group in table order: a required element out of step counts as
    // missing and, met again after the required rows, as unknown. Otherwise each
    // required element is looked up by its tag among the leading group 0002
    // elements.
    bool bWalkInOrder;
    // Apply the DICOS version row: its value must be "V02A" or "V03", and its
    // absence is still reported (without failing the check) when the element of
    // the next row is there. Otherwise the row is not checked and its absence
    // passes without a message when the next row's element is there.
    bool bDicosVersion;
    // Accept further group 0002 elements that the manager's dictionary knows
    // (each with at most one value) instead of reporting them as unknown.
    bool bAcceptKnownElements;
    // Measure the two-byte rule on the value as held, not padded to even length.
    bool bHeldLength;
};

inline constexpr MetaGroupCheckOptions kDicosMetaGroupCheck = {true, true, false, false};
inline constexpr MetaGroupCheckOptions kDicomMetaGroupCheck = {false, false, true, true};

// The rule of a group 0002 key, or null for an element outside the table.
inline const MetaElementRule* FindMetaElementRule(std::uint32_t nKey)
{
    for (const MetaElementRule& rule : kMetaElementRules)
        if (rule.nKey == nKey) return &rule;
    return nullptr;
}

}  // namespace ZORVA

#endif
