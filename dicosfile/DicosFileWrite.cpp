// DicosFile write entry points: file, memory file, memory buffer and network
// data set.
#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "attributes/DataSetPipeline.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/Folder.h"
#include "core/GatherFile.h"
#include "core/MemoryFile.h"
#include "core/TransferSyntaxTable.h"
#include "dicosfile/DcsExtension.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

namespace ZORVA {

namespace {

// Copies the first value of a string attribute under a new tag, as UI.
void Retag(AttributeString& attribute, const Tag& tag)
{
    Array1D<DcsString> values;
    attribute.GetValue(values);
    attribute.SetValue(values, AttributeString::enumUI);
    attribute.SetTag(tag);
}

// True when the UID's first value holds more than padding (spaces, NULs): a UID
// read from padding only is one empty value.
bool HasUIDValue(AttributeString& attribute)
{
    Array1D<DcsString> values;
    attribute.GetValue(values);
    if (values.GetSize() == 0) return false;
    const DcsString& value = values[0];
    const uint32_t nLength = value.GetLength();
    for (uint32_t i = 0; i < nLength; ++i) {
        const wchar_t c = value.IsWideString() ? value.GetWide()[i] : wchar_t(value.Get()[i]);
        if (c != L' ' && c != L'\0') return true;
    }
    return false;
}

// Takes the SOP Class or Instance UID of the data set into uid; false, with the
// message, when it is missing or holds no value.
bool GetSopUID(AttributeManager& manager, const Tag& tag, const char* pName, AttributeString& uid, ErrorLog& errorlog)
{
    DcsString message;
    if (!manager.GetAttribute(tag, uid, false))
        FormatString(message, "Missing required attribute %s", pName);
    else if (!HasUIDValue(uid))
        FormatString(message, "Missing required attribute %s: its value is empty", pName);
    else
        return true;
    errorlog.AddError(DcsString("UI"), tag, message);
    return false;
}

void LogWriteFailure(ErrorLog& errorlog, const Filename& filename, int nErrno)
{
    SetLastError(nErrno);
    DcsString message;
    FormatString(message, "Failed to write file %s. Errno: %s", filename.GetFullPath().c_str(),
                 GetLastErrorText().Get());
    errorlog.AddError(message);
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
    if (!GetSopUID(manager, Tag(0x0008, 0x0016), "SOP Class UID", sopClass, errorlog)) bFailed = true;
    Retag(sopClass, Tag(0x0002, 0x0002));
    if (!bFailed && !manager.AddAttribute(sopClass)) bFailed = true;

    AttributeString sopInstance;
    if (!GetSopUID(manager, Tag(0x0008, 0x0018), "SOP Instance UID", sopInstance, errorlog)) return false;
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

    int nErrno = 0;
    const StreamFileWrite nStage = WriteStreamToFile(manager, target, errorlog, nErrno);
    if (nStage == StreamFileWrite::Folder) {
        SetLastError(nErrno);
        DcsString message;
        FormatString(message, "Failed to create folder %s. Check Permissions. Reason: %s",
                     target.GetFolder().GetFullFolder().c_str(), GetLastErrorText().Get());
        errorlog.AddError(message);
    } else if (nStage != StreamFileWrite::Done) {
        LogWriteFailure(errorlog, target, nErrno);
    }
    return nStage == StreamFileWrite::Done;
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
    // The stream's size is measured first, so the file grows once.
    return WriteStreamToMemory(manager, memfile, errorlog);
}

bool DicosFile::Write(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& manager,
                      TRANSFER_SYNTAX nTransferSyntax)
{
    buffer.FreeMemory();
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);

    // The scratch file is allocated at the stream's exact size, so its block is
    // handed over as it is, not copied.
    MemoryFile scratch;
    scratch.OpenReadingWriting(std::string());
    bool bResult = Write(scratch, errorlog, manager, nTransferSyntax);
    if (!scratch.ReleaseBuffer(buffer, true)) bResult = false;
    scratch.Close();
    return bResult;
}

namespace {

// The bare data set of a network transfer: the transfer syntax element is added
// for the writer (which encodes by it) and taken away after; write gets the
// stream's byte order and whether VRs are explicit.
template <typename WriteDataSet>
bool WriteNetworkDataSet(ErrorLog& errorlog, AttributeManager& manager, DicosFile::TRANSFER_SYNTAX nTransferSyntax,
                         const WriteDataSet& write)
{
    DcsUniqueIdentifier uidTransferSyntax;
    if (!DicosFile::GetTransferSyntaxUID(nTransferSyntax, uidTransferSyntax)) {
        errorlog.AddError(DcsString(
            "Invalid value for DicosFile::TRANSFER_SYNTAX parameter in DicosFile::WriteForNetworkProtocol()"));
        return false;
    }
    AttributeString transferSyntax(uidTransferSyntax, AttributeString::enumUI);
    transferSyntax.SetTag(Tag(0x0002, 0x0010));
    if (!manager.AddAttribute(transferSyntax)) return false;

    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(uidTransferSyntax);
    const bool bResult = write(pSyntax && pSyntax->bBigEndian ? 1 : 0, !pSyntax || pSyntax->bExplicitVR);

    manager.DeleteAttribute(Tag(0x0002, 0x0010));
    return bResult;
}

}  // namespace

bool DicosFile::WriteForNetworkProtocol(MemoryFile& memfile, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteNetworkDataSet(errorlog, manager, nTransferSyntax, [&](int32_t nEndian, bool bExplicitVR) {
        if (!memfile.CanWrite()) memfile.OpenReadingWriting(std::string());
        memfile.SetEndian(nEndian);
        // Measured first, so the file grows once.
        return WriteDataSetToMemory(manager, memfile, errorlog, bExplicitVR);
    });
}

bool DicosFile::WriteForNetworkProtocol(GatherFile& gather, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteNetworkDataSet(errorlog, manager, nTransferSyntax, [&](int32_t nEndian, bool bExplicitVR) {
        gather.OpenWriting(std::string());
        gather.SetEndian(nEndian);
        return manager.WriteDataSet(gather, errorlog, bExplicitVR);
    });
}

bool DicosFile::WriteForNetworkProtocol(IFile& stream, ErrorLog& errorlog, AttributeManager& manager,
                                        TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteNetworkDataSet(errorlog, manager, nTransferSyntax, [&](int32_t nEndian, bool bExplicitVR) {
        stream.SetEndian(nEndian);
        return manager.WriteDataSet(stream, errorlog, bExplicitVR);
    });
}

}  // namespace ZORVA
