// The common image description and the pixel spacing calibration macro against
// pydicom: what they write through DicosFile::Write reads there with the same VRs and
// values, and a data set pydicom writes reads back into equal objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/BasicPixelSpacingCalibrationMacro.h"
#include "modules/CommonImageDescription.h"

using namespace ZORVA;
using namespace ModulesTest;

namespace {

const char* const kDX = "1.2.840.10008.5.1.4.1.1.501.2.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.7.2";

// Both objects' attributes as they write them.
const std::vector<Elem>& Elements()
{
    static const std::vector<Elem> elements = {
        {0x0008, 0x9205, "CS", {"MIXED"}},
        {0x0008, 0x9206, "CS", {"DISTORTED"}},
        {0x0008, 0x9207, "CS", {"SURFACE_RENDER"}},
        {0x0028, 0x0030, "DS", {"5.000000e-01", "2"}},
        {0x0028, 0x0A02, "CS", {"GEOMETRY"}},
        {0x0028, 0x0A04, "LO", {"phantom"}},
    };
    return elements;
}

std::vector<Elem> ObjectElements()
{
    return {{0x0008, 0x0016, "UI", {kDX}}, {0x0008, 0x0018, "UI", {kInstance}}, {0x4010, 0x103A, "CS", {"V03"}}};
}

}  // namespace

TEST(ImageDescriptionPeer, PydicomReadsWhatTheObjectsWriteAndWritesWhatTheyRead)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    CommonImageDescription description;
    description.SetPixelPresentation(CommonImageDescription::enumPresentationMixed);
    description.SetVolumetricProperties(CommonImageDescription::enumPropertiesDistorted);
    description.SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueSurfaceRender);
    BasicPixelSpacingCalibrationMacro spacing;
    spacing.SetPixelSpacingCalibrationTypeGeometry();
    spacing.SetPixelSpacing(0.5f, 2.0f);
    spacing.SetPixelSpacingCalibrationDescription(DcsLongString("phantom"));

    const std::string strOurs = folder.Path() + "ours.dcs";
    {
        AttributeManager manager;
        Fill(manager, ObjectElements());
        ErrorLog log;
        ASSERT_TRUE(description.GetAttributes(manager, log));
        ASSERT_TRUE(spacing.GetAttributes(manager, log));
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetError(0));
    }

    std::vector<std::string> elements;
    for (const Elem& e : Join(Elements(), ObjectElements()))
        elements.push_back(JsonElement(e));
    const std::string strExplicit = folder.Path() + "peer_explicit.dcs";
    const std::string strImplicit = folder.Path() + "peer_implicit.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder,
                {ReadJob(strOurs), WriteJob(strExplicit, false, kDX, kInstance, elements),
                 WriteJob(strImplicit, true, kDX, kInstance, elements)},
                strAll);
    for (const Elem& e : Elements())
        EXPECT_TRUE(HasLine(out[0], PeerLine(e))) << PeerLine(e) << "\n" << strAll;

    for (const std::string& strPath : {strExplicit, strImplicit}) {
        SCOPED_TRACE(strPath);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(strPath), log, manager)) << strAll;
        CommonImageDescription descriptionBack;
        BasicPixelSpacingCalibrationMacro spacingBack;
        EXPECT_TRUE(descriptionBack.SetAttributes(manager, log));
        EXPECT_TRUE(spacingBack.SetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_TRUE(descriptionBack == description);
        EXPECT_TRUE(spacingBack == spacing);
        EXPECT_TRUE(spacingBack.IsValid(manager, log) && descriptionBack.IsValid(manager, log));
    }
}
