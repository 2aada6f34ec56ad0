// The sends the lower layers declare, with the network layer's bodies: the attribute
// manager's and the aggregates' client and address forms, and the user level's send
// to an address through the interface the network layer installs at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeServer.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/client/DcsClient.h"
#include "network/client/DcsClientManager.h"
#include "../../userapi/ait/AIT2DTestUtil.h"
#include "../../userapi/ait/AIT3DTestUtil.h"
#include "../../userapi/ct/CTTestUtil.h"
#include "../../userapi/dx/DXTestUtil.h"
#include "../../userapi/qr/QRTestUtil.h"
#include "../../userapi/tdr/TDRTestUtil.h"
#include "userapi/CT.h"
#include "userapi/UserNetworkSend.h"

using namespace ClientTest;

namespace ClientSendsTest {

const char* const kTDRClass = "1.2.840.10008.5.1.4.1.1.501.3";

// A client of the fake server at nPort on 127.0.0.1, titles SRC and DST.
void AimAtFakeServer(DcsClient& client, int nPort)
{
    client.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("DST"));
}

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
        for (int nForm = 0; nForm < 3; ++nForm) {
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
            } else if (nForm == 2) {
                TDR tdr;
                TDRTest::MakeValidTDR(tdr);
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
            EXPECT_EQ(record.vRequests[0].GetNumberOfPresentationContextItems(), nForm == 1 ? 30u : 1u);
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
    AimAtFakeServer(client, server.Port());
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
// that keeps the default client form connects, sends nothing and disconnects; a CT
// without sections connects and sends nothing, with its message.
TEST(ClientSends, TheUserLevelsSendToAnAddress)
{
    {
        ServerScript script;
        FakeServer server(script);
        UserTest::CTOverIODCommon object;
        ErrorLog log;
        EXPECT_FALSE(object.SendOverNetwork(server.Port(), DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                            DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
        EXPECT_EQ(log.NumErrors(), 0) << Joined(Errors(log));
        const ServerRecord& record = server.Finish();
        EXPECT_EQ(record.nConnections, 1);
        EXPECT_TRUE(record.vRequests.empty());
    }
    ServerScript script;
    FakeServer server(script);
    CT object;
    ErrorLog log;
    EXPECT_FALSE(object.SendOverNetwork(server.Port(), DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                        DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"CT must have at least 1 section"});
    const ServerRecord& record = server.Finish();
    EXPECT_EQ(record.nConnections, 1);
    EXPECT_TRUE(record.vRequests.empty());

    log.FreeMemory();
    EXPECT_FALSE(object.SendOverNetwork(1, DcsString("127.0.0.1"), DcsApplicationEntity("SRC"),
                                        DcsApplicationEntity("DST"), log, DcsString(""), DcsString("")));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Failed to connect to host"});
}

// The user-level client forms against the fake server: the write gate of each class
// stops the send before any association, with the write's messages; a refused session
// and a refused store name themselves; a CT of two groups is two C-STOREs of one SOP
// Instance UID in one association.
TEST(ClientSends, TheUserLevelClientForms)
{
    typedef std::function<std::unique_ptr<IODCommon>()> Make;
    const auto ct = [](bool bSections) -> Make {
        return [bSections] {
            std::unique_ptr<CT> p(new CT);
            CTTest::MakeValidCT(*p);
            if (bSections) CTTest::AddPatternSection(*p, 8, 8, 2, 10.0f);
            return std::unique_ptr<IODCommon>(std::move(p));
        };
    };
    const Make ait3dEmpty = [] {
        std::unique_ptr<AIT3D> p(new AIT3D);
        AIT3DTest::MakeValidAIT3D(*p);
        return std::unique_ptr<IODCommon>(std::move(p));
    };
    const struct Case {
        const char* pName;
        Make make;
        bool bConnect;
        ServerScript::ASSOCIATE nAssociate;
        uint16_t nStatus;
        const char* pError;   // among the errors
        size_t nRequests, nStores;
        bool bSent;
    } cases[] = {
        {"not connected", ct(true), false, ServerScript::enumAccept, 0, "Client is not connected to a host", 0, 0,
         false},
        {"AIT3D not connected", ait3dEmpty, false, ServerScript::enumAccept, 0,
         "AIT3D Client is not connected to a host", 0, 0, false},
        {"CT without sections", ct(false), true, ServerScript::enumAccept, 0, "CT must have at least 1 section", 0, 0,
         false},
        {"AIT3D without sections", ait3dEmpty, true, ServerScript::enumAccept, 0, "AIT3D must have at least 1 section",
         0, 0, false},
        {"CT of RGB",
         [] {
             std::unique_ptr<CT> p(new CT);
             CTTest::MakeValidCT(*p);
             CTTest::AddPatternSection(*p, 8, 8, 2, 10.0f);
             p->SetPhotometricInterpretation(ImagePixelMacro::enumRGB);
             return std::unique_ptr<IODCommon>(std::move(p));
         },
         true, ServerScript::enumAccept, 0, "Photometric Interpretation is invalid", 0, 0, false},
        {"AIT2D of signed pixels",
         [] {
             std::unique_ptr<AIT2D> p(new AIT2D);
             AIT2DTest::MakeValidAIT2D(*p);
             Array2D<short> pixels(6, 5);
             Image2D image;
             image = pixels;
             p->SetPixelData(image);
             return std::unique_ptr<IODCommon>(std::move(p));
         },
         true, ServerScript::enumAccept, 0, "AIT 2D does not support signed integer pixel data", 0, 0, false},
        {"QR of a bad measurement",
         [] {
             std::unique_ptr<QR> p(new QR);
             QRTest::MakeValidQR(*p);
             p->AddMeasurement(QRTest::MakeMeasurement("not a key", "not a compound", 4, 10.0f, 12.5f, 3.25));
             return std::unique_ptr<IODCommon>(std::move(p));
         },
         true, ServerScript::enumAccept, 0, "Measurement (index 2) - Invalid InChI Key and Compound", 0, 0, false},
        {"TDR alarm without PTO",
         [] {
             std::unique_ptr<TDR> p(new TDR);
             TDRTest::MakeValidTDR(*p);
             p->DeleteAllPTOs();
             return std::unique_ptr<IODCommon>(std::move(p));
         },
         true, ServerScript::enumAccept, 0, "TDR (User-Level API) Alarm Decision set to ALARM but no PTOs exist.", 0,
         0, false},
        {"DX refused session",
         [] {
             std::unique_ptr<DX> p(new DX);
             DXTest::MakeValidDX(*p);
             return std::unique_ptr<IODCommon>(std::move(p));
         },
         true, ServerScript::enumReject, 0, "Failed to start DICOS session", 1, 0, false},
        {"CT refused store", ct(true), true, ServerScript::enumAccept, 0xC000, "Failed sending CT over network", 1, 1,
         false},
        {"CT of two groups",
         [] {
             std::unique_ptr<CT> p(new CT);
             CTTest::MakeThreeSectionCT(*p);
             return std::unique_ptr<IODCommon>(std::move(p));
         },
         true, ServerScript::enumAccept, 0, nullptr, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        std::unique_ptr<IODCommon> pObject = c.make();
        ServerScript script;
        script.nAssociate = c.nAssociate;
        script.vStatuses = {c.nStatus};
        std::unique_ptr<FakeServer> pServer;
        DcsClient client;
        if (c.bConnect) {
            pServer.reset(new FakeServer(script));
            AimAtFakeServer(client, pServer->Port());
            ASSERT_TRUE(client.ConnectToServer());
        }
        ErrorLog log;
        EXPECT_EQ(pObject->SendOverNetwork(client, log), c.bSent) << Joined(Errors(log));
        const std::vector<std::string> errors = Errors(log);
        if (c.pError) {
            EXPECT_NE(std::find(errors.begin(), errors.end(), std::string(c.pError)), errors.end()) << Joined(errors);
        } else {
            EXPECT_TRUE(errors.empty()) << Joined(errors);
        }
        if (!pServer) continue;
        client.DisconnectFromServer();
        const ServerRecord& record = pServer->Finish();
        EXPECT_EQ(record.vRequests.size(), c.nRequests);
        ASSERT_EQ(record.vStores.size(), c.nStores);
        if (c.nStores == 2) {
            EXPECT_EQ(record.vStores[0].strInstance, record.vStores[1].strInstance);
            EXPECT_NE(record.vStores[0].data, record.vStores[1].data);
        }
    }
}

// The manager form of a gated object reaches no server; an object sent through a
// manager whose clients are connected and in a session leaves them so.
TEST(ClientSends, TheUserLevelManagerForms)
{
    ServerScript script;
    FakeServer server(script);
    DcsClientManager manager;
    ErrorLog log;
    DcsClient client;
    AimAtFakeServer(client, server.Port());
    ASSERT_TRUE(manager.ManageClient(client, log));

    CT gated;
    CTTest::MakeValidCT(gated);
    std::vector<ClientMetrics> vTimes;
    EXPECT_EQ(gated.SendOverNetwork(manager, log, vTimes), 0);
    EXPECT_EQ(Errors(log), std::vector<std::string>{"CT must have at least 1 section"});
    EXPECT_EQ(manager.GetNumberOfConnectedClients(), 0);

    ASSERT_EQ(manager.ConnectToServers(log), 1);
    ASSERT_EQ(manager.StartDicosSessions(DcsClient::enumSopAll, log), 1);
    CT ct;
    CTTest::MakeThreeSectionCT(ct);
    log.FreeMemory();
    EXPECT_EQ(ct.SendOverNetwork(manager, log, vTimes), 1) << Joined(Errors(log));
    EXPECT_EQ(vTimes.size(), 1u);
    EXPECT_EQ(manager.GetNumberOfClientsInDicosSession(), 1);
    manager.DisconnectFromServers();
    const ServerRecord& record = server.Finish();
    EXPECT_EQ(record.nConnections, 1);
    EXPECT_EQ(record.vRequests.size(), 1u);
    EXPECT_EQ(record.vStores.size(), 2u);
}

// The manager's forms of the user-level objects: each object sends itself through the
// manager, which connects, starts the session of its class, stores and undoes both.
TEST(ClientSends, TheManagersUserLevelForms)
{
    struct Case {
        const char* pName;
        std::function<int(DcsClientManager&, ErrorLog&, std::vector<ClientMetrics>&, std::string&)> send;
    };
    const auto sendOne = [](auto& object, DcsClientManager& manager, ErrorLog& log,
                            std::vector<ClientMetrics>& vTimes, std::string& strClass) {
        strClass = Text(object.GetSopClassUID());
        return manager.SendOverNetwork(object, log, vTimes);
    };
    const Case cases[] = {
        {"DX",
         [&](DcsClientManager& m, ErrorLog& log, std::vector<ClientMetrics>& v, std::string& c) {
             DX dx;
             DXTest::MakeValidDX(dx);
             return sendOne(dx, m, log, v, c);
         }},
        {"QR",
         [&](DcsClientManager& m, ErrorLog& log, std::vector<ClientMetrics>& v, std::string& c) {
             QR qr;
             QRTest::MakeValidQR(qr);
             return sendOne(qr, m, log, v, c);
         }},
        {"TDR",
         [&](DcsClientManager& m, ErrorLog& log, std::vector<ClientMetrics>& v, std::string& c) {
             TDR tdr;
             TDRTest::MakeValidTDR(tdr);
             return sendOne(tdr, m, log, v, c);
         }},
        {"AIT2D",
         [&](DcsClientManager& m, ErrorLog& log, std::vector<ClientMetrics>& v, std::string& c) {
             AIT2D ait;
             AIT2DTest::MakeValidAIT2D(ait);
             return sendOne(ait, m, log, v, c);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        FakeServer server(script);
        DcsClientManager manager;
        ErrorLog log;
        DcsClient client;
        AimAtFakeServer(client, server.Port());
        ASSERT_TRUE(manager.ManageClient(client, log));
        std::vector<ClientMetrics> vTimes;
        std::string strClass;
        EXPECT_EQ(c.send(manager, log, vTimes, strClass), 1) << Joined(Errors(log));
        EXPECT_EQ(vTimes.size(), 1u);
        EXPECT_EQ(manager.GetNumberOfConnectedClients(), 0);
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vStores.size(), 1u);
        EXPECT_EQ(record.vStores[0].strClass, strClass);
    }
}

// The messages of the three address forms (the attribute manager's, an aggregate's and
// a user-level object's) and of their client forms, case by case.
TEST(ClientSends, TheMessagesOfEveryForm)
{
    const char* const kForms[] = {"attribute manager", "aggregate", "user level"};
    const auto toAddress = [](int nForm, int nPort, const char* pIP, const char* pSource, const char* pDestination,
                              ErrorLog& log) {
        if (nForm == 0) {
            AttributeManager manager;
            AttributeString sopClass(DcsString(kTDRClass), AttributeString::enumUI);
            sopClass.SetTag(0x0008, 0x0016);
            manager.AddAttribute(sopClass);
            return manager.SendOverNetwork(nPort, DcsString(pIP), DcsString(pSource), DcsString(pDestination), log,
                                           DcsString(""), DcsString(""));
        }
        if (nForm == 1) {
            TDRModule tdr = AggregateTest::ValidTDR();
            return tdr.SendOverNetwork(nPort, DcsString(pIP), DcsApplicationEntity(pSource),
                                       DcsApplicationEntity(pDestination), log, DcsString(""), DcsString(""));
        }
        TDR tdr;
        TDRTest::MakeValidTDR(tdr);
        return tdr.SendOverNetwork(nPort, DcsString(pIP), DcsApplicationEntity(pSource),
                                   DcsApplicationEntity(pDestination), log, DcsString(""), DcsString(""));
    };
    const auto throughClient = [](int nForm, DcsClient& client, ErrorLog& log) {
        if (nForm == 0) {
            AttributeManager manager;
            return manager.SendOverNetwork(client, log);
        }
        if (nForm == 1) {
            TDRModule tdr = AggregateTest::ValidTDR();
            return tdr.SendOverNetwork(client, log);
        }
        TDR tdr;
        TDRTest::MakeValidTDR(tdr);
        return tdr.SendOverNetwork(client, log);
    };
    for (int nForm = 0; nForm < 3; ++nForm) {
        SCOPED_TRACE(kForms[nForm]);
        {
            ErrorLog log;
            EXPECT_FALSE(toAddress(nForm, 104, "", "SEVENTEEN_LETTERS", "", log));
            EXPECT_EQ(Errors(log), (std::vector<std::string>{"Invalid IP address: ",
                                                             "Source Application Name: SEVENTEEN_LETTERS",
                                                             "Destination Application Name: "}));
        }
        {
            ErrorLog log;
            EXPECT_FALSE(toAddress(nForm, 1, "127.0.0.1", "SRC", "DST", log));
            EXPECT_EQ(Errors(log), std::vector<std::string>{"Failed to connect to host"});
        }
        {
            ServerScript script;
            script.nAssociate = ServerScript::enumReject;
            FakeServer server(script);
            ErrorLog log;
            EXPECT_FALSE(toAddress(nForm, server.Port(), "127.0.0.1", "SRC", "DST", log));
            const std::vector<std::string> errors = Errors(log);
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.back(), "Failed to start DICOS session") << Joined(errors);
            EXPECT_EQ(server.Finish().vStores.size(), 0u);
        }
        {
            DcsClient unconnected;
            ErrorLog log;
            EXPECT_FALSE(throughClient(nForm, unconnected, log));
            EXPECT_EQ(Errors(log), std::vector<std::string>{"Client is not connected to a host"});
        }
    }
}

}  // namespace ClientSendsTest
