#ifndef ZORVA_MEMORY_IMAGEPIXELMACROBRIDGE_H
#define ZORVA_MEMORY_IMAGEPIXELMACROBRIDGE_H

#include "memory/ImageDataBase.h"

namespace ZORVA {

class ImagePixelMacro;
class ImagePixelModule;
class Volume;
template <typename T> class Array2D;
template <typename T> class Array3DLarge;

/// The operations of the image pixel macro that Volume and Image2D use.
///
/// The memory classes do not depend on the image modules: the image module layer
/// installs an implementation of this interface with SetImagePixelMacroBridge. Until it
/// does, every operation reports failure (false, null).
///
/// Install it from code that is certain to run before a macro reaches a Volume or an
/// Image2D (for example the macro's constructor), not from a static initialiser alone:
/// an object file of a static library whose symbols nobody references is not linked.
class ImagePixelMacroBridge
{
public:
    virtual ~ImagePixelMacroBridge();

    /// The macro part of an image pixel module (a module derives from the macro).
    virtual ImagePixelMacro* ToMacro(ImagePixelModule& ipm);

    /// The pixel data predicates: true when the macro holds pixel data of nDataType
    /// (HasUnsigned8BitPixelData ... HasFloatPixelData).
    virtual bool HasPixelData(const ImagePixelMacro& macro, ImageDataBase::IMAGE_DATA_TYPE nDataType);

    /// The macro's first frame into a two-dimensional array.
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<signed char>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<unsigned char>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<short>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<unsigned short>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<int>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<unsigned int>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<long>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<unsigned long>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array2D<float>& vData);

    /// A copy of all of the macro's pixel data into a three-dimensional array.
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<signed char>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<unsigned char>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<short>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<unsigned short>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<int>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<unsigned int>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<long>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<unsigned long>& vData);
    virtual bool GetPixelData(const ImagePixelMacro& macro, Array3DLarge<float>& vData);

    /// ImagePixelMacro::PixelDataOwnsSlices.
    virtual bool PixelDataOwnsSlices(const ImagePixelMacro& macro);
    /// ImagePixelMacro::MovePixelData: moves the macro's pixel data into vol.
    virtual bool MovePixelData(ImagePixelMacro& macro, Volume& vol);
    /// ImagePixelMacro::ReferencePixelData: vol refers to the macro's pixel slices.
    virtual bool ReferencePixelData(ImagePixelMacro& macro, Volume& vol);
};

/// The element type of the macro's pixel data through the installed bridge: the first
/// of unsigned 8, signed 8, unsigned 16, signed 16, unsigned 32, signed 32, unsigned 64,
/// signed 64 and float bits that HasPixelData gives; enumUndefinedDataType when the
/// macro holds none (so a move of its pixel data would take nothing).
ImageDataBase::IMAGE_DATA_TYPE HeldPixelDataType(const ImagePixelMacro& macro);

/// Installs the bridge (null restores the default, which reports failure). The bridge
/// is not owned and must outlive every use; install it before other threads run.
void SetImagePixelMacroBridge(ImagePixelMacroBridge* pBridge);
/// The installed bridge, or the default one.
ImagePixelMacroBridge& GetImagePixelMacroBridge();

} // namespace ZORVA

#endif
