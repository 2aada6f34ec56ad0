// The listing's header readers (dates, times, the mandatory OOI values with their
// messages, Image Type) and the reverse look-up of a file's SOP Instance UID.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListingTestUtil.h"
#include "attributes/AttributeManager.h"
#include "core/DcsUniqueIdentifier.h"
#include "listing/ListingReaders.h"

using namespace ZORVA;
using namespace ListingTest;

namespace ReadersTest {

const char* const kKept = "kept";

}  // namespace ReadersTest

TEST(ListingReaders, DatesAndTimesBecomeTextWithoutLeadingZeros)
{
    struct Case {
        const char* pVR;
        std::vector<std::string> values;  // no element at all when pVR is null
        bool bRead;
        std::string strText;  // the output afterwards
    };
    const std::vector<Case> dates = {
        {"DA", {"20240305"}, true, "2024-3-5"},
        {"DA", {"19991231"}, true, "1999-12-31"},
        {"DA", {"20000101"}, true, "2000-1-1"},
        {"DA", {"20240101-20240201"}, false, ReadersTest::kKept},
        {"DA", {"00000101"}, false, ReadersTest::kKept},
        {"DA", {}, false, ReadersTest::kKept},
        {nullptr, {}, false, ReadersTest::kKept},
    };
    for (const Case& c : dates) {
        SCOPED_TRACE(c.values.empty() ? std::string("(none)") : c.values[0]);
        AttributeManager manager;
        if (c.pVR)
            FillManager(manager, {{0x0008, 0x0021, c.pVR, c.values}});
        DcsString out(ReadersTest::kKept);
        EXPECT_EQ(ReadDate(manager, 0x0008, 0x0021, out), c.bRead);
        EXPECT_EQ(Text(out), c.strText);
        DcsString series(ReadersTest::kKept);
        EXPECT_EQ(ReadSeriesDate(manager, series), c.bRead);
        EXPECT_EQ(Text(series), c.strText);
        DcsString scan(ReadersTest::kKept);
        EXPECT_FALSE(ReadScanDate(manager, scan));
    }
    const std::vector<Case> times = {
        {"TM", {"093005.25"}, true, "9:30:5"},
        {"TM", {"0930"}, true, "9:30:0"},
        {"TM", {"23"}, true, "23:0:0"},
        {"TM", {}, false, ReadersTest::kKept},
        {nullptr, {}, false, ReadersTest::kKept},
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.values.empty() ? std::string("(none)") : c.values[0]);
        AttributeManager manager;
        if (c.pVR)
            FillManager(manager, {{0x0008, 0x0030, c.pVR, c.values}});
        DcsString out(ReadersTest::kKept);
        EXPECT_EQ(ReadScanTime(manager, out), c.bRead);
        EXPECT_EQ(Text(out), c.strText);
        DcsString other(ReadersTest::kKept);
        EXPECT_EQ(ReadTime(manager, 0x0008, 0x0030, other), c.bRead);
        EXPECT_FALSE(ReadSeriesTime(manager, other));
    }
}

TEST(ListingReaders, MandatoryOOIValuesAndTheirMessages)
{
    struct Case {
        bool bType;                       // OOI Type, else OOI ID
        std::vector<std::string> values;  // the element's values; absent when bAbsent
        bool bAbsent;
        bool bRead;
        std::string strOut;
        std::string strError;
    };
    const std::string kEmpty =
        "Unable to get mandatory attribute Object of Inspection(OOI) %s. String cannot have 0 length. Strings Found=";
    const std::vector<Case> cases = {
        {false, {"BAG-1"}, false, true, "BAG-1", ""},
        {false, {""}, false, false, "", "Error: Unable to get mandatory attribute Object of Inspection(OOI) ID. "
                                        "String cannot have 0 length. Strings Found=1"},
        {false, {}, false, false, ReadersTest::kKept,
         "Error: Unable to get mandatory attribute Object of Inspection(OOI) ID. String cannot have 0 length. "
         "Strings Found=0"},
        {false, {}, true, false, ReadersTest::kKept, "Error: Unable to find Object of Inspection(OOI) ID (0x0010,0x0020)"},
        {true, {"PERSON"}, false, true, "PERSON", ""},
        {true, {""}, false, false, "", "Error: Unable to get mandatory attribute Object of Inspection(OOI) Type. "
                                       "String cannot have 0 length. Strings Found=1"},
        {true, {}, true, false, ReadersTest::kKept,
         "Error: Unable to find Object of Inspection(OOI) Type (0x4010,0x1042)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strError);
        AttributeManager manager;
        if (!c.bAbsent)
            FillManager(manager, {c.bType ? Elem{0x4010, 0x1042, "CS", c.values} : Elem{0x0010, 0x0020, "LO", c.values}});
        ErrorLog log;
        DcsString out(ReadersTest::kKept);
        EXPECT_EQ(c.bType ? ReadOOIType(manager, out, &log) : ReadOOIID(manager, out, &log), c.bRead);
        EXPECT_EQ(Text(out), c.strOut);
        if (c.strError.empty()) {
            EXPECT_EQ(log.NumErrors(), 0);
        } else {
            ASSERT_EQ(log.NumErrors(), 1);
            EXPECT_EQ(Text(log.GetError(0)), c.strError);
        }
        // Without a log: the same answer and no message anywhere.
        DcsString quiet(ReadersTest::kKept);
        EXPECT_EQ(c.bType ? ReadOOIType(manager, quiet) : ReadOOIID(manager, quiet), c.bRead);
    }
}

TEST(ListingReaders, TextReadersImageTypeVersionAndTransferSyntax)
{
    AttributeManager manager;
    FillManager(manager, Header(Ids()));
    DcsString value;
    EXPECT_TRUE(ReadScanInstanceUID(manager, value));
    EXPECT_EQ(Text(value), "1.2.3.1");
    EXPECT_TRUE(ReadSeriesInstanceUID(manager, value));
    EXPECT_EQ(Text(value), "1.2.3.1.1");
    EXPECT_TRUE(ReadSopInstanceUID(manager, value));
    EXPECT_EQ(Text(value), "1.2.3.1.1.1");
    EXPECT_TRUE(ReadSopClassUID(manager, value));
    EXPECT_EQ(Text(value), Uid501(".1"));
    EXPECT_TRUE(ReadScanID(manager, value));
    EXPECT_EQ(Text(value), "SCAN-7");
    EXPECT_TRUE(ReadScanDescription(manager, value));
    EXPECT_EQ(Text(value), "scan of 1.2.3.1");
    EXPECT_TRUE(ReadSeriesDescription(manager, value));
    EXPECT_EQ(Text(value), "series of 1.2.3.1.1");
    EXPECT_EQ(Text(ReadImageType(manager)), "PRIMARY");

    AttributeManager sparse;
    FillManager(sparse, {{0x0008, 0x0008, "CS", {"ORIGINAL"}}, {0x0020, 0x0010, "SH", {}}});
    EXPECT_EQ(Text(ReadImageType(sparse)), "");
    DcsString kept("kept");
    EXPECT_FALSE(ReadScanID(sparse, kept));  // present without a value
    EXPECT_FALSE(ReadScanDescription(sparse, kept));
    EXPECT_EQ(Text(kept), "kept");
    AttributeManager nothing;
    EXPECT_EQ(Text(ReadImageType(nothing)), "");

    // The version rule the search applies, exact text only.
    for (const auto& version : std::vector<std::pair<std::string, bool> >{
             {"V03", true}, {"V02A", true}, {"V02", true}, {"v03", false}, {"V04", false}}) {
        AttributeManager m;
        FillManager(m, {{0x4010, 0x103A, "CS", {version.first}}});
        EXPECT_EQ(HasAcceptedDicosVersion(m), version.second) << version.first;
        EXPECT_EQ(IsValidDicosVersion(m), version.second) << version.first;
    }
    AttributeManager noVersion;
    EXPECT_FALSE(IsValidDicosVersion(noVersion));
    DcsUniqueIdentifier uid("1.2");
    EXPECT_FALSE(DicosFile::GetTransferSyntaxUID(static_cast<DicosFile::TRANSFER_SYNTAX>(5), uid));
    EXPECT_TRUE(uid.IsEmpty());
    EXPECT_TRUE(DicosFile::GetTransferSyntaxUID(DicosFile::enumLosslessRLE, uid));
    EXPECT_EQ(Text(uid), "1.2.840.10008.1.2.5");
}

TEST(ListingReaders, SopInstanceUIDOfAFileExactPathFirst)
{
    DicosFileListing listing;
    DcsString uid("stale");
    EXPECT_FALSE(listing.GetSopInstanceUID(Filename("/data/scan1.dcs"), uid));
    EXPECT_TRUE(uid.IsEmpty());

    Ids first;
    first.instance = "1.1";
    Ids second;
    second.instance = "1.2";
    Ids third;
    third.instance = "1.3";
    struct Placed {
        const char* pPath;
        Ids ids;
    };
    for (const Placed& p : {Placed{"/data/SCAN1.DCS", first}, Placed{"/data/twin.dcs", second},
                            Placed{"/data/TWIN.dcs", third}})
        ListingTest::Add(listing, p.pPath, Header(p.ids));
    struct Case {
        const char* pAsked;
        bool bFound;
        const char* pUID;
    };
    for (const Case& c : {Case{"/data/scan1.dcs", true, "1.1"}, Case{"/data/SCAN1.DCS", true, "1.1"},
                          Case{"/data/TWIN.dcs", true, "1.3"}, Case{"/data/twin.dcs", true, "1.2"},
                          Case{"/data/Twin.DCS", true, "1.2"}, Case{"/data/other.dcs", false, ""}}) {
        EXPECT_EQ(listing.GetSopInstanceUID(Filename(c.pAsked), uid), c.bFound) << c.pAsked;
        EXPECT_EQ(Text(uid), c.pUID) << c.pAsked;
    }
    EXPECT_FALSE(listing[0][0][0][0].HasFile(Filename("/data/scan1.dcs")));
}
