// DcsServer: settings, start and stop, the listener thread and the delivery thread.
// The sessions are in DcsServerSession.cpp.
#include "network/server/DcsServer.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <utility>

#include "network/server/DcsServerImpl.h"
#include "network/protocol/PDU.h"
#include "network/transport/Certificate.h"
#include "network/transport/PDUTransport.h"

namespace ZORVA {
namespace Network {

namespace {

// The wait of a refusal for lack of sessions: the request must come within it.
constexpr uint32_t kBusyRequestWaitMs = 2000;
constexpr uint32_t kBusyReceiveIdleMs = 500;
constexpr uint32_t kBindAttempts = 10;
constexpr uint32_t kBindRetrySleepMs = 1000;
constexpr uint32_t kListenerHeartbeatMs = 5000;
// The newest lines of each kind the server's log keeps (the first then counts the
// dropped ones).
constexpr uint32_t kServerLogLines = 1000;
// Refusals under way at once; past them a connection is closed without an answer.
constexpr size_t kMaximumRefusals = 16;
// With every session busy, a connection that has waited this long for its association
// request gives its session to a newer one.
constexpr uint64_t kGiveWayAfterMs = 1000;

const char* Text(const DcsString& str) { return str.Get() != nullptr ? str.Get() : ""; }

}  // namespace

uint64_t ServerClockMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// ---- Callback interfaces ------------------------------------------------------------------

IReceiveCallback::~IReceiveCallback() = default;
void IReceiveCallback::OnServerReady() {}
void IReceiveCallback::OnReceiveDicosEcho(Utils::SessionData&, ErrorLog&) {}
void IReceiveCallback::OnBeginSession(Utils::SessionData&) {}
void IReceiveCallback::OnEndSession(Utils::SessionData&) {}
void IReceiveCallback::OnConnected(Utils::SessionData&) {}
void IReceiveCallback::OnDisconnected(Utils::SessionData&) {}

IClientAuthenticationCallback::~IClientAuthenticationCallback() = default;
bool IClientAuthenticationCallback::OnAuthenticateUserName(const Utils::AuthenticationData& ad)
{
    return OnAuthenticateUserNameAndPasscode(ad);
}
bool IClientAuthenticationCallback::OnAuthenticateUserNameAndPasscode(const Utils::AuthenticationData&)
{
    return false;
}
bool IClientAuthenticationCallback::OnAuthenticateClientApplicationName(const Utils::AuthenticationData&)
{
    return false;
}
void IClientAuthenticationCallback::OnConnectedToClient(const Utils::SessionData&) {}
void IClientAuthenticationCallback::OnDisconnectedFromClient(const Utils::SessionData&) {}
void IClientAuthenticationCallback::OnDicosConnectionStarted(const Utils::SessionData&) {}
void IClientAuthenticationCallback::OnDicosConnectionStopped(const Utils::SessionData&) {}

// ---- Implementation record ----------------------------------------------------------------

IDcsServerImpl::IDcsServerImpl()
{
    m_listener.SetSslAllowedCiphers(DcsString(Socket::kDefaultCipherList));
    m_errorlog.SetMaximumLines(kServerLogLines);
    m_deliveryThread = std::thread([this] { RunDelivery(); });
}

IDcsServerImpl::~IDcsServerImpl()
{
    StopAll();
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        m_pool.clear();  // each session ends its connection and waits for its thread
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_bQuitDelivery = true;
    }
    m_queueWake.notify_all();
    // The delivery thread hands over what is still queued (the records the sessions
    // gave up as they ended included) before it ends.
    if (m_deliveryThread.joinable()) m_deliveryThread.join();
}

void IDcsServerImpl::RecordChange()
{
    m_nChangeCount = m_nChangeCount == INT32_MAX ? 0 : m_nChangeCount + 1;
}

ServerSettings IDcsServerImpl::CopySettings() const
{
    std::lock_guard<std::recursive_mutex> lock(m_settingsMutex);
    return m_settings;
}

uint64_t IDcsServerImpl::CopyMaximumBufferedBytes() const
{
    std::lock_guard<std::recursive_mutex> lock(m_settingsMutex);
    return m_settings.nMaximumBufferedBytes;
}

void IDcsServerImpl::CopyDeliverySettings(uint32_t& nPreferAPI, Utils::APIAllocators& allocators) const
{
    std::lock_guard<std::recursive_mutex> lock(m_settingsMutex);
    nPreferAPI = m_settings.nPreferAPI;
    allocators = m_settings.allocators;
}

void IDcsServerImpl::AddError(const DcsString& strMessage)
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_errorlog.AddError(strMessage);
}

void IDcsServerImpl::StopAll()
{
    m_bStopRequested = true;
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        for (auto& pSession : m_pool) pSession->RequestStop();
    }
    m_bBusy = false;
    m_listener.Stop();
    {
        std::lock_guard<std::mutex> lock(m_listenerThreadMutex);
        if (m_listenerThread.joinable()) m_listenerThread.join();
    }
    ReapRefusals(true);
    if (m_listener.IsListening() && !m_listener.Close(Socket::kConnectWaitMs)) {
        AddError(DcsString("Stop Listening Failed to close socket"));
    }
}

// ---- Listener -------------------------------------------------------------------------------

void IDcsServerImpl::RunListener()
{
    if (m_pReadyCallback != nullptr) {
        try {
            m_pReadyCallback->ServerReady();
        } catch (...) {
            AddError(DcsString("DcsServer - the server-ready callback threw an exception"));
        }
    }
    while (!m_bStopRequested) {
        std::unique_ptr<Socket> pConnection(new (std::nothrow) Socket());
        if (!pConnection) {
            AddError(DcsString("Failed allocating memory"));
            break;
        }
        const uint64_t nStart = ServerClockMs();
        const bool bAccepted = m_listener.AcceptConnectionWithoutHandshake(Socket::kAcceptWaitMs, *pConnection);
        // An accept that fails at once (no descriptors left, say) is not retried in a
        // tight loop.
        if (!bAccepted && !m_bStopRequested && ServerClockMs() - nStart < 10) SleepMilliseconds(50);
        {
            const uint64_t nNow = ServerClockMs();
            std::lock_guard<std::mutex> lock(m_poolMutex);
            for (auto& pSession : m_pool) pSession->CheckDeadline(nNow);
        }
        ReapRefusals(false);
        if (bAccepted && !m_bStopRequested) Dispatch(std::move(pConnection));
    }
    m_bAccepting = false;
}

void IDcsServerImpl::Dispatch(std::unique_ptr<Socket> pConnection)
{
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        for (auto& pSession : m_pool) {
            if (!pSession->IsBusy() && pSession->Assign(pConnection)) return;
        }
        uint32_t nMaximum = 0;
        {
            std::lock_guard<std::recursive_mutex> settings(m_settingsMutex);
            nMaximum = m_settings.nMaximumSessions;
        }
        if (m_pool.size() < nMaximum) {
            std::unique_ptr<DcsSocketSession> pSession(
                new (std::nothrow) DcsSocketSession(*this));
            if (pSession) {
                m_pool.push_back(std::move(pSession));
                if (m_pool.back()->Assign(pConnection)) return;
            }
        }
        // Every session is busy: the one whose connection has waited longest for its
        // association request, past kGiveWayAfterMs, is ended and serves this one next.
        const uint64_t nNow = ServerClockMs();
        DcsSocketSession* pOldest = nullptr;
        uint64_t nOldestSince = 0;
        for (auto& pSession : m_pool) {
            const uint64_t nSince = pSession->GetAwaitingRequestSinceMs();
            if (nSince == 0 || nNow < nSince + kGiveWayAfterMs) continue;
            if (pOldest == nullptr || nSince < nOldestSince) {
                pOldest = pSession.get();
                nOldestSince = nSince;
            }
        }
        if (pOldest != nullptr && pOldest->EndWaitingConnection() && pOldest->AssignNext(pConnection)) return;
    }
    StartRefusal(std::move(pConnection));
}

void IDcsServerImpl::StartRefusal(std::unique_ptr<Socket> pConnection)
{
    std::lock_guard<std::mutex> lock(m_refusalMutex);
    if (m_refusals.size() >= kMaximumRefusals) {
        DcsString strMessage;
        FormatString(strMessage, "Rejected client connection from %s: every session is busy (closed without an "
                                 "answer: too many refusals under way)",
                     Text(pConnection->GetRemoteIpAddress()));
        AddError(strMessage);
        pConnection->Close(0);
        return;
    }
    std::unique_ptr<Refusal> pRefusal(new (std::nothrow) Refusal());
    if (!pRefusal) {
        pConnection->Close(0);
        return;
    }
    Refusal* p = pRefusal.get();
    p->pConnection = std::move(pConnection);
    try {
        p->thread = std::thread([this, p] {
            RefuseBusy(*p->pConnection);
            p->bDone = true;
        });
    } catch (...) {
        p->pConnection->Close(0);
        return;
    }
    m_refusals.push_back(std::move(pRefusal));
}

void IDcsServerImpl::ReapRefusals(bool bAll)
{
    std::lock_guard<std::mutex> lock(m_refusalMutex);
    if (bAll) {
        for (auto& pRefusal : m_refusals) pRefusal->pConnection->Stop();
    }
    for (auto it = m_refusals.begin(); it != m_refusals.end();) {
        if (bAll || (*it)->bDone) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = m_refusals.erase(it);
        } else {
            ++it;
        }
    }
}

void IDcsServerImpl::RefuseBusy(Socket& connection)
{
    DcsString strMessage;
    FormatString(strMessage, "Rejected client connection from %s: every session is busy",
                 Text(connection.GetRemoteIpAddress()));
    AddError(strMessage);
    ErrorLog errorlog;
    connection.SetMaxReadIdleMs(kBusyReceiveIdleMs);
    connection.SetMaxSendIdleMs(kBusyRequestWaitMs);
    // The handshake and the request share the close wait.
    const uint64_t nStart = ServerClockMs();
    if (connection.RunServerHandshake(kBusyRequestWaitMs) &&
        ReadAssociationRequestForRefusal(connection, errorlog,
                                         kBusyRequestWaitMs - static_cast<uint32_t>(std::min<uint64_t>(ServerClockMs() - nStart, kBusyRequestWaitMs)))) {
        RejectAssociatePDU reject;
        reject.SetRejection(RejectAssociatePDU::enumRejectedTransient,
                            RejectAssociatePDU::enumSourceServiceProviderPresentation,
                            RejectAssociatePDU::enumPresentationLocalLimitExceeded);
        SendPDUOnSocket(reject, connection, errorlog, false);
    }
    connection.Close(Socket::kConnectWaitMs);
}

// ---- Delivery -------------------------------------------------------------------------------

void IDcsServerImpl::Queue(std::unique_ptr<DeliveryRecord> pRecord)
{
    if (pRecord->pAccount != nullptr && pRecord->nSettlingBytes < pRecord->nAccountedBytes) {
        SettleBufferedBytes(pRecord->nAccountedBytes - pRecord->nSettlingBytes);
        pRecord->nSettlingBytes = pRecord->nAccountedBytes;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(std::move(pRecord));
    }
    m_queueWake.notify_one();
}

void IDcsServerImpl::RunDelivery()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (true) {
        m_queueWake.wait(lock, [this] { return m_bQuitDelivery || !m_queue.empty(); });
        // A data set answered with success is never dropped: the thread ends only once
        // the queue is empty.
        if (m_queue.empty()) return;
        std::unique_ptr<DeliveryRecord> pRecord = std::move(m_queue.front());
        m_queue.pop_front();
        IReceiveCallback* pCallback = m_pReceiveCallback;
        lock.unlock();
        if (pCallback != nullptr) {
            try {
                Deliver(*pRecord, *pCallback);
            } catch (...) {
                AddError(DcsString("DcsServer - a receive callback threw an exception"));
            }
        }
        pRecord.reset();
        lock.lock();
    }
}

void IDcsServerImpl::AddBufferedBytes(uint64_t nBytes)
{
    std::lock_guard<std::mutex> lock(m_bytesMutex);
    m_nBufferedBytes += nBytes;
}

void IDcsServerImpl::ReleaseBufferedBytes(uint64_t nBytes, uint64_t nSettling)
{
    if (nBytes == 0 && nSettling == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_bytesMutex);
        m_nBufferedBytes = nBytes < m_nBufferedBytes ? m_nBufferedBytes - nBytes : 0;
        m_nSettlingBytes = nSettling < m_nSettlingBytes ? m_nSettlingBytes - nSettling : 0;
        if (nSettling != 0) ++m_nSettledFreed;
    }
    m_bytesFreed.notify_all();
}

void IDcsServerImpl::SettleBufferedBytes(uint64_t nBytes)
{
    std::lock_guard<std::mutex> lock(m_bytesMutex);
    m_nSettlingBytes += nBytes;
}

void IDcsServerImpl::UnsettleBufferedBytes(uint64_t nBytes)
{
    if (nBytes == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_bytesMutex);
        m_nSettlingBytes = nBytes < m_nSettlingBytes ? m_nSettlingBytes - nBytes : 0;
    }
    m_bytesFreed.notify_all();
}

bool IDcsServerImpl::MayPassLocked(uint64_t nOrder) const
{
    return nOrder != 0 && m_nPassOrder == 0 && m_nSettlingBytes == 0 && m_waiting.size() == m_nUnderWay &&
           !m_waiting.empty() && *m_waiting.begin() == nOrder;
}

DeliveryRecord::~DeliveryRecord()
{
    pManager.reset();
    if (pAccount != nullptr) pAccount->ReleaseBufferedBytes(nAccountedBytes, nSettlingBytes);
}

// ---- DcsServer ------------------------------------------------------------------------------

DcsServer::DcsServer() : m_pImpl(new IDcsServerImpl()) {}

DcsServer::~DcsServer()
{
    delete m_pImpl;
    m_pImpl = nullptr;
}

#define ZORVA_SETTINGS_LOCK std::lock_guard<std::recursive_mutex> settingsLock(m_pImpl->m_settingsMutex)

namespace {

// A read or write idle time: kept in the settings and given to the listening socket.
bool SetIdleTime(IDcsServerImpl& impl, uint32_t ServerSettings::*pField, bool (Socket::*pSetter)(uint32_t),
                 uint32_t nMs)
{
    if (nMs == 0) return false;
    std::lock_guard<std::recursive_mutex> lock(impl.m_settingsMutex);
    impl.m_settings.*pField = nMs;
    (impl.m_listener.*pSetter)(nMs);
    impl.RecordChange();
    return true;
}

}  // namespace

bool DcsServer::SetReadTimeoutInMilliseconds(uint32_t nTimeoutMilliseconds)
{
    return SetIdleTime(*m_pImpl, &ServerSettings::nReadTimeoutMs, &Socket::SetMaxReadIdleMs, nTimeoutMilliseconds);
}

bool DcsServer::SetWriteTimeoutInMilliseconds(uint32_t nTimeoutMilliseconds)
{
    return SetIdleTime(*m_pImpl, &ServerSettings::nWriteTimeoutMs, &Socket::SetMaxSendIdleMs, nTimeoutMilliseconds);
}

uint32_t DcsServer::GetReadTimeoutInMilliseconds() const
{
    ZORVA_SETTINGS_LOCK;
    return m_pImpl->m_settings.nReadTimeoutMs;
}

uint32_t DcsServer::GetWriteTimeoutInMilliseconds() const
{
    ZORVA_SETTINGS_LOCK;
    return m_pImpl->m_settings.nWriteTimeoutMs;
}

#define ZORVA_SERVER_LIMIT(Name, Field, Type)             \
    bool DcsServer::Set##Name(Type nValue)                \
    {                                                     \
        if (nValue == 0) return false;                    \
        ZORVA_SETTINGS_LOCK;                              \
        m_pImpl->m_settings.Field = nValue;               \
        m_pImpl->RecordChange();                          \
        return true;                                      \
    }                                                     \
    Type DcsServer::Get##Name() const                     \
    {                                                     \
        ZORVA_SETTINGS_LOCK;                              \
        return m_pImpl->m_settings.Field;                 \
    }
ZORVA_SERVER_LIMIT(MaximumNumberOfSessions, nMaximumSessions, uint32_t)
ZORVA_SERVER_LIMIT(ArtimTimeoutInMilliseconds, nArtimTimeoutMs, uint32_t)
ZORVA_SERVER_LIMIT(AssociationIdleTimeoutInMilliseconds, nIdleTimeoutMs, uint32_t)
ZORVA_SERVER_LIMIT(MaximumDataSetSize, nMaximumDataSetSize, uint64_t)
ZORVA_SERVER_LIMIT(MaximumBufferedBytes, nMaximumBufferedBytes, uint64_t)
#undef ZORVA_SERVER_LIMIT

bool DcsServer::SetIP(const DcsString& ds)
{
    if (!IsIdle() || ds.IsEmpty()) return false;
    ZORVA_SETTINGS_LOCK;
    if (ds.IsEqualIgnoreCase("localhost")) {
        m_pImpl->m_settings.strIP = "localhost";
        m_pImpl->m_listener.SetLocalBindAddress(DcsString(""));
    } else {
        m_pImpl->m_listener.SetLocalBindAddress(ds);
        m_pImpl->m_settings.strIP = ds;
    }
    m_pImpl->RecordChange();
    return true;
}

DcsString DcsServer::GetIP()
{
    DcsString strStored;
    {
        ZORVA_SETTINGS_LOCK;
        strStored = m_pImpl->m_settings.strIP;
    }
    const DcsString strLocal = m_pImpl->m_listener.GetLocalIpAddress();
    if (strLocal.IsEmpty()) return strStored;
    if (strLocal == "0.0.0.0") {
        const DcsString strMachine = Socket::GetMyIpAddress();
        return strMachine.IsEmpty() ? strStored : strMachine;
    }
    return strLocal;
}

bool DcsServer::SetPort(int32_t nPort)
{
    if (!IsIdle()) return false;
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.nPort = nPort;
    m_pImpl->RecordChange();
    return true;
}

int32_t DcsServer::GetPort() const
{
    int32_t nPort = 0;
    {
        ZORVA_SETTINGS_LOCK;
        nPort = m_pImpl->m_settings.nPort;
    }
    if (nPort == 0 && IsBusy()) return m_pImpl->m_listener.GetLocalPort();
    return nPort;
}

bool DcsServer::SetApplicationName(const DcsApplicationEntity& ae)
{
    ZORVA_SETTINGS_LOCK;
    if (ae.IsEmpty() || ae.GetLength() > 16) return false;
    if (!ae.IsValid()) return false;
    m_pImpl->m_settings.aeName = ae;
    m_pImpl->RecordChange();
    return true;
}

DcsApplicationEntity DcsServer::GetApplicationName()
{
    ZORVA_SETTINGS_LOCK;
    return m_pImpl->m_settings.aeName;
}

void DcsServer::RequireApplicationNames()
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.bIgnoreApplicationNames = false;
    m_pImpl->RecordChange();
}

bool DcsServer::IgnoreApplicationNames()
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.bIgnoreApplicationNames = true;
    m_pImpl->RecordChange();
    return true;
}

namespace {

// The checks of the authentication callback: with the requirement in force (-1: names
// checked), the callback is copied under the settings lock and asked outside it; an
// exception answers false.
bool AskAuthentication(IDcsServerImpl& impl, int32_t nRequirement, const Utils::AuthenticationData& ad,
                       bool (IClientAuthenticationCallback::*pAsk)(const Utils::AuthenticationData&))
{
    IClientAuthenticationCallback* pCallback = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(impl.m_settingsMutex);
        const bool bInForce = nRequirement < 0 ? !impl.m_settings.bIgnoreApplicationNames
                                               : impl.m_settings.nUserRequirement == nRequirement;
        if (!bInForce) return false;
        pCallback = impl.m_settings.pAuthentication;
    }
    if (pCallback == nullptr) return false;
    try {
        return (pCallback->*pAsk)(ad);
    } catch (...) {
        return false;
    }
}

}  // namespace

bool DcsServer::IsConnectionFromApplicationEnabled(const DcsApplicationEntity& ae)
{
    {
        ZORVA_SETTINGS_LOCK;
        if (m_pImpl->m_settings.bIgnoreApplicationNames) return true;
    }
    Utils::AuthenticationData ad;
    ad.m_strClientApplicationName = ae;
    return AskAuthentication(*m_pImpl, -1, ad, &IClientAuthenticationCallback::AuthenticateClientApplicationName);
}

bool DcsServer::IsValidUserNameAndPasscode(const DcsString& dsUserName, const DcsString& dsPasscode)
{
    Utils::AuthenticationData ad;
    ad.m_strUserName = dsUserName;
    ad.m_strPasscode = dsPasscode;
    return AskAuthentication(*m_pImpl, 2, ad, &IClientAuthenticationCallback::AuthenticateUserNameAndPasscode);
}

bool DcsServer::IsValidUserName(const DcsString& dsUserName)
{
    Utils::AuthenticationData ad;
    ad.m_strUserName = dsUserName;
    return AskAuthentication(*m_pImpl, 1, ad, &IClientAuthenticationCallback::AuthenticateUserName);
}

namespace {

// The steps both forms of SetSslCertificate share: the idle rule, and making the listening
// socket a TLS server with the certificate found. The TLS-ready state is cleared first and
// set again only on success (StartListening refuses to start while it is clear).
bool SslNotIdle(const DcsServer& server, ErrorLog& errorlog)
{
    if (server.IsIdle()) return false;
    errorlog.AddError(DcsString("Host must disconnect from clients before setting SSL certificate"));
    return true;
}

const char* const kUnverifiedRoot =
    "Unable to verify certificate's root CA. Make sure the CA's root certificate is installed on this device.";

// Client certificates must chain to the root of the server's own chain, and to no other
// CA of the trust store; when required, the root's name goes to the clients as the one
// acceptable CA.
bool TrustClientRoot(IDcsServerImpl& impl, const Certificate& root, ErrorLog& errorlog)
{
    impl.m_listener.SetSslClientRootCa(root);
    if (impl.m_settings.bClientCertificateRequired && !impl.m_listener.AddSslAcceptableClientCaDn(root.GetSubjectDN())) {
        errorlog.AddError(DcsString("Failed adding CA Root Certificate to trusted CA list"));
        return false;
    }
    return true;
}

bool InstallSslCertificate(IDcsServerImpl& impl, const Certificate& cert, ErrorLog& errorlog)
{
    if (!impl.m_listener.InitSslServer(cert)) {
        DcsString strMessage;
        FormatString(strMessage, "Error setting certificate: %s", Text(impl.m_listener.GetLastErrorText()));
        errorlog.AddError(strMessage);
        return false;
    }
    impl.m_bSslFailed = false;
    impl.RecordChange();
    return true;
}

}  // namespace

bool DcsServer::SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, const DcsString& dsCN,
                                  ErrorLog& errorlog)
{
    if (SslNotIdle(*this, errorlog)) return false;
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_bSslFailed = true;
    DcsString strMessage;
    CertificateStore store;
    if (!store.LoadPfxFile(dsFilenamePFX, dsPassword)) {
        FormatString(strMessage, "Error Loading PFX file: %s", Text(store.GetLastErrorText()));
        errorlog.AddError(strMessage);
        return false;
    }
    Certificate cert;
    if (!store.FindCertBySubjectCN(dsCN, cert)) {
        FormatString(strMessage, "Error finding CN: %s", Text(store.GetLastErrorText()));
        errorlog.AddError(strMessage);
        return false;
    }
    DcsString strRoot;
    Certificate root;
    if (!VerifyCertificateChain(cert, strRoot, enumPurposeTlsServer, nullptr, &root)) {
        errorlog.AddError(DcsString(kUnverifiedRoot));
        return false;
    }
    if (!TrustClientRoot(*m_pImpl, root, errorlog)) return false;
    return InstallSslCertificate(*m_pImpl, cert, errorlog);
}

bool DcsServer::SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, ErrorLog& errorlog)
{
    if (SslNotIdle(*this, errorlog)) return false;
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_bSslFailed = true;
    CertificateStore store;
    Certificate cert;
    if (!store.LoadPfxFile(dsFilenamePFX, dsPassword) || !store.FindCertWithPrivateKey(cert)) {
        DcsString strMessage;
        FormatString(strMessage, "Error Loading PFX file: %s", Text(store.GetLastErrorText()));
        errorlog.AddError(strMessage);
        return false;
    }
    // The root of the server's chain: the one the file holds, else the one of the trust
    // store that the chain reaches. Without it no client certificate can be checked.
    Certificate root;
    DcsString strRoot;
    if (!store.FindRootOf(cert, root) && !VerifyCertificateChain(cert, strRoot, enumPurposeAny, nullptr, &root) &&
        m_pImpl->m_settings.bClientCertificateRequired) {
        errorlog.AddError(DcsString(kUnverifiedRoot));
        return false;
    }
    if (!TrustClientRoot(*m_pImpl, root, errorlog)) return false;
    return InstallSslCertificate(*m_pImpl, cert, errorlog);
}

bool DcsServer::IsUsingSsl() const { return m_pImpl->m_listener.IsSsl(); }

void DcsServer::SetTLSClientCertificateRequired(bool bRequired)
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.bClientCertificateRequired = bRequired;
    m_pImpl->m_listener.SetRequireSslClientCert(bRequired);
    m_pImpl->RecordChange();
}

bool DcsServer::IsTLSClientCertificateRequired() const
{
    ZORVA_SETTINGS_LOCK;
    return m_pImpl->m_settings.bClientCertificateRequired;
}

void DcsServer::SetSslAllowedCiphers(const DcsString& dsAllowedCiphers)
{
    m_pImpl->m_listener.SetSslAllowedCiphers(dsAllowedCiphers);
}

DcsString DcsServer::GetSslAllowedCiphers() { return m_pImpl->m_listener.GetSslAllowedCiphers(); }

DcsString DcsServer::GetTlsCipherSuite()
{
    std::lock_guard<std::recursive_mutex> lock(m_pImpl->m_settingsMutex);
    return m_pImpl->m_strTlsCipherSuite;
}

void IDcsServerImpl::SetTlsCipherSuite(const DcsString& strSuite)
{
    std::lock_guard<std::recursive_mutex> lock(m_settingsMutex);
    m_strTlsCipherSuite = strSuite;
}

bool DcsServer::AllowAllCients()
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.nUserRequirement = 0;
    m_pImpl->RecordChange();
    return true;
}

namespace {

bool SetUserRequirement(IDcsServerImpl& impl, int32_t nRequirement)
{
    std::lock_guard<std::recursive_mutex> lock(impl.m_settingsMutex);
    if (impl.m_settings.nUserRequirement != nRequirement) {
        impl.m_settings.nUserRequirement = nRequirement;
        impl.RecordChange();
    }
    return true;
}

}  // namespace

bool DcsServer::RequireUserNameFromClient() { return SetUserRequirement(*m_pImpl, 1); }

bool DcsServer::RequireUserNameAndPasscodeFromClient() { return SetUserRequirement(*m_pImpl, 2); }

void DcsServer::PrioritizeDataCompression(bool bPrioritize)
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.nCompressionMode = bPrioritize ? 1 : 2;
    m_pImpl->RecordChange();
}

bool DcsServer::IsPrioritizingDataCompression() const
{
    ZORVA_SETTINGS_LOCK;
    return m_pImpl->m_settings.nCompressionMode == 1;
}

void DcsServer::DisableDataCompression()
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.nCompressionMode = 0;
    m_pImpl->RecordChange();
}

bool DcsServer::IsDataCompressionDisabled() const
{
    ZORVA_SETTINGS_LOCK;
    return m_pImpl->m_settings.nCompressionMode == 0;
}

namespace {

uint32_t PreferredForm(uint32_t nPreferAPI) { return nPreferAPI <= 1 ? nPreferAPI : 2; }

}  // namespace

bool DcsServer::StartListening(IReceiveCallback& icallback, IClientAuthenticationCallback* pIClientVerificationCallback,
                               RETRIEVE_METHOD nPreferAPI, bool bProcessDataOnSessionEnd)
{
    ServerSettings settings;
    {
        ZORVA_SETTINGS_LOCK;
        m_pImpl->m_settings.nPreferAPI = PreferredForm(nPreferAPI);
        m_pImpl->RecordChange();
        if (m_pImpl->m_bBusy && !m_pImpl->m_bStopRequested) return false;
        if (m_pImpl->m_bSslFailed) {
            m_pImpl->AddError(DcsString("Host cannot listen: the last SSL certificate could not be set"));
            return false;
        }
        settings = m_pImpl->m_settings;
    }
    {
        std::lock_guard<std::mutex> lock(m_pImpl->m_listenerThreadMutex);
        if (m_pImpl->m_listenerThread.joinable()) m_pImpl->m_listenerThread.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_pImpl->m_logMutex);
        m_pImpl->m_errorlog.FreeMemory();
    }
    m_pImpl->m_bStopRequested = false;
    m_pImpl->m_bBusy = true;
    m_pImpl->m_pReadyCallback = &icallback;
    {
        std::lock_guard<std::mutex> lock(m_pImpl->m_queueMutex);
        m_pImpl->m_pReceiveCallback = &icallback;
    }
    m_pImpl->m_listener.SetRequireSslClientCert(settings.bClientCertificateRequired);
    for (uint32_t nAttempt = 0; nAttempt < kBindAttempts; ++nAttempt) {
        if (m_pImpl->m_listener.BindAndListen(settings.nPort, Socket::kMaximumListenBacklog)) {
            m_pImpl->m_listener.SetHeartbeatMs(kListenerHeartbeatMs);
            m_pImpl->m_listener.SetMaxReadIdleMs(settings.nReadTimeoutMs);
            m_pImpl->m_listener.SetMaxSendIdleMs(settings.nWriteTimeoutMs);
            // Connections are taken from here on: the backlog holds them until the
            // listener thread accepts them.
            m_pImpl->m_bAccepting = true;
            {
                ZORVA_SETTINGS_LOCK;
                m_pImpl->m_settings.strIP = GetIP();
                m_pImpl->m_settings.pAuthentication = pIClientVerificationCallback;
                m_pImpl->m_settings.bProcessDataOnSessionEnd = bProcessDataOnSessionEnd;
                m_pImpl->RecordChange();
            }
            std::lock_guard<std::mutex> lock(m_pImpl->m_listenerThreadMutex);
            m_pImpl->m_listenerThread = std::thread([this] { m_pImpl->RunListener(); });
            return true;
        }
        DcsString strMessage;
        FormatString(strMessage, "Host Failed to bind and listen on port %d %s", settings.nPort,
                     Text(m_pImpl->m_listener.GetLastErrorText()));
        m_pImpl->AddError(strMessage);
        if (nAttempt + 1 < kBindAttempts) SleepMilliseconds(static_cast<int32_t>(kBindRetrySleepMs));
    }
    m_pImpl->m_bBusy = false;
    return false;
}

bool DcsServer::UpdateCallback(IReceiveCallback& icallback)
{
    {
        std::lock_guard<std::mutex> lock(m_pImpl->m_queueMutex);
        m_pImpl->m_pReceiveCallback = &icallback;
    }
    m_pImpl->m_queueWake.notify_all();
    return true;
}

bool DcsServer::UpdateCallback(RETRIEVE_METHOD nPreferAPI)
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.nPreferAPI = PreferredForm(nPreferAPI);
    m_pImpl->RecordChange();
    return true;
}

void DcsServer::StopListening() { m_pImpl->StopAll(); }

bool DcsServer::IsBusy() const { return m_pImpl->m_bBusy; }

bool DcsServer::IsIdle() const { return !m_pImpl->m_bBusy; }

bool DcsServer::IsActivelyAcceptingConnections() const { return m_pImpl->m_bAccepting; }

void DcsServer::WaitForThreadToComplete()
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_listenerThreadMutex);
    if (m_pImpl->m_listenerThread.joinable()) m_pImpl->m_listenerThread.join();
}

bool DcsServer::TerminateConnectionWithDevice(const DcsString& dsIP)
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_poolMutex);
    for (auto& pSession : m_pImpl->m_pool) {
        const std::string strPeer = pSession->GetPeerAddress();
        if (!strPeer.empty() && dsIP.IsEqualIgnoreCase(strPeer.c_str())) {
            if (pSession->IsBusy()) pSession->RequestStop();
            return true;
        }
    }
    return false;
}

namespace {

void CollectDevices(IDcsServerImpl& impl, Array1D<DcsString>& vClientIPs, bool bDicosOnly)
{
    std::vector<std::string> vAddresses;
    {
        std::lock_guard<std::mutex> lock(impl.m_poolMutex);
        for (auto& pSession : impl.m_pool) {
            const bool bFlag = bDicosOnly ? pSession->HasActiveDicosSession() : pSession->IsConnected();
            if (!bFlag) continue;
            const std::string strPeer = pSession->GetPeerAddress();
            if (!strPeer.empty()) vAddresses.push_back(strPeer);
        }
    }
    vClientIPs.FreeMemory();
    if (vAddresses.empty() || !vClientIPs.SetSize(static_cast<uint32_t>(vAddresses.size()), false)) return;
    for (uint32_t i = 0; i < vClientIPs.GetSize(); ++i) vClientIPs[i] = vAddresses[i].c_str();
}

}  // namespace

void DcsServer::GetConnectedDevices(Array1D<DcsString>& vClientIPs) { CollectDevices(*m_pImpl, vClientIPs, false); }

void DcsServer::GetConnectedDevicesWithActiveDicosSessions(Array1D<DcsString>& vClientIPs)
{
    CollectDevices(*m_pImpl, vClientIPs, true);
}

bool DcsServer::IncludeSopClassUID(const DcsUniqueIdentifier& uidSopClassUID)
{
    const bool bValid = uidSopClassUID.IsValid() && !uidSopClassUID.IsEmpty();
    if (bValid) {
        ZORVA_SETTINGS_LOCK;
        m_pImpl->m_settings.included.insert(DcsString(Text(uidSopClassUID)));
        m_pImpl->RecordChange();
    }
    return bValid;
}

void DcsServer::ResetIncludedSopClassUIDs()
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.included.clear();
    m_pImpl->RecordChange();
}

void DcsServer::GetListOfSupportedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vSopClassUIDs)
{
    ZORVA_SETTINGS_LOCK;
    vSopClassUIDs.FreeMemory();
    for (const DcsString& strUID : m_pImpl->m_settings.included) vSopClassUIDs.Add(DcsUniqueIdentifier(Text(strUID)));
}

void DcsServer::SetCustomAllocators(const Utils::APIAllocators& apiAllocators)
{
    ZORVA_SETTINGS_LOCK;
    m_pImpl->m_settings.allocators = apiAllocators;
    m_pImpl->RecordChange();
}

void DcsServer::GetErrorLog(DcsString& dsErrorLog)
{
    dsErrorLog.FreeMemory();
    ErrorLog copy;
    {
        std::lock_guard<std::mutex> lock(m_pImpl->m_logMutex);
        copy = m_pImpl->m_errorlog;
    }
    dsErrorLog = copy.GetErrorLog();
}

#undef ZORVA_SETTINGS_LOCK

}  // namespace Network
}  // namespace ZORVA
