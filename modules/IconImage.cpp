// The icon image: an image pixel macro under the icon rules, nested in its own
// Icon Image Sequence.
#include "modules/IconImage.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/AttributeAccess.h"
#include "modules/PixelDataOverloads.h"

namespace ZORVA {

namespace {

const Tag kIconSequenceTag(0x0088, 0x0200);

void LogIconError(ErrorLog& errorlog, const char* pVR, uint16_t nGroup, uint16_t nElement, const char* pText)
{
    errorlog.AddError(DcsString(pVR), Tag(nGroup, nElement), DcsString(pText));
}

void LogSequenceError(ErrorLog& errorlog, const char* pText)
{
    LogIconError(errorlog, "SQ", 0x0088, 0x0200, pText);
}

// The common layout: the image pixel attributes directly in the holder's item.
bool HoldsImagePixelAttributes(AttributeManager& manager)
{
    static const Tag kTags[] = {Tag(0x0028, 0x0002), Tag(0x0028, 0x0004), Tag(0x0028, 0x0010),
                                Tag(0x0028, 0x0011), Tag(0x7FE0, 0x0010)};
    for (const Tag& tag : kTags)
        if (manager.HasAttribute(tag))
            return true;
    return false;
}

}  // namespace

IconImage::IconImage() = default;

IconImage::IconImage(const IconImage& icon) = default;

IconImage::~IconImage() = default;

IconImage& IconImage::operator=(const IconImage& icon)
{
    ImagePixelMacro::operator=(icon);
    return *this;
}

bool IconImage::operator==(const IconImage& icon) const
{
    return ImagePixelMacro::operator==(icon);
}

bool IconImage::operator!=(const IconImage& icon) const
{
    return !(*this == icon);
}

bool IconImage::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!manager.HasAttribute(kIconSequenceTag)) {
        if (HoldsImagePixelAttributes(manager))
            return ImagePixelMacro::SetAttributes(manager, errorlog);
        return true;
    }
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kIconSequenceTag, pSequence, false) || !pSequence) {
        LogSequenceError(errorlog, "Unable to find icon image sequence");
        return false;
    }
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        LogSequenceError(errorlog, "Icon image sequence must have 1 item");
        return false;
    }
    return ImagePixelMacro::SetAttributes(*(*pSequence)[0], errorlog);
}

bool IconImage::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kIconSequenceTag, pSequence, true, false) || !pSequence) {
        LogSequenceError(errorlog, "Unable to allocated Image Icon Sequence");
        return false;
    }
    if (!pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        LogSequenceError(errorlog, "Unable to allocated Image Icon Sequence");
        return false;
    }
    return ImagePixelMacro::GetAttributes(*(*pSequence)[0], errorlog);
}

bool IconImage::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!manager.HasAttribute(kIconSequenceTag)) {
        if (HoldsImagePixelAttributes(manager))
            return ImagePixelMacro::UpdateAttributes(manager, errorlog);
        LogSequenceError(errorlog, "Missing icon image sequence");
        return false;
    }
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kIconSequenceTag, pSequence, false) || !pSequence) {
        LogSequenceError(errorlog, "Unable to find icon image sequence");
        return false;
    }
    // Several items: the first one is taken; none: there is no icon to take.
    if (pSequence->GetNumberOfItems() == 0 || !(*pSequence)[0]) {
        LogSequenceError(errorlog, "Icon image sequence must have 1 item");
        return false;
    }
    return ImagePixelMacro::UpdateAttributes(*(*pSequence)[0], errorlog);
}

bool IconImage::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ErrorLogPathScope path(errorlog, kIconSequenceTag);
    bool bValid = ImagePixelMacro::IsValid(manager, errorlog);
    const PHOTOMETRIC_INTERPRETATION nPhotometric = ImagePixelMacro::GetPhotometricInterpretation();
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor) {
        LogIconError(errorlog, "CS", 0x0028, 0x0004, "Photometric interpretation must be a valid value");
        bValid = false;
    }
    if (ImagePixelMacro::GetBitsAllocated() != 8) {
        LogIconError(errorlog, "US", 0x0028, 0x0100, "Bits allocated must be 8");
        bValid = false;
    }
    if (ImagePixelMacro::GetBitsStored() != 8) {
        LogIconError(errorlog, "US", 0x0028, 0x0101, "Bits stored must be 8");
        bValid = false;
    }
    if (ImagePixelMacro::GetHighBit() != 7) {
        LogIconError(errorlog, "US", 0x0028, 0x0102, "High bit must be 7");
        bValid = false;
    }
    if (ImagePixelMacro::GetPixelRepresentation() != enumUnsignedInteger) {
        LogIconError(errorlog, "US", 0x0028, 0x0103, "Pixel representation must be unsigned");
        bValid = false;
    }
    std::int32_t nVertical = 0, nHorizontal = 0;
    if (!ImagePixelMacro::GetPixelAspectRatio(nVertical, nHorizontal) || nVertical == 0 || nVertical != nHorizontal) {
        LogIconError(errorlog, "IS", 0x0028, 0x0034, "Pixel aspect ratio must be 1:1");
        bValid = false;
    }
    return bValid;
}

bool IconImage::SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric)
{
    if (nPhotometric != enumMonochrome1 && nPhotometric != enumMonochrome2 && nPhotometric != enumPaletteColor)
        return false;
    return ImagePixelMacro::SetPhotometricInterpretation(nPhotometric);
}

bool IconImage::SetImageInfo(std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                             PIXEL_REPRESENTATION)
{
    return false;
}

// 8-bit unsigned single frames, and the wider forms, are the macro's own.
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array2D<unsigned char>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array2D<signed char>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array3DLarge<unsigned char>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array3DLarge<signed char>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array2D<unsigned short>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array2D<short>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array3DLarge<unsigned short>)
ZORVA_PIXEL_DATA_REFUSED(IconImage, Array3DLarge<short>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array2D<unsigned int>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array2D<int>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array3DLarge<unsigned int>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array3DLarge<int>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array2D<unsigned long>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array2D<long>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array3DLarge<unsigned long>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array3DLarge<long>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array2D<float>)
ZORVA_PIXEL_DATA_FORWARDED(IconImage, Array3DLarge<float>)

void IconImage::FreeMemory() { ImagePixelMacro::FreeMemory(); }

std::uint16_t IconImage::GetSamplesPerPixel() const { return ImagePixelMacro::GetSamplesPerPixel(); }
std::uint16_t IconImage::GetRows() const { return ImagePixelMacro::GetRows(); }
std::uint16_t IconImage::GetColumns() const { return ImagePixelMacro::GetColumns(); }
std::uint16_t IconImage::GetBitsAllocated() const { return ImagePixelMacro::GetBitsAllocated(); }
std::uint16_t IconImage::GetBitsStored() const { return ImagePixelMacro::GetBitsStored(); }
std::uint16_t IconImage::GetHighBit() const { return ImagePixelMacro::GetHighBit(); }

IconImage::PHOTOMETRIC_INTERPRETATION IconImage::GetPhotometricInterpretation() const
{
    return ImagePixelMacro::GetPhotometricInterpretation();
}

DcsString IconImage::GetPhotometricInterpretationString() const
{
    return ImagePixelMacro::GetPhotometricInterpretationString();
}

IconImage::PIXEL_REPRESENTATION IconImage::GetPixelRepresentation() const
{
    return ImagePixelMacro::GetPixelRepresentation();
}

std::uint16_t IconImage::GetPixelRepresentationValue() const { return ImagePixelMacro::GetPixelRepresentationValue(); }

bool IconImage::GetPixelAspectRatio(std::int32_t& nVertical, std::int32_t& nHorizontal) const
{
    return ImagePixelMacro::GetPixelAspectRatio(nVertical, nHorizontal);
}

bool IconImage::SetSmallestImagePixelValue(unsigned short nValue)
{
    return ImagePixelMacro::SetSmallestImagePixelValue(nValue);
}
bool IconImage::SetSmallestImagePixelValue(short nValue) { return ImagePixelMacro::SetSmallestImagePixelValue(nValue); }
bool IconImage::SetLargestImagePixelValue(unsigned short nValue)
{
    return ImagePixelMacro::SetLargestImagePixelValue(nValue);
}
bool IconImage::SetLargestImagePixelValue(short nValue) { return ImagePixelMacro::SetLargestImagePixelValue(nValue); }
bool IconImage::GetSmallestImagePixelValue(unsigned short& nValue) const
{
    return ImagePixelMacro::GetSmallestImagePixelValue(nValue);
}
bool IconImage::GetSmallestImagePixelValue(short& nValue) const
{
    return ImagePixelMacro::GetSmallestImagePixelValue(nValue);
}
bool IconImage::GetLargestImagePixelValue(unsigned short& nValue) const
{
    return ImagePixelMacro::GetLargestImagePixelValue(nValue);
}
bool IconImage::GetLargestImagePixelValue(short& nValue) const
{
    return ImagePixelMacro::GetLargestImagePixelValue(nValue);
}

bool IconImage::SetRedPaletteColorLookupTable(const PaletteColorLookupTableRed& table)
{
    return ImagePixelMacro::SetRedPaletteColorLookupTable(table);
}
bool IconImage::SetGreenPaletteColorLookupTable(const PaletteColorLookupTableGreen& table)
{
    return ImagePixelMacro::SetGreenPaletteColorLookupTable(table);
}
bool IconImage::SetBluePaletteColorLookupTable(const PaletteColorLookupTableBlue& table)
{
    return ImagePixelMacro::SetBluePaletteColorLookupTable(table);
}
bool IconImage::GetRedPaletteColorLookupTable(PaletteColorLookupTableRed& table) const
{
    return ImagePixelMacro::GetRedPaletteColorLookupTable(table);
}
bool IconImage::GetGreenPaletteColorLookupTable(PaletteColorLookupTableGreen& table) const
{
    return ImagePixelMacro::GetGreenPaletteColorLookupTable(table);
}
bool IconImage::GetBluePaletteColorLookupTable(PaletteColorLookupTableBlue& table) const
{
    return ImagePixelMacro::GetBluePaletteColorLookupTable(table);
}
PaletteColorLookupTableRed* IconImage::GetRedPaletteColorLookupTable()
{
    return ImagePixelMacro::GetRedPaletteColorLookupTable();
}
PaletteColorLookupTableGreen* IconImage::GetGreenPaletteColorLookupTable()
{
    return ImagePixelMacro::GetGreenPaletteColorLookupTable();
}
PaletteColorLookupTableBlue* IconImage::GetBluePaletteColorLookupTable()
{
    return ImagePixelMacro::GetBluePaletteColorLookupTable();
}
const PaletteColorLookupTableRed* IconImage::GetRedPaletteColorLookupTable() const
{
    return ImagePixelMacro::GetRedPaletteColorLookupTable();
}
const PaletteColorLookupTableGreen* IconImage::GetGreenPaletteColorLookupTable() const
{
    return ImagePixelMacro::GetGreenPaletteColorLookupTable();
}
const PaletteColorLookupTableBlue* IconImage::GetBluePaletteColorLookupTable() const
{
    return ImagePixelMacro::GetBluePaletteColorLookupTable();
}

bool IconImage::SetICCProfile(const MemoryBuffer& profile) { return ImagePixelMacro::SetICCProfile(profile); }
bool IconImage::GetICCProfile(MemoryBuffer& profile) const { return ImagePixelMacro::GetICCProfile(profile); }

void IconImage::DeletePixelData() { ImagePixelMacro::DeletePixelData(); }
void IconImage::DeleteSmallestImagePixelValue() { ImagePixelMacro::DeleteSmallestImagePixelValue(); }
void IconImage::DeleteLargestImagePixelValue() { ImagePixelMacro::DeleteLargestImagePixelValue(); }
void IconImage::DeletePaletteColorLookupTables() { ImagePixelMacro::DeletePaletteColorLookupTables(); }
void IconImage::DeleteICCProfile() { ImagePixelMacro::DeleteICCProfile(); }

}  // namespace ZORVA
