// The image module of an AIT2D object: the image pixel module (one sample per pixel,
// MONOCHROME1, MONOCHROME2 or PALETTE COLOR, two-dimensional unsigned integer or float
// pixels), the general image module and the image common values it derives from, and
// its own values: the AIT Device Type, the Pixel Intensity Relationship and its Sign,
// the acquisition device processing description and code, the Calibration Image flag,
// a VOI LUT (read, written and checked only for images "FOR PRESENTATION", found
// through the Presentation Intent Type of the data set) and the two-valued Image Type.
//
// The Image Type is set through SetPixelDataCharacteristics and
// SetImageCharacteristics only: the SetImageType operations of the general image
// module refuse. Device type and relationship texts are read ignoring letter case and
// written upper case. The AIT_DEVICE_TYPE numbers differ from those of the AIT3D image
// (where "THZ" is 3); files carry the text.
//
// Results: every module operation is true exactly when it added no error to the log
// (warnings do not count), the errors of the bases and of the VOI LUT included.
#ifndef ZORVA_MODALITY_AIT_AIT2DIMAGE_H
#define ZORVA_MODALITY_AIT_AIT2DIMAGE_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/AITImageCharacteristics.h"
#include "modules/GeneralImageModule.h"
#include "modules/ImageCommon.h"
#include "modules/ImagePixelModule.h"

namespace ZORVA {

class VoiLut;

namespace AIT2DTypes {

class AIT2DImage : public ImagePixelModule, public GeneralImageModule, public ImageCommon {
public:
    class ImplAIT2DImage;

    // AIT Device Type (4010,1070) of a 2D image.
    enum AIT_DEVICE_TYPE : int {
        enumUnknownAitDeviceType = 0,  // ""
        enumPassiveMMW = 1,            // "PASSIVE_MMW"
        enumActiveMMW = 2,             // "ACTIVE_MMW"
        enumXBS = 3,                   // "XBS"
        enumTX = 4,                    // "TX"
        enumTHZ = 5,                   // "THZ"
        enumActiveIR = 6,              // "ACTIVE_IR"
        enumPassiveIR = 7,             // "PASSIVE_IR"
        enumHDActiveMMW = 8,           // "HD_ACTIVE_MMW"
        enumWTActiveMMW = 9            // "WT_ACTIVE_MMW"
    };
    // Pixel Intensity Relationship (0028,1040).
    enum PIXEL_INTENSITY_RELATIONSHIP : int {
        enumUnknownPixelIntensityRelationship = 0,  // ""
        enumLin = 1,                                // "LIN"
        enumLog = 2                                 // "LOG"
    };
    // Pixel Intensity Relationship Sign (0028,1041).
    enum PIXEL_INTENSITY_RELATIONSHIP_SIGN : int {
        enumUnknownPixelIntensityRelationshipSign = 0,  // ""
        enumPlusOne = 1,                                // 1
        enumMinusOne = 2                                // -1
    };

    // Samples Per Pixel 1, the general image's Image Type switched off, every own
    // value unset.
    AIT2DImage();
    AIT2DImage(const AIT2DImage& image);
    ~AIT2DImage() override;
    AIT2DImage& operator=(const AIT2DImage& image);
    bool operator==(const AIT2DImage& image) const;
    bool operator!=(const AIT2DImage& image) const;

    // The three bases' strict reads, then the own values freed and read strictly.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The three bases, then the own values (their Image Type replaces any other).
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Sets 1 whatever the count; true when the count was 1.
    bool SetSamplesPerPixel(std::uint16_t nSamplesPerPixel) override;
    // Only enumMonochrome1, enumMonochrome2 and enumPaletteColor.
    bool SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric) override;
    // Every part emptied, Samples Per Pixel 1 again.
    void FreeMemory() override;

    // Two-dimensional unsigned and float pixels only: the other overloads refuse.
    using ImagePixelMacro::GetPixelData;
    using ImagePixelMacro::SetPixelData;
    bool SetPixelData(const Array2D<signed char>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned char>& vData) override;
    bool SetPixelData(const Array3DLarge<signed char>& vData) override;
    bool SetPixelData(const Array2D<short>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned short>& vData) override;
    bool SetPixelData(const Array3DLarge<short>& vData) override;
    bool SetPixelData(const Array2D<int>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned int>& vData) override;
    bool SetPixelData(const Array3DLarge<int>& vData) override;
    bool SetPixelData(const Array2D<long>& vData) override;
    bool SetPixelData(const Array3DLarge<unsigned long>& vData) override;
    bool SetPixelData(const Array3DLarge<long>& vData) override;
    bool SetPixelData(const Array3DLarge<float>& vData) override;
    bool GetPixelData(Array2D<signed char>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned char>& vData) const override;
    bool GetPixelData(Array3DLarge<signed char>& vData) const override;
    bool GetPixelData(Array2D<short>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned short>& vData) const override;
    bool GetPixelData(Array3DLarge<short>& vData) const override;
    bool GetPixelData(Array2D<int>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned int>& vData) const override;
    bool GetPixelData(Array3DLarge<int>& vData) const override;
    bool GetPixelData(Array2D<long>& vData) const override;
    bool GetPixelData(Array3DLarge<unsigned long>& vData) const override;
    bool GetPixelData(Array3DLarge<long>& vData) const override;
    bool GetPixelData(Array3DLarge<float>& vData) const override;

    // Refused: the Image Type of an AIT2D image has its own two setters.
    bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics) override;
    bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                      IMAGE_CHARACTERISTICS nImageCharacteristics) override;

    // Image Type value 1: 1 or 2.
    bool SetPixelDataCharacteristics(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics);
    PIXEL_DATA_CHARACTERISTICS GetPixelDataCharacteristics() const override;
    DcsString GetPixelDataCharacteristicsAsString() const override;
    // Image Type value 2: 1 to 3.
    bool SetImageCharacteristics(AIT_IMAGE_CHARACTERISTICS nImageCharacteristics);
    AIT_IMAGE_CHARACTERISTICS GetImageCharacteristics() const;
    DcsString GetImageCharacteristicsAsString() const;

    // 0 to 9; other numbers are refused.
    bool SetAITDeviceType(AIT_DEVICE_TYPE nDeviceType);
    AIT_DEVICE_TYPE GetAITDeviceType() const;
    DcsString GetAITDeviceTypeAsString() const;
    // 0 to 2; other numbers are refused.
    bool SetPixelIntensityRelationship(PIXEL_INTENSITY_RELATIONSHIP nRelationship);
    PIXEL_INTENSITY_RELATIONSHIP GetPixelIntensityRelationship() const;
    DcsString GetPixelIntensityRelationshipAsString() const;
    // 0 to 2; other numbers are refused.
    bool SetPixelIntensityRelationshipSign(PIXEL_INTENSITY_RELATIONSHIP_SIGN nSign);
    PIXEL_INTENSITY_RELATIONSHIP_SIGN GetPixelIntensityRelationshipSign() const;
    DcsString GetPixelIntensityRelationshipSignAsString() const;

    // Refused when the text fails the LO rules.
    bool SetAcquisitionDeviceProcessingDescription(const DcsLongString& strDescription);
    DcsString GetAcquisitionDeviceProcessingDescription() const;
    bool HasAcquisitionDeviceProcessingDescription() const;
    void DeleteAcquisitionDeviceProcessingDescription();
    bool SetAcquisitionDeviceProcessingCode(const DcsLongString& strCode);
    DcsString GetAcquisitionDeviceProcessingCode() const;
    bool HasAcquisitionDeviceProcessingCode() const;
    void DeleteAcquisitionDeviceProcessingCode();

    bool SetCalibrationImage(bool bCalibrationImage);
    bool GetCalibrationImage() const;
    DcsString GetCalibrationImageAsString() const;

    bool SetVoiLut(const VoiLut& voiLut);
    bool GetVoiLut(VoiLut& voiLut) const;
    VoiLut* GetVoiLut();
    const VoiLut* GetVoiLut() const;

    ImplAIT2DImage* GetImpl();
    const ImplAIT2DImage* GetImpl() const;

private:
    bool ReadOwn(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    void WriteOwn(AttributeManager& manager, ErrorLog& errorlog);
    void ValidateOwn(AttributeManager& manager, ErrorLog& errorlog);

    ImplHolder<ImplAIT2DImage> m_pImpl;
};

// The text of a device number: "" for 0 and for numbers outside the table.
DcsString AITDeviceTypeToString(AIT2DImage::AIT_DEVICE_TYPE nDeviceType);
// "YES" or "NO".
DcsString CalibrationImageToString(bool bCalibrationImage);

}  // namespace AIT2DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT2DIMAGE_H
