// The frame codecs the pixel data reader and writer call (JPEG, JPEG 2000, RLE), as
// one table of functions. The codecs themselves sit above this layer; the file layer
// installs them when the program starts. Until then every entry answers false, so a
// compressed frame fails to decode or encode instead of being read as something else.
#ifndef ZORVA_MEMORY_PIXELCODECS_H
#define ZORVA_MEMORY_PIXELCODECS_H

#include <cstdint>

namespace ZORVA {

class MemoryBuffer;
class IMemoryManager;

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

/// The codec entry points, with the contracts of the functions of the same names in
/// dicosfile/codecs/Codecs.h.
struct PixelCodecTable
{
    typedef bool (*JpegDecoder)(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint32_t&, std::uint32_t&,
                                std::uint32_t&, IMemoryManager*, JPEG_COLOUR_RULE, bool&);
    typedef bool (*PrecisionScan)(std::uint32_t&, const std::uint8_t*, std::uint64_t);
    typedef bool (*ImageDecoder)(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint16_t, std::uint16_t,
                                 std::uint32_t, bool, std::uint32_t, IMemoryManager*);
    typedef bool (*Jpeg2000Decoder)(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint16_t, std::uint16_t,
                                    std::uint32_t, bool, std::uint32_t, std::uint32_t, IMemoryManager*);
    typedef bool (*JpegEncoder)(const MemoryBuffer&, std::uint16_t, std::uint16_t, std::uint32_t, MemoryBuffer&);
    typedef bool (*RleEncoder)(const MemoryBuffer&, std::uint16_t, std::uint16_t, std::uint32_t, std::uint32_t,
                               MemoryBuffer&);

    JpegDecoder pfnDecodeJpeg8;          ///< DecodeJPEG8BitColour
    JpegDecoder pfnDecodeJpeg12;         ///< DecodeJPEG12BitColour
    JpegDecoder pfnDecodeJpeg16;         ///< DecodeJPEG16BitColour
    PrecisionScan pfnJpegPrecision;      ///< GetJPEGSamplePrecision
    ImageDecoder pfnDecodeJpeg2000;      ///< DecodeJPEG2000
    Jpeg2000Decoder pfnDecodeJpeg2000BitsStored;  ///< DecodeJPEG2000BitsStored
    ImageDecoder pfnDecodeRle;           ///< DecodeRLE
    JpegEncoder pfnEncodeJpegLossless8;  ///< EncodeJPEGLossless8Bit
    JpegEncoder pfnEncodeJpegLossless16; ///< EncodeJPEGLossless16Bit
    RleEncoder pfnEncodeRle;             ///< EncodeRLE
};

/// The installed codecs (never null: a table whose entries answer false before any is installed).
const PixelCodecTable& GetPixelCodecs();
/// Installs a table (kept, not copied; null puts the refusing table back). Any thread may read
/// the table; install it before frames are decoded.
void SetPixelCodecs(const PixelCodecTable* pTable);

} // namespace ZORVA

#endif
