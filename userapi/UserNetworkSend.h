// The sends of the user-level objects over the network, as the user level sees them.
// The user level cannot call the network client (its layer lies above this one), so
// its send operations hand their work to this interface, which the network layer
// installs when the program starts, as the file layer installs its dictionary into
// the attribute layer. A program that does not link the network layer has none
// installed: every send then fails with kMissingNetworkLayer in the caller's log.
//
// The installed interface is read and replaced atomically; it must stay alive while
// installed and may be used from any thread.
#ifndef ZORVA_USERAPI_USERNETWORKSEND_H
#define ZORVA_USERAPI_USERNETWORKSEND_H

#include <vector>

#include "core/ClientMetrics.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"

namespace ZORVA {

class AttributeManager;
class IODCommon;
namespace Network {
class DcsClient;
class DcsClientManager;
}  // namespace Network

class UserNetworkSend {
public:
    // The error every send logs while no interface is installed.
    static const char* const kMissingNetworkLayer;

    virtual ~UserNetworkSend();

    // IODCommon::SendToHost: a client of its own for the server at nPort and dsIP,
    // with the two application entity titles and, with a user ID, that identity
    // (with the passcode when there is one); connected, handed to the object's client
    // form of SendOverNetwork, and disconnected. False on any failure, each logged.
    virtual bool SendToHost(IODCommon& object, int nPort, const DcsString& dsIP,
                            const DcsApplicationEntity& aeSrcAppName, const DcsApplicationEntity& aeDstAppName,
                            ErrorLog& errorlog, const DcsString& dsUserID, const DcsString& dsPasscode) const = 0;

    // ---- A client the caller holds (the user-level client forms) -------------------------
    virtual bool IsConnectedToServer(const Network::DcsClient& client) const = 0;
    virtual bool IsInDicosSession(const Network::DcsClient& client) const = 0;
    // A session for the SOP classes of the flags (Network::DcsClient::SOPCLASSUID); the
    // client's messages of a refusal go to errorlog.
    virtual bool StartDicosSession(Network::DcsClient& client, int nSopClassUIDs, ErrorLog& errorlog) const = 0;
    virtual void StopDicosSession(Network::DcsClient& client) const = 0;
    // One data set stored in the client's open session; the client's messages of a
    // failed store go to errorlog.
    virtual bool Store(Network::DcsClient& client, AttributeManager& manager, ErrorLog& errorlog) const = 0;

    // ---- A client manager (the user-level manager forms) -----------------------------------
    virtual int GetNumberOfConnectedClients(const Network::DcsClientManager& clients) const = 0;
    virtual int GetNumberOfClientsInDicosSession(const Network::DcsClientManager& clients) const = 0;
    virtual int ConnectToServers(Network::DcsClientManager& clients, ErrorLog& errorlog) const = 0;
    virtual void DisconnectFromServers(Network::DcsClientManager& clients) const = 0;
    virtual int StartDicosSessions(Network::DcsClientManager& clients, int nSopClassUIDs,
                                   ErrorLog& errorlog) const = 0;
    virtual void StopDicosSessions(Network::DcsClientManager& clients) const = 0;
    // One data set, encoded once, stored on every client in a session: the number of
    // servers that stored it, with one record per client in vSendTimes.
    virtual int Store(Network::DcsClientManager& clients, AttributeManager& manager, ErrorLog& errorlog,
                      std::vector<ClientMetrics>& vSendTimes) const = 0;

    // The installed interface, null when none is.
    static const UserNetworkSend* GetInstalled();
    // Installs one (null removes it); returns the one it replaces.
    static const UserNetworkSend* Install(const UserNetworkSend* pSend);
    // The installed interface; null, with kMissingNetworkLayer logged as an error,
    // when none is.
    static const UserNetworkSend* Require(ErrorLog& errorlog);
};

}  // namespace ZORVA

#endif  // ZORVA_USERAPI_USERNETWORKSEND_H
