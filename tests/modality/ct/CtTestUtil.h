// Shared helpers of the CT and AIT module tests: data sets as element lists, sequences
// with items, and log lines compared with the exact lines a case expects.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "memory/Array2D.h"
#include "modules/LogLines.h"
#include "modules/ModuleDataSet.h"
#include "modules/ModulesTestUtil.h"

namespace CtTest {

using ModulesTest::Elem;
using ModulesTest::Err;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::ItemErr;
using ModulesTest::ItemLine;
using ModulesTest::ItemWarn;
using ModulesTest::Join;
using ModulesTest::Text;
using ModulesTest::Warn;
using ModulesTest::Warnings;

inline ZORVA::AttributeManager Manager(const std::vector<Elem>& elements)
{
    ZORVA::AttributeManager manager;
    Fill(manager, elements);
    return manager;
}

// The data set of the elements with Pixel Data of 2 x 2 16-bit values, all 7.
inline ZORVA::AttributeManager ImageManager(const std::vector<Elem>& elements)
{
    ZORVA::AttributeManager manager = Manager(elements);
    ZORVA::Array2D<unsigned short> pixels;
    pixels.SetSize(2, 2);
    pixels.Zero(7);
    ZORVA::AttributePixelData attribute;
    attribute.SetPixelData(pixels);
    manager.AddAttribute(attribute);
    return manager;
}

// Adds a sequence holding one item per element list.
inline void AddSequence(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                        const std::vector<std::vector<Elem>>& items)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(Tag(nGroup, nElement), pSequence, true, false) && pSequence);
    ASSERT_TRUE(pSequence->Allocate(static_cast<uint32_t>(items.size()), &manager));
    for (size_t i = 0; i < items.size(); ++i)
        Fill(*(*pSequence)[static_cast<uint32_t>(i)], items[i]);
}

// The item of a sequence, null when there is none.
inline ZORVA::AttributeManager* Item(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                                     uint32_t nIndex = 0)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(Tag(nGroup, nElement), pSequence, false) || !pSequence ||
        pSequence->GetNumberOfItems() <= nIndex)
        return nullptr;
    return (*pSequence)[nIndex];
}

inline uint64_t ItemCount(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(Tag(nGroup, nElement), pSequence, false) || !pSequence)
        return 0;
    return pSequence->GetNumberOfItems();
}

// The texts of a string attribute and its VR ("" and no values when absent).
inline std::vector<std::string> Values(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                                       std::string* pVR = nullptr)
{
    using namespace ZORVA;
    std::vector<std::string> out;
    AttributeString* pString = nullptr;
    if (pVR)
        pVR->clear();
    if (manager.FindAttribute(Tag(nGroup, nElement), pString, false) && pString) {
        if (pVR)
            *pVR = Text(pString->GetVR());
        for (uint32_t i = 0; i < pString->GetSize(); ++i)
            out.push_back((*pString)[i] ? Text(*(*pString)[i]) : std::string());
    }
    return out;
}

// The elements of the list with those of e's tag replaced by e.
inline std::vector<Elem> With(const std::vector<Elem>& elements, const Elem& e)
{
    std::vector<Elem> out;
    for (const Elem& x : elements)
        if (x.nGroup != e.nGroup || x.nElement != e.nElement)
            out.push_back(x);
    out.push_back(e);
    return out;
}

inline std::vector<Elem> Without(const std::vector<Elem>& elements, uint16_t nGroup, uint16_t nElement)
{
    std::vector<Elem> out;
    for (const Elem& x : elements)
        if (x.nGroup != nGroup || x.nElement != nElement)
            out.push_back(x);
    return out;
}

}  // namespace CtTest
