#include "ModuleEntry.h"

#include <string>

#include "VersionGate.h"

namespace pyzorva {

PyObject* InitModule(const char* name, PyModuleDef* definition, void (*body)(py::module_&))
{
    const std::string error = VersionGateError(PYBIND11_TOSTRING(PY_MAJOR_VERSION) "." PYBIND11_TOSTRING(
                                                   PY_MINOR_VERSION),
                                               Py_GetVersion());
    if (!error.empty())
    {
        PyErr_SetString(PyExc_ImportError, error.c_str());
        return nullptr;
    }
    pybind11::detail::get_internals();
    auto m = pybind11::module_::create_extension_module(name, nullptr, definition);
    try
    {
        body(m);
        return m.release().ptr();
    }
    PYBIND11_CATCH_INIT_EXCEPTIONS
}

} // namespace pyzorva
