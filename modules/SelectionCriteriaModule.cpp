// Inspection Selection Criteria: the criteria text by hand (its messages differ by
// case), the methods through the sequence templates, and the machine-report rule
// through AttributeUtils::FirstTDRTypeIsMachine.
#include "modules/SelectionCriteriaModule.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeUtils.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

class InspectionSelectionCriteria::ImplInspectionSelectionCriteria {
public:
    INSPECTION_SELECTION_CRITERIA m_nInspectionSelectionCriteria = enumUnknownInspectionSelectionCriteria;
    Array1D<AitSecondaryInspectionCodeSequence> m_vSecondaryInspectionMethod;
};

namespace {

const TagInfo kCriteria(Tag(0x4010, 0x107C), "Inspection Selection Criteria", "CS");
const TagInfo kMethods(Tag(0x4010, 0x107D), "Secondary Inspection Method", "SQ");

const char* const kRequiredWhenRandom =
    "Inspection Selection Criteria 'Secondary Inspection Method' is required when Selection Criteria=RANDOM and "
    "TDR Type=MACHINE";

const char* CriteriaText(int nCode)
{
    switch (nCode) {
    case InspectionSelectionCriteria::enumRandom:
        return "RANDOM";
    case InspectionSelectionCriteria::enumBehavioral:
        return "BEHAVIORAL";
    case InspectionSelectionCriteria::enumAll:
        return "ALL";
    default:
        return "";
    }
}

void LogError(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& message)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(message.c_str()));
}

}  // namespace

InspectionSelectionCriteria::InspectionSelectionCriteria() = default;
InspectionSelectionCriteria::InspectionSelectionCriteria(const InspectionSelectionCriteria& criteria) = default;
InspectionSelectionCriteria::~InspectionSelectionCriteria() = default;

InspectionSelectionCriteria& InspectionSelectionCriteria::operator=(const InspectionSelectionCriteria& criteria)
{
    if (this != &criteria)
        m_pImpl = criteria.m_pImpl;
    return *this;
}

bool InspectionSelectionCriteria::operator==(const InspectionSelectionCriteria& criteria) const
{
    const Array1D<AitSecondaryInspectionCodeSequence>& mine = m_pImpl->m_vSecondaryInspectionMethod;
    const Array1D<AitSecondaryInspectionCodeSequence>& theirs = criteria.m_pImpl->m_vSecondaryInspectionMethod;
    if (m_pImpl->m_nInspectionSelectionCriteria != criteria.m_pImpl->m_nInspectionSelectionCriteria ||
        mine.GetSize() != theirs.GetSize())
        return false;
    for (uint32_t i = 0; i < mine.GetSize(); ++i)
        if (!(mine[i] == theirs[i]))
            return false;
    return true;
}

bool InspectionSelectionCriteria::operator!=(const InspectionSelectionCriteria& criteria) const
{
    return !(*this == criteria);
}

void InspectionSelectionCriteria::FreeMemory()
{
    ImplHolder<ImplInspectionSelectionCriteria> fresh;
    m_pImpl.Swap(fresh);
}

InspectionSelectionCriteria::ImplInspectionSelectionCriteria* InspectionSelectionCriteria::GetImpl()
{
    return m_pImpl.Get();
}

const InspectionSelectionCriteria::ImplInspectionSelectionCriteria* InspectionSelectionCriteria::GetImpl() const
{
    return m_pImpl.Get();
}

bool InspectionSelectionCriteria::SetInspectionSelectionCriteria(INSPECTION_SELECTION_CRITERIA nCriteria)
{
    // Only the codes of the list are taken. A code beyond them has no text: it would pass
    // IsValid (which reports only code 0) and be written as an empty criteria value, so
    // a write would succeed with the required value lost, and the object read back would
    // fail its check as unknown.
    if (static_cast<unsigned>(nCriteria) > enumAll)
        return false;
    m_pImpl->m_nInspectionSelectionCriteria = nCriteria;
    return true;
}

InspectionSelectionCriteria::INSPECTION_SELECTION_CRITERIA InspectionSelectionCriteria::GetInspectionSelectionCriteria()
    const
{
    return m_pImpl->m_nInspectionSelectionCriteria;
}

DcsString InspectionSelectionCriteria::GetInspectionSelectionCriteriaAsString() const
{
    return DcsString(CriteriaText(m_pImpl->m_nInspectionSelectionCriteria));
}

bool InspectionSelectionCriteria::SetSecondaryInspectionMethod(
    const Array1D<AitSecondaryInspectionCodeSequence>& vMethods)
{
    if (&vMethods != &m_pImpl->m_vSecondaryInspectionMethod)
        m_pImpl->m_vSecondaryInspectionMethod = vMethods;
    return true;
}

bool InspectionSelectionCriteria::GetSecondaryInspectionMethod(
    Array1D<AitSecondaryInspectionCodeSequence>& vMethods) const
{
    if (&vMethods != &m_pImpl->m_vSecondaryInspectionMethod)
        vMethods = m_pImpl->m_vSecondaryInspectionMethod;
    return true;
}

Array1D<AitSecondaryInspectionCodeSequence>& InspectionSelectionCriteria::GetSecondaryInspectionMethod()
{
    return m_pImpl->m_vSecondaryInspectionMethod;
}

const Array1D<AitSecondaryInspectionCodeSequence>& InspectionSelectionCriteria::GetSecondaryInspectionMethod() const
{
    return m_pImpl->m_vSecondaryInspectionMethod;
}

void InspectionSelectionCriteria::DeleteSecondaryInspectionMethod()
{
    m_pImpl->m_vSecondaryInspectionMethod.FreeMemory();
}

bool InspectionSelectionCriteria::IsValid() const
{
    if (m_pImpl->m_nInspectionSelectionCriteria == enumUnknownInspectionSelectionCriteria)
        return false;
    // The entries' own check is not const; it changes nothing.
    Array1D<AitSecondaryInspectionCodeSequence>& methods =
        const_cast<Array1D<AitSecondaryInspectionCodeSequence>&>(m_pImpl->m_vSecondaryInspectionMethod);
    for (uint32_t i = 0; i < methods.GetSize(); ++i)
        if (!methods[i].IsValid())
            return false;
    return true;
}

bool InspectionSelectionCriteria::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool InspectionSelectionCriteria::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool InspectionSelectionCriteria::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();
    ImplInspectionSelectionCriteria& impl = *m_pImpl;

    bool bRandom = false;
    AttributeString* pCriteria = nullptr;
    FindValidAttribute<AttributeString>(kCriteria, manager, pCriteria, bStrict ? kCriteria.GetName() : nullptr,
                                        errorlog);
    if (pCriteria) {  // also when it failed its own check
        const DcsString* pFirst = AttributeAccessDetail::FirstValue(*pCriteria);
        if (!pFirst) {
            LogError(errorlog, kCriteria,
                     "Inspection Selection Criteria Module 'Inspection Selection Criteria' cannot be empty.");
        } else {
            impl.m_nInspectionSelectionCriteria = enumUnknownInspectionSelectionCriteria;
            for (int nCode = enumRandom; nCode <= enumAll; ++nCode)
                if (*pFirst == CriteriaText(nCode))
                    impl.m_nInspectionSelectionCriteria = static_cast<INSPECTION_SELECTION_CRITERIA>(nCode);
            bRandom = impl.m_nInspectionSelectionCriteria == enumRandom;
            if (impl.m_nInspectionSelectionCriteria == enumUnknownInspectionSelectionCriteria && !pFirst->IsEmpty())
                LogError(errorlog, kCriteria,
                         FormatString("Inspection Selection Criteria Module bad 'Inspection Selection Criteria' "
                                      "must be RANDOM/BEHAVIORAL/ALL Value=%s",
                                      AttributeAccessDetail::ValueText(*pFirst).c_str()));
        }
    }

    const bool bRequired = bStrict && bRandom && AttributeUtils::FirstTDRTypeIsMachine(manager);
    AttributeSequence* pSequence = nullptr;
    GetAttributeSequence<AitSecondaryInspectionCodeSequence>(pSequence, impl.m_vSecondaryInspectionMethod, kMethods,
                                                             manager, nullptr, errorlog, bRequired);
    return errorlog.NumErrors() == nErrors;
}

bool InspectionSelectionCriteria::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplInspectionSelectionCriteria& impl = *m_pImpl;
    SetAttributeValue<DcsCodeString>(DcsCodeString(CriteriaText(impl.m_nInspectionSelectionCriteria)), kCriteria,
                                     manager, kCriteria.GetName(), errorlog);
    const uint32_t nMethods = impl.m_vSecondaryInspectionMethod.GetSize();
    if (impl.m_nInspectionSelectionCriteria == enumRandom && nMethods == 0 &&
        AttributeUtils::FirstTDRTypeIsMachine(manager))
        LogError(errorlog, kMethods, kRequiredWhenRandom);
    else if (nMethods > 0)
        SetAttributeSequence<AitSecondaryInspectionCodeSequence>(impl.m_vSecondaryInspectionMethod, kMethods,
                                                                 manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool InspectionSelectionCriteria::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplInspectionSelectionCriteria& impl = *m_pImpl;
    if (impl.m_nInspectionSelectionCriteria == enumUnknownInspectionSelectionCriteria)
        LogError(errorlog, kCriteria,
                 "Inspection Selection Criteria Module 'Inspection Selection Criteria' cannot be unknown");
    Array1D<AitSecondaryInspectionCodeSequence>& methods = impl.m_vSecondaryInspectionMethod;
    if (impl.m_nInspectionSelectionCriteria == enumRandom && methods.GetSize() == 0 &&
        AttributeUtils::FirstTDRTypeIsMachine(manager))
        LogError(errorlog, kMethods, kRequiredWhenRandom);
    if (methods.GetSize() > 0) {
        ErrorLogPathScope path(errorlog, kMethods.GetTag());
        for (uint32_t i = 0; i < methods.GetSize(); ++i)
            if (!methods[i].IsValid(manager, errorlog))
                LogError(errorlog, kMethods,
                         FormatString("Conditional attribute(Type=1C): %s is not valid.", kMethods.GetName()));
    }
    return errorlog.NumErrors() == nErrors;
}

}  // namespace ZORVA
