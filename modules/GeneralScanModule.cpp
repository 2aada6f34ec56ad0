// The General Scan module: its values on a field table, the referenced scans and
// their TDR and version rules by hand.
#include "modules/GeneralScanModule.h"

#include "attributes/AttributeManager.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeString.h"
#include "core/ErrorLog.h"
#include "dicosfile/AttributeHelpers.h"
#include "modules/AttributeAccess.h"
#include "modules/DefinedTerms.h"
#include "modules/DicosVersionIsV02OrV02A.h"
#include "modules/ModuleFields.h"

namespace ZORVA {

class GeneralScanModule::ImplGeneralScan {
public:
    DcsString m_strScanInstanceUID;  // (0020,000D)
    DcsString m_strScanDate;         // (0008,0020)
    DcsString m_strScanTime;         // (0008,0030)
    DcsString m_strScanType;         // (4010,1048)
    DcsString m_strScanDescription;  // (0008,1030)
    bool m_bHasScanDescription = false;
    Array1D<SopInstanceReference> m_vReferencedScans;  // (0008,1110)
    bool m_bHasReferencedScans = false;
    DcsString m_strScanID;  // (0020,0010)
    uint16_t m_nNumberOfViews = 0;  // (6100,0028)
    bool m_bHasNumberOfViews = false;
    uint16_t m_nNumberOfEnergies = 0;  // (6100,0032)
    bool m_bHasNumberOfEnergies = false;
};

namespace {

using namespace ModuleFields;
// The field types, not the attribute types of AttributeHelpers.h (the same numbers).
using ModuleFields::enumType1;
using ModuleFields::enumType3;
typedef GeneralScanModule::ImplGeneralScan Impl;

constexpr FieldOf<Impl, DcsString, AsVR<DcsUniqueIdentifier>> kScanInstanceUID(
    &Impl::m_strScanInstanceUID,
    {0x0020, 0x000D, "Scan Instance UID", "UI", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Scan Instance ID", "Scan Instance ID must have 1 value",
      "Unable to save Scan Instance ID in manager", "Scan Instance ID is invalid",
      "Scan Instance ID must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsDate>> kScanDate(
    &Impl::m_strScanDate,
    {0x0008, 0x0020, "Scan Date", "DA", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Scan Date", "Scan Date must have 1 value", "Unable to save Scan Date in manager",
      "Scan Date is invalid", "Scan Date must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsTime>> kScanTime(
    &Impl::m_strScanTime,
    {0x0008, 0x0030, "Scan Time", "TM", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Scan Time", "Scan Time must have 1 value", "Unable to save Scan Time in manager",
      "Scan Time is invalid", "Scan Time must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsCodeString>> kScanType(
    &Impl::m_strScanType,
    {0x4010, 0x1048, "Scan Type", "CS", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Scan Type", "Scan Type must have 1 value", "Unable to save Scan Type in manager",
      "Scan Type is invalid", "Scan Type must have a valid value"}});
constexpr FieldOf<Impl, DcsString, AsVR<DcsLongString>> kScanDescription(
    &Impl::m_strScanDescription,
    {0x0008, 0x1030, "Scan Description", "LO", enumType3, enumReadOneValue, enumWriteValue, enumValidateValue,
     {nullptr, "Scan Description must have 1 value", "Unable to save Scan Description in manager",
      "Scan Description is invalid", "Scan Description must have a valid value"}},
    {&Impl::m_bHasScanDescription});
constexpr FieldOf<Impl, DcsString, AsVR<DcsShortString>> kScanID(
    &Impl::m_strScanID,
    {0x0020, 0x0010, "Scan ID", "SH", enumType1, enumReadOneValue, enumWriteValue, enumValidateValue,
     {"Missing required attribute Scan ID", "Scan ID must have 1 value", "Unable to save Scan ID in manager",
      "Scan ID is invalid", "Scan ID must have a valid value"}});
constexpr FieldOf<Impl, uint16_t> kNumberOfViews(
    &Impl::m_nNumberOfViews,
    {0x6100, 0x0028, "Number Of Views in Scan", "US", enumType3, enumReadOneValue, enumWriteValue, enumValidateNone,
     {nullptr, "Series Number of Views must have 1 value", "Unable to save Series Number of Views in manager"}},
    {&Impl::m_bHasNumberOfViews});
constexpr FieldOf<Impl, uint16_t> kNumberOfEnergies(
    &Impl::m_nNumberOfEnergies,
    {0x6100, 0x0032, "Number Of Energies in Scan", "US", enumType3, enumReadOneValue, enumWriteValue,
     enumValidateNone,
     {nullptr, "Series Number of Energies must have 1 value", "Unable to save Series Number of Energies in manager"}},
    {&Impl::m_bHasNumberOfEnergies});

// The values before the referenced scans, and those after them.
constexpr const Field<Impl>* kHeadFields[] = {&kScanInstanceUID, &kScanDate, &kScanTime, &kScanType,
                                              &kScanDescription};
constexpr FieldTable<Impl> kHead(kHeadFields);
// The head values that every comparison takes in; the description is compared apart.
constexpr const Field<Impl>* kComparedHeadFields[] = {&kScanInstanceUID, &kScanDate, &kScanTime, &kScanType};
constexpr FieldTable<Impl> kComparedHead(kComparedHeadFields);
constexpr const Field<Impl>* kTailFields[] = {&kScanID, &kNumberOfViews, &kNumberOfEnergies};
constexpr FieldTable<Impl> kTail(kTailFields);

constexpr uint16_t kSequenceGroup = 0x0008;
constexpr uint16_t kSequenceElement = 0x1110;

// The data set's Modality (this manager only) is exactly one value "TDR".
bool ModalityIsTDR(AttributeManager& manager)
{
    AttributeString* pModality = nullptr;
    if (!manager.FindAttribute(Tag(0x0008, 0x0060), pModality, false) || !pModality ||
        pModality->GetNumberOfValues() != 1)
        return false;
    const DcsString* pValue = (*pModality)[0];
    return pValue && *pValue == DefinedTerms::GetModalityTDR();
}

void LogSequenceError(ErrorLog& errorlog, const char* pText)
{
    errorlog.AddError(DcsString("SQ"), kSequenceGroup, kSequenceElement, DcsString(pText));
}

const char* const kScanTypeTexts[] = {"", "OPERATIONAL", "NON_OPERATIONAL"};

}  // namespace

GeneralScanModule::GeneralScanModule() = default;
GeneralScanModule::GeneralScanModule(const GeneralScanModule& module) = default;
GeneralScanModule::~GeneralScanModule() = default;

GeneralScanModule& GeneralScanModule::operator=(const GeneralScanModule& module)
{
    if (this != &module)
        m_pImpl = module.m_pImpl;
    return *this;
}

bool GeneralScanModule::operator==(const GeneralScanModule& module) const
{
    const Impl& a = *m_pImpl;
    const Impl& b = *module.m_pImpl;
    if (!kComparedHead.Equal(a, b) || !kTail.Equal(a, b) || a.m_bHasReferencedScans != b.m_bHasReferencedScans)
        return false;
    // A description held by one side only makes no difference.
    if (a.m_bHasScanDescription && b.m_bHasScanDescription && !kScanDescription.Equal(a, b))
        return false;
    if (!a.m_bHasReferencedScans)
        return true;
    if (a.m_vReferencedScans.GetSize() != b.m_vReferencedScans.GetSize())
        return false;
    for (uint32_t i = 0; i < a.m_vReferencedScans.GetSize(); ++i)
        if (a.m_vReferencedScans[i] != b.m_vReferencedScans[i])
            return false;
    return true;
}

bool GeneralScanModule::operator!=(const GeneralScanModule& module) const
{
    return !(*this == module);
}

void GeneralScanModule::FreeMemory()
{
    kHead.Free(*m_pImpl);
    kTail.Free(*m_pImpl);
    DeleteReferencedScans();
}

bool GeneralScanModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    return ReadScan(manager, errorlog, true);
}

bool GeneralScanModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return ReadScan(manager, errorlog, false);
}

bool GeneralScanModule::ReadScan(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    const int nErrors = errorlog.NumErrors();
    kHead.Read(*m_pImpl, manager, errorlog, bRequired);
    ReadReferencedScans(manager, errorlog, bRequired);
    kTail.Read(*m_pImpl, manager, errorlog, bRequired);
    return errorlog.NumErrors() == nErrors;
}

void GeneralScanModule::ReadReferencedScans(AttributeManager& manager, ErrorLog& errorlog, bool bRequired)
{
    Impl& impl = *m_pImpl;
    const bool bTDR = ModalityIsTDR(manager);
    bool bOlderVersion = false;
    bool bSequenceRequired = false;
    if (bRequired) {
        // A missing version is reported, and the V03 rule applies.
        DcsString strVersion;
        if (GetDicosVersion(manager, strVersion, errorlog))
            bOlderVersion = DicosVersionIsV02OrV02A(strVersion);
        bSequenceRequired = bTDR && !bOlderVersion;
    }

    const Tag tag(kSequenceGroup, kSequenceElement);
    AttributeSequence* pSequence = nullptr;
    if (!manager.FindAttribute(tag, pSequence, false) || !pSequence) {
        if (bSequenceRequired)
            LogSequenceError(errorlog, "Missing attribute Referenced Scans Sequence (required if Modality is TDR)");
        if (bRequired && bTDR && bOlderVersion)
            errorlog.AddWarning(DcsString("Referenced Scans Sequence is required if Modality is TDR as of V03"));
        return;
    }

    impl.m_bHasReferencedScans = true;
    const uint64_t nItems = pSequence->GetNumberOfItems();
    if (nItems == 0) {
        impl.m_vReferencedScans.FreeMemory();
        return;
    }
    if (nItems != impl.m_vReferencedScans.GetSize()) {
        impl.m_vReferencedScans.FreeMemory();
        if (nItems > UINT32_MAX || !impl.m_vReferencedScans.SetSize(static_cast<uint32_t>(nItems), false)) {
            errorlog.AddError(DcsString("Failed allocating memory"));
            return;
        }
    }
    ErrorLogPathScope path(errorlog, tag);
    for (uint32_t i = 0; i < impl.m_vReferencedScans.GetSize(); ++i) {
        AttributeManager* pItem = (*pSequence)[i];
        if (!pItem)
            continue;
        if (bRequired)
            impl.m_vReferencedScans[i].SetAttributes(*pItem, errorlog);
        else
            impl.m_vReferencedScans[i].UpdateAttributes(*pItem, errorlog);
    }
}

bool GeneralScanModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const Impl& impl = *m_pImpl;
    kHead.Write(impl, manager, errorlog);
    if (impl.m_bHasReferencedScans) {
        const Tag tag(kSequenceGroup, kSequenceElement);
        AttributeSequence* pSequence = nullptr;
        if (!manager.FindOrCreateAttribute(tag, pSequence, true, false) || !pSequence ||
            !pSequence->Allocate(impl.m_vReferencedScans.GetSize(), &manager)) {
            LogSequenceError(errorlog, "Unable to save Referenced Scan Sequence in manager");
        } else {
            ErrorLogPathScope path(errorlog, tag);
            for (uint32_t i = 0; i < impl.m_vReferencedScans.GetSize(); ++i) {
                AttributeManager* pItem = (*pSequence)[i];
                if (pItem)
                    const_cast<SopInstanceReference&>(impl.m_vReferencedScans[i]).GetAttributes(*pItem, errorlog);
            }
        }
    }
    kTail.Write(impl, manager, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool GeneralScanModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    Impl& impl = *m_pImpl;
    kHead.Validate(impl, errorlog);
    if (impl.m_bHasReferencedScans) {
        for (uint32_t i = 0; i < impl.m_vReferencedScans.GetSize(); ++i)
            impl.m_vReferencedScans[i].IsValid(manager, errorlog);
    } else if (ModalityIsTDR(manager)) {
        LogSequenceError(errorlog, "Referenced Scans Sequence required if Modality is TDR");
    }
    kTail.Validate(impl, errorlog);
    return errorlog.NumErrors() == nErrors;
}

// ---- Accessors ----------------------------------------------------------------------

bool GeneralScanModule::SetScanInstanceUID(const DcsUniqueIdentifier& strUID)
{
    m_pImpl->m_strScanInstanceUID = strUID;
    return true;
}

DcsString GeneralScanModule::GetScanInstanceUID() const
{
    return m_pImpl->m_strScanInstanceUID;
}

bool GeneralScanModule::SetScanDateAndTime(const DcsDate& date, const DcsTime& time)
{
    m_pImpl->m_strScanDate = date;
    m_pImpl->m_strScanTime = time;
    return true;
}

DcsDate GeneralScanModule::GetScanDate() const
{
    return DcsDate(m_pImpl->m_strScanDate);
}

DcsTime GeneralScanModule::GetScanTime() const
{
    return DcsTime(m_pImpl->m_strScanTime);
}

bool GeneralScanModule::SetScanType(SCAN_TYPE nType)
{
    if (!IsValidScanType(nType))
        return false;
    m_pImpl->m_strScanType = ScanTypeToString(nType);
    return true;
}

GeneralScanModule::SCAN_TYPE GeneralScanModule::GetScanType() const
{
    return ScanTypeFromString(m_pImpl->m_strScanType);
}

DcsString GeneralScanModule::GetScanTypeAsString() const
{
    return m_pImpl->m_strScanType;
}

bool GeneralScanModule::SetScanDescription(const DcsLongString& strDescription)
{
    if (!strDescription.IsValid())
        return false;
    m_pImpl->m_strScanDescription = strDescription;
    m_pImpl->m_bHasScanDescription = true;
    return true;
}

DcsString GeneralScanModule::GetScanDescription() const
{
    return m_pImpl->m_bHasScanDescription ? m_pImpl->m_strScanDescription : DcsString("");
}

void GeneralScanModule::DeleteScanDescription()
{
    kScanDescription.Free(*m_pImpl);
}

bool GeneralScanModule::SetReferencedScans(const Array1D<SopInstanceReference>& references)
{
    m_pImpl->m_vReferencedScans = references;
    m_pImpl->m_bHasReferencedScans = true;
    return true;
}

bool GeneralScanModule::GetReferencedScans(Array1D<SopInstanceReference>& references) const
{
    if (m_pImpl->m_bHasReferencedScans)
        references = m_pImpl->m_vReferencedScans;
    else
        references.FreeMemory();
    return true;
}

Array1D<SopInstanceReference>& GeneralScanModule::GetReferencedScans()
{
    m_pImpl->m_bHasReferencedScans = true;
    return m_pImpl->m_vReferencedScans;
}

const Array1D<SopInstanceReference>& GeneralScanModule::GetReferencedScans() const
{
    // The record is a separate object: marking the list present does not change this
    // module's own bytes.
    const_cast<Impl*>(m_pImpl.Get())->m_bHasReferencedScans = true;
    return m_pImpl->m_vReferencedScans;
}

bool GeneralScanModule::HasReferencedScans() const
{
    return m_pImpl->m_bHasReferencedScans;
}

void GeneralScanModule::DeleteReferencedScans()
{
    m_pImpl->m_bHasReferencedScans = false;
    m_pImpl->m_vReferencedScans.FreeMemory();
}

bool GeneralScanModule::SetScanID(const DcsShortString& strID)
{
    m_pImpl->m_strScanID = strID;
    return true;
}

DcsString GeneralScanModule::GetScanID() const
{
    return m_pImpl->m_strScanID;
}

bool GeneralScanModule::SetNumberOfViews(const uint16_t& nViews)
{
    m_pImpl->m_nNumberOfViews = nViews;
    m_pImpl->m_bHasNumberOfViews = true;
    return true;
}

int32_t GeneralScanModule::GetNumberOfViews() const
{
    return m_pImpl->m_bHasNumberOfViews ? int32_t(m_pImpl->m_nNumberOfViews) : -1;
}

bool GeneralScanModule::HasNumberOfViews() const
{
    return m_pImpl->m_bHasNumberOfViews;
}

void GeneralScanModule::DeleteNumberOfViews()
{
    m_pImpl->m_bHasNumberOfViews = false;
}

bool GeneralScanModule::SetNumberOfEnergies(const uint16_t& nEnergies)
{
    m_pImpl->m_nNumberOfEnergies = nEnergies;
    m_pImpl->m_bHasNumberOfEnergies = true;
    return true;
}

int32_t GeneralScanModule::GetNumberOfEnergies() const
{
    return m_pImpl->m_bHasNumberOfEnergies ? int32_t(m_pImpl->m_nNumberOfEnergies) : -1;
}

bool GeneralScanModule::HasNumberOfEnergies() const
{
    return m_pImpl->m_bHasNumberOfEnergies;
}

void GeneralScanModule::DeleteNumberOfEnergies()
{
    m_pImpl->m_bHasNumberOfEnergies = false;
}

// ---- Conversions ----------------------------------------------------------------------

bool GeneralScanModule::IsValidScanType(SCAN_TYPE nType)
{
    return nType == enumOperational || nType == enumNonOperational;
}

bool GeneralScanModule::IsValidScanType(const DcsString& strType)
{
    return ScanTypeFromString(strType) != enumUnknownScanType;
}

GeneralScanModule::SCAN_TYPE GeneralScanModule::ScanTypeFromString(const DcsString& strType)
{
    if (strType == kScanTypeTexts[enumOperational])
        return enumOperational;
    if (strType == kScanTypeTexts[enumNonOperational])
        return enumNonOperational;
    return enumUnknownScanType;
}

DcsString GeneralScanModule::ScanTypeToString(SCAN_TYPE nType)
{
    return DcsString(IsValidScanType(nType) ? kScanTypeTexts[nType] : "");
}

GeneralScanModule::ImplGeneralScan* GeneralScanModule::GetImpl()
{
    return m_pImpl.Get();
}

const GeneralScanModule::ImplGeneralScan* GeneralScanModule::GetImpl() const
{
    return m_pImpl.Get();
}

}  // namespace ZORVA
