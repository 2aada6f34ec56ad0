// The client manager against fake servers: its set of clients, the automatic
// connection and sessions of its sends, one encoding stored on every server in PDUs
// sized for each, the clients it must pass over, and the metrics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeServer.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "core/ThreadPool.h"
#include "dicosfile/DicosFile.h"
#include "memory/PixelCodecs.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/client/DcsClient.h"
#include "network/client/DcsClientManager.h"

using namespace ClientTest;

namespace ClientManagerTest {

const char* const kCTClass = "1.2.840.10008.5.1.4.1.1.501.1";

DcsClient ClientFor(int nPort, const char* pDestination = "FAKE_DST")
{
    DcsClient client;
    client.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("ZORVA_SRC"));
    client.SetDestinationApplication(DcsApplicationEntity(pDestination));
    return client;
}

std::vector<uint8_t> EncodedCT(CTModule& ct)
{
    AttributeManager manager;
    manager.SetAddByReference(true);
    ErrorLog log;
    EXPECT_TRUE(ct.GetValidatedAttributes(manager, log));
    MemoryFile file;
    EXPECT_TRUE(DicosFile::WriteForNetworkProtocol(file, log, manager, DicosFile::enumLittleEndianExplicit));
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

TEST(ClientManager, AManagerWithoutClients)
{
    DcsClientManager manager;
    ErrorLog log;
    AttributeManager data;
    EXPECT_EQ(manager.Store(data, log), 0);
    EXPECT_EQ(manager.Echo(log), 0);
    CTModule ct = AggregateTest::ValidCT();
    std::vector<ClientMetrics> vTimes(3);
    EXPECT_EQ(manager.SendOverNetwork(ct, log, vTimes), 0);
    EXPECT_TRUE(vTimes.empty());
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);
    EXPECT_TRUE(manager.AreAllClientsConnected());
    EXPECT_TRUE(manager.AreAllClientsInDicosSession());
    EXPECT_EQ(manager.GetPort(0), 0);
    EXPECT_EQ(Text(manager.GetServerIP(0)), "");
    EXPECT_EQ(manager.GetClient(0), nullptr);
}

TEST(ClientManager, TheSetOfClients)
{
    ServerScript script;
    FakeServer server(script);
    DcsClientManager manager;
    ErrorLog log;
    DcsClient client = ClientFor(server.Port());
    ASSERT_TRUE(client.ConnectToServer());
    EXPECT_FALSE(manager.ManageClient(client, log));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"DcsClientManager::ManageClient - Client must be disconnected from servers"});
    std::vector<DcsClient*> vClients{&client};
    EXPECT_FALSE(manager.ManageClients(vClients, log));
    client.DisconnectFromServer();

    log.FreeMemory();
    client.SetMaximumPDULength(4096);
    EXPECT_TRUE(manager.ManageClient(client, log));
    client.SetServerPortandIP(9, DcsString("10.9.9.9"));
    ASSERT_EQ(manager.GetNumberOfClients(), 1);
    EXPECT_EQ(manager.GetPort(0), server.Port());  // the copy is the manager's own

    DcsClient invalid;
    EXPECT_FALSE(manager.ManageClient(invalid, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Client is invalid"});

    DcsClient second = ClientFor(server.Port(), "SECOND");
    vClients = {&second, &second};
    log.FreeMemory();
    EXPECT_TRUE(manager.ManageClients(vClients, log));
    EXPECT_EQ(manager.GetNumberOfClients(), 3);
    EXPECT_EQ(Text(manager.GetDestinationApplication(2)), "SECOND");
    EXPECT_TRUE(manager.SetDestinationApplication(2, DcsApplicationEntity("THIRD")));
    EXPECT_EQ(Text(manager.GetClient(2)->GetDestinationApplication()), "THIRD");
    EXPECT_EQ(Text(manager.GetDestinationApplication(3)), "");
    EXPECT_FALSE(manager.SetDestinationApplication(3, DcsApplicationEntity("X")));
    EXPECT_TRUE(manager.RemoveAllClients());
    EXPECT_EQ(manager.GetNumberOfClients(), 0);
    server.Finish();
}

// Two disconnected clients: the send connects both, starts both sessions, stores the
// one encoding on both (PDUs sized for each server) and undoes the connections.
TEST(ClientManager, SendToTwoServersFromOneEncoding)
{
    ServerScript unlimited;
    ServerScript limited;
    limited.nMaxLength = 4096;
    FakeServer first(unlimited);
    FakeServer second(limited);
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(manager.ManageClient(ClientFor(first.Port()), log));
    ASSERT_TRUE(manager.ManageClient(ClientFor(second.Port()), log));
    CTModule ct = AggregateTest::ValidCT();
    CTTypes::CTImage image = AggregateTest::CTImageOf<unsigned short>();
    image.SetImageInfo(64, 64, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    image.SetPixelData(AggregateTest::CTFrames<unsigned short>(64, 64, 3));
    ct.SetImage(image);
    std::vector<ClientMetrics> vTimes;
    EXPECT_EQ(manager.SendOverNetwork(ct, log, vTimes), 2) << Joined(Errors(log));
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0) << Joined(Errors(log)) << Joined(Warnings(log));
    EXPECT_EQ(manager.GetNumberOfConnectedClients(), 0);
    EXPECT_EQ(manager.GetNumberOfClientsInDicosSession(), 0);
    ASSERT_EQ(vTimes.size(), 2u);
    EXPECT_EQ(Text(vTimes[0].m_dsServerIPPort), "127.0.0.1:" + std::to_string(first.Port()));
    EXPECT_EQ(Text(vTimes[1].m_dsServerIPPort), "127.0.0.1:" + std::to_string(second.Port()));
    EXPECT_GT(vTimes[0].m_timeStart.nYear, 2000);

    const std::vector<uint8_t> expected = EncodedCT(ct);
    const ServerRecord& one = first.Finish();
    const ServerRecord& two = second.Finish();
    for (const ServerRecord* pRecord : {&one, &two}) {
        ASSERT_EQ(pRecord->vStores.size(), 1u);
        EXPECT_EQ(pRecord->vStores[0].data, expected);
        EXPECT_EQ(pRecord->vStores[0].strClass, kCTClass);
        EXPECT_EQ(pRecord->nReleaseRQ, 1);
        EXPECT_EQ(pRecord->vRequests.size(), 1u);
    }
    EXPECT_EQ(one.vPDataLengths.size(), 1u);
    EXPECT_GT(two.vPDataLengths.size(), 5u);
    for (uint32_t nLength : two.vPDataLengths) EXPECT_LE(nLength, 4096u);
}

// One of three cannot connect: the two others store and stay connected and in session.
TEST(ClientManager, OneOfThreeCannotConnect)
{
    ServerScript script;
    FakeServer first(script);
    FakeServer third(script);
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(manager.ManageClient(ClientFor(first.Port()), log));
    ASSERT_TRUE(manager.ManageClient(ClientFor(1, "NOBODY"), log));
    ASSERT_TRUE(manager.ManageClient(ClientFor(third.Port()), log));
    TDRModule tdr = AggregateTest::ValidTDR();
    std::vector<ClientMetrics> vTimes;
    EXPECT_EQ(manager.SendOverNetwork(tdr, log, vTimes), 2);
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Failed connecting to server [Client IP=, Server IP=127.0.0.1, Src "
                                                    "App=ZORVA_SRC, Dst App=NOBODY]"});
    EXPECT_EQ(manager.GetNumberOfConnectedClients(), 2);
    EXPECT_EQ(manager.GetNumberOfClientsInDicosSession(), 2);
    EXPECT_EQ(vTimes.size(), 2u);

    // Echo on the clients in a session.
    log.FreeMemory();
    EXPECT_EQ(manager.Echo(log), 0);  // the TDR sessions hold no Verification context
    EXPECT_EQ(log.NumErrors(), 2);
    manager.StopDicosSessions();
    manager.DisconnectFromServers();
    EXPECT_EQ(manager.Echo(log), 2);
    // Not every client connected: what the echo connected stays connected.
    EXPECT_EQ(manager.GetNumberOfConnectedClients(), 2);
    EXPECT_EQ(manager.GetNumberOfClientsInDicosSession(), 2);
    manager.DisconnectFromServers();
    first.Finish();
    third.Finish();
}

// The clients a store passes over: not connected, no session, another transfer
// syntax; a server that refuses the object does not count.
TEST(ClientManager, ClientsAStorePassesOver)
{
    ServerScript explicitLE;
    ServerScript implicitLE;
    implicitLE.strTransferSyntax = "1.2.840.10008.1.2";
    ServerScript refusing;
    refusing.vStatuses = {0xA700};
    FakeServer a(explicitLE), b(implicitLE), c(refusing), d(explicitLE), e(explicitLE);
    DcsClientManager manager;
    ErrorLog log;
    for (FakeServer* p : {&a, &b, &c, &d, &e}) ASSERT_TRUE(manager.ManageClient(ClientFor(p->Port()), log));
    for (unsigned int i = 0; i < 4; ++i) ASSERT_TRUE(manager.GetClient(i)->ConnectToServer());
    for (unsigned int i = 0; i < 3; ++i) ASSERT_TRUE(manager.GetClient(i)->StartDicosSession(DcsClient::enumSopTDR));

    TDRModule tdr = AggregateTest::ValidTDR();
    std::vector<ClientMetrics> vTimes;
    EXPECT_EQ(manager.SendOverNetwork(tdr, log, vTimes), 1);
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 4u) << Joined(errors);
    EXPECT_EQ(errors[0], "DcsClientManager::Store - All clients must use the same Transfer Syntax 1.2.840.10008.1.2.1 "
                         "(DcsClient index = 1 uses 1.2.840.10008.1.2)");
    EXPECT_EQ(errors[1], "DcsClientManager::Store - C-Store failed for DcsClient index = 2 (Server IP:Port=127.0.0.1:" +
                             std::to_string(c.Port()) + ")");
    EXPECT_EQ(errors[2], "Refused: Out of resources");
    EXPECT_EQ(errors[3], "Data rejected by host");
    EXPECT_EQ(Warnings(log),
              (std::vector<std::string>{
                  "DcsClientManager::Store - DICOS Session must be started for client before calling Store (DcsClient "
                  "index = 3 has not started a DICOS session)",
                  "DcsClientManager::Store - Client must be connected to a server and have a DICOS session in progress "
                  "before calling Store (DcsClient index = 4 is not connected to a server)"}));
    ASSERT_EQ(vTimes.size(), 2u);
    manager.DisconnectFromServers();
    EXPECT_EQ(a.Finish().vStores.size(), 1u);
    EXPECT_EQ(b.Finish().vStores.size(), 0u);
    EXPECT_EQ(c.Finish().vStores.size(), 1u);
    EXPECT_EQ(d.Finish().vRequests.size(), 0u);
    EXPECT_EQ(e.Finish().nConnections, 0);
}

// A data set that cannot be encoded goes to no client.
TEST(ClientManager, ADataSetThatCannotBeEncoded)
{
    ServerScript script;
    FakeServer a(script), b(script);
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(manager.ManageClient(ClientFor(a.Port()), log));
    ASSERT_TRUE(manager.ManageClient(ClientFor(b.Port()), log));
    ASSERT_EQ(manager.ConnectToServers(log), 2);
    ASSERT_EQ(manager.StartDicosSessions(DcsClient::enumSopCT, log), 2);
    AttributeManager data;
    AttributeString sopClass(DcsString(kCTClass), AttributeString::enumUI);
    sopClass.SetTag(0x0008, 0x0016);
    data.AddAttribute(sopClass);
    EXPECT_EQ(manager.Store(data, log), 0);
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 3u) << Joined(errors);
    EXPECT_EQ(errors[0], "GeneratePDUMessageHeader - Missing attribute SOP Instance UID [UI (0008, 0018)]");
    EXPECT_NE(errors[1].find("could not be encoded: nothing sent to DcsClient index = 0"), std::string::npos);
    EXPECT_NE(errors[2].find("could not be encoded: nothing sent to DcsClient index = 1"), std::string::npos);
    std::vector<ClientMetrics> vTimes;
    manager.GetClientMetrics(vTimes);
    ASSERT_EQ(vTimes.size(), 2u);
    EXPECT_EQ(vTimes[0].m_nMilliseconds, 0);
    EXPECT_EQ(vTimes[1].m_nMilliseconds, 0);
    manager.DisconnectFromServers();
    EXPECT_TRUE(a.Finish().vStores.empty());
    EXPECT_TRUE(b.Finish().vStores.empty());
}

// Encodes as the installed codec does, and on its first frame calls the manager that
// is encoding: what would send or change a client is refused while the send runs.
class ReenteringCodec : public PixelCodec {
public:
    ReenteringCodec(const PixelCodec& inner, DcsClientManager& manager) : m_inner(inner), m_manager(manager) {}
    const char* GetName() const override { return m_inner.GetName(); }
    bool Handles(TransferSyntaxCodec n) const override { return m_inner.Handles(n); }
    bool StartsFrame(const unsigned char* p, uint64_t n) const override { return m_inner.StartsFrame(p, n); }
    PixelFrameStatus DecodeFrame(const MemoryBuffer& in, uint64_t n, const PixelDescription& d, PixelFrameDecode& f,
                                 MemoryBuffer& out) const override
    {
        return m_inner.DecodeFrame(in, n, d, f, out);
    }
    bool EncodeFrame(const MemoryBuffer& frame, const PixelDescription& d, MemoryBuffer& out) const override
    {
        if (!m_bReentered) {
            m_bReentered = true;
            AttributeManager other;
            m_nStored = m_manager.Store(other, m_log);
            m_nEchoed = m_manager.Echo(m_log);
            m_nConnected = m_manager.ConnectToServers(m_log);
            m_nStarted = m_manager.StartDicosSessions(DcsClient::enumSopAll, m_log);
            m_bPortSet = m_manager.SetServerPortandIP(0, 104, DcsString("127.0.0.1"));
            m_bAdded = m_manager.ManageClient(ClientFor(104), m_log);
        }
        return m_inner.EncodeFrame(frame, d, out);
    }

    const PixelCodec& m_inner;
    DcsClientManager& m_manager;
    mutable bool m_bReentered = false, m_bPortSet = true, m_bAdded = true;
    mutable int m_nStored = -1, m_nEchoed = -1, m_nConnected = -1, m_nStarted = -1;
    mutable ErrorLog m_log;
};

TEST(ClientManager, ACallDuringASendIsRefused)
{
    ServerScript script;
    script.strTransferSyntax = "1.2.840.10008.1.2.4.70";  // JPEG lossless: the codec encodes
    FakeServer server(script);
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(manager.ManageClient(ClientFor(server.Port()), log));
    const PixelCodecTable* pInstalled = &GetPixelCodecs();
    const PixelCodec* pJpeg = pInstalled->Find(TransferSyntaxCodec::JPEG);
    ASSERT_NE(pJpeg, nullptr);
    ReenteringCodec reentering(*pJpeg, manager);
    const PixelCodec* codecs[] = {&reentering};
    PixelCodecTable table;
    table.ppCodecs = codecs;
    table.nCount = 1;
    const unsigned nThreads = GetCodecThreadCountSetting();
    SetCodecThreadCount(1);  // the frames are coded on the sending thread
    SetPixelCodecs(&table);
    CTModule ct = AggregateTest::ValidCT();
    std::vector<ClientMetrics> vTimes;
    const int nSent = manager.SendOverNetwork(ct, log, vTimes);
    SetPixelCodecs(pInstalled);
    SetCodecThreadCount(nThreads);
    EXPECT_EQ(nSent, 1) << Joined(Errors(log));
    ASSERT_TRUE(reentering.m_bReentered);
    EXPECT_EQ(reentering.m_nStored, 0);
    EXPECT_EQ(reentering.m_nEchoed, 0);
    EXPECT_EQ(reentering.m_nConnected, 0);
    EXPECT_EQ(reentering.m_nStarted, 0);
    EXPECT_FALSE(reentering.m_bPortSet);
    EXPECT_FALSE(reentering.m_bAdded);
    const char* const kBusy = " - A previous session is still sending data. This function is not thread safe.";
    EXPECT_EQ(Errors(reentering.m_log),
              (std::vector<std::string>{
                  std::string("DcsClientManager::Store") + kBusy, std::string("DcsClientManager::Echo") + kBusy,
                  "DcsClientManager::ConnectToServers - Unable to connect to server while already sending data",
                  "DcsClientManager::StartDicosSessions - Unable to start new DICOS sessions while already "
                  "sending data"}));
    // Once the send is over, the manager takes calls again.
    EXPECT_EQ(manager.GetNumberOfClients(), 1);
    EXPECT_TRUE(manager.SetServerPortandIP(0, server.Port(), DcsString("127.0.0.1")));
    const ServerRecord& record = server.Finish();
    ASSERT_EQ(record.vStores.size(), 1u);
}

}  // namespace ClientManagerTest
