// The X-ray generation mix-in.
#include "userapi/XRayGenerationUser.h"

namespace ZORVA {

#define ZORVA_XRAY_GENERATION_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(XRayGenerationUser, __VA_ARGS__)
ZORVA_XRAY_GENERATION_USER_FORWARDS(ZORVA_XRAY_GENERATION_USER_BODY)
#undef ZORVA_XRAY_GENERATION_USER_BODY

}  // namespace ZORVA
