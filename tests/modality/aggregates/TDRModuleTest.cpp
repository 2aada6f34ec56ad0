// TDRModule: the SOP Class UID rule and its message, the result rule (a member
// that fails, with or without a logged error, fails the operation), the release
// before a strict read, copy, assignment and comparison, GetValidatedAttributes.
#include <gtest/gtest.h>

#include "AggregateTestUtil.h"

using namespace AggregateTest;

namespace {

void Written(const TDRModule& tdr, AttributeManager& manager)
{
    TDRModule copy(tdr);
    ErrorLog log;
    copy.GetAttributes(manager, log);
}

}  // namespace

TEST(TDRModule, SopClassRule)
{
    struct Case {
        const char* pUID;
        bool bValid;
    };
    for (const Case& c : {Case{kTDR, true}, Case{kCT, false}, Case{kQR, false}}) {
        SCOPED_TRACE(c.pUID);
        TDRModule tdr = ValidTDR();
        tdr.GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(c.pUID));
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(tdr.GetAttributes(manager, log)) << Text(log.GetErrorLog());
        EXPECT_EQ(tdr.IsValid(manager, log), c.bValid) << Text(log.GetErrorLog());
        EXPECT_EQ(Contains(Errors(log), "UI (0008, 0016)") &&
                      Contains(Errors(log), "TDR SOP Class UID must be 1.2.840.10008.5.1.4.1.1.501.3"),
                  !c.bValid)
            << Text(log.GetErrorLog());

        // The read takes the UID from the manager; FreeMemory brings back the TDR one.
        TDRModule read;
        ErrorLog readLog;
        EXPECT_TRUE(read.SetAttributes(manager, readLog)) << Text(readLog.GetErrorLog());
        EXPECT_EQ(Text(read.GetSopCommonModule().GetSopClassUID()), c.pUID);
        // A copy equals its source, its SOP Class UID included; so does an assigned one.
        TDRModule copy(read);
        EXPECT_EQ(copy, read);
        EXPECT_EQ(Text(copy.GetSopCommonModule().GetSopClassUID()), c.pUID);
        TDRModule assigned;
        assigned = read;
        EXPECT_EQ(assigned, read);
        read.FreeMemory();
        EXPECT_EQ(Text(read.GetSopCommonModule().GetSopClassUID()), kTDR);
        EXPECT_EQ(read, TDRModule());

        AttributeManager validated;
        ErrorLog validatedLog;
        EXPECT_EQ(tdr.GetValidatedAttributes(validated, validatedLog), c.bValid);
        EXPECT_EQ(validated.HasAttribute(Tag(0x0008, 0x0018)), c.bValid);
    }
}

TEST(TDRModule, ReadResultTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> edit;
        bool bStrict;
        bool bLenient;
        const char* pError;
    };
    const Case cases[] = {
        {"valid", [](AttributeManager&) {}, true, true, nullptr},
        // The base part fails; the TDR part is read all the same.
        {"no Scan Instance UID", [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0020, 0x000D)); }, false, true,
         "(0020, 000D)"},
        // A member of the TDR part fails.
        {"no TDR Type", [](AttributeManager& m) { m.DeleteAttribute(Tag(0x4010, 0x1027)); }, false, true, "TDR Type"},
        {"no Content Date", [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0008, 0x0023)); }, false, true,
         "Content Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Written(ValidTDR(), manager);
        c.edit(manager);
        TDRModule strict;
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.bStrict) << Text(strictLog.GetErrorLog());
        if (c.pError) {
            EXPECT_TRUE(Contains(Errors(strictLog), c.pError)) << Text(strictLog.GetErrorLog());
        }
        // The TDR part runs even after the base part failed.
        EXPECT_EQ(strict.GetSeries(), ValidTDR().GetSeries());
        EXPECT_EQ(strict.GetFrameOfReference(), ValidTDR().GetFrameOfReference());
        TDRModule lenient;
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient) << Text(lenientLog.GetErrorLog());
    }
}

// A member that returns false without logging fails the read all the same: a
// threat detection report whose override returns false silently is not reachable
// from outside, so the rule is shown with an error logged by the TDR part alone
// (the base part succeeding).
TEST(TDRModule, ErrorOfTheTdrPartFailsTheOperation)
{
    TDRModule tdr = ValidTDR();
    tdr.GetThreatDetectionReport().FreeMemory();  // its write logs what it lacks
    AttributeManager manager;
    ErrorLog log;
    EXPECT_FALSE(tdr.GetAttributes(manager, log));
    EXPECT_GT(log.NumErrors(), 0);
    AttributeManager validated;
    ErrorLog validatedLog;
    EXPECT_FALSE(tdr.GetValidatedAttributes(validated, validatedLog));
    EXPECT_EQ(validated.GetNumberOfAttributes(true, AttributeManager::enumSelectAll), 0u);
}

TEST(TDRModule, StrictReadStartsReleasedAndComparison)
{
    AttributeManager manager;
    Written(ValidTDR(), manager);
    TDRModule tdr = ValidTDR();
    tdr.GetGeneralReport().SetInstanceNumber(99);
    tdr.AllocateItineraryModule();
    ErrorLog log;
    EXPECT_TRUE(tdr.SetAttributes(manager, log)) << Text(log.GetErrorLog());
    EXPECT_EQ(tdr.GetItineraryModule(), nullptr);
    EXPECT_EQ(tdr, ValidTDR());

    TDRModule other = ValidTDR();
    other.GetGeneralReport().SetInstanceNumber(99);
    EXPECT_NE(other, tdr);
    EXPECT_FALSE(other == tdr);
    TDRModule& self = other;
    other = self;
    EXPECT_EQ(other.GetGeneralReport().GetInstanceNumber(), 99);

    GeneralReportModule report;
    EXPECT_TRUE(other.GetGeneralReport(report));
    EXPECT_EQ(report, other.GetGeneralReport());
    EXPECT_TRUE(tdr.SetGeneralReport(report));
    EXPECT_EQ(tdr, other);
    EXPECT_TRUE(tdr.ReadAttributes(manager, log));
    EXPECT_EQ(tdr, ValidTDR());
}

// A new report writes its empty Alarm Decision Time as an attribute without VR text
// and without values; managers that hold it still compare by their contents.
TEST(TDRModule, WrittenManagersCompareByContents)
{
    AttributeManager first;
    AttributeManager second;
    ErrorLog log;
    TDRModule().GetAttributes(first, log);
    TDRModule().GetAttributes(second, log);
    AttributeString* pAlarmTime = nullptr;
    ASSERT_TRUE(first.FindAttribute(Tag(0x4010, 0x102B), pAlarmTime, false));
    EXPECT_TRUE(pAlarmTime->GetVR().IsEmpty());
    EXPECT_EQ(pAlarmTime->GetNumberOfValues(), 0u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
    AttributeManager copy(first);
    EXPECT_TRUE(copy == first);

    TDRModule changed;
    changed.GetGeneralReport().SetInstanceNumber(99);
    AttributeManager third;
    changed.GetAttributes(third, log);
    EXPECT_FALSE(third == first);
    EXPECT_TRUE(third != first);
}
