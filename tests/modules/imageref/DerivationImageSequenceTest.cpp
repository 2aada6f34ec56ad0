// DerivationImageSequence: the Derivation Image Sequence of a functional-group item and
// its items (description, derivation codes of group 7203 and source images), read
// strictly and leniently, written, checked, copied and compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageRefTestUtil.h"
#include "core/ErrorLog.h"
#include "modules/DerivationImageSequence.h"

namespace derivation_image_sequence_test {

using namespace ZORVA;
using namespace ImageRefTest;
using ModulesTest::Dump;
using ModulesTest::Errors;
using ModulesTest::Fill;
using ModulesTest::Text;

namespace {

typedef DerivationImageSequence::DerivationImageMacro Macro;
typedef ReferencedImageSequence::ReferencedImageMacro Source;

const Tag kSequenceTag(0x0008, 0x9124);
const Tag kCodeTag(0x0008, 0x9215);
const Tag kSourceTag(0x0008, 0x2112);
const Tag kPurposeTag(0x0040, 0xA170);
const std::string kItemPath = "SQ (0008, 9124)";

// One derivation item of a data set.
struct ItemSpec {
    std::vector<Elem> elements;                  // the description, for example
    int nCodes = 1;                              // items of (0008,9215); -1: absent
    std::vector<const char*> sources = {"1.1"};  // instances of the source items
    bool bSources = true;                        // (0008,2112) present
    bool bSourcePurpose = true;                  // each source item has its purpose
};

void PutDerivations(AttributeManager& group, const std::vector<ItemSpec>* pItems)
{
    if (!pItems)
        return;
    AttributeSequence* pSequence = PutSequence(group, kSequenceTag, std::vector<std::vector<Elem>>(pItems->size()));
    for (size_t i = 0; i < pItems->size(); ++i) {
        const ItemSpec& spec = (*pItems)[i];
        AttributeManager& item = *(*pSequence)[i];
        Fill(item, spec.elements);
        if (spec.nCodes >= 0)
            PutSequence(item, kCodeTag, std::vector<std::vector<Elem>>(spec.nCodes, LossyElements()));
        if (!spec.bSources)
            continue;
        std::vector<std::vector<Elem>> sources;
        for (const char* pInstance : spec.sources)
            sources.push_back({ClassUID(), InstanceUID(pInstance)});
        AttributeSequence* pSources = PutSequence(item, kSourceTag, sources);
        if (spec.bSourcePurpose)
            for (size_t j = 0; j < sources.size(); ++j)
                PutSequence(*(*pSources)[j], kPurposeTag, {LocalizerElements()});
    }
}

Source SourceImage(const char* pInstance, const std::vector<int>& frames = {})
{
    Source source;
    source.SetSopInstanceReference(Reference(pInstance, frames));
    source.SetPurposeOfReference(Localizer());
    return source;
}

Macro Derived(const char* pDescription, int nCodes, const std::vector<const char*>& sources)
{
    Macro item;
    item.SetDerivationDescription(DcsShortText(pDescription));
    for (int i = 0; i < nCodes; ++i)
        item.GetDerivationCodes().Add(Derivation(i == 0 ? PurposeOfReferenceImageDerivation::enumLossyCompression
                                                        : PurposeOfReferenceImageDerivation::enumSmoothing));
    for (const char* pInstance : sources)
        item.GetSourceImages().Add(SourceImage(pInstance));
    return item;
}

// "description|codes|sources" of every item.
std::vector<std::string> Describe(const DerivationImageSequence& sequence)
{
    std::vector<std::string> lines;
    const Array1D<Macro>& items = sequence.GetDerivationImages();
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        std::string line = Text(items[i].GetDerivationDescription()) + "|";
        for (uint32_t j = 0; j < items[i].GetDerivationCodes().GetSize(); ++j)
            line += Text(items[i].GetDerivationCodes()[j].GetCodeValue()) + ",";
        line += "|";
        for (uint32_t j = 0; j < items[i].GetSourceImages().GetSize(); ++j)
            line += Text(items[i].GetSourceImages()[j].GetSopInstanceReference().GetReferencedSopInstanceUID()) + ",";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(DerivationImageSequence, ReadsStrictlyAndLeniently)
{
    const std::vector<ItemSpec> kNone;
    ItemSpec full;
    full.elements = {{0x0008, 0x2111, "ST", {"smoothed"}}};
    full.nCodes = 2;
    full.sources = {"1.1", "1.2"};
    const std::vector<ItemSpec> kFull = {full};
    ItemSpec noSources;
    noSources.bSources = false;
    const std::vector<ItemSpec> kNoSources = {noSources};
    ItemSpec emptySources;
    emptySources.sources = {};
    const std::vector<ItemSpec> kEmptySources = {emptySources};
    ItemSpec emptyCodes;
    emptyCodes.nCodes = 0;
    const std::vector<ItemSpec> kEmptyCodes = {emptyCodes};
    ItemSpec noCodes;
    noCodes.nCodes = -1;
    const std::vector<ItemSpec> kNoCodes = {noCodes};
    ItemSpec twoDescriptions;
    twoDescriptions.elements = {{0x0008, 0x2111, "ST", {"a", "b"}}};
    const std::vector<ItemSpec> kTwoDescriptions = {twoDescriptions};
    ItemSpec sourceWithoutPurpose;
    sourceWithoutPurpose.bSourcePurpose = false;
    const std::vector<ItemSpec> kSourceWithoutPurpose = {sourceWithoutPurpose};
    const std::vector<ItemSpec> kTwoItems = {full, noSources};

    const std::string kMissingSources =
        "Error: Missing required attribute Source Code Sequence" + Path(kItemPath + " -> SQ (0008, 2112)");
    const std::string kMissingCodes =
        "Error: Missing required attribute Derivation Code Sequence" + Path(kItemPath + " -> SQ (0008, 9215)");
    struct Case {
        const char* pName;
        const std::vector<ItemSpec>* pItems;  // null: no sequence
        bool bStrictResult, bLenientResult;
        std::vector<std::string> strictErrors, lenientErrors;
        std::vector<std::string> strictItems, lenientItems;  // the lenient read starts from one held item
    };
    const std::string kHeld = "held|113040,|9.9,";
    const Case cases[] = {
        {"no sequence", nullptr, false, true,
         {"Error: Missing required attribute Derivation Image Sequence [SQ (0008, 9124)]"}, {}, {}, {kHeld}},
        {"sequence without items", &kNone, true, true, {}, {}, {}, {kHeld}},
        {"full item", &kFull, true, true, {}, {}, {"smoothed|113040,113040,|1.1,1.2,"},
         {"smoothed|113040,113040,|1.1,1.2,"}},
        {"item without source sequence", &kNoSources, false, true, {kMissingSources}, {kMissingSources},
         {"|113040,|"}, {"held|113040,|9.9,"}},
        {"source sequence without items", &kEmptySources, true, true, {}, {}, {"|113040,|"}, {"held|113040,|9.9,"}},
        {"code sequence without items", &kEmptyCodes, false, false,
         {"Error: Derivation Code Sequence must have at least 1 item" + Path(kItemPath + " -> SQ (0008, 9215)")},
         {"Error: Derivation Code Sequence must have at least 1 item" + Path(kItemPath + " -> SQ (0008, 9215)")},
         {"||1.1,"}, {"held|113040,|1.1,"}},
        {"item without code sequence", &kNoCodes, false, true, {kMissingCodes}, {kMissingCodes}, {"||1.1,"},
         {"held|113040,|1.1,"}},
        {"description with two values", &kTwoDescriptions, true, true,
         {"Error: Derivation Description must have 1 value" + Path(kItemPath + " -> ST (0008, 2111)")},
         {"Error: Derivation Description must have 1 value" + Path(kItemPath + " -> ST (0008, 2111)")},
         {"|113040,|1.1,"}, {"held|113040,|1.1,"}},
        {"source item without purpose", &kSourceWithoutPurpose, false, true,
         {"Error: Missing required attribute Purpose of Reference Code Sequence" +
          Path(kItemPath + " -> SQ (0008, 2112) -> SQ (0040, A170)")},
         {}, {"|113040,|1.1,"}, {"held|113040,|1.1,"}},
        {"every item is read after a failed one", &kTwoItems, false, true, {kMissingSources}, {kMissingSources},
         {"smoothed|113040,113040,|1.1,1.2,", "|113040,|"}, {"smoothed|113040,113040,|1.1,1.2,", "|113040,|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager group;
        PutDerivations(group, c.pItems);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            DerivationImageSequence sequence;
            Macro held = Derived("held", 1, {"9.9"});
            sequence.GetDerivationImages().Add(held);
            ErrorLog log;
            EXPECT_EQ(bStrict ? sequence.SetAttributes(group, log) : sequence.UpdateAttributes(group, log),
                      bStrict ? c.bStrictResult : c.bLenientResult);
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            EXPECT_EQ(Describe(sequence), bStrict ? c.strictItems : c.lenientItems);
        }
    }
}

TEST(DerivationImageSequence, Writes)
{
    struct Case {
        const char* pName;
        std::vector<Macro> items;
        std::vector<Elem> before;
        bool bResult;
        std::vector<std::string> errors;
        uint64_t nItems;               // items of (0008,9124); ~0: none
        std::string firstItem;         // dump of the first item
        uint64_t nCodes, nSources;     // items of its code and source sequences; ~0: none
    };
    const uint64_t kAbsent = ~uint64_t(0);
    const std::string kLong(1100, 'x');
    const Case cases[] = {
        {"no items", {}, {}, true, {}, 0, "", kAbsent, kAbsent},
        {"an empty item: only an empty source sequence", {Macro()}, {}, true, {}, 1, "(0008,2112) SQ ", kAbsent, 0},
        {"two codes and one source", {Derived("smoothed", 2, {"1.1"})}, {}, true, {}, 1,
         "(0008,2111) ST smoothed|(0008,2112) SQ |(0008,9215) SQ ", 2, 1},
        {"a description longer than ST allows is written unchanged", {Derived(kLong.c_str(), 1, {})}, {}, true, {}, 1,
         "(0008,2111) ST " + kLong + "|(0008,2112) SQ |(0008,9215) SQ ", 1, 0},
        {"sequence tag held by another class", {Macro()}, {{0x0008, 0x9124, "UI", {"1.2"}}}, false,
         {"Error: Unable to save Derivation Image Sequence to manager [SQ (0008, 9124)]"}, kAbsent, "", kAbsent,
         kAbsent},
        {"no items leave a held sequence as it is", {}, {}, true, {}, 0, "", kAbsent, kAbsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DerivationImageSequence sequence;
        for (const Macro& item : c.items)
            sequence.GetDerivationImages().Add(item);
        AttributeManager group;
        Fill(group, c.before);
        ErrorLog log;
        EXPECT_EQ(sequence.GetAttributes(group, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(ItemCount(group, kSequenceTag), c.nItems);
        if (c.nItems == 0 || c.nItems == kAbsent)
            continue;
        AttributeManager& item = *Item(group, kSequenceTag, 0);
        EXPECT_EQ(Dump(item), c.firstItem);
        EXPECT_EQ(ItemCount(item, kCodeTag), c.nCodes);
        EXPECT_EQ(ItemCount(item, kSourceTag), c.nSources);
        if (c.nSources != kAbsent && c.nSources > 0) {
            EXPECT_EQ(ItemCount(*Item(item, kSourceTag, 0), kPurposeTag), 1u);
        }
    }

    // A sequence already holding items is left as it is when there are none to write.
    AttributeManager held;
    PutSequence(held, kSequenceTag, {{}, {}});
    ErrorLog log;
    EXPECT_TRUE(DerivationImageSequence().GetAttributes(held, log));
    EXPECT_EQ(ItemCount(held, kSequenceTag), 2u);

    // The empty item written fails the check and the strict read.
    DerivationImageSequence empty;
    empty.GetDerivationImages().Add(Macro());
    AttributeManager group;
    ASSERT_TRUE(empty.GetAttributes(group, log));
    EXPECT_FALSE(empty.IsValid(group, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Derivation Code Sequence must have 1 or more items" +
                                                    Path(kItemPath + " -> SQ (0008, 9215)")});
    DerivationImageSequence back;
    ErrorLog readLog;
    EXPECT_FALSE(back.SetAttributes(group, readLog));
    EXPECT_EQ(Errors(readLog), std::vector<std::string>{"Error: Missing required attribute Derivation Code Sequence" +
                                                        Path(kItemPath + " -> SQ (0008, 9215)")});

    // A full item reads back equal.
    DerivationImageSequence full;
    full.GetDerivationImages().Add(Derived("smoothed", 2, {"1.1", "1.2"}));
    full.GetDerivationImages().Add(Derived("", 1, {}));
    AttributeManager fullGroup;
    ErrorLog fullLog;
    ASSERT_TRUE(full.GetAttributes(fullGroup, fullLog));
    DerivationImageSequence fullBack;
    EXPECT_TRUE(fullBack.SetAttributes(fullGroup, fullLog));
    EXPECT_TRUE(fullBack == full);
    EXPECT_EQ(fullLog.NumErrors(), 0);
}

TEST(DerivationImageSequence, ChecksEveryItem)
{
    const std::string kLong(1025, 'x');
    Macro longDescription = Derived(kLong.c_str(), 1, {});
    Macro wrongContext = Derived("", 1, {});
    wrongContext.GetDerivationCodes()[0].SetContextID(DcsCodeString("7201"));
    Macro noCodes = Derived("", 0, {"1.1"});
    Macro frames = Derived("", 1, {});
    frames.GetSourceImages().Add(SourceImage("1.4", {2}));
    struct Case {
        const char* pName;
        std::vector<Macro> items;
        std::vector<Elem> data;
        bool bResult;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no items", {}, {}, true, {}},
        {"good item", {Derived("smoothed", 2, {"1.1"})}, {}, true, {}},
        {"description too long", {longDescription}, {}, false,
         {"Error: Derivation Description is invalid" + Path(kItemPath + " -> ST (0008, 2111)")}},
        {"code of another context", {wrongContext}, {}, false,
         {"Error: Context ID must be 7203" + Path(kItemPath + " -> SQ (0008, 9215) -> CS (0008, 010F)")}},
        {"no codes", {noCodes}, {}, false,
         {"Error: Derivation Code Sequence must have 1 or more items" + Path(kItemPath + " -> SQ (0008, 9215)")}},
        {"source frames without a frame count", {frames}, {}, false,
         {"Error: Referenced Frame Numbers requires a volume of more than 1 frame" +
          Path(kItemPath + " -> SQ (0008, 2112) -> IS (0008, 1160)")}},
        {"source frames on a volume", {frames}, {{0x0028, 0x0008, "US", {"3"}}}, true, {}},
        {"every item is checked", {noCodes, longDescription}, {}, false,
         {"Error: Derivation Code Sequence must have 1 or more items" + Path(kItemPath + " -> SQ (0008, 9215)"),
          "Error: Derivation Description is invalid" + Path(kItemPath + " -> ST (0008, 2111)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DerivationImageSequence sequence;
        for (const Macro& item : c.items)
            sequence.GetDerivationImages().Add(item);
        AttributeManager manager;
        Fill(manager, c.data);
        ErrorLog log;
        EXPECT_EQ(sequence.IsValid(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(DerivationImageSequence, CopiesAndComparisons)
{
    const Macro base = Derived("smoothed", 2, {"1.1"});
    struct Case {
        const char* pName;
        Macro other;
        bool bEqual;
    };
    Macro otherSourcePurpose = base;
    PurposeOfReferenceReferencedImage biopsy;
    biopsy.SetPurpose(PurposeOfReferenceReferencedImage::enumBiopsyLocalizer);
    otherSourcePurpose.GetSourceImages()[0].SetPurposeOfReference(biopsy);
    const Case cases[] = {
        {"same", Derived("smoothed", 2, {"1.1"}), true},
        {"description", Derived("Smoothed", 2, {"1.1"}), false},
        {"fewer codes", Derived("smoothed", 1, {"1.1"}), false},
        {"more sources", Derived("smoothed", 2, {"1.1", "1.2"}), false},
        {"other source", Derived("smoothed", 2, {"1.3"}), false},
        {"other source purpose", otherSourcePurpose, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(base == c.other, c.bEqual);
        EXPECT_EQ(base != c.other, !c.bEqual);
        DerivationImageSequence a, b;
        a.GetDerivationImages().Add(base);
        b.GetDerivationImages().Add(c.other);
        EXPECT_EQ(a == b, c.bEqual);
        DerivationImageSequence copy(b);
        EXPECT_TRUE(copy == b);
        copy = a;
        EXPECT_TRUE(copy == a);
    }

    // Copies are deep.
    Macro copy = base;
    copy.GetSourceImages()[0].GetSopInstanceReference().SetReferencedSopInstanceUID(DcsUniqueIdentifier("5.5"));
    copy.GetDerivationCodes()[0].SetCodeValue(DcsShortString("1"));
    EXPECT_TRUE(copy != base);
    EXPECT_EQ(Text(base.GetDerivationCodes()[0].GetCodeValue()), "113040");

    // The codes as plain coded entries, equal in value.
    Array1D<CodeSequence> codes(5);
    EXPECT_TRUE(base.GetDerivationCodes(codes));
    ASSERT_EQ(codes.GetSize(), 2u);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(codes[i] == base.GetDerivationCodes()[i]);
    EXPECT_EQ(Text(codes[1].GetCodeMeaning()), "Smoothing");

    Array1D<Source> sources;
    EXPECT_TRUE(base.GetSourceImages(sources));
    EXPECT_EQ(sources.GetSize(), 1u);
    Macro freed = base;
    freed.FreeMemory();
    EXPECT_TRUE(freed == Macro());
    DerivationImageSequence sequence;
    Array1D<Macro> items(2);
    EXPECT_TRUE(sequence.SetDerivationImages(items));
    EXPECT_EQ(sequence.GetDerivationImages().GetSize(), 2u);
    sequence.FreeMemory();
    EXPECT_EQ(sequence.GetDerivationImages().GetSize(), 0u);
}

}  // namespace derivation_image_sequence_test
