// Memory files: growth, positioning, buffer hand-over and comparison.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/File.h"
#include "core/MemoryFile.h"

using namespace ZORVA;

namespace {

void Fill(MemoryFile& file, const std::string& strText) {
    ASSERT_TRUE(file.OpenReadingWriting("m"));
    ASSERT_TRUE(file.Write(strText.data(), strText.size()));
}

}  // namespace

TEST(MemoryFileTest, WritesDoubleTheCapacity) {
    MemoryFile file;
    ASSERT_TRUE(file.OpenWriting("grow"));
    const unsigned char ab[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(file.Write(ab, 1));
    EXPECT_EQ(file.GetCapacity(), 2u);
    ASSERT_TRUE(file.Write(ab, 10));
    EXPECT_EQ(file.GetCapacity(), 22u);
    EXPECT_EQ(file.GetSize(), 11u);
    EXPECT_EQ(file.GetCurrentPosition(), 11u);
}

TEST(MemoryFileTest, ReserveOnReadOnlyMakesTheCapacityReadable) {
    MemoryFile reading;
    ASSERT_TRUE(reading.OpenReading("r"));
    ASSERT_TRUE(reading.Reserve(16));
    EXPECT_EQ(reading.GetSize(), 16u);
    MemoryFile writing;
    Fill(writing, "abc");
    ASSERT_TRUE(writing.Reserve(100));
    EXPECT_EQ(writing.GetSize(), 3u);
    EXPECT_EQ(writing.GetCurrentPosition(), 3u);
    MemoryFile closed;
    EXPECT_FALSE(closed.Reserve(10));
}

TEST(MemoryFileTest, SeekAndReadAtTheEdges) {
    MemoryFile file;
    Fill(file, "0123456789");
    struct Case {
        int64_t nOffset;
        int32_t nOrigin;
        bool bResult;
        uint64_t nPosition;
        bool bEOF;
    };
    const Case aCases[] = {
        {3, 0, true, 3, false},  {0, 1, true, 10, false}, {-1, 1, true, 9, false}, {11, 0, false, 10, true},
        {-1, 0, false, 10, false}, {2, 2, false, 10, true}, {-4, 2, true, 6, false}, {0, 7, false, 6, false},
    };
    ASSERT_TRUE(file.SeekFromBeginning(9));
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nOffset) + "/" + std::to_string(c.nOrigin));
        EXPECT_EQ(file.Seek(c.nOffset, c.nOrigin), c.bResult);
        EXPECT_EQ(file.GetCurrentPosition(), c.nPosition);
        EXPECT_EQ(file.IsEOF(), c.bEOF);
    }
    char ac[8];
    ASSERT_TRUE(file.SeekFromBeginning(6));
    EXPECT_FALSE(file.Read(ac, 5));  // only 4 remain: nothing copied
    EXPECT_TRUE(file.IsEOF());
    EXPECT_EQ(file.GetCurrentPosition(), 6u);
    EXPECT_TRUE(file.Read(ac, 4));
    EXPECT_EQ(std::string(ac, 4), "6789");
}

TEST(MemoryFileTest, CompareFindsTheLastByteOfLargeContents) {
    const size_t n = 20u << 20;
    std::vector<unsigned char> v(n, 0x5A);
    MemoryFile a, b;
    ASSERT_TRUE(a.OpenReadingWriting("a"));
    ASSERT_TRUE(b.OpenReadingWriting("b"));
    ASSERT_TRUE(a.Write(v.data(), n));
    v[n - 1] = 0x5B;
    ASSERT_TRUE(b.Write(v.data(), n));
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_GT(b.Compare(a), 0);
    EXPECT_EQ(a.GetCurrentPosition(), n);  // positions restored
    EXPECT_TRUE(a.IsNotEqual(b));
    MemoryFile shorter;
    Fill(shorter, "x");
    EXPECT_EQ(shorter.Compare(a), -1);
    EXPECT_EQ(a.Compare(shorter), 1);
    MemoryFile c(a);
    EXPECT_EQ(a.Compare(c), 0);
    EXPECT_TRUE(a.IsEqual(c));
    EXPECT_EQ(c.GetCurrentPosition(), a.GetCurrentPosition());
}

TEST(MemoryFileTest, BufferHandOver) {
    MemoryFile file;
    Fill(file, "0123456789");
    ASSERT_EQ(file.GetCapacity(), 20u);
    MemoryBuffer exact, whole;
    MemoryFile copy(file);
    ASSERT_TRUE(file.ReleaseBuffer(exact, true));
    EXPECT_EQ(exact.GetSize(), 10u);
    EXPECT_EQ(std::memcmp(exact.GetData(), "0123456789", 10), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetOpenMode(), 3);  // still open
    ASSERT_TRUE(copy.ReleaseBuffer(whole, false));
    EXPECT_EQ(whole.GetSize(), 20u);

    MemoryFile taker;
    ASSERT_TRUE(taker.OpenReading("t"));
    ASSERT_TRUE(taker.TakeBuffer(exact));
    EXPECT_EQ(exact.GetSize(), 0u);
    EXPECT_EQ(taker.GetSize(), 10u);
    char ac[3];
    ASSERT_TRUE(taker.Read(ac, 3));
    EXPECT_EQ(std::string(ac, 3), "012");

    MemoryFile mover;
    ASSERT_TRUE(taker.MoveTo(mover));
    EXPECT_EQ(taker.GetSize(), 0u);
    EXPECT_EQ(mover.GetSize(), 10u);
    EXPECT_EQ(mover.GetCurrentPosition(), 3u);

    unsigned char abLent[4] = {9, 8, 7, 6};
    MemoryFile lender;
    ASSERT_TRUE(lender.OpenReading("l"));
    lender.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    ASSERT_TRUE(lender.SetBuffer(abLent, 4));
    unsigned int n = 0;
    ASSERT_TRUE(lender.Read(n));
    EXPECT_EQ(n, 0x06070809u);
    EXPECT_FALSE(lender.Reserve(100));  // borrowed memory never grows
}

TEST(MemoryFileTest, SetFromBuffersConcatenates) {
    MemoryBuffer a, b, c;
    ASSERT_TRUE(a.GrowTo(3));
    ASSERT_TRUE(c.GrowTo(2));
    std::memcpy(a.GetData(), "abc", 3);
    std::memcpy(c.GetData(), "de", 2);
    MemoryFile file;
    ASSERT_TRUE(file.OpenReadingWriting("f"));
    ASSERT_TRUE(file.SetFromBuffers({&a, &b, &c}, true));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize()), "abcde");
    EXPECT_EQ(file.GetCurrentPosition(), 0u);
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_FALSE(file.SetFromBuffers({&a, nullptr}, false));
}

TEST(MemoryFileTest, ReadFromChecksTheSourceFirst) {
    MemoryFile source;
    Fill(source, "hello world");
    ASSERT_TRUE(source.SeekFromBeginning(6));
    MemoryFile target;
    ASSERT_TRUE(target.OpenReadingWriting("t"));
    EXPECT_FALSE(target.ReadFrom(source, 1u << 30));  // more than the source holds: nothing allocated
    EXPECT_EQ(target.GetCapacity(), 0u);
    ASSERT_TRUE(target.ReadFrom(source, 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetBuffer()), target.GetSize()), "world");

    MemoryFile sink;
    ASSERT_TRUE(sink.OpenWriting("s"));
    ASSERT_TRUE(target.WriteTo(sink));
    EXPECT_TRUE(sink.IsEqual(target));
}

TEST(MemoryFileTest, WritingItsOwnBytesWhileGrowing) {
    MemoryFile file;
    Fill(file, "abcd");
    ASSERT_EQ(file.GetCapacity(), 8u);
    ASSERT_TRUE(file.Write(file.GetBuffer(), 4));
    ASSERT_TRUE(file.WriteTo(file));  // grows while reading from its own buffer
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize()), "abcdabcdabcdabcd");
}

// A write whose source lies inside the file's own bytes: the ranges may overlap,
// and when the write outgrows the buffer the source moves with it.
TEST(MemoryFileTest, WritingItsOwnBytesInPlace) {
    struct Case {
        const char* pName;
        uint64_t nTo;    // cursor before the write
        uint64_t nFrom;  // source offset in the file's buffer
        uint64_t nCount;
        const char* pExpected;
    };
    const Case cases[] = {
        {"forward overlap", 2, 0, 8, "0101234567abcdefghij"},
        {"backward overlap", 0, 2, 8, "2345678989abcdefghij"},
        {"onto itself", 0, 0, 20, "0123456789abcdefghij"},
        {"overlap while growing", 10, 6, 12, "01234567896789abcdefgh"},
        {"appending from the middle", 20, 3, 5, "0123456789abcdefghij34567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        MemoryFile file;
        Fill(file, "0123456789");
        ASSERT_TRUE(file.Write("abcdefghij", 10));
        ASSERT_EQ(file.GetCapacity(), 20u);  // full: one more byte grows it
        ASSERT_TRUE(file.SeekFromBeginning(static_cast<int64_t>(c.nTo)));
        ASSERT_TRUE(file.Write(file.GetBuffer() + c.nFrom, c.nCount));
        EXPECT_EQ(file.GetCurrentPosition(), c.nTo + c.nCount);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize()), c.pExpected);
    }
}
