#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/DcsValueTypes.h"

using namespace ZORVA;

namespace {

enum StringVR { AE, CS, SH, LO, ST, LT, UT, DS, IS, UI, AS };

std::unique_ptr<DcsString> Make(StringVR vr, const DcsString& text) {
    switch (vr) {
        case AE: return std::make_unique<DcsApplicationEntity>(text);
        case CS: return std::make_unique<DcsCodeString>(text);
        case SH: return std::make_unique<DcsShortString>(text);
        case LO: return std::make_unique<DcsLongString>(text);
        case ST: return std::make_unique<DcsShortText>(text);
        case LT: return std::make_unique<DcsLongText>(text);
        case UT: return std::make_unique<DcsUnlimitedText>(text);
        case DS: return std::make_unique<DcsDecimal>(text);
        case IS: return std::make_unique<DcsInteger>(text);
        case UI: return std::make_unique<DcsUniqueIdentifier>(text);
        case AS: return std::make_unique<DcsAge>(text);
    }
    return nullptr;
}

struct ValidityCase {
    StringVR vr;
    std::string text;
    bool wide;
    bool valid;
};

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

TEST(ValueRepresentations, IsValid) {
    const std::string s16(16, 'A'), s17(17, 'A');
    const ValidityCase cases[] = {
        // AE
        {AE, s16, false, true}, {AE, s17, false, false}, {AE, "ABCD", true, true}, {AE, "ABCDE", true, false},
        {AE, "AE\\1", false, false}, {AE, "STORE SCP", false, true}, {AE, "A\x1b", false, false},
        {AE, "A\nB", false, false},
        // CS
        {CS, "PRIMARY", false, true}, {CS, "AXIAL_1 A", false, true}, {CS, "Primary", false, false},
        {CS, "A-B", false, false}, {CS, "A\\B", false, false}, {CS, s17, false, false}, {CS, s16, false, true},
        {CS, "ABCD", true, true}, {CS, "ABCDE", true, false},
        // SH
        {SH, s16, false, true}, {SH, s17, false, false}, {SH, s16, true, true}, {SH, s17, true, false},
        {SH, "A^B", false, true}, {SH, "A\\B", false, false}, {SH, "A\rB", true, false},
        // LO, ST, LT
        {LO, std::string(64, 'x'), false, true}, {LO, std::string(65, 'x'), false, false}, {LO, "A\\B", false, true},
        {LO, std::string(64, 'x'), true, true},
        {ST, std::string(1024, 'x'), false, true}, {ST, std::string(1025, 'x'), false, false},
        {LT, std::string(10240, 'x'), false, true}, {LT, std::string(10241, 'x'), false, false},
        {UT, std::string(1000000, 'x'), false, true},
        // DS
        {DS, " 1.5 ", false, true}, {DS, "-1.5e-3", false, true}, {DS, "+.5", false, true},
        {DS, "1E+02", false, true}, {DS, "e", false, true}, {DS, ".", false, true}, {DS, "   ", false, true},
        {DS, "1.2.3", false, false}, {DS, "1e2e3", false, false}, {DS, "1-2", false, false},
        {DS, "1 2", false, false}, {DS, "1,5", false, false}, {DS, s17.substr(0, 1) + std::string(16, '1'), false, false},
        {DS, "1.5", true, true}, {DS, "12345", true, false},
        // IS
        {IS, "42", false, true}, {IS, " -42 ", false, true}, {IS, "+", false, true}, {IS, "  ", false, true},
        {IS, std::string(40, '9'), false, true}, {IS, "4.2", false, false}, {IS, "4 2", false, false},
        {IS, "4-", false, false}, {IS, " 1.5", false, false}, {IS, "-7", true, true},
        // UI
        {UI, "1.2.840.10008.1.2", false, true}, {UI, std::string(64, '1'), false, true},
        {UI, std::string(65, '1'), false, false}, {UI, "1.2.3a", false, false}, {UI, "1..2", false, true},
        {UI, ".1.", false, true}, {UI, "", false, true}, {UI, std::string(16, '1'), true, true},
        {UI, std::string(17, '1'), true, false},
        // AS
        {AS, "045Y", false, true}, {AS, "000D", false, true}, {AS, "012M", false, true}, {AS, "045W", false, false},
        {AS, "45Y", false, false}, {AS, "0045Y", false, false}, {AS, "045y", false, false}, {AS, "", false, false},
        {AS, "045Y", true, false},
    };
    for (const ValidityCase& c : cases) {
        const std::wstring w = Widen(c.text);
        const DcsString text = c.wide ? DcsString(w.c_str()) : DcsString(c.text.c_str());
        EXPECT_EQ(Make(c.vr, text)->IsValid(), c.valid)
            << "vr " << c.vr << " text '" << c.text.substr(0, 40) << "' wide " << c.wide;
    }
}

TEST(ValueRepresentations, DefaultValueIsValidExceptAgeAndString) {
    for (StringVR vr : {AE, CS, SH, LO, ST, LT, UT, DS, IS, UI}) EXPECT_TRUE(Make(vr, DcsString())->IsValid()) << vr;
    EXPECT_FALSE(Make(AS, DcsString())->IsValid());
    EXPECT_FALSE(DcsString().IsValid());
}

TEST(ValueRepresentations, PaddingAndOddLength) {
    DcsCodeString cs("AB");
    EXPECT_TRUE(cs.PadWithSpaces(1));
    EXPECT_TRUE(cs == "AB ");
    EXPECT_TRUE(cs.IsValid());
    EXPECT_TRUE(DcsCodeString("ABC").HasOddLength());
    EXPECT_FALSE(DcsCodeString("AB").HasOddLength());
    EXPECT_FALSE(DcsCodeString().HasOddLength());

    DcsUniqueIdentifier uid("1.2.3");
    EXPECT_FALSE(uid.PadWithSpaces(1));
    EXPECT_FALSE(uid.PadWithSpaces(0));
    EXPECT_TRUE(uid == "1.2.3");
    DcsString& base = uid;
    EXPECT_FALSE(base.PadWithSpaces(2));  // through the base class too

    DcsAge age("045Y");
    EXPECT_TRUE(age.PadWithSpaces(1));
    EXPECT_TRUE(age == "045Y ");
    EXPECT_FALSE(age.IsValid());
}

TEST(DcsDecimal, FromFloat) {
    struct Case { float f; const char* text; } cases[] = {
        {2.0f, "2"}, {0.5f, "5.000000e-01"}, {-3.25f, "-3.250000e+00"}, {1e10f, "1.000000e+10"},
        {0.0f, "0"}, {-7.0f, "-7"}, {100000.0f, "100000"},
        // Precision that fits in 16 characters is kept.
        {123456789.0f, "123456792"}, {1234567.0f, "1234567"}, {0.1f, "1.000000e-01"},
    };
    for (const Case& c : cases) {
        DcsDecimal ds(c.f);
        EXPECT_TRUE(ds == c.text) << c.f << " gave " << ds.Get();
        EXPECT_TRUE(ds.IsValid()) << ds.Get();
    }
    // Every finite float reads back exactly and stays within 16 characters.
    for (float f : {1.2345679e-5f, 3.1415927f, -1.17549435e-38f, 3.4028235e38f, 16777217.0f, 2147483520.0f,
                    -2147483648.0f, 0.3f}) {
        DcsDecimal ds(f);
        float back = 0;
        EXPECT_TRUE(ds.Get(back));
        EXPECT_EQ(back, f) << ds.Get();
        EXPECT_LE(ds.GetLength(), 16u) << ds.Get();
        EXPECT_TRUE(ds.IsValid()) << ds.Get();
    }
    struct DoubleCase { double d; const char* text; } doubles[] = {
        {123456789.0, "123456789"}, {2.0, "2"}, {0.5, "5.000000e-01"}, {-2147483648.0, "-2147483648"},
        {1e10, "1.000000e+10"}, {0.1, "1.000000e-01"}, {3.141592653589793, "3.14159265358979"},
        {1.0 / 3.0, "0.33333333333333"}, {-1.0 / 3.0, "-0.3333333333333"}, {1.5e-300, "1.500000e-300"},
    };
    for (const DoubleCase& c : doubles) {
        DcsDecimal ds(c.d);
        EXPECT_TRUE(ds == c.text) << c.d << " gave " << ds.Get();
        EXPECT_LE(ds.GetLength(), 16u);
        EXPECT_TRUE(ds.IsValid()) << ds.Get();
    }
    EXPECT_TRUE(DcsDecimal(int32_t(-7)) == "-7");
    EXPECT_TRUE(DcsDecimal(0) == "0");
    DcsDecimal ds;
    ds = 2.5f;
    EXPECT_TRUE(ds == "2.500000e+00");
    char buf[16];
    EXPECT_FALSE(FormatDecimalString(1.0f, buf, 5));
    EXPECT_TRUE(FormatDecimalString(1.0f, buf, 6));
    EXPECT_STREQ(buf, "1");
}

TEST(DcsDecimal, GetAndLeadingZero) {
    float f = 0;
    EXPECT_TRUE(DcsDecimal("12abc").Get(f));
    EXPECT_FLOAT_EQ(f, 12.0f);
    EXPECT_FALSE(DcsDecimal().Get(f));
    DcsString out("x");
    EXPECT_TRUE(DcsDecimal(L"1.5").Get(out));
    EXPECT_TRUE(out == L"1.5");

    struct Case { const char* in; bool ok; const char* out; } cases[] = {
        {"12", true, "012"}, {"-5", true, "-05"}, {"+1.5", true, "+01.5"}, {"abc", true, "0abc"}, {"", false, ""},
    };
    for (const Case& c : cases) {
        DcsDecimal ds(c.in);
        DcsInteger is(c.in);
        EXPECT_EQ(ds.InsertLeadingZero(), c.ok) << c.in;
        EXPECT_EQ(is.InsertLeadingZero(), c.ok) << c.in;
        EXPECT_TRUE(ds == c.out) << c.in;
        EXPECT_TRUE(is == c.out) << c.in;
    }
    DcsInteger wide(L"-5");
    EXPECT_TRUE(wide.InsertLeadingZero());
    EXPECT_TRUE(wide == L"-05");
}

TEST(DcsInteger, TextAndNumbers) {
    EXPECT_TRUE(DcsInteger(int32_t(-42)) == "-42");
    // An unsigned value is written as the signed value of its bits: a valid integer
    // string whose unsigned read gives the value back.
    EXPECT_TRUE(DcsInteger(uint32_t(4294967295u)) == "-1");
    DcsInteger is;
    is = int32_t(7);
    EXPECT_TRUE(is == "7");
    is = uint32_t(3000000000u);
    EXPECT_TRUE(is == "-1294967296");
    EXPECT_TRUE(is.IsValid());
    uint32_t nBack = 0;
    EXPECT_TRUE(is.Get(nBack));
    EXPECT_EQ(nBack, 3000000000u);
    is = uint32_t(2147483647u);
    EXPECT_TRUE(is == "2147483647");
    char buffer[12];
    EXPECT_TRUE(FormatIntegerString(uint32_t(4294967295u), buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "-1");

    struct Case { const char* text; int32_t i; uint32_t u; } cases[] = {
        {"2147483648", int32_t(-2147483647 - 1), 2147483648u}, {"-1", -1, 0xFFFFFFFFu}, {"12x", 12, 12u},
        {"x", 0, 0u},
    };
    for (const Case& c : cases) {
        int32_t i = 1;
        uint32_t u = 1;
        EXPECT_TRUE(DcsInteger(c.text).Get(i));
        EXPECT_TRUE(DcsInteger(c.text).Get(u));
        EXPECT_EQ(i, c.i) << c.text;
        EXPECT_EQ(u, c.u) << c.text;
    }
    int32_t i = 0;
    EXPECT_FALSE(DcsInteger().Get(i));
}

TEST(DcsAge, Setters) {
    struct Case { int unit; uint16_t n; bool ok; const char* text; } cases[] = {
        {2, 45, true, "045Y"}, {0, 7, true, "007D"}, {1, 999, true, "999M"}, {1, 1000, false, ""},
    };
    for (const Case& c : cases) {
        DcsAge age("012M");
        const bool ok = c.unit == 0 ? age.SetDays(c.n) : c.unit == 1 ? age.SetMonths(c.n) : age.SetYears(c.n);
        EXPECT_EQ(ok, c.ok);
        EXPECT_TRUE(age == c.text);
        EXPECT_EQ(age.IsValid(), c.ok);
    }
}

TEST(DcsUniqueIdentifier, GeneratedIdentifiers) {
    for (int i = 0; i < 200; ++i) {
        DcsUniqueIdentifier uid;
        uid.SetGUID();
        ASSERT_TRUE(uid.IsValid()) << uid.Get();
        ASSERT_TRUE(uid.GetLength() > 0);
        // No component has a leading zero (a lone "0" is allowed).
        const std::string s = uid.Get();
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find('.', start);
            if (end == std::string::npos) end = s.size();
            ASSERT_GT(end, start) << s;
            ASSERT_FALSE(end - start > 1 && s[start] == '0') << s;
            start = end + 1;
        }
    }
    DcsUniqueIdentifier a = DcsUniqueIdentifier::CreateGUID();
    DcsUniqueIdentifier b = DcsUniqueIdentifier::CreateGUID();
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(a == b);
}
