#ifndef ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATAIMPL_H
#define ZORVA_ATTRIBUTES_ATTRIBUTEPIXELDATAIMPL_H

// Implementation of the OB/OW pixel data attribute: the pixel volume and its
// description. Included by the attribute, reader and writer code only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attributes/AttributePixelData.h"
#include "core/DcsString.h"
#include "core/PixelBlock.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelDescription.h"
#include "memory/Volume.h"

namespace ZORVA {

class AttributeManager;
class AttributeString;
class MemoryBuffer;
class PixelSliceSink;

/// Where the encapsulated frames of pixel data read from a file lie in that file, and
/// what they held: a write in the same transfer syntax sends a frame's bytes as they
/// stand in the file, instead of encoding it again, when the file still holds those
/// bytes and the slice still holds the pixels they decoded to (both told by a hash).
struct FramesAsRead
{
    struct Frame
    {
        std::uint64_t nOffset = 0;    ///< of the frame's one fragment value in the file
        std::uint64_t nSize = 0;      ///< its bytes
        std::uint64_t nCodeHash = 0;  ///< HashBytes64 of those bytes
        std::uint64_t nPixelHash = 0; ///< HashBytes64 of the decoded frame
    };
    std::string strPath;
    DcsString strTransferSyntax;
    std::uint16_t nRows = 0, nColumns = 0, nBitsAllocated = 0, nBitsStored = 0, nHighBit = 0;
    bool bUnsigned = true;
    std::vector<Frame> vFrames;
};

class AttributePixelData::ImplAttributePixelData
{
public:
    ImplAttributePixelData();
    ImplAttributePixelData(const ImplAttributePixelData& impl);
    ImplAttributePixelData& operator=(const ImplAttributePixelData& impl);
    ~ImplAttributePixelData();

    /// The empty state: no storage, policy OWNS_SLICES, VR "OB", every field 0, unsigned.
    void Reset();

    bool Allocate(ImageDataBase::IMAGE_DATA_TYPE nType, std::uint16_t nColumns, std::uint16_t nRows,
                  std::uint32_t nFrames, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration);
    bool MoveData(ImplAttributePixelData& src);
    bool SetFromVolume(Volume& vol, std::uint16_t nSamplesPerPixel, std::uint16_t nPlanarConfiguration,
                       bool bReference, ErrorLog& errorlog);
    bool MovePixelDataTo(Volume& vol);
    bool GetPixelDataByReference(Volume& vol);

    template <typename T> bool SetPixelData2D(const Array2D<T>& img, ErrorLog& errorlog);
    template <typename T> bool SetPixelData3D(const Array3DLarge<T>& vol, ErrorLog& errorlog);
    template <typename T> bool GetPixelData2D(Array2D<T>& img) const;
    template <typename T> bool GetPixelData3D(Array3DLarge<T>& vol) const;
    bool SetColour(const MemoryBuffer& buf, std::uint16_t nColumns, std::uint16_t nRows,
                   std::uint16_t nPlanarConfiguration, std::uint32_t nSamples);
    bool SetColour(const Array1D<MemoryBuffer>& bufs, std::uint16_t nColumns, std::uint16_t nRows,
                   std::uint16_t nPlanarConfiguration, std::uint32_t nSamples);
    bool GetColour(MemoryBuffer& buf, std::uint16_t& nColumns, std::uint16_t& nRows,
                   std::uint16_t& nPlanarConfiguration, std::uint32_t nSamples) const;
    bool GetColour(Array1D<MemoryBuffer>& bufs, std::uint16_t& nColumns, std::uint16_t& nRows,
                   std::uint16_t& nPlanarConfiguration, std::uint32_t nSamples) const;

    /// Unpacks nCount samples of the current bits allocated into 16-bit values.
    void UnpackBits(MemoryBuffer& dst, const MemoryBuffer& src, std::uint64_t nCount);
    /// Brings raw pixel bytes to whole 8- or 16-bit samples; always true.
    bool ConvertPackedData(MemoryBuffer& dst, MemoryBuffer& src);

    std::uint64_t GetSizeInBytes() const { return m_Volume.GetSizeInBytes(); }
    DcsString& GetVR() { return m_strVR; }
    const DcsString& GetVR() const { return m_strVR; }
    bool IsEqual(const ImplAttributePixelData& other) const;

    // Stream operations (bodies live with the pixel data reader and writer).
    bool ReadValue(IFile& file, ErrorLog& errorlog, AttributeManager& manager);
    bool ReadNativeFrames(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr);
    /// The description read once from the manager's image pixel attributes, with the
    /// messages of a missing or empty value; the VR text follows Bits Allocated. False
    /// when Pixel Representation has no value (the read ends there).
    bool ReadDescription(AttributeManager& manager, ErrorLog& errorlog, PixelDescription& description);
    /// The first value of Photometric Interpretation without trailing spaces, and its
    /// element; null when the element is absent or empty.
    static AttributeString* FindPhotometric(AttributeManager& manager, DcsString& strValue);
    /// The description fields as one struct, and back.
    PixelDescription Description() const;
    void SetDescription(const PixelDescription& description);

    /// False, with the reason logged, for compressed pixel data the toolkit cannot decode
    /// (JPEG-LS), and for native pixel data in a layout it does not hold (YBR_FULL_422).
    bool CheckReadable(const DcsString& strTransferSyntax, bool bNative, std::uint64_t nLength,
                       ErrorLog& errorlog, const PixelDescription& description);
    /// Compressed pixel data through the codec of the transfer syntax, with the JPEG colour
    /// rule of the description's Photometric Interpretation; frames converted to RGB leave
    /// the manager saying RGB, so that description and pixels agree.
    bool ReadCompressed(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, AttributeManager& manager,
                        const PixelDescription& description, const PixelCodec& codec);
    bool WriteValue(IFile& file, ErrorLog& errorlog, AttributeManager& owner);

    /// The decoder of one codec family: the installed codec (null when none handles the
    /// family) and, for JPEG, the colour rule from Photometric Interpretation and the flag
    /// set when a frame was converted from YCbCr to RGB (may be null).
    struct DecoderSet
    {
        const PixelCodec* pCodec = nullptr;
        JPEG_COLOUR_RULE nJpegColour = enumJpegColourDefault;
        bool* pJpegConvertedToRgb = nullptr;
        DcsString strTransferSyntax; ///< of the stream (kept with frames as read)
        bool bFramesAsDeclared = false; ///< other frames than Number of Frames says fail the read
    };
    /// One compressed image of nLength bytes, or the encapsulated items (undefined length).
    bool ReadEncapsulated(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, const DecoderSet& decoders,
                          IMemoryManager* pMemMgr);

    typedef Array1D<MemoryBuffer> FragmentList;

    bool DecodeSingleFrame(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, const DecoderSet& decoders,
                           IMemoryManager* pMemMgr);
    bool DecodeFragments(IFile& file, ErrorLog& errorlog, const DecoderSet& decoders, IMemoryManager* pMemMgr);
    bool RegroupFrames(FragmentList& frames, FragmentList& decoded, ErrorLog& errorlog, std::uint64_t nFrameSize);

    /// Cuts whole samples in stream layout (frames one after another, planes of a planar
    /// frame one after another) into the volume's slices; false when data is missing.
    bool StoreFrames(MemoryBuffer& converted, ErrorLog& errorlog, PixelSliceSink& sink);
    /// Stores one decoded frame (pixel-interleaved samples, at least FrameSize bytes) as
    /// one slice, or as one slice per sample plane for planar data.
    /// The frame buffer ends empty: adopted by the volume, or released (a block of
    /// pBlockManager goes back to it).
    bool StoreDecodedFrame(MemoryBuffer& frame, bool bAdopt, IMemoryManager* pBlockManager, ErrorLog& errorlog,
                           PixelSliceSink& sink);

    // Description terms of the slice layout (64-bit).
    std::uint64_t SamplesPerFrame() const { return std::uint64_t(m_nColumns) * m_nRows * m_nSamplesPerPixel; }
    std::uint32_t BytesPerSample() const { return m_nBitsAllocated == 8 ? 1u : 2u; }
    std::uint64_t FrameSize() const { return SamplesPerFrame() * BytesPerSample(); }
    std::uint64_t PlaneSize() const { return std::uint64_t(m_nColumns) * m_nRows * BytesPerSample(); }
    bool IsPlanar() const { return m_nSamplesPerPixel > 1 && m_nPlanarConfiguration != 0; }

    /// The frames as read, when the pixels still fit the description they were read
    /// with and the transfer syntax is that of the file; else null.
    const FramesAsRead* GetFramesAsRead(const DcsString& strTransferSyntax) const;

    Volume m_Volume;
    DcsString m_strVR;
    std::uint16_t m_nBitsAllocated;
    std::uint16_t m_nBitsStored;
    std::uint16_t m_nHighBit;
    std::uint16_t m_nColumns;
    std::uint16_t m_nRows;
    std::uint32_t m_nNumberOfFrames;
    std::uint32_t m_nSamplesPerPixel;
    std::uint16_t m_nPlanarConfiguration;
    bool m_bUnsigned;
    std::shared_ptr<const FramesAsRead> m_pAsRead; ///< shared by copies (read only)

private:
    void CopyDescription(const ImplAttributePixelData& impl);
};

/// Hands slice blocks to a volume during one read. With a memory manager every block
/// comes from IMemoryManager::Allocate and the volume takes the manager and its slice
/// policy; without one the blocks are the toolkit's own and the volume owns them. When a
/// manager that keeps its blocks declines an allocation, the toolkit's block cannot be
/// referred to by a volume that does not own its slices: the volume then switches to
/// slices of its own (the slices so far are copied, the manager's blocks given back).
class PixelSliceSink
{
public:
    PixelSliceSink(Volume& vol, IMemoryManager* pMemMgr);

    /// Without a memory manager: the next nCount slice blocks of nPartSize bytes are the
    /// parts of one block, in order (the volume is then one array), each written whole
    /// right after NewBlock gives it: the pages are mapped a few MiB at a time as the
    /// parts reach them. Quietly nothing when the block cannot be had (the slices are
    /// then allocated one by one).
    void ReserveParts(std::uint64_t nPartSize, std::uint32_t nCount);
    /// ReserveParts for a stream that produces its bytes on demand: the parts are
    /// written through GetParts().Room before any is taken, and the block's memory is
    /// mapped only as far as Room asks (a small block is had whole). False,
    /// nothing reserved, with a memory manager or where no such block can be had.
    bool ReservePartsGrowing(std::uint64_t nPartSize, std::uint32_t nCount);
    /// The reserved block (its parts are written through Room before they are taken).
    PixelBlockParts& GetParts() { return m_Parts; }
    /// A block of at least nSize bytes for one slice.
    bool NewBlock(MemoryBuffer& block, std::uint64_t nSize);
    /// Appends the block as a slice of nWidth x nHeight elements; a block the volume
    /// refused goes back to the manager it came from.
    bool Append(MemoryBuffer& block, std::uint32_t nWidth, std::uint32_t nHeight);
    /// Copies nSize bytes into a new block and appends it.
    bool AppendCopy(const unsigned char* pData, std::uint64_t nSize, std::uint32_t nWidth, std::uint32_t nHeight);
    /// The manager slices come from (null when there is none, or after a switch).
    IMemoryManager* GetManager() const { return m_pMemMgr; }

private:
    bool SwitchToOwnMemory();

    Volume& m_Volume;
    IMemoryManager* m_pMemMgr;
    bool m_bOwns;
    PixelBlockParts m_Parts;
    std::uint32_t m_nNextPart = 0;
};

/// Checks that pixels of nWidth x nHeight x nDepth elements in the given slice layout can be
/// described by the 16-bit Rows, Columns and Number of Frames: the columns (the width, divided
/// by the samples per pixel when the samples are interleaved), the rows and the frames (the
/// whole frames of the depth when the samples are planar) must each fit 65535, and the width
/// of interleaved samples must be a whole number of pixels. False with an error for the tag
/// otherwise.
bool CheckPixelLayout(std::uint64_t nWidth, std::uint64_t nHeight, std::uint64_t nDepth, std::uint32_t nSamplesPerPixel,
                      std::uint16_t nPlanarConfiguration, const DcsString& strVR, const Tag& tag, ErrorLog& errorlog);

/// Empties a buffer: a block of the manager that the buffer does not own goes back to it.
void ReleasePixelBlock(MemoryBuffer& block, IMemoryManager* pMemMgr);

/// Byte-swaps n 16-bit words in place.
void SwapWords16(unsigned char* p, std::uint64_t nWords);

} // namespace ZORVA

#endif
