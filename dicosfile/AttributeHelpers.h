// Attribute-type validation and the small shared helpers with which module
// readers and writers move values into and out of an attribute tree.
#ifndef ZORVA_DICOSFILE_ATTRIBUTEHELPERS_H
#define ZORVA_DICOSFILE_ATTRIBUTEHELPERS_H

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/Tag.h"
#include "dicosfile/DicosVersion.h"
#include "memory/Array1D.h"

namespace ZORVA {

class DcsString;
class DcsDateTime;
class ErrorLog;
class AttributeUnsignedInt16Bit;
class SopInstanceReference;

// The attribute types of the DICOS standard. A conditional type is checked only
// when the caller has found its condition to hold; any other code passes every value.
enum ATTRIBUTE_TYPE : int32_t {
    enumType1 = 0,   // mandatory: non-empty and valid
    enumType1C = 1,  // conditional, checked as Type 1
    enumType2 = 2,   // mandatory, may be empty; a value must be valid
    enumType2C = 3,  // conditional, checked as Type 2
    enumType3 = 4    // optional; a value must be valid
};

// Checks a value against its attribute type with the value's own VR check; a
// failure adds one error (the attribute's VR text and tag) and returns false.
bool ValidateAttributeValue(const DcsString& value, ATTRIBUTE_TYPE nType, const TagInfo& attribute,
                            ErrorLog& errorlog);
// The same on the DT text of a date-time (an unset or invalid one gives an empty text).
bool ValidateAttributeValue(const DcsDateTime& value, ATTRIBUTE_TYPE nType, const TagInfo& attribute,
                            ErrorLog& errorlog);

// Reads "DICOS Version" (4010,103A) from the manager or, when absent there, from
// its top-level data set. Errors: "Missing required attribute DICOS Version",
// "DICOS Version must have 1 value".
bool GetDicosVersion(AttributeManager& manager, DcsString& strVersion, ErrorLog& errorlog);

// True when the Referenced SOP Class UID of any reference is a CT SOP class
// (IsCTSopClassUID); false for none or an empty array. Defined in the modules
// layer (modules/HasCTSopInstanceReference.cpp), next to the classes it reads.
bool HasCTSopInstanceReference(const Array1D<SopInstanceReference>& references);

// Copies Pixel Representation (0028,0103) (searching the top-level data set too);
// when absent logs pMessage, or "Unable to find mandatory Pixel Representation
// Attribute" without one.
bool FindPixelRepresentation(AttributeManager& manager, AttributeUnsignedInt16Bit& pixelRepresentation,
                             const char* pMessage, ErrorLog& errorlog);

// Stores one 16-bit value under the tag as SS (bSigned) or US; always true.
bool SetUSorSSAttributeValue(AttributeManager& manager, uint16_t nValue, const Tag& tag, bool bSigned);

// Reads the first value of a US (result 1) or SS (result 2) attribute of the tag,
// searching the top-level data set too; 0 when neither is present (with an error
// carrying pMessage when one is given).
int GetUSorSSAttributeValue(const Tag& tag, AttributeManager& manager, uint16_t& nValue, const char* pMessage,
                            ErrorLog& errorlog);

// Logs "Failed to find or create %s" for the sequence of a TagInfo.
void LogSequenceNotWritten(const TagInfo& attribute, AttributeManager& manager, const char* pName,
                           ErrorLog& errorlog);

// Writes one object as the single item of the sequence attribute of a TagInfo
// (created when missing; the items it held are dropped). T has
// bool GetAttributes(AttributeManager&, ErrorLog&). True when the object wrote
// itself; otherwise, with a name, the error "Failed to find or create <name>".
template <typename T>
bool SetAttributeSequenceItem(T& object, const TagInfo& attribute, AttributeManager& manager, const char* pName,
                              ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (manager.FindOrCreateAttribute(attribute.GetTag(), pSequence, true, false) && pSequence &&
        pSequence->Allocate(1, &manager)) {
        AttributeSequence::SequenceItem* pItem = (*pSequence)[0];
        if (pItem && object.GetAttributes(*pItem, errorlog))
            return true;
    }
    LogSequenceNotWritten(attribute, manager, pName, errorlog);
    return false;
}

namespace AttributeHelpersDetail {
// Writes each element of an array (of T or const T) into a new item appended to
// the sequence; the sequence's earlier items are dropped first.
template <typename Array>
bool WriteSequenceItems(Array& objects, const TagInfo& attribute, AttributeManager& manager, const char* pName,
                        ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(attribute.GetTag(), pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(0, &manager)) {
        LogSequenceNotWritten(attribute, manager, pName, errorlog);
        return false;
    }
    const uint32_t nItems = objects.GetSize();
    for (uint32_t i = 0; i < nItems; ++i) {
        AttributeSequence::SequenceItem* pItem = pSequence->AppendItem(&manager);
        if (!pItem) {
            LogSequenceNotWritten(attribute, manager, pName, errorlog);
            return false;
        }
        objects[i].GetAttributes(*pItem, errorlog);
    }
    return true;
}
}  // namespace AttributeHelpersDetail

// Writes every object of the array as the item of the same index of the sequence
// attribute of a TagInfo (created when missing; its earlier items are dropped). The
// objects' own results are not looked at: true when the sequence was found or
// created (false, with the error above when a name is given, when it was not).
template <typename T>
bool SetAttributeSequenceItems(Array1D<T>& objects, const TagInfo& attribute, AttributeManager& manager,
                               const char* pName, ErrorLog& errorlog)
{
    return AttributeHelpersDetail::WriteSequenceItems(objects, attribute, manager, pName, errorlog);
}

template <typename T>
bool SetAttributeSequenceItems(const Array1D<T>& objects, const TagInfo& attribute, AttributeManager& manager,
                               const char* pName, ErrorLog& errorlog)
{
    return AttributeHelpersDetail::WriteSequenceItems(objects, attribute, manager, pName, errorlog);
}

}  // namespace ZORVA

#endif
