#include <gtest/gtest.h>

#include <string>

#include "core/DcsValueTypes.h"

using namespace ZORVA;

TEST(DcsDate, FromComponents) {
    struct Case { uint32_t y, m, d; const char* text; bool ok; } cases[] = {
        {2024, 3, 7, "20240307", true}, {2024, 3, 0, "202403", true}, {2024, 0, 7, "2024", true},
        {0, 3, 7, "", false}, {2024, 123, 1, "20241230", true}, {7, 1, 2, "00070102", true},
    };
    for (const Case& c : cases) {
        DcsDate d(c.y, c.m, c.d);
        EXPECT_TRUE(d == c.text) << d.Get();
        DcsDate e("19990101");
        EXPECT_EQ(e.Set(c.y, c.m, c.d), c.ok);
        EXPECT_TRUE(e == c.text);
    }
    EXPECT_FALSE(DcsDate(0, 3, 7).IsNarrowString());
    char buf[9];
    EXPECT_TRUE(FormatDateText(2024, 3, 7, buf, 9));
    EXPECT_STREQ(buf, "20240307");
    EXPECT_FALSE(FormatDateText(2024, 3, 7, buf, 8));
}

TEST(DcsDate, IsValid) {
    struct Case { const char* text; bool valid; } cases[] = {
        {"20240307", true}, {"20241301", false}, {"20240230", true}, {"2024", false}, {"202403", false},
        {"20240307-", true}, {"-20240307", true}, {"20240307- ", true}, {"20240307-20240401", true},
        {"20240307-20240401 ", true}, {"2024-20240401", false}, {"20240007", false}, {"20240300", false},
        {"20240332", false}, {"20240331", true}, {"00000101", true}, {"2024030-7", false},
        {"20240307-2024040", false}, {"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(DcsDate(c.text).IsValid(), c.valid) << c.text;
    EXPECT_FALSE(DcsDate(L"20240307").IsValid());
    EXPECT_TRUE(DcsDate().IsValid());
}

TEST(DcsDate, Get) {
    struct Case { const char* text; bool ok; uint32_t y, m, d; } cases[] = {
        {"00000101", false, 0, 1, 1}, {"202403", true, 2024, 3, 0}, {"20240307", true, 2024, 3, 7},
        {"2024", true, 2024, 0, 0}, {"202", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t y = 9, m = 9, d = 9;
        EXPECT_EQ(DcsDate(c.text).Get(y, m, d), c.ok) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
        EXPECT_EQ(m, c.m) << c.text;
        EXPECT_EQ(d, c.d) << c.text;
    }
    uint32_t y = 9, m = 9, d = 9;
    EXPECT_FALSE(DcsDate("20240307-").Get(y, m, d));
    EXPECT_EQ(y, 9u);
    EXPECT_TRUE(DcsDate(L"20240307").Get(y, m, d));
    EXPECT_EQ(d, 7u);

    DcsDate range("20231201-202401");
    EXPECT_TRUE(range.GetStart(y, m, d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20231201u);
    EXPECT_TRUE(range.GetEnd(y, m, d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240100u);
    EXPECT_FALSE(DcsDate("-20240101").GetStart(y, m, d));
    EXPECT_FALSE(DcsDate("20240101-").GetEnd(y, m, d));
    y = 5;
    EXPECT_FALSE(DcsDate("20240101").GetStart(y, m, d));
    EXPECT_EQ(y, 5u);
}

TEST(DcsDate, SetStartAndEnd) {
    struct Case { const char* before; bool start; uint32_t y, m, d; bool ok; const char* after; } cases[] = {
        {"20231201-20231231", true, 2024, 1, 1, true, "20240101-20231231"},
        {"20231201-20231231", true, 2024, 1, 0, false, "202401"},
        {"", true, 2024, 1, 1, true, "20240101-"},
        {"20231201-", true, 2024, 1, 1, true, "20240101-"},
        {"20231201", true, 2024, 1, 1, true, "20240101-"},
        {"20231201-20231231", true, 0, 1, 1, false, ""},
        {"20240101-", false, 2024, 1, 31, true, "20240101-20240131"},
        {"-20231231", false, 2024, 1, 31, true, "-20240131"},
        {"20240101", false, 2024, 1, 31, true, "-20240131"},
        {"2024-2025", false, 2024, 1, 31, false, ""},
        {"20240101-20240102", false, 2024, 2, 1, true, "20240101-20240201"},
        {"20240101-", false, 0, 2, 1, false, "20240101-"},
    };
    for (const Case& c : cases) {
        DcsDate d(c.before);
        const bool ok = c.start ? d.SetStart(c.y, c.m, c.d) : d.SetEnd(c.y, c.m, c.d);
        EXPECT_EQ(ok, c.ok) << c.before;
        EXPECT_TRUE(d == c.after) << c.before << " -> " << d.Get();
    }
}

TEST(DcsDate, Today) {
    DcsDate d = DcsDate::Today();
    EXPECT_EQ(d.GetLength(), 8u);
    EXPECT_TRUE(d.IsValid());
}

TEST(DcsTime, FromComponents) {
    EXPECT_TRUE(DcsTime(23, 59, 60, 999999) == "235960.999999");
    EXPECT_TRUE(DcsTime(1, 2, 3, 4) == "010203.000004");
    EXPECT_FALSE(DcsTime(24, 0, 0, 0).IsNarrowString());
    DcsTime t("1030");
    EXPECT_FALSE(t.Set(10, 60, 0, 0));
    EXPECT_TRUE(t == "1030");
    EXPECT_FALSE(t.Set(10, 0, 0, 1000000));
    char buf[14];
    EXPECT_TRUE(FormatTimeText(1, 2, 3, 4, buf, 14));
    EXPECT_STREQ(buf, "010203.000004");
    EXPECT_FALSE(FormatTimeText(1, 2, 3, 4, buf, 13));
}

TEST(DcsTime, IsValid) {
    struct Case { const char* text; bool valid; } cases[] = {
        {"10", true}, {"1030", true}, {"103000", true}, {"103000.1", true}, {"103000.123456", true},
        {"235960", true}, {"1", false}, {"103", false}, {"103000.", false}, {"240000", false},
        {"106000", false}, {"103061", false}, {"103000.1234567", false}, {"1030-", true}, {"1030- ", true},
        {"-1030", true}, {"-103000.5", true}, {"1030-1130", true}, {"1030-113000", false}, {"1030 ", true},
        {"10a0", false}, {"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(DcsTime(c.text).IsValid(), c.valid) << c.text;
    EXPECT_FALSE(DcsTime(L"1030").IsValid());
}

TEST(DcsTime, Get) {
    struct Case { const char* text; bool ok; uint32_t h, m, s, f; } cases[] = {
        {"103000.5", true, 10, 30, 0, 500000}, {"1", true, 0, 0, 0, 0}, {"10", true, 10, 0, 0, 0},
        {"1030", true, 10, 30, 0, 0}, {"103015.", true, 10, 30, 15, 0}, {"103015.000123", true, 10, 30, 15, 123},
        {"103000.1234567", false, 9, 9, 9, 9},
    };
    for (const Case& c : cases) {
        uint32_t h = 9, m = 9, s = 9, f = 9;
        EXPECT_EQ(DcsTime(c.text).Get(h, m, s, f), c.ok) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
        EXPECT_EQ(m, c.m) << c.text;
        EXPECT_EQ(s, c.s) << c.text;
        EXPECT_EQ(f, c.f) << c.text;
    }
    uint32_t h, m, s, f;
    EXPECT_TRUE(DcsTime(L"1130").Get(h, m, s, f));
    EXPECT_EQ(h, 11u);
    EXPECT_TRUE(DcsTime("1030-1130").GetEnd(h, m, s, f));
    EXPECT_EQ(h, 11u);
    EXPECT_TRUE(DcsTime("1030-1130").GetStart(h, m, s, f));
    EXPECT_EQ(h, 10u);
    EXPECT_FALSE(DcsTime("-1130").GetStart(h, m, s, f));
    EXPECT_FALSE(DcsTime("1130-").GetEnd(h, m, s, f));
}

TEST(DcsTime, SetStartAndEnd) {
    struct Case { const char* before; bool start; bool ok; const char* after; } cases[] = {
        {"-235959.000000", true, true, "090000.000000-235959.000000"},
        {"-2359", true, false, "-2359"},
        {"", true, true, "090000.000000-"},
        {"1000-", true, true, "090000.000000-"},
        {"235959.000000-", false, true, "235959.000000-090000.000000"},
        {"1000-", false, false, "1000-"},
        {"1000", false, true, "-090000.000000"},
        {"-1000", false, true, "-090000.000000"},
    };
    for (const Case& c : cases) {
        DcsTime t(c.before);
        const bool ok = c.start ? t.SetStart(9, 0, 0, 0) : t.SetEnd(9, 0, 0, 0);
        EXPECT_EQ(ok, c.ok) << c.before;
        EXPECT_TRUE(t == c.after) << c.before << " -> " << t.Get();
    }
}

TEST(DcsTime, Predicates) {
    struct Case { const char* text; bool range, openStart, openEnd, closed, hours, minutes, seconds, fraction; } cases[] = {
        {"103000", false, false, false, false, true, true, true, false},
        {"-103000", true, true, false, false, true, true, true, false},
        {"1030", false, false, false, false, true, true, false, false},
        {"-10300", true, true, false, false, true, true, false, false},
        {"1030-", true, false, true, false, true, true, false, false},
        {"1030-1130", true, false, false, true, true, true, true, true},
        {"103000.5", false, false, false, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        DcsTime t(c.text);
        EXPECT_EQ(t.IsRange(), c.range) << c.text;
        EXPECT_EQ(t.IsOpenStartRange(), c.openStart) << c.text;
        EXPECT_EQ(t.IsOpenEndRange(), c.openEnd) << c.text;
        EXPECT_EQ(t.IsClosedRange(), c.closed) << c.text;
        EXPECT_EQ(t.HasHours(), c.hours) << c.text;
        EXPECT_EQ(t.HasMinutes(), c.minutes) << c.text;
        EXPECT_EQ(t.HasSeconds(), c.seconds) << c.text;
        EXPECT_EQ(t.HasFraction(), c.fraction) << c.text;
    }
    EXPECT_FALSE(DcsTime().HasHours());
    DcsTime now = DcsTime::Now();
    EXPECT_EQ(now.GetLength(), 13u);
    EXPECT_TRUE(now.IsValid());
}

TEST(DcsDateTime, Parse) {
    struct Case {
        const char* text;
        bool ok;
        const char* composed;  // nullptr: Get(str) fails (invalid or empty)
    } cases[] = {
        {"20240307103000.5+0100", true, "20240307103000.5+0100"},
        {"  2024 ", true, "2024"},
        {"2024", true, "2024"},
        {"20240", false, nullptr},
        {"2024-2025", true, "2024-2025"},
        {"2025-0500", true, "2025-0500"},
        {"2025-2024", false, nullptr},
        {"20240101-20240131", true, "20240101-20240131"},
        {"20240101-202402", false, nullptr},
        {"20240101-", true, "20240101-"},
        {"-20240131", true, "-20240131"},
        {"2024-", true, "2024-"},
        {"20240101+0100-20240131+0200", true, "20240101+0100-20240131+0200"},
        {"20240101+0100-20240131", false, nullptr},
        {"20240101+1500", false, nullptr},
        {"20240101-1200", true, "20240101-1200"},
        {"20240101+0099", true, "20240101+0099"},
        {"2024010110", true, "2024010110"},
        {"202401011", false, nullptr},
        {"20240101+0100-", true, "20240101+0100-"},
        {"-20240131+0200", true, "-20240131+0200"},
        {"20240101-0100-", true, "20240101-0100-"},
        {"20240101+0100+20240131-0200", false, nullptr},
        {"202401-20240131", false, nullptr},
        {"1+2", false, nullptr},
        {"", true, nullptr},
    };
    for (const Case& c : cases) {
        DcsDateTime dt;
        EXPECT_EQ(dt.Set(DcsString(c.text)), c.ok) << c.text;
        DcsString out;
        EXPECT_EQ(dt.Get(out), c.composed != nullptr) << c.text;
        if (c.composed) {
            EXPECT_TRUE(out == c.composed) << c.text << " -> " << out.Get();
        }
    }
}

TEST(DcsDateTime, PartsOfParsedValue) {
    DcsDateTime dt;
    ASSERT_TRUE(dt.Set(DcsString("20240307103000.5+0100")));
    DcsDate d;
    DcsTime t;
    int16_t off = 0;
    EXPECT_TRUE(dt.Get(d, t, off));
    EXPECT_TRUE(d == "20240307");
    EXPECT_TRUE(t == "103000.5");
    EXPECT_EQ(off, 100);

    ASSERT_TRUE(dt.Set(DcsString("2025-0500")));
    EXPECT_TRUE(dt.Get(d, t, off));
    EXPECT_TRUE(d == "2025");
    EXPECT_EQ(off, -500);

    DcsDateTime wide;
    EXPECT_TRUE(wide.Set(DcsString(L"20240101")));
    EXPECT_TRUE(wide.IsEmpty());
    EXPECT_FALSE(wide.IsValid());
}

TEST(DcsDateTime, SettersAndCompose) {
    DcsDateTime dt;
    EXPECT_TRUE(dt.Set(DcsDate("20240307"), DcsTime("1030"), 100));
    EXPECT_TRUE(dt.Get() == "202403071030+0100");
    EXPECT_FALSE(dt.Set(DcsDate("202403"), DcsTime("1030")));
    EXPECT_FALSE(dt.Set(DcsDate("20240307"), DcsTime("1030"), 1500));
    EXPECT_TRUE(dt.Set(DcsDate("20240307"), int16_t(-500)));
    EXPECT_TRUE(dt.Get() == "20240307-0500");
    EXPECT_TRUE(dt.Set(DcsDate("202403")));
    EXPECT_TRUE(dt.Get() == "202403");
    EXPECT_FALSE(dt.Set(DcsDate("2024-03")));
    EXPECT_FALSE(dt.Set(DcsDate()));

    DcsDateTime range;
    EXPECT_TRUE(range.SetRangeStart(DcsDate("20240101"), DcsTime(), 100));
    EXPECT_TRUE(range.Get() == "20240101+0100-");
    EXPECT_TRUE(range.SetRangeEnd(DcsDate("20240131"), DcsTime("12")));
    EXPECT_TRUE(range.Get() == "20240101-2024013112");  // the last call cleared the offset flag

    DcsDateTime a, b;
    a.Set(DcsString("20240101"));
    b.Set(DcsDate("20240101"), int16_t(0));
    EXPECT_TRUE(a == b);  // flags are not compared
    EXPECT_FALSE(a != b);

    DcsDateTime now;
    EXPECT_TRUE(now.SetNow());
    EXPECT_TRUE(now.IsValid());

    DcsDateTime ctor(DcsDate("20240101"), DcsTime("1200"));
    EXPECT_TRUE(ctor.Get() == "202401011200");
    DcsDateTime bad(DcsDate("2024"), DcsTime("1200"));
    EXPECT_TRUE(bad.IsEmpty());
}

TEST(DcsDateTime, SizeLimits) {
    DcsDateTime single;
    // 8 + 13 = 21 bytes with a 5-character offset would be 26: still valid.
    EXPECT_TRUE(single.Set(DcsDate("20240101"), DcsTime("120000.123456")));
    EXPECT_TRUE(single.IsValid());
    DcsDateTime range;
    EXPECT_TRUE(range.Set(DcsString("20240101120000.123456-20240102120000.123456")));
    EXPECT_TRUE(range.IsValid());
}
