// The rest of the methods of `ZORVA::TDR` (tdr_class.cpp registers the class): the
// potential threat objects (PTOs) with their polygons, regions, assessments, details,
// referenced instances and processing times, the additional inspection, and the
// identity, scan, series, equipment and frame-of-reference values every DICOS object
// shares. PTO identifiers, representation and assessment indexes cross as unsigned
// 16-bit values. Tuple getters return copies and fill the caller's objects in place too
// (not its enumeration and number arguments, which only seed the outputs).

#include <cstdint>

#include <pybind11/pybind11.h>

#include "core/Array1D.h"
#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsTextValues.h"
#include "memory/Bitmap.h"
#include "memory/Point3D.h"
#include "userapi/TDR.h"

#include "Steps.h"
#include "common/Binding.h"
#include "image2d_bitmap.h"

using namespace ZORVA;

namespace pyzorva {

namespace {

using OOI = ObjectOfInspectionModule;
using Criteria = TDRTypes::AdditionalInspectionSelectionCriteria::ADDITIONAL_INSPECTION_SELECTION_CRITERIA;
using Assessment = TDRTypes::AssessmentSequence::AssessmentItem;
using Methods = Array1D<TDR::AdditionalInspectionData>;

void BindRepresentations(py::class_<TDR>& base)
{
    base.def(
        "SetThreatBoundingPolygon",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const Array1D<Point3D<float>>> controlPoints,
           std::uint16_t nRepresentation) {
            return self->SetThreatBoundingPolygon(PTOIdentifier, *controlPoints, nRepresentation);
        },
        py::arg("PTOIdentifier"), py::arg("controlPoints"), py::arg("nRepresentation"),
        "The bounding polygon of a representation");
    base.def(
        "GetThreatBoundingPolygon",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, Ref<Array1D<Point3D<float>>> controlPoints,
           std::uint16_t nRepresentation) {
            RequireNoExportsOrViews(controlPoints.get());
            const bool bOk = self->GetThreatBoundingPolygon(PTOIdentifier, *controlPoints, nRepresentation);
            return py::make_tuple(bOk, Array1D<Point3D<float>>(*controlPoints));
        },
        py::arg("PTOIdentifier"), py::arg("controlPoints"), py::arg("nRepresentation"),
        "(ok, control points) of a representation");
    base.def(
        "SetThreatRegionOfInterest",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const Point3D<float>> ptoBase,
           Ref<const Point3D<float>> ptoExtents, Ref<const Bitmap> ptoMask, std::uint16_t nRepresentation) {
            return self->SetThreatRegionOfInterest(PTOIdentifier, *ptoBase, *ptoExtents, *ptoMask, nRepresentation);
        },
        py::arg("PTOIdentifier"), py::arg("ptoBase"), py::arg("ptoExtents"), py::arg("ptoMask"),
        py::arg("nRepresentation"), "The region of interest of a representation: base, extents and mask");
    base.def(
        "GetThreatRegionOfInterest",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, Ref<Point3D<float>> PTOBase,
           Ref<Point3D<float>> PTOExtents, Ref<Bitmap> bitmap, std::uint16_t nRepresentation) {
            // Filled as copies, then copied into the caller's objects, the bitmap first
            // under its rules (BufferError while its bytes are exported: nothing changed).
            Point3D<float> ptBase(*PTOBase), ptExtents(*PTOExtents);
            Bitmap mask(*bitmap);
            const bool bOk = self->GetThreatRegionOfInterest(PTOIdentifier, ptBase, ptExtents, mask, nRepresentation);
            AssignBitmap(*bitmap, mask);
            *PTOBase = ptBase;
            *PTOExtents = ptExtents;
            return py::make_tuple(bOk, ptBase, ptExtents, std::move(mask));
        },
        py::arg("PTOIdentifier"), py::arg("PTOBase"), py::arg("PTOExtents"), py::arg("bitmap"),
        py::arg("nRepresentation"), "(ok, base, extents, mask) of a representation");
}

void BindAdditionalInspection(py::class_<TDR>& base)
{
    // The first keyword keeps the name it is registered under, trailing blank included.
    base.def(
        "SetAdditionalInspectionCriteria",
        [](Ref<TDR> self, bool additionalInspectionPerformed, Criteria selectionCriteria,
           Ref<const DcsShortString> additionalInspectionMethod, Ref<const DcsLongString> inspectionMethodDescription) {
            return self->SetAdditionalInspectionCriteria(additionalInspectionPerformed, selectionCriteria,
                                                         *additionalInspectionMethod, *inspectionMethodDescription);
        },
        py::arg("additionalInspectionPerformed ") = false, py::arg("selectionCriteria") = static_cast<Criteria>(0),
        py::arg("additionalInspectionMethod") = DcsShortString(), py::arg("inspectionMethodDescription") = DcsLongString(),
        "The additional inspection with one method (keywords 'additionalInspectionPerformed ' with its trailing "
        "blank, selectionCriteria, additionalInspectionMethod, inspectionMethodDescription)");
    base.def(
        "SetAdditionalInspectionCriteria",
        [](Ref<TDR> self, bool additionalInspectionPerformed, Criteria selectionCriteria,
           Ref<const Methods> vAdditionalInspectionMethods) {
            return self->SetAdditionalInspectionCriteria(additionalInspectionPerformed, selectionCriteria,
                                                         *vAdditionalInspectionMethods);
        },
        py::arg("additionalInspectionPerformed"), py::arg("selectionCriteria"), py::arg("vAdditionalInspectionMethods"),
        "The additional inspection with a list of methods (no Python class for the list: unreachable)");
    base.def(
        "GetAdditionalInspectionCriteria",
        [](Ref<const TDR> self, Criteria selectionCriteria, Ref<DcsShortString> additionalInspectionMethod,
           Ref<DcsLongString> inspectionMethodDescription) {
            const bool bOk = self->GetAdditionalInspectionCriteria(selectionCriteria, *additionalInspectionMethod,
                                                                   *inspectionMethodDescription);
            return py::make_tuple(bOk, selectionCriteria, DcsShortString(*additionalInspectionMethod),
                                  DcsLongString(*inspectionMethodDescription));
        },
        py::arg("selectionCriteria"), py::arg("additionalInspectionMethod"), py::arg("inspectionMethodDescription"),
        "(performed, criteria, method, description) as copies; the text arguments are filled too");
    base.def(
        "GetAdditionalInspectionCriteria",
        [](Ref<const TDR> self, Criteria selectionCriteria, Ref<Methods> vAdditionalInspectionMethods) {
            const bool bOk = self->GetAdditionalInspectionCriteria(selectionCriteria, *vAdditionalInspectionMethods);
            return py::make_tuple(bOk, selectionCriteria, Methods(*vAdditionalInspectionMethods));
        },
        py::arg("selectionCriteria"), py::arg("vAdditionalInspectionMethods"),
        "(performed, criteria, methods) (no Python class for the list: unreachable)");
}

void BindAssessments(py::class_<TDR>& base)
{
    base.def(
        "AddPotentialThreatObject",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, TDR::ThreatType threatType, std::uint16_t nNumPTORepresentations) {
            return self->AddPotentialThreatObject(PTOIdentifier, threatType, nNumPTORepresentations);
        },
        py::arg("PTOIdentifier"), py::arg("threatType"), py::arg("nNumPTORepresentations") = 1,
        "A new potential threat object with default representations");
    struct AssessmentRow
    {
        const char* pName;
        bool bReplace; // SetPTOAssessment replaces the assessments, AddPTOAssessment appends
        const char* pDoc;
    };
    const AssessmentRow rows[] = {
        {"SetPTOAssessment", true, "Replaces the object's assessments by one (a negative probability sets none)"},
        {"AddPTOAssessment", false, "Appends an assessment to the object (a negative probability sets none)"}};
    for (const AssessmentRow& row : rows)
    {
        const bool bReplace = row.bReplace;
        base.def(
            row.pName,
            [bReplace](Ref<TDR> self, std::uint16_t PTOIdentifier, Assessment::ASSESSMENT_FLAG assessmentFlag,
                       Assessment::THREAT_CATEGORY threatCategory, Assessment::ABILITY_ASSESSMENT ability,
                       Ref<const DcsLongText> threatDescription, float assessmentProbability) {
                return bReplace ? self->SetPTOAssessment(PTOIdentifier, assessmentFlag, threatCategory, ability,
                                                         *threatDescription, assessmentProbability)
                                : self->AddPTOAssessment(PTOIdentifier, assessmentFlag, threatCategory, ability,
                                                         *threatDescription, assessmentProbability);
            },
            py::arg("PTOIdentifier"), py::arg("assessmentFlag") = Assessment::enumUnknown,
            py::arg("threatCategory") = Assessment::enumAnomaly, py::arg("ability") = Assessment::enumNoInterference,
            py::arg("threatDescription") = DcsLongText(), py::arg("assessmentProbability") = -1.0f, row.pDoc);
    }
    base.def(
        "DeleteAssessments", [](Ref<TDR> self, std::uint16_t PTOIdentifier) { self->DeleteAssessments(PTOIdentifier); },
        py::arg("PTOIdentifier"), "Deletes every assessment of the object");
    base.def(
        "SetBaggagePTODetails",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, float PTOMassInGrams, float PTODensityInGramsPerCC,
           std::uint16_t nRepresentation) {
            return self->SetBaggagePTODetails(PTOIdentifier, PTOMassInGrams, PTODensityInGramsPerCC, nRepresentation);
        },
        py::arg("PTOIdentifier"), py::arg("PTOMassInGrams"), py::arg("PTODensityInGramsPerCC"),
        py::arg("nRepresentation"), "The mass and density of a baggage representation");
    base.def(
        "GetBaggagePTODetails",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, float PTOMass, float PTODensity,
           std::uint16_t nRepresentation) {
            const bool bOk = self->GetBaggagePTODetails(PTOIdentifier, PTOMass, PTODensity, nRepresentation);
            return py::make_tuple(bOk, PTOMass, PTODensity);
        },
        py::arg("PTOIdentifier"), py::arg("PTOMass"), py::arg("PTODensity"), py::arg("nRepresentation"),
        "(ok, mass, density) of a baggage representation; the floats only seed the outputs");
    base.def(
        "AddReferencedSopInstance",
        [](Ref<TDR> self, Ref<const DcsUniqueIdentifier> strSopInstanceUID, Ref<const DcsUniqueIdentifier> strSopClassUID) {
            return self->AddReferencedSopInstance(*strSopInstanceUID, *strSopClassUID);
        },
        py::arg("strSopInstanceUID"), py::arg("strSopClassUID"), "A referenced SOP instance of the report");
    base.def(
        "SetPTOProcessingTime",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const DcsDateTime> dtStart, Ref<const DcsDateTime> dtEnd,
           float fTotalTimeMS) { return self->SetPTOProcessingTime(PTOIdentifier, *dtStart, *dtEnd, fTotalTimeMS); },
        py::arg("PTOIdentifier"), py::arg("dtStart"), py::arg("dtEnd"), py::arg("fTotalTimeMS"),
        "The processing start, end and total time of the object");
    base.def(
        "GetPTOProcessingTime",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, Ref<DcsDateTime> dtStart, Ref<DcsDateTime> dtEnd,
           float fTotalTimeMS) {
            const bool bOk = self->GetPTOProcessingTime(PTOIdentifier, *dtStart, *dtEnd, fTotalTimeMS);
            return py::make_tuple(bOk, DcsDateTime(*dtStart), DcsDateTime(*dtEnd), fTotalTimeMS);
        },
        py::arg("PTOIdentifier"), py::arg("dtStart"), py::arg("dtEnd"), py::arg("fTotalTimeMS"),
        "(ok, start, end, total time) of the object as copies; dtStart and dtEnd are filled too (the float only seeds its output)");
    base.def(
        "AddReferencedInstance",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const DcsUniqueIdentifier> referencedSopClassUID,
           Ref<const DcsUniqueIdentifier> referencedSopInstanceUID, std::uint16_t nRepresentation) {
            return self->AddReferencedInstance(PTOIdentifier, *referencedSopClassUID, *referencedSopInstanceUID,
                                               nRepresentation);
        },
        py::arg("PTOIdentifier"), py::arg("referencedSopClassUID"), py::arg("referencedSopInstanceUID"),
        py::arg("nRepresentation"), "An instance the representation refers to (class UID first)");
    base.def(
        "GetPTOIds",
        [](Ref<const TDR> self, Ref<Array1D<unsigned short>> vPTOIds) {
            RequireNoExportsOrViews(vPTOIds.get());
            return self->GetPTOIds(*vPTOIds);
        },
        "Fills the array (positional only) with the object identifiers in ascending order");
}

void BindAssessmentGetters(py::class_<TDR>& base)
{
    base.def(
        "GetPTOAssessmentDescription",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, std::uint16_t nAssessment) {
            return self->GetPTOAssessmentDescription(PTOIdentifier, nAssessment);
        },
        py::arg("PTOIdentifier"), py::arg("nAssessment") = 0, "The description of an assessment");
    base.def(
        "GetPTOAssessmentDescription", [](Ref<const TDR> self) { return self->GetPTOAssessmentDescription(); },
        "The description of the first assessment of the lowest identifier");
    base.def(
        "GetPTOAssessmentProbability",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, std::uint16_t nAssessment) {
            return self->GetPTOAssessmentProbability(PTOIdentifier, nAssessment);
        },
        py::arg("PTOIdentifier"), py::arg("nAssessment") = 0, "The probability of an assessment (-1.0 when none)");
    base.def(
        "GetPTOAssessmentProbability", [](Ref<const TDR> self) { return self->GetPTOAssessmentProbability(); },
        "The probability of the first assessment of the lowest identifier");
    base.def(
        "GetPTOAssessmentFlag",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, std::uint16_t nAssessment) {
            return self->GetPTOAssessmentFlag(PTOIdentifier, nAssessment);
        },
        py::arg("PTOIdentifier"), py::arg("nAssessment") = 0, "The flag of an assessment");
    base.def(
        "GetPTOAssessmentFlag", [](Ref<const TDR> self) { return self->GetPTOAssessmentFlag(); },
        "The flag of the first assessment of the lowest identifier");
    base.def(
        "GetPTOAssessmentAbility",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, std::uint16_t nAssessment) {
            return self->GetPTOAssessmentAbility(PTOIdentifier, nAssessment);
        },
        py::arg("PTOIdentifier"), py::arg("nAssessment") = 0, "The ability assessment of an assessment");
    base.def(
        "GetPTOAssessmentAbility", [](Ref<const TDR> self) { return self->GetPTOAssessmentAbility(); },
        "The ability assessment of the first assessment of the lowest identifier");
    base.def(
        "GetPTOAssessmentThreatCategory",
        [](Ref<const TDR> self, std::uint16_t PTOIdentifier, std::uint16_t nAssessment) {
            return self->GetPTOAssessmentThreatCategory(PTOIdentifier, nAssessment);
        },
        py::arg("PTOIdentifier"), py::arg("nAssessment") = 0, "The threat category of an assessment");
    base.def(
        "GetPTOAssessmentThreatCategory", [](Ref<const TDR> self) { return self->GetPTOAssessmentThreatCategory(); },
        "The threat category of the first assessment of the lowest identifier");
}

void BindIdentity(py::class_<TDR>& base)
{
    base.def(
        "SetOOIID", [](Ref<TDR> self, Ref<const DcsLongString> strID) { return self->SetOOIID(*strID); },
        py::arg("strID"), "The identifier of the object of inspection");
    base.def(
        "GetOOIID", [](Ref<const TDR> self) { return DcsLongString(self->GetOOIID()); },
        "The identifier of the object of inspection (a copy)");
    base.def(
        "SetOOIIDAssigningAuthority",
        [](Ref<TDR> self, Ref<const DcsLongString> strAssigningAuthority) {
            return self->SetOOIIDAssigningAuthority(*strAssigningAuthority);
        },
        py::arg("strAssigningAuthority"), "The authority that assigned the identifier");
    base.def(
        "GetOOIIDAssigningAuthority", [](Ref<const TDR> self) { return DcsLongString(self->GetOOIIDAssigningAuthority()); },
        "The authority that assigned the identifier (a copy)");
    base.def(
        "SetOOIIDType", [](Ref<TDR> self, OOI::IdInfo::OBJECT_OF_INSPECTION_ID_TYPE nType) { return self->SetOOIIDType(nType); },
        py::arg("nType"), "The identifier type (another value stores 0 and gives False)");
    base.def(
        "GetOOIIDType", [](Ref<const TDR> self) { return self->GetOOIIDType(); }, "The identifier type");
    base.def(
        "SetOOIType", [](Ref<TDR> self, OOI::OBJECT_OF_INSPECTION_TYPE nType) { return self->SetOOIType(nType); },
        py::arg("nType"), "The object of inspection type");
    base.def(
        "GetOOIType", [](Ref<const TDR> self) { return self->GetOOIType(); }, "The object of inspection type");
    base.def(
        "SetScanInstanceUID",
        [](Ref<TDR> self, Ref<const DcsUniqueIdentifier> strScanUID) { return self->SetScanInstanceUID(*strScanUID); },
        py::arg("strScanUID"), "The scan instance UID");
    base.def(
        "GetScanInstanceUID", [](Ref<const TDR> self) { return DcsUniqueIdentifier(self->GetScanInstanceUID()); },
        "The scan instance UID (a copy)");
    base.def(
        "SetSeriesInstanceUID",
        [](Ref<TDR> self, Ref<const DcsUniqueIdentifier> strUID) { return self->SetSeriesInstanceUID(*strUID); },
        py::arg("strUID"), "The series instance UID");
    base.def(
        "GetSeriesInstanceUID", [](Ref<const TDR> self) { return DcsUniqueIdentifier(self->GetSeriesInstanceUID()); },
        "The series instance UID (a copy)");
    base.def(
        "GenerateSopInstanceUID", [](Ref<TDR> self) { self->GenerateSopInstanceUID(); }, "A new SOP instance UID");
    base.def(
        "SetFrameOfReferenceUID",
        [](Ref<TDR> self, Ref<const DcsUniqueIdentifier> strFrameOfReferenceUID) {
            return self->SetFrameOfReferenceUID(*strFrameOfReferenceUID);
        },
        py::arg("strFrameOfReferenceUID"), "The frame of reference UID");
    base.def(
        "GetFrameOfReferenceUID", [](Ref<const TDR> self) { return self->GetFrameOfReferenceUID(); },
        "The frame of reference UID (a copy)");
    base.def(
        "GetSopInstanceUID", [](Ref<const TDR> self) { return DcsUniqueIdentifier(self->GetSopInstanceUID()); },
        "The SOP instance UID (a copy)");
    base.def(
        "SetBaggagePTOLocationDescription",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const DcsShortText> dsDescription, std::uint16_t nRepresentation) {
            return self->SetBaggagePTOLocationDescription(PTOIdentifier, *dsDescription, nRepresentation);
        },
        py::arg("PTOIdentifier"), py::arg("dsDescription"), py::arg("nRepresentation"),
        "The location description of a baggage representation");
    base.def(
        "SetProcessingStartTime",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const DcsDateTime> startTime) {
            return self->SetProcessingStartTime(PTOIdentifier, *startTime);
        },
        py::arg("PTOIdentifier"), py::arg("startTime"), "The processing start of the object");
    base.def(
        "SetProcessingEndTime",
        [](Ref<TDR> self, std::uint16_t PTOIdentifier, Ref<const DcsDateTime> endTime) {
            return self->SetProcessingEndTime(PTOIdentifier, *endTime);
        },
        py::arg("PTOIdentifier"), py::arg("endTime"), "The processing end of the object");
}

void BindScanSeriesEquipment(py::class_<TDR>& base)
{
    base.def(
        "SetScanID", [](Ref<TDR> self, Ref<const DcsShortString> strID) { return self->SetScanID(*strID); },
        py::arg("strID"), "The scan identifier");
    base.def(
        "SetScanStartDateAndTime",
        [](Ref<TDR> self, Ref<const DcsDate> strDate, Ref<const DcsTime> strTime) {
            return self->SetScanStartDateAndTime(*strDate, *strTime);
        },
        py::arg("strDate"), py::arg("strTime"), "The scan start date and time");
    base.def(
        "GetScanStartDate", [](Ref<const TDR> self) { return DcsDate(self->GetScanStartDate()); },
        "The scan start date (a copy)");
    base.def(
        "GetScanStartTime", [](Ref<const TDR> self) { return DcsTime(self->GetScanStartTime()); },
        "The scan start time (a copy)");
    base.def(
        "SetScanType", [](Ref<TDR> self, GeneralScanModule::SCAN_TYPE nType) { return self->SetScanType(nType); },
        py::arg("nType"), "The scan type");
    base.def(
        "GetScanType", [](Ref<const TDR> self) { return self->GetScanType(); }, "The scan type");
    base.def(
        "SetSeriesDateAndTime",
        [](Ref<TDR> self, Ref<const DcsDate> strDate, Ref<const DcsTime> strTime) {
            return self->SetSeriesDateAndTime(*strDate, *strTime);
        },
        py::arg("strDate"), py::arg("strTime"), "The series date and time");
    base.def(
        "GetSeriesDate", [](Ref<const TDR> self) { return DcsDate(self->GetSeriesDate()); },
        "The series date (a copy)");
    base.def(
        "GetSeriesTime", [](Ref<const TDR> self) { return DcsTime(self->GetSeriesTime()); },
        "The series time (a copy)");
    base.def(
        "SetSeriesAcquisitionStatus",
        [](Ref<TDR> self, GeneralSeriesModule::ACQUISITION_STATUS nStatus) {
            return self->SetSeriesAcquisitionStatus(nStatus);
        },
        py::arg("nStatus"), "The acquisition status of the series");
    base.def(
        "GetSeriesAcquisitionStatus", [](Ref<const TDR> self) { return self->GetSeriesAcquisitionStatus(); },
        "The acquisition status of the series");
    base.def(
        "SetDeviceCalibrationDateAndTime",
        [](Ref<TDR> self, Ref<const DcsDate> strDate, Ref<const DcsTime> strTime) {
            return self->SetDeviceCalibrationDateAndTime(*strDate, *strTime);
        },
        py::arg("strDate"), py::arg("strTime"), "The device calibration date and time");
    base.def(
        "SetDeviceSerialNumber",
        [](Ref<TDR> self, Ref<const DcsLongString> strSerialNumber) { return self->SetDeviceSerialNumber(*strSerialNumber); },
        py::arg("strSerialNumber"), "The device serial number");
    base.def(
        "SetMachineAddress",
        [](Ref<TDR> self, Ref<const DcsShortText> strMachineAddress) { return self->SetMachineAddress(*strMachineAddress); },
        py::arg("strMachineAddress"), "The machine address");
    base.def(
        "SetMachineLocation",
        [](Ref<TDR> self, Ref<const DcsLongString> strMachineLocation) {
            return self->SetMachineLocation(*strMachineLocation);
        },
        py::arg("strMachineLocation"), "The machine location");
    base.def(
        "SetMachineID", [](Ref<TDR> self, Ref<const DcsShortString> strMachineID) { return self->SetMachineID(*strMachineID); },
        py::arg("strMachineID"), "The machine identifier");
    base.def(
        "SetDeviceManufacturer",
        [](Ref<TDR> self, Ref<const DcsLongString> strManufacturer) { return self->SetDeviceManufacturer(*strManufacturer); },
        py::arg("strManufacturer"), "The device manufacturer");
    base.def(
        "SetDeviceSoftwareVersion",
        [](Ref<TDR> self, Ref<const DcsLongString> strSoftwareVersion) {
            return self->SetDeviceSoftwareVersion(*strSoftwareVersion);
        },
        py::arg("strSoftwareVersion"), "The device software version");
    base.def(
        "SetDeviceManufacturerModelName",
        [](Ref<TDR> self, Ref<const DcsLongString> strModelName) {
            return self->SetDeviceManufacturerModelName(*strModelName);
        },
        py::arg("strModelName"), "The device model name");
    base.def(
        "SetSopInstanceCreationDateAndTime",
        [](Ref<TDR> self, Ref<const DcsDate> strDate, Ref<const DcsTime> strTime) {
            return self->SetSopInstanceCreationDateAndTime(*strDate, *strTime);
        },
        py::arg("strDate"), py::arg("strTime"), "The SOP instance creation date and time");
}

} // namespace

void RegisterTDRMethods(py::module_& m)
{
    auto base = py::reinterpret_borrow<py::class_<TDR>>(m.attr("ZORVA::TDR"));
    BindRepresentations(base);
    BindAdditionalInspection(base);
    BindAssessments(base);
    BindAssessmentGetters(base);
    BindIdentity(base);
    BindScanSeriesEquipment(base);
}

} // namespace pyzorva
