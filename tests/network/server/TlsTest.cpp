// The server over TLS against echoscu: a certificate picked by common name from a PFX
// file, a required client certificate (verified against the trusted roots), an
// anonymous client refused unless certificates are not required, and a start refused
// while the last certificate could not be set.
#include <chrono>
#include <thread>

#include "ServerTestSupport.h"
#include "network/transport/TlsTestFiles.h"

using namespace ServerTest;

namespace TlsTest {

// pCertificate: the client's key and certificate ("client": signed by the trusted test
// CA, "untrusted": by a CA nobody trusts), or null for none.
ToolResult EchoOverTls(const TransportTest::TlsFiles& files, int32_t nPort, const char* pCertificate)
{
    std::vector<std::string> v = {"echoscu", "-to", "10", "-aet", "CLIENT", "-aec", "SERVER"};
    if (pCertificate != nullptr) {
        v.insert(v.end(), {"+tls", files.Path((std::string(pCertificate) + ".key").c_str()),
                           files.Path((std::string(pCertificate) + ".pem").c_str())});
    } else {
        v.push_back("+tla");
    }
    v.insert(v.end(), {"+cf", files.Path("ca.pem"), "127.0.0.1", std::to_string(nPort)});
    return RunTool(v, 20);
}

// A TLS server with the test certificate, client certificates required.
bool StartTlsServer(RunningServer& s, const TransportTest::TlsFiles& files)
{
    ErrorLog errorlog;
    s.server.SetTLSClientCertificateRequired(true);
    if (!s.server.SetSslCertificate(DcsString(files.Path("two.p12").c_str()), DcsString("test-only"),
                                    DcsString("zorva-a"), errorlog)) {
        ADD_FAILURE() << Text(errorlog.GetErrorLog());
        return false;
    }
    return s.Start();
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace TlsTest

TEST(ServerTls, CertificateFailuresAreReportedAndBlockTheStart)
{
    ZORVA_REQUIRE_TLS_FILES();
    RunningServer s;
    ErrorLog errorlog;
    EXPECT_FALSE(s.server.SetSslCertificate(DcsString(files.Path("two.p12").c_str()), DcsString("wrong"),
                                            DcsString("zorva-a"), errorlog));
    EXPECT_TRUE(Contains(Text(errorlog.GetErrorLog()), "Error Loading PFX file: ")) << Text(errorlog.GetErrorLog());
    errorlog.FreeMemory();
    EXPECT_FALSE(s.server.SetSslCertificate(DcsString(files.Path("two.p12").c_str()), DcsString("test-only"),
                                            DcsString("nobody"), errorlog));
    EXPECT_TRUE(Contains(Text(errorlog.GetErrorLog()), "Error finding CN: ")) << Text(errorlog.GetErrorLog());
    EXPECT_TRUE(ServerLog(s.server).empty());  // the messages go to the caller's log
    EXPECT_FALSE(s.Start());
    EXPECT_TRUE(s.server.IsIdle());
    // A certificate that sets lets the server start.
    errorlog.FreeMemory();
    EXPECT_TRUE(s.server.SetSslCertificate(DcsString(files.Path("two.p12").c_str()), DcsString("test-only"),
                                           DcsString("zorva-a"), errorlog))
        << Text(errorlog.GetErrorLog());
    EXPECT_TRUE(s.server.IsUsingSsl());
    EXPECT_TRUE(s.Start()) << ServerLog(s.server);
}

TEST(ServerTls, EchoscuWithAndWithoutClientCertificate)
{
    ZORVA_REQUIRE_TLS_FILES();
    struct Case {
        bool bRequired;
        const char* pCertificate;
        bool bAnswered;
    };
    const std::vector<Case> vCases = {{true, "client", true},   {true, nullptr, false},     {true, "untrusted", false},
                                      {false, nullptr, true},   {false, "client", true}};
    for (const Case& c : vCases) {
        SCOPED_TRACE(std::string(c.bRequired ? "required" : "optional") + ", client certificate " +
                     (c.pCertificate != nullptr ? c.pCertificate : "none"));
        RunningServer s;
        s.server.SetTLSClientCertificateRequired(c.bRequired);
        ErrorLog errorlog;
        ASSERT_TRUE(s.server.SetSslCertificate(DcsString(files.Path("two.p12").c_str()), DcsString("test-only"),
                                               DcsString("zorva-a"), errorlog))
            << Text(errorlog.GetErrorLog());
        ASSERT_TRUE(s.Start()) << ServerLog(s.server);
        const ToolResult r = TlsTest::EchoOverTls(files, s.nPort, c.pCertificate);
        EXPECT_EQ(r.nExit == 0, c.bAnswered) << r.strOutput;
        EXPECT_EQ(s.receiver.Count("echo"), c.bAnswered ? 1u : 0u);
        if (c.bAnswered) {
            EXPECT_FALSE(Text(s.server.GetTlsCipherSuite()).empty());
        } else {
            // The refused handshake is logged with the session it had.
            const std::string strLog = ServerLog(s.server);
            EXPECT_TRUE(Contains(strLog, "TLS connection from 127.0.0.1 port")) << strLog;
        }
    }
}

TEST(ServerTls, PeersThatStallTheirHandshakeHoldUpNoOtherClient)
{
    ZORVA_REQUIRE_TLS_FILES();
    RunningServer s;
    ASSERT_TRUE(TlsTest::StartTlsServer(s, files)) << ServerLog(s.server);
    // Two peers open TCP connections and never start TLS; a handshake on the accepting
    // thread would hold every later connection up to its handshake wait each.
    RawPeer silent1, silent2;
    ASSERT_TRUE(silent1.Connect(s.nPort));
    ASSERT_TRUE(silent2.Connect(s.nPort));
    const auto start = std::chrono::steady_clock::now();
    const ToolResult r = TlsTest::EchoOverTls(files, s.nPort, "client");
    const long long nElapsed = TlsTest::MillisecondsSince(start);
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    EXPECT_LT(nElapsed, 1500) << "the echo waited behind the silent peers";
    EXPECT_EQ(s.receiver.Count("echo"), 1u);
    // The silent peers still hold their sessions, waiting within the ARTIM time.
    EXPECT_TRUE(silent1.socket.IsConnected());
    EXPECT_TRUE(silent2.socket.IsConnected());
}

TEST(ServerTls, AStalledHandshakeIsDroppedAtTheArtimTime)
{
    ZORVA_REQUIRE_TLS_FILES();
    struct Case {
        const char* pName;
        Bytes vSent;  // what the peer sends before it stalls
    };
    // The first bytes of a TLS record header of a ClientHello.
    const std::vector<Case> vCases = {{"nothing sent", {}}, {"half a ClientHello header", {0x16, 0x03, 0x01}}};
    for (const Case& c : vCases) {
        SCOPED_TRACE(c.pName);
        RunningServer s;
        ASSERT_TRUE(s.server.SetArtimTimeoutInMilliseconds(400));
        ASSERT_TRUE(TlsTest::StartTlsServer(s, files)) << ServerLog(s.server);
        RawPeer peer;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(peer.Connect(s.nPort));
        if (!c.vSent.empty()) {
            ASSERT_TRUE(peer.SendBytes(c.vSent));
        }
        EXPECT_TRUE(peer.WaitForClose(10000));
        const long long nElapsed = TlsTest::MillisecondsSince(start);
        EXPECT_GE(nElapsed, 350);
        // Well before the socket layer's own handshake wait of 2 s.
        EXPECT_LT(nElapsed, 1500);
        // The session logs the refusal as it ends, which may come just after the close
        // the peer saw.
        std::string strLog = ServerLog(s.server);
        for (int nTry = 0; nTry < 100 && !Contains(strLog, "TLS connection from 127.0.0.1 port"); ++nTry) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            strLog = ServerLog(s.server);
        }
        EXPECT_TRUE(Contains(strLog, "Session ")) << strLog;
        EXPECT_TRUE(Contains(strLog, "TLS connection from 127.0.0.1 port")) << strLog;
        EXPECT_EQ(s.receiver.Count("connected"), 0u);
        // The server still answers.
        const ToolResult r = TlsTest::EchoOverTls(files, s.nPort, "client");
        EXPECT_EQ(r.nExit, 0) << r.strOutput;
    }
}
