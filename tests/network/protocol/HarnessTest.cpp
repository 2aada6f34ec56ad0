// A small acceptor built from the toolkit's pieces - the listening socket, the PDU
// transport, the association PDUs, the message assembler and the DIMSE commands -
// against DCMTK's echoscu and storescu on 127.0.0.1: echoscu gets its C-ECHO-RSP,
// storescu its C-STORE-RSP, and the data set received reads (pydicom) to the same
// elements as the file sent. Runs in the test's own thread; the peers are child
// processes, killed when done; every wait is bounded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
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

namespace HarnessTest {


// What the acceptor received.
struct Received {
    std::vector<uint16_t> commands;
    std::vector<uint8_t> data;
    std::string strTransferSyntax;
    bool bReleased = false;
};

// Serves one association on the accepted connection: accepts every context with
// its first transfer syntax, answers C-ECHO and C-STORE with success, and the
// release request with a release response.
bool ServeOne(Socket& listener, Received& received, ErrorLog& errorlog)
{
    Socket connection;
    if (!listener.AcceptNextConnection(10000, connection)) return false;
    // A peer on a loaded machine may pause for seconds between two PDUs or within one
    // (storescu reads its file between association and store): no fault, as long as the
    // wait ends.
    connection.SetMaxReadIdleMs(10000);
    connection.SetMaxSendIdleMs(10000);
    PDUHeader header;
    if (!ReceivePDUHeaderFromSocket(header, connection, errorlog, true) || header.GetPDUType() != 1) return false;
    RequestAssociatePDU request;
    int32_t nFlags = 0;
    if (!ReceivePDUFromSocket(request, header, connection, errorlog, nFlags, true)) return false;
    AcceptAssociatePDU accept{request.GetApplicationContextName()};
    accept.SetFromRequest(request);
    accept.SetMaximumLength(16384);
    accept.SetImplementationClassUID(DcsUniqueIdentifier("1.2.3.4.5.6"));
    std::set<uint8_t> contexts;
    std::vector<std::string> syntaxes(256);
    for (uint32_t i = 0; i < request.GetNumberOfPresentationContextItems(); ++i) {
        uint8_t nID = 0;
        DcsUniqueIdentifier uidAbstract;
        Array1D<DcsUniqueIdentifier> vSyntaxes;
        if (!request.GetPresentationContext(i, nID, uidAbstract, vSyntaxes) || vSyntaxes.GetSize() == 0) continue;
        accept.AddPresentationContext(nID, AssociatePDUCommon::enumAcceptance, vSyntaxes[0]);
        contexts.insert(nID);
        syntaxes[nID] = vSyntaxes[0].Get() ? vSyntaxes[0].Get() : "";
    }
    if (!SendPDUOnSocket(accept, connection, errorlog, true)) return false;
    MessageAssembler assembler;
    assembler.SetAcceptedContexts(contexts);
    for (int nPDUs = 0; nPDUs < 10000; ++nPDUs) {
        if (!ReceivePDUHeaderFromSocket(header, connection, errorlog, true)) return false;
        if (header.GetPDUType() == PDUBase::enumPDUReleaseRQ) {
            ReleaseRQ release;
            if (!ReceivePDUFromSocket(release, header, connection, errorlog, true)) return false;
            received.bReleased = SendPDUOnSocket(ReleaseRP(), connection, errorlog, true);
            connection.Close(2000);
            return received.bReleased;
        }
        if (header.GetPDUType() != PDUBase::enumPDUDataTF || header.GetPDULength() > 1u << 20) return false;
        MemoryBuffer body;
        if (!connection.ReceiveBytesN(header.GetPDULength(), body)) return false;
        if (!assembler.AddBody(body.GetData(), header.GetPDULength(), errorlog)) return false;
        if (!assembler.IsComplete()) continue;
        std::unique_ptr<CommandFragmentItemBase> command;
        uint8_t nContext = 0;
        MemoryBuffer data;
        if (!assembler.TakeMessage(command, nContext, data)) return false;
        received.commands.push_back(command->GetCommandField());
        PDataTF answer;
        DcsUniqueIdentifier uidClass;
        command->GetAffectedSopClassUID(uidClass);
        if (command->GetCommandField() == CommandFragmentItemBase::enumCEchoRQ) {
            CEchoRSP rsp;
            rsp.SetAffectedSopClassUID(uidClass);
            rsp.SetMessageIDBeingRespondedTo(command->GetMessageID());
            rsp.SetStatus(0x0000);
            rsp.SetPresentationContextID(nContext);
            answer.AddCommand(rsp);
        } else if (auto* pStore = dynamic_cast<CStoreRQ*>(command.get())) {
            received.data.assign(data.GetData(), data.GetData() + data.GetSize());
            received.strTransferSyntax = syntaxes[nContext];
            DcsUniqueIdentifier uidInstance;
            pStore->GetAffectedSopInstanceUID(uidInstance);
            CStoreRSP rsp;
            rsp.SetAffectedSopClassUID(uidClass);
            rsp.SetAffectedSopInstanceUID(uidInstance);
            rsp.SetMessageIDBeingRespondedTo(command->GetMessageID());
            rsp.SetStatus(0x0000);
            rsp.SetPresentationContextID(nContext);
            answer.AddCommand(rsp);
        } else {
            return false;
        }
        if (!SendPDUOnSocket(answer, connection, errorlog, true)) return false;
    }
    return false;
}

bool Listen(Socket& listener, int32_t& nPort)
{
    listener.SetLocalBindAddress("127.0.0.1");
    if (!listener.BindAndListen(0)) return false;
    nPort = listener.GetLocalPort();
    return nPort > 0;
}

std::string TempFolder()
{
    char path[] = "/tmp/zorva_harness_XXXXXX";
    const char* p = mkdtemp(path);
    return p != nullptr ? p : "";
}

}  // namespace HarnessTest

using namespace HarnessTest;

TEST(DIMSEHarness, EchoscuGetsItsResponse)
{
    Socket listener;
    int32_t nPort = 0;
    ASSERT_TRUE(Listen(listener, nPort));
    PDUTest::Peer echoscu;
    ASSERT_TRUE(echoscu.Start({"echoscu", "-to", "20", "-aet", "CLIENT", "-aec", "SERVER", "127.0.0.1",
                               std::to_string(nPort)}));
    Received received;
    ErrorLog errorlog;
    EXPECT_TRUE(ServeOne(listener, received, errorlog)) << PDUTest::Log(errorlog);
    EXPECT_EQ(echoscu.Wait(20), 0) << "echoscu did not get its C-ECHO-RSP";
    EXPECT_EQ(received.commands, std::vector<uint16_t>{CommandFragmentItemBase::enumCEchoRQ});
    EXPECT_TRUE(received.bReleased);
}

// storescu sends a CT image of 300 KiB (cut into PDUs of the 16 KiB maximum); what
// arrives reads to the elements of the file.
TEST(DIMSEHarness, StorescuGetsItsResponseAndTheDataSetArrives)
{
    const std::string strFolder = TempFolder();
    ASSERT_FALSE(strFolder.empty());
    const std::string strFile = strFolder + "/ct.dcm";
    const std::string strReceived = strFolder + "/received.bin";
    const std::string strMake =
        "/usr/bin/python3 -c \""
        "import pydicom, numpy as np\n"
        "from pydicom.dataset import Dataset, FileMetaDataset\n"
        "from pydicom.uid import ExplicitVRLittleEndian\n"
        "ds = Dataset(); ds.file_meta = FileMetaDataset()\n"
        "ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian\n"
        "ds.file_meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'\n"
        "ds.file_meta.MediaStorageSOPInstanceUID = '1.2.3.4.5.6.7'\n"
        "ds.SOPClassUID = '1.2.840.10008.5.1.4.1.1.2'; ds.SOPInstanceUID = '1.2.3.4.5.6.7'\n"
        "ds.PatientName = 'DOE^JOHN'; ds.PatientID = 'P1'; ds.Modality = 'CT'\n"
        "ds.StudyInstanceUID = '1.2.3.4'; ds.SeriesInstanceUID = '1.2.3.4.5'\n"
        "ds.Rows = 384; ds.Columns = 400; ds.BitsAllocated = 16; ds.BitsStored = 16; ds.HighBit = 15\n"
        "ds.PixelRepresentation = 0; ds.SamplesPerPixel = 1; ds.PhotometricInterpretation = 'MONOCHROME2'\n"
        "ds.PixelData = (np.arange(384 * 400) % 65521).astype('<u2').tobytes()\n"
        "ds.is_little_endian = True; ds.is_implicit_VR = False\n"
        "ds.save_as('" + strFile + "', write_like_original=False)\n\"";
    ASSERT_EQ(std::system(strMake.c_str()), 0);

    Socket listener;
    int32_t nPort = 0;
    ASSERT_TRUE(Listen(listener, nPort));
    PDUTest::Peer storescu;
    ASSERT_TRUE(storescu.Start({"storescu", "-to", "20", "-xe", "-aet", "CLIENT", "-aec", "SERVER", "127.0.0.1",
                                std::to_string(nPort), strFile}));
    Received received;
    ErrorLog errorlog;
    EXPECT_TRUE(ServeOne(listener, received, errorlog)) << PDUTest::Log(errorlog);
    EXPECT_EQ(storescu.Wait(20), 0) << "storescu did not get its C-STORE-RSP";
    EXPECT_EQ(received.commands, std::vector<uint16_t>{CommandFragmentItemBase::enumCStoreRQ});
    ASSERT_GT(received.data.size(), 300000u);
    {
        std::ofstream out(strReceived, std::ios::binary);
        out.write(reinterpret_cast<const char*>(received.data.data()), static_cast<std::streamsize>(received.data.size()));
    }
    const std::string strCompare =
        "/usr/bin/python3 -c \""
        "import pydicom, io, sys\n"
        "from pydicom.filereader import read_dataset\n"
        "sent = pydicom.dcmread('" + strFile + "')\n"
        "raw = open('" + strReceived + "', 'rb').read()\n"
        "ts = '" + received.strTransferSyntax + "'\n"
        "got = read_dataset(io.BytesIO(raw), ts == '1.2.840.10008.1.2', True)\n"
        "sys.exit(0 if len(sent) > 10 and [(e.tag, e.value) for e in got] == [(e.tag, e.value) for e in sent] else 1)\n\"";
    EXPECT_EQ(std::system(strCompare.c_str()), 0) << "the data set received differs from the file sent";
    std::remove(strFile.c_str());
    std::remove(strReceived.c_str());
    rmdir(strFolder.c_str());
}

// The retry factor and the idle sleep of the transport; a body of length 0 is not
// received and logs nothing; a body over the limit of its PDU is refused unread.
TEST(DIMSEHarness, TransportFiguresAndRefusals)
{
    const std::pair<uint32_t, uint32_t> factors[] = {{0, 1}, {1, 10000}, {1000, 10}, {3000, 3}, {10000, 1}, {60000, 1}};
    for (const auto& f : factors) EXPECT_EQ(GetRetryFactor(f.first), f.second) << f.first;
    EXPECT_EQ(GetIdleSleepMilliseconds(0), 10u);
    EXPECT_EQ(GetIdleSleepMilliseconds(999), 10u);
    EXPECT_EQ(GetIdleSleepMilliseconds(1000), 100u);

    Socket unconnected;
    PDUHeader header;
    header.SetPDUType(5);
    ReleaseRQ release;
    ErrorLog errorlog;
    EXPECT_FALSE(ReceivePDUFromSocket(release, header, unconnected, errorlog, true));
    EXPECT_TRUE(PDUTest::Log(errorlog).empty());
    header.SetPDULength(kReceiveOtherBodyLimit + 1);
    EXPECT_FALSE(ReceivePDUFromSocket(release, header, unconnected, errorlog, true));
    EXPECT_NE(PDUTest::Log(errorlog).find("exceeds the limit"), std::string::npos);
}
