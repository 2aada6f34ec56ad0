// Helpers of the query/retrieve tests: a folder of CT files written by the user-level
// writer, a server serving it on 127.0.0.1, DCMTK peers on free loopback ports and
// pydicom comparing retrieved files with the served ones.
#ifndef ZORVA_TESTS_NETWORK_QUERYRETRIEVE_QRTESTSUPPORT_H
#define ZORVA_TESTS_NETWORK_QUERYRETRIEVE_QRTESTSUPPORT_H

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../../userapi/ct/CTTestUtil.h"
#include "../protocol/PeerProcess.h"
#include "../server/ServerTestSupport.h"

namespace QRTest {

using namespace ZORVA;
using namespace ZORVA::Network;
using ServerTest::Contains;
using ServerTest::RunTool;
using ServerTest::ToolResult;

// One instance of the served folder.
struct Served {
    std::string strFile;  // relative to the folder
    std::string strOOI;
    std::string strScan;
    std::string strSeries;
    std::string strInstance;
    int nNumber;
    std::string strDate;
};

inline std::string Uid(const std::string& strSuffix) { return "1.2.826.0.1.3680043.2.1125.90" + strSuffix; }

// A CT of one section of nSize x nSize x 2 slices, written by the user-level writer.
inline bool WriteServedCT(const std::string& strFolder, const Served& served, uint32_t nSize = 4,
                          DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit)
{
    CT ct;
    CTTest::MakeValidCT(ct);
    ct.SetOOIID(DcsLongString(served.strOOI.c_str()));
    ct.SetScanInstanceUID(DcsUniqueIdentifier(served.strScan.c_str()));
    ct.SetSeriesInstanceUID(DcsUniqueIdentifier(served.strSeries.c_str()));
    ct.SetSopInstanceUID(DcsUniqueIdentifier(served.strInstance.c_str()));
    ct.SetInstanceNumber(served.nNumber);
    ct.SetScanStartDateAndTime(DcsDate(served.strDate.c_str()), DcsTime("101000"));
    if (CTTest::AddPatternSection(ct, nSize, nSize, 2, 0.0f, static_cast<uint32_t>(served.nNumber) * 7) == nullptr) {
        return false;
    }
    const std::string strPath = strFolder + "/" + served.strFile;
    const size_t nSlash = strPath.rfind('/');
    mkdir(strPath.substr(0, nSlash).c_str(), 0700);
    ErrorLog errorlog;
    const bool bWritten = ct.Write(Filename(strPath), errorlog, nSyntax);
    EXPECT_TRUE(bWritten) << ServerTest::Text(errorlog.GetErrorLog());
    return bWritten;
}

// The folder most tests serve: two objects of inspection, BAG1 with one scan of two
// series (two instances and one), BAG2 (in a subfolder) with one scan of one series.
inline const std::vector<Served>& ServedInstances()
{
    static const std::vector<Served> v = {
        {"bag1_a1.dcs", "BAG1", Uid(".1"), Uid(".1.1"), Uid(".1.1.1"), 1, "20260101"},
        {"bag1_a2.dcs", "BAG1", Uid(".1"), Uid(".1.1"), Uid(".1.1.2"), 2, "20260101"},
        {"bag1_b1.dcs", "BAG1", Uid(".1"), Uid(".1.2"), Uid(".1.2.1"), 3, "20260101"},
        {"sub/bag2_c1.dcs", "BAG2", Uid(".2"), Uid(".2.1"), Uid(".2.1.1"), 4, "20260301"}};
    return v;
}

inline const std::string& ServedFolder()
{
    static const std::string s = [] {
        const std::string strFolder = ServerTest::TempFolder();
        for (const Served& served : ServedInstances()) WriteServedCT(strFolder, served);
        return strFolder;
    }();
    return s;
}

// DCMTK's getscu and dcmqrscp propose only the storage classes of their own list,
// which has no DICOS class: the served files with the SOP Class UID changed by
// dcmodify to CT Image Storage, which the server then includes.
const char* const kDicomCTClass = "1.2.840.10008.5.1.4.1.1.2";

inline const std::string& DicomClassFolder()
{
    static const std::string s = [] {
        const std::string strFolder = ServerTest::TempFolder();
        const std::string strCommand = "cp -r " + ServedFolder() + "/. " + strFolder + "/ && find " + strFolder +
                                       " -name '*.dcs' -exec dcmodify -nb -m '(0008,0016)=" + kDicomCTClass +
                                       "' {} + >/dev/null 2>&1";
        EXPECT_EQ(std::system(strCommand.c_str()), 0);
        return strFolder;
    }();
    return s;
}

// A free port on 127.0.0.1.
inline int32_t FreeLoopbackPort()
{
    Socket probe;
    probe.SetLocalBindAddress("127.0.0.1");
    if (!probe.BindAndListen(0)) return 0;
    const int32_t nPort = probe.GetLocalPort();
    probe.Close(1000);
    return nPort;
}

// Waits until something listens on the port (about 5 s at most).
inline bool WaitListening(int32_t nPort)
{
    for (int i = 0; i < 100; ++i) {
        Socket probe;
        if (probe.Connect("127.0.0.1", nPort, false, 200)) return true;
        usleep(50000);
    }
    return false;
}

// The server serving a folder as "ZORVAQR".
struct QRServer : ServerTest::RunningServer {
    bool Serve(const std::string& strFolder, bool bSubfolders = true)
    {
        return server.SetApplicationName(DcsApplicationEntity("ZORVAQR")) &&
               server.SetQueryRetrieveFolder(DcsString(strFolder.c_str()), bSubfolders) && Start();
    }
};

// The SOP Instance UIDs of the files in a folder (pydicom), sorted, one per line.
inline std::string InstancesIn(const std::string& strFolder)
{
    std::string strOutput;
    ServerTest::Python("import pydicom, os, sys\n"
                       "uids = []\n"
                       "for root, dirs, files in os.walk('" + strFolder + "'):\n"
                       "    for f in files:\n"
                       "        uids.append(str(pydicom.dcmread(os.path.join(root, f)).SOPInstanceUID))\n"
                       "print('\\n'.join(sorted(uids)))\n",
                       &strOutput);
    return strOutput;
}

// Whether every file of the retrieved folder reads (pydicom) equal, data set and
// pixel data, to the served file of the same SOP Instance UID; the output names the
// differences.
inline bool RetrievedEqualServed(const std::string& strRetrieved, const std::string& strServed, std::string& strOut)
{
    return ServerTest::Python("import pydicom, os, sys\n"
                              "served = {}\n"
                              "for root, dirs, files in os.walk('" + strServed + "'):\n"
                              "    for f in files:\n"
                              "        ds = pydicom.dcmread(os.path.join(root, f))\n"
                              "        served[str(ds.SOPInstanceUID)] = ds\n"
                              "n = 0\n"
                              "for root, dirs, files in os.walk('" + strRetrieved + "'):\n"
                              "    for f in files:\n"
                              "        ds = pydicom.dcmread(os.path.join(root, f))\n"
                              "        ref = served[str(ds.SOPInstanceUID)]\n"
                              "        if ds != ref or ds.PixelData != ref.PixelData:\n"
                              "            print('differs', ds.SOPInstanceUID); sys.exit(1)\n"
                              "        n += 1\n"
                              "print(n, 'equal')\n"
                              "sys.exit(0 if n > 0 else 1)\n",
                              &strOut);
}

}  // namespace QRTest

#endif  // ZORVA_TESTS_NETWORK_QUERYRETRIEVE_QRTESTSUPPORT_H
