// The PDU transport's attempt schedule: every operation over a scripted socket that
// counts its attempts (with and without retries, failing always, failing k times,
// moving part of the bytes, dropping the connection, throwing), and one real silent
// peer over loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TransportTestSupport.h"
#include "core/ErrorLog.h"
#include "network/protocol/AssociatePDU.h"
#include "network/protocol/PDU.h"
#include "network/transport/PDUTransport.h"
#include "network/transport/PDUTransportSchedule.h"

using namespace TransportTest;

namespace pdu_transport_test {

using ZORVA::ErrorLog;
namespace Net = ZORVA::Network;
namespace Schedule = ZORVA::Network::TransportSchedule;

// A socket whose sends and receives follow a script, one entry per attempt: the
// number of bytes that move in that attempt (attempts past the script move none).
// Received bytes come from vInbound; bytes that arrived in a failed receive are kept
// for the next one, as Socket does.
class ScriptedSocket {
public:
    uint32_t nReadIdleMs = 1000;
    uint32_t nSendIdleMs = 1000;
    std::vector<size_t> vMoves;
    int nDropAt = -1;   // the attempt during which the connection is lost
    int nThrowAt = -1;  // the attempt that throws
    std::vector<unsigned char> vInbound;

    int nSendCalls = 0;
    int nReceiveCalls = 0;
    std::vector<size_t> vSentAtEntry;   // nSent as each send attempt found it
    std::vector<unsigned char> vWire;   // every byte that left
    std::vector<unsigned char> vPending;
    bool bConnected = true;

    uint32_t GetMaxReadIdleMs() const { return nReadIdleMs; }
    uint32_t GetMaxSendIdleMs() const { return nSendIdleMs; }
    bool IsConnected() const { return bConnected; }
    ZORVA::DcsString GetLastErrorText() const { return "scripted: no progress"; }

    bool SendBytes(const void* pData, size_t nSize, size_t& nSent)
    {
        const int nAttempt = nSendCalls++;
        vSentAtEntry.push_back(nSent);
        Step(nAttempt);
        const size_t nMove = std::min(Moves(nAttempt), nSize - nSent);
        const unsigned char* p = static_cast<const unsigned char*>(pData);
        vWire.insert(vWire.end(), p + nSent, p + nSent + nMove);
        nSent += nMove;
        return bConnected && nSent == nSize;
    }

    bool ReceiveBytesN(size_t nCount, ZORVA::MemoryBuffer& buffer)
    {
        const int nAttempt = nReceiveCalls++;
        Step(nAttempt);
        const size_t nMove = std::min(Moves(nAttempt), vInbound.size());
        vPending.insert(vPending.end(), vInbound.begin(), vInbound.begin() + static_cast<std::ptrdiff_t>(nMove));
        vInbound.erase(vInbound.begin(), vInbound.begin() + static_cast<std::ptrdiff_t>(nMove));
        if (!bConnected || vPending.size() < nCount) return false;
        unsigned char* pBlock = new unsigned char[nCount];
        std::memcpy(pBlock, vPending.data(), nCount);
        vPending.erase(vPending.begin(), vPending.begin() + static_cast<std::ptrdiff_t>(nCount));
        buffer.SetMemoryPolicy(ZORVA::MemoryBuffer::enumPolicy_OwnsData);
        buffer.SetBuffer(pBlock, nCount);
        return true;
    }

private:
    size_t Moves(int nAttempt) const
    {
        return static_cast<size_t>(nAttempt) < vMoves.size() ? vMoves[static_cast<size_t>(nAttempt)] : 0;
    }
    void Step(int nAttempt)
    {
        if (nAttempt == nThrowAt) throw std::runtime_error("scripted failure");
        if (nAttempt == nDropAt) bConnected = false;
    }
};

enum Operation { SendPDU, SendBuffer, Header, Body, AssociationBody, Whole };
const char* const kOperationNames[] = {"SendPDU", "SendBuffer", "Header", "Body", "AssociationBody", "Whole"};

// An A-RELEASE-RP as it goes on the wire: the header, then the 4-byte body.
const std::vector<unsigned char> kReleaseRP = {6, 0, 0, 0, 0, 4, 0, 0, 0, 0};

// The pattern that fails the first k attempts and then moves everything.
std::vector<size_t> FailThenAll(size_t k)
{
    std::vector<size_t> v(k, 0);
    v.push_back(1000);
    return v;
}

struct Case {
    Operation op;
    bool bRetry;
    uint32_t nReadIdleMs;
    uint32_t nSendIdleMs;
    std::vector<size_t> vMoves;
    int nDropAt;
    int nThrowAt;
    int nAttempts;  // send or receive calls in all
    bool bResult;
    std::string strLog;  // the whole error log
};

// Runs the operation on the socket; the body forms receive kReleaseRP's body after its
// header, the association form a body of 4 bytes that its reader refuses.
bool RunOperation(Operation op, ScriptedSocket& socket, ErrorLog& errorlog, bool bRetry, int32_t& nFlags)
{
    const Net::ReleaseRP release;
    Net::PDUHeader header;
    header.SetPDUType(6);
    header.SetPDULength(4);
    switch (op) {
    case SendPDU:
        return Schedule::SendPDUOnSocket(release, socket, errorlog, bRetry);
    case SendBuffer:
        return Schedule::SendBufferOnSocket(kReleaseRP.data(), kReleaseRP.size(), socket, errorlog, bRetry);
    case Header: {
        const bool bOk = Schedule::ReceivePDUHeaderFromSocket(header, socket, errorlog, bRetry);
        if (bOk) {
            EXPECT_EQ(header.GetPDUType(), 6);
            EXPECT_EQ(header.GetPDULength(), 4u);
        } else {
            EXPECT_EQ(header.GetPDUType(), 0);
            EXPECT_EQ(header.GetPDULength(), 0u);
        }
        return bOk;
    }
    case Body: {
        Net::ReleaseRP rp;
        return Schedule::ReceivePDUFromSocket(rp, header, socket, errorlog, bRetry);
    }
    case AssociationBody: {
        Net::AcceptAssociatePDU ac;
        header.SetPDUType(2);
        return Schedule::ReceivePDUFromSocket(ac, header, socket, errorlog, nFlags, bRetry);
    }
    case Whole: {
        Net::ReleaseRP rp;
        return Schedule::ReceivePDUFromSocket(rp, socket, errorlog, bRetry);
    }
    }
    return false;
}

// The error lines without the log's "Error: ", each followed by CR LF.
std::string ErrorLines(const ErrorLog& errorlog)
{
    std::string str;
    for (int i = 0; i < errorlog.NumErrors(); ++i) {
        const std::string strLine = Text(errorlog.GetError(static_cast<uint32_t>(i)));
        str += (strLine.rfind("Error: ", 0) == 0 ? strLine.substr(7) : strLine) + "\r\n";
    }
    return str;
}

const std::string kNoProgress = "scripted: no progress";
const std::string kHeaderRetryOff =
    "ReceivePDUHeaderFromSocket: Failed to receive PDU header (ReceivePDUFromSocket 1)\r\n";
std::string HeaderMaxRetries(int n2, int nRead, int nSend)
{
    return "ReceivePDUHeaderFromSocket: Max retries reached " + std::to_string(n2) + ". Read Timeout: " +
           std::to_string(nRead) + " Write Timeout: " + std::to_string(nSend) + "\r\nSocket Error Message:\r\n" +
           kNoProgress + "\r\n";
}
std::string SendRetryOff(const char* pOrigin, const char* pType, int nN, int nRead, int nSend)
{
    return std::string("Failed to send buffer across socket (") + pOrigin + ")." + pType + " Attempts:[1," +
           std::to_string(nN) + "] Retry 0 Timeouts:[" + std::to_string(nRead) + "," + std::to_string(nSend) +
           "].\r\nSocket Error Message:\r\n" + kNoProgress + "\r\n";
}
std::string WholeHeaderFailed(int nRetry, int nRead, int nSend)
{
    return "ReceivePDUFromSocket: ReceivePDUHeaderFromSocket failed PDU Type 6 Retry " + std::to_string(nRetry) +
           " Timeouts[" + std::to_string(nRead) + "," + std::to_string(nSend) + "]\r\n";
}

TEST(PDUTransportSchedule, AttemptsResultsAndMessagesOfEveryOperation)
{
    const std::vector<size_t> none;
    const std::string kLostSendBuffer =
        "Connection lost trying to send buffer across socket (SendBufferOnSocket). Socket error message: \r\n" +
        kNoProgress + "\r\n";
    const std::string kLostHeader = "ReceivePDUHeaderFromSocket: Failed cksocket.ReceiveBytesN (Socket is disconnected)\r\n";
    const Case cases[] = {
        // Always failing, idle times of 1000 ms: factor 10.
        {SendPDU, false, 1000, 1000, none, -1, -1, 1, false, SendRetryOff("SendPDUOnSocket", " PDU Type 6.", 100, 1000, 1000)},
        {SendPDU, true, 1000, 1000, none, -1, -1, 101, false, ""},
        {SendBuffer, false, 1000, 1000, none, -1, -1, 1, false, SendRetryOff("SendBufferOnSocket", "", 100, 1000, 1000)},
        {SendBuffer, true, 1000, 1000, none, -1, -1, 101, false, ""},
        {Header, false, 1000, 1000, none, -1, -1, 10, false, kHeaderRetryOff},
        {Header, true, 1000, 1000, none, -1, -1, 21, false, HeaderMaxRetries(20, 1000, 1000)},
        {Body, false, 1000, 1000, none, -1, -1, 10, false, "Failed to receive PDU header (ReceivePDUFromSocket 2)\r\n"},
        {Body, true, 1000, 1000, none, -1, -1, 101, false, ""},
        {AssociationBody, false, 1000, 1000, none, -1, -1, 10, false,
         "Failed to receive PDU header (ReceivePDUFromSocket 1)\r\n"},
        {AssociationBody, true, 1000, 1000, none, -1, -1, 101, false, ""},
        {Whole, false, 1000, 1000, none, -1, -1, 10, false, kHeaderRetryOff + WholeHeaderFailed(0, 1000, 1000)},
        {Whole, true, 1000, 1000, none, -1, -1, 21, false, HeaderMaxRetries(20, 1000, 1000) + WholeHeaderFailed(1, 1000, 1000)},
        // Factor 1 (idle times of 0, 10000 ms and more), and 3 (3000 ms); sends count by
        // the send idle time, receives by the read idle time.
        {Header, true, 0, 0, none, -1, -1, 3, false, HeaderMaxRetries(2, 0, 0)},
        {Header, false, 10000, 1000, none, -1, -1, 1, false, kHeaderRetryOff},
        {Header, true, 60000, 1000, none, -1, -1, 3, false, HeaderMaxRetries(2, 60000, 1000)},
        {Header, true, 3000, 1000, none, -1, -1, 7, false, HeaderMaxRetries(6, 3000, 1000)},
        {Header, false, 3000, 1000, none, -1, -1, 3, false, kHeaderRetryOff},
        {Body, true, 10000, 1000, none, -1, -1, 11, false, ""},
        {Body, false, 3000, 1000, none, -1, -1, 3, false, "Failed to receive PDU header (ReceivePDUFromSocket 2)\r\n"},
        {Body, true, 3000, 1000, none, -1, -1, 31, false, ""},
        {SendBuffer, true, 1000, 3000, none, -1, -1, 31, false, ""},
        {SendBuffer, true, 3000, 10000, none, -1, -1, 11, false, ""},
        {SendPDU, false, 1000, 3000, none, -1, -1, 1, false, SendRetryOff("SendPDUOnSocket", " PDU Type 6.", 30, 1000, 3000)},
        // Failing k times, then succeeding: the last attempt of each schedule still counts.
        {SendPDU, true, 1000, 1000, FailThenAll(100), -1, -1, 101, true, ""},
        {SendBuffer, true, 1000, 1000, FailThenAll(5), -1, -1, 6, true, ""},
        {Header, false, 1000, 1000, FailThenAll(9), -1, -1, 10, true, ""},
        {Header, true, 1000, 1000, FailThenAll(20), -1, -1, 21, true, ""},
        {Body, false, 1000, 1000, FailThenAll(9), -1, -1, 10, true, ""},
        {Body, true, 1000, 1000, FailThenAll(100), -1, -1, 101, true, ""},
        {Whole, true, 1000, 1000, FailThenAll(20), -1, -1, 22, true, ""},  // 21 for the header, 1 for the body
        // Part of the bytes in each attempt: a send resumes at its first unsent byte, a
        // receive keeps what came.
        {SendBuffer, true, 1000, 1000, {3, 3, 3, 3}, -1, -1, 4, true, ""},
        {SendPDU, true, 1000, 1000, {1, 0, 2, 0, 0, 7}, -1, -1, 6, true, ""},
        {Header, true, 1000, 1000, {2, 2, 2}, -1, -1, 3, true, ""},
        {Header, true, 10000, 1000, {2, 2, 1}, -1, -1, 3, false, HeaderMaxRetries(2, 10000, 1000)},
        {Whole, true, 1000, 1000, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, -1, -1, 10, true, ""},
        {Whole, false, 1000, 1000, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, -1, -1, 10, true, ""},
        {Header, false, 10000, 1000, {5}, -1, -1, 1, false, kHeaderRetryOff},
        // A connection lost during any attempt ends the operation there.
        {SendBuffer, true, 1000, 1000, {3}, 2, -1, 3, false, kLostSendBuffer},
        {SendBuffer, false, 1000, 1000, none, 0, -1, 1, false, kLostSendBuffer},
        {Header, true, 1000, 1000, none, 7, -1, 8, false, kLostHeader},
        {Body, true, 1000, 1000, none, 50, -1, 51, false, "Connection lost (ReceivePDUFromSocket 2)\r\n"},
        {AssociationBody, false, 1000, 1000, none, 0, -1, 1, false, "Connection lost (ReceivePDUFromSocket 1)\r\n"},
        {Whole, true, 1000, 1000, none, 4, -1, 5, false, kLostHeader + "Connection lost (ReceivePDUFromSocket)\r\n"},
        // An exception from the socket becomes the operation's message.
        {SendPDU, true, 1000, 1000, none, -1, 3, 4, false, "Exception occurred while sending data (SendPDUOnSocket)\r\n"},
        {SendBuffer, false, 1000, 1000, none, -1, 0, 1, false, "Exception occurred while sending data (SendBufferOnSocket)\r\n"},
        {Header, true, 1000, 1000, none, -1, 2, 3, false,
         "ReceivePDUHeaderFromSocket: Exception receiving PDU header. " + kNoProgress + "\r\n"},
        {Body, true, 1000, 1000, none, -1, 0, 1, false, "Exception occurred while receiving PDU (ReceivePDUFromSocket 2)\r\n"},
        {AssociationBody, true, 1000, 1000, none, -1, 1, 2, false,
         "Exception occurred while receiving PDU (ReceivePDUFromSocket 1)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kOperationNames[c.op]) + (c.bRetry ? " retry" : " no retry") + " idle " +
                     std::to_string(c.nReadIdleMs) + "/" + std::to_string(c.nSendIdleMs) + " moves " +
                     std::to_string(c.vMoves.size()) + " drop " + std::to_string(c.nDropAt) + " throw " +
                     std::to_string(c.nThrowAt));
        ScriptedSocket socket;
        socket.nReadIdleMs = c.nReadIdleMs;
        socket.nSendIdleMs = c.nSendIdleMs;
        socket.vMoves = c.vMoves;
        socket.nDropAt = c.nDropAt;
        socket.nThrowAt = c.nThrowAt;
        if (c.op == Header) {
            socket.vInbound.assign(kReleaseRP.begin(), kReleaseRP.begin() + 6);
        } else if (c.op == Body || c.op == AssociationBody) {
            socket.vInbound.assign(kReleaseRP.begin() + 6, kReleaseRP.end());
        } else {
            socket.vInbound = kReleaseRP;
        }
        const size_t nInbound = socket.vInbound.size();
        ErrorLog errorlog;
        int32_t nFlags = 99;
        const bool bResult = RunOperation(c.op, socket, errorlog, c.bRetry, nFlags);
        const bool bSend = c.op == SendPDU || c.op == SendBuffer;
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(bSend ? socket.nSendCalls : socket.nReceiveCalls, c.nAttempts);
        EXPECT_EQ(bSend ? socket.nReceiveCalls : socket.nSendCalls, 0);
        EXPECT_EQ(ErrorLines(errorlog), c.strLog);
        EXPECT_EQ(errorlog.NumWarnings(), 0);
        if (c.op == AssociationBody) {
            EXPECT_EQ(nFlags, 0);
        }
        if (bSend) {
            // Every attempt starts where the one before stopped: the peer sees each byte once.
            size_t nResumed = 0;
            for (size_t i = 0; i < socket.vSentAtEntry.size(); ++i) {
                EXPECT_EQ(socket.vSentAtEntry[i], nResumed) << i;
                nResumed += i < c.vMoves.size() ? c.vMoves[i] : 0;
                nResumed = std::min(nResumed, kReleaseRP.size());
            }
            if (c.bResult) {
                EXPECT_EQ(socket.vWire, kReleaseRP);
            }
        } else if (c.bResult) {
            EXPECT_TRUE(socket.vPending.empty());
            EXPECT_TRUE(socket.vInbound.empty());
        } else if (c.nThrowAt < 0 && c.nDropAt < 0) {
            // What came before the time-outs stays for the next receive.
            size_t nMoved = 0;
            for (size_t n : c.vMoves) nMoved += n;
            EXPECT_EQ(socket.vPending.size(), std::min(nMoved, nInbound));
        }
    }
}

// A header length of 0 receives nothing and logs nothing; a length over the cap of the
// PDU's type is refused before any receive.
TEST(PDUTransportSchedule, BodiesOfNoLengthOrOverTheCapAreNotReceived)
{
    for (const uint32_t nLength : {0u, Net::kReceiveOtherBodyLimit + 1}) {
        SCOPED_TRACE(nLength);
        ScriptedSocket socket;
        socket.vMoves = {1000};
        socket.vInbound = kReleaseRP;
        Net::PDUHeader header;
        header.SetPDUType(6);
        header.SetPDULength(nLength);
        Net::ReleaseRP rp;
        ErrorLog errorlog;
        EXPECT_FALSE(Schedule::ReceivePDUFromSocket(rp, header, socket, errorlog, true));
        EXPECT_EQ(socket.nReceiveCalls, 0);
        EXPECT_EQ(errorlog.NumErrors(), nLength == 0 ? 0 : 1);
    }
}

// A real peer that accepts and sends nothing: the header receive waits the socket's
// idle time in each of its attempts, gives up after the factor's count and leaves the
// connection as it was, so a header sent afterwards still arrives.
TEST(PDUTransportSchedule, SilentLoopbackPeer)
{
    // Counts the receives of a real socket.
    struct CountingSocket {
        Socket& socket;
        int nReceiveCalls;
        uint32_t GetMaxReadIdleMs() const { return socket.GetMaxReadIdleMs(); }
        uint32_t GetMaxSendIdleMs() const { return socket.GetMaxSendIdleMs(); }
        bool IsConnected() const { return socket.IsConnected(); }
        ZORVA::DcsString GetLastErrorText() const { return socket.GetLastErrorText(); }
        bool SendBytes(const void* pData, size_t nSize, size_t& nSent) { return socket.SendBytes(pData, nSize, nSent); }
        bool ReceiveBytesN(size_t nCount, ZORVA::MemoryBuffer& buffer)
        {
            ++nReceiveCalls;
            return socket.ReceiveBytesN(nCount, buffer);
        }
    };
    // 50 ms gives a factor of 200: about 200 x 50 ms before the receive gives up.
    const uint32_t nIdleMs = 50;
    Socket client;
    Socket server;
    ASSERT_TRUE(ConnectPair("127.0.0.1", client, server, nIdleMs));
    CountingSocket counting{client, 0};
    ErrorLog errorlog;
    Net::PDUHeader header;
    const auto start = Clock::now();
    EXPECT_FALSE(Schedule::ReceivePDUHeaderFromSocket(header, counting, errorlog, false));
    const long long nElapsedMs = MsSince(start);
    EXPECT_EQ(counting.nReceiveCalls, 200);
    EXPECT_EQ(ErrorLines(errorlog), kHeaderRetryOff);
    EXPECT_GE(nElapsedMs, 200LL * nIdleMs / 2);
    EXPECT_LT(nElapsedMs, 40000);
    EXPECT_TRUE(client.IsConnected());

    size_t nSent = 0;
    ASSERT_TRUE(server.SendBytes(kReleaseRP.data(), kReleaseRP.size(), nSent));
    Net::ReleaseRP rp;
    ErrorLog errorlog2;
    EXPECT_TRUE(Net::ReceivePDUFromSocket(rp, client, errorlog2, false)) << Text(errorlog2.GetErrorLog());
}

}  // namespace pdu_transport_test
