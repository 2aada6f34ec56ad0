// The DICOS file-name rule: a DICOS file name ends in ".dcs" or ".DCS".
// (dicosfile/DcsExtension.h gives the same functions to the file layer.)
#ifndef ZORVA_CORE_DCSEXTENSIONRULE_H
#define ZORVA_CORE_DCSEXTENSIONRULE_H

namespace ZORVA {

class Filename;

// The DICOS file extension, with its dot: ".dcs" and ".DCS".
const char* GetDicosExtension();
const char* GetDicosExtensionUpperCase();

// True when the extension of the file name (with its dot) is exactly ".dcs" or
// ".DCS"; any other letter case is false.
bool HasDcsExtension(const Filename& filename);

}  // namespace ZORVA

#endif
