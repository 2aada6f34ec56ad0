// Files of DICOM writers read by DicosFile: a toolkit CT re-encoded to implicit VR by
// DCMTK (dcmconv +ti), which drops the meta group's DICOS version and keeps Number of
// Frames as the two binary bytes of its US value; OD elements as pydicom writes them
// (two reserved bytes and a 4-byte length) beside the toolkit's own form (an 8-byte
// length).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FileTestData.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributeSequence.h"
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

// The folder of the files dicom_writer_files.py wrote, made once for the program (empty
// when pydicom is missing or the script failed; the script's output is in strOutput).
const std::string& PydicomFolder(std::string& strOutput)
{
    static ScratchFolder folder;
    static std::string s_strOutput;
    static const bool bMade = [] {
        const std::string strCommand = "timeout 300 " + std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                       "/tests/dicosfile/file/dicom_writer_files.py " + folder.Path() + " 2>&1";
        FILE* pPipe = ::popen(strCommand.c_str(), "r");
        if (!pPipe) return false;
        char chunk[512];
        while (std::fgets(chunk, sizeof(chunk), pPipe)) s_strOutput += chunk;
        return ::pclose(pPipe) == 0 && s_strOutput.find("done") != std::string::npos;
    }();
    static const std::string strNone;
    strOutput = s_strOutput;
    return bMade ? folder.Path() : strNone;
}

bool PydicomAvailable() { return std::system((std::string(ZORVA_PYTHON) + " -c 'import pydicom, numpy'").c_str()) == 0; }

// The values of an OD element of the manager as doubles (empty when absent).
std::vector<double> DoubleValues(AttributeManager& manager, std::uint16_t nGroup, std::uint16_t nElement)
{
    AttributeOther* p = nullptr;
    if (!manager.FindAttribute(Tag(nGroup, nElement), p) || !p || !p->IsOD()) return std::vector<double>();
    const MemoryBuffer& buffer = p->GetBuffer();
    std::vector<double> values(buffer.GetSize() / sizeof(double));
    if (!values.empty()) std::memcpy(values.data(), buffer.GetData(), values.size() * sizeof(double));
    return values;
}

// The OD values dicom_writer_files.py writes.
const std::vector<double> kValues = {1.0, -2.5, 1e300, 0.0};
const std::vector<double> kItemValues = {0.5};
const std::vector<double> kPixels = {0.25, -1.0, 3.0, 1e-300, 65536.0, -0.0};

// The OD elements of dicom_writer_files.py's data set, with the element after the one in
// the item; top holds the values of (0072,0073) at the top level.
void ExpectDoubles(AttributeManager& manager, const std::vector<double>& top)
{
    EXPECT_EQ(DoubleValues(manager, 0x0072, 0x0073), top);
    EXPECT_EQ(DoubleValues(manager, 0x7FE0, 0x0009), kPixels);
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindAttribute(Tag(0x0040, 0xA730), pSequence) && pSequence);
    ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
    AttributeManager& item = *(*pSequence)[0];
    EXPECT_EQ(DoubleValues(item, 0x0072, 0x0073), kItemValues);
    AttributeUnsignedInt32Bit* pAfter = nullptr;
    ASSERT_TRUE(item.FindAttribute(Tag(0x0072, 0x0078), pAfter) && pAfter && pAfter->GetSize() == 1);
    EXPECT_EQ((*pAfter)[0], 7u);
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

// OD as pydicom writes it in explicit VR (little and big endian, deflated): a top-level
// element, one in a sequence item followed by another element, and one that ends the
// file. What the toolkit writes (an 8-byte length) reads back, in every explicit VR syntax
// it writes, also a value of 65536 bytes, whose length's first two bytes are zero like
// DICOM's reserved field. (Implicit VR has no OD: the dictionary gives such elements UN.)
TEST(DicomWriterRead, OtherDoubleOfPydicomAndOfTheToolkit)
{
    using namespace DicomWriterRead;
    if (!PydicomAvailable()) GTEST_SKIP() << "pydicom is not installed";
    std::string strOutput;
    const std::string& strFolder = PydicomFolder(strOutput);
    ASSERT_FALSE(strFolder.empty()) << strOutput;
    std::vector<double> vLarge(8192);
    for (std::size_t i = 0; i < vLarge.size(); ++i) vLarge[i] = double(i) * 0.75 - 1000.0;
    ScratchFolder written;
    for (const char* pSyntax : {"explicit-le", "explicit-be", "deflated"}) {
        SCOPED_TRACE(pSyntax);
        ErrorLog log;
        AttributeManager manager;
        ASSERT_TRUE(DicosFile::Read(Filename(strFolder + "od-" + pSyntax + ".dcm"), log, manager)) << Errors(log);
        EXPECT_EQ(log.NumErrors(), 0) << Errors(log);
        ExpectDoubles(manager, kValues);

        const struct
        {
            const char* pName;
            DicosFile::TRANSFER_SYNTAX nSyntax;
        } toolkit[] = {
            {"explicit VR", DicosFile::enumLittleEndianExplicit},
            {"64-bit lengths", DicosFile::enumLittleEndianExplicitExtended},
            {"RLE", DicosFile::enumLosslessRLE},
        };
        for (const auto& t : toolkit) {
            for (const bool bLarge : {false, true}) {
                SCOPED_TRACE(std::string("the toolkit writes it back in ") + t.pName + (bLarge ? ", 65536 bytes" : ""));
                const std::vector<double>& top = bLarge ? vLarge : kValues;
                MemoryBuffer buffer;
                ASSERT_TRUE(buffer.GrowTo(top.size() * sizeof(double)));
                std::memcpy(buffer.GetData(), top.data(), buffer.GetSize());
                AttributeOther od;
                od.SetTag(0x0072, 0x0073);
                ASSERT_TRUE(od.SetValue(buffer, AttributeOther::enumOD));
                ASSERT_TRUE(manager.AddAttribute(od));
                const Filename file(written.Path() + pSyntax + "-" + std::to_string(int(t.nSyntax)) +
                                    (bLarge ? "-large" : "") + ".dcs");
                ErrorLog writeLog;
                ASSERT_TRUE(DicosFile::Write(file, writeLog, manager, t.nSyntax)) << Errors(writeLog);
                ErrorLog readLog;
                AttributeManager back;
                ASSERT_TRUE(DicosFile::Read(file, readLog, back)) << Errors(readLog);
                EXPECT_EQ(readLog.NumErrors(), 0) << Errors(readLog);
                ExpectDoubles(back, top);
            }
        }
    }
}

// The OD file of pydicom cut short anywhere (in a header, a length, the value, or just
// before the next element's header the OD form is told by): no overread, and a failed
// read says why.
TEST(DicomWriterRead, OtherDoubleOfPydicomCutShort)
{
    using namespace DicomWriterRead;
    if (!PydicomAvailable()) GTEST_SKIP() << "pydicom is not installed";
    std::string strOutput;
    const std::string& strFolder = PydicomFolder(strOutput);
    ASSERT_FALSE(strFolder.empty()) << strOutput;
    for (const char* pSyntax : {"explicit-le", "explicit-be"}) {
        SCOPED_TRACE(pSyntax);
        const std::vector<unsigned char> bytes = ReadBytes(strFolder + "od-" + pSyntax + ".dcm");
        ASSERT_FALSE(bytes.empty());
        for (std::size_t n = 1; n < bytes.size(); ++n) {
            MemoryBuffer buffer;
            ASSERT_TRUE(buffer.GrowTo(n));
            std::memcpy(buffer.GetData(), bytes.data(), n);
            ErrorLog log;
            AttributeManager manager;
            if (!DicosFile::Read(buffer, log, manager)) {
                EXPECT_TRUE(log.HasErrors()) << "cut at " << n;
            }
        }
    }
}
