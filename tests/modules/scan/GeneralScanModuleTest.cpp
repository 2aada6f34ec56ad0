// GeneralScanModule: strict and lenient reads with the referenced-scans rules for TDR
// objects and DICOS versions, writes, validation against the manager's Modality,
// comparison and the accessors' rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScanTestUtil.h"
#include "modules/GeneralScanModule.h"

namespace general_scan_module_test {

using namespace ZORVA;
using namespace ScanTest;

namespace {

const char* const kUID = "1.2.826.0.1.3680043.2.1125.8.1";
const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

const std::vector<Attr> kScanHead = {{0x0020, 0x000D, "UI", {kUID}},
                                     {0x0008, 0x0020, "DA", {"20261213"}},
                                     {0x0008, 0x0030, "TM", {"101500"}},
                                     {0x4010, 0x1048, "CS", {"OPERATIONAL"}},
                                     {0x0020, 0x0010, "SH", {"SCAN-1"}}};
const Attr kCTModality = {0x0008, 0x0060, "CS", {"CT"}};
const Attr kTDRModality = {0x0008, 0x0060, "CS", {"TDR"}};
const std::vector<Attr> kOptional = {{0x0008, 0x1030, "LO", {"Hold baggage"}},
                                     {0x6100, 0x0028, "US", {"2"}},
                                     {0x6100, 0x0032, "US", {"3"}}};

const char* const kDescribedScan = "UID=1.2.826.0.1.3680043.2.1125.8.1 DA=20261213 TM=101500 TYPE=OPERATIONAL ID=SCAN-1";
const char* const kEmpty = "UID= DA= TM= TYPE= ID=";

// One item per entry: its attributes (Referenced SOP Class and Instance UIDs).
typedef std::vector<std::vector<Attr>> Items;

Items References(int n)
{
    Items items;
    for (int i = 0; i < n; ++i)
        items.push_back({{0x0008, 0x1150, "UI", {kCT}}, {0x0008, 0x1155, "UI", {"1.2.3." + std::to_string(i + 1)}}});
    return items;
}

void PutReferences(AttributeManager& manager, const Items& items)
{
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(Tag(0x0008, 0x1110), pSequence, true, false) && pSequence);
    ASSERT_TRUE(pSequence->Allocate(items.size(), &manager));
    for (size_t i = 0; i < items.size(); ++i)
        Fill(*(*pSequence)[i], items[i]);
}

std::string Describe(const GeneralScanModule& m)
{
    std::string s = "UID=" + Text(m.GetScanInstanceUID()) + " DA=" + Text(m.GetScanDate()) + " TM=" +
                    Text(m.GetScanTime()) + " TYPE=" + Text(m.GetScanTypeAsString()) + " ID=" + Text(m.GetScanID());
    if (!m.GetScanDescription().IsEmpty())
        s += " DESC=" + Text(m.GetScanDescription());
    if (m.HasReferencedScans()) {
        Array1D<SopInstanceReference> references;
        m.GetReferencedScans(references);
        s += " REF=" + std::to_string(references.GetSize());
        for (uint32_t i = 0; i < references.GetSize(); ++i)
            s += (i ? "," : ":") + Text(references[i].GetReferencedSopInstanceUID());
    }
    if (m.HasNumberOfViews())
        s += " VIEWS=" + std::to_string(m.GetNumberOfViews());
    if (m.HasNumberOfEnergies())
        s += " EN=" + std::to_string(m.GetNumberOfEnergies());
    return s;
}

GeneralScanModule Held()
{
    GeneralScanModule m;
    m.SetScanInstanceUID(DcsUniqueIdentifier("9.9"));
    m.SetScanDateAndTime(DcsDate("19991231"), DcsTime("2359"));
    m.SetScanType(GeneralScanModule::enumNonOperational);
    m.SetScanDescription(DcsLongString("old"));
    Array1D<SopInstanceReference> references;
    references.SetSize(1, false);
    references[0].SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    references[0].SetReferencedSopInstanceUID(DcsUniqueIdentifier("9.9.9"));
    m.SetReferencedScans(references);
    m.SetScanID(DcsShortString("OLD"));
    m.SetNumberOfViews(1);
    m.SetNumberOfEnergies(1);
    return m;
}

const char* const kDescribedHeld = "UID=9.9 DA=19991231 TM=2359 TYPE=NON_OPERATIONAL ID=OLD DESC=old REF=1:9.9.9 VIEWS=1 EN=1";
const std::string kNoSequence =
    Err("Missing attribute Referenced Scans Sequence (required if Modality is TDR)", "SQ", 0x0008, 0x1110);
const std::string kNoVersion = Err("Missing required attribute DICOS Version", "CS", 0x4010, 0x103A);

}  // namespace

// ---- Reading -------------------------------------------------------------------------

TEST(GeneralScanModule, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> data;
        int nItems;  // -1: no sequence (0008,1110); else References(nItems)
        std::vector<std::string> errors;  // of the strict read (false when not empty)
        std::vector<std::string> warnings;
        std::string strStrict;  // Describe after the strict read of Held()
        std::vector<std::string> lenientErrors;
        std::string strLenient;  // Describe after the lenient read of Held()
    };
    const std::string kScan(kDescribedScan);
    const std::string kOld = " DESC=old REF=1:9.9.9 VIEWS=1 EN=1";
    const Case cases[] = {
        {"a CT scan", With({kV03, kCTModality}, kScanHead), -1, {}, {}, kScan, {}, kScan + kOld},
        {"every value", With(With({kV03, kCTModality}, kScanHead), kOptional), 2, {}, {},
         kScan + " DESC=Hold baggage REF=2:1.2.3.1,1.2.3.2 VIEWS=2 EN=3", {},
         kScan + " DESC=Hold baggage REF=2:1.2.3.1,1.2.3.2 VIEWS=2 EN=3"},
        {"TDR under V03 without referenced scans", With({kV03, kTDRModality}, kScanHead), -1, {kNoSequence}, {},
         kScan, {}, kScan + kOld},
        {"TDR under V02A without referenced scans: a warning",
         With({kV02A, kTDRModality}, kScanHead),
         -1,
         {},
         {"Warning: Referenced Scans Sequence is required if Modality is TDR as of V03"},
         kScan,
         {},
         kScan + kOld},
        {"TDR without a version: the V03 rule", With({kTDRModality}, kScanHead), -1, {kNoVersion, kNoSequence}, {},
         kScan, {}, kScan + kOld},
        {"a CT scan without a version", With({kCTModality}, kScanHead), -1, {kNoVersion}, {}, kScan, {}, kScan + kOld},
        {"Modality TDR with two values is not TDR",
         With({kV03, {0x0008, 0x0060, "CS", {"TDR", "TDR"}}}, kScanHead), -1, {}, {}, kScan, {}, kScan + kOld},
        {"TDR with referenced scans", With({kV03, kTDRModality}, kScanHead), 1, {}, {}, kScan + " REF=1:1.2.3.1", {},
         kScan + " DESC=old REF=1:1.2.3.1 VIEWS=1 EN=1"},
        {"an empty sequence", With({kV03, kTDRModality}, kScanHead), 0, {}, {}, kScan + " REF=0", {},
         kScan + " DESC=old REF=0 VIEWS=1 EN=1"},
        {"only the version",
         {kV03},
         -1,
         {Err("Missing required attribute Scan Instance ID", "UI", 0x0020, 0x000D),
          Err("Missing required attribute Scan Date", "DA", 0x0008, 0x0020),
          Err("Missing required attribute Scan Time", "TM", 0x0008, 0x0030),
          Err("Missing required attribute Scan Type", "CS", 0x4010, 0x1048),
          Err("Missing required attribute Scan ID", "SH", 0x0020, 0x0010)},
         {},
         kEmpty,
         {},
         kDescribedHeld},
        {"values without value or with two",
         {kV03,
          {0x0020, 0x000D, "UI", {}},
          {0x0008, 0x0020, "DA", {"20261213", "20261214"}},
          {0x0008, 0x0030, "TM", {}},
          {0x4010, 0x1048, "CS", {"OPERATIONAL"}},
          {0x0008, 0x1030, "LO", {"a", "b"}},
          {0x0020, 0x0010, "SH", {"A", "B"}},
          {0x6100, 0x0028, "US", {"1", "2"}},
          {0x6100, 0x0032, "US", {}}},
         -1,
         {Err("Scan Instance ID must have 1 value", "UI", 0x0020, 0x000D),
          Err("Scan Date must have 1 value", "DA", 0x0008, 0x0020),
          Err("Scan Time must have 1 value", "TM", 0x0008, 0x0030),
          Err("Scan Description must have 1 value", "LO", 0x0008, 0x1030),
          Err("Scan ID must have 1 value", "SH", 0x0020, 0x0010),
          Err("Series Number of Views must have 1 value", "US", 0x6100, 0x0028)},
         {},
         "UID= DA= TM= TYPE=OPERATIONAL ID=",
         {Err("Scan Date must have 1 value", "DA", 0x0008, 0x0020),
          Err("Scan Description must have 1 value", "LO", 0x0008, 0x1030),
          Err("Scan ID must have 1 value", "SH", 0x0020, 0x0010),
          Err("Series Number of Views must have 1 value", "US", 0x6100, 0x0028)},
         "UID=9.9 DA=19991231 TM=2359 TYPE=OPERATIONAL ID=OLD DESC=old REF=1:9.9.9 VIEWS=1 EN=1"},
        {"a Scan Type that is no defined term is kept",
         With({kV03}, With(Without(kScanHead, 0x4010, 0x1048), {{0x4010, 0x1048, "CS", {"TEST"}}})), -1, {}, {},
         "UID=1.2.826.0.1.3680043.2.1125.8.1 DA=20261213 TM=101500 TYPE=TEST ID=SCAN-1", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.data);
        if (c.nItems >= 0)
            PutReferences(manager, References(c.nItems));

        GeneralScanModule strict = Held();
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Warnings(log), c.warnings);
        EXPECT_EQ(Describe(strict), c.strStrict);

        GeneralScanModule lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(lenientLog.NumWarnings(), 0);
        if (!c.strLenient.empty()) {
            EXPECT_EQ(Describe(lenient), c.strLenient);
        }
    }
}

// Items are read by the elements' own strict or lenient read, under the sequence's path;
// a sequence of as many items as held updates the elements in place.
TEST(GeneralScanModule, ReferencedScanItems)
{
    AttributeManager manager;
    Fill(manager, With({kV03, kTDRModality}, kScanHead));
    PutReferences(manager, {{{0x0008, 0x1155, "UI", {"1.2.3.7"}}}, {}});

    GeneralScanModule strict;
    ErrorLog log;
    EXPECT_FALSE(strict.SetAttributes(manager, log));
    EXPECT_EQ(Errors(log),
              (std::vector<std::string>{
                  ItemErr("Missing required attribute Referenced SOP Class UID", 0x0008, 0x1110, "UI", 0x0008, 0x1150),
                  ItemErr("Missing required attribute Referenced SOP Class UID", 0x0008, 0x1110, "UI", 0x0008, 0x1150),
                  ItemErr("Missing required attribute Referenced SOP Instance UID", 0x0008, 0x1110, "UI", 0x0008,
                          0x1155)}));

    // Two held elements: the first keeps its class UID, the second both UIDs.
    GeneralScanModule lenient;
    Array1D<SopInstanceReference>& held = lenient.GetReferencedScans();
    held.SetSize(2, false);
    held[0].SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    held[1].SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
    held[1].SetReferencedSopInstanceUID(DcsUniqueIdentifier("5.5"));
    ErrorLog lenientLog;
    EXPECT_TRUE(lenient.UpdateAttributes(manager, lenientLog));
    EXPECT_EQ(lenientLog.NumErrors(), 0);
    Array1D<SopInstanceReference> references;
    lenient.GetReferencedScans(references);
    ASSERT_EQ(references.GetSize(), 2u);
    EXPECT_EQ(Text(references[0].GetReferencedSopClassUID()), kCT);
    EXPECT_EQ(Text(references[0].GetReferencedSopInstanceUID()), "1.2.3.7");
    EXPECT_EQ(Text(references[1].GetReferencedSopInstanceUID()), "5.5");

    // A sequence of another length gives fresh elements.
    GeneralScanModule three = Held();
    AttributeManager other;
    PutReferences(other, {{{0x0008, 0x1155, "UI", {"4.4"}}}, {}, {}});
    ErrorLog otherLog;
    EXPECT_TRUE(three.UpdateAttributes(other, otherLog));
    three.GetReferencedScans(references);
    ASSERT_EQ(references.GetSize(), 3u);
    EXPECT_EQ(Text(references[0].GetReferencedSopClassUID()), "");
    EXPECT_EQ(Text(references[0].GetReferencedSopInstanceUID()), "4.4");
}

// ---- Writing -------------------------------------------------------------------------

TEST(GeneralScanModule, WriteTable)
{
    struct Case {
        const char* pName;
        void (*pSet)(GeneralScanModule&);
        std::vector<Attr> manager;  // what the manager holds before the write
        std::vector<std::string> errors;
        std::vector<std::string> contents;  // the nine tags after the write
    };
    const Case cases[] = {
        {"a new module writes the five Type 1 attributes empty", [](GeneralScanModule&) {}, {}, {},
         {"UI", "DA", "TM", "CS", "-", "-", "SH", "-", "-"}},
        {"every value", [](GeneralScanModule& m) { m = Held(); }, {}, {},
         {"UI 9.9", "DA 19991231", "TM 2359", "CS NON_OPERATIONAL", "LO old", "SQ <1 items>", "SH OLD", "US 1",
          "US 1"}},
        {"referenced scans present without elements", [](GeneralScanModule& m) { m.GetReferencedScans(); }, {}, {},
         {"UI", "DA", "TM", "CS", "-", "SQ <0 items>", "SH", "-", "-"}},
        {"values that fail their VR check",
         [](GeneralScanModule& m) {
             m.SetScanInstanceUID(DcsUniqueIdentifier("1.x"));
             m.SetScanDateAndTime(DcsDate("2026-12-13"), DcsTime("2500"));
             AttributeManager source;
             Fill(source, {{0x4010, 0x1048, "CS", {"operational"}}, {0x0008, 0x1030, "LO", {std::string(65, 'd')}}});
             ErrorLog log;
             m.UpdateAttributes(source, log);
             m.SetScanID(DcsShortString("ABCDEFGHIJKLMNOPQ"));
         },
         {},
         {Err("Scan Instance ID is invalid", "UI", 0x0020, 0x000D), Err("Scan Date is invalid", "DA", 0x0008, 0x0020),
          Err("Scan Time is invalid", "TM", 0x0008, 0x0030), Err("Scan Type is invalid", "CS", 0x4010, 0x1048),
          Err("Scan Description is invalid", "LO", 0x0008, 0x1030), Err("Scan ID is invalid", "SH", 0x0020, 0x0010)},
         {"", "", "", "", "", "-", "", "-", "-"}},
        {"tags held by other attribute classes", [](GeneralScanModule& m) { m = Held(); },
         {{0x0008, 0x0020, "US", {"1"}}, {0x0008, 0x1110, "LO", {"x"}}, {0x6100, 0x0032, "LO", {"x"}}},
         {Err("Unable to save Scan Date in manager", "DA", 0x0008, 0x0020),
          Err("Unable to save Referenced Scan Sequence in manager", "SQ", 0x0008, 0x1110),
          Err("Unable to save Series Number of Energies in manager", "US", 0x6100, 0x0032)},
         {"UI 9.9", "US 1", "TM 2359", "CS NON_OPERATIONAL", "LO old", "LO x", "SH OLD", "US 1", "LO x"}},
    };
    const uint16_t tags[][2] = {{0x0020, 0x000D}, {0x0008, 0x0020}, {0x0008, 0x0030},
                                {0x4010, 0x1048}, {0x0008, 0x1030}, {0x0008, 0x1110},
                                {0x0020, 0x0010}, {0x6100, 0x0028}, {0x6100, 0x0032}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralScanModule m;
        c.pSet(m);
        AttributeManager manager;
        Fill(manager, c.manager);
        ErrorLog log;
        EXPECT_EQ(m.GetAttributes(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        std::vector<std::string> contents;
        for (const auto& t : tags)
            contents.push_back(Content(manager, t[0], t[1]));
        EXPECT_EQ(contents, c.contents);
    }
}

// Written items read back to the same module.
TEST(GeneralScanModule, WrittenItemsReadBack)
{
    GeneralScanModule m = Held();
    Array1D<SopInstanceReference>& references = m.GetReferencedScans();
    references.SetSize(3, false);
    for (uint32_t i = 0; i < 3; ++i) {
        references[i].SetReferencedSopClassUID(DcsUniqueIdentifier(kCT));
        references[i].SetReferencedSopInstanceUID(DcsUniqueIdentifier(("1.5." + std::to_string(i)).c_str()));
    }
    AttributeManager manager;
    Fill(manager, {kV03, kTDRModality});
    ErrorLog log;
    ASSERT_TRUE(m.GetAttributes(manager, log));
    GeneralScanModule back;
    EXPECT_TRUE(back.SetAttributes(manager, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_TRUE(back == m);
    EXPECT_EQ(Describe(back), Describe(m));
}

// ---- Validation ----------------------------------------------------------------------

TEST(GeneralScanModule, ValidateTable)
{
    const std::vector<std::string> kFour = {Err("Scan Instance ID must have a valid value", "UI", 0x0020, 0x000D),
                                            Err("Scan Date must have a valid value", "DA", 0x0008, 0x0020),
                                            Err("Scan Time must have a valid value", "TM", 0x0008, 0x0030),
                                            Err("Scan Type must have a valid value", "CS", 0x4010, 0x1048)};
    const std::string kScanID = Err("Scan ID must have a valid value", "SH", 0x0020, 0x0010);
    const std::string kRequired = Err("Referenced Scans Sequence required if Modality is TDR", "SQ", 0x0008, 0x1110);
    struct Case {
        const char* pName;
        void (*pSet)(GeneralScanModule&);
        std::vector<Attr> manager;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"a new module", [](GeneralScanModule&) {}, {}, {kFour[0], kFour[1], kFour[2], kFour[3], kScanID}},
        {"a new module against a TDR",
         [](GeneralScanModule&) {},
         {kTDRModality},
         {kFour[0], kFour[1], kFour[2], kFour[3], kRequired, kScanID}},
        {"a valid module", [](GeneralScanModule& m) { m = Held(); }, {kTDRModality}, {}},
        {"no referenced scans for a CT", [](GeneralScanModule& m) {
             m = Held();
             m.DeleteReferencedScans();
         },
         {kCTModality}, {}},
        {"no referenced scans for a TDR, whatever the version", [](GeneralScanModule& m) {
             m = Held();
             m.DeleteReferencedScans();
         },
         {kTDRModality, kV02A}, {kRequired}},
        {"an empty list counts as present", [](GeneralScanModule& m) {
             m = Held();
             m.GetReferencedScans().FreeMemory();
         },
         {kTDRModality}, {}},
        {"elements check themselves", [](GeneralScanModule& m) {
             m = Held();
             m.GetReferencedScans()[0].SetReferencedSopInstanceUID(DcsUniqueIdentifier(""));
         },
         {}, {Err("Referenced SOP instance UID must have a value", "UI", 0x0008, 0x1155)}},
        {"invalid texts; defined terms play no part", [](GeneralScanModule& m) {
             m = Held();
             m.SetScanInstanceUID(DcsUniqueIdentifier("1.2.abc"));
             m.SetScanDateAndTime(DcsDate("2026"), DcsTime("99"));
             m.SetScanID(DcsShortString("a\\b"));
             AttributeManager source;
             Fill(source, {{0x4010, 0x1048, "CS", {"WHATEVER"}}, {0x0008, 0x1030, "LO", {std::string(65, 'd')}}});
             ErrorLog log;
             m.UpdateAttributes(source, log);
         },
         {},
         {Err("Scan Instance ID must have a valid value", "UI", 0x0020, 0x000D),
          Err("Scan Date must have a valid value", "DA", 0x0008, 0x0020),
          Err("Scan Time must have a valid value", "TM", 0x0008, 0x0030),
          Err("Scan Description must have a valid value", "LO", 0x0008, 0x1030), kScanID}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralScanModule m;
        c.pSet(m);
        AttributeManager manager;
        Fill(manager, c.manager);
        ErrorLog log;
        EXPECT_EQ(m.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
}

// ---- Comparison, copy and release ----------------------------------------------------

TEST(GeneralScanModule, CompareTable)
{
    struct Case {
        const char* pName;
        void (*pChange)(GeneralScanModule&);
    };
    const Case cases[] = {
        {"UID", [](GeneralScanModule& m) { m.SetScanInstanceUID(DcsUniqueIdentifier("9.8")); }},
        {"date", [](GeneralScanModule& m) { m.SetScanDateAndTime(DcsDate("19991230"), DcsTime("2359")); }},
        {"type", [](GeneralScanModule& m) { m.SetScanType(GeneralScanModule::enumOperational); }},
        {"ID", [](GeneralScanModule& m) { m.SetScanID(DcsShortString("old")); }},
        {"description text", [](GeneralScanModule& m) { m.SetScanDescription(DcsLongString("OLD")); }},
        {"referenced scans absent", [](GeneralScanModule& m) { m.DeleteReferencedScans(); }},
        {"referenced scans element",
         [](GeneralScanModule& m) { m.GetReferencedScans()[0].SetReferencedSopInstanceUID(DcsUniqueIdentifier("1")); }},
        {"referenced scans count", [](GeneralScanModule& m) { m.GetReferencedScans().FreeMemory(); }},
        {"views absent, same number held", [](GeneralScanModule& m) { m.DeleteNumberOfViews(); }},
        {"energies", [](GeneralScanModule& m) { m.SetNumberOfEnergies(2); }},
    };
    const GeneralScanModule base = Held();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralScanModule changed(base);
        EXPECT_TRUE(changed == base);
        c.pChange(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_TRUE(changed != base);
        changed = base;
        EXPECT_TRUE(changed == base);
        EXPECT_EQ(Describe(changed), kDescribedHeld);
    }
    // A description held by one side only makes no difference, either way round.
    GeneralScanModule withoutDescription(base);
    withoutDescription.DeleteScanDescription();
    EXPECT_TRUE(withoutDescription == base);
    EXPECT_TRUE(base == withoutDescription);
    EXPECT_FALSE(withoutDescription != base);

    GeneralScanModule m = Held();
    m.FreeMemory();
    EXPECT_EQ(Describe(m), kEmpty);
    EXPECT_TRUE(m == GeneralScanModule());
}

// ---- Accessors -----------------------------------------------------------------------

TEST(GeneralScanModule, Accessors)
{
    GeneralScanModule m = Held();
    EXPECT_FALSE(m.SetScanType(static_cast<GeneralScanModule::SCAN_TYPE>(3)));
    EXPECT_FALSE(m.SetScanType(GeneralScanModule::enumUnknownScanType));
    EXPECT_FALSE(m.SetScanDescription(DcsLongString(std::string(65, 'd').c_str())));
    EXPECT_EQ(Describe(m), kDescribedHeld);
    EXPECT_EQ(m.GetScanType(), GeneralScanModule::enumNonOperational);

    // Without referenced scans the copy empties the caller's array.
    GeneralScanModule empty;
    Array1D<SopInstanceReference> references;
    m.GetReferencedScans(references);
    ASSERT_EQ(references.GetSize(), 1u);
    EXPECT_TRUE(empty.GetReferencedScans(references));
    EXPECT_EQ(references.GetSize(), 0u);
    EXPECT_FALSE(empty.HasReferencedScans());
    // Both direct forms mark the list present.
    const GeneralScanModule& constant = empty;
    EXPECT_EQ(constant.GetReferencedScans().GetSize(), 0u);
    EXPECT_TRUE(empty.HasReferencedScans());

    EXPECT_EQ(empty.GetNumberOfViews(), -1);
    EXPECT_EQ(empty.GetNumberOfEnergies(), -1);
    EXPECT_TRUE(empty.SetNumberOfViews(65535));
    EXPECT_EQ(empty.GetNumberOfViews(), 65535);
    EXPECT_EQ(Text(empty.GetScanDescription()), "");

    struct Row {
        const char* pText;
        GeneralScanModule::SCAN_TYPE nType;
    };
    const Row rows[] = {{"OPERATIONAL", GeneralScanModule::enumOperational},
                        {"NON_OPERATIONAL", GeneralScanModule::enumNonOperational},
                        {"operational", GeneralScanModule::enumUnknownScanType},
                        {"NON-OPERATIONAL", GeneralScanModule::enumUnknownScanType},
                        {"", GeneralScanModule::enumUnknownScanType}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pText);
        EXPECT_EQ(GeneralScanModule::ScanTypeFromString(DcsString(r.pText)), r.nType);
        EXPECT_EQ(GeneralScanModule::IsValidScanType(DcsString(r.pText)), r.nType != 0);
        EXPECT_EQ(Text(GeneralScanModule::ScanTypeToString(r.nType)), r.nType ? r.pText : "");
    }
}

}  // namespace general_scan_module_test
