// ImageSopInstanceReference: the frame and segment numbers beside the two UIDs, read
// strictly and leniently over what the object holds, written after the UIDs, checked
// against the frame count of the data set the reference sits in, copied and compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "modules/ImageSopInstanceReference.h"

namespace image_sop_instance_reference_test {

using namespace ZORVA;
using ModulesTest::Dump;
using ModulesTest::Elem;
using ModulesTest::Errors;
using ModulesTest::Fill;

namespace {

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";
const char* const kInstance = "1.2.826.0.1.3680043.2.1125.20.1";

const Elem kClass{0x0008, 0x1150, "UI", {kCT}};
const Elem kInst{0x0008, 0x1155, "UI", {kInstance}};

Array1D<int> Ints(const std::vector<int>& values)
{
    Array1D<int> a;
    for (int v : values)
        a.Add(v);
    return a;
}

Array1D<unsigned short> Shorts(const std::vector<unsigned short>& values)
{
    Array1D<unsigned short> a;
    for (unsigned short v : values)
        a.Add(v);
    return a;
}

std::vector<int> Frames(const ImageSopInstanceReference& reference)
{
    const Array1D<int>& a = reference.GetReferencedFrameNumbers();
    std::vector<int> v;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

std::vector<unsigned short> Segments(const ImageSopInstanceReference& reference)
{
    const Array1D<unsigned short>& a = reference.GetReferencedSegmentNumbers();
    std::vector<unsigned short> v;
    for (uint32_t i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

ImageSopInstanceReference Reference(const std::vector<int>& frames, const std::vector<unsigned short>& segments,
                                    const char* pInstance = kInstance)
{
    ImageSopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(pInstance));
    reference.SetReferencedFrameNumbers(Ints(frames));
    reference.SetReferencedSegmentNumbers(Shorts(segments));
    return reference;
}

const std::string kFrameMissing = "Error: Missing required attribute Referenced Frame Numbers [IS (0008, 1160)]";
const std::string kFrameEmpty = "Error: Referenced Frame Numbers must have at least 1 value [IS (0008, 1160)]";
const std::string kSegmentMissing = "Error: Missing required attribute Referenced Segment Numbers [US (0062, 000B)]";
const std::string kSegmentEmpty = "Error: Referenced Segment Numbers must have at least 1 value [US (0062, 000B)]";
const std::string kClassMissing = "Error: Missing required attribute Referenced SOP Class UID [UI (0008, 1150)]";
const std::string kFrameCount = "Error: Referenced Frame Numbers requires a volume of more than 1 frame [IS (0008, 1160)]";
const std::string kSegmentCount =
    "Error: Referenced Segment Numbers requires a volume of more than 1 frame [US (0062, 000B)]";

}  // namespace

TEST(ImageSopInstanceReference, ReadsNumbersStrictlyAndLeniently)
{
    struct Case {
        const char* pName;
        std::vector<Elem> item;
        std::vector<int> heldFrames;  // held before the read
        bool bStrictResult;
        bool bLenientResult;
        std::vector<std::string> strictErrors;
        std::vector<std::string> lenientErrors;
        std::vector<int> frames;  // after the strict read (the lenient one reads the same)
        std::vector<unsigned short> segments;
    };
    const Case cases[] = {
        {"UIDs only", {kClass, kInst}, {}, true, true, {}, {}, {}, {}},
        {"frames as IS texts", {kClass, kInst, {0x0008, 0x1160, "IS", {"2", "7"}}}, {}, true, true, {}, {}, {2, 7}, {}},
        {"negative and unconvertible frame texts", {kClass, kInst, {0x0008, 0x1160, "IS", {"-1", "x", "5"}}}, {},
         true, true, {}, {}, {-1, 0, 5}, {}},
        {"segments", {kClass, kInst, {0x0062, 0x000B, "US", {"1", "4"}}}, {}, true, true, {}, {}, {}, {1, 4}},
        {"both lists", {kClass, kInst, {0x0008, 0x1160, "IS", {"3"}}, {0x0062, 0x000B, "US", {"9"}}}, {}, true, true,
         {}, {}, {3}, {9}},
        {"frames without value", {kClass, kInst, {0x0008, 0x1160, "IS", {}}}, {}, false, false, {kFrameEmpty},
         {kFrameEmpty}, {}, {}},
        {"frames of the wrong class, segments still read",
         {kClass, kInst, {0x0008, 0x1160, "US", {"2"}}, {0x0062, 0x000B, "US", {"6"}}}, {}, false, false,
         {kFrameMissing}, {kFrameMissing}, {}, {6}},
        {"segments of the wrong class", {kClass, kInst, {0x0062, 0x000B, "IS", {"1"}}}, {}, false, false,
         {kSegmentMissing}, {kSegmentMissing}, {}, {}},
        {"segments without value", {kClass, kInst, {0x0062, 0x000B, "US", {}}}, {}, false, false, {kSegmentEmpty},
         {kSegmentEmpty}, {}, {}},
        {"both wrong", {kClass, kInst, {0x0008, 0x1160, "IS", {}}, {0x0062, 0x000B, "SS", {"1"}}}, {}, false, false,
         {kFrameEmpty, kSegmentMissing}, {kFrameEmpty, kSegmentMissing}, {}, {}},
        {"absent frames keep the held ones", {kClass, kInst}, {4, 8}, true, true, {}, {}, {4, 8}, {}},
        {"present frames replace the held ones", {kClass, kInst, {0x0008, 0x1160, "IS", {"1"}}}, {4, 8}, true, true,
         {}, {}, {1}, {}},
        // The strict base read fails: the numbers are not read (the held ones stay); the
        // lenient base read never fails, so it takes them.
        {"missing class UID", {kInst, {0x0008, 0x1160, "IS", {"5"}}}, {2}, false, true, {kClassMissing}, {}, {2},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        Fill(item, c.item);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            ImageSopInstanceReference reference;
            reference.SetReferencedFrameNumbers(Ints(c.heldFrames));
            ErrorLog log;
            const bool bResult = bStrict ? reference.SetAttributes(item, log) : reference.UpdateAttributes(item, log);
            EXPECT_EQ(bResult, bStrict ? c.bStrictResult : c.bLenientResult);
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            if (bStrict || c.bStrictResult == c.bLenientResult) {
                EXPECT_EQ(Frames(reference), c.frames);
                EXPECT_EQ(Segments(reference), c.segments);
            }
        }
    }

    // The lenient read of the last case took the frame number.
    AttributeManager item;
    Fill(item, {kInst, {0x0008, 0x1160, "IS", {"5"}}});
    ImageSopInstanceReference reference;
    ErrorLog log;
    EXPECT_TRUE(reference.UpdateAttributes(item, log));
    EXPECT_EQ(Frames(reference), std::vector<int>{5});
    // FreeMemory empties the numbers the reads would keep.
    reference.FreeMemory();
    EXPECT_TRUE(Frames(reference).empty());
    EXPECT_EQ(ModulesTest::Text(reference.GetReferencedSopInstanceUID()), "");
}

TEST(ImageSopInstanceReference, WritesNumbersAfterTheUIDs)
{
    const std::string kUIDs = std::string("(0008,1150) UI ") + kCT + "|(0008,1155) UI " + kInstance;
    struct Case {
        const char* pName;
        ImageSopInstanceReference reference;
        std::vector<Elem> before;  // already in the item
        bool bResult;
        std::vector<std::string> errors;
        std::string dump;
    };
    const Case cases[] = {
        {"no numbers", Reference({}, {}), {}, true, {}, kUIDs},
        {"frames", Reference({2, 7}, {}), {}, true, {}, kUIDs + "|(0008,1160) IS 2\\7"},
        {"negative frame", Reference({-1}, {}), {}, true, {}, kUIDs + "|(0008,1160) IS -1"},
        {"segments", Reference({}, {1, 65535}), {}, true, {}, kUIDs + "|(0062,000B) US 1\\65535"},
        {"both", Reference({5}, {2}), {}, true, {}, kUIDs + "|(0008,1160) IS 5|(0062,000B) US 2"},
        {"frames replace what the item held", Reference({3}, {}), {{0x0008, 0x1160, "IS", {"8", "9"}}}, true, {},
         kUIDs + "|(0008,1160) IS 3"},
        {"frame tag held by another class: segments not written", Reference({3}, {4}),
         {{0x0008, 0x1160, "US", {"8"}}}, false,
         {"Error: Unable to save Referenced Frame Numbers to manager [IS (0008, 1160)]"},
         kUIDs + "|(0008,1160) US 8"},
        {"segment tag held by another class", Reference({3}, {4}), {{0x0062, 0x000B, "IS", {"8"}}}, false,
         {"Error: Unable to save Referenced Segment Numbers to manager [US (0062, 000B)]"},
         kUIDs + "|(0008,1160) IS 3|(0062,000B) IS 8"},
        {"invalid UID: no numbers", Reference({3}, {4}, "1.2.x"), {}, false,
         {"Error: Unable to save Referenced SOP Instance UID in manager [UI (0008, 1155)]"},
         std::string("(0008,1150) UI ") + kCT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        Fill(item, c.before);
        ErrorLog log;
        ImageSopInstanceReference reference = c.reference;
        EXPECT_EQ(reference.GetAttributes(item, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(item), c.dump);
    }

    // What is written reads back equal.
    AttributeManager item;
    ErrorLog log;
    ImageSopInstanceReference written = Reference({2, 7, -1}, {1, 3});
    ASSERT_TRUE(written.GetAttributes(item, log));
    ImageSopInstanceReference back;
    EXPECT_TRUE(back.SetAttributes(item, log));
    EXPECT_TRUE(back == written);
    EXPECT_TRUE(log.NumErrors() == 0);
}

TEST(ImageSopInstanceReference, ChecksNumbersAgainstTheFrameCountOfTheDataSet)
{
    struct Case {
        const char* pName;
        ImageSopInstanceReference reference;
        std::vector<Elem> root;  // the top-level data set
        bool bNested;             // validated with an item two sequences deep, else with the root
        bool bResult;
        std::vector<std::string> errors;
    };
    const Elem kFiveUS{0x0028, 0x0008, "US", {"5"}};
    const Elem kFiveIS{0x0028, 0x0008, "IS", {"5"}};
    const Elem kOneIS{0x0028, 0x0008, "IS", {"1"}};
    const Case cases[] = {
        {"no numbers, no count", Reference({}, {}), {}, false, true, {}},
        {"frames, count 5 (US)", Reference({1, 3}, {}), {kFiveUS}, false, true, {}},
        {"frames, count 5 (IS)", Reference({1, 3}, {}), {kFiveIS}, false, true, {}},
        {"frames, no count", Reference({1, 3}, {}), {}, false, false, {kFrameCount}},
        {"frames, count 1", Reference({1, 3}, {}), {kOneIS}, false, false, {kFrameCount}},
        {"frames, count 0", Reference({1}, {}), {{0x0028, 0x0008, "US", {"0"}}}, false, false, {kFrameCount}},
        {"frames, count without value", Reference({1}, {}), {{0x0028, 0x0008, "IS", {}}}, false, false,
         {kFrameCount}},
        {"segments alone on a single frame", Reference({}, {2}), {kOneIS}, false, false, {kSegmentCount}},
        {"both on a single frame", Reference({1}, {2}), {}, false, false, {kFrameCount, kSegmentCount}},
        {"nested: the count of the top-level data set", Reference({1, 3}, {2}), {kFiveUS}, true, true, {}},
        {"nested: top-level count 1", Reference({1, 3}, {}), {kOneIS}, true, false, {kFrameCount}},
        {"UID check and number check both run", Reference({1}, {}, ""), {}, false, false,
         {"Error: Referenced SOP instance UID must have a value [UI (0008, 1155)]", kFrameCount}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager root;
        Fill(root, c.root);
        AttributeManager* pManager = &root;
        if (c.bNested) {
            AttributeSequence* pGroups = nullptr;
            ASSERT_TRUE(root.FindOrCreateAttribute(Tag(0x5200, 0x9230), pGroups, true, false));
            ASSERT_TRUE(pGroups->Allocate(1, &root));
            AttributeSequence* pImages = nullptr;
            ASSERT_TRUE((*pGroups)[0]->FindOrCreateAttribute(Tag(0x0008, 0x1140), pImages, true, false));
            ASSERT_TRUE(pImages->Allocate(1, (*pGroups)[0]));
            pManager = (*pImages)[0];
        }
        ErrorLog log;
        ImageSopInstanceReference reference = c.reference;
        EXPECT_EQ(reference.IsValid(*pManager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(ImageSopInstanceReference, CopiesAndComparesEveryValue)
{
    const ImageSopInstanceReference base = Reference({1, 2}, {3});
    struct Case {
        const char* pName;
        ImageSopInstanceReference other;
        bool bEqual;
    };
    const Case cases[] = {
        {"same values", Reference({1, 2}, {3}), true},
        {"other instance", Reference({1, 2}, {3}, "1.2.3"), false},
        {"frame missing", Reference({1}, {3}), false},
        {"frame order", Reference({2, 1}, {3}), false},
        {"no segments", Reference({1, 2}, {}), false},
        {"other segment", Reference({1, 2}, {4}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(base == c.other, c.bEqual);
        EXPECT_EQ(base != c.other, !c.bEqual);
        ImageSopInstanceReference copy(c.other);
        EXPECT_TRUE(copy == c.other);
        copy = base;
        EXPECT_TRUE(copy == base);
        // A copy owns its lists.
        copy.GetReferencedFrameNumbers()[0] = 99;
        EXPECT_EQ(Frames(base), (std::vector<int>{1, 2}));
    }

    ImageSopInstanceReference self = base;
    const ImageSopInstanceReference& same = self;
    self = same;
    EXPECT_TRUE(self == base);

    Array1D<DcsString> texts;
    EXPECT_TRUE(Reference({-1, 12}, {}).GetReferencedFrameNumbers(texts));
    ASSERT_EQ(texts.GetSize(), 2u);
    EXPECT_EQ(ModulesTest::Text(texts[0]), "-1");
    EXPECT_EQ(ModulesTest::Text(texts[1]), "12");
    Array1D<unsigned short> segments;
    EXPECT_TRUE(base.GetReferencedSegmentNumbers(segments));
    ASSERT_EQ(segments.GetSize(), 1u);
    EXPECT_EQ(segments[0], 3);
}

}  // namespace image_sop_instance_reference_test
