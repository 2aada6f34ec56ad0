// The general image module: Instance Number, Content Date and Time, the acquisition,
// the images and instances the image refers to, how it was derived, quality control,
// burned-in annotation, the lossy compression history, an optional icon and the
// Presentation LUT Shape, on top of the Image Type values of its base.
//
// The module operations run the module's own part first and the Image Type part
// after it, only when the own part succeeded. The strict read does not empty the
// module first: values absent from the manager keep what was held.
//
// The items of the Referenced Image, Source Image and Referenced Instance sequences
// are GeneralImageModule::ImageSequenceItem and
// GeneralImageModule::ReferencedInstanceSequenceItem (GeneralImageModuleSequenceItems.h).
#ifndef ZORVA_MODULES_GENERALIMAGEMODULE_H
#define ZORVA_MODULES_GENERALIMAGEMODULE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modules/GeneralImageModuleSequenceItems.h"
#include "modules/ImageType.h"

namespace ZORVA {

class AttributeManager;
class CodeSequence;
class ErrorLog;
class IconImage;
class PurposeOfReferenceImageDerivation;

class GeneralImageModule : public ImageType, public GeneralImageModuleSequenceItems {
public:
    class GeneralImageModuleImpl;

    enum PRESENTATION_LUT_SHAPE : std::uint32_t {
        enumUnknownPresentationLutShape = 0,
        enumIdentity = 1,  // "IDENTITY"
        enumInverse = 2    // "INVERSE"
    };

    // The defined terms of Lossy Image Compression Method (0028,2114).
    enum LOSSY_IMAGE_COMPRESSION_METHOD : int {
        enumUnknownLossyImageCompressionMethod = 0,
        enumISO_10918_1 = 1,  // "ISO_10918_1", JPEG lossy
        enumISO_14495_1 = 2,  // "ISO_14495_1", JPEG-LS near-lossless
        enumISO_15444_1 = 3,  // "ISO_15444_1", JPEG 2000 irreversible
        enumISO_13818_2 = 4   // "ISO_13818_2", MPEG2
    };

    // Instance Number 0, empty content date and time, Burned In Annotation "NO",
    // Lossy Image Compression "00", nothing else; an enabled, empty Image Type.
    GeneralImageModule();
    GeneralImageModule(const GeneralImageModule& module);
    ~GeneralImageModule() override;

    GeneralImageModule& operator=(const GeneralImageModule& module);
    // The module's own values (the Image Type values take no part).
    bool operator==(const GeneralImageModule& module) const;
    bool operator!=(const GeneralImageModule& module) const;

    // The module's values back to the defaults, then the Image Type values emptied.
    void FreeMemory() override;
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Keeps only the DT text of the value; false (an empty value left present) for an
    // invalid date-time.
    virtual bool SetAcquisitionDateTime(const DcsDateTime& dtAcquisition);
    virtual bool SetAcquisitionDuration(double fDuration);
    // 1 "IDENTITY", 2 "INVERSE", any other value an empty text; always true.
    virtual bool SetPresentationLUTShape(PRESENTATION_LUT_SHAPE nShape);

    bool SetInstanceNumber(std::int32_t nInstanceNumber);
    std::int32_t GetInstanceNumber() const;
    DcsString GetInstanceNumberAsString() const;

    // Both texts copied unchanged.
    bool SetContentDateAndTime(const DcsDate& strDate, const DcsTime& strTime);
    DcsDate GetContentDate() const;
    DcsTime GetContentTime() const;

    bool SetAcquisitionNumber(std::int32_t nAcquisitionNumber);
    std::int32_t GetAcquisitionNumber() const;  // 0 when absent
    DcsString GetAcquisitionNumberAsString() const;  // empty when absent
    bool HasAcquisitionNumber() const;
    void DeleteAcquisitionNumber();

    // The held text parsed; a default value when absent or when it does not parse.
    DcsDateTime GetAcquisitionDateTime() const;
    void DeleteAcquisitionDateTime();

    double GetAcquisitionDuration() const;  // 0 when absent
    bool HasAcquisitionDuration() const;
    void DeleteAcquisitionDuration();

    bool SetDerivationDescription(const DcsString& strDescription);
    DcsString GetDerivationDescription() const;
    bool HasDerivationDescription() const;
    void DeleteDerivationDescription();

    bool SetNumberOfImagesInAcquisition(std::int32_t nImages);
    std::int32_t GetNumberOfImagesInAcquisition() const;  // 0 when absent
    DcsString GetNumberOfImagesInAcquisitionAsString() const;  // empty when absent
    void DeleteNumberOfImagesInAcquisition();

    bool SetImageComments(const DcsString& strComments);
    DcsString GetImageComments() const;
    void DeleteImageComments();

    // "YES" or "NO".
    bool SetQualityControlImage(bool bQualityControl);
    bool IsQualityControlImage() const;  // true only for "YES"
    DcsString GetQualityControlImage() const;  // empty when absent
    void DeleteQualityControlImage();

    // "YES" or "NO".
    bool SetBurnedInAnnotation(bool bBurnedIn);
    bool HasBurnedInAnnotation() const;  // true only for "YES"
    DcsString GetBurnedInAnnotation() const;

    // Lossy Image Compression, its ratios and methods are set only by reading.
    bool IsLossyImageCompression() const;  // any text but "00"
    DcsString GetLossyImageCompression() const;
    // Every ratio text as a number (an empty text gives 0); false when a text has no value.
    bool GetLossyImageCompressionRatios(Array1D<float>& vRatios) const;
    bool GetLossyImageCompressionRatios(Array1D<DcsString>& vRatios) const;
    // Every method text as its code (0 for any other text).
    bool GetLossyImageCompressionMethods(Array1D<LOSSY_IMAGE_COMPRESSION_METHOD>& vMethods) const;
    bool GetLossyImageCompressionMethods(Array1D<DcsString>& vMethods) const;

    bool SetIconImage(const IconImage& icon);
    // False when no icon is held.
    bool GetIconImage(IconImage& icon) const;
    IconImage* GetIconImage();  // null when absent
    const IconImage* GetIconImage() const;
    void AllocateIconImage();  // an empty icon when none is held
    void DeleteIconImage();

    PRESENTATION_LUT_SHAPE GetPresentationLUTShape() const;  // 0 when absent or another text
    DcsString GetPresentationLUTShapeAsString() const;
    void DeletePresentationLUTShape();

    // Referenced Image Sequence (0008,1140), Source Image Sequence (0008,2112) and
    // Referenced Instance Sequence (0008,114A). The reference forms make an absent
    // list present (empty); the copying getters are false when it is absent; Allocate
    // makes n default items (a present, empty list for 0).
    Array1D<ImageSequenceItem>& GetReferencedImageSequence();
    const Array1D<ImageSequenceItem>& GetReferencedImageSequence() const;
    bool SetReferencedImageSequence(const Array1D<ImageSequenceItem>& vItems);
    bool GetReferencedImageSequence(Array1D<ImageSequenceItem>& vItems) const;
    void AllocateReferencedImageSequence(std::uint32_t nItems);
    void DeleteReferencedImageSequence();

    Array1D<ImageSequenceItem>& GetSourceImageSequence();
    const Array1D<ImageSequenceItem>& GetSourceImageSequence() const;
    bool SetSourceImageSequence(const Array1D<ImageSequenceItem>& vItems);
    bool GetSourceImageSequence(Array1D<ImageSequenceItem>& vItems) const;
    void AllocateSourceImageSequence(std::uint32_t nItems);
    void DeleteSourceImageSequence();

    Array1D<ReferencedInstanceSequenceItem>& GetReferencedInstanceSequence();
    const Array1D<ReferencedInstanceSequenceItem>& GetReferencedInstanceSequence() const;
    bool SetReferencedInstanceSequence(const Array1D<ReferencedInstanceSequenceItem>& vItems);
    bool GetReferencedInstanceSequence(Array1D<ReferencedInstanceSequenceItem>& vItems) const;
    void AllocateReferencedInstanceSequence(std::uint32_t nItems);
    void DeleteReferencedInstanceSequence();

    // Derivation Code Sequence (0008,9215).
    // The held codes; an empty list is made present first.
    Array1D<PurposeOfReferenceImageDerivation>& GetDerivationCodeSequence();
    const Array1D<PurposeOfReferenceImageDerivation>& GetDerivationCodeSequence() const;
    bool SetDerivationCodeSequence(const Array1D<PurposeOfReferenceImageDerivation>& vCodes);
    // Copies of the codes as plain entries; false when the list is absent.
    bool GetDerivationCodeSequence(Array1D<CodeSequence>& vCodes) const;
    // n default codes (a present, empty list for 0).
    void AllocateDerivationCodeSequence(std::uint32_t nCodes);
    void DeleteDerivationCodeSequence();

    // The text of a method code and back; texts compare exactly.
    static DcsString LossyImageCompressionMethodToString(LOSSY_IMAGE_COMPRESSION_METHOD nMethod);
    static LOSSY_IMAGE_COMPRESSION_METHOD LossyImageCompressionMethodFromString(const DcsString& strMethod);

private:
    ImplHolder<GeneralImageModuleImpl> m_pImpl;
};

}  // namespace ZORVA

#endif
