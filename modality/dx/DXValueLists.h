#pragma once
// Small pieces the DX modules share inside their sources: the number <-> text tables of
// their enumerations and the element-by-element conversion of value lists.

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsNumeric.h"
#include "core/DcsString.h"
#include "modality/CodedTextTable.h"
#include "modality/ModalityLists.h"

namespace ZORVA {
namespace DXValueLists {

// A table holds the texts of the values 1, 2, ... of one enumeration and ends with
// nullptr. A number outside the table gives "".
inline DcsString CodedText(const char* const* ppTexts, int nValue)
{
    for (int i = 0; ppTexts[i]; ++i)
        if (i + 1 == nValue)
            return DcsString(ppTexts[i]);
    return DcsString();
}

// True for a number the table has a text for.
inline bool IsCoded(const char* const* ppTexts, int nValue)
{
    return CodedTextTable::CodeInTable(ppTexts, nValue);
}

// The number of a text, compared exactly; 0 for an empty text or one outside the table.
inline int CodedValue(const char* const* ppTexts, const DcsString& str)
{
    return CodedTextTable::TextToCode(ppTexts, str);
}

using ModalityLists::SizeList;

// Makes the list exactly n long holding the n values; false (list empty) when it cannot
// be allocated.
template <class T, class V>
bool SetList(Array1D<T>& values, const V* pValues, uint32_t nCount)
{
    if (!SizeList(values, nCount))
        return false;
    for (uint32_t i = 0; i < nCount; ++i)
        values[i] = pValues[i];
    return true;
}

// Sizes the target to the source and stores convert(source[i]) in every element; false
// (target empty) when it cannot be allocated.
template <class T, class S, class Convert>
bool ConvertList(Array1D<T>& target, const Array1D<S>& source, Convert convert)
{
    if (!SizeList(target, source.GetSize()))
        return false;
    for (uint32_t i = 0; i < source.GetSize(); ++i)
        target[i] = convert(source[i]);
    return true;
}

// The same with each element assigned as it stands (its own conversion, if any).
template <class T, class S>
bool ConvertList(Array1D<T>& target, const Array1D<S>& source)
{
    return ConvertList(target, source, [](const S& value) -> const S& { return value; });
}

// A decimal text as a number; 0 for an empty or unreadable text.
inline float ToFloat(const DcsDecimal& value)
{
    float f = 0.0f;
    if (value.IsEmpty() || !value.Get(f))
        return 0.0f;
    return f;
}

}  // namespace DXValueLists
}  // namespace ZORVA
