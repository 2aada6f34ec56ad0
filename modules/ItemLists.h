#pragma once
// Lists of module items held against one sequence attribute: the list sized to the
// items of a sequence, every item read or written in place, the sequence made for a
// write.

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {
namespace ItemLists {

// Makes the list exactly nItems long, keeping its items when it already is; false,
// with "Failed allocating memory", when it cannot be had (the list then empty).
template <class Item>
bool SizeItems(Array1D<Item>& items, uint64_t nItems, ErrorLog& errorlog)
{
    if (items.GetSize() == nItems)
        return true;
    items.FreeMemory();
    if (nItems > UINT32_MAX || (nItems != 0 && !items.SetSize(static_cast<uint32_t>(nItems), false))) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    return true;
}

// Reads item i of the sequence into item i of the list, which is sized to the
// sequence first: SetAttributes when strict, UpdateAttributes otherwise. Every item
// is read; false when the list cannot be sized, an item is missing or a read is false.
template <class Item>
bool ReadItems(AttributeSequence& sequence, Array1D<Item>& items, ErrorLog& errorlog, bool bStrict)
{
    if (!SizeItems(items, sequence.GetNumberOfItems(), errorlog))
        return false;
    bool bResult = true;
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        AttributeManager* pItem = sequence[i];
        if (!pItem) {
            bResult = false;
            continue;
        }
        const bool bRead = bStrict ? items[i].SetAttributes(*pItem, errorlog) : items[i].UpdateAttributes(*pItem, errorlog);
        bResult = bRead && bResult;
    }
    return bResult;
}

// The sequence of the tag in the manager (found or created) holding exactly nItems
// fresh items; null when it cannot be had.
inline AttributeSequence* MakeSequence(AttributeManager& manager, const Tag& tag, uint32_t nItems)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(nItems, &manager) || pSequence->GetNumberOfItems() != nItems)
        return nullptr;
    return pSequence;
}

// Writes item i of the list into item i of the sequence (made by MakeSequence), under
// the sequence's tag in the log path. Every item is written; false when an item is
// missing or a write is false.
template <class Item>
bool WriteItems(AttributeSequence& sequence, const Tag& tag, Array1D<Item>& items, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, tag);
    bool bResult = true;
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        AttributeManager* pItem = sequence[i];
        if (!pItem || !items[i].GetAttributes(*pItem, errorlog))
            bResult = false;
    }
    return bResult;
}

// Writes the list as the sequence of the tag (MakeSequence, then WriteItems); an empty
// list writes nothing and is true. When the sequence cannot be had, pUnable is logged
// against the tag (VR SQ) and the result is false.
template <class Item>
bool WriteSequence(AttributeManager& manager, const Tag& tag, Array1D<Item>& items, ErrorLog& errorlog,
                   const char* pUnable)
{
    if (items.GetSize() == 0)
        return true;
    // Every item gets its own sequence item before any is filled.
    AttributeSequence* pSequence = MakeSequence(manager, tag, items.GetSize());
    if (!pSequence) {
        errorlog.AddError(DcsString("SQ"), tag, DcsString(pUnable));
        return false;
    }
    return WriteItems(*pSequence, tag, items, errorlog);
}

}  // namespace ItemLists
}  // namespace ZORVA
