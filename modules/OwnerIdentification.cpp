// One identification of an owner.
#include "modules/OwnerIdentification.h"

namespace ZORVA {

class OwnerIdentification::ImplOwnerIdentification {
public:
    DcsShortString m_strSchemeDesignator;
    DcsShortString m_strCodeValue;
    DcsShortString m_strCodeMeaning;  // the meaning's text, kept unchanged
};

OwnerIdentification::OwnerIdentification() = default;
OwnerIdentification::OwnerIdentification(const OwnerIdentification& identification) = default;
OwnerIdentification::~OwnerIdentification() = default;

OwnerIdentification& OwnerIdentification::operator=(const OwnerIdentification& identification)
{
    if (this != &identification)
        m_pImpl = identification.m_pImpl;
    return *this;
}

bool OwnerIdentification::operator==(const OwnerIdentification& identification) const
{
    return m_pImpl->m_strSchemeDesignator == identification.m_pImpl->m_strSchemeDesignator &&
           m_pImpl->m_strCodeValue == identification.m_pImpl->m_strCodeValue &&
           m_pImpl->m_strCodeMeaning == identification.m_pImpl->m_strCodeMeaning;
}

bool OwnerIdentification::operator!=(const OwnerIdentification& identification) const
{
    return !(*this == identification);
}

bool OwnerIdentification::SetSchemeDesignator(const DcsShortString& strDesignator)
{
    if (!strDesignator.IsValid())
        return false;
    m_pImpl->m_strSchemeDesignator = strDesignator;
    return true;
}

bool OwnerIdentification::SetCodeValue(const DcsShortString& strValue)
{
    if (!strValue.IsValid())
        return false;
    m_pImpl->m_strCodeValue = strValue;
    return true;
}

bool OwnerIdentification::SetCodeMeaning(const DcsLongString& strMeaning)
{
    if (!strMeaning.IsValid())
        return false;
    m_pImpl->m_strCodeMeaning = static_cast<const DcsString&>(strMeaning);
    return true;
}

bool OwnerIdentification::Set(const DcsShortString& strDesignator, const DcsShortString& strValue,
                              const DcsLongString& strMeaning)
{
    if (!strDesignator.IsValid() || !strValue.IsValid() || !strMeaning.IsValid())
        return false;
    m_pImpl->m_strSchemeDesignator = strDesignator;
    m_pImpl->m_strCodeValue = strValue;
    m_pImpl->m_strCodeMeaning = static_cast<const DcsString&>(strMeaning);
    return true;
}

DcsShortString OwnerIdentification::GetSchemeDesignator() const
{
    return m_pImpl->m_strSchemeDesignator;
}

DcsShortString OwnerIdentification::GetCodeValue() const
{
    return m_pImpl->m_strCodeValue;
}

DcsShortString OwnerIdentification::GetCodeMeaning() const
{
    return m_pImpl->m_strCodeMeaning;
}

}  // namespace ZORVA
