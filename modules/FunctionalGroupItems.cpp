// Helpers shared by the functional-group macros.
#include "modules/FunctionalGroupItems.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {
namespace FunctionalGroupItems {

AttributeManager* FindSingleItem(AttributeManager& manager, ErrorLog& errorlog, const Tag& sequence, bool bStrict,
    const char* pMissingText, const char* pCountText)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(sequence, pSequence, false) || !pSequence) {
        if (bStrict)
            errorlog.AddError(DcsString("SQ"), sequence, DcsString(pMissingText));
        return nullptr;
    }
    if (pSequence->GetNumberOfItems() != 1) {
        errorlog.AddError(DcsString("SQ"), sequence, DcsString(pCountText));
        return nullptr;
    }
    return (*pSequence)[0];
}

bool WriteSingleItemDecimals(AttributeManager& manager, ErrorLog& errorlog, const Tag& sequence, const Tag& attribute,
    const DcsDecimal* pValues, uint32_t nValues, const char* pSequenceText, const char* pInvalidText,
    const char* pSaveText)
{
    AttributeManager* pItem = MakeSingleItem(manager, sequence);
    if (!pItem) {
        errorlog.AddError(DcsString("SQ"), sequence, DcsString(pSequenceText));
        return false;
    }
    if (CountSet(pValues, nValues) == 0)
        return true;  // nothing set: the sequence with one empty item
    ErrorLogPathScope path(errorlog, sequence);
    if (!AllSetAndValid(pValues, nValues)) {
        errorlog.AddError(DcsString("DS"), attribute, DcsString(pInvalidText));
        return false;
    }
    if (!WriteDecimals(*pItem, attribute, pValues, nValues)) {
        errorlog.AddError(DcsString("DS"), attribute, DcsString(pSaveText));
        return false;
    }
    return true;
}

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
