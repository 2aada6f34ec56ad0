// Deflated CT files made by an independent tool (DCMTK's dcmconv +td) from a
// native file read to the same attributes and pixels as the native file, read
// after one another through every entry point, the large ones (parsed in place)
// and the small ones (loaded whole) mixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileTestData.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

bool DcmconvAvailable()
{
    static const bool bAvailable = std::system("dcmconv --version > /dev/null 2>&1") == 0;
    return bAvailable;
}

struct Volume3
{
    std::uint16_t nColumns, nRows, nFrames;
};

}  // namespace

TEST(ReadDeflated, FilesOfAnotherToolReadAsTheirNativeFormOneAfterAnother)
{
    if (!DcmconvAvailable()) GTEST_SKIP() << "dcmconv is not installed";
    // 12 MiB of pixels (read in place from the file) and 512 KiB (loaded whole).
    const Volume3 sizes[] = {{512, 512, 24}, {256, 256, 4}};
    ScratchFolder folder;
    for (int i = 0; i < 2; ++i) {
        const Volume3& v = sizes[i];
        AttributeManager original;
        BuildCTDataSet(original, v.nColumns, v.nRows, v.nFrames);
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
    const int kOrder[] = {0, 1, 0, 0, 1};
    for (int nStep = 0; nStep < 5; ++nStep) {
        const int i = kOrder[nStep];
        const Volume3& v = sizes[i];
        SCOPED_TRACE("read " + std::to_string(nStep) + " of file " + std::to_string(i));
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
            EXPECT_TRUE(PixelsMatchCT(manager, v.nColumns, v.nRows, v.nFrames));
            EXPECT_EQ(CompareDataSets(native, manager), "");
        }
    }
}
