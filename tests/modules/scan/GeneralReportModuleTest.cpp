// GeneralReportModule: strict and lenient reads through the shared reader, writes,
// the type checks, comparison and release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanTestUtil.h"
#include "modules/GeneralReportModule.h"

namespace general_report_module_test {

using namespace ZORVA;
using namespace ScanTest;

namespace {

std::string Describe(const GeneralReportModule& m)
{
    return "IN=" + std::to_string(m.GetInstanceNumber()) + " DA=" + Text(m.GetContentDate()) +
           " TM=" + Text(m.GetContentTime());
}

GeneralReportModule Held()
{
    GeneralReportModule m;
    m.SetInstanceNumber(9);
    m.SetContentDateAndTime(DcsDate("19991231"), DcsTime("2359"));
    return m;
}

}  // namespace

TEST(GeneralReportModule, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> data;
        std::vector<std::string> errors;
        std::string strStrict;
        std::vector<std::string> lenientErrors;
        std::vector<std::string> lenientWarnings;
        std::string strLenient;
    };
    const std::vector<Attr> kReport = {{0x0020, 0x0013, "IS", {"12"}},
                                       {0x0008, 0x0023, "DA", {"20261213"}},
                                       {0x0008, 0x0033, "TM", {"101500.5"}}};
    const Case cases[] = {
        {"all three", kReport, {}, "IN=12 DA=20261213 TM=101500.5", {}, {}, "IN=12 DA=20261213 TM=101500.5"},
        {"none",
         {},
         {Err("Instance Number required attribute not found", "IS", 0x0020, 0x0013),
          Err("Content Date required attribute not found", "DA", 0x0008, 0x0023),
          Err("Content Time required attribute not found", "TM", 0x0008, 0x0033)},
         "IN=9 DA=19991231 TM=2359",
         {},
         {},
         "IN=9 DA=19991231 TM=2359"},
        {"an Instance Number without value",
         With({{0x0020, 0x0013, "IS", {}}}, {kReport[1], kReport[2]}),
         {Err("Instance Number required attribute must not be empty. Type 1 and 1C attributes must have non-NULL "
              "data.",
              "IS", 0x0020, 0x0013)},
         "IN=9 DA=20261213 TM=101500.5",
         {},
         {"Warning: Instance Number optional attribute has VM=0 [IS (0020, 0013)]"},
         "IN=9 DA=20261213 TM=101500.5"},
        {"a negative Instance Number", With({{0x0020, 0x0013, "IS", {"-5"}}}, {kReport[1], kReport[2]}), {},
         "IN=-5 DA=20261213 TM=101500.5", {}, {}, "IN=-5 DA=20261213 TM=101500.5"},
        {"invalid values are reported and not taken",
         {{0x0020, 0x0013, "IS", {"1x"}}, {0x0008, 0x0023, "DA", {"2026-12-13"}}, {0x0008, 0x0033, "TM", {"26"}}},
         {Err("Instance Number IsValid Failed", "IS", 0x0020, 0x0013),
          Err("Content Date IsValid Failed", "DA", 0x0008, 0x0023),
          Err("Content Time IsValid Failed", "TM", 0x0008, 0x0033)},
         "IN=9 DA=19991231 TM=2359",
         {Err("Instance Number IsValid Failed", "IS", 0x0020, 0x0013),
          Err("Content Date IsValid Failed", "DA", 0x0008, 0x0023),
          Err("Content Time IsValid Failed", "TM", 0x0008, 0x0033)},
         {},
         "IN=9 DA=19991231 TM=2359"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.data);
        GeneralReportModule strict = Held();
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.NumWarnings(), 0);
        EXPECT_EQ(Describe(strict), c.strStrict);

        GeneralReportModule lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Warnings(lenientLog), c.lenientWarnings);
        EXPECT_EQ(Describe(lenient), c.strLenient);
    }
}

TEST(GeneralReportModule, WriteValidateCompare)
{
    // Writing: all three always; a new module writes Instance Number "0".
    {
        GeneralReportModule fresh;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(fresh.GetAttributes(manager, log));
        EXPECT_EQ(Content(manager, 0x0020, 0x0013), "IS 0");
        EXPECT_EQ(Content(manager, 0x0008, 0x0023), "DA");
        EXPECT_EQ(Content(manager, 0x0008, 0x0033), "TM");
        EXPECT_EQ(Text(fresh.GetInstanceNumberAsString()), "0");

        GeneralReportModule held = Held();
        held.SetInstanceNumber(-2147483647 - 1);
        AttributeManager blocked;
        Fill(blocked, {{0x0020, 0x0013, "US", {"1"}}, {0x0008, 0x0033, "US", {"1"}}});
        ErrorLog blockedLog;
        EXPECT_FALSE(held.GetAttributes(blocked, blockedLog));
        EXPECT_EQ(Errors(blockedLog),
                  (std::vector<std::string>{
                      Err("General Report Module unable to get required attribute 'Instance Number'", "IS", 0x0020,
                          0x0013),
                      Err("SetAttributeValue failed to find or create Content Time", "TM", 0x0008, 0x0033)}));
        EXPECT_EQ(Content(blocked, 0x0008, 0x0023), "DA 19991231");
        AttributeManager plain;
        EXPECT_TRUE(held.GetAttributes(plain, blockedLog));
        EXPECT_EQ(Content(plain, 0x0020, 0x0013), "IS -2147483648");

        // An invalid date stored without a check is refused by the writer.
        GeneralReportModule invalid = Held();
        invalid.SetContentDateAndTime(DcsDate("2026-12-13"), DcsTime("2359"));
        AttributeManager target;
        ErrorLog invalidLog;
        EXPECT_FALSE(invalid.GetAttributes(target, invalidLog));
        EXPECT_EQ(Errors(invalidLog), (std::vector<std::string>{Err(
                                          "SetAttributeValue failed to find or create Content Date", "DA", 0x0008,
                                          0x0023)}));
    }
    // Validation: date and time as Type 1; the Instance Number is not examined.
    {
        GeneralReportModule fresh;
        fresh.SetInstanceNumber(-5);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_FALSE(fresh.IsValid(manager, log));
        EXPECT_EQ(Errors(log),
                  (std::vector<std::string>{
                      Err("Mandatory attribute(Type=1): Content Date is not valid. Value=", "DA", 0x0008,
                          0x0023),
                      Err("Mandatory attribute(Type=1): Content Time is not valid. Value=", "TM", 0x0008,
                          0x0033)}));
        GeneralReportModule invalid;
        invalid.SetContentDateAndTime(DcsDate("2026-13-01"), DcsTime("101500"));
        ErrorLog invalidLog;
        EXPECT_FALSE(invalid.IsValid(manager, invalidLog));
        EXPECT_EQ(Errors(invalidLog),
                  (std::vector<std::string>{Err("Mandatory attribute(Type=1): Content Date is not valid. Value=2026-13-01",
                                                "DA", 0x0008, 0x0023)}));
        ErrorLog heldLog;
        EXPECT_TRUE(Held().IsValid(manager, heldLog));
    }
    // Comparison and release.
    {
        GeneralReportModule a = Held(), b = Held();
        EXPECT_TRUE(a == b);
        b.SetInstanceNumber(10);
        EXPECT_TRUE(a != b);
        b = a;
        b.SetContentDateAndTime(DcsDate("19991231"), DcsTime("235900"));
        EXPECT_FALSE(a == b);
        GeneralReportModule c(a);
        EXPECT_TRUE(c == a);
        c.FreeMemory();
        EXPECT_EQ(Describe(c), "IN=0 DA= TM=");
        EXPECT_TRUE(c == GeneralReportModule());
    }
}

}  // namespace general_report_module_test
