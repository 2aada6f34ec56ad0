// The client's settings: defaults, the checks of each setter, the reset and the copy,
// and the checks made before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServer.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "network/client/DcsClient.h"
#include "network/client/IDcsClientImpl.h"

using namespace ClientTest;

namespace ClientSettingsTest {

const char* const kCTClass = "1.2.840.10008.5.1.4.1.1.501.1";

TEST(ClientSettings, ANewClientHasTheDefaults)
{
    DcsClient client;
    EXPECT_EQ(client.GetResult(), IClient::enumResultNone);
    EXPECT_EQ(client.GetReadTimeoutInMilliseconds(), 1000);
    EXPECT_EQ(client.GetWriteTimeoutInMilliseconds(), 1000);
    EXPECT_FALSE(client.IsDataCompressionDisabled());
    EXPECT_TRUE(client.IsPrioritizingDataCompression());
    EXPECT_EQ(client.GetPort(), 0);
    EXPECT_FALSE(client.IsConnectedToServer());
    EXPECT_FALSE(client.IsInDicosSession());
    EXPECT_FALSE(client.IsValid());
    EXPECT_FALSE(client.IsUsingSsl());
    EXPECT_EQ(Text(client.GetSslAllowedCiphers()),
              "TLS_AES_256_GCM_SHA384,TLS_CHACHA20_POLY1305_SHA256,TLS_AES_128_GCM_SHA256");
    EXPECT_EQ(Text(client.GetApplicationContextName()), "1.2.840.10008.3.1.1.1.3");
    EXPECT_FALSE(client.CanSendCT());
    EXPECT_FALSE(client.CanSendEcho());
}

// Each setter with a value it refuses and one it takes; a refused value leaves the
// stored one.
TEST(ClientSettings, SettersRefuseBadValuesAndKeepTheStoredOne)
{
    DcsClient client;
    EXPECT_TRUE(client.SetServerPortandIP(104, DcsString("10.0.0.5")));
    EXPECT_FALSE(client.SetServerPortandIP(105, DcsString("")));
    EXPECT_EQ(client.GetPort(), 104);
    EXPECT_EQ(Text(client.GetServerIP()), "10.0.0.5");

    EXPECT_TRUE(client.SetClientIP(DcsString("LocalHost")));
    EXPECT_EQ(Text(client.GetClientIP()), "localhost");
    EXPECT_FALSE(client.SetClientIP(DcsString("")));

    const struct {
        const char* pTitle;
        bool bTaken;
    } titles[] = {{"ABCDEFGHIJKLMNOP", true}, {"ABCDEFGHIJKLMNOPQ", false}, {"", false}, {"BAD\\TITLE", false}};
    for (const auto& t : titles) {
        DcsClient c;
        c.SetSourceApplication(DcsApplicationEntity("KEPT"));
        c.SetDestinationApplication(DcsApplicationEntity("KEPT"));
        EXPECT_EQ(c.SetSourceApplication(DcsApplicationEntity(t.pTitle)), t.bTaken) << t.pTitle;
        EXPECT_EQ(c.SetDestinationApplication(DcsApplicationEntity(t.pTitle)), t.bTaken) << t.pTitle;
        EXPECT_EQ(Text(c.GetSourceApplication()), t.bTaken ? t.pTitle : "KEPT");
        EXPECT_EQ(Text(c.GetDestinationApplication()), t.bTaken ? t.pTitle : "KEPT");
    }

    for (int nBad : {0, -5}) {
        EXPECT_FALSE(client.SetReadTimeoutInMilliseconds(nBad));
        EXPECT_FALSE(client.SetWriteTimeoutInMilliseconds(nBad));
    }
    EXPECT_EQ(client.GetReadTimeoutInMilliseconds(), 1000);
    EXPECT_TRUE(client.SetReadTimeoutInMilliseconds(250));
    EXPECT_EQ(client.GetReadTimeoutInMilliseconds(), 250);

    EXPECT_FALSE(client.SetMaximumPDULength(999));
    EXPECT_TRUE(client.SetMaximumPDULength(1000));
    EXPECT_TRUE(client.SetMaximumPDULength(0));
    EXPECT_TRUE(client.ClearMaximumPDULength());

    EXPECT_FALSE(client.SetUserName(DcsString("")));
    EXPECT_FALSE(client.SetPasscodeAndUserName(DcsString(""), DcsString("user")));
    EXPECT_FALSE(client.SetPasscodeAndUserName(DcsString("pass"), DcsString("")));

    client.DisableDataCompression();
    EXPECT_TRUE(client.IsDataCompressionDisabled());
    client.PrioritizeDataCompression(false);
    EXPECT_FALSE(client.IsDataCompressionDisabled());
    EXPECT_FALSE(client.IsPrioritizingDataCompression());

    EXPECT_TRUE(client.IncludeSopClassUID(DcsUniqueIdentifier("1.2.3.4")));
    EXPECT_TRUE(client.IncludeSopClassUID(DcsUniqueIdentifier("1.2.3.4")));
    EXPECT_TRUE(client.IncludeSopClassUID(DcsUniqueIdentifier("1.2.3")));
    EXPECT_FALSE(client.IncludeSopClassUID(DcsUniqueIdentifier("1.2.x")));
    Array1D<DcsUniqueIdentifier> vUIDs;
    client.GetListOfIncludedSopClassUIDs(vUIDs);
    ASSERT_EQ(vUIDs.GetSize(), 2u);
    EXPECT_EQ(Text(vUIDs[0]), "1.2.3");
    EXPECT_EQ(Text(vUIDs[1]), "1.2.3.4");
    client.ResetIncludedSopClassUIDs();
    client.GetListOfIncludedSopClassUIDs(vUIDs);
    EXPECT_EQ(vUIDs.GetSize(), 0u);

    EXPECT_FALSE(client.SetApplicationContextName(DcsUniqueIdentifier("1.2.x")));
    EXPECT_TRUE(client.SetApplicationContextName(DcsUniqueIdentifier("1.2.840.10008.3.1.1.1")));
    EXPECT_EQ(Text(client.GetApplicationContextName()), "1.2.840.10008.3.1.1.1");

    client.SetSslAllowedCiphers(DcsString("ECDHE-ECDSA-AES128-GCM-SHA256"));
    EXPECT_EQ(Text(client.GetSslAllowedCiphers()), "ECDHE-ECDSA-AES128-GCM-SHA256");
}

TEST(ClientSettings, IsValidNeedsBothTitlesAndAServerAddress)
{
    DcsClient client;
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    EXPECT_FALSE(client.IsValid());
    EXPECT_TRUE(client.SetServerPortandIP(0, DcsString("127.0.0.1")));
    EXPECT_TRUE(client.IsValid());
}

// Store and Echo with incomplete client information fail before any connection, and
// leave the result as it was; a data set without its instance UID fails before any
// connection too.
TEST(ClientSettings, IncompleteInformationFailsBeforeConnecting)
{
    DcsClient client;
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetServerPortandIP(1, DcsString("127.0.0.1"));
    AttributeManager manager;
    EXPECT_FALSE(client.Store(manager));
    EXPECT_EQ(client.GetResult(), IClient::enumResultNone);
    EXPECT_EQ(Errors(client.GetErrorLog()),
              std::vector<std::string>{"Client Info is not valid for C-Store. Source App: \"SRC\" Dest App:  IP: "
                                       "\"127.0.0.1\""});
    EXPECT_FALSE(client.Echo());
    EXPECT_EQ(Errors(client.GetErrorLog()),
              std::vector<std::string>{"Client Info is not valid for C-Echo. Source App: \"SRC\" Dest App:  IP: "
                                       "\"127.0.0.1\""});

    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    AttributeString sopClass(DcsString(kCTClass), AttributeString::enumUI);
    sopClass.SetTag(0x0008, 0x0016);
    manager.AddAttribute(sopClass);
    EXPECT_FALSE(client.Store(manager));
    EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
    ASSERT_EQ(client.GetErrorLog().NumErrors(), 1);
    EXPECT_EQ(Errors(client.GetErrorLog()),
              std::vector<std::string>{"Failed C-Store: Missing attribute SOP Instance UID [UI (0008, 0018)]"});
    EXPECT_FALSE(client.IsConnectedToServer());
}

// A transfer that cannot connect keeps the socket's reason in the log.
TEST(ClientSettings, AFailedConnectOfATransferKeepsItsReason)
{
    DcsClient client;
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    client.SetServerPortandIP(1, DcsString("127.0.0.1"));
    EXPECT_FALSE(client.Echo());
    const std::vector<std::string> errors = Errors(client.GetErrorLog());
    ASSERT_EQ(errors.size(), 2u) << Joined(errors);
    EXPECT_FALSE(errors[0].empty());
    EXPECT_EQ(errors[1], "DICOS Session not started for C-Echo. Check username, password, app names. Server IP: "
                         "127.0.0.1 Port: 1");
    EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
}

TEST(ClientSettings, ConnectingWithoutAnAddressFailsWithTheSocketsText)
{
    DcsClient client;
    EXPECT_FALSE(client.ConnectToServer());
    EXPECT_EQ(client.GetErrorLog().NumErrors(), 1);
    EXPECT_FALSE(Text(client.GetErrorLog().GetError(0)).empty());
    EXPECT_FALSE(client.IsConnectedToServer());
    client.DisconnectFromServer();
    EXPECT_FALSE(client.IsConnectedToServer());
}

// Past 128 classes no presentation context ID is left: the further classes are
// refused (no ID is given twice) and nothing is sent.
TEST(ClientSettings, MoreThan128ClassesAreRefusedWithoutReusingAnID)
{
    ServerScript script;
    FakeServer server(script);
    DcsClient client;
    client.SetServerPortandIP(server.Port(), DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(client.IncludeSopClassUID(DcsUniqueIdentifier(("1.2.3." + std::to_string(i)).c_str())));
    ASSERT_TRUE(client.ConnectToServer());
    EXPECT_FALSE(client.StartDicosSession(DcsClient::enumSopAll));  // 31 + 100 classes
    const std::vector<std::string> errors = Errors(client.GetErrorLog());
    ASSERT_EQ(errors.size(), 4u) << Joined(errors);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i].rfind("Unable to add presentation context item: SOP Class UID = 1.2.3.", 0), 0u);
        EXPECT_NE(errors[i].find(", Presentation Context ID = 257"), std::string::npos) << errors[i];
    }
    EXPECT_EQ(errors[3], "Failed to add all presentation context items");
    EXPECT_EQ(client.GetResult(), IClient::enumResultNone);
    client.DisconnectFromServer();
    EXPECT_TRUE(server.Finish().vRequests.empty());
}

// An empty calling title fails the start with its message and nothing is sent.
TEST(ClientSettings, AnUnsetCallingTitleFailsTheStart)
{
    ServerScript script;
    FakeServer server(script);
    DcsClient client;
    client.SetServerPortandIP(server.Port(), DcsString("127.0.0.1"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    ASSERT_TRUE(client.ConnectToServer());
    EXPECT_FALSE(client.StartDicosSession(DcsClient::enumSopEcho));
    EXPECT_EQ(Errors(client.GetErrorLog()), std::vector<std::string>{"Invalid source application name"});
    client.DisconnectFromServer();
    EXPECT_TRUE(server.Finish().vRequests.empty());
}

// The reset forgets a session without a release and keeps the connection; a copy takes
// the settings but neither the connection nor the session.
TEST(ClientSettings, ResetAndCopyOfAClientInASession)
{
    ServerScript script;
    FakeServer server(script);
    DcsClient client;
    client.SetServerPortandIP(server.Port(), DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    client.SetReadTimeoutInMilliseconds(700);
    client.DisableDataCompression();
    client.SetApplicationContextName(DcsUniqueIdentifier("1.2.840.10008.3.1.1.1"));
    client.SetSslAllowedCiphers(DcsString("ECDHE-ECDSA-AES128-GCM-SHA256"));
    ASSERT_TRUE(client.ConnectToServer());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT)) << Joined(Errors(client.GetErrorLog()));
    EXPECT_FALSE(client.SetMaximumPDULength(4096));
    EXPECT_FALSE(client.ClearMaximumPDULength());
    EXPECT_FALSE(client.SetApplicationContextName(DcsUniqueIdentifier("1.2.3")));

    DcsClient copy(client);
    EXPECT_FALSE(copy.IsConnectedToServer());
    EXPECT_FALSE(copy.IsInDicosSession());
    EXPECT_EQ(copy.GetPort(), server.Port());
    EXPECT_EQ(Text(copy.GetSourceApplication()), "SRC");
    EXPECT_EQ(copy.GetReadTimeoutInMilliseconds(), 700);
    EXPECT_TRUE(copy.IsDataCompressionDisabled());
    EXPECT_EQ(Text(copy.GetApplicationContextName()), "1.2.840.10008.3.1.1.1");
    EXPECT_TRUE(copy.CanSendCT());
    EXPECT_EQ(Text(copy.GetSslAllowedCiphers()),
              "TLS_AES_256_GCM_SHA384,TLS_CHACHA20_POLY1305_SHA256,TLS_AES_128_GCM_SHA256");

    DcsClient assigned;
    assigned = client;
    EXPECT_EQ(Text(assigned.GetDestinationApplication()), "DST");

    EXPECT_TRUE(client.FreeMemory());
    EXPECT_FALSE(client.IsInDicosSession());
    EXPECT_TRUE(client.IsConnectedToServer());
    EXPECT_EQ(client.GetPort(), 0);
    EXPECT_EQ(Text(client.GetApplicationContextName()), "1.2.840.10008.3.1.1.1.3");
    EXPECT_FALSE(client.CanSendCT());
    client.DisconnectFromServer();
    EXPECT_EQ(server.Finish().nReleaseRQ, 0);
}

}  // namespace ClientSettingsTest
