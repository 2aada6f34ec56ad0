// The AIT 3D Image Frame Type Sequence (0018,9329) of an AIT3D functional group: its
// one item holds the four Frame Type (0008,9007) values (pixel data characteristics,
// AIT image characteristics, image flavor, derived pixel contrast) and the common
// image description.
//
// The Frame Type values are held as texts (none, or exactly four); the codes are those
// of the AIT3D image's Image Type, value 1 limited to ORIGINAL and DERIVED and value 4
// to the codes 1 to 9. Value 2 may be empty.
//
// Results: the strict read fails when the sequence or its Frame Type is missing, when
// the Frame Type has not four values, when the item count is not one or when the
// description's read fails; the lenient read fails on an item count other than one or
// a failed description read. The write is false when the sequence cannot be made,
// when the Frame Type cannot be stored or when the description's write fails.
// IsValid runs every check.
#ifndef ZORVA_MODALITY_AIT_AIT3DIMAGEFRAMETYPE_H
#define ZORVA_MODALITY_AIT_AIT3DIMAGEFRAMETYPE_H

#include "core/DcsString.h"
#include "core/ImplHolder.h"
#include "modality/ait/AIT3DImage.h"
#include "modules/AITImageCharacteristics.h"

namespace ZORVA {

class AttributeManager;
class CommonImageDescription;
class ErrorLog;

namespace AIT3DTypes {

class AIT3DImageFrameType {
public:
    class ImplAIT3DImageFrameType;

    AIT3DImageFrameType();
    AIT3DImageFrameType(const AIT3DImageFrameType& frameType);
    virtual ~AIT3DImageFrameType();
    AIT3DImageFrameType& operator=(const AIT3DImageFrameType& frameType);
    // The same Frame Type texts and equal descriptions.
    bool operator==(const AIT3DImageFrameType& frameType) const;
    bool operator!=(const AIT3DImageFrameType& frameType) const;

    // No Frame Type values, an empty description.
    void FreeMemory();

    // FreeMemory, then the read with the sequence and the Frame Type required.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The sequence with one item: the Frame Type when it has four values, the
    // description.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // The read without requirements; an absent sequence changes nothing.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Four Frame Type values, each checked on its own; the description valid.
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Value 1 must be 1 or 2, value 3 1 or 2, value 4 1 to 9, else false and nothing
    // changed; value 2 may be any code (other than 2 and 3 it gives the empty text).
    bool SetFrameType(AIT3DImage::PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                      AIT_IMAGE_CHARACTERISTICS nImageCharacteristics, AIT3DImage::IMAGE_FLAVOR nImageFlavor,
                      AIT3DImage::DERIVED_PIXEL_CONTRAST nDerivedPixelContrast);
    // False, outputs untouched, unless four values are held; a text outside the
    // frame type's codes gives 0.
    bool GetFrameType(AIT3DImage::PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                      AIT_IMAGE_CHARACTERISTICS& nImageCharacteristics, AIT3DImage::IMAGE_FLAVOR& nImageFlavor,
                      AIT3DImage::DERIVED_PIXEL_CONTRAST& nDerivedPixelContrast) const;
    bool GetFrameType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics,
                      DcsString& strImageFlavor, DcsString& strDerivedPixelContrast) const;

    // One value each; 0 unless exactly four values are held.
    AIT3DImage::PIXEL_DATA_CHARACTERISTICS GetPixelDataCharacteristics() const;
    AIT_IMAGE_CHARACTERISTICS GetImageCharacteristics() const;
    AIT3DImage::IMAGE_FLAVOR GetImageFlavor() const;
    AIT3DImage::DERIVED_PIXEL_CONTRAST GetDerivedPixelContrast() const;

    bool SetCommonImageDescription(const CommonImageDescription& description);
    bool GetCommonImageDescription(CommonImageDescription& description) const;
    CommonImageDescription* GetCommonImageDescription();
    const CommonImageDescription* GetCommonImageDescription() const;

    // The codes a frame type accepts.
    static bool IsValidPixelDataCharacteristics(AIT3DImage::PIXEL_DATA_CHARACTERISTICS nCode);
    static bool IsValidImageFlavor(AIT3DImage::IMAGE_FLAVOR nCode);
    static bool IsValidDerivedPixelContrast(AIT3DImage::DERIVED_PIXEL_CONTRAST nCode);

    ImplAIT3DImageFrameType* GetImpl();
    const ImplAIT3DImageFrameType* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplAIT3DImageFrameType> m_pImpl;
};

}  // namespace AIT3DTypes
}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AIT_AIT3DIMAGEFRAMETYPE_H
