// The X-ray filtration mix-in.
#include "userapi/XRayFiltrationUser.h"

namespace ZORVA {

#define ZORVA_XRAY_FILTRATION_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(XRayFiltrationUser, __VA_ARGS__)
ZORVA_XRAY_FILTRATION_USER_FORWARDS(ZORVA_XRAY_FILTRATION_USER_BODY)
#undef ZORVA_XRAY_FILTRATION_USER_BODY

bool XRayFiltrationUser::IsXRayFiltrationValid() const
{
    return IsValidAlone();
}

}  // namespace ZORVA
