// zlib compression of memory files, the block-compressed form, and
// interoperation with Python's own zlib module in both directions.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StreamTestUtil.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using streamtest::ScratchFolder;

namespace {

// Opens the memory file over the bytes, left positioned after them.
void WriteAll(MemoryFile& file, const std::vector<unsigned char>& v) {
    ASSERT_TRUE(file.OpenReadingWriting("src"));
    ASSERT_TRUE(file.Write(v.data(), v.size()));
}

std::vector<unsigned char> Bytes(MemoryFile& file) {
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// A destination that records the labelled array writes its trace sees.
class TracedFile : public MemoryFile {
public:
    void OnWriteArray(int32_t nType, uint64_t nCount, const std::string& strLabel, uint64_t nExtra,
                      int32_t* pResult) override {
        vEvents.push_back(std::to_string(nType) + " " + std::to_string(nCount) + " " + strLabel);
        MemoryFile::OnWriteArray(nType, nCount, strLabel, nExtra, pResult);
    }
    std::vector<std::string> vEvents;
};

}  // namespace

TEST(MemoryFileCompression, DestinationsTraceTheirLabelledWrites) {
    const std::vector<unsigned char> v = streamtest::TestBytes(5000);
    MemoryFile source;
    WriteAll(source, v);
    TracedFile packed, raw;
    ASSERT_TRUE(source.Compress(packed));
    ASSERT_TRUE(source.Deflate(raw));
    EXPECT_EQ(packed.vEvents, std::vector<std::string>{"1 " + std::to_string(packed.GetSize()) + " Compressed Data"});
    EXPECT_EQ(raw.vEvents, std::vector<std::string>{"1 " + std::to_string(raw.GetSize()) + " Compressed Data"});

    const std::vector<std::string> vInflated = {"1 5000 Uncompressed Data"};
    TracedFile unpacked, inflated;
    ASSERT_TRUE(packed.Uncompress(unpacked, -1));
    ASSERT_TRUE(raw.Inflate(inflated, 1));
    EXPECT_EQ(unpacked.vEvents, vInflated);
    EXPECT_EQ(inflated.vEvents, vInflated);
    EXPECT_EQ(Bytes(unpacked), v);

    // A stream that does not inflate writes nothing.
    TracedFile failed;
    ASSERT_TRUE(packed.Resize(packed.GetSize() / 2));
    EXPECT_FALSE(packed.Uncompress(failed, -1));
    EXPECT_TRUE(failed.vEvents.empty());
}

TEST(MemoryFileCompression, RoundTripsAndNames) {
    const std::vector<unsigned char> v = streamtest::TestBytes(100000);
    MemoryFile source, packed, unpacked;
    WriteAll(source, v);
    ASSERT_TRUE(source.Compress(packed));
    EXPECT_EQ(packed.GetFilename().GetFullPath(), "MemoryFile::Compress");
    EXPECT_EQ(packed.GetBuffer()[0], 0x78);
    EXPECT_EQ(packed.GetCurrentPosition(), 0u);
    ASSERT_TRUE(packed.Uncompress(unpacked, -1));
    EXPECT_EQ(unpacked.GetFilename().GetFullPath(), "MemoryFile::Uncompress");
    EXPECT_EQ(Bytes(unpacked), v);

    MemoryFile raw, inflated;
    ASSERT_TRUE(source.Deflate(raw));
    EXPECT_EQ(raw.GetFilename().GetFullPath(), "MemoryFile::Deflate");
    ASSERT_TRUE(raw.Inflate(inflated, static_cast<int32_t>(v.size())));
    EXPECT_EQ(Bytes(inflated), v);
    ASSERT_TRUE(raw.Uncompress(inflated, 1));  // raw deflate taken as such; room grows from 1 byte
    EXPECT_EQ(Bytes(inflated), v);
}

TEST(MemoryFileCompression, InflationGrowsByDoublingAndHonoursTheLimit) {
    std::vector<unsigned char> v(1u << 20, 0);
    MemoryFile source, packed, out;
    WriteAll(source, v);
    ASSERT_TRUE(source.Compress(packed));
    ASSERT_LT(packed.GetSize(), 5000u);
    ASSERT_TRUE(packed.Uncompress(out, 1));
    EXPECT_EQ(out.GetSize(), v.size());
    packed.SetInflateLimit(v.size() - 1);
    EXPECT_FALSE(packed.Uncompress(out, -1));
    packed.SetInflateLimit(v.size());
    EXPECT_TRUE(packed.Uncompress(out, -1));
}

TEST(MemoryFileCompression, TruncatedAndCorruptStreamsFail) {
    const std::vector<unsigned char> v = streamtest::TestBytes(5000, 3);
    MemoryFile source, packed;
    WriteAll(source, v);
    ASSERT_TRUE(source.Compress(packed));
    const std::vector<unsigned char> vPacked = Bytes(packed);
    for (size_t nCut : {size_t(1), size_t(3), vPacked.size() / 2, vPacked.size() - 5}) {
        MemoryFile cut, out;
        WriteAll(cut, std::vector<unsigned char>(vPacked.begin(), vPacked.begin() + nCut));
        EXPECT_FALSE(cut.Uncompress(out, -1)) << nCut;
    }
    std::vector<unsigned char> vBad = vPacked;
    vBad[vBad.size() / 2] ^= 0xFF;
    vBad[vBad.size() / 2 + 1] ^= 0x55;
    MemoryFile bad, out;
    WriteAll(bad, vBad);
    EXPECT_FALSE(bad.Uncompress(out, -1));
}

TEST(MemoryFileCompression, Crc32) {
    MemoryFile empty;
    uint32_t nCrc = 1;
    ASSERT_TRUE(empty.GetCrc32(nCrc));
    EXPECT_EQ(nCrc, 0u);
    MemoryFile file;
    WriteAll(file, std::vector<unsigned char>({'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    ASSERT_TRUE(file.GetCrc32(nCrc));
    EXPECT_EQ(nCrc, 0xCBF43926u);  // the standard check value
}

TEST(BlockCompressedForm, LayoutOfTenBytesInBlocksOfFour) {
    MemoryFile source, image, back;
    WriteAll(source, std::vector<unsigned char>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(source.CompressByBlock(image, 4));
    EXPECT_EQ(image.GetFilename().GetFullPath(), "MemoryFile::CompressByBlock");
    ASSERT_TRUE(image.SeekToBeginning());
    unsigned int nMarker = 0;
    int nVersion = 0;
    unsigned long nTotal = 0, nCount = 0;
    ASSERT_TRUE(image.Read(nMarker));
    ASSERT_TRUE(image.Read(nVersion));
    ASSERT_TRUE(image.Read(nTotal));
    ASSERT_TRUE(image.Read(nCount));
    EXPECT_EQ(nMarker, 0x04030201u);
    EXPECT_EQ(nVersion, 256);
    EXPECT_EQ(nTotal, 10u);
    EXPECT_EQ(nCount, 3u);
    for (unsigned long nLength : {4ul, 4ul, 2ul}) {
        unsigned long nU = 0, nC = 0;
        ASSERT_TRUE(image.Read(nU));
        ASSERT_TRUE(image.Read(nC));
        EXPECT_EQ(nU, nLength);
        ASSERT_TRUE(image.SeekFromCurrent(static_cast<int64_t>(nC)));
    }
    EXPECT_EQ(image.GetCurrentPosition(), image.GetSize());
    ASSERT_TRUE(image.DecompressByBlock(back));
    EXPECT_EQ(Bytes(back), Bytes(source));
    EXPECT_EQ(back.GetFilename().GetFullPath(), "MemoryFile::UncompressByBlock");
}

TEST(BlockCompressedForm, EmptySwappedAndLarge) {
    MemoryFile empty, image, back;
    ASSERT_TRUE(empty.OpenReadingWriting("e"));
    ASSERT_TRUE(empty.CompressByBlock(image, 64));
    EXPECT_EQ(image.GetSize(), 24u);
    ASSERT_TRUE(image.DecompressByBlock(back));
    EXPECT_EQ(back.GetSize(), 0u);

    const std::vector<unsigned char> v = streamtest::TestBytes(300000, 9);
    MemoryFile source, swapped;
    WriteAll(source, v);
    swapped.SetEndian(1);
    ASSERT_TRUE(source.CompressByBlock(swapped, 65536));
    const unsigned char* p = swapped.GetBuffer();
    EXPECT_EQ(std::vector<unsigned char>(p, p + 4), std::vector<unsigned char>({4, 3, 2, 1}));
    EXPECT_EQ(p[8 + 7], 0xE0);  // total size 300000 = 0x493E0, big-endian
    MemoryFile reader(swapped);
    reader.SetEndian(0);
    ASSERT_TRUE(reader.DecompressByBlock(back));
    EXPECT_EQ(Bytes(back), v);
    EXPECT_TRUE(reader.IsSwapping());
    EXPECT_FALSE(source.CompressByBlock(image, 0));
}

TEST(BlockCompressedForm, HostileImagesFailWithoutHugeAllocations) {
    const std::vector<unsigned char> v = streamtest::TestBytes(10000, 5);
    MemoryFile source, image;
    WriteAll(source, v);
    ASSERT_TRUE(source.CompressByBlock(image, 1000));
    const std::vector<unsigned char> vImage = Bytes(image);

    auto Patch64 = [](std::vector<unsigned char> vData, size_t nAt, uint64_t nValue) {
        std::memcpy(vData.data() + nAt, &nValue, 8);
        return vData;
    };
    auto Patch32 = [](std::vector<unsigned char> vData, size_t nAt, uint32_t nValue) {
        std::memcpy(vData.data() + nAt, &nValue, 4);
        return vData;
    };
    const std::vector<std::vector<unsigned char>> vCases = {
        Patch32(vImage, 4, 257),                          // unknown version
        Patch64(vImage, 8, 1ull << 60),                   // total size beyond any inflation
        Patch64(vImage, 16, 1ull << 58),                  // block count beyond the bytes
        Patch64(vImage, 24, 1ull << 40),                  // first block's uncompressed length
        Patch64(vImage, 32, 1ull << 50),                  // first block's compressed length
        Patch64(vImage, 24, 999),                         // length that disagrees with the data
        std::vector<unsigned char>(vImage.begin(), vImage.begin() + 30),
    };
    for (size_t i = 0; i < vCases.size(); ++i) {
        MemoryFile bad, back;
        WriteAll(bad, vCases[i]);
        EXPECT_FALSE(bad.DecompressByBlock(back)) << i;
        EXPECT_LT(back.GetCapacity(), 1u << 26) << i;
    }
    // Every truncation fails cleanly.
    for (size_t n = 0; n < vImage.size(); n += 97) {
        MemoryFile bad, back;
        WriteAll(bad, std::vector<unsigned char>(vImage.begin(), vImage.begin() + n));
        EXPECT_FALSE(bad.DecompressByBlock(back)) << n;
    }
}

TEST(ZlibInterop, PythonReadsOurStreamsAndWeReadPythons) {
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::vector<unsigned char> v = streamtest::TestBytes(250000, 11);
    ASSERT_TRUE(streamtest::WriteWholeFile(scratch / "orig.bin", v));
    MemoryFile source;
    WriteAll(source, v);

    // Ours to Python.
    MemoryFile packed, raw;
    ASSERT_TRUE(source.Compress(packed));
    ASSERT_TRUE(source.Deflate(raw));
    ASSERT_TRUE(streamtest::WriteWholeFile(scratch / "ours.zlib", Bytes(packed)));
    ASSERT_TRUE(streamtest::WriteWholeFile(scratch / "ours.raw", Bytes(raw)));
    EXPECT_EQ(streamtest::RunCommand(streamtest::Peer("check zlib " + (scratch / "ours.zlib") + " " +
                                                      (scratch / "orig.bin"))),
              0);
    EXPECT_EQ(streamtest::RunCommand(streamtest::Peer("check raw " + (scratch / "ours.raw") + " " +
                                                      (scratch / "orig.bin"))),
              0);

    // Python to ours.
    for (const char* pMode : {"zlib", "raw"}) {
        SCOPED_TRACE(pMode);
        const std::string strOut = scratch / (std::string("py.") + pMode);
        ASSERT_EQ(streamtest::RunCommand(streamtest::Peer(std::string("compress ") + pMode + " " +
                                                          (scratch / "orig.bin") + " " + strOut)),
                  0);
        MemoryFile theirs, out;
        WriteAll(theirs, streamtest::ReadWholeFile(strOut));
        if (std::string(pMode) == "zlib")
            ASSERT_TRUE(theirs.Uncompress(out, -1));  // zlib's default level: header 78 9C
        else
            ASSERT_TRUE(theirs.Inflate(out, -1));
        EXPECT_EQ(Bytes(out), v);
    }

    // CRC-32 agrees with Python's.
    std::string strCrc;
    ASSERT_EQ(streamtest::RunCommand(streamtest::Peer("crc " + (scratch / "orig.bin")), &strCrc), 0);
    uint32_t nCrc = 0;
    ASSERT_TRUE(source.GetCrc32(nCrc));
    EXPECT_EQ(std::to_string(nCrc), strCrc.substr(0, strCrc.find('\n')));
}
