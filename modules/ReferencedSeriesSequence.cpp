// Referenced Series Sequence: the Series Instance UID of each series on a field
// table, the two nested sequences by hand.
#include "modules/ReferencedSeriesSequence.h"

#include <cstdint>

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "core/ErrorLog.h"
#include "modules/AttributeAccess.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class ReferencedSeriesSequence::ReferencedSeries::ImplReferencedSeries {
public:
    DcsUniqueIdentifier m_strSeriesInstanceUID;            // (0020,000E)
    Array1D<SopInstanceReference> m_vReferencedInstances;  // (0008,114A), one item each
};

class ReferencedSeriesSequence::ImplReferencedSeriesSequence {
public:
    Array1D<ReferencedSeriesSequence::ReferencedSeries> m_vSeries;  // (0008,1115), one item each
};

namespace {

using namespace ModuleFields;
typedef ReferencedSeriesSequence::ReferencedSeries::ImplReferencedSeries SeriesImpl;

// The series UID: exactly one value when present (strict: required); written through
// the UI setter, which refuses a malformed UID; checked as a non-empty valid UID.
constexpr FieldOf<SeriesImpl, DcsUniqueIdentifier> kSeriesInstanceUID(
    &SeriesImpl::m_strSeriesInstanceUID,
    {0x0020, 0x000E, "Series Instance UID", "UI", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Series Instance ID", "Series Instance ID must have 1 value",
      "Unable to save Series Instance ID in manager", "Series Instance ID is invalid",
      "Series Instance ID must have a valid value", nullptr}});
constexpr const Field<SeriesImpl>* kSeriesFields[] = {&kSeriesInstanceUID};
constexpr FieldTable<SeriesImpl> kSeriesTable(kSeriesFields);

const Tag kReferencedSeriesTag(0x0008, 0x1115);
const Tag kReferencedInstanceTag(0x0008, 0x114A);

void LogSQ(ErrorLog& errorlog, const Tag& tag, const char* pText)
{
    errorlog.AddError(DcsString("SQ"), tag, DcsString(pText));
}

// Rebuilds a list with n fresh elements when its size differs; false when that fails.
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

}  // namespace

// ---- ReferencedSeries ------------------------------------------------------------------

ReferencedSeriesSequence::ReferencedSeries::ReferencedSeries() = default;

ReferencedSeriesSequence::ReferencedSeries::ReferencedSeries(const ReferencedSeries& series) = default;

ReferencedSeriesSequence::ReferencedSeries::~ReferencedSeries() = default;

ReferencedSeriesSequence::ReferencedSeries& ReferencedSeriesSequence::ReferencedSeries::operator=(
    const ReferencedSeries& series)
{
    if (this != &series) {
        m_pImpl->m_strSeriesInstanceUID = series.m_pImpl->m_strSeriesInstanceUID;
        m_pImpl->m_vReferencedInstances = series.m_pImpl->m_vReferencedInstances;
    }
    return *this;
}

bool ReferencedSeriesSequence::ReferencedSeries::operator==(const ReferencedSeries& series) const
{
    return kSeriesTable.Equal(*m_pImpl, *series.m_pImpl) &&
           m_pImpl->m_vReferencedInstances == series.m_pImpl->m_vReferencedInstances;
}

bool ReferencedSeriesSequence::ReferencedSeries::operator!=(const ReferencedSeries& series) const
{
    return !(*this == series);
}

bool ReferencedSeriesSequence::ReferencedSeries::SetSeriesInstanceUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strSeriesInstanceUID = strUID;
    return true;
}

DcsString ReferencedSeriesSequence::ReferencedSeries::GetSeriesInstanceUID() const
{
    return DcsString(m_pImpl->m_strSeriesInstanceUID);
}

bool ReferencedSeriesSequence::ReferencedSeries::SetReferencedInstances(
    const Array1D<SopInstanceReference>& vReferences)
{
    if (&vReferences != &m_pImpl->m_vReferencedInstances)
        m_pImpl->m_vReferencedInstances = vReferences;
    return true;
}

bool ReferencedSeriesSequence::ReferencedSeries::GetReferencedInstances(
    Array1D<SopInstanceReference>& vReferences) const
{
    if (&vReferences != &m_pImpl->m_vReferencedInstances)
        vReferences = m_pImpl->m_vReferencedInstances;
    return true;
}

Array1D<SopInstanceReference>& ReferencedSeriesSequence::ReferencedSeries::GetReferencedInstances()
{
    return m_pImpl->m_vReferencedInstances;
}

const Array1D<SopInstanceReference>& ReferencedSeriesSequence::ReferencedSeries::GetReferencedInstances() const
{
    return m_pImpl->m_vReferencedInstances;
}

void ReferencedSeriesSequence::ReferencedSeries::FreeMemory()
{
    kSeriesTable.Free(*m_pImpl);
    m_pImpl->m_vReferencedInstances.FreeMemory();
}

bool ReferencedSeriesSequence::ReferencedSeries::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, true);
}

bool ReferencedSeriesSequence::ReferencedSeries::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ReferencedSeriesSequence::ReferencedSeries::Read(AttributeManager& manager, ErrorLog& errorlog,
                                                      bool bRequired)
{
    FreeMemory();
    // A miscounted UID is logged in both modes but fails only the strict read.
    const FieldPass uidPass = kSeriesTable.Read(*m_pImpl, manager, errorlog, bRequired);
    bool bResult = bRequired ? uidPass.AllFieldsOk() : true;

    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kReferencedInstanceTag, DcsString("SQ"), 1, pSequence, manager,
                                                 errorlog, bRequired,
                                                 "Missing required attribute Referenced Instance Sequence",
                                                 "Referenced Instance Sequence must have 1 value", false, false,
                                                 false) ||
        !pSequence)
        return bRequired ? false : bResult;

    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        errorlog.AddError(DcsString("Referenced Instance Sequence must have at least 1 item"));
        return false;
    }
    Array1D<SopInstanceReference>& references = m_pImpl->m_vReferencedInstances;
    if (!Resize(references, nItems)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    ErrorLogPathScope path(errorlog, kReferencedInstanceTag);
    for (uint32_t i = 0; i < references.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem) {
            bResult = false;
            continue;
        }
        const bool bRead = bRequired ? references[i].SetAttributes(*pItem, errorlog)
                                     : references[i].UpdateAttributes(*pItem, errorlog);
        bResult = bRead && bResult;
    }
    return bResult;
}

bool ReferencedSeriesSequence::ReferencedSeries::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    if (!kSeriesTable.Write(*m_pImpl, manager, errorlog).AllFieldsOk())
        return false;
    Array1D<SopInstanceReference>& references = m_pImpl->m_vReferencedInstances;
    if (references.GetSize() == 0)
        return true;

    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kReferencedInstanceTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(references.GetSize(), &manager)) {
        LogSQ(errorlog, kReferencedInstanceTag, "Unable to save Referenced Instance Sequence in manager");
        return false;
    }
    ErrorLogPathScope path(errorlog, kReferencedInstanceTag);
    for (uint32_t i = 0; i < references.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem || !references[i].GetAttributes(*pItem, errorlog))
            return false;
    }
    return true;
}

bool ReferencedSeriesSequence::ReferencedSeries::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = kSeriesTable.Validate(*m_pImpl, errorlog).AllFieldsOk();
    Array1D<SopInstanceReference>& references = m_pImpl->m_vReferencedInstances;
    if (references.GetSize() == 0) {
        LogSQ(errorlog, kReferencedInstanceTag, "Referenced Instance Sequence must have at least 1 item");
        return false;
    }
    ErrorLogPathScope path(errorlog, kReferencedInstanceTag);
    for (uint32_t i = 0; i < references.GetSize(); ++i)
        bResult = references[i].IsValid(manager, errorlog) && bResult;
    return bResult;
}

// ---- ReferencedSeriesSequence ------------------------------------------------------------

ReferencedSeriesSequence::ReferencedSeriesSequence() = default;

ReferencedSeriesSequence::ReferencedSeriesSequence(const ReferencedSeriesSequence& sequence) = default;

ReferencedSeriesSequence::~ReferencedSeriesSequence() = default;

ReferencedSeriesSequence& ReferencedSeriesSequence::operator=(const ReferencedSeriesSequence& sequence)
{
    if (this != &sequence)
        m_pImpl->m_vSeries = sequence.m_pImpl->m_vSeries;
    return *this;
}

bool ReferencedSeriesSequence::operator==(const ReferencedSeriesSequence& sequence) const
{
    return m_pImpl->m_vSeries == sequence.m_pImpl->m_vSeries;
}

bool ReferencedSeriesSequence::operator!=(const ReferencedSeriesSequence& sequence) const
{
    return !(*this == sequence);
}

bool ReferencedSeriesSequence::SetReferencedSeries(const Array1D<ReferencedSeries>& vSeries)
{
    if (&vSeries != &m_pImpl->m_vSeries)
        m_pImpl->m_vSeries = vSeries;
    return true;
}

bool ReferencedSeriesSequence::GetReferencedSeries(Array1D<ReferencedSeries>& vSeries) const
{
    if (&vSeries != &m_pImpl->m_vSeries)
        vSeries = m_pImpl->m_vSeries;
    return true;
}

Array1D<ReferencedSeriesSequence::ReferencedSeries>& ReferencedSeriesSequence::GetReferencedSeries()
{
    return m_pImpl->m_vSeries;
}

const Array1D<ReferencedSeriesSequence::ReferencedSeries>& ReferencedSeriesSequence::GetReferencedSeries() const
{
    return m_pImpl->m_vSeries;
}

void ReferencedSeriesSequence::FreeMemory()
{
    m_pImpl->m_vSeries.FreeMemory();
}

bool ReferencedSeriesSequence::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return Read(manager, errorlog, true);
}

bool ReferencedSeriesSequence::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return Read(manager, errorlog, false);
}

bool ReferencedSeriesSequence::Read(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    AttributeSequence* pSequence = nullptr;
    if (!FindAttributeCheckVM<AttributeSequence>(kReferencedSeriesTag, DcsString("SQ"), 1, pSequence, manager,
                                                 errorlog, bRequired,
                                                 "Missing required attribute Referenced Series Sequence",
                                                 "Referenced Series Sequence must have 1 value", false, false,
                                                 false) ||
        !pSequence)
        return !bRequired;

    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        LogSQ(errorlog, kReferencedSeriesTag, "Referenced Series Sequence must have at least 1 item");
        return false;
    }
    Array1D<ReferencedSeries>& series = m_pImpl->m_vSeries;
    if (!Resize(series, nItems)) {
        errorlog.AddError(DcsString("Failed allocating memory"));
        return false;
    }
    bool bResult = true;
    ErrorLogPathScope path(errorlog, kReferencedSeriesTag);
    for (uint32_t i = 0; i < series.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem) {
            bResult = false;
            continue;
        }
        const bool bRead = bRequired ? series[i].SetAttributes(*pItem, errorlog)
                                     : series[i].UpdateAttributes(*pItem, errorlog);
        bResult = bRead && bResult;
    }
    return bResult;
}

bool ReferencedSeriesSequence::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<ReferencedSeries>& series = m_pImpl->m_vSeries;
    if (series.GetSize() == 0)
        return true;
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindOrCreateAttribute(kReferencedSeriesTag, pSequence, true, false) || !pSequence ||
        !pSequence->Allocate(series.GetSize(), &manager)) {
        LogSQ(errorlog, kReferencedSeriesTag, "Unable to save Referenced Series Sequence to manager");
        return false;
    }
    ErrorLogPathScope path(errorlog, kReferencedSeriesTag);
    for (uint32_t i = 0; i < series.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem || !series[i].GetAttributes(*pItem, errorlog))
            return false;
    }
    return true;
}

bool ReferencedSeriesSequence::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    Array1D<ReferencedSeries>& series = m_pImpl->m_vSeries;
    if (series.GetSize() == 0) {
        LogSQ(errorlog, kReferencedSeriesTag, "Referenced Series Sequence must have at least 1 item");
        return false;
    }
    bool bResult = true;
    ErrorLogPathScope path(errorlog, kReferencedSeriesTag);
    for (uint32_t i = 0; i < series.GetSize(); ++i)
        bResult = series[i].IsValid(manager, errorlog) && bResult;
    return bResult;
}

}  // namespace ZORVA
