#include "core/DcsString.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <new>
#include <ostream>

#include "core/DcsTextInternal.h"

namespace ZORVA {

namespace {
const uint32_t kMaxAlloc = 0xFFFFFFFDu;  // largest allowed length + 1
}

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// The text of a value: 8-bit or wide, with its length and the number of elements its
// array was made for (length + 1 when made). 8-bit text of up to kShort characters is
// kept in m_short instead of an allocated array.
class DcsString::ImplDcsString {
public:
    static const uint32_t kShort = 23;

    char* m_pNarrow = nullptr;
    wchar_t* m_pWide = nullptr;
    uint32_t m_nLength = 0;
    uint32_t m_nAlloc = 0;
    char m_short[kShort + 1];

    ImplDcsString() {}
    ImplDcsString(const ImplDcsString&) = delete;
    ImplDcsString& operator=(const ImplDcsString&) = delete;
    ~ImplDcsString() { Release(); }

    void Release() {
        FreeArray(m_pNarrow);
        delete[] m_pWide;
        m_pNarrow = nullptr;
        m_pWide = nullptr;
        m_nLength = 0;
        m_nAlloc = 0;
    }
    bool HasText() const { return m_pNarrow || m_pWide; }

    // An array of n elements for text: the short buffer for 8-bit text that fits (the
    // caller makes sure it is not the text still to be read), else a new array.
    char* NewArray(char*, size_t n) { return n <= kShort + 1 ? m_short : new (std::nothrow) char[n]; }
    wchar_t* NewArray(wchar_t*, size_t n) { return new (std::nothrow) wchar_t[n]; }
    void FreeArray(char* p) {
        if (p != m_short) delete[] p;
    }
    void FreeArray(wchar_t* p) { delete[] p; }

    // Takes the text of other, which is left without text.
    void TakeFrom(ImplDcsString& other) {
        Release();
        if (other.m_pNarrow == other.m_short) {
            std::memcpy(m_short, other.m_short, sizeof(m_short));
            m_pNarrow = m_short;
        } else {
            m_pNarrow = other.m_pNarrow;
        }
        m_pWide = other.m_pWide;
        m_nLength = other.m_nLength;
        m_nAlloc = other.m_nAlloc;
        other.m_pNarrow = nullptr;
        other.m_pWide = nullptr;
        other.m_nLength = 0;
        other.m_nAlloc = 0;
    }

    template <typename C>
    bool SetText(const C* p, size_t len);
    template <typename C>
    C*& Array();
    template <typename C>
    const C* ArrayConst() const;
};

template <>
char*& DcsString::ImplDcsString::Array<char>() { return m_pNarrow; }
template <>
wchar_t*& DcsString::ImplDcsString::Array<wchar_t>() { return m_pWide; }
template <>
const char* DcsString::ImplDcsString::ArrayConst<char>() const { return m_pNarrow; }
template <>
const wchar_t* DcsString::ImplDcsString::ArrayConst<wchar_t>() const { return m_pWide; }

template <typename C>
bool DcsString::ImplDcsString::SetText(const C* p, size_t len) {
    Release();
    if (!p) return true;
    if (uint64_t(len) + 1 > kMaxAlloc) return false;
    C* pNew = NewArray(static_cast<C*>(nullptr), len + 1);
    if (!pNew) return false;
    if (len) std::memcpy(pNew, p, len * sizeof(C));
    pNew[len] = 0;
    Array<C>() = pNew;
    m_nLength = static_cast<uint32_t>(len);
    m_nAlloc = static_cast<uint32_t>(len + 1);
    return true;
}

namespace {
inline size_t Len(const char* p) { return std::strlen(p); }
inline size_t Len(const wchar_t* p) { return std::wcslen(p); }
inline wchar_t FoldW(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c; }
inline char FoldC(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
}  // namespace

// ---------------------------------------------------------------- construction

static_assert(sizeof(DcsString::ImplDcsString) <= 48 && alignof(DcsString::ImplDcsString) <= 8,
              "the text record must fit the storage DcsString holds for it");

DcsString::DcsString() : m_pImpl(new (m_record) ImplDcsString) {}

DcsString::DcsString(const char* pstr) : DcsString() {
    if (m_pImpl && pstr) m_pImpl->SetText(pstr, Len(pstr));
}

DcsString::DcsString(const wchar_t* pstr) : DcsString() {
    if (m_pImpl && pstr) m_pImpl->SetText(pstr, Len(pstr));
}

DcsString::DcsString(const DcsString& str) : DcsString() { *this = str; }

DcsString::DcsString(DcsString&& str) noexcept : DcsString() { m_pImpl->TakeFrom(*str.m_pImpl); }

DcsString::~DcsString() { m_pImpl->~ImplDcsString(); }

DcsString& DcsString::operator=(const char* pstr) {
    if (!m_pImpl) return *this;
    if (pstr && m_pImpl->m_pNarrow && pstr >= m_pImpl->m_pNarrow &&
        pstr < m_pImpl->m_pNarrow + m_pImpl->m_nAlloc) {
        DcsString tmp(pstr);  // assigning a part of our own text
        return *this = tmp;
    }
    m_pImpl->Release();
    if (pstr) m_pImpl->SetText(pstr, Len(pstr));
    return *this;
}

DcsString& DcsString::operator=(const wchar_t* pstr) {
    if (!m_pImpl) return *this;
    if (pstr && m_pImpl->m_pWide && pstr >= m_pImpl->m_pWide &&
        pstr < m_pImpl->m_pWide + m_pImpl->m_nAlloc) {
        DcsString tmp(pstr);
        return *this = tmp;
    }
    m_pImpl->Release();
    if (pstr) m_pImpl->SetText(pstr, Len(pstr));
    return *this;
}

DcsString& DcsString::operator=(const DcsString& str) {
    if (this == &str || !m_pImpl) return *this;
    m_pImpl->Release();
    const ImplDcsString* s = str.m_pImpl;
    if (!s || !s->HasText() || s->m_nAlloc == 0) return *this;
    if (s->m_pNarrow) {
        char* p = m_pImpl->NewArray(static_cast<char*>(nullptr), s->m_nAlloc);
        if (!p) return *this;
        std::memcpy(p, s->m_pNarrow, s->m_nAlloc);
        m_pImpl->m_pNarrow = p;
    } else {
        wchar_t* p = new (std::nothrow) wchar_t[s->m_nAlloc];
        if (!p) return *this;
        std::memcpy(p, s->m_pWide, s->m_nAlloc * sizeof(wchar_t));
        m_pImpl->m_pWide = p;
    }
    m_pImpl->m_nLength = s->m_nLength;
    m_pImpl->m_nAlloc = s->m_nAlloc;
    return *this;
}

DcsString& DcsString::operator=(DcsString&& str) noexcept {
    if (this != &str) m_pImpl->TakeFrom(*str.m_pImpl);
    return *this;
}

void DcsString::FreeMemory() {
    if (m_pImpl) m_pImpl->Release();
}

bool DcsString::IsValid() const {
    return m_pImpl && m_pImpl->m_nLength != 0 && m_pImpl->m_nAlloc != 0 && m_pImpl->HasText();
}

// ---------------------------------------------------------------- access

const char* DcsString::Get() const {
    if (!m_pImpl) return nullptr;
    return m_pImpl->m_pNarrow ? m_pImpl->m_pNarrow : "";
}

const wchar_t* DcsString::GetWide() const {
    if (!m_pImpl) return nullptr;
    return m_pImpl->m_pWide ? m_pImpl->m_pWide : L"";
}

bool DcsString::Get(char& c, uint32_t nIndex) const {
    if (!m_pImpl || !m_pImpl->m_pNarrow || nIndex >= m_pImpl->m_nLength) return false;
    c = m_pImpl->m_pNarrow[nIndex];
    return true;
}

bool DcsString::Get(wchar_t& c, uint32_t nIndex) const {
    if (!m_pImpl || !m_pImpl->m_pWide || nIndex >= m_pImpl->m_nLength) return false;
    c = m_pImpl->m_pWide[nIndex];
    return true;
}

bool DcsString::Get(char* pBuffer) const {
    if (!pBuffer || !m_pImpl || !m_pImpl->m_pNarrow) return false;
    if (Len(m_pImpl->m_pNarrow) + 1 != m_pImpl->m_nAlloc) return false;
    std::memcpy(pBuffer, m_pImpl->m_pNarrow, m_pImpl->m_nAlloc);
    return true;
}

bool DcsString::Get(wchar_t* pBuffer) const {
    if (!pBuffer || !m_pImpl || !m_pImpl->m_pWide) return false;
    if (Len(m_pImpl->m_pWide) + 1 != m_pImpl->m_nAlloc) return false;
    std::memcpy(pBuffer, m_pImpl->m_pWide, m_pImpl->m_nAlloc * sizeof(wchar_t));
    return true;
}

uint32_t DcsString::GetLength() const { return m_pImpl ? m_pImpl->m_nLength : 0; }
bool DcsString::IsEmpty() const { return !m_pImpl || m_pImpl->m_nLength == 0; }

uint32_t DcsString::GetSizeInBytes() const {
    if (!m_pImpl) return 0;
    if (m_pImpl->m_pNarrow) return m_pImpl->m_nLength;
    if (m_pImpl->m_pWide) return 4 * m_pImpl->m_nLength;
    return 0;
}

bool DcsString::IsNarrowString() const { return m_pImpl && m_pImpl->m_pNarrow; }
bool DcsString::IsWideString() const { return m_pImpl && m_pImpl->m_pWide; }

// ---------------------------------------------------------------- comparison

bool DcsString::operator==(const char* pstr) const {
    if (!m_pImpl) return false;
    if (!m_pImpl->m_pNarrow) return !pstr || pstr[0] == 0;
    if (!pstr) return false;
    const size_t n = Len(pstr);
    return n == m_pImpl->m_nLength && std::memcmp(pstr, m_pImpl->m_pNarrow, n) == 0;
}

bool DcsString::operator==(const wchar_t* pstr) const {
    if (!m_pImpl) return false;
    if (!m_pImpl->m_pWide) return !pstr || pstr[0] == 0;
    if (!pstr) return false;
    const size_t n = Len(pstr);
    return n == m_pImpl->m_nLength && std::wmemcmp(pstr, m_pImpl->m_pWide, n) == 0;
}

bool DcsString::operator==(const DcsString& str) const {
    const ImplDcsString* a = m_pImpl;
    const ImplDcsString* b = str.m_pImpl;
    if (!a || !b) return false;
    if (a->m_nLength != b->m_nLength) return false;
    if (a->m_nLength == 0) return true;
    if (a->m_pNarrow && b->m_pNarrow) return std::memcmp(a->m_pNarrow, b->m_pNarrow, a->m_nLength) == 0;
    if (a->m_pWide && b->m_pWide) return std::wmemcmp(a->m_pWide, b->m_pWide, a->m_nLength) == 0;
    return false;
}

bool DcsString::operator!=(const char* pstr) const { return m_pImpl && !(*this == pstr); }
bool DcsString::operator!=(const wchar_t* pstr) const { return m_pImpl && !(*this == pstr); }
bool DcsString::operator!=(const DcsString& str) const {
    return m_pImpl && str.m_pImpl && !(*this == str);
}

bool DcsString::operator<(const DcsString& str) const {
    const ImplDcsString* a = m_pImpl;
    const ImplDcsString* b = str.m_pImpl;
    if (!a || !b) return false;
    const uint32_t m = a->m_nLength < b->m_nLength ? a->m_nLength : b->m_nLength;
    if (m == 0) return false;
    if (a->m_pNarrow && b->m_pNarrow) {
        for (uint32_t i = 0; i < m; ++i) {
            const signed char x = static_cast<signed char>(a->m_pNarrow[i]);
            const signed char y = static_cast<signed char>(b->m_pNarrow[i]);
            if (x != y) return x < y;
        }
    } else if (a->m_pWide && b->m_pWide) {
        for (uint32_t i = 0; i < m; ++i) {
            const int32_t x = static_cast<int32_t>(a->m_pWide[i]);
            const int32_t y = static_cast<int32_t>(b->m_pWide[i]);
            if (x != y) return x < y;
        }
    }
    return a->m_nLength < b->m_nLength;
}

bool DcsString::IsEqualIgnoreCase(const char* pstr) const {
    if (!pstr || !m_pImpl) return false;
    const size_t n = Len(pstr);
    if (n != m_pImpl->m_nLength) return false;
    if (n == 0) return true;
    if (!m_pImpl->m_pNarrow) return false;
    for (size_t i = 0; i < n; ++i)
        if (FoldC(pstr[i]) != FoldC(m_pImpl->m_pNarrow[i])) return false;
    return true;
}

bool DcsString::IsEqualIgnoreCase(const wchar_t* pstr) const {
    if (!pstr || !m_pImpl) return false;
    const size_t n = Len(pstr);
    if (n != m_pImpl->m_nLength) return false;
    if (n == 0) return true;
    if (!m_pImpl->m_pWide) return false;
    for (size_t i = 0; i < n; ++i)
        if (FoldW(pstr[i]) != FoldW(m_pImpl->m_pWide[i])) return false;
    return true;
}

bool DcsString::IsEqualIgnoreCase(const DcsString& str) const {
    if (!m_pImpl || !str.m_pImpl) return false;
    if (m_pImpl->m_pNarrow) {
        if (!str.m_pImpl->m_pNarrow) return false;
        return IsEqualIgnoreCase(static_cast<const char*>(str.m_pImpl->m_pNarrow));
    }
    if (m_pImpl->m_pWide) {
        if (!str.m_pImpl->m_pWide) return false;
        return IsEqualIgnoreCase(static_cast<const wchar_t*>(str.m_pImpl->m_pWide));
    }
    return !str.m_pImpl->HasText();
}

// ---------------------------------------------------------------- append, pad, trim

template <typename C>
static bool AppendText(DcsString::ImplDcsString* impl, const C* pstr, C*& arr, bool bOtherForm) {
    if (!impl || !pstr || bOtherForm) return false;
    const size_t n = Len(pstr);
    if (n == 0) return true;
    if (impl->m_nLength == 0) {
        DcsString::ImplDcsString tmp;
        if (!tmp.SetText(pstr, n)) return false;
        impl->TakeFrom(tmp);
        return true;
    }
    const uint64_t total = uint64_t(impl->m_nLength) + n;
    if (total + 1 > kMaxAlloc) return false;
    // Text in the short buffer that still fits is extended where it is.
    C* p = impl->NewArray(arr, total + 1);
    if (!p) return false;
    if (p != arr) std::memcpy(p, arr, impl->m_nLength * sizeof(C));
    std::memcpy(p + impl->m_nLength, pstr, n * sizeof(C));
    p[total] = 0;
    if (p != arr) impl->FreeArray(arr);
    arr = p;
    impl->m_nLength = static_cast<uint32_t>(total);
    impl->m_nAlloc = static_cast<uint32_t>(total + 1);
    return true;
}

bool DcsString::Append(const char* pstr) {
    if (!m_pImpl) return false;
    return AppendText(m_pImpl, pstr, m_pImpl->m_pNarrow, m_pImpl->m_pWide != nullptr);
}

bool DcsString::Append(const wchar_t* pstr) {
    if (!m_pImpl) return false;
    return AppendText(m_pImpl, pstr, m_pImpl->m_pWide, m_pImpl->m_pNarrow != nullptr);
}

bool DcsString::Append(const DcsString& str) {
    if (!str.m_pImpl) return false;
    if (str.m_pImpl->m_pNarrow) return Append(static_cast<const char*>(str.m_pImpl->m_pNarrow));
    if (str.m_pImpl->m_pWide) return Append(static_cast<const wchar_t*>(str.m_pImpl->m_pWide));
    return false;
}

DcsString& DcsString::operator+=(const DcsString& str) {
    DcsString tmp(*this);
    if (tmp.Append(str)) *this = std::move(tmp);
    return *this;
}

template <typename C>
static bool PadImpl(DcsString::ImplDcsString* impl, C*& arr, uint32_t nCount) {
    const uint64_t total = uint64_t(impl->m_nLength) + nCount;
    if (total + 1 > kMaxAlloc) return false;
    C* p = impl->NewArray(arr, total + 1);
    if (!p) return false;
    if (impl->m_nLength && p != arr) std::memcpy(p, arr, impl->m_nLength * sizeof(C));
    for (uint64_t i = impl->m_nLength; i < total; ++i) p[i] = C(' ');
    p[total] = 0;
    if (p != arr) impl->FreeArray(arr);
    arr = p;
    impl->m_nLength = static_cast<uint32_t>(total);
    impl->m_nAlloc = static_cast<uint32_t>(total + 1);
    return true;
}

bool DcsString::PadWithSpaces(uint32_t nCount) {
    if (!m_pImpl) return false;
    if (nCount == 0) return true;
    if (m_pImpl->m_pNarrow) {
        if (nCount == 1) return Append(" ");
        return PadImpl(m_pImpl, m_pImpl->m_pNarrow, nCount);
    }
    if (m_pImpl->m_pWide) return PadImpl(m_pImpl, m_pImpl->m_pWide, nCount);
    return false;
}

template <typename C>
static void TrimTrailingImpl(DcsString::ImplDcsString* impl, C* arr) {
    uint32_t n = impl->m_nLength;
    while (n > 0 && arr[n - 1] == C(' ')) --n;
    if (n != impl->m_nLength) {
        impl->m_nLength = n;
        arr[n] = 0;
    }
}

bool DcsString::TrimTrailingSpaces() {
    if (!m_pImpl || !m_pImpl->HasText()) return false;
    if (m_pImpl->m_pNarrow) TrimTrailingImpl(m_pImpl, m_pImpl->m_pNarrow);
    else TrimTrailingImpl(m_pImpl, m_pImpl->m_pWide);
    return true;
}

bool DcsString::TrimLeadingSpaces() {
    if (!m_pImpl || !m_pImpl->HasText()) return false;
    const uint32_t n = m_pImpl->m_nLength;
    uint32_t i = 0;
    if (m_pImpl->m_pNarrow) {
        while (i < n && m_pImpl->m_pNarrow[i] == ' ') ++i;
    } else {
        while (i < n && m_pImpl->m_pWide[i] == L' ') ++i;
    }
    if (i == 0) return true;
    if (i == n) {
        m_pImpl->m_nLength = 0;
        if (m_pImpl->m_pNarrow) m_pImpl->m_pNarrow[0] = 0;
        else m_pImpl->m_pWide[0] = 0;
        return true;
    }
    DcsString tmp;
    if (GetSubstring(i, n - i, tmp)) *this = std::move(tmp);
    return true;
}

bool DcsString::TrimSpaces() {
    if (!m_pImpl) return false;
    TrimLeadingSpaces();
    TrimTrailingSpaces();
    return true;
}

// ---------------------------------------------------------------- search

bool DcsString::Contains(char c) const { return Count(c) != 0; }
bool DcsString::Contains(wchar_t c) const { return Count(c) != 0; }

uint32_t DcsString::Count(char c) const {
    if (!m_pImpl || !m_pImpl->m_pNarrow) return 0;
    uint32_t k = 0;
    for (uint32_t i = 0; i < m_pImpl->m_nLength; ++i) k += (m_pImpl->m_pNarrow[i] == c);
    return k;
}

uint32_t DcsString::Count(wchar_t c) const {
    if (!m_pImpl || !m_pImpl->m_pWide) return 0;
    uint32_t k = 0;
    for (uint32_t i = 0; i < m_pImpl->m_nLength; ++i) k += (m_pImpl->m_pWide[i] == c);
    return k;
}

template <typename C>
static bool FindImpl(const C* arr, uint32_t len, uint32_t nStart, uint32_t& nIndex, C c) {
    if (!arr || nStart >= len) return false;
    for (uint32_t i = nStart; i < len; ++i)
        if (arr[i] == c) {
            nIndex = i;
            return true;
        }
    nIndex = len;
    return false;
}

template <typename C>
static bool FindReverseImpl(const C* arr, uint32_t len, uint32_t nStart, uint32_t& nIndex, C c) {
    if (!arr || nStart >= len) return false;
    for (uint32_t i = nStart + 1; i-- > 0;)
        if (arr[i] == c) {
            nIndex = i;
            return true;
        }
    nIndex = 0xFFFFFFFFu;
    return false;
}

bool DcsString::Find(uint32_t nStart, uint32_t& nIndex, char c) const {
    return m_pImpl && FindImpl<char>(m_pImpl->m_pNarrow, m_pImpl->m_nLength, nStart, nIndex, c);
}
bool DcsString::Find(uint32_t nStart, uint32_t& nIndex, wchar_t c) const {
    return m_pImpl && FindImpl<wchar_t>(m_pImpl->m_pWide, m_pImpl->m_nLength, nStart, nIndex, c);
}
bool DcsString::FindReverse(uint32_t nStart, uint32_t& nIndex, char c) const {
    return m_pImpl && FindReverseImpl<char>(m_pImpl->m_pNarrow, m_pImpl->m_nLength, nStart, nIndex, c);
}
bool DcsString::FindReverse(uint32_t nStart, uint32_t& nIndex, wchar_t c) const {
    return m_pImpl && FindReverseImpl<wchar_t>(m_pImpl->m_pWide, m_pImpl->m_nLength, nStart, nIndex, c);
}

bool DcsString::SetToSpaces(uint32_t nCount, bool bWide) {
    if (!m_pImpl) return false;
    m_pImpl->Release();
    if (nCount == 0) return true;
    if (uint64_t(nCount) + 1 > kMaxAlloc) return false;
    if (bWide) {
        wchar_t* p = new (std::nothrow) wchar_t[nCount + 1];
        if (!p) return false;
        std::wmemset(p, L' ', nCount);
        p[nCount] = 0;
        m_pImpl->m_pWide = p;
    } else {
        char* p = m_pImpl->NewArray(static_cast<char*>(nullptr), size_t(nCount) + 1);
        if (!p) return false;
        std::memset(p, ' ', nCount);
        p[nCount] = 0;
        m_pImpl->m_pNarrow = p;
    }
    m_pImpl->m_nLength = nCount;
    m_pImpl->m_nAlloc = nCount + 1;
    return true;
}

bool DcsString::GetSubstring(uint32_t nStart, uint32_t nLength, DcsString& str) const {
    if (!m_pImpl || !str.m_pImpl || !m_pImpl->HasText()) return false;
    const bool bWide = m_pImpl->m_pWide != nullptr;
    if (bWide ? str.m_pImpl->m_pNarrow != nullptr : str.m_pImpl->m_pWide != nullptr) return false;
    const uint32_t len = m_pImpl->m_nLength;
    const bool bInRange = nStart < len && uint64_t(nStart) + nLength <= len;
    if (&str == this) {  // taking a part of ourselves: work on a copy
        DcsString tmp;
        const bool b = GetSubstring(nStart, nLength, tmp);
        str = std::move(tmp);
        return b;
    }
    // A requested length beyond this text cannot be filled: no spaces are
    // made for it (that could be a huge allocation), the target stays empty.
    str.SetToSpaces(nLength <= len ? nLength : 0, bWide);
    if (!bInRange) return false;
    if (nLength == 0) return true;
    if (bWide) std::wmemcpy(str.m_pImpl->m_pWide, m_pImpl->m_pWide + nStart, nLength);
    else std::memcpy(str.m_pImpl->m_pNarrow, m_pImpl->m_pNarrow + nStart, nLength);
    return str.m_pImpl->HasText();
}

bool DcsString::GetFirstFour(DcsString& str) const {
    if (!m_pImpl || !str.m_pImpl) return false;
    const bool bWide = m_pImpl->m_pWide != nullptr;
    if (bWide ? str.m_pImpl->m_pNarrow != nullptr : str.m_pImpl->m_pWide != nullptr) return false;
    if (!str.SetToSpaces(4, bWide)) return false;
    if (m_pImpl->m_nLength <= 3 || !m_pImpl->HasText()) return false;
    if (bWide) std::wmemcpy(str.m_pImpl->m_pWide, m_pImpl->m_pWide, 4);
    else std::memcpy(str.m_pImpl->m_pNarrow, m_pImpl->m_pNarrow, 4);
    return true;
}

// ---------------------------------------------------------------- numbers

long TextToLong(const char* p) { return strtol_l(p, nullptr, 10, CLocale()); }
long TextToLong(const wchar_t* p) { return wcstol_l(p, nullptr, 10, CLocale()); }
unsigned long TextToULong(const wchar_t* p) { return wcstoul_l(p, nullptr, 10, CLocale()); }
double TextToDouble(const char* p) { return strtod_l(p, nullptr, CLocale()); }
double TextToDouble(const wchar_t* p) { return wcstod_l(p, nullptr, CLocale()); }

// A value converts only when it holds at least one character: an empty text is no
// number (it used to read as 0, so an empty DS or IS value in a list passed as 0).
static bool HasCharacters(const DcsString::ImplDcsString* impl) {
    return impl && impl->HasText() && impl->m_nLength != 0;
}

template <typename R>
static bool ToSigned(const DcsString::ImplDcsString* impl, R& out) {
    if (!HasCharacters(impl)) return false;
    out = static_cast<R>(impl->m_pNarrow ? TextToLong(impl->m_pNarrow) : TextToLong(impl->m_pWide));
    return true;
}

template <typename R>
static bool ToUnsigned(const DcsString::ImplDcsString* impl, R& out) {
    if (!HasCharacters(impl)) return false;
    out = impl->m_pNarrow ? static_cast<R>(TextToLong(impl->m_pNarrow))
                          : static_cast<R>(TextToULong(impl->m_pWide));
    return true;
}

bool DcsString::GetAsInt8(int8_t& n) const { return ToSigned(m_pImpl, n); }
bool DcsString::GetAsUInt8(uint8_t& n) const { return ToUnsigned(m_pImpl, n); }
bool DcsString::GetAsInt16(int16_t& n) const { return ToSigned(m_pImpl, n); }
bool DcsString::GetAsUInt16(uint16_t& n) const { return ToUnsigned(m_pImpl, n); }
bool DcsString::GetAsInt32(int32_t& n) const { return ToSigned(m_pImpl, n); }
bool DcsString::GetAsUInt32(uint32_t& n) const { return ToUnsigned(m_pImpl, n); }

bool DcsString::GetAsDouble(double& d) const {
    if (!HasCharacters(m_pImpl)) return false;
    d = m_pImpl->m_pNarrow ? TextToDouble(m_pImpl->m_pNarrow) : TextToDouble(m_pImpl->m_pWide);
    return true;
}

bool DcsString::GetAsFloat(float& f) const {
    double d = 0;
    if (!GetAsDouble(d)) return false;
    f = static_cast<float>(d);
    return true;
}

bool DcsString::GetAsBool(bool& b) const {
    if (!HasCharacters(m_pImpl)) return false;
    const uint32_t n = m_pImpl->m_nLength;
    if (m_pImpl->m_pNarrow) {
        if (n == 4 && IsEqualIgnoreCase("true")) b = true;
        else if (n == 5 && IsEqualIgnoreCase("false")) b = false;
        else b = static_cast<int32_t>(TextToLong(m_pImpl->m_pNarrow)) != 0;
    } else {
        if (n == 4 && IsEqualIgnoreCase(L"true")) b = true;
        else if (n == 5 && IsEqualIgnoreCase(L"false")) b = false;
        else b = static_cast<int32_t>(TextToLong(m_pImpl->m_pWide)) != 0;
    }
    return true;
}

// ---------------------------------------------------------------- free functions

std::ostream& operator<<(std::ostream& os, const DcsString& str) {
    const char* p = str.Get();
    if (!p) os << "(NULL)";
    else os << p;
    return os;
}

bool CompareNoCase(const char* pstr1, const char* pstr2) {
    if (!pstr1 || !pstr2) return true;
    for (; *pstr1 && *pstr2; ++pstr1, ++pstr2)
        if (std::toupper(static_cast<unsigned char>(*pstr1)) != std::toupper(static_cast<unsigned char>(*pstr2)))
            return false;
    return true;
}

namespace {
// Formats with the "C" locale of this thread, whatever the process locale.
int FormatToBuffer(const char* format, va_list args, char*& pOut) {
    pOut = nullptr;
    locale_t old = uselocale(CLocale());
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        uselocale(old);
        return n;
    }
    char* buf = new (std::nothrow) char[size_t(n) + 2];
    if (!buf) {
        uselocale(old);
        return n;
    }
    const int r = std::vsnprintf(buf, size_t(n) + 1, format, args);
    uselocale(old);
    pOut = buf;
    return r;
}
}  // namespace

int FormatStringV(DcsString& str, const char* format, va_list args) {
    if (!format) return -1;
    char* buf = nullptr;
    const int r = FormatToBuffer(format, args, buf);
    if (buf) {
        str = buf;
        delete[] buf;
    }
    return r;
}

int FormatString(DcsString& str, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int r = FormatStringV(str, format, args);
    va_end(args);
    return r;
}

int FormatStringV(std::string& str, const char* format, va_list args) {
    if (!format) return -1;
    char* buf = nullptr;
    const int r = FormatToBuffer(format, args, buf);
    if (buf) {
        try {
            str.assign(buf);
        } catch (...) {
        }
        delete[] buf;
    }
    return r;
}

int FormatString(std::string& str, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int r = FormatStringV(str, format, args);
    va_end(args);
    return r;
}

std::string FormatStringV(const char* format, va_list args) {
    std::string s;
    FormatStringV(s, format, args);
    return s;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatStringV(format, args);
    va_end(args);
    return s;
}

std::string ToUTF8(const DcsString& str) {
    std::string out;
    if (str.IsNarrowString()) return std::string(str.Get(), str.GetLength());
    if (!str.IsWideString()) return out;
    const wchar_t* p = str.GetWide();
    const uint32_t n = str.GetLength();
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t c = static_cast<uint32_t>(p[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace ZORVA
