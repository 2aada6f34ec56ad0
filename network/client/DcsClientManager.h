// Several DICOS servers at once: the manager holds its own copies of clients, one per
// server, connects them, starts their sessions, echoes them and stores one data set
// on all of them. A store encodes the data set once; each client sends its own
// C-STORE-RQ with the shared data bytes (gathered writes, never copied) in PDUs sized
// for its server, and reads its server's answer.
//
// Everything runs in the caller's thread, one client after another. An operation that
// sends refuses to start while another one of the same manager is sending (a plain
// flag, no lock): one manager is used by one thread at a time.
#ifndef ZORVA_NETWORK_CLIENT_DCSCLIENTMANAGER_H
#define ZORVA_NETWORK_CLIENT_DCSCLIENTMANAGER_H

#include <vector>

#include "core/ClientMetrics.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/MemoryBuffer.h"
#include "network/client/DcsClient.h"

namespace ZORVA {

class AttributeManager;
class CT;
class AIT2D;
class AIT3D;
class DX;
class QR;
class TDR;

namespace Network {

class DcsClientManager {
public:
    class DcsClientManagerImpl;
    // One record per client transfer: UTC start, the duration of the send in
    // milliseconds (0 for a client not sent to), the server as "IP:port".
    typedef ZORVA::ClientMetrics ClientMetrics;

    DcsClientManager();
    DcsClientManager(const DcsClientManager&) = delete;
    DcsClientManager& operator=(const DcsClientManager&) = delete;
    virtual ~DcsClientManager();

    // ---- The clients ----------------------------------------------------------------
    // Adds a copy of a valid, disconnected client (its maximum PDU length cleared).
    bool ManageClient(const DcsClient& client, ErrorLog& errorlog);
    // Adds each as ManageClient does; true when all were added.
    bool ManageClients(const std::vector<DcsClient*>& vClients, ErrorLog& errorlog);
    bool RemoveAllClients();
    int GetNumberOfClients() const;
    // The managed copy (the manager keeps it); null past the end.
    DcsClient* GetClient(unsigned int nIndex);

    // ---- Connections and sessions, client by client ------------------------------------
    int ConnectToServers(ErrorLog& errorlog);
    void DisconnectFromServers();
    int GetNumberOfConnectedClients() const;
    bool AreAllClientsConnected() const;
    int StartDicosSessions(const int& nSopClassUIDs, ErrorLog& errorlog);
    void StopDicosSessions();
    int GetNumberOfClientsInDicosSession() const;
    bool AreAllClientsInDicosSession() const;
    void PrioritizeDataCompression(bool bPrioritize);
    bool IsPrioritizingDataCompression() const;
    void DisableDataCompression();
    bool IsDataCompressionDisabled() const;

    // ---- Transfers --------------------------------------------------------------------
    // C-ECHO on every client in a session; the number that succeeded.
    int Echo(ErrorLog& errorlog);
    // The data set to every connected client in a session whose server accepted the
    // same transfer syntax for its class; the number of servers that stored it.
    int Store(AttributeManager& manager, ErrorLog& errorlog);
    // The module's validated attributes stored on every client, connecting and starting
    // sessions when none is (undone afterwards when it all succeeded).
    int SendOverNetwork(CTModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(AIT2DModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(AIT3DModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(DXModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(QRModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(TDRModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    // The user-level objects: their own SendOverNetwork with this manager.
    int SendOverNetwork(CT& object, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(AIT2D& object, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(AIT3D& object, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(DX& object, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(QR& object, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    int SendOverNetwork(TDR& object, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes);
    void GetClientMetrics(std::vector<ClientMetrics>& vClientMetrics) const;
    // The memory in which stores encode (moved in from and out to the caller's buffer).
    bool SetSendBuffer(MemoryBuffer& buffer);
    bool ReleaseSendBuffer(MemoryBuffer& buffer);

    // ---- Settings of the client at nIndex ------------------------------------------------
    bool SetServerPortandIP(unsigned int nIndex, int nPort, const DcsString& dsIP);
    int GetPort(unsigned int nIndex) const;
    DcsString GetServerIP(unsigned int nIndex) const;
    bool SetClientIP(unsigned int nIndex, const DcsString& dsIP);
    DcsString GetClientIP(unsigned int nIndex) const;
    bool SetReadTimeoutInMilliseconds(unsigned int nIndex, int nTimeoutMilliseconds);
    int GetReadTimeoutInMilliseconds(unsigned int nIndex) const;
    bool SetWriteTimeoutInMilliseconds(unsigned int nIndex, int nTimeoutMilliseconds);
    int GetWriteTimeoutInMilliseconds(unsigned int nIndex) const;
    bool SetSslCertificate(unsigned int nIndex, const DcsString& dsFilenamePFX, const DcsString& dsPassword,
                           const DcsString& dsCN, ErrorLog& errorlog);
    bool SetSslCertificate(unsigned int nIndex, const DcsString& dsFilenameCert, ErrorLog& errorlog);
    void EnableSsl(unsigned int nIndex, bool bEnableSsl);
    bool IsUsingSsl(unsigned int nIndex) const;
    bool SetSourceApplication(unsigned int nIndex, const DcsApplicationEntity& aeSrc);
    DcsApplicationEntity GetSourceApplication(unsigned int nIndex) const;
    bool SetDestinationApplication(unsigned int nIndex, const DcsApplicationEntity& aeDst);
    DcsApplicationEntity GetDestinationApplication(unsigned int nIndex) const;
    bool SetUserName(unsigned int nIndex, const DcsString& dsUserName);
    bool SetPasscodeAndUserName(unsigned int nIndex, const DcsString& dsPasscode, const DcsString& dsUserName);
    void DeletePasscodeAndUserName(unsigned int nIndex);
    bool IsConnectedToServer(unsigned int nIndex) const;
    bool IsInDicosSession(unsigned int nIndex) const;

private:
    template <class Module>
    int SendModule(Module& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes, int nSopClassUIDs);
    // The client at nIndex when the manager is not sending; null otherwise.
    DcsClient* Settable(unsigned int nIndex) const;

    DcsClientManagerImpl* m_pImpl;
};

}  // namespace Network
}  // namespace ZORVA

#endif  // ZORVA_NETWORK_CLIENT_DCSCLIENTMANAGER_H
