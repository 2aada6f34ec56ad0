// The DX series, image and detector against pydicom: DX images of unsigned 8- and
// 16-bit pixels written through DicosFile::Write read back in pydicom with pixel_array
// equal to the source and the expected Photometric Interpretation, Presentation LUT
// Shape, Image Type and detector attributes; a DX data set pydicom writes reads back
// into the modules with the same values. One pydicom run for the whole program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ct/CtTestUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "memory/Array2D.h"
#include "modality/dx/DXDetector.h"
#include "modality/dx/DXImage.h"
#include "modality/dx/DXSeries.h"
#include "modules/PeerUtil.h"

using namespace ZORVA;
using namespace ModulesTest;
using DXTypes::DXDetector;
using DXTypes::DXImage;
using DXTypes::DXSeries;

namespace {

const char* const kDX = "1.2.840.10008.5.1.4.1.1.501.2.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.29.2";
const uint16_t kRows = 3;
const uint16_t kColumns = 5;

std::vector<Elem> ObjectElements()
{
    return {{0x0008, 0x0016, "UI", {kDX}}, {0x0008, 0x0018, "UI", {kInstance}}, {0x4010, 0x103A, "CS", {"V03"}}};
}

template <class T>
std::vector<unsigned> Source(unsigned nScale)
{
    std::vector<unsigned> values;
    for (unsigned i = 0; i < unsigned(kRows) * kColumns; ++i)
        values.push_back((i * nScale + 7u) % (sizeof(T) == 1 ? 256u : 65536u));
    return values;
}

std::string Joined(const std::vector<unsigned>& values)
{
    std::string s;
    for (size_t i = 0; i < values.size(); ++i)
        s += (i ? "," : "") + std::to_string(values[i]);
    return s;
}

// A DX object of T pixels, MONOCHROME1 (so INVERSE), written into a manager.
template <class T>
bool WriteObject(AttributeManager& manager, ErrorLog& log, const std::vector<unsigned>& values)
{
    DXSeries series;
    series.SetSeriesInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.29.3"));
    series.SetSeriesDateAndTime(DcsDate("20261214"), DcsTime("071500"));
    series.SetAcquisitionStatus(GeneralSeriesModule::enumSuccessful);
    series.SetPresentationIntentType(DXSeries::enumProcessing);

    DXImage image;
    const uint16_t nBits = sizeof(T) * 8;
    if (!image.SetImageInfo(DcsUnlimitedText(""), kRows, kColumns, nBits, nBits, nBits - 1))
        return false;
    image.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1);
    image.SetImageType(ImageType::enumOriginal, ImageCharacteristics::enumHighEnergy);
    image.SetPixelIntensityRelationship(DXImage::enumLog);
    image.SetPixelIntensityRelationshipSign(DXImage::enumMinusOne);
    image.SetRescaleType(DcsLongString("US"));
    image.SetReportedPixelSpacing(0.5f, 0.25f);
    Array2D<T> pixels;
    pixels.SetSize(kColumns, kRows);
    for (size_t i = 0; i < values.size(); ++i)
        pixels.GetBuffer()[i] = static_cast<T>(values[i]);
    if (!image.SetPixelData(pixels))
        return false;

    DXDetector detector;
    detector.SetDetectorType(DXDetector::enumScintillator);
    detector.SetDetectorConfiguration(DXDetector::enumSideBySide);
    detector.SetDetectorBinning(2.0f, 1.0f);
    detector.SetDetectorID(DcsString("DET-7"));
    detector.SetLowEnergyDetectors(DXDetector::enumIntegrating);
    detector.SetBinNumber(3);
    detector.SetHigherEnergy(160);
    return series.GetAttributes(manager, log) && image.GetAttributes(manager, log) &&
           detector.GetAttributes(manager, log);
}

// The attributes the pydicom data set holds besides its pixel data.
std::vector<Elem> PeerElements()
{
    return {{0x4010, 0x103A, "CS", {"V03"}},
            {0x0020, 0x000E, "UI", {"1.2.826.0.1.3680043.2.1125.29.4"}},
            {0x0008, 0x0021, "DA", {"20261214"}},
            {0x0008, 0x0031, "TM", {"071500"}},
            {0x0008, 0x0060, "CS", {"DX"}},
            {0x4010, 0x1044, "CS", {"SUCCESSFUL"}},
            {0x0008, 0x0068, "CS", {"FOR PRESENTATION"}},
            {0x0008, 0x0023, "DA", {"20261214"}},
            {0x0008, 0x0033, "TM", {"071500"}},
            {0x0020, 0x0013, "IS", {"1"}},
            {0x0028, 0x2110, "CS", {"00"}},
            {0x0028, 0x0301, "CS", {"NO"}},
            {0x0028, 0x0002, "US", {"1"}},
            {0x0028, 0x0004, "CS", {"MONOCHROME2"}},
            {0x0028, 0x0010, "US", {std::to_string(kRows)}},
            {0x0028, 0x0011, "US", {std::to_string(kColumns)}},
            {0x0028, 0x0100, "US", {"16"}},
            {0x0028, 0x0101, "US", {"16"}},
            {0x0028, 0x0102, "US", {"15"}},
            {0x0028, 0x0103, "US", {"0"}},
            {0x0008, 0x2108, "CS", {"LHS"}},
            {0x0008, 0x0118, "CS", {"MACHINE"}},
            {0x0008, 0x0008, "CS", {"DERIVED", "LOW ENERGY", "EXTRA"}},
            {0x2050, 0x0020, "CS", {"IDENTITY"}},
            {0x0028, 0x1040, "CS", {"LIN"}},
            {0x0028, 0x1041, "SS", {"1"}},
            {0x0028, 0x1054, "LO", {"US"}},
            {0x0028, 0x1053, "DS", {"1"}},
            {0x0028, 0x1052, "DS", {"0"}},
            {0x0028, 0x1050, "DS", {"2048"}},
            {0x0028, 0x1051, "DS", {"4096"}},
            {0x0060, 0x0026, "FL", {"0.25", "0.5"}},
            {0x0018, 0x7004, "CS", {"DIRECT"}},
            {0x0018, 0x7005, "CS", {"CHECKERBOARD"}},
            {0x0018, 0x701A, "DS", {"1", "2"}},
            {0x4010, 0x0001, "CS", {"PHOTON_COUNTING"}},
            {0x4010, 0x0003, "SL", {"2"}},
            {0x4010, 0x0005, "SL", {"40"}}};
}

}  // namespace

TEST(DXPeer, PydicomReadsWhatTheModulesWriteAndTheModulesReadWhatPydicomWrites)
{
    if (!PydicomAvailable("pydicom,numpy"))
        GTEST_SKIP() << "pydicom or numpy is not installed";
    PeerFolder folder;
    ASSERT_FALSE(folder.Path().empty());

    const std::vector<unsigned> values8 = Source<unsigned char>(37);
    const std::vector<unsigned> values16 = Source<unsigned short>(4099);
    const std::string str8 = folder.Path() + "dx8.dcs";
    const std::string str16 = folder.Path() + "dx16.dcs";
    ErrorLog log;
    {
        AttributeManager manager = CtTest::Manager(ObjectElements());
        ASSERT_TRUE(WriteObject<unsigned char>(manager, log, values8)) << Text(log.GetError(0));
        ASSERT_TRUE(DicosFile::Write(Filename(str8), log, manager, DicosFile::enumLittleEndianExplicit));
    }
    {
        AttributeManager manager = CtTest::Manager(ObjectElements());
        ASSERT_TRUE(WriteObject<unsigned short>(manager, log, values16)) << Text(log.GetError(0));
        ASSERT_TRUE(DicosFile::Write(Filename(str16), log, manager, DicosFile::enumLittleEndianExplicit));
    }
    ASSERT_EQ(Errors(log), std::vector<std::string>());

    std::vector<std::string> elements;
    for (const Elem& e : Join(PeerElements(), {{0x0008, 0x0016, "UI", {kDX}}, {0x0008, 0x0018, "UI", {kInstance}}}))
        elements.push_back(JsonElement(e));
    std::string strWrite = WriteJob(folder.Path() + "peer.dcs", false, kDX, kInstance, elements);
    strWrite.pop_back();
    strWrite += ", \"pixels\": {\"bits\": 16, \"values\": [" + Joined(values16) + "]}}";
    const std::string strPixels8 = "{\"op\": \"pixels\", \"path\": " + JsonText(str8) + "}";
    const std::string strPixels16 = "{\"op\": \"pixels\", \"path\": " + JsonText(str16) + "}";
    std::string strAll;
    const std::vector<std::vector<std::string>> out = RunPeer(folder, {strPixels8, strPixels16, strWrite}, strAll,
                                                              "tests/modality/dximage/dx_peer.py");
    ASSERT_EQ(out.size(), 3u) << strAll;

    // pixel_array equals the source; the DX attributes have the written VRs and values.
    const std::vector<std::string> common = {
        "00080008 CS ORIGINAL\\HIGH ENERGY", "00080060 CS XRAY", "00080068 CS FOR PROCESSING",
        "00280004 CS MONOCHROME1", "20500020 CS INVERSE", "00280002 US 1", "00281040 CS LOG",
        "00281041 SS -1", "00281053 DS 1", "00281052 DS 0", "00281054 LO US", "00600026 FL 0.25\\0.5",
        "00187004 CS SCINTILLATOR", "00187005 CS SIDE BY SIDE", "0018701A DS 2\\1", "0018700A SH DET-7",
        "40100001 CS INTEGRATING", "40100003 SL 3", "40100007 SL 160"};
    for (const std::string& line : common) {
        EXPECT_TRUE(HasLine(out[0], line)) << line << "\n" << strAll;
        EXPECT_TRUE(HasLine(out[1], line)) << line << "\n" << strAll;
    }
    EXPECT_TRUE(HasLine(out[0], "00280100 US 8")) << strAll;
    EXPECT_TRUE(HasLine(out[1], "00280100 US 16")) << strAll;
    EXPECT_TRUE(HasLine(out[0], "pixels=3x5 uint8 " + Joined(values8))) << strAll;
    EXPECT_TRUE(HasLine(out[1], "pixels=3x5 uint16 " + Joined(values16))) << strAll;

    // pydicom's data set reads back into the three modules.
    ASSERT_TRUE(HasLine(out[2], "wrote " + folder.Path() + "peer.dcs")) << strAll;
    AttributeManager back;
    ErrorLog readLog;
    ASSERT_TRUE(DicosFile::Read(Filename(folder.Path() + "peer.dcs"), readLog, back)) << strAll;
    DXSeries series;
    DXImage image;
    DXDetector detector;
    EXPECT_TRUE(series.SetAttributes(back, readLog));
    EXPECT_TRUE(image.SetAttributes(back, readLog));
    EXPECT_TRUE(detector.SetAttributes(back, readLog));
    EXPECT_EQ(Errors(readLog), std::vector<std::string>());
    EXPECT_TRUE(series.IsValid(back, readLog));
    EXPECT_TRUE(image.IsValid(back, readLog));
    EXPECT_TRUE(detector.IsValid(back, readLog));
    EXPECT_EQ(Errors(readLog), std::vector<std::string>());
    EXPECT_EQ(series.GetModality(), GeneralSeriesModule::enumDX);
    EXPECT_EQ(series.GetPresentationIntentType(), DXSeries::enumPresentation);
    ImageType::PIXEL_DATA_CHARACTERISTICS n1;
    ImageCharacteristics::OOI_IMAGE_CHARACTERISTICS n2;
    EXPECT_TRUE(image.GetImageType(n1, n2));
    EXPECT_EQ(n1, ImageType::enumDerived);
    EXPECT_EQ(n2, ImageCharacteristics::enumLowEnergy);
    EXPECT_EQ(Text(image.GetImageTypeValue3()), "EXTRA");
    EXPECT_EQ(image.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
    EXPECT_EQ(image.GetPresentationLUTShape(), GeneralImageModule::enumIdentity);
    EXPECT_EQ(image.GetPixelIntensityRelationship(), DXImage::enumLin);
    EXPECT_EQ(image.GetPixelIntensityRelationshipSign(), DXImage::enumPlusOne);
    EXPECT_FLOAT_EQ(image.GetReportedRowSpacing(), 0.25f);
    EXPECT_FLOAT_EQ(image.GetReportedColumnSpacing(), 0.5f);
    float fCenter = 0, fWidth = 0;
    EXPECT_TRUE(image.GetVoiLut().GetWindowCenterAndWidth(fCenter, fWidth));
    EXPECT_FLOAT_EQ(fCenter, 2048.0f);
    Array2D<unsigned short> pixels;
    ASSERT_TRUE(image.GetPixelData(pixels));
    ASSERT_EQ(pixels.GetWidth(), kColumns);
    ASSERT_EQ(pixels.GetHeight(), kRows);
    std::vector<unsigned> read;
    for (unsigned i = 0; i < unsigned(kRows) * kColumns; ++i)
        read.push_back(pixels.GetBuffer()[i]);
    EXPECT_EQ(read, values16);
    EXPECT_EQ(detector.GetDetectorType(), DXDetector::enumDirect);
    EXPECT_EQ(detector.GetDetectorConfiguration(), DXDetector::enumCheckerboard);
    EXPECT_EQ(detector.GetLowEnergyDetectors(), DXDetector::enumPhotonCounting);
    EXPECT_EQ(detector.GetBinNumber(), 2);
    EXPECT_EQ(detector.GetLowerEnergy(), 40);
    EXPECT_FALSE(detector.HasHigherEnergy());
    float b1 = 0, b2 = 0;
    EXPECT_TRUE(detector.GetDetectorBinning(b1, b2));
    EXPECT_FLOAT_EQ(b2, 2.0f);
}
