// Functional group items of the CT frame macro tests: the Image Frame Type Sequence
// that decides what the X-ray details require, and the items of the macros.
#pragma once

#include <string>
#include <vector>

#include "../CtTestUtil.h"

namespace CtTest {

// The common image description of a frame type item.
inline std::vector<Elem> Description()
{
    return {{0x0008, 0x9205, "CS", {"MONOCHROME"}},
            {0x0008, 0x9206, "CS", {"VOLUME"}},
            {0x0008, 0x9207, "CS", {"NONE"}}};
}

// A coded entry of the Basis Materials Code Sequence.
inline std::vector<Elem> BasisCode(const char* pValue = "113101")
{
    return {{0x0008, 0x0100, "SH", {pValue}}, {0x0008, 0x0102, "SH", {"DCM"}}, {0x0008, 0x0104, "LO", {"Water"}}};
}

// A functional group item with an Image Frame Type Sequence of one item holding the
// Frame Type values (none: no Frame Type) and the description.
inline void AddFrameType(ZORVA::AttributeManager& item, const std::vector<std::string>& values, bool bFrameType = true)
{
    std::vector<Elem> elements = Description();
    if (bFrameType)
        elements.push_back({0x0008, 0x9007, "CS", values});
    AddSequence(item, 0x0018, 0x9329, {elements});
}

inline const std::vector<std::string>& Original()
{
    static const std::vector<std::string> values = {"ORIGINAL", "HIGH ENERGY", "VOLUME", "NONE"};
    return values;
}

inline const std::vector<std::string>& Derived()
{
    static const std::vector<std::string> values = {"DERIVED", "HIGH ENERGY", "VOLUME", "ADDITION"};
    return values;
}

}  // namespace CtTest
