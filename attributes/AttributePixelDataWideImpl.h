#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATAWIDEIMPL_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATAWIDEIMPL_H

// Common implementation of the wide pixel data attributes (32-bit, 64-bit and
// float samples).

#include <cstdint>

#include "core/DcsString.h"
#include "core/Tag.h"
#include "memory/Volume.h"

namespace ZORVA {

class IFile;
class ErrorLog;
class AttributeManager;
class AttributeHeader;
class AttributePixelData32Bit;
class IMemoryManager;
class PixelCodec;

class ImplAttributePixelDataBase
{
public:
    ImplAttributePixelDataBase(const Tag& tag, const DcsString& strVR, std::uint32_t nBitsAllocated,
                               ImageDataBase::IMAGE_DATA_TYPE nSignedType, ImageDataBase::IMAGE_DATA_TYPE nUnsignedType);
    virtual ~ImplAttributePixelDataBase();
    virtual bool WriteData(IFile& file) = 0;
    virtual bool WriteDataBigEndian(IFile& file) = 0;
    virtual bool ReadData(IFile& file) = 0;
    virtual bool ReadDataBigEndian(IFile& file) = 0;
    virtual std::uint32_t GetBytesPerElement() const = 0;

    void FreeMemory();
    std::uint64_t GetSizeInBytes() const;
    bool Allocate(ImageDataBase::IMAGE_DATA_TYPE nType, std::uint16_t nColumns, std::uint16_t nRows,
                  std::uint32_t nFrames, std::uint32_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration,
                  IMemoryManager* pMemoryManager);
    /// Reads the slices of an element from a stream that inflates on demand, each
    /// inflated straight into its memory, made as it arrives.
    bool ReadInflating(IFile& file, ErrorLog& errorlog, ImageDataBase::IMAGE_DATA_TYPE nType, std::uint16_t nColumns,
                       std::uint16_t nRows, std::uint32_t nFrames, std::uint32_t nSamples, std::uint16_t nPlanar,
                       std::uint64_t nLength);
    /// The image description of the data set, as the holder reads it.
    struct WideDescription
    {
        ImageDataBase::IMAGE_DATA_TYPE nType = ImageDataBase::enumUndefinedDataType; ///< by Pixel Representation
        std::uint16_t nColumns = 0;
        std::uint16_t nRows = 0;
        std::uint32_t nFrames = 1;
        std::uint32_t nSamples = 1;
        std::uint16_t nPlanar = 0;
    };
    /// Reads the description from the data set (Bits Allocated and Bits Stored must be the
    /// holder's width); false, with the messages in the log, when it is incomplete.
    bool ReadDescription(AttributeManager& manager, ErrorLog& errorlog, WideDescription& d);
    /// Reads the value of an element whose header was already read.
    bool ReadValue(IFile& file, ErrorLog& errorlog, AttributeManager& manager, bool bForce64BitLength);
    /// Reads an encapsulated value from its first item (its undefined length read): each
    /// frame decoded by the codec into its slices, made as the frames arrive.
    bool ReadEncapsulated(IFile& file, ErrorLog& errorlog, AttributeManager& manager, const PixelCodec& codec);

    std::uint16_t GetColumns() const;
    std::uint16_t GetRows() const;
    std::uint16_t GetNumberOfFrames() const;
    bool IsAcceptedType(ImageDataBase::IMAGE_DATA_TYPE nType) const
    {
        return nType == m_nSignedType || nType == m_nUnsignedType;
    }
    /// Copies volume (deep), samples per pixel and planar configuration.
    void CopyFrom(const ImplAttributePixelDataBase& impl);

    Volume m_Volume;
    std::uint32_t m_nSamplesPerPixel;
    std::uint16_t m_nPlanarConfiguration;
    DcsString m_strVR;
    std::uint32_t m_nBitsAllocated;
    ImageDataBase::IMAGE_DATA_TYPE m_nSignedType;
    ImageDataBase::IMAGE_DATA_TYPE m_nUnsignedType;
    Tag m_Tag;
};

/// Reads Pixel Data (7FE0,0010) of 32-bit samples as DICOM writers store it (OW or OB,
/// native in every uncompressed syntax, or RLE fragments) into the toolkit's 32-bit pixel
/// data, of the sign Pixel Representation gives; the element's tag and VR were read.
bool ReadPixelDataOf32BitSamples(AttributePixelData32Bit& attribute, IFile& file, ErrorLog& errorlog, bool bExplicitVR,
                                 const AttributeHeader& header, AttributeManager& manager);

} // namespace ZORVA

#endif
