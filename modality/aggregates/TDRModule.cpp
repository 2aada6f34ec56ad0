#include "modality/aggregates/TDRModule.h"

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

class TDRModule::TDRModuleImpl {
public:
    bool operator==(const TDRModuleImpl& other) const
    {
        return m_Series == other.m_Series && m_FrameOfReference == other.m_FrameOfReference &&
               m_GeneralReport == other.m_GeneralReport && m_Report == other.m_Report &&
               m_Criteria == other.m_Criteria && m_Threats == other.m_Threats;
    }

    void FreeMemory()
    {
        m_Series.FreeMemory();
        m_FrameOfReference.FreeMemory();
        m_GeneralReport.FreeMemory();
        m_Report.FreeMemory();
        m_Criteria.FreeMemory();
        m_Threats.FreeMemory();
    }

    // Every member runs; true when all returned true and none logged an error.
    bool Read(AttributeManager& manager, ErrorLog& errorlog, bool bStrict)
    {
        const int nErrors = errorlog.NumErrors();
        bool bResult = true;
        if (bStrict) {
            bResult = m_Series.SetAttributes(manager, errorlog) && bResult;
            bResult = m_FrameOfReference.SetAttributes(manager, errorlog) && bResult;
            bResult = m_GeneralReport.SetAttributes(manager, errorlog) && bResult;
            bResult = m_Report.SetAttributes(manager, errorlog) && bResult;
            bResult = m_Criteria.SetAttributes(manager, errorlog) && bResult;
            bResult = m_Threats.SetAttributes(manager, errorlog) && bResult;
        } else {
            bResult = m_Series.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_FrameOfReference.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_GeneralReport.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_Report.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_Criteria.UpdateAttributes(manager, errorlog) && bResult;
            bResult = m_Threats.UpdateAttributes(manager, errorlog) && bResult;
        }
        return bResult && errorlog.NumErrors() == nErrors;
    }

    bool Write(AttributeManager& manager, ErrorLog& errorlog)
    {
        const int nErrors = errorlog.NumErrors();
        bool bResult = m_Series.GetAttributes(manager, errorlog);
        bResult = m_FrameOfReference.GetAttributes(manager, errorlog) && bResult;
        bResult = m_GeneralReport.GetAttributes(manager, errorlog) && bResult;
        bResult = m_Report.GetAttributes(manager, errorlog) && bResult;
        bResult = m_Criteria.GetAttributes(manager, errorlog) && bResult;
        bResult = m_Threats.GetAttributes(manager, errorlog) && bResult;
        return bResult && errorlog.NumErrors() == nErrors;
    }

    bool Validate(AttributeManager& manager, ErrorLog& errorlog)
    {
        bool bResult = m_Series.IsValid(manager, errorlog);
        bResult = m_FrameOfReference.IsValid(manager, errorlog) && bResult;
        bResult = m_GeneralReport.IsValid(manager, errorlog) && bResult;
        bResult = m_Report.IsValid(manager, errorlog) && bResult;
        bResult = m_Criteria.IsValid(manager, errorlog) && bResult;
        bResult = m_Threats.IsValid(manager, errorlog) && bResult;
        return bResult;
    }

    TDRTypes::TDRSeries m_Series;
    FrameOfReferenceModule m_FrameOfReference;
    GeneralReportModule m_GeneralReport;
    TDRTypes::ThreatDetectionReport m_Report;
    TDRTypes::AdditionalInspectionSelectionCriteria m_Criteria;
    TDRTypes::ThreatSequence m_Threats;
};

TDRModule::TDRModule() { GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(GetTDR())); }

TDRModule::TDRModule(const TDRModule& module)
    : ScannerCommon(module), AggregateOperations<TDRModule, false, false>(), m_pImpl(module.m_pImpl)
{
}

TDRModule::~TDRModule() { m_pImpl->FreeMemory(); }

TDRModule& TDRModule::operator=(const TDRModule& module)
{
    if (this == &module)
        return *this;
    ScannerCommon::operator=(module);
    *m_pImpl = *module.m_pImpl;
    return *this;
}

bool TDRModule::operator==(const TDRModule& module) const
{
    return ScannerCommon::operator==(module) && *m_pImpl == *module.m_pImpl;
}

bool TDRModule::operator!=(const TDRModule& module) const { return !(*this == module); }

bool TDRModule::SetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    FreeMemory();
    const bool bBase = ScannerCommon::SetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, true);
    return bBase && bPart;
}

bool TDRModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::GetAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Write(manager, errorlog);
    return bBase && bPart;
}

bool TDRModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::UpdateAttributes(manager, errorlog);
    const bool bPart = m_pImpl->Read(manager, errorlog, false);
    return bBase && bPart;
}

bool TDRModule::IsValid(AttributeManager& manager, ErrorLog& errorlog)
{
    bool bResult = ScannerCommon::IsValid(manager, errorlog);
    bResult = m_pImpl->Validate(manager, errorlog) && bResult;
    const DcsString strTDR = GetTDR();
    if (GetSopCommonModule().GetSopClassUID() != strTDR) {
        DcsString strMessage;
        FormatString(strMessage, "TDR SOP Class UID must be %s", strTDR.Get());
        errorlog.AddError(DcsString("UI"), Tag(0x0008, 0x0016), strMessage);
        bResult = false;
    }
    return bResult;
}

void TDRModule::FreeMemory()
{
    ScannerCommon::FreeMemory();
    m_pImpl->FreeMemory();
    GetSopCommonModule().SetSopClassUID(DcsUniqueIdentifier(GetTDR()));
}

bool TDRModule::GetValidatedAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    manager.FreeMemory();
    if (!GetAttributes(manager, errorlog) || !IsValid(manager, errorlog)) {
        manager.FreeMemory();
        return false;
    }
    return true;
}

bool TDRModule::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return SetAttributes(manager, errorlog);
}

#define ZORVA_TDR_MEMBER(NAME, TYPE, MEMBER)                                                                  \
    bool TDRModule::Set##NAME(const TYPE& value)                                                             \
    {                                                                                                        \
        m_pImpl->MEMBER = value;                                                                             \
        return true;                                                                                         \
    }                                                                                                        \
    bool TDRModule::Get##NAME(TYPE& value) const                                                             \
    {                                                                                                        \
        value = m_pImpl->MEMBER;                                                                             \
        return true;                                                                                         \
    }                                                                                                        \
    TYPE& TDRModule::Get##NAME() { return m_pImpl->MEMBER; }                                                 \
    const TYPE& TDRModule::Get##NAME() const { return m_pImpl->MEMBER; }

ZORVA_TDR_MEMBER(Series, TDRTypes::TDRSeries, m_Series)
ZORVA_TDR_MEMBER(FrameOfReference, FrameOfReferenceModule, m_FrameOfReference)
ZORVA_TDR_MEMBER(GeneralReport, GeneralReportModule, m_GeneralReport)
ZORVA_TDR_MEMBER(ThreatDetectionReport, TDRTypes::ThreatDetectionReport, m_Report)
ZORVA_TDR_MEMBER(AdditionalInspectionSelectionCriteria, TDRTypes::AdditionalInspectionSelectionCriteria, m_Criteria)
ZORVA_TDR_MEMBER(ThreatSequence, TDRTypes::ThreatSequence, m_Threats)

#undef ZORVA_TDR_MEMBER

// The server's allocator: the callback when one is set, else plain construction.
TDRModule* Utils::APIAllocators::AllocateTDRModule() const
{
    return AllocateDetail::Allocate<TDRModule>(m_pfnTDRModule, AllocateDetail::Construct<TDRModule>);
}

}  // namespace ZORVA
