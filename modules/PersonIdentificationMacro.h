// The person identification macro: the coded identification of a person (Person
// Identification Code Sequence), the person's address and telephone numbers, and
// the organisation the person belongs to (name, address, coded entry). The macro
// reads and writes its attributes directly in the manager it is given (the data set
// or the sequence item that holds it).
#ifndef ZORVA_MODULES_PERSONIDENTIFICATIONMACRO_H
#define ZORVA_MODULES_PERSONIDENTIFICATIONMACRO_H

#include <cstdint>

#include "core/Array1D.h"
#include "core/DcsValueTypes.h"
#include "core/ImplHolder.h"
#include "modules/CodeSequence.h"

namespace ZORVA {

class AttributeManager;
class ErrorLog;

class PersonIdentificationMacro {
public:
    class ImplPersonIdentificationMacro;

    PersonIdentificationMacro();
    // A code list of nCodes default entries.
    explicit PersonIdentificationMacro(uint32_t nCodes);
    PersonIdentificationMacro(const PersonIdentificationMacro& macro);
    PersonIdentificationMacro& operator=(const PersonIdentificationMacro& macro);
    virtual ~PersonIdentificationMacro();

    bool operator==(const PersonIdentificationMacro& macro) const;
    bool operator!=(const PersonIdentificationMacro& macro) const;

    // Strict read; nothing is released first (absent attributes keep their values).
    virtual bool SetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool GetAttributes(AttributeManager& manager, ErrorLog& errorlog);
    // Lenient read.
    virtual bool UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog);
    virtual bool IsValid(AttributeManager& manager, ErrorLog& errorlog);
    // A fresh record: empty code list, empty values.
    virtual void FreeMemory();

    // Replaces the list with copies of the codes, unchecked.
    virtual bool SetPersonIdentificationCodeSequence(const Array1D<CodeSequence>& codes);
    // Appends a code that passes its own check.
    virtual bool AddPersonIdentificationCode(const CodeSequence& code);
    virtual bool GetPersonIdentificationCodeSequence(Array1D<CodeSequence>& codes) const;

    uint32_t GetNumberOfPersonIdentificationCodes() const;
    CodeSequence* GetPersonIdentificationCode(uint32_t nIndex);
    const CodeSequence* GetPersonIdentificationCode(uint32_t nIndex) const;
    // Replaces an existing entry, unchecked.
    bool SetPersonIdentificationCode(uint32_t nIndex, const CodeSequence& code);
    bool DeletePersonIdentificationCode(uint32_t nIndex);
    Array1D<CodeSequence>* GetPersonIdentificationCodes();
    const Array1D<CodeSequence>* GetPersonIdentificationCodes() const;

    // Each setter refuses a value that fails its own check.
    bool SetPersonsAddress(const DcsShortText& strAddress);
    DcsString GetPersonsAddress() const;
    bool SetPersonsTelephoneNumbers(const Array1D<DcsLongString>& numbers);
    bool GetPersonsTelephoneNumbers(Array1D<DcsString>& numbers) const;
    bool SetOrganizationName(const DcsLongString& strName);
    DcsString GetOrganizationName() const;
    bool SetOrganizationAddress(const DcsShortText& strAddress);
    DcsString GetOrganizationAddress() const;
    bool SetOrganizationCodeSequence(const CodeSequence& code);
    bool GetOrganizationCodeSequence(CodeSequence& code) const;
    const CodeSequence& GetOrganizationCodeSequence() const;

    // Personal data (the person's address and telephone numbers, names in the codes)
    // are shown in messages only while this is off; the owner module turns it on when
    // the owner's identity was removed.
    void SetMaskPersonalData(bool bMask);
    bool GetMaskPersonalData() const;

protected:
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict);

private:
    ImplHolder<ImplPersonIdentificationMacro> m_pImpl;
};

}  // namespace ZORVA

#endif  // ZORVA_MODULES_PERSONIDENTIFICATIONMACRO_H
