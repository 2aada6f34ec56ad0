// Small builders of data sets for the dictionary tests.
#ifndef ZORVA_TESTS_DICTIONARY_TESTDATASETS_H
#define ZORVA_TESTS_DICTIONARY_TESTDATASETS_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/DcsString.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "memory/Array1D.h"

namespace ZORVA {
namespace TestDataSets {

// A string attribute with the given values and VR (no value check).
inline bool AddStrings(AttributeManager& manager, uint16_t group, uint16_t element, const char* vr,
                       std::initializer_list<const char*> values)
{
    Array1D<DcsString> array(static_cast<uint32_t>(values.size()));
    uint32_t i = 0;
    for (const char* v : values)
        array[i++] = v;
    AttributeString attribute;
    attribute.SetTag(Tag(group, element));
    AttributeString::STRING_VR code = AttributeString::enumLO;
    for (int c = 0; c <= AttributeString::enumUT; ++c) {
        const char* text = AttributeString::ImplAttributeString::GetVRText(static_cast<AttributeString::STRING_VR>(c));
        if (text && std::string(text) == vr) {
            code = static_cast<AttributeString::STRING_VR>(c);
            break;
        }
    }
    if (values.size() == 0) {
        if (!attribute.Allocate(0, code))
            return false;
    } else if (!attribute.SetValue(array, code)) {
        return false;
    }
    return manager.AddAttribute(attribute);
}

inline bool AddUS(AttributeManager& manager, uint16_t group, uint16_t element, std::initializer_list<unsigned short> values)
{
    Array1D<unsigned short> array(static_cast<uint32_t>(values.size()));
    uint32_t i = 0;
    for (unsigned short v : values)
        array[i++] = v;
    AttributeUnsignedInt16Bit attribute;
    attribute.SetTag(Tag(group, element));
    attribute.SetValue(array);
    return manager.AddAttribute(attribute);
}

inline bool AddSS(AttributeManager& manager, uint16_t group, uint16_t element, short value)
{
    AttributeSignedInt16Bit attribute;
    attribute.SetTag(Tag(group, element));
    attribute.SetValue(value);
    return manager.AddAttribute(attribute);
}

inline bool AddBytes(AttributeManager& manager, uint16_t group, uint16_t element, std::initializer_list<unsigned char> bytes)
{
    Array1D<unsigned char> array(static_cast<uint32_t>(bytes.size()));
    uint32_t i = 0;
    for (unsigned char b : bytes)
        array[i++] = b;
    AttributeOther attribute;
    attribute.SetTag(Tag(group, element));
    attribute.SetValue(array);
    return manager.AddAttribute(attribute);
}

// Creates a sequence of one item under the tag and returns the item (whose parent
// is the manager).
inline AttributeManager* AddItem(AttributeManager& manager, uint16_t group, uint16_t element)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(Tag(group, element), pSequence, true, false) || !pSequence)
        return nullptr;
    if (!pSequence->Allocate(1, &manager))
        return nullptr;
    return (*pSequence)[0];
}

inline std::string Text(const DcsString& value)
{
    return value.Get() ? value.Get() : "<null>";
}

}  // namespace TestDataSets
}  // namespace ZORVA

#endif
