// Writing a large data set to a file does not hold its stream in memory: the
// heap grows by a small, fixed amount whatever the size of the pixel data. The
// program counts the bytes of every allocation made through operator new
// (MemoryBuffer, MemoryFile and the attributes allocate that way) and keeps
// their peak. What each write wrote is read back after the measure
// (ZorvaTest::ReadBackDeferred), not inside it.
#include <gtest/gtest.h>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>

#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "support/WriteReadBack.h"

namespace {

std::atomic<std::int64_t> g_nLive{0};
std::atomic<std::int64_t> g_nPeak{0};
// Allocations of at least 1 MiB.
std::atomic<std::int64_t> g_nLarge{0};

void* Allocate(std::size_t n)
{
    void* p = std::malloc(n == 0 ? 1 : n);
    if (n >= (1u << 20)) ++g_nLarge;
    if (p) {
        const std::int64_t nLive = g_nLive += std::int64_t(malloc_usable_size(p));
        std::int64_t nPeak = g_nPeak.load();
        while (nLive > nPeak && !g_nPeak.compare_exchange_weak(nPeak, nLive)) {
        }
    }
    return p;
}

void Release(void* p)
{
    if (!p) return;
    g_nLive -= std::int64_t(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n)
{
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace ZORVA;

const std::uint16_t kSide = 512;
const std::uint32_t kFrames = 64;  // 32 MiB of pixel data
const std::int64_t kPixelBytes = std::int64_t(kSide) * kSide * 2 * kFrames;

void AddString(AttributeManager& m, std::uint16_t g, std::uint16_t e, const char* pValue,
               AttributeString::STRING_VR vr)
{
    AttributeString a{DcsString(pValue), vr};
    a.SetTag(g, e);
    m.AddAttribute(a);
}

void AddUS(AttributeManager& m, std::uint16_t e, unsigned short v)
{
    Array1D<unsigned short> values(1);
    values[0] = v;
    AttributeUnsignedInt16Bit a(values);
    a.SetTag(0x0028, e);
    m.AddAttribute(a);
}

// A CT-like data set of kFrames frames of kSide x kSide 16-bit pixels.
void MakeVolume(AttributeManager& m)
{
    AddString(m, 0x0008, 0x0016, "1.2.840.10008.5.1.4.1.1.501.2.1", AttributeString::enumUI);
    AddString(m, 0x0008, 0x0018, "1.2.826.0.1.3680043.2.1125.1.80", AttributeString::enumUI);
    AddString(m, 0x0028, 0x0004, "MONOCHROME2", AttributeString::enumCS);
    AddString(m, 0x4010, 0x103A, "V03", AttributeString::enumCS);
    AddString(m, 0x0028, 0x0008, std::to_string(kFrames).c_str(), AttributeString::enumIS);
    AddUS(m, 0x0002, 1);
    AddUS(m, 0x0010, kSide);
    AddUS(m, 0x0011, kSide);
    AddUS(m, 0x0100, 16);
    AddUS(m, 0x0101, 16);
    AddUS(m, 0x0102, 15);
    AddUS(m, 0x0103, 0);
    AttributePixelData* pPixel = new AttributePixelData();
    pPixel->AllocateUnsigned16(kSide, kSide, kFrames, 1, 0);
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        std::uint16_t* p = pPixel->GetUnsigned16()->GetSlice(f)->GetBuffer();
        for (std::uint32_t i = 0; i < std::uint32_t(kSide) * kSide; ++i) p[i] = std::uint16_t(i * 40503u + f);
    }
    m.AddAttribute(pPixel);
}

std::int64_t FileSize(const std::string& strPath)
{
    std::error_code ec;
    const auto n = std::filesystem::file_size(strPath, ec);
    return ec ? -1 : std::int64_t(n);
}

}  // namespace

// Every native syntax through DicosFile::Write, and AttributeManager::WriteFile:
// the file holds the whole volume, the heap never grew by more than a few MiB
// while it was written (the stream was four times that size), and the file
// reads back.
TEST(WriteMemory, LargeWriteDoesNotHoldTheStream)
{
    const std::string strFolder =
        (std::filesystem::temp_directory_path() / ("zorva_write_memory_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(strFolder);
    const std::string strPath = strFolder + "/volume.dcs";

    AttributeManager manager;
    MakeVolume(manager);
    struct Case {
        const char* pName;
        bool bDicosFile;
        DicosFile::TRANSFER_SYNTAX nSyntax;
    };
    const Case cases[] = {
        {"explicit VR little endian", true, DicosFile::enumLittleEndianExplicit},
        {"explicit VR little endian, 64-bit lengths", true, DicosFile::enumLittleEndianExplicitExtended},
        {"implicit VR little endian", true, DicosFile::enumLittleEndianImplicit},
        {"AttributeManager::WriteFile", false, DicosFile::enumLittleEndianExplicit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ErrorLog log;
        const ZorvaTest::ReadBackDeferred readBackAfterMeasuring;
        const std::int64_t nBefore = g_nLive.load();
        g_nPeak = nBefore;
        const bool bWritten = c.bDicosFile ? DicosFile::Write(Filename(strPath), log, manager, c.nSyntax)
                                           : manager.WriteFile(Filename(strPath), log);
        const std::int64_t nGrowth = g_nPeak.load() - nBefore;
        ASSERT_TRUE(bWritten) << ToUTF8(log.GetErrorLog());
        EXPECT_GT(FileSize(strPath), kPixelBytes);
        EXPECT_LT(nGrowth, kPixelBytes / 4) << "heap growth while writing: " << nGrowth << " bytes";

        AttributeManager back;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename(strPath), readLog, back)) << ToUTF8(readLog.GetErrorLog());
        AttributePixelData* pPixel = nullptr;
        ASSERT_TRUE(back.FindAttribute(pPixel) && pPixel && pPixel->GetUnsigned16());
        EXPECT_EQ(pPixel->GetUnsigned16()->GetSize(), kFrames);
        EXPECT_EQ(pPixel->GetUnsigned16()->GetSlice(kFrames - 1)->GetBuffer()[7], std::uint16_t(7 * 40503u + kFrames - 1));
    }
    std::filesystem::remove_all(strFolder);
}

// A write into memory allocates the stream once, at its exact size, and copies
// the pixels once (the buffer takes the memory file's block as it is): one
// large allocation, and the heap grows by the stream and little more. For
// encapsulated frames the measured pass keeps the encoded frames (each its own
// small block) until they are copied into place.
TEST(WriteMemory, MemoryWritesAllocateTheStreamOnce)
{
    AttributeManager manager;
    MakeVolume(manager);
    enum Target { enumBuffer, enumMemoryFile, enumNetwork };
    struct Case {
        const char* pName;
        Target nTarget;
        DicosFile::TRANSFER_SYNTAX nSyntax;
    };
    const Case cases[] = {
        {"buffer, explicit VR little endian", enumBuffer, DicosFile::enumLittleEndianExplicit},
        {"buffer, implicit VR little endian", enumBuffer, DicosFile::enumLittleEndianImplicit},
        {"memory file, 64-bit lengths", enumMemoryFile, DicosFile::enumLittleEndianExplicitExtended},
        {"buffer, RLE", enumBuffer, DicosFile::enumLosslessRLE},
        {"memory file, JPEG lossless", enumMemoryFile, DicosFile::enumLosslessJPEG},
        {"network data set, implicit VR little endian", enumNetwork, DicosFile::enumLittleEndianImplicit},
        {"network data set, explicit VR little endian", enumNetwork, DicosFile::enumLittleEndianExplicit},
        {"network data set, RLE", enumNetwork, DicosFile::enumLosslessRLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ErrorLog log;
        MemoryBuffer buffer;
        MemoryFile memfile;
        memfile.OpenReadingWriting("");
        const ZorvaTest::ReadBackDeferred readBackAfterMeasuring;
        const std::int64_t nBefore = g_nLive.load();
        g_nPeak = nBefore;
        g_nLarge = 0;
        const bool bBuffer = c.nTarget == enumBuffer;
        const bool bWritten = bBuffer ? DicosFile::Write(buffer, log, manager, c.nSyntax)
                              : c.nTarget == enumMemoryFile
                                  ? DicosFile::Write(memfile, log, manager, c.nSyntax)
                                  : DicosFile::WriteForNetworkProtocol(memfile, log, manager, c.nSyntax);
        const std::int64_t nGrowth = g_nPeak.load() - nBefore;
        const std::int64_t nLarge = g_nLarge.load();
        ASSERT_TRUE(bWritten) << ToUTF8(log.GetErrorLog());
        const std::int64_t nStream = std::int64_t(bBuffer ? buffer.GetSize() : memfile.GetSize());
        EXPECT_EQ(nLarge, 1);
        if (c.nSyntax == DicosFile::enumLosslessRLE || c.nSyntax == DicosFile::enumLosslessJPEG)
            EXPECT_LT(nGrowth, 2 * nStream + (4 << 20)) << "heap growth: " << nGrowth << " for " << nStream;
        else
            EXPECT_LT(nGrowth, nStream + (2 << 20)) << "heap growth: " << nGrowth << " for " << nStream;
        if (!bBuffer) {
            EXPECT_EQ(memfile.GetCapacity(), memfile.GetSize());
        }
    }
}
