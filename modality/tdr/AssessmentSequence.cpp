// Assessment Sequence of a threat item and its assessments.
#include "modality/tdr/AssessmentSequence.h"

#include <cmath>
#include <cstring>

#include "attributes/AttributeSequence.h"
#include "attributes/AttributeUtils.h"
#include "modules/AttributeAccess.h"
#include "modules/ItemLists.h"

namespace ZORVA {
namespace TDRTypes {

class AssessmentSequence::AssessmentItem::ImplAssessmentItem {
public:
    DcsCodeString m_strThreatCategory;           // (4010,1012)
    DcsCodeString m_strAbilityAssessment;        // (4010,1014)
    DcsCodeString m_strAssessmentFlag;           // (4010,1015)
    DcsLongText m_strThreatCategoryDescription;  // (4010,1013)
    bool m_bHasProbability = false;              // (4010,1016) present
    float m_fProbability = 0.0f;
};

typedef AssessmentSequence::AssessmentItem AssessmentItem;

namespace {

const Tag kAssessmentSequenceTag(0x4010, 0x1038);
const Tag kThreatCategoryTag(0x4010, 0x1012);
const Tag kAbilityAssessmentTag(0x4010, 0x1014);
const Tag kAssessmentFlagTag(0x4010, 0x1015);
const Tag kDescriptionTag(0x4010, 0x1013);
const Tag kProbabilityTag(0x4010, 0x1016);

const char* const kThreatCategoryTexts[] = {"",      "EXPLOSIVE", "PI",    "CONTRABAND",
                                            "ANOMALY", "LAPTOP",  "OTHER", "PHARMACEUTICAL"};
const char* const kAbilityTexts[] = {"", "NO_INTERFERENCE", "SHIELD"};
const char* const kFlagTexts[] = {"", "HIGH_THREAT", "THREAT", "NO_THREAT", "UNKNOWN"};

template <size_t N>
int CodeOfText(const DcsString& strText, const char* const (&texts)[N])
{
    for (size_t i = 1; i < N; ++i)
        if (strText == texts[i])
            return static_cast<int>(i);
    return 0;
}

template <size_t N>
bool TextOfCode(int nCode, const char* const (&texts)[N], DcsCodeString& strTarget)
{
    if (nCode < 1 || static_cast<size_t>(nCode) >= N)
        return false;
    strTarget = DcsCodeString(texts[nCode]);
    return true;
}

struct CategoryUpdate {
    const char* pRead;
    const char* pStored;
    const char* pWarning;  // %s: the text as read
};

const char* const kRemovedV02A = "Threat Category %s removed in V02A, setting to PROHIBITED ITEM";
const char* const kRemovedV03 = "Threat Category %s removed in V03, setting to OTHER";

const CategoryUpdate kCategoryUpdates[] = {
    {"LIQUID", "PI", kRemovedV02A},
    {"WEAPON", "PI", kRemovedV02A},
    {"EMERGING 1", "OTHER", kRemovedV03},
    {"EMERGING 2", "OTHER", kRemovedV03},
    {"EMERGING 3", "OTHER", kRemovedV03},
    {"EMERGING 4", "OTHER", kRemovedV03},
    {"3D PRINTED PI", "OTHER", kRemovedV03},
    {"AMMUNITION PI", "OTHER", kRemovedV03},
    {"BATTERIES PI", "OTHER", kRemovedV03},
    {"BLUNTS PI", "OTHER", kRemovedV03},
    {"GRENADE PI", "OTHER", kRemovedV03},
    {"SHARPS PI", "OTHER", kRemovedV03},
    {"WEAPONS PI", "OTHER", kRemovedV03},
    {"PHARMACEUTICAL PI", "PHARMACEUTICAL", "Updated PHARMACEUTICAL PI to PHARMACEUTICAL"},
    {"OTHER PI", "OTHER", "Updated OTHER PI to OTHER"},
    {"PROHIBITED ITEM", "PI", "Updated PROHIBITED ITEM to PI"},
};

void AddError(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

// The exact single-value look-up of one text attribute (this manager only, no empty
// value): the first value, or null when the attribute is absent or fails its count.
const DcsString* FindSingleText(AttributeManager& manager, const Tag& tag, const char* pVR, ErrorLog& errorlog,
                                bool bRequired, const char* pMissing, const char* pCount)
{
    AttributeString* pAttribute = nullptr;
    if (!FindAttributeCheckVM<AttributeString>(tag, DcsString(pVR), 1, pAttribute, manager, errorlog, bRequired,
                                               pMissing, pCount, false, false, false) ||
        !pAttribute)
        return nullptr;
    return AttributeAccessDetail::FirstValue(*pAttribute);
}

// Finds or creates the text attribute and stores the value; the unable-to-save text
// when there is no attribute, the is-invalid text when the attribute refuses the value.
template <class V>
void WriteText(AttributeManager& manager, const Tag& tag, const char* pVR, const V& value, ErrorLog& errorlog,
               const char* pUnableToSave, const char* pInvalid)
{
    AttributeString* pAttribute = nullptr;
    if (!manager.FindOrCreateAttribute(tag, pAttribute, true, false) || !pAttribute) {
        AddError(errorlog, pVR, tag, pUnableToSave);
        return;
    }
    if (!pAttribute->SetValue(value))
        AddError(errorlog, pVR, tag, pInvalid);
}

}  // namespace

bool IsMachineTDR(const AttributeManager& manager)
{
    const AttributeString* pType = AttributeUtils::FindReportTDRType(manager);
    if (!pType || pType->GetSize() != 1) return false;
    const DcsString* pValue = (*pType)[0];
    return pValue && *pValue == "MACHINE";
}

DcsString NormalizeThreatCategory(const DcsString& strCategory, ErrorLog& errorlog)
{
    for (const CategoryUpdate& update : kCategoryUpdates) {
        if (strCategory == update.pRead) {
            DcsString strMessage;
            FormatString(strMessage, update.pWarning, strCategory.Get());
            errorlog.AddWarning(DcsString("CS"), kThreatCategoryTag, strMessage);
            return DcsString(update.pStored);
        }
    }
    return strCategory;
}

// ---- Item ---------------------------------------------------------------------------

AssessmentItem::AssessmentItem() = default;

AssessmentItem::AssessmentItem(const AssessmentItem& item) = default;

AssessmentItem::~AssessmentItem() = default;

AssessmentItem& AssessmentItem::operator=(const AssessmentItem& item)
{
    if (this != &item)
        *m_pImpl = *item.m_pImpl;
    return *this;
}

bool AssessmentItem::operator==(const AssessmentItem& item) const
{
    const ImplAssessmentItem& a = *m_pImpl;
    const ImplAssessmentItem& b = *item.m_pImpl;
    if (static_cast<const DcsString&>(a.m_strThreatCategory) != static_cast<const DcsString&>(b.m_strThreatCategory) ||
        static_cast<const DcsString&>(a.m_strAbilityAssessment) !=
            static_cast<const DcsString&>(b.m_strAbilityAssessment) ||
        static_cast<const DcsString&>(a.m_strAssessmentFlag) != static_cast<const DcsString&>(b.m_strAssessmentFlag) ||
        static_cast<const DcsString&>(a.m_strThreatCategoryDescription) !=
            static_cast<const DcsString&>(b.m_strThreatCategoryDescription) ||
        a.m_bHasProbability != b.m_bHasProbability)
        return false;
    return !a.m_bHasProbability || std::fabs(a.m_fProbability - b.m_fProbability) <= 1e-5f;
}

bool AssessmentItem::operator!=(const AssessmentItem& item) const
{
    return !(*this == item);
}

bool AssessmentItem::SetThreatCategory(THREAT_CATEGORY nCategory)
{
    return TextOfCode(static_cast<int>(nCategory), kThreatCategoryTexts, m_pImpl->m_strThreatCategory);
}

AssessmentItem::THREAT_CATEGORY AssessmentItem::GetThreatCategory() const
{
    const DcsString& strText = m_pImpl->m_strThreatCategory;
    // The texts of older versions that name a prohibited item read as one.
    if (strText == "LIQUID" || strText == "WEAPON")
        return enumProhibitedItem;
    return static_cast<THREAT_CATEGORY>(CodeOfText(strText, kThreatCategoryTexts));
}

DcsString AssessmentItem::GetThreatCategoryAsString() const
{
    return DcsString(m_pImpl->m_strThreatCategory);
}

bool AssessmentItem::SetAbilityAssessment(ABILITY_ASSESSMENT nAbility)
{
    return TextOfCode(static_cast<int>(nAbility), kAbilityTexts, m_pImpl->m_strAbilityAssessment);
}

AssessmentItem::ABILITY_ASSESSMENT AssessmentItem::GetAbilityAssessment() const
{
    return static_cast<ABILITY_ASSESSMENT>(CodeOfText(m_pImpl->m_strAbilityAssessment, kAbilityTexts));
}

DcsString AssessmentItem::GetAbilityAssessmentAsString() const
{
    return DcsString(m_pImpl->m_strAbilityAssessment);
}

bool AssessmentItem::SetAssessmentFlag(ASSESSMENT_FLAG nFlag)
{
    return TextOfCode(static_cast<int>(nFlag), kFlagTexts, m_pImpl->m_strAssessmentFlag);
}

AssessmentItem::ASSESSMENT_FLAG AssessmentItem::GetAssessmentFlag() const
{
    return static_cast<ASSESSMENT_FLAG>(CodeOfText(m_pImpl->m_strAssessmentFlag, kFlagTexts));
}

DcsString AssessmentItem::GetAssessmentFlagAsString() const
{
    return DcsString(m_pImpl->m_strAssessmentFlag);
}

bool AssessmentItem::SetThreatCategoryDescription(const DcsLongText& strDescription)
{
    m_pImpl->m_strThreatCategoryDescription = strDescription;
    return true;
}

DcsString AssessmentItem::GetThreatCategoryDescription() const
{
    return DcsString(m_pImpl->m_strThreatCategoryDescription);
}

void AssessmentItem::DeleteThreatCategoryDescription()
{
    m_pImpl->m_strThreatCategoryDescription.FreeMemory();
}

bool AssessmentItem::SetAssessmentProbability(float fProbability)
{
    if (!(fProbability >= 0.0f && fProbability <= 1.0f))
        return false;
    m_pImpl->m_fProbability = fProbability;
    m_pImpl->m_bHasProbability = true;
    return true;
}

float AssessmentItem::GetAssessmentProbability() const
{
    return m_pImpl->m_bHasProbability ? m_pImpl->m_fProbability : -1.0f;
}

void AssessmentItem::DeleteAssessmentProbability()
{
    m_pImpl->m_bHasProbability = false;
    m_pImpl->m_fProbability = 0.0f;
}

void AssessmentItem::Empty()
{
    *m_pImpl = ImplAssessmentItem();
}

bool AssessmentItem::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    ImplAssessmentItem& impl = *m_pImpl;
    bool bResult = true;

    const bool bCategoryRequired = bStrict && IsMachineTDR(manager);
    const DcsString* pText =
        FindSingleText(manager, kThreatCategoryTag, "CS", errorlog, bCategoryRequired,
                       "Missing required attribute Threat Category", "Threat Category must have 1 value");
    if (pText)
        impl.m_strThreatCategory = DcsCodeString(NormalizeThreatCategory(*pText, errorlog));
    else if (bCategoryRequired)
        bResult = false;

    pText = FindSingleText(manager, kAbilityAssessmentTag, "CS", errorlog, bStrict,
                           "Missing required attribute Ability Assessment", "Ability Assessment must have 1 value");
    if (pText)
        impl.m_strAbilityAssessment = DcsCodeString(*pText);
    else if (bStrict)
        bResult = false;

    pText = FindSingleText(manager, kAssessmentFlagTag, "CS", errorlog, bStrict,
                           "Missing required attribute Assessment Flag", "Assessment Flag must have 1 value");
    if (pText)
        impl.m_strAssessmentFlag = DcsCodeString(*pText);
    else if (bStrict)
        bResult = false;

    pText = FindSingleText(manager, kDescriptionTag, "LT", errorlog, false, nullptr,
                           "Threat Category Description must have 1 value");
    if (pText)
        impl.m_strThreatCategoryDescription = DcsLongText(*pText);

    AttributeFloat* pProbability = nullptr;
    if (manager.FindAttribute(kProbabilityTag, pProbability, false) && pProbability) {
        const uint32_t nValues = pProbability->GetNumberOfValues();
        float fValue = 0.0f;
        if (nValues == 1 && pProbability->GetValue(fValue)) {
            impl.m_fProbability = fValue;
            impl.m_bHasProbability = true;
        } else if (nValues >= 2) {
            AddError(errorlog, "FL", kProbabilityTag, "Assessment Probability must have 1 value");
        }
    }
    return bResult;
}

bool AssessmentItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Empty();
    return Read(manager, errorlog, true);
}

bool AssessmentItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AssessmentItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplAssessmentItem& impl = *m_pImpl;
    const int nErrors = errorlog.NumErrors();
    if (!impl.m_strThreatCategory.IsEmpty())
        WriteText(manager, kThreatCategoryTag, "CS", impl.m_strThreatCategory, errorlog,
                  "Unable to save Threat Category", "Threat Category is invalid");
    if (!impl.m_strAbilityAssessment.IsEmpty())
        WriteText(manager, kAbilityAssessmentTag, "CS", impl.m_strAbilityAssessment, errorlog,
                  "Unable to save Ability Assessment", "Ability Assessment is invalid");
    if (!impl.m_strAssessmentFlag.IsEmpty())
        WriteText(manager, kAssessmentFlagTag, "CS", impl.m_strAssessmentFlag, errorlog,
                  "Unable to save Assessment Flag", "Assessment Flag is invalid");
    if (!impl.m_strThreatCategoryDescription.IsEmpty())
        WriteText(manager, kDescriptionTag, "LT", impl.m_strThreatCategoryDescription, errorlog,
                  "Unable to save Threat Category Description", "Threat Category Description is invalid");
    if (impl.m_bHasProbability) {
        AttributeFloat* pProbability = nullptr;
        if (!manager.FindOrCreateAttribute(kProbabilityTag, pProbability, true, false) || !pProbability)
            AddError(errorlog, "FL", kProbabilityTag, "Unable to save Assessment Probability");
        else if (!pProbability->SetValue(impl.m_fProbability))
            AddError(errorlog, "FL", kProbabilityTag, "Assessment Probability is invalid");
    }
    return errorlog.NumErrors() == nErrors;
}

bool AssessmentItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const ImplAssessmentItem& impl = *m_pImpl;
    bool bResult = true;
    if (impl.m_strThreatCategory.IsEmpty()) {
        if (IsMachineTDR(manager)) {
            AddError(errorlog, "CS", kThreatCategoryTag, "Threat Category is required");
            bResult = false;
        }
    } else if (!impl.m_strThreatCategory.IsValid()) {
        AddError(errorlog, "CS", kThreatCategoryTag, "Threat Category is invalid");
        bResult = false;
    }
    struct Required {
        const DcsCodeString& value;
        const Tag& tag;
        const char* pRequired;
        const char* pInvalid;
    };
    const Required required[] = {
        {impl.m_strAbilityAssessment, kAbilityAssessmentTag, "Ability Assessment is required",
         "Ability Assessment is invalid"},
        {impl.m_strAssessmentFlag, kAssessmentFlagTag, "Assessment Flag is required", "Assessment Flag is invalid"},
    };
    for (const Required& entry : required) {
        if (entry.value.IsEmpty()) {
            AddError(errorlog, "CS", entry.tag, entry.pRequired);
            bResult = false;
        } else if (!entry.value.IsValid()) {
            AddError(errorlog, "CS", entry.tag, entry.pInvalid);
            bResult = false;
        }
    }
    if (!impl.m_strThreatCategoryDescription.IsEmpty() && !impl.m_strThreatCategoryDescription.IsValid()) {
        AddError(errorlog, "LT", kDescriptionTag, "Threat Category Description is invalid");
        bResult = false;
    }
    if (impl.m_bHasProbability && !(impl.m_fProbability >= 0.0f && impl.m_fProbability <= 1.0f)) {
        AddError(errorlog, "FL", kProbabilityTag, "Assessment Probability is invalid");
        bResult = false;
    }
    return bResult;
}

// ---- Module -------------------------------------------------------------------------

AssessmentSequence::AssessmentSequence() = default;

AssessmentSequence::AssessmentSequence(const AssessmentSequence& module) = default;

AssessmentSequence::~AssessmentSequence() = default;

AssessmentSequence& AssessmentSequence::operator=(const AssessmentSequence& module)
{
    if (this != &module)
        *m_pItems = *module.m_pItems;
    return *this;
}

bool AssessmentSequence::operator==(const AssessmentSequence& module) const
{
    return *m_pItems == *module.m_pItems;
}

bool AssessmentSequence::operator!=(const AssessmentSequence& module) const
{
    return !(*this == module);
}

void AssessmentSequence::FreeMemory()
{
    m_pItems->FreeMemory();
}

bool AssessmentSequence::AddAssessment(const AssessmentItem& item)
{
    Array1D<AssessmentItem>& items = *m_pItems;
    if (items.GetSize() >= items.GetCapacity()) {
        const uint32_t nBase = items.GetSize() > 2 ? items.GetSize() : 2;
        if (!items.Reserve(nBase + nBase / 2))
            return false;
    }
    return items.Add(item);
}

bool AssessmentSequence::SetAssessments(const Array1D<AssessmentItem>& items)
{
    *m_pItems = items;
    return m_pItems->GetSize() == items.GetSize();
}

bool AssessmentSequence::GetAssessments(Array1D<AssessmentItem>& items) const
{
    items = *m_pItems;
    return items.GetSize() == m_pItems->GetSize();
}

Array1D<AssessmentItem>& AssessmentSequence::GetAssessments()
{
    return *m_pItems;
}

const Array1D<AssessmentItem>& AssessmentSequence::GetAssessments() const
{
    return *m_pItems;
}

bool AssessmentSequence::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(kAssessmentSequenceTag, pSequence, false) || !pSequence) {
        if (!bStrict)
            return true;
        AddError(errorlog, "SQ", kAssessmentSequenceTag, "Missing required attribute Assessment Sequence");
        return false;
    }
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        AddError(errorlog, "SQ", kAssessmentSequenceTag, "Assessment Sequence must have at least 1 item");
        return false;
    }
    ErrorLogPathScope path(errorlog, kAssessmentSequenceTag);
    return ItemLists::ReadItems(*pSequence, *m_pItems, errorlog, bStrict);
}

bool AssessmentSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    m_pItems->FreeMemory();
    return Read(manager, errorlog, true);
}

bool AssessmentSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool AssessmentSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ItemLists::WriteSequence(manager, kAssessmentSequenceTag, *m_pItems, errorlog, "Unable to save Assessment Sequence");
    return errorlog.NumErrors() == nErrors;
}

bool AssessmentSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<AssessmentItem>& items = *m_pItems;
    if (items.GetSize() == 0) {
        AddError(errorlog, "SQ", kAssessmentSequenceTag, "Assessment Sequence is required");
        return false;
    }
    bool bResult = true;
    ErrorLogPathScope path(errorlog, kAssessmentSequenceTag);
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        if (!items[i].IsValid(manager, errorlog))
            bResult = false;
    return bResult;
}

}  // namespace TDRTypes
}  // namespace ZORVA
