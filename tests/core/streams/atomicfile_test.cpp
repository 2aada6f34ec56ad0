// Replacing a file through a temporary file: the content after a commit, the
// target untouched before it and after any failure, no temporary file left.

#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "StreamTestUtil.h"
#include "core/AtomicFile.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using streamtest::ScratchFolder;

namespace {

std::vector<std::string> Entries(const std::string& strFolder) {
    std::vector<std::string> v;
    if (DIR* pDir = ::opendir(strFolder.c_str())) {
        while (const dirent* pEntry = ::readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            if (strName != "." && strName != "..") v.push_back(strName);
        }
        ::closedir(pDir);
    }
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<unsigned char> Pattern(std::size_t nSize, unsigned nSeed) {
    std::vector<unsigned char> v(nSize);
    for (std::size_t i = 0; i < nSize; ++i) v[i] = static_cast<unsigned char>((i * 131u + nSeed) >> 3);
    return v;
}

}  // namespace

// The same writes and seeks give the same file whatever the buffer size: writes
// that continue the buffered run, writes larger than the buffer, a patch inside
// the buffered run, a patch of bytes already on disk, a typed value in swapped
// byte order. Until the commit the old file stays and the new bytes are only in
// the temporary file.
TEST(AtomicFileWriterTest, WritesSeeksAndPatchesLandWhereTheyBelong) {
    const std::vector<unsigned char> vHead = Pattern(300, 1);
    const std::vector<unsigned char> vLarge = Pattern(3 * 4096 + 5, 2);
    const std::vector<unsigned char> vTail = Pattern(77, 3);
    std::vector<unsigned char> vExpected;
    vExpected.insert(vExpected.end(), vHead.begin(), vHead.end());
    vExpected.insert(vExpected.end(), vLarge.begin(), vLarge.end());
    vExpected.insert(vExpected.end(), vTail.begin(), vTail.end());
    std::memcpy(&vExpected[2], "AB", 2);             // patch at the start
    std::memcpy(&vExpected[vHead.size() + 10], "CD", 2);  // patch inside the large block
    const std::size_t nSwapped = vExpected.size();
    const unsigned char abSwapped[4] = {0x01, 0x02, 0x03, 0x04};
    vExpected.insert(vExpected.end(), abSwapped, abSwapped + 4);

    for (std::uint64_t nBuffer : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(64), std::uint64_t(4096),
                                  AtomicFileWriter::kDefaultBufferSize}) {
        SCOPED_TRACE(nBuffer);
        ScratchFolder scratch;
        const std::string strTarget = scratch / "target.dcs";
        const std::vector<unsigned char> vOld(10, 'o');
        ASSERT_TRUE(streamtest::WriteWholeFile(strTarget, vOld));

        AtomicFileWriter writer(nBuffer);
        ASSERT_TRUE(writer.Open(Filename(strTarget), IFile::enumModeWrite));
        ASSERT_TRUE(writer.Write(vHead.data(), vHead.size()));
        ASSERT_TRUE(writer.SeekFromBeginning(2));
        ASSERT_TRUE(writer.Write("AB", 2));
        ASSERT_TRUE(writer.SeekToEnd());
        ASSERT_TRUE(writer.Write(vLarge.data(), vLarge.size()));
        ASSERT_TRUE(writer.Write(vTail.data(), vTail.size()));
        ASSERT_TRUE(writer.SeekFromBeginning(std::int64_t(vHead.size() + 10)));
        ASSERT_TRUE(writer.Write("CD", 2));
        ASSERT_TRUE(writer.SeekFromCurrent(-2));
        EXPECT_EQ(writer.GetCurrentPosition(), vHead.size() + 10);
        ASSERT_TRUE(writer.SeekToEnd());
        EXPECT_EQ(writer.GetCurrentPosition(), nSwapped);
        EXPECT_FALSE(writer.SeekFromCurrent(-std::int64_t(nSwapped) - 1));
        writer.SetEndian(1);
        ASSERT_TRUE(writer.Write(static_cast<unsigned int>(0x01020304u)));
        EXPECT_EQ(writer.GetSize(), vExpected.size());
        unsigned char c = 0;
        EXPECT_FALSE(writer.Read(&c, 1));

        EXPECT_EQ(streamtest::ReadWholeFile(strTarget), vOld);
        EXPECT_EQ(Entries(scratch.Path()).size(), 2u);
        ASSERT_TRUE(writer.Commit());
        EXPECT_EQ(streamtest::ReadWholeFile(strTarget), vExpected);
        EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"target.dcs"});
        EXPECT_TRUE(writer.GetTemporaryPath().empty());
        EXPECT_FALSE(writer.Write("x", 1));  // closed by the commit
    }
}

// Nothing but a commit changes the target: a discard, a close or the destructor
// remove the temporary file and keep the old content.
TEST(AtomicFileWriterTest, WithoutCommitTheTargetStays) {
    ScratchFolder scratch;
    const std::string strTarget = scratch / "t.dcs";
    const std::vector<unsigned char> vOld(10, 'o');
    ASSERT_TRUE(streamtest::WriteWholeFile(strTarget, vOld));
    const std::vector<unsigned char> vNew = Pattern(3u << 20, 9);  // beyond the default buffer
    for (int nEnd = 0; nEnd < 3; ++nEnd) {
        SCOPED_TRACE(nEnd);
        {
            AtomicFileWriter writer;
            ASSERT_TRUE(writer.Open(Filename(strTarget), IFile::enumModeWrite));
            ASSERT_TRUE(writer.Write(vNew.data(), vNew.size()));
            EXPECT_EQ(Entries(scratch.Path()).size(), 2u);
            if (nEnd == 0) writer.Discard();
            if (nEnd == 1) writer.Close();
            if (nEnd != 2) { EXPECT_FALSE(writer.Commit()); }
        }
        EXPECT_EQ(streamtest::ReadWholeFile(strTarget), vOld);
        EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"t.dcs"});
    }
}

// Failures: no temporary file can be made (the folder is a file, or missing),
// a read mode, the disk refusing the bytes (a file size limit) and a target
// that cannot be replaced (a folder). Each leaves the target and the folder as
// they were and tells why in errno.
TEST(AtomicFileWriterTest, FailuresKeepTheTargetAndTellWhy) {
    ScratchFolder scratch;
    ASSERT_TRUE(streamtest::WriteWholeFile(scratch / "plain", {'p'}));
    {
        AtomicFileWriter writer;
        errno = 0;
        EXPECT_FALSE(writer.Open(Filename(scratch / "plain/t.dcs"), IFile::enumModeWrite));
        EXPECT_EQ(errno, ENOTDIR);
        errno = 0;
        EXPECT_FALSE(writer.Open(Filename(scratch / "missing/t.dcs"), IFile::enumModeWrite));
        EXPECT_EQ(errno, ENOENT);
        EXPECT_FALSE(writer.Open(Filename(scratch / "t.dcs"), IFile::enumModeRead));
        EXPECT_FALSE(writer.Write("x", 1));
        EXPECT_FALSE(writer.Commit());
    }

    const std::string strTarget = scratch / "t.dcs";
    const std::vector<unsigned char> vOld(10, 'o');
    ASSERT_TRUE(streamtest::WriteWholeFile(strTarget, vOld));
    const std::vector<unsigned char> vNew = Pattern(5000, 4);
    for (std::uint64_t nBuffer : {std::uint64_t(0), AtomicFileWriter::kDefaultBufferSize}) {
        SCOPED_TRACE(nBuffer);
        struct rlimit oldLimit;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        struct rlimit small = oldLimit;
        small.rlim_cur = 1000;
        void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
        AtomicFileWriter writer(nBuffer);
        bool bOpened = false, bWritten = false, bCommitted = false;
        int nCommitErrno = 0;
        if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
            bOpened = writer.Open(Filename(strTarget), IFile::enumModeWrite);
            bWritten = writer.Write(vNew.data(), vNew.size());
            bCommitted = writer.Commit();
            nCommitErrno = errno;
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        }
        ::signal(SIGXFSZ, oldHandler);
        ASSERT_TRUE(bOpened);
        EXPECT_EQ(bWritten, nBuffer != 0);  // a buffered write fails only when it reaches the disk
        EXPECT_FALSE(bCommitted);
        EXPECT_EQ(nCommitErrno, EFBIG);
        EXPECT_EQ(writer.GetErrno(), EFBIG);
        EXPECT_EQ(streamtest::ReadWholeFile(strTarget), vOld);
        EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"plain", "t.dcs"}));
    }

    ASSERT_EQ(::mkdir((scratch / "folder.dcs").c_str(), 0700), 0);
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(Filename(scratch / "folder.dcs"), IFile::enumModeWrite));
    ASSERT_TRUE(writer.Write(vNew.data(), vNew.size()));
    errno = 0;
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"folder.dcs", "plain", "t.dcs"}));
}

// Large writes are not copied into the buffer: one that continues the buffered
// run goes out with it in one gathered call, one behind an empty buffer or
// away from the run goes out alone. Whatever the order of small and large
// writes, patches of gathered bytes and seeks, the file is what a memory file
// given the same writes holds. A file size limit reached inside a gathered
// call (a short write, then a refusal) fails the stream with EFBIG.
TEST(AtomicFileWriterTest, LargeWritesAreGatheredWithTheBufferedRun) {
    const std::vector<unsigned char> vSmall = Pattern(700, 5);
    const std::vector<unsigned char> vLarge = Pattern(0x10000, 6);     // exactly the gathering size
    const std::vector<unsigned char> vHuge = Pattern(3 * 0x10000 + 3, 7);
    struct Step {
        const char* pName;
        std::vector<std::pair<std::int64_t, const std::vector<unsigned char>*>> writes;  // seek from start (-1: none)
    };
    const Step steps[] = {
        {"small, large continuing it, small", {{-1, &vSmall}, {-1, &vLarge}, {-1, &vSmall}}},
        {"large behind an empty buffer", {{-1, &vHuge}, {-1, &vSmall}, {-1, &vLarge}}},
        {"patch inside gathered bytes, then large at the end",
         {{-1, &vSmall}, {-1, &vHuge}, {100, &vSmall}, {-2, &vLarge}}},
        {"large over bytes still buffered", {{-1, &vSmall}, {-1, &vSmall}, {50, &vLarge}, {-2, &vSmall}}},
        {"many frames with their item headers", {{-1, &vSmall}, {-1, &vLarge}, {-1, &vSmall}, {-1, &vHuge},
                                                {-1, &vSmall}, {-1, &vLarge}}},
    };
    for (const Step& step : steps) {
        // The model: a memory file given the same writes (-2: seek to the end).
        MemoryFile model;
        model.OpenReadingWriting("");
        for (const auto& w : step.writes) {
            if (w.first == -2) model.SeekToEnd();
            else if (w.first >= 0) model.SeekFromBeginning(w.first);
            model.Write(w.second->data(), w.second->size());
        }
        const std::vector<unsigned char> vExpected(model.GetBuffer(), model.GetBuffer() + model.GetSize());
        for (std::uint64_t nBuffer : {std::uint64_t(0), std::uint64_t(4096), std::uint64_t(0x30000),
                                      AtomicFileWriter::kDefaultBufferSize}) {
            SCOPED_TRACE(std::string(step.pName) + ", buffer " + std::to_string(nBuffer));
            ScratchFolder scratch;
            const std::string strTarget = scratch / "target.dcs";
            AtomicFileWriter writer(nBuffer);
            ASSERT_TRUE(writer.Open(Filename(strTarget), IFile::enumModeWrite));
            for (const auto& w : step.writes) {
                if (w.first == -2) {
                    ASSERT_TRUE(writer.SeekToEnd());
                } else if (w.first >= 0) {
                    ASSERT_TRUE(writer.SeekFromBeginning(w.first));
                }
                ASSERT_TRUE(writer.Write(w.second->data(), w.second->size()));
            }
            EXPECT_EQ(writer.GetSize(), vExpected.size());
            ASSERT_TRUE(writer.Commit());
            EXPECT_EQ(streamtest::ReadWholeFile(strTarget), vExpected);
        }
    }

    ScratchFolder scratch;
    const std::string strTarget = scratch / "t.dcs";
    const std::vector<unsigned char> vOld(10, 'o');
    ASSERT_TRUE(streamtest::WriteWholeFile(strTarget, vOld));
    struct rlimit oldLimit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    struct rlimit small = oldLimit;
    small.rlim_cur = vSmall.size() + vHuge.size() / 2;  // inside the large block
    void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    AtomicFileWriter writer;
    bool bOpened = false, bSmall = false, bHuge = true, bCommitted = true;
    if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
        bOpened = writer.Open(Filename(strTarget), IFile::enumModeWrite);
        bSmall = writer.Write(vSmall.data(), vSmall.size());
        bHuge = writer.Write(vHuge.data(), vHuge.size());
        bCommitted = writer.Commit();
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    }
    ::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(bOpened);
    EXPECT_TRUE(bSmall);
    EXPECT_FALSE(bHuge);  // the gathered call reaches the disk at once
    EXPECT_FALSE(bCommitted);
    EXPECT_EQ(writer.GetErrno(), EFBIG);
    EXPECT_EQ(streamtest::ReadWholeFile(strTarget), vOld);
    EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"t.dcs"});
}
