// The CT Image Frame Type Sequence (0018,9329) of a CT functional group: its one item
// holds the four Frame Type (0008,9007) values (pixel data characteristics, object of
// inspection image characteristics, image flavor, derived pixel contrast), an optional
// Basis Materials Code Sequence (4010,1045) and the common image description.
//
// The Frame Type values are held as texts (none, or exactly four); the codes are
// those of the CT image's Image Type, value 1 limited to ORIGINAL and DERIVED and
// value 4 to the codes 1 to 9.
//
// Results: the strict read fails when the sequence or its Frame Type is missing,
// when the Frame Type has not four values, or when a nested read fails; the lenient
// read fails only on an item count other than one or a failed nested read. The write
// is false when a nested write fails or it added an error. IsValid runs every check.
#ifndef ZORVA_MODALITY_CT_CTIMAGEFRAMETYPE_H
#define ZORVA_MODALITY_CT_CTIMAGEFRAMETYPE_H

#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modality/ct/CTImage.h"
#include "modules/ImageCharacteristics.h"

namespace ZORVA {

class AttributeManager;
class CodeSequence;
class CommonImageDescription;
class ErrorLog;

namespace CTTypes {

class CTImageFrameType {
public:
    class ImplCTImageFrameType;

    CTImageFrameType();
    CTImageFrameType(const CTImageFrameType& frameType);
    virtual ~CTImageFrameType();
    CTImageFrameType& operator=(const CTImageFrameType& frameType);

    // Basis materials both absent or equal, the same Frame Type texts, equal
    // descriptions.
    bool operator==(const CTImageFrameType& frameType) const;
    bool operator!=(const CTImageFrameType& frameType) const;

    // No Frame Type values, no basis materials, an empty description.
    void FreeMemory();

    // FreeMemory, then the read with the sequence and the Frame Type required.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with one item: the Frame Type when it has four values, the basis
    // materials when held, the description.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements; an absent sequence changes nothing.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Four Frame Type values, each one of its texts; the basis materials and the
    // description valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Every code must be valid for a frame type, else false and nothing changed.
    bool SetFrameType(CTImage::PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS nOOIImageCharacteristics,
                      CTImage::IMAGE_FLAVOR nImageFlavor, CTImage::DERIVED_PIXEL_CONTRAST nDerivedPixelContrast);
    // False, outputs untouched, unless four values are held; a text outside its table
    // gives 0.
    bool GetFrameType(CTImage::PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                      ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS& nOOIImageCharacteristics,
                      CTImage::IMAGE_FLAVOR& nImageFlavor,
                      CTImage::DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const;
    bool GetFrameType(DcsString& strPixelDataCharacteristics, DcsString& strOOIImageCharacteristics,
                      DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const;

    bool SetBasisMaterialsCodeSequence(const CodeSequence& basisMaterials);
    // False when there is none.
    bool GetBasisMaterialsCodeSequence(CodeSequence& basisMaterials) const;
    // Null when there is none.
    CodeSequence* GetBasisMaterialsCodeSequence();
    const CodeSequence* GetBasisMaterialsCodeSequence() const;
    // An empty one when there is none; an existing one is kept.
    void AllocateBasisMaterialsCodeSequence();
    void DeleteBasisMaterialsCodeSequence();

    bool SetCommonImageDescription(const CommonImageDescription& description);
    bool GetCommonImageDescription(CommonImageDescription& description) const;
    CommonImageDescription* GetCommonImageDescription();
    const CommonImageDescription* GetCommonImageDescription() const;

    // The codes a frame type accepts.
    static bool IsValidPixelDataCharacteristics(CTImage::PIXEL_DATA_CHARACTERISTICS nCode);
    static bool IsValidImageFlavor(CTImage::IMAGE_FLAVOR nCode);
    static bool IsValidDerivedPixelContrast(CTImage::DERIVED_PIXEL_CONTRAST nCode);

    ImplCTImageFrameType* GetImpl();
    const ImplCTImageFrameType* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplCTImageFrameType> m_pImpl;
};

}  // namespace CTTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_CT_CTIMAGEFRAMETYPE_H
