// TDR: the threat detection report, with its eleven enumerations and the value class
// "TDR::AdditionalInspectionData". The methods are bound on `ZORVA::TDR`, so that a copy
// (a plain toolkit TDR) has them all; the Python class `TDR` holds the trampoline
// PyTDR, adds the constructors and the enumeration shortcuts, and inherits the rest.
// So a TDR and its copy compare by content: comparing the Python classes first would
// call a faithful copy unequal to its source.
// This unit binds the report-level methods; tdr_methods.cpp the threat objects, the
// additional inspection and the shared identity, scan, series and equipment values.
//
// Getters that deliver through output arguments return a tuple (the bool first, then
// new copies of the outputs in argument order); they fill the caller's objects in place
// as well (an array while its storage is exported or lent raises BufferError first),
// while enumeration and number arguments are only seeds. Read and Write run without
// the interpreter lock;
// Write into a MemoryBuffer raises BufferError while that buffer is exported.

#include <memory>

#include <pybind11/pybind11.h>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsPersonName.h"
#include "core/DcsTextValues.h"
#include "core/ErrorLog.h"
#include "core/Filename.h"
#include "core/MemoryBuffer.h"
#include "core/MemoryFile.h"
#include "memory/IMemoryManager.h"
#include "userapi/TDR.h"

#include "Steps.h"
#include "common/Binding.h"
#include "common/MemoryManagerArg.h"
#include "common/ScanTrampoline.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

using OOI = ObjectOfInspectionModule;
using Report = TDRTypes::ThreatDetectionReport;
using Criteria = TDRTypes::AdditionalInspectionSelectionCriteria;
using Assessment = TDRTypes::AssessmentSequence::AssessmentItem;
using IdType = OOI::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE;
using EncodingType = IdentificationEncodingType::IDENTIFICATION_ENCODING_TYPE;

// The trampoline: the operations a Python subclass of TDR may override (the write into
// a MemoryBuffer beside those every scan shares).
class PyTDR final : public ScanTrampoline<TDR, PyTDR>
{
public:
    using ScanTrampoline::ScanTrampoline;
    using ScanTrampoline::Write;

    bool Write(MemoryBuffer& memorybuffer, ErrorLog& errorlog, DicosFile::TRANSFER_SYNTAX nTransferSyntax) override
    {
        ZORVA_PY_OVERRIDE(PyTDR, bool, "bool", "Write", memorybuffer, errorlog, nTransferSyntax);
        return TDR::Write(memorybuffer, errorlog, nTransferSyntax);
    }
};

void RegisterTDREnumerations(py::module_& m)
{
    ExportEnumMembers(Enumeration<Report::TDR_TYPE>(
                          m, "TDR_TYPE", "Who or what made a threat detection report",
                          {{"enumUnknownTDRType", Report::enumUnknownTDRType},
                           {"enumMachine", Report::enumMachine},
                           {"enumOperator", Report::enumOperator},
                           {"enumGroundTruth", Report::enumGroundTruth},
                           {"enumAggregate", Report::enumAggregate},
                           {"enumModAggregate", Report::enumModAggregate},
                           {"enumUndefined", Report::enumUndefined}}),
                      m);
    // Value 0 keeps the name it has always had in Python, that of TDR_TYPE's value 0.
    ExportEnumMembers(Enumeration<Report::ABORT_REASON>(
                          m, "ABORT_REASON", "Why a scan was aborted",
                          {{"enumUnknownTDRType", Report::enumUnknownAbortReason},
                           {"enumOversizeBag", Report::enumOversizeBag},
                           {"enumClippedBag", Report::enumClippedBag},
                           {"enumIncompleteScan", Report::enumIncompleteScan},
                           {"enumFailedRecon", Report::enumFailedRecon},
                           {"enumTimeout", Report::enumTimeout},
                           {"enumNotReviewed", Report::enumNotReviewed},
                           {"enumUnknownDataType", Report::enumUnknownDataType},
                           {"enumUserInterrupt", Report::enumUserInterrupt},
                           {"enumOutOfBounds", Report::enumOutOfBounds}}),
                      m);
    ExportEnumMembers(Enumeration<OOI::OBJECT_OF_INSPECTION_GENDER>(
                          m, "OBJECT_OF_INSPECTION_GENDER", "The gender of a person inspected",
                          {{"enumUnknownObjectOfInspectionGender", OOI::enumUnknownObjectOfInspectionGender},
                           {"enumGenderMale", OOI::enumGenderMale},
                           {"enumGenderFemale", OOI::enumGenderFemale},
                           {"enumGenderOther", OOI::enumGenderOther},
                           {"enumGenderUnknown", OOI::enumGenderUnknown}}),
                      m);
    ExportEnumMembers(Enumeration<IdType>(
                          m, "OBJECT_OF_INSPECTION_ID_TYPE", "How the identifier of an object of inspection was read",
                          {{"enumUnknownObjectOfInspectionIdType", OOI::IdInfo::enumUnknownObjectOfInspectionIdType},
                           {"enumText", OOI::IdInfo::enumText},
                           {"enumRFID", OOI::IdInfo::enumRFID},
                           {"enumBarcode", OOI::IdInfo::enumBarcode},
                           {"enumMRP", OOI::IdInfo::enumMRP}}),
                      m);
    // Value 0 (unset) has no name.
    ExportEnumMembers(Enumeration<Criteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA>(
                          m, "ADDITIONAL_INSPECTION_SELECTION_CRITERIA", "Why an additional inspection was chosen",
                          {{"enumRandom", Criteria::enumRandom},
                           {"enumBehavioral", Criteria::enumBehavioral},
                           {"enumAll", Criteria::enumAll},
                           {"enumOwnerRisk", Criteria::enumOwnerRisk},
                           {"enumFlightRisk", Criteria::enumFlightRisk},
                           {"enumThreatLevel", Criteria::enumThreatLevel}}),
                      m);
    ExportEnumMembers(Enumeration<Report::ALARM_DECISION>(
                          m, "ALARM_DECISION", "The alarm decision of a report",
                          {{"enumUnknownAlarmDecision", Report::enumUnknownAlarmDecision},
                           {"enumAlarm", Report::enumAlarm},
                           {"enumClear", Report::enumClear}}),
                      m);
    ExportEnumMembers(Enumeration<Report::ABORT_FLAG>(
                          m, "ABORT_FLAG", "Whether the scan of a report was aborted",
                          {{"enumUnknownAbortFlag", Report::enumUnknownAbortFlag},
                           {"enumAbort", Report::enumAbort},
                           {"enumSuccess", Report::enumSuccess}}),
                      m);
    ExportEnumMembers(Enumeration<TDR::ThreatType>(m, "ThreatType", "Whether a potential threat object is a person's or baggage's",
                                                   {{"enumThreatTypeUnknown", TDR::enumThreatTypeUnknown},
                                                    {"enumThreatTypePerson", TDR::enumThreatTypePerson},
                                                    {"enumThreatTypeBaggage", TDR::enumThreatTypeBaggage}}),
                      m);
    ExportEnumMembers(Enumeration<Assessment::THREAT_CATEGORY>(
                          m, "THREAT_CATEGORY", "The category of an assessed threat",
                          {{"enumUnknownThreatCategory", Assessment::enumUnknownThreatCategory},
                           {"enumExplosive", Assessment::enumExplosive},
                           {"enumProhibitedItem", Assessment::enumProhibitedItem},
                           {"enumContraband", Assessment::enumContraband},
                           {"enumAnomaly", Assessment::enumAnomaly},
                           {"enumLaptop", Assessment::enumLaptop},
                           {"enumOther", Assessment::enumOther},
                           {"enumPharmaceutical", Assessment::enumPharmaceutical}}),
                      m);
    ExportEnumMembers(Enumeration<Assessment::ABILITY_ASSESSMENT>(
                          m, "ABILITY_ASSESSMENT", "Whether something kept the threat from being assessed",
                          {{"enumUnknownAbilityAssessment", Assessment::enumUnknownAbilityAssessment},
                           {"enumNoInterference", Assessment::enumNoInterference},
                           {"enumShield", Assessment::enumShield}}),
                      m);
    ExportEnumMembers(Enumeration<Assessment::ASSESSMENT_FLAG>(
                          m, "ASSESSMENT_FLAG", "How threatening an assessed object is",
                          {{"enumUnknownAssessmentFlag", Assessment::enumUnknownAssessmentFlag},
                           {"enumHighThreat", Assessment::enumHighThreat},
                           {"enumThreat", Assessment::enumThreat},
                           {"enumNoThreat", Assessment::enumNoThreat},
                           {"enumUnknown", Assessment::enumUnknown}}),
                      m);
}

void BindConstructors(py::class_<PyTDR, TDR, IODCommon, FrameOfReferenceUser>& cls)
{
    cls.def(py::init([] { return new PyTDR(); }), "An empty report");
    cls.def(py::init([](OOI::OBJECT_OF_INSPECTION_TYPE OOIType, Report::TDR_TYPE tdrType, int instanceNumber) {
                return new PyTDR(OOIType, tdrType, instanceNumber);
            }),
            py::arg("OOIType"), py::arg("tdrType"), py::arg("instanceNumber"),
            "A report of the given object of inspection type, TDR type and instance number");
    cls.def(py::init([](OOI::OBJECT_OF_INSPECTION_TYPE OOIType, Report::TDR_TYPE tdrType, int instanceNumber,
                        Ref<const DcsDate> contentCreationDate, Ref<const DcsTime> contentCreationTime) {
                return new PyTDR(OOIType, tdrType, instanceNumber, *contentCreationDate, *contentCreationTime);
            }),
            py::arg("OOIType"), py::arg("tdrType"), py::arg("instanceNumber"), py::arg("contentCreationDate"),
            py::arg("contentCreationTime"), "The same, with the content date and time");
    cls.def(py::init([](OOI::OBJECT_OF_INSPECTION_GENDER gender, Report::TDR_TYPE tdrType, int instanceNumber,
                        Ref<const DcsDate> contentCreationDate, Ref<const DcsTime> contentCreationTime) {
                return new PyTDR(gender, tdrType, instanceNumber, *contentCreationDate, *contentCreationTime);
            }),
            py::arg("gender"), py::arg("tdrType"), py::arg("instanceNumber"), py::arg("contentCreationDate"),
            py::arg("contentCreationTime"), "A report on a person of the given gender");
    cls.def(py::init([](Ref<const DcsLongString> OOIIdentifier, IdType idType, Ref<const DcsLongString> OOIIdentifierIssuer,
                        OOI::OBJECT_OF_INSPECTION_TYPE OOIType, Report::TDR_TYPE tdrType, int instanceNumber) {
                return new PyTDR(*OOIIdentifier, idType, *OOIIdentifierIssuer, OOIType, tdrType, instanceNumber);
            }),
            py::arg("OOIIdentifier"), py::arg("IdType"), py::arg("OOIIdentifierIssuer"), py::arg("OOIType"),
            py::arg("tdrType"), py::arg("instanceNumber"), "A report from the identification values");
}

void BindCopiesAndFiles(py::class_<TDR>& base)
{
    BindCopyMethods<TDR>(base, DeepCopy::Yes);
    BindEquality<TDR>(base, "Whether both reports hold the same values and threat objects", "Whether the reports differ");
    base.def(
        "Initialize",
        [](Ref<TDR> self, Ref<const TDRModule> tdr, Ref<ErrorLog> errorlog, bool bMoveData) {
            return self->Initialize(*tdr, *errorlog, bMoveData);
        },
        py::arg("tdr"), py::arg("errorlog"), py::arg("bMoveData") = false,
        "The report of a TDRModule (no Python class: unreachable from Python)");
    base.def(
        "Initialize",
        [](Ref<TDR> self, Ref<const DcsLongString> OOIIdentifier, IdType idType, Ref<const DcsLongString> OOIIdentifierIssuer,
           OOI::OBJECT_OF_INSPECTION_TYPE OOIType, Report::TDR_TYPE tdrType, int instanceNumber) {
            return self->Initialize(*OOIIdentifier, idType, *OOIIdentifierIssuer, OOIType, tdrType, instanceNumber);
        },
        py::arg("OOIIdentifier"), py::arg("IdType"), py::arg("OOIIdentifierIssuer"), py::arg("OOIType"),
        py::arg("tdrType"), py::arg("instanceNumber"), "A fresh report (FreeMemory first) with the identification values");
    base.def(
        "Write",
        [](Ref<TDR> self, Ref<MemoryBuffer> memorybuffer, Ref<ErrorLog> errorLog,
           DicosFile::TRANSFER_SYNTAX nTransferSyntax) {
            RequireNoExports(memorybuffer.get());
            return WithoutGil({self.get(), memorybuffer.get(), errorLog.get()},
                              [&] { return self->Write(*memorybuffer, *errorLog, nTransferSyntax); });
        },
        py::arg("memorybuffer"), py::arg("errorLog"), py::arg("nTransferSyntax") = DicosFile::enumLosslessJPEG,
        "Writes into a MemoryBuffer, emptied first (keywords memorybuffer, errorLog, nTransferSyntax); "
        "BufferError while the buffer is exported");
    BindScanFileForms<TDR>(base, "TDR");
    BindGetModality<TDR>(base);
    // Bound for the same reason as DX's: an override's only way to the toolkit's body.
    base.def(
        "FreeMemory", [](Ref<TDR> self) { self->FreeMemory(); }, "Every value back to its default, every PTO deleted");
}

void BindReportValues(py::class_<TDR>& base)
{
    base.def(
        "SetInstanceNumber", [](Ref<TDR> self, int nInstanceNumber) { return self->SetInstanceNumber(nInstanceNumber); },
        py::arg("nInstanceNumber"), "The instance number (False for a negative one)");
    base.def(
        "GetInstanceNumber", [](Ref<const TDR> self) { return self->GetInstanceNumber(); }, "The instance number");
    base.def(
        "SetContentDateAndTime",
        [](Ref<TDR> self, Ref<const DcsDate> contentCreationDate, Ref<const DcsTime> contentCreationTime) {
            return self->SetContentDateAndTime(*contentCreationDate, *contentCreationTime);
        },
        py::arg("contentCreationDate"), py::arg("contentCreationTime"), "The content date and time (both valid)");
    base.def(
        "GetContentDate", [](Ref<const TDR> self) { return self->GetContentDate(); }, "The content date (a copy)");
    base.def(
        "GetContentTime", [](Ref<const TDR> self) { return self->GetContentTime(); }, "The content time (a copy)");
    base.def(
        "SetTDRType", [](Ref<TDR> self, Report::TDR_TYPE tdrType) { return self->SetTDRType(tdrType); },
        py::arg("tdrType"), "The TDR type");
    base.def(
        "GetTDRType", [](Ref<const TDR> self) { return self->GetTDRType(); }, "The TDR type");
    base.def(
        "GetSopClassUID", [](Ref<const TDR> self) { return self->GetSopClassUID(); }, "The TDR SOP class UID");
    base.def(
        "SetTDRTypeATR",
        [](Ref<TDR> self, Ref<const DcsLongString> atrManufacturer, Ref<const DcsLongString> atrVersion,
           Ref<const Array1D<DcsLongString>> atrParameters) {
            return self->SetTDRTypeATR(*atrManufacturer, *atrVersion, *atrParameters);
        },
        py::arg("atrManufacturer"), py::arg("atrVersion"), py::arg("atrParameters") = Array1D<DcsLongString>(),
        "The detection algorithm's manufacturer, version and parameters (none by default)");
    base.def(
        "GetATRInfo",
        [](Ref<const TDR> self, Ref<DcsLongString> atrManufacturer, Ref<DcsLongString> atrVersion,
           Ref<Array1D<DcsLongString>> atrParameters) {
            RequireNoExportsOrViews(atrParameters.get());
            const bool bOk = self->GetATRInfo(*atrManufacturer, *atrVersion, *atrParameters);
            return py::make_tuple(bOk, DcsLongString(*atrManufacturer), DcsLongString(*atrVersion),
                                  Array1D<DcsLongString>(*atrParameters));
        },
        py::arg("atrManufacturer"), py::arg("atrVersion"), py::arg("atrParameters"),
        "(ok, manufacturer, version, parameters) as copies; the arguments are filled too");
    base.def(
        "SetOperatorTDR",
        [](Ref<TDR> self, Ref<const DcsLongString> operatorId, Ref<const DcsLongString> IdIssuer,
           Ref<const DcsPersonName> operatorFullName, EncodingType idType) {
            return self->SetOperatorTDR(*operatorId, *IdIssuer, *operatorFullName, idType);
        },
        py::arg("operatorId"), py::arg("IdIssuer"), py::arg("operatorFullName"), py::arg("IdType"),
        "The operator (DcsPersonName has no Python class: unreachable from Python)");
    base.def(
        "GetOperatorTDR",
        [](Ref<const TDR> self, Ref<DcsLongString> operatorId, Ref<DcsLongString> IdIssuer,
           Ref<DcsPersonName> operatorFullName, EncodingType idType) {
            const bool bOk = self->GetOperatorTDR(*operatorId, *IdIssuer, *operatorFullName, idType);
            return py::make_tuple(bOk, DcsLongString(*operatorId), DcsLongString(*IdIssuer),
                                  DcsPersonName(*operatorFullName), idType);
        },
        py::arg("operatorId"), py::arg("IdIssuer"), py::arg("operatorFullName"), py::arg("IdType"),
        "(ok, identifier, issuer, name, identifier type) (unreachable from Python)");
    base.def(
        "SetImageScaleRepresentation",
        [](Ref<TDR> self, double imageScale) { return self->SetImageScaleRepresentation(imageScale); },
        py::arg("imageScale"), "The image scale representation (False below 0)");
    base.def(
        "GetImageScaleRepresentation", [](Ref<const TDR> self) { return self->GetImageScaleRepresentation(); },
        "The image scale representation");
    base.def(
        "SetAlarmDecision",
        [](Ref<TDR> self, Report::ALARM_DECISION alarmDecision) { return self->SetAlarmDecision(alarmDecision); },
        py::arg("alarmDecision"), "The alarm decision");
    base.def(
        "GetAlarmDecision", [](Ref<const TDR> self) { return self->GetAlarmDecision(); }, "The alarm decision");
    base.def(
        "SetAlarmDecisionDateTime",
        [](Ref<TDR> self, Ref<const DcsDate> alarmDecisionDate, Ref<const DcsTime> alarmDecisionTime) {
            return self->SetAlarmDecisionDateTime(*alarmDecisionDate, *alarmDecisionTime);
        },
        py::arg("alarmDecisionDate"), py::arg("alarmDecisionTime"), "The date and time of the alarm decision");
    base.def(
        "GetAlarmDecisionDateTime",
        [](Ref<const TDR> self, Ref<DcsDate> alarmDecisionDate, Ref<DcsTime> alarmDecisionTime) {
            const bool bOk = self->GetAlarmDecisionDateTime(*alarmDecisionDate, *alarmDecisionTime);
            return py::make_tuple(bOk, DcsDate(*alarmDecisionDate), DcsTime(*alarmDecisionTime));
        },
        py::arg("alarmDecisionDate"), py::arg("alarmDecisionTime"),
        "(ok, date, time) of the alarm decision as copies; the arguments are filled too");
    base.def(
        "SetAbortFlag",
        [](Ref<TDR> self, Report::ABORT_FLAG abortFlag, Report::ABORT_REASON abortReason) {
            return self->SetAbortFlag(abortFlag, abortReason);
        },
        py::arg("abortFlag"), py::arg("abortReason") = Report::enumUnknownAbortReason,
        "The abort flag and reason (the reason is written only with enumAbort)");
    base.def(
        "GetAbortFlag",
        [](Ref<const TDR> self, Report::ABORT_FLAG abortFlag, Report::ABORT_REASON abortReason) {
            const bool bOk = self->GetAbortFlag(abortFlag, abortReason);
            return py::make_tuple(bOk, abortFlag, abortReason);
        },
        py::arg("abortFlag"), py::arg("abortReason"), "(ok, flag, reason); the arguments only seed the outputs");
    base.def(
        "GetAbortFlag", [](Ref<const TDR> self) { return self->GetAbortFlag(); }, "The abort flag");
    base.def(
        "GetAbortReason", [](Ref<const TDR> self) { return self->GetAbortReason(); }, "The abort reason");
    base.def(
        "GetNumberOfObjects",
        [](Ref<const TDR> self, unsigned short abortFlag, unsigned short abortReason) {
            const bool bOk = self->GetNumberOfObjects(abortFlag, abortReason);
            return py::make_tuple(bOk, abortFlag, abortReason);
        },
        py::arg("abortFlag"), py::arg("abortReason"),
        "(ok, number of potential threat objects, number of alarm objects); the arguments only seed them");
    base.def(
        "GetNumPTOs", [](Ref<const TDR> self) { return self->GetNumPTOs(); }, "The number of potential threat objects");
    base.def(
        "GetNumAlarmObjects", [](Ref<const TDR> self) { return self->GetNumAlarmObjects(); },
        "The number of alarm objects");
    base.def(
        "SetTotalProcessingTimeInMS",
        [](Ref<TDR> self, float processingTime) { return self->SetTotalProcessingTimeInMS(processingTime); },
        py::arg("processingTime"), "The total processing time in milliseconds");
    base.def(
        "GetTotalProcessingTimeInMS", [](Ref<const TDR> self) { return self->GetTotalProcessingTimeInMS(); },
        "The total processing time in milliseconds");
}

} // namespace

void RegisterTDR(py::module_& m)
{
    RegisterTDREnumerations(m);

    py::class_<TDR::AdditionalInspectionData> data(m, "TDR::AdditionalInspectionData",
                                                    "One additional inspection method: a method code and its meaning");
    BindCopying<TDR::AdditionalInspectionData>(data, nullptr, DeepCopy::Yes);
    BindEquality<TDR::AdditionalInspectionData>(data, "Whether both texts are equal", "Whether either text differs");

    py::class_<TDR> base(m, "ZORVA::TDR", "A report the toolkit made (a copy): every method, no Python override");
    py::class_<PyTDR, TDR, IODCommon, FrameOfReferenceUser> cls(
        m, "TDR", "A DICOS threat detection report; subclasses may override Read, Write, GetModality, FreeMemory");
    BindModuleAttributes(cls, m,
                         {"OBJECT_OF_INSPECTION_ID_TYPE", "OBJECT_OF_INSPECTION_GENDER", "TDR_TYPE", "ABORT_REASON",
                          "ADDITIONAL_INSPECTION_SELECTION_CRITERIA", "ALARM_DECISION", "ABORT_FLAG", "ThreatType",
                          "THREAT_CATEGORY", "ABILITY_ASSESSMENT", "ASSESSMENT_FLAG"});
    BindConstructors(cls);
    BindCopiesAndFiles(base);
    BindReportValues(base);
    RegisterTDRMethods(m);
}

} // namespace pyzorva
