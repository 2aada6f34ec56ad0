// What the four purpose-of-reference entries share: their code tables, the fixed
// values of the "DCM" context groups and the check of those values.
#ifndef ZORVA_MODULES_PURPOSEOFREFERENCEROWS_H
#define ZORVA_MODULES_PURPOSEOFREFERENCEROWS_H

#include <cstddef>

#include "core/Array1D.h"
#include "core/DcsString.h"

namespace ZORVA {

class CodeSequence;
class ErrorLog;

namespace PurposeOfReferenceRows {

struct Row {
    const char* pCodeValue;
    const char* pCodeMeaning;
};

struct Table {
    const Row* pRows;
    size_t nRows;
};

// Row nPurpose (counted from 1); null for 0 and every number past the last row.
const Row* Find(const Table& table, int nPurpose);

// Both arrays refilled: the numbers 1 to N and the N meanings, in row order.
template <class PURPOSE>
void FillList(const Table& table, Array1D<PURPOSE>& purposes, Array1D<DcsString>& meanings)
{
    purposes.FreeMemory();
    meanings.FreeMemory();
    const uint32_t n = static_cast<uint32_t>(table.nRows);
    if (!purposes.SetSize(n, false) || !meanings.SetSize(n, false)) {
        purposes.FreeMemory();
        meanings.FreeMemory();
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        purposes[i] = static_cast<PURPOSE>(i + 1);
        meanings[i] = table.pRows[i].pCodeMeaning;
    }
}

// The context identifier through the entry's own SetContextID, "DCM" through its own
// SetSchemeDesignator, group version "0000" and mapping resource "DCMR".
void ApplyFixedValues(CodeSequence& entry, const char* pContextID);

// Logs pContextMessage when the context identifier is not pContextID and "Scheme
// designator must be DCM" when the scheme is not "DCM"; true when neither was logged.
bool CheckFixedValues(const CodeSequence& entry, const char* pContextID, const char* pContextMessage,
                      ErrorLog& errorlog);

}  // namespace PurposeOfReferenceRows
}  // namespace ZORVA

#endif
