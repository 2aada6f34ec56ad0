// Encapsulated pixel data: the items parsed into frames from memory and from a stream,
// malformed values refused with their message, the offset table checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ErrorLog.h"
#include "core/MemoryFile.h"
#include "memory/PixelCodecs.h"
#include "memory/PixelEncapsulation.h"

using namespace ZORVA;

namespace {

typedef std::vector<unsigned char> Bytes;

// A codec whose codestreams open with FF D8 (as JPEG's do); it decodes nothing.
class StartMarkerCodec final : public PixelCodec
{
public:
    const char* GetName() const override { return "test"; }
    bool Handles(TransferSyntaxCodec) const override { return false; }
    bool StartsFrame(const unsigned char* p, std::uint64_t n) const override
    {
        return n >= 2 && p[0] == 0xFF && p[1] == 0xD8;
    }
    PixelFrameStatus DecodeFrame(const MemoryBuffer&, std::uint64_t, const PixelDescription&, PixelFrameDecode&,
                                 MemoryBuffer&) const override
    {
        return PixelFrameStatus::Failed;
    }
    bool EncodeFrame(const MemoryBuffer&, const PixelDescription&, MemoryBuffer&) const override { return false; }
};

void Put16(Bytes& v, std::uint16_t n)
{
    v.push_back(static_cast<unsigned char>(n));
    v.push_back(static_cast<unsigned char>(n >> 8));
}
void Put32(Bytes& v, std::uint32_t n)
{
    Put16(v, static_cast<std::uint16_t>(n));
    Put16(v, static_cast<std::uint16_t>(n >> 16));
}
void Item(Bytes& v, const Bytes& value, std::uint16_t nElement = 0xE000)
{
    Put16(v, 0xFFFE);
    Put16(v, nElement);
    Put32(v, static_cast<std::uint32_t>(value.size()));
    v.insert(v.end(), value.begin(), value.end());
}
Bytes Table(const std::vector<std::uint32_t>& offsets)
{
    Bytes v;
    for (std::uint32_t n : offsets) Put32(v, n);
    return v;
}
void Delimiter(Bytes& v)
{
    Put16(v, 0xFFFE);
    Put16(v, 0xE0DD);
    Put32(v, 0);
}

// Codestream starts and continuations of 6 and 4 bytes.
const Bytes kA = {0xFF, 0xD8, 1, 2, 3, 4};
const Bytes kB = {0xFF, 0xD8, 5, 6};
const Bytes kTail = {7, 8, 9, 10};
const Bytes kNone;

// An offset table and fragments, ended by the delimiter.
Bytes Value(const std::vector<std::uint32_t>& offsets, const std::vector<Bytes>& fragments, bool bDelimiter = true)
{
    Bytes v;
    Item(v, Table(offsets));
    for (const Bytes& f : fragments) Item(v, f);
    if (bDelimiter) Delimiter(v);
    return v;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes v;
    for (const Bytes& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

std::string Log(const ErrorLog& log) { return ToUTF8(log.GetErrorLog()); }

struct Case
{
    const char* pName;
    Bytes value;
    bool bOk;
    const char* pMessage;          // in the log ("" for none); an error when !bOk, else a warning
    std::vector<Bytes> frames;     // each frame's bytes, its fragments joined
    std::vector<int> fragments;    // fragments per frame (parser in memory)
};

std::vector<Case> Cases()
{
    std::vector<Case> c;
    c.push_back({"one frame per fragment", Value({}, {kA, kB}), true, "", {kA, kB}, {1, 1}});
    c.push_back({"continuations join the frame before", Value({}, {kA, kTail, kB, kTail, kTail}), true, "",
                 {Join({kA, kTail}), Join({kB, kTail, kTail})}, {2, 3}});
    c.push_back({"no delimiter at the end", Value({}, {kA, kB}, false), true, "", {kA, kB}, {1, 1}});
    c.push_back({"delimiter where the offset table is due", [] { Bytes v; Delimiter(v); return v; }(), true, "", {}, {}});
    c.push_back({"empty fragments add nothing", Value({}, {kNone, kA, kNone, kB}), true, "", {kA, kB}, {3, 1}});
    c.push_back({"offset table of each frame", Value({0, 14}, {kA, kB}), true, "", {kA, kB}, {1, 1}});
    c.push_back({"offset table of each fragment", Value({0, 14}, {kA, kTail}), true, "", {Join({kA, kTail})}, {2}});
    c.push_back({"offset inside an item", Value({0, 10}, {kA, kB}), true, "Basic offset table does not match", {kA, kB},
                 {1, 1}});
    c.push_back({"offset past the items", Value({0, 14, 26}, {kA, kB}), true, "Basic offset table does not match",
                 {kA, kB}, {1, 1}});
    c.push_back({"offsets not rising", Value({0, 0}, {kA, kB}), true, "Basic offset table does not match", {kA, kB},
                 {1, 1}});
    c.push_back({"first offset not 0", Value({14}, {kA, kB}), true, "Basic offset table does not match", {kA, kB},
                 {1, 1}});
    c.push_back({"offset table of 6 bytes", [] { Bytes v; Item(v, Bytes(6, 0)); Item(v, kA); Delimiter(v); return v; }(),
                 true, "Basic offset table does not match", {kA}, {1}});

    c.push_back({"empty value", {}, false, "Could not read the basic offset table item", {}, {}});
    c.push_back({"offset table header cut short", {0xFE, 0xFF, 0x00}, false, "Could not read the basic offset table item",
                 {}, {}});
    c.push_back({"offset table beyond the value",
                 [] { Bytes v; Put16(v, 0xFFFE); Put16(v, 0xE000); Put32(v, 40); Put32(v, 0); return v; }(), false,
                 "Basic offset table length (40) exceeds the bytes left in the stream (4)", {}, {}});
    c.push_back({"fragment with another tag", [] { Bytes v = Value({}, {kA}, false); Item(v, kB, 0xE00D); return v; }(),
                 false, "Expected sequence item header tag not found", {kA}, {1}});
    c.push_back({"fragment of undefined length",
                 [] { Bytes v = Value({}, {kA}, false); Put16(v, 0xFFFE); Put16(v, 0xE000); Put32(v, 0xFFFFFFFFu);
                      return v; }(),
                 false, "Fragment with undefined length", {kA}, {1}});
    c.push_back({"fragment beyond the value",
                 [] { Bytes v = Value({}, {kA}, false); Put16(v, 0xFFFE); Put16(v, 0xE000); Put32(v, 100);
                      v.insert(v.end(), kB.begin(), kB.end()); return v; }(),
                 false, "Compressed pixel data length (100) exceeds the bytes left in the stream (4)", {kA}, {1}});
    c.push_back({"item header cut short", [] { Bytes v = Value({}, {kA}, false); Put32(v, 0xE000FFFEu); return v; }(),
                 false, "Could not read an encapsulated pixel data item", {kA}, {1}});
    return c;
}

} // namespace

// The same value in memory and in a stream gives the same frames, the same answer and
// the same message.
TEST(PixelEncapsulation, ParsedFromMemoryAndFromStreamAlike)
{
    const StartMarkerCodec codec;
    const DcsString strVR("OB");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.pName);
        ErrorLog log;
        EncapsulatedPixelData parsed;
        const bool bParsed = ParseEncapsulatedPixelData(c.value.data(), c.value.size(), codec, parsed, log, strVR);
        EXPECT_EQ(bParsed, c.bOk) << Log(log);
        std::vector<Bytes> frames;
        std::vector<int> fragments;
        for (const EncapsulatedFrame& f : parsed.frames) {
            Bytes joined;
            ASSERT_LE(std::uint64_t(f.nFirstFragment) + f.nFragments, parsed.fragments.size());
            for (std::uint32_t i = f.nFirstFragment; i < f.nFirstFragment + f.nFragments; ++i) {
                const EncapsulatedFragment& g = parsed.fragments[i];
                ASSERT_LE(g.nOffset + g.nLength, c.value.size());
                joined.insert(joined.end(), c.value.begin() + g.nOffset, c.value.begin() + g.nOffset + g.nLength);
            }
            EXPECT_EQ(joined.size(), f.nSize);
            frames.push_back(joined);
            fragments.push_back(int(f.nFragments));
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(fragments, c.fragments);
        const std::string strMessage = c.pMessage;
        if (strMessage.empty()) {
            EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0) << Log(log);
        } else {
            EXPECT_NE(Log(log).find(strMessage), std::string::npos) << Log(log);
            EXPECT_EQ(log.NumErrors(), c.bOk ? 0 : 1) << Log(log);
            EXPECT_EQ(log.NumWarnings(), c.bOk ? 1 : 0) << Log(log);
        }

        MemoryFile file;
        file.OpenReadingWriting(std::string());
        if (!c.value.empty()) file.Write(c.value.data(), c.value.size());
        file.SeekToBeginning();
        ErrorLog streamLog;
        EncapsulatedFrameReader reader(file, codec, streamLog, strVR);
        bool bEnded = false;
        std::vector<Bytes> streamed;
        if (reader.ReadOffsetTable(bEnded)) {
            const MemoryBuffer* pFrame = nullptr;
            std::uint64_t nSize = 0;
            while (reader.Next(pFrame, nSize)) {
                ASSERT_NE(pFrame, nullptr);
                ASSERT_LE(nSize, pFrame->GetSize());
                streamed.emplace_back(pFrame->GetData(), pFrame->GetData() + nSize);
            }
        }
        EXPECT_EQ(!reader.Failed(), c.bOk) << Log(streamLog);
        EXPECT_EQ(bEnded, c.frames.empty() && c.bOk && !c.value.empty());
        if (c.bOk) {
            EXPECT_EQ(streamed, c.frames);
        } else {
            // A frame is handed out once the item after it has been read: a malformed
            // item ends the reading without the frame before it.
            ASSERT_LE(streamed.size(), c.frames.size());
            EXPECT_LE(c.frames.size() - streamed.size(), 1u);
            EXPECT_TRUE(std::equal(streamed.begin(), streamed.end(), c.frames.begin()));
        }
        EXPECT_EQ(Log(streamLog), Log(log));
        EXPECT_EQ(reader.GetOffsetTable(), parsed.offsetTable);
    }
}

TEST(PixelEncapsulation, OffsetTableAndDelimiterAreReported)
{
    const StartMarkerCodec codec;
    ErrorLog log;
    EncapsulatedPixelData parsed;
    const Bytes value = Value({0, 14}, {kA, kB});
    ASSERT_TRUE(ParseEncapsulatedPixelData(value.data(), value.size(), codec, parsed, log, DcsString("OB")));
    EXPECT_EQ(parsed.offsetTable, (std::vector<std::uint32_t>{0, 14}));
    EXPECT_TRUE(parsed.bOffsetTableMatches);
    EXPECT_TRUE(parsed.bDelimited);
    ASSERT_EQ(parsed.fragments.size(), 2u);
    EXPECT_EQ(parsed.fragments[0].nOffset, 8u + 8u + 8u); // table item, first fragment's header
    EXPECT_EQ(parsed.fragments[1].nOffset, 8u + 8u + 8u + 6u + 8u);

    const Bytes open = Value({0, 10}, {kA, kB}, false);
    ASSERT_TRUE(ParseEncapsulatedPixelData(open.data(), open.size(), codec, parsed, log, DcsString("OB")));
    EXPECT_FALSE(parsed.bOffsetTableMatches);
    EXPECT_FALSE(parsed.bDelimited);
}

// The writer's items read back as the frames written, odd fragments padded to even length.
TEST(PixelEncapsulation, WrittenItemsParseBack)
{
    const StartMarkerCodec codec;
    MemoryFile file;
    file.OpenReadingWriting(std::string());
    ErrorLog log;
    const Bytes odd = {0xFF, 0xD8, 1};
    ASSERT_TRUE(WriteEncapsulationStart(file));
    ASSERT_TRUE(WriteEncapsulatedFragment(file, kA.data(), kA.size(), log, DcsString("OB")));
    ASSERT_TRUE(WriteEncapsulatedFragment(file, odd.data(), odd.size(), log, DcsString("OB")));
    ASSERT_TRUE(WriteEncapsulationEnd(file));
    Bytes written(static_cast<std::size_t>(file.GetSize()));
    file.SeekToBeginning();
    ASSERT_TRUE(file.Read(written.data(), written.size()));
    std::uint32_t nLength = 0;
    std::memcpy(&nLength, written.data(), 4);
    EXPECT_EQ(nLength, 0xFFFFFFFFu);
    EncapsulatedPixelData parsed;
    ASSERT_TRUE(ParseEncapsulatedPixelData(written.data() + 4, written.size() - 4, codec, parsed, log, DcsString("OB")));
    EXPECT_TRUE(parsed.bDelimited);
    EXPECT_TRUE(parsed.offsetTable.empty());
    ASSERT_EQ(parsed.fragments.size(), 2u);
    EXPECT_EQ(parsed.fragments[1].nLength, 4u); // padded
    EXPECT_EQ(parsed.frames.size(), 2u);
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0) << Log(log);
}
