#include "modules/ModulesPixelMacroBridge.h"

#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/ImagePixelMacroBridge.h"
#include "memory/Volume.h"
#include "modules/ImagePixelMacro.h"
#include "modules/ImagePixelModule.h"

namespace ZORVA {

namespace {

class ModulesPixelMacroBridge : public ImagePixelMacroBridge
{
public:
    ImagePixelMacro* ToMacro(ImagePixelModule& ipm) override { return &ipm; }

    bool HasPixelData(const ImagePixelMacro& macro, ImageDataBase::IMAGE_DATA_TYPE nDataType) override
    {
        switch (nDataType) {
        case ImageDataBase::enumUnsigned8Bit: return macro.HasUnsigned8BitPixelData();
        case ImageDataBase::enumSigned8Bit: return macro.HasSigned8BitPixelData();
        case ImageDataBase::enumUnsigned16Bit: return macro.HasUnsigned16BitPixelData();
        case ImageDataBase::enumSigned16Bit: return macro.HasSigned16BitPixelData();
        case ImageDataBase::enumUnsigned32Bit: return macro.HasUnsigned32BitPixelData();
        case ImageDataBase::enumSigned32Bit: return macro.HasSigned32BitPixelData();
        case ImageDataBase::enumUnsigned64Bit: return macro.HasUnsigned64BitPixelData();
        case ImageDataBase::enumSigned64Bit: return macro.HasSigned64BitPixelData();
        case ImageDataBase::enumFloat: return macro.HasFloatPixelData();
        default: return false;
        }
    }

    bool GetPixelData(const ImagePixelMacro& m, Array2D<signed char>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<unsigned char>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<short>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<unsigned short>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<int>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<unsigned int>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<long>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<unsigned long>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array2D<float>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<signed char>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<unsigned char>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<short>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<unsigned short>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<int>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<unsigned int>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<long>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<unsigned long>& v) override { return m.GetPixelData(v); }
    bool GetPixelData(const ImagePixelMacro& m, Array3DLarge<float>& v) override { return m.GetPixelData(v); }

    bool PixelDataOwnsSlices(const ImagePixelMacro& macro) override { return macro.OwnsPixelData(); }

    // A macro without pixel data moves nothing: vol is left as it is, and true.
    bool MovePixelData(ImagePixelMacro& macro, Volume& vol) override { return macro.ExtractPixelData(vol); }

    bool ReferencePixelData(ImagePixelMacro& macro, Volume& vol) override { return macro.GetPixelData(vol); }
};

} // namespace

void InstallImagePixelMacroBridge()
{
    // Never destroyed: a volume may reach the bridge during static destruction.
    static const bool s_bInstalled = [] {
        SetImagePixelMacroBridge(new ModulesPixelMacroBridge());
        return true;
    }();
    (void)s_bInstalled;
}

} // namespace ZORVA
