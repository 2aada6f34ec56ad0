// Helpers of the itinerary, selection criteria and acquisition context tests: data
// sets with nested items, and the lines of a log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../scan/ScanTestUtil.h"
#include "attributes/Attributes.h"

namespace ItineraryTest {

using ScanTest::Attr;
using ScanTest::Content;
using ScanTest::Err;
using ScanTest::Errors;
using ScanTest::Fill;
using ScanTest::ItemErr;
using ScanTest::Text;
using ScanTest::Warnings;
using ScanTest::With;

// A sequence of the tag with one item per list of attributes; returns the sequence.
inline ZORVA::AttributeSequence* AddSequence(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                                             const std::vector<std::vector<Attr>>& items)
{
    ZORVA::AttributeSequence* pSequence = nullptr;
    manager.FindOrCreateAttribute(ZORVA::Tag(nGroup, nElement), pSequence, true, false);
    pSequence->Allocate(items.size(), &manager);
    for (size_t i = 0; i < items.size(); ++i)
        Fill(*(*pSequence)[i], items[i]);
    return pSequence;
}

// The manager of item i of the sequence of the tag (null when there is none).
inline ZORVA::AttributeManager* Item(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                                     uint32_t i = 0)
{
    ZORVA::AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(ZORVA::Tag(nGroup, nElement), pSequence, false) || !pSequence ||
        pSequence->GetNumberOfItems() <= i)
        return nullptr;
    return (*pSequence)[i];
}

// "Warning: <text> [<VR> (<gggg>, <eeee>)]".
inline std::string Warn(const std::string& text, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char tag[32];
    std::snprintf(tag, sizeof(tag), " [%s (%.4X, %.4X)]", pVR, unsigned(nGroup), unsigned(nElement));
    return "Warning: " + text + tag;
}

// "Warning: <text> [Path: SQ (<sequence tag>) -> <VR> (<gggg>, <eeee>)]".
inline std::string ItemWarn(const std::string& text, uint16_t nSequenceGroup, uint16_t nSequenceElement,
                            const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    const std::string line = ItemErr(text, nSequenceGroup, nSequenceElement, pVR, nGroup, nElement);
    return "Warning" + line.substr(5);
}

// The attributes of a complete AIT secondary inspection code item.
inline std::vector<Attr> InspectionCode(const char* pValue, const char* pMeaning)
{
    return {{0x0008, 0x0100, "SH", {pValue}}, {0x0008, 0x0102, "SH", {"TSA"}},  {0x0008, 0x0104, "LO", {pMeaning}},
            {0x0008, 0x0105, "CS", {"DCMR"}}, {0x0008, 0x0106, "DT", {"2019"}}, {0x0008, 0x010F, "CS", {"DCS3"}}};
}

}  // namespace ItineraryTest
