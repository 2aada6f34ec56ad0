// The SOP common module written through DicosFile::Write and read by an independent
// reader (pydicom): the attributes, the nesting of the item sequences and the values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "SopCommonTestUtil.h"
#include "../PeerUtil.h"
#include "core/Filename.h"
#include "dicosfile/DicosFile.h"
#include "modules/SopClassUID.h"
#include "modules/SopCommonModule.h"

using namespace ZORVA;
using namespace SopCommonTest;

namespace {

using ModulesTest::RunCommand;

typedef SopCommonModule::ContributingEquipment Equipment;
typedef SopCommonModule::OriginalAttribute Original;

struct Scratch {
    Scratch()
    {
        char name[] = "/tmp/zorva_sopcommon_XXXXXX";
        if (::mkdtemp(name))
            path = std::string(name) + "/";
    }
    ~Scratch()
    {
        if (!path.empty())
            std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

SopCommonModule PeerModule()
{
    SopCommonModule module;
    module.SetSopClassUID(DcsUniqueIdentifier(GetTDR().Get()));
    module.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.9.1"));
    module.SetSopInstanceCreationDateAndTime(DcsDate("20240703"), DcsTime("101112"));
    Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> sets;
    sets.Add(SopCommonModule::enumISO_IR_100);
    module.SetSpecificCharacterSet(sets);
    module.SetInstanceCreatorUID(DcsUniqueIdentifier("1.2.3.4"));
    module.SetTimezoneOffsetFromUTC(5400);
    module.SetSopInstanceStatus(SopCommonModule::enumStatusOriginal);

    Equipment equipment;
    PurposeOfReferenceContributingEquipment purpose;
    purpose.SetPurpose(PurposeOfReferenceContributingEquipment::enumModifyingEquipment);
    equipment.SetPurposeOfReference(purpose);
    equipment.SetManufacturer(DcsLongString("Zorva Labs"));
    equipment.SetMachineID(DcsShortString("M-17"));
    equipment.SetMachineLocation(DcsLongString("Gate 4"));
    Array1D<DcsLongString> versions;
    versions.Add(DcsLongString("1.0"));
    versions.Add(DcsLongString("2.1b"));
    equipment.SetSoftwareVersions(versions);
    equipment.SetSpatialResolution(0.5f);
    Array1D<DcsDate> dates;
    Array1D<DcsTime> times;
    dates.Add(DcsDate("20240101"));
    times.Add(DcsTime("101500"));
    equipment.SetCalibrationDateAndTime(dates, times);
    DcsDateTime when;
    when.Set(DcsString("20240701120000"));
    equipment.SetContributionDateTime(when);
    equipment.SetContributionDescription(DcsShortText("Re-identified"));
    Array1D<Equipment> list;
    list.Add(equipment);
    EXPECT_TRUE(module.SetContributingEquipment(list));

    Original original;
    DcsDateTime modified;
    modified.Set(DcsString("20240702081500"));
    original.SetAttributeModificationDateTime(modified);
    original.SetModifyingSystem(DcsLongString("Zorva Fixer"));
    original.SetSourceOfPreviousValues(DcsCodeString("SCANNER"));
    original.SetAttributeModificationReason(Original::enumCorrect);
    AttributeString previousMaker;
    previousMaker.SetTag(Tag(0x0008, 0x0070));
    previousMaker.SetValue(DcsLongString("Old Maker"));
    Array1D<Tag> nested;
    nested.Add(Tag(0x0018, 0xA001));
    EXPECT_TRUE(original.AddModifiedAttribute(nested, previousMaker));
    Array1D<Original> originals;
    originals.Add(original);
    EXPECT_TRUE(module.SetOriginalAttributes(originals));
    return module;
}

}  // namespace

TEST(SopCommonPeer, PydicomReadsTheWrittenModule)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not installed";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());

    struct Case {
        const char* pName;
        SopCommonModule module;
        std::vector<std::string> expected;
    };
    SopCommonModule minimal;
    minimal.SetSopClassUID(DcsUniqueIdentifier(GetQR().Get()));
    minimal.SetSopInstanceUID(DcsUniqueIdentifier("1.2.826.0.1.3680043.2.1125.9.2"));
    minimal.SetSopInstanceCreationDateAndTime(DcsDate("20240704"), DcsTime("235959"));
    const Case cases[] = {
        {"full", PeerModule(),
         {"SpecificCharacterSet=CS|ISO_IR 100", "InstanceCreationDate=DA|20240703", "InstanceCreationTime=TM|101112",
          "InstanceCreatorUID=UI|1.2.3.4", "SOPClassUID=UI|1.2.840.10008.5.1.4.1.1.501.3",
          "SOPInstanceUID=UI|1.2.826.0.1.3680043.2.1125.9.1", "TimezoneOffsetFromUTC=SH|+0130",
          "ContributingEquipmentSequence.items=1",
          "ContributingEquipmentSequence[0].Manufacturer=LO|Zorva Labs",
          "ContributingEquipmentSequence[0].MachineLocation=LO|Gate 4",
          "ContributingEquipmentSequence[0].MachineAddress=ST|",
          "ContributingEquipmentSequence[0].MachineID=SH|M-17",
          "ContributingEquipmentSequence[0].SoftwareVersions=LO|1.0\\2.1b",
          "ContributingEquipmentSequence[0].SpatialResolution=DS|0.5",
          "ContributingEquipmentSequence[0].DateOfCalibration=DA|20240101",
          "ContributingEquipmentSequence[0].TimeOfCalibration=TM|101500",
          "ContributingEquipmentSequence[0].ContributionDateTime=DT|20240701120000",
          "ContributingEquipmentSequence[0].ContributionDescription=ST|Re-identified",
          "ContributingEquipmentSequence[0].PurposeOfReferenceCodeSequence.items=1",
          "ContributingEquipmentSequence[0].PurposeOfReferenceCodeSequence[0].CodeValue=SH|109103",
          "ContributingEquipmentSequence[0].PurposeOfReferenceCodeSequence[0].CodingSchemeDesignator=SH|DCM",
          "ContributingEquipmentSequence[0].PurposeOfReferenceCodeSequence[0].CodeMeaning=LO|Modifying Equipment",
          "SOPInstanceStatus=CS|OR",
          "OriginalAttributesSequence.items=1",
          "OriginalAttributesSequence[0].ModifiedAttributesSequence.items=1",
          "OriginalAttributesSequence[0].ModifiedAttributesSequence[0].ContributingEquipmentSequence.items=1",
          "OriginalAttributesSequence[0].ModifiedAttributesSequence[0].ContributingEquipmentSequence[0].Manufacturer="
          "LO|Old Maker",
          "OriginalAttributesSequence[0].AttributeModificationDateTime=DT|20240702081500",
          "OriginalAttributesSequence[0].ModifyingSystem=LO|Zorva Fixer",
          "OriginalAttributesSequence[0].SourceOfPreviousValues=CS|SCANNER",
          "OriginalAttributesSequence[0].ReasonForTheAttributeModification=CS|CORRECT",
          "DICOSVersion=CS|V03"}},
        {"minimal", minimal,
         {"InstanceCreationDate=DA|20240704", "InstanceCreationTime=TM|235959",
          "SOPClassUID=UI|1.2.840.10008.5.1.4.1.1.501.6", "SOPInstanceUID=UI|1.2.826.0.1.3680043.2.1125.9.2",
          "DICOSVersion=CS|V03"}},
    };

    // Every file first, then one pydicom run for all of them.
    std::string arguments;
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        SopCommonModule module = c.module;
        AttributeManager manager;
        ErrorLog log;
        ASSERT_TRUE(module.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
        ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        paths.push_back(scratch.path + c.pName + ".dcs");
        ASSERT_TRUE(DicosFile::Write(Filename(paths.back().c_str()), log, manager, DicosFile::enumLittleEndianExplicit))
            << ::testing::PrintToString(Errors(log));
        arguments += " " + paths.back();
    }
    int nStatus = 0;
    const std::string output = RunCommand(std::string(ZORVA_PYTHON) + " " + ZORVA_SOURCE_DIR +
                                              "/tests/modules/sopcommon/read_sop_common.py" + arguments,
                                          nStatus);
    EXPECT_EQ(nStatus, 0) << output;
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(cases[i].pName);
        EXPECT_EQ(ModulesTest::SectionOf(output, "file=" + paths[i], {"file="}), cases[i].expected) << output;
    }
}
