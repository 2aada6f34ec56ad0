// The CT's write and read roads: sections grouped into files by slice size, their
// functional groups, and the sections read back from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "CTTestUtil.h"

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

}  // namespace ct_write_read_test
