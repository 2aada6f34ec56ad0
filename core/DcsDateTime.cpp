#include "core/DcsDateTime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DcsTextInternal.h"

namespace ZORVA {

class DcsDateTime::ImplDcsDateTime {
public:
    DcsDate m_startDate;
    DcsTime m_startTime;
    int16_t m_nStartOffset = 0;
    DcsDate m_endDate;
    DcsTime m_endTime;
    int16_t m_nEndOffset = 0;
    bool m_bRange = false;
    bool m_bOffset = false;

    void Clear() {
        m_startDate.FreeMemory();
        m_startTime.FreeMemory();
        m_endDate.FreeMemory();
        m_endTime.FreeMemory();
        m_nStartOffset = m_nEndOffset = 0;
        m_bRange = m_bOffset = false;
    }
};

namespace {

inline bool HasText(const DcsString& s) { return s.IsNarrowString() || s.IsWideString(); }
inline bool OffsetInRange(int32_t n) { return n >= -1200 && n <= 1400; }

bool PartialDateOK(const DcsString& d) {
    if (d.IsNarrowString()) return IsValidPartialDateText(d.Get(), d.GetLength());
    if (d.IsWideString()) return IsValidPartialDateText(d.GetWide(), d.GetLength());
    return false;
}

bool HasDash(const DcsString& s) { return s.Contains('-') || s.Contains(L'-'); }

// Checks one side and stores it.
bool SetSide(DcsDateTime::ImplDcsDateTime* p, bool bEnd, const DcsDate& date, const DcsTime& time,
             int16_t nOffset) {
    if (p->m_bOffset && !OffsetInRange(nOffset)) return false;
    if (!HasText(date) || HasDash(date) || !PartialDateOK(date)) return false;
    if (HasText(time)) {
        if (HasDash(time)) return false;
        if (date.GetLength() != 8) return false;
        if (date.IsWideString() != time.IsWideString()) return false;
        if (!time.IsValid()) return false;
    }
    const DcsDate& other = bEnd ? p->m_startDate : p->m_endDate;
    if (HasText(other) && other.IsWideString() != date.IsWideString()) return false;
    if (bEnd) {
        p->m_endDate = date;
        p->m_endTime = time;
        p->m_nEndOffset = nOffset;
    } else {
        p->m_startDate = date;
        p->m_startTime = time;
        p->m_nStartOffset = nOffset;
    }
    return true;
}

bool SideValid(const DcsDate& date, const DcsTime& time, int16_t nOffset, bool bOffset) {
    if (!PartialDateOK(date)) return false;
    if (!time.IsValid()) return false;
    if (bOffset && !OffsetInRange(nOffset)) return false;
    return true;
}

// One parsed side of DT text.
struct Part {
    std::string date;
    std::string time;
    int32_t nOffset = 0;
};

// Reads the part T[a, a+n) (date of min(n, 8) characters, time of the rest),
// followed by a five-character offset when bOffset.
bool ReadPart(const std::string& T, size_t a, size_t n, bool bOffset, Part& out) {
    const size_t d = n < 8 ? n : 8;
    const size_t t = n > 8 ? n - 8 : 0;
    if (d >= 9 || t >= 14) return false;
    if (a + n + (bOffset ? 5 : 0) > T.size()) return false;
    out.date = T.substr(a, d);
    if (!IsValidPartialDateText(out.date.c_str(), uint32_t(d))) return false;
    out.time.clear();
    if (t > 0) {
        if (d != 8 || t < 2) return false;
        out.time = T.substr(a + 8, t);
        if (!DcsTime(out.time.c_str()).IsValid()) return false;
    }
    out.nOffset = 0;
    if (bOffset) {
        const std::string o = T.substr(a + n, 5);
        if (!(o[0] == '+' || o[0] == '-' || (o[0] >= '0' && o[0] <= '9'))) return false;
        for (int i = 1; i < 5; ++i)
            if (!(o[i] >= '0' && o[i] <= '9')) return false;
        out.nOffset = int32_t(TextToLong(o.c_str()));
    }
    return true;
}

bool SameShape(const Part& a, const Part& b) {
    return a.date.size() == b.date.size() && a.time.size() == b.time.size();
}

void FormatOffset(std::string& s, int16_t n) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%+.4d", int(n));
    s += buf;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

DcsDateTime::DcsDateTime() = default;

DcsDateTime::DcsDateTime(const DcsDate& dcsDate, const DcsTime& dcsTime) : DcsDateTime() {
    if (!SetSide(m_pImpl.Get(), false, dcsDate, dcsTime, 0)) m_pImpl->Clear();
}

DcsDateTime::DcsDateTime(const DcsDateTime& dt) = default;

DcsDateTime& DcsDateTime::operator=(const DcsDateTime& dt) {
    if (this != &dt) *m_pImpl = *dt.m_pImpl;
    return *this;
}

DcsDateTime::~DcsDateTime() = default;

bool DcsDateTime::operator==(const DcsDateTime& dt) const {
    const ImplDcsDateTime& a = *m_pImpl;
    const ImplDcsDateTime& b = *dt.m_pImpl;
    return a.m_startDate == b.m_startDate && a.m_startTime == b.m_startTime && a.m_endDate == b.m_endDate &&
           a.m_endTime == b.m_endTime && a.m_nStartOffset == b.m_nStartOffset && a.m_nEndOffset == b.m_nEndOffset;
}

bool DcsDateTime::operator!=(const DcsDateTime& dt) const {
    return !(*this == dt);
}

void DcsDateTime::FreeMemory() {
    m_pImpl->Clear();
}

bool DcsDateTime::IsEmpty() const {
    return m_pImpl->m_startDate.GetLength() == 0 && m_pImpl->m_startTime.GetLength() == 0 &&
           m_pImpl->m_endDate.GetLength() == 0 && m_pImpl->m_endTime.GetLength() == 0;
}

// ---------------------------------------------------------------- setters

bool DcsDateTime::Set(const DcsDate& dcsdate, const DcsTime& dcsTime, int16_t nOffset) {
    m_pImpl->Clear();
    m_pImpl->m_bOffset = true;
    return SetSide(m_pImpl.Get(), false, dcsdate, dcsTime, nOffset);
}

bool DcsDateTime::Set(const DcsDate& dcsdate, const DcsTime& dcsTime) {
    m_pImpl->Clear();
    return SetSide(m_pImpl.Get(), false, dcsdate, dcsTime, 0);
}

bool DcsDateTime::Set(const DcsDate& dcsdate, int16_t nOffset) {
    m_pImpl->Clear();
    m_pImpl->m_bOffset = true;
    return SetSide(m_pImpl.Get(), false, dcsdate, DcsTime(), nOffset);
}

bool DcsDateTime::Set(const DcsDate& dcsdate) {
    m_pImpl->Clear();
    return SetSide(m_pImpl.Get(), false, dcsdate, DcsTime(), 0);
}

bool DcsDateTime::SetRangeStart(const DcsDate& d, const DcsTime& t, int16_t nOffset) {
    m_pImpl->m_bRange = true;
    m_pImpl->m_bOffset = true;
    return SetSide(m_pImpl.Get(), false, d, t, nOffset);
}

bool DcsDateTime::SetRangeStart(const DcsDate& d, const DcsTime& t) {
    m_pImpl->m_bRange = true;
    m_pImpl->m_bOffset = false;
    return SetSide(m_pImpl.Get(), false, d, t, m_pImpl->m_nStartOffset);
}

bool DcsDateTime::SetRangeEnd(const DcsDate& d, const DcsTime& t, int16_t nOffset) {
    m_pImpl->m_bRange = true;
    m_pImpl->m_bOffset = true;
    return SetSide(m_pImpl.Get(), true, d, t, nOffset);
}

bool DcsDateTime::SetRangeEnd(const DcsDate& d, const DcsTime& t) {
    m_pImpl->m_bRange = true;
    m_pImpl->m_bOffset = false;
    return SetSide(m_pImpl.Get(), true, d, t, m_pImpl->m_nEndOffset);
}

bool DcsDateTime::SetNow() {
    DcsDate d;
    DcsTime t;
    if (!d.SetToday() || !t.SetNow()) {
        m_pImpl->Clear();
        return false;
    }
    m_pImpl->Clear();
    return SetSide(m_pImpl.Get(), false, d, t, 0);
}

bool DcsDateTime::Set(const DcsString& str) {
    m_pImpl->Clear();
    DcsString copy(str);
    copy.TrimSpaces();
    if (copy.IsWideString() || copy.GetLength() == 0) return true;
    const std::string T(copy.Get(), copy.GetLength());
    const size_t L = T.size();

    std::string signs;  // the sign characters in order
    size_t pos[4] = {0, 0, 0, 0};
    size_t M = 0, P = 0;
    for (size_t i = 0; i < L; ++i) {
        if (T[i] == '-' || T[i] == '+') {
            if (signs.size() < 4) pos[signs.size()] = i;
            signs += T[i];
            (T[i] == '-' ? M : P)++;
        }
    }
    if (L <= 3 || P > 2 || M > 3 || M + P > 3) return false;

    Part a, b;
    bool bHasStart = false, bHasEnd = false, bRange = false, bOffset = false;
    const size_t nSigns = M + P;
    const size_t firstDash = T.find('-');

    if (nSigns == 0) {
        if (!ReadPart(T, 0, L, false, a)) return false;
        bHasStart = true;
    } else if (nSigns == 1 && P == 1) {
        const size_t j = pos[0];
        if (L != j + 5 || !ReadPart(T, 0, j, true, a) || !OffsetInRange(a.nOffset)) return false;
        bHasStart = bOffset = true;
    } else if (nSigns == 1) {
        const size_t k = pos[0];
        if (k == 0) {
            if (!ReadPart(T, 1, L - 1, false, b)) return false;
            bHasEnd = bRange = true;
        } else if (k == L - 1) {
            if (!ReadPart(T, 0, k, false, a)) return false;
            bHasStart = bRange = true;
        } else if (k == 4 && L == 9) {
            const long y1 = TextToLong(T.substr(0, 4).c_str());
            const long y2 = TextToLong(T.substr(5, 4).c_str());
            if (y1 < y2) {
                if (!ReadPart(T, 0, 4, false, a) || !ReadPart(T, 5, 4, false, b)) return false;
                bHasStart = bHasEnd = bRange = true;
            } else {
                if (!ReadPart(T, 0, 4, true, a) || !OffsetInRange(a.nOffset)) return false;
                bHasStart = bOffset = true;
            }
        } else if (L - k - 1 == k) {
            if (!ReadPart(T, 0, k, false, a) || !ReadPart(T, k + 1, k, false, b) || !SameShape(a, b)) return false;
            bHasStart = bHasEnd = bRange = true;
        } else {
            if (L != k + 5 || !ReadPart(T, 0, k, true, a) || !OffsetInRange(a.nOffset)) return false;
            bHasStart = bOffset = true;
        }
    } else if (nSigns == 2) {
        if (firstDash == std::string::npos) return false;
        if (firstDash == 0) {
            const size_t e = pos[1];
            if (L != e + 5 || !ReadPart(T, 1, e - 1, true, b) || !OffsetInRange(b.nOffset)) return false;
            bHasEnd = true;
        } else if (firstDash == L - 1) {
            if (M == 2) return false;
            const size_t j = T.find('+');
            if (L != j + 6 || !ReadPart(T, 0, j, true, a) || !OffsetInRange(a.nOffset)) return false;
            bHasStart = true;
        } else {
            const size_t k = firstDash;
            const size_t second = T.find('-', k + 1);
            if (second == std::string::npos || second != L - 1) return false;
            if (L != k + 6 || !ReadPart(T, 0, k, true, a) || !OffsetInRange(a.nOffset)) return false;
            bHasStart = true;
        }
        bRange = bOffset = true;
    } else {
        const size_t p1 = pos[0], p2 = pos[1], p3 = pos[2];
        // The middle sign separates the two sides of the range.
        if (T[p2] != '-') return false;
        if (L != p1 + (p3 - p2 - 1) + 11) return false;
        if (!ReadPart(T, 0, p1, true, a) || !ReadPart(T, p2 + 1, p3 - p2 - 1, true, b)) return false;
        if (!SameShape(a, b) || !OffsetInRange(a.nOffset) || !OffsetInRange(b.nOffset)) return false;
        bHasStart = bHasEnd = bRange = bOffset = true;
    }

    if (bHasStart) {
        m_pImpl->m_startDate = a.date.c_str();
        if (!a.time.empty()) m_pImpl->m_startTime = a.time.c_str();
        m_pImpl->m_nStartOffset = int16_t(a.nOffset);
    }
    if (bHasEnd) {
        m_pImpl->m_endDate = b.date.c_str();
        if (!b.time.empty()) m_pImpl->m_endTime = b.time.c_str();
        m_pImpl->m_nEndOffset = int16_t(b.nOffset);
    }
    m_pImpl->m_bRange = bRange;
    m_pImpl->m_bOffset = bOffset;
    return true;
}

// ---------------------------------------------------------------- getters

bool DcsDateTime::Get(DcsDate& dcsDate, DcsTime& dcsTime, int16_t& nOffset) const {
    if (HasText(m_pImpl->m_endDate) && dcsDate.IsWideString() != m_pImpl->m_endDate.IsWideString()) return false;
    dcsDate = m_pImpl->m_startDate;
    dcsTime = m_pImpl->m_startTime;
    nOffset = m_pImpl->m_nStartOffset;
    return true;
}

bool DcsDateTime::IsValid() const {
    const ImplDcsDateTime& p = *m_pImpl;
    const DcsString* parts[4] = {&p.m_startDate, &p.m_startTime, &p.m_endDate, &p.m_endTime};
    uint64_t B = 0;
    bool bAnyText = false, bAnyNarrow = false;
    for (const DcsString* s : parts) {
        B += s->GetSizeInBytes();
        if (HasText(*s)) bAnyText = true;
        if (s->IsNarrowString()) bAnyNarrow = true;
    }
    if (!bAnyText || !bAnyNarrow) return false;
    if (p.m_bRange) {
        if (B > 54) return false;
        if (HasText(p.m_startDate) || HasText(p.m_startTime)) {
            if (!SideValid(p.m_startDate, p.m_startTime, p.m_nStartOffset, p.m_bOffset)) return false;
        }
        if (HasText(p.m_endDate) || HasText(p.m_endTime))
            return SideValid(p.m_endDate, p.m_endTime, p.m_nEndOffset, p.m_bOffset);
        return true;
    }
    if (p.m_startDate.GetLength() == 0 && p.m_startTime.GetLength() == 0) return false;
    if (B > 26) return false;
    if (!PartialDateOK(p.m_startDate)) return false;
    if (p.m_startTime.IsWideString()) return false;
    if (HasText(p.m_startTime) && !p.m_startTime.IsValid()) return false;
    if (p.m_bOffset && !OffsetInRange(p.m_nStartOffset)) return false;
    if (p.m_endDate.GetLength() != 0 || p.m_endTime.GetLength() != 0) return false;
    return true;
}

bool DcsDateTime::Get(DcsString& str) const {
    str.FreeMemory();
    if (!IsValid()) return false;
    const ImplDcsDateTime& p = *m_pImpl;
    const DcsString* parts[4] = {&p.m_startDate, &p.m_startTime, &p.m_endDate, &p.m_endTime};
    for (const DcsString* s : parts)
        if (s->IsWideString()) return false;
    std::string out;
    if (HasText(p.m_startDate)) {
        out += p.m_startDate.Get();
        if (HasText(p.m_startTime)) out += p.m_startTime.Get();
        if (p.m_bOffset) FormatOffset(out, p.m_nStartOffset);
    }
    if (p.m_bRange) {
        out += '-';
        if (HasText(p.m_endDate)) {
            out += p.m_endDate.Get();
            if (HasText(p.m_endTime)) out += p.m_endTime.Get();
            if (p.m_bOffset) FormatOffset(out, p.m_nEndOffset);
        }
    }
    str = out.c_str();
    return true;
}

DcsString DcsDateTime::Get() const {
    DcsString s;
    Get(s);
    return s;
}

}  // namespace ZORVA
