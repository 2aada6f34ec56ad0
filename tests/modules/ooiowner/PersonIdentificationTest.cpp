// The person identification macro and the owner's identification built on it: reads
// over a table of items, the write, the organisation condition, the code list
// operations and the owner's fixed positions.
#include <gtest/gtest.h>

#include <functional>

#include "OOITestUtil.h"
#include "attributes/Attributes.h"
#include "modules/OOIOwnerIdentificationMacro.h"
#include "modules/PersonIdentificationMacro.h"

namespace person_identification_test {

using namespace ZORVA;
using namespace OOITest;

namespace {

typedef PersonIdentificationMacro Macro;
typedef OOIOwnerIdentificationMacro Owner;

const char* const kMissingOrganization =
    "Person Identification Macro missing conditional required attributes 'Organization Name' or 'Organization Code "
    "Sequence'";

// An item with two codes, address, two telephone numbers, organisation name and address.
void PutPerson(AttributeManager& item)
{
    AttributeSequence* p = PutSequence(item, 0x0040, 0x1101, 2);
    PutCode(*(*p)[0], "ID-7", "AIRLINE", "Doe^Jane");
    PutCode(*(*p)[1], "100002", "DICOS", "RFID");
    Put(item, 0x0040, 0x1102, AS::enumST, {"1 Main Street"});
    Put(item, 0x0040, 0x1103, AS::enumLO, {"555-0100", "555-0199"});
    Put(item, 0x0008, 0x0080, AS::enumLO, {"Acme Freight"});
    Put(item, 0x0008, 0x0081, AS::enumST, {"2 Dock Road"});
}

struct ReadCase {
    const char* pName;
    std::function<void(AttributeManager&)> build;
    bool bStrict;
    bool bResult;
    std::vector<std::string> messages;
    int nErrors;  // -1: not counted (the codes' own messages come in addition)
    std::function<void(const Macro&)> check;
};

}  // namespace

TEST(PersonIdentificationMacro, ReadsItems)
{
    const ReadCase cases[] = {
        {"full item", PutPerson, true, true, {}, 0,
         [](const Macro& m) {
             EXPECT_EQ(m.GetNumberOfPersonIdentificationCodes(), 2u);
             Array1D<DcsString> numbers;
             EXPECT_TRUE(m.GetPersonsTelephoneNumbers(numbers));
             ASSERT_EQ(numbers.GetSize(), 2u);
             EXPECT_EQ(Text(numbers[1]), "555-0199");
             EXPECT_EQ(Text(m.GetOrganizationName()), "Acme Freight");
             EXPECT_EQ(Text(m.GetOrganizationAddress()), "2 Dock Road");
         }},
        {"no code sequence, strict: the held list stays", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0040, 0x1101));
         }, true, false, {"Person Identification Code Sequence attribute was not found"}, 1,
         [](const Macro& m) { EXPECT_EQ(m.GetNumberOfPersonIdentificationCodes(), 1u); }},
        {"no code sequence, lenient", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0040, 0x1101));
         }, false, true, {}, 0, nullptr},
        {"code sequence without items, lenient too", [](AttributeManager& d) {
             PutPerson(d);
             PutSequence(d, 0x0040, 0x1101, 0);
         }, false, false, {"Person Identification Macro Code Sequence cannot have 0 items."}, 1,
         [](const Macro& m) { EXPECT_EQ(m.GetNumberOfPersonIdentificationCodes(), 1u); }},
        {"second of three items unreadable", [](AttributeManager& d) {
             PutPerson(d);
             AttributeSequence* p = PutSequence(d, 0x0040, 0x1101, 3);
             PutCode(*(*p)[0], "A", "S", "first");
             Put(*(*p)[1], 0x0008, 0x0102, AS::enumSH, {"S"});
             PutCode(*(*p)[2], "C", "S", "third");
         }, true, false, {"Person ID Macro failed to set attributes. Item [1 of 3]"}, -1,
         [](const Macro& m) {
             ASSERT_EQ(m.GetNumberOfPersonIdentificationCodes(), 2u);
             EXPECT_EQ(Text(m.GetPersonIdentificationCode(1)->GetCodeMeaning()), "third");
         }},
        {"no organisation, strict", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0008, 0x0080));
         }, true, false, {}, 2, [](const Macro&) {}},
        {"no organisation, lenient", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0008, 0x0080));
         }, false, true, {}, 0, nullptr},
        {"organisation code instead of name", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0008, 0x0080));
             AttributeSequence* p = PutSequence(d, 0x0008, 0x0082, 1);
             PutCode(*(*p)[0], "ORG1", "DICOS", "Acme");
         }, true, true, {}, 0,
         [](const Macro& m) { EXPECT_EQ(Text(m.GetOrganizationCodeSequence().GetCodeValue()), "ORG1"); }},
        {"empty organisation code without name, strict", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0008, 0x0080));
             PutSequence(d, 0x0008, 0x0082, 0);
         }, true, false,
         {"Person Identification Macro Organization Code Sequence has 0 items but must have 1 item."}, 3, nullptr},
        {"empty organisation code without name, lenient", [](AttributeManager& d) {
             PutPerson(d);
             d.DeleteAttribute(Tag(0x0008, 0x0080));
             PutSequence(d, 0x0008, 0x0082, 0);
         }, false, true, {}, 0, nullptr},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        c.build(item);
        Macro macro(1);  // one code held before the read
        ErrorLog log;
        const bool bResult = c.bStrict ? macro.SetAttributes(item, log) : macro.UpdateAttributes(item, log);
        EXPECT_EQ(bResult, c.bResult) << All(log);
        if (c.nErrors >= 0) {
            EXPECT_EQ(log.NumErrors(), c.nErrors) << All(log);
        }
        for (const std::string& message : c.messages)
            EXPECT_EQ(Count(log, message), 1) << message << "\n" << All(log);
        if (std::string(c.pName) == "no organisation, strict") {
            EXPECT_EQ(Count(log, kMissingOrganization), 2) << All(log);
        }
        if (c.check)
            c.check(macro);
    }
}

TEST(PersonIdentificationMacro, WritesAndValidates)
{
    struct Case {
        const char* pName;
        std::function<void(Macro&)> build;
        std::string dump;                // what is written
        std::vector<std::string> write;  // write messages
        std::vector<std::string> check;  // validation messages
    };
    const std::string codes = "0040,1101 SQ[0008,0100 SH=A | 0008,0102 SH=S | 0008,0104 LO=Alpha]";
    auto base = [](Macro& m) {
        m.AddPersonIdentificationCode(Code("A", "S", "Alpha"));
        m.SetOrganizationName(DcsLongString("Org"));
    };
    const Case cases[] = {
        {"name, no code", base, "0008,0080 LO=Org | " + codes, {}, {}},
        {"no codes", [](Macro& m) { m.SetOrganizationName(DcsLongString("Org")); }, "0008,0080 LO=Org",
         {"Person Identification Macro Identification Code Sequence is empty and cannot be set."},
         {"Person Identification Macro Identification Code Sequence cannot be empty."}},
        {"no name, no code", [](Macro& m) { m.AddPersonIdentificationCode(Code("A", "S", "Alpha")); },
         "0008,0082 SQ[0008,0100 SH= | 0008,0102 SH= | 0008,0104 LO=] | " + codes, {},
         {"Person Identification Macro Organization Code Sequence cannot be empty if Organization Name is not "
          "specified."}},
        {"code instead of name", [](Macro& m) {
             m.AddPersonIdentificationCode(Code("A", "S", "Alpha"));
             m.SetOrganizationCodeSequence(Code("O", "S", "Org"));
         }, "0008,0082 SQ[0008,0100 SH=O | 0008,0102 SH=S | 0008,0104 LO=Org] | " + codes, {}, {}},
        {"name and code", [&](Macro& m) {
             base(m);
             m.SetOrganizationCodeSequence(Code("O", "S", "Org"));
         }, "0008,0080 LO=Org | 0008,0082 SQ[0008,0100 SH=O | 0008,0102 SH=S | 0008,0104 LO=Org] | " + codes, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Macro macro;
        c.build(macro);
        AttributeManager item;
        ErrorLog log;
        EXPECT_EQ(macro.GetAttributes(item, log), c.write.empty()) << All(log);
        EXPECT_EQ(Dump(item), c.dump);
        for (const std::string& message : c.write)
            EXPECT_EQ(Count(log, message), 1) << message << "\n" << All(log);
        ErrorLog checkLog;
        EXPECT_EQ(macro.IsValid(item, checkLog), c.check.empty()) << All(checkLog);
        for (const std::string& message : c.check)
            EXPECT_EQ(Count(checkLog, message), 1) << message << "\n" << All(checkLog);
        EXPECT_EQ(checkLog.NumErrors(), static_cast<int>(c.check.size())) << All(checkLog);
    }
}

TEST(PersonIdentificationMacro, CodeListAndValues)
{
    Macro two(2);
    EXPECT_EQ(two.GetNumberOfPersonIdentificationCodes(), 2u);
    two.FreeMemory();
    EXPECT_EQ(two.GetNumberOfPersonIdentificationCodes(), 0u);

    const CodeSequence invalid = Code("", "S", "no value");
    Macro macro;
    Array1D<CodeSequence> list;
    list.Add(invalid);
    EXPECT_TRUE(macro.SetPersonIdentificationCodeSequence(list));
    EXPECT_EQ(macro.GetNumberOfPersonIdentificationCodes(), 1u);
    EXPECT_FALSE(macro.AddPersonIdentificationCode(invalid));
    for (const char* p : {"B", "C"})
        EXPECT_TRUE(macro.AddPersonIdentificationCode(Code(p, "S", p)));
    EXPECT_FALSE(macro.DeletePersonIdentificationCode(3));
    EXPECT_TRUE(macro.DeletePersonIdentificationCode(0));
    ASSERT_EQ(macro.GetNumberOfPersonIdentificationCodes(), 2u);
    EXPECT_EQ(Text(macro.GetPersonIdentificationCode(0)->GetCodeValue()), "B");
    EXPECT_EQ(Text(macro.GetPersonIdentificationCode(1)->GetCodeValue()), "C");
    EXPECT_EQ(macro.GetPersonIdentificationCode(2), nullptr);
    EXPECT_FALSE(macro.SetPersonIdentificationCode(2, invalid));

    EXPECT_FALSE(macro.SetPersonsAddress(DcsShortText(std::string(1025, 'a').c_str())));
    Array1D<DcsLongString> numbers;
    numbers.Add(DcsLongString("1"));
    numbers.Add(DcsLongString(std::string(65, '9').c_str()));
    EXPECT_FALSE(macro.SetPersonsTelephoneNumbers(numbers));
    EXPECT_FALSE(macro.SetOrganizationCodeSequence(invalid));

    Macro copy(macro);
    EXPECT_TRUE(copy == macro);
    copy.SetOrganizationAddress(DcsShortText("x"));
    EXPECT_TRUE(copy != macro);
    Macro assigned;
    assigned = macro;
    EXPECT_TRUE(assigned == macro);
    assigned.SetPersonIdentificationCode(1, Code("D", "S", "D"));
    EXPECT_FALSE(assigned == macro);
}

TEST(OOIOwnerIdentificationMacro, Positions)
{
    Owner owner;
    EXPECT_EQ(owner.GetNumberOfPersonIdentificationCodes(), 2u);
    Array1D<CodeSequence> list;
    list.Add(Code("A", "S", "A"));
    EXPECT_FALSE(owner.SetPersonIdentificationCodeSequence(list));
    EXPECT_EQ(owner.GetNumberOfPersonIdentificationCodes(), 2u);

    // After FreeMemory the ID type rebuilds both leading positions.
    owner.FreeMemory();
    EXPECT_FALSE(owner.SetIdType(static_cast<IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE>(0)));
    EXPECT_FALSE(owner.SetIdType(static_cast<IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE>(6)));
    EXPECT_TRUE(owner.SetIdType(IdentificationEncodingType::enumEncodingBarcode));
    ASSERT_EQ(owner.GetNumberOfPersonIdentificationCodes(), 2u);
    EXPECT_TRUE(owner.GetPersonId()->IsEmpty());
    const CodeSequence* pType = owner.GetIdType();
    EXPECT_EQ(Text(pType->GetCodeValue()), "100003");
    EXPECT_EQ(Text(pType->GetCodeMeaning()), "BARCODE");
    EXPECT_EQ(Text(pType->GetSchemeDesignator()), "DICOS");
    EXPECT_EQ(Text(pType->GetSchemeVersion()), "01");

    EXPECT_TRUE(owner.SetPersonId(DcsShortString("PASSPORT"), DcsShortString("X123"), DcsLongString("Doe^John")));
    EXPECT_EQ(owner.GetNumberOfAdditionalIdentifications(), 0u);
    OwnerIdentification out;
    EXPECT_FALSE(owner.GetAdditionalIdentification(0, out));

    EXPECT_TRUE(owner.SetGender(ObjectOfInspectionModule::enumGenderMale));
    EXPECT_TRUE(owner.AddCountryOfResidence(DcsShortString("US"), DcsString("United States")));
    EXPECT_TRUE(owner.AddCountryOfResidence(DcsShortString("CA"), DcsString("Canada")));
    EXPECT_TRUE(owner.AddCountryOfCitizenship(DcsShortString("FR"), DcsString("")));
    EXPECT_FALSE(owner.AddCountryOfResidence(DcsShortString("XX"), DcsString(std::string(50, 'n').c_str())));
    EXPECT_TRUE(owner.AddAdditionalIdentification(DcsShortString("LOYALTY"), DcsShortString("L-9"),
                                                  DcsLongString("Gold")));
    EXPECT_EQ(owner.GetNumberOfAdditionalIdentifications(), 5u);

    EXPECT_TRUE(owner.SetGender(ObjectOfInspectionModule::enumGenderFemale));
    EXPECT_FALSE(owner.SetGender(static_cast<ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER>(5)));
    EXPECT_EQ(owner.GetGender(), ObjectOfInspectionModule::enumGenderFemale);
    CodeSequence gender;
    ASSERT_TRUE(owner.GetGender(gender));
    EXPECT_EQ(Text(gender.GetCodeMeaning()), "FEMALE");
    EXPECT_EQ(Text(gender.GetSchemeVersion()), "02");
    EXPECT_EQ(owner.GetNumberOfAdditionalIdentifications(), 5u);  // replaced, not added

    CodeSequence country;
    ASSERT_TRUE(owner.GetCountryOfResidence(country));
    EXPECT_EQ(Text(country.GetCodeValue()), "US");
    EXPECT_EQ(Text(country.GetCodeMeaning()), "United States");
    EXPECT_EQ(Text(country.GetSchemeDesignator()), "ISO 3166-1");
    // A meaning no longer than its prefix gives an empty name (nothing read past its end).
    ASSERT_TRUE(owner.GetCountryOfCitizenship(country));
    EXPECT_EQ(Text(country.GetCodeValue()), "FR");
    EXPECT_TRUE(country.GetCodeMeaning().IsEmpty());

    ASSERT_TRUE(owner.GetAdditionalIdentification(4, out));
    EXPECT_EQ(Text(out.GetCodeValue()), "L-9");
    EXPECT_TRUE(owner.DeleteAdditionalIdentification(0));  // the gender entry
    EXPECT_EQ(owner.GetGender(), ObjectOfInspectionModule::enumUnknownObjectOfInspectionGender);
    EXPECT_FALSE(owner.DeleteAdditionalIdentification(4));
}

TEST(OOIOwnerIdentificationMacro, CountryPrefixWithoutName)
{
    // Meanings exactly as long as the prefix, or one blank longer.
    for (const char* pMeaning : {"Country Of Residence", "Country Of Residence "}) {
        SCOPED_TRACE(pMeaning);
        Owner owner;
        ASSERT_TRUE(owner.AddPersonIdentificationCode(Code("NL", "ISO 3166-1", pMeaning)));
        CodeSequence country = Code("x", "y", "z");
        ASSERT_TRUE(owner.GetCountryOfResidence(country));
        EXPECT_EQ(Text(country.GetCodeValue()), "NL");
        EXPECT_TRUE(country.GetCodeMeaning().IsEmpty());
        EXPECT_FALSE(owner.GetCountryOfCitizenship(country));
    }
}

TEST(OOIOwnerIdentificationMacro, ChecksPersonIdAndIdType)
{
    struct Case {
        const char* pName;
        const char* pPersonName;
        const char* pTypeValue;
        const char* pTypeMeaning;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"valid", "Doe^Jane", "100001", "TEXT", {}},
        {"two unknown texts pass", "Doe", "900", "OTHER", {}},
        {"mismatched type", "Doe^Jane", "100002", "TEXT",
         {"OOI Owner Person Identification Code Sequence, Id-Type mismatched CodeValue/CodeMeaning. "
          "Value/Meaning=100002/TEXT"}},
        {"name with carriage return", "Doe\rJane", "100001", "TEXT",
         {"OOI Owner Person Identification Code Sequence, Primary Identification Code Meaning must be a valid VR=PN. "
          "Value=Doe\rJane"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        AttributeSequence* p = PutSequence(item, 0x0040, 0x1101, 2);
        PutCode(*(*p)[0], "ID", "S", c.pPersonName);
        PutCode(*(*p)[1], c.pTypeValue, "DICOS", c.pTypeMeaning);
        Put(item, 0x0008, 0x0080, AS::enumLO, {"Org"});
        Owner owner;
        ErrorLog log;
        EXPECT_TRUE(owner.SetAttributes(item, log));  // the check does not change the read's result
        EXPECT_EQ(log.NumErrors(), static_cast<int>(c.messages.size())) << All(log);
        for (const std::string& message : c.messages)
            EXPECT_EQ(Count(log, message), 1) << All(log);
        ErrorLog checkLog;
        EXPECT_EQ(owner.IsValid(item, checkLog), c.messages.empty()) << All(checkLog);
    }
    // Masked: the name is not shown.
    Owner owner;
    owner.SetPersonId(DcsShortString("S"), DcsShortString("ID"), DcsLongString("Doe\rJane"));
    owner.SetIdType(IdentificationEncodingType::enumEncodingText);
    owner.SetMaskPersonalData(true);
    AttributeManager item;
    ErrorLog log;
    EXPECT_FALSE(owner.ValidatePersonIdAndIdType(item, log));
    EXPECT_EQ(All(log).find("Jane"), std::string::npos) << All(log);

    // A new owner identification fails: two empty codes.
    Owner empty;
    ErrorLog emptyLog;
    EXPECT_FALSE(empty.IsValid(item, emptyLog));
    EXPECT_EQ(Count(emptyLog, "OOI Owner Person Identification Code Sequence requires Person-Id and Id-Type Code "
                              "Sequence entries for OOI responsible-person or owner"),
              1)
        << All(emptyLog);
}

TEST(OwnerIdentification, SetsOnlyValidValues)
{
    OwnerIdentification id;
    EXPECT_TRUE(id.Set(DcsShortString("S"), DcsShortString("V"), DcsLongString("Meaning")));
    EXPECT_FALSE(id.Set(DcsShortString("S2"), DcsShortString(std::string(17, 'v').c_str()), DcsLongString("M")));
    EXPECT_EQ(Text(id.GetSchemeDesignator()), "S");
    EXPECT_FALSE(id.SetCodeValue(DcsShortString(std::string(17, 'v').c_str())));
    EXPECT_EQ(Text(id.GetCodeValue()), "V");
    OwnerIdentification copy(id);
    EXPECT_TRUE(copy == id);
    copy.SetCodeMeaning(DcsLongString("Other"));
    EXPECT_TRUE(copy != id);
}

}  // namespace person_identification_test
