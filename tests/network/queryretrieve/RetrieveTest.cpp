// C-GET and C-MOVE on the server over a folder written by the user-level writers:
// DCMTK's getscu and movescu retrieve files that pydicom reads equal to the served
// ones; an unknown destination is refused; dcmqrscp moves its stored files to the
// server, which delivers them like any store.
#include <fstream>

#include "QRTestSupport.h"

namespace QRRetrieveTest {

using namespace QRTest;

// getscu's command line and what it retrieved into a new folder.
ToolResult Getscu(int32_t nPort, const char* pModel, const std::vector<std::string>& vKeys, std::string& strOut,
                  const std::vector<std::string>& vExtra = {})
{
    strOut = ServerTest::TempFolder();
    std::vector<std::string> vArgs = {"getscu", "-v", "-to", "20", pModel, "-aet", "GETTER", "-aec", "ZORVAQR",
                                      "-od", strOut};
    vArgs.insert(vArgs.end(), vExtra.begin(), vExtra.end());
    for (const std::string& strKey : vKeys) {
        vArgs.push_back("-k");
        vArgs.push_back(strKey);
    }
    vArgs.push_back("127.0.0.1");
    vArgs.push_back(std::to_string(nPort));
    return RunTool(vArgs, 60);
}

TEST(QueryRetrieveGet, GetscuRetrievesEachLevelEqualToTheFolder)
{
    QRServer qr;
    ASSERT_TRUE(qr.server.IncludeSopClassUID(DcsUniqueIdentifier(kDicomCTClass)));
    ASSERT_TRUE(qr.Serve(DicomClassFolder()));
    struct Case {
        const char* pName;
        const char* pModel;
        std::vector<std::string> vKeys;
        std::vector<std::string> vExpected;
        std::vector<std::string> vExtra;
    };
    const std::vector<Case> cases = {
        {"patient", "-P", {"QueryRetrieveLevel=PATIENT", "PatientID=BAG1"}, {Uid(".1.1.1"), Uid(".1.1.2"), Uid(".1.2.1")}, {}},
        {"study", "-S", {"QueryRetrieveLevel=STUDY", std::string("StudyInstanceUID=") + Uid(".2")}, {Uid(".2.1.1")}, {}},
        {"series", "-S",
         {"QueryRetrieveLevel=SERIES", std::string("StudyInstanceUID=") + Uid(".1"),
          std::string("SeriesInstanceUID=") + Uid(".1.1")},
         {Uid(".1.1.1"), Uid(".1.1.2")}, {}},
        {"image", "-S", {"QueryRetrieveLevel=IMAGE", "InstanceNumber=3"}, {Uid(".1.2.1")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        std::string strOut;
        const ToolResult tool = Getscu(qr.nPort, c.pModel, c.vKeys, strOut, c.vExtra);
        EXPECT_EQ(tool.nExit, 0) << tool.strOutput;
        std::string strExpected;
        for (const std::string& s : c.vExpected) strExpected += s + "\n";
        EXPECT_EQ(InstancesIn(strOut), strExpected) << tool.strOutput << ServerTest::ServerLog(qr.server);
        std::string strCompare;
        EXPECT_TRUE(RetrievedEqualServed(strOut, DicomClassFolder(), strCompare)) << strCompare;
        EXPECT_TRUE(Contains(tool.strOutput, "Received C-GET Response (Success)")) << tool.strOutput;
        EXPECT_TRUE(Contains(tool.strOutput, "Number of Completed Suboperations : " +
                                                 std::to_string(c.vExpected.size())))
            << tool.strOutput;
    }
}

TEST(QueryRetrieveGet, AClassTheRequesterTakesNoSCPRoleForFailsItsSubOperation)
{
    // getscu proposes no DICOS class: every sub-operation over the DICOS files fails.
    QRServer qr;
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    std::string strOut;
    const ToolResult tool = Getscu(qr.nPort, "-P", {"QueryRetrieveLevel=PATIENT", "PatientID=BAG1"}, strOut);
    EXPECT_TRUE(Contains(tool.strOutput, "Received C-GET Response (Refused: OutOfResourcesSubOperations)"))
        << tool.strOutput;
    EXPECT_TRUE(Contains(tool.strOutput, "Number of Failed Suboperations    : 3")) << tool.strOutput;
    EXPECT_FALSE(Contains(tool.strOutput, "Release Failed")) << tool.strOutput;
    EXPECT_EQ(InstancesIn(strOut), "\n");
}

TEST(QueryRetrieveMove, MovescuToLoopbackStorescpAndToAnUnknownDestination)
{
    Storescp storescp;
    ASSERT_TRUE(storescp.Start());
    const int32_t nStorePort = storescp.nPort;
    const std::string strStore = storescp.strFolder;

    QRServer qr;
    ASSERT_TRUE(qr.server.AddMoveDestination(DcsApplicationEntity("STORESCP"), DcsString("127.0.0.1"), nStorePort));
    EXPECT_FALSE(qr.server.AddMoveDestination(DcsApplicationEntity("BAD"), DcsString(""), nStorePort));
    EXPECT_FALSE(qr.server.AddMoveDestination(DcsApplicationEntity("BAD"), DcsString("127.0.0.1"), 0));
    ASSERT_TRUE(qr.Serve(ServedFolder()));

    ToolResult tool = RunTool({"movescu", "-v", "-to", "20", "-S", "-aet", "MOVER", "-aec", "ZORVAQR", "-aem",
                               "STORESCP", "-k", "QueryRetrieveLevel=STUDY", "-k",
                               std::string("StudyInstanceUID=") + Uid(".1"), "127.0.0.1", qr.Port()},
                              60);
    EXPECT_EQ(tool.nExit, 0) << tool.strOutput;
    EXPECT_TRUE(Contains(tool.strOutput, "Received Final Move Response (Success)")) << tool.strOutput;
    EXPECT_EQ(InstancesIn(strStore), std::string(Uid(".1.1.1")) + "\n" + Uid(".1.1.2") + "\n" + Uid(".1.2.1") + "\n")
        << tool.strOutput << ServerTest::ServerLog(qr.server);
    std::string strCompare;
    EXPECT_TRUE(RetrievedEqualServed(strStore, ServedFolder(), strCompare)) << strCompare;

    // An IMAGE move by SOP Instance UID moves that image alone.
    RunTool({"sh", "-c", "rm -f '" + strStore + "'/*"});
    tool = RunTool({"movescu", "-v", "-to", "20", "-S", "-aet", "MOVER", "-aec", "ZORVAQR", "-aem", "STORESCP", "-k",
                    "QueryRetrieveLevel=IMAGE", "-k", "StudyInstanceUID=" + Uid(".1"), "-k",
                    "SeriesInstanceUID=" + Uid(".1.1"), "-k", "SOPInstanceUID=" + Uid(".1.1.2"), "127.0.0.1",
                    qr.Port()},
                   60);
    EXPECT_TRUE(Contains(tool.strOutput, "Received Final Move Response (Success)")) << tool.strOutput;
    EXPECT_EQ(InstancesIn(strStore), Uid(".1.1.2") + "\n") << tool.strOutput;

    // A destination the server does not know: refused, nothing sent anywhere.
    tool = RunTool({"movescu", "-v", "-to", "20", "-S", "-aet", "MOVER", "-aec", "ZORVAQR", "-aem", "ELSEWHERE", "-k",
                    "QueryRetrieveLevel=STUDY", "-k", std::string("StudyInstanceUID=") + Uid(".2"), "127.0.0.1",
                    qr.Port()},
                   60);
    EXPECT_TRUE(Contains(tool.strOutput, "(Refused: MoveDestinationUnknown)")) << tool.strOutput;
    EXPECT_FALSE(Contains(InstancesIn(strStore), Uid(".2.1.1")));
}

TEST(QueryRetrieveMove, DcmqrscpMovesStoredFilesToTheServer)
{
    // dcmqrscp's database holds two of the served files (with a class it proposes).
    const std::string strFolder = ServerTest::TempFolder();
    const std::string strDb = strFolder + "/db";
    mkdir(strDb.c_str(), 0700);
    ASSERT_EQ(std::system(("cp " + DicomClassFolder() + "/bag1_a1.dcs " + DicomClassFolder() + "/bag1_a2.dcs " + strFolder +
                           "/ && dcmqridx " + strDb + " " + strFolder + "/bag1_a1.dcs " + strFolder +
                           "/bag1_a2.dcs >/dev/null 2>&1")
                              .c_str()),
              0);
    QRServer qr;
    ASSERT_TRUE(qr.server.IncludeSopClassUID(DcsUniqueIdentifier(kDicomCTClass)));
    ASSERT_TRUE(qr.Start());
    const int32_t nPort = FreeLoopbackPort();
    ASSERT_GT(nPort, 0);
    const std::string strConfig = strFolder + "/dcmqrscp.cfg";
    {
        std::ofstream cfg(strConfig);
        cfg << "NetworkTCPPort = " << nPort << "\nMaxPDUSize = 16384\nMaxAssociations = 4\n"
            << "HostTable BEGIN\nzorva = (ZORVASTORE, 127.0.0.1, " << qr.nPort << ")\nHostTable END\n"
            << "VendorTable BEGIN\nVendorTable END\n"
            << "AETable BEGIN\nARCHIVE " << strDb << " RW (100, 64mb) ANY\nAETable END\n";
    }
    PDUTest::Peer dcmqrscp;
    ASSERT_TRUE(dcmqrscp.Start({"sh", "-c", "exec dcmqrscp -d -c " + strConfig + " " + std::to_string(nPort) + " > " + strFolder + "/qrscp.log 2>&1"}));
    ASSERT_TRUE(WaitListening(nPort));
    const ToolResult tool = RunTool({"movescu", "-v", "-to", "20", "-P", "-aet", "MOVER", "-aec", "ARCHIVE", "-aem",
                                     "ZORVASTORE", "-k", "QueryRetrieveLevel=PATIENT", "-k", "PatientID=BAG1",
                                     "127.0.0.1", std::to_string(nPort)},
                                    60);
    EXPECT_EQ(tool.nExit, 0) << tool.strOutput;
    EXPECT_TRUE(Contains(tool.strOutput, "Received Final Move Response (Success)")) << tool.strOutput;
    ASSERT_TRUE(qr.receiver.WaitFor("file", 2)) << ServerTest::ServerLog(qr.server) << ServerTest::ReadText(strFolder + "/qrscp.log");
    std::set<std::string> received;
    for (const ServerTest::Delivery& d : qr.receiver.Of("file")) {
        DcsString strUID;
        d.pManager->GetSopInstanceUID(strUID);
        received.insert(ServerTest::Text(strUID));
    }
    EXPECT_EQ(received, (std::set<std::string>{Uid(".1.1.1"), Uid(".1.1.2")}));
    dcmqrscp.Stop();
}

}  // namespace QRRetrieveTest
