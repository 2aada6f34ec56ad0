// WriteToModules step by step, from one table: each row puts one bad value into an
// object whose other values are valid, either through the object's setters or through
// the modules it reads (for the values its setters would refuse: a file may hold them),
// and gives the messages the write logs for it. Every row alone, then all rows at once:
// one write reports every bad value, in the order of the steps.
//
// The steps of the equipment texts (18 to 25) and of the SOP Instance UID (41) have no
// row: the object's setters and the modules' reads refuse the same values as the
// modules' setters, so no such value reaches a write. Nor has the OOI mass (48), which
// the module always accepts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UserObjectTestUtil.h"

using namespace ZORVA;
using namespace UserTest;

namespace iodcommon_write_steps_test {

struct StepRow {
    int nStep;
    const char* pName;
    // The bad value: into the modules the object reads, and/or through its setters.
    std::function<void(CTModule&)> intoModules;
    std::function<void(IODCommon&)> intoObject;
    std::vector<std::string> errors;    // as the log shows them, "Error: " first
    std::vector<std::string> warnings;
};

const std::string kLong65(65, 'x');

// The module read leniently from one element (values that the module setters refuse;
// an empty text gives an attribute without a value).
template <class Module>
void ReadElement(Module& module, uint16_t nGroup, uint16_t nElement, const char* pVR, const std::string& value)
{
    AttributeManager manager;
    ModulesTest::Put(manager, {nGroup, nElement, pVR, value.empty() ? std::vector<std::string>() : std::vector<std::string>{value}});
    ErrorLog log;
    module.UpdateAttributes(manager, log);
}

std::function<void(CTModule&)> Equipment(uint16_t nGroup, uint16_t nElement, const char* pVR, const std::string& value)
{
    return [=](CTModule& m) { ReadElement(m.GetGeneralEquipmentModule(), nGroup, nElement, pVR, value); };
}

std::vector<StepRow> StepRows()
{
    typedef ObjectOfInspectionModule OOI;
    const std::string kSH17(17, 'S');
    return {
        {5, "acquisition status", nullptr,
         [](IODCommon& o) { o.SetSeriesAcquisitionStatus(static_cast<GeneralSeriesModule::ACQUISITION_STATUS>(9)); },
         {"Error: Acquisition Status is invalid"}, {}},
        {6, "series date",
         [](CTModule& m) { ReadElement(m.GetSeries(), 0x0008, 0x0021, "DA", "20241301"); }, nullptr,
         {"Error: Series Date and Time are invalid"}, {}},
        {7, "series UID",
         [](CTModule& m) { ReadElement(m.GetSeries(), 0x0020, 0x000E, "UI", "1.2.x"); }, nullptr,
         {"Error: Series Instance UID is invalid"}, {}},
        {9, "scan ID", [kSH17](CTModule& m) { m.GetGeneralScanModule().SetScanID(DcsShortString(kSH17.c_str())); },
         nullptr,
         {"Error: Scan ID is invalid. Length 17 Val: " + kSH17 + ". Check DICOS Short String attribute restrictions."},
         {}},
        {10, "scan description",
         [](CTModule& m) { ReadElement(m.GetGeneralScanModule(), 0x0008, 0x1030, "LO", kLong65); }, nullptr,
         {"Error: Scan Description is invalid. Length must <= 64 and contain no control chars except for ESC."}, {}},
        {11, "scan UID",
         [](CTModule& m) { m.GetGeneralScanModule().SetScanInstanceUID(DcsUniqueIdentifier("1.2.x")); }, nullptr,
         {"Error: Scan Instance UID is invalid"}, {}},
        {12, "scan date",
         [](CTModule& m) { m.GetGeneralScanModule().SetScanDateAndTime(DcsDate("20241301"), DcsTime("101500")); },
         nullptr, {"Error: Scan Date and Time are invalid"}, {}},
        {13, "scan type", nullptr,
         [](IODCommon& o) { o.SetScanType(static_cast<GeneralScanModule::SCAN_TYPE>(3)); },
         {"Error: Scan Type is invalid"}, {}},
        {16, "referenced SOP instance", nullptr,
         [](IODCommon& o) {
             o.AddReferencedSopInstance(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.43.5"), DcsUniqueIdentifier());
         },
         {"Error: Invalid Referenced SOP Instance (SOP Instance UID = 1.2.826.0.1.3680043.2.1125.43.5, SOP Class UID = )",
          "Error: Error: Referenced SOP class UID must have a value [UI (0008, 1150)]\r\n"},
         {}},
        {17, "calibration date", Equipment(0x0018, 0x1200, "DA", ""), nullptr,
         {"Error: Calibration Date and Time are invalid"}, {}},
        {29, "feed mode", nullptr, [](IODCommon& o) { o.SetFeedMode(4); }, {"Error: Feed Mode is invalid"}, {}},
        {30, "data collection mode", nullptr, [](IODCommon& o) { o.SetDataCollectionMode(0); },
         {"Error: Data Collection Mode is invalid"}, {}},
        {31, "hold mode", nullptr, [](IODCommon& o) { o.SetHoldMode(3); }, {"Error: Hold Mode is invalid"}, {}},
        {32, "operation mode", nullptr, [](IODCommon& o) { o.SetOperationMode(-1); },
         {"Error: Operation Mode is invalid"}, {}},
        {33, "show mode", nullptr, [](IODCommon& o) { o.SetShowMode(DcsString(kLong65.c_str())); },
         {"Error: Show Mode is invalid"}, {}},
        {34, "timeout mode", nullptr, [](IODCommon& o) { o.SetTimeoutMode(4); }, {"Error: Timeout Mode is invalid"},
         {}},
        {37, "printer names", nullptr, [](IODCommon& o) { o.GetPrinterNames().Add(DcsLongString(kLong65.c_str())); },
         {"Error: Printer Names are invalid"}, {}},
        {38, "bar code type", nullptr, [](IODCommon& o) { o.SetBarCodeType(DcsString(kLong65.c_str())); },
         {"Error: Bar Code Type is invalid"}, {}},
        {39, "scanner IP and port",
         nullptr,
         [](IODCommon& o) {
             Array1D<DcsLongString> entries;
             entries.Add(DcsLongString((kLong65 + ":104").c_str()));
             o.SetScannerIPAndPorts(entries);
         },
         {"Error: Scanner IP and Port list is invalid"}, {}},
        {40, "instance creation date",
         [](CTModule& m) { m.GetSopCommonModule().SetSopInstanceCreationDateAndTime(DcsDate(), DcsTime("101500")); },
         nullptr,
         {"Error: SOP Instance Creation Date and Time are invalid"}, {}},
        {42, "OOI ID",
         [](CTModule& m) { m.GetObjectOfInspectionModule().GetIdInfo().SetID(DcsLongString(kLong65.c_str())); },
         nullptr, {"Error: OOI ID is invalid"}, {}},
        {43, "OOI ID assigning authority",
         [](CTModule& m) {
             m.GetObjectOfInspectionModule().GetIdInfo().SetIDAssigningAuthority(DcsLongString(kLong65.c_str()));
         },
         nullptr, {"Error: OOI ID Assigning Authority is invalid"}, {}},
        {44, "OOI ID type", nullptr,
         [](IODCommon& o) { o.SetOOIIDType(static_cast<OOI::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE>(5)); },
         {"Error: OOI ID Type is invalid"}, {}},
        {45, "OOI type", nullptr, [](IODCommon& o) { o.SetOOIType(OOI::enumUnknownObjectOfInspectionType); },
         {"Error: OOI Type is invalid"}, {}},
        {46, "gender", nullptr,
         [](IODCommon& o) { o.SetOOIGender(static_cast<OOI::OBJECT_OF_INSPECTION_GENDER>(9)); },
         {"Error: OOI Gender is invalid 9"}, {}},
        {47, "bag description", nullptr,
         [](IODCommon& o) { o.SetBagDescription(DcsLongString(std::string(10241, 'b').c_str())); },
         {"Error: Bag Description is invalid " + std::string(10241, 'b')}, {}},
    };
}

// The valid object every row starts from, with its row's bad value.
void Prepare(CTOverIODCommon& object, const StepRow& row)
{
    CTModule valid = AggregateTest::ValidCT();
    if (row.intoModules)
        row.intoModules(valid);
    ErrorLog log;
    ASSERT_TRUE(object.ReadFromModules(valid, valid.GetSeries(), log));
    ASSERT_EQ(log.NumErrors(), 0);
    if (row.intoObject)
        row.intoObject(object);
}

}  // namespace iodcommon_write_steps_test

using namespace iodcommon_write_steps_test;

TEST(IODCommonWriteSteps, TheValidObjectWritesWithoutAMessage)
{
    CTOverIODCommon object;
    Prepare(object, StepRow{0, "none", nullptr, nullptr, {}, {}});
    CTModule module;
    ErrorLog log;
    EXPECT_TRUE(object.WriteToModules(module, module.GetSeries(), log)) << Text(log.GetErrorLog());
    EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 0) << Text(log.GetErrorLog());
    EXPECT_TRUE(object.Validate(log)) << Text(log.GetErrorLog());
}

TEST(IODCommonWriteSteps, EachBadValueLogsItsStepsMessage)
{
    for (const StepRow& row : StepRows()) {
        SCOPED_TRACE(std::to_string(row.nStep) + " " + row.pName);
        CTOverIODCommon object;
        Prepare(object, row);
        CTModule module;
        ErrorLog log;
        EXPECT_EQ(object.WriteToModules(module, module.GetSeries(), log), row.errors.empty());
        EXPECT_EQ(Errors(log), row.errors);
        EXPECT_EQ(Warnings(log), row.warnings);
        // The shared Validate runs the same steps on scratch modules.
        ErrorLog validateLog;
        EXPECT_EQ(object.IODCommon::Validate(validateLog), row.errors.empty());
        EXPECT_EQ(Errors(validateLog), row.errors);
        // An error logged before does not count.
        ErrorLog earlier;
        earlier.AddError(DcsString("earlier"));
        CTModule again;
        EXPECT_EQ(object.WriteToModules(again, again.GetSeries(), earlier), row.errors.empty());
    }
}

TEST(IODCommonWriteSteps, OneWriteReportsEveryBadValueInStepOrder)
{
    const std::vector<StepRow> rows = StepRows();
    CTModule valid = AggregateTest::ValidCT();
    for (const StepRow& row : rows)
        if (row.intoModules)
            row.intoModules(valid);
    CTOverIODCommon object;
    ErrorLog readLog;
    ASSERT_TRUE(object.ReadFromModules(valid, valid.GetSeries(), readLog));
    for (const StepRow& row : rows)
        if (row.intoObject)
            row.intoObject(object);
    std::vector<std::string> errors, warnings;
    for (const StepRow& row : rows) {
        errors.insert(errors.end(), row.errors.begin(), row.errors.end());
        warnings.insert(warnings.end(), row.warnings.begin(), row.warnings.end());
    }
    CTModule module;
    ErrorLog log;
    EXPECT_FALSE(object.WriteToModules(module, module.GetSeries(), log));
    EXPECT_EQ(Errors(log), errors);
    EXPECT_EQ(Warnings(log), warnings);
}

TEST(IODCommonWriteSteps, ANewObjectLacksOnlyItsOOIType)
{
    CTOverIODCommon object;
    ErrorLog log;
    EXPECT_FALSE(object.IODCommon::Validate(log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: OOI Type is invalid"});
    EXPECT_EQ(log.NumWarnings(), 0);
    MakeWritable(object);
    ErrorLog second;
    EXPECT_TRUE(object.IODCommon::Validate(second)) << Text(second.GetErrorLog());
}

// What a step leaves in the module when its value is absent: the series and scan options
// are deleted there, the equipment options and an empty scan description are not
// written, and a module the aggregate holds for an absent owner or itinerary stays.
TEST(IODCommonWriteSteps, AbsentValuesAndTheModulesTheyLeave)
{
    CTOverIODCommon object;
    MakeWritable(object);
    CTModule module;
    GeneralSeriesModule& series = module.GetSeries();
    series.SetSeriesView(3);
    series.SetSeriesViewDescription(DcsLongString("Side"));
    series.SetSeriesEnergy(2);
    series.SetSeriesEnergyDescription(DcsLongString("High"));
    series.SetSeriesNumber(DcsInteger("4"));
    GeneralScanModule& scan = module.GetGeneralScanModule();
    scan.SetNumberOfViews(2);
    scan.SetNumberOfEnergies(1);
    scan.SetScanDescription(DcsLongString("Earlier scan"));
    scan.GetReferencedScans().Add(SopInstanceReference());
    GeneralEquipmentModule& equipment = module.GetGeneralEquipmentModule();
    equipment.SetClusterID(5);
    equipment.SetFeedMode(GeneralEquipmentModule::enumFeedManual);
    equipment.SetShowMode(DcsLongString("Shown"));
    equipment.AddPrinterName(DcsLongString("P1"));
    module.AllocateItineraryModule();
    module.GetItineraryModule()->SetItineraryID(DcsLongString("KEPT"));
    module.AllocateOOIOwnerModule();

    ErrorLog log;
    EXPECT_TRUE(object.WriteToModules(module, series, log)) << Text(log.GetErrorLog());
    EXPECT_FALSE(series.HasSeriesView());
    EXPECT_FALSE(series.HasSeriesViewDescription());
    EXPECT_FALSE(series.HasSeriesEnergy());
    EXPECT_FALSE(series.HasSeriesEnergyDescription());
    EXPECT_FALSE(series.HasSeriesNumber());
    EXPECT_FALSE(scan.HasNumberOfViews());
    EXPECT_FALSE(scan.HasNumberOfEnergies());
    EXPECT_FALSE(scan.HasReferencedScans());
    EXPECT_EQ(Text(scan.GetScanDescription()), "Earlier scan");
    EXPECT_EQ(equipment.GetClusterID(), 5);
    EXPECT_EQ(equipment.GetFeedMode(), GeneralEquipmentModule::enumFeedManual);
    EXPECT_EQ(Text(equipment.GetShowMode()), "Shown");
    EXPECT_EQ(equipment.GetPrinterNames().GetSize(), 1u);
    ASSERT_NE(module.GetItineraryModule(), nullptr);
    EXPECT_EQ(Text(module.GetItineraryModule()->GetItineraryID()), "KEPT");
    EXPECT_NE(module.GetOOIOwnerModule(), nullptr);

    // Present ones are written; a negative machine timeout is refused by the module
    // without a message.
    object.SetSeriesView(7);
    object.SetNumberOfViewsInScan(9);
    object.SetClusterID(8);
    object.SetMachineTimeout(-1.0f);
    object.EnableItinerary();
    object.SetItineraryID(DcsLongString("OURS"));
    ErrorLog second;
    EXPECT_TRUE(object.WriteToModules(module, series, second)) << Text(second.GetErrorLog());
    EXPECT_EQ(series.GetSeriesView(), 7);
    EXPECT_EQ(scan.GetNumberOfViews(), 9);
    EXPECT_EQ(equipment.GetClusterID(), 8);
    EXPECT_FALSE(equipment.HasMachineTimeout());
    EXPECT_EQ(Text(module.GetItineraryModule()->GetItineraryID()), "OURS");
}
