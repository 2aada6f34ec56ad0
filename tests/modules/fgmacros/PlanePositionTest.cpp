// The Plane Position macro and its mix-in: reads under the Image Frame Type condition,
// the write of empty, complete and invalid positions, the check, and the mix-in's
// copies.
#include <gtest/gtest.h>

#include "FgMacrosTestUtil.h"
#include "modules/PlanePosition.h"
#include "modules/PlanePositionUser.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

Node Position(std::vector<std::string> values)
{
    return SQ(0x0020, 0x9113, {{E(0x0020, 0x0032, "DS", std::move(values))}});
}
Node EmptyItem()
{
    return SQ(0x0020, 0x9113, {{}});
}
Node Required()
{
    return FrameType({"ORIGINAL", "A", "B", "C"}, {"VOLUME"});
}

std::vector<std::string> Texts(const PlanePosition& position)
{
    DcsDecimal x, y, z;
    position.GetImagePosition(x, y, z);
    return {Text(x), Text(y), Text(z)};
}

struct PlanePositionReadCase {
    const char* pName;
    std::vector<Node> data;
    bool bStrictResult;
    bool bLenientResult;
    std::vector<std::string> errors;  // the same in both reads unless strictOnly says otherwise
    std::vector<std::string> strictOnly;
    std::vector<std::string> stored;  // after both reads; empty: strict unset, lenient unchanged
};

}  // namespace

TEST(PlanePosition, Reads)
{
    const PlanePositionReadCase cases[] = {
        {"complete", {Position({"1.5", "-2", "3e1"})}, true, true, {}, {}, {"1.5", "-2", "3e1"}},
        {"not decimal strings: taken as they are", {Position({"a", "b", "c"})}, true, true, {}, {}, {"a", "b", "c"}},
        {"item without position, not required", {EmptyItem()}, false, true, {}, {}, {}},
        {"item without position, required", {Required(), EmptyItem()}, false, true, {},
            {"Missing required attribute Plane Position"}, {}},
        {"two values", {Position({"1", "2"})}, false, true, {"Plane Position must have 3 values"}, {}, {}},
        {"no sequence", {}, false, false, {}, {"Missing required attribute Plane Position Sequence"}, {}},
        {"two items", {SQ(0x0020, 0x9113, {{}, {}})}, false, false, {"Plane Position Sequence must have 1 item"}, {},
            {}},
        {"frame type with no item", {SQ(0x0018, 0x9329, {}), Position({"1", "2", "3"})}, true, true,
            {"Image Frame Type Sequence must have one item (Plane Position conditional check)"}, {}, {"1", "2", "3"}},
    };
    for (const PlanePositionReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Build(manager, c.data);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            PlanePosition position;
            position.SetImagePosition(7, 8, 9);
            ErrorLog log;
            const bool bResult =
                bStrict ? position.SetAttributes(manager, log) : position.UpdateAttributes(manager, log);
            std::vector<std::string> expected = c.errors;
            if (bStrict)
                expected.insert(expected.end(), c.strictOnly.begin(), c.strictOnly.end());
            EXPECT_EQ(bResult, bStrict ? c.bStrictResult : c.bLenientResult) << Joined(log);
            EXPECT_EQ(Messages(log), expected) << Joined(log);
            for (const std::string& line : Errors(log)) {
                if (Contains(line, "(0020, 0032)")) {
                    EXPECT_TRUE(Contains(line, "[Path: SQ (0020, 9113)")) << line;
                }
            }
            if (!c.stored.empty()) {
                EXPECT_EQ(Texts(position), c.stored);
            } else if (bStrict) {
                EXPECT_EQ(Texts(position), (std::vector<std::string>{"", "", ""}));
            } else {
                EXPECT_EQ(Texts(position), (std::vector<std::string>{"7", "8", "9"}));
            }
        }
    }
}

TEST(PlanePosition, WritesAndChecks)
{
    struct Case {
        const char* pName;
        std::vector<Node> source;  // read leniently into the macro; empty: nothing set
        bool bWrite;
        std::string item;
        std::vector<std::string> writeErrors;
        bool bValidNotRequired;
        bool bValidRequired;
    };
    const Case cases[] = {
        {"nothing set", {}, true, "", {}, true, false},
        {"complete", {Position({"10", "-2.500000e+00", "0"})}, true, "(0020,0032) DS 10\\-2.500000e+00\\0", {}, true,
            true},
        {"invalid texts", {Position({"1", "x", "3"})}, false, "",
            {"Plane Position must have 3 valid DcsDecimal values to be written"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        Build(source, c.source);
        PlanePosition position;
        ErrorLog log;
        position.UpdateAttributes(source, log);
        AttributeManager manager;
        EXPECT_EQ(position.GetAttributes(manager, log), c.bWrite);
        EXPECT_EQ(Messages(log), c.writeErrors);
        AttributeSequence* pSequence = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0020, 0x9113), pSequence, false));
        ASSERT_EQ(pSequence->GetNumberOfItems(), 1u);
        EXPECT_EQ(Dump(*(*pSequence)[0]), c.item);

        AttributeManager notRequired;
        ErrorLog check;
        EXPECT_EQ(position.IsValid(notRequired, check), c.bValidNotRequired);
        AttributeManager required;
        Build(required, {Required()});
        EXPECT_EQ(position.IsValid(required, check), c.bValidRequired);
        for (const std::string& line : Errors(check)) {
            EXPECT_TRUE(Contains(line, "Plane Position must have valid values")) << line;
            EXPECT_TRUE(Contains(line, "[Path: SQ (0020, 9113) -> DS (0020, 0032)")) << line;
        }
    }
}

TEST(PlanePosition, ValuesAndMixIn)
{
    PlanePosition position;
    float x = -1, y = -1, z = -1;
    EXPECT_FALSE(position.GetImagePosition(x, y, z));
    EXPECT_EQ(x, -1);
    EXPECT_TRUE(position.SetImagePosition(10, -2.5f, 0));
    EXPECT_EQ(Texts(position), (std::vector<std::string>{"10", "-2.500000e+00", "0"}));
    EXPECT_TRUE(position.GetImagePosition(x, y, z));
    EXPECT_EQ(y, -2.5f);

    PlanePositionUser user;
    ErrorLog log;
    EXPECT_TRUE(user.Read(position, log));
    float ux = 0, uy = 0, uz = 0;
    EXPECT_TRUE(user.GetImagePosition(ux, uy, uz));
    EXPECT_EQ(ux, 10);
    PlanePositionUser other(user);
    EXPECT_TRUE(other == user);
    EXPECT_FALSE(other != user);
    other.SetImagePosition(1, 2, 3);
    EXPECT_TRUE(other != user);
    PlanePosition module;
    EXPECT_TRUE(other.Write(module, log));
    DcsDecimal a, b, c;
    EXPECT_TRUE(other.GetImagePosition(a, b, c));
    EXPECT_EQ(Text(c), "3");
    EXPECT_EQ(Texts(module), (std::vector<std::string>{"1", "2", "3"}));
    other = user;
    EXPECT_TRUE(other == user);
    other.FreeMemory();
    EXPECT_FALSE(other.GetImagePosition(ux, uy, uz));
    EXPECT_EQ(log.NumErrors(), 0);

    PlanePosition copy(position);
    EXPECT_TRUE(copy == position);
    copy.FreeMemory();
    EXPECT_TRUE(copy != position);
    copy = position;
    EXPECT_TRUE(copy == position);
}
