// TDR: construction, copies, comparison, the report values and the server's allocator.
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "userapi/TDRImpl.h"

namespace ZORVA {

typedef TDRTypes::ThreatDetectionReport Report;

// ---- The record ------------------------------------------------------------------------

TDR::TDRImpl::TDRImpl() { Reset(); }

TDR::TDRImpl::TDRImpl(const TDRImpl& impl) : TDRValues(impl), m_nAlarming(impl.m_nAlarming) { CopyPTOs(impl); }

TDR::TDRImpl& TDR::TDRImpl::operator=(const TDRImpl& impl)
{
    if (this != &impl) {
        TDRValues::operator=(impl);
        CopyPTOs(impl);
        m_nAlarming = impl.m_nAlarming;
    }
    return *this;
}

void TDR::TDRImpl::CopyPTOs(const TDRImpl& impl)
{
    PTOMap copy;
    for (const auto& pto : impl.m_mapPTOs) {
        PTOEntry& entry = copy[pto.first];
        entry.m_nThreatType = pto.second.m_nThreatType;
        entry.m_pItem.reset(new ThreatItem(*pto.second.m_pItem));
    }
    m_mapPTOs.swap(copy);
}

void TDR::TDRImpl::Reset()
{
    static_cast<TDRValues&>(*this) = TDRValues();
    m_contentDate = DcsDate::Today();
    m_contentTime = DcsTime::Now();
    m_alarmDecisionDate = m_contentDate;
    m_alarmDecisionTime = m_contentTime;
    DeleteAll();
}

bool TDR::TDRImpl::operator==(const TDRImpl& impl) const
{
    if (Tie() != impl.Tie() || m_mapPTOs.size() != impl.m_mapPTOs.size())
        return false;
    for (auto a = m_mapPTOs.begin(), b = impl.m_mapPTOs.begin(); a != m_mapPTOs.end(); ++a, ++b)
        if (a->first != b->first || a->second.m_nThreatType != b->second.m_nThreatType ||
            *a->second.m_pItem != *b->second.m_pItem)
            return false;
    return true;
}

// ---- Life cycle ---------------------------------------------------------------------------

TDR::TDR() = default;

TDR::TDR(const TDR& tdr) : IODCommon(tdr), FrameOfReferenceUser(tdr), m_pTDRImpl(tdr.m_pTDRImpl) {}

TDR::TDR(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, Report::TDR_TYPE nTDRType, int nInstanceNumber)
{
    IODCommon::Initialize(nOOIType);
    m_pTDRImpl->m_nTDRType = nTDRType;
    m_pTDRImpl->m_nInstanceNumber = nInstanceNumber;
}

TDR::TDR(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE nOOIType, Report::TDR_TYPE nTDRType, int nInstanceNumber,
         const DcsDate& contentCreationDate, const DcsTime& contentCreationTime)
{
    IODCommon::Initialize(nOOIType);
    m_pTDRImpl->m_nTDRType = nTDRType;
    SetInstanceNumber(nInstanceNumber);
    SetContentDateAndTime(contentCreationDate, contentCreationTime);
}

TDR::TDR(ObjectOfInspectionModule::OBJECT_OF_INSPECTION_GENDER nGender, Report::TDR_TYPE nTDRType, int nInstanceNumber,
         const DcsDate& contentCreationDate, const DcsTime& contentCreationTime)
    : TDR(ObjectOfInspectionModule::enumTypePerson, nTDRType, nInstanceNumber, contentCreationDate,
          contentCreationTime)
{
    SetOOIGender(nGender);
}

TDR::TDR(const DcsLongString& OOIIdentifier, const ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE& IdType,
         const DcsLongString& OOIIdentifierIssuer, ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE OOIType,
         Report::TDR_TYPE tdrType, int instanceNumber)
{
    Initialize(OOIIdentifier, IdType, OOIIdentifierIssuer, OOIType, tdrType, instanceNumber);
}

TDR::~TDR() = default;

TDR& TDR::operator=(const TDR& tdr)
{
    if (this != &tdr) {
        IODCommon::operator=(tdr);
        FrameOfReferenceUser::operator=(tdr);
        *m_pTDRImpl = *tdr.m_pTDRImpl;
    }
    return *this;
}

bool TDR::operator==(const TDR& tdr) const
{
    return IODCommon::operator==(tdr) && FrameOfReferenceUser::operator==(tdr) && *m_pTDRImpl == *tdr.m_pTDRImpl;
}

bool TDR::operator!=(const TDR& tdr) const { return !(*this == tdr); }

bool TDR::Initialize(const DcsLongString& OOIIdentifier,
                     const ObjectOfInspectionModule::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE& IdType,
                     const DcsLongString& OOIIdentifierIssuer,
                     ObjectOfInspectionModule::OBJECT_OF_INSPECTION_TYPE OOIType, Report::TDR_TYPE tdrType,
                     int instanceNumber)
{
    FreeMemory();
    // Frees once more through the virtual FreeMemory.
    IODCommon::Initialize(OOIType);
    SetOOIID(OOIIdentifier);
    SetOOIIDAssigningAuthority(OOIIdentifierIssuer);
    SetOOIIDType(IdType);
    m_pTDRImpl->m_nTDRType = tdrType;
    SetInstanceNumber(instanceNumber);
    return true;
}

void TDR::FreeMemory()
{
    IODCommon::FreeMemory();
    FrameOfReferenceUser::FreeMemory();
    m_pTDRImpl->Reset();
}

IODCommon::MODALITY TDR::GetModality() const { return enumTDR; }

DcsUniqueIdentifier TDR::GetSopClassUID() const { return DcsUniqueIdentifier("1.2.840.10008.5.1.4.1.1.501.3"); }

TDRModule* TDR::AllocateModule() const { return new TDRModule(); }
bool TDR::WriteDerived_internal(TDRModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }
bool TDR::ReadDerived_internal(const TDRModule& /*module*/, ErrorLog& /*errorlog*/) { return true; }

TDR::TDRImpl* TDR::GetImpl() { return m_pTDRImpl.Get(); }
const TDR::TDRImpl* TDR::GetImpl() const { return m_pTDRImpl.Get(); }

bool TDR::AdditionalInspectionData::operator==(const AdditionalInspectionData& data) const
{
    return m_strMethod == data.m_strMethod && m_strDescription == data.m_strDescription;
}
bool TDR::AdditionalInspectionData::operator!=(const AdditionalInspectionData& data) const { return !(*this == data); }

bool TDR::ReferencedPTO::operator==(const ReferencedPTO& pto) const
{
    return m_nPTOIdentifier == pto.m_nPTOIdentifier && m_strTDRSopInstanceUID == pto.m_strTDRSopInstanceUID;
}
bool TDR::ReferencedPTO::operator!=(const ReferencedPTO& pto) const { return !(*this == pto); }

// ---- Report values ------------------------------------------------------------------------

bool TDR::SetInstanceNumber(int nInstanceNumber)
{
    if (nInstanceNumber < 0)
        return false;
    m_pTDRImpl->m_nInstanceNumber = nInstanceNumber;
    return true;
}
int TDR::GetInstanceNumber() const { return m_pTDRImpl->m_nInstanceNumber; }

bool TDR::SetContentDateAndTime(const DcsDate& contentCreationDate, const DcsTime& contentCreationTime)
{
    if (!contentCreationDate.IsValid() || !contentCreationTime.IsValid())
        return false;
    m_pTDRImpl->m_contentDate = contentCreationDate;
    m_pTDRImpl->m_contentTime = contentCreationTime;
    return true;
}
DcsDate TDR::GetContentDate() const { return m_pTDRImpl->m_contentDate; }
DcsTime TDR::GetContentTime() const { return m_pTDRImpl->m_contentTime; }

bool TDR::SetTDRType(Report::TDR_TYPE tdrType)
{
    m_pTDRImpl->m_nTDRType = tdrType;
    return true;
}
Report::TDR_TYPE TDR::GetTDRType() const { return m_pTDRImpl->m_nTDRType; }

bool TDR::SetTDRTypeATR(const DcsLongString& atrManufacturer, const DcsLongString& atrVersion,
                        const Array1D<DcsLongString>& atrParameters)
{
    if (!atrManufacturer.IsValid() || !atrVersion.IsValid())
        return false;
    m_pTDRImpl->m_strATRManufacturer = atrManufacturer;
    m_pTDRImpl->m_strATRVersion = atrVersion;
    m_pTDRImpl->m_vATRParameters = atrParameters;
    return true;
}

bool TDR::GetATRInfo(DcsLongString& atrManufacturer, DcsLongString& atrVersion,
                     Array1D<DcsLongString>& atrParameters) const
{
    atrManufacturer = m_pTDRImpl->m_strATRManufacturer;
    atrVersion = m_pTDRImpl->m_strATRVersion;
    atrParameters = m_pTDRImpl->m_vATRParameters;
    return true;
}

bool TDR::SetOperatorTDR(const DcsLongString& operatorId, const DcsLongString& IdIssuer,
                         const DcsPersonName& operatorFullName,
                         IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE IdType)
{
    if (!DcsShortString(operatorId).IsValid() || !DcsShortString(IdIssuer).IsValid() || !operatorFullName.IsValid())
        return false;
    m_pTDRImpl->m_strOperatorId = operatorId;
    m_pTDRImpl->m_strOperatorIdIssuer = IdIssuer;
    m_pTDRImpl->m_operatorName = operatorFullName;
    m_pTDRImpl->m_nOperatorEncoding = IdType;
    return true;
}

bool TDR::GetOperatorTDR(DcsLongString& operatorId, DcsLongString& IdIssuer, DcsPersonName& operatorFullName,
                         IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE& IdType) const
{
    operatorId = m_pTDRImpl->m_strOperatorId;
    IdIssuer = m_pTDRImpl->m_strOperatorIdIssuer;
    operatorFullName = m_pTDRImpl->m_operatorName;
    IdType = m_pTDRImpl->m_nOperatorEncoding;
    return true;
}

bool TDR::SetImageScaleRepresentation(double imageScale)
{
    if (imageScale < 0.0)
        return false;
    m_pTDRImpl->m_dImageScale = imageScale;
    return true;
}
double TDR::GetImageScaleRepresentation() const { return m_pTDRImpl->m_dImageScale; }

bool TDR::SetAlarmDecision(Report::ALARM_DECISION alarmDecision)
{
    m_pTDRImpl->m_nAlarmDecision = alarmDecision;
    return true;
}
Report::ALARM_DECISION TDR::GetAlarmDecision() const { return m_pTDRImpl->m_nAlarmDecision; }

bool TDR::SetAlarmDecisionDateTime(const DcsDate& alarmDecisionDate, const DcsTime& alarmDecisionTime)
{
    if (!alarmDecisionDate.IsValid() || !alarmDecisionTime.IsValid())
        return false;
    m_pTDRImpl->m_alarmDecisionDate = alarmDecisionDate;
    m_pTDRImpl->m_alarmDecisionTime = alarmDecisionTime;
    return true;
}

bool TDR::GetAlarmDecisionDateTime(DcsDate& alarmDecisionDate, DcsTime& alarmDecisionTime) const
{
    alarmDecisionDate = m_pTDRImpl->m_alarmDecisionDate;
    alarmDecisionTime = m_pTDRImpl->m_alarmDecisionTime;
    return true;
}

bool TDR::SetAbortFlag(Report::ABORT_FLAG abortFlag, Report::ABORT_REASON abortReason)
{
    m_pTDRImpl->m_nAbortFlag = abortFlag;
    m_pTDRImpl->m_nAbortReason = abortReason;
    return true;
}

bool TDR::GetAbortFlag(Report::ABORT_FLAG& abortFlag, Report::ABORT_REASON& abortReason) const
{
    abortFlag = m_pTDRImpl->m_nAbortFlag;
    abortReason = m_pTDRImpl->m_nAbortReason;
    return true;
}
Report::ABORT_FLAG TDR::GetAbortFlag() const { return m_pTDRImpl->m_nAbortFlag; }
Report::ABORT_REASON TDR::GetAbortReason() const { return m_pTDRImpl->m_nAbortReason; }

bool TDR::GetNumberOfObjects(unsigned short& numPTOs, unsigned short& numAlarmObjects) const
{
    numPTOs = m_pTDRImpl->m_nNumPTOs;
    numAlarmObjects = m_pTDRImpl->m_nNumAlarmObjects;
    return true;
}
int TDR::GetNumPTOs() const { return m_pTDRImpl->m_nNumPTOs; }
int TDR::GetNumAlarmObjects() const { return m_pTDRImpl->m_nNumAlarmObjects; }

bool TDR::SetTotalProcessingTimeInMS(float processingTime)
{
    m_pTDRImpl->m_fTotalProcessingTime = processingTime;
    return true;
}
float TDR::GetTotalProcessingTimeInMS() const { return m_pTDRImpl->m_fTotalProcessingTime; }

bool TDR::SetAdditionalInspectionCriteria(
    bool additionalInspectionPerformed,
    TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA selectionCriteria,
    const DcsShortString& additionalInspectionMethod, const DcsLongString& inspectionMethodDescription)
{
    Array1D<AdditionalInspectionData> vMethods;
    if (!additionalInspectionMethod.IsEmpty() || !inspectionMethodDescription.IsEmpty()) {
        AdditionalInspectionData data;
        data.m_strMethod = additionalInspectionMethod;
        data.m_strDescription = inspectionMethodDescription;
        vMethods.Add(data);
    }
    return SetAdditionalInspectionCriteria(additionalInspectionPerformed, selectionCriteria, vMethods);
}

bool TDR::SetAdditionalInspectionCriteria(
    bool additionalInspectionPerformed,
    TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA selectionCriteria,
    const Array1D<AdditionalInspectionData>& vAdditionalInspectionMethods)
{
    m_pTDRImpl->m_bAdditionalInspection = additionalInspectionPerformed;
    m_pTDRImpl->m_nSelectionCriteria = selectionCriteria;
    m_pTDRImpl->m_vInspectionMethods = vAdditionalInspectionMethods;
    return true;
}

bool TDR::GetAdditionalInspectionCriteria(
    TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA& selectionCriteria,
    DcsShortString& additionalInspectionMethod, DcsLongString& inspectionMethodDescription) const
{
    if (!m_pTDRImpl->m_bAdditionalInspection)
        return false;
    selectionCriteria = m_pTDRImpl->m_nSelectionCriteria;
    if (m_pTDRImpl->m_vInspectionMethods.GetSize() > 0) {
        additionalInspectionMethod = m_pTDRImpl->m_vInspectionMethods[0].m_strMethod;
        inspectionMethodDescription = m_pTDRImpl->m_vInspectionMethods[0].m_strDescription;
    } else {
        additionalInspectionMethod = DcsShortString();
        inspectionMethodDescription = DcsLongString();
    }
    return true;
}

bool TDR::GetAdditionalInspectionCriteria(
    TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA& selectionCriteria,
    Array1D<AdditionalInspectionData>& vAdditionalInspectionMethods) const
{
    vAdditionalInspectionMethods.FreeMemory();
    if (!m_pTDRImpl->m_bAdditionalInspection)
        return false;
    selectionCriteria = m_pTDRImpl->m_nSelectionCriteria;
    vAdditionalInspectionMethods = m_pTDRImpl->m_vInspectionMethods;
    return true;
}

// ---- The server's allocator ---------------------------------------------------------------

TDR* Utils::APIAllocators::AllocateTDR() const
{
    return AllocateDetail::Allocate<TDR>(m_pfnTDR, AllocateDetail::Construct<TDR>);
}

}  // namespace ZORVA
