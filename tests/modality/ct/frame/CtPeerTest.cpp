// The CT series, the CT image and the frame macros of a functional group item against
// independent peers: what the modules write through DicosFile::Write (explicit VR little endian)
// is read by pydicom with the expected nesting, VRs and values and parsed by dcmdump;
// a data set pydicom writes reads back into equal modules with the same values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "FrameTestUtil.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "attributes/Attributes.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "modality/ct/CTImage.h"
#include "modules/IconImage.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTSeries.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/CodeSequence.h"
#include "modules/PeerTree.h"

using namespace ZORVA;
using namespace CtTest;
using namespace ModulesTest;

namespace {

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.25.7";

std::vector<Node> ObjectNodes()
{
    return {Value(0x0008, 0x0016, "UI", {kCT}), Value(0x0008, 0x0018, "UI", {kInstance}),
            Value(0x4010, 0x103A, "CS", {"V03"})};
}

std::vector<Node> SeriesNodes()
{
    return {Value(0x0020, 0x000E, "UI", {"1.2.826.0.1.3680043.2.1125.25.8"}),
            Value(0x0008, 0x0021, "DA", {"20261214"}),
            Value(0x0008, 0x0031, "TM", {"061500"}),
            Value(0x0008, 0x0060, "CS", {"CT"}),
            Value(0x4010, 0x1044, "CS", {"SUCCESSFUL"}),
            Value(0x4010, 0x0012, "CS", {"SDI"})};
}

// A scan reference with one series and one instance.
std::vector<Node> ReferenceNodes(const char* pScan)
{
    return {Value(0x0020, 0x000D, "UI", {pScan}),
            Sequence(0x0008, 0x1115,
                     {{Value(0x0008, 0x0054, "AE", {"ARCHIVE"}),
                       Value(0x0020, 0x000E, "UI", {"1.2.826.0.1.3680043.2.1125.25.32"}),
                       Sequence(0x0008, 0x1199,
                                {{Value(0x0008, 0x1150, "UI", {kCT}),
                                  Value(0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.25.31"})}})}})};
}

// The CT image: pixel module, image common values and CT values.
std::vector<Node> ImageNodes()
{
    return {Value(0x0008, 0x0008, "CS", {"ORIGINAL", "BASIS_MATERIAL_1", "VOLUME", "NONE"}),
            Value(0x0008, 0x002A, "DT", {"20261214061500"}),
            Value(0x0008, 0x0118, "CS", {"MACHINE"}),
            Value(0x0008, 0x2108, "CS", {"LHS"}),
            Value(0x0008, 0x9205, "CS", {"MONOCHROME"}),
            Value(0x0008, 0x9206, "CS", {"VOLUME"}),
            Value(0x0008, 0x9207, "CS", {"NONE"}),
            Sequence(0x0008, 0x9121, {ReferenceNodes("1.2.826.0.1.3680043.2.1125.25.41")}),
            Sequence(0x0008, 0x9154,
                     {ReferenceNodes("1.2.826.0.1.3680043.2.1125.25.42"),
                      ReferenceNodes("1.2.826.0.1.3680043.2.1125.25.43")}),
            Value(0x0018, 0x9073, "FD", {"2.5"}),
            Value(0x0020, 0x0012, "IS", {"3"}),
            Value(0x0020, 0x4000, "LT", {"first scan"}),
            Value(0x0028, 0x0002, "US", {"1"}),
            Value(0x0028, 0x0004, "CS", {"MONOCHROME2"}),
            Value(0x0028, 0x0010, "US", {"2"}),
            Value(0x0028, 0x0011, "US", {"2"}),
            Value(0x0028, 0x0100, "US", {"16"}),
            Value(0x0028, 0x0101, "US", {"16"}),
            Value(0x0028, 0x0102, "US", {"15"}),
            Value(0x0028, 0x0103, "US", {"0"}),
            Value(0x0028, 0x0301, "CS", {"NO"}),
            Value(0x2050, 0x0020, "CS", {"IDENTITY"}),
            Sequence(0x0088, 0x0200,
                     {{Sequence(0x0088, 0x0200,
                                {{Value(0x0028, 0x0002, "US", {"1"}), Value(0x0028, 0x0004, "CS", {"MONOCHROME2"}),
                                  Value(0x0028, 0x0010, "US", {"2"}), Value(0x0028, 0x0011, "US", {"2"}),
                                  Value(0x0028, 0x0100, "US", {"8"}), Value(0x0028, 0x0101, "US", {"8"}),
                                  Value(0x0028, 0x0102, "US", {"7"}), Value(0x0028, 0x0103, "US", {"0"}),
                                  Value(0x7FE0, 0x0010, "OB", {"1", "2", "3", "4"})}})}}),
            Sequence(0x4010, 0x1045,
                     {{Value(0x0008, 0x0100, "SH", {"113102"}), Value(0x0008, 0x0102, "SH", {"DCM"}),
                       Value(0x0008, 0x0104, "LO", {"Bone"})}}),
            Value(0x7FE0, 0x0010, "OW", {"100", "200", "300", "400"})};
}

// The functional group item with the X-ray details, the rescale and the frame type.
std::vector<Node> GroupNodes()
{
    return {
        Sequence(0x0018, 0x9325,
                 {{Value(0x0018, 0x0060, "DS", {"120"}), Value(0x0018, 0x1160, "SH", {"WEDGE"}),
                   Value(0x0018, 0x1190, "DS", {"0.5", "1.2"}), Value(0x0018, 0x7050, "CS", {"ALUMINUM", "COPPER"})}}),
        Sequence(0x0018, 0x9329,
                 {{Value(0x0008, 0x9007, "CS", {"ORIGINAL", "BASIS_MATERIAL_1", "VOLUME", "NONE"}),
                   Value(0x0008, 0x9205, "CS", {"MONOCHROME"}), Value(0x0008, 0x9206, "CS", {"VOLUME"}),
                   Value(0x0008, 0x9207, "CS", {"NONE"}),
                   Sequence(0x4010, 0x1045,
                            {{Value(0x0008, 0x0100, "SH", {"113101"}), Value(0x0008, 0x0102, "SH", {"DCM"}),
                              Value(0x0008, 0x0104, "LO", {"Water"})}})}}),
        Sequence(0x0028, 0x9145,
                 {{Value(0x0028, 0x1052, "DS", {"-1024"}), Value(0x0028, 0x1053, "DS", {"1"}),
                   Value(0x0028, 0x1054, "LO", {"HU"})}}),
    };
}

std::vector<Node> DataSet()
{
    std::vector<Node> nodes = ObjectNodes();
    for (const Node& node : SeriesNodes())
        nodes.push_back(node);
    for (const Node& node : ImageNodes())
        nodes.push_back(node);
    nodes.push_back(Sequence(0x5200, 0x9229, {GroupNodes()}));
    return nodes;
}

// The modules of one data set.
struct Modules {
    CTTypes::CTSeries series;
    CTTypes::CTImage image;
    CTTypes::CTXRayDetails xray;
    CTTypes::CTPixelValueTransformation rescale;
    CTTypes::CTImageFrameType frameType;

    bool Read(AttributeManager& manager, ErrorLog& log)
    {
        AttributeManager* pGroup = Item(manager, 0x5200, 0x9229);
        if (!pGroup)
            return false;
        const bool bSeries = series.SetAttributes(manager, log);
        const bool bImage = image.SetAttributes(manager, log);
        const bool bXRay = xray.SetAttributes(*pGroup, log);
        const bool bRescale = rescale.SetAttributes(*pGroup, log);
        const bool bFrameType = frameType.SetAttributes(*pGroup, log);
        return bSeries && bImage && bXRay && bRescale && bFrameType;
    }

    bool Write(AttributeManager& manager, ErrorLog& log)
    {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(Tag(0x5200, 0x9229), pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(1, &manager))
            return false;
        AttributeManager& group = *(*pSequence)[0];
        const bool bSeries = series.GetAttributes(manager, log);
        const bool bImage = image.GetAttributes(manager, log);
        const bool bXRay = xray.GetAttributes(group, log);
        const bool bRescale = rescale.GetAttributes(group, log);
        const bool bFrameType = frameType.GetAttributes(group, log);
        return bSeries && bImage && bXRay && bRescale && bFrameType;
    }

    bool operator==(const Modules& other) const
    {
        return series == other.series && image == other.image && xray == other.xray && rescale == other.rescale &&
               frameType == other.frameType;
    }
};

}  // namespace

TEST(CtPeer, PydicomAndDcmdumpReadWhatTheModulesWriteAndTheModulesReadWhatPydicomWrites)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    AttributeManager source;
    FillTree(source, DataSet());
    Modules modules;
    ErrorLog log;
    ASSERT_TRUE(modules.Read(source, log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(modules.series.IsValid(source, log));
    ASSERT_TRUE(modules.image.IsValid(source, log)) << Text(log.GetErrorLog());
    AttributeManager* pSourceGroup = Item(source, 0x5200, 0x9229);
    ASSERT_TRUE(modules.xray.IsValid(*pSourceGroup, log));
    ASSERT_TRUE(modules.rescale.IsValid(*pSourceGroup, log));
    ASSERT_TRUE(modules.frameType.IsValid(*pSourceGroup, log));
    ASSERT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());

    const std::string strOurs = folder.Path() + "ours.dcs";
    {
        AttributeManager manager;
        FillTree(manager, ObjectNodes());
        ASSERT_TRUE(modules.Write(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
    }

    const std::string strPeer = folder.Path() + "peer.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder, {ReadJob(strOurs), WriteJob(strPeer, false, kCT, kInstance, JsonTree(DataSet()))}, strAll,
                "tests/modality/ct/frame/ct_peer.py");
    ASSERT_EQ(out.size(), 2u);

    // pydicom reads our file with the nesting, VRs and values of the data set.
    ASSERT_FALSE(out[0].empty()) << strAll;
    EXPECT_EQ(out[0][0], "transfer_syntax=1.2.840.10008.1.2.1") << strAll;
    EXPECT_TRUE(HasLine(out[0], "7FE00010 OW b'd\\x00\\xc8\\x00,\\x01\\x90\\x01'")) << strAll;
    EXPECT_TRUE(HasLine(out[0], "00880200/0/00880200/0/7FE00010 OB b'\\x01\\x02\\x03\\x04'")) << strAll;
    std::vector<std::string> expected;
    PeerLines(DataSet(), "", expected);
    for (const std::string& line : expected)
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;

    // dcmdump parses it too.
    int nStatus = 0;
    const std::string strDump = RunCommand("dcmdump " + strOurs, nStatus);
    EXPECT_EQ(nStatus, 0) << strDump;
    EXPECT_NE(strDump.find("(0008,9007) CS [ORIGINAL\\BASIS_MATERIAL_1\\VOLUME\\NONE]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("(0018,1190) DS [0.5\\1.2]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("(0028,1054) LO [HU]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("(4010,0012) CS [SDI]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("(0008,0008) CS [ORIGINAL\\BASIS_MATERIAL_1\\VOLUME\\NONE]"), std::string::npos) << strDump;
    EXPECT_NE(strDump.find("(0008,1155) UI [1.2.826.0.1.3680043.2.1125.25.31]"), std::string::npos) << strDump;
    EXPECT_EQ(strDump.find("E: "), std::string::npos) << strDump;

    // pydicom's file reads back into equal modules.
    AttributeManager back;
    ErrorLog readLog;
    ASSERT_TRUE(DicosFile::Read(Filename(strPeer), readLog, back)) << Text(readLog.GetErrorLog()) << strAll;
    Modules modulesBack;
    EXPECT_TRUE(modulesBack.Read(back, readLog));
    EXPECT_EQ(Errors(readLog), std::vector<std::string>());
    EXPECT_TRUE(modulesBack == modules);
    EXPECT_EQ(modulesBack.series.GetDataType(), CTTypes::CTSeries::enumSDI);
    EXPECT_FLOAT_EQ(modulesBack.xray.GetKVP(), 120.0f);
    EXPECT_TRUE(modulesBack.xray.HasTwoFocalSpotSizes());
    EXPECT_EQ(modulesBack.rescale.GetRescaleIntercept(), -1024.0f);
    CTTypes::CTImage::PIXEL_DATA_CHARACTERISTICS n1;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2;
    CTTypes::CTImage::IMAGE_FLAVOR n3;
    CTTypes::CTImage::DERIVED_PIXEL_CONTRAST n4;
    ASSERT_TRUE(modulesBack.frameType.GetFrameType(n1, n2, n3, n4));
    EXPECT_EQ(n1, CTTypes::CTImage::enumOriginal);
    EXPECT_EQ(n2, ImageCharacteristics::enumBasisMaterial_1);
    EXPECT_EQ(n3, CTTypes::CTImage::enumVolume);
    EXPECT_EQ(n4, CTTypes::CTImage::enumNone);
    ASSERT_TRUE(modulesBack.frameType.GetBasisMaterialsCodeSequence());
    EXPECT_EQ(Text(modulesBack.frameType.GetBasisMaterialsCodeSequence()->GetCodeMeaning()), "Water");
    EXPECT_EQ(Text(modulesBack.image.GetBasisMaterialsCodeSequence()->GetCodeMeaning()), "Bone");
    EXPECT_EQ(modulesBack.image.GetSourceImageEvidenceSequence().GetSize(), 2u);
    EXPECT_EQ(modulesBack.image.GetAcquisitionNumber(), 3);
    EXPECT_EQ(modulesBack.image.GetAcquisitionDuration(), 2.5);
    ASSERT_TRUE(modulesBack.image.GetIconImage());
    EXPECT_EQ(modulesBack.image.GetIconImage()->GetRows(), 2);
}
