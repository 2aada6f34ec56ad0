// One original-attributes item: the three values and the reason on a field table; the
// source of previous values and the Modified Attributes Sequence by hand.
#include "modules/SopCommonModuleOriginalAttribute.h"

#include <vector>

#include "attributes/AttributeFactory.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "core/ValueRepresentation.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

namespace {
const Tag kModifiedTag(0x0400, 0x0550);
const Tag kSourceTag(0x0400, 0x0564);
}  // namespace

class SopCommonModule::OriginalAttribute::ImplOriginalAttribute {
public:
    ImplOriginalAttribute()
    {
        m_modified.SetTag(kModifiedTag);
        m_modified.Allocate(1, nullptr);
    }

    DcsCodeString m_strSourceOfPreviousValues;  // (0400,0564)
    DcsDateTime m_dtModification;               // (0400,0562)
    DcsLongString m_strModifyingSystem;         // (0400,0563)
    OriginalAttribute::MODIFICATION_REASON m_nReason = OriginalAttribute::enumUnknownModificationReason;  // (0400,0565)
    AttributeSequence m_modified;               // (0400,0550): one item holding the previous values
};

namespace {

namespace MF = ModuleFields;
typedef SopCommonModule::OriginalAttribute OriginalAttribute;
typedef OriginalAttribute::ImplOriginalAttribute Impl;

const char* ReasonText(OriginalAttribute::MODIFICATION_REASON nReason)
{
    switch (nReason) {
    case OriginalAttribute::enumCoerce: return "COERCE";
    case OriginalAttribute::enumCorrect: return "CORRECT";
    default: return "";
    }
}

// The reason, held as its number and moved as its text: a text other than the two
// terms leaves the number as it was.
struct ReasonAsText {
    typedef DcsCodeString ReadAs;
    typedef DcsCodeString WriteAs;
    static void Load(const DcsCodeString& wire, OriginalAttribute::MODIFICATION_REASON& held)
    {
        if (wire == "COERCE")
            held = OriginalAttribute::enumCoerce;
        else if (wire == "CORRECT")
            held = OriginalAttribute::enumCorrect;
    }
    static void Save(const OriginalAttribute::MODIFICATION_REASON& held, DcsCodeString& wire)
    {
        wire = ReasonText(held);
    }
};

// Every value written always; checked by its attribute type.
constexpr MF::FieldOf<Impl, DcsCodeString> kSource(
    &Impl::m_strSourceOfPreviousValues,
    {0x0400, 0x0564, "Source of Previous Values", "CS", MF::enumType2, MF::enumReadNone, MF::enumWriteTemplate,
     MF::enumValidateByType, {}});
constexpr MF::FieldOf<Impl, DcsDateTime> kDateTime(
    &Impl::m_dtModification,
    {0x0400, 0x0562, "Attribute Modification DateTime", "DT", MF::enumType1, MF::enumReadValue,
     MF::enumWriteTemplate, MF::enumValidateByType, {}});
constexpr MF::FieldOf<Impl, DcsLongString> kModifyingSystem(
    &Impl::m_strModifyingSystem,
    {0x0400, 0x0563, "Modifying System", "LO", MF::enumType1, MF::enumReadValue, MF::enumWriteTemplate,
     MF::enumValidateByType, {}});
constexpr MF::FieldOf<Impl, OriginalAttribute::MODIFICATION_REASON, ReasonAsText> kReason(
    &Impl::m_nReason,
    {0x0400, 0x0565, "Attribute Modification Reason", "CS", MF::enumType1, MF::enumReadValue,
     MF::enumWriteTemplate, MF::enumValidateByType, {}});
constexpr const MF::Field<Impl>* kFields[] = {&kSource, &kDateTime, &kModifyingSystem, &kReason};
constexpr MF::FieldTable<Impl> kTable(kFields);

// Appends an entry for every attribute of the data set, walking nested sequences.
bool Flatten(AttributeManager& manager, std::vector<Tag>& path,
             Array1D<OriginalAttribute::ModifiedAttributeEntry>& entries)
{
    bool bResult = true;
    Array1D<AttributeManager::AttributeListEntry> list;
    manager.GetAttributeList(list, false);
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        AttributeCommon* pAttribute = list[i].m_pAttribute;
        if (!pAttribute)
            continue;
        if (pAttribute->GetVR() == "SQ") {
            AttributeSequence* pSequence = dynamic_cast<AttributeSequence*>(pAttribute);
            if (!pSequence || pSequence->GetNumberOfItems() == 0) {
                bResult = false;
                continue;
            }
            path.push_back(pAttribute->GetTag());
            for (uint64_t n = 0; n < pSequence->GetNumberOfItems(); ++n)
                if (AttributeManager* pItem = (*pSequence)[n])
                    bResult = Flatten(*pItem, path, entries) && bResult;
            path.pop_back();
            continue;
        }
        OriginalAttribute::ModifiedAttributeEntry entry;
        for (const Tag& tag : path)
            entry.path.Add(tag);
        entry.attribute = pAttribute;
        if (!entries.Add(entry))
            bResult = false;
    }
    return bResult;
}

}  // namespace

SopCommonModule::OriginalAttribute::OriginalAttribute() = default;

SopCommonModule::OriginalAttribute::OriginalAttribute(const OriginalAttribute& attribute) = default;

SopCommonModule::OriginalAttribute::~OriginalAttribute() = default;

SopCommonModule::OriginalAttribute& SopCommonModule::OriginalAttribute::operator=(const OriginalAttribute& attribute)
{
    if (this != &attribute)
        m_pImpl = attribute.m_pImpl;
    return *this;
}

bool SopCommonModule::OriginalAttribute::operator==(const OriginalAttribute& attribute) const
{
    return kTable.Equal(*m_pImpl, *attribute.m_pImpl) && m_pImpl->m_modified == attribute.m_pImpl->m_modified;
}

bool SopCommonModule::OriginalAttribute::operator!=(const OriginalAttribute& attribute) const
{
    return !(*this == attribute);
}

bool SopCommonModule::OriginalAttribute::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool SopCommonModule::OriginalAttribute::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool SopCommonModule::OriginalAttribute::Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
{
    const int nErrors = errorlog.NumErrors();

    // The source is taken only when it holds exactly one value, checked or not.
    AttributeString* pSource = nullptr;
    FindValidAttribute<AttributeString>(kSourceTag, manager, pSource, bStrict ? "Source of Previous Values" : nullptr,
                                        errorlog);
    if (pSource && pSource->GetSize() == 1 && (*pSource)[0])
        m_pImpl->m_strSourceOfPreviousValues = DcsCodeString(*(*pSource)[0]);

    kTable.Read(*m_pImpl, manager, errorlog, bStrict);

    AttributeSequence modified;
    if (manager.GetAttribute(kModifiedTag, modified, false)) {
        m_pImpl->m_modified = modified;
        m_pImpl->m_modified.SetItemsParent(nullptr);
    } else if (bStrict) {
        errorlog.AddError(DcsString("SQ"), kModifiedTag,
                          DcsString("Modified Attributes Sequence required attribute not found"));
    }
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::OriginalAttribute::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Write(*m_pImpl, manager, errorlog);
    {
        ErrorLogPathScope path(errorlog, kModifiedTag);
        manager.AddAttribute(m_pImpl->m_modified);
    }
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::OriginalAttribute::IsValid(AttributeManager& /*manager*/, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kTable.Validate(*m_pImpl, errorlog);
    ErrorLogPathScope path(errorlog, kModifiedTag);  // the previous values themselves are not checked
    return errorlog.NumErrors() == nErrors;
}

bool SopCommonModule::OriginalAttribute::IsValid()
{
    AttributeManager manager;
    ErrorLog errorlog;
    return IsValid(manager, errorlog);
}

bool SopCommonModule::OriginalAttribute::SetSourceOfPreviousValues(const DcsCodeString& strSource)
{
    if (!strSource.IsValid())
        return false;
    m_pImpl->m_strSourceOfPreviousValues = strSource;
    return true;
}

DcsCodeString SopCommonModule::OriginalAttribute::GetSourceOfPreviousValues() const
{
    return m_pImpl->m_strSourceOfPreviousValues;
}

DcsCodeString& SopCommonModule::OriginalAttribute::GetSourceOfPreviousValuesRef()
{
    return m_pImpl->m_strSourceOfPreviousValues;
}

bool SopCommonModule::OriginalAttribute::SetAttributeModificationDateTime(const DcsDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return false;
    m_pImpl->m_dtModification = dateTime;
    return true;
}

DcsDateTime SopCommonModule::OriginalAttribute::GetAttributeModificationDateTime() const
{
    return m_pImpl->m_dtModification;
}

bool SopCommonModule::OriginalAttribute::SetModifyingSystem(const DcsLongString& strSystem)
{
    if (!strSystem.IsValid())
        return false;
    m_pImpl->m_strModifyingSystem = strSystem;
    return true;
}

DcsLongString SopCommonModule::OriginalAttribute::GetModifyingSystem() const
{
    return m_pImpl->m_strModifyingSystem;
}

bool SopCommonModule::OriginalAttribute::SetAttributeModificationReason(MODIFICATION_REASON nReason)
{
    m_pImpl->m_nReason = nReason;
    return true;
}

SopCommonModule::OriginalAttribute::MODIFICATION_REASON
SopCommonModule::OriginalAttribute::GetAttributeModificationReason() const
{
    return m_pImpl->m_nReason;
}

DcsString SopCommonModule::OriginalAttribute::GetAttributeModificationReasonAsText() const
{
    return DcsString(ReasonText(m_pImpl->m_nReason));
}

bool SopCommonModule::OriginalAttribute::AddModifiedAttribute(const ModifiedAttributeEntry& entry)
{
    if (!entry.attribute)
        return false;
    return AddModifiedAttribute(entry.path, *entry.attribute);
}

bool SopCommonModule::OriginalAttribute::AddModifiedAttribute(const Array1D<Tag>& path,
                                                             const AttributeCommon& attribute)
{
    AttributeSequence& modified = m_pImpl->m_modified;
    if (modified.GetNumberOfItems() == 0 && !modified.AppendItem(nullptr))
        return false;
    AttributeManager* pManager = modified[0];
    for (uint32_t i = 0; pManager && i < path.GetSize(); ++i) {
        AttributeSequence* pSequence = nullptr;
        if (!pManager->FindOrCreateAttribute(path[i], pSequence, true, false) || !pSequence)
            return false;
        if (pSequence->GetNumberOfItems() == 0 && !pSequence->AppendItem(pManager))
            return false;
        pManager = (*pSequence)[0];
    }
    if (!pManager)
        return false;
    AttributeCommon* pCopy = CloneAttribute(VRFromText(attribute.GetVR()), &attribute);
    if (!pCopy)
        return false;  // no VR, or out of memory
    if (!pManager->AdoptAttribute(pCopy)) {
        delete pCopy;
        return false;
    }
    return true;
}

bool SopCommonModule::OriginalAttribute::SetModifiedAttributes(const Array1D<ModifiedAttributeEntry>& vEntries)
{
    // The entries may point into this item: copy them out before the old values go.
    OriginalAttribute staged;
    staged.DeleteModifiedAttributes();
    bool bResult = true;
    for (uint32_t i = 0; i < vEntries.GetSize(); ++i)
        bResult = staged.AddModifiedAttribute(vEntries[i]) && bResult;
    m_pImpl->m_modified = staged.m_pImpl->m_modified;
    m_pImpl->m_modified.SetItemsParent(nullptr);
    return bResult;
}

bool SopCommonModule::OriginalAttribute::GetModifiedAttributes(Array1D<ModifiedAttributeEntry>& vEntries) const
{
    const AttributeSequence& modified = m_pImpl->m_modified;
    if (modified.GetNumberOfItems() == 0)
        return false;
    AttributeManager* pItem = const_cast<AttributeSequence&>(modified)[0];
    if (!pItem)
        return false;
    std::vector<Tag> path;
    return Flatten(*pItem, path, vEntries);
}

bool SopCommonModule::OriginalAttribute::DeleteModifiedAttributes()
{
    m_pImpl->m_modified.FreeMemory();
    m_pImpl->m_modified.SetTag(kModifiedTag);
    return true;
}

const AttributeSequence& SopCommonModule::OriginalAttribute::GetModifiedAttributesSequence() const
{
    return m_pImpl->m_modified;
}

}  // namespace ZORVA
