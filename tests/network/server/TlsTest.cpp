// The server over TLS against echoscu: a certificate picked by common name from a PFX
// file, a required client certificate (verified against the trusted roots), an
// anonymous client refused unless certificates are not required, and a start refused
// while the last certificate could not be set.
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
        }
    }
}
