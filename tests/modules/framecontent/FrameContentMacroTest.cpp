// FrameContentMacro: strict and lenient reads under the ORIGINAL condition and the
// dimension count, the write of the single item, validation, and the value accessors
// with their set and not-set rules, copying and comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FrameContentTestUtil.h"
#include "modules/FrameContentMacro.h"

using namespace ZORVA;
using namespace FrameContentTest;

namespace {

const uint16_t kSQ = 0x0020;
const uint16_t kSE = 0x9111;

std::string FcErr(const std::string& text, const char* pVR, uint16_t nGroup, uint16_t nElement)
{
    return ItemErr(text, kSQ, kSE, pVR, nGroup, nElement);
}

const std::vector<Elem> kFull = {{0x0020, 0x9156, "US", {"3"}},
                                 {0x0018, 0x9220, "FD", {"12.5"}},
                                 {0x0018, 0x9151, "DT", {"20261213101500"}},
                                 {0x0018, 0x9074, "DT", {"20261213101501"}},
                                 {0x0020, 0x9157, "UL", {"1", "2"}},
                                 {0x0020, 0x9128, "UL", {"4"}},
                                 {0x0020, 0x9056, "SH", {"STACK1"}},
                                 {0x0020, 0x9057, "UL", {"5"}},
                                 {0x0020, 0x9158, "LT", {"comment"}},
                                 {0x0020, 0x9453, "LO", {"label"}}};
const char* const kDescribedFull =
    "AN=3 DUR=12.5 RDT=20261213101500 ADT=20261213101501 DIV=1\\2 TPI=4 SID=STACK1 ISP=5 FC=comment FL=label";
const char* const kDescribedEmpty = "AN=0 DUR=0 RDT= ADT= DIV= TPI=0 SID= ISP=0 FC= FL=";

const Elem kDerived = {0x0008, 0x9007, "CS", {"DERIVED", "PRIMARY", "VOLUME", "NONE"}};

std::vector<Elem> Without(std::vector<Elem> elements, uint16_t nGroup, uint16_t nElement)
{
    std::vector<Elem> kept;
    for (const Elem& e : elements)
        if (e.nGroup != nGroup || e.nElement != nElement)
            kept.push_back(e);
    return kept;
}

std::vector<Elem> With(std::vector<Elem> elements, const std::vector<Elem>& more)
{
    for (const Elem& e : more) {
        elements = Without(elements, e.nGroup, e.nElement);
        elements.push_back(e);
    }
    return elements;
}

// What a functional group item holds around the Frame Content Sequence.
struct Context {
    std::vector<std::vector<Elem>> frameTypeItems;  // Image Frame Type Sequence; none when empty
    int nDimensionItems;                            // Dimension Index Sequence items; -1: absent
};

const Context kPlain = {{}, -1};
const Context kTwoDims = {{}, 2};

void PutContext(AttributeManager& manager, const Context& context)
{
    if (!context.frameTypeItems.empty())
        PutSequence(manager, 0x0018, 0x9329, context.frameTypeItems);
    if (context.nDimensionItems >= 0)
        PutSequence(manager, 0x0020, 0x9222,
                    std::vector<std::vector<Elem>>(context.nDimensionItems, {{0x0020, 0x9421, "LO", {"dimension"}}}));
}

std::string Describe(const FrameContentMacro& m)
{
    char duration[32];
    std::snprintf(duration, sizeof(duration), "%g", m.GetFrameAcquisitionDuration());
    std::string s = "AN=" + std::to_string(m.GetFrameAcquisitionNumber()) + " DUR=" + duration +
                    " RDT=" + DateTimeText(m.GetFrameReferenceDateTime()) +
                    " ADT=" + DateTimeText(m.GetFrameAcquisitionDateTime()) + " DIV=";
    const Array1D<unsigned int>& values = m.GetDimensionIndexValues();
    for (uint32_t i = 0; i < values.GetSize(); ++i)
        s += (i ? "\\" : "") + std::to_string(values[i]);
    return s + " TPI=" + std::to_string(m.GetTemporalPositionIndex()) + " SID=" + Text(m.GetStackID()) +
           " ISP=" + std::to_string(m.GetInStackPositionNumber()) + " FC=" + Text(m.GetFrameComments()) +
           " FL=" + Text(m.GetFrameLabel());
}

Array1D<unsigned int> Values(std::initializer_list<unsigned int> list)
{
    Array1D<unsigned int> values;
    for (unsigned int v : list)
        values.Add(v);
    return values;
}

// A macro holding other values than every test item.
FrameContentMacro Held()
{
    FrameContentMacro m;
    m.SetFrameAcquisitionNumber(9);
    m.SetFrameAcquisitionDuration(1.0);
    m.SetFrameReferenceDateTime(DateTime("19991231"));
    m.SetFrameAcquisitionDateTime(DateTime("19991230"));
    m.SetDimensionIndexValues(Values({7}));
    m.SetTemporalPositionIndex(8);
    m.SetStackID(DcsString("OLD"));
    m.SetInStackPositionNumber(9);
    m.SetFrameComments(DcsString("old"));
    m.SetFrameLabel(DcsString("old label"));
    return m;
}
const char* const kDescribedHeld =
    "AN=9 DUR=1 RDT=19991231 ADT=19991230 DIV=7 TPI=8 SID=OLD ISP=9 FC=old FL=old label";

// Stands for a manager without Frame Content Sequence in the read table.
const std::vector<std::vector<Elem>> kNoSequence = {{{0, 0, "--", {}}}};

bool IsNoSequence(const std::vector<std::vector<Elem>>& items)
{
    return items.size() == 1 && items[0].size() == 1 && items[0][0].strVR == "--";
}

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const size_t n = s.find(from);
    if (n != std::string::npos)
        s.replace(n, from.size(), to);
    return s;
}

}  // namespace

// ---- Reading -------------------------------------------------------------------------

TEST(FrameContentMacro, ReadTable)
{
    const std::string kFrameTypeCount = Err("Frame Type must have 4 values", "CS", 0x0008, 0x9007);
    const std::string kDimsMismatch = FcErr(
        "The number of Dimension Index Values must equal the number of items in Dimension Index Sequence (0020, 9222)",
        "UL", 0x0020, 0x9157);
    const std::vector<Elem> kNumberOnly = {{0x0020, 0x9156, "US", {"3"}}};
    struct Case {
        const char* pName;
        Context context;
        std::vector<std::vector<Elem>> items;  // of the Frame Content Sequence; kNoSequence: none
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::string strStrict;  // Describe after SetAttributes on Held()
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::string strLenient;  // Describe after UpdateAttributes on Held()
    };
    const Case cases[] = {
        {"every value", kTwoDims, {kFull}, true, {}, kDescribedFull, true, {}, kDescribedFull},
        {"every value, ORIGINAL frame", {{{kOriginal}}, 2}, {kFull}, true, {}, kDescribedFull, true, {},
         kDescribedFull},
        {"no Frame Content Sequence", kPlain, kNoSequence, false,
         {Err("Missing required attribute Frame Content Sequence", "SQ", kSQ, kSE)}, kDescribedEmpty, false, {},
         kDescribedHeld},
        {"two items: nothing read", kTwoDims, {kFull, kFull}, false,
         {Err("Frame Content Sequence must have 1 item", "SQ", kSQ, kSE)}, kDescribedEmpty, false,
         {Err("Frame Content Sequence must have 1 item", "SQ", kSQ, kSE)}, kDescribedHeld},
        {"no item", kPlain, {}, false, {Err("Frame Content Sequence must have 1 item", "SQ", kSQ, kSE)},
         kDescribedEmpty, false, {Err("Frame Content Sequence must have 1 item", "SQ", kSQ, kSE)}, kDescribedHeld},
        {"ORIGINAL: duration and both date-times required", {{{kOriginal}}, -1}, {kNumberOnly}, false,
         {FcErr("Missing required attribute Frame Acquisition Duration", "FD", 0x0018, 0x9220),
          FcErr("Missing required attribute Frame Reference Date And Time", "DT", 0x0018, 0x9151),
          FcErr("Missing required attribute Frame Acquisition Date And Time", "DT", 0x0018, 0x9074)},
         Replace(kDescribedEmpty, "AN=0", "AN=3"), true, {}, Replace(kDescribedHeld, "AN=9", "AN=3")},
        {"ORIGINAL: only the duration missing", {{{kOriginal}}, 2}, {Without(kFull, 0x0018, 0x9220)}, false,
         {FcErr("Missing required attribute Frame Acquisition Duration", "FD", 0x0018, 0x9220)},
         Replace(kDescribedFull, "DUR=12.5", "DUR=0"), true, {}, Replace(kDescribedFull, "DUR=12.5", "DUR=1")},
        {"ORIGINAL: a date-time without value, the duration with two", {{{kOriginal}}, 2},
         {With(kFull, {{0x0018, 0x9151, "DT", {}}, {0x0018, 0x9220, "FD", {"1", "2"}}})}, false,
         {FcErr("Frame Acquisition Duration must have 1 value", "FD", 0x0018, 0x9220),
          FcErr("Frame Reference Date And Time must have 1 value", "DT", 0x0018, 0x9151)},
         Replace(Replace(kDescribedFull, "DUR=12.5", "DUR=0"), "RDT=20261213101500", "RDT="), true,
         {FcErr("Frame Acquisition Duration must have 1 value", "FD", 0x0018, 0x9220)},
         Replace(Replace(kDescribedFull, "DUR=12.5", "DUR=1"), "RDT=20261213101500", "RDT=19991231")},
        {"ORIGINAL: duration held as FL counts as missing", {{{kOriginal}}, 2},
         {With(kFull, {{0x0018, 0x9220, "FL", {"2"}}})}, false,
         {FcErr("Missing required attribute Frame Acquisition Duration", "FD", 0x0018, 0x9220)},
         Replace(kDescribedFull, "DUR=12.5", "DUR=0"), true, {}, Replace(kDescribedFull, "DUR=12.5", "DUR=1")},
        {"DERIVED: nothing conditional required", {{{kDerived}}, -1}, {kNumberOnly}, true, {},
         Replace(kDescribedEmpty, "AN=0", "AN=3"), true, {}, Replace(kDescribedHeld, "AN=9", "AN=3")},
        {"Frame Type with 3 values: logged, condition not met",
         {{{{0x0008, 0x9007, "CS", {"ORIGINAL", "PRIMARY", "VOLUME"}}}}, -1}, {kNumberOnly}, true,
         {kFrameTypeCount}, Replace(kDescribedEmpty, "AN=0", "AN=3"), true, {kFrameTypeCount},
         Replace(kDescribedHeld, "AN=9", "AN=3")},
        {"Frame Type without value: condition not met silently", {{{{0x0008, 0x9007, "CS", {}}}}, -1},
         {kNumberOnly}, true, {}, Replace(kDescribedEmpty, "AN=0", "AN=3"), true, {},
         Replace(kDescribedHeld, "AN=9", "AN=3")},
        {"Image Frame Type Sequence with two items", {{{kOriginal}, {kOriginal}}, -1}, {kNumberOnly}, true,
         {Err("Image Frame Type Sequence must have one item (Frame Content Macro conditional check)", "SQ", 0x0018,
              0x9329)},
         Replace(kDescribedEmpty, "AN=0", "AN=3"), true,
         {Err("Image Frame Type Sequence must have one item (Frame Content Macro conditional check)", "SQ", 0x0018,
              0x9329)},
         Replace(kDescribedHeld, "AN=9", "AN=3")},
        {"3 dimension items, 2 values: reported, nothing stored", {{}, 3}, {kFull}, false, {kDimsMismatch},
         Replace(kDescribedFull, "DIV=1\\2", "DIV="), false, {kDimsMismatch},
         Replace(kDescribedFull, "DIV=1\\2", "DIV=7")},
        {"dimension values without Dimension Index Sequence", kPlain, {kFull}, false, {kDimsMismatch},
         Replace(kDescribedFull, "DIV=1\\2", "DIV="), false, {kDimsMismatch},
         Replace(kDescribedFull, "DIV=1\\2", "DIV=7")},
        {"Dimension Index Sequence without values", kTwoDims, {Without(kFull, 0x0020, 0x9157)}, false,
         {FcErr("Missing required attribute Dimension Index Values", "UL", 0x0020, 0x9157)},
         Replace(kDescribedFull, "DIV=1\\2", "DIV="), true, {}, Replace(kDescribedFull, "DIV=1\\2", "DIV=7")},
        {"dimension values without value", kTwoDims, {With(kFull, {{0x0020, 0x9157, "UL", {}}})}, false,
         {FcErr("Dimension Index Values must have at least 1 value", "UL", 0x0020, 0x9157)},
         Replace(kDescribedFull, "DIV=1\\2", "DIV="), true, {}, Replace(kDescribedFull, "DIV=1\\2", "DIV=7")},
        {"Stack ID without In-Stack Position Number", kTwoDims, {Without(kFull, 0x0020, 0x9057)}, false,
         {FcErr("Missing required attribute In-Stack Position Number", "UL", 0x0020, 0x9057)},
         Replace(kDescribedFull, "ISP=5", "ISP=0"), true, {}, Replace(kDescribedFull, "ISP=5", "ISP=9")},
        {"In-Stack Position Number with two values under a Stack ID", kTwoDims,
         {With(kFull, {{0x0020, 0x9057, "UL", {"1", "2"}}})}, false,
         {FcErr("In-Stack Position Number must have 1 value", "UL", 0x0020, 0x9057)},
         Replace(kDescribedFull, "ISP=5", "ISP=0"), true,
         {FcErr("In-Stack Position Number must have 1 value", "UL", 0x0020, 0x9057)},
         Replace(kDescribedFull, "ISP=5", "ISP=9")},
        {"no Stack ID: the position is optional", kTwoDims,
         {Without(Without(kFull, 0x0020, 0x9057), 0x0020, 0x9056)}, true, {},
         Replace(Replace(kDescribedFull, "ISP=5", "ISP=0"), "SID=STACK1", "SID="), true, {},
         Replace(Replace(kDescribedFull, "ISP=5", "ISP=9"), "SID=STACK1", "SID=OLD")},
        {"Frame Comments with two values: logged, the read succeeds", kTwoDims,
         {With(kFull, {{0x0020, 0x9158, "LT", {"a", "b"}}})}, true,
         {FcErr("Frame Comments must have 1 value", "LT", 0x0020, 0x9158)}, Replace(kDescribedFull, "FC=comment", "FC="),
         true, {FcErr("Frame Comments must have 1 value", "LT", 0x0020, 0x9158)},
         Replace(kDescribedFull, "FC=comment", "FC=old")},
        {"every optional value with two values", kTwoDims,
         {{{0x0020, 0x9156, "US", {"1", "2"}},
           {0x0020, 0x9157, "UL", {"1", "2"}},
           {0x0020, 0x9128, "UL", {"1", "2"}},
           {0x0020, 0x9056, "SH", {"A", "B"}},
           {0x0020, 0x9453, "LO", {"A", "B"}}}},
         true,
         {FcErr("Frame Acquisition Number must have 1 value", "US", 0x0020, 0x9156),
          FcErr("Temporal Position Index must have 1 value", "UL", 0x0020, 0x9128),
          FcErr("Stack ID must have 1 value", "SH", 0x0020, 0x9056),
          FcErr("Frame Label must have 1 value", "LO", 0x0020, 0x9453)},
         Replace(kDescribedEmpty, "DIV=", "DIV=1\\2"), true,
         {FcErr("Frame Acquisition Number must have 1 value", "US", 0x0020, 0x9156),
          FcErr("Temporal Position Index must have 1 value", "UL", 0x0020, 0x9128),
          FcErr("Stack ID must have 1 value", "SH", 0x0020, 0x9056),
          FcErr("Frame Label must have 1 value", "LO", 0x0020, 0x9453)},
         Replace(kDescribedHeld, "DIV=7", "DIV=1\\2")},
        {"optional values without value are skipped silently", kPlain,
         {{{0x0020, 0x9156, "US", {}},
           {0x0018, 0x9220, "FD", {}},
           {0x0020, 0x9056, "SH", {}},
           {0x0020, 0x9158, "LT", {}}}},
         true, {}, kDescribedEmpty, true, {}, kDescribedHeld},
        {"texts are stored as read, without their VR check", kPlain,
         {{{0x0020, 0x9056, "SH", {"A STACK ID OF MORE THAN 16"}},
           {0x0020, 0x9057, "UL", {"2"}},
           {0x0018, 0x9151, "DT", {"garbage"}}}},
         true, {}, "AN=0 DUR=0 RDT= ADT= DIV= TPI=0 SID=A STACK ID OF MORE THAN 16 ISP=2 FC= FL=", true, {},
         "AN=9 DUR=1 RDT= ADT=19991230 DIV=7 TPI=8 SID=A STACK ID OF MORE THAN 16 ISP=2 FC=old FL=old label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        PutContext(manager, c.context);
        if (!IsNoSequence(c.items))
            PutSequence(manager, kSQ, kSE, c.items);
        {
            FrameContentMacro m = Held();
            ErrorLog log;
            EXPECT_EQ(m.SetAttributes(manager, log), c.bStrict);
            EXPECT_EQ(Errors(log), c.strictErrors);
            EXPECT_EQ(log.NumWarnings(), 0);
            EXPECT_EQ(Describe(m), c.strStrict);
        }
        {
            FrameContentMacro m = Held();
            ErrorLog log;
            EXPECT_EQ(m.UpdateAttributes(manager, log), c.bLenient);
            EXPECT_EQ(Errors(log), c.lenientErrors);
            EXPECT_EQ(Describe(m), c.strLenient);
        }
    }
}

TEST(FrameContentMacro, ReadResultIgnoresEarlierErrorsOfTheLog)
{
    AttributeManager manager;
    PutContext(manager, kTwoDims);
    PutSequence(manager, kSQ, kSE, {kFull});
    ErrorLog log;
    log.AddError(DcsString("earlier"));
    FrameContentMacro m;
    EXPECT_TRUE(m.SetAttributes(manager, log));
    EXPECT_EQ(log.NumErrors(), 1);
}

// ---- Writing -------------------------------------------------------------------------

TEST(FrameContentMacro, WriteTable)
{
    struct Case {
        const char* pName;
        FrameContentMacro macro;
        std::string strItem;  // the dumped item
    };
    FrameContentMacro full = Held();
    full.SetDimensionIndexValues(Values({1, 2, 3}));
    FrameContentMacro zeroNumber;
    zeroNumber.SetFrameAcquisitionNumber(0);
    zeroNumber.SetFrameAcquisitionDuration(0.0);
    zeroNumber.SetTemporalPositionIndex(0);
    zeroNumber.SetInStackPositionNumber(0);
    FrameContentMacro unchecked;
    unchecked.SetStackID(DcsString("A STACK ID OF MORE THAN 16"));
    unchecked.SetFrameLabel(DcsString("back\\slash"));
    const Case cases[] = {
        {"nothing set: one empty item", FrameContentMacro(), ""},
        {"every value", full,
         "(0018,9074) DT 19991230|(0018,9151) DT 19991231|(0018,9220) FD 1|(0020,9056) SH OLD|"
         "(0020,9057) UL 9|(0020,9128) UL 8|(0020,9156) US 9|(0020,9157) UL 1\\2\\3|(0020,9158) LT old|"
         "(0020,9453) LO old label"},
        {"numbers behind a set flag are written at 0, index numbers are not", zeroNumber,
         "(0018,9220) FD 0|(0020,9156) US 0"},
        {"texts are written as held", unchecked,
         "(0020,9056) SH A STACK ID OF MORE THAN 16|(0020,9453) LO back\\slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        // An earlier Frame Content Sequence of two items is replaced by one item.
        PutSequence(manager, kSQ, kSE, {{{0x0020, 0x9156, "US", {"7"}}}, {{0x0020, 0x9128, "UL", {"7"}}}});
        ErrorLog log;
        FrameContentMacro m = c.macro;
        EXPECT_TRUE(m.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(DumpItem(manager, kSQ, kSE), c.strItem);
    }
}

TEST(FrameContentMacro, WriteFailsWhenTheSequenceCannotBeMade)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {{kSQ, kSE, "LO", {"not a sequence"}}});
    FrameContentMacro m = Held();
    ErrorLog log;
    EXPECT_FALSE(m.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>({Err("Unable to save Frame Content Sequence to manager", "SQ", kSQ, kSE)}));
    EXPECT_EQ(ModulesTest::Dump(manager), "(0020,9111) LO not a sequence");
}

TEST(FrameContentMacro, WrittenItemReadsBackEqual)
{
    for (bool bOriginal : {false, true}) {
        SCOPED_TRACE(bOriginal ? "ORIGINAL" : "no frame type");
        AttributeManager manager;
        PutContext(manager, {bOriginal ? std::vector<std::vector<Elem>>{{kOriginal}} : std::vector<std::vector<Elem>>{},
                             3});
        FrameContentMacro written = Held();
        written.SetDimensionIndexValues(Values({4, 5, 6}));
        written.SetFrameAcquisitionNumber(0);
        ErrorLog log;
        ASSERT_TRUE(written.GetAttributes(manager, log));
        EXPECT_TRUE(written.IsValid(manager, log));
        FrameContentMacro read;
        EXPECT_TRUE(read.SetAttributes(manager, log));
        EXPECT_TRUE(read == written);
        EXPECT_FALSE(read != written);
        EXPECT_EQ(Errors(log), std::vector<std::string>());
    }
}

// ---- Validation ----------------------------------------------------------------------

TEST(FrameContentMacro, ValidateTable)
{
    const std::string kRefDT =
        FcErr("Frame Reference Date And Time is not set or invalid", "DT", 0x0018, 0x9151);
    const std::string kAcqDT =
        FcErr("Frame Acquisition Date And Time is not set or invalid", "DT", 0x0018, 0x9074);
    const std::string kDuration = FcErr("Frame Acquisition Duration is required", "FD", 0x0018, 0x9220);
    const std::string kDimRequired = FcErr("Dimension Index Value is required", "UL", 0x0020, 0x9157);
    const std::string kDimCount = FcErr(
        "Dimension Index Value must have the same number of values as items in Dimension Index Sequence (0020, 9222)",
        "UL", 0x0020, 0x9157);
    const Context kOriginalFrame = {{{kOriginal}}, -1};
    struct Case {
        const char* pName;
        std::vector<Elem> item;  // read leniently into the macro
        Context context;         // of the manager read from and checked against
        bool bValid;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"nothing set, nothing required", {}, kPlain, true, {}},
        {"every value", kFull, {{{kOriginal}}, 2}, true, {}},
        {"ORIGINAL: nothing set", {}, kOriginalFrame, false, {kRefDT, kAcqDT, kDuration}},
        {"ORIGINAL: date-times that do not parse",
         With(kFull, {{0x0018, 0x9151, "DT", {"garbage"}}, {0x0018, 0x9074, "DT", {"20261341"}}}), {{{kOriginal}}, 2},
         false, {kRefDT, kAcqDT}},
        {"DERIVED: nothing set", {}, {{{kDerived}}, -1}, true, {}},
        {"Frame Type with 3 values: logged, but no check fails",
         {}, {{{{0x0008, 0x9007, "CS", {"ORIGINAL", "A", "B"}}}}, -1}, true,
         {Err("Frame Type must have 4 values", "CS", 0x0008, 0x9007)}},
        {"3 dimension items, no values", Without(kFull, 0x0020, 0x9157), {{}, 3}, false, {kDimRequired, kDimCount}},
        {"Stack ID invalid and without position",
         {{0x0020, 0x9056, "SH", {"A STACK ID OF MORE THAN 16"}}}, kPlain, false,
         {FcErr("Stack ID is invalid", "SH", 0x0020, 0x9056),
          FcErr("In-Stack Position Number is required", "UL", 0x0020, 0x9057)}},
        {"position without Stack ID is fine", {{0x0020, 0x9057, "UL", {"3"}}}, kPlain, true, {}},
        {"comments and label invalid",
         {{0x0020, 0x9158, "LT", {std::string(10241, 'c')}}, {0x0020, 0x9453, "LO", {std::string(65, 'l')}}},
         kPlain, false,
         {FcErr("Frame Comments is invalid", "LT", 0x0020, 0x9158),
          FcErr("Frame Label is invalid", "LO", 0x0020, 0x9453)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        PutContext(manager, c.context);
        PutSequence(manager, kSQ, kSE, {c.item});
        FrameContentMacro m;
        ErrorLog readLog;
        m.UpdateAttributes(manager, readLog);
        ErrorLog log;
        EXPECT_EQ(m.IsValid(manager, log), c.bValid);
        EXPECT_EQ(Errors(log), c.errors);
    }

    // Two dimension values against three items, and against no Dimension Index Sequence.
    FrameContentMacro two;
    two.SetDimensionIndexValues(Values({1, 2}));
    AttributeManager three;
    PutContext(three, {{}, 3});
    ErrorLog log;
    EXPECT_FALSE(two.IsValid(three, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>({kDimCount}));
    AttributeManager none;
    ErrorLog noneLog;
    EXPECT_TRUE(two.IsValid(none, noneLog));
    EXPECT_EQ(noneLog.NumErrors(), 0);
}

TEST(FrameContentMacro, ValidateAfterFailedReads)
{
    // ORIGINAL without the duration: the read fails and the check asks for it.
    AttributeManager original;
    PutContext(original, {{{kOriginal}}, -1});
    PutSequence(original, kSQ, kSE, {Without(Without(kFull, 0x0018, 0x9220), 0x0020, 0x9157)});
    FrameContentMacro m;
    ErrorLog log;
    EXPECT_FALSE(m.SetAttributes(original, log));
    ErrorLog check;
    EXPECT_FALSE(m.IsValid(original, check));
    EXPECT_EQ(Errors(check),
              std::vector<std::string>({FcErr("Frame Acquisition Duration is required", "FD", 0x0018, 0x9220)}));

    // 3 dimension items and 2 values: nothing stored, so both dimension checks fail.
    AttributeManager dims;
    PutContext(dims, {{}, 3});
    PutSequence(dims, kSQ, kSE, {kFull});
    ErrorLog dimsLog;
    EXPECT_FALSE(m.SetAttributes(dims, dimsLog));
    ErrorLog dimsCheck;
    EXPECT_FALSE(m.IsValid(dims, dimsCheck));
    EXPECT_EQ(Errors(dimsCheck).size(), 2u);

    // A Stack ID without position: strict fails, lenient succeeds, the check asks for it.
    AttributeManager stack;
    PutContext(stack, kTwoDims);
    PutSequence(stack, kSQ, kSE, {Without(kFull, 0x0020, 0x9057)});
    FrameContentMacro lenient;
    ErrorLog stackLog;
    EXPECT_TRUE(lenient.UpdateAttributes(stack, stackLog));
    EXPECT_FALSE(lenient.IsValid(stack, stackLog));
    EXPECT_EQ(Errors(stackLog),
              std::vector<std::string>({FcErr("In-Stack Position Number is required", "UL", 0x0020, 0x9057)}));
}

// ---- Values --------------------------------------------------------------------------

TEST(FrameContentMacro, SetAndNotSet)
{
    const FrameContentMacro fresh;
    EXPECT_EQ(Describe(fresh), kDescribedEmpty);
    EXPECT_TRUE(fresh == FrameContentMacro());

    // A stored 0 is set for the numbers behind a flag, not for the index numbers.
    FrameContentMacro number;
    EXPECT_TRUE(number.SetFrameAcquisitionNumber(0));
    EXPECT_FALSE(number == fresh);
    EXPECT_TRUE(number != fresh);
    number.DeleteFrameAcquisitionNumber();
    EXPECT_TRUE(number == fresh);
    EXPECT_TRUE(number.SetFrameAcquisitionDuration(0.0));
    EXPECT_FALSE(number == fresh);
    number.DeleteFrameAcquisitionDuration();
    EXPECT_TRUE(number == fresh);

    FrameContentMacro index;
    EXPECT_TRUE(index.SetTemporalPositionIndex(0));
    EXPECT_TRUE(index.SetInStackPositionNumber(0));
    EXPECT_TRUE(index == fresh);
    index.SetTemporalPositionIndex(3);
    EXPECT_FALSE(index == fresh);
    index.DeleteTemporalPositionIndex();
    EXPECT_TRUE(index == fresh);

    // Every Delete brings its value back to not set.
    FrameContentMacro m = Held();
    m.DeleteFrameAcquisitionNumber();
    m.DeleteFrameAcquisitionDuration();
    m.DeleteFrameReferenceDateTime();
    m.DeleteFrameAcquisitionDateTime();
    m.DeleteDimensionIndexValues();
    m.DeleteTemporalPositionIndex();
    m.DeleteStackID();
    m.DeleteInStackPositionNumber();
    m.DeleteFrameComments();
    m.DeleteFrameLabel();
    EXPECT_TRUE(m == fresh);
    EXPECT_EQ(Describe(m), kDescribedEmpty);

    FrameContentMacro freed = Held();
    freed.FreeMemory();
    EXPECT_TRUE(freed == fresh);
}

TEST(FrameContentMacro, ComparisonTable)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* pName;
        void (*pChange)(FrameContentMacro&);
    };
    const Case cases[] = {
        {"acquisition number", [](FrameContentMacro& m) { m.SetFrameAcquisitionNumber(10); }},
        {"duration", [](FrameContentMacro& m) { m.SetFrameAcquisitionDuration(1.5); }},
        {"reference date-time", [](FrameContentMacro& m) { m.SetFrameReferenceDateTime(DateTime("20000101")); }},
        {"acquisition date-time", [](FrameContentMacro& m) { m.DeleteFrameAcquisitionDateTime(); }},
        {"dimension values in another order", [](FrameContentMacro& m) { m.SetDimensionIndexValues(Values({2, 1})); }},
        {"one more dimension value", [](FrameContentMacro& m) { m.GetDimensionIndexValues().Add(7); }},
        {"temporal position", [](FrameContentMacro& m) { m.SetTemporalPositionIndex(1); }},
        {"stack", [](FrameContentMacro& m) { m.SetStackID(DcsString("old")); }},
        {"in-stack position", [](FrameContentMacro& m) { m.SetInStackPositionNumber(1); }},
        {"comments", [](FrameContentMacro& m) { m.SetFrameComments(DcsString("old ")); }},
        {"label", [](FrameContentMacro& m) { m.DeleteFrameLabel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        FrameContentMacro a = Held();
        FrameContentMacro b = Held();
        EXPECT_TRUE(a == b);
        c.pChange(b);
        EXPECT_FALSE(a == b);
        EXPECT_TRUE(a != b);
    }

    FrameContentMacro a;
    FrameContentMacro b;
    a.SetFrameAcquisitionDuration(kNaN);
    b.SetFrameAcquisitionDuration(kNaN);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == a);
}

TEST(FrameContentMacro, CopyAndAssignment)
{
    // Assignment replaces all ten values, also those the source does not set.
    FrameContentMacro source;
    source.SetStackID(DcsString("NEW"));
    FrameContentMacro target = Held();
    target = source;
    EXPECT_EQ(Describe(target), "AN=0 DUR=0 RDT= ADT= DIV= TPI=0 SID=NEW ISP=0 FC= FL=");
    EXPECT_TRUE(target == source);

    // Copies are independent.
    FrameContentMacro copy(target);
    copy.GetDimensionIndexValues().Add(3);
    copy.SetStackID(DcsString("OTHER"));
    EXPECT_EQ(Text(target.GetStackID()), "NEW");
    EXPECT_EQ(target.GetDimensionIndexValues().GetSize(), 0u);

    const FrameContentMacro& self = target;
    target = self;
    EXPECT_EQ(Text(target.GetStackID()), "NEW");
}

TEST(FrameContentMacro, DateTimeAccessors)
{
    FrameContentMacro m;
    EXPECT_TRUE(m.SetFrameReferenceDateTime(DateTime("20261213101500+0100")));
    EXPECT_EQ(DateTimeText(m.GetFrameReferenceDateTime()), "20261213101500+0100");
    EXPECT_TRUE(m.GetFrameAcquisitionDateTime() == DcsDateTime());

    // An invalid date-time is refused.
    DcsDateTime invalid;
    invalid.Set(DcsDate("20261213"), DcsTime("101500"), 3000);
    EXPECT_FALSE(m.SetFrameAcquisitionDateTime(invalid));

    // A text that does not parse gives an empty date-time.
    AttributeManager manager;
    PutSequence(manager, kSQ, kSE, {{{0x0018, 0x9151, "DT", {"not a date"}}}});
    ErrorLog log;
    EXPECT_TRUE(m.SetAttributes(manager, log));
    EXPECT_TRUE(m.GetFrameReferenceDateTime() == DcsDateTime());
    // ... and is written back as it was read.
    AttributeManager written;
    EXPECT_TRUE(m.GetAttributes(written, log));
    EXPECT_EQ(DumpItem(written, kSQ, kSE), "(0018,9151) DT not a date");
}

TEST(FrameContentMacro, DimensionIndexValueAccessors)
{
    FrameContentMacro m;
    EXPECT_TRUE(m.SetDimensionIndexValues(Values({3, 1, 2})));
    Array1D<unsigned int> out = Values({9});
    EXPECT_TRUE(m.GetDimensionIndexValues(out));
    ASSERT_EQ(out.GetSize(), 3u);
    EXPECT_EQ(out[0], 3u);
    EXPECT_EQ(out[2], 2u);
    m.GetDimensionIndexValues()[0] = 8;
    const FrameContentMacro& constant = m;
    EXPECT_EQ(constant.GetDimensionIndexValues()[0], 8u);
    m.DeleteDimensionIndexValues();
    EXPECT_TRUE(m.GetDimensionIndexValues(out));
    EXPECT_EQ(out.GetSize(), 0u);
}
