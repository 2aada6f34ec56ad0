// The AIT image characteristics texts, from the shared defined terms.
#include "modules/AITImageCharacteristics.h"

#include <cstring>

#include "modules/DefinedTerms.h"

namespace ZORVA {

const char* AITImageCharacteristicsToString(int nCode)
{
    switch (nCode) {
    case enumCNT_AMP:
        return DefinedTerms::GetCntAmp();
    case enumCNT_CPX_AMP:
        return DefinedTerms::GetCntCpxAmp();
    default:
        return "";
    }
}

int AITImageCharacteristicsFromString(const char* pText)
{
    if (pText[0] == '\0')
        return enumEmptyAITImageCharacteristics;
    if (std::strcmp(pText, DefinedTerms::GetCntAmp()) == 0)
        return enumCNT_AMP;
    if (std::strcmp(pText, DefinedTerms::GetCntCpxAmp()) == 0)
        return enumCNT_CPX_AMP;
    return enumUnknownAITImageCharacteristics;
}

bool IsValidAITImageCharacteristics(int nCode)
{
    return nCode >= enumEmptyAITImageCharacteristics && nCode <= enumCNT_CPX_AMP;
}

bool IsValidAITImageCharacteristics(const char* pText)
{
    return AITImageCharacteristicsFromString(pText) != enumUnknownAITImageCharacteristics;
}

}  // namespace ZORVA
