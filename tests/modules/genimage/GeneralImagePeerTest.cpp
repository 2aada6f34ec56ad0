// The general image module against an independent reader and writer (pydicom): data
// sets pydicom writes (Image Type of four values, the icon nested and in the common
// layout, derivation codes) read to the same values, and what the toolkit writes
// through DicosFile::Write reads back in pydicom with the expected VRs and nesting.
// One pydicom run serves the whole test program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PeerUtil.h"
#include "GenImageTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/CodeSequence.h"
#include "modules/GeneralImageModule.h"
#include "modules/IconImage.h"
#include "modules/PurposeOfReferenceImageDerivation.h"

using namespace ZORVA;
using namespace GenImageTest;
using ModulesTest::Errors;
using ModulesTest::JsonElement;
using ModulesTest::JsonSequence;
using ModulesTest::Text;

namespace {

const char* const kInstanceUID = "1.2.826.0.1.3680043.2.1125.20.1";

std::string J(uint16_t g, uint16_t e, const char* pVR, const std::vector<std::string>& values)
{
    return JsonElement({g, e, pVR, values});
}

std::vector<std::string> Json(const std::vector<Elem>& elements)
{
    std::vector<std::string> out;
    for (const Elem& e : elements)
        out.push_back(JsonElement(e));
    return out;
}

// The icon's image pixel attributes with its 2 x 3 ramp as OB.
std::vector<std::string> IconJson()
{
    std::vector<std::string> out = Json(IconPixelElements());
    const Array2D<unsigned char> ramp = Ramp(2, 3);
    std::string hex;
    char byte[4];
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 3; ++x) {
            std::snprintf(byte, sizeof(byte), "%02x", unsigned(ramp.Get(x, y)));
            hex += byte;
        }
    out.push_back(J(0x7FE0, 0x0010, "OB", {hex}));
    return out;
}

// The data set pydicom writes: the module with every kind of value, the icon in the
// given layout.
std::vector<std::string> PeerDataSet(bool bNestedIcon)
{
    std::vector<std::string> elements = {
        J(0x0008, 0x0008, "CS", {"DERIVED", "SECONDARY", "HIGH ENERGY", "MU"}),
        J(0x0008, 0x0023, "DA", {"20240301"}),
        J(0x0008, 0x002A, "DT", {"20240301101500.25"}),
        J(0x0008, 0x0033, "TM", {"101500"}),
        JsonSequence(0x0008, 0x1140,
                     {{J(0x0008, 0x1150, "UI", {kImageClass}), J(0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.20.7"}),
                       J(0x0008, 0x1160, "IS", {"1", "3"})},
                      {J(0x0008, 0x1150, "UI", {kImageClass}), J(0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.20.8"}),
                       JsonSequence(0x0040, 0xA170,
                                    {{J(0x0008, 0x0100, "SH", {"121311"}), J(0x0008, 0x0102, "SH", {"DCM"}),
                                      J(0x0008, 0x0104, "LO", {"Localizer"})}})}}),
        JsonSequence(0x0008, 0x114A,
                     {{J(0x0008, 0x1150, "UI", {kImageClass}), J(0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.20.9"}),
                       J(0x0028, 0x135A, "CS", {"YES"})}}),
        J(0x0008, 0x2111, "ST", {"Smoothed for display"}),
        JsonSequence(0x0008, 0x2112,
                     {{J(0x0008, 0x1150, "UI", {kImageClass}), J(0x0008, 0x1155, "UI", {"1.2.826.0.1.3680043.2.1125.20.6"}),
                       J(0x0062, 0x000B, "US", {"2"})}}),
        JsonSequence(0x0008, 0x9215,
                     {{J(0x0008, 0x0100, "SH", {"113087"}), J(0x0008, 0x0102, "SH", {"DCM"}),
                       J(0x0008, 0x0104, "LO", {"Smoothing"}), J(0x0008, 0x0105, "CS", {"DCMR"}),
                       J(0x0008, 0x0106, "DT", {"20020904000000"}), J(0x0008, 0x010F, "CS", {"7203"})}}),
        J(0x0018, 0x9073, "FD", {"2.5"}),
        J(0x0020, 0x0012, "IS", {"12"}),
        J(0x0020, 0x0013, "IS", {"7"}),
        J(0x0020, 0x1002, "IS", {"3"}),
        J(0x0020, 0x4000, "LT", {"pydicom wrote this"}),
        J(0x0028, 0x0008, "IS", {"4"}),
        J(0x0028, 0x0300, "CS", {"NO"}),
        J(0x0028, 0x0301, "CS", {"YES"}),
        J(0x0028, 0x2110, "CS", {"01"}),
        J(0x0028, 0x2112, "DS", {"10.5", "4"}),
        J(0x0028, 0x2114, "CS", {"ISO_10918_1", "ISO_15444_1"}),
        bNestedIcon ? JsonSequence(0x0088, 0x0200, {{JsonSequence(0x0088, 0x0200, {IconJson()})}})
                    : JsonSequence(0x0088, 0x0200, {IconJson()}),
        J(0x2050, 0x0020, "CS", {"INVERSE"}),
        J(0x4010, 0x103A, "CS", {"V03"}),
    };
    return elements;
}

void ExpectPeerValues(GeneralImageModule& module, AttributeManager& manager)
{
    EXPECT_EQ(module.GetInstanceNumber(), 7);
    EXPECT_EQ(Text(module.GetContentDate()), "20240301");
    EXPECT_EQ(Text(module.GetContentTime()), "101500");
    EXPECT_EQ(module.GetAcquisitionNumber(), 12);
    DcsString dt;
    EXPECT_TRUE(module.GetAcquisitionDateTime().Get(dt));
    EXPECT_EQ(Text(dt).substr(0, 14), "20240301101500");
    EXPECT_DOUBLE_EQ(module.GetAcquisitionDuration(), 2.5);
    EXPECT_EQ(Text(module.GetDerivationDescription()), "Smoothed for display");
    EXPECT_EQ(module.GetNumberOfImagesInAcquisition(), 3);
    EXPECT_EQ(Text(module.GetImageComments()), "pydicom wrote this");
    EXPECT_EQ(Text(module.GetQualityControlImage()), "NO");
    EXPECT_TRUE(module.HasBurnedInAnnotation());
    EXPECT_TRUE(module.IsLossyImageCompression());
    Array1D<float> ratios;
    ASSERT_TRUE(module.GetLossyImageCompressionRatios(ratios));
    ASSERT_EQ(ratios.GetSize(), 2u);
    EXPECT_FLOAT_EQ(ratios[0], 10.5f);
    EXPECT_FLOAT_EQ(ratios[1], 4.0f);
    Array1D<GeneralImageModule::LOSSY_IMAGE_COMPRESSION_METHOD> methods;
    ASSERT_TRUE(module.GetLossyImageCompressionMethods(methods));
    ASSERT_EQ(methods.GetSize(), 2u);
    EXPECT_EQ(methods[0], GeneralImageModule::enumISO_10918_1);
    EXPECT_EQ(methods[1], GeneralImageModule::enumISO_15444_1);
    EXPECT_EQ(module.GetPresentationLUTShape(), GeneralImageModule::enumInverse);

    DcsString one, two;
    ASSERT_TRUE(module.GetImageType(one, two));
    EXPECT_EQ(Text(one), "DERIVED");
    EXPECT_EQ(Text(two), "SECONDARY");

    Array1D<CodeSequence> codes;
    ASSERT_TRUE(module.GetDerivationCodeSequence(codes));
    ASSERT_EQ(codes.GetSize(), 1u);
    EXPECT_EQ(Text(codes[0].GetCodeValue()), "113087");
    EXPECT_EQ(Text(codes[0].GetCodeMeaning()), "Smoothing");

    const IconImage* pIcon = module.GetIconImage();
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(pIcon->GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
    EXPECT_EQ(pIcon->GetRows(), 2);
    EXPECT_EQ(pIcon->GetColumns(), 3);
    Array2D<unsigned char> pixels;
    ASSERT_TRUE(pIcon->GetPixelData(pixels));
    const Array2D<unsigned char> ramp = Ramp(2, 3);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 3; ++x)
            EXPECT_EQ(pixels.Get(x, y), ramp.Get(x, y)) << x << "," << y;

    Array1D<GeneralImageModule::ImageSequenceItem> referenced;
    ASSERT_TRUE(module.GetReferencedImageSequence(referenced));
    ASSERT_EQ(referenced.GetSize(), 2u);
    EXPECT_EQ(Text(referenced[0].GetImageSopInstanceReference().GetReferencedSopClassUID()), kImageClass);
    EXPECT_EQ(Text(referenced[0].GetImageSopInstanceReference().GetReferencedSopInstanceUID()),
              "1.2.826.0.1.3680043.2.1125.20.7");
    Array1D<int> frames;
    referenced[0].GetImageSopInstanceReference().GetReferencedFrameNumbers(frames);
    ASSERT_EQ(frames.GetSize(), 2u);
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 3);
    CodeSequence purpose;
    EXPECT_FALSE(referenced[0].GetPurposeOfReferenceCodeSequence(purpose));
    ASSERT_TRUE(referenced[1].GetPurposeOfReferenceCodeSequence(purpose));
    EXPECT_EQ(Text(purpose.GetCodeValue()), "121311");
    EXPECT_EQ(Text(purpose.GetCodeMeaning()), "Localizer");

    Array1D<GeneralImageModule::ImageSequenceItem> source;
    ASSERT_TRUE(module.GetSourceImageSequence(source));
    ASSERT_EQ(source.GetSize(), 1u);
    Array1D<unsigned short> segments;
    source[0].GetImageSopInstanceReference().GetReferencedSegmentNumbers(segments);
    ASSERT_EQ(segments.GetSize(), 1u);
    EXPECT_EQ(segments[0], 2);

    Array1D<GeneralImageModule::ReferencedInstanceSequenceItem> instances;
    ASSERT_TRUE(module.GetReferencedInstanceSequence(instances));
    ASSERT_EQ(instances.GetSize(), 1u);
    EXPECT_EQ(instances[0].GetSpatialLocationsPreserved(), GeneralImageModule::ReferencedInstanceSequenceItem::enumYes);
    EXPECT_EQ(Text(instances[0].GetSopInstanceReference().GetReferencedSopInstanceUID()),
              "1.2.826.0.1.3680043.2.1125.20.9");

    ErrorLog validation;
    EXPECT_TRUE(module.IsValid(manager, validation)) << ::testing::PrintToString(Errors(validation));
}

// The module the toolkit writes for pydicom.
GeneralImageModule ToolkitModule()
{
    GeneralImageModule module;
    AttributeManager lossy;
    ModulesTest::Fill(lossy, {{0x0020, 0x0013, "IS", {"9"}},
                              {0x0008, 0x0023, "DA", {"20240405"}},
                              {0x0008, 0x0033, "TM", {"235959.5"}},
                              {0x0028, 0x0301, "CS", {"NO"}},
                              {0x0028, 0x2110, "CS", {"01"}},
                              {0x0028, 0x2112, "DS", {"20", "2.5"}},
                              {0x0028, 0x2114, "CS", {"ISO_14495_1", "ISO_10918_1"}}});
    ErrorLog log;
    EXPECT_TRUE(module.SetAttributes(lossy, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(module.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
    module.SetAcquisitionNumber(-4);
    DcsDateTime dt;
    dt.Set(DcsString("20240405120000"));
    module.SetAcquisitionDateTime(dt);
    module.SetAcquisitionDuration(0.125);
    module.SetDerivationDescription(DcsString("derived"));
    module.AllocateDerivationCodeSequence(1);
    module.GetDerivationCodeSequence()[0].SetPurpose(PurposeOfReferenceImageDerivation::enumImageStitching);
    module.SetNumberOfImagesInAcquisition(2);
    module.SetImageComments(DcsString("toolkit"));
    module.SetQualityControlImage(true);
    IconImage icon;
    icon.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1);
    icon.SetPixelData(Ramp(2, 3));
    module.SetIconImage(icon);
    module.SetPresentationLUTShape(GeneralImageModule::enumIdentity);

    ImageSopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kImageClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.20.11"));
    Array1D<int> frames;
    frames.Add(2);
    reference.SetReferencedFrameNumbers(frames);
    module.AllocateReferencedImageSequence(1);
    module.GetReferencedImageSequence()[0].SetImageSopInstanceReference(reference);
    CodeSequence purpose;
    purpose.SetCodeValue(DcsShortString("121311"));
    purpose.SetCodeMeaning(DcsLongString("Localizer"));
    purpose.SetSchemeDesignator(DcsShortString("DCM"));
    module.GetReferencedImageSequence()[0].SetPurposeOfReferenceCodeSequence(purpose);
    reference.GetReferencedFrameNumbers().FreeMemory();
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.20.12"));
    module.AllocateSourceImageSequence(1);
    module.GetSourceImageSequence()[0].SetImageSopInstanceReference(reference);
    SopInstanceReference instance;
    instance.SetReferencedSopClassUID(DcsUniqueIdentifier(kImageClass));
    instance.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.20.13"));
    module.AllocateReferencedInstanceSequence(1);
    module.GetReferencedInstanceSequence()[0].SetSopInstanceReference(instance);
    module.GetReferencedInstanceSequence()[0].SetSpatialLocationsPreserved(
        GeneralImageModule::ReferencedInstanceSequenceItem::enumReorientedOnly);
    return module;
}

}  // namespace

TEST(GeneralImagePeer, BothWays)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string ours = folder.Path() + "toolkit.dcs";
    const std::string nested = folder.Path() + "nested.dcs";
    const std::string common = folder.Path() + "common.dcs";
    const std::string sopClass = ModulesTest::DicosUID("501.1");

    // The toolkit's file first, so that one pydicom run reads it and writes the others.
    {
        GeneralImageModule module = ToolkitModule();
        AttributeManager manager;
        ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {sopClass}},
                                    {0x0008, 0x0018, "UI", {kInstanceUID}},
                                    {0x0028, 0x0008, "IS", {"3"}},
                                    {0x4010, 0x103A, "CS", {"V03"}}});
        ErrorLog log;
        ASSERT_TRUE(module.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(DicosFile::Write(Filename(ours.c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << ::testing::PrintToString(Errors(log));
    }
    const std::vector<std::string> jobs = {
        ModulesTest::ReadJob(ours),
        ModulesTest::WriteJob(nested, false, sopClass, kInstanceUID,
                              [&] {
                                  std::vector<std::string> e = PeerDataSet(true);
                                  e.push_back(J(0x0008, 0x0016, "UI", {sopClass}));
                                  e.push_back(J(0x0008, 0x0018, "UI", {kInstanceUID}));
                                  return e;
                              }()),
        ModulesTest::WriteJob(common, true, sopClass, kInstanceUID,
                              [&] {
                                  std::vector<std::string> e = PeerDataSet(false);
                                  e.push_back(J(0x0008, 0x0016, "UI", {sopClass}));
                                  e.push_back(J(0x0008, 0x0018, "UI", {kInstanceUID}));
                                  return e;
                              }()),
    };
    std::string output;
    const std::vector<std::vector<std::string>> sections =
        ModulesTest::RunPeer(folder, jobs, output, "tests/modules/genimage/genimage_peer.py");

    // pydicom reads the toolkit's file.
    const std::vector<std::string>& read = sections[0];
    const std::vector<std::string> expected = {
        "00080008 CS ORIGINAL\\PRIMARY",
        "00080023 DA 20240405",
        "0008002A DT 20240405120000",
        "00080033 TM 235959.5",
        "00081140 SQ 1",
        "00081140/0/00081150 UI 1.2.840.10008.5.1.4.1.1.501.1",
        "00081140/0/00081155 UI 1.2.826.0.1.3680043.2.1125.20.11",
        "00081140/0/00081160 IS 2",
        "00081140/0/0040A170 SQ 1",
        "00081140/0/0040A170/0/00080100 SH 121311",
        "00081140/0/0040A170/0/00080102 SH DCM",
        "00081140/0/0040A170/0/00080104 LO Localizer",
        "0008114A SQ 1",
        "0008114A/0/00081150 UI 1.2.840.10008.5.1.4.1.1.501.1",
        "0008114A/0/00081155 UI 1.2.826.0.1.3680043.2.1125.20.13",
        "0008114A/0/0028135A CS REORIENTED_ONLY",
        "00082111 ST derived",
        "00082112 SQ 1",
        "00082112/0/00081155 UI 1.2.826.0.1.3680043.2.1125.20.12",
        "00089215 SQ 1",
        "00089215/0/00080100 SH 113090",
        "00089215/0/00080102 SH DCM",
        "00089215/0/00080104 LO Image stitching",
        "00089215/0/0008010F CS 7203",
        "00189073 FD 0.125",
        "00200012 IS -4",
        "00200013 IS 9",
        "00201002 IS 2",
        "00204000 LT toolkit",
        "00280300 CS YES",
        "00280301 CS NO",
        "00282110 CS 01",
        "00282112 DS 20\\2.5",
        "00282114 CS ISO_14495_1\\ISO_10918_1",
        "00880200 SQ 1",
        "00880200/0/00880200 SQ 1",
        "00880200/0/00880200/0/00280002 US 1",
        "00880200/0/00880200/0/00280004 CS MONOCHROME1",
        "00880200/0/00880200/0/00280010 US 2",
        "00880200/0/00880200/0/00280011 US 3",
        "00880200/0/00880200/0/00280100 US 8",
        "00880200/0/00880200/0/00280101 US 8",
        "00880200/0/00880200/0/00280102 US 7",
        "00880200/0/00880200/0/00280103 US 0",
        "20500020 CS IDENTITY",
    };
    for (const std::string& line : expected)
        EXPECT_TRUE(ModulesTest::HasLine(read, line)) << line << "\n" << output;
    bool bPixels = false;
    for (const std::string& line : read)
        bPixels = bPixels || line.rfind("00880200/0/00880200/0/7FE00010 O", 0) == 0;
    EXPECT_TRUE(bPixels) << output;

    // The toolkit reads pydicom's files, the icon nested and in the common layout.
    for (const std::string& path : {nested, common}) {
        SCOPED_TRACE(path);
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(DicosFile::Read(Filename(path.c_str()), log, manager)) << ::testing::PrintToString(Errors(log))
                                                                           << output;
        GeneralImageModule module;
        ASSERT_TRUE(module.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        ExpectPeerValues(module, manager);
        GeneralImageModule updated;
        ASSERT_TRUE(updated.UpdateAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(updated == module);
    }
}
