// The DX detector and positioning mix-ins: their tables, the bin number's -1, the
// decimal pairs, and the reference forms that hand out the mix-in's own data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MixinTestUtil.h"
#include "userapi/DXDetectorUser.h"
#include "userapi/DXPositioningUser.h"

using namespace ZORVA;
using namespace MixinTest;

namespace dx_mixins_test {

typedef DXTypes::DXDetector Detector;
typedef DXTypes::DetectorGeometry Geometry;

Array1D<unsigned char> Bytes(std::vector<unsigned char> values)
{
    Array1D<unsigned char> out;
    for (unsigned char c : values)
        out.Add(c);
    return out;
}

Geometry OneItemGeometry(float fDistance)
{
    Geometry geometry;
    Geometry::GeometryItem item;
    item.SetDistanceSourceToDetector(fDistance);
    item.SetSourceOrientation(0, 0, 1);
    item.SetSourcePosition(10, 20, 30);
    geometry.GetGeometryItems().Add(item);
    return geometry;
}

}  // namespace dx_mixins_test

using namespace dx_mixins_test;

TEST(DXDetectorUser, Table)
{
    typedef DXDetectorUser U;
    auto codes = [](const U& u) {
        return Show(u.GetDetectorType(), u.GetDetectorTypeAsString(), u.HasDetectorType(),
                    u.GetDetectorConfiguration(), u.GetDetectorConfigurationAsString(), u.HasDetectorConfiguration(),
                    u.GetLowEnergyDetectors(), u.GetLowEnergyDetectorsAsString(), u.GetHighEnergyDetectors(),
                    u.GetHighEnergyDetectorsAsString());
    };
    const std::string strNoCodes = "0||no|0||no|0||0|";
    auto texts = [](const U& u) {
        return Show(u.GetDetectorDescription(), u.GetDetectorMode(), u.GetDetectorID(), u.GetCalibrationDate(),
                    u.GetCalibrationTime(), u.GetDetectorManufacturerName(), u.GetDetectorManufacturerModel());
    };
    const std::string strNoTexts = "||||||";
    auto numbers = [](const U& u) {
        return Show(u.GetExposuresSinceCalibration(), u.GetExposuresSinceCalibrationAsString(),
                    u.GetExposuresSinceManufactured(), u.GetExposuresSinceManufacturedAsString(),
                    u.GetTimeSinceExposure(), u.GetTimeSinceExposureAsString(), u.GetDetectorTemperature(),
                    u.GetDetectorTemperatureAsString(), u.GetSensitivity(), u.GetSensitivityAsString(),
                    u.GetDetectorNominalFlag(), u.GetDetectorNominalFlagAsString());
    };
    const std::string strNoNumbers = "0||0||0||0||0||no|";
    auto pairs = [](const U& u) {
        float a = 9, b = 9, c = 9, d = 9, e = 9, f = 9;
        const bool bBinning = u.GetDetectorBinning(a, b);
        const bool bSize = u.GetDetectorElementPhysicalSize(c, d);
        const bool bSpacing = u.GetDetectorElementSpacing(e, f);
        return Show(bBinning, a, b, bSize, c, d, bSpacing, e, f);
    };
    const std::string strNoPairs = "no|0|0|no|0|0|no|0|0";
    auto energies = [](const U& u) {
        return Show(u.GetBinNumber(), u.HasBinNumber(), u.GetHigherEnergy(), u.HasHigherEnergy(), u.GetLowerEnergy(),
                    u.HasLowerEnergy(), u.GetEnergyResolution(), u.HasEnergyResolution());
    };
    const std::string strNoEnergies = "-1|no|0|no|0|no|0|no";
    auto calibration = [](const U& u) {
        Array1D<unsigned char> bytes;
        bytes.Add(99);
        u.GetDetectorCalibrationData(bytes);
        return Show(bytes, u.GetDetectorCalibrationData());
    };
    CheckRows<U, Detector>({
        {"scintillator", [](U& u) { return u.SetDetectorType(Detector::enumScintillator); }, true, codes, strNoCodes,
         "2|SCINTILLATOR|yes|0||no|0||0|"},
        {"type 4", [](U& u) { return u.SetDetectorType(static_cast<Detector::DETECTOR_TYPE>(4)); }, false, codes,
         strNoCodes, ""},
        {"type deleted",
         [](U& u) {
             u.SetDetectorType(Detector::enumDirect);
             u.DeleteDetectorType();
             return true;
         },
         true, codes, strNoCodes, strNoCodes},
        {"monoenergetic", [](U& u) { return u.SetDetectorConfiguration(Detector::enumMonoenergetic); }, true, codes,
         strNoCodes, "0||no|5|MONOENERGETIC|yes|0||0|"},
        {"configuration 6",
         [](U& u) { return u.SetDetectorConfiguration(static_cast<Detector::DETECTOR_CONFIGURATION>(6)); }, false,
         codes, strNoCodes, ""},
        {"low energy photon counting", [](U& u) { return u.SetLowEnergyDetectors(Detector::enumPhotonCounting); },
         true, codes, strNoCodes, "0||no|0||no|2|PHOTON_COUNTING|0|"},
        {"high energy integrating", [](U& u) { return u.SetHighEnergyDetectors(Detector::enumIntegrating); }, true,
         codes, strNoCodes, "0||no|0||no|0||1|INTEGRATING"},
        {"high energy 3",
         [](U& u) { return u.SetHighEnergyDetectors(static_cast<Detector::ENERGY_DETECTOR_TYPE>(3)); }, false,
         codes, strNoCodes, ""},
        {"description", [](U& u) { return u.SetDetectorDescription(DcsLongText("Dual layer")); }, true, texts,
         strNoTexts, "Dual layer||||||"},
        {"mode", [](U& u) { return u.SetDetectorMode(DcsLongText("Binned 2x2")); }, true, texts, strNoTexts,
         "|Binned 2x2|||||"},
        {"ID", [](U& u) { return u.SetDetectorID(DcsShortString("DET-9")); }, true, texts, strNoTexts,
         "||DET-9||||"},
        {"calibration date", [](U& u) { return u.SetCalibrationDate(DcsDate("20240105")); }, true, texts,
         strNoTexts, "|||20240105|||"},
        {"calibration time", [](U& u) { return u.SetCalibrationTime(DcsTime("0815")); }, true, texts, strNoTexts,
         "||||0815||"},
        {"manufacturer", [](U& u) { return u.SetDetectorManufacturerName(DcsLongString("Acme")); }, true, texts,
         strNoTexts, "|||||Acme|"},
        {"model", [](U& u) { return u.SetDetectorManufacturerModel(DcsLongString("XR-2")); }, true, texts,
         strNoTexts, "||||||XR-2"},
        {"model deleted",
         [](U& u) {
             u.SetDetectorManufacturerModel(DcsLongString("XR-2"));
             u.DeleteDetectorManufacturerModel();
             return true;
         },
         true, texts, strNoTexts, strNoTexts},
        {"exposures since calibration", [](U& u) { return u.SetExposuresSinceCalibration(12); }, true, numbers,
         strNoNumbers, "12|12|0||0||0||0||no|"},
        {"exposures since manufactured", [](U& u) { return u.SetExposuresSinceManufactured(9000); }, true, numbers,
         strNoNumbers, "0||9000|9000|0||0||0||no|"},
        {"time since exposure", [](U& u) { return u.SetTimeSinceExposure(2.5f); }, true, numbers, strNoNumbers,
         "0||0||2.5|2.500000e+00|0||0||no|"},
        {"temperature", [](U& u) { return u.SetDetectorTemperature(-20); }, true, numbers, strNoNumbers,
         "0||0||0||-20|-20|0||no|"},
        {"sensitivity", [](U& u) { return u.SetSensitivity(0.75f); }, true, numbers, strNoNumbers,
         "0||0||0||0||0.75|7.500000e-01|no|"},
        {"nominal", [](U& u) { return u.SetDetectorNominalFlag(true); }, true, numbers, strNoNumbers,
         "0||0||0||0||0||yes|YES"},
        {"not nominal", [](U& u) { return u.SetDetectorNominalFlag(false); }, true, numbers, strNoNumbers,
         "0||0||0||0||0||no|NO"},
        {"temperature deleted",
         [](U& u) {
             u.SetDetectorTemperature(5);
             u.DeleteDetectorTemperature();
             return true;
         },
         true, numbers, strNoNumbers, strNoNumbers},
        {"binning", [](U& u) { return u.SetDetectorBinning(2.0f, 4.0f); }, true, pairs, strNoPairs,
         "yes|2|4|no|0|0|no|0|0"},
        {"binning as texts", [](U& u) { return u.SetDetectorBinning(DcsDecimal("1.5"), DcsDecimal("3")); }, true,
         pairs, strNoPairs, "yes|1.5|3|no|0|0|no|0|0"},
        {"binning as an empty text", [](U& u) { return u.SetDetectorBinning(DcsDecimal("1"), DcsDecimal("")); },
         false, pairs, strNoPairs, ""},
        {"binning as a word", [](U& u) { return u.SetDetectorBinning(DcsDecimal("two"), DcsDecimal("3")); }, false,
         pairs, strNoPairs, ""},
        {"element size", [](U& u) { return u.SetDetectorElementPhysicalSize(0.1f, 0.2f); }, true, pairs, strNoPairs,
         "no|0|0|yes|0.1|0.2|no|0|0"},
        {"element size as texts",
         [](U& u) { return u.SetDetectorElementPhysicalSize(DcsDecimal("0.5"), DcsDecimal("0.25")); }, true, pairs,
         strNoPairs, "no|0|0|yes|0.5|0.25|no|0|0"},
        {"element spacing", [](U& u) { return u.SetDetectorElementSpacing(0.3f, 0.4f); }, true, pairs, strNoPairs,
         "no|0|0|no|0|0|yes|0.3|0.4"},
        {"element spacing as texts",
         [](U& u) { return u.SetDetectorElementSpacing(DcsDecimal("1"), DcsDecimal("1e400x")); }, false, pairs,
         strNoPairs, ""},
        {"spacing deleted",
         [](U& u) {
             u.SetDetectorElementSpacing(0.3f, 0.4f);
             u.DeleteDetectorElementSpacing();
             return true;
         },
         true, pairs, strNoPairs, strNoPairs},
        {"bin 4", [](U& u) { return u.SetBinNumber(4); }, true, energies, strNoEnergies, "4|yes|0|no|0|no|0|no"},
        {"bin deleted",
         [](U& u) {
             u.SetBinNumber(4);
             u.DeleteBinNumber();
             return true;
         },
         true, energies, strNoEnergies, strNoEnergies},
        {"higher energy", [](U& u) { return u.SetHigherEnergy(140); }, true, energies, strNoEnergies,
         "-1|no|140|yes|0|no|0|no"},
        {"lower energy", [](U& u) { return u.SetLowerEnergy(0); }, true, energies, strNoEnergies,
         "-1|no|0|no|0|yes|0|no"},
        {"energy resolution", [](U& u) { return u.SetEnergyResolution(8); }, true, energies, strNoEnergies,
         "-1|no|0|no|0|no|8|yes"},
        {"calibration data", [](U& u) { return u.SetDetectorCalibrationData(Bytes({1, 2, 255})); }, true,
         calibration, "[]|[]", "[1,2,255]|[1,2,255]"},
        {"calibration data deleted",
         [](U& u) {
             u.SetDetectorCalibrationData(Bytes({7}));
             u.DeleteDetectorCalibrationData();
             return true;
         },
         true, calibration, "[]|[]", "[]|[]"},
    });
}

// The reference forms hand out the mix-in's own data: two mix-ins, two arrays and two
// geometries, each changed in place.
TEST(DXMixIns, ReferenceFormsGiveEachMixInsOwnData)
{
    DXDetectorUser first, second;
    first.GetDetectorCalibrationData().Add(5);
    EXPECT_NE(&first.GetDetectorCalibrationData(), &second.GetDetectorCalibrationData());
    EXPECT_EQ(second.GetDetectorCalibrationData().GetSize(), 0u);
    Array1D<unsigned char> bytes;
    EXPECT_TRUE(first.GetDetectorCalibrationData(bytes));
    EXPECT_EQ(Show(bytes), "[5]");
    EXPECT_TRUE(first != second);

    DXPositioningUser a, b;
    EXPECT_FALSE(a.HasDetectorGeometry());
    Geometry untouched = OneItemGeometry(7);
    EXPECT_FALSE(a.GetDetectorGeometry(untouched));  // absent: the argument stays
    EXPECT_EQ(untouched.GetGeometryItems().GetSize(), 1u);
    const DXPositioningUser& constA = a;
    constA.GetDetectorGeometry();  // the reference form makes the geometry present
    EXPECT_TRUE(a.HasDetectorGeometry());
    EXPECT_FALSE(b.HasDetectorGeometry());
    EXPECT_NE(&a.GetDetectorGeometry(), &b.GetDetectorGeometry());
    a.GetDetectorGeometry() = OneItemGeometry(1000);
    Geometry copy;
    EXPECT_TRUE(a.GetDetectorGeometry(copy));
    EXPECT_TRUE(copy == OneItemGeometry(1000));
    EXPECT_EQ(b.GetDetectorGeometry().GetGeometryItems().GetSize(), 0u);
}

TEST(DXPositioningUser, Table)
{
    typedef DXPositioningUser U;
    auto belt = [](const U& u) { return Show(u.GetBeltSpeed(), u.GetBeltHeight()); };
    auto geometry = [](const U& u) {
        Geometry out;
        const bool b = u.GetDetectorGeometry(out);
        return Show(u.HasDetectorGeometry(), b, out.GetGeometryItems().GetSize());
    };
    CheckRows<U, DXTypes::DXPositioning>({
        {"belt speed", [](U& u) { return u.SetBeltSpeed(0.25); }, true, belt, "0|0", "0.25|0"},
        {"belt height", [](U& u) { return u.SetBeltHeight(80.5f); }, true, belt, "0|0", "0|80.5"},
        {"geometry", [](U& u) { return u.SetDetectorGeometry(OneItemGeometry(1000)); }, true, geometry, "no|no|0",
         "yes|yes|1"},
        {"empty geometry", [](U& u) { return u.SetDetectorGeometry(Geometry()); }, true, geometry, "no|no|0",
         "yes|yes|0"},
        {"geometry deleted",
         [](U& u) {
             u.SetDetectorGeometry(OneItemGeometry(1000));
             u.DeleteDetectorGeometry();
             return true;
         },
         true, geometry, "no|no|0", "no|no|0"},
    });
}

// Whether the optional positioning module is worth writing: the module's own check on a
// scratch log (a present geometry needs an item).
TEST(DXPositioningUser, ValidityCheckUsesItsOwnLog)
{
    DXPositioningUser user;
    EXPECT_TRUE(user.IsDXPositioningValid());
    user.GetDetectorGeometry();
    EXPECT_FALSE(user.IsDXPositioningValid());
    ASSERT_TRUE(user.SetDetectorGeometry(OneItemGeometry(1000)));
    EXPECT_TRUE(user.IsDXPositioningValid());
}
