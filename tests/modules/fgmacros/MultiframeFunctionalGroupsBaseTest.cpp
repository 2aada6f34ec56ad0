// The multi-frame functional groups module's own values: strict and lenient reads
// with the concatenation rule and the frame count's two encodings, the write of set
// values only, the first-failure check, copying and the release of the record.
#include <gtest/gtest.h>

#include "FgMacrosTestUtil.h"
#include "modules/MultiframeFunctionalGroupsBase.h"

using namespace ZORVA;
using namespace FgMacrosTest;

namespace {

std::vector<Node> Basic()
{
    return {E(0x0020, 0x0013, "IS", {"7"}), E(0x0008, 0x0023, "DA", {"20240102"}), E(0x0008, 0x0033, "TM", {"101500"}),
        E(0x0028, 0x0008, "US", {"3"})};
}

std::vector<Node> With(std::vector<Node> a, const std::vector<Node>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const kUID = "1.2.826.0.1.3680043.2.1125.7";

struct FunctionalGroupsReadCase {
    const char* pName;
    std::vector<Node> data;
    bool bStrict;
    bool bResult;
    int nFrames;  // -1: unset
    std::vector<std::string> errors;
};

}  // namespace

TEST(MultiframeFunctionalGroupsBase, Reads)
{
    const FunctionalGroupsReadCase cases[] = {
        {"basic strict", Basic(), true, true, 3, {}},
        {"frame count as IS text",
            With({E(0x0020, 0x0013, "IS", {"7"}), E(0x0008, 0x0023, "DA", {"20240102"}),
                     E(0x0008, 0x0033, "TM", {"101500"})},
                {E(0x0028, 0x0008, "IS", {" 65535 "})}),
            true, true, 65535, {}},
        {"frame count above 65535",
            {E(0x0020, 0x0013, "IS", {"7"}), E(0x0008, 0x0023, "DA", {"20240102"}), E(0x0008, 0x0033, "TM", {"101500"}),
                E(0x0028, 0x0008, "IS", {"70000"})},
            true, false, -1, {"Number of Frames must be a whole number from 0 to 65535 Value=70000"}},
        {"negative frame count", {E(0x0028, 0x0008, "IS", {"-1"})}, false, false, -1,
            {"Number of Frames must be a whole number from 0 to 65535 Value=-1"}},
        {"frame count not a number", {E(0x0028, 0x0008, "IS", {"abc"})}, false, false, -1,
            {"Number of Frames must be a whole number from 0 to 65535 Value=abc"}},
        {"strict, empty tree", {}, true, false, -1,
            {"Missing required attribute Instance Number", "Missing required attribute Content Date",
                "Missing required attribute Content Time", "Missing required attribute Number of Frames"}},
        {"lenient, empty tree", {}, false, true, -1, {}},
        {"two representative frames, strict", With(Basic(), {E(0x0028, 0x6010, "US", {"1", "2"})}), true, false, 3,
            {"Representative Frame Number must have 1 value"}},
        {"two representative frames, lenient", {E(0x0028, 0x6010, "US", {"1", "2"})}, false, false, -1,
            {"Representative Frame Number must have 1 value"}},
        {"no concatenation: others not asked for", With(Basic(), {E(0x0020, 0x9163, "US", {"2"})}), true, true, 3, {}},
        {"concatenation without its attributes", With(Basic(), {E(0x0020, 0x9161, "UI", {kUID})}), true, false, 3,
            {"Missing required attribute Concatenation Frame Offset Number",
                "Missing required attribute SOP Instance UID of Concatenation Source",
                "Missing required attribute In-concatenation Number"}},
        {"concatenation, lenient", {E(0x0020, 0x9161, "UI", {kUID})}, false, true, -1, {}},
        {"concatenation complete",
            With(Basic(), {E(0x0020, 0x9161, "UI", {kUID}), E(0x0020, 0x9228, "UL", {"0"}),
                              E(0x0020, 0x0242, "UI", {kUID}), E(0x0020, 0x9162, "US", {"1"})}),
            true, true, 3, {}},
        {"empty required frame offset",
            With(Basic(), {E(0x0020, 0x9161, "UI", {kUID}), E(0x0020, 0x9228, "UL", {}),
                              E(0x0020, 0x0242, "UI", {kUID}), E(0x0020, 0x9162, "US", {"1"})}),
            true, false, 3, {"Concatenation Frame Offset Number must have 1 value"}},
        {"instance number with two values", With({E(0x0020, 0x0013, "IS", {"1", "2"})}, {}), false, false, -1,
            {"Instance Number must have 1 value"}},
    };
    for (const FunctionalGroupsReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Build(manager, c.data);
        MultiframeFunctionalGroupsBase module;
        ErrorLog log;
        EXPECT_EQ(c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log), c.bResult);
        EXPECT_EQ(Messages(log), c.errors) << Joined(log);
        if (c.nFrames < 0) {
            EXPECT_EQ(module.GetNumberOfFrames(), 0);
            AttributeManager written;
            module.GetAttributes(written, log);
            EXPECT_FALSE(Contains(Dump(written), "(0028,0008)"));
        } else {
            EXPECT_EQ(module.GetNumberOfFrames(), c.nFrames);
        }
    }
}

TEST(MultiframeFunctionalGroupsBase, ReadKeepsValuesAndWritesThemBack)
{
    AttributeManager manager;
    Build(manager,
        With({E(0x0020, 0x0013, "IS", {"12"}), E(0x0008, 0x0023, "DA", {"20240102"}),
                 E(0x0008, 0x0033, "TM", {"101500.5"}), E(0x0028, 0x0008, "IS", {"4"})},
            {E(0x0020, 0x9161, "UI", {kUID}), E(0x0020, 0x9228, "UL", {"0"}), E(0x0028, 0x6010, "US", {"2"}),
                E(0x0020, 0x0242, "UI", {"1.2.3"}), E(0x0020, 0x9162, "US", {"1"}), E(0x0020, 0x9163, "US", {"3"})}));
    MultiframeFunctionalGroupsBase module;
    ErrorLog log;
    ASSERT_TRUE(module.SetAttributes(manager, log)) << Joined(log);
    EXPECT_EQ(module.GetInstanceNumber(), 12);
    EXPECT_EQ(Text(module.GetContentTime()), "101500.5");
    EXPECT_EQ(module.GetConcatenationFrameOffsetNumber(), 0u);
    EXPECT_EQ(module.GetRepresentativeFrameNumber(), 2);
    EXPECT_EQ(module.GetInConcatenationTotalNumber(), 3);
    EXPECT_TRUE(module.IsValid(manager, log)) << Joined(log);

    // Number of Frames goes out as US, whatever it was read from.
    AttributeManager written;
    EXPECT_TRUE(module.GetAttributes(written, log));
    EXPECT_EQ(Dump(written),
        "(0008,0023) DA 20240102|(0008,0033) TM 101500.5|(0020,0013) IS 12|(0020,0242) UI 1.2.3|"
        "(0020,9161) UI " +
            std::string(kUID) +
            "|(0020,9162) US 1|(0020,9163) US 3|(0020,9228) UL 0|(0028,0008) US 4|(0028,6010) US 2");
    MultiframeFunctionalGroupsBase back;
    EXPECT_TRUE(back.SetAttributes(written, log));
    EXPECT_TRUE(back == module);
    back.DeleteConcatenationFrameOffsetNumber();
    EXPECT_TRUE(back != module);
    EXPECT_EQ(back.GetConcatenationFrameOffsetNumber(), 0xFFFFFFFFu);

    // The lenient read goes over what is held.
    AttributeManager partial;
    Build(partial, {E(0x0020, 0x0013, "IS", {"99"})});
    EXPECT_TRUE(module.UpdateAttributes(partial, log));
    EXPECT_EQ(module.GetInstanceNumber(), 99);
    EXPECT_EQ(module.GetNumberOfFrames(), 4);
    EXPECT_EQ(log.NumErrors(), 0) << Joined(log);

    // A copy is equal and independent; assignment replaces every value.
    MultiframeFunctionalGroupsBase copy(module);
    EXPECT_TRUE(copy == module);
    copy.SetInConcatenationNumber(5);
    EXPECT_TRUE(copy != module);
    MultiframeFunctionalGroupsBase assigned;
    assigned.SetNumberOfFrames(9);
    assigned = module;
    EXPECT_TRUE(assigned == module);
}

TEST(MultiframeFunctionalGroupsBase, ReleaseLeavesNothingToWrite)
{
    MultiframeFunctionalGroupsBase module;
    module.SetInstanceNumber(-3);
    module.SetContentDateAndTime(DcsDate("20240102"), DcsTime("1015"));
    module.SetNumberOfFrames(0);
    module.SetConcatenationUID(DcsUniqueIdentifier(kUID));
    module.SetConcatenationFrameOffsetNumber(0);
    module.SetRepresentativeFrameNumber(1);
    module.SetSopInstanceUIDOfConcatenationSource(DcsUniqueIdentifier(kUID));
    module.SetInConcatenationNumber(1);
    module.SetInConcatenationTotalNumber(2);
    EXPECT_EQ(Text(module.GetInstanceNumberAsString()), "-3");
    AttributeManager before;
    ErrorLog log;
    module.GetAttributes(before, log);
    EXPECT_EQ(before.GetNumberOfAttributes(false, AttributeManager::enumSelectAll), 10u);

    for (int nTimes = 0; nTimes < 2; ++nTimes) {
        module.FreeMemory();
        EXPECT_EQ(module.GetNumberOfFrames(), 0);
        EXPECT_EQ(module.GetConcatenationFrameOffsetNumber(), 0xFFFFFFFFu);
        AttributeManager after;
        EXPECT_TRUE(module.GetAttributes(after, log));
        EXPECT_EQ(Dump(after), "");
        EXPECT_TRUE(module == MultiframeFunctionalGroupsBase());
    }
    EXPECT_EQ(log.NumErrors(), 0);

    // The strict read and an assignment release the values they replace; the lenient
    // read keeps them.
    MultiframeFunctionalGroupsBase filled;
    filled.SetNumberOfFrames(0);
    filled.SetConcatenationFrameOffsetNumber(5);
    MultiframeFunctionalGroupsBase target(filled);
    target = MultiframeFunctionalGroupsBase();
    EXPECT_EQ(target.GetConcatenationFrameOffsetNumber(), 0xFFFFFFFFu);
    AttributeManager empty;
    ErrorLog readLog;
    MultiframeFunctionalGroupsBase lenient(filled);
    EXPECT_TRUE(lenient.UpdateAttributes(empty, readLog));
    EXPECT_TRUE(lenient == filled);
    EXPECT_FALSE(filled.SetAttributes(empty, readLog));
    AttributeManager afterRead;
    filled.GetAttributes(afterRead, readLog);
    EXPECT_EQ(Dump(afterRead), "");
}

TEST(MultiframeFunctionalGroupsBase, CheckStopsAtTheFirstProblem)
{
    struct Case {
        const char* pName;
        void (*pSet)(MultiframeFunctionalGroupsBase&);
        const char* pMessage;  // null: valid
    };
    auto complete = [](MultiframeFunctionalGroupsBase& m) {
        m.SetInstanceNumber(1);
        m.SetContentDateAndTime(DcsDate("20240102"), DcsTime("101500"));
        m.SetNumberOfFrames(0);
    };
    static void (*sComplete)(MultiframeFunctionalGroupsBase&) = complete;
    const Case cases[] = {
        {"new", [](MultiframeFunctionalGroupsBase&) {}, "Instance Number is invalid Value="},
        {"frame count 0 is a value", [](MultiframeFunctionalGroupsBase& m) { sComplete(m); }, nullptr},
        {"bad date",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetContentDateAndTime(DcsDate("2024-01-02"), DcsTime("101500"));
            },
            "Content Date is invalid"},
        {"bad time",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetContentDateAndTime(DcsDate("20240102"), DcsTime("25"));
            },
            "Content Time is invalid"},
        {"no frame count",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.FreeMemory();
                m.SetInstanceNumber(1);
                m.SetContentDateAndTime(DcsDate("20240102"), DcsTime("101500"));
            },
            "Number of Frames must be set"},
        {"bad concatenation UID",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetConcatenationUID(DcsUniqueIdentifier("1.x"));
            },
            "Concatenation UID is invalid"},
        {"concatenation without offset",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetConcatenationUID(DcsUniqueIdentifier(kUID));
            },
            "Concatenation Frame Offset Number is required"},
        {"concatenation without source",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetConcatenationUID(DcsUniqueIdentifier(kUID));
                m.SetConcatenationFrameOffsetNumber(0);
            },
            "SOP Instance UID of Concatenation Source is required"},
        {"bad source without concatenation",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetSopInstanceUIDOfConcatenationSource(DcsUniqueIdentifier("x"));
            },
            "SOP Instance UID of Concatenation Source is invalid"},
        {"in-concatenation number 0 is absent",
            [](MultiframeFunctionalGroupsBase& m) {
                sComplete(m);
                m.SetConcatenationUID(DcsUniqueIdentifier(kUID));
                m.SetConcatenationFrameOffsetNumber(0);
                m.SetSopInstanceUIDOfConcatenationSource(DcsUniqueIdentifier(kUID));
                m.SetInConcatenationNumber(0);
            },
            "In-concatenation Number is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        MultiframeFunctionalGroupsBase module;
        c.pSet(module);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(module.IsValid(manager, log), c.pMessage == nullptr);
        if (c.pMessage) {
            EXPECT_EQ(Messages(log), std::vector<std::string>{c.pMessage});
        } else {
            EXPECT_EQ(log.NumErrors(), 0) << Joined(log);
        }
    }
}
