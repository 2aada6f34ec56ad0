// JPEG frame codecs over MemoryBuffer: the toolkit side of the JPEG adapter.
#include "dicosfile/codecs/Codecs.h"

#include <cstring>

#include "dicosfile/codecs/CodecOutput.h"
#include "dicosfile/codecs/JpegBackend.h"

namespace ZORVA {

namespace {

typedef bool (*BackendDecoder)(JpegBackend::DecodeRequest&);
typedef bool (*BackendEncoder)(JpegBackend::EncodeRequest&);

bool DecodeJpegFrame(BackendDecoder pfnDecode, const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out,
                     std::uint32_t& nWidth, std::uint32_t& nHeight, std::uint32_t& nSamples,
                     IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour, bool& bConvertedToRgb, std::uint64_t* pEnd)
{
    bConvertedToRgb = false;
    if (pEnd) *pEnd = nInSize;
    out.FreeMemory();
    if (in.GetData() == nullptr || in.GetSize() == 0 || nInSize == 0)
        return true;
    if (nInSize > in.GetSize())
        return false;

    CodecOutput::Target target;
    target.pBuffer = &out;
    target.pManager = pMemMgr;

    JpegBackend::DecodeRequest request;
    JpegBackend::InitDecodeRequest(request);
    request.pData = in.GetData();
    request.nSize = nInSize;
    request.nExpectedWidth = nWidth;
    request.nExpectedHeight = nHeight;
    request.nExpectedComponents = nSamples;
    request.pfnAllocate = CodecOutput::Allocate;
    request.pAllocateContext = &target;
    switch (nColour) {
    case enumJpegColourAsCoded: request.nColourRule = JpegBackend::kColourAsCoded; break;
    case enumJpegColourYbrToRgb: request.nColourRule = JpegBackend::kColourYbrToRgb; break;
    default: request.nColourRule = JpegBackend::kColourDefault; break;
    }

    const bool bOk = pfnDecode(request);
    if (request.bHeaderRead) {
        nWidth = request.nWidth;
        nHeight = request.nHeight;
        nSamples = request.nComponents;
        bConvertedToRgb = request.bConvertedToRgb;
    }
    if (bOk && pEnd) *pEnd = request.nEnd;
    return bOk;
}

bool EncodeJpegFrame(BackendEncoder pfnEncode, std::uint32_t nBytesPerSample, const MemoryBuffer& frame,
                     std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples, MemoryBuffer& out)
{
    if (frame.GetData() == nullptr || frame.GetSize() == 0)
        return true;
    if (nSamples != 1 && nSamples != 3)
        return false;
    if (nColumns == 0 || nRows == 0)
        return false;
    const std::uint64_t nNeeded = static_cast<std::uint64_t>(nColumns) * nRows * nSamples * nBytesPerSample;
    if (frame.GetSize() < nNeeded)
        return false;
    if (!out.OwnsData())
        return false;

    JpegBackend::EncodeRequest request;
    JpegBackend::InitEncodeRequest(request);
    request.pSamples = frame.GetData();
    request.nWidth = nColumns;
    request.nHeight = nRows;
    request.nComponents = nSamples;
    if (!pfnEncode(request))
        return false;

    const bool bOk = CodecOutput::ReplaceExact(out, request.pStream, request.nStreamSize);
    JpegBackend::FreeStream(request);
    return bOk;
}

std::uint32_t ReadBigEndianUInt16(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
}

} // namespace

bool DecodeJPEG8Bit(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint32_t& nWidth,
                    std::uint32_t& nHeight, std::uint32_t& nSamples, IMemoryManager* pMemMgr)
{
    bool bConverted = false;
    return DecodeJpegFrame(JpegBackend::Decode8, in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr,
                           enumJpegColourDefault, bConverted, nullptr);
}

bool DecodeJPEG8BitColour(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint32_t& nWidth,
                          std::uint32_t& nHeight, std::uint32_t& nSamples, IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour,
                          bool& bConvertedToRgb, std::uint64_t* pEnd)
{
    return DecodeJpegFrame(JpegBackend::Decode8, in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr, nColour,
                           bConvertedToRgb, pEnd);
}

bool DecodeJPEG12Bit(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint32_t& nWidth,
                     std::uint32_t& nHeight, std::uint32_t& nSamples, IMemoryManager* pMemMgr)
{
    bool bConverted = false;
    return DecodeJpegFrame(JpegBackend::Decode12, in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr,
                           enumJpegColourDefault, bConverted, nullptr);
}

bool DecodeJPEG12BitColour(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint32_t& nWidth,
                           std::uint32_t& nHeight, std::uint32_t& nSamples, IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour,
                           bool& bConvertedToRgb, std::uint64_t* pEnd)
{
    return DecodeJpegFrame(JpegBackend::Decode12, in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr, nColour,
                           bConvertedToRgb, pEnd);
}

bool DecodeJPEG16Bit(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint32_t& nWidth,
                     std::uint32_t& nHeight, std::uint32_t& nSamples, IMemoryManager* pMemMgr)
{
    bool bConverted = false;
    return DecodeJpegFrame(JpegBackend::Decode16, in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr,
                           enumJpegColourDefault, bConverted, nullptr);
}

bool DecodeJPEG16BitColour(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint32_t& nWidth,
                           std::uint32_t& nHeight, std::uint32_t& nSamples, IMemoryManager* pMemMgr, JPEG_COLOUR_RULE nColour,
                           bool& bConvertedToRgb, std::uint64_t* pEnd)
{
    return DecodeJpegFrame(JpegBackend::Decode16, in, nInSize, out, nWidth, nHeight, nSamples, pMemMgr, nColour,
                           bConvertedToRgb, pEnd);
}

bool EncodeJPEGLossless8Bit(const MemoryBuffer& frame, std::uint16_t nColumns, std::uint16_t nRows,
                         std::uint32_t nSamples, MemoryBuffer& out)
{
    return EncodeJpegFrame(JpegBackend::EncodeLossless8, 1, frame, nColumns, nRows, nSamples, out);
}

bool EncodeJPEGLossless16Bit(const MemoryBuffer& frame, std::uint16_t nColumns, std::uint16_t nRows,
                          std::uint32_t nSamples, MemoryBuffer& out)
{
    return EncodeJpegFrame(JpegBackend::EncodeLossless16, 2, frame, nColumns, nRows, nSamples, out);
}

bool GetJPEGSamplePrecision(std::uint32_t& nPrecision, const std::uint8_t* pData, std::uint64_t nSize)
{
    if (pData == nullptr)
        return false;
    std::uint64_t nPos = 0;
    while (nPos + 4 < nSize) {
        const std::uint32_t nMarker = ReadBigEndianUInt16(pData + nPos);
        if ((nMarker >= 0xFFC0 && nMarker <= 0xFFC3) || (nMarker >= 0xFFC5 && nMarker <= 0xFFC7) ||
            (nMarker >= 0xFFC9 && nMarker <= 0xFFCB) || (nMarker >= 0xFFCD && nMarker <= 0xFFCF)) {
            nPrecision = pData[nPos + 4];
            return true;
        }
        if (nMarker == 0xFF01 || (nMarker >= 0xFFD0 && nMarker <= 0xFFD9)) {
            nPos += 2;
        } else if (nMarker == 0xFFC4 || nMarker == 0xFFC8 || nMarker == 0xFFCC ||
                   (nMarker >= 0xFFDA && nMarker <= 0xFFFE)) {
            nPos += static_cast<std::uint64_t>(ReadBigEndianUInt16(pData + nPos + 2)) + 2;
        } else if (nMarker == 0xFFFF) {
            nPos += 1; // fill byte before a marker
        } else if ((nMarker >> 8) == 0xFF && (nMarker & 0xFF) >= 0x03 && (nMarker & 0xFF) <= 0xBF) {
            nPos += 2; // reserved marker
        } else {
            break;
        }
    }
    return false;
}

} // namespace ZORVA
