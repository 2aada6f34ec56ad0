// Image Type (0008,0008) value 3 of images of an object of inspection: what the
// pixel values measure. A base of the image modules that holds no data.
#ifndef ZORVA_MODULES_IMAGECHARACTERISTICS_H
#define ZORVA_MODULES_IMAGECHARACTERISTICS_H

#include <cstdint>

namespace ZORVA {

class ImageCharacteristics {
public:
    enum OOI_IMAGE_CHARACTERISTICS : std::uint32_t {
        enumUnknownOOIImageCharacteristics = 0,
        enumHighEnergy = 1,       // "HIGH ENERGY"
        enumLowEnergy = 2,        // "LOW ENERGY"
        enumZ_Effective = 3,      // "Z_EFFECTIVE"
        enumBasisMaterial_1 = 4,  // "BASIS_MATERIAL_1"
        enumBasisMaterial_2 = 5,  // "BASIS_MATERIAL_2"
        enumCompton = 6,          // "COMPTON"
        enumPhotoelectric = 7,    // "PHOTOELECTRIC"
        enumDensity = 8,          // "DENSITY"
        enumIntensity = 9,        // "INTENSITY"
        enumMu = 10,              // "MU"
        enumMultiEnergy = 11      // "MULTI ENERGY"
    };
};

}  // namespace ZORVA

#endif
