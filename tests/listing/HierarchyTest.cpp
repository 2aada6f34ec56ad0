// The listing hierarchy: counts, indexed access, exports, SOP class tests, copies,
// comparison, emptying and the cancel flag, on listings built from in-memory headers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ListingTestUtil.h"
#include "attributes/AttributeManager.h"
#include "listing/DicosFileListing.h"

using namespace ZORVA;
using namespace ListingTest;

namespace HierarchyTest {

// One SOP instance held by three files.
DicosFileListing ThreeFilesOneInstance()
{
    DicosFileListing listing;
    const std::vector<Elem> header = Header(Ids());
    ListingTest::Add(listing, "/data/c.dcs", header);
    ListingTest::Add(listing, "/data/a.dcs", header);
    ListingTest::Add(listing, "/data/b.dcs", header);
    return listing;
}

}  // namespace HierarchyTest

TEST(ListingHierarchy, NewListingIsEmptyAndEqualToAnother)
{
    DicosFileListing listing;
    EXPECT_EQ(listing.GetNumberOfFiles(), 0u);
    EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 0u);
    Array1D<DicosFileListing::ObjectOfInspection> oois(2);
    EXPECT_TRUE(listing.GetObjectsOfInspection(oois));
    EXPECT_EQ(oois.GetSize(), 0u);
    EXPECT_TRUE(listing == DicosFileListing());
    EXPECT_FALSE(listing != DicosFileListing());
    EXPECT_FALSE(listing.IsCanceled());
}

TEST(ListingHierarchy, SopInstanceWithoutFiles)
{
    DicosFileListing::SopInstance instance;
    Array1D<Filename> files(3);
    EXPECT_FALSE(instance.GetFilenames(files));
    EXPECT_EQ(files.GetSize(), 0u);
    EXPECT_FALSE(instance.HasFile(Filename("/data/a.dcs")));
    EXPECT_EQ(Text(instance.GetImageType()), "");
    EXPECT_EQ(instance.GetNumberOfFilenames(), 0u);
}

TEST(ListingHierarchy, CountsInstancesPerLevelAndFilesInTheListing)
{
    const DicosFileListing listing = HierarchyTest::ThreeFilesOneInstance();
    ASSERT_EQ(listing.GetNumberOfObjectsOfInspection(), 1u);
    const DicosFileListing::ObjectOfInspection& ooi = listing[0];
    const DicosFileListing::Scan& scan = ooi[0];
    const DicosFileListing::Series& series = scan[0];
    EXPECT_EQ(series.GetNumberOfInstances(), 1u);
    EXPECT_EQ(scan.GetNumberOfFiles(), 1u);
    EXPECT_EQ(ooi.GetNumberOfFiles(), 1u);
    EXPECT_EQ(listing.GetNumberOfFiles(), 3u);
    // The files by path, whatever the order they came in.
    const DicosFileListing::SopInstance& instance = series[0];
    ASSERT_EQ(instance.GetNumberOfFilenames(), 3u);
    EXPECT_EQ(instance[0].GetFullPath(), "/data/a.dcs");
    EXPECT_EQ(instance[2].GetFullPath(), "/data/c.dcs");
    Array1D<Filename> files;
    EXPECT_TRUE(instance.GetFilenames(files));
    ASSERT_EQ(files.GetSize(), 3u);
    EXPECT_EQ(files[1].GetFullPath(), "/data/b.dcs");
    EXPECT_TRUE(instance.HasFile(Filename("/data/b.dcs")));
    EXPECT_FALSE(instance.HasFile(Filename("/data/B.dcs")));
}

TEST(ListingHierarchy, IndexAtOrBeyondTheCountThrows)
{
    DicosFileListing listing = HierarchyTest::ThreeFilesOneInstance();
    DicosFileListing::ObjectOfInspection ooi = listing[0];
    DicosFileListing::Scan& scan = ooi[0];
    DicosFileListing::Series& series = scan[0];
    const DicosFileListing::Series& constSeries = series;
    DicosFileListing::SopInstance& instance = series[0];
    EXPECT_THROW(listing[1], std::out_of_range);
    EXPECT_THROW(ooi[1], std::out_of_range);
    EXPECT_THROW(scan[1], std::out_of_range);
    EXPECT_THROW(series[1], std::out_of_range);
    EXPECT_THROW(constSeries[1], std::out_of_range);
    EXPECT_THROW(instance[3], std::out_of_range);
    EXPECT_THROW(DicosFileListing::Series()[0], std::out_of_range);
}

TEST(ListingHierarchy, SeriesIndexRunsOverTheClassGroupsInOrder)
{
    DicosFileListing listing;
    // Class .2.2 is added first but its group comes after .2.1's.
    Ids processing;
    processing.sopClass = Uid501(".2.2");
    processing.instance = "9.1";
    Ids presentation = processing;
    presentation.sopClass = Uid501(".2.1");
    presentation.instance = "9.2";
    Ids second = processing;
    second.instance = "9.3";
    ListingTest::Add(listing, "/d/1.dcs", Header(processing));
    ListingTest::Add(listing, "/d/2.dcs", Header(presentation));
    ListingTest::Add(listing, "/d/3.dcs", Header(second));
    const DicosFileListing::Series& series = listing[0][0][0];
    ASSERT_EQ(series.GetNumberOfInstances(), 3u);
    EXPECT_EQ(Text(series[0].GetUID()), "9.2");
    EXPECT_EQ(Text(series[1].GetUID()), "9.1");
    EXPECT_EQ(Text(series[2].GetUID()), "9.3");
    Array1D<DicosFileListing::SopInstance> instances;
    EXPECT_TRUE(series.GetInstances(instances));
    ASSERT_EQ(instances.GetSize(), 3u);
    EXPECT_EQ(instances[1], series[1]);
    EXPECT_TRUE(series.HasDX());
}

TEST(ListingHierarchy, SopClassTestsOfInstancesAndSeries)
{
    struct Case {
        std::string strClass;
        // IsCT, IsDX, IsAIT2D, IsAIT3D, IsQR, IsTDR of the instance; Has* of its series
        // the same for the base classes, false for the CT and AIT branches .7.x to .10.x,
        // which have no modality name either.
        bool bCT, bDX, bAIT2D, bAIT3D, bQR, bTDR;
        std::string strModality;
        bool bBranch = false;
    };
    const std::vector<Case> cases = {
        {Uid501(".1"), true, false, false, false, false, false, "CT"},
        {Uid501(".1.3"), true, false, false, false, false, false, "CT"},
        {Uid501(".7.1"), true, false, false, false, false, false, "", true},
        {Uid501(".8.4"), true, false, false, false, false, false, "", true},
        {Uid501(".2.1"), false, true, false, false, false, false, "DX (Presentation)"},
        {Uid501(".2.2.3"), false, true, false, false, false, false, "DX (Processing)"},
        {Uid501(".4"), false, false, true, false, false, false, "AIT2D"},
        {Uid501(".9.1"), false, false, true, false, false, false, "", true},
        {Uid501(".5.2"), false, false, false, true, false, false, "AIT3D"},
        {Uid501(".10.3"), false, false, false, true, false, false, "", true},
        {Uid501(".6"), false, false, false, false, true, false, "QR"},
        {Uid501(".3"), false, false, false, false, false, true, "TDR"},
        {Uid501(".1.7"), false, false, false, false, false, false, ""},
        {"1.2.840.10008.1.1", false, false, false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strClass);
        DicosFileListing listing;
        Ids ids;
        ids.sopClass = c.strClass;
        ListingTest::Add(listing, "/d/x.dcs", Header(ids));
        ASSERT_EQ(listing.GetNumberOfFiles(), 1u);
        const DicosFileListing::Series& series = listing[0][0][0];
        const DicosFileListing::SopInstance& instance = series[0];
        const DcsString uid(c.strClass.c_str());
        EXPECT_EQ(instance.IsCT(), c.bCT);
        EXPECT_EQ(instance.IsDX(), c.bDX);
        EXPECT_EQ(instance.IsAIT2D(), c.bAIT2D);
        EXPECT_EQ(instance.IsAIT3D(), c.bAIT3D);
        EXPECT_EQ(instance.IsQR(), c.bQR);
        EXPECT_EQ(instance.IsTDR(), c.bTDR);
        EXPECT_EQ(IsCT(uid), c.bCT);
        EXPECT_EQ(IsDX(uid), c.bDX);
        EXPECT_EQ(IsAIT2D(uid), c.bAIT2D);
        EXPECT_EQ(IsAIT3D(uid), c.bAIT3D);
        EXPECT_EQ(IsQR(uid), c.bQR);
        EXPECT_EQ(IsTDR(uid), c.bTDR);
        EXPECT_EQ(series.HasCT(), c.bCT && !c.bBranch);
        EXPECT_EQ(series.HasDX(), c.bDX);
        EXPECT_EQ(series.HasAIT2D(), c.bAIT2D && !c.bBranch);
        EXPECT_EQ(series.HasAIT3D(), c.bAIT3D && !c.bBranch);
        EXPECT_EQ(series.HasQR(), c.bQR);
        EXPECT_EQ(series.HasTDR(), c.bTDR);
        EXPECT_EQ(Text(series.GetModality()), c.strModality);
        EXPECT_EQ(Text(GetModalityName(uid)), c.strModality);
    }
    EXPECT_STREQ(GetDicosFileExtension(), ".dcs");
}

TEST(ListingHierarchy, ObjectFreeMemoryKeepsTheScanKeysAndIsFilledAgain)
{
    DicosFileListing listing;
    Ids other;
    other.scan = "1.2.3.2";
    other.series = "1.2.3.2.1";
    other.instance = "1.2.3.2.1.1";
    ListingTest::Add(listing, "/d/1.dcs", Header(Ids()));
    ListingTest::Add(listing, "/d/2.dcs", Header(other));
    DicosFileListing::ObjectOfInspection ooi = listing[0];
    ASSERT_EQ(ooi.GetNumberOfScans(), 2u);
    ooi.FreeMemory();
    EXPECT_EQ(ooi.GetNumberOfScans(), 2u);
    EXPECT_EQ(ooi.GetNumberOfFiles(), 0u);
    EXPECT_TRUE(ooi.GetID().IsEmpty());
    EXPECT_TRUE(ooi[1].GetUID().IsEmpty());

    // The next file gives the object its values again and fills the scan of its key.
    EXPECT_TRUE(AddTo(ooi, "/d/2.dcs", Header(other)));
    EXPECT_EQ(Text(ooi.GetID()), "OOI-1");
    EXPECT_EQ(Text(ooi.GetType()), "BAGGAGE");
    EXPECT_EQ(ooi.GetNumberOfScans(), 2u);
    EXPECT_EQ(ooi.GetNumberOfFiles(), 1u);
    EXPECT_EQ(Text(ooi[1].GetUID()), "1.2.3.2");
    EXPECT_TRUE(ooi[0].GetUID().IsEmpty());
}

TEST(ListingHierarchy, CopiesAndAssignmentLeaveTheCancelFlagBehind)
{
    DicosFileListing listing = HierarchyTest::ThreeFilesOneInstance();
    listing.Cancel();
    DicosFileListing copy(listing);
    EXPECT_FALSE(copy.IsCanceled());
    EXPECT_TRUE(copy == listing);
    copy.FreeMemory();
    copy.Cancel();
    EXPECT_TRUE(listing.IsCanceled());
    EXPECT_EQ(listing.GetNumberOfFiles(), 3u);

    DicosFileListing target;
    target.Cancel();
    target = listing;
    EXPECT_FALSE(target.IsCanceled());
    EXPECT_TRUE(listing.IsCanceled());
    EXPECT_EQ(target, listing);

    DicosFileListing& same = target;
    target = same;
    EXPECT_EQ(target.GetNumberOfFiles(), 3u);
    EXPECT_EQ(target, listing);

    target.FreeMemory();
    EXPECT_EQ(target.GetNumberOfObjectsOfInspection(), 0u);
    EXPECT_NE(target, listing);
}

TEST(ListingHierarchy, EqualityComparesEveryValueAndPath)
{
    DicosFileListing upper;
    DicosFileListing lower;
    ListingTest::Add(upper, "/data/SCAN1.DCS", Header(Ids()));
    ListingTest::Add(lower, "/data/scan1.dcs", Header(Ids()));
    EXPECT_NE(upper, lower);
    EXPECT_NE(upper[0][0][0][0], lower[0][0][0][0]);
    EXPECT_TRUE(upper[0][0][0][0] != lower[0][0][0][0]);

    // The same files in another order give equal listings; another value does not.
    DicosFileListing a;
    DicosFileListing b;
    Ids second;
    second.instance = "1.2.3.1.1.2";
    ListingTest::Add(a, "/d/1.dcs", Header(Ids()));
    ListingTest::Add(a, "/d/2.dcs", Header(second));
    ListingTest::Add(b, "/d/1.dcs", Header(Ids()));
    ListingTest::Add(b, "/d/2.dcs", Header(second));
    EXPECT_EQ(a, b);
    DicosFileListing c;
    ListingTest::Add(c, "/d/1.dcs", Header(Ids()));
    ListingTest::Add(c, "/d/2.dcs", With(Header(second), {0x0008, 0x0008, "CS", {"DERIVED", "SECONDARY"}}));
    EXPECT_NE(a, c);
    EXPECT_EQ(a[0][0][0][0], c[0][0][0][0]);
    EXPECT_NE(a[0][0][0][1], c[0][0][0][1]);
}

TEST(ListingHierarchy, ExportsSizeTheirArraysAndCopyTheChildren)
{
    DicosFileListing listing;
    Ids second;
    second.ooi = "OOI-2";
    ListingTest::Add(listing, "/d/1.dcs", Header(Ids()));
    ListingTest::Add(listing, "/d/2.dcs", Header(second));

    Array1D<DicosFileListing::ObjectOfInspection> oois(5);
    EXPECT_TRUE(listing.GetObjectsOfInspection(oois));
    ASSERT_EQ(oois.GetSize(), 2u);
    EXPECT_EQ(Text(oois[1].GetID()), "OOI-2");
    // An array of the right size is reused.
    const DicosFileListing::ObjectOfInspection* pKept = oois.GetBuffer();
    EXPECT_TRUE(listing.GetObjectsOfInspection(oois));
    EXPECT_EQ(oois.GetBuffer(), pKept);

    Array1D<DicosFileListing::Scan> scans;
    EXPECT_TRUE(oois[0].GetScans(scans));
    ASSERT_EQ(scans.GetSize(), 1u);
    EXPECT_EQ(Text(scans[0].GetID()), "SCAN-7");
    EXPECT_EQ(Text(scans[0].GetDate()), "2024-3-5");
    EXPECT_EQ(Text(scans[0].GetTime()), "9:30:5");
    EXPECT_EQ(Text(scans[0].GetDescription()), "scan of 1.2.3.1");
    Array1D<DicosFileListing::Series> series;
    EXPECT_TRUE(scans[0].GetSeries(series));
    ASSERT_EQ(series.GetSize(), 1u);
    EXPECT_EQ(Text(series[0].GetDate()), "2024-3-6");
    EXPECT_EQ(Text(series[0].GetTime()), "10:11:12");
    EXPECT_EQ(Text(series[0].GetDescription()), "series of 1.2.3.1.1");
    EXPECT_EQ(Text(series[0][0].GetImageType()), "PRIMARY");

    // The exported copies are independent of the listing.
    oois[0].FreeMemory();
    EXPECT_EQ(listing[0].GetNumberOfFiles(), 1u);

    Array1D<DicosFileListing::Scan> none(1);
    EXPECT_TRUE(DicosFileListing::ObjectOfInspection().GetScans(none));
    EXPECT_EQ(none.GetSize(), 0u);
}

TEST(ListingHierarchy, FreeMemoryOfEachLevel)
{
    DicosFileListing listing = HierarchyTest::ThreeFilesOneInstance();
    DicosFileListing::ObjectOfInspection ooi = listing[0];
    DicosFileListing::Scan scan = ooi[0];
    DicosFileListing::Series series = scan[0];
    DicosFileListing::SopInstance instance = series[0];

    instance.FreeMemory();
    EXPECT_EQ(instance.GetNumberOfFilenames(), 0u);
    EXPECT_TRUE(instance.GetUID().IsEmpty());
    EXPECT_TRUE(instance.GetSopClassUID().IsEmpty());
    EXPECT_EQ(instance, DicosFileListing::SopInstance());

    series.FreeMemory();
    EXPECT_EQ(series.GetNumberOfInstances(), 0u);
    EXPECT_EQ(series, DicosFileListing::Series());

    scan.FreeMemory();
    EXPECT_EQ(scan.GetNumberOfSeries(), 0u);
    EXPECT_EQ(scan, DicosFileListing::Scan());

    listing.Cancel();
    listing.FreeMemory();
    EXPECT_FALSE(listing.IsCanceled());
    EXPECT_EQ(listing, DicosFileListing());
}
