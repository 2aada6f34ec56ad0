// The cap on buffered bytes: a session whose next bytes would pass it waits, unread,
// until the delivery frees memory; one that holds the only data set goes on; a wait past
// the idle time aborts the association. An abort in the middle of a data set gives an
// error record and no object; a data set that does not read is refused, as the
// toolkit's client sees it.
#include <future>

#include "DeliveryTestSupport.h"
#include "attributes/Attributes.h"
#include "network/client/DcsClient.h"
#include "support/WriteReadBack.h"

using namespace DeliveryTest;
using ServerTest::Bytes;

namespace BackPressureTest {

// A CT data set of about nBytes: the small one and an OB Encapsulated Document of that
// length.
Bytes LargeDataSet(const char* pInstance, uint32_t nBytes)
{
    Bytes v = ServerTest::SmallDataSet(ServerTest::kCTClass, pInstance);
    const Bytes head = {0x42, 0x00, 0x11, 0x00, 'O', 'B', 0, 0, uint8_t(nBytes), uint8_t(nBytes >> 8),
                        uint8_t(nBytes >> 16), uint8_t(nBytes >> 24)};
    v.insert(v.end(), head.begin(), head.end());
    for (uint32_t i = 0; i < nBytes; ++i) v.push_back(static_cast<uint8_t>(i * 7));
    return v;
}

// Sends a C-STORE-RQ in PDUs of 16 KiB without waiting for the answer.
bool SendStore(ServerTest::RawPeer& peer, const char* pInstance, const Bytes& vData, size_t nPDUs = SIZE_MAX)
{
    CStoreRQ request;
    request.SetAffectedSopClassUID(DcsUniqueIdentifier(ServerTest::kCTClass));
    request.SetAffectedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    request.SetMessageID(3);
    request.SetPriority(0);
    request.SetPresentationContextID(1);
    MemoryFile data;
    data.OpenReadingWriting("data set");
    data.Write(static_cast<const void*>(vData.data()), vData.size());
    std::vector<PDataTF> vPDUs;
    if (!PDataTF::BuildSizeRestrictedCStoreRQ(data, request, vPDUs, 16384, false, true)) return false;
    for (size_t i = 0; i < vPDUs.size() && i < nPDUs; ++i) {
        if (!peer.SendPDU(vPDUs[i])) return false;
    }
    return true;
}

int AnswerStatus(ServerTest::RawPeer& peer, int nMs)
{
    Bytes body;
    const uint8_t nType = peer.Receive(body, nMs);
    if (nType == PDUBase::enumPDUAbort) return -2;
    return nType == PDUBase::enumPDUDataTF ? ServerTest::ResponseStatus(body) : -1;
}

// A gate the receive callback waits at (20 s at most) while it is closed.
struct Gate {
    std::mutex mutex;
    std::condition_variable wake;
    bool bOpen = false;
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_for(lock, std::chrono::seconds(20), [&] { return bOpen; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            bOpen = true;
        }
        wake.notify_all();
    }
};

}  // namespace BackPressureTest

using namespace BackPressureTest;

TEST(DeliveryBackPressure, ASessionWaitsUnreadWhileTheCapIsFull)
{
    Server s;
    Gate gate;
    s.recorder.onDelivery = [&](const std::string&) { gate.Wait(); };
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(100000));
    EXPECT_EQ(s.server.GetMaximumBufferedBytes(), 100000u);
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    const Bytes vData = LargeDataSet("1.2.3.1", 60000);

    // The first data set is held by the slow callback.
    ServerTest::RawPeer first;
    ASSERT_TRUE(ServerTest::Associate(first, s.nPort, {ServerTest::kCTClass}));
    EXPECT_EQ(ServerTest::StoreRaw(first, 1, ServerTest::kCTClass, "1.2.3.1", vData, 16384), 0x0000);

    // The second would pass the cap: it is not answered while the first is held.
    ServerTest::RawPeer second;
    ASSERT_TRUE(ServerTest::Associate(second, s.nPort, {ServerTest::kCTClass}));
    const Bytes vSecond = LargeDataSet("1.2.3.2", 60000);
    ASSERT_TRUE(SendStore(second, "1.2.3.2", vSecond));
    EXPECT_EQ(AnswerStatus(second, 1500), -1);
    gate.Open();
    EXPECT_EQ(AnswerStatus(second, 10000), 0x0000);
    EXPECT_TRUE(first.SendPDU(ReleaseRQ()));
    EXPECT_TRUE(second.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 2));
    EXPECT_EQ(s.recorder.Data().size(), 2u);
}

// A data set larger than the cap gets through when it is the only one held.
TEST(DeliveryBackPressure, TheOnlyDataSetPassesASmallerCap)
{
    Server s;
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(10000));
    EXPECT_FALSE(s.server.SetMaximumBufferedBytes(0));
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    ServerTest::RawPeer peer;
    ASSERT_TRUE(ServerTest::Associate(peer, s.nPort, {ServerTest::kCTClass}));
    EXPECT_EQ(ServerTest::StoreRaw(peer, 1, ServerTest::kCTClass, "1.2.3.1", LargeDataSet("1.2.3.1", 60000), 16384),
              0x0000);
    EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
    EXPECT_EQ(s.recorder.Data().size(), 1u);
}

// A wait past the association idle time aborts it; nothing of it is delivered.
TEST(DeliveryBackPressure, AWaitPastTheIdleTimeAborts)
{
    Server s;
    Gate gate;
    s.recorder.onDelivery = [&](const std::string&) { gate.Wait(); };
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(100000));
    ASSERT_TRUE(s.server.SetAssociationIdleTimeoutInMilliseconds(1000));
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    ServerTest::RawPeer first;
    ASSERT_TRUE(ServerTest::Associate(first, s.nPort, {ServerTest::kCTClass}));
    EXPECT_EQ(ServerTest::StoreRaw(first, 1, ServerTest::kCTClass, "1.2.3.1", LargeDataSet("1.2.3.1", 60000), 16384),
              0x0000);
    ServerTest::RawPeer second;
    ASSERT_TRUE(ServerTest::Associate(second, s.nPort, {ServerTest::kCTClass}));
    ASSERT_TRUE(SendStore(second, "1.2.3.2", LargeDataSet("1.2.3.2", 60000)));
    const int nAnswer = AnswerStatus(second, 8000);
    EXPECT_TRUE(nAnswer == -2 || (nAnswer == -1 && !second.socket.IsConnected())) << nAnswer;
    gate.Open();
    EXPECT_TRUE(first.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 2));
    const std::vector<Received> vData = s.recorder.Data();
    size_t nFiles = 0;
    for (const Received& r : vData) nFiles += r.strKind == "AttributeManager" ? 1 : 0;
    EXPECT_EQ(nFiles, 1u);
    EXPECT_TRUE(ServerTest::Contains(ServerTest::ServerLog(s.server), "the peer sent nothing within the time allowed"))
        << ServerTest::ServerLog(s.server);
}

// An abort in the middle of a data set: an error record naming the session, no object,
// in each form.
TEST(DeliveryBackPressure, AnAbortMidTransferGivesAnErrorRecord)
{
    for (IDcsServer::RETRIEVE_METHOD nMethod : {IDcsServer::enumMethodTagAPI, IDcsServer::enumMethodModuleAPI,
                                                 IDcsServer::enumMethodUserAPI}) {
        Server s;
        ASSERT_TRUE(s.Start(nMethod)) << ServerTest::ServerLog(s.server);
        ServerTest::RawPeer peer;
        ASSERT_TRUE(ServerTest::Associate(peer, s.nPort, {ServerTest::kCTClass}));
        ASSERT_TRUE(SendStore(peer, "1.2.3.1", LargeDataSet("1.2.3.1", 60000), 3));
        Abort abort;
        abort.SetSourceAndReason(Abort::enumSourceServiceUser, 0);
        EXPECT_TRUE(peer.SendPDU(abort));
        ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
        const std::vector<Received> vData = s.recorder.Data();
        ASSERT_EQ(vData.size(), 1u);
        EXPECT_EQ(vData[0].strKind, "error");
        EXPECT_TRUE(ServerTest::Contains(vData[0].strLog, "a partial data set was dropped")) << vData[0].strLog;
        EXPECT_FALSE(vData[0].pObject);
    }
}

// A data set the toolkit's client sends but the server cannot read (its pixel data are
// shorter than its rows and columns say): answered 0xC000, which the client reports as
// a refusal; the server delivers nothing of it.
TEST(DeliveryBackPressure, TheToolkitClientSeesADataSetThatDoesNotReadRefused)
{
    const std::vector<SentFile> vFiles = MakeKindFiles();
    ASSERT_FALSE(vFiles.empty());
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(manager.ReadFile(Filename(vFiles[0].strPath.c_str()), log, false));
    Array1D<unsigned short> vRows(1);
    vRows[0] = 64;
    AttributeUnsignedInt16Bit rows(vRows);
    rows.SetTag(0x0028, 0x0010);
    ASSERT_TRUE(manager.AddAttribute(rows));
    Server s;
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodUserAPI)) << ServerTest::ServerLog(s.server);
    DcsClient client;
    ASSERT_TRUE(client.SetServerPortandIP(s.nPort, DcsString("127.0.0.1")));
    ASSERT_TRUE(client.SetSourceApplication(DcsApplicationEntity("CLIENT")));
    ASSERT_TRUE(client.SetDestinationApplication(DcsApplicationEntity("SERVER")));
    client.DisableDataCompression();
    ASSERT_TRUE(client.ConnectToServer());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT));
    {
        ZorvaTest::ReadBackExempt exempt;  // written invalid on purpose
        EXPECT_FALSE(client.Store(manager));
    }
    const std::string strClientLog = Text(client.GetErrorLog().GetErrorLog());
    EXPECT_TRUE(ServerTest::Contains(strClientLog, "Cannot understand")) << strClientLog;
    client.DisconnectFromServer();
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
    EXPECT_TRUE(s.recorder.Data().empty());
    EXPECT_TRUE(ServerTest::Contains(ServerTest::ServerLog(s.server), "refused with status 0xC000"))
        << ServerTest::ServerLog(s.server);
}
