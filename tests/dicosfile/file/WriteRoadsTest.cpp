// The same stream whatever the target: DicosFile::Write to a file (written as it
// is encoded), to a memory file (at its position, grown once to the measured
// size) and to a buffer (handed the memory file's block) give exactly the bytes
// of the stream writer writing into a plain growing memory file, for every
// writable transfer syntax and data sets with sequences, items of undefined
// length, odd lengths, colour frames, pixel data inside an item and elements
// behind the pixel data. A failure (an encoder refusing a frame in the middle
// of the volume, a disk refusing the bytes, a memory file that cannot grow)
// gives false with the plain writer's messages, and no file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileTestData.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/Attributes.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/MemoryFile.h"
#include "core/TransferSyntaxTable.h"
#include "core/ThreadPool.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelDescription.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

typedef std::vector<unsigned char> Bytes;

std::string Log(const ErrorLog& log) { return ToUTF8(log.GetErrorLog()); }

Bytes Content(MemoryFile& file, std::uint64_t nFrom = 0)
{
    const std::uint64_t nSize = file.GetSize();
    if (!file.GetBuffer() || nSize <= nFrom) return Bytes();
    return Bytes(file.GetBuffer() + nFrom, file.GetBuffer() + nSize);
}

// Uses n codec threads while it lives (several batches of frames per volume).
struct CodecThreads {
    explicit CodecThreads(unsigned n) : nOld(GetCodecThreadCountSetting()) { SetCodecThreadCount(n); }
    ~CodecThreads() { SetCodecThreadCount(nOld); }
    unsigned nOld;
};

void AddUS(AttributeManager& m, std::uint16_t g, std::uint16_t e, std::uint16_t v)
{
    Array1D<unsigned short> values(1);
    values[0] = v;
    AttributeUnsignedInt16Bit a(values);
    a.SetTag(g, e);
    m.AddAttribute(a);
}

void AddText(AttributeManager& m, std::uint16_t g, std::uint16_t e, const std::string& v, AttributeString::STRING_VR vr)
{
    AttributeString a(DcsString(v.c_str()), vr);
    a.SetTag(g, e);
    m.AddAttribute(a);
}

// The image description of 8-bit pixel data with the given samples.
void Describe8(AttributeManager& m, std::uint16_t nColumns, std::uint16_t nRows, std::uint16_t nFrames,
               std::uint16_t nSamples, std::uint16_t nPlanar)
{
    AddUS(m, 0x0028, 0x0002, nSamples);
    AddText(m, 0x0028, 0x0004, nSamples == 3 ? "RGB" : "MONOCHROME2", AttributeString::enumCS);
    if (nSamples == 3) AddUS(m, 0x0028, 0x0006, nPlanar);
    AddUS(m, 0x0028, 0x0008, nFrames);
    AddUS(m, 0x0028, 0x0010, nRows);
    AddUS(m, 0x0028, 0x0011, nColumns);
    AddUS(m, 0x0028, 0x0100, 8);
    AddUS(m, 0x0028, 0x0101, 8);
    AddUS(m, 0x0028, 0x0102, 7);
    AddUS(m, 0x0028, 0x0103, 0);
}

void AddPixels8(AttributeManager& m, std::uint16_t nColumns, std::uint16_t nRows, std::uint16_t nFrames,
                std::uint16_t nSamples, std::uint16_t nPlanar, unsigned nSeed)
{
    AttributePixelData pixels;
    ASSERT_TRUE(pixels.AllocateUnsigned8(nColumns, nRows, nFrames, nSamples, nPlanar));
    Array3DLarge<unsigned char>* pVolume = pixels.GetUnsigned8();
    ASSERT_NE(pVolume, nullptr);
    for (std::uint32_t z = 0; z < pVolume->GetDepth(); ++z) {
        Array2D<unsigned char>* pSlice = pVolume->GetSlice(z);
        const std::uint64_t n = std::uint64_t(pSlice->GetWidth()) * pSlice->GetHeight();
        for (std::uint64_t i = 0; i < n; ++i)
            pSlice->GetBuffer()[i] = static_cast<unsigned char>(((i / 3) * 7 + z * 29 + nSeed) & 0xFF);
    }
    m.AddAttribute(pixels);
}

// SOP class and instance (the meta group copies them) and DICOS version.
void AddIdentity(AttributeManager& m)
{
    AddText(m, 0x0008, 0x0016, kCTImageSopClass, AttributeString::enumUI);
    AddText(m, 0x0008, 0x0018, "1.2.826.0.1.3680043.2.1125.9.77", AttributeString::enumUI);
    AddText(m, 0x4010, 0x103A, "V03", AttributeString::enumCS);
}

// Other byte values of odd length, an unknown value, long text, an empty
// sequence, an item with an empty item and a private element behind the
// pixel data (written after the frames).
void AddAssorted(AttributeManager& m)
{
    AttributeOther ob;
    ob.SetTag(0x0009, 0x1010);
    Array1D<unsigned char> obValues(5);
    for (std::uint32_t i = 0; i < 5; ++i) obValues[i] = static_cast<unsigned char>(0xA0 + i);
    ob.SetValue(obValues);
    m.AddAttribute(ob);
    AttributeUnknown un;
    un.SetTag(0x0009, 0x1020);
    MemoryBuffer unValue;
    unValue.GrowTo(3);
    std::memcpy(unValue.GetData(), "xyz", 3);
    un.SetValue(unValue);
    m.AddAttribute(un);
    AddText(m, 0x0008, 0x0070, "Odd", AttributeString::enumLO);
    AddText(m, 0x0020, 0x4000, std::string(3001, 't'), AttributeString::enumUT);
    AttributeSequence empty;
    empty.SetTag(Tag(0x0008, 0x1140));
    m.AddAttribute(empty);
    AttributeSequence nested;
    nested.SetTag(Tag(0x0008, 0x1115));
    nested.Allocate(2, nullptr);
    AddText(*nested[0], 0x0020, 0x000E, "1.2.3.4.5", AttributeString::enumUI);
    AttributeSequence inner;
    inner.SetTag(Tag(0x0008, 0x1199));
    inner.Allocate(1, nullptr);
    nested[1]->AddAttribute(inner);
    m.AddAttribute(nested);
    AddText(m, 0x7FE1, 0x0010, "BEHIND PIXELS", AttributeString::enumLO);
}

struct DataSet {
    const char* pName;
    std::function<void(AttributeManager&)> build;
};

const DataSet g_dataSets[] = {
    {"CT, functional groups two deep, 13 frames",
     [](AttributeManager& m) { BuildCTDataSet(m, 24, 10, 13); }},
    {"8-bit 3 x 3 frames (odd length), assorted elements",
     [](AttributeManager& m) {
         AddIdentity(m);
         Describe8(m, 3, 3, 5, 1, 0);
         AddPixels8(m, 3, 3, 5, 1, 0, 1);
         AddAssorted(m);
     }},
    {"RGB planar frames", [](AttributeManager& m) {
         AddIdentity(m);
         Describe8(m, 7, 5, 4, 3, 1);
         AddPixels8(m, 7, 5, 4, 3, 1, 2);
     }},
    {"RGB interleaved frames", [](AttributeManager& m) {
         AddIdentity(m);
         Describe8(m, 6, 4, 3, 3, 0);
         AddPixels8(m, 6, 4, 3, 3, 0, 3);
     }},
    {"pixel data inside an item as well", [](AttributeManager& m) {
         AddIdentity(m);
         Describe8(m, 8, 6, 3, 1, 0);
         AddPixels8(m, 8, 6, 3, 1, 0, 4);
         AttributeSequence icon;
         icon.SetTag(Tag(0x0088, 0x0200));
         icon.Allocate(1, nullptr);
         Describe8(*icon[0], 4, 2, 1, 1, 0);
         AddPixels8(*icon[0], 4, 2, 1, 1, 0, 5);
         m.AddAttribute(icon);
     }},
    {"read from a deflated stream", [](AttributeManager& m) {
         StreamSpec spec;
         spec.strTransferSyntax = "1.2.840.10008.1.2.1.99";
         Bytes deflated = MakeStream(spec);
         MemoryBuffer buffer;
         buffer.GrowTo(deflated.size());
         std::memcpy(buffer.GetData(), deflated.data(), deflated.size());
         ErrorLog log;
         ASSERT_TRUE(DicosFile::Read(buffer, log, m)) << Log(log);
     }},
};

const struct {
    const char* pName;
    DicosFile::TRANSFER_SYNTAX nSyntax;
} g_syntaxes[] = {
    {"explicit VR little endian", DicosFile::enumLittleEndianExplicit},
    {"explicit VR little endian, 64-bit lengths", DicosFile::enumLittleEndianExplicitExtended},
    {"implicit VR little endian", DicosFile::enumLittleEndianImplicit},
    {"JPEG lossless", DicosFile::enumLosslessJPEG},
    {"RLE", DicosFile::enumLosslessRLE},
};

// The stream as the stream writer writes it into a plain memory file.
bool PlainStream(AttributeManager& m, DicosFile::TRANSFER_SYNTAX nSyntax, Bytes& bytes, ErrorLog& log,
                 MemoryFile* pFile = nullptr)
{
    MemoryFile own;
    MemoryFile& file = pFile ? *pFile : own;
    if (!pFile) file.OpenReadingWriting("");
    const std::uint64_t nFrom = file.GetCurrentPosition();
    const bool bResult = DicosFile::SetMetaAttributes(m, nSyntax, log) && m.WriteStream(file, log);
    bytes = Content(file, nFrom);
    return bResult;
}

// The bare data set of a network transfer as the data set writer writes it into
// a plain memory file, in the syntax's encoding and byte order.
bool PlainNetworkDataSet(AttributeManager& m, DicosFile::TRANSFER_SYNTAX nSyntax, Bytes& bytes, ErrorLog& log)
{
    DcsUniqueIdentifier uid;
    if (!DicosFile::GetTransferSyntaxUID(nSyntax, uid)) return false;
    AttributeString syntax(uid, AttributeString::enumUI);
    syntax.SetTag(Tag(0x0002, 0x0010));
    if (!m.AddAttribute(syntax)) return false;
    const TransferSyntaxInfo* pInfo = TransferSyntaxInfo::Find(uid);
    MemoryFile file;
    file.OpenReadingWriting("");
    file.SetEndian(pInfo && pInfo->bBigEndian ? 1 : 0);
    const bool bResult = m.WriteDataSet(file, log, !pInfo || pInfo->bExplicitVR);
    m.DeleteAttribute(Tag(0x0002, 0x0010));
    bytes = Content(file);
    return bResult;
}

// A codec that encodes as the installed one, but refuses the frame whose first
// sample is the marker (one frame in the middle of the volume).
class RefusingCodec : public PixelCodec {
public:
    RefusingCodec(const PixelCodec& inner, std::uint16_t nMarker) : m_inner(inner), m_nMarker(nMarker) {}
    const char* GetName() const override { return m_inner.GetName(); }
    bool Handles(TransferSyntaxCodec n) const override { return m_inner.Handles(n); }
    bool StartsFrame(const unsigned char* p, std::uint64_t n) const override { return m_inner.StartsFrame(p, n); }
    PixelFrameStatus DecodeFrame(const MemoryBuffer& in, std::uint64_t n, const PixelDescription& d,
                                 PixelFrameDecode& f, MemoryBuffer& out) const override
    {
        return m_inner.DecodeFrame(in, n, d, f, out);
    }
    bool EncodeFrame(const MemoryBuffer& frame, const PixelDescription& d, MemoryBuffer& out) const override
    {
        std::uint16_t nFirst = 0;
        std::memcpy(&nFirst, frame.GetData(), 2);
        if (nFirst == m_nMarker) return false;
        return m_inner.EncodeFrame(frame, d, out);
    }

private:
    const PixelCodec& m_inner;
    std::uint16_t m_nMarker;
};

}  // namespace

TEST(WriteRoads, EveryTargetWritesTheSameBytes)
{
    CodecThreads threads(3);
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "out.dcs";
    for (const DataSet& dataSet : g_dataSets) {
        for (const auto& syntax : g_syntaxes) {
            SCOPED_TRACE(std::string(dataSet.pName) + ", " + syntax.pName);
            AttributeManager manager;
            dataSet.build(manager);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());

            Bytes expected;
            ErrorLog plainLog;
            ASSERT_TRUE(PlainStream(manager, syntax.nSyntax, expected, plainLog)) << Log(plainLog);
            ASSERT_GT(expected.size(), 132u);

            ErrorLog fileLog;
            ASSERT_TRUE(DicosFile::Write(Filename(strPath), fileLog, manager, syntax.nSyntax)) << Log(fileLog);
            EXPECT_TRUE(ReadBytes(strPath) == expected) << "file";
            EXPECT_EQ(Log(fileLog), Log(plainLog));

            // A memory file with bytes of its own: the stream lands behind them, and the
            // file was grown once, to exactly its end.
            MemoryFile memfile;
            memfile.OpenReadingWriting("");
            const std::string strPrefix = "bytes before the stream";
            ASSERT_TRUE(memfile.Write(strPrefix.data(), strPrefix.size()));
            ErrorLog memoryLog;
            ASSERT_TRUE(DicosFile::Write(memfile, memoryLog, manager, syntax.nSyntax)) << Log(memoryLog);
            EXPECT_TRUE(Content(memfile, strPrefix.size()) == expected) << "memory file";
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(memfile.GetBuffer()), strPrefix.size()), strPrefix);
            EXPECT_EQ(memfile.GetCapacity(), memfile.GetSize());
            EXPECT_EQ(memfile.GetCurrentPosition(), memfile.GetSize());
            EXPECT_EQ(Log(memoryLog), Log(plainLog));

            MemoryBuffer buffer;
            ErrorLog bufferLog;
            ASSERT_TRUE(DicosFile::Write(buffer, bufferLog, manager, syntax.nSyntax)) << Log(bufferLog);
            EXPECT_TRUE(Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize()) == expected) << "buffer";
            EXPECT_EQ(buffer.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
            EXPECT_EQ(Log(bufferLog), Log(plainLog));

            // And the stream reads back.
            AttributeManager back;
            ErrorLog readLog;
            EXPECT_TRUE(DicosFile::Read(buffer, readLog, back)) << Log(readLog);

            // The network data set lands behind the bytes a memory file holds, grown
            // once to exactly its end, with the plain data set writer's bytes.
            Bytes expectedNetwork;
            ErrorLog plainNetworkLog;
            ASSERT_TRUE(PlainNetworkDataSet(manager, syntax.nSyntax, expectedNetwork, plainNetworkLog))
                << Log(plainNetworkLog);
            MemoryFile network;
            network.OpenReadingWriting("");
            ASSERT_TRUE(network.Write(strPrefix.data(), strPrefix.size()));
            ErrorLog networkLog;
            ASSERT_TRUE(DicosFile::WriteForNetworkProtocol(network, networkLog, manager, syntax.nSyntax))
                << Log(networkLog);
            EXPECT_TRUE(Content(network, strPrefix.size()) == expectedNetwork) << "network data set";
            EXPECT_EQ(network.GetCapacity(), network.GetSize());
            EXPECT_EQ(Log(networkLog), Log(plainNetworkLog));
        }
    }
}

// The pool size does not change the bytes of the memory roads either.
TEST(WriteRoads, EncapsulatedBytesDoNotDependOnThePool)
{
    for (DicosFile::TRANSFER_SYNTAX nSyntax : {DicosFile::enumLosslessJPEG, DicosFile::enumLosslessRLE}) {
        std::vector<Bytes> results;
        AttributeManager manager;
        BuildCTDataSet(manager, 16, 8, 19);
        for (unsigned nThreads : {1u, 2u, 8u}) {
            CodecThreads threads(nThreads);
            MemoryBuffer buffer;
            ErrorLog log;
            ASSERT_TRUE(DicosFile::Write(buffer, log, manager, nSyntax)) << Log(log);
            results.emplace_back(buffer.GetData(), buffer.GetData() + buffer.GetSize());
        }
        EXPECT_TRUE(results[0] == results[1]);
        EXPECT_TRUE(results[0] == results[2]);
    }
}

// Failures give false and the plain writer's messages on every road. An encoder
// refusing frame 7 of 13: no file, the old one kept, no temporary file; the
// memory roads keep what the plain writer keeps. A disk that refuses the bytes
// in the middle of the pixel data (a file size limit): no file. A memory file
// lent a block too small to hold the stream: false, as before.
TEST(WriteRoads, FailuresLeaveNoPartialFile)
{
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "ct.dcs";
    const Bytes previous(64, 0x5A);

    const PixelCodecTable& installed = GetPixelCodecs();
    const PixelCodec* pRle = installed.Find(TransferSyntaxCodec::RLE);
    const PixelCodec* pJpeg = installed.Find(TransferSyntaxCodec::JPEG);
    ASSERT_TRUE(pRle && pJpeg);
    for (unsigned nThreads : {1u, 4u}) {
        for (DicosFile::TRANSFER_SYNTAX nSyntax : {DicosFile::enumLosslessRLE, DicosFile::enumLosslessJPEG}) {
            SCOPED_TRACE(std::to_string(nThreads) + " threads, syntax " + std::to_string(int(nSyntax)));
            CodecThreads threads(nThreads);
            // Frame 7's first pixel lies on the diagonal: 0xFFFF - 7.
            RefusingCodec refusing(nSyntax == DicosFile::enumLosslessRLE ? *pRle : *pJpeg, 0xFFFF - 7);
            const PixelCodec* codecs[] = {&refusing};
            PixelCodecTable table;
            table.ppCodecs = codecs;
            table.nCount = 1;
            SetPixelCodecs(&table);

            AttributeManager manager;
            BuildCTDataSet(manager, 16, 8, 13);
            Bytes plainBytes;
            ErrorLog plainLog;
            EXPECT_FALSE(PlainStream(manager, nSyntax, plainBytes, plainLog));
            EXPECT_TRUE(HasError(plainLog, "Failed to compress pixel data")) << Errors(plainLog);

            WriteBytes(strPath, previous);
            ErrorLog fileLog;
            EXPECT_FALSE(DicosFile::Write(Filename(strPath), fileLog, manager, nSyntax));
            EXPECT_TRUE(HasError(fileLog, "Failed to compress pixel data")) << Errors(fileLog);
            EXPECT_TRUE(HasError(fileLog, "Failed to write file " + strPath)) << Errors(fileLog);
            EXPECT_TRUE(ReadBytes(strPath) == previous);
            EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});

            MemoryFile memfile;
            memfile.OpenReadingWriting("");
            ErrorLog memoryLog;
            EXPECT_FALSE(DicosFile::Write(memfile, memoryLog, manager, nSyntax));
            EXPECT_EQ(Log(memoryLog), Log(plainLog));
            EXPECT_TRUE(Content(memfile) == plainBytes);

            MemoryBuffer buffer;
            ErrorLog bufferLog;
            EXPECT_FALSE(DicosFile::Write(buffer, bufferLog, manager, nSyntax));
            EXPECT_EQ(Log(bufferLog), Log(plainLog));
            EXPECT_TRUE(Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize()) == plainBytes);
            EXPECT_EQ(buffer.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
            SetPixelCodecs(&installed);
        }
    }

    // The disk refuses the bytes inside the pixel data (gathered writes of frames).
    {
        AttributeManager manager;
        BuildCTDataSet(manager, 256, 256, 8);  // 1 MiB of pixels, 128 KiB frames
        WriteBytes(strPath, previous);
        struct rlimit oldLimit;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        struct rlimit small = oldLimit;
        small.rlim_cur = 300000;
        void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
        ErrorLog log;
        bool bResult = true;
        if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
            bResult = DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit);
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        }
        ::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(bResult);
        EXPECT_TRUE(HasError(log, "Failed to write file " + strPath + ". Errno: File too large")) << Errors(log);
        EXPECT_TRUE(ReadBytes(strPath) == previous);
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});
    }

    // A memory file lent a block too small: it cannot grow, the write fails as it did.
    {
        AttributeManager manager;
        BuildCTDataSet(manager, 16, 8, 3);
        // The group length written before the meta group is patched is the one a
        // previous write left (as the measuring pass does).
        Bytes whole;
        ErrorLog wholeLog;
        ASSERT_TRUE(PlainStream(manager, DicosFile::enumLittleEndianExplicit, whole, wholeLog));
        std::vector<unsigned char> lent(200, 0);
        MemoryFile plain;
        plain.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        plain.OpenReadingWriting("");
        plain.SetBuffer(lent.data(), lent.size());
        Bytes plainBytes;
        ErrorLog plainLog;
        const bool bPlain = PlainStream(manager, DicosFile::enumLittleEndianExplicit, plainBytes, plainLog, &plain);
        const std::vector<unsigned char> afterPlain = lent;

        std::fill(lent.begin(), lent.end(), 0);
        MemoryFile memfile;
        memfile.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        memfile.OpenReadingWriting("");
        memfile.SetBuffer(lent.data(), lent.size());
        ErrorLog log;
        EXPECT_FALSE(bPlain);
        EXPECT_FALSE(DicosFile::Write(memfile, log, manager, DicosFile::enumLittleEndianExplicit));
        EXPECT_EQ(Log(log), Log(plainLog));
        EXPECT_TRUE(lent == afterPlain);
    }
}
