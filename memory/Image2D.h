#ifndef ZORVA_MEMORY_IMAGE2D_H
#define ZORVA_MEMORY_IMAGE2D_H

#include <cstdint>

#include "core/ImplHolder.h"
#include "memory/ImageDataBase.h"
#include "memory/MemoryPolicy.h"

namespace ZORVA {

class IMemoryManager;
class ImagePixelModule;
class MemoryBufferConst;
template <typename T> class Array2D;

/// Two-dimensional pixel image of one of the nine element types, chosen at run time.
/// The memory policy says whether the image owns its pixels; pixels that came from a
/// memory manager and are not owned go back to that manager when the image lets them go.
///
/// Include "memory/Array2D.h" to use the typed accessors.
class Image2D : public ImageDataBase
{
public:
    Image2D(IMAGE_DATA_TYPE nDataType = enumUndefinedDataType,
            MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy = MemoryPolicy::OWNS_DATA);
    Image2D(const Image2D& imgSrc);
    ~Image2D();

    /// Copies the policy and the pixels; the memory manager is kept.
    Image2D& operator=(const Image2D& imgSrc);
    Image2D& operator=(const Array2D<signed char>& vSrc);
    Image2D& operator=(const Array2D<unsigned char>& vSrc);
    Image2D& operator=(const Array2D<short>& vSrc);
    Image2D& operator=(const Array2D<unsigned short>& vSrc);
    Image2D& operator=(const Array2D<int>& vSrc);
    Image2D& operator=(const Array2D<unsigned int>& vSrc);
    Image2D& operator=(const Array2D<long>& vSrc);
    Image2D& operator=(const Array2D<unsigned long>& vSrc);
    Image2D& operator=(const Array2D<float>& vSrc);

    bool operator==(const Image2D& img) const;
    bool operator!=(const Image2D& img) const;
    bool operator==(const Array2D<signed char>& v) const;
    bool operator==(const Array2D<unsigned char>& v) const;
    bool operator==(const Array2D<short>& v) const;
    bool operator==(const Array2D<unsigned short>& v) const;
    bool operator==(const Array2D<int>& v) const;
    bool operator==(const Array2D<unsigned int>& v) const;
    bool operator==(const Array2D<long>& v) const;
    bool operator==(const Array2D<unsigned long>& v) const;
    bool operator==(const Array2D<float>& v) const;
    bool operator!=(const Array2D<signed char>& v) const;
    bool operator!=(const Array2D<unsigned char>& v) const;
    bool operator!=(const Array2D<short>& v) const;
    bool operator!=(const Array2D<unsigned short>& v) const;
    bool operator!=(const Array2D<int>& v) const;
    bool operator!=(const Array2D<unsigned int>& v) const;
    bool operator!=(const Array2D<long>& v) const;
    bool operator!=(const Array2D<unsigned long>& v) const;
    bool operator!=(const Array2D<float>& v) const;

    void FreeMemory();
    void SetMemoryPolicy(MemoryPolicy::VOLUME_MEMORY_POLICY nMemoryPolicy);
    MemoryPolicy::VOLUME_MEMORY_POLICY GetMemoryPolicy() const;
    void SetMemoryManager(IMemoryManager* pMemManager);
    IMemoryManager* GetMemoryManager() const;

    bool Allocate(IMAGE_DATA_TYPE nDataType);
    bool Allocate(IMAGE_DATA_TYPE nDataType, std::uint32_t nWidth, std::uint32_t nHeight);
    bool SetSize(std::uint32_t nWidth, std::uint32_t nHeight);

    /// Every pixel v becomes v x fSlope + fIntercept, saturated to the element type's
    /// range (single precision for 8- and 16-bit and float pixels, double precision for
    /// 32- and 64-bit integers; NaN gives 0).
    bool ApplyRescale(float fSlope, float fIntercept);
    IMAGE_DATA_TYPE GetImageDataType() const;

    /// Fills the image from an image pixel module: moving its pixels without a copy
    /// (bMoveData true) or copying them. A module without pixel data gives false and
    /// leaves the image as it is. A copy into an image that has a type keeps the type:
    /// its pixels are let go first (unowned ones back to the memory manager), so pixel
    /// data of another element type gives false and an empty image of that type.
    bool Set(ImagePixelModule& ipm, bool bMoveData);
    /// Takes over imgSrc's pixels, type, memory manager and policy without copying.
    bool Move(Image2D& imgSrc);
    /// Points the view at the pixels (no copy).
    bool GetAsBuffer(MemoryBufferConst& mbImage) const;

    std::uint32_t GetBitsPerPixel() const;
    std::uint32_t GetBitsStoredPerPixel() const;
    std::uint32_t GetHighBit() const;
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    std::uint32_t GetSize() const;
    std::uint32_t GetSizeInBytes() const;

    Array2D<signed char>* GetSigned8();
    Array2D<unsigned char>* GetUnsigned8();
    Array2D<short>* GetSigned16();
    Array2D<unsigned short>* GetUnsigned16();
    Array2D<int>* GetSigned32();
    Array2D<unsigned int>* GetUnsigned32();
    Array2D<long>* GetSigned64();
    Array2D<unsigned long>* GetUnsigned64();
    Array2D<float>* GetFloat();
    const Array2D<signed char>* GetSigned8() const;
    const Array2D<unsigned char>* GetUnsigned8() const;
    const Array2D<short>* GetSigned16() const;
    const Array2D<unsigned short>* GetUnsigned16() const;
    const Array2D<int>* GetSigned32() const;
    const Array2D<unsigned int>* GetUnsigned32() const;
    const Array2D<long>* GetSigned64() const;
    const Array2D<unsigned long>* GetUnsigned64() const;
    const Array2D<float>* GetFloat() const;
    Array2D<unsigned char>* GetUnSigned8() { return GetUnsigned8(); }
    Array2D<unsigned short>* GetUnSigned16() { return GetUnsigned16(); }
    Array2D<unsigned int>* GetUnSigned32() { return GetUnsigned32(); }
    Array2D<unsigned long>* GetUnSigned64() { return GetUnsigned64(); }
    const Array2D<unsigned char>* GetUnSigned8() const { return GetUnsigned8(); }
    const Array2D<unsigned short>* GetUnSigned16() const { return GetUnsigned16(); }
    const Array2D<unsigned int>* GetUnSigned32() const { return GetUnsigned32(); }
    const Array2D<unsigned long>* GetUnSigned64() const { return GetUnsigned64(); }

    class Image2DImpl;

private:
    ImplHolder<Image2DImpl> m_pImpl;
};

} // namespace ZORVA

#endif
