// Which client certificates a TLS server admits, as set by its PKCS#12 file alone
// (SetSslCertificate with file and password): those that chain to the root of the
// server's own chain, and none from any other CA, not even one of the trust store
// (SSL_CERT_FILE names the test CA). The client is DCMTK's echoscu.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "TlsTestFiles.h"
#include "core/ErrorLog.h"
#include "network/server/DcsServer.h"

using namespace TransportTest;

namespace server_trust_test {

using ZORVA::ErrorLog;
using ZORVA::Network::DcsServer;

class EchoCounter : public ZORVA::Network::IReceiveCallback {
public:
    void OnReceiveDicosFileError(ErrorLog&, ZORVA::Utils::SessionData&) override {}
    void OnReceiveDicosFile(ZORVA::Utils::DicosData<ZORVA::AttributeManager>&, ErrorLog&) override {}
    void OnReceiveDicosEcho(ZORVA::Utils::SessionData&, ErrorLog&) override { ++m_nEchoes; }
    std::atomic<int> m_nEchoes{0};
};

// echoscu over TLS with the client certificate NAME.pem / NAME.key (none when null),
// trusting strServerCa for the server; its exit code (0: answered) and output.
int EchoOverTls(const TlsFiles& files, int32_t nPort, const char* pClient, const char* pServerCa,
                std::string& strOutput)
{
    static int s_nRun = 0;
    const std::string strOut = files.Path(("echoscu" + std::to_string(++s_nRun) + ".txt").c_str());
    std::string strCommand = "timeout -s KILL 20 echoscu -to 10 -aet CLIENT -aec SERVER";
    if (pClient) {
        strCommand += " +tls '" + files.Path((std::string(pClient) + ".key").c_str()) + "' '" +
                      files.Path((std::string(pClient) + ".pem").c_str()) + "'";
    } else {
        strCommand += " +tla";
    }
    strCommand += " +cf '" + files.Path(pServerCa) + "' 127.0.0.1 " + std::to_string(nPort) + " > '" + strOut + "' 2>&1";
    const int nStatus = std::system(strCommand.c_str());
    strOutput = ReadFile(strOut);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

}  // namespace server_trust_test

using namespace server_trust_test;

TEST(ServerClientTrust, ClientCertificatesChainToTheRootOfTheServersOwnChain)
{
    ZORVA_REQUIRE_TLS_FILES();
    struct Case {
        const char* pPfx;       // the server's file
        const char* pServerCa;  // what echoscu trusts for the server
        const char* pClient;    // the client's certificate, null for none
        bool bAdmitted;
    };
    const std::vector<Case> vCases = {
        // The file holds its CA, which the trust store does not: clients of that CA only.
        {"own.p12", "own.pem", "ownclient", true},
        {"own.p12", "own.pem", "client", false},  // a CA of the trust store, outside the server's chain
        {"own.p12", "own.pem", nullptr, false},
        // The file holds no root; the chain reaches the test CA of the trust store.
        {"chained.p12", "ca.pem", "client", true},
        {"chained.p12", "ca.pem", "ownclient", false},
        {"chained.p12", "ca.pem", "untrusted", false},
    };
    for (const Case& c : vCases) {
        SCOPED_TRACE(std::string(c.pPfx) + ", client certificate " + (c.pClient ? c.pClient : "none"));
        EchoCounter receiver;
        DcsServer server;
        ErrorLog errorlog;
        server.SetTLSClientCertificateRequired(true);
        ASSERT_TRUE(server.SetSslCertificate(DcsString(files.Path(c.pPfx).c_str()), DcsString("test-only"), errorlog))
            << Text(errorlog.GetErrorLog());
        ASSERT_TRUE(server.SetIP(DcsString("127.0.0.1")) && server.SetPort(0));
        ASSERT_TRUE(server.StartListening(receiver, nullptr, ZORVA::Network::IDcsServer::enumMethodTagAPI, false));
        std::string strOutput;
        const int nExit = EchoOverTls(files, server.GetPort(), c.pClient, c.pServerCa, strOutput);
        EXPECT_EQ(nExit == 0, c.bAdmitted) << strOutput;
        EXPECT_EQ(receiver.m_nEchoes.load(), c.bAdmitted ? 1 : 0);
        server.StopListening();
    }
}

// A file whose chain leads to no root, neither in the file nor in the trust store: no
// client certificate could be checked, so it is refused while they are required.
TEST(ServerClientTrust, AFileWithoutAReachableRootServesNoRequiredClientCertificates)
{
    ZORVA_REQUIRE_TLS_FILES();
    const DcsString dsFile(files.Path("rootless.p12").c_str());
    DcsServer server;
    ErrorLog errorlog;
    server.SetTLSClientCertificateRequired(true);
    EXPECT_FALSE(server.SetSslCertificate(dsFile, DcsString("test-only"), errorlog));
    EXPECT_NE(Text(errorlog.GetErrorLog()).find("Unable to verify certificate's root CA."), std::string::npos)
        << Text(errorlog.GetErrorLog());
    errorlog.FreeMemory();
    server.SetTLSClientCertificateRequired(false);
    EXPECT_TRUE(server.SetSslCertificate(dsFile, DcsString("test-only"), errorlog)) << Text(errorlog.GetErrorLog());
}
