// CommonInstanceReferenceModule: reads of the referenced series and of the other
// scans' items (strict and lenient), writes, checks, copies and comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "modules/CommonInstanceReferenceModule.h"

namespace common_instance_reference_module_test {

using namespace ZORVA;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

typedef CommonInstanceReferenceModule CIR;
typedef CIR::ReferencedSeriesFromOtherScan OtherScan;
typedef ReferencedSeriesSequence::ReferencedSeries Series;

const Tag kSeriesSequenceTag(0x0008, 0x1115);
const Tag kOtherScansTag(0x0008, 0x1200);
const Tag kScanUIDTag(0x0020, 0x000D);
const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

const char* const kNoItems = "Error: Referenced Series Sequence must have at least 1 item [SQ (0008, 1115)]";
const char* const kScanUIDCount =
    "Error: Referenced Scan Instance UID must have 1 value [Path: SQ (0008, 1200) -> UI (0020, 000D)]";

void PutUI(AttributeManager& manager, const Tag& tag, const std::vector<const char*>& values)
{
    Array1D<DcsString> texts;
    for (const char* p : values)
        texts.Add(DcsString(p));
    AttributeString attribute;
    attribute.SetTag(tag);
    attribute.SetValue(texts, AttributeString::enumUI);
    manager.AddAttribute(attribute);
}

// A series list with one series per UID, each referring to one CT instance "<uid>.1".
ReferencedSeriesSequence SeriesList(const std::vector<std::string>& uids)
{
    Array1D<Series> list;
    for (const std::string& uid : uids) {
        Series series;
        series.SetSeriesInstanceUID(DcsUniqueIdentifier(uid.c_str()));
        SopInstanceReference reference;
        reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
        reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier((uid + ".1").c_str()));
        series.GetReferencedInstances().Add(reference);
        list.Add(series);
    }
    ReferencedSeriesSequence sequence;
    sequence.SetReferencedSeries(list);
    return sequence;
}

// Writes the series list (0008,1115) into the manager; an empty list as a sequence
// without items.
void PutSeries(AttributeManager& manager, const std::vector<std::string>& uids)
{
    if (uids.empty()) {
        AttributeSequence* pSequence = nullptr;
        manager.FindOrCreateAttribute(kSeriesSequenceTag, pSequence, true, false);
        return;
    }
    ErrorLog log;
    SeriesList(uids).GetAttributes(manager, log);
}

// One item of (0008,1200): its UID values (null: no attribute) and its series.
struct ScanSpec {
    std::vector<const char*> uid;
    bool bHasUID;
    std::vector<std::string> series;
};

void PutScans(AttributeManager& manager, const std::vector<ScanSpec>& scans)
{
    AttributeSequence* pSequence = nullptr;
    manager.FindOrCreateAttribute(kOtherScansTag, pSequence, true, false);
    pSequence->Allocate(static_cast<uint32_t>(scans.size()), &manager);
    for (size_t i = 0; i < scans.size(); ++i) {
        AttributeManager& item = *(*pSequence)[i];
        if (scans[i].bHasUID)
            PutUI(item, kScanUIDTag, scans[i].uid);
        if (!scans[i].series.empty())
            PutSeries(item, scans[i].series);
    }
}

std::string SeriesText(const ReferencedSeriesSequence& sequence)
{
    std::string s;
    const Array1D<Series>& list = sequence.GetReferencedSeries();
    for (uint32_t i = 0; i < list.GetSize(); ++i)
        s += (i ? "," : "") + Text(list[i].GetSeriesInstanceUID());
    return s;
}

// "RS=<series> | <scan uid>[<series>] ..." ("RS=-" without a referenced series).
std::string Describe(const CIR& m)
{
    std::string s = "RS=";
    s += m.GetReferencedSeries() ? SeriesText(*m.GetReferencedSeries()) : "-";
    const Array1D<OtherScan>& scans = m.GetReferencedSeriesFromOtherScans();
    for (uint32_t i = 0; i < scans.GetSize(); ++i)
        s += " " + Text(scans[i].GetReferencedScanInstanceUID()) + "[" + SeriesText(scans[i].GetReferencedSeries()) + "]";
    return s;
}

CIR Held()
{
    CIR m;
    m.SetReferencedSeries(SeriesList({"9.1"}));
    Array1D<OtherScan> scans(3);
    for (uint32_t i = 0; i < 3; ++i) {
        scans[i].SetReferencedScanInstanceUID(DcsUniqueIdentifier(("8." + std::to_string(i)).c_str()));
        scans[i].SetReferencedSeries(SeriesList({"8." + std::to_string(i) + ".1"}));
    }
    m.SetReferencedSeriesFromOtherScans(scans);
    return m;
}

}  // namespace

TEST(CommonInstanceReference, ReadTable)
{
    struct Case {
        const char* pName;
        bool bSeries;
        std::vector<std::string> series;  // own (0008,1115), when bSeries
        bool bScans;
        std::vector<ScanSpec> scans;      // (0008,1200), when bScans
        bool bStrict;
        std::vector<std::string> strictErrors;
        std::string strStrict;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::string strLenient;  // read over Held()
    };
    // The scans' items are read leniently by both reads.
    const Case cases[] = {
        {"nothing", false, {}, false, {}, true, {}, "RS=-", true, {}, "RS=9.1 8.0[8.0.1] 8.1[8.1.1] 8.2[8.2.1]"},
        {"own series and two scans", true, {"1.1", "1.2"}, true,
         {{{"2.1"}, true, {"2.1.1"}}, {{"2.2"}, true, {"2.2.1", "2.2.2"}}}, true, {},
         "RS=1.1,1.2 2.1[2.1.1] 2.2[2.2.1,2.2.2]", true, {}, "RS=1.1,1.2 2.1[2.1.1] 2.2[2.2.1,2.2.2]"},
        {"own series without items: the scans are not read", true, {}, true, {{{"2.1"}, true, {"2.1.1"}}}, false,
         {kNoItems}, "RS=", false, {kNoItems}, "RS= 8.0[8.0.1] 8.1[8.1.1] 8.2[8.2.1]"},
        {"second of three scans without a UID: false, nothing logged", false, {}, true,
         {{{"2.1"}, true, {"2.1.1"}}, {{}, false, {"2.2.1"}}, {{"2.3"}, true, {"2.3.1"}}}, false, {},
         "RS=- 2.1[2.1.1] [] []", false, {}, "RS=9.1 2.1[2.1.1] 8.1[8.1.1] 8.2[8.2.1]"},
        {"a scan UID without a value: false, nothing logged", false, {}, true, {{{}, true, {"2.1.1"}}}, false, {},
         "RS=- []", false, {}, "RS=9.1 []"},
        {"a scan UID with two values", false, {}, true, {{{"2.1", "2.9"}, true, {"2.1.1"}}}, false,
         {kScanUIDCount}, "RS=- []", false, {kScanUIDCount}, "RS=9.1 []"},
        {"a scan without series", false, {}, true, {{{"2.1"}, true, {}}}, true, {}, "RS=- 2.1[]", true, {},
         "RS=9.1 2.1[]"},
        {"scans without items", false, {}, true, {}, true, {}, "RS=-", true, {},
         "RS=9.1 8.0[8.0.1] 8.1[8.1.1] 8.2[8.2.1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.bSeries)
            PutSeries(manager, c.series);
        if (c.bScans)
            PutScans(manager, c.scans);

        CIR strict = Held();
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.bStrict);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Describe(strict), c.strStrict);

        CIR lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Describe(lenient), c.strLenient);
    }
}

// Each element alone: the strict item read requires the UID and the series.
TEST(CommonInstanceReference, ItemReads)
{
    AttributeManager item;
    PutUI(item, kScanUIDTag, {"2.1"});
    OtherScan scan;
    ErrorLog log;
    EXPECT_FALSE(scan.SetAttributes(item, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Missing required attribute Referenced Series Sequence [SQ (0008, 1115)]"});
    EXPECT_EQ(Text(scan.GetReferencedScanInstanceUID()), "2.1");

    AttributeManager empty;
    ErrorLog emptyLog;
    EXPECT_FALSE(scan.SetAttributes(empty, emptyLog));
    EXPECT_EQ(Errors(emptyLog), std::vector<std::string>{"Error: Missing required attribute Referenced Scan Instance UID [UI (0020, 000D)]"});
    ErrorLog lenientLog;
    EXPECT_FALSE(scan.UpdateAttributes(empty, lenientLog));
    EXPECT_EQ(lenientLog.NumErrors(), 0);
}

TEST(CommonInstanceReference, WriteAndValidateTable)
{
    struct Case {
        const char* pName;
        void (*build)(CIR&);
        bool bWritten;
        std::vector<std::string> writeErrors;
        std::string strReadBack;
        std::vector<std::string> validErrors;
    };
    const Case cases[] = {
        {"nothing", [](CIR&) {}, true, {}, "RS=-", {}},
        {"held values", [](CIR& m) { m = Held(); }, true, {}, "RS=9.1 8.0[8.0.1] 8.1[8.1.1] 8.2[8.2.1]", {}},
        {"allocated, empty series", [](CIR& m) { m.AllocateReferencedSeries(); }, true, {}, "RS=-", {kNoItems}},
        {"a scan with an empty UID and no series",
         [](CIR& m) {
             Array1D<OtherScan> scans(1);
             m.SetReferencedSeriesFromOtherScans(scans);
         },
         true, {}, "RS=- []",
         {"Error: Referenced Scan Instance UID must have a valid value [Path: SQ (0008, 1200) -> UI (0020, 000D)]",
          "Error: Referenced Series Sequence must have at least 1 item [Path: SQ (0008, 1200) -> SQ (0008, 1115)]"}},
        {"a scan UID that is no UID",
         [](CIR& m) {
             Array1D<OtherScan> scans(2);
             scans[0].SetReferencedScanInstanceUID(DcsUniqueIdentifier("2.1"));
             scans[0].SetReferencedSeries(SeriesList({"2.1.1"}));
             scans[1].SetReferencedScanInstanceUID(DcsUniqueIdentifier("not a uid"));
             scans[1].SetReferencedSeries(SeriesList({"2.2.1"}));
             m.SetReferencedSeriesFromOtherScans(scans);
         },
         false, {"Error: Referenced Scan Instance UID is invalid [Path: SQ (0008, 1200) -> UI (0020, 000D)]"}, "",
         {"Error: Referenced Scan Instance UID must have a valid value [Path: SQ (0008, 1200) -> UI (0020, 000D)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CIR m;
        c.build(m);
        AttributeManager manager;
        ErrorLog writeLog;
        EXPECT_EQ(m.GetAttributes(manager, writeLog), c.bWritten);
        EXPECT_EQ(Errors(writeLog), c.writeErrors);
        if (c.bWritten) {
            CIR back;
            ErrorLog readLog;
            back.UpdateAttributes(manager, readLog);
            EXPECT_EQ(Describe(back), c.strReadBack);
        }
        ErrorLog validLog;
        EXPECT_EQ(m.IsValid(manager, validLog), c.validErrors.empty());
        EXPECT_EQ(Errors(validLog), c.validErrors);
    }
}

TEST(CommonInstanceReference, CopiesAndComparison)
{
    const CIR held = Held();
    CIR copy(held);
    EXPECT_TRUE(copy == held);
    EXPECT_EQ(Describe(copy), Describe(held));

    struct Case {
        const char* pName;
        void (*change)(CIR&);
    };
    const Case cases[] = {
        {"scans swapped",
         [](CIR& m) {
             Array1D<OtherScan>& scans = m.GetReferencedSeriesFromOtherScans();
             OtherScan first = scans[0];
             scans[0] = scans[1];
             scans[1] = first;
         }},
        {"no referenced series", [](CIR& m) { m.DeleteReferencedSeries(); }},
        {"other referenced series", [](CIR& m) { m.SetReferencedSeries(SeriesList({"9.2"})); }},
        {"no scans", [](CIR& m) { m.DeleteReferencedSeriesFromOtherScans(); }},
        {"scan UID", [](CIR& m) { m.GetReferencedSeriesFromOtherScans()[2].SetReferencedScanInstanceUID(DcsUniqueIdentifier("8.20")); }},
        {"scan series", [](CIR& m) { m.GetReferencedSeriesFromOtherScans()[1].SetReferencedSeries(SeriesList({})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CIR other(held);
        c.change(other);
        EXPECT_TRUE(other != held);
        CIR assigned;
        assigned = other;
        EXPECT_TRUE(assigned == other);
        EXPECT_TRUE(assigned != held);
    }

    // Copies out and in are deep.
    Array1D<OtherScan> scans;
    EXPECT_TRUE(held.GetReferencedSeriesFromOtherScans(scans));
    ASSERT_EQ(scans.GetSize(), 3u);
    scans[0].SetReferencedScanInstanceUID(DcsUniqueIdentifier("7"));
    EXPECT_EQ(Text(held.GetReferencedSeriesFromOtherScans()[0].GetReferencedScanInstanceUID()), "8.0");
    ReferencedSeriesSequence series;
    EXPECT_TRUE(held.GetReferencedSeries(series));
    CIR freed(held);
    freed.FreeMemory();
    EXPECT_FALSE(freed.GetReferencedSeries(series));
    EXPECT_EQ(Describe(freed), "RS=-");
    EXPECT_TRUE(freed == CIR());
}

}  // namespace common_instance_reference_module_test
