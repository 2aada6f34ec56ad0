// The DX image data sets shared by the image tests and the peer test.
#pragma once

#include <string>
#include <vector>

#include "../ct/CtTestUtil.h"
#include "attributes/AttributePixelData.h"
#include "memory/Array2D.h"

namespace DxTest {

using CtTest::Elem;

// A DX image data set (V03, MONOCHROME2 16-bit) whose DX part reads and validates
// without a message; the pixel data is added by Image.
inline std::vector<Elem> ValidImage(const char* pVersion = "V03")
{
    return {{0x0008, 0x0016, "UI", {"1.2.840.10008.5.1.4.1.1.501.2.1"}},
            {0x4010, 0x103A, "CS", {pVersion}},
            {0x0008, 0x0023, "DA", {"20261214"}},
            {0x0008, 0x0033, "TM", {"071500"}},
            {0x0008, 0x0068, "CS", {"FOR PROCESSING"}},
            {0x0028, 0x0002, "US", {"1"}},
            {0x0028, 0x0004, "CS", {"MONOCHROME2"}},
            {0x0028, 0x0010, "US", {"2"}},
            {0x0028, 0x0011, "US", {"2"}},
            {0x0028, 0x0100, "US", {"16"}},
            {0x0028, 0x0101, "US", {"16"}},
            {0x0028, 0x0102, "US", {"15"}},
            {0x0028, 0x0103, "US", {"0"}},
            {0x0008, 0x2108, "CS", {"LHS"}},
            {0x0008, 0x0118, "CS", {"MACHINE"}},
            {0x0008, 0x0008, "CS", {"ORIGINAL", "HIGH ENERGY"}},
            {0x0028, 0x0301, "CS", {"NO"}},
            {0x0028, 0x2110, "CS", {"00"}},
            {0x2050, 0x0020, "CS", {"IDENTITY"}},
            {0x0020, 0x0013, "IS", {"1"}},
            {0x0008, 0x002A, "DT", {"20261214061500"}},
            {0x0018, 0x9073, "FD", {"2.5"}},
            {0x0028, 0x1040, "CS", {"LIN"}},
            {0x0028, 0x1041, "SS", {"1"}},
            {0x0028, 0x1054, "LO", {"US"}},
            {0x0028, 0x1053, "DS", {"1"}},
            {0x0028, 0x1052, "DS", {"0"}}};
}

// The elements with one element replaced (same tag) or removed (no VR).
inline std::vector<Elem> Changed(std::vector<Elem> elements, const Elem& change)
{
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        if (it->nGroup == change.nGroup && it->nElement == change.nElement) {
            if (change.strVR.empty())
                elements.erase(it);
            else
                *it = change;
            return elements;
        }
    }
    if (!change.strVR.empty())
        elements.push_back(change);
    return elements;
}

}  // namespace DxTest
