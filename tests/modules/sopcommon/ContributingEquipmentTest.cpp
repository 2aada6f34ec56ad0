// SopCommonModule::ContributingEquipment: strict and lenient reads, the write, the
// check, the setters and value semantics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SopCommonTestUtil.h"
#include "core/DcsNumeric.h"
#include "modules/SopCommonModule.h"

using namespace ZORVA;
using namespace SopCommonTest;

namespace {

typedef SopCommonModule::ContributingEquipment Equipment;

// A complete item as a peer would write it.
void PutEquipmentItem(AttributeManager& item)
{
    AttributeSequence* pPurpose = PutSequence(item, 0x0040, 0xA170, 1);
    Put(*(*pPurpose)[0], 0x0008, 0x0100, AttributeString::enumSH, {"109102"});
    Put(*(*pPurpose)[0], 0x0008, 0x0102, AttributeString::enumSH, {"DCM"});
    Put(*(*pPurpose)[0], 0x0008, 0x0104, AttributeString::enumLO, {"Processing Equipment"});
    Put(*(*pPurpose)[0], 0x0008, 0x0105, AttributeString::enumCS, {"DCMR"});
    Put(*(*pPurpose)[0], 0x0008, 0x0106, AttributeString::enumDT, {"0000"});
    Put(*(*pPurpose)[0], 0x0008, 0x010F, AttributeString::enumCS, {"7005"});
    Put(item, 0x0008, 0x0070, AttributeString::enumLO, {"Zorva Labs"});
    Put(item, 0x0008, 0x0080, AttributeString::enumLO, {"Gate 4"});
    Put(item, 0x0008, 0x0081, AttributeString::enumST, {"1 Harbour Road"});
    Put(item, 0x0008, 0x1010, AttributeString::enumSH, {"M-17"});
    Put(item, 0x0008, 0x1040, AttributeString::enumLO, {"Lane 2"});
    Put(item, 0x0008, 0x1090, AttributeString::enumLO, {"Scanner X"});
    Put(item, 0x0018, 0x1000, AttributeString::enumLO, {"SN-001"});
    Put(item, 0x0018, 0x1020, AttributeString::enumLO, {"1.0", "2.1b"});
    Put(item, 0x0018, 0x1050, AttributeString::enumDS, {"0.5"});
    Put(item, 0x0018, 0x1200, AttributeString::enumDA, {"20240101", "20240601"});
    Put(item, 0x0018, 0x1201, AttributeString::enumTM, {"101500", "093000"});
    Put(item, 0x0018, 0xA002, AttributeString::enumDT, {"20240701120000"});
    Put(item, 0x0018, 0xA003, AttributeString::enumST, {"Reconstruction"});
}

// Every member that is set, as "key=value" words.
std::string Describe(Equipment& e)
{
    std::string s;
    auto add = [&s](const char* pKey, const std::string& value) {
        if (!value.empty())
            s += std::string(s.empty() ? "" : " ") + pKey + "=" + value;
    };
    add("code", Text(e.GetPurposeOfReference().GetCodeValue()));
    add("mf", Text(e.GetManufacturer()));
    add("loc", Text(e.GetMachineLocation()));
    add("addr", Text(e.GetMachineAddress()));
    add("id", Text(e.GetMachineID()));
    add("sub", Text(e.GetMachineSubLocation()));
    add("model", Text(e.GetManufacturerModelName()));
    add("sn", Text(e.GetDeviceSerialNumber()));
    std::string versions;
    for (uint32_t i = 0; i < e.GetSoftwareVersions().GetSize(); ++i)
        versions += (i ? "\\" : "") + Text(e.GetSoftwareVersions()[i]);
    add("sw", versions);
    if (e.GetSpatialResolution() != 0.0f)
        add("res", std::to_string(e.GetSpatialResolution()));
    std::string calibration;
    for (uint32_t i = 0; i < e.GetCalibrationDates().GetSize(); ++i)
        calibration += (i ? "," : "") + Text(e.GetCalibrationDates()[i]);
    calibration += e.GetCalibrationTimes().GetSize() ? "@" : "";
    for (uint32_t i = 0; i < e.GetCalibrationTimes().GetSize(); ++i)
        calibration += (i ? "," : "") + Text(e.GetCalibrationTimes()[i]);
    add("cal", calibration);
    add("when", DateTimeText(e.GetContributionDateTime()));
    add("what", Text(e.GetContributionDescription()));
    return s;
}

const char* const kFullItem =
    "code=109102 mf=Zorva Labs loc=Gate 4 addr=1 Harbour Road id=M-17 sub=Lane 2 model=Scanner X sn=SN-001 "
    "sw=1.0\\2.1b res=0.500000 cal=20240101,20240601@101500,093000 when=20240701120000 what=Reconstruction";

Equipment FullEquipment()
{
    AttributeManager item;
    PutEquipmentItem(item);
    Equipment equipment;
    ErrorLog log;
    EXPECT_TRUE(equipment.SetAttributes(item, log)) << ::testing::PrintToString(Errors(log));
    return equipment;
}

}  // namespace

// ---- Reading -------------------------------------------------------------------------

struct ReadCase {
    const char* pName;
    std::function<void(AttributeManager&)> change;  // applied to a complete item
    bool bStrict;
    std::vector<std::string> strictErrors;
    bool bLenient;
    std::vector<std::string> lenientErrors;
    std::vector<std::string> warnings;  // the lenient read's; the strict read's too unless bStrictSilent
    const char* pAfter;                 // in the members after either read (resolution 7 before)
    bool bStrictSilent = false;
};

TEST(ContributingEquipment, ReadTable)
{
    const std::string kNotEmpty = " required attribute must not be empty. Type 1 and 1C attributes must have non-NULL data.";
    const ReadCase cases[] = {
        {"complete item", [](AttributeManager&) {}, true, {}, true, {}, {}, kFullItem},
        {"no purpose code",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0040, 0xA170)); }, false,
         {"Error: SOPCommonModule: Purpose of Reference Code Sequence is required attribute was not found [SQ (0040, "
          "A170)]"},
         true, {}, {}, "mf=Zorva Labs loc=Gate 4 addr=1 Harbour Road id=M-17 sub=Lane 2 model=Scanner X sn=SN-001 "
         "sw=1.0\\2.1b res=0.500000 cal=20240101,20240601@101500,093000 when=20240701120000 what=Reconstruction"},
        {"purpose code without items",
         [](AttributeManager& m) { PutSequence(m, 0x0040, 0xA170, 0); }, false,
         {"Error: SOPCommonModule: Purpose of Reference Code Sequence is empty [Path: SQ (0040, A170) -> SQ (0040, "
          "A170)]"},
         false,
         {"Error: SOPCommonModule: Purpose of Reference Code Sequence is empty [Path: SQ (0040, A170) -> SQ (0040, "
          "A170)]"},
         {}, nullptr},
        {"empty machine location is a warning",
         [](AttributeManager& m) { Put(m, 0x0008, 0x0080, AttributeString::enumLO, {}); }, true, {}, true, {},
         {"Warning: Machine Location optional attribute has VM=0 [LO (0008, 0080)]"}, nullptr},
        {"empty machine address is accepted (Type 2)",
         [](AttributeManager& m) { Put(m, 0x0008, 0x0081, AttributeString::enumST, {}); }, true, {}, true, {}, {},
         nullptr},
        {"machine address absent",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0008, 0x0081)); }, false,
         {"Error: Machine Address required attribute not found [ST (0008, 0081)]"}, true, {}, {}, nullptr},
        {"empty manufacturer",
         [](AttributeManager& m) { Put(m, 0x0008, 0x0070, AttributeString::enumLO, {}); }, false,
         {"Error: Manufacturer" + kNotEmpty + " [LO (0008, 0070)]"}, true, {},
         {"Warning: Manufacturer optional attribute has VM=0 [LO (0008, 0070)]"}, nullptr, true},
        {"machine ID absent",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0008, 0x1010)); }, false,
         {"Error: Machine ID required attribute not found [SH (0008, 1010)]"}, true, {}, {}, nullptr},
        {"resolution held as FL reads as absent",
         [](AttributeManager& m) {
             m.DeleteAttribute(Tag(0x0018, 0x1050));
             PutFloat(m, 0x0018, 0x1050, 2.0f);
         },
         true, {}, true, {}, {}, "res=7.000000"},
        {"resolution as decimal text",
         [](AttributeManager& m) { Put(m, 0x0018, 0x1050, AttributeString::enumDS, {"1.25E-1"}); }, true, {}, true,
         {}, {}, "res=0.125000"},
        {"calibration arrays of different lengths are read as they are",
         [](AttributeManager& m) { Put(m, 0x0018, 0x1201, AttributeString::enumTM, {"101500"}); }, true, {}, true, {},
         {}, "cal=20240101,20240601@101500"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        PutEquipmentItem(item);
        c.change(item);
        for (const bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            Equipment equipment;
            equipment.SetSpatialResolution(7.0f);
            ErrorLog log;
            const bool bResult = bStrict ? equipment.SetAttributes(item, log) : equipment.UpdateAttributes(item, log);
            EXPECT_EQ(bResult, bStrict ? c.bStrict : c.bLenient);
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            EXPECT_EQ(Warnings(log), bStrict && c.bStrictSilent ? std::vector<std::string>{} : c.warnings);
            EXPECT_EQ(log.GetPathDepth(), 0u);
            if (c.pAfter) {
                const std::string after = Describe(equipment);
                EXPECT_NE(after.find(c.pAfter), std::string::npos) << after;
            }
        }
    }
}

TEST(ContributingEquipment, ReadKeepsMembersOfAbsentAttributes)
{
    Equipment equipment = FullEquipment();
    AttributeManager item;
    Put(item, 0x0008, 0x0070, AttributeString::enumLO, {"Other"});
    ErrorLog log;
    EXPECT_TRUE(equipment.UpdateAttributes(item, log));
    EXPECT_EQ(Describe(equipment), std::string(kFullItem).replace(std::string(kFullItem).find("Zorva Labs"), 10, "Other"));
}

// ---- Writing -------------------------------------------------------------------------

struct WriteCase {
    const char* pName;
    std::function<void(Equipment&)> change;  // applied to the complete item
    bool bResult;
    std::vector<std::string> errors;
    const char* pDump;
};

TEST(ContributingEquipment, WriteTable)
{
    const std::string kPurpose = "0040,A170 SQ[0008,0100 SH=109102 | 0008,0102 SH=DCM | 0008,0104 LO=Processing "
                                 "Equipment | 0008,0105 CS=DCMR | 0008,0106 DT=0000 | 0008,010F CS=7005]";
    const std::string kFull =
        "0008,0070 LO=Zorva Labs | 0008,0080 LO=Gate 4 | 0008,0081 ST=1 Harbour Road | 0008,1010 SH=M-17 | "
        "0008,1040 LO=Lane 2 | 0008,1090 LO=Scanner X | 0018,1000 LO=SN-001 | 0018,1020 LO=1.0\\2.1b | 0018,1050 "
        "DS=5.000000e-01 | 0018,1200 DA=20240101\\20240601 | 0018,1201 TM=101500\\093000 | 0018,A002 DT=20240701120000 | "
        "0018,A003 ST=Reconstruction | " + kPurpose;
    const std::string kMinimal = "0008,0070 LO=Zorva Labs | 0008,0081 ST= | 0008,1010 SH=M-17 | " + kPurpose;
    const WriteCase cases[] = {
        {"complete item", [](Equipment&) {}, true, {}, kFull.c_str()},
        {"only the mandatory members; an empty address is written empty",
         [](Equipment& e) {
             Equipment minimal;
             minimal.SetPurposeOfReference(e.GetPurposeOfReference());
             minimal.SetManufacturer(e.GetManufacturer());
             minimal.SetMachineID(e.GetMachineID());
             e = minimal;
         },
         true, {}, kMinimal.c_str()},
        {"calibration pairs that do not match are left out",
         [](Equipment& e) { e.GetCalibrationTimes().FreeMemory(); e.GetCalibrationTimes().Add(DcsTime("101500")); },
         true, {}, nullptr},
        {"resolution 0 is left out", [](Equipment& e) { e.DeleteSpatialResolution(); }, true, {}, nullptr},
        {"an overlong software version leaves the attribute without values",
         [](Equipment& e) { e.GetSoftwareVersions().Add(DcsLongString(std::string(65, 'v').c_str())); }, true, {},
         nullptr},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        Equipment equipment = FullEquipment();
        c.change(equipment);
        AttributeManager item;
        ErrorLog log;
        EXPECT_EQ(equipment.GetAttributes(item, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        const std::string dump = Dump(item);
        if (c.pDump) {
            EXPECT_EQ(dump, c.pDump);
        }
        const uint32_t nDates = equipment.GetCalibrationDates().GetSize();
        EXPECT_EQ(dump.find("0018,1201") != std::string::npos,
                  nDates != 0 && nDates == equipment.GetCalibrationTimes().GetSize());
        EXPECT_EQ(dump.find("0018,1050") == std::string::npos, equipment.GetSpatialResolution() == 0.0f);
        if (equipment.GetSoftwareVersions().GetSize() == 3) {
            EXPECT_NE(dump.find("0018,1020 LO= |"), std::string::npos) << dump;
        }
    }
}

TEST(ContributingEquipment, WrittenItemReadsBackEqual)
{
    Equipment equipment = FullEquipment();
    AttributeManager item;
    ErrorLog log;
    ASSERT_TRUE(equipment.GetAttributes(item, log));
    Equipment read;
    EXPECT_TRUE(read.SetAttributes(item, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(read == equipment);
    EXPECT_EQ(Describe(read), kFullItem);
}

// ---- Validation ----------------------------------------------------------------------

TEST(ContributingEquipment, ValidateTable)
{
    struct Case {
        const char* pName;
        std::function<void(Equipment&)> change;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"complete item", [](Equipment&) {}, {}},
        {"empty manufacturer and machine ID; an empty address passes",
         [](Equipment& e) {
             Equipment other;
             other.SetPurposeOfReference(e.GetPurposeOfReference());
             e = other;
         },
         {"Error: Mandatory attribute(Type=1): Manufacturer is not valid. Value= [LO (0008, 0070)]",
          "Error: Mandatory attribute(Type=1): Machine ID is not valid. Value= [SH (0008, 1010)]"}},
        {"overlong software version",
         [](Equipment& e) { e.GetSoftwareVersions().Add(DcsLongString(std::string(65, 'v').c_str())); },
         {"Error: Optional attribute(Type=3): Software Versions is not empty and not valid. Value=" +
          std::string(65, 'v') + " [LO (0018, 1020)]"}},
        {"negative resolution",
         [](Equipment& e) {
             AttributeManager item;
             Put(item, 0x0018, 0x1050, AttributeString::enumDS, {"-1"});
             ErrorLog scratch;
             e.UpdateAttributes(item, scratch);
         },
         {"Error: Conditional attribute(Type=3): Spatial Resolution is < 0.0. Value=-1.000000 [DS (0018, 1050)]"}},
        {"resolution 0 passes", [](Equipment& e) { e.DeleteSpatialResolution(); }, {}},
        {"malformed calibration time",
         [](Equipment& e) { e.GetCalibrationTimes()[1] = DcsTime("25x"); },
         {"Error: Optional attribute(Type=3): Time of Calibration is not empty and not valid. Value=25x [TM (0018, "
          "1201)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Equipment equipment = FullEquipment();
        c.change(equipment);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(equipment.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(equipment.IsValid(), c.errors.empty());
    }
}

TEST(ContributingEquipment, PurposeCodeIsCheckedUnderItsPath)
{
    Equipment equipment = FullEquipment();
    equipment.GetPurposeOfReference().SetCodeValue(DcsShortString(""));
    ErrorLog log;
    AttributeManager manager;
    EXPECT_FALSE(equipment.IsValid(manager, log));
    ASSERT_GE(log.NumErrors(), 1);
    EXPECT_NE(Errors(log)[0].find("[Path: SQ (0040, A170)"), std::string::npos) << Errors(log)[0];
}

// ---- Setters and value semantics -----------------------------------------------------

TEST(ContributingEquipment, SettersRefuseInvalidValues)
{
    Equipment e = FullEquipment();
    const std::string longText(65, 'x');
    EXPECT_FALSE(e.SetManufacturer(DcsLongString(longText.c_str())));
    EXPECT_FALSE(e.SetMachineID(DcsShortString("seventeen chars!!")));
    EXPECT_FALSE(e.SetMachineLocation(DcsLongString(longText.c_str())));
    EXPECT_FALSE(e.SetSpatialResolution(0.0f));
    EXPECT_FALSE(e.SetSpatialResolution(-2.0f));
    Array1D<DcsLongString> versions;
    versions.Add(DcsLongString("3.0"));
    versions.Add(DcsLongString(longText.c_str()));
    EXPECT_FALSE(e.SetSoftwareVersions(versions));
    Array1D<DcsDate> dates;
    Array1D<DcsTime> times;
    dates.Add(DcsDate("20250101"));
    EXPECT_FALSE(e.SetCalibrationDateAndTime(dates, times));
    times.Add(DcsTime("99x"));
    EXPECT_FALSE(e.SetCalibrationDateAndTime(dates, times));
    EXPECT_FALSE(e.SetPurposeOfReference(PurposeOfReferenceContributingEquipment()));
    EXPECT_EQ(Describe(e), kFullItem);  // nothing refused changed a member

    EXPECT_TRUE(e.SetSpatialResolution(0.25f));
    DcsDecimal text;
    EXPECT_TRUE(e.GetSpatialResolution(text));
    EXPECT_EQ(Text(text), "2.500000e-01");
    times[0] = DcsTime("120000");
    EXPECT_TRUE(e.SetCalibrationDateAndTime(dates, times));
    Array1D<DcsString> versionTexts;
    EXPECT_TRUE(e.GetSoftwareVersions(versionTexts));
    ASSERT_EQ(versionTexts.GetSize(), 2u);
    EXPECT_EQ(Text(versionTexts[1]), "2.1b");

    EXPECT_TRUE(e.DeleteMachineLocation());
    EXPECT_TRUE(e.DeleteMachineSubLocation());
    EXPECT_TRUE(e.DeleteManufacturerModelName());
    EXPECT_TRUE(e.DeleteDeviceSerialNumber());
    EXPECT_TRUE(e.DeleteSoftwareVersions());
    EXPECT_TRUE(e.DeleteSpatialResolution());
    EXPECT_TRUE(e.DeleteCalibrationDateAndTime());
    EXPECT_TRUE(e.DeleteContributionDateTime());
    EXPECT_TRUE(e.DeleteContributionDescription());
    EXPECT_EQ(Describe(e), "code=109102 mf=Zorva Labs addr=1 Harbour Road id=M-17");
}

TEST(ContributingEquipment, CopiesAreDeepAndCompareMemberByMember)
{
    const Equipment source = FullEquipment();
    Equipment copy(source);
    EXPECT_TRUE(copy == source);
    const std::vector<std::pair<const char*, std::function<void(Equipment&)>>> changes = {
        {"code", [](Equipment& e) { e.GetPurposeOfReference().SetCodeValue(DcsShortString("109101")); }},
        {"text", [](Equipment& e) { e.SetMachineAddress(DcsShortText("2 Harbour Road")); }},
        {"version count", [](Equipment& e) { e.GetSoftwareVersions().Add(DcsLongString("3")); }},
        {"resolution", [](Equipment& e) { e.SetSpatialResolution(0.75f); }},
        {"calibration time", [](Equipment& e) { e.GetCalibrationTimes()[0] = DcsTime("101501"); }},
        {"date-time", [](Equipment& e) { e.DeleteContributionDateTime(); }},
        {"description", [](Equipment& e) { e.SetContributionDescription(DcsShortText("reconstruction")); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        Equipment changed(source);
        change.second(changed);
        EXPECT_FALSE(changed == source);
        EXPECT_TRUE(changed != source);
        changed = source;
        EXPECT_TRUE(changed == source);
    }
    EXPECT_EQ(Describe(copy), kFullItem);
}
