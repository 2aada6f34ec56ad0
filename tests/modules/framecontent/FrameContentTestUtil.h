// Helpers of the frame content, TIP and report series tests: log lines, and data sets
// with sequences built from element lists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../LogLines.h"
#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"

namespace FrameContentTest {

using ModulesTest::Elem;
using ModulesTest::Err;
using ModulesTest::Errors;
using ModulesTest::ItemErr;
using ModulesTest::Text;

// Image Type of an original volume.
const Elem kOriginal = {0x0008, 0x9007, "CS", {"ORIGINAL", "PRIMARY", "VOLUME", "NONE"}};

// The date and time as text.
inline std::string DateTimeText(const ZORVA::DcsDateTime& dateTime)
{
    ZORVA::DcsString text;
    dateTime.Get(text);
    return Text(text);
}

// A date and time read from its text.
inline ZORVA::DcsDateTime DateTime(const char* pText)
{
    ZORVA::DcsDateTime dateTime;
    dateTime.Set(ZORVA::DcsString(pText));
    return dateTime;
}

// A sequence whose items hold the elements given.
inline void PutSequence(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement,
                        const std::vector<std::vector<Elem>>& items)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    manager.FindOrCreateAttribute(Tag(nGroup, nElement), pSequence, true, false);
    pSequence->Allocate(items.size(), &manager);
    for (size_t i = 0; i < items.size(); ++i)
        ModulesTest::Fill(*(*pSequence)[i], items[i]);
}

// The elements of the only item of the sequence, dumped; "(none)" without that item.
inline std::string DumpItem(ZORVA::AttributeManager& manager, uint16_t nGroup, uint16_t nElement)
{
    using namespace ZORVA;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(Tag(nGroup, nElement), pSequence, false) || !pSequence)
        return "(none)";
    if (pSequence->GetNumberOfItems() != 1)
        return "(" + std::to_string(pSequence->GetNumberOfItems()) + " items)";
    return ModulesTest::Dump(*(*pSequence)[0]);
}

}  // namespace FrameContentTest
