#ifndef ZORVA_MEMORY_IMAGEDATABASE_H
#define ZORVA_MEMORY_IMAGEDATABASE_H

#include <cstdint>

namespace ZORVA {

/// Common base of Volume and Image2D; carries no data and names the element types.
class ImageDataBase
{
public:
    enum IMAGE_DATA_TYPE : std::int32_t
    {
        enumUndefinedDataType = -1,
        enumSigned8Bit = 0,    ///< signed char
        enumUnsigned8Bit = 1,  ///< unsigned char
        enumSigned16Bit = 2,   ///< short
        enumUnsigned16Bit = 3, ///< unsigned short
        enumSigned32Bit = 4,   ///< int
        enumUnsigned32Bit = 5, ///< unsigned int
        enumSigned64Bit = 6,   ///< long
        enumUnsigned64Bit = 7, ///< unsigned long
        enumFloat = 8          ///< float
    };
};

} // namespace ZORVA

#endif
