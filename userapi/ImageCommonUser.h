// The image common values of a user-level image object (DX, CT, AIT2D, AIT3D): the
// Coordinate System (1 LHS, 2 RHS) and the Image Origin (1 MACHINE, 2 SYNTHETIC,
// 3 AUGMENTED) of the Image Common module.
//
// A new mix-in, and one after FreeMemory, holds coordinate system 1 and image origin
// 1. Read and Write move the two values through the validating setters and log one
// error per value refused; copies and comparison: see ModuleUser.
#ifndef ZORVA_USERAPI_IMAGECOMMONUSER_H
#define ZORVA_USERAPI_IMAGECOMMONUSER_H

#include "modules/ImageCommon.h"
#include "userapi/ModuleUser.h"

namespace ZORVA {

namespace MixinRecords {

// The record: the module with coordinate system LHS and image origin MACHINE at
// construction and after FreeMemory.
class ImageCommonUserImpl : public ImageCommon {
public:
    ImageCommonUserImpl();
    ImageCommonUserImpl(const ImageCommonUserImpl& impl) = default;
    ImageCommonUserImpl& operator=(const ImageCommonUserImpl& impl) = default;
    ~ImageCommonUserImpl() override;
    // The module's FreeMemory, then the two defaults.
    void FreeMemory() override;
};

}  // namespace MixinRecords

// The setters accept 1 to 2 (coordinate system) and 1 to 3 (image origin); any other
// number returns false and keeps the value. The text forms are empty for 0.
#define ZORVA_IMAGE_COMMON_USER_FORWARDS(X)                                                                     \
    X(bool, SetCoordinateSystem, (int nCoordinateSystem),                                                       \
      (static_cast<ImageCommon::COORDINATE_SYSTEM>(nCoordinateSystem)), , SetCoordinateSystem)                  \
    X(int, GetCoordinateSystem, (), (), const, GetCoordinateSystem)                                             \
    X(DcsString, GetCoordinateSystemAsString, (), (), const, GetCoordinateSystemAsString)                       \
    X(bool, SetImageOrigin, (int nImageOrigin), (static_cast<ImageCommon::IMAGE_ORIGIN>(nImageOrigin)), ,       \
      SetImageOrigin)                                                                                           \
    X(int, GetImageOrigin, (), (), const, GetImageOrigin)                                                       \
    X(DcsString, GetImageOriginAsString, (), (), const, GetImageOriginAsString)

class ImageCommonUser : public VirtualModuleUser<ImageCommon, MixinRecords::ImageCommonUserImpl> {
public:
    typedef MixinRecords::ImageCommonUserImpl ImageCommonUserImpl;

    // Each value of the module through this mix-in's setter ("UserImageCommon unable
    // to read coordinate system" / "... image origin" when refused, the old value
    // kept); true when no error was added.
    bool Read(const ImageCommon& common, ErrorLog& errorlog) override;
    // Each value through the module's setter ("UserImageCommon unable to write
    // coordinate system" / "... image origin" when refused); true when no error was added.
    bool Write(ImageCommon& common, ErrorLog& errorlog) const override;

    ZORVA_IMAGE_COMMON_USER_FORWARDS(ZORVA_MIXIN_FORWARD_DECLARATION)
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_IMAGECOMMONUSER_H
