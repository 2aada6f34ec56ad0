// When the plane orientation and plane position macros of a functional-group item
// are required: the item's Image Frame Type Sequence (0018,9329) has one item whose
// Frame Type (0008,9007) starts with "ORIGINAL" and whose Volumetric Properties
// (0008,9206) is not "DISTORTED". A missing sequence, Frame Type or Volumetric
// Properties means not required, silently; a wrong item or value count is logged
// (the one-item text names the macro asking) and means not required.
#ifndef ZORVA_MODULES_PLANEMACROCONDITION_H
#define ZORVA_MODULES_PLANEMACROCONDITION_H

namespace ZORVA {

class AttributeManager;
class ErrorLog;

bool IsPlaneMacroRequired(AttributeManager& manager, ErrorLog& errorlog, const char* pOneItemText);

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PLANEMACROCONDITION_H
