#pragma once
// Unique identifier (UI) and age string (AS) value representations.

#include <cstdint>

#include "core/DcsValueCommon.h"

namespace ZORVA {

class DcsUniqueIdentifier : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsUniqueIdentifier)
    ZORVA_DCS_HAS_ODD_LENGTH
    // A newly generated identifier (digits and '.', no leading zeros in a
    // component).
    void SetGUID();
    static DcsUniqueIdentifier CreateGUID();
    // Identifiers are never space-padded: always false.
    bool PadWithSpaces(uint32_t nCount) override;
    bool IsValid() const override;
};

class DcsAge : public DcsString {
    ZORVA_DCS_VALUE_OPERATORS(DcsAge)
    DcsAge() : DcsString() {}
    // "%03uD", "%03uM", "%03uY"; false, without text, for 1000 or more.
    bool SetDays(uint16_t nValue);
    bool SetMonths(uint16_t nValue);
    bool SetYears(uint16_t nValue);
    bool IsValid() const override;

private:
    bool SetAge(uint16_t nValue, char cUnit);
};

}  // namespace ZORVA
