// The X-ray generation module: reads (strict, lenient) over a table of data sets,
// the write and the validation with their messages, the enumeration mappings, the
// list accessors, copying and equality.
#include <gtest/gtest.h>

#include <climits>

#include "XRayTestUtil.h"
#include "attributes/AttributeManager.h"
#include "core/ErrorLog.h"
#include "modality/dx/XRayGeneration.h"

using namespace ZORVA;
using namespace XRayTest;
using DXTypes::XRayGeneration;

namespace {

const std::vector<Elem>& GenerationFull()
{
    static const std::vector<Elem> elements = {
        {0x0018, 0x0060, "DS", {"120"}},
        {0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1", "0"}},
        {0x0020, 0x0032, "DS", {"-10.5", "2", "300"}},
        {0x0018, 0x8151, "DS", {"250"}},
        {0x0018, 0x8150, "DS", {"1500"}},
        {0x0018, 0x1153, "IS", {"375"}},
        {0x0018, 0x7060, "CS", {"AUTOMATIC"}},
        {0x0018, 0x7062, "LT", {"Photo-timed, two fields"}},
        {0x0018, 0x7064, "CS", {"NORMAL"}},
        {0x0018, 0x7065, "DS", {"3"}},
        {0x0018, 0x1190, "DS", {"0.6", "1.2", "2"}},
        {0x0018, 0x1191, "CS", {"TUNGSTEN"}},
        {0x0018, 0x1156, "CS", {"CONST POTENTIAL"}},
        {0x0018, 0x1005, "LO", {"GEN-7"}},
    };
    return elements;
}

struct ReadCase {
    const char* pName;
    std::vector<Elem> elements;
    bool bStrict;
    bool bResult;
    std::vector<std::string> errors;
};

}  // namespace

TEST(XRayGeneration, ReadsTable)
{
    const std::vector<ReadCase> cases = {
        {"full strict", GenerationFull(), true, true, {}},
        {"full lenient", GenerationFull(), false, true, {}},
        {"empty strict",
         {},
         true,
         false,
         {"Missing required attribute KVP", "Missing required attribute Image Orientation",
          "Missing required attribute Image Position", "Missing required attribute X-Ray Tube Current"}},
        {"empty lenient", {}, false, true, {}},
        {"orientation of 5 strict", With(GenerationFull(), {0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1"}}), true, false,
         {"Image Orientation must have 6 values"}},
        {"orientation of 5 lenient", With(GenerationFull(), {0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1"}}), false, true,
         {"Image Orientation must have 6 values"}},
        {"position of 4 strict", With(GenerationFull(), {0x0020, 0x0032, "DS", {"1", "2", "3", "4"}}), true, false,
         {"Image Position must have 3 values"}},
        {"KVP without value strict", With(GenerationFull(), {0x0018, 0x0060, "DS", {}}), true, false,
         {"KVP must have 1 value"}},
        {"KVP without value lenient", With(GenerationFull(), {0x0018, 0x0060, "DS", {}}), false, true, {}},
        {"tube current of 2 strict", With(GenerationFull(), {0x0018, 0x8151, "DS", {"1", "2"}}), true, false,
         {"X-Ray Tube Current must have 1 value"}},
        {"exposure time without value", With(GenerationFull(), {0x0018, 0x8150, "DS", {}}), true, true, {}},
        {"optional values miscounted",
         With(With(With(GenerationFull(), {0x0018, 0x1153, "IS", {"1", "2"}}), {0x0018, 0x7065, "DS", {"1", "2"}}),
              {0x0018, 0x1005, "LO", {"A", "B"}}),
         true,
         true,
         {"Exposure must have 1 value", "Phototimer Setting must have 1 value", "Generator ID must have 1 value"}},
        {"coded values miscounted",
         With(With(With(GenerationFull(), {0x0018, 0x7060, "CS", {"MANUAL", "AUTOMATIC"}}), {0x0018, 0x1191, "CS", {"A", "B"}}),
              {0x0018, 0x1156, "CS", {"A", "B"}}),
         false,
         true,
         {"Exposure Control Mode must have 1 value", "Anode Target Material must have 1 value",
          "Rectification Type must have 1 value"}},
        {"one focal spot", With(GenerationFull(), {0x0018, 0x1190, "DS", {"0.3"}}), true, true, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = Manager(c.elements);
        XRayGeneration module;
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log);
        EXPECT_EQ(bResult, c.bResult);
        ExpectMessages(Errors(log), c.errors);
        EXPECT_EQ(log.NumWarnings(), 0);
    }
}

TEST(XRayGeneration, ReadTakesEveryValue)
{
    AttributeManager manager = Manager(GenerationFull());
    XRayGeneration module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(manager, log));
    EXPECT_FLOAT_EQ(module.GetKVP(), 120.0f);
    EXPECT_EQ(Text(module.GetKVPAsString()), "120");
    float r[3], c[3];
    ASSERT_TRUE(module.GetRowOrientation(r[0], r[1], r[2]));
    ASSERT_TRUE(module.GetColumnOrientation(c[0], c[1], c[2]));
    EXPECT_EQ(std::vector<float>({r[0], r[1], r[2], c[0], c[1], c[2]}), std::vector<float>({1, 0, 0, 0, 1, 0}));
    const Point3D<float> position = module.GetImagePosition();
    EXPECT_FLOAT_EQ(position.x, -10.5f);
    EXPECT_FLOAT_EQ(position.z, 300.0f);
    EXPECT_FLOAT_EQ(module.GetXRayTubeCurrent(), 250.0f);
    EXPECT_FLOAT_EQ(module.GetExposureTime(), 1500.0f);
    EXPECT_EQ(module.GetExposure(), 375);
    EXPECT_EQ(module.GetExposureControlMode(), XRayGeneration::enumAutomatic);
    EXPECT_EQ(Text(module.GetExposureControlModeDescription()), "Photo-timed, two fields");
    EXPECT_EQ(module.GetExposureStatus(), XRayGeneration::enumNormal);
    EXPECT_FLOAT_EQ(module.GetPhotoTimerSetting(), 3.0f);
    Array1D<DcsString> spots;
    ASSERT_TRUE(module.GetFocalSpotSizes(spots));
    ASSERT_EQ(spots.GetSize(), 3u);
    EXPECT_EQ(Text(spots[1]), "1.2");
    EXPECT_EQ(module.GetAnodeTargetMaterial(), XRayGeneration::enumTungsten);
    EXPECT_EQ(module.GetRectificationType(), XRayGeneration::enumConstPotential);
    EXPECT_EQ(Text(module.GetGeneratorID()), "GEN-7");

    // A lenient read keeps what a miscounted or absent attribute would have replaced;
    // a strict one starts from nothing.
    AttributeManager other = Manager({{0x0020, 0x0037, "DS", {"1", "0", "0", "0", "1"}}, {0x0018, 0x0060, "DS", {"80"}}});
    EXPECT_TRUE(module.UpdateAttributes(other, log));
    EXPECT_EQ(Text(module.GetKVPAsString()), "80");
    EXPECT_EQ(module.GetRowOrientation().x, 1.0f);
    EXPECT_EQ(Text(module.GetGeneratorID()), "GEN-7");
    EXPECT_FALSE(module.SetAttributes(other, log));
    EXPECT_EQ(Text(module.GetGeneratorID()), "");
    EXPECT_FALSE(module.GetRowOrientation(r[0], r[1], r[2]));
}

TEST(XRayGeneration, WriteTable)
{
    struct WriteCase {
        const char* pName;
        std::vector<Elem> elements;  // read leniently into the module first
        bool bResult;
        std::vector<std::string> errors;
    };
    const std::vector<WriteCase> cases = {
        {"full", GenerationFull(), true, {}},
        {"new module", {}, true, {}},
        {"KVP abc", With(GenerationFull(), {0x0018, 0x0060, "DS", {"abc"}}), false, {"KVP is invalid"}},
        {"lower-case control mode", With(GenerationFull(), {0x0018, 0x7060, "CS", {"manual"}}), false,
         {"Exposure Control Mode is invalid"}},
        {"focal spot abc", With(GenerationFull(), {0x0018, 0x1190, "DS", {"1", "2", "abc"}}), false,
         {"Focal Nominal Spot Size is invalid"}},
        {"defined term outside the table", With(GenerationFull(), {0x0018, 0x7060, "CS", {"SEMI"}}), true, {}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = Manager(c.elements);
        XRayGeneration module;
        ErrorLog log;
        module.UpdateAttributes(source, log);
        ASSERT_EQ(log.NumErrors(), 0);
        AttributeManager target;
        EXPECT_EQ(module.GetAttributes(target, log), c.bResult);
        ExpectMessages(Errors(log), c.errors);
        // Everything that was accepted is written as read; a refused value leaves its
        // attribute without values.
        for (const Elem& e : c.elements) {
            SCOPED_TRACE(ModulesTest::PeerLine(e));
            const std::vector<std::string> values = Values(target, e.nGroup, e.nElement);
            if (c.bResult) {
                EXPECT_EQ(values, e.values);
            }
            EXPECT_TRUE(target.HasAttribute(Tag(e.nGroup, e.nElement)));
        }
        if (c.elements.empty()) {
            EXPECT_EQ(target.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
        }
    }
}

TEST(XRayGeneration, ValidationTable)
{
    struct ValidateCase {
        const char* pName;
        std::vector<Elem> elements;
        bool bResult;
        std::vector<std::string> errors;
    };
    const std::vector<ValidateCase> cases = {
        {"full", GenerationFull(), true, {}},
        {"new module",
         {},
         false,
         {"KVP is required", "Image Orientation is required and must have 6 values",
          "Image Position is required and must have 3 values", "X-Ray Tube Current is required"}},
        {"third focal spot invalid", With(GenerationFull(), {0x0018, 0x1190, "DS", {"1", "2", "x"}}), false,
         {"Focal Nominal Spot Size value 3 is invalid"}},
        {"orientation values 2 and 6 invalid", With(GenerationFull(), {0x0020, 0x0037, "DS", {"1", "a", "0", "0", "1", "b"}}),
         false, {"Image Orientation value 2 is invalid", "Image Orientation value 6 is invalid"}},
        {"position value 3 invalid", With(GenerationFull(), {0x0020, 0x0032, "DS", {"1", "2", "three"}}), false,
         {"Image Position value 3 is invalid"}},
        {"invalid texts",
         With(With(With(With(GenerationFull(), {0x0018, 0x0060, "DS", {"abc"}}), {0x0018, 0x7060, "CS", {"manual"}}),
                   {0x0018, 0x1153, "IS", {"1.5"}}),
              {0x0018, 0x8151, "DS", {"x"}}),
         false,
         {"KVP is invalid", "X-Ray Tube Current is invalid", "Exposure is invalid", "Exposure Control Mode is invalid"}},
        {"defined term outside the table", With(GenerationFull(), {0x0018, 0x7060, "CS", {"SEMI"}}), true, {}},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source = Manager(c.elements);
        XRayGeneration module;
        ErrorLog log;
        module.UpdateAttributes(source, log);
        ASSERT_EQ(log.NumErrors(), 0);
        EXPECT_EQ(module.IsValid(source, log), c.bResult);
        ExpectMessages(Errors(log), c.errors);
    }
}

TEST(XRayGeneration, EnumerationMappings)
{
    struct Mapping {
        int nValue;
        const char* pControl;  // null: refused
        const char* pStatus;
        const char* pAnode;
        const char* pRectification;
    };
    const Mapping mappings[] = {
        {-1, nullptr, nullptr, nullptr, nullptr},
        {0, nullptr, nullptr, nullptr, nullptr},
        {1, "MANUAL", "NORMAL", "TUNGSTEN", "SINGLE PHASE"},
        {2, "AUTOMATIC", "ABORTED", "MOLYBDENUM", "THREE PHASE"},
        {3, nullptr, nullptr, "RHODIUM", "CONST POTENTIAL"},
        {4, nullptr, nullptr, nullptr, nullptr},
        {INT_MAX, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.nValue);
        XRayGeneration module;
        // Stored values that a refused number must leave alone.
        module.SetExposureControlMode(XRayGeneration::enumManual);
        module.SetExposureStatus(XRayGeneration::enumAborted);
        module.SetAnodeTargetMaterial(XRayGeneration::enumRhodium);
        module.SetRectificationType(XRayGeneration::enumSinglePhase);
        EXPECT_EQ(module.SetExposureControlMode(static_cast<XRayGeneration::EXPOSURE_CONTROL_MODE>(m.nValue)),
                  m.pControl != nullptr);
        EXPECT_EQ(module.SetExposureStatus(static_cast<XRayGeneration::EXPOSURE_STATUS>(m.nValue)),
                  m.pStatus != nullptr);
        EXPECT_EQ(module.SetAnodeTargetMaterial(static_cast<XRayGeneration::ANODE_TARGET_MATERIAL>(m.nValue)),
                  m.pAnode != nullptr);
        EXPECT_EQ(module.SetRectificationType(static_cast<XRayGeneration::RECTIFICATION_TYPE>(m.nValue)),
                  m.pRectification != nullptr);
        EXPECT_EQ(Text(module.GetExposureControlModeAsString()), m.pControl ? m.pControl : "MANUAL");
        EXPECT_EQ(Text(module.GetExposureStatusAsString()), m.pStatus ? m.pStatus : "ABORTED");
        EXPECT_EQ(Text(module.GetAnodeTargetMaterialAsString()), m.pAnode ? m.pAnode : "RHODIUM");
        EXPECT_EQ(Text(module.GetRectificationTypeAsString()), m.pRectification ? m.pRectification : "SINGLE PHASE");
        if (m.pControl) {
            EXPECT_EQ(module.GetExposureControlMode(), m.nValue);
        }
        if (m.pAnode) {
            EXPECT_EQ(module.GetAnodeTargetMaterial(), m.nValue);
        }
        if (m.pRectification) {
            EXPECT_EQ(module.GetRectificationType(), m.nValue);
        }
    }
    // Texts outside the tables, in another case or with padding convert to 0, but stay stored.
    for (const char* pText : {"SEMI", "manual", "MANUAL ", ""}) {
        SCOPED_TRACE(pText);
        AttributeManager manager = Manager({{0x0018, 0x7060, "CS", {pText}}, {0x0018, 0x1156, "CS", {pText}}});
        XRayGeneration module;
        ErrorLog log;
        module.UpdateAttributes(manager, log);
        EXPECT_EQ(module.GetExposureControlMode(), XRayGeneration::enumUnknownExposureControlMode);
        EXPECT_EQ(module.GetRectificationType(), XRayGeneration::enumUnknownRectificationType);
    }
}

TEST(XRayGeneration, Accessors)
{
    XRayGeneration module;
    // Nothing set: list getters refuse and leave their outputs alone.
    float a = 7, b = 8, c = 9, d = 10, e = 11, f = 12;
    EXPECT_FALSE(module.GetImageOrientation(a, b, c, d, e, f));
    EXPECT_EQ(std::vector<float>({a, b, c, d, e, f}), std::vector<float>({7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(module.GetImagePosition(a, b, c));
    EXPECT_EQ(module.GetRowOrientation().x, 0.0f);
    EXPECT_EQ(module.GetColumnOrientation().z, 0.0f);
    EXPECT_EQ(module.GetKVP(), 0.0f);
    EXPECT_EQ(module.GetExposure(), 0);

    // The decimal texts of the float setters.
    EXPECT_TRUE(module.SetKVP(120.0f));
    EXPECT_EQ(Text(module.GetKVPAsString()), "120");
    EXPECT_TRUE(module.SetKVP(120.5f));
    EXPECT_EQ(Text(module.GetKVPAsString()), "1.205000e+02");
    EXPECT_FLOAT_EQ(module.GetKVP(), 120.5f);
    EXPECT_TRUE(module.SetExposure(-3));
    EXPECT_EQ(Text(module.GetExposureAsString()), "-3");

    EXPECT_TRUE(module.SetImageOrientation(Vector3D<float>(1, 2, 3), Vector3D<float>(4, 5, 6)));
    ASSERT_TRUE(module.GetColumnOrientation(a, b, c));
    EXPECT_EQ(std::vector<float>({a, b, c}), std::vector<float>({4, 5, 6}));
    DcsString t[6];
    ASSERT_TRUE(module.GetImageOrientation(t[0], t[1], t[2], t[3], t[4], t[5]));
    EXPECT_EQ(Text(t[5]), "6");
    EXPECT_TRUE(module.SetImagePosition(Point3D<float>(7, 8, 9)));
    EXPECT_EQ(module.GetImagePosition().y, 8.0f);

    // Focal spots: any length, the output resized to the list.
    Array1D<float> sizes;
    sizes.Add(0.3f);
    sizes.Add(0.6f);
    EXPECT_TRUE(module.SetFocalSpotSizes(sizes));
    Array1D<float> out(5);
    ASSERT_TRUE(module.GetFocalSpotSizes(out));
    ASSERT_EQ(out.GetSize(), 2u);
    EXPECT_FLOAT_EQ(out[1], 0.6f);
    EXPECT_TRUE(module.SetFocalSpotSizes(Array1D<float>()));
    ASSERT_TRUE(module.GetFocalSpotSizes(out));
    EXPECT_EQ(out.GetSize(), 0u);

    // Deleted values are no longer written.
    module.SetExposureTime(2.0f);
    module.SetGeneratorID(DcsLongString("G"));
    module.DeleteExposureTime();
    module.DeleteGeneratorID();
    AttributeManager target;
    ErrorLog log;
    module.SetXRayTubeCurrent(1.0f);
    EXPECT_TRUE(module.GetAttributes(target, log));
    EXPECT_FALSE(target.HasAttribute(Tag(0x0018, 0x8150)));
    EXPECT_FALSE(target.HasAttribute(Tag(0x0018, 0x1005)));
    EXPECT_FALSE(target.HasAttribute(Tag(0x0018, 0x1190)));
    EXPECT_EQ(Values(target, 0x0018, 0x1153), std::vector<std::string>({"-3"}));
    EXPECT_TRUE(module.IsValid(target, log));
}

TEST(XRayGeneration, CopyAndEquality)
{
    AttributeManager manager = Manager(GenerationFull());
    XRayGeneration full;
    ErrorLog log;
    ASSERT_TRUE(full.SetAttributes(manager, log));
    XRayGeneration copy(full);
    EXPECT_TRUE(copy == full);
    XRayGeneration& self = copy;
    copy = self;
    EXPECT_TRUE(copy == full);

    // KVP texts 120 and 120.0 differ although both give 120.
    XRayGeneration other(full);
    AttributeManager kvp = Manager({{0x0018, 0x0060, "DS", {"120.0"}}});
    other.UpdateAttributes(kvp, log);
    EXPECT_FLOAT_EQ(other.GetKVP(), full.GetKVP());
    EXPECT_TRUE(other != full);

    // Assigning a 3-spot list over a 1-spot one gives 3 values.
    XRayGeneration one;
    Array1D<float> spot;
    spot.Add(9.0f);
    one.SetFocalSpotSizes(spot);
    one = full;
    Array1D<float> spots;
    one.GetFocalSpotSizes(spots);
    EXPECT_EQ(spots.GetSize(), 3u);
    EXPECT_TRUE(one == full);

    // Every single value takes part in the comparison.
    const std::vector<Elem> changes = {
        {0x0020, 0x0037, "DS", {"1", "0", "0", "0", "0", "1"}}, {0x0020, 0x0032, "DS", {"-10.5", "2", "301"}},
        {0x0018, 0x8151, "DS", {"251"}}, {0x0018, 0x8150, "DS", {"1"}}, {0x0018, 0x1153, "IS", {"1"}},
        {0x0018, 0x7060, "CS", {"MANUAL"}}, {0x0018, 0x7062, "LT", {"x"}}, {0x0018, 0x7064, "CS", {"ABORTED"}},
        {0x0018, 0x7065, "DS", {"4"}}, {0x0018, 0x1190, "DS", {"0.6", "1.2"}}, {0x0018, 0x1191, "CS", {"RHODIUM"}},
        {0x0018, 0x1156, "CS", {"THREE PHASE"}}, {0x0018, 0x1005, "LO", {"GEN-8"}}};
    for (const Elem& e : changes) {
        SCOPED_TRACE(ModulesTest::PeerLine(e));
        XRayGeneration changed(full);
        AttributeManager change = Manager({e});
        changed.UpdateAttributes(change, log);
        EXPECT_FALSE(changed == full);
    }
    full.FreeMemory();
    EXPECT_TRUE(full == XRayGeneration());
}
