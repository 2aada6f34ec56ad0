// The image pixel module's provider URL and padding range limits, and the bridge
// through which Volume and Image2D reach the macro.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/Attributes.h"
#include "memory/Array2D.h"
#include "memory/Array3DLarge.h"
#include "memory/Image2D.h"
#include "memory/Volume.h"
#include "modules/ImagePixelModule.h"

namespace image_pixel_module_test {

using namespace ZORVA;
using ModulesTest::Elem;

namespace {

std::vector<std::string> Texts(const ErrorLog& log)
{
    std::vector<std::string> out;
    for (std::string line : ModulesTest::Errors(log)) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos && colon < 8) line = line.substr(colon + 2);
        const std::size_t bracket = line.rfind(" [");
        if (bracket != std::string::npos && line.back() == ']') line = line.substr(0, bracket);
        out.push_back(line);
    }
    return out;
}

std::vector<Elem> Valid16()
{
    return {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}},
            {0x0028, 0x0002, "US", {"1"}},
            {0x0028, 0x0004, "CS", {"MONOCHROME2"}},
            {0x0028, 0x0010, "US", {"2"}},
            {0x0028, 0x0011, "US", {"2"}},
            {0x0028, 0x0100, "US", {"16"}},
            {0x0028, 0x0101, "US", {"16"}},
            {0x0028, 0x0102, "US", {"15"}},
            {0x0028, 0x0103, "US", {"0"}}};
}

void AddPixel(AttributeManager& manager)
{
    Array2D<unsigned short> img;
    img.SetSize(2, 2);
    img.Zero(7);
    AttributePixelData pixel;
    ASSERT_TRUE(pixel.SetPixelData(img));
    ASSERT_TRUE(manager.AddAttribute(pixel));
}

} // namespace

TEST(ImagePixelModule, ReadTable)
{
    struct Case
    {
        const char* name;
        std::vector<Elem> extra;
        bool strict;
        std::vector<std::string> strictErrors;
        bool lenient;
        std::vector<std::string> lenientErrors;
        bool hasURL;
    } cases[] = {
        {"JPIP without URL", {{0x0002, 0x0010, "UI", {"1.2.840.10008.1.2.4.94"}}}, false,
         {"Missing required attribute: pixel data provider URL"}, false,
         {"Missing required attribute: pixel data provider URL"}, false},
        {"JPEG without URL", {{0x0002, 0x0010, "UI", {"1.2.840.10008.1.2.4.50"}}}, true, {}, true, {}, false},
        {"JPIP with URL",
         {{0x0002, 0x0010, "UI", {"1.2.840.10008.1.2.4.95"}}, {0x0028, 0x7FE0, "UT", {"http://host/p"}}}, true, {}, true,
         {}, true},
        {"URL without transfer syntax", {{0x0028, 0x7FE0, "UT", {"http://host/p"}}}, true, {}, true, {}, true},
        {"URL without value", {{0x0028, 0x7FE0, "UT", {}}}, false, {"Pixel data provider URL must have a value"}, false,
         {"Pixel data provider URL must have a value"}, false},
        {"transfer syntax without value", {{0x0002, 0x0010, "UI", {}}}, false, {"Transfer syntax must have a value"},
         false, {"Transfer syntax must have a value"}, false},
        {"signed limit, unsigned representation", {{0x0028, 0x0121, "SS", {"-2"}}}, false,
         {"Pixel Padding Range Limit must match the sign indicated by Pixel Representation (0028, 0103)"}, true, {},
         false},
        {"limit of another VR", {{0x0028, 0x1121, "US", {"2"}}}, false, {"Invalid VR. Expected SL or UL."}, false,
         {"Invalid VR. Expected SL or UL."}, false},
        {"float limit as FD", {{0x0028, 0x3121, "FD", {"1.5"}}}, false,
         {"Failed to get Pixel Padding Range Limit (float) from attribute manager"}, false,
         {"Failed to get Pixel Padding Range Limit (float) from attribute manager"}, false},
        {"float limit as FL", {{0x0028, 0x3121, "FL", {"1.5"}}}, true, {}, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeManager manager;
        ModulesTest::Fill(manager, ModulesTest::Join(Valid16(), c.extra));
        AddPixel(manager);
        ImagePixelModule strict, lenient;
        ErrorLog strictLog, lenientLog;
        EXPECT_EQ(strict.SetAttributes(manager, strictLog), c.strict);
        EXPECT_EQ(Texts(strictLog), c.strictErrors);
        EXPECT_EQ(strict.HasPixelDataProviderURL(), c.hasURL);
        EXPECT_EQ(lenient.UpdateAttributes(manager, lenientLog), c.lenient);
        EXPECT_EQ(Texts(lenientLog), c.lenientErrors);
    }

    // The limit of the wrong sign is taken as read.
    AttributeManager manager;
    ModulesTest::Fill(manager, ModulesTest::Join(Valid16(), {{0x0028, 0x0121, "SS", {"-2"}}, {0x0028, 0x3121, "FL", {"1.5"}}}));
    AddPixel(manager);
    ImagePixelModule m;
    ErrorLog log;
    m.SetAttributes(manager, log);
    std::int16_t n = 0;
    EXPECT_TRUE(m.GetPixelPaddingRangeLimit(n));
    EXPECT_EQ(n, -2);
    float f = 0;
    EXPECT_TRUE(m.GetPixelPaddingRangeLimit(f));
    EXPECT_FLOAT_EQ(f, 1.5f);
}

TEST(ImagePixelModule, AccessorsCopyAndCompare)
{
    ImagePixelModule m;
    EXPECT_TRUE(m.SetPixelPaddingRangeLimit(std::uint16_t(4)));
    EXPECT_TRUE(m.SetPixelPaddingRangeLimit(std::int16_t(-4)));
    std::uint16_t u = 0;
    std::int16_t s = 0;
    EXPECT_FALSE(m.GetPixelPaddingRangeLimit(u));
    EXPECT_TRUE(m.GetPixelPaddingRangeLimit(s));
    EXPECT_EQ(s, -4);
    EXPECT_TRUE(m.SetPixelPaddingRangeLimit(2.0f));
    EXPECT_TRUE(m.SetPixelPaddingRangeLimit(std::uint32_t(9)));
    EXPECT_TRUE(m.HasPixelPaddingRangeLimit16Bit());
    EXPECT_TRUE(m.HasPixelPaddingRangeLimit32Bit());
    EXPECT_FALSE(m.HasPixelPaddingRangeLimit64Bit());

    ImagePixelModule copy(m);
    EXPECT_TRUE(copy == m);
    m.DeletePixelPaddingRangeLimit();
    EXPECT_FALSE(m.HasPixelPaddingRangeLimit16Bit());
    EXPECT_FALSE(m.HasPixelPaddingRangeLimitFloat());
    EXPECT_TRUE(copy != m);
    EXPECT_TRUE(copy.HasPixelPaddingRangeLimit32Bit());

    // The URL describes the image; refused while pixel data are held.
    EXPECT_TRUE(m.SetPixelDataProviderURL(DcsUnlimitedText(""), 1, 4, 4, 16, 12, 11, ImagePixelMacro::enumUnsignedInteger));
    EXPECT_FALSE(m.HasPixelDataProviderURL());  // an empty URL is no URL
    EXPECT_EQ(m.GetBitsStored(), 12);
    EXPECT_TRUE(m.SetPixelDataProviderURL(DcsUnlimitedText("http://a"), 1, 4, 4, 16, 12, 11,
                                          ImagePixelMacro::enumUnsignedInteger));
    Array2D<short> img;
    img.SetSize(2, 2);
    img.Zero(0);
    ASSERT_TRUE(m.SetPixelData(img));
    EXPECT_FALSE(m.SetPixelDataProviderURL(DcsUnlimitedText("http://b"), 1, 4, 4, 16, 12, 11,
                                           ImagePixelMacro::enumUnsignedInteger));
    EXPECT_EQ(m.GetPixelDataProviderURL(), DcsString("http://a"));

    // FreeMemory: the float stays but counts as absent.
    ImagePixelModule f;
    f.SetPixelPaddingRangeLimit(3.0f);
    f.FreeMemory();
    float value = 0;
    EXPECT_FALSE(f.GetPixelPaddingRangeLimit(value));

    ImagePixelModule a, b;
    a.SetPixelPaddingRangeLimit(std::nanf(""));
    b.SetPixelPaddingRangeLimit(std::nanf(""));
    EXPECT_FALSE(a == b);
}

TEST(ImagePixelModule, WriteReadAndValidate)
{
    ImagePixelModule m;
    m.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    Array2D<short> img;
    img.SetSize(2, 2);
    img.Zero(-1);
    ASSERT_TRUE(m.SetPixelData(img));
    m.SetPixelPaddingRangeLimit(std::int16_t(-1));
    m.SetPixelPaddingRangeLimit(long(-9));
    m.SetPixelPaddingRangeLimit(0.5f);
    AttributeManager manager;
    ModulesTest::Fill(manager, {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}}});
    ErrorLog log;
    ASSERT_TRUE(m.GetAttributes(manager, log));
    ASSERT_TRUE(m.IsValid(manager, log)) << ::testing::PrintToString(Texts(log));
    ImagePixelModule back;
    ASSERT_TRUE(back.SetAttributes(manager, log)) << ::testing::PrintToString(Texts(log));
    EXPECT_TRUE(back == m);

    // A URL checked against a manager without transfer syntax: nothing to check.
    ImagePixelModule url;
    url.SetPixelDataProviderURL(DcsUnlimitedText("http://x"), 1, 2, 2, 16, 16, 15, ImagePixelMacro::enumUnsignedInteger);
    url.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2);
    AttributeManager noSyntax;
    ModulesTest::Fill(noSyntax, {{0x0008, 0x0016, "UI", {ModulesTest::DicosUID("501.1")}}, {0x0028, 0x7FE0, "UT", {"http://x"}},
                                 {0x0028, 0x0103, "US", {"0"}}});
    ErrorLog vlog;
    EXPECT_TRUE(url.IsValid(noSyntax, vlog)) << ::testing::PrintToString(Texts(vlog));
    ModulesTest::Fill(noSyntax, {{0x0002, 0x0010, "UI", {}}});
    EXPECT_FALSE(url.IsValid(noSyntax, vlog));
    EXPECT_EQ(Texts(vlog), std::vector<std::string>{"Transfer syntax must have a value"});

    // Limits without Pixel Representation in the manager.
    ImagePixelModule limits;
    limits.SetPixelPaddingRangeLimit(std::uint16_t(1));
    limits.SetPixelPaddingRangeLimit(std::uint32_t(1));
    AttributeManager bare;
    ErrorLog llog;
    limits.IsValid(bare, llog);
    const std::vector<std::string> texts = Texts(llog);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Missing required attribute Pixel Representation"), 2);
}

// A move out of a macro without pixel data takes nothing and succeeds, whether owned
// slices are required or not: the volume stays as it was. Image2D::Set, which asks for
// pixel data, still fails on it and keeps its image.
TEST(ImagePixelMacroBridge, MoveOfNoPixelDataLeavesTheVolume)
{
    Volume vol(ImageDataBase::enumUnsigned16Bit);
    ASSERT_TRUE(vol.Allocate(4, 4, 2));
    const unsigned short* pSlice = vol.GetUnsigned16()->GetSlice(1)->GetBuffer();
    ImagePixelModule m;
    for (bool bRequireOwnedSlices : {false, true}) {
        SCOPED_TRACE(bRequireOwnedSlices ? "owned slices required" : "any slices");
        EXPECT_TRUE(vol.Move(m, bRequireOwnedSlices));
        EXPECT_EQ(vol.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
        EXPECT_EQ(vol.GetWidth(), 4);
        EXPECT_EQ(vol.GetHeight(), 4);
        EXPECT_EQ(vol.GetDepth(), 2);
        ASSERT_TRUE(vol.GetUnsigned16());
        EXPECT_EQ(vol.GetUnsigned16()->GetSlice(1)->GetBuffer(), pSlice);
    }

    Image2D image(ImageDataBase::enumUnsigned16Bit);
    ASSERT_TRUE(image.SetSize(3, 2));
    EXPECT_FALSE(image.Set(m, true));
    EXPECT_EQ(image.GetImageDataType(), ImageDataBase::enumUnsigned16Bit);
    EXPECT_EQ(image.GetWidth(), 3u);
}

// Every call of the bridge, reached through Volume and Image2D.
TEST(ImagePixelMacroBridge, VolumeAndImage2DReachTheMacro)
{
    Array3DLarge<short> stack;
    ASSERT_TRUE(stack.Allocate(3, 2, 2));
    for (std::uint32_t k = 0; k < 2; ++k) stack.GetSlice(k)->Zero(static_cast<short>(-10 - k));

    {
        // A copy of every frame (HasPixelData chooses the type, GetPixelData copies).
        ImagePixelModule m;
        ASSERT_TRUE(m.SetPixelData(stack));
        Volume copy;
        ASSERT_TRUE(copy.Allocate(m, false));
        EXPECT_EQ(copy.GetImageDataType(), ImageDataBase::enumSigned16Bit);
        ASSERT_TRUE(copy.GetSigned16());
        EXPECT_TRUE(*copy.GetSigned16() == stack);
        // A view (ReferencePixelData) shares the macro's frames.
        Volume view;
        ASSERT_TRUE(view.Allocate(m, true));
        Volume check;
        ASSERT_TRUE(m.GetPixelData(check));
        EXPECT_EQ(view.GetSigned16()->GetSlice(1)->GetBuffer(), check.GetSigned16()->GetSlice(1)->GetBuffer());
        // A move (PixelDataOwnsSlices, MovePixelData) empties the macro.
        Volume moved;
        ASSERT_TRUE(moved.Move(m, true));
        EXPECT_TRUE(*moved.GetSigned16() == stack);
        EXPECT_FALSE(m.HasSigned16BitPixelData());
        // Nothing left to move: true, and the volume keeps what it took.
        EXPECT_TRUE(moved.Move(m, false));
        EXPECT_TRUE(*moved.GetSigned16() == stack);
    }
    {
        // A macro that shares a caller's volume is not moved when owned slices are required.
        Volume source(ImageDataBase::enumFloat);
        ASSERT_TRUE(source.Allocate(2, 2, 1));
        ImagePixelModule m;
        ASSERT_TRUE(m.SetPixelData(source, 1, ImagePixelMacro::enumColorByPixel));
        Volume target;
        EXPECT_FALSE(target.Move(m, true));
        EXPECT_TRUE(m.HasFloatPixelData());
        EXPECT_TRUE(target.Move(m, false));
        EXPECT_EQ(target.GetFloat()->GetSlice(0)->GetBuffer(), source.GetFloat()->GetSlice(0)->GetBuffer());
    }
    {
        // Image2D: ToMacro, then a copy of the first frame or a move of the single frame.
        Array2D<unsigned char> img;
        ASSERT_TRUE(img.SetSize(4, 3));
        img.Zero(9);
        ImagePixelModule m;
        ASSERT_TRUE(m.SetPixelData(img));
        Image2D copy;
        ASSERT_TRUE(copy.Set(m, false));
        EXPECT_TRUE(copy == img);
        EXPECT_TRUE(m.HasUnsigned8BitPixelData());
        Image2D moved;
        ASSERT_TRUE(moved.Set(m, true));
        EXPECT_TRUE(moved == img);
        EXPECT_FALSE(m.HasUnsigned8BitPixelData());
        Image2D none;
        EXPECT_FALSE(none.Set(m, true));
    }
}

}  // namespace image_pixel_module_test
