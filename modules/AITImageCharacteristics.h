// Value 2 ("Image Characteristics") of the Image Type of AIT2D and AIT3D images and of
// the Frame Type of the AIT3D frame type macro: empty, "CNT_AMP" or "CNT_CPX_AMP". The
// codes are passed as plain int; texts are compared whole and exactly (same length,
// same bytes, no trimming), and are never null.
#ifndef ZORVA_MODULES_AITIMAGECHARACTERISTICS_H
#define ZORVA_MODULES_AITIMAGECHARACTERISTICS_H

namespace ZORVA {

enum AIT_IMAGE_CHARACTERISTICS : int {
    enumUnknownAITImageCharacteristics = 0,  // any other text
    enumEmptyAITImageCharacteristics = 1,    // the empty text
    enumCNT_AMP = 2,                         // "CNT_AMP"
    enumCNT_CPX_AMP = 3                      // "CNT_CPX_AMP"
};

// "CNT_AMP" for 2, "CNT_CPX_AMP" for 3, the empty text for every other code.
const char* AITImageCharacteristicsToString(int nCode);
// 1 for the empty text, 2 and 3 for the two terms, 0 for anything else.
int AITImageCharacteristicsFromString(const char* pText);
// True for 1, 2 and 3.
bool IsValidAITImageCharacteristics(int nCode);
// True for the empty text and the two terms.
bool IsValidAITImageCharacteristics(const char* pText);

}  // namespace ZORVA

#endif  // ZORVA_MODULES_AITIMAGECHARACTERISTICS_H
