// The file, buffer and memory-file operations of the aggregates, run on every
// aggregate kind: a valid object round-trips through each destination with the
// same bytes; a source that DicosFile rejects leaves the aggregate new; the
// unread-attributes form keeps the attributes no module read; an invalid
// aggregate encodes nothing; Validate and the listing.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "AIT3DModuleTestUtil.h"
#include "AggregateTestUtil.h"
#include "CTModuleTestUtil.h"
#include "attributes/AttributeManager.h"
#include "attributes/Attributes.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "modules/PeerUtil.h"

using namespace AggregateTest;

namespace {

void LoadInto(MemoryFile& memfile, const std::vector<unsigned char>& bytes)
{
    memfile.OpenReadingWriting(std::string());
    memfile.Write(bytes.data(), bytes.size());
    memfile.SeekToBeginning();
}

void LoadInto(MemoryBuffer& buffer, const std::vector<unsigned char>& bytes)
{
    buffer.GrowTo(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.GetData());
}

// Every aggregate kind through the same checks.
template <class Aggregate>
void RunFileOperations(const Aggregate& valid, const std::string& strName)
{
    SCOPED_TRACE(strName);
    ModulesTest::PeerFolder folder;
    const std::string strFile = folder.Path() + strName + ".dcs";

    // Write to a file, a buffer and a memory file: the same bytes.
    Aggregate source(valid);
    ErrorLog log;
    ASSERT_TRUE(source.Write(Filename(strFile), DicosFile::enumLittleEndianExplicit, log)) << Text(log.GetErrorLog());
    const std::vector<unsigned char> fileBytes = Bytes(strFile);
    MemoryBuffer buffer;
    ASSERT_TRUE(source.Write(buffer, DicosFile::enumLittleEndianExplicit, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(Bytes(buffer), fileBytes);
    MemoryFile memOut;
    memOut.OpenReadingWriting(std::string());
    ASSERT_TRUE(source.Write(memOut, DicosFile::enumLittleEndianExplicit, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(std::vector<unsigned char>(memOut.GetBuffer(), memOut.GetBuffer() + memOut.GetSize()), fileBytes);
    EXPECT_EQ(source, valid);

    // Read back from each source: equal to what was written.
    {
        Aggregate fromFile;
        EXPECT_TRUE(ReadFrom(fromFile, Filename(strFile), log)) << Text(log.GetErrorLog());
        EXPECT_EQ(fromFile, valid);
        Aggregate fromMemory;
        MemoryFile memfile;
        LoadInto(memfile, fileBytes);
        EXPECT_TRUE(ReadFrom(fromMemory, memfile, log)) << Text(log.GetErrorLog());
        EXPECT_EQ(fromMemory, valid);
        Aggregate fromBuffer;
        MemoryBuffer in;
        LoadInto(in, fileBytes);
        EXPECT_TRUE(ReadFrom(fromBuffer, in, log)) << Text(log.GetErrorLog());
        EXPECT_EQ(fromBuffer, valid);
        EXPECT_EQ(Bytes(in), fileBytes);  // the buffer gets its bytes back
    }

    // The network forms: a bare data set written and read back.
    {
        MemoryFile network;
        EXPECT_TRUE(source.WriteForNetworkProtocol(network, DicosFile::enumLittleEndianImplicit, log))
            << Text(log.GetErrorLog());
        network.SeekToBeginning();
        Aggregate received;
        EXPECT_TRUE(ReadNetwork(received, network, DcsString("1.2.840.10008.1.2"), log))
            << Text(log.GetErrorLog());
        EXPECT_EQ(received, valid);
    }

    // Sources DicosFile rejects: the aggregate is left in the state of a new one.
    {
        std::vector<unsigned char> badVersion = fileBytes;
        const std::string v03 = "V03 ";
        auto at = std::search(badVersion.begin(), badVersion.end(), v03.begin(), v03.end());
        ASSERT_NE(at, badVersion.end());
        *(at + 2) = '1';  // "V01 "
        const std::string strBad = folder.Path() + strName + "_v01.dcs";
        {
            std::ofstream out(strBad, std::ios::binary);
            out.write(reinterpret_cast<const char*>(badVersion.data()), badVersion.size());
        }
        struct Source {
            const char* pName;
            std::function<bool(Aggregate&, ErrorLog&)> read;
            const char* pError;
        };
        const Source sources[] = {
            {"missing file", [&](Aggregate& a, ErrorLog& l) { return ReadFrom(a, Filename(folder.Path() + "none.dcs"), l); },
             "Unable to open Dicos File for reading"},
            {"wrong version file", [&](Aggregate& a, ErrorLog& l) { return ReadFrom(a, Filename(strBad), l); },
             "DICOS Version"},
            {"wrong version buffer",
             [&](Aggregate& a, ErrorLog& l) {
                 MemoryBuffer b;
                 LoadInto(b, badVersion);
                 return ReadFrom(a, b, l);
             },
             "DICOS Version"},
            {"memory file not open",
             [&](Aggregate& a, ErrorLog& l) {
                 MemoryFile m;
                 return ReadFrom(a, m, l);
             },
             "Memory file must be open for reading"},
        };
        for (const Source& s : sources) {
            SCOPED_TRACE(s.pName);
            Aggregate target(valid);
            ErrorLog readLog;
            EXPECT_FALSE(s.read(target, readLog));
            EXPECT_TRUE(Contains(Errors(readLog), s.pError)) << Text(readLog.GetErrorLog());
            EXPECT_EQ(target, ReleasedState<Aggregate>());
        }
    }

    // The unread-attributes form: a private attribute no module reads is kept, the
    // attributes the modules read are not; a failed read leaves the manager as it was.
    {
        AttributeManager withPrivate;
        ErrorLog writeLog;
        ASSERT_TRUE(source.GetValidatedAttributes(withPrivate, writeLog));
        AttributeString privateCreator, privateValue;
        privateCreator.SetTag(Tag(0x0009, 0x0010));
        privateCreator.SetValue(DcsString("ZORVA TEST"), AttributeString::enumLO);
        privateValue.SetTag(Tag(0x0009, 0x1001));
        privateValue.SetValue(DcsString("nobody reads me"), AttributeString::enumLO);
        withPrivate.AddAttribute(privateCreator);
        withPrivate.AddAttribute(privateValue);
        const std::string strPrivate = folder.Path() + strName + "_private.dcs";
        ASSERT_TRUE(DicosFile::Write(Filename(strPrivate), writeLog, withPrivate, DicosFile::enumLittleEndianExplicit));

        AttributeManager unread;
        Aggregate target;
        EXPECT_TRUE(ReadFrom(target, Filename(strPrivate), log, unread)) << Text(log.GetErrorLog());
        EXPECT_TRUE(unread.HasAttribute(Tag(0x0009, 0x1001)));
        EXPECT_FALSE(unread.HasAttribute(Tag(0x0008, 0x0016)));
        EXPECT_FALSE(unread.HasAttribute(Tag(0x0020, 0x000D)));
        EXPECT_EQ(target, valid);

        AttributeManager fromBuffer;
        MemoryBuffer in;
        LoadInto(in, Bytes(strPrivate));
        EXPECT_TRUE(ReadFrom(target, in, log, fromBuffer)) << Text(log.GetErrorLog());
        EXPECT_TRUE(fromBuffer.HasAttribute(Tag(0x0009, 0x1001)));

        ErrorLog failLog;
        EXPECT_FALSE(ReadFrom(target, Filename(folder.Path() + "none.dcs"), failLog, unread));
        EXPECT_TRUE(unread.HasAttribute(Tag(0x0009, 0x1001)));
    }

    // An invalid aggregate encodes nothing: the buffer, the memory file and the file
    // stay untouched, and the module's validation messages are logged.
    {
        Aggregate invalid(valid);
        invalid.GetSopCommonModule().SetSopInstanceUID(DcsUniqueIdentifier(""));
        MemoryBuffer untouched;
        LoadInto(untouched, {1, 2, 3});
        ErrorLog invalidLog;
        EXPECT_FALSE(invalid.Write(untouched, DicosFile::enumLittleEndianExplicit, invalidLog));
        EXPECT_EQ(Bytes(untouched), std::vector<unsigned char>({1, 2, 3}));
        EXPECT_TRUE(Contains(Errors(invalidLog), "SOP Instance UID")) << Text(invalidLog.GetErrorLog());
        const std::string strNot = folder.Path() + strName + "_invalid.dcs";
        EXPECT_FALSE(invalid.Write(Filename(strNot), DicosFile::enumLittleEndianExplicit, invalidLog));
        EXPECT_NE(::access(strNot.c_str(), F_OK), 0);
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        EXPECT_FALSE(invalid.Write(memfile, DicosFile::enumLittleEndianExplicit, invalidLog));
        EXPECT_EQ(memfile.GetSize(), 0u);
        MemoryFile network;
        EXPECT_FALSE(invalid.WriteForNetworkProtocol(network, DicosFile::enumLittleEndianExplicit, invalidLog));
        EXPECT_EQ(network.GetSize(), 0u);

        ErrorLog validateLog;
        EXPECT_FALSE(invalid.Validate(validateLog));
        EXPECT_TRUE(Contains(Errors(validateLog), "SOP Instance UID"));
        ErrorLog validLog;
        EXPECT_TRUE(source.Validate(validLog)) << Text(validLog.GetErrorLog());

        // The listing does not validate: it is written for the invalid aggregate too.
        const std::string strListing = folder.Path() + strName + "_listing.txt";
        ErrorLog listingLog;
        EXPECT_TRUE(invalid.WriteAttributeListing(Filename(strListing), listingLog));
        std::ifstream listing(strListing);
        const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("(0008, 0016)"), std::string::npos) << text;
    }
}

// An aggregate whose write fails: Validate still runs IsValid, the writes encode
// nothing and the listing is not written.
class FailingQR : public QRModule {
public:
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override
    {
        QRModule::GetAttributes(manager, errorlog);
        return false;
    }
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override
    {
        ++m_nIsValid;
        return QRModule::IsValid(manager, errorlog);
    }
    int m_nIsValid = 0;
};

}  // namespace

TEST(AggregateFile, QRModule) { RunFileOperations(ValidQR(), "qr"); }

TEST(AggregateFile, TDRModule) { RunFileOperations(ValidTDR(), "tdr"); }

TEST(AggregateFile, DXModule) { RunFileOperations(ValidDX(), "dx"); }

TEST(AggregateFile, AIT2DModule) { RunFileOperations(ValidAIT2D(), "ait2d"); }

TEST(AggregateFile, AIT3DModule) { RunFileOperations(ValidAIT3DWithOptional(), "ait3d"); }
TEST(AggregateFile, CTModule) { RunFileOperations(ValidCT(CTTypes::CTSeries::enumSDI), "ct"); }

TEST(AggregateFile, FailingWriteRunsValidationAndEncodesNothing)
{
    FailingQR qr;
    static_cast<QRModule&>(qr) = ValidQR();
    ErrorLog log;
    EXPECT_FALSE(qr.Validate(log));
    EXPECT_EQ(qr.m_nIsValid, 1);
    MemoryBuffer buffer;
    EXPECT_FALSE(qr.Write(buffer, DicosFile::enumLittleEndianExplicit, log));
    EXPECT_EQ(qr.m_nIsValid, 2);
    EXPECT_EQ(buffer.GetSize(), 0u);
    ModulesTest::PeerFolder folder;
    EXPECT_FALSE(qr.WriteAttributeListing(Filename(folder.Path() + "listing.txt"), log));
    EXPECT_NE(::access((folder.Path() + "listing.txt").c_str(), F_OK), 0);

    // GetValidatedAttributes stops before IsValid and leaves the manager empty.
    AttributeManager manager;
    EXPECT_FALSE(qr.GetValidatedAttributes(manager, log));
    EXPECT_EQ(qr.m_nIsValid, 2);
    EXPECT_EQ(manager.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
}

TEST(AggregateFile, ReadFromManagerRunsTheVirtualRead)
{
    QRModule valid = ValidQR();
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(valid.GetValidatedAttributes(manager, log));
    FailingQR qr;
    EXPECT_TRUE(qr.Read(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(static_cast<QRModule&>(qr), valid);

    // No release on failure there: what the members read stays.
    manager.DeleteAttribute(Tag(0x0008, 0x0018));
    QRModule partial;
    ErrorLog failLog;
    EXPECT_FALSE(partial.Read(manager, failLog));
    EXPECT_EQ(Text(partial.GetGeneralScanModule().GetScanID()), "SCAN-7");
}
