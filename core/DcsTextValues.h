#pragma once
// Text and code string value representations: AE, CS, SH, LO, ST, LT, UT.

#include "core/DcsValueCommon.h"

namespace ZORVA {

// AE: at most 16 bytes; no backslash, LF, FF, CR or ESC.
class DcsApplicationEntity : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsApplicationEntity)
    bool IsValid() const override;
};

// CS: at most 16 bytes; only 'A'-'Z', '0'-'9', space and '_'.
class DcsCodeString : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsCodeString)
    ZORVA_DCS_HAS_ODD_LENGTH
    bool IsValid() const override;
};

// SH: at most 16 characters; no backslash, LF, FF or CR.
class DcsShortString : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsShortString)
    ZORVA_DCS_HAS_ODD_LENGTH
    bool IsValid() const override;
};

// LO: at most 64 characters.
class DcsLongString : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsLongString)
    ZORVA_DCS_HAS_ODD_LENGTH
    bool IsValid() const override;
};

// ST: at most 1024 characters.
class DcsShortText : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsShortText)
    ZORVA_DCS_HAS_ODD_LENGTH
    bool IsValid() const override;
};

// LT: at most 10240 characters.
class DcsLongText : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsLongText)
    ZORVA_DCS_HAS_ODD_LENGTH
    bool IsValid() const override;
};

// UT: no limit.
class DcsUnlimitedText : public DcsString {
    ZORVA_DCS_VALUE_COMMON(DcsUnlimitedText)
    ZORVA_DCS_HAS_ODD_LENGTH
    bool IsValid() const override;
};

}  // namespace ZORVA
