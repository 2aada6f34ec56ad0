// The X-ray equipment module: the DICOS version rule of Effective Energy, reads,
// write and validation over tables of data sets, the enumeration mappings, presence
// flags, copying and equality within 1e-5.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "XRayTestUtil.h"
#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modality/dx/XRayEquipmentModule.h"

using namespace ZORVA;
using namespace XRayTest;

namespace {

typedef XRayEquipmentModule XEM;

const std::vector<Elem>& EquipmentFull()
{
    static const std::vector<Elem> elements = {
        {0x4300, 0x0902, "FL", {"60"}},
        {0x4300, 0x0904, "CS", {"GRATING"}},
        {0x4300, 0x0906, "ST", {"Gold, 5 um"}},
        {0x4300, 0x0908, "FL", {"0.25"}},
        {0x4300, 0x0910, "CS", {"OTHER"}},
        {0x4300, 0x0912, "FL", {"1.5"}},
        {0x4300, 0x0914, "CS", {"GRATING"}},
        {0x4300, 0x0918, "FL", {"4.5"}},
        {0x4300, 0x0920, "FL", {"2.25"}},
        {0x4300, 0x0922, "FL", {"3.75"}},
        {0x4300, 0x0924, "FL", {"0.5"}},
        {0x4300, 0x0926, "FL", {"100", "200"}},
        {0x4300, 0x0928, "FL", {"0.125", "0.25"}},
        {0x4300, 0x0930, "FL", {"110", "210"}},
        {0x4300, 0x0932, "FL", {"1", "2", "3"}},
        {0x4300, 0x0934, "FL", {"120", "220"}},
        {0x4300, 0x0936, "FL", {"4", "5", "6"}},
        {0x4300, 0x0938, "CS", {"MODIFIED FFT"}},
        {0x4300, 0x0940, "CS", {"FFT"}},
    };
    return elements;
}

std::vector<Elem> Versioned(const std::vector<Elem>& elements, const char* pVersion)
{
    std::vector<Elem> out = elements;
    if (pVersion)
        out.push_back({0x4010, 0x103A, "CS", {pVersion}});
    return out;
}

}  // namespace

TEST(XRayEquipment, ReadsTable)
{
    struct ReadCase {
        const char* pName;
        std::vector<Elem> elements;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        float fEnergy;  // after the read; 42 was set before it
    };
    const std::vector<Elem> noEnergy = Without(EquipmentFull(), 0x4300, 0x0902);
    const std::vector<ReadCase> cases = {
        {"V03 full", Versioned(EquipmentFull(), "V03"), true, true, {}, {}, 60},
        {"V03 without energy", Versioned(noEnergy, "V03"), true, true, {"Missing required attribute Effective Energy"},
         {}, 0},
        {"V02A without energy", Versioned(noEnergy, "V02A"), true, true, {},
         {"Effective Energy set to 0 for DICOS version V02A"}, 0},
        {"V02 without energy", Versioned(noEnergy, "V02"), true, true, {},
         {"Effective Energy set to 0 for DICOS version V02"}, 0},
        {"V02 with two energies", Versioned(With(EquipmentFull(), {0x4300, 0x0902, "FL", {"1", "2"}}), "V02"), true, true,
         {"Effective Energy must have 1 value"}, {"Effective Energy set to 0 for DICOS version V02"}, 0},
        {"V03 with an empty energy", Versioned(With(EquipmentFull(), {0x4300, 0x0902, "FL", {}}), "V03"), true, true,
         {"Effective Energy must have 1 value"}, {}, 0},
        {"no version strict", EquipmentFull(), true, false, {"Missing required attribute DICOS Version"}, {}, 0},
        {"two versions strict", With(EquipmentFull(), {0x4010, 0x103A, "CS", {"V03", "V02"}}), true, false,
         {"DICOS Version must have 1 value"}, {}, 0},
        {"no version lenient", EquipmentFull(), false, true, {}, {}, 60},
        {"lenient without energy", noEnergy, false, true, {}, {}, 42},
        {"lenient with two energies", With(EquipmentFull(), {0x4300, 0x0902, "FL", {"1", "2"}}), false, true,
         {"Effective Energy must have 1 value"}, {}, 42},
        {"miscounted optional values",
         Versioned(With(With(With(EquipmentFull(), {0x4300, 0x0932, "FL", {"1", "2"}}), {0x4300, 0x0908, "FL", {"1", "2"}}),
                        {0x4300, 0x0926, "FL", {"1", "2", "3"}}),
                   "V03"),
         true,
         true,
         {"Distance from G0 to X-Ray Source must have 1 value", "Absorption XR Detector Size must have 2 values",
          "Phase Reconstruction Voxel Size must have 3 values"},
         {},
         60},
        {"miscounted texts",
         Versioned(With(With(EquipmentFull(), {0x4300, 0x0904, "CS", {"MASK", "MASK"}}), {0x4300, 0x0940, "CS", {"A", "B"}}),
                   "V03"),
         true,
         true,
         {"Type of G0 must have 1 value", "Reconstruction Algorithm for Dark Image must have 1 value"},
         {},
         60},
        {"optional values without value",
         Versioned(With(With(EquipmentFull(), {0x4300, 0x0924, "FL", {}}), {0x4300, 0x0906, "ST", {}}), "V03"), true, true, {},
         {}, 60},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = Manager(c.elements);
        XEM module;
        module.SetEffectiveEnergy(42.0f);
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log), c.bResult);
        ExpectMessages(Errors(log), c.errors);
        ExpectMessages(Warnings(log), c.warnings);
        EXPECT_EQ(module.GetEffectiveEnergy(), c.fEnergy);
    }
}

TEST(XRayEquipment, ReadTakesEveryValueAndKeepsOrDropsTheRest)
{
    AttributeManager manager = Manager(Versioned(EquipmentFull(), "V03"));
    XEM module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(manager, log));
    EXPECT_EQ(module.GetTypeOfG0(), XEM::enumG0Grating);
    EXPECT_EQ(Text(module.GetMaskCharacteristics()), "Gold, 5 um");
    EXPECT_EQ(module.GetTypeOfG1(), XEM::enumG1Other);
    EXPECT_EQ(module.GetTypeOfG2(), XEM::enumG2Grating);
    EXPECT_EQ(module.GetReconstructionAlgorithmForPhaseImage(), XEM::enumModifiedFFT);
    EXPECT_EQ(module.GetReconstructionAlgorithmForDarkImage(), XEM::enumFFT);
    EXPECT_EQ(module.GetDistanceG0FromXRaySource(), 0.25f);
    EXPECT_EQ(module.GetDistanceG1FromXRaySource(), 1.5f);
    EXPECT_EQ(module.GetG0AbsorptionPeriod(), 4.5f);
    EXPECT_EQ(module.GetG1PhasePeriod(), 2.25f);
    EXPECT_EQ(module.GetG2AnalyzerPeriod(), 3.75f);
    EXPECT_EQ(module.GetVisibility(), 0.5f);
    EXPECT_EQ(module.GetAbsorptionXRayDetectorSizeSecond(), 200.0f);
    EXPECT_EQ(module.GetAbsorptionReconstructionVoxelSizeFirst(), 0.125f);
    EXPECT_EQ(module.GetPhaseXRayDetectorSizeSecond(), 210.0f);
    EXPECT_EQ(module.GetPhaseReconstructionVoxelSizeThird(), 3.0f);
    EXPECT_EQ(module.GetDarkImageXRayDetectorSizeFirst(), 120.0f);
    EXPECT_EQ(module.GetDarkImageReconstructionVoxelSizeThird(), 6.0f);
    EXPECT_TRUE(module.HasVisibility() && module.HasTypeOfG0() && module.HasMaskCharacteristics() &&
                module.HasDarkImageReconstructionVoxelSize());

    // A miscounted list keeps its values in a lenient read; a strict read starts
    // from nothing.
    AttributeManager two = Manager(Versioned({{0x4300, 0x0932, "FL", {"7", "8"}}, {0x4300, 0x0902, "FL", {"1"}}}, "V03"));
    EXPECT_TRUE(module.UpdateAttributes(two, log));
    EXPECT_EQ(module.GetPhaseReconstructionVoxelSizeThird(), 3.0f);
    EXPECT_TRUE(module.HasVisibility());
    AttributeManager three = Manager({{0x4300, 0x0932, "FL", {"7", "8", "9"}}});
    EXPECT_TRUE(module.UpdateAttributes(three, log));
    EXPECT_EQ(module.GetPhaseReconstructionVoxelSizeFirst(), 7.0f);
    EXPECT_TRUE(module.SetAttributes(two, log));
    EXPECT_FALSE(module.HasPhaseReconstructionVoxelSize());
    EXPECT_FALSE(module.HasVisibility());
    EXPECT_FALSE(module.HasTypeOfG0());

    // A strict read without a version leaves everything freed.
    XEM freed;
    freed.SetVisibility(0.5f);
    AttributeManager noVersion = Manager(EquipmentFull());
    EXPECT_FALSE(freed.SetAttributes(noVersion, log));
    EXPECT_TRUE(freed == XEM());
}

TEST(XRayEquipment, WriteTable)
{
    struct WriteCase {
        const char* pName;
        std::vector<Elem> elements;  // read leniently first
        bool bResult;
        std::vector<std::string> errors;
        std::vector<Elem> written;  // what the manager then holds
    };
    const std::vector<WriteCase> cases = {
        {"full", EquipmentFull(), true, {}, EquipmentFull()},
        {"new module", {}, true, {}, {{0x4300, 0x0902, "FL", {"0"}}}},
        {"lower-case type of G1", With(EquipmentFull(), {0x4300, 0x0910, "CS", {"other"}}), false, {"Type of G1 is invalid"},
         With(EquipmentFull(), {0x4300, 0x0910, "CS", {}})},
        {"lower-case dark algorithm", With(EquipmentFull(), {0x4300, 0x0940, "CS", {"fft"}}), false,
         {"Reconstruction Algorithm for Dark Image is invalid"}, With(EquipmentFull(), {0x4300, 0x0940, "CS", {}})},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = Manager(c.elements);
        XEM module;
        ErrorLog log;
        module.UpdateAttributes(source, log);
        ASSERT_EQ(log.NumErrors(), 0);
        AttributeManager target;
        EXPECT_EQ(module.GetAttributes(target, log), c.bResult);
        ExpectMessages(Errors(log), c.errors);
        EXPECT_EQ(target.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), c.written.size());
        for (const Elem& e : c.written) {
            SCOPED_TRACE(ModulesTest::PeerLine(e));
            EXPECT_EQ(Values(target, e.nGroup, e.nElement), e.values);
        }
    }

    // An attribute that cannot be had: the tag already holds another class.
    for (const Elem& blocker : std::vector<Elem>{{0x4300, 0x0934, "US", {"1"}}, {0x4300, 0x0902, "US", {"1"}}}) {
        AttributeManager target = Manager({blocker});
        XEM module;
        module.SetDarkImageXRayDetectorSize(1.0f, 2.0f);
        ErrorLog log;
        EXPECT_FALSE(module.GetAttributes(target, log));
        ExpectMessages(Errors(log), {blocker.nElement == 0x0934 ? "Unable to save Dark Image XR Detector Size in manager"
                                                                : "Unable to save Effective Energy in manager"});
    }
}

TEST(XRayEquipment, ValidationTable)
{
    struct ValidateCase {
        const char* pName;
        std::vector<Elem> elements;
        bool bResult;
        std::vector<std::string> errors;
    };
    const std::vector<ValidateCase> cases = {
        {"full", EquipmentFull(), true, {}},
        {"new module", {}, true, {}},
        {"G0 other", With(EquipmentFull(), {0x4300, 0x0904, "CS", {"OTHER"}}), false, {"Type of G0 must have a valid value"}},
        {"every text wrong",
         {{0x4300, 0x0904, "CS", {"grating"}},
          {0x4300, 0x0906, "ST", {std::string(1025, 'x')}},
          {0x4300, 0x0910, "CS", {"MASK"}},
          {0x4300, 0x0914, "CS", {"MASK"}},
          {0x4300, 0x0938, "CS", {"IFFT"}},
          {0x4300, 0x0940, "CS", {"MODIFIED  FFT"}}},
         false,
         {"Type of G0 must have a valid value", "Mask Characteristics must have a valid value",
          "Type of G1 must have a valid value", "Type of G2 must have a valid value",
          "Reconstruction Algorithm for Phase Image must have a valid value",
          "Reconstruction Algorithm for Dark Image must have a valid value"}},
        {"numbers are not checked", With(EquipmentFull(), {0x4300, 0x0924, "FL", {"-7"}}), true, {}},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = Manager(c.elements);
        XEM module;
        ErrorLog log;
        module.UpdateAttributes(source, log);
        ASSERT_EQ(log.NumErrors(), 0);
        EXPECT_EQ(module.IsValid(source, log), c.bResult);
        ExpectMessages(Errors(log), c.errors);
    }
    // Absent values are not checked, whatever text they keep.
    XEM module;
    AttributeManager other = Manager({{0x4300, 0x0904, "CS", {"OTHER"}}});
    ErrorLog log;
    module.UpdateAttributes(other, log);
    EXPECT_EQ(module.GetTypeOfG0(), XEM::enumUnknownTypeOfG0);
    EXPECT_EQ(Text(module.GetTypeOfG0AsString()), "OTHER");
    module.DeleteTypeOfG0();
    EXPECT_TRUE(module.IsValid(other, log));
}

TEST(XRayEquipment, EnumerationMappings)
{
    const char* const kG0[] = {"MASK", "GRATING"};
    const char* const kG12[] = {"GRATING", "OTHER"};
    const char* const kAlgorithms[] = {"FFT", "MODIFIED FFT", "OTHER"};
    for (int n : {-1, 0, 1, 2, 3, 4, INT_MAX}) {
        SCOPED_TRACE(n);
        XEM module;
        const bool bGrating = n >= 1 && n <= 2;
        const bool bAlgorithm = n >= 1 && n <= 3;
        EXPECT_EQ(module.SetTypeOfG0(static_cast<XEM::TYPE_OF_G0>(n)), bGrating);
        EXPECT_EQ(module.SetTypeOfG1(static_cast<XEM::TYPE_OF_G1>(n)), bGrating);
        EXPECT_EQ(module.SetTypeOfG2(static_cast<XEM::TYPE_OF_G2>(n)), bGrating);
        EXPECT_EQ(module.SetReconstructionAlgorithmForPhaseImage(static_cast<XEM::RECONSTRUCTION_ALGORITHM>(n)),
                  bAlgorithm);
        EXPECT_EQ(module.SetReconstructionAlgorithmForDarkImage(static_cast<XEM::RECONSTRUCTION_ALGORITHM>(n)),
                  bAlgorithm);
        EXPECT_EQ(module.HasTypeOfG0(), bGrating);
        EXPECT_EQ(module.HasReconstructionAlgorithmForDarkImage(), bAlgorithm);
        EXPECT_EQ(Text(module.GetTypeOfG0AsString()), bGrating ? kG0[n - 1] : "");
        EXPECT_EQ(Text(module.GetTypeOfG2AsString()), bGrating ? kG12[n - 1] : "");
        EXPECT_EQ(Text(module.GetReconstructionAlgorithmForPhaseImageAsString()), bAlgorithm ? kAlgorithms[n - 1] : "");
        EXPECT_EQ(module.GetTypeOfG1(), bGrating ? n : 0);
        EXPECT_EQ(module.GetReconstructionAlgorithmForDarkImage(), bAlgorithm ? n : 0);
    }
    // A refused number leaves the value as it was.
    XEM module;
    module.SetTypeOfG1(XEM::enumG1Other);
    EXPECT_FALSE(module.SetTypeOfG1(static_cast<XEM::TYPE_OF_G1>(3)));
    EXPECT_EQ(module.GetTypeOfG1(), XEM::enumG1Other);
    module.SetReconstructionAlgorithmForDarkImage(XEM::enumFFT);
    EXPECT_FALSE(module.SetReconstructionAlgorithmForDarkImage(static_cast<XEM::RECONSTRUCTION_ALGORITHM>(4)));
    EXPECT_EQ(module.GetReconstructionAlgorithmForDarkImage(), XEM::enumFFT);
    // G0 numbers its texts the other way round; MASK is nothing for G1 and G2.
    AttributeManager manager =
        Manager({{0x4300, 0x0904, "CS", {"MASK"}}, {0x4300, 0x0910, "CS", {"MASK"}}, {0x4300, 0x0914, "CS", {"grating"}}});
    ErrorLog log;
    module.UpdateAttributes(manager, log);
    EXPECT_EQ(module.GetTypeOfG0(), XEM::enumG0Mask);
    EXPECT_EQ(module.GetTypeOfG1(), XEM::enumUnknownTypeOfG1);
    EXPECT_EQ(module.GetTypeOfG2(), XEM::enumUnknownTypeOfG2);
}

TEST(XRayEquipment, PresenceAndDeletion)
{
    XEM module;
    EXPECT_FALSE(module.SetMaskCharacteristics(DcsShortText("")));
    EXPECT_FALSE(module.HasMaskCharacteristics());
    EXPECT_TRUE(module.SetMaskCharacteristics(DcsShortText("Mask")));
    module.DeleteMaskCharacteristics();
    EXPECT_FALSE(module.HasMaskCharacteristics());
    EXPECT_EQ(Text(module.GetMaskCharacteristics()), "");

    // Deleting a coded value or an optional number clears its flag only: the getters
    // still return it.
    module.SetTypeOfG2(XEM::enumG2Other);
    module.DeleteTypeOfG2();
    EXPECT_FALSE(module.HasTypeOfG2());
    EXPECT_EQ(module.GetTypeOfG2(), XEM::enumG2Other);
    EXPECT_EQ(Text(module.GetTypeOfG2AsString()), "OTHER");
    module.SetVisibility(0.25f);
    module.DeleteVisibility();
    EXPECT_FALSE(module.HasVisibility());
    EXPECT_EQ(module.GetVisibility(), 0.25f);
    // FreeMemory: the optional numbers keep their numbers without their flags; the
    // effective energy, the texts and the lists go back to the constructed state.
    module.SetVisibility(0.5f);
    module.SetDistanceG0FromXRaySource(2.0f);
    module.SetEffectiveEnergy(80.0f);
    module.SetPhaseReconstructionVoxelSize(1, 2, 3);
    module.SetTypeOfG0(XEM::enumG0Mask);
    module.FreeMemory();
    EXPECT_FALSE(module.HasVisibility());
    EXPECT_EQ(module.GetVisibility(), 0.5f);
    EXPECT_FALSE(module.HasDistanceG0FromXRaySource());
    EXPECT_EQ(module.GetDistanceG0FromXRaySource(), 2.0f);
    EXPECT_EQ(module.GetEffectiveEnergy(), 0.0f);
    EXPECT_EQ(module.GetPhaseReconstructionVoxelSizeFirst(), 0.0f);
    EXPECT_FALSE(module.HasTypeOfG0());
    EXPECT_EQ(Text(module.GetTypeOfG0AsString()), "");
    EXPECT_FALSE(module.HasTypeOfG2());
    EXPECT_EQ(Text(module.GetTypeOfG2AsString()), "");
    EXPECT_TRUE(module == XEM());

    // What is deleted is not written.
    module.SetTypeOfG2(XEM::enumG2Other);
    module.SetDistanceG1FromXRaySource(3.0f);
    module.SetAbsorptionXRayDetectorSize(1, 2);
    module.DeleteTypeOfG2();
    module.DeleteDistanceG1FromXRaySource();
    module.DeleteAbsorptionXRayDetectorSize();
    AttributeManager target;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(target, log));
    EXPECT_EQ(target.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 1u);
    EXPECT_TRUE(target.HasAttribute(Tag(0x4300, 0x0902)));
}

TEST(XRayEquipment, EqualityWithinTolerance)
{
    AttributeManager manager = Manager(Versioned(EquipmentFull(), "V03"));
    XEM full;
    ErrorLog log;
    ASSERT_TRUE(full.SetAttributes(manager, log));
    XEM copy(full);
    EXPECT_TRUE(copy == full);
    XEM& self = copy;
    copy = self;
    EXPECT_TRUE(copy == full);

    struct Case {
        const char* pName;
        void (*pChange)(XEM&);
        bool bEqual;
    };
    const Case cases[] = {
        {"distance G0 + 0.000005", [](XEM& m) { m.SetDistanceG0FromXRaySource(0.25f + 0.000005f); }, true},
        {"distance G0 + 0.0001", [](XEM& m) { m.SetDistanceG0FromXRaySource(0.25f + 0.0001f); }, false},
        {"energy + 0.000001", [](XEM& m) { m.SetEffectiveEnergy(60.000001f); }, true},
        {"energy + 0.01", [](XEM& m) { m.SetEffectiveEnergy(60.01f); }, false},
        {"NaN visibility", [](XEM& m) { m.SetVisibility(std::nanf("")); }, false},
        {"visibility deleted", [](XEM& m) { m.DeleteVisibility(); }, false},
        {"voxel size", [](XEM& m) { m.SetDarkImageReconstructionVoxelSize(4, 5, 6.001f); }, false},
        {"voxel size deleted", [](XEM& m) { m.DeletePhaseReconstructionVoxelSize(); }, false},
        {"mask", [](XEM& m) { m.SetMaskCharacteristics(DcsShortText("Gold, 6 um")); }, false},
        {"type of G1", [](XEM& m) { m.SetTypeOfG1(XEM::enumG1Grating); }, false},
        {"algorithm deleted", [](XEM& m) { m.DeleteReconstructionAlgorithmForPhaseImage(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        XEM changed(full);
        c.pChange(changed);
        EXPECT_EQ(changed == full, c.bEqual);
        EXPECT_EQ(changed != full, !c.bEqual);
    }
    // NaN on both sides is still unequal.
    XEM a, b;
    a.SetVisibility(std::nanf(""));
    b.SetVisibility(std::nanf(""));
    EXPECT_FALSE(a == b);
    // Texts whose flags are both clear compare equal, whatever was read before.
    XEM g1a, g1b;
    AttributeManager other = Manager({{0x4300, 0x0910, "CS", {"OTHER"}}});
    g1a.UpdateAttributes(other, log);
    g1a.DeleteTypeOfG1();
    EXPECT_TRUE(g1a == g1b);
}
