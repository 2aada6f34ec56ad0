// The image module of an AIT3D object: the image pixel module (one sample per pixel,
// MONOCHROME1, MONOCHROME2 or PALETTE COLOR) and the image common values it derives
// from, and its own values: the four-valued Image Type, the AIT Device Type, the common
// image description, the acquisition date-time, duration and number, four lists of
// hierarchical references and the image comments. The Presentation LUT Shape is
// always written as "IDENTITY" and a read requires that text.
//
// The enumerations of the Image Type values are shared with the AIT3D image frame
// type, which accepts a subset of them; value 2 uses AIT_IMAGE_CHARACTERISTICS. Texts
// are compared exactly: code to text gives "" outside the table, text to code 0.
//
// Results: the reads are true when every part read succeeded (in the strict read a
// missing required attribute or a wrong value count fails it, in the lenient read
// only a bad value does); the write is true when the nested writes succeeded and no
// value was refused or left unsaved; IsValid runs every check and is true when all
// passed.
#ifndef ZORVA_MODALITY_AIT_AIT3DIMAGE_H
#define ZORVA_MODALITY_AIT_AIT3DIMAGE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/AITImageCharacteristics.h"
#include "modules/ImageCommon.h"
#include "modules/ImagePixelModule.h"

namespace ZORVA {

class CommonImageDescription;
class HierarchicalSopInstanceReference;

namespace AIT3DTypes {

class AIT3DImage : public ImagePixelModule, public ImageCommon {
public:
    class ImplAIT3DImage;

    // Image Type value 1.
    enum PIXEL_DATA_CHARACTERISTICS : int {
        enumUnknownPixelDataCharacteristics = 0,
        enumOriginal = 1,  // "ORIGINAL"
        enumDerived = 2,   // "DERIVED"
        enumMixed = 3      // "MIXED"
    };
    // Image Type value 3.
    enum IMAGE_FLAVOR : int {
        enumUnknownImageFlavor = 0,
        enumProjection = 1,  // "PROJECTION"
        enumVolume = 2       // "VOLUME"
    };
    // Image Type value 4.
    enum DERIVED_PIXEL_CONTRAST : int {
        enumUnknownDerivedPixelContrast = 0,
        enumAddition = 1,        // "ADDITION"
        enumDivision = 2,        // "DIVISION"
        enumMasked = 3,          // "MASKED"
        enumMaximum = 4,         // "MAXIMUM"
        enumMultiplication = 5,  // "MULTIPLICATION"
        enumResampled = 6,       // "RESAMPLED"
        enumStdDeviation = 7,    // "STD_DEVIATION"
        enumSubtraction = 8,     // "SUBTRACTION"
        enumNone = 9,            // "NONE"
        enumMixedContrast = 10   // "MIXED"
    };
    // AIT Device Type (4010,1070) of a 3D image (the 2D image has its own table).
    enum AIT_DEVICE_TYPE : int {
        enumUnknownAitDeviceType = 0,
        enumPassiveMMW = 1,  // "PASSIVE_MMW"
        enumActiveMMW = 2,   // "ACTIVE_MMW"
        enumTHZ = 3          // "THZ"
    };

    // Samples Per Pixel 1, no Image Type, Acquisition Number -1 without presence,
    // everything else empty.
    AIT3DImage();
    AIT3DImage(const AIT3DImage& image);
    ~AIT3DImage() override;
    AIT3DImage& operator=(const AIT3DImage& image);
    // The pixel modules, the image common values and every own value equal (the
    // number stored behind an absent Acquisition Number included).
    bool operator==(const AIT3DImage& image) const;
    bool operator!=(const AIT3DImage& image) const;

    // The bases' strict reads, then the own values freed and read strictly.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The bases' lenient reads, then the own values present; nothing freed.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Sets 1 whatever the count; the pixel macro's result.
    bool SetSamplesPerPixel(std::uint16_t nSamplesPerPixel) override;
    // Only enumMonochrome1, enumMonochrome2 and enumPaletteColor.
    bool SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric) override;
    // Every part emptied, Samples Per Pixel 1 again.
    void FreeMemory() override;

    // Value 1 from 1 to 3, value 3 1 or 2, value 4 1 to 10, else false and nothing
    // changed; value 2 is not checked: codes other than 2 and 3 give the empty text.
    bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                      AIT_IMAGE_CHARACTERISTICS nImageCharacteristics, IMAGE_FLAVOR nImageFlavor,
                      DERIVED_PIXEL_CONTRAST nDerivedPixelContrast);
    // With four values held: each converted, true; else all four outputs 0, false.
    bool GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                      AIT_IMAGE_CHARACTERISTICS& nImageCharacteristics, IMAGE_FLAVOR& nImageFlavor,
                      DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const;
    // With four values held: the texts, true; else false, outputs untouched.
    bool GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics,
                      DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const;

    // 1 to 3; any other number is refused (false, nothing changed).
    bool SetAITDeviceType(AIT_DEVICE_TYPE nDeviceType);
    AIT_DEVICE_TYPE GetAITDeviceType() const;
    DcsString GetAITDeviceTypeAsString() const;

    bool SetCommonImageDescription(const CommonImageDescription& description);
    bool GetCommonImageDescription(CommonImageDescription& description) const;
    CommonImageDescription* GetCommonImageDescription();
    const CommonImageDescription* GetCommonImageDescription() const;

    bool SetAcquisitionDateTime(const DcsDateTime& dateTime);
    // The date and time parts (the UTC offset is not passed on).
    bool GetAcquisitionDateTime(DcsDate& date, DcsTime& time) const;
    DcsDateTime GetAcquisitionDateTime() const;

    bool SetAcquisitionDuration(double fSeconds);
    // 0 when there is none.
    double GetAcquisitionDuration() const;

    bool SetAcquisitionNumber(std::int32_t nNumber);
    // The stored number, present or not (-1 after construction).
    std::int32_t GetAcquisitionNumber() const;
    // Clears the presence; the number stays stored.
    void DeleteAcquisitionNumber();
    bool HasAcquisitionNumber() const;

    bool SetReferencedRawDataSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool GetReferencedRawDataSequence(Array1D<HierarchicalSopInstanceReference>& references) const;
    Array1D<HierarchicalSopInstanceReference>* GetReferencedRawDataSequence();
    const Array1D<HierarchicalSopInstanceReference>* GetReferencedRawDataSequence() const;
    void DeleteReferencedRawDataSequence();

    bool SetReferencedImageEvidenceSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool GetReferencedImageEvidenceSequence(Array1D<HierarchicalSopInstanceReference>& references) const;
    Array1D<HierarchicalSopInstanceReference>* GetReferencedImageEvidenceSequence();
    const Array1D<HierarchicalSopInstanceReference>* GetReferencedImageEvidenceSequence() const;
    void DeleteReferencedImageEvidenceSequence();

    bool SetSourceImageEvidenceSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool GetSourceImageEvidenceSequence(Array1D<HierarchicalSopInstanceReference>& references) const;
    Array1D<HierarchicalSopInstanceReference>* GetSourceImageEvidenceSequence();
    const Array1D<HierarchicalSopInstanceReference>* GetSourceImageEvidenceSequence() const;
    void DeleteSourceImageEvidenceSequence();

    bool SetReferencedPresentationStateSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool GetReferencedPresentationStateSequence(Array1D<HierarchicalSopInstanceReference>& references) const;
    Array1D<HierarchicalSopInstanceReference>* GetReferencedPresentationStateSequence();
    const Array1D<HierarchicalSopInstanceReference>* GetReferencedPresentationStateSequence() const;
    void DeleteReferencedPresentationStateSequence();

    bool SetImageComments(const DcsLongText& strComments);
    DcsString GetImageComments() const;
    void DeleteImageComments();

    // Conversions of the four enumerations.
    static DcsString PixelDataCharacteristicsToText(PIXEL_DATA_CHARACTERISTICS nCode);
    static PIXEL_DATA_CHARACTERISTICS PixelDataCharacteristicsFromText(const DcsString& strText);
    static bool IsValidPixelDataCharacteristics(PIXEL_DATA_CHARACTERISTICS nCode);
    static bool IsValidPixelDataCharacteristics(const DcsString& strText);
    static DcsString ImageFlavorToText(IMAGE_FLAVOR nCode);
    static IMAGE_FLAVOR ImageFlavorFromText(const DcsString& strText);
    static bool IsValidImageFlavor(IMAGE_FLAVOR nCode);
    static bool IsValidImageFlavor(const DcsString& strText);
    static DcsString DerivedPixelContrastToText(DERIVED_PIXEL_CONTRAST nCode);
    static DERIVED_PIXEL_CONTRAST DerivedPixelContrastFromText(const DcsString& strText);
    static bool IsValidDerivedPixelContrast(DERIVED_PIXEL_CONTRAST nCode);
    static bool IsValidDerivedPixelContrast(const DcsString& strText);
    static DcsString AITDeviceTypeToText(AIT_DEVICE_TYPE nCode);
    static AIT_DEVICE_TYPE AITDeviceTypeFromText(const DcsString& strText);
    static bool IsValidAITDeviceType(AIT_DEVICE_TYPE nCode);
    static bool IsValidAITDeviceType(const DcsString& strText);

    ImplAIT3DImage* GetImpl();
    const ImplAIT3DImage* GetImpl() const;

private:
    bool ReadOwn(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    bool WriteOwn(AttributeManager& manager, ErrorLog& errorlog);
    bool ValidateOwn(AttributeManager& manager, ErrorLog& errorlog);

    ImplHolder<ImplAIT3DImage> m_pImpl;
};

}  // namespace AIT3DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT3DIMAGE_H
