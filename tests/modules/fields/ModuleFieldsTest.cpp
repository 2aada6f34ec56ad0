// The module field tables on a small record that uses every rule the real modules of
// this folder do not: one-value reads with the field's own texts, checked stores with the
// unable-to-save and is-invalid texts, template writes, presence flags, Type 2 and a
// Type 1C condition, a date held as plain text, and a write that waits for success;
// then fields of module objects (one coded entry, a list of references).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/DcsValueTypes.h"
#include "core/ErrorLog.h"
#include "modules/CodeSequence.h"
#include "modules/ModuleFields.h"
#include "modules/SopInstanceReference.h"

namespace module_fields_test {

using namespace ZORVA;
using namespace ZORVA::ModuleFields;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

struct Record {
    DcsString m_strDate;  // held as text, a DA on the wire
    DcsLongString m_strDescription;
    bool m_bHasDescription = false;
    unsigned short m_nView = 0;
    bool m_bHasView = false;
    DcsShortString m_strLabel;
    DcsDateTime m_dtVersion;  // needed while a label is set; written only after success
};

bool HasLabel(const Record& record)
{
    return !record.m_strLabel.IsEmpty();
}

std::string LabelText(const Record& record)
{
    return Text(record.m_strLabel);
}

constexpr FieldOf<Record, DcsString, AsVR<DcsDate>> kDate(
    &Record::m_strDate,
    {0x0008, 0x0021, "Series Date", "DA", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Series Date", "Series Date must have 1 value", "Unable to save Series Date in manager",
      "Series Data is invalid. %s", "Series Date must have a valid value"}});
constexpr FieldOf<Record, DcsLongString> kDescription(
    &Record::m_strDescription,
    {0x0008, 0x103E, "Series Description", "LO", enumType3, enumReadOneValue, enumWriteValue, enumValidateValue,
     {nullptr, "Series Description must have 1 value", "Unable to save Series Description in manager",
      "Series Description is invalid", "Series Description must have a valid value"}},
    {&Record::m_bHasDescription});
constexpr FieldOf<Record, unsigned short> kView(
    &Record::m_nView,
    {0x6100, 0x0024, "Series View", "US", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Series View must have 1 value", "Unable to save Series View in manager"}},
    {&Record::m_bHasView});
constexpr FieldOf<Record, DcsShortString> kLabel(
    &Record::m_strLabel, {0x0008, 0x0100, "Label", "SH", enumType2, enumReadValue, enumWriteTemplate, enumValidateValue,
                          {nullptr, nullptr, nullptr, nullptr, nullptr, "Label [%s] is not valid"}});
constexpr FieldOf<Record, DcsDateTime, DateTimeFromText> kVersion(
    &Record::m_dtVersion,
    {0x0008, 0x0106, "Group Version", "DT", enumType1C, enumReadValue, enumWriteReplace, enumValidateValue,
     {nullptr, nullptr, "Record::Version", nullptr, "Version is required with label %s"}},
    {nullptr, &HasLabel, &LabelText, true});
constexpr const Field<Record>* kFields[] = {&kDate, &kDescription, &kView, &kLabel, &kVersion};
constexpr FieldTable<Record> kTable(kFields);

void PutText(AttributeManager& manager, uint16_t nGroup, uint16_t nElement, const std::vector<const char*>& values,
             AttributeString::STRING_VR nVR)
{
    Array1D<DcsString> array;
    for (const char* p : values)
        array.Add(DcsString(p));
    AttributeString attribute;
    attribute.SetTag(Tag(nGroup, nElement));
    ASSERT_TRUE(attribute.SetValue(array, nVR));
    ASSERT_TRUE(manager.AddAttribute(attribute));
}

void PutView(AttributeManager& manager, const std::vector<unsigned short>& values)
{
    AttributeUnsignedInt16Bit* pAttribute = nullptr;
    ASSERT_TRUE(manager.FindOrCreateAttribute(Tag(0x6100, 0x0024), pAttribute, true));
    Array1D<unsigned short> array;
    for (unsigned short n : values)
        array.Add(n);
    pAttribute->SetValue(array);
}

std::string VersionText(const Record& record)
{
    DcsString text;
    record.m_dtVersion.Get(text);
    return Text(text);
}

// The record as one line: date|description(flag)|view(flag)|label|version.
std::string Describe(const Record& r)
{
    return Text(r.m_strDate) + "|" + (r.m_bHasDescription ? Text(r.m_strDescription) : "-") + "|" +
           (r.m_bHasView ? std::to_string(r.m_nView) : "-") + "|" + Text(r.m_strLabel) + "|" + VersionText(r);
}

std::string Held(AttributeManager& manager, uint16_t nGroup, uint16_t nElement)
{
    const Tag tag(nGroup, nElement);
    if (!manager.HasAttribute(tag))
        return "<absent>";
    AttributeString* pString = nullptr;
    if (manager.FindAttribute(tag, pString) && pString) {
        std::string text = Text(pString->GetVR()) + ":";
        for (uint32_t i = 0; i < pString->GetSize(); ++i)
            text += (i ? "\\" : "") + Text(*(*pString)[i]);
        return text;
    }
    AttributeUnsignedInt16Bit* pUS = nullptr;
    if (manager.FindAttribute(tag, pUS) && pUS && pUS->GetSize() == 1)
        return "US:" + std::to_string((*pUS)[0]);
    return "?";
}

}  // namespace

TEST(ModuleFields, ReadTable)
{
    enum Content { enumFull, enumEmpty, enumTwoDates, enumTwoDescriptions, enumNoLabel, enumBadVersion, enumEmptyLabel,
                   enumDateOtherClass };
    struct Case {
        const char* pName;
        Content nContent;
        std::vector<std::string> strictErrors;
        std::string strStrict;   // the record after a strict read into a fresh record
        std::string strLenient;  // after a lenient read into a record that held "OLD" values
        std::vector<std::string> lenientErrors;
    };
    const Case cases[] = {
        {"everything", enumFull, {}, "20240101|Bags|3|L1|2020", "20240101|Bags|3|L1|2020", {}},
        {"empty manager",
         enumEmpty,
         {"Error: Missing required attribute Series Date [DA (0008, 0021)]",
          "Error: Label required attribute not found [SH (0008, 0100)]"},
         "|-|-||",
         "19990101|Old|1|OLD|1999",
         {}},
        {"two dates",
         enumTwoDates,
         {"Error: Series Date must have 1 value [DA (0008, 0021)]"},
         "|Bags|3|L1|2020",
         "19990101|Bags|3|L1|2020",
         {"Error: Series Date must have 1 value [DA (0008, 0021)]"}},
        {"two descriptions",
         enumTwoDescriptions,
         {"Error: Series Description must have 1 value [LO (0008, 103E)]"},
         "20240101|-|3|L1|2020",
         "20240101|Old|3|L1|2020",
         {"Error: Series Description must have 1 value [LO (0008, 103E)]"}},
        {"no label: the version is not asked for", enumNoLabel,
         {"Error: Label required attribute not found [SH (0008, 0100)]"}, "20240101|Bags|3||",
         "20240101|Bags|3|OLD|2020", {}},
        {"empty label is Type 2", enumEmptyLabel, {}, "20240101|Bags|3||", "20240101|Bags|3|OLD|2020", {}},
        {"version that is not a date-time",
         enumBadVersion,
         {"Error: Group Version IsValid Failed [DT (0008, 0106)]"},
         "20240101|Bags|3|L1|",
         "20240101|Bags|3|L1|1999",
         {"Error: Group Version IsValid Failed [DT (0008, 0106)]"}},
        {"date of another class", enumDateOtherClass,
         {"Error: Missing required attribute Series Date [DA (0008, 0021)]"}, "|Bags|3|L1|2020",
         "19990101|Bags|3|L1|2020", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (c.nContent != enumEmpty) {
            if (c.nContent == enumDateOtherClass) {
                AttributeUnsignedInt16Bit other;
                other.SetTag(Tag(0x0008, 0x0021));
                other.SetValue(static_cast<unsigned short>(1));
                ASSERT_TRUE(manager.AddAttribute(other));
            } else if (c.nContent == enumTwoDates) {
                PutText(manager, 0x0008, 0x0021, {"20240101", "20240102"}, AttributeString::enumDA);
            } else {
                PutText(manager, 0x0008, 0x0021, {"20240101"}, AttributeString::enumDA);
            }
            if (c.nContent == enumTwoDescriptions)
                PutText(manager, 0x0008, 0x103E, {"Bags", "More"}, AttributeString::enumLO);
            else
                PutText(manager, 0x0008, 0x103E, {"Bags"}, AttributeString::enumLO);
            PutView(manager, {3});
            if (c.nContent == enumEmptyLabel)
                PutText(manager, 0x0008, 0x0100, {""}, AttributeString::enumSH);
            else if (c.nContent != enumNoLabel)
                PutText(manager, 0x0008, 0x0100, {"L1"}, AttributeString::enumSH);
            PutText(manager, 0x0008, 0x0106, {c.nContent == enumBadVersion ? "20X0" : "2020"}, AttributeString::enumDT);
        }
        Record strict;
        ErrorLog strictLog;
        const FieldPass strictPass = kTable.Read(strict, manager, strictLog, true);
        EXPECT_EQ(Errors(strictLog), c.strictErrors);
        EXPECT_EQ(static_cast<bool>(strictPass), c.strictErrors.empty());
        EXPECT_EQ(strictPass.nErrorsAdded, static_cast<int>(c.strictErrors.size()));
        EXPECT_EQ(Describe(strict), c.strStrict);

        Record lenient;
        lenient.m_strDate = "19990101";
        lenient.m_strDescription = "Old";
        lenient.m_bHasDescription = true;
        lenient.m_nView = 1;
        lenient.m_bHasView = true;
        lenient.m_strLabel = "OLD";
        lenient.m_dtVersion.Set(DcsString("1999"));
        ErrorLog lenientLog;
        kTable.Read(lenient, manager, lenientLog, false);
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Describe(lenient), c.strLenient);
    }
}

TEST(ModuleFields, WriteTable)
{
    struct Case {
        const char* pName;
        const char* pDate;
        const char* pDescription;  // null: absent
        int nView;                 // -1: absent
        const char* pLabel;
        const char* pVersion;      // null: empty date-time
        bool bAllFields;
        std::vector<std::string> errors;
        std::vector<std::string> held;  // date, description, view, label, version
    };
    const Case cases[] = {
        {"everything", "20240101", "Bags", 3, "L1", "2020", true, {},
         {"DA:20240101", "LO:Bags", "US:3", "SH:L1", "DT:2020"}},
        {"optional values absent, no label", "20240101", nullptr, -1, "", nullptr, true, {},
         {"DA:20240101", "<absent>", "<absent>", "SH:", "<absent>"}},
        {"invalid date: the is-invalid text with the value", "2024-01-01", nullptr, -1, "", nullptr, false,
         {"Error: Series Data is invalid. 2024-01-01 [DA (0008, 0021)]"},
         {":", "<absent>", "<absent>", "SH:", "<absent>"}},
        {"a value with format characters is printed as it is", "%s%n", nullptr, -1, "", nullptr, false,
         {"Error: Series Data is invalid. %s%n [DA (0008, 0021)]"}, {":", "<absent>", "<absent>", "SH:", "<absent>"}},
        {"invalid label: the template's text, and the version waits for success", "20240101", nullptr, -1,
         "seventeen chars!!", "2020", false,
         {"Error: SetAttributeValue failed to find or create Label [SH (0008, 0100)]"},
         {"DA:20240101", "<absent>", "<absent>", ":", "<absent>"}},
        {"label without version: the replace text", "20240101", nullptr, -1, "L1", nullptr, false,
         {"Error: SetAttribute Failed: Record::Version [-- (0008, 0106)]"},
         {"DA:20240101", "<absent>", "<absent>", "SH:L1", "<absent>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Record record;
        record.m_strDate = c.pDate;
        if (c.pDescription) {
            record.m_strDescription = c.pDescription;
            record.m_bHasDescription = true;
        }
        if (c.nView >= 0) {
            record.m_nView = static_cast<unsigned short>(c.nView);
            record.m_bHasView = true;
        }
        record.m_strLabel = c.pLabel;
        if (c.pVersion)
            record.m_dtVersion.Set(DcsString(c.pVersion));
        AttributeManager manager;
        ErrorLog log;
        const FieldPass pass = kTable.Write(record, manager, log);
        EXPECT_EQ(pass.AllFieldsOk(), c.bAllFields);
        EXPECT_EQ(Errors(log), c.errors);
        const std::vector<std::string> held = {Held(manager, 0x0008, 0x0021), Held(manager, 0x0008, 0x103E),
                                               Held(manager, 0x6100, 0x0024), Held(manager, 0x0008, 0x0100),
                                               Held(manager, 0x0008, 0x0106)};
        EXPECT_EQ(held, c.held);
    }
}

TEST(ModuleFields, ValidateTable)
{
    struct Case {
        const char* pName;
        const char* pDate;
        const char* pDescription;  // null: absent
        const char* pLabel;
        const char* pVersion;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid", "20240101", "Bags", "L1", "2020", {}},
        {"new record", "", nullptr, "", nullptr, {"Error: Series Date must have a valid value [DA (0008, 0021)]"}},
        {"invalid date", "2024", nullptr, "", nullptr, {"Error: Series Date must have a valid value [DA (0008, 0021)]"}},
        {"absent description is not checked", "20240101", nullptr, "", nullptr, {}},
        {"present empty description", "20240101", "", "", nullptr, {}},
        {"invalid label: the must-be-valid text", "20240101", nullptr, "a\\b", "2020",
         {"Error: Label [a\\b] is not valid [SH (0008, 0100)]"}},
        {"label without version: the hook's argument", "20240101", nullptr, "%s%n", nullptr,
         {"Error: Version is required with label %s%n [DT (0008, 0106)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Record record;
        record.m_strDate = c.pDate;
        if (c.pDescription) {
            record.m_strDescription = c.pDescription;
            record.m_bHasDescription = true;
        }
        record.m_strLabel = c.pLabel;
        if (c.pVersion)
            record.m_dtVersion.Set(DcsString(c.pVersion));
        ErrorLog log;
        const FieldPass pass = kTable.Validate(record, log);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(pass.AllFieldsOk(), c.errors.empty());
    }
}

TEST(ModuleFields, EqualityFreeAndEmptiness)
{
    Record a;
    a.m_strDate = "20240101";
    a.m_nView = 4;  // held, but absent
    Record b = a;
    b.m_nView = 5;
    EXPECT_TRUE(kTable.Equal(a, b));  // absent values are not compared
    b.m_bHasView = true;
    EXPECT_FALSE(kTable.Equal(a, b));
    a.m_bHasView = true;
    EXPECT_FALSE(kTable.Equal(a, b));
    a.m_nView = 5;
    EXPECT_TRUE(kTable.Equal(a, b));
    b.m_dtVersion.Set(DcsString("2020"));
    EXPECT_FALSE(kTable.Equal(a, b));

    EXPECT_FALSE(kTable.IsEmpty(b));
    kTable.Free(b);
    EXPECT_TRUE(kTable.IsEmpty(b));
    EXPECT_FALSE(b.m_bHasView);
    EXPECT_EQ(Describe(b), "|-|-||");
}

// ---- Fields of module objects ------------------------------------------------------------

namespace {

struct ItemsRecord {
    CodeSequence m_concept;                          // the only item of a required sequence
    Array1D<SopInstanceReference> m_references;      // an optional sequence of references
};

constexpr ItemOf<ItemsRecord, CodeSequence> kConcept(
    &ItemsRecord::m_concept, {0x0040, 0xA043, "Concept Name Code Sequence", "SQ", enumType1, enumReadValue,
                              enumWriteValue, enumValidateValue, {}});
constexpr SequenceOf<ItemsRecord, SopInstanceReference> kReferences(
    &ItemsRecord::m_references, {0x0008, 0x1199, "Referenced SOP Sequence", "SQ", enumType3, enumReadValue,
                                 enumWriteValue, enumValidateValue, {}});
constexpr const Field<ItemsRecord>* kItemFields[] = {&kConcept, &kReferences};
constexpr FieldTable<ItemsRecord> kItemTable(kItemFields);

const char* const kCT = "1.2.840.10008.5.1.4.1.1.501.1";

ItemsRecord Filled(int nReferences, const char* pClassUID = kCT)
{
    ItemsRecord record;
    record.m_concept.SetCodeValue(DcsShortString("T1"));
    record.m_concept.SetCodeMeaning(DcsLongString("Threat"));
    record.m_concept.SetSchemeDesignator(DcsShortString("DCM"));
    for (int i = 0; i < nReferences; ++i) {
        SopInstanceReference reference;
        reference.SetReferencedSopClassUID(DcsUniqueIdentifier(pClassUID));
        reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier(("1.2." + std::to_string(i)).c_str()));
        record.m_references.Add(reference);
    }
    return record;
}

uint64_t ItemCount(AttributeManager& manager, const Tag& tag)
{
    AttributeSequence* pSequence = nullptr;
    return manager.FindAttribute(tag, pSequence) && pSequence ? pSequence->GetNumberOfItems() : 999;
}

}  // namespace

TEST(ModuleFields, ItemFieldsWriteAndReadBack)
{
    struct Case {
        const char* pName;
        int nReferences;
        uint64_t nConceptItems;
        uint64_t nReferenceItems;  // 999: no sequence
    };
    const Case cases[] = {{"no references: the optional sequence is not written", 0, 1, 999},
                          {"two references", 2, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        const ItemsRecord record = Filled(c.nReferences);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(kItemTable.Write(record, manager, log));
        EXPECT_EQ(ItemCount(manager, Tag(0x0040, 0xA043)), c.nConceptItems);
        EXPECT_EQ(ItemCount(manager, Tag(0x0008, 0x1199)), c.nReferenceItems);

        ItemsRecord read;
        EXPECT_TRUE(kItemTable.Read(read, manager, log, true));
        EXPECT_TRUE(kItemTable.Equal(read, record));
        EXPECT_EQ(log.NumErrors(), 0);
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }
}

TEST(ModuleFields, ItemFieldsReadTable)
{
    enum Content { enumNoConcept, enumConceptWithoutItems, enumConceptWithoutCode, enumBadReference };
    struct Case {
        const char* pName;
        Content nContent;
        std::vector<std::string> strictErrors;
        std::vector<std::string> strictWarnings;
        std::vector<std::string> lenientErrors;
        std::vector<std::string> lenientWarnings;
    };
    const Case cases[] = {
        {"no concept", enumNoConcept,
         {"Error: Concept Name Code Sequence required sequence attribute not found [SQ (0040, A043)]"}, {}, {}, {}},
        {"concept without items", enumConceptWithoutItems, {}, {}, {},
         {"Warning: Concept Name Code Sequence optional sequence attribute has no items [SQ (0040, A043)]"}},
        {"concept item without code value", enumConceptWithoutCode,
         {"Error: Code Value required attribute not found [Path: SQ (0040, A043) -> SH (0008, 0100)]",
          "Error: Error in sequence item 0 for attribute Concept Name Code Sequence [Path: SQ (0040, A043)]"},
         {}, {}, {}},
        {"reference item without class UID", enumBadReference,
         {"Error: Missing required attribute Referenced SOP Class UID [Path: SQ (0008, 1199) -> UI (0008, 1150)]",
          "Error: Error in sequence item 1 for attribute Referenced SOP Sequence [Path: SQ (0008, 1199)]"},
         {},
         {"Error: Missing required attribute Referenced SOP Class UID [Path: SQ (0008, 1199) -> UI (0008, 1150)]",
          "Error: Error in sequence item 1 for attribute Referenced SOP Sequence [Path: SQ (0008, 1199)]"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ErrorLog scratch;
        ASSERT_TRUE(kItemTable.Write(Filled(2), manager, scratch));
        AttributeSequence* pConcept = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0040, 0xA043), pConcept));
        AttributeSequence* pReferences = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(0x0008, 0x1199), pReferences));
        switch (c.nContent) {
        case enumNoConcept: manager.DeleteAttribute(Tag(0x0040, 0xA043)); break;
        case enumConceptWithoutItems: pConcept->Allocate(0, &manager); break;
        case enumConceptWithoutCode: (*pConcept)[0]->DeleteAttribute(Tag(0x0008, 0x0100)); break;
        case enumBadReference: (*pReferences)[1]->DeleteAttribute(Tag(0x0008, 0x1150)); break;
        }
        for (const bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            ItemsRecord record;
            ErrorLog log;
            const FieldPass pass = kItemTable.Read(record, manager, log, bStrict);
            const std::vector<std::string>& errors = bStrict ? c.strictErrors : c.lenientErrors;
            EXPECT_EQ(Errors(log), errors);
            std::vector<std::string> warnings;
            for (int i = 0; i < log.NumWarnings(); ++i)
                warnings.push_back(Text(log.GetWarning(static_cast<uint32_t>(i))));
            EXPECT_EQ(warnings, bStrict ? c.strictWarnings : c.lenientWarnings);
            EXPECT_EQ(static_cast<bool>(pass), errors.empty());
            EXPECT_EQ(log.GetPathDepth(), 0u);
        }
    }
}

TEST(ModuleFields, ItemFieldsValidation)
{
    struct Case {
        const char* pName;
        ItemsRecord record;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid", Filled(1), {}},
        {"empty concept: its messages under the sequence's path",
         ItemsRecord(),
         {"Error: CodeSequence: Code Value (VR=SH) is invalid or empty [] [Path: SQ (0040, A043) -> SH (0008, 0100)]",
          "Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty [] [Path: SQ (0040, A043) -> LO (0008, "
          "0104)]",
          "Error: CodeSequence: Scheme Designator is required. [Path: SQ (0040, A043) -> SH (0008, 0102)]"}},
        {"reference with a letter in its class UID", Filled(2, "1.2.a"),
         {"Error: Referenced SOP class UID must be valid [Path: SQ (0008, 1199) -> UI (0008, 1150)]",
          "Error: Referenced SOP class UID must be valid [Path: SQ (0008, 1199) -> UI (0008, 1150)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ErrorLog log;
        EXPECT_EQ(static_cast<bool>(kItemTable.Validate(c.record, log)), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(log.GetPathDepth(), 0u);
    }

    ItemsRecord a = Filled(2);
    ItemsRecord b = Filled(2);
    EXPECT_TRUE(kItemTable.Equal(a, b));
    b.m_references[1].SetReferencedSopInstanceUID(DcsUniqueIdentifier("9.9"));
    EXPECT_FALSE(kItemTable.Equal(a, b));
    b.m_concept.SetCodeValue(DcsShortString("T2"));
    kItemTable.Free(b);
    EXPECT_TRUE(kItemTable.IsEmpty(b));
    EXPECT_FALSE(kItemTable.IsEmpty(a));
}

// The rules of the scan-level modules on a record of their own: the first value of a
// text attribute (an empty attribute empties the member; another class counts as
// absent), an unchecked write with the field's VR (refused only when the VR is no
// text VR or the tag is held by another class), and the by-type and filled checks.
namespace {

struct TextRecord {
    DcsLongString m_strIndicator;
    DcsInteger m_nNumber;
    DcsLongString m_strEnergy;
};

constexpr FieldOf<TextRecord, DcsLongString> kIndicator(
    &TextRecord::m_strIndicator,
    {0x0020, 0x1040, "Position Reference Indicator", "LO", enumType2, enumReadFirstValue, enumWriteNone,
     enumValidateByType, {"Indicator is required."}});
constexpr FieldOf<TextRecord, DcsInteger> kNumber(
    &TextRecord::m_nNumber, {0x0020, 0x0011, "Series Number", "IS", enumType3, enumReadNone, enumWriteUnchecked,
                             enumValidateNone, {nullptr, nullptr, "Unable to save Series Number in manager"}});
constexpr FieldOf<TextRecord, DcsInteger> kNumberAsXX(
    &TextRecord::m_nNumber, {0x0020, 0x0012, "Number", "XX", enumType3, enumReadNone, enumWriteUnchecked,
                             enumValidateNone, {nullptr, nullptr, "Unable to save Number in manager"}});
constexpr FieldOf<TextRecord, DcsLongString> kEnergy(
    &TextRecord::m_strEnergy, {0x6100, 0x0031, "Series Energy Description", "LO", enumType3, enumReadNone,
                               enumWriteNone, enumValidateFilled, {nullptr, nullptr, nullptr, nullptr, "Energy %s"}});

}  // namespace

TEST(ModuleFields, FirstValueUncheckedFilledAndByType)
{
    struct ReadCase {
        const char* pName;
        void (*pPut)(AttributeManager&);
        bool bStrictOk;
        const char* pAfter;  // the indicator after either read; "old" before
    };
    const ReadCase reads[] = {
        {"two values: the first", [](AttributeManager& m) { PutText(m, 0x0020, 0x1040, {"A", "B"}, AttributeString::enumLO); },
         true, "A"},
        {"no value: emptied", [](AttributeManager& m) { PutText(m, 0x0020, 0x1040, {}, AttributeString::enumLO); },
         true, ""},
        {"absent", [](AttributeManager&) {}, false, "old"},
        {"another class",
         [](AttributeManager& m) {
             AttributeUnsignedInt16Bit* p = nullptr;
             m.FindOrCreateAttribute(Tag(0x0020, 0x1040), p, true);
         },
         false, "old"},
    };
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        c.pPut(manager);
        for (const bool bStrict : {true, false}) {
            TextRecord record;
            record.m_strIndicator = "old";
            ErrorLog log;
            EXPECT_EQ(kIndicator.Read(record, manager, log, bStrict), c.bStrictOk || !bStrict);
            EXPECT_EQ(Errors(log), (bStrict && !c.bStrictOk)
                                       ? std::vector<std::string>{"Error: Indicator is required. [LO (0020, 1040)]"}
                                       : std::vector<std::string>{});
            EXPECT_EQ(Text(record.m_strIndicator), c.pAfter);
        }
    }

    // Unchecked writes store any text with the field's VR.
    TextRecord record;
    record.m_nNumber = DcsInteger("12a");
    AttributeManager manager;
    ErrorLog log;
    EXPECT_TRUE(kNumber.Write(record, manager, log));
    EXPECT_EQ(Held(manager, 0x0020, 0x0011), "IS:12a");
    EXPECT_FALSE(kNumberAsXX.Write(record, manager, log));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0020, 0x0012)));
    PutView(manager, {1});
    const FieldOf<TextRecord, DcsInteger> kNumberOnView(
        &TextRecord::m_nNumber, {0x6100, 0x0024, "View", "IS", enumType3, enumReadNone, enumWriteUnchecked,
                                 enumValidateNone, {nullptr, nullptr, "Unable to save View in manager"}});
    EXPECT_FALSE(kNumberOnView.Write(record, manager, log));
    EXPECT_EQ(Held(manager, 0x6100, 0x0024), "US:1");
    EXPECT_EQ(Errors(log), (std::vector<std::string>{"Error: Unable to save Number in manager [XX (0020, 0012)]",
                                                     "Error: Unable to save View in manager [IS (6100, 0024)]"}));

    // Filled: non-empty and valid whatever the type; by type: the shared check's texts.
    struct CheckCase {
        const char* pEnergy;
        const char* pIndicator;
        std::vector<std::string> errors;
    };
    const std::string kLong(65, 'x');
    const CheckCase checks[] = {
        {"E", "", {}},
        {"", "", {"Error: Energy  [LO (6100, 0031)]"}},
        {kLong.c_str(), kLong.c_str(),
         {"Error: Energy " + kLong + " [LO (6100, 0031)]",
          "Error: Mandatory attribute(Type=2): Position Reference Indicator is not valid. Value=" + kLong +
              " [LO (0020, 1040)]"}},
    };
    for (const CheckCase& c : checks) {
        SCOPED_TRACE(c.pEnergy);
        TextRecord checked;
        checked.m_strEnergy = c.pEnergy;
        checked.m_strIndicator = c.pIndicator;
        ErrorLog checkLog;
        kEnergy.Validate(checked, checkLog);
        kIndicator.Validate(checked, checkLog);
        EXPECT_EQ(Errors(checkLog), c.errors);
    }
}

}  // namespace module_fields_test
