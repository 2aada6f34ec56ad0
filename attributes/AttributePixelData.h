#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATA_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATA_H

// Pixel Data (7FE0,0010) with 8- or 16-bit samples (VR "OB" or "OW"): the
// pixels of every frame in one Volume together with their description.

#include "attributes/AttributeCommon.h"
#include "memory/Array1D.h"

namespace ZORVA {

class AttributeHeader;
class Volume;
class MemoryBuffer;
class IMemoryManager;
template <typename T> class Array2D;
template <typename T> class Array3DLarge;

class AttributePixelData : public AttributeCommon
{
public:
    /// Implementation (defined in attributes/AttributePixelDataImpl.h).
    class ImplAttributePixelData;

    AttributePixelData();
    AttributePixelData(const AttributePixelData& attribute);
    AttributePixelData& operator=(const AttributePixelData& attribute);
    ~AttributePixelData() override;

    static Tag GetPixelDataTag();

    // Description.
    std::uint16_t GetColumns() const;
    std::uint16_t GetRows() const;
    std::uint32_t GetNumberOfFrames() const;
    std::uint32_t GetSamplesPerPixel() const;
    std::uint16_t GetPlanarConfiguration() const;
    std::uint16_t GetBitsAllocated() const;
    std::uint16_t GetBitsStored() const;
    std::uint16_t GetHighBit() const;
    bool IsUnsigned() const;
    bool Is8Bit() const;
    bool Is16Bit() const;
    bool OwnsPixelData() const;

    // Typed storage (null for another element type).
    Array3DLarge<unsigned char>* GetUnsigned8();
    const Array3DLarge<unsigned char>* GetUnsigned8() const;
    Array3DLarge<signed char>* GetSigned8();
    const Array3DLarge<signed char>* GetSigned8() const;
    Array3DLarge<unsigned short>* GetUnsigned16();
    const Array3DLarge<unsigned short>* GetUnsigned16() const;
    Array3DLarge<short>* GetSigned16();
    const Array3DLarge<short>* GetSigned16() const;

    /// The pixel volume itself (null without implementation).
    Volume* GetVolume();
    const Volume* GetVolume() const;

    // Allocation.
    bool AllocateUnsigned8(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                           std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool AllocateSigned8(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                         std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool AllocateUnsigned16(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                            std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool AllocateSigned16(std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames,
                          std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);

    // Moving and referencing (no pixel is copied).
    bool MoveData(AttributePixelData& src);
    bool MoveDataTo(AttributePixelData& dst);
    // A volume or array whose columns, rows or frames do not fit the 16-bit Rows, Columns and
    // Number of Frames (or whose width is not a whole number of pixels) is refused; the forms
    // with an ErrorLog say why.
    bool MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool MovePixelData(Volume& vol, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration,
                       ErrorLog& errorlog);
    bool SetPixelDataByReference(Volume& vol, std::uint16_t nSamplesPerPixel,
                                 std::uint16_t nPlanarConfiguration);
    bool SetPixelDataByReference(Volume& vol, std::uint16_t nSamplesPerPixel,
                                 std::uint16_t nPlanarConfiguration, ErrorLog& errorlog);
    bool MovePixelDataTo(Volume& vol);
    bool GetPixelDataByReference(Volume& vol);

    // Copies to and from arrays.
    bool SetPixelData(const Array3DLarge<unsigned char>& vol);
    bool SetPixelData(const Array3DLarge<signed char>& vol);
    bool SetPixelData(const Array3DLarge<unsigned short>& vol);
    bool SetPixelData(const Array3DLarge<short>& vol);
    bool SetPixelData(const Array2D<unsigned char>& img);
    bool SetPixelData(const Array2D<signed char>& img);
    bool SetPixelData(const Array2D<unsigned short>& img);
    bool SetPixelData(const Array2D<short>& img);
    bool SetPixelData(const Array3DLarge<unsigned char>& vol, ErrorLog& errorlog);
    bool SetPixelData(const Array3DLarge<signed char>& vol, ErrorLog& errorlog);
    bool SetPixelData(const Array3DLarge<unsigned short>& vol, ErrorLog& errorlog);
    bool SetPixelData(const Array3DLarge<short>& vol, ErrorLog& errorlog);
    bool SetPixelData(const Array2D<unsigned char>& img, ErrorLog& errorlog);
    bool SetPixelData(const Array2D<signed char>& img, ErrorLog& errorlog);
    bool SetPixelData(const Array2D<unsigned short>& img, ErrorLog& errorlog);
    bool SetPixelData(const Array2D<short>& img, ErrorLog& errorlog);
    bool GetPixelData(Array3DLarge<unsigned char>& vol) const;
    bool GetPixelData(Array3DLarge<signed char>& vol) const;
    bool GetPixelData(Array3DLarge<unsigned short>& vol) const;
    bool GetPixelData(Array3DLarge<short>& vol) const;
    bool GetPixelData(Array2D<unsigned char>& img) const;
    bool GetPixelData(Array2D<signed char>& img) const;
    bool GetPixelData(Array2D<unsigned short>& img) const;
    bool GetPixelData(Array2D<short>& img) const;

    // 8-bit colour buffers.
    bool SetPixelData3Samples(const MemoryBuffer& buf, std::uint16_t nColumns, std::uint16_t nRows,
                              std::uint16_t nPlanarConfiguration);
    bool SetPixelData4Samples(const MemoryBuffer& buf, std::uint16_t nColumns, std::uint16_t nRows,
                              std::uint16_t nPlanarConfiguration);
    bool SetPixelData3Samples(const Array1D<MemoryBuffer>& bufs, std::uint16_t nColumns,
                              std::uint16_t nRows, std::uint16_t nPlanarConfiguration);
    bool SetPixelData4Samples(const Array1D<MemoryBuffer>& bufs, std::uint16_t nColumns,
                              std::uint16_t nRows, std::uint16_t nPlanarConfiguration);
    bool GetPixelData3Samples(MemoryBuffer& buf, std::uint16_t& nColumns, std::uint16_t& nRows,
                              std::uint16_t& nPlanarConfiguration) const;
    bool GetPixelData4Samples(MemoryBuffer& buf, std::uint16_t& nColumns, std::uint16_t& nRows,
                              std::uint16_t& nPlanarConfiguration) const;
    bool GetPixelData3Samples(Array1D<MemoryBuffer>& bufs, std::uint16_t& nColumns,
                              std::uint16_t& nRows, std::uint16_t& nPlanarConfiguration) const;
    bool GetPixelData4Samples(Array1D<MemoryBuffer>& bufs, std::uint16_t& nColumns,
                              std::uint16_t& nRows, std::uint16_t& nPlanarConfiguration) const;

    ImplAttributePixelData* GetImpl();
    const ImplAttributePixelData* GetImpl() const;

    // Attribute interface.
    void FreeMemory() override;
    bool SetTag(const Tag& tag) override;
    bool SetTag(std::uint16_t nGroup, std::uint16_t nElement) override;
    void ResetTag() override;
    DcsString GetVR() const override;
    std::uint32_t GetNumberOfValues() const override;
    std::uint64_t GetSizeInBytes() const override;
    /// Returns false: pixel data is written by the data set writer (four-argument Write).
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR) const override;

    // Stream operations (bodies live with the pixel data reader and writer).
    virtual bool ReadWithVRCheck(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 AttributeManager* pManager);
    bool ReadWithHeader(IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                        const AttributeHeader& header, AttributeManager& manager);
    bool Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& owner);

    bool operator==(const AttributePixelData& attribute) const;
    bool operator!=(const AttributePixelData& attribute) const;

private:
    ImplAttributePixelData* m_pImpl;
};

} // namespace ZORVA

#endif
