// Whether a DICOS Version text names the older rules: exactly "V02" or "V02A". The
// modules apply the V03 rules to every other text, the empty one included.
#ifndef ZORVA_MODULES_DICOSVERSIONISV02ORV02A_H
#define ZORVA_MODULES_DICOSVERSIONISV02ORV02A_H

namespace ZORVA {

class DcsString;

bool DicosVersionIsV02OrV02A(const DcsString& strVersion);

}  // namespace ZORVA

#endif  // ZORVA_MODULES_DICOSVERSIONISV02ORV02A_H
