// The person identification of the owner of an object of inspection. The entries of
// the Person Identification Code Sequence have fixed meanings here: position 0 is
// the person ID (its Code Meaning is the owner's name, a valid PN), position 1 the
// ID type (scheme "DICOS" version "01", "100001".."100005" / "TEXT".."PIV"); later
// entries are additional identifications, countries of residence and citizenship
// (scheme "ISO 3166-1" version "alpha-2", meaning "Country Of Residence <name>" or
// "Country Of Citizenship <name>") and the gender (Code Value "M", "F", "O", "U",
// scheme "DICOS" version "02"), in the order they were added.
#ifndef ZORVA_MODULES_OOIOWNERIDENTIFICATIONMACRO_H
#define ZORVA_MODULES_OOIOWNERIDENTIFICATIONMACRO_H

#include "modules/IdentificationEncodingType.h"
#include "modules/OOIModule.h"
#include "modules/OwnerIdentification.h"
#include "modules/PersonIdentificationMacro.h"

namespace ZORVA {

class OOIOwnerIdentificationMacro : public PersonIdentificationMacro {
public:
    // Two empty entries: person ID and ID type.
    OOIOwnerIdentificationMacro();
    OOIOwnerIdentificationMacro(const OOIOwnerIdentificationMacro& macro);
    OOIOwnerIdentificationMacro& operator=(const OOIOwnerIdentificationMacro& macro);
    ~OOIOwnerIdentificationMacro() override;

    // The base's reads and check, followed by ValidatePersonIdAndIdType (the reads
    // return the base read's result).
    bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog) override;
    bool IsValid(AttributeManager& manager, ErrorLog& errorlog) override;

    // Refuses every array: the positions are set through the setters below.
    bool SetPersonIdentificationCodeSequence(const Array1D<CodeSequence>& codes) override;
    bool AddPersonIdentificationCode(const CodeSequence& code) override;

    bool SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue,
                     const DcsLongString& strName);
    bool GetPersonId(CodeSequence& code) const;
    const CodeSequence* GetPersonId() const;

    bool SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType);
    bool GetIdType(CodeSequence& code) const;
    const CodeSequence* GetIdType() const;

    bool AddAdditionalIdentification(const DcsShortString& strDesignator, const DcsShortString& strValue,
                                     const DcsLongString& strMeaning);
    uint32_t GetNumberOfAdditionalIdentifications() const;
    bool GetAdditionalIdentification(uint32_t nIndex, OwnerIdentification& identification) const;
    bool DeleteAdditionalIdentification(uint32_t nIndex);

    // Each call appends one more country entry.
    bool AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName);
    bool AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName);
    // The first country entry, its Code Meaning cut to the country name.
    bool GetCountryOfResidence(CodeSequence& code) const;
    bool GetCountryOfCitizenship(CodeSequence& code) const;

    // Replaces the first gender entry, else appends one.
    bool SetGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender);
    bool GetGender(CodeSequence& code) const;
    ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER GetGender() const;

    // Positions 0 and 1 present and valid, the owner's name a valid PN, the ID type's
    // value and meaning naming the same type.
    bool ValidatePersonIdAndIdType(AttributeManager& manager, ErrorLog& errorlog);
};

}  // namespace ZORVA

#endif
