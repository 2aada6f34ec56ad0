// LookupVR and the version predicates on real data sets.
#include <gtest/gtest.h>

#include "TestDataSets.h"
#include "dicosfile/DcmAttributeManager.h"
#include "dicosfile/DicosVersion.h"
#include "dicosfile/Dictionary.h"

using namespace ZORVA;
using namespace ZORVA::TestDataSets;

namespace {

std::string Look(uint16_t group, uint16_t element, AttributeManager* pManager)
{
    DcsString vr("XX");
    const bool known = LookupVR(Tag(group, element), vr, pManager);
    EXPECT_EQ(known, IsTagInDictionary(group, element, pManager)) << std::hex << group << "," << element;
    EXPECT_EQ(known, IsTagInDictionary(Tag(group, element), pManager));
    if (!known) {
        EXPECT_TRUE(vr.IsEmpty()) << "the DICOS path empties the VR of an unknown tag";
        return "<unknown>";
    }
    return Text(vr);
}

TEST(ManagerLookup, EmptyAndAbsentDataSet)
{
    AttributeManager empty;
    for (AttributeManager* pManager : {static_cast<AttributeManager*>(nullptr), &empty}) {
        EXPECT_EQ(Look(0x0000, 0x0000, pManager), "UL");
        EXPECT_EQ(Look(0x0000, 0x0003, pManager), "<unknown>");
        EXPECT_EQ(Look(0x0002, 0x0004, pManager), "CS");
        EXPECT_EQ(Look(0x0028, 0x0106, pManager), "US");
        EXPECT_EQ(Look(0x0028, 0x0008, pManager), "IS");
        EXPECT_EQ(Look(0x4010, 0x0003, pManager), "SL");
        EXPECT_EQ(Look(0x0040, 0x9216, pManager), "US");
        EXPECT_EQ(Look(0x7FE0, 0x0010, pManager), "OB");
        EXPECT_EQ(Look(0x0009, 0x0010, pManager), "<unknown>");
    }
    EXPECT_FALSE(IsSignedPixelRepresentation(nullptr));
    EXPECT_FALSE(IsSignedPixelRepresentation(&empty));
}

TEST(ManagerLookup, PixelRepresentationRule)
{
    struct Row {
        std::initializer_list<unsigned short> values;
        const char* vr16;
        const char* vr64;
        bool isSigned;
    };
    const Row rows[] = {{{0}, "US", "UD", false}, {{1}, "SS", "SD", true}, {{2}, "US", "UD", false},
                        {{1, 0}, "SS", "SD", true}, {{}, "US", "UD", false}};
    for (const Row& row : rows) {
        AttributeManager manager;
        ASSERT_TRUE(AddUS(manager, 0x0028, 0x0103, row.values));
        EXPECT_EQ(Look(0x0028, 0x0106, &manager), row.vr16);
        EXPECT_EQ(Look(0x0028, 0x2106, &manager), row.vr64);
        EXPECT_EQ(IsSignedPixelRepresentation(&manager), row.isSigned);
    }
}

TEST(ManagerLookup, TopLevelPixelRepresentationCountsForAnItem)
{
    AttributeManager manager;
    ASSERT_TRUE(AddUS(manager, 0x0028, 0x0103, {1}));
    AttributeManager* pItem = AddItem(manager, 0x0028, 0x3010);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(Look(0x0028, 0x3002, pItem), "SS");
    EXPECT_EQ(Look(0x0060, 0x4004, pItem), "SL");
}

TEST(ManagerLookup, VersionRules)
{
    struct Row {
        const char* what;
        std::initializer_list<const char*> meta;  // values of (0002,0004); {"-"} for absent
        std::initializer_list<const char*> dataSet;
        const char* frames;
        const char* series;
        const char* bin;
        const char* energy;
    };
    const Row rows[] = {
        {"no version", {"-"}, {"-"}, "IS", "IS", "SL", "SL"},
        {"meta V03", {"V03"}, {"-"}, "US", "IS", "SL", "SL"},
        {"meta V02A", {"V02A"}, {"-"}, "US", "SL", "SS", "ST"},
        {"data set V02", {"-"}, {"V02"}, "IS", "IS", "SS", "ST"},
        {"data set V02A", {"-"}, {"V02A"}, "US", "SL", "SS", "ST"},
        {"meta wins", {"V03"}, {"V02"}, "US", "IS", "SL", "SL"},
        {"empty meta hides data set", {}, {"V02A"}, "IS", "IS", "SL", "SL"},
        {"two values", {"-"}, {"V02", "V02A"}, "IS", "IS", "SL", "SL"},
        {"V3 is no version", {"-"}, {"V3"}, "IS", "IS", "SL", "SL"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AttributeManager manager;
        if (!(row.meta.size() == 1 && std::string(*row.meta.begin()) == "-")) {
            ASSERT_TRUE(AddStrings(manager, 0x0002, 0x0004, "CS", row.meta));
        }
        if (!(row.dataSet.size() == 1 && std::string(*row.dataSet.begin()) == "-")) {
            ASSERT_TRUE(AddStrings(manager, 0x4010, 0x103A, "CS", row.dataSet));
        }
        EXPECT_EQ(Look(0x0028, 0x0008, &manager), row.frames);
        EXPECT_EQ(Look(0x0020, 0x0011, &manager), row.series);
        EXPECT_EQ(Look(0x4010, 0x0003, &manager), row.bin);
        EXPECT_EQ(Look(0x4010, 0x0005, &manager), row.energy);
        EXPECT_EQ(Look(0x4010, 0x0007, &manager), row.energy);
        // The same rules apply to an item of the data set.
        AttributeManager* pItem = AddItem(manager, 0x5200, 0x9230);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(Look(0x0028, 0x0008, pItem), row.frames);
    }
}

TEST(ManagerLookup, MappedValueRule)
{
    struct Row {
        const char* what;
        const char* meta;        // null: absent
        const char* dataSet;     // null: absent
        int pixelRepresentation; // -1 absent
        int mapped;              // -1 absent
        const char* vr;
    };
    // A rule without answer falls back to the DICOM dictionary, which answers US.
    const Row rows[] = {
        {"meta V03, no PR", "V03", nullptr, -1, 1, "US"},
        {"meta V03, PR 1", "V03", nullptr, 1, 0, "SS"},
        {"meta V03, PR 2", "V03", nullptr, 2, -1, "SS"},
        {"meta V03, PR 0", "V03", nullptr, 0, 1, "US"},
        {"no meta, MVR 1", nullptr, nullptr, 1, 1, "SS"},
        {"no meta, MVR 0", nullptr, nullptr, 1, 0, "US"},
        {"no meta, MVR 2", nullptr, nullptr, 1, 2, "US"},
        {"data-set V03 does not count", nullptr, "V03", 0, 1, "SS"},
        {"meta V02 uses MVR", "V02", nullptr, 0, 1, "SS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AttributeManager manager;
        if (row.meta) {
            ASSERT_TRUE(AddStrings(manager, 0x0002, 0x0004, "CS", {row.meta}));
        }
        if (row.dataSet) {
            ASSERT_TRUE(AddStrings(manager, 0x4010, 0x103A, "CS", {row.dataSet}));
        }
        if (row.pixelRepresentation >= 0) {
            ASSERT_TRUE(AddUS(manager, 0x0028, 0x0103, {static_cast<unsigned short>(row.pixelRepresentation)}));
        }
        if (row.mapped >= 0) {
            ASSERT_TRUE(AddUS(manager, 0x0060, 0x7006, {static_cast<unsigned short>(row.mapped)}));
        }
        EXPECT_EQ(Look(0x0040, 0x9216, &manager), row.vr);
        EXPECT_EQ(Look(0x0040, 0x9211, &manager), row.vr);
    }

    // Mapped Value Representation is read from the data set being looked up only.
    AttributeManager manager;
    ASSERT_TRUE(AddUS(manager, 0x0060, 0x7006, {1}));
    AttributeManager* pItem = AddItem(manager, 0x0040, 0x9096);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(Look(0x0040, 0x9216, pItem), "US");
    ASSERT_TRUE(AddUS(*pItem, 0x0060, 0x7006, {1}));
    EXPECT_EQ(Look(0x0040, 0x9216, pItem), "SS");
}

TEST(ManagerLookup, PlainDicomManager)
{
    DcmAttributeManager dcm;
    DcsString vr("keep");
    EXPECT_TRUE(LookupVR(0x0000, 0x0003, vr, &dcm));  // the DICOM command table
    EXPECT_EQ(Text(vr), "UI");
    EXPECT_TRUE(LookupVR(0x7FE0, 0x0010, vr, &dcm));
    EXPECT_EQ(Text(vr), "OW");
    vr = "keep";
    EXPECT_FALSE(LookupVR(0x0002, 0x0004, vr, &dcm));  // not a DICOM element; vr untouched
    EXPECT_EQ(Text(vr), "keep");
    EXPECT_FALSE(LookupVR(0x4010, 0x103A, vr, &dcm));
    EXPECT_FALSE(IsTagInDictionary(0x4010, 0x103A, &dcm));
    EXPECT_TRUE(IsTagInDictionary(0x4010, 0x103A, nullptr));
    // Data-set content does not matter for plain DICOM.
    ASSERT_TRUE(AddUS(dcm, 0x0028, 0x0103, {1}));
    EXPECT_TRUE(LookupVR(0x0028, 0x0106, vr, &dcm));
    EXPECT_EQ(Text(vr), "US");
    // Through a base pointer as well.
    AttributeManager* pBase = &dcm;
    EXPECT_TRUE(LookupVR(Tag(0x0000, 0x1008), vr, pBase));
    EXPECT_EQ(Text(vr), "US");

    // An item of a plain DICOM data set belongs to the plain DICOM kind: the
    // Mapping Resource UID of a code item keeps its DICOM VR.
    AttributeManager* pItem = AddItem(dcm, 0x0040, 0xA043);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(LookupVR(0x0008, 0x0118, vr, pItem));
    EXPECT_EQ(Text(vr), "UI");
    AttributeManager* pNested = AddItem(*pItem, 0x0040, 0xA168);
    ASSERT_NE(pNested, nullptr);
    EXPECT_TRUE(LookupVR(0x7FE0, 0x0010, vr, pNested));
    EXPECT_EQ(Text(vr), "OW");

    // A plain DICOS manager for comparison.
    AttributeManager dicos;
    vr = "keep";
    EXPECT_FALSE(LookupVR(0x0000, 0x0003, vr, &dicos));
    EXPECT_TRUE(vr.IsEmpty());
    AttributeManager* pDicosItem = AddItem(dicos, 0x0040, 0xA043);
    ASSERT_NE(pDicosItem, nullptr);
    EXPECT_TRUE(LookupVR(0x0008, 0x0118, vr, pDicosItem));
    EXPECT_EQ(Text(vr), "CS");
}

TEST(ManagerVersion, Predicates)
{
    {
        AttributeManager manager;  // meta without value hides the data-set version
        ASSERT_TRUE(AddStrings(manager, 0x0002, 0x0004, "CS", {}));
        ASSERT_TRUE(AddStrings(manager, 0x4010, 0x103A, "CS", {"V02A"}));
        AttributeString* pFound = nullptr;
        EXPECT_FALSE(FindDicosVersionAttribute(manager, pFound));
        EXPECT_NE(pFound, nullptr);
        EXPECT_FALSE(IsDicosVersionV02A(manager));
        EXPECT_FALSE(IsDicosVersionV02AOrV03(manager));
        EXPECT_FALSE(IsDicosVersionV02OrV02A(manager));
    }
    {
        AttributeManager manager;
        ASSERT_TRUE(AddStrings(manager, 0x4010, 0x103A, "CS", {"V02"}));
        EXPECT_TRUE(IsDicosVersionV02OrV02A(manager));
        EXPECT_FALSE(IsDicosVersionV02AOrV03(manager));
        EXPECT_FALSE(IsDicosVersionV02A(manager));
        AttributeString* pFound = nullptr;
        EXPECT_TRUE(FindDicosVersionAttribute(manager, pFound));
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(pFound->GetTag(), Tag(0x4010, 0x103A));
    }
    {
        AttributeManager manager;
        ASSERT_TRUE(AddStrings(manager, 0x0002, 0x0004, "CS", {"V02A"}));
        AttributeManager* pItem = AddItem(manager, 0x0008, 0x1115);
        ASSERT_NE(pItem, nullptr);
        EXPECT_TRUE(IsDicosVersionV02A(*pItem));
        EXPECT_TRUE(IsDicosVersionV02AOrV03(*pItem));
        EXPECT_TRUE(IsDicosVersionV02OrV02A(*pItem));
    }
    {
        AttributeManager manager;
        AttributeString* pFound = reinterpret_cast<AttributeString*>(&manager);
        EXPECT_FALSE(FindDicosVersionAttribute(manager, pFound));
        EXPECT_EQ(pFound, nullptr);
        EXPECT_FALSE(IsDicosVersionV02AOrV03(manager));
    }
}

}  // namespace
