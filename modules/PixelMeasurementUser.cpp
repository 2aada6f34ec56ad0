// The pixel measurement mix-in over a PixelMeasurement of its own.
#include "modules/PixelMeasurementUser.h"

#include "modules/PixelMeasurement.h"

namespace ZORVA {

class PixelMeasurementUser::PixelMeasurementUserImpl : public PixelMeasurement {
public:
    PixelMeasurementUserImpl() = default;
    PixelMeasurementUserImpl(const PixelMeasurementUserImpl& impl) = default;
    PixelMeasurementUserImpl& operator=(const PixelMeasurementUserImpl& impl) = default;
    ~PixelMeasurementUserImpl() override { FreeMemory(); }
};

PixelMeasurementUser::PixelMeasurementUser() = default;

PixelMeasurementUser::PixelMeasurementUser(const PixelMeasurementUser& user) = default;

PixelMeasurementUser::~PixelMeasurementUser() = default;

PixelMeasurementUser& PixelMeasurementUser::operator=(const PixelMeasurementUser& user)
{
    if (this != &user)
        static_cast<PixelMeasurement&>(*m_pImpl) = *user.m_pImpl;
    return *this;
}

bool PixelMeasurementUser::operator==(const PixelMeasurementUser& user) const
{
    return static_cast<const PixelMeasurement&>(*m_pImpl) == *user.m_pImpl;
}

bool PixelMeasurementUser::operator!=(const PixelMeasurementUser& user) const
{
    return !(*this == user);
}

void PixelMeasurementUser::FreeMemory()
{
    m_pImpl->FreeMemory();
}

bool PixelMeasurementUser::Read(const PixelMeasurement& measurement, ErrorLog& /*errorlog*/)
{
    static_cast<PixelMeasurement&>(*m_pImpl) = measurement;
    return true;
}

bool PixelMeasurementUser::Write(PixelMeasurement& measurement, ErrorLog& /*errorlog*/) const
{
    measurement = *m_pImpl;
    return true;
}

bool PixelMeasurementUser::SetPixelSpacing(float fRowSpacing, float fColumnSpacing)
{
    return m_pImpl->SetPixelSpacing(fRowSpacing, fColumnSpacing);
}

bool PixelMeasurementUser::SetSliceThickness(float fSliceThickness)
{
    return m_pImpl->SetSliceThickness(fSliceThickness);
}

float PixelMeasurementUser::GetRowSpacing() const
{
    return m_pImpl->GetRowSpacing();
}

float PixelMeasurementUser::GetColumnSpacing() const
{
    return m_pImpl->GetColumnSpacing();
}

float PixelMeasurementUser::GetSliceThickness() const
{
    return m_pImpl->GetSliceThickness();
}

DcsString PixelMeasurementUser::GetRowSpacingAsString() const
{
    return m_pImpl->GetRowSpacingAsString();
}

DcsString PixelMeasurementUser::GetColumnSpacingAsString() const
{
    return m_pImpl->GetColumnSpacingAsString();
}

DcsString PixelMeasurementUser::GetSliceThicknessAsString() const
{
    return m_pImpl->GetSliceThicknessAsString();
}

}  // namespace ZORVA
