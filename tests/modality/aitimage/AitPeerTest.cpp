// The AIT3D and AIT2D image modules against pydicom: what the modules write through
// DicosFile::Write (explicit VR little endian) is read by pydicom with the expected
// VRs and values (Image Type, AIT Device Type, Pixel Intensity Relationship and Sign,
// VOI LUT, the AIT3D frame type), the AIT2D unsigned 16-bit pixels equal pydicom's
// pixel_array, and the data sets pydicom writes read back into equal modules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../ct/CtTestUtil.h"
#include "AitTestUtil.h"
#include "attributes/Attributes.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "modality/ait/AIT2DFunctionalGroupMacros.h"
#include "modality/ait/AIT2DImage.h"
#include "modality/ait/AIT3DImage.h"
#include "modality/ait/AIT3DImageFrameType.h"
#include "modules/PeerTree.h"
#include "modules/VoiLut.h"

using namespace ZORVA;
using namespace CtTest;
using namespace ModulesTest;

namespace {

const char* const kAIT3D = "1.2.840.10008.5.1.4.1.1.501.4";
const char* const kAIT2D = "1.2.840.10008.5.1.4.1.1.501.5";
const char* const kInstance3D = "1.2.826.0.1.3680043.2.1125.26.3";
const char* const kInstance2D = "1.2.826.0.1.3680043.2.1125.26.2";
const unsigned short kPixels[6] = {0, 1, 1000, 40000, 65535, 7};  // 2 rows of 3

std::vector<Node> PixelNodes(const char* pPhotometric)
{
    std::vector<std::string> values;
    for (unsigned short n : kPixels)
        values.push_back(std::to_string(n));
    return {Value(0x0028, 0x0002, "US", {"1"}),   Value(0x0028, 0x0004, "CS", {pPhotometric}),
            Value(0x0028, 0x0010, "US", {"2"}),   Value(0x0028, 0x0011, "US", {"3"}),
            Value(0x0028, 0x0100, "US", {"16"}),  Value(0x0028, 0x0101, "US", {"16"}),
            Value(0x0028, 0x0102, "US", {"15"}),  Value(0x0028, 0x0103, "US", {"0"}),
            Value(0x7FE0, 0x0010, "OW", values)};
}

std::vector<Node> Object3D()
{
    return {Value(0x0008, 0x0016, "UI", {kAIT3D}), Value(0x0008, 0x0018, "UI", {kInstance3D}),
            Value(0x4010, 0x103A, "CS", {"V03"})};
}

std::vector<Node> Object2D()
{
    return {Value(0x0008, 0x0016, "UI", {kAIT2D}), Value(0x0008, 0x0018, "UI", {kInstance2D}),
            Value(0x4010, 0x103A, "CS", {"V03"}), Value(0x0008, 0x0068, "CS", {"FOR PRESENTATION"})};
}

std::vector<Node> DataSet3D()
{
    std::vector<Node> nodes = Object3D();
    for (const Node& node : std::vector<Node>{
             Value(0x0008, 0x0008, "CS", {"ORIGINAL", "CNT_AMP", "VOLUME", "NONE"}),
             Value(0x0008, 0x002A, "DT", {"20261214061500"}),
             Value(0x0008, 0x0118, "CS", {"MACHINE"}),
             Value(0x0008, 0x2108, "CS", {"LHS"}),
             Value(0x0008, 0x9205, "CS", {"MONOCHROME"}),
             Value(0x0008, 0x9206, "CS", {"VOLUME"}),
             Value(0x0008, 0x9207, "CS", {"NONE"}),
             Value(0x0018, 0x9073, "FD", {"2.5"}),
             Value(0x0020, 0x0012, "IS", {"3"}),
             Value(0x0020, 0x4000, "LT", {"first scan"}),
             Value(0x2050, 0x0020, "CS", {"IDENTITY"}),
             Value(0x4010, 0x1070, "CS", {"THZ"}),
             Sequence(0x5200, 0x9229,
                      {{Sequence(0x0018, 0x9329,
                                 {{Value(0x0008, 0x9007, "CS", {"DERIVED", "", "VOLUME", "SUBTRACTION"}),
                                   Value(0x0008, 0x9205, "CS", {"MONOCHROME"}), Value(0x0008, 0x9206, "CS", {"VOLUME"}),
                                   Value(0x0008, 0x9207, "CS", {"NONE"})}})}})})
        nodes.push_back(node);
    for (const Node& node : PixelNodes("MONOCHROME2"))
        nodes.push_back(node);
    return nodes;
}

std::vector<Node> DataSet2D()
{
    std::vector<Node> nodes = Object2D();
    for (const Node& node : std::vector<Node>{
             Value(0x0008, 0x0008, "CS", {"DERIVED", "CNT_CPX_AMP"}),
             Value(0x0008, 0x0023, "DA", {"20261214"}),
             Value(0x0008, 0x0033, "TM", {"061500"}),
             Value(0x0008, 0x0118, "CS", {"MACHINE"}),
             Value(0x0008, 0x2108, "CS", {"LHS"}),
             Value(0x0008, 0x9206, "CS", {"VOLUME"}),
             Value(0x0018, 0x1400, "LO", {"denoised"}),
             Sequence(0x0020, 0x9113, {{Value(0x0020, 0x0032, "DS", {"-120.5", "64", "0"})}}),
             Sequence(0x0020, 0x9116, {{Value(0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"})}}),
             Value(0x0020, 0x0013, "IS", {"7"}),
             Value(0x0028, 0x0301, "CS", {"NO"}),
             Value(0x0028, 0x1040, "CS", {"LOG"}),
             Value(0x0028, 0x1041, "SS", {"-1"}),
             Value(0x0028, 0x1050, "DS", {"40"}),
             Value(0x0028, 0x1051, "DS", {"400"}),
             Value(0x0028, 0x2110, "CS", {"00"}),
             Sequence(0x0028, 0x9110, {{Value(0x0018, 0x0050, "DS", {"1.25"}), Value(0x0028, 0x0030, "DS", {"0.5", "0.5"})}}),
             Value(0x0050, 0x0004, "CS", {"YES"}),
             Value(0x4010, 0x1070, "CS", {"HD_ACTIVE_MMW"}),
             Value(0x4010, 0x107E, "DS", {"0", "0", "-1", "1", "0", "0"})})
        nodes.push_back(node);
    for (const Node& node : PixelNodes("MONOCHROME1"))
        nodes.push_back(node);
    return nodes;
}

struct Modules3D {
    AIT3DTypes::AIT3DImage image;
    AIT3DTypes::AIT3DImageFrameType frameType;

    bool Read(AttributeManager& manager, ErrorLog& log)
    {
        AttributeManager* pGroup = Item(manager, 0x5200, 0x9229);
        const bool bImage = image.SetAttributes(manager, log);
        return pGroup && frameType.SetAttributes(*pGroup, log) && bImage;
    }
    bool Write(AttributeManager& manager, ErrorLog& log)
    {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(Tag(0x5200, 0x9229), pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(1, &manager))
            return false;
        const bool bImage = image.GetAttributes(manager, log);
        return frameType.GetAttributes(*(*pSequence)[0], log) && bImage;
    }
    bool operator==(const Modules3D& o) const { return image == o.image && frameType == o.frameType; }
};

struct Modules2D {
    AIT2DTypes::AIT2DImage image;
    AIT2DTypes::AIT2DFunctionalGroupMacros macros;

    bool Read(AttributeManager& manager, ErrorLog& log)
    {
        const bool bImage = image.SetAttributes(manager, log);
        return macros.SetAttributes(manager, log) && bImage;
    }
    bool Write(AttributeManager& manager, ErrorLog& log)
    {
        const bool bImage = image.GetAttributes(manager, log);
        return macros.GetAttributes(manager, log) && bImage;
    }
    bool operator==(const Modules2D& o) const { return image == o.image && macros == o.macros; }
};

std::string PixelsJob(const std::string& strPath)
{
    return "{\"op\": \"pixels\", \"path\": " + JsonText(strPath) + "}";
}

}  // namespace

TEST(AitPeer, PydicomReadsWhatTheModulesWriteAndTheModulesReadWhatPydicomWrites)
{
    if (!PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // The modules read the data sets cleanly.
    AttributeManager source3D;
    FillTree(source3D, DataSet3D(), 3, 2);
    Modules3D modules3D;
    ErrorLog log;
    ASSERT_TRUE(modules3D.Read(source3D, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(modules3D.image.IsValid(source3D, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(modules3D.frameType.IsValid(*Item(source3D, 0x5200, 0x9229), log)) << Text(log.GetErrorLog());
    AttributeManager source2D;
    FillTree(source2D, DataSet2D(), 3, 2);
    Modules2D modules2D;
    ASSERT_TRUE(modules2D.Read(source2D, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(modules2D.image.IsValid(source2D, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(modules2D.macros.IsValid(source2D, log)) << Text(log.GetErrorLog());
    ASSERT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());

    // Written through DicosFile::Write.
    const std::string strOurs3D = folder.Path() + "ours3d.dcs";
    const std::string strOurs2D = folder.Path() + "ours2d.dcs";
    {
        AttributeManager manager;
        FillTree(manager, Object3D(), 3, 2);
        ASSERT_TRUE(modules3D.Write(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs3D), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
    }
    {
        AttributeManager manager;
        FillTree(manager, Object2D(), 3, 2);
        ASSERT_TRUE(modules2D.Write(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs2D), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
    }

    const std::string strPeer3D = folder.Path() + "peer3d.dcs";
    const std::string strPeer2D = folder.Path() + "peer2d.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder,
                {ReadJob(strOurs3D), ReadJob(strOurs2D), PixelsJob(strOurs2D),
                 WriteJob(strPeer3D, false, kAIT3D, kInstance3D, JsonTree(DataSet3D())),
                 WriteJob(strPeer2D, false, kAIT2D, kInstance2D, JsonTree(DataSet2D())), PixelsJob(strPeer2D)},
                strAll, "tests/modality/aitimage/ait_peer.py");
    ASSERT_EQ(out.size(), 6u);

    // pydicom reads our files with the VRs and values of the data sets.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "AIT3D" : "AIT2D");
        ASSERT_FALSE(out[i].empty()) << strAll;
        EXPECT_EQ(out[i][0], "transfer_syntax=1.2.840.10008.1.2.1") << strAll;
        std::vector<std::string> expected;
        PeerLines(i == 0 ? DataSet3D() : DataSet2D(), "", expected);
        for (const std::string& line : expected) {
            if (i == 1 && line == "00089206 CS VOLUME")
                continue;  // read by the pixel measures; no AIT2D module writes it
            EXPECT_TRUE(HasLine(out[i], line)) << line << "\n" << strAll;
        }
    }
    EXPECT_TRUE(HasLine(out[0], "40101070 CS THZ")) << strAll;
    EXPECT_TRUE(HasLine(out[1], "00281041 SS -1")) << strAll;
    EXPECT_TRUE(HasLine(out[1], "00281050 DS 40")) << strAll;
    EXPECT_TRUE(HasLine(out[1], "00080008 CS DERIVED\\CNT_CPX_AMP")) << strAll;
    // The AIT2D pixels as pydicom decodes them.
    const std::vector<std::string> kPixelLines = {"shape=2,3", "dtype=uint16", "pixels=0,1,1000,40000,65535,7"};
    EXPECT_EQ(out[2], kPixelLines) << strAll;
    EXPECT_EQ(out[5], kPixelLines) << strAll;

    // pydicom's files read back into equal modules.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "AIT3D" : "AIT2D");
        AttributeManager back;
        ErrorLog readLog;
        ASSERT_TRUE(DicosFile::Read(Filename(i == 0 ? strPeer3D : strPeer2D), readLog, back))
            << Text(readLog.GetErrorLog()) << strAll;
        if (i == 0) {
            Modules3D modulesBack;
            EXPECT_TRUE(modulesBack.Read(back, readLog)) << Text(readLog.GetErrorLog());
            EXPECT_TRUE(modulesBack == modules3D);
            EXPECT_EQ(modulesBack.image.GetAITDeviceType(), AIT3DTypes::AIT3DImage::enumTHZ);
            EXPECT_EQ(modulesBack.frameType.GetDerivedPixelContrast(), AIT3DTypes::AIT3DImage::enumSubtraction);
            EXPECT_EQ(modulesBack.frameType.GetImageCharacteristics(), enumEmptyAITImageCharacteristics);
        } else {
            Modules2D modulesBack;
            EXPECT_TRUE(modulesBack.Read(back, readLog)) << Text(readLog.GetErrorLog());
            EXPECT_TRUE(modulesBack == modules2D);
            EXPECT_EQ(modulesBack.image.GetAITDeviceType(), AIT2DTypes::AIT2DImage::enumHDActiveMMW);
            EXPECT_EQ(modulesBack.image.GetPixelIntensityRelationship(), AIT2DTypes::AIT2DImage::enumLog);
            EXPECT_EQ(modulesBack.image.GetPixelIntensityRelationshipSign(), AIT2DTypes::AIT2DImage::enumMinusOne);
            float fCenter = 0, fWidth = 0;
            EXPECT_TRUE(modulesBack.image.GetVoiLut()->GetWindowCenterAndWidth(fCenter, fWidth));
            EXPECT_EQ(fWidth, 400.0f);
            Array2D<unsigned short> pixels;
            ASSERT_TRUE(modulesBack.image.GetPixelData(pixels));
            ASSERT_EQ(pixels.GetWidth(), 3u);
            ASSERT_EQ(pixels.GetHeight(), 2u);
            for (int n = 0; n < 6; ++n)
                EXPECT_EQ(pixels.GetBuffer()[n], kPixels[n]) << n;
        }
        EXPECT_EQ(Errors(readLog), std::vector<std::string>());
    }
}
