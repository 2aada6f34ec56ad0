// Transfer-syntax, SOP class and command-group constants and the family predicates.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/DcsString.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/Tag.h"
#include "dicosfile/TransferSyntax.h"

using namespace ZORVA;

namespace {

struct Families {
    bool uncompressed, extended, deflated, jpeg, jpeg2000, rle;
};

Families Classify(const DcsString& uid)
{
    return {IsUncompressedTransferSyntax(uid), IsLittleEndianExplicitExtendedTransferSyntax(uid),
            IsDeflatedTransferSyntax(uid),     IsJPEGTransferSyntax(uid),
            IsJPEG2000TransferSyntax(uid),     IsRLETransferSyntax(uid)};
}

TEST(TransferSyntax, TableOrderAndAccessors)
{
    const DcsUniqueIdentifier* table = TransferSyntaxUIDTable();
    ASSERT_NE(table, nullptr);
    const DcsUniqueIdentifier* accessors[TransferSyntaxUIDCount] = {
        &uidLittleEndianExplicit(), &uidLittleEndianImplicit(), &uidDeflatedLittleEndianExplicit(),
        &uidBigEndianExplicit(), &uidLittleEndianExplicitExtended(), &uidJPEGBaseline(),
        &uidJPEGExtended2And4(), &uidJPEGExtended3And5(), &uidJPEGSpectralSelection6And8(),
        &uidJPEGSpectralSelection7And9(), &uidJPEGFullProgression10And12(), &uidJPEGFullProgression11And13(),
        &uidJPEGLossless14(), &uidJPEGLossless15(), &uidJPEGExtendedHierarchical16And18(),
        &uidJPEGExtendedHierarchical17And19(), &uidJPEGSpectralSelectionHierarchical20And22(),
        &uidJPEGSpectralSelectionHierarchical21And23(), &uidJPEGFullProgressionHierarchical24And26(),
        &uidJPEGFullProgressionHierarchical25And27(), &uidJPEGLosslessHierarchical28(),
        &uidJPEGLosslessHierarchical29(), &uidLosslessJPEG(), &uidJPEGLSLossless(), &uidJPEGLSNearLossless(),
        &uidJPEG2000Lossless(), &uidJPEG2000(), &uidJPEG2000Part2Lossless(), &uidJPEG2000Part2(),
        &uidJPIPReferenced(), &uidJPIPReferencedDeflate(), &uidLosslessRLE()};
    std::set<std::string> distinct;
    for (uint32_t i = 0; i < TransferSyntaxUIDCount; ++i) {
        EXPECT_EQ(accessors[i], &table[i]) << i;  // one object per constant
        ASSERT_NE(TransferSyntaxUIDText(i), nullptr);
        EXPECT_STREQ(table[i].Get(), TransferSyntaxUIDText(i)) << i;
        distinct.insert(table[i].Get());
    }
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(TransferSyntaxUIDText(32), nullptr);
    EXPECT_STREQ(uidLittleEndianExplicit().Get(), "1.2.840.10008.1.2.1");
    EXPECT_STREQ(uidLittleEndianImplicit().Get(), "1.2.840.10008.1.2");
    EXPECT_STREQ(uidLittleEndianExplicitExtended().Get(), "1.2.840.10008.1.2.1.64");
    EXPECT_STREQ(uidJPEGBaseline().Get(), "1.2.840.10008.1.2.4.50");
    EXPECT_STREQ(uidJPEGLosslessHierarchical29().Get(), "1.2.840.10008.1.2.4.66");
    EXPECT_STREQ(uidLosslessJPEG().Get(), "1.2.840.10008.1.2.4.70");
    EXPECT_STREQ(uidJPIPReferencedDeflate().Get(), "1.2.840.10008.1.2.4.95");
    EXPECT_STREQ(uidLosslessRLE().Get(), "1.2.840.10008.1.2.5");
}

TEST(TransferSyntax, FamiliesPartitionTheTable)
{
    for (uint32_t i = 0; i < TransferSyntaxUIDCount; ++i) {
        const Families f = Classify(TransferSyntaxUIDTable()[i]);
        EXPECT_EQ(f.uncompressed + f.jpeg + f.jpeg2000 + f.rle, 1) << TransferSyntaxUIDText(i);
    }
    int counts[6] = {};
    for (uint32_t i = 0; i < TransferSyntaxUIDCount; ++i) {
        const Families f = Classify(DcsUniqueIdentifier(TransferSyntaxUIDText(i)));
        counts[0] += f.uncompressed;
        counts[1] += f.extended;
        counts[2] += f.deflated;
        counts[3] += f.jpeg;
        counts[4] += f.jpeg2000;
        counts[5] += f.rle;
    }
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(counts[3], 20);
    EXPECT_EQ(counts[4], 6);
    EXPECT_EQ(counts[5], 1);
}

TEST(TransferSyntax, PredicateRows)
{
    struct Row {
        const char* uid;
        Families expected;
    };
    const Row rows[] = {
        {"1.2.840.10008.1.2.5", {false, false, false, false, false, true}},
        {"1.2.840.10008.1.2.5 ", {false, false, false, false, false, false}},  // exact comparison
        {"1.2.840.10008.1.2.1.99", {true, false, true, false, false, false}},
        {"1.2.840.10008.1.2.4.95", {false, false, true, false, true, false}},
        {"1.2.840.10008.1.2.1.64", {true, true, false, false, false, false}},
        {"1.2.840.10008.1.2.2", {true, false, false, false, false, false}},
        {"1.2.840.10008.1.2.4.80", {false, false, false, true, false, false}},
        {"1.2.840.10008.1.2.4.81", {false, false, false, true, false, false}},
        {"1.2.840.10008.1.2.4.70", {false, false, false, true, false, false}},
        {"1.2.840.10008.1.2.4.57", {false, false, false, true, false, false}},
        {"1.2.840.10008.1.2.4.67", {false, false, false, false, false, false}},
        {"1.2.840.10008.1.1", {false, false, false, false, false, false}},
        {"1.2.840.10008.1.2.4.100", {false, false, false, false, false, false}},
        {"", {false, false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uid);
        const Families f = Classify(DcsUniqueIdentifier(row.uid));
        EXPECT_EQ(f.uncompressed, row.expected.uncompressed);
        EXPECT_EQ(f.extended, row.expected.extended);
        EXPECT_EQ(f.deflated, row.expected.deflated);
        EXPECT_EQ(f.jpeg, row.expected.jpeg);
        EXPECT_EQ(f.jpeg2000, row.expected.jpeg2000);
        EXPECT_EQ(f.rle, row.expected.rle);
    }
    const Families none = Classify(DcsUniqueIdentifier());
    EXPECT_FALSE(none.uncompressed || none.extended || none.deflated || none.jpeg || none.jpeg2000 || none.rle);
    // A plain DcsString is classified as well.
    EXPECT_TRUE(IsRLETransferSyntax(DcsString("1.2.840.10008.1.2.5")));
}

TEST(NetworkConstants, CommandTagsAndSopClasses)
{
    const std::pair<const Tag*, uint16_t> tags[] = {
        {&tagCommandGroupLength(), 0x0000}, {&tagAffectedSopClassUID(), 0x0002},
        {&tagCommandField(), 0x0100}, {&tagMessageID(), 0x0110},
        {&tagMessageIDBeingRespondedTo(), 0x0120}, {&tagCommandDataSetType(), 0x0800},
        {&tagMoveDestination(), 0x0600}, {&tagPriority(), 0x0700},
        {&tagAffectedSopInstanceUID(), 0x1000}, {&tagMoveOriginatorApplicationEntityTitle(), 0x1030},
        {&tagMoveOriginatorMessageID(), 0x1031}, {&tagStatus(), 0x0900},
        {&tagOffendingElement(), 0x0901}, {&tagErrorComment(), 0x0902},
        {&tagAttributeIdentifierList(), 0x1005}, {&tagErrorID(), 0x0903},
        {&tagNumberOfRemainingSuboperations(), 0x1020}, {&tagNumberOfCompletedSuboperations(), 0x1021},
        {&tagNumberOfFailedSuboperations(), 0x1022}, {&tagNumberOfWarningSuboperations(), 0x1023}};
    for (const auto& [tag, element] : tags) {
        EXPECT_EQ(tag->GetGroup(), 0x0000);
        EXPECT_EQ(tag->GetElement(), element);
    }
    EXPECT_EQ(&tagStatus(), &tagStatus());

    EXPECT_STREQ(uidVerificationSopClass().Get(), "1.2.840.10008.1.1");
    EXPECT_STREQ(uidPatientRootFindSopClass().Get(), "1.2.840.10008.5.1.4.1.2.1.1");
    EXPECT_STREQ(uidStudyRootFindSopClass().Get(), "1.2.840.10008.5.1.4.1.2.2.1");
    EXPECT_STREQ(uidPatientRootGetSopClass().Get(), "1.2.840.10008.5.1.4.1.2.1.3");
    EXPECT_STREQ(uidStudyRootGetSopClass().Get(), "1.2.840.10008.5.1.4.1.2.2.3");
    EXPECT_STREQ(uidPatientRootMoveSopClass().Get(), "1.2.840.10008.5.1.4.1.2.1.2");
    EXPECT_STREQ(uidStudyRootMoveSopClass().Get(), "1.2.840.10008.5.1.4.1.2.2.2");
    EXPECT_STREQ(uidPatientStudyOnlyFindSopClass().Get(), "1.2.840.10008.5.1.4.1.2.3.1");
}

}  // namespace
