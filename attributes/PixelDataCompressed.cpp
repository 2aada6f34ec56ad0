// Reading compressed Pixel Data (JPEG, JPEG 2000, RLE): one image of defined
// length, or encapsulated fragments up to the sequence delimitation item.

#include <cinttypes>
#include <cstring>
#include <deque>

#include "attributes/AttributePixelDataImpl.h"
#include "core/ErrorLog.h"
#include "core/IFile.h"
#include "memory/PixelCodecs.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

namespace {

const Tag g_tagPixel(0x7FE0, 0x0010);
const std::uint64_t g_nUndefined = 0xFFFFFFFFull;

// Only for messages: on a stream that inflates on demand this inflates to its end.
std::uint64_t BytesLeft(IFile& file)
{
    const std::uint64_t nPos = file.GetCurrentPosition();
    const std::uint64_t nSize = file.GetSize();
    return nPos < nSize ? nSize - nPos : 0;
}

// Reads nLength bytes into buf (grown, never shrunk), after checking them against the stream.
bool ReadBytes(IFile& file, MemoryBuffer& buf, std::uint64_t nLength, std::uint64_t nKeep, ErrorLog& errorlog,
               const DcsString& strVR)
{
    if (!file.HasBytesLeft(nLength)) {
        const std::uint64_t nLeft = BytesLeft(file);
        DcsString strMessage;
        FormatString(strMessage, "Compressed pixel data length (%" PRIu64 ") exceeds the bytes left in the stream (%" PRIu64 ")",
                     nLength, nLeft);
        errorlog.AddError(strVR, g_tagPixel, strMessage);
        return false;
    }
    if (buf.GetSize() < nKeep + nLength && !buf.GrowToSafe(nKeep + nLength)) {
        errorlog.AddError(strVR, g_tagPixel, DcsString("Could not allocate a buffer for the compressed pixel data"));
        return false;
    }
    if (nLength > 0 && !file.Read(buf.GetData() + nKeep, nLength)) {
        errorlog.AddError(strVR, g_tagPixel, DcsString("Could not read the compressed pixel data"));
        return false;
    }
    return true;
}

// True when the fragment opens a new codestream (JPEG SOI; JPEG 2000 SOC+SIZ or JP2 signature).
bool StartsCodestream(const unsigned char* p, std::uint64_t n, int nFamily)
{
    if (nFamily == 0) return n >= 2 && p[0] == 0xFF && p[1] == 0xD8;
    if (nFamily == 1) {
        static const unsigned char jp2[8] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20};
        return (n >= 4 && p[0] == 0xFF && p[1] == 0x4F && p[2] == 0xFF && p[3] == 0x51) ||
               (n >= 8 && std::memcmp(p, jp2, 8) == 0);
    }
    return true; // RLE: one fragment, one frame
}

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

struct Fragment
{
    MemoryBuffer buffer;
    std::uint64_t nSize = 0;       // decoded bytes (the block may be larger)
    bool bFromManager = false;     // the block came from the memory manager
};

} // namespace

ImplPixel::DecoderSet ImplPixel::JpegDecoders()
{
    const PixelCodecTable& codecs = GetPixelCodecs();
    DecoderSet d;
    d.pfnJpeg8 = codecs.pfnDecodeJpeg8;
    d.pfnJpeg12 = codecs.pfnDecodeJpeg12;
    d.pfnJpeg16 = codecs.pfnDecodeJpeg16;
    d.pfnImage = nullptr;
    d.pfnScan = codecs.pfnJpegPrecision;
    d.nFamily = 0;
    return d;
}

ImplPixel::DecoderSet ImplPixel::Jpeg2000Decoders()
{
    const PixelCodecTable& codecs = GetPixelCodecs();
    DecoderSet d;
    d.pfnJpeg8 = d.pfnJpeg12 = d.pfnJpeg16 = nullptr;
    d.pfnImage = codecs.pfnDecodeJpeg2000;
    d.pfnJpeg2000 = codecs.pfnDecodeJpeg2000BitsStored;
    d.pfnScan = nullptr;
    d.nFamily = 1;
    return d;
}

ImplPixel::DecoderSet ImplPixel::RleDecoders()
{
    const PixelCodecTable& codecs = GetPixelCodecs();
    DecoderSet d;
    d.pfnJpeg8 = d.pfnJpeg12 = d.pfnJpeg16 = nullptr;
    d.pfnImage = codecs.pfnDecodeRle;
    d.pfnScan = nullptr;
    d.nFamily = 2;
    return d;
}

namespace {

// Encapsulated data holds another number of whole frames than Number of Frames says.
void WarnFramesFound(const ImplPixel& impl, ErrorLog& errorlog, std::uint64_t nFound)
{
    if (nFound == impl.m_nNumberOfFrames) return;
    DcsString strMessage;
    FormatString(strMessage,
                 "Number of frames found (%d) does not match number of frames attribute (%d). Updating pixel data "
                 "to use number of frames found.",
                 int(nFound), int(impl.m_nNumberOfFrames));
    errorlog.AddWarning(impl.m_strVR, g_tagPixel, strMessage);
}

// Family entry: one image of defined length, or the basic offset table and the fragments.
bool ReadFamily(ImplPixel& impl, IFile& file, std::uint64_t nLength, ErrorLog& errorlog,
                const ImplPixel::DecoderSet& decoders, IMemoryManager* pMemMgr)
{
    // Decoded samples are whole 1- or 2-byte cells.
    if (impl.m_nBitsAllocated > 8 && impl.m_nBitsAllocated < 16) impl.m_nBitsAllocated = 16;
    if (nLength != g_nUndefined) return impl.DecodeSingleFrame(file, nLength, errorlog, decoders, pMemMgr);
    std::uint16_t nGroup = 0, nElement = 0;
    std::uint32_t nTableLength = 0;
    if (!file.Read(nGroup) || !file.Read(nElement) || !file.Read(nTableLength)) {
        errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Could not read the basic offset table item"));
        return false;
    }
    if (nGroup == 0xFFFE && nElement == 0xE0DD) {
        // The value ends where the offset table was due: no fragment, no frame.
        WarnFramesFound(impl, errorlog, 0);
        impl.m_nNumberOfFrames = 0;
        PixelSliceSink sink(impl.m_Volume, pMemMgr);
        return true;
    }
    if (!file.HasBytesLeft(nTableLength)) {
        const std::uint64_t nLeft = BytesLeft(file);
        DcsString strMessage;
        FormatString(strMessage, "Basic offset table length (%u) exceeds the bytes left in the stream (%" PRIu64 ")",
                     nTableLength, nLeft);
        errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
        return false;
    }
    if (nTableLength > 0 && !file.SeekFromCurrent(static_cast<std::int64_t>(nTableLength))) return false;
    return impl.DecodeFragments(file, errorlog, decoders, pMemMgr);
}

// Decodes one compressed image. nWidth/nHeight/nSamples: expected on entry (0 = any),
// decoded on return. bUsedManager tells whether the output came from pMemMgr.
bool DecodeImage(ImplPixel& impl, const ImplPixel::DecoderSet& d, const MemoryBuffer& in, std::uint32_t nInSize,
                 MemoryBuffer& out, std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                 IMemoryManager* pMemMgr, bool& bUsedManager, ErrorLog& errorlog, bool bFragment)
{
    bUsedManager = false;
    if (d.nFamily != 0) {
        const bool bOk = d.pfnJpeg2000
                             ? d.pfnJpeg2000(in, nInSize, out, impl.m_nColumns, impl.m_nRows, impl.m_nSamplesPerPixel,
                                             !impl.m_bUnsigned, impl.m_nBitsAllocated, impl.m_nBitsStored, pMemMgr)
                             : d.pfnImage(in, nInSize, out, impl.m_nColumns, impl.m_nRows, impl.m_nSamplesPerPixel,
                                          !impl.m_bUnsigned, impl.m_nBitsAllocated, pMemMgr);
        bUsedManager = pMemMgr != nullptr;
        nWidth = impl.m_nColumns;
        nHeight = impl.m_nRows;
        nSamples = impl.m_nSamplesPerPixel;
        if (!bOk) errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Failed to decompress pixel data"));
        return bOk;
    }
    std::uint32_t nPrecision = impl.m_nBitsAllocated;
    d.pfnScan(nPrecision, in.GetData(), nInSize);
    // The decoded cell must be the volume's element size.
    if ((nPrecision <= 8) != (impl.m_nBitsAllocated == 8)) {
        DcsString strMessage;
        FormatString(strMessage, "JPEG sample precision %u does not fit Bits Allocated %u", nPrecision,
                     unsigned(impl.m_nBitsAllocated));
        errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
        return false;
    }
    ImplPixel::DecoderSet::JpegDecoder pfn = nPrecision < 9 ? d.pfnJpeg8 : (nPrecision <= 12 ? d.pfnJpeg12 : d.pfnJpeg16);
    const std::uint32_t nExpectedWidth = nWidth, nExpectedHeight = nHeight, nExpectedSamples = nSamples;
    bool bConverted = false;
    const bool bOk = pfn(in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr, d.nJpegColour, bConverted);
    if (bConverted && d.pJpegConvertedToRgb) *d.pJpegConvertedToRgb = true;
    bUsedManager = pMemMgr != nullptr && pfn != d.pfnJpeg12;
    if (bOk) return true;
    if ((nExpectedWidth != 0 && nWidth != nExpectedWidth) || (nExpectedHeight != 0 && nHeight != nExpectedHeight)) {
        if (bFragment && nWidth != nExpectedWidth)
            errorlog.AddError(impl.m_strVR, g_tagPixel,
                              DcsString("Image width not consistent (width of all frames must be equal)"));
        else
            errorlog.AddError(impl.m_strVR, g_tagPixel,
                              DcsString("Image dimensions do not match the expected dimensions from tags (0x0028, "
                                        "0x0010) and (0x0028, 0x0011)"));
    } else if (nExpectedSamples != 0 && nSamples != nExpectedSamples) {
        errorlog.AddError(impl.m_strVR, g_tagPixel,
                          DcsString("Image samples per pixel not consistent (samples per pixel of all frames must be "
                                    "equal)"));
    } else {
        errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Failed to decompress pixel data"));
    }
    return false;
}

} // namespace

bool ImplPixel::ReadJpeg(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadFamily(*this, file, nLength, errorlog, JpegDecoders(), pMemMgr);
}
bool ImplPixel::ReadJpeg(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr,
                         JPEG_COLOUR_RULE nColour, bool& bConvertedToRgb)
{
    bConvertedToRgb = false;
    DecoderSet decoders = JpegDecoders();
    decoders.nJpegColour = nColour;
    decoders.pJpegConvertedToRgb = &bConvertedToRgb;
    return ReadFamily(*this, file, nLength, errorlog, decoders, pMemMgr);
}
bool ImplPixel::ReadJpeg2000(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadFamily(*this, file, nLength, errorlog, Jpeg2000Decoders(), pMemMgr);
}
bool ImplPixel::ReadRle(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return ReadFamily(*this, file, nLength, errorlog, RleDecoders(), pMemMgr);
}

bool ImplPixel::DecodeSingleFrame(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, const DecoderSet& decoders,
                                  IMemoryManager* pMemMgr)
{
    if (nLength > 0xFFFFFFFEull) {
        errorlog.AddError(m_strVR, g_tagPixel, DcsString("Compressed pixel data is too large"));
        return false;
    }
    MemoryBuffer compressed;
    if (!ReadBytes(file, compressed, nLength, 0, errorlog, m_strVR)) return false;
    const bool bDirect = m_nBitsAllocated == m_nBitsStored && (m_nBitsAllocated == 8 || m_nBitsAllocated == 16);
    IMemoryManager* pDecoderMgr = bDirect && !IsPlanar() ? pMemMgr : nullptr;
    MemoryBuffer decoded;
    std::uint32_t nWidth = m_nColumns, nHeight = m_nRows, nSamples = m_nSamplesPerPixel;
    bool bUsedManager = false;
    if (!DecodeImage(*this, decoders, compressed, static_cast<std::uint32_t>(nLength), decoded, nWidth, nHeight,
                     nSamples, pDecoderMgr, bUsedManager, errorlog, false)) {
        ReleasePixelBlock(decoded, bUsedManager ? pMemMgr : nullptr);
        return false;
    }
    compressed.FreeMemory();
    if (nWidth != m_nColumns || nHeight != m_nRows || nSamples != m_nSamplesPerPixel) {
        ReleasePixelBlock(decoded, bUsedManager ? pMemMgr : nullptr);
        errorlog.AddError(m_strVR, g_tagPixel,
                          DcsString("Image dimensions do not match the expected dimensions from tags (0x0028, 0x0010) "
                                    "and (0x0028, 0x0011)"));
        return false;
    }
    MemoryBuffer converted;
    ConvertPackedData(converted, decoded);
    PixelSliceSink sink(m_Volume, pMemMgr);
    const bool bAdopt = (!pMemMgr && converted.OwnsData()) || (bUsedManager && bDirect);
    // Only one frame is stored, whatever Number of Frames says.
    m_nNumberOfFrames = FrameSize() > 0 ? 1 : m_nNumberOfFrames;
    return StoreDecodedFrame(converted, bAdopt, bUsedManager ? pMemMgr : nullptr, errorlog, sink);
}

bool ImplPixel::DecodeFragments(IFile& file, ErrorLog& errorlog, const DecoderSet& decoders, IMemoryManager* pMemMgr)
{
    DcsString strMessage;
    const std::uint64_t nFrameSize = FrameSize();
    if (nFrameSize == 0) {
        errorlog.AddError(m_strVR, g_tagPixel, DcsString("Encapsulated pixel data without rows or columns"));
        return false;
    }
    const bool bDirect = m_nBitsAllocated == m_nBitsStored && (m_nBitsAllocated == 8 || m_nBitsAllocated == 16);
    IMemoryManager* pDecoderMgr = bDirect && !IsPlanar() ? pMemMgr : nullptr;

    std::deque<Fragment> fragments;
    // Blocks of the memory manager still held on any way out go back to it.
    struct Guard
    {
        std::deque<Fragment>& list;
        IMemoryManager* pMgr;
        void Release()
        {
            for (Fragment& f : list) ReleasePixelBlock(f.buffer, f.bFromManager ? pMgr : nullptr);
        }
        ~Guard() { Release(); }
    } guard{fragments, pDecoderMgr};
    MemoryBuffer compressed;
    std::uint64_t nPending = 0; // compressed bytes of the codestream being gathered
    std::uint64_t nTotal = 0;
    std::uint64_t nSummedHeight = 0;
    std::uint32_t nLastWidth = m_nColumns, nLastHeight = m_nRows;
    bool bOneFramePerFragment = true;
    bool bFailed = false;

    auto decodePending = [&]() -> bool {
        if (nPending == 0) return true;
        if (nPending > 0xFFFFFFFEull) {
            errorlog.AddError(m_strVR, g_tagPixel, DcsString("Compressed frame is too large"));
            return false;
        }
        MemoryBuffer decoded;
        std::uint32_t nWidth = m_nColumns, nHeight = 0, nSamples = m_nSamplesPerPixel;
        if (decoders.nFamily != 0) {
            nHeight = m_nRows;
        } else {
            // A JPEG fragment may hold part of a frame, never more than a frame: its height is
            // checked before the decoder sizes its output.
            std::uint32_t nHeaderHeight = 0;
            if (JpegFrameHeight(compressed.GetData(), nPending, nHeaderHeight) && nHeaderHeight > m_nRows) {
                FormatString(strMessage, "Expected image height %d does not match actual image height %d", int(m_nRows),
                             int(nHeaderHeight));
                errorlog.AddError(m_strVR, g_tagPixel, strMessage);
                nPending = 0;
                return false;
            }
            if (nHeaderHeight == m_nRows) nHeight = m_nRows;
        }
        bool bUsedManager = false;
        const bool bOk = DecodeImage(*this, decoders, compressed, static_cast<std::uint32_t>(nPending), decoded, nWidth,
                                     nHeight, nSamples, pDecoderMgr, bUsedManager, errorlog, true);
        nPending = 0;
        IMemoryManager* pBlockMgr = bUsedManager ? pDecoderMgr : nullptr;
        if (!bOk) {
            ReleasePixelBlock(decoded, pBlockMgr);
            return false;
        }
        if (nWidth != m_nColumns || nSamples != m_nSamplesPerPixel || nHeight == 0) {
            ReleasePixelBlock(decoded, pBlockMgr);
            if (nWidth != m_nColumns)
                errorlog.AddError(m_strVR, g_tagPixel,
                                  DcsString("Image width not consistent (width of all frames must be equal)"));
            if (nSamples != m_nSamplesPerPixel)
                errorlog.AddError(m_strVR, g_tagPixel,
                                  DcsString("Image samples per pixel not consistent (samples per pixel of all frames "
                                            "must be equal)"));
            if (nHeight == 0) errorlog.AddError(m_strVR, g_tagPixel, DcsString("Failed to decompress pixel data"));
            return false;
        }
        nLastWidth = nWidth;
        nLastHeight = nHeight;
        nSummedHeight += nHeight;
        const std::uint64_t nDecodedSize = std::uint64_t(nWidth) * nHeight * nSamples * BytesPerSample();
        if (decoded.GetSize() < nDecodedSize) {
            ReleasePixelBlock(decoded, pBlockMgr);
            errorlog.AddError(m_strVR, g_tagPixel, DcsString("Decoded image is smaller than its dimensions"));
            return false;
        }
        fragments.emplace_back();
        Fragment& f = fragments.back();
        ConvertPackedData(f.buffer, decoded);
        f.nSize = nDecodedSize;
        f.bFromManager = bUsedManager;
        nTotal += nDecodedSize;
        if (nDecodedSize != nFrameSize) bOneFramePerFragment = false;
        return true;
    };

    while (!bFailed) {
        if (file.IsAtEnd()) break;
        std::uint16_t nGroup = 0, nElement = 0;
        std::uint32_t nItemLength = 0;
        if (!file.Read(nGroup) || !file.Read(nElement) || !file.Read(nItemLength)) {
            errorlog.AddError(m_strVR, g_tagPixel, DcsString("Could not read an encapsulated pixel data item"));
            bFailed = true;
            break;
        }
        if (nGroup == 0xFFFE && nElement == 0xE0DD) break;
        if (nGroup != 0xFFFE || nElement != 0xE000) {
            FormatString(strMessage, "Expected sequence item header tag not found H-Tag[%0Xd,%0Xd] T[%0Xd,%0Xd]", 0xFFFE,
                         0xE000, unsigned(nGroup), unsigned(nElement));
            errorlog.AddError(m_strVR, g_tagPixel, strMessage);
            bFailed = true;
            break;
        }
        // Peek at the fragment's start: a fragment that does not open a new codestream
        // continues the one before (a frame split across items).
        if (nItemLength == g_nUndefined || !ReadBytes(file, compressed, nItemLength, nPending, errorlog, m_strVR)) {
            if (nItemLength == g_nUndefined)
                errorlog.AddError(m_strVR, g_tagPixel, DcsString("Fragment with undefined length"));
            bFailed = true;
            break;
        }
        if (nPending > 0 && StartsCodestream(compressed.GetData() + nPending, nItemLength, decoders.nFamily)) {
            // The gathered codestream is complete: move the new fragment aside, decode, restore.
            MemoryBuffer next;
            if (nItemLength > 0) {
                if (!next.GrowTo(nItemLength)) { bFailed = true; break; }
                std::memcpy(next.GetData(), compressed.GetData() + nPending, nItemLength);
            }
            if (!decodePending()) { bFailed = true; break; }
            if (nItemLength > 0) std::memcpy(compressed.GetData(), next.GetData(), nItemLength);
            nPending = nItemLength;
        } else {
            nPending += nItemLength;
        }
        if (decoders.nFamily == 2 && !decodePending()) { bFailed = true; break; }
    }
    if (!bFailed && !decodePending()) bFailed = true;
    compressed.FreeMemory();

    if (!bFailed && m_nRows > 0 && nSummedHeight % m_nRows != 0) {
        FormatString(strMessage, "Expected image height %d does not match actual image height %d", int(m_nRows),
                     int(nSummedHeight));
        errorlog.AddError(m_strVR, g_tagPixel, strMessage);
        return false;
    }
    if (fragments.size() != m_nNumberOfFrames) bOneFramePerFragment = false;
    if (bFailed) return false;
    const std::uint64_t nExpected = std::uint64_t(m_nNumberOfFrames) * nFrameSize;
    if (nExpected != nTotal) {
        if (nTotal % nFrameSize != 0) {
            FormatString(strMessage, "Dims (%d, %d, %d), Samples Per Pixel = %d, Bits Allocated = %d, Bits Stored = %d",
                         int(nLastWidth), int(nLastHeight), int(m_nNumberOfFrames), int(m_nSamplesPerPixel),
                         int(m_nBitsAllocated), int(m_nBitsStored));
            errorlog.AddError(m_strVR, g_tagPixel, strMessage);
            FormatString(strMessage, "Expected Pixel Data Bytes = %" PRIu64 ", Actual Pixel Data Bytes = %" PRIu64,
                         nExpected, nTotal);
            errorlog.AddError(m_strVR, g_tagPixel, strMessage);
            errorlog.AddError(m_strVR, g_tagPixel,
                              DcsString("Total size of encapsulated sequence items does not match the expected size"));
            return false;
        }
        const std::uint64_t nFound = nTotal / nFrameSize;
        if (nFound > 0xFFFFFFFFull) return false;
        WarnFramesFound(*this, errorlog, nFound);
        m_nNumberOfFrames = static_cast<std::uint32_t>(nFound);
        bOneFramePerFragment = bOneFramePerFragment && fragments.size() == m_nNumberOfFrames;
    }

    bool bResult = true;
    std::deque<Fragment> regrouped;
    std::deque<Fragment>* pFrames = &fragments;
    if (!bOneFramePerFragment) {
        FragmentList frames, decoded;
        // Regrouping works on exact-size buffers: trim views of the decoded fragments.
        if (!decoded.SetSize(static_cast<std::uint32_t>(fragments.size()), false)) return false;
        for (std::size_t i = 0; i < fragments.size(); ++i) {
            decoded[static_cast<std::uint32_t>(i)].SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
            decoded[static_cast<std::uint32_t>(i)].SetBuffer(fragments[i].buffer.GetData(), fragments[i].nSize);
        }
        bResult = RegroupFrames(frames, decoded, errorlog, nFrameSize);
        for (std::uint32_t i = 0; i < decoded.GetSize(); ++i) decoded[i].FreeMemory(); // views only
        guard.Release();
        fragments.clear();
        if (!bResult) return false;
        for (std::uint32_t i = 0; i < frames.GetSize(); ++i) {
            regrouped.emplace_back();
            MemoryBuffer::Move(regrouped.back().buffer, frames[i]);
            regrouped.back().nSize = nFrameSize;
        }
        pFrames = &regrouped;
    }

    PixelSliceSink sink(m_Volume, pMemMgr);
    for (std::size_t i = 0; i < pFrames->size() && bResult; ++i) {
        Fragment& f = (*pFrames)[i];
        const bool bAdopt = (!pMemMgr && f.buffer.OwnsData()) || (bDirect && f.bFromManager && bOneFramePerFragment);
        bResult = StoreDecodedFrame(f.buffer, bAdopt, f.bFromManager ? pDecoderMgr : nullptr, errorlog, sink);
    }
    return bResult;
}

bool ImplPixel::RegroupFrames(FragmentList& frames, FragmentList& decoded, ErrorLog& errorlog, std::uint64_t nFrameSize)
{
    if (frames.GetSize() != m_nNumberOfFrames && !frames.SetSize(m_nNumberOfFrames, false)) return false;
    std::uint32_t nBuffer = 0;
    std::uint64_t nOffset = 0;
    for (std::uint32_t f = 0; f < m_nNumberOfFrames; ++f) {
        if (nBuffer >= decoded.GetSize()) {
            errorlog.AddError(m_strVR, g_tagPixel, DcsString("Frames missing from data"));
            return false;
        }
        MemoryBuffer& out = frames[f];
        out.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
        if (!out.GrowTo(nFrameSize)) return false;
        std::uint64_t nFilled = 0;
        while (nFilled < nFrameSize) {
            if (nBuffer >= decoded.GetSize()) {
                errorlog.AddError(m_strVR, g_tagPixel,
                                  DcsString("An image split across multiple sequence items is missing data"));
                return false;
            }
            const MemoryBuffer& in = decoded[nBuffer];
            const std::uint64_t nAvailable = in.GetSize() - nOffset;
            const std::uint64_t nTake = nAvailable < nFrameSize - nFilled ? nAvailable : nFrameSize - nFilled;
            if (nTake > 0) std::memcpy(out.GetData() + nFilled, in.GetData() + nOffset, nTake);
            nFilled += nTake;
            nOffset += nTake;
            if (nOffset >= in.GetSize()) {
                ++nBuffer;
                nOffset = 0;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- one-family forms

bool ImplPixel::DecodeSingleFrameJpeg(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return DecodeSingleFrame(file, nLength, errorlog, JpegDecoders(), pMemMgr);
}
bool ImplPixel::DecodeSingleFrameJpeg2000(IFile& file, std::uint64_t nLength, ErrorLog& errorlog,
                                          IMemoryManager* pMemMgr)
{
    return DecodeSingleFrame(file, nLength, errorlog, Jpeg2000Decoders(), pMemMgr);
}
bool ImplPixel::DecodeSingleFrameRle(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return DecodeSingleFrame(file, nLength, errorlog, RleDecoders(), pMemMgr);
}
bool ImplPixel::DecodeFragmentsJpeg(IFile& file, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return DecodeFragments(file, errorlog, JpegDecoders(), pMemMgr);
}
bool ImplPixel::DecodeFragmentsJpeg2000(IFile& file, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return DecodeFragments(file, errorlog, Jpeg2000Decoders(), pMemMgr);
}
bool ImplPixel::DecodeFragmentsRle(IFile& file, ErrorLog& errorlog, IMemoryManager* pMemMgr)
{
    return DecodeFragments(file, errorlog, RleDecoders(), pMemMgr);
}

} // namespace ZORVA
