// DcsGUID, and GeneralSeriesModule with its three enumerations (members exported into
// the module).

#include <string>

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/DcsGUID.h"
#include "core/DcsString.h"
#include "modules/GeneralSeriesModule.h"

namespace pyzorva {

void RegisterDcsGUID(py::module_& m)
{
    using ZORVA::DcsGUID;
    using ZORVA::DcsString;
    py::class_<DcsGUID> cls(m, "DcsGUID", "A 128-bit identifier");
    cls.def(py::init<>(), "The all-zero identifier");
    cls.def("__eq__", [](Ref<const DcsGUID> a, Ref<const DcsGUID> b) { return *a == *b; },
            "Whether all 16 bytes are equal");
    cls.def("__ne__", [](Ref<const DcsGUID> a, Ref<const DcsGUID> b) { return *a != *b; },
            "Whether the identifiers differ");
    cls.def("Generate", [](Ref<DcsGUID> s) { s->Generate(); }, "Replaces the value by a new random identifier");
    cls.def("Set", [](Ref<DcsGUID> s, const std::string& t) { return s->Set(t); }, py::arg("str"),
            "Parses the 36-character hexadecimal form; False, unchanged, for another length");
    cls.def("Set", [](Ref<DcsGUID> s, Ref<const DcsString> t) { return s->Set(*t); }, py::arg("str"),
            "Parses the 36-character hexadecimal form of the value's text");
    cls.def("AsString", [](Ref<const DcsGUID> s) { return s->AsString(); }, "The hexadecimal form");
    cls.def("AsString", [](Ref<const DcsGUID> s) { return s->AsDecimalString(); },
            "The decimal form (never selected: the hexadecimal overload comes first; see AsDecimalString)");
    cls.def("AsDecimalString", [](Ref<const DcsGUID> s) { return s->AsDecimalString(); },
            "The decimal form (48 characters)");
    // Methods without self: called on the class (DcsGUID.GenerateAsString()); through an
    // instance the instance is one argument too many (TypeError).
    cls.def("GenerateAsString", [] { return DcsGUID::GenerateAsString(); },
            "A new random identifier in the hexadecimal form (call it on the class)");
    cls.def("GenerateAsDecimalString", [] { return DcsGUID::GenerateAsDecimalString(); },
            "A new random identifier in the decimal form (call it on the class)");
}

void RegisterGeneralSeriesModule(py::module_& m)
{
    using ZORVA::GeneralSeriesModule;
    using GSM = GeneralSeriesModule;
    auto modality = Enumeration<GSM::MODALITY>(
        m, "MODALITY", "The modality of a series",
        {{"enumUnknownModality", GSM::enumUnknownModality}, {"enumCT", GSM::enumCT}, {"enumTDR", GSM::enumTDR},
         {"enumAIT", GSM::enumAIT}, {"enumAIT2D", GSM::enumAIT2D}, {"enumAIT3D", GSM::enumAIT3D},
         {"enumQR", GSM::enumQR}, {"enumHDAIT", GSM::enumHDAIT}, {"enumWAIT", GSM::enumWAIT},
         {"enumETD", GSM::enumETD}, {"enumDPC", GSM::enumDPC}, {"enumXRD", GSM::enumXRD}});
    ExportEnumMembers(modality, m);
    auto status = Enumeration<GSM::ACQUISITION_STATUS>(
        m, "ACQUISITION_STATUS", "How the acquisition of a series ended",
        {{"enumUnknownAcquisitionStatus", GSM::enumUnknownAcquisitionStatus},
         {"enumSuccessful", GSM::enumSuccessful},
         {"enumJam", GSM::enumJam},
         {"enumOversize", GSM::enumOversize},
         {"enumSlip", GSM::enumSlip},
         {"enumIncomplete", GSM::enumIncomplete},
         {"enumCut", GSM::enumCut},
         {"enumMerged", GSM::enumMerged},
         {"enumStitched", GSM::enumStitched}});
    ExportEnumMembers(status, m);
    auto article = Enumeration<GSM::TEST_ARTICLE_TYPE>(
        m, "TEST_ARTICLE_TYPE", "The kind of test article a series shows",
        {{"enumUnknownTestArticleType", GSM::enumUnknownTestArticleType},
         {"enumNIST_FAT", GSM::enumNIST_FAT},
         {"enumNIST_SAT", GSM::enumNIST_SAT},
         {"enumOTK", GSM::enumOTK},
         {"enumCTIQ", GSM::enumCTIQ},
         {"enumCalibration", GSM::enumCalibration},
         {"enumGIQ", GSM::enumGIQ}});
    ExportEnumMembers(article, m);

    py::class_<GSM> cls(m, "GeneralSeriesModule", "The general series module of an object");
    BindModuleAttributes(cls, m, {"MODALITY", "ACQUISITION_STATUS", "TEST_ARTICLE_TYPE"});
    BindCopying<GSM>(cls, "generalseriesmodule", DeepCopy::Yes);
    BindEquality<GSM>(cls, "Whether the two modules hold equal values", "Whether the two modules differ");
}

} // namespace pyzorva
