// The DICOS file-name rule: a DICOS file name ends in ".dcs" or ".DCS".
//
//   const char* GetDicosExtension();            ".dcs"
//   const char* GetDicosExtensionUpperCase();   ".DCS"
//   bool HasDcsExtension(const Filename&);      exactly ".dcs" or ".DCS"
//
// The rule lives in core, below the attribute layer that writes files too.
#ifndef ZORVA_DICOSFILE_DCSEXTENSION_H
#define ZORVA_DICOSFILE_DCSEXTENSION_H

#include "core/DcsExtensionRule.h"

#endif
