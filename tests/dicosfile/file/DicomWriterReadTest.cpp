// Files of DICOM writers read by DicosFile: a toolkit CT re-encoded to implicit VR by
// DCMTK (dcmconv +ti), which drops the meta group's DICOS version and keeps Number of
// Frames as the two binary bytes of its US value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FileTestData.h"
#include "attributes/AttributeUtils.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace DicomWriterRead {

bool DcmconvAvailable()
{
    static const bool bAvailable = std::system("dcmconv --version > /dev/null 2>&1") == 0;
    return bAvailable;
}

}  // namespace DicomWriterRead

// Without the meta DICOS version the dictionary gives Number of Frames the IS of
// DICOM; two bytes that are not digit text are still the binary US the toolkit wrote.
TEST(DicomWriterRead, ImplicitReencodingByDcmconvKeepsFramesAndPixels)
{
    if (!DicomWriterRead::DcmconvAvailable()) GTEST_SKIP() << "dcmconv is not installed";
    const struct
    {
        const char* pName;
        std::uint16_t nColumns, nRows, nFrames;
    } cases[] = {
        {"3 frames", 64, 48, 3},
        {"300 frames (both bytes set)", 16, 12, 300},
        {"305 frames (first byte the digit 1)", 8, 6, 305},
    };
    ScratchFolder folder;
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager original;
        BuildCTDataSet(original, c.nColumns, c.nRows, c.nFrames);
        ErrorLog writeLog;
        const std::string strNative = folder.Path() + "native" + std::to_string(i) + ".dcs";
        const std::string strImplicit = folder.Path() + "implicit" + std::to_string(i) + ".dcs";
        ++i;
        ASSERT_TRUE(DicosFile::Write(Filename(strNative), writeLog, original, DicosFile::enumLittleEndianExplicit))
            << Errors(writeLog);
        const std::string strCommand = "timeout 120 dcmconv +ti " + strNative + " " + strImplicit;
        ASSERT_EQ(std::system(strCommand.c_str()), 0) << strCommand;

        ErrorLog log;
        AttributeManager manager;
        ASSERT_TRUE(DicosFile::Read(Filename(strImplicit), log, manager)) << Errors(log);
        // dcmconv leaves out the meta group's DICOS version, which the read notes; nothing else.
        EXPECT_EQ(log.NumErrors(), CountErrors(log, "(0002, 0004)")) << Errors(log);
        EXPECT_EQ(log.NumErrors(), 1) << Errors(log);
        EXPECT_EQ(StringValue(manager, 0x0002, 0x0010), "1.2.840.10008.1.2");
        unsigned short nFrames = 0;
        EXPECT_TRUE(AttributeUtils::GetNumberOfFrames(manager, log, nFrames, true)) << Errors(log);
        EXPECT_EQ(nFrames, c.nFrames);
        EXPECT_TRUE(PixelsMatchCT(manager, c.nColumns, c.nRows, c.nFrames));
        EXPECT_EQ(CompareDataSets(original, manager), "");
    }
}
