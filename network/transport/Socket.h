#pragma once
// A TCP connection or listening socket of the network layer, IPv4 or IPv6, plain or
// TLS (OpenSSL, TLS 1.2 at least), for the client and the server alike.
//
// Every wait is bounded: a connect and a close by the wait they are given, a send or a
// receive by the socket's idle times (no byte moved for that long), an accept by its
// wait. Stop, from any thread, ends the wait running and every later one until the
// next Connect or BindAndListen. A wait blocks in poll(2) on the socket; nothing spins
// or sleeps.
//
// A TLS client always checks the server's certificate chain against the trust store
// of the system (see network/transport/Certificate.h) and the server's name or address
// against the host it connected to. A TLS server that requires client certificates
// checks their chains the same way. No send raises SIGPIPE.
//
// One thread uses a socket at a time. The exceptions are Stop, and on a listening
// socket the settings (idle times, heartbeat, TLS settings) and the address queries,
// which another thread may call while an accept waits.

#include <cstddef>
#include <cstdint>

#include "core/DcsString.h"
#include "core/MemoryBuffer.h"

namespace ZORVA {
namespace Network {

class Certificate;

class Socket {
public:
    class SocketImpl;

    // Waits of the toolkit's sockets, in milliseconds.
    static constexpr uint32_t kConnectWaitMs = 2000;  // connect, the TLS handshake of an accept, close
    static constexpr uint32_t kAcceptWaitMs = 1000;
    static constexpr uint32_t kDefaultIdleMs = 1000;  // read and send idle times of a new socket
    static constexpr int32_t kListenBacklog = 5;
    // The system's largest backlog (SOMAXCONN): the one of a server's listening socket.
    static const int32_t kMaximumListenBacklog;

    // The allowed cipher list of a new socket: the three TLS 1.3 suites.
    static const char* const kDefaultCipherList;

    Socket();
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // ---- Connections ----------------------------------------------------------------
    // Connects to dsHost (an IPv4 or IPv6 address or a host name) on nPort within
    // nMaxWaitMs, first closing a connection the socket holds; with bTls, the TLS
    // handshake too, within the same wait. False with GetLastErrorText.
    bool Connect(const DcsString& dsHost, int32_t nPort, bool bTls, uint32_t nMaxWaitMs);
    // Closes the connection or the listening socket (a TLS connection first says
    // goodbye to the peer, waiting at most nMaxWaitMs). True: the socket is closed.
    bool Close(uint32_t nMaxWaitMs);
    // True while the connection is up: false once the socket is closed, the peer has
    // closed its side and every byte it sent has been read, or the connection failed.
    bool IsConnected() const;
    bool IsListening() const;

    // The local address of the next Connect or BindAndListen ("" lets the system
    // choose for a connect and listens on every IPv4 address; give "::" or "::1" to
    // listen on IPv6). Not checked here: a bad address fails the connect or bind.
    void SetLocalBindAddress(const DcsString& dsAddress);
    DcsString GetLocalBindAddress() const;

    // The longest a send or receive waits without a byte moving; 0 is refused (false).
    // A socket accepted from a listening socket starts with the listening socket's.
    bool SetMaxReadIdleMs(uint32_t nMs);
    uint32_t GetMaxReadIdleMs() const;
    bool SetMaxSendIdleMs(uint32_t nMs);
    uint32_t GetMaxSendIdleMs() const;

    // TCP keep-alive: after nMs without traffic the system probes the peer (every nMs,
    // rounded up to whole seconds) and drops a connection whose peer stays silent for
    // three probes; 0 turns it off (the default). For the connections made or accepted
    // afterwards.
    bool SetHeartbeatMs(uint32_t nMs);
    uint32_t GetHeartbeatMs() const;

    // ---- Data -----------------------------------------------------------------------
    // Sends bytes pData[nSent, nSize), advancing nSent by every byte that left; true
    // when nSent reaches nSize. On failure nSent tells the first unsent byte: calling
    // again with the same bytes and nSent resumes there (a TLS connection needs the
    // same bytes for the record it had begun).
    bool SendBytes(const void* pData, size_t nSize, size_t& nSent);
    // The blocks one after another as one stream of bytes, without copying them; nSent
    // counts over all of them as above.
    struct Block {
        const void* pData;
        size_t nSize;
    };
    bool SendBlocks(const Block* pBlocks, size_t nBlocks, size_t& nSent);

    // Receives exactly nCount bytes into buffer (a new block it owns). False on a
    // time-out, a stop or a lost connection; bytes that arrived before a time-out or a
    // stop are kept and come first in the next receive. The block grows with what
    // arrives: a large nCount allocates no more than has been received (doubling).
    bool ReceiveBytesN(size_t nCount, MemoryBuffer& buffer);
    // The same within nMaxWaitMs from the call, however slowly the bytes come and
    // however long a pause between them (the read idle time does not apply: what
    // arrived is kept as above): for an answer due in time.
    bool ReceiveBytesWithin(size_t nCount, MemoryBuffer& buffer, uint32_t nMaxWaitMs);
    // True when at least one byte can be received at once (without a wait). Reads what
    // is waiting into the socket's own buffer; TLS records without data do not count.
    bool PollDataAvailable();

    // ---- Addresses ------------------------------------------------------------------
    // The socket's own address and port (for a listening socket the port it really
    // listens on, also when it was given 0), and the peer's; "" and 0 when closed.
    DcsString GetLocalIpAddress() const;
    int32_t GetLocalPort() const;
    DcsString GetRemoteIpAddress() const;
    int32_t GetRemotePort() const;
    // The machine's own address: its first IPv4 address that is up and not a loopback
    // one, else "127.0.0.1".
    static DcsString GetMyIpAddress();

    DcsString GetLastErrorText() const;

    // ---- Listening ------------------------------------------------------------------
    // Binds to the local bind address and nPort (0: any free port, see GetLocalPort)
    // and listens with the backlog, first closing what the socket holds.
    bool BindAndListen(int32_t nPort, int32_t nBacklog = kListenBacklog);
    // Waits at most nMaxWaitMs for a connection and hands it to connection (which
    // first closes what it holds); on a TLS server socket the handshake runs within
    // kConnectWaitMs, and a connection whose handshake or client certificate fails is
    // closed. The connection takes the idle times, heartbeat and cipher list of this
    // socket. False with GetLastErrorText (a time-out, a stop, a failed handshake).
    bool AcceptNextConnection(uint32_t nMaxWaitMs, Socket& connection);
    // The same without the TLS handshake, which the thread serving the connection then
    // runs with RunServerHandshake: a peer slow to shake hands holds up no other
    // accept. Until then the connection sends and receives nothing.
    bool AcceptConnectionWithoutHandshake(uint32_t nMaxWaitMs, Socket& connection);
    // On a connection accepted without its handshake: runs the TLS handshake and the
    // client certificate checks within nMaxWaitMs; the connection's own Stop ends the
    // wait. A connection whose handshake or client certificate fails is closed (false
    // with GetLastErrorText). True at once on a plain connection or one already shaken
    // hands with.
    bool RunServerHandshake(uint32_t nMaxWaitMs);

    // Ends, from any thread, the wait that runs on this socket and every later one
    // until the next Connect or BindAndListen.
    void Stop();
    bool IsStopped() const;

    // ---- TLS ------------------------------------------------------------------------
    // The allowed cipher list: names separated by commas or colons. TLS 1.3 names
    // (TLS_AES_256_GCM_SHA384, ...) choose the TLS 1.3 suites; other names, OpenSSL's
    // or the standard TLS_..._WITH_... ones, choose the TLS 1.2 suites. Without names
    // of one kind, that kind keeps its default (the three TLS 1.3 suites of
    // kDefaultCipherList; ECDHE with AES-GCM or ChaCha20 for TLS 1.2). Reported back as
    // given; a list that names no suite OpenSSL knows fails the next handshake.
    void SetSslAllowedCiphers(const DcsString& dsCipherList);
    DcsString GetSslAllowedCiphers() const;
    // The standard name of the suite the connection negotiated (a listening socket:
    // that of its last accepted connection); "" without TLS.
    DcsString GetTlsCipherSuite() const;
    // A connection: whether it runs over TLS. A listening socket: whether it is a TLS
    // server.
    bool IsSsl() const;

    // Client: the certificate (with its private key) that later TLS connects present
    // when the server asks for one. False with GetLastErrorText when it has no key.
    bool SetSslClientCert(const Certificate& cert);

    // Server: makes the listening socket (before or after BindAndListen) a TLS server
    // with the certificate, its private key and its chain. False with GetLastErrorText.
    bool InitSslServer(const Certificate& cert);
    // Server: whether each connection must present a client certificate that chains to
    // a trusted root (and, when acceptable CA names are given, to one of those CAs).
    void SetRequireSslClientCert(bool bRequire);
    bool GetRequireSslClientCert() const;
    // Server: a CA name (RFC 2253 form, as Certificate::GetIssuerDN gives it) sent to
    // the clients as acceptable for their certificates. False when the text is no
    // distinguished name.
    bool AddSslAcceptableClientCaDn(const DcsString& dsDistinguishedName);
    // Server: client certificates must chain to this CA certificate alone, in place of
    // the system's trust store (which a socket uses until this is called); an empty
    // certificate admits no client certificate.
    void SetSslClientRootCa(const Certificate& root);
    // The certificate the peer presented on this TLS connection, with the certificates
    // it sent along. False when there is none.
    bool GetPeerCertificate(Certificate& cert) const;

private:
    SocketImpl* m_pImpl;
};

}  // namespace Network
}  // namespace ZORVA
