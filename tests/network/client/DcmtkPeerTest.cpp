// The client against DCMTK's storescp on 127.0.0.1 (DICOM's application context name
// set): C-ECHO; CT, DX and TDR modules stored at several maximum PDU lengths, the files
// storescp wrote read by pydicom (JPEG lossless decompressed by dcmdjpeg) and compared
// with the toolkit's own file of the same module; a refused association, aborts during
// and after a C-STORE; TLS with a test CA and a client certificate, and the servers the
// client must refuse. Every peer is killed when its test ends; every wait is bounded.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeServer.h"
#include "core/Filename.h"
#include "core/ThreadPool.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/client/DcsClient.h"
#include "network/client/DcsClientManager.h"
#include "network/protocol/PeerProcess.h"
#include "network/transport/TlsTestFiles.h"
#include "support/WriteReadBack.h"
#include "../../userapi/ait/AIT2DTestUtil.h"
#include "../../userapi/ait/AIT3DTestUtil.h"
#include "../../userapi/ct/CTTestUtil.h"
#include "../../userapi/dx/DXTestUtil.h"
#include "../../userapi/qr/QRTestUtil.h"
#include "../../userapi/tdr/TDRTestUtil.h"

using namespace ClientTest;

namespace DcmtkPeerTest {

const char* const kDicomContext = "1.2.840.10008.3.1.1.1";

uint16_t FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof(addr);
    uint16_t nPort = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &nLength) == 0)
        nPort = ntohs(addr.sin_port);
    if (fd >= 0) close(fd);
    return nPort;
}

std::string TempFolder()
{
    char name[] = "/tmp/zorva_client_XXXXXX";
    return ::mkdtemp(name) != nullptr ? std::string(name) : std::string();
}

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> v;
    if (DIR* p = opendir(dir.c_str())) {
        while (dirent* e = readdir(p))
            if (e->d_name[0] != '.') v.push_back(dir + "/" + e->d_name);
        closedir(p);
    }
    return v;
}

std::string Run(const std::string& strCommand)
{
    std::string out;
    if (FILE* p = popen(strCommand.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// storescp on a free port, writing into its own folder; removed when it goes.
struct StoreSCP {
    PDUTest::Peer peer;
    uint16_t nPort = 0;
    std::string dir;

    bool Start(std::vector<std::string> vOptions)
    {
        dir = TempFolder();
        nPort = FreePort();
        std::vector<std::string> args{"storescp", "-od", dir, "-pm", "+xa"};
        args.insert(args.end(), vOptions.begin(), vOptions.end());
        args.push_back(std::to_string(nPort));
        return !dir.empty() && nPort != 0 && peer.Start(args);
    }
    ~StoreSCP()
    {
        peer.Stop();
        if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
            // left in /tmp
        }
    }
};

void Configure(DcsClient& client, uint16_t nPort, const char* pHost = "127.0.0.1")
{
    client.SetServerPortandIP(nPort, DcsString(pHost));
    client.SetSourceApplication(DcsApplicationEntity("ZORVA"));
    client.SetDestinationApplication(DcsApplicationEntity("STORESCP"));
    client.SetApplicationContextName(DcsUniqueIdentifier(kDicomContext));
}

// Connects until the peer listens (at most 10 s); the probe connection is closed.
bool WaitListening(uint16_t nPort)
{
    for (int i = 0; i < 200; ++i) {
        DcsClient probe;
        probe.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
        if (probe.ConnectToServer()) {
            probe.DisconnectFromServer();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// What pydicom finds different between the toolkit's file and the received one
// (every element outside the meta group, sequences and pixel data included), after
// the received transfer syntax; "SAME" when nothing differs.
const char* const kCompareScript = R"PY(
import sys, pydicom
ours = pydicom.dcmread(sys.argv[1])
got = pydicom.dcmread(sys.argv[2])
received = pydicom.dcmread(sys.argv[3], stop_before_pixels=True)
diffs = []
for elem in ours:
    if elem.tag.group == 2:
        continue
    if elem.tag not in got:
        diffs.append("missing %s" % elem.tag)
    elif got[elem.tag].value != elem.value:
        diffs.append("differs %s" % elem.tag)
        if elem.tag == 0x7FE00010:
            diffs.append("  %d bytes: %s" % (len(elem.value), elem.value[:48].hex()))
            diffs.append("  %d bytes: %s" % (len(got[elem.tag].value), got[elem.tag].value[:48].hex()))
for elem in got:
    if elem.tag.group != 2 and elem.tag not in ours:
        diffs.append("extra %s" % elem.tag)
print(received.file_meta.TransferSyntaxUID)
print("\n".join(diffs) if diffs else "SAME")
)PY";

// The received file compared with the toolkit's file of the module, JPEG lossless
// decompressed first; the first line of the result is the received transfer syntax.
std::string CompareWithPydicom(const std::string& strOurs, const std::string& strReceived)
{
    // The multi-frame functional groups write Number of Frames as US, and DCMTK's
    // decoder then decodes the first frame only: a copy with the value as IS goes to it.
    const std::string strCopy = strReceived + ".is";
    const std::string strPlain = strReceived + ".raw";
    if (std::system(("cp '" + strReceived + "' '" + strCopy + "' && (dcmdump -q +P 0028,0008 '" + strCopy +
                     "' | grep -q ' US ' && dcmodify -nb -q -e '(0028,0008)' -i \"(0028,0008)=$(dcmdump -q +P "
                     "0028,0008 '" +
                     strCopy + "' | awk '{print $3}')\" '" + strCopy + "' || true)")
                        .c_str()) != 0 ||
        std::system(("dcmdjpeg '" + strCopy + "' '" + strPlain + "' > /dev/null 2>&1").c_str()) != 0)
        return "dcmdjpeg failed";
    const std::string strScript = strOurs + ".py";
    std::ofstream(strScript) << kCompareScript;
    return Run("/usr/bin/python3 '" + strScript + "' '" + strOurs + "' '" + strPlain + "' '" + strReceived + "' 2>&1");
}

TEST(DcmtkPeer, EchoAndTheApplicationContext)
{
    StoreSCP scp;
    ASSERT_TRUE(scp.Start({}));
    ASSERT_TRUE(WaitListening(scp.nPort));
    DcsClient client;
    Configure(client, scp.nPort);
    EXPECT_TRUE(client.Echo()) << Joined(Errors(client.GetErrorLog()));
    EXPECT_EQ(client.GetResult(), IClient::enumResultSuccess);

    // Under the DICOS name storescp refuses the association.
    DcsClient dicos;
    Configure(dicos, scp.nPort);
    dicos.SetApplicationContextName(DcsUniqueIdentifier("1.2.840.10008.3.1.1.1.3"));
    EXPECT_FALSE(dicos.Echo());
    EXPECT_TRUE(HasLine(Errors(dicos.GetErrorLog()),
                        "Rejection: Source = DICOM UL service-user, Reason = application-context-name-not-supported"))
        << Joined(Errors(dicos.GetErrorLog()));
}

template <class Module>
void StoreAndCompare(Module& module, const std::string& strName, uint32_t nMaxPDU, bool bExpectJpeg)
{
    SCOPED_TRACE(strName + " max-pdu " + std::to_string(nMaxPDU));
    StoreSCP scp;
    std::vector<std::string> vOptions;
    if (nMaxPDU != 0) vOptions = {"--max-pdu", std::to_string(nMaxPDU)};
    ASSERT_TRUE(scp.Start(vOptions));
    ASSERT_TRUE(WaitListening(scp.nPort));
    DcsClient client;
    Configure(client, scp.nPort);
    ErrorLog log;
    ASSERT_TRUE(client.Store(module, log)) << Joined(Errors(log));
    EXPECT_FALSE(client.IsConnectedToServer());

    std::vector<std::string> vFiles;
    for (int i = 0; i < 100 && vFiles.empty(); ++i) {
        vFiles = FilesIn(scp.dir);
        if (vFiles.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(vFiles.size(), 1u);
    const std::string strOurs = scp.dir + "/../" + strName + "_" + std::to_string(scp.nPort) + ".dcs";
    ErrorLog writeLog;
    ASSERT_TRUE(module.Write(Filename(strOurs), DicosFile::enumLittleEndianExplicit, writeLog)) << Joined(Errors(writeLog));
    const std::string strResult = CompareWithPydicom(strOurs, vFiles[0]);
    std::remove(strOurs.c_str());
    std::remove((strOurs + ".py").c_str());
    EXPECT_NE(strResult.find("\nSAME"), std::string::npos) << strResult;
    EXPECT_EQ(strResult.find("1.2.840.10008.1.2.4.70") == 0, bExpectJpeg) << strResult;
}

TEST(DcmtkPeer, StoreModulesAtSeveralMaximumLengths)
{
    for (uint32_t nMaxPDU : {4096u, 0u, 131072u}) {
        CTModule ct = AggregateTest::ValidCT();
        StoreAndCompare(ct, "ct", nMaxPDU, true);
        // Frames of 64 x 64: the data set spans several PDUs of the smaller maxima.
        CTModule large = AggregateTest::ValidCT();
        CTTypes::CTImage image = AggregateTest::CTImageOf<unsigned short>();
        image.SetImageInfo(64, 64, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
        image.SetPixelData(AggregateTest::CTFrames<unsigned short>(64, 64, 3));
        large.SetImage(image);
        StoreAndCompare(large, "ct64", nMaxPDU, true);
        DXModule dx = AggregateTest::ValidDX();
        StoreAndCompare(dx, "dx", nMaxPDU, true);
        TDRModule tdr = AggregateTest::ValidTDR();
        StoreAndCompare(tdr, "tdr", nMaxPDU, false);
    }
}

// Three storescp with the options, peer i at the maximum length maxPDUs[i] (0: its
// default), each a client of the manager; false when one does not start or listen.
bool StartThreePeers(StoreSCP (&peers)[3], DcsClientManager& manager, const std::vector<std::string>& vOptions,
                     const uint32_t (&maxPDUs)[3])
{
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> vPeerOptions = vOptions;
        if (maxPDUs[i] != 0) vPeerOptions.insert(vPeerOptions.end(), {"--max-pdu", std::to_string(maxPDUs[i])});
        if (!peers[i].Start(vPeerOptions) || !WaitListening(peers[i].nPort)) return false;
        DcsClient client;
        Configure(client, peers[i].nPort);
        ErrorLog log;
        if (!manager.ManageClient(client, log)) return false;
    }
    return true;
}

// A manager of three storescp at three maximum lengths: one encoding reaches all of
// them; with one peer gone the two others still store.
TEST(DcmtkPeer, AManagerOfThreePeers)
{
    StoreSCP peers[3];
    const uint32_t kMaxPDUs[3] = {4096, 0, 131072};
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(StartThreePeers(peers, manager, {}, kMaxPDUs));
    CTModule ct = AggregateTest::ValidCT();
    CTTypes::CTImage image = AggregateTest::CTImageOf<unsigned short>();
    image.SetImageInfo(64, 64, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    image.SetPixelData(AggregateTest::CTFrames<unsigned short>(64, 64, 3));
    ct.SetImage(image);
    std::vector<ClientMetrics> vTimes;
    EXPECT_EQ(manager.SendOverNetwork(ct, log, vTimes), 3) << Joined(Errors(log));
    EXPECT_EQ(vTimes.size(), 3u);
    EXPECT_EQ(manager.GetNumberOfConnectedClients(), 0);

    const std::string strOurs = peers[0].dir + "/../manager_" + std::to_string(peers[0].nPort) + ".dcs";
    ErrorLog writeLog;
    ASSERT_TRUE(ct.Write(Filename(strOurs), DicosFile::enumLittleEndianExplicit, writeLog));
    for (StoreSCP& peer : peers) {
        std::vector<std::string> vFiles;
        for (int i = 0; i < 100 && vFiles.empty(); ++i) {
            vFiles = FilesIn(peer.dir);
            if (vFiles.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(vFiles.size(), 1u);
        const std::string strResult = CompareWithPydicom(strOurs, vFiles[0]);
        EXPECT_NE(strResult.find("\nSAME"), std::string::npos) << strResult;
    }
    std::remove(strOurs.c_str());
    std::remove((strOurs + ".py").c_str());

    peers[1].peer.Stop();
    log.FreeMemory();
    EXPECT_EQ(manager.SendOverNetwork(ct, log, vTimes), 2);
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_EQ(errors[0].rfind("Failed connecting to server [", 0), 0u) << errors[0];
    manager.DisconnectFromServers();
}

TEST(DcmtkPeer, RefusedAndAbortedAssociations)
{
    {
        StoreSCP scp;
        ASSERT_TRUE(scp.Start({"--refuse"}));
        ASSERT_TRUE(WaitListening(scp.nPort));
        DcsClient client;
        Configure(client, scp.nPort);
        TDRModule tdr = AggregateTest::ValidTDR();
        ErrorLog log;
        EXPECT_FALSE(client.Store(tdr, log));
        EXPECT_TRUE(HasLine(Errors(log), "Rejection: Source = DICOM UL service-user")) << Joined(Errors(log));
    }
    const struct {
        const char* pOption;
    } aborts[] = {{"--abort-during"}, {"--abort-after"}};
    for (const auto& a : aborts) {
        SCOPED_TRACE(a.pOption);
        StoreSCP scp;
        ASSERT_TRUE(scp.Start({a.pOption}));
        ASSERT_TRUE(WaitListening(scp.nPort));
        DcsClient client;
        Configure(client, scp.nPort);
        ASSERT_TRUE(client.ConnectToServer());
        ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopTDR)) << Joined(Errors(client.GetErrorLog()));
        TDRModule tdr = AggregateTest::ValidTDR();
        ErrorLog log;
        EXPECT_FALSE(client.Store(tdr, log));
        EXPECT_TRUE(HasLine(Errors(log), "Failed C-Store: A-Abort received - Abort: Source = ")) << Joined(Errors(log));
        EXPECT_FALSE(client.IsConnectedToServer());
        EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
        client.DisconnectFromServer();
    }
}

TEST(DcmtkPeer, TlsWithATestCA)
{
    ZORVA_REQUIRE_TLS_FILES();
    const struct Case {
        const char* pName;
        const char* pServer;  // key and certificate of storescp
        const char* pHost;
        bool bEchoes;
    } cases[] = {
        {"trusted", "server", "localhost", true},
        {"trusted by address", "server", "127.0.0.1", true},
        {"untrusted CA", "untrusted", "localhost", false},
        {"wrong host name", "wrong", "localhost", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        StoreSCP scp;
        ASSERT_TRUE(scp.Start({"+tls", files.Path((std::string(c.pServer) + ".key").c_str()),
                               files.Path((std::string(c.pServer) + ".pem").c_str()), "+cf", files.Path("ca.pem")}));
        ASSERT_TRUE(WaitListening(scp.nPort));
        DcsClient client;
        Configure(client, scp.nPort, c.pHost);
        ErrorLog certLog;
        ASSERT_TRUE(client.SetSslCertificate(DcsString(files.Path("client-bundle.pem").c_str()), certLog))
            << Joined(Errors(certLog));
        EXPECT_EQ(client.Echo(), c.bEchoes) << Joined(Errors(client.GetErrorLog()));
        if (c.bEchoes) {
            ASSERT_TRUE(client.ConnectToServer()) << Joined(Errors(client.GetErrorLog()));
            EXPECT_TRUE(client.IsUsingSsl());
            EXPECT_FALSE(Text(client.GetTlsCipherSuite()).empty());
            client.DisconnectFromServer();
        } else {
            EXPECT_FALSE(client.GetErrorLog().NumErrors() == 0);
            EXPECT_FALSE(client.IsConnectedToServer());
        }
    }
}

// A certificate that cannot be set leaves TLS off and the client refusing to connect
// until EnableSsl is called again.
TEST(DcmtkPeer, AFailedCertificateBlocksConnecting)
{
    ZORVA_REQUIRE_TLS_FILES();
    const struct Case {
        const char* pName;
        bool bPfx;
        const char* pFile;
        const char* pPassword;
        const char* pCN;
        const char* pError;
    } cases[] = {
        {"garbage", false, "garbage.pem", nullptr, nullptr, "Error Loading Cert file: "},
        {"untrusted", false, "untrusted-bundle.pem", nullptr, nullptr,
         "Unable to verify certificate's root CA. Make sure the CA's root certificate is installed on this device."},
        {"no key", false, "client.pem", nullptr, nullptr, "Error setting certificate: "},
        {"wrong password", true, "two.p12", "wrong", "zorva-a", "Error Loading PFX file: "},
        {"unknown CN", true, "two.p12", "test-only", "nobody", "Error finding CN: "},
    };
    StoreSCP scp;
    ASSERT_TRUE(scp.Start(
        {"+tls", files.Path("server.key"), files.Path("server.pem"), "+cf", files.Path("ca.pem"), "-vc"}));
    ASSERT_TRUE(WaitListening(scp.nPort));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DcsClient client;
        Configure(client, scp.nPort, "localhost");
        client.EnableSsl(true);
        ErrorLog log;
        const DcsString dsFile(files.Path(c.pFile).c_str());
        const bool bSet = c.bPfx ? client.SetSslCertificate(dsFile, DcsString(c.pPassword), DcsString(c.pCN), log)
                                 : client.SetSslCertificate(dsFile, log);
        EXPECT_FALSE(bSet);
        ASSERT_EQ(log.NumErrors(), 1);
        EXPECT_EQ(Errors(log)[0].rfind(c.pError, 0), 0u) << Errors(log)[0];
        EXPECT_TRUE(client.GetErrorLog().NumErrors() == 0);
        EXPECT_FALSE(client.ConnectToServer());
        EXPECT_TRUE(HasLine(Errors(client.GetErrorLog()), "Call EnableSsl before connecting again"));
        client.EnableSsl(true);
        EXPECT_TRUE(client.Echo()) << Joined(Errors(client.GetErrorLog()));
    }
    // A PFX file with the right password and name serves as well.
    DcsClient client;
    Configure(client, scp.nPort, "localhost");
    ErrorLog log;
    ASSERT_TRUE(client.SetSslCertificate(DcsString(files.Path("two.p12").c_str()), DcsString("test-only"),
                                         DcsString("zorva-a"), log))
        << Joined(Errors(log));
    EXPECT_TRUE(client.Echo()) << Joined(Errors(client.GetErrorLog()));
    ASSERT_TRUE(client.ConnectToServer());
    ErrorLog connectedLog;
    EXPECT_FALSE(client.SetSslCertificate(DcsString(files.Path("client-bundle.pem").c_str()), connectedLog));
    EXPECT_EQ(Errors(connectedLog),
              std::vector<std::string>{"Client must disconnect from the server before setting SSL certificate"});
    EXPECT_TRUE(client.IsUsingSsl());
    client.DisconnectFromServer();
}

// ---- The user-level objects ----------------------------------------------------------

// One user-level object of each class, as its tests make it valid: a CT of two groups
// (two files, one SOP Instance UID), an AIT3D with its pixel intensity relationship LUT,
// an AIT2D, a DX, a QR and a TDR.
struct UserObjectCase {
    const char* pName;
    std::function<std::unique_ptr<IODCommon>()> make;
    size_t nParts;
    const char* pTag = nullptr;  // an element every received file holds
};

// A maker of a new Object that fill makes valid.
template <class Object, class Fill>
std::function<std::unique_ptr<IODCommon>()> UserObjectMaker(Fill fill)
{
    return [fill] {
        std::unique_ptr<Object> p(new Object);
        fill(*p);
        return std::unique_ptr<IODCommon>(std::move(p));
    };
}

std::vector<UserObjectCase> UserObjectCases()
{
    return {
        {"CT of two groups", UserObjectMaker<CT>([](CT& o) { CTTest::MakeThreeSectionCT(o); }), 2},
        {"AIT3D with its LUT",
         UserObjectMaker<AIT3D>([](AIT3D& o) {
             AIT3DTest::MakeValidAIT3D(o);
             AIT3DTest::AddPatternSection(o, 6, 4, 3, 10.0f);
             PixelIntensityRelationshipLUTInfo info;
             info.SetLUTFunction(PixelIntensityRelationshipLUTInfo::PixelIntensityRelationshipLUT::enumToLinear);
             info.SetFirstValueMapped(static_cast<unsigned short>(0));
             Array1D<unsigned short> vData;
             for (unsigned short i = 0; i < 16; ++i) vData.Add(static_cast<unsigned short>(i * 3));
             info.SetLUTData(vData);
             Array1D<PixelIntensityRelationshipLUTInfo> vLUTs;
             vLUTs.Add(info);
             o.SetPixelIntensityRelationshipLUT(vLUTs);
             o.EnablePixelIntensityRelationshipLUT();
         }),
         1, "0028,9422"},
        {"AIT2D", UserObjectMaker<AIT2D>([](AIT2D& o) { AIT2DTest::MakeValidAIT2D(o); }), 1},
        {"DX", UserObjectMaker<DX>([](DX& o) { DXTest::MakeValidDX(o); }), 1},
        {"QR", UserObjectMaker<QR>([](QR& o) { QRTest::MakeValidQR(o); }), 1},
        {"TDR", UserObjectMaker<TDR>([](TDR& o) { TDRTest::MakeValidTDR(o); }), 1},
    };
}

// The files the object's Write gives, in a folder of their own (removed by the caller).
std::vector<std::string> WrittenFiles(IODCommon& object, const std::string& dir)
{
    ErrorLog log;
    EXPECT_TRUE(object.Write(Filename(dir + "/ours.dcs"), log, DicosFile::enumLittleEndianExplicit))
        << Joined(Errors(log));
    return FilesIn(dir);
}

// The files a peer received (waited for, at most 5 s), each equal in pydicom to one of
// ours, and no two to the same one.
void ExpectReceived(const StoreSCP& peer, const std::vector<std::string>& vOurs)
{
    std::vector<std::string> vFiles;
    for (int i = 0; i < 100 && vFiles.size() < vOurs.size(); ++i) {
        vFiles = FilesIn(peer.dir);
        if (vFiles.size() < vOurs.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(vFiles.size(), vOurs.size());
    std::vector<bool> vMatched(vOurs.size(), false);
    for (const std::string& strReceived : vFiles) {
        std::string strResults;
        bool bSame = false;
        for (size_t j = 0; j < vOurs.size() && !bSame; ++j) {
            if (vMatched[j]) continue;
            const std::string strResult = CompareWithPydicom(vOurs[j], strReceived);
            std::remove((vOurs[j] + ".py").c_str());
            bSame = strResult.find("\nSAME") != std::string::npos;
            if (bSame) vMatched[j] = true;
            strResults += strResult;
        }
        EXPECT_TRUE(bSame) << strReceived << ": " << strResults;
    }
}

void RemoveFolder(const std::string& dir)
{
    if (!dir.empty() && std::system(("rm -rf '" + dir + "'").c_str()) != 0) {
        // left in /tmp
    }
}

// Each object through a client with DICOM's application context: every part arrives and
// reads in pydicom with the values of the object's Write.
TEST(DcmtkPeer, UserLevelObjectsThroughAClient)
{
    for (const UserObjectCase& c : UserObjectCases()) {
        SCOPED_TRACE(c.pName);
        std::unique_ptr<IODCommon> pObject = c.make();
        StoreSCP scp;
        ASSERT_TRUE(scp.Start({"+uf"}));
        ASSERT_TRUE(WaitListening(scp.nPort));
        DcsClient client;
        Configure(client, scp.nPort);
        ASSERT_TRUE(client.ConnectToServer());
        ErrorLog log;
        EXPECT_TRUE(pObject->SendOverNetwork(client, log)) << Joined(Errors(log));
        EXPECT_FALSE(client.IsInDicosSession());
        client.DisconnectFromServer();
        const std::string dir = TempFolder();
        const std::vector<std::string> vOurs = WrittenFiles(*pObject, dir);
        EXPECT_EQ(vOurs.size(), c.nParts);
        ExpectReceived(scp, vOurs);
        if (c.pTag) {
            for (const std::string& strFile : FilesIn(scp.dir)) {
                if (strFile.find(".is") != std::string::npos || strFile.find(".raw") != std::string::npos) continue;
                EXPECT_NE(DcmtkPeerTest::Run("dcmdump -q +P " + std::string(c.pTag) + " '" + strFile + "'"), "") << strFile;
            }
        }
        RemoveFolder(dir);
    }
}

// Each object through a manager of three peers at the maximum lengths 4096, the
// default and 131072: one encoding per part reaches all three.
TEST(DcmtkPeer, UserLevelObjectsThroughAManagerOfThree)
{
    StoreSCP peers[3];
    const uint32_t kMaxPDUs[3] = {4096, 0, 131072};
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(StartThreePeers(peers, manager, {"+uf"}, kMaxPDUs));
    for (const UserObjectCase& c : UserObjectCases()) {
        SCOPED_TRACE(c.pName);
        for (StoreSCP& peer : peers)
            for (const std::string& strFile : FilesIn(peer.dir)) std::remove(strFile.c_str());
        std::unique_ptr<IODCommon> pObject = c.make();
        std::vector<ClientMetrics> vTimes;
        log.FreeMemory();
        const unsigned long nEncodedBefore = ZorvaTest::ReadBackCount();
        EXPECT_EQ(pObject->SendOverNetwork(manager, log, vTimes), 3) << Joined(Errors(log));
        // The only writes of the send are its encodings, one per part.
        EXPECT_EQ(ZorvaTest::ReadBackCount() - nEncodedBefore, c.nParts);
        EXPECT_EQ(vTimes.size(), 3u);
        EXPECT_EQ(manager.GetNumberOfConnectedClients(), 0);
        const std::string dir = TempFolder();
        const std::vector<std::string> vOurs = WrittenFiles(*pObject, dir);
        for (const StoreSCP& peer : peers) ExpectReceived(peer, vOurs);
        RemoveFolder(dir);
    }
}

// Three clients in a session, one of whose peers goes: the send counts the two others
// and names the failure.
TEST(DcmtkPeer, AUserLevelSendWithOnePeerGone)
{
    StoreSCP peers[3];
    DcsClientManager manager;
    ErrorLog log;
    ASSERT_TRUE(StartThreePeers(peers, manager, {"+uf"}, {0, 0, 0}));
    ASSERT_EQ(manager.ConnectToServers(log), 3);
    ASSERT_EQ(manager.StartDicosSessions(DcsClient::enumSopCT, log), 3) << Joined(Errors(log));
    peers[1].peer.Stop();
    CT ct;
    CTTest::MakeValidCT(ct);
    CTTest::AddPatternSection(ct, 8, 8, 2, 10.0f);
    std::vector<ClientMetrics> vTimes;
    log.FreeMemory();
    EXPECT_EQ(ct.SendOverNetwork(manager, log, vTimes), 2);
    const std::vector<std::string> errors = Errors(log);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Failed sending data over network (1 of 3 files failed)") << Joined(errors);
    // The connections the caller opened to the two others stay.
    EXPECT_EQ(manager.GetNumberOfConnectedClients(), 2);
    manager.DisconnectFromServers();
}

// pydicom gives every frame of a JPEG lossless file a comment segment (valid JPEG that
// decodes to the same pixels, but bytes no encoder of the toolkit makes).
const char* const kCommentScript = R"PY(
import sys, pydicom
from pydicom.encaps import generate_pixel_data_frame, encapsulate
ds = pydicom.dcmread(sys.argv[1])
n = int(ds.NumberOfFrames)
frames = [f[:2] + b"\xff\xfe\x00\x0cas written" + f[2:] for f in generate_pixel_data_frame(ds.PixelData, n)]
ds.PixelData = encapsulate(frames)
ds.save_as(sys.argv[2])
)PY";

// For each frame of the received file: "=" when its bytes are those of the same frame
// of the sent file, "*" when not.
const char* const kFramesScript = R"PY(
import sys, pydicom
from pydicom.encaps import generate_pixel_data_frame
a = pydicom.dcmread(sys.argv[1]); b = pydicom.dcmread(sys.argv[2])
n = int(a.NumberOfFrames)
fa = list(generate_pixel_data_frame(a.PixelData, n)); fb = list(generate_pixel_data_frame(b.PixelData, n))
print(b.file_meta.TransferSyntaxUID, "".join("=" if x == y else "*" for x, y in zip(fa, fb)), len(fb))
)PY";

// A data set read from a JPEG lossless file goes out in that syntax with its frames as
// they stand in the file (storescp writes them bit for bit); a frame whose pixels were
// changed after the read is encoded again, and after the file changed every frame is.
TEST(DcmtkPeer, FramesReadFromAJpegFileGoOutAsRead)
{
    const std::string strFolder = TempFolder();
    ASSERT_FALSE(strFolder.empty());
    CTModule ct = AggregateTest::ValidCT();
    CTTypes::CTImage image = AggregateTest::CTImageOf<unsigned short>();
    image.SetImageInfo(64, 64, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    image.SetPixelData(AggregateTest::CTFrames<unsigned short>(64, 64, 3));
    ct.SetImage(image);
    const std::string strToolkit = strFolder + "/toolkit.dcs";
    const std::string strSent = strFolder + "/sent.dcs";
    ErrorLog writeLog;
    ASSERT_TRUE(ct.Write(Filename(strToolkit), DicosFile::enumLosslessJPEG, writeLog)) << Joined(Errors(writeLog));
    std::ofstream(strFolder + "/comment.py") << kCommentScript;
    std::ofstream(strFolder + "/frames.py") << kFramesScript;
    ASSERT_EQ(DcmtkPeerTest::Run("/usr/bin/python3 '" + strFolder + "/comment.py' '" + strToolkit + "' '" + strSent + "' 2>&1"), "");
    const std::string strReference = strFolder + "/reference.dcs";
    ASSERT_EQ(std::system(("cp '" + strSent + "' '" + strReference + "'").c_str()), 0);

    // Sends the manager to a bit-preserving storescp; the frame comparison of what it wrote.
    const auto sendAndCompare = [&](AttributeManager& manager) -> std::string {
        StoreSCP scp;
        if (!scp.Start({"+B"}) || !WaitListening(scp.nPort)) return "storescp did not start";
        DcsClient client;
        Configure(client, scp.nPort);
        if (!client.Store(manager)) return "not stored: " + Joined(Errors(client.GetErrorLog()));
        std::vector<std::string> vFiles;
        for (int i = 0; i < 100 && vFiles.empty(); ++i) {
            vFiles = FilesIn(scp.dir);
            if (vFiles.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (vFiles.size() != 1) return "no file received";
        return DcmtkPeerTest::Run("/usr/bin/python3 '" + strFolder + "/frames.py' '" + strReference + "' '" + vFiles[0] + "' 2>&1");
    };

    AttributeManager manager;
    ErrorLog readLog;
    ASSERT_TRUE(manager.ReadFile(Filename(strSent.c_str()), readLog, false)) << Joined(Errors(readLog));
    EXPECT_EQ(sendAndCompare(manager), "1.2.840.10008.1.2.4.70 === 3\n");

    // One pixel of the second frame changed: that frame alone is encoded again.
    AttributePixelData* pPixels = nullptr;
    ASSERT_TRUE(manager.FindAttribute(pPixels) && pPixels != nullptr && pPixels->GetUnsigned16() != nullptr);
    unsigned short* pFrame = pPixels->GetUnsigned16()->GetSlice(1)->GetBuffer();
    pFrame[5] = static_cast<unsigned short>(pFrame[5] ^ 1);
    EXPECT_EQ(sendAndCompare(manager), "1.2.840.10008.1.2.4.70 =*= 3\n");

    // A copy sends the frames as read too; once the file holds other bytes, none is.
    pFrame[5] = static_cast<unsigned short>(pFrame[5] ^ 1);
    AttributeManager copy(manager);
    EXPECT_EQ(sendAndCompare(copy), "1.2.840.10008.1.2.4.70 === 3\n");
    ASSERT_EQ(std::rename(strToolkit.c_str(), strSent.c_str()), 0);
    EXPECT_EQ(sendAndCompare(copy), "1.2.840.10008.1.2.4.70 *** 3\n");
    EXPECT_EQ(std::system(("rm -rf '" + strFolder + "'").c_str()), 0);
}

}  // namespace DcmtkPeerTest

namespace DcmtkPeerTest {

// Frames encoded while the PDUs leave (several codec threads, PDUs of 4 KiB) reach a
// bit-preserving storescp as the toolkit's own file holds them.
TEST(DcmtkPeer, FramesEncodedWhileSentAsAFileHoldsThem)
{
    const std::string strFolder = TempFolder();
    ASSERT_FALSE(strFolder.empty());
    CTModule ct = AggregateTest::ValidCT();
    CTTypes::CTImage image = AggregateTest::CTImageOf<unsigned short>();
    image.SetImageInfo(128, 128, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    image.SetPixelData(AggregateTest::CTFrames<unsigned short>(128, 128, 3));
    ct.SetImage(image);
    const std::string strToolkit = strFolder + "/toolkit.dcs";
    ErrorLog writeLog;
    ASSERT_TRUE(ct.Write(Filename(strToolkit), DicosFile::enumLosslessJPEG, writeLog)) << Joined(Errors(writeLog));
    std::ofstream(strFolder + "/frames.py") << kFramesScript;
    StoreSCP scp;
    ASSERT_TRUE(scp.Start({"+B", "--max-pdu", "4096"}) && WaitListening(scp.nPort));
    const unsigned nThreads = GetCodecThreadCountSetting();
    SetCodecThreadCount(4);
    DcsClient client;
    Configure(client, scp.nPort);
    ErrorLog log;
    const bool bStored = client.Store(ct, log);
    SetCodecThreadCount(nThreads);
    ASSERT_TRUE(bStored) << Joined(Errors(log));
    std::vector<std::string> vFiles;
    for (int i = 0; i < 100 && vFiles.empty(); ++i) {
        vFiles = FilesIn(scp.dir);
        if (vFiles.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(vFiles.size(), 1u);
    const std::string strScript = "/usr/bin/python3 '" + strFolder + "/frames.py' ";
    EXPECT_EQ(DcmtkPeerTest::Run(strScript + "'" + strToolkit + "' '" + vFiles[0] + "' 2>&1"),
              "1.2.840.10008.1.2.4.70 === 3\n");
    EXPECT_EQ(std::system(("rm -rf '" + strFolder + "'").c_str()), 0);
}

}  // namespace DcmtkPeerTest
