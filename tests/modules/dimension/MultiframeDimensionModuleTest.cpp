// The multi-frame dimension module: strict and lenient reads of both sequences and
// their items, the conditions of the private creators and the organization UID,
// writing, validation, copies and equality.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "modules/MultiframeDimensionModule.h"

using namespace ZORVA;
using ModulesTest::Errors;
using ModulesTest::Text;

typedef MultiframeDimensionModule::DimensionIndexItem Item;

namespace {

const char* const kUID1 = "1.2.826.0.1.3680043.2.1125.5.1";
const char* const kUID2 = "1.2.826.0.1.3680043.2.1125.5.2";

std::string Err(const std::string& text, const char* pVR, uint16_t g, uint16_t e)
{
    char tag[32];
    std::snprintf(tag, sizeof(tag), " [%s (%.4X, %.4X)]", pVR, unsigned(g), unsigned(e));
    return "Error: " + text + tag;
}

// An error inside one of the two sequences.
std::string ItemErr(const std::string& text, uint16_t nSequence, const char* pVR, uint16_t e)
{
    char path[64];
    std::snprintf(path, sizeof(path), " [Path: SQ (0020, %.4X) -> %s (0020, %.4X)]", unsigned(nSequence), pVR,
                  unsigned(e));
    return "Error: " + text + path;
}

void PutText(AttributeManager& m, uint16_t e, AttributeString::STRING_VR nVR, const std::vector<const char*>& values)
{
    Array1D<DcsString> texts;
    for (const char* p : values)
        texts.Add(DcsString(p));
    AttributeString a;
    a.SetTag(Tag(0x0020, e));
    a.SetValue(texts, nVR);
    m.AddAttribute(a);
}

void PutTag(AttributeManager& m, uint16_t e, const std::vector<Tag>& tags)
{
    Array1D<Tag> v;
    for (const Tag& t : tags)
        v.Add(t);
    AttributeTag a;
    a.SetTag(Tag(0x0020, e));
    a.SetValue(v);
    m.AddAttribute(a);
}

AttributeSequence* PutSequence(AttributeManager& m, uint16_t e, uint32_t nItems)
{
    AttributeSequence* p = nullptr;
    m.DeleteAttribute(Tag(0x0020, e));
    m.FindOrCreateAttribute(Tag(0x0020, e), p, true, false);
    if (p)
        p->Allocate(nItems, &m);
    return p;
}

// A full index item: public pointer, functional group, organization, label.
void FillIndexItem(AttributeManager& item, const Tag& pointer, const char* pLabel)
{
    PutTag(item, 0x9165, {pointer});
    PutTag(item, 0x9167, {Tag(0x0020, 0x9111)});
    PutText(item, 0x9164, AttributeString::enumUI, {kUID1});
    PutText(item, 0x9421, AttributeString::enumLO, {pLabel});
}

// One organization and two index items.
void FillModule(AttributeManager& m)
{
    AttributeSequence* pOrg = PutSequence(m, 0x9221, 1);
    PutText(*(*pOrg)[0], 0x9164, AttributeString::enumUI, {kUID1});
    AttributeSequence* pIndex = PutSequence(m, 0x9222, 2);
    FillIndexItem(*(*pIndex)[0], Tag(0x0020, 0x9056), "Stack");
    FillIndexItem(*(*pIndex)[1], Tag(0x0020, 0x9057), "Position");
}

AttributeManager& IndexItem(AttributeManager& m, uint32_t i)
{
    AttributeSequence* p = nullptr;
    m.FindAttribute(Tag(0x0020, 0x9222), p);
    return *(*p)[i];
}

}  // namespace

TEST(MultiframeDimensionModule, Reads)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> change;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        uint32_t nUIDs, nItems;
    };
    const Case cases[] = {
        {"complete", [](AttributeManager&) {}, true, true, {}, 1, 2},
        {"nothing, strict",
         [](AttributeManager& m) {
             m.DeleteAttribute(Tag(0x0020, 0x9221));
             m.DeleteAttribute(Tag(0x0020, 0x9222));
         },
         true,
         false,
         {Err("Missing required attribute Dimension Organization Sequence", "SQ", 0x0020, 0x9221),
          Err("Missing required attribute Dimension Index Sequence", "SQ", 0x0020, 0x9222)},
         0,
         0},
        {"nothing, lenient",
         [](AttributeManager& m) {
             m.DeleteAttribute(Tag(0x0020, 0x9221));
             m.DeleteAttribute(Tag(0x0020, 0x9222));
         },
         false, true, {}, 0, 0},
        {"organization item without its UID",
         [](AttributeManager& m) { PutSequence(m, 0x9221, 1); },
         true,
         false,
         {ItemErr("Missing required attribute Dimension Organization UID", 0x9221, "UI", 0x9164)},
         1,
         2},
        {"index sequence without items", [](AttributeManager& m) { PutSequence(m, 0x9222, 0); }, true, true, {}, 1,
         0},
        {"index item without pointer: no creator required",
         [](AttributeManager& m) { IndexItem(m, 1).DeleteAttribute(Tag(0x0020, 0x9165)); },
         true,
         false,
         {ItemErr("Missing required attribute Dimension Index Pointer", 0x9222, "AT", 0x9165)},
         1,
         2},
        {"private index pointer without creator",
         [](AttributeManager& m) {
             IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9165));
             PutTag(IndexItem(m, 0), 0x9165, {Tag(0x0029, 0x1010)});
         },
         true,
         false,
         {ItemErr("Missing required attribute Dimension Index Private Creator", 0x9222, "LO", 0x9213)},
         1,
         2},
        {"private functional group pointer without creator",
         [](AttributeManager& m) {
             IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9167));
             PutTag(IndexItem(m, 0), 0x9167, {Tag(0x0029, 0x1020)});
         },
         true,
         false,
         {ItemErr("Missing required attribute Functional Group Private Creator", 0x9222, "LO", 0x9238)},
         1,
         2},
        {"private pointers, lenient: nothing required",
         [](AttributeManager& m) {
             IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9165));
             PutTag(IndexItem(m, 0), 0x9165, {Tag(0x0029, 0x1010)});
             IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9421));
         },
         false, true, {}, 1, 2},
        {"private pointers with creators",
         [](AttributeManager& m) {
             AttributeManager& item = IndexItem(m, 0);
             item.DeleteAttribute(Tag(0x0020, 0x9165));
             item.DeleteAttribute(Tag(0x0020, 0x9167));
             PutTag(item, 0x9165, {Tag(0x0029, 0x1010)});
             PutTag(item, 0x9167, {Tag(0x0029, 0x1020)});
             PutText(item, 0x9213, AttributeString::enumLO, {"MAKER"});
             PutText(item, 0x9238, AttributeString::enumLO, {"MAKER"});
         },
         true, true, {}, 1, 2},
        {"label missing: logged, still read",
         [](AttributeManager& m) { IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9421)); },
         true,
         true,
         {ItemErr("Missing attribute Dimension Description Label", 0x9222, "LO", 0x9421)},
         1,
         2},
        {"organizations listed: the item's UID is required",
         [](AttributeManager& m) { IndexItem(m, 1).DeleteAttribute(Tag(0x0020, 0x9164)); },
         true,
         false,
         {ItemErr("Missing required attribute Dimension Organization UID", 0x9222, "UI", 0x9164)},
         1,
         2},
        {"no organization listed: the item's UID is optional",
         [](AttributeManager& m) {
             PutSequence(m, 0x9221, 0);
             IndexItem(m, 1).DeleteAttribute(Tag(0x0020, 0x9164));
         },
         true, true, {}, 0, 2},
        {"two pointers in one attribute",
         [](AttributeManager& m) {
             IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9165));
             PutTag(IndexItem(m, 0), 0x9165, {Tag(0x0020, 0x9056), Tag(0x0020, 0x9057)});
         },
         true,
         false,
         {ItemErr("Dimension Index Pointer must have 1 value", 0x9222, "AT", 0x9165)},
         1,
         2},
        {"two functional group pointers: logged, result kept",
         [](AttributeManager& m) {
             IndexItem(m, 0).DeleteAttribute(Tag(0x0020, 0x9167));
             PutTag(IndexItem(m, 0), 0x9167, {Tag(0x0020, 0x9111), Tag(0x0020, 0x9113)});
         },
         true,
         true,
         {ItemErr("Functional Group Pointer must have 1 value", 0x9222, "AT", 0x9167)},
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        FillModule(m);
        c.change(m);
        MultiframeDimensionModule module;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? module.SetAttributes(m, log) : module.UpdateAttributes(m, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        Array1D<DcsString> uids;
        EXPECT_TRUE(module.GetDimensionOrganizationUIDs(uids));
        EXPECT_EQ(uids.GetSize(), c.nUIDs);
        EXPECT_EQ(module.GetDimensionIndexSequence().GetSize(), c.nItems);
    }
}

TEST(MultiframeDimensionModule, ReadValuesAndWriteBack)
{
    AttributeManager m;
    FillModule(m);
    MultiframeDimensionModule module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(m, log));
    const Array1D<Item>& items = module.GetDimensionIndexSequence();
    ASSERT_EQ(items.GetSize(), 2u);
    EXPECT_EQ(items[1].GetDimensionIndexPointer(), Tag(0x0020, 0x9057));
    EXPECT_EQ(items[1].GetFunctionalGroupPointer(), Tag(0x0020, 0x9111));
    EXPECT_EQ(Text(items[1].GetDimensionOrganizationUID()), kUID1);
    EXPECT_EQ(Text(items[1].GetDimensionDescriptionLabel()), "Position");

    AttributeManager out;
    ASSERT_TRUE(module.GetAttributes(out, log));
    EXPECT_TRUE(out == m);
    EXPECT_EQ(log.NumErrors(), 0);

    // A lenient read over a rebuilt list leaves missing UIDs empty; over a list of the
    // same length it keeps them.
    AttributeManager update;
    AttributeSequence* pOrg = PutSequence(update, 0x9221, 2);
    PutText(*(*pOrg)[1], 0x9164, AttributeString::enumUI, {kUID2});
    EXPECT_TRUE(module.UpdateAttributes(update, log));
    Array1D<DcsString> uids;
    module.GetDimensionOrganizationUIDs(uids);
    ASSERT_EQ(uids.GetSize(), 2u);
    EXPECT_EQ(Text(uids[0]), "");
    EXPECT_EQ(Text(uids[1]), kUID2);
    (*pOrg)[0]->DeleteAttribute(Tag(0x0020, 0x9164));
    PutText(*(*pOrg)[0], 0x9164, AttributeString::enumUI, {kUID1});
    (*pOrg)[1]->DeleteAttribute(Tag(0x0020, 0x9164));
    EXPECT_TRUE(module.UpdateAttributes(update, log));
    module.GetDimensionOrganizationUIDs(uids);
    EXPECT_EQ(Text(uids[0]), kUID1);
    EXPECT_EQ(Text(uids[1]), kUID2);
    EXPECT_EQ(module.GetDimensionIndexSequence().GetSize(), 2u);  // no index sequence: kept
}

TEST(MultiframeDimensionModule, Writes)
{
    // An empty module writes both sequences without items.
    MultiframeDimensionModule empty;
    AttributeManager m;
    ErrorLog log;
    EXPECT_TRUE(empty.GetAttributes(m, log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(m.FindAttribute(Tag(0x0020, 0x9221), pSequence));
    EXPECT_EQ(pSequence->GetNumberOfItems(), 0u);
    ASSERT_TRUE(m.FindAttribute(Tag(0x0020, 0x9222), pSequence));
    EXPECT_EQ(pSequence->GetNumberOfItems(), 0u);
    ErrorLog validLog;
    EXPECT_TRUE(empty.IsValid(m, validLog));

    // An item whose pointer is unset writes nothing for it.
    Item unset;
    unset.SetDimensionDescriptionLabel(DcsLongString("only a label"));
    AttributeManager itemOut;
    EXPECT_TRUE(unset.GetAttributes(itemOut, log));
    EXPECT_FALSE(itemOut.HasAttribute(Tag(0x0020, 0x9165)));
    EXPECT_FALSE(itemOut.HasAttribute(Tag(0x0020, 0x9167)));
    EXPECT_TRUE(itemOut.HasAttribute(Tag(0x0020, 0x9421)));

    // An item that cannot save a value reports it and fails, and so does the module.
    Item item;
    item.SetDimensionIndexPointer(Tag(0x0020, 0x9056));
    item.SetDimensionDescriptionLabel(DcsLongString("label"));
    AttributeManager blocked;
    PutText(blocked, 0x9165, AttributeString::enumLO, {"not a tag"});
    ErrorLog itemLog;
    EXPECT_FALSE(item.GetAttributes(blocked, itemLog));
    EXPECT_EQ(Errors(itemLog), (std::vector<std::string>{Err("Unable to save Dimension Index Pointer", "AT", 0x0020, 0x9165)}));
    EXPECT_TRUE(blocked.HasAttribute(Tag(0x0020, 0x9421)));

    Item badUID;
    badUID.SetDimensionIndexPointer(Tag(0x0020, 0x9056));
    badUID.SetDimensionOrganizationUID(DcsUniqueIdentifier("not a uid"));
    Array1D<Item> list;
    list.Add(badUID);
    MultiframeDimensionModule module;
    module.SetDimensionIndexSequence(list);
    AttributeManager moduleOut;
    ErrorLog moduleLog;
    EXPECT_FALSE(module.GetAttributes(moduleOut, moduleLog));
    EXPECT_EQ(Errors(moduleLog), (std::vector<std::string>{ItemErr("Unable to save Dimension Organization UID",
                                                                   0x9222, "UI", 0x9164)}));

    // A sequence tag held by another class: the organizations are reported and skipped,
    // the index sequence fails the write.
    AttributeManager taken;
    PutText(taken, 0x9221, AttributeString::enumLO, {"x"});
    PutText(taken, 0x9222, AttributeString::enumLO, {"x"});
    ErrorLog takenLog;
    EXPECT_FALSE(empty.GetAttributes(taken, takenLog));
    EXPECT_EQ(Errors(takenLog),
              (std::vector<std::string>{Err("Unable to save Dimension Organization Sequence", "SQ", 0x0020, 0x9221),
                                        Err("Unable to save Dimension Index Sequence", "SQ", 0x0020, 0x9222)}));
}

TEST(MultiframeDimensionModule, Validation)
{
    struct Case {
        const char* pName;
        std::vector<const char*> uids;
        std::function<void(Item&)> change;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid", {kUID1}, [](Item&) {}, {}},
        {"second organization UID invalid",
         {kUID1, "1.2.x"},
         [](Item&) {},
         {ItemErr("Dimension Organization UID is invalid (value 2)", 0x9221, "UI", 0x9164)}},
        {"empty organization UID", {""}, [](Item&) {},
         {ItemErr("Dimension Organization UID is invalid (value 1)", 0x9221, "UI", 0x9164)}},
        {"no pointer", {kUID1}, [](Item& i) { i.SetDimensionIndexPointer(Tag()); },
         {ItemErr("Dimension Index Pointer is required", 0x9222, "AT", 0x9165)}},
        {"private pointers without creators",
         {kUID1},
         [](Item& i) {
             i.SetDimensionIndexPointer(Tag(0x0029, 0x1010));
             i.SetFunctionalGroupPointer(Tag(0x0029, 0x1020));
         },
         {ItemErr("Dimension Index Private Creator is required", 0x9222, "LO", 0x9213),
          ItemErr("Functional Group Private Creator is required", 0x9222, "LO", 0x9238)}},
        {"invalid texts",
         {kUID1},
         [](Item& i) {
             const std::string longText(65, 'x');
             i.SetDimensionIndexPrivateCreator(DcsLongString(longText.c_str()));
             i.SetFunctionalGroupPrivateCreator(DcsLongString(longText.c_str()));
             i.SetDimensionOrganizationUID(DcsUniqueIdentifier("a.b"));
             i.SetDimensionDescriptionLabel(DcsLongString(longText.c_str()));
         },
         {ItemErr("Dimension Index Private Creator is invalid", 0x9222, "LO", 0x9213),
          ItemErr("Functional Group Private Creator is invalid", 0x9222, "LO", 0x9238),
          ItemErr("Dimension Organization UID is invalid", 0x9222, "UI", 0x9164),
          ItemErr("Dimension Description Label is invalid", 0x9222, "LO", 0x9421)}},
        {"organizations listed, item without UID",
         {kUID1},
         [](Item& i) { i.SetDimensionOrganizationUID(DcsUniqueIdentifier("")); },
         {ItemErr("Dimension Organization UID is required", 0x9222, "UI", 0x9164)}},
        {"no organization listed, item without UID", {}, [](Item& i) { i.SetDimensionOrganizationUID(DcsUniqueIdentifier("")); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Item item;
        item.SetDimensionIndexPointer(Tag(0x0020, 0x9056));
        item.SetDimensionOrganizationUID(DcsUniqueIdentifier(kUID1));
        c.change(item);
        Array1D<Item> items;
        items.Add(item);
        Array1D<DcsUniqueIdentifier> uids;
        for (const char* p : c.uids)
            uids.Add(DcsUniqueIdentifier(p));
        MultiframeDimensionModule module;
        module.SetDimensionOrganizationUIDs(uids);
        module.SetDimensionIndexSequence(items);
        AttributeManager m;
        ErrorLog log;
        EXPECT_EQ(module.IsValid(m, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
}

TEST(MultiframeDimensionModule, CopiesAndEquality)
{
    AttributeManager m;
    FillModule(m);
    MultiframeDimensionModule a;
    ErrorLog log;
    ASSERT_TRUE(a.SetAttributes(m, log));
    MultiframeDimensionModule b(a);
    EXPECT_TRUE(a == b);
    MultiframeDimensionModule c;
    c = a;
    EXPECT_TRUE(c == a);
    const MultiframeDimensionModule& same = c;
    c = same;
    EXPECT_TRUE(c == a);

    const std::vector<std::function<void(Item&)>> changes = {
        [](Item& i) { i.SetDimensionIndexPointer(Tag(0x0020, 0x9058)); },
        [](Item& i) { i.SetDimensionIndexPrivateCreator(DcsLongString("P")); },
        [](Item& i) { i.SetFunctionalGroupPointer(Tag()); },
        [](Item& i) { i.SetFunctionalGroupPrivateCreator(DcsLongString("P")); },
        [](Item& i) { i.SetDimensionOrganizationUID(DcsUniqueIdentifier(kUID2)); },
        [](Item& i) { i.SetDimensionDescriptionLabel(DcsLongString("other")); },
        [](Item& i) { i.FreeMemory(); },
    };
    for (size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        MultiframeDimensionModule d(a);
        changes[k](d.GetDimensionIndexSequence()[1]);
        EXPECT_TRUE(d != a);
        EXPECT_TRUE(b == a);  // the copies do not share items
    }
    MultiframeDimensionModule e(a);
    e.DeleteDimensionOrganizationUIDs();
    EXPECT_TRUE(e != a);
    Array1D<Item> items;
    EXPECT_TRUE(a.GetDimensionIndexSequence(items));
    ASSERT_EQ(items.GetSize(), 2u);
    items[0].SetDimensionDescriptionLabel(DcsLongString("changed"));
    EXPECT_EQ(Text(a.GetDimensionIndexSequence()[0].GetDimensionDescriptionLabel()), "Stack");
    a.FreeMemory();
    EXPECT_TRUE(a == MultiframeDimensionModule());

    Item unset;
    Tag t(1, 2);
    EXPECT_TRUE(unset.GetDimensionIndexPointer(t));
    EXPECT_EQ(t, Tag());
}
