#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATAWIDE_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATAWIDE_H

// Pixel data with samples wider than 16 bits, each class under its own tag:
//   AttributePixelData32Bit      (7FE0,0011) "OL" signed/unsigned 32-bit
//   AttributePixelData64Bit      (7FE0,0012) "OD" signed/unsigned 64-bit
//   AttributePixelData32BitFloat (7FE0,0013) "OF" 32-bit float

#include "attributes/AttributeCommon.h"

namespace ZORVA {

class AttributeHeader;
class Volume;
class IMemoryManager;
class ImplAttributePixelDataBase; // attributes/AttributePixelDataWideImpl.h
template <typename T> class Array3DLarge;

#define ZORVA_DECLARE_WIDE_PIXEL_COMMON(ClassName)                                               \
public:                                                                                          \
    class ImplAttributePixelData;                                                                \
    ClassName();                                                                                 \
    ClassName(const ClassName& attribute);                                                       \
    ClassName& operator=(const ClassName& attribute);                                            \
    ~ClassName() override;                                                                       \
                                                                                                 \
    static Tag GetPixelDataTag();                                                                \
                                                                                                 \
    std::uint16_t GetColumns() const;                                                            \
    std::uint16_t GetRows() const;                                                               \
    std::uint16_t GetNumberOfFrames() const;                                                     \
    std::uint32_t GetSamplesPerPixel() const;                                                    \
    std::uint16_t GetPlanarConfiguration() const;                                                \
    bool OwnsPixelData() const;                                                                  \
    Volume* GetVolume();                                                                         \
    const Volume* GetVolume() const;                                                             \
                                                                                                 \
    bool MoveData(ClassName& src);                                                               \
    bool MoveDataTo(ClassName& dst);                                                             \
    /** A volume whose columns, rows or frames do not fit the 16-bit description is refused; */ \
    /** the forms with an ErrorLog say why. */                                                   \
    bool MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel,                              \
                       std::uint16_t nPlanarConfiguration);                                      \
    bool MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel,                              \
                       std::uint16_t nPlanarConfiguration, ErrorLog& errorlog);                  \
    /** The by-reference forms leave the volume that refers to the other's slices without */    \
    /** a memory manager: slices it does not own are never handed to one. */                    \
    bool SetPixelDataByReference(Volume& vol, std::uint16_t nSamplesPerPixel,                    \
                                 std::uint16_t nPlanarConfiguration);                            \
    bool SetPixelDataByReference(Volume& vol, std::uint16_t nSamplesPerPixel,                    \
                                 std::uint16_t nPlanarConfiguration, ErrorLog& errorlog);        \
    bool MovePixelDataTo(Volume& vol);                                                           \
    bool GetPixelDataByReference(Volume& vol);                                                   \
                                                                                                 \
    ImplAttributePixelDataBase* GetImpl();                                                       \
    const ImplAttributePixelDataBase* GetImpl() const;                                           \
                                                                                                 \
    void FreeMemory() override;                                                                  \
    bool SetTag(const Tag& tag) override;                                                        \
    bool SetTag(std::uint16_t nGroup, std::uint16_t nElement) override;                          \
    void ResetTag() override;                                                                    \
    DcsString GetVR() const override;                                                            \
    std::uint32_t GetNumberOfValues() const override;                                            \
    std::uint64_t GetSizeInBytes() const override;                                               \
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;                \
                                                                                                 \
    /** Empties the attribute, reads the element header and continues as ReadWithHeader. */    \
    virtual bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR,              \
                                 AttributeManager* pManager);                                    \
    /** Reads the value of an element whose tag and VR are in header. */                        \
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,                       \
                        const AttributeHeader& header, AttributeManager& manager);               \
    /** Writes the whole element in the manager's transfer syntax. */                            \
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& manager) const; \
                                                                                                 \
    bool operator==(const ClassName& attribute) const;                                           \
    bool operator!=(const ClassName& attribute) const;                                           \
                                                                                                 \
private:                                                                                         \
    ImplAttributePixelDataBase* m_pImpl;                                                         \
                                                                                                 \
public:

class AttributePixelData32Bit : public AttributeCommon
{
    ZORVA_DECLARE_WIDE_PIXEL_COMMON(AttributePixelData32Bit)
    bool IsSigned() const;
    bool IsUnsigned() const;
    bool AllocateSigned(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                        std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool AllocateUnsigned(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                          std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    Array3DLarge<int>* GetSigned32();
    const Array3DLarge<int>* GetSigned32() const;
    Array3DLarge<unsigned int>* GetUnsigned32();
    const Array3DLarge<unsigned int>* GetUnsigned32() const;
};

class AttributePixelData64Bit : public AttributeCommon
{
    ZORVA_DECLARE_WIDE_PIXEL_COMMON(AttributePixelData64Bit)
    bool IsSigned() const;
    bool IsUnsigned() const;
    bool AllocateSigned(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                        std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool AllocateUnsigned(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                          std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    Array3DLarge<long>* GetSigned64();
    const Array3DLarge<long>* GetSigned64() const;
    Array3DLarge<unsigned long>* GetUnsigned64();
    const Array3DLarge<unsigned long>* GetUnsigned64() const;
};

class AttributePixelData32BitFloat : public AttributeCommon
{
    ZORVA_DECLARE_WIDE_PIXEL_COMMON(AttributePixelData32BitFloat)
    bool Allocate(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                  std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    Array3DLarge<float>* GetFloat();
    const Array3DLarge<float>* GetFloat() const;
};

#undef ZORVA_DECLARE_WIDE_PIXEL_COMMON

} // namespace ZORVA

#endif
