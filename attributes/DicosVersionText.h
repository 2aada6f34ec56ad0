// The DICOS version texts ("V02", "V02A", "V03"), the version the toolkit writes
// (GetCurrentDicosVersion, "V03"), the predicates on a version text and the
// implementation version name. The attribute layer writes them into the file
// meta group; the predicates on the version a data set carries are in
// dicosfile/DicosVersion.h, which includes this header.
#ifndef ZORVA_ATTRIBUTES_DICOSVERSIONTEXT_H
#define ZORVA_ATTRIBUTES_DICOSVERSIONTEXT_H

namespace ZORVA {

class DcsString;

// The version constants; each accessor always returns the same object, built once
// on first use. GetCurrentDicosVersion is GetDicosVersionV03.
const DcsString& GetDicosVersionV02();
const DcsString& GetDicosVersionV02A();
const DcsString& GetDicosVersionV03();
const DcsString& GetCurrentDicosVersion();

// Predicates on a version text.
bool IsDicosVersionV02OrV02A(const DcsString& strVersion);   // "V02" or "V02A"
bool IsDicosVersionV02AOrV03(const DcsString& strVersion);   // "V02A" or "V03": valid meta version

// The implementation version name written into file meta information and
// association requests: "1.0.1".
void GetDefaultImplementationVersionName(DcsString& strName);

}  // namespace ZORVA

#endif
