// Helpers of the SOP common tests: attributes put by tag, VR and texts, and data sets
// dumped as one line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"

namespace SopCommonTest {

using ModulesTest::Errors;
using ModulesTest::Text;

inline std::vector<std::string> Warnings(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumWarnings(); ++i)
        lines.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
    return lines;
}

// A text attribute with the given values (none: an attribute without values).
inline void Put(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                ZORVA::AttributeString::STRING_VR nVR, const std::vector<const char*>& values)
{
    ZORVA::Array1D<ZORVA::DcsString> texts;
    for (const char* p : values)
        texts.Add(ZORVA::DcsString(p));
    ZORVA::AttributeString attribute;
    attribute.SetTag(ZORVA::Tag(nGroup, nElement));
    attribute.SetValue(texts, nVR);
    manager.AddAttribute(attribute);
}

inline void PutFloat(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement, float fValue)
{
    ZORVA::AttributeFloat attribute;
    attribute.SetTag(ZORVA::Tag(nGroup, nElement));
    attribute.SetValue(fValue);
    manager.AddAttribute(attribute);
}

// A sequence with n empty items (parent: the manager); returns it.
inline ZORVA::AttributeSequence* PutSequence(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                                             uint32_t nItems)
{
    ZORVA::AttributeSequence* pSequence = nullptr;
    manager.DeleteAttribute(ZORVA::Tag(nGroup, nElement));
    manager.FindOrCreateAttribute(ZORVA::Tag(nGroup, nElement), pSequence, true, false);
    if (pSequence)
        pSequence->Allocate(nItems, &manager);
    return pSequence;
}

// The date and time as text.
inline std::string DateTimeText(const ZORVA::DcsDateTime& dt)
{
    ZORVA::DcsString text;
    dt.Get(text);
    return Text(text);
}

// Every attribute in tag order: "gggg,eeee VR=v1\v2" joined by " | "; a sequence as
// "gggg,eeee SQ[<item>;<item>]" with its items dumped the same way.
inline std::string Dump(ZORVA::AttributeManager& manager)
{
    ZORVA::Array1D<ZORVA::AttributeManager::AttributeListEntry> list;
    manager.GetAttributeList(list, false);
    std::string s;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        char tag[16];
        std::snprintf(tag, sizeof(tag), "%.4X,%.4X", unsigned(list[i].m_Tag.GetGroup()),
                      unsigned(list[i].m_Tag.GetElement()));
        s += (i ? " | " : "") + std::string(tag) + " " + Text(list[i].m_strVR);
        if (auto* pSequence = dynamic_cast<ZORVA::AttributeSequence*>(list[i].m_pAttribute)) {
            s += "[";
            for (uint64_t n = 0; n < pSequence->GetNumberOfItems(); ++n)
                s += (n ? ";" : "") + Dump(*(*pSequence)[n]);
            s += "]";
        } else if (auto* pString = dynamic_cast<ZORVA::AttributeString*>(list[i].m_pAttribute)) {
            s += "=";
            for (uint32_t v = 0; v < pString->GetSize(); ++v)
                s += (v ? "\\" : "") + Text(*(*pString)[v]);
        } else if (auto* pFloat = dynamic_cast<ZORVA::AttributeFloat*>(list[i].m_pAttribute)) {
            float f = 0;
            pFloat->GetValue(f);
            s += "=" + std::to_string(f);
        }
    }
    return s;
}

}  // namespace SopCommonTest
