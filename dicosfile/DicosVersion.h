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

namespace ZORVA {

class DcsString;
class AttributeManager;
class AttributeString;

// The version constants; each accessor always returns the same object, built once
// on first use. GetCurrentDicosVersion is GetDicosVersionV03.
const DcsString& GetDicosVersionV02();
const DcsString& GetDicosVersionV02A();
const DcsString& GetDicosVersionV03();
const DcsString& GetCurrentDicosVersion();

// Predicates on a version text.
bool IsDicosVersionV02OrV02A(const DcsString& strVersion);   // "V02" or "V02A"
bool IsDicosVersionV02AOrV03(const DcsString& strVersion);   // "V02A" or "V03": valid meta version

// Finds the version attribute of a data set: (0002,0004) when present (searching
// the top-level data set too), else (4010,103A) the same way. pAttribute receives
// the attribute found (null when neither is present); the result is true only when
// that attribute holds exactly one value.
bool FindDicosVersionAttribute(const AttributeManager& manager, AttributeString*& pAttribute);

// Predicates on the version a data set carries; false when it carries none.
bool IsDicosVersionV02AOrV03(const AttributeManager& manager);
bool IsDicosVersionV02A(const AttributeManager& manager);
bool IsDicosVersionV02OrV02A(const AttributeManager& manager);

// The implementation version name written into file meta information and
// association requests: "1.0.1".
void GetDefaultImplementationVersionName(DcsString& strName);

}  // namespace ZORVA

#endif
