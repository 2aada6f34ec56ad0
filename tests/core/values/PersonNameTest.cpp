#include <gtest/gtest.h>

#include <string>

#include "core/DcsPersonName.h"

using namespace ZORVA;

namespace {
struct Components {
    const char* family;
    const char* given;
    const char* middle;
    const char* prefix;
    const char* suffix;
};

void ExpectComponents(const DcsPersonName& pn, const Components& c, const char* label) {
    DcsString s;
    const char* expected[5] = {c.family, c.given, c.middle, c.prefix, c.suffix};
    auto get = [&pn](int i, DcsString& out) {
        switch (i) {
            case 0: return pn.GetFamilyName(out);
            case 1: return pn.GetGivenName(out);
            case 2: return pn.GetMiddleName(out);
            case 3: return pn.GetNamePrefix(out);
            default: return pn.GetNameSuffix(out);
        }
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(get(i, s));
        if (expected[i]) {
            EXPECT_TRUE(s == expected[i]) << label << " component " << i << " '" << s.Get() << "'";
        } else {
            EXPECT_FALSE(s.IsNarrowString() || s.IsWideString()) << label << " component " << i;
        }
    }
}
}  // namespace

TEST(DcsPersonName, Parse) {
    struct Case { const char* text; Components c; const char* composed; } cases[] = {
        {"Doe^John^^Dr.", {"Doe", "John", nullptr, "Dr.", nullptr}, "Doe^John^^Dr."},
        {"  Doe^John  ", {"Doe", "John", nullptr, nullptr, nullptr}, "Doe^John"},
        {"Doe", {"Doe", nullptr, nullptr, nullptr, nullptr}, "Doe"},
        {"^John", {nullptr, "John", nullptr, nullptr, nullptr}, "^John"},
        {"A^B^C^D^E^F", {"A", "B", "C", "D", "E^F"}, "A^B^C^D^E^F"},
        {"Doe^^^^Jr", {"Doe", nullptr, nullptr, nullptr, "Jr"}, "Doe^^^^Jr"},
    };
    for (const Case& c : cases) {
        DcsPersonName pn;
        EXPECT_TRUE(pn.Set(DcsString(c.text))) << c.text;
        ExpectComponents(pn, c.c, c.text);
        DcsString out;
        EXPECT_TRUE(pn.Get(out)) << c.text;
        EXPECT_TRUE(out == c.composed) << c.text << " -> " << out.Get();
    }
    DcsPersonName kept("Doe^John");
    EXPECT_FALSE(kept.Set(DcsString("")));
    EXPECT_FALSE(kept.Set(DcsString()));
    ExpectComponents(kept, {"Doe", "John", nullptr, nullptr, nullptr}, "kept");

    DcsPersonName wide;
    EXPECT_TRUE(wide.Set(DcsString(L"Doe^John")));
    DcsString out;
    EXPECT_TRUE(wide.Get(out));
    EXPECT_TRUE(out == L"Doe^John");
}

TEST(DcsPersonName, Compose) {
    struct Case { Components c; const char* composed; } cases[] = {
        {{"Doe", "", "", "", "Jr"}, "Doe^^^^Jr"},
        {{"", "John", "", "", ""}, "^John"},
        {{"Doe", "John", "", "", ""}, "Doe^John"},
        {{"Doe", nullptr, "M", nullptr, nullptr}, "Doe^^M"},
    };
    for (const Case& c : cases) {
        DcsPersonName pn;
        EXPECT_TRUE(pn.Set(c.c.family, c.c.given, c.c.middle, c.c.prefix, c.c.suffix));
        DcsString out;
        EXPECT_TRUE(pn.Get(out));
        EXPECT_TRUE(out == c.composed) << out.Get();
    }
    DcsPersonName pn;
    DcsString out;
    EXPECT_FALSE(pn.IsValid());
    EXPECT_FALSE(pn.Get(out));
    EXPECT_TRUE(pn.Set("John", "Doe"));
    EXPECT_TRUE(pn.IsValid());
    EXPECT_TRUE(pn.Get(out));
    EXPECT_TRUE(out == "Doe^John");
    DcsString last, family, first;
    pn.GetLastName(last);
    pn.GetFamilyName(family);
    pn.GetFirstName(first);
    EXPECT_TRUE(last == family);
    EXPECT_TRUE(first == "John");
}

TEST(DcsPersonName, IsValid) {
    const std::string s64(64, 'a'), s65(65, 'a');
    struct Case { DcsPersonName pn; bool valid; const char* label; };
    DcsPersonName long64, long65, cr, wideCr, emptyNarrow, wideOnly;
    long64.Set(s64.c_str(), "x");
    long65.Set(s65.c_str(), "x");
    cr.Set("Doe\rX", nullptr, nullptr, nullptr, nullptr);
    wideCr.Set(L"Doe\rX", nullptr, nullptr, nullptr, nullptr);
    emptyNarrow.Set("", nullptr, nullptr, nullptr, nullptr);
    wideOnly.Set(L"John", L"Doe");
    Case cases[] = {
        {long64, true, "64"}, {long65, false, "65"}, {cr, false, "cr"}, {wideCr, false, "wide cr"},
        {emptyNarrow, true, "empty 8-bit"}, {wideOnly, true, "wide"}, {DcsPersonName(), false, "default"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.pn.IsValid(), c.valid) << c.label;

}

TEST(DcsPersonName, CopyAndCompare) {
    DcsPersonName a("Doe^John"), b(a), c("Doe^Jane");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c);
    c = a;
    EXPECT_TRUE(c == a);
    c.FreeMemory();
    EXPECT_FALSE(c.IsValid());
    EXPECT_TRUE(a.IsValid());
}
