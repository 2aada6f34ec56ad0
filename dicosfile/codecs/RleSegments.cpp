#include "dicosfile/codecs/RleSegments.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZORVA {
namespace Rle {

namespace {

void WriteUInt32LE(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t ReadUInt32LE(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The run partition of one plane; every emitted run is part of the coding, in order.
// emit(start, count, replicate) with count 1 to 128.
template <typename Emit>
void PartitionPlane(const std::uint8_t* pPlane, std::uint64_t nSize, Emit emit)
{
    if (nSize == 0)
        return;
    std::uint64_t s = 0;
    std::uint32_t n = 1;
    bool bReplicate = false;
    std::uint64_t i = 1;
    while (i < nSize) {
        const bool bEqual = (pPlane[i] == pPlane[i - 1]);
        if (bReplicate) {
            if (bEqual) {
                if (n < 127) {
                    ++n;
                    ++i;
                } else {
                    emit(s, 128u, true);
                    s = i + 1;
                    n = 1;
                    bReplicate = false;
                    i += 2;
                }
            } else {
                emit(s, n, true);
                s = i;
                n = 1;
                bReplicate = false;
                ++i;
            }
        } else if (bEqual) {
            // Two equal bytes always start a replicate run.
            if (n > 1)
                emit(s, n - 1, false);
            s = i - 1;
            n = 2;
            bReplicate = true;
            ++i;
        } else if (n == 127) {
            emit(s, 128u, false);
            s = i + 1;
            n = 1;
            i += 2;
        } else {
            ++n;
            ++i;
        }
    }
    if (s < nSize)
        emit(s, n, bReplicate);
}

} // namespace

// ---- header ---------------------------------------------------------------------------

RLEHeader::RLEHeader() : m_nSegments(0)
{
    for (std::uint32_t& nOffset : m_offsets)
        nOffset = 0;
}

bool RLEHeader::SetNumberOfSegments(std::uint32_t nSegments)
{
    if (nSegments < 1 || nSegments > 15)
        return false;
    m_nSegments = nSegments;
    return true;
}

std::uint32_t RLEHeader::GetNumberOfSegments() const
{
    return m_nSegments;
}

bool RLEHeader::SetSegmentOffset(std::uint32_t nIndex, std::uint32_t nOffset)
{
    if (nIndex > 14)
        return false;
    m_offsets[nIndex] = nOffset;
    return true;
}

std::uint32_t RLEHeader::GetSegmentOffset(std::uint32_t nIndex) const
{
    return nIndex > 14 ? 0 : m_offsets[nIndex];
}

void RLEHeader::Write(std::uint8_t* pDest) const
{
    WriteUInt32LE(pDest, m_nSegments);
    for (std::uint32_t i = 0; i < 15; ++i)
        WriteUInt32LE(pDest + 4 + 4 * i, m_offsets[i]);
}

void RLEHeader::Read(const std::uint8_t* pSource)
{
    m_nSegments = ReadUInt32LE(pSource);
    for (std::uint32_t i = 0; i < 15; ++i)
        m_offsets[i] = ReadUInt32LE(pSource + 4 + 4 * i);
}

// ---- runs and control bytes ----------------------------------------------------------

std::uint32_t RLERun::GetEncodedSize() const
{
    return bReplicate ? 2u : GetLength() + 1u;
}

std::uint8_t* RLERun::Write(const std::uint8_t* pPlane, std::uint8_t* pDest) const
{
    const std::uint32_t nLength = GetLength();
    if (bReplicate) {
        pDest[0] = static_cast<std::uint8_t>(257u - nLength);
        pDest[1] = pPlane[nStart];
        return pDest + 2;
    }
    pDest[0] = static_cast<std::uint8_t>(nLength - 1u);
    std::memcpy(pDest + 1, pPlane + nStart, nLength);
    return pDest + 1 + nLength;
}

bool MakeReplicateControlByte(std::uint32_t nCount, std::uint8_t& nControl)
{
    if (nCount < 2 || nCount > 128)
        return false;
    nControl = static_cast<std::uint8_t>(257u - nCount);
    return true;
}

bool MakeLiteralControlByte(std::uint32_t nCount, std::uint8_t& nControl)
{
    if (nCount < 1 || nCount > 128)
        return false;
    nControl = static_cast<std::uint8_t>(nCount - 1u);
    return true;
}

std::uint32_t ParseControlByte(std::uint8_t nControl)
{
    if (nControl < 128)
        return nControl + 1u;
    if (nControl > 128)
        return 257u - nControl;
    return 0;
}

// ---- planes ----------------------------------------------------------------------------

// Segments run sample by sample, each sample's most significant byte first (16-bit RGB:
// R high, R low, G high, G low, B high, B low), the order of the DICOM standard. Every
// other RLE reader and writer uses it; the planes ordered byte by byte would swap bytes
// between the samples of every frame exchanged with them.
std::uint32_t PlaneIndex(std::uint32_t nSample, std::uint32_t nByte, std::uint32_t nBytesPerSample)
{
    return nSample * nBytesPerSample + (nBytesPerSample - 1 - nByte);
}

void SplitBytePlanes(const std::uint8_t* pSamples, std::uint64_t nPixels, std::uint32_t nSamples,
                     std::uint32_t nBytesPerSample, std::uint8_t* pPlanes)
{
    const std::uint64_t nStride = static_cast<std::uint64_t>(nSamples) * nBytesPerSample;
    if (nStride == 1) {
        std::memcpy(pPlanes, pSamples, static_cast<size_t>(nPixels));
        return;
    }
    std::uint64_t nDone = 0;
    if (nSamples == 1 && nBytesPerSample == 2) {
        // One sample of two bytes (the usual grey frame): both planes in one pass,
        // the byte at the lower address going to the second plane.
        std::uint8_t* pSecond = pPlanes + static_cast<std::uint64_t>(PlaneIndex(0, 0, 2)) * nPixels;
        std::uint8_t* pFirst = pPlanes + static_cast<std::uint64_t>(PlaneIndex(0, 1, 2)) * nPixels;
#if defined(__SSE2__)
        const __m128i low = _mm_set1_epi16(0x00FF);
        for (; nDone + 16 <= nPixels; nDone += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSamples + 2 * nDone));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSamples + 2 * nDone + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pSecond + nDone),
                             _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pFirst + nDone),
                             _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
        }
#endif
        for (; nDone < nPixels; ++nDone) {
            pSecond[nDone] = pSamples[2 * nDone];
            pFirst[nDone] = pSamples[2 * nDone + 1];
        }
        return;
    }
    for (std::uint32_t k = 0; k < nBytesPerSample; ++k) {
        for (std::uint32_t j = 0; j < nSamples; ++j) {
            std::uint8_t* pPlane = pPlanes + static_cast<std::uint64_t>(PlaneIndex(j, k, nBytesPerSample)) * nPixels;
            const std::uint8_t* pSource = pSamples + static_cast<std::uint64_t>(j) * nBytesPerSample + k;
            for (std::uint64_t p = 0; p < nPixels; ++p)
                pPlane[p] = pSource[p * nStride];
        }
    }
}

void MergeBytePlanes(const std::uint8_t* pPlanes, std::uint64_t nPixels, std::uint32_t nSamples,
                     std::uint32_t nBytesPerSample, std::uint8_t* pSamples)
{
    const std::uint64_t nStride = static_cast<std::uint64_t>(nSamples) * nBytesPerSample;
    if (nStride == 1) {
        std::memcpy(pSamples, pPlanes, static_cast<size_t>(nPixels));
        return;
    }
    for (std::uint32_t k = 0; k < nBytesPerSample; ++k) {
        for (std::uint32_t j = 0; j < nSamples; ++j) {
            const std::uint8_t* pPlane = pPlanes + static_cast<std::uint64_t>(PlaneIndex(j, k, nBytesPerSample)) * nPixels;
            std::uint8_t* pDest = pSamples + static_cast<std::uint64_t>(j) * nBytesPerSample + k;
            for (std::uint64_t p = 0; p < nPixels; ++p)
                pDest[p * nStride] = pPlane[p];
        }
    }
}

// ---- segment coding ------------------------------------------------------------------

void MeasureRLESegment(const std::uint8_t* pPlane, std::uint64_t nSize, std::uint64_t& nAccumulator)
{
    std::uint64_t nTotal = 0;
    PartitionPlane(pPlane, nSize, [&nTotal](std::uint64_t, std::uint32_t nCount, bool bReplicate) {
        nTotal += bReplicate ? 2u : nCount + 1u;
    });
    nAccumulator += nTotal;
}

void WriteRLESegment(const std::uint8_t* pPlane, std::uint64_t nSize, std::uint8_t*& pCursor)
{
    std::uint8_t* pOut = pCursor;
    PartitionPlane(pPlane, nSize, [pPlane, &pOut](std::uint64_t nStart, std::uint32_t nCount, bool bReplicate) {
        if (bReplicate) {
            pOut[0] = static_cast<std::uint8_t>(257u - nCount);
            pOut[1] = pPlane[nStart];
            pOut += 2;
        } else {
            pOut[0] = static_cast<std::uint8_t>(nCount - 1u);
            std::memcpy(pOut + 1, pPlane + nStart, nCount);
            pOut += nCount + 1;
        }
    });
    pCursor = pOut;
}

std::uint64_t GetRLESegmentSize(const std::uint8_t* pPlane, std::uint64_t nSize)
{
    std::uint64_t nTotal = 0;
    MeasureRLESegment(pPlane, nSize, nTotal);
    return nTotal;
}

std::uint64_t EncodeRLESegment(const std::uint8_t* pPlane, std::uint64_t nSize, MemoryBuffer& output)
{
    if (pPlane == nullptr || nSize == 0)
        return 0;
    const std::uint64_t nCoded = GetRLESegmentSize(pPlane, nSize);
    if (output.GetSize() < nCoded && !output.GrowTo(nCoded))
        return 0;
    std::uint8_t* pCursor = output.GetData();
    WriteRLESegment(pPlane, nSize, pCursor);
    return nCoded;
}

void FindRLERuns(const std::uint8_t* pPlane, std::uint64_t nSize, std::vector<RLERun>& runs)
{
    PartitionPlane(pPlane, nSize, [&runs](std::uint64_t nStart, std::uint32_t nCount, bool bReplicate) {
        runs.push_back(RLERun(nStart, nCount, bReplicate));
    });
}

std::vector<RLERun> GetRLERuns(const std::uint8_t* pPlane, std::uint64_t nSize)
{
    std::vector<RLERun> runs;
    FindRLERuns(pPlane, nSize, runs);
    return runs;
}

// ---- segment decoding ----------------------------------------------------------------

bool DecodeRLESegment(const std::uint8_t* pFrame, std::uint64_t nFrameSize, std::uint64_t nOffset,
                      std::uint64_t nPixels, std::uint8_t* pDest, std::uint64_t nStride)
{
    std::uint64_t nPos = nOffset;
    std::uint64_t nProduced = 0;
    while (nProduced < nPixels) {
        if (nPos >= nFrameSize)
            return false;
        const std::uint8_t nControl = pFrame[nPos++];
        if (nControl < 128) {
            const std::uint64_t nRun = nControl + 1u;
            if (nRun > nFrameSize - nPos)
                return false;
            const std::uint64_t nTake = (nRun < nPixels - nProduced) ? nRun : nPixels - nProduced;
            if (pDest != nullptr) {
                const std::uint8_t* pSource = pFrame + nPos;
                std::uint8_t* pOut = pDest + nProduced * nStride;
                if (nStride == 1) {
                    std::memcpy(pOut, pSource, static_cast<size_t>(nTake));
                } else {
                    for (std::uint64_t i = 0; i < nTake; ++i)
                        pOut[i * nStride] = pSource[i];
                }
            }
            nPos += nRun;
            nProduced += nTake;
        } else if (nControl > 128) {
            const std::uint64_t nRun = 257u - nControl;
            if (nPos >= nFrameSize)
                return false;
            const std::uint8_t nValue = pFrame[nPos++];
            const std::uint64_t nTake = (nRun < nPixels - nProduced) ? nRun : nPixels - nProduced;
            if (pDest != nullptr) {
                std::uint8_t* pOut = pDest + nProduced * nStride;
                if (nStride == 1) {
                    std::memset(pOut, nValue, static_cast<size_t>(nTake));
                } else {
                    for (std::uint64_t i = 0; i < nTake; ++i)
                        pOut[i * nStride] = nValue;
                }
            }
            nProduced += nTake;
        }
        // 128 produces nothing: the DICOM standard makes it a no-op, and encoders may
        // write it. Refusing it would refuse their valid frames and lose the images.
    }
    return true;
}

} // namespace Rle
} // namespace ZORVA
