// pydicom and the DCMTK tools as the independent peers of the user-level CT: a
// multi-frame CT that pydicom makes (runs of two spacings, two orientations), also
// compressed by dcmcjpeg and dcmcrle, reads into the expected sections with the
// pixels of pydicom's pixel_array; the files of a CT of three sections in two slice
// sizes are read by pydicom with the expected functional groups and positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../modules/PeerUtil.h"
#include "CTTestUtil.h"

using namespace ZORVA;
using namespace CTTest;

namespace ct_peer_test {

std::string PeerScript() { return std::string(ZORVA_SOURCE_DIR) + "/tests/userapi/ct/ct_peer.py"; }

std::string RunPeer(const std::string& strCommand)
{
    int nStatus = 0;
    const std::string strOutput = ModulesTest::RunCommand(strCommand, nStatus);
    EXPECT_EQ(nStatus, 0) << strCommand << "\n" << strOutput;
    return strOutput;
}

std::vector<unsigned short> RawFrames(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned short> v(bytes.size() / 2);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<unsigned short>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return v;
}

struct PeerSection {
    std::vector<uint32_t> m_vFrames;
    float m_fSpacing;
    Point3D<float> m_position;
};

TEST(CTPeerTest, PydicomMadeCTReadsIntoSections)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string strSource = folder.Path() + "source.dcs", strMade = folder.Path() + "made.dcs";
    const std::string strRaw = folder.Path() + "made.raw";
    {
        CT ct;
        MakeValidCT(ct);
        AddPatternSection(ct, 6, 5, 9, 0.0f);
        ErrorLog log;
        ASSERT_TRUE(ct.Write(Filename(strSource), log, DicosFile::enumLittleEndianExplicit))
            << log.GetErrorLog().Get();
    }
    RunPeer(std::string(ZORVA_PYTHON) + " " + PeerScript() + " make " + strSource + " " + strMade + " " + strRaw);
    RunPeer("dcmcjpeg +e1 " + strMade + " " + folder.Path() + "jpeg.dcs");
    RunPeer("dcmcrle " + strMade + " " + folder.Path() + "rle.dcs");
    const std::vector<unsigned short> vPixels = RawFrames(strRaw);
    ASSERT_EQ(vPixels.size(), 9u * 30u);

    const PeerSection expected[] = {
        {{0, 1, 2, 3}, 1.0f, Point3D<float>(-1, -2, 0)},
        {{4, 5}, 2.0f, Point3D<float>(-1, -2, 5)},
        {{6, 7, 8}, 2.0f, Point3D<float>(-1, 10, 0)},
    };
    for (const char* pName : {"made.dcs", "jpeg.dcs", "rle.dcs"}) {
        CT ct;
        ErrorLog log;
        ASSERT_TRUE(ct.Read(Filename(folder.Path() + pName), log, nullptr)) << pName << log.GetErrorLog().Get();
        ASSERT_EQ(ct.GetNumberOfSections(), 3u) << pName;
        for (uint32_t s = 0; s < 3; ++s) {
            const Section& section = *ct.GetSectionByIndex(int(s));
            const PeerSection& e = expected[s];
            ASSERT_EQ(section.GetDepth(), int(e.m_vFrames.size())) << pName << " section " << s;
            EXPECT_EQ(section.GetWidth(), 6) << pName;
            EXPECT_EQ(section.GetHeight(), 5) << pName;
            EXPECT_NEAR(section.GetSliceSpacing(), e.m_fSpacing, 1e-4) << pName << " section " << s;
            EXPECT_TRUE(section.GetSlicingDirection()) << pName << " section " << s;
            EXPECT_TRUE(section.GetPositionInMM() == e.m_position) << pName << " section " << s;
            for (uint32_t i = 0; i < e.m_vFrames.size(); ++i) {
                for (uint32_t p = 0; p < 30; ++p) {
                    ASSERT_EQ(Voxel<unsigned short>(section, i, p), vPixels[e.m_vFrames[i] * 30 + p])
                        << pName << " section " << s << " slice " << i << " pixel " << p;
                }
            }
        }
        EXPECT_FLOAT_EQ(ct.GetSectionByIndex(2)->GetColumnOrientation().z, -1.0f) << pName;
    }
}

TEST(CTPeerTest, ThreeSectionsMakeTwoFilesThatPydicomReads)
{
    if (!ModulesTest::PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom and numpy are needed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    CT ct;
    MakeThreeSectionCT(ct);
    ct.GetSectionByIndex(1)->SetKVP(120.0f);
    Array1D<std::pair<Filename, ErrorLog> > vLogs;
    ASSERT_TRUE(ct.Write(Filename(folder.Path() + "ct.dcs"), vLogs, DicosFile::enumLittleEndianExplicit));
    const std::string strOutput = RunPeer(std::string(ZORVA_PYTHON) + " " + PeerScript() + " check " + folder.Path() +
                                      "ct0000.dcs " + folder.Path() + "ct0001.dcs");
    const std::string strUID = "sop_instance=" + std::string(ct.GetSopInstanceUID().Get());
    const std::vector<std::string> vShared = {
        "shared=CTImageFrameTypeSequence", "shared=CTXRayDetailsSequence", "shared=PixelMeasuresSequence",
        "shared=PixelValueTransformationSequence", "shared=PlaneOrientationSequence"};
    std::vector<std::string> vSmall = {"frames=1", "size=4x4", strUID};
    vSmall.insert(vSmall.end(), vShared.begin(), vShared.end());
    vSmall.push_back("frame=0 position=-1\\-2\\0 macros=PlanePositionSequence");
    EXPECT_EQ(ModulesTest::SectionOf(strOutput, "file=" + folder.Path() + "ct0000.dcs", {"file="}), vSmall)
        << strOutput;

    // The KVPs differ: X-ray details per frame, the Z 30 section first.
    std::vector<std::string> vLarge = {"frames=5", "size=8x8", strUID};
    for (const std::string& strShared : vShared) {
        if (strShared != "shared=CTXRayDetailsSequence")
            vLarge.push_back(strShared);
    }
    const char* positions[] = {"30", "31", "32", "10", "11"};
    for (int f = 0; f < 5; ++f) {
        vLarge.push_back("frame=" + std::to_string(f) + " position=-1\\-2\\" + positions[f] +
                         " macros=CTXRayDetailsSequence,PlanePositionSequence");
        vLarge.push_back(f < 3 ? "kvp=120" : "kvp=140");
    }
    EXPECT_EQ(ModulesTest::SectionOf(strOutput, "file=" + folder.Path() + "ct0001.dcs", {"file="}), vLarge)
        << strOutput;
}

}  // namespace ct_peer_test
