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
    enum ASSOCIATE {
        enumAccept,
        enumReject,
        enumAbort,
        enumWrongCount,
        enumSilent,         // no answer to the A-ASSOCIATE-RQ
        enumTruncatedAC,    // an A-ASSOCIATE-AC header and half of its body, then nothing
        enumGarbledAC,      // an A-ASSOCIATE-AC whose first item overruns the body
        enumTrickledAC      // an A-ASSOCIATE-AC a byte every 20 ms
    };
    // How each answer's command set is laid out on the wire.
    enum ANSWER_LAYOUT {
        enumLayoutWhole,  // one PDV, one PDU per answer
        enumLayoutPDVs,   // three command fragments per answer, every answer in one PDU
        enumLayoutPDUs    // three command fragments per answer, a PDU for each
    };
    enum STORE_REPLY {
        enumReplyStatuses,        // one C-STORE-RSP per status of vStatuses
        enumReplyReleaseRP,       // an A-RELEASE-RP instead
        enumReplyAbortMidStore,   // an A-ABORT once the first P-DATA-TF of a store came
        enumReplySilence,         // nothing (to a C-ECHO either)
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
    bool bReleaseAnsweredWithAccept = false;  // an A-ASSOCIATE-AC in place of the A-RELEASE-RP
    ANSWER_LAYOUT nAnswerLayout = enumLayoutWhole;
    bool bStopReading = false;  // reads nothing more once it accepted the association
    int nStoreAnswerDelayMs = 0;  // the pause between a whole C-STORE-RQ and its answer
    // When set: the first C-STORE is answered with this status as soon as its first
    // P-DATA-TF came, its data set still coming (the later ones as vStatuses says).
    uint16_t nEarlyStatus = 0;
};

struct ReceivedStore {
    uint8_t nContextID = 0;
    uint16_t nMessageID = 0;
    std::string strClass, strInstance, strOriginator;
    uint16_t nOriginatorID = 0;
    std::vector<uint8_t> data;
    bool bAnsweredEarly = false;  // answered before its data set was whole (not again after)
};

struct ServerRecord {
    std::vector<RequestAssociatePDU> vRequests;
    std::vector<uint32_t> vPDataLengths;  // the body length of every P-DATA-TF
    std::vector<ReceivedStore> vStores;
    std::vector<std::string> vAssemblyErrors;  // why received PDVs made no message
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
        // Nothing: what the client sends next is still read and recorded.
        if (m_script.nAssociate == ServerScript::enumSilent) return true;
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
        if (m_script.nAssociate == ServerScript::enumTruncatedAC || m_script.nAssociate == ServerScript::enumGarbledAC ||
            m_script.nAssociate == ServerScript::enumTrickledAC) {
            MemoryFile encoded;
            encoded.OpenReadingWriting("accept");
            encoded.SetEndian(1);
            if (!accept.Write(encoded, scratch)) ADD_FAILURE() << "the accept does not encode";
            std::vector<uint8_t> bytes(encoded.GetBuffer(), encoded.GetBuffer() + encoded.GetCurrentPosition());
            // After the 6-byte header and the 68 fixed bytes of the body: the first item's
            // type, a reserved byte and its 2-byte length.
            if (m_script.nAssociate == ServerScript::enumGarbledAC) {
                bytes[76] = 0xFF;
                bytes[77] = 0xF0;
            } else {
                bytes.resize(6 + (bytes.size() - 6) / 2);
            }
            std::size_t nSent = 0;
            if (m_script.nAssociate != ServerScript::enumTrickledAC) {
                connection.SendBytes(bytes.data(), bytes.size(), nSent);
                return true;
            }
            // Until the client gives up and goes.
            for (std::size_t i = 0; i < bytes.size() && connection.IsConnected() && !m_bFinish; ++i) {
                std::size_t nOne = 0;
                if (!connection.SendBytes(&bytes[i], 1, nOne)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return true;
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
        if (m_script.bStopReading) {
            Idle(deadline);
            return;
        }
        bool bStoreStarted = false;
        bool bEarlyAnswerSent = false;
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
                if (m_script.nEarlyStatus != 0 && !bEarlyAnswerSent)
                    bEarlyAnswerSent = m_bAnsweredEarly = AnswerEarly(connection, pdu, header);
                ErrorLog assembly;
                if (!assembler.AddPDataTF(pdu, header, assembly)) {
                    for (const std::string& line : Errors(assembly)) m_record.vAssemblyErrors.push_back(line);
                    continue;
                }
                if (!assembler.IsComplete()) continue;
                std::unique_ptr<CommandFragmentItemBase> command;
                uint8_t nContextID = 0;
                MemoryBuffer data;
                assembler.TakeMessage(command, nContextID, data);
                Answer(connection, *command, nContextID, data);
            } else if (header.GetPDUType() == PDUBase::enumPDUReleaseRQ) {
                Body(connection, header, pdu);
                ++m_record.nReleaseRQ;
                if (m_script.bReleaseAnsweredWithAccept) {
                    AcceptAssociatePDU accept;
                    accept.SetFromRequest(m_record.vRequests.back());
                    accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.99"));
                    accept.AddPresentationContext(1, 0, DcsUniqueIdentifier("1.2.840.10008.1.2.1"));
                    Send(connection, accept);
                } else {
                    Send(connection, ReleaseRP());
                }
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

    // The answer of nEarlyStatus to the C-STORE-RQ that the P-DATA-TF carries; false
    // when it carries none.
    bool AnswerEarly(Socket& connection, const MemoryFile& pdu, const PDUHeader& header)
    {
        ErrorLog scratch;
        std::vector<PDVItem> vItems;
        if (!SplitPDVItems(pdu.GetBuffer(), header.GetPDULength(), vItems, scratch, "FakeServer")) return false;
        for (const PDVItem& item : vItems) {
            if (item.nControl != 3) continue;
            const std::unique_ptr<CommandFragmentItemBase> command =
                CommandFragmentItemBase::Decode(item.pData, item.nSize, scratch);
            const auto* pStore = dynamic_cast<const CStoreRQ*>(command.get());
            if (pStore == nullptr) return false;
            DcsUniqueIdentifier uidClass, uidInstance;
            pStore->GetAffectedSopClassUID(uidClass);
            pStore->GetAffectedSopInstanceUID(uidInstance);
            CStoreRSP response;
            response.SetAffectedSopClassUID(uidClass);
            response.SetAffectedSopInstanceUID(uidInstance);
            response.SetMessageIDBeingRespondedTo(pStore->GetMessageID());
            response.SetStatus(m_script.nEarlyStatus);
            response.SetDataSetPresent(false);
            response.SetPresentationContextID(item.nContextID);
            SendAnswers(connection, {&response});
            return true;
        }
        return false;
    }

    void Answer(Socket& connection, const CommandFragmentItemBase& command, uint8_t nContextID,
                const MemoryBuffer& data)
    {
        if (const auto* pEcho = dynamic_cast<const CEchoRQ*>(&command)) {
            m_record.vEchoIDs.push_back(pEcho->GetMessageID());
            if (m_script.nStoreReply == ServerScript::enumReplySilence) return;
            CEchoRSP response;
            response.SetAffectedSopClassUID(DcsUniqueIdentifier("1.2.840.10008.1.1"));
            response.SetMessageIDBeingRespondedTo(pEcho->GetMessageID());
            response.SetStatus(m_script.nEchoStatus);
            response.SetDataSetPresent(false);
            response.SetPresentationContextID(nContextID);
            SendAnswers(connection, {&response});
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
        store.bAnsweredEarly = m_bAnsweredEarly;
        m_record.vStores.push_back(store);
        if (m_bAnsweredEarly) {
            m_bAnsweredEarly = false;
            return;
        }
        if (m_script.nStoreAnswerDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_script.nStoreAnswerDelayMs));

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
        std::vector<CStoreRSP> vResponses(m_script.vStatuses.size());
        std::vector<const CommandFragmentItemBase*> vAnswers;
        for (std::size_t i = 0; i < vResponses.size(); ++i) {
            CStoreRSP& response = vResponses[i];
            response.SetAffectedSopClassUID(uidClass);
            response.SetAffectedSopInstanceUID(uidInstance);
            response.SetMessageIDBeingRespondedTo(
                static_cast<uint16_t>(pStore->GetMessageID() +
                                      (m_script.nStoreReply == ServerScript::enumReplyWrongMessageID ? 7 : 0)));
            response.SetStatus(m_script.vStatuses[i]);
            response.SetDataSetPresent(false);
            response.SetPresentationContextID(nContextID);
            vAnswers.push_back(&response);
        }
        SendAnswers(connection, vAnswers);
    }

    // The answers as the script lays them out.
    void SendAnswers(Socket& connection, const std::vector<const CommandFragmentItemBase*>& vAnswers)
    {
        if (m_script.nAnswerLayout == ServerScript::enumLayoutWhole) {
            for (const CommandFragmentItemBase* pAnswer : vAnswers) {
                PDataTF one;
                one.AddCommand(*pAnswer);
                Send(connection, one);
            }
            return;
        }
        // PDV items: length, context ID, control (command, last), fragment.
        std::vector<std::vector<uint8_t>> vItems;
        for (const CommandFragmentItemBase* pAnswer : vAnswers) {
            std::vector<uint8_t> command;
            ErrorLog scratch;
            if (!pAnswer->Encode(command, scratch)) {
                ADD_FAILURE() << "the answer does not encode";
                return;
            }
            const std::size_t nCut[4] = {0, 5, command.size() / 2, command.size()};
            for (int k = 0; k < 3; ++k) {
                const uint32_t nLength = static_cast<uint32_t>(nCut[k + 1] - nCut[k] + 2);
                std::vector<uint8_t> item{static_cast<uint8_t>(nLength >> 24), static_cast<uint8_t>(nLength >> 16),
                                          static_cast<uint8_t>(nLength >> 8), static_cast<uint8_t>(nLength),
                                          pAnswer->GetPresentationContextID(), static_cast<uint8_t>(k == 2 ? 3 : 1)};
                item.insert(item.end(), command.begin() + static_cast<std::ptrdiff_t>(nCut[k]),
                            command.begin() + static_cast<std::ptrdiff_t>(nCut[k + 1]));
                vItems.push_back(item);
            }
        }
        const auto sendPDU = [&](const std::vector<std::vector<uint8_t>>& vBody) {
            std::size_t nBody = 0;
            for (const auto& item : vBody) nBody += item.size();
            std::vector<uint8_t> bytes{PDUBase::enumPDUDataTF, 0, static_cast<uint8_t>(nBody >> 24),
                                       static_cast<uint8_t>(nBody >> 16), static_cast<uint8_t>(nBody >> 8),
                                       static_cast<uint8_t>(nBody)};
            for (const auto& item : vBody) bytes.insert(bytes.end(), item.begin(), item.end());
            std::size_t nSent = 0;
            connection.SendBytes(bytes.data(), bytes.size(), nSent);
        };
        if (m_script.nAnswerLayout == ServerScript::enumLayoutPDVs) {
            sendPDU(vItems);
        } else {
            for (const auto& item : vItems) sendPDU({item});
        }
    }

    // Until the test finishes the server or the deadline passes.
    void Idle(std::chrono::steady_clock::time_point deadline)
    {
        while (!m_bFinish && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    ServerScript m_script;
    ServerRecord m_record;
    Socket m_listener;
    std::thread m_thread;
    std::mutex m_mutex;
    std::shared_ptr<Socket> m_pConnection;
    bool m_bAnsweredEarly = false;  // the store under way was answered (the server's thread only)
    std::atomic<bool> m_bFinish{false};
    std::atomic<bool> m_bDone{false};
};

}  // namespace ClientTest
