// The DIMSE classes as a query/retrieve client against DCMTK's dcmqrscp serving
// stored files on 127.0.0.1: the C-FIND of each level gives the matches findscu gives
// with the same keys; a C-GET with role selection brings the images getscu brings; a
// C-MOVE to a loopback storescp moves the images movescu moves; and a C-CANCEL
// after the first pending response ends the C-FIND with
// 0xFE00 before all 300 matches came. Bounded waits;
// dcmqrscp is killed when done.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PDUTestUtil.h"
#include "PeerProcess.h"
#include "network/protocol/MessageAssembler.h"
#include "network/protocol/PDataTF.h"
#include "network/transport/PDUTransport.h"
#include "network/transport/Socket.h"

using namespace ZORVA;
using namespace ZORVA::Network;

namespace QueryPeerTest {

const char* const kQrStudyRootFind = "1.2.840.10008.5.1.4.1.2.2.1";
const char* const kQrPatientRootFind = "1.2.840.10008.5.1.4.1.2.1.1";
const char* const kQrImplicit = "1.2.840.10008.1.2";
const char* const kQrStudyRootMove = "1.2.840.10008.5.1.4.1.2.2.2";
const char* const kQrStudyRootGet = "1.2.840.10008.5.1.4.1.2.2.3";
const char* const kQrSecondaryCapture = "1.2.840.10008.5.1.4.1.1.7";

using QrIdentifier = std::map<uint32_t, std::string>;

// The longest silence of the peer within one message.
const uint32_t kPeerIdleMs = 10000;

// One identifier element in implicit VR little endian, padded to even length.
void PutElement(std::vector<uint8_t>& v, uint16_t nGroup, uint16_t nElement, std::string strValue, char cPad)
{
    if (strValue.size() & 1) strValue.push_back(cPad);
    const uint32_t n = static_cast<uint32_t>(strValue.size());
    const uint8_t head[8] = {static_cast<uint8_t>(nGroup), static_cast<uint8_t>(nGroup >> 8),
                             static_cast<uint8_t>(nElement), static_cast<uint8_t>(nElement >> 8),
                             static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                             static_cast<uint8_t>(n >> 24)};
    v.insert(v.end(), head, head + 8);
    v.insert(v.end(), strValue.begin(), strValue.end());
}

// The elements of an implicit VR identifier without sequences: tag -> trimmed text.
QrIdentifier ParseQrIdentifier(const uint8_t* p, std::size_t n)
{
    QrIdentifier result;
    std::size_t i = 0;
    while (i + 8 <= n) {
        const uint32_t nTag = (static_cast<uint32_t>(p[i] | (p[i + 1] << 8)) << 16) | static_cast<uint32_t>(p[i + 2] | (p[i + 3] << 8));
        const uint32_t nLength = static_cast<uint32_t>(p[i + 4] | (p[i + 5] << 8) | (p[i + 6] << 16)) |
                                 (static_cast<uint32_t>(p[i + 7]) << 24);
        i += 8;
        if (nLength > n - i) break;
        std::string str(reinterpret_cast<const char*>(p + i), nLength);
        while (!str.empty() && (str.back() == ' ' || str.back() == '\0')) str.pop_back();
        result[nTag] = str;
        i += nLength;
    }
    return result;
}

struct QrKey {
    uint16_t nGroup, nElement;
    std::string strValue;
    char cPad;
    const char* pFindscu;  // the key as findscu's -k takes it
};

// An association with the peer for the query classes.
class QueryClient {
public:
    bool Open(int32_t nPort, ErrorLog& errorlog)
    {
        // The peer may be slow on a loaded machine (a C-MOVE waits for its sub-operations
        // to another process): waits of seconds are no fault here, a hang ends in time.
        m_socket.SetMaxReadIdleMs(kPeerIdleMs);
        m_socket.SetMaxSendIdleMs(kPeerIdleMs);
        if (!m_socket.Connect("127.0.0.1", nPort, false, 5000)) return false;
        RequestAssociatePDU request{DcsUniqueIdentifier("1.2.840.10008.3.1.1.1")};
        request.SetCallingApplicationEntity(DcsApplicationEntity("ZORVACLIENT"));
        request.SetCalledApplicationEntity(DcsApplicationEntity("ZORVAQR"));
        request.SetMaximumLength(16384);
        request.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.5.6"));
        Array1D<DcsUniqueIdentifier> syntaxes;
        syntaxes.SetSize(1, false);
        syntaxes[0] = DcsUniqueIdentifier(kQrImplicit);
        request.AddPresentationContext(1, DcsUniqueIdentifier(kQrStudyRootFind), syntaxes);
        request.AddPresentationContext(3, DcsUniqueIdentifier(kQrPatientRootFind), syntaxes);
        request.AddPresentationContext(5, DcsUniqueIdentifier(kQrStudyRootMove), syntaxes);
        request.AddPresentationContext(7, DcsUniqueIdentifier(kQrStudyRootGet), syntaxes);
        // The stored class, received over this association by C-GET: this side as SCP.
        request.AddPresentationContext(9, DcsUniqueIdentifier(kQrSecondaryCapture), syntaxes);
        request.AddRoleSelection(DcsUniqueIdentifier(kQrSecondaryCapture), 0, 1);
        if (!SendPDUOnSocket(request, m_socket, errorlog, true)) return false;
        PDUHeader header;
        if (!ReceivePDUHeaderFromSocket(header, m_socket, errorlog, true) || header.GetPDUType() != 2) return false;
        AcceptAssociatePDU accept;
        int32_t nFlags = 0;
        if (!ReceivePDUFromSocket(accept, header, m_socket, errorlog, nFlags, true)) return false;
        m_assembler.SetAcceptedContexts({1, 3, 5, 7, 9});
        return true;
    }

    // Sends a C-FIND-RQ (context 1 Study Root, 3 Patient Root) and collects the
    // pending identifiers; with bCancel a C-CANCEL-RQ follows the first pending one.
    // The final status into nStatus.
    bool Find(uint8_t nContext, const std::vector<QrKey>& keys, bool bCancel, std::vector<QrIdentifier>& matches,
              uint16_t& nStatus, ErrorLog& errorlog)
    {
        std::vector<uint8_t> identifier;
        for (const QrKey& key : keys) PutElement(identifier, key.nGroup, key.nElement, key.strValue, key.cPad);
        CFindRQ find;
        find.SetAffectedSopClassUID(DcsUniqueIdentifier(nContext == 1 ? kQrStudyRootFind : kQrPatientRootFind));
        find.SetMessageID(++m_nMessageID);
        find.SetPresentationContextID(nContext);
        MemoryFile data;
        data.OpenReadingWriting("identifier");
        data.Write(identifier.data(), identifier.size());
        PDataTF pdu;
        if (!pdu.AddMessage(find, data) || !SendPDUOnSocket(pdu, m_socket, errorlog, true)) return false;
        bool bCancelled = false;
        for (int i = 0; i < 1000; ++i) {
            std::unique_ptr<CommandFragmentItemBase> command;
            MemoryBuffer received;
            if (!NextMessage(command, received, errorlog)) return false;
            auto* pRSP = dynamic_cast<CFindRSP*>(command.get());
            if (pRSP == nullptr || pRSP->GetMessageIDBeingRespondedTo() != find.GetMessageID()) return false;
            nStatus = pRSP->GetStatus();
            if (GetStatusClass(nStatus) != enumStatusPending) return true;
            matches.push_back(ParseQrIdentifier(received.GetData(), received.GetSize()));
            if (bCancel && !bCancelled) {
                CCancelRQ cancel;
                cancel.SetMessageIDBeingRespondedTo(find.GetMessageID());
                cancel.SetPresentationContextID(nContext);
                PDataTF cancelPDU;
                if (!cancelPDU.AddCommand(cancel) || !SendPDUOnSocket(cancelPDU, m_socket, errorlog, true)) return false;
                bCancelled = true;
            }
        }
        return false;
    }

    // A C-MOVE-RQ to the destination (context 5) or a C-GET-RQ (context 7): the
    // C-STORE-RQs a C-GET brings are answered with success and their SOP Instance UIDs
    // collected; the final status and its completed count are returned.
    bool Retrieve(bool bMove, const std::vector<QrKey>& keys, std::set<std::string>& stored, uint16_t& nStatus,
                  uint16_t& nCompleted, ErrorLog& errorlog)
    {
        std::vector<uint8_t> identifier;
        for (const QrKey& key : keys) PutElement(identifier, key.nGroup, key.nElement, key.strValue, key.cPad);
        MemoryFile data;
        data.OpenReadingWriting("identifier");
        data.Write(identifier.data(), identifier.size());
        std::unique_ptr<CommandFragmentItemBase> request;
        if (bMove) {
            auto move = std::make_unique<CMoveRQ>();
            move->SetMoveDestination(DcsApplicationEntity("STORESCP"));
            move->SetAffectedSopClassUID(DcsUniqueIdentifier(kQrStudyRootMove));
            move->SetPresentationContextID(5);
            request = std::move(move);
        } else {
            request = std::make_unique<CGetRQ>();
            request->SetAffectedSopClassUID(DcsUniqueIdentifier(kQrStudyRootGet));
            request->SetPresentationContextID(7);
        }
        request->SetMessageID(++m_nMessageID);
        PDataTF pdu;
        if (!pdu.AddMessage(*request, data) || !SendPDUOnSocket(pdu, m_socket, errorlog, true)) return false;
        for (int i = 0; i < 1000; ++i) {
            std::unique_ptr<CommandFragmentItemBase> command;
            MemoryBuffer received;
            if (!NextMessage(command, received, errorlog)) return false;
            if (auto* pStore = dynamic_cast<CStoreRQ*>(command.get())) {
                DcsUniqueIdentifier uidClass, uidInstance;
                pStore->GetAffectedSopClassUID(uidClass);
                pStore->GetAffectedSopInstanceUID(uidInstance);
                stored.insert(uidInstance.Get() ? uidInstance.Get() : "");
                CStoreRSP rsp;
                rsp.SetAffectedSopClassUID(uidClass);
                rsp.SetAffectedSopInstanceUID(uidInstance);
                rsp.SetMessageIDBeingRespondedTo(pStore->GetMessageID());
                rsp.SetStatus(0x0000);
                rsp.SetPresentationContextID(pStore->GetPresentationContextID());
                PDataTF answer;
                if (received.GetSize() == 0 || !answer.AddCommand(rsp) ||
                    !SendPDUOnSocket(answer, m_socket, errorlog, true))
                    return false;
                continue;
            }
            auto* pRSP = dynamic_cast<ResponseBase*>(command.get());
            if (pRSP == nullptr || pRSP->GetMessageIDBeingRespondedTo() != request->GetMessageID()) return false;
            nStatus = pRSP->GetStatus();
            if (GetStatusClass(nStatus) == enumStatusPending) continue;
            nCompleted = 0;
            pRSP->GetNumber(CommandFragmentItemBase::enumNumberOfCompletedSuboperations, nCompleted);
            return true;
        }
        return false;
    }

    bool Release(ErrorLog& errorlog)
    {
        ReleaseRP reply;
        return SendPDUOnSocket(ReleaseRQ(), m_socket, errorlog, true) &&
               ReceivePDUFromSocket(reply, m_socket, errorlog, true);
    }

private:
    bool NextMessage(std::unique_ptr<CommandFragmentItemBase>& command, MemoryBuffer& data, ErrorLog& errorlog)
    {
        for (int i = 0; i < 10000; ++i) {
            PDUHeader header;
            if (!ReceivePDUHeaderFromSocket(header, m_socket, errorlog, true) || header.GetPDUType() != 4 ||
                header.GetPDULength() > 1u << 20)
                return false;
            MemoryBuffer body;
            if (!m_socket.ReceiveBytesN(header.GetPDULength(), body) ||
                !m_assembler.AddBody(body.GetData(), header.GetPDULength(), errorlog))
                return false;
            uint8_t nContext = 0;
            if (m_assembler.IsComplete()) {
                if (!m_assembler.TakeMessage(command, nContext, data)) return false;
                command->SetPresentationContextID(nContext);
                return true;
            }
        }
        return false;
    }

    Socket m_socket;
    MessageAssembler m_assembler;
    uint16_t m_nMessageID = 0;
};

std::string QrTempFolder()
{
    char path[] = "/tmp/zorva_qr_XXXXXX";
    const char* p = mkdtemp(path);
    return p != nullptr ? p : "";
}

// A free port on 127.0.0.1, as the system gives one.
int32_t QrFreePort()
{
    Socket probe;
    probe.SetLocalBindAddress("127.0.0.1");
    if (!probe.BindAndListen(0)) return 0;
    const int32_t nPort = probe.GetLocalPort();
    probe.Close(1000);
    return nPort;
}

// Waits (bounded, 20 s) until a peer started a moment ago listens on 127.0.0.1:nPort: a
// peer starts in its own time, which a loaded machine stretches to seconds. The probe
// connections close at once, which the DCMTK peers take as an association never made.
bool QrWaitUntilListening(int32_t nPort)
{
    for (int i = 0; i < 400; ++i) {
        Socket probe;
        if (probe.Connect("127.0.0.1", nPort, false, 200)) return true;
        usleep(50000);
    }
    return false;
}

// Starts a peer listening on a free port (the arguments made for the port by makeArgs)
// and waits until it listens; a peer that ended meanwhile could not have the port and
// is started on another (at most five ports).
template <typename MakeArgs>
bool QrStartListening(PDUTest::Peer& peer, int32_t& nPort, MakeArgs makeArgs)
{
    for (int nTry = 0; nTry < 5; ++nTry) {
        nPort = QrFreePort();
        if (nPort <= 0 || !peer.Start(makeArgs(nPort))) return false;
        const bool bListening = QrWaitUntilListening(nPort);
        usleep(100000);
        if (bListening && peer.Running()) return true;
        peer.Stop();
    }
    return false;
}

// What findscu answers for the keys: the values of the key tags of each response, one
// response per line ("gggg,eeee=value;..."), sorted.
std::vector<std::string> FindscuAnswers(int32_t nPort, const char* pModel, const std::vector<QrKey>& keys,
                                        const std::string& strFolder)
{
    const std::string strOut = strFolder + "/findscu";
    mkdir(strOut.c_str(), 0700);
    std::string strCommand = "findscu -to 20 " + std::string(pModel) + " -aet ZORVACLIENT -aec ZORVAQR -X -od " + strOut;
    for (const QrKey& key : keys) strCommand += std::string(" -k '") + key.pFindscu + "'";
    strCommand += " 127.0.0.1 " + std::to_string(nPort) + " >/dev/null 2>&1";
    if (std::system(strCommand.c_str()) != 0) return {"findscu failed"};
    std::string strTags;
    for (const QrKey& key : keys) strTags += std::to_string((key.nGroup << 16) | key.nElement) + ",";
    const std::string strList = strFolder + "/findscu.txt";
    const std::string strPython =
        "/usr/bin/python3 -c \"import pydicom, glob\n"
        "tags = [" + strTags + "]\n"
        "lines = []\n"
        "for f in glob.glob('" + strOut + "/rsp*.dcm'):\n"
        "    ds = pydicom.dcmread(f, force=True)\n"
        "    lines.append(';'.join('%08X=%s' % (t, str(ds[t].value).strip() if t in ds and ds[t].value is not None else '') for t in tags))\n"
        "open('" + strList + "', 'w').write('\\n'.join(sorted(lines)))\n\"";
    if (std::system(strPython.c_str()) != 0) return {"pydicom failed"};
    std::ifstream in(strList);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    std::system(("rm -rf " + strOut + " " + strList).c_str());
    return lines;
}

// The SOP Instance UIDs of the DICOM files in a folder (pydicom).
std::set<std::string> QrInstancesIn(const std::string& strFolder)
{
    const std::string strList = strFolder + "/../instances.txt";
    const std::string strPython = "/usr/bin/python3 -c \"import pydicom, glob, os\n"
                                  "uids = [str(pydicom.dcmread(f, force=True).SOPInstanceUID) for f in glob.glob('" +
                                  strFolder + "/*') if os.path.isfile(f)]\n"
                                  "open('" + strList + "', 'w').write('\\n'.join(uids))\n\"";
    std::set<std::string> uids;
    if (std::system(strPython.c_str()) != 0) return {"pydicom failed"};
    std::ifstream in(strList);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) uids.insert(line);
    std::remove(strList.c_str());
    return uids;
}

// The SOP Instance UIDs a retrieving tool (getscu) stores in a fresh folder.
std::set<std::string> QrInstancesOf(const std::string& strFolder, const std::string& strCommand)
{
    const std::string strOut = strFolder + "/tool";
    mkdir(strOut.c_str(), 0700);
    if (std::system((strCommand + " -od " + strOut + " >/dev/null 2>&1").c_str()) != 0) return {"tool failed"};
    std::set<std::string> uids = QrInstancesIn(strOut);
    std::system(("rm -rf " + strOut).c_str());
    return uids;
}

std::vector<std::string> QrLines(const std::vector<QrIdentifier>& matches, const std::vector<QrKey>& keys)
{
    std::vector<std::string> lines;
    for (const QrIdentifier& match : matches) {
        std::string line;
        for (const QrKey& key : keys) {
            const uint32_t nTag = (static_cast<uint32_t>(key.nGroup) << 16) | key.nElement;
            char text[16];
            std::snprintf(text, sizeof(text), "%08X=", nTag);
            if (!line.empty()) line += ";";
            const auto it = match.find(nTag);
            line += text + (it != match.end() ? it->second : std::string());
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace QueryPeerTest

TEST(DIMSEQueryPeer, FindGetMoveAndCancelAgainstDcmqrscp)
{
    using namespace QueryPeerTest;
    const std::string strFolder = QrTempFolder();
    ASSERT_FALSE(strFolder.empty());
    const std::string strDb = strFolder + "/db";
    mkdir(strDb.c_str(), 0700);
    // Three images: two of one CT series of DOE's study, one of SMITH's.
    const std::string strMake =
        "/usr/bin/python3 -c \"import pydicom\n"
        "from pydicom.dataset import Dataset, FileMetaDataset\n"
        "rows = [('DOE^JOHN', 'P1', '1.2.9.1', '1.2.9.1.1', '1.2.9.1.1.1', '20240315', 1),\n"
        "        ('DOE^JOHN', 'P1', '1.2.9.1', '1.2.9.1.1', '1.2.9.1.1.2', '20240315', 2),\n"
        "        ('SMITH^ANN', 'P2', '1.2.9.2', '1.2.9.2.1', '1.2.9.2.1.1', '20230101', 1)]\n"
        "for i, (name, pid, study, series, inst, date, num) in enumerate(rows):\n"
        "    ds = Dataset(); ds.file_meta = FileMetaDataset()\n"
        "    ds.file_meta.TransferSyntaxUID = '1.2.840.10008.1.2.1'\n"
        "    ds.file_meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.7'\n"
        "    ds.file_meta.MediaStorageSOPInstanceUID = inst\n"
        "    ds.SOPClassUID = '1.2.840.10008.5.1.4.1.1.7'; ds.SOPInstanceUID = inst\n"
        "    ds.PatientName = name; ds.PatientID = pid; ds.StudyInstanceUID = study; ds.SeriesInstanceUID = series\n"
        "    ds.StudyDate = date; ds.StudyTime = '101500'; ds.StudyID = 'S' + pid; ds.AccessionNumber = 'A' + pid\n"
        "    ds.Modality = 'OT'; ds.SeriesNumber = 1; ds.InstanceNumber = num; ds.PatientBirthDate = ''; ds.PatientSex = 'O'\n"
        "    ds.is_little_endian = True; ds.is_implicit_VR = False\n"
        "    ds.save_as('" + strFolder + "/f%d.dcm' % i, write_like_original=False)\n"
        "for i in range(300):\n"
        "    ds.SeriesInstanceUID = '1.2.9.3.1'; ds.StudyInstanceUID = '1.2.9.3'; ds.PatientID = 'P3'\n"
        "    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID = '1.2.9.3.1.%d' % (i + 1)\n"
        "    ds.save_as('" + strFolder + "/many%d.dcm' % i, write_like_original=False)\n\"";
    ASSERT_EQ(std::system(strMake.c_str()), 0);
    ASSERT_EQ(std::system(("dcmqridx " + strDb + " " + strFolder + "/f0.dcm " + strFolder + "/f1.dcm " + strFolder +
                           "/f2.dcm " + strFolder + "/many*.dcm >/dev/null 2>&1")
                              .c_str()),
              0);
    // The store destination runs from the start, so its port stays taken while the queries
    // run (a port found free and left unbound goes to the next connection made on the
    // machine); a peer that ends at once lost its port to another program and starts anew.
    const std::string strStore = strFolder + "/store";
    mkdir(strStore.c_str(), 0700);
    PDUTest::Peer storescp;
    int32_t nStorePort = 0;
    ASSERT_TRUE(QrStartListening(storescp, nStorePort, [&](int32_t nFree) {
        return std::vector<std::string>{"storescp", "-aet", "STORESCP", "-od", strStore, std::to_string(nFree)};
    }));
    const std::string strConfig = strFolder + "/dcmqrscp.cfg";
    PDUTest::Peer dcmqrscp;
    int32_t nPort = 0;
    ASSERT_TRUE(QrStartListening(dcmqrscp, nPort, [&](int32_t nFree) {
        std::ofstream cfg(strConfig);
        cfg << "NetworkTCPPort = " << nFree << "\nMaxPDUSize = 16384\nMaxAssociations = 4\n"
            << "HostTable BEGIN\nstorescp = (STORESCP, 127.0.0.1, " << nStorePort << ")\nHostTable END\n"
            << "VendorTable BEGIN\nVendorTable END\n"
            << "AETable BEGIN\nZORVAQR " << strDb << " RW (100, 64mb) ANY\nAETable END\n";
        return std::vector<std::string>{"dcmqrscp", "-c", strConfig, std::to_string(nFree)};
    }));

    struct Level {
        const char* pName;
        uint8_t nContext;
        const char* pModel;
        std::vector<QrKey> keys;
    };
    const std::vector<Level> levels = {
        {"PATIENT", 3, "-P",
         {{0x0008, 0x0052, "PATIENT", ' ', "QueryRetrieveLevel=PATIENT"},
          {0x0010, 0x0010, "DOE*", ' ', "PatientName=DOE*"},
          {0x0010, 0x0020, "", ' ', "PatientID"}}},
        {"STUDY", 1, "-S",
         {{0x0008, 0x0020, "20240101-", ' ', "StudyDate=20240101-"},
          {0x0008, 0x0052, "STUDY", ' ', "QueryRetrieveLevel=STUDY"},
          {0x0010, 0x0010, "", ' ', "PatientName"},
          {0x0020, 0x000D, "", '\0', "StudyInstanceUID"}}},
        {"SERIES", 1, "-S",
         {{0x0008, 0x0052, "SERIES", ' ', "QueryRetrieveLevel=SERIES"},
          {0x0008, 0x0060, "", ' ', "Modality"},
          {0x0020, 0x000D, "1.2.9.1", '\0', "StudyInstanceUID=1.2.9.1"},
          {0x0020, 0x000E, "", '\0', "SeriesInstanceUID"}}},
        {"IMAGE", 1, "-S",
         {{0x0008, 0x0018, "", '\0', "SOPInstanceUID"},
          {0x0008, 0x0052, "IMAGE", ' ', "QueryRetrieveLevel=IMAGE"},
          {0x0020, 0x000D, "1.2.9.1", '\0', "StudyInstanceUID=1.2.9.1"},
          {0x0020, 0x000E, "1.2.9.1.1", '\0', "SeriesInstanceUID=1.2.9.1.1"}}},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.pName);
        QueryClient client;
        ErrorLog errorlog;
        ASSERT_TRUE(client.Open(nPort, errorlog)) << PDUTest::Log(errorlog);
        std::vector<QrIdentifier> matches;
        uint16_t nStatus = 0xFFFF;
        ASSERT_TRUE(client.Find(level.nContext, level.keys, false, matches, nStatus, errorlog)) << PDUTest::Log(errorlog);
        EXPECT_EQ(nStatus, 0x0000);
        EXPECT_TRUE(client.Release(errorlog)) << PDUTest::Log(errorlog);
        EXPECT_FALSE(matches.empty());
        EXPECT_EQ(QrLines(matches, level.keys), FindscuAnswers(nPort, level.pModel, level.keys, strFolder));
    }

    // A C-CANCEL after the first of 300 pending responses. dcmqrscp looks for the cancel
    // between responses; on a loaded machine it may have written all 300 before the
    // cancel reaches it, which ends the query with success and every match: a few tries
    // must see it cancelled, and each try ends one way or the other.
    uint16_t nStatus = 0xFFFF;
    std::vector<QrKey> many = levels[3].keys;
    many[2].strValue = "1.2.9.3";
    many[3].strValue = "1.2.9.3.1";
    bool bCancelled = false;
    for (int nTry = 0; nTry < 5 && !bCancelled; ++nTry) {
        QueryClient client;
        ErrorLog errorlog;
        ASSERT_TRUE(client.Open(nPort, errorlog)) << PDUTest::Log(errorlog);
        std::vector<QrIdentifier> matches;
        nStatus = 0xFFFF;
        ASSERT_TRUE(client.Find(1, many, true, matches, nStatus, errorlog)) << PDUTest::Log(errorlog);
        if (nStatus == 0xFE00) {
            EXPECT_LT(matches.size(), 300u);
            bCancelled = true;
        } else {
            EXPECT_EQ(nStatus, 0x0000);
            EXPECT_EQ(matches.size(), 300u);
        }
        EXPECT_TRUE(client.Release(errorlog)) << PDUTest::Log(errorlog);
    }
    EXPECT_TRUE(bCancelled);

    // C-GET of DOE's study with this side as storage SCP, and getscu with the same keys.
    const std::vector<QrKey> study = {{0x0008, 0x0052, "STUDY", ' ', "QueryRetrieveLevel=STUDY"},
                                      {0x0020, 0x000D, "1.2.9.1", '\0', "StudyInstanceUID=1.2.9.1"}};
    {
        QueryClient getter;
        ErrorLog getLog;
        ASSERT_TRUE(getter.Open(nPort, getLog)) << PDUTest::Log(getLog);
        std::set<std::string> stored;
        uint16_t nCompleted = 0;
        ASSERT_TRUE(getter.Retrieve(false, study, stored, nStatus, nCompleted, getLog)) << PDUTest::Log(getLog);
        EXPECT_EQ(nStatus, 0x0000);
        EXPECT_EQ(nCompleted, 2);
        EXPECT_TRUE(getter.Release(getLog)) << PDUTest::Log(getLog);
        EXPECT_EQ(stored, QrInstancesOf(strFolder, "getscu -to 20 -S -aet ZORVACLIENT -aec ZORVAQR -k QueryRetrieveLevel=STUDY "
                                                   "-k StudyInstanceUID=1.2.9.1 127.0.0.1 " + std::to_string(nPort)));
    }

    // C-MOVE of DOE's study to a storescp on 127.0.0.1, and movescu with the same keys.
    {
        QueryClient mover;
        ErrorLog moveLog;
        ASSERT_TRUE(mover.Open(nPort, moveLog)) << PDUTest::Log(moveLog);
        std::set<std::string> none;
        uint16_t nCompleted = 0;
        ASSERT_TRUE(mover.Retrieve(true, study, none, nStatus, nCompleted, moveLog)) << PDUTest::Log(moveLog);
        EXPECT_EQ(nStatus, 0x0000);
        EXPECT_EQ(nCompleted, 2);
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(mover.Release(moveLog)) << PDUTest::Log(moveLog);
        const std::set<std::string> moved = QrInstancesIn(strStore);
        std::system(("rm -rf " + strStore + "/*").c_str());
        const std::string strMovescu = "movescu -to 20 -S -aet ZORVACLIENT -aec ZORVAQR -aem STORESCP "
                                       "-k QueryRetrieveLevel=STUDY -k StudyInstanceUID=1.2.9.1 127.0.0.1 " +
                                       std::to_string(nPort) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(strMovescu.c_str()), 0);
        EXPECT_EQ(moved, QrInstancesIn(strStore));
        EXPECT_EQ(moved, (std::set<std::string>{"1.2.9.1.1.1", "1.2.9.1.1.2"}));
    }
    dcmqrscp.Stop();
    std::system(("rm -rf " + strFolder).c_str());
}
