// JPEG 2000 adapter over OpenJPEG's 2.x stream interface.
#include "dicosfile/codecs/J2kBackend.h"

#include <openjpeg.h>

#include <cstring>
#include <limits>

namespace ZORVA {
namespace J2kBackend {

namespace {

const OPJ_SIZE_T kStreamChunk = 64 * 1024;

void SilentHandler(const char*, void*)
{
}

struct MemoryStream
{
    const unsigned char* pData;
    std::uint64_t nSize;
    std::uint64_t nPos;
};

OPJ_SIZE_T StreamRead(void* pBuffer, OPJ_SIZE_T nBytes, void* pUser)
{
    MemoryStream* pStream = static_cast<MemoryStream*>(pUser);
    if (pStream->nPos >= pStream->nSize)
        return static_cast<OPJ_SIZE_T>(-1);
    std::uint64_t nTake = pStream->nSize - pStream->nPos;
    if (nTake > nBytes)
        nTake = nBytes;
    std::memcpy(pBuffer, pStream->pData + pStream->nPos, static_cast<size_t>(nTake));
    pStream->nPos += nTake;
    return static_cast<OPJ_SIZE_T>(nTake);
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T nBytes, void* pUser)
{
    MemoryStream* pStream = static_cast<MemoryStream*>(pUser);
    if (nBytes < 0) {
        const std::uint64_t nBack = static_cast<std::uint64_t>(-(nBytes + 1)) + 1;
        if (nBack > pStream->nPos)
            return -1;
        pStream->nPos -= nBack;
        return nBytes;
    }
    std::uint64_t nSkip = pStream->nSize - pStream->nPos;
    if (nSkip > static_cast<std::uint64_t>(nBytes))
        nSkip = static_cast<std::uint64_t>(nBytes);
    pStream->nPos += nSkip;
    return static_cast<OPJ_OFF_T>(nSkip);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T nPos, void* pUser)
{
    MemoryStream* pStream = static_cast<MemoryStream*>(pUser);
    if (nPos < 0 || static_cast<std::uint64_t>(nPos) > pStream->nSize)
        return OPJ_FALSE;
    pStream->nPos = static_cast<std::uint64_t>(nPos);
    return OPJ_TRUE;
}

// Owners of the library objects.
struct CodecHolder
{
    opj_codec_t* p = nullptr;
    ~CodecHolder() { if (p) opj_destroy_codec(p); }
};
struct StreamHolder
{
    opj_stream_t* p = nullptr;
    ~StreamHolder() { if (p) opj_stream_destroy(p); }
};
struct ImageHolder
{
    opj_image_t* p = nullptr;
    ~ImageHolder() { if (p) opj_image_destroy(p); }
};

// Writes the components interleaved. Into signed cells, the values of a component coded
// unsigned are nBitsStored-bit two's complement numbers: their low bits are sign-extended.
template <typename T>
void Interleave(const opj_image_t* pImage, std::uint64_t nPixels, unsigned char* pOutput, std::uint32_t nBitsStored)
{
    const std::uint32_t nComponents = pImage->numcomps;
    const OPJ_INT32 nMin = static_cast<OPJ_INT32>(std::numeric_limits<T>::min());
    const OPJ_INT32 nMax = static_cast<OPJ_INT32>(std::numeric_limits<T>::max());
    const std::uint32_t nMask = (1u << nBitsStored) - 1u;
    const std::uint32_t nSignBit = 1u << (nBitsStored - 1u);
    T* pOut = reinterpret_cast<T*>(pOutput);
    for (std::uint32_t c = 0; c < nComponents; ++c) {
        const OPJ_INT32* pIn = pImage->comps[c].data;
        const bool bExtend = std::numeric_limits<T>::is_signed && pImage->comps[c].sgnd == 0;
        T* pDest = pOut + c;
        for (std::uint64_t i = 0; i < nPixels; ++i) {
            OPJ_INT32 v = pIn[i];
            if (bExtend) {
                const std::uint32_t nBits = static_cast<std::uint32_t>(v) & nMask;
                v = (nBits & nSignBit) ? static_cast<OPJ_INT32>(nBits) - static_cast<OPJ_INT32>(nMask) - 1
                                       : static_cast<OPJ_INT32>(nBits);
            }
            v = v < nMin ? nMin : (v > nMax ? nMax : v);
            pDest[i * nComponents] = static_cast<T>(v);
        }
    }
}

bool ComponentsMatch(const opj_image_t* pImage, const DecodeRequest& request, bool bDecoded)
{
    if (pImage == nullptr || pImage->numcomps != request.nComponents || pImage->comps == nullptr)
        return false;
    for (std::uint32_t c = 0; c < pImage->numcomps; ++c) {
        const opj_image_comp_t& comp = pImage->comps[c];
        if (comp.dx != 1 || comp.dy != 1 || comp.w != request.nWidth || comp.h != request.nHeight)
            return false;
        // A component of more bits than the pixel cells hold is refused, not clamped:
        // clamping would store other pixel values than the codestream's (4095 as 255
        // in 8-bit cells) and report the frame as decoded.
        if (comp.prec < 1 || comp.prec > request.nMaxPrecision)
            return false;
        if (bDecoded && (comp.data == nullptr || comp.factor != 0))
            return false;
    }
    return true;
}

std::uint32_t ReadBigEndian16(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
}

std::uint32_t ReadBigEndian32(const unsigned char* p)
{
    return (ReadBigEndian16(p) << 16) | ReadBigEndian16(p + 2);
}

// Reads the SIZ marker segment that must follow SOC and checks the image it describes
// against the request before the library sees the codestream.
bool SizMatches(const DecodeRequest& request)
{
    const unsigned char* p = request.pData;
    if (request.nSize < 4 + 41 || ReadBigEndian16(p) != 0xFF4F || ReadBigEndian16(p + 2) != 0xFF51)
        return false;
    const std::uint32_t nLength = ReadBigEndian16(p + 4);
    const std::uint32_t nComponents = ReadBigEndian16(p + 40);
    if (nLength != 38 + 3 * nComponents || 4 + static_cast<std::uint64_t>(nLength) > request.nSize)
        return false;
    if (nComponents != request.nComponents)
        return false;
    const std::uint32_t nX = ReadBigEndian32(p + 8), nY = ReadBigEndian32(p + 12);
    const std::uint32_t nX0 = ReadBigEndian32(p + 16), nY0 = ReadBigEndian32(p + 20);
    if (nX <= nX0 || nY <= nY0 || nX - nX0 != request.nWidth || nY - nY0 != request.nHeight)
        return false;
    if (ReadBigEndian32(p + 24) == 0 || ReadBigEndian32(p + 28) == 0)
        return false; // tile size
    for (std::uint32_t c = 0; c < nComponents; ++c) {
        const unsigned char* pComponent = p + 42 + 3 * c;
        const std::uint32_t nPrecision = (pComponent[0] & 0x7Fu) + 1;
        // Refused rather than clamped, for the reason given in ComponentsMatch.
        if (nPrecision > request.nMaxPrecision || pComponent[1] != 1 || pComponent[2] != 1)
            return false;
    }
    return true;
}

// True when the code-block style byte of a COD or COC segment selects the
// high-throughput block coder (bit 6).
bool IsHighThroughputStyle(unsigned char nStyle)
{
    return (nStyle & 0x40u) != 0;
}

// The end of a last tile-part that runs to the EOC marker (Psot 0), its data starting at
// nPos: just after the first EOC marker there (coded data hold no marker code from 0xFF90
// up), or nSize when there is none.
std::uint64_t EndOfLastTilePart(const unsigned char* p, std::uint64_t nPos, std::uint64_t nSize)
{
    while (nPos < nSize) {
        const void* pFound = std::memchr(p + nPos, 0xFF, static_cast<size_t>(nSize - nPos));
        if (pFound == nullptr)
            break;
        nPos = static_cast<std::uint64_t>(static_cast<const unsigned char*>(pFound) - p);
        if (nPos + 1 < nSize && p[nPos + 1] == 0xD9)
            return nPos + 2;
        ++nPos;
    }
    return nSize;
}

// Walks the marker segments of the main header and of every tile-part header and
// answers false for a codestream the decoder must not see: one that uses the
// high-throughput block coder (a CAP segment, Rsiz bit 14, or a COD/COC code-block
// style with bit 6; HTJ2K has its own transfer syntaxes and the library's decoder of
// it aborts the process on some damaged streams) or whose header segments are cut
// short or malformed. An EOC marker ends the walk only after at least one tile-part
// (the library reads on past an EOC in a header, so one there would hide what follows).
// Tile data itself is not inspected; a last tile-part that runs past the end is left
// to the library. nEnd receives where the codestream ends: just after its EOC marker
// (the walk steps over tile-parts by their lengths; the data of one of length 0 run to
// the marker), or nSize when none is found.
bool HeadersArePartOne(const DecodeRequest& request, std::uint64_t& nEnd)
{
    const unsigned char* p = request.pData;
    const std::uint64_t nSize = request.nSize;
    nEnd = nSize;
    // SOC and SIZ were checked by SizMatches.
    if ((ReadBigEndian16(p + 6) & 0x4000u) != 0)
        return false;
    const std::uint32_t nComponents = ReadBigEndian16(p + 40);
    const std::uint64_t nComponentIndexBytes = nComponents < 257 ? 1 : 2;
    std::uint64_t nPos = 4 + ReadBigEndian16(p + 4);
    bool bInTilePartHeader = false;
    bool bSeenTilePart = false;
    std::uint64_t nTilePartEnd = 0; // 0: the tile-part runs to the end of the codestream
    while (nPos + 2 <= nSize) {
        const std::uint32_t nMarker = ReadBigEndian16(p + nPos);
        if (nMarker == 0xFFD9) { // EOC
            nEnd = nPos + 2;
            return bSeenTilePart && !bInTilePartHeader;
        }
        if (nMarker == 0xFF93) { // SOD: tile data follows
            if (!bInTilePartHeader)
                return false;
            bSeenTilePart = true;
            if (nTilePartEnd == 0) {
                nEnd = EndOfLastTilePart(p, nPos + 2, nSize);
                return true;
            }
            if (nTilePartEnd <= nPos + 2)
                return false;
            nPos = nTilePartEnd;
            bInTilePartHeader = false;
            continue;
        }
        if ((nMarker & 0xFF00u) != 0xFF00u || nMarker < 0xFF40u)
            return false;
        if (nPos + 4 > nSize)
            return false;
        const std::uint64_t nLength = ReadBigEndian16(p + nPos + 2);
        if (nLength < 2 || nPos + 2 + nLength > nSize)
            return false;
        const unsigned char* pSegment = p + nPos + 4; // after marker and length
        switch (nMarker) {
        case 0xFF50: // CAP: Part 15 capabilities
            return false;
        case 0xFF52: // COD: Scod, SGcod (4), levels, xcb, ycb, style
            if (nLength < 2 + 1 + 4 + 4 || IsHighThroughputStyle(pSegment[1 + 4 + 3]))
                return false;
            break;
        case 0xFF53: // COC: Ccoc, Scoc, levels, xcb, ycb, style
            if (nLength < 2 + nComponentIndexBytes + 1 + 4 ||
                IsHighThroughputStyle(pSegment[nComponentIndexBytes + 1 + 3]))
                return false;
            break;
        case 0xFF90: { // SOT: Isot (2), Psot (4), TPsot, TNsot
            if (nLength != 10)
                return false;
            const std::uint64_t nPsot = ReadBigEndian32(pSegment + 2);
            if (nPsot != 0 && nPsot < 2 + 10 + 2)
                return false;
            nTilePartEnd = nPsot == 0 ? 0 : nPos + nPsot;
            bInTilePartHeader = true;
            break;
        }
        default:
            break;
        }
        nPos += 2 + nLength;
    }
    // Headers cut short, or a tile-part that runs past the end: the library decides.
    return !bInTilePartHeader;
}

const unsigned char g_jp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};

std::uint64_t ReadBigEndian64(const unsigned char* p)
{
    return (static_cast<std::uint64_t>(ReadBigEndian32(p)) << 32) | ReadBigEndian32(p + 4);
}

// Walks the boxes of a JP2 file to its first contiguous codestream box ('jp2c') and
// answers the codestream's place. False when a box before it is malformed or runs past
// the end, or when there is none.
bool FindJp2Codestream(const unsigned char* p, std::uint64_t nSize, std::uint64_t& nOffset, std::uint64_t& nLength)
{
    if (!IsJp2File(p, nSize))
        return false;
    std::uint64_t nPos = sizeof(g_jp2Signature);
    while (nSize - nPos >= 8) {
        std::uint64_t nBox = ReadBigEndian32(p + nPos);
        const std::uint32_t nType = ReadBigEndian32(p + nPos + 4);
        std::uint64_t nHeader = 8;
        if (nBox == 1) { // a 64-bit length follows the type
            if (nSize - nPos < 16)
                return false;
            nBox = ReadBigEndian64(p + nPos + 8);
            nHeader = 16;
        } else if (nBox == 0) { // the last box: to the end of the data
            nBox = nSize - nPos;
        }
        if (nBox < nHeader || nBox > nSize - nPos)
            return false;
        if (nType == 0x6A703263u) { // 'jp2c'
            nOffset = nPos + nHeader;
            nLength = nBox - nHeader;
            return true;
        }
        nPos += nBox;
    }
    return false;
}

} // namespace

bool IsJp2File(const unsigned char* pData, std::uint64_t nSize)
{
    return pData != nullptr && nSize >= sizeof(g_jp2Signature) &&
           std::memcmp(pData, g_jp2Signature, sizeof(g_jp2Signature)) == 0;
}

bool Decode(DecodeRequest& request)
{
    request.nEnd = request.nSize;
    if (request.pData == nullptr || request.nSize == 0 || request.pfnAllocate == nullptr)
        return false;
    if (request.nWidth == 0 || request.nHeight == 0 || request.nComponents == 0 || request.nMaxPrecision == 0 ||
        (request.nBytesPerSample != 1 && request.nBytesPerSample != 2))
        return false;
    const std::uint32_t nBitsStored =
        request.nBitsStored == 0 || request.nBitsStored > request.nMaxPrecision ? request.nMaxPrecision
                                                                                : request.nBitsStored;
    if (nBitsStored > 16)
        return false;

    // A JP2 file is checked by the codestream in its codestream box; the library reads the
    // boxes itself.
    const bool bJp2 = IsJp2File(request.pData, request.nSize);
    DecodeRequest codestream = request;
    std::uint64_t nOffset = 0;
    if (bJp2) {
        std::uint64_t nLength = 0;
        if (!FindJp2Codestream(request.pData, request.nSize, nOffset, nLength))
            return false;
        codestream.pData = request.pData + nOffset;
        codestream.nSize = nLength;
    }
    std::uint64_t nEnd = 0;
    if (!SizMatches(codestream) || !HeadersArePartOne(codestream, nEnd))
        return false;

    CodecHolder codec;
    codec.p = opj_create_decompress(bJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (codec.p == nullptr)
        return false;
    opj_set_info_handler(codec.p, SilentHandler, nullptr);
    opj_set_warning_handler(codec.p, SilentHandler, nullptr);
    opj_set_error_handler(codec.p, SilentHandler, nullptr);

    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // The components as coded: the data set describes them, not a JP2 palette or
    // channel definition (which could also change the component count).
    parameters.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
    if (!opj_setup_decoder(codec.p, &parameters))
        return false;
    // A codestream cut short is an error, not a partial image.
    opj_decoder_set_strict_mode(codec.p, OPJ_TRUE);

    MemoryStream memory = {request.pData, request.nSize, 0};
    StreamHolder stream;
    // The stream's own buffer serves the marker segments; reads larger than it (the tile
    // data) go straight into the library's tile buffer. A buffer the size of the codestream
    // would be one more copy of it per decoding thread.
    const OPJ_SIZE_T nChunk = request.nSize < kStreamChunk ? static_cast<OPJ_SIZE_T>(request.nSize) : kStreamChunk;
    stream.p = opj_stream_create(nChunk, OPJ_TRUE);
    if (stream.p == nullptr)
        return false;
    opj_stream_set_user_data(stream.p, &memory, nullptr);
    opj_stream_set_user_data_length(stream.p, request.nSize);
    opj_stream_set_read_function(stream.p, StreamRead);
    opj_stream_set_skip_function(stream.p, StreamSkip);
    opj_stream_set_seek_function(stream.p, StreamSeek);

    ImageHolder image;
    if (!opj_read_header(stream.p, codec.p, &image.p))
        return false;
    // The image size comes from the caller, not the codestream: check before decoding.
    if (!ComponentsMatch(image.p, request, false))
        return false;
    if (!opj_decode(codec.p, stream.p, image.p) || !opj_end_decompress(codec.p, stream.p))
        return false;
    if (!ComponentsMatch(image.p, request, true))
        return false;

    const std::uint64_t nPixels = static_cast<std::uint64_t>(request.nWidth) * request.nHeight;
    const std::uint64_t nBytes = nPixels * request.nComponents * request.nBytesPerSample;
    unsigned char* pOutput = request.pfnAllocate(request.pAllocateContext, nBytes);
    if (pOutput == nullptr)
        return false;
    if (request.nBytesPerSample == 1) {
        if (request.bSigned)
            Interleave<std::int8_t>(image.p, nPixels, pOutput, nBitsStored);
        else
            Interleave<std::uint8_t>(image.p, nPixels, pOutput, nBitsStored);
    } else {
        if (request.bSigned)
            Interleave<std::int16_t>(image.p, nPixels, pOutput, nBitsStored);
        else
            Interleave<std::uint16_t>(image.p, nPixels, pOutput, nBitsStored);
    }
    // Of a JP2 file, what follows the codestream (the rest of its box, further boxes)
    // counts as after it.
    request.nEnd = nOffset + nEnd;
    return true;
}

} // namespace J2kBackend
} // namespace ZORVA
