// RLE Lossless frames: a 64-byte header and one PackBits-style segment per byte plane,
// the planes ordered sample by sample, each sample's most significant byte first.
#include "dicosfile/codecs/Codecs.h"

#include "dicosfile/codecs/CodecOutput.h"
#include "dicosfile/codecs/RleSegments.h"

namespace ZORVA {

bool EncodeRLE(const MemoryBuffer& frame, std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nSamples,
               std::uint32_t nBytesPerSample, MemoryBuffer& out)
{
    if (frame.GetData() == nullptr || frame.GetSize() == 0)
        return true;
    if (nSamples == 0 || nBytesPerSample == 0 || nSamples > 15 || nBytesPerSample > 15)
        return false;
    const std::uint32_t nSegments = nSamples * nBytesPerSample;
    if (nSegments > 15)
        return false;
    const std::uint64_t nPixels = static_cast<std::uint64_t>(nColumns) * nRows;
    if (nPixels == 0)
        return false;
    const std::uint64_t nNeeded = nPixels * nSegments;
    if (frame.GetSize() < nNeeded || !out.OwnsData())
        return false;

    // Byte planes, back to back (a single plane is the frame itself).
    const std::uint8_t* pPlanes = frame.GetData();
    MemoryBuffer planes;
    if (nSegments > 1) {
        if (!planes.GrowTo(nNeeded))
            return false;
        Rle::SplitBytePlanes(frame.GetData(), nPixels, nSamples, nBytesPerSample, planes.GetData());
        pPlanes = planes.GetData();
    }

    Rle::RLEHeader header;
    header.SetNumberOfSegments(nSegments);
    std::uint64_t nTotal = Rle::RLEHeader::GetHeaderSize();
    for (std::uint32_t n = 0; n < nSegments; ++n) {
        if (nTotal > 0xFFFFFFFFull)
            return false; // offsets are 32-bit
        header.SetSegmentOffset(n, static_cast<std::uint32_t>(nTotal));
        Rle::MeasureRLESegment(pPlanes + nPixels * n, nPixels, nTotal);
    }

    std::uint8_t* pDest = CodecOutput::ResizeExact(out, nTotal);
    if (pDest == nullptr)
        return false;
    header.Write(pDest);
    std::uint8_t* pCursor = pDest + Rle::RLEHeader::GetHeaderSize();
    for (std::uint32_t n = 0; n < nSegments; ++n)
        Rle::WriteRLESegment(pPlanes + nPixels * n, nPixels, pCursor);
    return true;
}

bool DecodeRLE(const MemoryBuffer& in, std::uint32_t nInSize, MemoryBuffer& out, std::uint16_t nColumns,
               std::uint16_t nRows, std::uint32_t nSamples, bool /*bSigned*/, std::uint32_t nPrecision,
               IMemoryManager* pMemMgr)
{
    if (in.GetData() == nullptr || in.GetSize() == 0 || nInSize == 0)
        return true;
    if (nInSize > in.GetSize())
        return false;
    const std::uint8_t* pFrame = in.GetData();
    const std::uint64_t nFrameSize = nInSize;
    if (nFrameSize < Rle::RLEHeader::GetHeaderSize())
        return false;

    Rle::RLEHeader header;
    header.Read(pFrame);
    const std::uint32_t nSegments = header.GetNumberOfSegments();
    if (nSegments < 1 || nSegments > 15)
        return false;
    const std::uint32_t nBytesPerSample = (nPrecision > 64) ? 0 : (nPrecision + 7) / 8; // bytes per sample cell
    if (nSamples == 0 || nBytesPerSample == 0 || static_cast<std::uint64_t>(nSamples) * nBytesPerSample != nSegments)
        return false;
    const std::uint64_t nPixels = static_cast<std::uint64_t>(nColumns) * nRows;
    if (nPixels == 0)
        return false;

    // Check every segment against the frame before the output is touched.
    for (std::uint32_t n = 0; n < nSegments; ++n) {
        const std::uint64_t nOffset = header.GetSegmentOffset(n);
        if (nOffset < Rle::RLEHeader::GetHeaderSize() || nOffset >= nFrameSize)
            return false;
        if (!Rle::DecodeRLESegment(pFrame, nFrameSize, nOffset, nPixels, nullptr, 1))
            return false;
    }

    const std::uint64_t nTotal = nPixels * nSegments;
    CodecOutput::Target target;
    target.pBuffer = &out;
    target.pManager = pMemMgr;
    std::uint8_t* pOutput = CodecOutput::Allocate(&target, nTotal);
    if (pOutput == nullptr)
        return false;

    // Segment n holds byte k = B - 1 - n % B of sample j = n / B of every pixel.
    const std::uint64_t nStride = nSegments;
    for (std::uint32_t n = 0; n < nSegments; ++n) {
        const std::uint32_t j = n / nBytesPerSample;
        const std::uint32_t k = nBytesPerSample - 1 - n % nBytesPerSample;
        Rle::DecodeRLESegment(pFrame, nFrameSize, header.GetSegmentOffset(n), nPixels,
                              pOutput + static_cast<std::uint64_t>(j) * nBytesPerSample + k, nStride);
    }
    return true;
}

} // namespace ZORVA
