// Admission under pressure and at the edges: the listener's state right after a start,
// silent connections against a legitimate peer, what the server announces and sends to
// a peer with a tiny maximum PDU length, a request without presentation contexts, and
// the bound on the server's own log.
#include "ServerTestSupport.h"

using namespace ServerTest;

namespace AdmissionTest {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

Bytes EchoRequestPDU(uint16_t nMessageID = 1)
{
    CEchoRQ echo;
    echo.SetAffectedSopClassUID(DcsUniqueIdentifier(kVerificationClass));
    echo.SetMessageID(nMessageID);
    echo.SetPresentationContextID(1);
    PDataTF pdu;
    EXPECT_TRUE(pdu.AddCommand(echo));
    return PDUBytes(pdu);
}

// One association attempt for verification with one C-ECHO: its status, -1 when the
// server refused the association or gave no answer.
int TryEcho(int32_t nPort)
{
    RawPeer peer;
    if (!Associate(peer, nPort, {kVerificationClass})) return -1;
    if (!peer.SendBytes(EchoRequestPDU())) return -1;
    Bytes body;
    if (peer.Receive(body, 3000) != PDUBase::enumPDUDataTF) return -1;
    return ResponseStatus(body);
}

// The A-ASSOCIATE-RQ bytes of the request without its presentation context items.
Bytes WithoutPresentationContexts(const Bytes& vRequest)
{
    Bytes v(vRequest.begin(), vRequest.begin() + 6 + 68);
    size_t nAt = v.size();
    while (nAt + 4 <= vRequest.size()) {
        const size_t nItem = 4 + ((size_t(vRequest[nAt + 2]) << 8) | vRequest[nAt + 3]);
        if (vRequest[nAt] != 0x20) v.insert(v.end(), vRequest.begin() + nAt, vRequest.begin() + nAt + nItem);
        nAt += nItem;
    }
    const uint32_t nLength = static_cast<uint32_t>(v.size() - 6);
    v[2] = uint8_t(nLength >> 24);
    v[3] = uint8_t(nLength >> 16);
    v[4] = uint8_t(nLength >> 8);
    v[5] = uint8_t(nLength);
    return v;
}

}  // namespace AdmissionTest

using namespace AdmissionTest;

// The server accepts connections as soon as StartListening has returned true, and says so.
TEST(ServerAdmission, AcceptingAsSoonAsTheStartReturns)
{
    RunningServer s;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s.Start()) << ServerLog(s.server);
        EXPECT_TRUE(s.server.IsActivelyAcceptingConnections());
        s.server.StopListening();
        EXPECT_FALSE(s.server.IsActivelyAcceptingConnections());
    }
}

// Connections that never send their association request (more of them than there are
// sessions and than the old listen backlog of 5) neither keep a legitimate peer out
// nor hold a session past the association request time.
TEST(ServerAdmission, SilentConnectionsDoNotKeepALegitimatePeerOut)
{
    RunningServer s;
    ASSERT_TRUE(s.server.SetMaximumNumberOfSessions(4));
    ASSERT_TRUE(s.server.SetArtimTimeoutInMilliseconds(2500));
    ASSERT_TRUE(s.Start());
    const Clock::time_point start = Clock::now();
    std::vector<std::unique_ptr<RawPeer>> vSilent;
    int nConnected = 0;
    for (int i = 0; i < 40; ++i) {
        vSilent.emplace_back(new RawPeer());
        nConnected += vSilent.back()->Connect(s.nPort) ? 1 : 0;
    }
    EXPECT_EQ(nConnected, 40);
    EXPECT_LT(MsSince(start), 2000) << "connections waited for room in the listen backlog";

    // A legitimate peer, retrying a transient refusal, gets its answer well before the
    // silent connections' request time is over.
    int nStatus = -1;
    while (nStatus != 0 && MsSince(start) < 2200) {
        nStatus = TryEcho(s.nPort);
        if (nStatus != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(nStatus, 0) << ServerLog(s.server);
    EXPECT_LT(MsSince(start), 2200);

    // Every silent connection is closed by the server within the request time and the
    // refusal's wait.
    int nClosed = 0;
    for (auto& pSilent : vSilent) {
        const int nLeft = static_cast<int>(std::max<long long>(0, 6000 - MsSince(start)));
        nClosed += pSilent->WaitForClose(nLeft) ? 1 : 0;
    }
    EXPECT_EQ(nClosed, nConnected);
    EXPECT_EQ(TryEcho(s.nPort), 0);
    EXPECT_TRUE(Contains(ServerLog(s.server), "the peer sent no association request while other connections "
                                              "waited for a session"))
        << ServerLog(s.server);
}

// A peer announcing a 64-byte maximum: the accept announces the server's own receive
// limit, the 74-byte C-ECHO-RQ is answered, and every PDU of the answer fits 64 bytes.
TEST(ServerAdmission, APeersTinyMaximumLimitsOnlyWhatTheServerSends)
{
    RunningServer s;
    ASSERT_TRUE(s.Start());
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(s.nPort));
    RequestAssociatePDU request = MakeRequest({kVerificationClass});
    request.SetMaximumLength(64);
    ASSERT_TRUE(peer.SendPDU(request));
    Bytes body;
    ASSERT_EQ(peer.Receive(body), PDUBase::enumPDUAssociateAC);
    AcceptAssociatePDU accept;
    {
        MemoryFile file;
        file.OpenReadingWriting("accept");
        file.SetEndian(1);
        file.Write(static_cast<const void*>(body.data()), body.size());
        file.SeekToBeginning();
        PDUHeader header;
        header.SetPDUType(PDUBase::enumPDUAssociateAC);
        header.SetPDULength(static_cast<uint32_t>(body.size()));
        ErrorLog errorlog;
        ASSERT_TRUE(accept.Read(file, header, errorlog)) << Text(errorlog.GetErrorLog());
    }
    EXPECT_EQ(accept.GetMaximumLength(), 1048576u);

    const Bytes vEcho = EchoRequestPDU(5);
    ASSERT_GT(vEcho.size(), 70u);
    ASSERT_TRUE(peer.SendBytes(vEcho));
    // The answer's command fragments, each PDU within the peer's maximum.
    Bytes vCommand;
    for (int nPDUs = 0; nPDUs < 64; ++nPDUs) {
        ASSERT_EQ(peer.Receive(body), PDUBase::enumPDUDataTF) << ServerLog(s.server);
        EXPECT_LE(body.size(), 64u);
        ASSERT_GE(body.size(), 6u);
        const uint32_t nItem = (uint32_t(body[0]) << 24) | (uint32_t(body[1]) << 16) | (uint32_t(body[2]) << 8) | body[3];
        ASSERT_EQ(nItem + 4, body.size());
        EXPECT_EQ(body[4], 1);
        EXPECT_EQ(body[5] & 1, 1);  // a command fragment
        vCommand.insert(vCommand.end(), body.begin() + 6, body.end());
        if ((body[5] & 2) != 0) break;
    }
    ErrorLog errorlog;
    std::unique_ptr<CommandFragmentItemBase> pCommand =
        CommandFragmentItemBase::Decode(vCommand.data(), vCommand.size(), errorlog);
    const ResponseBase* pResponse = dynamic_cast<const ResponseBase*>(pCommand.get());
    ASSERT_NE(pResponse, nullptr) << Text(errorlog.GetErrorLog());
    EXPECT_EQ(pResponse->GetStatus(), 0);
    EXPECT_EQ(pResponse->GetMessageIDBeingRespondedTo(), 5);
    EXPECT_EQ(s.receiver.WaitFor("echo", 1, 5000), true);
}

// A request without a presentation context is rejected (permanent, service user, no
// reason given), not dropped.
TEST(ServerAdmission, ARequestWithoutPresentationContextIsRejected)
{
    RunningServer s;
    ASSERT_TRUE(s.Start());
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(s.nPort));
    const Bytes vRequest = WithoutPresentationContexts(PDUBytes(MakeRequest({kVerificationClass})));
    ASSERT_LT(vRequest.size(), PDUBytes(MakeRequest({kVerificationClass})).size());
    ASSERT_TRUE(peer.SendBytes(vRequest));
    Bytes body;
    ASSERT_EQ(peer.Receive(body), PDUBase::enumPDUAssociateRJ) << ServerLog(s.server);
    EXPECT_EQ(body, (Bytes{0, RejectAssociatePDU::enumRejectedPermanent, RejectAssociatePDU::enumSourceServiceUser,
                           RejectAssociatePDU::enumUserNoReasonGiven}));
    EXPECT_TRUE(peer.WaitForClose(5000));
    EXPECT_TRUE(Contains(ServerLog(s.server), "proposes no presentation context")) << ServerLog(s.server);
    EXPECT_EQ(TryEcho(s.nPort), 0);
}

// The server's log keeps its newest lines, with a first line that counts the dropped.
TEST(ServerAdmission, TheServerLogKeepsABoundedTail)
{
    RunningServer s;
    ASSERT_TRUE(s.Start());
    RawPeer peer;
    ASSERT_TRUE(Associate(peer, s.nPort, {kVerificationClass}));
    // Each response from the peer is ignored with one line in the log.
    CEchoRSP stray;
    stray.SetAffectedSopClassUID(DcsUniqueIdentifier(kVerificationClass));
    stray.SetMessageIDBeingRespondedTo(1);
    stray.SetStatus(0);
    stray.SetPresentationContextID(1);
    PDataTF pdu;
    ASSERT_TRUE(pdu.AddCommand(stray));
    const Bytes vStray = PDUBytes(pdu);
    Bytes vAll;
    const int nStrays = 3000;
    for (int i = 0; i < nStrays; ++i) vAll.insert(vAll.end(), vStray.begin(), vStray.end());
    ASSERT_TRUE(peer.SendBytes(vAll));
    ASSERT_TRUE(peer.SendBytes(EchoRequestPDU()));
    Bytes body;
    ASSERT_EQ(peer.Receive(body), PDUBase::enumPDUDataTF);  // every stray was read before it
    const std::string strLog = ServerLog(s.server);
    size_t nLines = 0;
    for (size_t at = strLog.find("\r\n"); at != std::string::npos; at = strLog.find("\r\n", at + 2)) ++nLines;
    EXPECT_LE(nLines, 1001u);
    EXPECT_GE(nLines, 1000u);
    EXPECT_EQ(strLog.compare(0, 7, "Error: "), 0);
    const std::string strFirst = strLog.substr(0, strLog.find("\r\n"));
    EXPECT_TRUE(Contains(strFirst, " earlier errors were dropped")) << strFirst;
    const long nDropped = std::atol(strFirst.c_str() + 7);
    EXPECT_GE(nDropped, nStrays - 1000);
    EXPECT_TRUE(Contains(strLog.substr(strLog.size() - 200), "ignored a response from the peer"));
}
