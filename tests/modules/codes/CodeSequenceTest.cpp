// Coded entries: strict and lenient reads, writes and checks of CodeSequence and
// ExtendedCodeSequence with their messages, the setters' rules, and a round trip
// through an encoded data set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ModulesTestUtil.h"
#include "CodesTestUtil.h"
#include "attributes/Attributes.h"
#include "core/MemoryFile.h"
#include "modules/AttributeAccess.h"
#include "modules/CodeSequence.h"
#include "modules/ExtendedCodeSequence.h"

using namespace ZORVA;
using namespace CodesTest;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

const char* const kNoCodeValue = "Error: Code Value required attribute not found [SH (0008, 0100)]";
const char* const kNoCodeMeaning = "Error: Code Meaning required attribute not found [LO (0008, 0104)]";
const char* const kNoScheme = "Error: Scheme Designator required attribute not found [SH (0008, 0102)]";
const char* const kNoMapping = "Error: Mapping Resource required attribute not found [CS (0008, 0105)]";
const char* const kNoVersion = "Error: Group Version required attribute not found [DT (0008, 0106)]";
const char* const kNoLocalVersion = "Error: Group Local Version required attribute not found [DT (0008, 0107)]";
const char* const kNoCreator = "Error: Extension Creator required attribute not found [UI (0008, 010D)]";

const std::vector<Attr> kCode = {{0x0100, AttributeString::enumSH, "T1"},
                                 {0x0104, AttributeString::enumLO, "Threat"},
                                 {0x0102, AttributeString::enumSH, "DCM"}};

}  // namespace

TEST(CodeSequence, ReadTable)
{
    struct Case {
        const char* pName;
        std::vector<Attr> item;
        const char* pHeldContext;  // a context identifier the entry held before the read, or null
        std::vector<std::string> strictErrors;
        std::vector<std::string> strictWarnings;
        std::string strStrict;  // the entry after the strict read (Describe)
        std::vector<std::string> lenientErrors;
    };
    const Case cases[] = {
        {"code and scheme", kCode, nullptr, {}, {}, "CV=T1 CM=Threat SD=DCM flag=0", {}},
        {"empty item", {}, nullptr, {kNoCodeValue, kNoCodeMeaning, kNoScheme}, {}, "flag=0", {}},
        {"context group",
         With(kCode, {{0x010F, AttributeString::enumCS, "7201"},
                      {0x0105, AttributeString::enumCS, "DCMR"},
                      {0x0106, AttributeString::enumDT, "20020904"},
                      {0x0103, AttributeString::enumSH, "1.0"}}),
         nullptr, {}, {}, "CV=T1 CM=Threat SD=DCM SV=1.0 CID=7201 MR=DCMR GV=20020904 flag=0", {}},
        {"context without mapping resource and version",
         With(kCode, {{0x010F, AttributeString::enumCS, "7201"}}), nullptr, {kNoMapping, kNoVersion}, {},
         "CV=T1 CM=Threat SD=DCM CID=7201 flag=0", {}},
        {"a context held before makes both required", kCode, "7203", {kNoMapping, kNoVersion}, {},
         "CV=T1 CM=Threat SD=DCM CID=7203 flag=0", {}},
        {"invalid context identifier asks for nothing more",
         With(kCode, {{0x010F, AttributeString::enumCS, "ab"}}), nullptr,
         {"Error: Context Identifier IsValid Failed [CS (0008, 010F)]"}, {}, "CV=T1 CM=Threat SD=DCM flag=0",
         {"Error: Context Identifier IsValid Failed [CS (0008, 010F)]"}},
        {"extension flag N", With(kCode, {{0x010B, AttributeString::enumCS, "N"}}), nullptr, {}, {},
         "CV=T1 CM=Threat SD=DCM flag=1/N", {}},
        {"extension flag Y without local version and creator",
         With(kCode, {{0x010B, AttributeString::enumCS, "Y"}}), nullptr, {kNoLocalVersion, kNoCreator}, {},
         "CV=T1 CM=Threat SD=DCM flag=2/Y", {}},
        {"extension flag Y, complete",
         With(kCode, {{0x010B, AttributeString::enumCS, "Y"},
                      {0x0107, AttributeString::enumDT, "2021"},
                      {0x010D, AttributeString::enumUI, "1.2.3"}}),
         nullptr, {}, {}, "CV=T1 CM=Threat SD=DCM flag=2/Y GLV=2021 EC=1.2.3", {}},
        {"extension flag of another text", With(kCode, {{0x010B, AttributeString::enumCS, "MAYBE"}}), nullptr, {}, {},
         "CV=T1 CM=Threat SD=DCM flag=0", {}},
        // A lower-case "y" fails the CS check of its attribute: reported like every
        // invalid value, the flag stays.
        {"extension flag y as CS", With(kCode, {{0x010B, AttributeString::enumCS, "y"}}), nullptr,
         {"Error: Extension Flag IsValid Failed [CS (0008, 010B)]"}, {}, "CV=T1 CM=Threat SD=DCM flag=0",
         {"Error: Extension Flag IsValid Failed [CS (0008, 010B)]"}},
        {"extension flag y held as SH", With(kCode, {{0x010B, AttributeString::enumSH, "y"}}), nullptr, {}, {},
         "CV=T1 CM=Threat SD=DCM flag=0", {}},
        {"empty code value",
         {{0x0100, AttributeString::enumSH, ""}, {0x0104, AttributeString::enumLO, "Threat"},
          {0x0102, AttributeString::enumSH, "DCM"}},
         nullptr,
         {"Error: Code Value required attribute must not be empty. Type 1 and 1C attributes must have non-NULL data. "
          "[SH (0008, 0100)]"},
         {}, "CM=Threat SD=DCM flag=0", {}},
        {"empty optional scheme version", With(kCode, {{0x0103, AttributeString::enumSH, ""}}), nullptr, {},
         {"Warning: Scheme Version optional attribute has VM=0 [SH (0008, 0103)]"}, "CV=T1 CM=Threat SD=DCM flag=0", {}},
        {"code value of another class", {{0x0100, kUS, "5"}, {0x0104, AttributeString::enumLO, "Threat"},
                                         {0x0102, AttributeString::enumSH, "DCM"}},
         nullptr, {kNoCodeValue}, {}, "CM=Threat SD=DCM flag=0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager item;
        Fill(item, c.item);
        CodeSequence strict;
        if (c.pHeldContext)
            strict.SetContextID(DcsCodeString(c.pHeldContext));
        ErrorLog log;
        EXPECT_EQ(strict.SetAttributes(item, log), c.strictErrors.empty());
        EXPECT_EQ(Errors(log), c.strictErrors);
        EXPECT_EQ(Warnings(log), c.strictWarnings);
        EXPECT_EQ(Describe(strict), c.strStrict);

        // The lenient read takes the same values and requires nothing.
        CodeSequence lenient;
        if (c.pHeldContext)
            lenient.SetContextID(DcsCodeString(c.pHeldContext));
        ErrorLog lenientLog;
        EXPECT_EQ(lenient.UpdateAttributes(item, lenientLog), c.lenientErrors.empty());
        EXPECT_EQ(Errors(lenientLog), c.lenientErrors);
        EXPECT_EQ(Describe(lenient), c.strStrict);
    }
}

TEST(CodeSequence, ReadsOverWhatIsHeld)
{
    CodeSequence entry;
    entry.SetCodeValue(DcsShortString("OLD"));
    entry.SetSchemeVersion(DcsShortString("9"));
    AttributeManager item;
    Fill(item, {{0x0104, AttributeString::enumLO, "New meaning"}});
    ErrorLog log;
    EXPECT_FALSE(entry.SetAttributes(item, log));
    EXPECT_EQ(Errors(log), (std::vector<std::string>{kNoCodeValue, kNoScheme}));
    EXPECT_EQ(Describe(entry), "CV=OLD CM=New meaning SV=9 flag=0");
}

TEST(CodeSequence, WriteTable)
{
    struct Case {
        const char* pName;
        std::function<void(CodeSequence&)> setup;
        bool bResult;
        std::vector<std::string> errors;
        std::string strWritten;  // every attribute of the item, in tag order
    };
    DcsDateTime version;
    version.Set(DcsString("20020904"));
    DcsDateTime local;
    local.Set(DcsString("2021"));
    const Case cases[] = {
        {"new entry: the three required ones, empty", [](CodeSequence&) {}, true, {},
         "(0008,0100) SH ''|(0008,0102) SH ''|(0008,0104) LO ''"},
        {"context without version",
         [](CodeSequence& e) {
             e.SetContextID(DcsCodeString("7201"));
             e.SetMappingResource(DcsCodeString("DCMR"));
         },
         false, {"Error: SetAttribute Failed: CodeSequence::GroupVersion [-- (0008, 0106)]"},
         "(0008,0100) SH ''|(0008,0102) SH ''|(0008,0104) LO ''|(0008,0105) CS 'DCMR'"},
        {"complete context group",
         [&](CodeSequence& e) {
             e.SetCodeValue(DcsShortString("T1"));
             e.SetCodeMeaning(DcsLongString("Threat"));
             e.SetSchemeDesignator(DcsShortString("DCM"));
             e.SetSchemeVersion(DcsShortString("1.0"));
             e.SetContextID(DcsCodeString("7201"), DcsCodeString("DCMR"), version);
         },
         true, {},
         "(0008,0100) SH 'T1'|(0008,0102) SH 'DCM'|(0008,0103) SH '1.0'|(0008,0104) LO 'Threat'|(0008,0105) CS "
         "'DCMR'|(0008,0106) DT '20020904'|(0008,010F) CS '7201'"},
        {"flag N is never written", [](CodeSequence& e) { e.SetExtensionFlag(CodeSequenceCommon::enumNotExtended); },
         true, {}, "(0008,0100) SH ''|(0008,0102) SH ''|(0008,0104) LO ''"},
        {"extended, complete",
         [&](CodeSequence& e) {
             e.SetExtensionFlag(CodeSequenceCommon::enumExtended);
             e.SetGroupLocalVersion(local);
             e.SetExtensionCreatorUID(DcsUniqueIdentifier("1.2.3"));
         },
         true, {},
         "(0008,0100) SH ''|(0008,0102) SH ''|(0008,0104) LO ''|(0008,0107) DT '2021'|(0008,010B) CS 'Y'|(0008,010D) "
         "UI '1.2.3'"},
        {"extended without local version: no flag",
         [](CodeSequence& e) {
             e.SetExtensionFlag(CodeSequenceCommon::enumExtended);
             e.SetExtensionCreatorUID(DcsUniqueIdentifier("1.2.3"));
         },
         false, {"Error: SetAttribute Failed: CodeSequence::GroupLocalVersion [-- (0008, 0107)]"},
         "(0008,0100) SH ''|(0008,0102) SH ''|(0008,0104) LO ''|(0008,010D) UI '1.2.3'"},
        {"a flag number outside the list writes no extension",
         [](CodeSequence& e) { e.SetExtensionFlag(static_cast<CodeSequenceCommon::EXTENSION_FLAG>(7)); }, true, {},
         "(0008,0100) SH ''|(0008,0102) SH ''|(0008,0104) LO ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CodeSequence entry;
        c.setup(entry);
        AttributeManager item;
        ErrorLog log;
        EXPECT_EQ(entry.GetAttributes(item, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(item), c.strWritten);
    }
}

TEST(CodeSequence, WriteIntoASequenceLeavesOneItem)
{
    AttributeSequence sequence;
    ASSERT_TRUE(sequence.Allocate(3));
    CodeSequence entry;
    entry.SetCodeValue(DcsShortString("T1"));
    ErrorLog log;
    EXPECT_TRUE(entry.GetAttributes(sequence, log));
    ASSERT_EQ(sequence.GetNumberOfItems(), 1u);
    EXPECT_EQ(Dump(*sequence[0]), "(0008,0100) SH 'T1'|(0008,0102) SH ''|(0008,0104) LO ''");
}

TEST(CodeSequence, ValidationTable)
{
    DcsDateTime version;
    version.Set(DcsString("2002"));
    struct Case {
        const char* pName;
        std::function<void(CodeSequence&)> setup;
        std::vector<std::string> errors;
    };
    const char* const kValueEmpty = "Error: CodeSequence: Code Value (VR=SH) is invalid or empty [] [SH (0008, 0100)]";
    const char* const kMeaningEmpty =
        "Error: CodeSequence: Code Meaning (VR=LO) is invalid or empty [] [LO (0008, 0104)]";
    const char* const kSchemeRequired = "Error: CodeSequence: Scheme Designator is required. [SH (0008, 0102)]";
    auto coded = [](CodeSequence& e) {
        e.SetCodeValue(DcsShortString("T1"));
        e.SetCodeMeaning(DcsLongString("Threat"));
        e.SetSchemeDesignator(DcsShortString("DCM"));
    };
    const Case cases[] = {
        {"new entry, in this order", [](CodeSequence&) {}, {kValueEmpty, kMeaningEmpty, kSchemeRequired}},
        {"complete", coded, {}},
        {"context without mapping resource and version",
         [&](CodeSequence& e) {
             coded(e);
             e.SetContextID(DcsCodeString("7201"));
         },
         {"Error: CodeSequence: Mapping Resource is required if Context ID is given. CID=7201 [CS (0008, 0105)]",
          "Error: CodeSequence: Context Group Version is required if Context ID is given. CID=7201 [DT (0008, "
          "0106)]"}},
        {"context with mapping resource, without version",
         [&](CodeSequence& e) {
             coded(e);
             e.SetContextID(DcsCodeString("7201"));
             e.SetMappingResource(DcsCodeString("DCMR"));
         },
         {"Error: CodeSequence: Context Group Version is required if Context ID is given. CID=7201 [DT (0008, "
          "0106)]"}},
        {"extended without local version and creator",
         [&](CodeSequence& e) {
             coded(e);
             e.SetExtensionFlag(CodeSequenceCommon::enumExtended);
         },
         {"Error: CodeSequence: Group Local Version is required if Extension Flag is YES [DT (0008, 0107)]",
          "Error: CodeSequence: Extension Creator is required if Extension Flag is YES [UI (0008, 010D)]"}},
        {"flag outside the list: no extension check",
         [&](CodeSequence& e) {
             coded(e);
             e.SetExtensionFlag(static_cast<CodeSequenceCommon::EXTENSION_FLAG>(9));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        CodeSequence entry;
        c.setup(entry);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(entry.IsValid(manager, log), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(entry.IsValid(), c.errors.empty());
    }
}

TEST(CodeSequence, SetterRules)
{
    CodeSequence entry;
    EXPECT_FALSE(entry.SetSchemeDesignator(DcsShortString("")));
    EXPECT_FALSE(entry.SetSchemeDesignator(DcsShortString("a\\b")));
    EXPECT_TRUE(entry.SetSchemeDesignator(DcsShortString("DCM")));
    EXPECT_TRUE(entry.SetContextID(DcsCodeString("7201")));
    EXPECT_FALSE(entry.SetContextID(DcsCodeString("x")));
    EXPECT_EQ(Text(entry.GetContextID()), "7201");
    EXPECT_TRUE(entry.SetContextID(DcsCodeString("")));
    EXPECT_TRUE(entry.GetContextID().IsEmpty());

    // The three-part form stores all three or nothing; an empty version fails.
    EXPECT_FALSE(entry.SetContextID(DcsCodeString("7201"), DcsCodeString("DCMR"), DcsDateTime()));
    EXPECT_TRUE(entry.GetContextID().IsEmpty());
    EXPECT_TRUE(entry.GetMappingResource().IsEmpty());
    DcsDateTime version;
    version.Set(DcsString("2002"));
    EXPECT_TRUE(entry.SetContextID(DcsCodeString("7201"), DcsCodeString("DCMR"), version));
    EXPECT_TRUE(entry.DeleteContextID());
    EXPECT_TRUE(entry.GetContextID().IsEmpty());
    EXPECT_EQ(Text(entry.GetMappingResource()), "DCMR");

    EXPECT_FALSE(entry.SetGroupVersion(DcsDateTime()));
    EXPECT_FALSE(entry.SetExtensionCreatorUID(DcsUniqueIdentifier("1.a")));
    EXPECT_FALSE(entry.SetCodeValue(DcsShortString("seventeen chars!!")));
    EXPECT_TRUE(entry.SetCodeValue(DcsShortString("")));

    struct FlagCase {
        int nFlag;
        const char* pText;
    };
    for (const FlagCase& f : {FlagCase{0, ""}, FlagCase{1, "N"}, FlagCase{2, "Y"}, FlagCase{3, ""}, FlagCase{-1, ""}}) {
        EXPECT_TRUE(entry.SetExtensionFlag(static_cast<CodeSequenceCommon::EXTENSION_FLAG>(f.nFlag)));
        EXPECT_EQ(entry.GetExtensionFlag(), f.nFlag);
        EXPECT_EQ(Text(entry.GetExtensionFlagText()), f.pText);
    }
}

TEST(CodeSequence, ValueSemantics)
{
    CodeSequence a;
    EXPECT_TRUE(a.IsEmpty());
    a.SetCodeValue(DcsShortString("T1"));
    EXPECT_FALSE(a.IsEmpty());
    CodeSequence b(a);
    EXPECT_TRUE(a == b);
    b.SetGroupLocalVersion([] {
        DcsDateTime dt;
        dt.Set(DcsString("2021"));
        return dt;
    }());
    EXPECT_TRUE(a != b);
    EXPECT_EQ(Text(a.GetGroupLocalVersion().Get()), "");
    a = b;
    EXPECT_TRUE(a == b);
    b.SetExtensionFlag(CodeSequenceCommon::enumNotExtended);
    EXPECT_FALSE(a == b);
    b.FreeMemory();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(b == CodeSequence());
    CodeSequence& self = a;
    a = self;
    EXPECT_EQ(Text(a.GetCodeValue()), "T1");
}

TEST(ExtendedCodeSequence, ReadWriteAndCheck)
{
    const std::string meaning(300, 'm');  // too long for LO, fine for LT
    AttributeManager item;
    Fill(item, {{0x0101, AttributeString::enumLO, "InChIKey=XLYOFNOQVPJJNP-UHFFFAOYSA-N"},
                {0x0108, AttributeString::enumLT, meaning.c_str()},
                {0x0102, AttributeString::enumSH, "IUPC"}});
    ExtendedCodeSequence entry;
    ErrorLog log;
    EXPECT_TRUE(entry.SetAttributes(item, log));
    EXPECT_EQ(Text(entry.GetCodeMeaning()), meaning);

    AttributeManager written;
    EXPECT_TRUE(entry.GetAttributes(written, log));
    EXPECT_TRUE(written == item);
    EXPECT_EQ(log.NumErrors(), 0);

    ExtendedCodeSequence empty;
    AttributeManager none;
    ErrorLog emptyLog;
    EXPECT_FALSE(empty.SetAttributes(none, emptyLog));
    EXPECT_EQ(Errors(emptyLog),
              (std::vector<std::string>{
                  "Error: Extended Code Value required attribute not found [LO (0008, 0101)]",
                  "Error: Extended Code Meaning required attribute not found [LT (0008, 0108)]", kNoScheme}));
    ErrorLog checkLog;
    EXPECT_FALSE(empty.IsValid(none, checkLog));
    EXPECT_EQ(Errors(checkLog),
              (std::vector<std::string>{"Error: ExtendedCodeSequence: Code Value is required. [LO (0008, 0101)]",
                                        "Error: ExtendedCodeSequence: Code Meaning is required. [LT (0008, 0108)]",
                                        "Error: CodeSequence: Scheme Designator is required. [SH (0008, 0102)]"}));
    ErrorLog writeLog;
    EXPECT_TRUE(empty.GetAttributes(none, writeLog));
    EXPECT_EQ(Dump(none), "(0008,0101) LO ''|(0008,0102) SH ''|(0008,0108) LT ''");
    EXPECT_TRUE(entry != empty);
}

TEST(CodeSequence, RoundTripThroughAnEncodedDataSet)
{
    const Tag kSequenceTag(0x0040, 0xA043);  // Concept Name Code Sequence
    const TagInfo kSequenceInfo(kSequenceTag, "Concept Name Code Sequence", "SQ");
    Array1D<CodeSequence> written(2);
    DcsDateTime version;
    version.Set(DcsString("20020904"));
    written[0].SetCodeValue(DcsShortString("T1"));
    written[0].SetCodeMeaning(DcsLongString("Threat"));
    written[0].SetSchemeDesignator(DcsShortString("DCM"));
    written[0].SetContextID(DcsCodeString("7201"), DcsCodeString("DCMR"), version);
    written[1].SetCodeValue(DcsShortString("X"));
    written[1].SetCodeMeaning(DcsLongString("Odd length"));
    written[1].SetSchemeDesignator(DcsShortString("99Z"));
    written[1].SetExtensionFlag(CodeSequenceCommon::enumExtended);
    written[1].SetGroupLocalVersion(version);
    written[1].SetExtensionCreatorUID(DcsUniqueIdentifier("1.2.345"));

    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(SetAttributeSequence(written, kSequenceInfo, manager, log));
    AttributeString syntax(DcsString("1.2.840.10008.1.2.1"), AttributeString::enumUI);
    syntax.SetTag(Tag(0x0002, 0x0010));
    ASSERT_TRUE(manager.AddAttribute(syntax));
    MemoryFile file;
    ASSERT_TRUE(file.OpenReadingWriting(std::string()));
    ASSERT_TRUE(manager.WriteDataSet(file, log, true)) << Text(log.GetErrorLog());
    ASSERT_TRUE(file.SeekToBeginning());
    AttributeManager readBack;
    ASSERT_TRUE(readBack.ReadDataSet(file, log, true)) << Text(log.GetErrorLog());

    Array1D<CodeSequence> read;
    AttributeSequence* pSequence = nullptr;
    EXPECT_TRUE(GetAttributeSequence(pSequence, read, kSequenceInfo, readBack, nullptr, log, true));
    ASSERT_EQ(read.GetSize(), 2u);
    EXPECT_TRUE(read[0] == written[0]);
    EXPECT_TRUE(read[1] == written[1]);
    EXPECT_EQ(log.NumErrors(), 0) << Text(log.GetErrorLog());
}

TEST(CodeSequence, WriteLabelsTable)
{
    // A tag already held by an attribute of another class cannot take the value: the
    // write names the attribute by its label and the VR of the value it could not store.
    struct Case {
        uint16_t nElement;
        bool bExtended;  // an ExtendedCodeSequence
        const char* pLine;
    };
    const Case cases[] = {
        {0x0100, false, "Error: SetAttribute Failed: CodeSequence::CodeValue [SH (0008, 0100)]"},
        {0x0104, false, "Error: SetAttribute Failed: CodeSequence::CodeMeaning [LO (0008, 0104)]"},
        {0x0101, true, "Error: SetAttribute Failed: ExtendedCodeSequence::CodeValue [LO (0008, 0101)]"},
        {0x0108, true, "Error: SetAttribute Failed: ExtendedCodeSequence::CodeMeaning [LT (0008, 0108)]"},
        {0x0102, false, "Error: SetAttribute Failed: CodeSequence::SchemeDesignator [SH (0008, 0102)]"},
        {0x0105, false, "Error: SetAttribute Failed: CodeSequence::MappingResource [CS (0008, 0105)]"},
        {0x0106, false, "Error: SetAttribute Failed: CodeSequence::GroupVersion [DT (0008, 0106)]"},
        {0x010F, false, "Error: SetAttribute Failed: CodeSequence::ContextID [CS (0008, 010F)]"},
        {0x0107, false, "Error: SetAttribute Failed: CodeSequence::GroupLocalVersion [DT (0008, 0107)]"},
        {0x010D, false, "Error: SetAttribute Failed: CodeSequence::ExtentionCreatorUID [UI (0008, 010D)]"},
        {0x010B, false, "Error: SetAttribute Failed: CodeSequence::ExtensionFlag [CS (0008, 010B)]"},
    };
    DcsDateTime version;
    version.Set(DcsString("2002"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pLine);
        CodeSequenceCommon* pEntry = nullptr;
        CodeSequence code;
        ExtendedCodeSequence extended;
        if (c.bExtended) {
            extended.SetCodeValue(DcsLongString("V"));
            extended.SetCodeMeaning(DcsLongText("M"));
            pEntry = &extended;
        } else {
            code.SetCodeValue(DcsShortString("V"));
            code.SetCodeMeaning(DcsLongString("M"));
            pEntry = &code;
        }
        pEntry->SetSchemeDesignator(DcsShortString("DCM"));
        pEntry->SetContextID(DcsCodeString("7201"), DcsCodeString("DCMR"), version);
        pEntry->SetExtensionFlag(CodeSequenceCommon::enumExtended);
        pEntry->SetGroupLocalVersion(version);
        pEntry->SetExtensionCreatorUID(DcsUniqueIdentifier("1.2.3"));
        AttributeManager item;
        Fill(item, {{c.nElement, kUS, "1"}});
        ErrorLog log;
        EXPECT_FALSE(pEntry->GetAttributes(item, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.pLine});
    }
}
