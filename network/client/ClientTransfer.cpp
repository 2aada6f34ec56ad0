// The client's transfers: C-STORE and C-ECHO, the stores of the module aggregates,
// the pre-built path of the client manager and SendOverNetwork.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "attributes/EncodedFrameStore.h"
#include "core/DummyFile.h"
#include "core/AppendOnlyStream.h"
#include "core/GatherFile.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/aggregates/CTModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "network/client/IDcsClientImpl.h"
#include "network/protocol/ProtocolUIDs.h"
#include "network/transport/PDUTransport.h"

namespace ZORVA {
namespace Network {

namespace {

std::string Text(const DcsString& ds) { return ds.Get() != nullptr ? ds.Get() : ""; }

void AddError(ErrorLog& errorlog, const std::string& str) { errorlog.AddError(DcsString(str.c_str())); }

// No status read yet, and the status of an exchange ended by an A-ABORT.
const int32_t kNoStatus = -1;
const int32_t kAbortedStatus = -2;

enum STORE_STATUS { enumStoreSuccess, enumStoreWarning, enumStorePending, enumStoreRejected, enumStoreNone };

// Warnings mean the object was stored.
STORE_STATUS ClassifyStoreStatus(int32_t nStatus)
{
    if (nStatus < 0) return enumStoreNone;
    switch (nStatus) {
    case 0x0000: return enumStoreSuccess;
    case 0xB000:
    case 0xB006:
    case 0xB007: return enumStoreWarning;
    case 0xFF00:
    case 0xFF01: return enumStorePending;
    default: return enumStoreRejected;
    }
}

// A session for one exchange: started on creation when the client has none (after
// connecting, when the caller did not connect), stopped and closed when it goes.
class ScopedDicosSession {
public:
    ScopedDicosSession(IDcsClientImpl* pClient, const DcsUniqueIdentifier& uidSopClass, bool bConnect)
        : m_pClient(pClient), m_bConnect(bConnect)
    {
        if (m_pClient == nullptr) return;
        // A failed connect keeps its message: the session start would empty the log.
        if (m_bConnect && !m_pClient->OpenConnection()) return;
        m_pClient->StartDicosSession(uidSopClass);
    }
    ScopedDicosSession(const ScopedDicosSession&) = delete;
    ScopedDicosSession& operator=(const ScopedDicosSession&) = delete;
    ~ScopedDicosSession()
    {
        if (m_pClient == nullptr) return;
        m_pClient->StopDicosSession();
        if (m_bConnect) m_pClient->CloseConnection();
    }

private:
    IDcsClientImpl* m_pClient;
    bool m_bConnect;
};

// The UID of the data set's attribute, first value; false when absent or empty.
bool ReadUID(AttributeManager& manager, uint16_t nElement, DcsUniqueIdentifier& uid)
{
    AttributeString attribute;
    if (!manager.GetAttribute(Tag(0x0008, nElement), attribute, false) || attribute.GetSize() == 0) return false;
    DcsString dsValue;
    if (!attribute.GetValue(dsValue) || dsValue.IsEmpty()) return false;
    uid = DcsUniqueIdentifier(dsValue);
    return true;
}

// A gathered stream that holds the frames its pixel data writer encodes, for as long
// as the PDUs refer to them.
class FrameKeepingGather : public GatherFile, public EncodedFrameCarrier {
public:
    FrameKeepingGather() : EncodedFrameCarrier(m_frames) {}

private:
    EncodedFrameStore m_frames;
};

// A C-STORE-RQ and its data set cut into P-DATA-TF PDUs as the data set is written:
// the same PDUs as PDataTF::BuildSizeRestrictedCStoreRQ cuts from the whole data set
// (the command PDV first, alone or followed by the start of the data, then data PDVs
// of the largest size the maximum allows, the last flagged last), each sent as soon
// as its bytes are in and more follow, so the total size is never needed. The data
// of a PDU goes out from where it was given; only the bytes of the PDU still being
// filled are held (copied). Once a send fails, every write fails.
class CStoreStream : public AppendOnlyStream, public FrameStreamingSink {
public:
    using IFile::Read;
    using IFile::Write;
    // Sends one PDU, given as blocks; bLast: the PDU that ends the data set. False to stop.
    using SendPDU = std::function<bool(const std::vector<Socket::Block>&, bool bLast)>;

    // nMaxPDULength above 0; false from Open for a request the cut refuses.
    CStoreStream(const CStoreRQ& request, uint32_t nMaxPDULength, bool bCommandAlone, SendPDU send)
        : m_request(request), m_nMax(nMaxPDULength), m_bCommandAlone(bCommandAlone), m_send(std::move(send))
    {
    }

    // The command item encoded; the stream empty, open for writing.
    bool Begin()
    {
        if (!m_request.IsValid() || m_request.GetPresentationContextID() == 0 || m_nMax <= PDV::kItemHeaderSize + 100 ||
            m_nMax < m_request.GetItemSize())
            return false;
        std::unique_ptr<PDV> pCommand(m_request.Clone());
        pCommand->SetLastFragment(true);
        MemoryFile front;
        front.OpenReadingWriting(std::string());
        front.SetEndian(1);
        ErrorLog quiet;
        quiet.IgnoreErrorLogRedirect();
        if (!pCommand->WriteItemHeader(front, quiet) || !pCommand->WriteFragment(front, quiet) ||
            front.GetSize() != m_request.GetItemSize())
            return false;
        m_command.assign(front.GetBuffer(), front.GetBuffer() + front.GetSize());
        const uint64_t nCommand = m_command.size();
        m_bBeside = !m_bCommandAlone && m_nMax - nCommand >= PDV::kItemHeaderSize;
        m_nFirstCapacity = m_bBeside ? m_nMax - nCommand - PDV::kItemHeaderSize : 0;
        m_nCapacity = m_nMax - PDV::kItemHeaderSize;
        return IFile::Open(Filename(std::string()), enumModeWrite);
    }

    // Sends what is left: the last PDU (with the command when none went yet).
    bool Finish()
    {
        if (m_bFailed || !CanWrite()) return false;
        bool bSent = true;
        if (m_bCommandPending && (m_nFirstCapacity > 0 || m_bBeside)) {
            bSent = SendOne(true, true, true, nullptr, 0);
        } else {
            if (m_bCommandPending) bSent = SendOne(true, false, false, nullptr, 0);
            bSent = bSent && SendOne(false, true, true, nullptr, 0);
        }
        m_bCommandPending = false;
        if (!bSent) m_bFailed = true;
        return bSent;
    }

    uint64_t GetPDUCount() const { return m_nPDUs; }

    bool Write(const void* pSource, uint64_t nCount) override
    {
        if (m_bFailed || !CanWrite()) return false;
        const unsigned char* p = static_cast<const unsigned char*>(pSource);
        while (nCount > 0) {
            if (m_bCommandPending && m_nFirstCapacity == 0) {
                // The command alone, now that data follows it.
                if (!SendOne(true, false, false, nullptr, 0)) return Fail();
                m_bCommandPending = false;
                continue;
            }
            // A PDU leaves once more than it holds is in: it is then not the last.
            const uint64_t nCapacity = m_bCommandPending ? m_nFirstCapacity : m_nCapacity;
            if (m_pending.size() + nCount <= nCapacity) break;
            const uint64_t nTake = nCapacity - m_pending.size();
            if (!SendOne(m_bCommandPending, true, false, p, nTake)) return Fail();
            m_bCommandPending = false;
            p += nTake;
            nCount -= nTake;
            m_nSize += nTake;
        }
        try {
            m_pending.insert(m_pending.end(), p, p + nCount);
        } catch (...) {
            return Fail();
        }
        m_nSize += nCount;
        return true;
    }

private:
    bool Fail()
    {
        m_bFailed = true;
        return false;
    }

    // One PDU: the command item when bCommand, then when bData a data item of every
    // held byte and nFromSource bytes at pSource.
    bool SendOne(bool bCommand, bool bData, bool bLast, const unsigned char* pSource, uint64_t nFromSource)
    {
        const uint64_t nData = m_pending.size() + nFromSource;
        const uint64_t nBody =
            (bCommand ? m_command.size() : 0) + (bData ? PDV::kItemHeaderSize + nData : 0);
        m_front.clear();
        const auto put32 = [&](uint64_t n) {
            for (int nShift = 24; nShift >= 0; nShift -= 8) m_front.push_back(static_cast<unsigned char>(n >> nShift));
        };
        m_front.push_back(static_cast<unsigned char>(PDUBase::enumPDUDataTF));
        m_front.push_back(0);
        put32(nBody);
        if (bCommand) m_front.insert(m_front.end(), m_command.begin(), m_command.end());
        if (bData) {
            put32(nData + 2);
            m_front.push_back(m_request.GetPresentationContextID());
            m_front.push_back(static_cast<unsigned char>(bLast ? 2 : 0));
        }
        std::vector<Socket::Block> vBlocks;
        vBlocks.push_back(Socket::Block{m_front.data(), m_front.size()});
        if (bData && !m_pending.empty()) vBlocks.push_back(Socket::Block{m_pending.data(), m_pending.size()});
        if (bData && nFromSource > 0) vBlocks.push_back(Socket::Block{pSource, static_cast<size_t>(nFromSource)});
        ++m_nPDUs;
        const bool bSent = m_send(vBlocks, bLast);
        if (bData) m_pending.clear();
        return bSent;
    }

    const CStoreRQ& m_request;
    const uint64_t m_nMax;
    const bool m_bCommandAlone;
    SendPDU m_send;
    std::vector<unsigned char> m_command;  // the command item, header included
    std::vector<unsigned char> m_front;    // the PDU header and item headers of the PDU sent
    std::vector<unsigned char> m_pending;  // data given and not yet sent
    uint64_t m_nFirstCapacity = 0;         // the data beside the command (0: the command alone)
    uint64_t m_nCapacity = 0;              // the data of a PDU after the first
    uint64_t m_nPDUs = 0;                  // the PDUs sent (or tried)
    bool m_bBeside = false;                // a data item fits beside the command
    bool m_bCommandPending = true;         // the command has not left
    bool m_bFailed = false;
};

}  // namespace

bool GetTransferSyntaxEncoding(const DcsUniqueIdentifier& uidTransferSyntax, DicosFile::TRANSFER_SYNTAX& nSyntax)
{
    // Every syntax the writer writes but RLE, which the client never offers.
    DicosFile::TRANSFER_SYNTAX nFound = DicosFile::enumLittleEndianExplicit;
    if (!WriterTransferSyntax(TransferSyntaxInfo::Find(uidTransferSyntax), nFound) ||
        nFound == DicosFile::enumLosslessRLE)
        return false;
    nSyntax = nFound;
    return true;
}

bool IDcsClientImpl::ReadStoreUIDs(AttributeManager& manager, DcsUniqueIdentifier& uidClass,
                                   DcsUniqueIdentifier& uidInstance, ErrorLog& errorlog, const char* pPrefix,
                                   bool bInstance)
{
    if (!ReadUID(manager, 0x0016, uidClass)) {
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016),
                          DcsString((std::string(pPrefix) + "Missing attribute SOP Class UID").c_str()));
        return false;
    }
    if (bInstance && !ReadUID(manager, 0x0018, uidInstance)) {
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0018),
                          DcsString((std::string(pPrefix) + "Missing attribute SOP Instance UID").c_str()));
        return false;
    }
    return true;
}

bool IDcsClientImpl::FindContext(const DcsUniqueIdentifier& uidClass, uint8_t& nContextID,
                                 DcsUniqueIdentifier& uidTransferSyntax, ErrorLog& errorlog, const char* pPrefix)
{
    if (!GetPresentationContextID(uidClass, nContextID)) {
        AddError(errorlog, FormatString("%sUnable to find presentation context ID for SOP class UID \"%s\". Make sure "
                                        "DICOS Session is initialized to allow this SOP Class UID",
                                        pPrefix, Text(uidClass).c_str()));
        uidTransferSyntax.FreeMemory();
        return false;
    }
    if (!GetTransferSyntax(nContextID, uidTransferSyntax)) {
        AddError(errorlog, FormatString("%sUnable to find transfer syntax for presentation context ID \"%i\"", pPrefix,
                                        static_cast<int>(nContextID)));
        return false;
    }
    return true;
}

void IDcsClientImpl::EndStore(IClient::RESULT nResult)
{
    m_pStoreSource = nullptr;
    m_nResult = nResult;
    m_bSending = 0;
}

// ---------------------------------------------------------------- C-STORE

bool IDcsClientImpl::Store(AttributeManager& manager, bool bCommandAlone)
{
    m_errorlog.FreeMemory();
    if (!IsValid()) {
        AddError(m_errorlog, FormatString("Client Info is not valid for C-Store. Source App: \"%s\" Dest App: %s "
                                          "IP: \"%s\"",
                                          Text(m_aeSource).c_str(), Text(m_aeDestination).c_str(),
                                          Text(m_dsServerIP).c_str()));
        return false;
    }
    m_pStoreSource = &manager;
    m_nResult = IClient::enumResultNone;
    m_bCommandAlone = bCommandAlone;
    RunCStore();
    m_pStoreSource = nullptr;
    return m_nResult == IClient::enumResultSuccess;
}

void IDcsClientImpl::RunCStore()
{
    if (m_bConnectedByCaller && !m_socket.IsConnected()) m_bConnectedByCaller = false;
    if (m_pStoreSource == nullptr) return;
    m_bSending = 1;
    DcsUniqueIdentifier uidClass, uidInstance;
    if (!ReadStoreUIDs(*m_pStoreSource, uidClass, uidInstance, m_errorlog, "Failed C-Store: ", true)) {
        EndStore(IClient::enumResultFailed);
        return;
    }
    ScopedDicosSession scope(m_nSessionState != 1 ? this : nullptr, uidClass, !m_bConnectedByCaller);
    if (m_nSessionState != 1) {
        EndStore(IClient::enumResultFailed);
        return;
    }
    uint8_t nContextID = 0;
    DcsUniqueIdentifier uidTransferSyntax;
    if (!FindContext(uidClass, nContextID, uidTransferSyntax, m_errorlog, "")) {
        EndStore(IClient::enumResultFailed);
        return;
    }
    DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit;
    if (!GetTransferSyntaxEncoding(uidTransferSyntax, nSyntax)) {
        AddError(m_errorlog, FormatString("Failed C-Store: Unsupported transfer syntax accepted in A-Associate-AC "
                                          "\"%s\"",
                                          Text(uidTransferSyntax).c_str()));
        EndStore(IClient::enumResultFailed);
        return;
    }
    // Frames to encode for a server that takes PDUs of a stated size: encoded while the
    // PDUs leave.
    const TransferSyntaxInfo* pSyntax = TransferSyntaxInfo::Find(uidTransferSyntax);
    if (pSyntax != nullptr && pSyntax->IsEncapsulated() && m_nServerMaxPDULength != 0 &&
        StreamCStore(uidClass, uidInstance, nContextID, nSyntax))
        return;
    // The whole data set is encoded before any PDU leaves, but large values are not
    // copied: native pixel values stay in the object's slices and encoded frames in the
    // stream's store (frames read from a file in this syntax and not changed since are
    // taken from the file, the others encoded on the codec pool), and go to the socket
    // from there (the caller's object is not changed while Store runs); a writer that
    // cannot write that way falls back to the encoding in memory, with its own messages.
    {
        auto pGathered = std::make_shared<FrameKeepingGather>();
        ErrorLog quiet;
        quiet.IgnoreErrorLogRedirect();
        if (DicosFile::WriteForNetworkProtocol(*pGathered, quiet, *m_pStoreSource, nSyntax)) {
            std::vector<PDataTF> vPDUs;
            CStoreRQ request;
            if (!BuildCStorePDUs(uidClass, uidInstance, nContextID, request, vPDUs, [&](std::vector<PDataTF>& v) {
                    return PDataTF::BuildSizeRestrictedCStoreRQ(pGathered, request, v, m_nServerMaxPDULength,
                                                                m_bCommandAlone);
                })) {
                return;
            }
            m_pStoreSource = nullptr;
            SendCStorePDUs(request, vPDUs, pGathered->GetSize());
            return;
        }
    }
    MemoryFile data;
    data.OpenReadingWriting(std::string());
    if (!DicosFile::WriteForNetworkProtocol(data, m_errorlog, *m_pStoreSource, nSyntax)) {
        m_errorlog.AddError(DcsString("Failed C-Store: Writing data to memory buffer"));
        EndStore(IClient::enumResultFailed);
        return;
    }
    m_pStoreSource = nullptr;
    SendCStore(uidClass, uidInstance, nContextID, data);
}

bool IDcsClientImpl::StreamCStore(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                                  uint8_t nContextID, DicosFile::TRANSFER_SYNTAX nSyntax)
{
    const uint16_t nMessageID = m_nMessageID;
    CStoreRQ request;
    PrepareCStoreRQ(uidClass, uidInstance, nContextID, request);
    ResetAnswers();
    int32_t nStatus = kNoStatus;
    uint64_t nSent = 0;
    bool bEnded = false;  // the exchange ended while the data set was written: the result is set
    const auto send = [&](const std::vector<Socket::Block>& vBlocks, bool bLast) {
        const uint64_t nPDU = ++nSent;
        if (!SendPDataTFBlocksOnSocket(vBlocks.data(), vBlocks.size(), m_socket, m_errorlog, false)) {
            const bool bStalled = m_socket.IsConnected();
            // As in SendCStorePDUs: part of the PDU may be on the wire.
            CloseAndClearSession();
            // The PDUs sent so far (the stream's count is not known before its end).
            AddError(m_errorlog, FormatString("Failed sending P-DATA-TF PDU vpdu:%d Mem:%d", static_cast<int>(nPDU),
                                              static_cast<int>(request.GetCommandGroupLength())));
            if (bStalled)
                AddError(m_errorlog, FormatString("Failed C-Store: the server stopped reading; it took nothing for "
                                                  "%d ms while P-DATA-TF PDU %llu was sent",
                                                  static_cast<int>(m_socket.GetMaxSendIdleMs()),
                                                  static_cast<unsigned long long>(nPDU)));
            else
                AddError(m_errorlog, FormatString("Failed C-Store: the connection was lost while P-DATA-TF PDU %llu "
                                                  "was sent",
                                                  static_cast<unsigned long long>(nPDU)));
            EndStore(IClient::enumResultFailed);
            bEnded = true;
            return false;
        }
        if (bLast) return true;
        // An answer that came early (a refusal, an A-ABORT) ends the exchange.
        if (!WaitForCStoreResponse(request, nStatus, true)) {
            m_bSending = 0;
            bEnded = true;
            return false;
        }
        if (ClassifyStoreStatus(nStatus) == enumStoreRejected) {
            m_errorlog.AddError(DcsString("Data rejected by host"));
            EndAnsweredDataSet(request.GetPresentationContextID());
            EndStore(IClient::enumResultFailed);
            bEnded = true;
            return false;
        }
        return true;
    };
    CStoreStream stream(request, m_nServerMaxPDULength, m_bCommandAlone, send);
    ErrorLog writeLog;
    writeLog.IgnoreErrorLogRedirect();
    m_nStoreAnswerReadTimeouts = StoreAnswerReadTimeouts(0);
    const bool bWritten = stream.Begin() && DicosFile::WriteForNetworkProtocol(stream, writeLog, *m_pStoreSource, nSyntax);
    const bool bFinished = bWritten && stream.Finish();
    m_nMessageID = static_cast<uint16_t>(m_nMessageID + stream.GetPDUCount());
    if (bEnded) return true;
    if (!bWritten || !bFinished) {
        if (stream.GetPDUCount() == 0) {
            // Nothing left: the data set goes the other roads, which tell their own faults.
            m_nMessageID = nMessageID;
            return false;
        }
        // Part of the data set is with the server, which must not take it for a whole one.
        AppendLog(writeLog, m_errorlog);
        AbortAndClose(Abort::enumReasonNotSpecified);
        AddError(m_errorlog, FormatString("Failed C-Store: the data set could not be written after %llu bytes of it "
                                          "were sent; the association was aborted",
                                          static_cast<unsigned long long>(stream.GetSize())));
        EndStore(IClient::enumResultFailed);
        return true;
    }
    m_pStoreSource = nullptr;
    m_nStoreAnswerReadTimeouts = StoreAnswerReadTimeouts(stream.GetSize());
    if (!WaitForCStoreResponse(request, nStatus, false)) {
        m_bSending = 0;
        return true;
    }
    FinishCStore(request, nStatus, stream.GetPDUCount());
    return true;
}

bool IDcsClientImpl::StoreEncodedDataSet(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                                         const uint8_t* pData, uint64_t nSize)
{
    m_errorlog.FreeMemory();
    m_nResult = IClient::enumResultNone;
    m_bCommandAlone = false;
    if (m_bConnectedByCaller && !m_socket.IsConnected()) m_bConnectedByCaller = false;
    uint8_t nContextID = 0;
    if (m_nSessionState != 1 || !GetPresentationContextID(uidClass, nContextID)) {
        AddError(m_errorlog, FormatString("Unable to find presentation context ID for SOP class UID \"%s\". Make sure "
                                          "DICOS Session is initialized to allow this SOP Class UID",
                                          Text(uidClass).c_str()));
        m_nResult = IClient::enumResultFailed;
        return false;
    }
    m_bSending = 1;
    // The PDUs refer to the caller's bytes where they lie.
    MemoryFile view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(const_cast<uint8_t*>(pData), nSize);
    view.SeekToEnd();
    SendCStore(uidClass, uidInstance, nContextID, view);
    return m_nResult == IClient::enumResultSuccess;
}

void IDcsClientImpl::SendCStore(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                                uint8_t nContextID, MemoryFile& data)
{
    std::vector<PDataTF> vPDUs;
    CStoreRQ request;
    if (!BuildCStorePDUs(uidClass, uidInstance, nContextID, request, vPDUs, [&](std::vector<PDataTF>& v) {
            return PDataTF::BuildSizeRestrictedCStoreRQ(data, request, v, m_nServerMaxPDULength, true,
                                                        m_bCommandAlone);
        })) {
        return;
    }
    SendCStorePDUs(request, vPDUs, data.GetSize());
}

void IDcsClientImpl::PrepareCStoreRQ(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                                     uint8_t nContextID, CStoreRQ& request)
{
    request.SetAffectedSopClassUID(uidClass);
    request.SetAffectedSopInstanceUID(uidInstance);
    request.SetMessageID(m_nMessageID);
    request.SetMoveOriginatorApplicationEntityTitle(m_aeSource);
    request.SetMoveOriginatorMessageID(m_nMessageID);
    request.SetPresentationContextID(nContextID);
    request.SetLastFragment(true);
    ++m_nMessageID;
}

bool IDcsClientImpl::BuildCStorePDUs(const DcsUniqueIdentifier& uidClass, const DcsUniqueIdentifier& uidInstance,
                                     uint8_t nContextID, CStoreRQ& request, std::vector<PDataTF>& vPDUs,
                                     const std::function<bool(std::vector<PDataTF>&)>& cut)
{
    PrepareCStoreRQ(uidClass, uidInstance, nContextID, request);

    // The data set moves into the PDUs, which refer to it in place: one PDU when the
    // server states no limit (or as many 4 GiB PDUs as a larger data set needs).
    if (!cut(vPDUs)) {
        m_errorlog.AddError(DcsString(m_nServerMaxPDULength == 0
                                          ? "Failed C-Store: Adding C-Store-RQ to P-DATA-TF"
                                          : "Failed C-Store: Adding size restricted C-Store-RQ and data only PDV's to "
                                            "P-DATA-TF"));
        EndStore(IClient::enumResultFailed);
        return false;
    }
    m_nMessageID = static_cast<uint16_t>(m_nMessageID + vPDUs.size());
    return true;
}

void IDcsClientImpl::SendCStorePDUs(const CStoreRQ& request, const std::vector<PDataTF>& vPDUs, uint64_t nDataSize)
{
    ResetAnswers();
    m_nStoreAnswerReadTimeouts = StoreAnswerReadTimeouts(nDataSize);
    int32_t nStatus = kNoStatus;
    for (std::size_t i = 0; i < vPDUs.size(); ++i) {
        // One attempt: it goes on while the server takes bytes and gives up once it took
        // none for the write time-out.
        if (!SendPDataTFOnSocket(vPDUs[i], m_socket, m_errorlog, false)) {
            const bool bStalled = m_socket.IsConnected();
            // Part of the PDU may be on the wire, after which an A-ABORT would be read as
            // its data, and a server that stopped reading would not take one: the
            // connection is closed.
            CloseAndClearSession();
            AddError(m_errorlog, FormatString("Failed sending P-DATA-TF PDU vpdu:%d Mem:%d",
                                              static_cast<int>(vPDUs.size()),
                                              static_cast<int>(request.GetCommandGroupLength())));
            if (bStalled)
                AddError(m_errorlog, FormatString("Failed C-Store: the server stopped reading; it took nothing for "
                                                  "%d ms while P-DATA-TF PDU %d of %d was sent",
                                                  static_cast<int>(m_socket.GetMaxSendIdleMs()),
                                                  static_cast<int>(i + 1), static_cast<int>(vPDUs.size())));
            else
                AddError(m_errorlog, FormatString("Failed C-Store: the connection was lost while P-DATA-TF PDU %d of "
                                                  "%d was sent",
                                                  static_cast<int>(i + 1), static_cast<int>(vPDUs.size())));
            EndStore(IClient::enumResultFailed);
            return;
        }
        if (!WaitForCStoreResponse(request, nStatus, i + 1 < vPDUs.size())) {
            m_bSending = 0;
            return;
        }
        if (ClassifyStoreStatus(nStatus) == enumStoreRejected) {
            m_errorlog.AddError(DcsString("Data rejected by host"));
            if (i + 1 < vPDUs.size()) EndAnsweredDataSet(request.GetPresentationContextID());
            EndStore(IClient::enumResultFailed);
            return;
        }
    }
    FinishCStore(request, nStatus, vPDUs.size());
}

void IDcsClientImpl::EndAnsweredDataSet(uint8_t nContextID)
{
    // One data PDV of no bytes, flagged last: item length 2, the context, the control
    // header (data set, last fragment).
    const unsigned char pdu[12] = {static_cast<unsigned char>(PDUBase::enumPDUDataTF), 0, 0, 0, 0, 6, 0, 0, 0, 2,
                                   nContextID, 2};
    const Socket::Block block{pdu, sizeof(pdu)};
    if (SendPDataTFBlocksOnSocket(&block, 1, m_socket, m_errorlog, false)) return;
    // Part of it may be on the wire, so nothing can follow it on this connection.
    CloseAndClearSession();
    m_errorlog.AddError(DcsString("Failed C-Store: the refused data set could not be ended; the connection was closed"));
}

void IDcsClientImpl::FinishCStore(const CStoreRQ& request, int32_t nStatus, std::size_t nPDUs)
{
    for (std::size_t nWaits = 0; ClassifyStoreStatus(nStatus) == enumStorePending && nWaits < 2 * nPDUs;
         ++nWaits) {
        if (!WaitForCStoreResponse(request, nStatus, false)) {
            m_errorlog.AddError(DcsString("C-Store-RSP only returned status as pending"));
            m_bSending = 0;
            return;
        }
    }
    switch (ClassifyStoreStatus(nStatus)) {
    case enumStoreSuccess:
    case enumStoreWarning:
        EndStore(IClient::enumResultSuccess);
        break;
    case enumStoreRejected:
        m_errorlog.AddError(DcsString("Data rejected by host"));
        EndStore(IClient::enumResultFailed);
        break;
    default:
        m_errorlog.AddError(DcsString("C-Store-RSP only returned status as pending"));
        EndStore(IClient::enumResultFailed);
        break;
    }
}

void IDcsClientImpl::ResetAnswers()
{
    m_answers.Reset();
    std::set<uint8_t> accepted;
    for (const auto& entry : m_mapPresentationContexts)
        if (entry.second.nResult == 0) accepted.insert(entry.first);
    m_answers.SetAcceptedContexts(accepted);
    m_vAnswerItems.clear();
    m_nNextAnswerItem = 0;
    m_answerBody.Close();
}

IDcsClientImpl::ANSWER IDcsClientImpl::ReceiveAnswer(const WaitDeadline& deadline,
                                                     std::unique_ptr<CommandFragmentItemBase>& command,
                                                     PDUHeader& header, uint8_t& nAbortReason)
{
    nAbortReason = 0;
    while (true) {
        // The PDVs of the last P-DATA-TF one at a time (each with its 6-byte item header
        // before its data): a message ends with its last fragment, and the next one may
        // begin in the same PDU.
        while (m_nNextAnswerItem < m_vAnswerItems.size()) {
            const PDVItem& item = m_vAnswerItems[m_nNextAnswerItem++];
            if (!m_answers.AddBody(item.pData - 6, item.nSize + 6u, m_errorlog)) {
                nAbortReason = m_answers.GetAbortReason();
                return enumAnswerInvalid;
            }
            if (m_answers.IsComplete()) {
                uint8_t nContextID = 0;
                MemoryBuffer data;
                m_answers.TakeMessage(command, nContextID, data);
                return enumAnswerMessage;
            }
        }
        m_vAnswerItems.clear();
        m_nNextAnswerItem = 0;
        if (!ReceivePDUHeaderBy(header, m_socket, m_errorlog, deadline)) return enumAnswerNoHeader;
        if (header.GetPDUType() == PDUBase::enumPDUAbort) return enumAnswerAbort;
        if (header.GetPDUType() != PDUBase::enumPDUDataTF) return enumAnswerOtherPDU;
        m_answerBody.Close();
        if (!ReceivePDUBodyBy(header, m_socket, m_errorlog, deadline, m_answerBody)) return enumAnswerBodyFailed;
        if (!SplitPDVItems(m_answerBody.GetBuffer(), static_cast<std::size_t>(m_answerBody.GetSize()),
                           m_vAnswerItems, m_errorlog, "P-DATA-TF")) {
            m_vAnswerItems.clear();
            nAbortReason = Abort::enumInvalidPDUParameterValue;
            return enumAnswerInvalid;
        }
    }
}

bool IDcsClientImpl::WaitForCStoreResponse(const CStoreRQ& request, int32_t& nStatus, bool bMoreToSend)
{
    if (bMoreToSend && m_nNextAnswerItem >= m_vAnswerItems.size() && !m_socket.PollDataAvailable()) return true;
    const WaitDeadline deadline(static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t(m_socket.GetMaxReadIdleMs()) * m_nStoreAnswerReadTimeouts, UINT32_MAX)));
    std::unique_ptr<CommandFragmentItemBase> command;
    PDUHeader header;
    uint8_t nAbortReason = 0;
    switch (ReceiveAnswer(deadline, command, header, nAbortReason)) {
    case enumAnswerNoHeader:
        AddError(m_errorlog, FormatString("Failed C-Store: PDU header not received Timeouts[%d,%d]",
                                          static_cast<int>(m_socket.GetMaxReadIdleMs()),
                                          static_cast<int>(m_socket.GetMaxSendIdleMs())));
        ReleaseAndDisconnect();
        EndStore(IClient::enumResultFailed);
        return false;
    case enumAnswerAbort: {
        Abort abort;
        DcsString dsText;
        if (ReceiveDescribed(abort, header, m_socket, m_errorlog, dsText, deadline))
            AddError(m_errorlog, FormatString("Failed C-Store: A-Abort received - %s", Text(dsText).c_str()));
        else
            m_errorlog.AddError(DcsString("Failed C-Store: A-Abort received"));
        nStatus = kAbortedStatus;
        CloseAndClearSession();
        EndStore(IClient::enumResultFailed);
        return false;
    }
    case enumAnswerBodyFailed:
        m_errorlog.AddError(DcsString("Failed C-Store: Receiving P-DATA-TF PDU"));
        // What is left of the unread body would be taken for the next PDU.
        AbortAndClose(Abort::enumReasonNotSpecified);
        EndStore(IClient::enumResultFailed);
        return false;
    case enumAnswerOtherPDU:
        m_errorlog.AddError(DcsString("C-Store Failed: Unknown PDU received"));
        AbortAndClose(Abort::enumUnexpectedPDU);
        EndStore(IClient::enumResultFailed);
        return false;
    case enumAnswerInvalid:
    case enumAnswerMessage:
        break;
    }
    // The answer to this request: same SOP class and instance, Message ID and context.
    const auto* pRSP = dynamic_cast<const CStoreRSP*>(command.get());
    DcsUniqueIdentifier uidClass, uidInstance, uidRspClass, uidRspInstance;
    request.GetAffectedSopClassUID(uidClass);
    request.GetAffectedSopInstanceUID(uidInstance);
    if (pRSP != nullptr) {
        pRSP->GetAffectedSopClassUID(uidRspClass);
        pRSP->GetAffectedSopInstanceUID(uidRspInstance);
    }
    if (pRSP == nullptr || !(uidRspClass == uidClass) || !(uidRspInstance == uidInstance) ||
        pRSP->GetMessageIDBeingRespondedTo() != request.GetMessageID() ||
        pRSP->GetPresentationContextID() != request.GetPresentationContextID()) {
        m_errorlog.AddError(DcsString("Failed C-Store: Expected C-Store-RSP in P-DATA-TF"));
        const int32_t nReason = nAbortReason != 0 ? static_cast<int32_t>(nAbortReason)
                                                  : static_cast<int32_t>(Abort::enumUnexpectedPDUParameter);
        AbortAndClose(nReason);
        EndStore(IClient::enumResultFailed);
        return false;
    }
    nStatus = pRSP->GetStatus();
    DcsString dsText;
    switch (ClassifyStoreStatus(nStatus)) {
    case enumStoreRejected: m_errorlog.AddError(GetStatusText(dsText, static_cast<uint32_t>(nStatus))); break;
    case enumStoreWarning: m_errorlog.AddWarning(GetStatusText(dsText, static_cast<uint32_t>(nStatus))); break;
    default: break;
    }
    return true;
}

// ---------------------------------------------------------------- C-ECHO

bool IDcsClientImpl::Echo()
{
    m_errorlog.FreeMemory();
    if (!IsValid()) {
        AddError(m_errorlog, FormatString("Client Info is not valid for C-Echo. Source App: \"%s\" Dest App: %s "
                                          "IP: \"%s\"",
                                          Text(m_aeSource).c_str(), Text(m_aeDestination).c_str(),
                                          Text(m_dsServerIP).c_str()));
        return false;
    }
    m_nResult = IClient::enumResultNone;
    RunCEcho();
    return m_nResult == IClient::enumResultSuccess;
}

void IDcsClientImpl::RunCEcho()
{
    if (m_bConnectedByCaller && !m_socket.IsConnected()) m_bConnectedByCaller = false;
    m_bSending = 1;
    const DcsUniqueIdentifier uidVerification(kVerificationSopClassUID);
    ScopedDicosSession scope(m_nSessionState != 1 ? this : nullptr, uidVerification, !m_bConnectedByCaller);
    if (m_nSessionState != 1) {
        AddError(m_errorlog, FormatString("DICOS Session not started for C-Echo. Check username, password, app names. "
                                          "Server IP: %s Port: %d",
                                          Text(m_dsServerIP).c_str(), static_cast<int>(m_nServerPort)));
        EndStore(IClient::enumResultFailed);
        return;
    }
    uint8_t nContextID = 0;
    if (!GetPresentationContextID(uidVerification, nContextID)) {
        // The server would answer a context it never accepted with an abort.
        m_errorlog.AddError(DcsString("Unable to find presentation context ID for C-Echo"));
        EndStore(IClient::enumResultFailed);
        return;
    }
    CEchoRQ request;
    request.SetMessageID(m_nMessageID++);
    request.SetPresentationContextID(nContextID);
    PDataTF pdu;
    ResetAnswers();
    if (!pdu.AddCommand(request) || !SendPDUOnSocket(pdu, m_socket, m_errorlog, false)) {
        m_errorlog.AddError(DcsString("Failed to send C-Echo-RQ"));
        EndStore(IClient::enumResultFailed);
        return;
    }
    const WaitDeadline deadline = AnswerDeadline();
    std::unique_ptr<CommandFragmentItemBase> command;
    PDUHeader header;
    uint8_t nAbortReason = 0;
    IClient::RESULT nResult = IClient::enumResultFailed;
    switch (ReceiveAnswer(deadline, command, header, nAbortReason)) {
    case enumAnswerNoHeader:
        if (!m_socket.IsConnected())
            m_errorlog.AddError(DcsString("Socket connection lost while expecting C-Echo-RSP"));
        m_errorlog.AddError(DcsString("Failed to receive PDU header during C-Echo operation"));
        break;
    case enumAnswerAbort: {
        Abort abort;
        DcsString dsText;
        if (ReceiveDescribed(abort, header, m_socket, m_errorlog, dsText, deadline)) m_errorlog.AddError(dsText);
        CloseAndClearSession();
        break;
    }
    case enumAnswerBodyFailed:
        m_errorlog.AddError(DcsString("Failed to receive P-DATA-TF PDU during C-Echo operation"));
        AbortAndClose(Abort::enumReasonNotSpecified);
        break;
    case enumAnswerOtherPDU:
        AddError(m_errorlog, FormatString("Expected P-DATA-TF PDU Type %i.  Received %s PDU Type %i", 4,
                                          Text(GetPDUTypeName(header.GetPDUType())).c_str(),
                                          static_cast<int>(header.GetPDUType())));
        AbortAndClose(Abort::enumUnexpectedPDU);
        break;
    case enumAnswerInvalid:
        m_errorlog.AddError(DcsString("Received P-DATA-TF does not contain a C-Echo-RSP that matches the sent "
                                      "C-Echo-RQ"));
        AbortAndClose(nAbortReason);
        break;
    case enumAnswerMessage: {
        const auto* pRSP = dynamic_cast<const CEchoRSP*>(command.get());
        DcsUniqueIdentifier uidClass;
        if (pRSP == nullptr || !pRSP->GetAffectedSopClassUID(uidClass) || !(uidClass == uidVerification) ||
            pRSP->GetMessageIDBeingRespondedTo() != request.GetMessageID() ||
            pRSP->GetPresentationContextID() != nContextID) {
            m_errorlog.AddError(DcsString("Received P-DATA-TF does not contain a C-Echo-RSP that matches the sent "
                                          "C-Echo-RQ"));
        } else if (pRSP->GetStatus() != 0x0000) {
            DcsString dsText;
            AddError(m_errorlog, FormatString("C-Echo-RSP status 0x%04X: %s", static_cast<unsigned>(pRSP->GetStatus()),
                                              Text(GetStatusText(dsText, pRSP->GetStatus())).c_str()));
        } else {
            nResult = IClient::enumResultSuccess;
        }
        break;
    }
    }
    EndStore(nResult);
}

// ---------------------------------------------------------------- module stores

// Each line of source after those of errorlog, as it reads in source.
void AppendLog(const ErrorLog& source, ErrorLog& errorlog)
{
    const auto unled = [](const DcsString& line, const char* pLead) {
        std::string str = ErrorLog::LineAsUTF8(line);
        const std::size_t nLead = std::char_traits<char>::length(pLead);
        if (str.compare(0, nLead, pLead) == 0) str.erase(0, nLead);
        return DcsString(str.c_str());
    };
    for (int i = 0; i < source.NumErrors(); ++i)
        errorlog.AddError(unled(source.GetError(static_cast<uint32_t>(i)), "Error: "));
    for (int i = 0; i < source.NumWarnings(); ++i)
        errorlog.AddWarning(unled(source.GetWarning(static_cast<uint32_t>(i)), "Warning: "));
}

template <class Module>
bool IDcsClientImpl::StoreModule(Module& module, ErrorLog& errorlog, bool bCommandAlone)
{
    AttributeManager manager;
    manager.SetAddByReference(true);
    if (!module.GetValidatedAttributes(manager, errorlog)) return false;
    if (Store(manager, bCommandAlone)) return true;
    // The caller's messages stay; the client's follow them.
    AppendLog(m_errorlog, errorlog);
    return false;
}

#define ZORVA_CLIENT_MODULE_STORE(MODULE)                                                                   \
    bool DcsClient::Store(MODULE& module, ErrorLog& errorlog)                                                 \
    {                                                                                                         \
        return GetImpl() != nullptr && GetImpl()->StoreModule(module, errorlog, false);                       \
    }
ZORVA_CLIENT_MODULE_STORE(CTModule)
ZORVA_CLIENT_MODULE_STORE(AIT2DModule)
ZORVA_CLIENT_MODULE_STORE(AIT3DModule)
ZORVA_CLIENT_MODULE_STORE(DXModule)
ZORVA_CLIENT_MODULE_STORE(QRModule)
ZORVA_CLIENT_MODULE_STORE(TDRModule)
#undef ZORVA_CLIENT_MODULE_STORE

bool SendOverNetwork(AttributeManager& manager, DcsClient& client, ErrorLog& errorlog, int nSopClassUIDs)
{
    if (!client.IsConnectedToServer()) {
        errorlog.AddError(DcsString("Client is not connected to a host"));
        return false;
    }
    if (client.IsInDicosSession()) {
        const bool bStored = client.Store(manager);
        if (!bStored) AppendLog(client.GetErrorLog(), errorlog);
        return bStored;
    }
    if (!client.StartDicosSession(nSopClassUIDs)) {
        AppendLog(client.GetErrorLog(), errorlog);
        errorlog.AddError(DcsString("Failed to start DICOS session"));
        return false;
    }
    const bool bStored = client.Store(manager);
    if (!bStored) AppendLog(client.GetErrorLog(), errorlog);
    client.StopDicosSession();
    return bStored;
}

// ---------------------------------------------------------------- the pre-built path

bool IDcsClientImpl::GetAcceptedTransferSyntax(AttributeManager& manager, DcsUniqueIdentifier& uidTransferSyntax,
                                               ErrorLog& errorlog)
{
    uidTransferSyntax.FreeMemory();
    DcsUniqueIdentifier uidClass, uidInstance;
    if (!ReadStoreUIDs(manager, uidClass, uidInstance, errorlog, "GeneratePDUMessage - ", false)) return false;
    uint8_t nID = 0;
    return FindContext(uidClass, nID, uidTransferSyntax, errorlog, "GetAcceptedTransferSyntax - ");
}

uint32_t IDcsClientImpl::GetPDUMessageHeaderSize(AttributeManager& manager, ErrorLog& errorlog)
{
    DcsUniqueIdentifier uidClass, uidInstance;
    if (!ReadStoreUIDs(manager, uidClass, uidInstance, errorlog, "GeneratePDUMessageHeader - ", true)) return 0;
    return PDataTF::GetHeaderSizeForSingleCStoreRQ(m_aeSource, uidClass, uidInstance);
}

bool IDcsClientImpl::GeneratePDUMessageData(const DcsUniqueIdentifier& uidTransferSyntax, AttributeManager& manager,
                                            MemoryFile& file, ErrorLog& errorlog, int& nDataSize)
{
    nDataSize = 0;
    DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit;
    if (!GetTransferSyntaxEncoding(uidTransferSyntax, nSyntax)) {
        AddError(errorlog, FormatString("GeneratePDUMessageData - Unsupported transfer syntax accepted in "
                                        "A-Associate-AC \"%s\"",
                                        Text(uidTransferSyntax).c_str()));
        return false;
    }
    if (!file.CanWrite()) file.OpenReadingWriting(std::string());
    const uint64_t nStart = file.GetCurrentPosition();
    if (!DicosFile::WriteForNetworkProtocol(file, errorlog, manager, nSyntax)) {
        errorlog.AddError(DcsString("GeneratePDUMessageData - Failed writing data to memory buffer"));
        return false;
    }
    const uint64_t nWritten = file.GetCurrentPosition() - nStart;
    // The size travels as an int: a data set beyond it cannot be laid out here.
    if (nWritten > 0x7FFFFFFFull) {
        errorlog.AddError(DcsString("GeneratePDUMessageData - Failed writing data to memory buffer"));
        return false;
    }
    nDataSize = static_cast<int>(nWritten);
    return true;
}

bool IDcsClientImpl::GeneratePDUMessageHeader(AttributeManager& manager, MemoryFile& file, ErrorLog& errorlog,
                                              int nDataSize, int& nHeaderSize)
{
    nHeaderSize = 0;
    DcsUniqueIdentifier uidClass, uidInstance;
    if (!ReadStoreUIDs(manager, uidClass, uidInstance, errorlog, "GeneratePDUMessageHeader - ", true)) return false;
    uint8_t nContextID = 0;
    DcsUniqueIdentifier uidTransferSyntax;
    if (!FindContext(uidClass, nContextID, uidTransferSyntax, errorlog, "GeneratePDUMessageHeader - ")) return false;
    DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit;
    if (!GetTransferSyntaxEncoding(uidTransferSyntax, nSyntax)) {
        AddError(errorlog, FormatString("GeneratePDUMessageHeader - Unsupported transfer syntax accepted in "
                                        "A-Associate-AC \"%s\"",
                                        Text(uidTransferSyntax).c_str()));
        return false;
    }
    const uint64_t nFileSize = file.GetSize();
    if (nDataSize < 0 || static_cast<uint64_t>(nDataSize) > nFileSize) {
        AddError(errorlog, FormatString("GeneratePDUMessageHeader - Data size %d does not fit the memory file",
                                        nDataSize));
        return false;
    }
    CStoreRQ request;
    request.SetAffectedSopClassUID(uidClass);
    request.SetAffectedSopInstanceUID(uidInstance);
    request.SetMessageID(m_nMessageID);
    request.SetMoveOriginatorApplicationEntityTitle(m_aeSource);
    request.SetMoveOriginatorMessageID(m_nMessageID);
    request.SetPresentationContextID(nContextID);
    request.SetLastFragment(true);
    ++m_nMessageID;
    // The layout has room for one PDU only: a server that states a maximum length is
    // not served here (the client manager cuts its PDUs itself).
    if (m_nServerMaxPDULength != 0) {
        errorlog.AddError(DcsString("GeneratePDUMessageHeader - Failed adding size restricted C-Store-RQ and data "
                                    "only PDV's to P-DATA-TF (not supported with GeneratePDUMessage)"));
        return false;
    }
    // The request refers to the data set where it lies, at the end of the file.
    request.GetDataFile().SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    request.GetDataFile().SetBuffer(file.GetBuffer() + (nFileSize - static_cast<uint64_t>(nDataSize)),
                                    static_cast<uint64_t>(nDataSize));
    PDataTF pdu;
    if (!pdu.AddCStoreRQ(request, true, false)) {
        errorlog.AddError(DcsString("GeneratePDUMessageHeader - Failed adding C-Store-RQ to P-DATA-TF"));
        return false;
    }
    file.SeekToBeginning();
    if (!GenerateCStoreRQMessageHeader(pdu, file, errorlog)) return false;
    nHeaderSize = static_cast<int>(file.GetCurrentPosition());
    return true;
}

bool IDcsClientImpl::SendMemoryFile(MemoryFile& file, ErrorLog& errorlog)
{
    if (m_nSessionState != 1) {
        errorlog.AddError(DcsString("DICOS session must be started before calling SendBufferOnSocket"));
        return false;
    }
    return SendBufferOnSocket(file.GetBuffer(), file.GetSize(), m_socket, errorlog, false);
}

namespace {

bool OpenBigEndian(MemoryFile& file)
{
    if (!file.CanWrite()) file.OpenReadingWriting(std::string());
    file.SetEndian(1);
    return true;
}

// One part through a DummyFile (its size), then the file.
template <class WritePart>
bool WriteMeasured(MemoryFile& file, ErrorLog& errorlog, WritePart writePart, const char* pSizeError,
                   const char* pAllocError, const char* pWriteError)
{
    OpenBigEndian(file);
    DummyFile dummy;
    dummy.OpenWriting("");
    if (!writePart(dummy)) {
        errorlog.AddError(DcsString(pSizeError));
        return false;
    }
    if (!file.Reserve(file.GetCurrentPosition() + dummy.GetSize())) {
        errorlog.AddError(DcsString(pAllocError));
        return false;
    }
    if (!writePart(file)) {
        errorlog.AddError(DcsString(pWriteError));
        return false;
    }
    return true;
}

}  // namespace

bool GenerateCStoreRQMessageHeader(const PDataTF& pdu, MemoryFile& file, ErrorLog& errorlog)
{
    return WriteMeasured(
        file, errorlog, [&](IFile& target) { return pdu.WriteHeaderForSingleCStoreRQ(target, errorlog); },
        "Failed to calculate buffer size with DummyFile C-Store-RQ header(GenerateCStoreRQMessageHeader)",
        "Failed to allocate buffer for C-Store-RQ header (GenerateCStoreRQMessageHeader)",
        "Failed to write C-Store-RQ header to buffer (GenerateCStoreRQMessageHeader)");
}

bool GenerateCStoreRQMessageData(const PDataTF& pdu, MemoryFile& file, ErrorLog& errorlog)
{
    return WriteMeasured(
        file, errorlog, [&](IFile& target) { return pdu.WriteDataForSingleCStoreRQ(target, errorlog); },
        "Failed to calculate buffer size with DummyFile  C-Store-RQ data (GenerateCStoreRQMessage)",
        "Failed to allocate buffer for C-Store-RQ data (GenerateCStoreRQMessage)",
        "Failed to write C-Store-RQ data to buffer (GenerateCStoreRQMessage)");
}

bool GenerateCStoreRQMessage(const PDataTF& pdu, MemoryFile& file, ErrorLog& errorlog)
{
    OpenBigEndian(file);
    file.SeekToBeginning();
    file.Resize(0);
    return GenerateCStoreRQMessageHeader(pdu, file, errorlog) && GenerateCStoreRQMessageData(pdu, file, errorlog);
}

}  // namespace Network
}  // namespace ZORVA
