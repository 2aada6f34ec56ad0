// Running servers: the connected devices and those with a DICOS session, ending one
// device's connection, holding deliveries to the end of the session, a new receive
// callback, a callback that throws, a stop in the middle of a data set, a destroyed server
// that still delivers every answered store, and start, stop and terminate while peers
// keep storing (run under ThreadSanitizer too).
#include <atomic>

#include "ServerTestSupport.h"

using namespace ServerTest;

namespace LifecycleTest {

std::vector<std::string> Strings(const Array1D<DcsString>& v)
{
    std::vector<std::string> vOut;
    for (uint32_t i = 0; i < v.GetSize(); ++i) vOut.push_back(Text(v[i]));
    return vOut;
}

// Waits at most nMs for the condition.
bool Eventually(const std::function<bool()>& condition, int nMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ThrowingReceiver : public Receiver {
public:
    std::atomic<int> nThrown{0};
    using Receiver::OnReceiveDicosFile;
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) override
    {
        if (nThrown++ == 0) throw std::runtime_error("the user's callback failed");
        Receiver::OnReceiveDicosFile(data, errorlog);
    }
};

// A receive callback that takes its time over each data set.
class SlowReceiver : public Receiver {
public:
    using Receiver::OnReceiveDicosFile;
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog& errorlog) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Receiver::OnReceiveDicosFile(data, errorlog);
    }
};

}  // namespace LifecycleTest

using namespace LifecycleTest;

TEST(ServerLifecycle, ConnectedDevicesAndTerminate)
{
    RunningServer s;
    ASSERT_TRUE(s.Start());
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(s.nPort));
    Array1D<DcsString> v;
    EXPECT_TRUE(Eventually([&] {
        s.server.GetConnectedDevices(v);
        return Strings(v) == std::vector<std::string>{"127.0.0.1"};
    }));
    s.server.GetConnectedDevicesWithActiveDicosSessions(v);
    EXPECT_EQ(v.GetSize(), 0u);
    ASSERT_TRUE(Associate(peer, s.nPort, {kCTClass}));
    EXPECT_TRUE(Eventually([&] {
        s.server.GetConnectedDevicesWithActiveDicosSessions(v);
        return Strings(v) == std::vector<std::string>{"127.0.0.1"};
    }));
    EXPECT_FALSE(s.server.TerminateConnectionWithDevice(DcsString("10.1.2.3")));
    EXPECT_TRUE(s.server.TerminateConnectionWithDevice(DcsString("127.0.0.1")));
    EXPECT_TRUE(peer.WaitForClose(5000));
    EXPECT_TRUE(s.receiver.WaitFor("disconnected", 1, 5000));
    EXPECT_TRUE(Eventually([&] {
        s.server.GetConnectedDevices(v);
        return v.GetSize() == 0;
    }));
    EXPECT_TRUE(Contains(ServerLog(s.server), "the server stopped the session")) << ServerLog(s.server);
}

// With processing at session end, a data set reaches the user only once its session has
// ended, before the end of the session is reported.
TEST(ServerLifecycle, DeliveriesHeldToTheEndOfTheSession)
{
    RunningServer s;
    ASSERT_TRUE(s.Start(nullptr, true));
    RawPeer peer;
    ASSERT_TRUE(Associate(peer, s.nPort, {kCTClass}));
    EXPECT_EQ(StoreRaw(peer, 1, kCTClass, "1.2.3.4.1", SmallDataSet(kCTClass, "1.2.3.4.1"), 4096), 0x0000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(s.receiver.Count("file"), 0u);
    EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
    std::vector<std::string> vKinds;
    for (const Delivery& d : s.receiver.Deliveries()) vKinds.push_back(d.strKind);
    EXPECT_EQ(vKinds, (std::vector<std::string>{"ready", "connected", "begin", "file", "end", "disconnected"}));
}

// A callback that throws is reported in the server log and does not stop the deliveries;
// UpdateCallback sends the later ones to the new receiver.
TEST(ServerLifecycle, ThrowingCallbackAndUpdateCallback)
{
    ThrowingReceiver first;
    Receiver second;
    DcsServer server;
    ASSERT_TRUE(server.SetIP(DcsString("127.0.0.1")));
    ASSERT_TRUE(server.StartListening(first, nullptr, IDcsServer::enumMethodTagAPI, false));
    RawPeer peer;
    ASSERT_TRUE(Associate(peer, server.GetPort(), {kCTClass}));
    EXPECT_EQ(StoreRaw(peer, 1, kCTClass, "1.2.3.4.1", SmallDataSet(kCTClass, "1.2.3.4.1"), 4096), 0x0000);
    EXPECT_EQ(StoreRaw(peer, 1, kCTClass, "1.2.3.4.2", SmallDataSet(kCTClass, "1.2.3.4.2"), 4096), 0x0000);
    ASSERT_TRUE(first.WaitFor("file", 1));
    EXPECT_TRUE(Contains(ServerLog(server), "a receive callback threw an exception")) << ServerLog(server);
    EXPECT_TRUE(server.UpdateCallback(second));
    EXPECT_EQ(StoreRaw(peer, 1, kCTClass, "1.2.3.4.3", SmallDataSet(kCTClass, "1.2.3.4.3"), 4096), 0x0000);
    ASSERT_TRUE(second.WaitFor("file", 1));
    EXPECT_EQ(first.Count("file"), 1u);
    EXPECT_TRUE(server.UpdateCallback(IDcsServer::enumMethodModuleAPI));
}

// StopListening in the middle of a data set: the partial one is dropped and named, the
// complete one before it delivered, the server idle.
TEST(ServerLifecycle, StopInTheMiddleOfADataSet)
{
    RunningServer s;
    ASSERT_TRUE(s.Start());
    RawPeer peer;
    ASSERT_TRUE(Associate(peer, s.nPort, {kCTClass}));
    EXPECT_EQ(StoreRaw(peer, 1, kCTClass, "1.2.3.4.1", SmallDataSet(kCTClass, "1.2.3.4.1"), 4096), 0x0000);
    EXPECT_TRUE(peer.SendBytes(PDataBytes(1, 3, StoreCommand(kCTClass, "1.2.3.4.2"))));
    EXPECT_TRUE(peer.SendBytes(PDataBytes(1, 0, Bytes(20, 0))));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s.server.StopListening();
    EXPECT_TRUE(s.server.IsIdle());
    EXPECT_TRUE(peer.WaitForClose(5000));
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
    EXPECT_EQ(s.receiver.Count("file"), 1u);
    ASSERT_EQ(s.receiver.Count("error"), 1u);
    EXPECT_TRUE(Contains(s.receiver.Of("error")[0].strText, "the server stopped the session"));
}

// A server stopped and destroyed right after ten stores were answered with success still
// hands all ten to a slow callback: those queued for it, and those held to the end of a
// session that the stop ends.
TEST(ServerLifecycle, ADestroyedServerDeliversEveryAnsweredStore)
{
    for (const bool bAtSessionEnd : {false, true}) {
        SCOPED_TRACE(bAtSessionEnd ? "held to the session's end" : "queued");
        SlowReceiver receiver;
        {
            DcsServer server;
            ASSERT_TRUE(server.SetIP(DcsString("127.0.0.1")));
            ASSERT_TRUE(server.StartListening(receiver, nullptr, IDcsServer::enumMethodTagAPI, bAtSessionEnd));
            RawPeer peer;
            ASSERT_TRUE(Associate(peer, server.GetPort(), {kCTClass}));
            for (int i = 1; i <= 10; ++i) {
                const std::string strInstance = "1.2.3.4." + std::to_string(i);
                ASSERT_EQ(StoreRaw(peer, 1, kCTClass, strInstance.c_str(), SmallDataSet(kCTClass, strInstance.c_str()),
                                   4096),
                          0x0000);
            }
            server.StopListening();
        }
        EXPECT_EQ(receiver.Count("file"), 10u);
        EXPECT_EQ(receiver.Count("disconnected"), 1u);
    }
}

// Start, stop and terminate while peers keep storing: no data set is delivered twice or
// in part, every store answered with success was delivered, and nothing hangs.
TEST(ServerLifecycle, StartStopAndTerminateUnderLoad)
{
    Receiver receiver;
    DcsServer server;
    ASSERT_TRUE(server.SetIP(DcsString("127.0.0.1")));
    std::atomic<int32_t> nPort{0};
    std::atomic<bool> bDone{false};
    std::atomic<int> nAnswered{0};
    std::vector<std::thread> vPeers;
    for (int t = 0; t < 4; ++t) {
        vPeers.emplace_back([&, t] {
            int n = 0;
            while (!bDone) {
                RawPeer peer;
                const int32_t nAt = nPort;
                if (nAt == 0 || !Associate(peer, nAt, {kCTClass})) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                for (int i = 0; i < 5 && !bDone; ++i) {
                    const std::string strInstance = "1.2.3." + std::to_string(t) + "." + std::to_string(++n);
                    const Bytes v = SmallDataSet(kCTClass, strInstance.c_str());
                    if (StoreRaw(peer, 1, kCTClass, strInstance.c_str(), v, 4096) != 0x0000) break;
                    ++nAnswered;
                }
                peer.SendPDU(ReleaseRQ());
                Bytes body;
                peer.Receive(body, 2000);
            }
        });
    }
    for (int nRound = 0; nRound < 3; ++nRound) {
        ASSERT_TRUE(server.SetPort(0));
        ASSERT_TRUE(server.StartListening(receiver, nullptr, IDcsServer::enumMethodTagAPI, false));
        nPort = server.GetPort();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        server.TerminateConnectionWithDevice(DcsString("127.0.0.1"));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        nPort = 0;
        server.StopListening();
        EXPECT_TRUE(server.IsIdle());
    }
    bDone = true;
    for (std::thread& t : vPeers) t.join();
    EXPECT_GT(nAnswered.load(), 0);
    // Every answered store arrives once; what was not answered may or may not have
    // arrived (a stop may come between the answer and its receipt), but never twice.
    EXPECT_TRUE(Eventually([&] { return static_cast<int>(receiver.Count("file")) >= nAnswered.load(); }, 10000));
    std::set<std::string> seen;
    for (const Delivery& d : receiver.Of("file")) {
        DcsString strInstance;
        d.pManager->GetSopInstanceUID(strInstance);
        EXPECT_TRUE(seen.insert(Text(strInstance)).second) << Text(strInstance);
    }
}

// Past the last session: a request that comes within the wait gets a transient rejection
// (local limit exceeded), a silent connection is closed; the session in use goes on.
TEST(ServerLifecycle, PastTheLastSession)
{
    RunningServer s;
    ASSERT_TRUE(s.server.SetMaximumNumberOfSessions(1));
    ASSERT_TRUE(s.Start());
    RawPeer holder;
    ASSERT_TRUE(Associate(holder, s.nPort, {kCTClass}));
    RawPeer refused;
    ASSERT_TRUE(refused.Connect(s.nPort));
    ASSERT_TRUE(refused.SendPDU(MakeRequest({kCTClass})));
    Bytes body;
    ASSERT_EQ(refused.Receive(body), PDUBase::enumPDUAssociateRJ);
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1], RejectAssociatePDU::enumRejectedTransient);
    EXPECT_EQ(body[2], RejectAssociatePDU::enumSourceServiceProviderPresentation);
    EXPECT_EQ(body[3], RejectAssociatePDU::enumPresentationLocalLimitExceeded);
    EXPECT_TRUE(refused.WaitForClose(5000));
    const auto start = std::chrono::steady_clock::now();
    RawPeer silent;
    ASSERT_TRUE(silent.Connect(s.nPort));
    EXPECT_TRUE(silent.WaitForClose(8000));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              5000);
    EXPECT_EQ(StoreRaw(holder, 1, kCTClass, "1.2.3.4.1", SmallDataSet(kCTClass, "1.2.3.4.1"), 4096), 0x0000);
    EXPECT_TRUE(Contains(ServerLog(s.server), "every session is busy")) << ServerLog(s.server);
}

// A request that asks for a positive answer to its user identity gets an empty server
// response item in the accept; one that does not ask gets none.
TEST(ServerLifecycle, UserIdentityPositiveResponse)
{
    for (const bool bRequested : {true, false}) {
        SCOPED_TRACE(bRequested ? "requested" : "not requested");
        Authenticator authenticator;
        RunningServer s;
        s.server.RequireUserNameFromClient();
        ASSERT_TRUE(s.Start(&authenticator));
        RequestAssociatePDU request = MakeRequest({kCTClass});
        ASSERT_TRUE(request.SetUserIdentityUserName(DcsString("alice")));
        request.SetUserIdentityPositiveResponseRequested(bRequested);
        RawPeer peer;
        ASSERT_TRUE(peer.Connect(s.nPort));
        ASSERT_TRUE(peer.SendPDU(request));
        Bytes body;
        ASSERT_EQ(peer.Receive(body), PDUBase::enumPDUAssociateAC);
        MemoryFile file;
        file.OpenReadingWriting("accept");
        file.SetEndian(1);
        file.Write(static_cast<const void*>(body.data()), body.size());
        file.SeekToBeginning();
        PDUHeader header;
        header.SetPDUType(PDUBase::enumPDUAssociateAC);
        header.SetPDULength(static_cast<uint32_t>(body.size()));
        AcceptAssociatePDU accept;
        ErrorLog errorlog;
        ASSERT_TRUE(accept.Read(file, header, errorlog)) << Text(errorlog.GetErrorLog());
        EXPECT_EQ(accept.HasUserIdentityServerResponse(), bRequested);
        Array1D<uint8_t> vResponse;
        if (bRequested) {
            EXPECT_TRUE(accept.GetUserIdentityServerResponse(vResponse));
            EXPECT_EQ(vResponse.GetSize(), 0u);
        }
        EXPECT_EQ(accept.GetMaximumLength(), 1048576u);  // the server's own, not the peer's 16384
        EXPECT_EQ(Text(accept.GetApplicationContextName()), kDicosContextName);
    }
}

// Under RequireApplicationNames the DICOS and DICOM application context names are
// accepted and echoed; another one is refused (permanent, service user, reason 2).
TEST(ServerLifecycle, ApplicationContextNames)
{
    struct Case {
        const char* pContext;
        uint8_t nAnswer;
    };
    const std::vector<Case> vCases = {{kDicosContextName, PDUBase::enumPDUAssociateAC},
                                      {"1.2.840.10008.3.1.1.1", PDUBase::enumPDUAssociateAC},
                                      {"1.2.3.4", PDUBase::enumPDUAssociateRJ}};
    for (const Case& c : vCases) {
        SCOPED_TRACE(c.pContext);
        Authenticator authenticator;
        RunningServer s;
        ASSERT_TRUE(s.server.SetApplicationName(DcsApplicationEntity("SERVER")));
        s.server.RequireApplicationNames();
        ASSERT_TRUE(s.Start(&authenticator));
        RequestAssociatePDU request = MakeRequest({kCTClass});
        ASSERT_TRUE(request.SetApplicationContextName(DcsUniqueIdentifier(c.pContext)));
        RawPeer peer;
        ASSERT_TRUE(peer.Connect(s.nPort));
        ASSERT_TRUE(peer.SendPDU(request));
        Bytes body;
        ASSERT_EQ(peer.Receive(body), c.nAnswer);
        if (c.nAnswer == PDUBase::enumPDUAssociateRJ) {
            EXPECT_EQ(body, (Bytes{0, 1, 1, 2}));
            EXPECT_TRUE(Contains(ServerLog(s.server), std::string("Application Context Name \"") + c.pContext +
                                                          "\" is not supported"));
        } else {
            const std::string strBody(body.begin(), body.end());
            EXPECT_TRUE(Contains(strBody, c.pContext));
            EXPECT_EQ(Contains(strBody, kDicosContextName), std::string(c.pContext) == kDicosContextName);
        }
    }
}
