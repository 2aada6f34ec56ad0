// Image Type (0008,0008), CS: the first two values, the pixel data characteristics
// ("ORIGINAL" or "DERIVED") and the image characteristics ("PRIMARY" or "SECONDARY").
// Further values of the attribute are not kept.
//
// The base of the general image module, which runs its own module operations first
// and then these. Modules that handle the image type themselves switch this part off
// with Reset (it then reads, writes and reports nothing) and back on with Enable.
// The reads take over what the manager holds without emptying the values first, so an
// absent attribute keeps the values held.
#ifndef ZORVA_MODULES_IMAGETYPE_H
#define ZORVA_MODULES_IMAGETYPE_H

#include "core/DcsString.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ImageType {
public:
    class ImageTypeImpl;

    // Value 1.
    enum PIXEL_DATA_CHARACTERISTICS : int {
        enumUnknownPixelDataCharacteristics = 0,
        enumOriginal = 1,  // "ORIGINAL"
        enumDerived = 2    // "DERIVED"
    };
    // Value 2.
    enum IMAGE_CHARACTERISTICS : int {
        enumUnknownImageCharacteristics = 0,
        enumPrimary = 1,   // "PRIMARY"
        enumSecondary = 2  // "SECONDARY"
    };

    // Enabled, no values.
    ImageType();
    // State and values copied.
    ImageType(const ImageType& imagetype);
    virtual ~ImageType();

    ImageType& operator=(const ImageType& imagetype);
    // A disabled object equals exactly the disabled ones; enabled ones compare the
    // state and every value (exact text).
    bool operator==(const ImageType& imagetype) const;
    bool operator!=(const ImageType& imagetype) const;

    // Switches the part off and empties the values.
    void Reset();
    // Switches the part on; the values stay.
    void Enable();

    // Empties the values; the state stays.
    virtual void FreeMemory();
    // Strict and lenient reads (the same read): an absent attribute changes nothing, one
    // without values is an error, otherwise the first one or two values are taken.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the one or two values held as CS; nothing when none is held.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Each value held must be a valid CS text (the codes are not required).
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Value 1 alone (value 2 dropped); false, nothing changed, for a code other than
    // 1 or 2 or while switched off.
    virtual bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics);
    // Both values; false, nothing changed, when a code is not 1 or 2 or while switched off.
    virtual bool SetImageType(PIXEL_DATA_CHARACTERISTICS nPixelDataCharacteristics,
                              IMAGE_CHARACTERISTICS nImageCharacteristics);
    // The code of value 1; 0 when none is held, for another text and while switched off.
    virtual PIXEL_DATA_CHARACTERISTICS GetPixelDataCharacteristics() const;
    // Value 1 as held; empty when none is held or while switched off.
    virtual DcsString GetPixelDataCharacteristicsAsString() const;
    // Both values; false, the arguments untouched, when fewer than two are held or
    // while switched off.
    virtual bool GetImageType(PIXEL_DATA_CHARACTERISTICS& nPixelDataCharacteristics,
                              IMAGE_CHARACTERISTICS& nImageCharacteristics) const;
    virtual bool GetImageType(DcsString& strPixelDataCharacteristics, DcsString& strImageCharacteristics) const;
    // Empties the values (as FreeMemory; subclasses override the two separately).
    virtual void DeleteImageType();

private:
    ImplHolder<ImageTypeImpl> m_pImageType;
};

}  // namespace ZORVA

#endif
