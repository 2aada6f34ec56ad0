// Writing the Pixel Data element (7FE0,0010): native values (32- or 64-bit
// length, either byte order) and encapsulated frames, each encoded by the codec of the
// transfer syntax (JPEG lossless, RLE) and written as soon as its batch is encoded.

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributePixelDataImpl.h"
#include "attributes/EncodedFrameStore.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/IFile.h"
#include "core/ThreadPool.h"
#include "core/TransferSyntaxTable.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelEncapsulation.h"
#include "memory/MemoryBuffer.h"
#include "core/ContentHash.h"

#if defined(__unix__)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ZORVA {

typedef AttributePixelData::ImplAttributePixelData ImplPixel;

namespace {

const Tag g_tagPixelWrite(0x7FE0, 0x0010);
bool IsNativeSyntax(const TransferSyntaxInfo* pSyntax) { return pSyntax && pSyntax->IsNative(); }

bool IsNativeSyntax(const DcsString& strTS) { return IsNativeSyntax(TransferSyntaxInfo::Find(strTS)); }

template <typename T>
void Interleave(const unsigned char* const* ppPlanes, unsigned char* pFrame, std::uint64_t nPixels,
                std::uint32_t nSamples)
{
    T* pDst = reinterpret_cast<T*>(pFrame);
    for (std::uint32_t s = 0; s < nSamples; ++s) {
        const T* pSrc = reinterpret_cast<const T*>(ppPlanes[s]);
        for (std::uint64_t i = 0; i < nPixels; ++i) pDst[i * nSamples + s] = pSrc[i];
    }
}

// The frames of pixel data as read from a file, taken from that file again: a frame goes
// out as its bytes stand there when its slice still holds the pixels they decoded to and
// the file still holds those bytes. Any thread may fetch (positioned reads).
class FramesFromFile
{
public:
    explicit FramesFromFile(const FramesAsRead* pAsRead) : m_pAsRead(pAsRead)
    {
#if defined(__unix__)
        // A file that is no longer a regular one (a FIFO would block the opening for
        // ever) gives no frame: they are all encoded again.
        if (m_pAsRead) m_fd = OpenRegularFile(m_pAsRead->strPath, O_RDONLY | O_CLOEXEC);
#endif
    }
    ~FramesFromFile()
    {
#if defined(__unix__)
        if (m_fd >= 0) ::close(m_fd);
#endif
    }
    FramesFromFile(const FramesFromFile&) = delete;
    FramesFromFile& operator=(const FramesFromFile&) = delete;

    /// Frame f's bytes as read into out (exactly their size); false, when the slice's
    /// nFrameSize bytes or the file's bytes are no longer what was read (out then holds
    /// anything).
    bool Fetch(std::uint32_t f, const unsigned char* pSlice, std::uint64_t nFrameSize, MemoryBuffer& out) const
    {
#if defined(__unix__)
        if (m_fd < 0 || f >= m_pAsRead->vFrames.size()) return false;
        const FramesAsRead::Frame& frame = m_pAsRead->vFrames[f];
        if (frame.nSize == 0 || frame.nSize > 0xFFFFFFFEull || HashBytes64(pSlice, nFrameSize) != frame.nPixelHash)
            return false;
        if (out.GetSize() != frame.nSize) {
            out.FreeMemory();
            if (!out.GrowTo(frame.nSize) || out.GetSize() != frame.nSize) return false;
        }
        std::uint64_t nDone = 0;
        while (nDone < frame.nSize) {
            const ssize_t n = ::pread(m_fd, out.GetData() + nDone, static_cast<std::size_t>(frame.nSize - nDone),
                                      static_cast<off_t>(frame.nOffset + nDone));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            nDone += static_cast<std::uint64_t>(n);
        }
        return HashBytes64(out.GetData(), frame.nSize) == frame.nCodeHash;
#else
        (void)f;
        (void)pSlice;
        (void)nFrameSize;
        (void)out;
        return false;
#endif
    }

private:
    const FramesAsRead* m_pAsRead;
    int m_fd = -1;
};

struct EncodeJob
{
    MemoryBuffer planarFrame; // the interleaved samples of a planar frame (reused)
    MemoryBuffer compressed;  // the frame's stream (reused)
    bool bOk = false;
};

// The frames of an element written to a stream that sends as it goes: nThreads
// encoders take the frames in order, at most two per thread ahead of the last one
// written (each into a slot of its own, reused), while the calling thread writes each
// frame as soon as it and every earlier one is encoded. The first frame that fails to
// encode, or a write the stream refuses, stops the encoders (each finishes the frame in
// hand) before this returns. nPlanarSize: the size of a frame's interleaved samples, 0
// for frames encoded from their slice.
template <class Encode>
bool WriteFramesAsEncoded(IFile& file, ErrorLog& errorlog, const DcsString& strVR, std::uint32_t nFrames,
                          unsigned nThreads, std::uint64_t nPlanarSize, Encode& encode)
{
    const std::size_t nWindow = std::min<std::size_t>(std::size_t(nThreads) * 2, nFrames);
    std::vector<EncodeJob> slots(nWindow);
    for (EncodeJob& job : slots) {
        if (nPlanarSize > 0 && !job.planarFrame.GrowTo(nPlanarSize)) {
            errorlog.AddError(strVR, g_tagPixelWrite, DcsString("Failed to compress pixel data"));
            return false;
        }
    }
    std::vector<char> vReady(nWindow, 0);
    std::mutex mutex;
    std::condition_variable ready; // a frame was encoded
    std::condition_variable room;  // a frame was written, or the encoders are to stop
    std::uint32_t nNext = 0;       // the next frame handed out
    std::uint32_t nWritten = 0;    // the frames written
    bool bStop = false;
    auto encodeFrames = [&]() {
        for (;;) {
            std::uint32_t f = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                room.wait(lock, [&] { return bStop || nNext >= nFrames || nNext < nWritten + nWindow; });
                if (bStop || nNext >= nFrames) return;
                f = nNext++;
            }
            // Frame f's slot was released with frame f - nWindow.
            EncodeJob& job = slots[f % nWindow];
            try {
                encode(f, job);
            } catch (...) {
                job.bOk = false;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                vReady[f % nWindow] = 1;
            }
            ready.notify_one();
        }
    };
    std::vector<std::thread> vEncoders;
    const auto stopEncoders = [&]() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            bStop = true;
        }
        room.notify_all();
        for (std::thread& encoder : vEncoders) encoder.join();
        vEncoders.clear();
    };
    try {
        for (unsigned i = 0; i < nThreads; ++i) vEncoders.emplace_back(encodeFrames);
    } catch (...) {
        stopEncoders();
        errorlog.AddError(strVR, g_tagPixelWrite, DcsString("Failed to compress pixel data"));
        return false;
    }
    bool bResult = true;
    for (std::uint32_t f = 0; f < nFrames; ++f) {
        const std::size_t nSlot = f % nWindow;
        {
            std::unique_lock<std::mutex> lock(mutex);
            ready.wait(lock, [&] { return vReady[nSlot] != 0; });
        }
        EncodeJob& job = slots[nSlot];
        if (!job.bOk) {
            errorlog.AddError(strVR, g_tagPixelWrite, DcsString("Failed to compress pixel data"));
            bResult = false;
            break;
        }
        if (!WriteEncapsulatedFragment(file, job.compressed.GetData(), job.compressed.GetSize(), errorlog, strVR)) {
            bResult = false;
            break;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            vReady[nSlot] = 0;
            ++nWritten;
        }
        room.notify_all();
    }
    stopEncoders();
    return bResult && WriteEncapsulationEnd(file);
}

} // namespace

bool AttributePixelData::Write(IFile& file, ErrorLog& errorlog, bool bExplicitVR, AttributeManager& owner)
{
    // Encapsulated pixel data is always OB (DICOM PS3.5); native data carries its own VR.
    const DcsString strTS = owner.GetTransferSyntax();
    const bool bEncapsulated = !strTS.IsEmpty() && !IsNativeSyntax(strTS);
    if (m_pImpl && bEncapsulated) {
        const DcsString strVR = m_pImpl->m_strVR;
        m_pImpl->m_strVR = "OB";
        const bool bHeader = WriteTagAndVR(file, errorlog, bExplicitVR);
        m_pImpl->m_strVR = strVR;
        if (!bHeader) return false;
    } else if (!WriteTagAndVR(file, errorlog, bExplicitVR)) {
        return false;
    }
    if (bExplicitVR) {
        const std::uint16_t nReserved = 0;
        if (!file.Write(nReserved, "Reserved Bytes")) return false;
    }
    if (!m_pImpl) {
        errorlog.AddError(GetVR(), GetTag(), DcsString("Pixel data implementation not allocated"));
        return false;
    }
    return m_pImpl->WriteValue(file, errorlog, owner);
}

bool ImplPixel::WriteValue(IFile& file, ErrorLog& errorlog, AttributeManager& owner)
{
    const DcsString strTS = owner.GetTransferSyntax();
    if (strTS.IsEmpty()) {
        errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Transfer syntax not supported for writing"));
        return false;
    }
    const std::uint64_t nSize = m_Volume.GetImageDataType() == ImageDataBase::enumUndefinedDataType
                                    ? 0
                                    : m_Volume.GetSizeInBytes();
    const bool bVolume = m_Volume.GetImageDataType() != ImageDataBase::enumUndefinedDataType && nSize > 0;
    // Native values carry no layout of their own: their bytes must be exactly the frames
    // that Rows, Columns, Samples per Pixel and Number of Frames describe.
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strTS);
    const bool bBigEndian = pSyntax && pSyntax->bBigEndian;
    if (IsNativeSyntax(pSyntax) && bVolume && nSize != std::uint64_t(m_nNumberOfFrames) * FrameSize()) {
        DcsString strMessage;
        FormatString(strMessage,
                     "Pixel data volume does not match its description (%llu bytes where %u frames of %u x %u x %u "
                     "need %llu)",
                     static_cast<unsigned long long>(nSize), unsigned(m_nNumberOfFrames), unsigned(m_nColumns),
                     unsigned(m_nRows), unsigned(m_nSamplesPerPixel),
                     static_cast<unsigned long long>(std::uint64_t(m_nNumberOfFrames) * FrameSize()));
        errorlog.AddError(m_strVR, g_tagPixelWrite, strMessage);
        return false;
    }

    // Native values.
    if (IsNativeSyntax(pSyntax) && (!bBigEndian || m_strVR == "OB")) {
        const bool bExtended = pSyntax->bLength64;
        if (!bExtended && nSize > 0xFFFFFFFEull) {
            errorlog.AddError(m_strVR, g_tagPixelWrite,
                              DcsString("Selected transfer syntax does not support pixel data larger than 4GB (Try "
                                        "using Little Endian Explicit Extended)"));
            return false;
        }
        if (bExtended && nSize > 0xFFFFFFFFFFFFFFF2ull) {
            errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Pixel Data is too large in size"));
            return false;
        }
        const std::uint64_t nLength = nSize + (nSize & 1);
        bool bResult = bExtended ? file.Write(nLength, "Size") : file.Write(static_cast<std::uint32_t>(nLength), "Size");
        if (!bResult) return false;
        if (bVolume && !m_Volume.Write(file)) {
            errorlog.AddError(DcsString("Failed to write Volume Image Data to File"));
            return false;
        }
        if (nSize & 1) {
            const std::uint8_t nPad = 0;
            bResult = file.Write(nPad, "Null Padding");
        }
        return bResult;
    }

    // Big-endian words.
    if (bBigEndian) {
        if (nSize > 0xFFFFFFFEull) {
            errorlog.AddError(m_strVR, g_tagPixelWrite,
                              DcsString("Size of data exceeds maximum 0xFFFFFFFE bytes, try using compression"));
            return false;
        }
        const std::uint64_t nLength = nSize + (nSize & 1);
        if (!file.Write(static_cast<std::uint32_t>(nLength), "Size")) return false;
        if (bVolume && !m_Volume.Write(file)) {
            errorlog.AddError(DcsString("Failed to write Volume Image Data to File"));
            return false;
        }
        if (nSize & 1) {
            const std::uint8_t nPad = 0;
            return file.Write(nPad, "Null Padding");
        }
        return true;
    }

    // Encapsulated frames, each encoded by the codec of the transfer syntax. The
    // encapsulated syntaxes a stream can be written in: JPEG lossless and RLE.
    if (!pSyntax || !pSyntax->bWritable || !pSyntax->IsEncapsulated()) {
        errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Unsupported compressed transfer syntax. Must be JPEG or RLE."));
        return false;
    }
    if (m_nBitsAllocated != 8 && m_nBitsAllocated != 16) {
        errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Pixel data must be 8bit or 16bit"));
        return false;
    }
    if (m_nSamplesPerPixel != 1 && m_nSamplesPerPixel != 3) {
        errorlog.AddError(m_strVR, g_tagPixelWrite,
                          DcsString("Pixel data compression only supports 1 or 3 samples per pixel"));
        return false;
    }
    // The volume must hold the frames its description promises. A planar frame is either
    // one slice per sample plane, or one slice holding the frame's planes one after another
    // (as the one-buffer colour setters store it).
    const bool bPlanar = IsPlanar();
    const std::uint32_t nBytesPerSample = m_nBitsAllocated / 8;
    const std::uint64_t nInterleavedWidth = std::uint64_t(m_nColumns) * m_nSamplesPerPixel;
    const bool bPlaneSlices = bPlanar && std::uint64_t(m_Volume.GetWidth()) == m_nColumns;
    const std::uint64_t nSliceWidth = bPlaneSlices ? m_nColumns : nInterleavedWidth;
    const std::uint64_t nSlices = bPlaneSlices ? std::uint64_t(m_nNumberOfFrames) * m_nSamplesPerPixel : m_nNumberOfFrames;
    const bool bElementSize = (m_Volume.GetImageDataType() == ImageDataBase::enumUnsigned8Bit ||
                               m_Volume.GetImageDataType() == ImageDataBase::enumSigned8Bit)
                                  ? nBytesPerSample == 1
                                  : nBytesPerSample == 2;
    if (m_nNumberOfFrames > 0 &&
        (!bVolume || !bElementSize || std::uint64_t(m_Volume.GetWidth()) != nSliceWidth ||
         std::uint64_t(m_Volume.GetHeight()) != m_nRows || std::uint64_t(m_Volume.GetDepth()) < nSlices)) {
        errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Pixel data volume does not match its description"));
        return false;
    }
    const std::uint64_t nFrameSize = std::uint64_t(m_nColumns) * m_nRows * m_nSamplesPerPixel * nBytesPerSample;
    const std::uint64_t nPlaneSize = std::uint64_t(m_nColumns) * m_nRows * nBytesPerSample;
    const std::uint64_t nSliceSize = bPlaneSlices ? nPlaneSize : nFrameSize;
    // Every slice a frame is taken from holds its bytes (slices of one volume may differ in size).
    for (std::uint64_t i = 0; i < nSlices; ++i) {
        MemoryBufferConst view;
        if (!m_Volume.GetSliceAsBuffer(view, static_cast<std::uint32_t>(i)) || !view.GetData() ||
            view.GetSize() < nSliceSize) {
            DcsString strMessage;
            FormatString(strMessage, "Pixel data slice %llu holds %llu bytes where %llu are needed",
                         static_cast<unsigned long long>(i), static_cast<unsigned long long>(view.GetSize()),
                         static_cast<unsigned long long>(nSliceSize));
            errorlog.AddError(m_strVR, g_tagPixelWrite, strMessage);
            return false;
        }
    }
    const PixelCodec* pCodec = GetPixelCodecs().Find(*pSyntax);
    if (!pCodec) {
        DcsString strMessage;
        FormatString(strMessage, "No codec is installed for transfer syntax %s", pSyntax->uid);
        errorlog.AddError(m_strVR, g_tagPixelWrite, strMessage);
        return false;
    }
    const PixelDescription description = Description();

    // A stream written in two passes: the frames encoded by the measuring pass are
    // written as they were kept (and released once in place); the measuring pass keeps them.
    EncodedFrameStore* pStore = FindEncodedFrameStore(file);
    if (pStore && pStore->IsTaking()) {
        if (EncodedFrameStore::Element* pKept = pStore->Take(this, m_nNumberOfFrames)) {
            if (!WriteEncapsulationStart(file)) return false;
            for (MemoryBuffer& frame : pKept->vFrames) {
                if (!WriteEncapsulatedFragment(file, frame.GetData(), frame.GetSize(), errorlog, m_strVR))
                    return false;
                frame.FreeMemory();
            }
            return WriteEncapsulationEnd(file);
        }
    }
    EncodedFrameStore::Element* pKeep =
        pStore && !pStore->IsTaking() ? &pStore->Keep(this, m_nNumberOfFrames) : nullptr;
    // A stream that keeps lasting bytes refers to the kept frames where they lie.
    const bool bLasting = pKeep && file.KeepsLastingBytes();
    if (!WriteEncapsulationStart(file)) return false;

    // Frames are encoded in batches on the pool's threads (one frame at a time on the
    // calling thread when the pool has one thread), then written in frame order; the first
    // frame that fails to encode fails the write before anything after it is written. No
    // more threads than frames.
    const unsigned nThreads = m_nNumberOfFrames > 1 ? std::min<unsigned>(GetCodecThreadCount(), m_nNumberOfFrames) : 1;
    // A stream that sends as it goes has its frames encoded ahead of it (below).
    const bool bStreaming = !pStore && nThreads > 1 && IsFrameStreamingSink(file);
    ThreadPool pool(bStreaming ? 1 : nThreads);
    const std::size_t nBatch = nThreads <= 1 ? 1 : std::size_t(pool.GetThreadCount()) * 2;
    std::vector<EncodeJob> jobs(std::min<std::size_t>(nBatch, m_nNumberOfFrames));
    if (bPlanar) {
        for (EncodeJob& job : jobs) {
            if (!job.planarFrame.GrowTo(nFrameSize)) {
                errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Failed to compress pixel data"));
                return false;
            }
        }
    }
    // Frames read from a file in this syntax and not changed since are taken from it.
    const FramesFromFile fromFile(bPlanar ? nullptr : GetFramesAsRead(strTS));
    // Encodes frame f into job (touches nothing shared but the volume, read only).
    auto encode = [&](std::uint32_t f, EncodeJob& job) {
        MemoryBuffer frame;
        frame.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        if (!bPlanar) {
            MemoryBufferConst view;
            m_Volume.GetSliceAsBuffer(view, f); // checked above
            if (fromFile.Fetch(f, view.GetData(), nFrameSize, job.compressed)) {
                job.bOk = true;
                return;
            }
            frame.SetBuffer(const_cast<unsigned char*>(view.GetData()), nFrameSize);
        } else {
            // Encoders take pixel-interleaved samples: the frame's planes are interleaved.
            const unsigned char* planes[4] = {nullptr, nullptr, nullptr, nullptr};
            for (std::uint32_t s = 0; s < m_nSamplesPerPixel; ++s) {
                MemoryBufferConst view;
                if (bPlaneSlices) {
                    m_Volume.GetSliceAsBuffer(view, f * m_nSamplesPerPixel + s);
                    planes[s] = view.GetData();
                } else {
                    m_Volume.GetSliceAsBuffer(view, f);
                    planes[s] = view.GetData() + s * nPlaneSize;
                }
            }
            if (nBytesPerSample == 1)
                Interleave<std::uint8_t>(planes, job.planarFrame.GetData(), std::uint64_t(m_nColumns) * m_nRows,
                                         m_nSamplesPerPixel);
            else
                Interleave<std::uint16_t>(planes, job.planarFrame.GetData(), std::uint64_t(m_nColumns) * m_nRows,
                                          m_nSamplesPerPixel);
            frame.SetBuffer(job.planarFrame.GetData(), nFrameSize);
        }
        job.bOk = pCodec->EncodeFrame(frame, description, job.compressed);
        frame.FreeMemory(); // a view only
    };
    if (bStreaming)
        return WriteFramesAsEncoded(file, errorlog, m_strVR, m_nNumberOfFrames, nThreads, bPlanar ? nFrameSize : 0,
                                    encode);
    // A stream that keeps every frame anyway has every frame encoded in one run straight
    // into its store: no thread waits at the end of a batch for the slowest frame of it.
    if (pKeep && !bPlanar && nThreads > 1) {
        std::vector<char> vOk(m_nNumberOfFrames, 0);
        pool.Run(m_nNumberOfFrames, [&](std::size_t f) {
            EncodeJob job;
            encode(static_cast<std::uint32_t>(f), job);
            if (job.bOk) MemoryBuffer::Move(pKeep->vFrames[f], job.compressed);
            vOk[f] = job.bOk ? 1 : 0;
        });
        for (std::uint32_t f = 0; f < m_nNumberOfFrames; ++f) {
            if (!vOk[f]) {
                errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Failed to compress pixel data"));
                return false;
            }
            const MemoryBuffer& kept = pKeep->vFrames[f];
            if (!WriteEncapsulatedFragment(file, kept.GetData(), kept.GetSize(), errorlog, m_strVR, bLasting))
                return false;
        }
        return WriteEncapsulationEnd(file);
    }
    for (std::uint32_t nFirst = 0; nFirst < m_nNumberOfFrames;) {
        const std::uint32_t nCount =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(jobs.size(), m_nNumberOfFrames - nFirst));
        pool.Run(nCount, [&](std::size_t i) { encode(nFirst + static_cast<std::uint32_t>(i), jobs[i]); });
        for (std::uint32_t i = 0; i < nCount; ++i) {
            if (!jobs[i].bOk) {
                errorlog.AddError(m_strVR, g_tagPixelWrite, DcsString("Failed to compress pixel data"));
                return false;
            }
            if (bLasting) {
                MemoryBuffer& kept = pKeep->vFrames[nFirst + i];
                MemoryBuffer::Move(kept, jobs[i].compressed);
                if (!WriteEncapsulatedFragment(file, kept.GetData(), kept.GetSize(), errorlog, m_strVR, true))
                    return false;
                continue;
            }
            if (!WriteEncapsulatedFragment(file, jobs[i].compressed.GetData(), jobs[i].compressed.GetSize(), errorlog,
                                           m_strVR))
                return false;
            if (pKeep) MemoryBuffer::Move(pKeep->vFrames[nFirst + i], jobs[i].compressed);
        }
        nFirst += nCount;
    }
    return WriteEncapsulationEnd(file);
}

} // namespace ZORVA

