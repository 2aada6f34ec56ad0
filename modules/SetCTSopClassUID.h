// The SOP Class UID of a written CT object, chosen from its image's pixel description
// and its series' SDI/CDI data type: the plain CT, SDI or CDI class, each in the
// variant of the pixel data (8 or 16 bits, 32-bit integer, 64-bit integer, 32-bit
// float).
#ifndef ZORVA_MODULES_SETCTSOPCLASSUID_H
#define ZORVA_MODULES_SETCTSOPCLASSUID_H

#include <cstdint>

namespace ZORVA {

class ImagePixelMacro;
class SopCommonModule;

// The series' SDI/CDI data type codes as the CT series gives them; any other code
// selects the plain CT classes.
enum CT_SOP_CLASS_DATA_TYPE : int32_t {
    enumCTDataTypeNone = 0,
    enumCTDataTypeCDI = 1,
    enumCTDataTypeSDI = 2
};

// Hands the chosen UID to the SOP common module (SetSopClassUID) and returns true.
// Float pixel data take the float classes whatever Bits Allocated says; otherwise Bits
// Allocated 8 or 16, 32 or 64 choose the variant. Any other Bits Allocated (0 without a
// pixel description) chooses nothing: false, the module keeps its UID, nothing logged.
// The image is the CT image module (its image pixel part).
bool SetCTSopClassUID(SopCommonModule& sopCommon, const ImagePixelMacro& image, int32_t nDataType);

}  // namespace ZORVA

#endif  // ZORVA_MODULES_SETCTSOPCLASSUID_H
