// pydicom and dcmdump as the independent peers of the aggregates: for each kind, a
// file written by the toolkit is re-encoded by pydicom (implicit VR, with a private
// block added); that pydicom-made file is read from a file, a memory file and a
// buffer, written back, and the written file is read by pydicom and dcmdump with
// the expected SOP Class UID and the modules' attributes. One pydicom run makes
// the files, one checks them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AIT3DModuleTestUtil.h"
#include "AggregateTestUtil.h"
#include "CTModuleTestUtil.h"
#include "FrameIndexTestUtil.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"
#include "dicosfile/DicosFile.h"
#include "modules/PeerUtil.h"

using namespace AggregateTest;

namespace {

std::string Script() { return std::string(ZORVA_SOURCE_DIR) + "/tests/modality/aggregates/aggregates_peer.py"; }

// Reads the pydicom-made file in the three ways; each must equal the expected
// aggregate, and the unread-attributes form keeps the private block.
template <class Aggregate>
void ReadThreeWays(const std::string& strMade, const Aggregate& expected)
{
    ErrorLog log;
    Aggregate fromFile;
    AttributeManager unread;
    EXPECT_TRUE(ReadFrom(fromFile, Filename(strMade), log, unread)) << Text(log.GetErrorLog());
    EXPECT_EQ(fromFile, expected);
    EXPECT_TRUE(unread.HasAttribute(Tag(0x0009, 0x1001)));

    const std::vector<unsigned char> bytes = Bytes(strMade);
    Aggregate fromMemory;
    MemoryFile memfile;
    memfile.OpenReadingWriting(std::string());
    memfile.Write(bytes.data(), bytes.size());
    memfile.SeekToBeginning();
    EXPECT_TRUE(ReadFrom(fromMemory, memfile, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(fromMemory, expected);

    Aggregate fromBuffer;
    MemoryBuffer buffer;
    buffer.GrowTo(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.GetData());
    EXPECT_TRUE(ReadFrom(fromBuffer, buffer, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(fromBuffer, expected);
}

// The file pydicom indexed: read into the aggregate with the peer's dimension
// organization and the index value of every frame, checked and written back; the
// written file reads back equal.
template <class Aggregate>
void ReadIndexed(const std::string& strMade, const std::string& strBack)
{
    ErrorLog log;
    Aggregate indexed;
    ASSERT_TRUE(ReadFrom(indexed, Filename(strMade), log)) << Text(log.GetErrorLog());
    ASSERT_NE(indexed.GetMultiframeDimension(), nullptr);
    EXPECT_EQ(*indexed.GetMultiframeDimension(), PeerDimension());
    EXPECT_EQ(IndexValuesOf(indexed), (std::vector<std::string>{"1", "2", "3"}));
    const auto& frames = indexed.GetMultiframeFunctionalGroups().GetPerFrameFunctionalGroups();
    for (uint32_t f = 0; f < frames.GetSize(); ++f) {
        ASSERT_NE(frames[f].GetFrameContent(), nullptr);
        EXPECT_TRUE(*frames[f].GetFrameContent() == IndexedContent(f, 1)) << f;
    }
    EXPECT_TRUE(indexed.Validate(log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(indexed.Write(Filename(strBack), DicosFile::enumLittleEndianImplicit, log)) << Text(log.GetErrorLog());
    Aggregate back;
    ASSERT_TRUE(ReadFrom(back, Filename(strBack), log)) << Text(log.GetErrorLog());
    EXPECT_EQ(back, indexed);
}

struct Kind {
    std::string strName;
    std::string strSopClass;
    std::vector<std::string> tags;  // top-level attributes of the kind's modules, "GGGGEEEE VR"
};

}  // namespace

TEST(AggregatePeer, PydicomMadeFilesReadAndWrittenBack)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not available";
    ModulesTest::PeerFolder folder;
    const std::vector<std::string> common = {"00100020 LO", "00200010 SH", "0020000D UI", "00080070 LO",
                                             "00080018 UI", "4010103A CS", "00080012 DA"};
    std::vector<Kind> kinds = {
        {"qr", kQR, {"00080060 CS", "0020000E UI", "4010107C CS", "40101071 SQ", "00200013 IS"}},
        {"tdr", kTDR, {"00080060 CS", "00200052 UI", "00080023 DA", "40101027 CS", "4010102B DT"}},
        {"dx", kDXProcessing, {"00080060 CS", "00080068 CS", "00280100 US", "00187004 CS", "00180060 DS",
                               "00188151 DS", "7FE00010 OB"}},
        {"ait2d", kAIT2D, {"00080060 CS", "40101070 CS", "00281050 DS", "4010107C CS", "7FE00010 OW"}},
        {"ait3d", kAIT3D, {"00080060 CS", "00200052 UI", "00201040 LO", "40101070 CS", "00280008 US",
                           "52009229 SQ", "52009230 SQ", "00209221 SQ", "00209222 SQ", "40101039 CS",
                           "7FE00010 OB"}},
        {"ct", kCTRaw, {"00080060 CS", "40100012 CS", "00200052 UI", "00080008 CS", "00189073 FD", "00280008 US",
                        "52009229 SQ", "52009230 SQ", "00209221 SQ", "00209222 SQ", "40101039 CS", "43000902 FL",
                        "7FE00010 OB"}},
    };

    // The sources, written by the toolkit.
    ErrorLog log;
    QRModule qr = ValidQR();
    TDRModule tdr = ValidTDR();
    DXModule dx = ValidDX();
    AIT2DModule ait2d = ValidAIT2D();
    AIT3DModule ait3d = ValidAIT3DWithOptional();
    ASSERT_TRUE(ait3d.Write(Filename(folder.Path() + "ait3d_src.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    CTModule ct = ValidCT(CTTypes::CTSeries::enumSDI);
    ct.SetTipImage(Tip("peer library"));
    ct.SetMultiframeDimension(Dimension());
    ASSERT_TRUE(ct.Write(Filename(folder.Path() + "ct_src.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    ASSERT_TRUE(ait2d.Write(Filename(folder.Path() + "ait2d_src.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    ASSERT_TRUE(dx.Write(Filename(folder.Path() + "dx_src.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    ASSERT_TRUE(qr.Write(Filename(folder.Path() + "qr_src.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    ASSERT_TRUE(tdr.Write(Filename(folder.Path() + "tdr_src.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());

    int nStatus = 0;
    std::string strMake = std::string(ZORVA_PYTHON) + " " + Script() + " make";
    for (const Kind& k : kinds)
        strMake += " " + folder.Path() + k.strName + "_src.dcs " + folder.Path() + k.strName + "_made.dcs";
    const std::string strMadeOutput = ModulesTest::RunCommand(strMake, nStatus);
    ASSERT_EQ(nStatus, 0) << strMadeOutput;

    // Read the pydicom-made files three ways and write them back.
    ReadThreeWays(folder.Path() + "qr_made.dcs", qr);
    ReadThreeWays(folder.Path() + "tdr_made.dcs", tdr);
    ReadThreeWays(folder.Path() + "dx_made.dcs", dx);
    ReadThreeWays(folder.Path() + "ait2d_made.dcs", ait2d);
    ReadThreeWays(folder.Path() + "ait3d_made.dcs", ait3d);
    AIT3DModule ait3dBack;
    ASSERT_TRUE(ReadFrom(ait3dBack, Filename(folder.Path() + "ait3d_made.dcs"), log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(ait3dBack.Write(Filename(folder.Path() + "ait3d_back.dcs"), DicosFile::enumLosslessRLE, log))
        << Text(log.GetErrorLog());
    ReadThreeWays(folder.Path() + "ct_made.dcs", ct);
    CTModule ctBack;
    ASSERT_TRUE(ReadFrom(ctBack, Filename(folder.Path() + "ct_made.dcs"), log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(ctBack.Write(Filename(folder.Path() + "ct_back.dcs"), DicosFile::enumLosslessJPEG, log))
        << Text(log.GetErrorLog());
    AIT2DModule ait2dBack;
    ASSERT_TRUE(ReadFrom(ait2dBack, Filename(folder.Path() + "ait2d_made.dcs"), log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(ait2dBack.Write(Filename(folder.Path() + "ait2d_back.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    DXModule dxBack;
    ASSERT_TRUE(ReadFrom(dxBack, Filename(folder.Path() + "dx_made.dcs"), log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(dxBack.Write(Filename(folder.Path() + "dx_back.dcs"), DicosFile::enumLosslessRLE, log))
        << Text(log.GetErrorLog());
    QRModule qrBack;
    TDRModule tdrBack;
    ASSERT_TRUE(ReadFrom(qrBack, Filename(folder.Path() + "qr_made.dcs"), log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(ReadFrom(tdrBack, Filename(folder.Path() + "tdr_made.dcs"), log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(qrBack.Write(Filename(folder.Path() + "qr_back.dcs"), DicosFile::enumLittleEndianImplicit, log))
        << Text(log.GetErrorLog());
    ASSERT_TRUE(tdrBack.Write(Filename(folder.Path() + "tdr_back.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());

    std::string strCheck = std::string(ZORVA_PYTHON) + " " + Script() + " check";
    for (const Kind& k : kinds)
        strCheck += " " + folder.Path() + k.strName + "_back.dcs";
    const std::string strOutput = ModulesTest::RunCommand(strCheck, nStatus);
    ASSERT_EQ(nStatus, 0) << strOutput;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.strName);
        const std::vector<std::string> lines =
            ModulesTest::SectionOf(strOutput, "file=" + folder.Path() + k.strName + "_back.dcs", {"file="});
        EXPECT_TRUE(ModulesTest::HasLine(lines, "sop_class=" + k.strSopClass)) << strOutput;
        EXPECT_TRUE(ModulesTest::HasLine(lines, "dcmdump=0")) << strOutput;
        bool bDumpedSopClass = false;
        for (const std::string& line : lines)
            bDumpedSopClass = bDumpedSopClass ||
                              (line.rfind("dcmdump_sop=", 0) == 0 && line.find(k.strSopClass) != std::string::npos);
        EXPECT_TRUE(bDumpedSopClass) << strOutput;
        EXPECT_FALSE(Contains(lines, "pydicom_error=")) << strOutput;
        for (const std::string& tag : common)
            EXPECT_TRUE(ModulesTest::HasLine(lines, "tag=" + tag)) << tag << "\n" << strOutput;
        for (const std::string& tag : k.tags)
            EXPECT_TRUE(ModulesTest::HasLine(lines, "tag=" + tag)) << tag << "\n" << strOutput;
        // The private block was read by no module and is not written back.
        EXPECT_FALSE(ModulesTest::HasLine(lines, "tag=00091001 LO")) << strOutput;
    }
}

// pydicom gives a toolkit-made CT and AIT3D a dimension organization at the data set's
// top level and index values in every frame's Frame Content item; the toolkit reads
// them, writes them back, and pydicom finds the same layout in what it wrote.
TEST(AggregatePeer, DimensionIndexValuesPydicomWrote)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not available";
    ModulesTest::PeerFolder folder;
    ErrorLog log;
    CTModule ct = ValidCT(CTTypes::CTSeries::enumSDI);
    ASSERT_TRUE(ct.Write(Filename(folder.Path() + "ct_plain.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());
    AIT3DModule ait3d = ValidAIT3D();
    ASSERT_TRUE(ait3d.Write(Filename(folder.Path() + "ait3d_plain.dcs"), DicosFile::enumLittleEndianExplicit, log))
        << Text(log.GetErrorLog());

    int nStatus = 0;
    std::string strMake = std::string(ZORVA_PYTHON) + " " + Script() + " index";
    for (const char* pName : {"ct", "ait3d"})
        strMake += " " + folder.Path() + pName + "_plain.dcs " + folder.Path() + pName + "_indexed.dcs";
    const std::string strMadeOutput = ModulesTest::RunCommand(strMake, nStatus);
    ASSERT_EQ(nStatus, 0) << strMadeOutput;

    {
        SCOPED_TRACE("ct");
        ReadIndexed<CTModule>(folder.Path() + "ct_indexed.dcs", folder.Path() + "ct_back.dcs");
    }
    {
        SCOPED_TRACE("ait3d");
        ReadIndexed<AIT3DModule>(folder.Path() + "ait3d_indexed.dcs", folder.Path() + "ait3d_back.dcs");
    }

    std::string strCheck = std::string(ZORVA_PYTHON) + " " + Script() + " indices";
    for (const char* pName : {"ct", "ait3d"})
        strCheck += " " + folder.Path() + pName + "_back.dcs";
    const std::string strOutput = ModulesTest::RunCommand(strCheck, nStatus);
    ASSERT_EQ(nStatus, 0) << strOutput;
    for (const char* pName : {"ct", "ait3d"}) {
        SCOPED_TRACE(pName);
        const std::vector<std::string> lines =
            ModulesTest::SectionOf(strOutput, "file=" + folder.Path() + pName + "_back.dcs", {"file="});
        EXPECT_TRUE(ModulesTest::HasLine(lines, "dimensions=1")) << strOutput;
        EXPECT_TRUE(ModulesTest::HasLine(lines, std::string("organization=") + kPeerOrganization)) << strOutput;
        for (const char* pFrame : {"frame=1 values=1", "frame=2 values=2", "frame=3 values=3"})
            EXPECT_TRUE(ModulesTest::HasLine(lines, pFrame)) << pFrame << "\n" << strOutput;
    }
}
