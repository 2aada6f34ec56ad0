// What the four purpose-of-reference entries share: their code tables, the fixed
// values of the "DCM" context groups, the check of those values and the entry class
// built on them.
#ifndef ZORVA_MODULES_PURPOSEOFREFERENCEROWS_H
#define ZORVA_MODULES_PURPOSEOFREFERENCEROWS_H

#include <cstddef>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "modules/CodeSequence.h"

namespace ZORVA {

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

// One context group: its identifier, the message logged when an entry names another
// group, and its rows (row i + 1 is pRows[i]).
struct Group {
    const char* pContextID;
    const char* pContextMessage;
    Table rows;
};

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

}  // namespace PurposeOfReferenceRows

// A coded entry of one "DCM" context group, mapping resource "DCMR", group version
// "0000" (set on construction and after every FreeMemory). Each purpose class names
// its group and adds its own SetPurpose over the group's rows.
class PurposeOfReferenceCode : public CodeSequence {
public:
    PurposeOfReferenceCode(const PurposeOfReferenceCode& entry);
    PurposeOfReferenceCode& operator=(const PurposeOfReferenceCode& entry);
    ~PurposeOfReferenceCode() override;

    // The group's context and scheme "DCM" are required, then CodeSequence's check.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // CodeSequence's release, then the fixed values.
    void FreeMemory() override;
    // The setters of CodeSequenceCommon, unchanged.
    bool SetSchemeDesignator(const DcsShortString& strDesignator) override;
    bool SetContextID(const DcsCodeString& strContextID) override;
    // CodeSequence's setters, unchanged.
    virtual bool SetCodeValue(const DcsShortString& strCodeValue);
    virtual bool SetCodeMeaning(const DcsLongString& strCodeMeaning);

    using CodeSequence::IsValid;
    using CodeSequenceCommon::SetContextID;

protected:
    // A CodeSequence with the fixed values of the group; the code stays empty. The
    // group outlives every entry (a static table).
    explicit PurposeOfReferenceCode(const PurposeOfReferenceRows::Group& group);

    // Stores the code value and meaning of row nPurpose (counted from 1); false,
    // nothing stored, for 0 and every number past the last row.
    bool SetRow(int nPurpose);

private:
    void ApplyFixedValues();

    const PurposeOfReferenceRows::Group* m_pGroup;
};

}  // namespace ZORVA

#endif
