// The OOI owner module: who owns or answers for the object of inspection (a person,
// a business or another entity), how the owner is identified, when the record was
// made, whether the owner's identity was removed (and how), how the object is
// transported, and a risk score. Everything is held in the single item of the OOI
// Owner Sequence (4010,1047); the owner identification macro's attributes sit in that
// item beside the module's own.
//
// While the identity is removed, messages do not show the owner's name or personal
// values.
#ifndef ZORVA_MODULES_OOIOWNERMODULE_H
#define ZORVA_MODULES_OOIOWNERMODULE_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"
#include "modules/OOIOwnerIdentificationMacro.h"
#include "modules/OwnerIdentification.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class ObjectOfInspectionOwnerModule {
public:
    class ImplObjectOfInspectionOwnerModule;

    enum OOI_OWNER_TYPE : int32_t {
        enumUnknownOOIOwnerType = 0,
        enumOwnerPerson = 1,    // "PERSON"
        enumOwnerBusiness = 2,  // "BUSINESS"
        enumOwnerEntity = 3,    // "ENTITY"
        enumOwnerOther = 4,     // "OTHER"
        enumOwnerUnknown = 5    // "UNKNOWN"
    };

    enum TRANSPORT_CLASSIFICATION : int32_t {
        enumUnknownTransportClassification = 0,
        enumHazmat = 1,      // "HAZMAT"
        enumWeapons = 2,     // "WEAPONS"
        enumMedical = 3,     // "MEDICAL"
        enumCommercial = 4,  // "COMMERCIAL"
        enumPersonal = 5,    // "PERSONAL"
        enumGovernment = 6   // "GOVERNMENT"
    };

    ObjectOfInspectionOwnerModule();
    ObjectOfInspectionOwnerModule(const ObjectOfInspectionOwnerModule& module);
    ObjectOfInspectionOwnerModule& operator=(const ObjectOfInspectionOwnerModule& module);
    ~ObjectOfInspectionOwnerModule();

    bool operator==(const ObjectOfInspectionOwnerModule& module) const;
    bool operator!=(const ObjectOfInspectionOwnerModule& module) const;

    // Strict and lenient reads of the OOI Owner Sequence's item; neither releases the
    // held values first.
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Writes the sequence with one item; everything that can be written is written.
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
    // The default record.
    void FreeMemory();

    // 1 to 5; anything else is refused.
    bool SetOOIOwnerType(OOI_OWNER_TYPE nType);
    OOI_OWNER_TYPE GetOOIOwnerType() const;
    DcsString GetOOIOwnerTypeAsString() const;

    bool SetRiskScore(int16_t nScore);
    // 0 when not set.
    int16_t GetRiskScore() const;
    bool HasRiskScore() const;
    void DeleteRiskScore();

    // Refuses a date-time that fails its check.
    bool SetOOIOwnerCreationTime(const DcsDateTime& dtCreation);
    DcsDateTime GetOOIOwnerCreationTime() const;
    bool DeleteOOIOwnerCreationTime();
    bool HasOOIOwnerCreationTime() const;

    bool SetIdentityRemoved(bool bRemoved);
    bool GetIdentityRemoved() const;
    DcsString GetIdentityRemovedAsString() const;

    // Stored only when every value passes its check (an empty array empties them).
    bool SetDeidentificationMethod(const Array1D<DcsLongString>& methods);
    bool GetDeidentificationMethod(Array1D<DcsString>& methods) const;
    Array1D<DcsLongString>& GetDeidentificationMethod();
    const Array1D<DcsLongString>& GetDeidentificationMethod() const;
    bool DeleteDeidentificationMethod();

    // Stored only when every code passes its own check.
    bool SetDeidentificationMethodCodeSequence(const Array1D<CodeSequence>& codes);
    bool GetDeidentificationMethodCodeSequence(Array1D<CodeSequence>& codes) const;
    bool DeleteDeidentificationMethodCodeSequence();

    // 0 (clears) to 6; anything above is refused.
    bool SetTransportClassification(TRANSPORT_CLASSIFICATION nClassification);
    TRANSPORT_CLASSIFICATION GetTransportClassification() const;
    DcsString GetTransportClassificationAsString() const;

    bool SetOOIOwnerIdentification(const OOIOwnerIdentificationMacro& identification);
    bool GetOOIOwnerIdentification(OOIOwnerIdentificationMacro& identification) const;
    OOIOwnerIdentificationMacro& GetOOIOwnerIdentification();
    const OOIOwnerIdentificationMacro& GetOOIOwnerIdentification() const;

    // The owner identification piece by piece.
    bool SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue, const DcsLongString& strName);
    // True when a person ID entry exists.
    bool GetPersonId(OwnerIdentification& identification) const;
    bool SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
    // The type named by the ID type entry's Code Meaning; 0 without one.
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE GetIdType() const;
    bool AddAdditionalIdentification(const DcsShortString& strDesignator, const DcsShortString& strValue,
                                     const DcsLongString& strMeaning);
    bool GetAdditionalIdentification(uint32_t nIndex, OwnerIdentification& identification) const;
    bool DeleteAdditionalIdentification(uint32_t nIndex);
    uint32_t GetNumberOfAdditionalIdentifications() const;
    bool AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName);
    bool AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName);
    // The country code and name of the first entry; false without one.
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

    ImplObjectOfInspectionOwnerModule* GetImpl();
    const ImplObjectOfInspectionOwnerModule* GetImpl() const;

private:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

    ImplHolder<ImplObjectOfInspectionOwnerModule> m_pImpl;
};

}  // namespace ZORVA

#endif
