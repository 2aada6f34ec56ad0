// ScanCommon: the TIP rules as one table (what the object holds, the TIP image module
// given to Write, what Write reports and leaves in the modules, what Read then gives
// back), the test article type that follows the series module and is never copied,
// and the moves between a ScanCommon and a TIP image module.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UserObjectTestUtil.h"
#include "userapi/ScanCommon.h"

using namespace ZORVA;
using namespace UserTest;

namespace scan_common_test {

std::string ShowTIP(const ScanCommon& scan)
{
    DcsString date;
    scan.GetTIPLibraryDate().Get(date);
    return std::string(scan.IsTIPTypeFTI() ? "FTI" : scan.IsTIPTypeCTI() ? "CTI" : scan.HasTIP() ? "?" : "none") +
           "|" + (scan.HasTIPLibraryName() ? Text(scan.GetTIPLibraryName()) : "-") + "|" +
           (scan.HasTIPImageIdentifier() ? Text(scan.GetTIPImageIdentifier()) : "-") + "|" +
           (scan.HasTIPLibraryDate() ? Text(date) : "-");
}

std::string ShowModule(const TipImage& tip)
{
    DcsString date;
    tip.GetLibraryDate().Get(date);
    return std::to_string(static_cast<int>(tip.GetImageType())) + "|" +
           (tip.HasLibraryName() ? Text(tip.GetLibraryName()) : "-") + "|" +
           (tip.HasImageIdentifier() ? Text(tip.GetImageIdentifier()) : "-") + "|" +
           (tip.HasLibraryDate() ? Text(date) : "-");
}

const DcsDateTime kLibraryDate(DcsDate("20240105"), DcsTime("101500"));

struct TipRow {
    const char* pName;
    std::function<void(ScanCommon&)> set;
    bool bModule;                       // Write is given a TIP image module
    std::vector<std::string> errors;    // Write's
    std::string strModule;              // the TIP image module after Write
    std::string strBack;                // a new ScanCommon after Read from that module (or none)
};

std::vector<TipRow> TipRows()
{
    auto fti = [](ScanCommon& s) {
        s.SetTIPTypeFTI();
        s.SetTIPLibraryName(DcsShortText("Library A"));
        s.SetTIPLibraryDate(kLibraryDate);
    };
    return {
        {"no TIP, no module", [](ScanCommon&) {}, false, {}, "", "none|-|-|-"},
        {"no TIP, a module", [](ScanCommon&) {}, true,
         {"Error: ScanCommon::Write - Param ptip should not be allocated"}, "0|-|-|-", "none|-|-|-"},
        {"values without a type, a module",
         [](ScanCommon& s) { s.SetTIPLibraryName(DcsShortText("Library A")); }, true,
         {"Error: ScanCommon::Write - Param ptip should not be allocated"}, "0|-|-|-", "none|-|-|-"},
        {"FTI, no module", fti, false, {"Error: ScanCommon::Write - Param ptip should be allocated"}, "",
         "none|-|-|-"},
        {"FTI, a module", fti, true, {}, "1|Library A|-|20240105101500", "FTI|Library A|-|20240105101500"},
        {"CTI with all three",
         [](ScanCommon& s) {
             s.SetTIPTypeCTI();
             s.SetTIPLibraryName(DcsShortText("Library B"));
             s.SetTIPImageIdentifier(DcsShortText("IMG-4"));
             s.SetTIPLibraryDate(kLibraryDate);
         },
         true, {}, "2|Library B|IMG-4|20240105101500", "CTI|Library B|IMG-4|20240105101500"},
        {"FTI, values deleted",
         [fti](ScanCommon& s) {
             fti(s);
             s.DeleteTIPLibraryName();
             s.DeleteTIPLibraryDate();
         },
         true, {}, "1|-|-|-", "FTI|-|-|-"},
        {"type deleted", [fti](ScanCommon& s) {
             fti(s);
             s.DeleteTIPType();
         },
         false, {}, "", "none|-|-|-"},
    };
}

}  // namespace scan_common_test

using namespace scan_common_test;

TEST(ScanCommon, TheTIPRules)
{
    for (const TipRow& row : TipRows()) {
        SCOPED_TRACE(row.pName);
        ScanCommon scan;
        row.set(scan);
        TipImage tip;
        GeneralSeriesModule series;
        ErrorLog log;
        EXPECT_EQ(scan.Write(row.bModule ? &tip : nullptr, series, log), row.errors.empty());
        EXPECT_EQ(Errors(log), row.errors);
        if (row.bModule) {
            EXPECT_EQ(ShowModule(tip), row.strModule);
        }
        // Read: the TIP data of the module, or none at all without one.
        ScanCommon back;
        back.SetTIPTypeCTI();
        back.SetTIPImageIdentifier(DcsShortText("OLD"));
        ErrorLog readLog;
        EXPECT_TRUE(back.Read(row.bModule ? &tip : nullptr, series, readLog));
        EXPECT_EQ(readLog.NumErrors(), 0);
        EXPECT_EQ(ShowTIP(back), row.strBack);
    }
}

TEST(ScanCommon, NewObjectsAndTheTIPValues)
{
    ScanCommon scan;
    EXPECT_FALSE(scan.HasTIP());
    EXPECT_FALSE(scan.IsTIPTypeFTI());
    EXPECT_FALSE(scan.IsTIPTypeCTI());
    EXPECT_EQ(scan.GetTestArticleType(), GeneralSeriesModule::enumUnknownTestArticleType);
    EXPECT_FALSE(scan.HasTestArticleType());
    EXPECT_EQ(ShowTIP(scan), "none|-|-|-");
    EXPECT_EQ(Text(scan.GetTIPLibraryName()), "");
    DcsString date;
    scan.GetTIPLibraryDate().Get(date);
    EXPECT_EQ(Text(date), "");

    // The values do not touch the type, nor the type the values.
    EXPECT_TRUE(scan.SetTIPImageIdentifier(DcsShortText("IMG-1")));
    EXPECT_FALSE(scan.HasTIP());
    scan.SetTIPTypeCTI();
    scan.DeleteTIPType();
    EXPECT_TRUE(scan.HasTIPImageIdentifier());

    // FreeMemory clears the TIP data and keeps the test article type.
    scan.SetTIPTypeFTI();
    scan.SetTestArticleType(GeneralSeriesModule::enumOTK);
    scan.FreeMemory();
    EXPECT_EQ(ShowTIP(scan), "none|-|-|-");
    EXPECT_EQ(scan.GetTestArticleType(), GeneralSeriesModule::enumOTK);
    scan.DeleteTestArticleType();
    EXPECT_EQ(scan.GetTestArticleType(), GeneralSeriesModule::enumUnknownTestArticleType);
    EXPECT_FALSE(scan.HasTestArticleType());
}

TEST(ScanCommon, TheTestArticleTypeFollowsTheSeriesAndIsNotCopied)
{
    ScanCommon scan;
    scan.SetTestArticleType(GeneralSeriesModule::enumCTIQ);
    GeneralSeriesModule series;
    ErrorLog log;
    EXPECT_TRUE(scan.Write(nullptr, series, log));
    EXPECT_EQ(Text(series.GetTestArticleTypeAsString()), "CTIQ");

    // Stored unchecked; the series refuses a value outside 1 to 6 and keeps its own,
    // and Write still succeeds.
    scan.SetTestArticleType(static_cast<GeneralSeriesModule::TEST_ARTICLE_TYPE>(9));
    EXPECT_EQ(static_cast<int>(scan.GetTestArticleType()), 9);
    EXPECT_TRUE(scan.Write(nullptr, series, log));
    EXPECT_EQ(Text(series.GetTestArticleTypeAsString()), "CTIQ");

    // Absent here: deleted there; and Read follows the series.
    scan.DeleteTestArticleType();
    EXPECT_TRUE(scan.Write(nullptr, series, log));
    EXPECT_FALSE(series.HasTestArticleType());
    ScanCommon read;
    read.SetTestArticleType(GeneralSeriesModule::enumGIQ);
    EXPECT_TRUE(read.Read(nullptr, series, log));
    EXPECT_FALSE(read.HasTestArticleType());
    series.SetTestArticleType(GeneralSeriesModule::enumNIST_FAT);
    EXPECT_TRUE(read.Read(nullptr, series, log));
    EXPECT_EQ(read.GetTestArticleType(), GeneralSeriesModule::enumNIST_FAT);

    // Copies and comparison leave the test article type out.
    ScanCommon copy(read);
    EXPECT_FALSE(copy.HasTestArticleType());
    ScanCommon assigned;
    assigned.SetTestArticleType(GeneralSeriesModule::enumOTK);
    assigned.SetTIPTypeFTI();
    assigned = read;
    EXPECT_EQ(assigned.GetTestArticleType(), GeneralSeriesModule::enumOTK);
    EXPECT_FALSE(assigned.HasTIP());
    EXPECT_TRUE(assigned == read);
    EXPECT_FALSE(assigned != read);
    EXPECT_EQ(log.NumErrors(), 0);
}

TEST(ScanCommon, CopiesAndComparisonCoverTheTIPData)
{
    ScanCommon a;
    a.SetTIPTypeCTI();
    a.SetTIPLibraryName(DcsShortText("Library A"));
    a.SetTIPLibraryDate(kLibraryDate);
    const ScanCommon copy(a);
    EXPECT_TRUE(copy == a);
    EXPECT_EQ(ShowTIP(copy), "CTI|Library A|-|20240105101500");

    struct Difference {
        const char* pName;
        std::function<void(ScanCommon&)> change;
    };
    const std::vector<Difference> differences = {
        {"type", [](ScanCommon& s) { s.SetTIPTypeFTI(); }},
        {"name deleted", [](ScanCommon& s) { s.DeleteTIPLibraryName(); }},
        {"name changed", [](ScanCommon& s) { s.SetTIPLibraryName(DcsShortText("Library Z")); }},
        {"identifier added", [](ScanCommon& s) { s.SetTIPImageIdentifier(DcsShortText("IMG")); }},
        {"date changed",
         [](ScanCommon& s) { s.SetTIPLibraryDate(DcsDateTime(DcsDate("20240106"), DcsTime("101500"))); }},
    };
    for (const Difference& d : differences) {
        SCOPED_TRACE(d.pName);
        ScanCommon b(a);
        d.change(b);
        EXPECT_FALSE(b == a);
        EXPECT_TRUE(b != a);
        b = a;
        EXPECT_TRUE(b == a);
    }
    // A deleted value's old text does not count.
    ScanCommon c(a), d(a);
    c.DeleteTIPImageIdentifier();
    d.SetTIPImageIdentifier(DcsShortText("X"));
    d.DeleteTIPImageIdentifier();
    EXPECT_TRUE(c == d);
}

TEST(ScanCommon, TIPDataMovesToAndFromATIPImageModule)
{
    TipImage tip;
    tip.SetImageType(TipImage::enumCTI);
    tip.SetImageIdentifier(DcsShortText("IMG-9"));
    ScanCommon scan;
    scan.SetTIPLibraryName(DcsShortText("Kept"));
    EXPECT_TRUE(scan.SetTIP(&tip));
    // Values the module lacks stay as they were.
    EXPECT_EQ(ShowTIP(scan), "CTI|Kept|IMG-9|-");
    EXPECT_TRUE(scan.SetTIP(nullptr));
    EXPECT_EQ(ShowTIP(scan), "none|Kept|IMG-9|-");

    TipImage out;
    out.SetImageType(TipImage::enumFTI);
    EXPECT_TRUE(scan.GetTIP(out));
    EXPECT_EQ(ShowModule(out), "0|Kept|IMG-9|-");
}
