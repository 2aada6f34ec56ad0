// DX written and read back through memory files and files: every value of the record
// and of the mix-ins survives, and the messages of the mapping in both directions.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../../modules/PeerUtil.h"
#include "../iodcommon/UserObjectTestUtil.h"
#include "DXTestUtil.h"
#include "core/MemoryFile.h"
#include "modules/PaletteColorLookupTable.h"
#include "userapi/DXImpl.h"

using namespace ZORVA;
using namespace UserTest;

namespace dx_read_write_test {

// Written into a new memory file, left at its beginning.
bool WriteDXToMemory(DX& dx, MemoryFile& memfile, ErrorLog& log,
                     DicosFile::TRANSFER_SYNTAX nSyntax = DicosFile::enumLittleEndianExplicit)
{
    memfile.OpenReadingWriting(std::string());
    const bool bWritten = dx.Write(memfile, log, nSyntax);
    memfile.SeekToBeginning();
    return bWritten;
}

}  // namespace dx_read_write_test

using namespace dx_read_write_test;

TEST(DXReadWrite, AValidDXReadsBackEqual)
{
    DX dx;
    DXTest::MakeValidDX(dx);
    ErrorLog log;
    MemoryFile memfile;
    ASSERT_TRUE(WriteDXToMemory(dx, memfile, log)) << Text(log.GetErrorLog());
    DX read;
    ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    EXPECT_TRUE(read == dx);
    EXPECT_EQ(read.GetXRayData().GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_TRUE(read.GetXRayData() == DXTest::PatternPixels<unsigned short>(6, 5));
}

// What the write logs for each refused state, in order, and whether it encodes.
TEST(DXReadWrite, EveryRefusalOfTheWriteWithItsMessages)
{
    struct Case {
        std::string strName;
        std::function<void(DX&)> change;
        std::vector<std::string> messages;
    };
    auto palette = [](DX& d, std::uint32_t nRed, std::uint32_t nGreen, std::uint32_t nBlue) {
        d.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor);
        d.GetRedLUT().SetSize(nRed, false);
        d.GetGreenLUT().SetSize(nGreen, false);
        d.GetBlueLUT().SetSize(nBlue, false);
    };
    const std::vector<Case> cases = {
        {"signed 16-bit pixels",
         [](DX& d) {
             Image2D image;
             image = DXTest::PatternPixels<short>(4, 4);
             d.SetXRayData(image);
         },
         {"DX does not support signed integer pixel data"}},
        {"presentation intent 0",
         [](DX& d) { d.GetImpl()->m_nPresentationIntent = DXTypes::DXSeries::enumUnknownPresentationIntentType; },
         {"DX Presentation Intent Type is invalid. Must be ForPresentation or ForProcessing",
          "Presentation Intent Type is invalid"}},
        {"palettes of 256, 256 and 128 entries", [palette](DX& d) { palette(d, 256, 256, 128); },
         {"Red, green, and blue LUT sizes do not match"}},
        {"empty palettes", [palette](DX& d) { palette(d, 0, 0, 0); },
         {"Red LUT has not entries", "Green LUT has not entries", "Blue LUT has not entries"}},
        {"palette of float pixels",
         [palette](DX& d) {
             palette(d, 256, 256, 256);
             Image2D image;
             image = DXTest::PatternPixels<float>(4, 4);
             d.SetXRayData(image);
         },
         {"Pixel data must be of integer type when using Photometric Interpretation = Palette Color"}},
        {"pixel spacing without description", [](DX& d) { d.SetPixelSpacing(0.5f, 0.25f, DcsLongString()); },
         {"Pixel Spacing Description is invalid"}},
        {"explanation of 65 characters",
         [](DX& d) {
             Array1D<DcsLongString> v;
             v.SetSize(1, false);
             v[0] = DcsLongString(std::string(65, 'x').c_str());
             d.SetWindowCenterAndWidthExplanation(v);
         },
         {"Window Center and Width Explanation is invalid"}},
        // Values only the record can hold (the setters refuse them) and values the
        // aggregate's parts refuse.
        {"pixel data characteristics 3",
         [](DX& d) { d.GetImpl()->m_nPixelDataCharacteristics = ImageType::PIXEL_DATA_CHARACTERISTICS(3); },
         {"Image Type is invalid"}},
        {"RGB", [](DX& d) { d.GetImpl()->m_nPhotometric = ImagePixelMacro::enumRGB; },
         {"Photometric Interpretation is invalid"}},
        {"pixel intensity relationship 0 and sign 3",
         [](DX& d) {
             d.GetImpl()->m_nPixelIntensityRelationship = DX::PIXEL_INTENSITY_RELATIONSHIP(0);
             d.GetImpl()->m_nPixelIntensityRelationshipSign = DX::PIXEL_INTENSITY_RELATIONSHIP_SIGN(3);
         },
         {"Pixel Intensity Relationship is invalid", "Pixel Intensity Relationship Sign is invalid"}},
        {"window width 0",
         [](DX& d) {
             Array1D<float> vCenters, vWidths;
             vCenters.SetSize(2, false);
             vWidths.SetSize(2, false);
             vCenters[0] = vCenters[1] = 10;
             vWidths[0] = 0;
             vWidths[1] = 5;
             d.SetWindowCenterAndWidth(vCenters, vWidths);
         },
         {"Window Center and Width are invalid. Center Size: 2 Width Size: 2"}},
        {"acquisition date and time invalid",
         [](DX& d) {
             d.GetImpl()->m_bHasAcquisitionDateTime = true;
             d.GetImpl()->m_acquisitionDateTime = DcsDateTime();
         },
         {"Image Acquisition Date and Time are invalid"}},
        // A used frame of reference goes into the aggregate, whose check refuses it.
        {"frame of reference without UID",
         [](DX& d) {
             d.UseFrameOfReference();
             d.SetFrameOfReferenceUID(DcsUniqueIdentifier());
         },
         {"Mandatory attribute(Type=1): Frame Of Reference UID is not valid. Value= [UI (0020, 0052)]"}},
        // Only one list non-empty: no window is written, nothing is logged.
        {"two centers without widths",
         [](DX& d) {
             d.GetImpl()->m_vWindowCenters.SetSize(2, false);
             d.GetImpl()->m_vWindowCenters[0] = 1;
             d.GetImpl()->m_vWindowCenters[1] = 2;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        DX dx;
        DXTest::MakeValidDX(dx);
        c.change(dx);
        ErrorLog log;
        MemoryFile memfile;
        const bool bWritten = WriteDXToMemory(dx, memfile, log);
        EXPECT_EQ(bWritten, c.messages.empty()) << Text(log.GetErrorLog());
        std::vector<std::string> expected;
        for (const std::string& m : c.messages)
            expected.push_back(ErrorLine(m));
        const std::vector<std::string> errors = Errors(log);
        // The messages of the step, in order, before any the aggregate adds.
        ASSERT_GE(errors.size(), expected.size()) << Text(log.GetErrorLog());
        EXPECT_EQ(std::vector<std::string>(errors.begin(), errors.begin() + long(expected.size())), expected)
            << Text(log.GetErrorLog());
        ErrorLog validateLog;
        EXPECT_EQ(dx.Validate(validateLog), bWritten);
        if (c.messages.empty()) {
            DX read;
            ASSERT_TRUE(read.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
            float fCenter = 0, fWidth = 0;
            EXPECT_FALSE(read.GetWindowCenterAndWidth(fCenter, fWidth));
        }
    }
}

// The write of a file that cannot be made names the file after the file layer's errors.
TEST(DXReadWrite, AFailedFileWriteNamesTheFile)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // A folder that cannot be made: its parent is a file.
    const std::string strBlocker = folder.Path() + "blocker";
    std::FILE* pFile = std::fopen(strBlocker.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    std::fclose(pFile);
    DX dx;
    DXTest::MakeValidDX(dx);
    ErrorLog log;
    const std::string strPath = strBlocker + "/out.dcs";
    EXPECT_FALSE(dx.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit));
    const std::vector<std::string> errors = Errors(log);
    ASSERT_GE(errors.size(), 2u) << Text(log.GetErrorLog());
    EXPECT_EQ(errors.back(), ErrorLine("Failed to write DX to file " + strPath));

    // A missing file leaves the object as it was.
    ErrorLog missingLog;
    DX read(dx);
    EXPECT_FALSE(read.Read(Filename(folder.Path() + "missing.dcs"), missingLog, nullptr));
    EXPECT_GT(missingLog.NumErrors(), 0);
    EXPECT_TRUE(read == dx);
}

// Every value of the record and of the mix-ins through a file and back.
TEST(DXReadWrite, EveryValueSurvivesAFile)
{
    ModulesTest::PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    for (const auto nPI : {ImagePixelMacro::enumMonochrome1, ImagePixelMacro::enumPaletteColor}) {
        SCOPED_TRACE(nPI);
        DX dx;
        DXTest::MakeValidDX(dx);
        dx.SetPresentationIntentType(DXTypes::DXSeries::enumPresentation);
        dx.SetPhotometricInterpretation(nPI);
        dx.SetImageType(ImageType::enumDerived, ImageCharacteristics::enumHighEnergy);
        dx.SetPixelIntensityRelationship(DXTypes::DXImage::enumLog);
        dx.SetPixelIntensityRelationshipSign(DXTypes::DXImage::enumMinusOne);
        dx.SetDerivationDescription(DcsShortText("unsharp mask"));
        dx.SetAcquisitionDeviceProcessingDescription(DcsLongString("edge enhanced"));
        dx.SetAcquisitionDeviceProcessingCode(DcsLongString("EE-2"));
        dx.SetRescaleType(DcsLongString("US"));
        dx.SetPixelAspectRatio(2, 3);
        Array1D<float> vCenters, vWidths;
        vCenters.SetSize(2, false);
        vWidths.SetSize(2, false);
        vCenters[0] = 100;
        vCenters[1] = 200;
        vWidths[0] = 50;
        vWidths[1] = 60;
        dx.SetWindowCenterAndWidth(vCenters, vWidths);
        Array1D<DcsLongString> vTexts;
        vTexts.SetSize(2, false);
        vTexts[0] = DcsLongString("soft");
        vTexts[1] = DcsLongString("hard");
        dx.SetWindowCenterAndWidthExplanation(vTexts);
        Array1D<unsigned short> vLUT;
        vLUT.SetSize(8, false);
        for (std::uint32_t i = 0; i < 8; ++i)
            vLUT[i] = static_cast<unsigned short>(i * 100);
        dx.SetLUTData(vLUT, std::uint16_t(2), 16);
        dx.SetLUTExplanation(DcsLongString("curve"));
        dx.SetInstanceNumber(12);
        dx.SetAcquisitionNumber(3);
        dx.SetImageAcquisitionDateAndTime(DcsDate("20261214"), DcsTime("101500"));
        dx.SetImageAcquisitionDuration(1.5);
        dx.SetBurnedInAnnotation(true);
        dx.SetReportedPixelSpacing(0.5f, 0.25f);
        dx.SetPixelSpacing(0.75f, 0.125f, DcsLongString("Geometry"));
        dx.UseFrameOfReference();
        dx.SetImageOrigin(ImageCommon::enumSynthetic);
        dx.SetExposureTime(2.0f);
        if (nPI == ImagePixelMacro::enumPaletteColor) {
            for (Array1D<unsigned char>* pTable : {&dx.GetRedLUT(), &dx.GetGreenLUT(), &dx.GetBlueLUT()}) {
                pTable->SetSize(256, false);
                for (std::uint32_t i = 0; i < 256; ++i)
                    (*pTable)[i] = static_cast<unsigned char>(255 - i);
            }
            dx.SetPresentationLUTShape(GeneralImageModule::enumIdentity);
        }
        const std::string strPath = folder.Path() + "all.dcs";
        ErrorLog log;
        ASSERT_TRUE(dx.Write(Filename(strPath), log, DicosFile::enumLittleEndianExplicit)) << Text(log.GetErrorLog());
        DX read;
        ASSERT_TRUE(read.Read(Filename(strPath), log, nullptr)) << Text(log.GetErrorLog());
        EXPECT_TRUE(read == dx);
        EXPECT_TRUE(read.HasFrameOfReference());
        EXPECT_TRUE(read.HasBurnedInAnnotation());
        EXPECT_EQ(Text(read.GetDerivationDescription()), "unsharp mask");
        EXPECT_EQ(Text(read.GetAcquisitionDeviceProcessingCode()), "EE-2");
        EXPECT_EQ(read.GetPixelSpacingFirst(), 0.75f);
        EXPECT_EQ(read.GetPixelSpacingSecond(), 0.125f);
        EXPECT_EQ(Text(read.GetPixelSpacingCalibrationDescription()), "Geometry");
        EXPECT_EQ(read.GetReportedPixelSpacingFirst(), 0.5f);
        EXPECT_EQ(read.GetImageOrigin(), ImageCommon::enumSynthetic);
        EXPECT_EQ(read.GetPresentationLUTShape(), nPI == ImagePixelMacro::enumMonochrome1
                                                      ? GeneralImageModule::enumInverse
                                                      : GeneralImageModule::enumIdentity);
        EXPECT_EQ(Text(read.GetLUTExplanation()), "curve");
        int nNumber = 0;
        EXPECT_TRUE(read.GetAcquisitionNumber(nNumber));
        EXPECT_EQ(nNumber, 3);
        EXPECT_EQ(read.GetImageAcquisitionDuration(), 1.5);
        // A read that moves the pixels out of the aggregate, then the same object written
        // again: nothing of the first read is left behind.
        ErrorLog again;
        MemoryFile memfile;
        ASSERT_TRUE(WriteDXToMemory(read, memfile, again)) << Text(again.GetErrorLog());
    }
}

// The palettes of an aggregate into the DX: a table without a descriptor, and one whose
// entries and descriptor disagree, are reported by colour.
TEST(DXReadWrite, PalettesOfTheAggregateAreCheckedByColour)
{
    DX dx;
    DXTest::MakeValidDX(dx);
    ErrorLog log;
    MemoryFile memfile;
    ASSERT_TRUE(WriteDXToMemory(dx, memfile, log)) << Text(log.GetErrorLog());
    DXModule module;
    ASSERT_TRUE(module.Read(memfile, log, nullptr)) << Text(log.GetErrorLog());
    DXTypes::DXImage& image = module.GetImage();
    ASSERT_TRUE(image.SetRedPaletteColorLookupTable(PaletteColorLookupTableRed()));
    PaletteColorLookupTableBlue blue;
    Array1D<unsigned short> vEntries;
    vEntries.SetSize(255, false);
    for (std::uint32_t i = 0; i < 255; ++i)
        vEntries[i] = static_cast<unsigned short>(i);
    ASSERT_TRUE(blue.SetDescriptor(256, 0, 8));
    ASSERT_TRUE(blue.SetData(vEntries));
    ASSERT_TRUE(image.SetBluePaletteColorLookupTable(blue));
    DX read;
    ErrorLog readLog;
    EXPECT_FALSE(read.Initialize(module, readLog, false));
    EXPECT_EQ(Errors(readLog),
              (std::vector<std::string>{
                  ErrorLine("Red LUT Descriptor must be present"),
                  ErrorLine("Blue LUT Descriptor number of entries does not match actual number of entries in LUT")}))
        << Text(readLog.GetErrorLog());
    // Copied, not moved: the aggregate keeps its pixels.
    EXPECT_TRUE(read.GetXRayData() == dx.GetXRayData());
    EXPECT_TRUE(Image2D().Set(image, false));
}
