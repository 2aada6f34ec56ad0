// The server's settings and states: the defaults of a new server, the setters that only
// an idle server takes, port 0 (the port really listened on), a port that cannot be
// bound, and the checks that ask the authentication callback.
#include "ServerTestSupport.h"

using namespace ServerTest;

namespace SettingsTest {

struct DefaultCase {
    const char* pName;
    std::function<bool(DcsServer&)> check;
};

}  // namespace SettingsTest

TEST(ServerSettings, ANewServerHasTheDefaults)
{
    const std::vector<SettingsTest::DefaultCase> vCases = {
        {"idle", [](DcsServer& s) { return s.IsIdle() && !s.IsBusy() && !s.IsActivelyAcceptingConnections(); }},
        {"read timeout 1000", [](DcsServer& s) { return s.GetReadTimeoutInMilliseconds() == 1000; }},
        {"write timeout 1000", [](DcsServer& s) { return s.GetWriteTimeoutInMilliseconds() == 1000; }},
        {"port 0", [](DcsServer& s) { return s.GetPort() == 0; }},
        {"no application name", [](DcsServer& s) { return s.GetApplicationName().IsEmpty(); }},
        {"client certificate required", [](DcsServer& s) { return s.IsTLSClientCertificateRequired(); }},
        {"compression prioritised",
         [](DcsServer& s) { return s.IsPrioritizingDataCompression() && !s.IsDataCompressionDisabled(); }},
        {"no TLS", [](DcsServer& s) { return !s.IsUsingSsl(); }},
        {"TLS 1.3 cipher list",
         [](DcsServer& s) {
             return Text(s.GetSslAllowedCiphers()) ==
                    "TLS_AES_256_GCM_SHA384,TLS_CHACHA20_POLY1305_SHA256,TLS_AES_128_GCM_SHA256";
         }},
        {"32 sessions", [](DcsServer& s) { return s.GetMaximumNumberOfSessions() == 32; }},
        {"ARTIM 30 s", [](DcsServer& s) { return s.GetArtimTimeoutInMilliseconds() == 30000; }},
        {"idle 300 s", [](DcsServer& s) { return s.GetAssociationIdleTimeoutInMilliseconds() == 300000; }},
        {"4 GiB data sets", [](DcsServer& s) { return s.GetMaximumDataSetSize() == 4ull * 1024 * 1024 * 1024; }},
        {"names ignored",
         [](DcsServer& s) { return s.IsConnectionFromApplicationEnabled(DcsApplicationEntity("ANY")); }},
        {"no user checks",
         [](DcsServer& s) { return !s.IsValidUserName("alice") && !s.IsValidUserNameAndPasscode("a", "b"); }},
        {"no included classes",
         [](DcsServer& s) {
             Array1D<DcsUniqueIdentifier> v;
             s.GetListOfSupportedSopClassUIDs(v);
             return v.GetSize() == 0;
         }},
        {"empty log", [](DcsServer& s) { return ServerLog(s).empty(); }},
    };
    DcsServer server;
    for (const auto& c : vCases) {
        EXPECT_TRUE(c.check(server)) << c.pName;
    }
}

TEST(ServerSettings, SettersRefuseZeroAndInvalidValues)
{
    DcsServer server;
    EXPECT_FALSE(server.SetReadTimeoutInMilliseconds(0));
    EXPECT_FALSE(server.SetWriteTimeoutInMilliseconds(0));
    EXPECT_FALSE(server.SetMaximumNumberOfSessions(0));
    EXPECT_FALSE(server.SetArtimTimeoutInMilliseconds(0));
    EXPECT_FALSE(server.SetAssociationIdleTimeoutInMilliseconds(0));
    EXPECT_FALSE(server.SetMaximumDataSetSize(0));
    EXPECT_EQ(server.GetReadTimeoutInMilliseconds(), 1000u);
    EXPECT_TRUE(server.SetReadTimeoutInMilliseconds(250));
    EXPECT_EQ(server.GetReadTimeoutInMilliseconds(), 250u);
    EXPECT_FALSE(server.SetApplicationName(DcsApplicationEntity("")));
    EXPECT_FALSE(server.SetApplicationName(DcsApplicationEntity("SEVENTEEN_LETTERS")));
    EXPECT_FALSE(server.SetApplicationName(DcsApplicationEntity("BACK\\SLASH")));
    EXPECT_TRUE(server.SetApplicationName(DcsApplicationEntity("SERVER")));
    EXPECT_EQ(Text(server.GetApplicationName()), "SERVER");
    EXPECT_FALSE(server.IncludeSopClassUID(DcsUniqueIdentifier("1.2.x")));
    EXPECT_TRUE(server.IncludeSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.2")));
    EXPECT_TRUE(server.IncludeSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.2")));
    EXPECT_TRUE(server.IncludeSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.1")));
    Array1D<DcsUniqueIdentifier> v;
    server.GetListOfSupportedSopClassUIDs(v);
    ASSERT_EQ(v.GetSize(), 2u);
    EXPECT_EQ(Text(v[0]), "1.2.840.10008.5.1.4.1.1.1");
    server.ResetIncludedSopClassUIDs();
    server.GetListOfSupportedSopClassUIDs(v);
    EXPECT_EQ(v.GetSize(), 0u);
    server.DisableDataCompression();
    EXPECT_TRUE(server.IsDataCompressionDisabled());
    server.PrioritizeDataCompression(false);
    EXPECT_FALSE(server.IsPrioritizingDataCompression());
    EXPECT_FALSE(server.IsDataCompressionDisabled());
}

// SetIP, SetPort and SetSslCertificate take effect only while idle; port 0 listens on a
// free port, which GetPort reports while busy.
TEST(ServerSettings, IdleOnlySettersAndPortZero)
{
    RunningServer s;
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    EXPECT_TRUE(s.server.IsBusy());
    EXPECT_FALSE(s.server.IsIdle());
    EXPECT_GT(s.server.GetPort(), 0);
    EXPECT_EQ(Text(s.server.GetIP()), "127.0.0.1");
    EXPECT_FALSE(s.server.SetIP(DcsString("127.0.0.2")));
    EXPECT_FALSE(s.server.SetPort(4242));
    ErrorLog errorlog;
    EXPECT_FALSE(s.server.SetSslCertificate(DcsString("x.p12"), DcsString("pw"), errorlog));
    EXPECT_TRUE(
        Contains(Text(errorlog.GetErrorLog()), "Host must disconnect from clients before setting SSL certificate"));
    EXPECT_TRUE(s.receiver.WaitFor("ready", 1));
    // A second start while busy is refused, but its form is taken.
    EXPECT_FALSE(s.server.StartListening(s.receiver, nullptr, IDcsServer::enumMethodUserAPI, false));
    s.server.StopListening();
    EXPECT_TRUE(s.server.IsIdle());
    EXPECT_FALSE(s.server.IsActivelyAcceptingConnections());
    EXPECT_EQ(s.server.GetPort(), 0);
    EXPECT_TRUE(s.server.SetPort(4242));
    EXPECT_TRUE(s.server.SetIP(DcsString("LocalHost")));
    EXPECT_TRUE(s.server.SetPort(0));
    EXPECT_TRUE(s.server.SetIP(DcsString("127.0.0.1")));
    // It starts again.
    EXPECT_TRUE(s.server.StartListening(s.receiver, nullptr, IDcsServer::enumMethodTagAPI, false));
    EXPECT_TRUE(s.receiver.WaitFor("ready", 2));
}

// A port that another socket holds: ten attempts a second apart, each logged, then idle.
TEST(ServerSettings, ABindFailureLeavesTheServerIdle)
{
    Socket holder;
    holder.SetLocalBindAddress(DcsString("127.0.0.1"));
    ASSERT_TRUE(holder.BindAndListen(0));
    Receiver receiver;
    DcsServer server;
    ASSERT_TRUE(server.SetIP(DcsString("127.0.0.1")));
    ASSERT_TRUE(server.SetPort(holder.GetLocalPort()));
    EXPECT_FALSE(server.StartListening(receiver, nullptr, IDcsServer::enumMethodTagAPI, false));
    EXPECT_TRUE(server.IsIdle());
    const std::string strLog = ServerLog(server);
    size_t nLines = 0;
    for (size_t at = strLog.find("Host Failed to bind and listen on port " + std::to_string(holder.GetLocalPort()));
         at != std::string::npos; at = strLog.find("Host Failed to bind and listen on port", at + 1)) {
        ++nLines;
    }
    EXPECT_EQ(nLines, 10u) << strLog;
}

// The checks ask the callback outside the server's locks: a callback that calls back into
// the server's settings does not deadlock.
TEST(ServerSettings, ValidityChecksAskTheAuthenticationCallback)
{
    struct Reentrant : public IClientAuthenticationCallback {
        DcsServer* pServer = nullptr;
        bool OnAuthenticateUserName(const Utils::AuthenticationData& ad) override
        {
            pServer->PrioritizeDataCompression(true);  // takes the settings lock
            return ad.m_strUserName == "alice";
        }
        bool OnAuthenticateUserNameAndPasscode(const Utils::AuthenticationData& ad) override
        {
            return ad.m_strUserName == "alice" && ad.m_strPasscode == "s3cret";
        }
        bool OnAuthenticateClientApplicationName(const Utils::AuthenticationData& ad) override
        {
            if (ad.m_strClientApplicationName == "THROWER") throw std::runtime_error("no");
            return ad.m_strClientApplicationName == "FRIEND";
        }
    } callback;
    RunningServer s;
    callback.pServer = &s.server;
    ASSERT_TRUE(s.Start(&callback));
    EXPECT_FALSE(s.server.IsValidUserName("alice"));  // no user name required yet
    s.server.RequireUserNameFromClient();
    EXPECT_TRUE(s.server.IsValidUserName("alice"));
    EXPECT_FALSE(s.server.IsValidUserName("bob"));
    EXPECT_FALSE(s.server.IsValidUserNameAndPasscode("alice", "s3cret"));
    s.server.RequireUserNameAndPasscodeFromClient();
    EXPECT_TRUE(s.server.IsValidUserNameAndPasscode("alice", "s3cret"));
    EXPECT_FALSE(s.server.IsValidUserNameAndPasscode("alice", "wrong"));
    s.server.RequireApplicationNames();
    EXPECT_TRUE(s.server.IsConnectionFromApplicationEnabled(DcsApplicationEntity("FRIEND")));
    EXPECT_FALSE(s.server.IsConnectionFromApplicationEnabled(DcsApplicationEntity("STRANGER")));
    EXPECT_FALSE(s.server.IsConnectionFromApplicationEnabled(DcsApplicationEntity("THROWER")));
    s.server.IgnoreApplicationNames();
    EXPECT_TRUE(s.server.IsConnectionFromApplicationEnabled(DcsApplicationEntity("STRANGER")));
}
