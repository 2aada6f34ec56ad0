// Data sets of the module tests written as lists of elements, and the manager's
// content dumped as one line per attribute.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ModulesTestUtil.h"
#include "attributes/Attributes.h"

namespace ModulesTest {

// One element: a text VR holds the texts as values; US, SS, UL, SL, UD, SD, FL and FD
// hold the texts parsed as numbers. No texts: an attribute without values.
struct Elem {
    uint16_t nGroup;
    uint16_t nElement;
    std::string strVR;
    std::vector<std::string> values;
};

template <class A, class T>
inline bool PutNumbers(ZORVA::AttributeManager& manager, const Elem& e, T (*parse)(const std::string&))
{
    A attribute;
    attribute.SetTag(ZORVA::Tag(e.nGroup, e.nElement));
    ZORVA::Array1D<T> values;
    for (const std::string& text : e.values)
        values.Add(parse(text));
    attribute.SetValue(values);
    return manager.AddAttribute(attribute);
}

inline bool Put(ZORVA::AttributeManager& manager, const Elem& e)
{
    using namespace ZORVA;
    if (e.strVR == "US")
        return PutNumbers<AttributeUnsignedInt16Bit, unsigned short>(
            manager, e, [](const std::string& s) { return static_cast<unsigned short>(std::stoul(s)); });
    if (e.strVR == "SS")
        return PutNumbers<AttributeSignedInt16Bit, short>(
            manager, e, [](const std::string& s) { return static_cast<short>(std::stol(s)); });
    if (e.strVR == "UL")
        return PutNumbers<AttributeUnsignedInt32Bit, unsigned int>(
            manager, e, [](const std::string& s) { return static_cast<unsigned int>(std::stoul(s)); });
    if (e.strVR == "SL")
        return PutNumbers<AttributeSignedInt32Bit, int>(manager, e,
                                                       [](const std::string& s) { return std::stoi(s); });
    if (e.strVR == "UD")
        return PutNumbers<AttributeUnsignedInt64Bit, unsigned long>(
            manager, e, [](const std::string& s) { return static_cast<unsigned long>(std::stoull(s)); });
    if (e.strVR == "SD")
        return PutNumbers<AttributeSignedInt64Bit, long>(
            manager, e, [](const std::string& s) { return static_cast<long>(std::stoll(s)); });
    if (e.strVR == "FL")
        return PutNumbers<AttributeFloat, float>(manager, e, [](const std::string& s) { return std::stof(s); });
    if (e.strVR == "FD")
        return PutNumbers<AttributeDouble, double>(manager, e, [](const std::string& s) { return std::stod(s); });
    static const char* const kVRs[] = {"AE", "AS", "CS", "DA", "DS", "DT", "IS", "LO",
                                       "LT", "PN", "SH", "ST", "TM", "UI", "UT"};
    for (int i = 0; i < 15; ++i) {
        if (e.strVR != kVRs[i])
            continue;
        Array1D<DcsString> values;
        for (const std::string& text : e.values)
            values.Add(DcsString(text.c_str()));
        AttributeString attribute;
        attribute.SetTag(Tag(e.nGroup, e.nElement));
        attribute.SetValue(values, static_cast<AttributeString::STRING_VR>(i));
        return manager.AddAttribute(attribute);
    }
    return false;
}

inline void Fill(ZORVA::AttributeManager& manager, const std::vector<Elem>& elements)
{
    for (const Elem& e : elements)
        Put(manager, e);
}

inline std::vector<Elem> Join(std::vector<Elem> a, const std::vector<Elem>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<std::string> Warnings(const ZORVA::ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumWarnings(); ++i)
        lines.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
    return lines;
}

template <class T>
inline std::string NumberText(T value)
{
    if constexpr (std::is_floating_point<T>::value) {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
        return buffer;
    } else {
        return std::to_string(value);
    }
}

template <class A>
inline bool DumpNumbers(ZORVA::AttributeCommon* pAttribute, std::string& s)
{
    A* pTyped = dynamic_cast<A*>(pAttribute);
    if (!pTyped)
        return false;
    for (uint32_t v = 0; v < pTyped->GetSize(); ++v)
        s += (v ? "\\" : "") + NumberText((*pTyped)[v]);
    return true;
}

// Every attribute of the manager in tag order: "(gggg,eeee) VR v1\v2" joined by "|".
inline std::string Dump(ZORVA::AttributeManager& manager)
{
    using namespace ZORVA;
    Array1D<AttributeManager::AttributeListEntry> list;
    manager.GetAttributeList(list, false);
    std::string s;
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        char tag[16];
        std::snprintf(tag, sizeof(tag), "(%.4X,%.4X)", unsigned(list[i].m_Tag.GetGroup()),
                      unsigned(list[i].m_Tag.GetElement()));
        s += (i ? "|" : "") + std::string(tag) + " " + Text(list[i].m_strVR) + " ";
        AttributeCommon* p = list[i].m_pAttribute;
        if (AttributeString* pString = dynamic_cast<AttributeString*>(p)) {
            for (uint32_t v = 0; v < pString->GetSize(); ++v)
                s += (v ? "\\" : "") + Text(*(*pString)[v]);
            continue;
        }
        DumpNumbers<AttributeUnsignedInt16Bit>(p, s) || DumpNumbers<AttributeSignedInt16Bit>(p, s) ||
            DumpNumbers<AttributeUnsignedInt32Bit>(p, s) || DumpNumbers<AttributeSignedInt32Bit>(p, s) ||
            DumpNumbers<AttributeUnsignedInt64Bit>(p, s) || DumpNumbers<AttributeSignedInt64Bit>(p, s) ||
            DumpNumbers<AttributeFloat>(p, s) || DumpNumbers<AttributeDouble>(p, s);
    }
    return s;
}

}  // namespace ModulesTest
