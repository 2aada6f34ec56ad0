// The DX positioning module: strict and lenient reads of the belt values and the
// optional geometry, the write, the check, copies and the comparison with its
// tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PositioningTestUtil.h"
#include "modality/dx/DXPositioning.h"
#include "core/MemoryBuffer.h"
#include "dicosfile/DicosFile.h"

using namespace ZORVA;
using namespace PositioningTest;
using ZORVA::DXTypes::DXPositioning;

namespace {

const char* const kMissingSpeed = "Error: Missing required attribute Belt Speed [FD (0018, 9309)]";
const char* const kSpeedCount = "Error: Belt Speed must have 1 value [FD (0018, 9309)]";
const char* const kMissingHeight = "Error: Missing required attribute Belt Height [FL (4010, 1062)]";
const char* const kHeightCount = "Error: Belt Height must have 1 value [FL (4010, 1062)]";

Elem Speed(std::vector<std::string> values) { return {0x0018, 0x9309, "FD", values}; }
Elem Height(std::vector<std::string> values) { return {0x4010, 0x1062, "FL", values}; }

// A positioning's values in one line: "speed height geometry", the geometry as "-"
// when absent, else its items in brackets.
std::string Describe(const DXPositioning& positioning)
{
    std::string s = NumberText(positioning.GetBeltSpeed()) + " " + NumberText(positioning.GetBeltHeight());
    DetectorGeometry geometry;
    if (!positioning.GetDetectorGeometry(geometry))
        return s + " -";
    s += " [";
    const std::vector<std::string> items = PositioningTest::Describe(geometry);
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? "; " : "") + items[i];
    return s + "]";
}

// The state the lenient reads start from.
DXPositioning Prior()
{
    DXPositioning positioning;
    positioning.SetBeltSpeed(9);
    positioning.SetBeltHeight(8);
    positioning.SetDetectorGeometry(GeometryOf({FullItem(100, 1, 5)}));
    return positioning;
}

struct ReadCase {
    const char* pName;
    std::vector<Elem> elements;
    bool bSequence;  // add the Detector Geometry Sequence with these items
    Items items;
    bool bStrict;
    std::string strStrict;
    std::vector<std::string> strictErrors;
    bool bLenient;
    std::string strLenient;  // over Prior()
    std::vector<std::string> lenientErrors;
};

}  // namespace

TEST(DXPositioning, ReadsStrictlyAndLeniently)
{
    const std::string kPriorGeometry = " [d=100 o=0,0,1 p=5,-5,10]";
    const std::vector<ReadCase> cases = {
        {"belt values", {Speed({"1.5"}), Height({"0.75"})}, false, {}, true, "1.5 0.75 -", {}, true,
         "1.5 0.75" + kPriorGeometry, {}},
        {"belt values and geometry",
         {Speed({"250"}), Height({"-3.5"})},
         true,
         {{Distance("1500"), Orientation({"0", "0", "1"})}, {Position({"1", "2", "3"})}},
         true,
         "250 -3.5 [d=1500 o=0,0,1 p=-; d=- o=- p=1,2,3]",
         {},
         true,
         "250 -3.5 [d=1500 o=0,0,1 p=-; d=- o=- p=1,2,3]",
         {}},
        {"nothing", {}, false, {}, false, "0 0 -", {kMissingSpeed, kMissingHeight}, true, "9 8" + kPriorGeometry, {}},
        {"speed only", {Speed({"2"})}, false, {}, false, "2 0 -", {kMissingHeight}, true, "2 8" + kPriorGeometry, {}},
        {"height only", {Height({"4"})}, false, {}, false, "0 4 -", {kMissingSpeed}, true, "9 4" + kPriorGeometry, {}},
        {"speed with two values",
         {Speed({"1", "2"}), Height({"4"})},
         false,
         {},
         false,
         "0 4 -",
         {kSpeedCount},
         true,
         "9 4" + kPriorGeometry,
         {kSpeedCount}},
        {"speed without value",
         {Speed({}), Height({"4"})},
         false,
         {},
         false,
         "0 4 -",
         {kSpeedCount},
         true,
         "9 4" + kPriorGeometry,
         {}},
        {"height with three values",
         {Speed({"1"}), Height({"1", "2", "3"})},
         false,
         {},
         false,
         "1 0 -",
         {kHeightCount},
         true,
         "1 8" + kPriorGeometry,
         {kHeightCount}},
        {"height without value",
         {Speed({"1"}), Height({})},
         false,
         {},
         false,
         "1 0 -",
         {kHeightCount},
         true,
         "1 8" + kPriorGeometry,
         {}},
        // The belt values are looked up with their own VR's class.
        {"speed held as FL, height as FD",
         {{0x0018, 0x9309, "FL", {"1"}}, {0x4010, 0x1062, "FD", {"2"}}},
         false,
         {},
         false,
         "0 0 -",
         {kMissingSpeed, kMissingHeight},
         true,
         "9 8" + kPriorGeometry,
         {}},
        {"geometry without items fails both reads",
         {Speed({"1"}), Height({"2"})},
         true,
         {},
         false,
         "1 2 []",
         {kNoItems},
         false,
         "1 2" + kPriorGeometry,
         {kNoItems}},
        {"every step runs after a failed one",
         {Speed({"1", "2"})},
         true,
         {{Distance("5")}},
         false,
         "0 0 [d=5 o=- p=-]",
         {kSpeedCount, kMissingHeight},
         true,
         "9 8 [d=5 o=0,0,1 p=5,-5,10]",
         {kSpeedCount}},
        {"an item error is logged but does not fail the read",
         {Speed({"1"}), Height({"2"})},
         true,
         {{Orientation({"1"})}},
         true,
         "1 2 [d=- o=- p=-]",
         {"Error: Source Orientation must have 3 values [Path: SQ (4010, 0004) -> FL (4010, 1060)]"},
         true,
         "1 2" + kPriorGeometry,
         {"Error: Source Orientation must have 3 values [Path: SQ (4010, 0004) -> FL (4010, 1060)]"}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.elements);
        if (c.bSequence)
            PutGeometry(manager, c.items);

        // Strict, over a filled positioning: nothing of it survives.
        DXPositioning strict = Prior();
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.bStrict);
        EXPECT_EQ(Describe(strict), c.strStrict);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(strict.HasDetectorGeometry(), c.bSequence);

        DXPositioning lenient = Prior();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Describe(lenient), c.strLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Warnings(lenientLog), std::vector<std::string>());
        EXPECT_TRUE(lenient.HasDetectorGeometry());
    }
}

TEST(DXPositioning, WritesBothBeltValuesAlwaysAndTheGeometryWhenPresent)
{
    struct Case {
        const char* pName;
        DXPositioning positioning;
        std::string strDump;
        std::vector<std::string> geometry;
    };
    DXPositioning withGeometry;
    withGeometry.SetBeltSpeed(0.125);
    withGeometry.SetBeltHeight(1.5f);
    withGeometry.SetDetectorGeometry(GeometryOf({FullItem(1500, 1, 2)}));
    DXPositioning presentEmpty;
    presentEmpty.GetDetectorGeometry();
    DXPositioning deleted = withGeometry;
    deleted.DeleteDetectorGeometry();
    DXPositioning exact;
    exact.SetBeltSpeed(0.1);
    exact.SetBeltHeight(-0.1f);
    const std::vector<Case> cases = {
        {"never set", DXPositioning(), "(0018,9309) FD 0|(4010,1062) FL 0", {"absent"}},
        {"with geometry",
         withGeometry,
         "(0018,9309) FD 0.125|(4010,0004) SQ |(4010,1062) FL 1.5",
         {"(0018,1110) DS 1500|(4010,1060) FL 0\\0\\1|(4010,1061) FL 2\\-2\\4"}},
        {"present but empty geometry", presentEmpty, "(0018,9309) FD 0|(4010,1062) FL 0", {"absent"}},
        {"deleted geometry", deleted, "(0018,9309) FD 0.125|(4010,1062) FL 1.5", {"absent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DXPositioning positioning = c.positioning;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(positioning.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(Dump(manager), c.strDump);
        EXPECT_EQ(DumpGeometry(manager), c.geometry);
    }

    // The numbers are written exactly as held.
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(exact.GetAttributes(manager, log));
    AttributeDouble* pSpeed = nullptr;
    AttributeFloat* pHeight = nullptr;
    ASSERT_TRUE(manager.FindAttribute(Tag(0x0018, 0x9309), pSpeed, false));
    ASSERT_TRUE(manager.FindAttribute(Tag(0x4010, 0x1062), pHeight, false));
    EXPECT_EQ((*pSpeed)[0], 0.1);
    EXPECT_EQ((*pHeight)[0], -0.1f);
    DXPositioning back;
    EXPECT_TRUE(back.SetAttributes(manager, log));
    EXPECT_EQ(back.GetBeltSpeed(), 0.1);
    EXPECT_EQ(back.GetBeltHeight(), -0.1f);
}

TEST(DXPositioning, WriteFailuresAreLoggedAndFailButTheOtherValuesAreWritten)
{
    DXPositioning positioning;
    positioning.SetBeltSpeed(2);
    positioning.SetBeltHeight(3);
    GeometryItem item;
    item.SetDistanceSourceToDetector(1);
    positioning.GetDetectorGeometry().GetGeometryItems().Add(item);
    struct Case {
        const char* pName;
        Elem blocker;  // a tag of the module held by an attribute of another class
        std::vector<std::string> errors;
        std::string strDump;
    };
    const std::vector<Case> cases = {
        {"speed", {0x0018, 0x9309, "LO", {"x"}}, {"Error: Unable to save Belt Speed [FD (0018, 9309)]"},
         "(0018,9309) LO x|(4010,0004) SQ |(4010,1062) FL 3"},
        {"height", {0x4010, 0x1062, "FD", {"7"}}, {"Error: Unable to save Belt Height [FL (4010, 1062)]"},
         "(0018,9309) FD 2|(4010,0004) SQ |(4010,1062) FD 7"},
        {"sequence",
         {0x4010, 0x0004, "LO", {"x"}},
         {"Error: Unable to save Detector Geometry Sequence [SQ (4010, 0004)]"},
         "(0018,9309) FD 2|(4010,0004) LO x|(4010,1062) FL 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, {c.blocker});
        ErrorLog log;
        EXPECT_FALSE(positioning.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(manager), c.strDump);
    }

    // A geometry value the attribute refuses fails the module's write.
    AttributeManager source;
    Fill(source, {Speed({"1"}), Height({"2"})});
    PutGeometry(source, {{Distance("abc")}});
    ErrorLog log;
    ASSERT_TRUE(positioning.SetAttributes(source, log));
    AttributeManager manager;
    EXPECT_FALSE(positioning.GetAttributes(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{
                               "Error: Distance To Detector is invalid [Path: SQ (4010, 0004) -> DS (0018, 1110)]"});
    // What was written still encodes: the refused value left nothing behind.
    EXPECT_EQ(DumpGeometry(manager), std::vector<std::string>{""});
    Fill(manager, {{0x0008, 0x0016, "UI", {DicosUID("501.2.2")}},
                   {0x0008, 0x0018, "UI", {"1.2.826.0.1.3680043.2.1125.28.2"}},
                   {0x4010, 0x103A, "CS", {"V03"}}});
    MemoryBuffer buffer;
    ErrorLog fileLog;
    EXPECT_TRUE(DicosFile::Write(buffer, fileLog, manager, DicosFile::enumLittleEndianExplicit));
    EXPECT_EQ(Errors(fileLog), std::vector<std::string>());
}

TEST(DXPositioning, IsValidJudgesOnlyAPresentGeometry)
{
    struct Case {
        const char* pName;
        DXPositioning positioning;
        bool bValid;
        std::vector<std::string> errors;
    };
    DXPositioning odd;
    odd.SetBeltSpeed(std::numeric_limits<double>::quiet_NaN());
    odd.SetBeltHeight(-1);
    DXPositioning presentEmpty;
    presentEmpty.GetDetectorGeometry();
    DXPositioning valid;
    valid.SetDetectorGeometry(GeometryOf({FullItem(1, 1, 1)}));
    DXPositioning invalid;
    {
        AttributeManager source;
        Fill(source, {Speed({"1"}), Height({"2"})});
        PutGeometry(source, {{Distance("1")}, {Distance("abc")}});
        ErrorLog log;
        invalid.SetAttributes(source, log);
    }
    const std::vector<Case> cases = {
        {"new", DXPositioning(), true, {}},
        {"belt values are not judged", odd, true, {}},
        {"present empty geometry", presentEmpty, false, {}},
        {"valid geometry", valid, true, {}},
        {"invalid distance",
         invalid,
         false,
         {"Error: Distance To Detector is invalid [Path: SQ (4010, 0004) -> DS (0018, 1110)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DXPositioning positioning = c.positioning;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(positioning.IsValid(manager, log), c.bValid);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(DXPositioning, ComparesWithinTolerances)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* pName;
        double dSpeedA, dSpeedB;
        float fHeightA, fHeightB;
        bool bEqual;
    };
    const std::vector<Case> cases = {
        {"same", 1.0, 1.0, 2.0f, 2.0f, true},
        {"speeds 1e-9 apart", 1.0, 1.0 + 1e-9, 2.0f, 2.0f, true},
        {"speeds 1e-7 apart", 1.0, 1.0 + 1e-7, 2.0f, 2.0f, false},
        {"speeds 2e-8 apart", 5.0, 5.0 - 2e-8, 2.0f, 2.0f, false},
        {"heights 5e-6 apart", 1.0, 1.0, 2.0f, 2.000005f, true},
        {"heights 1e-4 apart", 1.0, 1.0, 2.0f, 2.0001f, false},
        {"heights 2e-5 apart", 1.0, 1.0, 0.0f, -2e-5f, false},
        {"NaN speed", dNaN, dNaN, 2.0f, 2.0f, false},
        {"NaN height", 1.0, 1.0, fNaN, fNaN, false},
        {"NaN against a number", dNaN, 0.0, 2.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        DXPositioning a;
        a.SetBeltSpeed(c.dSpeedA);
        a.SetBeltHeight(c.fHeightA);
        DXPositioning b;
        b.SetBeltSpeed(c.dSpeedB);
        b.SetBeltHeight(c.fHeightB);
        EXPECT_EQ(a == b, c.bEqual);
        EXPECT_EQ(b == a, c.bEqual);
        EXPECT_EQ(a != b, !c.bEqual);
    }

    // The geometry: absent in both, or present in both and equal.
    DXPositioning none;
    DXPositioning presentEmpty;
    presentEmpty.GetDetectorGeometry();
    DXPositioning one;
    one.SetDetectorGeometry(GeometryOf({FullItem(1, 1, 1)}));
    DXPositioning other;
    other.SetDetectorGeometry(GeometryOf({FullItem(2, 1, 1)}));
    const DXPositioning none2;
    const DXPositioning oneCopy(one);
    struct GeometryCase {
        const char* pName;
        const DXPositioning& a;
        const DXPositioning& b;
        bool bEqual;
    };
    const std::vector<GeometryCase> geometryCases = {
        {"both absent", none, none2, true},
        {"present empty against absent", presentEmpty, none, false},
        {"absent against present", none, one, false},
        {"equal geometries", one, oneCopy, true},
        {"other geometries", one, other, false},
    };
    for (const GeometryCase& c : geometryCases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.a == c.b, c.bEqual);
        EXPECT_EQ(c.b == c.a, c.bEqual);
        EXPECT_EQ(c.a != c.b, !c.bEqual);
    }
}

TEST(DXPositioning, AccessorsCopiesAndTheGeometryPresence)
{
    DXPositioning positioning;
    EXPECT_EQ(positioning.GetBeltSpeed(), 0.0);
    EXPECT_EQ(positioning.GetBeltHeight(), 0.0f);
    EXPECT_FALSE(positioning.HasDetectorGeometry());
    DetectorGeometry out = GeometryOf({FullItem(7, 7, 7)});
    EXPECT_FALSE(positioning.GetDetectorGeometry(out));
    EXPECT_EQ(out.GetGeometryItems().GetSize(), 1u);  // untouched

    EXPECT_TRUE(positioning.SetBeltSpeed(-2.5));
    EXPECT_TRUE(positioning.SetBeltHeight(1e30f));
    EXPECT_EQ(positioning.GetBeltSpeed(), -2.5);
    EXPECT_EQ(positioning.GetBeltHeight(), 1e30f);

    // SetDetectorGeometry stores a copy.
    DetectorGeometry geometry = GeometryOf({FullItem(1, 2, 3)});
    EXPECT_TRUE(positioning.SetDetectorGeometry(geometry));
    geometry.FreeMemory();
    EXPECT_TRUE(positioning.HasDetectorGeometry());
    EXPECT_TRUE(positioning.GetDetectorGeometry(out));
    EXPECT_TRUE(out == GeometryOf({FullItem(1, 2, 3)}));

    // Copies are equal and independent.
    DXPositioning copied(positioning);
    DXPositioning assigned;
    assigned = positioning;
    EXPECT_TRUE(copied == positioning);
    EXPECT_TRUE(assigned == positioning);
    assigned.GetDetectorGeometry().GetGeometryItems()[0].DeleteSourcePosition();
    EXPECT_FALSE(assigned == positioning);
    EXPECT_TRUE(copied == positioning);
    DXPositioning& alias = assigned;
    assigned = alias;
    EXPECT_TRUE(assigned.HasDetectorGeometry());

    // Delete, then the reference accessors make it present again (also the const one).
    positioning.DeleteDetectorGeometry();
    EXPECT_FALSE(positioning.HasDetectorGeometry());
    EXPECT_FALSE(positioning.GetDetectorGeometry(out));
    EXPECT_EQ(positioning.GetDetectorGeometry().GetGeometryItems().GetSize(), 0u);
    EXPECT_TRUE(positioning.HasDetectorGeometry());
    positioning.DeleteDetectorGeometry();
    const DXPositioning& constant = positioning;
    constant.GetDetectorGeometry().GetGeometryItems().Add(FullItem(4, 4, 4));
    EXPECT_TRUE(positioning.HasDetectorGeometry());
    EXPECT_TRUE(positioning.GetDetectorGeometry(out));
    EXPECT_TRUE(out == GeometryOf({FullItem(4, 4, 4)}));

    // FreeMemory: back to the constructed state.
    positioning.FreeMemory();
    EXPECT_TRUE(positioning == DXPositioning());
    EXPECT_FALSE(positioning.HasDetectorGeometry());
    EXPECT_EQ(positioning.GetDetectorGeometry().GetGeometryItems().GetSize(), 0u);

    // Through the base's virtual operations (its destructor too).
    DXPositioning* pPositioning = new DXPositioning(copied);
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(pPositioning->GetAttributes(manager, log));
    EXPECT_TRUE(pPositioning->IsValid(manager, log));
    delete pPositioning;
    DXPositioning back;
    EXPECT_TRUE(back.SetAttributes(manager, log));
    EXPECT_TRUE(back == copied);
}
