// The cap on buffered bytes: a session whose next bytes would pass it waits, unread,
// until the delivery frees memory; one that holds the only data set goes on, and so does
// the oldest when every data set under way waits; a compressed data set counts its
// decoded size, a deflated one what it inflates to; a wait past the idle time aborts the
// association, as the server's doing; data sets held to the end of their session count
// like any other. An abort in the middle of a data set gives an
// error record and no object; a data set that does not read is refused, as the
// toolkit's client sees it.
#include <future>
#include <sstream>
#include <thread>

#include "DeliveryTestSupport.h"
#include "attributes/AttributePixelData.h"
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

// A CT data set of nFrames frames of nRows x nColumns, 16 bits, native pixel data.
Bytes ImageDataSet(const char* pInstance, uint16_t nRows, uint16_t nColumns, uint32_t nFrames)
{
    Bytes v = ServerTest::SmallDataSet(ServerTest::kCTClass, pInstance);
    const auto US = [&](uint16_t nElement, uint16_t nValue) {
        const Bytes e = {0x28, 0x00, uint8_t(nElement), uint8_t(nElement >> 8), 'U', 'S', 2, 0, uint8_t(nValue),
                         uint8_t(nValue >> 8)};
        v.insert(v.end(), e.begin(), e.end());
    };
    US(0x0002, 1);
    ServerTest::AddElement(v, 0x0028, 0x0004, "CS", "MONOCHROME2");
    ServerTest::AddElement(v, 0x0028, 0x0008, "IS", std::to_string(nFrames));
    US(0x0010, nRows);
    US(0x0011, nColumns);
    US(0x0100, 16);
    US(0x0101, 16);
    US(0x0102, 15);
    US(0x0103, 0);
    const uint32_t nBytes = uint32_t(nRows) * nColumns * 2 * nFrames;
    const Bytes head = {0xE0, 0x7F, 0x10, 0x00, 'O', 'W', 0, 0, uint8_t(nBytes), uint8_t(nBytes >> 8),
                        uint8_t(nBytes >> 16), uint8_t(nBytes >> 24)};
    v.insert(v.end(), head.begin(), head.end());
    for (uint32_t i = 0; i < nBytes; ++i) v.push_back(static_cast<uint8_t>(i / 2 + (i & 1) * 3));
    return v;
}

// The PDUs of a C-STORE-RQ of the CT class on context 1, of 16 KiB at most.
std::vector<PDataTF> StorePDUs(const char* pInstance, const Bytes& vData)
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
    EXPECT_TRUE(PDataTF::BuildSizeRestrictedCStoreRQ(data, request, vPDUs, 16384, false, true));
    return vPDUs;
}

bool SendPDUs(ServerTest::RawPeer& peer, const std::vector<PDataTF>& vPDUs, size_t nFrom, size_t nTo)
{
    for (size_t i = nFrom; i < nTo && i < vPDUs.size(); ++i) {
        if (!peer.SendPDU(vPDUs[i])) return false;
    }
    return true;
}

// Sends a C-STORE-RQ in PDUs of 16 KiB without waiting for the answer.
bool SendStore(ServerTest::RawPeer& peer, const char* pInstance, const Bytes& vData, size_t nPDUs = SIZE_MAX)
{
    const std::vector<PDataTF> vPDUs = StorePDUs(pInstance, vData);
    return !vPDUs.empty() && SendPDUs(peer, vPDUs, 0, nPDUs);
}

// The status of the answer to a C-ECHO on a new association; -1 without one in nMs.
int Echo(int32_t nPort, int nMs)
{
    ServerTest::RawPeer peer;
    if (!ServerTest::Associate(peer, nPort, {ServerTest::kVerificationClass})) return -1;
    CEchoRQ echo;
    echo.SetMessageID(9);
    echo.SetPresentationContextID(1);
    PDataTF pdu;
    if (!pdu.AddCommand(echo) || !peer.SendPDU(pdu)) return -1;
    Bytes body;
    return peer.Receive(body, nMs) == PDUBase::enumPDUDataTF ? ServerTest::ResponseStatus(body) : -1;
}

// The lines of the server log of the session with the ID.
std::string SessionLines(DcsServer& server, int nSession)
{
    std::istringstream in(ServerTest::ServerLog(server));
    std::string strLine;
    std::string strLines;
    const std::string strPrefix = "Session " + std::to_string(nSession) + " (";
    while (std::getline(in, strLine)) {
        if (strLine.find(strPrefix) != std::string::npos) strLines += strLine + "\n";
    }
    return strLines;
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
    // The second session was stopped by the server, not by its peer.
    const std::string strSecond = SessionLines(s.server, 2);
    EXPECT_TRUE(ServerTest::Contains(strSecond, "the server had no room for the received data within the time allowed"))
        << ServerTest::ServerLog(s.server);
    EXPECT_FALSE(ServerTest::Contains(strSecond, "the peer sent nothing")) << ServerTest::ServerLog(s.server);
}

// Two stores of 4 MiB under a cap of 6 MiB, each fitting alone, the first paused at 7/8
// while the second sends all it has: both complete and are delivered. With native pixel
// data the second waits for room for its whole data set as soon as its header has come,
// so that a third store still fits; with a data set whose size shows nowhere both fill
// the cap and the older one goes on reading past it. Meanwhile a C-ECHO is answered, and
// no session is aborted as if its peer had fallen silent.
TEST(DeliveryBackPressure, ConcurrentStoresPastTheCapAllComplete)
{
    struct Case {
        const char* pName;
        bool bPixelData;
    };
    for (const Case& c : {Case{"native pixel data", true}, Case{"no size known", false}}) {
        SCOPED_TRACE(c.pName);
        Server s;
        ASSERT_TRUE(s.server.SetMaximumBufferedBytes(6u << 20));
        ASSERT_TRUE(s.server.SetAssociationIdleTimeoutInMilliseconds(3000));
        ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
        const auto DataSet = [&](const char* pInstance) {
            return c.bPixelData ? ImageDataSet(pInstance, 512, 512, 8) : LargeDataSet(pInstance, 4u << 20);
        };
        const std::vector<PDataTF> vFirst = StorePDUs("1.2.3.1", DataSet("1.2.3.1"));
        const std::vector<PDataTF> vSecond = StorePDUs("1.2.3.2", DataSet("1.2.3.2"));
        ServerTest::RawPeer first;
        ServerTest::RawPeer second;
        ASSERT_TRUE(ServerTest::Associate(first, s.nPort, {ServerTest::kCTClass}));
        ASSERT_TRUE(ServerTest::Associate(second, s.nPort, {ServerTest::kCTClass}));
        first.socket.SetMaxSendIdleMs(15000);
        second.socket.SetMaxSendIdleMs(15000);

        const size_t nPause = vFirst.size() * 7 / 8;
        ASSERT_TRUE(SendPDUs(first, vFirst, 0, nPause));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::future<bool> secondSent =
            std::async(std::launch::async, [&] { return SendPDUs(second, vSecond, 0, vSecond.size()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        // While the second waits for room: a C-ECHO, and a third store.
        EXPECT_EQ(Echo(s.nPort, 2000), 0x0000);
        ServerTest::RawPeer third;
        ASSERT_TRUE(ServerTest::Associate(third, s.nPort, {ServerTest::kCTClass}));
        third.socket.SetMaxSendIdleMs(15000);
        ASSERT_TRUE(SendStore(third, "1.2.3.3", LargeDataSet("1.2.3.3", 20000)));
        if (c.bPixelData) {
            EXPECT_EQ(AnswerStatus(third, 2000), 0x0000);
        }

        std::future<bool> firstSent =
            std::async(std::launch::async, [&] { return SendPDUs(first, vFirst, nPause, vFirst.size()); });
        EXPECT_EQ(AnswerStatus(first, 10000), 0x0000);
        EXPECT_TRUE(firstSent.get());
        EXPECT_TRUE(secondSent.get());
        EXPECT_EQ(AnswerStatus(second, 10000), 0x0000);
        if (!c.bPixelData) {
            EXPECT_EQ(AnswerStatus(third, 10000), 0x0000);
        }
        for (ServerTest::RawPeer* pPeer : {&first, &second, &third}) EXPECT_TRUE(pPeer->SendPDU(ReleaseRQ()));
        ASSERT_TRUE(s.recorder.WaitFor("disconnected", 4, 10000));
        EXPECT_EQ(s.recorder.Data().size(), 3u);
        for (const Received& r : s.recorder.Data()) EXPECT_EQ(r.strKind, "AttributeManager") << r.strLog;
        EXPECT_FALSE(ServerTest::Contains(ServerTest::ServerLog(s.server), "the peer sent nothing"))
            << ServerTest::ServerLog(s.server);
    }
}

// With processing at session end, the data sets held to the end of the session count
// against the cap: of many stores of 1 MiB on one association under a cap of 4 MiB, those
// that fit are answered, and one more past the cap at most; with nothing else to free
// room, the next ends the association at once (well within the idle time), and every
// store answered with success is then delivered. Data sets whose pixel data give their
// size at once, and data sets whose size shows nowhere.
TEST(DeliveryBackPressure, DataSetsHeldToTheSessionEndStayUnderTheCap)
{
    struct Case {
        const char* pName;
        bool bPixelData;
    };
    const uint64_t nCap = 4u << 20;
    for (const Case& c : {Case{"native pixel data", true}, Case{"no size known", false}}) {
        SCOPED_TRACE(c.pName);
        Server s;
        ASSERT_TRUE(s.server.SetMaximumBufferedBytes(nCap));
        ASSERT_TRUE(s.server.SetAssociationIdleTimeoutInMilliseconds(120000));
        ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI, true)) << ServerTest::ServerLog(s.server);
        ServerTest::RawPeer peer;
        ASSERT_TRUE(ServerTest::Associate(peer, s.nPort, {ServerTest::kCTClass}));
        uint64_t nSize = 0;
        uint64_t nAnswered = 0;
        for (int i = 1; i <= 10; ++i) {
            const std::string strInstance = "1.2.3." + std::to_string(i);
            const Bytes v = c.bPixelData ? ImageDataSet(strInstance.c_str(), 512, 512, 2)
                                         : LargeDataSet(strInstance.c_str(), 1u << 20);
            nSize = v.size();
            if (ServerTest::StoreRaw(peer, 1, ServerTest::kCTClass, strInstance.c_str(), v, 16384) != 0x0000) break;
            ++nAnswered;
        }
        // Three fit under the cap; the fourth may go past it, the fifth may not.
        EXPECT_GE(nAnswered, 3u);
        EXPECT_LE(nAnswered * nSize, nCap + nSize) << nAnswered << " data sets held at once";
        ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1, 20000)) << ServerTest::ServerLog(s.server);
        size_t nFiles = 0;
        for (const Received& r : s.recorder.Data()) nFiles += r.strKind == "AttributeManager" ? 1 : 0;
        EXPECT_EQ(nFiles, nAnswered);
        EXPECT_TRUE(ServerTest::Contains(ServerTest::ServerLog(s.server),
                                         "the data sets held to the end of the session fill it"))
            << ServerTest::ServerLog(s.server);
    }
}

// Two sessions holding data sets to their ends under a cap of 4 MiB, two data sets of
// 1 MiB each (the last past the cap): the next store of the first waits, unanswered and
// not aborted, while the other session can still end and free its data sets; once it
// has, the store is answered, and all five are delivered.
TEST(DeliveryBackPressure, AHeldSessionWaitsWhileAnotherCanFreeRoom)
{
    Server s;
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(4u << 20));
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI, true)) << ServerTest::ServerLog(s.server);
    ServerTest::RawPeer first;
    ServerTest::RawPeer second;
    ASSERT_TRUE(ServerTest::Associate(first, s.nPort, {ServerTest::kCTClass}));
    ASSERT_TRUE(ServerTest::Associate(second, s.nPort, {ServerTest::kCTClass}));
    first.socket.SetMaxSendIdleMs(15000);
    const auto Store = [&](ServerTest::RawPeer& peer, const char* pInstance) {
        return ServerTest::StoreRaw(peer, 1, ServerTest::kCTClass, pInstance, LargeDataSet(pInstance, 1u << 20), 16384);
    };
    EXPECT_EQ(Store(first, "1.2.3.1"), 0x0000);
    EXPECT_EQ(Store(first, "1.2.3.2"), 0x0000);
    EXPECT_EQ(Store(second, "1.2.3.3"), 0x0000);
    EXPECT_EQ(Store(second, "1.2.3.4"), 0x0000);

    const Bytes vThird = LargeDataSet("1.2.3.5", 1u << 20);
    std::future<bool> sent = std::async(std::launch::async, [&] { return SendStore(first, "1.2.3.5", vThird); });
    EXPECT_EQ(AnswerStatus(first, 1500), -1);
    EXPECT_TRUE(second.SendPDU(ReleaseRQ()));
    EXPECT_EQ(AnswerStatus(first, 10000), 0x0000);
    EXPECT_TRUE(sent.get());
    EXPECT_TRUE(first.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 2));
    size_t nFiles = 0;
    for (const Received& r : s.recorder.Data()) nFiles += r.strKind == "AttributeManager" ? 1 : 0;
    EXPECT_EQ(nFiles, 5u);
    EXPECT_FALSE(ServerTest::Contains(ServerTest::ServerLog(s.server), "no room")) << ServerTest::ServerLog(s.server);
}

// A CT of nFrames frames of 256 x 256 written by the toolkit in JPEG lossless: the data
// set without the file's meta group, and its SOP instance UID.
bool JpegDataSet(uint32_t nFrames, Bytes& vData, std::string& strInstance)
{
    CT ct;
    CTTest::MakeValidCT(ct);
    if (CTTest::AddPatternSection(ct, 256, 256, nFrames, 0.0f, 7) == nullptr) return false;
    const std::string strFile = ServerTest::TempFolder() + "/jpeg.dcs";
    ErrorLog log;
    if (!ct.Write(Filename(strFile.c_str()), log, DicosFile::enumLosslessJPEG)) return false;
    AttributeManager manager;
    DcsString strUID;
    if (!manager.ReadFile(Filename(strFile.c_str()), log, false) || !manager.GetSopInstanceUID(strUID)) return false;
    strInstance = Text(strUID);
    while (!strInstance.empty() && (strInstance.back() == '\0' || strInstance.back() == ' ')) strInstance.pop_back();
    const Bytes vFile = ServerTest::ReadBytes(strFile);
    // Preamble, "DICM", then the meta group whose (0002,0000) gives its length.
    if (vFile.size() < 144 || std::string(vFile.begin() + 128, vFile.begin() + 132) != "DICM") return false;
    const size_t nMeta = 144 + (size_t(vFile[140]) | size_t(vFile[141]) << 8 | size_t(vFile[142]) << 16 |
                                size_t(vFile[143]) << 24);
    if (nMeta >= vFile.size()) return false;
    vData.assign(vFile.begin() + static_cast<std::ptrdiff_t>(nMeta), vFile.end());
    return true;
}

// Opens an association whose CT context offers the transfer syntax (JPEG lossless by
// default) alone.
bool AssociateJpeg(ServerTest::RawPeer& peer, int32_t nPort, const char* pSyntax = "1.2.840.10008.1.2.4.70")
{
    RequestAssociatePDU request = ServerTest::MakeRequest({});
    Array1D<DcsUniqueIdentifier> vSyntaxes(1);
    vSyntaxes[0] = pSyntax;
    request.AddPresentationContext(1, DcsUniqueIdentifier(ServerTest::kCTClass), vSyntaxes);
    if (!peer.Connect(nPort) || !peer.SendPDU(request)) return false;
    Bytes body;
    return peer.Receive(body) == PDUBase::enumPDUAssociateAC;
}

// A compressed data set counts what it holds once decoded: a JPEG lossless CT whose
// compressed bytes fit beside a held data set, but whose frames do not, waits until the
// held one is freed. Then stores of three such CTs at once, together past the cap, all
// complete.
TEST(DeliveryBackPressure, ACompressedDataSetCountsItsDecodedSize)
{
    Bytes vJpeg;
    std::string strInstance;
    ASSERT_TRUE(JpegDataSet(16, vJpeg, strInstance));
    const uint64_t nDecoded = 256ull * 256 * 2 * 16;
    const uint64_t nCap = 3u << 20;
    const Bytes vHeld = LargeDataSet("1.2.3.1", 1200000);
    ASSERT_LT(vJpeg.size() + vHeld.size() + 4096, nCap);  // the compressed bytes fit
    ASSERT_GT(nDecoded + vHeld.size(), nCap);
    ASSERT_GT(3 * nDecoded, nCap);

    Server s;
    Gate gate;
    s.recorder.onDelivery = [&](const std::string&) { gate.Wait(); };
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(nCap));
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    ServerTest::RawPeer first;
    ASSERT_TRUE(ServerTest::Associate(first, s.nPort, {ServerTest::kCTClass}));
    EXPECT_EQ(ServerTest::StoreRaw(first, 1, ServerTest::kCTClass, "1.2.3.1", vHeld, 16384), 0x0000);

    ServerTest::RawPeer second;
    ASSERT_TRUE(AssociateJpeg(second, s.nPort));
    ASSERT_TRUE(SendStore(second, strInstance.c_str(), vJpeg));
    EXPECT_EQ(AnswerStatus(second, 1500), -1);
    gate.Open();
    EXPECT_EQ(AnswerStatus(second, 10000), 0x0000);

    std::vector<std::future<int>> vStores;
    for (int i = 0; i < 3; ++i) {
        vStores.push_back(std::async(std::launch::async, [&] {
            ServerTest::RawPeer peer;
            if (!AssociateJpeg(peer, s.nPort)) return -1;
            const int nStatus = ServerTest::StoreRaw(peer, 1, ServerTest::kCTClass, strInstance.c_str(), vJpeg, 16384);
            peer.SendPDU(ReleaseRQ());
            return nStatus;
        }));
    }
    for (std::future<int>& store : vStores) EXPECT_EQ(store.get(), 0x0000);
    EXPECT_TRUE(first.SendPDU(ReleaseRQ()));
    EXPECT_TRUE(second.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 5, 10000));
    const std::vector<Received> vData = s.recorder.Data();
    ASSERT_EQ(vData.size(), 5u);
    for (size_t i = 1; i < vData.size(); ++i) {
        ASSERT_EQ(vData[i].strKind, "AttributeManager") << vData[i].strLog;
        const AttributePixelData* pPixels = nullptr;
        ASSERT_TRUE(std::static_pointer_cast<AttributeManager>(vData[i].pObject)->FindAttribute(pPixels));
        ASSERT_NE(pPixels, nullptr);
        EXPECT_EQ(pPixels->GetSizeInBytes(), nDecoded);
    }
}

// A deflated data set counts what it inflates to, as it inflates: one of a few KiB that
// inflates to 1 MiB waits while a held data set leaves no room for it, and is stored
// once that one is freed.
TEST(DeliveryBackPressure, ADeflatedDataSetCountsWhatItInflatesTo)
{
    const Bytes vDeflated = ServerTest::Deflated(ServerTest::ZeroDocumentDataSet("1.2.3.2", 1u << 20));
    const uint64_t nCap = 1u << 20;
    const Bytes vHeld = LargeDataSet("1.2.3.1", 100000);
    ASSERT_LT(vDeflated.size() + vHeld.size() + 4096, nCap);  // the deflated bytes fit

    Server s;
    Gate gate;
    s.recorder.onDelivery = [&](const std::string&) { gate.Wait(); };
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(nCap));
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    ServerTest::RawPeer first;
    ASSERT_TRUE(ServerTest::Associate(first, s.nPort, {ServerTest::kCTClass}));
    EXPECT_EQ(ServerTest::StoreRaw(first, 1, ServerTest::kCTClass, "1.2.3.1", vHeld, 16384), 0x0000);

    ServerTest::RawPeer second;
    ASSERT_TRUE(AssociateJpeg(second, s.nPort, "1.2.840.10008.1.2.1.99"));
    ASSERT_TRUE(SendStore(second, "1.2.3.2", vDeflated));
    EXPECT_EQ(AnswerStatus(second, 1500), -1);
    gate.Open();
    EXPECT_EQ(AnswerStatus(second, 10000), 0x0000);
    EXPECT_TRUE(first.SendPDU(ReleaseRQ()));
    EXPECT_TRUE(second.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 2));
    const std::vector<Received> vData = s.recorder.Data();
    ASSERT_EQ(vData.size(), 2u);
    EXPECT_EQ(vData[1].strKind, "AttributeManager") << vData[1].strLog;
}

// Two storescu and two toolkit clients (JPEG lossless) at once, each with a CT of 4 MiB,
// under a cap of 6 MiB: every store completes and is delivered.
TEST(DeliveryBackPressure, StorescuAndToolkitClientsPastTheCapAllComplete)
{
    CT ct;
    CTTest::MakeValidCT(ct);
    ASSERT_NE(CTTest::AddPatternSection(ct, 256, 256, 32, 0.0f, 7), nullptr);
    const std::string strFile = ServerTest::TempFolder() + "/ct.dcs";
    ErrorLog log;
    ASSERT_TRUE(ct.Write(Filename(strFile.c_str()), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
    Server s;
    ASSERT_TRUE(s.server.SetMaximumBufferedBytes(6u << 20));
    ASSERT_TRUE(s.server.SetAssociationIdleTimeoutInMilliseconds(5000));
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    std::vector<std::future<std::string>> vSends;  // "" once sent
    for (int i = 0; i < 2; ++i) {
        vSends.push_back(std::async(std::launch::async, [&] {
            const ServerTest::ToolResult r = ServerTest::RunTool(StorescuArgs(s.nPort, {{strFile, "", ""}}), 60);
            return r.nExit == 0 ? std::string() : r.strOutput;
        }));
        vSends.push_back(std::async(std::launch::async, [&] {
            CTModule module;
            ErrorLog sendLog;
            DcsClient client;
            client.SetReadTimeoutInMilliseconds(20000);
            client.SetWriteTimeoutInMilliseconds(20000);
            const bool bSent = module.Read(Filename(strFile.c_str()), sendLog, nullptr) &&
                               client.SetServerPortandIP(s.nPort, DcsString("127.0.0.1")) &&
                               client.SetSourceApplication(DcsApplicationEntity("CLIENT")) &&
                               client.SetDestinationApplication(DcsApplicationEntity("SERVER")) &&
                               client.ConnectToServer() && client.StartDicosSession(DcsClient::enumSopCT) &&
                               client.Store(module, sendLog);
            client.DisconnectFromServer();
            return bSent ? std::string() : Text(sendLog.GetErrorLog()) + Text(client.GetErrorLog().GetErrorLog());
        }));
    }
    for (std::future<std::string>& send : vSends) EXPECT_EQ(send.get(), "");
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 4, 10000));
    const std::vector<Received> vData = s.recorder.Data();
    EXPECT_EQ(vData.size(), 4u);
    for (const Received& r : vData) EXPECT_EQ(r.strKind, "AttributeManager") << r.strLog;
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
