// The OOI owner module.
#include "modules/OOIOwnerModule.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"
#include "modules/IdentificationEncodingTypeConversions.h"

namespace ZORVA {

class ObjectOfInspectionOwnerModule::ImplObjectOfInspectionOwnerModule {
public:
    OOI_OWNER_TYPE m_nOwnerType = enumUnknownOOIOwnerType;  // (4010,1009) CS
    OOIOwnerIdentificationMacro m_Identification;
    DcsDateTime m_dtCreationTime;                // (4010,1041) DT
    bool m_bIdentityRemoved = false;             // (0012,0062) CS
    Array1D<DcsLongString> m_vDeidentificationMethod;  // (0012,0063) LO
    Array1D<CodeSequence> m_vDeidentificationCodes;    // (0012,0064) SQ
    TRANSPORT_CLASSIFICATION m_nTransportClassification = enumUnknownTransportClassification;  // (4010,1067) CS
    int16_t m_nRiskScore = 0;                    // (4010,1022) SS
    bool m_bHasRiskScore = false;
};

namespace {

typedef ObjectOfInspectionOwnerModule Module;
typedef Module::ImplObjectOfInspectionOwnerModule Impl;

const TagInfo kOwnerSequence(Tag(0x4010, 0x1047), "OOI Owner Sequence", "SQ");
const TagInfo kOwnerType(Tag(0x4010, 0x1009), "OOI Owner Type", "CS");
const TagInfo kCreationTime(Tag(0x4010, 0x1041), "OOI Owner Creation Time", "DT");
const TagInfo kIdentityRemoved(Tag(0x0012, 0x0062), "OOI Owner Identity Removed", "CS");
const TagInfo kDeidentificationMethod(Tag(0x0012, 0x0063), "OOI Owner De-identification Method", "LO");
const TagInfo kDeidentificationCodes(Tag(0x0012, 0x0064), "De-identification Method Code Sequence", "SQ");
const TagInfo kTransport(Tag(0x4010, 0x1067), "Transport Classification", "CS");
const TagInfo kRiskScore(Tag(0x4010, 0x1022), "OOI Owner Risk Score", "SS");
const TagInfo kOrganizationCode(Tag(0x0008, 0x0082), "Organization Code Sequence", "SQ");

const char* const kOwnerTypes[] = {"", "PERSON", "BUSINESS", "ENTITY", "OTHER", "UNKNOWN"};
const int kLastOwnerType = 5;
const char* const kTransports[] = {"", "HAZMAT", "WEAPONS", "MEDICAL", "COMMERCIAL", "PERSONAL", "GOVERNMENT"};
const int kLastTransport = 6;

std::string Text(const DcsString& str)
{
    return str.Get() ? std::string(str.Get(), str.GetLength()) : std::string();
}

void Error(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& text)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(text.c_str()));
}

// The row of a text, searched from row 0 (whose text is empty); -1 when none.
int RowOf(const DcsString& text, const char* const* pTable, int nLast)
{
    for (int n = 0; n <= nLast; ++n)
        if (text == pTable[n])
            return n;
    return -1;
}

const char* const kNeedDeidentification =
    "OOI Owner De-Identification method or De-identification Method Code Sequence needed if Identity Removed=YES";

// True when the item says the identity was removed.
bool ItemSaysIdentityRemoved(AttributeManager& item)
{
    AttributeString* pFlag = nullptr;
    if (!item.FindAttribute(kIdentityRemoved.GetTag(), pFlag, false) || !pFlag || pFlag->GetSize() == 0)
        return false;
    const DcsString* pValue = (*pFlag)[0];
    return pValue && *pValue == "YES";
}

}  // namespace

ObjectOfInspectionOwnerModule::ObjectOfInspectionOwnerModule() = default;

ObjectOfInspectionOwnerModule::ObjectOfInspectionOwnerModule(const ObjectOfInspectionOwnerModule& module) = default;

ObjectOfInspectionOwnerModule& ObjectOfInspectionOwnerModule::operator=(const ObjectOfInspectionOwnerModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

ObjectOfInspectionOwnerModule::~ObjectOfInspectionOwnerModule() = default;

bool ObjectOfInspectionOwnerModule::operator==(const ObjectOfInspectionOwnerModule& module) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *module.m_pImpl;
    if (a.m_nOwnerType != b.m_nOwnerType || a.m_Identification != b.m_Identification ||
        !(a.m_dtCreationTime == b.m_dtCreationTime) || a.m_bIdentityRemoved != b.m_bIdentityRemoved ||
        a.m_nTransportClassification != b.m_nTransportClassification)
        return false;
    if (a.m_vDeidentificationMethod.GetSize() != b.m_vDeidentificationMethod.GetSize() ||
        a.m_vDeidentificationCodes.GetSize() != b.m_vDeidentificationCodes.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vDeidentificationMethod.GetSize(); ++i)
        if (a.m_vDeidentificationMethod[i] != b.m_vDeidentificationMethod[i])
            return false;
    for (uint32_t i = 0; i < a.m_vDeidentificationCodes.GetSize(); ++i)
        if (a.m_vDeidentificationCodes[i] != b.m_vDeidentificationCodes[i])
            return false;
    if (a.m_bHasRiskScore != b.m_bHasRiskScore)
        return false;
    return !a.m_bHasRiskScore || a.m_nRiskScore == b.m_nRiskScore;
}

bool ObjectOfInspectionOwnerModule::operator!=(const ObjectOfInspectionOwnerModule& module) const
{
    return !(*this == module);
}

bool ObjectOfInspectionOwnerModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool ObjectOfInspectionOwnerModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ObjectOfInspectionOwnerModule::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();

    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kOwnerSequence.GetTag(), pSequence, false) || !pSequence) {
        Error(errorlog, kOwnerSequence, "OOI Owner Module Owner Sequence is missing");
        return false;
    }
    if (pSequence->GetNumberOfItems() != 1 || !(*pSequence)[0]) {
        Error(errorlog, kOwnerSequence, "OOI Owner Module Owner Sequence must contain a single item.");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kOwnerSequence.GetTag());

    AttributeString* pText = nullptr;
    if (FindValidAttribute<AttributeString>(kOwnerType, item, pText, bStrict ? kOwnerType.GetName() : nullptr,
                                            errorlog) &&
        pText->GetSize() > 0) {
        const DcsString value = (*pText)[0] ? *(*pText)[0] : DcsString();
        const int nRow = RowOf(value, kOwnerTypes, kLastOwnerType);
        if (nRow > 0)
            impl.m_nOwnerType = static_cast<OOI_OWNER_TYPE>(nRow);
        else
            Error(errorlog, kOwnerType, FormatString("OOI Owner Type is invalid Value=%s", Text(value).c_str()));
    }

    // The owner's name and identifiers are not shown while the identity is removed.
    impl.m_Identification.SetMaskPersonalData(impl.m_bIdentityRemoved || ItemSaysIdentityRemoved(item));
    if (bStrict)
        impl.m_Identification.PersonIdentificationMacro::SetAttributes(item, errorlog);
    else
        impl.m_Identification.PersonIdentificationMacro::UpdateAttributes(item, errorlog);
    impl.m_Identification.ValidatePersonIdAndIdType(item, errorlog);

    AttributeSignedInt16Bit* pScore = nullptr;
    if (FindValidAttribute<AttributeSignedInt16Bit>(kRiskScore, item, pScore, nullptr, errorlog)) {
        impl.m_bHasRiskScore = true;
        if (!pScore->GetValue(impl.m_nRiskScore)) {
            impl.m_bHasRiskScore = false;
            impl.m_nRiskScore = 0;
            Error(errorlog, kRiskScore, "OOI Owner Risk Score is present but empty");
        }
    }

    AttributeString* pTime = nullptr;
    GetAttributeValue<DcsDateTime>(pTime, impl.m_dtCreationTime, kCreationTime, item, nullptr, errorlog, false, false);

    bool bReadDeidentification = true;
    if (FindValidAttribute<AttributeString>(kIdentityRemoved, item, pText,
                                            bStrict ? kIdentityRemoved.GetName() : nullptr, errorlog)) {
        const DcsString* pValue = pText->GetSize() > 0 ? (*pText)[0] : nullptr;
        if (!pValue) {
            Error(errorlog, kIdentityRemoved, "OOI Owner Identity Removed string cannot be empty");
        } else if (*pValue == "YES") {
            impl.m_bIdentityRemoved = true;
        } else if (*pValue == "NO") {
            impl.m_bIdentityRemoved = false;
            bReadDeidentification = false;
        } else {
            Error(errorlog, kIdentityRemoved,
                  FormatString("OOI Owner Identity Removed string must be YES/NO. Value=%s", Text(*pValue).c_str()));
        }
    }
    if (bReadDeidentification && impl.m_bIdentityRemoved) {
        AttributeString* pMethod = nullptr;
        GetAttributeValue<Array1D<DcsLongString>>(pMethod, impl.m_vDeidentificationMethod, kDeidentificationMethod,
                                                  item, nullptr, errorlog, false, false);
        AttributeSequence* pCodes = nullptr;
        GetAttributeSequence<CodeSequence>(pCodes, impl.m_vDeidentificationCodes, kDeidentificationCodes, item,
                                           nullptr, errorlog, false);
        if (bStrict && !item.HasAttribute(kDeidentificationMethod.GetTag()) &&
            !item.HasAttribute(kDeidentificationCodes.GetTag())) {
            const char* pText2 =
                "OOI Owner De-Identification method or De-identification Method Code Sequence needed when setting "
                "attributes if Identity Removed=YES";
            Error(errorlog, kDeidentificationMethod, pText2);
            Error(errorlog, kDeidentificationCodes, pText2);
        }
    }
    impl.m_Identification.SetMaskPersonalData(impl.m_bIdentityRemoved);

    DcsString transport;
    AttributeString* pTransport = nullptr;
    GetAttributeValue<DcsString>(pTransport, transport, kTransport, item, nullptr, errorlog, bStrict, false);
    if (!transport.IsEmpty() && transport.IsValid()) {
        const int nRow = RowOf(transport, kTransports, kLastTransport);
        if (nRow > 0)
            impl.m_nTransportClassification = static_cast<TRANSPORT_CLASSIFICATION>(nRow);
        else
            Error(errorlog, kTransport,
                  FormatString("OOI Owner Transport Classification is invalid. Value=%s", Text(transport).c_str()));
    } else if (bStrict) {
        Error(errorlog, kTransport,
              FormatString("OOI Owner Transport Classification is invalid or empty %s", Text(transport).c_str()));
    }
    return errorlog.NumErrors() == nErrors;
}

bool ObjectOfInspectionOwnerModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kOwnerSequence.GetTag(), pSequence, true, false) || !pSequence) {
        Error(errorlog, kOwnerSequence, "OOI Owner unable to create Owner Sequence attribute.");
        return false;
    }
    if (!pSequence->Allocate(1, &manager) || !(*pSequence)[0]) {
        Error(errorlog, kOwnerSequence, "OOI Owner unable to create Owner Sequence attribute.");
        return false;
    }
    AttributeManager& item = *(*pSequence)[0];
    ErrorLogPathScope path(errorlog, kOwnerSequence.GetTag());

    if (impl.m_nOwnerType == enumUnknownOOIOwnerType)
        Error(errorlog, kOwnerType, "OOI Owner Owner Type must have a valid value.");
    else
        SetAttributeValue<DcsCodeString>(DcsCodeString(GetOOIOwnerTypeAsString()), kOwnerType, item,
                                         kOwnerType.GetName(), errorlog);

    if (impl.m_bHasRiskScore)
        SetAttributeValue<short>(impl.m_nRiskScore, kRiskScore, item, kRiskScore.GetName(), errorlog);

    impl.m_Identification.SetMaskPersonalData(impl.m_bIdentityRemoved);
    impl.m_Identification.GetAttributes(item, errorlog);

    if (!impl.m_dtCreationTime.IsEmpty() && impl.m_dtCreationTime.IsValid())
        SetAttributeValue<DcsDateTime>(impl.m_dtCreationTime, kCreationTime, item, kCreationTime.GetName(), errorlog);

    SetAttributeValue<DcsCodeString>(DcsCodeString(impl.m_bIdentityRemoved ? "YES" : "NO"), kIdentityRemoved, item,
                                     kIdentityRemoved.GetName(), errorlog);
    if (impl.m_bIdentityRemoved && impl.m_vDeidentificationMethod.GetSize() == 0 &&
        impl.m_vDeidentificationCodes.GetSize() == 0) {
        Error(errorlog, kDeidentificationMethod, kNeedDeidentification);
        Error(errorlog, kDeidentificationCodes, kNeedDeidentification);
    }

    bool bMethodsValid = impl.m_vDeidentificationMethod.GetSize() > 0;
    for (uint32_t i = 0; i < impl.m_vDeidentificationMethod.GetSize(); ++i)
        bMethodsValid = bMethodsValid && impl.m_vDeidentificationMethod[i].IsValid();
    if (bMethodsValid)
        SetAttributeValue<Array1D<DcsLongString>>(impl.m_vDeidentificationMethod, kDeidentificationMethod, item,
                                                  kDeidentificationMethod.GetName(), errorlog);
    if (impl.m_vDeidentificationCodes.GetSize() > 0)
        SetAttributeSequence<CodeSequence>(impl.m_vDeidentificationCodes, kDeidentificationCodes, item, errorlog);

    // Not set: an empty value.
    AttributeString* pTransport = nullptr;
    if (!item.FindOrCreateAttribute(kTransport.GetTag(), pTransport, true, false) || !pTransport ||
        !pTransport->SetValue(DcsString(kTransports[impl.m_nTransportClassification >= 0 &&
                                                            impl.m_nTransportClassification <= kLastTransport
                                                        ? impl.m_nTransportClassification
                                                        : 0]),
                              AttributeString::enumCS))
        Error(errorlog, kTransport,
              FormatString("SetAttributeValue failed to find or create %s", kTransport.GetName()));
    return errorlog.NumErrors() == nErrors;
}

bool ObjectOfInspectionOwnerModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Impl& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    ErrorLogPathScope path(errorlog, kOwnerSequence.GetTag());

    if (impl.m_nOwnerType == enumUnknownOOIOwnerType)
        Error(errorlog, kOwnerType, "OOI Owner Type must be set to a valid value.");

    impl.m_Identification.SetMaskPersonalData(impl.m_bIdentityRemoved);
    impl.m_Identification.PersonIdentificationMacro::IsValid(manager, errorlog);
    impl.m_Identification.ValidatePersonIdAndIdType(manager, errorlog);

    if (impl.m_nOwnerType != enumOwnerPerson && impl.m_Identification.GetOrganizationName().IsEmpty() &&
        impl.m_Identification.GetOrganizationCodeSequence().IsEmpty())
        Error(errorlog, kOrganizationCode,
              "OOI Owner Person Identification Code Sequence for non-person owner type must have an organization "
              "specified.");

    ValidateAttributeValue(impl.m_dtCreationTime, enumType3, kCreationTime, errorlog);

    if (impl.m_bIdentityRemoved) {
        if (impl.m_vDeidentificationMethod.GetSize() == 0 && impl.m_vDeidentificationCodes.GetSize() == 0) {
            Error(errorlog, kDeidentificationMethod, kNeedDeidentification);
            Error(errorlog, kDeidentificationCodes, kNeedDeidentification);
        } else {
            for (uint32_t i = 0; i < impl.m_vDeidentificationMethod.GetSize(); ++i)
                ValidateAttributeValue(impl.m_vDeidentificationMethod[i], enumType1C, kDeidentificationMethod,
                                       errorlog);
            if (impl.m_vDeidentificationCodes.GetSize() > 0) {
                ErrorLogPathScope codesPath(errorlog, kDeidentificationCodes.GetTag());
                for (uint32_t i = 0; i < impl.m_vDeidentificationCodes.GetSize(); ++i)
                    if (!impl.m_vDeidentificationCodes[i].IsValid(manager, errorlog))
                        Error(errorlog, kDeidentificationCodes,
                              FormatString("Conditional attribute(Type=1C): %s is not valid.",
                                           kDeidentificationCodes.GetName()));
            }
        }
    }

    if (impl.m_nTransportClassification == enumUnknownTransportClassification)
        Error(errorlog, kTransport, "OOI Owner Transport Classification must be set to a valid value.");
    return errorlog.NumErrors() == nErrors;
}

void ObjectOfInspectionOwnerModule::FreeMemory()
{
    *m_pImpl = Impl();
}

bool ObjectOfInspectionOwnerModule::SetOOIOwnerType(OOI_OWNER_TYPE nType)
{
    if (nType < 1 || nType > kLastOwnerType)
        return false;
    m_pImpl->m_nOwnerType = nType;
    return true;
}

Module::OOI_OWNER_TYPE ObjectOfInspectionOwnerModule::GetOOIOwnerType() const
{
    return m_pImpl->m_nOwnerType;
}

DcsString ObjectOfInspectionOwnerModule::GetOOIOwnerTypeAsString() const
{
    const int n = m_pImpl->m_nOwnerType;
    return DcsString(n >= 0 && n <= kLastOwnerType ? kOwnerTypes[n] : "");
}

bool ObjectOfInspectionOwnerModule::SetRiskScore(int16_t nScore)
{
    m_pImpl->m_nRiskScore = nScore;
    m_pImpl->m_bHasRiskScore = true;
    return true;
}

int16_t ObjectOfInspectionOwnerModule::GetRiskScore() const
{
    return m_pImpl->m_bHasRiskScore ? m_pImpl->m_nRiskScore : 0;
}

bool ObjectOfInspectionOwnerModule::HasRiskScore() const
{
    return m_pImpl->m_bHasRiskScore;
}

void ObjectOfInspectionOwnerModule::DeleteRiskScore()
{
    m_pImpl->m_nRiskScore = 0;
    m_pImpl->m_bHasRiskScore = false;
}

bool ObjectOfInspectionOwnerModule::SetOOIOwnerCreationTime(const DcsDateTime& dtCreation)
{
    if (!dtCreation.IsValid())
        return false;
    m_pImpl->m_dtCreationTime = dtCreation;
    return true;
}

DcsDateTime ObjectOfInspectionOwnerModule::GetOOIOwnerCreationTime() const
{
    return m_pImpl->m_dtCreationTime;
}

bool ObjectOfInspectionOwnerModule::DeleteOOIOwnerCreationTime()
{
    m_pImpl->m_dtCreationTime.FreeMemory();
    return true;
}

bool ObjectOfInspectionOwnerModule::HasOOIOwnerCreationTime() const
{
    return !m_pImpl->m_dtCreationTime.IsEmpty() && m_pImpl->m_dtCreationTime.IsValid();
}

bool ObjectOfInspectionOwnerModule::SetIdentityRemoved(bool bRemoved)
{
    m_pImpl->m_bIdentityRemoved = bRemoved;
    m_pImpl->m_Identification.SetMaskPersonalData(bRemoved);
    return true;
}

bool ObjectOfInspectionOwnerModule::GetIdentityRemoved() const
{
    return m_pImpl->m_bIdentityRemoved;
}

DcsString ObjectOfInspectionOwnerModule::GetIdentityRemovedAsString() const
{
    return DcsString(m_pImpl->m_bIdentityRemoved ? "YES" : "NO");
}

bool ObjectOfInspectionOwnerModule::SetDeidentificationMethod(const Array1D<DcsLongString>& methods)
{
    for (uint32_t i = 0; i < methods.GetSize(); ++i)
        if (!methods[i].IsValid())
            return false;
    m_pImpl->m_vDeidentificationMethod = methods;
    return true;
}

bool ObjectOfInspectionOwnerModule::GetDeidentificationMethod(Array1D<DcsString>& methods) const
{
    const Array1D<DcsLongString>& held = m_pImpl->m_vDeidentificationMethod;
    if (methods.GetSize() != held.GetSize()) {
        methods.FreeMemory();
        if (held.GetSize() > 0 && !methods.SetSize(held.GetSize(), false))
            return false;
    }
    for (uint32_t i = 0; i < held.GetSize(); ++i)
        methods[i] = held[i];
    return true;
}

Array1D<DcsLongString>& ObjectOfInspectionOwnerModule::GetDeidentificationMethod()
{
    return m_pImpl->m_vDeidentificationMethod;
}

const Array1D<DcsLongString>& ObjectOfInspectionOwnerModule::GetDeidentificationMethod() const
{
    return m_pImpl->m_vDeidentificationMethod;
}

bool ObjectOfInspectionOwnerModule::DeleteDeidentificationMethod()
{
    m_pImpl->m_vDeidentificationMethod.FreeMemory();
    return true;
}

bool ObjectOfInspectionOwnerModule::SetDeidentificationMethodCodeSequence(const Array1D<CodeSequence>& codes)
{
    for (uint32_t i = 0; i < codes.GetSize(); ++i) {
        CodeSequence copy(codes[i]);
        if (!copy.IsValid())
            return false;
    }
    m_pImpl->m_vDeidentificationCodes = codes;
    return true;
}

bool ObjectOfInspectionOwnerModule::GetDeidentificationMethodCodeSequence(Array1D<CodeSequence>& codes) const
{
    codes = m_pImpl->m_vDeidentificationCodes;
    return codes.GetSize() == m_pImpl->m_vDeidentificationCodes.GetSize();
}

bool ObjectOfInspectionOwnerModule::DeleteDeidentificationMethodCodeSequence()
{
    m_pImpl->m_vDeidentificationCodes.FreeMemory();
    return true;
}

bool ObjectOfInspectionOwnerModule::SetTransportClassification(TRANSPORT_CLASSIFICATION nClassification)
{
    if (nClassification < 0 || nClassification > kLastTransport)
        return false;
    m_pImpl->m_nTransportClassification = nClassification;
    return true;
}

Module::TRANSPORT_CLASSIFICATION ObjectOfInspectionOwnerModule::GetTransportClassification() const
{
    return m_pImpl->m_nTransportClassification;
}

DcsString ObjectOfInspectionOwnerModule::GetTransportClassificationAsString() const
{
    const int n = m_pImpl->m_nTransportClassification;
    return DcsString(n >= 0 && n <= kLastTransport ? kTransports[n] : "");
}

bool ObjectOfInspectionOwnerModule::SetOOIOwnerIdentification(const OOIOwnerIdentificationMacro& identification)
{
    m_pImpl->m_Identification = identification;
    m_pImpl->m_Identification.SetMaskPersonalData(m_pImpl->m_bIdentityRemoved);
    return true;
}

bool ObjectOfInspectionOwnerModule::GetOOIOwnerIdentification(OOIOwnerIdentificationMacro& identification) const
{
    identification = m_pImpl->m_Identification;
    return true;
}

OOIOwnerIdentificationMacro& ObjectOfInspectionOwnerModule::GetOOIOwnerIdentification()
{
    return m_pImpl->m_Identification;
}

const OOIOwnerIdentificationMacro& ObjectOfInspectionOwnerModule::GetOOIOwnerIdentification() const
{
    return m_pImpl->m_Identification;
}

bool ObjectOfInspectionOwnerModule::SetPersonId(const DcsShortString& strDesignator, const DcsShortString& strValue,
                                                const DcsLongString& strName)
{
    OOIOwnerIdentificationMacro copy(m_pImpl->m_Identification);
    if (!copy.SetPersonId(strDesignator, strValue, strName))
        return false;
    m_pImpl->m_Identification = copy;
    return true;
}

bool ObjectOfInspectionOwnerModule::GetPersonId(OwnerIdentification& identification) const
{
    const CodeSequence* pPersonId = m_pImpl->m_Identification.GetPersonId();
    if (!pPersonId)
        return false;
    identification.SetSchemeDesignator(pPersonId->GetSchemeDesignator());
    identification.SetCodeValue(pPersonId->GetCodeValue());
    identification.SetCodeMeaning(pPersonId->GetCodeMeaning());
    return true;
}

bool ObjectOfInspectionOwnerModule::SetIdType(IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nType)
{
    return m_pImpl->m_Identification.SetIdType(nType);
}

IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE ObjectOfInspectionOwnerModule::GetIdType() const
{
    const CodeSequence* pIdType = m_pImpl->m_Identification.GetIdType();
    if (!pIdType)
        return IdentificationEncodingType::enumUnknownIdentificationEncodingType;
    return IdentificationEncodingTypeFromCodeMeaning(pIdType->GetCodeMeaning());
}

bool ObjectOfInspectionOwnerModule::AddAdditionalIdentification(const DcsShortString& strDesignator,
                                                                const DcsShortString& strValue,
                                                                const DcsLongString& strMeaning)
{
    return m_pImpl->m_Identification.AddAdditionalIdentification(strDesignator, strValue, strMeaning);
}

bool ObjectOfInspectionOwnerModule::GetAdditionalIdentification(uint32_t nIndex,
                                                                OwnerIdentification& identification) const
{
    return m_pImpl->m_Identification.GetAdditionalIdentification(nIndex, identification);
}

bool ObjectOfInspectionOwnerModule::DeleteAdditionalIdentification(uint32_t nIndex)
{
    return m_pImpl->m_Identification.DeleteAdditionalIdentification(nIndex);
}

uint32_t ObjectOfInspectionOwnerModule::GetNumberOfAdditionalIdentifications() const
{
    return m_pImpl->m_Identification.GetNumberOfAdditionalIdentifications();
}

bool ObjectOfInspectionOwnerModule::AddCountryOfResidence(const DcsShortString& strCode, const DcsString& strName)
{
    return m_pImpl->m_Identification.AddCountryOfResidence(strCode, strName);
}

bool ObjectOfInspectionOwnerModule::AddCountryOfCitizenship(const DcsShortString& strCode, const DcsString& strName)
{
    return m_pImpl->m_Identification.AddCountryOfCitizenship(strCode, strName);
}

bool ObjectOfInspectionOwnerModule::GetCountryOfResidence(DcsShortString& strCode, DcsString& strName) const
{
    CodeSequence code;
    if (!m_pImpl->m_Identification.GetCountryOfResidence(code))
        return false;
    strCode = code.GetCodeValue();
    strName = code.GetCodeMeaning();
    return true;
}

bool ObjectOfInspectionOwnerModule::GetCountryOfCitizenship(DcsShortString& strCode, DcsString& strName) const
{
    CodeSequence code;
    if (!m_pImpl->m_Identification.GetCountryOfCitizenship(code))
        return false;
    strCode = code.GetCodeValue();
    strName = code.GetCodeMeaning();
    return true;
}

bool ObjectOfInspectionOwnerModule::SetGender(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender)
{
    return m_pImpl->m_Identification.SetGender(nGender);
}

ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER ObjectOfInspectionOwnerModule::GetGender() const
{
    return m_pImpl->m_Identification.GetGender();
}

bool ObjectOfInspectionOwnerModule::SetPersonsAddress(const DcsShortText& strAddress)
{
    return m_pImpl->m_Identification.SetPersonsAddress(strAddress);
}

DcsString ObjectOfInspectionOwnerModule::GetPersonsAddress() const
{
    return m_pImpl->m_Identification.GetPersonsAddress();
}

bool ObjectOfInspectionOwnerModule::SetPersonsTelephoneNumbers(const Array1D<DcsLongString>& numbers)
{
    return m_pImpl->m_Identification.SetPersonsTelephoneNumbers(numbers);
}

bool ObjectOfInspectionOwnerModule::GetPersonsTelephoneNumbers(Array1D<DcsString>& numbers) const
{
    return m_pImpl->m_Identification.GetPersonsTelephoneNumbers(numbers);
}

bool ObjectOfInspectionOwnerModule::SetOrganizationName(const DcsLongString& strName)
{
    return m_pImpl->m_Identification.SetOrganizationName(strName);
}

DcsString ObjectOfInspectionOwnerModule::GetOrganizationName() const
{
    return m_pImpl->m_Identification.GetOrganizationName();
}

bool ObjectOfInspectionOwnerModule::SetOrganizationAddress(const DcsShortText& strAddress)
{
    return m_pImpl->m_Identification.SetOrganizationAddress(strAddress);
}

DcsString ObjectOfInspectionOwnerModule::GetOrganizationAddress() const
{
    return m_pImpl->m_Identification.GetOrganizationAddress();
}

Impl* ObjectOfInspectionOwnerModule::GetImpl()
{
    return m_pImpl.Get();
}

const Impl* ObjectOfInspectionOwnerModule::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace ZORVA
