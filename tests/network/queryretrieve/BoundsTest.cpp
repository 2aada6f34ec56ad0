// The bounds of query/retrieve on the server, driven by a requester built from the
// protocol classes: the cap of matches, cancels (with the request, after some
// answers, during a C-MOVE of 50 instances), a destination and a requester that
// abort, files whose real path leaves the folder or that became a FIFO, and the memory
// of a long C-GET.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

// Under a sanitizer the resident size holds its quarantine and shadow memory.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZORVA_QR_BOUNDS_SANITIZER 1
#endif
#endif
#if (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)) && !defined(ZORVA_QR_BOUNDS_SANITIZER)
#define ZORVA_QR_BOUNDS_SANITIZER 1
#endif
#ifdef ZORVA_QR_BOUNDS_SANITIZER
// The sanitizer runtime's count of live heap bytes (its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "QRTestSupport.h"
#include "network/transport/PDUTransport.h"
#include "support/FifoRelease.h"
#include "support/TimeScale.h"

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

// A C-MOVE destination built from the protocol classes: it accepts the association,
// then aborts at the first PDU, answers nothing, or answers every C-STORE-RQ with
// success, keeping the Move Originator fields and the SOP Instance UIDs.
struct FakeDestination {
    enum MODE { enumAbort, enumSilent, enumAnswer };
    Socket listener;
    std::thread thread;
    int32_t nPort = 0;
    MODE nMode = enumAbort;
    std::vector<std::string> vOriginators;  // "title/message ID" per C-STORE-RQ
    std::vector<std::string> vInstances;
    std::string strCalling;
    std::function<void()> onAssociate;  // called when the association is asked for, before the answer

    bool Start(MODE nStartMode)
    {
        nMode = nStartMode;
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
        strCalling = ServerTest::Text(request.GetCallingApplicationEntity());
        if (onAssociate) onAssociate();
        AcceptAssociatePDU accept;
        accept.SetFromRequest(request);
        std::set<uint8_t> contexts;
        for (uint32_t i = 0; i < request.GetNumberOfPresentationContextItems(); ++i) {
            uint8_t nID = 0;
            DcsUniqueIdentifier uidClass;
            Array1D<DcsUniqueIdentifier> vSyntaxes;
            request.GetPresentationContext(i, nID, uidClass, vSyntaxes);
            accept.AddPresentationContext(nID, AssociatePDUCommon::enumAcceptance,
                                          DcsUniqueIdentifier(ServerTest::kExplicitLittle));
            contexts.insert(nID);
        }
        accept.SetMaximumLength(16384);
        accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.6"));
        SendPDUOnSocket(accept, connection, errorlog, true);
        if (nMode == enumSilent) {
            // Reads what comes until the server gives up and closes.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
            while (connection.IsConnected() && std::chrono::steady_clock::now() < end) {
                MemoryBuffer bytes;
                connection.ReceiveBytesN(1, bytes);
            }
            return;
        }
        if (nMode == enumAbort) {
            ReceivePDUHeaderFromSocket(header, connection, errorlog, false);
            Abort abort;
            abort.SetSourceAndReason(Abort::enumSourceServiceUser, 0);
            SendPDUOnSocket(abort, connection, errorlog, false);
            connection.Close(1000);
            return;
        }
        MessageAssembler assembler;
        assembler.SetAcceptedContexts(contexts);
        while (true) {
            if (!ReceivePDUHeaderFromSocket(header, connection, errorlog, false)) return;
            MemoryBuffer body;
            if (header.GetPDULength() > 0 && !connection.ReceiveBytesN(header.GetPDULength(), body)) return;
            if (header.GetPDUType() == PDUBase::enumPDUReleaseRQ) {
                SendPDUOnSocket(ReleaseRP(), connection, errorlog, true);
                connection.Close(1000);
                return;
            }
            if (header.GetPDUType() != PDUBase::enumPDUDataTF ||
                !assembler.AddBody(body.GetData(), header.GetPDULength(), errorlog)) {
                return;
            }
            if (!assembler.IsComplete()) continue;
            std::unique_ptr<CommandFragmentItemBase> pCommand;
            uint8_t nContext = 0;
            MemoryBuffer data;
            assembler.TakeMessage(pCommand, nContext, data);
            auto* pStore = dynamic_cast<CStoreRQ*>(pCommand.get());
            if (pStore == nullptr) return;
            DcsApplicationEntity aeOriginator;
            pStore->GetMoveOriginatorApplicationEntityTitle(aeOriginator);
            uint16_t nOriginatorID = 0;
            pStore->GetNumber(CommandFragmentItemBase::enumMoveOriginatorMessageID, nOriginatorID);
            vOriginators.push_back(ServerTest::Text(aeOriginator) + "/" + std::to_string(nOriginatorID));
            DcsUniqueIdentifier uidClass;
            DcsUniqueIdentifier uidInstance;
            pStore->GetAffectedSopClassUID(uidClass);
            pStore->GetAffectedSopInstanceUID(uidInstance);
            vInstances.push_back(ServerTest::Text(uidInstance));
            CStoreRSP response;
            response.SetAffectedSopClassUID(uidClass);
            response.SetAffectedSopInstanceUID(uidInstance);
            response.SetMessageIDBeingRespondedTo(pStore->GetMessageID());
            response.SetStatus(0x0000);
            response.SetPresentationContextID(nContext);
            PDataTF pdu;
            pdu.AddCommand(response);
            if (!SendPDUOnSocket(pdu, connection, errorlog, true)) return;
        }
    }
    ~FakeDestination()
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
    Storescp storescp;
    ASSERT_TRUE(storescp.Start());
    const int32_t nStorePort = storescp.nPort;
    const std::string strStore = storescp.strFolder;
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
    storescp.peer.Stop();
    EXPECT_EQ(FilesIn(strStore), move.nCompleted);
}

TEST(QueryRetrieveBounds, AbortsOfTheDestinationAndOfTheRequester)
{
    FakeDestination destination;
    ASSERT_TRUE(destination.Start(FakeDestination::enumAbort));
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

TEST(QueryRetrieveBounds, ADestinationThatNeverAnswersIsGivenUpWithinTheIdleTime)
{
    FakeDestination destination;
    ASSERT_TRUE(destination.Start(FakeDestination::enumSilent));
    QRServer qr;
    ASSERT_TRUE(qr.server.SetAssociationIdleTimeoutInMilliseconds(1000));
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("SILENT"), DcsString("127.0.0.1"),
                                             destination.nPort));
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootMove}));
    const auto start = std::chrono::steady_clock::now();
    Outcome move;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCMoveRQ, 1, kStudyRootMove, AllImages(), move, -1,
                               "SILENT"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(move.Final(), 0xA702);
    EXPECT_EQ(move.nFailed, 4);
    // Waited for the first answer up to the idle time, then gave the destination up.
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    EXPECT_TRUE(client.Release());
}

TEST(QueryRetrieveBounds, SubOperationsCarryTheMoveOriginator)
{
    FakeDestination destination;
    ASSERT_TRUE(destination.Start(FakeDestination::enumAnswer));
    QRServer qr;
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("RECORDER"), DcsString("127.0.0.1"),
                                             destination.nPort));
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootFind, kStudyRootMove}));
    Outcome find;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCFindRQ, 1, kStudyRootFind, AllImages(), find));
    Outcome move;
    ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCMoveRQ, 3, kStudyRootMove,
                               Identifier("SERIES", {{0x0020, 0x000E, "UI", Uid(".1.1")}}), move, -1, "RECORDER"));
    EXPECT_TRUE(client.Release());
    destination.thread.join();
    EXPECT_EQ(move.Final(), 0x0000);
    EXPECT_EQ(move.nCompleted, 2);
    // A pending response after each sub-operation, then the final one.
    EXPECT_EQ(move.vStatuses, (std::vector<uint16_t>{0xFF00, 0xFF00, 0x0000}));
    EXPECT_EQ(destination.strCalling, "ZORVAQR");
    // The requester's title and the C-MOVE's Message ID (the second request).
    EXPECT_EQ(destination.vOriginators, (std::vector<std::string>{"REQUESTER/2", "REQUESTER/2"}));
    EXPECT_EQ(destination.vInstances, (std::vector<std::string>{Uid(".1.1.1"), Uid(".1.1.2")}));
}

TEST(QueryRetrieveBounds, AFileInAnotherSyntaxIsEncodedAgainElseSentAsStored)
{
    QRServer qr;
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    for (const char* pSyntax : {ServerTest::kExplicitLittle, "1.2.840.10008.1.2"}) {
        SCOPED_TRACE(pSyntax);
        QRClient client;
        ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootGet}, {kDicosCTClass}, pSyntax));
        client.KeepData();
        Outcome get;
        ASSERT_TRUE(client.Request(CommandFragmentItemBase::enumCGetRQ, 1, kStudyRootGet,
                                   Identifier("SERIES", {{0x0020, 0x000E, "UI", Uid(".1.2")}}), get));
        EXPECT_EQ(get.Final(), 0x0000);
        ASSERT_EQ(get.vData.size(), 1u);
        // The data set reads in the accepted syntax to what the served file holds: encoded
        // as explicit VR little endian it gives the file's data set bytes.
        AttributeManager received;
        MemoryFile file;
        file.OpenReadingWriting("received");
        file.Write(static_cast<const void*>(get.vData[0].data()), get.vData[0].size());
        file.SeekToBeginning();
        ErrorLog errorlog;
        ASSERT_TRUE(DicosFile::ReadForNetworkProtocol(file, errorlog, received, DcsString(pSyntax)))
            << ServerTest::Text(errorlog.GetErrorLog());
        MemoryFile encoded;
        ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(encoded, errorlog, received, DicosFile::enumLittleEndianExplicit));
        const std::string strFile = ServerTest::ReadText(ServedFolder() + "/bag1_b1.dcs");
        const std::string strEncoded(reinterpret_cast<const char*>(encoded.GetBuffer()), encoded.GetSize());
        ASSERT_GT(strFile.size(), strEncoded.size());
        EXPECT_TRUE(strFile.compare(strFile.size() - strEncoded.size(), strEncoded.size(), strEncoded) == 0);
        if (std::string(pSyntax) == ServerTest::kExplicitLittle) {
            EXPECT_EQ(get.vData[0], strEncoded);
        } else {
            EXPECT_NE(get.vData[0], strEncoded);
        }
        EXPECT_TRUE(client.Release());
    }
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

// A listed file that became a FIFO before its sub-operation (once the destination is
// asked for its association): that sub-operation fails, the others go on, and the
// server stops (its session thread used to block for ever in the FIFO's opening, and
// the server's stop waited for it).
TEST(QueryRetrieveBounds, AListedFileThatBecameAFifoFailsItsSubOperation)
{
    const std::string strFolder = ServerTest::TempFolder();
    ASSERT_TRUE(WriteServedCT(strFolder, Served{"one.dcs", "BAGF", Uid(".9"), Uid(".9.1"), Uid(".9.1.1"), 1, "20260701"}));
    ASSERT_TRUE(WriteServedCT(strFolder, Served{"two.dcs", "BAGF", Uid(".9"), Uid(".9.1"), Uid(".9.1.2"), 2, "20260701"}));
    const std::string strFifo = strFolder + "/two.dcs";
    FakeDestination destination;
    destination.onAssociate = [&] {
        EXPECT_TRUE(::unlink(strFifo.c_str()) == 0 && FifoTest::MakeFifo(strFifo));
    };
    ASSERT_TRUE(destination.Start(FakeDestination::enumAnswer));
    QRServer qr;
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("RECORDER"), DcsString("127.0.0.1"),
                                             destination.nPort));
    ASSERT_TRUE(qr.Serve(strFolder));
    QRClient client;
    ASSERT_TRUE(client.Open(qr.nPort, {kStudyRootMove}));
    Outcome move;
    bool bAnswered = false;
    bool bReleased = false;
    const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(30 * TestTime::kScale), {strFifo}, [&] {
        bAnswered = client.Request(CommandFragmentItemBase::enumCMoveRQ, 1, kStudyRootMove, AllImages(), move, -1,
                                   "RECORDER");
        bReleased = client.Release();
        qr.server.StopListening();
    });
    EXPECT_TRUE(bInTime) << "the C-MOVE or the server's stop blocked";
    EXPECT_TRUE(bAnswered);
    EXPECT_TRUE(bReleased);
    destination.thread.join();
    EXPECT_EQ(move.Final(), 0xB000);
    EXPECT_EQ(move.nCompleted, 1);
    EXPECT_EQ(move.nFailed, 1);
    EXPECT_EQ(destination.vInstances, std::vector<std::string>{Uid(".9.1.1")});
    EXPECT_TRUE(Contains(ServerTest::ServerLog(qr.server), "cannot open " + strFifo + ": Not a regular file"))
        << ServerTest::ServerLog(qr.server);
    RunTool({"rm", "-rf", strFolder});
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
    Outcome get;
#ifdef ZORVA_QR_BOUNDS_SANITIZER
    // Under a sanitizer the live heap is sampled during the retrieve instead.
    std::atomic<bool> bDone{false};
    size_t nPeakLive = 0;
    const size_t nLiveBefore = __sanitizer_get_current_allocated_bytes();
    std::thread sampler([&] {
        while (!bDone) {
            nPeakLive = std::max(nPeakLive, __sanitizer_get_current_allocated_bytes());
            usleep(500);
        }
    });
    const bool bRetrieved = client.Request(CommandFragmentItemBase::enumCGetRQ, 1, kStudyRootGet, AllImages(), get);
    bDone = true;
    sampler.join();
    const uint64_t nBefore = nLiveBefore / 1024;
    const uint64_t nPeak = nPeakLive / 1024;
#else
    // The peak resident size restarts from the current one.
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    const uint64_t nBefore = StatusKiB("VmRSS:");
    const bool bRetrieved = client.Request(CommandFragmentItemBase::enumCGetRQ, 1, kStudyRootGet, AllImages(), get);
    const uint64_t nPeak = StatusKiB("VmHWM:");
#endif
    ASSERT_TRUE(bRetrieved);
    EXPECT_EQ(get.Final(), 0x0000);
    EXPECT_GE(get.vStored.size(), 16u);
    // The requester here holds one received instance at a time too: together well below
    // the 16 instances.
    EXPECT_LT(nPeak - std::min(nPeak, nBefore), 3 * kInstanceKiB * 4) << nBefore << " " << nPeak;
    EXPECT_TRUE(client.Release());
    RunTool({"rm", "-rf", strFolder});
}

}  // namespace QRBoundsTest
