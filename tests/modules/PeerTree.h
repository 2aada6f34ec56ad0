// Data sets of the peer tests as trees: value elements and sequences with their items,
// filled into a manager, given to module_peer.py's write job and turned into the lines
// its read job prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PeerUtil.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "memory/Array2D.h"

namespace ModulesTest {

// An element of a data set tree: a value element, or a sequence with its items.
struct Node {
    Elem elem;
    std::vector<std::vector<Node>> items;
    bool IsSequence() const { return elem.strVR == "SQ"; }
};

inline Node Value(uint16_t g, uint16_t e, const char* pVR, std::vector<std::string> values)
{
    return Node{{g, e, pVR, std::move(values)}, {}};
}

inline Node Sequence(uint16_t g, uint16_t e, std::vector<std::vector<Node>> items)
{
    return Node{{g, e, "SQ", {}}, std::move(items)};
}

// Pixel Data of nColumns x nRows values of type T, from the first values of the element.
template <typename T>
void AddTreePixels(ZORVA::AttributeManager& manager, const Elem& e, uint32_t nColumns, uint32_t nRows)
{
    using namespace ZORVA;
    Array2D<T> pixels;
    pixels.SetSize(nColumns, nRows);
    for (uint32_t i = 0; i < nColumns * nRows && i < e.values.size(); ++i)
        pixels.GetBuffer()[i] = static_cast<T>(std::stoul(e.values[i]));
    AttributePixelData attribute;
    ASSERT_TRUE(attribute.SetPixelData(pixels));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

// Fills the tree into the manager; an OB element is pixel data of 8-bit values, an OW
// element of 16-bit values, nColumns x nRows of them.
inline void FillTree(ZORVA::AttributeManager& manager, const std::vector<Node>& nodes, uint32_t nColumns = 2,
                     uint32_t nRows = 2)
{
    using namespace ZORVA;
    for (const Node& node : nodes) {
        if (node.elem.strVR == "OB") {
            AddTreePixels<unsigned char>(manager, node.elem, nColumns, nRows);
            continue;
        }
        if (node.elem.strVR == "OW") {
            AddTreePixels<unsigned short>(manager, node.elem, nColumns, nRows);
            continue;
        }
        if (!node.IsSequence()) {
            Put(manager, node.elem);
            continue;
        }
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindOrCreateAttribute(Tag(node.elem.nGroup, node.elem.nElement), pSequence, true, false));
        ASSERT_TRUE(pSequence->Allocate(static_cast<uint32_t>(node.items.size()), &manager));
        for (size_t i = 0; i < node.items.size(); ++i)
            FillTree(*(*pSequence)[static_cast<uint32_t>(i)], node.items[i], nColumns, nRows);
    }
}

// The elements of a write job for the tree.
inline std::vector<std::string> JsonTree(const std::vector<Node>& nodes)
{
    std::vector<std::string> out;
    for (const Node& node : nodes) {
        if (!node.IsSequence()) {
            out.push_back(JsonElement(node.elem));
            continue;
        }
        std::vector<std::vector<std::string>> items;
        for (const std::vector<Node>& item : node.items)
            items.push_back(JsonTree(item));
        out.push_back(JsonSequence(node.elem.nGroup, node.elem.nElement, items));
    }
    return out;
}

// The lines module_peer.py prints for the tree (OB and OW elements left out: bytes,
// printed as Python shows them).
inline void PeerLines(const std::vector<Node>& nodes, const std::string& prefix, std::vector<std::string>& lines)
{
    for (const Node& node : nodes) {
        if (node.elem.strVR == "OW" || node.elem.strVR == "OB")
            continue;
        if (!node.IsSequence()) {
            lines.push_back(prefix + PeerLine(node.elem));
            continue;
        }
        char tag[16];
        std::snprintf(tag, sizeof(tag), "%04X%04X", unsigned(node.elem.nGroup), unsigned(node.elem.nElement));
        lines.push_back(prefix + tag + " SQ " + std::to_string(node.items.size()));
        for (size_t i = 0; i < node.items.size(); ++i)
            PeerLines(node.items[i], prefix + tag + "/" + std::to_string(i) + "/", lines);
    }
}

}  // namespace ModulesTest
