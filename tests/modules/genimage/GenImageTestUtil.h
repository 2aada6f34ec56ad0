// Shared helpers of the general image, image type and icon tests: log lines, data sets
// with sequences, and small icons.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "memory/Array2D.h"

namespace GenImageTest {

using ModulesTest::Elem;

// SOP Class UID of a CT image.
const char* const kImageClass = "1.2.840.10008.5.1.4.1.1.501.1";

// "Error: <text> [VR (GGGG, EEEE)]", with the sequence path before the tag when given.
inline std::string Err(const std::string& text, const char* pVR, uint16_t g, uint16_t e,
                       const std::vector<uint16_t>& path = {})
{
    std::string s = "Error: " + text + " [";
    char part[40];
    if (!path.empty()) {
        s += "Path: ";
        for (size_t i = 0; i + 1 < path.size(); i += 2) {
            std::snprintf(part, sizeof(part), "SQ (%.4X, %.4X) -> ", unsigned(path[i]), unsigned(path[i + 1]));
            s += part;
        }
    }
    std::snprintf(part, sizeof(part), "%s (%.4X, %.4X)]", pVR, unsigned(g), unsigned(e));
    return s + part;
}

inline std::string Warn(const std::string& text, const char* pVR, uint16_t g, uint16_t e)
{
    std::string s = Err(text, pVR, g, e);
    return "Warning" + s.substr(5);
}

// A sequence of the given items, each filled with its elements; replaces an earlier one.
inline ZORVA::AttributeSequence* PutSequence(ZORVA::AttributeManager& manager, uint16_t g, uint16_t e,
                                             const std::vector<std::vector<Elem>>& items)
{
    using namespace ZORVA;
    manager.DeleteAttribute(Tag(g, e));
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(Tag(g, e), pSequence, true, false) || !pSequence)
        return nullptr;
    pSequence->Allocate(items.size(), &manager);
    for (size_t i = 0; i < items.size(); ++i)
        ModulesTest::Fill(*(*pSequence)[i], items[i]);
    return pSequence;
}

inline ZORVA::AttributeManager* Item(ZORVA::AttributeManager& manager, uint16_t g, uint16_t e, uint32_t i = 0)
{
    ZORVA::AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(ZORVA::Tag(g, e), pSequence, false) || !pSequence ||
        pSequence->GetNumberOfItems() <= i)
        return nullptr;
    return (*pSequence)[i];
}

// An 8-bit icon of rows x columns with a ramp of values.
inline ZORVA::Array2D<unsigned char> Ramp(unsigned nRows, unsigned nColumns)
{
    ZORVA::Array2D<unsigned char> pixels(nColumns, nRows);
    for (unsigned y = 0; y < nRows; ++y)
        for (unsigned x = 0; x < nColumns; ++x)
            pixels.Set(x, y, static_cast<unsigned char>((x + 3 * y) & 0xFF));
    return pixels;
}

// The image pixel attributes of an 8-bit MONOCHROME2 icon of 2 x 3 pixels.
inline std::vector<Elem> IconPixelElements(const char* pPhotometric = "MONOCHROME2")
{
    return {{0x0028, 0x0002, "US", {"1"}},   {0x0028, 0x0004, "CS", {pPhotometric}},
            {0x0028, 0x0010, "US", {"2"}},   {0x0028, 0x0011, "US", {"3"}},
            {0x0028, 0x0100, "US", {"8"}},   {0x0028, 0x0101, "US", {"8"}},
            {0x0028, 0x0102, "US", {"7"}},   {0x0028, 0x0103, "US", {"0"}}};
}

// Pixel Data (7FE0,0010) of the 2 x 3 icon (the ramp).
inline bool PutIconPixels(ZORVA::AttributeManager& manager)
{
    ZORVA::AttributePixelData pixel;
    return pixel.SetPixelData(Ramp(2, 3)) && manager.AddAttribute(pixel);
}

// The SOP Class UID every icon read looks up in the top-level manager (a CT image).
inline Elem SopClass()
{
    return {0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}};
}

}  // namespace GenImageTest
