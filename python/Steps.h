// The registration steps of the module, one function per step or group of steps,
// defined in the unit of its class group (python/*.cpp, python/arrays/*.cpp). The
// entry (pyZorva.cpp) runs them in its step table's order.
#pragma once

#include <pybind11/pybind11.h>

namespace pyzorva {

namespace py = pybind11;

void RegisterErrorLog(py::module_& m);          // step 2 (errorlog_paths.cpp)
void RegisterFolderAndFilename(py::module_& m); // step 3 (errorlog_paths.cpp)
void RegisterDcsValueTypes(py::module_& m); // step 7 (values.cpp)
void RegisterArray1DDcsLongString(py::module_& m);       // step 19 (arrays/array1d_strings.cpp)
void RegisterCustomArray1DDcsLongString(py::module_& m); // step 22 (arrays/array1d_strings.cpp)
void RegisterVolume(py::module_& m);        // step 42 (PyVolume.cpp)
void RegisterDcsGUID(py::module_& m);         // step 52 (guid_series.cpp)
void RegisterSopClassGetters(py::module_& m); // step 53 (pyZorva.cpp)
void RegisterGeneralSeriesModule(py::module_& m); // step 54 (guid_series.cpp)

} // namespace pyzorva
