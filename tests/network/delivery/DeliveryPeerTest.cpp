// What storescu and the toolkit's client send reaches the receive callback in sending
// order, in the form the server listens for, equal to what Read gives for the same files:
// a CT of two files (one SOP instance), AIT3D, AIT2D, DX, QR, TDR and an included DICOM
// class, under each RETRIEVE_METHOD.
#include "DeliveryTestSupport.h"
#include "attributes/AttributePixelData.h"
#include "network/client/DcsClient.h"

using namespace DeliveryTest;

namespace DeliveryPeerTest {

const char* MethodName(IDcsServer::RETRIEVE_METHOD nMethod)
{
    return nMethod == IDcsServer::enumMethodTagAPI ? "tag" : nMethod == IDcsServer::enumMethodModuleAPI ? "module"
                                                                                                        : "user";
}

// The kind each file arrives as under the method.
std::string ExpectedKind(const SentFile& f, IDcsServer::RETRIEVE_METHOD nMethod)
{
    if (nMethod == IDcsServer::enumMethodTagAPI || f.strModuleKind.empty()) return "AttributeManager";
    return nMethod == IDcsServer::enumMethodModuleAPI ? f.strModuleKind : f.strUserKind;
}

// The deliveries against the files: kinds in order, objects equal to Read's, the list
// of one attribute tree without pixel data for a built object, the session fields.
void CheckDeliveries(Server& s, const std::vector<SentFile>& vFiles, IDcsServer::RETRIEVE_METHOD nMethod)
{
    const std::vector<Received> vData = s.recorder.Data();
    ASSERT_EQ(vData.size(), vFiles.size()) << ServerTest::ServerLog(s.server);
    for (size_t i = 0; i < vFiles.size(); ++i) {
        SCOPED_TRACE(vFiles[i].strPath);
        const Received& r = vData[i];
        const std::string strKind = ExpectedKind(vFiles[i], nMethod);
        EXPECT_EQ(r.strKind, strKind) << r.strLog;
        EXPECT_EQ(CompareWithFile(strKind, vFiles[i].strPath, r.pObject), "");
        if (strKind == "AttributeManager") {
            EXPECT_EQ(r.nManagers, 0u);
            // A class the server cannot build arrives at tag level with the reason.
            if (nMethod != IDcsServer::enumMethodTagAPI) {
                EXPECT_TRUE(ServerTest::Contains(r.strLog, "Data retrieval failed Class: " + std::string(kDicomCTClass)))
                    << r.strLog;
            }
        } else {
            EXPECT_EQ(r.nManagers, 1u);
            EXPECT_FALSE(r.bManagerHasPixelData);
        }
        EXPECT_EQ(r.strClientIP, "127.0.0.1");
        EXPECT_EQ(r.nServerPort, static_cast<uint32_t>(s.nPort));
        EXPECT_GT(r.nClientPort, 0u);
        EXPECT_GT(r.nDataSize, 0u);
        EXPECT_FALSE(r.strSession.empty());
    }
}

// The module aggregate of a file.
template <class TModule>
bool ReadAggregate(TModule& module, const std::string& strPath, ErrorLog& log)
{
    if constexpr (std::is_same<TModule, QRModule>::value || std::is_same<TModule, TDRModule>::value) {
        return module.Read(Filename(strPath.c_str()), log);
    } else {
        return module.Read(Filename(strPath.c_str()), log, nullptr);
    }
}

// The aggregate of the file sent by the client, and written where the comparison finds
// it: an aggregate's send leaves out what it does not keep (an empty optional element,
// say), so what arrives is compared with the file of what was sent.
template <class TModule>
bool SendAggregate(DcsClient& client, SentFile& f, ErrorLog& log)
{
    TModule module;
    if (!ReadAggregate(module, f.strPath, log)) return false;
    f.strPath += ".sent.dcs";
    if (!module.Write(Filename(f.strPath.c_str()), DicosFile::enumLittleEndianExplicit, log)) return false;
    return client.Store(module, log);
}

// The server started in the form, with the DICOM CT class included.
bool StartWithDicomClass(Server& s, IDcsServer::RETRIEVE_METHOD nMethod)
{
    return s.server.IncludeSopClassUID(DcsUniqueIdentifier(kDicomCTClass)) && s.Start(nMethod);
}

// storescu sends the files to the running server; then the deliveries are checked.
void SendWithStorescu(Server& s, const std::vector<SentFile>& vFiles, IDcsServer::RETRIEVE_METHOD nMethod)
{
    const ServerTest::ToolResult r = ServerTest::RunTool(StorescuArgs(s.nPort, vFiles));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
    CheckDeliveries(s, vFiles, nMethod);
}

const IDcsServer::RETRIEVE_METHOD kMethods[] = {IDcsServer::enumMethodTagAPI, IDcsServer::enumMethodModuleAPI,
                                                IDcsServer::enumMethodUserAPI};

}  // namespace DeliveryPeerTest

using namespace DeliveryPeerTest;

TEST(DeliveryPeers, StorescuOfEveryKindInEachMethod)
{
    const std::vector<SentFile> vFiles = MakeKindFiles();
    ASSERT_FALSE(vFiles.empty());
    for (IDcsServer::RETRIEVE_METHOD nMethod : kMethods) {
        SCOPED_TRACE(MethodName(nMethod));
        Server s;
        ASSERT_TRUE(StartWithDicomClass(s, nMethod)) << ServerTest::ServerLog(s.server);
        SendWithStorescu(s, vFiles, nMethod);
    }
}

// The same files read by the toolkit and sent by its client in one session: the module
// aggregates of the DICOS files (JPEG lossless, which the server prefers for 16-bit
// classes) and the attribute tree of the DICOM one.
TEST(DeliveryPeers, TheToolkitClientInEachMethod)
{
    const std::vector<SentFile> vFiles = MakeKindFiles();
    ASSERT_FALSE(vFiles.empty());
    for (IDcsServer::RETRIEVE_METHOD nMethod : kMethods) {
        SCOPED_TRACE(MethodName(nMethod));
        Server s;
        ASSERT_TRUE(StartWithDicomClass(s, nMethod)) << ServerTest::ServerLog(s.server);
        DcsClient client;
        ASSERT_TRUE(client.SetServerPortandIP(s.nPort, DcsString("127.0.0.1")));
        ASSERT_TRUE(client.SetSourceApplication(DcsApplicationEntity("CLIENT")));
        ASSERT_TRUE(client.SetDestinationApplication(DcsApplicationEntity("SERVER")));
        ASSERT_TRUE(client.IncludeSopClassUID(DcsUniqueIdentifier(kDicomCTClass)));
        ASSERT_TRUE(client.ConnectToServer());
        ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopAll)) << Text(client.GetErrorLog().GetErrorLog());
        std::vector<SentFile> vSent = vFiles;
        for (SentFile& f : vSent) {
            SCOPED_TRACE(f.strPath);
            ErrorLog log;
            bool bSent = false;
            if (f.strModuleKind == "CTModule") {
                bSent = SendAggregate<CTModule>(client, f, log);
            } else if (f.strModuleKind == "AIT3DModule") {
                bSent = SendAggregate<AIT3DModule>(client, f, log);
            } else if (f.strModuleKind == "AIT2DModule") {
                bSent = SendAggregate<AIT2DModule>(client, f, log);
            } else if (f.strModuleKind == "DXModule") {
                bSent = SendAggregate<DXModule>(client, f, log);
            } else if (f.strModuleKind == "QRModule") {
                bSent = SendAggregate<QRModule>(client, f, log);
            } else if (f.strModuleKind == "TDRModule") {
                bSent = SendAggregate<TDRModule>(client, f, log);
            } else {
                AttributeManager m;
                ASSERT_TRUE(m.ReadFile(Filename(f.strPath.c_str()), log, false));
                bSent = client.Store(m);
            }
            EXPECT_TRUE(bSent) << Text(log.GetErrorLog()) << Text(client.GetErrorLog().GetErrorLog());
        }
        client.DisconnectFromServer();
        ASSERT_TRUE(s.recorder.WaitFor("disconnected", 1));
        CheckDeliveries(s, vSent, nMethod);
    }
}

// A CT of 40 slices of 256 x 256 (5 MiB): the received block gives back its pages as the
// slices fill, and every pixel still arrives, in the module and the user level.
TEST(DeliveryPeers, ALargeCTArrivesWhole)
{
    CT ct;
    CTTest::MakeValidCT(ct);
    ASSERT_NE(CTTest::AddPatternSection(ct, 256, 256, 40, 0.0f, 7), nullptr);
    const std::string strFile = ServerTest::TempFolder() + "/large.dcs";
    ErrorLog log;
    ASSERT_TRUE(ct.Write(Filename(strFile.c_str()), log, DicosFile::enumLittleEndianExplicit))
        << Text(log.GetErrorLog());
    const std::vector<SentFile> vFiles = {{strFile, "CTModule", "CT"}};
    for (IDcsServer::RETRIEVE_METHOD nMethod : kMethods) {
        SCOPED_TRACE(MethodName(nMethod));
        Server s;
        ASSERT_TRUE(s.Start(nMethod)) << ServerTest::ServerLog(s.server);
        SendWithStorescu(s, vFiles, nMethod);
        if (nMethod == IDcsServer::enumMethodTagAPI) {
            const std::vector<Received> vData = s.recorder.Data();
            ASSERT_EQ(vData.size(), 1u);
            AttributeManager expected;
            ASSERT_TRUE(expected.ReadFile(Filename(strFile.c_str()), log, false));
            const AttributePixelData* pExpected = nullptr;
            const AttributePixelData* pGot = nullptr;
            ASSERT_TRUE(expected.FindAttribute(pExpected));
            ASSERT_TRUE(std::static_pointer_cast<AttributeManager>(vData[0].pObject)->FindAttribute(pGot));
            ASSERT_NE(pGot, nullptr);
            EXPECT_TRUE(*pExpected == *pGot);
        }
    }
}
