// The image common module every image object (CT, DX, AIT2D, AIT3D) carries: the
// Coordinate System of the image data (0008,2108) and the Image Origin (0008,0118),
// both CS with one value, held as enumerations whose 0 means "not set".
//
// The image modules of the modality types and the ImageCommonUser mix-in derive from
// it and call its operations from their own; IsValid is not virtual, so a derived
// check calls it explicitly. The strict read follows the object's DICOS version:
// "V02" and "V02A" objects may leave both attributes out (LHS and MACHINE are taken
// then, the latter with a warning), every other version requires them. The strict
// read does not release the values first; a value that cannot be read keeps what was
// stored.
#ifndef ZORVA_MODULES_IMAGECOMMON_H
#define ZORVA_MODULES_IMAGECOMMON_H

#include <cstdint>

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ImplHolder.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ImageCommon {
public:
    class ImageCommonImpl;

    enum IMAGE_ORIGIN : int32_t {
        enumUnknownImageOrigin = 0,  // (empty)
        enumMachine = 1,             // "MACHINE"
        enumSynthetic = 2,           // "SYNTHETIC"
        enumAugmented = 3            // "AUGMENTED"
    };
    enum COORDINATE_SYSTEM : int32_t {
        enumUnknownCoordinateSystem = 0,  // (empty)
        enumLHS = 1,                      // "LHS"
        enumRHS = 2                       // "RHS"
    };

    // Both values 0.
    ImageCommon();
    ImageCommon(const ImageCommon& common);
    virtual ~ImageCommon();
    ImageCommon& operator=(const ImageCommon& common);
    // Both values equal.
    bool operator==(const ImageCommon& common) const;
    bool operator!=(const ImageCommon& common) const;

    // Both values back to 0.
    virtual void FreeMemory();
    // Strict read under the DICOS version rule; false when the version cannot be read
    // (nothing else is read then) or when an error was logged.
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read: the attributes present, nothing required, no version look-up.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes both attributes; an unset value is written as an empty value.
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Both values must be set; both checks always run. The manager is not used.
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);

    // Store a value from 1 to 3 (origin) or 1 to 2 (coordinate system); any other
    // value, 0 included, returns false and keeps the old one.
    bool SetImageOrigin(IMAGE_ORIGIN nImageOrigin);
    bool SetCoordinateSystem(COORDINATE_SYSTEM nCoordinateSystem);
    IMAGE_ORIGIN GetImageOrigin() const;
    COORDINATE_SYSTEM GetCoordinateSystem() const;
    // The value's text; empty when it is not set.
    DcsCodeString GetImageOriginAsString() const;
    DcsCodeString GetCoordinateSystemAsString() const;

    // The mappings the reads and writes apply; texts are compared exactly.
    static bool IsValidImageOrigin(IMAGE_ORIGIN nImageOrigin);
    static bool IsValidImageOrigin(const DcsString& strImageOrigin);
    static bool IsValidCoordinateSystem(COORDINATE_SYSTEM nCoordinateSystem);
    static bool IsValidCoordinateSystem(const DcsString& strCoordinateSystem);
    static IMAGE_ORIGIN ImageOriginFromString(const DcsString& strImageOrigin);
    static COORDINATE_SYSTEM CoordinateSystemFromString(const DcsString& strCoordinateSystem);
    static DcsCodeString ImageOriginToString(IMAGE_ORIGIN nImageOrigin);
    static DcsCodeString CoordinateSystemToString(COORDINATE_SYSTEM nCoordinateSystem);

protected:
    // The read both SetAttributes (bStrict) and UpdateAttributes run.
    bool ReadAttributes(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

private:
    ImplHolder<ImageCommonImpl> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_IMAGECOMMON_H
