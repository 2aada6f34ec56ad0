// The OOI owner data of a user-level object.
#include "modules/OOIOwnerUser.h"

namespace ZORVA {

ObjectOfInspectionOwnerUser::ObjectOfInspectionOwnerUser() = default;
ObjectOfInspectionOwnerUser::ObjectOfInspectionOwnerUser(const ObjectOfInspectionOwnerUser& user) = default;
ObjectOfInspectionOwnerUser::~ObjectOfInspectionOwnerUser() = default;

ObjectOfInspectionOwnerUser& ObjectOfInspectionOwnerUser::operator=(const ObjectOfInspectionOwnerUser& user)
{
    if (this != &user)
        *m_pModule = *user.m_pModule;
    return *this;
}

bool ObjectOfInspectionOwnerUser::operator==(const ObjectOfInspectionOwnerUser& user) const
{
    return *m_pModule == *user.m_pModule;
}

bool ObjectOfInspectionOwnerUser::operator!=(const ObjectOfInspectionOwnerUser& user) const
{
    return !(*this == user);
}

bool ObjectOfInspectionOwnerUser::Read(const ObjectOfInspectionOwnerModule& module, ErrorLog& /*errorlog*/)
{
    *m_pModule = module;
    return true;
}

bool ObjectOfInspectionOwnerUser::Write(ObjectOfInspectionOwnerModule& module, ErrorLog& /*errorlog*/) const
{
    module = *m_pModule;
    return true;
}

void ObjectOfInspectionOwnerUser::FreeMemory()
{
    m_pModule->FreeMemory();
}

ObjectOfInspectionOwnerModule* ObjectOfInspectionOwnerUser::GetOOIOwnerModule()
{
    return m_pModule.Get();
}

const ObjectOfInspectionOwnerModule* ObjectOfInspectionOwnerUser::GetOOIOwnerModule() const
{
    return m_pModule.Get();
}

DcsString ObjectOfInspectionOwnerUser::GetTransportClassificationAsString() const
{
    return m_pModule->GetTransportClassificationAsString();
}

Array1D<DcsLongString>& ObjectOfInspectionOwnerUser::GetDeidentificationMethod()
{
    return m_pModule->GetDeidentificationMethod();
}

bool ObjectOfInspectionOwnerUser::DeleteDeidentificationMethod()
{
    if (!m_pModule->DeleteDeidentificationMethodCodeSequence())
        return false;
    return m_pModule->DeleteDeidentificationMethod();
}

void ObjectOfInspectionOwnerUser::DeleteRiskScore()
{
    m_pModule->DeleteRiskScore();
}

bool ObjectOfInspectionOwnerUser::SetOOIOwnerType(ObjectOfInspectionOwnerModule::OOI_OWNER_TYPE nType)
{
    return m_pModule->SetOOIOwnerType(nType);
}

ObjectOfInspectionOwnerModule::OOI_OWNER_TYPE ObjectOfInspectionOwnerUser::GetOOIOwnerType() const
{
    return m_pModule->GetOOIOwnerType();
}

DcsString ObjectOfInspectionOwnerUser::GetOOIOwnerTypeAsString() const
{
    return m_pModule->GetOOIOwnerTypeAsString();
}

bool ObjectOfInspectionOwnerUser::SetRiskScore(int16_t nScore)
{
    return m_pModule->SetRiskScore(nScore);
}

int16_t ObjectOfInspectionOwnerUser::GetRiskScore() const
{
    return m_pModule->GetRiskScore();
}

bool ObjectOfInspectionOwnerUser::HasRiskScore() const
{
    return m_pModule->HasRiskScore();
}

bool ObjectOfInspectionOwnerUser::SetOOIOwnerCreationTime(const DcsDateTime& dtCreation)
{
    return m_pModule->SetOOIOwnerCreationTime(dtCreation);
}

DcsDateTime ObjectOfInspectionOwnerUser::GetOOIOwnerCreationTime() const
{
    return m_pModule->GetOOIOwnerCreationTime();
}

bool ObjectOfInspectionOwnerUser::DeleteOOIOwnerCreationTime()
{
    return m_pModule->DeleteOOIOwnerCreationTime();
}

bool ObjectOfInspectionOwnerUser::HasOOIOwnerCreationTime() const
{
    return m_pModule->HasOOIOwnerCreationTime();
}

bool ObjectOfInspectionOwnerUser::SetIdentityRemoved(bool bRemoved)
{
    return m_pModule->SetIdentityRemoved(bRemoved);
}

bool ObjectOfInspectionOwnerUser::GetIdentityRemoved() const
{
    return m_pModule->GetIdentityRemoved();
}

bool ObjectOfInspectionOwnerUser::SetDeidentificationMethod(const Array1D<DcsLongString>& methods)
{
    return m_pModule->SetDeidentificationMethod(methods);
}

bool ObjectOfInspectionOwnerUser::GetDeidentificationMethod(Array1D<DcsString>& methods) const
{
    return m_pModule->GetDeidentificationMethod(methods);
}

bool ObjectOfInspectionOwnerUser::SetTransportClassification(ObjectOfInspectionOwnerModule::TRANSPORT_CLASSIFICATION nClassification)
{
    return m_pModule->SetTransportClassification(nClassification);
}

ObjectOfInspectionOwnerModule::TRANSPORT_CLASSIFICATION ObjectOfInspectionOwnerUser::GetTransportClassification() const
{
    return m_pModule->GetTransportClassification();
}

bool ObjectOfInspectionOwnerUser::SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strName)
{
    return m_pModule->SetPersonId(strDesignator, strValue, strName);
}

bool ObjectOfInspectionOwnerUser::GetPersonId(OwnerIdentification& identification) const
{
    return m_pModule->GetPersonId(identification);
}

bool ObjectOfInspectionOwnerUser::SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType)
{
    return m_pModule->SetIdType(nType);
}

IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE ObjectOfInspectionOwnerUser::GetIdType() const
{
    return m_pModule->GetIdType();
}

bool ObjectOfInspectionOwnerUser::AddAdditionalIdentification(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strMeaning)
{
    return m_pModule->AddAdditionalIdentification(strDesignator, strValue, strMeaning);
}

bool ObjectOfInspectionOwnerUser::GetAdditionalIdentification(uint32_t nIndex, OwnerIdentification& identification) const
{
    return m_pModule->GetAdditionalIdentification(nIndex, identification);
}

bool ObjectOfInspectionOwnerUser::DeleteAdditionalIdentification(uint32_t nIndex)
{
    return m_pModule->DeleteAdditionalIdentification(nIndex);
}

uint32_t ObjectOfInspectionOwnerUser::GetNumberOfAdditionalIdentifications() const
{
    return m_pModule->GetNumberOfAdditionalIdentifications();
}

bool ObjectOfInspectionOwnerUser::AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName)
{
    return m_pModule->AddCountryOfResidence(strCode, strName);
}

bool ObjectOfInspectionOwnerUser::AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName)
{
    return m_pModule->AddCountryOfCitizenship(strCode, strName);
}

bool ObjectOfInspectionOwnerUser::GetCountryOfResidence(DcsShortString& strCode, DcsString& strName) const
{
    return m_pModule->GetCountryOfResidence(strCode, strName);
}

bool ObjectOfInspectionOwnerUser::GetCountryOfCitizenship(DcsShortString& strCode, DcsString& strName) const
{
    return m_pModule->GetCountryOfCitizenship(strCode, strName);
}

bool ObjectOfInspectionOwnerUser::SetGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender)
{
    return m_pModule->SetGender(nGender);
}

ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER ObjectOfInspectionOwnerUser::GetGender() const
{
    return m_pModule->GetGender();
}

bool ObjectOfInspectionOwnerUser::SetPersonsAddress(const DcsShortText& strAddress)
{
    return m_pModule->SetPersonsAddress(strAddress);
}

DcsString ObjectOfInspectionOwnerUser::GetPersonsAddress() const
{
    return m_pModule->GetPersonsAddress();
}

bool ObjectOfInspectionOwnerUser::SetPersonsTelephoneNumbers(const Array1D<DcsLongString>& numbers)
{
    return m_pModule->SetPersonsTelephoneNumbers(numbers);
}

bool ObjectOfInspectionOwnerUser::GetPersonsTelephoneNumbers(Array1D<DcsString>& numbers) const
{
    return m_pModule->GetPersonsTelephoneNumbers(numbers);
}

bool ObjectOfInspectionOwnerUser::SetOrganizationName(const DcsLongString& strName)
{
    return m_pModule->SetOrganizationName(strName);
}

DcsString ObjectOfInspectionOwnerUser::GetOrganizationName() const
{
    return m_pModule->GetOrganizationName();
}

bool ObjectOfInspectionOwnerUser::SetOrganizationAddress(const DcsShortText& strAddress)
{
    return m_pModule->SetOrganizationAddress(strAddress);
}

DcsString ObjectOfInspectionOwnerUser::GetOrganizationAddress() const
{
    return m_pModule->GetOrganizationAddress();
}
}  // namespace ZORVA
