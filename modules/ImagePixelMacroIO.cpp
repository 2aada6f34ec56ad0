// Reading, writing and validating the image pixel macro.
#include "modules/ImagePixelMacroImpl.h"

namespace ZORVA {

bool ImagePixelMacro::SetAttributes(AttributeManager&, ErrorLog&) { return false; }
bool ImagePixelMacro::GetAttributes(AttributeManager&, ErrorLog&) { return false; }
bool ImagePixelMacro::UpdateAttributes(AttributeManager&, ErrorLog&) { return false; }
bool ImagePixelMacro::IsValid(AttributeManager&, ErrorLog&) { return false; }

} // namespace ZORVA
