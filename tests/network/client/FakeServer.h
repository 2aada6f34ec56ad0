// A DICOS server of the tests, on 127.0.0.1, built from the toolkit's own protocol
// classes: it answers A-ASSOCIATE-RQs, C-STOREs, C-ECHOs and releases as its script
// says and records what it received. It serves one connection after another on its
// own thread until Finish; every wait is bounded.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/DIMSE.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDU.h"
#include "network/protocol/PDataTF.h"
#include "network/transport/PDUTransport.h"
#include "network/transport/Socket.h"

namespace ClientTest {

using namespace ZORVA;
using namespace ZORVA::Network;

inline std::string Text(const DcsString& ds) { return ds.Get() != nullptr ? std::string(ds.Get()) : std::string(); }

// The lines of the log without their "Error: " or "Warning: " lead.
inline std::string Unled(const DcsString& line, const char* pLead)
{
    const std::string str = Text(line);
    return str.rfind(pLead, 0) == 0 ? str.substr(std::string(pLead).size()) : str;
}

inline std::vector<std::string> Errors(const ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumErrors(); ++i) lines.push_back(Unled(log.GetError(static_cast<uint32_t>(i)), "Error: "));
    return lines;
}

inline std::vector<std::string> Warnings(const ErrorLog& log)
{
    std::vector<std::string> lines;
    for (int i = 0; i < log.NumWarnings(); ++i)
        lines.push_back(Unled(log.GetWarning(static_cast<uint32_t>(i)), "Warning: "));
    return lines;
}

inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& line : lines) s += line + "\n";
    return s;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct ServerScript {
    enum ASSOCIATE { enumAccept, enumReject, enumAbort, enumWrongCount };
    enum STORE_REPLY {
        enumReplyStatuses,        // one C-STORE-RSP per status of vStatuses
        enumReplyReleaseRP,       // an A-RELEASE-RP instead
        enumReplyAbortMidStore,   // an A-ABORT once the first P-DATA-TF of a store came
        enumReplySilence,         // nothing
        enumReplyHugeLength,      // a P-DATA-TF header stating 4 GiB, and nothing after it
        enumReplyWrongMessageID   // a C-STORE-RSP to another Message ID
    };
    ASSOCIATE nAssociate = enumAccept;
    uint32_t nMaxLength = 0;                      // the accept's maximum length
    std::string strTransferSyntax = "1.2.840.10008.1.2.1";  // chosen when offered
    std::map<std::string, uint8_t> mapResults;    // result per SOP class (0 when absent)
    STORE_REPLY nStoreReply = enumReplyStatuses;
    std::vector<uint16_t> vStatuses{0x0000};
    uint16_t nEchoStatus = 0x0000;
};

struct ReceivedStore {
    uint8_t nContextID = 0;
    uint16_t nMessageID = 0;
    std::string strClass, strInstance, strOriginator;
    uint16_t nOriginatorID = 0;
    std::vector<uint8_t> data;
};

struct ServerRecord {
    std::vector<RequestAssociatePDU> vRequests;
    std::vector<uint32_t> vPDataLengths;  // the body length of every P-DATA-TF
    std::vector<ReceivedStore> vStores;
    std::vector<uint16_t> vEchoIDs;
    int nReleaseRQ = 0;
    int nAborts = 0;
    uint8_t nAbortSource = 0, nAbortReason = 0;
    int nConnections = 0;
};

class FakeServer {
public:
    explicit FakeServer(const ServerScript& script) : m_script(script)
    {
        m_listener.SetLocalBindAddress(DcsString("127.0.0.1"));
        m_listener.SetMaxReadIdleMs(200);
        m_listener.SetMaxSendIdleMs(1000);
        if (!m_listener.BindAndListen(0)) {
            ADD_FAILURE() << "listen: " << Text(m_listener.GetLastErrorText());
            return;
        }
        m_thread = std::thread([this] { Run(); });
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;
    ~FakeServer() { Finish(); }

    int Port() const { return m_listener.GetLocalPort(); }

    // Ends the server once its connection is over (at most 10 s, then at once) and
    // gives what it recorded.
    const ServerRecord& Finish()
    {
        if (m_thread.joinable()) {
            m_bFinish = true;
            for (int i = 0; i < 200 && !m_bDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!m_bDone) {
                m_listener.Stop();
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_pConnection) m_pConnection->Stop();
            }
            m_thread.join();
        }
        return m_record;
    }

private:
    void Run()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Once asked to finish, the connections already waiting are still served.
        while (std::chrono::steady_clock::now() < deadline) {
            auto connection = std::make_shared<Socket>();
            if (!m_listener.AcceptNextConnection(200, *connection)) {
                if (m_listener.IsStopped() || m_bFinish) break;
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pConnection = connection;
            }
            ++m_record.nConnections;
            Serve(*connection, deadline);
            connection->Close(Socket::kConnectWaitMs);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pConnection.reset();
        }
        m_bDone = true;
    }

    // The next header; false once the connection is gone, stopped or past the deadline.
    bool NextHeader(Socket& connection, PDUHeader& header, std::chrono::steady_clock::time_point deadline)
    {
        ErrorLog scratch;
        while (std::chrono::steady_clock::now() < deadline) {
            if (connection.IsStopped()) return false;
            if (ReceivePDUHeaderFromSocket(header, connection, scratch, false)) return true;
            if (!connection.IsConnected()) return false;
        }
        return false;
    }

    bool Body(Socket& connection, const PDUHeader& header, MemoryFile& file)
    {
        MemoryBuffer buffer;
        for (int i = 0; i < 100; ++i) {
            if (connection.ReceiveBytesN(header.GetPDULength(), buffer)) {
                file.OpenReadingWriting("body");
                file.SetEndian(1);
                file.TakeBuffer(buffer);
                file.SeekToBeginning();
                return true;
            }
            if (!connection.IsConnected() || connection.IsStopped()) return false;
        }
        return false;
    }

    void Send(Socket& connection, const PDUBase& pdu)
    {
        ErrorLog scratch;
        SendPDUOnSocket(pdu, connection, scratch, false);
    }

    // Answers an A-ASSOCIATE-RQ whose header came; false when the connection is to end.
    bool Associate(Socket& connection, const PDUHeader& header, MessageAssembler& assembler)
    {
        ErrorLog scratch;
        MemoryFile body;
        RequestAssociatePDU request;
        int32_t nFlags = 0;
        if (!Body(connection, header, body) || !request.Read(body, header, scratch, nFlags)) return false;
        m_record.vRequests.push_back(request);
        if (m_script.nAssociate == ServerScript::enumReject) {
            RejectAssociatePDU reject;
            reject.SetRejection(1, 1, 2);
            Send(connection, reject);
            return false;
        }
        if (m_script.nAssociate == ServerScript::enumAbort) {
            Abort abort;
            abort.SetSourceAndReason(2, 0);
            Send(connection, abort);
            return false;
        }
        std::set<uint8_t> accepted;
        AcceptAssociatePDU accept;
        accept.SetFromRequest(request);
        accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.99"));
        accept.SetImplementationVersionName(DcsShortString("FAKE_1"));
        accept.SetMaximumLength(m_script.nMaxLength);
        uint32_t nItems = request.GetNumberOfPresentationContextItems();
        if (m_script.nAssociate == ServerScript::enumWrongCount && nItems > 0) --nItems;
        for (uint32_t i = 0; i < nItems; ++i) {
            uint8_t nID = 0;
            DcsUniqueIdentifier uidAbstract;
            Array1D<DcsUniqueIdentifier> vSyntaxes;
            request.GetPresentationContext(i, nID, uidAbstract, vSyntaxes);
            const auto result = m_script.mapResults.find(Text(uidAbstract));
            const uint8_t nResult = result != m_script.mapResults.end() ? result->second : 0;
            DcsUniqueIdentifier uidChosen;
            if (nResult == 0) {
                uidChosen = vSyntaxes[0];
                for (uint32_t k = 0; k < vSyntaxes.GetSize(); ++k)
                    if (Text(vSyntaxes[k]) == m_script.strTransferSyntax) uidChosen = vSyntaxes[k];
                accepted.insert(nID);
            }
            accept.AddPresentationContext(nID, nResult, uidChosen);
        }
        Send(connection, accept);
        assembler.Reset();
        assembler.SetAcceptedContexts(accepted);
        return true;
    }

    void Serve(Socket& connection, std::chrono::steady_clock::time_point deadline)
    {
        PDUHeader header;
        ErrorLog scratch;
        MessageAssembler assembler;
        if (!NextHeader(connection, header, deadline) || header.GetPDUType() != PDUBase::enumPDUAssociateRQ ||
            !Associate(connection, header, assembler))
            return;
        bool bStoreStarted = false;
        while (NextHeader(connection, header, deadline)) {
            MemoryFile pdu;
            if (header.GetPDUType() == PDUBase::enumPDUAssociateRQ) {
                if (!Associate(connection, header, assembler)) return;
            } else if (header.GetPDUType() == PDUBase::enumPDUDataTF && header.GetPDULength() > 0) {
                if (!Body(connection, header, pdu)) return;
                m_record.vPDataLengths.push_back(header.GetPDULength());
                if (!bStoreStarted && m_script.nStoreReply == ServerScript::enumReplyAbortMidStore) {
                    bStoreStarted = true;
                    Abort abort;
                    abort.SetSourceAndReason(2, 0);
                    Send(connection, abort);
                    continue;
                }
                if (!assembler.AddPDataTF(pdu, header, scratch) || !assembler.IsComplete()) continue;
                std::unique_ptr<CommandFragmentItemBase> command;
                uint8_t nContextID = 0;
                MemoryBuffer data;
                assembler.TakeMessage(command, nContextID, data);
                Answer(connection, *command, nContextID, data);
            } else if (header.GetPDUType() == PDUBase::enumPDUReleaseRQ) {
                Body(connection, header, pdu);
                ++m_record.nReleaseRQ;
                Send(connection, ReleaseRP());
            } else if (header.GetPDUType() == PDUBase::enumPDUAbort) {
                Abort abort;
                if (Body(connection, header, pdu) && abort.Read(pdu, header, scratch)) {
                    m_record.nAbortSource = abort.GetSource();
                    m_record.nAbortReason = abort.GetReason();
                }
                ++m_record.nAborts;
            } else if (header.GetPDULength() > 0 && !Body(connection, header, pdu)) {
                return;
            }
        }
    }

    void Answer(Socket& connection, const CommandFragmentItemBase& command, uint8_t nContextID,
                const MemoryBuffer& data)
    {
        PDataTF reply;
        if (const auto* pEcho = dynamic_cast<const CEchoRQ*>(&command)) {
            m_record.vEchoIDs.push_back(pEcho->GetMessageID());
            CEchoRSP response;
            response.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.1.1"));
            response.SetMessageIDBeingRespondedTo(pEcho->GetMessageID());
            response.SetStatus(m_script.nEchoStatus);
            response.SetDataSetPresent(false);
            response.SetPresentationContextID(nContextID);
            reply.AddCommand(response);
            Send(connection, reply);
            return;
        }
        const auto* pStore = dynamic_cast<const CStoreRQ*>(&command);
        if (pStore == nullptr) return;
        ReceivedStore store;
        store.nContextID = nContextID;
        store.nMessageID = pStore->GetMessageID();
        DcsUniqueIdentifier uidClass, uidInstance;
        pStore->GetAffectedSopClassUID(uidClass);
        pStore->GetAffectedSopInstanceUID(uidInstance);
        store.strClass = Text(uidClass);
        store.strInstance = Text(uidInstance);
        DcsApplicationEntity aeOriginator;
        pStore->GetMoveOriginatorApplicationEntityTitle(aeOriginator);
        store.strOriginator = Text(aeOriginator);
        pStore->GetNumber(CommandFragmentItemBase::enumMoveOriginatorMessageID, store.nOriginatorID);
        store.data.assign(data.GetData(), data.GetData() + data.GetSize());
        m_record.vStores.push_back(store);

        switch (m_script.nStoreReply) {
        case ServerScript::enumReplyReleaseRP: Send(connection, ReleaseRP()); return;
        case ServerScript::enumReplySilence: return;
        case ServerScript::enumReplyHugeLength: {
            const uint8_t huge[6] = {4, 0, 0xFF, 0xFF, 0xFF, 0xFF};
            std::size_t nSent = 0;
            connection.SendBytes(huge, sizeof(huge), nSent);
            return;
        }
        default: break;
        }
        for (uint16_t nStatus : m_script.vStatuses) {
            CStoreRSP response;
            response.SetAffectedSopClassUID(uidClass);
            response.SetAffectedSopInstanceUID(uidInstance);
            response.SetMessageIDBeingRespondedTo(
                static_cast<uint16_t>(pStore->GetMessageID() +
                                      (m_script.nStoreReply == ServerScript::enumReplyWrongMessageID ? 7 : 0)));
            response.SetStatus(nStatus);
            response.SetDataSetPresent(false);
            response.SetPresentationContextID(nContextID);
            PDataTF one;
            one.AddCommand(response);
            Send(connection, one);
        }
    }

    ServerScript m_script;
    ServerRecord m_record;
    Socket m_listener;
    std::thread m_thread;
    std::mutex m_mutex;
    std::shared_ptr<Socket> m_pConnection;
    std::atomic<bool> m_bFinish{false};
    std::atomic<bool> m_bDone{false};
};

}  // namespace ClientTest
