// The DICOS file-name rule: a DICOS file name ends in ".dcs" or ".DCS".
#ifndef ZORVA_DICOSFILE_DCSEXTENSION_H
#define ZORVA_DICOSFILE_DCSEXTENSION_H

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
