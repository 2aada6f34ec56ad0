// The general modules against an independent peer (pydicom): objects carrying them,
// written through DicosFile::Write, are read by pydicom with the expected VRs and
// values; data sets pydicom writes are read back by the modules to the same values.
// One pydicom run serves the whole test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "ScanTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/FrameOfReferenceModule.h"
#include "modules/GeneralReportModule.h"
#include "modules/GeneralScanModule.h"
#include "modules/GeneralSeriesModule.h"

using namespace ZORVA;
using namespace ScanTest;

namespace {

using ModulesTest::RunCommand;

const char* const kCTSopClass = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kTDRSopClass = "1.2.840.10008.5.1.4.1.1.501.3";

// The lines the script printed for one read file.
std::vector<std::string> SectionOf(const std::string& strOutput, const std::string& strFile)
{
    return ModulesTest::SectionOf(strOutput, "file=" + strFile, {"file=", "wrote ", "error="});
}

void AddText(AttributeManager& manager, uint16_t nGroup, uint16_t nElement, const char* pVR, const char* pValue)
{
    Put(manager, {nGroup, nElement, pVR, {pValue}});
}

// Every module of the object written into a fresh data set with its SOP identity.
template <class... Modules>
bool WriteObject(const std::string& strPath, const char* pSopClass, const char* pInstance, ErrorLog& log,
                 Modules&... modules)
{
    AttributeManager manager;
    AddText(manager, 0x0008, 0x0016, "UI", pSopClass);
    AddText(manager, 0x0008, 0x0018, "UI", pInstance);
    AddText(manager, 0x4010, 0x103A, "CS", "V03");
    const bool bWritten = (modules.GetAttributes(manager, log) && ...);
    return bWritten && DicosFile::Write(Filename(strPath), log, manager, DicosFile::enumLittleEndianExplicit);
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/zorva_general_modules_XXXXXX";
        const char* p = ::mkdtemp(pattern);
        m_strPath = p ? std::string(p) + "/" : std::string("/tmp/");
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_strPath, error);
    }
    std::string File(const char* pName) const { return m_strPath + pName; }

private:
    std::string m_strPath;
};

}  // namespace

TEST(GeneralModulesInterop, PydicomReadsWhatTheModulesWriteAndTheModulesReadWhatPydicomWrites)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    ScratchFolder folder;

    // A CT object: series with every optional value, scan, frame of reference.
    GeneralSeriesModule series;
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.10.1"));
    series.SetSeriesDateAndTime(DcsDate("20261213"), DcsTime("101500.123"));
    series.SetModality(GeneralSeriesModule::enumDX);
    series.SetAcquisitionStatus(GeneralSeriesModule::enumStitched);
    series.SetSeriesDescription(DcsLongString("Carry-on, lane 3"));
    series.SetTestArticleType(GeneralSeriesModule::enumNIST_FAT);
    series.SetSeriesNumber(DcsInteger(static_cast<int32_t>(-12)));
    series.SetSeriesView(65535);
    series.SetSeriesViewDescription(DcsLongString("Side"));
    series.SetSeriesEnergy(2);
    series.SetSeriesEnergyDescription(DcsLongString("High"));
    GeneralScanModule scan;
    scan.SetScanInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.10.2"));
    scan.SetScanDateAndTime(DcsDate("20261213"), DcsTime("1014"));
    scan.SetScanType(GeneralScanModule::enumOperational);
    scan.SetScanDescription(DcsLongString("Checked bag"));
    scan.SetScanID(DcsShortString("LANE3-0042"));
    scan.SetNumberOfViews(2);
    scan.SetNumberOfEnergies(0);
    FrameOfReferenceModule frame;
    frame.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.10.3"));

    // A TDR object: referenced scans and the general report.
    GeneralSeriesModule tdrSeries(series);
    tdrSeries.SetModality(GeneralSeriesModule::enumTDR);
    tdrSeries.DeleteSeriesNumber();
    GeneralScanModule tdrScan(scan);
    Array1D<SopInstanceReference>& references = tdrScan.GetReferencedScans();
    references.SetSize(2, false);
    for (uint32_t i = 0; i < 2; ++i) {
        references[i].SetReferencedSopClassUID(DcsUniqueIdentifier(kCTSopClass));
        references[i].SetReferencedSopInstanceUID(
            DcsUniqueIdentifier(("1.2.826.0.1.3680043.2.1125.10.4." + std::to_string(i + 1)).c_str()));
    }
    GeneralReportModule report;
    report.SetInstanceNumber(7);
    report.SetContentDateAndTime(DcsDate("20261213"), DcsTime("102000"));
    FrameOfReferenceModule tdrFrame(frame);
    tdrFrame.SetPositionReferenceIndicator(DcsLongString("BELT"));

    const std::string strCT = folder.File("ct.dcs"), strTDR = folder.File("tdr.dcs");
    const std::string strPyCT = folder.File("py_ct.dcs"), strPyTDR = folder.File("py_tdr.dcs");
    ErrorLog writeLog;
    ASSERT_TRUE(WriteObject(strCT, kCTSopClass, "1.2.826.0.1.3680043.2.1125.10.5", writeLog, series, scan, frame))
        << Text(writeLog.GetErrorLog());
    ASSERT_TRUE(WriteObject(strTDR, kTDRSopClass, "1.2.826.0.1.3680043.2.1125.10.6", writeLog, tdrSeries, tdrScan,
                            tdrFrame, report))
        << Text(writeLog.GetErrorLog());

    int nStatus = 0;
    const std::string strOutput =
        RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                       "/tests/modules/scan/general_modules_pydicom.py read:" + strCT + " read:" + strTDR +
                       " write-ct:" + strPyCT + " write-tdr:" + strPyTDR,
                   nStatus);
    ASSERT_EQ(nStatus, 0) << strOutput;

    // pydicom's view of the written objects: VRs and values.
    {
        SCOPED_TRACE("CT written by the modules");
        const std::vector<std::string> expected = {
            "0008,0020 DA 20261213", "0008,0021 DA 20261213", "0008,0030 TM 1014", "0008,0031 TM 101500.123",
            "0008,0060 CS XRAY", "0008,1030 LO Checked bag", "0008,103E LO Carry-on, lane 3",
            "0020,000D UI 1.2.826.0.1.3680043.2.1125.10.2", "0020,000E UI 1.2.826.0.1.3680043.2.1125.10.1",
            "0020,0010 SH LANE3-0042", "0020,0011 IS -12", "0020,0052 UI 1.2.826.0.1.3680043.2.1125.10.3",
            "0020,1040 LO ", "4010,1044 CS STITCHED", "4010,1046 CS NIST_FAT", "4010,1048 CS OPERATIONAL",
            "6100,0024 US 65535", "6100,0026 LO Side", "6100,0028 US 2", "6100,0030 US 2", "6100,0031 LO High",
            "6100,0032 US 0"};
        const std::vector<std::string> lines = SectionOf(strOutput, strCT);
        ASSERT_FALSE(lines.empty()) << strOutput;
        for (const std::string& line : expected)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << strOutput;
        // No referenced scans, no report.
        for (const std::string& line : lines)
            EXPECT_TRUE(line.rfind("0008,1110", 0) != 0 && line.rfind("0020,0013", 0) != 0) << line;
    }
    {
        SCOPED_TRACE("TDR written by the modules");
        const std::vector<std::string> expected = {
            "0008,0023 DA 20261213", "0008,0033 TM 102000", "0008,0060 CS TDR", "0008,1110 SQ <2 items>",
            "0008,1110[0].0008,1150 UI 1.2.840.10008.5.1.4.1.1.501.1",
            "0008,1110[0].0008,1155 UI 1.2.826.0.1.3680043.2.1125.10.4.1",
            "0008,1110[1].0008,1150 UI 1.2.840.10008.5.1.4.1.1.501.1",
            "0008,1110[1].0008,1155 UI 1.2.826.0.1.3680043.2.1125.10.4.2", "0020,0013 IS 7", "0020,1040 LO BELT"};
        const std::vector<std::string> lines = SectionOf(strOutput, strTDR);
        ASSERT_FALSE(lines.empty()) << strOutput;
        for (const std::string& line : expected)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << strOutput;
        for (const std::string& line : lines)
            EXPECT_NE(line.rfind("0020,0011", 0), 0u) << line;  // the Series Number was deleted
    }

    // The modules' view of what pydicom wrote.
    {
        SCOPED_TRACE("CT written by pydicom (V02A)");
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(strPyCT), log, manager)) << Text(log.GetErrorLog());
        GeneralSeriesModule readSeries;
        EXPECT_TRUE(readSeries.SetAttributes(manager, log));
        EXPECT_EQ(Text(readSeries.GetSeriesInstanceUID()), "1.2.826.0.1.3680043.10.1085.78.2");
        EXPECT_EQ(Text(readSeries.GetSeriesDate()), "20261214");
        EXPECT_EQ(Text(readSeries.GetSeriesTime()), "081500.25");
        EXPECT_EQ(Text(readSeries.GetModalityAsString()), "XRAY");
        EXPECT_EQ(readSeries.GetAcquisitionStatus(), GeneralSeriesModule::enumSuccessful);
        EXPECT_EQ(Text(readSeries.GetTestArticleTypeAsString()), "NIST_SAT");
        EXPECT_EQ(Text(readSeries.GetSeriesNumber()), "42");
        EXPECT_EQ(Text(readSeries.GetSeriesDescription()), "Series from pydicom");
        EXPECT_EQ(readSeries.GetSeriesView(), 3);
        EXPECT_EQ(Text(readSeries.GetSeriesViewDescription()), "Top view");
        EXPECT_EQ(readSeries.GetSeriesEnergy(), 2);
        EXPECT_EQ(Text(readSeries.GetSeriesEnergyDescription()), "Dual energy");
        EXPECT_EQ(Warnings(log),
                  (std::vector<std::string>{"Warning: Test Article Type NIST removed in V03, set to NIST_SAT"}));

        GeneralScanModule readScan;
        EXPECT_TRUE(readScan.SetAttributes(manager, log));
        EXPECT_EQ(Text(readScan.GetScanInstanceUID()), "1.2.826.0.1.3680043.10.1085.78.3");
        EXPECT_EQ(Text(readScan.GetScanDate()), "20261214");
        EXPECT_EQ(Text(readScan.GetScanTime()), "081000");
        EXPECT_EQ(readScan.GetScanType(), GeneralScanModule::enumNonOperational);
        EXPECT_EQ(Text(readScan.GetScanDescription()), "Scan from pydicom");
        EXPECT_EQ(Text(readScan.GetScanID()), "PYSCAN");
        EXPECT_EQ(readScan.GetNumberOfViews(), 4);
        EXPECT_EQ(readScan.GetNumberOfEnergies(), 2);
        EXPECT_FALSE(readScan.HasReferencedScans());

        FrameOfReferenceModule readFrame;
        EXPECT_TRUE(readFrame.SetAttributes(manager, log));
        EXPECT_EQ(Text(readFrame.GetFrameOfReferenceUID()), "1.2.826.0.1.3680043.10.1085.78.4");
        EXPECT_EQ(Text(readFrame.GetPositionReferenceIndicator()), "TOP");
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
        ErrorLog validLog;
        EXPECT_TRUE(readSeries.IsValid(manager, validLog) && readScan.IsValid(manager, validLog) &&
                    readFrame.IsValid(manager, validLog))
            << Text(validLog.GetErrorLog());
    }
    {
        SCOPED_TRACE("TDR written by pydicom (V03)");
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(strPyTDR), log, manager)) << Text(log.GetErrorLog());
        GeneralSeriesModule readSeries;
        EXPECT_TRUE(readSeries.SetAttributes(manager, log));
        EXPECT_EQ(readSeries.GetModality(), GeneralSeriesModule::enumTDR);
        EXPECT_EQ(readSeries.GetAcquisitionStatus(), GeneralSeriesModule::enumJam);
        EXPECT_EQ(readSeries.GetTestArticleType(), GeneralSeriesModule::enumCalibration);
        EXPECT_EQ(Text(readSeries.GetSeriesNumber()), "5");

        GeneralScanModule readScan;
        EXPECT_TRUE(readScan.SetAttributes(manager, log));
        Array1D<SopInstanceReference> read;
        readScan.GetReferencedScans(read);
        ASSERT_EQ(read.GetSize(), 2u);
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(Text(read[i].GetReferencedSopClassUID()), kCTSopClass);
            EXPECT_EQ(Text(read[i].GetReferencedSopInstanceUID()),
                      "1.2.826.0.1.3680043.10.1085.78.6." + std::to_string(i + 1));
        }

        GeneralReportModule readReport;
        EXPECT_TRUE(readReport.SetAttributes(manager, log));
        EXPECT_EQ(readReport.GetInstanceNumber(), 17);
        EXPECT_EQ(Text(readReport.GetContentDate()), "20261214");
        EXPECT_EQ(Text(readReport.GetContentTime()), "082000");
        EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
        EXPECT_EQ(log.NumWarnings(), 0) << Text(log.GetErrorLog());

        // Written again by the modules, the values come back unchanged.
        AttributeManager again;
        ErrorLog againLog;
        ASSERT_TRUE(readSeries.GetAttributes(again, againLog) && readScan.GetAttributes(again, againLog) &&
                    readReport.GetAttributes(again, againLog));
        Put(again, {0x4010, 0x103A, "CS", {"V03"}});
        GeneralSeriesModule seriesAgain;
        GeneralScanModule scanAgain;
        GeneralReportModule reportAgain;
        EXPECT_TRUE(seriesAgain.SetAttributes(again, againLog) && scanAgain.SetAttributes(again, againLog) &&
                    reportAgain.SetAttributes(again, againLog))
            << Text(againLog.GetErrorLog());
        EXPECT_TRUE(seriesAgain == readSeries);
        EXPECT_TRUE(scanAgain == readScan);
        EXPECT_TRUE(reportAgain == readReport);
    }
}
