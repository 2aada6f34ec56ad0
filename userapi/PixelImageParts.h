// Steps the single-image user-level objects (AIT2D, DX) share between their image and
// its image pixel module: the pixels handed over by reference, the palette colour
// tables in both directions and the first VOI LUT item. Private to userapi/.
#ifndef ZORVA_USERAPI_PIXELIMAGEPARTS_H
#define ZORVA_USERAPI_PIXELIMAGEPARTS_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "memory/Image2D.h"
#include "memory/Volume.h"
#include "modules/ImagePixelMacro.h"
#include "modules/PaletteColorLookupTable.h"
#include "modules/VoiLut.h"

namespace ZORVA {
namespace PixelImageParts {

inline bool IsSignedInteger(ImageDataBase::IMAGE_DATA_TYPE nType)
{
    return nType == ImageDataBase::enumSigned8Bit || nType == ImageDataBase::enumSigned16Bit ||
           nType == ImageDataBase::enumSigned32Bit || nType == ImageDataBase::enumSigned64Bit;
}

// The image's pixels (unsigned or float) as the only slice of a volume that does not
// own them; an image of another type adds nothing.
inline bool ViewImage(Image2D& image, Volume& vol)
{
    switch (image.GetImageDataType()) {
    case ImageDataBase::enumUnsigned8Bit:
        return vol.AddSlice(image.GetUnsigned8(), Array3DLargeBase::EARLY_OUT);
    case ImageDataBase::enumUnsigned16Bit:
        return vol.AddSlice(image.GetUnsigned16(), Array3DLargeBase::EARLY_OUT);
    case ImageDataBase::enumUnsigned32Bit:
        return vol.AddSlice(image.GetUnsigned32(), Array3DLargeBase::EARLY_OUT);
    case ImageDataBase::enumUnsigned64Bit:
        return vol.AddSlice(image.GetUnsigned64(), Array3DLargeBase::EARLY_OUT);
    case ImageDataBase::enumFloat:
        return vol.AddSlice(image.GetFloat(), Array3DLargeBase::EARLY_OUT);
    default:
        return true;
    }
}

// One palette colour of the image into its array: the descriptor must be there and
// count the entries (0 standing for 65536). A colour the image does not hold leaves
// the array as it is.
template <class Table>
void ReadPalette(const Table* pTable, Array1D<unsigned char>& vData, const char* pColor, ErrorLog& errorlog)
{
    if (!pTable)
        return;
    Table table(*pTable);
    unsigned short nEntries = 0, nFirst = 0, nBits = 0;
    DcsString message;
    if (!table.GetLUTDescriptor(nEntries, nFirst, nBits)) {
        FormatString(message, "%s LUT Descriptor must be present", pColor);
        errorlog.AddError(message);
        return;
    }
    table.GetLUTData(vData);
    const std::uint32_t nExpected = nEntries == 0 ? 65536u : nEntries;
    if (vData.GetSize() != nExpected) {
        FormatString(message, "%s LUT Descriptor number of entries does not match actual number of entries in LUT",
                     pColor);
        errorlog.AddError(message);
    }
}

// One palette colour into the image, first value mapped 0; an empty array is refused.
template <class Table>
void WritePalette(const Array1D<unsigned char>& vData, const char* pColor, ImagePixelMacro& image,
                  bool (ImagePixelMacro::*setter)(const Table&), ErrorLog& errorlog)
{
    DcsString message;
    if (vData.GetSize() == 0) {
        FormatString(message, "%s LUT has not entries", pColor);
        errorlog.AddError(message);
        return;
    }
    Table table;
    if (!table.SetLUTData(vData, 0) || !(image.*setter)(table)) {
        FormatString(message, "%s LUT is invalid", pColor);
        errorlog.AddError(message);
    }
}

// The three palette colours into the image: the sizes must match.
inline void WritePalettes(const Array1D<unsigned char>& vRed, const Array1D<unsigned char>& vGreen,
                          const Array1D<unsigned char>& vBlue, ImagePixelMacro& image, ErrorLog& errorlog)
{
    if (vRed.GetSize() != vGreen.GetSize() || vRed.GetSize() != vBlue.GetSize()) {
        errorlog.AddError(DcsString("Red, green, and blue LUT sizes do not match"));
        return;
    }
    WritePalette<PaletteColorLookupTableRed>(vRed, "Red", image, &ImagePixelMacro::SetRedPaletteColorLookupTable,
                                             errorlog);
    WritePalette<PaletteColorLookupTableGreen>(vGreen, "Green", image,
                                               &ImagePixelMacro::SetGreenPaletteColorLookupTable, errorlog);
    WritePalette<PaletteColorLookupTableBlue>(vBlue, "Blue", image, &ImagePixelMacro::SetBluePaletteColorLookupTable,
                                              errorlog);
}

inline void ReadPalettes(const ImagePixelMacro& image, Array1D<unsigned char>& vRed, Array1D<unsigned char>& vGreen,
                         Array1D<unsigned char>& vBlue, ErrorLog& errorlog)
{
    ReadPalette(image.GetRedPaletteColorLookupTable(), vRed, "Red", errorlog);
    ReadPalette(image.GetGreenPaletteColorLookupTable(), vGreen, "Green", errorlog);
    ReadPalette(image.GetBluePaletteColorLookupTable(), vBlue, "Blue", errorlog);
}

// The first VOI LUT item (made when there is none): its data and descriptor (the
// count, 65536 as 0, the first value mapped, the bits). More than 65536 entries:
// false, nothing changed.
template <class T, class First>
bool SetFirstVoiLutItem(Array1D<VoiLut::VoiLutItem>& vItems, const Array1D<T>& vData, First nFirstValueMapped,
                        std::uint16_t nBits)
{
    if (vData.GetSize() > 65536)
        return false;
    if (vItems.GetSize() == 0 && !vItems.SetSize(1, false))
        return false;
    vItems[0].SetLUTData(vData);
    vItems[0].SetLUTDescriptor(std::uint16_t(vData.GetSize()), nFirstValueMapped, nBits);
    return true;
}

// The first VOI LUT item, null when there is none: the other VOI LUT accessors act on it.
inline VoiLut::VoiLutItem* FirstVoiLutItem(Array1D<VoiLut::VoiLutItem>& vItems)
{
    return vItems.GetSize() > 0 ? &vItems[0] : nullptr;
}
inline const VoiLut::VoiLutItem* FirstVoiLutItem(const Array1D<VoiLut::VoiLutItem>& vItems)
{
    return vItems.GetSize() > 0 ? &vItems[0] : nullptr;
}

}  // namespace PixelImageParts
}  // namespace ZORVA

#endif  // ZORVA_USERAPI_PIXELIMAGEPARTS_H
