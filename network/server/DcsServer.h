// The DICOS server: a listening socket (plain or TLS) with a pool of session threads,
// one per association, that admit or refuse DICOS and DICOM peers, answer C-ECHO and
// receive C-STOREs into complete data sets, and a delivery thread that hands what was
// received to the user's IReceiveCallback, one call at a time, with no toolkit lock
// held: each data set as an attribute tree, a module aggregate or a user-level object,
// by its SOP class and the form the server listens for (DcsServerDelivery.cpp).
//
// Memory: a data set is parsed where it was received, its pixel values moved into
// slices of their own while the received block gives back its pages; the bytes the
// server holds, counted as decoded, stay under SetMaximumBufferedBytes (back-pressure
// on the sessions) but for one data set that goes on when no other can.
//
// Threads: the listener accepts connections (1000 ms wait, backlog SOMAXCONN) and gives
// each to an idle session thread, growing the pool up to SetMaximumNumberOfSessions.
// Past it, a connection that has waited over a second for its association request gives
// its session to the newcomer; else the newcomer's request is refused as a transient
// local limit, on a thread of its own so that no accept waits for it. A session copies the
// settings when its connection starts and takes the settings lock, its address lock and
// the queue lock only briefly; no callback, the authentication callback included, runs
// under a toolkit lock. The listener also ends waits that outlast their time-outs (the
// request after the accept, the idle time between messages).
//
// A data set reaches the user only whole: a session answers a C-STORE only after the
// data set has been received and read; an abort, a lost connection, a time-out or a
// stop in the middle of one drops it (the server log and an error record name the
// session), and what was complete before is still delivered.
#ifndef ZORVA_NETWORK_SERVER_DCSSERVER_H
#define ZORVA_NETWORK_SERVER_DCSSERVER_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "core/Utils.h"

namespace ZORVA {

class AttributeManager;
class CTModule;
class DXModule;
class AIT2DModule;
class AIT3DModule;
class QRModule;
class TDRModule;
class CT;
class DX;
class AIT2D;
class AIT3D;
class QR;
class TDR;

namespace Utils {

template <typename T>
class DicosData;

// What the server passes to the authentication checks: the session record with the
// user identity the peer presented.
class AuthenticationData : public SessionData {
public:
    AuthenticationData() = default;

    DcsString m_strUserName;
    DcsString m_strPasscode;
};

}  // namespace Utils

namespace Network {

// The receiver of what the server gets. The server calls the non-virtual operations,
// which pass their arguments on to the virtual ones; every one but OnServerReady runs on
// the server's delivery thread, one at a time, in the order the data sets completed.
// A data set arrives in the form the server listens for: an attribute tree, a module
// aggregate or a user-level object; one the server cannot build in that form arrives as
// an attribute tree, with the reason in its log. The container and what it holds are
// freed when the call returns, unless the callback takes the object out of it
// (DicosData::TakeData).
class IReceiveCallback {
public:
    virtual ~IReceiveCallback();

    virtual void OnServerReady();
    virtual void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData& sessiondata) = 0;
    virtual void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) = 0;
    virtual void OnReceiveDicosFile(Utils::DicosData<CTModule>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<DXModule>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<AIT2DModule>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<AIT3DModule>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<QRModule>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<TDRModule>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<CT>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<DX>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<AIT2D>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<AIT3D>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<QR>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosFile(Utils::DicosData<TDR>& data, ErrorLog& errorlog);
    virtual void OnReceiveDicosEcho(Utils::SessionData& sessiondata, ErrorLog& errorlog);
    virtual void OnBeginSession(Utils::SessionData& sessiondata);
    virtual void OnEndSession(Utils::SessionData& sessiondata);
    virtual void OnConnected(Utils::SessionData& sessiondata);
    virtual void OnDisconnected(Utils::SessionData& sessiondata);

    void ServerReady() { OnServerReady(); }
    void ReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData& sessiondata)
    {
        OnReceiveDicosFileError(errorlog, sessiondata);
    }
    template <typename T>
    void ReceiveDicosFile(Utils::DicosData<T>& data, ErrorLog& errorlog)
    {
        OnReceiveDicosFile(data, errorlog);
    }
    void ReceiveDicosEcho(Utils::SessionData& sessiondata, ErrorLog& errorlog)
    {
        OnReceiveDicosEcho(sessiondata, errorlog);
    }
    void BeginSession(Utils::SessionData& sessiondata) { OnBeginSession(sessiondata); }
    void EndSession(Utils::SessionData& sessiondata) { OnEndSession(sessiondata); }
    void Connected(Utils::SessionData& sessiondata) { OnConnected(sessiondata); }
    void Disconnected(Utils::SessionData& sessiondata) { OnDisconnected(sessiondata); }
};

// The server's questions about a peer, asked on the peer's session thread (and by the
// IsValid... operations of the server on the caller's thread), never under a toolkit
// lock. A false answer or an exception refuses the association.
class IClientAuthenticationCallback {
public:
    virtual ~IClientAuthenticationCallback();

    virtual bool OnAuthenticateUserName(const Utils::AuthenticationData& ad);
    virtual bool OnAuthenticateUserNameAndPasscode(const Utils::AuthenticationData& ad);
    virtual bool OnAuthenticateClientApplicationName(const Utils::AuthenticationData& ad);
    virtual void OnConnectedToClient(const Utils::SessionData& sd);
    virtual void OnDisconnectedFromClient(const Utils::SessionData& sd);
    virtual void OnDicosConnectionStarted(const Utils::SessionData& sd);
    virtual void OnDicosConnectionStopped(const Utils::SessionData& sd);

    bool AuthenticateUserName(const Utils::AuthenticationData& ad) { return OnAuthenticateUserName(ad); }
    bool AuthenticateUserNameAndPasscode(const Utils::AuthenticationData& ad)
    {
        return OnAuthenticateUserNameAndPasscode(ad);
    }
    bool AuthenticateClientApplicationName(const Utils::AuthenticationData& ad)
    {
        return OnAuthenticateClientApplicationName(ad);
    }
    void ConnectedToClient(const Utils::SessionData& sd) { OnConnectedToClient(sd); }
    void DisconnectedFromClient(const Utils::SessionData& sd) { OnDisconnectedFromClient(sd); }
    void DicosConnectionStarted(const Utils::SessionData& sd) { OnDicosConnectionStarted(sd); }
    void DicosConnectionStopped(const Utils::SessionData& sd) { OnDicosConnectionStopped(sd); }
};

// Scopes the server's enumerations.
class IDcsServer {
public:
    enum RESULT : uint32_t {
        enumResultUnknown = 0,
        enumResultNone = 1,
        enumResultBusy = 2,
        enumResultSuccess = 3,
        enumResultFailed = 4,
        enumResultCancelled = 5,
        enumResultAborted = 6,
        enumResultRejectedDestinationApplicationName = 7,
        enumResultRejectedSourceApplicationName = 8,
        enumResultRejectedUnsupportedUserType = 9,
        enumResultRejectedUserTypeMismatch = 10,
        enumResultRejectedInvalidUserData = 11,
        enumResultRejectedUnsupportedApplicationContextName = 12,
        enumResultAbortedExpectedData = 13,
        enumResultAbortedUnknownPDU = 14,
        enumResultAbortedUnknownPDV = 15,
        enumResultAbortCastFailed = 16,
        enumResultFailedToReceiveCompleteData = 17
    };
    enum RETRIEVE_METHOD : uint32_t { enumMethodTagAPI = 0, enumMethodModuleAPI = 1, enumMethodUserAPI = 2 };
};

class IDcsServerImpl;

class DcsServer : public IDcsServer {
public:
    // The pool's default bound, the default time-outs and the default cap of a data set.
    static constexpr uint32_t kDefaultMaximumNumberOfSessions = 32;
    static constexpr uint32_t kDefaultArtimTimeoutMs = 30000;
    static constexpr uint32_t kDefaultAssociationIdleTimeoutMs = 300000;
    static constexpr uint64_t kDefaultMaximumDataSetSize = 4ull * 1024 * 1024 * 1024;
    static constexpr uint64_t kDefaultMaximumBufferedBytes = 4ull * 1024 * 1024 * 1024;

    DcsServer();
    virtual ~DcsServer();
    DcsServer(const DcsServer&) = delete;
    DcsServer& operator=(const DcsServer&) = delete;

    // ---- Time-outs and limits (any state) ----------------------------------------------
    // Read and write idle times of the connections (0 refused).
    bool SetReadTimeoutInMilliseconds(uint32_t nTimeoutMilliseconds);
    uint32_t GetReadTimeoutInMilliseconds() const;
    bool SetWriteTimeoutInMilliseconds(uint32_t nTimeoutMilliseconds);
    uint32_t GetWriteTimeoutInMilliseconds() const;
    // Sessions at most (0 refused); connections past them are refused.
    bool SetMaximumNumberOfSessions(uint32_t nSessions);
    uint32_t GetMaximumNumberOfSessions() const;
    // The wait for the association request after an accept (0 refused).
    bool SetArtimTimeoutInMilliseconds(uint32_t nTimeoutMilliseconds);
    uint32_t GetArtimTimeoutInMilliseconds() const;
    // The longest an association may wait for its next PDU (0 refused); then it is
    // aborted.
    bool SetAssociationIdleTimeoutInMilliseconds(uint32_t nTimeoutMilliseconds);
    uint32_t GetAssociationIdleTimeoutInMilliseconds() const;
    // The largest data set received (0 refused); more bytes on the wire abort the
    // association. A data set whose header claims more once read (or more than
    // SetMaximumBufferedBytes), or a deflated one that inflates to more, is refused with
    // 0xA700 (out of resources): it reserves nothing, is dropped as it comes and is
    // answered once complete.
    bool SetMaximumDataSetSize(uint64_t nBytes);
    uint64_t GetMaximumDataSetSize() const;
    // The most bytes of received data the server holds at once (0 refused): being
    // received, waiting for delivery, held to the end of a session or in delivery. A data
    // set counts what it holds once read: as soon as its header gives the size of its
    // pixel data (decoded, for a compressed syntax), all of it; else its bytes as they
    // come (as they inflate, for a deflated data set). Its frames must be those its
    // Number of Frames gives, else it is refused with 0xC000. A session whose data set
    // would pass the cap stops reading its connection until the delivery frees memory,
    // unless it holds the only data set; the PDUs of a command are always read, so a
    // C-ECHO is answered meanwhile. When nothing is being
    // delivered and every data set under way waits for room, the oldest goes on past
    // the cap, so that one always completes. A wait in which the delivery frees nothing
    // for the association idle time aborts the association ("the server had no room for
    // the received data within the time allowed"). Data sets held to the end of their
    // session (StartListening's bProcessDataOnSessionEnd) count like any other and free
    // nothing before it: while they pass the cap no data set goes on past it, and when
    // all the bytes held belong to sessions whose next data sets wait for room, the
    // session whose data set came last is aborted at once ("the server had no room for
    // the received data while the data sets held to the end of the session fill it");
    // what it had received whole is then delivered.
    bool SetMaximumBufferedBytes(uint64_t nBytes);
    uint64_t GetMaximumBufferedBytes() const;

    // ---- Address (idle only) -------------------------------------------------------------
    bool SetIP(const DcsString& ds);
    DcsString GetIP();
    bool SetPort(int32_t nPort);
    int32_t GetPort() const;

    // ---- Application names ---------------------------------------------------------------
    bool SetApplicationName(const DcsApplicationEntity& ae);
    DcsApplicationEntity GetApplicationName();
    void RequireApplicationNames();
    bool IgnoreApplicationNames();
    bool IsConnectionFromApplicationEnabled(const DcsApplicationEntity& ae);

    // ---- TLS -----------------------------------------------------------------------------
    // Both forms admit only client certificates that chain to the root of the server's own
    // chain: with a common name, the root of the trust store that the chain reaches; from
    // the file alone, the root the file holds, else that of the trust store (refused while
    // client certificates are required and neither has it). No other CA is trusted.
    bool SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, const DcsString& dsCN,
                           ErrorLog& errorlog);
    bool SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, ErrorLog& errorlog);
    bool IsUsingSsl() const;
    void SetTLSClientCertificateRequired(bool bRequired);
    bool IsTLSClientCertificateRequired() const;
    void SetSslAllowedCiphers(const DcsString& dsAllowedCiphers);
    DcsString GetSslAllowedCiphers();
    DcsString GetTlsCipherSuite();

    // ---- User identity -------------------------------------------------------------------
    bool AllowAllCients();
    bool RequireUserNameFromClient();
    bool RequireUserNameAndPasscodeFromClient();
    bool IsValidUserNameAndPasscode(const DcsString& dsUserName, const DcsString& dsPasscode);
    bool IsValidUserName(const DcsString& dsUserName);

    // ---- Transfer syntaxes ---------------------------------------------------------------
    void PrioritizeDataCompression(bool bPrioritize);
    bool IsPrioritizingDataCompression() const;
    void DisableDataCompression();
    bool IsDataCompressionDisabled() const;

    // ---- Running -------------------------------------------------------------------------
    // StopListening ends the listener and asks the sessions to end without waiting for
    // them; what they received whole (held to the session's end included) is still
    // delivered. Destruction stops the server the same way, waits for every session to
    // end and then for the delivery thread to hand every data set answered with success
    // to the receive callback: it takes as long as those calls take (no time-out), and
    // the receive callback must outlive the server.
    bool StartListening(IReceiveCallback& icallback, IClientAuthenticationCallback* pIClientVerificationCallback,
                        RETRIEVE_METHOD nPreferAPI, bool bProcessDataOnSessionEnd);
    bool UpdateCallback(IReceiveCallback& icallback);
    bool UpdateCallback(RETRIEVE_METHOD nPreferAPI);
    void StopListening();
    bool IsBusy() const;
    bool IsIdle() const;
    bool IsActivelyAcceptingConnections() const;
    void WaitForThreadToComplete();
    bool TerminateConnectionWithDevice(const DcsString& dsIP);
    void GetConnectedDevices(Array1D<DcsString>& vClientIPs);
    void GetConnectedDevicesWithActiveDicosSessions(Array1D<DcsString>& vClientIPs);

    // ---- SOP classes ---------------------------------------------------------------------
    // Accepted besides the DICOS classes and Verification.
    bool IncludeSopClassUID(const DcsUniqueIdentifier& uidSopClassUID);
    void ResetIncludedSopClassUIDs();
    void GetListOfSupportedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vSopClassUIDs);

    // ---- Query/retrieve (any state; a session takes the values it starts with) -----------
    // The folder C-FIND, C-GET and C-MOVE answer over; without one the query/retrieve
    // SOP classes are refused. False for an empty name.
    bool SetQueryRetrieveFolder(const DcsString& dsFolder, bool bSearchSubfolders);
    void ClearQueryRetrieveFolder();
    // The C-MOVE destinations: the only addresses sub-associations go to. False for an
    // invalid title, an empty host or a port outside 1-65535.
    bool AddMoveDestination(const DcsApplicationEntity& aeTitle, const DcsString& dsHost, int32_t nPort);
    void RemoveAllMoveDestinations();
    // The most matches of a C-FIND and sub-operations of a C-GET or C-MOVE (1-65535,
    // default 10,000).
    bool SetMaximumNumberOfMatches(uint32_t nMatches);
    uint32_t GetMaximumNumberOfMatches() const;

    void SetCustomAllocators(const Utils::APIAllocators& apiAllocators);
    // The server's log: its newest 1000 errors and 1000 warnings, each list then led by
    // a line that counts the dropped ones; emptied when listening starts.
    void GetErrorLog(DcsString& dsErrorLog);

private:
    IDcsServerImpl* m_pImpl;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_SERVER_DCSSERVER_H
