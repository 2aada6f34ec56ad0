#include "userapi/UserSends.h"

#include <algorithm>

#include "core/DcsString.h"
#include "userapi/UserNetworkSend.h"

namespace ZORVA {
namespace UserSends {

namespace {

void SendError(ErrorLog& errorlog, const char* pMessage) { errorlog.AddError(DcsString(pMessage)); }

}  // namespace

bool ThroughClient(Network::DcsClient& client, ErrorLog& errorlog, const Plan& plan)
{
    const UserNetworkSend* pSend = UserNetworkSend::Require(errorlog);
    if (!pSend)
        return false;
    if (!pSend->IsConnectedToServer(client)) {
        SendError(errorlog, plan.m_pNotConnected);
        return false;
    }
    std::size_t nParts = 0;
    if (!plan.m_build(errorlog, nParts))
        return false;
    const bool bStarted = !pSend->IsInDicosSession(client);
    if (bStarted && !pSend->StartDicosSession(client, plan.m_nSopClassUIDs, errorlog)) {
        SendError(errorlog, "Failed to start DICOS session");
        return false;
    }
    bool bResult = nParts > 0;
    for (std::size_t i = 0; i < nParts; ++i) {
        AttributeManager attributes;
        if (!plan.m_part(i, attributes, errorlog) || !pSend->Store(client, attributes, errorlog)) {
            if (plan.m_pFailedSending)
                SendError(errorlog, plan.m_pFailedSending);
            bResult = false;
            break;
        }
    }
    if (bStarted)
        pSend->StopDicosSession(client);
    return bResult;
}

int ThroughManager(Network::DcsClientManager& clients, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes,
                   const Plan& plan)
{
    const UserNetworkSend* pSend = UserNetworkSend::Require(errorlog);
    if (!pSend)
        return 0;
    std::size_t nParts = 0;
    if (!plan.m_build(errorlog, nParts) || nParts == 0)
        return 0;
    const bool bConnectedHere = pSend->GetNumberOfConnectedClients(clients) == 0;
    if (bConnectedHere && pSend->ConnectToServers(clients, errorlog) == 0)
        return 0;
    const bool bNoSessionBefore = pSend->GetNumberOfClientsInDicosSession(clients) == 0;
    bool bStartedHere = false;
    if (pSend->GetNumberOfConnectedClients(clients) != pSend->GetNumberOfClientsInDicosSession(clients)) {
        bStartedHere = true;
        if (pSend->StartDicosSessions(clients, plan.m_nSopClassUIDs, errorlog) == 0 &&
            pSend->GetNumberOfClientsInDicosSession(clients) == 0) {
            if (bConnectedHere)
                pSend->DisconnectFromServers(clients);
            return 0;
        }
    }
    const int nInSession = pSend->GetNumberOfClientsInDicosSession(clients);
    int nResult = 65535;
    for (std::size_t i = 0; i < nParts; ++i) {
        int nSent = 0;
        AttributeManager attributes;
        if (plan.m_part(i, attributes, errorlog))
            nSent = pSend->Store(clients, attributes, errorlog, vSendTimes);
        if (nSent != nInSession) {
            DcsString message;
            FormatString(message, "Failed sending data over network (%d of %d files failed)", nInSession - nSent,
                         nInSession);
            errorlog.AddError(message);
        }
        nResult = std::min(nResult, nSent);
    }
    if (bNoSessionBefore && bStartedHere)
        pSend->StopDicosSessions(clients);
    if (bConnectedHere)
        pSend->DisconnectFromServers(clients);
    return nResult;
}

}  // namespace UserSends
}  // namespace ZORVA
