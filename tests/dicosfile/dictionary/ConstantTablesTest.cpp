// The small constant tables, the file meta element list and the DICOS file-name rule.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/DcsTextValues.h"
#include "core/Filename.h"
#include "core/Tag.h"
#include "dicosfile/ConstantTables.h"
#include "dicosfile/DcsExtension.h"
#include "dicosfile/MetaElementKeys.h"

using namespace ZORVA;

namespace {

TEST(MetaElementKeys, OrderAndMessages)
{
    static_assert(MetaElementKeyCount == 11 && RequiredMetaElementKeyCount == 7, "counts");
    for (uint16_t i = 1; i < MetaElementKeyCount; ++i)
        EXPECT_LT(MetaElementKeys[i - 1], MetaElementKeys[i]);
    EXPECT_EQ(MetaElementKeys[4], 0x00020004u);
    EXPECT_EQ(MetaElementKeys[5], 0x00020010u);
    EXPECT_STREQ(MissingMetaElementMessages[4], "Missing required attribute meta info's DICOS Version");
    EXPECT_STREQ(MissingMetaElementMessages[0], "Missing required attribute Meta Data Length");
    EXPECT_STREQ(MissingMetaElementMessages[6], "Missing required attribute meta info's Implementation UID");
    EXPECT_EQ(MetaElementKeys[10], 0x00020102u);
}

TEST(ConstantTables, CodeValuesAndDescriptors)
{
    EXPECT_STREQ(AitSecondaryInspectionContextID().Get(), "DCS3");
    EXPECT_STREQ(AitSecondaryInspectionSchemeDesignator().Get(), "TSA");
    EXPECT_STREQ(AitSecondaryInspectionMappingResource().Get(), "DCMR");
    EXPECT_EQ(&AitSecondaryInspectionContextID(), &AitSecondaryInspectionContextID());

    const TagInfo& purpose = GetHierarchicalReferenceTagInfo(enumHierarchicalPurposeOfReferenceCodeSequence);
    EXPECT_EQ(purpose.GetTag(), Tag(0x0040, 0xA170));
    EXPECT_STREQ(purpose.GetName(), "Purpose of Reference Code Sequence");
    EXPECT_STREQ(purpose.GetVR(), "SQ");
    EXPECT_EQ(GetHierarchicalReferenceTagInfo(enumHierarchicalStorageMediaFileSetID).GetTag(), Tag(0x0088, 0x0130));
    EXPECT_EQ(GetHierarchicalReferenceTagInfo(HierarchicalReferenceTagCount).GetTag(), Tag());

    const TagInfo& device = GetAIT2DImageTagInfo(enumAIT2DDeviceType);
    EXPECT_EQ(device.GetTag(), Tag(0x4010, 0x1070));
    EXPECT_STREQ(device.GetName(), "AIT Device type");
    EXPECT_STREQ(GetAIT2DImageTagInfo(enumAIT2DPresentationIntentType).GetName(), "Presentation Intent Type Table 38");
    EXPECT_STREQ(GetAIT2DImageTagInfo(enumAIT2DPixelIntensityRelationshipSign).GetVR(), "SS");
    EXPECT_EQ(GetAIT2DImageTagInfo(AIT2DImageTagCount).GetTag(), Tag());
}

TEST(ConstantTables, QueryKeyTags)
{
    EXPECT_EQ(GetQueryKeyTag(QueryLevelKeyOrder), Tag(0x0008, 0x0052));
    EXPECT_EQ(GetQueryKeyTag(QueryPatientKeysFirst), Tag(0x0010, 0x0020));
    EXPECT_EQ(GetQueryKeyTag(QueryStudyKeysFirst), Tag(0x0020, 0x000D));
    EXPECT_EQ(GetQueryKeyTag(QuerySeriesKeysFirst), Tag(0x0020, 0x000E));
    EXPECT_EQ(GetQueryKeyTag(QueryImageKeysFirst), Tag(0x0020, 0x0013));
    EXPECT_EQ(GetQueryKeyTag(39), Tag(0x0040, 0x0512));
    EXPECT_EQ(GetQueryKeyTag(40), Tag());
    EXPECT_EQ(QueryPatientKeysFirst + QueryPatientKeysCount, QueryStudyKeysFirst);
    EXPECT_EQ(QueryStudyKeysFirst + QueryStudyKeysCount, QuerySeriesKeysFirst);
    EXPECT_EQ(QuerySeriesKeysFirst + QuerySeriesKeysCount, QueryImageKeysFirst);
    EXPECT_EQ(QueryImageKeysFirst + QueryImageKeysCount, QueryKeyTagCount);
    std::set<uint32_t> distinct;
    for (uint32_t i = 0; i < QueryKeyTagCount; ++i)
        distinct.insert((uint32_t(GetQueryKeyTag(i).GetGroup()) << 16) | GetQueryKeyTag(i).GetElement());
    EXPECT_EQ(distinct.size(), 40u);
}

TEST(DcsExtension, ExactCase)
{
    const std::pair<const char*, bool> rows[] = {
        {"/tmp/scan.dcs", true}, {"/tmp/scan.DCS", true}, {"/tmp/scan.Dcs", false},
        {"/tmp/scan.dcm", false}, {"/tmp/scan", false},   {"/tmp/scan.dcs.bak", false},
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ(HasDcsExtension(Filename(name)), expected) << name;
}

}  // namespace
