// Pixel data of every element type through the macro, the data set writer and
// DicosFile and back; pydicom as the independent reader of the written files and the
// writer of a file the macro reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "modules/ImagePixelModule.h"

namespace image_pixel_peer_test {

using namespace ZORVA;

namespace {

std::string RunCommand(const std::string& command, int& nStatus)
{
    std::string output;
    FILE* pPipe = ::popen(("timeout 120 " + command + " 2>&1").c_str(), "r");
    if (!pPipe) {
        nStatus = -1;
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0) output.append(buffer, n);
    nStatus = ::pclose(pPipe);
    return output;
}

bool PydicomAvailable()
{
    int nStatus = 0;
    RunCommand(std::string(ZORVA_PYTHON) + " -c 'import pydicom, numpy'", nStatus);
    return nStatus == 0;
}

std::vector<std::string> SectionOf(const std::string& output, const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    bool bInside = false;
    while (std::getline(in, line)) {
        if (line.rfind("file=", 0) == 0) {
            bInside = line == "file=" + path;
            continue;
        }
        if (bInside) lines.push_back(line);
    }
    return lines;
}

struct Scratch
{
    Scratch()
    {
        char name[] = "/tmp/zorva_imagepixel_XXXXXX";
        if (::mkdtemp(name)) path = std::string(name) + "/";
    }
    ~Scratch()
    {
        if (!path.empty() && !std::getenv("KEEP")) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

// Two frames of 3 x 2 values running from the type's extremes.
template <typename T> Array3DLarge<T> Frames(const std::vector<T>& values)
{
    Array3DLarge<T> a;
    EXPECT_TRUE(a.Allocate(3, 2, 2));
    for (std::size_t n = 0; n < 12; ++n) a.GetSlice(n / 6)->Set(n % 3, (n % 6) / 3, values[n % values.size()]);
    return a;
}

template <typename T> std::string PixelText(const Array3DLarge<T>& a)
{
    std::string s = "pixels=";
    for (std::uint32_t k = 0; k < a.GetDepth(); ++k)
        for (std::uint32_t j = 0; j < a.GetHeight(); ++j)
            for (std::uint32_t i = 0; i < a.GetWidth(); ++i) {
                if (s.size() > 7) s += ",";
                s += std::to_string(static_cast<long long>(a.GetSlice(k)->Get(i, j)));
            }
    return s;
}

struct Written
{
    std::string path;
    std::vector<std::string> expected;
};

// Writes the macro's pixel data in a file, reads the file back with a moving manager
// into a new module and compares the pixels.
template <typename T>
void RoundTrip(const Scratch& scratch, const char* pName, const char* pSopSuffix, const std::vector<T>& values,
               const std::vector<std::string>& expected, std::vector<Written>& written)
{
    SCOPED_TRACE(pName);
    const Array3DLarge<T> frames = Frames(values);
    ImagePixelModule module;
    module.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    ASSERT_TRUE(module.SetPixelData(frames));

    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID(pSopSuffix)}},
                                {0x0008, 0x0018, "UI", {"1.2.826.0.1.3680043.2.1125.78.1"}},
                                {0x0028, 0x0008, "IS", {"2"}},
                                {0x4010, 0x103A, "CS", {"V03"}}});
    ErrorLog log;
    ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(ModulesTest::Errors(log));
    ASSERT_TRUE(module.IsValid(manager, log)) << ::testing::PrintToString(ModulesTest::Errors(log));
    const std::string path = scratch.path + pName + ".dcs";
    ASSERT_TRUE(DicosFile::Write(Filename(path.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
        << ::testing::PrintToString(ModulesTest::Errors(log));

    AttributeManager readBack;
    readBack.SetMoveDataOnRead(true);
    ASSERT_TRUE(DicosFile::Read(Filename(path.c_str()), log, readBack)) << ::testing::PrintToString(ModulesTest::Errors(log));
    ImagePixelModule back;
    ASSERT_TRUE(back.SetAttributes(readBack, log)) << ::testing::PrintToString(ModulesTest::Errors(log));
    Array3DLarge<T> got;
    ASSERT_TRUE(back.GetPixelData(got));
    EXPECT_TRUE(got == frames);
    EXPECT_EQ(back.GetBitsAllocated(), module.GetBitsAllocated());
    EXPECT_EQ(back.GetPixelRepresentationValue(), module.GetPixelRepresentationValue());
    EXPECT_TRUE(back.OwnsPixelData());

    // 64-bit pixel data (OD) are written with the toolkit's 64-bit length field, which
    // general DICOM readers do not parse; only the toolkit reads them back.
    if (expected.empty()) return;
    std::vector<std::string> lines = expected;
    if (sizeof(T) <= 2) lines.push_back(PixelText(frames));
    written.push_back({path, lines});
}

} // namespace

TEST(ImagePixelPeer, EveryElementTypeRoundTripsAndPydicomReadsIt)
{
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::vector<Written> written;
    RoundTrip<unsigned char>(scratch, "u8", "501.1", {0, 1, 127, 128, 254, 255}, {"PixelData=OB", "dtype=uint8"}, written);
    RoundTrip<signed char>(scratch, "s8", "501.1", {-128, -1, 0, 1, 126, 127}, {"PixelData=OB", "dtype=int8"}, written);
    RoundTrip<unsigned short>(scratch, "u16", "501.1", {0, 1, 255, 256, 65534, 65535}, {"PixelData=OW", "dtype=uint16"},
                              written);
    RoundTrip<short>(scratch, "s16", "501.1", {-32768, -1, 0, 1, 255, 32767}, {"PixelData=OW", "dtype=int16"}, written);
    RoundTrip<unsigned int>(scratch, "u32", "501.1.1", {0u, 1u, 65536u, 4294967295u}, {"PixelData32=OL"}, written);
    RoundTrip<int>(scratch, "s32", "501.1.1", {-2147483647 - 1, -1, 0, 2147483647}, {"PixelData32=OL"}, written);
    RoundTrip<unsigned long>(scratch, "u64", "501.1.2", {0ul, 1ul << 40, 18446744073709551615ul}, {},
                             written);
    RoundTrip<long>(scratch, "s64", "501.1.2", {-(1l << 62), -1l, 0l, (1l << 62)}, {}, written);
    RoundTrip<float>(scratch, "float", "501.1.3", {-1.5f, 0.0f, 3.25f, 1e30f}, {"PixelDataFloat=OF"}, written);

    if (!PydicomAvailable()) GTEST_SKIP() << "pydicom is not installed";
    std::string arguments;
    for (const Written& w : written) arguments += " " + w.path;
    int nStatus = 0;
    const std::string output =
        RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR + "/tests/modules/imagepixel/pixel_peer.py read" + arguments,
            nStatus);
    ASSERT_EQ(nStatus, 0) << output;
    for (const Written& w : written) EXPECT_EQ(SectionOf(output, w.path), w.expected) << w.path;
}

TEST(ImagePixelPeer, ThePixelDataPydicomWritesAreRead)
{
    if (!PydicomAvailable()) GTEST_SKIP() << "pydicom is not installed";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    const std::string path = scratch.path + "pydicom.dcs";
    int nStatus = 0;
    const std::string output =
        RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR + "/tests/modules/imagepixel/pixel_peer.py write " + path,
            nStatus);
    ASSERT_EQ(nStatus, 0) << output;

    ErrorLog log;
    AttributeManager manager;
    manager.SetMoveDataOnRead(true);
    ASSERT_TRUE(DicosFile::Read(Filename(path.c_str()), log, manager)) << ::testing::PrintToString(ModulesTest::Errors(log));
    ImagePixelModule module;
    ASSERT_TRUE(module.SetAttributes(manager, log)) << ::testing::PrintToString(ModulesTest::Errors(log));
    EXPECT_TRUE(module.HasSigned16BitPixelData());
    EXPECT_EQ(module.GetRows(), 2);
    EXPECT_EQ(module.GetColumns(), 3);
    Array3DLarge<short> frames;
    ASSERT_TRUE(module.GetPixelData(frames));
    ASSERT_EQ(frames.GetDepth(), 2u);
    const short expected[12] = {-32768, -1, 0, 1, 255, 32767, -300, 300, -2, 2, -1000, 1000};
    for (int n = 0; n < 12; ++n) EXPECT_EQ(frames.GetSlice(n / 6)->Get(n % 3, (n % 6) / 3), expected[n]) << n;
}

}  // namespace image_pixel_peer_test
