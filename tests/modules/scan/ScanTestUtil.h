// Helpers of the general module tests: data sets built from a list of attributes,
// attribute contents as one line, and the warning lines of a log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"

namespace ScanTest {

using ModulesTest::Errors;
using ModulesTest::Text;

// One attribute: a text VR, "US" or "SL" (numbers in the texts). No values gives an
// attribute without values.
struct Attr {
    uint16_t nGroup;
    uint16_t nElement;
    std::string strVR;
    std::vector<std::string> values;
};

// DICOS Version of the current and of an older release.
const Attr kV03 = {0x4010, 0x103A, "CS", {"V03"}};
const Attr kV02A = {0x4010, 0x103A, "CS", {"V02A"}};

inline bool StringVR(const std::string& vr, ZORVA::AttributeString::STRING_VR& nVR)
{
    for (int n = ZORVA::AttributeString::enumAE; n <= ZORVA::AttributeString::enumUT; ++n) {
        const char* pText =
            ZORVA::AttributeString::ImplAttributeString::GetVRText(static_cast<ZORVA::AttributeString::STRING_VR>(n));
        if (pText && vr == pText) {
            nVR = static_cast<ZORVA::AttributeString::STRING_VR>(n);
            return true;
        }
    }
    return false;
}

inline void Put(ZORVA::AttributeManager& manager, const Attr& a)
{
    const ZORVA::Tag tag(a.nGroup, a.nElement);
    if (a.strVR == "US") {
        ZORVA::Array1D<unsigned short> numbers;
        for (const std::string& v : a.values)
            numbers.Add(static_cast<unsigned short>(std::stoul(v)));
        ZORVA::AttributeUnsignedInt16Bit attribute;
        attribute.SetTag(tag);
        attribute.SetValue(numbers);
        manager.AddAttribute(attribute);
        return;
    }
    if (a.strVR == "SL") {
        ZORVA::Array1D<int> numbers;
        for (const std::string& v : a.values)
            numbers.Add(static_cast<int>(std::stol(v)));
        ZORVA::AttributeSignedInt32Bit attribute;
        attribute.SetTag(tag);
        attribute.SetValue(numbers);
        manager.AddAttribute(attribute);
        return;
    }
    ZORVA::AttributeString::STRING_VR nVR = ZORVA::AttributeString::enumLO;
    if (!StringVR(a.strVR, nVR))
        std::abort();  // a test table names a VR the helper does not know
    ZORVA::Array1D<ZORVA::DcsString> values;
    for (const std::string& v : a.values)
        values.Add(ZORVA::DcsString(v.c_str()));
    ZORVA::AttributeString attribute;
    attribute.SetTag(tag);
    attribute.SetValue(values, nVR);
    manager.AddAttribute(attribute);
}

inline void Fill(ZORVA::AttributeManager& manager, const std::vector<Attr>& attributes)
{
    for (const Attr& a : attributes)
        Put(manager, a);
}

inline std::vector<Attr> With(std::vector<Attr> attributes, const std::vector<Attr>& more)
{
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

// The attributes without the one of the tag.
inline std::vector<Attr> Without(std::vector<Attr> attributes, uint16_t nGroup, uint16_t nElement)
{
    std::vector<Attr> kept;
    for (const Attr& a : attributes)
        if (a.nGroup != nGroup || a.nElement != nElement)
            kept.push_back(a);
    return kept;
}

// "VR v1\v2" of the manager's own attribute of the tag ("-" when absent). Sequences
// give "SQ <n items>".
inline std::string Content(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement)
{
    const ZORVA::Tag tag(nGroup, nElement);
    if (!manager.HasAttribute(tag))
        return "-";
    ZORVA::DcsString vr;
    manager.GetAttributeVR(tag, vr);
    std::string s = Text(vr);
    ZORVA::AttributeString* pString = nullptr;
    ZORVA::AttributeUnsignedInt16Bit* pUS = nullptr;
    ZORVA::AttributeSignedInt32Bit* pSL = nullptr;
    ZORVA::AttributeSequence* pSQ = nullptr;
    std::vector<std::string> values;
    if (manager.FindAttribute(tag, pString, false) && pString) {
        for (uint32_t i = 0; i < pString->GetSize(); ++i)
            values.push_back(Text(*(*pString)[i]));
    } else if (manager.FindAttribute(tag, pUS, false) && pUS) {
        for (uint32_t i = 0; i < pUS->GetNumberOfValues(); ++i)
            values.push_back(std::to_string((*pUS)[i]));
    } else if (manager.FindAttribute(tag, pSL, false) && pSL) {
        for (uint32_t i = 0; i < pSL->GetNumberOfValues(); ++i)
            values.push_back(std::to_string((*pSL)[i]));
    } else if (manager.FindAttribute(tag, pSQ, false) && pSQ) {
        return s + " <" + std::to_string(pSQ->GetNumberOfItems()) + " items>";
    }
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i)
        joined += (i ? "\\" : "") + values[i];
    return joined.empty() ? s : s + " " + joined;
}

// The line of an error about an attribute of a sequence item: "Error: <text> [Path:
// SQ (<sequence tag>) -> <VR> (<gggg>, <eeee>)]".
inline std::string ItemErr(const std::string& text, uint16_t nSequenceGroup, uint16_t nSequenceElement,
                           const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char path[64];
    std::snprintf(path, sizeof(path), " [Path: SQ (%.4X, %.4X) -> %s (%.4X, %.4X)]", unsigned(nSequenceGroup),
                  unsigned(nSequenceElement), pVR, unsigned(nGroup), unsigned(nElement));
    return "Error: " + text + path;
}

inline std::vector<std::string> Warnings(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumWarnings(); ++i)
        lines.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
    return lines;
}

// "Error: <text> [<VR> (<gggg>, <eeee>)]", the line of an error about one attribute.
inline std::string Err(const std::string& text, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    char tag[32];
    std::snprintf(tag, sizeof(tag), " [%s (%.4X, %.4X)]", pVR, unsigned(nGroup), unsigned(nElement));
    return "Error: " + text + tag;
}

}  // namespace ScanTest
