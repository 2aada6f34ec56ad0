// The real world value mapping sequence: item reads under the DICOS version rule,
// writes, validation and comparison.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LutTestUtil.h"
#include "modules/CodeSequence.h"
#include "modules/RealWorldValueMappingSequence.h"

namespace real_world_value_mapping_test {

using namespace ZORVA;
using namespace LutTest;
using ModulesTest::Errors;

namespace {

typedef RealWorldValueMappingSequence Sequence;
typedef Sequence::RealWorldValueItem Item;

const std::string kPath = " [Path: SQ (0040, 9096) -> ";

// The error of an item read, under the sequence's path.
std::string ItemError(const std::string& text, const char* pVRTag)
{
    return "Error: " + text + kPath + pVRTag + "]";
}

// Replaces what the manager holds under the element's tag (also by another class).
void Set(AttributeManager& manager, const ModulesTest::Elem& e)
{
    manager.DeleteAttribute(Tag(e.nGroup, e.nElement));
    ModulesTest::Put(manager, e);
}

void Set(AttributeManager& manager, const std::vector<ModulesTest::Elem>& elements)
{
    for (const ModulesTest::Elem& e : elements)
        Set(manager, e);
}

void Units(AttributeManager& item, uint32_t nItems = 1)
{
    std::vector<AttributeManager*> units = AddSequence(item, 0x0040, 0x08EA, nItems);
    for (AttributeManager* pUnit : units) {
        ModulesTest::Fill(*pUnit, {{0x0008, 0x0100, "SH", {"mm"}},
                                   {0x0008, 0x0102, "SH", {"UCUM"}},
                                   {0x0008, 0x0104, "LO", {"millimeter"}},
                                   {0x0008, 0x0105, "CS", {"DCMR"}},
                                   {0x0008, 0x0106, "DT", {"0000"}},
                                   {0x0008, 0x010F, "CS", {"82"}}});
    }
}

// A complete unsigned item: representation 0, first 0, last 4095, slope and intercept,
// explanation, label and units.
void FullItem(AttributeManager& item)
{
    ModulesTest::Fill(item, {{0x0060, 0x7006, "US", {"0"}},
                             {0x0040, 0x9216, "US", {"0"}},
                             {0x0040, 0x9211, "US", {"4095"}},
                             {0x0040, 0x9225, "FD", {"0.5"}},
                             {0x0040, 0x9224, "FD", {"-1024"}},
                             {0x0028, 0x3003, "LO", {"density"}},
                             {0x0040, 0x9210, "SH", {"HU"}}});
    Units(item);
}

// A data set of the given version (none when empty) with one mapping item, built by
// the function; more top-level elements may be given.
struct DataSet {
    AttributeManager manager;
    AttributeManager* pItem = nullptr;
    DataSet(const char* pVersion, const std::function<void(AttributeManager&)>& build,
            const std::vector<ModulesTest::Elem>& top = {})
    {
        if (pVersion && *pVersion)
            ModulesTest::Put(manager, {0x4010, 0x103A, "CS", {pVersion}});
        ModulesTest::Fill(manager, top);
        std::vector<AttributeManager*> items = AddSequence(manager, 0x0040, 0x9096, 1);
        pItem = items.empty() ? nullptr : items[0];
        if (pItem)
            build(*pItem);
    }
};

std::string Summary(const Item& item)
{
    std::string s;
    short nFirstS = 0, nLastS = 0;
    unsigned short nFirstU = 0, nLastU = 0;
    if (item.GetFirstAndLastValueMapped(nFirstS, nLastS))
        s += "S" + std::to_string(nFirstS) + ".." + std::to_string(nLastS);
    else if (item.GetFirstAndLastValueMapped(nFirstU, nLastU))
        s += "U" + std::to_string(nFirstU) + ".." + std::to_string(nLastU);
    else
        s += item.IsSigned() ? "S-" : item.IsUnsigned() ? "U-" : "none";
    s += " mvr=" + (item.HasMappedValueRepresentation() ? std::to_string(item.GetMappedValueRepresentation())
                                                        : std::string("-"));
    double fSlope = 0, fIntercept = 0;
    if (item.GetSlopeAndIntercept(fSlope, fIntercept))
        s += " linear=" + ModulesTest::NumberText(fSlope) + "/" + ModulesTest::NumberText(fIntercept);
    s += " lut=" + std::to_string(item.GetLUTData().GetSize());
    s += " text=" + ModulesTest::Text(item.GetLUTExplanation()) + "/" + ModulesTest::Text(item.GetLUTLabel());
    s += " units=" + ModulesTest::Text(item.GetMeasurementUnits().GetCodeValue());
    return s;
}

struct ReadCase {
    const char* pName;
    const char* pVersion;
    std::function<void(AttributeManager&)> build;
    std::vector<ModulesTest::Elem> top;
    bool bStrict;
    bool bExpected;
    std::vector<std::string> errors;
    std::string summary;
};

}  // namespace

TEST(RealWorldValueMapping, ItemReads)
{
    const std::string kFirstUnsigned = ItemError("Real World First Value Mapped must be unsigned", "US (0040, 9216)");
    const ReadCase cases[] = {
        {"complete unsigned item", "V03", FullItem, {}, true, true, {},
         "U0..4095 mvr=0 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"signed item", "V02A", [](AttributeManager& m) {
             FullItem(m);
             Set(m, {{0x0060, 0x7006, "US", {"1"}},
                                   {0x0040, 0x9216, "SS", {"-1000"}},
                                   {0x0040, 0x9211, "SS", {"3000"}}});
         }, {}, true, true, {}, "S-1000..3000 mvr=1 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"no first value mapped", "V03", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0040, 0x9216));
         }, {}, true, false,
         {ItemError("Missing required attribute Real World First Value Mapped", "US (0040, 9216)"), kFirstUnsigned},
         "none mvr=0 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"no first value mapped, signed", "V03", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0040, 0x9216));
             Set(m, {{0x0060, 0x7006, "US", {"1"}}, {0x0040, 0x9211, "SS", {"5"}}});
         }, {}, true, false,
         {ItemError("Missing required attribute Real World First Value Mapped", "US (0040, 9216)"),
          ItemError("Real World First Value Mapped must be signed", "SS (0040, 9216)")},
         "none mvr=1 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"unsigned values under representation 1", "V03", [](AttributeManager& m) {
             FullItem(m);
             Set(m, {0x0060, 0x7006, "US", {"1"}});
         }, {}, true, false,
         {ItemError("Real World First Value Mapped must be signed", "SS (0040, 9216)"),
          ItemError("Real World Last Value Mapped must be signed", "SS (0040, 9211)")},
         "U0..4095 mvr=1 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"representation 2 reads neither value", "V03", [](AttributeManager& m) {
             FullItem(m);
             Set(m, {0x0060, 0x7006, "US", {"2"}});
         }, {}, true, true, {}, "U- mvr=2 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"first value of VR SL", "V03", [](AttributeManager& m) {
             FullItem(m);
             Set(m, {0x0040, 0x9216, "SL", {"0"}});
         }, {}, true, false,
         {ItemError("Invalid VR. Expected SS or US.", "US (0040, 9216)"), kFirstUnsigned},
         "none mvr=0 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"V02: the Pixel Representation decides", "V02", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0060, 0x7006));
             Set(m, {{0x0040, 0x9216, "SS", {"-1"}}, {0x0040, 0x9211, "SS", {"1"}}});
         }, {{0x0028, 0x0103, "US", {"1"}}}, true, true, {},
         "S-1..1 mvr=1 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"V02 without Pixel Representation", "V02", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0060, 0x7006));
         }, {}, true, false,
         {ItemError("V02: Missing required attribute Pixel Representation", "US (0028, 0103)")},
         "U0..4095 mvr=- linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"no DICOS Version", "", [](AttributeManager& m) { FullItem(m); }, {}, true, false,
         {ItemError("Missing required attribute DICOS Version", "CS (4010, 103A)")},
         "U0..4095 mvr=0 linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"no representation", "V03", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0060, 0x7006));
         }, {}, true, false,
         {ItemError("Missing required attribute Mapped Value Representation", "US (0060, 7006)")},
         "U0..4095 mvr=- linear=0.5/-1024 lut=0 text=density/HU units=mm"},
        {"empty table: slope and intercept required", "V03", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0040, 0x9225));
             m.DeleteAttribute(Tag(0x0040, 0x9224));
             Set(m, {0x0040, 0x9212, "FD", {}});
         }, {}, true, false,
         {ItemError("Missing required attribute Real World Value Slope", "FD (0040, 9225)"),
          ItemError("Missing required attribute Real World Value Intercept", "FD (0040, 9224)")},
         "U0..4095 mvr=0 lut=0 text=density/HU units=mm"},
        {"a table makes slope and intercept optional", "V03", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0040, 0x9225));
             m.DeleteAttribute(Tag(0x0040, 0x9224));
             Set(m, {0x0040, 0x9212, "FD", {"1.5", "2.5", "3.5"}});
         }, {}, true, true, {}, "U0..4095 mvr=0 lut=3 text=density/HU units=mm"},
        {"table, slope and intercept", "V03", [](AttributeManager& m) {
             FullItem(m);
             Set(m, {0x0040, 0x9212, "FD", {"1.5", "2.5"}});
         }, {}, true, true, {}, "U0..4095 mvr=0 linear=0.5/-1024 lut=2 text=density/HU units=mm"},
        {"two units items", "V03", [](AttributeManager& m) {
             FullItem(m);
             m.DeleteAttribute(Tag(0x0040, 0x08EA));
             Units(m, 2);
         }, {}, true, false, {ItemError("Measurement Units Code Sequence must have 1 item", "SQ (0040, 08EA)")},
         "U0..4095 mvr=0 linear=0.5/-1024 lut=0 text=density/HU units="},
        {"two explanations", "V03", [](AttributeManager& m) {
             FullItem(m);
             Set(m, {0x0028, 0x3003, "LO", {"a", "b"}});
         }, {}, true, false, {ItemError("LUT Explanation must have 1 value", "LO (0028, 3003)")},
         "U0..4095 mvr=0 linear=0.5/-1024 lut=0 text=/HU units=mm"},
        {"an empty item, strict", "V03", [](AttributeManager&) {}, {}, true, false,
         {ItemError("Missing required attribute Mapped Value Representation", "US (0060, 7006)"),
          ItemError("Missing required attribute Real World First Value Mapped", "US (0040, 9216)"),
          ItemError("Missing required attribute Real World Last Value Mapped", "US (0040, 9211)"), kFirstUnsigned,
          ItemError("Real World Last Value Mapped must be unsigned", "US (0040, 9211)"),
          ItemError("Missing required attribute Real World Value Slope", "FD (0040, 9225)"),
          ItemError("Missing required attribute Real World Value Intercept", "FD (0040, 9224)"),
          ItemError("Missing required attribute LUT Explanation", "LO (0028, 3003)"),
          ItemError("Missing required attribute LUT Label", "SH (0040, 9210)"),
          ItemError("Missing required attribute Measurement Units Code Sequence", "SQ (0040, 08EA)")},
         "none mvr=- lut=0 text=/ units="},
        {"an empty item, lenient", "", [](AttributeManager&) {}, {}, false, true, {},
         "U- mvr=- lut=0 text=/ units="},
        {"lenient read of a signed item", "", [](AttributeManager& m) {
             Set(m, {{0x0040, 0x9216, "SS", {"-3"}}, {0x0040, 0x9211, "SS", {"3"}}});
         }, {}, false, true, {}, "S-3..3 mvr=- lut=0 text=/ units="},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        DataSet data(c.pVersion, c.build, c.top);
        ASSERT_TRUE(data.pItem);
        Sequence sequence;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? sequence.SetAttributes(data.manager, log) : sequence.UpdateAttributes(data.manager, log),
                  c.bExpected);
        EXPECT_EQ(Errors(log), c.errors);
        ASSERT_EQ(sequence.GetRealWorldValueItems().GetSize(), 1u);
        EXPECT_EQ(Summary(sequence.GetRealWorldValueItems()[0]), c.summary);
    }
}

TEST(RealWorldValueMapping, SequenceWithoutItems)
{
    Sequence sequence = MakeSequence({ValidUnsignedItem()});
    AttributeManager empty;
    AddSequence(empty, 0x0040, 0x9096, 0);
    ErrorLog log;
    EXPECT_TRUE(sequence.UpdateAttributes(empty, log));
    EXPECT_EQ(sequence.GetRealWorldValueItems().GetSize(), 1u);
    EXPECT_TRUE(sequence.SetAttributes(empty, log));
    EXPECT_EQ(sequence.GetRealWorldValueItems().GetSize(), 0u);

    AttributeManager target;
    EXPECT_TRUE(sequence.GetAttributes(target, log));
    EXPECT_EQ(Dump(target), "");
    EXPECT_TRUE(sequence.IsValid(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
}

TEST(RealWorldValueMapping, Writes)
{
    struct Case {
        const char* pName;
        std::function<void(Item&)> build;
        std::function<void(AttributeManager&)> prepare;  // the data set before the write
        bool bExpected;
        std::vector<std::string> errors;
        std::string dump;
    };
    const auto nothing = [](AttributeManager&) {};
    const std::string kUnits = "(0040,08EA) SQ [(0008,0100) SH mm|(0008,0102) SH UCUM|(0008,0104) LO millimeter|"
                               "(0008,0105) CS DCMR|(0008,0106) DT 0000|(0008,010F) CS 82]";
    const Case cases[] = {
        {"linear unsigned", [](Item&) {}, nothing, true, {},
         "(0040,9096) SQ [(0028,3003) LO density|" + kUnits +
             "|(0040,9210) SH HU|(0040,9211) US 4095|(0040,9216) US 0|(0040,9224) FD -1024|(0040,9225) FD 0.5|"
             "(0060,7006) US 0]"},
        {"signed with a table", [](Item& i) {
             i.SetFirstAndLastValueMapped(static_cast<short>(-2), static_cast<short>(2));
             Array1D<double> table;
             for (double d : {0.25, 0.5, 0.75, 1.0, 1.25})
                 table.Add(d);
             i.SetLUTData(table);
         }, nothing, true, {},
         "(0040,9096) SQ [(0028,3003) LO density|" + kUnits +
             "|(0040,9210) SH HU|(0040,9211) SS 2|(0040,9212) FD 0.25\\0.5\\0.75\\1\\1.25|(0040,9216) SS -2|"
             "(0040,9224) FD -1024|(0040,9225) FD 0.5|(0060,7006) US 1]"},
        {"sequence tag held by another class", [](Item&) {},
         [](AttributeManager& m) { ModulesTest::Put(m, {0x0040, 0x9096, "LO", {"x"}}); }, false,
         {"Error: Unable to save Real World Value Mapping Sequence to manager [SQ (0040, 9096)]"},
         "(0040,9096) LO x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Item item = ValidUnsignedItem();
        c.build(item);
        Sequence sequence = MakeSequence({item});
        AttributeManager manager;
        c.prepare(manager);
        ErrorLog log;
        EXPECT_EQ(sequence.GetAttributes(manager, log), c.bExpected);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(manager), c.dump);
    }

    // An item whose value mapped holds no attribute (after a failed read) still writes
    // the rest, and the write is false without a message.
    DataSet data("V03", [](AttributeManager& m) {
        FullItem(m);
        Set(m, {0x0040, 0x9216, "SL", {"0"}});
    });
    Sequence read;
    ErrorLog readLog;
    EXPECT_FALSE(read.SetAttributes(data.manager, readLog));
    AttributeManager target;
    ErrorLog log;
    EXPECT_FALSE(read.GetAttributes(target, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>());
    EXPECT_EQ(Dump(target), "(0040,9096) SQ [(0028,3003) LO density|" + kUnits +
                                "|(0040,9210) SH HU|(0040,9211) US 4095|(0040,9224) FD -1024|(0040,9225) FD 0.5|"
                                "(0060,7006) US 0]");

    // A value that cannot be stored (its tag held as text in the item) fails the write
    // with its message; the other values are still written.
    const struct {
        ModulesTest::Elem held;
        const char* pError;
    } clashes[] = {
        {{0x0040, 0x9225, "DS", {"1"}}, "Error: Unable to save Real World Value Slope to manager [FD (0040, 9225)]"},
        {{0x0040, 0x9224, "DS", {"1"}},
         "Error: Unable to save Real World Value Intercept to manager [FD (0040, 9224)]"},
        {{0x0040, 0x9212, "DS", {"1"}},
         "Error: Unable to save Real World Value LUT Data to manager [FD (0040, 9212)]"},
        {{0x0060, 0x7006, "IS", {"1"}},
         "Error: Failed to save to Mapped Value Representation manager [US (0060, 7006)]"},
        {{0x0028, 0x3003, "US", {"1"}}, "Error: Unable to save LUT Explanation to manager [LO (0028, 3003)]"},
        {{0x0040, 0x9210, "US", {"1"}}, "Error: Unable to save LUT Label to manager [SH (0040, 9210)]"},
        {{0x0040, 0x08EA, "LO", {"x"}},
         "Error: Unable to save Measurement Units Code Sequence to manager [SQ (0040, 08EA)]"},
    };
    for (const auto& clash : clashes) {
        SCOPED_TRACE(clash.pError);
        Item item = ValidUnsignedItem();
        Array1D<double> table;
        table.Add(1.0);
        item.SetLUTData(table);
        AttributeManager manager;
        ModulesTest::Put(manager, clash.held);
        ErrorLog clashLog;
        EXPECT_FALSE(item.GetAttributes(manager, clashLog));
        EXPECT_EQ(Errors(clashLog), std::vector<std::string>{clash.pError});
        EXPECT_NE(Dump(manager).find("(0040,9216) US 0"), std::string::npos);
    }

    // In a V02 object the representation taken from the Pixel Representation is written.
    DataSet v02("V02", [](AttributeManager& m) {
        FullItem(m);
        m.DeleteAttribute(Tag(0x0060, 0x7006));
    }, {{0x0028, 0x0103, "US", {"0"}}});
    Sequence fromV02;
    ErrorLog v02Log;
    ASSERT_TRUE(fromV02.SetAttributes(v02.manager, v02Log)) << ::testing::PrintToString(Errors(v02Log));
    AttributeManager written;
    EXPECT_TRUE(fromV02.GetAttributes(written, v02Log));
    EXPECT_NE(Dump(written).find("(0060,7006) US 0"), std::string::npos);
}

TEST(RealWorldValueMapping, Validation)
{
    struct Case {
        const char* pName;
        const char* pVersion;
        std::vector<ModulesTest::Elem> top;
        std::function<void(Item&)> build;
        bool bExpected;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid", "V03", {}, [](Item&) {}, true, {}},
        {"no version, then the representation rule", "", {}, [](Item&) {}, false,
         {"Error: Missing required attribute DICOS Version [CS (4010, 103A)]"}},
        {"V02 decides by the Pixel Representation", "V02", {{0x0028, 0x0103, "US", {"1"}}}, [](Item&) {}, false,
         {"Error: Real World First Value Mapped must be signed [SS (0040, 9216)]",
          "Error: Real World Last Value Mapped must be signed [SS (0040, 9211)]"}},
        {"V02 without Pixel Representation", "V02", {}, [](Item&) {}, false,
         {"Error: V02: Missing required attribute Pixel Representation [US (0028, 0103)]"}},
        {"V02A uses the item's representation", "V02A", {{0x0028, 0x0103, "US", {"1"}}}, [](Item&) {}, true, {}},
        {"no slope, no table", "V03", {}, [](Item& i) {
             Item fresh;
             fresh.SetFirstAndLastValueMapped(static_cast<unsigned short>(1), static_cast<unsigned short>(2));
             fresh.SetLUTExplanation(i.GetLUTExplanation());
             fresh.SetLUTLabel(i.GetLUTLabel());
             fresh.SetMeasurementUnits(i.GetMeasurementUnits());
             i = fresh;
         }, false,
         {"Error: Real World Value Slope is required when Real World Value LUT Data is not set [FD (0040, 9225)]",
          "Error: Real World Value Intercept is required when Real World Value LUT Data is not set "
          "[FD (0040, 9224)]"}},
        {"empty texts", "V03", {}, [](Item& i) {
             i.SetLUTExplanation(DcsString(""));
             i.SetLUTLabel(DcsString(""));
         }, false,
         {"Error: LUT Explanation is invalid [LO (0028, 3003)]", "Error: LUT Label is invalid [SH (0040, 9210)]"}},
        {"a fresh item", "V03", {}, [](Item& i) { i.FreeMemory(); }, false,
         {"Error: Missing required attribute Mapped Value Representation [US (0060, 7006)]",
          "Error: Real World First Value Mapped must have a value [US (0040, 9216)]",
          "Error: Real World Last Value Mapped must have a value [US (0040, 9211)]",
          "Error: Real World Value Slope is required when Real World Value LUT Data is not set [FD (0040, 9225)]",
          "Error: Real World Value Intercept is required when Real World Value LUT Data is not set "
          "[FD (0040, 9224)]",
          "Error: LUT Explanation is invalid [LO (0028, 3003)]", "Error: LUT Label is invalid [SH (0040, 9210)]",
          "Error: CodeSequence: Code Value (VR=SH) is invalid or empty [] [Path: SQ (0040, 08EA) -> SH (0008, 0100)]",
          "Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty [] "
          "[Path: SQ (0040, 08EA) -> LO (0008, 0104)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Item item = ValidUnsignedItem();
        c.build(item);
        Sequence sequence = MakeSequence({item});
        AttributeManager manager;
        if (*c.pVersion)
            ModulesTest::Put(manager, {0x4010, 0x103A, "CS", {c.pVersion}});
        ModulesTest::Fill(manager, c.top);
        ErrorLog log;
        EXPECT_EQ(sequence.IsValid(manager, log), c.bExpected);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(RealWorldValueMapping, ComparisonAndValues)
{
    Item a = ValidUnsignedItem();
    Item b = ValidUnsignedItem();
    EXPECT_TRUE(a == b);
    b.SetSlopeAndIntercept(0.5 + 1e-9, -1024.0);
    EXPECT_TRUE(a == b);
    b.SetSlopeAndIntercept(0.5 + 1e-7, -1024.0);
    EXPECT_TRUE(a != b);
    b = a;
    b.SetFirstAndLastValueMapped(static_cast<short>(0), static_cast<short>(4095));
    EXPECT_TRUE(a != b);
    b = a;
    b.SetLUTLabel(DcsString("hu"));
    EXPECT_TRUE(a != b);

    Item fresh;
    double fSlope = 3.0, fIntercept = 4.0;
    EXPECT_FALSE(fresh.GetSlopeAndIntercept(fSlope, fIntercept));
    EXPECT_EQ(fSlope, 3.0);
    EXPECT_EQ(fIntercept, 4.0);
    EXPECT_EQ(fresh.GetSlope(), 0.0);
    EXPECT_TRUE(fresh.IsUnsigned());
    EXPECT_FALSE(fresh.HasMappedValueRepresentation());
    unsigned short nFirst = 9, nLast = 9;
    EXPECT_FALSE(fresh.GetFirstAndLastValueMapped(nFirst, nLast));
    // The units keep their fixed scheme until a coded entry replaces every field.
    EXPECT_EQ(ModulesTest::Text(fresh.GetMeasurementUnits().GetSchemeDesignator()), "UCUM");

    Sequence one = MakeSequence({a});
    Sequence two = MakeSequence({a, a});
    EXPECT_TRUE(one != two);
    Sequence copy(two);
    EXPECT_TRUE(copy == two);
    copy.FreeMemory();
    EXPECT_TRUE(copy == Sequence());
}

TEST(RealWorldValueMapping, UpdateKeepsOrReplacesItems)
{
    Sequence sequence = MakeSequence({ValidUnsignedItem(), ValidUnsignedItem()});
    AttributeManager manager;
    std::vector<AttributeManager*> items = AddSequence(manager, 0x0040, 0x9096, 2);
    ModulesTest::Put(*items[1], {0x0040, 0x9210, "SH", {"new"}});
    ErrorLog log;
    EXPECT_TRUE(sequence.UpdateAttributes(manager, log));
    EXPECT_EQ(ModulesTest::Text(sequence.GetRealWorldValueItems()[0].GetLUTLabel()), "HU");
    EXPECT_EQ(ModulesTest::Text(sequence.GetRealWorldValueItems()[1].GetLUTLabel()), "new");
    EXPECT_EQ(sequence.GetRealWorldValueItems()[1].GetSlope(), 0.5);

    AttributeManager three;
    AddSequence(three, 0x0040, 0x9096, 3);
    EXPECT_TRUE(sequence.UpdateAttributes(three, log));
    ASSERT_EQ(sequence.GetRealWorldValueItems().GetSize(), 3u);
    EXPECT_EQ(ModulesTest::Text(sequence.GetRealWorldValueItems()[0].GetLUTLabel()), "");
}

}  // namespace real_world_value_mapping_test
