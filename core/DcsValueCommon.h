#pragma once
// Constructor and operator set shared by the value-representation classes.

#include "core/DcsString.h"

#define ZORVA_DCS_VALUE_OPERATORS(Cls)                                                         \
public:                                                                                        \
    Cls(const char* pstr) : DcsString(pstr) {}                                                 \
    Cls(const DcsString& str) : DcsString(str) {}                                              \
    Cls(const Cls& str) : DcsString(str) {}                                                    \
    ~Cls() override {}                                                                         \
    Cls& operator=(const Cls& str) { DcsString::operator=(str); return *this; }                \
    Cls& operator=(const DcsString& str) { DcsString::operator=(str); return *this; }          \
    Cls& operator=(const char* pstr) { DcsString::operator=(pstr); return *this; }             \
    bool operator==(const char* pstr) const { return DcsString::operator==(pstr); }            \
    bool operator==(const wchar_t* pstr) const { return DcsString::operator==(pstr); }         \
    bool operator==(const DcsString& str) const { return DcsString::operator==(str); }         \
    bool operator!=(const char* pstr) const { return DcsString::operator!=(pstr); }            \
    bool operator!=(const wchar_t* pstr) const { return DcsString::operator!=(pstr); }         \
    bool operator!=(const DcsString& str) const { return DcsString::operator!=(str); }

// The full set: default, 8-bit, wide, copy and any-DcsString construction.
#define ZORVA_DCS_VALUE_COMMON(Cls)                                                            \
    ZORVA_DCS_VALUE_OPERATORS(Cls)                                                             \
    Cls() : DcsString() {}                                                                     \
    Cls(const wchar_t* pstr) : DcsString(pstr) {}                                              \
    Cls& operator=(const wchar_t* pstr) { DcsString::operator=(pstr); return *this; }

#define ZORVA_DCS_HAS_ODD_LENGTH                                                               \
    bool HasOddLength() const { return m_pImpl && (GetLength() & 1u) != 0; }
