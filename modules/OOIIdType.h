// The type of an object-of-inspection identifier, and its conversions to and from
// the numeric code and the code meaning of the coded entry in which the
// object-of-inspection module writes it (coding scheme "DICOS", version "01").
//
// The enumeration lives in ObjectOfInspectionIdTypes so that the object-of-inspection
// module's identifier record can take it over by deriving from it (its
// IdInfo::OBJECT_OF_INSPECTION_ID_TYPE and IdInfo::enumText name these).
#ifndef ZORVA_MODULES_OOIIDTYPE_H
#define ZORVA_MODULES_OOIIDTYPE_H

#include <cstdint>

#include "core/DcsString.h"

namespace ZORVA {

struct ObjectOfInspectionIdTypes {
    enum OBJECT_OF_INSPECTION_ID_TYPE : int {
        enumUnknownObjectOfInspectionIdType = 0,  // empty code value and meaning
        enumText = 1,                             // "100001" "TEXT"
        enumRFID = 2,                             // "100002" "RFID"
        enumBarcode = 3,                          // "100003" "BARCODE"
        enumMRP = 4,                              // "100004" "MRP"
        enumPIV = 5                               // "100005" "PIV"
    };
};

// 100001 to 100005 give 1 to 5; any other number 0.
ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE IdTypeFromCode(int32_t nCode);
// The code value texts "100001" to "100005" give 1 to 5, any other text 0. ASCII
// letters compare without regard to case; the whole text must match, nothing trimmed.
ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE IdTypeFromCodeValue(const DcsString& strCodeValue);
// "TEXT", "RFID", "BARCODE", "MRP", "PIV" give 1 to 5, any other text 0; compared as
// the code values are.
ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE IdTypeFromCodeMeaning(const DcsString& strCodeMeaning);
// The code value and code meaning of a type; empty text for 0 and for any number above 5.
DcsString IdTypeToCodeValue(ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE nType);
DcsString IdTypeToCodeMeaning(ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE nType);
// True for 1 to 5.
bool IsValidIdType(ObjectOfInspectionIdTypes::OBJECT_OF_INSPECTION_ID_TYPE nType);

}  // namespace ZORVA

#endif  // ZORVA_MODULES_OOIIDTYPE_H
