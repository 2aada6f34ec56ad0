// The X-ray equipment mix-in.
#include "userapi/XRayEquipmentUser.h"

namespace ZORVA {

#define ZORVA_XRAY_EQUIPMENT_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(XRayEquipmentUser, __VA_ARGS__)
ZORVA_XRAY_EQUIPMENT_USER_FORWARDS(ZORVA_XRAY_EQUIPMENT_USER_BODY)
#undef ZORVA_XRAY_EQUIPMENT_USER_BODY

}  // namespace ZORVA
