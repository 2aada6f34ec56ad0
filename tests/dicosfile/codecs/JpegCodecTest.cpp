#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "CodecTestTools.h"
#include "dicosfile/codecs/Codecs.h"

using namespace ZORVA;
using CodecTest::Bytes;

namespace {

typedef bool (*Decoder)(const MemoryBuffer&, std::uint32_t, MemoryBuffer&, std::uint32_t&, std::uint32_t&,
                        std::uint32_t&, IMemoryManager*);

Bytes Samples(std::uint32_t nColumns, std::uint32_t nRows, std::uint32_t nSamples, std::uint32_t nBytes, bool bNoise,
              std::uint32_t nSeed)
{
    if (nBytes == 2 && !bNoise)
        return CodecTest::GradientSamples16(nColumns, nRows, nSamples, nSeed, 65535);
    const std::size_t nSize = static_cast<std::size_t>(nColumns) * nRows * nSamples * nBytes;
    if (bNoise)
        return CodecTest::RandomBytes(nSize, nSeed);
    Bytes bytes(nSize);
    for (std::size_t i = 0; i < nSize; ++i)
        bytes[i] = static_cast<std::uint8_t>((i / nSamples) % 251);
    return bytes;
}

bool Encode(const Bytes& samples, std::uint32_t nBytes, std::uint16_t nColumns, std::uint16_t nRows,
            std::uint32_t nSamples, MemoryBuffer& out)
{
    MemoryBuffer frame;
    CodecTest::ToBuffer(samples, frame);
    return nBytes == 1 ? EncodeJPEGLossless8Bit(frame, nColumns, nRows, nSamples, out)
                       : EncodeJPEGLossless16Bit(frame, nColumns, nRows, nSamples, out);
}

// Drops the last component from the frame header and the scan header of a lossless
// RGB stream, giving a two-component stream (its entropy-coded data no longer fits, but
// the decoder must refuse the frame before it gets there).
Bytes DropThirdComponent(const Bytes& stream)
{
    Bytes out;
    std::size_t i = 0;
    while (i + 4 <= stream.size()) {
        const unsigned nMarker = (stream[i] << 8) | stream[i + 1];
        if (nMarker == 0xFFD8) {
            out.insert(out.end(), stream.begin() + i, stream.begin() + i + 2);
            i += 2;
            continue;
        }
        const std::size_t nLength = (stream[i + 2] << 8) | stream[i + 3];
        Bytes segment(stream.begin() + i, stream.begin() + i + 2 + nLength);
        if (nMarker == 0xFFC3 && segment[9] == 3) {
            segment[9] = 2;
            segment.resize(segment.size() - 3);
        } else if (nMarker == 0xFFDA && segment[4] == 3) {
            segment[4] = 2;
            segment.erase(segment.begin() + 9, segment.begin() + 11);
        }
        segment[2] = static_cast<std::uint8_t>((segment.size() - 2) >> 8);
        segment[3] = static_cast<std::uint8_t>(segment.size() - 2);
        out.insert(out.end(), segment.begin(), segment.end());
        i += 2 + nLength;
        if (nMarker == 0xFFDA) {
            out.insert(out.end(), stream.begin() + i, stream.end());
            break;
        }
    }
    return out;
}

} // namespace

TEST(JpegCodec, LosslessRoundTripIsBitExact)
{
    struct Case
    {
        std::uint16_t nColumns, nRows;
        std::uint32_t nSamples, nBytes;
        bool bNoise;
    };
    const Case cases[] = {{1, 1, 1, 1, true},    {64, 48, 1, 1, true},  {37, 29, 3, 1, true},
                          {40, 33, 3, 1, false}, {1, 1, 3, 2, true},    {61, 47, 1, 2, true},
                          {64, 64, 1, 2, false}, {31, 17, 3, 2, false}, {23, 19, 3, 2, true}};
    std::uint32_t nSeed = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nColumns) + "x" + std::to_string(c.nRows) + "x" + std::to_string(c.nSamples) +
                     " bytes " + std::to_string(c.nBytes));
        const Bytes samples = Samples(c.nColumns, c.nRows, c.nSamples, c.nBytes, c.bNoise, nSeed++);
        MemoryBuffer coded;
        ASSERT_TRUE(Encode(samples, c.nBytes, c.nColumns, c.nRows, c.nSamples, coded));
        // The stream is the whole buffer and carries the build's precision.
        ASSERT_GT(coded.GetSize(), 4u);
        EXPECT_EQ(coded[0], 0xFF);
        EXPECT_EQ(coded[1], 0xD8);
        EXPECT_EQ(coded[coded.GetSize() - 2], 0xFF);
        EXPECT_EQ(coded[coded.GetSize() - 1], 0xD9);
        std::uint32_t nPrecision = 0;
        ASSERT_TRUE(GetJPEGSamplePrecision(nPrecision, coded.GetData(), coded.GetSize()));
        EXPECT_EQ(nPrecision, 8 * c.nBytes);

        MemoryBuffer decoded;
        std::uint32_t nWidth = c.nColumns, nHeight = c.nRows, nComponents = c.nSamples;
        const Decoder decode = c.nBytes == 1 ? DecodeJPEG8Bit : DecodeJPEG16Bit;
        ASSERT_TRUE(decode(coded, static_cast<std::uint32_t>(coded.GetSize()), decoded, nWidth, nHeight, nComponents,
                           nullptr));
        EXPECT_EQ(nWidth, c.nColumns);
        EXPECT_EQ(nHeight, c.nRows);
        EXPECT_EQ(nComponents, c.nSamples);
        EXPECT_EQ(CodecTest::FromBuffer(decoded, samples.size()), samples);

        // Unchecked sizes (0) are reported back as well.
        std::uint32_t w = 0, h = 0, n = 0;
        ASSERT_TRUE(decode(coded, static_cast<std::uint32_t>(coded.GetSize()), decoded, w, h, n, nullptr));
        EXPECT_EQ(w, c.nColumns);
        EXPECT_EQ(h, c.nRows);
        EXPECT_EQ(n, c.nSamples);
    }
}

TEST(JpegCodec, NoiseLargerThanItsInputStillEncodes)
{
    const Bytes samples = CodecTest::RandomBytes(256 * 256, 77);
    MemoryBuffer coded;
    ASSERT_TRUE(Encode(samples, 1, 256, 256, 1, coded));
    EXPECT_GT(coded.GetSize(), samples.size() + 2048);
    MemoryBuffer decoded;
    std::uint32_t w = 256, h = 256, n = 1;
    ASSERT_TRUE(DecodeJPEG8Bit(coded, static_cast<std::uint32_t>(coded.GetSize()), decoded, w, h, n, nullptr));
    EXPECT_EQ(CodecTest::FromBuffer(decoded, samples.size()), samples);
}

TEST(JpegCodec, EncoderRefusesWhatItCannotCode)
{
    const Bytes samples = Samples(8, 8, 3, 2, true, 5);
    MemoryBuffer frame, out, empty;
    CodecTest::ToBuffer(samples, frame);
    EXPECT_TRUE(EncodeJPEGLossless8Bit(empty, 8, 8, 1, out));
    EXPECT_TRUE(EncodeJPEGLossless16Bit(empty, 8, 8, 1, out));
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_FALSE(EncodeJPEGLossless8Bit(frame, 8, 8, 2, out));  // two components
    EXPECT_FALSE(EncodeJPEGLossless16Bit(frame, 8, 8, 4, out)); // four components
    EXPECT_FALSE(EncodeJPEGLossless16Bit(frame, 9, 8, 3, out)); // frame too short
    EXPECT_FALSE(EncodeJPEGLossless8Bit(frame, 0, 8, 1, out));
    EXPECT_EQ(out.GetSize(), 0u);

    unsigned char borrowed[4] = {9, 9, 9, 9};
    MemoryBuffer view;
    view.SetMemoryPolicy(MemoryBuffer::enumPolicy_DoesNotOwnData);
    view.SetBuffer(borrowed, sizeof(borrowed));
    EXPECT_FALSE(EncodeJPEGLossless16Bit(frame, 8, 8, 3, view));
    EXPECT_EQ(view.GetData(), borrowed);
    EXPECT_EQ(borrowed[0], 9);

    // A larger output buffer ends with exactly the stream's length.
    MemoryBuffer big, exact;
    big.GrowTo(100000);
    ASSERT_TRUE(EncodeJPEGLossless16Bit(frame, 8, 8, 3, big));
    ASSERT_TRUE(EncodeJPEGLossless16Bit(frame, 8, 8, 3, exact));
    EXPECT_EQ(big.GetSize(), exact.GetSize());
    EXPECT_TRUE(big == exact);
}

TEST(JpegCodec, DecoderChecksTheFrameBeforeAllocating)
{
    const Bytes samples = Samples(30, 20, 3, 1, false, 1);
    MemoryBuffer coded;
    ASSERT_TRUE(Encode(samples, 1, 30, 20, 3, coded));
    const std::uint32_t nSize = static_cast<std::uint32_t>(coded.GetSize());

    struct Case
    {
        std::uint32_t w, h, n;
    };
    const Case wrong[] = {{31, 20, 3}, {30, 19, 3}, {30, 20, 1}, {30, 20, 4}};
    for (const Case& c : wrong) {
        CodecTest::CountingManager manager(MemoryBuffer::enumPolicy_OwnsData);
        MemoryBuffer out;
        std::uint32_t w = c.w, h = c.h, n = c.n;
        EXPECT_FALSE(DecodeJPEG8Bit(coded, nSize, out, w, h, n, &manager));
        EXPECT_EQ(manager.m_nAllocations, 0);
        EXPECT_EQ(out.GetSize(), 0u);
        // The frame's own size is reported for the caller's message.
        EXPECT_EQ(w, 30u);
        EXPECT_EQ(h, 20u);
        EXPECT_EQ(n, 3u);
    }

    // With a manager the output block is its block, of exactly the image size.
    for (auto nPolicy : {MemoryBuffer::enumPolicy_OwnsData, MemoryBuffer::enumPolicy_DoesNotOwnData}) {
        CodecTest::CountingManager manager(nPolicy);
        MemoryBuffer out;
        std::uint32_t w = 30, h = 20, n = 3;
        ASSERT_TRUE(DecodeJPEG8Bit(coded, nSize, out, w, h, n, &manager));
        EXPECT_EQ(manager.m_nAllocations, 1);
        EXPECT_EQ(manager.m_nLastSize, samples.size());
        EXPECT_EQ(out.GetMemoryPolicy(), nPolicy);
        EXPECT_EQ(CodecTest::FromBuffer(out, samples.size()), samples);
    }
}

TEST(JpegCodec, DecoderRejectsDamagedFrames)
{
    const Bytes samples = Samples(40, 40, 1, 2, false, 3);
    MemoryBuffer coded;
    ASSERT_TRUE(Encode(samples, 2, 40, 40, 1, coded));
    const Bytes stream = CodecTest::FromBuffer(coded, coded.GetSize());

    // Empty input: true, output emptied, sizes untouched.
    {
        MemoryBuffer empty, out;
        CodecTest::ToBuffer(Bytes(10, 1), out);
        std::uint32_t w = 7, h = 8, n = 9;
        EXPECT_TRUE(DecodeJPEG16Bit(empty, 100, out, w, h, n, nullptr));
        EXPECT_EQ(out.GetSize(), 0u);
        EXPECT_TRUE(DecodeJPEG16Bit(coded, 0, out, w, h, n, nullptr));
        EXPECT_EQ(w, 7u);
        EXPECT_EQ(h, 8u);
        EXPECT_EQ(n, 9u);
    }

    struct Case
    {
        const char* name;
        Bytes bytes;
        Decoder decode;
    };
    Bytes noMarkers = CodecTest::RandomBytes(500, 4);
    noMarkers[0] = 0x12;
    const Case cases[] = {
        {"cut in the entropy-coded data", Bytes(stream.begin(), stream.begin() + stream.size() / 2), DecodeJPEG16Bit},
        {"cut in the headers", Bytes(stream.begin(), stream.begin() + 40), DecodeJPEG16Bit},
        {"not a JPEG stream", noMarkers, DecodeJPEG16Bit},
        {"16-bit frame through the 8-bit build", stream, DecodeJPEG8Bit},
        {"16-bit frame through the 12-bit build", stream, DecodeJPEG12Bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer in, out;
        CodecTest::ToBuffer(c.bytes, in);
        std::uint32_t w = 40, h = 40, n = 1;
        EXPECT_FALSE(c.decode(in, static_cast<std::uint32_t>(in.GetSize()), out, w, h, n, nullptr));
    }

    // A byte count beyond the buffer.
    MemoryBuffer out;
    std::uint32_t w = 40, h = 40, n = 1;
    EXPECT_FALSE(DecodeJPEG16Bit(coded, static_cast<std::uint32_t>(coded.GetSize() + 1), out, w, h, n, nullptr));
}

TEST(JpegCodec, TwoComponentFramesAreRefusedBeforeAllocating)
{
    const Bytes samples = Samples(12, 10, 3, 1, true, 21);
    MemoryBuffer coded;
    ASSERT_TRUE(Encode(samples, 1, 12, 10, 3, coded));
    const Bytes two = DropThirdComponent(CodecTest::FromBuffer(coded, coded.GetSize()));
    ASSERT_EQ(two.size(), coded.GetSize() - 5);
    MemoryBuffer in, out;
    CodecTest::ToBuffer(two, in);
    for (std::uint32_t nExpected : {0u, 2u}) {
        CodecTest::CountingManager manager(MemoryBuffer::enumPolicy_OwnsData);
        std::uint32_t w = 12, h = 10, n = nExpected;
        EXPECT_FALSE(DecodeJPEG8Bit(in, static_cast<std::uint32_t>(in.GetSize()), out, w, h, n, &manager));
        EXPECT_EQ(n, 2u);
        EXPECT_EQ(manager.m_nAllocations, 0);
        EXPECT_EQ(out.GetSize(), 0u);
    }
}

TEST(JpegCodec, DamagedStreamsNeverCrash)
{
    // Random corruption of valid lossless streams must end in true or false, never in a
    // fault (run under the sanitizers).
    const Bytes grey = Samples(24, 16, 1, 2, false, 8);
    const Bytes rgb = Samples(16, 12, 3, 1, true, 9);
    MemoryBuffer codedGrey, codedRgb;
    ASSERT_TRUE(Encode(grey, 2, 24, 16, 1, codedGrey));
    ASSERT_TRUE(Encode(rgb, 1, 16, 12, 3, codedRgb));
    std::mt19937 rng(1234);
    for (int nRound = 0; nRound < 400; ++nRound) {
        const bool bGrey = (nRound % 2) == 0;
        Bytes bytes = CodecTest::FromBuffer(bGrey ? codedGrey : codedRgb, (bGrey ? codedGrey : codedRgb).GetSize());
        const int nFlips = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < nFlips; ++i)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        if (rng() % 4 == 0)
            bytes.resize(1 + rng() % bytes.size());
        MemoryBuffer in, out;
        CodecTest::ToBuffer(bytes, in);
        std::uint32_t w = bGrey ? 24 : 16, h = bGrey ? 16 : 12, n = bGrey ? 1 : 3;
        const Decoder decode = bGrey ? DecodeJPEG16Bit : DecodeJPEG8Bit;
        if (decode(in, static_cast<std::uint32_t>(in.GetSize()), out, w, h, n, nullptr)) {
            EXPECT_GE(out.GetSize(), static_cast<std::uint64_t>(w) * h * n * (bGrey ? 2 : 1));
        }
    }
}

TEST(JpegCodec, ScanJpegPrecisionWalksTheMarkers)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool bFound;
        std::uint32_t nPrecision;
    };
    const Case cases[] = {
        {"SOF0 after SOI", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x0C, 0, 0, 0}, true, 12},
        {"SOF3 after a TEM marker", {0xFF, 0xD8, 0xFF, 0x01, 0xFF, 0xC3, 0x00, 0x0B, 0x10, 0, 0}, true, 16},
        {"SOF1 after APP0 and DHT",
         {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 1, 2, 0xFF, 0xC4, 0x00, 0x03, 9, 0xFF, 0xC1, 0x00, 0x0B, 0x08, 0},
         true, 8},
        {"SOF after fill bytes", {0xFF, 0xD8, 0xFF, 0xFF, 0xC3, 0x00, 0x0B, 0x0D, 0}, true, 13},
        {"SOF after a reserved marker", {0xFF, 0xD8, 0xFF, 0x20, 0xFF, 0xC7, 0x00, 0x0B, 0x07, 0}, true, 7},
        {"data before any marker", {0x12, 0x34, 0xFF, 0xC0, 0x00, 0x0B, 0x0C, 0}, false, 0},
        {"no SOF", {0xFF, 0xD8, 0xFF, 0xD9, 0, 0, 0}, false, 0},
        {"four bytes", {0xFF, 0xC0, 0x00, 0x0B}, false, 0},
        {"length beyond the data", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0xFF, 0xC0, 0x00, 0x0B, 0x0C}, false, 0},
        {"SOF whose precision byte is past the end", {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t nPrecision = 99;
        EXPECT_EQ(GetJPEGSamplePrecision(nPrecision, c.bytes.data(), c.bytes.size()), c.bFound);
        EXPECT_EQ(nPrecision, c.bFound ? c.nPrecision : 99u);
    }
    std::uint32_t nPrecision = 5;
    EXPECT_FALSE(GetJPEGSamplePrecision(nPrecision, nullptr, 100));
    EXPECT_EQ(nPrecision, 5u);
}
