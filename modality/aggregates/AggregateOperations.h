// The file, buffer and network operations shared by every module aggregate:
// reads from a file, a memory file, a memory buffer or a data set received over
// the network; writes to the same destinations; the text listing of the
// attributes; Validate; and the sends to a DICOS server.
//
// An aggregate derives from ScannerCommon and from
// AggregateOperations<itself, TAKES_MEMORY_MANAGER, READS_FROM_MANAGER>. The
// first flag says whether its reads take the caller's IMemoryManager (the
// image aggregates) or not (TDR, QR); the second whether it offers
// Read(AttributeManager&, ErrorLog&). The aggregate provides the virtual
// SetAttributes, GetAttributes, IsValid and FreeMemory and a
// SelectSopClassUIDForWrite() that picks the SOP Class UID of its kind before a
// write (true when it has nothing to pick).
//
// Each operation works on a scratch AttributeManager that lives for the call:
// reads decode into it moving pixel data out of it (no pixel copy) and release
// the whole aggregate when decoding or reading fails; writes fill it by
// reference (no pixel copy) and encode only when the SOP Class UID selection,
// GetAttributes and IsValid all succeeded. The aggregate logs nothing of its own
// here: DicosFile and the modules report every problem.
#ifndef ZORVA_MODALITY_AGGREGATES_AGGREGATEOPERATIONS_H
#define ZORVA_MODALITY_AGGREGATES_AGGREGATEOPERATIONS_H

#include <type_traits>

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

namespace ZORVA {

class IMemoryManager;

namespace Network {
class DcsClient;
}

namespace AggregateDetail {

// Reads the aggregate from a source that decode() puts into the scratch
// manager; pUnread, when given, receives the attributes no module read.
template <class Aggregate, class Decode>
bool ReadFrom(Aggregate& aggregate, ErrorLog& errorlog, IMemoryManager* pMemMgr, bool bUseMemoryManager,
              AttributeManager* pUnread, Decode decode)
{
    AttributeManager manager;
    manager.SetMoveDataOnRead(true);
    if (bUseMemoryManager)
        manager.SetMemoryManager(pMemMgr);
    if (!decode(manager)) {
        aggregate.FreeMemory();
        return false;
    }
    if (!aggregate.SetAttributes(manager, errorlog)) {
        aggregate.FreeMemory();
        return false;
    }
    if (pUnread) {
        pUnread->FreeMemory();
        manager.CopyAttributes(AttributeManager::enumSelectUnused, *pUnread);
    }
    return true;
}

// Writes the aggregate into a scratch manager and hands it to encode() only
// when the SOP Class UID selection, GetAttributes and IsValid all succeeded.
template <class Aggregate, class Encode>
bool WriteTo(Aggregate& aggregate, ErrorLog& errorlog, Encode encode)
{
    AttributeManager manager;
    const bool bSelected = aggregate.SelectSopClassUIDForWrite();
    manager.SetAddByReference(true);
    const bool bWritten = aggregate.GetAttributes(manager, errorlog);
    const bool bValid = aggregate.IsValid(manager, errorlog);
    if (!(bSelected && bWritten && bValid))
        return false;
    return encode(manager);
}

}  // namespace AggregateDetail

template <class Derived, bool TAKES_MEMORY_MANAGER, bool READS_FROM_MANAGER>
class AggregateOperations {
public:
    // ---- Reading (aggregates whose reads take the caller's memory manager) ----
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* pMemMgr)
    {
        return ReadFile(filename, errorlog, nullptr, pMemMgr);
    }
    // The attributes that no module read are copied into unread (emptied first);
    // on failure it keeps its content.
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool Read(const Filename& filename, ErrorLog& errorlog, AttributeManager& unread, IMemoryManager* pMemMgr)
    {
        return ReadFile(filename, errorlog, &unread, pMemMgr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
    {
        return ReadMemoryFile(memfile, errorlog, pMemMgr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool Read(MemoryBuffer& buffer, ErrorLog& errorlog, IMemoryManager* pMemMgr)
    {
        return ReadBuffer(buffer, errorlog, nullptr, pMemMgr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool Read(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& unread, IMemoryManager* pMemMgr)
    {
        return ReadBuffer(buffer, errorlog, &unread, pMemMgr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool ReadForNetworkProtocol(MemoryFile& memfile, const DcsString& strTransferSyntax, ErrorLog& errorlog,
                                IMemoryManager* pMemMgr)
    {
        return ReadNetwork(memfile, strTransferSyntax, errorlog, pMemMgr);
    }

    // ---- Reading (aggregates without pixel data) ----
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<!B, int>::type = 0>
    bool Read(const Filename& filename, ErrorLog& errorlog)
    {
        return ReadFile(filename, errorlog, nullptr, nullptr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<!B, int>::type = 0>
    bool Read(const Filename& filename, ErrorLog& errorlog, AttributeManager& unread)
    {
        return ReadFile(filename, errorlog, &unread, nullptr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<!B, int>::type = 0>
    bool Read(MemoryFile& memfile, ErrorLog& errorlog)
    {
        return ReadMemoryFile(memfile, errorlog, nullptr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<!B, int>::type = 0>
    bool Read(MemoryBuffer& buffer, ErrorLog& errorlog)
    {
        return ReadBuffer(buffer, errorlog, nullptr, nullptr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<!B, int>::type = 0>
    bool Read(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager& unread)
    {
        return ReadBuffer(buffer, errorlog, &unread, nullptr);
    }
    template <bool B = TAKES_MEMORY_MANAGER, typename std::enable_if<!B, int>::type = 0>
    bool ReadForNetworkProtocol(MemoryFile& memfile, const DcsString& strTransferSyntax, ErrorLog& errorlog)
    {
        return ReadNetwork(memfile, strTransferSyntax, errorlog, nullptr);
    }

    // From an already filled manager: SetAttributes through the virtual table;
    // nothing is released on failure.
    template <bool B = READS_FROM_MANAGER, typename std::enable_if<B, int>::type = 0>
    bool Read(AttributeManager& manager, ErrorLog& errorlog)
    {
        return Self().SetAttributes(manager, errorlog);
    }

    // ---- Writing ----
    bool Write(const Filename& filename, DicosFile::TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorLog)
    {
        return AggregateDetail::WriteTo(Self(), errorLog, [&](AttributeManager& manager) {
            return DicosFile::Write(filename, errorLog, manager, nTransferSyntax);
        });
    }
    bool Write(MemoryBuffer& buffer, DicosFile::TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorLog)
    {
        return AggregateDetail::WriteTo(Self(), errorLog, [&](AttributeManager& manager) {
            return DicosFile::Write(buffer, errorLog, manager, nTransferSyntax);
        });
    }
    bool Write(MemoryFile& memfile, DicosFile::TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorLog)
    {
        return AggregateDetail::WriteTo(Self(), errorLog, [&](AttributeManager& manager) {
            return DicosFile::Write(memfile, errorLog, manager, nTransferSyntax);
        });
    }
    bool WriteForNetworkProtocol(MemoryFile& memfile, DicosFile::TRANSFER_SYNTAX nTransferSyntax, ErrorLog& errorLog)
    {
        return AggregateDetail::WriteTo(Self(), errorLog, [&](AttributeManager& manager) {
            return DicosFile::WriteForNetworkProtocol(memfile, errorLog, manager, nTransferSyntax);
        });
    }

    // Writes every attribute with its values as text when GetAttributes succeeds;
    // no validation.
    bool WriteAttributeListing(const Filename& filename, ErrorLog& errorlog)
    {
        AttributeManager manager;
        manager.SetAddByReference(true);
        if (!Self().GetAttributes(manager, errorlog))
            return false;
        return manager.DumpToFile(filename, true, AttributeManager::enumSelectAll);
    }

    // GetAttributes then IsValid into a scratch manager (both always run).
    bool Validate(ErrorLog& errorlog)
    {
        AttributeManager manager;
        manager.SetAddByReference(true);
        const bool bWritten = Self().GetAttributes(manager, errorlog);
        const bool bValid = Self().IsValid(manager, errorlog);
        return bWritten && bValid;
    }

    // ---- Sending (the network client's layer defines these) ----
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog);
    bool SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog, int nSopClassUIDs);
    bool SendOverNetwork(int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                         const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog, const DcsString& dsUserID,
                         const DcsString& dsPasscode);

protected:
    AggregateOperations() {}
    ~AggregateOperations() {}

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    bool ReadFile(const Filename& filename, ErrorLog& errorlog, AttributeManager* pUnread, IMemoryManager* pMemMgr)
    {
        return AggregateDetail::ReadFrom(Self(), errorlog, pMemMgr, TAKES_MEMORY_MANAGER, pUnread,
                                         [&](AttributeManager& manager) {
                                             return DicosFile::Read(filename, errorlog, manager, false, false);
                                         });
    }
    bool ReadMemoryFile(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* pMemMgr)
    {
        return AggregateDetail::ReadFrom(Self(), errorlog, pMemMgr, TAKES_MEMORY_MANAGER, nullptr,
                                         [&](AttributeManager& manager) {
                                             return DicosFile::Read(memfile, errorlog, manager, false, false);
                                         });
    }
    bool ReadBuffer(MemoryBuffer& buffer, ErrorLog& errorlog, AttributeManager* pUnread, IMemoryManager* pMemMgr)
    {
        return AggregateDetail::ReadFrom(Self(), errorlog, pMemMgr, TAKES_MEMORY_MANAGER, pUnread,
                                         [&](AttributeManager& manager) {
                                             return DicosFile::Read(buffer, errorlog, manager, false, false);
                                         });
    }
    bool ReadNetwork(MemoryFile& memfile, const DcsString& strTransferSyntax, ErrorLog& errorlog,
                     IMemoryManager* pMemMgr)
    {
        return AggregateDetail::ReadFrom(Self(), errorlog, pMemMgr, TAKES_MEMORY_MANAGER, nullptr,
                                         [&](AttributeManager& manager) {
                                             return DicosFile::ReadForNetworkProtocol(memfile, errorlog, manager,
                                                                                      strTransferSyntax);
                                         });
    }
};

}  // namespace ZORVA

#endif  // ZORVA_MODALITY_AGGREGATES_AGGREGATEOPERATIONS_H
