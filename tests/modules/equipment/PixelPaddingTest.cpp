// The pixel padding checks: one table over the widths, forms, photometric
// interpretations, signedness and range limits; and the text checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ModuleDataSet.h"
#include "attributes/AttributeUtils.h"
#include "core/DcsDate.h"
#include "core/DcsTextValues.h"
#include "modules/PixelPaddingChecks.h"

using namespace ZORVA;
using namespace ModulesTest;

namespace {

enum Width { W16, W32, W64, WFloat };
enum Mono { kNone, kMono1, kMono2 };

const TagInfo kValue[] = {TagInfo(Tag(0x0028, 0x0120), "Pixel Padding Value 16bit", "US/SS"),
                          TagInfo(Tag(0x0028, 0x1120), "Pixel Padding Value 32bit", "UL/SL"),
                          TagInfo(Tag(0x0028, 0x2120), "Pixel Padding Value 64bit", "UD/SD"),
                          TagInfo(Tag(0x0028, 0x3120), "Pixel Padding Value 32bit float", "FL")};
const TagInfo kLimit[] = {TagInfo(Tag(0x0028, 0x0121), "Pixel Padding Range Limit 16bit", "US/SS"),
                          TagInfo(Tag(0x0028, 0x1121), "Pixel Padding Range Limit 32bit", "UL/SL"),
                          TagInfo(Tag(0x0028, 0x2121), "Pixel Padding Range Limit 64bit", "UD/SD"),
                          TagInfo(Tag(0x0028, 0x3121), "Pixel Padding Range Limit 32bit float", "FL")};

// The holder of a width holding the value in form 'U' (unsigned, FL), 'S' (signed,
// FD), 'E' (unsigned without a value) or nothing ('-').
template <class H>
H Holder(char cForm, const std::string& value)
{
    H holder;
    if (cForm == 'U' || cForm == 'E') {
        holder.SetUnsigned();
        if (cForm == 'U')
            holder.GetUnsigned()->SetValue(static_cast<typename std::remove_pointer<decltype(holder.GetUnsigned())>::type::ValueType>(std::stod(value)));
    } else if (cForm == 'S') {
        holder.SetSigned();
        holder.GetSigned()->SetValue(
            static_cast<typename std::remove_pointer<decltype(holder.GetSigned())>::type::ValueType>(std::stod(value)));
    }
    return holder;
}

bool Check(Width nWidth, char cForm, const std::string& value, bool bPresent, Mono nMono, bool bUnsigned,
           bool bFloatSop, AttributeManager& manager, ErrorLog& log)
{
    const bool b1 = nMono == kMono1, b2 = nMono == kMono2;
    switch (nWidth) {
    case W16:
        return CheckPixelPadding(kValue[0], kLimit[0], b1, b2, bUnsigned, Holder<AttributeUtils::Attribute16Bit>(cForm, value),
                                 bPresent, manager, log, bFloatSop);
    case W32:
        return CheckPixelPadding(kValue[1], kLimit[1], b1, b2, bUnsigned, Holder<AttributeUtils::Attribute32Bit>(cForm, value),
                                 bPresent, manager, log, bFloatSop);
    case W64:
        return CheckPixelPadding(kValue[2], kLimit[2], b1, b2, bUnsigned, Holder<AttributeUtils::Attribute64Bit>(cForm, value),
                                 bPresent, manager, log, bFloatSop);
    case WFloat:
    default:
        return CheckPixelPadding(kValue[3], kLimit[3], b1, b2, bUnsigned,
                                 Holder<AttributeUtils::AttributeFloatBit>(cForm, value), bPresent, manager, log,
                                 bFloatSop);
    }
}

const char* const kMono2Order =
    "Error: Pixel Padding Value must be less than or equal to Pixel Padding Range Limit when Photometric "
    "Interpretation is MONOCHROME2";
const char* const kMono1Order =
    "Error: Pixel Padding Value must be greater than or equal to Pixel Padding Range Limit when Photometric "
    "Interpretation is MONOCHROME1";

}  // namespace

TEST(PixelPadding, CheckTable)
{
    struct Case {
        const char* pName;
        Width nWidth;
        char cForm;
        const char* pValue;
        bool bPresent;
        Mono nMono;
        bool bUnsigned;
        bool bFloatSop;
        std::vector<Elem> limit;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"signed, MONOCHROME2, limit above", W16, 'S', "-1000", true, kMono2, false, false,
         {{0x0028, 0x0121, "SS", {"-900"}}}, {}},
        {"signed, MONOCHROME2, limit below", W16, 'S', "-1000", true, kMono2, false, false,
         {{0x0028, 0x0121, "SS", {"-1100"}}}, {std::string(kMono2Order) + " [SS (0028, 0120)]"}},
        {"signed, MONOCHROME1, limit below", W16, 'S', "-1000", true, kMono1, false, false,
         {{0x0028, 0x0121, "SS", {"-1100"}}}, {}},
        {"signed, MONOCHROME1, limit above", W16, 'S', "-1000", true, kMono1, false, false,
         {{0x0028, 0x0121, "SS", {"-900"}}}, {std::string(kMono1Order) + " [SS (0028, 0120)]"}},
        {"equal to the limit", W32, 'S', "-7", true, kMono1, false, false, {{0x0028, 0x1121, "SL", {"-7"}}}, {}},
        {"unsigned compares as unsigned", W16, 'U', "65535", true, kMono2, true, false,
         {{0x0028, 0x0121, "US", {"1"}}}, {std::string(kMono2Order) + " [US (0028, 0120)]"}},
        {"unsigned 64-bit above 2^63", W64, 'U', "18446744073709549568", true, kMono1, true, false,
         {{0x0028, 0x2121, "UD", {"1"}}}, {}},
        {"RGB with a value", W16, 'U', "0", true, kNone, true, false, {},
         {"Error: Pixel Padding Value should only be present when Photometric Interpretation is MONOCHROME1 or "
          "MONOCHROME2 [US (0028, 0120)]"}},
        {"RGB without value or limit", W16, '-', "0", false, kNone, true, false, {}, {}},
        {"limit without a value", W32, 'U', "0", false, kMono2, false, false, {{0x0028, 0x1121, "SL", {"1"}}},
         {"Error: Missing required attribute Pixel Padding Value [SL (0028, 1120)]"}},
        {"signed value, unsigned representation", W16, 'S', "-1", true, kMono2, true, false, {},
         {"Error: Pixel Padding Value must be unsigned as defined by Pixel Representation [SS (0028, 0120)]"}},
        {"unsigned value, signed representation", W64, 'U', "1", true, kMono2, false, false, {},
         {"Error: Pixel Padding Value must be signed as defined by Pixel Representation [UD (0028, 2120)]"}},
        {"signed limit under an unsigned representation", W16, 'U', "5", true, kMono2, true, false,
         {{0x0028, 0x0121, "SS", {"9"}}},
         {"Error: Pixel Padding Range Limit must be unsigned as defined by Pixel Representation [SS (0028, 0121)]"}},
        {"unsigned limit under a signed representation", W32, 'S', "5", true, kMono2, false, false,
         {{0x0028, 0x1121, "UL", {"9"}}},
         {"Error: Pixel Padding Range Limit must be signed as defined by Pixel Representation [UL (0028, 1121)]"}},
        {"float class, FD limit", WFloat, 'U', "1.5", true, kMono2, true, true, {{0x0028, 0x3121, "FD", {"2"}}},
         {"Error: Pixel Padding Range Limit must be of type float as specified by the SOP Class UID [FD (0028, "
          "3121)]"}},
        {"float class, FL limit", WFloat, 'U', "1.5", true, kMono2, true, true, {{0x0028, 0x3121, "FL", {"2"}}}, {}},
        {"float class, FL limit below", WFloat, 'U', "1.5", true, kMono2, true, true, {{0x0028, 0x3121, "FL", {"1"}}},
         {std::string(kMono2Order) + " [FL (0028, 3120)]"}},
        {"float class, NaN limit", WFloat, 'U', "1.5", true, kMono2, true, true, {{0x0028, 0x3121, "FL", {"nan"}}},
         {std::string(kMono2Order) + " [FL (0028, 3120)]"}},
        {"16-bit holder in a float class", W16, 'U', "1", true, kMono2, true, true, {{0x0028, 0x0121, "FD", {"2"}}},
         {"Error: Pixel Padding Value must be of type float as specified by the SOP Class UID [US (0028, 0120)]"}},
        {"value without a limit", W32, 'U', "1", true, kMono1, true, false, {}, {}},
        {"limit with two values", W16, 'U', "1", true, kMono2, true, false, {{0x0028, 0x0121, "US", {"1", "2"}}},
         {"Error: Pixel Padding Range Limit must have 1 value [US (0028, 0121)]"}},
        {"held attribute without a value", W16, 'E', "0", true, kMono2, true, false, {{0x0028, 0x0121, "US", {"1"}}},
         {"Error: Failed to get Pixel Padding Value [US (0028, 0120)]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, c.limit);
        ErrorLog log;
        EXPECT_EQ(Check(c.nWidth, c.cForm, c.pValue, c.bPresent, c.nMono, c.bUnsigned, c.bFloatSop, manager, log),
                  c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
}

TEST(PixelPadding, StringAttributeChecks)
{
    struct Case {
        const char* pName;
        Elem attribute;
        bool (*check)(const AttributeString&, ErrorLog&, const char*);
        const char* pPrefix;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"valid IDs", {0x0008, 0x1010, "SH", {"M1", "M2"}}, &CheckStringAttribute<DcsShortString>, nullptr, {}},
        {"second ID too long for SH", {0x0008, 0x1010, "LO", {"M1", "ABCDEFGHIJKLMNOPQ"}},
         &CheckStringAttribute<DcsShortString>, nullptr,
         {"Error: String Attribute is not valid. Check DICOS Spec. [LO (0008, 1010)]"}},
        {"empty", {0x0008, 0x0070, "LO", {}}, &CheckStringAttribute<DcsLongString>, nullptr,
         {"Error: String Attribute size is 0 [LO (0008, 0070)]"}},
        {"every bad date, with a prefix", {0x0018, 0x1200, "LO", {"2026", "20260101", "x"}},
         &CheckStringAttribute<DcsDate>, "GEM",
         {"Error: GEM String Attribute is not valid. Check DICOS Spec. [LO (0018, 1200)]",
          "Error: GEM String Attribute is not valid. Check DICOS Spec. [LO (0018, 1200)]"}},
        {"bad time", {0x0018, 0x1201, "LO", {"2500"}}, &CheckStringAttribute<DcsTime>, nullptr,
         {"Error: String Attribute is not valid. Check DICOS Spec. [LO (0018, 1201)]"}},
        {"address with a line break", {0x0008, 0x0081, "ST", {"1 Dock Road\r\nPort"}},
         &CheckStringAttribute<DcsShortText>, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        AttributeManager manager;
        Fill(manager, {c.attribute});
        AttributeString* pAttribute = nullptr;
        ASSERT_TRUE(manager.FindAttribute(Tag(c.attribute.nGroup, c.attribute.nElement), pAttribute, false));
        ErrorLog log;
        EXPECT_EQ(c.check(*pAttribute, log, c.pPrefix), c.errors.empty());
        EXPECT_EQ(Errors(log), c.errors);
    }
}
