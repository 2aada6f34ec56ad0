// The bounds of query/retrieve on the server, driven by a requester built from the
// protocol classes: the cap of matches, cancels (with the request, after some
// answers, during a C-MOVE of 50 instances), a destination and a requester that
// abort, files whose real path leaves the folder, and the memory of a long C-GET.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "QRTestSupport.h"
#include "network/transport/PDUTransport.h"

namespace QRBoundsTest {

using namespace QRTest;

constexpr int kMany = 50;

// 50 CT instances of one series of BAG50.
const std::string& ManyFolder()
{
    static const std::string s = [] {
        const std::string strFolder = ServerTest::TempFolder();
        for (int i = 1; i <= kMany; ++i) {
            WriteServedCT(strFolder, Served{"many" + std::to_string(i) + ".dcs", "BAG50", Uid(".50"), Uid(".50.1"),
                                            Uid(".50.1." + std::to_string(i)), i, "20260501"});
        }
        return strFolder;
    }();
    return s;
}

const ServerTest::Bytes& AllImages()
{
    static const ServerTest::Bytes v = Identifier("IMAGE", {{0x0020, 0x0013, "IS", ""}});
    return v;
}

size_t FilesIn(const std::string& strFolder)
{
    const ToolResult tool = RunTool({"sh", "-c", "find '" + strFolder + "' -type f | wc -l"});
    return static_cast<size_t>(std::stoul(tool.strOutput));
}

// A C-MOVE destination that accepts the association, then aborts at the first PDU.
struct AbortingDestination {
    Socket listener;
    std::thread thread;
    int32_t nPort = 0;

    bool Start()
    {
        listener.SetLocalBindAddress("127.0.0.1");
        if (!listener.BindAndListen(0)) return false;
        nPort = listener.GetLocalPort();
        thread = std::thread([this] { Serve(); });
        return true;
    }
    void Serve()
    {
        Socket connection;
        if (!listener.AcceptNextConnection(20000, connection)) return;
        connection.SetMaxReadIdleMs(5000);
        ErrorLog errorlog;
        PDUHeader header;
        RequestAssociatePDU request;
        int32_t nFlags = 0;
        if (!ReceivePDUHeaderFromSocket(header, connection, errorlog, false) ||
            !ReceivePDUFromSocket(request, header, connection, errorlog, nFlags, false)) {
            return;
        }
        AcceptAssociatePDU accept;
        accept.SetFromRequest(request);
        for (uint32_t i = 0; i < request.GetNumberOfPresentationContextItems(); ++i) {
            uint8_t nID = 0;
            DcsUniqueIdentifier uidClass;
            Array1D<DcsUniqueIdentifier> vSyntaxes;
            request.GetPresentationContext(i, nID, uidClass, vSyntaxes);
            accept.AddPresentationContext(nID, AssociatePDUCommon::enumAcceptance,
                                          DcsUniqueIdentifier(ServerTest::kExplicitLittle));
        }
        accept.SetMaximumLength(16384);
        accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.6"));
        SendPDUOnSocket(accept, connection, errorlog, true);
        ReceivePDUHeaderFromSocket(header, connection, errorlog, false);
        Abort abort;
        abort.SetSourceAndReason(Abort::enumSourceServiceUser, 0);
        SendPDUOnSocket(abort, connection, errorlog, false);
        connection.Close(1000);
    }
    ~AbortingDestination()
    {
        if (thread.joinable()) thread.join();
        listener.Close(1000);
    }
};

TEST(QueryRetrieveBounds, MoreMatchesThanTheCapAreRefusedBeforeAnyAnswer)
{
    QRServer qr;
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("STORESCP"), DcsString("127.0.0.1"), 9));
    ASSERT_TRUE(qr.server.SetMaximumNumberOfMatches(10));
    ASSERT_TRUE(qr.Serve(ManyFolder()));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootFind, kStudyRootGet, kStudyRootMove}, {kDicosCTClass}));
    struct Case {
        uint16_t nField;
        uint8_t nContext;
        const char* pClass;
        uint16_t nStatus;
    };
    const Case cases[] = {{CommandFragmentItemBase::enumCFindRQ, 1, kStudyRootFind, 0xA700},
                          {CommandFragmentItemBase::enumCGetRQ, 3, kStudyRootGet, 0xA701},
                          {CommandFragmentItemBase::enumCMoveRQ, 5, kStudyRootMove, 0xA701}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pClass);
        Outcome outcome;
        ASSERT_TRUE(client.Request(c.nField, c.nContext, c.pClass, AllImages(), outcome));
        EXPECT_EQ(outcome.vStatuses, std::vector<uint16_t>{c.nStatus});
        EXPECT_TRUE(outcome.vStored.empty());
    }
    // Within the cap the same association is answered.
    Outcome outcome;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCFindRQ, 1, kStudyRootFind,
                               Identifier("IMAGE", {{0x0020, 0x0013, "IS", "7"}}), outcome));
    EXPECT_EQ(outcome.vStatuses, (std::vector<uint16_t>{0xFF00, 0x0000}));
    EXPECT_TRUE(client.Release());
}

TEST(QueryRetrieveBounds, CancelStopsFindGetAndAMoveOf50)
{
    const int32_t nStorePort = FreeLoopbackPort();
    ASSERT_GT(nStorePort, 0);
    const std::string strStore = ServerTest::TempFolder();
    PDUTest::Peer storescp;
    ASSERT_TRUE(storescp.Start({"storescp", "-pm", "-aet", "STORESCP", "-od", strStore, std::to_string(nStorePort)}));
    ASSERT_TRUE(WaitListening(nStorePort));
    QRServer qr;
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("STORESCP"), DcsString("127.0.0.1"), nStorePort));
    ASSERT_TRUE(qr.Serve(ManyFolder()));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootFind, kStudyRootGet, kStudyRootMove}, {kDicosCTClass}));

    // A C-FIND cancelled with the request: no match is answered.
    Outcome find;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCFindRQ, 1, kStudyRootFind, AllImages(), find, 0));
    EXPECT_EQ(find.vStatuses, std::vector<uint16_t>{0xFE00});

    // A C-GET cancelled after 3 pending answers.
    Outcome get;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCGetRQ, 3, kStudyRootGet, AllImages(), get, 3));
    EXPECT_EQ(get.Final(), 0xFE00);
    EXPECT_GE(get.nCompleted, 3);
    EXPECT_LT(get.nCompleted, kMany);
    EXPECT_EQ(get.vStored.size(), get.nCompleted);
    EXPECT_EQ(get.nRemaining, kMany - get.nCompleted);

    // A C-MOVE of 50 cancelled after 5 pending answers.
    Outcome move;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCMoveRQ, 5, kStudyRootMove, AllImages(), move, 5));
    EXPECT_EQ(move.Final(), 0xFE00) << ServerTest::ServerLog(qr.server);
    EXPECT_GE(move.nCompleted, 5);
    EXPECT_LT(move.nCompleted, kMany);
    EXPECT_EQ(move.nFailed, 0);
    EXPECT_EQ(move.nRemaining, kMany - move.nCompleted);
    // Each sub-operation was answered by a pending response with the four counts.
    EXPECT_EQ(move.vStatuses.size(), move.nCompleted + 1u);
    EXPECT_TRUE(client.Release());
    storescp.Stop();
    EXPECT_EQ(FilesIn(strStore), move.nCompleted);
}

TEST(QueryRetrieveBounds, AbortsOfTheDestinationAndOfTheRequester)
{
    AbortingDestination destination;
    ASSERT_TRUE(destination.Start());
    QRServer qr;
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("ABORTER"), DcsString("127.0.0.1"),
                                             destination.nPort));
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    {
        QRClient client;
        ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootFind, kStudyRootMove}));
        Outcome move;
        ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCMoveRQ, 3, kStudyRootMove, AllImages(), move, -1,
                                   "ABORTER"));
        // None could be done: every sub-operation failed, the refusal carries the counts.
        EXPECT_EQ(move.Final(), 0xA702) << ServerTest::ServerLog(qr.server);
        EXPECT_EQ(move.nCompleted, 0);
        EXPECT_EQ(move.nFailed, 4);
        // The requester's association goes on.
        Outcome find;
        ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCFindRQ, 1, kStudyRootFind, AllImages(), find));
        EXPECT_EQ(find.vStatuses.size(), 5u);
        EXPECT_EQ(find.Final(), 0x0000);
        EXPECT_TRUE(client.Release());
    }
    {
        // A requester that aborts at the second C-STORE of its C-GET ends its session
        // only; the server serves the next one.
        QRClient client;
        ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootGet}, {kDicosCTClass}));
        Outcome get;
        ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCGetRQ, 1, kStudyRootGet, AllImages(), get, -1, "", 2));
        EXPECT_EQ(get.vStored.size(), 2u);
    }
    QRClient next;
    ASSERT_TRUE(next.Open(qr.nPort, {kStudyRootGet}, {kDicosCTClass}));
    Outcome get;
    ASSERT_TRUE(next.Request(CommandFragmentItemBase::enumCGetRQ, 1, kStudyRootGet, AllImages(), get));
    EXPECT_EQ(get.Final(), 0x0000);
    EXPECT_EQ(get.vStored.size(), 4u);
    EXPECT_TRUE(next.Release());
}

TEST(QueryRetrieveBounds, NothingWhoseRealPathLeavesTheFolderIsServed)
{
    const std::string strOutside = ServerTest::TempFolder();
    const std::string strFolder = ServerTest::TempFolder();
    ASSERT_TRUE(WriteServedCT(strFolder, Served{"inside.dcs", "BAGIN", Uid(".7"), Uid(".7.1"), Uid(".7.1.1"), 1,
                                                "20260601"}));
    ASSERT_TRUE(WriteServedCT(strOutside, Served{"outside.dcs", "BAGOUT", Uid(".8"), Uid(".8.1"), Uid(".8.1.1"), 2,
                                                 "20260601"}));
    ASSERT_TRUE(WriteServedCT(strOutside, Served{"deeper/outside2.dcs", "BAGOUT", Uid(".8"), Uid(".8.1"),
                                                 Uid(".8.1.2"), 3, "20260601"}));
    // A link to a file and a link to a folder outside.
    ASSERT_EQ(symlink((strOutside + "/outside.dcs").c_str(), (strFolder + "/link.dcs").c_str()), 0);
    ASSERT_EQ(symlink((strOutside + "/deeper").c_str(), (strFolder + "/linkdir").c_str()), 0);
    QRServer qr;
    ASSERT_TRUE(qr.Serve(strFolder));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootFind, kStudyRootGet}, {kDicosCTClass}));
    Outcome find;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCFindRQ, 1, kStudyRootFind, AllImages(), find));
    EXPECT_EQ(find.vStatuses, (std::vector<uint16_t>{0xFF00, 0x0000}));
    Outcome get;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCGetRQ, 3, kStudyRootGet,
                               Identifier("STUDY", {{0x0010, 0x0020, "LO", "BAGOUT"}}), get));
    EXPECT_TRUE(get.vStored.empty());
    EXPECT_EQ(get.Final(), 0x0000);
    Outcome getAll;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCGetRQ, 3, kStudyRootGet, AllImages(), getAll));
    EXPECT_EQ(getAll.vStored, std::vector<std::string>{Uid(".7.1.1")});
    EXPECT_TRUE(client.Release());
}

// The resident and peak resident sizes of this process in KiB.
uint64_t StatusKiB(const char* pField)
{
    std::ifstream in("/proc/self/status");
    std::string strLine;
    while (std::getline(in, strLine)) {
        if (strLine.compare(0, std::strlen(pField), pField) == 0) return std::stoull(strLine.substr(std::strlen(pField)));
    }
    return 0;
}

TEST(QueryRetrieveBounds, ALongGetHoldsAboutOneInstance)
{
    // 16 instances of 512 x 512 x 8 slices of 16 bits (4 MiB of pixels each).
    constexpr uint32_t kSize = 512;
    constexpr uint64_t kInstanceKiB = kSize * kSize * 2 * 2 / 1024;
    const std::string strFolder = ServerTest::TempFolder();
    for (int i = 1; i <= 16; ++i) {
        CT ct;
        CTTest::MakeValidCT(ct);
        ct.SetOOIID(DcsLongString("BIG"));
        ct.SetSopInstanceUID(DcsUniqueIdentifier(Uid(".9.1." + std::to_string(i)).c_str()));
        ct.SetInstanceNumber(i);
        for (int n = 0; n < 4; ++n) ASSERT_NE(CTTest::AddPatternSection(ct, kSize, kSize, 2, 2.0f * n), nullptr);
        ErrorLog errorlog;
        ASSERT_TRUE(ct.Write(Filename(strFolder + "/big" + std::to_string(i) + ".dcs"), errorlog,
                             DicosFile::enumLittleEndianExplicit));
    }
    QRServer qr;
    ASSERT_TRUE(qr.Serve(strFolder));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootGet}, {kDicosCTClass}));
    // The peak resident size restarts from the current one.
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    const uint64_t nBefore = StatusKiB("VmRSS:");
    Outcome get;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCGetRQ, 1, kStudyRootGet, AllImages(), get));
    const uint64_t nPeak = StatusKiB("VmHWM:");
    EXPECT_EQ(get.Final(), 0x0000);
    EXPECT_GE(get.vStored.size(), 16u);
    // The requester here holds one received instance at a time too: together well below
    // the 16 instances.
    EXPECT_LT(nPeak - std::min(nPeak, nBefore), 3 * kInstanceKiB * 4) << nBefore << " " << nPeak;
    EXPECT_TRUE(client.Release());
    RunTool({"rm", "-rf", strFolder});
}

}  // namespace QRBoundsTest
