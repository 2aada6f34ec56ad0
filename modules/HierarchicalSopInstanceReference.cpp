// Hierarchical SOP instance, series and SOP item references.
#include "modules/HierarchicalSopInstanceReference.h"

#include <string>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

typedef HierarchicalSeriesReference::SopInstanceReferenceSequenceItem SopItem;

class HierarchicalSeriesReference::SopInstanceReferenceSequenceItem::ImplSopInstanceReferenceSequenceItem {
public:
    SopInstanceReference m_reference;
    Array1D<CodeSequence> m_vPurposes;
};

class HierarchicalSeriesReference::ImplHierarchicalSeriesReference {
public:
    DcsUniqueIdentifier m_strSeriesInstanceUID;
    Array1D<DcsApplicationEntity> m_vRetrieveAETitles;
    DcsShortString m_strFileSetID;
    DcsUniqueIdentifier m_strFileSetUID;
    Array1D<SopItem> m_vItems;
};

class HierarchicalSopInstanceReference::ImplHierarchicalSopInstanceReference {
public:
    DcsUniqueIdentifier m_strScanInstanceUID;
    Array1D<HierarchicalSeriesReference> m_vSeries;
};

namespace {

const TagInfo kReferencedSeries(Tag(0x0008, 0x1115), "Referenced Series Sequence", "SQ");
const TagInfo kRetrieveAETitle(Tag(0x0008, 0x0054), "Retrieve AE Title", "AE");
const TagInfo kReferencedSop(Tag(0x0008, 0x1199), "Referenced SOP Sequence", "SQ");
const TagInfo kPurpose(Tag(0x0040, 0xA170), "Purpose of Reference Code Sequence", "SQ");

// The UIDs and the storage media values on field tables; the lists and sequences by
// hand.
namespace MF = ModuleFields;
typedef HierarchicalSeriesReference::ImplHierarchicalSeriesReference SeriesImpl;
typedef HierarchicalSopInstanceReference::ImplHierarchicalSopInstanceReference ScanImpl;

// Type 1: required by the strict read, always written, checked non-empty and valid.
constexpr MF::FieldSpec Mandatory(uint16_t nGroup, uint16_t nElement, const char* pName)
{
    return {nGroup, nElement, pName, "UI", MF::enumType1, MF::enumReadValue, MF::enumWriteTemplate,
            MF::enumValidateByType, {}};
}

// Type 3: read when present, written when set and valid, checked when set.
constexpr MF::FieldSpec Optional(uint16_t nGroup, uint16_t nElement, const char* pName, const char* pVR)
{
    return {nGroup, nElement, pName, pVR, MF::enumType3, MF::enumReadValue, MF::enumWriteTemplateIfValid,
            MF::enumValidateByType, {}};
}

constexpr MF::FieldOf<SeriesImpl, DcsUniqueIdentifier> kSeriesUIDField(&SeriesImpl::m_strSeriesInstanceUID,
                                                                       Mandatory(0x0020, 0x000E, "Series Instance UID"));
constexpr MF::FieldOf<SeriesImpl, DcsShortString> kFileSetIDField(
    &SeriesImpl::m_strFileSetID, Optional(0x0088, 0x0130, "Storage Media File-Set ID", "SH"));
constexpr MF::FieldOf<SeriesImpl, DcsUniqueIdentifier> kFileSetUIDField(
    &SeriesImpl::m_strFileSetUID, Optional(0x0088, 0x0140, "Storage Media UID", "UI"));
constexpr const MF::Field<SeriesImpl>* kSeriesFields[] = {&kSeriesUIDField, &kFileSetIDField, &kFileSetUIDField};
constexpr MF::FieldTable<SeriesImpl> kSeriesTable(kSeriesFields);

constexpr MF::FieldOf<ScanImpl, DcsUniqueIdentifier> kScanUIDField(&ScanImpl::m_strScanInstanceUID,
                                                                   Mandatory(0x0020, 0x000D, "Scan Instance UID"));
constexpr const MF::Field<ScanImpl>* kScanFields[] = {&kScanUIDField};
constexpr MF::FieldTable<ScanImpl> kScanTable(kScanFields);

void LogError(ErrorLog& errorlog, const TagInfo& tagInfo, const std::string& message)
{
    errorlog.AddError(DcsString(tagInfo.GetVR()), tagInfo.GetTag(), DcsString(message.c_str()));
}

// The argument-less checks of the codes are not const; they change nothing.
bool CodesValid(const Array1D<CodeSequence>& vCodes)
{
    for (uint32_t i = 0; i < vCodes.GetSize(); ++i)
        if (!const_cast<CodeSequence&>(vCodes[i]).IsValid())
            return false;
    return true;
}

template <class T>
bool Resize(Array1D<T>& list, uint64_t nItems)
{
    if (nItems > UINT32_MAX)
        return false;
    if (list.GetSize() == nItems)
        return true;
    list.FreeMemory();
    return nItems == 0 || list.SetSize(static_cast<uint32_t>(nItems), false);
}

// Reads the purpose codes when their sequence is present (silent when absent).
void ReadPurposes(Array1D<CodeSequence>& vCodes, AttributeManager& manager, ErrorLog& errorlog)
{
    AttributeSequence* pSequence = nullptr;
    FindValidAttribute<AttributeSequence>(kPurpose, manager, pSequence, nullptr, errorlog);
    if (!pSequence)
        return;
    ErrorLogPathScope path(errorlog, kPurpose.GetTag());
    if (!Resize(vCodes, pSequence->GetNumberOfItems())) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return;
    }
    for (uint32_t i = 0; i < vCodes.GetSize(); ++i)
        if (AttributeManager* pItem = (*pSequence)[i])
            vCodes[i].SetAttributes(*pItem, errorlog);
}

}  // namespace

// ---- SOP instance item -------------------------------------------------------------------

SopItem::SopInstanceReferenceSequenceItem() = default;
SopItem::SopInstanceReferenceSequenceItem(const SopInstanceReferenceSequenceItem& item) = default;
SopItem::~SopInstanceReferenceSequenceItem() = default;

SopItem& SopItem::operator=(const SopInstanceReferenceSequenceItem& item)
{
    if (this != &item)
        m_pImpl = item.m_pImpl;
    return *this;
}

bool SopItem::operator==(const SopInstanceReferenceSequenceItem& item) const
{
    const Array1D<CodeSequence>& mine = m_pImpl->m_vPurposes;
    const Array1D<CodeSequence>& theirs = item.m_pImpl->m_vPurposes;
    if (!(m_pImpl->m_reference == item.m_pImpl->m_reference) || mine.GetSize() != theirs.GetSize())
        return false;
    for (uint32_t i = 0; i < mine.GetSize(); ++i)
        if (!(mine[i] == theirs[i]))
            return false;
    return true;
}

bool SopItem::operator!=(const SopInstanceReferenceSequenceItem& item) const
{
    return !(*this == item);
}

bool SopItem::SetSopInstanceReference(const SopInstanceReference& reference)
{
    m_pImpl->m_reference = reference;
    return true;
}

bool SopItem::SetSopInstanceReference(const DcsUniqueIdentifier& strClassUID, const DcsUniqueIdentifier& strInstanceUID)
{
    return m_pImpl->m_reference.SetReferencedSopClassUID(strClassUID) &&
           m_pImpl->m_reference.SetReferencedSopInstanceUID(strInstanceUID);
}

bool SopItem::GetSopInstanceReference(SopInstanceReference& reference) const
{
    reference = m_pImpl->m_reference;
    return true;
}

SopInstanceReference& SopItem::GetSopInstanceReference()
{
    return m_pImpl->m_reference;
}

const SopInstanceReference& SopItem::GetSopInstanceReference() const
{
    return m_pImpl->m_reference;
}

bool SopItem::SetPurposeOfReference(const Array1D<CodeSequence>& vCodes)
{
    if (!CodesValid(vCodes))
        return false;
    if (&vCodes != &m_pImpl->m_vPurposes)
        m_pImpl->m_vPurposes = vCodes;
    return true;
}

bool SopItem::AddPurposeOfReference(const CodeSequence& code)
{
    if (!const_cast<CodeSequence&>(code).IsValid())
        return false;
    return m_pImpl->m_vPurposes.Add(code);
}

bool SopItem::GetPurposeOfReference(Array1D<CodeSequence>& vCodes) const
{
    if (&vCodes != &m_pImpl->m_vPurposes)
        vCodes = m_pImpl->m_vPurposes;
    return true;
}

Array1D<CodeSequence>& SopItem::GetPurposeOfReference()
{
    return m_pImpl->m_vPurposes;
}

const Array1D<CodeSequence>& SopItem::GetPurposeOfReference() const
{
    return m_pImpl->m_vPurposes;
}

bool SopItem::IsValid() const
{
    return CodesValid(m_pImpl->m_vPurposes);
}

bool SopItem::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    m_pImpl->m_reference.SetAttributes(manager, errorlog);
    ReadPurposes(m_pImpl->m_vPurposes, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopItem::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    m_pImpl->m_reference.UpdateAttributes(manager, errorlog);
    ReadPurposes(m_pImpl->m_vPurposes, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopItem::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    m_pImpl->m_reference.GetAttributes(manager, errorlog);
    // An invalid purpose code leaves the whole purpose sequence out.
    if (m_pImpl->m_vPurposes.GetSize() > 0 && CodesValid(m_pImpl->m_vPurposes))
        SetAttributeSequence<CodeSequence>(m_pImpl->m_vPurposes, kPurpose, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool SopItem::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    m_pImpl->m_reference.IsValid(manager, errorlog);
    for (uint32_t i = 0; i < m_pImpl->m_vPurposes.GetSize(); ++i)
        m_pImpl->m_vPurposes[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

// ---- Series ------------------------------------------------------------------------------

HierarchicalSeriesReference::HierarchicalSeriesReference() = default;
HierarchicalSeriesReference::HierarchicalSeriesReference(const HierarchicalSeriesReference& series) = default;
HierarchicalSeriesReference::~HierarchicalSeriesReference() = default;

HierarchicalSeriesReference& HierarchicalSeriesReference::operator=(const HierarchicalSeriesReference& series)
{
    if (this != &series)
        m_pImpl = series.m_pImpl;
    return *this;
}

bool HierarchicalSeriesReference::operator==(const HierarchicalSeriesReference& series) const
{
    const ImplHierarchicalSeriesReference& a = *m_pImpl;
    const ImplHierarchicalSeriesReference& b = *series.m_pImpl;
    if (!kSeriesTable.Equal(a, b) || a.m_vRetrieveAETitles.GetSize() != b.m_vRetrieveAETitles.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vRetrieveAETitles.GetSize(); ++i)
        if (!(a.m_vRetrieveAETitles[i] == b.m_vRetrieveAETitles[i]))
            return false;
    if (a.m_vItems.GetSize() != b.m_vItems.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vItems.GetSize(); ++i)
        if (a.m_vItems[i] != b.m_vItems[i])
            return false;
    return true;
}

bool HierarchicalSeriesReference::operator!=(const HierarchicalSeriesReference& series) const
{
    return !(*this == series);
}

bool HierarchicalSeriesReference::SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strSeriesInstanceUID = strUID;
    return true;
}

DcsUniqueIdentifier HierarchicalSeriesReference::GetSeriesInstanceUID() const
{
    return m_pImpl->m_strSeriesInstanceUID;
}

bool HierarchicalSeriesReference::SetStorageMediaFileSetID(const DcsShortString& strID)
{
    if (!strID.IsValid())
        return false;
    m_pImpl->m_strFileSetID = strID;
    return true;
}

DcsShortString HierarchicalSeriesReference::GetStorageMediaFileSetID() const
{
    return m_pImpl->m_strFileSetID;
}

void HierarchicalSeriesReference::DeleteStorageMediaFileSetID()
{
    m_pImpl->m_strFileSetID.FreeMemory();
}

bool HierarchicalSeriesReference::SetStorageMediaFileSetUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strFileSetUID = strUID;
    return true;
}

DcsUniqueIdentifier HierarchicalSeriesReference::GetStorageMediaFileSetUID() const
{
    return m_pImpl->m_strFileSetUID;
}

void HierarchicalSeriesReference::DeleteStorageMediaFileSetUID()
{
    m_pImpl->m_strFileSetUID.FreeMemory();
}

bool HierarchicalSeriesReference::SetRetrieveAETitle(const Array1D<DcsApplicationEntity>& vTitles)
{
    for (uint32_t i = 0; i < vTitles.GetSize(); ++i)
        if (!vTitles[i].IsValid())
            return false;
    if (&vTitles != &m_pImpl->m_vRetrieveAETitles)
        m_pImpl->m_vRetrieveAETitles = vTitles;
    return true;
}

bool HierarchicalSeriesReference::GetRetrieveAETitle(Array1D<DcsApplicationEntity>& vTitles) const
{
    if (&vTitles != &m_pImpl->m_vRetrieveAETitles)
        vTitles = m_pImpl->m_vRetrieveAETitles;
    return true;
}

void HierarchicalSeriesReference::DeleteRetrieveAETitle()
{
    m_pImpl->m_vRetrieveAETitles.FreeMemory();
}

bool HierarchicalSeriesReference::SetReferencedSopInstances(const Array1D<SopItem>& vItems)
{
    if (&vItems != &m_pImpl->m_vItems)
        m_pImpl->m_vItems = vItems;
    return true;
}

bool HierarchicalSeriesReference::GetReferencedSopInstances(Array1D<SopItem>& vItems) const
{
    if (&vItems != &m_pImpl->m_vItems)
        vItems = m_pImpl->m_vItems;
    return true;
}

Array1D<SopItem>& HierarchicalSeriesReference::GetReferencedSopInstances()
{
    return m_pImpl->m_vItems;
}

const Array1D<SopItem>& HierarchicalSeriesReference::GetReferencedSopInstances() const
{
    return m_pImpl->m_vItems;
}

bool HierarchicalSeriesReference::IsValid() const
{
    const ImplHierarchicalSeriesReference& impl = *m_pImpl;
    if (impl.m_strSeriesInstanceUID.IsEmpty() || !impl.m_strSeriesInstanceUID.IsValid())
        return false;
    for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i)
        if (!impl.m_vItems[i].IsValid())
            return false;
    for (uint32_t i = 0; i < impl.m_vRetrieveAETitles.GetSize(); ++i)
        if (impl.m_vRetrieveAETitles[i].IsEmpty() || !impl.m_vRetrieveAETitles[i].IsValid())
            return false;
    return impl.m_strFileSetID.IsValid() && impl.m_strFileSetUID.IsValid();
}

bool HierarchicalSeriesReference::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool HierarchicalSeriesReference::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool HierarchicalSeriesReference::Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    const int nErrors = errorlog.NumErrors();
    ImplHierarchicalSeriesReference& impl = *m_pImpl;
    kSeriesTable.Read(impl, manager, errorlog, bRequired);
    AttributeString* pTitles = nullptr;  // every title; an empty attribute only warns
    GetAttributeValue<Array1D<DcsApplicationEntity>>(pTitles, impl.m_vRetrieveAETitles, kRetrieveAETitle, manager,
                                                     nullptr, errorlog, false, false);

    ErrorLogPathScope path(errorlog, kReferencedSop.GetTag());
    AttributeSequence* pSequence = nullptr;
    FindValidAttribute<AttributeSequence>(kReferencedSop, manager, pSequence,
                                          bRequired ? kReferencedSop.GetName() : nullptr, errorlog);
    if (!pSequence)
        return errorlog.NumErrors() == nErrors;
    if (!Resize(impl.m_vItems, pSequence->GetNumberOfItems())) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i)
        if (AttributeManager* pItem = (*pSequence)[i]) {
            impl.m_vItems[i].GetSopInstanceReference().SetAttributes(*pItem, errorlog);
            ReadPurposes(impl.m_vItems[i].GetPurposeOfReference(), *pItem, errorlog);
        }
    return errorlog.NumErrors() == nErrors;
}

bool HierarchicalSeriesReference::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplHierarchicalSeriesReference& impl = *m_pImpl;
    kSeriesTable.Write(impl, manager, errorlog);
    bool bTitlesValid = impl.m_vRetrieveAETitles.GetSize() > 0;
    for (uint32_t i = 0; i < impl.m_vRetrieveAETitles.GetSize(); ++i)
        bTitlesValid = bTitlesValid && impl.m_vRetrieveAETitles[i].IsValid();
    if (bTitlesValid)
        SetAttributeValue<Array1D<DcsApplicationEntity>>(impl.m_vRetrieveAETitles, kRetrieveAETitle, manager,
                                                         kRetrieveAETitle.GetName(), errorlog);
    if (impl.m_vItems.GetSize() > 0) {
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(kReferencedSop.GetTag(), pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(impl.m_vItems.GetSize(), &manager)) {
            LogError(errorlog, kReferencedSop, "Mandatory attribute 'Referenced SOP Sequence' was not found.");
        } else {
            ErrorLogPathScope path(errorlog, kReferencedSop.GetTag());
            for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i)
                if (AttributeManager* pItem = (*pSequence)[i])
                    impl.m_vItems[i].GetAttributes(*pItem, errorlog);
        }
    }
    return errorlog.NumErrors() == nErrors;
}

bool HierarchicalSeriesReference::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    ImplHierarchicalSeriesReference& impl = *m_pImpl;
    kSeriesTable.Validate(impl, errorlog);
    for (uint32_t i = 0; i < impl.m_vRetrieveAETitles.GetSize(); ++i)
        ValidateAttributeValue(impl.m_vRetrieveAETitles[i], enumType3, kRetrieveAETitle, errorlog);
    ErrorLogPathScope path(errorlog, kReferencedSop.GetTag());
    if (impl.m_vItems.GetSize() == 0)
        LogError(errorlog, kReferencedSop, "Mandatory Referenced SOP Sequence (Table 92) is missing");
    for (uint32_t i = 0; i < impl.m_vItems.GetSize(); ++i)
        impl.m_vItems[i].IsValid(manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

// ---- Scan --------------------------------------------------------------------------------

HierarchicalSopInstanceReference::HierarchicalSopInstanceReference() = default;
HierarchicalSopInstanceReference::HierarchicalSopInstanceReference(const HierarchicalSopInstanceReference& reference) =
    default;
HierarchicalSopInstanceReference::~HierarchicalSopInstanceReference() = default;

HierarchicalSopInstanceReference& HierarchicalSopInstanceReference::operator=(
    const HierarchicalSopInstanceReference& reference)
{
    if (this != &reference)
        m_pImpl = reference.m_pImpl;
    return *this;
}

bool HierarchicalSopInstanceReference::operator==(const HierarchicalSopInstanceReference& reference) const
{
    const ImplHierarchicalSopInstanceReference& a = *m_pImpl;
    const ImplHierarchicalSopInstanceReference& b = *reference.m_pImpl;
    if (!kScanTable.Equal(a, b) || a.m_vSeries.GetSize() != b.m_vSeries.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vSeries.GetSize(); ++i)
        if (a.m_vSeries[i] != b.m_vSeries[i])
            return false;
    return true;
}

bool HierarchicalSopInstanceReference::operator!=(const HierarchicalSopInstanceReference& reference) const
{
    return !(*this == reference);
}

bool HierarchicalSopInstanceReference::SetScanInstanceUID(const DcsUniqueIdentifier& strUID)
{
    if (!strUID.IsValid())
        return false;
    m_pImpl->m_strScanInstanceUID = strUID;
    return true;
}

DcsUniqueIdentifier HierarchicalSopInstanceReference::GetScanInstanceUID() const
{
    return m_pImpl->m_strScanInstanceUID;
}

bool HierarchicalSopInstanceReference::SetReferencedSeries(const Array1D<HierarchicalSeriesReference>& vSeries)
{
    for (uint32_t i = 0; i < vSeries.GetSize(); ++i)
        if (!vSeries[i].IsValid())
            return false;
    if (&vSeries != &m_pImpl->m_vSeries)
        m_pImpl->m_vSeries = vSeries;
    return true;
}

bool HierarchicalSopInstanceReference::GetReferencedSeries(Array1D<HierarchicalSeriesReference>& vSeries) const
{
    if (&vSeries != &m_pImpl->m_vSeries)
        vSeries = m_pImpl->m_vSeries;
    return true;
}

Array1D<HierarchicalSeriesReference>& HierarchicalSopInstanceReference::GetReferencedSeries()
{
    return m_pImpl->m_vSeries;
}

const Array1D<HierarchicalSeriesReference>& HierarchicalSopInstanceReference::GetReferencedSeries() const
{
    return m_pImpl->m_vSeries;
}

bool HierarchicalSopInstanceReference::IsValid() const
{
    if (!m_pImpl->m_strScanInstanceUID.IsValid())
        return false;
    for (uint32_t i = 0; i < m_pImpl->m_vSeries.GetSize(); ++i)
        if (!m_pImpl->m_vSeries[i].IsValid())
            return false;
    return true;
}

bool HierarchicalSopInstanceReference::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool HierarchicalSopInstanceReference::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool HierarchicalSopInstanceReference::Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    const int nErrors = errorlog.NumErrors();
    kScanTable.Read(*m_pImpl, manager, errorlog, bRequired);
    AttributeSequence* pSequence = nullptr;
    GetAttributeSequence<HierarchicalSeriesReference>(pSequence, m_pImpl->m_vSeries, kReferencedSeries, manager,
                                                      nullptr, errorlog, bRequired);
    return errorlog.NumErrors() == nErrors;
}

bool HierarchicalSopInstanceReference::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kScanTable.Write(*m_pImpl, manager, errorlog);
    SetAttributeSequence<HierarchicalSeriesReference>(m_pImpl->m_vSeries, kReferencedSeries, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool HierarchicalSopInstanceReference::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    kScanTable.Validate(*m_pImpl, errorlog);
    if (m_pImpl->m_vSeries.GetSize() == 0)
        LogError(errorlog, kReferencedSeries,
                 FormatString("Mandatory attribute(Type=1): %s cannot have 0 elements", kReferencedSeries.GetName()));
    for (uint32_t i = 0; i < m_pImpl->m_vSeries.GetSize(); ++i)
        if (!m_pImpl->m_vSeries[i].IsValid(manager, errorlog))
            LogError(errorlog, kReferencedSeries,
                     FormatString("Mandatory attribute(Type=1): %s is not valid.", kReferencedSeries.GetName()));
    return errorlog.NumErrors() == nErrors;
}

// ---- Printing ----------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& stream, const SopItem& item)
{
    const SopInstanceReference& reference = item.GetSopInstanceReference();
    const Array1D<CodeSequence>& purposes = item.GetPurposeOfReference();
    stream << "SopInstanceReferenceSequenceItem:" << std::endl;
    stream << "   SOP Class UID: " << reference.GetReferencedSopClassUID() << std::endl;
    stream << "   SOP Instance UID: " << reference.GetReferencedSopInstanceUID() << std::endl;
    stream << "   Purpose Of Reference: " << purposes.GetSize() << std::endl;
    for (uint32_t i = 0; i < purposes.GetSize(); ++i)
        stream << "      " << purposes[i].GetCodeValue() << std::endl;
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const HierarchicalSeriesReference& series)
{
    Array1D<DcsApplicationEntity> titles;
    series.GetRetrieveAETitle(titles);
    const Array1D<SopItem>& items = series.GetReferencedSopInstances();
    stream << "Hierarchical Series Reference Macro(Table 92):" << std::endl;
    stream << "  Series Instance UID " << series.GetSeriesInstanceUID() << std::endl;
    if (titles.GetSize() > 0) {
        stream << "  Retrieve AE Title: " << titles.GetSize() << std::endl;
        for (uint32_t i = 0; i < titles.GetSize(); ++i)
            stream << "    " << titles[i] << std::endl;
    }
    stream << "  Storage Media File-Set ID " << series.GetStorageMediaFileSetID() << std::endl;
    stream << "  Storage Media File-Set UID " << series.GetStorageMediaFileSetUID() << std::endl;
    stream << "  Referenced SOP Sequence { " << items.GetSize() << std::endl;
    for (uint32_t i = 0; i < items.GetSize(); ++i)
        stream << "    " << items[i];
    stream << "  } (Referenced SOP Sequence)" << std::endl;
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const HierarchicalSopInstanceReference& reference)
{
    const Array1D<HierarchicalSeriesReference>& series = reference.GetReferencedSeries();
    stream << "Hierarchical SOP Instance Reference (Table 91):" << std::endl;
    stream << "  Scan Instance UID " << reference.GetScanInstanceUID() << std::endl;
    stream << "Referenced Series Sequence{ " << series.GetSize() << std::endl;
    for (uint32_t i = 0; i < series.GetSize(); ++i)
        stream << series[i];
    stream << "} (Referenced Series Sequence)" << std::endl;
    return stream;
}

}  // namespace ZORVA
