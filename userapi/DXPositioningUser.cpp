// The DX positioning mix-in.
#include "userapi/DXPositioningUser.h"

namespace ZORVA {

#define ZORVA_DX_POSITIONING_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(DXPositioningUser, __VA_ARGS__)
ZORVA_DX_POSITIONING_USER_FORWARDS(ZORVA_DX_POSITIONING_USER_BODY)
#undef ZORVA_DX_POSITIONING_USER_BODY

bool DXPositioningUser::IsDXPositioningValid() const
{
    return IsValidAlone();
}

}  // namespace ZORVA
