// The CT Image module: the tables of the Image Type codes.
#include "modality/ct/CTImage.h"

namespace ZORVA {
namespace CTTypes {

namespace {

// Texts of the codes 1, 2, ... of one enumeration, ended by nullptr.
constexpr const char* kPixelDataCharacteristics[] = {"ORIGINAL", "DERIVED", "MIXED", nullptr};
constexpr const char* kImageFlavors[] = {"PROJECTION", "VOLUME", nullptr};
constexpr const char* kDerivedPixelContrasts[] = {"ADDITION",    "DIVISION",      "MASKED",      "MAXIMUM",
                                                  "MULTIPLICATION", "RESAMPLED", "STD_DEVIATION", "SUBTRACTION",
                                                  "NONE",        "MIXED",         "FILTERED",    "MEDIAN",
                                                  nullptr};

DcsString CodeToText(const char* const* ppTexts, int nCode)
{
    for (int i = 0; ppTexts[i]; ++i)
        if (i + 1 == nCode)
            return DcsString(ppTexts[i]);
    return DcsString("");
}

int TextToCode(const char* const* ppTexts, const DcsString& strText)
{
    if (strText.IsEmpty())
        return 0;
    for (int i = 0; ppTexts[i]; ++i)
        if (strText == ppTexts[i])
            return i + 1;
    return 0;
}

}  // namespace

DcsString CTImage::PixelDataCharacteristicsToText(PIXEL_DATA_CHARACTERISTICS nCode)
{
    return CodeToText(kPixelDataCharacteristics, nCode);
}

CTImage::PIXEL_DATA_CHARACTERISTICS CTImage::PixelDataCharacteristicsFromText(const DcsString& strText)
{
    return static_cast<PIXEL_DATA_CHARACTERISTICS>(TextToCode(kPixelDataCharacteristics, strText));
}

DcsString CTImage::ImageFlavorToText(IMAGE_FLAVOR nCode)
{
    return CodeToText(kImageFlavors, nCode);
}

CTImage::IMAGE_FLAVOR CTImage::ImageFlavorFromText(const DcsString& strText)
{
    return static_cast<IMAGE_FLAVOR>(TextToCode(kImageFlavors, strText));
}

DcsString CTImage::DerivedPixelContrastToText(DERIVED_PIXEL_CONTRAST nCode)
{
    return CodeToText(kDerivedPixelContrasts, nCode);
}

CTImage::DERIVED_PIXEL_CONTRAST CTImage::DerivedPixelContrastFromText(const DcsString& strText)
{
    return static_cast<DERIVED_PIXEL_CONTRAST>(TextToCode(kDerivedPixelContrasts, strText));
}

}  // namespace CTTypes
}  // namespace ZORVA
