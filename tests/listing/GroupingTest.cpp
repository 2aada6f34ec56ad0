// Placing files in the listing: where each file goes at every level, which values an
// entry takes from its first file, and refusals, which leave the hierarchy as it was
// and, at the listing level, name their reason in the file's log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListingTestUtil.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeString.h"
#include "listing/DicosFileListing.h"

using namespace ZORVA;
using namespace ListingTest;

namespace GroupingTest {

std::vector<std::string> InstanceUIDs(const DicosFileListing::Series& series)
{
    std::vector<std::string> uids;
    for (std::uint32_t i = 0; i < series.GetNumberOfInstances(); ++i)
        uids.push_back(Text(series[i].GetUID()) + "/" + Text(series[i].GetSopClassUID()).substr(24));
    return uids;
}

}  // namespace GroupingTest

TEST(ListingGrouping, FilesOfOneInstanceClassAndSeries)
{
    DicosFileListing listing;
    ErrorLog log;
    Ids ids;
    Ids otherInstance = ids;
    otherInstance.instance = "1.2.3.1.1.2";
    Ids otherClass = ids;  // the same SOP Instance UID under another class
    otherClass.sopClass = Uid501(".1.1");
    Ids thirdClass = ids;
    thirdClass.sopClass = Uid501(".10.1");
    thirdClass.instance = "5";
    EXPECT_TRUE(ListingTest::Place(listing, "/d/b.dcs", Header(ids), log));
    EXPECT_TRUE(ListingTest::Place(listing, "/d/a.dcs", Header(ids), log));
    EXPECT_TRUE(ListingTest::Place(listing, "/d/a.dcs", Header(ids), log));  // accepted, held once
    EXPECT_TRUE(ListingTest::Place(listing, "/d/c.dcs", Header(otherInstance), log));
    EXPECT_TRUE(ListingTest::Place(listing, "/d/d.dcs", Header(otherClass), log));
    EXPECT_TRUE(ListingTest::Place(listing, "/d/e.dcs", Header(thirdClass), log));
    EXPECT_TRUE(ListingTest::Place(listing, "/d/f.dcs", Header(otherInstance), log));
    EXPECT_EQ(log.NumErrors(), 0) << ErrorText(log);

    ASSERT_EQ(listing.GetNumberOfObjectsOfInspection(), 1u);
    ASSERT_EQ(listing[0].GetNumberOfScans(), 1u);
    ASSERT_EQ(listing[0][0].GetNumberOfSeries(), 1u);
    const DicosFileListing::Series& series = listing[0][0][0];
    // Class groups by UID text (".1" < ".1.1" < ".10.1"), instances in creation order.
    EXPECT_EQ(GroupingTest::InstanceUIDs(series),
              (std::vector<std::string>{"1.2.3.1.1.1/501.1", "1.2.3.1.1.2/501.1", "1.2.3.1.1.1/501.1.1",
                                        "5/501.10.1"}));
    EXPECT_EQ(series[0].GetNumberOfFilenames(), 2u);
    EXPECT_EQ(series[0][0].GetFullPath(), "/d/a.dcs");
    EXPECT_EQ(series[1].GetNumberOfFilenames(), 2u);
    EXPECT_EQ(listing.GetNumberOfFiles(), 6u);
    EXPECT_EQ(Paths(listing), (std::vector<std::string>{"/d/a.dcs", "/d/b.dcs", "/d/c.dcs", "/d/f.dcs", "/d/d.dcs",
                                                        "/d/e.dcs"}));
}

TEST(ListingGrouping, EachLevelTakesItsValuesFromItsFirstFile)
{
    DicosFileListing listing;
    ErrorLog log;
    Ids ids;
    EXPECT_TRUE(ListingTest::Place(listing, "/d/1.dcs", Header(ids), log));
    // A later file of the same entries with other descriptions, dates and type.
    std::vector<Elem> later = Header(ids);
    later = With(later, {0x0008, 0x1030, "LO", {"another scan text"}});
    later = With(later, {0x0008, 0x103E, "LO", {"another series text"}});
    later = With(later, {0x0008, 0x0021, "DA", {"20200101"}});
    later = With(later, {0x0020, 0x0010, "SH", {"OTHER"}});
    later = With(later, {0x4010, 0x1042, "CS", {"PERSON"}});
    later = With(later, {0x0008, 0x0008, "CS", {"DERIVED", "SECONDARY"}});
    EXPECT_TRUE(ListingTest::Place(listing, "/d/2.dcs", later, log));
    EXPECT_EQ(log.NumErrors(), 0) << ErrorText(log);
    const DicosFileListing::ObjectOfInspection& ooi = listing[0];
    EXPECT_EQ(Text(ooi.GetType()), "BAGGAGE");
    EXPECT_EQ(Text(ooi[0].GetID()), "SCAN-7");
    EXPECT_EQ(Text(ooi[0].GetDescription()), "scan of 1.2.3.1");
    EXPECT_EQ(Text(ooi[0][0].GetDescription()), "series of 1.2.3.1.1");
    EXPECT_EQ(Text(ooi[0][0].GetDate()), "2024-3-6");
    EXPECT_EQ(Text(ooi[0][0][0].GetImageType()), "PRIMARY");
    EXPECT_EQ(ooi[0][0][0].GetNumberOfFilenames(), 2u);

    // Descriptions are optional: an entry without one has an empty value.
    DicosFileListing bare;
    Ids other;
    other.ooi = "OOI-2";
    EXPECT_TRUE(ListingTest::Place(bare, "/d/3.dcs", Without(Without(Header(other), 0x0008, 0x1030), 0x0008, 0x103E),
                                    log));
    EXPECT_TRUE(bare[0][0].GetDescription().IsEmpty());
    EXPECT_TRUE(bare[0][0][0].GetDescription().IsEmpty());
}

// A file lacking one attribute, alone in a new listing, and as the second file of
// entries that already exist: refused when the attribute decides where the file goes
// or gives a new entry its values, with the listing unchanged and the reason logged.
TEST(ListingGrouping, RefusedFilesLeaveNothingBehindAndSayWhy)
{
    struct Case {
        std::uint16_t nGroup, nElement;
        std::string strError;     // the first error line of a file alone in a new listing
        bool bSecondAccepted;     // the same file after a complete one of the same entries
    };
    const std::vector<Case> cases = {
        {0x0010, 0x0020, "Error: Unable to find Object of Inspection(OOI) ID (0x0010,0x0020)", false},
        {0x4010, 0x1042, "Error: Unable to find Object of Inspection(OOI) Type (0x4010,0x1042)", true},
        {0x0020, 0x000D, "Scan Instance UID is missing or has no value", false},
        {0x0020, 0x0010, "Scan ID is missing or has no value", true},
        {0x0008, 0x0020, "Scan Date is missing or is not a single date", true},
        {0x0008, 0x0030, "Scan Time is missing or is not a time", true},
        {0x0020, 0x000E, "Series Instance UID is missing or has no value", false},
        {0x0008, 0x0021, "Series Date is missing or is not a single date", true},
        {0x0008, 0x0031, "Series Time is missing or is not a time", true},
        {0x0008, 0x0016, "SOP Class UID is missing or has no value", false},
        {0x0008, 0x0018, "SOP Instance UID is missing or has no value", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strError);
        const std::vector<Elem> lacking = Without(Header(Ids()), c.nGroup, c.nElement);
        DicosFileListing listing;
        ErrorLog log;
        EXPECT_FALSE(ListingTest::Place(listing, "/d/lacking.dcs", lacking, log));
        EXPECT_EQ(listing, DicosFileListing());
        EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
        ASSERT_GE(log.NumErrors(), 1);
        EXPECT_NE(Text(log.GetError(0)).find(c.strError), std::string::npos) << Text(log.GetError(0));

        ErrorLog first;
        ASSERT_TRUE(ListingTest::Place(listing, "/d/complete.dcs", Header(Ids()), first)) << ErrorText(first);
        const DicosFileListing before(listing);
        ErrorLog second;
        EXPECT_EQ(ListingTest::Place(listing, "/d/lacking.dcs", lacking, second), c.bSecondAccepted);
        if (c.bSecondAccepted) {
            EXPECT_EQ(listing.GetNumberOfFiles(), 2u);
            EXPECT_EQ(second.NumErrors(), 0);
        } else {
            EXPECT_EQ(listing, before);
            EXPECT_GE(second.NumErrors(), 1);
        }
    }
}

TEST(ListingGrouping, EmptyOrWideKeysAndOtherRefusals)
{
    // An empty OOI ID is refused with the reader's message; an empty Scan Instance UID
    // is a value like any other.
    DicosFileListing listing;
    ErrorLog log;
    EXPECT_FALSE(ListingTest::Place(listing, "/d/1.dcs", With(Header(Ids()), {0x0010, 0x0020, "LO", {""}}), log));
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_EQ(Text(log.GetError(0)), "Error: Unable to get mandatory attribute Object of Inspection(OOI) ID. String "
                                     "cannot have 0 length. Strings Found=1");
    EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
    Ids emptyScan;
    emptyScan.scan = "";
    EXPECT_TRUE(ListingTest::Place(listing, "/d/2.dcs", Header(emptyScan), log));
    EXPECT_TRUE(listing[0][0].GetUID().IsEmpty());

    // A Scan Instance UID held as wide text cannot be a key.
    AttributeManager manager;
    FillManager(manager, Without(Header(Ids()), 0x0020, 0x000D));
    AttributeString wide;
    wide.SetTag(Tag(0x0020, 0x000D));
    wide.SetValue(DcsString(L"1.2.3.9"), AttributeString::enumUI);
    ASSERT_TRUE(manager.AddAttribute(wide));
    DicosFileListing::ObjectOfInspection ooi;
    EXPECT_FALSE(ooi.AddFile(Filename("/d/w.dcs"), manager));
    EXPECT_EQ(ooi, DicosFileListing::ObjectOfInspection());
    ErrorLog wideLog;
    EXPECT_FALSE(listing.AddFile(Filename("/d/w.dcs"), manager, wideLog));
    ASSERT_EQ(wideLog.NumErrors(), 1);
    EXPECT_NE(Text(wideLog.GetError(0)).find("wide text"), std::string::npos);
}

TEST(ListingGrouping, LevelsOnTheirOwn)
{
    Ids ids;
    Ids otherScan = ids;
    otherScan.scan = "1.2.3.2";
    Ids otherOOI = ids;
    otherOOI.ooi = "OOI-9";
    Ids otherSeries = ids;
    otherSeries.series = "1.2.3.1.2";

    // An object of inspection refuses another OOI ID and takes a new scan.
    DicosFileListing::ObjectOfInspection ooi;
    ASSERT_TRUE(ListingTest::AddTo(ooi, "/d/1.dcs", Header(ids)));
    DicosFileListing::ObjectOfInspection before = ooi;
    EXPECT_FALSE(ListingTest::AddTo(ooi, "/d/2.dcs", Header(otherOOI)));
    EXPECT_EQ(ooi, before);
    EXPECT_TRUE(ListingTest::AddTo(ooi, "/d/3.dcs", Header(otherScan)));
    ASSERT_EQ(ooi.GetNumberOfScans(), 2u);
    EXPECT_EQ(Text(ooi[1].GetUID()), "1.2.3.2");
    EXPECT_EQ(ooi[1].GetNumberOfSeries(), 1u);
    EXPECT_EQ(ooi[1][0].GetNumberOfInstances(), 1u);
    EXPECT_EQ(ooi[1][0][0].GetNumberOfFilenames(), 1u);

    // A scan refuses another Scan Instance UID and takes a new series.
    DicosFileListing::Scan scan;
    ASSERT_TRUE(ListingTest::AddTo(scan, "/d/1.dcs", Header(ids)));
    DicosFileListing::Scan scanBefore = scan;
    EXPECT_FALSE(ListingTest::AddTo(scan, "/d/2.dcs", Header(otherScan)));
    EXPECT_EQ(scan, scanBefore);
    EXPECT_TRUE(ListingTest::AddTo(scan, "/d/3.dcs", Header(otherSeries)));
    EXPECT_EQ(scan.GetNumberOfSeries(), 2u);
    EXPECT_EQ(scan.GetNumberOfFiles(), 2u);

    // An empty series refuses a file without Series Time and stays empty.
    DicosFileListing::Series series;
    EXPECT_FALSE(ListingTest::AddTo(series, "/d/1.dcs", Without(Header(ids), 0x0008, 0x0031)));
    EXPECT_EQ(series, DicosFileListing::Series());
    EXPECT_TRUE(ListingTest::AddTo(series, "/d/1.dcs", Header(ids)));
    EXPECT_FALSE(ListingTest::AddTo(series, "/d/2.dcs", Header(otherSeries)));
    EXPECT_FALSE(ListingTest::AddTo(series, "/d/2.dcs", Without(Header(ids), 0x0008, 0x0018)));
    EXPECT_EQ(series.GetNumberOfInstances(), 1u);

    // A SOP instance refuses another SOP Instance UID or SOP class.
    DicosFileListing::SopInstance instance;
    EXPECT_FALSE(ListingTest::AddTo(instance, "/d/1.dcs", Without(Header(ids), 0x0008, 0x0016)));
    EXPECT_EQ(instance, DicosFileListing::SopInstance());
    EXPECT_TRUE(ListingTest::AddTo(instance, "/d/1.dcs", Header(ids)));
    Ids otherInstance = ids;
    otherInstance.instance = "7";
    Ids otherClass = ids;
    otherClass.sopClass = Uid501(".7.1");
    EXPECT_FALSE(ListingTest::AddTo(instance, "/d/2.dcs", Header(otherInstance)));
    EXPECT_FALSE(ListingTest::AddTo(instance, "/d/2.dcs", Header(otherClass)));
    EXPECT_TRUE(ListingTest::AddTo(instance, "/d/2.dcs", Header(ids)));
    EXPECT_EQ(instance.GetNumberOfFilenames(), 2u);
}

TEST(ListingGrouping, AnInstanceChangedThroughItsReferenceIsFoundByItsNewValues)
{
    DicosFileListing::Series series;
    Ids first;
    Ids second = first;
    second.instance = "1.2.3.1.1.2";
    ASSERT_TRUE(ListingTest::AddTo(series, "/d/1.dcs", Header(first)));
    // Emptied and refilled with the second instance's file through the reference.
    series[0].FreeMemory();
    ASSERT_TRUE(ListingTest::AddTo(series[0], "/d/2.dcs", Header(second)));
    EXPECT_TRUE(ListingTest::AddTo(series, "/d/3.dcs", Header(second)));
    EXPECT_TRUE(ListingTest::AddTo(series, "/d/4.dcs", Header(first)));
    ASSERT_EQ(series.GetNumberOfInstances(), 2u);
    EXPECT_EQ(series[0].GetNumberOfFilenames(), 2u);
    EXPECT_EQ(Text(series[0].GetUID()), "1.2.3.1.1.2");
    EXPECT_EQ(Text(series[1].GetUID()), "1.2.3.1.1.1");
}
