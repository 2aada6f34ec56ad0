// The CT and AIT3D functional groups against pydicom: a multi-frame CT that pydicom
// writes (shared pixel measures, orientation, rescale and X-ray details; per-frame plane
// position and frame type) and a similar AIT3D (shared pixel measures, AIT plane
// orientation and intensity LUT; per-frame position and frame type) read into the groups
// with the same values, and what the groups write through DicosFile::Write is read by
// pydicom with the same shared and per-frame split. All pydicom work of the program runs
// in one batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CtfgTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modality/ait/AIT3DImageFrameType.h"
#include "modality/ait/AIT3DMultiframeFunctionalGroups.h"
#include "modality/ct/CTImageFrameType.h"
#include "modality/ct/CTMultiframeFunctionalGroups.h"
#include "modality/ct/CTPixelValueTransformation.h"
#include "modality/ct/CTXRayDetails.h"
#include "modules/AitPlaneOrientation.h"
#include "modules/CommonImageDescription.h"
#include "modules/PixelIntensityRelationshipLutSequence.h"
#include "modules/PeerUtil.h"
#include "modules/PixelMeasurement.h"
#include "modules/PlaneOrientation.h"
#include "modules/PlanePosition.h"

using namespace ZORVA;
using namespace CtfgTest;
using namespace ModulesTest;

namespace {

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.27.1";
const char* const kAIT3D = "1.2.840.10008.5.1.4.1.1.501.5";

std::vector<std::string> JsonElements(const std::vector<Elem>& elements)
{
    std::vector<std::string> out;
    for (const Elem& e : elements)
        out.push_back(JsonElement(e));
    return out;
}

// One functional group item in module_peer.py's form, macros named by their letters.
std::vector<std::string> JsonItem(const std::string& letters, const std::string& z)
{
    std::vector<std::string> out;
    for (char c : letters) {
        switch (c) {
            case 'M': out.push_back(JsonSequence(0x0028, 0x9110, {JsonElements(PixelMeasuresItem())})); break;
            case 'P': out.push_back(JsonSequence(0x0020, 0x9113, {JsonElements(PlanePositionItem(z))})); break;
            case 'O': out.push_back(JsonSequence(0x0020, 0x9116, {JsonElements(PlaneOrientationItem())})); break;
            case 'R': out.push_back(JsonSequence(0x0028, 0x9145, {JsonElements(RescaleItem())})); break;
            case 'X': out.push_back(JsonSequence(0x0018, 0x9325, {JsonElements(XRayItem())})); break;
            case 'T': {
                std::vector<Elem> elements = Description();
                elements.push_back({0x0008, 0x9007, "CS", Original()});
                out.push_back(JsonSequence(0x0018, 0x9329, {JsonElements(elements)}));
                break;
            }
            default: ADD_FAILURE() << "no macro " << c;
        }
    }
    return out;
}

// One AIT3D item in module_peer.py's form (letters of AddAitMacros).
std::vector<std::string> JsonAitItem(const std::string& letters, const std::string& z)
{
    std::vector<std::string> out;
    for (char c : letters) {
        switch (c) {
            case 'M': out.push_back(JsonSequence(0x0028, 0x9110, {JsonElements(PixelMeasuresItem())})); break;
            case 'P': out.push_back(JsonSequence(0x0020, 0x9113, {JsonElements(PlanePositionItem(z))})); break;
            case 'A':
                out.push_back(JsonSequence(0x0020, 0x9116, {JsonElements(PlaneOrientationItem())}));
                out.push_back(JsonElement(PrcsVectors()));
                break;
            case 'F': out.push_back(JsonSequence(0x0018, 0x9329, {JsonElements(AitFrameTypeItem())})); break;
            case 'L': out.push_back(JsonSequence(0x0028, 0x9422, {JsonElements(IntensityLutItem())})); break;
            default: ADD_FAILURE() << "no AIT macro " << c;
        }
    }
    return out;
}

const char* const kShared = "MORX";
const char* const kPerFrame = "PT";
const int kFrames = 3;

std::vector<std::string> CtJob(const std::string& strPath)
{
    std::vector<std::string> elements = {
        JsonElement({0x0008, 0x0023, "DA", {"20261214"}}), JsonElement({0x0008, 0x0033, "TM", {"071500"}}),
        JsonElement({0x0020, 0x0013, "IS", {"1"}}), JsonElement({0x0028, 0x0008, "IS", {std::to_string(kFrames)}}),
        JsonElement({0x4010, 0x103A, "CS", {"V03"}})};
    elements.push_back(JsonSequence(0x5200, 0x9229, {JsonItem(kShared, "0")}));
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(JsonItem(kPerFrame, std::to_string(i) + ".5"));
    elements.push_back(JsonSequence(0x5200, 0x9230, frames));
    return elements;
}

std::vector<std::string> AitJob()
{
    std::vector<std::string> elements = {
        JsonElement({0x0008, 0x0023, "DA", {"20261214"}}), JsonElement({0x0008, 0x0033, "TM", {"071500"}}),
        JsonElement({0x0020, 0x0013, "IS", {"2"}}), JsonElement({0x0028, 0x0008, "US", {std::to_string(kFrames)}}),
        JsonElement({0x4010, 0x103A, "CS", {"V03"}})};
    elements.push_back(JsonSequence(0x5200, 0x9229, {JsonAitItem("MAL", "0")}));
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(JsonAitItem("PF", std::to_string(10 * i)));
    elements.push_back(JsonSequence(0x5200, 0x9230, frames));
    return elements;
}

// The AIT3D groups as the toolkit builds them: shared pixel measures and orientation,
// per-frame positions and frame types.
AIT3DTypes::AIT3DMultiframeFunctionalGroups MadeAitGroups()
{
    AIT3DTypes::AIT3DMultiframeFunctionalGroups groups;
    groups.SetInstanceNumber(3);
    groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("080500"));
    groups.SetNumberOfFrames(kFrames);
    groups.AllocateSharedFunctionalGroups();
    AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros& shared = *groups.GetSharedFunctionalGroups();
    shared.AllocatePixelMeasurement();
    shared.GetPixelMeasurement()->SetPixelSpacing(2.0f, 2.0f);
    shared.GetPixelMeasurement()->SetSliceThickness(4.0f);
    shared.AllocateAitPlaneOrientation();
    shared.GetAitPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    shared.GetAitPlaneOrientation()->SetPRCSToRCSOrientation(0, 1, 0, 0, 0, 1);
    Array1D<AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros> frames(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i) {
        frames[i].AllocatePlanePosition();
        frames[i].GetPlanePosition()->SetImagePosition(1.0f, 2.0f, 3.0f * i);
        frames[i].AllocateAIT3DImageFrameType();
        frames[i].GetAIT3DImageFrameType()->SetFrameType(AIT3DTypes::AIT3DImage::enumOriginal, enumCNT_AMP,
                                                         AIT3DTypes::AIT3DImage::enumVolume,
                                                         AIT3DTypes::AIT3DImage::enumNone);
        CommonImageDescription* pDescription = frames[i].GetAIT3DImageFrameType()->GetCommonImageDescription();
        pDescription->SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
        pDescription->SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
        pDescription->SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    }
    groups.SetPerFrameFunctionalGroups(frames);
    return groups;
}

// The CT groups as the toolkit builds them: shared values, per-frame positions.
CTTypes::CTMultiframeFunctionalGroups MadeGroups()
{
    CTTypes::CTMultiframeFunctionalGroups groups;
    groups.SetInstanceNumber(7);
    groups.SetContentDateAndTime(DcsDate("20261214"), DcsTime("080000"));
    groups.SetNumberOfFrames(kFrames);
    groups.AllocateSharedFunctionalGroups();
    CTTypes::CTMultiframeFunctionalGroupMacros& shared = *groups.GetSharedFunctionalGroups();
    shared.AllocatePixelMeasurement();
    shared.GetPixelMeasurement()->SetPixelSpacing(0.75f, 0.75f);
    shared.GetPixelMeasurement()->SetSliceThickness(1.5f);
    shared.AllocatePlaneOrientation();
    shared.GetPlaneOrientation()->SetImageOrientation(1, 0, 0, 0, 1, 0);
    shared.AllocateCTPixelValueTransformation();
    shared.GetCTPixelValueTransformation()->SetRescaleIntercept(-1000.0f);
    shared.GetCTPixelValueTransformation()->SetRescaleSlope(2.0f);
    shared.GetCTPixelValueTransformation()->SetRescaleType(DcsLongString("HU"));
    Array1D<CTTypes::CTMultiframeFunctionalGroupMacros> frames(kFrames);
    for (uint32_t i = 0; i < kFrames; ++i) {
        frames[i].AllocatePlanePosition();
        frames[i].GetPlanePosition()->SetImagePosition(-5.0f, -5.0f, 2.0f * i);
        frames[i].AllocateCTImageFrameType();
        frames[i].GetCTImageFrameType()->SetFrameType(CTTypes::CTImage::enumDerived, ImageCharacteristics::enumMu,
                                                      CTTypes::CTImage::enumVolume, CTTypes::CTImage::enumNone);
        CommonImageDescription* pDescription = frames[i].GetCTImageFrameType()->GetCommonImageDescription();
        pDescription->SetPixelPresentation(CommonImageDescription::enumPresentationMonochrome);
        pDescription->SetVolumetricProperties(CommonImageDescription::enumPropertiesVolume);
        pDescription->SetVolumeBasedCalculationTechnique(CommonImageDescription::enumTechniqueNone);
    }
    groups.SetPerFrameFunctionalGroups(frames);
    return groups;
}

}  // namespace

TEST(GroupsPeer, PydicomAndTheGroupsReadEachOthersMultiFrameData)
{
    if (!PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    // The toolkit's written form.
    const std::string strOurs = folder.Path() + "ours_ct.dcs";
    CTTypes::CTMultiframeFunctionalGroups made = MadeGroups();
    {
        AttributeManager manager;
        Fill(manager, {{0x0008, 0x0016, "UI", {kCT}}, {0x0008, 0x0018, "UI", {kInstance}},
                       {0x4010, 0x103A, "CS", {"V03"}}});
        ErrorLog log;
        ASSERT_TRUE(made.IsValid(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(made.GetAttributes(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(made.IsValid(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(DicosFile::Write(Filename(strOurs), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
    }

    const std::string strOursAit = folder.Path() + "ours_ait.dcs";
    AIT3DTypes::AIT3DMultiframeFunctionalGroups madeAit = MadeAitGroups();
    {
        AttributeManager manager;
        Fill(manager, {{0x0008, 0x0016, "UI", {kAIT3D}}, {0x0008, 0x0018, "UI", {kInstance}},
                       {0x4010, 0x103A, "CS", {"V03"}}});
        ErrorLog log;
        ASSERT_TRUE(madeAit.GetAttributes(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(madeAit.IsValid(manager, log)) << Text(log.GetErrorLog());
        ASSERT_TRUE(DicosFile::Write(Filename(strOursAit), log, manager, DicosFile::enumLittleEndianExplicit))
            << Text(log.GetErrorLog());
    }

    const std::string strPeer = folder.Path() + "peer_ct.dcs";
    const std::string strPeerAit = folder.Path() + "peer_ait.dcs";
    std::string strAll;
    const std::vector<std::vector<std::string>> out =
        RunPeer(folder,
                {ReadJob(strOurs), WriteJob(strPeer, false, kCT, kInstance, CtJob(strPeer)), ReadJob(strOursAit),
                 WriteJob(strPeerAit, false, kAIT3D, kInstance, AitJob())},
                strAll);
    ASSERT_EQ(out.size(), 4u);

    // pydicom sees one shared item and one item per frame, each macro where it was put.
    const std::vector<std::string>& ours = out[0];
    for (const char* pLine : {"00280008 US 3", "00200013 IS 7", "52009229 SQ 1", "52009230 SQ 3",
                              "52009229/0/00289110/0/00280030 DS 7.500000e-01\\7.500000e-01",
                              "52009229/0/00289110/0/00180050 DS 1.500000e+00",
                              "52009229/0/00209116/0/00200037 DS 1\\0\\0\\0\\1\\0",
                              "52009229/0/00289145/0/00281052 DS -1000", "52009229/0/00289145/0/00281053 DS 2",
                              "52009229/0/00289145/0/00281054 LO HU",
                              "52009230/0/00209113/0/00200032 DS -5\\-5\\0",
                              "52009230/1/00209113/0/00200032 DS -5\\-5\\2",
                              "52009230/2/00209113/0/00200032 DS -5\\-5\\4",
                              "52009230/2/00189329/0/00089007 CS DERIVED\\MU\\VOLUME\\NONE"})
        EXPECT_TRUE(HasLine(ours, pLine)) << pLine << "\n" << strAll;
    for (const std::string& line : ours) {
        // Nothing per-frame in the shared item, nothing shared in a frame's item.
        if (line.rfind("52009229/", 0) == 0) {
            EXPECT_EQ(line.find("00209113"), std::string::npos) << line;
            EXPECT_EQ(line.find("00189329"), std::string::npos) << line;
        }
        if (line.rfind("52009230/", 0) == 0) {
            EXPECT_EQ(line.find("00289110"), std::string::npos) << line;
            EXPECT_EQ(line.find("00289145"), std::string::npos) << line;
        }
    }

    // pydicom's multi-frame CT reads into the groups with its values.
    ASSERT_FALSE(out[1].empty()) << strAll;
    AttributeManager peer;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Read(Filename(strPeer), log, peer)) << Text(log.GetErrorLog()) << strAll;
    CTTypes::CTMultiframeFunctionalGroups groups;
    ASSERT_TRUE(groups.SetAttributes(peer, log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(groups.IsValid(peer, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    EXPECT_EQ(groups.GetNumberOfFrames(), kFrames);
    const CTTypes::CTMultiframeFunctionalGroupMacros* pShared = groups.GetSharedFunctionalGroups();
    ASSERT_TRUE(pShared);
    ASSERT_TRUE(pShared->GetPixelMeasurement() && pShared->GetCTPixelValueTransformation() &&
                pShared->GetCTXRayDetails() && pShared->GetPlaneOrientation());
    EXPECT_FALSE(pShared->GetPlanePosition());
    EXPECT_FALSE(pShared->GetCTImageFrameType());
    EXPECT_EQ(Text(pShared->GetPixelMeasurement()->GetRowSpacingAsString()), "0.5");
    EXPECT_FLOAT_EQ(pShared->GetCTPixelValueTransformation()->GetRescaleIntercept(), -1024.0f);
    EXPECT_EQ(Text(pShared->GetCTPixelValueTransformation()->GetRescaleType()), "HU");
    EXPECT_FLOAT_EQ(pShared->GetCTXRayDetails()->GetKVP(), 120.0f);
    const Array1D<CTTypes::CTMultiframeFunctionalGroupMacros>& frames = groups.GetPerFrameFunctionalGroups();
    ASSERT_EQ(frames.GetSize(), static_cast<uint32_t>(kFrames));
    for (uint32_t i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(frames[i].GetPlanePosition() && frames[i].GetCTImageFrameType());
        EXPECT_FALSE(frames[i].GetPixelMeasurement());
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(frames[i].GetPlanePosition()->GetImagePosition(x, y, z));
        EXPECT_FLOAT_EQ(z, static_cast<float>(i) + 0.5f);
        CTTypes::CTImage::PIXEL_DATA_CHARACTERISTICS n1;
        ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2;
        CTTypes::CTImage::IMAGE_FLAVOR n3;
        CTTypes::CTImage::DERIVED_PIXEL_CONTRAST n4;
        ASSERT_TRUE(frames[i].GetCTImageFrameType()->GetFrameType(n1, n2, n3, n4));
        EXPECT_EQ(n1, CTTypes::CTImage::enumOriginal);
        EXPECT_EQ(n2, ImageCharacteristics::enumHighEnergy);
    }

    // The toolkit's own file reads back into equal groups.
    AttributeManager back;
    ASSERT_TRUE(DicosFile::Read(Filename(strOurs), log, back)) << Text(log.GetErrorLog());
    CTTypes::CTMultiframeFunctionalGroups backGroups;
    ASSERT_TRUE(backGroups.SetAttributes(back, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(backGroups == made);

    // The AIT3D file the toolkit wrote, as pydicom sees it.
    const std::vector<std::string>& oursAit = out[2];
    for (const char* pLine : {"00280008 US 3", "52009229 SQ 1", "52009230 SQ 3",
                              "52009229/0/00289110/0/00280030 DS 2\\2",
                              "52009229/0/00209116/0/00200037 DS 1\\0\\0\\0\\1\\0",
                              "52009229/0/4010107E DS 0\\1\\0\\0\\0\\1",
                              "52009230/0/00209113/0/00200032 DS 1\\2\\0",
                              "52009230/1/00209113/0/00200032 DS 1\\2\\3",
                              "52009230/2/00209113/0/00200032 DS 1\\2\\6",
                              "52009230/1/00189329/0/00089007 CS ORIGINAL\\CNT_AMP\\VOLUME\\NONE"})
        EXPECT_TRUE(HasLine(oursAit, pLine)) << pLine << "\n" << strAll;
    for (const std::string& line : oursAit) {
        if (line.rfind("52009229/", 0) == 0) {
            EXPECT_EQ(line.find("00209113"), std::string::npos) << line;
        }
        if (line.rfind("52009230/", 0) == 0) {
            EXPECT_EQ(line.find("00289110"), std::string::npos) << line;
        }
    }
    AttributeManager backAit;
    ASSERT_TRUE(DicosFile::Read(Filename(strOursAit), log, backAit)) << Text(log.GetErrorLog());
    AIT3DTypes::AIT3DMultiframeFunctionalGroups backAitGroups;
    ASSERT_TRUE(backAitGroups.SetAttributes(backAit, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(backAitGroups == madeAit);

    // pydicom's multi-frame AIT3D reads into the groups with its values.
    ASSERT_FALSE(out[3].empty()) << strAll;
    AttributeManager peerAit;
    ASSERT_TRUE(DicosFile::Read(Filename(strPeerAit), log, peerAit)) << Text(log.GetErrorLog()) << strAll;
    AIT3DTypes::AIT3DMultiframeFunctionalGroups aitGroups;
    ASSERT_TRUE(aitGroups.SetAttributes(peerAit, log)) << Text(log.GetErrorLog());
    ASSERT_TRUE(aitGroups.IsValid(peerAit, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
    const AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros* pAitShared = aitGroups.GetSharedFunctionalGroups();
    ASSERT_TRUE(pAitShared);
    ASSERT_TRUE(pAitShared->GetPixelMeasurement() && pAitShared->GetAitPlaneOrientation() &&
                pAitShared->GetPixelIntensityRelationshipLut());
    EXPECT_FALSE(pAitShared->GetAIT3DImageFrameType());
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    ASSERT_TRUE(pAitShared->GetAitPlaneOrientation()->GetPRCSToRCSOrientation(x1, y1, z1, x2, y2, z2));
    EXPECT_FLOAT_EQ(x1, 1.0f);
    EXPECT_FLOAT_EQ(y2, 1.0f);
    const Array1D<AIT3DTypes::AIT3DMultiframeFunctionalGroupMacros>& aitFrames =
        aitGroups.GetPerFrameFunctionalGroups();
    ASSERT_EQ(aitFrames.GetSize(), static_cast<uint32_t>(kFrames));
    for (uint32_t i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(aitFrames[i].GetPlanePosition() && aitFrames[i].GetAIT3DImageFrameType());
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(aitFrames[i].GetPlanePosition()->GetImagePosition(x, y, z));
        EXPECT_FLOAT_EQ(z, 10.0f * i);
        EXPECT_EQ(aitFrames[i].GetAIT3DImageFrameType()->GetImageCharacteristics(), enumCNT_AMP);
        EXPECT_EQ(aitFrames[i].GetAIT3DImageFrameType()->GetPixelDataCharacteristics(),
                  AIT3DTypes::AIT3DImage::enumOriginal);
    }
}
