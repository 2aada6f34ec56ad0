// What the functional-group macros share: the single item of a macro's sequence,
// and the decimal-string values of one attribute in it.
#ifndef ZORVA_MODULES_FUNCTIONALGROUPITEMS_H
#define ZORVA_MODULES_FUNCTIONALGROUPITEMS_H

#include <cstdint>

#include "core/DcsNumeric.h"
#include "core/Tag.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

namespace FunctionalGroupItems {

// The one item of the sequence in the manager (not its top-level data set), or null:
// a missing sequence is logged with pMissingText when bStrict, any item count but one
// always with pCountText.
AttributeManager* FindSingleItem(AttributeManager& manager, ErrorLog& errorlog, const Tag& sequence, bool bStrict,
    const char* pMissingText, const char* pCountText);

// Writes the values as the attribute of the sequence's single item: the sequence with
// one empty item when no value is set, else all of them when all are valid. Logs
// pSequenceText when the item cannot be had, pInvalidText when the values are not all
// set and valid, pSaveText when the attribute cannot be saved.
bool WriteSingleItemDecimals(AttributeManager& manager, ErrorLog& errorlog, const Tag& sequence, const Tag& attribute,
    const DcsDecimal* pValues, uint32_t nValues, const char* pSequenceText, const char* pInvalidText,
    const char* pSaveText);

// Finds or creates the sequence in the manager (not its top-level data set) and
// replaces its items by one empty item; that item, or null when either step failed
// (nothing then replaced when the sequence could not be had).
AttributeManager* MakeSingleItem(AttributeManager& manager, const Tag& sequence);

// Finds or creates the attribute in the item and gives it the values as DS, copied as
// they stand; false when the attribute cannot be had.
bool WriteDecimals(AttributeManager& item, const Tag& attribute, const DcsDecimal* pValues, uint32_t nValues);

// How many of the values have text.
uint32_t CountSet(const DcsDecimal* pValues, uint32_t nValues);

// Every value has text and passes the decimal-string check.
bool AllSetAndValid(const DcsDecimal* pValues, uint32_t nValues);

// Every value that has text passes the decimal-string check.
bool SetOnesValid(const DcsDecimal* pValues, uint32_t nValues);

// A value read from an attribute is a usable decimal string: text that passes the check.
bool IsUsableDecimal(const DcsString* pValue);

}  // namespace FunctionalGroupItems
}  // namespace ZORVA

#endif  // ZORVA_MODULES_FUNCTIONALGROUPITEMS_H
