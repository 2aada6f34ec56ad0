// Hierarchical references: the scan, series and SOP item macros (reads, writes,
// checks, printing) and the user-level objects built on them.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "../itinerary/ItineraryTestUtil.h"
#include "modules/HierarchicalReferences.h"
#include "modules/HierarchicalSopInstanceReference.h"

using namespace ZORVA;
using namespace ItineraryTest;

namespace {

typedef HierarchicalSeriesReference::SopInstanceReferenceSequenceItem SopItem;

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

CodeSequence Purpose(const char* pValue)
{
    CodeSequence code;
    code.SetCodeValue(DcsShortString(pValue));
    code.SetSchemeDesignator(DcsShortString("DCM"));
    code.SetCodeMeaning(DcsLongString("Source image"));
    return code;
}

SopItem MakeItem(const char* pInstance, std::vector<const char*> purposes)
{
    SopItem item;
    item.SetSopInstanceReference(DcsUniqueIdentifier(kCT), DcsUniqueIdentifier(pInstance));
    for (const char* p : purposes)
        EXPECT_TRUE(item.AddPurposeOfReference(Purpose(p)));
    return item;
}

HierarchicalSeriesReference MakeSeries(const char* pUID, std::vector<SopItem> items)
{
    HierarchicalSeriesReference series;
    EXPECT_TRUE(series.SetSeriesInstanceUID(DcsUniqueIdentifier(pUID)));
    Array1D<SopItem> list;
    for (const SopItem& item : items)
        list.Add(item);
    series.SetReferencedSopInstances(list);
    return series;
}

HierarchicalSopInstanceReference MakeScan()
{
    HierarchicalSopInstanceReference scan;
    scan.SetScanInstanceUID(DcsUniqueIdentifier("1.2.3.100"));
    HierarchicalSeriesReference series =
        MakeSeries("1.2.3.200", {MakeItem("1.2.3.301", {"121320"}), MakeItem("1.2.3.302", {})});
    Array1D<DcsApplicationEntity> titles;
    titles.Add(DcsApplicationEntity("ARCHIVE"));
    titles.Add(DcsApplicationEntity("BACKUP"));
    EXPECT_TRUE(series.SetRetrieveAETitle(titles));
    series.SetStorageMediaFileSetID(DcsShortString("DISC7"));
    series.SetStorageMediaFileSetUID(DcsUniqueIdentifier("1.2.3.400"));
    Array1D<HierarchicalSeriesReference> list;
    list.Add(series);
    EXPECT_TRUE(scan.SetReferencedSeries(list));
    return scan;
}

// The written form of MakeScan, for reading.
void WriteScan(AttributeManager& manager)
{
    HierarchicalSopInstanceReference scan = MakeScan();
    ErrorLog log;
    ASSERT_TRUE(scan.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
}

}  // namespace

TEST(HierarchicalReferences, WriteReadBackAndCompare)
{
    HierarchicalSopInstanceReference scan = MakeScan();
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(scan.IsValid());
    ASSERT_TRUE(scan.IsValid(manager, log)) << ::testing::PrintToString(Errors(log));
    WriteScan(manager);
    EXPECT_EQ(Content(manager, 0x0020, 0x000D), "UI 1.2.3.100");
    AttributeManager& series = *Item(manager, 0x0008, 0x1115);
    EXPECT_EQ(Content(series, 0x0008, 0x0054), "AE ARCHIVE\\BACKUP");
    EXPECT_EQ(Content(series, 0x0088, 0x0130), "SH DISC7");
    EXPECT_EQ(Content(series, 0x0088, 0x0140), "UI 1.2.3.400");
    EXPECT_EQ(Content(series, 0x0008, 0x1199), "SQ <2 items>");
    EXPECT_EQ(Content(*Item(series, 0x0008, 0x1199, 0), 0x0040, 0xA170), "SQ <1 items>");
    EXPECT_EQ(Content(*Item(series, 0x0008, 0x1199, 1), 0x0040, 0xA170), "-");

    HierarchicalSopInstanceReference strict;
    EXPECT_TRUE(strict.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(strict == scan);
    HierarchicalSopInstanceReference lenient;
    EXPECT_TRUE(lenient.UpdateAttributes(manager, log));
    EXPECT_TRUE(lenient == scan);

    // Deep copies and comparison at every level.
    HierarchicalSopInstanceReference copy(scan);
    copy.GetReferencedSeries()[0].GetReferencedSopInstances()[1].GetPurposeOfReference().Add(Purpose("121321"));
    EXPECT_TRUE(copy != scan);
    EXPECT_EQ(scan.GetReferencedSeries()[0].GetReferencedSopInstances()[1].GetPurposeOfReference().GetSize(), 0u);
    copy = scan;
    EXPECT_TRUE(copy == scan);
    copy.GetReferencedSeries()[0].DeleteStorageMediaFileSetID();
    EXPECT_TRUE(copy != scan);
}

TEST(HierarchicalReferences, ReadTable)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> change;  // applied to the written MakeScan
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::vector<std::string> warnings;
    };
    auto series = [](AttributeManager& m) -> AttributeManager& { return *Item(m, 0x0008, 0x1115); };
    const Case cases[] = {
        {"complete", [](AttributeManager&) {}, true, {}, true, {}, {}},
        {"no Scan Instance UID", [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0020, 0x000D)); }, false,
         {"Error: Scan Instance UID required attribute not found [UI (0020, 000D)]"}, true, {}, {}},
        {"no series sequence", [](AttributeManager& m) { m.DeleteAttribute(Tag(0x0008, 0x1115)); }, false,
         {"Error: Referenced Series Sequence required sequence attribute not found [SQ (0008, 1115)]"}, true, {}, {}},
        {"empty Retrieve AE Title",
         [series](AttributeManager& m) {
             series(m).DeleteAttribute(Tag(0x0008, 0x0054));
             Fill(series(m), {{0x0008, 0x0054, "AE", {}}});
         },
         true, {}, true, {},
         {ItemWarn("Retrieve AE Title optional attribute has VM=0", 0x0008, 0x1115, "AE", 0x0008, 0x0054)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        WriteScan(manager);
        c.change(manager);
        HierarchicalSopInstanceReference strict;
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.bStrict);
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Warnings(log), c.warnings);
        HierarchicalSopInstanceReference lenient = MakeScan();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.bLenient);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
    }
}

TEST(HierarchicalReferences, SeriesWithoutSopSequence)
{
    AttributeManager manager;
    WriteScan(manager);
    AttributeManager& seriesItem = *Item(manager, 0x0008, 0x1115);
    seriesItem.DeleteAttribute(Tag(0x0008, 0x1199));

    // The lenient read is silent and keeps the items held; the strict read reports it
    // under the sequence's path.
    HierarchicalSeriesReference series = MakeScan().GetReferencedSeries()[0];
    ErrorLog log;
    EXPECT_TRUE(series.UpdateAttributes(seriesItem, log));
    EXPECT_EQ(series.GetReferencedSopInstances().GetSize(), 2u);
    EXPECT_FALSE(series.SetAttributes(seriesItem, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{ItemErr("Referenced SOP Sequence attribute was not found", 0x0008,
                                                            0x1199, "SQ", 0x0008, 0x1199)});
    EXPECT_EQ(log.GetPathDepth(), 0u);
}

TEST(HierarchicalReferences, ChecksAndWritesOfIncompleteReferences)
{
    // No series: the UID and an empty sequence are written, the check reports it.
    HierarchicalSopInstanceReference scan;
    scan.SetScanInstanceUID(DcsUniqueIdentifier("1.2.3"));
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(scan.GetAttributes(manager, log));
    EXPECT_EQ(Content(manager, 0x0008, 0x1115), "SQ <0 items>");
    EXPECT_FALSE(scan.IsValid(manager, log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{Err("Mandatory attribute(Type=1): Referenced Series Sequence "
                                                        "cannot have 0 elements",
                                                        "SQ", 0x0008, 0x1115)});

    // A series without SOP items writes no SOP sequence; its check reports it under the
    // path, and the scan adds its own line.
    HierarchicalSeriesReference bare = MakeSeries("1.2.3.9", {});
    AttributeManager seriesManager;
    ErrorLog seriesLog;
    EXPECT_TRUE(bare.GetAttributes(seriesManager, seriesLog));
    EXPECT_EQ(Content(seriesManager, 0x0008, 0x1199), "-");
    Array1D<HierarchicalSeriesReference> list;
    list.Add(bare);
    ASSERT_TRUE(scan.SetReferencedSeries(list));  // the argument-less series check does not need items
    EXPECT_FALSE(scan.IsValid(manager, seriesLog));
    EXPECT_EQ(Errors(seriesLog),
              (std::vector<std::string>{ItemErr("Mandatory Referenced SOP Sequence (Table 92) is missing", 0x0008,
                                                0x1199, "SQ", 0x0008, 0x1199),
                                        Err("Mandatory attribute(Type=1): Referenced Series Sequence is not valid.",
                                            "SQ", 0x0008, 0x1115)}));

    // The setters refuse what fails its check and keep what they held.
    HierarchicalSopInstanceReference full = MakeScan();
    Array1D<HierarchicalSeriesReference> noUID(1);
    EXPECT_FALSE(full.SetReferencedSeries(noUID));
    EXPECT_TRUE(full == MakeScan());
    Array1D<DcsApplicationEntity> titles;
    titles.Add(DcsApplicationEntity("GOOD"));
    titles.Add(DcsApplicationEntity("BAD\\TITLE"));
    EXPECT_FALSE(full.GetReferencedSeries()[0].SetRetrieveAETitle(titles));
    EXPECT_FALSE(bare.SetSeriesInstanceUID(DcsUniqueIdentifier("1.02.a")));
    EXPECT_EQ(Text(bare.GetSeriesInstanceUID()), "1.2.3.9");

    // A held invalid purpose code leaves the whole purpose sequence out of the write.
    SopItem item = MakeItem("1.2.3.5", {"121320"});
    EXPECT_FALSE(item.AddPurposeOfReference(CodeSequence()));
    item.GetPurposeOfReference().Add(CodeSequence());
    EXPECT_FALSE(item.IsValid());
    AttributeManager itemManager;
    EXPECT_TRUE(item.GetAttributes(itemManager, log));
    EXPECT_EQ(Content(itemManager, 0x0040, 0xA170), "-");
    EXPECT_EQ(Content(itemManager, 0x0008, 0x1155), "UI 1.2.3.5");
}

TEST(HierarchicalReferences, Printing)
{
    HierarchicalSeriesReference series = MakeSeries("1.2.3.200", {MakeItem("1.2.3.301", {"121320"})});
    std::ostringstream out;
    out << series;
    EXPECT_EQ(out.str(),
              "Hierarchical Series Reference Macro(Table 92):\n"
              "  Series Instance UID 1.2.3.200\n"
              "  Storage Media File-Set ID \n"
              "  Storage Media File-Set UID \n"
              "  Referenced SOP Sequence { 1\n"
              "    SopInstanceReferenceSequenceItem:\n"
              "   SOP Class UID: 1.2.840.10008.5.1.4.1.1.501.1\n"
              "   SOP Instance UID: 1.2.3.301\n"
              "   Purpose Of Reference: 1\n"
              "      121320\n"
              "  } (Referenced SOP Sequence)\n");

    std::ostringstream scanOut;
    scanOut << MakeScan();
    const std::string text = scanOut.str();
    EXPECT_EQ(text.find("Hierarchical SOP Instance Reference (Table 91):\n  Scan Instance UID 1.2.3.100\n"
                        "Referenced Series Sequence{ 1\nHierarchical Series Reference Macro(Table 92):\n"),
              0u)
        << text;
    EXPECT_NE(text.find("  Retrieve AE Title: 2\n    ARCHIVE\n    BACKUP\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.rfind("}")), "} (Referenced Series Sequence)\n");

    std::ostringstream empty;
    empty << HierarchicalSopInstanceReference();
    EXPECT_EQ(empty.str(),
              "Hierarchical SOP Instance Reference (Table 91):\n  Scan Instance UID \nReferenced Series Sequence{ 0\n"
              "} (Referenced Series Sequence)\n");
}

TEST(HierarchicalReferenceObjects, ScanSeriesAndSopInstances)
{
    typedef HierarchicalReferences::ScanInstance Scan;
    typedef HierarchicalReferences::SeriesInstance Series;
    typedef HierarchicalReferences::SopInstance Sop;

    EXPECT_TRUE(Scan() == Scan());
    Scan scan;
    ASSERT_TRUE(scan.Set(MakeScan()));
    HierarchicalSopInstanceReference back;
    ASSERT_TRUE(scan.Get(back));
    EXPECT_TRUE(back == MakeScan());

    // A series with two SOP items gives two SOP instances with the same UIDs and purposes.
    Array1D<Series> series;
    ASSERT_TRUE(scan.GetSeriesInstances(series));
    ASSERT_EQ(series.GetSize(), 1u);
    Array1D<Sop> sops;
    ASSERT_TRUE(series[0].GetSopInstances(sops));
    ASSERT_EQ(sops.GetSize(), 2u);
    EXPECT_EQ(Text(sops[0].GetSopClassUID()), kCT);
    EXPECT_EQ(Text(sops[1].GetSopInstanceUID()), "1.2.3.302");
    Array1D<Sop::ReferencePurpose> purposes;
    ASSERT_TRUE(sops[0].GetReferencePurposes(purposes));
    ASSERT_EQ(purposes.GetSize(), 1u);
    EXPECT_EQ(Text(purposes[0].m_strCodeValue), "121320");
    EXPECT_EQ(Text(purposes[0].m_strCodingSchemeDesignator), "DCM");
    EXPECT_EQ(Text(purposes[0].m_strCodeMeaning), "Source image");

    // Building back gives the same macro.
    Series rebuilt;
    rebuilt.SetSeriesInstanceUID(series[0].GetSeriesInstanceUID());
    Array1D<DcsApplicationEntity> titles;
    series[0].GetRetrieveAETitle(titles);
    rebuilt.SetRetrieveAETitle(titles);
    rebuilt.SetStorageMediaFileSetID(series[0].GetStorageMediaFileSetID());
    rebuilt.SetStorageMediaFileSetUID(series[0].GetStorageMediaFileSetUID());
    Array1D<Sop> newSops(2);
    for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(newSops[i].SetSopInstanceReference(sops[i].GetSopClassUID(), sops[i].GetSopInstanceUID()));
        Array1D<Sop::ReferencePurpose> p;
        sops[i].GetReferencePurposes(p);
        ASSERT_TRUE(newSops[i].SetReferencePurposes(p));
    }
    ASSERT_TRUE(rebuilt.SetSopInstances(newSops));
    EXPECT_TRUE(rebuilt == series[0]);

    // Invalid purposes and series are refused with nothing changed.
    Sop::ReferencePurpose noScheme;
    noScheme.m_strCodeValue = DcsShortString("1");
    noScheme.m_strCodeMeaning = DcsLongString("x");
    EXPECT_FALSE(newSops[0].AddReferencePurpose(noScheme));
    Array1D<Sop::ReferencePurpose> bad(1);
    bad[0] = noScheme;
    EXPECT_FALSE(newSops[0].SetReferencePurposes(bad));
    Array1D<Sop::ReferencePurpose> kept;
    newSops[0].GetReferencePurposes(kept);
    EXPECT_EQ(kept.GetSize(), 1u);

    Array1D<Series> withEmpty(1);
    EXPECT_FALSE(scan.SetSeriesInstances(withEmpty));
    scan.Get(back);
    EXPECT_TRUE(back == MakeScan());
}
