// Files written by DicosFile, read by an independent reader (pydicom): the meta
// group names the stream, and the pixels decode to what was written. And files
// written by pydicom, read by DicosFile.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FileTestData.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributeUtils.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"

using namespace ZORVA;
using namespace ZORVA::FileTest;

namespace {

// Runs a command (bounded by `timeout`) and returns its standard output; the
// exit status goes to nStatus.
std::string RunCommand(const std::string& strCommand, int& nStatus)
{
    std::string strOutput;
    FILE* pPipe = ::popen(("timeout 120 " + strCommand + " 2>&1").c_str(), "r");
    if (!pPipe) {
        nStatus = -1;
        return strOutput;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0) strOutput.append(buffer, n);
    nStatus = ::pclose(pPipe);
    return strOutput;
}

bool PydicomAvailable()
{
    static const bool bAvailable = [] {
        int nStatus = 0;
        RunCommand(std::string(ZORVA_PYTHON) + " -c 'import pydicom, numpy'", nStatus);
        return nStatus == 0;
    }();
    return bAvailable;
}

// The lines read_with_pydicom.py printed for one file: from its "file=" line to the next one.
std::string SectionOf(const std::string& strOutput, const std::string& strFile)
{
    const std::string strHead = "file=" + strFile + "\n";
    const std::size_t nAt = strOutput.find(strHead);
    if (nAt == std::string::npos) return std::string();
    const std::size_t nEnd = strOutput.find("\nfile=", nAt);
    return strOutput.substr(nAt + strHead.size(), nEnd == std::string::npos ? std::string::npos : nEnd + 1 - nAt - strHead.size());
}

TEST(Interop, PydicomReadsWhatDicosFileWrites)
{
    if (!PydicomAvailable()) GTEST_SKIP() << "pydicom is not installed";
    const std::uint16_t nColumns = 48, nRows = 40, nFrames = 5;
    // The syntaxes pydicom decodes by itself (JPEG Lossless would need a plug-in;
    // implicit VR would need the DICOS dictionary, which gives Number of Frames VR US).
    const struct
    {
        DicosFile::TRANSFER_SYNTAX nSyntax;
        const char* pUID;
    } cases[] = {
        {DicosFile::enumLittleEndianExplicit, "1.2.840.10008.1.2.1"},
        {DicosFile::enumLosslessRLE, "1.2.840.10008.1.2.5"},
    };
    ScratchFolder folder;
    const std::size_t nCases = sizeof(cases) / sizeof(cases[0]);
    auto filePath = [&](std::size_t i) { return folder.Path() + "ct" + std::to_string(i) + ".dcs"; };
    auto rawPath = [&](std::size_t i) { return folder.Path() + "pixels" + std::to_string(i) + ".raw"; };
    // Every file is written first, then read by one pydicom run; each case checks its own part of the output.
    std::vector<std::string> instances;
    std::string strArguments;
    for (std::size_t i = 0; i < nCases; ++i) {
        SCOPED_TRACE(cases[i].pUID);
        AttributeManager manager;
        BuildCTDataSet(manager, nColumns, nRows, nFrames);
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Write(Filename(filePath(i)), log, manager, cases[i].nSyntax)) << Errors(log);
        instances.push_back(StringValue(manager, 0x0008, 0x0018));
        strArguments += " " + filePath(i) + " " + rawPath(i);
    }
    int nStatus = 0;
    const std::string strAll = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                              "/tests/dicosfile/file/read_with_pydicom.py" + strArguments,
                                          nStatus);
    EXPECT_EQ(nStatus, 0) << strAll;
    for (std::size_t n = 0; n < nCases; ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.pUID);
        const std::string strRaw = rawPath(n);
        const std::string strOutput = SectionOf(strAll, filePath(n));
        ASSERT_FALSE(strOutput.empty()) << strAll;
        ASSERT_EQ(strOutput.find("error="), std::string::npos) << strOutput;
        const std::string& strInstance = instances[n];
        EXPECT_NE(strOutput.find(std::string("transfer_syntax=") + c.pUID + "\n"), std::string::npos) << strOutput;
        EXPECT_NE(strOutput.find(std::string("meta_sop_class=") + kCTImageSopClass + "\n"), std::string::npos)
            << strOutput;
        EXPECT_NE(strOutput.find("meta_sop_instance=" + strInstance + "\n"), std::string::npos) << strOutput;
        EXPECT_NE(strOutput.find("sop_instance=" + strInstance + "\n"), std::string::npos) << strOutput;

        const std::vector<unsigned char> raw = ReadBytes(strRaw);
        ASSERT_EQ(raw.size(), std::size_t(nColumns) * nRows * nFrames * 2);
        std::size_t nDiffer = 0, i = 0;
        for (std::uint32_t z = 0; z < nFrames; ++z)
            for (std::uint32_t y = 0; y < nRows; ++y)
                for (std::uint32_t x = 0; x < nColumns; ++x, i += 2)
                    if ((raw[i] | (raw[i + 1] << 8)) != CTPixel(x, y, z, nColumns, nRows)) ++nDiffer;
        EXPECT_EQ(nDiffer, 0u);
    }
}

// A DICOS V03 file in implicit VR written by a DICOM tool holds Number of Frames as
// the IS text DICOM defines, where the DICOS dictionary says US: the text is read
// as the text it is, for 1- to 3-digit counts ("9 ", "16", "400 "), with or
// without a meta DICOS version (which makes the dictionary say US from the start).
TEST(Interop, DicosFileReadsImplicitNumberOfFramesWrittenByPydicom)
{
    if (!PydicomAvailable()) GTEST_SKIP() << "pydicom is not installed";
    const std::uint16_t nRows = 3, nColumns = 4;
    ScratchFolder folder;
    auto filePath = [&](std::uint16_t nFrames, bool bMetaVersion) {
        return folder.Path() + "pydicom_" + std::to_string(nFrames) + (bMetaVersion ? "_meta" : "") + ".dcs";
    };
    // One pydicom run writes every file.
    std::string strArguments;
    for (const std::uint16_t nFrames : {9, 16, 400})
        for (const bool bMetaVersion : {true, false})
            strArguments += " " + filePath(nFrames, bMetaVersion) + " " + std::to_string(nFrames) + " " +
                            std::to_string(nRows) + " " + std::to_string(nColumns) +
                            (bMetaVersion ? "" : " --no-meta-version");
    int nStatus = 0;
    const std::string strOutput = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                                 "/tests/dicosfile/file/write_with_pydicom.py" + strArguments,
                                             nStatus);
    ASSERT_EQ(nStatus, 0) << strOutput;
    for (const std::uint16_t nFrames : {9, 16, 400}) {
        for (const bool bMetaVersion : {true, false}) {
            SCOPED_TRACE(std::to_string(nFrames) + (bMetaVersion ? " frames, meta version" : " frames"));
            const std::string strFile = filePath(nFrames, bMetaVersion);
            EXPECT_NE(strOutput.find("wrote " + strFile + "\n"), std::string::npos) << strOutput;

            ErrorLog log;
            AttributeManager manager;
            ASSERT_TRUE(DicosFile::Read(Filename(strFile), log, manager, false, false)) << Errors(log);
            unsigned short nRead = 0;
            EXPECT_TRUE(AttributeUtils::GetNumberOfFrames(manager, log, nRead, true)) << Errors(log);
            EXPECT_EQ(nRead, nFrames);
            AttributePixelData* pPixels = nullptr;
            ASSERT_TRUE(manager.FindAttribute(pPixels) && pPixels);
            const Array3DLarge<unsigned short>* pVolume = pPixels->GetUnsigned16();
            ASSERT_TRUE(pVolume);
            ASSERT_EQ(pVolume->GetDepth(), nFrames);
            std::size_t nDiffer = 0;
            for (std::uint32_t z = 0; z < nFrames; ++z) {
                const Array2D<unsigned short>* pSlice = pVolume->GetSlice(z);
                ASSERT_TRUE(pSlice && pSlice->GetWidth() == nColumns && pSlice->GetHeight() == nRows);
                const unsigned short* p = pSlice->GetBuffer();
                for (std::uint32_t y = 0; y < nRows; ++y)
                    for (std::uint32_t x = 0; x < nColumns; ++x)
                        if (*p++ != (x * 7 + y * 13 + z * 101) % 4096) ++nDiffer;
            }
            EXPECT_EQ(nDiffer, 0u);
        }
    }
}

}  // namespace
