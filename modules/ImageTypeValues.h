// Texts of the Image Type (0008,0008) values 1, 2 and 3, and the rule that keeps
// pixel data wider than 16 bits (and float data) out of the compressed transfer
// syntaxes.
//
// Texts compare exactly: case and spaces count, and an empty value matches only
// the empty text.
//
// They sit beside the module classes whose enumerations they convert (ImageType,
// ImageCharacteristics) and are used by the module and modality writers.
#ifndef ZORVA_MODULES_IMAGETYPEVALUES_H
#define ZORVA_MODULES_IMAGETYPEVALUES_H

#include "dicosfile/DicosFile.h"
#include "memory/ImageDataBase.h"
#include "modules/ImageCharacteristics.h"
#include "modules/ImageType.h"

namespace ZORVA {

class DcsString;
class ErrorLog;

// Value 1: 1 "ORIGINAL", 2 "DERIVED".
bool IsValidPixelDataCharacteristics(ImageType::PIXEL_DATA_CHARACTERISTICS nCode);
// out := the text of the code, empty for any other code; returns out.
DcsString& PixelDataCharacteristicsToString(DcsString& out, ImageType::PIXEL_DATA_CHARACTERISTICS nCode);
// The code of the text; enumUnknownPixelDataCharacteristics for any other text.
ImageType::PIXEL_DATA_CHARACTERISTICS PixelDataCharacteristicsFromString(const DcsString& strText);

// Value 2, as plain codes: 1 "PRIMARY", 2 "SECONDARY"; 0 is unknown.
bool IsValidPrimarySecondary(int nCode);
DcsString& PrimarySecondaryToString(DcsString& out, int nCode);
int PrimarySecondaryFromString(const DcsString& strText);

// Value 3: codes 1 to 11, "HIGH ENERGY" to "MULTI ENERGY".
DcsString& OOIImageCharacteristicsToString(DcsString& out, ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nCode);
// The code of the text; enumUnknownOOIImageCharacteristics (0) for any other text,
// the empty one included.
ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS OOIImageCharacteristicsFromString(const DcsString& strText);
// True for the eleven defined codes and texts only.
bool IsValidOOIImageCharacteristics(ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nCode);
bool IsValidOOIImageCharacteristicsText(const DcsString& strText);

// The transfer syntax to write pixel data of the given type with: JPEG lossless and
// RLE carry only 8- and 16-bit integer data, so for any other type (undefined
// included) they give way to explicit VR little endian, with a warning in the log.
// Every other request comes back unchanged, without a message.
DicosFile::TRANSFER_SYNTAX MakeTransferSyntaxCompatibleWithPixelData(ImageDataBase::IMAGE_DATA_TYPE nType,
                                                                     DicosFile::TRANSFER_SYNTAX nRequested,
                                                                     ErrorLog& errorlog);

}  // namespace ZORVA

#endif
