// Files on disk: open modes, safe creation, names that are no regular file, end of
// file, positioning, large and element-by-element reads.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "StreamTestUtil.h"
#include "core/AtomicFile.h"
#include "core/File.h"
#include "core/MemoryBlockFile.h"
#include "core/MemoryFile.h"
#include "support/FifoRelease.h"

using namespace ZORVA;
using streamtest::ScratchFolder;

TEST(FileTest, WriteModeTruncatesReadWriteModeKeeps) {
    ScratchFolder scratch;
    const std::vector<unsigned char> vOld(100, 'o');
    const unsigned char abNew[10] = {'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n', 'n'};
    for (int32_t nMode : {2, 3}) {
        SCOPED_TRACE(nMode);
        const std::string strPath = scratch / ("f" + std::to_string(nMode));
        ASSERT_TRUE(streamtest::WriteWholeFile(strPath, vOld));
        File file;
        ASSERT_TRUE(file.Open(Filename(strPath), nMode));
        ASSERT_TRUE(file.Write(abNew, 10));
        file.Close();
        const std::vector<unsigned char> v = streamtest::ReadWholeFile(strPath);
        ASSERT_EQ(v.size(), nMode == 2 ? 10u : 100u);
        EXPECT_EQ(std::memcmp(v.data(), abNew, 10), 0);
        if (nMode == 3) {
            EXPECT_EQ(v[10], 'o');
        }
    }
}

TEST(FileTest, CreatesFoldersAndRefusesLinks) {
    ScratchFolder scratch;
    const std::string strDeep = scratch / "a/b/c/new.dcs";
    File file;
    EXPECT_FALSE(file.OpenReading(Filename(strDeep)));
    ASSERT_TRUE(file.OpenWriting(Filename(strDeep)));
    file.Close();
    EXPECT_EQ(access(strDeep.c_str(), F_OK), 0);
    ASSERT_TRUE(file.OpenReadingWriting(Filename(scratch / "x/y.bin")));
    file.Close();

    // A symbolic link planted at the name is not followed by a writing open.
    const std::string strTarget = scratch / "target";
    ASSERT_TRUE(streamtest::WriteWholeFile(strTarget, std::vector<unsigned char>(5, 't')));
    const std::string strLink = scratch / "link";
    ASSERT_EQ(symlink(strTarget.c_str(), strLink.c_str()), 0);
    EXPECT_FALSE(file.OpenWriting(Filename(strLink)));
    EXPECT_FALSE(file.OpenReadingWriting(Filename(strLink)));
    EXPECT_EQ(streamtest::ReadWholeFile(strTarget).size(), 5u);
    EXPECT_TRUE(file.OpenReading(Filename(strLink)));  // reading through a link is fine
}

namespace {

// Sets the process's file mode mask for one scope and puts the old one back
// however the scope ends.
class UmaskScope {
public:
    explicit UmaskScope(mode_t nMask) : m_nOld(::umask(nMask)) {}
    ~UmaskScope() { ::umask(m_nOld); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_nOld;
};

std::string Octal(mode_t nMode) {
    char ac[16];
    std::snprintf(ac, sizeof(ac), "0%03o", static_cast<unsigned>(nMode));
    return ac;
}

// The permission bits in octal, "none" when the file is missing.
std::string ModeOf(const std::string& strPath) {
    struct stat st;
    return ::stat(strPath.c_str(), &st) == 0 ? Octal(st.st_mode & 07777) : "none";
}

// Every way the toolkit writes a file: straight through File, or through a
// temporary file renamed over the target.
struct Writer {
    const char* pName;
    bool bKeepsFile;  // opens an existing file as it is rather than making a new one
    std::function<bool(const std::string&)> write;
};

std::vector<Writer> Writers() {
    static const unsigned char abData[5] = {1, 2, 3, 4, 5};
    return {
        {"File writing", false, [](const std::string& s) {
             File file;
             return file.OpenWriting(Filename(s)) && file.Write(abData, sizeof(abData)) && file.Close();
         }},
        {"File reading and writing", true, [](const std::string& s) {
             File file;
             return file.OpenReadingWriting(Filename(s)) && file.Write(abData, sizeof(abData)) && file.Close();
         }},
        {"ReplaceFileAtomically", false, [](const std::string& s) {
             return ReplaceFileAtomically(Filename(s), abData, sizeof(abData));
         }},
        {"AtomicFileWriter", false, [](const std::string& s) {
             AtomicFileWriter writer;
             return writer.Open(Filename(s), IFile::enumModeWrite) && writer.Write(abData, sizeof(abData)) &&
                    writer.Commit();
         }},
    };
}

}  // namespace

// Scans show people and their belongings: every file the toolkit creates is readable
// by its owner alone (0600), whatever the umask would allow; the umask can only
// narrow it. Writing over a file makes a new one (0600 too); only the reading and
// writing mode opens an existing file as it is, its permissions included.
TEST(FileTest, WrittenFilesAreReadableByTheirOwnerAlone) {
    ScratchFolder scratch;
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.pName);
        for (mode_t nMask : {mode_t(022), mode_t(077), mode_t(0277)}) {
            SCOPED_TRACE("umask " + Octal(nMask));
            const std::string strNew = scratch / ("new" + Octal(nMask) + writer.pName);
            const std::string strOld = scratch / ("old" + Octal(nMask) + writer.pName);
            ASSERT_TRUE(streamtest::WriteWholeFile(strOld, std::vector<unsigned char>(100, 'o')));
            ASSERT_EQ(::chmod(strOld.c_str(), 0644), 0);
            bool bNew, bOld;
            {
                UmaskScope mask(nMask);
                bNew = writer.write(strNew);
                bOld = writer.write(strOld);
            }
            ASSERT_TRUE(bNew);
            ASSERT_TRUE(bOld);
            EXPECT_EQ(ModeOf(strNew), Octal(0600 & ~nMask));
            EXPECT_EQ(ModeOf(strOld), writer.bKeepsFile ? "0644" : Octal(0600 & ~nMask));
            EXPECT_EQ(streamtest::ReadWholeFile(strOld).size(), writer.bKeepsFile ? 100u : 5u);
        }
    }
}

TEST(FileTest, InvalidOpensAndClosedQueries) {
    ScratchFolder scratch;
    File file;
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetCurrentPosition(), 0u);
    EXPECT_FALSE(file.Open(Filename(scratch / "m4"), 4));
    EXPECT_EQ(file.GetOpenMode(), 0);
    ASSERT_TRUE(file.OpenWriting(Filename(scratch / "open")));
    EXPECT_FALSE(file.Open(Filename(""), 1));
    EXPECT_EQ(file.GetOpenMode(), 2);  // an empty path leaves the open file open
    EXPECT_TRUE(file.Write(static_cast<unsigned int>(7)));
}

TEST(FileTest, EndOfFileAndPositioning) {
    ScratchFolder scratch;
    const std::string strPath = scratch / "ten";
    ASSERT_TRUE(streamtest::WriteWholeFile(strPath, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    File file;
    ASSERT_TRUE(file.OpenReading(Filename(strPath)));
    EXPECT_EQ(file.GetSize(), 10u);
    char ac[8];
    ASSERT_TRUE(file.SeekFromBeginning(6));
    EXPECT_FALSE(file.Read(ac, 8));  // 4 remain
    EXPECT_FALSE(file.IsEOF());
    EXPECT_EQ(file.GetCurrentPosition(), 10u);
    EXPECT_FALSE(file.Read(ac, 4));
    EXPECT_TRUE(file.IsEOF());
    ASSERT_TRUE(file.Seek(-1, 1));
    EXPECT_FALSE(file.IsEOF());
    ASSERT_TRUE(file.Read(ac, 1));
    EXPECT_EQ(ac[0], '9');
    ASSERT_TRUE(file.SeekFromBeginning(2));
    ASSERT_TRUE(file.Read(ac, 2));
    ASSERT_TRUE(file.SeekFromCurrent(3));
    ASSERT_TRUE(file.Read(ac, 1));
    EXPECT_EQ(ac[0], '7');
    EXPECT_FALSE(file.Seek(0, 9));
    EXPECT_FALSE(file.SeekFromBeginning(-1));
    EXPECT_EQ(file.GetCurrentPosition(), 8u);
}

TEST(FileTest, MixedReadsWritesAndSeeksStayConsistent) {
    ScratchFolder scratch;
    const std::string strPath = scratch / "mixed";
    File file;
    ASSERT_TRUE(file.OpenReadingWriting(Filename(strPath)));
    for (unsigned short i = 0; i < 1000; ++i) ASSERT_TRUE(file.Write(i));
    ASSERT_TRUE(file.SeekToBeginning());
    unsigned short n = 0;
    for (unsigned short i = 0; i < 10; ++i) {
        ASSERT_TRUE(file.Read(n));
        ASSERT_EQ(n, i);
    }
    ASSERT_TRUE(file.Write(static_cast<unsigned short>(0xAAAA)));  // overwrites element 10
    ASSERT_TRUE(file.Read(n));
    EXPECT_EQ(n, 11);
    ASSERT_TRUE(file.SeekFromBeginning(20));
    ASSERT_TRUE(file.Read(n));
    EXPECT_EQ(n, 0xAAAA);
    ASSERT_TRUE(file.Resize(30));
    EXPECT_EQ(file.GetSize(), 30u);
    file.SetEndian(1);
    ASSERT_TRUE(file.SeekFromBeginning(2));
    ASSERT_TRUE(file.Read(n));
    EXPECT_EQ(n, 0x0100);
}

TEST(FileTest, LargeReadEqualsSmallPieces) {
    ScratchFolder scratch;
    const std::string strPath = scratch / "large";
    const size_t nSize = (64u << 20) + 4099;
    std::vector<unsigned char> v(nSize);
    for (size_t i = 0; i < nSize; ++i) v[i] = static_cast<unsigned char>(i * 13 + (i >> 16));
    ASSERT_TRUE(streamtest::WriteWholeFile(strPath, v));
    File file;
    ASSERT_TRUE(file.OpenReading(Filename(strPath)));
    std::vector<unsigned char> vWhole(nSize);
    ASSERT_TRUE(file.Read(vWhole.data(), nSize));
    EXPECT_TRUE(vWhole == v);
    ASSERT_TRUE(file.SeekToBeginning());
    std::vector<unsigned char> vPieces(nSize);
    size_t nAt = 0;
    for (size_t nPiece = 1; nAt < nSize; nPiece = nPiece * 3 % 70001 + 1) {
        const size_t n = std::min(nPiece, nSize - nAt);
        ASSERT_TRUE(file.Read(vPieces.data() + nAt, n)) << nAt;
        nAt += n;
    }
    EXPECT_TRUE(vPieces == v);
    MemoryFile memory;
    ASSERT_TRUE(file.SeekToBeginning());
    ASSERT_TRUE(memory.OpenReadingWriting("m"));
    ASSERT_TRUE(memory.CopyFrom(file));
    EXPECT_EQ(memory.GetSize(), nSize);
    EXPECT_EQ(std::memcmp(memory.GetBuffer(), v.data(), nSize), 0);
}

// One File object reopened on files of other sizes and in other modes: a file opened
// for reading keeps the size it had at opening, and each opening starts afresh (a small
// file's read-ahead or size never limits the next file).
TEST(FileTest, ReopenedObjectSeesEachFilesSizeAndBytes) {
    ScratchFolder scratch;
    std::vector<unsigned char> vSmall(10), vLarge(200000);
    for (std::size_t i = 0; i < vSmall.size(); ++i) vSmall[i] = static_cast<unsigned char>(i + 1);
    for (std::size_t i = 0; i < vLarge.size(); ++i) vLarge[i] = static_cast<unsigned char>(i * 7 + (i >> 9));
    const std::string strSmall = scratch / "small", strLarge = scratch / "large";
    ASSERT_TRUE(streamtest::WriteWholeFile(strSmall, vSmall));
    ASSERT_TRUE(streamtest::WriteWholeFile(strLarge, vLarge));

    File file;
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        for (const auto* pCase : {&vSmall, &vLarge}) {
            ASSERT_TRUE(file.Open(Filename(pCase == &vSmall ? strSmall : strLarge), IFile::enumModeRead));
            EXPECT_EQ(file.GetSize(), pCase->size());
            // Element-sized reads through the read-ahead buffer, to the last byte.
            std::vector<unsigned char> vRead(pCase->size());
            for (std::size_t nAt = 0; nAt < vRead.size(); nAt += 6)
                ASSERT_TRUE(file.Read(vRead.data() + nAt, std::min<std::size_t>(6, vRead.size() - nAt))) << nAt;
            EXPECT_EQ(vRead, *pCase);
            EXPECT_TRUE(file.IsAtEnd());
            unsigned char b = 0;
            EXPECT_FALSE(file.Read(&b, 1));
        }
    }
    // Opened for reading and writing, the size follows the writes.
    ASSERT_TRUE(file.Open(Filename(strSmall), IFile::enumModeReadWrite));
    ASSERT_TRUE(file.SeekToEnd());
    ASSERT_TRUE(file.Write(vSmall.data(), vSmall.size()));
    EXPECT_EQ(file.GetSize(), 2 * vSmall.size());
    ASSERT_TRUE(file.Open(Filename(strSmall), IFile::enumModeRead));
    EXPECT_EQ(file.GetSize(), 2 * vSmall.size());
}

// A name that is no regular file is refused at once by every opening for reading, with
// the reason in errno: a FIFO would block open() until a writer came (for ever, without
// one), and a folder or a device holds no file's bytes. A regular file opens in blocking
// mode as ever.
TEST(FileTest, OnlyRegularFilesOpenForReading) {
    ScratchFolder scratch;
    const std::string strFifo = scratch / "fifo.dcs";
    ASSERT_TRUE(FifoTest::MakeFifo(strFifo));
    ASSERT_EQ(symlink(strFifo.c_str(), (scratch / "fifo-link").c_str()), 0);
    ASSERT_EQ(mkdir((scratch / "folder.dcs").c_str(), 0700), 0);
    const struct Case {
        std::string strPath;
        int nErrno;
        int nReadWriteErrno;  // a link at the name is not followed by a mode that writes
    } cases[] = {
        {strFifo, ENODEV, ENODEV},
        {scratch / "fifo-link", ENODEV, ELOOP},
        {"/dev/null", ENODEV, ENODEV},
        {scratch / "folder.dcs", EISDIR, EISDIR},
    };
    const std::vector<std::string> vFifos = {strFifo};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        std::vector<std::string> vFailures;
        const auto expectRefused = [&](const char* pHow, bool bOpened, bool bWrites = false) {
            const int nErrno = errno;
            if (bOpened) {
                vFailures.push_back(std::string(pHow) + " opened");
            } else if (nErrno != (bWrites ? c.nReadWriteErrno : c.nErrno)) {
                vFailures.push_back(std::string(pHow) + ": " + std::strerror(nErrno));
            }
        };
        const bool bInTime = FifoTest::ReturnsWithin(std::chrono::seconds(10), vFifos, [&] {
            for (int32_t nMode : {1, 3}) {
                File file;
                errno = 0;
                expectRefused(nMode == 1 ? "File reading" : "File reading and writing",
                              file.Open(Filename(c.strPath), nMode), nMode == 3);
            }
            MemoryBlockFile_MethodA blocksA(4096);
            errno = 0;
            expectRefused("block file A", blocksA.OpenReading(c.strPath));
            MemoryBlockFile_MethodB blocksB(4096);
            errno = 0;
            expectRefused("block file B", blocksB.OpenReading(c.strPath));
            errno = 0;
            const int fd = OpenRegularFile(c.strPath, O_RDONLY | O_CLOEXEC);
            expectRefused("descriptor", fd >= 0);
            if (fd >= 0) close(fd);
            errno = 0;
            std::FILE* pStream = OpenRegularFileStream(c.strPath);
            expectRefused("stream", pStream != nullptr);
            if (pStream != nullptr) std::fclose(pStream);
        });
        EXPECT_TRUE(bInTime) << "an opening blocked";
        EXPECT_TRUE(vFailures.empty()) << ::testing::PrintToString(vFailures);
    }
    EXPECT_EQ(OpenErrorText(ENODEV), "Not a regular file");
    EXPECT_EQ(OpenErrorText(ENOENT), "No such file or directory");

    // A regular file: its descriptor blocks again, its size and bytes are the file's.
    const std::string strPath = scratch / "regular.dcs";
    ASSERT_TRUE(streamtest::WriteWholeFile(strPath, std::vector<unsigned char>(70000, 'r')));
    struct stat status;
    const int fd = OpenRegularFile(strPath, O_RDONLY | O_CLOEXEC, &status);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(status.st_size, 70000);
    close(fd);
    File file;
    ASSERT_TRUE(file.OpenReading(Filename(strPath)));
    EXPECT_EQ(file.GetSize(), 70000u);
    std::vector<unsigned char> v(70000);
    ASSERT_TRUE(file.Read(v.data(), v.size()));
    EXPECT_EQ(v, std::vector<unsigned char>(70000, 'r'));
    ASSERT_TRUE(file.OpenReadingWriting(Filename(strPath)));
    EXPECT_EQ(file.GetSize(), 70000u);
}
