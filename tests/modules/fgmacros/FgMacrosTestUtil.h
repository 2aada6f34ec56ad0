// Helpers of the functional-group macro tests: data sets as element lists with
// sequences, and the log lines compared by their message part.
#pragma once

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/AttributeSequence.h"

namespace FgMacrosTest {

using namespace ModulesTest;

// One element or one sequence of items (each item a list of nodes).
struct Node {
    Elem elem;
    std::vector<std::vector<Node>> items;
    bool bSequence = false;
};

inline Node E(uint16_t g, uint16_t e, const char* vr, std::vector<std::string> values)
{
    Node n;
    n.elem = {g, e, vr, std::move(values)};
    return n;
}

inline Node SQ(uint16_t g, uint16_t e, std::vector<std::vector<Node>> items)
{
    Node n;
    n.elem = {g, e, "SQ", {}};
    n.items = std::move(items);
    n.bSequence = true;
    return n;
}

inline void Build(ZORVA::AttributeManager& manager, const std::vector<Node>& nodes)
{
    using namespace ZORVA;
    for (const Node& n : nodes) {
        if (!n.bSequence) {
            Put(manager, n.elem);
            continue;
        }
        AttributeSequence* pSequence = nullptr;
        manager.FindOrCreateAttribute(Tag(n.elem.nGroup, n.elem.nElement), pSequence, true, false);
        pSequence->Allocate(n.items.size(), &manager);
        for (size_t i = 0; i < n.items.size(); ++i)
            Build(*(*pSequence)[i], n.items[i]);
    }
}

// The lines of the log (errors, then warnings) with their "Error: " / "Warning: "
// prefixes, as the log holds them.
inline std::vector<std::string> AllLines(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> lines = Errors(log);
    for (const std::string& w : Warnings(log))
        lines.push_back(w);
    return lines;
}

// The message part of every error: the text between "Error: " and the tag or path part.
inline std::vector<std::string> Messages(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> out;
    for (const std::string& line : Errors(log)) {
        std::string s = line.rfind("Error: ", 0) == 0 ? line.substr(7) : line;
        const size_t at = s.rfind(" [");
        out.push_back(at == std::string::npos ? s : s.substr(0, at));
    }
    return out;
}

inline bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

// The log as one text, for failure output.
inline std::string Joined(const ZORVA::ErrorLog& log)
{
    std::string s;
    for (const std::string& line : AllLines(log))
        s += line + "\n";
    return s;
}

// Frame Type and Volumetric Properties inside an Image Frame Type Sequence item.
inline Node FrameType(const std::vector<std::string>& frameType, const std::vector<std::string>& volumetric)
{
    std::vector<Node> item;
    if (!frameType.empty())
        item.push_back(E(0x0008, 0x9007, "CS", frameType));
    if (!volumetric.empty())
        item.push_back(E(0x0008, 0x9206, "CS", volumetric));
    return SQ(0x0018, 0x9329, {item});
}

}  // namespace FgMacrosTest
