// FrameOfReferenceModule: strict and lenient reads through the shared reader, writes,
// the type checks, comparison and the setters' checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanTestUtil.h"
#include "modules/FrameOfReferenceModule.h"

namespace frame_of_reference_module_test {

using namespace ZORVA;
using namespace ScanTest;

namespace {

const char* const kUID = "1.2.826.0.1.3680043.2.1125.9.1";

std::string Describe(const FrameOfReferenceModule& m)
{
    return "UID=" + Text(m.GetFrameOfReferenceUID()) + " PRI=" + Text(m.GetPositionReferenceIndicator());
}

FrameOfReferenceModule Held()
{
    FrameOfReferenceModule m;
    m.SetFrameOfReferenceUID(DcsUniqueIdentifier("9.9"));
    m.SetPositionReferenceIndicator(DcsLongString("old"));
    return m;
}

const std::string kNoIndicator = Err("Frame Of Reference Module 'Position Referenced Indicator' is required.", "LO",
                                     0x0020, 0x1040);

}  // namespace

TEST(FrameOfReferenceModule, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> data;
        std::vector<std::string> errors;  // strict
        std::vector<std::string> warnings;
        std::string strStrict;
        std::vector<std::string> lenientErrors;
        std::vector<std::string> lenientWarnings;
        std::string strLenient;
    };
    const std::string kBoth = std::string("UID=") + kUID + " PRI=SLOT";
    const Case cases[] = {
        {"both", {{0x0020, 0x0052, "UI", {kUID}}, {0x0020, 0x1040, "LO", {"SLOT"}}}, {}, {}, kBoth, {}, {}, kBoth},
        {"neither",
         {},
         {Err("Frame Of Reference UID required attribute not found", "UI", 0x0020, 0x0052), kNoIndicator},
         {},
         "UID=9.9 PRI=old",
         {},
         {},
         "UID=9.9 PRI=old"},
        {"an indicator without value empties it", {{0x0020, 0x0052, "UI", {kUID}}, {0x0020, 0x1040, "LO", {}}}, {},
         {}, std::string("UID=") + kUID + " PRI=", {}, {}, std::string("UID=") + kUID + " PRI="},
        {"an indicator of another class counts as missing",
         {{0x0020, 0x0052, "UI", {kUID}}, {0x0020, 0x1040, "US", {"1"}}}, {kNoIndicator}, {},
         std::string("UID=") + kUID + " PRI=old", {}, {}, std::string("UID=") + kUID + " PRI=old"},
        {"a UID without value",
         {{0x0020, 0x0052, "UI", {}}, {0x0020, 0x1040, "LO", {"SLOT"}}},
         {Err("Frame Of Reference UID required attribute must not be empty. Type 1 and 1C attributes must have "
              "non-NULL data.",
              "UI", 0x0020, 0x0052)},
         {},
         "UID=9.9 PRI=SLOT",
         {},
         {"Warning: Frame Of Reference UID optional attribute has VM=0 [UI (0020, 0052)]"},
         "UID=9.9 PRI=SLOT"},
        {"an invalid UID is reported in both reads and not taken",
         {{0x0020, 0x0052, "UI", {"1.2.x"}}, {0x0020, 0x1040, "LO", {"SLOT"}}},
         {Err("Frame Of Reference UID IsValid Failed", "UI", 0x0020, 0x0052)},
         {},
         "UID=9.9 PRI=SLOT",
         {Err("Frame Of Reference UID IsValid Failed", "UI", 0x0020, 0x0052)},
         {},
         "UID=9.9 PRI=SLOT"},
        {"an invalid indicator is taken: the check reports it",
         {{0x0020, 0x0052, "UI", {kUID}}, {0x0020, 0x1040, "LO", {"a\\b", "c"}}}, {}, {},
         std::string("UID=") + kUID + " PRI=a\\b", {}, {}, std::string("UID=") + kUID + " PRI=a\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.data);
        FrameOfReferenceModule strict = Held();
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Describe(strict), c.strStrict);

        FrameOfReferenceModule lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Warnings(lenientLog), c.lenientWarnings);
        EXPECT_EQ(Describe(lenient), c.strLenient);
    }
}

TEST(FrameOfReferenceModule, WriteValidateCompare)
{
    // Writing: both always, empty ones too; a tag held by another class is reported with
    // the dictionary's VR.
    {
        FrameOfReferenceModule fresh;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(fresh.GetAttributes(manager, log));
        EXPECT_EQ(Content(manager, 0x0020, 0x0052), "UI");
        EXPECT_EQ(Content(manager, 0x0020, 0x1040), "LO");

        FrameOfReferenceModule held = Held();
        AttributeManager blocked;
        Fill(blocked, {{0x0020, 0x0052, "US", {"1"}}});
        ErrorLog blockedLog;
        EXPECT_FALSE(held.GetAttributes(blocked, blockedLog));
        EXPECT_EQ(Errors(blockedLog),
                  (std::vector<std::string>{
                      Err("SetAttributeValue failed to find or create Frame Of Reference UID", "UI", 0x0020, 0x0052)}));
        EXPECT_EQ(Content(blocked, 0x0020, 0x1040), "LO old");
    }
    // Validation: the UID as Type 1, the indicator as Type 2. An empty value prints as
    // an empty text ("__NULL__" stands only for a value without any text object).
    {
        struct Case {
            const char* pName;
            std::vector<Attr> read;
            std::vector<std::string> errors;
        };
        const Case cases[] = {
            {"a new module",
             {},
             {Err("Mandatory attribute(Type=1): Frame Of Reference UID is not valid. Value=", "UI", 0x0020,
                  0x0052)}},
            {"valid", {{0x0020, 0x0052, "UI", {kUID}}, {0x0020, 0x1040, "LO", {}}}, {}},
            {"an invalid UID is not read, an invalid indicator is",
             {{0x0020, 0x0052, "UI", {"1.2.x"}}, {0x0020, 0x1040, "LO", {std::string(65, 'p')}}},
             {Err("Mandatory attribute(Type=1): Frame Of Reference UID is not valid. Value=", "UI", 0x0020,
                  0x0052),
              Err("Mandatory attribute(Type=2): Position Reference Indicator is not valid. Value=" +
                      std::string(65, 'p'),
                  "LO", 0x0020, 0x1040)}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pName);
            FrameOfReferenceModule m;
            AttributeManager source;
            Fill(source, c.read);
            ErrorLog readLog;
            m.UpdateAttributes(source, readLog);
            AttributeManager manager;
            ErrorLog log;
            EXPECT_EQ(m.IsValid(manager, log), c.errors.empty());
            EXPECT_EQ(Errors(log), c.errors);
        }
    }
    // Comparison: exact texts; copies and assignment carry both values.
    {
        FrameOfReferenceModule a = Held(), b = Held();
        EXPECT_TRUE(a == b);
        b.SetPositionReferenceIndicator(DcsLongString("OLD"));
        EXPECT_TRUE(a != b);
        b = a;
        EXPECT_TRUE(a == b);
        b.SetFrameOfReferenceUID(DcsUniqueIdentifier("9.9.0"));
        EXPECT_FALSE(a == b);
        FrameOfReferenceModule c(b);
        EXPECT_TRUE(c == b);
        c.FreeMemory();
        EXPECT_EQ(Describe(c), "UID= PRI=");
        EXPECT_TRUE(c == FrameOfReferenceModule());
    }
    // The setters refuse values that fail their check and keep the old one.
    {
        FrameOfReferenceModule m = Held();
        EXPECT_FALSE(m.SetFrameOfReferenceUID(DcsUniqueIdentifier(("1." + std::string(63, '1')).c_str())));
        EXPECT_FALSE(m.SetFrameOfReferenceUID(DcsUniqueIdentifier("1.2.abc")));
        EXPECT_FALSE(m.SetPositionReferenceIndicator(DcsLongString(std::string(65, 'p').c_str())));
        EXPECT_EQ(Describe(m), "UID=9.9 PRI=old");
        EXPECT_TRUE(m.SetPositionReferenceIndicator(DcsLongString("")));
        EXPECT_EQ(Describe(m), "UID=9.9 PRI=");
    }
}

}  // namespace frame_of_reference_module_test
