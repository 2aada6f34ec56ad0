// The identification encoding types as the code value and code meaning texts of the
// ID-type entry of an owner's identification: "100001" to "100005" and "TEXT",
// "RFID", "BARCODE", "MRP", "PIV" for the types 1 to 5. Texts compare exactly.
#ifndef ZORVA_MODULES_IDENTIFICATIONENCODINGTYPECONVERSIONS_H
#define ZORVA_MODULES_IDENTIFICATIONENCODINGTYPECONVERSIONS_H

#include "core/DcsString.h"
#include "modules/IdentificationEncodingType.h"

namespace ZORVA {

// 0 for any other text.
IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE IdentificationEncodingTypeFromCodeValue(
    const DcsString& strCodeValue);
IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE IdentificationEncodingTypeFromCodeMeaning(
    const DcsString& strCodeMeaning);
// Empty text for any other type.
DcsString IdentificationEncodingTypeToCodeValue(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
DcsString IdentificationEncodingTypeToCodeMeaning(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
// True for 1 to 5.
bool IsValidIdentificationEncodingType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);

}  // namespace ZORVA

#endif
