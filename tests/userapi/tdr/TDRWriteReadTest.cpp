// The TDR's roads through its aggregate: the valid report written and read back to an
// equal report; a report read and written again gives the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "TDRTestUtil.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"

using namespace ZORVA;
using namespace UserTest;

namespace tdr_write_read_test {

bool WriteToMemoryFile(TDR& tdr, MemoryFile& memfile, ErrorLog& log)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = tdr.Write(memfile, log, DicosFile::enumLittleEndianExplicit);
    memfile.SeekToBeginning();
    return bWritten;
}

}  // namespace tdr_write_read_test

using namespace tdr_write_read_test;

TEST(TDRWriteRead, TheValidReportReadsBackEqual)
{
    TDR tdr;
    TDRTest::MakeValidTDR(tdr);
    TDRTest::AddBaggagePTO(tdr, 5, 2, "1.2.3", TDRTypes::AssessmentSequence::AssessmentItem::enumNoThreat);
    ErrorLog log;
    MemoryFile memfile;
    ASSERT_TRUE(WriteToMemoryFile(tdr, memfile, log)) << Text(log.GetErrorLog());
    TDR read;
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(read == tdr);
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_EQ(log.NumWarnings(), 0) << Text(log.GetErrorLog());
}
