// The CT SOP class choice: the whole table of pixel data and SDI/CDI data types, and
// the images for which nothing is chosen.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "../ModulesTestUtil.h"
#include "memory/Array2D.h"
#include "modality/ct/CTImage.h"
#include "modality/ct/SetCTSopClassUID.h"
#include "modules/SopCommonModule.h"

using namespace ZORVA;
using ModulesTest::Text;

namespace {

const char* const kHeld = "1.2.3.4";

enum PIXELS { enumDefault, enumBits8, enumBits12, enumBits16, enumBits24, enumBits32, enumBits64, enumFloat };

// The selection takes the CT image itself.
static_assert(std::is_same<decltype(&SetCTSopClassUID),
                           bool (*)(SopCommonModule&, const CTTypes::CTImage&, int32_t)>::value,
              "SetCTSopClassUID takes a CT image");

// A CT image of the kind of pixel data.
CTTypes::CTImage Image(PIXELS nPixels)
{
    CTTypes::CTImage image;
    switch (nPixels) {
    case enumBits8:
        image.SetImageInfo(2, 2, 8, 8, 7, ImagePixelMacro::enumUnsignedInteger);
        break;
    case enumBits12:
        image.SetImageInfo(2, 2, 12, 12, 11, ImagePixelMacro::enumUnsignedInteger);
        break;
    case enumBits16:
        image.SetImageInfo(2, 2, 16, 12, 11, ImagePixelMacro::enumSignedInteger);
        break;
    case enumBits32:
        image.SetImageInfo(2, 2, 32, 32, 31, ImagePixelMacro::enumSignedInteger);
        break;
    case enumBits64:
        image.SetImageInfo(2, 2, 64, 64, 63, ImagePixelMacro::enumUnsignedInteger);
        break;
    case enumFloat: {
        Array2D<float> pixels(2, 2);
        image.SetPixelData(pixels);
        break;
    }
    case enumBits24:
        image.SetImageInfo(2, 2, 24, 24, 23, ImagePixelMacro::enumUnsignedInteger);
        break;
    case enumDefault:
        break;
    }
    return image;
}

}  // namespace

TEST(SetCTSopClassUID, SelectionTable)
{
    const std::string kRoot = "1.2.840.10008.5.1.4.1.1.501.";
    struct Case {
        PIXELS nPixels;
        int32_t nDataType;
        const char* pUID;  // after the root; null: nothing chosen
    };
    const Case cases[] = {
        {enumFloat, 2, "7.4"}, {enumFloat, 1, "8.4"}, {enumFloat, 0, "1.3"}, {enumFloat, 3, "1.3"},
        {enumBits8, 2, "7.1"}, {enumBits8, 1, "8.1"}, {enumBits8, 0, "1"},   {enumBits8, -1, "1"},
        {enumBits16, 2, "7.1"}, {enumBits16, 1, "8.1"}, {enumBits16, 0, "1"}, {enumBits16, 3, "1"},
        {enumBits32, 2, "7.2"}, {enumBits32, 1, "8.2"}, {enumBits32, 0, "1.1"}, {enumBits32, 7, "1.1"},
        {enumBits64, 2, "7.3"}, {enumBits64, 1, "8.3"}, {enumBits64, 0, "1.2"}, {enumBits64, 3, "1.2"},
        {enumBits12, 2, nullptr}, {enumBits12, 0, nullptr}, {enumBits24, 1, nullptr}, {enumBits24, 0, nullptr},
        // A fresh pixel description is 8 bits.
        {enumDefault, 1, "8.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pixels " + std::to_string(c.nPixels) + " data type " + std::to_string(c.nDataType));
        const CTTypes::CTImage image = Image(c.nPixels);
        if (c.nPixels == enumFloat) {
            ASSERT_TRUE(image.HasFloatPixelData());
        }
        SopCommonModule sopCommon;
        ASSERT_TRUE(sopCommon.SetSopClassUID(DcsUniqueIdentifier(kHeld)));
        EXPECT_EQ(SetCTSopClassUID(sopCommon, image, c.nDataType), c.pUID != nullptr);
        EXPECT_EQ(Text(sopCommon.GetSopClassUID()), c.pUID ? kRoot + c.pUID : std::string(kHeld));
    }
}
