// Peers that break the protocol, stall or go away, built from the protocol classes on a
// plain socket: each one ends within a bounded time, nothing partial is delivered (a
// complete data set sent before still is), and echoscu is answered afterwards. Also the
// answers to C-STOREs whose data sets do not read, do not match their command or would
// hold more than the server takes.
#include "ServerTestSupport.h"

#include "dicosfile/codecs/Codecs.h"

using namespace ServerTest;

namespace HostileTest {

constexpr uint32_t kShortTimeoutMs = 1500;
const char* const kInstance = "1.2.3.4.99";
const char* const kDXClass = "1.2.840.10008.5.1.4.1.1.501.2.1";
const char* const kRLE = "1.2.840.10008.1.2.5";
const char* const kJpegLossless = "1.2.840.10008.1.2.4.70";
const char* const kDeflatedSyntax = "1.2.840.10008.1.2.1.99";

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

// Opens an association for the CT class on context 1 (explicit VR little endian), 3 (RLE
// lossless), 5 (deflated) and 7 (JPEG lossless).
bool AssociateCompressed(RawPeer& peer, int32_t nPort)
{
    RequestAssociatePDU request = MakeRequest({kCTClass});
    uint8_t nID = 3;
    for (const char* pSyntax : {kRLE, kDeflatedSyntax, kJpegLossless}) {
        Array1D<DcsUniqueIdentifier> vSyntaxes(1);
        vSyntaxes[0] = pSyntax;
        request.AddPresentationContext(nID, DcsUniqueIdentifier(kCTClass), vSyntaxes);
        nID = static_cast<uint8_t>(nID + 2);
    }
    if (!peer.socket.IsConnected() && !peer.Connect(nPort)) return false;
    if (!peer.SendPDU(request)) return false;
    Bytes body;
    return peer.Receive(body) == PDUBase::enumPDUAssociateAC;
}

// Pixel data whose header claims far more than comes (what the server counts of a data
// set before it has come): frames of 65535 x 65535, 16 bits, 2^31 - 1 of them, and
// native ones of nLength bytes or encapsulated ones; four bytes of them follow.
Bytes Claiming(bool bEncapsulated, uint32_t nLength = 0xFFFFFFF0)
{
    Bytes v = SmallDataSet(kCTClass, kInstance);
    const Bytes image = {0x28, 0, 0x10, 0, 'U', 'S', 2, 0, 0xFF, 0xFF, 0x28, 0, 0x11, 0, 'U', 'S', 2, 0, 0xFF, 0xFF,
                         0x28, 0, 0x00, 0x01, 'U', 'S', 2, 0, 16, 0};
    AddElement(v, 0x0028, 0x0008, "IS", "2147483647");
    v.insert(v.end(), image.begin(), image.end());
    if (bEncapsulated) nLength = 0xFFFFFFFF;
    const Bytes pixels = {0xE0, 0x7F, 0x10, 0, 'O', bEncapsulated ? uint8_t('B') : uint8_t('W'), 0, 0,
                          uint8_t(nLength), uint8_t(nLength >> 8), uint8_t(nLength >> 16), uint8_t(nLength >> 24),
                          1, 2, 3, 4};
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

// A CT of frames of 4 x 4, 8 bits, whose Number of Frames is strFrames (none when empty),
// its pixel data the items given (each padded to even length), encapsulated.
Bytes EncapsulatedDataSet(const std::string& strFrames, const std::vector<Bytes>& vItems)
{
    Bytes v = SmallDataSet(kCTClass, kInstance);
    const auto US = [&](uint16_t nElement, uint16_t nValue) {
        const Bytes e = {0x28, 0x00, uint8_t(nElement), uint8_t(nElement >> 8), 'U', 'S', 2, 0, uint8_t(nValue),
                         uint8_t(nValue >> 8)};
        v.insert(v.end(), e.begin(), e.end());
    };
    US(0x0002, 1);
    AddElement(v, 0x0028, 0x0004, "CS", "MONOCHROME2");
    if (!strFrames.empty()) AddElement(v, 0x0028, 0x0008, "IS", strFrames);
    US(0x0010, 4);
    US(0x0011, 4);
    US(0x0100, 8);
    US(0x0101, 8);
    US(0x0102, 7);
    US(0x0103, 0);
    const Bytes head = {0xE0, 0x7F, 0x10, 0x00, 'O', 'B', 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                        0xFE, 0xFF, 0x00, 0xE0, 0, 0, 0, 0};  // an empty offset table
    v.insert(v.end(), head.begin(), head.end());
    for (const Bytes& value : vItems) {
        const uint32_t nItem = static_cast<uint32_t>(value.size() + value.size() % 2);
        const Bytes item = {0xFE, 0xFF, 0x00, 0xE0, uint8_t(nItem), uint8_t(nItem >> 8), 0, 0};
        v.insert(v.end(), item.begin(), item.end());
        v.insert(v.end(), value.begin(), value.end());
        if (value.size() % 2) v.push_back(0);
    }
    const Bytes end = {0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0};
    v.insert(v.end(), end.begin(), end.end());
    return v;
}

// A CT of nFrames RLE frames of 4 x 4, 8 bits, whose Number of Frames is strFrames
// (none when empty).
Bytes RleDataSet(const std::string& strFrames, uint32_t nFrames)
{
    std::vector<Bytes> vItems;
    for (uint32_t i = 0; i < nFrames; ++i) {
        // One segment at offset 64: 13 bytes as they are, then 3 repeated.
        Bytes frame(64, 0);
        frame[0] = 1;
        frame[4] = 64;
        frame.push_back(12);
        for (uint8_t b = 0; b < 13; ++b) frame.push_back(static_cast<uint8_t>(b + i));
        frame.push_back(0xFE);
        frame.push_back(0x77);
        vItems.push_back(frame);
    }
    return EncapsulatedDataSet(strFrames, vItems);
}

// A JPEG lossless codestream of a frame of 4 x 4, 8 bits.
Bytes JpegFrame()
{
    MemoryBuffer frame, code;
    frame.GrowTo(16);
    for (uint8_t i = 0; i < 16; ++i) frame.GetData()[i] = static_cast<uint8_t>(i * 13);
    EXPECT_TRUE(EncodeJPEGLossless8Bit(frame, 4, 4, 1, code));
    return Bytes(code.GetData(), code.GetData() + code.GetSize());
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
        {"a claim of 2^31 - 1 frames sent slowly while another peer stores",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(Associate(p, n, {kCTClass}));
             ASSERT_TRUE(p.SendBytes(PDataBytes(1, 3, StoreCommand(kCTClass, kInstance))));
             ASSERT_TRUE(p.SendBytes(PDataBytes(1, 0, Claiming(true))));
             ASSERT_TRUE(p.SendBytes(PDataBytes(1, 0, Bytes(4096, 0))));
             // The claim holds no room: another peer's store is answered meanwhile.
             RawPeer other;
             ASSERT_TRUE(Associate(other, n, {kCTClass}));
             StoreOne(other);
             Bytes body;
             EXPECT_TRUE(other.SendPDU(ReleaseRQ()));
             EXPECT_EQ(other.Receive(body), PDUBase::enumPDUReleaseRP);
             // The refusal is the answer once the data set is complete; the association goes on.
             ASSERT_TRUE(p.SendBytes(PDataBytes(1, 2, Bytes(4096, 0))));
             ASSERT_EQ(p.Receive(body), PDUBase::enumPDUDataTF);
             EXPECT_EQ(ResponseStatus(body), 0xA700);
             StoreOne(p);
         },
         2, false, "once read, more than a data set may hold (65536 bytes)"},
        {"a deflated data set that inflates past the size limit",
         [](RawPeer& p, int32_t n) {
             ASSERT_TRUE(AssociateCompressed(p, n));
             const Bytes vData = Deflated(ZeroDocumentDataSet(kInstance, 1u << 20));
             ASSERT_LT(vData.size(), 16384u);
             EXPECT_EQ(StoreRaw(p, 5, kCTClass, kInstance, vData, 4096), 0xA700);
             StoreOne(p);
         },
         1, false, "its deflated data set inflates to more than a data set may hold (65536 bytes)"},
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
// set that does not read (a frame followed by garbage in its items included), or whose
// frames are not those its Number of Frames gives;
// 0xA700 for one whose header claims more than a data set may hold; 0xA900 when its UIDs
// are not the command's; 0x0122 when the command's class is not its context's; 0x0211 for
// a command the server does not perform. Only the data sets answered with success are
// delivered.
TEST(ServerHostilePeers, StoreAnswers)
{
    struct Case {
        const char* pName;
        std::function<int(RawPeer&)> send;
        int nStatus;
    };
    const auto store = [](const char* pClass, const char* pInstance, Bytes vData, uint8_t nContext = 1) {
        return [=](RawPeer& p) { return StoreRaw(p, nContext, pClass, pInstance, vData, 4096); };
    };
    const auto rle = [&](const char* pFrames, uint32_t nFrames) {
        return store(kCTClass, kInstance, RleDataSet(pFrames, nFrames), 3);
    };
    Bytes vTruncated = SmallDataSet(kCTClass, kInstance);
    vTruncated.resize(vTruncated.size() - 3);
    Bytes vPastEnd = SmallDataSet(kCTClass, kInstance);
    AddElement(vPastEnd, 0x0010, 0x0030, "DA", "20240101");
    vPastEnd[vPastEnd.size() - 10] = 0x40;  // the last element's length: 64 bytes, 8 there
    Bytes vGarbage(100, 0xEE);
    const Bytes vJpeg = JpegFrame();
    const std::string strAfterJpeg = "Frame 1 of the encapsulated pixel data holds " +
                                     std::to_string(40 + vJpeg.size() % 2) + " bytes after the end of its codestream";
    const std::vector<Case> vCases = {
        {"a data set that reads", store(kCTClass, kInstance, SmallDataSet(kCTClass, kInstance)), 0x0000},
        {"truncated inside an element", store(kCTClass, kInstance, vTruncated), 0xC000},
        {"a length past the end", store(kCTClass, kInstance, vPastEnd), 0xC000},
        {"no elements but bytes", store(kCTClass, kInstance, vGarbage), 0xC000},
        {"a native pixel data length past the end", store(kCTClass, kInstance, Claiming(false, 4096)), 0xC000},
        {"a native pixel data length of almost 4 GiB", store(kCTClass, kInstance, Claiming(false)), 0xA700},
        {"encapsulated frames claiming 2^63 bytes", store(kCTClass, kInstance, Claiming(true)), 0xA700},
        {"8 RLE frames as Number of Frames says", rle("8", 8), 0x0000},
        {"8 RLE frames, Number of Frames 1", rle("1", 8), 0xC000},
        {"8 RLE frames, Number of Frames 0", rle("0", 8), 0xC000},
        {"8 RLE frames, no Number of Frames", rle("", 8), 0xC000},
        {"8 RLE frames, Number of Frames 100", rle("100", 8), 0xC000},
        {"8 RLE frames, Number of Frames 2^31 - 1", rle("2147483647", 8), 0xA700},
        {"a JPEG frame", store(kCTClass, kInstance, EncapsulatedDataSet("1", {vJpeg}), 7), 0x0000},
        {"a JPEG frame, then a 40-byte garbage item",
         store(kCTClass, kInstance, EncapsulatedDataSet("1", {vJpeg, Bytes(40, 0x55)}), 7), 0xC000},
        {"a deflated data set", store(kCTClass, kInstance, Deflated(ZeroDocumentDataSet(kInstance, 100000)), 5),
         0x0000},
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
    ASSERT_TRUE(AssociateCompressed(peer, s.nPort));
    size_t nStored = 0;
    for (const Case& c : vCases) {
        EXPECT_EQ(c.send(peer), c.nStatus) << c.pName;
        nStored += c.nStatus == 0 ? 1 : 0;
    }
    EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
    Bytes body;
    EXPECT_EQ(peer.Receive(body), PDUBase::enumPDUReleaseRP);
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
    ASSERT_EQ(s.receiver.Count("file"), nStored);
    for (const Delivery& d : s.receiver.Of("file")) {
        DcsString strInstance;
        d.pManager->GetSopInstanceUID(strInstance);
        EXPECT_EQ(Text(strInstance), kInstance);
    }
    const std::string strLog = ServerLog(s.server);
    // Too few frames show at the end; too many as soon as the first frame past the count
    // is decoded, where the decoding stops.
    EXPECT_TRUE(Contains(strLog, "Number of frames found (8) does not match number of frames attribute (100)"))
        << strLog;
    EXPECT_TRUE(Contains(strLog, "The encapsulated pixel data hold more frames than Number of Frames (1) says"))
        << strLog;
    EXPECT_TRUE(Contains(strLog, strAfterJpeg)) << strLog;
}
