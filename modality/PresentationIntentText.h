#pragma once
// The Presentation Intent Type (0008,0068) of the series modules: its two texts, their
// codes and the check of a held text.

#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"

namespace ZORVA {
namespace PresentationIntentText {

const char* const kPresentation = "FOR PRESENTATION";
const char* const kProcessing = "FOR PROCESSING";

// 1 "FOR PRESENTATION", 2 "FOR PROCESSING", any other code "".
inline DcsString FromCode(int nCode)
{
    switch (nCode) {
    case 1:
        return DcsString(kPresentation);
    case 2:
        return DcsString(kProcessing);
    default:
        return DcsString("");
    }
}

// The code of one of the two texts (compared exactly), 0 for any other text.
inline int ToCode(const DcsString& strText)
{
    if (strText == kPresentation)
        return 1;
    if (strText == kProcessing)
        return 2;
    return 0;
}

// A held text passes when it is not empty, a valid code string and one of the two;
// otherwise "Presentation Intent Type is invalid" is logged and false.
inline bool Validate(const DcsCodeString& strText, ErrorLog& errorlog)
{
    if (!strText.IsEmpty() && strText.IsValid() && ToCode(strText) != 0)
        return true;
    errorlog.AddError(DcsString("CS"), Tag(0x0008, 0x0068), DcsString("Presentation Intent Type is invalid"));
    return false;
}

}  // namespace PresentationIntentText
}  // namespace ZORVA
