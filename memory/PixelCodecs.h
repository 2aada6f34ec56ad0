// The frame codecs of the encapsulated transfer syntaxes, seen from the pixel data
// reader and writer: one interface (PixelCodec) that each codec implements, and one
// table of the installed codecs that answers "the codec for this transfer syntax".
// The codecs themselves sit above this layer; the file layer installs its table when
// the program starts. Until then the table is empty, so a compressed frame fails to
// decode or encode instead of being read as something else.
#ifndef ZORVA_MEMORY_PIXELCODECS_H
#define ZORVA_MEMORY_PIXELCODECS_H

#include <cstddef>
#include <cstdint>

#include "core/TransferSyntaxTable.h"

namespace ZORVA {

class MemoryBuffer;
class IMemoryManager;
struct PixelDescription;

/// How the components of a three-component JPEG frame are delivered. The JPEG stream does
/// not say reliably whether its components are RGB or YCbCr (markers are optional and
/// writers differ), so the data set's Photometric Interpretation decides.
enum JPEG_COLOUR_RULE
{
    enumJpegColourDefault = 0,  ///< lossless frames as coded; lossy frames by their markers
                                ///< (JFIF, Adobe, component ids): YCbCr becomes RGB
    enumJpegColourAsCoded = 1,  ///< never converted (RGB and every interpretation but YCbCr)
    enumJpegColourYbrToRgb = 2  ///< the components are YCbCr (YBR_FULL, YBR_FULL_422):
                                ///< converted to RGB, lossy and lossless frames alike
};

/// What decoding one frame answered.
enum class PixelFrameStatus
{
    Ok,
    Failed,        ///< not decoded (corrupt data, another size than expected, library error)
    Precision,     ///< the frame's sample precision does not fit Bits Allocated (nPrecision)
    TooManyRows,   ///< the frame holds more rows than the image (nHeight)
    BytesAfterEnd  ///< a fragment that begins after the end of the frame's codestream
                   ///< holds more than 0x00 or 0xFF padding (nBytesAfter: the bytes
                   ///< after the end): the bytes are more than the frame
};

/// One frame to decode and what came out of it.
struct PixelFrameDecode
{
    // In.
    IMemoryManager* pMemMgr = nullptr;           ///< output block from this manager (or null)
    JPEG_COLOUR_RULE nColour = enumJpegColourDefault;
    /// The frame may hold part of the image's rows (a frame split across fragments).
    bool bPartialRows = false;
    /// Where the frame's second and later fragments begin within its bytes, rising (none:
    /// the bytes are one fragment). Only a fragment that begins at or after the end of the
    /// codestream is examined for what follows it.
    const std::uint64_t* pFragmentStarts = nullptr;
    std::size_t nFragmentStarts = 0;
    // In-out: the size expected (0 = any), the frame's size once its header was read.
    std::uint32_t nWidth = 0;
    std::uint32_t nHeight = 0;
    std::uint32_t nSamples = 0;
    // Out.
    bool bFromManager = false;     ///< the output block came from pMemMgr
    bool bConvertedToRgb = false;  ///< YCbCr components were converted to RGB
    std::uint32_t nPrecision = 0;  ///< the sample precision found (PixelFrameStatus::Precision)
    std::uint64_t nBytesAfter = 0; ///< the bytes after the codestream's end (PixelFrameStatus::BytesAfterEnd)
};

/// A codec of one or more codec families of the transfer-syntax table. Implementations
/// do not log: the pixel data code reports its own messages from the answers. Hostile
/// input gives a failure, never an overread or an allocation beyond the image's size.
class PixelCodec
{
public:
    virtual ~PixelCodec() = default;

    /// A short readable name ("JPEG", "RLE", ...).
    virtual const char* GetName() const = 0;
    /// True when the codec decodes (and, for writable syntaxes, encodes) the pixel data
    /// of transfer syntaxes of this family.
    virtual bool Handles(TransferSyntaxCodec nFamily) const = 0;
    /// True when a fragment starting with these bytes opens a new codestream; a fragment
    /// that does not continues the frame of the fragment before it.
    virtual bool StartsFrame(const unsigned char* pData, std::uint64_t nSize) const = 0;
    /// Decodes the first nInSize bytes of in into out: pixel-interleaved samples in host
    /// byte order, one byte per sample up to 8 bits allocated, else two. The output may be
    /// larger than the image when it already held a larger block. The bytes must be the
    /// frame: a codec whose codestreams have an end marker answers BytesAfterEnd when a
    /// fragment that begins at or after that end holds a byte other than 0x00 or 0xFF (the
    /// output then goes back as on any failure). What follows the end marker within the
    /// fragment that holds it is the writer's (padding, most often) and is not examined.
    virtual PixelFrameStatus DecodeFrame(const MemoryBuffer& in, std::uint64_t nInSize,
                                         const PixelDescription& description, PixelFrameDecode& frame,
                                         MemoryBuffer& out) const = 0;
    /// Encodes one frame of pixel-interleaved samples of the description into out (a
    /// stream of exactly its length); out is untouched on failure.
    virtual bool EncodeFrame(const MemoryBuffer& frame, const PixelDescription& description,
                             MemoryBuffer& out) const = 0;
};

/// The installed codecs: a list of codecs, asked in order.
struct PixelCodecTable
{
    const PixelCodec* const* ppCodecs = nullptr;
    std::size_t nCount = 0;

    /// The first codec handling the family; null when none does (and for None).
    const PixelCodec* Find(TransferSyntaxCodec nFamily) const;
    /// The codec of a transfer syntax; null for a native syntax or when none is installed.
    const PixelCodec* Find(const TransferSyntaxInfo& syntax) const { return Find(syntax.codec); }
};

/// The installed codecs (never null: an empty table before any is installed).
const PixelCodecTable& GetPixelCodecs();
/// Installs a table (kept, not copied; null puts the empty table back). Any thread may read
/// the table; install it before frames are decoded.
void SetPixelCodecs(const PixelCodecTable* pTable);

} // namespace ZORVA

#endif
