// Helpers shared by the functional-group macros.
#include "modules/FunctionalGroupItems.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"

namespace ZORVA {
namespace FunctionalGroupItems {

AttributeManager* MakeSingleItem(AttributeManager& manager, const Tag& sequence)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(sequence, pSequence, true, false) || !pSequence)
        return nullptr;
    if (!pSequence->Allocate(1, &manager))
        return nullptr;
    return (*pSequence)[0];
}

bool WriteDecimals(AttributeManager& item, const Tag& attribute, const DcsDecimal* pValues, uint32_t nValues)
{
    AttributeString* pAttribute = nullptr;
    if (!item.FindOrCreateAttribute(attribute, pAttribute, true, false) || !pAttribute)
        return false;
    if (!pAttribute->Allocate(nValues, AttributeString::enumDS))
        return false;
    for (uint32_t i = 0; i < nValues; ++i) {
        DcsString* pValue = (*pAttribute)[i];
        if (!pValue)
            return false;
        *pValue = pValues[i];
    }
    return true;
}

uint32_t CountSet(const DcsDecimal* pValues, uint32_t nValues)
{
    uint32_t nSet = 0;
    for (uint32_t i = 0; i < nValues; ++i)
        if (!pValues[i].IsEmpty())
            ++nSet;
    return nSet;
}

bool AllSetAndValid(const DcsDecimal* pValues, uint32_t nValues)
{
    for (uint32_t i = 0; i < nValues; ++i)
        if (pValues[i].IsEmpty() || !pValues[i].IsValid())
            return false;
    return true;
}

bool SetOnesValid(const DcsDecimal* pValues, uint32_t nValues)
{
    for (uint32_t i = 0; i < nValues; ++i)
        if (!pValues[i].IsEmpty() && !pValues[i].IsValid())
            return false;
    return true;
}

bool IsUsableDecimal(const DcsString* pValue)
{
    if (!pValue || pValue->IsEmpty())
        return false;
    return DcsDecimal(*pValue).IsValid();
}

}  // namespace FunctionalGroupItems
}  // namespace ZORVA
