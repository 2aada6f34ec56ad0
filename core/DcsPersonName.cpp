#include "core/DcsPersonName.h"

namespace ZORVA {

class DcsPersonName::ImplDcsPersonName {
public:
    DcsString m_parts[5];  // family, given, middle, prefix, suffix
    void Release() {
        for (DcsString& s : m_parts) s.FreeMemory();
    }
};

DcsPersonName::DcsPersonName() = default;
DcsPersonName::DcsPersonName(const char* pstr) : DcsPersonName() { Set(DcsString(pstr)); }
DcsPersonName::DcsPersonName(const DcsString& str) : DcsPersonName() { Set(str); }
DcsPersonName::DcsPersonName(const DcsPersonName& name) : DcsPersonName() { *this = name; }

DcsPersonName& DcsPersonName::operator=(const DcsPersonName& name) {
    if (this == &name) return *this;
    m_pImpl->Release();
    for (int i = 0; i < 5; ++i) m_pImpl->m_parts[i] = name.m_pImpl->m_parts[i];
    return *this;
}

DcsPersonName::~DcsPersonName() = default;

bool DcsPersonName::operator==(const DcsPersonName& name) const {
    for (int i = 0; i < 5; ++i)
        if (!(m_pImpl->m_parts[i] == name.m_pImpl->m_parts[i])) return false;
    return true;
}

bool DcsPersonName::operator!=(const DcsPersonName& name) const {
    return !(*this == name);
}

void DcsPersonName::FreeMemory() {
    m_pImpl->Release();
}

bool DcsPersonName::Set(const char* f, const char* g, const char* m, const char* p, const char* s) {
    m_pImpl->Release();
    const char* v[5] = {f, g, m, p, s};
    for (int i = 0; i < 5; ++i)
        if (v[i]) m_pImpl->m_parts[i] = v[i];
    return true;
}

bool DcsPersonName::Set(const wchar_t* f, const wchar_t* g, const wchar_t* m, const wchar_t* p, const wchar_t* s) {
    m_pImpl->Release();
    const wchar_t* v[5] = {f, g, m, p, s};
    for (int i = 0; i < 5; ++i)
        if (v[i]) m_pImpl->m_parts[i] = v[i];
    return true;
}

bool DcsPersonName::Set(const char* pGiven, const char* pFamily) {
    return Set(pFamily, pGiven, static_cast<const char*>(nullptr), nullptr, nullptr);
}

bool DcsPersonName::Set(const wchar_t* pGiven, const wchar_t* pFamily) {
    return Set(pFamily, pGiven, static_cast<const wchar_t*>(nullptr), nullptr, nullptr);
}

bool DcsPersonName::Set(const DcsString& str) {
    if (str.Get() == nullptr || str.GetLength() == 0) return false;
    DcsString copy(str);
    const bool bWide = copy.IsWideString();
    m_pImpl->Release();
    copy.TrimLeadingSpaces();
    copy.TrimTrailingSpaces();
    const uint32_t n = copy.GetLength();
    uint32_t carets[4];
    uint32_t nCarets = 0;
    for (uint32_t i = 0; i < n && nCarets < 4; ++i) {
        char c = 0;
        wchar_t w = 0;
        const bool bCaret = bWide ? (copy.Get(w, i) && w == L'^') : (copy.Get(c, i) && c == '^');
        if (bCaret) carets[nCarets++] = i;
    }
    if (nCarets == 0) {
        m_pImpl->m_parts[0] = copy;
        return true;
    }
    bool bOK = true;
    uint32_t start = 0;
    for (uint32_t k = 0; k <= nCarets; ++k) {
        const uint32_t end = (k < nCarets) ? carets[k] : n;
        const uint32_t len = end - start;
        if (len > 0) {
            DcsString part;
            if (!copy.GetSubstring(start, len, part)) bOK = false;
            else m_pImpl->m_parts[k] = part;
        }
        start = end + 1;
    }
    return bOK;
}

bool DcsPersonName::GetComponent(int nIndex, DcsString& str) const {
    str = m_pImpl->m_parts[nIndex];
    return true;
}

bool DcsPersonName::GetFamilyName(DcsString& str) const { return GetComponent(0, str); }
bool DcsPersonName::GetGivenName(DcsString& str) const { return GetComponent(1, str); }
bool DcsPersonName::GetMiddleName(DcsString& str) const { return GetComponent(2, str); }
bool DcsPersonName::GetNamePrefix(DcsString& str) const { return GetComponent(3, str); }
bool DcsPersonName::GetNameSuffix(DcsString& str) const { return GetComponent(4, str); }
bool DcsPersonName::GetLastName(DcsString& str) const { return GetComponent(0, str); }
bool DcsPersonName::GetFirstName(DcsString& str) const { return GetComponent(1, str); }

bool DcsPersonName::IsValid() const {
    bool bNarrow = false, bWide = false;
    for (const DcsString& s : m_pImpl->m_parts) {
        if (s.GetLength() > 64) return false;
        bNarrow = bNarrow || s.IsNarrowString();
        bWide = bWide || s.IsWideString();
    }
    if (bNarrow == bWide) return false;  // mixed forms, or no text at all
    for (const DcsString& s : m_pImpl->m_parts) {
        if (s.Contains('\n') || s.Contains('\f') || s.Contains('\r')) return false;
        if (s.Contains(L'\n') || s.Contains(L'\f') || s.Contains(L'\r')) return false;
    }
    return true;
}

bool DcsPersonName::Get(DcsString& str) const {
    str.FreeMemory();
    if (!IsValid()) return false;
    uint32_t n = 0;
    bool bAllWide = true;
    for (const DcsString& s : m_pImpl->m_parts) {
        if (s.GetLength() != 0) ++n;
        if (s.IsNarrowString()) bAllWide = false;
    }
    const DcsString sep = bAllWide ? DcsString(L"^") : DcsString("^");
    uint32_t nWritten = 0;
    if (m_pImpl->m_parts[0].GetLength() != 0) {
        str = m_pImpl->m_parts[0];
        ++nWritten;
    }
    for (int i = 1; i < 5 && nWritten < n; ++i) {
        if (!str.Append(sep)) return false;
        if (m_pImpl->m_parts[i].GetLength() != 0) {
            if (!str.Append(m_pImpl->m_parts[i])) return false;
            ++nWritten;
        }
    }
    return true;
}

}  // namespace ZORVA
