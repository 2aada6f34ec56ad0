// The VR table against the standard's data element encoding rules: length form in
// explicit VR, padding byte and fixed value size of every VR, and the two-byte
// text <-> enumeration conversion.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/DcsString.h"
#include "core/ValueRepresentation.h"

using namespace ZORVA;

namespace {

struct Expected {
    const char* text;
    VRClass valueClass;
    int fixedSize;
    VRLengthForm form;
    char padding;
};

constexpr VRLengthForm S16 = VRLengthForm::Short;
constexpr VRLengthForm R32 = VRLengthForm::Reserved32;

// From the standard's VR table and its explicit VR length rules, except where noted.
const Expected kExpected[] = {
    {"AE", VRClass::String, 0, S16, ' '},
    {"AS", VRClass::String, 4, S16, ' '},
    {"AT", VRClass::Tag, 4, S16, '\0'},
    {"CS", VRClass::String, 0, S16, ' '},
    {"DA", VRClass::String, 8, S16, ' '},
    {"DS", VRClass::String, 0, S16, ' '},
    {"DT", VRClass::String, 0, S16, ' '},
    {"FD", VRClass::Float, 8, S16, '\0'},
    {"FL", VRClass::Float, 4, S16, '\0'},
    {"IS", VRClass::String, 0, S16, ' '},
    {"LO", VRClass::String, 0, S16, ' '},
    {"LT", VRClass::String, 0, S16, ' '},
    {"OB", VRClass::Other, 1, R32, '\0'},
    // The toolkit's OD form: an 8-byte length and no reserved field (the standard has R32).
    {"OD", VRClass::Other, 8, VRLengthForm::Long64, '\0'},
    {"OF", VRClass::Other, 4, R32, '\0'},
    {"OL", VRClass::Other, 4, R32, '\0'},
    {"OW", VRClass::Other, 2, R32, '\0'},
    {"PN", VRClass::String, 0, S16, ' '},
    // SD and UD are the toolkit's 64-bit integers; they keep the 2-byte length of SL and UL.
    {"SD", VRClass::Integer, 8, S16, '\0'},
    {"SH", VRClass::String, 0, S16, ' '},
    {"SL", VRClass::Integer, 4, S16, '\0'},
    {"SQ", VRClass::Sequence, 0, R32, '\0'},
    {"SS", VRClass::Integer, 2, S16, '\0'},
    {"ST", VRClass::String, 0, S16, ' '},
    {"TM", VRClass::String, 0, S16, ' '},
    {"UD", VRClass::Integer, 8, S16, '\0'},
    {"UI", VRClass::String, 0, S16, '\0'},
    {"UL", VRClass::Integer, 4, S16, '\0'},
    {"UN", VRClass::Unknown, 0, R32, '\0'},
    {"US", VRClass::Integer, 2, S16, '\0'},
    {"UT", VRClass::String, 0, R32, ' '},
};

}  // namespace

TEST(VRPropertiesTest, EveryVRMatchesTheEncodingRules)
{
    ASSERT_EQ(sizeof(kExpected) / sizeof(kExpected[0]), static_cast<std::size_t>(VR::Count));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.text);
        const VR vr = VRFromBytes(e.text[0], e.text[1]);
        ASSERT_NE(vr, VR::None);
        const VRProperties& p = GetVRProperties(vr);
        EXPECT_STREQ(p.text, e.text);
        EXPECT_STREQ(VRToText(vr), e.text);
        EXPECT_EQ(p.valueClass, e.valueClass);
        EXPECT_EQ(int(p.fixedSize), e.fixedSize);
        EXPECT_EQ(p.explicitLength, e.form);
        EXPECT_EQ(p.padding, e.padding);
        EXPECT_EQ(VRFromText(e.text), vr);
        EXPECT_EQ(VRFromText(DcsString(e.text)), vr);
    }
}

TEST(VRPropertiesTest, TextConversionRefusesEverythingElse)
{
    // Every two-byte pair that is not one of the table's texts is no VR.
    std::set<std::string> known;
    for (const Expected& e : kExpected) known.insert(e.text);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const char ca = static_cast<char>(a), cb = static_cast<char>(b);
            const bool bKnown = known.count(std::string{ca, cb}) != 0;
            ASSERT_EQ(VRFromBytes(ca, cb) != VR::None, bKnown) << a << " " << b;
        }
    for (const char* p : {"", "A", "ae", "AEX", "OV", "SV", "UV", "UC", "UR", "0x00 0x00"})
        EXPECT_EQ(VRFromText(p), VR::None) << p;
    EXPECT_EQ(VRFromText(static_cast<const char*>(nullptr)), VR::None);
    EXPECT_EQ(VRFromText(DcsString(L"AE")), VR::None);

    // Values outside the enumeration read as the empty entry.
    EXPECT_EQ(GetVRProperties(VR::None).valueClass, VRClass::None);
    EXPECT_STREQ(VRToText(VR::None), "");
    EXPECT_EQ(GetVRProperties(static_cast<VR>(200)).explicitLength, VRLengthForm::None);
}
