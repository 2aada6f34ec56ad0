// Peers that break the protocol, stall or go away, built from the protocol classes on a
// plain socket: each one ends within a bounded time, nothing partial is delivered (a
// complete data set sent before still is), and echoscu is answered afterwards. Also the
// answers to C-STOREs whose data sets do not read or do not match their command.
#include "ServerTestSupport.h"

using namespace ServerTest;

namespace HostileTest {

constexpr uint32_t kShortTimeoutMs = 1500;
const char* const kInstance = "1.2.3.4.99";
const char* const kDXClass = "1.2.840.10008.5.1.4.1.1.501.2.1";

struct HostileCase {
    const char* pName;
    std::function<void(RawPeer&, int32_t)> peer;
    size_t nFiles;           // complete data sets delivered
    bool bDroppedPartial;    // an error record names the dropped data set
    const char* pLogged;     // what the server log says
};

Bytes Header(uint8_t nType, uint32_t nLength)
{
    return {nType, 0, uint8_t(nLength >> 24), uint8_t(nLength >> 16), uint8_t(nLength >> 8), uint8_t(nLength)};
}

// A complete C-STORE of a small data set on context 1; the answer is read.
void StoreOne(RawPeer& peer)
{
    const Bytes vData = SmallDataSet(kCTClass, "1.2.3.4.1");
    EXPECT_EQ(StoreRaw(peer, 1, kCTClass, "1.2.3.4.1", vData, 4096), 0x0000);
}

// The command of a C-STORE and the first half of its data set.
void SendHalfAStore(RawPeer& peer)
{
    EXPECT_TRUE(peer.SendBytes(PDataBytes(1, 3, StoreCommand(kCTClass, kInstance))));
    Bytes vData = SmallDataSet(kCTClass, kInstance);
    vData.resize(vData.size() / 2);
    EXPECT_TRUE(peer.SendBytes(PDataBytes(1, 0, vData)));
}

const std::vector<HostileCase>& Cases()
{
    static const std::vector<HostileCase> v = {
        {"association request of length 0", [](RawPeer& p, int32_t) { p.SendBytes(Header(1, 0)); }, 0, false,
         "the A-ASSOCIATE-RQ does not read"},
        {"association request of length 0xFFFFFFFF", [](RawPeer& p, int32_t) { p.SendBytes(Header(1, 0xFFFFFFFF)); },
         0, false, "the A-ASSOCIATE-RQ is longer than 65536 bytes"},
        {"item past the end of the request body",
         [](RawPeer& p, int32_t) {
             Bytes v = PDUBytes(MakeRequest({kCTClass}));
             // The application context item's length (at offset 6 + 68 + 2) far past the body.
             v[6 + 68 + 2] = 0x7F;
             p.SendBytes(v);
         },
         0, false, "runs past the PDU body"},
        {"300 presentation contexts",
         [](RawPeer& p, int32_t) {
             std::vector<std::string> vClasses(300, kCTClass);
             p.SendPDU(MakeRequest(vClasses));
         },
         0, false, "Presentation context ID 1 repeated"},
        {"P-DATA before the association",
         [](RawPeer& p, int32_t) { p.SendBytes(PDataBytes(1, 3, StoreCommand(kCTClass, kInstance))); }, 0, false,
         "expected an A-ASSOCIATE-RQ, received P-DATA-TF"},
        {"unknown PDU type before the association", [](RawPeer& p, int32_t) { p.SendBytes(Header(9, 4)); }, 0,
         false, "expected an A-ASSOCIATE-RQ, received <Unknown Type>"},
        {"silence", [](RawPeer&, int32_t) {}, 0, false,
         "no association request: the peer sent nothing within the time allowed"},
        {"P-DATA of length 0xFFFFFFFF",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             p.SendBytes(Header(4, 0xFFFFFFFF));
         },
         0, false, "P-DATA-TF of 4294967295 bytes is longer than allowed"},
        {"P-DATA of length 0",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             p.SendBytes(Header(4, 0));
         },
         0, false, "P-DATA-TF without PDV items"},
        {"PDV on a refused context",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass, "1.2.3.4.5.6.7.8"}));
             p.SendBytes(PDataBytes(3, 3, StoreCommand("1.2.3.4.5.6.7.8", kInstance)));
         },
         0, false, "PDV on presentation context 3, which was not accepted"},
        {"PDV on a context never proposed",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             StoreOne(p);
             p.SendBytes(PDataBytes(5, 3, StoreCommand(kCTClass, kInstance)));
         },
         1, false, "PDV on presentation context 5, which was not accepted"},
        {"10 MiB command set",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             const Bytes vFragment(16000, 0x41);
             for (int i = 0; i < 660 && p.SendBytes(PDataBytes(1, 1, vFragment)); ++i) {
             }
         },
         0, true, "Command set larger than 64 KiB"},
        {"data set past the size limit",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             StoreOne(p);
             p.SendBytes(PDataBytes(1, 3, StoreCommand(kCTClass, kInstance)));
             const Bytes vFragment(16000, 0);
             for (int i = 0; i < 20 && p.SendBytes(PDataBytes(1, 0, vFragment)); ++i) {
             }
         },
         1, true, "Data set larger than the limit of 65536 bytes"},
        {"a byte at a time",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             SendHalfAStore(p);
             const Bytes v = PDataBytes(1, 0, Bytes(1000, 0));
             for (size_t i = 0; i < v.size() && i < 40; ++i) {
                 if (!p.SendBytes(Bytes{v[i]})) break;
                 std::this_thread::sleep_for(std::chrono::milliseconds(300));
             }
         },
         0, true, "association ended: the peer sent nothing within the time allowed"},
        {"abort in the middle of a data set",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             StoreOne(p);
             SendHalfAStore(p);
             Abort abort;
             abort.SetSourceAndReason(Abort::enumSourceServiceUser, 0);
             p.SendPDU(abort);
         },
         1, true, "association aborted by the peer"},
        {"disconnect in the middle of a data set",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             StoreOne(p);
             SendHalfAStore(p);
             p.socket.Close(100);
         },
         1, true, "association ended: the connection was lost"},
        {"release in the middle of a data set",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             StoreOne(p);
             SendHalfAStore(p);
             p.SendPDU(ReleaseRQ());
             Bytes body;
             EXPECT_EQ(p.Receive(body), PDUBase::enumPDUReleaseRP);
         },
         1, true, "a partial data set was dropped: the peer released the association"},
        {"silence in the middle of a data set",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             SendHalfAStore(p);
         },
         0, true, "association ended: the peer sent nothing within the time allowed"},
        {"association request twice",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             p.SendPDU(MakeRequest({kCTClass}));
         },
         0, false, "unexpected A-Associate-RQ; association aborted"},
    };
    return v;
}

}  // namespace HostileTest

using namespace HostileTest;

TEST(ServerHostilePeers, EachEndsInBoundWithNothingPartialDelivered)
{
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.pName);
        RunningServer s;
        s.server.SetArtimTimeoutInMilliseconds(kShortTimeoutMs);
        s.server.SetAssociationIdleTimeoutInMilliseconds(kShortTimeoutMs);
        s.server.SetMaximumDataSetSize(64 * 1024);
        ASSERT_TRUE(s.Start());
        const auto start = std::chrono::steady_clock::now();
        {
            RawPeer peer;
            ASSERT_TRUE(peer.Connect(s.nPort));
            c.peer(peer, s.nPort);
            EXPECT_TRUE(peer.WaitForClose(12000)) << "the server kept the connection";
        }
        ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1, 12000)) << ServerLog(s.server);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count(),
                  15);
        EXPECT_EQ(s.receiver.Count("file"), c.nFiles) << ServerLog(s.server);
        EXPECT_TRUE(Contains(ServerLog(s.server), c.pLogged)) << ServerLog(s.server);
        for (const Delivery& d : s.receiver.Of("file")) {
            DcsString strInstance;
            d.pManager->GetSopInstanceUID(strInstance);
            EXPECT_EQ(Text(strInstance), "1.2.3.4.1");
        }
        if (c.bDroppedPartial) {
            ASSERT_TRUE(s.receiver.WaitFor("error", 1, 2000)) << ServerLog(s.server);
            const Delivery d = s.receiver.Of("error")[0];
            EXPECT_TRUE(Contains(d.strText, "Session " + d.strSession + " (127.0.0.1:")) << d.strText;
            EXPECT_TRUE(Contains(d.strText, "a partial data set was dropped")) << d.strText;
            EXPECT_TRUE(Contains(d.strText, "Session ID: " + d.strSession)) << d.strText;
            EXPECT_TRUE(Contains(ServerLog(s.server), "a partial data set was dropped")) << ServerLog(s.server);
        } else {
            EXPECT_EQ(s.receiver.Count("error"), 0u);
        }
        const ToolResult r = RunTool({"echoscu", "-to", "10", "127.0.0.1", s.Port()});
        EXPECT_EQ(r.nExit, 0) << r.strOutput << ServerLog(s.server);
    }
}

// What the session answers to a C-STORE: success once read and queued; 0xC000 for a data
// set that does not read; 0xA900 when its UIDs are not the command's; 0x0122 when the
// command's class is not its context's; 0x0211 for a command the server does not perform.
// Only the data set answered with success is delivered.
TEST(ServerHostilePeers, StoreAnswers)
{
    struct Case {
        const char* pName;
        std::function<int(RawPeer&)> send;
        int nStatus;
    };
    const auto store = [](const char* pClass, const char* pInstance, Bytes vData) {
        return [=](RawPeer& p) { return StoreRaw(p, 1, pClass, pInstance, vData, 4096); };
    };
    Bytes vTruncated = SmallDataSet(kCTClass, kInstance);
    vTruncated.resize(vTruncated.size() - 3);
    Bytes vPastEnd = SmallDataSet(kCTClass, kInstance);
    AddElement(vPastEnd, 0x0010, 0x0030, "DA", "20240101");
    vPastEnd[vPastEnd.size() - 10] = 0x40;  // the last element's length: 64 bytes, 8 there
    Bytes vGarbage(100, 0xEE);
    // Pixel data whose header claims far more than comes (what the server counts of a
    // data set before it has come): a native length of almost 4 GiB, and encapsulated
    // frames of 65535 x 65535 x 2^31 - 1.
    const auto Claiming = [](bool bEncapsulated) {
        Bytes v = SmallDataSet(kCTClass, kInstance);
        const Bytes image = {0x28, 0, 0x10, 0, 'U', 'S', 2, 0, 0xFF, 0xFF, 0x28, 0, 0x11, 0, 'U', 'S', 2, 0, 0xFF, 0xFF,
                             0x28, 0, 0x00, 0x01, 'U', 'S', 2, 0, 16, 0};
        AddElement(v, 0x0028, 0x0008, "IS", "2147483647");
        v.insert(v.end(), image.begin(), image.end());
        const Bytes pixels = {0xE0, 0x7F, 0x10, 0, 'O', bEncapsulated ? uint8_t('B') : uint8_t('W'), 0, 0,
                              0xF0, 0xFF, 0xFF, bEncapsulated ? uint8_t(0xFF) : uint8_t(0xF0), 1, 2, 3, 4};
        v.insert(v.end(), pixels.begin(), pixels.end());
        return v;
    };
    const std::vector<Case> vCases = {
        {"a data set that reads", store(kCTClass, kInstance, SmallDataSet(kCTClass, kInstance)), 0x0000},
        {"truncated inside an element", store(kCTClass, kInstance, vTruncated), 0xC000},
        {"a length past the end", store(kCTClass, kInstance, vPastEnd), 0xC000},
        {"no elements but bytes", store(kCTClass, kInstance, vGarbage), 0xC000},
        {"a native pixel data length past the end", store(kCTClass, kInstance, Claiming(false)), 0xC000},
        {"encapsulated frames claiming 2^63 bytes", store(kCTClass, kInstance, Claiming(true)), 0xC000},
        {"another SOP instance inside", store(kCTClass, kInstance, SmallDataSet(kCTClass, "1.2.3.4.5")), 0xA900},
        {"another SOP class inside",
         store(kCTClass, kInstance, SmallDataSet(kDXClass, kInstance)), 0xA900},
        {"a class other than the context's",
         store(kDXClass, kInstance, SmallDataSet(kDXClass, kInstance)), 0x0122},
        {"C-FIND",
         [](RawPeer& p) {
             CFindRQ find;
             find.SetAffectedSopClassUID(DcsUniqueIdentifier(kCTClass));
             find.SetMessageID(3);
             find.SetPriority(0);
             find.SetPresentationContextID(1);
             MemoryFile identifier;
             identifier.OpenReadingWriting("identifier");
             const Bytes v = SmallDataSet(kCTClass, kInstance);
             identifier.Write(static_cast<const void*>(v.data()), v.size());
             PDataTF pdu;
             if (!pdu.AddMessage(find, identifier) || !p.SendPDU(pdu)) return -1;
             Bytes body;
             return p.Receive(body) == PDUBase::enumPDUDataTF ? ResponseStatus(body) : -1;
         },
         0x0211},
    };
    RunningServer s;
    ASSERT_TRUE(s.Start());
    RawPeer peer;
    ASSERT_TRUE(Associate(peer, s.nPort, {kCTClass}));
    for (const Case& c : vCases) {
        EXPECT_EQ(c.send(peer), c.nStatus) << c.pName;
    }
    EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
    Bytes body;
    EXPECT_EQ(peer.Receive(body), PDUBase::enumPDUReleaseRP);
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
    ASSERT_EQ(s.receiver.Count("file"), 1u);
    DcsString strInstance;
    s.receiver.Of("file")[0].pManager->GetSopInstanceUID(strInstance);
    EXPECT_EQ(Text(strInstance), kInstance);
}
