// DicosFile read entry points: file, memory file, memory buffer, network data
// set and header reads.
#include <errno.h>

#include "attributes/AttributeManager.h"
#include "attributes/DataSetPipeline.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/MemoryBlockFile.h"
#include "core/MemoryFile.h"
#include "core/TransferSyntaxTable.h"
#include "dicosfile/DicosFile.h"
#include "dicosfile/DicosVersion.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

namespace {

const std::uint64_t kInflateBufferSize = 8192;
const std::uint64_t kBlockSize = 4096;
// Files larger than this are parsed in place instead of being loaded whole.
const std::uint64_t kInPlaceReadSize = 8ull << 20;

const char* const kVersionMessageFile = "Unsupported DICOS version. Supports 'V02', 'V02A', and 'V3' only.";
const char* const kVersionMessageMemory = "Unsupported DICOS version.  Supports 'V02', 'V02A', and 'V03' only.";
const char* const kVersionMessageBuffer = "Unsupported DICOS version.  Supports 'V02', 'V02A', and 'V3' only.";

const Tag& TransferSyntaxTag()
{
    static const Tag tag(0x0002, 0x0010);
    return tag;
}

const Tag& MetaDicosVersionTag()
{
    static const Tag tag(0x0002, 0x0004);
    return tag;
}

// The read context of a stream: the default limits, the given read-ahead.
DataSetReadContext StreamContext(std::uint64_t nInflateBufferSize, bool bHeaderOnly)
{
    DataSetReadContext context;
    context.nInflateBufferSize = nInflateBufferSize;
    context.bHeaderOnly = bHeaderOnly;
    return context;
}

// The stream parse shared by the readers (see ReadStreamInContext). bHeadRead
// tells whether the meta group and the transfer-syntax check passed (the version
// rule applies only then); with bReadDataSet clear the data set is not read and
// the result is false.
bool ParseStream(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, bool bHeaderOnly, bool bReadDataSet,
                 std::uint64_t nInflateBufferSize, bool& bHeadRead)
{
    DataSetReadContext context = StreamContext(nInflateBufferSize, bHeaderOnly);
    return ReadStreamInContext(stream, errorlog, manager, context, bReadDataSet, bHeadRead);
}

bool CheckVersion(ErrorLog& errorlog, AttributeManager& manager, const char* pMessage)
{
    if (HasAcceptedDicosVersion(manager)) return true;
    errorlog.AddError(DcsString("CS"), Tag(0x4010, 0x103A), DcsString(pMessage));
    return false;
}

// The memory-file read; bHeadRead tells the buffer read whether the version
// rule applies.
bool ReadMemoryFile(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager, bool bHeaderOnly,
                    bool bSkipVersionCheck, bool& bHeadRead)
{
    bHeadRead = false;
    manager.FreeMemory();
    if (!memfile.CanRead()) {
        errorlog.AddError(DcsString("Memory file must be open for reading. Call MemoryFile::OpenReading() or "
                                    "MemoryFile::OpenReadingWriting()."));
        return false;
    }
    const bool bResult = ParseStream(memfile, errorlog, manager, bHeaderOnly, true, kInflateBufferSize, bHeadRead);
    if (!bSkipVersionCheck && bHeadRead && !CheckVersion(errorlog, manager, kVersionMessageMemory)) return false;
    return bResult;
}

void LogOpenFailure(ErrorLog& errorlog, const char* pFormat, const Filename& filename, int nErrno)
{
    SetLastError(nErrno);
    const DcsString dsText = GetLastErrorText();
    // A name that is no regular file is refused with ENODEV (see OpenRegularFile).
    const std::string strText = nErrno == ENODEV ? OpenErrorText(nErrno) : std::string(dsText.Get() ? dsText.Get() : "");
    DcsString message;
    FormatString(message, pFormat, filename.GetFullPath().c_str(), strText.c_str());
    errorlog.AddError(message);
}

}  // namespace

bool DicosFile::Read(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager, bool bHeaderOnly,
                     bool bSkipVersionCheck)
{
    manager.FreeMemory();
    File file;
    errno = 0;
    if (!file.Open(filename, IFile::enumModeRead)) {
        LogOpenFailure(errorlog, "Unable to open Dicos File for reading %s. Errno: %s", filename, errno);
        return false;
    }

    bool bHeadRead = false;
    bool bResult = false;
    const std::uint64_t nFileSize = file.GetSize();
    if (bHeaderOnly || nFileSize > kInPlaceReadSize) {
        // Parsed in place, through the file's read-ahead buffer: the small
        // elements come from that buffer and native pixel data is read by the
        // system straight into the slices (no copy of the whole file in memory;
        // the peak is the decoded pixels, not the file plus the pixels). A
        // header-only read needs only the bytes before the pixel data.
        errno = 0;
        bResult = ParseStream(file, errorlog, manager, bHeaderOnly, true, kInflateBufferSize, bHeadRead);
        const int nReadErrno = errno;
        if (!bResult && !bHeaderOnly && (nReadErrno == EIO || nReadErrno == EISDIR))
            LogOpenFailure(errorlog, "Failed to read file %s. Errno: %s", filename, nReadErrno);
        file.Close();
    } else {
        // A small file is loaded whole: its copy costs less than asking the
        // file system for its size at every element.
        MemoryFile scratch;
        scratch.OpenReadingWriting(std::string());
        errno = 0;
        const bool bCopied = scratch.ReadFrom(file, nFileSize);
        if (!bCopied) LogOpenFailure(errorlog, "Failed to read file %s. Errno: %s", filename, errno);
        file.Close();
        bResult = ParseStream(scratch, errorlog, manager, false, bCopied, kInflateBufferSize, bHeadRead);
        scratch.Close();
    }

    if (!bSkipVersionCheck && bHeadRead && !CheckVersion(errorlog, manager, kVersionMessageFile)) return false;
    return bResult;
}

bool DicosFile::Read(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager, bool bHeaderOnly,
                     bool bSkipVersionCheck)
{
    bool bHeadRead = false;
    return ReadMemoryFile(memfile, errorlog, manager, bHeaderOnly, bSkipVersionCheck, bHeadRead);
}

bool DicosFile::Read(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& manager, bool bHeaderOnly,
                     bool bSkipVersionCheck)
{
    manager.FreeMemory();
    MemoryFile scratch;
    scratch.OpenReadingWriting(std::string());
    scratch.TakeBuffer(buffer);

    bool bHeadRead = false;
    bool bResult = ReadMemoryFile(scratch, errorlog, manager, bHeaderOnly, bSkipVersionCheck, bHeadRead);

    const std::uint64_t nPosition = scratch.GetCurrentPosition();
    if (!scratch.ReleaseBuffer(buffer, true)) {
        DcsString message;
        FormatString(message, "Memory buffer too small to store entire data. Buffer Size = %d bytes, Data Size = %d bytes",
                     static_cast<int>(buffer.GetSize()), static_cast<int>(nPosition));
        errorlog.AddError(message);
        bResult = false;
    }
    scratch.Close();
    // A stream that failed in its meta group or transfer syntax has no version to check.
    if (!bSkipVersionCheck && bHeadRead && !CheckVersion(errorlog, manager, kVersionMessageBuffer)) return false;
    return bResult;
}

bool DicosFile::ReadForNetworkProtocol(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                                       const DcsString& strTransferSyntax, bool bFramesAsDeclared)
{
    if (!memfile.CanRead()) {
        errorlog.AddError(DcsString("DicosFile::ReadForNetworkProtocol - MemoryFile::CanRead() is false"));
        return false;
    }
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(strTransferSyntax);
    if (!pSyntax) {
        DcsString message;
        FormatString(message, "Transfer syntax \"%s\" not supported",
                     strTransferSyntax.Get() ? strTransferSyntax.Get() : "");
        errorlog.AddError(message);
        return false;
    }

    // The data set carries no meta group: its transfer syntax and the DICOS
    // version for the dictionary come with the read context. Meta elements left
    // by an earlier use of the manager would stand in for them and go.
    manager.DeleteAttribute(TransferSyntaxTag());
    manager.DeleteAttribute(MetaDicosVersionTag());
    DataSetReadContext context = StreamContext(kInflateBufferSize, false);
    context.pTransferSyntax = pSyntax;
    context.pDicosVersion = &GetCurrentDicosVersion();
    context.bFramesAsDeclared = bFramesAsDeclared;
    memfile.SetEndian(pSyntax->bBigEndian ? 1 : 0);
    return ReadDataSetInContext(memfile, errorlog, manager, context);
}

bool DicosFile::ReadHeader(IFile& file, ErrorLog& errorlog, AttributeManager& manager)
{
    bool bHeadRead = false;
    return ParseStream(file, errorlog, manager, true, true, kInflateBufferSize, bHeadRead);
}

bool DicosFile::ReadHeaderBlockwise(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager)
{
    MemoryBlockFile_MethodB blockfile(kBlockSize);
    manager.FreeMemory();
    errno = 0;
    if (!blockfile.Open(filename, IFile::enumModeRead)) {
        LogOpenFailure(errorlog, "Unable to open Dicom File for reading %s. Errno: %s", filename, errno);
        return false;
    }
    bool bHeadRead = false;
    return ParseStream(blockfile, errorlog, manager, true, true, kBlockSize, bHeadRead);
}

}  // namespace ZORVA
