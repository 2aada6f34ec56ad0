// TipImage: strict and lenient reads (nothing released first), the write of the type
// and the set values, validation, the summary line, comparison and the accessors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FrameContentTestUtil.h"
#include "modules/TipImage.h"

using namespace ZORVA;
using namespace FrameContentTest;

namespace {

const Elem kTypeFTI = {0x4010, 0x1039, "CS", {"FTI"}};
const Elem kTypeCTI = {0x4010, 0x1039, "CS", {"CTI"}};
const Elem kName = {0x4010, 0x2041, "ST", {"Library A"}};
const Elem kDate = {0x4010, 0x2043, "DT", {"20261213101500"}};
const Elem kIdentifier = {0x4010, 0x2045, "ST", {"IMG-7"}};

// The type's text (or number), then each value whose flag is set.
std::string Describe(const TipImage& tip)
{
    std::string s = "T=" + std::to_string(tip.GetImageType());
    if (tip.HasLibraryName())
        s += " N=" + Text(tip.GetLibraryName());
    if (tip.HasImageIdentifier())
        s += " I=" + Text(tip.GetImageIdentifier());
    if (tip.HasLibraryDate())
        s += " D=" + DateTimeText(tip.GetLibraryDate());
    return s;
}

TipImage HeldTip()
{
    TipImage tip;
    tip.SetImageType(TipImage::enumFTI);
    tip.SetLibraryName(DcsShortText("old library"));
    tip.SetImageIdentifier(DcsShortText("old id"));
    tip.SetLibraryDate(DateTime("19991231"));
    return tip;
}
const char* const kDescribedHeldTip = "T=1 N=old library I=old id D=19991231";

}  // namespace

TEST(TipImage, ReadTable)
{
    const std::string kTypeNotFound = Err("TIP Type attribute was not found", "CS", 0x4010, 0x1039);
    const std::string kTypeMissing = Err("TipImage: Missing required Image Type (0x4010,0x1039)", "CS", 0x4010, 0x1039);
    struct Case {
        const char* pName;
        std::vector<Elem> data;
        bool bStrict;
        std::vector<std::string> strictErrors;
        bool bLenient;
        std::vector<std::string> lenientErrors;
        std::string strAfter;  // Describe after either read of HeldTip() (the same for both)
    };
    const Case cases[] = {
        {"every value", {kTypeCTI, kName, kDate, kIdentifier}, true, {}, true, {},
         "T=2 N=Library A I=IMG-7 D=20261213101500"},
        {"only the type: the other values kept", {kTypeCTI}, true, {}, true, {},
         "T=2 N=old library I=old id D=19991231"},
        {"nothing: strict reports the type twice", {}, false, {kTypeNotFound, kTypeMissing}, true, {},
         kDescribedHeldTip},
        {"type held by a number attribute counts as absent", {{0x4010, 0x1039, "US", {"1"}}}, false,
         {kTypeNotFound, kTypeMissing}, true, {}, kDescribedHeldTip},
        {"type failing its own check",
         {{0x4010, 0x1039, "CS", {"lower case"}}},
         false,
         {Err("TIP Type attribute fails IsValid", "CS", 0x4010, 0x1039), kTypeMissing},
         false,
         {Err("(4010,1039) attribute fails IsValid", "CS", 0x4010, 0x1039)},
         kDescribedHeldTip},
        {"unknown type text: the type kept", {{0x4010, 0x1039, "CS", {"XYZ"}}}, false,
         {Err("TipImage: Invalid Image Type XYZ", "CS", 0x4010, 0x1039)}, false,
         {Err("TipImage: Invalid Image Type XYZ", "CS", 0x4010, 0x1039)}, kDescribedHeldTip},
        {"type without value", {{0x4010, 0x1039, "CS", {}}}, false,
         {Err("TipImage: Image Type attribute from AttributeManager has no data", "CS", 0x4010, 0x1039)}, false,
         {Err("TipImage: Image Type attribute from AttributeManager has no data", "CS", 0x4010, 0x1039)},
         kDescribedHeldTip},
        {"library name and identifier without value: flags cleared",
         {kTypeFTI, {0x4010, 0x2041, "ST", {}}, {0x4010, 0x2045, "ST", {}}},
         false,
         {Err("TipImage: Library Name attribute from AttributeManager has no data", "ST", 0x4010, 0x2041),
          Err("TipImage: Image Identifier attribute from AttributeManager has no data", "ST", 0x4010, 0x2045)},
         false,
         {Err("TipImage: Library Name attribute from AttributeManager has no data", "ST", 0x4010, 0x2041),
          Err("TipImage: Image Identifier attribute from AttributeManager has no data", "ST", 0x4010, 0x2045)},
         "T=1 D=19991231"},
        {"texts longer than ST held in LT attributes",
         {kTypeFTI, {0x4010, 0x2041, "LT", {std::string(1025, 'n')}}, {0x4010, 0x2045, "LT", {std::string(1025, 'i')}}},
         false,
         {Err("TipImage: Library name is invalid Value-" + std::string(1025, 'n'), "ST", 0x4010, 0x2041),
          Err("TipImage: Image Identifier is invalid Value-" + std::string(1025, 'i'), "ST", 0x4010, 0x2045)},
         false,
         {Err("TipImage: Library name is invalid Value-" + std::string(1025, 'n'), "ST", 0x4010, 0x2041),
          Err("TipImage: Image Identifier is invalid Value-" + std::string(1025, 'i'), "ST", 0x4010, 0x2045)},
         "T=1 D=19991231"},
        {"library date that does not parse", {kTypeFTI, {0x4010, 0x2043, "LO", {"yesterday"}}}, false,
         {Err("TipImage: Library Date is invalid: : \"yesterday\"", "DT", 0x4010, 0x2043)}, false,
         {Err("TipImage: Library Date is invalid: : \"yesterday\"", "DT", 0x4010, 0x2043)},
         "T=1 N=old library I=old id"},
        {"library date without value", {kTypeFTI, {0x4010, 0x2043, "DT", {}}}, false,
         {Err("TipImage: Library Date attribute from AttributeManager has no data", "DT", 0x4010, 0x2043)}, false,
         {Err("TipImage: Library Date attribute from AttributeManager has no data", "DT", 0x4010, 0x2043)},
         "T=1 N=old library I=old id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, c.data);
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(bStrict ? "strict" : "lenient");
            TipImage tip = HeldTip();
            ErrorLog log;
            log.AddError(DcsString("an earlier error"));
            const bool bRead = bStrict ? tip.SetAttributes(manager, log) : tip.UpdateAttributes(manager, log);
            EXPECT_EQ(bRead, bStrict ? c.bStrict : c.bLenient);
            std::vector<std::string> errors = Errors(log);
            errors.erase(errors.begin());
            EXPECT_EQ(errors, bStrict ? c.strictErrors : c.lenientErrors);
            EXPECT_EQ(log.NumWarnings(), 0);
            EXPECT_EQ(Describe(tip), c.strAfter);
        }
    }
}

TEST(TipImage, ClearedFlagKeepsTheTextButHidesIt)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {kTypeFTI, {0x4010, 0x2041, "ST", {}}});
    TipImage tip;
    tip.SetLibraryName(DcsShortText("earlier"));
    ErrorLog log;
    EXPECT_FALSE(tip.UpdateAttributes(manager, log));
    EXPECT_FALSE(tip.HasLibraryName());
    EXPECT_EQ(Text(tip.GetLibraryName()), "");
    TipImage other;
    other.SetImageType(TipImage::enumFTI);
    EXPECT_TRUE(tip == other);
}

TEST(TipImage, WriteTable)
{
    struct Case {
        const char* pName;
        TipImage tip;
        std::string strDump;
    };
    TipImage cti;
    cti.SetImageType(TipImage::enumCTI);
    TipImage three;
    three.SetImageType(static_cast<TipImage::TIP_TYPE>(3));
    TipImage cleared = HeldTip();
    cleared.DeleteLibraryName();
    cleared.DeleteImageIdentifier();
    cleared.DeleteLibraryDate();
    const Case cases[] = {
        {"fresh: the type as an empty value", TipImage(), "(4010,1039) CS "},
        {"CTI only", cti, "(4010,1039) CS CTI"},
        {"a type without text is written empty", three, "(4010,1039) CS "},
        {"every value", HeldTip(),
         "(4010,1039) CS FTI|(4010,2041) ST old library|(4010,2043) DT 19991231|(4010,2045) ST old id"},
        {"values not set leave the manager's attributes", cleared,
         "(4010,1039) CS FTI|(4010,2041) LO kept|(4010,2045) ST kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        if (std::string(c.pName).rfind("values not set", 0) == 0)
            ModulesTest::Fill(manager, {{0x4010, 0x2041, "LO", {"kept"}}, {0x4010, 0x2045, "ST", {"kept"}}});
        TipImage tip = c.tip;
        ErrorLog log;
        EXPECT_TRUE(tip.GetAttributes(manager, log));
        EXPECT_EQ(Errors(log), std::vector<std::string>());
        EXPECT_EQ(ModulesTest::Dump(manager), c.strDump);
    }
}

TEST(TipImage, WriteErrors)
{
    // Tags held by other attribute classes cannot be made string attributes.
    AttributeManager blocked;
    ModulesTest::Fill(blocked, {{0x4010, 0x1039, "US", {"1"}},
                                {0x4010, 0x2041, "US", {"1"}},
                                {0x4010, 0x2043, "US", {"1"}},
                                {0x4010, 0x2045, "US", {"1"}}});
    TipImage tip = HeldTip();
    ErrorLog log;
    EXPECT_FALSE(tip.GetAttributes(blocked, log));
    EXPECT_EQ(Errors(log),
              std::vector<std::string>(
                  {Err("TipImage: Unable to create AttributeString for Image Type", "CS", 0x4010, 0x1039),
                   Err("TipImage: Unable to create AttributeString for Library Name", "ST", 0x4010, 0x2041),
                   Err("TipImage: Unable to create AttributeString for Image Identifier", "ST", 0x4010, 0x2045),
                   Err("TipImage: Unable to create AttributeString for Library Date", "DT", 0x4010, 0x2043)}));

    // Values their attributes refuse: plain errors.
    TipImage invalid;
    invalid.SetLibraryName(DcsShortText(DcsString(std::string(1025, 'x').c_str())));
    invalid.SetImageIdentifier(DcsShortText(DcsString(std::string(1025, 'y').c_str())));
    invalid.SetLibraryDate(DcsDateTime());
    AttributeManager manager;
    ErrorLog refused;
    EXPECT_FALSE(invalid.GetAttributes(manager, refused));
    EXPECT_EQ(Errors(refused), std::vector<std::string>({"Error: Tip Library Name must be valid",
                                                         "Error: Tip Image Identifier must be valid",
                                                         "Error: Tip Library Date must be valid"}));
}

TEST(TipImage, ValidateTable)
{
    struct Case {
        const char* pName;
        TipImage tip;
        bool bValid;
        std::vector<std::string> errors;
    };
    TipImage fresh;
    TipImage three;
    three.SetImageType(static_cast<TipImage::TIP_TYPE>(3));
    TipImage invalid = HeldTip();
    invalid.SetLibraryName(DcsShortText(DcsString(std::string(1025, 'x').c_str())));
    invalid.SetImageIdentifier(DcsShortText(DcsString(std::string(1025, 'y').c_str())));
    invalid.SetLibraryDate(DcsDateTime());
    invalid.SetImageType(TipImage::enumUnknownTipType);
    TipImage emptyTexts = HeldTip();
    emptyTexts.SetLibraryName(DcsShortText());
    const Case cases[] = {
        {"fresh: the type is required", fresh, false,
         {Err("TipImage: Image Type is invalid", "CS", 0x4010, 0x1039)}},
        {"every value", HeldTip(), true, {}},
        {"a type without text is not rejected", three, true, {}},
        {"an empty set library name is valid ST", emptyTexts, true, {}},
        {"every check fails", invalid, false,
         {Err("TipImage: Image Type is invalid", "CS", 0x4010, 0x1039),
          Err("TipImage: Library Name is invalid", "ST", 0x4010, 0x2041),
          Err("TipImage: Image Identifier is invalid", "ST", 0x4010, 0x2045),
          Err("TipImage: Library Date is invalid", "DT", 0x4010, 0x2043)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        TipImage tip = c.tip;
        ErrorLog log;
        EXPECT_EQ(tip.IsValid(manager, log), c.bValid);
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(TipImage, SummaryLine)
{
    const std::pair<int, const char*> cases[] = {
        {0, "[TipImage: Type is not set]"},
        {1, "[TipImage: Type is FTI]"},
        {2, "[TipImage: Type is CTI]"},
        {3, "[TipImage: Type is not set]"},
    };
    for (const auto& c : cases) {
        TipImage tip;
        tip.SetImageType(static_cast<TipImage::TIP_TYPE>(c.first));
        std::ostringstream out;
        out << tip;
        EXPECT_EQ(out.str(), c.second);
        EXPECT_EQ(Text(tip.GetImageTypeAsString()), c.first == 1 ? "FTI" : c.first == 2 ? "CTI" : "");
    }
}

TEST(TipImage, ComparisonCopyAndRelease)
{
    EXPECT_TRUE(HeldTip() == HeldTip());
    struct Case {
        const char* pName;
        void (*pChange)(TipImage&);
    };
    const Case cases[] = {
        {"type", [](TipImage& t) { t.SetImageType(TipImage::enumCTI); }},
        {"library name", [](TipImage& t) { t.SetLibraryName(DcsShortText("other")); }},
        {"library name deleted", [](TipImage& t) { t.DeleteLibraryName(); }},
        {"identifier", [](TipImage& t) { t.SetImageIdentifier(DcsShortText("other")); }},
        {"identifier deleted", [](TipImage& t) { t.DeleteImageIdentifier(); }},
        {"date", [](TipImage& t) { t.SetLibraryDate(DateTime("20000101")); }},
        {"date deleted", [](TipImage& t) { t.DeleteLibraryDate(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TipImage changed = HeldTip();
        c.pChange(changed);
        EXPECT_FALSE(changed == HeldTip());
        EXPECT_TRUE(changed != HeldTip());
    }

    TipImage copy(HeldTip());
    EXPECT_EQ(Describe(copy), kDescribedHeldTip);
    TipImage assigned;
    assigned = copy;
    copy.DeleteLibraryName();
    EXPECT_EQ(Describe(assigned), kDescribedHeldTip);
    const TipImage& self = assigned;
    assigned = self;
    EXPECT_EQ(Describe(assigned), kDescribedHeldTip);

    assigned.FreeMemory();
    EXPECT_TRUE(assigned == TipImage());
    EXPECT_EQ(Describe(assigned), "T=0");
    EXPECT_TRUE(assigned.GetLibraryDate() == DcsDateTime());
}

TEST(TipImage, WrittenValuesReadBackEqual)
{
    AttributeManager manager;
    TipImage written = HeldTip();
    ErrorLog log;
    ASSERT_TRUE(written.GetAttributes(manager, log));
    TipImage read;
    EXPECT_TRUE(read.SetAttributes(manager, log));
    EXPECT_TRUE(read == written);
    EXPECT_TRUE(read.IsValid(manager, log));
    EXPECT_EQ(log.NumErrors(), 0);
}
