// The DICOS value types: DcsString, the text value that the module's getters return.

#include <pybind11/pybind11.h>

#include "Steps.h"
#include "common/Binding.h"
#include "core/DcsString.h"

namespace pyzorva {

void RegisterDcsValueTypes(py::module_& m)
{
    using ZORVA::DcsString;
    py::class_<DcsString>(m, "DcsString", "A DICOS text value")
        .def(py::init<>(), "The empty value")
        .def(py::init<const char*>(), py::arg("pstr"), "A value holding the text")
        .def(py::init([](Ref<const DcsString> str) { return DcsString(*str); }), py::arg("str"),
             "A copy of another value")
        .def(
            "Get", [](Ref<const DcsString> self) { return std::string(self->Get()); }, "The text");
}

} // namespace pyzorva
