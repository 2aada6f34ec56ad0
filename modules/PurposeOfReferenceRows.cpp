// The shared parts of the purpose-of-reference entries.
#include "modules/PurposeOfReferenceRows.h"

#include "core/ErrorLog.h"
#include "modules/CodeSequence.h"

namespace ZORVA {
namespace PurposeOfReferenceRows {

const Row* Find(const Table& table, int nPurpose)
{
    if (nPurpose < 1 || static_cast<size_t>(nPurpose) > table.nRows)
        return nullptr;
    return &table.pRows[nPurpose - 1];
}

void ApplyFixedValues(CodeSequence& entry, const char* pContextID)
{
    DcsDateTime dtVersion;
    dtVersion.Set(DcsString("0000"));
    entry.SetContextID(DcsCodeString(pContextID));
    entry.SetSchemeDesignator(DcsShortString("DCM"));
    entry.SetGroupVersion(dtVersion);
    entry.SetMappingResource(DcsCodeString("DCMR"));
}

bool CheckFixedValues(const CodeSequence& entry, const char* pContextID, const char* pContextMessage,
                      ErrorLog& errorlog)
{
    bool bFixed = true;
    if (entry.GetContextID() != pContextID) {
        errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x010F), DcsString(pContextMessage));
        bFixed = false;
    }
    if (entry.GetSchemeDesignator() != "DCM") {
        errorlog.AddError(DcsString("SH"), Tag(0x0008, 0x0102), DcsString("Scheme designator must be DCM"));
        bFixed = false;
    }
    return bFixed;
}

}  // namespace PurposeOfReferenceRows
}  // namespace ZORVA
