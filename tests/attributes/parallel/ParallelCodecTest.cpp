// Frames coded on a pool of threads: every pool size writes the same stream and reads the
// same pixels as one thread does, and a damaged frame fails the read with the same
// messages whatever the pool size.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "attributes/pixel/PixelTestTools.h"
#include "core/ThreadPool.h"

using namespace ZORVA;
using namespace PixelTest;

namespace {

const char* const kJ2k = "1.2.840.10008.1.2.4.90";
const unsigned kPools[] = {1, 2, 8};

// Sets the codec thread count for one scope.
struct ThreadCount
{
    explicit ThreadCount(unsigned n) : nOld(GetCodecThreadCountSetting()) { SetCodecThreadCount(n); }
    ~ThreadCount() { SetCodecThreadCount(nOld); }
    unsigned nOld;
};

struct Layout
{
    const char* pName;
    int nBits;      // 8 or 16
    bool bSigned;
    std::uint16_t nSamples;
    std::uint16_t nPlanar;
};

const Layout kLayouts[] = {
    {"8-bit grey", 8, false, 1, 0},        {"16-bit grey", 16, false, 1, 0},
    {"16-bit signed grey", 16, true, 1, 0}, {"8-bit RGB", 8, false, 3, 0},
    {"16-bit RGB", 16, false, 3, 0},        {"8-bit RGB planar", 8, false, 3, 1},
};

// A smooth noisy picture per frame, so that the codecs have runs and residuals to code.
void FillFrames(AttributePixelData& pixel)
{
    const Volume& vol = *pixel.GetVolume();
    for (int s = 0; s < vol.GetDepth(); ++s) {
        MemoryBufferConst view;
        ASSERT_TRUE(vol.GetSliceAsBuffer(view, std::uint32_t(s)));
        unsigned char* p = const_cast<unsigned char*>(view.GetData());
        std::uint32_t x = 12345u + 7919u * std::uint32_t(s);
        for (std::uint64_t i = 0; i < view.GetSize(); ++i) {
            x = x * 1103515245u + 12345u;
            p[i] = static_cast<unsigned char>(((i / 5) & 0x3F) + ((x >> 16) & 0x7) + s);
        }
    }
}

bool Allocate(AttributePixelData& pixel, const Layout& l, std::uint16_t c, std::uint16_t r, std::uint32_t f)
{
    if (l.nBits == 8) return pixel.AllocateUnsigned8(c, r, f, l.nSamples, l.nPlanar);
    return l.bSigned ? pixel.AllocateSigned16(c, r, f, l.nSamples, l.nPlanar)
                     : pixel.AllocateUnsigned16(c, r, f, l.nSamples, l.nPlanar);
}

std::vector<unsigned char> Write(AttributePixelData& pixel, const char* pSyntax, std::string& strLog)
{
    AttributeManager writer;
    Describe(writer, DescriptionOf(pixel, pSyntax));
    MemoryFile file;
    ZorvaTest::OpenStream(file);
    ErrorLog log;
    const bool bOk = pixel.Write(file, log, true, writer);
    strLog = Messages(log);
    return bOk ? ZorvaTest::StreamBytes(file) : std::vector<unsigned char>();
}

struct Read
{
    bool bOk = false;
    std::string strLog;
    std::vector<unsigned char> pixels; // the slices one after another
};

Read ReadBack(const Description& d, const std::vector<unsigned char>& bytes, IMemoryManager* pMgr = nullptr)
{
    AttributeManager reader;
    if (pMgr) reader.SetMemoryManager(pMgr);
    Describe(reader, d);
    MemoryFile file;
    ZorvaTest::StreamFrom(file, bytes);
    ErrorLog log;
    AttributePixelData back;
    Read r;
    r.bOk = back.ReadWithVRCheck(file, log, true, &reader);
    r.strLog = Messages(log);
    if (r.bOk && back.GetVolume())
        for (int s = 0; s < back.GetVolume()->GetDepth(); ++s) PutBytes(r.pixels, SliceBytes(*back.GetVolume(), s));
    return r;
}

// Encapsulated value: header, undefined length, empty offset table, the items, the delimiter.
std::vector<unsigned char> Encapsulated(const std::vector<std::vector<unsigned char>>& items)
{
    std::vector<unsigned char> v = ExplicitHeader("OB");
    Put32(v, 0xFFFFFFFF);
    Put16(v, 0xFFFE);
    Put16(v, 0xE000);
    Put32(v, 0);
    for (std::vector<unsigned char> item : items) {
        if (item.size() % 2) item.push_back(0);
        Put16(v, 0xFFFE);
        Put16(v, 0xE000);
        Put32(v, std::uint32_t(item.size()));
        PutBytes(v, item);
    }
    Put16(v, 0xFFFE);
    Put16(v, 0xE0DD);
    Put32(v, 0);
    return v;
}

// The items of an encapsulated value written by Write (offset table left out).
std::vector<std::vector<unsigned char>> Items(const std::vector<unsigned char>& stream)
{
    std::vector<std::vector<unsigned char>> items;
    std::size_t i = 12; // element header and undefined length
    bool bTable = true;
    while (i + 8 <= stream.size()) {
        const std::uint16_t nElement = std::uint16_t(stream[i + 2] | (stream[i + 3] << 8));
        const std::uint32_t nLength = std::uint32_t(stream[i + 4] | (stream[i + 5] << 8) | (stream[i + 6] << 16) |
                                                    (std::uint32_t(stream[i + 7]) << 24));
        if (nElement != 0xE000) break;
        if (!bTable) items.emplace_back(stream.begin() + long(i) + 8, stream.begin() + long(i) + 8 + nLength);
        bTable = false;
        i += 8 + nLength;
    }
    return items;
}

} // namespace

// Every codec that encodes, every layout, several frame counts: the stream written and
// the pixels read back do not depend on the pool size.
TEST(ParallelCodecs, PoolSizesWriteAndReadTheSameBytes)
{
    for (const char* pSyntax : {kRle, kJpeg}) {
        for (const Layout& l : kLayouts) {
            for (std::uint32_t nFrames : {1u, 2u, 7u, 19u}) {
                SCOPED_TRACE(std::string(pSyntax) + " " + l.pName + " frames " + std::to_string(nFrames));
                AttributePixelData pixel;
                ASSERT_TRUE(Allocate(pixel, l, 23, 9, nFrames));
                FillFrames(pixel);
                std::vector<unsigned char> original;
                for (int s = 0; s < pixel.GetVolume()->GetDepth(); ++s)
                    PutBytes(original, SliceBytes(*pixel.GetVolume(), s));
                std::vector<unsigned char> serial;
                for (unsigned nPool : kPools) {
                    ThreadCount pool(nPool);
                    std::string strLog;
                    const std::vector<unsigned char> stream = Write(pixel, pSyntax, strLog);
                    ASSERT_FALSE(stream.empty()) << strLog;
                    if (nPool == 1) serial = stream;
                    EXPECT_EQ(stream, serial) << "pool " << nPool;
                    for (unsigned nReadPool : kPools) {
                        ThreadCount readPool(nReadPool);
                        const Read r = ReadBack(DescriptionOf(pixel, pSyntax), stream);
                        ASSERT_TRUE(r.bOk) << r.strLog;
                        EXPECT_EQ(r.strLog, "");
                        EXPECT_EQ(r.pixels, original) << "write pool " << nPool << ", read pool " << nReadPool;
                    }
                }
            }
        }
    }
}

// A damaged frame in the middle fails the read with its message, the same under every
// pool size, and every block of the memory manager goes back once.
TEST(ParallelCodecs, DamagedMiddleFrameFailsAlikeUnderEveryPoolSize)
{
    struct Damage
    {
        const char* pName;
        std::function<void(std::vector<unsigned char>&)> apply;
    };
    const Damage damages[] = {
        {"cut short", [](std::vector<unsigned char>& b) { b.resize(b.size() / 3); }},
        {"garbage", [](std::vector<unsigned char>& b) { std::fill(b.begin() + 2, b.end(), 0x5A); }},
    };
    for (const char* pSyntax : {kRle, kJpeg}) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(pSyntax) + " " + damage.pName);
            AttributePixelData pixel;
            ASSERT_TRUE(Allocate(pixel, kLayouts[1], 31, 17, 21));
            FillFrames(pixel);
            std::string strLog;
            const std::vector<std::vector<unsigned char>> written = Items(Write(pixel, pSyntax, strLog));
            ASSERT_EQ(written.size(), 21u) << strLog;
            // The middle, and the first and last frame (the edges of the frames in hand).
            for (std::size_t nDamaged : {std::size_t(10), std::size_t(0), std::size_t(20)}) {
                SCOPED_TRACE("frame " + std::to_string(nDamaged));
                std::vector<std::vector<unsigned char>> items = written;
                damage.apply(items[nDamaged]);
                const std::vector<unsigned char> stream = Encapsulated(items);
                std::string strSerial;
                for (unsigned nPool : kPools) {
                    for (bool bManager : {false, true}) {
                        ThreadCount pool(nPool);
                        CheckingManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
                        Read r;
                        r = ReadBack(DescriptionOf(pixel, pSyntax), stream, bManager ? &mgr : nullptr);
                        EXPECT_FALSE(r.bOk);
                        EXPECT_NE(r.strLog, "");
                        if (nPool == 1 && !bManager) strSerial = r.strLog;
                        EXPECT_EQ(r.strLog, strSerial) << "pool " << nPool;
                        EXPECT_TRUE(mgr.m_Live.empty()) << "pool " << nPool << ": blocks kept";
                    }
                }
            }
        }
    }
}

// Slices decoded on the pool come from the memory manager, each block handed back once;
// the manager sees its requests in frame order, so one that declines from its n-th
// request declines the same frames as under one thread.
TEST(ParallelCodecs, MemoryManagerBlocksUnderEveryPoolSize)
{
    AttributePixelData pixel;
    ASSERT_TRUE(Allocate(pixel, kLayouts[1], 16, 8, 13));
    FillFrames(pixel);
    std::string strLog;
    const std::vector<unsigned char> stream = Write(pixel, kRle, strLog);
    for (unsigned nPool : kPools) {
        for (MemoryBuffer::MEMORY_POLICY nPolicy :
             {MemoryBuffer::enumPolicy_DoesNotOwnData, MemoryBuffer::enumPolicy_OwnsData}) {
            ThreadCount pool(nPool);
            CheckingManager declining(nPolicy, 3);
            const Read r = ReadBack(DescriptionOf(pixel, kRle), stream, &declining);
            ASSERT_TRUE(r.bOk) << "pool " << nPool << ": " << r.strLog;
            EXPECT_EQ(declining.m_nAllocated, 3);
        }
        ThreadCount pool(nPool);
        CheckingManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
        {
            AttributeManager reader;
            reader.SetMemoryManager(&mgr);
            Describe(reader, DescriptionOf(pixel, kRle));
            MemoryFile file;
            ZorvaTest::StreamFrom(file, stream);
            ErrorLog log;
            AttributePixelData back;
            ASSERT_TRUE(back.ReadWithVRCheck(file, log, true, &reader)) << Messages(log);
            EXPECT_EQ(mgr.m_nAllocated, 13) << "pool " << nPool;
        }
        EXPECT_TRUE(mgr.m_Live.empty()) << "pool " << nPool;
        EXPECT_EQ(mgr.m_nReturned, mgr.m_nAllocated);
    }
}

// Codestreams larger than their decoded frame (RLE of noise: literal runs cost a byte in
// 128) and smaller ones, alternating and in runs longer than the frames in hand, read alike
// under every pool size, with and without a memory manager. A frame of exactly one page,
// so that the noisy codestreams are larger than any page-rounded frame.
TEST(ParallelCodecs, CodestreamsLargerThanTheirFramesReadAlike)
{
    const Layout& l = kLayouts[1]; // 16-bit grey: 64 x 32 x 2 bytes = 4096
    const std::uint32_t nFrames = 29;
    AttributePixelData pixel;
    ASSERT_TRUE(Allocate(pixel, l, 64, 32, nFrames));
    const Volume& vol = *pixel.GetVolume();
    std::uint32_t x = 2463534242u;
    for (std::uint32_t f = 0; f < nFrames; ++f) {
        MemoryBufferConst view;
        ASSERT_TRUE(vol.GetSliceAsBuffer(view, f));
        unsigned char* p = const_cast<unsigned char*>(view.GetData());
        const bool bNoise = f % 2 == 1 || (f >= 10 && f < 22); // alternating, then a run
        for (std::uint64_t i = 0; i < view.GetSize(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            p[i] = bNoise ? static_cast<unsigned char>(x) : static_cast<unsigned char>(i / 64);
        }
    }
    std::vector<unsigned char> original;
    for (int s = 0; s < vol.GetDepth(); ++s) PutBytes(original, SliceBytes(vol, s));
    std::string strLog;
    const std::vector<unsigned char> stream = Write(pixel, kRle, strLog);
    ASSERT_FALSE(stream.empty()) << strLog;
    std::size_t nLarger = 0;
    for (const std::vector<unsigned char>& item : Items(stream)) nLarger += item.size() > 4096 ? 1 : 0;
    ASSERT_EQ(nLarger, 20u);
    for (unsigned nPool : kPools) {
        for (bool bManager : {false, true}) {
            ThreadCount pool(nPool);
            CheckingManager mgr(MemoryBuffer::enumPolicy_DoesNotOwnData);
            const Read r = ReadBack(DescriptionOf(pixel, kRle), stream, bManager ? &mgr : nullptr);
            ASSERT_TRUE(r.bOk) << "pool " << nPool << ": " << r.strLog;
            EXPECT_EQ(r.pixels, original) << "pool " << nPool << (bManager ? " with a manager" : "");
        }
    }
}

// JPEG 2000 (decoding only): codestreams made by OpenJPEG's opj_compress, read under
// every pool size, 8 and 16 bits.
TEST(ParallelCodecs, Jpeg2000PoolSizesReadTheSameBytes)
{
    if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress missing";
    char dir[] = "/tmp/zorva_parallel_j2k_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string strDir = dir;
    for (int nBits : {8, 16}) {
        const std::uint16_t c = 20, r = 11;
        const int nCodestreams = 3;
        std::vector<std::vector<unsigned char>> codes, frames;
        for (int f = 0; f < nCodestreams; ++f) {
            std::vector<unsigned char> frame;
            std::string pgm = "P5\n20 11\n" + std::string(nBits == 8 ? "255" : "65535") + "\n";
            for (int i = 0; i < c * r; ++i) {
                const unsigned v = unsigned(i * 37 + f * 1001) % (nBits == 8 ? 256u : 65536u);
                if (nBits == 8) {
                    frame.push_back(static_cast<unsigned char>(v));
                    pgm.push_back(static_cast<char>(v));
                } else {
                    Put16(frame, static_cast<std::uint16_t>(v));
                    pgm.push_back(static_cast<char>(v >> 8));
                    pgm.push_back(static_cast<char>(v & 0xFF));
                }
            }
            frames.push_back(frame);
            const std::string strIn = strDir + "/f" + std::to_string(f) + ".pgm";
            const std::string strOut = strDir + "/f" + std::to_string(f) + ".j2k";
            FILE* pFile = std::fopen(strIn.c_str(), "wb");
            ASSERT_TRUE(pFile);
            std::fwrite(pgm.data(), 1, pgm.size(), pFile);
            std::fclose(pFile);
            ASSERT_EQ(std::system(("timeout 60 opj_compress -i " + strIn + " -o " + strOut + " -n 2 > /dev/null 2>&1").c_str()), 0);
            std::vector<unsigned char> code;
            pFile = std::fopen(strOut.c_str(), "rb");
            ASSERT_TRUE(pFile);
            int ch;
            while ((ch = std::fgetc(pFile)) != EOF) code.push_back(static_cast<unsigned char>(ch));
            std::fclose(pFile);
            codes.push_back(code);
        }
        for (int nFrames : {1, 5, 17}) {
            SCOPED_TRACE("bits " + std::to_string(nBits) + " frames " + std::to_string(nFrames));
            std::vector<std::vector<unsigned char>> items;
            std::vector<unsigned char> expected;
            for (int f = 0; f < nFrames; ++f) {
                items.push_back(codes[std::size_t(f % nCodestreams)]);
                PutBytes(expected, frames[std::size_t(f % nCodestreams)]);
            }
            std::vector<unsigned char> damagedExpected;
            Description d;
            d.pSyntax = kJ2k;
            d.nBitsAllocated = d.nBitsStored = std::uint16_t(nBits);
            d.nHighBit = std::uint16_t(nBits - 1);
            d.nColumns = c;
            d.nRows = r;
            d.nFrames = nFrames;
            std::vector<std::vector<unsigned char>> damaged = items;
            damaged[std::size_t(nFrames / 2)].resize(damaged[std::size_t(nFrames / 2)].size() / 2);
            std::string strSerial;
            for (unsigned nPool : kPools) {
                ThreadCount pool(nPool);
                const Read ok = ReadBack(d, Encapsulated(items));
                ASSERT_TRUE(ok.bOk) << ok.strLog;
                EXPECT_EQ(ok.pixels, expected) << "pool " << nPool;
                const Read bad = ReadBack(d, Encapsulated(damaged));
                EXPECT_FALSE(bad.bOk);
                if (nPool == 1) strSerial = bad.strLog;
                EXPECT_NE(bad.strLog, "");
                EXPECT_EQ(bad.strLog, strSerial) << "pool " << nPool;
            }
        }
    }
    std::filesystem::remove_all(strDir);
}
