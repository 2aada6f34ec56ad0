#include "core/ValueRepresentation.h"

#include "core/DcsString.h"

namespace ZORVA {

namespace {
constexpr VRClass S = VRClass::String;
constexpr VRLengthForm SHORT = VRLengthForm::Short;
constexpr VRLengthForm R32 = VRLengthForm::Reserved32;
}  // namespace

// Defined constexpr so that the letter table below is built from it at compile time.
constexpr VRProperties g_VRTable[static_cast<int>(VR::Count) + 1] = {
    {"AE", S, 0, SHORT, ' '},
    {"AS", S, 4, SHORT, ' '},
    {"AT", VRClass::Tag, 4, SHORT, '\0'},
    {"CS", S, 0, SHORT, ' '},
    {"DA", S, 8, SHORT, ' '},
    {"DS", S, 0, SHORT, ' '},
    {"DT", S, 0, SHORT, ' '},
    {"FD", VRClass::Float, 8, SHORT, '\0'},
    {"FL", VRClass::Float, 4, SHORT, '\0'},
    {"IS", S, 0, SHORT, ' '},
    {"LO", S, 0, SHORT, ' '},
    {"LT", S, 0, SHORT, ' '},
    {"OB", VRClass::Other, 1, R32, '\0'},
    {"OD", VRClass::Other, 8, VRLengthForm::Long64, '\0'},
    {"OF", VRClass::Other, 4, R32, '\0'},
    {"OL", VRClass::Other, 4, R32, '\0'},
    {"OW", VRClass::Other, 2, R32, '\0'},
    {"PN", S, 0, SHORT, ' '},
    {"SD", VRClass::Integer, 8, SHORT, '\0'},
    {"SH", S, 0, SHORT, ' '},
    {"SL", VRClass::Integer, 4, SHORT, '\0'},
    {"SQ", VRClass::Sequence, 0, R32, '\0'},
    {"SS", VRClass::Integer, 2, SHORT, '\0'},
    {"ST", S, 0, SHORT, ' '},
    {"TM", S, 0, SHORT, ' '},
    {"UD", VRClass::Integer, 8, SHORT, '\0'},
    {"UI", S, 0, SHORT, '\0'},
    {"UL", VRClass::Integer, 4, SHORT, '\0'},
    {"UN", VRClass::Unknown, 0, R32, '\0'},
    {"US", VRClass::Integer, 2, SHORT, '\0'},
    {"UT", S, 0, R32, ' '},
    {"", VRClass::None, 0, VRLengthForm::None, '\0'},
};

namespace {

constexpr bool TableInOrder()
{
    for (int i = 0; i + 1 < static_cast<int>(VR::Count); ++i) {
        const char* a = g_VRTable[i].text;
        const char* b = g_VRTable[i + 1].text;
        if (a[0] > b[0] || (a[0] == b[0] && a[1] >= b[1])) return false;
    }
    return true;
}
static_assert(TableInOrder(), "the VR table follows the enumeration's alphabetical order");

// Two upper-case letters -> VR, as one 26 x 26 table built at compile time.
struct LetterTable {
    std::uint8_t vr[26 * 26];
};

constexpr LetterTable MakeLetterTable()
{
    LetterTable t{};
    for (int i = 0; i < 26 * 26; ++i) t.vr[i] = static_cast<std::uint8_t>(VR::None);
    for (int i = 0; i < static_cast<int>(VR::Count); ++i)
        t.vr[(g_VRTable[i].text[0] - 'A') * 26 + (g_VRTable[i].text[1] - 'A')] = static_cast<std::uint8_t>(i);
    return t;
}

constexpr LetterTable kLetters = MakeLetterTable();

}  // namespace

VR VRFromBytes(char a, char b)
{
    const unsigned i = static_cast<unsigned char>(a) - unsigned('A');
    const unsigned j = static_cast<unsigned char>(b) - unsigned('A');
    if (i >= 26 || j >= 26) return VR::None;
    return static_cast<VR>(kLetters.vr[i * 26 + j]);
}

VR VRFromText(const char* pVR)
{
    if (!pVR || !pVR[0] || !pVR[1] || pVR[2]) return VR::None;
    return VRFromBytes(pVR[0], pVR[1]);
}

VR VRFromText(const DcsString& strVR)
{
    if (strVR.GetLength() != 2 || strVR.IsWideString()) return VR::None;
    return VRFromText(strVR.Get());
}

}  // namespace ZORVA
