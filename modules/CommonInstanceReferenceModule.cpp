// The common instance reference module and its per-scan items.
#include "modules/CommonInstanceReferenceModule.h"

#include <memory>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"

namespace ZORVA {

namespace {

const Tag kReferencedSeriesTag(0x0008, 0x1115);
const Tag kOtherScansTag(0x0008, 0x1200);
const Tag kScanUIDTag(0x0020, 0x000D);

void LogAt(ErrorLog& errorlog, const char* pVR, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString(pVR), tag, DcsString(pText));
}

}  // namespace

// ---- One other scan --------------------------------------------------------------------

class CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan::ImplReferencedSeriesFromOtherScan {
public:
    DcsUniqueIdentifier m_strScanInstanceUID;  // (0020,000D)
    ReferencedSeriesSequence m_Series;         // (0008,1115) of the item
};

typedef CommonInstanceReferenceModule::ReferencedSeriesFromOtherScan OtherScan;

OtherScan::ReferencedSeriesFromOtherScan() = default;

OtherScan::ReferencedSeriesFromOtherScan(const ReferencedSeriesFromOtherScan& scan) = default;

OtherScan::~ReferencedSeriesFromOtherScan() = default;

OtherScan& OtherScan::operator=(const ReferencedSeriesFromOtherScan& scan)
{
    if (this != &scan)
        m_pImpl = scan.m_pImpl;
    return *this;
}

bool OtherScan::operator==(const ReferencedSeriesFromOtherScan& scan) const
{
    return static_cast<const DcsString&>(m_pImpl->m_strScanInstanceUID) ==
               static_cast<const DcsString&>(scan.m_pImpl->m_strScanInstanceUID) &&
           m_pImpl->m_Series == scan.m_pImpl->m_Series;
}

bool OtherScan::operator!=(const ReferencedSeriesFromOtherScan& scan) const
{
    return !(*this == scan);
}

void OtherScan::FreeMemory()
{
    m_pImpl->m_strScanInstanceUID.FreeMemory();
    m_pImpl->m_Series.FreeMemory();
}

bool OtherScan::Read(AttributeManager& item, ErrorLog& errorlog, bool bRequireUID, bool bStrictSeries)
{
    AttributeString* pUID = nullptr;
    if (!item.FindAttribute(kScanUIDTag, pUID, false) || !pUID) {
        if (bRequireUID)
            LogAt(errorlog, "UI", kScanUIDTag, "Missing required attribute Referenced Scan Instance UID");
        return false;
    }
    const uint32_t nValues = pUID->GetNumberOfValues();
    if (nValues == 0 && !bRequireUID)
        return false;
    if (nValues != 1) {
        LogAt(errorlog, "UI", kScanUIDTag, "Referenced Scan Instance UID must have 1 value");
        return false;
    }
    const DcsString* pFirst = (*pUID)[0];
    m_pImpl->m_strScanInstanceUID = pFirst ? DcsUniqueIdentifier(*pFirst) : DcsUniqueIdentifier();
    return bStrictSeries ? m_pImpl->m_Series.SetAttributes(item, errorlog)
                         : m_pImpl->m_Series.UpdateAttributes(item, errorlog);
}

bool OtherScan::SetAttributes(AttributeManager& item, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(item, errorlog, true, true);
}

bool OtherScan::UpdateAttributes(AttributeManager& item, ErrorLog& errorlog)
{
    return Read(item, errorlog, false, false);
}

bool OtherScan::GetAttributes(AttributeManager& item, ErrorLog& errorlog)
{
    AttributeString* pUID = nullptr;
    if (!item.FindOrCreateAttribute(kScanUIDTag, pUID, true, false) || !pUID) {
        LogAt(errorlog, "UI", kScanUIDTag, "Unable to save Referenced Scan Instance UID to manager");
        return false;
    }
    if (!pUID->SetValue(m_pImpl->m_strScanInstanceUID)) {
        LogAt(errorlog, "UI", kScanUIDTag, "Referenced Scan Instance UID is invalid");
        return false;
    }
    return m_pImpl->m_Series.GetAttributes(item, errorlog);
}

bool OtherScan::IsValid(AttributeManager& item, ErrorLog& errorlog)
{
    bool bValid = true;
    if (m_pImpl->m_strScanInstanceUID.IsEmpty() || !m_pImpl->m_strScanInstanceUID.IsValid()) {
        LogAt(errorlog, "UI", kScanUIDTag, "Referenced Scan Instance UID must have a valid value");
        bValid = false;
    }
    if (!m_pImpl->m_Series.IsValid(item, errorlog))
        bValid = false;
    return bValid;
}

bool OtherScan::SetReferencedScanInstanceUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strScanInstanceUID = strUID;
    return true;
}

DcsString OtherScan::GetReferencedScanInstanceUID() const
{
    return DcsString(m_pImpl->m_strScanInstanceUID);
}

bool OtherScan::SetReferencedSeries(const ReferencedSeriesSequence& series)
{
    m_pImpl->m_Series = series;
    return true;
}

bool OtherScan::GetReferencedSeries(ReferencedSeriesSequence& series) const
{
    series = m_pImpl->m_Series;
    return true;
}

ReferencedSeriesSequence& OtherScan::GetReferencedSeries()
{
    return m_pImpl->m_Series;
}

const ReferencedSeriesSequence& OtherScan::GetReferencedSeries() const
{
    return m_pImpl->m_Series;
}

// ---- The module ----------------------------------------------------------------------------

class CommonInstanceReferenceModule::ImplCommonInstanceReference {
public:
    ImplCommonInstanceReference() = default;
    ImplCommonInstanceReference(const ImplCommonInstanceReference& other) : m_vOtherScans(other.m_vOtherScans)
    {
        if (other.m_pReferencedSeries)
            m_pReferencedSeries.reset(new ReferencedSeriesSequence(*other.m_pReferencedSeries));
    }
    ImplCommonInstanceReference& operator=(const ImplCommonInstanceReference&) = delete;

    std::unique_ptr<ReferencedSeriesSequence> m_pReferencedSeries;  // (0008,1115), null when absent
    Array1D<OtherScan> m_vOtherScans;                               // (0008,1200)
};

typedef CommonInstanceReferenceModule CIR;

CIR::CommonInstanceReferenceModule() = default;

CIR::CommonInstanceReferenceModule(const CommonInstanceReferenceModule& module) = default;

CIR::~CommonInstanceReferenceModule() = default;

CIR& CIR::operator=(const CommonInstanceReferenceModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool CIR::operator==(const CommonInstanceReferenceModule& module) const
{
    const ImplCommonInstanceReference& a = *m_pImpl;
    const ImplCommonInstanceReference& b = *module.m_pImpl;
    if (a.m_vOtherScans.GetSize() != b.m_vOtherScans.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vOtherScans.GetSize(); ++i)
        if (a.m_vOtherScans[i] != b.m_vOtherScans[i])
            return false;
    if (!a.m_pReferencedSeries || !b.m_pReferencedSeries)
        return !a.m_pReferencedSeries && !b.m_pReferencedSeries;
    return *a.m_pReferencedSeries == *b.m_pReferencedSeries;
}

bool CIR::operator!=(const CommonInstanceReferenceModule& module) const
{
    return !(*this == module);
}

void CIR::FreeMemory()
{
    m_pImpl->m_pReferencedSeries.reset();
    m_pImpl->m_vOtherScans.FreeMemory();
}

bool CIR::Read(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplCommonInstanceReference& record = *m_pImpl;
    if (manager.HasAttribute(kReferencedSeriesTag)) {
        AllocateReferencedSeries();
        record.m_pReferencedSeries->FreeMemory();
        if (!record.m_pReferencedSeries->UpdateAttributes(manager, errorlog))
            return false;
    }

    AttributeSequence* pScans = nullptr;
    if (!manager.FindAttribute(kOtherScansTag, pScans, false) || !pScans)
        return true;
    const uint64_t nItems = pScans->GetNumberOfItems();
    if (nItems == 0)
        return true;
    if (nItems > UINT32_MAX) {
        LogAt(errorlog, "SQ", kOtherScansTag, "Scans Containing Other Referenced Instance Sequences has too many items");
        return false;
    }
    if (record.m_vOtherScans.GetSize() != nItems) {
        record.m_vOtherScans.FreeMemory();
        if (!record.m_vOtherScans.SetSize(static_cast<uint32_t>(nItems), false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return false;
        }
    }
    // Items are read leniently by both reads: an item without its scan UID ends the
    // read with false and no message of its own.
    ErrorLogPathScope path(errorlog, kOtherScansTag);
    for (uint32_t i = 0; i < record.m_vOtherScans.GetSize(); ++i) {
        AttributeManager* pItem = (*pScans)[i];
        if (!pItem || !record.m_vOtherScans[i].UpdateAttributes(*pItem, errorlog))
            return false;
    }
    return true;
}

bool CIR::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog);
}

bool CIR::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog);
}

bool CIR::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplCommonInstanceReference& record = *m_pImpl;
    if (record.m_pReferencedSeries && !record.m_pReferencedSeries->GetAttributes(manager, errorlog))
        return false;
    if (record.m_vOtherScans.GetSize() == 0)
        return true;
    AttributeSequence* pScans = nullptr;
    if (!manager.FindOrCreateAttribute(kOtherScansTag, pScans, true, false) || !pScans) {
        LogAt(errorlog, "SQ", kOtherScansTag, "Unable to save Referenced Series From Other Scans to manager");
        return false;
    }
    pScans->FreeMemory();
    if (!pScans->Allocate(record.m_vOtherScans.GetSize(), &manager)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kOtherScansTag);
    for (uint32_t i = 0; i < record.m_vOtherScans.GetSize(); ++i) {
        AttributeManager* pItem = (*pScans)[i];
        if (!pItem || !record.m_vOtherScans[i].GetAttributes(*pItem, errorlog))
            return false;
    }
    return true;
}

bool CIR::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    ImplCommonInstanceReference& record = *m_pImpl;
    bool bValid = true;
    if (record.m_pReferencedSeries)
        bValid = record.m_pReferencedSeries->IsValid(manager, errorlog);
    if (record.m_vOtherScans.GetSize() != 0) {
        ErrorLogPathScope path(errorlog, kOtherScansTag);
        for (uint32_t i = 0; i < record.m_vOtherScans.GetSize(); ++i)
            if (!record.m_vOtherScans[i].IsValid(manager, errorlog))
                bValid = false;
    }
    return bValid;
}

bool CIR::SetReferencedSeries(const ReferencedSeriesSequence& series)
{
    if (m_pImpl->m_pReferencedSeries.get() == &series)
        return true;
    AllocateReferencedSeries();
    *m_pImpl->m_pReferencedSeries = series;
    return true;
}

bool CIR::GetReferencedSeries(ReferencedSeriesSequence& series) const
{
    if (!m_pImpl->m_pReferencedSeries)
        return false;
    series = *m_pImpl->m_pReferencedSeries;
    return true;
}

ReferencedSeriesSequence* CIR::GetReferencedSeries()
{
    return m_pImpl->m_pReferencedSeries.get();
}

const ReferencedSeriesSequence* CIR::GetReferencedSeries() const
{
    return m_pImpl->m_pReferencedSeries.get();
}

void CIR::AllocateReferencedSeries()
{
    if (!m_pImpl->m_pReferencedSeries)
        m_pImpl->m_pReferencedSeries.reset(new ReferencedSeriesSequence());
}

void CIR::DeleteReferencedSeries()
{
    m_pImpl->m_pReferencedSeries.reset();
}

bool CIR::SetReferencedSeriesFromOtherScans(const Array1D<ReferencedSeriesFromOtherScan>& vScans)
{
    m_pImpl->m_vOtherScans = vScans;
    return true;
}

bool CIR::GetReferencedSeriesFromOtherScans(Array1D<ReferencedSeriesFromOtherScan>& vScans) const
{
    vScans = m_pImpl->m_vOtherScans;
    return true;
}

Array1D<CIR::ReferencedSeriesFromOtherScan>& CIR::GetReferencedSeriesFromOtherScans()
{
    return m_pImpl->m_vOtherScans;
}

const Array1D<CIR::ReferencedSeriesFromOtherScan>& CIR::GetReferencedSeriesFromOtherScans() const
{
    return m_pImpl->m_vOtherScans;
}

void CIR::DeleteReferencedSeriesFromOtherScans()
{
    m_pImpl->m_vOtherScans.FreeMemory();
}

}  // namespace ZORVA
