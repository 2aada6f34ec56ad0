// The image pixel macro: the description of an image's pixels (samples, photometric
// interpretation, size, bit depths, representation, aspect ratio, smallest and largest
// values, palette tables, ICC profile) together with the pixel data itself, held in
// exactly one of four pixel data attributes (8/16-bit, 32-bit, 64-bit, float) or in none.
//
// Pixel memory is never copied on the volume paths: SetPixelData(Volume) shares the
// volume's slices, MovePixelData takes them over, GetPixelData(Volume) views the held
// frames and ExtractPixelData hands them out. Only the array slots copy values.
#ifndef ZORVA_MODULES_IMAGEPIXELMACRO_H
#define ZORVA_MODULES_IMAGEPIXELMACRO_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;
class MemoryBuffer;
class Volume;
class PaletteColorLookupTableRed;
class PaletteColorLookupTableGreen;
class PaletteColorLookupTableBlue;
template <typename T> class Array2D;
template <typename T> class Array3DLarge;

class ImagePixelMacro
{
public:
    class ImplImagePixelMacro;

    enum PHOTOMETRIC_INTERPRETATION : std::uint32_t
    {
        enumUnknownPhotometricInterpretation = 0,
        enumMonochrome1 = 1,
        enumMonochrome2 = 2,
        enumPaletteColor = 3,
        enumRGB = 4,
        enumYBR_Full = 5,
        enumYBR_Full_422 = 6,
        enumYBR_Partial_422 = 7,
        enumYBR_Partial_420 = 8,
        enumYBR_ICT = 9,
        enumYBR_RCT = 10
    };

    enum PIXEL_REPRESENTATION : int
    {
        enumUnknownPixelRepresentation = 0,
        enumUnsignedInteger = 1,
        enumSignedInteger = 2
    };

    enum PLANAR_CONFIGURATION : int
    {
        enumUnknownPlanarConfiguration = 0,
        enumColorByPixel = 1,
        enumColorByPlane = 2
    };

    ImagePixelMacro();
    ImagePixelMacro(const ImagePixelMacro& macro);
    ImagePixelMacro& operator=(const ImagePixelMacro& macro);
    virtual ~ImagePixelMacro();

    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    virtual bool SetSamplesPerPixel(std::uint16_t nSamplesPerPixel);
    virtual bool SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric);
    virtual bool SetImageInfo(std::uint16_t nRows, std::uint16_t nColumns, std::uint16_t nBitsAllocated,
                              std::uint16_t nBitsStored, std::uint16_t nHighBit,
                              PIXEL_REPRESENTATION nPixelRepresentation);
    virtual bool SetImageDimensions(std::uint16_t nRows, std::uint16_t nColumns);

    virtual bool SetPixelData(const Array2D<unsigned char>& vData);
    virtual bool SetPixelData(const Array2D<signed char>& vData);
    virtual bool SetPixelData(const Array3DLarge<unsigned char>& vData);
    virtual bool SetPixelData(const Array3DLarge<signed char>& vData);
    virtual bool SetPixelData(const Array2D<unsigned short>& vData);
    virtual bool SetPixelData(const Array2D<short>& vData);
    virtual bool SetPixelData(const Array3DLarge<unsigned short>& vData);
    virtual bool SetPixelData(const Array3DLarge<short>& vData);
    virtual bool SetPixelData(const Array2D<unsigned int>& vData);
    virtual bool SetPixelData(const Array2D<int>& vData);
    virtual bool SetPixelData(const Array3DLarge<unsigned int>& vData);
    virtual bool SetPixelData(const Array3DLarge<int>& vData);
    virtual bool SetPixelData(const Array2D<unsigned long>& vData);
    virtual bool SetPixelData(const Array2D<long>& vData);
    virtual bool SetPixelData(const Array3DLarge<unsigned long>& vData);
    virtual bool SetPixelData(const Array3DLarge<long>& vData);
    virtual bool SetPixelData(const Array2D<float>& vData);
    virtual bool SetPixelData(const Array3DLarge<float>& vData);

    virtual bool GetPixelData(Array2D<unsigned char>& vData) const;
    virtual bool GetPixelData(Array2D<signed char>& vData) const;
    virtual bool GetPixelData(Array3DLarge<unsigned char>& vData) const;
    virtual bool GetPixelData(Array3DLarge<signed char>& vData) const;
    virtual bool GetPixelData(Array2D<unsigned short>& vData) const;
    virtual bool GetPixelData(Array2D<short>& vData) const;
    virtual bool GetPixelData(Array3DLarge<unsigned short>& vData) const;
    virtual bool GetPixelData(Array3DLarge<short>& vData) const;
    virtual bool GetPixelData(Array2D<unsigned int>& vData) const;
    virtual bool GetPixelData(Array2D<int>& vData) const;
    virtual bool GetPixelData(Array3DLarge<unsigned int>& vData) const;
    virtual bool GetPixelData(Array3DLarge<int>& vData) const;
    virtual bool GetPixelData(Array2D<unsigned long>& vData) const;
    virtual bool GetPixelData(Array2D<long>& vData) const;
    virtual bool GetPixelData(Array3DLarge<unsigned long>& vData) const;
    virtual bool GetPixelData(Array3DLarge<long>& vData) const;
    virtual bool GetPixelData(Array2D<float>& vData) const;
    virtual bool GetPixelData(Array3DLarge<float>& vData) const;

    virtual bool SetPlanarConfiguration(PLANAR_CONFIGURATION nPlanarConfiguration);

    bool operator==(const ImagePixelMacro& macro) const;
    bool operator!=(const ImagePixelMacro& macro) const;

    /// Every value back to its default, every holder deleted.
    void FreeMemory();

    std::uint16_t GetSamplesPerPixel() const;
    PHOTOMETRIC_INTERPRETATION GetPhotometricInterpretation() const;
    DcsString GetPhotometricInterpretationString() const;
    static DcsString PhotometricInterpretationToString(PHOTOMETRIC_INTERPRETATION nPhotometric);
    std::uint16_t GetRows() const;
    std::uint16_t GetColumns() const;
    std::uint16_t GetBitsAllocated() const;
    std::uint16_t GetBitsStored() const;
    std::uint16_t GetHighBit() const;
    PIXEL_REPRESENTATION GetPixelRepresentation() const;
    std::uint16_t GetPixelRepresentationValue() const;
    PLANAR_CONFIGURATION GetPlanarConfiguration() const;
    std::uint16_t GetPlanarConfigurationValue() const;

    bool SetPixelAspectRatio(std::int32_t nVertical, std::int32_t nHorizontal);
    bool GetPixelAspectRatio(std::int32_t& nVertical, std::int32_t& nHorizontal) const;

    bool SetSmallestImagePixelValue(unsigned short nValue);
    bool SetSmallestImagePixelValue(short nValue);
    bool SetSmallestImagePixelValue(unsigned int nValue);
    bool SetSmallestImagePixelValue(int nValue);
    bool SetSmallestImagePixelValue(unsigned long nValue);
    bool SetSmallestImagePixelValue(long nValue);
    bool SetSmallestImagePixelValue(float fValue);
    bool SetLargestImagePixelValue(unsigned short nValue);
    bool SetLargestImagePixelValue(short nValue);
    bool SetLargestImagePixelValue(unsigned int nValue);
    bool SetLargestImagePixelValue(int nValue);
    bool SetLargestImagePixelValue(unsigned long nValue);
    bool SetLargestImagePixelValue(long nValue);
    bool SetLargestImagePixelValue(float fValue);
    bool GetSmallestImagePixelValue(unsigned short& nValue) const;
    bool GetSmallestImagePixelValue(short& nValue) const;
    bool GetSmallestImagePixelValue(unsigned int& nValue) const;
    bool GetSmallestImagePixelValue(int& nValue) const;
    bool GetSmallestImagePixelValue(unsigned long& nValue) const;
    bool GetSmallestImagePixelValue(long& nValue) const;
    bool GetSmallestImagePixelValue(float& fValue) const;
    bool GetLargestImagePixelValue(unsigned short& nValue) const;
    bool GetLargestImagePixelValue(short& nValue) const;
    bool GetLargestImagePixelValue(unsigned int& nValue) const;
    bool GetLargestImagePixelValue(int& nValue) const;
    bool GetLargestImagePixelValue(unsigned long& nValue) const;
    bool GetLargestImagePixelValue(long& nValue) const;
    bool GetLargestImagePixelValue(float& fValue) const;
    void DeleteSmallestImagePixelValue();
    void DeleteLargestImagePixelValue();

    bool SetRedPaletteColorLookupTable(const PaletteColorLookupTableRed& table);
    bool SetGreenPaletteColorLookupTable(const PaletteColorLookupTableGreen& table);
    bool SetBluePaletteColorLookupTable(const PaletteColorLookupTableBlue& table);
    bool GetRedPaletteColorLookupTable(PaletteColorLookupTableRed& table) const;
    bool GetGreenPaletteColorLookupTable(PaletteColorLookupTableGreen& table) const;
    bool GetBluePaletteColorLookupTable(PaletteColorLookupTableBlue& table) const;
    const PaletteColorLookupTableRed* GetRedPaletteColorLookupTable() const;
    const PaletteColorLookupTableGreen* GetGreenPaletteColorLookupTable() const;
    const PaletteColorLookupTableBlue* GetBluePaletteColorLookupTable() const;
    PaletteColorLookupTableRed* GetRedPaletteColorLookupTable();
    PaletteColorLookupTableGreen* GetGreenPaletteColorLookupTable();
    PaletteColorLookupTableBlue* GetBluePaletteColorLookupTable();
    void DeletePaletteColorLookupTables();

    bool SetICCProfile(const MemoryBuffer& profile);
    bool GetICCProfile(MemoryBuffer& profile) const;
    void DeleteICCProfile();

    // Pixel data and volumes.
    /// The macro's pixel data share the volume's slices; ownership stays with the volume,
    /// whose pixel memory must outlive the macro's use of it.
    bool SetPixelData(Volume& vol, std::uint16_t nSamplesPerPixel, PLANAR_CONFIGURATION nPlanarConfiguration);
    /// Takes the volume's slices (moved when the volume owns them, shared otherwise) and
    /// empties the volume.
    bool MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel, PLANAR_CONFIGURATION nPlanarConfiguration);
    /// Makes the volume a non-owning view of the held frames.
    bool GetPixelData(Volume& vol);
    /// Moves the held frames into the volume and removes the pixel data from the macro.
    bool ExtractPixelData(Volume& vol);
    /// True when the held frames own their memory, or when no pixel data are held.
    bool OwnsPixelData() const;
    /// The frames of the held pixel data; 0 when none are held.
    std::uint32_t GetNumberOfFrames() const;
    void DeletePixelData();

    bool HasUnsigned8BitPixelData() const;
    bool HasSigned8BitPixelData() const;
    bool HasUnsigned16BitPixelData() const;
    bool HasSigned16BitPixelData() const;
    bool HasUnsigned32BitPixelData() const;
    bool HasSigned32BitPixelData() const;
    bool HasUnsigned64BitPixelData() const;
    bool HasSigned64BitPixelData() const;
    bool HasFloatPixelData() const;

    ImplImagePixelMacro* GetImpl();
    const ImplImagePixelMacro* GetImpl() const;

private:
    ImplHolder<ImplImagePixelMacro> m_pImpl;
};

} // namespace ZORVA

#endif
