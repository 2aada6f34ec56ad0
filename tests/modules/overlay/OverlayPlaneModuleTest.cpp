// The overlay plane module: planes read into the slots of their groups, written back
// to them, slots taken and freed by AddPlane and DeletePlane, copies and equality.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "OverlayTestUtil.h"

using namespace ZORVA;
using namespace OverlayTest;

typedef OverlayPlaneModule::Plane Plane;

namespace {

// "1" for an occupied slot, "." for a free one.
std::string Slots(const OverlayPlaneModule& module)
{
    std::string s;
    for (uint16_t i = 0; i < 16; ++i)
        s += module.GetPlane(i) ? '1' : '.';
    return s;
}

// A module with n planes added, plane i labelled "p<i>".
OverlayPlaneModule WithPlanes(int n)
{
    OverlayPlaneModule module;
    for (int i = 0; i < n; ++i) {
        Plane* p = module.AddPlane();
        p->SetSize(2, 2);
        p->SetOverlayType(Plane::enumGraphics);
        p->SetOverlayOrigin(1, 1);
        p->SetOverlayLabel(DcsLongString(("p" + std::to_string(i)).c_str()));
    }
    return module;
}

std::string Label(const OverlayPlaneModule& module, uint16_t nIndex)
{
    const Plane* p = module.GetPlane(nIndex);
    return p ? Text(p->GetOverlayLabel()) : "-";
}

}  // namespace

TEST(OverlayPlaneModule, ReadsEveryOverlayGroupIntoItsSlot)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> fill;
        bool bResult;
        const char* pSlots;
        size_t nErrors;
    };
    const Case cases[] = {
        {"no overlay group", [](AttributeManager& m) { PutUS(m, 0x0028, 0x0010, {4}); }, true, "................", 0},
        {"only group 6002", [](AttributeManager& m) { PutGraphics(m, 0x6002); }, true, ".1..............", 0},
        {"first and last group",
         [](AttributeManager& m) {
             PutGraphics(m, 0x6000);
             PutGraphics(m, 0x601E);
         },
         true, "1..............1", 0},
        {"odd groups and groups past 601E are not read",
         [](AttributeManager& m) {
             PutGraphics(m, 0x6001);
             PutGraphics(m, 0x6003);
             PutGraphics(m, 0x6020);
             PutGraphics(m, 0x60FE);
         },
         true, "................", 0},
        {"a group holding only rows",
         [](AttributeManager& m) {
             PutGraphics(m, 0x6004);
             PutUS(m, 0x6000, 0x0010, {9});
         },
         false, "1.1.............", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager m;
        c.fill(m);
        OverlayPlaneModule module = WithPlanes(3);  // a strict read drops what was held
        ErrorLog log;
        EXPECT_EQ(module.SetAttributes(m, log), c.bResult);
        EXPECT_EQ(Slots(module), c.pSlots);
        EXPECT_EQ(Errors(log).size(), c.nErrors) << ::testing::PrintToString(Errors(log));
        ErrorLog validLog;
        EXPECT_EQ(module.IsValid(m, validLog), c.bResult);

        // Written back, every plane goes to its group again.
        AttributeManager out;
        ErrorLog writeLog;
        EXPECT_TRUE(module.GetAttributes(out, writeLog));
        for (uint16_t i = 0; i < 16; ++i) {
            const uint16_t nGroup = static_cast<uint16_t>(0x6000 + 2 * i);
            EXPECT_EQ(out.HasAttribute(Tag(nGroup, 0x0010)), module.GetPlane(i) != nullptr) << std::hex << nGroup;
        }
        EXPECT_EQ(module.GetNumberOfPlanes(), std::count(c.pSlots, c.pSlots + 16, '1'));
    }

    // The plane of a group holding only rows keeps them.
    AttributeManager m;
    PutUS(m, 0x6000, 0x0010, {9});
    OverlayPlaneModule module;
    ErrorLog log;
    EXPECT_FALSE(module.SetAttributes(m, log));
    ASSERT_NE(module.GetPlane(0), nullptr);
    EXPECT_EQ(module.GetPlane(0)->GetRows(), 9);
}

TEST(OverlayPlaneModule, WrittenPlanesEqualTheReadOnes)
{
    AttributeManager m;
    PutGraphics(m, 0x6002);
    PutGraphics(m, 0x6006);
    PutText(m, 0x6006, 0x1500, AttributeString::enumLO, {"six"});
    OverlayPlaneModule module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(m, log));
    AttributeManager out;
    ASSERT_TRUE(module.GetAttributes(out, log));
    EXPECT_EQ(Dump(out), Dump(m));
    OverlayPlaneModule again;
    ASSERT_TRUE(again.SetAttributes(out, log));
    EXPECT_TRUE(again == module);
}

TEST(OverlayPlaneModule, UpdateReplacesOnlyThePlanesOfGroupsPresent)
{
    OverlayPlaneModule module = WithPlanes(2);
    AttributeManager m;
    PutGraphics(m, 0x6000);  // no label
    ErrorLog log;
    EXPECT_TRUE(module.UpdateAttributes(m, log));
    EXPECT_EQ(Label(module, 0), "");  // replaced by the plane read
    EXPECT_EQ(Label(module, 1), "p1");  // group 6002 absent: untouched

    AttributeManager none;
    EXPECT_TRUE(module.UpdateAttributes(none, log));
    EXPECT_EQ(Slots(module), "11..............");
}

TEST(OverlayPlaneModule, AddAndDeleteKeepThePlanesTogether)
{
    struct Case {
        int nPlanes;
        uint16_t nDelete;
        const char* pSlots;
        std::vector<std::string> labels;  // slots 0 to 3
    };
    const Case cases[] = {
        {3, 0, "11..............", {"p2", "p1", "-", "-"}},
        {3, 1, "11..............", {"p0", "p2", "-", "-"}},
        {3, 2, "11..............", {"p0", "p1", "-", "-"}},
        {3, 3, "111.............", {"p0", "p1", "p2", "-"}},  // free slot: nothing
        {3, 16, "111.............", {"p0", "p1", "p2", "-"}},
        {1, 0, "................", {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPlanes) + " planes, delete " + std::to_string(c.nDelete));
        OverlayPlaneModule module = WithPlanes(c.nPlanes);
        module.DeletePlane(c.nDelete);
        EXPECT_EQ(Slots(module), c.pSlots);
        std::vector<std::string> labels;
        for (uint16_t i = 0; i < 4; ++i)
            labels.push_back(Label(module, i));
        EXPECT_EQ(labels, c.labels);
        // A moved plane writes into the group of its new slot.
        AttributeManager out;
        ErrorLog log;
        EXPECT_TRUE(module.GetAttributes(out, log));
        for (uint16_t i = 0; i < 4; ++i)
            EXPECT_EQ(out.HasAttribute(Tag(0x6000 + 2 * i, 0x1500)), labels[i] != "-");
    }

    OverlayPlaneModule full = WithPlanes(16);
    EXPECT_EQ(full.GetNumberOfPlanes(), 16);
    EXPECT_EQ(full.AddPlane(), nullptr);
    full.DeletePlane(5);
    EXPECT_EQ(Label(full, 5), "p15");
    ASSERT_NE(full.AddPlane(), nullptr);
    EXPECT_EQ(Slots(full), "1111111111111111");
    EXPECT_EQ(full.GetPlane(16), nullptr);

    // After a read with a gap, AddPlane fills the gap first.
    AttributeManager m;
    PutGraphics(m, 0x6002);
    OverlayPlaneModule module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(m, log));
    module.AddPlane();
    EXPECT_EQ(Slots(module), "11..............");
    module.FreeMemory();
    EXPECT_EQ(module.GetNumberOfPlanes(), 0);
}

TEST(OverlayPlaneModule, CopiesAndEquality)
{
    const OverlayPlaneModule three = WithPlanes(3);
    OverlayPlaneModule copy(three);
    EXPECT_TRUE(copy == three);
    OverlayPlaneModule assigned = WithPlanes(5);
    assigned = three;
    EXPECT_TRUE(assigned == three);
    EXPECT_EQ(Slots(assigned), "111.............");
    const OverlayPlaneModule& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.GetNumberOfPlanes(), 3);

    // The copy's planes are its own and write into their slots' groups.
    copy.GetPlane(1)->SetOverlayLabel(DcsLongString("changed"));
    EXPECT_TRUE(copy != three);
    EXPECT_EQ(Label(three, 1), "p1");

    // Equal planes in different slots do not make equal modules.
    OverlayPlaneModule a = WithPlanes(1);
    OverlayPlaneModule b;
    b.AddPlane();
    *b.AddPlane() = *a.GetPlane(0);
    b.DeletePlane(0);  // moves the plane down to slot 0
    EXPECT_TRUE(a == b);
    OverlayPlaneModule c;
    c.AddPlane();
    *c.AddPlane() = *a.GetPlane(0);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(OverlayPlaneModule() == OverlayPlaneModule());
}
