// The SOP Class UID of a written CT object, chosen from its image's pixel description
// and its series' SDI/CDI data type: the plain CT, SDI or CDI class, each in the
// variant of the pixel data (8 or 16 bits, 32-bit integer, 64-bit integer, 32-bit
// float).
#ifndef ZORVA_MODALITY_CT_SETCTSOPCLASSUID_H
#define ZORVA_MODALITY_CT_SETCTSOPCLASSUID_H

#include <cstdint>

namespace ZORVA {

class SopCommonModule;
namespace CTTypes {
class CTImage;
}

// Hands the UID chosen for the image and the series' SDI/CDI data type code (2 for
// "SDI", 1 for "CDI", any other code for the plain CT classes) to the SOP common
// module (SetSopClassUID) and returns true. Float pixel data take the float classes,
// never the 32-bit integer ones; otherwise Bits Allocated 8 or 16, 32 or 64 choose the
// variant. Any other Bits Allocated chooses nothing: false, the module keeps its UID,
// nothing is logged. The image's pixel description (its image pixel part) decides.
bool SetCTSopClassUID(SopCommonModule& sopCommon, const CTTypes::CTImage& image, int32_t nDataType);

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_SETCTSOPCLASSUID_H
