// The older-rules test of a DICOS Version text, under the name the modules use.
#include "modules/DicosVersionIsV02OrV02A.h"

#include "attributes/DicosVersionText.h"
#include "core/DcsString.h"

namespace ZORVA {

bool DicosVersionIsV02OrV02A(const DcsString& strVersion)
{
    return IsDicosVersionV02OrV02A(strVersion);
}

}  // namespace ZORVA
