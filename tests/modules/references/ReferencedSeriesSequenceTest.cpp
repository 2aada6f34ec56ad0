// ReferencedSeriesSequence: strict and lenient reads, writes, checks, paths and
// value semantics of the series list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/DcsUniqueIdentifier.h"
#include "core/ErrorLog.h"
#include "modules/ReferencedSeriesSequence.h"

namespace referenced_series_sequence_test {

using namespace ZORVA;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

typedef ReferencedSeriesSequence::ReferencedSeries Series;

const Tag kSeriesSequenceTag(0x0008, 0x1115);
const Tag kSeriesUIDTag(0x0020, 0x000E);
const Tag kInstanceSequenceTag(0x0008, 0x114A);
const Tag kClassTag(0x0008, 0x1150);
const Tag kInstanceTag(0x0008, 0x1155);

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

void PutUI(AttributeManager& manager, const Tag& tag, const std::vector<const char*>& values)
{
    Array1D<DcsString> texts;
    for (const char* p : values)
        texts.Add(DcsString(p));
    AttributeString attribute;
    attribute.SetTag(tag);
    ASSERT_TRUE(attribute.SetValue(texts, AttributeString::enumUI));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

AttributeSequence* PutSequence(AttributeManager& manager, const Tag& tag, uint32_t nItems)
{
    AttributeSequence* pSequence = nullptr;
    EXPECT_TRUE(manager.FindOrCreateAttribute(tag, pSequence, true, false));
    EXPECT_TRUE(pSequence->Allocate(nItems, &manager));
    return pSequence;
}

// How one series item of a test data set looks.
enum UIDHolding { enumNoUID, enumOneUID, enumTwoUIDs, enumEmptyUID };
struct SeriesSpec {
    UIDHolding nUID;
    int nReferences;              // -1: no (0008,1114A); otherwise its number of items
    bool bMissingClass = false;   // the first reference lacks (0008,1150)
};

// Series i has UID "1.<i+1>" and references "<CT>" / "1.<i+1>.<j+1>".
void PutSeries(AttributeManager& root, const std::vector<SeriesSpec>& series)
{
    AttributeSequence* pSequence = PutSequence(root, kSeriesSequenceTag, static_cast<uint32_t>(series.size()));
    for (size_t i = 0; i < series.size(); ++i) {
        AttributeManager& item = *(*pSequence)[i];
        const std::string uid = "1." + std::to_string(i + 1);
        switch (series[i].nUID) {
        case enumNoUID: break;
        case enumOneUID: PutUI(item, kSeriesUIDTag, {uid.c_str()}); break;
        case enumTwoUIDs: PutUI(item, kSeriesUIDTag, {uid.c_str(), "1.9"}); break;
        case enumEmptyUID: PutUI(item, kSeriesUIDTag, {}); break;
        }
        if (series[i].nReferences < 0)
            continue;
        AttributeSequence* pReferences =
            PutSequence(item, kInstanceSequenceTag, static_cast<uint32_t>(series[i].nReferences));
        for (int j = 0; j < series[i].nReferences; ++j) {
            AttributeManager& reference = *(*pReferences)[j];
            if (!(j == 0 && series[i].bMissingClass))
                PutUI(reference, kClassTag, {kCT});
            PutUI(reference, kInstanceTag, {(uid + "." + std::to_string(j + 1)).c_str()});
        }
    }
}

SopInstanceReference Reference(const char* pClass, const std::string& instance)
{
    SopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(pClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(instance.c_str()));
    return reference;
}

Series MakeSeries(const char* pUID, const std::vector<std::string>& instances)
{
    Series series;
    series.SetSeriesInstanceUID(DcsUniqueIdentifier(pUID));
    for (const std::string& instance : instances)
        series.GetReferencedInstances().Add(Reference(kCT, instance));
    return series;
}

// "uid{instance,instance};uid{...}"; a reference without class UID shows as "-instance".
std::string Describe(const ReferencedSeriesSequence& sequence)
{
    std::string s;
    const Array1D<Series>& series = sequence.GetReferencedSeries();
    for (uint32_t i = 0; i < series.GetSize(); ++i) {
        s += (i ? ";" : "") + Text(series[i].GetSeriesInstanceUID()) + "{";
        const Array1D<SopInstanceReference>& references = series[i].GetReferencedInstances();
        for (uint32_t j = 0; j < references.GetSize(); ++j) {
            const std::string cls = Text(references[j].GetReferencedSopClassUID());
            s += (j ? "," : "") + std::string(cls == kCT ? "" : cls.empty() ? "-" : cls + ":") +
                 Text(references[j].GetReferencedSopInstanceUID());
        }
        s += "}";
    }
    return s;
}

const char* const kHeld = "9.9{9.9.1}";

ReferencedSeriesSequence Held()
{
    ReferencedSeriesSequence sequence;
    sequence.GetReferencedSeries().Add(MakeSeries("9.9", {"9.9.1"}));
    return sequence;
}

std::string Path(const std::string& entries) { return " [Path: " + entries + "]"; }

// ---- Reading -------------------------------------------------------------------------

struct ReadCase {
    const char* pName;
    bool bSequence;                 // (0008,1115) present
    std::vector<SeriesSpec> series;
    bool bStrictResult;
    std::vector<std::string> strictErrors;
    const char* pStrictAfter;
    bool bLenientResult;
    std::vector<std::string> lenientErrors;
    const char* pLenientAfter;      // the sequence held kHeld before the lenient read
};

}  // namespace

TEST(ReferencedSeriesSequence, ReadTable)
{
    const std::string kSeriesPath = "SQ (0008, 1115)";
    const std::string kRefPath = kSeriesPath + " -> SQ (0008, 114A)";
    const ReadCase cases[] = {
        {"two series, one reference each", true, {{enumOneUID, 1}, {enumOneUID, 1}},
         true, {}, "1.1{1.1.1};1.2{1.2.1}", true, {}, "1.1{1.1.1};1.2{1.2.1}"},
        {"several references in order", true, {{enumOneUID, 3}},
         true, {}, "1.1{1.1.1,1.1.2,1.1.3}", true, {}, "1.1{1.1.1,1.1.2,1.1.3}"},
        {"sequence absent", false, {},
         false, {"Error: Missing required attribute Referenced Series Sequence [SQ (0008, 1115)]"}, "",
         true, {}, kHeld},
        {"sequence without items", true, {},
         false, {"Error: Referenced Series Sequence must have at least 1 item [SQ (0008, 1115)]"}, "",
         false, {"Error: Referenced Series Sequence must have at least 1 item [SQ (0008, 1115)]"}, kHeld},
        {"series without UID", true, {{enumNoUID, 1}},
         false, {"Error: Missing required attribute Series Instance ID" + Path(kSeriesPath + " -> UI (0020, 000E)")},
         "{1.1.1}", true, {}, "{1.1.1}"},
        {"UID with two values", true, {{enumTwoUIDs, 1}},
         false, {"Error: Series Instance ID must have 1 value" + Path(kSeriesPath + " -> UI (0020, 000E)")},
         "{1.1.1}", true, {"Error: Series Instance ID must have 1 value" + Path(kSeriesPath + " -> UI (0020, 000E)")},
         "{1.1.1}"},
        {"UID without value", true, {{enumEmptyUID, 1}},
         false, {"Error: Series Instance ID must have 1 value" + Path(kSeriesPath + " -> UI (0020, 000E)")},
         "{1.1.1}", true, {}, "{1.1.1}"},
        {"instance sequence without items", true, {{enumOneUID, 0}},
         false, {"Error: Referenced Instance Sequence must have at least 1 item" + Path(kSeriesPath)}, "1.1{}",
         false, {"Error: Referenced Instance Sequence must have at least 1 item" + Path(kSeriesPath)}, "1.1{}"},
        {"instance sequence absent", true, {{enumOneUID, -1}},
         false, {"Error: Missing required attribute Referenced Instance Sequence" + Path(kSeriesPath + " -> SQ (0008, 114A)")},
         "1.1{}", true, {}, "1.1{}"},
        {"reference without class UID", true, {{enumOneUID, 2, true}},
         false, {"Error: Missing required attribute Referenced SOP Class UID" + Path(kRefPath + " -> UI (0008, 1150)")},
         "1.1{-1.1.1,1.1.2}", true, {}, "1.1{-1.1.1,1.1.2}"},
        {"every series is read after a failure", true, {{enumNoUID, 1}, {enumOneUID, 0}, {enumOneUID, 1}},
         false,
         {"Error: Missing required attribute Series Instance ID" + Path(kSeriesPath + " -> UI (0020, 000E)"),
          "Error: Referenced Instance Sequence must have at least 1 item" + Path(kSeriesPath)},
         "{1.1.1};1.2{};1.3{1.3.1}", false,
         {"Error: Referenced Instance Sequence must have at least 1 item" + Path(kSeriesPath)},
         "{1.1.1};1.2{};1.3{1.3.1}"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager root;
        if (c.bSequence)
            PutSeries(root, c.series);

        ReferencedSeriesSequence strict = Held();
        ErrorLog strictLog;
        EXPECT_EQ(strict.SetAttributes(root, strictLog), c.bStrictResult);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(Describe(strict), c.pStrictAfter);
        EXPECT_EQ(strictLog.GetPathDepth(), 0u);

        ReferencedSeriesSequence lenient = Held();
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(root, lenientLog), c.bLenientResult);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Describe(lenient), c.pLenientAfter);
        EXPECT_EQ(lenientLog.GetPathDepth(), 0u);
    }
}

TEST(ReferencedSeriesSequence, LenientReadReplacesEverySeries)
{
    // Three held series, two items: two series read afresh, nothing kept from before.
    ReferencedSeriesSequence sequence;
    sequence.GetReferencedSeries().Add(MakeSeries("7.1", {"7.1.1", "7.1.2"}));
    sequence.GetReferencedSeries().Add(MakeSeries("7.2", {"7.2.1"}));
    sequence.GetReferencedSeries().Add(MakeSeries("7.3", {"7.3.1"}));
    AttributeManager root;
    PutSeries(root, {{enumNoUID, 1}, {enumOneUID, 1}});
    ErrorLog log;
    EXPECT_TRUE(sequence.UpdateAttributes(root, log));
    EXPECT_EQ(Describe(sequence), "{1.1.1};1.2{1.2.1}");
    EXPECT_EQ(log.NumErrors(), 0);
}

TEST(ReferencedSeriesSequence, SeriesItemReadsAlone)
{
    // The series operations on one item, as the common instance reference module uses them.
    AttributeManager root;
    PutSeries(root, {{enumTwoUIDs, 2}});
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(root.FindAttribute(kSeriesSequenceTag, pSequence));
    Series series = MakeSeries("5.5", {"5.5.1"});
    ErrorLog log;
    EXPECT_TRUE(series.UpdateAttributes(*(*pSequence)[0], log));
    EXPECT_EQ(Errors(log), std::vector<std::string>{"Error: Series Instance ID must have 1 value [UI (0020, 000E)]"});
    EXPECT_EQ(Text(series.GetSeriesInstanceUID()), "");
    EXPECT_EQ(series.GetReferencedInstances().GetSize(), 2u);
}

// ---- Writing -------------------------------------------------------------------------

TEST(ReferencedSeriesSequence, WriteThenReadGivesAnEqualSequence)
{
    ReferencedSeriesSequence sequence;
    sequence.GetReferencedSeries().Add(MakeSeries("1.2.3", {"1.2.3.1", "1.2.3.2"}));
    sequence.GetReferencedSeries().Add(MakeSeries("1.2.4", {"1.2.4.1"}));
    AttributeManager root;
    ErrorLog log;
    ASSERT_TRUE(sequence.GetAttributes(root, log));
    EXPECT_EQ(log.NumErrors(), 0);

    ReferencedSeriesSequence read;
    EXPECT_TRUE(read.SetAttributes(root, log));
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_TRUE(read == sequence);
    EXPECT_EQ(Describe(read), "1.2.3{1.2.3.1,1.2.3.2};1.2.4{1.2.4.1}");

    // Writing again into the same manager replaces the items instead of adding to them.
    sequence.GetReferencedSeries().FreeMemory();
    sequence.GetReferencedSeries().Add(MakeSeries("1.2.5", {"1.2.5.1"}));
    ASSERT_TRUE(sequence.GetAttributes(root, log));
    EXPECT_TRUE(read.SetAttributes(root, log));
    EXPECT_EQ(Describe(read), "1.2.5{1.2.5.1}");
}

struct WriteCase {
    const char* pName;
    std::vector<Series> series;
    bool bResult;
    std::vector<std::string> errors;
    int nItems;                          // items of (0008,1115); -1 absent
    std::vector<std::string> itemDumps;  // per item: the tags it holds
};

namespace {

std::string DumpItem(AttributeManager& item)
{
    std::string s;
    AttributeString* pUID = nullptr;
    if (item.FindAttribute(kSeriesUIDTag, pUID) && pUID)
        s += "UID(" + std::to_string(pUID->GetSize()) + ")";
    AttributeSequence* pReferences = nullptr;
    if (item.FindAttribute(kInstanceSequenceTag, pReferences) && pReferences) {
        s += " refs:";
        for (uint64_t i = 0; i < pReferences->GetNumberOfItems(); ++i)
            s += (*pReferences)[i]->HasAttribute(kClassTag) ? "C" : "-";
    }
    return s;
}

}  // namespace

TEST(ReferencedSeriesSequence, WriteTable)
{
    const WriteCase cases[] = {
        {"no series writes nothing", {}, true, {}, -1, {}},
        {"series without references writes only its UID", {MakeSeries("1.2", {})}, true, {}, 1, {"UID(1)"}},
        {"series with an empty UID", {MakeSeries("", {"1.2.1"})}, true, {}, 1, {"UID(1) refs:C"}},
        {"malformed UID stops the write", {MakeSeries("1.a", {"1.a.1"}), MakeSeries("1.3", {"1.3.1"})}, false,
         {"Error: Series Instance ID is invalid [Path: SQ (0008, 1115) -> UI (0020, 000E)]"}, 2, {"UID(0)", ""}},
        {"malformed reference stops the series", {MakeSeries("1.4", {"1.4.x", "1.4.2"}), MakeSeries("1.5", {"1.5.1"})},
         false,
         {"Error: Unable to save Referenced SOP Instance UID in manager [Path: SQ (0008, 1115) -> SQ (0008, 114A) -> "
          "UI (0008, 1155)]"},
         2, {"UID(1) refs:C-", ""}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.pName);
        ReferencedSeriesSequence sequence;
        for (const Series& s : c.series)
            sequence.GetReferencedSeries().Add(s);
        AttributeManager root;
        ErrorLog log;
        EXPECT_EQ(sequence.GetAttributes(root, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
        AttributeSequence* pSequence = nullptr;
        if (c.nItems < 0) {
            EXPECT_FALSE(root.HasAttribute(kSeriesSequenceTag));
            continue;
        }
        ASSERT_TRUE(root.FindAttribute(kSeriesSequenceTag, pSequence));
        ASSERT_EQ(pSequence->GetNumberOfItems(), uint64_t(c.nItems));
        std::vector<std::string> dumps;
        for (int i = 0; i < c.nItems; ++i)
            dumps.push_back(DumpItem(*(*pSequence)[i]));
        EXPECT_EQ(dumps, c.itemDumps);
    }
}

// ---- Validation ----------------------------------------------------------------------

struct ValidCase {
    const char* pName;
    std::vector<Series> series;
    bool bResult;
    std::vector<std::string> errors;
};

TEST(ReferencedSeriesSequence, ValidateTable)
{
    Series badReferences = MakeSeries("1.6", {"1.6.1"});
    badReferences.GetReferencedInstances().Add(SopInstanceReference());
    const ValidCase cases[] = {
        {"valid", {MakeSeries("1.2", {"1.2.1"}), MakeSeries("1.3", {"1.3.1", "1.3.2"})}, true, {}},
        {"no series", {}, false, {"Error: Referenced Series Sequence must have at least 1 item [SQ (0008, 1115)]"}},
        {"series without references", {MakeSeries("1.2", {})}, false,
         {"Error: Referenced Instance Sequence must have at least 1 item [Path: SQ (0008, 1115) -> SQ (0008, 114A)]"}},
        {"empty and malformed UIDs, every series checked",
         {MakeSeries("", {"1.2.1"}), MakeSeries("1.b", {"1.3.1"})}, false,
         {"Error: Series Instance ID must have a valid value [Path: SQ (0008, 1115) -> UI (0020, 000E)]",
          "Error: Series Instance ID must have a valid value [Path: SQ (0008, 1115) -> UI (0020, 000E)]"}},
        {"every reference checked", {badReferences}, false,
         {"Error: Referenced SOP class UID must have a value [Path: SQ (0008, 1115) -> SQ (0008, 114A) -> UI (0008, "
          "1150)]",
          "Error: Referenced SOP instance UID must have a value [Path: SQ (0008, 1115) -> SQ (0008, 114A) -> UI "
          "(0008, 1155)]"}},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.pName);
        ReferencedSeriesSequence sequence;
        for (const Series& s : c.series)
            sequence.GetReferencedSeries().Add(s);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(sequence.IsValid(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
}

// ---- Value semantics -----------------------------------------------------------------

TEST(ReferencedSeriesSequence, CopiesAreDeepAndCompareByContent)
{
    ReferencedSeriesSequence source;
    source.GetReferencedSeries().Add(MakeSeries("1.2", {"1.2.1", "1.2.2"}));
    source.GetReferencedSeries().Add(MakeSeries("1.3", {"1.3.1"}));

    ReferencedSeriesSequence copy(source);
    EXPECT_TRUE(copy == source);
    EXPECT_FALSE(copy != source);
    copy.GetReferencedSeries()[0].GetReferencedInstances()[1].SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.9"));
    EXPECT_TRUE(copy != source);
    EXPECT_EQ(Describe(source), "1.2{1.2.1,1.2.2};1.3{1.3.1}");

    ReferencedSeriesSequence assigned;
    assigned.GetReferencedSeries().Add(MakeSeries("4.4", {}));
    assigned = source;
    EXPECT_TRUE(assigned == source);
    const auto& self = assigned;  // clang warns on a plain "assigned = assigned"
    assigned = self;
    EXPECT_EQ(Describe(assigned), "1.2{1.2.1,1.2.2};1.3{1.3.1}");

    // Differences the comparison must see: one character, the order and the count.
    struct Diff {
        const char* pName;
        ReferencedSeriesSequence other;
    };
    ReferencedSeriesSequence oneChar(source), swapped, shorter;
    oneChar.GetReferencedSeries()[1].SetSeriesInstanceUID(DcsUniqueIdentifier("1.4"));
    swapped.GetReferencedSeries().Add(MakeSeries("1.3", {"1.3.1"}));
    swapped.GetReferencedSeries().Add(MakeSeries("1.2", {"1.2.1", "1.2.2"}));
    shorter.GetReferencedSeries().Add(MakeSeries("1.2", {"1.2.1", "1.2.2"}));
    for (const ReferencedSeriesSequence* p : {&oneChar, &swapped, &shorter}) {
        EXPECT_FALSE(*p == source);
        EXPECT_TRUE(*p != source);
    }

    // The list accessors copy in and out, and ignore the held list itself.
    Array1D<Series> out;
    EXPECT_TRUE(source.GetReferencedSeries(out));
    out[0].SetSeriesInstanceUID(DcsUniqueIdentifier("8.8"));
    EXPECT_EQ(Text(source.GetReferencedSeries()[0].GetSeriesInstanceUID()), "1.2");
    EXPECT_TRUE(source.SetReferencedSeries(source.GetReferencedSeries()));
    EXPECT_TRUE(source.SetReferencedSeries(out));
    EXPECT_EQ(Text(source.GetReferencedSeries()[0].GetSeriesInstanceUID()), "8.8");

    Series series = MakeSeries("2.2", {"2.2.1"});
    Array1D<SopInstanceReference> references;
    EXPECT_TRUE(series.GetReferencedInstances(references));
    EXPECT_TRUE(series.SetReferencedInstances(series.GetReferencedInstances()));
    EXPECT_EQ(series.GetReferencedInstances().GetSize(), 1u);
    references.Add(Reference(kCT, "2.2.2"));
    EXPECT_TRUE(series.SetReferencedInstances(references));
    EXPECT_EQ(series.GetReferencedInstances().GetSize(), 2u);

    series.FreeMemory();
    EXPECT_EQ(Text(series.GetSeriesInstanceUID()), "");
    EXPECT_EQ(series.GetReferencedInstances().GetSize(), 0u);
    source.FreeMemory();
    EXPECT_EQ(source.GetReferencedSeries().GetSize(), 0u);
}

}  // namespace referenced_series_sequence_test
