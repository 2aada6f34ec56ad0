// Plain TCP over the loopback addresses: listening on port 0, connecting, peers that
// trickle, close mid-read, do not read or stay silent, stopped waits, and no SIGPIPE.
// Every wait is bounded; the listener and the peers run on threads of their own.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TransportTestSupport.h"

using namespace TransportTest;

namespace loopback_test {

struct Family {
    const char* strHost;
};
const Family kFamilies[] = {{"127.0.0.1"}, {"::1"}};

}  // namespace loopback_test

TEST(TransportLoopback, PortZeroListensOnARealPortAndBothEndsKnowTheirAddresses)
{
    for (const auto& family : loopback_test::kFamilies) {
        SCOPED_TRACE(family.strHost);
        Socket listener;
        ASSERT_TRUE(Listen(listener, family.strHost)) << Text(listener.GetLastErrorText());
        EXPECT_TRUE(listener.IsListening());
        EXPECT_FALSE(listener.IsConnected());
        EXPECT_FALSE(listener.IsSsl());
        const int32_t nPort = listener.GetLocalPort();
        EXPECT_GT(nPort, 0);
        EXPECT_EQ(Text(listener.GetLocalIpAddress()), family.strHost);

        Socket server, client;
        std::thread acceptor([&] { EXPECT_TRUE(listener.AcceptNextConnection(5000, server)); });
        ASSERT_TRUE(client.Connect(family.strHost, nPort, false, Socket::kConnectWaitMs)) << Text(client.GetLastErrorText());
        acceptor.join();
        ASSERT_TRUE(server.IsConnected());
        EXPECT_TRUE(client.IsConnected());
        EXPECT_FALSE(client.IsSsl());
        EXPECT_EQ(client.GetRemotePort(), nPort);
        EXPECT_EQ(server.GetLocalPort(), nPort);
        EXPECT_EQ(server.GetRemotePort(), client.GetLocalPort());
        EXPECT_EQ(Text(server.GetRemoteIpAddress()), family.strHost);
        EXPECT_EQ(Text(client.GetLocalIpAddress()), family.strHost);

        // Both directions, both sides' sends and receives.
        const std::vector<unsigned char> ping = Pattern(1000, 1), pong = Pattern(3000, 2);
        size_t nSent = 0;
        ASSERT_TRUE(client.SendBytes(ping.data(), ping.size(), nSent));
        EXPECT_EQ(nSent, ping.size());
        MemoryBuffer buffer;
        ASSERT_TRUE(server.ReceiveBytesN(ping.size(), buffer)) << Text(server.GetLastErrorText());
        EXPECT_EQ(Bytes(buffer), ping);
        EXPECT_EQ(buffer.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
        nSent = 0;
        ASSERT_TRUE(server.SendBytes(pong.data(), pong.size(), nSent));
        ASSERT_TRUE(client.ReceiveBytesN(pong.size(), buffer));
        EXPECT_EQ(Bytes(buffer), pong);

        EXPECT_TRUE(client.Close(Socket::kConnectWaitMs));
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(Text(client.GetLocalIpAddress()), "");
        EXPECT_EQ(client.GetLocalPort(), 0);
    }
}

TEST(TransportLoopback, ALocalBindAddressIsUsedForTheConnect)
{
    Socket listener, server, client;
    ASSERT_TRUE(Listen(listener, "127.0.0.1"));
    client.SetLocalBindAddress("127.0.0.1");
    EXPECT_EQ(Text(client.GetLocalBindAddress()), "127.0.0.1");
    std::thread acceptor([&] { listener.AcceptNextConnection(5000, server); });
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.GetLocalPort(), false, Socket::kConnectWaitMs));
    acceptor.join();
    EXPECT_EQ(Text(client.GetLocalIpAddress()), "127.0.0.1");

    // A local address of the other family cannot reach an IPv4 server.
    Socket other;
    other.SetLocalBindAddress("::1");
    EXPECT_FALSE(other.Connect("127.0.0.1", listener.GetLocalPort(), false, Socket::kConnectWaitMs));
    EXPECT_FALSE(Text(other.GetLastErrorText()).empty());
}

TEST(TransportLoopback, ConnectFailuresAreReportedAndBounded)
{
    // A port that nobody listens on: bind one, note it, close it.
    int32_t nClosedPort = 0;
    {
        Socket probe;
        ASSERT_TRUE(Listen(probe, "127.0.0.1"));
        nClosedPort = probe.GetLocalPort();
        probe.Close(0);
    }
    struct Case {
        const char* strName;
        const char* strHost;
        int32_t nPort;
        const char* strMessage;
    } const cases[] = {
        {"refused", "127.0.0.1", nClosedPort, "refused"},
        {"refused over IPv6", "::1", nClosedPort, "refused"},
        {"no host", "", 104, "no host"},
        {"port 0", "127.0.0.1", 0, "not between 1 and 65535"},
        {"port too large", "127.0.0.1", 70000, "not between 1 and 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Socket client;
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(client.Connect(c.strHost, c.nPort, false, Socket::kConnectWaitMs));
        EXPECT_LT(MsSince(start), 3000);
        EXPECT_FALSE(client.IsConnected());
        EXPECT_NE(Text(client.GetLastErrorText()).find(c.strMessage), std::string::npos) << Text(client.GetLastErrorText());
    }
}

TEST(TransportLoopback, APeerSendingAByteAtATimeLosesNothing)
{
    // The idle time bounds the wait for each byte, not the whole receive: a peer faster
    // than the idle time is received in one call; a slower one makes receives time out,
    // and what arrived before each time-out comes first in the next receive.
    struct Case {
        const char* strName;
        uint32_t nIdleMs;
        int nGapMs;
        bool bTimesOut;
    } const cases[] = {
        {"a byte within each idle period", 150, 40, false},
        {"a byte after each idle period", 60, 110, true},
    };
    const size_t nCount = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Socket client, server;
        ASSERT_TRUE(ConnectPair("127.0.0.1", client, server, c.nIdleMs));
        const std::vector<unsigned char> data = Pattern(nCount, 3);
        std::thread peer([&] {
            for (size_t i = 0; i < nCount; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.nGapMs));
                size_t nSent = 0;
                server.SendBytes(&data[i], 1, nSent);
            }
        });
        int nTimeouts = 0;
        MemoryBuffer buffer;
        bool bDone = false;
        for (int nAttempt = 0; nAttempt < 40 && !bDone; ++nAttempt) {
            bDone = client.ReceiveBytesN(nCount, buffer);
            if (!bDone) {
                ++nTimeouts;
                EXPECT_TRUE(client.IsConnected());
                EXPECT_NE(Text(client.GetLastErrorText()).find("No data received for"), std::string::npos)
                    << Text(client.GetLastErrorText());
            }
        }
        peer.join();
        ASSERT_TRUE(bDone);
        EXPECT_EQ(Bytes(buffer), data);
        EXPECT_EQ(nTimeouts > 0, c.bTimesOut) << nTimeouts;
    }
}

TEST(TransportLoopback, APeerClosingMidReadEndsTheReceiveAtOnce)
{
    struct Case {
        const char* strName;
        size_t nSentBeforeClose;
    } const cases[] = {{"nothing sent", 0}, {"part of the bytes sent", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Socket client, server;
        ASSERT_TRUE(ConnectPair("127.0.0.1", client, server, 5000));
        const std::vector<unsigned char> data = Pattern(10, 4);
        std::thread peer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            size_t nSent = 0;
            server.SendBytes(data.data(), c.nSentBeforeClose, nSent);
            server.Close(Socket::kConnectWaitMs);
        });
        Clock::time_point start = Clock::now();
        MemoryBuffer buffer;
        EXPECT_FALSE(client.ReceiveBytesN(data.size(), buffer));
        peer.join();
        EXPECT_LT(MsSince(start), 2000);  // far below the idle time
        EXPECT_FALSE(client.IsConnected());
        EXPECT_EQ(buffer.GetSize(), 0u);
        EXPECT_NE(Text(client.GetLastErrorText()).find("closed the connection"), std::string::npos)
            << Text(client.GetLastErrorText());
        // The bytes that did arrive are still handed out; then nothing more.
        if (c.nSentBeforeClose > 0) {
            ASSERT_TRUE(client.ReceiveBytesN(c.nSentBeforeClose, buffer));
            EXPECT_EQ(Bytes(buffer), std::vector<unsigned char>(data.begin(), data.begin() + 3));
        }
        EXPECT_FALSE(client.ReceiveBytesN(1, buffer));
        EXPECT_FALSE(client.IsConnected());
    }
}

TEST(TransportLoopback, IsConnectedNoticesAPeerThatClosedWithoutAReadButNotBeforeItsBytesAreRead)
{
    Socket client, server;
    ASSERT_TRUE(ConnectPair("127.0.0.1", client, server));
    const unsigned char bytes[2] = {7, 8};
    size_t nSent = 0;
    ASSERT_TRUE(server.SendBytes(bytes, 2, nSent));
    server.Close(0);
    // The peer's bytes are still to be read: connected.
    Clock::time_point start = Clock::now();
    while (!client.PollDataAvailable() && MsSince(start) < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(client.IsConnected());
    MemoryBuffer buffer;
    ASSERT_TRUE(client.ReceiveBytesN(2, buffer));
    EXPECT_FALSE(client.IsConnected());
}

TEST(TransportLoopback, PollDataAvailableTellsWhetherAReceiveWouldWait)
{
    Socket client, server;
    ASSERT_TRUE(ConnectPair("::1", client, server));
    EXPECT_FALSE(client.PollDataAvailable());
    const unsigned char byte = 42;
    size_t nSent = 0;
    ASSERT_TRUE(server.SendBytes(&byte, 1, nSent));
    Clock::time_point start = Clock::now();
    bool bAvailable = false;
    while (!bAvailable && MsSince(start) < 2000) {
        bAvailable = client.PollDataAvailable();
    }
    EXPECT_TRUE(bAvailable);
    EXPECT_TRUE(client.PollDataAvailable());  // still there: polling takes nothing away
    MemoryBuffer buffer;
    ASSERT_TRUE(client.ReceiveBytesN(1, buffer));
    EXPECT_EQ(buffer[0], 42);
    EXPECT_FALSE(client.PollDataAvailable());
}

TEST(TransportLoopback, ASilentPeerTimesOutAfterTheIdleTimeAndAStopEndsTheWait)
{
    Socket client, server;
    ASSERT_TRUE(ConnectPair("127.0.0.1", client, server, 150));
    MemoryBuffer buffer;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.ReceiveBytesN(6, buffer));
    long long nElapsed = MsSince(start);
    EXPECT_GE(nElapsed, 140);
    EXPECT_LT(nElapsed, 1500);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_NE(Text(client.GetLastErrorText()).find("No data received for 150 ms (0 of 6 bytes received)"), std::string::npos)
        << Text(client.GetLastErrorText());

    // A long idle wait ended from another thread; the stop holds until the next connect.
    ASSERT_TRUE(client.SetMaxReadIdleMs(60000));
    EXPECT_FALSE(client.SetMaxReadIdleMs(0));
    EXPECT_EQ(client.GetMaxReadIdleMs(), 60000u);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.Stop();
    });
    start = Clock::now();
    EXPECT_FALSE(client.ReceiveBytesN(6, buffer));
    stopper.join();
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_TRUE(client.IsStopped());
    EXPECT_NE(Text(client.GetLastErrorText()).find("stopped"), std::string::npos) << Text(client.GetLastErrorText());
    start = Clock::now();
    EXPECT_FALSE(client.ReceiveBytesN(6, buffer));
    EXPECT_LT(MsSince(start), 500);
}

TEST(TransportLoopback, SendsToAPeerThatDoesNotReadTimeOutAndResumeAtTheFirstUnsentByte)
{
    // Far more than the kernel buffers of a loopback connection hold.
    const std::vector<unsigned char> data = Pattern(48u << 20, 5);
    struct Case {
        const char* strName;
        std::vector<size_t> vSplit;  // block sizes (the rest of the data is the last block)
    } const cases[] = {
        {"one block", {}},
        {"a header and the data behind it", {6, 100, 0, 4096}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        Socket client, server;
        ASSERT_TRUE(ConnectPair("127.0.0.1", client, server, 100));
        std::vector<Socket::Block> vBlocks;
        size_t nOffset = 0;
        for (size_t nSize : c.vSplit) {
            vBlocks.push_back({data.data() + nOffset, nSize});
            nOffset += nSize;
        }
        vBlocks.push_back({data.data() + nOffset, data.size() - nOffset});

        size_t nSent = 0;
        Clock::time_point start = Clock::now();
        EXPECT_FALSE(client.SendBlocks(vBlocks.data(), vBlocks.size(), nSent));
        EXPECT_LT(MsSince(start), 5000);
        EXPECT_GT(nSent, 0u);
        EXPECT_LT(nSent, data.size());
        EXPECT_TRUE(client.IsConnected());
        EXPECT_NE(Text(client.GetLastErrorText()).find("Nothing could be sent for 100 ms"), std::string::npos)
            << Text(client.GetLastErrorText());

        // The peer starts reading; the send goes on from where it stopped.
        std::vector<unsigned char> received;
        std::thread reader([&] { received = ReceiveAll(server, data.size()); });
        // Each attempt ends after 100 ms without progress: a reader slowed by a loaded
        // machine takes many, so the attempts are bounded by time (60 s), not counted.
        bool bDone = false;
        const Clock::time_point resumed = Clock::now();
        while (!bDone && MsSince(resumed) < 60000) {
            bDone = client.SendBlocks(vBlocks.data(), vBlocks.size(), nSent);
        }
        reader.join();
        EXPECT_TRUE(bDone);
        EXPECT_EQ(nSent, data.size());
        ASSERT_EQ(received.size(), data.size());
        EXPECT_TRUE(received == data);
    }
}

TEST(TransportLoopback, SendingToAClosedPeerFailsWithoutSigpipe)
{
    Socket client, server;
    ASSERT_TRUE(ConnectPair("127.0.0.1", client, server, 500));
    server.Close(0);
    const std::vector<unsigned char> data = Pattern(1 << 16, 6);
    bool bFailed = false;
    for (int i = 0; i < 50 && !bFailed; ++i) {
        size_t nSent = 0;
        bFailed = !client.SendBytes(data.data(), data.size(), nSent);
        if (!bFailed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Still alive: a SIGPIPE would have ended the program.
    EXPECT_TRUE(bFailed);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_NE(Text(client.GetLastErrorText()).find("Send failed"), std::string::npos) << Text(client.GetLastErrorText());
}

TEST(TransportLoopback, AnAcceptWaitsAtMostItsWaitAndAStopFromAnotherThreadEndsIt)
{
    Socket listener, connection;
    ASSERT_TRUE(Listen(listener, "127.0.0.1"));
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(listener.AcceptNextConnection(100, connection));
    long long nElapsed = MsSince(start);
    EXPECT_GE(nElapsed, 90);
    EXPECT_LT(nElapsed, 1000);
    EXPECT_NE(Text(listener.GetLastErrorText()).find("No connection within 100 ms"), std::string::npos);

    // The listener on its own thread, stopped from this one.
    std::atomic<bool> bResult{true};
    std::atomic<long long> nWaited{0};
    std::thread acceptor([&] {
        Clock::time_point t = Clock::now();
        bResult = listener.AcceptNextConnection(30000, connection);
        nWaited = MsSince(t);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    listener.Stop();
    acceptor.join();
    EXPECT_FALSE(bResult.load());
    EXPECT_LT(nWaited.load(), 2000);
    EXPECT_NE(Text(listener.GetLastErrorText()).find("stopped"), std::string::npos);
    EXPECT_FALSE(connection.IsConnected());

    // Listening anew clears the stop.
    ASSERT_TRUE(Listen(listener, "127.0.0.1"));
    EXPECT_FALSE(listener.IsStopped());
    Socket client;
    std::thread acceptor2([&] { bResult = listener.AcceptNextConnection(5000, connection); });
    EXPECT_TRUE(client.Connect("127.0.0.1", listener.GetLocalPort(), false, Socket::kConnectWaitMs));
    acceptor2.join();
    EXPECT_TRUE(bResult.load());
    EXPECT_TRUE(connection.IsConnected());

    // Not listening: refused at once.
    Socket idle;
    EXPECT_FALSE(idle.AcceptNextConnection(5000, connection));
    EXPECT_FALSE(connection.IsConnected());
}

TEST(TransportLoopback, ConnectionsInheritTheListenersSettings)
{
    Socket listener, server, client;
    ASSERT_TRUE(Listen(listener, "127.0.0.1"));
    listener.SetMaxReadIdleMs(1234);
    listener.SetMaxSendIdleMs(2345);
    listener.SetHeartbeatMs(5000);
    listener.SetSslAllowedCiphers("TLS_AES_128_GCM_SHA256");
    std::thread acceptor([&] { listener.AcceptNextConnection(5000, server); });
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.GetLocalPort(), false, Socket::kConnectWaitMs));
    acceptor.join();
    EXPECT_EQ(server.GetMaxReadIdleMs(), 1234u);
    EXPECT_EQ(server.GetMaxSendIdleMs(), 2345u);
    EXPECT_EQ(server.GetHeartbeatMs(), 5000u);
    EXPECT_EQ(Text(server.GetSslAllowedCiphers()), "TLS_AES_128_GCM_SHA256");
    EXPECT_EQ(Text(client.GetSslAllowedCiphers()), Socket::kDefaultCipherList);
    EXPECT_EQ(client.GetMaxReadIdleMs(), Socket::kDefaultIdleMs);
}

TEST(TransportLoopback, BindingAPortInUseFails)
{
    Socket first, second;
    ASSERT_TRUE(Listen(first, "127.0.0.1"));
    second.SetLocalBindAddress("127.0.0.1");
    EXPECT_FALSE(second.BindAndListen(first.GetLocalPort()));
    EXPECT_NE(Text(second.GetLastErrorText()).find("Cannot listen on 127.0.0.1 port"), std::string::npos)
        << Text(second.GetLastErrorText());
    EXPECT_FALSE(second.IsListening());
    second.SetLocalBindAddress("192.0.2.1");  // not an address of this machine
    EXPECT_FALSE(second.BindAndListen(0));
    EXPECT_NE(Text(second.GetLastErrorText()).find("Cannot listen on 192.0.2.1 port 0"), std::string::npos)
        << Text(second.GetLastErrorText());
}

TEST(TransportLoopback, AConnectThatGetsNoAnswerEndsAfterItsWaitOrOnAStop)
{
    // A listener that never accepts: once its queue is full, the system drops further
    // connection requests unanswered.
    Socket listener;
    listener.SetLocalBindAddress("127.0.0.1");
    ASSERT_TRUE(listener.BindAndListen(0, 1));
    std::vector<std::unique_ptr<Socket>> vQueued;
    bool bUnanswered = false;
    for (int i = 0; i < 16 && !bUnanswered; ++i) {
        vQueued.emplace_back(new Socket());
        Clock::time_point start = Clock::now();
        if (!vQueued.back()->Connect("127.0.0.1", listener.GetLocalPort(), false, 300)) {
            bUnanswered = true;
            const long long nElapsed = MsSince(start);
            EXPECT_GE(nElapsed, 290);
            EXPECT_LT(nElapsed, 1500);
            EXPECT_NE(Text(vQueued.back()->GetLastErrorText()).find("no answer within 300 ms"), std::string::npos)
                << Text(vQueued.back()->GetLastErrorText());
        }
    }
    ASSERT_TRUE(bUnanswered) << "every connection request was answered";

    // The same wait, ended from another thread.
    Socket client;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        client.Stop();
    });
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", listener.GetLocalPort(), false, 20000));
    stopper.join();
    EXPECT_LT(MsSince(start), 2000);
    EXPECT_NE(Text(client.GetLastErrorText()).find("stopped"), std::string::npos) << Text(client.GetLastErrorText());
}

TEST(TransportLoopback, TheServerBacklogHoldsManyConnectionsNotYetAccepted)
{
    // A server's listener takes the system's largest backlog: a burst of connections
    // waits in it for the accepts instead of being dropped unanswered.
    EXPECT_GE(Socket::kMaximumListenBacklog, 128);
    Socket listener;
    listener.SetLocalBindAddress("127.0.0.1");
    ASSERT_TRUE(listener.BindAndListen(0, Socket::kMaximumListenBacklog));
    std::vector<std::unique_ptr<Socket>> vQueued;
    int nConnected = 0;
    for (int i = 0; i < 100; ++i) {
        vQueued.emplace_back(new Socket());
        nConnected += vQueued.back()->Connect("127.0.0.1", listener.GetLocalPort(), false, 500) ? 1 : 0;
    }
    EXPECT_EQ(nConnected, 100);
}
