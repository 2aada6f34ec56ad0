// TDR reads and writes: one TDRModule aggregate per road, filled from the report or
// copied into it. Initialize and every read of a readable data set start from
// FreeMemory; every conversion step runs and logs its own problem, so one call reports
// every problem it meets.
#include <cmath>
#include <memory>

#include "core/MemoryBuffer.h"
#include "userapi/TDRImpl.h"
#include "userapi/UserSends.h"

namespace ZORVA {

namespace {

typedef TDRTypes::ThreatDetectionReport Report;
typedef TDRTypes::ThreatSequence::ThreatItem Item;
typedef TDRTypes::CommonSpecificTDR CommonRep;

void TDRError(ErrorLog& errorlog, const char* pMessage)
{
    errorlog.AddError(DcsString((std::string("TDR (User-Level API) ") + pMessage).c_str()));
}

template <class... Args>
void TDRErrorFormat(ErrorLog& errorlog, const char* pFormat, Args... args)
{
    DcsString message;
    FormatString(message, pFormat, args...);
    errorlog.AddError(message);
}

const char* TextOf(const DcsString& text) { return text.Get() ? text.Get() : ""; }

// The representations of an item: its baggage list when it carries baggage data, else
// its person list.
template <class Visit>
void ForEachRepresentation(const Item& item, Visit visit)
{
    if (item.HasBaggageSpecificTDR()) {
        const auto& vReps = item.GetBaggageSpecificTDR().GetPTORepresentationSequence();
        for (std::uint32_t i = 0; i < vReps.GetSize(); ++i)
            visit(static_cast<const CommonRep&>(vReps[i]), i, vReps.GetSize());
    } else {
        const auto& vReps = item.GetPersonSpecificTDR().GetPTORepresentationSequence();
        for (std::uint32_t i = 0; i < vReps.GetSize(); ++i)
            visit(static_cast<const CommonRep&>(vReps[i]), i, vReps.GetSize());
    }
}

// What a machine report needs of each representation of a PTO: a region with extents
// in x and y, and a referenced instance.
void CheckMachineRepresentations(const Item& item, int nInstanceNumber, unsigned nID, ErrorLog& errorlog)
{
    ForEachRepresentation(item, [&](const CommonRep& rep, std::uint32_t i, std::uint32_t nCount) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        rep.GetThreatROI().GetExtents(x, y, z);
        const bool bSeveral = nCount > 1;
        if (std::fabs(x) <= 0.00001f || std::fabs(y) <= 0.00001f) {
            if (bSeveral)
                TDRErrorFormat(errorlog,
                               "TDR (User-Level API): Threat Region of Interest cannot have zero dimension slice with "
                               "TDR Type=MACHINE, PTO Representation Index=%d, TDR Instance Number=%d, Threat Number=%d",
                               int(i), nInstanceNumber, int(nID));
            else
                TDRErrorFormat(errorlog,
                               "TDR (User-Level API): Threat Region of Interest cannot have zero dimension slice with "
                               "TDR Type=MACHINE, TDR Instance Number=%d, Threat Number=%d",
                               nInstanceNumber, int(nID));
        }
        if (rep.GetSopInstanceReferences().GetSize() == 0) {
            if (bSeveral)
                TDRErrorFormat(errorlog,
                               "TDR (User-Level API): a Referenced Instance to a DICOS object containing the PTO is "
                               "required. See TDR::AddReferencedInstance(). PTO Representation Index=%d TDR Instance "
                               "Number=%d, Threat Number=%d",
                               int(i), nInstanceNumber, int(nID));
            else
                TDRErrorFormat(errorlog,
                               "TDR (User-Level API): a Referenced Instance to a DICOS object containing the PTO is "
                               "required. See TDR::AddReferencedInstance(). TDR Instance Number=%d, Threat Number=%d",
                               nInstanceNumber, int(nID));
        }
    });
}

}  // namespace

// ---- Module to record ---------------------------------------------------------------------

bool TDR::TDRImpl::Read(const TDRModule& module, ErrorLog& errorlog)
{
    const int nErrors = errorlog.NumErrors();
    const GeneralReportModule& general = module.GetGeneralReport();
    m_nInstanceNumber = general.GetInstanceNumber();
    m_contentDate = general.GetContentDate();
    if (!m_contentDate.IsValid())
        TDRError(errorlog, "General Report Content Date is invalid");
    m_contentTime = general.GetContentTime();
    if (!m_contentTime.IsValid())
        TDRError(errorlog, "General Report Content Time is invalid");

    const Report& report = module.GetThreatDetectionReport();
    m_nTDRType = report.GetTDRType();
    if (m_nTDRType == Report::enumUnknownTDRType)
        TDRError(errorlog, "TDR Type is invalid.");

    DcsString strManufacturer, strVersion;
    Array1D<DcsString> vParameters;
    const bool bAlgorithm = report.GetThreatDetectionAlgorithmAndVersion(strManufacturer, strVersion, vParameters);
    if (bAlgorithm) {
        m_strATRManufacturer = DcsLongString(strManufacturer);
        m_strATRVersion = DcsLongString(strVersion);
    } else {
        vParameters.FreeMemory();
    }
    m_vATRParameters.FreeMemory();
    if (vParameters.GetSize() > 0 && m_vATRParameters.SetSize(vParameters.GetSize(), false))
        for (std::uint32_t i = 0; i < vParameters.GetSize(); ++i)
            m_vATRParameters[i] = DcsLongString(vParameters[i]);
    if (!bAlgorithm && m_nTDRType == Report::enumMachine)
        TDRError(errorlog, "unable to read Threat Detection Algorithm and Version required when TDR Type is MACHINE");

    // An identification without a code leaves the operator's identifier, issuer and
    // encoding as they were and empties the name. It is an error for an OPERATOR
    // report only: the aggregate reads the operator of such a report alone, so the
    // identification of every other report holds no code, and calling that an error
    // would fail the read of every valid MACHINE report.
    DcsString strId, strIssuer, strName;
    IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE nEncoding = m_nOperatorEncoding;
    const Report::OperatorIdentification* pOperator = report.GetOperatorIdentification();
    if (pOperator && pOperator->GetIdentification(strId, strIssuer, strName, nEncoding)) {
        m_strOperatorId = DcsLongString(strId);
        m_strOperatorIdIssuer = DcsLongString(strIssuer);
        m_operatorName = DcsPersonName(strName);
        m_nOperatorEncoding = nEncoding;
    } else {
        m_operatorName = DcsPersonName();
        if (m_nTDRType == Report::enumOperator) {
            TDRError(errorlog, "unable to read Operator Information");
            TDRError(errorlog, "unable to read Operator Identification information when TDR Type is OPERATOR");
        }
    }

    // The image scale is optional but in a machine or ground-truth report about a person.
    // A report without one reads as 0, the value Write leaves out: only a negative scale,
    // or no scale where one is required, is refused. Refusing 0 everywhere would fail the
    // read of every report written with the default scale: the toolkit could not read
    // back what it wrote.
    m_dImageScale = report.GetImageScaleRepresentation();
    const bool bScaleRequired =
        (m_nTDRType == Report::enumMachine || m_nTDRType == Report::enumGroundTruth) &&
        module.GetObjectOfInspectionModule().GetOOIType() == ObjectOfInspectionModule::enumTypePerson;
    if (m_dImageScale < 0.0 || (bScaleRequired && !(m_dImageScale > 0.0)))
        TDRError(errorlog, "image scale cannot be <= 0.0");

    std::int16_t nOffset = 0;
    if (!report.GetAlarmDecisionDateTime(m_alarmDecisionDate, m_alarmDecisionTime, nOffset))
        TDRError(errorlog, "unable to read Alarm Decision and Date");
    m_nAlarmDecision = report.GetAlarmDecision();
    m_nAbortFlag = report.GetAbortFlag();
    m_nAbortReason = report.GetAbortReason();
    m_nNumPTOs = report.GetNumberOfTotalObjects();
    m_nNumAlarmObjects = report.GetNumberOfAlarmObjects();
    if (m_nNumPTOs < m_nNumAlarmObjects)
        TDRError(errorlog, "Number of Alarm Object cannot be > Number of PTOs.");
    m_fTotalProcessingTime = report.GetTotalProcessingTime();

    const TDRTypes::AdditionalInspectionSelectionCriteria& criteria = module.GetAdditionalInspectionSelectionCriteria();
    m_bAdditionalInspection = criteria.GetAdditionalScreeningPerformed();
    m_nSelectionCriteria = criteria.GetAdditionalInspectionSelectionCriteria();
    if (m_bAdditionalInspection &&
        m_nSelectionCriteria == TDRTypes::AdditionalInspectionSelectionCriteria::enumUnknownSelectionCriteria)
        TDRError(errorlog, "has unknown Additional Inspection Selection Criteria");
    Array1D<AitSecondaryInspectionCodeSequence> vMethods;
    criteria.GetAdditionalInspectionMethodSequence(vMethods);
    if (vMethods.GetSize() > 0 && m_vInspectionMethods.SetSize(vMethods.GetSize(), false)) {
        for (std::uint32_t i = 0; i < vMethods.GetSize(); ++i) {
            m_vInspectionMethods[i].m_strMethod = DcsShortString(vMethods[i].GetCodeValue());
            m_vInspectionMethods[i].m_strDescription = DcsLongString(vMethods[i].GetCodeMeaning());
        }
    }

    const Array1D<ThreatItem>& vItems = module.GetThreatSequence().GetThreatItems();
    if (vItems.GetSize() != m_nNumPTOs)
        errorlog.AddWarning(
            DcsString("TDR (User-Level API) number of PTOs in Threat Sequence does not match number set in TDR."));
    m_mapPTOs.clear();
    for (std::uint32_t i = 0; i < vItems.GetSize(); ++i) {
        const std::uint16_t nID = vItems[i].GetPotentialThreatObjectID();
        PTOEntry& entry = m_mapPTOs[nID];
        if (entry.m_pItem) {
            DcsString message;
            FormatString(message,
                         "TDR (User-Level API) PTO ID %u occurs more than once in Threat Sequence; the later item is "
                         "kept.",
                         unsigned(nID));
            errorlog.AddWarning(message);
        }
        entry.m_pItem.reset(new ThreatItem(vItems[i]));
        entry.m_nThreatType = vItems[i].HasBaggageSpecificTDR() ? TDR::enumThreatTypeBaggage : TDR::enumThreatTypePerson;
    }
    // The counts stay as the report gives them; the alarming PTOs are those read.
    CountAlarming();
    if (vItems.GetSize() == 0 && m_nAlarmDecision == Report::enumAlarm)
        TDRError(errorlog, "Alarm Decision set to ALARM but no PTOs exist.");
    return errorlog.NumErrors() == nErrors;
}

// ---- Record to module ---------------------------------------------------------------------

bool TDR::TDRImpl::Write(TDRModule& module, ErrorLog& errorlog) const
{
    const int nErrors = errorlog.NumErrors();
    GeneralReportModule& general = module.GetGeneralReport();
    if (!general.SetInstanceNumber(m_nInstanceNumber))
        TDRError(errorlog, "unable to set General Report Module Instance Number");
    if (!general.SetContentDateAndTime(m_contentDate, m_contentTime))
        TDRError(errorlog, "unable to set Content Data and Time");

    Report& report = module.GetThreatDetectionReport();
    if (m_nTDRType == Report::enumUnknownTDRType || !report.SetTDRType(m_nTDRType))
        TDRError(errorlog, "unable to set TDR Type");
    if (!report.SetThreatDetectionAlgorithmAndVersion(m_strATRManufacturer, m_strATRVersion, m_vATRParameters))
        TDRError(errorlog, "unable to set Threat Detection Algorithm and Version");
    if (!report.SetOperatorIdentification(DcsShortString(m_strOperatorId), DcsShortString(m_strOperatorIdIssuer),
                                          m_operatorName, m_nOperatorEncoding))
        TDRError(errorlog, "unable to set Operator Information");
    if (m_dImageScale > 0.0 && !report.SetImageScaleRepresentation(m_dImageScale))
        TDRError(errorlog, "unable to Set Image Scale Representation");
    if (!report.SetAlarmDecisionDateTime(m_alarmDecisionDate, m_alarmDecisionTime, 0))
        TDRError(errorlog, "unable to set Alarm Decision Date and Time");
    if (!report.SetAlarmDecision(m_nAlarmDecision))
        TDRError(errorlog, "unable to set Alarm Decision");
    if (!report.SetAbortFlag(m_nAbortFlag))
        TDRError(errorlog, "unable to set Abort Flag");
    if (m_nAbortFlag == Report::enumAbort && !report.SetAbortReason(m_nAbortReason))
        TDRError(errorlog, "unable to set Abort Reason");
    if (m_nNumAlarmObjects > m_nNumPTOs)
        TDRError(errorlog, "Number of Alarm Objects cannot be greater than the Number of PTOs");
    report.SetNumberOfAlarmObjects(m_nNumAlarmObjects);
    report.SetNumberOfTotalObjects(m_nNumPTOs);
    if (m_fTotalProcessingTime > 0.0f)
        report.SetTotalProcessingTime(m_fTotalProcessingTime);

    TDRTypes::AdditionalInspectionSelectionCriteria& criteria = module.GetAdditionalInspectionSelectionCriteria();
    criteria.SetAdditionalScreeningPerformed(m_bAdditionalInspection);
    criteria.SetAdditionalInspectionSelectionCriteria(m_nSelectionCriteria);
    Array1D<AitSecondaryInspectionCodeSequence> vMethods;
    if (vMethods.SetSize(m_vInspectionMethods.GetSize(), false)) {
        for (std::uint32_t i = 0; i < m_vInspectionMethods.GetSize(); ++i) {
            const AdditionalInspectionData& data = m_vInspectionMethods[i];
            if (!vMethods[i].SetCodeMeaning(data.m_strDescription))
                TDRErrorFormat(errorlog, "Invalid Method Description \"%s\"", TextOf(data.m_strDescription));
            if (!vMethods[i].SetCodeValue(data.m_strMethod))
                TDRErrorFormat(errorlog, "Invalid Method \"%s\"", TextOf(data.m_strMethod));
        }
    }
    criteria.SetAdditionalInspectionMethodSequence(vMethods);

    if (!m_mapPTOs.empty()) {
        Array1D<ThreatItem>& vItems = module.GetThreatSequence().GetThreatItems();
        vItems.FreeMemory();
        vItems.Reserve(static_cast<std::uint32_t>(m_mapPTOs.size()));
        const bool bMachine = m_nTDRType == Report::enumMachine;
        for (const auto& pto : m_mapPTOs) {
            if (bMachine)
                CheckMachineRepresentations(*pto.second.m_pItem, m_nInstanceNumber, pto.first, errorlog);
            if (!vItems.Add(*pto.second.m_pItem))
                TDRErrorFormat(errorlog, "TDR (User-Level API) unable to add PTO %u to the Threat Sequence",
                               unsigned(pto.first));
        }
    } else if (m_nAlarmDecision == Report::enumAlarm) {
        TDRError(errorlog, "Alarm Decision set to ALARM but no PTOs exist.");
    }
    return errorlog.NumErrors() == nErrors;
}

// ---- From the aggregate ----------------------------------------------------------------------

bool TDR::Initialize(const TDRModule& module, ErrorLog& errorlog, bool /*bMoveData*/)
{
    const int nErrors = errorlog.NumErrors();
    FreeMemory();
    const bool bHook =
        HookResult(ReadDerived_internal(module, errorlog), errorlog, "ReadDerived_internal returned false");
    ReadFromModules(module, module.GetSeries(), errorlog);
    if (!FrameOfReferenceUser::Read(module.GetFrameOfReference(), errorlog))
        TDRError(errorlog, "Frame of Reference failed to read.");
    m_pTDRImpl->Read(module, errorlog);
    return bHook && errorlog.NumErrors() == nErrors;
}

// A read: a data set that cannot be read leaves the object as it was. One that can
// is copied in from FreeMemory on, as Initialize does (otherwise values of an earlier
// report that this one lacks would pass for this report's and be written out with
// it). A false ReadDerived_internal stops the read before the shared values; the frame
// of reference is read all the same. The report members are converted only when the
// hook, the shared values and the frame of reference all read.
bool TDR::ReadModule(const TDRModule& module, ErrorLog& errorlog)
{
    FreeMemory();
    bool bEarlier =
        HookResult(ReadDerived_internal(module, errorlog), errorlog, "ReadDerived_internal returned false");
    const int nErrors = errorlog.NumErrors();
    bEarlier = bEarlier && ReadFromModules(module, module.GetSeries(), errorlog);
    const bool bFrame = FrameOfReferenceUser::Read(module.GetFrameOfReference(), errorlog);
    if (!bFrame)
        TDRError(errorlog, "Frame of Reference failed to read.");
    if (!bEarlier || !bFrame)
        return false;
    m_pTDRImpl->Read(module, errorlog);
    return errorlog.NumErrors() == nErrors;
}

bool TDR::Read(const Filename& filename, ErrorLog& errorlog, IMemoryManager* /*pMemMgr*/)
{
    std::unique_ptr<TDRModule> pModule(AllocateModule());
    const bool bResult = pModule && pModule->Read(filename, errorlog) && ReadModule(*pModule, errorlog);
    if (!bResult)
        errorlog.AddError(DcsString("TDR unable to read file"));
    return bResult;
}

bool TDR::Read(MemoryFile& memfile, ErrorLog& errorlog, IMemoryManager* /*pMemMgr*/)
{
    std::unique_ptr<TDRModule> pModule(AllocateModule());
    return pModule && pModule->Read(memfile, errorlog) && ReadModule(*pModule, errorlog);
}

// ---- Into the aggregate ----------------------------------------------------------------------

bool TDR::FillModule(TDRModule& module, ErrorLog& errorlog, bool bConvertAlways)
{
    const int nErrors = errorlog.NumErrors();
    const bool bHook =
        HookResult(WriteDerived_internal(module, errorlog), errorlog, "WriteDerived_internal returned false");
    const bool bShared = WriteToModules(module, module.GetSeries(), errorlog);
    const bool bFrame = FrameOfReferenceUser::Write(module.GetFrameOfReference(), errorlog);
    if (!bFrame)
        TDRError(errorlog, "unable to set Frame of Reference");
    bool bConverted = false;
    if ((bHook && bShared) || bConvertAlways)
        bConverted = m_pTDRImpl->Write(module, errorlog);
    return bHook && bShared && bFrame && bConverted && errorlog.NumErrors() == nErrors;
}

template <class Target>
bool TDR::WriteTo(Target& target, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    std::unique_ptr<TDRModule> pModule(AllocateModule());
    return pModule && FillModule(*pModule, errorlog, false) && pModule->Write(target, nTransferSyntax, errorlog);
}

bool TDR::Write(const Filename& filename, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    if (WriteTo(filename, errorlog, nTransferSyntax))
        return true;
    errorlog.AddError(DcsString("TDR unable to write TDR to file"));
    return false;
}

bool TDR::Write(MemoryBuffer& memorybuffer, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    memorybuffer.FreeMemory();
    if (WriteTo(memorybuffer, errorlog, nTransferSyntax))
        return true;
    errorlog.AddError(DcsString("TDR unable to write TDR to MemoryBuffer"));
    return false;
}

bool TDR::Write(MemoryFile& memfile, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax)
{
    return WriteTo(memfile, errorlog, nTransferSyntax);
}

// ---- TDR's sends ---------------------------------------------------------

namespace {

UserSends::Plan TDRPlan(TDR& object, std::unique_ptr<TDRModule>& pModule,
                        bool (TDR::*fill)(TDRModule&, ErrorLog&, bool))
{
    return UserSends::SinglePlan(64 /* TDR */, object, pModule,
                                 [&object, fill](TDRModule& module, ErrorLog& log) {
                                     return (object.*fill)(module, log, false);
                                 });
}

}  // namespace

bool TDR::SendOverNetwork(Network::DcsClient& dclient, ErrorLog& errorlog)
{
    std::unique_ptr<TDRModule> pModule;
    return UserSends::ThroughClient(dclient, errorlog, TDRPlan(*this, pModule, &TDR::FillModule));
}

int TDR::SendOverNetwork(Network::DcsClientManager& clientManager, ErrorLog& errorlog,
                        std::vector<ClientMetrics>& vSendTimes)
{
    std::unique_ptr<TDRModule> pModule;
    return UserSends::ThroughManager(clientManager, errorlog, vSendTimes, TDRPlan(*this, pModule, &TDR::FillModule));
}

bool TDR::Validate(ErrorLog& errorlog)
{
    std::unique_ptr<TDRModule> pModule(AllocateModule());
    if (!pModule)
        return false;
    // The report is converted on every path, so all of its messages reach the log; the
    // aggregate's own checks run only on an aggregate built without a failure, as a
    // write would encode it.
    return FillModule(*pModule, errorlog, true) && ValidateAsWritten(*pModule, errorlog);
}

}  // namespace ZORVA
