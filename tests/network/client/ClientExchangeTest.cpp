// The client against the fake server of FakeServer.h: the A-ASSOCIATE-RQ it builds,
// how it judges the answers, C-STORE with every answer of the server's table, C-ECHO,
// the Message IDs, the stores of the module aggregates and SendOverNetwork.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "FakeServer.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeString.h"
#include "attributes/Attributes.h"
#include "dicosfile/DicosFile.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/client/DcsClient.h"
#include "network/client/IDcsClientImpl.h"
#include "support/TimeScale.h"

using namespace ClientTest;

namespace ClientExchangeTest {

const char* const kCTClass = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.77.1";
const char* const kExplicitLE = "1.2.840.10008.1.2.1";
const char* const kExtended = "1.2.840.10008.1.2.1.64";
const char* const kImplicitLE = "1.2.840.10008.1.2";
const char* const kJpegLossless = "1.2.840.10008.1.2.4.70";

void AddUI(AttributeManager& manager, uint16_t nElement, const char* pValue)
{
    AttributeString attribute(DcsString(pValue), AttributeString::enumUI);
    attribute.SetTag(0x0008, nElement);
    manager.AddAttribute(attribute);
}

// A CT data set with nBytes of OB payload.
void FillDataSet(AttributeManager& manager, uint32_t nBytes)
{
    AddUI(manager, 0x0016, kCTClass);
    AddUI(manager, 0x0018, kInstance);
    Array1D<unsigned char> payload;
    payload.SetSize(nBytes, false);
    for (uint32_t i = 0; i < nBytes; ++i) payload[i] = static_cast<unsigned char>(i * 7 + 3);
    AttributeOther other;
    other.SetTag(0x0042, 0x0011);
    other.SetValue(payload);
    manager.AddAttribute(other);
}

std::vector<uint8_t> Encoded(AttributeManager& manager, DicosFile::TRANSFER_SYNTAX nSyntax)
{
    MemoryFile file;
    ErrorLog log;
    EXPECT_TRUE(DicosFile::WriteForNetworkProtocol(file, log, manager, nSyntax));
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

void Configure(DcsClient& client, const FakeServer& server)
{
    client.SetServerPortandIP(server.Port(), DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("ZORVA_SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("FAKE_DST"));
}

std::vector<std::string> SyntaxesOf(const RequestAssociatePDU& request, uint32_t nIndex, uint8_t& nID,
                                    std::string& strClass)
{
    DcsUniqueIdentifier uidAbstract;
    Array1D<DcsUniqueIdentifier> vSyntaxes;
    std::vector<std::string> v;
    if (!request.GetPresentationContext(nIndex, nID, uidAbstract, vSyntaxes)) return v;
    strClass = Text(uidAbstract);
    for (uint32_t i = 0; i < vSyntaxes.GetSize(); ++i) v.push_back(Text(vSyntaxes[i]));
    return v;
}

// ---------------------------------------------------------------- the request

TEST(ClientRequest, TheRequestOfEachSelection)
{
    const std::vector<std::string> kPrioritized{kJpegLossless, kExplicitLE, kExtended, kImplicitLE};
    const std::vector<std::string> kAllowed{kExplicitLE, kExtended, kImplicitLE, kJpegLossless};
    const std::vector<std::string> kNone{kExplicitLE, kExtended, kImplicitLE};
    const struct Case {
        const char* pName;
        int nFlags;
        int nCompression;  // 1 prioritized, 2 allowed, 0 disabled
        uint32_t nContexts;
        uint32_t nIndex;  // a context looked at
        const char* pClass;
        std::vector<std::string> vSyntaxes;
    } cases[] = {
        {"echo", DcsClient::enumSopEcho, 1, 1, 0, "1.2.840.10008.1.1", kNone},
        {"CT 16-bit", DcsClient::enumSopCT, 1, 12, 0, kCTClass, kPrioritized},
        {"CT 32-bit", DcsClient::enumSopCT, 1, 12, 1, "1.2.840.10008.5.1.4.1.1.501.1.1", kNone},
        {"CT raw", DcsClient::enumSopCT, 1, 12, 4, "1.2.840.10008.5.1.4.1.1.501.7.1", kPrioritized},
        {"CT corrected float", DcsClient::enumSopCT, 1, 12, 11, "1.2.840.10008.5.1.4.1.1.501.8.4", kNone},
        {"CT allowed", DcsClient::enumSopCT, 2, 12, 8, "1.2.840.10008.5.1.4.1.1.501.8.1", kAllowed},
        {"CT disabled", DcsClient::enumSopCT, 0, 12, 0, kCTClass, kNone},
        {"DX presentation", DcsClient::enumSopDXPresentation, 1, 4, 0, "1.2.840.10008.5.1.4.1.1.501.2.1", kPrioritized},
        {"TDR after DX", DcsClient::enumSopDXTDR, 1, 9, 8, "1.2.840.10008.5.1.4.1.1.501.3", kNone},
        {"all", DcsClient::enumSopAll, 1, 31, 30, "1.2.840.10008.1.1", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        script.nAssociate = ServerScript::enumReject;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        if (c.nCompression == 0) client.DisableDataCompression();
        if (c.nCompression == 2) client.PrioritizeDataCompression(false);
        ASSERT_TRUE(client.ConnectToServer());
        EXPECT_FALSE(client.StartDicosSession(c.nFlags));
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vRequests.size(), 1u);
        const RequestAssociatePDU& request = record.vRequests[0];
        ASSERT_EQ(request.GetNumberOfPresentationContextItems(), c.nContexts);
        for (uint32_t i = 0; i < c.nContexts; ++i) {
            uint8_t nID = 0;
            std::string strClass;
            SyntaxesOf(request, i, nID, strClass);
            EXPECT_EQ(nID, 2 * i + 1);
        }
        uint8_t nID = 0;
        std::string strClass;
        EXPECT_EQ(SyntaxesOf(request, c.nIndex, nID, strClass), c.vSyntaxes);
        EXPECT_EQ(strClass, c.pClass);
        EXPECT_EQ(Text(request.GetApplicationContextName()), "1.2.840.10008.3.1.1.1.3");
        EXPECT_EQ(Text(request.GetCallingApplicationEntity()), "ZORVA_SRC");
        EXPECT_EQ(Text(request.GetCalledApplicationEntity()), "FAKE_DST");
        EXPECT_EQ(Text(request.GetImplementationClassUID()), "589819685.55210.17349.165143.11411818077180154");
        EXPECT_EQ(Text(request.GetImplementationVersionName()), "1.0.1");
        EXPECT_EQ(request.GetMaximumLength(), AssociatePDUCommon::kDefaultMaximumLength);
        EXPECT_FALSE(request.HasUserIdentity());
    }
}

TEST(ClientRequest, UserIdentityMaximumLengthAndExtraClasses)
{
    const struct Case {
        const char* pName;
        const char* pUser;
        const char* pPasscode;
        uint8_t nType;
        bool bWarned;
    } cases[] = {
        {"none", nullptr, nullptr, 0, false},
        {"user name", "operator", nullptr, 1, false},
        {"user name and passcode", "operator", "s3cret", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        script.nAssociate = ServerScript::enumReject;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        if (c.pPasscode != nullptr)
            client.SetPasscodeAndUserName(DcsString(c.pPasscode), DcsString(c.pUser));
        else if (c.pUser != nullptr)
            client.SetUserName(DcsString(c.pUser));
        client.SetMaximumPDULength(16384);
        client.IncludeSopClassUID(DcsUniqueIdentifier("1.2.3.4"));
        ASSERT_TRUE(client.ConnectToServer());
        EXPECT_FALSE(client.StartDicosSession(DcsClient::enumSopTDR));
        EXPECT_EQ(HasLine(Warnings(client.GetErrorLog()), "passcode is sent without TLS"), c.bWarned);
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vRequests.size(), 1u);
        const RequestAssociatePDU& request = record.vRequests[0];
        EXPECT_EQ(request.GetUserIdentityType(), c.nType);
        DcsString dsValue;
        if (c.nType >= 1) {
            EXPECT_TRUE(request.GetUserIdentityUserName(dsValue));
            EXPECT_EQ(Text(dsValue), c.pUser);
        }
        if (c.nType == 2) {
            EXPECT_TRUE(request.GetUserIdentityPasscode(dsValue));
            EXPECT_EQ(Text(dsValue), c.pPasscode);
        }
        EXPECT_EQ(request.GetMaximumLength(), 16384u);
        ASSERT_EQ(request.GetNumberOfPresentationContextItems(), 2u);
        uint8_t nID = 0;
        std::string strClass;
        EXPECT_EQ(SyntaxesOf(request, 1, nID, strClass), (std::vector<std::string>{kExplicitLE, kExtended, kImplicitLE}));
        EXPECT_EQ(strClass, "1.2.3.4");
        EXPECT_EQ(nID, 3);
    }
}

// ---------------------------------------------------------------- the answer

TEST(ClientAssociation, JudgingTheAnswer)
{
    const std::string kCT32 = "1.2.840.10008.5.1.4.1.1.501.1.1";
    const struct Case {
        const char* pName;
        ServerScript::ASSOCIATE nAssociate;
        uint32_t nMaxLength;
        uint8_t nResult;  // for the 32-bit CT class
        bool bOpens;
        const char* pError;  // the last error
        int nReleases;
        bool bConnectedAfter;
        int nAborts;  // the client's, with reason 6 (an AC it cannot work with)
    } cases[] = {
        {"accepted, no limit", ServerScript::enumAccept, 0, 0, true, nullptr, 0, true, 0},
        {"accepted, 8192", ServerScript::enumAccept, 8192, 0, true, nullptr, 0, true, 0},
        {"accepted, 999", ServerScript::enumAccept, 999, 0, false, "A-Associate-AC maximum size for data PDU too small", 0,
         false, 1},
        {"above the request's", ServerScript::enumAccept, 4u << 20, 0, true, nullptr, 0, true, 0},
        {"user rejection", ServerScript::enumAccept, 0, 1, false, "User name and/or passcode rejected by host", 1, true,
         0},
        {"no reason", ServerScript::enumAccept, 0, 2, false,
         "Rejected by host. No reason provided. (SOP Class UID: 1.2.840.10008.5.1.4.1.1.501.1.1)", 1, true, 0},
        {"abstract syntax", ServerScript::enumAccept, 0, 3, false,
         "SOP Class UID (1.2.840.10008.5.1.4.1.1.501.1.1) rejected by host", 1, true, 0},
        {"transfer syntaxes", ServerScript::enumAccept, 0, 4, false,
         "Transfer syntax () rejected by host (SOP Class UID: 1.2.840.10008.5.1.4.1.1.501.1.1)", 1, true, 0},
        {"wrong item count", ServerScript::enumWrongCount, 0, 0, false, "Unexpected number of Presentation Context Items",
         0, false, 1},
        {"rejected", ServerScript::enumReject, 0, 0, false,
         "Rejection: Source = DICOM UL service-user, Reason = application-context-name-not-supported, Result = "
         "rejected-permanent",
         0, false, 0},
        {"aborted", ServerScript::enumAbort, 0, 0, false, "Abort: Source = DICOM UL Provider, Reason = No Reason", 0, false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        script.nAssociate = c.nAssociate;
        script.nMaxLength = c.nMaxLength;
        if (c.nResult != 0) script.mapResults[kCT32] = c.nResult;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        ASSERT_TRUE(client.ConnectToServer());
        EXPECT_EQ(client.StartDicosSession(DcsClient::enumSopCT), c.bOpens) << Joined(Errors(client.GetErrorLog()));
        EXPECT_EQ(client.IsInDicosSession(), c.bOpens);
        EXPECT_EQ(client.GetResult(), c.bOpens ? IClient::enumResultNone : IClient::enumResultFailed);
        if (c.pError != nullptr) {
            const std::vector<std::string> errors = Errors(client.GetErrorLog());
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.back(), c.pError);
        }
        if (c.nResult != 0) {
            EXPECT_TRUE(client.CanSendCT());  // the table keeps the answer's entries
        }
        // A rejected association is closed by the server, an aborted one by the client.
        for (int i = 0; i < 100 && !c.bConnectedAfter && client.IsConnectedToServer(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(client.IsConnectedToServer(), c.bConnectedAfter);
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        EXPECT_EQ(record.nReleaseRQ, c.nReleases + (c.bOpens ? 1 : 0));
        EXPECT_EQ(record.nAborts, c.nAborts);
        if (c.nAborts > 0) {
            EXPECT_EQ(record.nAbortSource, 2);
            EXPECT_EQ(record.nAbortReason, 6);
        }
    }
}

// An A-ASSOCIATE-AC that does not read ends the association with an A-ABORT and the
// connection at once: no release, and nothing left of it is read as a further PDU.
TEST(ClientAssociation, AMalformedAcceptEndsInAnAbort)
{
    const uint32_t kReadMs = 400;
    const struct Case {
        const char* pName;
        ServerScript::ASSOCIATE nAssociate;
        uint8_t nAbortReason;
        long long nLeastMs;  // the wait for the rest of a truncated body
    } cases[] = {
        {"truncated", ServerScript::enumTruncatedAC, 0, kReadMs},
        {"first item overruns the body", ServerScript::enumGarbledAC, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        script.nAssociate = c.nAssociate;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        client.SetReadTimeoutInMilliseconds(kReadMs);
        ASSERT_TRUE(client.ConnectToServer());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.StartDicosSession(DcsClient::enumSopCT));
        const long long nMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(nMs, c.nLeastMs - 50);
        EXPECT_LT(nMs, c.nLeastMs + 1500);
        const std::vector<std::string> errors = Errors(client.GetErrorLog());
        EXPECT_EQ(errors.back(), "Failed to receive A-Associate-AC PDU") << Joined(errors);
        EXPECT_FALSE(HasLine(errors, "Unknown Type")) << Joined(errors);
        EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
        EXPECT_FALSE(client.IsConnectedToServer());
        EXPECT_FALSE(client.IsInDicosSession());
        const ServerRecord& record = server.Finish();
        EXPECT_EQ(record.nReleaseRQ, 0);
        EXPECT_EQ(record.nAborts, 1);
        EXPECT_EQ(record.nAbortSource, 2);
        EXPECT_EQ(record.nAbortReason, c.nAbortReason);
    }
}

// A release takes only an A-RELEASE-RP: another answer aborts and closes.
TEST(ClientAssociation, AReleaseTakesOnlyItsAnswer)
{
    ServerScript script;
    script.bReleaseAnsweredWithAccept = true;
    FakeServer server(script);
    DcsClient client;
    Configure(client, server);
    ASSERT_TRUE(client.ConnectToServer());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopEcho));
    EXPECT_TRUE(client.StopDicosSession());
    EXPECT_FALSE(client.IsInDicosSession());
    EXPECT_EQ(Errors(client.GetErrorLog()),
              std::vector<std::string>{"Expected A-Release-RP PDU. Received A-Associate-AC PDU Type 2 "
                                       "(ReleaseAssociation)"});
    EXPECT_FALSE(client.IsConnectedToServer());
    const ServerRecord& record = server.Finish();
    EXPECT_EQ(record.nReleaseRQ, 1);
    EXPECT_EQ(record.nAborts, 1);
    EXPECT_EQ(record.nAbortSource, 2);
    EXPECT_EQ(record.nAbortReason, 2);
}

// ---------------------------------------------------------------- C-STORE

TEST(ClientStore, EveryAnswerOfTheServer)
{
    const struct Case {
        const char* pName;
        ServerScript::STORE_REPLY nReply;
        std::vector<uint16_t> vStatuses;
        bool bStored;
        std::vector<std::string> vErrors;  // the client's errors, as far as given
        std::vector<std::string> vWarnings;
        int nAborts;
        uint8_t nAbortReason;
        int nReleases;
    } cases[] = {
        {"success", ServerScript::enumReplyStatuses, {0x0000}, true, {}, {}, 0, 0, 1},
        {"pending then success", ServerScript::enumReplyStatuses, {0xFF00, 0x0000}, true, {}, {}, 0, 0, 1},
        {"coercion", ServerScript::enumReplyStatuses, {0xB000}, true, {}, {"Coercion of data elements"}, 0, 0, 1},
        {"cannot understand", ServerScript::enumReplyStatuses, {0xC123}, false,
         {"Cannot understand (0xC123)", "Data rejected by host"}, {}, 0, 0, 1},
        {"unknown status", ServerScript::enumReplyStatuses, {0x0001}, false,
         {"<Unknown Status Enumeration>", "Data rejected by host"}, {}, 0, 0, 1},
        {"release instead", ServerScript::enumReplyReleaseRP, {}, false, {"C-Store Failed: Unknown PDU received"}, {}, 1,
         2, 0},
        {"wrong message ID", ServerScript::enumReplyWrongMessageID, {0x0000}, false,
         {"Failed C-Store: Expected C-Store-RSP in P-DATA-TF"}, {}, 1, 5, 0},
        {"aborted", ServerScript::enumReplyAbortMidStore, {}, false,
         {"Failed C-Store: A-Abort received - Abort: Source = DICOM UL Provider, Reason = No Reason"}, {}, 0, 0, 0},
        {"4 GiB", ServerScript::enumReplyHugeLength, {}, false,
         {"PDU length 4294967295 exceeds the limit of 67108864 bytes (ReceivePDUFromSocket 2)",
          "Failed C-Store: Receiving P-DATA-TF PDU"},
         {}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        script.nStoreReply = c.nReply;
        script.vStatuses = c.vStatuses;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        AttributeManager manager;
        FillDataSet(manager, 3000);
        EXPECT_EQ(client.Store(manager), c.bStored) << Joined(Errors(client.GetErrorLog()));
        EXPECT_EQ(client.GetResult(), c.bStored ? IClient::enumResultSuccess : IClient::enumResultFailed);
        EXPECT_EQ(Errors(client.GetErrorLog()), c.vErrors);
        EXPECT_EQ(Warnings(client.GetErrorLog()), c.vWarnings);
        EXPECT_FALSE(client.IsConnectedToServer());
        EXPECT_FALSE(client.IsInDicosSession());
        const ServerRecord& record = server.Finish();
        EXPECT_EQ(record.vPDataLengths.size(), 1u);
        if (c.nReply != ServerScript::enumReplyAbortMidStore) {
            ASSERT_EQ(record.vStores.size(), 1u);
            EXPECT_EQ(record.vStores[0].data, Encoded(manager, DicosFile::enumLittleEndianExplicit));
            EXPECT_EQ(record.vStores[0].strClass, kCTClass);
            EXPECT_EQ(record.vStores[0].strInstance, kInstance);
        }  // one PDU: the server states no limit
        EXPECT_EQ(record.nAborts, c.nAborts);
        if (c.nAborts > 0) {
            EXPECT_EQ(record.nAbortSource, 2);
            EXPECT_EQ(record.nAbortReason, c.nAbortReason);
        }
        EXPECT_EQ(record.nReleaseRQ, c.nReleases);
    }
}

// A silent server: the client gives up after its read time-out, releases and
// disconnects.
TEST(ClientStore, ASilentServer)
{
    ServerScript script;
    script.nStoreReply = ServerScript::enumReplySilence;
    FakeServer server(script);
    DcsClient client;
    Configure(client, server);
    client.SetReadTimeoutInMilliseconds(600);
    AttributeManager manager;
    FillDataSet(manager, 100);
    ASSERT_TRUE(client.ConnectToServer());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT));
    EXPECT_FALSE(client.Store(manager));
    const std::vector<std::string> errors = Errors(client.GetErrorLog());
    EXPECT_TRUE(HasLine(errors, "ReceivePDUHeaderFromSocket: No PDU within 600 ms")) << Joined(errors);
    EXPECT_TRUE(HasLine(errors, "Failed C-Store: PDU header not received Timeouts[600,1000]")) << Joined(errors);
    EXPECT_FALSE(client.IsConnectedToServer());
    EXPECT_FALSE(client.CanSendCT());
    client.DisconnectFromServer();
    EXPECT_EQ(server.Finish().nReleaseRQ, 1);
}

// Whatever the server leaves undone, a call ends within its time-outs (DcsClient.h):
// an answer that does not come, or comes in part, ends the wait after the read
// time-out, and a server that stops reading ends a send after the write time-out.
TEST(ClientTimeOuts, EveryWaitEndsWithinTheTimeOut)
{
    enum CALL { enumStore, enumEcho, enumStart };
    const struct Case {
        const char* pName;
        ServerScript::ASSOCIATE nAssociate;
        ServerScript::STORE_REPLY nReply;
        bool bStopReading;
        CALL nCall;
        const char* pError;  // one of the client's errors
        int nReleases;
        int nAborts;  // -1: not looked at (the client may close before its A-ABORT is read)
    } cases[] = {
        {"no answer to the request", ServerScript::enumSilent, ServerScript::enumReplyStatuses, false, enumStore,
         "ReceivePDUHeaderFromSocket: No PDU within", 0, 1},
        {"half an accept", ServerScript::enumTruncatedAC, ServerScript::enumReplyStatuses, false, enumStart,
         "Failed to receive A-Associate-AC PDU", 0, 1},
        {"an accept a byte at a time", ServerScript::enumTrickledAC, ServerScript::enumReplyStatuses, false, enumStart,
         "Failed to receive A-Associate-AC PDU", 0, -1},
        {"no answer to the store", ServerScript::enumAccept, ServerScript::enumReplySilence, false, enumStore,
         "Failed C-Store: PDU header not received", 1, 0},
        {"no answer to the echo", ServerScript::enumAccept, ServerScript::enumReplySilence, false, enumEcho,
         "Failed to receive PDU header during C-Echo operation", 1, 0},
        {"stops reading", ServerScript::enumAccept, ServerScript::enumReplyStatuses, true, enumStore,
         "Failed C-Store: the server stopped reading; it took nothing for", 0, 0},
    };
    AttributeManager small, large;
    FillDataSet(small, 100);
    // More than the socket buffers of both sides hold.
    FillDataSet(large, 48u << 20);
    for (const Case& c : cases) {
        for (int nTimeoutMs : {250, 800}) {
            SCOPED_TRACE(std::string(c.pName) + " " + std::to_string(nTimeoutMs) + " ms");
            ServerScript script;
            script.nAssociate = c.nAssociate;
            script.nStoreReply = c.nReply;
            script.bStopReading = c.bStopReading;
            FakeServer server(script);
            DcsClient client;
            Configure(client, server);
            client.SetReadTimeoutInMilliseconds(nTimeoutMs);
            client.SetWriteTimeoutInMilliseconds(nTimeoutMs);
            const auto start = std::chrono::steady_clock::now();
            bool bDone = true;
            switch (c.nCall) {
            case enumStore: bDone = client.Store(c.bStopReading ? large : small); break;
            case enumEcho: bDone = client.Echo(); break;
            case enumStart:
                bDone = client.ConnectToServer() && client.StartDicosSession(DcsClient::enumSopCT);
                break;
            }
            const long long nMs =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                    .count();
            EXPECT_FALSE(bDone);
            EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
            // At least one time-out waited out; at most what DcsClient.h states (two read
            // time-outs and a write time-out), with room for a loaded machine and the
            // sanitizers' slower builds, which also encode the 48 MiB data set before the
            // stalled send (the unbounded waits this guards against took 20-100 s).
            EXPECT_GE(nMs, nTimeoutMs - 50);
            EXPECT_LT(nMs, 3 * nTimeoutMs + 6000 * TestTime::kScale);
            const std::vector<std::string> errors = Errors(client.GetErrorLog());
            EXPECT_TRUE(HasLine(errors, c.pError)) << Joined(errors);
            if (c.bStopReading) {
                // The failed send is also logged with the count of PDUs and the request's length.
                EXPECT_TRUE(HasLine(errors, "Failed sending P-DATA-TF PDU vpdu:")) << Joined(errors);
            }
            EXPECT_FALSE(client.IsConnectedToServer());
            const ServerRecord& record = server.Finish();
            EXPECT_EQ(record.nReleaseRQ, c.nReleases);
            if (c.nAborts >= 0) {
                EXPECT_EQ(record.nAborts, c.nAborts);
            }
        }
    }
}

// A server reads a whole data set before it answers a C-STORE: the answer may take one
// read time-out more for each 8 MiB of the data set.
TEST(ClientTimeOuts, AStoreAnswerMayTakeLongerForALargerDataSet)
{
    // 40 MiB: six read time-outs for the answer, with seconds of room on a loaded
    // machine (the fake server reads the whole data set before its pause); times
    // stretched in the sanitizers' slower builds.
    const int kTimeoutMs = 1000 * TestTime::kScale;
    const struct Case {
        const char* pName;
        uint32_t nBytes;
        int nDelayMs;
        bool bStored;
    } cases[] = {
        {"small data set, answer within the time-out", 100, kTimeoutMs / 10, true},
        {"small data set, answer past the time-out", 100, kTimeoutMs * 3 / 2, false},
        {"40 MiB, answer past the time-out but within six", 40u << 20, kTimeoutMs * 3 / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager data;
        FillDataSet(data, c.nBytes);
        ServerScript script;
        script.nStoreAnswerDelayMs = c.nDelayMs;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        client.SetReadTimeoutInMilliseconds(kTimeoutMs);
        client.SetWriteTimeoutInMilliseconds(2 * kTimeoutMs);
        EXPECT_EQ(client.Store(data), c.bStored) << Joined(Errors(client.GetErrorLog()));
        if (!c.bStored) {
            EXPECT_TRUE(HasLine(Errors(client.GetErrorLog()), "Failed C-Store: PDU header not received"))
                << Joined(Errors(client.GetErrorLog()));
        }
        client.DisconnectFromServer();
        server.Finish();
    }
}

// A C-STORE-RSP or C-ECHO-RSP whose command set comes in several PDVs of one PDU, or
// in a PDU each, is put together; so are two answers in one PDU.
TEST(ClientStore, AnAnswerInSeveralPDVsOrPDUs)
{
    const struct Case {
        const char* pName;
        ServerScript::ANSWER_LAYOUT nLayout;
        std::vector<uint16_t> vStatuses;
        uint32_t nMaxLength;
    } cases[] = {
        {"PDVs", ServerScript::enumLayoutPDVs, {0x0000}, 0},
        {"PDUs", ServerScript::enumLayoutPDUs, {0x0000}, 0},
        {"pending and success in one PDU", ServerScript::enumLayoutPDVs, {0xFF00, 0x0000}, 0},
        {"pending and success in PDUs", ServerScript::enumLayoutPDUs, {0xFF00, 0x0000}, 0},
        {"PDUs after a store in several", ServerScript::enumLayoutPDUs, {0x0000}, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ServerScript script;
        script.nAnswerLayout = c.nLayout;
        script.vStatuses = c.vStatuses;
        script.nMaxLength = c.nMaxLength;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        AttributeManager manager;
        FillDataSet(manager, 20000);
        ASSERT_TRUE(client.ConnectToServer());
        ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT | DcsClient::enumSopEcho));
        EXPECT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
        EXPECT_TRUE(client.Echo()) << Joined(Errors(client.GetErrorLog()));
        EXPECT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
        EXPECT_TRUE(client.IsInDicosSession());
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        EXPECT_EQ(record.vStores.size(), 2u);
        EXPECT_EQ(record.vEchoIDs.size(), 1u);
        EXPECT_EQ(record.nReleaseRQ, 1);
        EXPECT_EQ(record.nAborts, 0);
    }
}

// In a session of the caller: the Message IDs, a C-ECHO after the store, and the PDUs
// cut to the server's maximum length.
TEST(ClientStore, MessageIDsAndTheServersMaximumLength)
{
    for (uint32_t nMax : {0u, 8192u}) {
        SCOPED_TRACE(nMax);
        ServerScript script;
        script.nMaxLength = nMax;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        AttributeManager manager;
        FillDataSet(manager, 20000);
        ASSERT_TRUE(client.ConnectToServer());
        const int nFlags = DcsClient::enumSopCT | DcsClient::enumSopEcho;
        ASSERT_TRUE(client.StartDicosSession(nFlags)) << Joined(Errors(client.GetErrorLog()));
        ASSERT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
        ASSERT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
        ASSERT_TRUE(client.Echo()) << Joined(Errors(client.GetErrorLog()));
        EXPECT_TRUE(client.IsInDicosSession());
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vStores.size(), 2u);
        const std::size_t nPDUs = record.vPDataLengths.size() - 1;  // the echo's last
        const uint16_t nPerStore = static_cast<uint16_t>(1 + nPDUs / 2);
        EXPECT_EQ(nPDUs, nMax == 0 ? 2u : 6u);
        for (uint32_t nLength : record.vPDataLengths) {
            if (nMax != 0) {
                EXPECT_LE(nLength, nMax);
            }
        }
        EXPECT_EQ(record.vStores[0].nMessageID, 0);
        EXPECT_EQ(record.vStores[0].nOriginatorID, 0);
        EXPECT_EQ(record.vStores[0].strOriginator, "ZORVA_SRC");
        EXPECT_EQ(record.vStores[1].nMessageID, nPerStore);
        EXPECT_EQ(record.vStores[1].data, Encoded(manager, DicosFile::enumLittleEndianExplicit));
        ASSERT_EQ(record.vEchoIDs.size(), 1u);
        EXPECT_EQ(record.vEchoIDs[0], 2 * nPerStore);
        EXPECT_EQ(record.nReleaseRQ, 1);
    }
}

// The data set goes in the transfer syntax the server chose.
TEST(ClientStore, TheAcceptedTransferSyntaxEncodesTheDataSet)
{
    const struct {
        const char* pSyntax;
        DicosFile::TRANSFER_SYNTAX nSyntax;
    } syntaxes[] = {{kImplicitLE, DicosFile::enumLittleEndianImplicit},
                    {kExtended, DicosFile::enumLittleEndianExplicitExtended}};
    for (const auto& s : syntaxes) {
        SCOPED_TRACE(s.pSyntax);
        ServerScript script;
        script.strTransferSyntax = s.pSyntax;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        AttributeManager manager;
        FillDataSet(manager, 64);
        EXPECT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vStores.size(), 1u);
        EXPECT_EQ(record.vStores[0].data, Encoded(manager, s.nSyntax));
    }
}

// Pixel values in a native syntax go to the socket from their slices: the bytes on the
// wire are still the toolkit's encoding of the data set, whatever cut the server's
// maximum length makes (PDVs that start and end inside a slice or the padding).
TEST(ClientStore, PixelSlicesOnTheWireAsEncoded)
{
    const struct {
        const char* pSyntax;
        DicosFile::TRANSFER_SYNTAX nSyntax;
    } syntaxes[] = {{kExplicitLE, DicosFile::enumLittleEndianExplicit},
                    {kImplicitLE, DicosFile::enumLittleEndianImplicit},
                    {kExtended, DicosFile::enumLittleEndianExplicitExtended}};
    const struct {
        bool b16;
        uint16_t nColumns, nRows;  // 8-bit 301 x 301 x 3: an odd value length, padded
        uint32_t nFrames;
    } images[] = {{true, 256, 200, 3}, {false, 301, 301, 3}, {true, 16, 8, 2}};
    for (const auto& s : syntaxes) {
        for (const auto& image : images) {
            for (uint32_t nMax : {0u, 16384u, 70001u}) {
                SCOPED_TRACE(std::string(s.pSyntax) + " " + std::to_string(image.nColumns) + " max " +
                             std::to_string(nMax));
                ServerScript script;
                script.strTransferSyntax = s.pSyntax;
                script.nMaxLength = nMax;
                FakeServer server(script);
                DcsClient client;
                Configure(client, server);
                AttributeManager manager;
                FillDataSet(manager, 33);
                const unsigned short nBits = image.b16 ? 16 : 8;
                const std::pair<uint16_t, unsigned short> description[] = {
                    {0x0002, 1},     {0x0008, static_cast<unsigned short>(image.nFrames)},
                    {0x0010, image.nRows}, {0x0011, image.nColumns},
                    {0x0100, nBits}, {0x0101, nBits}, {0x0102, static_cast<unsigned short>(nBits - 1)},
                    {0x0103, 0}};
                for (const auto& element : description) {
                    Array1D<unsigned short> values(1);
                    values[0] = element.second;
                    AttributeUnsignedInt16Bit* pValue = new AttributeUnsignedInt16Bit(values);
                    pValue->SetTag(0x0028, element.first);
                    manager.AddAttribute(pValue);
                }
                AttributeString photometric(DcsString("MONOCHROME2"), AttributeString::enumCS);
                photometric.SetTag(0x0028, 0x0004);
                manager.AddAttribute(photometric);
                AttributePixelData* pPixel = new AttributePixelData();
                if (image.b16) {
                    ASSERT_TRUE(pPixel->AllocateUnsigned16(image.nColumns, image.nRows, image.nFrames, 1, 0));
                } else {
                    ASSERT_TRUE(pPixel->AllocateUnsigned8(image.nColumns, image.nRows, image.nFrames, 1, 0));
                }
                const uint64_t nSlice = uint64_t(image.nColumns) * image.nRows;
                for (uint32_t f = 0; f < image.nFrames; ++f) {
                    for (uint64_t i = 0; i < nSlice; ++i) {
                        if (image.b16) {
                            pPixel->GetUnsigned16()->GetSlice(f)->GetBuffer()[i] =
                                static_cast<unsigned short>(i * 131 + f * 7);
                        } else {
                            pPixel->GetUnsigned8()->GetSlice(f)->GetBuffer()[i] =
                                static_cast<unsigned char>(i * 13 + f);
                        }
                    }
                }
                ASSERT_TRUE(manager.AddAttribute(pPixel));
                EXPECT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
                const ServerRecord& record = server.Finish();
                ASSERT_EQ(record.vStores.size(), 1u);
                const std::vector<uint8_t> encoded = Encoded(manager, s.nSyntax);
                EXPECT_GT(encoded.size(), nSlice * image.nFrames);
                EXPECT_TRUE(record.vStores[0].data == encoded);
                for (uint32_t nLength : record.vPDataLengths) {
                    if (nMax != 0) {
                        EXPECT_LE(nLength, nMax);
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------- C-ECHO

TEST(ClientEcho, AnswersOfTheServer)
{
    {
        ServerScript script;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        EXPECT_TRUE(client.Echo()) << Joined(Errors(client.GetErrorLog()));
        EXPECT_EQ(client.GetResult(), IClient::enumResultSuccess);
        EXPECT_FALSE(client.IsConnectedToServer());
        const ServerRecord& record = server.Finish();
        EXPECT_EQ(record.vEchoIDs, std::vector<uint16_t>{0});
        EXPECT_EQ(record.nReleaseRQ, 1);
    }
    {
        // A status other than success fails the echo.
        ServerScript script;
        script.nEchoStatus = 0x0211;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        EXPECT_FALSE(client.Echo());
        EXPECT_EQ(Errors(client.GetErrorLog()), std::vector<std::string>{"C-Echo-RSP status 0x0211: Unknown operation"});
        server.Finish();
    }
    {
        // Without a Verification context in the session nothing is sent.
        ServerScript script;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        ASSERT_TRUE(client.ConnectToServer());
        ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopTDR));
        EXPECT_FALSE(client.Echo());
        EXPECT_EQ(Errors(client.GetErrorLog()),
                  std::vector<std::string>{"Unable to find presentation context ID for C-Echo"});
        EXPECT_TRUE(client.IsInDicosSession());
        client.DisconnectFromServer();
        EXPECT_TRUE(server.Finish().vEchoIDs.empty());
    }
}

// ---------------------------------------------------------------- sends

TEST(ClientSend, SendOverNetwork)
{
    AttributeManager manager;
    FillDataSet(manager, 500);
    {
        DcsClient client;
        ErrorLog log;
        EXPECT_FALSE(Network::SendOverNetwork(manager, client, log, 127));
        EXPECT_EQ(Errors(log), std::vector<std::string>{"Client is not connected to a host"});
    }
    {
        // Connected without a session: a session for the flags, the send, the stop.
        ServerScript script;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        ASSERT_TRUE(client.ConnectToServer());
        ErrorLog log;
        EXPECT_TRUE(Network::SendOverNetwork(manager, client, log, 127)) << Joined(Errors(log));
        EXPECT_FALSE(client.IsInDicosSession());
        EXPECT_TRUE(client.IsConnectedToServer());
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vRequests.size(), 1u);
        EXPECT_EQ(record.vRequests[0].GetNumberOfPresentationContextItems(), 30u);
        EXPECT_EQ(record.vStores.size(), 1u);
        EXPECT_EQ(record.nReleaseRQ, 1);
    }
    {
        // A failed send keeps the caller's messages and adds the client's.
        ServerScript script;
        script.vStatuses = {0xA700};
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        ASSERT_TRUE(client.ConnectToServer());
        ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT));
        ErrorLog log;
        log.AddError(DcsString("the caller's own line"));
        EXPECT_FALSE(Network::SendOverNetwork(manager, client, log, 127));
        EXPECT_EQ(Errors(log), (std::vector<std::string>{"the caller's own line", "Refused: Out of resources",
                                                         "Data rejected by host"}));
        EXPECT_TRUE(client.IsInDicosSession());  // a rejected store leaves the session open
        client.DisconnectFromServer();
        server.Finish();
    }
}

TEST(ClientSend, AModuleAggregate)
{
    {
        ServerScript script;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        CTModule ct = AggregateTest::ValidCT();
        ErrorLog log;
        EXPECT_TRUE(client.Store(ct, log)) << Joined(Errors(log)) << Joined(Errors(client.GetErrorLog()));
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vStores.size(), 1u);
        EXPECT_EQ(record.vStores[0].strClass, kCTClass);
        EXPECT_EQ(record.vStores[0].strInstance, "1.2.826.0.1.3680043.2.1125.32.50");
        // The data set read back is the module that was sent.
        MemoryFile file;
        file.OpenReadingWriting("received");
        file.Write(record.vStores[0].data.data(), record.vStores[0].data.size());
        file.SeekToBeginning();
        CTModule received;
        ErrorLog readLog;
        ASSERT_TRUE(received.ReadForNetworkProtocol(file, DcsString(kExplicitLE), readLog, nullptr))
            << Joined(Errors(readLog));
        EXPECT_TRUE(received.GetImage() == ct.GetImage());
    }
    {
        ServerScript script;
        script.vStatuses = {0xC000};
        FakeServer server(script);
        DcsClient client;
        Configure(client, server);
        CTModule ct = AggregateTest::ValidCT();
        ErrorLog log;
        log.AddWarning(DcsString("kept"));
        EXPECT_FALSE(client.Store(ct, log));
        EXPECT_EQ(Errors(log), (std::vector<std::string>{"Cannot understand", "Data rejected by host"}));
        EXPECT_EQ(Warnings(log), std::vector<std::string>{"kept"});
        server.Finish();
    }
    {
        // An invalid module is refused with its own messages; nothing connects.
        DcsClient client;
        client.SetServerPortandIP(1, DcsString("127.0.0.1"));
        client.SetSourceApplication(DcsApplicationEntity("SRC"));
        client.SetDestinationApplication(DcsApplicationEntity("DST"));
        CTModule empty;
        ErrorLog log;
        EXPECT_FALSE(client.Store(empty, log));
        EXPECT_TRUE(log.HasErrors());
        EXPECT_FALSE(client.IsConnectedToServer());
    }
}

// The pre-built path of the client manager: the data set written once behind a header
// that each client writes over the front; the file is one P-DATA-TF.
TEST(ClientSend, PreBuiltMessage)
{
    ServerScript script;
    FakeServer server(script);
    DcsClient client;
    Configure(client, server);
    AttributeManager manager;
    FillDataSet(manager, 700);
    ASSERT_TRUE(client.ConnectToServer());
    IDcsClientImpl* pImpl = client.GetImpl();
    ErrorLog log;
    MemoryFile file;
    EXPECT_FALSE(pImpl->SendMemoryFile(file, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"DICOS session must be started before calling SendBufferOnSocket"});
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT));
    log.FreeMemory();
    DcsUniqueIdentifier uidSyntax;
    ASSERT_TRUE(pImpl->GetAcceptedTransferSyntax(manager, uidSyntax, log));
    EXPECT_EQ(Text(uidSyntax), kExplicitLE);
    const uint32_t nHeader = pImpl->GetPDUMessageHeaderSize(manager, log);
    ASSERT_GT(nHeader, 0u);
    file.OpenReadingWriting("prebuilt");
    const std::vector<uint8_t> room(nHeader, 0);
    ASSERT_TRUE(file.Write(room.data(), room.size()));
    int nData = 0, nHeaderWritten = 0;
    ASSERT_TRUE(pImpl->GeneratePDUMessageData(uidSyntax, manager, file, log, nData)) << Joined(Errors(log));
    ASSERT_TRUE(pImpl->GeneratePDUMessageHeader(manager, file, log, nData, nHeaderWritten)) << Joined(Errors(log));
    EXPECT_EQ(static_cast<uint32_t>(nHeaderWritten), nHeader);
    ASSERT_TRUE(pImpl->SendMemoryFile(file, log)) << Joined(Errors(log));
    // The answer is not read by the pre-built path: the release reads past it.
    client.DisconnectFromServer();
    EXPECT_EQ(Errors(client.GetErrorLog()), std::vector<std::string>{});
    const ServerRecord& record = server.Finish();
    ASSERT_EQ(record.vStores.size(), 1u);
    EXPECT_EQ(record.vStores[0].data, Encoded(manager, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(record.vStores[0].nMessageID, 0);
    EXPECT_EQ(record.nReleaseRQ, 1);
    EXPECT_EQ(record.nAborts, 0);

    // A server that states a maximum length is not served by the pre-built layout.
    ServerScript limited;
    limited.nMaxLength = 65536;
    FakeServer limitedServer(limited);
    DcsClient limitedClient;
    Configure(limitedClient, limitedServer);
    ASSERT_TRUE(limitedClient.ConnectToServer());
    ASSERT_TRUE(limitedClient.StartDicosSession(DcsClient::enumSopCT));
    ErrorLog limitedLog;
    EXPECT_FALSE(limitedClient.GetImpl()->GeneratePDUMessageHeader(manager, file, limitedLog, nData, nHeaderWritten));
    EXPECT_EQ(Errors(limitedLog),
              std::vector<std::string>{"GeneratePDUMessageHeader - Failed adding size restricted C-Store-RQ and data "
                                       "only PDV's to P-DATA-TF (not supported with GeneratePDUMessage)"});
    EXPECT_EQ(nHeaderWritten, 0);
    limitedClient.DisconnectFromServer();
    limitedServer.Finish();

    AttributeManager missing;
    ErrorLog missingLog;
    EXPECT_EQ(pImpl->GetPDUMessageHeaderSize(missing, missingLog), 0u);
    EXPECT_EQ(Errors(missingLog),
              std::vector<std::string>{"GeneratePDUMessageHeader - Missing attribute SOP Class UID [UI (0008, 0016)]"});
}

}  // namespace ClientExchangeTest
