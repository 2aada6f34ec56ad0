// The server against DCMTK's echoscu and storescu on 127.0.0.1: C-ECHO, C-STORE of every
// DICOS kind and of an included DICOM class, JPEG lossless, user identities under each
// requirement, application names, and more peers at once than sessions. What arrives is
// written by the toolkit and compared with the file sent by pydicom.
#include "ServerTestSupport.h"
#include <cstring>

#include "attributes/Attributes.h"
#include "memory/Array3DLarge.h"
#include "dicosfile/DicosFile.h"
#include "network/client/DcsClient.h"

using namespace ServerTest;

namespace PeerTest {

// pydicom makes one file per kind: name, SOP class, bits allocated (0: no pixel data).
struct Kind {
    const char* pName;
    const char* pClass;
    int nBits;
    bool bStorescu;  // storescu knows the class (else a raw peer sends the data set)
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> v = {
        {"ct", "1.2.840.10008.5.1.4.1.1.501.1", 16, true},
        {"ct32", "1.2.840.10008.5.1.4.1.1.501.1.1", 32, false},
        {"dx", "1.2.840.10008.5.1.4.1.1.501.2.1", 16, true},
        {"ait2d", "1.2.840.10008.5.1.4.1.1.501.4", 16, true},
        {"ait2d9", "1.2.840.10008.5.1.4.1.1.501.9.1", 16, false},
        {"ait3d", "1.2.840.10008.5.1.4.1.1.501.5", 16, true},
        {"qr", "1.2.840.10008.5.1.4.1.1.501.6", 0, true},
        {"tdr", "1.2.840.10008.5.1.4.1.1.501.3", 0, true},
        {"dicomct", "1.2.840.10008.5.1.4.1.1.2", 16, true},
    };
    return v;
}

// The files of the kinds in a new folder ("<folder>/<name>.dcm").
std::string MakeFiles()
{
    const std::string strFolder = TempFolder();
    std::string strScript =
        "import numpy as np, pydicom\n"
        "from pydicom.filebase import DicomBytesIO\n"
        "from pydicom.filewriter import write_dataset\n"
        "from pydicom.dataset import Dataset, FileMetaDataset\n"
        "from pydicom.uid import ExplicitVRLittleEndian\n"
        "def make(path, cls, bits, n):\n"
        "    ds = Dataset(); ds.file_meta = FileMetaDataset()\n"
        "    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian\n"
        "    ds.file_meta.MediaStorageSOPClassUID = cls\n"
        "    ds.file_meta.MediaStorageSOPInstanceUID = '1.2.3.4.5.6.' + str(n)\n"
        "    ds.SOPClassUID = cls; ds.SOPInstanceUID = '1.2.3.4.5.6.' + str(n)\n"
        "    ds.PatientName = 'DOE^JOHN'; ds.PatientID = 'P' + str(n); ds.Modality = 'CT'\n"
        "    ds.StudyInstanceUID = '1.2.3.4'; ds.SeriesInstanceUID = '1.2.3.4.5'\n"
        "    ds.StudyDate = '20240102'; ds.InstanceNumber = n\n"
        "    if bits:\n"
        "        ds.Rows = 96; ds.Columns = 80; ds.BitsAllocated = bits; ds.BitsStored = bits; ds.HighBit = bits - 1\n"
        "        ds.PixelRepresentation = 0; ds.SamplesPerPixel = 1; ds.PhotometricInterpretation = 'MONOCHROME2'\n"
        "        t = '<u2' if bits == 16 else '<u4'\n"
        "        ds.PixelData = ((np.arange(96 * 80) * 37 + n) % 65521).astype(t).tobytes()\n"
        "    ds.is_little_endian = True; ds.is_implicit_VR = False\n"
        "    ds.save_as(path, write_like_original=False)\n"
        "    fp = DicomBytesIO(); fp.is_little_endian = True; fp.is_implicit_VR = False\n"
        "    write_dataset(fp, ds); open(path[:-4] + '.bin', 'wb').write(fp.getvalue())\n";
    int n = 1;
    for (const Kind& k : Kinds()) {
        strScript += "make('" + strFolder + "/" + k.pName + ".dcm', '" + k.pClass + "', " + std::to_string(k.nBits) +
                     ", " + std::to_string(n++) + ")\n";
    }
    return Python(strScript) ? strFolder : "";
}

// Writes each received data set into the folder as "<received>/<SOP instance UID>.dcs"
// and has pydicom compare every element past the meta group, pixel values included,
// with the file of the same SOP instance. "OK <n>" when n files compare equal. (The
// toolkit writes the pixel data of a 32-bit DICOS class as (7FE0,0011) OL.)
std::string CompareWithPydicom(const std::vector<Delivery>& vFiles, const std::string& strSent)
{
    const std::string strReceived = strSent + "/received";
    for (const Delivery& d : vFiles) {
        if (!d.pManager) return "a file record without data set";
        DcsString strInstance;
        d.pManager->GetSopInstanceUID(strInstance);
        ErrorLog errorlog;
        if (!DicosFile::Write(Filename((strReceived + "/" + Text(strInstance) + ".dcs").c_str()), errorlog, *d.pManager,
                              DicosFile::enumLittleEndianExplicit)) {
            return "write failed: " + Text(errorlog.GetErrorLog());
        }
    }
    std::string strOutput;
    const std::string strScript =
        "import glob, os, pydicom\n"
        "sent = {}\n"
        "for p in glob.glob('" + strSent + "/*.dcm'):\n"
        "    d = pydicom.dcmread(p); sent[d.SOPInstanceUID] = d\n"
        "n = 0\n"
        "for p in sorted(glob.glob('" + strReceived + "/*.dcs')):\n"
        "    r = pydicom.dcmread(p); s = sent[r.SOPInstanceUID]\n"
        "    for e in s:\n"
        "        if e.tag == 0x7FE00010 and 0x7FE00011 in r:\n"
        "            assert r[0x7FE00011].value == s.PixelData, 'pixels differ'\n"
        "        elif e.tag == 0x7FE00010:\n"
        "            assert (s.pixel_array == r.pixel_array).all(), 'pixels differ'\n"
        "        else:\n"
        "            assert e.tag in r and r[e.tag].value == e.value, (str(e), str(r.get(e.tag)))\n"
        "    n += 1\n"
        "print('OK', n)\n";
    if (!Python(strScript, &strOutput)) return strOutput;
    while (!strOutput.empty() && (strOutput.back() == '\n' || strOutput.back() == '\r')) strOutput.pop_back();
    return strOutput;
}

std::vector<std::string> StorescuArgs(int32_t nPort, const std::vector<std::string>& vExtra,
                                      const std::vector<std::string>& vFiles)
{
    std::vector<std::string> v = {"storescu", "-v", "-R", "-nh", "-to", "20", "-aet", "CLIENT", "-aec", "SERVER"};
    v.insert(v.end(), vExtra.begin(), vExtra.end());
    v.push_back("127.0.0.1");
    v.push_back(std::to_string(nPort));
    v.insert(v.end(), vFiles.begin(), vFiles.end());
    return v;
}

// A multi-frame CT stored by the toolkit's client (compressed on the fly in JPEG
// lossless): the frames decoded on the server form one block, one array of the volume.
TEST(ServerPeers, ReceivedJpegFramesFormOneBlock)
{
    AttributeManager manager;
    const auto add = [&](uint16_t nGroup, uint16_t nElement, const char* pValue, AttributeString::STRING_VR nVR) {
        AttributeString* p = new AttributeString(DcsString(pValue), nVR);
        p->SetTag(nGroup, nElement);
        manager.AddAttribute(p);
    };
    const auto us = [&](uint16_t nElement, unsigned short nValue) {
        Array1D<unsigned short> values(1);
        values[0] = nValue;
        AttributeUnsignedInt16Bit* p = new AttributeUnsignedInt16Bit(values);
        p->SetTag(0x0028, nElement);
        manager.AddAttribute(p);
    };
    add(0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.501.1", AttributeString::enumUI);
    add(0x0008, 0x0018, "1.2.3.4.5.6.77", AttributeString::enumUI);
    add(0x0028, 0x0004, "MONOCHROME2", AttributeString::enumCS);
    const std::pair<uint16_t, unsigned short> kImage[] = {{0x0008, 4},  {0x0002, 1},   {0x0010, 48}, {0x0011, 40},
                                                           {0x0100, 16}, {0x0101, 16}, {0x0102, 15}, {0x0103, 0}};
    for (const auto& e : kImage) us(e.first, e.second);
    AttributePixelData* pPixels = new AttributePixelData();
    ASSERT_TRUE(pPixels->AllocateUnsigned16(40, 48, 4, 1, 0));
    for (uint32_t f = 0; f < 4; ++f) {
        unsigned short* p = pPixels->GetUnsigned16()->GetSlice(f)->GetBuffer();
        for (uint32_t i = 0; i < 40 * 48; ++i) p[i] = static_cast<unsigned short>((i * 13 + f * 1000) % 4096);
    }
    manager.AddAttribute(pPixels);

    RunningServer s;
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    DcsClient client;
    ASSERT_TRUE(client.SetServerPortandIP(s.nPort, DcsString("127.0.0.1")));
    ASSERT_TRUE(client.SetSourceApplication(DcsApplicationEntity("ZORVA")));
    ASSERT_TRUE(client.SetDestinationApplication(DcsApplicationEntity("SERVER")));
    ASSERT_TRUE(client.ConnectToServer()) << Text(client.GetErrorLog().GetErrorLog());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT)) << Text(client.GetErrorLog().GetErrorLog());
    EXPECT_TRUE(client.Store(manager)) << Text(client.GetErrorLog().GetErrorLog());
    client.DisconnectFromServer();
    ASSERT_TRUE(s.receiver.WaitFor("file", 1)) << ServerLog(s.server);
    const std::shared_ptr<AttributeManager> pReceived = s.receiver.Of("file")[0].pManager;
    ASSERT_TRUE(pReceived != nullptr);
    AttributePixelData* pGot = nullptr;
    ASSERT_TRUE(pReceived->FindAttribute(pGot) && pGot != nullptr && pGot->GetUnsigned16() != nullptr);
    const void* pFirst = nullptr;
    uint64_t nStride = 0;
    EXPECT_TRUE(pGot->GetUnsigned16()->GetPixelBlock(pFirst, nStride));
    for (uint32_t f = 0; f < 4; ++f)
        EXPECT_EQ(std::memcmp(pGot->GetUnsigned16()->GetSlice(f)->GetBuffer(),
                              pPixels->GetUnsigned16()->GetSlice(f)->GetBuffer(), 40 * 48 * 2), 0) << f;
}

}  // namespace PeerTest

using namespace PeerTest;

TEST(ServerPeers, EchoscuGetsItsAnswerAndTheSessionIsReported)
{
    RunningServer s;
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    const ToolResult r = RunTool({"echoscu", "-to", "20", "-aet", "CLIENT", "-aec", "SERVER", "127.0.0.1", s.Port()});
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
    std::vector<std::string> vKinds;
    for (const Delivery& d : s.receiver.Deliveries()) vKinds.push_back(d.strKind);
    EXPECT_EQ(vKinds, (std::vector<std::string>{"ready", "connected", "begin", "echo", "end", "disconnected"}));
    EXPECT_EQ(s.receiver.Of("echo")[0].strClientApplication, "CLIENT");
}

// A server on the IPv6 loopback answers the toolkit's client there, twice, and listens
// on no IPv4 address.
TEST(ServerPeers, EchoOverIPv6Loopback)
{
    {
        Socket probe;
        probe.SetLocalBindAddress(DcsString("::1"));
        if (!probe.BindAndListen(0)) {
            GTEST_SKIP() << "this machine has no IPv6 loopback (::1): " << Text(probe.GetLastErrorText());
        }
    }
    RunningServer s;
    s.strIP = "::1";
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    EXPECT_EQ(Text(s.server.GetIP()), "::1");
    // (DCMTK's echoscu takes no IPv6 address: the toolkit's client is the peer here.)
    DcsClient client;
    ASSERT_TRUE(client.SetServerPortandIP(s.nPort, DcsString("::1")));
    ASSERT_TRUE(client.SetSourceApplication(DcsApplicationEntity("ZORVA")));
    ASSERT_TRUE(client.SetDestinationApplication(DcsApplicationEntity("SERVER")));
    ASSERT_TRUE(client.ConnectToServer()) << Text(client.GetErrorLog().GetErrorLog());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopEcho)) << Text(client.GetErrorLog().GetErrorLog());
    EXPECT_TRUE(client.Echo()) << Text(client.GetErrorLog().GetErrorLog());
    client.DisconnectFromServer();
    ASSERT_TRUE(client.SetSourceApplication(DcsApplicationEntity("AGAIN")));
    ASSERT_TRUE(client.ConnectToServer()) << Text(client.GetErrorLog().GetErrorLog());
    ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopEcho)) << Text(client.GetErrorLog().GetErrorLog());
    EXPECT_TRUE(client.Echo()) << Text(client.GetErrorLog().GetErrorLog());
    client.DisconnectFromServer();
    ASSERT_TRUE(s.receiver.WaitFor("echo", 2));
    std::vector<std::string> vApplications;
    for (const Delivery& d : s.receiver.Of("echo")) vApplications.push_back(d.strClientApplication);
    EXPECT_EQ(vApplications, (std::vector<std::string>{"ZORVA", "AGAIN"}));

    RawPeer ipv4;
    EXPECT_FALSE(ipv4.Connect(s.nPort));  // nothing listens on 127.0.0.1
}

// Every DICOS kind and a DICOM class the server was told to include, in one association:
// each is answered with success and arrives equal to its file.
TEST(ServerPeers, StorescuOfEveryKindArrivesWhole)
{
    const std::string strFolder = MakeFiles();
    ASSERT_FALSE(strFolder.empty());
    RunningServer s;
    ASSERT_TRUE(s.server.IncludeSopClassUID(DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.2")));
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    std::vector<std::string> vFiles;
    for (const Kind& k : Kinds()) {
        if (k.bStorescu) vFiles.push_back(strFolder + "/" + k.pName + ".dcm");
    }
    const ToolResult r = RunTool(StorescuArgs(s.nPort, {"-xe"}, vFiles));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    // The classes storescu does not know: the data sets pydicom wrote, sent by a raw peer
    // in PDUs of 4 KiB.
    int nInstance = 1;
    for (const Kind& k : Kinds()) {
        const std::string strInstance = "1.2.3.4.5.6." + std::to_string(nInstance++);
        if (k.bStorescu) continue;
        RawPeer peer;
        ASSERT_TRUE(Associate(peer, s.nPort, {k.pClass}));
        EXPECT_EQ(StoreRaw(peer, 1, k.pClass, strInstance.c_str(), ReadBytes(strFolder + "/" + k.pName + ".bin"), 4096),
                  0x0000) << k.pName;
        EXPECT_TRUE(peer.SendPDU(ReleaseRQ()));
        Bytes body;
        EXPECT_EQ(peer.Receive(body), PDUBase::enumPDUReleaseRP);
    }
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 3));
    const std::vector<Delivery> vReceived = s.receiver.Of("file");
    ASSERT_EQ(vReceived.size(), Kinds().size()) << r.strOutput << ServerLog(s.server);
    EXPECT_EQ(CompareWithPydicom(vReceived, strFolder), "OK " + std::to_string(Kinds().size()));
    EXPECT_EQ(s.receiver.Count("error"), 0u);
}

// Without IncludeSopClassUID, the DICOM class is not accepted; the DICOS one still is.
TEST(ServerPeers, ADicomClassNeedsToBeIncluded)
{
    const std::string strFolder = MakeFiles();
    ASSERT_FALSE(strFolder.empty());
    RunningServer s;
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    const ToolResult r =
        RunTool(StorescuArgs(s.nPort, {"-xe"}, {strFolder + "/dicomct.dcm", strFolder + "/ct.dcm"}));
    EXPECT_TRUE(Contains(r.strOutput, "No presentation context for")) << r.strOutput;
    ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
    EXPECT_EQ(s.receiver.Count("file"), 1u);
}

// A file in JPEG lossless (dcmcjpeg) sent as it is (-xs): the context takes JPEG lossless
// first, and the pixel values arrive unchanged.
TEST(ServerPeers, AJpegLosslessFileArrivesWhole)
{
    const std::string strFolder = MakeFiles();
    ASSERT_FALSE(strFolder.empty());
    const std::string strPlain = strFolder + "/ct.dcm";
    const std::string strJpeg = strFolder + "/jpeg/ct.dcm";
    ASSERT_EQ(RunTool({"mkdir", "-p", strFolder + "/jpeg"}).nExit, 0);
    const ToolResult c = RunTool({"dcmcjpeg", "+e1", strPlain, strJpeg});
    ASSERT_EQ(c.nExit, 0) << c.strOutput;
    RunningServer s;
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    const ToolResult r = RunTool(StorescuArgs(s.nPort, {"-xs"}, {strJpeg}));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    EXPECT_TRUE(Contains(r.strOutput, "1st Order Prediction -> JPEG Lossless")) << r.strOutput;
    ASSERT_TRUE(s.receiver.WaitFor("file", 1)) << ServerLog(s.server);
    EXPECT_EQ(CompareWithPydicom(s.receiver.Of("file"), strFolder + "/jpeg"), "OK 1");
}

// A CT whose JPEG 2000 frames end with 0xFF fill bytes after their end marker (one after an
// odd-length codestream, two after an even one), as many writers pad their items, sent by
// storescu in its own transfer syntax: answered with success and delivered with the
// pixels pydicom decodes from the file, which are the frames coded.
TEST(ServerPeers, AJpeg2000FilePaddedWith0xFFArrivesWhole)
{
    const std::string strFolder = TempFolder();
    ASSERT_FALSE(strFolder.empty());
    const std::string strScript =
        "import subprocess, numpy as np, pydicom\n"
        "from pydicom.dataset import Dataset, FileMetaDataset\n"
        "from pydicom.encaps import encapsulate\n"
        "folder = '" + strFolder + "'\n"
        "rows, cols, n = 48, 40, 3\n"
        "pixels = ((np.arange(n * rows * cols).reshape(n, rows, cols) * 37) % 4093).astype('<u2')\n"
        "frames = []\n"
        "for f in range(n):\n"
        "    pixels[f].tofile(folder + '/f%d.rawl' % f)\n"
        "    subprocess.run(['opj_compress', '-i', folder + '/f%d.rawl' % f, '-o', folder + '/f%d.j2k' % f,\n"
        "                    '-F', '%d,%d,1,12,u' % (cols, rows), '-n', '3'], check=True, timeout=60,\n"
        "                   stdout=subprocess.DEVNULL)\n"
        "    code = open(folder + '/f%d.j2k' % f, 'rb').read()\n"
        "    frames.append(code + b'\\xff' * (1 if len(code) % 2 else 2))\n"
        "ds = Dataset(); ds.file_meta = FileMetaDataset()\n"
        "ds.file_meta.TransferSyntaxUID = '1.2.840.10008.1.2.4.90'\n"
        "ds.file_meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.501.1'\n"
        "ds.file_meta.MediaStorageSOPInstanceUID = '1.2.3.4.5.6.90'\n"
        "ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID\n"
        "ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID\n"
        "ds.PatientName = 'DOE^JOHN'; ds.PatientID = 'P90'; ds.Modality = 'CT'\n"
        "ds.StudyInstanceUID = '1.2.3.4'; ds.SeriesInstanceUID = '1.2.3.4.5'\n"
        "ds.Rows = rows; ds.Columns = cols; ds.NumberOfFrames = n; ds.SamplesPerPixel = 1\n"
        "ds.PhotometricInterpretation = 'MONOCHROME2'; ds.BitsAllocated = 16; ds.BitsStored = 12\n"
        "ds.HighBit = 11; ds.PixelRepresentation = 0\n"
        "ds.PixelData = encapsulate(frames)\n"
        "ds['PixelData'].is_undefined_length = True; ds['PixelData'].VR = 'OB'\n"
        "ds.is_little_endian = True; ds.is_implicit_VR = False\n"
        "ds.save_as(folder + '/ct.dcm', write_like_original=False)\n"
        "assert (pydicom.dcmread(folder + '/ct.dcm').pixel_array == pixels).all(), 'pydicom reads other pixels'\n";
    std::string strOutput;
    ASSERT_TRUE(Python(strScript, &strOutput)) << strOutput;
    RunningServer s;
    ASSERT_TRUE(s.Start()) << ServerLog(s.server);
    const ToolResult r = RunTool(StorescuArgs(s.nPort, {"-xv"}, {strFolder + "/ct.dcm"}));
    EXPECT_EQ(r.nExit, 0) << r.strOutput;
    EXPECT_TRUE(Contains(r.strOutput, "JPEG 2000 (Lossless only) -> JPEG 2000 (Lossless only)")) << r.strOutput;
    EXPECT_TRUE(Contains(r.strOutput, "Received Store Response (Success)")) << r.strOutput << ServerLog(s.server);
    ASSERT_TRUE(s.receiver.WaitFor("file", 1)) << ServerLog(s.server);
    EXPECT_EQ(CompareWithPydicom(s.receiver.Of("file"), strFolder), "OK 1");
    EXPECT_EQ(s.receiver.Count("error"), 0u);
}

// The user identity under each requirement: what storescu presents, and whether the
// server accepts.
TEST(ServerPeers, UserIdentityUnderEachRequirement)
{
    const std::string strFolder = MakeFiles();
    ASSERT_FALSE(strFolder.empty());
    struct Case {
        int nRequirement;
        std::vector<std::string> vIdentity;
        bool bAccepted;
        const char* pLogged;  // in the server log after a refusal
    };
    const std::vector<Case> vCases = {
        {0, {}, true, ""},
        {0, {"--user", "mallory"}, true, ""},  // ignored
        {1, {"--user", "alice"}, true, ""},
        {1, {"--user", "bob"}, false, "User Id|Passcode invalid(bob|}"},
        {1, {}, false, "Rejected client connection. Unsupported user type 0"},
        {1, {"--user", "alice", "--password", "s3cret"}, false, "Rejected client connection. Invalid user type 2"},
        {2, {"--user", "alice", "--password", "s3cret"}, true, ""},
        {2, {"--user", "alice", "--password", "guess"}, false, "User Id|Passcode invalid(alice|***}"},
        {2, {"--user", "alice"}, false, "Rejected client connection. Invalid user type 1"},
    };
    for (const Case& c : vCases) {
        SCOPED_TRACE("requirement " + std::to_string(c.nRequirement) + ", " +
                     (c.vIdentity.empty() ? std::string("no identity") : c.vIdentity[1]));
        Authenticator authenticator;
        RunningServer s;
        if (c.nRequirement == 1) s.server.RequireUserNameFromClient();
        if (c.nRequirement == 2) s.server.RequireUserNameAndPasscodeFromClient();
        ASSERT_TRUE(s.Start(&authenticator));
        const ToolResult r = RunTool(StorescuArgs(s.nPort, c.vIdentity, {strFolder + "/ct.dcm"}));
        ASSERT_TRUE(s.receiver.WaitFor("disconnected", 1));
        EXPECT_EQ(s.receiver.Count("file"), c.bAccepted ? 1u : 0u) << r.strOutput;
        if (!c.bAccepted) {
            EXPECT_TRUE(Contains(r.strOutput, "Association Rejected")) << r.strOutput;
            EXPECT_TRUE(Contains(ServerLog(s.server), c.pLogged)) << ServerLog(s.server);
            EXPECT_FALSE(Contains(ServerLog(s.server), "guess"));
        }
        if (c.nRequirement == 2 && c.bAccepted) {
            EXPECT_EQ(authenticator.strPasscode, "s3cret");
        }
    }
}

// Under RequireApplicationNames: the called title must be the server's, the calling one
// must please the callback (no callback, a false answer or an exception refuses).
TEST(ServerPeers, ApplicationNamesUnderRequirement)
{
    struct Case {
        const char* pCalling;
        const char* pCalled;
        bool bCallback;
        bool bThrow;
        bool bAccepted;
        const char* pLogged;
        const char* pReason;  // as echoscu reports it
    };
    const std::vector<Case> vCases = {
        {"CLIENT", "SERVER", true, false, true, "", ""},
        {"CLIENT", "OTHER", true, false, false,
         "Rejected client connection. Incorrect server application name \"OTHER\" provided by client",
         "Called AE Title Not Recognized"},
        {"INTRUDER", "SERVER", true, false, false,
         "Rejected client connection. Client application name \"INTRUDER\" is not accepted",
         "Calling AE Title Not Recognized"},
        {"CLIENT", "SERVER", false, false, false,
         "Rejected client connection. Client application name \"CLIENT\" is not accepted",
         "Calling AE Title Not Recognized"},
        {"CLIENT", "SERVER", true, true, false, "the authentication callback threw an exception",
         "Calling AE Title Not Recognized"},
    };
    for (const Case& c : vCases) {
        SCOPED_TRACE(std::string(c.pCalling) + " -> " + c.pCalled);
        Authenticator authenticator;
        authenticator.bThrow = c.bThrow;
        RunningServer s;
        ASSERT_TRUE(s.server.SetApplicationName(DcsApplicationEntity("SERVER")));
        s.server.RequireApplicationNames();
        ASSERT_TRUE(s.Start(c.bCallback ? &authenticator : nullptr));
        const ToolResult r =
            RunTool({"echoscu", "-to", "20", "-aet", c.pCalling, "-aec", c.pCalled, "127.0.0.1", s.Port()});
        EXPECT_EQ(r.nExit == 0, c.bAccepted) << r.strOutput;
        if (!c.bAccepted) {
            EXPECT_TRUE(Contains(r.strOutput, c.pReason)) << r.strOutput;
            EXPECT_TRUE(Contains(ServerLog(s.server), c.pLogged)) << ServerLog(s.server);
        }
    }
}

// 40 storescu at once against 32 sessions, each held by the authentication callback
// until eight peers have ended (or 15 s passed, however slowly the peers start on a
// loaded machine): every peer is either served (its data set arrives) or refused with a
// transient rejection; none hangs, none is half-served.
TEST(ServerPeers, FortyPeersAgainstThirtyTwoSessions)
{
    const std::string strFolder = MakeFiles();
    ASSERT_FALSE(strFolder.empty());
    struct Slow : public IClientAuthenticationCallback {
        std::mutex mutex;
        std::condition_variable ended;
        size_t nEnded = 0;
        bool OnAuthenticateClientApplicationName(const Utils::AuthenticationData&) override
        {
            std::unique_lock<std::mutex> lock(mutex);
            ended.wait_for(lock, std::chrono::seconds(15), [&] { return nEnded >= 8; });
            return true;
        }
        void PeerEnded()
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++nEnded;
            ended.notify_all();
        }
    } slow;
    RunningServer s;
    s.server.RequireApplicationNames();
    ASSERT_TRUE(s.server.SetApplicationName(DcsApplicationEntity("SERVER")));
    ASSERT_TRUE(s.Start(&slow));
    std::vector<ToolResult> vResults(40);
    std::vector<std::thread> vThreads;
    for (size_t i = 0; i < vResults.size(); ++i) {
        vThreads.emplace_back(
            [&, i] {
                vResults[i] = RunTool(StorescuArgs(s.nPort, {}, {strFolder + "/ct.dcm"}), 60);
                slow.PeerEnded();
            });
    }
    for (std::thread& t : vThreads) t.join();
    size_t nServed = 0;
    size_t nRefused = 0;
    for (const ToolResult& r : vResults) {
        if (r.nExit == 0 && Contains(r.strOutput, "Received Store Response (Success)")) {
            ++nServed;
        } else if (Contains(r.strOutput, "Association Rejected") && Contains(r.strOutput, "Transient") &&
                   Contains(r.strOutput, "Local Limit Exceeded")) {
            ++nRefused;
        } else {
            ADD_FAILURE() << r.strOutput;
        }
    }
    EXPECT_EQ(nServed + nRefused, 40u);
    EXPECT_GE(nServed, 32u);
    EXPECT_GE(nRefused, 1u);
    ASSERT_TRUE(s.receiver.WaitFor("file", nServed));
    EXPECT_EQ(s.receiver.Count("file"), nServed);
    EXPECT_EQ(s.receiver.Count("error"), 0u);
}
