#pragma once
// The number <-> text tables of the modality enumerations: a table holds the texts of
// the values 1, 2, ... of one enumeration and ends with nullptr.

#include "core/DcsString.h"

namespace ZORVA {
namespace CodedTextTable {

inline int TableSize(const char* const* ppTexts)
{
    int n = 0;
    while (ppTexts[n])
        ++n;
    return n;
}

// The text of a number; "" for a number outside the table.
inline DcsString CodeToText(const char* const* ppTexts, int nCode)
{
    if (nCode >= 1 && nCode <= TableSize(ppTexts))
        return DcsString(ppTexts[nCode - 1]);
    return DcsString("");
}

// The number of a text, compared exactly; 0 for an empty text or one outside the table.
inline int TextToCode(const char* const* ppTexts, const DcsString& strText)
{
    if (strText.IsEmpty())
        return 0;
    for (int i = 0; ppTexts[i]; ++i)
        if (strText == ppTexts[i])
            return i + 1;
    return 0;
}

// True for a number the table has a text for.
inline bool CodeInTable(const char* const* ppTexts, int nCode)
{
    return nCode >= 1 && nCode <= TableSize(ppTexts);
}

}  // namespace CodedTextTable
}  // namespace ZORVA
