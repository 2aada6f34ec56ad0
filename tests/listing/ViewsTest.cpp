// The listing's views: the flat records per file and per SOP instance, and the nested
// records per object of inspection, scan, series and SOP class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListingTestUtil.h"
#include "attributes/AttributeManager.h"
#include "listing/DicosFileListing.h"

using namespace ZORVA;
using namespace ListingTest;

namespace ViewsTest {

// Two objects of inspection; the first holds a series of a DX for processing
// instance (two files) and a DX for presentation instance, and a second scan with a
// CT .7.1 series.
DicosFileListing Sample()
{
    DicosFileListing listing;
    Ids processing;
    processing.sopClass = Uid501(".2.2");
    processing.instance = "7.1";
    Ids presentation = processing;
    presentation.sopClass = Uid501(".2.1");
    presentation.instance = "7.2";
    Ids raw;
    raw.scan = "1.2.3.2";
    raw.series = "1.2.3.2.1";
    raw.instance = "8.1";
    raw.sopClass = Uid501(".7.1");
    Ids other;
    other.ooi = "OOI-2";
    ListingTest::Add(listing, "/v/p2.dcs", Header(processing));
    ListingTest::Add(listing, "/v/p1.dcs", Header(processing));
    ListingTest::Add(listing, "/v/q.dcs", Header(presentation));
    ListingTest::Add(listing, "/v/r.dcs", Header(raw));
    ListingTest::Add(listing, "/v/o.dcs", Header(other));
    return listing;
}

}  // namespace ViewsTest

TEST(ListingViews, EmptyListing)
{
    DicosFileListing listing;
    Array1D<DicosFileListing::FileInfo> info(2);
    EXPECT_FALSE(listing.GetFileInfo(info));
    EXPECT_EQ(info.GetSize(), 0u);
    Array1D<DicosFileListing::SopInstanceFiles> instances(2);
    EXPECT_TRUE(listing.GetSopInstanceFiles(instances));
    EXPECT_EQ(instances.GetSize(), 0u);
    Array1D<DicosFileListing::OOIFiles> oois(2);
    EXPECT_TRUE(listing.GetOOIFiles(oois));
    EXPECT_EQ(oois.GetSize(), 0u);
    EXPECT_EQ(Text(DicosFileListing::Series().GetModality()), "");
}

TEST(ListingViews, NestedRecordsFollowTheHierarchy)
{
    const DicosFileListing listing = ViewsTest::Sample();
    Array1D<DicosFileListing::OOIFiles> oois;
    EXPECT_TRUE(listing.GetOOIFiles(oois));
    ASSERT_EQ(oois.GetSize(), 2u);
    EXPECT_EQ(Text(oois[0].m_dsOOIID), "OOI-1");
    EXPECT_EQ(Text(oois[1].m_dsOOIID), "OOI-2");
    ASSERT_EQ(oois[0].m_arrayScans.GetSize(), 2u);
    const DicosFileListing::ObjectOfInspection::ScanFiles& scan = oois[0].m_arrayScans[0];
    EXPECT_EQ(Text(scan.m_dsScanInstanceUID), "1.2.3.1");
    ASSERT_EQ(scan.m_arraySeries.GetSize(), 1u);
    EXPECT_EQ(Text(scan.m_arraySeries[0].m_dsSeriesInstanceUID), "1.2.3.1.1");
    const Array1D<DicosFileListing::Series::ModalityFiles>& modalities = scan.m_arraySeries[0].m_arrayModalities;
    ASSERT_EQ(modalities.GetSize(), 2u);
    EXPECT_EQ(Text(modalities[0].m_dsModality), "DX (Presentation)");
    EXPECT_EQ(Text(modalities[0].m_dsSopClassUID), Uid501(".2.1"));
    EXPECT_EQ(Text(modalities[1].m_dsModality), "DX (Processing)");
    ASSERT_EQ(modalities[1].m_arraySopInstances.GetSize(), 1u);
    const DicosFileListing::Series::SopInstanceFiles& processing = modalities[1].m_arraySopInstances[0];
    EXPECT_EQ(Text(processing.m_dsSopInstanceUID), "7.1");
    EXPECT_EQ(Text(processing.m_dsSopClassUID), Uid501(".2.2"));
    ASSERT_EQ(processing.m_arrayFilenames.GetSize(), 2u);
    EXPECT_EQ(processing.m_arrayFilenames[0].GetFullPath(), "/v/p1.dcs");
    EXPECT_EQ(processing.m_arrayFilenames[1].GetFullPath(), "/v/p2.dcs");
    EXPECT_EQ(Text(listing[0][0][0].GetModality()), "DX (Presentation)");
    // The CT branch .7.1 has no modality name.
    EXPECT_EQ(Text(oois[0].m_arrayScans[1].m_arraySeries[0].m_arrayModalities[0].m_dsModality), "");

    // The per-level views give the same records.
    Array1D<DicosFileListing::ObjectOfInspection::ScanFiles> scans;
    EXPECT_TRUE(listing[0].GetScanFiles(scans));
    ASSERT_EQ(scans.GetSize(), 2u);
    EXPECT_EQ(Text(scans[1].m_dsScanInstanceUID), "1.2.3.2");
    Array1D<DicosFileListing::Scan::SeriesFiles> series;
    EXPECT_TRUE(listing[0][1].GetSeriesFiles(series));
    ASSERT_EQ(series.GetSize(), 1u);
    EXPECT_EQ(Text(series[0].m_dsSeriesInstanceUID), "1.2.3.2.1");
    Array1D<DicosFileListing::Series::ModalityFiles> groups;
    EXPECT_TRUE(listing[0][0][0].GetModalityFiles(groups));
    EXPECT_EQ(groups.GetSize(), 2u);
}

TEST(ListingViews, FlatRecordsPerInstanceAndPerFile)
{
    const DicosFileListing listing = ViewsTest::Sample();
    Array1D<DicosFileListing::SopInstanceFiles> instances;
    EXPECT_TRUE(listing.GetSopInstanceFiles(instances));
    ASSERT_EQ(instances.GetSize(), 4u);
    const std::vector<std::string> expected = {"OOI-1|1.2.3.1|1.2.3.1.1|7.2|DX (Presentation)|/v/q.dcs",
                                               "OOI-1|1.2.3.1|1.2.3.1.1|7.1|DX (Processing)|/v/p1.dcs,/v/p2.dcs",
                                               "OOI-1|1.2.3.2|1.2.3.2.1|8.1||/v/r.dcs",
                                               "OOI-2|1.2.3.1|1.2.3.1.1|1.2.3.1.1.1|CT|/v/o.dcs"};
    for (std::uint32_t i = 0; i < instances.GetSize(); ++i) {
        const DicosFileListing::SopInstanceFiles& r = instances[i];
        std::string line = Text(r.m_dsOOIID) + "|" + Text(r.m_dsScanInstanceUID) + "|" +
                           Text(r.m_dsSeriesInstanceUID) + "|" + Text(r.m_dsSopInstanceUID) + "|" +
                           Text(r.m_dsModality) + "|";
        for (std::uint32_t j = 0; j < r.m_arrayFilenames.GetSize(); ++j)
            line += (j ? "," : "") + r.m_arrayFilenames[j].GetFullPath();
        EXPECT_EQ(line, expected[i]);
    }

    Array1D<DicosFileListing::FileInfo> info;
    EXPECT_TRUE(listing.GetFileInfo(info));
    ASSERT_EQ(info.GetSize(), 5u);
    EXPECT_EQ(Paths(listing), (std::vector<std::string>{"/v/q.dcs", "/v/p1.dcs", "/v/p2.dcs", "/v/r.dcs", "/v/o.dcs"}));
    EXPECT_EQ(Text(info[1].m_dsSopInstanceUID), "7.1");
    EXPECT_EQ(Text(info[2].m_dsSopInstanceUID), "7.1");
    EXPECT_EQ(Text(info[2].m_dsSopClassUID), Uid501(".2.2"));
    EXPECT_EQ(Text(info[2].m_dsSeriesInstanceUID), "1.2.3.1.1");
    EXPECT_EQ(Text(info[2].m_dsScanInstanceUID), "1.2.3.1");
    EXPECT_EQ(Text(info[4].m_dsOOIID), "OOI-2");

    // An array of the right size keeps its elements; every field is overwritten.
    Array1D<DicosFileListing::SopInstanceFiles> reused(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        reused[i].m_dsModality = "stale";
        reused[i].m_arrayFilenames.SetSize(7, false);
    }
    const DicosFileListing::SopInstanceFiles* pKept = reused.GetBuffer();
    EXPECT_TRUE(listing.GetSopInstanceFiles(reused));
    EXPECT_EQ(reused.GetBuffer(), pKept);
    EXPECT_EQ(Text(reused[0].m_dsModality), "DX (Presentation)");
    EXPECT_EQ(reused[1].m_arrayFilenames.GetSize(), 2u);

    // The records are copies: emptying the listing leaves them as they were.
    DicosFileListing copy = listing;
    copy.FreeMemory();
    EXPECT_EQ(Text(reused[3].m_dsOOIID), "OOI-2");
    EXPECT_TRUE(copy.GetSopInstanceFiles(reused));
    EXPECT_EQ(reused.GetSize(), 0u);
}
