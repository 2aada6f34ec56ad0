// The DX detector mix-in.
#include "userapi/DXDetectorUser.h"

namespace ZORVA {

namespace {

typedef bool (DXTypes::DXDetector::*PairSetter)(float, float);

// Both texts as numbers through the module's setter of the pair.
bool SetDecimalPair(DXTypes::DXDetector& detector, PairSetter pSet, const DcsDecimal& strValue1,
                    const DcsDecimal& strValue2)
{
    float fValue1 = 0.0f;
    float fValue2 = 0.0f;
    if (strValue1.IsEmpty() || strValue2.IsEmpty() || !strValue1.IsValid() || !strValue2.IsValid() ||
        !strValue1.Get(fValue1) || !strValue2.Get(fValue2))
        return false;
    return (detector.*pSet)(fValue1, fValue2);
}

}  // namespace

#define ZORVA_DX_DETECTOR_USER_BODY(...) ZORVA_MIXIN_FORWARD_DEFINITION(DXDetectorUser, __VA_ARGS__)
ZORVA_DX_DETECTOR_USER_FORWARDS(ZORVA_DX_DETECTOR_USER_BODY)
#undef ZORVA_DX_DETECTOR_USER_BODY

bool DXDetectorUser::SetDetectorBinning(const DcsDecimal& strValue1, const DcsDecimal& strValue2)
{
    return SetDecimalPair(*m_pImpl, &DXTypes::DXDetector::SetDetectorBinning, strValue1, strValue2);
}

bool DXDetectorUser::SetDetectorElementPhysicalSize(const DcsDecimal& strValue1, const DcsDecimal& strValue2)
{
    return SetDecimalPair(*m_pImpl, &DXTypes::DXDetector::SetDetectorElementPhysicalSize, strValue1, strValue2);
}

bool DXDetectorUser::SetDetectorElementSpacing(const DcsDecimal& strValue1, const DcsDecimal& strValue2)
{
    return SetDecimalPair(*m_pImpl, &DXTypes::DXDetector::SetDetectorElementSpacing, strValue1, strValue2);
}

}  // namespace ZORVA
