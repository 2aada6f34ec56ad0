// User-level hierarchical references over the reference macros.
#include "modules/HierarchicalReferences.h"

namespace ZORVA {

typedef HierarchicalReferences::SopInstance SopInstance;
typedef HierarchicalReferences::SeriesInstance SeriesInstance;
typedef HierarchicalReferences::ScanInstance ScanInstance;
typedef HierarchicalSeriesReference::SopInstanceReferenceSequenceItem SopItem;

namespace {

// A purpose as a code; false when the code is not valid.
bool ToCode(const SopInstance::ReferencePurpose& purpose, CodeSequence& code)
{
    code.SetCodeValue(purpose.m_strCodeValue);
    code.SetSchemeDesignator(purpose.m_strCodingSchemeDesignator);
    code.SetCodeMeaning(purpose.m_strCodeMeaning);
    return code.IsValid();
}

bool ToPurpose(const CodeSequence& code, SopInstance::ReferencePurpose& purpose)
{
    if (!const_cast<CodeSequence&>(code).IsValid())
        return false;
    purpose.m_strCodeValue = code.GetCodeValue();
    purpose.m_strCodeMeaning = code.GetCodeMeaning();
    purpose.m_strCodingSchemeDesignator = code.GetSchemeDesignator();
    return true;
}

template <class T>
bool Resize(Array1D<T>& list, uint32_t nSize)
{
    if (list.GetSize() == nSize)
        return true;
    list.FreeMemory();
    return nSize == 0 || list.SetSize(nSize, false);
}

}  // namespace

// ---- SopInstance -------------------------------------------------------------------------

bool SopInstance::ReferencePurpose::operator==(const ReferencePurpose& purpose) const
{
    return m_strCodeValue == purpose.m_strCodeValue && m_strCodeMeaning == purpose.m_strCodeMeaning &&
           m_strCodingSchemeDesignator == purpose.m_strCodingSchemeDesignator;
}

bool SopInstance::ReferencePurpose::operator!=(const ReferencePurpose& purpose) const
{
    return !(*this == purpose);
}

SopInstance::SopInstance() = default;
SopInstance::SopInstance(const SopInstance& instance) = default;
SopInstance::~SopInstance() = default;
SopInstance& SopInstance::operator=(const SopInstance& instance) = default;

bool SopInstance::operator==(const SopInstance& instance) const
{
    return m_item == instance.m_item;
}

bool SopInstance::operator!=(const SopInstance& instance) const
{
    return m_item != instance.m_item;
}

bool SopInstance::Set(const SopItem& item)
{
    m_item = item;
    return true;
}

bool SopInstance::Get(SopItem& item) const
{
    item = m_item;
    return true;
}

bool SopInstance::SetSopInstanceReference(const DcsUniqueIdentifier& strClassUID,
                                          const DcsUniqueIdentifier& strInstanceUID)
{
    return m_item.SetSopInstanceReference(strClassUID, strInstanceUID);
}

bool SopInstance::SetSopInstanceReference(const SopInstanceReference& reference)
{
    return m_item.SetSopInstanceReference(reference);
}

DcsUniqueIdentifier SopInstance::GetSopClassUID() const
{
    return DcsUniqueIdentifier(m_item.GetSopInstanceReference().GetReferencedSopClassUID());
}

DcsUniqueIdentifier SopInstance::GetSopInstanceUID() const
{
    return DcsUniqueIdentifier(m_item.GetSopInstanceReference().GetReferencedSopInstanceUID());
}

bool SopInstance::SetReferencePurposes(const Array1D<ReferencePurpose>& vPurposes)
{
    Array1D<CodeSequence> codes;
    if (!Resize(codes, vPurposes.GetSize()))
        return false;
    for (uint32_t i = 0; i < vPurposes.GetSize(); ++i)
        if (!ToCode(vPurposes[i], codes[i]))
            return false;
    return m_item.SetPurposeOfReference(codes);
}

bool SopInstance::AddReferencePurpose(const ReferencePurpose& purpose)
{
    CodeSequence code;
    return ToCode(purpose, code) && m_item.AddPurposeOfReference(code);
}

bool SopInstance::GetReferencePurposes(Array1D<ReferencePurpose>& vPurposes) const
{
    const Array1D<CodeSequence>& codes = m_item.GetPurposeOfReference();
    if (!Resize(vPurposes, codes.GetSize()))
        return false;
    for (uint32_t i = 0; i < codes.GetSize(); ++i)
        if (!ToPurpose(codes[i], vPurposes[i]))
            return false;
    return true;
}

bool SopInstance::IsValid() const
{
    return m_item.IsValid();
}

// ---- SeriesInstance ----------------------------------------------------------------------

SeriesInstance::SeriesInstance() = default;
SeriesInstance::SeriesInstance(const SeriesInstance& series) = default;
SeriesInstance::~SeriesInstance() = default;
SeriesInstance& SeriesInstance::operator=(const SeriesInstance& series) = default;

bool SeriesInstance::operator==(const SeriesInstance& series) const
{
    return m_series == series.m_series;
}

bool SeriesInstance::operator!=(const SeriesInstance& series) const
{
    return m_series != series.m_series;
}

bool SeriesInstance::Set(const HierarchicalSeriesReference& series)
{
    m_series = series;
    return true;
}

bool SeriesInstance::Get(HierarchicalSeriesReference& series) const
{
    series = m_series;
    return true;
}

bool SeriesInstance::SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID)
{
    return m_series.SetSeriesInstanceUID(strUID);
}
DcsUniqueIdentifier SeriesInstance::GetSeriesInstanceUID() const
{
    return m_series.GetSeriesInstanceUID();
}
bool SeriesInstance::SetRetrieveAETitle(const Array1D<DcsApplicationEntity>& vTitles)
{
    return m_series.SetRetrieveAETitle(vTitles);
}
bool SeriesInstance::GetRetrieveAETitle(Array1D<DcsApplicationEntity>& vTitles) const
{
    return m_series.GetRetrieveAETitle(vTitles);
}
void SeriesInstance::DeleteRetrieveAETitle()
{
    m_series.DeleteRetrieveAETitle();
}
bool SeriesInstance::SetStorageMediaFileSetID(const DcsShortString& strID)
{
    return m_series.SetStorageMediaFileSetID(strID);
}
DcsShortString SeriesInstance::GetStorageMediaFileSetID() const
{
    return m_series.GetStorageMediaFileSetID();
}
void SeriesInstance::DeleteStorageMediaFileSetID()
{
    m_series.DeleteStorageMediaFileSetID();
}
bool SeriesInstance::SetStorageMediaFileSetUID(const DcsUniqueIdentifier& strUID)
{
    return m_series.SetStorageMediaFileSetUID(strUID);
}
DcsUniqueIdentifier SeriesInstance::GetStorageMediaFileSetUID() const
{
    return m_series.GetStorageMediaFileSetUID();
}
void SeriesInstance::DeleteStorageMediaFileSetUID()
{
    m_series.DeleteStorageMediaFileSetUID();
}

bool SeriesInstance::SetSopInstances(const Array1D<SopInstance>& vInstances)
{
    Array1D<SopItem> items;
    if (!Resize(items, vInstances.GetSize()))
        return false;
    for (uint32_t i = 0; i < vInstances.GetSize(); ++i) {
        if (!vInstances[i].IsValid() || !vInstances[i].Get(items[i]))
            return false;
    }
    return m_series.SetReferencedSopInstances(items);
}

bool SeriesInstance::GetSopInstances(Array1D<SopInstance>& vInstances) const
{
    const Array1D<SopItem>& items = m_series.GetReferencedSopInstances();
    if (!Resize(vInstances, items.GetSize()))
        return false;
    for (uint32_t i = 0; i < items.GetSize(); ++i) {
        if (!items[i].IsValid() || !vInstances[i].Set(items[i]))
            return false;
    }
    return true;
}

bool SeriesInstance::IsValid() const
{
    return m_series.IsValid();
}

// ---- ScanInstance ------------------------------------------------------------------------

ScanInstance::ScanInstance() = default;
ScanInstance::ScanInstance(const ScanInstance& scan) = default;
ScanInstance::~ScanInstance() = default;
ScanInstance& ScanInstance::operator=(const ScanInstance& scan) = default;

bool ScanInstance::operator==(const ScanInstance& scan) const
{
    return m_reference == scan.m_reference;
}

bool ScanInstance::operator!=(const ScanInstance& scan) const
{
    return m_reference != scan.m_reference;
}

bool ScanInstance::Set(const HierarchicalSopInstanceReference& reference)
{
    m_reference = reference;
    return true;
}

bool ScanInstance::Get(HierarchicalSopInstanceReference& reference) const
{
    reference = m_reference;
    return true;
}

bool ScanInstance::SetScanInstanceUID(const DcsUniqueIdentifier& strUID)
{
    return m_reference.SetScanInstanceUID(strUID);
}

DcsUniqueIdentifier ScanInstance::GetScanInstanceUID() const
{
    return m_reference.GetScanInstanceUID();
}

bool ScanInstance::SetSeriesInstances(const Array1D<SeriesInstance>& vSeries)
{
    Array1D<HierarchicalSeriesReference> series;
    if (!Resize(series, vSeries.GetSize()))
        return false;
    for (uint32_t i = 0; i < vSeries.GetSize(); ++i)
        vSeries[i].Get(series[i]);
    return m_reference.SetReferencedSeries(series);
}

bool ScanInstance::GetSeriesInstances(Array1D<SeriesInstance>& vSeries) const
{
    const Array1D<HierarchicalSeriesReference>& series = m_reference.GetReferencedSeries();
    if (!Resize(vSeries, series.GetSize()))
        return false;
    for (uint32_t i = 0; i < series.GetSize(); ++i)
        vSeries[i].Set(series[i]);
    return true;
}

}  // namespace ZORVA
