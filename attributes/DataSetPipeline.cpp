// The stream pipeline shared by AttributeManager and DicosFile: the read in a
// read context and the atomic write of a whole stream to a file.
#include "attributes/DataSetPipeline.h"

#include <errno.h>
#include <sys/mman.h>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeManagerImpl.h"
#include "attributes/EncodedFrameStore.h"
#include "core/AtomicFile.h"
#include "core/BufferedInput.h"
#include "core/DummyFile.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Folder.h"
#include "core/IFile.h"
#include "core/MemoryFile.h"
#include "core/Tag.h"
#include "core/TransferSyntaxTable.h"

namespace ZORVA {

namespace {

// Given when a reader refuses a stream without saying why.
const char* const kMetaFailure = "Unable to read the file meta information: the stream is damaged or ends early";
const char* const kDataSetFailure = "Unable to read the data set: the stream is damaged or ends early";

// The top-level manager of a data set (a sequence item's root), bounded against
// a damaged parent chain.
const AttributeManager& Root(const AttributeManager& manager)
{
    const AttributeManager* pRoot = &manager;
    for (int nDepth = 0; nDepth < 100000 && pRoot->GetParent(); ++nDepth) pRoot = pRoot->GetParent();
    return *pRoot;
}

// Installs a context on the top-level manager for the time of a read, with,
// for a data set without (0002,0010), the transfer syntax the readers ask the
// manager for; all is put back afterwards. The manager's own settings (its
// memory manager among them) are left alone: the readers ask the context.
class ContextScope {
public:
    ContextScope(AttributeManager& manager, const DataSetReadContext& context)
        : m_pImpl(manager.GetImpl()), m_pPrevious(nullptr), m_bSyntaxSet(false)
    {
        m_pPrevious = m_pImpl->GetReadContext();
        m_pImpl->SetReadContext(&context);
        const AttributeManager::ImplAttributeManager::AttributeMap& attributes = m_pImpl->GetAttributes();
        if (context.pTransferSyntax && attributes.find(AttributeKey(0x0002, 0x0010)) == attributes.end()) {
            m_pImpl->SetTransferSyntaxText(DcsString(context.pTransferSyntax->uid));
            m_bSyntaxSet = true;
        }
    }
    ~ContextScope()
    {
        m_pImpl->SetReadContext(m_pPrevious);
        if (m_bSyntaxSet) m_pImpl->SetTransferSyntaxText(DcsString(""));
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    AttributeManager::ImplAttributeManager* m_pImpl;
    const DataSetReadContext* m_pPrevious;
    bool m_bSyntaxSet;
};

bool ReadDataSetBody(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, const DataSetReadContext& context)
{
    const bool bExplicitVR = context.pTransferSyntax->bExplicitVR;
    if (!context.pTransferSyntax->bDeflated) {
        return context.bHeaderOnly ? manager.ReadDataSetWithoutPixelData(stream, errorlog, bExplicitVR)
                                   : manager.ReadDataSet(stream, errorlog, bExplicitVR);
    }
    BufferedInput input(&stream, context.nInflateBufferSize);
    stream.CopySettingsTo(input);
    input.SetInflateLimit(context.nInflateLimit);
    if (!input.TurnOnZlibDecompression(0)) {
        errorlog.AddError(DcsString("Unable to start decompression of the deflated data set"));
        return false;
    }
    // The element loops fail on corrupt deflate data, a deflate stream cut short or
    // output past the inflate limit (the input's HasFailed); a header read that stops
    // at the pixel data does not care about damage behind it.
    return context.bHeaderOnly ? manager.ReadDataSetWithoutPixelData(input, errorlog, bExplicitVR)
                               : manager.ReadDataSet(input, errorlog, bExplicitVR);
}

// Asks for the fresh pages a write is about to fill in one call (huge pages where
// they fit) instead of one fault per page; advice only.
void PrefaultForWriting(unsigned char* pData, std::uint64_t nSize)
{
#if defined(__linux__)
    const std::uint64_t kPage = 4096;
    const std::uintptr_t nStart = (reinterpret_cast<std::uintptr_t>(pData) + kPage - 1) & ~std::uintptr_t(kPage - 1);
    const std::uintptr_t nEnd = (reinterpret_cast<std::uintptr_t>(pData) + nSize) & ~std::uintptr_t(kPage - 1);
    if (nEnd <= nStart || nEnd - nStart < (std::uint64_t(2) << 20)) return;
#if defined(MADV_HUGEPAGE)
    ::madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    ::madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_POPULATE_WRITE);
#endif
#else
    (void)pData;
    (void)nSize;
#endif
}

}  // namespace

const DataSetReadContext* ActiveReadContext(const AttributeManager& manager)
{
    const AttributeManager::ImplAttributeManager* pImpl = Root(manager).GetImpl();
    return pImpl ? pImpl->GetReadContext() : nullptr;
}

IMemoryManager* ReadMemoryManager(const AttributeManager& manager)
{
    const DataSetReadContext* pContext = ActiveReadContext(manager);
    if (pContext && pContext->pMemoryManager) return pContext->pMemoryManager;
    return manager.GetMemoryManager();
}

bool ReadDataSetInContext(IFile& stream, ErrorLog& errorlog, AttributeManager& manager,
                          const DataSetReadContext& context)
{
    const int nErrors = errorlog.NumErrors();
    bool bResult = false;
    if (!context.pTransferSyntax) {
        errorlog.AddError(DcsString("UI"), Tag(0x0002, 0x0010), DcsString("Transfer syntax not supported for reading"));
    } else {
        const ContextScope scope(manager, context);
        bResult = ReadDataSetBody(stream, errorlog, manager, context);
    }
    if (!bResult && errorlog.NumErrors() == nErrors) errorlog.AddError(DcsString(kDataSetFailure));
    return bResult;
}

bool ReadStreamInContext(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, DataSetReadContext& context,
                         bool bReadDataSet, bool& bHeadRead)
{
    bHeadRead = false;
    context.pTransferSyntax = nullptr;
    const int nErrors = errorlog.NumErrors();
    if (!manager.ReadMetaInformation(stream, errorlog)) {
        // Every refused stream leaves a message, also when the reader gave none.
        if (errorlog.NumErrors() == nErrors) errorlog.AddError(DcsString(kMetaFailure));
        return false;
    }
    context.pTransferSyntax = TransferSyntaxInfo::Find(manager.GetTransferSyntax());
    if (!context.pTransferSyntax) {
        errorlog.AddError(DcsString("UI"), Tag(0x0002, 0x0010), DcsString("Transfer syntax not supported for reading"));
        return false;
    }
    bHeadRead = true;
    if (!bReadDataSet) return false;
    return ReadDataSetInContext(stream, errorlog, manager, context);
}

StreamFileWrite WriteStreamToFile(AttributeManager& manager, const Filename& filename, ErrorLog& errorlog, int& nErrno)
{
    nErrno = 0;
    const Folder folder = filename.GetFolder();
    if (!folder.Exists()) {
        errno = 0;
        const bool bCreated = folder.Create(true);
        const int nError = errno;
        // Another writer may create the folder at the same moment.
        if (!bCreated && !folder.Exists()) {
            nErrno = nError;
            return StreamFileWrite::Folder;
        }
    }
    // The stream goes straight into the temporary file that replaces the target
    // once it is complete and synced; any failure removes it.
    AtomicFileWriter output;
    errno = 0;
    if (!output.Open(filename, IFile::enumModeWrite)) {
        nErrno = errno;
        // The writer's own complaints about the data set still come first, as
        // when the target alone is at fault.
        DummyFile sink;
        sink.OpenWriting(filename.GetFullPath());
        const int nOpenError = nErrno;
        errno = 0;
        if (!manager.WriteStream(sink, errorlog)) {
            nErrno = errno;
            return StreamFileWrite::Stream;
        }
        nErrno = nOpenError;
        return StreamFileWrite::File;
    }
    errno = 0;
    if (!manager.WriteStream(output, errorlog)) {
        // A failed disk write is the file's failure, whatever the writer made of it.
        const int nFileError = output.GetErrno();
        nErrno = nFileError ? nFileError : errno;
        output.Discard();
        return nFileError ? StreamFileWrite::File : StreamFileWrite::Stream;
    }
    const bool bWritten = output.Commit();
    nErrno = bWritten ? 0 : output.GetErrno();
    return bWritten ? StreamFileWrite::Done : StreamFileWrite::File;
}

namespace {

// Writes what pfnWrite writes into the memory file with one allocation: a
// measuring pass takes its exact size (keeping the frames it encodes), the file
// is grown to hold it, and the writer runs again into place. A measuring pass
// that fails is not believed: the writer then writes into the file as it comes.
template <typename Writer>
bool WriteMeasured(MemoryFile& memfile, ErrorLog& errorlog, const Writer& pfnWrite)
{
    EncodedFrameStore frames;
    MeasuringStream measure(frames);
    measure.OpenWriting(std::string());
    measure.SetEndian(memfile.GetEndian());
    // The measuring pass reports nothing: the writing pass says it all once.
    ErrorLog quiet;
    quiet.IgnoreErrorLogRedirect();
    if (!pfnWrite(measure, quiet)) return pfnWrite(memfile, errorlog);

    const std::uint64_t nStart = memfile.GetCurrentPosition();
    const std::uint64_t nSize = measure.GetSize();
    const std::uint64_t nHeld = memfile.GetCapacity();
    // Grown once, to exactly the end of the stream (a file that cannot grow, one
    // lent its bytes, fails in the write below as before). Kept frames are
    // released as they are copied into place, so their pages are left to fault in
    // one by one: the stream and the frames are then never resident together.
    if (nSize <= UINT64_MAX - nStart && nStart + nSize > nHeld && memfile.Reserve(nStart + nSize) &&
        frames.IsEmpty())
        PrefaultForWriting(memfile.GetBuffer() + nHeld, nStart + nSize - nHeld);
    if (frames.IsEmpty()) return pfnWrite(memfile, errorlog);
    frames.StartTaking();
    StoreForwardingStream output(memfile, frames);
    const bool bResult = pfnWrite(output, errorlog);
    memfile.SetEndian(output.GetEndian());
    return bResult;
}

}  // namespace

bool WriteStreamToMemory(AttributeManager& manager, MemoryFile& memfile, ErrorLog& errorlog)
{
    return WriteMeasured(memfile, errorlog,
                         [&manager](IFile& file, ErrorLog& log) { return manager.WriteStream(file, log); });
}

bool WriteDataSetToMemory(AttributeManager& manager, MemoryFile& memfile, ErrorLog& errorlog, bool bExplicitVR)
{
    return WriteMeasured(memfile, errorlog, [&manager, bExplicitVR](IFile& file, ErrorLog& log) {
        return manager.WriteDataSet(file, log, bExplicitVR);
    });
}

}  // namespace ZORVA
