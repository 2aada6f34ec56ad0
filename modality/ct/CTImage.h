// The CT Image module of a CT object and the codes of its four Image Type values,
// which the CT image frame type shares (accepting a subset of them).
//
// Conversions of the codes: code to text gives the code's text, "" for code 0 and for
// any code outside the enumeration; text to code gives the code whose text equals the
// text exactly, 0 for any other text.
#ifndef ZORVA_MODALITY_CT_CTIMAGE_H
#define ZORVA_MODALITY_CT_CTIMAGE_H

#include "core/DcsString.h"

namespace ZORVA {
namespace CTTypes {

class CTImage {
public:
    // Image Type value 1.
    enum PIXEL_DATA_CHARACTERISTICS : int {
        enumUnknownPixelDataCharacteristics = 0,
        enumOriginal = 1,  // "ORIGINAL"
        enumDerived = 2,   // "DERIVED"
        enumMixed = 3      // "MIXED"
    };
    // Image Type value 3.
    enum IMAGE_FLAVOR : int {
        enumUnknownImageFlavor = 0,
        enumProjection = 1,  // "PROJECTION"
        enumVolume = 2       // "VOLUME"
    };
    // Image Type value 4.
    enum DERIVED_PIXEL_CONTRAST : int {
        enumUnknownDerivedPixelContrast = 0,
        enumAddition = 1,        // "ADDITION"
        enumDivision = 2,        // "DIVISION"
        enumMasked = 3,          // "MASKED"
        enumMaximum = 4,         // "MAXIMUM"
        enumMultiplication = 5,  // "MULTIPLICATION"
        enumResampled = 6,       // "RESAMPLED"
        enumStdDeviation = 7,    // "STD_DEVIATION"
        enumSubtraction = 8,     // "SUBTRACTION"
        enumNone = 9,            // "NONE"
        enumMixedContrast = 10,  // "MIXED"
        enumFiltered = 11,       // "FILTERED"
        enumMedian = 12          // "MEDIAN"
    };

    static DcsString PixelDataCharacteristicsToText(PIXEL_DATA_CHARACTERISTICS nCode);
    static PIXEL_DATA_CHARACTERISTICS PixelDataCharacteristicsFromText(const DcsString& strText);
    static DcsString ImageFlavorToText(IMAGE_FLAVOR nCode);
    static IMAGE_FLAVOR ImageFlavorFromText(const DcsString& strText);
    static DcsString DerivedPixelContrastToText(DERIVED_PIXEL_CONTRAST nCode);
    static DERIVED_PIXEL_CONTRAST DerivedPixelContrastFromText(const DcsString& strText);
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTIMAGE_H
