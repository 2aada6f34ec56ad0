// The icon image: reads of the nested and of the common layout, the writes, the icon
// rules of the validation and the setters that keep an icon an icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GenImageTestUtil.h"
#include "modules/IconImage.h"

using namespace ZORVA;
using namespace GenImageTest;
using ModulesTest::Errors;

namespace {

const uint16_t kIcon[] = {0x0088, 0x0200};

// A top-level data set (with the SOP Class UID the pixel reads look for) holding an
// Icon Image Sequence of one item: the holder's item the icon is given.
struct Holder {
    Holder()
    {
        ModulesTest::Fill(root, {SopClass()});
        pItem = PutSequence(root, 0x0088, 0x0200, {{}}) ? Item(root, 0x0088, 0x0200) : nullptr;
    }
    AttributeManager root;
    AttributeManager* pItem;
};

// The six icon rules of the validation, as they appear in the log.
std::vector<std::string> IconRuleErrors(const ErrorLog& log)
{
    static const char* const kRules[] = {"Photometric interpretation must be a valid value", "Bits allocated must be 8",
                                         "Bits stored must be 8", "High bit must be 7",
                                         "Pixel representation must be unsigned", "Pixel aspect ratio must be 1:1"};
    std::vector<std::string> lines;
    for (const std::string& line : Errors(log))
        for (const char* pRule : kRules)
            if (line.find(pRule) != std::string::npos)
                lines.push_back(line);
    return lines;
}

std::string Rule(const char* pText, const char* pVR, uint16_t e)
{
    return Err(pText, pVR, 0x0028, e, {0x0088, 0x0200});
}

}  // namespace

TEST(IconImage, Reads)
{
    struct Case {
        const char* pName;
        std::function<void(AttributeManager&)> fill;  // the holder's item
        bool bStrict;
        bool bResult;
        std::vector<std::string> errors;
        bool bRead;  // the 2 x 3 icon was taken (else the icon held before stays)
    };
    auto nested = [](uint32_t nItems) {
        return [nItems](AttributeManager& item) {
            std::vector<std::vector<Elem>> items(nItems, IconPixelElements());
            PutSequence(item, 0x0088, 0x0200, items);
            for (uint32_t i = 0; i < nItems; ++i)
                PutIconPixels(*Item(item, 0x0088, 0x0200, i));
        };
    };
    auto common = [](AttributeManager& item) {
        ModulesTest::Fill(item, IconPixelElements());
        PutIconPixels(item);
    };
    auto nothing = [](AttributeManager&) {};
    auto notASequence = [](AttributeManager& item) { ModulesTest::Fill(item, {{0x0088, 0x0200, "CS", {"X"}}}); };
    const std::string kOneItem = Err("Icon image sequence must have 1 item", "SQ", 0x0088, 0x0200);
    const std::string kNotFound = Err("Unable to find icon image sequence", "SQ", 0x0088, 0x0200);
    const Case cases[] = {
        {"nested, strict", nested(1), true, true, {}, true},
        {"nested, lenient", nested(1), false, true, {}, true},
        {"common layout, strict", common, true, true, {}, true},
        {"common layout, lenient", common, false, true, {}, true},
        {"nothing, strict: the icon stays", nothing, true, true, {}, false},
        {"nothing, lenient", nothing, false, false, {Err("Missing icon image sequence", "SQ", 0x0088, 0x0200)},
         false},
        {"two nested items, strict", nested(2), true, false, {kOneItem}, false},
        {"two nested items, lenient: the first", nested(2), false, true, {}, true},
        {"nested without items, strict", nested(0), true, false, {kOneItem}, false},
        {"nested without items, lenient", nested(0), false, false, {kOneItem}, false},
        {"not a sequence, strict", notASequence, true, false, {kNotFound}, false},
        {"not a sequence, lenient", notASequence, false, false, {kNotFound}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Holder holder;
        ASSERT_NE(holder.pItem, nullptr);
        c.fill(*holder.pItem);
        IconImage icon;
        ASSERT_TRUE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor));
        ErrorLog log;
        const bool bResult = c.bStrict ? icon.SetAttributes(*holder.pItem, log) : icon.UpdateAttributes(*holder.pItem, log);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Errors(log), c.errors);
        if (c.bRead) {
            EXPECT_EQ(icon.GetPhotometricInterpretation(), ImagePixelMacro::enumMonochrome2);
            EXPECT_EQ(icon.GetRows(), 2);
            EXPECT_EQ(icon.GetColumns(), 3);
            Array2D<unsigned char> pixels;
            ASSERT_TRUE(icon.GetPixelData(pixels));
            EXPECT_EQ(pixels.Get(2, 1), Ramp(2, 3).Get(2, 1));
        } else {
            EXPECT_EQ(icon.GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
            EXPECT_EQ(icon.GetRows(), 0);
        }
    }
}

TEST(IconImage, WritesNestedAndReadsBack)
{
    IconImage icon;
    ASSERT_TRUE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome2));
    ASSERT_TRUE(icon.SetPixelData(Ramp(64, 64)));
    Holder holder;
    ErrorLog log;
    ASSERT_TRUE(icon.GetAttributes(*holder.pItem, log)) << ::testing::PrintToString(Errors(log));
    // The holder's item holds only the nested sequence, whose one item holds the pixels.
    AttributeManager* pNested = Item(*holder.pItem, 0x0088, 0x0200);
    ASSERT_NE(pNested, nullptr);
    EXPECT_FALSE(holder.pItem->HasAttribute(Tag(0x0028, 0x0010)));
    EXPECT_TRUE(pNested->HasAttribute(Tag(0x0028, 0x0010)));
    EXPECT_TRUE(pNested->HasAttribute(Tag(0x7FE0, 0x0010)));
    EXPECT_NE(ModulesTest::Dump(*pNested).find("(0028,0004) CS MONOCHROME2|"), std::string::npos);

    IconImage back;
    ASSERT_TRUE(back.SetAttributes(*holder.pItem, log)) << ::testing::PrintToString(Errors(log));
    EXPECT_TRUE(back == icon);
    EXPECT_FALSE(back != icon);
    ErrorLog validation;
    EXPECT_TRUE(back.IsValid(holder.root, validation)) << ::testing::PrintToString(Errors(validation));

    // A second write replaces the nested item rather than adding one.
    ASSERT_TRUE(icon.GetAttributes(*holder.pItem, log));
    AttributeSequence* pSequence = nullptr;
    ASSERT_TRUE(holder.pItem->FindAttribute(Tag(0x0088, 0x0200), pSequence, false));
    EXPECT_EQ(pSequence->GetNumberOfItems(), 1u);
}

TEST(IconImage, Rules)
{
    struct Case {
        const char* pName;
        std::vector<Elem> layout;  // read in the common layout; empty: a new icon
        bool bSixteen;             // 16-bit pixel data
        std::vector<std::string> rules;
    };
    auto with = [](std::vector<Elem> elements, const Elem& e) {
        elements.erase(std::remove_if(elements.begin(), elements.end(),
                                      [&](const Elem& x) { return x.nGroup == e.nGroup && x.nElement == e.nElement; }),
                       elements.end());
        elements.push_back(e);
        return elements;
    };
    const std::vector<Elem> base = IconPixelElements();
    std::vector<Elem> sixteen = with(with(with(with(base, {0x0028, 0x0100, "US", {"16"}}), {0x0028, 0x0101, "US", {"12"}}),
                                          {0x0028, 0x0102, "US", {"11"}}),
                                     {0x0028, 0x0103, "US", {"1"}});
    const std::string kPhotometric = Rule("Photometric interpretation must be a valid value", "CS", 0x0004);
    const std::string kAspect = Rule("Pixel aspect ratio must be 1:1", "IS", 0x0034);
    const Case cases[] = {
        {"a new icon: only the interpretation", {}, false, {kPhotometric}},
        {"monochrome 2", base, false, {}},
        {"monochrome 1", with(base, {0x0028, 0x0004, "CS", {"MONOCHROME1"}}), false, {}},
        {"aspect ratio 2:2", with(base, {0x0028, 0x0034, "IS", {"2", "2"}}), false, {}},
        {"aspect ratio 1:2", with(base, {0x0028, 0x0034, "IS", {"1", "2"}}), false, {kAspect}},
        {"aspect ratio 0:0", with(base, {0x0028, 0x0034, "IS", {"0", "0"}}), false, {kAspect}},
        {"RGB",
         with(with(with(base, {0x0028, 0x0004, "CS", {"RGB"}}), {0x0028, 0x0002, "US", {"3"}}),
              {0x0028, 0x0006, "US", {"0"}}),
         false,
         {kPhotometric}},
        {"sixteen-bit signed",
         sixteen,
         true,
         {Rule("Bits allocated must be 8", "US", 0x0100), Rule("Bits stored must be 8", "US", 0x0101),
          Rule("High bit must be 7", "US", 0x0102), Rule("Pixel representation must be unsigned", "US", 0x0103)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Holder holder;
        IconImage icon;
        ErrorLog log;
        if (!c.layout.empty()) {
            ModulesTest::Fill(*holder.pItem, c.layout);
            if (c.bSixteen) {
                Array2D<unsigned short> pixels(3, 2);
                AttributePixelData pixel;
                ASSERT_TRUE(pixel.SetPixelData(pixels));
                ASSERT_TRUE(holder.pItem->AddAttribute(pixel));
            } else {
                ASSERT_TRUE(PutIconPixels(*holder.pItem));
            }
            ASSERT_TRUE(icon.SetAttributes(*holder.pItem, log)) << ::testing::PrintToString(Errors(log));
        }
        ErrorLog validation;
        const bool bValid = icon.IsValid(holder.root, validation);
        EXPECT_EQ(IconRuleErrors(validation), c.rules);
        if (c.rules.empty()) {
            EXPECT_TRUE(bValid) << ::testing::PrintToString(Errors(validation));
        } else {
            EXPECT_FALSE(bValid);
        }
        // The path entry is gone afterwards.
        validation.AddError(DcsString("CS"), Tag(0x0010, 0x0010), DcsString("after"));
        EXPECT_EQ(Errors(validation).back(), Err("after", "CS", 0x0010, 0x0010));
    }
}

TEST(IconImage, SettersKeepAnIcon)
{
    IconImage icon;
    EXPECT_FALSE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumRGB));
    EXPECT_FALSE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumUnknownPhotometricInterpretation));
    EXPECT_EQ(icon.GetPhotometricInterpretation(), ImagePixelMacro::enumUnknownPhotometricInterpretation);
    EXPECT_TRUE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumPaletteColor));
    EXPECT_FALSE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumYBR_Full));
    EXPECT_EQ(icon.GetPhotometricInterpretation(), ImagePixelMacro::enumPaletteColor);
    EXPECT_TRUE(icon.SetPhotometricInterpretation(ImagePixelMacro::enumMonochrome1));

    EXPECT_FALSE(icon.SetImageInfo(4, 4, 8, 8, 7, ImagePixelMacro::enumUnsignedInteger));
    EXPECT_EQ(icon.GetRows(), 0);

    Array2D<unsigned short> wide(4, 4);
    EXPECT_FALSE(icon.SetPixelData(wide));
    Array2D<short> signedWide(4, 4);
    EXPECT_FALSE(icon.SetPixelData(signedWide));
    Array2D<signed char> signedNarrow(4, 4);
    EXPECT_FALSE(icon.SetPixelData(signedNarrow));
    EXPECT_EQ(icon.GetRows(), 0);
    EXPECT_TRUE(icon.SetPixelData(Ramp(5, 4)));
    EXPECT_EQ(icon.GetRows(), 5);
    EXPECT_EQ(icon.GetColumns(), 4);
    EXPECT_EQ(icon.GetBitsAllocated(), 8);
    EXPECT_EQ(icon.GetBitsStored(), 8);
    EXPECT_EQ(icon.GetHighBit(), 7);
    EXPECT_EQ(icon.GetSamplesPerPixel(), 1);
    EXPECT_EQ(icon.GetPixelRepresentation(), ImagePixelMacro::enumUnsignedInteger);
    EXPECT_FALSE(icon.GetPixelData(wide));
    Array2D<unsigned char> narrow;
    EXPECT_TRUE(icon.GetPixelData(narrow));
    EXPECT_EQ(narrow.Get(3, 4), Ramp(5, 4).Get(3, 4));
    int32_t nVertical = 0, nHorizontal = 0;
    EXPECT_TRUE(icon.GetPixelAspectRatio(nVertical, nHorizontal));
    EXPECT_EQ(nVertical, 1);
    EXPECT_EQ(nHorizontal, 1);

    unsigned short nSmallest = 0;
    EXPECT_TRUE(icon.SetSmallestImagePixelValue(static_cast<unsigned short>(3)));
    EXPECT_TRUE(icon.GetSmallestImagePixelValue(nSmallest));
    EXPECT_EQ(nSmallest, 3);
    icon.DeleteSmallestImagePixelValue();
    EXPECT_FALSE(icon.GetSmallestImagePixelValue(nSmallest));

    // The wider forms behave as the image pixel macro's.
    Array2D<float> floats(2, 2);
    ImagePixelMacro macro;
    IconImage wider;
    EXPECT_EQ(wider.SetPixelData(floats), macro.SetPixelData(floats));
    Array2D<float> floatsBack;
    EXPECT_EQ(wider.GetPixelData(floatsBack), macro.GetPixelData(floatsBack));

    IconImage copy(icon);
    EXPECT_TRUE(copy == icon);
    copy.DeletePixelData();
    EXPECT_TRUE(copy != icon);
    copy = icon;
    EXPECT_TRUE(copy == icon);
    icon.FreeMemory();
    EXPECT_EQ(icon.GetRows(), 0);
    EXPECT_EQ(icon.GetBitsAllocated(), 8);
    EXPECT_EQ(icon.GetPhotometricInterpretation(), ImagePixelMacro::enumUnknownPhotometricInterpretation);
    EXPECT_TRUE(copy != icon);
}
