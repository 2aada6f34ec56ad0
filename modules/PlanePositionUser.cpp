// The plane position mix-in over a PlanePosition of its own.
#include "modules/PlanePositionUser.h"

#include "modules/PlanePosition.h"

namespace ZORVA {

class PlanePositionUser::PlanePositionUserImpl : public PlanePosition {
public:
    PlanePositionUserImpl() = default;
    PlanePositionUserImpl(const PlanePositionUserImpl& impl) = default;
    PlanePositionUserImpl& operator=(const PlanePositionUserImpl& impl) = default;
    ~PlanePositionUserImpl() override { FreeMemory(); }
};

PlanePositionUser::PlanePositionUser() = default;

PlanePositionUser::PlanePositionUser(const PlanePositionUser& user) = default;

PlanePositionUser::~PlanePositionUser() = default;

PlanePositionUser& PlanePositionUser::operator=(const PlanePositionUser& user)
{
    if (this != &user)
        static_cast<PlanePosition&>(*m_pImpl) = *user.m_pImpl;
    return *this;
}

bool PlanePositionUser::operator==(const PlanePositionUser& user) const
{
    return static_cast<const PlanePosition&>(*m_pImpl) == *user.m_pImpl;
}

bool PlanePositionUser::operator!=(const PlanePositionUser& user) const
{
    return !(*this == user);
}

void PlanePositionUser::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool PlanePositionUser::Read(const PlanePosition& position, ErrorLog& /*errorlog*/)
{
    static_cast<PlanePosition&>(*m_pImpl) = position;
    return true;
}

bool PlanePositionUser::Write(PlanePosition& position, ErrorLog& /*errorlog*/) const
{
    position = *m_pImpl;
    return true;
}

bool PlanePositionUser::SetImagePosition(float fX, float fY, float fZ)
{
    return m_pImpl->SetImagePosition(fX, fY, fZ);
}

bool PlanePositionUser::GetImagePosition(float& fX, float& fY, float& fZ) const
{
    return m_pImpl->GetImagePosition(fX, fY, fZ);
}

bool PlanePositionUser::GetImagePosition(DcsDecimal& strX, DcsDecimal& strY, DcsDecimal& strZ) const
{
    return m_pImpl->GetImagePosition(strX, strY, strZ);
}

}  // namespace ZORVA
