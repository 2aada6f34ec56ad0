// Data sets of the threat tests: representation items with a region of interest whose
// mask is given as bytes, and the log lines of a pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../tdr/assessment/TdrTestUtil.h"
#include "attributes/AttributeOther.h"

namespace ThreatTest {

using namespace TdrTest;

// The CT and AIT SOP classes the reports refer to.
const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kAIT = "1.2.840.10008.5.1.4.1.1.501.4";

// An OB attribute of nBytes bytes, byte i being (i * 37 + 11) mod 256, or the bytes given.
inline bool PutBytes(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                     const std::vector<unsigned char>& bytes)
{
    using namespace ZORVA;
    AttributeOther* pOther = nullptr;
    if (!manager.FindOrCreateAttribute(Tag(nGroup, nElement), pOther, true, false) || !pOther)
        return false;
    MemoryBuffer buffer;
    if (!bytes.empty()) {
        buffer.GrowTo(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            buffer[i] = bytes[i];
    }
    return pOther->SetValue(buffer, AttributeOther::enumOB);
}

inline std::vector<unsigned char> Pattern(size_t nBytes)
{
    std::vector<unsigned char> bytes(nBytes);
    for (size_t i = 0; i < nBytes; ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

// The Threat ROI Voxel Sequence of one item with these elements and, when nMask >= 0,
// a mask of that many pattern bytes.
inline ZORVA::AttributeManager* AddRoi(ZORVA::AttributeManager& item, const std::vector<Elem>& elements,
                                       long long nMask, size_t nItems = 1)
{
    std::vector<std::vector<Elem>> items(nItems, elements);
    ZORVA::AttributeSequence* pSequence = AddSequence(item, 0x4010, 0x1001, items);
    if (!pSequence || nItems == 0)
        return nullptr;
    if (nMask >= 0)
        PutBytes(SeqItem(pSequence, 0), 0x4010, 0x1006, Pattern(static_cast<size_t>(nMask)));
    return &SeqItem(pSequence, 0);
}

inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines)
        s += line + "\n";
    return s;
}

}  // namespace ThreatTest
