// Shared pieces of the X-ray module tests: data sets as element lists, and the log
// compared with the messages a case expects, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/PeerUtil.h"

namespace XRayTest {

using ModulesTest::Elem;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::Text;
using ModulesTest::Warnings;

// Each line holds its expected message, in order, and there are no other lines.
inline void ExpectMessages(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i] << " / " << expected[i];
}

// A data set with every element of the list, the lists joined.
inline ZORVA::AttributeManager Manager(const std::vector<Elem>& elements)
{
    ZORVA::AttributeManager manager;
    Fill(manager, elements);
    return manager;
}

// The elements of the list without those of one tag.
inline std::vector<Elem> Without(std::vector<Elem> elements, uint16_t nGroup, uint16_t nElement)
{
    std::vector<Elem> out;
    for (const Elem& e : elements)
        if (e.nGroup != nGroup || e.nElement != nElement)
            out.push_back(e);
    return out;
}

// The elements of the list with those of one tag replaced by e.
inline std::vector<Elem> With(const std::vector<Elem>& elements, const Elem& e)
{
    std::vector<Elem> out = Without(elements, e.nGroup, e.nElement);
    out.push_back(e);
    return out;
}

// The texts of a string attribute (values of a number attribute as "%g").
inline std::vector<std::string> Values(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement)
{
    using namespace ZORVA;
    std::vector<std::string> out;
    AttributeString* pString = nullptr;
    if (manager.FindAttribute(Tag(nGroup, nElement), pString, false) && pString) {
        for (uint32_t i = 0; i < pString->GetSize(); ++i)
            out.push_back((*pString)[i] ? Text(*(*pString)[i]) : std::string());
        return out;
    }
    AttributeFloat* pFloat = nullptr;
    if (manager.FindAttribute(Tag(nGroup, nElement), pFloat, false) && pFloat) {
        Array1D<float> values;
        pFloat->GetValue(values);
        for (uint32_t i = 0; i < values.GetSize(); ++i)
            out.push_back(ModulesTest::NumberText(values[i]));
    }
    return out;
}

}  // namespace XRayTest
