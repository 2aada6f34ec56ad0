// Helpers of the coded-entry tests: items built from a list of attributes, entries
// and items described as one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "modules/CodeSequence.h"
#include "modules/CodeSequenceCommon.h"

namespace CodesTest {

using ModulesTest::Text;

// Not a string VR: the attribute is put as US with the number in the text.
const int kUS = -1;

// One attribute of group 0008: a string VR (AttributeString::STRING_VR) or kUS; a null
// text gives an attribute without values.
struct Attr {
    uint16_t nElement;
    int nVR;
    const char* pText;
};

inline void Fill(ZORVA::AttributeManager& manager, const std::vector<Attr>& attributes)
{
    for (const Attr& a : attributes) {
        const ZORVA::Tag tag(0x0008, a.nElement);
        if (a.nVR == kUS) {
            ZORVA::AttributeUnsignedInt16Bit attribute;
            attribute.SetTag(tag);
            attribute.SetValue(static_cast<unsigned short>(std::stoi(a.pText)));
            manager.AddAttribute(attribute);
            continue;
        }
        ZORVA::Array1D<ZORVA::DcsString> values;
        if (a.pText)
            values.Add(ZORVA::DcsString(a.pText));
        ZORVA::AttributeString attribute;
        attribute.SetTag(tag);
        attribute.SetValue(values, static_cast<ZORVA::AttributeString::STRING_VR>(a.nVR));
        manager.AddAttribute(attribute);
    }
}

// The attributes followed by more.
inline std::vector<Attr> With(std::vector<Attr> attributes, const std::vector<Attr>& more)
{
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

inline std::vector<std::string> Warnings(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumWarnings(); ++i)
        lines.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
    return lines;
}

inline std::string DateTimeText(const ZORVA::DcsDateTime& dt)
{
    ZORVA::DcsString text;
    dt.Get(text);
    return Text(text);
}

// The values of the common part that are not empty, as "key=value" words; the flag
// always ("flag=<number>", "/<text>" when it has one).
inline std::string DescribeCommon(const ZORVA::CodeSequenceCommon& e)
{
    std::string s;
    auto add = [&s](const char* pKey, const std::string& value) {
        if (!value.empty())
            s += std::string(s.empty() ? "" : " ") + pKey + "=" + value;
    };
    add("SD", Text(e.GetSchemeDesignator()));
    add("SV", Text(e.GetSchemeVersion()));
    add("CID", Text(e.GetContextID()));
    add("MR", Text(e.GetMappingResource()));
    add("GV", DateTimeText(e.GetGroupVersion()));
    const std::string flagText = Text(e.GetExtensionFlagText());
    s += std::string(s.empty() ? "" : " ") + "flag=" + std::to_string(static_cast<int>(e.GetExtensionFlag())) +
         (flagText.empty() ? "" : "/" + flagText);
    add("GLV", DateTimeText(e.GetGroupLocalVersion()));
    add("EC", Text(e.GetExtensionCreatorUID()));
    return s;
}

inline std::string Describe(const ZORVA::CodeSequence& e)
{
    std::string s;
    if (!e.GetCodeValue().IsEmpty())
        s += "CV=" + Text(e.GetCodeValue()) + " ";
    if (!e.GetCodeMeaning().IsEmpty())
        s += "CM=" + Text(e.GetCodeMeaning()) + " ";
    return s + DescribeCommon(e);
}

// Every attribute of an item in tag order: "(gggg,eeee) VR 'v1\v2'" joined by "|".
inline std::string Dump(ZORVA::AttributeManager& manager)
{
    ZORVA::Array1D<ZORVA::AttributeManager::AttributeListEntry> list;
    manager.GetAttributeList(list, false);
    std::string s;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        char tag[16];
        std::snprintf(tag, sizeof(tag), "(%.4X,%.4X)", unsigned(list[i].m_Tag.GetGroup()),
                      unsigned(list[i].m_Tag.GetElement()));
        s += (i ? "|" : "") + std::string(tag) + " " + Text(list[i].m_strVR) + " '";
        ZORVA::AttributeString* pString = dynamic_cast<ZORVA::AttributeString*>(list[i].m_pAttribute);
        if (pString)
            for (uint32_t v = 0; v < pString->GetSize(); ++v)
                s += (v ? "\\" : "") + Text(*(*pString)[v]);
        s += "'";
    }
    return s;
}

}  // namespace CodesTest
