// SopCommonModule::OriginalAttribute: reads, the write, the check, value semantics, and
// the modified attributes with their single ownership.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SopCommonTestUtil.h"
#include "modules/SopCommonModule.h"

using namespace ZORVA;
using namespace SopCommonTest;

namespace {

typedef SopCommonModule::OriginalAttribute Original;
typedef Original::ModifiedAttributeEntry Entry;

// A complete item: two previous values, one of them inside a nested sequence.
void PutOriginalItem(AttributeManager& item)
{
    Put(item, 0x0400, 0x0564, AttributeString::enumCS, {"SCANNER"});
    Put(item, 0x0400, 0x0562, AttributeString::enumDT, {"20240702081500"});
    Put(item, 0x0400, 0x0563, AttributeString::enumLO, {"Zorva Fixer"});
    Put(item, 0x0400, 0x0565, AttributeString::enumCS, {"CORRECT"});
    AttributeSequence* pModified = PutSequence(item, 0x0400, 0x0550, 1);
    Put(*(*pModified)[0], 0x0008, 0x0070, AttributeString::enumLO, {"Old Maker"});
    AttributeSequence* pNested = PutSequence(*(*pModified)[0], 0x0018, 0xA001, 1);
    Put(*(*pNested)[0], 0x0008, 0x1010, AttributeString::enumSH, {"OLD-ID"});
}

std::string Describe(const Original& o)
{
    std::string s = "src=" + Text(o.GetSourceOfPreviousValues()) + " when=" +
                    DateTimeText(o.GetAttributeModificationDateTime()) + " by=" + Text(o.GetModifyingSystem()) +
                    " why=" + std::to_string(o.GetAttributeModificationReason()) + " modified=";
    AttributeSequence copy(o.GetModifiedAttributesSequence());
    s += std::to_string(copy.GetNumberOfItems()) + ":";
    if (copy.GetNumberOfItems())
        s += Dump(*copy[0]);
    return s;
}

const char* const kFull = "src=SCANNER when=20240702081500 by=Zorva Fixer why=2 modified=1:0008,0070 LO=Old Maker | "
                          "0018,A001 SQ[0008,1010 SH=OLD-ID]";

Original FullItem()
{
    AttributeManager item;
    PutOriginalItem(item);
    Original original;
    ErrorLog log;
    EXPECT_TRUE(original.SetAttributes(item, log)) << ::testing::PrintToString(Errors(log));
    return original;
}

// "path>(gggg,eeee)=value" per entry.
std::string DescribeEntries(const Array1D<Entry>& entries)
{
    std::string s;
    for (uint32_t i = 0; i < entries.GetSize(); ++i) {
        s += i ? " " : "";
        for (uint32_t p = 0; p < entries[i].path.GetSize(); ++p) {
            char tag[16];
            std::snprintf(tag, sizeof(tag), "%.4X,%.4X>", unsigned(entries[i].path[p].GetGroup()),
                          unsigned(entries[i].path[p].GetElement()));
            s += tag;
        }
        char tag[16];
        std::snprintf(tag, sizeof(tag), "%.4X,%.4X", unsigned(entries[i].attribute->GetTag().GetGroup()),
                      unsigned(entries[i].attribute->GetTag().GetElement()));
        s += tag;
        if (auto* pString = dynamic_cast<const AttributeString*>(entries[i].attribute))
            s += "=" + Text(*(*pString)[0]);
    }
    return s;
}

Array1D<Tag> PathOf(const std::vector<Tag>& tags)
{
    Array1D<Tag> path;
    for (const Tag& tag : tags)
        path.Add(tag);
    return path;
}

AttributeString Text(uint16_t nGroup, uint16_t nElement, const char* pValue)
{
    AttributeString attribute;
    attribute.SetTag(Tag(nGroup, nElement));
    attribute.SetValue(DcsLongString(pValue));
    return attribute;
}

}  // namespace

// ---- Reading, writing, checking ------------------------------------------------------

TEST(OriginalAttribute, ReadTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> change;
        bool bStrict;
        std::vector<std::string> strictErrors;
        const char* pAfter;  // after either read, which start from an item holding kBefore
        std::vector<std::string> lenientErrors = {};
    };
    const char* const kBefore = "src=OLD when=20200101000000 by=Before why=1 modified=1:";
    const Case cases[] = {
        {"complete item", [](AttributeManager&) {}, true, {}, kFull},
        {"no Modified Attributes Sequence",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0400, 0x0550)); }, false,
         {"Error: Modified Attributes Sequence required attribute not found [SQ (0400, 0550)]"},
         "src=SCANNER when=20240702081500 by=Zorva Fixer why=2 modified=1:"},
        {"reason that is no term keeps the reason",
         [](AttributeManager& m) { Put(m, 0x0400, 0x0565, AttributeString::enumCS, {"AMENDED"}); }, true, {},
         "why=1"},
        // Lower case is no CS text: the value's own check reports it before the terms are looked at.
        {"reason in lower case keeps the reason",
         [](AttributeManager& m) { Put(m, 0x0400, 0x0565, AttributeString::enumCS, {"correct"}); }, false,
         {"Error: Attribute Modification Reason IsValid Failed [CS (0400, 0565)]"}, "why=1",
         {"Error: Attribute Modification Reason IsValid Failed [CS (0400, 0565)]"}},
        {"source with two values is not read",
         [](AttributeManager& m) { Put(m, 0x0400, 0x0564, AttributeString::enumCS, {"A", "B"}); }, true, {},
         "src=OLD when"},
        {"source absent",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0400, 0x0564)); }, false,
         {"Error: Source of Previous Values attribute was not found [CS (0400, 0564)]"}, "src=OLD when"},
        {"modifying system absent",
         [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0400, 0x0563)); }, false,
         {"Error: Modifying System required attribute not found [LO (0400, 0563)]"}, "by=Before"},
        {"reason COERCE", [](AttributeManager& m) { Put(m, 0x0400, 0x0565, AttributeString::enumCS, {"COERCE"}); },
         true, {}, "why=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        PutOriginalItem(item);
        c.change(item);
        for (const bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            Original original;
            original.SetSourceOfPreviousValues(DcsCodeString("OLD"));
            DcsDateTime before;
            before.Set(DcsString("20200101000000"));
            original.SetAttributeModificationDateTime(before);
            original.SetModifyingSystem(DcsLongString("Before"));
            original.SetAttributeModificationReason(Original::enumCoerce);
            ASSERT_EQ(Describe(original), kBefore);
            ErrorLog log;
            const bool bResult = bStrict ? original.SetAttributes(item, log) : original.UpdateAttributes(item, log);
            EXPECT_EQ(bResult, bStrict ? c.bStrict : c.lenientErrors.empty());
            EXPECT_EQ(Errors(log), bStrict ? c.strictErrors : c.lenientErrors);
            const std::string after = Describe(original);
            EXPECT_NE(after.find(c.pAfter), std::string::npos) << after;
        }
    }
}

TEST(OriginalAttribute, WriteAndCheck)
{
    struct Case {
        const char* pName;
        std::function<void(Original&)> change;
        const char* pDump;
        std::vector<std::string> checkErrors;
        std::vector<std::string> writeErrors = {};
    };
    const Case cases[] = {
        {"complete item", [](Original&) {},
         "0400,0550 SQ[0008,0070 LO=Old Maker | 0018,A001 SQ[0008,1010 SH=OLD-ID]] | 0400,0562 DT=20240702081500 | "
         "0400,0563 LO=Zorva Fixer | 0400,0564 CS=SCANNER | 0400,0565 CS=CORRECT",
         {}},
        {"fresh item: empty values written, three check errors", [](Original& o) { o = Original(); },
         "0400,0550 SQ[] | 0400,0562 = | 0400,0563 LO= | 0400,0564 CS= | 0400,0565 CS=",
         {"Error: Mandatory attribute(Type=1): Attribute Modification DateTime is not valid. Value= [DT (0400, 0562)]",
          "Error: Mandatory attribute(Type=1): Modifying System is not valid. Value= [LO (0400, 0563)]",
          "Error: Mandatory attribute(Type=1): Attribute Modification Reason is not valid. Value= [CS (0400, 0565)]"},
         // an unset date-time has no text to write
         {"Error: SetAttributeValue failed to find or create Attribute Modification DateTime [DT (0400, 0562)]"}},
        {"unknown reason is written empty",
         [](Original& o) { EXPECT_TRUE(o.SetAttributeModificationReason(static_cast<Original::MODIFICATION_REASON>(7))); },
         nullptr,
         {"Error: Mandatory attribute(Type=1): Attribute Modification Reason is not valid. Value= [CS (0400, 0565)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Original original = FullItem();
        c.change(original);
        AttributeManager item;
        ErrorLog log;
        EXPECT_EQ(original.GetAttributes(item, log), c.writeErrors.empty());
        EXPECT_EQ(Errors(log), c.writeErrors);
        const std::string dump = Dump(item);
        if (c.pDump) {
            EXPECT_EQ(dump, c.pDump);
        }
        if (original.GetAttributeModificationReason() > 2) {  // written as the empty text
            EXPECT_EQ(dump.substr(dump.rfind('|')), "| 0400,0565 CS=");
        }

        AttributeManager manager;
        ErrorLog checkLog;
        EXPECT_EQ(original.IsValid(manager, checkLog), c.checkErrors.empty());
        EXPECT_EQ(Errors(checkLog), c.checkErrors);
        EXPECT_EQ(original.IsValid(), c.checkErrors.empty());
        EXPECT_EQ(checkLog.GetPathDepth(), 0u);

        // What was written reads back equal.
        Original read;
        ErrorLog readLog;
        read.UpdateAttributes(item, readLog);
        if (original.GetAttributeModificationReason() <= 2) {
            EXPECT_TRUE(read == original) << Describe(read) << "\n" << Describe(original);
        }
    }
}

TEST(OriginalAttribute, AccessorsAndValueSemantics)
{
    Original original = FullItem();
    EXPECT_EQ(Text(original.GetAttributeModificationReasonAsText()), "CORRECT");
    EXPECT_FALSE(original.SetSourceOfPreviousValues(DcsCodeString("lower case")));
    EXPECT_FALSE(original.SetModifyingSystem(DcsLongString(std::string(65, 's').c_str())));
    EXPECT_EQ(Describe(original), kFull);
    original.SetAttributeModificationReason(Original::enumCoerce);
    EXPECT_EQ(Text(original.GetAttributeModificationReasonAsText()), "COERCE");
    original.SetAttributeModificationReason(static_cast<Original::MODIFICATION_REASON>(9));
    EXPECT_EQ(Text(original.GetAttributeModificationReasonAsText()), "");

    const Original source = FullItem();
    Original copy(source);
    EXPECT_TRUE(copy == source);
    const std::vector<std::pair<const char*, std::function<void(Original&)>>> changes = {
        {"source", [](Original& o) { o.SetSourceOfPreviousValues(DcsCodeString("OTHER")); }},
        {"system", [](Original& o) { o.SetModifyingSystem(DcsLongString("zorva fixer")); }},
        {"reason", [](Original& o) { o.SetAttributeModificationReason(Original::enumCoerce); }},
        {"modified value", [](Original& o) {
             AttributeString changed = Text(0x0008, 0x0070, "New Maker");
             EXPECT_TRUE(o.AddModifiedAttribute(Array1D<Tag>(), changed));
         }},
        {"no modified attributes", [](Original& o) { o.DeleteModifiedAttributes(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        Original changed(source);
        change.second(changed);
        EXPECT_TRUE(changed != source);
        changed = source;
        EXPECT_TRUE(changed == source);
    }
    EXPECT_EQ(Describe(source), kFull);
}

// ---- Modified attributes -------------------------------------------------------------

TEST(OriginalAttribute, ModifiedAttributesFlattenAndRebuild)
{
    const Original source = FullItem();
    Array1D<Entry> entries;
    EXPECT_TRUE(source.GetModifiedAttributes(entries));
    EXPECT_EQ(DescribeEntries(entries), "0008,0070=Old Maker 0018,A001>0008,1010=OLD-ID");

    // Entries are appended to what the list holds.
    EXPECT_TRUE(source.GetModifiedAttributes(entries));
    EXPECT_EQ(entries.GetSize(), 4u);

    // Rebuilding from the entries gives the same modified attributes.
    Original rebuilt;
    EXPECT_TRUE(rebuilt.SetModifiedAttributes(entries));
    Array1D<Entry> again;
    EXPECT_TRUE(rebuilt.GetModifiedAttributes(again));
    EXPECT_EQ(DescribeEntries(again), "0008,0070=Old Maker 0018,A001>0008,1010=OLD-ID");

    // Entries that point into the item itself can be handed back.
    Original self = FullItem();
    Array1D<Entry> own;
    ASSERT_TRUE(self.GetModifiedAttributes(own));
    EXPECT_TRUE(self.SetModifiedAttributes(own));
    EXPECT_EQ(Describe(self), kFull);

    // Further items of a nested sequence come back under the same path and join item 0.
    AttributeManager item;
    PutOriginalItem(item);
    AttributeSequence* pModified = nullptr;
    ASSERT_TRUE(item.FindAttribute(Tag(0x0400, 0x0550), pModified));
    AttributeSequence* pNested = nullptr;
    ASSERT_TRUE((*pModified)[0]->FindAttribute(Tag(0x0018, 0xA001), pNested));
    pNested->AppendItem((*pModified)[0]);
    Put(*(*pNested)[1], 0x0008, 0x0070, AttributeString::enumLO, {"Second"});
    Original twoItems;
    ErrorLog log;
    ASSERT_TRUE(twoItems.SetAttributes(item, log));
    Array1D<Entry> flat;
    EXPECT_TRUE(twoItems.GetModifiedAttributes(flat));
    EXPECT_EQ(DescribeEntries(flat), "0008,0070=Old Maker 0018,A001>0008,1010=OLD-ID 0018,A001>0008,0070=Second");
    Original joined;
    EXPECT_TRUE(joined.SetModifiedAttributes(flat));
    EXPECT_EQ(Describe(joined).substr(Describe(joined).find("modified=")),
              "modified=1:0008,0070 LO=Old Maker | 0018,A001 SQ[0008,0070 LO=Second | 0008,1010 SH=OLD-ID]");
}

TEST(OriginalAttribute, ModifiedAttributeFailures)
{
    // A nested sequence without items is left out of the flattened view.
    Original original;
    AttributeSequence empty;
    empty.SetTag(Tag(0x0018, 0xA001));
    EXPECT_TRUE(original.AddModifiedAttribute(Array1D<Tag>(), empty));
    EXPECT_TRUE(original.AddModifiedAttribute(Array1D<Tag>(), Text(0x0008, 0x0070, "Kept")));
    Array1D<Entry> entries;
    EXPECT_FALSE(original.GetModifiedAttributes(entries));
    EXPECT_EQ(DescribeEntries(entries), "0008,0070=Kept");

    // A path through an attribute that is not a sequence fails at that step.
    EXPECT_FALSE(original.AddModifiedAttribute(PathOf({Tag(0x0008, 0x0070)}), Text(0x0008, 0x1010, "X")));
    // An attribute without VR is refused.
    AttributeString noVR;
    noVR.SetTag(Tag(0x0008, 0x1010));
    EXPECT_FALSE(original.AddModifiedAttribute(Array1D<Tag>(), noVR));

    // SetModifiedAttributes tries every entry and reports whether all were added.
    Array1D<Entry> mixed;
    AttributeString good = Text(0x0008, 0x0080, "Gate");
    Entry bad;
    bad.path = PathOf({Tag(0x0008, 0x0080)});  // names the string added by the first entry
    bad.attribute = &good;
    Entry fine;
    fine.attribute = &good;
    mixed.Add(fine);
    mixed.Add(bad);
    mixed.Add(fine);
    EXPECT_FALSE(original.SetModifiedAttributes(mixed));
    Array1D<Entry> after;
    EXPECT_TRUE(original.GetModifiedAttributes(after));
    EXPECT_EQ(DescribeEntries(after), "0008,0080=Gate");

    // Without any item there is nothing to flatten.
    original.DeleteModifiedAttributes();
    Array1D<Entry> none;
    EXPECT_FALSE(original.GetModifiedAttributes(none));
    EXPECT_EQ(none.GetSize(), 0u);
}

TEST(OriginalAttribute, ModifiedAttributesAreNeverShared)
{
    // The caller keeps (and frees) what it adds; the item keeps its own copy.
    Original original;
    {
        std::unique_ptr<AttributeString> pMine(new AttributeString(Text(0x0008, 0x0070, "Mine")));
        Entry entry;
        entry.path = PathOf({Tag(0x0018, 0xA001)});
        entry.attribute = pMine.get();
        EXPECT_TRUE(original.AddModifiedAttribute(entry));
        pMine->SetValue(DcsLongString("Changed"));
    }
    Array1D<Entry> entries;
    EXPECT_TRUE(original.GetModifiedAttributes(entries));
    EXPECT_EQ(DescribeEntries(entries), "0018,A001>0008,0070=Mine");

    // Copies of the item hold their own attributes too.
    Original copy(original);
    Array1D<Entry> fromCopy;
    EXPECT_TRUE(copy.GetModifiedAttributes(fromCopy));
    EXPECT_NE(fromCopy[0].attribute, entries[0].attribute);
    copy.DeleteModifiedAttributes();
    EXPECT_EQ(DescribeEntries(entries), "0018,A001>0008,0070=Mine");  // the views into the original still hold
}
