// The general image module: strict and lenient reads (required values, the lossy rule,
// optional values, derivation codes, the icon, the Image Type after the module),
// writes, validation, the accessors, copies and comparison.
#include <gtest/gtest.h>

#include <functional>

#include "GenImageTestUtil.h"
#include "modules/CodeSequence.h"
#include "modules/GeneralImageModule.h"
#include "modules/IconImage.h"
#include "modules/PurposeOfReferenceImageDerivation.h"

using namespace ZORVA;
using namespace GenImageTest;
using ModulesTest::Dump;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

std::vector<Elem> Required(const char* pLossy = "00")
{
    return {{0x0020, 0x0013, "IS", {"7"}},  {0x0008, 0x0023, "DA", {"20240301"}}, {0x0008, 0x0033, "TM", {"101500"}},
            {0x0028, 0x0301, "CS", {"NO"}}, {0x0028, 0x2110, "CS", {pLossy}}};
}

std::vector<Elem> Without(std::vector<Elem> elements, uint16_t g, uint16_t e)
{
    std::vector<Elem> out;
    for (const Elem& x : elements)
        if (!(x.nGroup == g && x.nElement == e))
            out.push_back(x);
    return out;
}

std::vector<Elem> With(const std::vector<Elem>& elements, const std::vector<Elem>& more)
{
    std::vector<Elem> out = elements;
    for (const Elem& e : more) {
        out = Without(out, e.nGroup, e.nElement);
        out.push_back(e);
    }
    return out;
}

const Elem kRatios = {0x0028, 0x2112, "DS", {"10.5", "4"}};
const Elem kMethods = {0x0028, 0x2114, "CS", {"ISO_10918_1", "ISO_15444_1"}};
const Elem kImageType = {0x0008, 0x0008, "CS", {"DERIVED", "SECONDARY", "HIGH ENERGY", "X"}};

std::vector<std::string> Ratios(const GeneralImageModule& module)
{
    Array1D<DcsString> texts;
    module.GetLossyImageCompressionRatios(texts);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < texts.GetSize(); ++i)
        out.push_back(Text(texts[i]));
    return out;
}

std::vector<std::string> Methods(const GeneralImageModule& module)
{
    Array1D<DcsString> texts;
    module.GetLossyImageCompressionMethods(texts);
    std::vector<std::string> out;
    for (uint32_t i = 0; i < texts.GetSize(); ++i)
        out.push_back(Text(texts[i]));
    return out;
}

// A module holding values that a read must keep when the manager lacks them.
GeneralImageModule Held()
{
    GeneralImageModule module;
    module.SetAcquisitionNumber(5);
    module.SetImageComments(DcsString("kept"));
    IconImage icon;
    icon.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor);
    module.SetIconImage(icon);
    return module;
}

void FillDerivationItem(AttributeManager& item, const char* pValue)
{
    ModulesTest::Fill(item, {{0x0008, 0x0100, "SH", {pValue}},
                             {0x0008, 0x0102, "SH", {"DCM"}},
                             {0x0008, 0x0104, "LO", {"Lossy Compression"}},
                             {0x0008, 0x010F, "CS", {"7203"}},
                             {0x0008, 0x0105, "CS", {"DCMR"}},
                             {0x0008, 0x0106, "DT", {"20020904000000"}}});
}

}  // namespace

TEST(GeneralImageModule, Reads)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::function<void(AttributeManager&)> more;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::function<void(const GeneralImageModule&)> check;
    };
    auto none = [](AttributeManager&) {};
    auto keptValues = [](const GeneralImageModule& m) {
        EXPECT_EQ(m.GetAcquisitionNumber(), 5);
        EXPECT_EQ(Text(m.GetImageComments()), "kept");
        ASSERT_NE(m.GetIconImage(), nullptr);
        EXPECT_EQ(m.GetIconImage()->GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
    };
    auto required = [keptValues](const GeneralImageModule& m) {
        EXPECT_EQ(m.GetInstanceNumber(), 7);
        EXPECT_EQ(Text(m.GetContentDate()), "20240301");
        EXPECT_EQ(Text(m.GetContentTime()), "101500");
        keptValues(m);
    };
    auto noImageType = [](const GeneralImageModule& m) {
        EXPECT_EQ(m.GetPixelDataCharacteristics(), ImageType::enumUnknownPixelDataCharacteristics);
    };
    const Case cases[] = {
        {"required only, optional values kept", Required(), none, true, true, {}, {}, required},
        {"required only, lenient", Required(), none, false, true, {}, {}, required},
        {"nothing, lenient", {}, none, false, true, {}, {},
         [keptValues](const GeneralImageModule& m) {
             EXPECT_EQ(m.GetInstanceNumber(), 0);
             keptValues(m);
         }},
        {"missing content date ends the read", With(Without(Required(), 8, 0x23), {kImageType}), none, true, false,
         {Err("Missing required attribute: Content Date", "DA", 0x0008, 0x0023)}, {},
         [noImageType](const GeneralImageModule& m) {
             EXPECT_EQ(m.GetInstanceNumber(), 7);
             EXPECT_EQ(Text(m.GetContentTime()), "");
             noImageType(m);
         }},
        {"missing content date, lenient", With(Without(Required(), 8, 0x23), {kImageType}), none, false, true, {}, {},
         [](const GeneralImageModule& m) {
             EXPECT_EQ(Text(m.GetContentTime()), "101500");
             EXPECT_EQ(m.GetPixelDataCharacteristics(), ImageType::enumDerived);
         }},
        {"missing instance number", Without(Required(), 0x20, 0x13), none, true, false,
         {Err("Missing required attribute: Image Instance Number", "IS", 0x0020, 0x0013)}, {}, nullptr},
        {"two instance numbers, lenient", With(Required(), {{0x0020, 0x0013, "IS", {"1", "2"}}}), none, false, false,
         {Err("Image Instance Number must have 1 value", "IS", 0x0020, 0x0013)}, {}, nullptr},
        {"burned in annotation without value", With(Required(), {{0x0028, 0x0301, "CS", {}}}), none, true, false,
         {Err("Burned In Annotation must have 1 value", "CS", 0x0028, 0x0301)}, {}, nullptr},
        {"missing lossy image compression", Without(Required(), 0x28, 0x2110), none, true, false,
         {Err("Missing required attribute: Lossy Image Compression", "CS", 0x0028, 0x2110)}, {}, nullptr},
        {"lossy without ratios", Required("01"), none, true, false,
         {Err("Missing required attribute: Compression Ratios", "DS", 0x0028, 0x2112)}, {}, nullptr},
        {"lossy without methods: ratios stored", With(Required("01"), {kRatios}), none, true, false,
         {Err("Missing required attribute: Compression Methods", "CS", 0x0028, 0x2114)}, {},
         [](const GeneralImageModule& m) { EXPECT_EQ(Ratios(m), (std::vector<std::string>{"10.5", "4"})); }},
        {"lossy with ratios without values", With(Required("01"), {{0x0028, 0x2112, "DS", {}}, kMethods}), none, true,
         false, {Err("Compression Ratios must have at least 1 value", "DS", 0x0028, 0x2112)}, {}, nullptr},
        {"lossy, lenient from lossless: required too", Required("01"), none, false, false,
         {Err("Missing required attribute: Compression Ratios", "DS", 0x0028, 0x2112)}, {}, nullptr},
        {"lossy with ratios and methods", With(Required("01"), {kRatios, kMethods, kImageType}), none, true, true, {},
         {},
         [](const GeneralImageModule& m) {
             EXPECT_TRUE(m.IsLossyImageCompression());
             EXPECT_EQ(Ratios(m), (std::vector<std::string>{"10.5", "4"}));
             EXPECT_EQ(Methods(m), (std::vector<std::string>{"ISO_10918_1", "ISO_15444_1"}));
             EXPECT_EQ(m.GetPixelDataCharacteristics(), ImageType::enumDerived);
         }},
        {"lossless ignores ratios", With(Required(), {kRatios, kMethods}), none, true, true, {}, {},
         [](const GeneralImageModule& m) { EXPECT_TRUE(Ratios(m).empty()); }},
        {"optional values with wrong counts are reported, the read goes on",
         With(Required(), {{0x0020, 0x0012, "IS", {"1", "2"}},
                           {0x0008, 0x002A, "DT", {"20240301", "20240302"}},
                           {0x0018, 0x9073, "FD", {"1.5", "2"}},
                           {0x0008, 0x2111, "ST", {"a", "b"}},
                           {0x0020, 0x1002, "IS", {"1", "2"}},
                           {0x0020, 0x4000, "LT", {"a", "b"}},
                           {0x0028, 0x0300, "CS", {"YES", "NO"}},
                           {0x2050, 0x0020, "CS", {"IDENTITY", "INVERSE"}},
                           kImageType}),
         none, true, true,
         {Err("Acquisition Number must have 1 value", "IS", 0x0020, 0x0012),
          Err("Acquisition DateTime must have 1 value", "DT", 0x0008, 0x002A),
          Err("Acquisition Duration must have 1 value", "FD", 0x0018, 0x9073),
          Err("Derivation Description must have 1 value", "ST", 0x0008, 0x2111),
          Err("Number of Images in Acquisition must have 1 value", "IS", 0x0020, 0x1002),
          Err("Image Comments must have 1 value", "LT", 0x0020, 0x4000),
          Err("Quality Image Control must have 1 value", "CS", 0x0028, 0x0300),
          Err("Presentation LUT Shape must have 1 value", "CS", 0x2050, 0x0020)},
         {},
         [keptValues](const GeneralImageModule& m) {
             keptValues(m);
             EXPECT_FALSE(m.HasAcquisitionDuration());
             EXPECT_EQ(m.GetPixelDataCharacteristics(), ImageType::enumDerived);
         }},
        {"optional values",
         With(Required(), {{0x0020, 0x0012, "IS", {"12"}},
                           {0x0008, 0x002A, "DT", {"20240301101500"}},
                           {0x0018, 0x9073, "FD", {"2.5"}},
                           {0x0008, 0x2111, "ST", {"smoothed"}},
                           {0x0020, 0x1002, "IS", {"3"}},
                           {0x0020, 0x4000, "LT", {"note"}},
                           {0x0028, 0x0300, "CS", {"YES"}},
                           {0x2050, 0x0020, "CS", {"INVERSE"}}}),
         none, true, true, {}, {},
         [](const GeneralImageModule& m) {
             EXPECT_EQ(m.GetAcquisitionNumber(), 12);
             DcsString dt;
             EXPECT_TRUE(m.GetAcquisitionDateTime().Get(dt));
             EXPECT_EQ(Text(dt), "20240301101500");
             EXPECT_DOUBLE_EQ(m.GetAcquisitionDuration(), 2.5);
             EXPECT_EQ(Text(m.GetDerivationDescription()), "smoothed");
             EXPECT_EQ(m.GetNumberOfImagesInAcquisition(), 3);
             EXPECT_EQ(Text(m.GetImageComments()), "note");
             EXPECT_TRUE(m.IsQualityControlImage());
             EXPECT_EQ(m.GetPresentationLUTShape(), GeneralImageModule::enumInverse);
         }},
        {"optional values without a value keep the held ones", With(Required(), {{0x0020, 0x0012, "IS", {}}}), none,
         true, true, {}, {}, keptValues},
        {"derivation codes",
         Required(),
         [](AttributeManager& m) {
             PutSequence(m, 0x0008, 0x9215, {{}, {}});
             FillDerivationItem(*Item(m, 0x0008, 0x9215, 0), "113040");
             FillDerivationItem(*Item(m, 0x0008, 0x9215, 1), "113087");
         },
         true, true, {}, {},
         [](const GeneralImageModule& m) {
             Array1D<CodeSequence> codes;
             ASSERT_TRUE(m.GetDerivationCodeSequence(codes));
             ASSERT_EQ(codes.GetSize(), 2u);
             EXPECT_EQ(Text(codes[1].GetCodeValue()), "113087");
         }},
        {"derivation code without its meaning",
         Required(),
         [](AttributeManager& m) {
             PutSequence(m, 0x0008, 0x9215, {{}});
             FillDerivationItem(*Item(m, 0x0008, 0x9215), "113040");
             Item(m, 0x0008, 0x9215)->DeleteAttribute(Tag(0x0008, 0x0104));
         },
         true, false, {Err("Code Meaning required attribute not found", "LO", 0x0008, 0x0104, {0x0008, 0x9215})}, {},
         nullptr},
        {"icon with two items is skipped",
         Required(),
         [](AttributeManager& m) { PutSequence(m, 0x0088, 0x0200, {IconPixelElements(), IconPixelElements()}); },
         true, true, {}, {}, keptValues},
        {"icon in the common layout",
         Required(),
         [](AttributeManager& m) {
             PutSequence(m, 0x0088, 0x0200, {IconPixelElements()});
             PutIconPixels(*Item(m, 0x0088, 0x0200));
         },
         true, true, {}, {},
         [](const GeneralImageModule& m) {
             ASSERT_NE(m.GetIconImage(), nullptr);
             EXPECT_EQ(m.GetIconImage()->GetColumns(), 3);
             EXPECT_EQ(m.GetIconImage()->GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
         }},
        {"icon nested",
         Required(),
         [](AttributeManager& m) {
             PutSequence(m, 0x0088, 0x0200, {{}});
             AttributeManager& holder = *Item(m, 0x0088, 0x0200);
             PutSequence(holder, 0x0088, 0x0200, {IconPixelElements("MONOCHROME1")});
             PutIconPixels(*Item(holder, 0x0088, 0x0200));
         },
         false, true, {}, {},
         [](const GeneralImageModule& m) {
             ASSERT_NE(m.GetIconImage(), nullptr);
             EXPECT_EQ(m.GetIconImage()->GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome1);
         }},
        {"icon nested with a bad item fails the read",
         Required(),
         [](AttributeManager& m) {
             PutSequence(m, 0x0088, 0x0200, {{}});
             AttributeManager& holder = *Item(m, 0x0088, 0x0200);
             PutSequence(holder, 0x0088, 0x0200, {{}, {}});
         },
         true, false, {Err("Icon image sequence must have 1 item", "SQ", 0x0088, 0x0200, {0x0088, 0x0200})}, {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, With(c.elements, {SopClass()}));
        c.more(manager);
        GeneralImageModule module = Held();
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(ModulesTest::Warnings(log), c.warnings);
        if (c.check)
            c.check(module);
    }
}

TEST(GeneralImageModule, LenientLossyRule)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        std::vector<std::string> ratios;
        std::vector<std::string> methods;
    };
    const Case cases[] = {
        {"lossless now empties both", Required("00"), {}, {}},
        {"still lossy without ratios keeps both", Required("01"), {"2"}, {"ISO_14495_1"}},
        {"still lossy takes the ratios the data set carries", With(Required("01"), {kRatios}), {"10.5", "4"},
         {"ISO_14495_1"}},
        {"and the methods", With(Required("01"), {kRatios, kMethods}), {"10.5", "4"}, {"ISO_10918_1", "ISO_15444_1"}},
        {"lossy attribute absent keeps both", Without(Required(), 0x28, 0x2110), {"2"}, {"ISO_14495_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager first;
        ModulesTest::Fill(first, With(Required("01"), {{0x0028, 0x2112, "DS", {"2"}}, {0x0028, 0x2114, "CS", {"ISO_14495_1"}}}));
        GeneralImageModule module;
        ErrorLog log;
        ASSERT_TRUE(module.SetAttributes(first, log)) << ::testing::PrintToString(Errors(log));
        AttributeManager second;
        ModulesTest::Fill(second, c.elements);
        EXPECT_TRUE(module.UpdateAttributes(second, log)) << ::testing::PrintToString(Errors(log));
        EXPECT_EQ(Ratios(module), c.ratios);
        EXPECT_EQ(Methods(module), c.methods);
    }
}

TEST(GeneralImageModule, Writes)
{
    struct Case {
        const char* pName;
        std::function<void(GeneralImageModule&)> build;
        bool bResult;
        std::string dump;
        std::vector<std::string> errors;
    };
    auto readFrom = [](std::vector<Elem> elements) {
        return [elements](GeneralImageModule& m) {
            AttributeManager manager;
            ModulesTest::Fill(manager, elements);
            ErrorLog log;
            EXPECT_TRUE(m.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
        };
    };
    const char* const kFresh =
        "(0008,0023) DA |(0008,0033) TM |(0020,0013) IS 0|(0028,0301) CS NO|(0028,2110) CS 00";
    const Case cases[] = {
        {"fresh module", [](GeneralImageModule&) {}, true, kFresh, {}},
        {"lossy with two ratios and two methods", readFrom(With(Required("01"), {kRatios, kMethods, kImageType})), true,
         "(0008,0008) CS DERIVED\\SECONDARY|(0008,0023) DA 20240301|(0008,0033) TM 101500|(0020,0013) IS 7|"
         "(0028,0301) CS NO|(0028,2110) CS 01|(0028,2112) DS 10.5\\4|(0028,2114) CS ISO_10918_1\\ISO_15444_1",
         {}},
        {"optional values",
         [](GeneralImageModule& m) {
             m.SetInstanceNumber(-3);
             m.SetContentDateAndTime(DcsDate("20240102"), DcsTime("030405"));
             m.SetAcquisitionNumber(0);
             DcsDateTime dt;
             dt.Set(DcsString("20240102030405"));
             m.SetAcquisitionDateTime(dt);
             m.SetAcquisitionDuration(1.25);
             m.SetDerivationDescription(DcsString("edge enhanced"));
             m.SetNumberOfImagesInAcquisition(4);
             m.SetImageComments(DcsString("c"));
             m.SetQualityControlImage(false);
             m.SetBurnedInAnnotation(true);
             m.SetPresentationLUTShape(GeneralImageModule::enumIdentity);
         },
         true,
         "(0008,0023) DA 20240102|(0008,002A) DT 20240102030405|(0008,0033) TM 030405|(0008,2111) ST edge enhanced|"
         "(0018,9073) FD 1.25|(0020,0012) IS 0|(0020,0013) IS -3|(0020,1002) IS 4|(0020,4000) LT c|(0028,0300) CS NO|"
         "(0028,0301) CS YES|(0028,2110) CS 00|(2050,0020) CS IDENTITY",
         {}},
        {"an invalid content date stops the write",
         [](GeneralImageModule& m) {
             m.SetContentDateAndTime(DcsDate("2024-01-02"), DcsTime("030405"));
             m.SetImageComments(DcsString("c"));
         },
         false, "(0008,0023)  |(0020,0013) IS 0", {Err("Invalid content date", "DA", 0x0008, 0x0023)}},
        {"an invalid quality control text",
         readFrom(With(Required(), {{0x0028, 0x0300, "CS", {"yes"}}})), false,
         "(0008,0023) DA 20240301|(0008,0033) TM 101500|(0020,0013) IS 7|(0028,0300)  ",
         {Err("Invalid quality image control", "CS", 0x0028, 0x0300)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralImageModule module;
        c.build(module);
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(module.GetAttributes(manager, log), c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(Dump(manager), c.dump);
    }
}

TEST(GeneralImageModule, WritesIconAndDerivationCodes)
{
    GeneralImageModule module;
    module.SetContentDateAndTime(DcsDate("20240102"), DcsTime("030405"));
    IconImage icon;
    ASSERT_TRUE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2));
    ASSERT_TRUE(icon.SetPixelData(Ramp(4, 4)));
    ASSERT_TRUE(module.SetIconImage(icon));
    module.AllocateDerivationCodeSequence(1);
    ASSERT_TRUE(module.GetDerivationCodeSequence()[0].SetPurpose(PurposeOfReferenceImageDerivation::enumSmoothing));
    AttributeManager manager;
    ModulesTest::Fill(manager, {SopClass()});
    ErrorLog log;
    ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    AttributeManager* pHolder = Item(manager, 0x0088, 0x0200);
    ASSERT_NE(pHolder, nullptr);
    AttributeManager* pNested = Item(*pHolder, 0x0088, 0x0200);
    ASSERT_NE(pNested, nullptr);
    EXPECT_TRUE(pNested->HasAttribute(Tag(0x7FE0, 0x0010)));
    AttributeManager* pCode = Item(manager, 0x0008, 0x9215);
    ASSERT_NE(pCode, nullptr);
    EXPECT_NE(Dump(*pCode).find("(0008,0100) SH 113087"), std::string::npos);

    GeneralImageModule back;
    ASSERT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == module);
    ErrorLog validation;
    EXPECT_TRUE(back.IsValid(manager, validation)) << ::testing::PrintToString(Errors(validation));

    // An empty code list is present but not written.
    module.AllocateDerivationCodeSequence(0);
    AttributeManager again;
    ASSERT_TRUE(module.GetAttributes(again, log));
    EXPECT_FALSE(again.HasAttribute(Tag(0x0008, 0x9215)));
    module.DeleteIconImage();
    AttributeManager third;
    ASSERT_TRUE(module.GetAttributes(third, log));
    EXPECT_FALSE(third.HasAttribute(Tag(0x0088, 0x0200)));
}

TEST(GeneralImageModule, Validates)
{
    struct Case {
        const char* pName;
        std::function<void(GeneralImageModule&)> change;
        std::vector<std::string> errors;
    };
    auto readFrom = [](std::vector<Elem> elements) {
        return [elements](GeneralImageModule& m) {
            AttributeManager manager;
            ModulesTest::Fill(manager, With(elements, {SopClass()}));
            ErrorLog log;
            m.SetAttributes(manager, log);
        };
    };
    const Case cases[] = {
        {"complete", [](GeneralImageModule&) {}, {}},
        {"fresh content date and time",
         [](GeneralImageModule& m) { m.SetContentDateAndTime(DcsDate(), DcsTime()); },
         {Err("Content Date is invalid", "DA", 0x0008, 0x0023), Err("Content Time is invalid", "TM", 0x0008, 0x0033)}},
        {"acquisition date time left empty",
         [](GeneralImageModule& m) { EXPECT_FALSE(m.SetAcquisitionDateTime(DcsDateTime())); },
         {Err("Acquisition DateTime is invalid", "DT", 0x0008, 0x002A)}},
        {"texts outside their terms",
         readFrom(With(Required(), {{0x0028, 0x0300, "CS", {"MAYBE"}}, {0x0028, 0x0301, "CS", {"UNKNOWN"}},
                                    {0x0028, 0x2110, "CS", {"02"}}, kRatios, kMethods})),
         {Err("Quality Image Control is invalid", "CS", 0x0028, 0x0300),
          Err("Burned In Annotation is invalid", "CS", 0x0028, 0x0301),
          Err("Lossy Image Compression is invalid", "CS", 0x0028, 0x2110)}},
        {"bad ratios and methods, one message each",
         readFrom(With(Required("01"), {{0x0028, 0x2112, "DS", {"x", "2", "y"}},
                                        {0x0028, 0x2114, "CS", {"iso", "ISO_10918_1"}}})),
         {Err("Compression Ratios is invalid", "DS", 0x0028, 0x2112),
          Err("Compression Ratios is invalid", "DS", 0x0028, 0x2112),
          Err("Compression Methods is invalid", "CS", 0x0028, 0x2114)}},
        {"presentation LUT shape of another valid text passes",
         readFrom(With(Required(), {{0x2050, 0x0020, "CS", {"OTHER"}}})), {}},
        {"empty presentation LUT shape",
         [](GeneralImageModule& m) { m.SetPresentationLUTShape(static_cast<GeneralImageModule::PRESENTATION_LUT_SHAPE>(3)); },
         {Err("Presentation LUT Shape is invalid", "CS", 0x2050, 0x0020)}},
        {"empty texts",
         [](GeneralImageModule& m) {
             m.SetDerivationDescription(DcsString(""));
             m.SetImageComments(DcsString(""));
         },
         {Err("Derivation Description is invalid", "ST", 0x0008, 0x2111),
          Err("Image Comments is invalid", "LT", 0x0020, 0x4000)}},
        {"derivation code outside its context",
         [](GeneralImageModule& m) {
             m.AllocateDerivationCodeSequence(2);
             m.GetDerivationCodeSequence()[0].SetPurpose(PurposeOfReferenceImageDerivation::enumSmoothing);
         },
         {Err("Derivation Code Sequence is invalid", "SQ", 0x0008, 0x9215)}},
        {"an icon that breaks the icon rules",
         [](GeneralImageModule& m) { m.AllocateIconImage(); },
         {Err("Photometric interpretation must be a valid value", "CS", 0x0028, 0x0004,
              {0x0088, 0x0200, 0x0088, 0x0200})}},
        {"the image type is checked after the module",
         readFrom(With(Required(), {{0x0008, 0x0008, "CS", {"derived"}}})),
         {Err("Image Type's Value 1, Pixel Data Characteristics, is invalid", "CS", 0x0008, 0x0008)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        GeneralImageModule module;
        AttributeManager manager;
        ModulesTest::Fill(manager, With(Required(), {SopClass()}));
        ErrorLog log;
        ASSERT_TRUE(module.SetAttributes(manager, log));
        c.change(module);
        ErrorLog validation;
        const bool bValid = module.IsValid(manager, validation);
        std::vector<std::string> errors = Errors(validation);
        if (std::string(c.pName) == "derivation code outside its context") {
            // The code's own messages come first; the module's message closes the list.
            ASSERT_FALSE(errors.empty());
            errors = {errors.back()};
        }
        if (std::string(c.pName) == "an icon that breaks the icon rules") {
            std::vector<std::string> rules;
            for (const std::string& e : errors)
                if (e.find("Photometric interpretation must be") != std::string::npos)
                    rules.push_back(e);
            errors = rules;
        }
        EXPECT_EQ(bValid, c.errors.empty());
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(GeneralImageModule, Accessors)
{
    GeneralImageModule module;
    EXPECT_EQ(Text(module.GetBurnedInAnnotation()), "NO");
    EXPECT_FALSE(module.HasBurnedInAnnotation());
    EXPECT_EQ(Text(module.GetLossyImageCompression()), "00");
    EXPECT_FALSE(module.IsLossyImageCompression());
    EXPECT_EQ(module.GetInstanceNumber(), 0);
    EXPECT_EQ(Text(module.GetInstanceNumberAsString()), "0");
    EXPECT_TRUE(module.GetContentDate().IsEmpty());
    EXPECT_TRUE(Ratios(module).empty());
    EXPECT_TRUE(Methods(module).empty());

    EXPECT_EQ(module.GetAcquisitionNumber(), 0);
    EXPECT_EQ(Text(module.GetAcquisitionNumberAsString()), "");
    EXPECT_FALSE(module.HasAcquisitionNumber());
    module.SetAcquisitionNumber(0);
    EXPECT_TRUE(module.HasAcquisitionNumber());
    EXPECT_EQ(Text(module.GetAcquisitionNumberAsString()), "0");
    module.DeleteAcquisitionNumber();
    EXPECT_FALSE(module.HasAcquisitionNumber());
    EXPECT_EQ(Text(module.GetNumberOfImagesInAcquisitionAsString()), "");
    module.SetNumberOfImagesInAcquisition(0);
    EXPECT_EQ(Text(module.GetNumberOfImagesInAcquisitionAsString()), "0");
    EXPECT_DOUBLE_EQ(module.GetAcquisitionDuration(), 0.0);

    EXPECT_FALSE(module.IsQualityControlImage());
    EXPECT_EQ(Text(module.GetQualityControlImage()), "");
    module.SetQualityControlImage(false);
    EXPECT_FALSE(module.IsQualityControlImage());
    EXPECT_EQ(Text(module.GetQualityControlImage()), "NO");
    module.SetQualityControlImage(true);
    EXPECT_TRUE(module.IsQualityControlImage());

    EXPECT_TRUE(module.SetPresentationLUTShape(static_cast<GeneralImageModule::PRESENTATION_LUT_SHAPE>(3)));
    EXPECT_EQ(module.GetPresentationLUTShape(), GeneralImageModule::enumUnknownPresentationLutShape);
    EXPECT_EQ(Text(module.GetPresentationLUTShapeAsString()), "");
    EXPECT_TRUE(module.SetPresentationLUTShape(GeneralImageModule::enumIdentity));
    EXPECT_EQ(module.GetPresentationLUTShape(), GeneralImageModule::enumIdentity);

    DcsDateTime invalid;
    EXPECT_FALSE(module.SetAcquisitionDateTime(invalid));
    AttributeManager written;
    ErrorLog log;
    module.SetContentDateAndTime(DcsDate("20240102"), DcsTime("030405"));
    ASSERT_TRUE(module.GetAttributes(written, log));
    EXPECT_TRUE(written.HasAttribute(Tag(0x0008, 0x002A)));  // present and empty
    DcsString text;
    EXPECT_FALSE(module.GetAcquisitionDateTime().Get(text) && !text.IsEmpty());

    EXPECT_EQ(GeneralImageModule::LossyImageCompressionMethodFromString(DcsString("ISO_15444_1")),
              GeneralImageModule::enumISO_15444_1);
    EXPECT_EQ(GeneralImageModule::LossyImageCompressionMethodFromString(DcsString("iso_15444_1")),
              GeneralImageModule::enumUnknownLossyImageCompressionMethod);
    EXPECT_EQ(GeneralImageModule::LossyImageCompressionMethodFromString(DcsString("ISO_15444_1 ")),
              GeneralImageModule::enumUnknownLossyImageCompressionMethod);
    EXPECT_EQ(Text(GeneralImageModule::LossyImageCompressionMethodToString(GeneralImageModule::enumISO_13818_2)),
              "ISO_13818_2");

    // Ratios and methods as numbers and codes.
    AttributeManager lossy;
    ModulesTest::Fill(lossy, With(Required("01"), {{0x0028, 0x2112, "DS", {"10.5", "", "3"}},
                                                   {0x0028, 0x2114, "CS", {"ISO_10918_1", "iso_14495_1"}}}));
    ASSERT_TRUE(module.SetAttributes(lossy, log));
    Array1D<float> ratios;
    module.GetLossyImageCompressionRatios(ratios);
    ASSERT_EQ(ratios.GetSize(), 3u);
    EXPECT_FLOAT_EQ(ratios[0], 10.5f);
    EXPECT_FLOAT_EQ(ratios[1], 0.0f);
    EXPECT_FLOAT_EQ(ratios[2], 3.0f);
    Array1D<GeneralImageModule::LOSSY_IMAGE_COMPRESSION_METHOD> methods;
    ASSERT_TRUE(module.GetLossyImageCompressionMethods(methods));
    ASSERT_EQ(methods.GetSize(), 2u);
    EXPECT_EQ(methods[0], GeneralImageModule::enumISO_10918_1);
    EXPECT_EQ(methods[1], GeneralImageModule::enumUnknownLossyImageCompressionMethod);

    // Icons.
    IconImage icon;
    EXPECT_FALSE(module.GetIconImage(icon));
    EXPECT_EQ(module.GetIconImage(), nullptr);
    module.AllocateIconImage();
    ASSERT_NE(module.GetIconImage(), nullptr);
    EXPECT_TRUE(module.GetIconImage(icon));
    module.DeleteIconImage();
    EXPECT_EQ(module.GetIconImage(), nullptr);

    // Derivation codes.
    Array1D<CodeSequence> codes;
    EXPECT_FALSE(module.GetDerivationCodeSequence(codes));
    module.AllocateDerivationCodeSequence(0);
    EXPECT_TRUE(module.GetDerivationCodeSequence(codes));
    EXPECT_EQ(codes.GetSize(), 0u);
    module.DeleteDerivationCodeSequence();
    EXPECT_FALSE(module.GetDerivationCodeSequence(codes));
}

TEST(GeneralImageModule, CopiesAndComparison)
{
    GeneralImageModule a = Held();
    a.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary);
    GeneralImageModule b(a);
    EXPECT_TRUE(a == b);
    b.SetImageType(ImageType::enumDerived);
    EXPECT_TRUE(a == b);  // the Image Type takes no part
    ImageType::PIXEL_DATA_CHARACTERISTICS nPixel;
    ImageType::IMAGE_CHARACTERISTICS nImage;
    EXPECT_TRUE(GeneralImageModule(a).GetImageType(nPixel, nImage));

    b.GetIconImage()->SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    EXPECT_TRUE(a != b);  // no shared icon
    EXPECT_EQ(a.GetIconImage()->GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b.GetImageType(nPixel, nImage));
    const auto& self = b;  // clang warns on a plain "b = b"
    b = self;
    EXPECT_TRUE(a == b);

    b.SetQualityControlImage(false);
    EXPECT_TRUE(a != b);  // absent against "NO"
    b = a;
    b.AllocateDerivationCodeSequence(0);
    EXPECT_TRUE(a != b);  // absent against present and empty

    b.FreeMemory();
    GeneralImageModule fresh;
    EXPECT_TRUE(b == fresh);
    EXPECT_FALSE(b.GetImageType(nPixel, nImage));
    EXPECT_EQ(Text(b.GetBurnedInAnnotation()), "NO");
}

namespace {

std::vector<Elem> Reference(const char* pInstance, const std::vector<std::string>& frames = {})
{
    std::vector<Elem> item = {{0x0008, 0x1150, "UI", {kImageClass}}, {0x0008, 0x1155, "UI", {pInstance}}};
    if (!frames.empty())
        item.push_back({0x0008, 0x1160, "IS", frames});
    return item;
}

// A purpose of reference in the item given.
void PutPurpose(AttributeManager& item, const char* pValue, const char* pMeaning)
{
    PutSequence(item, 0x0040, 0xA170,
                {{{0x0008, 0x0100, "SH", {pValue}},
                  {0x0008, 0x0102, "SH", {"DCM"}},
                  {0x0008, 0x0104, "LO", {pMeaning}}}});
}

std::vector<std::string> Instances(const Array1D<GeneralImageModule::ImageSequenceItem>& items)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        out.push_back(Text(items[i].GetImageSopInstanceReference().GetReferencedSopInstanceUID()));
    return out;
}

}  // namespace

TEST(GeneralImageModule, ReferenceSequences)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> fill;
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        std::vector<std::string> referenced;  // instance UIDs of the Referenced Image Sequence
        std::vector<std::string> source;
        uint32_t nInstances;
    };
    const std::string kMissingUID = Err("Missing required attribute Referenced SOP Instance UID", "UI", 0x0008, 0x1155,
                                        {0x0008, 0x1140});
    const Case cases[] = {
        {"all three",
         [](AttributeManager& m) {
             PutSequence(m, 0x0008, 0x1140, {Reference("1.2.3.1"), Reference("1.2.3.2", {"2"})});
             PutPurpose(*Item(m, 0x0008, 0x1140, 1), "121311", "Localizer");
             PutSequence(m, 0x0008, 0x2112, {Reference("1.2.3.9")});
             PutSequence(m, 0x0008, 0x114A, {Reference("1.2.3.10")});
             ModulesTest::Fill(*Item(m, 0x0008, 0x114A), {{0x0028, 0x135A, "CS", {"REORIENTED_ONLY"}}});
         },
         true, true, {}, {}, {"1.2.3.1", "1.2.3.2"}, {"1.2.3.9"}, 1},
        {"referenced images without items: a warning",
         [](AttributeManager& m) { PutSequence(m, 0x0008, 0x1140, {}); }, true, true, {},
         {Warn("Referenced Image Sequence has no items", "SQ", 0x0008, 0x1140)}, {"kept"}, {}, 0},
        {"source images without items: nothing",
         [](AttributeManager& m) { PutSequence(m, 0x0008, 0x2112, {}); }, true, true, {}, {}, {"kept"}, {}, 0},
        {"an item without its instance UID fails the read",
         [](AttributeManager& m) {
             PutSequence(m, 0x0008, 0x1140, {Reference("1.2.3.1"), {{0x0008, 0x1150, "UI", {kImageClass}}}});
         },
         true, false, {kMissingUID}, {}, {"1.2.3.1", ""}, {}, 0},
        {"a lenient read takes the UIDs that are there",
         [](AttributeManager& m) {
             PutSequence(m, 0x0008, 0x1140, {Reference("1.2.3.1"), {{0x0008, 0x1150, "UI", {kImageClass}}}});
         },
         false, true, {}, {}, {"1.2.3.1", ""}, {}, 0},
        {"a bad referenced instance item",
         [](AttributeManager& m) {
             PutSequence(m, 0x0008, 0x114A, {Reference("1.2.3.10")});
             ModulesTest::Fill(*Item(m, 0x0008, 0x114A), {{0x0028, 0x135A, "CS", {"YES", "NO"}}});
         },
         true, false,
         {Err("Spatial Location Preserved must have 1 value", "CS", 0x0028, 0x135A, {0x0008, 0x114A})}, {},
         {"kept"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        ModulesTest::Fill(manager, With(Required(), {SopClass()}));
        c.fill(manager);
        GeneralImageModule module;
        module.AllocateReferencedImageSequence(1);
        ImageSopInstanceReference kept;
        kept.SetReferencedSopInstanceUID(DcsUniqueIdentifier("kept"));
        module.GetReferencedImageSequence()[0].SetImageSopInstanceReference(kept);
        ErrorLog log;
        const bool bResult = c.bStrict ? module.SetAttributes(manager, log) : module.UpdateAttributes(manager, log);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        EXPECT_EQ(ModulesTest::Warnings(log), c.warnings);
        EXPECT_EQ(Instances(module.GetReferencedImageSequence()), c.referenced);
        Array1D<GeneralImageModule::ImageSequenceItem> source;
        EXPECT_EQ(module.GetSourceImageSequence(source), !c.source.empty());
        EXPECT_EQ(Instances(source), c.source);
        Array1D<GeneralImageModule::ReferencedInstanceSequenceItem> instances;
        EXPECT_EQ(module.GetReferencedInstanceSequence(instances), c.nInstances != 0);
        EXPECT_EQ(instances.GetSize(), c.nInstances);
    }
}

TEST(GeneralImageModule, ReferenceSequencesWrittenAndChecked)
{
    GeneralImageModule module;
    module.SetContentDateAndTime(DcsDate("20240102"), DcsTime("030405"));
    ImageSopInstanceReference reference;
    reference.SetReferencedSopClassUID(DcsUniqueIdentifier(kImageClass));
    reference.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.3.4"));
    module.AllocateReferencedImageSequence(2);
    module.GetReferencedImageSequence()[0].SetImageSopInstanceReference(reference);
    module.GetReferencedImageSequence()[1].SetImageSopInstanceReference(reference);
    CodeSequence purpose;
    purpose.SetCodeValue(DcsShortString("121311"));
    purpose.SetCodeMeaning(DcsLongString("Localizer"));
    purpose.SetSchemeDesignator(DcsShortString("DCM"));
    module.GetReferencedImageSequence()[1].SetPurposeOfReferenceCodeSequence(purpose);
    module.AllocateSourceImageSequence(0);  // present, empty: not written
    module.AllocateReferencedInstanceSequence(1);
    SopInstanceReference instance;
    instance.SetReferencedSopClassUID(DcsUniqueIdentifier(kImageClass));
    instance.SetReferencedSopInstanceUID(DcsUniqueIdentifier("1.2.3.5"));
    module.GetReferencedInstanceSequence()[0].SetSopInstanceReference(instance);
    module.GetReferencedInstanceSequence()[0].SetSpatialLocationsPreserved(
        GeneralImageModule::ReferencedInstanceSequenceItem::enumYes);

    AttributeManager manager;
    ErrorLog log;
    ASSERT_TRUE(module.GetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_FALSE(manager.HasAttribute(Tag(0x0008, 0x2112)));
    ASSERT_NE(Item(manager, 0x0008, 0x1140, 1), nullptr);
    EXPECT_NE(Item(*Item(manager, 0x0008, 0x1140, 1), 0x0040, 0xA170), nullptr);
    EXPECT_EQ(Dump(*Item(manager, 0x0008, 0x114A)),
              "(0008,1150) UI 1.2.840.10008.5.1.4.1.1.501.1|(0008,1155) UI 1.2.3.5|(0028,135A) CS YES");

    GeneralImageModule back;
    ASSERT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_FALSE(back == module);  // the empty source list is not written, so it reads back absent
    module.DeleteSourceImageSequence();
    EXPECT_TRUE(back == module);
    ErrorLog validation;
    EXPECT_TRUE(back.IsValid(manager, validation)) << ::testing::PrintToString(Errors(validation));

    // Frame numbers in a single-frame data set: the item's message under the path, then the list's.
    Array1D<int> frames;
    frames.Add(2);
    back.GetReferencedImageSequence()[1].GetImageSopInstanceReference().SetReferencedFrameNumbers(frames);
    back.GetReferencedInstanceSequence()[0].SetSpatialLocationsPreserved(
        GeneralImageModule::ReferencedInstanceSequenceItem::enumNo);
    AttributeManager item;
    ModulesTest::Fill(item, {{0x0028, 0x135A, "CS", {"SOMETIMES"}}});
    GeneralImageModule::ReferencedInstanceSequenceItem odd;
    odd.SetSopInstanceReference(instance);
    ASSERT_TRUE(odd.UpdateAttributes(item, log));
    back.GetReferencedInstanceSequence()[0] = odd;
    back.AllocateSourceImageSequence(1);  // an item without UIDs
    ErrorLog invalid;
    EXPECT_FALSE(back.IsValid(manager, invalid));
    EXPECT_EQ(Errors(invalid),
              (std::vector<std::string>{
                  Err("Referenced Frame Numbers requires a volume of more than 1 frame", "IS", 0x0008, 0x1160,
                      {0x0008, 0x1140}),
                  Err("Image Reference Sequence is invalid", "SQ", 0x0008, 0x1140),
                  Err("Referenced SOP class UID must have a value", "UI", 0x0008, 0x1150, {0x0008, 0x2112}),
                  Err("Referenced SOP instance UID must have a value", "UI", 0x0008, 0x1155, {0x0008, 0x2112}),
                  Err("Source Image Sequence is invalid", "SQ", 0x0008, 0x2112),
                  Err("Spatial Location Preserved is invalid", "CS", 0x0028, 0x135A, {0x0008, 0x114A}),
                  Err("Referenced Instance Sequence is invalid", "SQ", 0x0008, 0x114A)}));

    // With more than one frame the frame numbers pass.
    ModulesTest::Fill(manager, {{0x0028, 0x0008, "IS", {"4"}}});
    back.DeleteSourceImageSequence();
    back.GetReferencedInstanceSequence()[0].SetSpatialLocationsPreserved(
        GeneralImageModule::ReferencedInstanceSequenceItem::enumNo);
    ErrorLog frames4;
    EXPECT_TRUE(back.IsValid(manager, frames4)) << ::testing::PrintToString(Errors(frames4));

    // Copies are deep.
    GeneralImageModule copy(back);
    EXPECT_TRUE(copy == back);
    copy.GetReferencedImageSequence()[0].DeletePurposeOfReferenceCodeSequence();
    copy.GetReferencedImageSequence()[1].DeletePurposeOfReferenceCodeSequence();
    EXPECT_FALSE(copy == back);
    copy.DeleteReferencedInstanceSequence();
    Array1D<GeneralImageModule::ReferencedInstanceSequenceItem> none;
    EXPECT_FALSE(copy.GetReferencedInstanceSequence(none));
}
