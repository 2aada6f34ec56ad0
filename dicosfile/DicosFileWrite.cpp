// DicosFile write entry points: file, memory file, memory buffer and network
// data set.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "attributes/TransferSyntaxPredicates.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Folder.h"
#include "core/MemoryFile.h"
#include "dicosfile/DcsExtension.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

namespace {

const std::uint64_t kMaxWritePiece = 0x40000000ULL;  // 1 GiB per system call

// Copies the first value of a string attribute under a new tag, as UI.
void Retag(AttributeString& attribute, const Tag& tag)
{
    Array1D<DcsString> values;
    attribute.GetValue(values);
    attribute.SetValue(values, AttributeString::enumUI);
    attribute.SetTag(tag);
}

void LogWriteFailure(ErrorLog& errorlog, const Filename& filename, int nErrno)
{
    SetLastError(nErrno);
    DcsString message;
    FormatString(message, "Failed to write file %s. Errno: %s", filename.GetFullPath().c_str(),
                 GetLastErrorText().Get());
    errorlog.AddError(message);
}

bool WriteAll(int fd, const unsigned char* pData, std::uint64_t nSize)
{
    while (nSize > 0) {
        const std::uint64_t nPiece = nSize < kMaxWritePiece ? nSize : kMaxWritePiece;
        const ssize_t n = ::write(fd, pData, static_cast<size_t>(nPiece));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        pData += n;
        nSize -= static_cast<std::uint64_t>(n);
    }
    return true;
}

// Writes the stream to a new temporary file in the target's folder and renames
// it over the target: readers see the old file or the new one, never a part, and
// a failure leaves the old file as it was. errno tells why on failure.
bool ReplaceFile(const Filename& filename, const unsigned char* pData, std::uint64_t nSize)
{
    // Hidden, named after the target (shortened so that the name stays within the
    // file system's limit), unique by mkostemp.
    const std::string strName = filename.GetNameAndExtension().substr(0, 200);
    std::string strTemplate = filename.GetFullFolder() + "." + strName + ".tmp.XXXXXX";
    std::vector<char> vTemplate(strTemplate.begin(), strTemplate.end());
    vTemplate.push_back(0);
    const int fd = ::mkostemp(vTemplate.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    bool bResult = WriteAll(fd, pData, nSize);
    if (bResult && ::fdatasync(fd) != 0) bResult = false;
    int nError = bResult ? 0 : errno;
    if (::close(fd) != 0 && bResult) {
        bResult = false;
        nError = errno;
    }
    if (bResult && ::rename(vTemplate.data(), filename.GetFullPath().c_str()) != 0) {
        bResult = false;
        nError = errno;
    }
    if (!bResult) {
        ::unlink(vTemplate.data());
        errno = nError;
    }
    return bResult;
}

}  // namespace

bool DicosFile::SetMetaAttributes(AttributeManager& manager, TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorlog)
{
    bool bFailed = false;
    DcsUniqueIdentifier uidTransferSyntax;
    if (!GetTransferSyntaxUID(nTransferSyntax, uidTransferSyntax)) {
        errorlog.AddError(DcsString("Invalid value for DicosFile::TRANSFER_SYNTAX parameter in DicosFile::Write()"));
        bFailed = true;
    }

    AttributeString sopClass;
    if (!manager.GetAttribute(Tag(0x0008, 0x0016), sopClass, false)) {
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016), DcsString("Missing required attribute SOP Class UID"));
        bFailed = true;
    }
    Retag(sopClass, Tag(0x0002, 0x0002));
    if (!bFailed && !manager.AddAttribute(sopClass)) bFailed = true;

    AttributeString sopInstance;
    if (!manager.GetAttribute(Tag(0x0008, 0x0018), sopInstance, false)) {
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0018),
                          DcsString("Missing required attribute SOP Instance UID"));
        return false;
    }
    if (bFailed) return false;

    Retag(sopInstance, Tag(0x0002, 0x0003));
    if (!manager.AddAttribute(sopInstance)) return false;

    AttributeString transferSyntax(uidTransferSyntax, AttributeString::enumUI);
    transferSyntax.SetTag(Tag(0x0002, 0x0010));
    return manager.AddAttribute(transferSyntax);
}

bool DicosFile::Write(const Filename& filename, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax)
{
    const Filename target(filename);
    if (!HasDcsExtension(target)) {
        errorlog.AddError(DcsString("Filename missing dicos extension *.dcs"));
        return false;
    }
    if (!SetMetaAttributes(manager, nTransferSyntax, errorlog)) return false;

    const Folder folder = target.GetFolder();
    if (!folder.Exists()) {
        errno = 0;
        const bool bCreated = folder.Create(true);
        const int nError = errno;
        // Another writer may create the folder at the same moment.
        if (!bCreated && !folder.Exists()) {
            SetLastError(nError);
            DcsString message;
            FormatString(message, "Failed to create folder %s. Check Permissions. Reason: %s",
                         folder.GetFullFolder().c_str(), GetLastErrorText().Get());
            errorlog.AddError(message);
            return false;
        }
    }

    MemoryFile scratch;
    errno = 0;
    if (!scratch.OpenReadingWriting(std::string()) || !manager.WriteStream(scratch, errorlog)) {
        LogWriteFailure(errorlog, target, errno);
        return false;
    }
    errno = 0;
    const bool bResult = ReplaceFile(target, scratch.GetBuffer(), scratch.GetSize());
    if (!bResult) LogWriteFailure(errorlog, target, errno);
    scratch.Close();
    return bResult;
}

bool DicosFile::Write(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax)
{
    if (!memfile.CanWrite()) {
        errorlog.AddError(DcsString("MemoryFile must be opened for writing. Call MemoryFile::OpenReadingWriting() or "
                                    "MemoryFile::OpenWriting()."));
        return false;
    }
    if (!SetMetaAttributes(manager, nTransferSyntax, errorlog)) return false;
    return manager.WriteStream(memfile, errorlog);
}

bool DicosFile::Write(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax)
{
    buffer.FreeMemory();
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);

    MemoryFile scratch;
    scratch.OpenReadingWriting(std::string());
    bool bResult = Write(scratch, errorlog, manager, nTransferSyntax);
    if (!scratch.ReleaseBuffer(buffer, true)) bResult = false;
    scratch.Close();
    return bResult;
}

bool DicosFile::WriteForNetworkProtocol(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax)
{
    DcsUniqueIdentifier uidTransferSyntax;
    if (!GetTransferSyntaxUID(nTransferSyntax, uidTransferSyntax)) {
        errorlog.AddError(DcsString(
            "Invalid value for DicosFile::TRANSFER_SYNTAX parameter in DicosFile::WriteForNetworkProtocol()"));
        return false;
    }
    AttributeString transferSyntax(uidTransferSyntax, AttributeString::enumUI);
    transferSyntax.SetTag(Tag(0x0002, 0x0010));
    if (!manager.AddAttribute(transferSyntax)) return false;

    if (!memfile.CanWrite()) memfile.OpenReadingWriting(std::string());
    memfile.SetEndian(IsLittleEndianTransferSyntax(uidTransferSyntax) ? 0 : 1);
    const bool bResult = manager.WriteDataSet(memfile, errorlog, !IsImplicitVRLittleEndian(uidTransferSyntax));

    manager.DeleteAttribute(Tag(0x0002, 0x0010));
    return bResult;
}

}  // namespace ZORVA
