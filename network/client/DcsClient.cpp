// The network client: the public class, the settings, the reset and the copies, the
// connection and the client side of TLS.
#include "network/client/DcsClient.h"

#include <cstring>

#include "network/client/IDcsClientImpl.h"
#include "network/protocol/ProtocolUIDs.h"
#include "network/transport/Certificate.h"

namespace ZORVA {
namespace Network {

class DcsClient::DcsClientImpl : public IDcsClientImpl {
public:
    ~DcsClientImpl() override {}
};

const char* const IDcsClientImpl::kDicosApplicationContextName = ProtocolUIDs::kDicosApplicationContext;
const char* const IDcsClientImpl::kImplementationClassUID = ProtocolUIDs::kImplementationClassUID;
const char* const IDcsClientImpl::kVerificationSopClassUID = ProtocolUIDs::kVerificationSopClass;

void WipeText(DcsString& dsText)
{
    const uint32_t nLength = dsText.GetLength();
    if (const char* p = dsText.Get()) {
        volatile char* q = const_cast<char*>(p);
        for (std::size_t i = 0, n = std::strlen(p); i < n; ++i) q[i] = 0;
    }
    if (const wchar_t* p = dsText.GetWide()) {
        volatile wchar_t* q = const_cast<wchar_t*>(p);
        for (uint32_t i = 0; i < nLength && p[i] != 0; ++i) q[i] = 0;
    }
    dsText.FreeMemory();
}

IClient::~IClient() {}

// ---------------------------------------------------------------- the record

IDcsClientImpl::IDcsClientImpl()
    : m_bConnectedByCaller(false),
      m_nDataCompression(1),
      m_nNextPresentationContextID(1),
      m_nMessageID(0),
      m_nServerPort(0),
      m_nResult(IClient::enumResultNone),
      m_bSending(0),
      m_nSessionState(0),
      m_pStoreSource(nullptr),
      m_nMinimumMaxPDULength(kMinimumMaxPDULength),
      m_nMaxPDULength(0),
      m_nServerMaxPDULength(0),
      m_nFirstPresentationContextID(1),
      m_nReadTimeoutMs(kDefaultTimeoutMs),
      m_nWriteTimeoutMs(kDefaultTimeoutMs),
      m_bUseSsl(false),
      m_bSslCertificateFailed(false),
      m_uidApplicationContextName(kDicosApplicationContextName),
      m_bCommandAlone(false)
{
    IDcsClientImpl::FreeMemory();
    m_socket.SetSslAllowedCiphers(DcsString(Socket::kDefaultCipherList));
}

IDcsClientImpl::~IDcsClientImpl()
{
    if (m_nSessionState != 0) {
        ReleaseAssociation();
        m_nSessionState = 0;
    }
    m_bConnectedByCaller = false;
    if (m_socket.IsConnected()) m_socket.Close(Socket::kConnectWaitMs);
    IDcsClientImpl::FreeMemory();
}

bool IDcsClientImpl::FreeMemory()
{
    m_nMessageID = 0;
    m_bUseSsl = false;
    m_bSslCertificateFailed = false;
    m_bConnectedByCaller = false;
    m_nDataCompression = 1;
    m_mapPresentationContexts.clear();
    m_nNextPresentationContextID = m_nFirstPresentationContextID;
    m_nReadTimeoutMs = kDefaultTimeoutMs;
    m_nWriteTimeoutMs = kDefaultTimeoutMs;
    m_nResult = IClient::enumResultNone;
    m_nServerPort = 0;
    m_bSending = 0;
    m_nSessionState = 0;
    m_pStoreSource = nullptr;
    m_dsServerIP.FreeMemory();
    m_dsClientIP.FreeMemory();
    m_errorlog.FreeMemory();
    m_nMaxPDULength = 0;
    m_nServerMaxPDULength = 0;
    m_setSopClassUIDs.clear();
    m_aeSource.FreeMemory();
    m_aeDestination.FreeMemory();
    WipeText(m_dsUserName);
    WipeText(m_dsPasscode);
    m_uidApplicationContextName = DcsUniqueIdentifier(kDicosApplicationContextName);
    return true;
}

void IDcsClientImpl::CopySettingsFrom(const IDcsClientImpl& other)
{
    if (this == &other) return;
    m_nDataCompression = other.m_nDataCompression;
    m_mapPresentationContexts = other.m_mapPresentationContexts;
    m_nNextPresentationContextID = other.m_nNextPresentationContextID;
    m_nMessageID = other.m_nMessageID;
    WipeText(m_dsUserName);
    WipeText(m_dsPasscode);
    m_dsUserName = other.m_dsUserName;
    m_dsPasscode = other.m_dsPasscode;
    m_nServerPort = other.m_nServerPort;
    m_dsServerIP = other.m_dsServerIP;
    m_dsClientIP = other.m_dsClientIP;
    m_aeSource = other.m_aeSource;
    m_aeDestination = other.m_aeDestination;
    m_uidServerImplementationClass = other.m_uidServerImplementationClass;
    m_dsServerImplementationVersion = other.m_dsServerImplementationVersion;
    m_nMaxPDULength = other.m_nMaxPDULength;
    m_nServerMaxPDULength = other.m_nServerMaxPDULength;
    m_nReadTimeoutMs = other.m_nReadTimeoutMs;
    m_nWriteTimeoutMs = other.m_nWriteTimeoutMs;
    m_setSopClassUIDs = other.m_setSopClassUIDs;
    m_bUseSsl = other.m_bUseSsl;
    m_uidApplicationContextName = other.m_uidApplicationContextName;
}

bool IDcsClientImpl::SetClientIP(const DcsString& dsIP)
{
    if (m_socket.IsConnected() || dsIP.IsEmpty()) return false;
    if (dsIP.IsEqualIgnoreCase("localhost")) {
        m_dsClientIP = "localhost";
        m_socket.SetLocalBindAddress(DcsString(""));
        return true;
    }
    m_socket.SetLocalBindAddress(dsIP);
    m_dsClientIP = dsIP;
    return true;
}

namespace {

bool IsAcceptableTitle(const DcsApplicationEntity& ae)
{
    return ae.GetLength() >= 1 && ae.GetLength() <= 16 && ae.IsValid();
}

std::string Text(const DcsString& ds) { return ds.Get() != nullptr ? ds.Get() : ""; }

}  // namespace

bool IDcsClientImpl::SetSourceApplication(const DcsApplicationEntity& aeSrc)
{
    if (!IsAcceptableTitle(aeSrc)) return false;
    m_aeSource = aeSrc;
    return true;
}

DcsUniqueIdentifier IDcsClientImpl::GetApplicationContextName() const { return m_uidApplicationContextName; }

bool IDcsClientImpl::IsValid() const
{
    return IsAcceptableTitle(m_aeSource) && IsAcceptableTitle(m_aeDestination) && !m_dsServerIP.IsEmpty();
}

DcsString IDcsClientImpl::GetClientIP() const
{
    const DcsString dsLocal = m_socket.GetLocalIpAddress();
    if (dsLocal.IsEqualIgnoreCase("0.0.0.0")) return Socket::GetMyIpAddress();
    if (dsLocal.IsEmpty()) return m_dsClientIP;
    return dsLocal;
}

// ---------------------------------------------------------------- connection

bool IDcsClientImpl::OpenConnection()
{
    if (m_bSslCertificateFailed) {
        m_errorlog.AddError(DcsString("Unable to connect (OpenConnection): the client certificate could not be set "
                                      "and TLS is off. Call EnableSsl before connecting again."));
        return false;
    }
    if (m_socket.IsConnected()) {
        m_socket.Close(Socket::kConnectWaitMs);
        OnDisconnected();
    }
    if (!m_socket.Connect(m_dsServerIP, m_nServerPort, m_bUseSsl, Socket::kConnectWaitMs)) {
        m_errorlog.AddError(m_socket.GetLastErrorText());
        return false;
    }
    m_socket.SetMaxReadIdleMs(static_cast<uint32_t>(m_nReadTimeoutMs));
    m_socket.SetMaxSendIdleMs(static_cast<uint32_t>(m_nWriteTimeoutMs));
    OnConnected();
    return true;
}

void IDcsClientImpl::CloseConnection()
{
    if (m_socket.IsConnected()) {
        m_socket.Close(Socket::kConnectWaitMs);
        OnDisconnected();
    }
}

bool IDcsClientImpl::ConnectToServer()
{
    if (!OpenConnection()) return false;
    m_bConnectedByCaller = true;
    return true;
}

void IDcsClientImpl::DisconnectFromServer()
{
    if (m_nSessionState == 1) StopDicosSession();
    m_bConnectedByCaller = false;
    CloseConnection();
}

namespace {

const char* const kDisconnectFirst = "Client must disconnect from the server before setting SSL certificate";
const char* const kUnverifiedRoot =
    "Unable to verify certificate's root CA. Make sure the CA's root certificate is installed on this device.";

}  // namespace

bool IDcsClientImpl::UseClientCertificate(const Certificate& cert, ErrorLog& errorlog, const char* pFilename)
{
    DcsString dsIssuer;
    if (!VerifyCertificateChain(cert, dsIssuer, enumPurposeTlsClient)) {
        errorlog.AddError(DcsString(kUnverifiedRoot));
        return false;
    }
    if (!m_socket.SetSslClientCert(cert)) {
        const std::string strError = Text(m_socket.GetLastErrorText());
        errorlog.AddError(DcsString(
            (pFilename != nullptr
                 ? FormatString("Error setting certificate: %s Error: %s", pFilename, strError.c_str())
                 : FormatString("Error setting certificate: %s", strError.c_str()))
                .c_str()));
        return false;
    }
    m_bUseSsl = true;
    m_bSslCertificateFailed = false;
    return true;
}

bool IDcsClientImpl::SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword,
                                       const DcsString& dsCN, ErrorLog& errorlog)
{
    if (m_socket.IsConnected()) {
        errorlog.AddError(DcsString(kDisconnectFirst));
        return false;
    }
    m_bUseSsl = false;
    m_bSslCertificateFailed = true;
    CertificateStore store;
    if (!store.LoadPfxFile(dsFilenamePFX, dsPassword)) {
        errorlog.AddError(DcsString(FormatString("Error Loading PFX file: %s", Text(store.GetLastErrorText()).c_str()).c_str()));
        return false;
    }
    Certificate cert;
    if (!store.FindCertBySubjectCN(dsCN, cert)) {
        errorlog.AddError(DcsString(FormatString("Error finding CN: %s", Text(store.GetLastErrorText()).c_str()).c_str()));
        return false;
    }
    return UseClientCertificate(cert, errorlog, nullptr);
}

bool IDcsClientImpl::SetSslCertificate(const DcsString& dsFilenameCert, ErrorLog& errorlog)
{
    if (m_socket.IsConnected()) {
        errorlog.AddError(DcsString(kDisconnectFirst));
        return false;
    }
    m_bUseSsl = false;
    m_bSslCertificateFailed = true;
    Certificate cert;
    if (!cert.LoadFromFile(dsFilenameCert)) {
        errorlog.AddError(DcsString(FormatString("Error Loading Cert file: %s Error: %s", Text(dsFilenameCert).c_str(),
                                                 Text(cert.GetLastErrorText()).c_str())
                                        .c_str()));
        return false;
    }
    return UseClientCertificate(cert, errorlog, Text(dsFilenameCert).c_str());
}

void IDcsClientImpl::EnableSsl(bool bEnableSsl)
{
    m_bUseSsl = bEnableSsl;
    m_bSslCertificateFailed = false;
}

// ---------------------------------------------------------------- the public class

DcsClient::DcsClient() : m_pImpl(new DcsClientImpl()) {}

DcsClient::DcsClient(const DcsClient& client) : m_pImpl(new DcsClientImpl())
{
    if (client.m_pImpl != nullptr) m_pImpl->CopySettingsFrom(*client.m_pImpl);
}

DcsClient& DcsClient::operator=(const DcsClient& client)
{
    if (this != &client && m_pImpl != nullptr && client.m_pImpl != nullptr) m_pImpl->CopySettingsFrom(*client.m_pImpl);
    return *this;
}

DcsClient::~DcsClient()
{
    delete m_pImpl;
    m_pImpl = nullptr;
}

bool DcsClient::FreeMemory() { return m_pImpl != nullptr && m_pImpl->FreeMemory(); }

bool DcsClient::SetServerPortandIP(int nPort, const DcsString& dsIP)
{
    if (m_pImpl == nullptr || m_pImpl->m_socket.IsConnected() || dsIP.IsEmpty()) return false;
    m_pImpl->m_nServerPort = nPort;
    m_pImpl->m_dsServerIP = dsIP;
    return true;
}

int DcsClient::GetPort() const { return m_pImpl != nullptr ? m_pImpl->m_nServerPort : 0; }
DcsString DcsClient::GetServerIP() const { return m_pImpl != nullptr ? m_pImpl->m_dsServerIP : DcsString(); }
bool DcsClient::SetClientIP(const DcsString& dsIP) { return m_pImpl != nullptr && m_pImpl->SetClientIP(dsIP); }
DcsString DcsClient::GetClientIP() const { return m_pImpl != nullptr ? m_pImpl->GetClientIP() : DcsString(); }

// A negative time-out would wait for weeks once turned into the socket's unsigned
// idle time: refused like 0.
bool DcsClient::SetReadTimeoutInMilliseconds(int nTimeoutMilliseconds)
{
    if (m_pImpl == nullptr || nTimeoutMilliseconds <= 0) return false;
    m_pImpl->m_nReadTimeoutMs = nTimeoutMilliseconds;
    m_pImpl->m_socket.SetMaxReadIdleMs(static_cast<uint32_t>(nTimeoutMilliseconds));
    return true;
}

int DcsClient::GetReadTimeoutInMilliseconds() const { return m_pImpl != nullptr ? m_pImpl->m_nReadTimeoutMs : 0; }

bool DcsClient::SetWriteTimeoutInMilliseconds(int nTimeoutMilliseconds)
{
    if (m_pImpl == nullptr || nTimeoutMilliseconds <= 0) return false;
    m_pImpl->m_nWriteTimeoutMs = nTimeoutMilliseconds;
    m_pImpl->m_socket.SetMaxSendIdleMs(static_cast<uint32_t>(nTimeoutMilliseconds));
    return true;
}

int DcsClient::GetWriteTimeoutInMilliseconds() const { return m_pImpl != nullptr ? m_pImpl->m_nWriteTimeoutMs : 0; }

bool DcsClient::SetSslCertificate(const DcsString& dsFilenamePFX, const DcsString& dsPassword, const DcsString& dsCN,
                                  ErrorLog& errorlog)
{
    return m_pImpl != nullptr && m_pImpl->SetSslCertificate(dsFilenamePFX, dsPassword, dsCN, errorlog);
}

bool DcsClient::SetSslCertificate(const DcsString& dsFilenameCert, ErrorLog& errorlog)
{
    return m_pImpl != nullptr && m_pImpl->SetSslCertificate(dsFilenameCert, errorlog);
}

void DcsClient::EnableSsl(bool bEnableSsl)
{
    if (m_pImpl != nullptr) m_pImpl->EnableSsl(bEnableSsl);
}

bool DcsClient::IsUsingSsl() const
{
    return m_pImpl != nullptr && m_pImpl->m_socket.IsConnected() && m_pImpl->m_socket.IsSsl();
}

void DcsClient::SetSslAllowedCiphers(const DcsString& dsAllowedCiphers)
{
    if (m_pImpl != nullptr) m_pImpl->m_socket.SetSslAllowedCiphers(dsAllowedCiphers);
}

DcsString DcsClient::GetSslAllowedCiphers() const
{
    return m_pImpl != nullptr ? m_pImpl->m_socket.GetSslAllowedCiphers() : DcsString();
}

DcsString DcsClient::GetTlsCipherSuite() const
{
    return m_pImpl != nullptr ? m_pImpl->m_socket.GetTlsCipherSuite() : DcsString();
}

bool DcsClient::SetSourceApplication(const DcsApplicationEntity& aeSrc)
{
    return m_pImpl != nullptr && m_pImpl->SetSourceApplication(aeSrc);
}

DcsApplicationEntity DcsClient::GetSourceApplication() const
{
    return m_pImpl != nullptr ? m_pImpl->m_aeSource : DcsApplicationEntity();
}

bool DcsClient::SetDestinationApplication(const DcsApplicationEntity& aeDst)
{
    if (m_pImpl == nullptr || !IsAcceptableTitle(aeDst)) return false;
    m_pImpl->m_aeDestination = aeDst;
    return true;
}

DcsApplicationEntity DcsClient::GetDestinationApplication() const
{
    return m_pImpl != nullptr ? m_pImpl->m_aeDestination : DcsApplicationEntity();
}

bool DcsClient::SetApplicationContextName(const DcsUniqueIdentifier& uidName)
{
    if (m_pImpl == nullptr || m_pImpl->m_nSessionState != 0 || uidName.IsEmpty() || !uidName.IsValid()) return false;
    m_pImpl->m_uidApplicationContextName = uidName;
    return true;
}

DcsUniqueIdentifier DcsClient::GetApplicationContextName() const
{
    return m_pImpl != nullptr ? m_pImpl->GetApplicationContextName() : DcsUniqueIdentifier();
}

bool DcsClient::SetUserName(const DcsString& dsUserName)
{
    if (m_pImpl == nullptr || dsUserName.IsEmpty()) return false;
    WipeText(m_pImpl->m_dsUserName);
    m_pImpl->m_dsUserName = dsUserName;
    return true;
}

bool DcsClient::SetPasscodeAndUserName(const DcsString& dsPasscode, const DcsString& dsUserName)
{
    if (m_pImpl == nullptr || dsPasscode.IsEmpty() || dsUserName.IsEmpty()) return false;
    WipeText(m_pImpl->m_dsPasscode);
    WipeText(m_pImpl->m_dsUserName);
    m_pImpl->m_dsPasscode = dsPasscode;
    m_pImpl->m_dsUserName = dsUserName;
    return true;
}

void DcsClient::DeletePasscodeAndUserName()
{
    if (m_pImpl == nullptr) return;
    WipeText(m_pImpl->m_dsPasscode);
    WipeText(m_pImpl->m_dsUserName);
}

void DcsClient::PrioritizeDataCompression(bool bPrioritize)
{
    if (m_pImpl != nullptr) m_pImpl->m_nDataCompression = bPrioritize ? 1 : 2;
}

bool DcsClient::IsPrioritizingDataCompression() const { return m_pImpl != nullptr && m_pImpl->m_nDataCompression == 1; }

void DcsClient::DisableDataCompression()
{
    if (m_pImpl != nullptr) m_pImpl->m_nDataCompression = 0;
}

bool DcsClient::IsDataCompressionDisabled() const { return m_pImpl != nullptr && m_pImpl->m_nDataCompression == 0; }

bool DcsClient::SetMaximumPDULength(uint32_t nMaxPDULength)
{
    if (m_pImpl == nullptr || m_pImpl->m_nSessionState != 0) return false;
    if (nMaxPDULength != 0 && nMaxPDULength < m_pImpl->m_nMinimumMaxPDULength) return false;
    m_pImpl->m_nMaxPDULength = nMaxPDULength;
    return true;
}

bool DcsClient::ClearMaximumPDULength()
{
    if (m_pImpl == nullptr || m_pImpl->m_nSessionState != 0) return false;
    m_pImpl->m_nMaxPDULength = 0;
    return true;
}

bool DcsClient::IncludeSopClassUID(const DcsUniqueIdentifier& uidSopClassUID)
{
    if (m_pImpl == nullptr || uidSopClassUID.IsEmpty() || !uidSopClassUID.IsValid()) return false;
    m_pImpl->m_setSopClassUIDs.insert(uidSopClassUID);
    return true;
}

void DcsClient::ResetIncludedSopClassUIDs()
{
    if (m_pImpl != nullptr) m_pImpl->m_setSopClassUIDs.clear();
}

void DcsClient::GetListOfIncludedSopClassUIDs(Array1D<DcsUniqueIdentifier>& vSopClassUIDs) const
{
    vSopClassUIDs.FreeMemory();
    if (m_pImpl == nullptr) return;
    for (const DcsUniqueIdentifier& uid : m_pImpl->m_setSopClassUIDs) vSopClassUIDs.Add(uid);
}

IClient::RESULT DcsClient::GetResult() const { return m_pImpl != nullptr ? m_pImpl->m_nResult : enumResultNone; }

ErrorLog& DcsClient::GetErrorLog()
{
    static thread_local ErrorLog empty;
    if (m_pImpl == nullptr) {
        empty.FreeMemory();
        return empty;
    }
    return m_pImpl->m_errorlog;
}

bool DcsClient::IsValid() const { return m_pImpl != nullptr && m_pImpl->IsValid(); }
bool DcsClient::ConnectToServer() { return m_pImpl != nullptr && m_pImpl->ConnectToServer(); }

void DcsClient::DisconnectFromServer()
{
    if (m_pImpl != nullptr) m_pImpl->DisconnectFromServer();
}

bool DcsClient::IsConnectedToServer() const { return m_pImpl != nullptr && m_pImpl->m_socket.IsConnected(); }

bool DcsClient::StartDicosSession(const int& nSopClassUIDs)
{
    return m_pImpl != nullptr && m_pImpl->StartDicosSession(nSopClassUIDs);
}

bool DcsClient::StopDicosSession() { return m_pImpl != nullptr && m_pImpl->StopDicosSession(); }
bool DcsClient::IsInDicosSession() const { return m_pImpl != nullptr && m_pImpl->m_nSessionState == 1; }
bool DcsClient::Echo() { return m_pImpl != nullptr && m_pImpl->Echo(); }
bool DcsClient::Store(AttributeManager& manager) { return m_pImpl != nullptr && m_pImpl->Store(manager, false); }

namespace {

const char* const kCTUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.1", "1.2.840.10008.5.1.4.1.1.501.1.1",
                               "1.2.840.10008.5.1.4.1.1.501.1.2", "1.2.840.10008.5.1.4.1.1.501.1.3"};
const char* const kAIT2DUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.4", "1.2.840.10008.5.1.4.1.1.501.4.1",
                                  "1.2.840.10008.5.1.4.1.1.501.4.2", "1.2.840.10008.5.1.4.1.1.501.4.3"};
const char* const kAIT3DUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.5", "1.2.840.10008.5.1.4.1.1.501.5.1",
                                  "1.2.840.10008.5.1.4.1.1.501.5.2", "1.2.840.10008.5.1.4.1.1.501.5.3"};
const char* const kDXProcessingUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.2.2", "1.2.840.10008.5.1.4.1.1.501.2.2.1",
                                         "1.2.840.10008.5.1.4.1.1.501.2.2.2", "1.2.840.10008.5.1.4.1.1.501.2.2.3"};
const char* const kDXPresentationUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.2.1", "1.2.840.10008.5.1.4.1.1.501.2.1.1",
                                           "1.2.840.10008.5.1.4.1.1.501.2.1.2", "1.2.840.10008.5.1.4.1.1.501.2.1.3"};
const char* const kQRUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.6"};
const char* const kTDRUIDs[] = {"1.2.840.10008.5.1.4.1.1.501.3"};
const char* const kEchoUIDs[] = {"1.2.840.10008.1.1"};

template <std::size_t N>
bool HasAny(const IDcsClientImpl* pImpl, const char* const (&uids)[N])
{
    return pImpl != nullptr && pImpl->HasAnyOf(uids, static_cast<uint32_t>(N));
}

}  // namespace

bool DcsClient::CanSendCT() const { return HasAny(m_pImpl, kCTUIDs); }
bool DcsClient::CanSendAIT2D() const { return HasAny(m_pImpl, kAIT2DUIDs); }
bool DcsClient::CanSendAIT3D() const { return HasAny(m_pImpl, kAIT3DUIDs); }
bool DcsClient::CanSendDXProcessing() const { return HasAny(m_pImpl, kDXProcessingUIDs); }
bool DcsClient::CanSendDXPresentation() const { return HasAny(m_pImpl, kDXPresentationUIDs); }
bool DcsClient::CanSendQR() const { return HasAny(m_pImpl, kQRUIDs); }
bool DcsClient::CanSendTDR() const { return HasAny(m_pImpl, kTDRUIDs); }
bool DcsClient::CanSendEcho() const { return HasAny(m_pImpl, kEchoUIDs); }

IDcsClientImpl* DcsClient::GetImpl() { return m_pImpl; }
const IDcsClientImpl* DcsClient::GetImpl() const { return m_pImpl; }

}  // namespace Network
}  // namespace ZORVA
