// The person identification macro.
#include "modules/PersonIdentificationMacro.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

class PersonIdentificationMacro::ImplPersonIdentificationMacro {
public:
    ImplPersonIdentificationMacro() = default;
    explicit ImplPersonIdentificationMacro(uint32_t nCodes) : m_vCodes(nCodes) {}

    Array1D<CodeSequence> m_vCodes;            // (0040,1101) SQ
    DcsShortText m_strPersonsAddress;          // (0040,1102) ST
    Array1D<DcsLongString> m_vTelephoneNumbers;  // (0040,1103) LO
    DcsLongString m_strOrganizationName;       // (0008,0080) LO
    DcsShortText m_strOrganizationAddress;     // (0008,0081) ST
    CodeSequence m_OrganizationCode;           // (0008,0082) SQ, one item
    bool m_bMaskPersonalData = false;
};

namespace {

typedef PersonIdentificationMacro::ImplPersonIdentificationMacro Impl;

const TagInfo kCodes(Tag(0x0040, 0x1101), "Person Identification Code Sequence", "SQ");
const TagInfo kPersonsAddress(Tag(0x0040, 0x1102), "Person's Address", "ST");
const TagInfo kTelephoneNumbers(Tag(0x0040, 0x1103), "Person's Telephone Numbers", "LO");
const TagInfo kOrganizationName(Tag(0x0008, 0x0080), "Organization Name", "LO");
const TagInfo kOrganizationAddress(Tag(0x0008, 0x0081), "Organization Address", "ST");
const TagInfo kOrganizationCode(Tag(0x0008, 0x0082), "Organization Code Sequence", "SQ");

const char* const kMasked = "(identity removed)";

void Error(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& text)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(text.c_str()));
}

// The Type 3 check of a personal value; with masking the message does not show it.
bool CheckPersonalValue(const DcsString& value, const TagInfo& tagInfo, bool bMask, ErrorLog& errorlog)
{
    if (!bMask)
        return ValidateAttributeValue(value, enumType3, tagInfo, errorlog);
    if (value.IsEmpty() || value.IsValid())
        return true;
    Error(errorlog, tagInfo,
          FormatString("Optional attribute(Type=3): %s is not empty and not valid. Value=%s", tagInfo.GetName(),
                       kMasked));
    return false;
}

}  // namespace

PersonIdentificationMacro::PersonIdentificationMacro() = default;

PersonIdentificationMacro::PersonIdentificationMacro(uint32_t nCodes) : m_pImpl(std::in_place, nCodes) {}

PersonIdentificationMacro::PersonIdentificationMacro(const PersonIdentificationMacro& macro) = default;

PersonIdentificationMacro& PersonIdentificationMacro::operator=(const PersonIdentificationMacro& macro)
{
    if (this != &macro)
        m_pImpl = macro.m_pImpl;
    return *this;
}

PersonIdentificationMacro::~PersonIdentificationMacro() = default;

bool PersonIdentificationMacro::operator==(const PersonIdentificationMacro& macro) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *macro.m_pImpl;
    if (a.m_vCodes.GetSize() != b.m_vCodes.GetSize() ||
        a.m_vTelephoneNumbers.GetSize() != b.m_vTelephoneNumbers.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vCodes.GetSize(); ++i)
        if (a.m_vCodes[i] != b.m_vCodes[i])
            return false;
    for (uint32_t i = 0; i < a.m_vTelephoneNumbers.GetSize(); ++i)
        if (a.m_vTelephoneNumbers[i] != b.m_vTelephoneNumbers[i])
            return false;
    return a.m_strPersonsAddress == b.m_strPersonsAddress && a.m_strOrganizationName == b.m_strOrganizationName &&
           a.m_strOrganizationAddress == b.m_strOrganizationAddress && a.m_OrganizationCode == b.m_OrganizationCode;
}

bool PersonIdentificationMacro::operator!=(const PersonIdentificationMacro& macro) const
{
    return !(*this == macro);
}

bool PersonIdentificationMacro::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool PersonIdentificationMacro::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool PersonIdentificationMacro::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();

    AttributeSequence* pCodes = nullptr;
    FindValidAttribute<AttributeSequence>(kCodes, manager, pCodes, bStrict ? kCodes.GetName() : nullptr, errorlog);
    if (pCodes) {
        const uint64_t nItems = pCodes->GetNumberOfItems();
        if (nItems == 0) {
            Error(errorlog, kCodes, "Person Identification Macro Code Sequence cannot have 0 items.");
        } else {
            impl.m_vCodes.FreeMemory();
            ErrorLogPathScope path(errorlog, kCodes.GetTag());
            for (uint64_t i = 0; i < nItems; ++i) {
                CodeSequence code;
                AttributeManager* pItem = (*pCodes)[i];
                if (pItem && code.SetAttributes(*pItem, errorlog))
                    impl.m_vCodes.Add(code);
                else
                    Error(errorlog, kCodes,
                          FormatString("Person ID Macro failed to set attributes. Item [%d of %d]", static_cast<int>(i),
                                       static_cast<int>(nItems)));
            }
        }
    }

    AttributeString* pAttribute = nullptr;
    GetAttributeValue<DcsShortText>(pAttribute, impl.m_strPersonsAddress, kPersonsAddress, manager, nullptr, errorlog,
                                    false, false);
    GetAttributeValue<Array1D<DcsLongString>>(pAttribute, impl.m_vTelephoneNumbers, kTelephoneNumbers, manager,
                                              nullptr, errorlog, false, false);

    bool bNameRead = false;
    if (manager.HasAttribute(kOrganizationName.GetTag()))
        bNameRead = GetAttributeValue<DcsLongString>(pAttribute, impl.m_strOrganizationName, kOrganizationName,
                                                     manager, nullptr, errorlog, bStrict, false) == enumAttributeRead;

    bool bCodeRead = false;
    if (manager.HasAttribute(kOrganizationCode.GetTag())) {
        const bool bNamed = bStrict && !bNameRead;
        ErrorLogPathScope path(errorlog, kOrganizationCode.GetTag());
        AttributeSequence* pOrganization = nullptr;
        FindValidAttribute<AttributeSequence>(kOrganizationCode, manager, pOrganization,
                                              bNamed ? kOrganizationCode.GetName() : nullptr, errorlog);
        if (pOrganization) {
            if (pOrganization->GetNumberOfItems() == 0) {
                if (bNamed)
                    Error(errorlog, kOrganizationCode,
                          "Person Identification Macro Organization Code Sequence has 0 items but must have 1 item.");
            } else if (AttributeManager* pItem = (*pOrganization)[0]) {
                bCodeRead = impl.m_OrganizationCode.SetAttributes(*pItem, errorlog);
            }
        }
    }
    if (bStrict && !bNameRead && !bCodeRead) {
        const char* pText =
            "Person Identification Macro missing conditional required attributes 'Organization Name' or "
            "'Organization Code Sequence'";
        Error(errorlog, kOrganizationName, pText);
        Error(errorlog, kOrganizationCode, pText);
    }

    GetAttributeValue<DcsShortText>(pAttribute, impl.m_strOrganizationAddress, kOrganizationAddress, manager, nullptr,
                                    errorlog, false, false);
    return errorlog.NumErrors() == nErrors;
}

bool PersonIdentificationMacro::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    {
        ErrorLogPathScope path(errorlog, kCodes.GetTag());
        if (impl.m_vCodes.GetSize() == 0) {
            Error(errorlog, kCodes, "Person Identification Macro Identification Code Sequence is empty and cannot be set.");
        } else {
            AttributeSequence* pCodes = nullptr;
            if (FindOrCreateValidAttribute<AttributeSequence>(kCodes.GetTag(), manager, pCodes, true, kCodes.GetName(),
                                                              errorlog) &&
                pCodes->Allocate(impl.m_vCodes.GetSize(), &manager)) {
                for (uint32_t i = 0; i < impl.m_vCodes.GetSize(); ++i)
                    if (AttributeManager* pItem = (*pCodes)[i])
                        impl.m_vCodes[i].GetAttributes(*pItem, errorlog);
            }
        }
    }

    SetAttributeValueIfValid<DcsShortText>(impl.m_strPersonsAddress, kPersonsAddress, manager, kPersonsAddress.GetName(),
                                           errorlog);

    bool bNumbersValid = impl.m_vTelephoneNumbers.GetSize() > 0;
    for (uint32_t i = 0; i < impl.m_vTelephoneNumbers.GetSize(); ++i)
        bNumbersValid = bNumbersValid && impl.m_vTelephoneNumbers[i].IsValid();
    if (bNumbersValid)
        SetAttributeValue<Array1D<DcsLongString>>(impl.m_vTelephoneNumbers, kTelephoneNumbers, manager,
                                                  kTelephoneNumbers.GetName(), errorlog);

    bool bNameWritten = false;
    if (!impl.m_strOrganizationName.IsEmpty() && impl.m_strOrganizationName.IsValid())
        bNameWritten = SetAttributeValue<DcsLongString>(impl.m_strOrganizationName, kOrganizationName, manager,
                                                        kOrganizationName.GetName(), errorlog);
    if (bNameWritten) {
        if (!impl.m_OrganizationCode.IsEmpty() && impl.m_OrganizationCode.IsValid())
            SetAttributeSequenceItem(impl.m_OrganizationCode, kOrganizationCode, manager, kOrganizationCode.GetName(),
                                     errorlog);
    } else if (!SetAttributeSequenceItem(impl.m_OrganizationCode, kOrganizationCode, manager,
                                         kOrganizationCode.GetName(), errorlog)) {
        const char* pText =
            "Person Identification Macro conditional required attributes 'Organization Name' or 'Organization Code "
            "Sequence' not set.";
        Error(errorlog, kOrganizationName, pText);
        Error(errorlog, kOrganizationCode, pText);
    }

    SetAttributeValueIfValid<DcsShortText>(impl.m_strOrganizationAddress, kOrganizationAddress, manager,
                                           kOrganizationAddress.GetName(), errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool PersonIdentificationMacro::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    {
        ErrorLogPathScope path(errorlog, kCodes.GetTag());
        if (impl.m_vCodes.GetSize() == 0)
            Error(errorlog, kCodes, "Person Identification Macro Identification Code Sequence cannot be empty.");
        for (uint32_t i = 0; i < impl.m_vCodes.GetSize(); ++i)
            impl.m_vCodes[i].IsValid(manager, errorlog);
    }

    CheckPersonalValue(impl.m_strPersonsAddress, kPersonsAddress, impl.m_bMaskPersonalData, errorlog);
    for (uint32_t i = 0; i < impl.m_vTelephoneNumbers.GetSize(); ++i)
        CheckPersonalValue(impl.m_vTelephoneNumbers[i], kTelephoneNumbers, impl.m_bMaskPersonalData, errorlog);

    if (!impl.m_strOrganizationName.IsEmpty() && impl.m_strOrganizationName.IsValid()) {
        ValidateAttributeValue(impl.m_strOrganizationName, enumType1, kOrganizationName, errorlog);
    } else if (!impl.m_OrganizationCode.IsEmpty()) {
        bool bCodeValid = false;
        {
            ErrorLogPathScope path(errorlog, kOrganizationCode.GetTag());
            bCodeValid = impl.m_OrganizationCode.IsValid(manager, errorlog);
        }
        if (!bCodeValid) {
            const char* pText =
                "Person Identification Macro 'Organization Name' or 'Organization Code Sequence' must be specified.";
            Error(errorlog, kOrganizationName, pText);
            Error(errorlog, kOrganizationCode, pText);
        }
    } else {
        Error(errorlog, kOrganizationCode,
              "Person Identification Macro Organization Code Sequence cannot be empty if Organization Name is not "
              "specified.");
    }

    ValidateAttributeValue(impl.m_strOrganizationAddress, enumType3, kOrganizationAddress, errorlog);
    return errorlog.NumErrors() == nErrors;
}

void PersonIdentificationMacro::FreeMemory()
{
    const bool bMask = m_pImpl->m_bMaskPersonalData;
    *m_pImpl = Impl();
    m_pImpl->m_bMaskPersonalData = bMask;
}

bool PersonIdentificationMacro::SetPersonIdentificationCodeSequence(const Array1D<CodeSequence>& codes)
{
    if (&codes == &m_pImpl->m_vCodes)
        return true;
    m_pImpl->m_vCodes.FreeMemory();
    for (uint32_t i = 0; i < codes.GetSize(); ++i)
        if (!m_pImpl->m_vCodes.Add(codes[i]))
            return false;
    return true;
}

bool PersonIdentificationMacro::AddPersonIdentificationCode(const CodeSequence& code)
{
    CodeSequence copy(code);
    if (!copy.IsValid())
        return false;
    return m_pImpl->m_vCodes.Add(code);
}

bool PersonIdentificationMacro::GetPersonIdentificationCodeSequence(Array1D<CodeSequence>& codes) const
{
    const Array1D<CodeSequence>& list = m_pImpl->m_vCodes;
    if (&codes == &list)
        return true;
    if (codes.GetSize() != list.GetSize()) {
        codes.FreeMemory();
        if (list.GetSize() > 0 && !codes.SetSize(list.GetSize(), false))
            return false;
    }
    for (uint32_t i = 0; i < list.GetSize(); ++i)
        codes[i] = list[i];
    return true;
}

uint32_t PersonIdentificationMacro::GetNumberOfPersonIdentificationCodes() const
{
    return m_pImpl->m_vCodes.GetSize();
}

CodeSequence* PersonIdentificationMacro::GetPersonIdentificationCode(uint32_t nIndex)
{
    return nIndex < m_pImpl->m_vCodes.GetSize() ? &m_pImpl->m_vCodes[nIndex] : nullptr;
}

const CodeSequence* PersonIdentificationMacro::GetPersonIdentificationCode(uint32_t nIndex) const
{
    return nIndex < m_pImpl->m_vCodes.GetSize() ? &m_pImpl->m_vCodes[nIndex] : nullptr;
}

bool PersonIdentificationMacro::SetPersonIdentificationCode(uint32_t nIndex, const CodeSequence& code)
{
    if (nIndex >= m_pImpl->m_vCodes.GetSize())
        return false;
    m_pImpl->m_vCodes[nIndex] = code;
    return true;
}

bool PersonIdentificationMacro::DeletePersonIdentificationCode(uint32_t nIndex)
{
    Array1D<CodeSequence>& list = m_pImpl->m_vCodes;
    if (nIndex >= list.GetSize())
        return false;
    Array1D<CodeSequence> kept;
    for (uint32_t i = 0; i < list.GetSize(); ++i)
        if (i != nIndex && !kept.Add(list[i]))
            return false;
    list = kept;
    return true;
}

Array1D<CodeSequence>* PersonIdentificationMacro::GetPersonIdentificationCodes()
{
    return &m_pImpl->m_vCodes;
}

const Array1D<CodeSequence>* PersonIdentificationMacro::GetPersonIdentificationCodes() const
{
    return &m_pImpl->m_vCodes;
}

bool PersonIdentificationMacro::SetPersonsAddress(const DcsShortText& strAddress)
{
    if (!strAddress.IsValid())
        return false;
    m_pImpl->m_strPersonsAddress = strAddress;
    return true;
}

DcsString PersonIdentificationMacro::GetPersonsAddress() const
{
    return m_pImpl->m_strPersonsAddress;
}

bool PersonIdentificationMacro::SetPersonsTelephoneNumbers(const Array1D<DcsLongString>& numbers)
{
    for (uint32_t i = 0; i < numbers.GetSize(); ++i)
        if (!numbers[i].IsValid())
            return false;
    m_pImpl->m_vTelephoneNumbers = numbers;
    return true;
}

bool PersonIdentificationMacro::GetPersonsTelephoneNumbers(Array1D<DcsString>& numbers) const
{
    const Array1D<DcsLongString>& held = m_pImpl->m_vTelephoneNumbers;
    if (numbers.GetSize() != held.GetSize()) {
        numbers.FreeMemory();
        if (held.GetSize() > 0 && !numbers.SetSize(held.GetSize(), false))
            return false;
    }
    for (uint32_t i = 0; i < held.GetSize(); ++i)
        numbers[i] = held[i];
    return true;
}

bool PersonIdentificationMacro::SetOrganizationName(const DcsLongString& strName)
{
    if (!strName.IsValid())
        return false;
    m_pImpl->m_strOrganizationName = strName;
    return true;
}

DcsString PersonIdentificationMacro::GetOrganizationName() const
{
    return m_pImpl->m_strOrganizationName;
}

bool PersonIdentificationMacro::SetOrganizationAddress(const DcsShortText& strAddress)
{
    if (!strAddress.IsValid())
        return false;
    m_pImpl->m_strOrganizationAddress = strAddress;
    return true;
}

DcsString PersonIdentificationMacro::GetOrganizationAddress() const
{
    return m_pImpl->m_strOrganizationAddress;
}

bool PersonIdentificationMacro::SetOrganizationCodeSequence(const CodeSequence& code)
{
    CodeSequence copy(code);
    if (!copy.IsValid())
        return false;
    m_pImpl->m_OrganizationCode = code;
    return true;
}

bool PersonIdentificationMacro::GetOrganizationCodeSequence(CodeSequence& code) const
{
    code = m_pImpl->m_OrganizationCode;
    return true;
}

const CodeSequence& PersonIdentificationMacro::GetOrganizationCodeSequence() const
{
    return m_pImpl->m_OrganizationCode;
}

void PersonIdentificationMacro::SetMaskPersonalData(bool bMask)
{
    m_pImpl->m_bMaskPersonalData = bMask;
}

bool PersonIdentificationMacro::GetMaskPersonalData() const
{
    return m_pImpl->m_bMaskPersonalData;
}

}  // namespace ZORVA
