// The fast read road: a file is parsed in place (pixel data read by the system
// straight into the slices), slices are prefaulted, big-endian words are swapped
// four at a time. Each must give exactly what the memory read gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "attributes/AttributePixelDataImpl.h"
#include "attributes/Attributes.h"
#include "core/PixelBlock.h"
#include "core/ThreadPool.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"
#include "memory/Volume.h"
#include "memory/CountingMemoryManager.h"

using namespace ZORVA;

namespace {

struct ScratchFolder
{
    std::filesystem::path path;
    ScratchFolder()
    {
        path = std::filesystem::temp_directory_path() / ("zorva_read_road_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const char* pName) const { return (path / pName).string(); }
};

std::string Messages(const ErrorLog& log) { return ToUTF8(log.GetErrorLog()); }

// A DICOS CT-like data set with nFrames frames of nColumns x nRows 16-bit pixels.
void MakeDataSet(AttributeManager& m, std::uint16_t nColumns, std::uint16_t nRows, std::uint32_t nFrames)
{
    auto str = [&](std::uint16_t g, std::uint16_t e, const char* v, AttributeString::STRING_VR vr) {
        AttributeString* a = new AttributeString(DcsString(v), vr);
        a->SetTag(g, e);
        m.AddAttribute(a);
    };
    auto us = [&](std::uint16_t e, unsigned short v) {
        Array1D<unsigned short> values(1);
        values[0] = v;
        AttributeUnsignedInt16Bit* a = new AttributeUnsignedInt16Bit(values);
        a->SetTag(0x0028, e);
        m.AddAttribute(a);
    };
    str(0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.501.2.1", AttributeString::enumUI);
    str(0x0008, 0x0018, "1.2.826.0.1.3680043.2.1125.1.79", AttributeString::enumUI);
    str(0x0028, 0x0004, "MONOCHROME2", AttributeString::enumCS);
    str(0x4010, 0x103A, "V03", AttributeString::enumCS);
    us(0x0008, static_cast<unsigned short>(nFrames));
    us(0x0002, 1);
    us(0x0010, nRows);
    us(0x0011, nColumns);
    us(0x0100, 16);
    us(0x0101, 16);
    us(0x0102, 15);
    us(0x0103, 0);
    AttributePixelData* pPixel = new AttributePixelData();
    pPixel->AllocateUnsigned16(nColumns, nRows, nFrames, 1, 0);
    for (std::uint32_t f = 0; f < nFrames; ++f) {
        std::uint16_t* p = pPixel->GetUnsigned16()->GetSlice(f)->GetBuffer();
        for (std::uint32_t i = 0; i < std::uint32_t(nColumns) * nRows; ++i)
            p[i] = static_cast<std::uint16_t>(i * 2654435761u + f * 40503u); // every byte varies
    }
    m.AddAttribute(pPixel);
}

// The pixel slices of a manager, frame after frame.
std::vector<std::uint16_t> Pixels(AttributeManager& m)
{
    std::vector<std::uint16_t> out;
    AttributePixelData* p = nullptr;
    if (!m.FindAttribute(p) || !p || !p->GetUnsigned16()) return out;
    const Array3DLarge<unsigned short>& v = *p->GetUnsigned16();
    for (std::uint32_t f = 0; f < v.GetSize(); ++f) {
        const std::uint16_t* s = v.GetSlice(f)->GetBuffer();
        out.insert(out.end(), s, s + std::size_t(v.GetWidth()) * v.GetHeight());
    }
    return out;
}

std::vector<unsigned char> FileBytes(const std::string& strPath)
{
    std::vector<unsigned char> bytes;
    if (std::FILE* f = std::fopen(strPath.c_str(), "rb")) {
        unsigned char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

bool ReadBytes(const std::vector<unsigned char>& bytes, ErrorLog& log, AttributeManager& m)
{
    MemoryBuffer buffer;
    buffer.SetMemoryPolicy(MemoryBuffer::enumPolicy_OwnsData);
    if (!bytes.empty()) {
        buffer.GrowTo(bytes.size());
        std::memcpy(buffer.GetData(), bytes.data(), bytes.size());
    }
    return DicosFile::Read(buffer, log, m);
}

} // namespace

TEST(ReadRoad, SwapWords16MatchesOneByOne)
{
    // Word counts around the four-word step, at an even and an odd address.
    for (std::uint64_t nWords = 0; nWords < 20; ++nWords)
        for (std::size_t nOffset : {0u, 1u}) {
            std::vector<unsigned char> bytes(nOffset + 2 * nWords + 3);
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
            std::vector<unsigned char> expected = bytes;
            for (std::uint64_t w = 0; w < nWords; ++w)
                std::swap(expected[nOffset + 2 * w], expected[nOffset + 2 * w + 1]);
            SwapWords16(bytes.data() + nOffset, nWords);
            EXPECT_EQ(bytes, expected) << nWords << " words at offset " << nOffset;
        }
}

// Frames of 1031 x 1400 x 2 bytes: three make a file above the size from which
// a file is parsed in place rather than loaded whole (8 MiB).
const std::uint16_t kBigColumns = 1031, kBigRows = 1400;
const std::uint32_t kBigFrames = 3;

// A file gives what the same bytes read from memory give, in every written
// syntax, for frames whose size is not a multiple of a page: a small file
// (loaded whole) and a large one (parsed in place).
TEST(ReadRoad, FileReadEqualsMemoryRead)
{
    ScratchFolder folder;
    struct Case
    {
        std::uint16_t nColumns, nRows;
        std::uint32_t nFrames;
        DicosFile::TRANSFER_SYNTAX ts;
    };
    const Case cases[] = {{37, 29, 5, DicosFile::enumLittleEndianExplicit},
                          {37, 29, 5, DicosFile::enumLittleEndianImplicit},
                          {37, 29, 5, DicosFile::enumLosslessJPEG},
                          {37, 29, 5, DicosFile::enumLosslessRLE},
                          {kBigColumns, kBigRows, kBigFrames, DicosFile::enumLittleEndianExplicit},
                          {kBigColumns, kBigRows, kBigFrames, DicosFile::enumLittleEndianImplicit},
                          {kBigColumns, kBigRows, kBigFrames, DicosFile::enumLosslessRLE}};
    for (const Case& c : cases) {
        const DicosFile::TRANSFER_SYNTAX ts = c.ts;
        SCOPED_TRACE(std::to_string(int(ts)) + " frames " + std::to_string(c.nColumns) + "x" + std::to_string(c.nRows));
        AttributeManager source;
        MakeDataSet(source, c.nColumns, c.nRows, c.nFrames);
        const std::vector<std::uint16_t> expected = Pixels(source);
        ASSERT_EQ(expected.size(), std::size_t(c.nColumns) * c.nRows * c.nFrames);
        const std::string strPath = folder.File(("ct" + std::to_string(int(ts)) + ".dcs").c_str());
        ErrorLog writeLog;
        ASSERT_TRUE(DicosFile::Write(Filename(strPath), writeLog, source, ts)) << Messages(writeLog);

        ErrorLog fileLog;
        AttributeManager fromFile;
        ASSERT_TRUE(DicosFile::Read(Filename(strPath), fileLog, fromFile)) << Messages(fileLog);
        EXPECT_EQ(fileLog.NumErrors(), 0) << Messages(fileLog);
        EXPECT_EQ(Pixels(fromFile), expected);

        ErrorLog memoryLog;
        AttributeManager fromMemory;
        ASSERT_TRUE(ReadBytes(FileBytes(strPath), memoryLog, fromMemory)) << Messages(memoryLog);
        EXPECT_EQ(Pixels(fromMemory), expected);
        EXPECT_EQ(fileLog.NumWarnings(), memoryLog.NumWarnings());
    }
}

// A large file (parsed in place) cut inside its pixel data fails with the
// message the memory read gives.
TEST(ReadRoad, FileCutInsidePixelDataFails)
{
    ScratchFolder folder;
    AttributeManager source;
    MakeDataSet(source, kBigColumns, kBigRows, kBigFrames);
    const std::string strPath = folder.File("ct.dcs");
    ErrorLog writeLog;
    ASSERT_TRUE(DicosFile::Write(Filename(strPath), writeLog, source, DicosFile::enumLittleEndianExplicit));
    const std::vector<unsigned char> whole = FileBytes(strPath);
    ASSERT_GT(whole.size(), 8u << 20);
    const std::size_t nFrame = std::size_t(kBigColumns) * kBigRows * 2;
    for (std::size_t nCut : {whole.size() - 1, whole.size() - nFrame, whole.size() - 2 * nFrame - 7}) {
        SCOPED_TRACE(nCut);
        std::filesystem::resize_file(strPath, nCut);
        ErrorLog fileLog;
        AttributeManager fromFile;
        EXPECT_FALSE(DicosFile::Read(Filename(strPath), fileLog, fromFile));
        EXPECT_GT(fileLog.NumErrors(), 0);
        ErrorLog memoryLog;
        AttributeManager fromMemory;
        EXPECT_FALSE(ReadBytes(std::vector<unsigned char>(whole.begin(), whole.begin() + nCut), memoryLog, fromMemory));
        EXPECT_EQ(Messages(fileLog), Messages(memoryLog));
    }
}

// A folder named as a file is refused at its opening: the failure names it and why.
TEST(ReadRoad, UnreadableFileIsNamed)
{
    ScratchFolder folder;
    ErrorLog log;
    AttributeManager manager;
    const std::string strPath = folder.path.string() + "/.";
    EXPECT_FALSE(DicosFile::Read(Filename(strPath), log, manager));
    EXPECT_NE(Messages(log).find("Unable to open Dicos File for reading " + strPath + ". Errno: Is a directory"),
              std::string::npos)
        << Messages(log);
}

namespace {

// Whether the manager's pixel volume is one block at a fixed stride.
bool PixelsInOneBlock(AttributeManager& m)
{
    AttributePixelData* p = nullptr;
    if (!m.FindAttribute(p) || !p || !p->GetVolume()) return false;
    const void* pFirst = nullptr;
    std::uint64_t nStride = 0;
    return p->GetVolume()->GetPixelBlock(pFirst, nStride);
}

} // namespace

// A read that knows the frames up front puts them in one block (native frames, from
// memory and from a file parsed in place; frames decoded serially or on the pool);
// with a memory manager its blocks are used, each given back once.
TEST(ReadRoad, FramesOfAReadAreOneBlock)
{
    ScratchFolder folder;
    struct Case
    {
        std::uint16_t nColumns, nRows;
        std::uint32_t nFrames;
        DicosFile::TRANSFER_SYNTAX ts;
        unsigned nThreads;
    };
    const Case cases[] = {{37, 29, 5, DicosFile::enumLittleEndianExplicit, 1},
                          {37, 29, 5, DicosFile::enumLittleEndianImplicit, 1},
                          {kBigColumns, kBigRows, kBigFrames, DicosFile::enumLittleEndianExplicit, 1},
                          {37, 29, 5, DicosFile::enumLosslessRLE, 1},
                          {37, 29, 5, DicosFile::enumLosslessRLE, 4},
                          {64, 48, 9, DicosFile::enumLosslessJPEG, 1},
                          {64, 48, 9, DicosFile::enumLosslessJPEG, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.ts)) + " frames " + std::to_string(c.nColumns) + "x" +
                     std::to_string(c.nRows) + " threads " + std::to_string(c.nThreads));
        SetCodecThreadCount(c.nThreads);
        const std::uint64_t nLive = PixelBlock::GetLiveCount();
        {
            AttributeManager source;
            MakeDataSet(source, c.nColumns, c.nRows, c.nFrames);
            const std::vector<std::uint16_t> expected = Pixels(source);
            const std::string strPath = folder.File("one_block.dcs");
            ErrorLog writeLog;
            ASSERT_TRUE(DicosFile::Write(Filename(strPath), writeLog, source, c.ts)) << Messages(writeLog);

            AttributeManager fromFile;
            ErrorLog fileLog;
            ASSERT_TRUE(DicosFile::Read(Filename(strPath), fileLog, fromFile)) << Messages(fileLog);
            EXPECT_EQ(Pixels(fromFile), expected);
            EXPECT_TRUE(PixelsInOneBlock(fromFile));

            AttributeManager fromMemory;
            ErrorLog memoryLog;
            ASSERT_TRUE(ReadBytes(FileBytes(strPath), memoryLog, fromMemory)) << Messages(memoryLog);
            EXPECT_EQ(Pixels(fromMemory), expected);
            EXPECT_TRUE(PixelsInOneBlock(fromMemory));

            // A manager that keeps its blocks: the slices are its blocks, one by one.
            CountingMemoryManager pool(MemoryBuffer::enumPolicy_DoesNotOwnData);
            {
                AttributeManager managed;
                managed.SetMemoryManager(&pool);
                ErrorLog managedLog;
                ASSERT_TRUE(DicosFile::Read(Filename(strPath), managedLog, managed)) << Messages(managedLog);
                EXPECT_EQ(Pixels(managed), expected);
                EXPECT_FALSE(PixelsInOneBlock(managed));
                EXPECT_GE(pool.m_nHandedOut, int(c.nFrames));
            }
            pool.ExpectAllReturnedOnce();
        }
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    }
    SetCodecThreadCount(0);
}

// Encapsulated data that holds fewer frames than Number of Frames says: the frames
// found are read (with the warning), the parts of the frames never found are given
// back, and a corrupt frame in the middle leaves no block behind.
TEST(ReadRoad, FewerOrBrokenFramesLeaveNoBlock)
{
    for (unsigned nThreads : {1u, 4u}) {
        SCOPED_TRACE(nThreads);
        SetCodecThreadCount(nThreads);
        const std::uint64_t nLive = PixelBlock::GetLiveCount();
        {
            AttributeManager source;
            MakeDataSet(source, 37, 29, 6);
            MemoryBuffer bytes;
            ErrorLog writeLog;
            ASSERT_TRUE(DicosFile::Write(bytes, writeLog, source, DicosFile::enumLosslessRLE)) << Messages(writeLog);
            std::vector<unsigned char> stream(bytes.GetData(), bytes.GetData() + bytes.GetSize());

            // Number of Frames (US, 0028,0008) raised from 6 to 9.
            std::vector<unsigned char> more = stream;
            const unsigned char tag[] = {0x28, 0x00, 0x08, 0x00, 'U', 'S', 0x02, 0x00, 0x06, 0x00};
            auto it = std::search(more.begin(), more.end(), std::begin(tag), std::end(tag));
            ASSERT_NE(it, more.end());
            it[8] = 9;
            AttributeManager m;
            ErrorLog log;
            EXPECT_TRUE(ReadBytes(more, log, m)) << Messages(log);
            EXPECT_GT(log.NumWarnings(), 0);
            EXPECT_EQ(Pixels(m).size(), std::size_t(37) * 29 * 6);

            // The third frame's RLE header claims 200 segments.
            std::vector<unsigned char> broken = stream;
            const unsigned char item[] = {0xFE, 0xFF, 0x00, 0xE0};
            auto pos = broken.begin();
            for (int k = 0; k < 4; ++k) { // the offset table, frames 1 and 2, then frame 3
                pos = std::search(pos, broken.end(), std::begin(item), std::end(item));
                ASSERT_NE(pos, broken.end());
                if (k < 3) pos += 8;
            }
            pos[8] = 200;
            AttributeManager b;
            ErrorLog brokenLog;
            EXPECT_FALSE(ReadBytes(broken, brokenLog, b));
            EXPECT_GT(brokenLog.NumErrors(), 0);
        }
        EXPECT_EQ(PixelBlock::GetLiveCount(), nLive);
    }
    SetCodecThreadCount(0);
}
