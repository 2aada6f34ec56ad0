// The server's own sources only: the implementation record of DcsServer, its
// sessions and its delivery queue.
#ifndef ZORVA_NETWORK_SERVER_DCSSERVERIMPL_H
#define ZORVA_NETWORK_SERVER_DCSSERVERIMPL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "attributes/AttributeManager.h"
#include "network/server/DcsServer.h"
#include "network/server/QueryRetrieve.h"
#include "network/transport/Socket.h"

namespace ZORVA {
namespace Network {

// What the sessions read of the settings, copied under the settings lock.
struct ServerSettings {
    uint32_t nReadTimeoutMs = 1000;
    uint32_t nWriteTimeoutMs = 1000;
    uint32_t nMaximumSessions = DcsServer::kDefaultMaximumNumberOfSessions;
    uint32_t nArtimTimeoutMs = DcsServer::kDefaultArtimTimeoutMs;
    uint32_t nIdleTimeoutMs = DcsServer::kDefaultAssociationIdleTimeoutMs;
    uint64_t nMaximumDataSetSize = DcsServer::kDefaultMaximumDataSetSize;
    uint64_t nMaximumBufferedBytes = DcsServer::kDefaultMaximumBufferedBytes;
    DcsString strIP;
    int32_t nPort = 0;
    DcsApplicationEntity aeName;
    bool bIgnoreApplicationNames = true;
    int32_t nUserRequirement = 0;  // 0 none, 1 user name, 2 user name and passcode
    bool bClientCertificateRequired = true;
    int32_t nCompressionMode = 1;  // 0 disabled, 1 prioritised, 2 allowed
    uint32_t nPreferAPI = IDcsServer::enumMethodUserAPI;
    IClientAuthenticationCallback* pAuthentication = nullptr;
    bool bProcessDataOnSessionEnd = false;
    std::set<DcsString> included;
    Utils::APIAllocators allocators;
    QueryRetrieveSettings queryRetrieve;
};

class IDcsServerImpl;

// One item for the delivery thread. The received bytes it stands for count against the
// server's buffered-bytes cap until it is freed.
struct DeliveryRecord {
    enum KIND { enumConnected, enumBeginSession, enumFile, enumEcho, enumFileError, enumEndSession, enumDisconnected };
    DeliveryRecord() = default;
    DeliveryRecord(const DeliveryRecord&) = delete;
    DeliveryRecord& operator=(const DeliveryRecord&) = delete;
    ~DeliveryRecord();

    KIND nKind = enumConnected;
    Utils::SessionData session;
    ErrorLog errorlog;
    // enumFile: the data set read at tag level, its SOP class and transfer syntax, the
    // form the server delivers it in and the allocators in force when it arrived.
    std::unique_ptr<AttributeManager> pManager;
    std::string strSopClassUID;
    std::string strTransferSyntax;
    uint32_t nPreferAPI = IDcsServer::enumMethodTagAPI;
    Utils::APIAllocators allocators;
    uint64_t nDataSize = 0;
    uint64_t nTransferMicroseconds = 0;
    // The bytes counted against the cap, given back when the record is freed, and how
    // many of them the delivery frees without a session reading on (all of them once
    // queued; none while held to the session's end).
    IDcsServerImpl* pAccount = nullptr;
    uint64_t nAccountedBytes = 0;
    uint64_t nSettlingBytes = 0;
};

// One session thread of the pool: it waits for a connection, serves its association
// and goes back to waiting.
class DcsSocketSession {
public:
    explicit DcsSocketSession(IDcsServerImpl& server);
    ~DcsSocketSession();
    DcsSocketSession(const DcsSocketSession&) = delete;
    DcsSocketSession& operator=(const DcsSocketSession&) = delete;

    // Hands a connection to the idle session; false when it is busy.
    bool Assign(std::unique_ptr<Socket>& pConnection);
    // Hands the session its next connection, served once the current one ends; false
    // when it already has one waiting.
    bool AssignNext(std::unique_ptr<Socket>& pConnection);
    bool IsBusy() const { return m_bBusy.load(); }
    // When the connection being served came, while it has not yet sent its whole
    // association request; 0 otherwise.
    uint64_t GetAwaitingRequestSinceMs() const { return m_nAwaitingSinceMs.load(); }
    // Ends the connection being served when it still has not sent its association
    // request; false otherwise.
    bool EndWaitingConnection();
    // Ends the waits of the connection being served, from any thread.
    void RequestStop();
    // Stops the connection when its current wait has run past its deadline.
    void CheckDeadline(uint64_t nNowMs);

    // The peer's address (under the address lock); "" when no connection.
    std::string GetPeerAddress();
    bool IsConnected() const { return m_bConnected.load(); }
    bool HasActiveDicosSession() const { return m_bDicosSession.load(); }

private:
    void Run();
    void Serve(std::unique_ptr<Socket> pConnection);

    IDcsServerImpl& m_server;
    std::mutex m_waitMutex;  // guards m_pPending and m_bQuit
    std::condition_variable m_wake;
    std::unique_ptr<Socket> m_pPending;
    bool m_bQuit;
    std::atomic<bool> m_bBusy;
    std::mutex m_addressMutex;  // guards m_strPeer, m_pActive, m_bStopRequested
    std::string m_strPeer;
    Socket* m_pActive;
    bool m_bStopRequested;
    std::atomic<uint64_t> m_nDeadlineMs;  // 0: no deadline
    std::atomic<bool> m_bTimedOut;
    std::atomic<uint64_t> m_nAwaitingSinceMs;  // 0: not waiting for a request
    std::atomic<bool> m_bGaveWay;  // ended to make room for a newer connection
    std::atomic<bool> m_bConnected;
    std::atomic<bool> m_bDicosSession;
    std::thread m_thread;

    friend class SessionRun;
};

class IDcsServerImpl {
public:
    IDcsServerImpl();
    ~IDcsServerImpl();

    // Settings.
    mutable std::recursive_mutex m_settingsMutex;
    ServerSettings m_settings;
    int32_t m_nChangeCount = 0;
    void RecordChange();
    ServerSettings CopySettings() const;
    uint64_t CopyMaximumBufferedBytes() const;
    void CopyDeliverySettings(uint32_t& nPreferAPI, Utils::APIAllocators& allocators) const;

    // State.
    std::atomic<bool> m_bBusy{false};
    std::atomic<bool> m_bStopRequested{false};
    std::atomic<bool> m_bAccepting{false};
    bool m_bSslFailed = false;  // the last SetSslCertificate failed
    DcsString m_strTlsCipherSuite;  // of the last TLS handshake (under the settings lock)
    void SetTlsCipherSuite(const DcsString& strSuite);
    Socket m_listener;
    std::mutex m_listenerThreadMutex;
    std::thread m_listenerThread;
    IReceiveCallback* m_pReadyCallback = nullptr;
    void RunListener();
    void Dispatch(std::unique_ptr<Socket> pConnection);
    void RefuseBusy(Socket& connection);
    void StopAll();

    // Refusals for lack of sessions, each on a thread of its own (a few at a time), so
    // that a peer slow to send its request holds up no accept.
    struct Refusal {
        std::unique_ptr<Socket> pConnection;
        std::thread thread;
        std::atomic<bool> bDone{false};
    };
    std::mutex m_refusalMutex;
    std::vector<std::unique_ptr<Refusal>> m_refusals;
    void StartRefusal(std::unique_ptr<Socket> pConnection);
    // Joins the refusal threads that ended; with bAll, stops and joins every one.
    void ReapRefusals(bool bAll);

    // Session pool.
    std::mutex m_poolMutex;
    std::vector<std::unique_ptr<DcsSocketSession>> m_pool;
    std::atomic<uint64_t> m_nSessionCounter{0};

    // Error log.
    mutable std::mutex m_logMutex;
    ErrorLog m_errorlog;
    void AddError(const DcsString& strMessage);

    // Delivery.
    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::deque<std::unique_ptr<DeliveryRecord>> m_queue;
    IReceiveCallback* m_pReceiveCallback = nullptr;
    bool m_bQuitDelivery = false;
    std::thread m_deliveryThread;
    void Queue(std::unique_ptr<DeliveryRecord> pRecord);
    void RunDelivery();
    void Deliver(DeliveryRecord& record, IReceiveCallback& callback);

    // Received bytes held (receiving, queued, held, in delivery), against the cap. A
    // data set counts what it holds once read: its decoded size when its header tells
    // it, else the bytes received.
    //
    // Settling bytes are those freed without any session reading on: complete data sets
    // being read by their session, queued or in delivery. A message under way is one
    // whose first data PDU has come and that is not yet complete or dropped; each has an
    // order (the earlier, the lower). When nothing settles and every message under way
    // waits for room, no room can come: the oldest waiting one gets the pass and reads
    // past the cap until its message ends, so that one data set always completes.
    std::mutex m_bytesMutex;
    std::condition_variable m_bytesFreed;
    uint64_t m_nBufferedBytes = 0;
    uint64_t m_nSettlingBytes = 0;
    uint64_t m_nSettledFreed = 0;  // counts the releases of settling bytes (progress)
    uint64_t m_nLastOrder = 0;
    uint64_t m_nPassOrder = 0;     // 0: nobody holds the pass
    size_t m_nUnderWay = 0;
    std::set<uint64_t> m_waiting;  // the orders of the messages waiting for room
    // Bytes of the records held to the ends of their sessions: they free nothing until
    // their session ends. While they pass the cap, no message gets the pass (that would
    // put a second data set past it). Those of the sessions that wait for room, and the
    // orders of those sessions' waiting messages: when everything held belongs to them,
    // nothing settles and every message under way waits, no room can come until one of
    // them ends.
    uint64_t m_nHeldBytes = 0;
    uint64_t m_nWaitersHeldBytes = 0;
    std::set<uint64_t> m_waitingHolders;
    void AddBufferedBytes(uint64_t nBytes);
    // Gives back nBytes, nSettling of them settling.
    void ReleaseBufferedBytes(uint64_t nBytes, uint64_t nSettling = 0);
    void SettleBufferedBytes(uint64_t nBytes);
    void UnsettleBufferedBytes(uint64_t nBytes);
    // Under m_bytesMutex: whether the message of the order may read past the cap.
    bool MayPassLocked(uint64_t nOrder) const;
};

// Reads the association request of a connection refused for lack of sessions, within
// nWaitMs; false when none came whole in that time.
bool ReadAssociationRequestForRefusal(Socket& connection, ErrorLog& errorlog, uint32_t nWaitMs);

// Milliseconds of a monotonic clock.
uint64_t ServerClockMs();

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_SERVER_DCSSERVERIMPL_H
