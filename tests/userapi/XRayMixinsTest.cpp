// The X-ray generation, filtration and equipment mix-ins: their tables, the counted
// orientation and position, and the filtration check that leaves the caller's log alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MixinTestUtil.h"
#include "userapi/XRayEquipmentUser.h"
#include "userapi/XRayFiltrationUser.h"
#include "userapi/XRayGenerationUser.h"

using namespace ZORVA;
using namespace MixinTest;

namespace xray_mixins_test {

typedef DXTypes::XRayGeneration Generation;
typedef DXTypes::XRayFiltration Filtration;

template <class T>
Array1D<T> ArrayOf(std::vector<T> values)
{
    Array1D<T> out;
    for (const T& v : values)
        out.Add(v);
    return out;
}

// A value under a presence flag, shown as "-" while absent.
template <class T>
std::string IfPresent(bool bPresent, const T& value)
{
    return bPresent ? Shown(value) : std::string("-");
}

}  // namespace xray_mixins_test

using namespace xray_mixins_test;

TEST(XRayGenerationUser, Table)
{
    typedef XRayGenerationUser U;
    auto numbers = [](const U& u) {
        return Show(u.GetKVP(), u.GetXRayTubeCurrent(), u.GetExposureTime(), u.GetExposure(),
                    u.GetPhototimerSetting());
    };
    auto geometry = [](const U& u) {
        float a = 9, b = 9, c = 9, d = 9, e = 9, f = 9;
        const bool bOrientation = u.GetImageOrientation(a, b, c, d, e, f);
        float x = 9, y = 9, z = 9;
        const bool bPosition = u.GetImagePosition(x, y, z);
        return Show(bOrientation, a, b, c, d, e, f, u.GetRowOrientation(), u.GetColumnOrientation(), bPosition, x, y,
                    z, Vector3D<float>(u.GetImagePosition().x, u.GetImagePosition().y, u.GetImagePosition().z));
    };
    const std::string strNoGeometry = "no|9|9|9|9|9|9|0,0,0|0,0,0|no|9|9|9|0,0,0";
    auto codes = [](const U& u) {
        return Show(u.GetExposureControlMode(), u.GetExposureControlModeAsString(), u.GetExposureStatus(),
                    u.GetExposureStatusAsString(), u.GetAnodeTargetMaterial(), u.GetAnodeTargetMaterialAsString(),
                    u.GetRectificationType(), u.GetRectificationTypeAsString());
    };
    const std::string strNoCodes = "0||0||0||0|";
    auto texts = [](const U& u) {
        Array1D<float> sizes;
        sizes.Add(99.0f);  // replaced by what the mix-in holds
        const bool b = u.GetFocalSpotSize(sizes);
        return Show(u.GetExposureControlModeDescription(), u.GetGeneratorID(), b, sizes);
    };
    const std::string strNoTexts = "||yes|[]";
    CheckRows<U, Generation>({
        {"KVP", [](U& u) { return u.SetKVP(120.0f); }, true, numbers, "0|0|0|0|0", "120|0|0|0|0"},
        {"tube current", [](U& u) { return u.SetXRayTubeCurrent(2.5f); }, true, numbers, "0|0|0|0|0", "0|2.5|0|0|0"},
        {"exposure time", [](U& u) { return u.SetExposureTime(3.0f); }, true, numbers, "0|0|0|0|0", "0|0|3|0|0"},
        {"exposure time deleted",
         [](U& u) {
             u.SetExposureTime(3.0f);
             u.DeleteExposureTime();
             return true;
         },
         true, numbers, "0|0|0|0|0", "0|0|0|0|0"},
        {"exposure", [](U& u) { return u.SetExposure(375); }, true, numbers, "0|0|0|0|0", "0|0|0|375|0"},
        {"exposure deleted",
         [](U& u) {
             u.SetExposure(375);
             u.DeleteExposure();
             return true;
         },
         true, numbers, "0|0|0|0|0", "0|0|0|0|0"},
        {"phototimer", [](U& u) { return u.SetPhototimerSetting(-1.5f); }, true, numbers, "0|0|0|0|0",
         "0|0|0|0|-1.5"},
        {"phototimer deleted",
         [](U& u) {
             u.SetPhototimerSetting(2.0f);
             u.DeletePhototimerSetting();
             return true;
         },
         true, numbers, "0|0|0|0|0", "0|0|0|0|0"},
        {"orientation", [](U& u) { return u.SetImageOrientation(1, 0, 0, 0, 1, 0); }, true, geometry,
         strNoGeometry, "yes|1|0|0|0|1|0|1,0,0|0,1,0|no|9|9|9|0,0,0"},
        {"orientation from vectors",
         [](U& u) { return u.SetImageOrientation(Vector3D<float>(0, 1, 0), Vector3D<float>(0, 0, -1)); }, true,
         geometry, strNoGeometry, "yes|0|1|0|0|0|-1|0,1,0|0,0,-1|no|9|9|9|0,0,0"},
        {"position", [](U& u) { return u.SetImagePosition(-10.5f, 2, 300); }, true, geometry, strNoGeometry,
         "no|9|9|9|9|9|9|0,0,0|0,0,0|yes|-10.5|2|300|-10.5,2,300"},
        {"position from a point", [](U& u) { return u.SetImagePosition(Point3D<float>(1, 2, 3)); }, true, geometry,
         strNoGeometry, "no|9|9|9|9|9|9|0,0,0|0,0,0|yes|1|2|3|1,2,3"},
        {"automatic", [](U& u) { return u.SetExposureControlMode(Generation::enumAutomatic); }, true, codes,
         strNoCodes, "2|AUTOMATIC|0||0||0|"},
        {"control mode 3",
         [](U& u) { return u.SetExposureControlMode(static_cast<Generation::EXPOSURE_CONTROL_MODE>(3)); }, false,
         codes, strNoCodes, ""},
        {"aborted", [](U& u) { return u.SetExposureStatus(Generation::enumAborted); }, true, codes, strNoCodes,
         "0||2|ABORTED|0||0|"},
        {"status 3", [](U& u) { return u.SetExposureStatus(static_cast<Generation::EXPOSURE_STATUS>(3)); }, false,
         codes, strNoCodes, ""},
        {"status deleted",
         [](U& u) {
             u.SetExposureStatus(Generation::enumNormal);
             u.DeleteExposureStatus();
             return true;
         },
         true, codes, strNoCodes, strNoCodes},
        {"rhodium", [](U& u) { return u.SetAnodeTargetMaterial(Generation::enumRhodium); }, true, codes, strNoCodes,
         "0||0||3|RHODIUM|0|"},
        {"anode 4",
         [](U& u) { return u.SetAnodeTargetMaterial(static_cast<Generation::ANODE_TARGET_MATERIAL>(4)); }, false,
         codes, strNoCodes, ""},
        {"const potential", [](U& u) { return u.SetRectificationType(Generation::enumConstPotential); }, true,
         codes, strNoCodes, "0||0||0||3|CONST POTENTIAL"},
        {"rectification deleted",
         [](U& u) {
             u.SetRectificationType(Generation::enumThreePhase);
             u.DeleteRectificationType();
             return true;
         },
         true, codes, strNoCodes, strNoCodes},
        {"control mode description",
         [](U& u) { return u.SetExposureControlModeDescription(DcsLongText("Photo-timed")); }, true, texts,
         strNoTexts, "Photo-timed||yes|[]"},
        {"generator ID", [](U& u) { return u.SetGeneratorID(DcsLongString("GEN-7")); }, true, texts, strNoTexts,
         "|GEN-7|yes|[]"},
        {"generator ID deleted",
         [](U& u) {
             u.SetGeneratorID(DcsLongString("GEN-7"));
             u.DeleteGeneratorID();
             return true;
         },
         true, texts, strNoTexts, strNoTexts},
        {"three focal spots", [](U& u) { return u.SetFocalSpotSize(ArrayOf<float>({0.6f, 1.2f, 2.0f})); }, true,
         texts, strNoTexts, "||yes|[0.6,1.2,2]"},
        {"no focal spots", [](U& u) { return u.SetFocalSpotSize(Array1D<float>()); }, true, texts, strNoTexts,
         strNoTexts},
        {"focal spots deleted",
         [](U& u) {
             u.SetFocalSpotSize(ArrayOf<float>({0.6f}));
             u.DeleteFocalSpotSize();
             return true;
         },
         true, texts, strNoTexts, strNoTexts},
    });
}

TEST(XRayFiltrationUser, Table)
{
    typedef XRayFiltrationUser U;
    auto type = [](const U& u) { return Show(u.GetFilterType(), u.GetFilterTypeAsString()); };
    auto materials = [](const U& u) {
        Array1D<Filtration::FILTER_MATERIAL> values;
        Array1D<DcsString> texts;
        Filtration::FILTER_MATERIAL nFirst = Filtration::enumUnknownFilterMaterial;
        DcsString strFirst("none");
        const bool bFirst = u.GetFilterMaterial(nFirst);
        const bool bFirstText = u.GetFilterMaterial(strFirst);
        u.GetFilterMaterial(values);
        u.GetFilterMaterial(texts);
        return Show(values, texts, bFirst, nFirst, bFirstText, strFirst);
    };
    const std::string strNoMaterial = "[]|[]|no|0|no|none";
    auto thickness = [](const U& u) {
        Array1D<float> minimum, maximum;
        float fMinimum = -1, fMaximum = -1;
        u.GetFilterThicknessMinimum(minimum);
        u.GetFilterThicknessMaximum(maximum);
        const bool bMinimum = u.GetFilterThicknessMinimum(fMinimum);
        const bool bMaximum = u.GetFilterThicknessMaximum(fMaximum);
        return Show(minimum, bMinimum, fMinimum, maximum, bMaximum, fMaximum);
    };
    const std::string strNoThickness = "[]|no|-1|[]|no|-1";
    CheckRows<U, Filtration>({
        {"wedge", [](U& u) { return u.SetFilterType(Filtration::enumWedge); }, true, type, "0|", "2|WEDGE"},
        {"no filter", [](U& u) { return u.SetFilterType(Filtration::enumNone); }, true, type, "0|", "5|NONE"},
        {"type 6", [](U& u) { return u.SetFilterType(static_cast<Filtration::FILTER_TYPE>(6)); }, false, type, "0|",
         ""},
        {"type deleted",
         [](U& u) {
             u.SetFilterType(Filtration::enumStrip);
             u.DeleteFilterType();
             return true;
         },
         true, type, "0|", "0|"},
        {"lead", [](U& u) { return u.SetFilterMaterial(Filtration::enumLead); }, true, materials, strNoMaterial,
         "[7]|[LEAD]|yes|7|yes|LEAD"},
        {"aluminum and copper",
         [](U& u) {
             return u.SetFilterMaterial(ArrayOf<Filtration::FILTER_MATERIAL>({Filtration::enumAluminum,
                                                                              Filtration::enumCopper}));
         },
         true, materials, strNoMaterial, "[2,3]|[ALUMINUM,COPPER]|yes|2|yes|ALUMINUM"},
        {"material 8", [](U& u) { return u.SetFilterMaterial(static_cast<Filtration::FILTER_MATERIAL>(8)); }, true,
         materials, strNoMaterial, "[0]|[]|yes|0|yes|"},
        {"materials deleted",
         [](U& u) {
             u.SetFilterMaterial(Filtration::enumCopper);
             u.DeleteFilterMaterial();
             return true;
         },
         true, materials, strNoMaterial, strNoMaterial},
        {"one minimum", [](U& u) { return u.SetFilterThicknessMinimum(0.5f); }, true, thickness, strNoThickness,
         "[0.5]|yes|0.5|[]|no|-1"},
        {"two maxima", [](U& u) { return u.SetFilterThicknessMaximum(ArrayOf<float>({2.5f, 3.0f})); }, true,
         thickness, strNoThickness, "[]|no|-1|[2.5,3]|yes|2.5"},
        {"two minima", [](U& u) { return u.SetFilterThicknessMinimum(ArrayOf<float>({1.0f, 1.5f})); }, true,
         thickness, strNoThickness, "[1,1.5]|yes|1|[]|no|-1"},
        {"minimum and maximum deleted",
         [](U& u) {
             u.SetFilterThicknessMinimum(0.5f);
             u.SetFilterThicknessMaximum(1.0f);
             u.DeleteFilterThicknessMinimum();
             u.DeleteFilterThicknessMaximum();
             return true;
         },
         true, thickness, strNoThickness, strNoThickness},
    });
}

// Whether the optional filtration module is worth writing; the check logs into a log of
// its own, never into one the caller holds.
TEST(XRayFiltrationUser, ValidityCheckUsesItsOwnLog)
{
    XRayFiltrationUser user;
    EXPECT_TRUE(user.IsXRayFiltrationValid());
    ASSERT_TRUE(user.SetFilterType(Filtration::enumWedge));
    EXPECT_TRUE(user.IsXRayFiltrationValid());

    // A filter type that is none of the five texts, as a lenient read takes it.
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0018, 0x1160, "SH", {"PADDED"}}});
    Filtration module;
    ErrorLog log;
    ASSERT_TRUE(module.UpdateAttributes(manager, log));
    ASSERT_TRUE(user.Read(module, log));
    EXPECT_FALSE(user.IsXRayFiltrationValid());
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0);
    EXPECT_EQ(Text(user.GetFilterTypeAsString()), "PADDED");
}

TEST(XRayEquipmentUser, Table)
{
    typedef XRayEquipmentUser U;
    typedef XRayEquipmentModule M;
    auto mask = [](const U& u) { return Show(u.GetMaskCharacteristics(), u.HasMaskCharacteristics()); };
    // The coded values and the optional numbers are shown only while present: Delete
    // and FreeMemory clear the presence and leave the last value to the getters
    // (XRayEquipmentUser.DeleteAndFreeKeepTheLastValue).
    auto gratings = [](const U& u) {
        return Show(IfPresent(u.HasTypeOfG0(), u.GetTypeOfG0()), IfPresent(u.HasTypeOfG0(), u.GetTypeOfG0AsString()),
                    u.HasTypeOfG0(), IfPresent(u.HasTypeOfG1(), u.GetTypeOfG1()),
                    IfPresent(u.HasTypeOfG1(), u.GetTypeOfG1AsString()), u.HasTypeOfG1(),
                    IfPresent(u.HasTypeOfG2(), u.GetTypeOfG2()), IfPresent(u.HasTypeOfG2(), u.GetTypeOfG2AsString()),
                    u.HasTypeOfG2());
    };
    const std::string strNoGratings = "-|-|no|-|-|no|-|-|no";
    auto algorithms = [](const U& u) {
        const bool bPhase = u.HasReconstructionAlgorithmForPhaseImage();
        const bool bDark = u.HasReconstructionAlgorithmForDarkImage();
        return Show(IfPresent(bPhase, u.GetReconstructionAlgorithmForPhaseImage()),
                    IfPresent(bPhase, u.GetReconstructionAlgorithmForPhaseImageAsString()), bPhase,
                    IfPresent(bDark, u.GetReconstructionAlgorithmForDarkImage()),
                    IfPresent(bDark, u.GetReconstructionAlgorithmForDarkImageAsString()), bDark);
    };
    const std::string strNoAlgorithms = "-|-|no|-|-|no";
    auto single = [](const U& u) {
        return Show(u.GetEffectiveEnergy(), IfPresent(u.HasDistanceG0FromXRaySource(), u.GetDistanceG0FromXRaySource()),
                    u.HasDistanceG0FromXRaySource(),
                    IfPresent(u.HasDistanceG1FromXRaySource(), u.GetDistanceG1FromXRaySource()),
                    u.HasDistanceG1FromXRaySource(), IfPresent(u.HasG0AbsorptionPeriod(), u.GetG0AbsorptionPeriod()),
                    u.HasG0AbsorptionPeriod(), IfPresent(u.HasG1PhasePeriod(), u.GetG1PhasePeriod()),
                    u.HasG1PhasePeriod(), IfPresent(u.HasG2AnalyzerPeriod(), u.GetG2AnalyzerPeriod()),
                    u.HasG2AnalyzerPeriod(), IfPresent(u.HasVisibility(), u.GetVisibility()), u.HasVisibility());
    };
    const std::string strNoSingle = "0|-|no|-|no|-|no|-|no|-|no|-|no";
    auto sizes = [](const U& u) {
        return Show(u.GetAbsorptionXRayDetectorSizeX(), u.GetAbsorptionXRayDetectorSizeY(),
                    u.HasAbsorptionXRayDetectorSize(), u.GetAbsorptionReconstructionVoxelSizeX(),
                    u.GetAbsorptionReconstructionVoxelSizeY(), u.HasAbsorptionReconstructionVoxelSize(),
                    u.GetPhaseXRayDetectorSizeX(), u.GetPhaseXRayDetectorSizeY(), u.HasPhaseXRayDetectorSize(),
                    u.GetPhaseReconstructionVoxelSizeX(), u.GetPhaseReconstructionVoxelSizeY(),
                    u.GetPhaseReconstructionVoxelSizeZ(), u.HasPhaseReconstructionVoxelSize(),
                    u.GetDarkImageXRayDetectorSizeX(), u.GetDarkImageXRayDetectorSizeY(),
                    u.HasDarkImageXRayDetectorSize(), u.GetDarkImageReconstructionVoxelSizeX(),
                    u.GetDarkImageReconstructionVoxelSizeY(), u.GetDarkImageReconstructionVoxelSizeZ(),
                    u.HasDarkImageReconstructionVoxelSize());
    };
    const std::string strNoSizes = "0|0|no|0|0|no|0|0|no|0|0|0|no|0|0|no|0|0|0|no";
    CheckRows<U, M>({
        {"mask", [](U& u) { return u.SetMaskCharacteristics(DcsShortText("Gold, 5 um")); }, true, mask, "|no",
         "Gold, 5 um|yes"},
        {"empty mask", [](U& u) { return u.SetMaskCharacteristics(DcsShortText("")); }, false, mask, "|no", ""},
        {"mask deleted",
         [](U& u) {
             u.SetMaskCharacteristics(DcsShortText("Gold"));
             u.DeleteMaskCharacteristics();
             return true;
         },
         true, mask, "|no", "|no"},
        {"G0 grating", [](U& u) { return u.SetTypeOfG0(M::enumG0Grating); }, true, gratings, strNoGratings,
         "2|GRATING|yes|-|-|no|-|-|no"},
        {"G0 0", [](U& u) { return u.SetTypeOfG0(M::enumUnknownTypeOfG0); }, false, gratings, strNoGratings, ""},
        {"G0 deleted",
         [](U& u) {
             u.SetTypeOfG0(M::enumG0Mask);
             u.DeleteTypeOfG0();
             return true;
         },
         true, gratings, strNoGratings, strNoGratings},
        {"G1 other", [](U& u) { return u.SetTypeOfG1(M::enumG1Other); }, true, gratings, strNoGratings,
         "-|-|no|2|OTHER|yes|-|-|no"},
        {"G2 grating", [](U& u) { return u.SetTypeOfG2(M::enumG2Grating); }, true, gratings, strNoGratings,
         "-|-|no|-|-|no|1|GRATING|yes"},
        {"G2 3", [](U& u) { return u.SetTypeOfG2(static_cast<M::TYPE_OF_G2>(3)); }, false, gratings, strNoGratings,
         ""},
        {"phase modified FFT", [](U& u) { return u.SetReconstructionAlgorithmForPhaseImage(M::enumModifiedFFT); },
         true, algorithms, strNoAlgorithms, "2|MODIFIED FFT|yes|-|-|no"},
        {"dark other",
         [](U& u) { return u.SetReconstructionAlgorithmForDarkImage(M::enumOtherReconstructionAlgorithm); }, true,
         algorithms, strNoAlgorithms, "-|-|no|3|OTHER|yes"},
        {"dark 4",
         [](U& u) {
             return u.SetReconstructionAlgorithmForDarkImage(static_cast<M::RECONSTRUCTION_ALGORITHM>(4));
         },
         false, algorithms, strNoAlgorithms, ""},
        {"effective energy", [](U& u) { return u.SetEffectiveEnergy(60); }, true, single, strNoSingle,
         "60|-|no|-|no|-|no|-|no|-|no|-|no"},
        {"distance G0", [](U& u) { return u.SetDistanceG0FromXRaySource(0.25f); }, true, single, strNoSingle,
         "0|0.25|yes|-|no|-|no|-|no|-|no|-|no"},
        {"distance G1", [](U& u) { return u.SetDistanceG1FromXRaySource(1.5f); }, true, single, strNoSingle,
         "0|-|no|1.5|yes|-|no|-|no|-|no|-|no"},
        {"G0 period", [](U& u) { return u.SetG0AbsorptionPeriod(4.5f); }, true, single, strNoSingle,
         "0|-|no|-|no|4.5|yes|-|no|-|no|-|no"},
        {"G1 period", [](U& u) { return u.SetG1PhasePeriod(2.25f); }, true, single, strNoSingle,
         "0|-|no|-|no|-|no|2.25|yes|-|no|-|no"},
        {"G2 period", [](U& u) { return u.SetG2AnalyzerPeriod(3.75f); }, true, single, strNoSingle,
         "0|-|no|-|no|-|no|-|no|3.75|yes|-|no"},
        {"visibility", [](U& u) { return u.SetVisibility(0.5f); }, true, single, strNoSingle,
         "0|-|no|-|no|-|no|-|no|-|no|0.5|yes"},
        {"visibility deleted",
         [](U& u) {
             u.SetVisibility(0.5f);
             u.DeleteVisibility();
             return true;
         },
         true, single, strNoSingle, "0|-|no|-|no|-|no|-|no|-|no|-|no"},
        {"absorption detector", [](U& u) { return u.SetAbsorptionXRayDetectorSize(100, 200); }, true, sizes,
         strNoSizes, "100|200|yes|0|0|no|0|0|no|0|0|0|no|0|0|no|0|0|0|no"},
        {"absorption voxel", [](U& u) { return u.SetAbsorptionReconstructionVoxelSize(0.125f, 0.25f); }, true, sizes,
         strNoSizes, "0|0|no|0.125|0.25|yes|0|0|no|0|0|0|no|0|0|no|0|0|0|no"},
        {"phase detector", [](U& u) { return u.SetPhaseXRayDetectorSize(110, 210); }, true, sizes, strNoSizes,
         "0|0|no|0|0|no|110|210|yes|0|0|0|no|0|0|no|0|0|0|no"},
        {"phase voxel", [](U& u) { return u.SetPhaseReconstructionVoxelSize(1, 2, 3); }, true, sizes, strNoSizes,
         "0|0|no|0|0|no|0|0|no|1|2|3|yes|0|0|no|0|0|0|no"},
        {"dark detector", [](U& u) { return u.SetDarkImageXRayDetectorSize(120, 220); }, true, sizes, strNoSizes,
         "0|0|no|0|0|no|0|0|no|0|0|0|no|120|220|yes|0|0|0|no"},
        {"dark voxel", [](U& u) { return u.SetDarkImageReconstructionVoxelSize(4, 5, 6); }, true, sizes, strNoSizes,
         "0|0|no|0|0|no|0|0|no|0|0|0|no|0|0|no|4|5|6|yes"},
        {"dark voxel deleted",
         [](U& u) {
             u.SetDarkImageReconstructionVoxelSize(4, 5, 6);
             u.DeleteDarkImageReconstructionVoxelSize();
             return true;
         },
         true, sizes, strNoSizes, strNoSizes},
    });
}

// Delete clears the presence of a coded value or an optional number and leaves the
// value to the getters; FreeMemory keeps the optional numbers the same way. Neither
// is written, and neither makes the mix-in differ from a new one.
TEST(XRayEquipmentUser, DeleteAndFreeKeepTheLastValue)
{
    XRayEquipmentUser user;
    ASSERT_TRUE(user.SetTypeOfG1(XRayEquipmentModule::enumG1Other));
    ASSERT_TRUE(user.SetG1PhasePeriod(2.25f));
    user.DeleteTypeOfG1();
    user.DeleteG1PhasePeriod();
    EXPECT_FALSE(user.HasTypeOfG1());
    EXPECT_EQ(Text(user.GetTypeOfG1AsString()), "OTHER");
    EXPECT_FALSE(user.HasG1PhasePeriod());
    EXPECT_EQ(user.GetG1PhasePeriod(), 2.25f);
    ASSERT_TRUE(user.SetVisibility(0.5f));
    user.FreeMemory();
    EXPECT_FALSE(user.HasVisibility());
    EXPECT_EQ(user.GetVisibility(), 0.5f);
    EXPECT_EQ(Text(user.GetTypeOfG1AsString()), "");
    EXPECT_TRUE(user == XRayEquipmentUser());
}
