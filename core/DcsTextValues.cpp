#include "core/DcsTextValues.h"

namespace ZORVA {

namespace {
// Checks every character of the value with pred; a value without text passes.
template <typename Pred>
bool AllChars(const DcsString& s, Pred pred) {
    const uint32_t n = s.GetLength();
    if (s.IsNarrowString()) {
        const char* p = s.Get();
        for (uint32_t i = 0; i < n; ++i)
            if (!pred(static_cast<uint32_t>(static_cast<unsigned char>(p[i])))) return false;
    } else if (s.IsWideString()) {
        const wchar_t* p = s.GetWide();
        for (uint32_t i = 0; i < n; ++i)
            if (!pred(static_cast<uint32_t>(p[i]))) return false;
    }
    return true;
}
}  // namespace

bool DcsApplicationEntity::IsValid() const {
    if (!m_pImpl) return false;
    if (GetSizeInBytes() > 16) return false;
    return AllChars(*this, [](uint32_t c) { return c != 0x5C && c != 0x0A && c != 0x0C && c != 0x0D && c != 0x1B; });
}

bool DcsCodeString::IsValid() const {
    if (!m_pImpl) return false;
    if (GetSizeInBytes() > 16) return false;
    return AllChars(*this, [](uint32_t c) {
        return c == ' ' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    });
}

bool DcsShortString::IsValid() const {
    if (!m_pImpl) return false;
    if (GetLength() > 16) return false;
    return AllChars(*this, [](uint32_t c) { return c != 0x5C && c != 0x0A && c != 0x0C && c != 0x0D; });
}

bool DcsLongString::IsValid() const { return m_pImpl && GetLength() <= 64; }
bool DcsShortText::IsValid() const { return m_pImpl && GetLength() <= 1024; }
bool DcsLongText::IsValid() const { return m_pImpl && GetLength() <= 10240; }
bool DcsUnlimitedText::IsValid() const { return m_pImpl != nullptr; }

}  // namespace ZORVA
