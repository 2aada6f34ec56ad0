// The image histogram module: strict and lenient reads of items under every pixel
// width, the module's sequence rules, validation against the data set, the bin value
// setters and the write.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HistogramTestUtil.h"

using namespace ZORVA;
using namespace HistogramTest;

namespace {

// An error about one attribute inside the Histogram Sequence.
std::string InItem(const std::string& message, const char* pVR, const char* pTag)
{
    return "Error: " + message + " [Path: SQ (0060, 3000) -> " + pVR + " (" + pTag + ")]";
}

const std::string kText65(65, 'x');

}  // namespace

TEST(ImageHistogramModule, ReadsItemsStrictlyAndLeniently)
{
    const std::string kLastUS200 = "lastUS=200";
    struct Case {
        const char* pName;
        std::vector<Elem> object;
        std::vector<Elem> item;
        std::vector<std::string> strictErrors;
        std::string strictItem;
        std::vector<std::string> lenientErrors;
        std::string lenientItem;  // empty: as the strict read
    };
    const std::vector<Elem> us = {{0x0060, 0x3004, "US", {"10"}}, {0x0060, 0x3006, "US", {"200"}}};
    const std::string kBasics = "bins=3 width=2";
    const std::string kData = " data=7\\0\\9";
    const Case cases[] = {
        {"16-bit unsigned with an explanation",
         {SopClass(kCT16), PixelRepresentation("0")},
         Join(Join(ItemBasics(), us), {{0x0060, 0x3010, "LO", {"counts"}}}),
         {},
         kBasics + " firstUS=10 lastUS=200 explanation=counts" + kData,
         {},
         ""},
        {"16-bit held unsigned under Pixel Representation 1",
         {SopClass(kCT16), PixelRepresentation("1")},
         Join(ItemBasics(), us),
         {InItem("Histogram First Bin Value (16 bit) does not match the sign indicated by Pixel Representation", "US",
                 "0060, 3004"),
          InItem("Histogram Last Bin Value (16 bit) does not match the sign indicated by Pixel Representation", "US",
                 "0060, 3006")},
         kBasics + " firstUS=10 lastUS=200" + kData,
         {},
         ""},
        {"16-bit signed",
         {SopClass(kCT16), PixelRepresentation("1")},
         Join(ItemBasics(), {{0x0060, 0x3004, "SS", {"-5"}}, {0x0060, 0x3006, "SS", {"100"}}}),
         {},
         kBasics + " firstSS=-5 lastSS=100" + kData,
         {},
         ""},
        {"32-bit signed",
         {SopClass(kCT32), PixelRepresentation("1")},
         Join(ItemBasics(), {{0x0060, 0x4004, "SL", {"-70000"}}, {0x0060, 0x4006, "SL", {"70000"}}}),
         {},
         kBasics + " firstSL=-70000 lastSL=70000" + kData,
         {},
         ""},
        {"64-bit unsigned",
         {SopClass(kCT64), PixelRepresentation("0")},
         Join(ItemBasics(), {{0x0060, 0x5004, "UD", {"1"}}, {0x0060, 0x5006, "UD", {"5000000000"}}}),
         {},
         kBasics + " firstUD=1 lastUD=5000000000" + kData,
         {},
         ""},
        {"float class without Pixel Representation",
         {SopClass(kCTFloat)},
         Join(ItemBasics(), {{0x0060, 0x6004, "FL", {"0.5"}}, {0x0060, 0x6006, "FL", {"99.5"}}}),
         {},
         kBasics + " firstFL=0.5 lastFL=99.5" + kData,
         {},
         ""},
        {"two widths: only the class's width is judged",
         {SopClass(kCT32), PixelRepresentation("0")},
         Join(Join(ItemBasics(), us), {{0x0060, 0x4004, "UL", {"3"}}, {0x0060, 0x4006, "UL", {"4"}}}),
         {},
         kBasics + " firstUS=10 lastUS=200 firstUL=3 lastUL=4" + kData,
         {},
         ""},
        {"16-bit class without Pixel Representation",
         {SopClass(kCT16)},
         Join(ItemBasics(), us),
         {InItem("Missing required attribute Pixel Representation", "US", "0028, 0103"),
          InItem("Histogram First Bin Value (16 bit) requires Pixel Representation to be present", "US", "0060, 3004"),
          InItem("Histogram Last Bin Value (16 bit) requires Pixel Representation to be present", "US", "0060, 3006"),
          InItem("Missing required attribute Histogram First Bin Value (32 bit float)", "FL", "0060, 6004"),
          InItem("Missing required attribute Histogram Last Bin Value (32 bit float)", "FL", "0060, 6006")},
         kBasics + " firstUS=10 lastUS=200" + kData,
         {},
         ""},
        {"float class without its floats: the read and the check both report them",
         {SopClass(kCTFloat), PixelRepresentation("0")},
         Join(ItemBasics(), us),
         {InItem("Missing required attribute Histogram First Bin Value (32 bit float)", "FL", "0060, 6004"),
          InItem("Missing required attribute Histogram Last Bin Value (32 bit float)", "FL", "0060, 6006"),
          InItem("Missing required attribute Histogram First Bin Value (32 bit float)", "FL", "0060, 6004"),
          InItem("Missing required attribute Histogram Last Bin Value (32 bit float)", "FL", "0060, 6006")},
         kBasics + " firstUS=10 lastUS=200" + kData,
         {},
         ""},
        {"Pixel Representation with a class of no pixel width",
         {SopClass(kTDR), PixelRepresentation("0")},
         Join(ItemBasics(), us),
         {InItem(std::string("Unable to determine required bit depth for SOP Class UID: ") + kTDR, "UI",
                 "0008, 0016")},
         kBasics + " firstUS=10 lastUS=200" + kData,
         {},
         ""},
        {"16-bit value stored as UL",
         {SopClass(kCT16), PixelRepresentation("0")},
         Join(ItemBasics(), {{0x0060, 0x3004, "UL", {"10"}}, {0x0060, 0x3006, "US", {"200"}}}),
         {InItem("Invalid VR. Expected SS or US.", "US", "0060, 3004"),
          InItem("Missing required attribute Histogram First Bin Value (16 bit)", "--", "0060, 3004")},
         kBasics + " lastUS=200" + kData,
         {InItem("Invalid VR. Expected SS or US.", "US", "0060, 3004")},
         ""},
        {"16-bit value with two values",
         {SopClass(kCT16), PixelRepresentation("0")},
         Join(ItemBasics(), {{0x0060, 0x3004, "US", {"1", "2"}}, {0x0060, 0x3006, "US", {"200"}}}),
         {InItem("Histogram First Bin Value (16 bit) must have 1 value", "US", "0060, 3004"),
          InItem("Missing required attribute Histogram First Bin Value (16 bit)", "US", "0060, 3004")},
         kBasics + " lastUS=200" + kData,
         {InItem("Histogram First Bin Value (16 bit) must have 1 value", "US", "0060, 3004")},
         ""},
        {"float value with two values",
         {SopClass(kCTFloat)},
         Join(ItemBasics(), {{0x0060, 0x6004, "FL", {"1", "2"}}, {0x0060, 0x6006, "FL", {"3"}}}),
         {InItem("Histogram First Bin Value (32 bit float) must have 1 value", "FL", "0060, 6004"),
          InItem("Missing required attribute Histogram First Bin Value (32 bit float)", "FL", "0060, 6004")},
         kBasics + " lastFL=3" + kData,
         {InItem("Histogram First Bin Value (32 bit float) must have 1 value", "FL", "0060, 6004")},
         ""},
        {"explanation with two values",
         {SopClass(kCT16), PixelRepresentation("0")},
         Join(Join(ItemBasics(), us), {{0x0060, 0x3010, "LO", {"a", "b"}}}),
         {InItem("Explanation must have 1 value", "LO", "0060, 3010")},
         kBasics + " firstUS=10 lastUS=200" + kData,
         {InItem("Explanation must have 1 value", "LO", "0060, 3010")},
         ""},
        {"without bins, width and data",
         {SopClass(kCT16), PixelRepresentation("0")},
         us,
         {InItem("Missing required attribute Number of Bins", "US", "0060, 3002"),
          InItem("Missing required attribute Bin Width", "US", "0060, 3008"),
          InItem("Missing required attribute Histogram Data", "UL", "0060, 3020")},
         "bins=0 width=0 firstUS=10 lastUS=200 data=",
         {},
         ""},
        {"two bin counts, empty data",
         {SopClass(kCT16), PixelRepresentation("0")},
         Join(us, {{0x0060, 0x3002, "US", {"3", "4"}}, {0x0060, 0x3008, "US", {"2"}}, {0x0060, 0x3020, "UL", {}}}),
         {InItem("Number of Bins must have 1 value", "US", "0060, 3002"),
          InItem("Histogram Data must have at least 1 value", "UL", "0060, 3020")},
         "bins=0 width=2 firstUS=10 lastUS=200 data=",
         {InItem("Number of Bins must have 1 value", "US", "0060, 3002")},
         ""},
        {"no SOP Class UID",
         {PixelRepresentation("0")},
         Join(ItemBasics(), us),
         {InItem("Missing required attribute SOP Class UID", "UI", "0008, 0016"),
          InItem("Unable to determine required bit depth for SOP Class UID: ", "UI", "0008, 0016")},
         kBasics + " firstUS=10 lastUS=200" + kData,
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        FillWithHistogram(manager, c.object, {c.item});

        Module strict;
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.strictErrors.empty());
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Describe(strict), std::vector<std::string>{c.strictItem});

        Module lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Describe(lenient), std::vector<std::string>{c.lenientItem.empty() ? c.strictItem : c.lenientItem});
    }
}

TEST(ImageHistogramModule, SequenceAbsentOrEmptyFailsBothReads)
{
    struct Case {
        const char* pName;
        bool bSequence;
        std::string strictError;
    };
    const Case cases[] = {
        {"absent", false, "Error: Missing required attribute Histogram Sequence [SQ (0060, 3000)]"},
        {"without items", true, "Error: Histogram Sequence must have at least 1 value [SQ (0060, 3000)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.bSequence)
            FillWithHistogram(manager, {SopClass(kCT16)}, {});
        else
            Fill(manager, {SopClass(kCT16)});
        Module module = ModuleOf({MakeItem<uint16_t>(1, 2)});
        ErrorLog log;
        EXPECT_FALSE(module.UpdateAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(module.GetHistogramSequence().GetSize(), 1u);  // the lenient read keeps what it held

        EXPECT_FALSE(module.SetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.strictError});
        EXPECT_EQ(module.GetHistogramSequence().GetSize(), 0u);
    }
}

TEST(ImageHistogramModule, LenientReadUpdatesItemsInPlaceOnlyWhenTheCountsAgree)
{
    AttributeManager manager;
    FillWithHistogram(manager, {SopClass(kCT16), PixelRepresentation("0")}, {{{0x0060, 0x3002, "US", {"5"}}}});
    Item held = MakeItem<uint16_t>(1, 2);
    ASSERT_TRUE(held.SetExplanation(DcsLongString("kept")));

    Module same = ModuleOf({held});
    ErrorLog log;
    EXPECT_TRUE(same.UpdateAttributes(manager, log));
    EXPECT_EQ(Describe(same), std::vector<std::string>{"bins=5 width=2 firstUS=1 lastUS=2 explanation=kept data=7\\0\\9"});

    Module other = ModuleOf({held, held});
    EXPECT_TRUE(other.UpdateAttributes(manager, log));
    EXPECT_EQ(Describe(other), std::vector<std::string>{"bins=5 width=0 data="});
    EXPECT_EQ(Errors(log), std::vector<std::string>());
}

TEST(ImageHistogramModule, ValidatesItemsAgainstTheObjectsDataSet)
{
    Item noNumbers = MakeItem<uint16_t>(1, 2);
    noNumbers.SetNumberOfBins(0);
    noNumbers.SetBinWidth(0);
    Item tenCounts = MakeItem<uint16_t>(1, 2);
    tenCounts.SetNumberOfBins(4);
    tenCounts.GetHistogramData().SetSize(10, false);
    Item noData = MakeItem<uint16_t>(1, 2);
    noData.GetHistogramData().FreeMemory();
    struct Case {
        const char* pName;
        std::vector<Elem> object;
        Module module;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"empty module", {SopClass(kCT16), PixelRepresentation("0")}, Module(),
         {"Error: Histogram Sequence must have at least 1 item [SQ (0060, 3000)]"}},
        {"16-bit unsigned", {SopClass(kCT16), PixelRepresentation("0")}, ModuleOf({MakeItem<uint16_t>(1, 2)}), {}},
        {"AIT2D 16-bit signed", {SopClass(kAIT2D), PixelRepresentation("1")}, ModuleOf({MakeItem<int16_t>(-1, 2)}),
         {}},
        {"64-bit signed", {SopClass(kCT64), PixelRepresentation("1")}, ModuleOf({MakeItem<int64_t>(-1, 2)}), {}},
        {"float", {SopClass(kCTFloat)}, ModuleOf({MakeItem<float>(-1.5f, 2.5f)}), {}},
        {"16-bit unsigned under Pixel Representation 1",
         {SopClass(kCT16), PixelRepresentation("1")},
         ModuleOf({MakeItem<uint16_t>(1, 2)}),
         {InItem("Histogram First Bin Value (16 bit) does not match the sign indicated by Pixel Representation", "US",
                 "0060, 3004"),
          InItem("Histogram Last Bin Value (16 bit) does not match the sign indicated by Pixel Representation", "US",
                 "0060, 3006")}},
        {"32-bit class, 16-bit values", {SopClass(kCT32), PixelRepresentation("0")},
         ModuleOf({MakeItem<uint16_t>(1, 2)}),
         {InItem("Missing required attribute Histogram First Bin Value (32 bit)", "--", "0060, 4004"),
          InItem("Missing required attribute Histogram Last Bin Value (32 bit)", "--", "0060, 4006")}},
        {"bin width and number of bins 0", {SopClass(kCT16), PixelRepresentation("0")}, ModuleOf({noNumbers}),
         {InItem("Missing required attribute Histogram Bin Width", "US", "0060, 3008"),
          InItem("Missing required attribute Histogram Number of Bins", "US", "0060, 3002")}},
        {"4 bins, 10 counts: not compared", {SopClass(kCT16), PixelRepresentation("0")}, ModuleOf({tenCounts}), {}},
        {"no counts", {SopClass(kCT16), PixelRepresentation("0")}, ModuleOf({noData}),
         {InItem("Histogram Data has no values", "UL", "0060, 3020")}},
        {"no SOP class, no Pixel Representation", {}, ModuleOf({MakeItem<float>(1, 2)}),
         {InItem("Missing required attribute SOP Class UID", "UI", "0008, 0016"),
          InItem("Missing required attribute Pixel Representation", "US", "0028, 0103")}},
        {"two items, the second wrong", {SopClass(kCT16), PixelRepresentation("0")},
         ModuleOf({MakeItem<uint16_t>(1, 2), MakeItem<int16_t>(1, 2)}),
         {InItem("Histogram First Bin Value (16 bit) does not match the sign indicated by Pixel Representation", "SS",
                 "0060, 3004"),
          InItem("Histogram Last Bin Value (16 bit) does not match the sign indicated by Pixel Representation", "SS",
                 "0060, 3006")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // Checked against the data set itself and against an item nested in it, which
        // finds SOP class and Pixel Representation in its top-level manager.
        AttributeManager dataSet;
        FillWithHistogram(dataSet, c.object, {{}});
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(dataSet.FindAttribute(Tag(0x0060, 0x3000), pSequence, false));
        for (AttributeManager* pManager : {&dataSet, static_cast<AttributeManager*>((*pSequence)[0])}) {
            Module module = c.module;
            ErrorLog log;
            EXPECT_EQ(module.IsValid(*pManager, log), c.errors.empty());
            EXPECT_EQ(Errors(log), c.errors);
        }
    }
}

TEST(ImageHistogramModule, InvalidExplanationIsReadAsItStandsAndReportedByTheCheck)
{
    AttributeManager manager;
    FillWithHistogram(manager, {SopClass(kCT16), PixelRepresentation("0")},
                      {Join(Join(ItemBasics(), {{0x0060, 0x3004, "US", {"1"}}, {0x0060, 0x3006, "US", {"2"}}}),
                            {{0x0060, 0x3010, "LO", {kText65}}})});
    Module module;
    ErrorLog log;
    EXPECT_TRUE(module.SetAttributes(manager, log));
    ASSERT_EQ(module.GetHistogramSequence().GetSize(), 1u);
    EXPECT_EQ(Text(module.GetHistogramSequence()[0].GetExplanation()), kText65);
    EXPECT_FALSE(module.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{InItem("Histogram Explanation is invalid", "LO", "0060, 3010")});
}

TEST(ImageHistogramModule, BinValueSettersSwitchFormsPerWidth)
{
    Item item;
    EXPECT_TRUE(item.SetFirstBinValue(uint16_t(5)));
    EXPECT_TRUE(item.SetFirstBinValue(int16_t(-5)));
    uint16_t nUnsigned = 77;
    EXPECT_FALSE(item.GetFirstBinValue(nUnsigned));
    EXPECT_EQ(nUnsigned, 77);
    int16_t nSigned = 0;
    EXPECT_TRUE(item.GetFirstBinValue(nSigned));
    EXPECT_EQ(nSigned, -5);
    // Another width is independent of the first.
    EXPECT_TRUE(item.SetFirstBinValue(uint32_t(4000000000u)));
    EXPECT_TRUE(item.SetLastBinValue(int64_t(-9000000000)));
    EXPECT_TRUE(item.GetFirstBinValue(nSigned));
    uint32_t n32 = 0;
    EXPECT_TRUE(item.GetFirstBinValue(n32));
    EXPECT_EQ(n32, 4000000000u);
    int32_t s32 = 3;
    EXPECT_FALSE(item.GetLastBinValue(s32));
    EXPECT_EQ(s32, 3);
    float fValue = 3.0f;
    EXPECT_FALSE(item.GetFirstBinValue(fValue));
    EXPECT_EQ(fValue, 0.0f);

    // Every present form is written, under its own tag and VR.
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(item.GetAttributes(manager, log));
    EXPECT_EQ(Dump(manager),
              "(0060,3002) US 0|(0060,3004) SS -5|(0060,3008) US 0|(0060,4004) UL 4000000000|(0060,5006) SD -9000000000");
    EXPECT_EQ(Errors(log), std::vector<std::string>());
}

TEST(ImageHistogramModule, ExplanationSetterKeepsTheOldTextOnARefusedOne)
{
    Item item;
    EXPECT_FALSE(item.HasExplanation());
    EXPECT_TRUE(item.SetExplanation(DcsLongString("first")));
    EXPECT_FALSE(item.SetExplanation(DcsLongString(kText65.c_str())));
    EXPECT_TRUE(item.HasExplanation());
    EXPECT_EQ(Text(item.GetExplanation()), "first");
    item.DeleteExplanation();
    EXPECT_FALSE(item.HasExplanation());
    EXPECT_EQ(Text(item.GetExplanation()), "");
}

TEST(ImageHistogramModule, WrittenItemsReadBackEqual)
{
    Item explained = MakeItem<int32_t>(-3, 3);
    explained.SetExplanation(DcsLongString("per detector"));
    struct Case {
        const char* pName;
        const char* pSopClass;
        const char* pPixelRepresentation;
        Module module;
        std::string dump;  // the first item's attributes
    };
    const Case cases[] = {
        {"US", kCT16, "0", ModuleOf({MakeItem<uint16_t>(0, 65535)}),
         "(0060,3002) US 3|(0060,3004) US 0|(0060,3006) US 65535|(0060,3008) US 2|(0060,3020) UL 7\\0\\9"},
        {"SS", kCT16, "1", ModuleOf({MakeItem<int16_t>(-32768, 32767)}),
         "(0060,3002) US 3|(0060,3004) SS -32768|(0060,3006) SS 32767|(0060,3008) US 2|(0060,3020) UL 7\\0\\9"},
        {"UL", kCT32, "0", ModuleOf({MakeItem<uint32_t>(1, 4294967295u)}),
         "(0060,3002) US 3|(0060,3008) US 2|(0060,3020) UL 7\\0\\9|(0060,4004) UL 1|(0060,4006) UL 4294967295"},
        {"SL with an explanation, two items", kCT32, "1", ModuleOf({explained, MakeItem<int32_t>(-1, 1)}),
         "(0060,3002) US 3|(0060,3008) US 2|(0060,3010) LO per detector|(0060,3020) UL 7\\0\\9|(0060,4004) SL "
         "-3|(0060,4006) SL 3"},
        {"UD", kCT64, "0", ModuleOf({MakeItem<uint64_t>(0, 18446744073709551615ull)}),
         "(0060,3002) US 3|(0060,3008) US 2|(0060,3020) UL 7\\0\\9|(0060,5004) UD 0|(0060,5006) UD "
         "18446744073709551615"},
        {"SD", kCT64, "1", ModuleOf({MakeItem<int64_t>(-9000000000, 1)}),
         "(0060,3002) US 3|(0060,3008) US 2|(0060,3020) UL 7\\0\\9|(0060,5004) SD -9000000000|(0060,5006) SD 1"},
        {"FL", kCTFloat, "0", ModuleOf({MakeItem<float>(-0.25f, 1e6f)}),
         "(0060,3002) US 3|(0060,3008) US 2|(0060,3020) UL 7\\0\\9|(0060,6004) FL -0.25|(0060,6006) FL 1e+06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, {SopClass(c.pSopClass), PixelRepresentation(c.pPixelRepresentation)});
        Module module = c.module;
        ErrorLog log;
        ASSERT_TRUE(module.GetAttributes(manager, log));
        EXPECT_TRUE(module.IsValid(manager, log));
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0060, 0x3000), pSequence, false));
        ASSERT_EQ(pSequence->GetNumberOfItems(), module.GetHistogramSequence().GetSize());
        EXPECT_EQ(Dump(*(*pSequence)[0]), c.dump);

        Module back;
        EXPECT_TRUE(back.SetAttributes(manager, log));
        EXPECT_TRUE(back == module) << Describe(back)[0] << "\n" << Describe(module)[0];
        EXPECT_EQ(Errors(log), std::vector<std::string>());
    }
}

TEST(ImageHistogramModule, EmptyModuleWritesAnEmptySequence)
{
    AttributeManager manager;
    Module module;
    ErrorLog log;
    EXPECT_TRUE(module.GetAttributes(manager, log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindAttribute(Tag(0x0060, 0x3000), pSequence, false));
    EXPECT_EQ(pSequence->GetNumberOfItems(), 0u);
    EXPECT_EQ(Errors(log), std::vector<std::string>());
}

TEST(ImageHistogramModule, WriteFailuresAreReported)
{
    // The tags held by text attributes: nothing of another class can be made there.
    AttributeManager manager;
    Fill(manager, {{0x0060, 0x3000, "LO", {"not a sequence"}}});
    Module module = ModuleOf({MakeItem<uint16_t>(1, 2)});
    ErrorLog log;
    EXPECT_FALSE(module.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>{"Error: Failed to save Histogram Sequence to attribute manager [SQ (0060, 3000)]"});

    AttributeManager item;
    Fill(item, {{0x0060, 0x3002, "LO", {"x"}}, {0x0060, 0x6004, "LO", {"x"}}});
    Item values = MakeItem<float>(1, 2);
    ErrorLog itemLog;
    EXPECT_FALSE(values.GetAttributes(item, itemLog));
    EXPECT_EQ(Errors(itemLog),
              (std::vector<std::string>{
                  "Error: Number of Bins failed to save to attribute manager [US (0060, 3002)]",
                  "Error: Histogram First Bin Value (32 bit float) failed to save to attribute manager [FL (0060, 6004)]"}));
}

TEST(ImageHistogramModule, CopiesAreDeepAndComparisonsExact)
{
    Module source = ModuleOf({MakeItem<uint16_t>(1, 2), MakeItem<float>(0.5f, 1.5f)});
    Module copy(source);
    EXPECT_TRUE(copy == source);
    copy.GetHistogramSequence()[0].SetFirstBinValue(uint16_t(9));
    copy.GetHistogramSequence()[1].GetHistogramData()[0] = 100;
    EXPECT_TRUE(copy != source);
    EXPECT_EQ(Describe(source), (std::vector<std::string>{"bins=3 width=2 firstUS=1 lastUS=2 data=7\\0\\9",
                                                          "bins=3 width=2 firstFL=0.5 lastFL=1.5 data=7\\0\\9"}));

    Array1D<Item> out;
    EXPECT_TRUE(source.GetHistogramSequence(out));
    out[0].SetBinWidth(8);
    EXPECT_EQ(source.GetHistogramSequence()[0].GetBinWidth(), 2);
    Module assigned;
    EXPECT_TRUE(assigned.SetHistogramSequence(out));
    EXPECT_EQ(assigned.GetHistogramSequence()[0].GetBinWidth(), 8);
    assigned = source;
    EXPECT_TRUE(assigned == source);

    // Item equality: same form and value per width; a NaN float never equals.
    struct Pair {
        const char* pName;
        Item a;
        Item b;
        bool bEqual;
    };
    Item withExplanation = MakeItem<uint16_t>(5, 6);
    withExplanation.SetExplanation(DcsLongString("x"));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Pair pairs[] = {
        {"same", MakeItem<uint16_t>(5, 6), MakeItem<uint16_t>(5, 6), true},
        {"unsigned against signed", MakeItem<uint16_t>(5, 6), MakeItem<int16_t>(5, 6), false},
        {"16-bit against 32-bit", MakeItem<uint16_t>(5, 6), MakeItem<uint32_t>(5, 6), false},
        {"explanation on one side", MakeItem<uint16_t>(5, 6), withExplanation, false},
        {"NaN", MakeItem<float>(fNaN, 1), MakeItem<float>(fNaN, 1), false},
        {"freed items", Item(), MakeItem<uint16_t>(5, 6), true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.pName);
        Item a = p.a;
        Item b = p.b;
        if (std::string(p.pName) == "freed items")
            b.FreeMemory();
        EXPECT_EQ(a == b, p.bEqual);
        EXPECT_EQ(a != b, !p.bEqual);
    }
}
