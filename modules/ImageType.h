// Image Type (0008,0008): the codes of its first two values.
#ifndef ZORVA_MODULES_IMAGETYPE_H
#define ZORVA_MODULES_IMAGETYPE_H

namespace ZORVA {

class ImageType {
public:
    // Value 1.
    enum PIXEL_DATA_CHARACTERISTICS {
        enumUnknownPixelDataCharacteristics = 0,
        enumOriginal = 1,  // "ORIGINAL"
        enumDerived = 2    // "DERIVED"
    };
    // Value 2.
    enum IMAGE_CHARACTERISTICS {
        enumUnknownImageCharacteristics = 0,
        enumPrimary = 1,   // "PRIMARY"
        enumSecondary = 2  // "SECONDARY"
    };
};

}  // namespace ZORVA

#endif
