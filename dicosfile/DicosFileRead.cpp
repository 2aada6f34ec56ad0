// DicosFile read entry points: file, memory file, memory buffer, network data
// set and header reads.
#include <errno.h>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "attributes/TransferSyntaxPredicates.h"
#include "core/BufferedInput.h"
#include "core/ErrorLog.h"
#include "core/File.h"
#include "core/Filename.h"
#include "core/MemoryBlockFile.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "dicosfile/DicosVersion.h"
#include "dicosfile/TransferSyntax.h"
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
// Given when a reader refuses a stream without saying why.
const char* const kMetaFailure = "Unable to read the file meta information: the stream is damaged or ends early";
const char* const kDataSetFailure = "Unable to read the data set: the stream is damaged or ends early";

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

// Reads the data set from the stream's position: whole, or up to the first
// pixel-data element. A deflated data set is read through an inflating input.
bool ReadDataSetBody(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, const DcsString& strTransferSyntax,
                     bool bHeaderOnly, std::uint64_t nInflateBufferSize)
{
    const bool bExplicitVR = !IsImplicitVRLittleEndian(strTransferSyntax);
    if (!IsDeflatedTransferSyntax(strTransferSyntax)) {
        return bHeaderOnly ? manager.ReadDataSetWithoutPixelData(stream, errorlog, bExplicitVR)
                           : manager.ReadDataSet(stream, errorlog, bExplicitVR);
    }
    BufferedInput input(&stream, nInflateBufferSize);
    stream.CopySettingsTo(input);
    if (!input.TurnOnZlibDecompression(0)) {
        errorlog.AddError(DcsString("Unable to start decompression of the deflated data set"));
        return false;
    }
    // The element loops fail on corrupt deflate data or a deflate stream cut short
    // (the input's HasFailed); a header read that stops at the pixel data does not
    // care about damage behind it.
    return bHeaderOnly ? manager.ReadDataSetWithoutPixelData(input, errorlog, bExplicitVR)
                       : manager.ReadDataSet(input, errorlog, bExplicitVR);
}

bool ReadDataSetFrom(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, const DcsString& strTransferSyntax,
                     bool bHeaderOnly, std::uint64_t nInflateBufferSize)
{
    const int nErrors = errorlog.NumErrors();
    const bool bResult =
        ReadDataSetBody(stream, errorlog, manager, strTransferSyntax, bHeaderOnly, nInflateBufferSize);
    if (!bResult && errorlog.NumErrors() == nErrors) errorlog.AddError(DcsString(kDataSetFailure));
    return bResult;
}

// The stream parse shared by the readers. bHeadRead tells whether the meta group
// and the transfer-syntax check passed (the version rule applies only then);
// with bReadDataSet clear the data set is not read and the result is false.
bool ParseStream(IFile& stream, ErrorLog& errorlog, AttributeManager& manager, bool bHeaderOnly, bool bReadDataSet,
                 std::uint64_t nInflateBufferSize, bool& bHeadRead)
{
    bHeadRead = false;
    const int nErrors = errorlog.NumErrors();
    if (!manager.ReadMetaInformation(stream, errorlog)) {
        // Every refused stream leaves a message, also when the reader gave none.
        if (errorlog.NumErrors() == nErrors) errorlog.AddError(DcsString(kMetaFailure));
        return false;
    }
    const DcsString strTransferSyntax = manager.GetTransferSyntax();
    if (!IsKnownTransferSyntax(strTransferSyntax)) {
        errorlog.AddError(DcsString("UI"), TransferSyntaxTag(), DcsString("Transfer syntax not supported for reading"));
        return false;
    }
    bHeadRead = true;
    if (!bReadDataSet) return false;
    return ReadDataSetFrom(stream, errorlog, manager, strTransferSyntax, bHeaderOnly, nInflateBufferSize);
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
    DcsString message;
    FormatString(message, pFormat, filename.GetFullPath().c_str(), GetLastErrorText().Get());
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
                                       const DcsString& strTransferSyntax)
{
    if (!memfile.CanRead()) {
        errorlog.AddError(DcsString("DicosFile::ReadForNetworkProtocol - MemoryFile::CanRead() is false"));
        return false;
    }
    if (!IsKnownTransferSyntax(strTransferSyntax)) {
        DcsString message;
        FormatString(message, "Transfer syntax \"%s\" not supported",
                     strTransferSyntax.Get() ? strTransferSyntax.Get() : "");
        errorlog.AddError(message);
        return false;
    }

    AttributeString transferSyntax(strTransferSyntax, AttributeString::enumUI);
    transferSyntax.SetTag(TransferSyntaxTag());
    AttributeString metaVersion(GetCurrentDicosVersion(), AttributeString::enumCS);
    metaVersion.SetTag(MetaDicosVersionTag());
    if (!manager.AddAttribute(transferSyntax) || !manager.AddAttribute(metaVersion)) {
        errorlog.AddError(DcsString("DicosFile::ReadForNetworkProtocol - Failed to set Meta data"));
        return false;
    }

    memfile.SetEndian(IsLittleEndianTransferSyntax(strTransferSyntax) ? 0 : 1);
    const bool bResult = ReadDataSetFrom(memfile, errorlog, manager, strTransferSyntax, false, kInflateBufferSize);

    manager.DeleteAttribute(TransferSyntaxTag());
    manager.DeleteAttribute(MetaDicosVersionTag());
    return bResult;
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
