// SopCommonModule: reads, the write and the check with their edge cases, the setters,
// the specific character set table, the timezone and version rules, and value semantics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SopCommonTestUtil.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"
#include "modules/SopClassUID.h"
#include "modules/SopCommonModule.h"

using namespace ZORVA;
using namespace SopCommonTest;

namespace {

typedef SopCommonModule::ContributingEquipment Equipment;
typedef SopCommonModule::OriginalAttribute Original;

const char* const kInstance = "1.2.826.0.1.3680043.2.1125.7.1";

SopCommonModule MinimalModule()
{
    SopCommonModule module;
    EXPECT_TRUE(module.SetSopClassUID(DcsUniqueIdentifier(GetCT().Get())));
    EXPECT_TRUE(module.SetSopInstanceUID(DcsUniqueIdentifier(kInstance)));
    EXPECT_TRUE(module.SetSopInstanceCreationDateAndTime(DcsDate("20240703"), DcsTime("101112")));
    return module;
}

Equipment ValidEquipment(const char* pMachineID)
{
    Equipment equipment;
    PurposeOfReferenceContributingEquipment purpose;
    purpose.SetPurpose(PurposeOfReferenceContributingEquipment::enumAcquisitionEquipment);
    EXPECT_TRUE(equipment.SetPurposeOfReference(purpose));
    EXPECT_TRUE(equipment.SetManufacturer(DcsLongString("Zorva Labs")));
    EXPECT_TRUE(equipment.SetMachineID(DcsShortString(pMachineID)));
    return equipment;
}

Original ValidOriginal()
{
    Original original;
    DcsDateTime when;
    when.Set(DcsString("20240702081500"));
    original.SetAttributeModificationDateTime(when);
    original.SetModifyingSystem(DcsLongString("Zorva Fixer"));
    original.SetAttributeModificationReason(Original::enumCoerce);
    AttributeString previous;
    previous.SetTag(Tag(0x0008, 0x0070));
    previous.SetValue(DcsLongString("Old Maker"));
    EXPECT_TRUE(original.AddModifiedAttribute(Array1D<Tag>(), previous));
    return original;
}

// Every optional part set.
SopCommonModule FullModule()
{
    SopCommonModule module = MinimalModule();
    Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> sets;
    sets.Add(SopCommonModule::enumDefaultRepertoire);
    sets.Add(SopCommonModule::enumISO_2022_IR_87);
    EXPECT_TRUE(module.SetSpecificCharacterSet(sets));
    EXPECT_TRUE(module.SetInstanceCreatorUID(DcsUniqueIdentifier("1.2.3.4")));
    EXPECT_TRUE(module.SetRelatedGeneralSopClassUID(DcsUniqueIdentifier(GetCT32Bit().Get())));
    EXPECT_TRUE(module.SetOriginalSpecializedSopClassUID(DcsUniqueIdentifier(GetCTRaw().Get())));
    EXPECT_TRUE(module.SetTimezoneOffsetFromUTC(-19800));
    Array1D<Equipment> equipment;
    equipment.Add(ValidEquipment("M-1"));
    equipment.Add(ValidEquipment("M-2"));
    EXPECT_TRUE(module.SetContributingEquipment(equipment));
    EXPECT_TRUE(module.SetSopInstanceStatus(SopCommonModule::enumStatusAuthorizedCopy));
    Array1D<Original> originals;
    originals.Add(ValidOriginal());
    EXPECT_TRUE(module.SetOriginalAttributes(originals));
    return module;
}

// The module's attributes in a manager holding exactly them.
AttributeManager Written(SopCommonModule& module)
{
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    return manager;
}

std::string WrittenDump(SopCommonModule& module)
{
    AttributeManager manager = Written(module);
    return Dump(manager);
}

}  // namespace

// ---- A fresh module ------------------------------------------------------------------

TEST(SopCommonModule, FreshModule)
{
    SopCommonModule module;
    EXPECT_EQ(module.GetDicosVersion(), SopCommonModule::enumV03);
    EXPECT_EQ(Text(module.GetDicosVersionAsText()), "V03");
    EXPECT_EQ(module.GetTimezoneOffsetFromUTC(), 0);
    EXPECT_EQ(module.GetSopInstanceStatus(), SopCommonModule::enumUnknownInstanceStatus);

    AttributeManager scratch;
    ErrorLog log;
    EXPECT_FALSE(module.IsValid(scratch, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: Mandatory attribute(Type=1): SOP Class UID is not valid. Value= [UI (0008, 0016)]",
                               "Error: Mandatory attribute(Type=1): SOP Instance UID is not valid. Value= [UI (0008, 0018)]",
                               "Error: Mandatory attribute(Type=1): Instance Creation Date is not valid. Value= [DA (0008, 0012)]",
                               "Error: Mandatory attribute(Type=1): Instance Creation Time is not valid. Value= [TM (0008, 0013)]"}));

    // The write: the four mandatory values empty and the version, nothing else.
    AttributeManager manager;
    ErrorLog writeLog;
    EXPECT_TRUE(module.GetAttributes(manager, writeLog));
    EXPECT_EQ(writeLog.NumErrors(), 0);
    EXPECT_EQ(Dump(manager), "0008,0012 DA= | 0008,0013 TM= | 0008,0016 UI= | 0008,0018 UI= | 4010,103A CS=V03");

    SopCommonModule minimal = MinimalModule();
    ErrorLog validLog;
    EXPECT_TRUE(minimal.IsValid(scratch, validLog));
    EXPECT_EQ(validLog.NumErrors(), 0);
}

// ---- Write and read back -------------------------------------------------------------

TEST(SopCommonModule, FullModuleWritesAndReadsBack)
{
    SopCommonModule module = FullModule();
    AttributeManager manager = Written(module);
    const std::string dump = Dump(manager);
    for (const char* pPart :
         {"0008,0005 CS=\\ISO 2022 IR 87", "0008,0014 UI=1.2.3.4", "0008,001A UI=1.2.840.10008.5.1.4.1.1.501.1.1",
          "0008,001B UI=1.2.840.10008.5.1.4.1.1.501.7.1", "0008,0201 SH=-0530", "0018,A001 SQ[", "0008,1010 SH=M-2",
          "0100,0410 CS=AC", "0400,0561 SQ[0400,0550 SQ[0008,0070 LO=Old Maker]", "4010,103A CS=V03"})
        EXPECT_NE(dump.find(pPart), std::string::npos) << pPart << " in " << dump;

    for (const bool bStrict : {true, false}) {
        SopCommonModule read;
        ErrorLog log;
        EXPECT_TRUE(bStrict ? read.SetAttributes(manager, log) : read.UpdateAttributes(manager, log));
        EXPECT_EQ(log.NumErrors(), 0) << ::testing::PrintToString(Errors(log));
        EXPECT_TRUE(read == module);
        EXPECT_TRUE(read.IsValid(manager, log));
    }

    // Through an encoded stream as well.
    MemoryBuffer buffer;
    ErrorLog log;
    ASSERT_TRUE(DicosFile::Write(buffer, log, manager, DicosFile::enumLittleEndianExplicit))
        << ::testing::PrintToString(Errors(log));
    AttributeManager decoded;
    ASSERT_TRUE(DicosFile::Read(buffer, log, decoded)) << ::testing::PrintToString(Errors(log));
    SopCommonModule fromStream;
    EXPECT_TRUE(fromStream.SetAttributes(decoded, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(fromStream == module);
}

TEST(SopCommonModule, EverySopClassOfTheTableRoundTrips)
{
    DcsString (*const getters[])() = {
        GetCT, GetCTRaw, GetCTCorrected, GetDXProcessing, GetDXPresentation, GetAIT2D, GetAIT2DBranch9, GetAIT3D,
        GetAIT3DBranch10, GetQR, GetTDR, GetCT32Bit, GetCTRaw32Bit, GetCTCorrected32Bit, GetDXProcessing32Bit,
        GetDXPresentation32Bit, GetAIT2D32Bit, GetAIT2DBranch9_32Bit, GetAIT3D32Bit, GetAIT3DBranch10_32Bit,
        GetCT64Bit, GetCTRaw64Bit, GetCTCorrected64Bit, GetDXProcessing64Bit, GetDXPresentation64Bit, GetAIT2D64Bit,
        GetAIT3D64Bit, GetCT32BitFloat, GetCTRaw32BitFloat, GetCTCorrected32BitFloat, GetDXProcessing32BitFloat,
        GetDXPresentation32BitFloat, GetAIT2D32BitFloat, GetAIT2DBranch9_32BitFloat, GetAIT3D32BitFloat,
        GetAIT3DBranch10_32BitFloat, GetCTBranch8, GetBranch11, GetBranch12, GetBranch13, GetCTBranch7};
    for (auto getter : getters) {
        const DcsString uid = getter();
        SCOPED_TRACE(Text(uid));
        SopCommonModule module = MinimalModule();
        ASSERT_TRUE(module.SetSopClassUID(DcsUniqueIdentifier(uid)));
        AttributeManager manager = Written(module);
        SopCommonModule read;
        ErrorLog log;
        EXPECT_TRUE(read.SetAttributes(manager, log));
        EXPECT_TRUE(read.GetSopClassUID() == uid);
        EXPECT_EQ(IsCTSopClassUID(read.GetSopClassUID()), IsCTSopClassUID(uid));
    }
}

// ---- Reading -------------------------------------------------------------------------

TEST(SopCommonModule, ReadsOfAnEmptyManager)
{
    SopCommonModule module = FullModule();
    const SopCommonModule before = module;
    AttributeManager empty;
    ErrorLog lenient;
    EXPECT_TRUE(module.UpdateAttributes(empty, lenient));
    EXPECT_EQ(lenient.NumErrors() + lenient.NumWarnings(), 0);

    ErrorLog strict;
    EXPECT_FALSE(module.SetAttributes(empty, strict));
    EXPECT_EQ(Errors(strict), (std::vector<std::string>{
                                  "Error: SOP Class UID required attribute not found [UI (0008, 0016)]",
                                  "Error: SOP Instance UID required attribute not found [UI (0008, 0018)]",
                                  "Error: Instance Creation Date required attribute not found [DA (0008, 0012)]",
                                  "Error: Instance Creation Time required attribute not found [TM (0008, 0013)]",
                                  "Error: DICOS Version required attribute not found [CS (4010, 103A)]"}));
    EXPECT_TRUE(module == before);  // every field kept
}

struct ValueReadCase {
    const char* pName;
    uint16_t nGroup, nElement;
    AttributeString::STRING_VR nVR;
    std::vector<const char*> values;
    std::vector<std::string> errors;      // the lenient read's (the strict read adds nothing here)
    std::function<std::string(SopCommonModule&)> show;
    std::string expected;                 // show() after the read; the module held FullModule() before
};

TEST(SopCommonModule, ValueReadTable)
{
    auto timezone = [](SopCommonModule& m) { return std::to_string(m.GetTimezoneOffsetFromUTC()); };
    auto version = [](SopCommonModule& m) {
        return std::to_string(m.GetDicosVersion()) + "/" + Text(m.GetDicosVersionAsText());
    };
    auto status = [](SopCommonModule& m) { return std::to_string(m.GetSopInstanceStatus()); };
    auto tzError = [](const char* p) {
        return "Error: SopCommonModule Invalid Timezone Offset From UTC Value=" + std::string(p) + " [SH (0008, 0201)]";
    };
    const ValueReadCase cases[] = {
        {"timezone +0530", 0x0008, 0x0201, AttributeString::enumSH, {"+0530"}, {}, timezone, "19800"},
        {"timezone -1200", 0x0008, 0x0201, AttributeString::enumSH, {"-1200"}, {}, timezone, "-43200"},
        {"timezone +9999 is stored as parsed", 0x0008, 0x0201, AttributeString::enumSH, {"+9999"}, {}, timezone,
         "362340"},
        {"timezone without sign", 0x0008, 0x0201, AttributeString::enumSH, {"0530"}, {tzError("0530")}, timezone,
         "-19800"},
        {"timezone with colon", 0x0008, 0x0201, AttributeString::enumSH, {"+05:30"}, {tzError("+05:30")}, timezone,
         "-19800"},
        {"timezone of four characters", 0x0008, 0x0201, AttributeString::enumSH, {"+053"}, {tzError("+053")}, timezone,
         "-19800"},
        {"timezone with a letter", 0x0008, 0x0201, AttributeString::enumSH, {"+05a0"}, {tzError("+05a0")}, timezone,
         "-19800"},
        {"version V02", 0x4010, 0x103A, AttributeString::enumCS, {"V02"}, {}, version, "1/V02"},
        {"version V02A", 0x4010, 0x103A, AttributeString::enumCS, {"V02A"}, {}, version, "2/V02A"},
        {"version V04", 0x4010, 0x103A, AttributeString::enumCS, {"V04"}, {}, version, "0/"},
        {"status NS", 0x0100, 0x0410, AttributeString::enumCS, {"NS"}, {}, status, "1"},
        {"status OR", 0x0100, 0x0410, AttributeString::enumCS, {"OR"}, {}, status, "2"},
        {"status AO", 0x0100, 0x0410, AttributeString::enumCS, {"AO"}, {}, status, "3"},
        {"unknown status", 0x0100, 0x0410, AttributeString::enumCS, {"XX"},
         {"Error: SopCommonModule invalid Instance Status XX [CS (0100, 0410)]"}, status, "4"},
        {"empty status", 0x0100, 0x0410, AttributeString::enumCS, {}, {}, status, "4"},
        {"character sets", 0x0008, 0x0005, AttributeString::enumCS, {"ISO_IR 100", "ISO 2022 IR 149"}, {},
         [](SopCommonModule& m) {
             Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> sets;
             m.GetSpecificCharacterSet(sets);
             std::string s;
             for (uint32_t i = 0; i < sets.GetSize(); ++i)
                 s += std::to_string(sets[i]) + " ";
             return s;
         },
         "2 27 "},
    };
    for (const ValueReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Put(manager, c.nGroup, c.nElement, c.nVR, c.values);
        SopCommonModule module = FullModule();
        ErrorLog log;
        EXPECT_EQ(module.UpdateAttributes(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(c.show(module), c.expected);
    }
}

TEST(SopCommonModule, VersionAndTimezoneChecks)
{
    // A read V04 fails the check with its text; the write still writes V03.
    SopCommonModule module = MinimalModule();
    AttributeManager manager;
    Put(manager, 0x4010, 0x103A, AttributeString::enumCS, {"V04"});
    Put(manager, 0x0008, 0x0201, AttributeString::enumSH, {"+9999"});
    ErrorLog log;
    EXPECT_TRUE(module.UpdateAttributes(manager, log));
    AttributeManager scratch;
    EXPECT_FALSE(module.IsValid(scratch, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: SopCommonModule DICOS Version has bad value Value=V04 [CS (4010, 103A)]",
                               "Error: SopCommonModule Timezone Offset From UTC must be < 1 day 362340 [SH (0008, 0201)]"}));
    const std::string dump = WrittenDump(module);
    EXPECT_NE(dump.find("4010,103A CS=V03"), std::string::npos) << dump;
    EXPECT_NE(dump.find("0008,0201 SH=+10039"), std::string::npos) << dump;  // 100 h 39 min, formatted unchecked

    // SetDicosVersion takes any value but 0; the text shown above 3 is the current one,
    // while the check names the text last read.
    SopCommonModule seven = MinimalModule();
    EXPECT_FALSE(seven.SetDicosVersion(SopCommonModule::enumUnknownDicosVersion));
    EXPECT_TRUE(seven.SetDicosVersion(static_cast<SopCommonModule::DICOS_VERSION>(7)));
    EXPECT_EQ(Text(seven.GetDicosVersionAsText()), "V03");
    ErrorLog sevenLog;
    EXPECT_FALSE(seven.IsValid(scratch, sevenLog));
    EXPECT_EQ(Errors(sevenLog), std::vector<std::string>{
                                    "Error: SopCommonModule DICOS Version has bad value Value=V03 [CS (4010, 103A)]"});
    EXPECT_TRUE(seven.SetDicosVersion(SopCommonModule::enumV02A));
    EXPECT_EQ(Text(seven.GetDicosVersionAsText()), "V02A");
}

TEST(SopCommonModule, TimezoneSetterAndText)
{
    const struct {
        int32_t nSeconds;
        bool bAccepted;
        const char* pText;  // when accepted
    } cases[] = {
        {86400, true, "+2400"}, {-86400, true, "-2400"}, {86401, false, nullptr}, {-86401, false, nullptr},
        {5430, true, "+0130"},  {-19800, true, "-0530"}, {0, true, "+0000"},      {INT32_MIN, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSeconds);
        SopCommonModule module = MinimalModule();
        module.SetTimezoneOffsetFromUTC(3600);
        EXPECT_EQ(module.SetTimezoneOffsetFromUTC(c.nSeconds), c.bAccepted);
        EXPECT_EQ(module.GetTimezoneOffsetFromUTC(), c.bAccepted ? c.nSeconds : 3600);
        if (!c.bAccepted)
            continue;
        EXPECT_EQ(Text(module.GetTimezoneOffsetFromUTCAsText()), c.pText);
        const std::string dump = WrittenDump(module);
        EXPECT_EQ(dump.find("0008,0201") != std::string::npos, c.nSeconds != 0) << dump;
    }
    SopCommonModule module = MinimalModule();
    module.SetTimezoneOffsetFromUTC(-3600);
    EXPECT_TRUE(module.DeleteTimezoneOffsetFromUTC());
    EXPECT_EQ(module.GetTimezoneOffsetFromUTC(), 0);
}

// ---- Specific character set ----------------------------------------------------------

TEST(SopCommonModule, SpecificCharacterSetTable)
{
    const char* const terms[] = {
        "",                "",                "ISO_IR 100",      "ISO_IR 101",      "ISO_IR 109",      "ISO_IR 110",
        "ISO_IR 148",      "ISO_IR 144",      "ISO_IR 127",      "ISO_IR 126",      "ISO_IR 138",      "ISO_IR 13",
        "ISO_IR 166",      "ISO 2022 IR 6",   "ISO 2022 IR 100", "ISO 2022 IR 101", "ISO 2022 IR 109", "ISO 2022 IR 110",
        "ISO 2022 IR 148", "ISO 2022 IR 144", "ISO 2022 IR 127", "ISO 2022 IR 126", "ISO 2022 IR 138", "ISO 2022 IR 13",
        "ISO 2022 IR 166", "ISO 2022 IR 87",  "ISO 2022 IR 159", "ISO 2022 IR 149"};
    for (int n = 0; n < 28; ++n) {
        SCOPED_TRACE(n);
        SopCommonModule module = MinimalModule();
        Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> sets;
        sets.Add(static_cast<SopCommonModule::SPECIFIC_CHARACTER_SET>(n));
        ASSERT_TRUE(module.SetSpecificCharacterSet(sets));
        ASSERT_EQ(module.GetSpecificCharacterSet().GetSize(), 1u);
        EXPECT_EQ(Text(module.GetSpecificCharacterSet()[0]), terms[n]);
        Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> back;
        EXPECT_TRUE(module.GetSpecificCharacterSet(back));
        EXPECT_EQ(int(back[0]), n == 0 ? 1 : n);  // member 0 and 1 share the empty term
        AttributeManager scratch;
        ErrorLog log;
        EXPECT_TRUE(module.IsValid(scratch, log)) << ::testing::PrintToString(Errors(log));
    }
}

TEST(SopCommonModule, SpecificCharacterSetOutsideTheTable)
{
    SopCommonModule module = FullModule();
    // Values outside the enumeration are refused and leave the list as it was.
    for (const int n : {-1, 28, 1000}) {
        Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> sets;
        sets.Add(SopCommonModule::enumISO_IR_100);
        sets.Add(static_cast<SopCommonModule::SPECIFIC_CHARACTER_SET>(n));
        EXPECT_FALSE(module.SetSpecificCharacterSet(sets)) << n;
        ASSERT_EQ(module.GetSpecificCharacterSet().GetSize(), 2u);
        EXPECT_EQ(Text(module.GetSpecificCharacterSet()[1]), "ISO 2022 IR 87");
    }

    // A stored term outside the table maps to member 0 and fails the check; every value is checked.
    module.GetSpecificCharacterSet().FreeMemory();
    module.GetSpecificCharacterSet().Add(DcsCodeString("ISO_IR 192"));
    module.GetSpecificCharacterSet().Add(DcsCodeString("ISO_IR 100"));
    module.GetSpecificCharacterSet().Add(DcsCodeString("GB18030"));
    Array1D<SopCommonModule::SPECIFIC_CHARACTER_SET> back;
    EXPECT_TRUE(module.GetSpecificCharacterSet(back));
    EXPECT_EQ(int(back[0]), 0);
    EXPECT_EQ(int(back[1]), 2);
    AttributeManager scratch;
    ErrorLog log;
    EXPECT_FALSE(module.IsValid(scratch, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "Error: SopCommonModule Invalid Specific Character Set Value=ISO_IR 192 [CS (0008, 0005)]",
                               "Error: SopCommonModule Invalid Specific Character Set Value=GB18030 [CS (0008, 0005)]"}));
    EXPECT_TRUE(module.DeleteSpecificCharacterSet());
    EXPECT_EQ(module.GetSpecificCharacterSet().GetSize(), 0u);
}

// ---- Setters, status and the item lists ----------------------------------------------

TEST(SopCommonModule, SettersRefuseInvalidValues)
{
    SopCommonModule module = FullModule();
    const SopCommonModule before = module;
    EXPECT_FALSE(module.SetSopClassUID(DcsUniqueIdentifier("1.2.x")));
    EXPECT_FALSE(module.SetSopInstanceUID(DcsUniqueIdentifier(std::string(65, '1').c_str())));
    EXPECT_FALSE(module.SetSopInstanceCreationDateAndTime(DcsDate("20241301"), DcsTime("101112")));
    EXPECT_FALSE(module.SetSopInstanceCreationDateAndTime(DcsDate("20240101"), DcsTime("25")));
    EXPECT_FALSE(module.SetInstanceCreatorUID(DcsUniqueIdentifier("a")));
    EXPECT_FALSE(module.SetRelatedGeneralSopClassUID(DcsUniqueIdentifier("a")));
    EXPECT_FALSE(module.SetOriginalSpecializedSopClassUID(DcsUniqueIdentifier("a")));
    EXPECT_TRUE(module == before);

    EXPECT_TRUE(module.DeleteInstanceCreatorUID());
    EXPECT_TRUE(module.DeleteRelatedGeneralSopClassUID());
    EXPECT_TRUE(module.DeleteOriginalSpecializedSopClassUID());
    EXPECT_TRUE(module.DeleteContributingEquipment());
    EXPECT_TRUE(module.DeleteOriginalAttributes());
    EXPECT_TRUE(module.DeleteSopInstanceStatus());
    const std::string dump = WrittenDump(module);
    for (const char* pTag : {"0008,0014", "0008,001A", "0008,001B", "0018,A001", "0100,0410", "0400,0561"})
        EXPECT_EQ(dump.find(pTag), std::string::npos) << pTag;
}

TEST(SopCommonModule, StatusTexts)
{
    const struct {
        int nStatus;
        const char* pText;
    } cases[] = {{0, ""}, {1, "NS"}, {2, "OR"}, {3, "AO"}, {4, "AC"}, {7, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStatus);
        SopCommonModule module = MinimalModule();
        EXPECT_TRUE(module.SetSopInstanceStatus(static_cast<SopCommonModule::INSTANCE_STATUS>(c.nStatus)));
        EXPECT_EQ(Text(module.GetSopInstanceStatusAsText()), c.pText);
        const std::string dump = WrittenDump(module);
        if (c.nStatus == 0)
            EXPECT_EQ(dump.find("0100,0410"), std::string::npos);
        else
            EXPECT_NE(dump.find("0100,0410 CS=" + std::string(c.pText) + " |"), std::string::npos) << dump;
        AttributeManager scratch;
        ErrorLog log;
        EXPECT_TRUE(module.IsValid(scratch, log));  // the status is not checked
    }
}

TEST(SopCommonModule, ItemListsAreSetOnlyWhenEveryItemIsValid)
{
    SopCommonModule module = FullModule();
    Array1D<Equipment> equipment;
    equipment.Add(ValidEquipment("M-3"));
    equipment.Add(Equipment());  // no purpose, manufacturer or machine ID
    equipment.Add(ValidEquipment("M-4"));
    EXPECT_FALSE(module.SetContributingEquipment(equipment));
    EXPECT_EQ(Text(module.GetContributingEquipment()[1].GetMachineID()), "M-2");

    Array1D<Original> originals;
    originals.Add(ValidOriginal());
    originals.Add(Original());
    EXPECT_FALSE(module.SetOriginalAttributes(originals));
    EXPECT_EQ(module.GetOriginalAttributes().GetSize(), 1u);

    EXPECT_TRUE(module.SetContributingEquipment(module.GetContributingEquipment()));
    Array1D<Equipment> out;
    EXPECT_TRUE(module.GetContributingEquipment(out));
    EXPECT_EQ(out.GetSize(), 2u);
    out[0].SetMachineID(DcsShortString("M-9"));
    EXPECT_EQ(Text(module.GetContributingEquipment()[0].GetMachineID()), "M-1");
}

TEST(SopCommonModule, ItemSequencesOnRead)
{
    // Absent: the items stay; present without items: the list empties; present: replaced.
    SopCommonModule module = FullModule();
    AttributeManager none;
    ErrorLog log;
    EXPECT_TRUE(module.UpdateAttributes(none, log));
    EXPECT_EQ(module.GetContributingEquipment().GetSize(), 2u);
    EXPECT_EQ(module.GetOriginalAttributes().GetSize(), 1u);

    AttributeManager emptySequences;
    PutSequence(emptySequences, 0x0018, 0xA001, 0);
    PutSequence(emptySequences, 0x0400, 0x0561, 0);
    EXPECT_TRUE(module.UpdateAttributes(emptySequences, log));
    EXPECT_EQ(module.GetContributingEquipment().GetSize(), 0u);
    EXPECT_EQ(module.GetOriginalAttributes().GetSize(), 0u);

    // The items are read strictly, whatever the module's read: their errors carry the sequence path.
    AttributeManager badItem;
    AttributeSequence* pSequence = PutSequence(badItem, 0x0018, 0xA001, 1);
    Put(*(*pSequence)[0], 0x0008, 0x0070, AttributeString::enumLO, {"Maker"});
    ErrorLog itemLog;
    EXPECT_FALSE(module.UpdateAttributes(badItem, itemLog));
    EXPECT_EQ(Errors(itemLog),
              (std::vector<std::string>{
                  "Error: SOPCommonModule: Purpose of Reference Code Sequence is required attribute was not found "
                  "[Path: SQ (0018, A001) -> SQ (0040, A170)]",
                  "Error: Machine Address required attribute not found [Path: SQ (0018, A001) -> ST (0008, 0081)]",
                  "Error: Machine ID required attribute not found [Path: SQ (0018, A001) -> SH (0008, 1010)]"}));
    ASSERT_EQ(module.GetContributingEquipment().GetSize(), 1u);
    EXPECT_EQ(Text(module.GetContributingEquipment()[0].GetManufacturer()), "Maker");
    EXPECT_EQ(itemLog.GetPathDepth(), 0u);
}

TEST(SopCommonModule, ItemChecksCarryTheSequencePath)
{
    SopCommonModule module = MinimalModule();
    Equipment equipment = ValidEquipment("M-1");
    module.GetContributingEquipment().Add(equipment);
    module.GetContributingEquipment()[0].SetManufacturer(DcsLongString(""));
    module.GetOriginalAttributes().Add(ValidOriginal());
    module.GetOriginalAttributes()[0].SetModifyingSystem(DcsLongString(""));
    AttributeManager scratch;
    ErrorLog log;
    EXPECT_FALSE(module.IsValid(scratch, log));
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  "Error: Mandatory attribute(Type=1): Manufacturer is not valid. Value= [Path: SQ (0018, A001) -> LO "
                  "(0008, 0070)]",
                  "Error: Mandatory attribute(Type=1): Modifying System is not valid. Value= [Path: SQ (0400, 0561) -> "
                  "LO (0400, 0563)]"}));
}

// ---- Value semantics -----------------------------------------------------------------

TEST(SopCommonModule, CopiesCompareAndFree)
{
    const SopCommonModule source = FullModule();
    SopCommonModule copy(source);
    EXPECT_TRUE(copy == source);
    const std::vector<std::pair<const char*, std::function<void(SopCommonModule&)>>> changes = {
        {"class", [](SopCommonModule& m) { m.SetSopClassUID(DcsUniqueIdentifier(GetTDR().Get())); }},
        {"date", [](SopCommonModule& m) { m.SetSopInstanceCreationDateAndTime(DcsDate("20240704"), DcsTime("101112")); }},
        {"character set", [](SopCommonModule& m) { m.DeleteSpecificCharacterSet(); }},
        {"creator", [](SopCommonModule& m) { m.DeleteInstanceCreatorUID(); }},
        {"version", [](SopCommonModule& m) { m.SetDicosVersion(SopCommonModule::enumV02); }},
        {"timezone", [](SopCommonModule& m) { m.SetTimezoneOffsetFromUTC(60); }},
        {"equipment", [](SopCommonModule& m) { m.GetContributingEquipment()[1].SetMachineID(DcsShortString("M-3")); }},
        {"status", [](SopCommonModule& m) { m.SetSopInstanceStatus(SopCommonModule::enumStatusOriginal); }},
        {"originals", [](SopCommonModule& m) { m.GetOriginalAttributes()[0].SetAttributeModificationReason(Original::enumCorrect); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        SopCommonModule changed(source);
        change.second(changed);
        EXPECT_TRUE(changed != source);
        changed = source;
        EXPECT_TRUE(changed == source);
    }

    // The version text is not compared: a module read from V03 equals a fresh one.
    SopCommonModule freed(source);
    freed.FreeMemory();
    EXPECT_TRUE(freed == SopCommonModule());
    EXPECT_EQ(Text(freed.GetDicosVersionAsText()), "V03");
    EXPECT_EQ(freed.GetContributingEquipment().GetSize(), 0u);
    EXPECT_TRUE(copy == source);
}
