// Helpers of the overlay tests: overlay attributes put by group and element, log
// lines as the log writes them, and the bits of a plane as text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "modules/OverlayPlaneModule.h"

namespace OverlayTest {

using ModulesTest::Errors;
using ModulesTest::Text;
using namespace ZORVA;

inline std::string Err(const std::string& text, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char tag[32];
    std::snprintf(tag, sizeof(tag), " [%s (%.4X, %.4X)]", pVR, unsigned(nGroup), unsigned(nElement));
    return "Error: " + text + tag;
}

inline void PutUS(AttributeManager& m, uint16_t g, uint16_t e, const std::vector<unsigned short>& values)
{
    AttributeUnsignedInt16Bit a;
    a.SetTag(Tag(g, e));
    Array1D<unsigned short> v;
    for (unsigned short x : values)
        v.Add(x);
    a.SetValue(v);
    m.AddAttribute(a);
}

inline void PutSS(AttributeManager& m, uint16_t g, uint16_t e, const std::vector<short>& values)
{
    AttributeSignedInt16Bit a;
    a.SetTag(Tag(g, e));
    Array1D<short> v;
    for (short x : values)
        v.Add(x);
    a.SetValue(v);
    m.AddAttribute(a);
}

inline void PutText(AttributeManager& m, uint16_t g, uint16_t e, AttributeString::STRING_VR nVR,
                    const std::vector<const char*>& values)
{
    Array1D<DcsString> texts;
    for (const char* p : values)
        texts.Add(DcsString(p));
    AttributeString a;
    a.SetTag(Tag(g, e));
    a.SetValue(texts, nVR);
    m.AddAttribute(a);
}

inline void PutData(AttributeManager& m, uint16_t g, const std::vector<unsigned char>& bytes,
                    AttributeOther::OTHER_VR nVR)
{
    MemoryBuffer buffer;
    buffer.GrowTo(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        buffer.GetData()[i] = bytes[i];
    AttributeOther a;
    a.SetTag(Tag(g, 0x3000));
    a.SetValue(buffer, nVR);
    m.AddAttribute(a);
}

// A complete graphics plane of 3 x 5 in group g (two data bytes).
inline void PutGraphics(AttributeManager& m, uint16_t g)
{
    PutUS(m, g, 0x0010, {3});
    PutUS(m, g, 0x0011, {5});
    PutText(m, g, 0x0040, AttributeString::enumCS, {"G"});
    PutSS(m, g, 0x0050, {1, 1});
    PutUS(m, g, 0x0100, {1});
    PutUS(m, g, 0x0102, {0});
    PutData(m, g, {0x21, 0x40}, AttributeOther::enumOB);
}

// The record of group g in the manager (an empty record of group g when absent).
inline AttributeManager::OverlayAttributes GroupOf(AttributeManager& m, uint16_t g)
{
    Array1D<AttributeManager::OverlayAttributes> groups;
    m.GetOverlays(groups);
    for (uint32_t i = 0; i < groups.GetSize(); ++i)
        if (groups[i].m_nGroup == g)
            return groups[i];
    AttributeManager::OverlayAttributes none;
    none.m_nGroup = g;
    return none;
}

// The plane's pixels row by row as '0' and '1'.
inline std::string Bits(const OverlayPlaneModule::Plane& plane)
{
    std::string bits;
    for (uint16_t r = 0; r < plane.GetRows(); ++r)
        for (uint16_t c = 0; c < plane.GetColumns(); ++c)
            bits += plane.IsPixelSet(r, c) ? '1' : (plane.IsPixelClear(r, c) ? '0' : '?');
    return bits;
}

// Every attribute in tag order as "gggg,eeee VR=values" (data as hex bytes).
inline std::vector<std::string> Dump(AttributeManager& m)
{
    std::vector<std::string> lines;
    Array1D<AttributeManager::AttributeListEntry> list;
    if (!m.GetAttributeList(list, false))
        return lines;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        const AttributeManager::AttributeListEntry& e = list[i];
        char head[32];
        std::snprintf(head, sizeof(head), "%.4X,%.4X ", unsigned(e.m_Tag.GetGroup()), unsigned(e.m_Tag.GetElement()));
        std::string line = head + Text(e.m_strVR) + "=";
        AttributeCommon* p = e.m_pAttribute;
        if (auto* pUS = dynamic_cast<AttributeUnsignedInt16Bit*>(p)) {
            for (uint32_t k = 0; k < pUS->GetNumberOfValues(); ++k)
                line += (k ? "\\" : "") + std::to_string((*pUS)[k]);
        } else if (auto* pSS = dynamic_cast<AttributeSignedInt16Bit*>(p)) {
            for (uint32_t k = 0; k < pSS->GetNumberOfValues(); ++k)
                line += (k ? "\\" : "") + std::to_string((*pSS)[k]);
        } else if (auto* pText = dynamic_cast<AttributeString*>(p)) {
            for (uint32_t k = 0; k < pText->GetNumberOfValues(); ++k)
                line += (k ? "\\" : "") + Text(*(*pText)[k]);
        } else if (auto* pOther = dynamic_cast<AttributeOther*>(p)) {
            const MemoryBuffer& b = pOther->GetBuffer();
            for (uint64_t k = 0; k < b.GetSize(); ++k) {
                char hex[4];
                std::snprintf(hex, sizeof(hex), "%.2X", unsigned(b.GetData()[k]));
                line += hex;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace OverlayTest
