// The items of the general image module's reference sequences: the image item (an image
// reference with an optional plain purpose) and the instance item (a reference with an
// optional purpose of group 7201 and Spatial Locations Preserved), read, written and
// checked one by one and as sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageRefTestUtil.h"
#include "core/ErrorLog.h"
#include "modules/GeneralImageModuleSequenceItems.h"

namespace general_image_module_sequence_items_test {

using namespace ZORVA;
using namespace ImageRefTest;
using ModulesTest::Dump;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::Text;

namespace {

typedef GeneralImageModuleSequenceItems::ImageSequenceItem ImageItem;
typedef GeneralImageModuleSequenceItems::ReferencedInstanceSequenceItem InstanceItem;

const Tag kPurposeTag(0x0040, 0xA170);
const Tag kImageSequenceTag(0x0008, 0x1140);
const TagInfo kImageSequence(kImageSequenceTag, "Referenced Image Sequence", "SQ");
const TagInfo kInstanceSequence(Tag(0x0008, 0x114A), "Referenced Instance Sequence", "SQ");

const std::string kImagePurposeCount = "Error: Purpose of Reference Code Sequence must have 1 item [SQ (0040, A170)]";
const std::string kInstancePurposeCount =
    "Error: Purpose of reference code sequence must have only 1 sequence item [SQ (0040, A170)]";
const std::string kSpatialCount = "Error: Spatial Location Preserved must have 1 value [CS (0028, 135A)]";
const std::string kSpatialEmpty = "Error: Spatial Location Preserved must a non-empty string [CS (0028, 135A)]";
const std::string kSpatialInvalid = "Error: Spatial Location Preserved is invalid [CS (0028, 135A)]";
const std::string kClassMissing = "Error: Missing required attribute Referenced SOP Class UID [UI (0008, 1150)]";
const std::string kCodeValueMissing =
    "Error: Code Value required attribute not found" + Path("SQ (0040, A170) -> SH (0008, 0100)");

CodeSequence PlainCode(const char* pValue, const char* pMeaning)
{
    CodeSequence code;
    code.SetSchemeDesignator(DcsShortString("DCM"));
    code.SetCodeValue(DcsShortString(pValue));
    code.SetCodeMeaning(DcsLongString(pMeaning));
    return code;
}

// A data set item: the UIDs, the extra elements and, when given, a purpose sequence.
struct ItemSpec {
    std::vector<Elem> elements;
    std::vector<std::vector<Elem>> purposes;  // items of (0040,A170)
    bool bPurpose;                            // (0040,A170) present
};

void PutItem(AttributeManager& manager, const ItemSpec& spec)
{
    Fill(manager, spec.elements);
    if (spec.bPurpose)
        PutSequence(manager, kPurposeTag, spec.purposes);
}

std::vector<Elem> UIDs() { return {ClassUID(), InstanceUID()}; }

}  // namespace

TEST(GeneralImageSequenceItems, ImageItemReads)
{
    const std::vector<Elem> kMissingValue = {{0x0008, 0x0102, "SH", {"DCM"}}, {0x0008, 0x0104, "LO", {"Localizer"}}};
    struct Case {
        const char* pName;
        ItemSpec item;
        bool bHeldPurpose;  // the item holds a purpose before the read
        bool bStrictResult, bLenientResult;
        std::vector<std::string> strictErrors, lenientErrors;
        bool bStrictPurpose, bLenientPurpose;  // a purpose afterwards
    };
    const Case cases[] = {
        {"reference only", {UIDs(), {}, false}, false, true, true, {}, {}, false, false},
        {"strict read drops an old purpose, lenient keeps it", {UIDs(), {}, false}, true, true, true, {}, {}, false,
         true},
        {"one purpose", {UIDs(), {LocalizerElements()}, true}, false, true, true, {}, {}, true, true},
        {"two purposes", {UIDs(), {LocalizerElements(), LocalizerElements()}, true}, false, false, false,
         {kImagePurposeCount}, {kImagePurposeCount}, false, false},
        {"purpose sequence without items", {UIDs(), {}, true}, true, false, false, {kImagePurposeCount},
         {kImagePurposeCount}, false, true},
        {"purpose without code value", {UIDs(), {kMissingValue}, true}, false, false, true, {kCodeValueMissing}, {},
         true, true},
        {"missing class UID: strict stops before the purpose", {{InstanceUID()}, {LocalizerElements()}, true}, false,
         false, true, {kClassMissing}, {}, false, true},
        {"frame numbers of the wrong class end the read", {Join(UIDs(), {{0x0008, 0x1160, "US", {"1"}}}),
                                                           {LocalizerElements()}, true},
         false, false, false, {"Error: Missing required attribute Referenced Frame Numbers [IS (0008, 1160)]"},
         {"Error: Missing required attribute Referenced Frame Numbers [IS (0008, 1160)]"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        PutItem(manager, c.item);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            ImageItem item;
            if (c.bHeldPurpose)
                item.SetPurposeOfReferenceCodeSequence(PlainCode("1", "held"));
            ErrorLog log;
            EXPECT_EQ(bStrict ? item.SetAttributes(manager, log) : item.UpdateAttributes(manager, log),
                      bStrict ? c.bStrictResult : c.bLenientResult);
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            EXPECT_EQ(item.HasPurposeOfReferenceCodeSequence(), bStrict ? c.bStrictPurpose : c.bLenientPurpose);
        }
    }

    // The purpose read is the plain entry of the item.
    AttributeManager manager;
    PutItem(manager, {UIDs(), {LocalizerElements()}, true});
    ImageItem item;
    ErrorLog log;
    ASSERT_TRUE(item.SetAttributes(manager, log));
    CodeSequence purpose;
    ASSERT_TRUE(item.GetPurposeOfReferenceCodeSequence(purpose));
    EXPECT_EQ(Text(purpose.GetCodeValue()), "121311");
    EXPECT_EQ(Text(purpose.GetContextID()), "7201");
    EXPECT_EQ(Text(item.GetImageSopInstanceReference().GetReferencedSopInstanceUID()), kInstance);
}

TEST(GeneralImageSequenceItems, InstanceItemReads)
{
    struct Case {
        const char* pName;
        ItemSpec item;
        bool bResult;  // both reads
        std::vector<std::string> errors;
        bool bPurpose;
        const char* pSpatial;  // null: absent
    };
    const Elem kYes{0x0028, 0x135A, "CS", {"YES"}};
    const Case cases[] = {
        {"reference only", {UIDs(), {}, false}, true, {}, false, nullptr},
        {"purpose and spatial", {Join(UIDs(), {kYes}), {LocalizerElements()}, true}, true, {}, true, "YES"},
        {"an unknown spatial text is taken", {Join(UIDs(), {{0x0028, 0x135A, "CS", {"MAYBE"}}}), {}, false}, true,
         {}, false, "MAYBE"},
        {"two purposes, the spatial value still read", {Join(UIDs(), {kYes}), {LocalizerElements(),
                                                                                LocalizerElements()}, true},
         false, {kInstancePurposeCount}, false, "YES"},
        {"good purpose, two spatial values",
         {Join(UIDs(), {{0x0028, 0x135A, "CS", {"YES", "NO"}}}), {LocalizerElements()}, true}, false, {kSpatialCount},
         true, nullptr},
        {"spatial without value", {Join(UIDs(), {{0x0028, 0x135A, "CS", {}}}), {}, false}, false, {kSpatialCount},
         false, nullptr},
        {"spatial with one empty value", {Join(UIDs(), {{0x0028, 0x135A, "CS", {""}}}), {}, false}, false,
         {kSpatialEmpty}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        PutItem(manager, c.item);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            InstanceItem item;
            ErrorLog log;
            EXPECT_EQ(bStrict ? item.SetAttributes(manager, log) : item.UpdateAttributes(manager, log), c.bResult);
            EXPECT_EQ(Errors(log), c.errors);
            EXPECT_EQ(item.HasPurposeOfReferenceCodeSequence(), c.bPurpose);
            EXPECT_EQ(item.HasSpatialLocationsPreserved(), c.pSpatial != nullptr);
            if (c.pSpatial) {
                EXPECT_EQ(Text(item.GetSpatialLocationsPreservedAsString()), c.pSpatial);
            }
        }
    }

    // The strict read releases what the lenient one keeps.
    AttributeManager manager;
    PutItem(manager, {UIDs(), {}, false});
    for (bool bStrict : {true, false}) {
        InstanceItem item;
        item.SetSpatialLocationsPreserved(InstanceItem::enumNo);
        item.SetPurposeOfReferenceCodeSequence(PlainCode("121311", "Localizer"));
        ErrorLog log;
        EXPECT_TRUE(bStrict ? item.SetAttributes(manager, log) : item.UpdateAttributes(manager, log));
        EXPECT_EQ(item.HasSpatialLocationsPreserved(), !bStrict);
        EXPECT_EQ(item.HasPurposeOfReferenceCodeSequence(), !bStrict);
    }
}

TEST(GeneralImageSequenceItems, ItemsWrite)
{
    const std::string kUIDs = std::string("(0008,1150) UI ") + kCT + "|(0008,1155) UI " + kInstance;
    struct Case {
        const char* pName;
        bool bImage;  // else an instance item
        ImageSopInstanceReference reference;
        bool bPurpose;
        InstanceItem::SPATIAL_LOCATIONS_PRESERVED nSpatial;
        const char* pReadSpatial;  // a spatial text taken by a read instead (may be invalid)
        bool bResult;
        std::vector<std::string> errors;
        std::string dump;
    };
    const Case cases[] = {
        {"image item, reference only", true, Reference(), false, InstanceItem::enumUnknownSpatialLocationsPreserved,
         nullptr, true, {}, kUIDs},
        {"image item with purpose and frames", true, Reference(kInstance, {2}), true,
         InstanceItem::enumUnknownSpatialLocationsPreserved, nullptr, true, {},
         kUIDs + "|(0008,1160) IS 2|(0040,A170) SQ "},
        {"image item whose reference fails: no purpose", true, Reference("1.2.x"), true,
         InstanceItem::enumUnknownSpatialLocationsPreserved, nullptr, false,
         {"Error: Unable to save Referenced SOP Instance UID in manager [UI (0008, 1155)]"},
         std::string("(0008,1150) UI ") + kCT},
        {"instance item, all values", false, Reference(), true, InstanceItem::enumReorientedOnly, nullptr, true, {},
         kUIDs + "|(0028,135A) CS REORIENTED_ONLY|(0040,A170) SQ "},
        {"instance item, spatial text that fails the CS check", false, Reference(), false,
         InstanceItem::enumUnknownSpatialLocationsPreserved, "maybe", false, {kSpatialInvalid}, kUIDs},
        {"instance item whose reference fails", false, Reference("1.2.x"), true, InstanceItem::enumYes, nullptr, false,
         {"Error: Unable to save Referenced SOP Instance UID in manager [UI (0008, 1155)]"},
         std::string("(0008,1150) UI ") + kCT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ErrorLog log;
        bool bResult = false;
        if (c.bImage) {
            ImageItem item;
            item.SetImageSopInstanceReference(c.reference);
            if (c.bPurpose)
                item.SetPurposeOfReferenceCodeSequence(PlainCode("121311", "Localizer"));
            bResult = item.GetAttributes(manager, log);
        } else {
            InstanceItem item;
            item.SetSopInstanceReference(c.reference);
            if (c.bPurpose)
                item.SetPurposeOfReferenceCodeSequence(Localizer());
            item.SetSpatialLocationsPreserved(c.nSpatial);
            if (c.pReadSpatial) {
                AttributeManager source;
                Fill(source, {ClassUID(), InstanceUID(), {0x0028, 0x135A, "CS", {c.pReadSpatial}}});
                ASSERT_TRUE(item.UpdateAttributes(source, log));
            }
            bResult = item.GetAttributes(manager, log);
        }
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(manager), c.dump);
        if (c.bPurpose && c.bResult) {
            ASSERT_EQ(ItemCount(manager, kPurposeTag), 1u);
            const std::string purpose = Dump(*Item(manager, kPurposeTag, 0));
            EXPECT_NE(purpose.find("(0008,0100) SH 121311"), std::string::npos) << purpose;
        }
    }
}

TEST(GeneralImageSequenceItems, ItemsCheck)
{
    struct Case {
        const char* pName;
        bool bImage;
        CodeSequence* pPurpose;  // null: none
        const char* pSpatial;    // read into an instance item; null: none
        bool bResult;
        std::vector<std::string> errors;
    };
    CodeSequence localizer = Localizer();
    CodeSequence noMeaning = PlainCode("121311", "");
    const Case cases[] = {
        {"image item, no purpose", true, nullptr, nullptr, true, {}},
        {"image item, good purpose", true, &localizer, nullptr, true, {}},
        {"image item, purpose without meaning", true, &noMeaning, nullptr, false,
         {"Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty []" + Path("SQ (0040, A170) -> LO (0008, 0104)")}},
        {"instance item, YES", false, nullptr, "YES", true, {}},
        {"instance item, NO", false, nullptr, "NO", true, {}},
        {"instance item, REORIENTED_ONLY", false, nullptr, "REORIENTED_ONLY", true, {}},
        {"instance item, other text", false, nullptr, "MAYBE", false, {kSpatialInvalid}},
        {"instance item, lower case", false, nullptr, "yes", false, {kSpatialInvalid}},
        {"instance item, group 7201 purpose", false, &localizer, nullptr, true, {}},
        {"instance item, plain purpose without the group's context", false, &noMeaning, nullptr, false,
         {"Error: Context ID must be 7201" + Path("SQ (0040, A170) -> CS (0008, 010F)"),
          "Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty []" +
              Path("SQ (0040, A170) -> LO (0008, 0104)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ErrorLog log;
        bool bResult = false;
        if (c.bImage) {
            ImageItem item;
            item.SetImageSopInstanceReference(Reference());
            if (c.pPurpose)
                item.SetPurposeOfReferenceCodeSequence(*c.pPurpose);
            bResult = item.IsValid(manager, log);
        } else {
            InstanceItem item;
            item.SetSopInstanceReference(Reference());
            if (c.pPurpose)
                item.SetPurposeOfReferenceCodeSequence(*c.pPurpose);
            if (c.pSpatial) {
                AttributeManager source;
                Fill(source, {ClassUID(), InstanceUID(), {0x0028, 0x135A, "CS", {c.pSpatial}}});
                ASSERT_TRUE(item.UpdateAttributes(source, log));
            }
            bResult = item.IsValid(manager, log);
        }
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(GeneralImageSequenceItems, SpatialLocationsPreservedValues)
{
    struct Case {
        int nValue;
        const char* pText;
        bool bValid;
    };
    const Case cases[] = {{0, "", false}, {1, "YES", true}, {2, "NO", true}, {3, "REORIENTED_ONLY", true},
                          {4, "", false}, {-1, "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nValue);
        const auto nValue = static_cast<InstanceItem::SPATIAL_LOCATIONS_PRESERVED>(c.nValue);
        EXPECT_EQ(Text(InstanceItem::SpatialLocationsPreservedToString(nValue)), c.pText);
        EXPECT_EQ(InstanceItem::IsValidSpatialLocationsPreserved(nValue), c.bValid);
        InstanceItem item;
        EXPECT_EQ(item.SetSpatialLocationsPreserved(nValue), c.bValid);
        EXPECT_EQ(item.HasSpatialLocationsPreserved(), c.bValid);
        EXPECT_EQ(item.GetSpatialLocationsPreserved(), c.bValid ? nValue : InstanceItem::enumUnknownSpatialLocationsPreserved);
        if (c.bValid) {
            EXPECT_EQ(InstanceItem::SpatialLocationsPreservedFromString(DcsString(c.pText)), nValue);
        }
    }
    EXPECT_EQ(InstanceItem::SpatialLocationsPreservedFromString(DcsString("yes")),
              InstanceItem::enumUnknownSpatialLocationsPreserved);
    EXPECT_EQ(InstanceItem::SpatialLocationsPreservedFromString(DcsString("YES ")),
              InstanceItem::enumUnknownSpatialLocationsPreserved);
    InstanceItem item;
    item.SetSpatialLocationsPreserved(InstanceItem::enumYes);
    item.DeleteSpatialLocationsPreserved();
    EXPECT_FALSE(item.HasSpatialLocationsPreserved());
    EXPECT_EQ(Text(item.GetSpatialLocationsPreservedAsString()), "");
}

TEST(GeneralImageSequenceItems, CopiesAndComparisons)
{
    ImageItem plain;
    plain.SetImageSopInstanceReference(Reference());
    ImageItem withPurpose = plain;
    withPurpose.SetPurposeOfReferenceCodeSequence(PlainCode("121311", "Localizer"));
    ImageItem otherPurpose = plain;
    otherPurpose.SetPurposeOfReferenceCodeSequence(PlainCode("121312", "Biopsy localizer"));
    ImageItem otherFrames;
    otherFrames.SetImageSopInstanceReference(Reference(kInstance, {1}));

    EXPECT_TRUE(plain != withPurpose);
    EXPECT_FALSE(plain == withPurpose);
    EXPECT_TRUE(withPurpose != otherPurpose);
    EXPECT_TRUE(plain != otherFrames);
    ImageItem copy(withPurpose);
    EXPECT_TRUE(copy == withPurpose);
    copy = plain;  // the target's purpose is released
    EXPECT_TRUE(copy == plain);
    EXPECT_FALSE(copy.HasPurposeOfReferenceCodeSequence());
    copy = otherPurpose;  // copied in
    EXPECT_TRUE(copy == otherPurpose);
    copy.DeletePurposeOfReferenceCodeSequence();
    EXPECT_TRUE(copy == plain);
    EXPECT_TRUE(withPurpose.HasPurposeOfReferenceCodeSequence());  // copies are deep
    copy.FreeMemory();
    EXPECT_TRUE(copy == ImageItem());

    InstanceItem a;
    a.SetSopInstanceReference(Reference());
    InstanceItem b = a;
    EXPECT_TRUE(a == b);
    b.SetSpatialLocationsPreserved(InstanceItem::enumNo);
    EXPECT_TRUE(a != b);
    a.SetSpatialLocationsPreserved(InstanceItem::enumYes);
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
    b.SetPurposeOfReferenceCodeSequence(Localizer());
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
    CodeSequence purpose;
    EXPECT_TRUE(a.GetPurposeOfReferenceCodeSequence(purpose));
    EXPECT_EQ(Text(purpose.GetCodeMeaning()), "Localizer");
    a.FreeMemory();
    EXPECT_TRUE(a == InstanceItem());
    EXPECT_FALSE(a.GetPurposeOfReferenceCodeSequence(purpose));
}

TEST(GeneralImageSequenceItems, SequencesReadAndWrite)
{
    // Three items, the second without its class UID.
    AttributeManager manager;
    PutSequence(manager, kImageSequenceTag,
                {UIDs(), {InstanceUID("1.2.3")}, {ClassUID(), InstanceUID("1.2.4")}});
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindAttribute(kImageSequenceTag, pSequence, false));

    struct Case {
        const char* pName;
        uint32_t nHeld;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        bool bKeepsElements;
    };
    const std::string kStop =
        "Error: Missing required attribute Referenced SOP Class UID" + Path("SQ (0008, 1140) -> UI (0008, 1150)");
    const Case cases[] = {
        {"strict, three held: kept, the walk stops at the second", 3, true, false, {kStop}, true},
        {"strict, two held: replaced", 2, true, false, {kStop}, false},
        {"lenient reads all three", 3, false, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Array1D<ImageItem> items(c.nHeld);
        const ImageItem* pBefore = items.GetBuffer();
        ErrorLog log;
        EXPECT_EQ(GeneralImageModuleSequenceItems::ReadImageSequence(kImageSequence, items, *pSequence, log, c.bStrict),
                  c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        ASSERT_EQ(items.GetSize(), 3u);
        EXPECT_EQ(items.GetBuffer() == pBefore, c.bKeepsElements);
        EXPECT_EQ(Text(items[0].GetImageSopInstanceReference().GetReferencedSopInstanceUID()), kInstance);
        // The strict walk stopped: the third item was not read.
        EXPECT_EQ(Text(items[2].GetImageSopInstanceReference().GetReferencedSopInstanceUID()),
                  c.bStrict ? "" : "1.2.4");
    }

    // An empty sequence reads as no items.
    AttributeSequence empty;
    Array1D<InstanceItem> instances(2);
    ErrorLog log;
    EXPECT_TRUE(GeneralImageModuleSequenceItems::ReadReferencedInstanceSequence(kInstanceSequence, instances, empty,
                                                                                 log, true));
    EXPECT_EQ(instances.GetSize(), 0u);

    // Writing: one item per element; an element that fails ends the write.
    Array1D<ImageItem> items(3);
    items[0].SetImageSopInstanceReference(Reference("1.1"));
    items[0].SetPurposeOfReferenceCodeSequence(PlainCode("121311", "Localizer"));
    items[1].SetImageSopInstanceReference(Reference("1.2.x"));
    items[2].SetImageSopInstanceReference(Reference("1.3"));
    AttributeManager target;
    PutSequence(target, kImageSequenceTag, {{}, {}, {}, {}, {}});
    EXPECT_FALSE(GeneralImageModuleSequenceItems::WriteImageSequence(kImageSequence, items, target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Unable to save Referenced SOP Instance UID in manager" +
                                                    Path("SQ (0008, 1140) -> UI (0008, 1155)")});
    ASSERT_EQ(ItemCount(target, kImageSequenceTag), 3u);
    EXPECT_EQ(ItemCount(*Item(target, kImageSequenceTag, 0), kPurposeTag), 1u);
    EXPECT_EQ(Dump(*Item(target, kImageSequenceTag, 2)), "");

    // The good items read back equal.
    items[1].SetImageSopInstanceReference(Reference("1.2"));
    ErrorLog writeLog;
    ASSERT_TRUE(GeneralImageModuleSequenceItems::WriteImageSequence(kImageSequence, items, target, writeLog));
    ASSERT_TRUE(target.FindAttribute(kImageSequenceTag, pSequence, false));
    Array1D<ImageItem> back;
    EXPECT_TRUE(GeneralImageModuleSequenceItems::ReadImageSequence(kImageSequence, back, *pSequence, writeLog, true));
    EXPECT_TRUE(back == items);
    EXPECT_EQ(writeLog.NumErrors(), 0);

    Array1D<InstanceItem> refs(1);
    refs[0].SetSopInstanceReference(Reference());
    refs[0].SetSpatialLocationsPreserved(InstanceItem::enumNo);
    AttributeManager instanceTarget;
    ASSERT_TRUE(GeneralImageModuleSequenceItems::WriteReferencedInstanceSequence(kInstanceSequence, refs,
                                                                                  instanceTarget, writeLog));
    ASSERT_EQ(ItemCount(instanceTarget, Tag(0x0008, 0x114A)), 1u);
    EXPECT_EQ(Dump(*Item(instanceTarget, Tag(0x0008, 0x114A), 0)),
              std::string("(0008,1150) UI ") + kCT + "|(0008,1155) UI " + kInstance + "|(0028,135A) CS NO");

    // A tag held by another class: false, nothing logged.
    AttributeManager blocked;
    Fill(blocked, {{0x0008, 0x1140, "UI", {"1.2"}}});
    EXPECT_FALSE(GeneralImageModuleSequenceItems::WriteImageSequence(kImageSequence, items, blocked, writeLog));
    EXPECT_EQ(writeLog.NumErrors(), 0);
    // No elements: a sequence without items.
    Array1D<ImageItem> none;
    AttributeManager emptyTarget;
    EXPECT_TRUE(GeneralImageModuleSequenceItems::WriteImageSequence(kImageSequence, none, emptyTarget, writeLog));
    EXPECT_EQ(ItemCount(emptyTarget, kImageSequenceTag), 0u);
}

}  // namespace general_image_module_sequence_items_test
