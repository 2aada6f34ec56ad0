// The AIT plane orientation mix-in over an AitPlaneOrientation of its own.
#include "modules/AitPlaneOrientationUser.h"

#include "modules/AitPlaneOrientation.h"

namespace ZORVA {

class AitPlaneOrientationUser::AitPlaneOrientationUserImpl : public AitPlaneOrientation {
public:
    AitPlaneOrientationUserImpl() = default;
    AitPlaneOrientationUserImpl(const AitPlaneOrientationUserImpl& impl) = default;
    AitPlaneOrientationUserImpl& operator=(const AitPlaneOrientationUserImpl& impl) = default;
    ~AitPlaneOrientationUserImpl() override { FreeMemory(); }
};

AitPlaneOrientationUser::AitPlaneOrientationUser() = default;

AitPlaneOrientationUser::AitPlaneOrientationUser(const AitPlaneOrientationUser& user) = default;

AitPlaneOrientationUser::~AitPlaneOrientationUser() = default;

AitPlaneOrientationUser& AitPlaneOrientationUser::operator=(const AitPlaneOrientationUser& user)
{
    if (this != &user)
        static_cast<AitPlaneOrientation&>(*m_pImpl) = *user.m_pImpl;
    return *this;
}

bool AitPlaneOrientationUser::operator==(const AitPlaneOrientationUser& user) const
{
    return static_cast<const AitPlaneOrientation&>(*m_pImpl) == *user.m_pImpl;
}

bool AitPlaneOrientationUser::operator!=(const AitPlaneOrientationUser& user) const
{
    return !(*this == user);
}

void AitPlaneOrientationUser::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool AitPlaneOrientationUser::Read(const AitPlaneOrientation& orientation, ErrorLog& /*errorlog*/)
{
    static_cast<AitPlaneOrientation&>(*m_pImpl) = orientation;
    return true;
}

bool AitPlaneOrientationUser::Write(AitPlaneOrientation& orientation, ErrorLog& /*errorlog*/) const
{
    orientation = *m_pImpl;
    return true;
}

bool AitPlaneOrientationUser::SetImageOrientation(float fDirectionCosinesRowX, float fDirectionCosinesRowY,
    float fDirectionCosinesRowZ, float fDirectionCosinesColumnX, float fDirectionCosinesColumnY,
    float fDirectionCosinesColumnZ)
{
    return m_pImpl->SetImageOrientation(fDirectionCosinesRowX, fDirectionCosinesRowY, fDirectionCosinesRowZ,
        fDirectionCosinesColumnX, fDirectionCosinesColumnY, fDirectionCosinesColumnZ);
}

bool AitPlaneOrientationUser::GetImageOrientation(float& fDirectionCosinesRowX, float& fDirectionCosinesRowY,
    float& fDirectionCosinesRowZ, float& fDirectionCosinesColumnX, float& fDirectionCosinesColumnY,
    float& fDirectionCosinesColumnZ) const
{
    return m_pImpl->GetImageOrientation(fDirectionCosinesRowX, fDirectionCosinesRowY, fDirectionCosinesRowZ,
        fDirectionCosinesColumnX, fDirectionCosinesColumnY, fDirectionCosinesColumnZ);
}

bool AitPlaneOrientationUser::GetImageOrientation(DcsDecimal& strDirectionCosinesRowX,
    DcsDecimal& strDirectionCosinesRowY, DcsDecimal& strDirectionCosinesRowZ, DcsDecimal& strDirectionCosinesColumnX,
    DcsDecimal& strDirectionCosinesColumnY, DcsDecimal& strDirectionCosinesColumnZ) const
{
    return m_pImpl->GetImageOrientation(strDirectionCosinesRowX, strDirectionCosinesRowY, strDirectionCosinesRowZ,
        strDirectionCosinesColumnX, strDirectionCosinesColumnY, strDirectionCosinesColumnZ);
}

bool AitPlaneOrientationUser::GetImageOrientation(Vector3D<float>& row, Vector3D<float>& column) const
{
    return m_pImpl->GetImageOrientation(row, column);
}

bool AitPlaneOrientationUser::SetPRCSToRCSOrientation(
    float fRowX, float fRowY, float fRowZ, float fColumnX, float fColumnY, float fColumnZ)
{
    return m_pImpl->SetPRCSToRCSOrientation(fRowX, fRowY, fRowZ, fColumnX, fColumnY, fColumnZ);
}

bool AitPlaneOrientationUser::GetPRCSToRCSOrientation(
    float& fRowX, float& fRowY, float& fRowZ, float& fColumnX, float& fColumnY, float& fColumnZ) const
{
    return m_pImpl->GetPRCSToRCSOrientation(fRowX, fRowY, fRowZ, fColumnX, fColumnY, fColumnZ);
}

bool AitPlaneOrientationUser::GetPRCSToRCSOrientation(DcsDecimal& strRowX, DcsDecimal& strRowY, DcsDecimal& strRowZ,
    DcsDecimal& strColumnX, DcsDecimal& strColumnY, DcsDecimal& strColumnZ) const
{
    return m_pImpl->GetPRCSToRCSOrientation(strRowX, strRowY, strRowZ, strColumnX, strColumnY, strColumnZ);
}

bool AitPlaneOrientationUser::GetPRCSToRCSOrientation(Vector3D<float>& first, Vector3D<float>& second) const
{
    return m_pImpl->GetPRCSToRCSOrientation(first, second);
}

}  // namespace ZORVA
