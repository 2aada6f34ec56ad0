// TCP connections and listening sockets over POSIX, with TLS by OpenSSL. Sockets are
// non-blocking; every wait is a poll(2) on the socket and on the socket's wake-up
// descriptor (an eventfd that Stop signals), bounded by the caller's wait or the idle
// times. TLS runs over a BIO of its own that sends with MSG_NOSIGNAL.

#include "network/transport/Socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "network/transport/TransportInternal.h"

namespace ZORVA {
namespace Network {

const char* const Socket::kDefaultCipherList =
    "TLS_AES_256_GCM_SHA384,TLS_CHACHA20_POLY1305_SHA256,TLS_AES_128_GCM_SHA256";

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTls13Suites[] = {"TLS_AES_256_GCM_SHA384", "TLS_CHACHA20_POLY1305_SHA256",
                                    "TLS_AES_128_GCM_SHA256", "TLS_AES_128_CCM_SHA256",
                                    "TLS_AES_128_CCM_8_SHA256"};
const char* const kDefaultTls13 = "TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256:TLS_AES_128_GCM_SHA256";
const char* const kDefaultTls12 =
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:"
    "ECDHE-RSA-CHACHA20-POLY1305:ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256";

// The first block of a receive, and how much more each growth adds at most.
const size_t kFirstReceiveBlock = size_t(1) << 20;

std::string ErrnoText(int nErrno)
{
    char buf[256];
    // The GNU strerror_r returns its text (which may not be buf).
    const char* p = strerror_r(nErrno, buf, sizeof(buf));
    return p ? std::string(p) : std::string("unknown error");
}

// ---- A BIO over the socket descriptor that never raises SIGPIPE ------------------------

int BioWrite(BIO* pBio, const char* pData, size_t nSize, size_t* pWritten)
{
    int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(pBio)));
    BIO_clear_retry_flags(pBio);
    while (true) {
        ssize_t n = ::send(fd, pData, nSize, MSG_NOSIGNAL);
        if (n >= 0) {
            *pWritten = static_cast<size_t>(n);
            return 1;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            BIO_set_retry_write(pBio);
        }
        return 0;
    }
}

int BioRead(BIO* pBio, char* pData, size_t nSize, size_t* pRead)
{
    int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(pBio)));
    BIO_clear_retry_flags(pBio);
    while (true) {
        ssize_t n = ::recv(fd, pData, nSize, 0);
        if (n > 0) {
            *pRead = static_cast<size_t>(n);
            return 1;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            BIO_set_retry_read(pBio);
        }
        return 0;  // 0 bytes without a retry: the peer closed the connection
    }
}

long BioControl(BIO* pBio, int nCommand, long, void* pArg)
{
    switch (nCommand) {
    case BIO_CTRL_FLUSH:
        return 1;
    case BIO_C_GET_FD: {
        int fd = static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(pBio)));
        if (pArg) {
            *static_cast<int*>(pArg) = fd;
        }
        return fd;
    }
    default:
        return 0;
    }
}

int BioCreate(BIO* pBio)
{
    BIO_set_init(pBio, 1);
    return 1;
}

const BIO_METHOD* SocketBioMethod()
{
    static BIO_METHOD* pMethod = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        BIO_METHOD* p = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zorva socket");
        if (p && BIO_meth_set_write_ex(p, BioWrite) && BIO_meth_set_read_ex(p, BioRead) &&
            BIO_meth_set_ctrl(p, BioControl) && BIO_meth_set_create(p, BioCreate)) {
            pMethod = p;
        } else {
            BIO_meth_free(p);
        }
    });
    return pMethod;
}

// ---- TLS contexts -----------------------------------------------------------------------

bool IsTls13Suite(const std::string& strName)
{
    for (const char* p : kTls13Suites) {
        if (strName == p) {
            return true;
        }
    }
    return false;
}

// Sets the TLS 1.3 and TLS 1.2 suites of the allowed cipher list (see Socket.h).
bool ApplyCipherList(SSL_CTX* pContext, const std::string& strList, std::string& strError)
{
    std::vector<std::string> vTokens;
    std::string strToken;
    for (char c : strList + ",") {
        if (c == ',' || c == ':' || c == ';' || c == ' ' || c == '\t') {
            if (!strToken.empty()) {
                vTokens.push_back(strToken);
            }
            strToken.clear();
        } else {
            strToken += c;
        }
    }
    std::string strTls13, strTls12;
    // Every suite OpenSSL knows, to find the names of standard ones: a context of its
    // own, since a cipher string may change more of a context than its list.
    SSL_CTX* pAllSuites = nullptr;
    for (const std::string& token : vTokens) {
        std::string strName = token;
        if (IsTls13Suite(token)) {
            strTls13 += (strTls13.empty() ? "" : ":") + token;
            continue;
        }
        if (token.compare(0, 4, "TLS_") == 0) {
            // A standard name: OpenSSL's lists take OpenSSL's names.
            if (!pAllSuites && (pAllSuites = SSL_CTX_new(TLS_method())) != nullptr) {
                SSL_CTX_set_cipher_list(pAllSuites, "ALL:COMPLEMENTOFALL");
            }
            STACK_OF(SSL_CIPHER)* pAll = pAllSuites ? SSL_CTX_get_ciphers(pAllSuites) : nullptr;
            for (int i = 0; pAll && i < sk_SSL_CIPHER_num(pAll); ++i) {
                const SSL_CIPHER* pCipher = sk_SSL_CIPHER_value(pAll, i);
                const char* pStandard = SSL_CIPHER_standard_name(pCipher);
                if (pStandard && token == pStandard) {
                    strName = SSL_CIPHER_get_name(pCipher);
                    break;
                }
            }
        }
        strTls12 += (strTls12.empty() ? "" : ":") + strName;
    }
    SSL_CTX_free(pAllSuites);
    ERR_clear_error();
    if (SSL_CTX_set_ciphersuites(pContext, strTls13.empty() ? kDefaultTls13 : strTls13.c_str()) != 1) {
        strError = "The TLS 1.3 suites of the allowed cipher list are refused: " + TakeOpenSslErrors("unknown reason");
        return false;
    }
    if (SSL_CTX_set_cipher_list(pContext, strTls12.empty() ? kDefaultTls12 : strTls12.c_str()) != 1) {
        strError = "No TLS 1.2 suite of the allowed cipher list \"" + strList + "\" is known: " +
                   TakeOpenSslErrors("unknown reason");
        return false;
    }
    return true;
}

// The certificate, key and chain that the context presents.
bool UseCertificate(SSL_CTX* pContext, const Certificate& cert, std::string& strError)
{
    const Certificate::CertificateImpl& rec = CertificateAccess::Record(cert);
    bool bOk = rec.m_pCert && rec.m_pKey && SSL_CTX_use_certificate(pContext, rec.m_pCert) == 1 &&
               SSL_CTX_use_PrivateKey(pContext, rec.m_pKey) == 1;
    for (int i = 0; bOk && rec.m_pChain && i < sk_X509_num(rec.m_pChain); ++i) {
        bOk = SSL_CTX_add1_chain_cert(pContext, sk_X509_value(rec.m_pChain, i)) == 1;
    }
    bOk = bOk && SSL_CTX_check_private_key(pContext) == 1;
    if (!bOk) {
        strError = "The certificate cannot be used: " + TakeOpenSslErrors("no certificate or no private key");
    }
    return bOk;
}

// A context with the toolkit's rules: TLS 1.2 at least, the allowed cipher list, the
// system's trust store, no compression or renegotiation.
SSL_CTX* NewContext(bool bServer, const std::string& strCipherList, std::string& strError)
{
    InitOpenSsl();
    ERR_clear_error();
    SSL_CTX* pContext = SSL_CTX_new(bServer ? TLS_server_method() : TLS_client_method());
    if (!pContext) {
        strError = "Cannot create a TLS context: " + TakeOpenSslErrors("unknown reason");
        return nullptr;
    }
    bool bOk = SSL_CTX_set_min_proto_version(pContext, TLS1_2_VERSION) == 1;
    SSL_CTX_set_options(pContext, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION |
                                      (bServer ? SSL_OP_CIPHER_SERVER_PREFERENCE : 0));
    SSL_CTX_set_mode(pContext, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (!bOk) {
        strError = "Cannot set the lowest TLS version: " + TakeOpenSslErrors("unknown reason");
    } else if (!ApplyCipherList(pContext, strCipherList, strError)) {
        bOk = false;
    } else if (SSL_CTX_set_default_verify_paths(pContext) != 1) {
        strError = "Cannot open the trust store: " + TakeOpenSslErrors("unknown reason");
        bOk = false;
    }
    if (!bOk) {
        SSL_CTX_free(pContext);
        return nullptr;
    }
    return pContext;
}

std::string SuiteName(const SSL* pSsl)
{
    const SSL_CIPHER* pCipher = SSL_get_current_cipher(pSsl);
    if (!pCipher) {
        return std::string();
    }
    const char* pName = SSL_CIPHER_standard_name(pCipher);
    if (!pName) {
        pName = SSL_CIPHER_get_name(pCipher);
    }
    return pName ? std::string(pName) : std::string();
}

// The reason of a failed TLS call: OpenSSL's errors, the certificate check's verdict and
// the system's error.
std::string DescribeSslFailure(SSL* pSsl, int nSslError, int nErrno)
{
    std::string strText = TakeOpenSslErrors("");
    long nVerify = pSsl ? SSL_get_verify_result(pSsl) : X509_V_OK;
    if (nVerify != X509_V_OK) {
        const char* pVerify = X509_verify_cert_error_string(nVerify);
        if (strText.find(pVerify) == std::string::npos) {
            strText += (strText.empty() ? "" : ": ") + std::string(pVerify);
        }
    }
    if (strText.empty()) {
        if (nSslError == SSL_ERROR_ZERO_RETURN || (nSslError == SSL_ERROR_SYSCALL && nErrno == 0)) {
            strText = "the peer closed the connection";
        } else if (nSslError == SSL_ERROR_SYSCALL) {
            strText = ErrnoText(nErrno);
        } else {
            strText = "TLS error " + std::to_string(nSslError);
        }
    }
    return strText;
}

bool IsIpLiteral(const std::string& strHost)
{
    unsigned char buf[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, strHost.c_str(), buf) == 1 || inet_pton(AF_INET6, strHost.c_str(), buf) == 1;
}

void ConfigureStream(int fd, uint32_t nHeartbeatMs)
{
    int nOne = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof(nOne));
    if (nHeartbeatMs > 0) {
        int nSeconds = static_cast<int>(std::min<uint32_t>((nHeartbeatMs + 999) / 1000, 32767));
        int nCount = 3;
        setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &nOne, sizeof(nOne));
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &nSeconds, sizeof(nSeconds));
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &nSeconds, sizeof(nSeconds));
        setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &nCount, sizeof(nCount));
    }
}

bool AddressText(const sockaddr* pAddress, socklen_t nLength, std::string& strAddress, int32_t& nPort)
{
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(pAddress, nLength, host, sizeof(host), service, sizeof(service),
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return false;
    }
    strAddress = host;
    nPort = static_cast<int32_t>(std::atoi(service));
    return true;
}

}  // namespace

// ---- The record ---------------------------------------------------------------------------

class Socket::SocketImpl {
public:
    enum class Wait { Ready, Timeout, Stopped, Failed };

    SocketImpl() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~SocketImpl()
    {
        CloseNow();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            SSL_CTX_free(m_pServerContext);
            for (X509_NAME* p : m_vCaNames) X509_NAME_free(p);
        }
        if (m_wakeFd >= 0) {
            ::close(m_wakeFd);
        }
    }

    void SetError(const std::string& strText)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strLastError = strText;
    }

    void ClearStop()
    {
        m_bStop.store(false);
        uint64_t nValue;
        if (m_wakeFd >= 0 && ::read(m_wakeFd, &nValue, sizeof(nValue)) < 0) {
            // nothing was signalled
        }
    }

    // Waits until fd has one of the events, the deadline passes or a stop comes.
    Wait WaitUntil(int fd, short nEvents, Clock::time_point deadline, int& nErrno)
    {
        while (true) {
            if (m_bStop.load()) {
                return Wait::Stopped;
            }
            auto now = Clock::now();
            long long nLeft = now >= deadline ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            pollfd fds[2] = {{fd, nEvents, 0}, {m_wakeFd, POLLIN, 0}};
            int n = ::poll(fds, m_wakeFd >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(nLeft, 1 << 30)));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                nErrno = errno;
                return Wait::Failed;
            }
            if (m_bStop.load()) {
                return Wait::Stopped;
            }
            if (n > 0 && fds[0].revents != 0) {
                return Wait::Ready;
            }
            if (n > 0 && fds[1].revents != 0) {
                ClearStop();  // a late signal of a stop already cleared
                continue;
            }
            if (Clock::now() >= deadline) {
                return Wait::Timeout;
            }
        }
    }

    Clock::time_point Deadline(uint32_t nMs) const { return Clock::now() + std::chrono::milliseconds(nMs); }

    // Closes at once: no TLS goodbye.
    void CloseNow()
    {
        ReleaseHandshake();
        if (m_pSsl) {
            SSL_free(m_pSsl);
            m_pSsl = nullptr;
        }
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_bConnected = false;
        m_bListening = false;
        m_bTls = false;
        m_bSslFatal = false;
        m_vPending.clear();
        m_nPendingOffset = 0;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strLocalAddress.clear();
        m_strRemoteAddress.clear();
        m_nLocalPort = 0;
        m_nRemotePort = 0;
        if (!m_bTlsServer) {
            m_strCipherSuite.clear();
        }
    }

    void UpdateAddresses()
    {
        sockaddr_storage local{}, remote{};
        socklen_t nLocal = sizeof(local), nRemote = sizeof(remote);
        std::string strLocal, strRemote;
        int32_t nLocalPort = 0, nRemotePort = 0;
        if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&local), &nLocal) == 0) {
            AddressText(reinterpret_cast<sockaddr*>(&local), nLocal, strLocal, nLocalPort);
        }
        if (!m_bListening && getpeername(m_fd, reinterpret_cast<sockaddr*>(&remote), &nRemote) == 0) {
            AddressText(reinterpret_cast<sockaddr*>(&remote), nRemote, strRemote, nRemotePort);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strLocalAddress = strLocal;
        m_nLocalPort = nLocalPort;
        m_strRemoteAddress = strRemote;
        m_nRemotePort = nRemotePort;
    }

    // Runs the TLS handshake of pSsl on fd until the deadline; the waits end on this
    // record's stop.
    bool Handshake(SSL* pSsl, int fd, bool bServer, Clock::time_point deadline, std::string& strError)
    {
        while (true) {
            ERR_clear_error();
            errno = 0;
            int nResult = bServer ? SSL_accept(pSsl) : SSL_connect(pSsl);
            if (nResult == 1) {
                return true;
            }
            int nErrno = errno;
            int nError = SSL_get_error(pSsl, nResult);
            if (nError != SSL_ERROR_WANT_READ && nError != SSL_ERROR_WANT_WRITE) {
                strError = DescribeSslFailure(pSsl, nError, nErrno);
                return false;
            }
            Wait w = WaitUntil(fd, nError == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline, nErrno);
            if (w == Wait::Timeout) {
                strError = "the TLS handshake did not finish in time";
                return false;
            }
            if (w == Wait::Stopped) {
                strError = "stopped";
                return false;
            }
            if (w == Wait::Failed) {
                strError = ErrnoText(nErrno);
                return false;
            }
        }
    }

    // A connection accepted without its handshake: runs it until the deadline, the
    // waits ending on waiter's stop, and checks the client certificate's CA. False:
    // the connection is closed and strError tells why.
    bool FinishServerHandshake(SocketImpl& waiter, Clock::time_point deadline, std::string& strError)
    {
        SSL* pSsl = m_pHandshakeSsl;
        m_pHandshakeSsl = nullptr;
        if (waiter.Handshake(pSsl, m_fd, true, deadline, strError) && m_bHandshakeRequire && !m_vHandshakeCaNames.empty()) {
            STACK_OF(X509)* pChain = SSL_get0_verified_chain(pSsl);
            int nCount = pChain ? sk_X509_num(pChain) : 0;
            X509* pTop = nCount > 0 ? sk_X509_value(pChain, nCount - 1) : nullptr;
            bool bAcceptable = false;
            for (X509_NAME* pName : m_vHandshakeCaNames) {
                bAcceptable = bAcceptable || (pTop && (X509_NAME_cmp(pName, X509_get_subject_name(pTop)) == 0 ||
                                                       X509_NAME_cmp(pName, X509_get_issuer_name(pTop)) == 0));
            }
            if (!bAcceptable) {
                strError = "the client certificate was not issued by an acceptable CA (" +
                           (pTop ? NameToText(X509_get_issuer_name(pTop)) : std::string("no chain")) + ")";
            }
        }
        ReleaseHandshake();
        if (!strError.empty()) {
            SSL_free(pSsl);
            std::string strPeer;
            int32_t nPeerPort = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                strPeer = m_strRemoteAddress;
                nPeerPort = m_nRemotePort;
            }
            CloseNow();
            strError = FormatString("TLS connection from %s port %d refused: %s", strPeer.c_str(), nPeerPort, strError.c_str());
            return false;
        }
        m_pSsl = pSsl;
        m_bTls = true;
        m_bConnected = true;
        const std::string strSuite = SuiteName(m_pSsl);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strCipherSuite = strSuite;
        return true;
    }

    // Frees what a connection accepted without its handshake holds for it.
    void ReleaseHandshake()
    {
        if (m_pHandshakeSsl) {
            SSL_free(m_pHandshakeSsl);
            m_pHandshakeSsl = nullptr;
        }
        for (X509_NAME* p : m_vHandshakeCaNames) X509_NAME_free(p);
        m_vHandshakeCaNames.clear();
        m_bHandshakeRequire = false;
    }

    // Reads up to nSize bytes, waiting at most the idle time for the first, and never
    // past limit. > 0: bytes read; 0: the peer closed the connection; -1: time-out,
    // stop or failure (strError).
    long ReadSome(unsigned char* pData, size_t nSize, uint32_t nIdleMs, Clock::time_point limit,
                  std::string& strError)
    {
        const Clock::time_point idle = Deadline(nIdleMs);
        const bool bLimited = limit < idle;
        const Clock::time_point deadline = bLimited ? limit : idle;
        while (true) {
            short nWaitFor = POLLIN;
            if (m_pSsl) {
                ERR_clear_error();
                errno = 0;
                size_t nRead = 0;
                if (SSL_read_ex(m_pSsl, pData, nSize, &nRead) == 1) {
                    return static_cast<long>(nRead);
                }
                int nErrno = errno;
                int nError = SSL_get_error(m_pSsl, 0);
                if (nError == SSL_ERROR_ZERO_RETURN) {
                    return 0;
                }
                if (nError != SSL_ERROR_WANT_READ && nError != SSL_ERROR_WANT_WRITE) {
                    m_bSslFatal = true;
                    m_bConnected = false;
                    strError = "TLS receive failed: " + DescribeSslFailure(m_pSsl, nError, nErrno);
                    return -1;
                }
                nWaitFor = nError == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
            } else {
                ssize_t n = ::recv(m_fd, pData, nSize, 0);
                if (n > 0) {
                    return static_cast<long>(n);
                }
                if (n == 0) {
                    return 0;
                }
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    m_bConnected = false;
                    strError = "Receive failed: " + ErrnoText(errno);
                    return -1;
                }
            }
            int nErrno = 0;
            Wait w = WaitUntil(m_fd, nWaitFor, deadline, nErrno);
            if (w == Wait::Timeout) {
                strError = bLimited ? std::string("Not received within the time allowed")
                                    : FormatString("No data received for %u ms", nIdleMs);
                return -1;
            }
            if (w == Wait::Stopped) {
                strError = "Receive stopped";
                return -1;
            }
            if (w == Wait::Failed) {
                strError = "Receive failed: " + ErrnoText(nErrno);
                return -1;
            }
        }
    }

    size_t PendingSize() const { return m_vPending.size() - m_nPendingOffset; }

    // Connection state (the owner's thread only).
    int m_fd = -1;
    SSL* m_pSsl = nullptr;
    SSL* m_pHandshakeSsl = nullptr;  // accepted without its handshake: still to run
    std::vector<X509_NAME*> m_vHandshakeCaNames;
    bool m_bHandshakeRequire = false;
    bool m_bConnected = false;
    bool m_bListening = false;
    bool m_bTls = false;
    bool m_bSslFatal = false;
    std::vector<unsigned char> m_vPending;  // bytes received and not handed out yet
    size_t m_nPendingOffset = 0;

    // Stop, from any thread.
    const int m_wakeFd;
    std::atomic<bool> m_bStop{false};

    // Settings and reports, under m_mutex (another thread may use them on a listening
    // socket while an accept waits).
    mutable std::mutex m_mutex;
    std::string m_strBindAddress;
    uint32_t m_nReadIdleMs = kDefaultIdleMs;
    uint32_t m_nSendIdleMs = kDefaultIdleMs;
    uint32_t m_nHeartbeatMs = 0;
    std::string m_strCipherList = kDefaultCipherList;
    Certificate m_clientCert;
    Certificate m_serverCert;
    bool m_bTlsServer = false;
    bool m_bRequireClientCert = false;
    std::vector<X509_NAME*> m_vCaNames;
    bool m_bOwnClientRoot = false;  // client certificates checked against m_clientRoot alone
    Certificate m_clientRoot;
    SSL_CTX* m_pServerContext = nullptr;  // built from the settings; null after a change
    std::string m_strLastError;
    std::string m_strCipherSuite;
    std::string m_strLocalAddress;
    std::string m_strRemoteAddress;
    int32_t m_nLocalPort = 0;
    int32_t m_nRemotePort = 0;

    // The server context, built when missing (m_mutex held).
    SSL_CTX* ServerContextLocked(std::string& strError)
    {
        if (m_pServerContext) {
            return m_pServerContext;
        }
        SSL_CTX* pContext = NewContext(true, m_strCipherList, strError);
        if (!pContext) {
            return nullptr;
        }
        bool bOk = UseCertificate(pContext, m_serverCert, strError);
        if (bOk && m_bOwnClientRoot) {
            // In place of the system's store that NewContext opened.
            X509_STORE* pTrust = X509_STORE_new();
            X509* pRoot = CertificateAccess::Record(m_clientRoot).m_pCert;
            bOk = pTrust && (!pRoot || X509_STORE_add_cert(pTrust, pRoot) == 1);
            if (bOk) {
                SSL_CTX_set_cert_store(pContext, pTrust);
            } else {
                X509_STORE_free(pTrust);
                strError = "Cannot set the CA of the client certificates: " + TakeOpenSslErrors("out of memory");
            }
        }
        static const unsigned char kContextId[] = "zorva";
        bOk = bOk && SSL_CTX_set_session_id_context(pContext, kContextId, sizeof(kContextId) - 1) == 1;
        SSL_CTX_set_num_tickets(pContext, 0);
        if (bOk && m_bRequireClientCert) {
            SSL_CTX_set_verify(pContext, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
            if (!m_vCaNames.empty()) {
                STACK_OF(X509_NAME)* pNames = sk_X509_NAME_new_null();
                for (X509_NAME* p : m_vCaNames) {
                    X509_NAME* pCopy = X509_NAME_dup(p);
                    if (!pNames || !pCopy || !sk_X509_NAME_push(pNames, pCopy)) {
                        X509_NAME_free(pCopy);
                        bOk = false;
                    }
                }
                if (bOk) {
                    SSL_CTX_set_client_CA_list(pContext, pNames);
                } else {
                    sk_X509_NAME_pop_free(pNames, X509_NAME_free);
                    strError = "Cannot set the acceptable CA names: " + TakeOpenSslErrors("out of memory");
                }
            }
        }
        if (!bOk) {
            if (strError.empty()) {
                strError = "Cannot set up the TLS server: " + TakeOpenSslErrors("unknown reason");
            }
            SSL_CTX_free(pContext);
            return nullptr;
        }
        m_pServerContext = pContext;
        return pContext;
    }

    void InvalidateServerContextLocked()
    {
        SSL_CTX_free(m_pServerContext);
        m_pServerContext = nullptr;
    }
};

// ---- Socket -----------------------------------------------------------------------------

Socket::Socket() : m_pImpl(new SocketImpl())
{
    InitOpenSsl();
}

Socket::~Socket()
{
    delete m_pImpl;
}

bool Socket::Connect(const DcsString& dsHost, int32_t nPort, bool bTls, uint32_t nMaxWaitMs)
{
    SocketImpl& r = *m_pImpl;
    r.CloseNow();
    r.ClearStop();
    r.SetError("");
    const std::string strHost = ToUTF8(dsHost);
    if (strHost.empty()) {
        r.SetError("Connect: no host name or address given");
        return false;
    }
    if (nPort <= 0 || nPort > 65535) {
        r.SetError(FormatString("Connect: the port %d is not between 1 and 65535", nPort));
        return false;
    }
    std::string strBind, strCipherList;
    uint32_t nHeartbeatMs;
    Certificate clientCert;
    {
        std::lock_guard<std::mutex> lock(r.m_mutex);
        strBind = r.m_strBindAddress;
        strCipherList = r.m_strCipherList;
        nHeartbeatMs = r.m_nHeartbeatMs;
        clientCert = r.m_clientCert;
    }
    const Clock::time_point deadline = r.Deadline(nMaxWaitMs);

    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    hints.ai_family = AF_UNSPEC;
    addrinfo* pBind = nullptr;
    if (!strBind.empty()) {
        addrinfo bindHints = hints;
        bindHints.ai_flags |= AI_PASSIVE;
        int nGai = getaddrinfo(strBind.c_str(), "0", &bindHints, &pBind);
        if (nGai != 0 || !pBind) {
            r.SetError(FormatString("Connect: the local address %s is not usable: %s", strBind.c_str(), gai_strerror(nGai)));
            return false;
        }
        hints.ai_family = pBind->ai_family;
    }
    addrinfo* pList = nullptr;
    const std::string strPort = std::to_string(nPort);
    int nGai = getaddrinfo(strHost.c_str(), strPort.c_str(), &hints, &pList);
    if (nGai != 0 || !pList) {
        r.SetError(FormatString("Connect: cannot resolve %s: %s", strHost.c_str(), gai_strerror(nGai)));
        freeaddrinfo(pBind);
        return false;
    }
    std::string strReason = "no address";
    int fd = -1;
    for (addrinfo* p = pList; p && fd < 0; p = p->ai_next) {
        fd = ::socket(p->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, p->ai_protocol);
        if (fd < 0) {
            strReason = ErrnoText(errno);
            continue;
        }
        if (pBind && ::bind(fd, pBind->ai_addr, pBind->ai_addrlen) != 0) {
            strReason = FormatString("cannot bind to the local address %s: %s", strBind.c_str(), ErrnoText(errno).c_str());
            ::close(fd);
            fd = -1;
            continue;
        }
        if (::connect(fd, p->ai_addr, p->ai_addrlen) == 0) {
            break;
        }
        if (errno != EINPROGRESS) {
            strReason = ErrnoText(errno);
            ::close(fd);
            fd = -1;
            continue;
        }
        int nErrno = 0;
        SocketImpl::Wait w = r.WaitUntil(fd, POLLOUT, deadline, nErrno);
        int nSoError = 0;
        socklen_t nLength = sizeof(nSoError);
        if (w == SocketImpl::Wait::Ready && getsockopt(fd, SOL_SOCKET, SO_ERROR, &nSoError, &nLength) == 0 &&
            nSoError == 0) {
            break;
        }
        if (w == SocketImpl::Wait::Timeout) {
            strReason = FormatString("no answer within %u ms", nMaxWaitMs);
        } else if (w == SocketImpl::Wait::Stopped) {
            strReason = "stopped";
        } else {
            strReason = ErrnoText(w == SocketImpl::Wait::Failed ? nErrno : nSoError);
        }
        ::close(fd);
        fd = -1;
        if (w == SocketImpl::Wait::Timeout || w == SocketImpl::Wait::Stopped) {
            break;
        }
    }
    freeaddrinfo(pList);
    freeaddrinfo(pBind);
    if (fd < 0) {
        r.SetError(FormatString("Failed to connect to %s port %d: %s", strHost.c_str(), nPort, strReason.c_str()));
        return false;
    }
    ConfigureStream(fd, nHeartbeatMs);
    r.m_fd = fd;

    if (bTls) {
        std::string strError;
        SSL_CTX* pContext = NewContext(false, strCipherList, strError);
        if (pContext) {
            SSL_CTX_set_verify(pContext, SSL_VERIFY_PEER, nullptr);
            if (!clientCert.IsEmpty() && !UseCertificate(pContext, clientCert, strError)) {
                SSL_CTX_free(pContext);
                pContext = nullptr;
            }
        }
        SSL* pSsl = pContext ? SSL_new(pContext) : nullptr;
        SSL_CTX_free(pContext);  // the connection holds its own reference
        BIO* pBio = pSsl ? BIO_new(SocketBioMethod()) : nullptr;
        if (pBio) {
            BIO_set_data(pBio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
            SSL_set_bio(pSsl, pBio, pBio);
            SSL_set_hostflags(pSsl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            bool bNamed = IsIpLiteral(strHost)
                              ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(pSsl), strHost.c_str()) == 1
                              : SSL_set1_host(pSsl, strHost.c_str()) == 1 &&
                                    SSL_set_tlsext_host_name(pSsl, strHost.c_str()) == 1;
            if (!bNamed) {
                strError = "cannot set the name to check: " + TakeOpenSslErrors("unknown reason");
            } else if (r.Handshake(pSsl, fd, false, deadline, strError)) {
                r.m_pSsl = pSsl;
                pSsl = nullptr;
            }
        } else if (pSsl && strError.empty()) {
            strError = "cannot create the TLS connection: " + TakeOpenSslErrors("out of memory");
        }
        if (pSsl) {
            SSL_free(pSsl);
        }
        if (!r.m_pSsl) {
            r.CloseNow();
            r.SetError(FormatString("TLS connection to %s port %d failed: %s", strHost.c_str(), nPort, strError.c_str()));
            return false;
        }
        r.m_bTls = true;
        std::lock_guard<std::mutex> lock(r.m_mutex);
        r.m_strCipherSuite = SuiteName(r.m_pSsl);
    }
    r.m_bConnected = true;
    r.UpdateAddresses();
    return true;
}

bool Socket::Close(uint32_t nMaxWaitMs)
{
    SocketImpl& r = *m_pImpl;
    if (r.m_pSsl && r.m_bConnected && !r.m_bSslFatal) {
        // Say goodbye (close_notify); the peer's own goodbye is not waited for.
        const Clock::time_point deadline = r.Deadline(nMaxWaitMs);
        while (true) {
            ERR_clear_error();
            int nResult = SSL_shutdown(r.m_pSsl);
            if (nResult >= 0) {
                break;
            }
            int nError = SSL_get_error(r.m_pSsl, nResult);
            int nErrno = 0;
            if (nError != SSL_ERROR_WANT_WRITE ||
                r.WaitUntil(r.m_fd, POLLOUT, deadline, nErrno) != SocketImpl::Wait::Ready) {
                break;
            }
        }
        ERR_clear_error();
    }
    r.CloseNow();
    return true;
}

bool Socket::IsConnected() const
{
    const SocketImpl& r = *m_pImpl;
    if (r.m_fd < 0 || !r.m_bConnected) {
        return false;  // bytes of a closed connection may still be pending: it stays closed
    }
    if (r.PendingSize() > 0 || (r.m_pSsl && SSL_pending(r.m_pSsl) > 0)) {
        return true;
    }
    pollfd fd = {r.m_fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&fd, 1, 0) <= 0 || (fd.revents & (POLLERR | POLLHUP | POLLRDHUP)) == 0) {
        return true;
    }
    int nWaiting = 0;
    return (fd.revents & POLLERR) == 0 && ioctl(r.m_fd, FIONREAD, &nWaiting) == 0 && nWaiting > 0;
}

bool Socket::IsListening() const
{
    return m_pImpl->m_fd >= 0 && m_pImpl->m_bListening;
}

void Socket::SetLocalBindAddress(const DcsString& dsAddress)
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_strBindAddress = ToUTF8(dsAddress);
}

DcsString Socket::GetLocalBindAddress() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return DcsString(m_pImpl->m_strBindAddress.c_str());
}

bool Socket::SetMaxReadIdleMs(uint32_t nMs)
{
    if (nMs == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_nReadIdleMs = nMs;
    return true;
}

uint32_t Socket::GetMaxReadIdleMs() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_nReadIdleMs;
}

bool Socket::SetMaxSendIdleMs(uint32_t nMs)
{
    if (nMs == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_nSendIdleMs = nMs;
    return true;
}

uint32_t Socket::GetMaxSendIdleMs() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_nSendIdleMs;
}

bool Socket::SetHeartbeatMs(uint32_t nMs)
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_nHeartbeatMs = nMs;
    return true;
}

uint32_t Socket::GetHeartbeatMs() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_nHeartbeatMs;
}

bool Socket::SendBytes(const void* pData, size_t nSize, size_t& nSent)
{
    Block block = {pData, nSize};
    return SendBlocks(&block, 1, nSent);
}

bool Socket::SendBlocks(const Block* pBlocks, size_t nBlocks, size_t& nSent)
{
    SocketImpl& r = *m_pImpl;
    size_t nTotal = 0;
    for (size_t i = 0; i < nBlocks; ++i) {
        nTotal += pBlocks[i].nSize;
    }
    if (nSent >= nTotal) {
        nSent = std::min(nSent, nTotal);
        return true;
    }
    if (r.m_fd < 0 || !r.m_bConnected) {
        r.SetError("Send: the socket is not connected");
        return false;
    }
    const uint32_t nIdleMs = GetMaxSendIdleMs();
    Clock::time_point deadline = r.Deadline(nIdleMs);
    while (nSent < nTotal) {
        // The block and offset of the first unsent byte.
        size_t nBlock = 0, nOffset = nSent;
        while (nOffset >= pBlocks[nBlock].nSize) {
            nOffset -= pBlocks[nBlock].nSize;
            ++nBlock;
        }
        short nWaitFor = POLLOUT;
        if (r.m_pSsl) {
            ERR_clear_error();
            errno = 0;
            size_t nWritten = 0;
            const unsigned char* p = static_cast<const unsigned char*>(pBlocks[nBlock].pData) + nOffset;
            if (SSL_write_ex(r.m_pSsl, p, pBlocks[nBlock].nSize - nOffset, &nWritten) == 1) {
                nSent += nWritten;
                deadline = r.Deadline(nIdleMs);
                continue;
            }
            int nErrno = errno;
            int nError = SSL_get_error(r.m_pSsl, 0);
            if (nError != SSL_ERROR_WANT_WRITE && nError != SSL_ERROR_WANT_READ) {
                r.m_bSslFatal = true;
                r.m_bConnected = false;
                r.SetError(FormatString("TLS send failed after %zu of %zu bytes: %s", nSent, nTotal,
                                        DescribeSslFailure(r.m_pSsl, nError, nErrno).c_str()));
                return false;
            }
            nWaitFor = nError == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN;
        } else {
            iovec vectors[64];
            size_t nCount = 0;
            for (size_t i = nBlock; i < nBlocks && nCount < 64; ++i) {
                size_t nSkip = i == nBlock ? nOffset : 0;
                if (pBlocks[i].nSize > nSkip) {
                    vectors[nCount].iov_base = const_cast<unsigned char*>(static_cast<const unsigned char*>(pBlocks[i].pData) + nSkip);
                    vectors[nCount].iov_len = pBlocks[i].nSize - nSkip;
                    ++nCount;
                }
            }
            msghdr message{};
            message.msg_iov = vectors;
            message.msg_iovlen = nCount;
            ssize_t n = ::sendmsg(r.m_fd, &message, MSG_NOSIGNAL);
            if (n >= 0) {
                nSent += static_cast<size_t>(n);
                deadline = r.Deadline(nIdleMs);
                continue;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                int nErrno = errno;
                r.m_bConnected = false;
                r.SetError(FormatString("Send failed after %zu of %zu bytes: %s", nSent, nTotal, ErrnoText(nErrno).c_str()));
                return false;
            }
        }
        int nErrno = 0;
        SocketImpl::Wait w = r.WaitUntil(r.m_fd, nWaitFor, deadline, nErrno);
        if (w == SocketImpl::Wait::Timeout) {
            r.SetError(FormatString("Nothing could be sent for %u ms (%zu of %zu bytes sent)", nIdleMs, nSent, nTotal));
            return false;
        }
        if (w == SocketImpl::Wait::Stopped) {
            r.SetError(FormatString("Send stopped (%zu of %zu bytes sent)", nSent, nTotal));
            return false;
        }
        if (w == SocketImpl::Wait::Failed) {
            r.SetError("Send failed: " + ErrnoText(nErrno));
            return false;
        }
    }
    return true;
}

// Exactly nCount bytes, each wait at most the idle time and none past limit.
static bool ReceiveBytesBy(Socket::SocketImpl& r, size_t nCount, MemoryBuffer& buffer, uint32_t nIdleMs,
                           Clock::time_point limit)
{
    buffer.SetBuffer(nullptr, 0);
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (nCount == 0) {
        return true;
    }
    const size_t nPending = r.PendingSize();
    if (nPending < nCount && (r.m_fd < 0 || !r.m_bConnected)) {
        r.SetError("Receive: the socket is not connected");
        return false;
    }
    size_t nCapacity = std::min(nCount, std::max(kFirstReceiveBlock, nPending));
    unsigned char* pBlock = new (std::nothrow) unsigned char[nCapacity];
    if (!pBlock) {
        r.SetError(FormatString("Receive: failed allocating memory (%zu bytes)", nCapacity));
        return false;
    }
    size_t nHave = std::min(nPending, nCount);
    if (nHave > 0) {
        std::memcpy(pBlock, r.m_vPending.data() + r.m_nPendingOffset, nHave);
        r.m_nPendingOffset += nHave;
        if (r.m_nPendingOffset == r.m_vPending.size()) {
            r.m_vPending.clear();
            r.m_nPendingOffset = 0;
        }
    }
    std::string strError;
    while (nHave < nCount) {
        if (nHave == nCapacity) {
            size_t nGrown = nCapacity > nCount / 2 ? nCount : nCapacity * 2;
            unsigned char* pGrown = new (std::nothrow) unsigned char[nGrown];
            if (!pGrown) {
                strError = FormatString("failed allocating memory (%zu bytes)", nGrown);
                break;
            }
            std::memcpy(pGrown, pBlock, nHave);
            delete[] pBlock;
            pBlock = pGrown;
            nCapacity = nGrown;
        }
        long n = r.ReadSome(pBlock + nHave, nCapacity - nHave, nIdleMs, limit, strError);
        if (n > 0) {
            nHave += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) {
            r.m_bConnected = false;
            strError = "The peer closed the connection";
        }
        break;
    }
    if (nHave < nCount) {
        // Keep what came for the next receive (nothing was left pending before it).
        r.m_vPending.insert(r.m_vPending.begin() + static_cast<long>(r.m_nPendingOffset), pBlock, pBlock + nHave);
        delete[] pBlock;
        r.SetError(FormatString("%s (%zu of %zu bytes received)", strError.c_str(), nHave, nCount));
        return false;
    }
    buffer.SetBuffer(pBlock, nCount);
    return true;
}

bool Socket::ReceiveBytesN(size_t nCount, MemoryBuffer& buffer)
{
    return ReceiveBytesBy(*m_pImpl, nCount, buffer, GetMaxReadIdleMs(), Clock::time_point::max());
}

bool Socket::ReceiveBytesWithin(size_t nCount, MemoryBuffer& buffer, uint32_t nMaxWaitMs)
{
    return ReceiveBytesBy(*m_pImpl, nCount, buffer, nMaxWaitMs, m_pImpl->Deadline(nMaxWaitMs));
}

bool Socket::PollDataAvailable()
{
    SocketImpl& r = *m_pImpl;
    if (r.PendingSize() > 0) {
        return true;
    }
    if (r.m_fd < 0 || !r.m_bConnected) {
        return false;
    }
    if (!r.m_pSsl) {
        unsigned char c;
        ssize_t n = ::recv(r.m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            r.m_bConnected = false;  // closed by the peer, or failed
        }
        return n > 0;
    }
    // TLS: only application data counts, so read what is waiting.
    unsigned char chunk[16384];
    ERR_clear_error();
    size_t nRead = 0;
    if (SSL_read_ex(r.m_pSsl, chunk, sizeof(chunk), &nRead) == 1) {
        r.m_vPending.insert(r.m_vPending.end(), chunk, chunk + nRead);
        return true;
    }
    int nError = SSL_get_error(r.m_pSsl, 0);
    if (nError != SSL_ERROR_WANT_READ && nError != SSL_ERROR_WANT_WRITE) {
        r.m_bSslFatal = nError != SSL_ERROR_ZERO_RETURN;
        r.m_bConnected = false;
    }
    ERR_clear_error();
    return false;
}

DcsString Socket::GetLocalIpAddress() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return DcsString(m_pImpl->m_strLocalAddress.c_str());
}

int32_t Socket::GetLocalPort() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_nLocalPort;
}

DcsString Socket::GetRemoteIpAddress() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return DcsString(m_pImpl->m_strRemoteAddress.c_str());
}

int32_t Socket::GetRemotePort() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_nRemotePort;
}

DcsString Socket::GetMyIpAddress()
{
    std::string strAddress = "127.0.0.1";
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) == 0) {
        for (ifaddrs* p = pList; p; p = p->ifa_next) {
            if (p->ifa_addr && p->ifa_addr->sa_family == AF_INET && (p->ifa_flags & IFF_UP) &&
                !(p->ifa_flags & IFF_LOOPBACK)) {
                std::string strText;
                int32_t nPort = 0;
                if (AddressText(p->ifa_addr, sizeof(sockaddr_in), strText, nPort)) {
                    strAddress = strText;
                    break;
                }
            }
        }
        freeifaddrs(pList);
    }
    return DcsString(strAddress.c_str());
}

DcsString Socket::GetLastErrorText() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return DcsString(m_pImpl->m_strLastError.c_str());
}

const int32_t Socket::kMaximumListenBacklog = SOMAXCONN;

bool Socket::BindAndListen(int32_t nPort, int32_t nBacklog)
{
    SocketImpl& r = *m_pImpl;
    r.CloseNow();
    r.ClearStop();
    r.SetError("");
    if (nPort < 0 || nPort > 65535) {
        r.SetError(FormatString("Listen: the port %d is not between 0 and 65535", nPort));
        return false;
    }
    std::string strBind;
    {
        std::lock_guard<std::mutex> lock(r.m_mutex);
        strBind = r.m_strBindAddress.empty() ? std::string("0.0.0.0") : r.m_strBindAddress;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* pList = nullptr;
    const std::string strPort = std::to_string(nPort);
    int nGai = getaddrinfo(strBind.c_str(), strPort.c_str(), &hints, &pList);
    if (nGai != 0 || !pList) {
        r.SetError(FormatString("Listen: the local address %s is not usable: %s", strBind.c_str(), gai_strerror(nGai)));
        return false;
    }
    int fd = ::socket(pList->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, pList->ai_protocol);
    std::string strReason;
    if (fd < 0) {
        strReason = ErrnoText(errno);
    } else {
        int nOne = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOne, sizeof(nOne));
        if (pList->ai_family == AF_INET6) {
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &nOne, sizeof(nOne));
        }
        if (::bind(fd, pList->ai_addr, pList->ai_addrlen) != 0 || ::listen(fd, std::max(nBacklog, 1)) != 0) {
            strReason = ErrnoText(errno);
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(pList);
    if (fd < 0) {
        r.SetError(FormatString("Cannot listen on %s port %d: %s", strBind.c_str(), nPort, strReason.c_str()));
        return false;
    }
    r.m_fd = fd;
    r.m_bListening = true;
    r.UpdateAddresses();
    return true;
}

bool Socket::AcceptConnectionWithoutHandshake(uint32_t nMaxWaitMs, Socket& connection)
{
    SocketImpl& r = *m_pImpl;
    SocketImpl& c = *connection.m_pImpl;
    if (&connection == this) {
        r.SetError("Accept: the connection must be another socket");
        return false;
    }
    c.CloseNow();
    c.ClearStop();
    if (r.m_fd < 0 || !r.m_bListening) {
        r.SetError("Accept: the socket is not listening");
        return false;
    }
    const Clock::time_point deadline = r.Deadline(nMaxWaitMs);
    sockaddr_storage peer{};
    int fd = -1;
    while (fd < 0) {
        socklen_t nLength = sizeof(peer);
        fd = ::accept4(r.m_fd, reinterpret_cast<sockaddr*>(&peer), &nLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            break;
        }
        if (errno == EINTR || errno == ECONNABORTED) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            r.SetError("Accept failed: " + ErrnoText(errno));
            return false;
        }
        int nErrno = 0;
        SocketImpl::Wait w = r.WaitUntil(r.m_fd, POLLIN, deadline, nErrno);
        if (w == SocketImpl::Wait::Timeout) {
            r.SetError(FormatString("No connection within %u ms", nMaxWaitMs));
            return false;
        }
        if (w == SocketImpl::Wait::Stopped) {
            r.SetError("Accept stopped");
            return false;
        }
        if (w == SocketImpl::Wait::Failed) {
            r.SetError("Accept failed: " + ErrnoText(nErrno));
            return false;
        }
    }

    // The connection takes this socket's settings.
    uint32_t nReadIdleMs, nSendIdleMs, nHeartbeatMs;
    std::string strCipherList, strError;
    bool bRequire = false;
    std::vector<X509_NAME*> vCaNames;
    SSL_CTX* pContext = nullptr;
    bool bTls = false;
    {
        std::lock_guard<std::mutex> lock(r.m_mutex);
        nReadIdleMs = r.m_nReadIdleMs;
        nSendIdleMs = r.m_nSendIdleMs;
        nHeartbeatMs = r.m_nHeartbeatMs;
        strCipherList = r.m_strCipherList;
        bTls = r.m_bTlsServer;
        bRequire = r.m_bRequireClientCert;
        if (bTls) {
            pContext = r.ServerContextLocked(strError);
            if (pContext) {
                SSL_CTX_up_ref(pContext);
            }
            for (X509_NAME* p : r.m_vCaNames) {
                if (X509_NAME* pCopy = X509_NAME_dup(p)) vCaNames.push_back(pCopy);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(c.m_mutex);
        c.m_nReadIdleMs = nReadIdleMs;
        c.m_nSendIdleMs = nSendIdleMs;
        c.m_nHeartbeatMs = nHeartbeatMs;
        c.m_strCipherList = strCipherList;
    }
    ConfigureStream(fd, nHeartbeatMs);
    c.m_fd = fd;
    std::string strPeer;
    int32_t nPeerPort = 0;
    AddressText(reinterpret_cast<sockaddr*>(&peer), sizeof(peer), strPeer, nPeerPort);

    if (bTls) {
        // The handshake runs later (RunServerHandshake): the connection keeps its TLS
        // object and what the client certificate is checked against until then.
        SSL* pSsl = pContext ? SSL_new(pContext) : nullptr;
        SSL_CTX_free(pContext);
        BIO* pBio = pSsl ? BIO_new(SocketBioMethod()) : nullptr;
        if (!pBio) {
            if (pSsl) {
                SSL_free(pSsl);
            }
            for (X509_NAME* p : vCaNames) X509_NAME_free(p);
            c.CloseNow();
            if (strError.empty()) {
                strError = "cannot create the TLS connection: " + TakeOpenSslErrors("out of memory");
            }
            r.SetError(FormatString("TLS connection from %s port %d refused: %s", strPeer.c_str(), nPeerPort, strError.c_str()));
            return false;
        }
        BIO_set_data(pBio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
        SSL_set_bio(pSsl, pBio, pBio);
        c.m_pHandshakeSsl = pSsl;
        c.m_vHandshakeCaNames.swap(vCaNames);
        c.m_bHandshakeRequire = bRequire;
        c.m_bTls = true;
        c.UpdateAddresses();
        return true;
    }
    c.m_bConnected = true;
    c.UpdateAddresses();
    return true;
}

bool Socket::AcceptNextConnection(uint32_t nMaxWaitMs, Socket& connection)
{
    SocketImpl& r = *m_pImpl;
    if (!AcceptConnectionWithoutHandshake(nMaxWaitMs, connection)) {
        return false;
    }
    SocketImpl& c = *connection.m_pImpl;
    if (!c.m_pHandshakeSsl) {
        return true;
    }
    // The listening socket's stop ends the handshake too.
    std::string strError;
    if (!c.FinishServerHandshake(r, r.Deadline(kConnectWaitMs), strError)) {
        r.SetError(strError);
        return false;
    }
    const std::string strSuite = SuiteName(c.m_pSsl);
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_strCipherSuite = strSuite;
    return true;
}

bool Socket::RunServerHandshake(uint32_t nMaxWaitMs)
{
    SocketImpl& c = *m_pImpl;
    if (!c.m_pHandshakeSsl) {
        if (c.m_fd < 0 || !c.m_bConnected) {
            c.SetError("Handshake: the socket holds no accepted connection");
            return false;
        }
        return true;  // a plain connection, or one whose handshake has run
    }
    std::string strError;
    if (!c.FinishServerHandshake(c, c.Deadline(nMaxWaitMs), strError)) {
        c.SetError(strError);
        return false;
    }
    return true;
}

void Socket::Stop()
{
    m_pImpl->m_bStop.store(true);
    uint64_t nOne = 1;
    if (m_pImpl->m_wakeFd >= 0 && ::write(m_pImpl->m_wakeFd, &nOne, sizeof(nOne)) < 0) {
        // the counter is already signalled
    }
}

bool Socket::IsStopped() const
{
    return m_pImpl->m_bStop.load();
}

void Socket::SetSslAllowedCiphers(const DcsString& dsCipherList)
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_strCipherList = ToUTF8(dsCipherList);
    m_pImpl->InvalidateServerContextLocked();
}

DcsString Socket::GetSslAllowedCiphers() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return DcsString(m_pImpl->m_strCipherList.c_str());
}

DcsString Socket::GetTlsCipherSuite() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return DcsString(m_pImpl->m_strCipherSuite.c_str());
}

bool Socket::IsSsl() const
{
    {
        std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
        if (m_pImpl->m_bTlsServer) {
            return true;  // a listening socket: another thread may ask while it accepts
        }
    }
    return m_pImpl->m_bTls && m_pImpl->m_bConnected;
}

bool Socket::SetSslClientCert(const Certificate& cert)
{
    if (cert.IsEmpty() || !cert.HasPrivateKey()) {
        m_pImpl->SetError(cert.IsEmpty() ? "No certificate given" : "The certificate has no private key");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_clientCert = cert;
    return true;
}

bool Socket::InitSslServer(const Certificate& cert)
{
    SocketImpl& r = *m_pImpl;
    if (cert.IsEmpty() || !cert.HasPrivateKey()) {
        r.SetError(cert.IsEmpty() ? "No certificate given" : "The certificate has no private key");
        return false;
    }
    std::lock_guard<std::mutex> lock(r.m_mutex);
    Certificate previous = r.m_serverCert;
    r.m_serverCert = cert;
    r.InvalidateServerContextLocked();
    std::string strError;
    if (!r.ServerContextLocked(strError)) {
        r.m_serverCert = previous;
        r.m_strLastError = strError;
        return false;
    }
    r.m_bTlsServer = true;
    return true;
}

void Socket::SetRequireSslClientCert(bool bRequire)
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_bRequireClientCert = bRequire;
    m_pImpl->InvalidateServerContextLocked();
}

bool Socket::GetRequireSslClientCert() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_bRequireClientCert;
}

bool Socket::AddSslAcceptableClientCaDn(const DcsString& dsDistinguishedName)
{
    InitOpenSsl();
    std::string strError;
    X509_NAME* pName = TextToName(ToUTF8(dsDistinguishedName), strError);
    if (!pName) {
        m_pImpl->SetError("Not a distinguished name: " + strError);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_vCaNames.push_back(pName);
    m_pImpl->InvalidateServerContextLocked();
    return true;
}

void Socket::SetSslClientRootCa(const Certificate& root)
{
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_bOwnClientRoot = true;
    m_pImpl->m_clientRoot = root;
    m_pImpl->InvalidateServerContextLocked();
}

bool Socket::GetPeerCertificate(Certificate& cert) const
{
    Certificate::CertificateImpl& out = CertificateAccess::Record(cert);
    out.Clear();
    const SocketImpl& r = *m_pImpl;
    X509* pPeer = r.m_pSsl ? SSL_get1_peer_certificate(r.m_pSsl) : nullptr;
    if (!pPeer) {
        return false;
    }
    STACK_OF(X509)* pChain = sk_X509_new_null();
    STACK_OF(X509)* pSent = SSL_get_peer_cert_chain(r.m_pSsl);
    for (int i = 0; pChain && pSent && i < sk_X509_num(pSent); ++i) {
        X509* p = sk_X509_value(pSent, i);
        if (X509_cmp(p, pPeer) != 0 && X509_up_ref(p) && !sk_X509_push(pChain, p)) {
            X509_free(p);
        }
    }
    out.Set(pPeer, nullptr, pChain);
    return true;
}

}  // namespace Network
}  // namespace ZORVA
