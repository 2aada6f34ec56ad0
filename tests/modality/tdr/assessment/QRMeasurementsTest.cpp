// The QR measurements: module and measurement reads (strict, lenient) judged by their
// steps, the polygon's value counts, the write of optional values, the check, copies
// and comparison with and without tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TdrTestUtil.h"
#include "modality/qr/QRMeasurements.h"

using namespace ZORVA;
using namespace TdrTest;

// This file's helpers and tests, apart from those of the other files of the program.
namespace qr_measurements_test {
namespace {

typedef QRTypes::QRMeasurements Module;
typedef Module::MeasurementsItem Measurement;

Measurement MakeMeasurement(float fRatio, double fThreshold, std::vector<float> coordinates)
{
    Measurement m;
    ChemicalCodeSequence material;
    material.SetInChI(DcsLongString(kKey), DcsString(kInChI));
    m.SetTargetMaterial(material);
    m.SetSignalToNoiseRatio(fRatio);
    m.SetSignalToNoiseRatioThreshold(fThreshold);
    Array1D<Point3D<float>> points;
    for (size_t i = 0; i + 2 < coordinates.size(); i += 3)
        points.Add(Point3D<float>(coordinates[i], coordinates[i + 1], coordinates[i + 2]));
    m.SetBoundingPolygon(points);
    return m;
}

Module MakeModule()
{
    Module module;
    module.SetInstanceNumber(4);
    module.SetContentDateAndTime(DcsDate("20261214"), DcsTime("041500"));
    module.GetMeasurements().Add(MakeMeasurement(12.5f, 3.25, {0, 0, 0, 1, 2, 3}));
    return module;
}

std::string Describe(const Measurement& m)
{
    std::string s = NumberText(m.GetSignalToNoiseRatio()) + "/" + NumberText(m.GetSignalToNoiseRatioThreshold()) + "/";
    const Array1D<Point3D<float>>& p = m.GetBoundingPolygon();
    for (uint32_t i = 0; i < p.GetSize(); ++i)
        s += (i ? " " : "") + NumberText(p[i].x) + "," + NumberText(p[i].y) + "," + NumberText(p[i].z);
    return s + "/" + Text(m.GetTargetMaterial().GetCodeValue());
}

// The module written into a fresh manager (the data set the read cases edit).
void Written(const Module& module, AttributeManager& manager)
{
    ErrorLog log;
    Module copy(module);
    copy.GetAttributes(manager, log);
}

AttributeManager& FirstMeasurement(AttributeManager& manager)
{
    AttributeSequence* pSequence = nullptr;
    manager.FindAttribute(Tag(0x4010, 0x1071), pSequence, false);
    return SeqItem(pSequence, 0);
}

}  // namespace

TEST(QRMeasurements, ReadTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> edit;
        bool bStrictResult;
        bool bLenientResult;
        std::vector<std::string> errors;  // the same for both reads unless listed in strictOnly
        std::vector<std::string> strictOnly;
        std::string lenientDescribed;  // the measurement after the lenient read into MakeModule()'s
    };
    const std::string kHeld = "12.5/3.25/0,0,0 1,2,3/XLYOFNOQVPJJNP-UHFFFAOYSA-N";
    auto put = [](uint16_t g, uint16_t e, const char* pVR, std::vector<std::string> values) {
        return [=](AttributeManager& m) {
            AttributeManager& item = FirstMeasurement(m);
            item.DeleteAttribute(Tag(g, e));
            Put(item, {g, e, pVR, values});
        };
    };
    const Case cases[] = {
        {"unchanged", [](AttributeManager&) {}, true, true, {}, {}, kHeld},
        {"no instance number",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0020, 0x0013)); }, false, true, {},
         {E("Missing required attribute Instance Number")}, kHeld},
        {"two content dates", [](AttributeManager& m) {
             m.DeleteAttribute(Tag(0x0008, 0x0023));
             Put(m, {0x0008, 0x0023, "DA", {"20260101", "20260102"}});
         },
         false, true, {E("Content Date must have 1 value")}, {}, kHeld},
        {"measurements without items", [](AttributeManager& m) {
             m.DeleteAttribute(Tag(0x4010, 0x1071));
             AddSequence(m, 0x4010, 0x1071, {});
         },
         false, false, {E("QR Measurements Sequence must have at least 1 item")}, {}, kHeld},
        {"no measurements", [](AttributeManager& m) { m.DeleteAttribute(Tag(0x4010, 0x1071)); }, false, true, {},
         {E("Missing required attribute QR Measurements Sequence")}, kHeld},
        {"two target materials", [](AttributeManager& m) {
             AttributeManager& item = FirstMeasurement(m);
             AttributeSequence* pMaterial = nullptr;
             item.FindAttribute(Tag(0x4010, 0x1072), pMaterial, false);
             pMaterial->Allocate(2, &item);
         },
         false, false, {E("Target Material Sequence must only contain 1 sequence item")}, {}, kHeld},
        {"polygon of 7 values", put(0x4010, 0x101D, "FL", {"1", "2", "3", "4", "5", "6", "7"}), false, false,
         {E("Bounding Polygon must have values representing (x,y,z) coordinates")}, {}, kHeld},
        {"polygon of 3 values", put(0x4010, 0x101D, "FL", {"1", "2", "3"}), false, true,
         {E("Bounding Polygon must have at least 6 values")}, {}, kHeld},
        {"polygon of 9 values", put(0x4010, 0x101D, "FL", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}), true, true,
         {}, {}, "12.5/3.25/1,2,3 4,5,6 7,8,9/XLYOFNOQVPJJNP-UHFFFAOYSA-N"},
        {"two ratios", put(0x0022, 0x0155, "FL", {"1", "2"}), false, true,
         {E("Signal-to-Noise Ratio must have 1 value")}, {}, kHeld},
        {"no threshold", [](AttributeManager& m) { FirstMeasurement(m).DeleteAttribute(Tag(0x4010, 0x1073)); },
         false, true, {}, {E("Missing required attribute SNR Threshold")}, kHeld},
        {"empty ratio", put(0x0022, 0x0155, "FL", {}), false, true, {},
         {E("Signal-to-Noise Ratio must have 1 value")}, kHeld},
        {"new ratio", put(0x0022, 0x0155, "FL", {"0.5"}), true, true, {}, {},
         "0.5/3.25/0,0,0 1,2,3/XLYOFNOQVPJJNP-UHFFFAOYSA-N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Written(MakeModule(), manager);
        c.edit(manager);
        {
            Module module;
            ErrorLog log;
            EXPECT_EQ(module.SetAttributes(manager, log), c.bStrictResult);
            std::vector<std::string> errors = c.errors;
            errors.insert(errors.end(), c.strictOnly.begin(), c.strictOnly.end());
            std::vector<std::string> got = ErrorTexts(log);
            std::sort(got.begin(), got.end());
            std::sort(errors.begin(), errors.end());
            EXPECT_EQ(got, errors) << "strict";
        }
        Module module = MakeModule();
        ErrorLog log;
        EXPECT_EQ(module.UpdateAttributes(manager, log), c.bLenientResult);
        EXPECT_EQ(ErrorTexts(log), c.errors) << "lenient";
        ASSERT_EQ(module.GetMeasurements().GetSize(), 1u);
        EXPECT_EQ(Describe(module.GetMeasurements()[0]), c.lenientDescribed);
        EXPECT_EQ(module.GetInstanceNumber(), 4);
    }
}

TEST(QRMeasurements, StrictReadRebuildsEverything)
{
    AttributeManager manager;
    Module source = MakeModule();
    source.GetMeasurements().Add(MakeMeasurement(1.0f, 2.0, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    Written(source, manager);
    Module module;
    module.SetInstanceNumber(99);
    module.GetMeasurements().Add(MakeMeasurement(5.0f, 5.0, {9, 9, 9, 8, 8, 8}));
    ErrorLog log;
    EXPECT_TRUE(module.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_TRUE(module == source);
    EXPECT_TRUE(module.IsValid(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_EQ(Text(module.GetContentDate()), "20261214");
    EXPECT_EQ(Text(module.GetContentTime()), "041500");
}

TEST(QRMeasurements, WriteOfOptionalValues)
{
    Module module = MakeModule();
    Measurement& m = module.GetMeasurements()[0];
    m = Measurement();  // no ratios, empty polygon
    Array1D<Point3D<float>> onePoint;
    onePoint.Add(Point3D<float>(1, 2, 3));
    m.SetTargetMaterial(MakeMeasurement(0, 0, {}).GetTargetMaterial());
    m.SetBoundingPolygon(onePoint);
    EXPECT_EQ(m.GetSignalToNoiseRatio(), 0.0f);
    EXPECT_EQ(m.GetSignalToNoiseRatioThreshold(), 0.0);

    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(manager, log));
    std::string dump = Dump(FirstMeasurement(manager));
    EXPECT_EQ(dump, "(4010,1072) SQ ");  // only the target material
    ErrorLog check;
    EXPECT_FALSE(module.IsValid(manager, check));
    EXPECT_EQ(Errors(check),
              (std::vector<std::string>{
                  "Error: Signal-to-Noise Ratio is required [Path: SQ (4010, 1071) -> FL (0022, 0155)]",
                  "Error: SNR Threshold is required [Path: SQ (4010, 1071) -> FD (4010, 1073)]",
                  "Error: Bounding Polygon must have at least 2 (x,y,z) points [Path: SQ (4010, 1071) -> FL (4010, "
                  "101D)]"}));

    // Texts: empty ones are not written and fail the check; an invalid instance number
    // refuses to be written.
    Module texts;
    AttributeManager empty;
    ErrorLog emptyLog;
    EXPECT_TRUE(texts.GetAttributes(empty, emptyLog));
    EXPECT_EQ(Dump(empty), "");
    EXPECT_FALSE(texts.IsValid(empty, emptyLog));
    EXPECT_EQ(Errors(emptyLog), (std::vector<std::string>{"Error: Instance Number is required [IS (0020, 0013)]",
                                                          "Error: Content Date is required [DA (0008, 0023)]",
                                                          "Error: Content Time is required [TM (0008, 0033)]",
                                                          "Error: QR Measurements Sequence is required [SQ (4010, 1071)]"}));

    AttributeManager bad;
    Put(bad, {0x0020, 0x0013, "IS", {"4"}});
    Put(bad, {0x0008, 0x0023, "DA", {"2026-12-14"}});
    Module lenient;
    ErrorLog badLog;
    EXPECT_TRUE(lenient.UpdateAttributes(bad, badLog));
    EXPECT_EQ(Text(lenient.GetContentDate()), "2026-12-14");
    ErrorLog badCheck;
    EXPECT_FALSE(lenient.IsValid(bad, badCheck));
    EXPECT_EQ(ErrorTexts(badCheck)[0], E("Content Date is invalid"));
    AttributeManager badOut;
    ErrorLog badWrite;
    EXPECT_FALSE(lenient.GetAttributes(badOut, badWrite));  // the value refused: no success reported
    EXPECT_EQ(ErrorTexts(badWrite), std::vector<std::string>{E("Content Date is invalid")});
}

TEST(QRMeasurements, InstanceNumberAndComparison)
{
    Module module;
    EXPECT_EQ(module.GetInstanceNumber(), 0);
    EXPECT_TRUE(module.SetInstanceNumber(-5));
    EXPECT_EQ(Text(module.GetInstanceNumberAsString()), "-5");
    EXPECT_EQ(module.GetInstanceNumber(), -5);

    struct Case {
        const char* pName;
        float fRatio;
        float fY;
        bool bEqual;
    };
    const Case cases[] = {
        {"same", 1.0f, 2.0f, true},
        {"coordinate within 1e-5", 1.0f, 2.000001f, true},
        {"coordinate off by 0.001", 1.0f, 2.001f, false},
        {"ratio has no tolerance", 1.000001f, 2.0f, false},
    };
    const Measurement a = MakeMeasurement(1.0f, 2.0, {0, 2, 0, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const Measurement b = MakeMeasurement(c.fRatio, 2.0, {0, c.fY, 0, 1, 1, 1});
        EXPECT_EQ(a == b, c.bEqual);
        EXPECT_EQ(a != b, !c.bEqual);
    }
    // A ratio absent on one side; assignment removes what the source lacks.
    Measurement none;
    Measurement target(a);
    EXPECT_TRUE(target != none);
    target = none;
    EXPECT_TRUE(target == none);
    EXPECT_EQ(target.GetBoundingPolygon().GetSize(), 0u);

    Module m1 = MakeModule();
    Module m2(m1);
    EXPECT_TRUE(m1 == m2);
    m2.GetMeasurements().Add(a);
    EXPECT_TRUE(m1 != m2);
    m1 = m2;
    EXPECT_TRUE(m1 == m2);
    Array1D<Measurement> list;
    EXPECT_TRUE(m1.GetMeasurements(list));
    EXPECT_EQ(list.GetSize(), 2u);
    m1.FreeMemory();
    EXPECT_TRUE(m1 == Module());
}

}  // namespace qr_measurements_test
