// The fixed coding-scheme values of the entries bound to one context group: context
// identifier, scheme designator, group version and mapping resource "DCMR".
#ifndef ZORVA_MODULES_FIXEDCONTEXTCODE_H
#define ZORVA_MODULES_FIXEDCONTEXTCODE_H

#include "core/DcsDateTime.h"

namespace ZORVA {

class CodeSequenceCommon;

namespace FixedContextCode {

// Stores the four values through CodeSequenceCommon's own setters, so an entry whose
// overrides refuse or pin these values still gets them.
void Apply(CodeSequenceCommon& entry, const char* pContextID, const char* pScheme, const DcsDateTime& dtVersion);
// The same with group version "0000".
void Apply(CodeSequenceCommon& entry, const char* pContextID, const char* pScheme);

}  // namespace FixedContextCode
}  // namespace ZORVA

#endif
