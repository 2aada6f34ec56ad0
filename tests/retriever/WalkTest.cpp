// The walks over listings and view arrays, the filtered walk, and the
// search-then-retrieve operations, at tag level over small header files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RetrieverTestUtil.h"

using namespace ZORVA;
using namespace RetrieverTest;

namespace walk_test {

ListingTest::Ids MakeIds(const std::string& strOOI, const std::string& strScan, const std::string& strSeries,
                         const std::string& strClass, const std::string& strInstance)
{
    ListingTest::Ids ids;
    ids.ooi = strOOI;
    ids.scan = strScan;
    ids.series = strSeries;
    ids.sopClass = ListingTest::Uid501(strClass);
    ids.instance = strInstance;
    return ids;
}

// walk/: two objects of inspection. OOI-1 has one series holding a DX instance
// (a_dx.dcs) and a CT instance (b_ct.dcs): the CT group comes first. OOI-2 has one
// series with a CT (c_ct.dcs) and an AIT2D instance (d_2d.dcs).
// search/: the same four files, a file that is not DICOS, one named .dcm and one of
// DICOS Version V04.
class WalkFiles {
public:
    static const WalkFiles& Get()
    {
        static WalkFiles files;
        return files;
    }
    std::string Walk() const { return m_folder.Path() + "walk/"; }
    std::string Search() const { return m_folder.Path() + "search/"; }

    DicosFileListing Listing() const
    {
        DicosFileListing listing;
        Array1D<std::pair<Filename, ErrorLog> > errors;
        EXPECT_TRUE(listing.FindDicosFiles(Folder(Walk()), false, errors));
        EXPECT_EQ(errors.GetSize(), 0u);
        return listing;
    }

private:
    WalkFiles()
    {
        ::mkdir(Walk().c_str(), 0755);
        ::mkdir(Search().c_str(), 0755);
        const struct {
            const char* pName;
            ListingTest::Ids ids;
        } files[] = {
            {"a_dx.dcs", MakeIds("OOI-1", "1.2.3.1", "1.2.3.1.1", ".2.1", "1.2.3.1.1.1")},
            {"b_ct.dcs", MakeIds("OOI-1", "1.2.3.1", "1.2.3.1.1", ".1", "1.2.3.1.1.2")},
            {"c_ct.dcs", MakeIds("OOI-2", "1.2.3.2", "1.2.3.2.1", ".1", "1.2.3.2.1.1")},
            {"d_2d.dcs", MakeIds("OOI-2", "1.2.3.2", "1.2.3.2.1", ".4", "1.2.3.2.1.2")},
        };
        for (const auto& f : files) {
            ListingTest::WriteFile(Walk() + f.pName, ListingTest::Header(f.ids));
            ListingTest::WriteFile(Search() + f.pName, ListingTest::Header(f.ids));
        }
        ListingTest::WriteBytes(Search() + "junk.dcs", std::vector<unsigned char>(200, 0x41));
        ListingTest::WriteFile(Search() + "e.dcm", ListingTest::Header(MakeIds("OOI-3", "1.3", "1.3.1", ".1", "1.3.1.1")));
        ListingTest::WriteFile(Search() + "v.dcs",
                               ListingTest::With(ListingTest::Header(MakeIds("OOI-4", "1.4", "1.4.1", ".1", "1.4.1.1")),
                                                 {0x4010, 0x103A, "CS", {"V04"}}));
    }

    ModulesTest::PeerFolder m_folder;
};

std::string Event(const char* pName) { return std::string("AttributeManager ") + pName + ":-"; }

const std::vector<std::string> kAll = {Event("b_ct.dcs"), Event("a_dx.dcs"), Event("c_ct.dcs"), Event("d_2d.dcs")};

struct TagRun {
    RecordingCallback callback;
    DicosDataRetriever retriever;
    TagRun()
    {
        retriever.SetCallback(&callback);
        retriever.SetPreferTagLevel();
    }
};

// The search reports refused files in directory order: the leading file errors sorted.
std::vector<std::string> ErrorsSorted(std::vector<std::string> vEvents)
{
    auto itEnd = vEvents.begin();
    while (itEnd != vEvents.end() && itEnd->compare(0, 9, "FileError") == 0)
        ++itEnd;
    std::sort(vEvents.begin(), itEnd);
    return vEvents;
}

}  // namespace walk_test

using namespace walk_test;

TEST(RetrieverWalkTest, EveryFormVisitsItsInstancesInKeyOrder)
{
    const DicosFileListing listing = WalkFiles::Get().Listing();
    Array1D<DicosFileListing::OOIFiles> oois;
    ASSERT_TRUE(listing.GetOOIFiles(oois));
    ASSERT_EQ(oois.GetSize(), 2u);
    const DicosFileListing::ObjectOfInspection& ooi2 = listing[1];
    const std::vector<std::string> kSecond = {Event("c_ct.dcs"), Event("d_2d.dcs")};
    struct Case {
        const char* pName;
        std::function<bool(DicosDataRetriever&)> retrieve;
        std::vector<std::string> vEvents;
    };
    const Case cases[] = {
        {"listing", [&](DicosDataRetriever& r) { return r.Retrieve(listing); }, kAll},
        {"listing through blocks", [&](DicosDataRetriever& r) { return r.Retrieve(listing, true); }, kAll},
        {"object of inspection", [&](DicosDataRetriever& r) { return r.Retrieve(ooi2); }, kSecond},
        {"scan", [&](DicosDataRetriever& r) { return r.Retrieve(ooi2[0]); }, kSecond},
        {"series: CT group before DX group", [&](DicosDataRetriever& r) { return r.Retrieve(listing[0][0][0]); },
         {Event("b_ct.dcs"), Event("a_dx.dcs")}},
        {"scan records", [&](DicosDataRetriever& r) { return r.Retrieve(oois[1].m_arrayScans); }, kSecond},
        {"series records", [&](DicosDataRetriever& r) { return r.Retrieve(oois[1].m_arrayScans[0].m_arraySeries); },
         kSecond},
        {"class records",
         [&](DicosDataRetriever& r) { return r.Retrieve(oois[1].m_arrayScans[0].m_arraySeries[0].m_arrayModalities); },
         kSecond},
        {"instance records",
         [&](DicosDataRetriever& r) {
             return r.Retrieve(oois[0].m_arrayScans[0].m_arraySeries[0].m_arrayModalities[1].m_arraySopInstances);
         },
         {Event("a_dx.dcs")}},
        {"empty listing", [&](DicosDataRetriever& r) { return r.Retrieve(DicosFileListing()); }, {}},
        {"empty scan records",
         [&](DicosDataRetriever& r) { return r.Retrieve(Array1D<DicosFileListing::ObjectOfInspection::ScanFiles>()); },
         {}},
        {"empty series records",
         [&](DicosDataRetriever& r) { return r.Retrieve(Array1D<DicosFileListing::Scan::SeriesFiles>()); }, {}},
        {"empty class records",
         [&](DicosDataRetriever& r) { return r.Retrieve(Array1D<DicosFileListing::Series::ModalityFiles>()); }, {}},
        {"empty instance records",
         [&](DicosDataRetriever& r) { return r.Retrieve(Array1D<DicosFileListing::Series::SopInstanceFiles>()); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TagRun run;
        EXPECT_TRUE(c.retrieve(run.retriever));
        EXPECT_EQ(run.callback.m_vEvents, c.vEvents);
        DicosDataRetriever without;
        EXPECT_FALSE(c.retrieve(without)) << "no callback";
    }
}

TEST(RetrieverWalkTest, AFailingInstanceNeverStopsAWalk)
{
    DicosFileListing listing = WalkFiles::Get().Listing();
    ListingTest::Add(listing, WalkFiles::Get().Walk() + "gone.dcs",
                     ListingTest::Header(MakeIds("OOI-1", "1.2.3.1", "1.2.3.1.1", ".1", "1.2.3.1.1.9")));
    TagRun run;
    EXPECT_FALSE(run.retriever.Retrieve(listing));
    EXPECT_EQ(run.callback.m_vEvents, (std::vector<std::string>{Event("b_ct.dcs"), "FileError gone.dcs",
                                                                Event("a_dx.dcs"), Event("c_ct.dcs"),
                                                                Event("d_2d.dcs")}));

    // A callback that clears the retriever's callback: every later instance fails.
    TagRun cleared;
    cleared.callback.m_onCall = [&]() { cleared.retriever.SetCallback(nullptr); };
    EXPECT_FALSE(cleared.retriever.Retrieve(WalkFiles::Get().Listing()));
    EXPECT_EQ(cleared.callback.m_vEvents, std::vector<std::string>{Event("b_ct.dcs")});
}

TEST(RetrieverWalkTest, FilteredWalk)
{
    const DicosFileListing listing = WalkFiles::Get().Listing();
    DicosFileListing withGone = listing;
    ListingTest::Add(withGone, WalkFiles::Get().Walk() + "gone.dcs",
                     ListingTest::Header(MakeIds("OOI-2", "1.2.3.2", "1.2.3.2.1", ".1", "1.2.3.2.1.9")));
    const std::string kCT = ListingTest::Uid501(".1");
    struct Case {
        const char* pName;
        const DicosFileListing* pListing;
        std::vector<const char*> vFilters;  // OOI, scan, series, class, instance
        bool bResult;
        std::vector<std::string> vEvents;
    };
    const Case cases[] = {
        {"no filter", &listing, {"", "", "", "", ""}, true, kAll},
        {"one object of inspection", &listing, {"OOI-2", "", "", "", ""}, true, {Event("c_ct.dcs"), Event("d_2d.dcs")}},
        {"CT only: the DX of the same series is skipped", &listing, {"", "", "", kCT.c_str(), ""}, true,
         {Event("b_ct.dcs"), Event("c_ct.dcs")}},
        {"scan and series", &listing, {"", "1.2.3.1", "1.2.3.1.1", "", ""}, true,
         {Event("b_ct.dcs"), Event("a_dx.dcs")}},
        {"one instance", &listing, {"", "", "", "", "1.2.3.2.1.2"}, true, {Event("d_2d.dcs")}},
        {"nothing matches", &listing, {"OOI-9", "", "", "", ""}, false, {}},
        {"series of another object", &listing, {"OOI-1", "", "1.2.3.2.1", "", ""}, false, {}},
        {"one failing among the matches", &withGone, {"OOI-2", "", "", "", ""}, false,
         {Event("c_ct.dcs"), "FileError gone.dcs", Event("d_2d.dcs")}},
        {"empty listing", nullptr, {"", "", "", "", ""}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const DicosFileListing empty;
        const DicosFileListing& source = c.pListing ? *c.pListing : empty;
        const DcsString f[5] = {c.vFilters[0], c.vFilters[1], c.vFilters[2], c.vFilters[3], c.vFilters[4]};
        {
            TagRun run;
            EXPECT_EQ(run.retriever.Retrieve(source, f[0], f[1], f[2], f[3], f[4]), c.bResult);
            EXPECT_EQ(run.callback.m_vEvents, c.vEvents);
        }
        Array1D<DicosFileListing::OOIFiles> oois;
        source.GetOOIFiles(oois);
        TagRun run;
        EXPECT_EQ(run.retriever.Retrieve(oois, f[0], f[1], f[2], f[3], f[4]), c.bResult);
        EXPECT_EQ(run.callback.m_vEvents, c.vEvents);
        DicosDataRetriever without;
        EXPECT_FALSE(without.Retrieve(oois, f[0], f[1], f[2], f[3], f[4]));
    }
}

TEST(RetrieverSearchTest, SearchThenRetrieve)
{
    const WalkFiles& files = WalkFiles::Get();
    const std::string strSearch = files.Search();
    std::vector<std::string> vFound = kAll;
    vFound.insert(vFound.begin(), "FileError v.dcs");
    vFound.insert(vFound.begin(), "FileError junk.dcs");
    std::vector<std::string> vUnverified = kAll;
    vUnverified.insert(vUnverified.begin(), "FileError junk.dcs");
    vUnverified.push_back(Event("v.dcs"));
    std::vector<std::string> vWithDcm = vFound;
    vWithDcm.push_back(Event("e.dcm"));
    struct Case {
        const char* pName;
        std::function<bool(DicosDataRetriever&, RecordingCallback&)> retrieve;
        bool bResult;
        std::vector<std::string> vEvents;
    };
    const Case cases[] = {
        {"folder: refused files first, then the objects",
         [&](DicosDataRetriever& r, RecordingCallback&) { return r.RetrieveFolder(Folder(strSearch), false); }, true,
         vFound},
        {"a folder path goes to the folder search, without a file error",
         [&](DicosDataRetriever& r, RecordingCallback&) { return r.Retrieve(strSearch, false); }, true, vFound},
        {"a folder path without its slash",
         [&](DicosDataRetriever& r, RecordingCallback&) {
             return r.Retrieve(strSearch.substr(0, strSearch.size() - 1), false);
         },
         true, vFound},
        {"the version check left out",
         [&](DicosDataRetriever& r, RecordingCallback& c) {
             c.m_bVerify = false;
             return r.RetrieveFolder(Folder(strSearch), false);
         },
         true, vUnverified},
        {"an extra extension",
         [&](DicosDataRetriever& r, RecordingCallback& c) {
             EXPECT_TRUE(c.AddFileExtension(".dcm"));
             return r.RetrieveFolder(Folder(strSearch), false);
         },
         true, vWithDcm},
        {"one file", [&](DicosDataRetriever& r, RecordingCallback&) { return r.RetrieveFile(Filename(strSearch + "c_ct.dcs")); },
         true, {Event("c_ct.dcs")}},
        {"a file path", [&](DicosDataRetriever& r, RecordingCallback&) { return r.Retrieve(strSearch + "c_ct.dcs", false); },
         true, {Event("c_ct.dcs")}},
        {"a file that is not DICOS",
         [&](DicosDataRetriever& r, RecordingCallback&) { return r.RetrieveFile(Filename(strSearch + "junk.dcs")); },
         false, {"FileError junk.dcs"}},
        {"a missing path", [&](DicosDataRetriever& r, RecordingCallback&) { return r.Retrieve(strSearch + "none.dcs", true); },
         false, {"FileError none.dcs"}},
        {"a list of files",
         [&](DicosDataRetriever& r, RecordingCallback&) {
             Array1D<Filename> names;
             names.Add(Filename(strSearch + "d_2d.dcs"));
             names.Add(Filename(strSearch + "junk.dcs"));
             names.Add(Filename(strSearch + "b_ct.dcs"));
             return r.RetrieveFiles(names);
         },
         true, {"FileError junk.dcs", Event("b_ct.dcs"), Event("d_2d.dcs")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TagRun run;
        EXPECT_EQ(c.retrieve(run.retriever, run.callback), c.bResult);
        EXPECT_EQ(ErrorsSorted(run.callback.m_vEvents), c.vEvents);
        DicosDataRetriever without;
        RecordingCallback unused;
        EXPECT_FALSE(c.retrieve(without, unused));
        EXPECT_TRUE(unused.m_vEvents.empty());
    }
}
