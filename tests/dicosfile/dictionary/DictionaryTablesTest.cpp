// The tag -> VR tables and the rules of the dependent DICOS entries, exercised
// through the table layer with a scripted data set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dicosfile/DictionaryTables.h"

using namespace ZORVA::DictionaryTables;

namespace {

// A data set described by the few attributes the dependent entries look at.
// A null text means the attribute is absent; "" means present without a value.
struct ScriptedDataSet : public DicosDataSetFacts {
    const char* metaVersion = nullptr;     // (0002,0004)
    const char* dataSetVersion = nullptr;  // (4010,103A)
    int pixelRepresentation = -1;          // (0028,0103): -1 absent, -2 two values (0, 1)
    int mappedValueRepresentation = -1;    // (0060,7006): -1 absent

    static uint32_t Count(int value, uint16_t& first)
    {
        if (value == -1)
            return 0;
        if (value == -2) {
            first = 0;
            return 2;
        }
        first = static_cast<uint16_t>(value);
        return 1;
    }
    uint32_t PixelRepresentation(uint16_t& first) const override { return Count(pixelRepresentation, first); }
    uint32_t MappedValueRepresentation(uint16_t& first) const override
    {
        return Count(mappedValueRepresentation, first);
    }
    bool HasMetaVersionOtherThanV02() const override
    {
        return metaVersion && *metaVersion && std::strcmp(metaVersion, "V02") != 0;
    }
    // The version found: the meta attribute when present, else the data-set one;
    // null when the attribute found holds no value.
    const char* Version() const
    {
        const char* found = metaVersion ? metaVersion : dataSetVersion;
        return found && *found ? found : nullptr;
    }
    bool Is(const char* a, const char* b = nullptr) const
    {
        const char* v = Version();
        return v && (std::strcmp(v, a) == 0 || (b && std::strcmp(v, b) == 0));
    }
    bool IsDicosVersionV02A() const override { return Is("V02A"); }
    bool IsDicosVersionV02AOrV03() const override { return Is("V02A", "V03"); }
    bool IsDicosVersionV02OrV02A() const override { return Is("V02", "V02A"); }
};

std::string VRTextOrUnknown(const char* vr)
{
    return vr ? vr : "<unknown>";
}

struct DicomRow {
    uint16_t group, element;
    const char* vr;  // null: unknown
};

TEST(DicomDictionaryTable, AnswersOfTheDicomDictionary)
{
    const DicomRow rows[] = {
        {0x0008, 0x2229, "SQ"}, {0x0002, 0x0004, nullptr}, {0x0002, 0x0001, "OB"},
        {0x0002, 0x0000, "UL"}, {0x0002, 0x0013, "SH"}, {0x0002, 0x0016, "AE"},
        {0x0002, 0x0017, "AE"},  // Sending Application Entity Title, newer than the meta group of DICOS
        {0x6000, 0x3000, "OB"}, {0x6002, 0x3000, nullptr}, {0x6000, 0x3001, nullptr},
        {0x6000, 0x0000, "UL"}, {0x6000, 0x0010, "US"},
        {0x7FE0, 0x0010, "OW"}, {0x7FE0, 0x0000, "UL"}, {0x7FE0, 0x0011, nullptr},
        {0x5000, 0x3000, "OW"}, {0x5000, 0x200C, "OW"}, {0x5002, 0x3000, nullptr},
        {0x5400, 0x1010, "OB"}, {0x5400, 0x0110, "OB"}, {0x7F00, 0x0010, "OW"}, {0x7F02, 0x0010, nullptr},
        {0x1000, 0x0000, "US"}, {0x1000, 0x0005, "US"}, {0x1000, 0x0006, nullptr},
        {0x1010, 0x0000, "US"}, {0x1010, 0x0002, nullptr},
        {0x0043, 0x0000, nullptr}, {0x0043, 0x1039, "IS"},
        {0x0019, 0x0000, "UL"}, {0x0019, 0x10BB, "DS"}, {0x0019, 0x10E0, "DS"}, {0x0019, 0x1000, nullptr},
        {0xFFFE, 0xE000, "UN"}, {0xFFFE, 0xE00D, "UN"}, {0xFFFE, 0xE0DD, "UN"}, {0xFFFE, 0x0000, "UL"},
        {0xFFFA, 0xFFFA, "SQ"}, {0xFFFA, 0x0000, "UL"}, {0xFFFC, 0xFFFC, "OB"}, {0xFFFC, 0x0000, "UL"},
        {0x0009, 0x0010, nullptr}, {0x0011, 0x0010, nullptr}, {0x0014, 0x0000, nullptr},
        {0x0014, 0x0023, nullptr}, {0x0046, 0x0012, nullptr},
        {0x0028, 0x7FE0, "UT"}, {0x0008, 0x1190, "UT"},       // UR in newer editions
        {0x0028, 0x0106, "US"}, {0x0028, 0x1200, "US"}, {0x0028, 0x3006, "US"},
        {0x0040, 0x9216, "US"}, {0x0060, 0x3004, "US"},
        {0x0008, 0x0012, "DA"}, {0x0008, 0x0104, "LO"}, {0x0008, 0x1160, "IS"}, {0x0018, 0x1050, "DS"},
        {0x0010, 0x0010, "PN"}, {0x0010, 0x1010, "AS"},
        {0x0020, 0x3100, "CS"}, {0x0020, 0x3101, nullptr},     // repeating elements taken literally
        {0x0028, 0x0400, "US"}, {0x0028, 0x0410, nullptr},
        {0x0000, 0x0003, "UI"}, {0x0000, 0x1008, "US"}, {0x0000, 0x0000, "UL"}, {0x0000, 0x0001, nullptr},
        {0x0000, 0x0004, nullptr}, {0x0000, 0x0010, nullptr},   // retired command elements are unknown
        {0x0070, 0x150D, "UN"}, {0x7FE0, 0x0009, "UN"},        // OD in newer editions
        {0x4010, 0x1011, nullptr}, {0x3300, 0x0308, nullptr}, {0x6100, 0x0024, nullptr},
    };
    for (const DicomRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.group << "," << row.element);
        EXPECT_EQ(VRTextOrUnknown(FindDicomVR(row.group, row.element)), VRTextOrUnknown(row.vr));
    }
}

TEST(DicomDictionaryTable, SortedAndWithinTheVRsOfThePublishedDictionary)
{
    const uint32_t* keys = DicomTableKeys();
    const uint8_t* vrs = DicomTableVRs();
    const uint32_t n = DicomTableSize();
    ASSERT_GT(n, 2994u);
    for (uint32_t i = 1; i < n; ++i)
        ASSERT_LT(keys[i - 1], keys[i]) << i;
    for (uint32_t i = 0; i < n; ++i) {
        const std::string vr = VRTextOrUnknown(VRText(vrs[i]));
        EXPECT_TRUE(vr != "OD" && vr != "OL" && vr != "UD" && vr != "SD" && vr != "<unknown>")
            << std::hex << keys[i] << " " << vr;
    }
}

TEST(CommandTable, TwentyElements)
{
    int known = 0;
    for (uint32_t element = 0; element <= 0xFFFF; ++element)
        known += FindCommandVR(static_cast<uint16_t>(element)) != nullptr;
    EXPECT_EQ(known, 20);
    EXPECT_EQ(VRTextOrUnknown(FindCommandVR(0x0000)), "UL");
    EXPECT_EQ(VRTextOrUnknown(FindCommandVR(0x1031)), "US");
    EXPECT_EQ(VRTextOrUnknown(FindCommandVR(0x0901)), "AT");
    EXPECT_EQ(VRTextOrUnknown(FindCommandVR(0x0600)), "AE");
    for (uint16_t missing : {0x0003, 0x1001, 0x1002, 0x1008})
        EXPECT_EQ(FindCommandVR(missing), nullptr) << std::hex << missing;
}

TEST(DicosTables, GroupClasses)
{
    EXPECT_EQ(ClassifyDicosGroup(0x0000), DicosGroupCommand);
    for (uint16_t g : {0x0002, 0x0008, 0x0028, 0x4010, 0x6000, 0x6001, 0x6002, 0x60FF, 0x6100, 0x7FE0})
        EXPECT_EQ(ClassifyDicosGroup(g), DicosGroupDeferring) << std::hex << g;
    for (uint16_t g : {0x5400, 0x7029, 0x7031, 0x7033, 0x7037, 0x7039, 0x7041})
        EXPECT_EQ(ClassifyDicosGroup(g), DicosGroupDicosOnly) << std::hex << g;
    for (uint16_t g : {0x0004, 0x0009, 0x0014, 0x5000, 0x5FFF, 0x6101, 0x7028, 0x7FDF, 0xFFFE})
        EXPECT_EQ(ClassifyDicosGroup(g), DicosGroupNoTable) << std::hex << g;

    uint32_t dependent = 0;
    for (uint32_t i = 0; i < DicosTableSize(); ++i) {
        const DicosEntry& e = DicosTableEntries()[i];
        EXPECT_NE(ClassifyDicosGroup(static_cast<uint16_t>(e.key >> 16)), DicosGroupNoTable) << std::hex << e.key;
        EXPECT_EQ(e.rule == DicosRuleFixed, e.alt == VR_NONE) << std::hex << e.key;
        dependent += e.rule != DicosRuleFixed;
    }
    EXPECT_EQ(DicosTableSize(), 521u);
    EXPECT_EQ(dependent, 30u);  // 22 of rule P, 6 version-dependent, 2 of rule M
}

struct DicosRow {
    const char* what;
    uint16_t group, element;
    const char* meta;      // (0002,0004)
    const char* dataSet;   // (4010,103A)
    int pixelRepresentation;
    int mappedValueRepresentation;
    const char* vr;        // expected answer, null: unknown
};

constexpr int kAbsent = -1;
constexpr int kTwoValues = -2;

TEST(DicosTables, LookupRows)
{
    const DicosRow rows[] = {
        // command group and meta group
        {"command length", 0x0000, 0x0000, nullptr, nullptr, kAbsent, kAbsent, "UL"},
        {"command move originator", 0x0000, 0x1031, nullptr, nullptr, kAbsent, kAbsent, "US"},
        {"retired command element", 0x0000, 0x0003, nullptr, nullptr, kAbsent, kAbsent, nullptr},
        {"meta version", 0x0002, 0x0004, nullptr, nullptr, kAbsent, kAbsent, "CS"},
        {"meta length", 0x0002, 0x0000, nullptr, nullptr, kAbsent, kAbsent, "UL"},
        {"meta sending AE, deferred", 0x0002, 0x0017, nullptr, nullptr, kAbsent, kAbsent, "AE"},
        // fixed entries, with the VRs that follow the writers of the tags
        {"instance creation date", 0x0008, 0x0012, nullptr, nullptr, kAbsent, kAbsent, "DA"},
        {"referenced frame number", 0x0008, 0x1160, nullptr, nullptr, kAbsent, kAbsent, "IS"},
        {"code meaning", 0x0008, 0x0104, nullptr, nullptr, kAbsent, kAbsent, "LO"},
        {"boarding pass id", 0x4010, 0x101A, nullptr, nullptr, kAbsent, kAbsent, "SH"},
        {"spatial resolution", 0x0018, 0x1050, nullptr, nullptr, kAbsent, kAbsent, "DS"},
        {"image origin", 0x0008, 0x0118, nullptr, nullptr, kAbsent, kAbsent, "CS"},
        {"machine timeout", 0x0060, 0x7032, nullptr, nullptr, kAbsent, kAbsent, "FL"},
        {"hold mode", 0x0060, 0x7022, nullptr, nullptr, kAbsent, kAbsent, "SH"},
        {"show mode", 0x0060, 0x7026, nullptr, nullptr, kAbsent, kAbsent, "SH"},
        {"bar code type", 0x0060, 0x7036, nullptr, nullptr, kAbsent, kAbsent, "SH"},
        {"image scale representation", 0x4010, 0x1075, nullptr, nullptr, kAbsent, kAbsent, "FD"},
        {"deferred patient name", 0x0010, 0x0010, nullptr, nullptr, kAbsent, kAbsent, "PN"},
        // rule P
        {"16-bit smallest, no PR", 0x0028, 0x0106, nullptr, nullptr, kAbsent, kAbsent, "US"},
        {"16-bit smallest, PR 0", 0x0028, 0x0106, nullptr, nullptr, 0, kAbsent, "US"},
        {"16-bit smallest, PR 2", 0x0028, 0x0106, nullptr, nullptr, 2, kAbsent, "US"},
        {"16-bit smallest, PR 1", 0x0028, 0x0106, nullptr, nullptr, 1, kAbsent, "SS"},
        {"16-bit smallest, PR 0\\1", 0x0028, 0x0106, nullptr, nullptr, kTwoValues, kAbsent, "US"},
        {"32-bit padding, PR 1", 0x0028, 0x1120, nullptr, nullptr, 1, kAbsent, "SL"},
        {"32-bit padding, PR 0", 0x0028, 0x1120, nullptr, nullptr, 0, kAbsent, "UL"},
        {"64-bit smallest, no PR", 0x0028, 0x2106, nullptr, nullptr, kAbsent, kAbsent, "UD"},
        {"64-bit smallest, PR 1", 0x0028, 0x2106, nullptr, nullptr, 1, kAbsent, "SD"},
        {"64-bit smallest, PR 2", 0x0028, 0x2106, nullptr, nullptr, 2, kAbsent, "UD"},
        {"LUT descriptor, PR 1", 0x0028, 0x3002, nullptr, nullptr, 1, kAbsent, "SS"},
        {"histogram 64-bit first bin, PR 1", 0x0060, 0x5004, nullptr, nullptr, 1, kAbsent, "SD"},
        {"histogram float first bin", 0x0060, 0x6004, nullptr, nullptr, 1, kAbsent, "FL"},
        // pixel data: fixed whatever the data
        {"pixel data", 0x7FE0, 0x0010, nullptr, nullptr, 1, kAbsent, "OB"},
        {"pixel data 32", 0x7FE0, 0x0011, nullptr, nullptr, kAbsent, kAbsent, "OL"},
        {"pixel data 64", 0x7FE0, 0x0012, nullptr, nullptr, kAbsent, kAbsent, "OD"},
        {"pixel data float", 0x7FE0, 0x0013, nullptr, nullptr, kAbsent, kAbsent, "OF"},
        {"pixel group length, deferred", 0x7FE0, 0x0000, nullptr, nullptr, kAbsent, kAbsent, "UL"},
        // V1 Series Number
        {"series number, no version", 0x0020, 0x0011, nullptr, nullptr, kAbsent, kAbsent, "IS"},
        {"series number, V02A", 0x0020, 0x0011, "V02A", nullptr, kAbsent, kAbsent, "SL"},
        {"series number, V03", 0x0020, 0x0011, "V03", nullptr, kAbsent, kAbsent, "IS"},
        {"series number, V02", 0x0020, 0x0011, nullptr, "V02", kAbsent, kAbsent, "IS"},
        {"series number, data-set V02A", 0x0020, 0x0011, nullptr, "V02A", kAbsent, kAbsent, "SL"},
        {"series number, empty meta hides V02A", 0x0020, 0x0011, "", "V02A", kAbsent, kAbsent, "IS"},
        {"series number, meta wins", 0x0020, 0x0011, "V03", "V02A", kAbsent, kAbsent, "IS"},
        // V2 Number Of Frames
        {"frames, no version", 0x0028, 0x0008, nullptr, nullptr, kAbsent, kAbsent, "IS"},
        {"frames, V03", 0x0028, 0x0008, "V03", nullptr, kAbsent, kAbsent, "US"},
        {"frames, V02A", 0x0028, 0x0008, nullptr, "V02A", kAbsent, kAbsent, "US"},
        {"frames, V02", 0x0028, 0x0008, nullptr, "V02", kAbsent, kAbsent, "IS"},
        {"frames, V3 is no version", 0x0028, 0x0008, nullptr, "V3", kAbsent, kAbsent, "IS"},
        // V3 Bin Number
        {"bin number, V02", 0x4010, 0x0003, nullptr, "V02", kAbsent, kAbsent, "SS"},
        {"bin number, V02A", 0x4010, 0x0003, "V02A", nullptr, kAbsent, kAbsent, "SS"},
        {"bin number, V03", 0x4010, 0x0003, "V03", nullptr, kAbsent, kAbsent, "SL"},
        {"bin number, no version", 0x4010, 0x0003, nullptr, nullptr, kAbsent, kAbsent, "SL"},
        // V4 energies
        {"lower energy, V02", 0x4010, 0x0005, nullptr, "V02", kAbsent, kAbsent, "ST"},
        {"lower energy, V03", 0x4010, 0x0005, "V03", nullptr, kAbsent, kAbsent, "SL"},
        {"energy resolution, V02A", 0x4010, 0x0006, "V02A", nullptr, kAbsent, kAbsent, "ST"},
        {"higher energy, none", 0x4010, 0x0007, nullptr, nullptr, kAbsent, kAbsent, "SL"},
        // rule M: a rule without answer defers to the DICOM dictionary (US)
        {"first mapped, meta V03, PR 0", 0x0040, 0x9216, "V03", nullptr, 0, kAbsent, "US"},
        {"first mapped, meta V03, PR 1", 0x0040, 0x9216, "V03", nullptr, 1, kAbsent, "SS"},
        {"first mapped, meta V03, PR 2", 0x0040, 0x9216, "V03", nullptr, 2, kAbsent, "SS"},
        {"first mapped, meta V03, MVR ignored", 0x0040, 0x9216, "V03", nullptr, kAbsent, 1, "US"},
        {"first mapped, no meta, MVR 1", 0x0040, 0x9216, nullptr, nullptr, kAbsent, 1, "SS"},
        {"first mapped, data-set V03 only, MVR 1", 0x0040, 0x9216, nullptr, "V03", 1, 1, "SS"},
        {"last mapped, no meta, MVR 0", 0x0040, 0x9211, nullptr, nullptr, 1, 0, "US"},
        {"last mapped, meta V02, MVR 1", 0x0040, 0x9211, "V02", nullptr, 0, 1, "SS"},
        {"last mapped, no meta, MVR 2", 0x0040, 0x9211, nullptr, nullptr, kAbsent, 2, "US"},
        // overlay groups share one table; other elements go on with their own group
        {"overlay data 6000", 0x6000, 0x3000, nullptr, nullptr, kAbsent, kAbsent, "OB"},
        {"overlay data 6001", 0x6001, 0x3000, nullptr, nullptr, kAbsent, kAbsent, "OB"},
        {"overlay data 6002", 0x6002, 0x3000, nullptr, nullptr, kAbsent, kAbsent, "OB"},
        {"overlay frames 6000", 0x6000, 0x0015, nullptr, nullptr, kAbsent, kAbsent, "IS"},
        {"overlay frames 6002", 0x6002, 0x0015, nullptr, nullptr, kAbsent, kAbsent, nullptr},
        // DICOS-only groups
        {"5400,1011", 0x5400, 0x1011, nullptr, nullptr, kAbsent, kAbsent, "FL"},
        {"5400 waveform sequence", 0x5400, 0x0100, nullptr, nullptr, kAbsent, kAbsent, nullptr},
        {"7029 creator", 0x7029, 0x0010, nullptr, nullptr, kAbsent, kAbsent, "LO"},
        {"7029,1002", 0x7029, 0x1002, nullptr, nullptr, kAbsent, kAbsent, "FL"},
        {"7029,1003", 0x7029, 0x1003, nullptr, nullptr, kAbsent, kAbsent, nullptr},
        {"7041,1004", 0x7041, 0x1004, nullptr, nullptr, kAbsent, kAbsent, "ST"},
        {"7033,1063", 0x7033, 0x1063, nullptr, nullptr, kAbsent, kAbsent, "US"},
        // groups without a DICOS table
        {"odd group 0009", 0x0009, 0x0010, nullptr, nullptr, kAbsent, kAbsent, nullptr},
        {"private 0019", 0x0019, 0x10BB, nullptr, nullptr, kAbsent, kAbsent, "DS"},
        {"item", 0xFFFE, 0xE000, nullptr, nullptr, kAbsent, kAbsent, "UN"},
        {"group 0014", 0x0014, 0x0010, nullptr, nullptr, kAbsent, kAbsent, nullptr},
        {"DICOS element unknown to both", 0x4010, 0x0008, nullptr, nullptr, kAbsent, kAbsent, nullptr},
    };
    for (const DicosRow& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedDataSet dataSet;
        dataSet.metaVersion = row.meta;
        dataSet.dataSetVersion = row.dataSet;
        dataSet.pixelRepresentation = row.pixelRepresentation;
        dataSet.mappedValueRepresentation = row.mappedValueRepresentation;
        EXPECT_EQ(VRTextOrUnknown(FindDicosPathVR(row.group, row.element, &dataSet)), VRTextOrUnknown(row.vr));
    }
}

TEST(DicosTables, RuleWithoutAnswerAndWithoutDataSet)
{
    const DicosEntry* first = FindDicosEntry(0x0040, 0x9216);
    ASSERT_NE(first, nullptr);
    ScriptedDataSet dataSet;
    dataSet.metaVersion = "V03";  // no Pixel Representation
    EXPECT_EQ(ResolveDicosEntry(*first, &dataSet), VR_NONE);
    dataSet.pixelRepresentation = kTwoValues;
    EXPECT_EQ(ResolveDicosEntry(*first, &dataSet), VR_NONE);
    dataSet.metaVersion = nullptr;
    dataSet.mappedValueRepresentation = 2;
    EXPECT_EQ(ResolveDicosEntry(*first, &dataSet), VR_NONE);
    dataSet.mappedValueRepresentation = kTwoValues;
    EXPECT_EQ(ResolveDicosEntry(*first, &dataSet), VR_NONE);

    // No data set: as an empty one.
    EXPECT_EQ(ResolveDicosEntry(*first, nullptr), VR_NONE);
    EXPECT_EQ(VRTextOrUnknown(FindDicosPathVR(0x0028, 0x0106, nullptr)), "US");
    EXPECT_EQ(VRTextOrUnknown(FindDicosPathVR(0x0028, 0x0008, nullptr)), "IS");
    EXPECT_EQ(VRTextOrUnknown(FindDicosPathVR(0x0020, 0x0011, nullptr)), "IS");
    EXPECT_EQ(VRTextOrUnknown(FindDicosPathVR(0x4010, 0x0005, nullptr)), "SL");
    EXPECT_EQ(VRTextOrUnknown(FindDicosPathVR(0x0040, 0x9216, nullptr)), "US");  // from the DICOM dictionary
}

TEST(DicosTables, RuleCounts)
{
    int counts[7] = {};
    for (uint32_t i = 0; i < DicosTableSize(); ++i)
        counts[DicosTableEntries()[i].rule]++;
    EXPECT_EQ(counts[DicosRuleP], 22);
    EXPECT_EQ(counts[DicosRuleV1], 1);
    EXPECT_EQ(counts[DicosRuleV2], 1);
    EXPECT_EQ(counts[DicosRuleV3], 1);
    EXPECT_EQ(counts[DicosRuleV4], 3);
    EXPECT_EQ(counts[DicosRuleM], 2);
}

}  // namespace
