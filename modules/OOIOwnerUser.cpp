// The OOI owner data of a user-level object.
#include "modules/OOIOwnerUser.h"

#include <new>

namespace ZORVA {

ObjectOfInspectionOwnerUser::ObjectOfInspectionOwnerUser() : m_pModule(new (std::nothrow) ObjectOfInspectionOwnerModule())
{
}

ObjectOfInspectionOwnerUser::ObjectOfInspectionOwnerUser(const ObjectOfInspectionOwnerUser& user)
    : m_pModule(user.m_pModule ? new (std::nothrow) ObjectOfInspectionOwnerModule(*user.m_pModule)
                               : new (std::nothrow) ObjectOfInspectionOwnerModule())
{
}

ObjectOfInspectionOwnerUser& ObjectOfInspectionOwnerUser::operator=(const ObjectOfInspectionOwnerUser& user)
{
    if (this != &user && m_pModule && user.m_pModule)
        *m_pModule = *user.m_pModule;
    return *this;
}

ObjectOfInspectionOwnerUser::~ObjectOfInspectionOwnerUser()
{
    delete m_pModule;
}

bool ObjectOfInspectionOwnerUser::operator==(const ObjectOfInspectionOwnerUser& user) const
{
    if (!m_pModule || !user.m_pModule)
        return !m_pModule && !user.m_pModule;
    return *m_pModule == *user.m_pModule;
}

bool ObjectOfInspectionOwnerUser::operator!=(const ObjectOfInspectionOwnerUser& user) const
{
    return !(*this == user);
}

bool ObjectOfInspectionOwnerUser::Read(const ObjectOfInspectionOwnerModule& module, ErrorLog& /*errorlog*/)
{
    if (!m_pModule)
        return false;
    *m_pModule = module;
    return true;
}

bool ObjectOfInspectionOwnerUser::Write(ObjectOfInspectionOwnerModule& module, ErrorLog& /*errorlog*/) const
{
    if (!m_pModule)
        return false;
    module = *m_pModule;
    return true;
}

void ObjectOfInspectionOwnerUser::FreeMemory()
{
    if (m_pModule)
        m_pModule->FreeMemory();
}

ObjectOfInspectionOwnerModule* ObjectOfInspectionOwnerUser::GetOOIOwnerModule()
{
    return m_pModule;
}

const ObjectOfInspectionOwnerModule* ObjectOfInspectionOwnerUser::GetOOIOwnerModule() const
{
    return m_pModule;
}

DcsString ObjectOfInspectionOwnerUser::GetTransportClassificationAsString() const
{
    return m_pModule ? m_pModule->GetTransportClassificationAsString() : DcsString("unknown");
}

Array1D<DcsLongString>& ObjectOfInspectionOwnerUser::GetDeidentificationMethod()
{
    if (!m_pModule)
        m_pModule = new ObjectOfInspectionOwnerModule();
    return m_pModule->GetDeidentificationMethod();
}

bool ObjectOfInspectionOwnerUser::DeleteDeidentificationMethod()
{
    if (!m_pModule || !m_pModule->DeleteDeidentificationMethodCodeSequence())
        return false;
    return m_pModule->DeleteDeidentificationMethod();
}

void ObjectOfInspectionOwnerUser::DeleteRiskScore()
{
    if (m_pModule)
        m_pModule->DeleteRiskScore();
}

bool ObjectOfInspectionOwnerUser::SetOOIOwnerType(ObjectOfInspectionOwnerModule::OOI_OWNER_TYPE nType)
{
    return m_pModule ? m_pModule->SetOOIOwnerType(nType) : false;
}

ObjectOfInspectionOwnerModule::OOI_OWNER_TYPE ObjectOfInspectionOwnerUser::GetOOIOwnerType() const
{
    return m_pModule ? m_pModule->GetOOIOwnerType() : ObjectOfInspectionOwnerModule::enumUnknownOOIOwnerType;
}

DcsString ObjectOfInspectionOwnerUser::GetOOIOwnerTypeAsString() const
{
    return m_pModule ? m_pModule->GetOOIOwnerTypeAsString() : DcsString();
}

bool ObjectOfInspectionOwnerUser::SetRiskScore(int16_t nScore)
{
    return m_pModule ? m_pModule->SetRiskScore(nScore) : false;
}

int16_t ObjectOfInspectionOwnerUser::GetRiskScore() const
{
    return m_pModule ? m_pModule->GetRiskScore() : 0;
}

bool ObjectOfInspectionOwnerUser::HasRiskScore() const
{
    return m_pModule ? m_pModule->HasRiskScore() : false;
}

bool ObjectOfInspectionOwnerUser::SetOOIOwnerCreationTime(const DcsDateTime& dtCreation)
{
    return m_pModule ? m_pModule->SetOOIOwnerCreationTime(dtCreation) : false;
}

DcsDateTime ObjectOfInspectionOwnerUser::GetOOIOwnerCreationTime() const
{
    return m_pModule ? m_pModule->GetOOIOwnerCreationTime() : DcsDateTime();
}

bool ObjectOfInspectionOwnerUser::DeleteOOIOwnerCreationTime()
{
    return m_pModule ? m_pModule->DeleteOOIOwnerCreationTime() : false;
}

bool ObjectOfInspectionOwnerUser::HasOOIOwnerCreationTime() const
{
    return m_pModule ? m_pModule->HasOOIOwnerCreationTime() : false;
}

bool ObjectOfInspectionOwnerUser::SetIdentityRemoved(bool bRemoved)
{
    return m_pModule ? m_pModule->SetIdentityRemoved(bRemoved) : false;
}

bool ObjectOfInspectionOwnerUser::GetIdentityRemoved() const
{
    return m_pModule ? m_pModule->GetIdentityRemoved() : false;
}

bool ObjectOfInspectionOwnerUser::SetDeidentificationMethod(const Array1D<DcsLongString>& methods)
{
    return m_pModule ? m_pModule->SetDeidentificationMethod(methods) : false;
}

bool ObjectOfInspectionOwnerUser::GetDeidentificationMethod(Array1D<DcsString>& methods) const
{
    return m_pModule ? m_pModule->GetDeidentificationMethod(methods) : false;
}

bool ObjectOfInspectionOwnerUser::SetTransportClassification(ObjectOfInspectionOwnerModule::TRANSPORT_CLASSIFICATION nClassification)
{
    return m_pModule ? m_pModule->SetTransportClassification(nClassification) : false;
}

ObjectOfInspectionOwnerModule::TRANSPORT_CLASSIFICATION ObjectOfInspectionOwnerUser::GetTransportClassification() const
{
    return m_pModule ? m_pModule->GetTransportClassification() : ObjectOfInspectionOwnerModule::enumUnknownTransportClassification;
}

bool ObjectOfInspectionOwnerUser::SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strName)
{
    return m_pModule ? m_pModule->SetPersonId(strDesignator, strValue, strName) : false;
}

bool ObjectOfInspectionOwnerUser::GetPersonId(OwnerIdentification& identification) const
{
    return m_pModule ? m_pModule->GetPersonId(identification) : false;
}

bool ObjectOfInspectionOwnerUser::SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType)
{
    return m_pModule ? m_pModule->SetIdType(nType) : false;
}

IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE ObjectOfInspectionOwnerUser::GetIdType() const
{
    return m_pModule ? m_pModule->GetIdType() : IdentificationEncodingType::enumUnknownIdentificationEncodingType;
}

bool ObjectOfInspectionOwnerUser::AddAdditionalIdentification(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strMeaning)
{
    return m_pModule ? m_pModule->AddAdditionalIdentification(strDesignator, strValue, strMeaning) : false;
}

bool ObjectOfInspectionOwnerUser::GetAdditionalIdentification(uint32_t nIndex, OwnerIdentification& identification) const
{
    return m_pModule ? m_pModule->GetAdditionalIdentification(nIndex, identification) : false;
}

bool ObjectOfInspectionOwnerUser::DeleteAdditionalIdentification(uint32_t nIndex)
{
    return m_pModule ? m_pModule->DeleteAdditionalIdentification(nIndex) : false;
}

uint32_t ObjectOfInspectionOwnerUser::GetNumberOfAdditionalIdentifications() const
{
    return m_pModule ? m_pModule->GetNumberOfAdditionalIdentifications() : 0;
}

bool ObjectOfInspectionOwnerUser::AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName)
{
    return m_pModule ? m_pModule->AddCountryOfResidence(strCode, strName) : false;
}

bool ObjectOfInspectionOwnerUser::AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName)
{
    return m_pModule ? m_pModule->AddCountryOfCitizenship(strCode, strName) : false;
}

bool ObjectOfInspectionOwnerUser::GetCountryOfResidence(DcsShortString& strCode, DcsString& strName) const
{
    return m_pModule ? m_pModule->GetCountryOfResidence(strCode, strName) : false;
}

bool ObjectOfInspectionOwnerUser::GetCountryOfCitizenship(DcsShortString& strCode, DcsString& strName) const
{
    return m_pModule ? m_pModule->GetCountryOfCitizenship(strCode, strName) : false;
}

bool ObjectOfInspectionOwnerUser::SetGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender)
{
    return m_pModule ? m_pModule->SetGender(nGender) : false;
}

ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER ObjectOfInspectionOwnerUser::GetGender() const
{
    return m_pModule ? m_pModule->GetGender() : ObjectOfInspectionModule::enumUnknownObjectOfInspectionGender;
}

bool ObjectOfInspectionOwnerUser::SetPersonsAddress(const DcsShortText& strAddress)
{
    return m_pModule ? m_pModule->SetPersonsAddress(strAddress) : false;
}

DcsString ObjectOfInspectionOwnerUser::GetPersonsAddress() const
{
    return m_pModule ? m_pModule->GetPersonsAddress() : DcsString();
}

bool ObjectOfInspectionOwnerUser::SetPersonsTelephoneNumbers(const Array1D<DcsLongString>& numbers)
{
    return m_pModule ? m_pModule->SetPersonsTelephoneNumbers(numbers) : false;
}

bool ObjectOfInspectionOwnerUser::GetPersonsTelephoneNumbers(Array1D<DcsString>& numbers) const
{
    return m_pModule ? m_pModule->GetPersonsTelephoneNumbers(numbers) : false;
}

bool ObjectOfInspectionOwnerUser::SetOrganizationName(const DcsLongString& strName)
{
    return m_pModule ? m_pModule->SetOrganizationName(strName) : false;
}

DcsString ObjectOfInspectionOwnerUser::GetOrganizationName() const
{
    return m_pModule ? m_pModule->GetOrganizationName() : DcsString();
}

bool ObjectOfInspectionOwnerUser::SetOrganizationAddress(const DcsShortText& strAddress)
{
    return m_pModule ? m_pModule->SetOrganizationAddress(strAddress) : false;
}

DcsString ObjectOfInspectionOwnerUser::GetOrganizationAddress() const
{
    return m_pModule ? m_pModule->GetOrganizationAddress() : DcsString();
}
}  // namespace ZORVA
