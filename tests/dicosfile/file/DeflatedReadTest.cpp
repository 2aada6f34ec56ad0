// Deflated CT files made by an independent tool (DCMTK's dcmconv +td) from a
// native file read to the same attributes and pixels as the native file, read
// after one another through every entry point, the large ones (parsed in place)
// and the small ones (loaded whole) mixed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FileTestData.h"
#include "ZlibTestUtil.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/Attributes.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array3DLarge.h"
#include "memory/MemoryBuffer.h"
#include "memory/Volume.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

bool DcmconvAvailable()
{
    static const bool bAvailable = std::system("dcmconv --version > /dev/null 2>&1") == 0;
    return bAvailable;
}

void SetUS(AttributeManager& m, std::uint16_t nElement, std::uint16_t nValue)
{
    Array1D<unsigned short> values(1);
    values[0] = nValue;
    AttributeUnsignedInt16Bit a(values);
    a.SetTag(0x0028, nElement);
    m.AddAttribute(a);
}

// 12 of the 16 bits stored: read through one buffer and converted.
void TwelveBitsStored(AttributeManager& m)
{
    SetUS(m, 0x0101, 12);
    SetUS(m, 0x0102, 11);
}

// A 6 MiB other-byte value before the pixel data (larger than a value had whole).
void LargeOtherByteValue(AttributeManager& m)
{
    AttributeOther ob;
    ob.SetTag(0x0042, 0x0011);
    Array1D<unsigned char> values(6u << 20);
    for (std::uint32_t i = 0; i < values.GetSize(); ++i) values[i] = static_cast<unsigned char>((i >> 10) * 31 + i % 7);
    ob.SetValue(values);
    m.AddAttribute(ob);
}

// 32-bit frames (Pixel Data of VR OL) in place of the 16-bit ones.
void ThirtyTwoBitFrames(AttributeManager& m)
{
    std::uint16_t nColumns = 0, nRows = 0, nFrames = 0;
    AttributeUnsignedInt16Bit* p = nullptr;
    if (m.FindAttribute(Tag(0x0028, 0x0011), p) && p) nColumns = (*p)[0];
    if (m.FindAttribute(Tag(0x0028, 0x0010), p) && p) nRows = (*p)[0];
    if (m.FindAttribute(Tag(0x0028, 0x0008), p) && p) nFrames = (*p)[0];
    m.DeleteAttribute(Tag(0x7FE0, 0x0010));
    SetUS(m, 0x0100, 32);
    SetUS(m, 0x0101, 32);
    SetUS(m, 0x0102, 31);
    AttributePixelData32Bit pixels;
    ASSERT_TRUE(pixels.AllocateUnsigned(nColumns, nRows, nFrames, 1, 0));
    for (std::uint32_t z = 0; z < nFrames; ++z) {
        unsigned int* pSlice = pixels.GetUnsigned32()->GetSlice(z)->GetBuffer();
        for (std::uint32_t i = 0; i < std::uint32_t(nColumns) * nRows; ++i)
            pSlice[i] = 70000u * (1 + i / nColumns % 5) + i % nColumns + z;
    }
    m.AddAttribute(pixels);
}

struct DeflatedCase
{
    const char* pName;
    std::uint16_t nColumns, nRows, nFrames;
    void (*pfnChange)(AttributeManager&);  // null: the CT as it is built
};

}  // namespace

TEST(ReadDeflated, FilesOfAnotherToolReadAsTheirNativeFormOneAfterAnother)
{
    if (!DcmconvAvailable()) GTEST_SKIP() << "dcmconv is not installed";
    const DeflatedCase cases[] = {
        {"12 MiB of pixels, read in place from the file", 512, 512, 24, nullptr},
        {"512 KiB of pixels, loaded whole", 256, 256, 4, nullptr},
        {"12 of 16 bits stored", 256, 256, 8, &TwelveBitsStored},
        {"a 6 MiB other-byte value", 128, 128, 3, &LargeOtherByteValue},
        {"32-bit frames", 300, 200, 30, &ThirtyTwoBitFrames},
    };
    const int nCases = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
    ScratchFolder folder;
    for (int i = 0; i < nCases; ++i) {
        const DeflatedCase& c = cases[i];
        SCOPED_TRACE(c.pName);
        AttributeManager original;
        BuildCTDataSet(original, c.nColumns, c.nRows, c.nFrames);
        if (c.pfnChange) c.pfnChange(original);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ErrorLog log;
        const std::string strNative = folder.Path() + "native" + std::to_string(i) + ".dcs";
        const std::string strDeflated = folder.Path() + "deflated" + std::to_string(i) + ".dcs";
        ASSERT_TRUE(DicosFile::Write(Filename(strNative), log, original, DicosFile::enumLittleEndianExplicit))
            << Errors(log);
        const std::string strCommand = "timeout 120 dcmconv +td " + strNative + " " + strDeflated;
        ASSERT_EQ(std::system(strCommand.c_str()), 0) << strCommand;
        // Deflated indeed, and far smaller than the native file.
        const std::vector<unsigned char> vDeflated = ReadBytes(strDeflated);
        ASSERT_LT(vDeflated.size(), ReadBytes(strNative).size() / 2);
        ASSERT_NE(std::string(vDeflated.begin(), vDeflated.end()).find("1.2.840.10008.1.2.1.99"), std::string::npos);
    }

    // Each deflated file read after the others, from the file and from memory, and
    // compared with the native file's read.
    const int kOrder[] = {0, 1, 2, 3, 4, 0, 0, 4, 1};
    for (int nStep = 0; nStep < static_cast<int>(sizeof(kOrder) / sizeof(kOrder[0])); ++nStep) {
        const int i = kOrder[nStep];
        const DeflatedCase& c = cases[i];
        SCOPED_TRACE("read " + std::to_string(nStep) + ": " + c.pName);
        ErrorLog nativeLog;
        AttributeManager native;
        ASSERT_TRUE(DicosFile::Read(folder.File("native" + std::to_string(i) + ".dcs"), nativeLog, native))
            << Errors(nativeLog);
        for (int nMedium = 0; nMedium < 2; ++nMedium) {
            SCOPED_TRACE(nMedium == 0 ? "file" : "memory file");
            const std::string strDeflated = folder.Path() + "deflated" + std::to_string(i) + ".dcs";
            ErrorLog log;
            AttributeManager manager;
            bool bRead = false;
            if (nMedium == 0) {
                bRead = DicosFile::Read(Filename(strDeflated), log, manager);
            } else {
                const std::vector<unsigned char> vBytes = ReadBytes(strDeflated);
                MemoryFile memfile;
                memfile.OpenReadingWriting(std::string());
                memfile.Write(vBytes.data(), vBytes.size());
                memfile.SeekToBeginning();
                bRead = DicosFile::Read(memfile, log, manager);
            }
            ASSERT_TRUE(bRead) << Errors(log);
            // dcmconv leaves out the meta group's DICOS version, which the read notes; nothing else.
            EXPECT_EQ(log.NumErrors(), CountErrors(log, "(0002, 0004)")) << Errors(log);
            EXPECT_EQ(StringValue(manager, 0x0002, 0x0010), "1.2.840.10008.1.2.1.99");
            if (!c.pfnChange) {
                EXPECT_TRUE(PixelsMatchCT(manager, c.nColumns, c.nRows, c.nFrames));
                // The frames were inflated into one block (the volume is one array).
                AttributePixelData* pPixels = nullptr;
                const void* pFirst = nullptr;
                std::uint64_t nStride = 0;
                ASSERT_TRUE(manager.FindAttribute(pPixels) && pPixels && pPixels->GetVolume());
                EXPECT_TRUE(pPixels->GetVolume()->GetPixelBlock(pFirst, nStride));
            }
            EXPECT_EQ(CompareDataSets(native, manager), "");
        }
    }
}

// ---- Memory follows the inflated bytes ---------------------------------------------

namespace {

const char* const kReserveCase = "ZORVA_DEFLATED_RESERVE_CASE";

// A deflated stream whose element claims 192 MiB while the stream holds 256 KiB of
// bytes that do not compress (so the claim stays within what deflate could expand
// them to): a private OB value, 16-bit frames, 16-bit frames of 12 stored bits, or
// 32-bit frames.
std::vector<unsigned char> ClaimingStream(int nCase)
{
    const std::uint32_t kClaim = 192u << 20;
    ElementWriter ds(true, false);
    ds.Text(0x0008, 0x0016, "UI", kCTImageSopClass);
    ds.Text(0x0008, 0x0018, "UI", "1.2.826.0.1.3680043.10.1085.77.9");
    // 32-bit frames are Pixel Data (7FE0,0011) of VR OL.
    const std::uint16_t nTag[2] = {nCase == 0 ? std::uint16_t(0x0009) : std::uint16_t(0x7FE0),
                                   std::uint16_t(nCase == 0 ? 0x1010 : nCase == 3 ? 0x0011 : 0x0010)};
    if (nCase != 0) {
        const std::uint16_t nBits = nCase == 3 ? 32 : 16;
        ds.US(0x0028, 0x0002, 1);
        ds.Text(0x0028, 0x0004, "CS", "MONOCHROME2");
        ds.US(0x0028, 0x0008, static_cast<std::uint16_t>(kClaim / (4096u * 4096u * (nBits / 8))));
        ds.US(0x0028, 0x0010, 4096);
        ds.US(0x0028, 0x0011, 4096);
        ds.US(0x0028, 0x0100, nBits);
        ds.US(0x0028, 0x0101, nCase == 2 ? 12 : nBits);
        ds.US(0x0028, 0x0102, nCase == 2 ? 11 : nBits - 1);
        ds.US(0x0028, 0x0103, 0);
        ds.Text(0x4010, 0x103A, "CS", "V03");
    }
    ds.U16(nTag[0]);
    ds.U16(nTag[1]);
    ds.Raw(nCase == 0 ? "OB" : nCase == 3 ? "OL" : "OW", 2);
    ds.U16(0);
    ds.U32(kClaim);
    std::vector<unsigned char> vNoise(256u << 10);
    std::uint32_t nState = 99;
    for (unsigned char& c : vNoise) c = static_cast<unsigned char>((nState = nState * 1103515245u + 12345u) >> 24);
    ds.Raw(vNoise.data(), vNoise.size());

    // The preamble and meta group of the hand-made deflated stream (their length in
    // the group length element), then this data set deflated.
    StreamSpec spec;
    spec.strTransferSyntax = "1.2.840.10008.1.2.1.99";
    std::vector<unsigned char> stream = MakeStream(spec);
    const std::size_t nMetaEnd = 144 + (stream[140] | (stream[141] << 8) | (stream[142] << 16) | (stream[143] << 24));
    stream.resize(nMetaEnd);
    const std::vector<unsigned char> vDeflated = ZorvaTest::RawDeflate(ds.Bytes());
    stream.insert(stream.end(), vDeflated.begin(), vDeflated.end());
    return stream;
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// kB of a /proc/self/status line.
long StatusKiB(const char* pName)
{
    std::ifstream in("/proc/self/status");
    std::string strLine;
    const std::string strName = std::string(pName) + ":";
    while (std::getline(in, strLine))
        if (strLine.compare(0, strName.size(), strName) == 0) return std::atol(strLine.c_str() + strName.size());
    return -1;
}

}  // namespace

// Run by the test below in a fresh process (whose peak address space is its own):
// reads the claiming stream of the case and prints how far the peak rose.
TEST(ReadDeflated, ReservationProbe)
{
    const char* pCase = std::getenv(kReserveCase);
    if (!pCase) GTEST_SKIP() << "run by ClaimedLengthsReserveNoMemoryAheadOfTheBytes";
    const std::vector<unsigned char> vStream = ClaimingStream(std::atoi(pCase));
    MemoryBuffer buffer;
    buffer.GrowTo(vStream.size());
    std::memcpy(buffer.GetData(), vStream.data(), vStream.size());
    const long nBefore = StatusKiB("VmSize");
    ErrorLog log;
    AttributeManager manager;
    const bool bRead = DicosFile::Read(buffer, log, manager);
    std::printf("probe: read %d messages %d peak-rise-kib %ld\n", bRead ? 1 : 0, log.NumErrors(),
                StatusKiB("VmPeak") - nBefore);
}

// An element length the deflated stream does not hold never has its memory made:
// the memory follows the inflated bytes (192 MiB claimed, 256 KiB there), for an
// other-byte value, native frames, frames of fewer stored bits and 32-bit frames.
TEST(ReadDeflated, ClaimedLengthsReserveNoMemoryAheadOfTheBytes)
{
    const std::string strSelf = SelfPath();
    ASSERT_FALSE(strSelf.empty());
    const char* const kNames[] = {"other-byte value", "16-bit frames", "12 of 16 bits stored", "32-bit frames"};
    for (int nCase = 0; nCase < 4; ++nCase) {
        SCOPED_TRACE(kNames[nCase]);
        const std::string strCommand = std::string(kReserveCase) + "=" + std::to_string(nCase) + " '" + strSelf +
                                       "' --gtest_filter=ReadDeflated.ReservationProbe 2>&1";
        FILE* pPipe = ::popen(strCommand.c_str(), "r");
        ASSERT_NE(pPipe, nullptr);
        std::string strOutput;
        char chunk[512];
        while (std::fgets(chunk, sizeof(chunk), pPipe)) strOutput += chunk;
        ::pclose(pPipe);
        int nRead = -1, nMessages = -1;
        long nRise = -1;
        const std::size_t nAt = strOutput.find("probe: ");
        ASSERT_NE(nAt, std::string::npos) << strOutput;
        ASSERT_EQ(std::sscanf(strOutput.c_str() + nAt, "probe: read %d messages %d peak-rise-kib %ld", &nRead,
                              &nMessages, &nRise),
                  3);
        EXPECT_EQ(nRead, 0);
        EXPECT_GT(nMessages, 0);
        EXPECT_LT(nRise, 16L << 10) << "the peak address space rose by " << nRise << " KiB";
    }
}
