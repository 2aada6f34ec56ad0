// The Python module pyZorva: module entry.

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace pyzorva {
void RegisterVolume(py::module_& m);
}

PYBIND11_MODULE(pyZorva, m)
{
    m.doc() = "Zorva DICOS toolkit";
    pyzorva::RegisterVolume(m);
}
