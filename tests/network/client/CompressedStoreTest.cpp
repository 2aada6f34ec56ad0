// A data set sent in JPEG lossless to a server that states a maximum PDU length: its
// frames are encoded while the PDUs leave. The PDUs are those of the whole data set
// encoded first and cut afterwards, byte for byte, whatever the maximum and the codec
// threads; a frame that fails to encode after PDUs left ends the association with an
// A-ABORT and a failure, and so does an A-ABORT of the server during the send; a
// refusal during the send ends the data set and keeps the association; the toolkit's
// server decodes the frames to the pixels sent. Frames read from a file go out as read
// unless the file changed: a file that became a FIFO is not waited on.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeServer.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributePixelData.h"
#include "attributes/DicosData.h"
#include "core/File.h"
#include "core/ThreadPool.h"
#include "dicosfile/DicosFile.h"
#include "memory/PixelCodecs.h"
#include "modality/aggregates/CTModuleTestUtil.h"
#include "network/client/DcsClient.h"
#include "network/protocol/PDataTF.h"
#include "network/server/DcsServer.h"
#include "support/FifoRelease.h"
#include "support/TimeScale.h"

using namespace ClientTest;

namespace CompressedStoreTest {

const char* const kJpegLossless = "1.2.840.10008.1.2.4.70";
const uint16_t kRefusedMark = 0xFFFF;  // the first pixel of a frame the refusing codec refuses

// A CT of nFrames noisy 12-bit frames (they compress to about three quarters), frame
// nMarked (if any) starting with kRefusedMark.
CTModule NoisyCT(uint32_t nSize, uint32_t nFrames, uint32_t nMarked = ~0u)
{
    CTModule ct = AggregateTest::ValidCT();
    CTTypes::CTImage image = AggregateTest::CTImageOf<unsigned short>();
    image.SetImageInfo(static_cast<uint16_t>(nSize), static_cast<uint16_t>(nSize), 16, 16, 15,
                       ImagePixelMacro::enumUnsignedInteger);
    Array3DLarge<unsigned short> frames;
    frames.Allocate(nSize, nSize, nFrames);
    uint32_t x = 12345;
    for (uint32_t f = 0; f < nFrames; ++f) {
        unsigned short* p = frames.GetSlice(f)->GetBuffer();
        for (uint32_t i = 0; i < nSize * nSize; ++i) {
            x = x * 1103515245u + 12345u;
            p[i] = static_cast<unsigned short>(1000 + (i % nSize) + ((x >> 16) & 0xFF));
        }
        if (f == nMarked) p[0] = kRefusedMark;
    }
    image.SetPixelData(frames);
    ct.SetImage(image);
    CTTypes::CTMultiframeFunctionalGroups& groups = ct.GetMultiframeFunctionalGroups();
    groups.SetNumberOfFrames(nFrames);
    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros> positions(nFrames);
    for (uint32_t f = 0; f < nFrames; ++f) {
        positions[f].AllocatePlanePosition();
        positions[f].GetPlanePosition()->SetImagePosition(-1.0f, -1.0f, static_cast<float>(f));
    }
    groups.SetPerFrameFunctionalGroups(positions);
    return ct;
}

AttributeManager ManagerOf(CTModule& ct)
{
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(ct.GetValidatedAttributes(manager, log)) << Joined(Errors(log));
    return manager;
}

void Configure(DcsClient& client, int nPort)
{
    client.SetServerPortandIP(nPort, DcsString("127.0.0.1"));
    client.SetSourceApplication(DcsApplicationEntity("ZORVA_SRC"));
    client.SetDestinationApplication(DcsApplicationEntity("FAKE_DST"));
}

// The codec thread count for the scope.
struct CodecThreads {
    explicit CodecThreads(unsigned n) : nBefore(GetCodecThreadCountSetting()) { SetCodecThreadCount(n); }
    ~CodecThreads() { SetCodecThreadCount(nBefore); }
    unsigned nBefore;
};

// The installed JPEG codec, refusing frames that start with kRefusedMark.
class RefusingCodec : public PixelCodec {
public:
    explicit RefusingCodec(const PixelCodec& inner) : m_inner(inner) {}
    const char* GetName() const override { return "refusing"; }
    bool Handles(TransferSyntaxCodec nFamily) const override { return m_inner.Handles(nFamily); }
    bool StartsFrame(const unsigned char* pData, std::uint64_t nSize) const override
    {
        return m_inner.StartsFrame(pData, nSize);
    }
    PixelFrameStatus DecodeFrame(const MemoryBuffer& in, std::uint64_t nInSize, const PixelDescription& d,
                                 PixelFrameDecode& f, MemoryBuffer& out) const override
    {
        return m_inner.DecodeFrame(in, nInSize, d, f, out);
    }
    bool EncodeFrame(const MemoryBuffer& frame, const PixelDescription& d, MemoryBuffer& out) const override
    {
        if (reinterpret_cast<const uint16_t*>(frame.GetData())[0] == kRefusedMark) return false;
        ++m_nEncoded;
        return m_inner.EncodeFrame(frame, d, out);
    }
    mutable std::atomic<int> m_nEncoded{0};

private:
    const PixelCodec& m_inner;
};

// The body lengths of the P-DATA-TF PDUs that the data set, encoded whole, is cut into
// for the store the server recorded.
std::vector<uint32_t> WholeCut(MemoryFile& data, const ReceivedStore& store, uint32_t nMaxLength)
{
    CStoreRQ request;
    request.SetAffectedSopClassUID(DcsUniqueIdentifier(store.strClass.c_str()));
    request.SetAffectedSopInstanceUID(DcsUniqueIdentifier(store.strInstance.c_str()));
    request.SetMessageID(store.nMessageID);
    request.SetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity(store.strOriginator.c_str()));
    request.SetMoveOriginatorMessageID(store.nOriginatorID);
    request.SetPresentationContextID(store.nContextID);
    request.SetLastFragment(true);
    std::vector<PDataTF> vPDUs;
    EXPECT_TRUE(PDataTF::BuildSizeRestrictedCStoreRQ(data, request, vPDUs, nMaxLength, false, false));
    std::vector<uint32_t> vLengths;
    ErrorLog log;
    for (const PDataTF& pdu : vPDUs) {
        uint32_t nBody = 0;
        EXPECT_TRUE(pdu.CheckForWrite(nBody, log));
        vLengths.push_back(nBody);
    }
    return vLengths;
}

TEST(CompressedStore, ThePDUsOfTheWholeDataSet)
{
    const struct Case {
        uint32_t nMaxLength;  // the server's (0: no limit, one PDU from the whole data set)
        unsigned nThreads;
        uint32_t nFrames;
    } cases[] = {{1000, 4, 6}, {4096, 8, 6}, {16384, 1, 3}, {65536, 3, 6}, {0, 4, 3}};
    CTModule ct = NoisyCT(96, 6);
    AttributeManager manager = ManagerOf(ct);
    CTModule three = NoisyCT(96, 3);
    AttributeManager managerThree = ManagerOf(three);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nMaxLength) + " " + std::to_string(c.nThreads));
        AttributeManager& sent = c.nFrames == 3 ? managerThree : manager;
        CodecThreads threads(c.nThreads);
        ServerScript script;
        script.strTransferSyntax = kJpegLossless;
        script.nMaxLength = c.nMaxLength;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server.Port());
        EXPECT_TRUE(client.Store(sent)) << Joined(Errors(client.GetErrorLog()));
        const ServerRecord& record = server.Finish();
        ASSERT_EQ(record.vStores.size(), 1u);
        // The reference: encoded whole in memory, frames one batch after another.
        MemoryFile whole;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(whole, log, sent, DicosFile::enumLosslessJPEG));
        EXPECT_TRUE(record.vStores[0].data == std::vector<uint8_t>(whole.GetBuffer(), whole.GetBuffer() + whole.GetSize()));
        EXPECT_EQ(record.vPDataLengths, WholeCut(whole, record.vStores[0], c.nMaxLength));
        EXPECT_EQ(record.nAborts, 0);
    }
}

// A data set whose last PDU is exactly full: the stream cannot tell it is the last
// until the data set ends, and must not send an empty PDU after it.
TEST(CompressedStore, ADataSetThatFillsItsLastPDU)
{
    CodecThreads threads(4);
    CTModule ct = NoisyCT(64, 6);
    AttributeManager manager = ManagerOf(ct);
    MemoryFile whole;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(whole, log, manager, DicosFile::enumLosslessJPEG));
    CStoreRQ request;
    AttributeString uid;
    ASSERT_TRUE(manager.GetAttribute(Tag(0x0008, 0x0016), uid, false));
    DcsString dsClass, dsInstance;
    uid.GetValue(dsClass);
    ASSERT_TRUE(manager.GetAttribute(Tag(0x0008, 0x0018), uid, false));
    uid.GetValue(dsInstance);
    request.SetAffectedSopClassUID(DcsUniqueIdentifier(dsClass));
    request.SetAffectedSopInstanceUID(DcsUniqueIdentifier(dsInstance));
    request.SetMessageID(1);
    request.SetMoveOriginatorApplicationEntityTitle(DcsApplicationEntity("ZORVA_SRC"));
    request.SetMoveOriginatorMessageID(1);
    request.SetPresentationContextID(1);
    // The command item and the data fill whole PDUs of nMax - 6 data bytes once an OB
    // value of nPad bytes (12 bytes of header) is added.
    const uint64_t nFixed = whole.GetSize() + request.GetItemSize() + 12;
    uint32_t nMax = 0;
    uint64_t nPad = 0;
    for (uint32_t n = 4096; n < 4400 && nMax == 0; ++n) {
        nPad = (n - 6 - nFixed % (n - 6)) % (n - 6);
        if (nPad % 2 == 0 && nPad > 0) nMax = n;
    }
    ASSERT_NE(nMax, 0u);
    Array1D<unsigned char> payload;
    payload.SetSize(static_cast<uint32_t>(nPad), false);
    for (uint32_t i = 0; i < payload.GetSize(); ++i) payload[i] = static_cast<unsigned char>(i);
    AttributeOther other;
    other.SetTag(0x0042, 0x0011);
    other.SetValue(payload);
    ASSERT_TRUE(manager.AddAttribute(other));
    ServerScript script;
    script.strTransferSyntax = kJpegLossless;
    script.nMaxLength = nMax;
    FakeServer server(script);
    DcsClient client;
    Configure(client, server.Port());
    EXPECT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
    const ServerRecord& record = server.Finish();
    ASSERT_EQ(record.vStores.size(), 1u);
    MemoryFile padded;
    ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(padded, log, manager, DicosFile::enumLosslessJPEG));
    EXPECT_TRUE(record.vStores[0].data ==
                std::vector<uint8_t>(padded.GetBuffer(), padded.GetBuffer() + padded.GetSize()));
    EXPECT_EQ(record.vPDataLengths, WholeCut(padded, record.vStores[0], nMax));
    ASSERT_GT(record.vPDataLengths.size(), 2u);
    EXPECT_EQ(record.vPDataLengths.back(), nMax);
}

// Ends before all frames are in: a frame the codec refuses, and an A-ABORT of the
// server once the first PDU came. Either way the encoders stop, the store fails and no
// data set reaches the server.
TEST(CompressedStore, AnExchangeEndedWhileFramesAreEncoded)
{
    const PixelCodecTable* pInstalled = &GetPixelCodecs();
    const PixelCodec* pJpeg = pInstalled->Find(TransferSyntaxCodec::JPEG);
    ASSERT_NE(pJpeg, nullptr);
    RefusingCodec refusing(*pJpeg);
    const PixelCodec* codecs[] = {&refusing};
    PixelCodecTable table;
    table.ppCodecs = codecs;
    table.nCount = 1;
    SetPixelCodecs(&table);
    CodecThreads threads(4);
    const struct Case {
        const char* pName;
        ServerScript::STORE_REPLY nReply;
        uint32_t nMarked;
        const char* pLastError;
        int nAborts;  // received by the server
    } cases[] = {
        {"refused frame", ServerScript::enumReplyStatuses, 20,
         "Failed C-Store: the data set could not be written after", 1},
        {"aborted by the server", ServerScript::enumReplyAbortMidStore, ~0u,
         "Failed C-Store: A-Abort received - Abort: Source = DICOM UL Provider, Reason = No Reason", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CTModule ct = NoisyCT(64, 48, c.nMarked);
        AttributeManager manager = ManagerOf(ct);
        refusing.m_nEncoded = 0;
        ServerScript script;
        script.strTransferSyntax = kJpegLossless;
        script.nMaxLength = 4096;
        script.nStoreReply = c.nReply;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server.Port());
        EXPECT_FALSE(client.Store(manager));
        EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
        const std::vector<std::string> vErrors = Errors(client.GetErrorLog());
        ASSERT_FALSE(vErrors.empty());
        EXPECT_EQ(vErrors.back().rfind(c.pLastError, 0), 0u) << Joined(vErrors);
        if (c.nAborts > 0) {
            EXPECT_TRUE(HasLine(vErrors, "Failed to compress pixel data")) << Joined(vErrors);
        }
        EXPECT_FALSE(client.IsConnectedToServer());
        // The encoders stopped at most two frames per thread past the refused one.
        if (c.nMarked < 48) {
            EXPECT_LE(refusing.m_nEncoded.load(), static_cast<int>(c.nMarked + 8));
        }
        const ServerRecord& record = server.Finish();
        EXPECT_TRUE(record.vStores.empty());
        EXPECT_FALSE(record.vPDataLengths.empty());
        EXPECT_EQ(record.nAborts, c.nAborts);
    }
    SetPixelCodecs(pInstalled);
}

// A server that refuses a store as soon as its first PDU came, while the data set is
// still being sent: the client ends that data set with a last fragment (the server
// sees a well-formed message, answered once) and reports the refusal; the association
// stays, and the next store on it is a message of its own. The data set is larger than
// the socket buffers hold, so the client is still sending when the refusal comes: in
// a native syntax from the data set encoded whole, in JPEG lossless while its frames
// are encoded.
TEST(CompressedStore, ARefusalWhileTheDataSetIsSent)
{
    const struct Case {
        const char* pSyntax;
        DicosFile::TRANSFER_SYNTAX nSyntax;
    } cases[] = {{"1.2.840.10008.1.2.1", DicosFile::enumLittleEndianExplicit},
                 {kJpegLossless, DicosFile::enumLosslessJPEG}};
    CodecThreads threads(4);
    CTModule large = NoisyCT(512, 40);  // 20 MiB of pixels, 11 MiB in JPEG lossless
    AttributeManager managerLarge = ManagerOf(large);
    CTModule small = NoisyCT(64, 2);
    AttributeManager managerSmall = ManagerOf(small);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pSyntax);
        ServerScript script;
        script.strTransferSyntax = c.pSyntax;
        script.nMaxLength = 65536;
        script.nEarlyStatus = 0xA700;
        FakeServer server(script);
        DcsClient client;
        Configure(client, server.Port());
        ASSERT_TRUE(client.ConnectToServer());
        ASSERT_TRUE(client.StartDicosSession(DcsClient::enumSopCT)) << Joined(Errors(client.GetErrorLog()));
        EXPECT_FALSE(client.Store(managerLarge));
        EXPECT_EQ(client.GetResult(), IClient::enumResultFailed);
        EXPECT_EQ(Errors(client.GetErrorLog()),
                  (std::vector<std::string>{"Refused: Out of resources", "Data rejected by host"}));
        EXPECT_TRUE(client.IsInDicosSession());
        EXPECT_TRUE(client.Store(managerSmall)) << Joined(Errors(client.GetErrorLog()));
        client.DisconnectFromServer();
        const ServerRecord& record = server.Finish();
        EXPECT_TRUE(record.vAssemblyErrors.empty()) << Joined(record.vAssemblyErrors);
        ASSERT_EQ(record.vStores.size(), 2u);
        MemoryFile whole;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(whole, log, managerLarge, c.nSyntax));
        // The refused data set ended early: what came is the start of it.
        EXPECT_TRUE(record.vStores[0].bAnsweredEarly);
        ASSERT_LT(record.vStores[0].data.size(), whole.GetSize());
        EXPECT_TRUE(std::equal(record.vStores[0].data.begin(), record.vStores[0].data.end(), whole.GetBuffer()));
        MemoryFile next;
        ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(next, log, managerSmall, c.nSyntax));
        EXPECT_FALSE(record.vStores[1].bAnsweredEarly);
        EXPECT_TRUE(record.vStores[1].data == std::vector<uint8_t>(next.GetBuffer(), next.GetBuffer() + next.GetSize()));
        EXPECT_EQ(record.nAborts, 0);
        EXPECT_EQ(record.nReleaseRQ, 1);
    }
}

// The toolkit's server: the frames, sent in JPEG lossless over several PDUs, decode to
// the pixels sent.
class KeepingReceiver : public IReceiveCallback {
public:
    using IReceiveCallback::OnReceiveDicosFile;
    void OnReceiveDicosFileError(ErrorLog& errorlog, Utils::SessionData&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strError += Text(errorlog.GetErrorLog());
        m_changed.notify_all();
    }
    void OnReceiveDicosFile(Utils::DicosData<AttributeManager>& data, ErrorLog&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pManager.reset(data.TakeData());
        m_changed.notify_all();
    }
    std::shared_ptr<AttributeManager> Wait(std::string& strError)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_pManager || !m_strError.empty(); });
        strError = m_strError;
        return m_pManager;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<AttributeManager> m_pManager;
    std::string m_strError;
};

TEST(CompressedStore, TheToolkitServerDecodesTheFramesSent)
{
    CodecThreads threads(4);
    KeepingReceiver receiver;
    DcsServer server;
    ASSERT_TRUE(server.SetIP(DcsString("127.0.0.1")) && server.SetPort(0));
    ASSERT_TRUE(server.StartListening(receiver, nullptr, IDcsServer::enumMethodTagAPI, false));
    // 3 frames of 512 x 512: more than the server's 1 MiB PDU once encoded.
    CTModule ct = NoisyCT(512, 3);
    AttributeManager manager = ManagerOf(ct);
    DcsClient client;
    Configure(client, server.GetPort());
    EXPECT_TRUE(client.Store(manager)) << Joined(Errors(client.GetErrorLog()));
    std::string strError;
    std::shared_ptr<AttributeManager> pReceived = receiver.Wait(strError);
    server.StopListening();
    ASSERT_TRUE(pReceived) << strError;
    AttributePixelData* pSent = nullptr;
    AttributePixelData* pGot = nullptr;
    ASSERT_TRUE(manager.FindAttribute(pSent) && pSent != nullptr && pSent->GetUnsigned16() != nullptr);
    ASSERT_TRUE(pReceived->FindAttribute(pGot) && pGot != nullptr && pGot->GetUnsigned16() != nullptr);
    ASSERT_EQ(pGot->GetUnsigned16()->GetDepth(), 3u);
    for (uint32_t f = 0; f < 3; ++f) {
        const unsigned short* a = pSent->GetUnsigned16()->GetSlice(f)->GetBuffer();
        const unsigned short* b = pGot->GetUnsigned16()->GetSlice(f)->GetBuffer();
        EXPECT_TRUE(std::equal(a, a + 512 * 512, b)) << "frame " << f;
    }
}

// A data set read from a JPEG lossless file of more than 8 MiB (parsed in place, its
// frames kept to be sent again as they stand in the file) whose file became a FIFO
// before the send: the frames are encoded again from memory, and the store ends with
// the data set the file held (the opening of the FIFO used to block the send for ever).
TEST(CompressedStore, FramesReadFromAFileThatBecameAFifoAreEncodedAgain)
{
    CodecThreads threads(4);
    char acFolder[] = "/tmp/zorva_fifo_XXXXXX";
    ASSERT_NE(mkdtemp(acFolder), nullptr);
    const std::string strFolder = acFolder;
    const std::string strPath = strFolder + "/ct.dcs";
    CTModule ct = NoisyCT(768, 16);
    {
        AttributeManager written = ManagerOf(ct);
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Write(Filename(strPath), log, written, DicosFile::enumLosslessJPEG)) << Joined(Errors(log));
    }
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Read(Filename(strPath), log, manager)) << Joined(Errors(log));
    File file;
    ASSERT_TRUE(file.OpenReading(Filename(strPath)));
    ASSERT_GT(file.GetSize(), 8u << 20);
    file.Close();
    MemoryFile whole;
    ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(whole, log, manager, DicosFile::enumLosslessJPEG));

    const std::string strFifo = strFolder + "/fifo";
    ASSERT_TRUE(FifoTest::MakeFifo(strFifo));
    ASSERT_EQ(std::rename(strFifo.c_str(), strPath.c_str()), 0);
    ServerScript script;
    script.strTransferSyntax = kJpegLossless;
    FakeServer server(script);
    DcsClient client;
    Configure(client, server.Port());
    bool bStored = false;
    const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(30 * TestTime::kScale), {strPath},
                                                 [&] { bStored = client.Store(manager); });
    EXPECT_TRUE(bInTime) << "the send blocked";
    EXPECT_TRUE(bStored) << Joined(Errors(client.GetErrorLog()));
    const ServerRecord& record = server.Finish();
    ASSERT_EQ(record.vStores.size(), 1u);
    EXPECT_TRUE(record.vStores[0].data == std::vector<uint8_t>(whole.GetBuffer(), whole.GetBuffer() + whole.GetSize()));
    ::unlink(strPath.c_str());
    ::rmdir(strFolder.c_str());
}

}  // namespace CompressedStoreTest
