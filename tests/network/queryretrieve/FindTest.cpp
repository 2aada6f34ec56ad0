// C-FIND on the server over a folder written by the user-level writers, answered to
// DCMTK's findscu: each level of each model, wildcard, range and UID-list keys, a
// cancel, a level the model lacks, and a server without a folder.
#include "QRTestSupport.h"

namespace QRFindTest {

using namespace QRTest;

// What findscu got: per pending response "level|retrieve AE|value of the key tag",
// sorted, and the exit code and output.
struct FindResult {
    std::vector<std::string> vAnswers;
    int nExit = -1;
    std::string strLog;
};

FindResult Findscu(int32_t nPort, const std::string& strModel, const std::vector<std::string>& vKeys,
                   const std::string& strTag, const std::vector<std::string>& vExtra = {})
{
    FindResult result;
    const std::string strOut = ServerTest::TempFolder();
    std::vector<std::string> vArgs = {"findscu", "-v", "-to", "20", strModel, "-aet", "FINDER", "-aec", "ZORVAQR", "-X",
                                      "-od", strOut};
    for (const std::string& strKey : vKeys) {
        vArgs.push_back("-k");
        vArgs.push_back(strKey);
    }
    vArgs.insert(vArgs.end(), vExtra.begin(), vExtra.end());
    vArgs.push_back("127.0.0.1");
    vArgs.push_back(std::to_string(nPort));
    const ToolResult tool = RunTool(vArgs, 60);
    result.nExit = tool.nExit;
    result.strLog = tool.strOutput;
    std::string strOutput;
    ServerTest::Python("import pydicom, os\n"
                       "out = []\n"
                       "for f in sorted(os.listdir('" + strOut + "')):\n"
                       "    ds = pydicom.dcmread(os.path.join('" + strOut + "', f))\n"
                       "    out.append('%s|%s|%s' % (ds.QueryRetrieveLevel, ds.get('RetrieveAETitle', ''), "
                       "ds.get('" + strTag + "', '-')))\n"
                       "print('\\n'.join(sorted(out)))\n",
                       &strOutput);
    std::string strLine;
    for (char c : strOutput) {
        if (c == '\n') {
            if (!strLine.empty()) result.vAnswers.push_back(strLine);
            strLine.clear();
        } else {
            strLine.push_back(c);
        }
    }
    if (!strLine.empty()) result.vAnswers.push_back(strLine);
    return result;
}

TEST(QueryRetrieveFind, EachLevelAndKindOfKeyGivesTheFolderMatches)
{
    QRServer qr;
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    struct Case {
        const char* pName;
        const char* pModel;
        std::vector<std::string> vKeys;
        const char* pTag;
        std::vector<std::string> vExpected;
    };
    const std::string s1 = Uid(".1");
    const std::string s2 = Uid(".2");
    const std::vector<Case> cases = {
        {"patient, universal", "-P", {"QueryRetrieveLevel=PATIENT", "PatientID"}, "PatientID",
         {"PATIENT|ZORVAQR|BAG1", "PATIENT|ZORVAQR|BAG2"}},
        {"patient, wildcard", "-P", {"QueryRetrieveLevel=PATIENT", "PatientID=*G2"}, "PatientID",
         {"PATIENT|ZORVAQR|BAG2"}},
        {"patient, no match", "-P", {"QueryRetrieveLevel=PATIENT", "PatientID=NOBAG?"}, "PatientID", {}},
        {"study, date range", "-S", {"QueryRetrieveLevel=STUDY", "StudyDate=20260201-20260401", "StudyInstanceUID"},
         "StudyInstanceUID", {"STUDY|ZORVAQR|" + s2}},
        {"study, open range", "-S", {"QueryRetrieveLevel=STUDY", "StudyDate=-20260101", "StudyInstanceUID"},
         "StudyInstanceUID", {"STUDY|ZORVAQR|" + s1}},
        {"study, UID list", "-S", {"QueryRetrieveLevel=STUDY", "StudyInstanceUID=" + s1 + "\\" + s2},
         "StudyInstanceUID", {"STUDY|ZORVAQR|" + s1, "STUDY|ZORVAQR|" + s2}},
        {"study under patient root", "-P", {"QueryRetrieveLevel=STUDY", "PatientID=BAG1", "StudyInstanceUID"},
         "StudyInstanceUID", {"STUDY|ZORVAQR|" + s1}},
        {"study, patient/study only", "-O", {"QueryRetrieveLevel=STUDY", "StudyInstanceUID"}, "StudyInstanceUID",
         {"STUDY|ZORVAQR|" + s1, "STUDY|ZORVAQR|" + s2}},
        {"series", "-S", {"QueryRetrieveLevel=SERIES", "StudyInstanceUID=" + s1, "SeriesInstanceUID"},
         "SeriesInstanceUID", {"SERIES|ZORVAQR|" + std::string(Uid(".1.1")), "SERIES|ZORVAQR|" + std::string(Uid(".1.2"))}},
        {"image, instance number", "-S", {"QueryRetrieveLevel=IMAGE", "InstanceNumber=2"}, "InstanceNumber",
         {"IMAGE|ZORVAQR|2"}},
        {"image, SOP Instance UID list", "-S",
         {"QueryRetrieveLevel=IMAGE", "SOPInstanceUID=" + Uid(".1.1.2") + "\\" + Uid(".2.1.1")}, "SOPInstanceUID",
         {"IMAGE|ZORVAQR|" + Uid(".1.1.2"), "IMAGE|ZORVAQR|" + Uid(".2.1.1")}},
        {"image, all", "-P", {"QueryRetrieveLevel=IMAGE", "InstanceNumber"}, "InstanceNumber",
         {"IMAGE|ZORVAQR|1", "IMAGE|ZORVAQR|2", "IMAGE|ZORVAQR|3", "IMAGE|ZORVAQR|4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const FindResult result = Findscu(qr.nPort, c.pModel, c.vKeys, c.pTag);
        EXPECT_EQ(result.nExit, 0) << result.strLog;
        EXPECT_EQ(result.vAnswers, c.vExpected) << result.strLog << ServerTest::ServerLog(qr.server);
    }
}

TEST(QueryRetrieveFind, SubfoldersOnlyWhenAsked)
{
    QRServer qr;
    ASSERT_TRUE(qr.Serve(ServedFolder(), false));
    const FindResult result = Findscu(qr.nPort, "-P", {"QueryRetrieveLevel=PATIENT", "PatientID"}, "PatientID");
    EXPECT_EQ(result.vAnswers, std::vector<std::string>{"PATIENT|ZORVAQR|BAG1"}) << result.strLog;
}

TEST(QueryRetrieveFind, RefusalsAndCancel)
{
    QRServer qr;
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    // A level the model lacks, and no level.
    FindResult result = Findscu(qr.nPort, "-O", {"QueryRetrieveLevel=SERIES", "SeriesInstanceUID"}, "SeriesInstanceUID");
    EXPECT_TRUE(result.vAnswers.empty());
    EXPECT_TRUE(Contains(result.strLog, "Final Find Response (Error: DataSetDoesNotMatchSOPClass)")) << result.strLog;
    result = Findscu(qr.nPort, "-S", {"StudyInstanceUID"}, "StudyInstanceUID");
    EXPECT_TRUE(Contains(result.strLog, "Final Find Response (Error: DataSetDoesNotMatchSOPClass)")) << result.strLog;

    // findscu's cancel after the first response: the exchange ends cleanly, with a
    // cancel status when the cancel came before the last match was sent. (That it
    // stops the answers is shown without a race by the harness in BoundsTest.)
    result = Findscu(qr.nPort, "-S", {"QueryRetrieveLevel=IMAGE", "InstanceNumber"}, "InstanceNumber",
                     {"--cancel", "1"});
    EXPECT_EQ(result.nExit, 0) << result.strLog;
    EXPECT_TRUE(Contains(result.strLog, "Sending Cancel Request")) << result.strLog;
    EXPECT_TRUE(Contains(result.strLog, "Final Find Response (Cancel") ||
                (Contains(result.strLog, "Final Find Response (Success)") && result.vAnswers.size() == 4u))
        << result.strLog;

    // More matches than the cap: 0xA700 and no pending response.
    ASSERT_TRUE(qr.server.SetMaximumNumberOfMatches(3));
    result = Findscu(qr.nPort, "-S", {"QueryRetrieveLevel=IMAGE", "InstanceNumber"}, "InstanceNumber");
    EXPECT_TRUE(result.vAnswers.empty()) << result.strLog;
    EXPECT_TRUE(Contains(result.strLog, "Final Find Response (Refused: OutOfResources)")) << result.strLog;
}

TEST(QueryRetrieveFind, NoFolderExposesNothing)
{
    QRServer qr;
    ASSERT_TRUE(qr.Serve(ServedFolder()));
    qr.server.ClearQueryRetrieveFolder();
    const FindResult result = Findscu(qr.nPort, "-S", {"QueryRetrieveLevel=STUDY", "StudyInstanceUID"}, "StudyInstanceUID");
    EXPECT_NE(result.nExit, 0);
    EXPECT_TRUE(result.vAnswers.empty());
    EXPECT_TRUE(Contains(result.strLog, "No Acceptable Presentation Contexts") ||
                Contains(result.strLog, "abstract syntax not supported"))
        << result.strLog;
    EXPECT_FALSE(qr.server.SetQueryRetrieveFolder(DcsString(""), true));
    EXPECT_FALSE(qr.server.SetMaximumNumberOfMatches(0));
    EXPECT_EQ(qr.server.GetMaximumNumberOfMatches(), 10000u);
}

}  // namespace QRFindTest
