#pragma once
// Date (DA) and time (TM) value representations, with query ranges.

#include <cstdint>

#include "core/DcsValueCommon.h"

namespace ZORVA {

class DcsDate : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsDate)
    ZORVA_DCS_HAS_ODD_LENGTH
    DcsDate(uint32_t nYear, uint32_t nMonth, uint32_t nDay);

    // YYYYMMDD, YYYYMM (day 0) or YYYY (month 0); false without text for year 0.
    bool Set(uint32_t nYear, uint32_t nMonth, uint32_t nDay);
    bool Get(uint32_t& nYear, uint32_t& nMonth, uint32_t& nDay) const;
    using DcsString::Get;

    bool SetStart(uint32_t nYear, uint32_t nMonth, uint32_t nDay);
    bool SetEnd(uint32_t nYear, uint32_t nMonth, uint32_t nDay);
    bool GetStart(uint32_t& nYear, uint32_t& nMonth, uint32_t& nDay) const;
    bool GetEnd(uint32_t& nYear, uint32_t& nMonth, uint32_t& nDay) const;

    bool SetToday();
    static DcsDate Today();

    bool IsValid() const override;
};

class DcsTime : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsTime)
    ZORVA_DCS_HAS_ODD_LENGTH
    DcsTime(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction);

    // HHMMSS.FFFFFF; false, value unchanged, when a component is out of range.
    bool Set(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction);
    bool Get(uint32_t& nHour, uint32_t& nMinute, uint32_t& nSecond, uint32_t& nSecondFraction) const;
    using DcsString::Get;

    bool SetStart(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction);
    bool SetEnd(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nSecondFraction);
    bool GetStart(uint32_t& nHour, uint32_t& nMinute, uint32_t& nSecond, uint32_t& nSecondFraction) const;
    bool GetEnd(uint32_t& nHour, uint32_t& nMinute, uint32_t& nSecond, uint32_t& nSecondFraction) const;

    bool SetNow();
    static DcsTime Now();

    bool IsRange() const;
    bool IsOpenStartRange() const;
    bool IsOpenEndRange() const;
    bool IsClosedRange() const;
    bool HasHours() const;
    bool HasMinutes() const;
    bool HasSeconds() const;
    bool HasFraction() const;

    bool IsValid() const override;
};

// Date and time text forms into a caller's buffer of exactly 9 or 14 bytes.
bool FormatDateText(uint32_t nYear, uint32_t nMonth, uint32_t nDay, char* pBuffer, uint32_t nSize);
bool FormatTimeText(uint32_t nHour, uint32_t nMinute, uint32_t nSecond, uint32_t nFraction,
                    char* pBuffer, uint32_t nSize);
// YYYYMMDD (nLength must be 8).
bool IsValidDateText(const char* p, uint32_t nLength);
bool IsValidDateText(const wchar_t* p, uint32_t nLength);
// HH, HHMM, HHMMSS or HHMMSS.F to HHMMSS.FFFFFF.
bool IsValidTimeText(const char* p, uint32_t nLength);
bool IsValidTimeText(const wchar_t* p, uint32_t nLength);
// YYYY, YYYYMM or YYYYMMDD (characters after the eighth are not examined).
bool IsValidPartialDateText(const char* p, uint32_t nLength);
bool IsValidPartialDateText(const wchar_t* p, uint32_t nLength);
// Splits a time text as DcsTime::Get does.
bool SplitTimeText(const char* p, uint32_t nLength, uint32_t& nHour, uint32_t& nMinute,
                   uint32_t& nSecond, uint32_t& nFraction);
bool SplitTimeText(const wchar_t* p, uint32_t nLength, uint32_t& nHour, uint32_t& nMinute,
                   uint32_t& nSecond, uint32_t& nFraction);

}  // namespace ZORVA
