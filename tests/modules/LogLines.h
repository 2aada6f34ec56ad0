// The log lines a module test expects: "<Kind>: <text> [<VR> (<gggg>, <eeee>)]" for an
// attribute of the data set, with "Path: SQ (<sequence>) -> " before the tag for an
// attribute inside the item of a sequence.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ModulesTest {

// "Error: <text> [<VR> (<gggg>, <eeee>)]".
inline std::string Err(const std::string& text, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char tag[40];
    std::snprintf(tag, sizeof(tag), " [%s (%.4X, %.4X)]", pVR, unsigned(nGroup), unsigned(nElement));
    return "Error: " + text + tag;
}

// "Warning: <text> [<VR> (<gggg>, <eeee>)]".
inline std::string Warn(const std::string& text, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char tag[40];
    std::snprintf(tag, sizeof(tag), " [%s (%.4X, %.4X)]", pVR, unsigned(nGroup), unsigned(nElement));
    return "Warning: " + text + tag;
}

// The line of a message raised inside the item of a sequence:
// "<Kind>: <text> [Path: SQ (<sequence>) -> <VR> (<gggg>, <eeee>)]".
inline std::string ItemLine(const char* pKind, const std::string& text, uint16_t nSequenceGroup,
                            uint16_t nSequenceElement, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char path[80];
    std::snprintf(path, sizeof(path), " [Path: SQ (%.4X, %.4X) -> %s (%.4X, %.4X)]", unsigned(nSequenceGroup),
                  unsigned(nSequenceElement), pVR, unsigned(nGroup), unsigned(nElement));
    return std::string(pKind) + ": " + text + path;
}

inline std::string ItemErr(const std::string& text, uint16_t nSequenceGroup, uint16_t nSequenceElement,
                           const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    return ItemLine("Error", text, nSequenceGroup, nSequenceElement, pVR, nGroup, nElement);
}

inline std::string ItemWarn(const std::string& text, uint16_t nSequenceGroup, uint16_t nSequenceElement,
                            const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    return ItemLine("Warning", text, nSequenceGroup, nSequenceElement, pVR, nGroup, nElement);
}

}  // namespace ModulesTest
