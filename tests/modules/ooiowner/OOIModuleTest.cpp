// The object-of-inspection module: strict and lenient reads over a table of data
// sets, the write (what is written; an OOI Type or Gender its VR refuses written back
// as read, a mass its VR refuses failing the write), the check, copy and comparison, and the setters' refusals.
#include <gtest/gtest.h>

#include <functional>

#include "OOITestUtil.h"
#include "attributes/Attributes.h"
#include "modules/OOIModule.h"

namespace ooi_module_test {

using namespace ZORVA;
using namespace OOITest;

namespace {

typedef ObjectOfInspectionModule Module;
typedef Module::IdInfo IdInfo;

void PutId(AttributeManager& manager, const char* pID, const char* pAuthority, const char* pType)
{
    if (pID)
        Put(manager, 0x0010, 0x0020, AS::enumLO, {pID});
    if (pAuthority)
        Put(manager, 0x0010, 0x0021, AS::enumLO, {pAuthority});
    if (pType)
        Put(manager, 0x0010, 0x0022, AS::enumCS, {pType});
}

// A complete, valid data set: a person with two further identifiers and every optional value.
void PutFull(AttributeManager& manager)
{
    PutId(manager, "BAG-001", "Airport 7", "RFID");
    Put(manager, 0x4010, 0x1042, AS::enumCS, {"PERSON"});
    Put(manager, 0x0010, 0x0040, AS::enumCS, {"F"});
    AttributeSequence* pOther = PutSequence(manager, 0x0010, 0x1002, 2);
    PutId(*(*pOther)[0], "P-1", "Passport Office", "TEXT");
    PutId(*(*pOther)[1], "T-2", "Airline", "BARCODE");
    AttributeFloat size;
    size.SetTag(Tag(0x4010, 0x1043));
    Array1D<float> values;
    values.Add(1.5f);
    values.Add(2.5f);
    values.Add(3.5f);
    size.SetValue(values);
    manager.AddAttribute(size);
    Put(manager, 0x0010, 0x1030, AS::enumDS, {"72.5"});
    AttributeSequence* pRouting = PutSequence(manager, 0x4010, 0x1064, 1);
    PutCode(*(*pRouting)[0], "R1", "DICOS", "Route One");
    Put(manager, 0x4010, 0x1068, AS::enumLT, {"carry-on"});
    Put(manager, 0x0060, 0x0022, AS::enumLT, {"Black trolley"});
}

struct ReadCase {
    const char* pName;
    std::function<void(AttributeManager&)> build;
    bool bStrict;
    bool bResult;
    std::vector<std::string> messages;  // each logged once
    int nErrors;                        // errors in all
    std::function<void(const Module&)> check;
};

}  // namespace

TEST(ObjectOfInspectionModule, ReadsDataSets)
{
    const ReadCase cases[] = {
        {"full data set, strict", PutFull, true, true, {}, 0,
         [](const Module& m) {
             EXPECT_EQ(Text(m.GetIdInfo().GetID()), "BAG-001");
             EXPECT_EQ(m.GetIdInfo().GetIDType(), IdInfo::enumRFID);
             EXPECT_EQ(m.GetOOIType(), Module::enumTypePerson);
             EXPECT_EQ(m.GetGender(), Module::enumGenderFemale);
             ASSERT_EQ(m.GetOtherOOIIDs().GetSize(), 2u);
             EXPECT_EQ(Text(m.GetOtherOOIIDs()[1].GetIDAssigningAuthority()), "Airline");
             float a = 0, b = 0, c = 0;
             EXPECT_TRUE(m.GetOOISize(a, b, c));
             EXPECT_EQ(c, 3.5f);
             EXPECT_FLOAT_EQ(m.GetOOIMass(), 72.5f);
             CodeSequence routing;
             EXPECT_TRUE(m.GetAlgorithmRoutingCode(routing));
             EXPECT_EQ(Text(routing.GetCodeMeaning()), "Route One");
             EXPECT_EQ(Text(m.GetOOITypeDescriptor()), "carry-on");
             EXPECT_EQ(Text(m.GetBagDescription()), "Black trolley");
         }},
        {"no OOI Type: reported, the rest still read", [](AttributeManager& d) {
             PutFull(d);
             d.DeleteAttribute(Tag(0x4010, 0x1042));
         }, true, false, {"Missing required attribute OOI Type"}, 1,
         [](const Module& m) {
             EXPECT_EQ(m.GetGender(), Module::enumGenderFemale);
             EXPECT_EQ(m.GetOtherOOIIDs().GetSize(), 2u);
             EXPECT_EQ(Text(m.GetBagDescription()), "Black trolley");
         }},
        {"person without gender, strict", [](AttributeManager& d) {
             PutFull(d);
             d.DeleteAttribute(Tag(0x0010, 0x0040));
         }, true, false, {"Missing required attribute OOI Gender"}, 1, nullptr},
        {"person without gender, lenient", [](AttributeManager& d) {
             PutFull(d);
             d.DeleteAttribute(Tag(0x0010, 0x0040));
         }, false, true, {}, 0, nullptr},
        {"cargo without gender, strict", [](AttributeManager& d) {
             PutFull(d);
             d.DeleteAttribute(Tag(0x0010, 0x0040));
             Put(d, 0x4010, 0x1042, AS::enumCS, {"CARGO"});
         }, true, true, {}, 0, nullptr},
        {"gender without value, lenient too", [](AttributeManager& d) {
             PutFull(d);
             Put(d, 0x0010, 0x0040, AS::enumCS, {});
         }, false, false, {"OOI Gender must have 1 value. Tag is present and Size=0"}, 1, nullptr},
        {"two OOI IDs stop the identifier read", [](AttributeManager& d) {
             PutFull(d);
             Put(d, 0x0010, 0x0020, AS::enumLO, {"A", "B"});
         }, true, false, {"OOI ID must have one value"}, 1,
         [](const Module& m) {
             EXPECT_TRUE(m.GetIdInfo().GetIDAssigningAuthority().IsEmpty());
             EXPECT_EQ(m.GetOOIType(), Module::enumTypePerson);
         }},
        {"further identifier without type, strict", [](AttributeManager& d) {
             PutFull(d);
             AttributeSequence* p = nullptr;
             d.FindAttribute(Tag(0x0010, 0x1002), p);
             (*p)[1]->DeleteAttribute(Tag(0x0010, 0x0022));
         }, true, false, {"Missing required attribute OOI ID Type"}, 1, nullptr},
        {"further identifier without type, lenient", [](AttributeManager& d) {
             PutFull(d);
             AttributeSequence* p = nullptr;
             d.FindAttribute(Tag(0x0010, 0x1002), p);
             (*p)[1]->DeleteAttribute(Tag(0x0010, 0x0022));
         }, false, true, {}, 0,
         [](const Module& m) { EXPECT_EQ(Text(m.GetOtherOOIIDs()[1].GetID()), "T-2"); }},
        {"size with two values", [](AttributeManager& d) {
             PutFull(d);
             AttributeFloat size;
             size.SetTag(Tag(0x4010, 0x1043));
             Array1D<float> v;
             v.Add(1);
             v.Add(2);
             size.SetValue(v);
             d.DeleteAttribute(Tag(0x4010, 0x1043));
             d.AddAttribute(size);
         }, true, false, {"OOI Size must have 3 values"}, 1,
         [](const Module& m) {
             float a = 7, b = 7, c = 7;
             EXPECT_FALSE(m.GetOOISize(a, b, c));
             EXPECT_EQ(a, 7.f);
         }},
        {"bag description with two values is ignored", [](AttributeManager& d) {
             PutFull(d);
             Put(d, 0x0060, 0x0022, AS::enumLT, {"a", "b"});
         }, true, true, {}, 0, [](const Module& m) { EXPECT_TRUE(m.GetBagDescription().IsEmpty()); }},
        {"routing code sequence with two items", [](AttributeManager& d) {
             PutFull(d);
             AttributeSequence* p = PutSequence(d, 0x4010, 0x1064, 2);
             PutCode(*(*p)[0], "R1", "DICOS", "One");
             PutCode(*(*p)[1], "R2", "DICOS", "Two");
         }, true, false, {"Algorithm Routing Code Sequence must have 1 item"}, 1, nullptr},
        {"mass with two values", [](AttributeManager& d) {
             PutFull(d);
             Put(d, 0x0010, 0x1030, AS::enumDS, {"1", "2"});
         }, true, false, {"OOI Mass must have 1 value"}, 1,
         [](const Module& m) { EXPECT_TRUE(m.GetOOIMassAsString().IsEmpty()); }},
        {"OOI Type held by a sequence", [](AttributeManager& d) {
             PutFull(d);
             d.DeleteAttribute(Tag(0x4010, 0x1042));
             PutSequence(d, 0x4010, 0x1042, 0);
         }, false, false, {"Missing required attribute OOI Type"}, 1, nullptr},
        {"lower-case OOI Type is kept", [](AttributeManager& d) {
             PutFull(d);
             Put(d, 0x4010, 0x1042, AS::enumCS, {"cargo"});
         }, true, true, {}, 0,
         [](const Module& m) {
             EXPECT_EQ(m.GetOOIType(), Module::enumUnknownObjectOfInspectionType);
             EXPECT_EQ(Text(m.GetOOITypeAsString()), "cargo");
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        c.build(manager);
        Module module;
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log);
        EXPECT_EQ(bResult, c.bResult) << All(log);
        EXPECT_EQ(log.NumErrors(), c.nErrors) << All(log);
        for (const std::string& message : c.messages)
            EXPECT_EQ(Count(log, message), 1) << message << "\n" << All(log);
        if (c.check)
            c.check(module);
    }
}

TEST(ObjectOfInspectionModule, FurtherIdentifierMessagesCarryTheirPath)
{
    AttributeManager manager;
    PutFull(manager);
    AttributeSequence* p = nullptr;
    manager.FindAttribute(Tag(0x0010, 0x1002), p);
    (*p)[0]->DeleteAttribute(Tag(0x0010, 0x0022));
    Module module;
    ErrorLog log;
    EXPECT_FALSE(module.SetAttributes(manager, log));
    ASSERT_EQ(log.NumErrors(), 1);
    EXPECT_NE(Errors(log)[0].find("Path: SQ (0010, 1002)"), std::string::npos) << Errors(log)[0];
}

TEST(ObjectOfInspectionModule, LenientReadKeepsOrRemakesFurtherIdentifiers)
{
    Module module;
    Array1D<IdInfo> three(3);
    three[2].SetID(DcsLongString("third"));
    ASSERT_TRUE(module.SetOtherOOIIDs(three));

    AttributeManager empty;
    PutSequence(empty, 0x0010, 0x1002, 0);
    ErrorLog log;
    EXPECT_TRUE(module.UpdateAttributes(empty, log)) << All(log);
    ASSERT_EQ(module.GetOtherOOIIDs().GetSize(), 3u);
    EXPECT_EQ(Text(module.GetOtherOOIIDs()[2].GetID()), "third");

    AttributeManager two;
    AttributeSequence* p = PutSequence(two, 0x0010, 0x1002, 2);
    PutId(*(*p)[0], "x", "y", "MRP");
    PutId(*(*p)[1], "z", "w", "TEXT");
    EXPECT_TRUE(module.UpdateAttributes(two, log)) << All(log);
    ASSERT_EQ(module.GetOtherOOIIDs().GetSize(), 2u);
    EXPECT_EQ(Text(module.GetOtherOOIIDs()[1].GetID()), "z");
}

TEST(ObjectOfInspectionModule, WritesWhatItHolds)
{
    // A default module: the identifier with empty values, OOI Type, and the two sequences without items.
    {
        Module module;
        AttributeManager manager;
        ErrorLog log;
        EXPECT_TRUE(module.GetAttributes(manager, log)) << All(log);
        EXPECT_EQ(Dump(manager), "0010,0020 LO= | 0010,0021 LO= | 0010,0022 CS= | 0010,1002 SQ[] | 4010,1042 CS= | "
                                 "4010,1064 SQ[]");
        EXPECT_FALSE(module.IsValid(manager, log));
        for (const char* message : {"OOI ID must have a valid value", "OOI ID Assigning Authority must have a valid value",
                                    "OOI ID Type must have a valid value", "OOI Type must have a valid value"})
            EXPECT_EQ(Count(log, message), 1) << message;
        EXPECT_EQ(log.NumErrors(), 4);
    }
    // A full module reads back to an equal one.
    {
        AttributeManager source;
        PutFull(source);
        Module module;
        ErrorLog log;
        ASSERT_TRUE(module.SetAttributes(source, log)) << All(log);
        EXPECT_TRUE(module.IsValid(source, log)) << All(log);
        AttributeManager written;
        ASSERT_TRUE(module.GetAttributes(written, log)) << All(log);
        Module again;
        EXPECT_TRUE(again.SetAttributes(written, log)) << All(log);
        EXPECT_TRUE(again == module);
        EXPECT_NE(Dump(written).find("0010,1002 SQ[0010,0020 LO=P-1 | 0010,0021 LO=Passport Office | 0010,0022 CS=TEXT;"),
                  std::string::npos)
            << Dump(written);
        EXPECT_NE(Dump(written).find("0010,1030 DS=72.5"), std::string::npos) << Dump(written);
    }
}

TEST(ObjectOfInspectionModule, TextsItsVRRefusesOnWrite)
{
    // Texts read from a file are kept as they are. OOI Type and Gender are written back
    // unchanged with a warning, and the write goes on to the values after them; a mass
    // its VR refuses must not be written as an empty attribute with a successful result.
    struct Case {
        const char* pName;
        uint16_t nGroup, nElement;
        AS::STRING_VR nVR;
        const char* pValue;
        bool bWritten;
        const char* pMessage;  // the warning when written, else the error
    };
    const Case cases[] = {
        {"OOI Type", 0x4010, 0x1042, AS::enumCS, "cargo", true,
         "Warning: OOI Type is not a defined term; written as read. Value=cargo [CS (4010, 1042)]"},
        {"Gender", 0x0010, 0x0040, AS::enumCS, "f", true,
         "Warning: OOI Gender is not a defined term; written as read. Value=f [CS (0010, 0040)]"},
        {"Mass", 0x0010, 0x1030, AS::enumDS, "heavy", false, "Unable to save OOI Mass to manager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        PutFull(source);
        Put(source, c.nGroup, c.nElement, c.nVR, {c.pValue});
        Module module;
        ErrorLog log;
        module.UpdateAttributes(source, log);
        AttributeManager written;
        ErrorLog writeLog;
        EXPECT_EQ(module.GetAttributes(written, writeLog), c.bWritten) << All(writeLog);
        if (c.bWritten) {
            EXPECT_EQ(writeLog.NumErrors(), 0) << All(writeLog);
            EXPECT_EQ(SopCommonTest::Warnings(writeLog), std::vector<std::string>{c.pMessage});
            EXPECT_EQ(Dump(written), Dump(source));  // size, mass, routing code and descriptor too
            continue;
        }
        ASSERT_EQ(writeLog.NumErrors(), 1) << All(writeLog);
        EXPECT_NE(Errors(writeLog)[0].find(c.pMessage), std::string::npos) << Errors(writeLog)[0];
        EXPECT_FALSE(written.HasAttribute(Tag(c.nGroup, c.nElement)));
    }
}

TEST(ObjectOfInspectionModule, ChecksValues)
{
    struct Case {
        const char* pName;
        std::function<void(Module&)> change;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"valid", [](Module&) {}, {}},
        {"gender X for baggage", [](Module& m) {
             AttributeManager d;
             Put(d, 0x0010, 0x0040, AS::enumCS, {"X"});
             Put(d, 0x4010, 0x1042, AS::enumCS, {"BAGGAGE"});
             ErrorLog log;
             m.UpdateAttributes(d, log);
         }, {}},
        {"gender X for a person", [](Module& m) {
             AttributeManager d;
             Put(d, 0x0010, 0x0040, AS::enumCS, {"X"});
             ErrorLog log;
             m.UpdateAttributes(d, log);
         }, {"OOI Gender is invalid Gender=X"}},
        {"no gender for a person", [](Module& m) { m.DeleteGender(); },
         {"OOI Gender is invalid [required OOI Type, (4010, 1042), is set to PERSON]"}},
        {"lower-case type", [](Module& m) {
             AttributeManager d;
             Put(d, 0x4010, 0x1042, AS::enumCS, {"cargo"});
             ErrorLog log;
             m.UpdateAttributes(d, log);
         }, {"OOI Type must have a valid value"}},
        {"mass not a number", [](Module& m) {
             AttributeManager d;
             Put(d, 0x0010, 0x1030, AS::enumDS, {"heavy"});
             ErrorLog log;
             m.UpdateAttributes(d, log);
         }, {"OOI Mass to manager must have a valid value"}},
        {"further identifier of unknown type", [](Module& m) {
             Array1D<IdInfo> ids(1);
             ids[0].SetID(DcsLongString("a"));
             ids[0].SetIDAssigningAuthority(DcsLongString("b"));
             m.SetOtherOOIIDs(ids);
         }, {"OOI ID Type must have a valid value"}},
        {"descriptor too long for LT", [](Module& m) {
             m.SetOOITypeDescriptor(DcsLongText(std::string(10241, 'a').c_str()));
         }, {"OOI Type Descriptor must have a valid value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager source;
        PutFull(source);
        Module module;
        ErrorLog log;
        ASSERT_TRUE(module.SetAttributes(source, log)) << All(log);
        c.change(module);
        EXPECT_EQ(module.IsValid(source, log), c.messages.empty()) << All(log);
        EXPECT_EQ(log.NumErrors(), static_cast<int>(c.messages.size())) << All(log);
        for (const std::string& message : c.messages)
            EXPECT_EQ(Count(log, message), 1) << message << "\n" << All(log);
    }
}

TEST(ObjectOfInspectionModule, CopiesAndCompares)
{
    AttributeManager source;
    PutFull(source);
    Module full;
    ErrorLog log;
    ASSERT_TRUE(full.SetAttributes(source, log));
    const std::function<void(Module&)> changes[] = {
        [](Module& m) { m.GetIdInfo().SetID(DcsLongString("other")); },
        [](Module& m) { m.SetGender(Module::enumGenderMale); },
        [](Module& m) { m.GetOtherOOIIDs()[0].SetIDType(IdInfo::enumMRP); },
        [](Module& m) { m.DeleteOtherOOIIDs(); },
        [](Module& m) { m.SetOOIType(Module::enumTypeAnimal); },
        [](Module& m) { m.SetOOISize(1.5f, 2.5f, 3.25f); },
        [](Module& m) { m.DeleteOOISize(); },
        [](Module& m) { m.SetOOIMass(1.0f); },
        [](Module& m) { m.DeleteOOIMass(); },
        [](Module& m) { m.DeleteAlgorithmRoutingCode(); },
        [](Module& m) { m.SetAlgorithmRoutingCode(Code("R9", "DICOS", "Other")); },
        [](Module& m) { m.DeleteOOITypeDescriptor(); },
        [](Module& m) { m.SetBagDescription(DcsLongText("Red")); },
    };
    Module copy(full);
    EXPECT_TRUE(copy == full);
    for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i) {
        SCOPED_TRACE(i);
        Module changed;
        changed = full;
        ASSERT_TRUE(changed == full);
        changes[i](changed);
        EXPECT_FALSE(changed == full);
        EXPECT_TRUE(changed != full);
    }
    // A NaN size is never equal; assignment over a module with more values drops them.
    Module withNaN(full);
    withNaN.SetOOISize(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    EXPECT_FALSE(withNaN == Module(withNaN));
    Module target(full);
    target = Module();
    EXPECT_TRUE(target == Module());
}

TEST(ObjectOfInspectionModule, SettersAndConversions)
{
    Module module;
    EXPECT_TRUE(module.SetOOIType(Module::enumTypeCargo));
    for (int n : {0, 7, -1}) {
        EXPECT_FALSE(module.SetOOIType(static_cast<Module::OBJECT_OF_INSPECTION_TYPE>(n)));
        EXPECT_FALSE(module.SetGender(static_cast<Module::OBJECT_OF_INSPECTION_GENDER>(n == 7 ? 5 : n)));
    }
    EXPECT_EQ(Text(module.GetOOITypeAsString()), "CARGO");
    IdInfo info;
    EXPECT_FALSE(info.SetIDType(IdInfo::enumPIV));  // not an identifier type of this module
    EXPECT_FALSE(info.SetIDType(IdInfo::enumUnknownObjectOfInspectionIdType));
    EXPECT_TRUE(info.SetIDType(IdInfo::enumMRP));
    EXPECT_EQ(Text(info.GetIDTypeAsString()), "MRP");

    EXPECT_EQ(module.GetOOIMass(), 0.f);
    module.SetOOIMass(2.0f);
    EXPECT_EQ(Text(module.GetOOIMassAsString()), "2");
    module.SetOOIMass(2.5f);
    EXPECT_EQ(Text(module.GetOOIMassAsString()), "2.500000e+00");
    EXPECT_FLOAT_EQ(module.GetOOIMass(), 2.5f);

    EXPECT_FALSE(module.SetAlgorithmRoutingCode(CodeSequence()));
    CodeSequence out = Code("keep", "X", "kept");
    EXPECT_FALSE(module.GetAlgorithmRoutingCode(out));
    EXPECT_EQ(Text(out.GetCodeValue()), "keep");

    struct Conversion {
        const char* pText;
        Module::OBJECT_OF_INSPECTION_TYPE nType;
    };
    for (const Conversion& c : {Conversion{"PERSON", Module::enumTypePerson}, Conversion{"BIO_SAMPLE", Module::enumTypeBioSample},
                                Conversion{"PERSON ", Module::enumUnknownObjectOfInspectionType},
                                Conversion{"Person", Module::enumUnknownObjectOfInspectionType},
                                Conversion{"", Module::enumUnknownObjectOfInspectionType}})
        EXPECT_EQ(Module::OOITypeFromString(DcsString(c.pText)), c.nType) << c.pText;
    EXPECT_TRUE(Module::OOITypeToString(static_cast<Module::OBJECT_OF_INSPECTION_TYPE>(7)).IsEmpty());
    EXPECT_EQ(Module::GenderFromString(DcsString("U")), Module::enumGenderUnknown);
    EXPECT_EQ(IdInfo::IDTypeFromString(DcsString("PIV")), IdInfo::enumUnknownObjectOfInspectionIdType);
}

}  // namespace ooi_module_test
