// One table, indexed by VR, of what the attribute model does with an attribute
// whose class the VR chooses: create an empty one, copy one, compare two, and
// list the values of one on a line. Callers decide by VR through this table
// instead of comparing VR texts.
#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEFACTORY_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEFACTORY_H

#include "core/ValueRepresentation.h"

namespace ZORVA {

class AttributeCommon;
class IFile;

struct AttributeFactoryEntry {
    // New empty attribute of the VR's class (string and other-byte attributes hold
    // the VR text); null when out of memory.
    AttributeCommon* (*Create)();
    // Deep copy of source; null when source is not of the VR's class or memory is short.
    AttributeCommon* (*Clone)(const AttributeCommon& source);
    // True when both are of the VR's class and equal.
    bool (*Equal)(const AttributeCommon& a, const AttributeCommon& b);
    // Writes the values of attribute, comma separated, as one line; false when it
    // is not of the VR's class or the write failed.
    bool (*WriteValues)(IFile& file, const AttributeCommon& attribute);
};

// The entry of a VR; null for VR::None.
const AttributeFactoryEntry* FindAttributeFactory(VR vr);

// The entry operations by VR; null / false for VR::None or a null attribute.
AttributeCommon* CreateAttribute(VR vr);
AttributeCommon* CloneAttribute(VR vr, const AttributeCommon* pSource);
bool AttributesEqualByVR(VR vr, const AttributeCommon* a, const AttributeCommon* b);
bool WriteAttributeValues(VR vr, IFile& file, const AttributeCommon* p);

}  // namespace ZORVA

#endif
