// The texts of an enumeration numbered from 1: value n is the text at index n - 1,
// and 0 stands for a text that is none of them.
#ifndef ZORVA_MODULES_ENUMERATEDTERMS_H
#define ZORVA_MODULES_ENUMERATEDTERMS_H

#include "core/DcsString.h"

namespace ZORVA {

struct EnumeratedTerms {
    const char* const* ppTexts;
    int nCount;

    template <int N>
    constexpr EnumeratedTerms(const char* const (&texts)[N]) : ppTexts(texts), nCount(N)
    {
    }

    bool InRange(int nValue) const { return nValue >= 1 && nValue <= nCount; }
    // The value of a text, 0 when it is none of the terms.
    int ValueOf(const DcsString& text) const
    {
        for (int i = 0; i < nCount; ++i)
            if (text == ppTexts[i])
                return i + 1;
        return 0;
    }
    // The text of a value, "" when it is out of range.
    const char* TextOf(int nValue) const { return InRange(nValue) ? ppTexts[nValue - 1] : ""; }
};

}  // namespace ZORVA

#endif
