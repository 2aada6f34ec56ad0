// The body of a module entry point (PyInit_<name>): the interpreter check, then the
// module object and its registrations. Errors while registering become ImportError
// (the binding layer's own translation).
#pragma once

#include <pybind11/pybind11.h>

namespace pyzorva {

namespace py = pybind11;

// `definition` must live as long as the process (a static of the entry point).
PyObject* InitModule(const char* name, PyModuleDef* definition, void (*body)(py::module_&));

} // namespace pyzorva
