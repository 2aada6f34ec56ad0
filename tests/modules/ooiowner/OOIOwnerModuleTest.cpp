// The OOI owner module: reads of the owner sequence's item over a table, the write,
// the check, copy and comparison, the personal data kept out of messages once the
// identity is removed, and the user-level mix-in.
#include <gtest/gtest.h>

#include <functional>

#include "OOITestUtil.h"
#include "attributes/Attributes.h"
#include "modules/OOIOwnerModule.h"
#include "modules/OOIOwnerUser.h"

namespace ooi_owner_module_test {

using namespace ZORVA;
using namespace OOITest;

namespace {

typedef ObjectOfInspectionOwnerModule Module;

const char* const kNeededWhenSetting =
    "OOI Owner De-Identification method or De-identification Method Code Sequence needed when setting attributes if "
    "Identity Removed=YES";
const char* const kNeeded =
    "OOI Owner De-Identification method or De-identification Method Code Sequence needed if Identity Removed=YES";

// The owner item: a person owner with a valid identification.
AttributeManager& PutOwner(AttributeManager& manager, uint32_t nItems = 1)
{
    AttributeSequence* pOwner = PutSequence(manager, 0x4010, 0x1047, nItems);
    AttributeManager& item = *(*pOwner)[0];
    Put(item, 0x4010, 0x1009, AS::enumCS, {"PERSON"});
    AttributeSequence* p = PutSequence(item, 0x0040, 0x1101, 2);
    PutCode(*(*p)[0], "ID-7", "AIRLINE", "Doe^Jane");
    PutCode(*(*p)[1], "100002", "DICOS", "RFID");
    Put(item, 0x0008, 0x0080, AS::enumLO, {"Acme Freight"});
    Put(item, 0x4010, 0x1041, AS::enumDT, {"20240301101500"});
    Put(item, 0x0012, 0x0062, AS::enumCS, {"NO"});
    Put(item, 0x4010, 0x1067, AS::enumCS, {"COMMERCIAL"});
    AttributeSignedInt16Bit score;
    score.SetTag(Tag(0x4010, 0x1022));
    score.SetValue(int16_t(-3));
    item.AddAttribute(score);
    return item;
}

AttributeManager& ItemOf(AttributeManager& manager)
{
    AttributeSequence* p = nullptr;
    manager.FindAttribute(Tag(0x4010, 0x1047), p);
    return *(*p)[0];
}

Module ValidModule()
{
    Module module;
    module.SetOOIOwnerType(Module::enumOwnerPerson);
    module.SetPersonId(DcsShortString("AIRLINE"), DcsShortString("ID-7"), DcsLongString("Doe^Jane"));
    module.SetIdType(IdentificationEncodingType::enumEncodingRFID);
    module.SetOrganizationName(DcsLongString("Acme Freight"));
    module.SetTransportClassification(Module::enumCommercial);
    return module;
}

}  // namespace

TEST(ObjectOfInspectionOwnerModule, ReadsTheOwnerItem)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> build;
        bool bStrict;
        bool bResult;
        std::vector<std::string> messages;  // each once
        int nErrors;
        std::function<void(const Module&)> check;
    };
    const Case cases[] = {
        {"valid item", [](AttributeManager& d) { PutOwner(d); }, true, true, {}, 0,
         [](const Module& m) {
             EXPECT_EQ(m.GetOOIOwnerType(), Module::enumOwnerPerson);
             EXPECT_EQ(m.GetTransportClassification(), Module::enumCommercial);
             EXPECT_EQ(m.GetRiskScore(), -3);
             EXPECT_TRUE(m.HasOOIOwnerCreationTime());
             EXPECT_FALSE(m.GetIdentityRemoved());
             EXPECT_EQ(m.GetIdType(), IdentificationEncodingType::enumEncodingRFID);
             OwnerIdentification id;
             EXPECT_TRUE(m.GetPersonId(id));
             EXPECT_EQ(Text(id.GetCodeMeaning()), "Doe^Jane");
         }},
        {"no owner sequence", [](AttributeManager&) {}, false, false, {"OOI Owner Module Owner Sequence is missing"}, 1,
         nullptr},
        {"two items: nothing read", [](AttributeManager& d) { PutOwner(d, 2); }, true, false,
         {"OOI Owner Module Owner Sequence must contain a single item."}, 1,
         [](const Module& m) {
             EXPECT_EQ(m.GetOOIOwnerType(), Module::enumOwnerOther);
             EXPECT_EQ(m.GetRiskScore(), 9);
         }},
        {"owner type CARGO keeps the earlier type", [](AttributeManager& d) {
             Put(PutOwner(d), 0x4010, 0x1009, AS::enumCS, {"CARGO"});
         }, true, false, {"OOI Owner Type is invalid Value=CARGO"}, 1,
         [](const Module& m) { EXPECT_EQ(m.GetOOIOwnerType(), Module::enumOwnerOther); }},
        {"empty owner type", [](AttributeManager& d) { Put(PutOwner(d), 0x4010, 0x1009, AS::enumCS, {""}); }, false,
         false, {"OOI Owner Type is invalid Value="}, 1, nullptr},
        {"identity NO leaves the de-identification untouched", [](AttributeManager& d) {
             Put(PutOwner(d), 0x0012, 0x0063, AS::enumLO, {"NEW METHOD"});
         }, true, true, {}, 0,
         [](const Module& m) {
             ASSERT_EQ(m.GetDeidentificationMethod().GetSize(), 1u);
             EXPECT_EQ(Text(m.GetDeidentificationMethod()[0]), "HELD");
         }},
        {"identity YES without method, strict", [](AttributeManager& d) {
             Put(PutOwner(d), 0x0012, 0x0062, AS::enumCS, {"YES"});
         }, true, false, {}, 2, [](const Module& m) { EXPECT_TRUE(m.GetIdentityRemoved()); }},
        {"identity YES without method, lenient", [](AttributeManager& d) {
             Put(PutOwner(d), 0x0012, 0x0062, AS::enumCS, {"YES"});
         }, false, true, {}, 0, nullptr},
        {"identity YES with a method", [](AttributeManager& d) {
             AttributeManager& item = PutOwner(d);
             Put(item, 0x0012, 0x0062, AS::enumCS, {"YES"});
             Put(item, 0x0012, 0x0063, AS::enumLO, {"BASIC", "RETAIN DATES"});
         }, true, true, {}, 0,
         [](const Module& m) { EXPECT_EQ(m.GetDeidentificationMethod().GetSize(), 2u); }},
        {"identity removed MAYBE", [](AttributeManager& d) {
             Put(PutOwner(d), 0x0012, 0x0062, AS::enumCS, {"MAYBE"});
         }, true, false, {"OOI Owner Identity Removed string must be YES/NO. Value=MAYBE"}, 1, nullptr},
        {"identity removed without value", [](AttributeManager& d) {
             Put(PutOwner(d), 0x0012, 0x0062, AS::enumCS, {});
         }, false, false, {"OOI Owner Identity Removed string cannot be empty"}, 1, nullptr},
        {"risk score without value clears it", [](AttributeManager& d) {
             AttributeManager& item = PutOwner(d);
             item.DeleteAttribute(Tag(0x4010, 0x1022));
             AttributeSignedInt16Bit score;
             score.SetTag(Tag(0x4010, 0x1022));
             item.AddAttribute(score);
         }, false, false, {"OOI Owner Risk Score is present but empty"}, 1,
         [](const Module& m) { EXPECT_FALSE(m.HasRiskScore()); }},
        {"absent risk score keeps it", [](AttributeManager& d) { PutOwner(d).DeleteAttribute(Tag(0x4010, 0x1022)); },
         true, true, {}, 0, [](const Module& m) { EXPECT_EQ(m.GetRiskScore(), 9); }},
        {"transport classification unknown", [](AttributeManager& d) {
             Put(PutOwner(d), 0x4010, 0x1067, AS::enumCS, {"BOAT"});
         }, false, false, {"OOI Owner Transport Classification is invalid. Value=BOAT"}, 1,
         [](const Module& m) { EXPECT_EQ(m.GetTransportClassification(), Module::enumPersonal); }},
        {"transport classification empty, strict", [](AttributeManager& d) {
             Put(PutOwner(d), 0x4010, 0x1067, AS::enumCS, {});
         }, true, false, {"OOI Owner Transport Classification is invalid or empty "}, 2, nullptr},
        {"transport classification empty, lenient", [](AttributeManager& d) {
             Put(PutOwner(d), 0x4010, 0x1067, AS::enumCS, {});
         }, false, true, {}, 0, nullptr},
        {"ID type mismatch", [](AttributeManager& d) {
             AttributeSequence* p = nullptr;
             PutOwner(d).FindAttribute(Tag(0x0040, 0x1101), p);
             PutCode(*(*p)[1], "100002", "DICOS", "TEXT");
         }, true, false,
         {"OOI Owner Person Identification Code Sequence, Id-Type mismatched CodeValue/CodeMeaning. "
          "Value/Meaning=100002/TEXT"},
         1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        c.build(manager);
        // Values held before the read.
        Module module;
        module.SetOOIOwnerType(Module::enumOwnerOther);
        module.SetRiskScore(9);
        module.SetTransportClassification(Module::enumPersonal);
        Array1D<DcsLongString> held;
        held.Add(DcsLongString("HELD"));
        module.SetDeidentificationMethod(held);
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log);
        EXPECT_EQ(bResult, c.bResult) << All(log);
        EXPECT_EQ(log.NumErrors(), c.nErrors) << All(log);
        for (const std::string& message : c.messages)
            EXPECT_EQ(Count(log, message), 1) << message << "\n" << All(log);
        if (std::string(c.pName) == "identity YES without method, strict") {
            EXPECT_EQ(Count(log, kNeededWhenSetting), 2) << All(log);
        }
        if (c.check)
            c.check(module);
    }
}

TEST(ObjectOfInspectionOwnerModule, WritesAndValidates)
{
    struct Case {
        const char* pName;
        std::function<void(Module&)> change;
        bool bWrite;
        std::vector<std::string> check;  // validation messages (each once)
        int nCheckErrors;
    };
    const Case cases[] = {
        {"valid", [](Module&) {}, true, {}, 0},
        {"identity removed with codes only", [](Module& m) {
             m.SetIdentityRemoved(true);
             Array1D<CodeSequence> codes;
             codes.Add(Code("113100", "DCM", "Basic Application Confidentiality Profile"));
             EXPECT_TRUE(m.SetDeidentificationMethodCodeSequence(codes));
         }, true, {}, 0},
        {"identity removed without method", [](Module& m) { m.SetIdentityRemoved(true); }, false, {}, 2},
        {"no owner type", [](Module& m) {
             m = ValidModule();
             Module fresh;
             fresh.SetPersonId(DcsShortString("AIRLINE"), DcsShortString("ID-7"), DcsLongString("Doe^Jane"));
             fresh.SetIdType(IdentificationEncodingType::enumEncodingRFID);
             fresh.SetOrganizationName(DcsLongString("Acme Freight"));
             fresh.SetTransportClassification(Module::enumCommercial);
             m = fresh;
         }, false, {"OOI Owner Type must be set to a valid value."}, 1},
        {"no transport classification", [](Module& m) {
             m.SetTransportClassification(Module::enumUnknownTransportClassification);
         }, true, {"OOI Owner Transport Classification must be set to a valid value."}, 1},
        {"business owner without organisation", [](Module& m) {
             OOIOwnerIdentificationMacro identification = m.GetOOIOwnerIdentification();
             OOIOwnerIdentificationMacro fresh;
             fresh.SetPersonId(DcsShortString("AIRLINE"), DcsShortString("ID-7"), DcsLongString("Doe^Jane"));
             fresh.SetIdType(IdentificationEncodingType::enumEncodingRFID);
             m.SetOOIOwnerIdentification(fresh);
             m.SetOOIOwnerType(Module::enumOwnerBusiness);
         }, true,
         {"OOI Owner Person Identification Code Sequence for non-person owner type must have an organization specified.",
          "Person Identification Macro Organization Code Sequence cannot be empty if Organization Name is not "
          "specified."},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Module module = ValidModule();
        c.change(module);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(module.GetAttributes(manager, log), c.bWrite) << All(log);
        ErrorLog checkLog;
        EXPECT_EQ(module.IsValid(manager, checkLog), c.nCheckErrors == 0) << All(checkLog);
        EXPECT_EQ(checkLog.NumErrors(), c.nCheckErrors) << All(checkLog);
        for (const std::string& message : c.check)
            EXPECT_EQ(Count(checkLog, message), 1) << message << "\n" << All(checkLog);
        if (std::string(c.pName) == "identity removed without method") {
            EXPECT_EQ(Count(log, kNeeded), 2) << All(log);
            EXPECT_EQ(Count(checkLog, kNeeded), 2) << All(checkLog);
        }
        // What was written reads back to the same module, whatever the check said.
        Module again;
        ErrorLog readLog;
        again.UpdateAttributes(manager, readLog);
        EXPECT_TRUE(again == module) << All(readLog) << Dump(manager);
    }
}

TEST(ObjectOfInspectionOwnerModule, WrittenItem)
{
    Module module = ValidModule();
    module.SetRiskScore(4);
    module.SetIdentityRemoved(true);
    Array1D<CodeSequence> codes;
    codes.Add(Code("113100", "DCM", "Basic"));
    module.SetDeidentificationMethodCodeSequence(codes);
    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(module.GetAttributes(manager, log)) << All(log);
    const std::string dump = Dump(ItemOf(manager));
    for (const char* part : {"0008,0080 LO=Acme Freight", "0012,0062 CS=YES",
                             "0012,0064 SQ[0008,0100 SH=113100 | 0008,0102 SH=DCM | 0008,0104 LO=Basic]",
                             "0040,1101 SQ[0008,0100 SH=ID-7 | 0008,0102 SH=AIRLINE | 0008,0104 LO=Doe^Jane;"
                             "0008,0100 SH=100002 | 0008,0102 SH=DICOS | 0008,0103 SH=01 | 0008,0104 LO=RFID]",
                             "4010,1009 CS=PERSON", "4010,1022 SS", "4010,1067 CS=COMMERCIAL"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    EXPECT_EQ(dump.find("0012,0063"), std::string::npos) << dump;

    // Transport classification 0: an empty value; the strict read then reports it.
    module.SetTransportClassification(Module::enumUnknownTransportClassification);
    AttributeManager empty;
    EXPECT_TRUE(module.GetAttributes(empty, log)) << All(log);
    const std::string emptyDump = Dump(ItemOf(empty));
    EXPECT_EQ(emptyDump.substr(emptyDump.size() - 14), " 4010,1067 CS=") << emptyDump;
    Module read;
    ErrorLog readLog;
    EXPECT_FALSE(read.SetAttributes(empty, readLog));
    EXPECT_EQ(Count(readLog, "OOI Owner Transport Classification is invalid or empty "), 1) << All(readLog);

    // Owner type 0 is reported and not written; the rest is.
    Module noType;
    noType.SetTransportClassification(Module::enumHazmat);
    AttributeManager partial;
    ErrorLog partialLog;
    EXPECT_FALSE(noType.GetAttributes(partial, partialLog));
    EXPECT_EQ(Count(partialLog, "OOI Owner Owner Type must have a valid value."), 1) << All(partialLog);
    EXPECT_FALSE(ItemOf(partial).HasAttribute(Tag(0x4010, 0x1009)));
    EXPECT_TRUE(ItemOf(partial).HasAttribute(Tag(0x4010, 0x1067)));
}

TEST(ObjectOfInspectionOwnerModule, RemovedIdentityIsNotEchoed)
{
    // The owner's name fails the PN rule: shown while the identity is kept, not once it is removed.
    for (bool bRemoved : {false, true}) {
        SCOPED_TRACE(bRemoved);
        AttributeManager manager;
        AttributeManager& item = PutOwner(manager);
        AttributeSequence* p = nullptr;
        item.FindAttribute(Tag(0x0040, 0x1101), p);
        PutCode(*(*p)[0], "ID-7", "AIRLINE", "Doe\rJane");
        if (bRemoved) {
            Put(item, 0x0012, 0x0062, AS::enumCS, {"YES"});
            Put(item, 0x0012, 0x0063, AS::enumLO, {"BASIC"});
        }
        Module module;
        ErrorLog log;
        module.SetAttributes(manager, log);
        ErrorLog checkLog;
        module.IsValid(manager, checkLog);
        for (const ErrorLog* pLog : {&log, &checkLog}) {
            EXPECT_EQ(Count(*pLog, "OOI Owner Person Identification Code Sequence, Primary Identification Code Meaning "
                                   "must be a valid VR=PN. Value=Doe\rJane"),
                      bRemoved ? 0 : 1)
                << All(*pLog);
            EXPECT_EQ(All(*pLog).find("Jane") == std::string::npos, bRemoved) << All(*pLog);
        }
    }
}

TEST(ObjectOfInspectionOwnerModule, SettersCopiesAndComparison)
{
    Module module = ValidModule();
    EXPECT_FALSE(module.SetOOIOwnerType(static_cast<Module::OOI_OWNER_TYPE>(6)));
    EXPECT_FALSE(module.SetOOIOwnerType(Module::enumUnknownOOIOwnerType));
    EXPECT_FALSE(module.SetTransportClassification(static_cast<Module::TRANSPORT_CLASSIFICATION>(7)));
    EXPECT_EQ(module.GetOOIOwnerType(), Module::enumOwnerPerson);
    EXPECT_EQ(Text(module.GetTransportClassificationAsString()), "COMMERCIAL");
    EXPECT_EQ(Text(module.GetIdentityRemovedAsString()), "NO");
    Array1D<CodeSequence> invalid;
    invalid.Add(CodeSequence());
    EXPECT_FALSE(module.SetDeidentificationMethodCodeSequence(invalid));

    DcsShortString code;
    DcsString name;
    EXPECT_FALSE(module.GetCountryOfResidence(code, name));
    EXPECT_TRUE(module.AddCountryOfCitizenship(DcsShortString("DE"), DcsString("Germany")));
    ASSERT_TRUE(module.GetCountryOfCitizenship(code, name));
    EXPECT_EQ(Text(code), "DE");
    EXPECT_EQ(Text(name), "Germany");

    const std::function<void(Module&)> changes[] = {
        [](Module& m) { m.SetOOIOwnerType(Module::enumOwnerEntity); },
        [](Module& m) { m.SetRiskScore(0); },
        [](Module& m) {
            DcsDateTime dt;
            dt.Set(DcsString("20240101"));
            EXPECT_TRUE(m.SetOOIOwnerCreationTime(dt));
        },
        [](Module& m) { m.SetIdentityRemoved(true); },
        [](Module& m) {
            Array1D<DcsLongString> v;
            v.Add(DcsLongString("X"));
            m.SetDeidentificationMethod(v);
        },
        [](Module& m) { m.SetTransportClassification(Module::enumHazmat); },
        [](Module& m) { m.SetGender(ObjectOfInspectionModule::enumGenderOther); },
        [](Module& m) { m.SetPersonsAddress(DcsShortText("Elsewhere")); },
    };
    for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i) {
        SCOPED_TRACE(i);
        Module changed(module);
        ASSERT_TRUE(changed == module);
        changes[i](changed);
        EXPECT_TRUE(changed != module);
    }
    Module scored(module), scoredToo(module);
    scored.SetRiskScore(5);
    scoredToo.SetRiskScore(5);
    EXPECT_TRUE(scored == scoredToo);
    scored.DeleteRiskScore();
    EXPECT_EQ(scored.GetRiskScore(), 0);
    EXPECT_FALSE(scored == scoredToo);

    module.FreeMemory();
    EXPECT_TRUE(module == Module());
    EXPECT_EQ(module.GetOOIOwnerIdentification().GetNumberOfPersonIdentificationCodes(), 2u);
}

TEST(ObjectOfInspectionOwnerUser, ForwardsToItsModule)
{
    ObjectOfInspectionOwnerUser user;
    ErrorLog log;
    EXPECT_TRUE(user.Read(ValidModule(), log));
    EXPECT_EQ(user.GetOOIOwnerType(), Module::enumOwnerPerson);
    EXPECT_EQ(user.GetIdType(), IdentificationEncodingType::enumEncodingRFID);
    EXPECT_EQ(Text(user.GetTransportClassificationAsString()), "COMMERCIAL");
    EXPECT_TRUE(user.SetRiskScore(2));
    EXPECT_TRUE(user.HasRiskScore());

    Array1D<CodeSequence> codes;
    codes.Add(Code("113100", "DCM", "Basic"));
    user.GetOOIOwnerModule()->SetDeidentificationMethodCodeSequence(codes);
    Array1D<DcsLongString> methods;
    methods.Add(DcsLongString("BASIC"));
    EXPECT_TRUE(user.SetDeidentificationMethod(methods));
    EXPECT_TRUE(user.DeleteDeidentificationMethod());
    Array1D<CodeSequence> left;
    user.GetOOIOwnerModule()->GetDeidentificationMethodCodeSequence(left);
    EXPECT_EQ(left.GetSize(), 0u);
    EXPECT_EQ(user.GetOOIOwnerModule()->GetDeidentificationMethod().GetSize(), 0u);

    ObjectOfInspectionOwnerUser copy(user);
    EXPECT_TRUE(copy == user);
    Module out;
    EXPECT_TRUE(copy.Write(out, log));
    EXPECT_TRUE(out == *user.GetOOIOwnerModule());
    copy.FreeMemory();
    EXPECT_FALSE(copy == user);
    EXPECT_EQ(log.NumErrors(), 0);
}

}  // namespace ooi_owner_module_test
