#include "core/DcsUniqueIdentifier.h"

#include <cstdio>
#include <string>

#include "core/DcsGUID.h"

namespace ZORVA {

namespace {
// Drops the leading zeros of each '.'-separated component ("000" -> "0").
std::string StripComponentZeros(const char* p) {
    std::string out;
    std::string comp;
    auto flush = [&] {
        size_t i = 0;
        while (i + 1 < comp.size() && comp[i] == '0') ++i;
        out += comp.substr(i);
        comp.clear();
    };
    for (; *p; ++p) {
        if (*p == '.') {
            flush();
            out += '.';
        } else {
            comp += *p;
        }
    }
    flush();
    return out;
}

template <typename C>
bool UIDChars(const C* p, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (!((p[i] >= C('0') && p[i] <= C('9')) || p[i] == C('.'))) return false;
    return true;
}
}  // namespace

void DcsUniqueIdentifier::SetGUID() {
    const DcsString dec = DcsGUID::GenerateAsDecimalString();
    DcsString::operator=(StripComponentZeros(dec.Get()).c_str());
}

DcsUniqueIdentifier DcsUniqueIdentifier::CreateGUID() {
    DcsUniqueIdentifier uid;
    uid.SetGUID();
    return uid;
}

bool DcsUniqueIdentifier::PadWithSpaces(uint32_t) { return false; }

bool DcsUniqueIdentifier::IsValid() const {
    if (!m_pImpl) return false;
    if (IsNarrowString()) return GetLength() <= 64 && UIDChars(Get(), GetLength());
    if (IsWideString()) return GetLength() <= 16 && UIDChars(GetWide(), GetLength());
    return true;
}

bool DcsAge::SetAge(uint16_t nValue, char cUnit) {
    if (!m_pImpl) return false;
    FreeMemory();
    if (nValue >= 1000) return false;
    char buf[8];
    std::snprintf(buf, sizeof(buf), "%03u%c", unsigned(nValue), cUnit);
    DcsString::operator=(buf);
    return true;
}

bool DcsAge::SetDays(uint16_t nValue) { return SetAge(nValue, 'D'); }
bool DcsAge::SetMonths(uint16_t nValue) { return SetAge(nValue, 'M'); }
bool DcsAge::SetYears(uint16_t nValue) { return SetAge(nValue, 'Y'); }

bool DcsAge::IsValid() const {
    if (!m_pImpl || !IsNarrowString() || GetLength() != 4) return false;
    const char* p = Get();
    for (int i = 0; i < 3; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return p[3] == 'D' || p[3] == 'M' || p[3] == 'Y';
}

}  // namespace ZORVA
