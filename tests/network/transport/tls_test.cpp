// TLS against the openssl tool as the peer (s_server for the client side, s_client for
// the server side) and between the toolkit's own client and server on two threads:
// versions, suites, the checks of chains, names, validity and client certificates,
// the certificate chosen by common name, and sends that resume over TLS.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TlsTestFiles.h"
#include "network/transport/Certificate.h"

using namespace TransportTest;
using ZORVA::Network::Certificate;
using ZORVA::Network::CertificateStore;

namespace tls_test {

// The port in s_server's "ACCEPT 127.0.0.1:PORT" or "ACCEPT [::1]:PORT" line.
int32_t AcceptedPort(const std::string& strOutput)
{
    size_t nAt = strOutput.find("ACCEPT ");
    size_t nEnd = nAt == std::string::npos ? nAt : strOutput.find('\n', nAt);
    if (nEnd == std::string::npos) {
        return 0;
    }
    size_t nColon = strOutput.rfind(':', nEnd);
    return nColon == std::string::npos || nColon < nAt ? 0 : std::atoi(strOutput.c_str() + nColon + 1);
}

// s_server on the loopback address of strHost with the certificate (NAME.pem, NAME.key),
// answering each line reversed; the port it listens on, 0 when it did not start.
int32_t StartServerPeer(PeerProcess& peer, const TlsFiles& files, const std::string& strHost, const std::string& strCert,
                        const std::vector<std::string>& vExtra, const std::string& strOutput)
{
    std::vector<std::string> vArgs = {"openssl", "s_server", "-accept",
                                      strHost == "::1" ? "[::1]:0" : "127.0.0.1:0",
                                      "-cert", files.Path((strCert + ".pem").c_str()),
                                      "-key", files.Path((strCert + ".key").c_str()),
                                      "-CAfile", files.Path("ca.pem"), "-naccept", "1", "-rev"};
    vArgs.insert(vArgs.end(), vExtra.begin(), vExtra.end());
    if (!peer.Start(vArgs, files.Path(strOutput.c_str())) || !peer.WaitForText("ACCEPT")) {
        ADD_FAILURE() << "s_server did not start:\n" << peer.Output();
        return 0;
    }
    return AcceptedPort(peer.Output());
}

// Sends a line and expects it back reversed; false with the receive's reason.
bool ExchangeLine(Socket& socket, std::string& strError)
{
    const std::string strLine = "hello\n";
    size_t nSent = 0;
    if (!socket.SendBytes(strLine.data(), strLine.size(), nSent)) {
        strError = Text(socket.GetLastErrorText());
        return false;
    }
    MemoryBuffer buffer;
    if (!socket.ReceiveBytesN(6, buffer)) {
        strError = Text(socket.GetLastErrorText());
        return false;
    }
    std::string strReply(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
    strError = strReply == "olleh\n" ? "" : "unexpected reply " + strReply;
    return strError.empty();
}

const std::vector<std::string> kTls11Only = {"-tls1_1", "-cipher", "DEFAULT:@SECLEVEL=0"};

}  // namespace tls_test

TEST(TransportTls, TheClientConnectsToAnOpenSslServerOrRefusesWithAReason)
{
    ZORVA_REQUIRE_TLS_FILES();
    struct Case {
        const char* strName;
        const char* strHost;  // what the client connects to
        const char* strCert;  // the server's certificate
        std::vector<std::string> vServerArgs;
        const char* strCiphers;     // null: the default list
        const char* strClientCert;  // null: none
        bool bConnects;
        const char* strExpected;       // the suite, or a part of the reason
        const char* strExchangeError;  // null: the exchange works
    };
    const std::vector<Case> cases = {
        {"TLS 1.3", "127.0.0.1", "server", {}, nullptr, nullptr, true, "TLS_AES_256_GCM_SHA384", nullptr},
        {"TLS 1.3 over IPv6", "::1", "server", {}, nullptr, nullptr, true, "TLS_AES_256_GCM_SHA384", nullptr},
        {"TLS 1.3 by host name", "localhost", "server", {}, nullptr, nullptr, true, "TLS_AES_256_GCM_SHA384", nullptr},
        {"TLS 1.3, one suite allowed", "127.0.0.1", "server", {}, "TLS_CHACHA20_POLY1305_SHA256", nullptr, true,
         "TLS_CHACHA20_POLY1305_SHA256", nullptr},
        {"TLS 1.2", "127.0.0.1", "server", {"-tls1_2"}, nullptr, nullptr, true,
         "TLS_ECDHE_ECDSA_WITH_AES_256_GCM_SHA384", nullptr},
        {"TLS 1.2, a suite by its standard name", "127.0.0.1", "server", {"-tls1_2"},
         "TLS_AES_256_GCM_SHA384,TLS_ECDHE_ECDSA_WITH_AES_128_GCM_SHA256", nullptr, true,
         "TLS_ECDHE_ECDSA_WITH_AES_128_GCM_SHA256", nullptr},
        {"TLS 1.2, a suite by OpenSSL's name", "127.0.0.1", "server", {"-tls1_2"}, "ECDHE-ECDSA-CHACHA20-POLY1305",
         nullptr, true, "TLS_ECDHE_ECDSA_WITH_CHACHA20_POLY1305_SHA256", nullptr},
        {"an intermediate CA sent along", "127.0.0.1", "chained", {"-cert_chain", TlsTestFiles().Path("inter.pem")},
         nullptr, nullptr, true, "TLS_AES_256_GCM_SHA384", nullptr},
        {"client certificate required and given", "127.0.0.1", "server", {"-Verify", "1"}, nullptr,
         "client-bundle.pem", true, "TLS_AES_256_GCM_SHA384", nullptr},
        // TLS 1.3 finishes the client's handshake before the server judges its certificate.
        {"client certificate required and missing, TLS 1.3", "127.0.0.1", "server", {"-Verify", "1"}, nullptr, nullptr,
         true, "TLS_AES_256_GCM_SHA384", "certificate required"},
        {"client certificate required and missing, TLS 1.2", "127.0.0.1", "server", {"-Verify", "1", "-tls1_2"},
         nullptr, nullptr, false, "alert handshake failure", nullptr},
        {"TLS 1.1 only", "127.0.0.1", "server", tls_test::kTls11Only, nullptr, nullptr, false, "protocol", nullptr},
        {"a CA nobody trusts", "127.0.0.1", "untrusted", {}, nullptr, nullptr, false,
         "unable to get local issuer certificate", nullptr},
        {"another name, by address", "127.0.0.1", "wrong", {}, nullptr, nullptr, false, "IP address mismatch", nullptr},
        {"another name, by host name", "localhost", "wrong", {}, nullptr, nullptr, false, "hostname mismatch", nullptr},
        {"expired", "127.0.0.1", "expired", {}, nullptr, nullptr, false, "certificate has expired", nullptr},
        {"no suite in common", "127.0.0.1", "server", {"-tls1_3", "-ciphersuites", "TLS_AES_256_GCM_SHA384"},
         "TLS_AES_128_GCM_SHA256", nullptr, false, "handshake failure", nullptr},
        // Naming suites changes nothing else: the key stays too short for the client.
        {"a short server key, suites by standard name", "127.0.0.1", "weak", {"-tls1_2", "-cipher", "DEFAULT:@SECLEVEL=0"},
         "TLS_ECDHE_RSA_WITH_AES_128_GCM_SHA256", nullptr, false, "too weak", nullptr},
        {"no suite known", "127.0.0.1", "server", {}, "NO-SUCH-SUITE", nullptr, false,
         "No TLS 1.2 suite of the allowed cipher list \"NO-SUCH-SUITE\" is known", nullptr},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PeerProcess peer;
        const std::string strOutput = "s_server-" + std::to_string(nCase++) + ".txt";
        const int32_t nPort = tls_test::StartServerPeer(peer, files, c.strHost, c.strCert, c.vServerArgs, strOutput);
        ASSERT_GT(nPort, 0) << peer.Output();
        Socket client;
        if (c.strCiphers) {
            client.SetSslAllowedCiphers(c.strCiphers);
            EXPECT_EQ(Text(client.GetSslAllowedCiphers()), c.strCiphers);
        }
        if (c.strClientCert) {
            Certificate cert;
            ASSERT_TRUE(cert.LoadFromFile(files.Path(c.strClientCert).c_str()));
            ASSERT_TRUE(client.SetSslClientCert(cert)) << Text(client.GetLastErrorText());
        }
        const bool bConnected = client.Connect(c.strHost, nPort, true, Socket::kConnectWaitMs);
        EXPECT_EQ(bConnected, c.bConnects) << Text(client.GetLastErrorText()) << "\n" << peer.Output();
        if (bConnected) {
            EXPECT_TRUE(client.IsSsl());
            EXPECT_EQ(Text(client.GetTlsCipherSuite()), c.strExpected);
            Certificate server;
            ASSERT_TRUE(client.GetPeerCertificate(server));
            EXPECT_EQ(Text(server.GetSubjectCN()), "localhost");
            EXPECT_FALSE(server.HasPrivateKey());
            std::string strError;
            const bool bExchanged = tls_test::ExchangeLine(client, strError);
            if (c.strExchangeError) {
                EXPECT_FALSE(bExchanged);
                EXPECT_NE(strError.find(c.strExchangeError), std::string::npos) << strError;
                EXPECT_FALSE(client.IsConnected());
            } else {
                EXPECT_TRUE(bExchanged) << strError << "\n" << peer.Output();
            }
            if (c.strClientCert) {
                EXPECT_TRUE(peer.WaitForText("zorva-client", 2000)) << peer.Output();
            }
            client.Close(Socket::kConnectWaitMs);
        } else {
            EXPECT_FALSE(client.IsConnected());
            EXPECT_FALSE(client.IsSsl());
            EXPECT_EQ(Text(client.GetTlsCipherSuite()), "");
            EXPECT_NE(Text(client.GetLastErrorText()).find(c.strExpected), std::string::npos)
                << Text(client.GetLastErrorText());
            EXPECT_NE(Text(client.GetLastErrorText()).find("TLS connection to"), std::string::npos);
        }
    }
}

TEST(TransportTls, TheServerAcceptsOpenSslClientsOrRefusesThemWithAReason)
{
    ZORVA_REQUIRE_TLS_FILES();
    Certificate ca;
    ASSERT_TRUE(ca.LoadFromFile(files.Path("ca.pem").c_str()));
    struct Case {
        const char* strName;
        const char* strServerCert;  // a PEM bundle, or the common name of a certificate of two.p12
        bool bRequire;
        const char* strCaName;  // an acceptable CA name, or null
        std::vector<std::string> vClientArgs;
        bool bAccepted;
        const char* strExpected;    // the suite, or a part of the reason
        const char* strPeerOutput;  // a part of s_client's output, or null
    };
    const std::string strRoot = Text(ca.GetSubjectDN());
    auto clientCert = [&](const char* strName) {
        return std::vector<std::string>{"-cert", files.Path((std::string(strName) + ".pem").c_str()), "-key",
                                        files.Path((std::string(strName) + ".key").c_str())};
    };
    const std::vector<Case> cases = {
        {"TLS 1.3", "server-bundle.pem", false, nullptr, {}, true, "TLS_AES_256_GCM_SHA384", "Verification: OK"},
        {"TLS 1.2", "server-bundle.pem", false, nullptr, {"-tls1_2"}, true, "TLS_ECDHE_ECDSA_WITH_AES_256_GCM_SHA384",
         "Verification: OK"},
        {"TLS 1.1 only", "server-bundle.pem", false, nullptr, tls_test::kTls11Only, false, "unsupported protocol", nullptr},
        {"an intermediate CA sent along", "chained-full.pem", false, nullptr, {}, true, "TLS_AES_256_GCM_SHA384",
         "Verification: OK"},
        {"the certificate of CN zorva-a", "zorva-a", false, nullptr, {}, true, "TLS_AES_256_GCM_SHA384", "CN = zorva-a"},
        {"the certificate of CN zorva-b", "zorva-b", false, nullptr, {}, true, "TLS_AES_256_GCM_SHA384", "CN = zorva-b"},
        {"client certificate required and given", "server-bundle.pem", true, nullptr, clientCert("client"), true,
         "TLS_AES_256_GCM_SHA384", nullptr},
        {"client certificate required and missing", "server-bundle.pem", true, nullptr, {}, false,
         "peer did not return a certificate", nullptr},
        {"client certificate required and missing, TLS 1.2", "server-bundle.pem", true, nullptr, {"-tls1_2"}, false,
         "peer did not return a certificate", nullptr},
        {"client certificate of a CA nobody trusts", "server-bundle.pem", true, nullptr, clientCert("untrusted"), false,
         "certificate verify failed", nullptr},
        {"expired client certificate", "server-bundle.pem", true, nullptr, clientCert("expired"), false,
         "certificate has expired", nullptr},
        {"client certificate of an acceptable CA", "server-bundle.pem", true, strRoot.c_str(), clientCert("client"),
         true, "TLS_AES_256_GCM_SHA384", "Zorva Test CA"},
        {"client certificate of another CA than the acceptable one", "server-bundle.pem", true, "CN=Other Test CA",
         clientCert("client"), false, "not issued by an acceptable CA", nullptr},
    };
    CertificateStore store;
    ASSERT_TRUE(store.LoadPfxFile(files.Path("two.p12").c_str(), "test-only")) << Text(store.GetLastErrorText());
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Certificate cert;
        if (std::string(c.strServerCert).find('.') != std::string::npos) {
            ASSERT_TRUE(cert.LoadFromFile(files.Path(c.strServerCert).c_str())) << Text(cert.GetLastErrorText());
        } else {
            ASSERT_TRUE(store.FindCertBySubjectCN(c.strServerCert, cert)) << Text(store.GetLastErrorText());
        }
        Socket listener, connection;
        listener.SetLocalBindAddress("127.0.0.1");
        ASSERT_TRUE(listener.BindAndListen(0));
        ASSERT_TRUE(listener.InitSslServer(cert)) << Text(listener.GetLastErrorText());
        EXPECT_TRUE(listener.IsSsl());
        listener.SetRequireSslClientCert(c.bRequire);
        if (c.strCaName) {
            ASSERT_TRUE(listener.AddSslAcceptableClientCaDn(c.strCaName)) << Text(listener.GetLastErrorText());
        }
        std::atomic<bool> bAccepted{false};
        std::thread acceptor([&] { bAccepted = listener.AcceptNextConnection(5000, connection); });
        PeerProcess peer;
        std::vector<std::string> vArgs = {"openssl", "s_client", "-connect",
                                          "127.0.0.1:" + std::to_string(listener.GetLocalPort()),
                                          "-CAfile", files.Path("ca.pem"), "-verify_return_error",
                                          "-verify_hostname", "localhost"};
        vArgs.insert(vArgs.end(), c.vClientArgs.begin(), c.vClientArgs.end());
        const std::string strOutput = "s_client-" + std::to_string(nCase++) + ".txt";
        EXPECT_TRUE(peer.Start(vArgs, files.Path(strOutput.c_str())));
        acceptor.join();
        EXPECT_EQ(bAccepted.load(), c.bAccepted) << Text(listener.GetLastErrorText()) << "\n" << peer.Output();
        if (bAccepted) {
            EXPECT_TRUE(connection.IsSsl());
            EXPECT_EQ(Text(connection.GetTlsCipherSuite()), c.strExpected);
            EXPECT_EQ(Text(listener.GetTlsCipherSuite()), c.strExpected);
            Certificate peerCert;
            EXPECT_EQ(connection.GetPeerCertificate(peerCert), c.bRequire);
            if (c.bRequire) {
                EXPECT_EQ(Text(peerCert.GetSubjectCN()), "zorva-client");
            }
            connection.Close(Socket::kConnectWaitMs);  // s_client ends when the server leaves
        }
        EXPECT_TRUE(peer.WaitExit());
        if (!bAccepted) {
            EXPECT_FALSE(connection.IsConnected());
            EXPECT_NE(Text(listener.GetLastErrorText()).find(c.strExpected), std::string::npos)
                << Text(listener.GetLastErrorText());
            EXPECT_NE(Text(listener.GetLastErrorText()).find("TLS connection from 127.0.0.1 port"), std::string::npos);
        }
        if (c.strPeerOutput) {
            EXPECT_NE(peer.Output().find(c.strPeerOutput), std::string::npos) << peer.Output();
        }
    }
}

TEST(TransportTls, TheServerRefusesCertificatesAndNamesItCannotUse)
{
    ZORVA_REQUIRE_TLS_FILES();
    Socket listener;
    Certificate none, noKey, full;
    EXPECT_FALSE(listener.InitSslServer(none));
    ASSERT_TRUE(noKey.LoadFromFile(files.Path("server.pem").c_str()));
    EXPECT_FALSE(listener.InitSslServer(noKey));
    EXPECT_NE(Text(listener.GetLastErrorText()).find("no private key"), std::string::npos);
    EXPECT_FALSE(listener.IsSsl());
    Socket client;
    EXPECT_FALSE(client.SetSslClientCert(noKey));

    // A cipher list OpenSSL cannot use is refused when the server is set up.
    ASSERT_TRUE(full.LoadFromFile(files.Path("server-bundle.pem").c_str()));
    listener.SetSslAllowedCiphers("NO-SUCH-SUITE");
    EXPECT_FALSE(listener.InitSslServer(full));
    EXPECT_NE(Text(listener.GetLastErrorText()).find("NO-SUCH-SUITE"), std::string::npos);
    listener.SetSslAllowedCiphers(Socket::kDefaultCipherList);
    EXPECT_TRUE(listener.InitSslServer(full));

    for (const char* strBad : {"", "garbage", "CN=#0403", "CN=a\\zz", "CN=\"quoted\"", "=value", "NOSUCHTYPE=x"}) {
        SCOPED_TRACE(strBad);
        EXPECT_FALSE(listener.AddSslAcceptableClientCaDn(strBad));
        EXPECT_NE(Text(listener.GetLastErrorText()).find("Not a distinguished name"), std::string::npos);
    }
    EXPECT_TRUE(listener.AddSslAcceptableClientCaDn("CN=A\\2C B+OU=Unit,O=Org\\, Inc.,C=DE"));
}

TEST(TransportTls, OwnClientAndServerOnTwoThreadsWithClientCertificatesFromPkcs12)
{
    ZORVA_REQUIRE_TLS_FILES();
    CertificateStore store;
    ASSERT_TRUE(store.LoadPfxFile(files.Path("two.p12").c_str(), "test-only"));
    Certificate serverCert, clientCert;
    ASSERT_TRUE(store.FindCertBySubjectCN("zorva-b", serverCert));
    ASSERT_TRUE(store.FindCertBySubjectCN("zorva-a", clientCert));
    ZORVA::DcsString dsIssuer;
    ASSERT_TRUE(ZORVA::Network::VerifyCertificateChain(serverCert, dsIssuer, ZORVA::Network::enumPurposeTlsServer));

    Socket listener, connection, client;
    listener.SetLocalBindAddress("::1");
    ASSERT_TRUE(listener.BindAndListen(0));
    ASSERT_TRUE(listener.InitSslServer(serverCert));
    listener.SetRequireSslClientCert(true);
    ASSERT_TRUE(listener.AddSslAcceptableClientCaDn(dsIssuer));
    listener.SetMaxReadIdleMs(100);
    listener.SetMaxSendIdleMs(100);
    ASSERT_TRUE(client.SetSslClientCert(clientCert));

    const std::vector<unsigned char> data = Pattern(48u << 20, 7);
    std::atomic<bool> bAccepted{false};
    std::atomic<bool> bStartReading{false};
    std::vector<unsigned char> received;
    std::string strPeerCN;
    std::thread server([&] {
        bAccepted = listener.AcceptNextConnection(5000, connection);
        if (!bAccepted) {
            return;
        }
        Certificate peer;
        if (connection.GetPeerCertificate(peer)) {
            strPeerCN = Text(peer.GetSubjectCN());
        }
        // Reads nothing until told, then everything, then answers.
        for (int i = 0; i < 500 && !bStartReading; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        received = ReceiveAll(connection, data.size(), 500);
        const unsigned char done[3] = {'e', 'n', 'd'};
        size_t nSent = 0;
        connection.SendBytes(done, 3, nSent);
    });
    ASSERT_TRUE(client.Connect("::1", listener.GetLocalPort(), true, Socket::kConnectWaitMs)) << Text(client.GetLastErrorText());
    client.SetMaxSendIdleMs(100);
    client.SetMaxReadIdleMs(5000);
    Certificate serverSeen;
    ASSERT_TRUE(client.GetPeerCertificate(serverSeen));
    EXPECT_EQ(Text(serverSeen.GetSubjectCN()), "zorva-b");

    // The server does not read: the send times out mid-stream, then resumes over TLS.
    size_t nSent = 0;
    EXPECT_FALSE(client.SendBytes(data.data(), data.size(), nSent));
    EXPECT_LT(nSent, data.size());
    EXPECT_TRUE(client.IsConnected());
    bStartReading = true;
    bool bDone = false;
    for (int nAttempt = 0; nAttempt < 200 && !bDone; ++nAttempt) {
        bDone = client.SendBytes(data.data(), data.size(), nSent);
    }
    EXPECT_TRUE(bDone) << Text(client.GetLastErrorText());
    MemoryBuffer answer;
    EXPECT_TRUE(client.ReceiveBytesN(3, answer)) << Text(client.GetLastErrorText());
    server.join();
    ASSERT_TRUE(bAccepted.load()) << Text(listener.GetLastErrorText());
    EXPECT_EQ(strPeerCN, "zorva-a");
    EXPECT_EQ(Text(client.GetTlsCipherSuite()), Text(connection.GetTlsCipherSuite()));
    EXPECT_EQ(Text(client.GetTlsCipherSuite()), "TLS_AES_256_GCM_SHA384");
    ASSERT_EQ(received.size(), data.size());
    EXPECT_TRUE(received == data);

    // The server leaves: the client's sends fail, without SIGPIPE.
    connection.Close(Socket::kConnectWaitMs);
    bool bFailed = false;
    for (int i = 0; i < 50 && !bFailed; ++i) {
        size_t n = 0;
        bFailed = !client.SendBytes(data.data(), 1 << 16, n);
        if (!bFailed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_TRUE(bFailed);
    EXPECT_FALSE(client.IsConnected());
}

TEST(TransportTls, AClientThatNeverSpeaksTlsEndsTheAcceptsHandshakeInTimeOrOnAStop)
{
    ZORVA_REQUIRE_TLS_FILES();
    Certificate cert;
    ASSERT_TRUE(cert.LoadFromFile(files.Path("server-bundle.pem").c_str()));
    Socket listener, connection;
    listener.SetLocalBindAddress("127.0.0.1");
    ASSERT_TRUE(listener.BindAndListen(0));
    ASSERT_TRUE(listener.InitSslServer(cert));

    struct Case {
        const char* strName;
        int nStopAfterMs;  // -1: no stop
        long long nAtLeastMs, nBelowMs;
        const char* strReason;
    } const cases[] = {
        {"the handshake wait passes", -1, 1900, 4000, "did not finish in time"},
        {"a stop", 100, 0, 1500, "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Socket silent;
        ASSERT_TRUE(silent.Connect("127.0.0.1", listener.GetLocalPort(), false, Socket::kConnectWaitMs));
        std::thread stopper([&] {
            if (c.nStopAfterMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.nStopAfterMs));
                listener.Stop();
            }
        });
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(listener.AcceptNextConnection(5000, connection));
        const long long nElapsed = MsSince(start);
        stopper.join();
        EXPECT_GE(nElapsed, c.nAtLeastMs);
        EXPECT_LT(nElapsed, c.nBelowMs);
        EXPECT_NE(Text(listener.GetLastErrorText()).find(c.strReason), std::string::npos) << Text(listener.GetLastErrorText());
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST(TransportTls, AnAcceptWithoutHandshakeLeavesTheHandshakeToTheConnectionsOwnWait)
{
    ZORVA_REQUIRE_TLS_FILES();
    Certificate cert, clientCert;
    ASSERT_TRUE(cert.LoadFromFile(files.Path("server-bundle.pem").c_str()));
    ASSERT_TRUE(clientCert.LoadFromFile(files.Path("client-bundle.pem").c_str()));
    Socket listener;
    listener.SetLocalBindAddress("127.0.0.1");
    ASSERT_TRUE(listener.BindAndListen(0));
    ASSERT_TRUE(listener.InitSslServer(cert));
    listener.SetRequireSslClientCert(true);

    // A peer that never speaks TLS: the accept returns at once, the connection's own
    // wait or stop ends its handshake.
    struct Case {
        const char* strName;
        int nStopAfterMs;  // -1: no stop
        uint32_t nWaitMs;
        long long nAtLeastMs, nBelowMs;
        const char* strReason;
    } const cases[] = {
        {"the handshake wait passes", -1, 300, 250, 1500, "did not finish in time"},
        {"a stop of the connection", 100, 5000, 0, 1500, "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Socket silent, connection;
        ASSERT_TRUE(silent.Connect("127.0.0.1", listener.GetLocalPort(), false, Socket::kConnectWaitMs));
        Clock::time_point start = Clock::now();
        ASSERT_TRUE(listener.AcceptConnectionWithoutHandshake(5000, connection)) << Text(listener.GetLastErrorText());
        EXPECT_LT(MsSince(start), 1000);
        EXPECT_EQ(Text(connection.GetRemoteIpAddress()), "127.0.0.1");
        // Nothing moves before the handshake.
        EXPECT_FALSE(connection.IsConnected());
        MemoryBuffer buffer;
        EXPECT_FALSE(connection.ReceiveBytesN(1, buffer));
        std::thread stopper([&] {
            if (c.nStopAfterMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.nStopAfterMs));
                connection.Stop();
            }
        });
        start = Clock::now();
        EXPECT_FALSE(connection.RunServerHandshake(c.nWaitMs));
        const long long nElapsed = MsSince(start);
        stopper.join();
        EXPECT_GE(nElapsed, c.nAtLeastMs);
        EXPECT_LT(nElapsed, c.nBelowMs);
        const std::string strError = Text(connection.GetLastErrorText());
        EXPECT_NE(strError.find(c.strReason), std::string::npos) << strError;
        EXPECT_NE(strError.find("TLS connection from 127.0.0.1 port"), std::string::npos) << strError;
        EXPECT_FALSE(connection.IsConnected());
    }

    // Clients that shake hands: the required client certificate is still checked.
    for (bool bWithCertificate : {true, false}) {
        SCOPED_TRACE(bWithCertificate ? "with a client certificate" : "without a client certificate");
        Socket client, connection;
        if (bWithCertificate) {
            ASSERT_TRUE(client.SetSslClientCert(clientCert));
        }
        std::atomic<bool> bConnected{false};
        std::thread connector([&] { bConnected = client.Connect("127.0.0.1", listener.GetLocalPort(), true, 5000); });
        const bool bAccepted = listener.AcceptConnectionWithoutHandshake(5000, connection);
        const bool bShaken = bAccepted && connection.RunServerHandshake(5000);
        connector.join();
        ASSERT_TRUE(bAccepted) << Text(listener.GetLastErrorText());
        EXPECT_EQ(bShaken, bWithCertificate) << Text(connection.GetLastErrorText());
        if (bWithCertificate) {
            EXPECT_TRUE(bConnected.load()) << Text(client.GetLastErrorText());
            EXPECT_TRUE(connection.IsSsl());
            EXPECT_EQ(Text(connection.GetTlsCipherSuite()), "TLS_AES_256_GCM_SHA384");
            Certificate peerCert;
            EXPECT_TRUE(connection.GetPeerCertificate(peerCert));
            EXPECT_EQ(Text(peerCert.GetSubjectCN()), "zorva-client");
            EXPECT_TRUE(connection.RunServerHandshake(10));  // done already
            const char x = 'x';
            size_t nSent = 0;
            EXPECT_TRUE(client.SendBytes(&x, 1, nSent));
            MemoryBuffer buffer;
            ASSERT_TRUE(connection.ReceiveBytesN(1, buffer)) << Text(connection.GetLastErrorText());
            EXPECT_EQ(buffer.GetData()[0], 'x');
        } else {
            EXPECT_NE(Text(connection.GetLastErrorText()).find("peer did not return a certificate"), std::string::npos)
                << Text(connection.GetLastErrorText());
            EXPECT_FALSE(connection.IsConnected());
        }
    }
}
