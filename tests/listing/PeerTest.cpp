// pydicom as the independent peer of the listing: listing_peer.py writes a tree of
// DICOS files (three transfer syntaxes, extension cases, no extension, a hidden
// folder and file, links, an instance in two files, failing files) and groups it with
// dcmread(stop_before_pixels=True); the folder search of the same tree gives the same
// groups (keys compared byte-wise) and returns the failing files as error pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ListingTestUtil.h"

using namespace ZORVA;
using namespace ListingTest;

namespace PeerTest {

std::string Script() { return std::string(ZORVA_SOURCE_DIR) + "/tests/listing/listing_peer.py"; }

std::vector<std::string> Split(const std::string& strLine, char cSeparator)
{
    std::vector<std::string> fields(1);
    for (char c : strLine) {
        if (c == cSeparator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The output lines with the prefix, the prefix removed.
std::vector<std::string> LinesOf(const std::string& strOutput, const std::string& strPrefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : Split(strOutput, '\n'))
        if (line.rfind(strPrefix, 0) == 0)
            lines.push_back(line.substr(strPrefix.size()));
    return lines;
}

}  // namespace PeerTest

TEST(ListingPeer, PydicomMadeTreeGroupsAsPydicomGroupsIt)
{
    if (!ModulesTest::PydicomAvailable())
        GTEST_SKIP() << "pydicom is not available";
    ModulesTest::PeerFolder folder;
    const std::string root = folder.Path() + "tree";
    int nStatus = 0;
    const std::string strMade =
        ModulesTest::RunCommand(std::string(ZORVA_PYTHON) + " " + PeerTest::Script() + " make " + root, nStatus);
    ASSERT_EQ(nStatus, 0) << strMade;
    const std::string strGrouped = ModulesTest::RunCommand(
        std::string(ZORVA_PYTHON) + " " + PeerTest::Script() + " group " + root + " .dcm", nStatus);
    ASSERT_EQ(nStatus, 0) << strGrouped;
    const std::vector<std::string> peerFiles = PeerTest::LinesOf(strGrouped, "file=");
    std::vector<std::string> peerErrors = PeerTest::LinesOf(strGrouped, "error=");

    DicosFileListing listing;
    Array1D<std::pair<Filename, ErrorLog> > errors;
    ASSERT_TRUE(listing.FindDicosFiles(Folder(root), true, errors, {".dcm"}));

    // The listing's own order: by OOI ID, Scan, Series and SOP class key, byte-wise.
    Array1D<DicosFileListing::FileInfo> info;
    ASSERT_TRUE(listing.GetFileInfo(info));
    std::vector<std::vector<std::string> > records;
    for (std::uint32_t i = 0; i < info.GetSize(); ++i) {
        const DicosFileListing::FileInfo& r = info[i];
        records.push_back({Text(r.m_dsOOIID), Text(r.m_dsScanInstanceUID), Text(r.m_dsSeriesInstanceUID),
                           Text(r.m_dsSopClassUID), Text(r.m_dsSopInstanceUID), r.m_filename.GetFullPath()});
    }
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
                                   return std::vector<std::string>(a.begin(), a.begin() + 4) <
                                          std::vector<std::string>(b.begin(), b.begin() + 4);
                               }));
    // Instances keep their order of creation; sorted, the records equal the peer's.
    std::sort(records.begin(), records.end());
    std::vector<std::string> listed;
    for (const std::vector<std::string>& r : records)
        listed.push_back(r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + r[4] + "|" + r[5]);
    EXPECT_EQ(listed, peerFiles);

    std::vector<std::string> failed;
    for (std::uint32_t i = 0; i < errors.GetSize(); ++i) {
        failed.push_back(errors[i].first.GetFullPath());
        EXPECT_GE(errors[i].second.NumErrors(), 1) << failed.back();
    }
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, peerErrors);

    // What the tree holds, so that the comparison above cannot pass on two empty sides.
    EXPECT_EQ(listing.GetNumberOfObjectsOfInspection(), 4u);  // "ABC", "OOI-10", "OOI-9", "abc"
    EXPECT_EQ(Text(listing[1].GetID()), "OOI-10");
    EXPECT_EQ(peerFiles.size(), 11u);
    EXPECT_EQ(peerErrors, (std::vector<std::string>{root + "/notype.dcs", root + "/readme", root + "/sub/noid",
                                                    root + "/text.dcs", root + "/v04.dcs"}));
    DcsString uid;
    ASSERT_TRUE(listing.GetSopInstanceUID(Filename(root + "/sub/twin2.dcs"), uid));
    EXPECT_EQ(Text(uid), "1.2.9.1.2");
    EXPECT_TRUE(listing.GetSopInstanceUID(Filename(root + "/twin1.dcs"), uid));
    EXPECT_EQ(listing.GetNumberOfFiles(), 11u);
}
