// Typed reads and writes, byte order, hooks, text and bulk operations of the
// abstract stream, exercised through memory files and the counting stream.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/DummyFile.h"
#include "core/MemoryFile.h"

using namespace ZORVA;

namespace {

std::vector<unsigned char> Content(MemoryFile& file) {
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// Writes each value, checks the bytes in the given order, reads them back.
template <typename T>
void CheckRoundTrip(T value, const std::vector<unsigned char>& vLittle, int32_t nEndian) {
    MemoryFile file;
    ASSERT_TRUE(file.OpenReadingWriting("typed"));
    file.SetEndian(nEndian);
    ASSERT_TRUE(file.Write(value));
    std::vector<unsigned char> vExpected = vLittle;
    if (nEndian != 0) vExpected.assign(vLittle.rbegin(), vLittle.rend());
    EXPECT_EQ(Content(file), vExpected);
    ASSERT_TRUE(file.SeekToBeginning());
    T back{};
    ASSERT_TRUE(file.Read(back));
    EXPECT_EQ(back, value);
}

}  // namespace

TEST(IFileTyped, SingleValuesInBothByteOrders) {
    for (int32_t nEndian : {0, 1}) {
        SCOPED_TRACE(nEndian);
        CheckRoundTrip<short>(static_cast<short>(0x1234), {0x34, 0x12}, nEndian);
        CheckRoundTrip<unsigned short>(0xBEEF, {0xEF, 0xBE}, nEndian);
        CheckRoundTrip<int>(-2, {0xFE, 0xFF, 0xFF, 0xFF}, nEndian);
        CheckRoundTrip<unsigned int>(0x01020304u, {4, 3, 2, 1}, nEndian);
        CheckRoundTrip<long>(0x0102030405060708L, {8, 7, 6, 5, 4, 3, 2, 1}, nEndian);
        CheckRoundTrip<unsigned long>(0xF1F2F3F4F5F6F7F8UL, {0xF8, 0xF7, 0xF6, 0xF5, 0xF4, 0xF3, 0xF2, 0xF1},
                                      nEndian);
        CheckRoundTrip<float>(1.0f, {0x00, 0x00, 0x80, 0x3F}, nEndian);
        CheckRoundTrip<double>(-2.0, {0, 0, 0, 0, 0, 0, 0, 0xC0}, nEndian);
        CheckRoundTrip<char>('x', {'x'}, nEndian);
        CheckRoundTrip<unsigned char>(0xAB, {0xAB}, nEndian);
        CheckRoundTrip<signed char>(-3, {0xFD}, nEndian);
        CheckRoundTrip<bool>(true, {1}, nEndian);
    }
}

TEST(IFileTyped, ArraysMatchElementWritesInBothOrders) {
    const std::vector<unsigned int> vValues = {1, 0x11223344, 0xFFFFFFFF, 0x80000000, 7};
    for (int32_t nEndian : {0, 1}) {
        MemoryFile whole, single;
        ASSERT_TRUE(whole.OpenReadingWriting("a"));
        ASSERT_TRUE(single.OpenReadingWriting("b"));
        whole.SetEndian(nEndian);
        single.SetEndian(nEndian);
        ASSERT_TRUE(whole.Write(vValues.data(), vValues.size()));
        for (unsigned int v : vValues) ASSERT_TRUE(single.Write(v));
        EXPECT_EQ(Content(whole), Content(single));
        ASSERT_TRUE(whole.SeekToBeginning());
        std::vector<unsigned int> vBack(vValues.size());
        ASSERT_TRUE(whole.Read(vBack.data(), vBack.size()));
        EXPECT_EQ(vBack, vValues);
    }
}

TEST(IFileTyped, BoolArraysAndByteReadBackAsNonZero) {
    MemoryFile file;
    ASSERT_TRUE(file.OpenReadingWriting("b"));
    const unsigned char abRaw[] = {0, 1, 2, 0xFF};
    ASSERT_TRUE(file.Write(abRaw, 4));
    ASSERT_TRUE(file.SeekToBeginning());
    bool abBack[4];
    ASSERT_TRUE(file.Read(abBack, 4));
    EXPECT_FALSE(abBack[0]);
    EXPECT_TRUE(abBack[1] && abBack[2] && abBack[3]);
    const bool abOut[] = {true, false, true};
    ASSERT_TRUE(file.Write(abOut, 3));
    EXPECT_EQ(file.GetSize(), 7u);
    EXPECT_EQ(file.GetBuffer()[4], 1);
    EXPECT_EQ(file.GetBuffer()[5], 0);
}

TEST(IFileTyped, SwappedWriteOfMoreThanSixteenMiBGoesOutInChunks) {
    const size_t nCount = (16u << 20) / 2 + 12345;  // more than 16 MiB of 16-bit values
    std::vector<unsigned short> vValues(nCount);
    for (size_t i = 0; i < nCount; ++i) vValues[i] = static_cast<unsigned short>(i * 31 + 7);
    const std::vector<unsigned short> vCopy = vValues;
    MemoryFile file;
    ASSERT_TRUE(file.OpenReadingWriting("big"));
    file.SetEndian(1);
    ASSERT_TRUE(file.Write(vValues.data(), nCount));
    EXPECT_EQ(vValues, vCopy);  // the caller's array is not modified
    ASSERT_EQ(file.GetSize(), nCount * 2);
    const unsigned char* p = file.GetBuffer();
    for (size_t i : {size_t(0), size_t(1), nCount / 2, nCount - 1}) {
        EXPECT_EQ(p[2 * i], vValues[i] >> 8) << i;
        EXPECT_EQ(p[2 * i + 1], vValues[i] & 0xFF) << i;
    }
    ASSERT_TRUE(file.SeekToBeginning());
    std::vector<unsigned short> vBack(nCount);
    ASSERT_TRUE(file.Read(vBack.data(), nCount));
    EXPECT_EQ(vBack, vValues);
}

TEST(IFileTyped, EndianMarkerSelectsTheWritersOrder) {
    for (int32_t nEndian : {0, 1}) {
        MemoryFile writer;
        ASSERT_TRUE(writer.OpenReadingWriting("w"));
        writer.SetEndian(nEndian);
        ASSERT_TRUE(writer.WriteEndianMarker("Endian Data"));
        ASSERT_TRUE(writer.Write(static_cast<unsigned short>(0x1234)));
        const unsigned char* p = writer.GetBuffer();
        EXPECT_EQ(p[0], nEndian == 0 ? 1 : 4);
        MemoryFile reader;
        ASSERT_TRUE(reader.OpenReading("r"));
        std::vector<unsigned char> vBytes = Content(writer);
        reader.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
        reader.SetBuffer(vBytes.data(), vBytes.size());
        ASSERT_TRUE(reader.ReadEndianMarker());
        EXPECT_EQ(reader.GetEndian(), nEndian);
        unsigned short n = 0;
        ASSERT_TRUE(reader.Read(n));
        EXPECT_EQ(n, 0x1234);
    }
    // A first byte that is neither 1 nor 4 selects swapped order.
    unsigned char abOdd[] = {9, 9, 9, 9};
    MemoryFile reader;
    ASSERT_TRUE(reader.OpenReading("r"));
    reader.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    reader.SetBuffer(abOdd, 4);
    ASSERT_TRUE(reader.ReadEndianMarker());
    EXPECT_EQ(reader.GetEndian(), 1);
    EXPECT_TRUE(reader.IsSwapping());
}

TEST(IFileTyped, OpenModeGatesReadsWritesAndHooks) {
    MemoryFile closed;
    int32_t nDummy = 0;
    EXPECT_TRUE(closed.Read(&nDummy, 0));           // zero-length read on a closed stream
    EXPECT_FALSE(closed.Write(&nDummy, 0));         // zero-length write needs a writable stream
    EXPECT_FALSE(closed.Read(nDummy));

    MemoryFile readOnly;
    ASSERT_TRUE(readOnly.OpenReading("r"));
    int32_t nResult = 77;
    EXPECT_FALSE(readOnly.Write(5, "label", &nResult));
    EXPECT_EQ(nResult, 77);  // hook not called, result untouched

    MemoryFile writable;
    ASSERT_TRUE(writable.OpenWriting("w"));
    EXPECT_TRUE(writable.Write(5, "label", &nResult));
    EXPECT_EQ(nResult, 0);
    nResult = 5;
    EXPECT_TRUE(writable.Write(&nDummy, 0, "empty", 0, &nResult));
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(writable.GetAccessMode(), IFile::enumAccessWrite);
}

namespace {

class RecordingFile : public MemoryFile {
public:
    void OnWriteValue(int32_t nType, const std::string& strLabel, int32_t* pResult) override {
        vEvents.push_back("value " + std::to_string(nType) + " " + strLabel);
        MemoryFile::OnWriteValue(nType, strLabel, pResult);
    }
    void OnWriteArray(int32_t nType, uint64_t nCount, const std::string& strLabel, uint64_t nExtra,
                      int32_t* pResult) override {
        vEvents.push_back("array " + std::to_string(nType) + " " + std::to_string(nCount) + " " + strLabel);
        MemoryFile::OnWriteArray(nType, nCount, strLabel, nExtra, pResult);
    }
    std::vector<std::string> vEvents;
};

}  // namespace

TEST(IFileText, WordsLinesAndTheirLabels) {
    RecordingFile file;
    ASSERT_TRUE(file.OpenReadingWriting("text"));
    ASSERT_TRUE(file.WriteWord("alpha", "W"));
    ASSERT_TRUE(file.WriteWord("beta", ';', "W"));
    ASSERT_TRUE(file.WriteLine("line", "L", nullptr, true));
    const std::vector<std::string> vExpected = {"array 0 5 W",   "value 0 Word Separator",  "array 0 4 W",
                                                "value 0 Word Separator", "array 0 4 L", "value 0 Carriage Return",
                                                "value 0 Newline"};
    EXPECT_EQ(file.vEvents, vExpected);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetBuffer()), file.GetSize()), "alpha beta;line\r\n");
}

TEST(IFileText, ReadLineWordAndToken) {
    struct Case {
        const char* pText;
        int nKind;  // 0 line, 1 word, 2 token with ','
        std::vector<std::string> vExpected;
    };
    const Case aCases[] = {
        {"ab\r\ncd", 0, {"ab", "cd"}},
        {"\n\nx", 0, {"", "", "x"}},
        {"  x y", 1, {"x", "y"}},
        {"\t one\r\ntwo  ", 1, {"one", "two"}},
        {",,a,b\nc", 2, {"a", "b", "c"}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pText);
        MemoryFile file;
        ASSERT_TRUE(file.OpenReadingWriting("t"));
        ASSERT_TRUE(file.Write(c.pText, strlen(c.pText)));
        ASSERT_TRUE(file.SeekToBeginning());
        std::vector<std::string> vGot;
        std::string s;
        for (int i = 0; i < 10 && !file.IsEOF(); ++i) {
            bool b = c.nKind == 0 ? file.ReadLine(s) : c.nKind == 1 ? file.ReadWord(s) : file.ReadToken(s, ',');
            if (!b || (c.nKind != 0 && s.empty())) break;
            vGot.push_back(s);
        }
        EXPECT_EQ(vGot, c.vExpected);
    }
}

TEST(IFileNamedValues, SetGetRemoveAndCloseClears) {
    MemoryFile file;
    ASSERT_TRUE(file.OpenWriting("n"));
    EXPECT_EQ(file.GetNamedValue("missing"), -1);
    file.SetNamedValue("a", 3);
    file.SetNamedValue("a", 4);
    EXPECT_EQ(file.GetNamedValue("a"), 4);
    MemoryFile other;
    file.SetEndian(1);
    file.CopySettingsTo(other);
    EXPECT_EQ(other.GetNamedValue("a"), 4);
    EXPECT_TRUE(other.IsSwapping());
    EXPECT_TRUE(file.RemoveNamedValue("a"));
    EXPECT_EQ(file.GetNamedValue("a"), -1);
    file.SetNamedValue("b", 1);
    file.Close();
    EXPECT_EQ(file.GetNamedValue("b"), -1);
    EXPECT_EQ(file.GetEndian(), 0);
    EXPECT_TRUE(file.IsSwapping());  // the swap flag survives Close
}

TEST(DummyFileTest, CountsWithoutStoring) {
    DummyFile file;
    EXPECT_FALSE(file.Write(static_cast<unsigned char>(1)));  // closed
    ASSERT_TRUE(file.OpenWriting(""));
    const unsigned char ab[10] = {};
    ASSERT_TRUE(file.Write(ab, 10));
    ASSERT_TRUE(file.SeekFromBeginning(4));
    ASSERT_TRUE(file.Write(ab, 2));
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_EQ(file.GetCurrentPosition(), 6u);
    ASSERT_TRUE(file.Seek(5, 1));
    EXPECT_EQ(file.GetCurrentPosition(), 15u);
    EXPECT_EQ(file.GetSize(), 15u);
    unsigned char c;
    EXPECT_FALSE(file.Read(&c, 1));
    EXPECT_FALSE(file.IsEOF());
    EXPECT_TRUE(file.Write(static_cast<unsigned int>(1)));
    EXPECT_EQ(file.GetSize(), 19u);
}

TEST(IFileBulk, ReadIntoBufferOpensTheTargetAndRestoresThePosition) {
    MemoryFile source;
    ASSERT_TRUE(source.OpenReadingWriting("s"));
    ASSERT_TRUE(source.Write("0123456789", 10));
    ASSERT_TRUE(source.SeekFromBeginning(2));
    MemoryFile target;
    ASSERT_TRUE(source.ReadIntoBuffer(target, 5));
    EXPECT_EQ(target.GetFilename().GetFullPath(), "IFile::ReadIntoBuffer");
    EXPECT_EQ(target.GetOpenMode(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetBuffer()), target.GetSize()), "23456");
    EXPECT_EQ(source.GetCurrentPosition(), 2u);
    EXPECT_FALSE(source.ReadIntoBuffer(target, 9));  // only 8 bytes remain

    MemoryFile copy;
    ASSERT_TRUE(copy.OpenWriting("c"));
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_TRUE(copy.IsEqual(source));

    char ac[3] = {};
    ASSERT_TRUE(source.SeekFromBeginning(7));
    ASSERT_TRUE(source.Peek(ac, 3));
    EXPECT_EQ(std::string(ac, 3), "789");
    EXPECT_EQ(source.GetCurrentPosition(), 7u);
    EXPECT_FALSE(source.Peek(ac, 4));
}
