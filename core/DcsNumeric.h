#pragma once
// Numeric string value representations: DS (decimal) and IS (integer).

#include <cstdint>

#include "core/DcsValueCommon.h"

namespace ZORVA {

class DcsDecimal : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsDecimal)
    ZORVA_DCS_HAS_ODD_LENGTH
    // Text of a number: "%g" for integral values within the 32-bit range,
    // "%.6e" otherwise; when that form would lose precision, the most precise
    // text that fits the 16 characters of a DS.
    DcsDecimal(float fValue);
    DcsDecimal(double dValue);
    DcsDecimal(int32_t nValue);
    DcsDecimal& operator=(float fValue);
    DcsDecimal& operator=(double dValue);
    DcsDecimal& operator=(int32_t nValue);

    using DcsString::Get;
    // The number (text that is not a number gives 0); false for an empty value.
    bool Get(float& fValue) const;
    bool Get(DcsString& str) const;
    bool Get(char* pBuffer) const { return DcsString::Get(pBuffer); }
    bool Get(wchar_t* pBuffer) const { return DcsString::Get(pBuffer); }

    // "12" -> "012", "-5" -> "-05".
    bool InsertLeadingZero();
    bool IsValid() const override;
};

class DcsInteger : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsInteger)
    ZORVA_DCS_HAS_ODD_LENGTH
    DcsInteger(int32_t nValue);
    // An unsigned value is written as the signed value of its bits (4294967295 as "-1").
    DcsInteger(uint32_t nValue);
    DcsInteger& operator=(int32_t nValue);
    DcsInteger& operator=(uint32_t nValue);

    using DcsString::Get;
    // The number in base 10 (text that is not a number gives 0); false for an empty value.
    bool Get(int32_t& nValue) const;
    bool Get(uint32_t& nValue) const;
    bool Get(DcsString& str) const;

    bool InsertLeadingZero();
    bool IsValid() const override;
};

// Text forms of DcsDecimal and DcsInteger into a caller's buffer of nSize
// bytes; false (buffer untouched or empty) when it does not fit. The decimal
// form needs at least 6 bytes. An unsigned value is formatted as the signed value
// of the same bits.
bool FormatDecimalString(float fValue, char* pBuffer, uint32_t nSize);
bool FormatDecimalString(double dValue, char* pBuffer, uint32_t nSize);
bool FormatIntegerString(int32_t nValue, char* pBuffer, uint32_t nSize);
bool FormatIntegerString(uint32_t nValue, char* pBuffer, uint32_t nSize);

}  // namespace ZORVA
