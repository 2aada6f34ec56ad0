// The icon image: the small preview of an image object, an image pixel macro held to
// the icon rules (8-bit unsigned samples, MONOCHROME1, MONOCHROME2 or PALETTE COLOR,
// square pixels).
//
// The holder (general image module, CT image module) keeps its own Icon Image Sequence
// (0088,0200) and gives the icon the manager of its item. The icon is written nested:
// that item holds a second Icon Image Sequence with one item, which carries the image
// pixel attributes. Reading takes that form, and also the common layout in which the
// holder's item carries the image pixel attributes itself.
#ifndef ZORVA_MODULES_ICONIMAGE_H
#define ZORVA_MODULES_ICONIMAGE_H

#include <cstdint>

#include "modules/ImagePixelMacro.h"

namespace ZORVA {

class IconImage : private ImagePixelMacro {
public:
    IconImage();
    IconImage(const IconImage& icon);
    ~IconImage() override;

    IconImage& operator=(const IconImage& icon);
    // Every value of the image pixel macro compared.
    bool operator==(const IconImage& icon) const;
    bool operator!=(const IconImage& icon) const;

    // Module operations; the manager is the item of the holder's Icon Image Sequence.
    // Strict read: nothing held there leaves the values as they are (true); the nested
    // sequence must hold exactly one item.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Writes the nested sequence with one item holding the image pixel attributes.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // Lenient read from the first nested item; an icon must be there.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The image pixel macro's checks and the icon rules, under the sequence's path.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // MONOCHROME1, MONOCHROME2 and PALETTE COLOR only; false, nothing changed, otherwise.
    bool SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric) override;
    // Always false: the layout comes from the pixel data or from reading.
    bool SetImageInfo(std::uint16_t nRows, std::uint16_t nColumns, std::uint16_t nBitsAllocated,
                      std::uint16_t nBitsStored, std::uint16_t nHighBit,
                      PIXEL_REPRESENTATION nPixelRepresentation) override;

    // 8-bit unsigned pixels only; every other 8- and 16-bit form is refused.
    bool SetPixelData(const Array2D<unsigned char>& vData) override;
    bool SetPixelData(const Array2D<signed char>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned char>& vData) override;
    bool SetPixelData(const Array3DLarge<signed char>& vData) override;
    bool SetPixelData(const Array2D<unsigned short>& vData) override;
    bool SetPixelData(const Array2D<short>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned short>& vData) override;
    bool SetPixelData(const Array3DLarge<short>& vData) override;
    bool GetPixelData(Array2D<unsigned char>& vData) const override;
    bool GetPixelData(Array2D<signed char>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned char>& vData) const override;
    bool GetPixelData(Array3DLarge<signed char>& vData) const override;
    bool GetPixelData(Array2D<unsigned short>& vData) const override;
    bool GetPixelData(Array2D<short>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned short>& vData) const override;
    bool GetPixelData(Array3DLarge<short>& vData) const override;

    // The 32-bit, 64-bit and float forms, as the image pixel macro has them.
    bool SetPixelData(const Array2D<unsigned int>& vData) override;
    bool SetPixelData(const Array2D<int>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned int>& vData) override;
    bool SetPixelData(const Array3DLarge<int>& vData) override;
    bool SetPixelData(const Array2D<unsigned long>& vData) override;
    bool SetPixelData(const Array2D<long>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned long>& vData) override;
    bool SetPixelData(const Array3DLarge<long>& vData) override;
    bool SetPixelData(const Array2D<float>& vData) override;
    bool SetPixelData(const Array3DLarge<float>& vData) override;
    bool GetPixelData(Array2D<unsigned int>& vData) const override;
    bool GetPixelData(Array2D<int>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned int>& vData) const override;
    bool GetPixelData(Array3DLarge<int>& vData) const override;
    bool GetPixelData(Array2D<unsigned long>& vData) const override;
    bool GetPixelData(Array2D<long>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned long>& vData) const override;
    bool GetPixelData(Array3DLarge<long>& vData) const override;
    bool GetPixelData(Array2D<float>& vData) const override;
    bool GetPixelData(Array3DLarge<float>& vData) const override;

    // The macro's operations the icon keeps as they are.
    using ImagePixelMacro::PHOTOMETRIC_INTERPRETATION;
    using ImagePixelMacro::PIXEL_REPRESENTATION;
    using ImagePixelMacro::PLANAR_CONFIGURATION;
    using ImagePixelMacro::SetSamplesPerPixel;
    using ImagePixelMacro::SetImageDimensions;
    using ImagePixelMacro::SetPlanarConfiguration;

    // Defaults back, pixel data, palette tables, ICC profile and smallest and largest
    // values deleted.
    void FreeMemory();

    std::uint16_t GetSamplesPerPixel() const;
    std::uint16_t GetRows() const;
    std::uint16_t GetColumns() const;
    std::uint16_t GetBitsAllocated() const;
    std::uint16_t GetBitsStored() const;
    std::uint16_t GetHighBit() const;
    PHOTOMETRIC_INTERPRETATION GetPhotometricInterpretation() const;
    DcsString GetPhotometricInterpretationString() const;
    PIXEL_REPRESENTATION GetPixelRepresentation() const;
    std::uint16_t GetPixelRepresentationValue() const;
    bool GetPixelAspectRatio(std::int32_t& nVertical, std::int32_t& nHorizontal) const;

    bool SetSmallestImagePixelValue(unsigned short nValue);
    bool SetSmallestImagePixelValue(short nValue);
    bool SetLargestImagePixelValue(unsigned short nValue);
    bool SetLargestImagePixelValue(short nValue);
    bool GetSmallestImagePixelValue(unsigned short& nValue) const;
    bool GetSmallestImagePixelValue(short& nValue) const;
    bool GetLargestImagePixelValue(unsigned short& nValue) const;
    bool GetLargestImagePixelValue(short& nValue) const;

    bool SetRedPaletteColorLookupTable(const PaletteColorLookupTableRed& table);
    bool SetGreenPaletteColorLookupTable(const PaletteColorLookupTableGreen& table);
    bool SetBluePaletteColorLookupTable(const PaletteColorLookupTableBlue& table);
    bool GetRedPaletteColorLookupTable(PaletteColorLookupTableRed& table) const;
    bool GetGreenPaletteColorLookupTable(PaletteColorLookupTableGreen& table) const;
    bool GetBluePaletteColorLookupTable(PaletteColorLookupTableBlue& table) const;
    PaletteColorLookupTableRed* GetRedPaletteColorLookupTable();
    PaletteColorLookupTableGreen* GetGreenPaletteColorLookupTable();
    PaletteColorLookupTableBlue* GetBluePaletteColorLookupTable();
    const PaletteColorLookupTableRed* GetRedPaletteColorLookupTable() const;
    const PaletteColorLookupTableGreen* GetGreenPaletteColorLookupTable() const;
    const PaletteColorLookupTableBlue* GetBluePaletteColorLookupTable() const;

    bool SetICCProfile(const MemoryBuffer& profile);
    bool GetICCProfile(MemoryBuffer& profile) const;

    void DeletePixelData();
    void DeleteSmallestImagePixelValue();
    void DeleteLargestImagePixelValue();
    void DeletePaletteColorLookupTables();
    void DeleteICCProfile();
};

}  // namespace ZORVA

#endif
