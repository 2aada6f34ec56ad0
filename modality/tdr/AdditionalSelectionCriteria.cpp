// Additional inspection selection criteria: two coded texts by hand (their messages
// and letter-case rules are the module's own), the methods through the sequence
// templates, and the machine-report rule through AttributeUtils::FirstTDRTypeIsMachine.
#include "modality/tdr/AdditionalSelectionCriteria.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {
namespace TDRTypes {

class AdditionalInspectionSelectionCriteria::ImplAdditionalInspectionSelectionCriteria {
public:
    bool m_bScreeningPerformed = false;
    ADDITIONAL_INSPECTION_SELECTION_CRITERIA m_nCriteria = enumUnknownSelectionCriteria;
    Array1D<AitSecondaryInspectionCodeSequence> m_vMethods;
};

namespace {

typedef AdditionalInspectionSelectionCriteria Criteria;

const TagInfo kPerformed(Tag(0x4010, 0x106D), "Additional Screening Performed", "CS");
const TagInfo kCriteria(Tag(0x4010, 0x106E), "Additional Inspection Selection Criteria", "CS");
const TagInfo kMethods(Tag(0x4010, 0x106F), "Additional Inspection Method Sequence", "SQ");

const char* const kCriteriaTexts[] = {"", "RANDOM", "BEHAVIORAL", "ALL", "OWNER_RISK", "FLIGHT_RISK", "THREAT_LEVEL"};
const int kLastCriteria = Criteria::enumThreatLevel;

const char* CriteriaText(int nCode)
{
    return nCode >= 0 && nCode <= kLastCriteria ? kCriteriaTexts[nCode] : "";
}

void LogError(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& message)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(message.c_str()));
}

// Fetches a coded text, not allowing an empty value. True when the attribute is
// present; its first value is taken also when it failed its own check (reported by
// the access template), an empty attribute giving an empty text.
bool ReadCodedText(const TagInfo& tagInfo, AttributeManager& manager, ErrorLog& errorlog, bool bRequired,
                   DcsCodeString& strText)
{
    AttributeString* pAttribute = nullptr;
    const GetAttributeValueResult nResult =
        GetAttributeValue<DcsCodeString>(pAttribute, strText, tagInfo, manager, nullptr, errorlog, bRequired, false);
    if (!pAttribute || nResult == enumAttributeAbsent || nResult == enumAttributeRequiredAbsent)
        return false;
    if (nResult == enumAttributeInvalid) {
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pAttribute);
        if (pFirst)
            strText = DcsCodeString(*pFirst);
    }
    return true;
}

}  // namespace

AdditionalInspectionSelectionCriteria::AdditionalInspectionSelectionCriteria() = default;
AdditionalInspectionSelectionCriteria::AdditionalInspectionSelectionCriteria(
    const AdditionalInspectionSelectionCriteria& criteria) = default;
AdditionalInspectionSelectionCriteria::~AdditionalInspectionSelectionCriteria() = default;

AdditionalInspectionSelectionCriteria& AdditionalInspectionSelectionCriteria::operator=(
    const AdditionalInspectionSelectionCriteria& criteria)
{
    if (this != &criteria)
        m_pImpl = criteria.m_pImpl;
    return *this;
}

bool AdditionalInspectionSelectionCriteria::operator==(const AdditionalInspectionSelectionCriteria& criteria) const
{
    const ImplAdditionalInspectionSelectionCriteria& a = *m_pImpl;
    const ImplAdditionalInspectionSelectionCriteria& b = *criteria.m_pImpl;
    if (a.m_bScreeningPerformed != b.m_bScreeningPerformed || a.m_nCriteria != b.m_nCriteria ||
        a.m_vMethods.GetSize() != b.m_vMethods.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vMethods.GetSize(); ++i)
        if (!(a.m_vMethods[i] == b.m_vMethods[i]))
            return false;
    return true;
}

bool AdditionalInspectionSelectionCriteria::operator!=(const AdditionalInspectionSelectionCriteria& criteria) const
{
    return !(*this == criteria);
}

void AdditionalInspectionSelectionCriteria::FreeMemory()
{
    ImplHolder<ImplAdditionalInspectionSelectionCriteria> fresh;
    m_pImpl.Swap(fresh);
}

AdditionalInspectionSelectionCriteria::ImplAdditionalInspectionSelectionCriteria*
AdditionalInspectionSelectionCriteria::GetImpl()
{
    return m_pImpl.Get();
}

const AdditionalInspectionSelectionCriteria::ImplAdditionalInspectionSelectionCriteria*
AdditionalInspectionSelectionCriteria::GetImpl() const
{
    return m_pImpl.Get();
}

bool AdditionalInspectionSelectionCriteria::SetAdditionalScreeningPerformed(bool bPerformed)
{
    m_pImpl->m_bScreeningPerformed = bPerformed;
    return true;
}

bool AdditionalInspectionSelectionCriteria::GetAdditionalScreeningPerformed() const
{
    return m_pImpl->m_bScreeningPerformed;
}

DcsString AdditionalInspectionSelectionCriteria::GetAdditionalScreeningPerformedAsString() const
{
    return DcsString(m_pImpl->m_bScreeningPerformed ? "YES" : "NO");
}

bool AdditionalInspectionSelectionCriteria::SetAdditionalInspectionSelectionCriteria(
    ADDITIONAL_INSPECTION_SELECTION_CRITERIA nCriteria)
{
    const int nCode = static_cast<int>(nCriteria);
    if (nCode < 0 || nCode > kLastCriteria)
        return false;
    m_pImpl->m_nCriteria = nCriteria;
    return true;
}

AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA
AdditionalInspectionSelectionCriteria::GetAdditionalInspectionSelectionCriteria() const
{
    return m_pImpl->m_nCriteria;
}

DcsString AdditionalInspectionSelectionCriteria::GetAdditionalInspectionSelectionCriteriaAsString() const
{
    return DcsString(CriteriaText(m_pImpl->m_nCriteria));
}

void AdditionalInspectionSelectionCriteria::DeleteAdditionalInspectionSelectionCriteria()
{
    m_pImpl->m_nCriteria = enumUnknownSelectionCriteria;
}

bool AdditionalInspectionSelectionCriteria::SetAdditionalInspectionMethodSequence(
    const Array1D<AitSecondaryInspectionCodeSequence>& vMethods)
{
    if (&vMethods != &m_pImpl->m_vMethods)
        m_pImpl->m_vMethods = vMethods;
    return true;
}

bool AdditionalInspectionSelectionCriteria::GetAdditionalInspectionMethodSequence(
    Array1D<AitSecondaryInspectionCodeSequence>& vMethods) const
{
    if (&vMethods != &m_pImpl->m_vMethods)
        vMethods = m_pImpl->m_vMethods;
    return true;
}

void AdditionalInspectionSelectionCriteria::DeleteAdditionalInspectionMethodSequence()
{
    m_pImpl->m_vMethods.FreeMemory();
}

bool AdditionalInspectionSelectionCriteria::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool AdditionalInspectionSelectionCriteria::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AdditionalInspectionSelectionCriteria::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ImplAdditionalInspectionSelectionCriteria& impl = *m_pImpl;

    DcsCodeString strPerformed;
    if (ReadCodedText(kPerformed, manager, errorlog, bStrict, strPerformed)) {
        if (strPerformed.IsEqualIgnoreCase("YES"))
            impl.m_bScreeningPerformed = true;
        else if (strPerformed.IsEqualIgnoreCase("NO"))
            impl.m_bScreeningPerformed = false;
        else
            LogError(errorlog, kPerformed,
                     FormatString("Additional Inspection Selection Criteria invalid value for 'Additional Screening "
                                  "Performed' Value=%s",
                                  AttributeAccessDetail::ValueText(strPerformed).c_str()));
    }

    DcsCodeString strCriteria;
    if (ReadCodedText(kCriteria, manager, errorlog, false, strCriteria)) {
        bool bKnown = false;
        for (int nCode = enumRandom; nCode <= kLastCriteria && !bKnown; ++nCode) {
            if (strCriteria.IsEqualIgnoreCase(kCriteriaTexts[nCode])) {
                impl.m_nCriteria = static_cast<ADDITIONAL_INSPECTION_SELECTION_CRITERIA>(nCode);
                bKnown = true;
            }
        }
        if (!bKnown) {
            if (strCriteria.IsEmpty())
                impl.m_nCriteria = enumUnknownSelectionCriteria;
            LogError(errorlog, kCriteria,
                     FormatString("Additional Inspection Selection Criteria invalid value for 'Additional Inspection "
                                  "Selection Criteria' Value=%s must be one of RANDOM/BEHAVIORAL/ALL",
                                  AttributeAccessDetail::ValueText(strCriteria).c_str()));
        }
    } else if (bStrict && impl.m_bScreeningPerformed) {
        LogError(errorlog, kCriteria,
                 "Additional Inspection Selection Criteria required if 'Additional Screening Performed'=TRUE");
    }

    AttributeSequence* pSequence = nullptr;
    GetAttributeSequence<AitSecondaryInspectionCodeSequence>(pSequence, impl.m_vMethods, kMethods, manager, nullptr,
                                                             errorlog, false);
    const bool bHasItems = pSequence && pSequence->GetNumberOfItems() > 0;
    if (bStrict && impl.m_nCriteria == enumRandom && !bHasItems && AttributeUtils::FirstTDRTypeIsMachine(manager))
        LogError(errorlog, kMethods,
                 "Additional Inspection Selection Criteria 'Inspection Method Sequence' required if 'Inspection "
                 "Selection Criteria'=RANDOM and 'TDR Type'=MACHINE");
    return errorlog.NumErrors() == nErrors;
}

bool AdditionalInspectionSelectionCriteria::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplAdditionalInspectionSelectionCriteria& impl = *m_pImpl;
    SetAttributeValue<DcsCodeString>(DcsCodeString(impl.m_bScreeningPerformed ? "YES" : "NO"), kPerformed, manager,
                                     kPerformed.GetName(), errorlog);
    if (impl.m_nCriteria != enumUnknownSelectionCriteria)
        SetAttributeValue<DcsCodeString>(DcsCodeString(CriteriaText(impl.m_nCriteria)), kCriteria, manager,
                                         kCriteria.GetName(), errorlog);
    if (impl.m_vMethods.GetSize() > 0)
        SetAttributeSequence<AitSecondaryInspectionCodeSequence>(impl.m_vMethods, kMethods, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool AdditionalInspectionSelectionCriteria::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplAdditionalInspectionSelectionCriteria& impl = *m_pImpl;
    if (impl.m_bScreeningPerformed && impl.m_nCriteria == enumUnknownSelectionCriteria)
        LogError(errorlog, kCriteria,
                 "Additional Inspection Selection Criteria cannot be set to an invalid value when Additional "
                 "Screening Performed is true.");
    if (impl.m_nCriteria == enumRandom && impl.m_vMethods.GetSize() == 0 &&
        AttributeUtils::FirstTDRTypeIsMachine(manager))
        LogError(errorlog, kMethods,
                 "Additional Inspection Method Sequence required if 'Inspection Selection Criteria'=RANDOM and "
                 "'TDR Type'=MACHINE");
    return errorlog.NumErrors() == nErrors;
}

}  // namespace TDRTypes
}  // namespace ZORVA
