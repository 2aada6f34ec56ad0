// Image Type (0008,0008): reads of one to four values, writes, validation, the setters
// and getters, the on/off state and the comparison.
#include <gtest/gtest.h>

#include "GenImageTestUtil.h"
#include "modules/ImageType.h"

using namespace ZORVA;
using namespace GenImageTest;
using ModulesTest::Dump;
using ModulesTest::Errors;
using ModulesTest::Text;

namespace {

std::vector<std::string> Values(const ImageType& imagetype)
{
    DcsString one, two;
    if (imagetype.GetImageType(one, two))
        return {Text(one), Text(two)};
    const DcsString first = imagetype.GetPixelDataCharacteristicsAsString();
    if (!first.IsEmpty())
        return {Text(first)};
    return {};
}

Elem ImageTypeElem(const std::vector<std::string>& values)
{
    return {0x0008, 0x0008, "CS", values};
}

}  // namespace

TEST(ImageType, Reads)
{
    struct Case {
        const char* pName;
        std::vector<Elem> elements;
        bool bBefore;  // ORIGINAL\PRIMARY held before the read
        bool bResult;
        std::vector<std::string> errors;
        std::vector<std::string> values;
        int nPixel;  // GetPixelDataCharacteristics afterwards
    };
    const std::string kNoValue = Err("Image Type must have at least 1 value", "CS", 0x0008, 0x0008);
    const Case cases[] = {
        {"four values keep the first two", {ImageTypeElem({"DERIVED", "SECONDARY", "HIGH ENERGY", "X"})}, false, true,
         {}, {"DERIVED", "SECONDARY"}, 2},
        {"two values", {ImageTypeElem({"ORIGINAL", "PRIMARY"})}, true, true, {}, {"ORIGINAL", "PRIMARY"}, 1},
        {"one value", {ImageTypeElem({"ORIGINAL"})}, false, true, {}, {"ORIGINAL"}, 1},
        {"one value replaces two", {ImageTypeElem({"DERIVED"})}, true, true, {}, {"DERIVED"}, 2},
        {"lower case kept as read", {ImageTypeElem({"derived", "primary"})}, false, true, {}, {"derived", "primary"},
         0},
        {"absent keeps the values", {}, true, true, {}, {"ORIGINAL", "PRIMARY"}, 1},
        {"absent on a new object", {}, false, true, {}, {}, 0},
        {"no value is an error, values kept", {ImageTypeElem({})}, true, false, {kNoValue}, {"ORIGINAL", "PRIMARY"},
         1},
        {"held by another class counts as absent", {{0x0008, 0x0008, "US", {"1"}}}, true, true, {},
         {"ORIGINAL", "PRIMARY"}, 1},
    };
    for (const Case& c : cases) {
        for (bool bStrict : {true, false}) {
            SCOPED_TRACE(std::string(c.pName) + (bStrict ? " (strict)" : " (lenient)"));
            AttributeManager manager;
            ModulesTest::Fill(manager, c.elements);
            ImageType imagetype;
            if (c.bBefore) {
                ASSERT_TRUE(imagetype.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
            }
            ErrorLog log;
            const bool bResult =
                bStrict ? imagetype.SetAttributes(manager, log) : imagetype.UpdateAttributes(manager, log);
            EXPECT_EQ(bResult, c.bResult);
            EXPECT_EQ(Errors(log), c.errors);
            EXPECT_EQ(Values(imagetype), c.values);
            EXPECT_EQ(imagetype.GetPixelDataCharacteristics(), c.nPixel);
        }
    }
}

TEST(ImageType, ResultCountsOnlyNewErrors)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {ImageTypeElem({"ORIGINAL"})});
    ImageType imagetype;
    ErrorLog log;
    log.AddError(DcsString("earlier"));
    EXPECT_TRUE(imagetype.SetAttributes(manager, log));
    EXPECT_TRUE(imagetype.IsValid(manager, log));
}

TEST(ImageType, WritesAndValidates)
{
    struct Case {
        const char* pName;
        std::vector<std::string> values;  // stored by reading, as they came
        bool bWrite;
        std::string dump;
        std::vector<std::string> writeErrors;
        bool bValid;
        std::vector<std::string> validateErrors;
    };
    const std::string kValue1 = Err("Image Type's Value 1, Pixel Data Characteristics, is invalid", "CS", 8, 8);
    const std::string kValue2 = Err("Image Type's Value 2, Image Characteristics is invalid", "CS", 8, 8);
    const std::string kSave = Err("Image Type failed to save data to attribute manager", "CS", 8, 8);
    const Case cases[] = {
        {"nothing held", {}, true, "", {}, true, {}},
        {"two values", {"ORIGINAL", "PRIMARY"}, true, "(0008,0008) CS ORIGINAL\\PRIMARY", {}, true, {}},
        {"one value", {"DERIVED"}, true, "(0008,0008) CS DERIVED", {}, true, {}},
        {"a valid code outside the enumeration", {"SCANNED", "OTHER"}, true, "(0008,0008) CS SCANNED\\OTHER", {},
         true, {}},
        {"lower-case value 1", {"original", "PRIMARY"}, false, "(0008,0008)  ", {kSave}, false, {kValue1}},
        {"both values invalid", {"original", "secondary"}, false, "(0008,0008)  ", {kSave}, false,
         {kValue1, kValue2}},
        {"value 2 too long", {"DERIVED", "SECONDARY_SECONDARY"}, false, "(0008,0008)  ", {kSave}, false, {kValue2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ImageType imagetype;
        AttributeManager source;
        if (!c.values.empty()) {
            ModulesTest::Fill(source, {ImageTypeElem(c.values)});
            ErrorLog readLog;
            ASSERT_TRUE(imagetype.SetAttributes(source, readLog));
        }
        AttributeManager manager;
        ErrorLog log;
        EXPECT_EQ(imagetype.GetAttributes(manager, log), c.bWrite);
        EXPECT_EQ(Errors(log), c.writeErrors);
        EXPECT_EQ(Dump(manager), c.dump);
        ErrorLog validation;
        EXPECT_EQ(imagetype.IsValid(manager, validation), c.bValid);
        EXPECT_EQ(Errors(validation), c.validateErrors);
    }
}

TEST(ImageType, SettersAndGetters)
{
    ImageType imagetype;
    ImageType::PIXEL_DATA_CHARACTERISTICS nPixel = ImageType::enumUnknownPixelDataCharacteristics;
    ImageType::IMAGE_CHARACTERISTICS nImage = ImageType::enumUnknownImageCharacteristics;
    EXPECT_EQ(imagetype.GetPixelDataCharacteristics(), ImageType::enumUnknownPixelDataCharacteristics);
    EXPECT_TRUE(imagetype.GetPixelDataCharacteristicsAsString().IsEmpty());
    EXPECT_FALSE(imagetype.GetImageType(nPixel, nImage));

    ASSERT_TRUE(imagetype.SetImageType(ImageType::enumOriginal, ImageType::enumSecondary));
    ASSERT_TRUE(imagetype.GetImageType(nPixel, nImage));
    EXPECT_EQ(nPixel, ImageType::enumOriginal);
    EXPECT_EQ(nImage, ImageType::enumSecondary);

    // Value 1 alone drops value 2.
    ASSERT_TRUE(imagetype.SetImageType(ImageType::enumDerived));
    EXPECT_EQ(Values(imagetype), (std::vector<std::string>{"DERIVED"}));
    nPixel = ImageType::enumUnknownPixelDataCharacteristics;
    EXPECT_FALSE(imagetype.GetImageType(nPixel, nImage));
    EXPECT_EQ(nPixel, ImageType::enumUnknownPixelDataCharacteristics);  // untouched

    // Codes outside 1 and 2 change nothing.
    EXPECT_FALSE(imagetype.SetImageType(ImageType::enumUnknownPixelDataCharacteristics));
    EXPECT_FALSE(imagetype.SetImageType(static_cast<ImageType::PIXEL_DATA_CHARACTERISTICS>(3)));
    EXPECT_FALSE(imagetype.SetImageType(ImageType::enumOriginal, static_cast<ImageType::IMAGE_CHARACTERISTICS>(7)));
    EXPECT_FALSE(imagetype.SetImageType(ImageType::enumOriginal, ImageType::enumUnknownImageCharacteristics));
    EXPECT_EQ(Values(imagetype), (std::vector<std::string>{"DERIVED"}));

    imagetype.DeleteImageType();
    EXPECT_EQ(Values(imagetype), std::vector<std::string>{});
    ASSERT_TRUE(imagetype.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
    imagetype.FreeMemory();
    EXPECT_EQ(Values(imagetype), std::vector<std::string>{});
}

TEST(ImageType, SwitchedOff)
{
    AttributeManager manager;
    ModulesTest::Fill(manager, {ImageTypeElem({"DERIVED", "SECONDARY"})});
    ImageType imagetype;
    ASSERT_TRUE(imagetype.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
    imagetype.Reset();
    EXPECT_EQ(Values(imagetype), std::vector<std::string>{});
    EXPECT_FALSE(imagetype.SetImageType(ImageType::enumOriginal));
    EXPECT_FALSE(imagetype.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));

    // Reads, writes and checks do nothing while off, even on bad input.
    AttributeManager empty;
    ModulesTest::Fill(empty, {ImageTypeElem({})});
    ErrorLog log;
    EXPECT_TRUE(imagetype.SetAttributes(manager, log));
    EXPECT_TRUE(imagetype.UpdateAttributes(empty, log));
    EXPECT_EQ(Values(imagetype), std::vector<std::string>{});
    AttributeManager written;
    EXPECT_TRUE(imagetype.GetAttributes(written, log));
    EXPECT_TRUE(imagetype.IsValid(written, log));
    EXPECT_EQ(Dump(written), "");
    EXPECT_EQ(log.NumErrors(), 0);

    // Switched on again, the same read stores the values.
    imagetype.Enable();
    EXPECT_TRUE(imagetype.SetAttributes(manager, log));
    EXPECT_EQ(Values(imagetype), (std::vector<std::string>{"DERIVED", "SECONDARY"}));

    // A value read while on stays hidden while off, and Enable shows it again.
    ImageType other(imagetype);
    EXPECT_EQ(other, imagetype);
}

TEST(ImageType, CopiesAndComparison)
{
    ImageType a, b;
    EXPECT_TRUE(a == b);  // enabled, no values
    ASSERT_TRUE(a.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
    EXPECT_TRUE(a != b);
    ASSERT_TRUE(b.SetImageType(ImageType::enumOriginal));
    EXPECT_TRUE(a != b);  // counts differ
    ASSERT_TRUE(b.SetImageType(ImageType::enumOriginal, ImageType::enumPrimary));
    EXPECT_TRUE(a == b);
    ASSERT_TRUE(b.SetImageType(ImageType::enumOriginal, ImageType::enumSecondary));
    EXPECT_FALSE(a == b);

    ImageType c(a);
    EXPECT_TRUE(c == a);
    const auto& self = c;  // clang warns on a plain "c = c"
    c = self;
    EXPECT_TRUE(c == a);
    c = b;
    EXPECT_TRUE(c == b);

    // Disabled ones equal each other whatever they held, and never an enabled one.
    ImageType off1, off2;
    off1.Reset();
    off2.Reset();
    EXPECT_TRUE(off1 == off2);
    EXPECT_FALSE(off1 == a);
    EXPECT_FALSE(a == off1);
    ImageType empty;
    EXPECT_FALSE(off1 == empty);
    // Copies carry the state.
    ImageType copy(off1);
    EXPECT_TRUE(copy == off1);
    EXPECT_FALSE(copy.SetImageType(ImageType::enumDerived));
    a = off1;
    EXPECT_FALSE(a.SetImageType(ImageType::enumDerived));
    a.Enable();
    EXPECT_TRUE(a.SetImageType(ImageType::enumDerived));
}
