// The sends that the layers below declare and the network layer defines: those of the
// attribute manager and of the module aggregates, and the user level's send to an
// address, which this unit installs (UserNetworkSend) when the program starts. The
// network layer's target makes every program that links it keep this object (the
// linker is told that zorva_network_user_send is needed).
#include <functional>
#include <string>

#include "attributes/AttributeManager.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/aggregates/AggregateOperations.h"
#include "modality/aggregates/CTModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "network/client/DcsClient.h"
#include "network/client/DcsClientManager.h"
#include "network/client/IDcsClientImpl.h"
#include "userapi/IODCommon.h"
#include "userapi/UserNetworkSend.h"

namespace ZORVA {

namespace {

std::string Text(const DcsString& ds) { return ds.Get() != nullptr ? ds.Get() : ""; }

void AddError(ErrorLog& errorlog, const std::string& str) { errorlog.AddError(DcsString(str.c_str())); }

// A one-shot client for the server at the address, connected, handed to send and
// disconnected. Every bad address part is logged before the call gives up; the
// credentials never reach the log.
bool SendToAddress(int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSource,
                   const DcsApplicationEntity& aeDestination, ErrorLog& errorlog, const DcsString& dsUserID,
                   const DcsString& dsPasscode, bool bDisableCompression,
                   const std::function<bool(Network::DcsClient&)>& send)
{
    Network::DcsClient client;
    if (bDisableCompression) client.DisableDataCompression();
    bool bResult = true;
    if (!client.SetServerPortandIP(nPort, dsIP)) {
        AddError(errorlog, FormatString("Invalid IP address: %s", Text(dsIP).c_str()));
        bResult = false;
    }
    if (!client.SetSourceApplication(aeSource)) {
        AddError(errorlog, FormatString("Source Application Name: %s", Text(aeSource).c_str()));
        bResult = false;
    }
    if (!client.SetDestinationApplication(aeDestination)) {
        AddError(errorlog, FormatString("Destination Application Name: %s", Text(aeDestination).c_str()));
        bResult = false;
    }
    if (!dsUserID.IsEmpty()) {
        if (dsPasscode.IsEmpty()) {
            if (!client.SetUserName(dsUserID)) {
                errorlog.AddError(DcsString("Invalid User ID"));
                return false;
            }
        } else if (!client.SetPasscodeAndUserName(dsPasscode, dsUserID)) {
            errorlog.AddError(DcsString("Invalid User ID or Passcode"));
            return false;
        }
    }
    if (!bResult) return false;
    if (!client.ConnectToServer()) {
        errorlog.AddError(DcsString("Failed to connect to host"));
        return false;
    }
    bResult = send(client);
    client.DisconnectFromServer();
    return bResult;
}

// The SOP classes each aggregate's sends ask for.
int SopClassesOf(const CTModule*) { return Network::DcsClient::enumSopCT; }
int SopClassesOf(const DXModule*) { return Network::DcsClient::enumSopDX; }
int SopClassesOf(const AIT3DModule*) { return Network::DcsClient::enumSopAIT3D; }
int SopClassesOf(const AIT2DModule*) { return Network::DcsClient::enumSopAIT2D; }
int SopClassesOf(const TDRModule*) { return Network::DcsClient::enumSopTDR; }
int SopClassesOf(const QRModule*) { return Network::DcsClient::enumSopQR; }

// IODCommon's send to an address: the object's own client form, compression off.
class NetworkUserSend final : public UserNetworkSend {
public:
    bool SendToHost(IODCommon& object, int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
                    const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog, const DcsString& dsUserID,
                    const DcsString& dsPasscode) const override
    {
        return SendToAddress(nPort, dsIP, aeSrcAppName, aeDstAppName, errorlog, dsUserID, dsPasscode, true,
                             [&](Network::DcsClient& client) { return object.SendOverNetwork(client, errorlog); });
    }

    bool IsConnectedToServer(const Network::DcsClient& client) const override { return client.IsConnectedToServer(); }
    bool IsInDicosSession(const Network::DcsClient& client) const override { return client.IsInDicosSession(); }
    bool StartDicosSession(Network::DcsClient& client, int nSopClassUIDs, ErrorLog& errorlog) const override
    {
        if (client.StartDicosSession(nSopClassUIDs)) return true;
        Network::AppendLog(client.GetErrorLog(), errorlog);
        return false;
    }
    void StopDicosSession(Network::DcsClient& client) const override { client.StopDicosSession(); }
    bool Store(Network::DcsClient& client, AttributeManager& manager, ErrorLog& errorlog) const override
    {
        if (client.Store(manager)) return true;
        Network::AppendLog(client.GetErrorLog(), errorlog);
        return false;
    }

    int GetNumberOfConnectedClients(const Network::DcsClientManager& clients) const override
    {
        return clients.GetNumberOfConnectedClients();
    }
    int GetNumberOfClientsInDicosSession(const Network::DcsClientManager& clients) const override
    {
        return clients.GetNumberOfClientsInDicosSession();
    }
    int ConnectToServers(Network::DcsClientManager& clients, ErrorLog& errorlog) const override
    {
        return clients.ConnectToServers(errorlog);
    }
    void DisconnectFromServers(Network::DcsClientManager& clients) const override { clients.DisconnectFromServers(); }
    int StartDicosSessions(Network::DcsClientManager& clients, int nSopClassUIDs, ErrorLog& errorlog) const override
    {
        return clients.StartDicosSessions(nSopClassUIDs, errorlog);
    }
    void StopDicosSessions(Network::DcsClientManager& clients) const override { clients.StopDicosSessions(); }
    int Store(Network::DcsClientManager& clients, AttributeManager& manager, ErrorLog& errorlog,
              std::vector<ClientMetrics>& vSendTimes) const override
    {
        const int nStored = clients.Store(manager, errorlog);
        clients.GetClientMetrics(vSendTimes);
        return nStored;
    }
};

bool InstallUserSend()
{
    static const NetworkUserSend send;
    UserNetworkSend::Install(&send);
    return true;
}

const bool g_bInstalled = InstallUserSend();

}  // namespace

// ---------------------------------------------------------------- the attribute manager

bool AttributeManager::SendOverNetwork(Network::DcsClient& client, ErrorLog& errorlog)
{
    if (GetImpl() == nullptr) return false;
    return Network::SendOverNetwork(*this, client, errorlog, 127);
}

bool AttributeManager::SendOverNetwork(int nPort, const DcsString& strIP, const DcsString& strSourceApplication,
                                       const DcsString& strDestinationApplication, ErrorLog& errorlog,
                                       const DcsString& strUserID, const DcsString& strPasscode)
{
    if (GetImpl() == nullptr) return false;
    return SendToAddress(nPort, strIP, DcsApplicationEntity(strSourceApplication),
                         DcsApplicationEntity(strDestinationApplication), errorlog, strUserID, strPasscode, false,
                         [&](Network::DcsClient& client) {
                             return Network::SendOverNetwork(*this, client, errorlog, 127);
                         });
}

// ---------------------------------------------------------------- the aggregates

template <class Derived, bool TAKES_MEMORY_MANAGER, bool READS_FROM_MANAGER>
bool AggregateOperations<Derived, TAKES_MEMORY_MANAGER, READS_FROM_MANAGER>::SendOverNetwork(
    Network::DcsClient& dclient, ErrorLog& errorlog)
{
    return SendOverNetwork(dclient, errorlog, SopClassesOf(static_cast<const Derived*>(nullptr)));
}

template <class Derived, bool TAKES_MEMORY_MANAGER, bool READS_FROM_MANAGER>
bool AggregateOperations<Derived, TAKES_MEMORY_MANAGER, READS_FROM_MANAGER>::SendOverNetwork(
    Network::DcsClient& dclient, ErrorLog& errorlog, int nSopClassUIDs)
{
    Derived& self = static_cast<Derived&>(*this);
    if (!dclient.IsConnectedToServer()) {
        errorlog.AddError(DcsString("Client is not connected to a host"));
        return false;
    }
    if (dclient.IsInDicosSession()) return dclient.Store(self, errorlog);
    if (!dclient.StartDicosSession(nSopClassUIDs)) {
        errorlog.AddError(DcsString("Failed to start DICOS session"));
        return false;
    }
    const bool bStored = dclient.Store(self, errorlog);
    dclient.StopDicosSession();
    return bStored;
}

template <class Derived, bool TAKES_MEMORY_MANAGER, bool READS_FROM_MANAGER>
bool AggregateOperations<Derived, TAKES_MEMORY_MANAGER, READS_FROM_MANAGER>::SendOverNetwork(
    int nPort, const DcsString& dsIP, const DcsApplicationEntity& aeSrcAppName,
    const DcsApplicationEntity& aeDstAppName, ErrorLog& errorlog, const DcsString& dsUserID,
    const DcsString& dsPasscode)
{
    return SendToAddress(nPort, dsIP, aeSrcAppName, aeDstAppName, errorlog, dsUserID, dsPasscode, false,
                         [&](Network::DcsClient& client) { return SendOverNetwork(client, errorlog); });
}

#define ZORVA_AGGREGATE_SENDS(AGGREGATE, TAKES, READS)                                                             \
    template bool AggregateOperations<AGGREGATE, TAKES, READS>::SendOverNetwork(Network::DcsClient&, ErrorLog&);   \
    template bool AggregateOperations<AGGREGATE, TAKES, READS>::SendOverNetwork(Network::DcsClient&, ErrorLog&,    \
                                                                                int);                              \
    template bool AggregateOperations<AGGREGATE, TAKES, READS>::SendOverNetwork(                                   \
        int, const DcsString&, const DcsApplicationEntity&, const DcsApplicationEntity&, ErrorLog&,                \
        const DcsString&, const DcsString&);

ZORVA_AGGREGATE_SENDS(CTModule, true, true)
ZORVA_AGGREGATE_SENDS(AIT2DModule, true, true)
ZORVA_AGGREGATE_SENDS(AIT3DModule, true, true)
ZORVA_AGGREGATE_SENDS(DXModule, true, false)
ZORVA_AGGREGATE_SENDS(QRModule, false, true)
ZORVA_AGGREGATE_SENDS(TDRModule, false, false)

#undef ZORVA_AGGREGATE_SENDS

}  // namespace ZORVA

// The symbol the link options of zorva_network ask for (see CMakeLists.txt).
extern "C" {
extern const int zorva_network_user_send;
const int zorva_network_user_send = 1;
}
