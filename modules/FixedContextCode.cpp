// The fixed coding-scheme values of the context-bound entries.
#include "modules/FixedContextCode.h"

#include "modules/CodeSequenceCommon.h"

namespace ZORVA {
namespace FixedContextCode {

void Apply(CodeSequenceCommon& entry, const char* pContextID, const char* pScheme, const DcsDateTime& dtVersion)
{
    entry.CodeSequenceCommon::SetContextID(DcsCodeString(pContextID));
    entry.CodeSequenceCommon::SetSchemeDesignator(DcsShortString(pScheme));
    entry.SetGroupVersion(dtVersion);
    entry.SetMappingResource(DcsCodeString("DCMR"));
}

void Apply(CodeSequenceCommon& entry, const char* pContextID, const char* pScheme)
{
    DcsDateTime dtVersion;
    dtVersion.Set(DcsString("0000"));
    Apply(entry, pContextID, pScheme, dtVersion);
}

}  // namespace FixedContextCode
}  // namespace ZORVA
