#include "core/DcsDate.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/time.h>

#include "core/DcsTextInternal.h"

namespace ZORVA {

namespace {

template <typename C>
inline bool IsDigit(C c) { return c >= C('0') && c <= C('9'); }

// Decimal value of the first n characters (as strtol/wcstoul would read them).
uint32_t ParseN(const char* p, uint32_t n) {
    char buf[16];
    if (n > 15) n = 15;
    std::memcpy(buf, p, n);
    buf[n] = 0;
    return static_cast<uint32_t>(TextToLong(buf));
}

uint32_t ParseN(const wchar_t* p, uint32_t n) {
    wchar_t buf[16];
    if (n > 15) n = 15;
    std::memcpy(buf, p, n * sizeof(wchar_t));
    buf[n] = 0;
    return static_cast<uint32_t>(TextToULong(buf));
}

template <typename C>
bool CheckMonth(const C* p) {
    if (p[0] == C('0')) return p[1] >= C('1') && p[1] <= C('9');
    if (p[0] == C('1')) return p[1] >= C('0') && p[1] <= C('2');
    return false;
}

template <typename C>
bool CheckDay(const C* p) {
    if (p[0] == C('0')) return p[1] >= C('1') && p[1] <= C('9');
    if (p[0] == C('1') || p[0] == C('2')) return IsDigit(p[1]);
    if (p[0] == C('3')) return p[1] == C('0') || p[1] == C('1');
    return false;
}

template <typename C>
bool CheckYMD(const C* p) {
    return IsDigit(p[0]) && IsDigit(p[1]) && IsDigit(p[2]) && IsDigit(p[3]) && CheckMonth(p + 4) &&
           CheckDay(p + 6);
}

template <typename C>
bool CheckTime(const C* p, uint32_t n) {
    if (!(n == 2 || n == 4 || n == 6 || (n >= 8 && n <= 13))) return false;
    if (!(p[0] >= C('0') && p[0] <= C('2') && IsDigit(p[1]))) return false;
    if (p[0] == C('2') && p[1] > C('3')) return false;
    if (n >= 4 && !(p[2] >= C('0') && p[2] <= C('5') && IsDigit(p[3]))) return false;
    if (n >= 6) {
        const bool b = (p[4] >= C('0') && p[4] <= C('5') && IsDigit(p[5])) || (p[4] == C('6') && p[5] == C('0'));
        if (!b) return false;
    }
    if (n >= 8) {
        if (p[6] != C('.')) return false;
        for (uint32_t i = 7; i < n; ++i)
            if (!IsDigit(p[i])) return false;
    }
    return true;
}

template <typename C>
bool CheckPartialDate(const C* p, uint32_t n) {
    if (n < 4) return false;
    if (!(IsDigit(p[0]) && IsDigit(p[1]) && IsDigit(p[2]) && IsDigit(p[3]))) return false;
    if (n == 4) return true;
    if (n == 5) return false;
    if (!CheckMonth(p + 4)) return false;
    if (n == 6) return true;
    if (n == 7) return false;
    return CheckDay(p + 6);
}

template <typename C>
bool SplitTime(const C* p, uint32_t n, uint32_t& h, uint32_t& m, uint32_t& s, uint32_t& f) {
    if (!p || n == 0 || n > 13) return false;
    h = m = s = f = 0;
    if (n == 1) return true;
    h = ParseN(p, 2);
    if (n > 3) m = ParseN(p + 2, 2);
    if (n > 5) s = ParseN(p + 4, 2);
    if (n <= 6) return true;
    C digits[7];
    uint32_t k = 0;
    for (uint32_t i = 7; i < n && k < 6; ++i) digits[k++] = p[i];
    while (k < 6) digits[k++] = C('0');
    digits[6] = 0;
    f = ParseN(digits, 6);
    return true;
}

// Position of the first '-' in the value's text (either form), or -1.
int64_t FirstDash(const DcsString& s) {
    uint32_t idx = 0;
    if (s.IsNarrowString()) return s.Find(0, idx, '-') ? int64_t(idx) : -1;
    if (s.IsWideString()) return s.Find(0, idx, L'-') ? int64_t(idx) : -1;
    return -1;
}

bool FormatDate(uint32_t y, uint32_t m, uint32_t d, char out[9]) {
    if (y == 0) return false;
    // A component wider than its field pushes the later digits out.
    char big[40];
    size_t n;
    if (m == 0) {
        std::snprintf(big, sizeof(big), "%04u", y);
        n = 4;
    } else if (d == 0) {
        std::snprintf(big, sizeof(big), "%04u%02u", y, m);
        n = 6;
    } else {
        std::snprintf(big, sizeof(big), "%04u%02u%02u", y, m, d);
        n = 8;
    }
    std::memcpy(out, big, n);
    out[n] = 0;
    return true;
}

bool TimeInRange(uint32_t h, uint32_t m, uint32_t s, uint32_t f) {
    return h <= 23 && m <= 59 && s <= 60 && f <= 999999;
}

void FormatTime(uint32_t h, uint32_t m, uint32_t s, uint32_t f, char out[14]) {
    char big[64];
    std::snprintf(big, sizeof(big), "%02u%02u%02u.%06u", h, m, s, f);
    std::memcpy(out, big, 14);
    out[13] = 0;
}

bool LocalNow(struct tm& t, long& usec) {
    struct timeval tv;
    if (gettimeofday(&tv, nullptr) != 0) return false;
    time_t secs = tv.tv_sec;
    if (!localtime_r(&secs, &t)) return false;
    usec = tv.tv_usec;
    return true;
}

// Splits a date part of the text into year, month and day.
template <typename C>
void SplitDate(const C* p, uint32_t n, uint32_t& y, uint32_t& m, uint32_t& d) {
    y = ParseN(p, 4);
    if (n > 5) m = ParseN(p + 4, 2);
    if (n >= 8) d = ParseN(p + 6, 2);
}

}  // namespace

// ---------------------------------------------------------------- free helpers

bool FormatDateText(uint32_t nYear, uint32_t nMonth, uint32_t nDay, char* pBuffer, uint32_t nSize) {
    if (!pBuffer || nSize != 9) return false;
    return FormatDate(nYear, nMonth, nDay, pBuffer);
}

bool FormatTimeText(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nFraction, char* pBuffer,
                    uint32_t nSize) {
    if (!pBuffer || nSize != 14 || !TimeInRange(nHour, nMinute, nSecond, nFraction)) return false;
    FormatTime(nHour, nMinute, nSecond, nFraction, pBuffer);
    return true;
}

bool IsValidDateText(const char* p, uint32_t n) { return p && n == 8 && CheckYMD(p); }
bool IsValidDateText(const wchar_t* p, uint32_t n) { return p && n == 8 && CheckYMD(p); }
bool IsValidTimeText(const char* p, uint32_t n) { return p && CheckTime(p, n); }
bool IsValidTimeText(const wchar_t* p, uint32_t n) { return p && CheckTime(p, n); }
bool IsValidPartialDateText(const char* p, uint32_t n) { return p && CheckPartialDate(p, n); }
bool IsValidPartialDateText(const wchar_t* p, uint32_t n) { return p && CheckPartialDate(p, n); }
bool SplitTimeText(const char* p, uint32_t n, uint32_t& h, uint32_t& m, uint32_t& s, uint32_t& f) {
    return SplitTime(p, n, h, m, s, f);
}
bool SplitTimeText(const wchar_t* p, uint32_t n, uint32_t& h, uint32_t& m, uint32_t& s, uint32_t& f) {
    return SplitTime(p, n, h, m, s, f);
}

// ---------------------------------------------------------------- DcsDate

DcsDate::DcsDate(uint32_t nYear, uint32_t nMonth, uint32_t nDay) : DcsString() { Set(nYear, nMonth, nDay); }

bool DcsDate::Set(uint32_t nYear, uint32_t nMonth, uint32_t nDay) {
    if (!m_pImpl) return false;
    FreeMemory();
    char buf[9];
    if (!FormatDate(nYear, nMonth, nDay, buf)) return false;
    DcsString::operator=(buf);
    return IsNarrowString();
}

bool DcsDate::Get(uint32_t& nYear, uint32_t& nMonth, uint32_t& nDay) const {
    if (!m_pImpl) return false;
    if (FirstDash(*this) >= 0) return false;
    nYear = nMonth = nDay = 0;
    const uint32_t n = GetLength();
    if (n < 4) return false;
    if (IsNarrowString()) SplitDate(DcsString::Get(), n, nYear, nMonth, nDay);
    else if (IsWideString()) SplitDate(GetWide(), n, nYear, nMonth, nDay);
    else return false;
    return nYear != 0;
}

bool DcsDate::GetStart(uint32_t& nYear, uint32_t& nMonth, uint32_t& nDay) const {
    const int64_t k = FirstDash(*this);
    if (k < 0) return false;
    nYear = nMonth = nDay = 0;
    if (k < 4) return false;
    if (IsNarrowString()) SplitDate(DcsString::Get(), uint32_t(k), nYear, nMonth, nDay);
    else SplitDate(GetWide(), uint32_t(k), nYear, nMonth, nDay);
    return true;
}

bool DcsDate::GetEnd(uint32_t& nYear, uint32_t& nMonth, uint32_t& nDay) const {
    const int64_t k = FirstDash(*this);
    if (k < 0) return false;
    nYear = nMonth = nDay = 0;
    const uint32_t n = GetLength() - uint32_t(k) - 1;
    if (n < 4) return false;
    if (IsNarrowString()) SplitDate(DcsString::Get() + k + 1, n, nYear, nMonth, nDay);
    else SplitDate(GetWide() + k + 1, n, nYear, nMonth, nDay);
    return true;
}

bool DcsDate::SetStart(uint32_t nYear, uint32_t nMonth, uint32_t nDay) {
    if (!m_pImpl) return false;
    const std::string text = DcsString::Get();
    std::string kept = "-";
    const size_t k = text.find('-');
    if (k != std::string::npos && k + 1 != text.size()) kept = text.substr(k);
    FreeMemory();
    char buf[9];
    if (!FormatDate(nYear, nMonth, nDay, buf)) return false;
    const size_t nStart = std::strlen(buf);
    if (kept == "-" || kept.size() == nStart + 1) {
        DcsString::operator=((std::string(buf) + kept).c_str());
        return true;
    }
    DcsString::operator=(buf);
    return false;
}

bool DcsDate::SetEnd(uint32_t nYear, uint32_t nMonth, uint32_t nDay) {
    if (!m_pImpl) return false;
    char buf[9];
    if (!FormatDate(nYear, nMonth, nDay, buf)) return false;
    const std::string text = DcsString::Get();
    std::string kept = "-";
    const size_t k = text.find('-');
    if (k != std::string::npos && k != 0) kept = text.substr(0, k + 1);
    const bool bOpenEnd = k != std::string::npos && k + 1 == text.size();
    if (kept == "-" || bOpenEnd || kept.size() == std::strlen(buf) + 1) {
        DcsString::operator=((kept + buf).c_str());
        return true;
    }
    FreeMemory();
    return false;
}

bool DcsDate::SetToday() {
    struct tm t;
    long usec = 0;
    if (!LocalNow(t, usec)) return false;
    return Set(uint32_t(t.tm_year + 1900), uint32_t(t.tm_mon + 1), uint32_t(t.tm_mday));
}

DcsDate DcsDate::Today() {
    DcsDate d;
    d.SetToday();
    return d;
}

bool DcsDate::IsValid() const {
    if (!m_pImpl || IsWideString()) return false;
    if (!IsNarrowString() || GetLength() == 0) return true;
    const char* p = DcsString::Get();
    const uint32_t n = GetLength();
    switch (n) {
        case 8:
            return CheckYMD(p);
        case 9:
        case 10: {
            const void* q = std::memchr(p, '-', n);
            if (!q) return false;
            const size_t k = static_cast<const char*>(q) - p;
            if (k == 0) return CheckYMD(p + 1);
            if (k == 8) return CheckYMD(p);
            return false;
        }
        case 17:
        case 18: {
            const void* q = std::memchr(p, '-', n);
            if (!q || static_cast<const char*>(q) - p != 8) return false;
            return CheckYMD(p) && CheckYMD(p + 9);
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------- DcsTime

DcsTime::DcsTime(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction) : DcsString() {
    Set(nHour, nMinute, nSecond, nSecondFraction);
}

bool DcsTime::Set(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction) {
    if (!m_pImpl || !TimeInRange(nHour, nMinute, nSecond, nSecondFraction)) return false;
    char buf[14];
    FormatTime(nHour, nMinute, nSecond, nSecondFraction, buf);
    DcsString::operator=(buf);
    return IsNarrowString();
}

bool DcsTime::Get(uint32_t& nHour, uint32_t& nMinute, uint32_t& nSecond, uint32_t& nSecondFraction) const {
    if (!m_pImpl) return false;
    if (IsNarrowString()) return SplitTime(DcsString::Get(), GetLength(), nHour, nMinute, nSecond, nSecondFraction);
    if (IsWideString()) return SplitTime(GetWide(), GetLength(), nHour, nMinute, nSecond, nSecondFraction);
    return false;
}

bool DcsTime::GetStart(uint32_t& nHour, uint32_t& nMinute, uint32_t& nSecond, uint32_t& nSecondFraction) const {
    if (!IsNarrowString()) return false;
    const int64_t k = FirstDash(*this);
    if (k <= 0) return false;
    return SplitTime(DcsString::Get(), uint32_t(k), nHour, nMinute, nSecond, nSecondFraction);
}

bool DcsTime::GetEnd(uint32_t& nHour, uint32_t& nMinute, uint32_t& nSecond, uint32_t& nSecondFraction) const {
    if (!IsNarrowString()) return false;
    const int64_t k = FirstDash(*this);
    if (k < 0 || uint32_t(k) + 1 == GetLength()) return false;
    return SplitTime(DcsString::Get() + k + 1, GetLength() - uint32_t(k) - 1, nHour, nMinute, nSecond,
                     nSecondFraction);
}

bool DcsTime::SetStart(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction) {
    if (!m_pImpl || !TimeInRange(nHour, nMinute, nSecond, nSecondFraction)) return false;
    char buf[14];
    FormatTime(nHour, nMinute, nSecond, nSecondFraction, buf);
    const std::string text = DcsString::Get();
    std::string rest = "-";
    const size_t k = text.find('-');
    if (k != std::string::npos && k + 1 != text.size()) {
        rest = text.substr(k);
        if (rest.size() != 14) return false;
    }
    DcsString::operator=((std::string(buf) + rest).c_str());
    return true;
}

bool DcsTime::SetEnd(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction) {
    if (!m_pImpl || !TimeInRange(nHour, nMinute, nSecond, nSecondFraction)) return false;
    char buf[14];
    FormatTime(nHour, nMinute, nSecond, nSecondFraction, buf);
    const std::string text = DcsString::Get();
    std::string start = "-";
    const size_t k = text.find('-');
    if (k != std::string::npos && k != 0) {
        start = text.substr(0, k + 1);
        if (start.size() != 14) return false;
    }
    DcsString::operator=((start + buf).c_str());
    return true;
}

bool DcsTime::SetNow() {
    struct tm t;
    long usec = 0;
    if (!LocalNow(t, usec)) return false;
    return Set(uint32_t(t.tm_hour), uint32_t(t.tm_min), uint32_t(t.tm_sec), uint32_t(usec));
}

DcsTime DcsTime::Now() {
    DcsTime t;
    t.SetNow();
    return t;
}

bool DcsTime::IsRange() const { return FirstDash(*this) >= 0; }
bool DcsTime::IsOpenStartRange() const { return FirstDash(*this) == 0; }
bool DcsTime::IsOpenEndRange() const {
    const int64_t k = FirstDash(*this);
    return k >= 0 && uint32_t(k) + 1 == GetLength();
}
bool DcsTime::IsClosedRange() const {
    const int64_t k = FirstDash(*this);
    return k > 0 && uint32_t(k) + 1 != GetLength();
}

namespace {
bool StartsWithDash(const DcsString& s) {
    char c = 0;
    wchar_t w = 0;
    return (s.Get(c, 0) && c == '-') || (s.Get(w, 0) && w == L'-');
}
bool LongerThan(const DcsString& s, uint32_t n) {
    if (!s.IsNarrowString() && !s.IsWideString()) return false;
    return s.GetLength() > n + (StartsWithDash(s) ? 1u : 0u);
}
}  // namespace

bool DcsTime::HasHours() const { return LongerThan(*this, 1); }
bool DcsTime::HasMinutes() const { return LongerThan(*this, 3); }
bool DcsTime::HasSeconds() const { return LongerThan(*this, 5); }
bool DcsTime::HasFraction() const { return LongerThan(*this, 7); }

bool DcsTime::IsValid() const {
    if (!m_pImpl || IsWideString()) return false;
    if (!IsNarrowString() || GetLength() == 0) return true;
    const char* p = DcsString::Get();
    const uint32_t n = GetLength();
    const void* q = std::memchr(p, '-', n);
    auto partToSpace = [&](uint32_t from) {
        uint32_t e = from;
        while (e < n && p[e] != ' ') ++e;
        return e - from;
    };
    if (!q) {
        if (n > 14) return false;
        return CheckTime(p, partToSpace(0));
    }
    const uint32_t k = uint32_t(static_cast<const char*>(q) - p);
    if (k == 0) return CheckTime(p + 1, partToSpace(1));
    if (k <= 13 && (n == k + 1 || n == k + 2)) return CheckTime(p, k);
    if (n > 28) return false;
    const uint32_t nEnd = partToSpace(k + 1);
    return nEnd == k && CheckTime(p, k) && CheckTime(p + k + 1, nEnd);
}

}  // namespace ZORVA
