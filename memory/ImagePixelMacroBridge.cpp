#include "memory/ImagePixelMacroBridge.h"

#include <atomic>

namespace ZORVA {

namespace {
std::atomic<ImagePixelMacroBridge*> g_pBridge{nullptr};
}

ImagePixelMacroBridge::~ImagePixelMacroBridge() = default;

ImagePixelMacro* ImagePixelMacroBridge::ToMacro(ImagePixelModule&) { return nullptr; }
bool ImagePixelMacroBridge::HasPixelData(const ImagePixelMacro&, ImageDataBase::IMAGE_DATA_TYPE) { return false; }

bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<signed char>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<unsigned char>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<short>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<unsigned short>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<int>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<unsigned int>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<long>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<unsigned long>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array2D<float>&) { return false; }

bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<signed char>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<unsigned char>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<short>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<unsigned short>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<int>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<unsigned int>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<long>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<unsigned long>&) { return false; }
bool ImagePixelMacroBridge::GetPixelData(const ImagePixelMacro&, Array3DLarge<float>&) { return false; }

bool ImagePixelMacroBridge::PixelDataOwnsSlices(const ImagePixelMacro&) { return false; }
bool ImagePixelMacroBridge::MovePixelData(ImagePixelMacro&, Volume&) { return false; }
bool ImagePixelMacroBridge::ReferencePixelData(ImagePixelMacro&, Volume&) { return false; }

ImageDataBase::IMAGE_DATA_TYPE HeldPixelDataType(const ImagePixelMacro& macro)
{
    static const ImageDataBase::IMAGE_DATA_TYPE s_order[] = {
        ImageDataBase::enumUnsigned8Bit,  ImageDataBase::enumSigned8Bit,  ImageDataBase::enumUnsigned16Bit,
        ImageDataBase::enumSigned16Bit,   ImageDataBase::enumUnsigned32Bit, ImageDataBase::enumSigned32Bit,
        ImageDataBase::enumUnsigned64Bit, ImageDataBase::enumSigned64Bit, ImageDataBase::enumFloat};
    ImagePixelMacroBridge& bridge = GetImagePixelMacroBridge();
    for (ImageDataBase::IMAGE_DATA_TYPE nType : s_order)
        if (bridge.HasPixelData(macro, nType)) return nType;
    return ImageDataBase::enumUndefinedDataType;
}

void SetImagePixelMacroBridge(ImagePixelMacroBridge* pBridge)
{
    g_pBridge.store(pBridge, std::memory_order_release);
}

ImagePixelMacroBridge& GetImagePixelMacroBridge()
{
    static ImagePixelMacroBridge s_default;
    ImagePixelMacroBridge* p = g_pBridge.load(std::memory_order_acquire);
    return p ? *p : s_default;
}

} // namespace ZORVA
