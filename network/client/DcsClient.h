// The DICOS network client: one client talks to one DICOS server. It connects over TCP
// or TLS, opens a DICOS session (an association) for the SOP classes it will send,
// stores objects by C-STORE, checks the link by C-ECHO and releases the session.
//
// Everything runs in the calling thread: the client starts no thread and has no lock,
// so one thread uses a client at a time. Every wait is bounded, and none is tried again:
// - a connect waits at most 2000 ms, and so does the close of a TLS connection;
// - a send goes on while the server takes bytes and fails once it took none for the
//   write time-out ("the server stopped reading");
// - each answer the client awaits (the A-ASSOCIATE-AC, a C-STORE-RSP or C-ECHO-RSP in
//   as many PDVs and PDUs as it comes, the A-RELEASE-RP) must be whole within the read
//   time-out, however slowly its bytes arrive; a C-STORE-RSP within one read time-out
//   more for each 8 MiB of the data set, since a server reads the whole data set (and
//   may decode its pixels) before it answers.
// A C-STORE-RSP that does not come is followed by a release, which waits once more;
// any other fault of the server (no or a malformed answer to the association request,
// a PDU out of place) ends the association with an A-ABORT and closes the connection
// at once. So a server that stops answering or reading holds one call (StartDicosSession,
// Echo, Store, StopDicosSession) at most two read time-outs (a Store of N MiB N / 8
// more), or one write time-out and one read time-out, beyond the time it spent
// answering and taking data, plus the connect and close waits.
//
// Setters refuse a bad value by returning false without a message. The messages of
// connecting, of the session and of the transfers go to the client's own log
// (GetErrorLog), which StartDicosSession, Echo and Store empty first.
#ifndef ZORVA_NETWORK_CLIENT_DCSCLIENT_H
#define ZORVA_NETWORK_CLIENT_DCSCLIENT_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"

namespace ZORVA {

class AttributeManager;
class CTModule;
class AIT2DModule;
class AIT3DModule;
class DXModule;
class QRModule;
class TDRModule;

namespace Network {

class IDcsClientImpl;

class IClient {
public:
    // The result of the last session start or transfer.
    enum RESULT { enumResultUnknown = 0, enumResultNone = 1, enumResultSuccess = 2, enumResultFailed = 3 };

    virtual ~IClient();
};

class DcsClient : public IClient {
public:
    class DcsClientImpl;

    // The SOP classes of a session, as bits (only the low 8 count).
    enum SOPCLASSUID {
        enumSopCT = 1,
        enumSopAIT2D = 2,
        enumSopAIT3D = 4,
        enumSopDXProcessing = 8,
        enumSopDXPresentation = 16,
        enumSopDX = 24,
        enumSopQR = 32,
        enumSopTDR = 64,
        enumSopEcho = 128,
        enumSopAIT2DTDR = 66,
        enumSopAIT3DTDR = 68,
        enumSopCTTDR = 65,
        enumSopDXTDR = 88,
        enumSopQRTDR = 96,
        enumSopAll = 255
    };

    DcsClient();
    // A copy takes the settings, not the connection, the session, the result or the log.
    DcsClient(const DcsClient& client);
    DcsClient& operator=(const DcsClient& client);
    ~DcsClient() override;

    // Resets every setting (the connection stays open; an open session is forgotten
    // without a release). True.
    virtual bool FreeMemory();

    // ---- Settings -------------------------------------------------------------------
    // False while connected or for an empty address.
    bool SetServerPortandIP(int nPort, const DcsString& dsIP);
    int GetPort() const;
    DcsString GetServerIP() const;
    // The local address of the next connect ("localhost" lets the system choose).
    // False while connected or for an empty address.
    bool SetClientIP(const DcsString& dsIP);
    DcsString GetClientIP() const;
    // Time-outs in milliseconds (0 or less refused), handed to the socket at once: the
    // read time-out bounds the wait for each answer, the write time-out a stalled send
    // (see the top of this file).
    bool SetReadTimeoutInMilliseconds(int nTimeoutMilliseconds);
    int GetReadTimeoutInMilliseconds() const;
    bool SetWriteTimeoutInMilliseconds(int nTimeoutMilliseconds);
    int GetWriteTimeoutInMilliseconds() const;

    // TLS. The client certificate from a PFX file (picked by its subject common name)
    // or from a PEM file with its key; messages go to errorlog. Success switches TLS on
    // for the next connect; a failure switches it off, and the client then refuses to
    // connect until EnableSsl is called again. The server's certificate chain and name
    // are always checked when TLS is on.
    bool SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, const DcsString& dsCN,
                           ErrorLog& errorlog);
    bool SetSslCertificate(const DcsString& dsFilenameCert, ErrorLog& errorlog);
    void EnableSsl(bool bEnableSsl);
    // True while connected through TLS.
    bool IsUsingSsl() const;
    void SetSslAllowedCiphers(const DcsString& dsAllowedCiphers);
    DcsString GetSslAllowedCiphers() const;
    DcsString GetTlsCipherSuite() const;

    // Application entity titles: 1 to 16 valid characters.
    bool SetSourceApplication(const DcsApplicationEntity& aeSrc);
    DcsApplicationEntity GetSourceApplication() const;
    bool SetDestinationApplication(const DcsApplicationEntity& aeDst);
    DcsApplicationEntity GetDestinationApplication() const;

    // The application context name of the associations: "1.2.840.10008.3.1.1.1.3"
    // (DICOS) by default; DICOM peers want "1.2.840.10008.3.1.1.1". False for an
    // invalid UID and while a session is open.
    bool SetApplicationContextName(const DcsUniqueIdentifier& uidName);
    DcsUniqueIdentifier GetApplicationContextName() const;

    // User identity: a user name alone, or user name and passcode. A passcode sent
    // over plain TCP is warned about at the session start. The passcode is wiped from
    // memory when it is deleted, by the reset and by the destructor.
    bool SetUserName(const DcsString& dsUserName);
    bool SetPasscodeAndUserName(const DcsString& dsPasscode, const DcsString& dsUserName);
    void DeletePasscodeAndUserName();

    // Data compression: prioritized (JPEG lossless offered first for the 8- and
    // 16-bit image classes, the default), allowed (offered last) or disabled.
    void PrioritizeDataCompression(bool bPrioritize);
    bool IsPrioritizingDataCompression() const;
    void DisableDataCompression();
    bool IsDataCompressionDisabled() const;

    // The maximum PDU length the client advertises (0: the protocol's default). False
    // in a session, and for a value from 1 to 999.
    bool SetMaximumPDULength(uint32_t nMaxPDULength);
    bool ClearMaximumPDULength();
    // SOP class UIDs proposed in every session after those of the flags.
    bool IncludeSopClassUID(const DcsUniqueIdentifier& uidSopClassUID);
    void ResetIncludedSopClassUIDs();
    void GetListOfIncludedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vSopClassUIDs) const;

    // ---- State ----------------------------------------------------------------------
    RESULT GetResult() const;
    ErrorLog& GetErrorLog();
    // Both titles valid and a server address set.
    bool IsValid() const;

    bool ConnectToServer();
    // Ends an open session (release) and closes the connection.
    void DisconnectFromServer();
    bool IsConnectedToServer() const;

    // Opens a session for the SOP classes of the flags (SOPCLASSUID); every proposed
    // presentation context must be accepted.
    bool StartDicosSession(const int& nSopClassUIDs);
    bool StopDicosSession();
    bool IsInDicosSession() const;

    // ---- Transfers --------------------------------------------------------------------
    // Without a session, each opens one for its own SOP class (connecting first when
    // the caller has not connected) and closes both afterwards.
    bool Echo();
    bool Store(AttributeManager& manager);
    // The module's validated attributes (pixel data by reference); the module's
    // messages, and the client's when the send fails, are added to errorlog.
    bool Store(CTModule& module, ErrorLog& errorlog);
    bool Store(AIT2DModule& module, ErrorLog& errorlog);
    bool Store(AIT3DModule& module, ErrorLog& errorlog);
    bool Store(DXModule& module, ErrorLog& errorlog);
    bool Store(QRModule& module, ErrorLog& errorlog);
    bool Store(TDRModule& module, ErrorLog& errorlog);

    // Whether the table of the last negotiation holds a context for the classes.
    bool CanSendCT() const;
    bool CanSendAIT2D() const;
    bool CanSendAIT3D() const;
    bool CanSendDXProcessing() const;
    bool CanSendDXPresentation() const;
    bool CanSendQR() const;
    bool CanSendTDR() const;
    bool CanSendEcho() const;

    IDcsClientImpl* GetImpl();
    const IDcsClientImpl* GetImpl() const;

private:
    DcsClientImpl* m_pImpl;
};

// Sends one data set through a connected client: in its session when one is open,
// else in a session started for the flags (DcsClient::SOPCLASSUID) and stopped
// afterwards. The client's messages of a failed send are added to errorlog.
bool SendOverNetwork(AttributeManager& manager, DcsClient& client, ErrorLog& errorlog, int nSopClassUIDs);

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_CLIENT_DCSCLIENT_H
