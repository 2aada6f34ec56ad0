#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

#include "core/DcsNumeric.h"
#include "core/DcsString.h"

using namespace ZORVA;

TEST(DcsString, FormsAndEmptiness) {
    DcsString none((const char*)nullptr);
    EXPECT_STREQ(none.Get(), "");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none == "");
    EXPECT_TRUE(none == (const char*)nullptr);
    EXPECT_FALSE(none.IsNarrowString());
    EXPECT_FALSE(none.IsWideString());

    DcsString empty("");
    EXPECT_TRUE(empty.IsNarrowString());
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_TRUE(empty == "");
    EXPECT_FALSE(empty == (const char*)nullptr);
    EXPECT_FALSE(empty.IsValid());

    DcsString wide(L"AB"), narrow("AB");
    EXPECT_FALSE(wide == narrow);
    EXPECT_TRUE(wide != narrow);
    EXPECT_STREQ(wide.Get(), "");
    EXPECT_EQ(wide.GetSizeInBytes(), 8u);
    EXPECT_EQ(narrow.GetSizeInBytes(), 2u);
    std::ostringstream os;
    os << wide << "|" << narrow;
    EXPECT_EQ(os.str(), "|AB");
    EXPECT_TRUE(DcsString() == DcsString(L""));  // both of length 0
}

TEST(DcsString, CopyAndSelfAssignment) {
    DcsString a("hello");
    const auto& self = a;  // clang warns on a plain "a = a"
    a = self;
    EXPECT_TRUE(a == "hello");
    DcsString b(a);
    b = "other";
    EXPECT_TRUE(a == "hello");
    a = a.Get() + 1;  // assigning a part of its own text
    EXPECT_TRUE(a == "ello");
    DcsString w(L"x");
    w = a;
    EXPECT_TRUE(w.IsNarrowString());
    EXPECT_FALSE(w.IsWideString());
}

TEST(DcsString, CharacterAccess) {
    DcsString s("ABC");
    char c = 'z';
    EXPECT_TRUE(s.Get(c, 2));
    EXPECT_EQ(c, 'C');
    EXPECT_FALSE(s.Get(c, 3));
    wchar_t w = L'z';
    EXPECT_FALSE(s.Get(w, 0));
    char buf[8];
    EXPECT_TRUE(s.Get(buf));
    EXPECT_STREQ(buf, "ABC");
    EXPECT_FALSE(s.Get((char*)nullptr));
}

TEST(DcsString, LessThan) {
    struct Case { const char* a; const char* b; bool less; } cases[] = {
        {"", "A", false}, {"A", "", false}, {"AB", "ABC", true}, {"ABC", "AB", false},
        {"\x80", "A", true}, {"B", "A", false}, {"A", "B", true}, {"AB", "AB", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DcsString(c.a) < DcsString(c.b), c.less) << c.a << " < " << c.b;
    EXPECT_TRUE(DcsString(L"AB") < DcsString(L"AC"));
    EXPECT_TRUE(DcsString(L"AB") < DcsString("ABC"));  // different forms: by length
}

TEST(DcsString, IsEqualIgnoreCase) {
    struct Case { const char* value; const char* other; bool equal; } cases[] = {
        {"AbC", "aBc", true}, {"AbC", "AbC ", false}, {"\xC0", "\xE0", false}, {"", "", true}, {"a", "B", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DcsString(c.value).IsEqualIgnoreCase(c.other), c.equal) << c.value;
        EXPECT_EQ(DcsString(c.value).IsEqualIgnoreCase(DcsString(c.other)), c.equal) << c.value;
    }
    EXPECT_FALSE(DcsString("A").IsEqualIgnoreCase((const char*)nullptr));
    EXPECT_TRUE(DcsString(L"AbC").IsEqualIgnoreCase(L"aBC"));
    EXPECT_FALSE(DcsString(L"AbC").IsEqualIgnoreCase("abc"));
    EXPECT_TRUE(DcsString().IsEqualIgnoreCase(DcsString()));
    EXPECT_FALSE(DcsString().IsEqualIgnoreCase(DcsString("")));
}

TEST(DcsString, AppendAndPad) {
    DcsString s("AB");
    EXPECT_TRUE(s.Append(""));
    EXPECT_TRUE(s.Append("CD"));
    EXPECT_TRUE(s == "ABCD");
    EXPECT_FALSE(s.Append(L"x"));
    EXPECT_FALSE(s.Append((const char*)nullptr));

    DcsString w(L"AB");
    EXPECT_FALSE(w.Append(""));
    EXPECT_TRUE(w == L"AB");
    w += DcsString("x");
    EXPECT_TRUE(w == L"AB");
    w += DcsString(L"C");
    EXPECT_TRUE(w == L"ABC");

    DcsString none;
    EXPECT_TRUE(none.Append("x"));
    EXPECT_TRUE(none == "x");
    DcsString self("ab");
    EXPECT_TRUE(self.Append(self));
    EXPECT_TRUE(self == "abab");

    struct Pad { const char* in; uint32_t n; const char* out; } pads[] = {
        {"AB", 3, "AB   "}, {"AB", 1, "AB "}, {"AB", 0, "AB"}, {"", 1, " "},
    };
    for (const Pad& p : pads) {
        DcsString v(p.in);
        EXPECT_TRUE(v.PadWithSpaces(p.n));
        EXPECT_TRUE(v == p.out);
        EXPECT_TRUE(DcsString(v) == v);
    }
    DcsString wp(L"AB");
    EXPECT_TRUE(wp.PadWithSpaces(3));
    EXPECT_TRUE(wp == L"AB   ");
    EXPECT_FALSE(DcsString().PadWithSpaces(1));
}

// Texts of every length around the size kept inside the value (23 characters): each
// operation that makes, moves or grows the text gives the same text whether it starts,
// stays or ends inside the value or in a block of its own.
TEST(DcsString, TextOnBothSidesOfTheInlineSize) {
    for (uint32_t n = 0; n <= 30; ++n) {
        const std::string text = std::string(n, 'a') + std::string(1, 'Z');  // n + 1 characters
        const char* p = text.c_str();
        SCOPED_TRACE(n);
        DcsString s(p);
        ASSERT_EQ(s.GetLength(), n + 1);
        EXPECT_STREQ(s.Get(), p);

        DcsString copy(s);
        EXPECT_TRUE(copy == s);
        EXPECT_NE(copy.Get(), s.Get());
        DcsString assigned("x");
        assigned = s;
        EXPECT_TRUE(assigned == s);

        DcsString moved(std::move(copy));
        EXPECT_STREQ(moved.Get(), p);
        EXPECT_FALSE(copy.IsNarrowString());  // the source keeps no text
        EXPECT_TRUE(copy.IsEmpty());
        DcsString target(L"w");
        target = std::move(moved);
        EXPECT_STREQ(target.Get(), p);
        EXPECT_TRUE(target.IsNarrowString());
        EXPECT_FALSE(moved.IsNarrowString());
        moved = "again";  // a value moved from takes text again
        EXPECT_TRUE(moved == "again");

        DcsString appended(p);
        EXPECT_TRUE(appended.Append("12345"));
        EXPECT_EQ(appended.GetLength(), n + 6);
        EXPECT_TRUE(appended == (text + "12345").c_str());
        DcsString doubled(p);
        EXPECT_TRUE(doubled.Append(doubled.Get()));  // its own text
        EXPECT_TRUE(doubled == (text + text).c_str());
        DcsString padded(p);
        EXPECT_TRUE(padded.PadWithSpaces(4));
        EXPECT_TRUE(padded == (text + "    ").c_str());

        DcsString part(p);
        part = part.Get() + n;  // assigning a part of its own text
        EXPECT_TRUE(part == "Z");
        DcsString trimmed((std::string(n, ' ') + "Z  ").c_str());
        EXPECT_TRUE(trimmed.TrimSpaces());
        EXPECT_TRUE(trimmed == "Z");
        EXPECT_TRUE(trimmed.Append(p));
        EXPECT_TRUE(trimmed == ("Z" + text).c_str());
        DcsString sub;
        EXPECT_EQ(s.GetSubstring(1, n, sub), n > 0);
        if (n > 0) { EXPECT_TRUE(sub == text.substr(1).c_str()); }

        DcsString a(p), b("b");
        std::swap(a, b);
        EXPECT_TRUE(a == "b");
        EXPECT_TRUE(b == p);
        s.FreeMemory();
        EXPECT_FALSE(s.IsNarrowString());
        EXPECT_TRUE(s.Append(p));
        EXPECT_TRUE(s == p);
    }
}

TEST(DcsString, Trim) {
    struct Case { const char* in; const char* lead; const char* trail; const char* both; } cases[] = {
        {"  A B ", "A B ", "  A B", "A B"}, {"   ", "", "", ""}, {"AB", "AB", "AB", "AB"}, {"", "", "", ""},
    };
    for (const Case& c : cases) {
        DcsString a(c.in), b(c.in), d(c.in);
        EXPECT_TRUE(a.TrimLeadingSpaces());
        EXPECT_TRUE(b.TrimTrailingSpaces());
        EXPECT_TRUE(d.TrimSpaces());
        EXPECT_TRUE(a == c.lead) << c.in;
        EXPECT_TRUE(b == c.trail) << c.in;
        EXPECT_TRUE(d == c.both) << c.in;
    }
    DcsString spaces("   ");
    spaces.TrimTrailingSpaces();
    char buf[8];
    EXPECT_FALSE(spaces.Get(buf));  // the array keeps its old size
    EXPECT_STREQ(spaces.Get(), "");
    EXPECT_FALSE(DcsString().TrimTrailingSpaces());
    DcsString w(L"  x ");
    w.TrimSpaces();
    EXPECT_TRUE(w == L"x");
}

TEST(DcsString, SearchAndSubstring) {
    DcsString s("ABCA");
    uint32_t idx = 77;
    EXPECT_TRUE(s.Contains('C'));
    EXPECT_FALSE(s.Contains(L'C'));
    EXPECT_EQ(s.Count('A'), 2u);
    EXPECT_TRUE(s.Find(1, idx, 'A'));
    EXPECT_EQ(idx, 3u);
    EXPECT_FALSE(s.Find(1, idx, 'Z'));
    EXPECT_EQ(idx, 4u);
    idx = 77;
    EXPECT_FALSE(s.Find(5, idx, 'A'));
    EXPECT_EQ(idx, 77u);
    EXPECT_TRUE(s.FindReverse(2, idx, 'A'));
    EXPECT_EQ(idx, 0u);
    EXPECT_FALSE(DcsString("ABC").FindReverse(2, idx, 'Z'));
    EXPECT_EQ(idx, 0xFFFFFFFFu);

    struct Sub { uint32_t start, len; bool ok; const char* out; } subs[] = {
        {1, 2, true, "BC"}, {3, 2, false, "  "}, {0, 4, true, "ABCD"}, {4, 0, false, ""}, {2, 0, true, ""},
        {1, 0xFFFFFFFFu, false, ""},
    };
    for (const Sub& c : subs) {
        DcsString out("zz");
        EXPECT_EQ(DcsString("ABCD").GetSubstring(c.start, c.len, out), c.ok) << c.start << "," << c.len;
        EXPECT_TRUE(out == c.out) << c.start << "," << c.len << " got '" << out.Get() << "'";
    }
    DcsString wideTarget(L"x");
    EXPECT_FALSE(DcsString("ABCD").GetSubstring(0, 1, wideTarget));
    EXPECT_TRUE(wideTarget == L"x");
}

TEST(DcsString, NumericConversions) {
    struct Case { const char* text; int32_t i32; uint8_t u8; double d; } cases[] = {
        {"12abc", 12, 12, 12.0}, {"abc", 0, 0, 0.0}, {"300", 300, 44, 300.0}, {"-1.5e2x", -1, 255, -150.0},
        {" 42", 42, 42, 42.0}, {"0.5", 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        DcsString s(c.text);
        int32_t i = 7;
        uint8_t u = 7;
        double d = 7;
        EXPECT_TRUE(s.GetAsInt32(i));
        EXPECT_TRUE(s.GetAsUInt8(u));
        EXPECT_TRUE(s.GetAsDouble(d));
        EXPECT_EQ(i, c.i32) << c.text;
        EXPECT_EQ(u, c.u8) << c.text;
        EXPECT_DOUBLE_EQ(d, c.d) << c.text;
    }
    int32_t i = 0;
    EXPECT_FALSE(DcsString().GetAsInt32(i));
    float f = 0;
    EXPECT_TRUE(DcsString(L"2.25").GetAsFloat(f));
    EXPECT_FLOAT_EQ(f, 2.25f);
    uint32_t u = 0;
    EXPECT_TRUE(DcsString(L"4000000000").GetAsUInt32(u));
    EXPECT_EQ(u, 4000000000u);
}

namespace {

// Every numeric conversion of one value, in the order Int8, UInt8, Int16, UInt16, Int32,
// UInt32, Float, Double, Bool, DcsInteger::Get, DcsDecimal::Get: the number when the
// conversion succeeds, "-" when it fails and leaves the target as it was.
std::string AllConversions(const DcsString& s) {
    std::string out;
    auto put = [&out](bool bOk, bool bUnchanged, const std::string& value) {
        out += out.empty() ? "" : " ";
        out += bOk ? value : (bUnchanged ? "-" : "changed");
    };
    int8_t i8 = 7;
    bool ok = s.GetAsInt8(i8);
    put(ok, i8 == 7, std::to_string(i8));
    uint8_t u8 = 7;
    ok = s.GetAsUInt8(u8);
    put(ok, u8 == 7, std::to_string(u8));
    int16_t i16 = 7;
    ok = s.GetAsInt16(i16);
    put(ok, i16 == 7, std::to_string(i16));
    uint16_t u16 = 7;
    ok = s.GetAsUInt16(u16);
    put(ok, u16 == 7, std::to_string(u16));
    int32_t i32 = 7;
    ok = s.GetAsInt32(i32);
    put(ok, i32 == 7, std::to_string(i32));
    uint32_t u32 = 7;
    ok = s.GetAsUInt32(u32);
    put(ok, u32 == 7, std::to_string(u32));
    float f = 7;
    ok = s.GetAsFloat(f);
    put(ok, f == 7, std::to_string(f));
    double d = 7;
    ok = s.GetAsDouble(d);
    put(ok, d == 7, std::to_string(d));
    bool b = false;
    ok = s.GetAsBool(b);
    put(ok, !b, b ? "true" : "false");
    int32_t n = 7;
    ok = DcsInteger(s).Get(n);
    put(ok, n == 7, std::to_string(n));
    float fDecimal = 7;
    ok = DcsDecimal(s).Get(fDecimal);
    put(ok, fDecimal == 7, std::to_string(fDecimal));
    return out;
}

}  // namespace

TEST(DcsString, ConversionsNeedAtLeastOneCharacter) {
    const std::string twelve = "12 12 12 12 12 12 12.000000 12.000000 true 12 12.000000";
    const std::string none = "- - - - - - - - - - -";
    struct Case { const char* pName; DcsString value; std::string expected; } cases[] = {
        {"12", DcsString("12"), twelve},
        {"wide 12", DcsString(L"12"), twelve},
        {"empty text", DcsString(""), none},
        {"empty wide text", DcsString(L""), none},
        {"no text", DcsString(), none},
        {"trimmed to nothing", DcsString("   "), none},
        {"not a number", DcsString("abc"), "0 0 0 0 0 0 0.000000 0.000000 false 0 0.000000"},
    };
    cases[5].value.TrimSpaces();
    for (const Case& c : cases)
        EXPECT_EQ(AllConversions(c.value), c.expected) << c.pName;
}

TEST(DcsString, NumbersIgnoreProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    double d = 0;
    EXPECT_TRUE(DcsString("0.5").GetAsDouble(d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    DcsString s;
    FormatString(s, "%.1f", 0.5);
    EXPECT_TRUE(s == "0.5");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DcsString, GetAsBool) {
    struct Case { const char* text; bool value; } cases[] = {
        {"TRUE", true}, {"False", false}, {"2", true}, {"0", false}, {"truex", false}, {"true", true},
    };
    for (const Case& c : cases) {
        bool b = !c.value;
        EXPECT_TRUE(DcsString(c.text).GetAsBool(b));
        EXPECT_EQ(b, c.value) << c.text;
    }
    bool b = false;
    EXPECT_TRUE(DcsString(L"True").GetAsBool(b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(DcsString().GetAsBool(b));
}

TEST(DcsString, FormatAndCompareNoCase) {
    DcsString s;
    EXPECT_EQ(FormatString(s, "%d", 7), 1);
    EXPECT_TRUE(s == "7");
    std::string big(5000, 'x');
    EXPECT_EQ(FormatString(s, "%s-%s", big.c_str(), big.c_str()), 10001);
    EXPECT_EQ(s.GetLength(), 10001u);
    std::string st = "old";
    EXPECT_EQ(FormatString(st, "%s=%u", "n", 5u), 3);
    EXPECT_EQ(st, "n=5");
    EXPECT_EQ(FormatString("%04X", 0xAB), "00AB");

    EXPECT_TRUE(CompareNoCase("abc", "AB"));
    EXPECT_TRUE(CompareNoCase(nullptr, "x"));
    EXPECT_FALSE(CompareNoCase("abd", "ABC"));
}

TEST(DcsString, ToUTF8) {
    EXPECT_EQ(ToUTF8(DcsString(L"A\u00e9\u20ac")), "A\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(ToUTF8(DcsString("plain")), "plain");
    EXPECT_EQ(ToUTF8(DcsString()), "");
}
