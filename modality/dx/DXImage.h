// The DX Image module of a DX object: the image pixel module (one sample per pixel,
// single-frame unsigned or float pixel data), the general image module and the image
// common values it derives from, and its own values: the Image Type (value 1 the pixel
// data characteristics, value 2 the object-of-inspection image characteristics,
// values 3 to 5 optional), the pixel intensity relationship and its sign, the rescale
// type with the fixed Rescale Slope "1" and Intercept "0", the acquisition device
// processing description and code, the calibration image flag, the reported pixel
// spacing and the VOI LUT.
//
// The DX image keeps the Image Type itself; the general image module's image type is
// switched off, except while a strict read of a "V02" object takes value 1 through it
// (value 2 becomes "INTENSITY").
//
// MONOCHROME1 goes with the Presentation LUT Shape INVERSE and MONOCHROME2 with
// IDENTITY: SetPhotometricInterpretation sets the shape, IsValid checks the pair.
//
// Results: SetAttributes and IsValid are false when they added an error (the three
// base modules' errors count); UpdateAttributes gives the result of the DX values'
// lenient read; GetAttributes is false when a base module's write, the VOI LUT's
// write, or a DX attribute's find-or-create failed, or an attribute refused a value.
#ifndef ZORVA_MODALITY_DX_DXIMAGE_H
#define ZORVA_MODALITY_DX_DXIMAGE_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/GeneralImageModule.h"
#include "modules/ImageCharacteristics.h"
#include "modules/ImageCommon.h"
#include "modules/ImagePixelModule.h"
#include "modules/VoiLut.h"

namespace ZORVA {
namespace DXTypes {

class DXImage : public ImagePixelModule, public GeneralImageModule, public ImageCharacteristics, public ImageCommon {
public:
    class ImplDXImage;

    enum PIXEL_INTENSITY_RELATIONSHIP : int {
        enumUnknownPixelIntensityRelationship = 0,
        enumLin = 1,  // "LIN"
        enumLog = 2   // "LOG"
    };
    enum PIXEL_INTENSITY_RELATIONSHIP_SIGN : int {
        enumUnknownPixelIntensityRelationshipSign = 0,
        enumPlusOne = 1,  // 1
        enumMinusOne = 2  // -1
    };

    // No pixel data, one sample per pixel, Image Origin "MACHINE" and Coordinate System
    // "LHS", the general image module's image type off, every DX value empty.
    DXImage();
    DXImage(const DXImage& image);
    ~DXImage() override;
    DXImage& operator=(const DXImage& image);

    // The three base modules and every DX value equal (texts exactly, floats exactly).
    bool operator==(const DXImage& image) const;
    bool operator!=(const DXImage& image) const;

    // Module operations. The manager is the one holding the whole object (its DICOS
    // Version, Presentation Intent Type and Window Center are looked at).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // As constructed (the pixel data released), except that Image Origin and Coordinate
    // System are left as the image common module's release leaves them (0).
    void FreeMemory() override;

    // Always one sample per pixel, whatever the argument.
    bool SetSamplesPerPixel(std::uint16_t nSamplesPerPixel) override;
    // MONOCHROME1 (Presentation LUT Shape INVERSE), MONOCHROME2 (IDENTITY) and
    // PALETTE COLOR (shape unchanged); others are refused (false, nothing changed).
    bool SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric) override;

    // Single-frame pixel data of unsigned integers or floats; the signed and the
    // volume overloads are refused (false, the held pixel data unchanged).
    bool SetPixelData(const Array2D<unsigned char>& vData) override;
    bool SetPixelData(const Array2D<signed char>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned char>& vData) override;
    bool SetPixelData(const Array3DLarge<signed char>& vData) override;
    bool SetPixelData(const Array2D<unsigned short>& vData) override;
    bool SetPixelData(const Array2D<short>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned short>& vData) override;
    bool SetPixelData(const Array3DLarge<short>& vData) override;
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

    bool GetPixelData(Array2D<unsigned char>& vData) const override;
    bool GetPixelData(Array2D<signed char>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned char>& vData) const override;
    bool GetPixelData(Array3DLarge<signed char>& vData) const override;
    bool GetPixelData(Array2D<unsigned short>& vData) const override;
    bool GetPixelData(Array2D<short>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned short>& vData) const override;
    bool GetPixelData(Array3DLarge<short>& vData) const override;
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

    using ImagePixelMacro::SetImageInfo;
    // The image pixel module's description with one sample per pixel and unsigned
    // pixels; false when a value is refused or the URL is not valid. An empty URL is
    // no URL.
    bool SetImageInfo(const DcsUnlimitedText& strPixelDataProviderURL, std::uint16_t nRows, std::uint16_t nColumns,
                      std::uint16_t nBitsAllocated, std::uint16_t nBitsStored, std::uint16_t nHighBit);

    // Image Type. The two-value form stores values 1 and 2 (an unknown number as an
    // empty text) and is true when both are set; the five-value form refuses (false,
    // nothing changed) a value 3 to 5 that is not a valid CS text.
    virtual bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                              OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics);
    virtual bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                              OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics, const DcsCodeString& strValue3,
                              const DcsCodeString& strValue4, const DcsCodeString& strValue5);
    // Values 1 and 2 as codes; true when both are known.
    virtual bool GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                              OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics) const;
    // Values 1 and 2 as texts; true when both are not empty.
    bool GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics) const override;
    // Empties the DX list and the general image module's values.
    void DeleteImageType() override;
    // The general image type operations do not apply to a DX image: refused (false,
    // 0 or an empty text, nothing changed).
    PIXEL_DATA_CHARACTERISTICS GetPixelDataCharacteristics() const override;
    DcsString GetPixelDataCharacteristicsAsString() const override;
    bool GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                      IMAGE_CHARACTERISTICS& nImageCharacteristics) const override;
    bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics) override;
    bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                      IMAGE_CHARACTERISTICS nImageCharacteristics) override;

    // Accessors of the DX values.
    bool SetPixelIntensityRelationship(PIXEL_INTENSITY_RELATIONSHIP nRelationship);
    PIXEL_INTENSITY_RELATIONSHIP GetPixelIntensityRelationship() const;
    DcsString GetPixelIntensityRelationshipAsString() const;
    bool SetPixelIntensityRelationshipSign(PIXEL_INTENSITY_RELATIONSHIP_SIGN nSign);
    PIXEL_INTENSITY_RELATIONSHIP_SIGN GetPixelIntensityRelationshipSign() const;
    std::int16_t GetPixelIntensityRelationshipSignAsNumber() const;  // 0 when never set

    float GetRescaleSlope() const;           // always 1
    DcsString GetRescaleSlopeAsString() const;  // "1"
    float GetRescaleIntercept() const;       // always 0
    DcsString GetRescaleInterceptAsString() const;  // "0"

    bool SetRescaleType(const DcsLongString& strType);
    DcsLongString GetRescaleType() const;

    bool SetAcquisitionDeviceProcessingDescription(const DcsLongString& strDescription);
    DcsLongString GetAcquisitionDeviceProcessingDescription() const;
    void DeleteAcquisitionDeviceProcessingDescription();
    bool SetAcquisitionDeviceProcessingCode(const DcsLongString& strCode);
    DcsLongString GetAcquisitionDeviceProcessingCode() const;
    void DeleteAcquisitionDeviceProcessingCode();

    // Stores "YES" or "NO"; IsCalibrationImage is true only for "YES".
    bool SetCalibrationImage(bool bCalibration);
    bool IsCalibrationImage() const;
    DcsString GetCalibrationImageAsString() const;
    void DeleteCalibrationImage();

    bool SetVoiLut(const VoiLut& voiLut);
    bool GetVoiLut(VoiLut& voiLut) const;
    VoiLut& GetVoiLut();
    const VoiLut& GetVoiLut() const;

    // Stored as value 1 the row spacing, value 2 the column spacing.
    bool SetReportedPixelSpacing(float fColumnSpacing, float fRowSpacing);
    float GetReportedColumnSpacing() const;  // 0 when not set
    float GetReportedRowSpacing() const;     // 0 when not set
    bool HasReportedPixelSpacing() const;
    void DeleteReportedPixelSpacing();

    // The DX Image Type list: value 1 and 2 as codes (0 when absent or unknown), values
    // 3 to 5 as texts (empty when absent).
    PIXEL_DATA_CHARACTERISTICS GetDXPixelDataCharacteristics() const;
    OOI_IMAGE_CHARACTERISTICS GetOOIImageCharacteristics() const;
    DcsString GetImageTypeValue3() const;
    DcsString GetImageTypeValue4() const;
    DcsString GetImageTypeValue5() const;

private:
    ImplHolder<ImplDXImage> m_pImpl;
};

}  // namespace DXTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_DX_DXIMAGE_H
