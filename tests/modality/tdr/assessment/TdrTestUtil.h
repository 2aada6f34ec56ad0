// Data sets of the threat assessment, referenced threat object and QR measurement
// tests: nested sequences built from element lists, and log lines by prefix.
#pragma once

#include <string>
#include <vector>

#include "modules/ModuleDataSet.h"

namespace TdrTest {

using namespace ModulesTest;

// The TDR SOP class, and the key and identifier of one chemical (water).
const char* const kTDR = "1.2.840.10008.5.1.4.1.1.501.3";
const char* const kKey = "XLYOFNOQVPJJNP-UHFFFAOYSA-N";
const char* const kInChI = "InChI=1S/H2O/h1H2";

// A sequence whose items are element lists (an item may hold further sequences, added
// afterwards through Item()).
inline ZORVA::AttributeSequence* AddSequence(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                                             const std::vector<std::vector<Elem>>& items)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(Tag(nGroup, nElement), pSequence, true, false) || !pSequence)
        return nullptr;
    pSequence->Allocate(items.size(), &manager);
    for (size_t i = 0; i < items.size(); ++i)
        Fill(*(*pSequence)[i], items[i]);
    return pSequence;
}

inline ZORVA::AttributeManager& SeqItem(ZORVA::AttributeSequence* pSequence, uint32_t nIndex)
{
    return *(*pSequence)[nIndex];
}

// The top level of a report with the given TDR Type values (none: no TDR Type) and
// one threat item, whose manager is returned.
inline ZORVA::AttributeManager& ThreatItem(ZORVA::AttributeManager& top, const std::vector<std::string>& tdrType)
{
    if (!tdrType.empty())
        Put(top, {0x4010, 0x1027, "CS", tdrType});
    return SeqItem(AddSequence(top, 0x4010, 0x1011, {{}}), 0);
}

// Log lines reduced to "Error: <text>" or "Warning: <text>", the attribute and path
// part cut off, oldest first.
inline std::vector<std::string> Messages(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const size_t nCut = line.find(" [");
        out.push_back(nCut == std::string::npos ? line : line.substr(0, nCut));
    }
    return out;
}

inline std::vector<std::string> ErrorTexts(const ZORVA::ErrorLog& log)
{
    return Messages(Errors(log));
}

inline std::vector<std::string> WarningTexts(const ZORVA::ErrorLog& log)
{
    return Messages(Warnings(log));
}

inline std::string E(const std::string& text)
{
    return "Error: " + text;
}

inline std::string W(const std::string& text)
{
    return "Warning: " + text;
}

}  // namespace TdrTest
