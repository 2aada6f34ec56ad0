// The DICOS version rule: the three version texts the toolkit knows ("V02",
// "V02A", "V03"), the version it writes (GetCurrentDicosVersion, "V03"), and the
// predicates applied to a version text or to the version a data set carries.
//
// A data set's version is taken from Meta DICOS Version (0002,0004) when the data
// set (or its top-level data set) has that attribute, else from DICOS Version
// (4010,103A); a version attribute without exactly one value gives no version.
// Comparisons are exact (same length, same characters).
#ifndef ZORVA_DICOSFILE_DICOSVERSION_H
#define ZORVA_DICOSFILE_DICOSVERSION_H

#include "attributes/DicosVersionText.h"

namespace ZORVA {

class DcsString;
class AttributeManager;
class AttributeString;

// Finds the version attribute of a data set: (0002,0004) when present (searching
// the top-level data set too), else (4010,103A) the same way. pAttribute receives
// the attribute found (null when neither is present); the result is true only when
// that attribute holds exactly one value.
bool FindDicosVersionAttribute(const AttributeManager& manager, AttributeString*& pAttribute);

// Predicates on the version a data set carries; false when it carries none.
bool IsDicosVersionV02AOrV03(const AttributeManager& manager);
bool IsDicosVersionV02A(const AttributeManager& manager);
bool IsDicosVersionV02OrV02A(const AttributeManager& manager);

}  // namespace ZORVA

#endif
