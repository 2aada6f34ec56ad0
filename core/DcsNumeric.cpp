#include "core/DcsNumeric.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DcsTextInternal.h"

namespace ZORVA {

namespace {

// snprintf in the "C" locale.
int FormatC(char* pBuffer, size_t nSize, const char* format, double d) {
    locale_t old = uselocale(CLocale());
    const int n = std::snprintf(pBuffer, nSize, format, d);
    uselocale(old);
    return n;
}

bool RoundTrips(const char* p, float f) { return strtof_l(p, nullptr, CLocale()) == f; }
bool RoundTrips(const char* p, double d) { return strtod_l(p, nullptr, CLocale()) == d; }

// The DS text of a number in at most 16 characters. Integral values within
// the 32-bit range use "%g", others "%.6e"; when that form does not read back
// as the same number, the most precise text that fits is used instead.
template <typename F>
void DecimalText(F f, char out[17]) {
    const bool bIntegral = std::isfinite(f) && f >= F(-2147483648.0) && f < F(2147483648.0) &&
                           static_cast<F>(static_cast<int32_t>(f)) == f;
    char buf[64];
    FormatC(buf, sizeof(buf), bIntegral ? "%g" : "%.6e", double(f));
    if (!std::isfinite(f) || (std::strlen(buf) <= 16 && RoundTrips(buf, f))) {
        std::strncpy(out, buf, 16);
        out[16] = 0;
        return;
    }
    if (bIntegral) {
        std::snprintf(out, 17, "%ld", static_cast<long>(static_cast<int32_t>(f)));
        return;
    }
    // Shortest text that reads back exactly, when it fits.
    auto r = std::to_chars(buf, buf + 16, f);
    if (r.ec == std::errc()) {
        *r.ptr = 0;
        std::memcpy(out, buf, size_t(r.ptr - buf) + 1);
        return;
    }
    // Otherwise as many significant digits as fit.
    for (int nDigits = 17; nDigits >= 1; --nDigits) {
        char fmt[8];
        std::snprintf(fmt, sizeof(fmt), "%%.%dg", nDigits);
        const int n = FormatC(buf, sizeof(buf), fmt, double(f));
        if (n > 0 && n <= 16) {
            std::memcpy(out, buf, size_t(n) + 1);
            return;
        }
    }
    FormatC(out, 17, "%.6e", double(f));
}

template <typename C>
bool IsSpace(C c) { return c == C(' '); }

template <typename C>
bool CheckDecimal(const C* p, uint32_t n) {
    uint32_t i = 0;
    while (i < n && IsSpace(p[i])) ++i;
    if (i == n) return true;
    uint32_t end = i;
    while (end < n && !IsSpace(p[end])) ++end;
    for (uint32_t k = end; k < n; ++k)
        if (!IsSpace(p[k])) return false;
    bool bExp = false, bDot = false;
    for (uint32_t k = i; k < end; ++k) {
        const C c = p[k];
        if (c >= C('0') && c <= C('9')) continue;
        if (c == C('+') || c == C('-')) {
            if (k == i || p[k - 1] == C('E') || p[k - 1] == C('e')) continue;
            return false;
        }
        if (c == C('E') || c == C('e')) {
            if (bExp) return false;
            bExp = true;
            continue;
        }
        if (c == C('.')) {
            if (bDot) return false;
            bDot = true;
            continue;
        }
        return false;
    }
    return true;
}

template <typename C>
bool CheckInteger(const C* p, uint32_t n) {
    uint32_t i = 0;
    while (i < n && IsSpace(p[i])) ++i;
    if (i == n) return true;
    uint32_t end = i;
    while (end < n && !IsSpace(p[end])) ++end;
    for (uint32_t k = end; k < n; ++k)
        if (!IsSpace(p[k])) return false;
    uint32_t k = i;
    if (p[k] == C('+') || p[k] == C('-')) ++k;
    for (; k < end; ++k)
        if (!(p[k] >= C('0') && p[k] <= C('9'))) return false;
    return true;
}

bool InsertZero(DcsString& s) {
    if (s.GetLength() == 0) return false;
    if (s.IsNarrowString()) {
        const char* p = s.Get();
        const bool bSign = p[0] == '+' || p[0] == '-';
        char prefix[3] = {0, 0, 0};
        if (bSign) {
            prefix[0] = p[0];
            prefix[1] = '0';
        } else {
            prefix[0] = '0';
        }
        DcsString t(prefix);
        if (!t.Append(p + (bSign ? 1 : 0))) return false;
        s = t;
        return true;
    }
    if (s.IsWideString()) {
        const wchar_t* p = s.GetWide();
        const bool bSign = p[0] == L'+' || p[0] == L'-';
        wchar_t prefix[3] = {0, 0, 0};
        if (bSign) {
            prefix[0] = p[0];
            prefix[1] = L'0';
        } else {
            prefix[0] = L'0';
        }
        DcsString t(prefix);
        if (!t.Append(p + (bSign ? 1 : 0))) return false;
        s = t;
        return true;
    }
    return false;
}

bool CopyText(const DcsString& from, DcsString& to) {
    to.FreeMemory();
    if (from.IsNarrowString()) to = from.Get();
    else if (from.IsWideString()) to = from.GetWide();
    return true;
}

}  // namespace

// ---------------------------------------------------------------- DcsDecimal

DcsDecimal::DcsDecimal(float fValue) : DcsString() { *this = fValue; }
DcsDecimal::DcsDecimal(double dValue) : DcsString() { *this = dValue; }
DcsDecimal::DcsDecimal(int32_t nValue) : DcsString() { *this = nValue; }

DcsDecimal& DcsDecimal::operator=(double dValue) {
    char buf[17];
    DecimalText(dValue, buf);
    DcsString::operator=(buf);
    return *this;
}

DcsDecimal& DcsDecimal::operator=(int32_t nValue) {
    char buf[12];
    FormatIntegerString(nValue, buf, sizeof(buf));
    DcsString::operator=(buf);
    return *this;
}

DcsDecimal& DcsDecimal::operator=(float fValue) {
    char buf[17];
    DecimalText(fValue, buf);
    DcsString::operator=(buf);
    return *this;
}

bool DcsDecimal::Get(float& fValue) const {
    double d = 0;
    if (!GetAsDouble(d)) return false;
    fValue = static_cast<float>(d);
    return true;
}

bool DcsDecimal::Get(DcsString& str) const {
    if (!m_pImpl) return false;
    return CopyText(*this, str);
}

bool DcsDecimal::InsertLeadingZero() { return m_pImpl && InsertZero(*this); }

bool DcsDecimal::IsValid() const {
    if (!m_pImpl) return false;
    if (IsNarrowString()) return GetLength() <= 16 && CheckDecimal(Get(), GetLength());
    if (IsWideString()) return GetLength() <= 4 && CheckDecimal(GetWide(), GetLength());
    return true;
}

// ---------------------------------------------------------------- DcsInteger

DcsInteger::DcsInteger(int32_t nValue) : DcsString() { *this = nValue; }
DcsInteger::DcsInteger(uint32_t nValue) : DcsString() { *this = nValue; }

DcsInteger& DcsInteger::operator=(int32_t nValue) {
    char buf[12];
    FormatIntegerString(nValue, buf, sizeof(buf));
    DcsString::operator=(buf);
    return *this;
}

DcsInteger& DcsInteger::operator=(uint32_t nValue) {
    char buf[12];
    FormatIntegerString(nValue, buf, sizeof(buf));
    DcsString::operator=(buf);
    return *this;
}

bool DcsInteger::Get(int32_t& nValue) const { return GetAsInt32(nValue); }
bool DcsInteger::Get(uint32_t& nValue) const { return GetAsUInt32(nValue); }

bool DcsInteger::Get(DcsString& str) const {
    if (!m_pImpl) return false;
    return CopyText(*this, str);
}

bool DcsInteger::InsertLeadingZero() { return m_pImpl && InsertZero(*this); }

bool DcsInteger::IsValid() const {
    if (!m_pImpl) return false;
    if (IsNarrowString()) return CheckInteger(Get(), GetLength());
    if (IsWideString()) return CheckInteger(GetWide(), GetLength());
    return true;
}

// ---------------------------------------------------------------- buffers

namespace {

template <typename T>
bool FormatDecimalInto(T value, char* pBuffer, uint32_t nSize) {
    if (!pBuffer || nSize < 6) return false;
    char buf[17];
    DecimalText(value, buf);
    const size_t n = std::strlen(buf);
    if (n + 1 > nSize) {
        pBuffer[0] = 0;
        return false;
    }
    std::memcpy(pBuffer, buf, n + 1);
    return true;
}

}  // namespace

bool FormatDecimalString(float fValue, char* pBuffer, uint32_t nSize) { return FormatDecimalInto(fValue, pBuffer, nSize); }

bool FormatDecimalString(double dValue, char* pBuffer, uint32_t nSize) { return FormatDecimalInto(dValue, pBuffer, nSize); }

template <typename I>
static bool FormatInt(I nValue, char* pBuffer, uint32_t nSize) {
    if (!pBuffer || nSize == 0) return false;
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof(buf), nValue);
    const size_t n = size_t(r.ptr - buf);
    if (n + 1 > nSize) {
        pBuffer[0] = 0;
        return false;
    }
    std::memcpy(pBuffer, buf, n);
    pBuffer[n] = 0;
    return true;
}

bool FormatIntegerString(int32_t nValue, char* pBuffer, uint32_t nSize) { return FormatInt(nValue, pBuffer, nSize); }
// The bits of an unsigned value are formatted as a signed one (4294967295 gives "-1"):
// an integer string holds a signed 32-bit number, and Get(uint32_t&) gives the same
// bits back.
bool FormatIntegerString(uint32_t nValue, char* pBuffer, uint32_t nSize) {
    return FormatInt(static_cast<int32_t>(nValue), pBuffer, nSize);
}

}  // namespace ZORVA
