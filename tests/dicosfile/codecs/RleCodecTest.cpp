#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "CodecTestTools.h"
#include "dicosfile/codecs/Codecs.h"
#include "dicosfile/codecs/RleSegments.h"

using namespace ZORVA;
using CodecTest::Bytes;

namespace {

Bytes CodePlane(const Bytes& plane)
{
    Bytes coded(Rle::GetRLESegmentSize(plane.data(), plane.size()));
    std::uint8_t* pCursor = coded.data();
    Rle::WriteRLESegment(plane.data(), plane.size(), pCursor);
    EXPECT_EQ(pCursor, coded.data() + coded.size());
    return coded;
}

std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes a frame header with the given segment offsets.
Bytes Header(std::uint32_t nSegments, std::initializer_list<std::uint32_t> offsets)
{
    Bytes header(64, 0);
    auto put = [&header](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, nSegments);
    std::size_t at = 4;
    for (std::uint32_t o : offsets) {
        put(at, o);
        at += 4;
    }
    return header;
}

} // namespace

TEST(RleSegment, CodesRunsAsThePackBitsPartition)
{
    struct Case
    {
        const char* name;
        Bytes plane;
        Bytes expected;
    };
    Bytes distinct128(128), distinct129(129);
    for (std::size_t i = 0; i < 129; ++i) {
        if (i < 128)
            distinct128[i] = static_cast<std::uint8_t>(i);
        distinct129[i] = static_cast<std::uint8_t>(i);
    }
    Bytes lit128(129), lit129(131);
    lit128[0] = lit129[0] = 0x7F;
    for (std::size_t i = 0; i < 128; ++i)
        lit128[i + 1] = lit129[i + 1] = distinct128[i];
    lit129[129] = 0x00;
    lit129[130] = 128;

    const Case cases[] = {
        {"single byte", {7}, {0x00, 7}},
        {"130 equal", Bytes(130, 9), {0x81, 9, 0xFF, 9}},
        {"128 equal", Bytes(128, 5), {0x81, 5}},
        {"129 equal", Bytes(129, 5), {0x81, 5, 0x00, 5}},
        {"A B B C", {'A', 'B', 'B', 'C'}, {0x00, 'A', 0xFF, 'B', 0x00, 'C'}},
        {"literal then run", {1, 2, 3, 3, 3}, {0x01, 1, 2, 0xFE, 3}},
        {"128 distinct", distinct128, lit128},
        {"129 distinct", distinct129, lit129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePlane(c.plane), c.expected);
        // The run list describes the same coding.
        Bytes fromRuns(c.expected.size() + 130);
        std::uint8_t* pCursor = fromRuns.data();
        std::uint64_t nSize = 0;
        for (const Rle::RLERun& run : Rle::GetRLERuns(c.plane.data(), c.plane.size())) {
            nSize += run.GetEncodedSize();
            pCursor = run.Write(c.plane.data(), pCursor);
        }
        EXPECT_EQ(nSize, c.expected.size());
        fromRuns.resize(static_cast<std::size_t>(pCursor - fromRuns.data()));
        EXPECT_EQ(fromRuns, c.expected);
        MemoryBuffer out;
        EXPECT_EQ(Rle::EncodeRLESegment(c.plane.data(), c.plane.size(), out), c.expected.size());
        EXPECT_EQ(CodecTest::FromBuffer(out, c.expected.size()), c.expected);
    }
}

TEST(RleSegment, ControlBytesAndHeader)
{
    std::uint8_t n = 0;
    EXPECT_TRUE(Rle::MakeReplicateControlByte(2, n));
    EXPECT_EQ(n, 0xFF);
    EXPECT_TRUE(Rle::MakeReplicateControlByte(128, n));
    EXPECT_EQ(n, 0x81);
    EXPECT_FALSE(Rle::MakeReplicateControlByte(1, n));
    EXPECT_FALSE(Rle::MakeReplicateControlByte(129, n));
    EXPECT_TRUE(Rle::MakeLiteralControlByte(1, n));
    EXPECT_EQ(n, 0x00);
    EXPECT_TRUE(Rle::MakeLiteralControlByte(128, n));
    EXPECT_EQ(n, 0x7F);
    EXPECT_FALSE(Rle::MakeLiteralControlByte(0, n));
    EXPECT_EQ(Rle::ParseControlByte(0x00), 1u);
    EXPECT_EQ(Rle::ParseControlByte(0x7F), 128u);
    EXPECT_EQ(Rle::ParseControlByte(0x81), 128u);
    EXPECT_EQ(Rle::ParseControlByte(0xFF), 2u);
    EXPECT_EQ(Rle::ParseControlByte(0x80), 0u);

    Rle::RLEHeader header;
    EXPECT_FALSE(header.SetNumberOfSegments(0));
    EXPECT_FALSE(header.SetNumberOfSegments(16));
    EXPECT_TRUE(header.SetNumberOfSegments(15));
    EXPECT_FALSE(header.SetSegmentOffset(15, 1));
    EXPECT_TRUE(header.SetSegmentOffset(14, 0x01020304));
    EXPECT_EQ(header.GetSegmentOffset(15), 0u);
    Bytes raw(64);
    header.Write(raw.data());
    EXPECT_EQ(ReadLE32(raw.data()), 15u);
    EXPECT_EQ(ReadLE32(raw.data() + 60), 0x01020304u);
    Rle::RLEHeader back;
    back.Read(raw.data());
    EXPECT_EQ(back.GetNumberOfSegments(), 15u);
    EXPECT_EQ(back.GetSegmentOffset(14), 0x01020304u);
}

TEST(RleSegment, PlanesRunSampleBySampleMostSignificantFirst)
{
    // Two pixels of 16-bit RGB: planes R high, R low, G high, G low, B high, B low.
    const Bytes samples{0x01, 0x11, 0x02, 0x12, 0x03, 0x13, 0x04, 0x14, 0x05, 0x15, 0x06, 0x16};
    Bytes planes(samples.size());
    Rle::SplitBytePlanes(samples.data(), 2, 3, 2, planes.data());
    EXPECT_EQ(planes, (Bytes{0x11, 0x14, 0x01, 0x04, 0x12, 0x15, 0x02, 0x05, 0x13, 0x16, 0x03, 0x06}));
    Bytes merged(samples.size());
    Rle::MergeBytePlanes(planes.data(), 2, 3, 2, merged.data());
    EXPECT_EQ(merged, samples);
}

// Every layout and pixel count (around the 16 pixels the two-byte grey path takes
// at a time) gives the planes of the definition: plane j * bytes + (bytes - 1 - k)
// holds byte k of sample j of every pixel, in pixel order.
TEST(RleSegment, PlanesOfEveryLayoutAndLength)
{
    const struct {
        std::uint32_t nSamples, nBytes;
    } layouts[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}, {1, 4}};
    for (const auto& layout : layouts) {
        for (std::uint64_t nPixels : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
            SCOPED_TRACE(std::to_string(layout.nSamples) + " x " + std::to_string(layout.nBytes) + ", " +
                         std::to_string(nPixels) + " pixels");
            const std::uint64_t nStride = layout.nSamples * layout.nBytes;
            Bytes samples(nPixels * nStride);
            for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 151u + 7u);
            Bytes expected(samples.size());
            for (std::uint64_t p = 0; p < nPixels; ++p)
                for (std::uint32_t j = 0; j < layout.nSamples; ++j)
                    for (std::uint32_t k = 0; k < layout.nBytes; ++k)
                        expected[(j * layout.nBytes + (layout.nBytes - 1 - k)) * nPixels + p] =
                            samples[p * nStride + j * layout.nBytes + k];
            Bytes planes(samples.size());
            Rle::SplitBytePlanes(samples.data(), nPixels, layout.nSamples, layout.nBytes, planes.data());
            EXPECT_EQ(planes, expected);
            Bytes merged(samples.size());
            Rle::MergeBytePlanes(planes.data(), nPixels, layout.nSamples, layout.nBytes, merged.data());
            EXPECT_EQ(merged, samples);
        }
    }
}

TEST(RleCodec, FrameLayoutFollowsTheSegmentOrder)
{
    struct Case
    {
        std::uint32_t nSamples, nBytes;
    };
    const Case cases[] = {{1, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 4}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nSamples) + " samples x " + std::to_string(c.nBytes) + " bytes");
        const std::uint16_t nColumns = 5, nRows = 3;
        const std::uint64_t nPixels = nColumns * nRows;
        // Every byte of sample j, significance k, holds 16 * j + k (a constant plane).
        Bytes samples(nPixels * c.nSamples * c.nBytes);
        for (std::uint64_t p = 0; p < nPixels; ++p)
            for (std::uint32_t j = 0; j < c.nSamples; ++j)
                for (std::uint32_t k = 0; k < c.nBytes; ++k)
                    samples[(p * c.nSamples + j) * c.nBytes + k] = static_cast<std::uint8_t>(16 * j + k);
        MemoryBuffer frame, out;
        CodecTest::ToBuffer(samples, frame);
        ASSERT_TRUE(EncodeRLE(frame, nColumns, nRows, c.nSamples, c.nBytes, out));
        const std::uint32_t nSegments = c.nSamples * c.nBytes;
        // Each segment is one replicate run of 15 bytes: 2 coded bytes.
        ASSERT_EQ(out.GetSize(), 64u + 2u * nSegments);
        EXPECT_EQ(ReadLE32(out.GetData()), nSegments);
        for (std::uint32_t n = 0; n < nSegments; ++n) {
            const std::uint32_t nOffset = ReadLE32(out.GetData() + 4 + 4 * n);
            EXPECT_EQ(nOffset, 64u + 2u * n);
            const std::uint32_t j = n / c.nBytes, k = c.nBytes - 1 - n % c.nBytes;
            EXPECT_EQ(out[nOffset], 0xF2);
            EXPECT_EQ(out[nOffset + 1], 16 * j + k) << "segment " << n;
        }
        MemoryBuffer decoded;
        ASSERT_TRUE(DecodeRLE(out, static_cast<std::uint32_t>(out.GetSize()), decoded, nColumns, nRows, c.nSamples,
                              false, 8 * c.nBytes, nullptr));
        EXPECT_EQ(CodecTest::FromBuffer(decoded, samples.size()), samples);
    }
}

TEST(RleCodec, RoundTripsNoiseAndGradients)
{
    struct Case
    {
        std::uint16_t nColumns, nRows;
        std::uint32_t nSamples, nBytes;
        bool bNoise;
    };
    const Case cases[] = {{1, 1, 1, 1, true},  {64, 64, 1, 2, false}, {37, 23, 3, 2, true},
                          {300, 7, 1, 1, true}, {33, 17, 3, 1, false}, {19, 21, 1, 4, true},
                          {512, 2, 5, 3, true}};
    std::uint32_t nSeed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nColumns) + "x" + std::to_string(c.nRows));
        const std::size_t nSize = static_cast<std::size_t>(c.nColumns) * c.nRows * c.nSamples * c.nBytes;
        Bytes samples = c.bNoise ? CodecTest::RandomBytes(nSize, nSeed++) : Bytes(nSize);
        if (!c.bNoise)
            for (std::size_t i = 0; i < nSize; ++i)
                samples[i] = static_cast<std::uint8_t>((i / 7) & 0xFF);
        MemoryBuffer frame, out, decoded;
        CodecTest::ToBuffer(samples, frame);
        ASSERT_TRUE(EncodeRLE(frame, c.nColumns, c.nRows, c.nSamples, c.nBytes, out));
        ASSERT_TRUE(DecodeRLE(out, static_cast<std::uint32_t>(out.GetSize()), decoded, c.nColumns, c.nRows,
                              c.nSamples, false, 8 * c.nBytes, nullptr));
        EXPECT_EQ(CodecTest::FromBuffer(decoded, nSize), samples);
    }
}

TEST(RleCodec, EncoderRefusesWhatItCannotCode)
{
    MemoryBuffer frame, out, empty;
    CodecTest::ToBuffer(Bytes(4 * 4 * 16, 1), frame);
    // Empty input: true, output untouched.
    EXPECT_TRUE(EncodeRLE(empty, 4, 4, 1, 1, out));
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_FALSE(EncodeRLE(frame, 4, 4, 4, 4, out)); // 16 segments
    EXPECT_FALSE(EncodeRLE(frame, 4, 4, 0, 2, out));
    EXPECT_FALSE(EncodeRLE(frame, 4, 4, 1, 0, out));
    EXPECT_FALSE(EncodeRLE(frame, 100, 100, 1, 1, out)); // frame too short
    EXPECT_EQ(out.GetSize(), 0u);

    // A borrowed output cannot be resized: refused and left as it was.
    unsigned char borrowed[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    MemoryBuffer view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(borrowed, sizeof(borrowed));
    EXPECT_FALSE(EncodeRLE(frame, 4, 4, 1, 1, view));
    EXPECT_EQ(view.GetData(), borrowed);
    EXPECT_EQ(borrowed[0], 1);

    // A larger output buffer ends with exactly the frame's length.
    MemoryBuffer big;
    big.GrowTo(10000);
    ASSERT_TRUE(EncodeRLE(frame, 4, 4, 1, 1, big));
    EXPECT_EQ(big.GetSize(), 66u);
}

TEST(RleCodec, DecoderRejectsHostileFrames)
{
    const std::uint16_t nColumns = 4, nRows = 2; // 8 pixels
    const Bytes segment{0x07, 1, 2, 3, 4, 5, 6, 7, 8};
    auto frameOf = [](Bytes header, const Bytes& body) {
        header.insert(header.end(), body.begin(), body.end());
        return header;
    };
    Bytes twoSegments = segment;
    twoSegments.insert(twoSegments.end(), segment.begin(), segment.end());
    struct Case
    {
        const char* name;
        Bytes frame;
        std::uint32_t nSamples, nBits;
    };
    const Case cases[] = {
        {"shorter than the header", Bytes(40, 0), 1, 8},
        {"zero segments", frameOf(Header(0, {64}), segment), 1, 8},
        {"sixteen segments", frameOf(Header(16, {64}), segment), 1, 8},
        {"segment count differs from samples x bytes", frameOf(Header(1, {64}), segment), 1, 16},
        {"offset inside the header", frameOf(Header(1, {8}), segment), 1, 8},
        {"offset beyond the frame", frameOf(Header(1, {4000}), segment), 1, 8},
        {"second offset beyond the frame", frameOf(Header(2, {64, 0xFFFFFFF0u}), twoSegments), 1, 16},
        {"literal run past the frame", frameOf(Header(1, {64}), Bytes{0x07, 1, 2, 3}), 1, 8},
        {"replicate run without its byte", frameOf(Header(1, {64}), Bytes{0x00, 1, 0xFA}), 1, 8},
        {"segment ends early", frameOf(Header(1, {64}), Bytes{0x02, 1, 2, 3}), 1, 8},
        {"only no-op bytes", frameOf(Header(1, {64}), Bytes(50, 0x80)), 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer in, out;
        CodecTest::ToBuffer(c.frame, in);
        out.GrowTo(3);
        unsigned char* pBefore = out.GetData();
        EXPECT_FALSE(DecodeRLE(in, static_cast<std::uint32_t>(in.GetSize()), out, nColumns, nRows, c.nSamples, false,
                               c.nBits, nullptr));
        EXPECT_EQ(out.GetData(), pBefore); // untouched
        EXPECT_EQ(out.GetSize(), 3u);
    }

    // A byte count beyond the buffer is refused; an empty input is accepted.
    MemoryBuffer in, out;
    CodecTest::ToBuffer(frameOf(Header(1, {64}), segment), in);
    EXPECT_FALSE(DecodeRLE(in, static_cast<std::uint32_t>(in.GetSize()) + 1, out, nColumns, nRows, 1, false, 8, nullptr));
    EXPECT_TRUE(DecodeRLE(in, 0, out, nColumns, nRows, 1, false, 8, nullptr));
    MemoryBuffer empty;
    EXPECT_TRUE(DecodeRLE(empty, 10, out, nColumns, nRows, 1, false, 8, nullptr));
    EXPECT_EQ(out.GetSize(), 0u);
}

TEST(RleCodec, DecoderToleratesNoOpBytesAndSegmentPadding)
{
    const std::uint16_t nColumns = 4, nRows = 2;
    // No-op control bytes between runs, a run that overshoots the plane (cut at 8 bytes)
    // and a padding byte after the segment.
    const Bytes first{0x80, 0xFD, 9, 0x80, 0x04, 1, 2, 3, 4, 5, 0x00}; // 4 x 9, then 1..5 (one too many), pad
    const Bytes second{0x03, 1, 2, 3, 4, 0xFB, 7, 0x00};                // 1..4, then 6 x 7 (two too many), pad
    Bytes frame = Header(2, {64, 64 + static_cast<std::uint32_t>(first.size())});
    frame.insert(frame.end(), first.begin(), first.end());
    frame.insert(frame.end(), second.begin(), second.end());
    MemoryBuffer in, out;
    CodecTest::ToBuffer(frame, in);
    ASSERT_TRUE(DecodeRLE(in, static_cast<std::uint32_t>(in.GetSize()), out, nColumns, nRows, 1, false, 16, nullptr));
    // Plane 0 (high bytes): 9 9 9 9 1 2 3 4; plane 1 (low bytes): 1 2 3 4 7 7 7 7.
    const Bytes expected{1, 9, 2, 9, 3, 9, 4, 9, 7, 1, 7, 2, 7, 3, 7, 4};
    EXPECT_EQ(CodecTest::FromBuffer(out, 16), expected);
}

TEST(RleCodec, DecoderOutputComesFromTheMemoryManager)
{
    const Bytes samples = CodecTest::GradientSamples16(20, 10, 1, 3, 4000);
    MemoryBuffer frame, coded;
    CodecTest::ToBuffer(samples, frame);
    ASSERT_TRUE(EncodeRLE(frame, 20, 10, 1, 2, coded));

    for (auto nPolicy : {MemoryBuffer::enumPolicy_OwnsData, MemoryBuffer::enumPolicy_DoesNotOwnData}) {
        for (bool bDecline : {false, true}) {
            CodecTest::CountingManager manager(nPolicy, bDecline);
            MemoryBuffer out;
            CodecTest::ToBuffer(Bytes(1000, 0), out); // an owned block the decode replaces
            ASSERT_TRUE(DecodeRLE(coded, static_cast<std::uint32_t>(coded.GetSize()), out, 20, 10, 1, false, 16,
                                  &manager));
            EXPECT_EQ(manager.m_nAllocations, 1);
            EXPECT_EQ(manager.m_nLastSize, samples.size());
            EXPECT_EQ(out.OwnsData(), bDecline || nPolicy == MemoryBuffer::enumPolicy_OwnsData);
            EXPECT_EQ(CodecTest::FromBuffer(out, samples.size()), samples);
        }
    }
    // A hostile frame never reaches the manager.
    CodecTest::CountingManager manager(MemoryBuffer::enumPolicy_OwnsData);
    MemoryBuffer out;
    EXPECT_FALSE(DecodeRLE(coded, static_cast<std::uint32_t>(coded.GetSize()), out, 2000, 1000, 1, false, 16, &manager));
    EXPECT_EQ(manager.m_nAllocations, 0);
}

TEST(RleCodec, DamagedFramesNeverCrash)
{
    // Random corruption of valid frames (header and segments) ends in true or false,
    // never in a fault (run under the sanitizers).
    const Bytes samples = CodecTest::GradientSamples16(21, 13, 3, 11, 3000);
    MemoryBuffer frame, coded;
    CodecTest::ToBuffer(samples, frame);
    ASSERT_TRUE(EncodeRLE(frame, 21, 13, 3, 2, coded));
    const Bytes valid = CodecTest::FromBuffer(coded, coded.GetSize());
    std::mt19937 rng(99);
    for (int nRound = 0; nRound < 2000; ++nRound) {
        Bytes bytes = valid;
        const int nFlips = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < nFlips; ++i) {
            // Half of the damage goes to the header.
            const std::size_t at = (rng() % 2) ? rng() % 64 : rng() % bytes.size();
            bytes[at] = static_cast<std::uint8_t>(rng());
        }
        if (rng() % 5 == 0)
            bytes.resize(rng() % bytes.size());
        MemoryBuffer in, out;
        CodecTest::ToBuffer(bytes, in);
        if (DecodeRLE(in, static_cast<std::uint32_t>(in.GetSize()), out, 21, 13, 3, false, 16, nullptr) &&
            !bytes.empty()) {
            EXPECT_GE(out.GetSize(), samples.size());
        }
    }
}
