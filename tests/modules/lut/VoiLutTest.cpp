// The VOI LUT module: the item rule, the strict and lenient reads, the write with its
// descriptor VR decision, validation, the value setters and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LutTestUtil.h"
#include "modules/VoiLut.h"

using namespace ZORVA;
using namespace LutTest;

namespace {

typedef VoiLut::VoiLutItem Item;

Item MakeItem(uint16_t nEntries, uint16_t nFirst, uint16_t nBits, const Array1D<unsigned short>& data,
              const char* pExplanation = nullptr)
{
    Item item;
    item.SetLUTData(data);
    item.SetLUTDescriptor(nEntries, nFirst, nBits);
    if (pExplanation)
        item.SetLUTExplanation(DcsLongString(pExplanation));
    return item;
}

// A VOI LUT Sequence item in a manager: descriptor in the given VR, explanation, data.
std::vector<Elem> ItemElems(const char* pDescriptorVR, std::vector<std::string> descriptor,
                            const char* pExplanation = nullptr)
{
    std::vector<Elem> elems = {{0x0028, 0x3002, pDescriptorVR, descriptor}};
    if (pExplanation)
        elems.push_back({0x0028, 0x3003, "LO", {pExplanation}});
    return elems;
}

AttributeSequence::SequenceItem* AddItem(AttributeManager& manager, const std::vector<Elem>& elems)
{
    AttributeSequence* pSequence = nullptr;
    manager.FindOrCreateAttribute(Tag(0x0028, 0x3010), pSequence, true);
    AttributeSequence::SequenceItem* pItem = pSequence->AppendItem(&manager);
    ModulesTest::Fill(*pItem, elems);
    return pItem;
}

const Tag kData(0x0028, 0x3006);

}  // namespace

TEST(VoiLutItem, ItemRuleOverTableSizesAndPacking)
{
    struct Case {
        const char* pName;
        uint16_t nEntries, nBits;
        uint32_t nWords;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"4096 entries, 8 bits, one per word", 4096, 8, 4096, {}},
        {"4096 entries, 8 bits, packed", 4096, 8, 2048, {}},
        {"4096 entries, 8 bits, 3000 words", 4096, 8, 3000,
         {"Error: VoiLutItem: 8-bit data 3000 not correctly packed in 16-bit words 2048 [OW (0028, 3006)]"}},
        {"0 means 65536, 16 bits", 0, 16, 65536, {}},
        {"0 means 65536, 8 bits packed", 0, 8, 32768, {}},
        {"0 means 65536, 16 bits half data", 0, 16, 32768,
         {"Error: VoiLutItem: Num Entries 65536 != Data Size 32768 [OW (0028, 3006)]"}},
        {"12 bits, one word short", 4096, 12, 4095,
         {"Error: VoiLutItem: Num Entries 4096 != Data Size 4095 [OW (0028, 3006)]"}},
        {"odd count packed", 255, 8, 128, {}},
        {"256 entries, 16 bits", 256, 16, 256, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Item item = MakeItem(c.nEntries, 0, c.nBits, Ramp(c.nWords));
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(item.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
    // The default item (1024, 0, 10, no data) fails.
    Item item;
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(item.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: VoiLutItem: Num Entries 1024 != Data Size 0 [OW (0028, 3006)]"});
    EXPECT_EQ(item.GetNumberOfEntries(), 1024u);
    EXPECT_EQ(MakeItem(0, 0, 16, Ramp(2)).GetNumberOfEntries(), 65536u);
}

TEST(VoiLutItem, ValuesSignedPatternsAndComparison)
{
    Item item;
    EXPECT_TRUE(item.SetLUTDescriptor(uint16_t(256), int16_t(-2048), uint16_t(12)));
    uint16_t nFirst = 0;
    int16_t nSignedFirst = 0;
    EXPECT_TRUE(item.GetFirstValueMapped(nFirst));
    EXPECT_EQ(nFirst, 0xF800);
    EXPECT_TRUE(item.GetFirstValueMapped(nSignedFirst));
    EXPECT_EQ(nSignedFirst, -2048);

    Array1D<short> signedData;
    signedData.Add(-1);
    signedData.Add(5);
    Item copy(item);
    EXPECT_TRUE(copy == item);
    EXPECT_TRUE(copy.SetLUTData(signedData));
    Array1D<unsigned short> words;
    EXPECT_TRUE(copy.GetLUTData(words));
    EXPECT_EQ(words, Words({0xFFFF, 5}));
    Item unsignedCopy(copy);
    EXPECT_TRUE(unsignedCopy.SetLUTData(words));
    EXPECT_TRUE(unsignedCopy != copy);  // same words, the signed flag differs

    EXPECT_FALSE(item.SetLUTExplanation(DcsLongString(std::string(70, 'x').c_str())));
    EXPECT_TRUE(item.SetLUTExplanation(DcsLongString("Bone  ")));
    EXPECT_EQ(Text(item.GetLUTExplanation()), "Bone");
    EXPECT_TRUE(item.DeleteLUTExplanation());
    EXPECT_TRUE(item.GetLUTExplanation().IsEmpty());
}

TEST(VoiLut, StrictReadOverDataSets)
{
    struct Case {
        const char* pName;
        std::vector<Elem> top;                          // window attributes of the manager
        std::vector<std::vector<Elem>> items;           // items of the VOI LUT Sequence (none: absent)
        std::vector<DATA_FORM> dataForms;               // form of each item's data
        bool bResult;
        std::vector<std::string> errors;
        size_t nItems;
        uint32_t nWindows;
    };
    const std::vector<Case> cases = {
        {"neither sequence nor window", {}, {}, {}, false,
         {"Error: VoiLut::SetAttr Window Center: Unable to find mandatory attribute. [DS (0028, 1050)]"}, 0, 0},
        {"sequence only", {}, {ItemElems("US", {"4", "0", "16"})}, {enumDataOW}, true, {}, 1, 0},
        {"window only", {{0x0028, 0x1050, "DS", {"40"}}, {0x0028, 0x1051, "DS", {"400"}}}, {}, {}, true, {}, 0, 1},
        {"two centers one width",
         {{0x0028, 0x1050, "DS", {"40", "50"}}, {0x0028, 0x1051, "DS", {"400"}}}, {}, {}, false,
         {"Error: VoiLut::SetAttr Window Center and Width have different VM. [DS (0028, 1050)]"}, 0, 0},
        {"center without width", {{0x0028, 0x1050, "DS", {"40"}}}, {}, {}, false,
         {"Error: VoiLut::SetAttr Window Width: Unable to find mandatory attribute. [DS (0028, 1051)]",
          "Error: VoiLut::SetAttr Sequence or Window Center and Width are both required. [SQ (0028, 3010)]"},
         0, 0},
        {"SS descriptor", {}, {ItemElems("SS", {"4", "-2048", "16"})}, {enumDataOW}, true, {}, 1, 0},
        {"descriptor with two values", {}, {ItemElems("US", {"4", "0"})}, {enumDataOW}, false,
         {"Error: VoiLut: LUT Descriptor with VR=US in VOI LUT Sequence does not have 3 values [Path: SQ (0028, "
          "3010) -> US (0028, 3010)]"},
         1, 0},
        {"no descriptor", {}, {{}}, {enumDataOW}, false,
         {"Error: VoiLut: LUT Descriptor with VR=SS in VOI LUT Sequence does not have 3 values [Path: SQ (0028, "
          "3010) -> SS (0028, 3010)]"},
         1, 0},
        {"data stored as US", {}, {ItemElems("US", {"4", "0", "16"})}, {enumDataUS}, true, {}, 1, 0},
        {"data stored as SS", {}, {ItemElems("SS", {"4", "-2", "16"})}, {enumDataSS}, true, {}, 1, 0},
        {"odd-length OW data", {}, {ItemElems("US", {"4", "0", "16"})}, {enumDataOddOW}, false,
         {"Error: VoiLut: LUT Data in VOI Lut Sequence has an odd number of bytes. [Path: SQ (0028, 3010) -> OW "
          "(0028, 3006)]"},
         1, 0},
        {"items with and without explanation", {},
         {ItemElems("US", {"4", "0", "16"}, "Soft"), ItemElems("US", {"4", "0", "16"})}, {enumDataOW, enumDataOW},
         true, {}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.top);
        for (size_t i = 0; i < c.items.size(); ++i) {
            AttributeSequence::SequenceItem* pItem = AddItem(manager, c.items[i]);
            PutData(*pItem, kData, Words({1, 2, 65535, 4}), c.dataForms[i]);
        }
        VoiLut lut;
        ErrorLog log;
        EXPECT_EQ(lut.SetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(lut.GetLUTSequence().GetSize(), c.nItems);
        Array1D<float> centers, widths;
        lut.GetWindowCenterAndWidth(centers, widths);
        EXPECT_EQ(centers.GetSize(), c.nWindows);
        if (c.bResult && c.nItems > 0) {
            Array1D<unsigned short> data;
            lut.GetLUTSequence()[0].GetLUTData(data);
            EXPECT_EQ(data, Words({1, 2, 65535, 4}));
        }
    }
}

// An empty window value is no number: both lists are converted, the value is held as
// NaN and the strict read fails (the lenient read reports nothing).
TEST(VoiLut, EmptyWindowValueIsNoNumber)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0028, 0x1050, "DS", {"", "40"}}, {0x0028, 0x1051, "DS", {"400", "500"}}});
    for (bool bStrict : {true, false}) {
        SCOPED_TRACE(bStrict ? "strict" : "lenient");
        VoiLut lut;
        ErrorLog log;
        EXPECT_EQ(bStrict ? lut.SetAttributes(manager, log) : lut.UpdateAttributes(manager, log), !bStrict);
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        Array1D<float> centers, widths;
        lut.GetWindowCenterAndWidth(centers, widths);
        ASSERT_EQ(centers.GetSize(), 2u);
        ASSERT_EQ(widths.GetSize(), 2u);
        EXPECT_TRUE(std::isnan(centers[0]));
        EXPECT_EQ(centers[1], 40.0f);
        EXPECT_EQ(widths[0], 400.0f);
        EXPECT_EQ(widths[1], 500.0f);
    }
}

TEST(VoiLut, ReadKeepsFunctionTextAndSignedDescriptor)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0028, 0x1050, "DS", {"40", "-600"}},
                                {0x0028, 0x1051, "DS", {"400", "1500"}},
                                {0x0028, 0x1055, "LO", {"SOFT", "LUNG"}},
                                {0x0028, 0x1056, "CS", {"LINEAR_EXACT"}}});
    AttributeSequence::SequenceItem* pItem = AddItem(manager, ItemElems("SS", {"3", "-2048", "16"}, "Bone"));
    PutData(*pItem, kData, Words({0, 32768, 65535}), enumDataOW);
    VoiLut lut;
    ErrorLog log;
    ASSERT_TRUE(lut.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_EQ(lut.GetLUTFunction(), VoiLut::enumUnknownVoiLutFunction);
    EXPECT_EQ(Text(lut.GetLUTFunctionAsString()), "LINEAR_EXACT");
    int16_t nFirst = 0;
    EXPECT_TRUE(lut.GetLUTSequence()[0].GetFirstValueMapped(nFirst));
    EXPECT_EQ(nFirst, -2048);
    EXPECT_EQ(Text(lut.GetLUTSequence()[0].GetLUTExplanation()), "Bone");
    float fCenter = 0, fWidth = 0;
    EXPECT_TRUE(lut.GetWindowCenterAndWidth(fCenter, fWidth));
    EXPECT_EQ(fCenter, 40.0f);
    EXPECT_EQ(fWidth, 400.0f);
    Array1D<DcsString> explanations;
    EXPECT_TRUE(lut.GetWindowCenterAndWidthExplanation(explanations));
    ASSERT_EQ(explanations.GetSize(), 2u);
    EXPECT_EQ(Text(explanations[1]), "LUNG");

    // Validation and the write warn about the unknown function; the write leaves it out.
    ErrorLog vlog;
    EXPECT_TRUE(lut.IsValid(manager, vlog));
    EXPECT_EQ(Warnings(vlog), std::vector<std::string>{"Warning: VoiLut: Invalid LUT Function LINEAR_EXACT [CS (0028, 1056)]"});
    AttributeManager out;
    ErrorLog wlog;
    EXPECT_TRUE(lut.GetAttributes(out, wlog)) << ::testing::PrintToString(Errors(wlog));
    EXPECT_EQ(Warnings(wlog), Warnings(vlog));
    EXPECT_FALSE(out.HasAttribute(Tag(0x0028, 0x1056)));

    // The lenient read of a manager holding only a width replaces the widths only.
    AttributeManager widthOnly;
    ModulesTest::Fill(widthOnly, {{0x0028, 0x1051, "DS", {"2"}}, {0x0028, 0x1056, "CS", {"SIGMOID"}}});
    ErrorLog ulog;
    EXPECT_TRUE(lut.UpdateAttributes(widthOnly, ulog));
    Array1D<float> centers, widths;
    EXPECT_FALSE(lut.GetWindowCenterAndWidth(centers, widths));  // counts now differ
    EXPECT_EQ(lut.GetLUTFunction(), VoiLut::enumSigmoid);
    EXPECT_EQ(lut.GetLUTSequence().GetSize(), 1u);
}

TEST(VoiLut, DescriptorVRFollowsTheValuesEnteringTheTable)
{
    struct Case {
        const char* pName;
        std::vector<Elem> image;
        const char* pVR;
    };
    const Case cases[] = {
        {"intercept -1024", {{0x0028, 0x1052, "DS", {"-1024"}}, {0x0028, 0x1053, "DS", {"1"}}, {0x0028, 0x0101, "US", {"12"}}},
         "SS"},
        {"intercept 0", {{0x0028, 0x1052, "DS", {"0"}}, {0x0028, 0x1053, "DS", {"1"}}, {0x0028, 0x0101, "US", {"12"}}},
         "US"},
        {"slope -1", {{0x0028, 0x1052, "DS", {"0"}}, {0x0028, 0x1053, "DS", {"-1"}}, {0x0028, 0x0101, "US", {"12"}}},
         "SS"},
        {"pixel representation 1", {{0x0028, 0x0103, "US", {"1"}}}, "SS"},
        {"pixel representation 0", {{0x0028, 0x0103, "US", {"0"}}}, "US"},
        {"nothing", {}, "US"},
        // Bits Stored of 32 and beyond: the largest stored value stays 2^32 - 1.
        {"bits stored 32", {{0x0028, 0x1052, "DS", {"0"}}, {0x0028, 0x1053, "DS", {"-1"}}, {0x0028, 0x0101, "US", {"32"}}},
         "SS"},
        {"bits stored 40", {{0x0028, 0x1052, "DS", {"0"}}, {0x0028, 0x1053, "DS", {"-1"}}, {0x0028, 0x0101, "US", {"40"}}},
         "SS"},
        {"bits stored 40, slope 1", {{0x0028, 0x1052, "DS", {"5"}}, {0x0028, 0x1053, "DS", {"1"}}, {0x0028, 0x0101, "US", {"40"}}},
         "US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        VoiLut lut;
        Array1D<Item> items;
        items.Add(MakeItem(4, 0xFFFF, 16, Ramp(4)));
        ASSERT_TRUE(lut.SetVoiLutItems(items));
        AttributeManager manager;
        ModulesTest::Fill(manager, c.image);
        ErrorLog log;
        ASSERT_TRUE(lut.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0028, 0x3010), pSequence) && pSequence);
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        DcsString vr;
        ASSERT_TRUE((*pSequence)[0]->GetAttributeVR(Tag(0x0028, 0x3002), vr));
        EXPECT_EQ(Text(vr), c.pVR);
        // Whatever the VR, the 16-bit patterns read back unchanged.
        VoiLut back;
        ErrorLog rlog;
        ASSERT_TRUE(back.SetAttributes(manager, rlog)) << ::testing::PrintToString(Errors(rlog));
        EXPECT_TRUE(back.GetLUTSequence()[0] == lut.GetLUTSequence()[0]);
    }
}

TEST(VoiLut, WriteKeepsEveryItemAndRefusesOversizedTables)
{
    // Items with and without an explanation, and with different data sizes: all written.
    VoiLut lut;
    Array1D<Item> items;
    items.Add(MakeItem(256, 0, 16, Ramp(256), "First"));
    items.Add(MakeItem(4096, 0, 16, Ramp(4096)));
    items.Add(MakeItem(0, 0, 16, Ramp(65536), "Third"));
    ASSERT_TRUE(lut.SetVoiLutItems(items));
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(lut.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    VoiLut back;
    ASSERT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    ASSERT_TRUE(back.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == lut);

    // More than 65536 entries cannot be described: the write fails with a message.
    VoiLut big;
    Array1D<Item> bigItems;
    bigItems.Add(MakeItem(0, 0, 16, Ramp(65537)));
    big.SetVoiLutItems(bigItems);
    big.SetWindowCenterAndWidth(40.0f, 400.0f);
    AttributeManager out;
    ErrorLog blog;
    EXPECT_FALSE(big.GetAttributes(out, blog));
    EXPECT_EQ(Errors(blog), std::vector<std::string>{
                                "Error: Unable to save LUT Data to manager: 65537 entries, at most 65536 can be "
                                "described [OW (0028, 3006)]"});
}

TEST(VoiLut, WriteWithoutTableOrWindow)
{
    VoiLut lut;
    Array1D<DcsLongString> explanation;
    explanation.Add(DcsLongString("SOFT"));
    ASSERT_TRUE(lut.SetWindowCenterAndWidthExplanation(explanation));
    lut.SetLUTFunction(VoiLut::enumSigmoid);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(lut.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "Error: VoiLut: Required Window Center or Window Width has VM=0 [DS (0028, 1050)]"});
    EXPECT_EQ(ModulesTest::Dump(manager), "(0028,1055) LO SOFT|(0028,1056) CS SIGMOID");
}

TEST(VoiLut, ValidationAndWindowSetters)
{
    struct Case {
        const char* pName;
        std::vector<float> centers, widths;
        std::vector<const char*> explanations;
        bool bWithItem;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"one window", {40}, {400}, {}, false, {}},
        {"no window, no table", {}, {}, {}, false,
         {"Error: VoiLut: Window Center(Size=0) and Width(Size=0) are needed if LUT Sequence is not used [DS (0028, "
          "1050)]"}},
        {"table only", {}, {}, {}, true, {}},
        {"width below 1", {40}, {0.5f}, {}, false,
         {"Error: VoiLut: Center Width must be >= 1.0 [DS (0028, 1051)]"}},
        {"NaN width passes", {40}, {std::numeric_limits<float>::quiet_NaN()}, {}, false, {}},
        {"counts differ", {40, 50}, {400}, {}, true,
         {"Error: VoiLut: Window center and width have mismatched size. [DS (0028, 1050)]"}},
        {"explanations miscounted", {40}, {400}, {"A", "B"}, false,
         {"Error: VoiLut: Window Explanations and Center/Width must have same VM. [LO (0028, 1055)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Array1D<float> vc, vw;
        for (float f : c.centers)
            vc.Add(f);
        for (float f : c.widths)
            vw.Add(f);
        const bool bWindowOk = c.centers.size() == c.widths.size() && !(c.widths.size() && c.widths[0] < 1.0f);
        // The setter applies the window rule and keeps the old window when it fails.
        VoiLut set;
        ASSERT_TRUE(set.SetWindowCenterAndWidth(10.0f, 20.0f));
        EXPECT_EQ(set.SetWindowCenterAndWidth(vc, vw), bWindowOk);
        float fc = 0, fw = 0;
        if (!bWindowOk) {
            EXPECT_TRUE(set.GetWindowCenterAndWidth(fc, fw));
            EXPECT_EQ(fc, 10.0f);
        }
        // Windows the setter refuses come from a data set.
        VoiLut lut;
        AttributeManager manager;
        if (bWindowOk) {
            ASSERT_TRUE(lut.SetWindowCenterAndWidth(vc, vw));
        } else {
            std::vector<Elem> elems;
            auto texts = [](const std::vector<float>& v) {
                std::vector<std::string> t;
                for (float f : v)
                    t.push_back(ModulesTest::NumberText(f));
                return t;
            };
            elems.push_back({0x0028, 0x1050, "DS", texts(c.centers)});
            elems.push_back({0x0028, 0x1051, "DS", texts(c.widths)});
            ModulesTest::Fill(manager, elems);
            ErrorLog scratch;
            EXPECT_TRUE(lut.UpdateAttributes(manager, scratch));
        }
        if (!c.explanations.empty()) {
            Array1D<DcsLongString> ex;
            for (const char* p : c.explanations)
                ex.Add(DcsLongString(p));
            lut.SetWindowCenterAndWidthExplanation(ex);
        }
        if (c.bWithItem) {
            Array1D<Item> items;
            items.Add(MakeItem(4, 0, 16, Ramp(4)));
            lut.SetVoiLutItems(items);
        }
        ErrorLog log;
        EXPECT_EQ(lut.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);

    }
    // An item without a valid table is reported with the module's line after the item's.
    VoiLut lut;
    Array1D<Item> items;
    items.Add(Item());
    lut.SetVoiLutItems(items);
    lut.SetWindowCenterAndWidth(1.0f, 1.0f);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(lut.IsValid(manager, log));
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  "Error: VoiLutItem: Num Entries 1024 != Data Size 0 [Path: SQ (0028, 3010) -> OW (0028, 3006)]",
                  "Error: ,VoiLut: Item in LUT Sequence is not valid. [SQ (0028, 3010)]"}));
}

TEST(VoiLut, ComparisonAndRelease)
{
    VoiLut a;
    a.SetWindowCenterAndWidth(40.0f, 400.0f);
    a.SetLUTFunction(VoiLut::enumLinear);
    VoiLut b(a);
    EXPECT_TRUE(a == b);
    b.SetLUTFunction(VoiLut::enumSigmoid);
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_TRUE(a == b);
    Array1D<float> nan, one;
    nan.Add(std::numeric_limits<float>::quiet_NaN());
    one.Add(1.0f);
    VoiLut c;
    ASSERT_TRUE(c.SetWindowCenterAndWidth(one, nan));
    VoiLut d(c);
    EXPECT_FALSE(c == d);  // a NaN window never compares equal
    EXPECT_TRUE(a.SetLUTFunction(VoiLut::VOI_LUT_FUNCTION(7)));
    EXPECT_EQ(Text(a.GetLUTFunctionAsString()), "");
    a.FreeMemory();
    EXPECT_TRUE(a == VoiLut());
}
