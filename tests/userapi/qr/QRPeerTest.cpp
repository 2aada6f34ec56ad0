// pydicom and dcmdump as the independent peers of the user-level QR: a QR that pydicom
// makes item by item reads to its target materials, polygons and ratios, and the QR the
// toolkit writes is read by pydicom and dcmdump with the expected values.
#include <gtest/gtest.h>

#include <string>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "QRTestUtil.h"

using namespace ZORVA;
using namespace QRTest;

namespace qr_peer_test {

std::string RunQRPeer(const std::string& strArguments)
{
    int nStatus = 0;
    const std::string strCommand =
        std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR + "/tests/userapi/qr/qr_peer.py " + strArguments;
    const std::string strOutput = ModulesTest::RunCommand(strCommand, nStatus);
    EXPECT_EQ(nStatus, 0) << strCommand << "\n" << strOutput;
    return strOutput;
}

bool HasPeerLine(const std::string& strOutput, const std::string& strLine)
{
    return ("\n" + strOutput).find("\n" + strLine + "\n") != std::string::npos;
}

QR::Measurement Expected(const char* pKey, const char* pCompound, float fRatio, double dThreshold,
                         std::initializer_list<float> coordinates)
{
    QR::Measurement m;
    const float* p = coordinates.begin();
    for (size_t i = 0; i + 2 < coordinates.size(); i += 3)
        m.vBoundingPolygon.Add(Point3D<float>(p[i], p[i + 1], p[i + 2]));
    m.fSignalToNoiseRatio = fRatio;
    m.dSNRThreshold = dThreshold;
    m.strInChIKey = DcsLongString(pKey);
    m.strCompound = DcsLongString(pCompound);
    return m;
}

}  // namespace qr_peer_test

using namespace qr_peer_test;

TEST(QRPeerTest, PydicomMadeQRReadsToItsMeasurements)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strSource = folder.Path() + "source.dcs", strMade = folder.Path() + "made.dcs";
    {
        QR qr;
        MakeValidQR(qr);
        ErrorLog log;
        ASSERT_TRUE(qr.Write(Filename(strSource), log, DicosFile::enumLittleEndianExplicit))
            << UserTest::Text(log.GetErrorLog());
    }
    RunQRPeer("make " + strSource + " " + strMade);

    QR qr;
    ErrorLog log;
    ASSERT_TRUE(qr.Read(Filename(strMade), log, nullptr)) << UserTest::Text(log.GetErrorLog());
    EXPECT_EQ(qr.GetInstanceNumber(), 12);
    EXPECT_EQ(UserTest::Text(qr.GetContentDate()), "20250301");
    EXPECT_EQ(UserTest::Text(qr.GetContentTime()), "120000.5");
    EXPECT_TRUE(qr.IsInspectionSelectionRandom());
    const QR::Measurement expected[] = {
        Expected("XTFIVUDBNACUBN-UHFFFAOYSA-N",
                 "InChI=1S/C3H6N6O6/c10-7(11)4-1-5(8(12)13)3-6(2-4)9(14)15/h1-3H2", 7.25f, 0.1,
                 {0, 0, 0, 1.5f, 0, 0, 1.5f, 2, 0, 0, 2, -1}),
        Expected(kTNTKey, kTNT, 0.5f, 2.0, {-3, 4.25f, 10, 8, 8, 8}),
        Expected(kWaterKey, kWater, 30.0f, 29.999, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
    };
    ASSERT_EQ(qr.GetNumberOfMeasurements(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QR::Measurement m;
        ASSERT_TRUE(qr.GetMeasurement(i, m));
        EXPECT_TRUE(m == expected[i]);
        // Exactly, in the file's order.
        EXPECT_EQ(UserTest::Text(m.strInChIKey), UserTest::Text(expected[i].strInChIKey));
        EXPECT_EQ(UserTest::Text(m.strCompound), UserTest::Text(expected[i].strCompound));
        EXPECT_EQ(m.fSignalToNoiseRatio, expected[i].fSignalToNoiseRatio);
        EXPECT_EQ(m.dSNRThreshold, expected[i].dSNRThreshold);
        ASSERT_EQ(m.vBoundingPolygon.GetSize(), expected[i].vBoundingPolygon.GetSize());
        for (uint32_t j = 0; j < m.vBoundingPolygon.GetSize(); ++j) {
            EXPECT_EQ(m.vBoundingPolygon[j].x, expected[i].vBoundingPolygon[j].x);
            EXPECT_EQ(m.vBoundingPolygon[j].y, expected[i].vBoundingPolygon[j].y);
            EXPECT_EQ(m.vBoundingPolygon[j].z, expected[i].vBoundingPolygon[j].z);
        }
    }
    EXPECT_EQ(log.NumErrors(), 0) << UserTest::Text(log.GetErrorLog());
}

TEST(QRPeerTest, PydicomAndDcmdumpReadTheQRWritten)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strPath = folder.Path() + "written.dcs";
    QR qr;
    MakeValidQR(qr);
    qr.SetInspectionSelectionBehavioral();
    ErrorLog log;
    ASSERT_TRUE(qr.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit))
        << UserTest::Text(log.GetErrorLog());

    const std::string strOutput = RunQRPeer("check " + strPath);
    const char* const lines[] = {
        "sop_class=1.2.840.10008.5.1.4.1.1.501.6",
        "media_sop_class=1.2.840.10008.5.1.4.1.1.501.6",
        "modality=QR",
        "instance=7",
        "content=20261214 101600",
        "criteria=BEHAVIORAL",
        "measurements=2",
        "m0 key=SPSSULHKWOKEEL-UHFFFAOYSA-N",
        "m0 compound=InChI=1S/C7H5N3O6/c1-4-6(9(13)14)2-5(8(11)12)3-7(4)10(15)16/h2-3H,1H3",
        "m0 scheme=IUPC context=DCS1",
        "m0 ratio=12.5",
        "m0 threshold=3.25",
        "m0 polygon=10.0 10.5 -0.0 11.0 12.5 -1.0 12.0 14.5 -2.0 13.0 16.5 -3.0",
        "m1 key=XLYOFNOQVPJJNP-UHFFFAOYSA-N",
        "m1 compound=InChI=1S/H2O/h1H2",
        "m1 ratio=2.0",
        "m1 threshold=1.5",
        "m1 polygon=-5.0 -4.5 -0.0 -4.0 -2.5 -1.0 -3.0 -0.5 -2.0",
    };
    for (const char* pLine : lines)
        EXPECT_TRUE(HasPeerLine(strOutput, pLine)) << pLine << "\n" << strOutput;

    int nStatus = 0;
    ModulesTest::RunCommand("dcmdump --version", nStatus);
    if (nStatus != 0)
        GTEST_SKIP() << "dcmdump is needed";
    const std::string strDump = ModulesTest::RunCommand("dcmdump +L '" + strPath + "'", nStatus);
    EXPECT_EQ(nStatus, 0) << strDump;
    const char* const dumped[] = {
        "(0008,0016) UI =DICOS_QuadrupoleResonanceStorage",
        "(0020,0013) IS [7]",
        "(4010,1071) SQ (Sequence with undefined length #=2)",
        "(0022,0155) FL 12.5",
        "(4010,101d) FL 10\\10.5\\0\\11\\12.5\\-1\\12\\14.5\\-2\\13\\16.5\\-3",
        "(0008,0101) LO [SPSSULHKWOKEEL-UHFFFAOYSA-N]",
        "(0008,0108) LT [InChI=1S/C7H5N3O6/c1-4-6(9(13)14)2-5(8(11)12)3-7(4)10(15)16/h2-3H,1H3]",
        "(4010,1073) FD 3.25",
        "(4010,1073) FD 1.5",
        "(4010,107c) CS [BEHAVIORAL]",
    };
    for (const char* pPart : dumped)
        EXPECT_NE(strDump.find(pPart), std::string::npos) << pPart << "\n" << strDump;
    EXPECT_EQ(strDump.find("E: "), std::string::npos) << strDump;
}
