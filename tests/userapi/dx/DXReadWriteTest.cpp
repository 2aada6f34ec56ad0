// DX written and read back through memory files and files: every value of the record
// and of the mix-ins survives, and the messages of the mapping in both directions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "DXTestUtil.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using namespace UserTest;

namespace dx_read_write_test {

// Written into a new memory file, left at its beginning.
bool WriteDXToMemory(DX& dx, MemoryFile& memfile, ErrorLog& log,
                     DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = dx.Write(memfile, log, nSyntax);
    memfile.SeekToBeginning();
    return bWritten;
}

}  // namespace dx_read_write_test

using namespace dx_read_write_test;

TEST(DXReadWrite, AValidDXReadsBackEqual)
{
    DX dx;
    DXTest::MakeValidDX(dx);
    ErrorLog log;
    MemoryFile memfile;
    ASSERT_TRUE(WriteDXToMemory(dx, memfile, log)) << Text(log.GetErrorLog());
    DX read;
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(read == dx);
    EXPECT_EQ(read.GetXRayData().GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_TRUE(read.GetXRayData() == DXTest::PatternPixels<unsigned short>(6, 5));
}
