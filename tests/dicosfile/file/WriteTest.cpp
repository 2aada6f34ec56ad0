// The write entry points: the file-name rule, the meta attributes, folders and
// permissions, and writes that fail without harming an existing file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "FileTestData.h"
#include "attributes/AttributeString.h"
#include "core/MemoryFile.h"
#include "core/TransferSyntaxTable.h"
#include "dicosfile/DcsExtension.h"
#include "dicosfile/DicosFile.h"
#include "memory/MemoryBuffer.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

AttributeManager& SmallCT(AttributeManager& manager)
{
    BuildCTDataSet(manager, 8, 4, 2);
    return manager;
}

// ---- Checks made before any stream is written ---------------------------------------

TEST(WriteNameRule, OnlyDotDcsInEitherCase)
{
    EXPECT_TRUE(HasDcsExtension(Filename("/tmp/a.dcs")));
    EXPECT_TRUE(HasDcsExtension(Filename("/tmp/a.DCS")));
    ScratchFolder folder;
    for (const char* pName : {"a.Dcs", "a.dicos", "a", "a.dcs.bak", "sub/a.dCS"}) {
        AttributeManager manager;
        SmallCT(manager);
        ErrorLog log;
        EXPECT_FALSE(DicosFile::Write(folder.File(pName), log, manager, DicosFile::enumLittleEndianExplicit))
            << pName;
        ASSERT_EQ(log.NumErrors(), 1) << pName;
        EXPECT_TRUE(HasError(log, "Filename missing dicos extension *.dcs")) << Errors(log);
        // Nothing else happened: no meta attribute, no folder, no file.
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010))) << pName;
        EXPECT_TRUE(Entries(folder.Path()).empty()) << pName;
    }
}

TEST(WriteMetaAttributes, AllProblemsReportedInOrder)
{
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(DicosFile::SetMetaAttributes(manager, static_cast<DicosFile::TRANSFER_SYNTAX>(7), log));
    ASSERT_EQ(log.NumErrors(), 3) << Errors(log);
    EXPECT_NE(ErrorLog::LineAsUTF8(log.GetError(0))
                  .find("Invalid value for DicosFile::TRANSFER_SYNTAX parameter in DicosFile::Write()"),
              std::string::npos);
    EXPECT_NE(ErrorLog::LineAsUTF8(log.GetError(1)).find("Missing required attribute SOP Class UID"),
              std::string::npos);
    EXPECT_NE(ErrorLog::LineAsUTF8(log.GetError(2)).find("Missing required attribute SOP Instance UID"),
              std::string::npos);
    EXPECT_NE(ErrorLog::LineAsUTF8(log.GetError(1)).find("(0008, 0016)"), std::string::npos) << Errors(log);
    EXPECT_NE(ErrorLog::LineAsUTF8(log.GetError(2)).find("(0008, 0018)"), std::string::npos) << Errors(log);

    // Through the file write: nothing reaches the disk.
    ScratchFolder folder;
    ErrorLog fileLog;
    EXPECT_FALSE(DicosFile::Write(folder.File("x.dcs"), fileLog, manager, static_cast<DicosFile::TRANSFER_SYNTAX>(7)));
    EXPECT_EQ(fileLog.NumErrors(), 3);
    EXPECT_TRUE(Entries(folder.Path()).empty());
}

TEST(WriteMetaAttributes, FillsTheThreeMetaUIDs)
{
    const struct
    {
        DicosFile::TRANSFER_SYNTAX nSyntax;
        const char* pUID;
    } cases[] = {
        {DicosFile::enumLittleEndianExplicit, "1.2.840.10008.1.2.1"},
        {DicosFile::enumLittleEndianExplicitExtended, "1.2.840.10008.1.2.1.64"},
        {DicosFile::enumLittleEndianImplicit, "1.2.840.10008.1.2"},
        {DicosFile::enumLosslessJPEG, "1.2.840.10008.1.2.4.70"},
        {DicosFile::enumLosslessRLE, "1.2.840.10008.1.2.5"},
    };
    for (const auto& c : cases) {
        AttributeManager manager;
        SmallCT(manager);
        ErrorLog log;
        ASSERT_TRUE(DicosFile::SetMetaAttributes(manager, c.nSyntax, log)) << Errors(log);
        EXPECT_EQ(StringValue(manager, 0x0002, 0x0002), kCTImageSopClass);
        EXPECT_EQ(StringValue(manager, 0x0002, 0x0003), StringValue(manager, 0x0008, 0x0018));
        EXPECT_EQ(StringValue(manager, 0x0002, 0x0010), c.pUID);
        // The transfer-syntax table names the same value for the UID (the network
        // layer turns accepted syntaxes into the writer's value through it).
        const TransferSyntaxInfo* pRow = TransferSyntaxInfo::Find(c.pUID);
        ASSERT_NE(pRow, nullptr) << c.pUID;
        EXPECT_EQ(pRow->nWriterEnum, static_cast<std::uint32_t>(c.nSyntax)) << c.pUID;
        AttributeString meta;
        ASSERT_TRUE(manager.GetAttribute(Tag(0x0002, 0x0003), meta, false));
        EXPECT_EQ(std::string(meta.GetVR().Get()), "UI");
    }
    // Only the instance UID missing: (0002,0002) is already in.
    AttributeManager manager;
    SmallCT(manager);
    manager.DeleteAttribute(Tag(0x0008, 0x0018));
    ErrorLog log;
    EXPECT_FALSE(DicosFile::SetMetaAttributes(manager, DicosFile::enumLosslessRLE, log));
    EXPECT_EQ(log.NumErrors(), 1);
    EXPECT_TRUE(manager.HasAttribute(Tag(0x0002, 0x0002)));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
}

// A SOP Class or Instance UID of padding only reads as one empty value: the write
// refuses it as it refuses a missing one, to every target, and writes nothing.
TEST(WriteMetaAttributes, RefusesAUIDOfPaddingOnly)
{
    const struct
    {
        std::uint16_t nElement;
        const char* pName;
    } uids[] = {{0x0016, "SOP Class UID"}, {0x0018, "SOP Instance UID"}};
    const std::string paddings[] = {" ", std::string(1, '\0'), std::string("  \0", 3)};
    ScratchFolder folder;
    for (const auto& uid : uids) {
        for (const std::string& padding : paddings) {
            SCOPED_TRACE(std::string(uid.pName) + ", " + std::to_string(padding.size()) + " bytes of padding");
            AttributeManager manager;
            SmallCT(manager);
            // The UID as a read takes it from a stream.
            ElementWriter element(true, false);
            element.Text(0x0008, uid.nElement, "UI", padding);
            MemoryFile memfile;
            memfile.OpenReadingWriting(std::string());
            memfile.Write(element.Bytes().data(), element.Bytes().size());
            memfile.SeekToBeginning();
            ErrorLog readLog;
            ASSERT_TRUE(DicosFile::ReadForNetworkProtocol(memfile, readLog, manager, DcsString("1.2.840.10008.1.2.1")))
                << Errors(readLog);
            ASSERT_EQ(StringValue(manager, 0x0008, uid.nElement), "");

            ErrorLog log;
            MemoryBuffer buffer;
            EXPECT_FALSE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit));
            EXPECT_EQ(buffer.GetSize(), 0u);
            EXPECT_TRUE(HasError(log, std::string("Missing required attribute ") + uid.pName)) << Errors(log);
            ErrorLog fileLog;
            EXPECT_FALSE(
                DicosFile::Write(folder.File("ct.dcs"), fileLog, manager, DicosFile::enumLittleEndianExplicit));
            EXPECT_TRUE(HasError(fileLog, std::string("Missing required attribute ") + uid.pName)) << Errors(fileLog);
            EXPECT_TRUE(Entries(folder.Path()).empty());
        }
    }
}

TEST(WriteFailures, MemoryFileNotOpenForWriting)
{
    AttributeManager manager;
    SmallCT(manager);
    MemoryFile closed;
    MemoryFile readOnly;
    readOnly.OpenReading(std::string());
    for (MemoryFile* pFile : {&closed, &readOnly}) {
        ErrorLog log;
        EXPECT_FALSE(DicosFile::Write(*pFile, log, manager, DicosFile::enumLittleEndianExplicit));
        EXPECT_TRUE(HasError(log, "MemoryFile must be opened for writing. Call MemoryFile::OpenReadingWriting() or "
                                  "MemoryFile::OpenWriting()."));
        EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
    }
}

TEST(WriteFailures, NetworkWriteRefusesAnInvalidSyntax)
{
    AttributeManager manager;
    SmallCT(manager);
    MemoryFile memfile;
    ErrorLog log;
    EXPECT_FALSE(DicosFile::WriteForNetworkProtocol(memfile, log, manager, static_cast<DicosFile::TRANSFER_SYNTAX>(5)));
    EXPECT_TRUE(HasError(log, "Invalid value for DicosFile::TRANSFER_SYNTAX parameter in "
                              "DicosFile::WriteForNetworkProtocol()"));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0002, 0x0010)));
    EXPECT_EQ(memfile.GetSize(), 0u);
}

// A SOP Class UID of two values: the meta attributes go in, but the stream
// writer refuses the meta group.
void TwoSopClasses(AttributeManager& manager)
{
    AttributeString two;
    Array1D<DcsString> values;
    values.Add(DcsString(kCTImageSopClass));
    values.Add(DcsString(kCTImageSopClass));
    two.SetValue(values, AttributeString::enumUI);
    two.SetTag(Tag(0x0008, 0x0016));
    manager.AddAttribute(two);
}

TEST(WriteFailures, BufferOwnsItsDataAfterAFailedWrite)
{
    for (bool bStreamWriterFails : {false, true}) {
        AttributeManager manager;  // no SOP UIDs: refused before the stream writer
        if (bStreamWriterFails) {
            SmallCT(manager);
            TwoSopClasses(manager);
        }
        MemoryBuffer buffer;
        unsigned char foreign[16] = {0};
        buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        buffer.SetBuffer(foreign, sizeof(foreign));
        ErrorLog log;
        EXPECT_FALSE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit));
        EXPECT_EQ(buffer.GetMemoryPolicy(), MemoryBuffer::enumPolicy_OwnsData);
        EXPECT_NE(buffer.GetData(), foreign);
    }
}

// ---- Writes that reach the disk ---------------------------------------------------------

TEST(WriteFile, CreatesMissingFoldersAndPrivateFiles)
{
    // The file is its owner's alone (0600) under either umask; folders are 0775 less it.
    const struct {
        const char* pName;
        mode_t nMask;
        mode_t nFolder;
    } cases[] = {{"umask 022", 022, 0755}, {"umask 077", 077, 0700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        ScratchFolder folder;
        const std::string strPath = folder.Path() + "a/b/c/ct.DCS";
        AttributeManager manager;
        SmallCT(manager);
        ErrorLog log;
        const mode_t oldMask = ::umask(c.nMask);
        const bool bResult = DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit);
        ::umask(oldMask);
        ASSERT_TRUE(bResult) << Errors(log);
        struct stat st;
        ASSERT_EQ(::stat(strPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat((folder.Path() + "a/b").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.nFolder);
        // Only the file itself is left: no temporary file beside it.
        EXPECT_EQ(Entries(folder.Path() + "a/b/c"), std::vector<std::string>{"ct.DCS"});
    }
}

TEST(WriteFile, ReplacesALargerFileCompletely)
{
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "ct.dcs";
    WriteBytes(strPath, std::vector<unsigned char>(1 << 20, 0xAB));
    ASSERT_EQ(::chmod(strPath.c_str(), 0644), 0);
    AttributeManager manager;
    SmallCT(manager);
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    struct stat st;
    ASSERT_EQ(::stat(strPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // a new file, not the replaced one's 0644
    MemoryBuffer expected;
    ASSERT_TRUE(DicosFile::Write(expected, log, manager, DicosFile::enumLittleEndianExplicit)) << Errors(log);
    const std::vector<unsigned char> bytes = ReadBytes(strPath);
    ASSERT_EQ(bytes.size(), expected.GetSize());
    EXPECT_EQ(std::memcmp(bytes.data(), expected.GetData(), bytes.size()), 0);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});
}

// A name as long as the file system allows still gets its temporary file.
TEST(WriteFile, LongestFileName)
{
    ScratchFolder folder;
    const std::string strName = std::string(251, 'n') + ".dcs";  // 255 bytes
    AttributeManager manager;
    SmallCT(manager);
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Write(folder.File(strName), log, manager, DicosFile::enumLittleEndianExplicit))
        << Errors(log);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{strName});
}

// A symbolic link at the name is replaced, never written through.
TEST(WriteFile, DoesNotWriteThroughASymbolicLink)
{
    ScratchFolder folder;
    const std::vector<unsigned char> victim(100, 0x5A);
    WriteBytes(folder.Path() + "victim", victim);
    ASSERT_EQ(::symlink((folder.Path() + "victim").c_str(), (folder.Path() + "ct.dcs").c_str()), 0);
    AttributeManager manager;
    SmallCT(manager);
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Write(folder.File("ct.dcs"), log, manager, DicosFile::enumLittleEndianExplicit))
        << Errors(log);
    EXPECT_EQ(ReadBytes(folder.Path() + "victim"), victim);
    struct stat st;
    ASSERT_EQ(::lstat((folder.Path() + "ct.dcs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// A write that fails on the disk (here: the process may not write files larger
// than a few bytes) keeps the previous file and leaves no temporary file.
TEST(WriteFile, FailedDiskWriteKeepsThePreviousFile)
{
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "ct.dcs";
    const std::vector<unsigned char> previous(64, 0x11);
    WriteBytes(strPath, previous);

    AttributeManager manager;
    SmallCT(manager);
    ErrorLog log;
    struct rlimit oldLimit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    struct rlimit small = oldLimit;
    small.rlim_cur = 100;
    void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bResult = DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(bResult);
    EXPECT_TRUE(HasError(log, "Failed to write file " + strPath + ". Errno: File too large")) << Errors(log);
    EXPECT_EQ(ReadBytes(strPath), previous);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});
}

// A target that cannot be replaced (a folder of that name) fails with a message
// and leaves nothing behind.
TEST(WriteFile, TargetThatIsAFolder)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() + "ct.dcs");
    AttributeManager manager;
    SmallCT(manager);
    ErrorLog log;
    EXPECT_FALSE(DicosFile::Write(folder.File("ct.dcs"), log, manager, DicosFile::enumLittleEndianExplicit));
    EXPECT_TRUE(HasError(log, "Failed to write file " + folder.Path() + "ct.dcs. Errno: ")) << Errors(log);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});
}

// A folder that cannot be created (a file stands in its place).
TEST(WriteFile, FolderThatCannotBeCreated)
{
    ScratchFolder folder;
    WriteBytes(folder.Path() + "plain", std::vector<unsigned char>(4, 0));
    AttributeManager manager;
    SmallCT(manager);
    ErrorLog log;
    EXPECT_FALSE(DicosFile::Write(Filename(folder.Path() + "plain/sub/ct.dcs"), log, manager,
                                  DicosFile::enumLittleEndianExplicit));
    EXPECT_TRUE(HasError(log, "Failed to create folder " + folder.Path() + "plain/sub/. Check Permissions. Reason: "))
        << Errors(log);
}

// When the stream writer refuses the data set, nothing is written on disk.
TEST(WriteFile, StreamWriterFailureWritesNothing)
{
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "ct.dcs";
    const std::vector<unsigned char> previous(64, 0x22);
    WriteBytes(strPath, previous);
    AttributeManager manager;
    SmallCT(manager);
    TwoSopClasses(manager);
    ErrorLog log;
    EXPECT_FALSE(DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit));
    EXPECT_TRUE(HasError(log, "Failed to write file " + strPath)) << Errors(log);
    EXPECT_EQ(ReadBytes(strPath), previous);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});
}

// The stream goes to disk while it is encoded: a data set that fails only after
// megabytes of pixel data were written (a value too long for its VR stands behind
// the pixel data) still keeps the previous file and leaves no temporary file,
// through either file entry point.
TEST(WriteFile, FailureAfterThePixelDataReachedTheDiskKeepsThePreviousFile)
{
    ScratchFolder folder;
    const std::string strPath = folder.Path() + "ct.dcs";
    const std::vector<unsigned char> previous(64, 0x33);
    AttributeManager manager;
    BuildCTDataSet(manager, 512, 512, 12);  // 6 MiB of pixels
    AttributeString tooLong(DcsString(std::string(70000, 'x').c_str()), AttributeString::enumLO);
    tooLong.SetTag(Tag(0x7FE1, 0x0010));
    ASSERT_TRUE(manager.AddAttribute(tooLong));
    for (bool bDicosFile : {true, false}) {
        SCOPED_TRACE(bDicosFile ? "DicosFile::Write" : "AttributeManager::WriteFile");
        WriteBytes(strPath, previous);
        ErrorLog log;
        const bool bResult = bDicosFile
                                 ? DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit)
                                 : manager.WriteFile(Filename(strPath), log);
        EXPECT_FALSE(bResult);
        EXPECT_GT(log.NumErrors(), 0) << Errors(log);
        EXPECT_EQ(ReadBytes(strPath), previous);
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"ct.dcs"});
    }
}

}  // namespace
