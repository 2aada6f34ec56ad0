// The CT Image module of a CT object: the image pixel module and the image common
// values it derives from, and its own values: the four-valued Image Type, the Basis
// Materials Code Sequence, the common image description, Samples Per Pixel (always
// 1), Burned in Annotation, Presentation LUT Shape (always "IDENTITY" when written),
// the acquisition date-time, duration and number, four sequences of hierarchical
// SOP instance references, Image Comments and one icon image.
//
// The enumerations of the Image Type values are shared with the CT image frame type,
// which accepts a subset of them. Conversions of the codes: code to text gives the
// code's text, "" for code 0 and for any code outside the enumeration; text to code
// gives the code whose text equals the text exactly, 0 for any other text.
//
// Results: every module operation visits all its steps and all three parts (pixel
// module, image common values, CT values); each part's result is true when it added
// no error (warnings do not count), and the operation is true when all three are.
#ifndef ZORVA_MODALITY_CT_CTIMAGE_H
#define ZORVA_MODALITY_CT_CTIMAGE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"
#include "modules/ImageCharacteristics.h"
#include "modules/ImageCommon.h"
#include "modules/ImagePixelModule.h"

namespace ZORVA {

class CodeSequence;
class CommonImageDescription;
class HierarchicalSopInstanceReference;
class IconImage;

namespace CTTypes {

class CTImage : public ImagePixelModule, public ImageCharacteristics, public ImageCommon {
public:
    class ImplCTImage;

    // Image Type value 1.
    enum PIXEL_DATA_CHARACTERISTICS : int {
        enumUnknownPixelDataCharacteristics = 0,
        enumOriginal = 1,  // "ORIGINAL"
        enumDerived = 2,   // "DERIVED"
        enumMixed = 3      // "MIXED"
    };
    // Image Type value 3.
    enum IMAGE_FLAVOR : std::uint32_t {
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
        enumMixedContrast = 10,  // "MIXED"
        enumFiltered = 11,       // "FILTERED"
        enumMedian = 12          // "MEDIAN"
    };

    // Samples Per Pixel 1, Burned in Annotation "NO", Presentation LUT Shape
    // "IDENTITY", Acquisition Number unset (-1), everything else empty or 0.
    CTImage();
    CTImage(const CTImage& image);
    ~CTImage() override;
    CTImage& operator=(const CTImage& image);
    // The pixel modules, the image common values and every CT value equal (the
    // Burned in Annotation as a flag).
    bool operator==(const CTImage& image) const;
    bool operator!=(const CTImage& image) const;

    // FreeMemory, then the strict reads of the three parts.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The lenient reads of the three parts, nothing freed first.
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    // The manager is consulted for the presence of the Referenced Image Sequence and
    // the Source Image Sequence.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;
    // Only 1 is accepted (passed to the pixel macro).
    bool SetSamplesPerPixel(std::uint16_t nSamplesPerPixel) override;
    // Only enumMonochrome1 and enumMonochrome2 are accepted.
    bool SetPhotometricInterpretation(PHOTOMETRIC_INTERPRETATION nPhotometric) override;
    // The pixel module freed, the image common values 0, the CT values back to their
    // defaults.
    void FreeMemory() override;

    // Codes outside their enumerations are refused, and so is ORIGINAL with a derived
    // pixel contrast other than NONE (false, nothing stored).
    bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                      OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics, IMAGE_FLAVOR nImageFlavor,
                      DERIVED_PIXEL_CONTRAST nDerivedPixelContrast);
    bool GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                      OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics, IMAGE_FLAVOR& nImageFlavor,
                      DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const;
    bool GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strOOIImageCharacteristics,
                      DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const;

    // Stored only when the entry passes its own check.
    bool SetBasisMaterialsCodeSequence(const CodeSequence& basisMaterials);
    bool GetBasisMaterialsCodeSequence(CodeSequence& basisMaterials) const;
    CodeSequence* GetBasisMaterialsCodeSequence();
    const CodeSequence* GetBasisMaterialsCodeSequence() const;
    void DeleteBasisMaterialsCodeSequence();

    // Stored only when valid; the validity.
    bool SetCommonImageDescription(const CommonImageDescription& description);
    bool GetCommonImageDescription(CommonImageDescription& description) const;
    CommonImageDescription& GetCommonImageDescription();
    const CommonImageDescription& GetCommonImageDescription() const;

    bool SetBurnedInAnnotation(bool bBurnedInAnnotation);
    bool GetBurnedInAnnotation() const;

    bool SetPresentationLUTShape();
    // Always "IDENTITY".
    DcsString GetPresentationLUTShape() const;

    // Stored only when valid.
    bool SetAcquisitionDateTime(const DcsDateTime& dateTime);
    DcsDateTime GetAcquisitionDateTime() const;
    DcsString GetAcquisitionDateTimeAsString() const;
    void DeleteAcquisitionDateTime();

    // A negative duration is refused.
    bool SetAcquisitionDuration(double fSeconds);
    double GetAcquisitionDuration() const;
    void DeleteAcquisitionDuration();

    // -1 is unset; lower values are refused.
    bool SetAcquisitionNumber(std::int32_t nNumber);
    std::int32_t GetAcquisitionNumber() const;
    DcsString GetAcquisitionNumberAsString() const;
    void DeleteAcquisitionNumber();

    // The list becomes the valid elements of the array; false when one was skipped.
    bool SetReferencedRawDataSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool SetReferencedImageEvidenceSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool SetSourceImageEvidenceSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    bool SetReferencedPresentationStateSequence(const Array1D<HierarchicalSopInstanceReference>& references);
    // Appends a valid reference; false otherwise.
    bool AddReferencedRawData(const HierarchicalSopInstanceReference& reference);
    bool AddReferencedImageEvidence(const HierarchicalSopInstanceReference& reference);
    bool AddSourceImageEvidence(const HierarchicalSopInstanceReference& reference);
    bool AddReferencedPresentationState(const HierarchicalSopInstanceReference& reference);
    void DeleteReferencedRawDataSequence();
    void DeleteReferencedImageEvidenceSequence();
    void DeleteSourceImageEvidenceSequence();
    void DeleteReferencedPresentationStateSequence();
    Array1D<HierarchicalSopInstanceReference>& GetReferencedRawDataSequence();
    const Array1D<HierarchicalSopInstanceReference>& GetReferencedRawDataSequence() const;
    Array1D<HierarchicalSopInstanceReference>& GetReferencedImageEvidenceSequence();
    const Array1D<HierarchicalSopInstanceReference>& GetReferencedImageEvidenceSequence() const;
    Array1D<HierarchicalSopInstanceReference>& GetSourceImageEvidenceSequence();
    const Array1D<HierarchicalSopInstanceReference>& GetSourceImageEvidenceSequence() const;
    Array1D<HierarchicalSopInstanceReference>& GetReferencedPresentationStateSequence();
    const Array1D<HierarchicalSopInstanceReference>& GetReferencedPresentationStateSequence() const;

    // Stored only when valid.
    bool SetImageComments(const DcsLongText& strComments);
    DcsString GetImageComments() const;
    void DeleteImageComments();

    // One icon at most.
    bool SetIconImage(const IconImage& icon);
    bool GetIconImage(IconImage& icon) const;
    IconImage* GetIconImage();
    const IconImage* GetIconImage() const;
    void DeleteIconImage();

    static DcsString PixelDataCharacteristicsToText(PIXEL_DATA_CHARACTERISTICS nCode);
    static PIXEL_DATA_CHARACTERISTICS PixelDataCharacteristicsFromText(const DcsString& strText);
    static DcsString ImageFlavorToText(IMAGE_FLAVOR nCode);
    static IMAGE_FLAVOR ImageFlavorFromText(const DcsString& strText);
    static DcsString DerivedPixelContrastToText(DERIVED_PIXEL_CONTRAST nCode);
    static DERIVED_PIXEL_CONTRAST DerivedPixelContrastFromText(const DcsString& strText);

    ImplCTImage* GetImpl();
    const ImplCTImage* GetImpl() const;

private:
    bool ReadCT(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);
    bool WriteCT(AttributeManager& manager, ErrorLog& errorlog);
    bool ValidateCT(AttributeManager& manager, ErrorLog& errorlog);

    ImplHolder<ImplCTImage> m_pImpl;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTIMAGE_H
