// Reading compressed Pixel Data (JPEG, JPEG 2000, RLE, through the codec the transfer
// syntax names): one image of defined length, or encapsulated items parsed into frames,
// each frame decoded by the codec, the frames stored as slices.

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <deque>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "attributes/AttributePixelDataImpl.h"
#include "core/ContentHash.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/PixelBlock.h"
#include "core/IFile.h"
#include "core/ThreadPool.h"
#include "memory/IMemoryManager.h"
#include "memory/MemoryBuffer.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelEncapsulation.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__unix__)
#include <climits>
#include <cstdlib>
#endif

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
bool ReadBytes(IFile& file, MemoryBuffer& buf, std::uint64_t nLength, ErrorLog& errorlog, const DcsString& strVR)
{
    if (!file.HasBytesLeft(nLength)) {
        const std::uint64_t nLeft = BytesLeft(file);
        DcsString strMessage;
        FormatString(strMessage, "Compressed pixel data length (%" PRIu64 ") exceeds the bytes left in the stream (%" PRIu64 ")",
                     nLength, nLeft);
        errorlog.AddError(strVR, g_tagPixel, strMessage);
        return false;
    }
    if (buf.GetSize() < nLength && !buf.GrowToSafe(nLength)) {
        errorlog.AddError(strVR, g_tagPixel, DcsString("Could not allocate a buffer for the compressed pixel data"));
        return false;
    }
    if (nLength > 0 && !file.Read(buf.GetData(), nLength)) {
        errorlog.AddError(strVR, g_tagPixel, DcsString("Could not read the compressed pixel data"));
        return false;
    }
    return true;
}

struct Fragment
{
    MemoryBuffer buffer;
    std::uint64_t nSize = 0;       // decoded bytes (the block may be larger)
    bool bFromManager = false;     // the block came from the memory manager
};

} // namespace

namespace {

// The path as an absolute one (a later change of the working folder does not move it);
// empty when it cannot be had.
std::string AbsolutePath(const std::string& strPath)
{
#if defined(__unix__)
    if (strPath.empty()) return std::string();
    if (char* pReal = ::realpath(strPath.c_str(), nullptr)) {
        std::string str(pReal);
        std::free(pReal);
        return str;
    }
#else
    (void)strPath;
#endif
    return std::string();
}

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

// The same as an error, where the frames must be those Number of Frames says: false.
bool RefuseFramesFound(const ImplPixel& impl, ErrorLog& errorlog, std::uint64_t nFound)
{
    DcsString strMessage;
    FormatString(strMessage, "Number of frames found (%d) does not match number of frames attribute (%d)", int(nFound),
                 int(impl.m_nNumberOfFrames));
    errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
    return false;
}

// Reports what decoding one image answered (nStatus, from DecodeFrame with the expected
// size nExpectedWidth and nExpectedSamples); true when it was decoded. nFrame counts the
// frames of an encapsulated value from 1 (0: the one image of a defined length, a single
// item, which never has bytes after its codestream examined).
bool ReportDecode(const ImplPixel& impl, const ImplPixel::DecoderSet& d, PixelFrameStatus nStatus,
                  const PixelFrameDecode& frame, std::uint32_t nExpectedWidth, std::uint32_t nExpectedSamples,
                  ErrorLog& errorlog, bool bFragment, std::uint64_t nFrame)
{
    if (frame.bConvertedToRgb && d.pJpegConvertedToRgb) *d.pJpegConvertedToRgb = true;
    DcsString strMessage;
    switch (nStatus) {
    case PixelFrameStatus::Ok: return true;
    case PixelFrameStatus::TooManyRows:
        FormatString(strMessage, "Expected image height %d does not match actual image height %d", int(impl.m_nRows),
                     int(frame.nHeight));
        errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
        return false;
    case PixelFrameStatus::Precision:
        FormatString(strMessage, "JPEG sample precision %u does not fit Bits Allocated %u", frame.nPrecision,
                     unsigned(impl.m_nBitsAllocated));
        errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
        return false;
    case PixelFrameStatus::BytesAfterEnd:
        FormatString(strMessage,
                     "Frame %" PRIu64 " of the encapsulated pixel data holds %" PRIu64
                     " bytes after the end of its codestream",
                     nFrame, frame.nBytesAfter);
        errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
        return false;
    default: break;
    }
    const std::uint32_t nExpectedHeight = bFragment ? 0 : impl.m_nRows;
    if ((nExpectedWidth != 0 && frame.nWidth != nExpectedWidth) ||
        (nExpectedHeight != 0 && frame.nHeight != nExpectedHeight)) {
        if (bFragment && frame.nWidth != nExpectedWidth)
            errorlog.AddError(impl.m_strVR, g_tagPixel,
                              DcsString("Image width not consistent (width of all frames must be equal)"));
        else
            errorlog.AddError(impl.m_strVR, g_tagPixel,
                              DcsString("Image dimensions do not match the expected dimensions from tags (0x0028, "
                                        "0x0010) and (0x0028, 0x0011)"));
    } else if (nExpectedSamples != 0 && frame.nSamples != nExpectedSamples) {
        errorlog.AddError(impl.m_strVR, g_tagPixel,
                          DcsString("Image samples per pixel not consistent (samples per pixel of all frames must be "
                                    "equal)"));
    } else {
        errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Failed to decompress pixel data"));
    }
    return false;
}

// Decodes one compressed image through the codec (no message, so any thread may call it).
// frame holds the expected size on entry (0 = any) and the decoded one on return.
PixelFrameStatus CodeImage(const ImplPixel::DecoderSet& d, const PixelDescription& description,
                           const MemoryBuffer& in, std::uint64_t nInSize, MemoryBuffer& out, PixelFrameDecode& frame,
                           bool bFragment)
{
    frame.nColour = d.nJpegColour;
    frame.bPartialRows = bFragment;
    return d.pCodec->DecodeFrame(in, nInSize, description, frame, out);
}

// Decodes one compressed image through the codec and reports what went wrong. frame
// holds the expected size on entry (0 = any) and the decoded one on return.
bool DecodeImage(const ImplPixel& impl, const ImplPixel::DecoderSet& d, const PixelDescription& description,
                 const MemoryBuffer& in, std::uint64_t nInSize, MemoryBuffer& out, PixelFrameDecode& frame,
                 ErrorLog& errorlog, bool bFragment)
{
    const std::uint32_t nExpectedWidth = frame.nWidth, nExpectedSamples = frame.nSamples;
    const PixelFrameStatus nStatus = CodeImage(d, description, in, nInSize, out, frame, bFragment);
    return ReportDecode(impl, d, nStatus, frame, nExpectedWidth, nExpectedSamples, errorlog, bFragment, 0);
}

} // namespace

bool ImplPixel::ReadEncapsulated(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, const DecoderSet& decoders,
                                 IMemoryManager* pMemMgr)
{
    if (!decoders.pCodec) {
        errorlog.AddError(m_strVR, g_tagPixel, DcsString("No codec is installed for the compressed pixel data"));
        return false;
    }
    // Decoded samples are whole 1- or 2-byte cells.
    if (m_nBitsAllocated > 8 && m_nBitsAllocated < 16) m_nBitsAllocated = 16;
    if (nLength != g_nUndefined) return DecodeSingleFrame(file, nLength, errorlog, decoders, pMemMgr);
    return DecodeFragments(file, errorlog, decoders, pMemMgr);
}

bool ImplPixel::DecodeSingleFrame(IFile& file, std::uint64_t nLength, ErrorLog& errorlog, const DecoderSet& decoders,
                                  IMemoryManager* pMemMgr)
{
    if (nLength > 0xFFFFFFFEull) {
        errorlog.AddError(m_strVR, g_tagPixel, DcsString("Compressed pixel data is too large"));
        return false;
    }
    // One image, whatever Number of Frames says, unless it must say one.
    if (decoders.bFramesAsDeclared && m_nNumberOfFrames != 1) return RefuseFramesFound(*this, errorlog, 1);
    MemoryBuffer compressed;
    if (!ReadBytes(file, compressed, nLength, errorlog, m_strVR)) return false;
    const PixelDescription description = Description();
    const bool bDirect = description.IsDirect();
    IMemoryManager* pDecoderMgr = bDirect && !IsPlanar() ? pMemMgr : nullptr;
    MemoryBuffer decoded;
    PixelFrameDecode frame;
    frame.pMemMgr = pDecoderMgr;
    frame.nWidth = m_nColumns;
    frame.nHeight = m_nRows;
    frame.nSamples = m_nSamplesPerPixel;
    if (!DecodeImage(*this, decoders, description, compressed, nLength, decoded, frame, errorlog, false)) {
        ReleasePixelBlock(decoded, frame.bFromManager ? pMemMgr : nullptr);
        return false;
    }
    compressed.FreeMemory();
    if (frame.nWidth != m_nColumns || frame.nHeight != m_nRows || frame.nSamples != m_nSamplesPerPixel) {
        ReleasePixelBlock(decoded, frame.bFromManager ? pMemMgr : nullptr);
        errorlog.AddError(m_strVR, g_tagPixel,
                          DcsString("Image dimensions do not match the expected dimensions from tags (0x0028, 0x0010) "
                                    "and (0x0028, 0x0011)"));
        return false;
    }
    MemoryBuffer converted;
    ConvertPackedData(converted, decoded);
    PixelSliceSink sink(m_Volume, pMemMgr);
    const bool bAdopt = (!pMemMgr && converted.OwnsData()) || (frame.bFromManager && bDirect);
    // Only one frame is stored, whatever Number of Frames says.
    m_nNumberOfFrames = FrameSize() > 0 ? 1 : m_nNumberOfFrames;
    return StoreDecodedFrame(converted, bAdopt, frame.bFromManager ? pMemMgr : nullptr, errorlog, sink);
}

namespace {

// The decoded codestreams of an encapsulated value, in stream order, with what the
// checks after the last one need. Blocks of the memory manager still held on any way
// out go back to it.
struct DecodedFrames
{
    explicit DecodedFrames(IMemoryManager* pManager) : pMgr(pManager) {}
    ~DecodedFrames() { Release(); }
    DecodedFrames(const DecodedFrames&) = delete;
    DecodedFrames& operator=(const DecodedFrames&) = delete;
    void Release()
    {
        for (Fragment& f : list) ReleasePixelBlock(f.buffer, f.bFromManager ? pMgr : nullptr);
        list.clear();
    }

    IMemoryManager* pMgr; // the manager the decoders were given (or null)
    std::deque<Fragment> list;
    // Where each codestream lies in the file read and what it held (while tracked).
    std::vector<FramesAsRead::Frame> asRead;
    bool bTrackAsRead = false;
    std::uint64_t nTotal = 0;        // decoded bytes
    std::uint64_t nSummedHeight = 0; // rows
    std::uint32_t nLastWidth = 0, nLastHeight = 0;
    bool bOneFramePerFragment = true;
};

// The compressed bytes of one frame in hand: a region of the window's mapping, or a heap
// block for a frame larger than the region (or where there is no mapping).
struct CompressedSlot
{
    CompressedSlot() { view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData); }
    unsigned char* pRegion = nullptr;
    std::uint64_t nRegion = 0;
    MemoryBuffer spill;
    MemoryBuffer view; // the frame's bytes (not owned)
};

// One codestream of an encapsulated value on its way through a decoder: the codec call
// runs on any thread of the pool, its report and checks on the reading thread, in stream
// order, so that the messages come as from the serial decoding.
struct FrameJob
{
    const MemoryBuffer* pCompressed = nullptr; // the codestream's bytes (not owned)
    std::uint64_t nCompressed = 0;
    CompressedSlot* pSlot = nullptr;   // the window's slot holding them (or null)
    MemoryBuffer decoded;
    PixelFrameDecode frame;
    PixelFrameStatus nStatus = PixelFrameStatus::Failed;
    bool bDecoded = false;             // the codec was called
    bool bDone = false;                // through the decoder (under the window's lock)
    bool bNoBuffer = false;            // no memory for its compressed bytes
    bool bHash = false;                // hash the codestream and the decoded frame
    FramesAsRead::Frame place;         // where it lies in the file, its hashes
    std::vector<std::uint64_t> fragmentStarts; // of its second and later fragments
};

// Where the codestream the reader handed out last lies in the file, when it is one
// fragment's value (the job hashes it then), and where its fragments begin.
void NotePlace(const EncapsulatedFrameReader& reader, bool bTrack, FrameJob& job)
{
    job.bHash = bTrack && reader.GetFrameFragments() == 1;
    job.place.nOffset = reader.GetFrameOffset();
    job.place.nSize = job.nCompressed;
    job.fragmentStarts = reader.GetFragmentStarts();
}

// Runs the codec on one codestream (no message, no shared state but the manager's, which
// the caller serialises).
void DecodeJob(const ImplPixel& impl, const ImplPixel::DecoderSet& decoders, const PixelDescription& description,
               IMemoryManager* pDecoderMgr, FrameJob& job)
{
    if (job.nCompressed > 0xFFFFFFFEull || !job.pCompressed) return;
    job.frame = PixelFrameDecode();
    job.frame.pMemMgr = pDecoderMgr;
    job.frame.pFragmentStarts = job.fragmentStarts.data();
    job.frame.nFragmentStarts = job.fragmentStarts.size();
    job.frame.nWidth = impl.m_nColumns;
    job.frame.nHeight = 0; // a codestream may hold part of a frame's rows
    job.frame.nSamples = impl.m_nSamplesPerPixel;
    if (job.bHash) job.place.nCodeHash = HashBytes64(job.pCompressed->GetData(), job.nCompressed);
    job.nStatus = CodeImage(decoders, description, *job.pCompressed, job.nCompressed, job.decoded, job.frame, true);
    job.bDecoded = true;
    // A frame hashed as decoded: its pixels are the slice's as they stand (direct samples).
    // The frame size is asked only of such a frame (8 or 16 bits, all stored): for packed
    // samples the keeping of an earlier frame changes the sample layout meanwhile.
    if (job.bHash && job.nStatus == PixelFrameStatus::Ok && job.decoded.GetData() &&
        job.frame.nHeight == impl.m_nRows) {
        const std::uint64_t nFrameSize = impl.FrameSize();
        if (job.decoded.GetSize() >= nFrameSize) {
            job.place.nPixelHash = HashBytes64(job.decoded.GetData(), nFrameSize);
            return;
        }
    }
    job.bHash = false;
}

// Reports a decoded codestream, checks it against the description and keeps it. A block
// not kept goes back through pManager when it came from the memory manager (the manager
// itself, or the same one behind the decoding threads' lock).
bool KeepEncapsulatedFrame(ImplPixel& impl, const ImplPixel::DecoderSet& decoders, FrameJob& job,
                           DecodedFrames& frames, ErrorLog& errorlog, IMemoryManager* pManager)
{
    if (job.nCompressed > 0xFFFFFFFEull) {
        errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Compressed frame is too large"));
        return false;
    }
    if (!job.bDecoded) {
        errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Failed to decompress pixel data"));
        return false;
    }
    MemoryBuffer& decoded = job.decoded;
    PixelFrameDecode& frame = job.frame;
    // The codestreams are kept in stream order, each as one entry of the list.
    const bool bOk = ReportDecode(impl, decoders, job.nStatus, frame, impl.m_nColumns, impl.m_nSamplesPerPixel,
                                  errorlog, true, frames.list.size() + 1);
    IMemoryManager* pBlockMgr = frame.bFromManager ? pManager : nullptr;
    if (!bOk) {
        ReleasePixelBlock(decoded, pBlockMgr);
        return false;
    }
    const std::uint32_t nWidth = frame.nWidth, nHeight = frame.nHeight, nSamples = frame.nSamples;
    if (nWidth != impl.m_nColumns || nSamples != impl.m_nSamplesPerPixel || nHeight == 0) {
        ReleasePixelBlock(decoded, pBlockMgr);
        if (nWidth != impl.m_nColumns)
            errorlog.AddError(impl.m_strVR, g_tagPixel,
                              DcsString("Image width not consistent (width of all frames must be equal)"));
        if (nSamples != impl.m_nSamplesPerPixel)
            errorlog.AddError(impl.m_strVR, g_tagPixel,
                              DcsString("Image samples per pixel not consistent (samples per pixel of all frames "
                                        "must be equal)"));
        if (nHeight == 0) errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Failed to decompress pixel data"));
        return false;
    }
    frames.nLastWidth = nWidth;
    frames.nLastHeight = nHeight;
    frames.nSummedHeight += nHeight;
    const std::uint64_t nDecodedSize = std::uint64_t(nWidth) * nHeight * nSamples * impl.BytesPerSample();
    if (decoded.GetSize() < nDecodedSize) {
        ReleasePixelBlock(decoded, pBlockMgr);
        errorlog.AddError(impl.m_strVR, g_tagPixel, DcsString("Decoded image is smaller than its dimensions"));
        return false;
    }
    if (frames.bTrackAsRead) {
        if (job.bHash)
            frames.asRead.push_back(job.place);
        else
            frames.bTrackAsRead = false;
    }
    frames.list.emplace_back();
    Fragment& f = frames.list.back();
    impl.ConvertPackedData(f.buffer, decoded);
    f.nSize = nDecodedSize;
    f.bFromManager = frame.bFromManager;
    frames.nTotal += nDecodedSize;
    if (nDecodedSize != impl.FrameSize()) frames.bOneFramePerFragment = false;
    if (decoders.bFramesAsDeclared && frames.nTotal > std::uint64_t(impl.m_nNumberOfFrames) * impl.FrameSize()) {
        DcsString strMessage;
        FormatString(strMessage, "The encapsulated pixel data hold more frames than Number of Frames (%u) says",
                     unsigned(impl.m_nNumberOfFrames));
        errorlog.AddError(impl.m_strVR, g_tagPixel, strMessage);
        return false;
    }
    return true;
}

// The frames of an encapsulated value between the reader and the keeping, on the pool's
// threads: a window that slides along the value. Frames are read into a few reused slots
// (one more than there are threads, so that a thread done with a frame finds the next one
// read), handed to the decoding threads in stream order and kept in stream order; a slot
// goes back as soon as its frame is decoded. No thread waits for the slowest frame of a
// batch, and the compressed bytes in hand stay a few frames. The slots are regions of one
// mapping, their pages mapped as they are first written and given back to the system as
// soon as no frame is left to read: freed heap blocks would stay in the process while the
// last frames are stored. Blocks of the memory manager not kept go back to it on every
// way out (a codec that throws included).
struct FrameWindow
{
    FrameWindow(IMemoryManager* pManager, unsigned nThreads, std::uint64_t nFrameSize)
        : pMgr(pManager), slots(std::size_t(nThreads) + 1), nMaxJobs(std::size_t(nThreads) * 4)
    {
        for (CompressedSlot& slot : slots) free.push_back(&slot);
#if defined(__linux__)
        // A region per slot the size of a decoded frame, which holds a codestream of a
        // lossless frame but for rare noise; a larger one takes a heap block.
        const std::uint64_t nPage = 4096;
        const std::uint64_t nRegion = (nFrameSize + nPage - 1) & ~(nPage - 1);
        if (nFrameSize > 0 && nRegion <= (std::uint64_t(64) << 20)) {
            void* p = ::mmap(nullptr, nRegion * slots.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                pMap = static_cast<unsigned char*>(p);
                nMapSize = nRegion * slots.size();
                for (std::size_t i = 0; i < slots.size(); ++i) {
                    slots[i].pRegion = pMap + i * nRegion;
                    slots[i].nRegion = nRegion;
                }
            }
        }
#else
        (void)nFrameSize;
#endif
    }
    ~FrameWindow()
    {
        for (std::unique_ptr<FrameJob>& job : jobs)
            ReleasePixelBlock(job->decoded, job->frame.bFromManager ? pMgr : nullptr);
#if defined(__linux__)
        if (pMap) ::munmap(pMap, nMapSize);
#endif
    }
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    /// Copies a frame's nSize bytes into the slot; false when there is no memory for them.
    static bool Fill(CompressedSlot& slot, const unsigned char* pData, std::uint64_t nSize)
    {
        unsigned char* pDest = slot.pRegion;
        if (nSize > slot.nRegion) {
            // Some room above the frame, so that a slightly larger one takes no new block.
            if (slot.spill.GetSize() < nSize && !slot.spill.GrowTo(nSize + nSize / 8)) return false;
            pDest = slot.spill.GetData();
        }
        std::memcpy(pDest, pData, nSize);
        slot.view.SetBuffer(pDest, nSize);
        return true;
    }
    /// Gives the slot's memory back to the system.
    static void Release(CompressedSlot& slot)
    {
        slot.view.FreeMemory(); // a view only
        slot.spill.FreeMemory();
#if defined(__linux__)
        if (slot.pRegion) ::madvise(slot.pRegion, slot.nRegion, MADV_DONTNEED);
#endif
    }

    /// Something for the leading thread: a decoded frame at the front, or room to read.
    bool CanLead() const
    {
        return !bLeading && ((!jobs.empty() && jobs.front()->bDone) ||
                             (!bEnded && !free.empty() && jobs.size() < nMaxJobs));
    }
    bool CanDecode() const { return nNextDecode < nFront + jobs.size(); }

    IMemoryManager* pMgr;                       // the manager the decoders were given (or null)
    std::mutex mutex;                           // guards everything below
    std::condition_variable changed;
    std::deque<CompressedSlot> slots;           // a fixed set, reused
    std::vector<CompressedSlot*> free;          // the slots holding no frame
    std::deque<std::unique_ptr<FrameJob>> jobs; // read and not yet kept, in stream order
    const std::size_t nMaxJobs;
    std::size_t nFront = 0;      // the frame index of jobs.front()
    std::size_t nNextDecode = 0; // the next frame handed to a decoder
    bool bLeading = false;       // a thread reads and keeps (one at a time)
    bool bEnded = false;         // no frame left to read
    bool bStop = false;          // a frame failed, or a thread threw: no more work
    unsigned char* pMap = nullptr;
    std::uint64_t nMapSize = 0;
};

// The application's memory manager as the decoding threads see it: one lock around it,
// since nothing says it may be called from several threads at once, and the first block
// of each frame asked for in frame order, so that the manager sees the requests the
// serial decoding makes (a manager that declines from its n-th request declines the
// same frames). A frame waits only for the frames before it to make their first request
// or finish; frames are handed to the threads in order, so the wait always ends.
struct OrderedManagerState
{
    explicit OrderedManagerState(IMemoryManager* pManager) : pMgr(pManager) {}
    IMemoryManager* pMgr;
    std::mutex mutex;
    std::condition_variable turn;
    std::size_t nTurn = 0; // the frame whose first request is due
};

// The application's memory manager for the thread that keeps the frames while others
// decode: every call under the lock the decoding threads take.
class SharedMemoryManager : public IMemoryManager
{
public:
    explicit SharedMemoryManager(OrderedManagerState& state) : m_state(state) {}
    SharedMemoryManager(const SharedMemoryManager&) = delete;
    SharedMemoryManager& operator=(const SharedMemoryManager&) = delete;

    bool OnAllocate(MemoryBuffer& mb, std::uint64_t nSize) override
    {
        std::lock_guard<std::mutex> lock(m_state.mutex);
        return m_state.pMgr->OnAllocate(mb, nSize);
    }
    bool OnDeallocate(MemoryBuffer& mb) override
    {
        std::lock_guard<std::mutex> lock(m_state.mutex);
        return m_state.pMgr->OnDeallocate(mb);
    }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override
    {
        std::lock_guard<std::mutex> lock(m_state.mutex);
        return m_state.pMgr->OnGetSliceMemoryPolicy();
    }

protected:
    OrderedManagerState& m_state;
};

// A decoding thread's view of it, which also makes the first request of its frame wait
// for the turn of that frame.
class OrderedMemoryManager final : public SharedMemoryManager
{
public:
    OrderedMemoryManager(OrderedManagerState& state, std::size_t nIndex) : SharedMemoryManager(state), m_nIndex(nIndex) {}
    ~OrderedMemoryManager() { TakeTurn(); }
    OrderedMemoryManager(const OrderedMemoryManager&) = delete;
    OrderedMemoryManager& operator=(const OrderedMemoryManager&) = delete;

    bool OnAllocate(MemoryBuffer& mb, std::uint64_t nSize) override
    {
        std::unique_lock<std::mutex> lock(m_state.mutex);
        if (!m_bTaken) m_state.turn.wait(lock, [&] { return m_state.nTurn == m_nIndex; });
        const bool bOk = m_state.pMgr->OnAllocate(mb, nSize);
        Advance();
        return bOk;
    }
    /// Passes the turn on when the frame made no request (also on the way out of a throw).
    void TakeTurn()
    {
        std::unique_lock<std::mutex> lock(m_state.mutex);
        if (m_bTaken) return;
        m_state.turn.wait(lock, [&] { return m_state.nTurn == m_nIndex; });
        Advance();
    }

private:
    void Advance()
    {
        // Called with the lock held.
        if (m_bTaken) return;
        m_bTaken = true;
        ++m_state.nTurn;
        m_state.turn.notify_all();
    }

    std::size_t m_nIndex;
    bool m_bTaken = false;
};



// Hands one frame its part of the volume's block when the codec asks for the frame's
// size, so that the frame is decoded straight into its slice; anything else is declined
// (the codec then allocates the block itself).
class PartManager final : public IMemoryManager
{
public:
    PartManager(PixelBlockParts& parts, std::size_t nFrame) : m_parts(parts), m_nFrame(nFrame) {}
    bool OnAllocate(MemoryBuffer& mb, std::uint64_t nSize) override
    {
        return m_nFrame < m_parts.GetCount() && nSize == m_parts.GetPartSize() &&
               m_parts.Take(static_cast<std::uint32_t>(m_nFrame), mb, nSize);
    }
    bool OnDeallocate(MemoryBuffer&) override { return false; }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_OwnsData; }

private:
    PixelBlockParts& m_parts;
    std::size_t m_nFrame;
};

} // namespace

bool ImplPixel::DecodeFragments(IFile& file, ErrorLog& errorlog, const DecoderSet& decoders, IMemoryManager* pMemMgr)
{
    // Step 1: the items, parsed into frames one at a time.
    EncapsulatedFrameReader reader(file, *decoders.pCodec, errorlog, m_strVR);
    bool bEnded = false;
    if (!reader.ReadOffsetTable(bEnded)) return false;
    if (bEnded) {
        // The value ends where the offset table was due: no fragment, no frame.
        if (decoders.bFramesAsDeclared && m_nNumberOfFrames != 0) return RefuseFramesFound(*this, errorlog, 0);
        WarnFramesFound(*this, errorlog, 0);
        m_nNumberOfFrames = 0;
        PixelSliceSink sink(m_Volume, pMemMgr);
        return true;
    }
    const std::uint64_t nFrameSize = FrameSize();
    if (nFrameSize == 0) {
        errorlog.AddError(m_strVR, g_tagPixel, DcsString("Encapsulated pixel data without rows or columns"));
        return false;
    }
    const PixelDescription description = Description();
    const bool bDirect = description.IsDirect();
    DecodedFrames decoded(bDirect && !IsPlanar() ? pMemMgr : nullptr);
    // Without a memory manager the frames are decoded into the parts of one block (the
    // volume is then one array). The pages are mapped as the frames are decoded, so a
    // Number of Frames larger than the data costs no memory; a count that the bytes
    // left cannot hold (an item header per frame) reserves nothing.
    // A stream that produces its bytes on demand (a received data set, an inflating
    // input) answers the bound without producing them.
    PixelBlockParts parts;
    const std::uint64_t nItemBytes = std::uint64_t(m_nNumberOfFrames) * 8;
    if (!pMemMgr && bDirect && !IsPlanar() && m_nNumberOfFrames > 1 &&
        (file.IsProducedOnDemand() ? file.MayHaveBytesLeft(nItemBytes) : nItemBytes <= BytesLeft(file)))
        parts.Reserve(nFrameSize, m_nNumberOfFrames, false);
    // Frames read from a file in one fragment each are noted with where they lie, so
    // that a write in the same syntax can take their bytes from there.
    m_pAsRead.reset();
    std::string strAsReadPath;
    if (const File* pFile = dynamic_cast<const File*>(&file)) {
        if (bDirect && m_nSamplesPerPixel == 1 && !decoders.strTransferSyntax.IsEmpty() && !file.IsProducedOnDemand())
            strAsReadPath = AbsolutePath(pFile->GetFilename().GetFullPath());
    }
    decoded.bTrackAsRead = !strAsReadPath.empty();

    // Step 2: each frame decoded by the codec. With one thread a frame is decoded as soon
    // as it is read, from the reader's buffer. With more, the threads of the pool take
    // turns at reading frames into the window's buffers and keeping the decoded ones, and
    // decode the frames read, straight into their own blocks; frames are kept in stream
    // order: the first failing frame stops the reading with its messages, as the serial
    // decoding does.
    bool bFailed = false;
    const MemoryBuffer* pCompressed = nullptr;
    std::uint64_t nCompressed = 0;
    // No more threads than frames: each started thread costs more than a small frame.
    const unsigned nThreads = m_nNumberOfFrames > 1 ? std::min<unsigned>(GetCodecThreadCount(), m_nNumberOfFrames) : 1;
    if (nThreads <= 1) {
        std::size_t nFramesRead = 0;
        while (!bFailed && reader.Next(pCompressed, nCompressed)) {
            FrameJob job;
            job.pCompressed = pCompressed;
            job.nCompressed = nCompressed;
            NotePlace(reader, decoded.bTrackAsRead, job);
            PartManager partMgr(parts, nFramesRead++);
            DecodeJob(*this, decoders, description, decoded.pMgr ? decoded.pMgr : &partMgr, job);
            bFailed = !KeepEncapsulatedFrame(*this, decoders, job, decoded, errorlog, decoded.pMgr);
        }
    } else {
        ThreadPool pool(nThreads);
        OrderedManagerState managerState(decoded.pMgr);
        SharedMemoryManager sharedMgr(managerState); // for the thread that keeps the frames
        FrameWindow w(decoded.pMgr, pool.GetThreadCount(), nFrameSize);
        // Keeps the decoded frames at the front, then reads while a buffer is free. Called
        // and left with the lock held; reads, decodes and keeps without it.
        auto lead = [&](std::unique_lock<std::mutex>& lock) {
            while (!w.bStop && !w.jobs.empty() && w.jobs.front()->bDone) {
                // Only the leading thread changes the list; the front stays in it while it
                // is kept, so that a throw leaves its block to the window.
                FrameJob& job = *w.jobs.front();
                lock.unlock();
                bool bKept = false;
                if (job.bNoBuffer)
                    errorlog.AddError(m_strVR, g_tagPixel,
                                      DcsString("Could not allocate a buffer for the compressed pixel data"));
                else
                    bKept = KeepEncapsulatedFrame(*this, decoders, job, decoded, errorlog,
                                                  decoded.pMgr ? &sharedMgr : nullptr);
                lock.lock();
                w.jobs.pop_front();
                ++w.nFront;
                if (!bKept) {
                    bFailed = true;
                    w.bStop = true;
                }
            }
            while (!w.bStop && !w.bEnded && !w.free.empty() && w.jobs.size() < w.nMaxJobs) {
                CompressedSlot* pSlot = w.free.back();
                w.free.pop_back();
                lock.unlock();
                std::unique_ptr<FrameJob> job;
                if (reader.Next(pCompressed, nCompressed)) {
                    job.reset(new FrameJob);
                    job->nCompressed = nCompressed;
                    NotePlace(reader, decoded.bTrackAsRead, *job);
                    if (nCompressed > 0 && nCompressed <= 0xFFFFFFFEull) {
                        // A frame without its bytes still goes through a decoding
                        // thread (which leaves it undecoded), so that it is kept, with
                        // its message, only once no thread holds it.
                        if (!FrameWindow::Fill(*pSlot, pCompressed->GetData(), nCompressed)) {
                            job->bNoBuffer = true;
                        } else {
                            job->pSlot = pSlot;
                            job->pCompressed = &pSlot->view;
                        }
                    }
                }
                lock.lock();
                if (!job || !job->pSlot) w.free.push_back(pSlot);
                if (!job || job->bNoBuffer) {
                    // Nothing more to read: the slots not in use go back at once, the
                    // others as their frames are decoded.
                    w.bEnded = true;
                    for (CompressedSlot* pFree : w.free) FrameWindow::Release(*pFree);
                }
                if (job) w.jobs.push_back(std::move(job));
                w.changed.notify_all();
            }
        };
        // Decodes the next frame read. Called and left with the lock held.
        auto decode = [&](std::unique_lock<std::mutex>& lock) {
            const std::size_t nFrame = w.nNextDecode++;
            FrameJob& job = *w.jobs[nFrame - w.nFront];
            lock.unlock();
            if (!decoded.pMgr) {
                PartManager partMgr(parts, nFrame);
                if (!job.bNoBuffer) DecodeJob(*this, decoders, description, &partMgr, job);
            } else {
                OrderedMemoryManager mgr(managerState, nFrame); // takes its turn in any case
                if (!job.bNoBuffer) DecodeJob(*this, decoders, description, &mgr, job);
            }
            lock.lock();
            job.bDone = true;
            if (job.pSlot) {
                // Once the reading is over the slots are not needed any more.
                if (w.bEnded) FrameWindow::Release(*job.pSlot);
                w.free.push_back(job.pSlot);
                job.pSlot = nullptr;
                job.pCompressed = nullptr;
            }
            w.changed.notify_all();
        };
        pool.Run(pool.GetThreadCount(), [&](std::size_t) {
            std::unique_lock<std::mutex> lock(w.mutex);
            bool bLead = false;
            try {
                while (!w.bStop) {
                    if (w.CanLead()) {
                        w.bLeading = bLead = true;
                        lead(lock);
                        w.bLeading = bLead = false;
                        w.changed.notify_all();
                    } else if (w.CanDecode()) {
                        decode(lock);
                    } else if (w.bEnded && w.jobs.empty()) {
                        break;
                    } else {
                        w.changed.wait(lock);
                    }
                }
            } catch (...) {
                // The other threads finish what they hold and leave; Run rethrows.
                if (!lock.owns_lock()) lock.lock();
                if (bLead) w.bLeading = false;
                w.bStop = true;
                w.changed.notify_all();
                throw;
            }
            w.changed.notify_all();
        });
    }
    if (reader.Failed()) bFailed = true;

    // Step 3: the decoded bytes checked against the description, regrouped into whole
    // frames when the codestreams were not one frame each, and stored as slices.
    DcsString strMessage;
    if (!bFailed && m_nRows > 0 && decoded.nSummedHeight % m_nRows != 0) {
        FormatString(strMessage, "Expected image height %d does not match actual image height %d", int(m_nRows),
                     int(decoded.nSummedHeight));
        errorlog.AddError(m_strVR, g_tagPixel, strMessage);
        return false;
    }
    bool bOneFramePerFragment = decoded.bOneFramePerFragment && decoded.list.size() == m_nNumberOfFrames;
    if (bFailed) return false;
    const std::uint64_t nTotal = decoded.nTotal;
    const std::uint64_t nExpected = std::uint64_t(m_nNumberOfFrames) * nFrameSize;
    if (nExpected != nTotal) {
        if (nTotal % nFrameSize != 0) {
            FormatString(strMessage, "Dims (%d, %d, %d), Samples Per Pixel = %d, Bits Allocated = %d, Bits Stored = %d",
                         int(decoded.nLastWidth), int(decoded.nLastHeight), int(m_nNumberOfFrames),
                         int(m_nSamplesPerPixel), int(m_nBitsAllocated), int(m_nBitsStored));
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
        if (decoders.bFramesAsDeclared) return RefuseFramesFound(*this, errorlog, nFound);
        WarnFramesFound(*this, errorlog, nFound);
        m_nNumberOfFrames = static_cast<std::uint32_t>(nFound);
        bOneFramePerFragment = decoded.bOneFramePerFragment && decoded.list.size() == m_nNumberOfFrames;
    }

    bool bResult = true;
    std::deque<Fragment> regrouped;
    std::deque<Fragment>* pFrames = &decoded.list;
    if (!bOneFramePerFragment) {
        FragmentList frames, views;
        // Regrouping works on exact-size buffers: trim views of the decoded fragments.
        if (!views.SetSize(static_cast<std::uint32_t>(decoded.list.size()), false)) return false;
        for (std::size_t i = 0; i < decoded.list.size(); ++i) {
            views[static_cast<std::uint32_t>(i)].SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
            views[static_cast<std::uint32_t>(i)].SetBuffer(decoded.list[i].buffer.GetData(), decoded.list[i].nSize);
        }
        bResult = RegroupFrames(frames, views, errorlog, nFrameSize);
        for (std::uint32_t i = 0; i < views.GetSize(); ++i) views[i].FreeMemory(); // views only
        decoded.Release();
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
        bResult = StoreDecodedFrame(f.buffer, bAdopt, f.bFromManager ? decoded.pMgr : nullptr, errorlog, sink);
    }
    if (bResult && decoded.bTrackAsRead && bOneFramePerFragment && decoded.asRead.size() == m_nNumberOfFrames &&
        std::uint64_t(m_Volume.GetDepth()) == m_nNumberOfFrames) {
        auto pAsRead = std::make_shared<FramesAsRead>();
        pAsRead->strPath = strAsReadPath;
        pAsRead->strTransferSyntax = decoders.strTransferSyntax;
        pAsRead->nRows = m_nRows;
        pAsRead->nColumns = m_nColumns;
        pAsRead->nBitsAllocated = m_nBitsAllocated;
        pAsRead->nBitsStored = m_nBitsStored;
        pAsRead->nHighBit = m_nHighBit;
        pAsRead->bUnsigned = m_bUnsigned;
        pAsRead->vFrames = std::move(decoded.asRead);
        m_pAsRead = std::move(pAsRead);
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

} // namespace ZORVA

