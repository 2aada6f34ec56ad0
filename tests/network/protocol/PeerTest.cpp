// The PDUs against DCMTK: the A-ASSOCIATE-RQs that echoscu, storescu (with a user
// name and password) and getscu send are captured on a loopback socket and parsed
// with their contexts, roles and identity; requests written here get an
// A-ASSOCIATE-AC from storescp under DICOM's application context name, an
// A-ASSOCIATE-RJ under the DICOS one, and an A-RELEASE-RP for an A-RELEASE-RQ.
// Everything runs on 127.0.0.1 with bounded waits; the peers are killed when done.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "PDUTestUtil.h"
#include "PeerProcess.h"

extern char** environ;

using namespace ZORVA;
using namespace ZORVA::Network;
using namespace PDUTest;

namespace PeerTest {

using Clock = std::chrono::steady_clock;
const std::chrono::milliseconds kWait(10000);

// A descriptor closed when it goes.
struct Fd {
    int n = -1;
    Fd() = default;
    explicit Fd(int fd) : n(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (n >= 0) close(n);
    }
};

using PDUTest::Peer;

int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short nEvents, Clock::time_point deadline)
{
    pollfd p{fd, nEvents, 0};
    return poll(&p, 1, Remaining(deadline)) == 1 && (p.revents & (nEvents | POLLHUP | POLLERR)) != 0;
}

// A listening socket on 127.0.0.1 with a port of the system's choice.
bool Listen(Fd& fd, uint16_t& nPort)
{
    fd.n = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof(addr);
    if (fd.n < 0 || bind(fd.n, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd.n, 1) != 0 ||
        getsockname(fd.n, reinterpret_cast<sockaddr*>(&addr), &nLength) != 0)
        return false;
    nPort = ntohs(addr.sin_port);
    return true;
}

// A port that was free a moment ago.
uint16_t FreePort()
{
    Fd fd;
    uint16_t nPort = 0;
    return Listen(fd, nPort) ? nPort : 0;
}

bool ReceiveExactly(int fd, uint8_t* p, std::size_t n, Clock::time_point deadline)
{
    while (n > 0) {
        if (!WaitFor(fd, POLLIN, deadline)) return false;
        const ssize_t nGot = recv(fd, p, n, 0);
        if (nGot <= 0) return false;
        p += nGot;
        n -= static_cast<std::size_t>(nGot);
    }
    return true;
}

bool SendAll(int fd, const Bytes& bytes, Clock::time_point deadline)
{
    std::size_t nSent = 0;
    while (nSent < bytes.size()) {
        if (!WaitFor(fd, POLLOUT, deadline)) return false;
        const ssize_t n = send(fd, bytes.data() + nSent, bytes.size() - nSent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        nSent += static_cast<std::size_t>(n);
    }
    return true;
}

// One whole PDU (header and body, at most 64 KiB of body); empty on time-out.
Bytes ReceivePDU(int fd)
{
    const Clock::time_point deadline = Clock::now() + kWait;
    Bytes bytes(6);
    if (!ReceiveExactly(fd, bytes.data(), 6, deadline)) return Bytes();
    const uint32_t nLength = (uint32_t(bytes[2]) << 24) | (uint32_t(bytes[3]) << 16) | (uint32_t(bytes[4]) << 8) | bytes[5];
    if (nLength > 65536) return Bytes();
    bytes.resize(6 + nLength);
    if (!ReceiveExactly(fd, bytes.data() + 6, nLength, deadline)) return Bytes();
    return bytes;
}

// The first PDU a peer sends to a listening socket ("{port}" in the arguments is
// replaced by its port).
Bytes CaptureFirstPDU(std::vector<std::string> args)
{
    Fd listener;
    uint16_t nPort = 0;
    if (!Listen(listener, nPort)) return Bytes();
    for (std::string& a : args)
        if (a == "{port}") a = std::to_string(nPort);
    Peer peer;
    if (!peer.Start(args)) return Bytes();
    if (!WaitFor(listener.n, POLLIN, Clock::now() + kWait)) return Bytes();
    Fd connection(accept4(listener.n, nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.n < 0) return Bytes();
    return ReceivePDU(connection.n);
}

// A connection to 127.0.0.1:port, tried until the peer listens (bounded).
bool Connect(Fd& fd, uint16_t nPort)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(nPort);
    const Clock::time_point deadline = Clock::now() + kWait;
    while (Clock::now() < deadline) {
        Fd attempt(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (attempt.n >= 0 && connect(attempt.n, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
            std::swap(fd.n, attempt.n);
            return true;
        }
        const timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

struct Context {
    int nID;
    std::string strAbstract;
    std::vector<std::string> syntaxes;
};

std::vector<Context> Contexts(const RequestAssociatePDU& request)
{
    std::vector<Context> contexts;
    for (uint32_t i = 0; i < request.GetNumberOfPresentationContextItems(); ++i) {
        uint8_t nID = 0;
        DcsUniqueIdentifier uid;
        Array1D<DcsUniqueIdentifier> syntaxes;
        if (request.GetPresentationContext(i, nID, uid, syntaxes)) contexts.push_back({nID, Text(uid), Strings(syntaxes)});
    }
    return contexts;
}

}  // namespace PeerTest

// The requests of DCMTK's echoscu, storescu with a user name and password, and getscu.
TEST(PDUPeers, DcmtkRequestsParse)
{
    const std::string strFile = std::string(ZORVA_TEST_DATA_DIR) + "/corpus/valid/ct_explicit_le.dcs";
    struct Case {
        const char* pName;
        std::vector<std::string> args;
        const char* pCalling;
    } cases[] = {
        {"echoscu", {"echoscu", "-aet", "ECHO_SCU", "-aec", "ANY_SCP", "127.0.0.1", "{port}"}, "ECHO_SCU"},
        {"storescu",
         {"storescu", "--user", "U", "--password", "P", "-aet", "STORE_SCU", "-aec", "ANY_SCP", "127.0.0.1", "{port}",
          strFile},
         "STORE_SCU"},
        {"getscu",
         {"getscu", "-aet", "GET_SCU", "-aec", "ANY_SCP", "127.0.0.1", "{port}", "-k", "QueryRetrieveLevel=PATIENT",
          "-k", "PatientID=OOI"},
         "GET_SCU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const Bytes bytes = PeerTest::CaptureFirstPDU(c.args);
        ASSERT_FALSE(bytes.empty()) << "no A-ASSOCIATE-RQ captured";
        RequestAssociatePDU request;
        ErrorLog errorlog;
        int32_t nFlags = -1;
        ASSERT_TRUE(Read(bytes, request, errorlog, &nFlags)) << Log(errorlog);
        EXPECT_EQ(nFlags, 0);
        EXPECT_EQ(Text(request.GetApplicationContextName()), kDicomContext);
        EXPECT_EQ(Text(request.GetCallingApplicationEntity()), c.pCalling);
        EXPECT_EQ(Text(request.GetCalledApplicationEntity()), "ANY_SCP");
        EXPECT_EQ(request.GetProtocolVersion(), 1);
        EXPECT_EQ(request.GetMaximumLength(), 16384u);
        EXPECT_EQ(Text(request.GetImplementationClassUID()).rfind("1.2.276.0.7230010.3", 0), 0u);
        EXPECT_EQ(Text(request.GetImplementationVersionName()).rfind("OFFIS_DCMTK_", 0), 0u);
        const std::vector<PeerTest::Context> contexts = PeerTest::Contexts(request);
        ASSERT_FALSE(contexts.empty());
        for (const PeerTest::Context& context : contexts) {
            EXPECT_EQ(context.nID % 2, 1);
            EXPECT_FALSE(context.syntaxes.empty());
        }
        // What is read is written back byte for byte but for DCMTK's padding of the
        // application context name and its reserved bytes: read again, it is the same.
        RequestAssociatePDU again;
        ASSERT_TRUE(Read(Write(request), again));
        EXPECT_EQ(Write(again), Write(request));
        EXPECT_EQ(PeerTest::Contexts(again).size(), contexts.size());

        const std::string strName = c.pName;
        DcsString dsUser, dsPasscode;
        if (strName == "echoscu") {
            ASSERT_EQ(contexts.size(), 1u);
            EXPECT_EQ(contexts[0].nID, 1);
            EXPECT_EQ(contexts[0].strAbstract, kVerification);
            EXPECT_FALSE(request.HasUserIdentity());
            EXPECT_EQ(request.GetNumberOfRoleSelections(), 0u);
        } else if (strName == "storescu") {
            // Its storage classes fill every ID up to 255 (CT Image Storage among them);
            // identity type 2.
            EXPECT_GT(contexts.size(), 100u);
            EXPECT_EQ(contexts.back().nID, 2 * contexts.size() - 1);
            bool bFound = false;
            for (const PeerTest::Context& context : contexts)
                bFound = bFound || context.strAbstract == "1.2.840.10008.5.1.4.1.1.2";
            EXPECT_TRUE(bFound);
            EXPECT_EQ(request.GetUserIdentityType(), AssociatePDUCommon::enumUserIdentityUserNameAndPasscode);
            ASSERT_TRUE(request.GetUserIdentityUserName(dsUser));
            ASSERT_TRUE(request.GetUserIdentityPasscode(dsPasscode));
            EXPECT_EQ(Text(dsUser), "U");
            EXPECT_EQ(Text(dsPasscode), "P");
            EXPECT_FALSE(request.IsUserIdentityPositiveResponseRequested());
        } else {
            // The retrieve model first; the storage classes that come back on the same
            // association with SCP role selections.
            EXPECT_EQ(contexts[0].strAbstract, "1.2.840.10008.5.1.4.1.2.1.3");  // Patient Root GET
            EXPECT_FALSE(request.HasUserIdentity());
            ASSERT_GT(request.GetNumberOfRoleSelections(), 0u);
            DcsUniqueIdentifier uid;
            uint8_t nSCU = 9, nSCP = 9;
            ASSERT_TRUE(request.GetRoleSelection(0, uid, nSCU, nSCP));
            EXPECT_EQ(nSCU, 0);
            EXPECT_EQ(nSCP, 1);
            uint8_t nFoundSCU = 9, nFoundSCP = 9;
            EXPECT_TRUE(request.FindRoleSelection(uid, nFoundSCU, nFoundSCP));
            EXPECT_EQ(nFoundSCP, 1);
        }
    }
}

// storescp answers a request written here: an accept under DICOM's application
// context name (the Verification context accepted, the DICOS classes answered one by
// one), a release; a reject under the DICOS one.
TEST(PDUPeers, StorescpAcceptsAndRejects)
{
    const uint16_t nPort = PeerTest::FreePort();
    ASSERT_NE(nPort, 0);
    PeerTest::Peer storescp;
    ASSERT_TRUE(storescp.Start({"storescp", "-aet", "STORE_SCP", std::to_string(nPort)}));

    {
        RequestAssociatePDU request{DcsUniqueIdentifier(kDicomContext)};
        ASSERT_TRUE(BuildClientRequest(request, kSopEcho | kSopCT, "SCANNER_01", "STORE_SCP"));
        PeerTest::Fd connection;
        ASSERT_TRUE(PeerTest::Connect(connection, nPort));
        ASSERT_TRUE(PeerTest::SendAll(connection.n, Write(request), PeerTest::Clock::now() + PeerTest::kWait));
        const Bytes reply = PeerTest::ReceivePDU(connection.n);
        ASSERT_FALSE(reply.empty());
        ASSERT_EQ(reply[0], 0x02) << "expected an A-ASSOCIATE-AC";
        AcceptAssociatePDU accept;
        ErrorLog errorlog;
        int32_t nFlags = -1;
        ASSERT_TRUE(Read(reply, accept, errorlog, &nFlags)) << Log(errorlog);
        EXPECT_EQ(nFlags, 0);
        EXPECT_EQ(Text(accept.GetApplicationContextName()), kDicomContext);
        EXPECT_EQ(Text(accept.GetCalledApplicationEntity()), "STORE_SCP");
        EXPECT_EQ(Text(accept.GetCallingApplicationEntity()), "SCANNER_01");
        EXPECT_GT(accept.GetMaximumLength(), 0u);
        ASSERT_EQ(accept.GetNumberOfPresentationContextItems(), 13u);
        for (uint32_t i = 0; i < 13; ++i) {
            uint8_t nResult = 9, nID = 0;
            DcsUniqueIdentifier uidSyntax;
            ASSERT_TRUE(accept.GetPresentationContext(i, nResult, nID, uidSyntax));
            EXPECT_EQ(nID % 2, 1);
            EXPECT_LE(nResult, 4);
            if (nID == 25) {  // Verification, the last one proposed
                EXPECT_EQ(nResult, AssociatePDUCommon::enumAcceptance);
                EXPECT_EQ(Text(uidSyntax), kExplicitLE);
            }
        }
        ASSERT_TRUE(PeerTest::SendAll(connection.n, Write(ReleaseRQ()), PeerTest::Clock::now() + PeerTest::kWait));
        const Bytes release = PeerTest::ReceivePDU(connection.n);
        ReleaseRP rp;
        EXPECT_TRUE(Read(release, rp));
    }
    {
        RequestAssociatePDU request{DcsUniqueIdentifier(kDicosContext)};
        ASSERT_TRUE(BuildClientRequest(request, kSopEcho, "SCANNER_01", "STORE_SCP", "user", "secret"));
        PeerTest::Fd connection;
        ASSERT_TRUE(PeerTest::Connect(connection, nPort));
        ASSERT_TRUE(PeerTest::SendAll(connection.n, Write(request), PeerTest::Clock::now() + PeerTest::kWait));
        const Bytes reply = PeerTest::ReceivePDU(connection.n);
        ASSERT_FALSE(reply.empty());
        RejectAssociatePDU reject;
        ErrorLog errorlog;
        ASSERT_TRUE(Read(reply, reject, errorlog)) << Log(errorlog);
        DcsString text;
        ASSERT_TRUE(reject.ToString(text));
        EXPECT_EQ(Text(text), "Rejection: Source = DICOM UL service-user, Reason = application-context-name-not-supported, "
                              "Result = rejected-permanent");
    }
}
