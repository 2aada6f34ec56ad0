// The registration steps of the module, one function per step or group of steps,
// defined in the unit of its class group (python/*.cpp, python/arrays/*.cpp). The
// entry (pyZorva.cpp) runs them in its step table's order.
#pragma once

#include <pybind11/pybind11.h>

namespace pyzorva {

namespace py = pybind11;

void RegisterDcsValueTypes(py::module_& m); // step 7 (values.cpp)
void RegisterVolume(py::module_& m);        // step 42 (PyVolume.cpp)
void RegisterSopClassGetters(py::module_& m); // step 53 (pyZorva.cpp)

} // namespace pyzorva
