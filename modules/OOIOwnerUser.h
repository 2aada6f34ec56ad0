// The OOI owner data of a user-level object: one owner module, created with the mix-in
// (never null: an allocation failure leaves the constructor as std::bad_alloc),
// copied in and out as a whole (Read, Write) and reached value by value through the
// forwards below.
#ifndef ZORVA_MODULES_OOIOWNERUSER_H
#define ZORVA_MODULES_OOIOWNERUSER_H

#include "core/ImplHolder.h"
#include "modules/OOIOwnerModule.h"

namespace ZORVA {

class ObjectOfInspectionOwnerUser {
public:
    ObjectOfInspectionOwnerUser();
    ObjectOfInspectionOwnerUser(const ObjectOfInspectionOwnerUser& user);
    ObjectOfInspectionOwnerUser& operator=(const ObjectOfInspectionOwnerUser& user);
    ~ObjectOfInspectionOwnerUser();

    bool operator==(const ObjectOfInspectionOwnerUser& user) const;
    bool operator!=(const ObjectOfInspectionOwnerUser& user) const;

    // Copy a whole module in or out; nothing is logged.
    bool Read(const ObjectOfInspectionOwnerModule& module, ErrorLog& errorlog);
    bool Write(ObjectOfInspectionOwnerModule& module, ErrorLog& errorlog) const;
    void FreeMemory();

    ObjectOfInspectionOwnerModule* GetOOIOwnerModule();
    const ObjectOfInspectionOwnerModule* GetOOIOwnerModule() const;

    DcsString GetTransportClassificationAsString() const;
    // The module's own values.
    Array1D<DcsLongString>& GetDeidentificationMethod();
    // Empties the de-identification codes, then the method values.
    bool DeleteDeidentificationMethod();
    void DeleteRiskScore();

    bool SetOOIOwnerType(ObjectOfInspectionOwnerModule::OOI_OWNER_TYPE nType);
    ObjectOfInspectionOwnerModule::OOI_OWNER_TYPE GetOOIOwnerType() const;
    DcsString GetOOIOwnerTypeAsString() const;
    bool SetRiskScore(int16_t nScore);
    int16_t GetRiskScore() const;
    bool HasRiskScore() const;
    bool SetOOIOwnerCreationTime(const DcsDateTime& dtCreation);
    DcsDateTime GetOOIOwnerCreationTime() const;
    bool DeleteOOIOwnerCreationTime();
    bool HasOOIOwnerCreationTime() const;
    bool SetIdentityRemoved(bool bRemoved);
    bool GetIdentityRemoved() const;
    bool SetDeidentificationMethod(const Array1D<DcsLongString>& methods);
    bool GetDeidentificationMethod(Array1D<DcsString>& methods) const;
    bool SetTransportClassification(ObjectOfInspectionOwnerModule::TRANSPORT_CLASSIFICATION nClassification);
    ObjectOfInspectionOwnerModule::TRANSPORT_CLASSIFICATION GetTransportClassification() const;
    bool SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strName);
    bool GetPersonId(OwnerIdentification& identification) const;
    bool SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE GetIdType() const;
    bool AddAdditionalIdentification(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strMeaning);
    bool GetAdditionalIdentification(uint32_t nIndex, OwnerIdentification& identification) const;
    bool DeleteAdditionalIdentification(uint32_t nIndex);
    uint32_t GetNumberOfAdditionalIdentifications() const;
    bool AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName);
    bool AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName);
    bool GetCountryOfResidence(DcsShortString& strCode, DcsString& strName) const;
    bool GetCountryOfCitizenship(DcsShortString& strCode, DcsString& strName) const;
    bool SetGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender);
    ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER GetGender() const;
    bool SetPersonsAddress(const DcsShortText& strAddress);
    DcsString GetPersonsAddress() const;
    bool SetPersonsTelephoneNumbers(const Array1D<DcsLongString>& numbers);
    bool GetPersonsTelephoneNumbers(Array1D<DcsString>& numbers) const;
    bool SetOrganizationName(const DcsLongString& strName);
    DcsString GetOrganizationName() const;
    bool SetOrganizationAddress(const DcsShortText& strAddress);
    DcsString GetOrganizationAddress() const;
private:
    ImplHolder<ObjectOfInspectionOwnerModule> m_pModule;
};

}  // namespace ZORVA

#endif
