// The DX detector: strict and lenient reads over a table of data sets with each DICOS
// version (the V02/V02A conversions of the energy-bin data and of the detector
// configuration), the write and its read-back, validation, the setters and comparison.
#include <gtest/gtest.h>

#include <climits>

#include "../ct/CtTestUtil.h"
#include "attributes/AttributeOther.h"
#include "core/ErrorLog.h"
#include "modality/dx/DXDetector.h"

using namespace ZORVA;
using namespace CtTest;
using DXTypes::DXDetector;

namespace {

std::vector<Elem> Version(const char* pVersion)
{
    return {{0x4010, 0x103A, "CS", {pVersion}}};
}

// Every text attribute of the detector, valid.
std::vector<Elem> FullDetector()
{
    return {{0x0018, 0x7004, "CS", {"SCINTILLATOR"}},
            {0x0018, 0x7005, "CS", {"SANDWICH"}},
            {0x0018, 0x7006, "LT", {"dual layer"}},
            {0x0018, 0x7008, "LT", {"continuous"}},
            {0x0018, 0x700A, "SH", {"DET-7"}},
            {0x0018, 0x700C, "DA", {"20261201"}},
            {0x0018, 0x700E, "TM", {"101010"}},
            {0x0018, 0x7010, "IS", {"12"}},
            {0x0018, 0x7011, "IS", {"3400"}},
            {0x0018, 0x7012, "DS", {"1.5"}},
            {0x0018, 0x701A, "DS", {"2", "1"}},
            {0x0018, 0x702A, "LO", {"Zorva"}},
            {0x0018, 0x702B, "LO", {"ZD-1"}},
            {0x0018, 0x7000, "CS", {"YES"}},
            {0x0018, 0x7001, "DS", {"21.5"}},
            {0x0018, 0x6000, "DS", {"0.75"}},
            {0x0018, 0x7020, "DS", {"0.2", "0.25"}},
            {0x0018, 0x7022, "DS", {"0.4", "0.5"}},
            {0x4010, 0x0001, "CS", {"INTEGRATING"}},
            {0x4010, 0x0002, "CS", {"PHOTON_COUNTING"}},
            {0x4010, 0x0003, "SL", {"4"}},
            {0x4010, 0x0007, "SL", {"160"}},
            {0x4010, 0x0005, "SL", {"80"}},
            {0x4010, 0x0006, "SL", {"5"}}};
}

void AddCalibrationData(AttributeManager& manager, const std::vector<unsigned char>& bytes)
{
    AttributeOther attribute;
    attribute.SetTag(Tag(0x4010, 0x106C));
    Array1D<unsigned char> values;
    for (unsigned char b : bytes)
        values.Add(b);
    ASSERT_TRUE(attribute.SetValue(values));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

}  // namespace

TEST(DXDetector, VersionedReadsTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        int nBinNumber;     // -1 absent
        bool bHasHigher;
        int nHigher;
        std::string configuration;
    };
    const std::string kManual = " VR changed from ST to SL in DICOS V03. Please update value manually.";
    const std::string kConverted = " VR changed from ST to SL in DICOS V03. Value converted to SL.";
    const std::vector<Case> cases = {
        {"V02A bin number SS",
         Join(Version("V02A"), {{0x0018, 0x7004, "CS", {"DIRECT"}}, {0x4010, 0x0003, "SS", {"-3"}}}),
         true, true, {},
         {Warn("Bin number VR changed from SS to SL in DICOS V03. Value converted to SL.", "SL", 0x4010, 0x0003)},
         -3, false, 0, ""},
        {"V02A bin number SS two values",
         Join(Version("V02A"), {{0x0018, 0x7004, "CS", {"DIRECT"}}, {0x4010, 0x0003, "SS", {"1", "2"}}}),
         true, false, {Err("Bin Number must have 1 value", "SS", 0x4010, 0x0003)}, {}, -1, false, 0, ""},
        {"V02 higher energy ST text",
         Join(Version("V02"), {{0x0018, 0x7004, "CS", {}}, {0x4010, 0x0007, "ST", {"160 keV"}}}),
         true, true, {}, {Warn("Higher Energy" + kManual, "SL", 0x4010, 0x0007)}, -1, false, 0, ""},
        {"V02 higher energy ST number",
         Join(Version("V02"), {{0x0018, 0x7004, "CS", {}}, {0x4010, 0x0007, "ST", {" 160"}}}),
         true, true, {}, {Warn("Higher Energy" + kConverted, "SL", 0x4010, 0x0007)}, -1, true, 160, ""},
        {"V02 lower energy and resolution ST",
         Join(Version("V02"), {{0x0018, 0x7004, "CS", {}},
                               {0x4010, 0x0005, "ST", {"-80"}},
                               {0x4010, 0x0006, "ST", {"1.5"}}}),
         true, true, {},
         {Warn("Lower Energy" + kConverted, "SL", 0x4010, 0x0005),
          Warn("Energy Resolution" + kManual, "SL", 0x4010, 0x0006)},
         -1, false, 0, ""},
        {"V02 energy ST two values",
         Join(Version("V02"), {{0x0018, 0x7004, "CS", {}}, {0x4010, 0x0007, "ST", {"1", "2"}}}),
         true, false, {Err("Higher Energy must have 1 value", "ST", 0x4010, 0x0007)}, {}, -1, false, 0, ""},
        {"V03 higher energy ST ignored",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}, {0x4010, 0x0007, "ST", {"160"}}}),
         true, true, {}, {}, -1, false, 0, ""},
        {"V02 energies already SL",
         Join(Version("V02"), {{0x0018, 0x7004, "CS", {}},
                               {0x4010, 0x0003, "SL", {"7"}},
                               {0x4010, 0x0007, "SL", {"150"}}}),
         true, true, {}, {}, 7, true, 150, ""},
        {"V03 SL two values",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}, {0x4010, 0x0007, "SL", {"1", "2"}}}),
         true, false, {Err("Higher Energy must have 1 value", "SL", 0x4010, 0x0007)}, {}, -1, false, 0, ""},
        {"V02 configuration AREA",
         Join(Version("V02"), {{0x0018, 0x7004, "CS", {}}, {0x0018, 0x7005, "CS", {"AREA"}}}),
         true, true, {}, {"Warning: Detector Configuration AREA removed in V03, updated to UNKNOWN"}, -1, false, 0,
         "UNKNOWN"},
        {"V02A configuration SLOT",
         Join(Version("V02A"), {{0x0018, 0x7004, "CS", {}}, {0x0018, 0x7005, "CS", {"SLOT"}}}),
         true, true, {}, {"Warning: Detector Configuration SLOT removed in V03, updated to UNKNOWN"}, -1, false, 0,
         "UNKNOWN"},
        {"V03 configuration AREA kept",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}, {0x0018, 0x7005, "CS", {"AREA"}}}),
         true, true, {}, {}, -1, false, 0, "AREA"},
        {"lenient V02 configuration AREA kept",
         Join(Version("V02"), {{0x0018, 0x7005, "CS", {"AREA"}}, {0x4010, 0x0003, "SS", {"-3"}}}),
         false, true, {}, {}, -1, false, 0, "AREA"},
        {"V03 without detector type",
         Join(Version("V03"), {{0x0018, 0x7005, "CS", {"SANDWICH"}}}),
         true, false, {Err("Missing required attribute Detector Type", "CS", 0x0018, 0x7004)}, {}, -1, false, 0,
         "SANDWICH"},
        {"lenient without detector type", {{0x0018, 0x7005, "CS", {"SANDWICH"}}}, false, true, {}, {}, -1, false,
         0, "SANDWICH"},
        {"detector type two values",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {"DIRECT", "OTHER"}}}),
         true, false, {Err("Detector Type must have 0 or 1 value", "CS", 0x0018, 0x7004)}, {}, -1, false, 0, ""},
        {"detector type of another class",
         Join(Version("V03"), {{0x0018, 0x7004, "US", {"1"}}}),
         true, false, {Err("Missing required attribute Detector Type", "CS", 0x0018, 0x7004)}, {}, -1, false, 0, ""},
        {"configuration of another class",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}, {0x0018, 0x7005, "US", {"1"}}}),
         false, false, {Err("Missing attribute Detector Configuration", "CS", 0x0018, 0x7005)}, {}, -1, false, 0,
         ""},
        {"binning three values",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}, {0x0018, 0x701A, "DS", {"1", "2", "3"}}}),
         true, false, {Err("Detector Binning must have 2 values", "DS", 0x0018, 0x701A)}, {}, -1, false, 0, ""},
        {"ID two values",
         Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}, {0x0018, 0x700A, "SH", {"A", "B"}}}),
         true, false, {Err("Detector ID must have 1 value", "SH", 0x0018, 0x700A)}, {}, -1, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = Manager(c.elements);
        DXDetector detector;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? detector.SetAttributes(manager, log) : detector.UpdateAttributes(manager, log),
                  c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(detector.GetBinNumber(), c.nBinNumber);
        EXPECT_EQ(detector.HasBinNumber(), c.nBinNumber != -1);
        EXPECT_EQ(detector.HasHigherEnergy(), c.bHasHigher);
        EXPECT_EQ(detector.GetHigherEnergy(), c.nHigher);
        EXPECT_EQ(Text(detector.GetDetectorConfigurationAsString()), c.configuration);
    }
}

TEST(DXDetector, StrictReadWithoutVersionReadsNothing)
{
    // A detector holding the values of a previous object: the failed strict read
    // leaves it empty.
    AttributeManager manager = Manager(FullDetector());
    DXDetector detector;
    AttributeManager versioned = Manager(Join(Version("V03"), FullDetector()));
    ErrorLog previous;
    ASSERT_TRUE(detector.SetAttributes(versioned, previous)) << Text(previous.GetErrorLog());
    ASSERT_TRUE(detector.HasBinNumber());
    ErrorLog log;
    EXPECT_FALSE(detector.SetAttributes(manager, log));
    EXPECT_EQ(log.NumErrors(), 1);
    EXPECT_EQ(Errors(log).at(0).rfind("Error: Missing required attribute DICOS Version", 0), 0u);
    EXPECT_TRUE(detector == DXDetector());
    EXPECT_FALSE(detector.HasDetectorType());
    EXPECT_FALSE(detector.HasBinNumber());

    // The lenient read takes everything and does not need the version.
    ErrorLog lenient;
    EXPECT_TRUE(detector.UpdateAttributes(manager, lenient));
    EXPECT_EQ(lenient.NumErrors(), 0);
    EXPECT_EQ(detector.GetDetectorType(), DXDetector::enumScintillator);
    EXPECT_EQ(detector.GetBinNumber(), 4);
}

TEST(DXDetector, StrictReadStoresWhatItCanWhenDetectorTypeIsMissing)
{
    std::vector<Elem> elements = FullDetector();
    elements.erase(elements.begin());
    AttributeManager manager = Manager(Join(Version("V03"), elements));
    DXDetector detector;
    ErrorLog log;
    EXPECT_FALSE(detector.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{Err("Missing required attribute Detector Type", "CS", 0x0018, 0x7004)});
    EXPECT_EQ(detector.GetDetectorConfiguration(), DXDetector::enumSandwich);
    EXPECT_EQ(detector.GetLowerEnergy(), 80);
    ErrorLog lenient;
    DXDetector updated;
    EXPECT_TRUE(updated.UpdateAttributes(manager, lenient));
    EXPECT_TRUE(updated == detector);
}

TEST(DXDetector, FullReadWriteRoundTrip)
{
    AttributeManager manager = Manager(Join(Version("V03"), FullDetector()));
    AddCalibrationData(manager, {1, 2, 3, 250});
    DXDetector detector;
    ErrorLog log;
    ASSERT_TRUE(detector.SetAttributes(manager, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_TRUE(detector.IsValid(manager, log));
    EXPECT_EQ(detector.GetDetectorType(), DXDetector::enumScintillator);
    EXPECT_EQ(Text(detector.GetDetectorDescription()), "dual layer");
    EXPECT_EQ(Text(detector.GetDetectorID()), "DET-7");
    EXPECT_EQ(Text(detector.GetDateOfLastDetectorCalibration()), "20261201");
    EXPECT_EQ(detector.GetExposuresOnDetectorSinceManufactured(), 3400);
    EXPECT_FLOAT_EQ(detector.GetDetectorTimeSinceLastExposure(), 1.5f);
    float f1 = 0, f2 = 0;
    EXPECT_TRUE(detector.GetDetectorBinning(f1, f2));
    EXPECT_FLOAT_EQ(f1, 2.0f);
    EXPECT_FLOAT_EQ(f2, 1.0f);
    EXPECT_TRUE(detector.GetDetectorElementSpacing(f1, f2));
    EXPECT_FLOAT_EQ(f2, 0.5f);
    EXPECT_TRUE(detector.GetDetectorConditionsNominalFlag());
    EXPECT_FLOAT_EQ(detector.GetSensitivity(), 0.75f);
    EXPECT_EQ(detector.GetLowEnergyDetectors(), DXDetector::enumIntegrating);
    EXPECT_EQ(detector.GetHighEnergyDetectors(), DXDetector::enumPhotonCounting);
    EXPECT_EQ(detector.GetHigherEnergy(), 160);
    EXPECT_EQ(detector.GetEnergyResolution(), 5);
    ASSERT_EQ(detector.GetDetectorCalibrationData().GetSize(), 4u);
    EXPECT_EQ(detector.GetDetectorCalibrationData()[3], 250);

    AttributeManager written = Manager(Version("V03"));
    EXPECT_TRUE(detector.GetAttributes(written, log));
    EXPECT_EQ(log.NumErrors(), 0);
    DXDetector back;
    EXPECT_TRUE(back.SetAttributes(written, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_TRUE(back == detector);
    DXDetector copy(back);
    EXPECT_TRUE(copy == detector);
    copy.DeleteDetectorCalibrationData();
    EXPECT_TRUE(copy != detector);
}

TEST(DXDetector, CalibrationDataChecks)
{
    AttributeManager manager = Manager(Join(Version("V03"), {{0x0018, 0x7004, "CS", {}},
                                                             {0x4010, 0x106C, "LO", {"bytes"}}}));
    DXDetector detector;
    ErrorLog log;
    EXPECT_FALSE(detector.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{Err("Missing attribute Detector Calibration Data", "OB", 0x4010, 0x106C)});
}

TEST(DXDetector, FreshDetectorAndEmptyDetectorType)
{
    DXDetector fresh;
    EXPECT_EQ(fresh.GetBinNumber(), -1);
    EXPECT_EQ(fresh.GetHigherEnergy(), 0);
    EXPECT_EQ(fresh.GetDetectorType(), DXDetector::enumUnknownDetectorType);
    EXPECT_FALSE(fresh.GetDetectorConditionsNominalFlag());
    AttributeManager none;
    ErrorLog log;
    EXPECT_TRUE(fresh.IsValid(none, log));
    AttributeManager written;
    EXPECT_TRUE(fresh.GetAttributes(written, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_EQ(ModulesTest::Dump(written), "(0018,7004) CS ");

    // A Detector Type without a value reads in both ways and writes back without a value.
    AttributeManager empty = Manager(Join(Version("V03"), {{0x0018, 0x7004, "CS", {}}}));
    DXDetector detector;
    EXPECT_TRUE(detector.SetAttributes(empty, log));
    EXPECT_TRUE(detector.UpdateAttributes(empty, log));
    EXPECT_FALSE(detector.HasDetectorType());
    EXPECT_EQ(log.NumErrors(), 0);
}

TEST(DXDetector, ValidationTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"OTHER", {{0x0018, 0x7004, "CS", {"OTHER"}}}, {}},
        {"UNKNOWN type",
         {{0x0018, 0x7004, "CS", {"UNKNOWN"}}},
         {Err("Detector Type must be DIRECT or SCINTILLATOR", "CS", 0x0018, 0x7004)}},
        {"lower-case type",
         {{0x0018, 0x7004, "CS", {"direct"}}},
         {Err("Detector Type is invalid", "CS", 0x0018, 0x7004),
          Err("Detector Type must be DIRECT or SCINTILLATOR", "CS", 0x0018, 0x7004)}},
        {"AREA", {{0x0018, 0x7005, "CS", {"AREA"}}},
         {Err("Detector Configuration must be valid", "CS", 0x0018, 0x7005)}},
        {"flag", {{0x0018, 0x7000, "CS", {"MAYBE"}}},
         {Err("Detector Conditions Nominal Flag must either be YES or NO", "CS", 0x0018, 0x7000)}},
        {"binning value 2", {{0x0018, 0x701A, "DS", {"1", "x"}}},
         {Err("Detector Binning value 2 is invalid", "DS", 0x0018, 0x701A)}},
        {"temperature", {{0x0018, 0x7001, "DS", {"warm"}}},
         {Err("Detector Temperature is invalid", "DS", 0x0018, 0x7001)}},
        {"energy detectors",
         {{0x4010, 0x0001, "CS", {"COUNTING"}}, {0x4010, 0x0002, "CS", {"INTEGRATING"}}},
         {Err("Low Energy Detectors must either be INTEGRATING or PHOTON_COUNTING", "CS", 0x4010, 0x0001)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager = Manager(c.elements);
        DXDetector detector;
        ErrorLog log;
        detector.UpdateAttributes(manager, log);
        ErrorLog validation;
        EXPECT_EQ(detector.IsValid(manager, validation), c.errors.empty());
        EXPECT_EQ(Errors(validation), c.errors);
    }
}

TEST(DXDetector, SettersAndComparison)
{
    DXDetector detector;
    ASSERT_TRUE(detector.SetDetectorType(DXDetector::enumDirect));
    for (int n : {0, 4, -1, INT_MAX})
        EXPECT_FALSE(detector.SetDetectorType(static_cast<DXDetector::DETECTOR_TYPE>(n)));
    EXPECT_EQ(Text(detector.GetDetectorTypeAsString()), "DIRECT");
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(detector.SetDetectorConfiguration(static_cast<DXDetector::DETECTOR_CONFIGURATION>(n)));
    EXPECT_EQ(Text(detector.GetDetectorConfigurationAsString()), "MONOENERGETIC");
    EXPECT_FALSE(detector.SetDetectorConfiguration(static_cast<DXDetector::DETECTOR_CONFIGURATION>(6)));
    EXPECT_TRUE(detector.SetLowEnergyDetectors(DXDetector::enumIntegrating));
    EXPECT_TRUE(detector.SetLowEnergyDetectors(DXDetector::enumPhotonCounting));
    EXPECT_FALSE(detector.SetLowEnergyDetectors(static_cast<DXDetector::ENERGY_DETECTOR_TYPE>(3)));
    EXPECT_EQ(detector.GetLowEnergyDetectors(), DXDetector::enumPhotonCounting);

    ASSERT_TRUE(detector.SetDetectorBinning(2.0f, 2.0f));
    detector.DeleteDetectorBinning();
    float f1 = 7, f2 = 7;
    EXPECT_FALSE(detector.GetDetectorBinning(f1, f2));
    EXPECT_EQ(f1, 0.0f);
    EXPECT_EQ(f2, 0.0f);

    DXDetector a, b;
    ASSERT_TRUE(a.SetLowerEnergy(0));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
    a.DeleteLowerEnergy();
    EXPECT_TRUE(a == b);
    b = detector;
    EXPECT_TRUE(b == detector);
    detector.FreeMemory();
    EXPECT_TRUE(detector == DXDetector());
}

TEST(DXDetector, WriteFailsWhenAnAttributeCannotBeHad)
{
    AttributeManager source = Manager(Join(Version("V03"), FullDetector()));
    DXDetector detector;
    ErrorLog log;
    ASSERT_TRUE(detector.SetAttributes(source, log));
    struct Case {
        uint16_t nGroup, nElement;
        std::string error;
    };
    const std::vector<Case> cases = {
        {0x0018, 0x7004, Err("Unable to save Detector Type", "CS", 0x0018, 0x7004)},
        {0x0018, 0x701A, Err("Unable to save Detector Binning", "DS", 0x0018, 0x701A)},
        {0x4010, 0x0003, Err("Unable to save Bin Number", "SL", 0x4010, 0x0003)},
        {0x4010, 0x0002, Err("Unable to save High Energy Detectors", "CS", 0x4010, 0x0002)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        AttributeManager target = Manager({{c.nGroup, c.nElement, "US", {"1"}}});
        ErrorLog writeLog;
        EXPECT_FALSE(detector.GetAttributes(target, writeLog));
        EXPECT_EQ(Errors(writeLog), std::vector<std::string>{c.error});
    }
    // A value its attribute refuses: the write fails and names the attribute.
    ASSERT_TRUE(detector.SetDetectorID(DcsString("AN ID LONGER THAN SIXTEEN")));
    AttributeManager target;
    ErrorLog refused;
    EXPECT_FALSE(detector.GetAttributes(target, refused));
    EXPECT_EQ(Errors(refused), std::vector<std::string>{Err("Detector ID is invalid", "SH", 0x0018, 0x700A)});
    EXPECT_FALSE(target.HasAttribute(Tag(0x0018, 0x700A)));
}
