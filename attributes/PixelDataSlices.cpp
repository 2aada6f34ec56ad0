// Slice memory for the pixel data readers.

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "attributes/AttributePixelDataImpl.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

namespace {

// A fresh slice is written in full right after it is allocated. Its pages are
// mapped in one system call instead of one page fault per 4 KiB (a large
// allocation is fresh, unmapped memory). Only a hint: where the system does not
// know it, the pages fault in as they are written.
void PrefaultBlock(unsigned char* p, std::uint64_t nSize)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::uintptr_t nPage = 4096;
    if (!p || nSize < 16 * nPage) return;
    const std::uintptr_t nStart = (reinterpret_cast<std::uintptr_t>(p) + nPage - 1) & ~(nPage - 1);
    const std::uintptr_t nEnd = (reinterpret_cast<std::uintptr_t>(p) + nSize) & ~(nPage - 1);
    if (nEnd > nStart) ::madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)nSize;
#endif
}

} // namespace

PixelSliceSink::PixelSliceSink(Volume& vol, IMemoryManager* pMemMgr) : m_Volume(vol), m_pMemMgr(pMemMgr), m_bOwns(true)
{
    if (!pMemMgr) {
        vol.SetMemoryManager(nullptr);
        vol.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
        return;
    }
    m_bOwns = pMemMgr->GetSliceMemoryPolicy() == MemoryBuffer::enumPolicy_OwnsData;
    vol.SetMemoryManager(pMemMgr);
    vol.SetMemoryPolicy(m_bOwns ? MemoryPolicy::OWNS_SLICES : MemoryPolicy::DOES_NOT_OWN_SLICES);
}

void PixelSliceSink::ReserveParts(std::uint64_t nPartSize, std::uint32_t nCount)
{
    m_nNextPart = 0;
    if (m_pMemMgr || nPartSize == 0 || nCount == 0) return; // a manager decides where its blocks come from
    m_Parts.ReserveMappedAsTaken(nPartSize, nCount);
}

bool PixelSliceSink::ReservePartsGrowing(std::uint64_t nPartSize, std::uint32_t nCount)
{
    m_nNextPart = 0;
    if (m_pMemMgr || nPartSize == 0 || nCount == 0) return false;
    return m_Parts.ReserveGrowing(nPartSize, nCount, 0);
}

bool PixelSliceSink::NewBlock(MemoryBuffer& block, std::uint64_t nSize)
{
    block.FreeMemory();
    if (!m_pMemMgr && nSize == m_Parts.GetPartSize() && m_Parts.Take(m_nNextPart, block, nSize)) {
        ++m_nNextPart;
        return true;
    }
    if (m_pMemMgr) return m_pMemMgr->Allocate(block, nSize) && block.GetData() && block.GetSize() >= nSize;
    block.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (!block.GrowTo(nSize) || !block.GetData()) return false;
    PrefaultBlock(block.GetData(), nSize);
    return true;
}

bool PixelSliceSink::SwitchToOwnMemory()
{
    const ImageDataBase::IMAGE_DATA_TYPE nType = m_Volume.GetImageDataType();
    const std::int32_t nDepth = m_Volume.GetDepth();
    const std::uint32_t nWidth = static_cast<std::uint32_t>(m_Volume.GetWidth());
    const std::uint32_t nHeight = static_cast<std::uint32_t>(m_Volume.GetHeight());
    std::vector<MemoryBuffer> copies(nDepth > 0 ? static_cast<std::size_t>(nDepth) : 0);
    for (std::int32_t i = 0; i < nDepth; ++i) {
        MemoryBufferConst view;
        if (!m_Volume.GetSliceAsBuffer(view, static_cast<std::uint32_t>(i))) return false;
        if (!copies[i].GrowTo(view.GetSize())) return false;
        if (view.GetSize() > 0) std::memcpy(copies[i].GetData(), view.GetData(), view.GetSize());
    }
    m_Volume.FreeMemory(); // the manager's blocks go back to it
    m_Volume.SetMemoryManager(nullptr);
    m_Volume.SetMemoryPolicy(MemoryPolicy::OWNS_SLICES);
    m_pMemMgr = nullptr;
    m_bOwns = true;
    if (!m_Volume.Allocate(nType)) return false;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (!m_Volume.AddSlice(copies[i], nWidth, nHeight)) return false;
    return true;
}

bool PixelSliceSink::Append(MemoryBuffer& block, std::uint32_t nWidth, std::uint32_t nHeight)
{
    if (!m_bOwns && block.OwnsData()) {
        // A block of the toolkit's own (the manager declined): the volume must own it.
        if (!SwitchToOwnMemory()) return false;
    }
    if (m_Volume.AddSlice(block, nWidth, nHeight)) return true;
    if (!m_bOwns && m_pMemMgr && block.GetData()) m_pMemMgr->Deallocate(block);
    return false;
}

bool PixelSliceSink::AppendCopy(const unsigned char* pData, std::uint64_t nSize, std::uint32_t nWidth,
                                std::uint32_t nHeight)
{
    MemoryBuffer block;
    if (!NewBlock(block, nSize)) return false;
    if (nSize > 0) std::memcpy(block.GetData(), pData, nSize);
    return Append(block, nWidth, nHeight);
}

void ReleasePixelBlock(MemoryBuffer& block, IMemoryManager* pMemMgr)
{
    if (pMemMgr && !block.OwnsData() && block.GetData())
        pMemMgr->Deallocate(block);
    else
        block.FreeMemory();
}

void SwapWords16(unsigned char* p, std::uint64_t nWords)
{
    // Four words at a time, then the rest one by one.
    const std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    std::uint64_t i = 0;
    for (; i + 4 <= nWords; i += 4) {
        std::uint64_t v;
        std::memcpy(&v, p + 2 * i, 8);
        v = ((v >> 8) & kLow) | ((v & kLow) << 8);
        std::memcpy(p + 2 * i, &v, 8);
    }
    for (; i < nWords; ++i) {
        std::uint16_t v;
        std::memcpy(&v, p + 2 * i, 2);
        v = static_cast<std::uint16_t>((v >> 8) | (v << 8));
        std::memcpy(p + 2 * i, &v, 2);
    }
}

} // namespace ZORVA

// ---------------------------------------------------------------- frames into slices

#include "core/ErrorLog.h"

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

namespace {
const Tag g_tagPixelDataSlices(0x7FE0, 0x0010);

template <typename T>
void Deinterleave(const unsigned char* pFrame, unsigned char* pPlane, std::uint64_t nPixels, std::uint32_t nSamples,
                  std::uint32_t nSample)
{
    const T* pSrc = reinterpret_cast<const T*>(pFrame) + nSample;
    T* pDst = reinterpret_cast<T*>(pPlane);
    for (std::uint64_t i = 0; i < nPixels; ++i) pDst[i] = pSrc[i * nSamples];
}
} // namespace

bool ImplPixel::StoreFrames(MemoryBuffer& converted, ErrorLog& errorlog, PixelSliceSink& sink)
{
    const std::uint64_t nFrameSize = FrameSize();
    const std::uint64_t nNeeded = nFrameSize * m_nNumberOfFrames;
    if (nNeeded == 0) return true;
    if (converted.GetSize() < nNeeded || !converted.GetData()) {
        DcsString strMessage;
        FormatString(strMessage, "Pixel data holds %llu bytes of samples where %llu are needed",
                     static_cast<unsigned long long>(converted.GetSize()), static_cast<unsigned long long>(nNeeded));
        errorlog.AddError(m_strVR, g_tagPixelDataSlices, strMessage);
        return false;
    }
    const bool bPlanar = IsPlanar();
    const std::uint32_t nWidth = bPlanar ? m_nColumns : std::uint32_t(m_nColumns) * m_nSamplesPerPixel;
    bool bResult = true;
    if (m_nNumberOfFrames == 1 && !bPlanar && !sink.GetManager() && converted.OwnsData())
        bResult = sink.Append(converted, nWidth, m_nRows);
    else {
        const std::uint64_t nBlocks = bPlanar ? std::uint64_t(m_nNumberOfFrames) * m_nSamplesPerPixel : m_nNumberOfFrames;
        const std::uint64_t nBlockSize = bPlanar ? PlaneSize() : nFrameSize;
        if (nBlocks <= 0xFFFFFFFFull) sink.ReserveParts(nBlockSize, static_cast<std::uint32_t>(nBlocks));
        for (std::uint64_t i = 0; i < nBlocks && bResult; ++i)
            bResult = sink.AppendCopy(converted.GetData() + i * nBlockSize, nBlockSize, nWidth, m_nRows);
    }
    if (!bResult) errorlog.AddError(m_strVR, g_tagPixelDataSlices, DcsString("Could not add a pixel data slice"));
    return bResult;
}

bool ImplPixel::StoreDecodedFrame(MemoryBuffer& frame, bool bAdopt, IMemoryManager* pBlockManager, ErrorLog& errorlog,
                                  PixelSliceSink& sink)
{
    const std::uint64_t nFrameSize = FrameSize();
    if (nFrameSize == 0) {
        ReleasePixelBlock(frame, pBlockManager);
        return true;
    }
    if (frame.GetSize() < nFrameSize || !frame.GetData()) {
        ReleasePixelBlock(frame, pBlockManager);
        errorlog.AddError(m_strVR, g_tagPixelDataSlices, DcsString("Decoded frame is smaller than the expected size"));
        return false;
    }
    bool bResult = true;
    if (!IsPlanar()) {
        const std::uint32_t nWidth = std::uint32_t(m_nColumns) * m_nSamplesPerPixel;
        if (bAdopt) {
            bResult = sink.Append(frame, nWidth, m_nRows);
            if (bResult)
                frame.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData); // the volume has the block now
        } else {
            bResult = sink.AppendCopy(frame.GetData(), nFrameSize, nWidth, m_nRows);
        }
        if (bResult && bAdopt)
            frame.FreeMemory();
        else
            ReleasePixelBlock(frame, pBlockManager);
    } else {
        // Decoders deliver pixel-interleaved samples: each plane is gathered.
        const std::uint64_t nPixels = std::uint64_t(m_nColumns) * m_nRows;
        for (std::uint32_t s = 0; s < m_nSamplesPerPixel && bResult; ++s) {
            MemoryBuffer block;
            bResult = sink.NewBlock(block, PlaneSize());
            if (!bResult) break;
            if (BytesPerSample() == 1)
                Deinterleave<std::uint8_t>(frame.GetData(), block.GetData(), nPixels, m_nSamplesPerPixel, s);
            else
                Deinterleave<std::uint16_t>(frame.GetData(), block.GetData(), nPixels, m_nSamplesPerPixel, s);
            bResult = sink.Append(block, m_nColumns, m_nRows);
        }
        ReleasePixelBlock(frame, pBlockManager);
    }
    if (!bResult) errorlog.AddError(m_strVR, g_tagPixelDataSlices, DcsString("Could not add a pixel data slice"));
    return bResult;
}

} // namespace ZORVA
