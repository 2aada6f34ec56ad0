// Helpers of the query/retrieve tests: a folder of CT files written by the user-level
// writer, a server serving it on 127.0.0.1, DCMTK peers on free loopback ports and
// pydicom comparing retrieved files with the served ones.
#ifndef ZORVA_TESTS_NETWORK_QUERYRETRIEVE_QRTESTSUPPORT_H
#define ZORVA_TESTS_NETWORK_QUERYRETRIEVE_QRTESTSUPPORT_H

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "network/protocol/MessageAssembler.h"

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

// DCMTK's storescp as "STORESCP" on a free loopback port, storing into a new folder
// any class it is sent.
struct Storescp {
    PDUTest::Peer peer;
    int32_t nPort = 0;
    std::string strFolder;

    bool Start()
    {
        nPort = FreeLoopbackPort();
        strFolder = ServerTest::TempFolder();
        return nPort > 0 &&
               peer.Start({"storescp", "-pm", "-aet", "STORESCP", "-od", strFolder, std::to_string(nPort)}) &&
               WaitListening(nPort);
    }
};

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

// ---- A query/retrieve requester built from the protocol classes ------------------------

const char* const kStudyRootFind = "1.2.840.10008.5.1.4.1.2.2.1";
const char* const kStudyRootMove = "1.2.840.10008.5.1.4.1.2.2.2";
const char* const kStudyRootGet = "1.2.840.10008.5.1.4.1.2.2.3";
const char* const kDicosCTClass = "1.2.840.10008.5.1.4.1.1.501.1";

// An identifier (explicit VR little endian) of the level and the keys (tag, VR, value).
struct Key {
    uint16_t nGroup;
    uint16_t nElement;
    const char* pVR;
    std::string strValue;
};
inline ServerTest::Bytes Identifier(const std::string& strLevel, const std::vector<Key>& vKeys)
{
    ServerTest::Bytes v;
    ServerTest::AddElement(v, 0x0008, 0x0052, "CS", strLevel);
    for (const Key& key : vKeys) ServerTest::AddElement(v, key.nGroup, key.nElement, key.pVR, key.strValue);
    return v;
}

// What a retrieve brought: the responses' statuses, the final counts, the stores.
struct Outcome {
    std::vector<uint16_t> vStatuses;  // every response, the final one last
    uint16_t nRemaining = 0;
    uint16_t nCompleted = 0;
    uint16_t nFailed = 0;
    uint16_t nWarning = 0;
    std::vector<std::string> vStored;  // SOP Instance UIDs of the C-STORE-RQs (C-GET)
    std::vector<std::string> vData;    // their data sets (QRClient::KeepData)
    bool bFailedList = false;          // the final response carried a data set
    uint16_t Final() const { return vStatuses.empty() ? 0 : vStatuses.back(); }
};

class QRClient {
public:
    // An association for the classes (contexts 1, 3, ...; explicit VR little endian),
    // taking the SCP role for the storage classes in vSCP.
    bool Open(int32_t nPort, const std::vector<std::string>& vClasses, const std::vector<std::string>& vSCP = {},
              const char* pStoreSyntax = ServerTest::kExplicitLittle)
    {
        if (!m_peer.Connect(nPort)) return false;
        RequestAssociatePDU request{DcsUniqueIdentifier("1.2.840.10008.3.1.1.1")};
        request.SetCallingApplicationEntity(DcsApplicationEntity("REQUESTER"));
        request.SetCalledApplicationEntity(DcsApplicationEntity("ZORVAQR"));
        request.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.5"));
        request.SetMaximumLength(16384);
        Array1D<DcsUniqueIdentifier> vSyntaxes(1);
        vSyntaxes[0] = ServerTest::kExplicitLittle;
        uint8_t nID = 1;
        std::vector<std::string> vAll = vClasses;
        vAll.insert(vAll.end(), vSCP.begin(), vSCP.end());
        Array1D<DcsUniqueIdentifier> vStoreSyntaxes(1);
        vStoreSyntaxes[0] = pStoreSyntax;
        for (size_t i = 0; i < vAll.size(); ++i) {
            const std::string& strClass = vAll[i];
            request.AddPresentationContext(nID, DcsUniqueIdentifier(strClass.c_str()),
                                           i < vClasses.size() ? vSyntaxes : vStoreSyntaxes);
            m_contexts.insert(nID);
            nID = static_cast<uint8_t>(nID + 2);
        }
        for (const std::string& strClass : vSCP) request.AddRoleSelection(DcsUniqueIdentifier(strClass.c_str()), 0, 1);
        ServerTest::Bytes body;
        if (!m_peer.SendPDU(request) || m_peer.Receive(body) != PDUBase::enumPDUAssociateAC) return false;
        m_assembler.SetAcceptedContexts(m_contexts);
        return true;
    }
    bool Send(const CommandFragmentItemBase& command, const ServerTest::Bytes* pData)
    {
        PDataTF pdu;
        if (pData == nullptr) {
            if (!pdu.AddCommand(command)) return false;
        } else {
            MemoryFile data;
            data.OpenReadingWriting("identifier");
            if (!pData->empty()) data.Write(static_cast<const void*>(pData->data()), pData->size());
            if (!pdu.AddMessage(command, data)) return false;
        }
        return m_peer.SendPDU(pdu);
    }
    // The next whole message within nMs.
    bool Next(std::unique_ptr<CommandFragmentItemBase>& pCommand, MemoryBuffer& data, int nMs = 20000)
    {
        while (true) {
            ServerTest::Bytes body;
            if (m_peer.Receive(body, nMs) != PDUBase::enumPDUDataTF) return false;
            ErrorLog errorlog;
            if (!m_assembler.AddBody(body.data(), body.size(), errorlog)) return false;
            uint8_t nContext = 0;
            if (m_assembler.IsComplete()) return m_assembler.TakeMessage(pCommand, nContext, data) && pCommand;
        }
    }
    void Cancel(uint16_t nMessageID, uint8_t nContext)
    {
        CCancelRQ cancel;
        cancel.SetMessageIDBeingRespondedTo(nMessageID);
        cancel.SetPresentationContextID(nContext);
        Send(cancel, nullptr);
    }
    // A C-FIND, C-GET or C-MOVE of the identifier on the context; with nCancelAfter >= 0
    // a C-CANCEL follows that many pending responses (0: at once with the request).
    // C-STOREs of a C-GET are answered with success (their data dropped) unless
    // nAbortAtStore says to abort at that store (1 the first).
    bool Request(uint16_t nField, uint8_t nContext, const char* pClass, const ServerTest::Bytes& identifier,
                 Outcome& outcome, int nCancelAfter = -1, const char* pDestination = "STORESCP", int nAbortAtStore = 0)
    {
        std::unique_ptr<CommandFragmentItemBase> pRequest;
        if (nField == CommandFragmentItemBase::enumCFindRQ) {
            pRequest.reset(new CFindRQ());
        } else if (nField == CommandFragmentItemBase::enumCGetRQ) {
            pRequest.reset(new CGetRQ());
        } else {
            auto* pMove = new CMoveRQ();
            pMove->SetMoveDestination(DcsApplicationEntity(pDestination));
            pRequest.reset(pMove);
        }
        const uint16_t nID = ++m_nMessageID;
        pRequest->SetAffectedSopClassUID(DcsUniqueIdentifier(pClass));
        pRequest->SetMessageID(nID);
        pRequest->SetNumber(CommandFragmentItemBase::enumPriority, 0);
        pRequest->SetPresentationContextID(nContext);
        if (!Send(*pRequest, &identifier)) return false;
        if (nCancelAfter == 0) Cancel(nID, nContext);
        int nPending = 0;
        for (int i = 0; i < 100000; ++i) {
            std::unique_ptr<CommandFragmentItemBase> pCommand;
            MemoryBuffer data;
            if (!Next(pCommand, data)) return false;
            if (auto* pStore = dynamic_cast<CStoreRQ*>(pCommand.get())) {
                DcsUniqueIdentifier uidClass;
                DcsUniqueIdentifier uidInstance;
                pStore->GetAffectedSopClassUID(uidClass);
                pStore->GetAffectedSopInstanceUID(uidInstance);
                outcome.vStored.push_back(ServerTest::Text(uidInstance));
                if (m_bKeepData) {
                    outcome.vData.push_back(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()));
                }
                if (static_cast<int>(outcome.vStored.size()) == nAbortAtStore) {
                    Abort abort;
                    abort.SetSourceAndReason(Abort::enumSourceServiceUser, 0);
                    m_peer.SendPDU(abort);
                    return true;
                }
                CStoreRSP response;
                response.SetAffectedSopClassUID(uidClass);
                response.SetAffectedSopInstanceUID(uidInstance);
                response.SetMessageIDBeingRespondedTo(pStore->GetMessageID());
                response.SetStatus(0x0000);
                response.SetPresentationContextID(pStore->GetPresentationContextID());
                if (!Send(response, nullptr)) return false;
                continue;
            }
            auto* pResponse = dynamic_cast<ResponseBase*>(pCommand.get());
            if (pResponse == nullptr || pResponse->GetMessageIDBeingRespondedTo() != nID) return false;
            outcome.vStatuses.push_back(pResponse->GetStatus());
            pResponse->GetNumber(CommandFragmentItemBase::enumNumberOfRemainingSuboperations, outcome.nRemaining);
            pResponse->GetNumber(CommandFragmentItemBase::enumNumberOfCompletedSuboperations, outcome.nCompleted);
            pResponse->GetNumber(CommandFragmentItemBase::enumNumberOfFailedSuboperations, outcome.nFailed);
            pResponse->GetNumber(CommandFragmentItemBase::enumNumberOfWarningSuboperations, outcome.nWarning);
            if (GetStatusClass(pResponse->GetStatus()) != enumStatusPending) {
                outcome.bFailedList = data.GetSize() > 0;
                return true;
            }
            if (++nPending == nCancelAfter) Cancel(nID, nContext);
        }
        return false;
    }
    // Whether Request keeps the data sets of the C-STOREs.
    void KeepData() { m_bKeepData = true; }
    bool Release()
    {
        ServerTest::Bytes body;
        return m_peer.SendPDU(ReleaseRQ()) && m_peer.Receive(body) == PDUBase::enumPDUReleaseRP;
    }

private:
    ServerTest::RawPeer m_peer;
    MessageAssembler m_assembler;
    std::set<uint8_t> m_contexts;
    uint16_t m_nMessageID = 0;
    bool m_bKeepData = false;
};

}  // namespace QRTest

#endif  // ZORVA_TESTS_NETWORK_QUERYRETRIEVE_QRTESTSUPPORT_H
