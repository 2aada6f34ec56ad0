#include "modality/aggregates/TDRModule.h"

#include "attributes/AttributeManager.h"
#include "core/DcsString.h"
#include "core/ErrorLog.h"
#include "core/Tag.h"
#include "core/Utils.h"
#include "core/UtilsAllocate.h"
#include "modality/aggregates/AggregateParts.h"
#include "modality/aggregates/AggregateRules.h"
#include "modules/SopClassUID.h"

namespace ZORVA {

namespace AggregateDetail {

struct TDRModuleParts {
    static auto List()
    {
        return std::make_tuple(Part(&TDRModuleParts::m_Series),
                               Part(&TDRModuleParts::m_FrameOfReference),
                               Part(&TDRModuleParts::m_GeneralReport),
                               Part(&TDRModuleParts::m_Report),
                               Part(&TDRModuleParts::m_Criteria),
                               Part(&TDRModuleParts::m_Threats));
    }

    TDRTypes::TDRSeries m_Series;
    FrameOfReferenceModule m_FrameOfReference;
    GeneralReportModule m_GeneralReport;
    TDRTypes::ThreatDetectionReport m_Report;
    TDRTypes::AdditionalInspectionSelectionCriteria m_Criteria;
    TDRTypes::ThreatSequence m_Threats;
};

}  // namespace AggregateDetail

class TDRModule::TDRModuleImpl : public AggregateDetail::PartsRecord<AggregateDetail::TDRModuleParts> {};

namespace {

// The operation's result, false as well when it logged an error.
template <class Operation>
bool WithoutNewError(ErrorLog& errorlog, Operation operation)
{
    const int nErrors = errorlog.NumErrors();
    const bool bResult = operation();
    return bResult && errorlog.NumErrors() == nErrors;
}

}  // namespace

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
    const bool bPart = WithoutNewError(errorlog, [&] { return m_pImpl->Read(manager, errorlog, true); });
    return bBase && bPart;
}

bool TDRModule::GetAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::GetAttributes(manager, errorlog);
    const bool bPart = WithoutNewError(errorlog, [&] { return m_pImpl->Write(manager, errorlog); });
    return bBase && bPart;
}

bool TDRModule::UpdateAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    const bool bBase = ScannerCommon::UpdateAttributes(manager, errorlog);
    const bool bPart = WithoutNewError(errorlog, [&] { return m_pImpl->Read(manager, errorlog, false); });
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
    return AggregateDetail::GetValidated(*this, manager, errorlog);
}

bool TDRModule::ReadAttributes(AttributeManager& manager, ErrorLog& errorlog)
{
    return SetAttributes(manager, errorlog);
}

ZORVA_AGGREGATE_MEMBER(TDRModule, Series, TDRTypes::TDRSeries, m_Series)
ZORVA_AGGREGATE_MEMBER(TDRModule, FrameOfReference, FrameOfReferenceModule, m_FrameOfReference)
ZORVA_AGGREGATE_MEMBER(TDRModule, GeneralReport, GeneralReportModule, m_GeneralReport)
ZORVA_AGGREGATE_MEMBER(TDRModule, ThreatDetectionReport, TDRTypes::ThreatDetectionReport, m_Report)
ZORVA_AGGREGATE_MEMBER(TDRModule, AdditionalInspectionSelectionCriteria,
                       TDRTypes::AdditionalInspectionSelectionCriteria, m_Criteria)
ZORVA_AGGREGATE_MEMBER(TDRModule, ThreatSequence, TDRTypes::ThreatSequence, m_Threats)

// The server's allocator: the callback when one is set, else plain construction.
TDRModule* Utils::APIAllocators::AllocateTDRModule() const
{
    return AllocateDetail::Allocate<TDRModule>(m_pfnTDRModule, AllocateDetail::Construct<TDRModule>);
}

}  // namespace ZORVA
