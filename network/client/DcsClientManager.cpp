// The client manager: its clients, their connections and sessions, C-ECHO on all of
// them and one encoded data set stored on all of them.
#include "network/client/DcsClientManager.h"

#include <exception>
#include <string>

#include "attributes/AttributeManager.h"
#include "core/MemoryFile.h"
#include "core/Utils.h"
#include "modality/aggregates/AIT2DModule.h"
#include "modality/aggregates/AIT3DModule.h"
#include "modality/aggregates/CTModule.h"
#include "modality/aggregates/DXModule.h"
#include "modality/aggregates/QRModule.h"
#include "modality/aggregates/TDRModule.h"
#include "network/client/IDcsClientImpl.h"
#include "userapi/AIT2D.h"
#include "userapi/AIT3D.h"
#include "userapi/CT.h"
#include "userapi/DX.h"
#include "userapi/QR.h"
#include "userapi/TDR.h"

namespace ZORVA {
namespace Network {

class DcsClientManager::DcsClientManagerImpl {
public:
    DcsClientManagerImpl() { m_sendBuffer.OpenReadingWriting(std::string()); }
    ~DcsClientManagerImpl() { RemoveAll(); }
    DcsClientManagerImpl(const DcsClientManagerImpl&) = delete;
    DcsClientManagerImpl& operator=(const DcsClientManagerImpl&) = delete;

    void RemoveAll()
    {
        for (DcsClient* pClient : m_vClients) delete pClient;
        m_vClients.clear();
    }

    bool m_bSendingData = false;
    std::vector<DcsClient*> m_vClients;
    MemoryFile m_sendBuffer;
    std::vector<ClientMetrics> m_vClientMetrics;
};

namespace {

std::string Text(const DcsString& ds) { return ds.Get() != nullptr ? ds.Get() : ""; }

void AddError(ErrorLog& errorlog, const std::string& str) { errorlog.AddError(DcsString(str.c_str())); }

std::string ServerText(const DcsClient& client)
{
    return FormatString("%s:%d", Text(client.GetServerIP()).c_str(), client.GetPort());
}

void AddClientLine(ErrorLog& errorlog, const char* pFailure, const DcsClient& client)
{
    AddError(errorlog, FormatString("%s [Client IP=%s, Server IP=%s, Src App=%s, Dst App=%s]", pFailure,
                                    Text(client.GetClientIP()).c_str(), Text(client.GetServerIP()).c_str(),
                                    Text(client.GetSourceApplication()).c_str(),
                                    Text(client.GetDestinationApplication()).c_str()));
}

ClientMetrics StartRecord(const DcsClient& client)
{
    ClientMetrics record;
    record.m_dsServerIPPort = DcsString(ServerText(client).c_str());
    Utils::GetCurrentUTCTime(record.m_timeStart);
    record.m_nMilliseconds = static_cast<int32_t>(Utils::GetElapsedMilliseconds());
    return record;
}

}  // namespace

// Connects and starts sessions for one transfer when none are, and undoes both
// afterwards when every client took part.
class ScopedManagerSessions {
public:
    ScopedManagerSessions(DcsClientManager& manager, int nSopClassUIDs, ErrorLog& errorlog) : m_manager(manager)
    {
        const int nClients = manager.GetNumberOfClients();
        if (manager.GetNumberOfConnectedClients() == 0) {
            m_bConnected = true;
            m_bAllConnected = manager.ConnectToServers(errorlog) == nClients;
        }
        if (manager.GetNumberOfClientsInDicosSession() == 0) {
            m_bStarted = true;
            m_bAllStarted = manager.StartDicosSessions(nSopClassUIDs, errorlog) == nClients;
        }
    }
    ScopedManagerSessions(const ScopedManagerSessions&) = delete;
    ScopedManagerSessions& operator=(const ScopedManagerSessions&) = delete;
    ~ScopedManagerSessions()
    {
        if (m_bStarted && m_bAllStarted) m_manager.StopDicosSessions();
        if (m_bConnected && m_bAllConnected) m_manager.DisconnectFromServers();
    }

private:
    DcsClientManager& m_manager;
    bool m_bConnected = false, m_bAllConnected = false, m_bStarted = false, m_bAllStarted = false;
};

DcsClientManager::DcsClientManager() : m_pImpl(nullptr)
{
    try {
        m_pImpl = new DcsClientManagerImpl();
    } catch (const std::exception&) {
        m_pImpl = nullptr;
    }
}

DcsClientManager::~DcsClientManager()
{
    delete m_pImpl;
    m_pImpl = nullptr;
}

// ---------------------------------------------------------------- the clients

bool DcsClientManager::ManageClient(const DcsClient& client, ErrorLog& errorlog)
{
    if (m_pImpl == nullptr || m_pImpl->m_bSendingData) return false;
    if (client.IsConnectedToServer()) {
        errorlog.AddError(DcsString("DcsClientManager::ManageClient - Client must be disconnected from servers"));
        return false;
    }
    if (!client.IsValid()) {
        errorlog.AddError(DcsString("Client is invalid"));
        return false;
    }
    const int nErrors = errorlog.NumErrors();
    try {
        DcsClient* pCopy = new DcsClient(client);
        pCopy->ClearMaximumPDULength();
        try {
            m_pImpl->m_vClients.push_back(pCopy);
        } catch (...) {
            delete pCopy;
            throw;
        }
    } catch (const std::exception&) {
        errorlog.AddError(DcsString("DcsClientManager::ManageClients - Failed to add client"));
    }
    return errorlog.NumErrors() == nErrors;
}

bool DcsClientManager::ManageClients(const std::vector<DcsClient*>& vClients, ErrorLog& errorlog)
{
    if (m_pImpl == nullptr || m_pImpl->m_bSendingData) return false;
    for (const DcsClient* pClient : vClients) {
        if (pClient != nullptr && pClient->IsConnectedToServer()) {
            errorlog.AddError(
                DcsString("DcsClientManager::ManageClients - Clients must be disconnected from servers"));
            return false;
        }
    }
    bool bAll = true;
    for (const DcsClient* pClient : vClients) {
        if (pClient == nullptr) {
            errorlog.AddError(DcsString("Client is invalid"));
            bAll = false;
        } else if (!ManageClient(*pClient, errorlog)) {
            bAll = false;
        }
    }
    return bAll;
}

bool DcsClientManager::RemoveAllClients()
{
    if (m_pImpl == nullptr || m_pImpl->m_bSendingData) return false;
    m_pImpl->RemoveAll();
    return true;
}

int DcsClientManager::GetNumberOfClients() const
{
    return m_pImpl != nullptr ? static_cast<int>(m_pImpl->m_vClients.size()) : 0;
}

DcsClient* DcsClientManager::GetClient(unsigned int nIndex)
{
    if (m_pImpl == nullptr || nIndex >= m_pImpl->m_vClients.size()) return nullptr;
    return m_pImpl->m_vClients[nIndex];
}

// ---------------------------------------------------------------- connections and sessions

int DcsClientManager::ConnectToServers(ErrorLog& errorlog)
{
    if (m_pImpl == nullptr) return 0;
    if (m_pImpl->m_bSendingData) {
        errorlog.AddError(
            DcsString("DcsClientManager::ConnectToServers - Unable to connect to server while already sending data"));
        return 0;
    }
    int nConnected = 0;
    for (DcsClient* pClient : m_pImpl->m_vClients) {
        if (pClient->IsConnectedToServer()) continue;
        if (pClient->ConnectToServer())
            ++nConnected;
        else
            AddClientLine(errorlog, "Failed connecting to server", *pClient);
    }
    return nConnected;
}

void DcsClientManager::DisconnectFromServers()
{
    if (m_pImpl == nullptr) return;
    for (DcsClient* pClient : m_pImpl->m_vClients) pClient->DisconnectFromServer();
}

int DcsClientManager::GetNumberOfConnectedClients() const
{
    int n = 0;
    if (m_pImpl != nullptr)
        for (const DcsClient* pClient : m_pImpl->m_vClients) n += pClient->IsConnectedToServer() ? 1 : 0;
    return n;
}

bool DcsClientManager::AreAllClientsConnected() const { return GetNumberOfConnectedClients() == GetNumberOfClients(); }

int DcsClientManager::StartDicosSessions(const int& nSopClassUIDs, ErrorLog& errorlog)
{
    if (m_pImpl == nullptr) return 0;
    if (m_pImpl->m_bSendingData) {
        errorlog.AddError(DcsString("DcsClientManager::StartDicosSessions - Unable to start new DICOS sessions while "
                                    "already sending data"));
        return 0;
    }
    int nStarted = 0;
    for (DcsClient* pClient : m_pImpl->m_vClients) {
        if (!pClient->IsConnectedToServer() || pClient->IsInDicosSession()) continue;
        if (pClient->StartDicosSession(nSopClassUIDs))
            ++nStarted;
        else
            AddClientLine(errorlog, "Failed starting DICOS session", *pClient);
    }
    return nStarted;
}

void DcsClientManager::StopDicosSessions()
{
    if (m_pImpl == nullptr) return;
    for (DcsClient* pClient : m_pImpl->m_vClients) pClient->StopDicosSession();
}

int DcsClientManager::GetNumberOfClientsInDicosSession() const
{
    int n = 0;
    if (m_pImpl != nullptr)
        for (const DcsClient* pClient : m_pImpl->m_vClients) n += pClient->IsInDicosSession() ? 1 : 0;
    return n;
}

bool DcsClientManager::AreAllClientsInDicosSession() const
{
    return GetNumberOfClientsInDicosSession() == GetNumberOfClients();
}

void DcsClientManager::PrioritizeDataCompression(bool bPrioritize)
{
    if (m_pImpl == nullptr) return;
    for (DcsClient* pClient : m_pImpl->m_vClients) pClient->PrioritizeDataCompression(bPrioritize);
}

bool DcsClientManager::IsPrioritizingDataCompression() const
{
    if (m_pImpl == nullptr) return false;
    for (const DcsClient* pClient : m_pImpl->m_vClients)
        if (!pClient->IsPrioritizingDataCompression()) return false;
    return true;
}

void DcsClientManager::DisableDataCompression()
{
    if (m_pImpl == nullptr) return;
    for (DcsClient* pClient : m_pImpl->m_vClients) pClient->DisableDataCompression();
}

bool DcsClientManager::IsDataCompressionDisabled() const
{
    if (m_pImpl == nullptr) return false;
    for (const DcsClient* pClient : m_pImpl->m_vClients)
        if (!pClient->IsDataCompressionDisabled()) return false;
    return true;
}

// ---------------------------------------------------------------- transfers

int DcsClientManager::Echo(ErrorLog& errorlog)
{
    if (m_pImpl == nullptr) return 0;
    if (m_pImpl->m_bSendingData) {
        errorlog.AddError(DcsString("DcsClientManager::Echo - A previous session is still sending data. This function "
                                    "is not thread safe."));
        return 0;
    }
    ScopedManagerSessions sessions(*this, DcsClient::enumSopEcho, errorlog);
    m_pImpl->m_bSendingData = true;
    m_pImpl->m_vClientMetrics.clear();
    m_pImpl->m_vClientMetrics.reserve(m_pImpl->m_vClients.size());
    int nEchoed = 0;
    for (DcsClient* pClient : m_pImpl->m_vClients) {
        if (!pClient->IsInDicosSession()) continue;
        ClientMetrics record = StartRecord(*pClient);
        if (pClient->Echo())
            ++nEchoed;
        else
            AddError(errorlog, FormatString("DcsClientManager::Echo - C-Echo failed for DcsClient (Server IP:Port=%s)",
                                            ServerText(*pClient).c_str()));
        m_pImpl->m_vClientMetrics.push_back(record);
    }
    m_pImpl->m_bSendingData = false;
    return nEchoed;
}

int DcsClientManager::Store(AttributeManager& manager, ErrorLog& errorlog)
{
    if (m_pImpl == nullptr || m_pImpl->m_vClients.empty()) return 0;
    if (m_pImpl->m_bSendingData) {
        errorlog.AddError(DcsString("DcsClientManager::Store - A previous session is still sending data. This function "
                                    "is not thread safe."));
        return 0;
    }
    m_pImpl->m_bSendingData = true;
    m_pImpl->m_vClientMetrics.clear();

    // The clients that can take the data set, all in one transfer syntax.
    std::vector<std::size_t> vEligible;
    DcsUniqueIdentifier uidCommon;
    for (std::size_t i = 0; i < m_pImpl->m_vClients.size(); ++i) {
        DcsClient* pClient = m_pImpl->m_vClients[i];
        const int nIndex = static_cast<int>(i);
        IDcsClientImpl* pImpl = pClient->GetImpl();
        if (pImpl == nullptr) {
            AddError(errorlog, FormatString("DcsClientManager::Store - DcsClient index = %d has a NULL implementation",
                                            nIndex));
            continue;
        }
        if (!pClient->IsConnectedToServer()) {
            errorlog.AddWarning(DcsString(
                FormatString("DcsClientManager::Store - Client must be connected to a server and have a DICOS session "
                             "in progress before calling Store (DcsClient index = %d is not connected to a server)",
                             nIndex)
                    .c_str()));
            continue;
        }
        if (!pClient->IsInDicosSession()) {
            errorlog.AddWarning(DcsString(
                FormatString("DcsClientManager::Store - DICOS Session must be started for client before calling Store "
                             "(DcsClient index = %d has not started a DICOS session)",
                             nIndex)
                    .c_str()));
            continue;
        }
        DcsUniqueIdentifier uidSyntax;
        if (!pImpl->GetAcceptedTransferSyntax(manager, uidSyntax, errorlog)) {
            AddError(errorlog, FormatString("DcsClientManager::Store - Failed retrieving accepted Transfer Syntax "
                                            "(DcsClient index = %d)",
                                            nIndex));
            continue;
        }
        if (vEligible.empty()) {
            uidCommon = uidSyntax;
        } else if (!(uidSyntax == uidCommon)) {
            AddError(errorlog, FormatString("DcsClientManager::Store - All clients must use the same Transfer Syntax %s "
                                            "(DcsClient index = %d uses %s)",
                                            Text(uidCommon).c_str(), nIndex, Text(uidSyntax).c_str()));
            continue;
        }
        vEligible.push_back(i);
    }
    if (vEligible.empty()) {
        m_pImpl->m_bSendingData = false;
        return 0;
    }
    for (std::size_t i : vEligible) {
        ClientMetrics record;
        record.m_dsServerIPPort = DcsString(ServerText(*m_pImpl->m_vClients[i]).c_str());
        m_pImpl->m_vClientMetrics.push_back(record);
    }

    // The data set, encoded once into the send buffer; without it nothing is sent.
    IDcsClientImpl* pFirst = m_pImpl->m_vClients[vEligible[0]]->GetImpl();
    MemoryFile& buffer = m_pImpl->m_sendBuffer;
    if (!buffer.CanWrite()) buffer.OpenReadingWriting(std::string());
    buffer.SeekToBeginning();
    int nDataSize = 0;
    const bool bEncoded = pFirst->GetPDUMessageHeaderSize(manager, errorlog) != 0 &&
                          pFirst->GeneratePDUMessageData(uidCommon, manager, buffer, errorlog, nDataSize);
    DcsString dsClass, dsInstance;
    manager.GetSopClassUID(dsClass);
    manager.GetSopInstanceUID(dsInstance);
    int nStored = 0;
    for (std::size_t k = 0; k < vEligible.size(); ++k) {
        DcsClient* pClient = m_pImpl->m_vClients[vEligible[k]];
        ClientMetrics& record = m_pImpl->m_vClientMetrics[k];
        if (!bEncoded) {
            AddError(errorlog, FormatString("DcsClientManager::Store - The data set could not be encoded: nothing sent "
                                            "to DcsClient index = %d (Server IP:Port=%s)",
                                            static_cast<int>(vEligible[k]), ServerText(*pClient).c_str()));
            continue;
        }
        Utils::GetCurrentUTCTime(record.m_timeStart);
        const uint64_t nStart = Utils::GetElapsedMilliseconds();
        IDcsClientImpl* pImpl = pClient->GetImpl();
        const bool bStored =
            pImpl->StoreEncodedDataSet(DcsUniqueIdentifier(dsClass), DcsUniqueIdentifier(dsInstance),
                                       buffer.GetBuffer(), static_cast<uint64_t>(nDataSize));
        record.m_nMilliseconds = static_cast<int32_t>(Utils::GetElapsedMilliseconds() - nStart);
        if (bStored) {
            ++nStored;
        } else {
            AddError(errorlog, FormatString("DcsClientManager::Store - C-Store failed for DcsClient index = %d "
                                            "(Server IP:Port=%s)",
                                            static_cast<int>(vEligible[k]), ServerText(*pClient).c_str()));
            AppendLog(pImpl->m_errorlog, errorlog);
        }
    }
    m_pImpl->m_bSendingData = false;
    return nStored;
}

template <class Module>
int DcsClientManager::SendModule(Module& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes,
                                 int nSopClassUIDs)
{
    AttributeManager manager;
    manager.SetAddByReference(true);
    vSendTimes.clear();
    if (m_pImpl == nullptr || !module.GetValidatedAttributes(manager, errorlog)) return 0;
    ScopedManagerSessions sessions(*this, nSopClassUIDs, errorlog);
    const int nStored = Store(manager, errorlog);
    GetClientMetrics(vSendTimes);
    return nStored;
}

int DcsClientManager::SendOverNetwork(CTModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes)
{
    return SendModule(module, errorlog, vSendTimes, DcsClient::enumSopCT);
}
int DcsClientManager::SendOverNetwork(AIT2DModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes)
{
    return SendModule(module, errorlog, vSendTimes, DcsClient::enumSopAIT2D);
}
int DcsClientManager::SendOverNetwork(AIT3DModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes)
{
    return SendModule(module, errorlog, vSendTimes, DcsClient::enumSopAIT3D);
}
int DcsClientManager::SendOverNetwork(DXModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes)
{
    return SendModule(module, errorlog, vSendTimes, DcsClient::enumSopDX);
}
int DcsClientManager::SendOverNetwork(QRModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes)
{
    return SendModule(module, errorlog, vSendTimes, DcsClient::enumSopQR);
}
int DcsClientManager::SendOverNetwork(TDRModule& module, ErrorLog& errorlog, std::vector<ClientMetrics>& vSendTimes)
{
    return SendModule(module, errorlog, vSendTimes, DcsClient::enumSopTDR);
}

namespace {

// A user-level object sends itself through the manager (its module aggregates, built
// as its Write builds them).
template <class Object>
int SendObject(Object& object, DcsClientManager& manager, ErrorLog& errorlog,
               std::vector<ClientMetrics>& vSendTimes)
{
    return object.SendOverNetwork(manager, errorlog, vSendTimes);
}

}  // namespace

#define ZORVA_MANAGER_SEND_OBJECT(Object)                                                                   \
    int DcsClientManager::SendOverNetwork(Object& object, ErrorLog& errorlog,                               \
                                          std::vector<ClientMetrics>& vSendTimes)                           \
    {                                                                                                       \
        return SendObject(object, *this, errorlog, vSendTimes);                                             \
    }
ZORVA_MANAGER_SEND_OBJECT(CT)
ZORVA_MANAGER_SEND_OBJECT(AIT2D)
ZORVA_MANAGER_SEND_OBJECT(AIT3D)
ZORVA_MANAGER_SEND_OBJECT(DX)
ZORVA_MANAGER_SEND_OBJECT(QR)
ZORVA_MANAGER_SEND_OBJECT(TDR)
#undef ZORVA_MANAGER_SEND_OBJECT

void DcsClientManager::GetClientMetrics(std::vector<ClientMetrics>& vClientMetrics) const
{
    if (m_pImpl == nullptr) {
        vClientMetrics.clear();
        return;
    }
    vClientMetrics = m_pImpl->m_vClientMetrics;
}

bool DcsClientManager::SetSendBuffer(MemoryBuffer& buffer)
{
    if (m_pImpl == nullptr || m_pImpl->m_bSendingData) return false;
    if (!m_pImpl->m_sendBuffer.CanWrite()) m_pImpl->m_sendBuffer.OpenReadingWriting(std::string());
    m_pImpl->m_sendBuffer.TakeBuffer(buffer);
    return true;
}

bool DcsClientManager::ReleaseSendBuffer(MemoryBuffer& buffer)
{
    if (m_pImpl == nullptr || m_pImpl->m_bSendingData) return false;
    m_pImpl->m_sendBuffer.ReleaseBuffer(buffer, false);
    return true;
}

// ---------------------------------------------------------------- settings per client

DcsClient* DcsClientManager::Settable(unsigned int nIndex) const
{
    if (m_pImpl == nullptr || m_pImpl->m_bSendingData || nIndex >= m_pImpl->m_vClients.size()) return nullptr;
    return m_pImpl->m_vClients[nIndex];
}

bool DcsClientManager::SetServerPortandIP(unsigned int nIndex, int nPort, const DcsString& dsIP)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetServerPortandIP(nPort, dsIP);
}
int DcsClientManager::GetPort(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetPort() : 0;
}
DcsString DcsClientManager::GetServerIP(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetServerIP() : DcsString();
}
bool DcsClientManager::SetClientIP(unsigned int nIndex, const DcsString& dsIP)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetClientIP(dsIP);
}
DcsString DcsClientManager::GetClientIP(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetClientIP() : DcsString();
}
bool DcsClientManager::SetReadTimeoutInMilliseconds(unsigned int nIndex, int nTimeoutMilliseconds)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetReadTimeoutInMilliseconds(nTimeoutMilliseconds);
}
int DcsClientManager::GetReadTimeoutInMilliseconds(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetReadTimeoutInMilliseconds() : 0;
}
bool DcsClientManager::SetWriteTimeoutInMilliseconds(unsigned int nIndex, int nTimeoutMilliseconds)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetWriteTimeoutInMilliseconds(nTimeoutMilliseconds);
}
int DcsClientManager::GetWriteTimeoutInMilliseconds(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetWriteTimeoutInMilliseconds() : 0;
}
bool DcsClientManager::SetSslCertificate(unsigned int nIndex, const DcsString& dsFilenamePFX,
                                         const DcsString& dsPassword, const DcsString& dsCN, ErrorLog& errorlog)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetSslCertificate(dsFilenamePFX, dsPassword, dsCN, errorlog);
}
bool DcsClientManager::SetSslCertificate(unsigned int nIndex, const DcsString& dsFilenameCert, ErrorLog& errorlog)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetSslCertificate(dsFilenameCert, errorlog);
}
void DcsClientManager::EnableSsl(unsigned int nIndex, bool bEnableSsl)
{
    if (DcsClient* p = Settable(nIndex)) p->EnableSsl(bEnableSsl);
}
bool DcsClientManager::IsUsingSsl(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr && p->IsUsingSsl();
}
bool DcsClientManager::SetSourceApplication(unsigned int nIndex, const DcsApplicationEntity& aeSrc)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetSourceApplication(aeSrc);
}
DcsApplicationEntity DcsClientManager::GetSourceApplication(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetSourceApplication() : DcsApplicationEntity();
}
bool DcsClientManager::SetDestinationApplication(unsigned int nIndex, const DcsApplicationEntity& aeDst)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetDestinationApplication(aeDst);
}
DcsApplicationEntity DcsClientManager::GetDestinationApplication(unsigned int nIndex) const
{
    const DcsClient* p = Settable(nIndex);
    return p != nullptr ? p->GetDestinationApplication() : DcsApplicationEntity();
}
bool DcsClientManager::SetUserName(unsigned int nIndex, const DcsString& dsUserName)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetUserName(dsUserName);
}
bool DcsClientManager::SetPasscodeAndUserName(unsigned int nIndex, const DcsString& dsPasscode,
                                              const DcsString& dsUserName)
{
    DcsClient* p = Settable(nIndex);
    return p != nullptr && p->SetPasscodeAndUserName(dsPasscode, dsUserName);
}
void DcsClientManager::DeletePasscodeAndUserName(unsigned int nIndex)
{
    if (DcsClient* p = Settable(nIndex)) p->DeletePasscodeAndUserName();
}
bool DcsClientManager::IsConnectedToServer(unsigned int nIndex) const
{
    return m_pImpl != nullptr && nIndex < m_pImpl->m_vClients.size() &&
           m_pImpl->m_vClients[nIndex]->IsConnectedToServer();
}
bool DcsClientManager::IsInDicosSession(unsigned int nIndex) const
{
    return m_pImpl != nullptr && nIndex < m_pImpl->m_vClients.size() && m_pImpl->m_vClients[nIndex]->IsInDicosSession();
}

}  // namespace Network
}  // namespace ZORVA
