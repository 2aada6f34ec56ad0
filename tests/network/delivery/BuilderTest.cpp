// The builders behind the deliveries: the user's allocators (set, returning null,
// throwing), a failed user-level initialisation, a data set the aggregate rejects (the
// tree arrives instead, with the reasons), both UpdateCallback forms, and the records of
// a session held to its end.
#include "DeliveryTestSupport.h"

using namespace DeliveryTest;

namespace BuilderTest {

// What the allocators of a case do.
enum MODE { enumPlain, enumNull, enumThrow, enumFailInit };

MODE g_nMode = enumPlain;
std::atomic<int> g_nAllocations{0};

class FailingCT : public CT {
public:
    bool ReadDerived_internal(const CTModule&, ErrorLog&) override { return false; }
};

// A DX read goes by the errors its hook logs, not by the hook's answer.
class FailingDX : public DX {
public:
    bool ReadDerived_internal(const DXModule&, ErrorLog& errorlog) override
    {
        errorlog.AddError(DcsString("the derived class refuses the DX"));
        return false;
    }
};

template <class T, class TFailing = T>
T* Allocate()
{
    ++g_nAllocations;
    switch (g_nMode) {
    case enumNull:
        return nullptr;
    case enumThrow:
        throw std::runtime_error("the allocator refuses");
    case enumFailInit:
        return new TFailing();
    default:
        return new T();
    }
}

struct Case {
    const char* pName;
    IDcsServer::RETRIEVE_METHOD nMethod;
    bool bModuleAllocator;  // the module allocator is the user's (else the user-level one)
    MODE nMode;
    const char* pKind;  // the delivery: a kind, or "error"
    const char* pMessage;  // in its log (with "%s" for "CT" or "DX")
};

std::string Expand(const char* pMessage, const std::string& strName)
{
    std::string s = pMessage;
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, strName);
    return s;
}

// A small data set of the class stored by a raw peer, which then releases: the one data
// delivery (an empty record when not exactly one came).
Received StoreSmall(Server& s, const char* pClass, const char* pInstance)
{
    ServerTest::RawPeer peer;
    EXPECT_TRUE(ServerTest::Associate(peer, s.nPort, {pClass}));
    EXPECT_EQ(ServerTest::StoreRaw(peer, 1, pClass, pInstance, ServerTest::SmallDataSet(pClass, pInstance), 16384),
              0x0000);
    EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
    EXPECT_TRUE(s.recorder.WaitFor("disconnected", 1));
    const std::vector<Received> vData = s.recorder.Data();
    EXPECT_EQ(vData.size(), 1u);
    return vData.size() == 1 ? vData[0] : Received();
}

}  // namespace BuilderTest

using namespace BuilderTest;

TEST(DeliveryBuilders, AllocatorsAndInitialisationTable)
{
    const std::vector<SentFile> vFiles = MakeKindFiles();
    ASSERT_FALSE(vFiles.empty());
    const IDcsServer::RETRIEVE_METHOD M = IDcsServer::enumMethodModuleAPI;
    const IDcsServer::RETRIEVE_METHOD U = IDcsServer::enumMethodUserAPI;
    const Case cases[] = {
        {"module level, allocator set", M, true, enumPlain, "Module", ""},
        {"module level, allocator returns null", M, true, enumNull, "error",
         "AddToQueue: Error allocating memory for DICOS data (%s Module-Level API)"},
        {"module level, allocator throws", M, true, enumThrow, "error",
         "AddToQueue: Error allocating memory for DICOS data (%s Module-Level API)"},
        {"user level, module allocator set", U, true, enumPlain, "", ""},
        {"user level, module allocator returns null", U, true, enumNull, "error",
         "AddToQueue: Error allocating memory for DICOS data (%s User-Level API)"},
        // The allocator set's own rule: a module callback that throws gives way to plain
        // construction.
        {"user level, module allocator throws", U, true, enumThrow, "", ""},
        {"user level, object allocator set", U, false, enumPlain, "", ""},
        {"user level, object allocator returns null", U, false, enumNull, "error",
         "AddToQueue_internal: Failed to initialize %s User-Level API"},
        {"user level, object allocator throws", U, false, enumThrow, "error",
         "AddToQueue_internal: Failed to initialize %s User-Level API"},
        {"user level, initialisation fails", U, false, enumFailInit, "error",
         "AddToQueue_internal: Failed to initialize %s User-Level API"},
    };
    // The CT (a list of modules) and DX (one module) forms of initialisation.
    const std::pair<std::string, size_t> kinds[] = {{"CT", 0}, {"DX", 4}};
    for (const auto& kind : kinds) {
        const SentFile& file = vFiles[kind.second];
        for (const Case& c : cases) {
            SCOPED_TRACE(kind.first + ": " + c.pName);
            Utils::APIAllocators allocators;
            if (c.bModuleAllocator) {
                allocators.m_pfnCTModule = &Allocate<CTModule>;
                allocators.m_pfnDXModule = &Allocate<DXModule>;
            } else {
                allocators.m_pfnCT = &Allocate<CT, FailingCT>;
                allocators.m_pfnDX = &Allocate<DX, FailingDX>;
            }
            g_nMode = c.nMode;
            g_nAllocations = 0;
            Server s;
            s.server.SetCustomAllocators(allocators);
            ASSERT_TRUE(s.Start(c.nMethod)) << ServerTest::ServerLog(s.server);
            const ServerTest::ToolResult r = ServerTest::RunTool(StorescuArgs(s.nPort, {file}));
            EXPECT_EQ(r.nExit, 0) << r.strOutput;
            ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
            const std::vector<Received> vData = s.recorder.Data();
            ASSERT_EQ(vData.size(), 1u);
            const std::string strKind = std::string(c.pKind) == "Module" ? kind.first + "Module"
                                        : std::string(c.pKind).empty() ? kind.first
                                                                       : std::string(c.pKind);
            EXPECT_EQ(vData[0].strKind, strKind) << vData[0].strLog;
            EXPECT_EQ(g_nAllocations, 1);
            if (strKind == "error") {
                EXPECT_TRUE(ServerTest::Contains(vData[0].strLog, Expand(c.pMessage, kind.first))) << vData[0].strLog;
                // The error line of the session comes last.
                EXPECT_TRUE(ServerTest::Contains(vData[0].strLog, "Server IP: 127.0.0.1, Server Port: " + s.Port() +
                                                                      ", Client IP: 127.0.0.1, Client Port: "))
                    << vData[0].strLog;
                EXPECT_FALSE(vData[0].pObject);
            } else {
                EXPECT_EQ(CompareWithFile(strKind, file.strPath, vData[0].pObject), "");
            }
        }
    }
    g_nMode = enumPlain;
}

// A CT data set the aggregate rejects arrives as its attribute tree, with the module's
// reasons, the builder's message and the class, syntax and session of the fallback.
TEST(DeliveryBuilders, ADataSetTheAggregateRejectsArrivesAsItsTree)
{
    for (IDcsServer::RETRIEVE_METHOD nMethod : {IDcsServer::enumMethodModuleAPI, IDcsServer::enumMethodUserAPI}) {
        Server s;
        ASSERT_TRUE(s.Start(nMethod)) << ServerTest::ServerLog(s.server);
        const Received r = StoreSmall(s, ServerTest::kCTClass, "1.2.3.9");
        EXPECT_EQ(r.strKind, "AttributeManager");
        const std::string& strLog = r.strLog;
        EXPECT_TRUE(ServerTest::Contains(strLog, "CT modality data retrieval failed. Calling tag-level API callback "
                                                 "function"))
            << strLog;
        EXPECT_TRUE(ServerTest::Contains(strLog, "Data retrieval failed Class: " + std::string(ServerTest::kCTClass) +
                                                     " Xfer: 1.2.840.10008.1.2.1 Session: " + r.strSession +
                                                     " Client IP: 127.0.0.1 Client App: PEER"))
            << strLog;
        ASSERT_TRUE(r.pObject);
        EXPECT_TRUE(std::static_pointer_cast<AttributeManager>(r.pObject)->HasAttribute(Tag(0x0010, 0x0010)));
    }
}

// UpdateCallback with a form applies from the next data set; with a receiver, from the
// next delivery.
TEST(DeliveryBuilders, UpdateCallbackChangesTheFormAndTheReceiver)
{
    const std::vector<SentFile> vFiles = MakeKindFiles();
    ASSERT_FALSE(vFiles.empty());
    const SentFile& dx = vFiles[4];
    Recorder second;  // outlives the server, which may call it up to its destruction
    Server s;
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI)) << ServerTest::ServerLog(s.server);
    ServerTest::ToolResult r = ServerTest::RunTool(StorescuArgs(s.nPort, {dx}));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
    EXPECT_TRUE(s.server.UpdateCallback(IDcsServer::enumMethodModuleAPI));
    r = ServerTest::RunTool(StorescuArgs(s.nPort, {dx}));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 2));
    EXPECT_TRUE(s.server.UpdateCallback(second));
    // Any value past 2 is the user level.
    EXPECT_TRUE(s.server.UpdateCallback(static_cast<IDcsServer::RETRIEVE_METHOD>(7)));
    r = ServerTest::RunTool(StorescuArgs(s.nPort, {dx}));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    ASSERT_TRUE(second.WaitFor("disconnected", 1));
    std::vector<std::string> vKinds;
    for (const Received& d : s.recorder.Data()) vKinds.push_back(d.strKind);
    EXPECT_EQ(vKinds, (std::vector<std::string>{"AttributeManager", "DXModule"}));
    ASSERT_EQ(second.Data().size(), 1u);
    EXPECT_EQ(second.Data()[0].strKind, "DX");
    s.server.StopListening();
}

// Held to the end of the session: nothing of the session is delivered while it is open,
// not even after its stores were answered; then its records come in order, before its
// end.
TEST(DeliveryBuilders, RecordsHeldToTheSessionEndComeInOrder)
{
    Server s;
    ASSERT_TRUE(s.Start(IDcsServer::enumMethodTagAPI, true)) << ServerTest::ServerLog(s.server);
    ServerTest::RawPeer peer;
    ASSERT_TRUE(ServerTest::Associate(peer, s.nPort, {ServerTest::kCTClass, ServerTest::kVerificationClass}));
    for (const char* pInstance : {"1.2.3.1", "1.2.3.2"}) {
        EXPECT_EQ(ServerTest::StoreRaw(peer, 1, ServerTest::kCTClass, pInstance,
                                       ServerTest::SmallDataSet(ServerTest::kCTClass, pInstance), 16384),
                  0x0000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(s.recorder.Data().empty());
    EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
    std::vector<std::string> vKinds;
    std::vector<std::string> vInstances;
    for (const Received& d : s.recorder.All()) {
        vKinds.push_back(d.strKind);
        if (d.pObject) {
            DcsString str;
            std::static_pointer_cast<AttributeManager>(d.pObject)->GetSopInstanceUID(str);
            vInstances.push_back(Text(str));
        }
    }
    EXPECT_EQ(vKinds, (std::vector<std::string>{"connected", "begin", "AttributeManager", "AttributeManager", "end",
                                                "disconnected"}));
    EXPECT_EQ(vInstances, (std::vector<std::string>{"1.2.3.1", "1.2.3.2"}));
}

// The CT branches 501.1.7 and 501.1.8 are not CT: no CT builder runs; the data set arrives
// as its tree with the fallback's message only. A CT class of the twelve (501.1.1) is
// offered to the CT builder, which rejects this small data set with its own message.
TEST(DeliveryBuilders, TheCTBranchesAreNotCT)
{
    const struct {
        const char* pClass;
        bool bCTBuilder;
    } cases[] = {
        {"1.2.840.10008.5.1.4.1.1.501.1.7", false},
        {"1.2.840.10008.5.1.4.1.1.501.1.8", false},
        {"1.2.840.10008.5.1.4.1.1.501.1.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pClass);
        Server s;
        ASSERT_TRUE(s.server.IncludeSopClassUID(DcsUniqueIdentifier(c.pClass)));
        ASSERT_TRUE(s.Start(IDcsServer::enumMethodUserAPI)) << ServerTest::ServerLog(s.server);
        const Received r = StoreSmall(s, c.pClass, "1.2.3.7");
        EXPECT_EQ(r.strKind, "AttributeManager");
        EXPECT_EQ(ServerTest::Contains(r.strLog, "CT modality data retrieval failed"), c.bCTBuilder) << r.strLog;
        EXPECT_TRUE(ServerTest::Contains(r.strLog, "Data retrieval failed Class: " + std::string(c.pClass))) << r.strLog;
    }
}
