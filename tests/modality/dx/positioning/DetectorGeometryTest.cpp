// The Detector Geometry Sequence and its items: reads (strict and lenient, one item
// at a time and the sequence as a whole), writes, checks, copies and comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PositioningTestUtil.h"

using namespace ZORVA;
using namespace PositioningTest;

namespace {

const char* const kPathOrientation = "[Path: SQ (4010, 0004) -> FL (4010, 1060)]";

std::string PathError(const std::string& text, const char* pVRTag)
{
    return "Error: " + text + " [Path: SQ (4010, 0004) -> " + pVRTag + "]";
}

// One sequence item read into a fresh geometry (strict) and into one whose single item
// held every value before (lenient).
struct ItemReadCase {
    const char* pName;
    std::vector<Elem> item;
    std::string strStrict;   // the item after the strict read
    std::string strLenient;  // the item after the lenient read over FullItem(100, 1, 5)
    std::vector<std::string> errors;  // both modes log the same
};

}  // namespace

TEST(DetectorGeometry, ItemReadTakesWhatTheItemHoldsAndLogsWrongCounts)
{
    const std::string kPrior = "d=100 o=0,0,1 p=5,-5,10";
    const std::vector<ItemReadCase> cases = {
        {"no attributes", {}, "d=- o=- p=-", kPrior, {}},
        {"every attribute",
         {Distance("1500"), Orientation({"0", "0", "1"}), Position({"10.5", "-20.25", "30"})},
         "d=1500 o=0,0,1 p=10.5,-20.25,30",
         "d=1500 o=0,0,1 p=10.5,-20.25,30",
         {}},
        {"distance text kept as read", {Distance("1.5e3")}, "d=1.5e3 o=- p=-", "d=1.5e3 o=0,0,1 p=5,-5,10", {}},
        {"distance not a number (read unchecked)", {Distance("abc")}, "d=abc o=- p=-", "d=abc o=0,0,1 p=5,-5,10", {}},
        {"distance without value", {{0x0018, 0x1110, "DS", {}}}, "d=- o=- p=-", kPrior, {}},
        {"distance with two values",
         {{0x0018, 0x1110, "DS", {"1", "2"}}},
         "d=- o=- p=-",
         kPrior,
         {PathError("Distance To Detector must have 1 value", "DS (0018, 1110)")}},
        {"orientation with two values",
         {Orientation({"1", "2"})},
         "d=- o=- p=-",
         kPrior,
         {PathError("Source Orientation must have 3 values", "FL (4010, 1060)")}},
        {"orientation with four values",
         {Orientation({"1", "2", "3", "4"})},
         "d=- o=- p=-",
         kPrior,
         {PathError("Source Orientation must have 3 values", "FL (4010, 1060)")}},
        {"orientation without value", {Orientation({})}, "d=- o=- p=-", kPrior, {}},
        {"position with one value",
         {Position({"7"}), Distance("20")},
         "d=20 o=- p=-",
         "d=20 o=0,0,1 p=5,-5,10",
         {PathError("Source Position must have 3 values", "FL (4010, 1061)")}},
        {"position only", {Position({"1", "2", "3"})}, "d=- o=- p=1,2,3", "d=100 o=0,0,1 p=1,2,3", {}},
        // An attribute of another class under the tag is not the one asked for.
        {"orientation held as text", {{0x4010, 0x1060, "DS", {"1", "2", "3"}}}, "d=- o=- p=-", kPrior, {}},
        {"every attribute wrong",
         {{0x0018, 0x1110, "DS", {"1", "2", "3"}}, Orientation({"1"}), Position({"1", "2"})},
         "d=- o=- p=-",
         kPrior,
         {PathError("Distance To Detector must have 1 value", "DS (0018, 1110)"),
          PathError("Source Orientation must have 3 values", "FL (4010, 1060)"),
          PathError("Source Position must have 3 values", "FL (4010, 1061)")}},
    };
    for (const ItemReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        PutGeometry(manager, {c.item});

        DetectorGeometry strict;
        ErrorLog strictLog;
        EXPECT_TRUE(strict.SetAttributes(manager, strictLog));  // item errors are logged only
        EXPECT_EQ(Describe(strict), std::vector<std::string>{c.strStrict});
        EXPECT_EQ(Errors(strictLog), c.errors);
        EXPECT_EQ(strictLog.GetPathDepth(), 0u);

        DetectorGeometry lenient = GeometryOf({FullItem(100, 1, 5)});
        ErrorLog lenientLog;
        EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
        EXPECT_EQ(Describe(lenient), std::vector<std::string>{c.strLenient});
        EXPECT_EQ(Errors(lenientLog), c.errors);
        EXPECT_EQ(Warnings(lenientLog), std::vector<std::string>());

        // A strict read over the filled geometry gives what a fresh one gets.
        DetectorGeometry again = GeometryOf({FullItem(100, 1, 5)});
        ErrorLog againLog;
        EXPECT_TRUE(again.SetAttributes(manager, againLog));
        EXPECT_EQ(Describe(again), std::vector<std::string>{c.strStrict});
    }
}

namespace {

struct SequenceReadCase {
    const char* pName;
    bool bSequence;  // false: no (4010,0004) at all
    Items items;
    std::vector<GeometryItem> before;
    bool bResult;  // both modes
    std::vector<std::string> strict;
    std::vector<std::string> lenient;
    std::vector<std::string> errors;
};

}  // namespace

TEST(DetectorGeometry, SequenceReadRebuildsTheItemsOnlyWhenTheCountDiffers)
{
    const GeometryItem a = FullItem(100, 1, 5);
    const GeometryItem b = FullItem(200, 2, 6);
    const GeometryItem c = FullItem(300, 3, 7);
    const std::vector<SequenceReadCase> cases = {
        {"absent", false, {}, {a, b}, true, {}, {Describe(a), Describe(b)}, {}},
        {"absent, empty geometry", false, {}, {}, true, {}, {}, {}},
        {"without items", true, {}, {a}, false, {}, {Describe(a)}, {kNoItems}},
        {"two items over three",
         true,
         {{Distance("1")}, {Position({"1", "2", "3"})}},
         {a, b, c},
         true,
         {"d=1 o=- p=-", "d=- o=- p=1,2,3"},
         {"d=1 o=- p=-", "d=- o=- p=1,2,3"},
         {}},
        {"two items over none",
         true,
         {{Distance("1")}, {}},
         {},
         true,
         {"d=1 o=- p=-", "d=- o=- p=-"},
         {"d=1 o=- p=-", "d=- o=- p=-"},
         {}},
        {"two items over two: the lenient read keeps what they lack",
         true,
         {{Distance("1")}, {Orientation({"9", "8", "7"})}},
         {a, b},
         true,
         {"d=1 o=- p=-", "d=- o=9,8,7 p=-"},
         {"d=1 o=0,0,1 p=5,-5,10", "d=200 o=9,8,7 p=6,-6,12"},
         {}},
        {"an item error names its item's attribute under the path",
         true,
         {{Distance("1")}, {Orientation({"9", "8"})}},
         {},
         true,
         {"d=1 o=- p=-", "d=- o=- p=-"},
         {"d=1 o=- p=-", "d=- o=- p=-"},
         {std::string("Error: Source Orientation must have 3 values ") + kPathOrientation}},
    };
    for (const SequenceReadCase& t : cases) {
        SCOPED_TRACE(t.pName);
        AttributeManager manager;
        Fill(manager, {{0x0018, 0x9309, "FD", {"1"}}});
        if (t.bSequence)
            PutGeometry(manager, t.items);
        for (int nMode = 0; nMode < 2; ++nMode) {
            const bool bStrict = nMode == 0;
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            DetectorGeometry geometry = GeometryOf(t.before);
            ErrorLog log;
            EXPECT_EQ(bStrict ? geometry.SetAttributes(manager, log) : geometry.UpdateAttributes(manager, log),
                      t.bResult);
            EXPECT_EQ(Describe(geometry), bStrict ? t.strict : t.lenient);
            EXPECT_EQ(Errors(log), t.errors);
            EXPECT_EQ(log.GetPathDepth(), 0u);
        }
    }
}

TEST(DetectorGeometry, TheSequenceIsLookedUpInTheGivenManagerOnly)
{
    // A geometry read from an item manager does not find the top-level sequence.
    AttributeManager top;
    PutGeometry(top, {{Distance("1")}});
    AttributeSequence* pOther = nullptr;
    ASSERT_TRUE(top.FindOrCreateAttribute(Tag(0x0040, 0x0555), pOther, true, false));
    ASSERT_TRUE(pOther->Allocate(1, top));
    DetectorGeometry geometry;
    ErrorLog log;
    EXPECT_TRUE(geometry.SetAttributes(*(*pOther)[0], log));
    EXPECT_EQ(Describe(geometry), std::vector<std::string>());
    EXPECT_EQ(log.NumErrors(), 0);
}

namespace {

struct WriteCase {
    const char* pName;
    std::vector<GeometryItem> items;
    std::vector<std::string> dump;  // each sequence item, or {"absent"}
};

GeometryItem DistanceOnly(float fDistance)
{
    GeometryItem item;
    item.SetDistanceSourceToDetector(fDistance);
    return item;
}

GeometryItem Bare()
{
    return GeometryItem();
}

}  // namespace

TEST(DetectorGeometry, WriteGivesOneSequenceItemPerItemWithItsPresentAttributes)
{
    GeometryItem deleted = FullItem(1, 1, 1);
    deleted.DeleteDistanceSourceToDetector();
    deleted.DeleteSourcePosition();
    GeometryItem freed = FullItem(1, 1, 1);
    freed.FreeMemory();
    const std::vector<WriteCase> cases = {
        {"no items: no sequence", {}, {"absent"}},
        {"every attribute",
         {FullItem(1500, 1, 10.5f)},
         {"(0018,1110) DS 1500|(4010,1060) FL 0\\0\\1|(4010,1061) FL 10.5\\-10.5\\21"}},
        {"items in order, an empty one as an empty item",
         {DistanceOnly(0.25f), Bare(), DistanceOnly(-3)},
         {"(0018,1110) DS 2.500000e-01", "", "(0018,1110) DS -3"}},
        {"deleted values are not written", {deleted}, {"(4010,1060) FL 0\\0\\1"}},
        {"a freed item writes nothing", {freed}, {""}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        const DetectorGeometry geometry = GeometryOf(c.items);
        // Over a sequence with other items: they are replaced (unless nothing is written).
        AttributeManager manager;
        PutGeometry(manager, {{Distance("7")}, {Distance("8")}, {Distance("9")}, {Distance("10")}});
        ErrorLog log;
        EXPECT_TRUE(DetectorGeometry(geometry).GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        if (c.items.empty())
            EXPECT_EQ(DumpGeometry(manager).size(), 4u);
        else
            EXPECT_EQ(DumpGeometry(manager), c.dump);

        AttributeManager fresh;
        EXPECT_TRUE(DetectorGeometry(geometry).GetAttributes(fresh, log));
        EXPECT_EQ(DumpGeometry(fresh), c.dump);

        // What was written reads back into an equal geometry.
        if (!c.items.empty()) {
            DetectorGeometry back;
            EXPECT_TRUE(back.SetAttributes(fresh, log));
            EXPECT_TRUE(back == geometry) << ::testing::PrintToString(Describe(back));
        }
    }
}

TEST(DetectorGeometry, WriteFailuresAreLoggedAndFail)
{
    // The sequence's tag held by a text attribute: no sequence can be had.
    {
        AttributeManager manager;
        Fill(manager, {{0x4010, 0x0004, "LO", {"x"}}});
        ErrorLog log;
        EXPECT_FALSE(GeometryOf({DistanceOnly(1)}).GetAttributes(manager, log));
        EXPECT_EQ(Errors(log),
                  std::vector<std::string>{"Error: Unable to save Detector Geometry Sequence [SQ (4010, 0004)]"});
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
    // A distance text the DS attribute refuses: reported with the path and left out (no
    // attribute without VR that would stop the data set's encoding), the other values
    // and items still written.
    {
        AttributeManager source;
        PutGeometry(source, {{Distance("1")}, {Distance("abc"), Orientation({"1", "2", "3"})}, {Distance("3")}});
        DetectorGeometry geometry;
        ErrorLog log;
        ASSERT_TRUE(geometry.SetAttributes(source, log));
        AttributeManager manager;
        EXPECT_FALSE(geometry.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>{PathError("Distance To Detector is invalid", "DS (0018, 1110)")});
        const std::vector<std::string> dump = DumpGeometry(manager);
        ASSERT_EQ(dump.size(), 3u);
        EXPECT_EQ(dump[0], "(0018,1110) DS 1");
        EXPECT_EQ(dump[1], "(4010,1060) FL 1\\2\\3");
        EXPECT_EQ(dump[2], "(0018,1110) DS 3");
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
    // One item written into a manager whose tags are held by other classes.
    {
        AttributeManager manager;
        Fill(manager, {{0x0018, 0x1110, "FD", {"1"}}, {0x4010, 0x1060, "LO", {"x"}}, {0x4010, 0x1061, "US", {"1"}}});
        GeometryItem item = FullItem(1, 1, 1);
        ErrorLog log;
        EXPECT_FALSE(item.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), (std::vector<std::string>{"Error: Unable to save Distance To Detector [DS (0018, 1110)]",
                                                         "Error: Unable to save Source Orientation [FL (4010, 1060)]",
                                                         "Error: Unable to save Source Position [FL (4010, 1061)]"}));
    }
}

TEST(DetectorGeometry, IsValidNeedsAnItemAndValidDistances)
{
    struct Case {
        const char* pName;
        Items items;  // read into the geometry first; none: an empty geometry
        bool bValid;
        std::vector<std::string> errors;
    };
    const std::string kInvalid = PathError("Distance To Detector is invalid", "DS (0018, 1110)");
    const std::vector<Case> cases = {
        {"no items", {}, false, {}},
        {"valid items", {{Distance("1500")}, {}, {Orientation({"1", "2", "3"})}}, true, {}},
        {"orientation and position are not judged",
         {{Orientation({"nan", "inf", "-inf"}), Position({"nan", "0", "0"})}},
         true,
         {}},
        {"a distance that is no number", {{Distance("abc")}}, false, {kInvalid}},
        {"a distance longer than 16 characters", {{Distance("1.00000000000000001")}}, false, {kInvalid}},
        {"every item examined", {{Distance("abc")}, {Distance("5")}, {Distance("x1")}}, false, {kInvalid, kInvalid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        DetectorGeometry geometry;
        ErrorLog log;
        if (!c.items.empty()) {
            PutGeometry(manager, c.items);
            ASSERT_TRUE(geometry.SetAttributes(manager, log));
        }
        EXPECT_EQ(geometry.IsValid(manager, log), c.bValid);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
}

TEST(DetectorGeometry, ItemAccessors)
{
    GeometryItem item;
    float a = -1, b = -1, c = -1;
    EXPECT_FALSE(item.HasDistanceSourceToDetector());
    EXPECT_EQ(item.GetDistanceSourceToDetector(), 0.0f);
    EXPECT_EQ(Text(item.GetDistanceSourceToDetectorAsString()), "");
    EXPECT_FALSE(item.GetSourceOrientation(a, b, c));
    EXPECT_FALSE(item.GetSourcePosition(a, b, c));
    EXPECT_EQ(a, -1.0f);

    // The distance as DS text in the decimal form of the value.
    struct DistanceCase {
        float fValue;
        const char* pText;
        float fBack;
    };
    for (const DistanceCase& d : {DistanceCase{1500, "1500", 1500}, DistanceCase{0.25f, "2.500000e-01", 0.25f},
                                  DistanceCase{-12, "-12", -12}, DistanceCase{0, "0", 0}}) {
        SCOPED_TRACE(d.pText);
        EXPECT_TRUE(item.SetDistanceSourceToDetector(d.fValue));
        EXPECT_TRUE(item.HasDistanceSourceToDetector());
        EXPECT_EQ(Text(item.GetDistanceSourceToDetectorAsString()), d.pText);
        EXPECT_EQ(item.GetDistanceSourceToDetector(), d.fBack);
    }
    item.DeleteDistanceSourceToDetector();
    EXPECT_FALSE(item.HasDistanceSourceToDetector());
    EXPECT_EQ(Text(item.GetDistanceSourceToDetectorAsString()), "");
    EXPECT_EQ(item.GetDistanceSourceToDetector(), 0.0f);

    // Orientation and position: three values in argument order, each on its own.
    EXPECT_TRUE(item.SetSourceOrientation(0, 0, 1));
    EXPECT_TRUE(item.GetSourceOrientation(a, b, c));
    EXPECT_EQ(std::vector<float>({a, b, c}), std::vector<float>({0, 0, 1}));
    EXPECT_FALSE(item.HasSourcePosition());
    EXPECT_TRUE(item.SetSourcePosition(4, 5, 6));
    EXPECT_TRUE(item.SetSourceOrientation(-1, 2.5f, 3));  // replaces the values
    EXPECT_TRUE(item.GetSourceOrientation(a, b, c));
    EXPECT_EQ(std::vector<float>({a, b, c}), std::vector<float>({-1, 2.5f, 3}));
    item.DeleteSourceOrientation();
    EXPECT_FALSE(item.HasSourceOrientation());
    EXPECT_FALSE(item.GetSourceOrientation(a, b, c));
    EXPECT_TRUE(item.GetSourcePosition(a, b, c));
    EXPECT_EQ(std::vector<float>({a, b, c}), std::vector<float>({4, 5, 6}));

    // FreeMemory: all three absent, nothing written.
    item.SetDistanceSourceToDetector(3);
    item.SetSourceOrientation(1, 1, 1);
    item.FreeMemory();
    EXPECT_FALSE(item.HasDistanceSourceToDetector());
    EXPECT_FALSE(item.HasSourceOrientation());
    EXPECT_FALSE(item.HasSourcePosition());
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(item.GetAttributes(manager, log));
    EXPECT_EQ(Dump(manager), "");

    // A distance read as "abc" is held but gives 0 as a number.
    AttributeManager source;
    Fill(source, {Distance("abc")});
    EXPECT_TRUE(item.SetAttributes(source, log));
    EXPECT_TRUE(item.HasDistanceSourceToDetector());
    EXPECT_EQ(item.GetDistanceSourceToDetector(), 0.0f);
    EXPECT_EQ(Text(item.GetDistanceSourceToDetectorAsString()), "abc");
}

TEST(DetectorGeometry, ItemsCompareByPresenceAndExactValues)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    GeometryItem base = FullItem(1500, 1, 5);
    GeometryItem noDistance = base;
    noDistance.DeleteDistanceSourceToDetector();
    GeometryItem noOrientation = base;
    noOrientation.DeleteSourceOrientation();
    GeometryItem noPosition = base;
    noPosition.DeleteSourcePosition();
    GeometryItem otherDistance = base;
    otherDistance.SetDistanceSourceToDetector(1501);
    GeometryItem ulpOrientation = base;
    ulpOrientation.SetSourceOrientation(0, 0, std::nextafter(1.0f, 2.0f));
    GeometryItem ulpPosition = base;
    ulpPosition.SetSourcePosition(5, -5, std::nextafter(10.0f, 0.0f));
    GeometryItem nanOrientation = base;
    nanOrientation.SetSourceOrientation(0, 0, fNaN);
    GeometryItem negativeZero = base;
    negativeZero.SetSourceOrientation(-0.0f, 0, 1);
    // The same number in another DS text is another distance.
    AttributeManager source;
    Fill(source, {Distance("1500.0"), Orientation({"0", "0", "1"}), Position({"5", "-5", "10"})});
    GeometryItem otherText;
    ErrorLog log;
    otherText.SetAttributes(source, log);

    struct Case {
        const char* pName;
        const GeometryItem& a;
        const GeometryItem& b;
        bool bEqual;
    };
    const GeometryItem empty;
    const GeometryItem empty2;
    const GeometryItem same = FullItem(1500, 1, 5);
    const std::vector<Case> cases = {
        {"same values", base, same, true},
        {"two empty items", empty, empty2, true},
        {"distance absent in one", base, noDistance, false},
        {"orientation absent in one", base, noOrientation, false},
        {"position absent in one", noPosition, base, false},
        {"other distance", base, otherDistance, false},
        {"same distance in another text", base, otherText, false},
        {"orientation one unit in the last place off", base, ulpOrientation, false},
        {"position one unit in the last place off", ulpPosition, base, false},
        {"a NaN equals nothing, not even itself", nanOrientation, nanOrientation, false},
        {"-0 equals 0", negativeZero, base, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.b == c.a, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }
}

TEST(DetectorGeometry, GeometriesCopyAndCompareItemByItem)
{
    const GeometryItem a = FullItem(1, 1, 1);
    const GeometryItem b = FullItem(2, 2, 2);
    struct Case {
        const char* pName;
        std::vector<GeometryItem> first;
        std::vector<GeometryItem> second;
        bool bEqual;
    };
    const std::vector<Case> cases = {
        {"both empty", {}, {}, true},
        {"same items", {a, b}, {a, b}, true},
        {"other order", {a, b}, {b, a}, false},
        {"other count", {a}, {a, a}, false},
        {"empty against one", {}, {a}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const DetectorGeometry first = GeometryOf(c.first);
        const DetectorGeometry second = GeometryOf(c.second);
        EXPECT_EQ(first == second, c.bEqual);
        EXPECT_EQ(first != second, !c.bEqual);

        // Copies, by construction and by assignment over any count, are equal and
        // independent of their source.
        DetectorGeometry copied(second);
        EXPECT_TRUE(copied == second);
        for (const std::vector<GeometryItem>& before : {std::vector<GeometryItem>{}, std::vector<GeometryItem>{b},
                                                        std::vector<GeometryItem>{b, a, b}}) {
            DetectorGeometry assigned = GeometryOf(before);
            assigned = second;
            EXPECT_TRUE(assigned == second);
            EXPECT_EQ(assigned.GetGeometryItems().GetSize(), c.second.size());
            Array1D<GeometryItem> out;
            EXPECT_TRUE(first.GetGeometryItems(out));
            EXPECT_TRUE(assigned.SetGeometryItems(out));
            EXPECT_TRUE(assigned == first);
        }
        if (!c.second.empty()) {
            copied.GetGeometryItems()[0].DeleteSourcePosition();
            EXPECT_TRUE(GeometryOf(c.second) == second);
            EXPECT_FALSE(copied == second);
        }
    }

    DetectorGeometry self = GeometryOf({a, b});
    DetectorGeometry& alias = self;
    self = alias;
    EXPECT_TRUE(self == GeometryOf({a, b}));
    self.SetGeometryItems(self.GetGeometryItems());
    EXPECT_TRUE(self == GeometryOf({a, b}));
    self.FreeMemory();
    EXPECT_EQ(self.GetGeometryItems().GetSize(), 0u);
    EXPECT_TRUE(self == DetectorGeometry());

    // Through the base's virtual operations (its destructor too).
    DetectorGeometry* pGeometry = new DetectorGeometry(GeometryOf({a}));
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(pGeometry->GetAttributes(manager, log));
    EXPECT_TRUE(pGeometry->IsValid(manager, log));
    delete pGeometry;
}
