// The toolkit's frame codecs behind the PixelCodec interface (JPEG, JPEG 2000, RLE)
// and the one list of them that the file layer installs.
#include "dicosfile/codecs/Codecs.h"

#include <algorithm>
#include <cstring>

#include "memory/PixelDescription.h"

namespace ZORVA {

namespace {

// The number of lines in the first JPEG frame header; false when none is found.
bool JpegFrameHeight(const unsigned char* p, std::uint64_t n, std::uint32_t& nHeight)
{
    std::uint64_t i = 0;
    while (i + 1 < n) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const unsigned char m = p[i + 1];
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0x01 || m == 0x00 || (m >= 0xD0 && m <= 0xD9)) {
            i += 2;
            continue;
        }
        if (i + 3 >= n) return false;
        const std::uint32_t nSegment = (std::uint32_t(p[i + 2]) << 8) | p[i + 3];
        const bool bSof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (bSof) {
            if (i + 6 >= n) return false;
            nHeight = (std::uint32_t(p[i + 5]) << 8) | p[i + 6];
            return true;
        }
        i += 2 + nSegment;
    }
    return false;
}

// The decoders take a 32-bit byte count.
bool FitsDecoder(const MemoryBuffer& in, std::uint64_t nInSize)
{
    return nInSize <= 0xFFFFFFFEull && nInSize <= in.GetSize();
}

// A decoded frame whose codestream ends at nEnd of the nInSize bytes given. What follows
// the end in the fragment that holds it is left alone: writers pad a fragment to an even
// length with 0x00 or 0xFF (a JPEG fill byte), and other readers ignore whatever is there.
// A fragment that begins at or after the end holds no byte of the codestream: unless it is
// all 0x00 or 0xFF padding, it is more than the frame (an item whose start marker was
// damaged, joined onto the frame before it, or garbage), which the decoder passed over:
// the frame then does not decode.
PixelFrameStatus CheckEnd(const MemoryBuffer& in, std::uint64_t nEnd, std::uint64_t nInSize, PixelFrameDecode& f)
{
    f.nBytesAfter = 0;
    if (nEnd >= nInSize || f.nFragmentStarts == 0) return PixelFrameStatus::Ok;
    const std::uint64_t* pLast = f.pFragmentStarts + f.nFragmentStarts;
    const std::uint64_t* pSkipped = std::lower_bound(f.pFragmentStarts, pLast, nEnd);
    if (pSkipped == pLast) return PixelFrameStatus::Ok;
    const unsigned char* p = in.GetData();
    for (std::uint64_t i = *pSkipped; i < nInSize; ++i) {
        if (p[i] != 0x00 && p[i] != 0xFF) {
            f.nBytesAfter = nInSize - nEnd;
            return PixelFrameStatus::BytesAfterEnd;
        }
    }
    return PixelFrameStatus::Ok;
}

class JpegPixelCodec final : public PixelCodec
{
public:
    const char* GetName() const override { return "JPEG"; }
    bool Handles(TransferSyntaxCodec nFamily) const override { return nFamily == TransferSyntaxCodec::JPEG; }
    bool StartsFrame(const unsigned char* p, std::uint64_t n) const override
    {
        return n >= 2 && p[0] == 0xFF && p[1] == 0xD8; // SOI
    }
    PixelFrameStatus DecodeFrame(const MemoryBuffer& in, std::uint64_t nInSize, const PixelDescription& d,
                                 PixelFrameDecode& f, MemoryBuffer& out) const override
    {
        f.bFromManager = false;
        f.bConvertedToRgb = false;
        if (!FitsDecoder(in, nInSize)) return PixelFrameStatus::Failed;
        const std::uint32_t nSize = static_cast<std::uint32_t>(nInSize);
        if (f.bPartialRows) {
            // A fragment may hold part of a frame, never more than a frame: its height is
            // checked before the decoder sizes its output.
            std::uint32_t nHeaderHeight = 0;
            if (JpegFrameHeight(in.GetData(), nSize, nHeaderHeight) && nHeaderHeight > d.nRows) {
                f.nHeight = nHeaderHeight;
                return PixelFrameStatus::TooManyRows;
            }
            f.nHeight = nHeaderHeight == d.nRows ? d.nRows : 0;
        }
        std::uint32_t nPrecision = d.nBitsAllocated;
        GetJPEGSamplePrecision(nPrecision, in.GetData(), nSize);
        // The decoded cell must be the volume's element size.
        if ((nPrecision <= 8) != (d.nBitsAllocated == 8)) {
            f.nPrecision = nPrecision;
            return PixelFrameStatus::Precision;
        }
        const bool b12 = nPrecision >= 9 && nPrecision <= 12;
        const auto pfn = nPrecision < 9 ? DecodeJPEG8BitColour : (b12 ? DecodeJPEG12BitColour : DecodeJPEG16BitColour);
        bool bConverted = false;
        std::uint64_t nEnd = nSize;
        const bool bOk =
            pfn(in, nSize, out, f.nWidth, f.nHeight, f.nSamples, f.pMemMgr, f.nColour, bConverted, &nEnd);
        f.bConvertedToRgb = bConverted;
        // The 12-bit decoder allocates its own output.
        f.bFromManager = f.pMemMgr != nullptr && !b12;
        return bOk ? CheckEnd(in, nEnd, nSize, f) : PixelFrameStatus::Failed;
    }
    bool EncodeFrame(const MemoryBuffer& frame, const PixelDescription& d, MemoryBuffer& out) const override
    {
        if (d.nBitsAllocated == 8) return EncodeJPEGLossless8Bit(frame, d.nColumns, d.nRows, d.nSamplesPerPixel, out);
        if (d.nBitsAllocated == 16) return EncodeJPEGLossless16Bit(frame, d.nColumns, d.nRows, d.nSamplesPerPixel, out);
        return false;
    }
};

class Jpeg2000PixelCodec final : public PixelCodec
{
public:
    const char* GetName() const override { return "JPEG 2000"; }
    bool Handles(TransferSyntaxCodec nFamily) const override
    {
        return nFamily == TransferSyntaxCodec::JPEG2000 || nFamily == TransferSyntaxCodec::JPIP;
    }
    bool StartsFrame(const unsigned char* p, std::uint64_t n) const override
    {
        // SOC followed by SIZ, or the JP2 signature box.
        static const unsigned char jp2[8] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20};
        return (n >= 4 && p[0] == 0xFF && p[1] == 0x4F && p[2] == 0xFF && p[3] == 0x51) ||
               (n >= 8 && std::memcmp(p, jp2, 8) == 0);
    }
    PixelFrameStatus DecodeFrame(const MemoryBuffer& in, std::uint64_t nInSize, const PixelDescription& d,
                                 PixelFrameDecode& f, MemoryBuffer& out) const override
    {
        f.bConvertedToRgb = false;
        f.bFromManager = f.pMemMgr != nullptr;
        f.nWidth = d.nColumns;
        f.nHeight = d.nRows;
        f.nSamples = d.nSamplesPerPixel;
        if (!FitsDecoder(in, nInSize)) return PixelFrameStatus::Failed;
        std::uint64_t nEnd = nInSize;
        return DecodeJPEG2000BitsStored(in, static_cast<std::uint32_t>(nInSize), out, d.nColumns, d.nRows,
                                        d.nSamplesPerPixel, !d.bUnsigned, d.nBitsAllocated, d.nBitsStored, f.pMemMgr,
                                        &nEnd)
                   ? CheckEnd(in, nEnd, nInSize, f)
                   : PixelFrameStatus::Failed;
    }
    bool EncodeFrame(const MemoryBuffer&, const PixelDescription&, MemoryBuffer&) const override
    {
        return false; // JPEG 2000 is read only
    }
};

class RlePixelCodec final : public PixelCodec
{
public:
    const char* GetName() const override { return "RLE"; }
    bool Handles(TransferSyntaxCodec nFamily) const override { return nFamily == TransferSyntaxCodec::RLE; }
    bool StartsFrame(const unsigned char*, std::uint64_t) const override
    {
        return true; // one fragment, one frame
    }
    PixelFrameStatus DecodeFrame(const MemoryBuffer& in, std::uint64_t nInSize, const PixelDescription& d,
                                 PixelFrameDecode& f, MemoryBuffer& out) const override
    {
        f.bConvertedToRgb = false;
        f.bFromManager = f.pMemMgr != nullptr;
        f.nWidth = d.nColumns;
        f.nHeight = d.nRows;
        f.nSamples = d.nSamplesPerPixel;
        if (!FitsDecoder(in, nInSize)) return PixelFrameStatus::Failed;
        return DecodeRLE(in, static_cast<std::uint32_t>(nInSize), out, d.nColumns, d.nRows, d.nSamplesPerPixel,
                         !d.bUnsigned, d.nBitsAllocated, f.pMemMgr)
                   ? PixelFrameStatus::Ok
                   : PixelFrameStatus::Failed;
    }
    bool EncodeFrame(const MemoryBuffer& frame, const PixelDescription& d, MemoryBuffer& out) const override
    {
        if (d.nBitsAllocated != 8 && d.nBitsAllocated != 16) return false;
        return EncodeRLE(frame, d.nColumns, d.nRows, d.nSamplesPerPixel, d.nBitsAllocated / 8u, out);
    }
};

} // namespace

const PixelCodecTable& ToolkitPixelCodecs()
{
    static const JpegPixelCodec jpeg;
    static const Jpeg2000PixelCodec jpeg2000;
    static const RlePixelCodec rle;
    static const PixelCodec* const codecs[] = {&jpeg, &jpeg2000, &rle};
    static const PixelCodecTable table = [] {
        PixelCodecTable t;
        t.ppCodecs = codecs;
        t.nCount = sizeof(codecs) / sizeof(codecs[0]);
        return t;
    }();
    return table;
}

} // namespace ZORVA
