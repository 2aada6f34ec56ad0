// The sends the lower layers declare, with the network layer's bodies: the attribute
// manager's and the aggregates' client and address forms, and the user level's send
// to an address through the interface the network layer installs at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeServer.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/client/DcsClient.h"
#include "userapi/CT.h"
#include "userapi/UserNetworkSend.h"

using namespace ClientTest;

namespace ClientSendsTest {

const char* const kTDRClass = "1.2.840.10008.5.1.4.1.1.501.3";

TEST(ClientSends, TheNetworkLayerIsInstalledAtStart)
{
    EXPECT_NE(UserNetworkSend::GetInstalled(), nullptr);
}

// Every bad part of an address is logged, and nothing connects.
TEST(ClientSends, BadAddressesAreAllReported)
{
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(manager.SendOverNetwork(104, DcsString(""), DcsString("SEVENTEEN_LETTERS"), DcsString(""), log,
                                         DcsString(""), DcsString("")));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{"Invalid IP address: ", "Source Application Name: SEVENTEEN_LETTERS",
                                                     "Destination Application Name: "}));
    TDRModule tdr = AggregateTest::ValidTDR();
    log.FreeMemory();
    EXPECT_FALSE(tdr.SendOverNetwork(104, DcsString(""), DcsApplicationEntity("SEVENTEEN_LETTERS"),
                                     DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{"Invalid IP address: ", "Source Application Name: SEVENTEEN_LETTERS"}));
    // A refused connection.
    log.FreeMemory();
    EXPECT_FALSE(tdr.SendOverNetwork(1, DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                     DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Failed to connect to host"});
}

// The address forms against the fake server, with each kind of user identity; the
// passcode reaches the request and never the log.
TEST(ClientSends, AddressFormsWithTheirIdentities)
{
    const struct Case {
        const char* pName;
        const char* pUser;
        const char* pPasscode;
        uint8_t nType;
    } cases[] = {
        {"none", "", "", 0},
        {"passcode alone", "", "p4ss", 0},
        {"user name", "operator", "", 1},
        {"user and passcode", "operator", "p4ss", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        for (int nForm = 0; nForm < 2; ++nForm) {
            ServerScript script;
            if (nForm == 1) script.vStatuses = {0xC000};  // the attribute manager's store is refused
            FakeServer server(script);
            ErrorLog log;
            bool bSent = false;
            if (nForm == 0) {
                TDRModule tdr = AggregateTest::ValidTDR();
                bSent = tdr.SendOverNetwork(server.Port(), DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                            DcsApplicationEntity("DST"), log, DcsString(c.pUser),
                                            DcsString(c.pPasscode));
                EXPECT_TRUE(bSent) << Joined(Errors(log));
            } else {
                AttributeManager manager;
                AttributeString sopClass(DcsString(kTDRClass), AttributeString::enumUI);
                sopClass.SetTag(0x0008, 0x0016);
                manager.AddAttribute(sopClass);
                AttributeString instance(DcsString("1.2.3.4.5"), AttributeString::enumUI);
                instance.SetTag(0x0008, 0x0018);
                manager.AddAttribute(instance);
                bSent = manager.SendOverNetwork(server.Port(), DcsString("127.0.0.1"), DcsString("SRC"),
                                                DcsString("DST"), log, DcsString(c.pUser), DcsString(c.pPasscode));
                EXPECT_FALSE(bSent);
                EXPECT_EQ(Errors(log), (std::vector<std::string>{"Cannot understand", "Data rejected by host"}));
            }
            EXPECT_EQ(Joined(Errors(log)).find("p4ss"), std::string::npos);
            EXPECT_EQ(Joined(Warnings(log)).find("p4ss"), std::string::npos);
            const ServerRecord& record = server.Finish();
            ASSERT_EQ(record.vRequests.size(), 1u);
            EXPECT_EQ(record.vRequests[0].GetUserIdentityType(), c.nType);
            // The aggregate asks for its own classes, the attribute manager for every DICOS class.
            EXPECT_EQ(record.vRequests[0].GetNumberOfPresentationContextItems(), nForm == 0 ? 1u : 30u);
            EXPECT_EQ(record.vStores.size(), 1u);
            EXPECT_EQ(record.nReleaseRQ, 1);
        }
    }
}

// The aggregate's client form: a client that is not connected, and a session of the
// caller that stays open.
TEST(ClientSends, TheAggregatesClientForm)
{
    TDRModule tdr = AggregateTest::ValidTDR();
    DcsClient unconnected;
    ErrorLog log;
    EXPECT_FALSE(tdr.SendOverNetwork(unconnected, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Client is not connected to a host"});

    ServerScript script;
    FakeServer server(script);
    DcsClient client;
    client.SetServerPortandIP(server.Port(), DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
    ASSERT_TRUE(client.ConnectToServer());
    log.FreeMemory();
    EXPECT_TRUE(tdr.SendOverNetwork(client, log)) << Joined(Errors(log));
    EXPECT_FALSE(client.IsInDicosSession());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopAll));
    EXPECT_TRUE(tdr.SendOverNetwork(client, log)) << Joined(Errors(log));
    EXPECT_TRUE(client.IsInDicosSession());
    client.DisconnectFromServer();
    const ServerRecord& record = server.Finish();
    EXPECT_EQ(record.vStores.size(), 2u);
    EXPECT_EQ(record.nReleaseRQ, 2);
}

// The user level's send to an address reaches the installed network layer: a class
// that keeps the default client form connects, sends nothing and disconnects.
TEST(ClientSends, TheUserLevelsSendToAnAddress)
{
    ServerScript script;
    FakeServer server(script);
    CT object;
    ErrorLog log;
    EXPECT_FALSE(object.SendOverNetwork(server.Port(), DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                        DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
    EXPECT_EQ(log.NumErrors(), 0) << Joined(Errors(log));
    const ServerRecord& record = server.Finish();
    EXPECT_EQ(record.nConnections, 1);
    EXPECT_TRUE(record.vRequests.empty());

    log.FreeMemory();
    EXPECT_FALSE(object.SendOverNetwork(1, DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                        DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Failed to connect to host"});
}

}  // namespace ClientSendsTest
