#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/ErrorLog.h"

using namespace ZORVA;

namespace {
struct HookCall {
    int type;
    std::string text;
    int errorsAtCall;
};
std::vector<HookCall> g_calls;
const ErrorLog* g_watched = nullptr;

void Hook(Redirect::REDIRECT_LOG_TYPE type, const char* text) {
    g_calls.push_back({int(type), text ? text : "(null)", g_watched ? g_watched->NumErrors() : -1});
}

class HookGuard {
public:
    HookGuard() {
        g_calls.clear();
        ErrorLog::SetErrorLogRedirect(Hook);
    }
    ~HookGuard() {
        ErrorLog::SetErrorLogRedirect(nullptr);
        g_watched = nullptr;
    }
};
}  // namespace

TEST(ErrorLog, LineFormats) {
    struct Case {
        bool error;
        int kind;  // 0 message only, 1 VR and tag, 2 item
        std::vector<Tag> path;
        const char* line;
    } cases[] = {
        {true, 0, {}, "Error: M"},
        {false, 0, {}, "Warning: M"},
        {true, 0, {Tag(0x0040, 0xA730)}, "Error: M [Path: SQ (0040, A730)]"},
        {true, 1, {}, "Error: M [UI (0020, 000E)]"},
        {false, 2, {}, "Warning: M [UI (0020, 000E)]"},
        {true, 1, {Tag(0x0040, 0xA730), Tag(0x0008, 0x1115)},
         "Error: M [Path: SQ (0040, A730) -> SQ (0008, 1115) -> UI (0020, 000E)]"},
        {false, 0, {Tag(0x0040, 0xA730), Tag(0x0008, 0x1115)},
         "Warning: M [Path: SQ (0040, A730) -> SQ (0008, 1115)]"},
    };
    for (const Case& c : cases) {
        ErrorLog log;
        for (const Tag& t : c.path) EXPECT_TRUE(log.PushPath(t));
        bool ok = false;
        if (c.kind == 0) {
            ok = c.error ? log.AddError(DcsString("M")) : log.AddWarning(DcsString("M"));
        } else if (c.kind == 1) {
            ok = c.error ? log.AddError(DcsString("UI"), Tag(0x0020, 0x000E), DcsString("M"))
                         : log.AddWarning(DcsString("UI"), 0x0020, 0x000E, DcsString("M"));
        } else {
            ErrorLog::LogItem item;
            item.SetTag(DcsString("UI"), 0x0020, 0x000E);
            item.SetMessage(DcsString("M"));
            ok = c.error ? log.AddError(item) : log.AddWarning(item);
        }
        ASSERT_TRUE(ok) << c.line;
        const DcsString line = c.error ? log.GetError(0) : log.GetWarning(0);
        EXPECT_TRUE(line == c.line) << "got '" << line.Get() << "'";
        EXPECT_EQ(log.NumErrors() + log.NumWarnings(), 1);
    }
}

TEST(ErrorLog, WideLog) {
    ErrorLog log;
    EXPECT_TRUE(log.AddError(DcsString(L"M")));
    EXPECT_TRUE(log.GetError(0) == L"Error: M");
    EXPECT_FALSE(log.AddError(DcsString("narrow")));
    EXPECT_TRUE(log.PushPath(0x0040, 0xA730));
    EXPECT_TRUE(log.AddError(DcsString(L"UI"), Tag(0x0020, 0x000E), DcsString(L"W")));
    EXPECT_TRUE(log.GetError(1) == L"Error: W [Path: SQ (0040, A730) -> UI (0020, 000E)]")
        << ErrorLog::LineAsUTF8(log.GetError(1));
    EXPECT_FALSE(log.AddError(DcsString("UI"), Tag(0x0020, 0x000E), DcsString("N")));  // 8-bit tag text
    EXPECT_EQ(log.NumErrors(), 2);

    ErrorLog narrow;
    EXPECT_TRUE(narrow.AddWarning(DcsString("a")));
    EXPECT_FALSE(narrow.AddWarning(DcsString(L"b")));
    EXPECT_FALSE(narrow.AddWarning(DcsString()));  // counts as wide

    ErrorLog none;
    EXPECT_TRUE(none.AddError(DcsString()));  // message without text starts a wide log
    EXPECT_TRUE(none.GetError(0).IsWideString());
    EXPECT_FALSE(none.AddError(DcsString("x")));
}

TEST(ErrorLog, ItemRules) {
    ErrorLog::LogItem item;
    DcsString text;
    EXPECT_FALSE(item.GetTagText(text));  // no tag yet
    item.SetMessage(DcsString("M"));
    ErrorLog log;
    EXPECT_FALSE(log.AddError(item));

    item.SetTag(DcsString("UIX"), Tag(0x0020, 0x000E));
    EXPECT_TRUE(item.GetTagText(text));
    EXPECT_TRUE(text == "-- (0020, 000E)");

    ErrorLog::LogItem noMessage;
    noMessage.SetTag(DcsString("UI"), 1, 2);
    EXPECT_FALSE(log.AddError(noMessage));
    EXPECT_EQ(log.NumErrors(), 0);

    ErrorLog::Error err;
    EXPECT_TRUE(err.IsError());
    EXPECT_FALSE(err.SetAsWarning());
    EXPECT_FALSE(err.IsWarning());
    ErrorLog::Warning warn;
    EXPECT_TRUE(warn.IsWarning());
    EXPECT_FALSE(warn.SetAsError());
    EXPECT_FALSE(warn.IsError());
    ErrorLog::LogItem plain;
    EXPECT_FALSE(plain.IsError());
    EXPECT_FALSE(plain.IsWarning());
    EXPECT_TRUE(plain.SetAsError());
    EXPECT_TRUE(plain.IsError());

    ErrorLog::LogItem copy(item);
    DcsString m;
    EXPECT_TRUE(copy.GetMessage(m));
    EXPECT_TRUE(m == "M");
    copy.FreeMemory();
    EXPECT_FALSE(copy.GetMessage(m));
    EXPECT_FALSE(copy.SetAsError());
    EXPECT_FALSE(log.AddWarning(copy));
}

TEST(ErrorLog, PathStack) {
    ErrorLog log;
    EXPECT_TRUE(log.PopPath().IsEmpty());
    EXPECT_FALSE(log.PopPath().IsNarrowString());
    log.PushPath(Tag(0x0040, 0xA730));
    log.PushPath(Tag(0x0008, 0x1115));
    EXPECT_EQ(log.GetPathDepth(), 2u);
    EXPECT_TRUE(log.PopPath() == "SQ (0008, 1115)");
    EXPECT_EQ(log.GetPathDepth(), 1u);
    log.AddError(DcsString("M"));
    EXPECT_TRUE(log.GetError(0) == "Error: M [Path: SQ (0040, A730)]");
}

TEST(ErrorLog, Redirect) {
    HookGuard guard;
    ErrorLog log;
    g_watched = &log;
    EXPECT_TRUE(ErrorLog::HasRedirect());
    log.AddError(DcsString("E1"));
    log.AddWarning(DcsString("W1"));
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].type, 1);
    EXPECT_EQ(g_calls[0].text, "Error: E1");
    EXPECT_EQ(g_calls[0].errorsAtCall, 0);  // called before the line is stored
    EXPECT_EQ(g_calls[1].type, 0);
    EXPECT_EQ(g_calls[1].text, "Warning: W1");

    log.IgnoreErrorLogRedirect();
    log.AddError(DcsString("E2"));
    EXPECT_EQ(g_calls.size(), 2u);
    log.FreeMemory();
    log.AddError(DcsString("E3"));
    EXPECT_EQ(g_calls.size(), 3u);
    log.IgnoreErrorLogRedirect();
    log.UseErrorLogRedirect();
    log.AddError(DcsString("E4"));
    EXPECT_EQ(g_calls.size(), 4u);
    EXPECT_FALSE(log.AddError(DcsString(L"wide")));  // refused lines are not offered
    EXPECT_EQ(g_calls.size(), 4u);

    ErrorLog wide;
    wide.AddError(DcsString(L"caf\u00e9"));
    ASSERT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(g_calls[4].text, "Error: caf\xC3\xA9");  // wide lines reach the hook as UTF-8

    ErrorLog::SetErrorLogRedirect(nullptr);
    EXPECT_FALSE(ErrorLog::HasRedirect());
}

TEST(ErrorLog, CountsAndText) {
    ErrorLog log;
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_FALSE(log.HasErrors());
    EXPECT_FALSE(log.GetErrorLog().IsNarrowString());
    EXPECT_TRUE(log.GetErrorLog().IsEmpty());

    log.AddError(DcsString("A"));
    log.AddError(DcsString("B"));
    log.AddWarning(DcsString("C"));
    EXPECT_TRUE(log.HasErrors());
    EXPECT_TRUE(log.HasWarnings());
    EXPECT_TRUE(log.GetError(2) == "");
    EXPECT_TRUE(log.GetError(2).IsNarrowString());
    EXPECT_TRUE(log.GetErrorLog() == "Error: A\r\nError: B\r\nWarning: C\r\n");

    std::ostringstream os;
    os << log;
    EXPECT_EQ(os.str(), "Error: A\nError: B\nWarning: C\n");

    ErrorLog wide;
    wide.AddError(DcsString(L"A"));
    wide.AddWarning(DcsString(L"B"));
    EXPECT_TRUE(wide.GetErrorLog() == L"Error: A\r\nWarning: B\r\n");
    std::ostringstream ws;
    ws << wide;
    EXPECT_EQ(ws.str(), "Error: A\nWarning: B\n");
}

TEST(ErrorLog, Arrays) {
    ErrorLog log;
    log.AddError(DcsString("A"));
    log.AddError(DcsString("B"));
    Array1D<DcsString> errors, warnings(3);
    warnings[0] = "keep";
    EXPECT_TRUE(log.GetErrorLog(errors, warnings));
    ASSERT_EQ(errors.GetSize(), 2u);
    EXPECT_TRUE(errors[0] == "Error: A");
    EXPECT_TRUE(errors[1] == "Error: B");
    EXPECT_EQ(warnings.GetSize(), 3u);  // no warnings: untouched
    EXPECT_TRUE(warnings[0] == "keep");

    Array1D<DcsString> sameSize(2);
    sameSize[1] = "old";
    EXPECT_TRUE(log.GetErrorLog(sameSize, warnings));
    EXPECT_TRUE(sameSize[1] == "Error: B");
}

TEST(ErrorLog, CopyAndAssign) {
    ErrorLog log;
    log.PushPath(1, 2);
    log.AddError(DcsString("A"));
    log.IgnoreErrorLogRedirect();
    ErrorLog copy(log);
    log.FreeMemory();
    EXPECT_EQ(copy.NumErrors(), 1);
    EXPECT_EQ(copy.GetPathDepth(), 1u);
    EXPECT_EQ(log.NumErrors(), 0);
    EXPECT_EQ(log.GetPathDepth(), 0u);

    ErrorLog& self = copy;
    copy = self;
    EXPECT_EQ(copy.NumErrors(), 1);
    EXPECT_TRUE(copy.GetError(0) == "Error: A [Path: SQ (0001, 0002)]");

    ErrorLog other;
    other.AddWarning(DcsString("W"));
    other = copy;
    EXPECT_EQ(other.NumWarnings(), 0);
    EXPECT_EQ(other.NumErrors(), 1);

    HookGuard guard;  // the copied ignore flag holds for the copy
    other.AddError(DcsString("B"));
    EXPECT_TRUE(g_calls.empty());
}

TEST(ErrorLog, TextOfALargeLogIsBuiltInOnePass) {
    // 100,000 lines of about 100 characters: appending each line to a copy of the
    // text gathered so far moves hundreds of gigabytes; one pass moves ten megabytes.
    ErrorLog log;
    const std::string strMessage(90, 'x');
    const int nLines = 100000;
    for (int i = 0; i < nLines; ++i) log.AddError(DcsString((std::to_string(i) + strMessage).c_str()));
    const auto start = std::chrono::steady_clock::now();
    const DcsString text = log.GetErrorLog();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 3000);
    const std::string strText = text.Get() ? text.Get() : "";
    ASSERT_EQ(strText.size(), size_t(nLines) * (7 + 2 + 90) + 488890);  // prefix, CR LF, message, digits
    EXPECT_EQ(strText.compare(0, 12, "Error: 0xxxx"), 0);
    EXPECT_EQ(strText.compare(strText.size() - 5, 5, "xxx\r\n"), 0);
}

TEST(ErrorLog, BoundedTailCountsWhatWasDropped) {
    struct Case {
        bool bWide;
        bool bError;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.bWide ? "wide " : "narrow ") + (c.bError ? "errors" : "warnings"));
        ErrorLog log;
        EXPECT_EQ(log.GetMaximumLines(), 0u);
        log.SetMaximumLines(3);
        auto add = [&](int n) {
            const std::string s = std::to_string(n);
            const std::wstring w(s.begin(), s.end());
            const DcsString message = c.bWide ? DcsString(w.c_str()) : DcsString(s.c_str());
            return c.bError ? log.AddError(message) : log.AddWarning(message);
        };
        auto line = [&](uint32_t i) {
            return ErrorLog::LineAsUTF8(c.bError ? log.GetError(i) : log.GetWarning(i));
        };
        auto count = [&] { return c.bError ? log.NumErrors() : log.NumWarnings(); };
        const std::string strKind = c.bError ? "Error: " : "Warning: ";
        const std::string strWhat = c.bError ? " earlier errors were dropped" : " earlier warnings were dropped";
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(add(i));
        EXPECT_EQ(count(), 3);  // up to the bound nothing is dropped
        EXPECT_EQ(line(0), strKind + "1");
        EXPECT_TRUE(add(4));
        ASSERT_EQ(count(), 4);
        EXPECT_EQ(line(0), strKind + "1" + strWhat);
        EXPECT_EQ(line(1), strKind + "2");
        for (int i = 5; i <= 1000; ++i) add(i);
        ASSERT_EQ(count(), 4);
        EXPECT_EQ(line(0), strKind + "997" + strWhat);
        EXPECT_EQ(line(1), strKind + "998");
        EXPECT_EQ(line(3), strKind + "1000");
        EXPECT_EQ(c.bError ? log.NumDroppedErrors() : log.NumDroppedWarnings(), 997u);
        EXPECT_EQ(c.bError ? log.NumDroppedWarnings() : log.NumDroppedErrors(), 0u);
        EXPECT_EQ((c.bError ? log.GetError(0) : log.GetWarning(0)).IsWideString(), c.bWide);

        ErrorLog copy(log);  // the bound and the counts go with a copy
        EXPECT_EQ(copy.GetMaximumLines(), 3u);
        log.FreeMemory();  // clears the counts, keeps the bound
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(log.NumDroppedErrors() + log.NumDroppedWarnings(), 0u);
        for (int i = 1; i <= 5; ++i) add(i);
        EXPECT_EQ(line(0), strKind + "2" + strWhat);
        EXPECT_EQ(count(), 4);
    }

    ErrorLog unbounded;  // the default keeps every line
    for (int i = 0; i < 5000; ++i) unbounded.AddError(DcsString("e"));
    EXPECT_EQ(unbounded.NumErrors(), 5000);
    EXPECT_EQ(unbounded.NumDroppedErrors(), 0u);
}

// Lowering the bound over a log that already holds more lines: the next line keeps
// only the newest lines behind one count line, whether or not lines were dropped before.
TEST(ErrorLog, LoweredBoundKeepsTheNewestLines) {
    struct Case {
        uint32_t nFirstBound;  // 0: unbounded while the first lines come
        int nHeld;
        uint32_t nNewBound;
        std::vector<std::string> expected;  // after one more line, "7"
    };
    const Case cases[] = {
        {0, 5, 1, {"Error: 5 earlier errors were dropped", "Error: 7"}},
        {0, 5, 2, {"Error: 4 earlier errors were dropped", "Error: 5", "Error: 7"}},
        {0, 2, 1, {"Error: 2 earlier errors were dropped", "Error: 7"}},
        {3, 5, 1, {"Error: 5 earlier errors were dropped", "Error: 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first bound " + std::to_string(c.nFirstBound) + ", held " + std::to_string(c.nHeld) +
                     ", new bound " + std::to_string(c.nNewBound));
        ErrorLog log;
        log.SetMaximumLines(c.nFirstBound);
        for (int i = 1; i <= c.nHeld; ++i) log.AddError(DcsString(std::to_string(i).c_str()));
        log.SetMaximumLines(c.nNewBound);
        EXPECT_TRUE(log.AddError(DcsString("7")));
        std::vector<std::string> lines;
        for (int i = 0; i < log.NumErrors(); ++i) lines.push_back(ErrorLog::LineAsUTF8(log.GetError(uint32_t(i))));
        EXPECT_EQ(lines, c.expected);
    }
}
