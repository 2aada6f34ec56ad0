// ReferencedImageSequence: the Referenced Image Sequence of a functional-group item and
// its items (an image reference with the purpose of the reference), read strictly and
// leniently, written, checked against the frame count, copied and compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageRefTestUtil.h"
#include "core/ErrorLog.h"
#include "modules/ReferencedImageSequence.h"

namespace referenced_image_sequence_test {

using namespace ZORVA;
using namespace ImageRefTest;
using ModulesTest::Dump;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::Join;
using ModulesTest::Text;

namespace {

typedef ReferencedImageSequence::ReferencedImageMacro Macro;

const Tag kSequenceTag(0x0008, 0x1140);
const Tag kPurposeTag(0x0040, 0xA170);
const std::string kSequencePath = "SQ (0008, 1140)";
const std::string kPurposePath = kSequencePath + " -> SQ (0040, A170)";

// One item of the data set: its elements and the items of its purpose sequence.
struct ItemSpec {
    std::vector<Elem> elements;
    std::vector<std::vector<Elem>> purposes;
    bool bPurpose = true;
};

ItemSpec GoodItem(const char* pInstance)
{
    return {{ClassUID(), InstanceUID(pInstance)}, {LocalizerElements()}};
}

// The functional-group item: no sequence (null), or one with these items.
void PutReferences(AttributeManager& group, const std::vector<ItemSpec>* pItems)
{
    if (!pItems)
        return;
    std::vector<std::vector<Elem>> elements;
    for (const ItemSpec& item : *pItems)
        elements.push_back(item.elements);
    AttributeSequence* pSequence = PutSequence(group, kSequenceTag, elements);
    for (size_t i = 0; i < pItems->size(); ++i)
        if ((*pItems)[i].bPurpose)
            PutSequence(*(*pSequence)[i], kPurposeTag, (*pItems)[i].purposes);
}

Macro Item(const char* pInstance, const std::vector<int>& frames = {})
{
    Macro item;
    item.SetSopInstanceReference(Reference(pInstance, frames));
    item.SetPurposeOfReference(Localizer());
    return item;
}

std::vector<std::string> Instances(const ReferencedImageSequence& sequence)
{
    std::vector<std::string> uids;
    const Array1D<Macro>& items = sequence.GetReferencedImages();
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        uids.push_back(Text(items[i].GetSopInstanceReference().GetReferencedSopInstanceUID()));
    return uids;
}

}  // namespace

TEST(ReferencedImageSequence, ReadsStrictlyAndLeniently)
{
    const std::vector<ItemSpec> kNone;
    const std::vector<ItemSpec> kTwo = {GoodItem("1.1"), GoodItem("1.2")};
    ItemSpec noPurpose = GoodItem("1.2");
    noPurpose.bPurpose = false;
    const std::vector<ItemSpec> kSecondWithoutPurpose = {GoodItem("1.1"), noPurpose};
    ItemSpec twoPurposes = GoodItem("1.1");
    twoPurposes.purposes.push_back(LocalizerElements());
    const std::vector<ItemSpec> kTwoPurposes = {twoPurposes};
    ItemSpec noPurposeItem = GoodItem("1.1");
    noPurposeItem.purposes.clear();
    const std::vector<ItemSpec> kPurposeWithoutItem = {noPurposeItem};
    ItemSpec noClass = GoodItem("1.1");
    noClass.elements = {InstanceUID("1.1")};
    const std::vector<ItemSpec> kNoClass = {noClass};
    ItemSpec noCodeValue = GoodItem("1.1");
    noCodeValue.purposes = {LocalizerElements()};
    noCodeValue.purposes[0].erase(noCodeValue.purposes[0].begin());  // (0008,0100)
    const std::vector<ItemSpec> kNoCodeValue = {noCodeValue};
    ItemSpec badFrames = GoodItem("1.1");
    badFrames.elements.push_back({0x0008, 0x1160, "IS", {}});
    const std::vector<ItemSpec> kBadFrames = {badFrames};

    const std::string kPurposeCount = "Error: Purpose of Reference Code Sequence must have 1 item" + Path(kPurposePath);
    struct Case {
        const char* pName;
        const std::vector<ItemSpec>* pItems;  // null: no sequence
        bool bStrictResult, bLenientResult;
        std::vector<std::string> strictErrors, lenientErrors;
        std::vector<std::string> strictInstances, lenientInstances;  // the lenient read starts from one held item "9.9"
    };
    const Case cases[] = {
        {"no sequence", nullptr, false, true,
         {"Error: Missing required attribute Referenced Image Sequence [SQ (0008, 1140)]"}, {}, {}, {"9.9"}},
        {"sequence without items", &kNone, true, true, {}, {}, {}, {"9.9"}},
        {"two items", &kTwo, true, true, {}, {}, {"1.1", "1.2"}, {"1.1", "1.2"}},
        {"second item without purpose", &kSecondWithoutPurpose, false, true,
         {"Error: Missing required attribute Purpose of Reference Code Sequence" + Path(kPurposePath)}, {},
         {"1.1", "1.2"}, {"1.1", "1.2"}},
        {"purpose with two items", &kTwoPurposes, false, false, {kPurposeCount}, {kPurposeCount}, {"1.1"}, {"1.1"}},
        {"purpose without item", &kPurposeWithoutItem, false, false, {kPurposeCount}, {kPurposeCount}, {"1.1"},
         {"1.1"}},
        {"missing class UID: the purpose is read all the same", &kNoClass, false, true,
         {"Error: Missing required attribute Referenced SOP Class UID" + Path(kSequencePath + " -> UI (0008, 1150)")},
         {}, {"1.1"}, {"1.1"}},
        {"purpose without code value", &kNoCodeValue, false, true,
         {"Error: Code Value required attribute not found" + Path(kPurposePath + " -> SH (0008, 0100)")}, {}, {"1.1"},
         {"1.1"}},
        {"frame numbers without value fail both reads", &kBadFrames, false, false,
         {"Error: Referenced Frame Numbers must have at least 1 value" + Path(kSequencePath + " -> IS (0008, 1160)")},
         {"Error: Referenced Frame Numbers must have at least 1 value" + Path(kSequencePath + " -> IS (0008, 1160)")},
         {"1.1"}, {"1.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group;
        PutReferences(group, c.pItems);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            ReferencedImageSequence sequence;
            Array1D<Macro> held(1);
            held[0] = Item("9.9");
            sequence.SetReferencedImages(held);
            ErrorLog log;
            EXPECT_EQ(bStrict ? sequence.SetAttributes(group, log) : sequence.UpdateAttributes(group, log),
                      bStrict ? c.bStrictResult : c.bLenientResult);
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            EXPECT_EQ(Instances(sequence), bStrict ? c.strictInstances : c.lenientInstances);
        }
    }

    // After a purpose sequence of two items the entry holds only its fixed values.
    AttributeManager group;
    PutReferences(group, &kTwoPurposes);
    ReferencedImageSequence sequence;
    ErrorLog log;
    EXPECT_FALSE(sequence.SetAttributes(group, log));
    ASSERT_EQ(sequence.GetReferencedImages().GetSize(), 1u);
    const PurposeOfReferenceReferencedImage& purpose = sequence.GetReferencedImages()[0].GetPurposeOfReference();
    EXPECT_TRUE(purpose == PurposeOfReferenceReferencedImage());
    EXPECT_EQ(Text(purpose.GetContextID()), "7201");
}

TEST(ReferencedImageSequence, LenientReadReplacesOrUpdatesItems)
{
    const std::vector<ItemSpec> kThree = {GoodItem("1.1"), GoodItem("1.2"), GoodItem("1.3")};
    AttributeManager group;
    PutReferences(group, &kThree);
    for (uint32_t nHeld : {2u, 3u}) {
        SCOPED_TRACE(nHeld);
        ReferencedImageSequence sequence;
        Array1D<Macro>& items = sequence.GetReferencedImages();
        items.SetSize(nHeld, false);
        for (uint32_t i = 0; i < nHeld; ++i)
            items[i] = Item("9.9", {7});
        const Macro* pBefore = items.GetBuffer();
        ErrorLog log;
        EXPECT_TRUE(sequence.UpdateAttributes(group, log));
        EXPECT_EQ(Instances(sequence), (std::vector<std::string>{"1.1", "1.2", "1.3"}));
        // Updated in place, the frame numbers absent from the data set stay; replaced
        // items are new. Only the items tell a replaced buffer: the allocator may hand
        // the freed buffer's address straight back.
        if (nHeld == 3) { EXPECT_EQ(items.GetBuffer(), pBefore); }
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(items[i].GetSopInstanceReference().GetReferencedFrameNumbers().GetSize(), nHeld == 3 ? 1u : 0u)
                << i;
    }
}

TEST(ReferencedImageSequence, Writes)
{
    struct Case {
        const char* pName;
        std::vector<Macro> items;
        std::vector<Elem> before;  // already in the functional-group item
        bool bResult;
        std::vector<std::string> errors;
        uint64_t nItems;  // items of (0008,1140) afterwards; ~0: none
    };
    Macro noCode;
    noCode.SetSopInstanceReference(Reference("1.5"));
    const Case cases[] = {
        {"no items", {}, {}, true, {}, 0},
        {"two items", {Item("1.1", {2}), Item("1.2")}, {}, true, {}, 2},
        {"purpose without code is written", {noCode}, {}, true, {}, 1},
        {"reference that fails: the purpose is written all the same", {Item("1.2.x")}, {}, false,
         {"Error: Unable to save Referenced SOP Instance UID in manager" + Path(kSequencePath + " -> UI (0008, 1155)")},
         1},
        {"sequence tag held by another class", {Item("1.1")}, {{0x0008, 0x1140, "UI", {"1.2"}}}, false,
         {"Error: Unable to save Referenced Image Sequence to manager [SQ (0008, 1140)]"}, ~uint64_t(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ReferencedImageSequence sequence;
        for (const Macro& item : c.items)
            sequence.GetReferencedImages().Add(item);
        AttributeManager group;
        Fill(group, c.before);
        ErrorLog log;
        EXPECT_EQ(sequence.GetAttributes(group, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(ItemCount(group, kSequenceTag), c.nItems);
        for (uint64_t i = 0; i < c.nItems && c.nItems != ~uint64_t(0); ++i)
            EXPECT_EQ(ItemCount(*ImageRefTest::Item(group, kSequenceTag, i), kPurposeTag), 1u);
    }

    // The written item: the reference attributes and one purpose item.
    ReferencedImageSequence sequence;
    sequence.GetReferencedImages().Add(Item("1.1", {2, 3}));
    AttributeManager group;
    ErrorLog log;
    ASSERT_TRUE(sequence.GetAttributes(group, log));
    AttributeManager& item = *ImageRefTest::Item(group, kSequenceTag, 0);
    EXPECT_EQ(Dump(item), std::string("(0008,1150) UI ") + kCT + "|(0008,1155) UI 1.1|(0008,1160) IS 2\\3|(0040,A170) SQ ");
    EXPECT_EQ(Dump(*ImageRefTest::Item(item, kPurposeTag, 0)),
              "(0008,0100) SH 121311|(0008,0102) SH DCM|(0008,0104) LO Localizer|(0008,0105) CS DCMR|"
              "(0008,0106) DT 0000|(0008,010F) CS 7201");
    // It reads back equal.
    ReferencedImageSequence back;
    EXPECT_TRUE(back.SetAttributes(group, log));
    EXPECT_TRUE(back == sequence);
    EXPECT_EQ(log.NumErrors(), 0);
}

TEST(ReferencedImageSequence, ChecksEveryItemWithTheGivenManager)
{
    const std::string kFrameCount = "Error: Referenced Frame Numbers requires a volume of more than 1 frame" +
                                    Path(kSequencePath + " -> IS (0008, 1160)");
    Macro noCode;
    noCode.SetSopInstanceReference(Reference("1.5"));
    struct Case {
        const char* pName;
        std::vector<Macro> items;
        std::vector<Elem> data;  // the manager checked with
        bool bResult;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no items", {}, {}, true, {}},
        {"good items", {Item("1.1"), Item("1.2")}, {}, true, {}},
        {"frames on a volume of 4 frames", {Item("1.1", {1, 4})}, {{0x0028, 0x0008, "IS", {"4"}}}, true, {}},
        {"frames without a frame count", {Item("1.1", {1})}, {}, false, {kFrameCount}},
        {"purpose without code: both checks run",
         {noCode, Item("1.1", {1})},
         {},
         false,
         {"Error: CodeSequence: Code Value (VR=SH) is invalid or empty []" + Path(kSequencePath + " -> SH (0008, 0100)"),
          "Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty []" +
              Path(kSequencePath + " -> LO (0008, 0104)"),
          kFrameCount}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ReferencedImageSequence sequence;
        for (const Macro& item : c.items)
            sequence.GetReferencedImages().Add(item);
        AttributeManager manager;
        Fill(manager, c.data);
        ErrorLog log;
        EXPECT_EQ(sequence.IsValid(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(ReferencedImageSequence, CopiesAndComparisons)
{
    ReferencedImageSequence empty;
    EXPECT_TRUE(empty == ReferencedImageSequence());
    EXPECT_FALSE(empty != ReferencedImageSequence());

    ReferencedImageSequence one;
    one.GetReferencedImages().Add(Item("1.1"));
    ReferencedImageSequence otherPurpose;
    Macro biopsy = Item("1.1");
    PurposeOfReferenceReferencedImage purpose;
    purpose.SetPurpose(PurposeOfReferenceReferencedImage::enumBiopsyLocalizer);
    biopsy.SetPurposeOfReference(purpose);
    otherPurpose.GetReferencedImages().Add(biopsy);
    ReferencedImageSequence otherFrames;
    otherFrames.GetReferencedImages().Add(Item("1.1", {2}));

    EXPECT_TRUE(one != empty);
    EXPECT_TRUE(one != otherPurpose);
    EXPECT_TRUE(one != otherFrames);
    ReferencedImageSequence copy(one);
    EXPECT_TRUE(copy == one);
    copy = otherPurpose;
    EXPECT_TRUE(copy == otherPurpose);
    copy.GetReferencedImages()[0].GetSopInstanceReference().SetReferencedSopInstanceUID(DcsUniqueIdentifier("7.7"));
    EXPECT_TRUE(copy != otherPurpose);  // copies are deep
    const ReferencedImageSequence& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetReferencedImages().GetSize(), 1u);
    copy.FreeMemory();
    EXPECT_TRUE(copy == empty);

    // Item accessors.
    Macro item = Item("1.1", {3});
    ImageSopInstanceReference reference;
    EXPECT_TRUE(item.GetSopInstanceReference(reference));
    EXPECT_TRUE(reference == Reference("1.1", {3}));
    CodeSequence plain;
    EXPECT_TRUE(item.GetPurposeOfReference(plain));
    EXPECT_EQ(Text(plain.GetCodeValue()), "121311");
    EXPECT_EQ(Text(plain.GetContextID()), "7201");
    Array1D<Macro> out;
    EXPECT_TRUE(one.GetReferencedImages(out));
    EXPECT_EQ(out.GetSize(), 1u);
    EXPECT_TRUE(out[0] == one.GetReferencedImages()[0]);
    item.FreeMemory();
    EXPECT_TRUE(item == Macro());
    EXPECT_EQ(Text(item.GetPurposeOfReference().GetSchemeDesignator()), "DCM");
}

}  // namespace referenced_image_sequence_test
