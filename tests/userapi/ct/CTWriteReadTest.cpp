// The CT's write and read roads: sections grouped into files by slice size, their
// functional groups, and the sections read back from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

#include "CTTestUtil.h"
#include "attributes/AttributeManager.h"
#include "listing/DicosFileListing.h"
#include "memory/IMemoryManager.h"

using namespace ZORVA;
using namespace CTTest;

namespace ct_write_read_test {

std::string Bytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CTWriteReadTest, OneSectionRoundTrip)
{
    CT ct;
    MakeValidCT(ct);
    ASSERT_NE(AddPatternSection(ct, 4, 3, 5, 10.0f), nullptr);
    const std::string strPath = TempPath("one.dcs");
    ErrorLog log;
    ASSERT_TRUE(ct.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();

    CT back;
    ErrorLog readLog;
    ASSERT_TRUE(back.Read(Filename(strPath), readLog, nullptr)) << readLog.GetErrorLog().Get();
    ASSERT_EQ(back.GetNumberOfSections(), 1u);
    const Section& section = *back.GetSectionByIndex(0);
    EXPECT_EQ(section.GetWidth(), 4);
    EXPECT_EQ(section.GetHeight(), 3);
    EXPECT_EQ(section.GetDepth(), 5);
    EXPECT_FLOAT_EQ(section.GetPositionZ(), 10.0f);
    EXPECT_FLOAT_EQ(section.GetSliceSpacing(), 1.0f);
    EXPECT_FLOAT_EQ(section.GetColumnSpacing(), 0.5f);
    EXPECT_FLOAT_EQ(section.GetRowSpacing(), 0.75f);
    EXPECT_FLOAT_EQ(section.GetRescaleIntercept(), -1024.0f);
    EXPECT_FLOAT_EQ(section.GetKVP(), 140.0f);
    EXPECT_EQ(Voxel<unsigned short>(section, 4, 11), 411);
    EXPECT_TRUE(*ct.GetSectionByIndex(0) == section);
    EXPECT_STREQ(back.GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.1");
    EXPECT_EQ(back.GetInstanceNumber(), 1);
    EXPECT_TRUE(ct == back);

    // Written again, the same bytes.
    const std::string strAgain = TempPath("one_again.dcs");
    ErrorLog againLog;
    ASSERT_TRUE(back.Write(Filename(strAgain), againLog, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(Bytes(strPath), Bytes(strAgain));
    std::remove(strPath.c_str());
    std::remove(strAgain.c_str());
}


// Reads a written file into an aggregate.
CTModule ReadModule(const std::string& strPath)
{
    CTModule module;
    ErrorLog log;
    EXPECT_TRUE(module.Read(Filename(strPath), log, nullptr)) << strPath << log.GetErrorLog().Get();
    return module;
}

float FrameZ(const CTModule& module, uint32_t nFrame)
{
    float x = 0, y = 0, z = 0;
    const auto& frames = module.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    if (nFrame < frames.GetSize() && frames[nFrame].GetPlanePosition())
        frames[nFrame].GetPlanePosition()->GetImagePosition(x, y, z);
    return z;
}

// Sections of 8 x 8 at Z 10, 8 x 8 at Z 30 and 4 x 4: the files follow the sizes
// (smaller first), the 8 x 8 file holds its sections by Z, largest first; every road
// that can write only one file refuses.
TEST(CTWriteReadTest, OneFilePerSliceSize)
{
    CT ct;
    MakeThreeSectionCT(ct);
    EXPECT_EQ(ct.GetNumberOfFilesToCreate(), 2u);

    const std::string strBase = TempPath("ct.dcs");
    Array1D<std::pair<Filename, ErrorLog> > vLogs;
    ASSERT_TRUE(ct.Write(Filename(strBase), vLogs, DicosFile::enumLittleEndianExplicit));
    ASSERT_EQ(vLogs.GetSize(), 2u);
    const std::string strFirst = TempPath("ct0000.dcs"), strSecond = TempPath("ct0001.dcs");
    EXPECT_EQ(vLogs[0].first.GetFullPath(), strFirst);
    EXPECT_EQ(vLogs[1].first.GetFullPath(), strSecond);

    CTModule small = ReadModule(strFirst);
    EXPECT_EQ(small.GetImage().GetColumns(), 4);
    EXPECT_EQ(small.GetMultiframeFunctionalGroups().GetNumberOfFrames(), 1);
    CTModule large = ReadModule(strSecond);
    EXPECT_EQ(large.GetMultiframeFunctionalGroups().GetNumberOfFrames(), 5);
    const float expectedZ[] = {30, 31, 32, 10, 11};
    for (uint32_t f = 0; f < 5; ++f) {
        EXPECT_FLOAT_EQ(FrameZ(large, f), expectedZ[f]) << f;
    }
    // Both files are one SOP instance: every shared value alike.
    EXPECT_STREQ(small.GetSopCommonModule().GetSopInstanceUID().Get(),
                 large.GetSopCommonModule().GetSopInstanceUID().Get());

    // The single-file road writes the same files and warns.
    ErrorLog log;
    EXPECT_TRUE(ct.Write(Filename(strBase), log, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(UserTest::Warnings(log),
              std::vector<std::string>{"Warning: More than 1 file to write. Use 'Write(Filename&, Array1D< "
                                       "std::pair<Filename, ErrorLog> >&)' version to get each file's error log."});

    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog memLog;
    EXPECT_FALSE(ct.Write(memfile, memLog, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(UserTest::Errors(memLog), std::vector<std::string>{UserTest::ErrorLine(
                                            "Only single file writes allowed when writing to memory buffer. Check "
                                            "CT sections.")});
    std::remove(strFirst.c_str());
    std::remove(strSecond.c_str());
}

// Values that the aggregate cannot carry fail every road with their message; a CT
// without sections writes nothing.
TEST(CTWriteReadTest, RefusedValues)
{
    struct Case {
        const char* m_pName;
        std::function<void(CT&)> m_change;
        std::string m_strError;
    };
    const Case cases[] = {
        {"no section", [](CT& ct) { ct.DeleteAllSections(); }, "CT must have at least 1 section"},
        {"two pixel types",
         [](CT& ct) { AddPatternSection<int>(ct, 4, 3, 1, 40.0f); },
         "All sections must have equal pixel data type (ex. A scan of two sections cannot have one section with "
         "signed data 8-bit and another section with signed 32-bit data)"},
        {"RGB",
         [](CT& ct) { ct.SetPhotometricInterpretation(ImagePixelMacro::enumRGB); },
         "Photometric Interpretation is invalid"},
        {"pixel presentation 0",
         [](CT& ct) {
             ct.GetSectionByIndex(0)->SetImagePixelPresentation(CommonImageDescription::enumUnknownPixelPresentation);
         },
         "Pixel Presentation for section 0 is invalid"},
        {"negative slice thickness",
         [](CT& ct) { ct.GetSectionByIndex(0)->SetSliceThickness(-1.0f); },
         "Slice thickness is invalid: -1.00"},
    };
    for (const Case& c : cases) {
        CT ct;
        MakeValidCT(ct);
        AddPatternSection(ct, 4, 3, 2, 0.0f);
        c.m_change(ct);
        const std::string strPath = TempPath("refused.dcs");
        Array1D<std::pair<Filename, ErrorLog> > vLogs;
        EXPECT_FALSE(ct.Write(Filename(strPath), vLogs, DicosFile::enumLittleEndianExplicit)) << c.m_pName;
        ASSERT_GE(vLogs.GetSize(), 1u);
        const std::vector<std::string> vErrors = UserTest::Errors(vLogs[0].second);
        EXPECT_NE(std::find(vErrors.begin(), vErrors.end(), UserTest::ErrorLine(c.m_strError)), vErrors.end())
            << c.m_pName << ": " << vLogs[0].second.GetErrorLog().Get();
        EXPECT_NE(::access(strPath.c_str(), F_OK), 0) << c.m_pName;
        MemoryFile memfile;
        memfile.OpenReadingWriting(std::string());
        ErrorLog memLog;
        EXPECT_FALSE(ct.Write(memfile, memLog, DicosFile::enumLittleEndianExplicit)) << c.m_pName;
        if (ct.GetNumberOfSections() == 0) {  // no section makes no file: the memory road's message
            EXPECT_EQ(UserTest::Errors(memLog),
                      std::vector<std::string>{UserTest::ErrorLine(
                          "Only single file writes allowed when writing to memory buffer. Check CT sections.")});
        }
        ErrorLog validateLog;
        EXPECT_FALSE(ct.Validate(validateLog)) << c.m_pName;
    }
}

// What the sections share goes into the shared functional groups; what differs goes
// into each frame. KVP counts among the X-ray details. A negative slicing direction
// steps the frames against the normal.
TEST(CTWriteReadTest, SharedAndPerFrameGroups)
{
    CT ct;
    MakeValidCT(ct);
    Section& a = *AddPatternSection(ct, 4, 3, 2, 5.0f);
    Section& b = *AddPatternSection(ct, 4, 3, 2, 1.0f);
    b.SetKVP(120.0f);
    b.SetRescaleSlope(2.0f);
    a.SetSlicingDirection(false);
    a.SetSpacingInMM(0.5f, 0.75f, 2.0f);
    CTModule module;
    ASSERT_TRUE(WriteAndReadModule(ct, module));
    const auto* pShared = module.GetMultiframeFunctionalGroups().GetSharedFunctionalGroups();
    ASSERT_NE(pShared, nullptr);
    EXPECT_EQ(pShared->GetCTXRayDetails(), nullptr);
    EXPECT_EQ(pShared->GetCTPixelValueTransformation(), nullptr);
    EXPECT_NE(pShared->GetPixelMeasurement(), nullptr);
    EXPECT_NE(pShared->GetPlaneOrientation(), nullptr);
    const auto& frames = module.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    ASSERT_EQ(frames.GetSize(), 4u);
    ASSERT_NE(frames[2].GetCTXRayDetails(), nullptr);
    EXPECT_FLOAT_EQ(frames[2].GetCTXRayDetails()->GetKVP(), 120.0f);
    EXPECT_FLOAT_EQ(frames[0].GetCTXRayDetails()->GetKVP(), 140.0f);
    const float expectedZ[] = {5, 3, 1, 2};
    for (uint32_t f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(FrameZ(module, f), expectedZ[f]) << f;
    }
}

// Sections at one Z keep their list order in the file.
TEST(CTWriteReadTest, EqualZKeepsListOrder)
{
    CT ct;
    MakeValidCT(ct);
    const float kvps[] = {100, 110, 120, 130, 140};
    for (float fKVP : kvps)
        AddPatternSection(ct, 4, 3, 1, 7.0f)->SetKVP(fKVP);
    CTModule module;
    ASSERT_TRUE(WriteAndReadModule(ct, module));
    const auto& frames = module.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    ASSERT_EQ(frames.GetSize(), 5u);
    for (uint32_t f = 0; f < 5; ++f) {
        ASSERT_NE(frames[f].GetCTXRayDetails(), nullptr);
        EXPECT_FLOAT_EQ(frames[f].GetCTXRayDetails()->GetKVP(), kvps[f]) << f;
    }
}

// Float pixels cannot be lossless JPEG: both roads write explicit little endian and
// say so.
TEST(CTWriteReadTest, FloatFallsBackFromLosslessJPEG)
{
    CT ct;
    MakeValidCT(ct);
    AddPatternSection<float>(ct, 4, 3, 2, 0.0f);
    EXPECT_STREQ(ct.GetSopClassUID().Get(), "1.2.840.10008.5.1.4.1.1.501.1.3");
    const std::vector<std::string> vWarning = {
        "Warning: Transfer Syntax made compatible with pixel data. Updated to Little Endian Explicit"};
    const std::string strPath = TempPath("float.dcs");
    ErrorLog fileLog;
    ASSERT_TRUE(ct.Write(Filename(strPath), fileLog, DicosFile::enumLosslessJPEG)) << fileLog.GetErrorLog().Get();
    EXPECT_EQ(UserTest::Warnings(fileLog), vWarning);
    const std::string strBytes = Bytes(strPath);
    EXPECT_NE(strBytes.find("1.2.840.10008.1.2.1"), std::string::npos);
    EXPECT_EQ(strBytes.find("1.2.840.10008.1.2.4.70"), std::string::npos);

    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog memLog;
    ASSERT_TRUE(ct.Write(memfile, memLog, DicosFile::enumLosslessJPEG)) << memLog.GetErrorLog().Get();
    EXPECT_EQ(UserTest::Warnings(memLog), vWarning);

    CT back;
    ErrorLog readLog;
    ASSERT_TRUE(back.Read(Filename(strPath), readLog, nullptr));
    ASSERT_EQ(back.GetNumberOfSections(), 1u);
    EXPECT_FLOAT_EQ(Voxel<float>(*back.GetSectionByIndex(0), 1, 5), 105.0f);
    std::remove(strPath.c_str());
}

// A file whose frames lie in slice order, read without a memory manager: each section
// is one block of pixels at one stride, as numpy takes it.
TEST(CTWriteReadTest, ReadSectionIsOnePixelBlock)
{
    CT ct;
    MakeValidCT(ct);
    AddPatternSection(ct, 4, 3, 5, 0.0f);
    const std::string strPath = TempPath("block.dcs");
    ErrorLog log;
    ASSERT_TRUE(ct.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit));
    CT back;
    ASSERT_TRUE(back.Read(Filename(strPath), log, nullptr));
    ASSERT_EQ(back.GetNumberOfSections(), 1u);
    const void* pFirst = nullptr;
    std::uint64_t nStride = 0;
    ASSERT_TRUE(back.GetSectionByIndex(0)->GetPixelData().GetPixelBlock(pFirst, nStride));
    EXPECT_GE(nStride, 4u * 3u * 2u);
    // Element 1 of slice 2, two strides on.
    const unsigned char* pBytes = static_cast<const unsigned char*>(pFirst);
    EXPECT_EQ(*reinterpret_cast<const unsigned short*>(pBytes + 2 * nStride + 2), 201);
    std::remove(strPath.c_str());
}

// A manager that hands out every slice block and keeps them: the sections of a read
// hold its blocks and give each back once when they go.
class KeepingManager : public IMemoryManager {
public:
    ~KeepingManager()
    {
        for (unsigned char* p : m_live)
            delete[] p;
    }
    bool OnAllocate(MemoryBuffer& mb, std::uint64_t nSize) override
    {
        unsigned char* p = new unsigned char[nSize];
        m_live.insert(p);
        mb.SetBuffer(p, nSize);
        ++m_nAllocated;
        return true;
    }
    bool OnDeallocate(MemoryBuffer& mb) override
    {
        const auto it = m_live.find(mb.GetData());
        if (it == m_live.end())
            return false;
        delete[] *it;
        m_live.erase(it);
        ++m_nReturned;
        return true;
    }
    MemoryBuffer::MEMORY_POLICY OnGetSliceMemoryPolicy() override { return MemoryBuffer::enumPolicy_DoesNotOwnData; }

    std::set<unsigned char*> m_live;
    int m_nAllocated = 0;
    int m_nReturned = 0;
};

TEST(CTWriteReadTest, ReadThroughAMemoryManager)
{
    CT ct;
    MakeValidCT(ct);
    AddPatternSection(ct, 4, 3, 2, 0.0f);
    AddPatternSection(ct, 4, 3, 2, 10.0f, 1000);
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    ErrorLog log;
    ASSERT_TRUE(ct.Write(memfile, log, DicosFile::enumLittleEndianExplicit)) << log.GetErrorLog().Get();
    KeepingManager manager;
    {
        memfile.SeekToBeginning();
        CT back;
        ASSERT_TRUE(back.Read(memfile, log, &manager)) << log.GetErrorLog().Get();
        ASSERT_EQ(back.GetNumberOfSections(), 2u);
        EXPECT_EQ(back.GetSectionByIndex(0)->GetPixelData().GetMemoryManager(), &manager);
        EXPECT_EQ(Voxel<unsigned short>(*back.GetSectionByIndex(0), 1, 3), 1103);
        EXPECT_EQ(Voxel<unsigned short>(*back.GetSectionByIndex(1), 1, 3), 103);
        EXPECT_GT(manager.m_nAllocated, 0);
        EXPECT_EQ(manager.m_nReturned, 0);
    }
    EXPECT_EQ(manager.m_nReturned, manager.m_nAllocated);
    EXPECT_TRUE(manager.m_live.empty());
}

// The files of one listed instance: read together, their sections in one CT (frames
// of different slice sizes in sections of their own, ordered along the normal), each
// file's log in its own entry.
TEST(CTWriteReadTest, ReadTheFilesOfOneInstance)
{
    CT ct;
    MakeThreeSectionCT(ct);
    const std::string strBase = TempPath("instance.dcs");
    Array1D<std::pair<Filename, ErrorLog> > vWritten;
    ASSERT_TRUE(ct.Write(Filename(strBase), vWritten, DicosFile::enumLittleEndianExplicit));
    DicosFileListing::SopInstance instance;
    for (uint32_t i = 0; i < vWritten.GetSize(); ++i) {
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(vWritten[i].first, log, manager));
        ASSERT_TRUE(instance.AddFile(vWritten[i].first, manager));
    }
    CT back;
    Array1D<std::pair<Filename, ErrorLog> > vLogs;
    ASSERT_TRUE(back.Read(instance, vLogs, nullptr)) << (vLogs.GetSize() ? vLogs[0].second.GetErrorLog().Get() : "");
    ASSERT_EQ(vLogs.GetSize(), 2u);
    EXPECT_EQ(vLogs[0].first.GetFullPath(), vWritten[0].first.GetFullPath());
    ASSERT_EQ(back.GetNumberOfSections(), 3u);
    const int depths[] = {1, 2, 3};
    const float z[] = {0, 10, 30};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(back.GetSectionByIndex(s)->GetDepth(), depths[s]) << s;
        EXPECT_FLOAT_EQ(back.GetSectionByIndex(s)->GetPositionZ(), z[s]) << s;
    }
    EXPECT_EQ(Voxel<unsigned short>(*back.GetSectionByIndex(2), 2, 0), 1200);
    EXPECT_TRUE(*back.GetSectionByIndex(2) == *ct.GetSectionByIndex(1));
    for (uint32_t i = 0; i < vWritten.GetSize(); ++i)
        std::remove(vWritten[i].first.GetFullPath().c_str());
}

}  // namespace ct_write_read_test
