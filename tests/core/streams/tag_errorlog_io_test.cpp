// Tags and error-log reports written through the byte streams.

#include <gtest/gtest.h>

#include <string>

#include "StreamTestUtil.h"
#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "core/Tag.h"

using namespace ZORVA;

TEST(TagIO, BothByteOrdersAndShortInput) {
    for (int32_t nEndian : {0, 1}) {
        MemoryFile file;
        ASSERT_TRUE(file.OpenReadingWriting("tag"));
        file.SetEndian(nEndian);
        ASSERT_TRUE(Tag(0x0008, 0x0018).Write(file));
        const unsigned char* p = file.GetBuffer();
        const std::vector<unsigned char> vGot(p, p + 4);
        EXPECT_EQ(vGot, nEndian == 0 ? std::vector<unsigned char>({0x08, 0, 0x18, 0})
                                     : std::vector<unsigned char>({0, 0x08, 0, 0x18}));
        ASSERT_TRUE(file.SeekToBeginning());
        Tag tag;
        ASSERT_TRUE(tag.Read(file));
        EXPECT_EQ(tag, Tag(0x0008, 0x0018));
    }
    MemoryFile two;
    ASSERT_TRUE(two.OpenReadingWriting("two"));
    ASSERT_TRUE(two.Write(static_cast<unsigned short>(0x0010)));
    ASSERT_TRUE(two.SeekToBeginning());
    Tag tag;
    EXPECT_FALSE(tag.Read(two));
    EXPECT_EQ(tag.GetGroup(), 0x0010);
    MemoryFile readOnly;
    ASSERT_TRUE(readOnly.OpenReading("r"));
    EXPECT_FALSE(Tag(1, 2).Write(readOnly));
}

namespace {

std::string Report(const ErrorLog& log) {
    MemoryFile file;
    file.OpenWriting("report");
    EXPECT_TRUE(log.WriteLog(file));
    return std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize());
}

}  // namespace

TEST(ErrorLogWrite, ReportLayout) {
    ErrorLog empty;
    EXPECT_EQ(Report(empty), "\r\nNo Errors\r\n\r\nNo Warnings\r\n");

    ErrorLog log;
    log.AddError(DcsString("first"));
    log.AddError(DcsString("second"));
    EXPECT_EQ(Report(log), "2 Errors\r\n----------------\r\nError: first\r\nError: second\r\n\r\nNo Warnings\r\n");
    log.AddWarning(DcsString("careful"));
    EXPECT_EQ(Report(log),
              "2 Errors\r\n----------------\r\nError: first\r\nError: second\r\n\r\n"
              "1 Warnings\r\n--------------------\r\nWarning: careful\r\n");

    ErrorLog ten;
    for (int i = 0; i < 10; ++i) ten.AddError(DcsString("e"));
    EXPECT_EQ(Report(ten).substr(0, 31), "10 Errors\r\n------------------\r\n");
}

TEST(ErrorLogWrite, ToAFileName) {
    streamtest::ScratchFolder scratch;
    ErrorLog log;
    log.AddWarning(DcsString("w"));
    ASSERT_TRUE(log.WriteLog(Filename(scratch / "sub/log.txt")));
    const std::vector<unsigned char> v = streamtest::ReadWholeFile(scratch / "sub/log.txt");
    EXPECT_EQ(std::string(v.begin(), v.end()), "\r\nNo Errors\r\n\r\n1 Warnings\r\n--------------------\r\nWarning: w\r\n");
    EXPECT_FALSE(log.WriteLog(Filename("")));
}

TEST(ErrorLogWrite, FailedWriteIsReported) {
    ErrorLog log;
    log.AddError(DcsString("e"));
    MemoryFile readOnly;
    ASSERT_TRUE(readOnly.OpenReading("r"));
    EXPECT_FALSE(log.WriteLog(readOnly));
    ErrorLog empty;
    EXPECT_FALSE(empty.WriteLog(readOnly));
}
