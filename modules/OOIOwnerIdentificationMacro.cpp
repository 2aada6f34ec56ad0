// The person identification of an object of inspection's owner.
#include "modules/OOIOwnerIdentificationMacro.h"

#include <string>

#include "core/DcsPersonName.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "modules/IdentificationEncodingTypeConversions.h"

namespace ZORVA {

namespace {

const char* const kResidence = "Country Of Residence";      // 20 characters
const char* const kCitizenship = "Country Of Citizenship";  // 22 characters

std::string Text(const DcsString& str)
{
    return str.Get() ? std::string(str.Get(), str.GetLength()) : std::string();
}

bool IsGenderValue(const DcsString& value)
{
    return value == "F" || value == "M" || value == "O" || value == "U";
}

int FindGender(const Array1D<CodeSequence>& codes)
{
    for (uint32_t i = 0; i < codes.GetSize(); ++i)
        if (IsGenderValue(codes[i].GetCodeValue()))
            return static_cast<int>(i);
    return -1;
}

bool AddCountry(OOIOwnerIdentificationMacro& macro, const char* pPrefix, const DcsShortString& strCode,
                const DcsString& strName)
{
    CodeSequence code;
    code.SetCodeValue(strCode);
    code.SetCodeMeaning(DcsLongString((std::string(pPrefix) + " " + Text(strName)).c_str()));
    code.SetSchemeDesignator(DcsShortString("ISO 3166-1"));
    code.SetSchemeVersion(DcsShortString("alpha-2"));
    return macro.AddPersonIdentificationCode(code);
}

// The first entry whose meaning begins with the prefix, its meaning cut to what follows
// the prefix and one blank (empty when the meaning is no longer than that).
bool GetCountry(const Array1D<CodeSequence>* pCodes, const std::string& prefix, CodeSequence& code)
{
    if (!pCodes)
        return false;
    for (uint32_t i = 0; i < pCodes->GetSize(); ++i) {
        const std::string meaning = Text((*pCodes)[i].GetCodeMeaning());
        if (meaning.compare(0, prefix.size(), prefix) != 0)
            continue;
        code = (*pCodes)[i];
        const size_t nStart = prefix.size() + 1;
        code.SetCodeMeaning(DcsLongString(nStart < meaning.size() ? meaning.substr(nStart).c_str() : ""));
        return true;
    }
    return false;
}

}  // namespace

OOIOwnerIdentificationMacro::OOIOwnerIdentificationMacro() : PersonIdentificationMacro(2) {}

OOIOwnerIdentificationMacro::OOIOwnerIdentificationMacro(const OOIOwnerIdentificationMacro& macro) = default;

OOIOwnerIdentificationMacro& OOIOwnerIdentificationMacro::operator=(const OOIOwnerIdentificationMacro& macro)
{
    PersonIdentificationMacro::operator=(macro);
    return *this;
}

OOIOwnerIdentificationMacro::~OOIOwnerIdentificationMacro() = default;

bool OOIOwnerIdentificationMacro::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bRead = PersonIdentificationMacro::SetAttributes(manager, errorlog);
    ValidatePersonIdAndIdType(manager, errorlog);
    return bRead;
}

bool OOIOwnerIdentificationMacro::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return PersonIdentificationMacro::GetAttributes(manager, errorlog);
}

bool OOIOwnerIdentificationMacro::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bRead = PersonIdentificationMacro::UpdateAttributes(manager, errorlog);
    ValidatePersonIdAndIdType(manager, errorlog);
    return bRead;
}

bool OOIOwnerIdentificationMacro::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    PersonIdentificationMacro::IsValid(manager, errorlog);
    ValidatePersonIdAndIdType(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool OOIOwnerIdentificationMacro::SetPersonIdentificationCodeSequence(const Array1D<CodeSequence>& /*codes*/)
{
    return false;
}

bool OOIOwnerIdentificationMacro::AddPersonIdentificationCode(const CodeSequence& code)
{
    return PersonIdentificationMacro::AddPersonIdentificationCode(code);
}

bool OOIOwnerIdentificationMacro::SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue,
                                              const DcsLongString& strName)
{
    if (CodeSequence* pPersonId = GetPersonIdentificationCode(0)) {
        pPersonId->FreeMemory();
        pPersonId->SetSchemeDesignator(strDesignator);
        pPersonId->SetCodeValue(strValue);
        pPersonId->SetCodeMeaning(strName);
        return true;
    }
    Array1D<CodeSequence> codes(2);
    if (codes.GetSize() != 2)
        return false;
    codes[0].SetSchemeDesignator(strDesignator);
    codes[0].SetCodeValue(strValue);
    codes[0].SetCodeMeaning(strName);
    return PersonIdentificationMacro::SetPersonIdentificationCodeSequence(codes);
}

bool OOIOwnerIdentificationMacro::GetPersonId(CodeSequence& code) const
{
    const CodeSequence* pPersonId = GetPersonId();
    if (!pPersonId)
        return false;
    code = *pPersonId;
    return true;
}

const CodeSequence* OOIOwnerIdentificationMacro::GetPersonId() const
{
    return GetPersonIdentificationCode(0);
}

bool OOIOwnerIdentificationMacro::SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType)
{
    if (!IsValidIdentificationEncodingType(nType))
        return false;
    CodeSequence idType;
    CodeSequence* pIdType = GetPersonIdentificationCode(1);
    CodeSequence& target = pIdType ? *pIdType : idType;
    target.SetSchemeDesignator(DcsShortString("DICOS"));
    target.SetSchemeVersion(DcsShortString("01"));
    target.SetCodeValue(DcsShortString(IdentificationEncodingTypeToCodeValue(nType)));
    target.SetCodeMeaning(DcsLongString(IdentificationEncodingTypeToCodeMeaning(nType)));
    if (pIdType)
        return true;
    Array1D<CodeSequence> codes(2);
    if (codes.GetSize() != 2)
        return false;
    if (const CodeSequence* pPersonId = GetPersonIdentificationCode(0))
        codes[0] = *pPersonId;
    codes[1] = idType;
    return PersonIdentificationMacro::SetPersonIdentificationCodeSequence(codes);
}

bool OOIOwnerIdentificationMacro::GetIdType(CodeSequence& code) const
{
    const CodeSequence* pIdType = GetIdType();
    if (!pIdType)
        return false;
    code = *pIdType;
    return true;
}

const CodeSequence* OOIOwnerIdentificationMacro::GetIdType() const
{
    return GetPersonIdentificationCode(1);
}

bool OOIOwnerIdentificationMacro::AddAdditionalIdentification(const DcsShortString& strDesignator,
                                                              const DcsShortString& strValue,
                                                              const DcsLongString& strMeaning)
{
    CodeSequence code;
    code.SetSchemeDesignator(strDesignator);
    code.SetCodeValue(strValue);
    code.SetCodeMeaning(strMeaning);
    return AddPersonIdentificationCode(code);
}

uint32_t OOIOwnerIdentificationMacro::GetNumberOfAdditionalIdentifications() const
{
    const uint32_t n = GetNumberOfPersonIdentificationCodes();
    return n > 2 ? n - 2 : 0;
}

bool OOIOwnerIdentificationMacro::GetAdditionalIdentification(uint32_t nIndex,
                                                              OwnerIdentification& identification) const
{
    if (nIndex > UINT32_MAX - 2)
        return false;
    const CodeSequence* pCode = GetPersonIdentificationCode(nIndex + 2);
    if (!pCode)
        return false;
    const DcsShortString designator = pCode->GetSchemeDesignator();
    const DcsShortString value = pCode->GetCodeValue();
    const DcsLongString meaning = pCode->GetCodeMeaning();
    if (!designator.IsValid() || !value.IsValid() || !meaning.IsValid())
        return false;
    return identification.Set(designator, value, meaning);
}

bool OOIOwnerIdentificationMacro::DeleteAdditionalIdentification(uint32_t nIndex)
{
    if (nIndex > UINT32_MAX - 2)
        return false;
    return DeletePersonIdentificationCode(nIndex + 2);
}

bool OOIOwnerIdentificationMacro::AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName)
{
    return AddCountry(*this, kResidence, strCode, strName);
}

bool OOIOwnerIdentificationMacro::AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName)
{
    return AddCountry(*this, kCitizenship, strCode, strName);
}

bool OOIOwnerIdentificationMacro::GetCountryOfResidence(CodeSequence& code) const
{
    return GetCountry(GetPersonIdentificationCodes(), kResidence, code);
}

bool OOIOwnerIdentificationMacro::GetCountryOfCitizenship(CodeSequence& code) const
{
    return GetCountry(GetPersonIdentificationCodes(), kCitizenship, code);
}

bool OOIOwnerIdentificationMacro::SetGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender)
{
    static const char* const kValues[] = {"", "M", "F", "O", "U"};
    static const char* const kMeanings[] = {"", "MALE", "FEMALE", "OTHER", "UNKNOWN"};
    if (nGender < 1 || nGender > 4)
        return false;
    CodeSequence code;
    code.SetCodeValue(DcsShortString(kValues[nGender]));
    code.SetCodeMeaning(DcsLongString(kMeanings[nGender]));
    code.SetSchemeDesignator(DcsShortString("DICOS"));
    code.SetSchemeVersion(DcsShortString("02"));
    const int nAt = FindGender(*GetPersonIdentificationCodes());
    if (nAt >= 0)
        return SetPersonIdentificationCode(static_cast<uint32_t>(nAt), code);
    return AddPersonIdentificationCode(code);
}

bool OOIOwnerIdentificationMacro::GetGender(CodeSequence& code) const
{
    const int nAt = FindGender(*GetPersonIdentificationCodes());
    if (nAt < 0)
        return false;
    code = *GetPersonIdentificationCode(static_cast<uint32_t>(nAt));
    return true;
}

ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER OOIOwnerIdentificationMacro::GetGender() const
{
    const int nAt = FindGender(*GetPersonIdentificationCodes());
    if (nAt < 0)
        return ObjectOfInspectionModule::enumUnknownObjectOfInspectionGender;
    return ObjectOfInspectionModule::GenderFromString(GetPersonIdentificationCode(static_cast<uint32_t>(nAt))->GetCodeValue());
}

bool OOIOwnerIdentificationMacro::ValidatePersonIdAndIdType(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    CodeSequence* pPersonId = GetPersonIdentificationCode(0);
    CodeSequence* pIdType = GetPersonIdentificationCode(1);
    if (!pPersonId || !pIdType || !pPersonId->IsValid(manager, errorlog) || !pIdType->IsValid(manager, errorlog)) {
        errorlog.AddError(DcsString("SQ"), Tag(0x0040, 0x1101),
                          DcsString("OOI Owner Person Identification Code Sequence requires Person-Id and Id-Type "
                                    "Code Sequence entries for OOI responsible-person or owner"));
        return false;
    }
    errorlog.PushPath(Tag(0x0040, 0x1101));
    const DcsLongString name = pPersonId->GetCodeMeaning();
    if (!DcsPersonName(name).IsValid()) {
        // The owner's name is personal data: not shown once the identity was removed.
        const std::string shown = GetMaskPersonalData() ? std::string("(identity removed)") : Text(name);
        errorlog.AddError(DcsString("LO"), Tag(0x0008, 0x0104),
                          DcsString(FormatString("OOI Owner Person Identification Code Sequence, Primary "
                                                 "Identification Code Meaning must be a valid VR=PN. Value=%s",
                                                 shown.c_str())
                                        .c_str()));
    }
    const DcsShortString value = pIdType->GetCodeValue();
    const DcsLongString meaning = pIdType->GetCodeMeaning();
    if (IdentificationEncodingTypeFromCodeValue(value) != IdentificationEncodingTypeFromCodeMeaning(meaning))
        errorlog.AddError(DcsString("SH"), Tag(0x0008, 0x0100),
                          DcsString(FormatString("OOI Owner Person Identification Code Sequence, Id-Type mismatched "
                                                 "CodeValue/CodeMeaning. Value/Meaning=%s/%s",
                                                 Text(value).c_str(), Text(meaning).c_str())
                                        .c_str()));
    errorlog.PopPath();
    return errorlog.NumErrors() == nErrors;
}

}  // namespace ZORVA
