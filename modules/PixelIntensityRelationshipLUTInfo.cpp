// A pixel intensity relationship lookup table held by a user-level object.
#include "modules/PixelIntensityRelationshipLUTInfo.h"

namespace ZORVA {

class PixelIntensityRelationshipLUTInfo::PixelIntensityRelationshipLUTInfoImpl {
public:
    PixelIntensityRelationshipLUTInfoImpl() = default;
    PixelIntensityRelationshipLUTInfoImpl(const PixelIntensityRelationshipLUTInfoImpl& impl) = default;
    PixelIntensityRelationshipLUTInfoImpl& operator=(const PixelIntensityRelationshipLUTInfoImpl& impl) = default;
    ~PixelIntensityRelationshipLUTInfoImpl() { m_Lut.FreeMemory(); }

    PixelIntensityRelationshipLUT m_Lut;
};

typedef PixelIntensityRelationshipLUTInfo Info;

Info::PixelIntensityRelationshipLUTInfo() = default;
Info::PixelIntensityRelationshipLUTInfo(const PixelIntensityRelationshipLUTInfo& info) = default;
Info::~PixelIntensityRelationshipLUTInfo() = default;

Info& Info::operator=(const PixelIntensityRelationshipLUTInfo& info)
{
    if (this != &info)
        m_pImpl->m_Lut = info.m_pImpl->m_Lut;
    return *this;
}

bool Info::operator==(const PixelIntensityRelationshipLUTInfo& info) const
{
    return m_pImpl->m_Lut == info.m_pImpl->m_Lut;
}

bool Info::operator!=(const PixelIntensityRelationshipLUTInfo& info) const
{
    return !(*this == info);
}

void Info::FreeMemory()
{
    m_pImpl->m_Lut.FreeMemory();
}

bool Info::SetPixelIntensityRelationshipLUT(const PixelIntensityRelationshipLUT& lut)
{
    m_pImpl->m_Lut = lut;
    return true;
}

bool Info::GetPixelIntensityRelationshipLUT(PixelIntensityRelationshipLUT& lut) const
{
    lut = m_pImpl->m_Lut;
    return true;
}

bool Info::SetFirstValueMapped(unsigned short nFirstValueMapped)
{
    return m_pImpl->m_Lut.SetFirstValueMapped(nFirstValueMapped);
}

bool Info::SetFirstValueMapped(short nFirstValueMapped)
{
    return m_pImpl->m_Lut.SetFirstValueMapped(nFirstValueMapped);
}

bool Info::GetFirstValueMapped(unsigned short& nFirstValueMapped) const
{
    return m_pImpl->m_Lut.GetFirstValueMapped(nFirstValueMapped);
}

bool Info::GetFirstValueMapped(short& nFirstValueMapped) const
{
    return m_pImpl->m_Lut.GetFirstValueMapped(nFirstValueMapped);
}

bool Info::SetLUTData(const Array1D<unsigned short>& vData)
{
    return m_pImpl->m_Lut.SetLUTData(vData);
}

bool Info::SetLUTData(const Array1D<short>& vData)
{
    return m_pImpl->m_Lut.SetLUTData(vData);
}

Array1D<unsigned short>& Info::GetUnsignedLUTData()
{
    return m_pImpl->m_Lut.GetUnsignedLUTData();
}

const Array1D<unsigned short>& Info::GetUnsignedLUTData() const
{
    return static_cast<const PixelIntensityRelationshipLUT&>(m_pImpl->m_Lut).GetUnsignedLUTData();
}

Array1D<short>& Info::GetSignedLUTData()
{
    return m_pImpl->m_Lut.GetSignedLUTData();
}

const Array1D<short>& Info::GetSignedLUTData() const
{
    return static_cast<const PixelIntensityRelationshipLUT&>(m_pImpl->m_Lut).GetSignedLUTData();
}

bool Info::HasUnsignedLUTData() const
{
    return m_pImpl->m_Lut.HasUnsignedLUTData();
}

bool Info::HasSignedLUTData() const
{
    return m_pImpl->m_Lut.HasSignedLUTData();
}

bool Info::HasUnsignedFirstValueMapped() const
{
    return m_pImpl->m_Lut.HasUnsignedFirstValueMapped();
}

bool Info::HasSignedFirstValueMapped() const
{
    return m_pImpl->m_Lut.HasSignedFirstValueMapped();
}

bool Info::SetLUTFunction(LUT_FUNCTION nFunction)
{
    return m_pImpl->m_Lut.SetLUTFunction(nFunction);
}

Info::LUT_FUNCTION Info::GetLUTFunction() const
{
    return m_pImpl->m_Lut.GetLUTFunction();
}

DcsString Info::GetLUTFunctionAsString() const
{
    return m_pImpl->m_Lut.GetLUTFunctionAsString();
}

bool Info::IsValidLUTFunction(LUT_FUNCTION nFunction)
{
    return PixelIntensityRelationshipLUT::IsValidLUTFunction(nFunction);
}

bool Info::IsValidLUTFunction(const DcsString& strFunction)
{
    return PixelIntensityRelationshipLUT::IsValidLUTFunction(strFunction);
}

Info::LUT_FUNCTION Info::LUTFunctionFromString(const DcsString& strFunction)
{
    return PixelIntensityRelationshipLUT::LUTFunctionFromString(strFunction);
}

}  // namespace ZORVA
